#pragma once

#include "app_export.h"

#include "Kit/Marco/BrandAppBar.h"

#include <QWidget>

class QVBoxLayout;

// Base de las pantallas de pestaña: la barra de título de marca con el título de la pestaña sobre
// el fondo de página, y las peticiones del bus de atajos que la pestaña atiende mientras su clave es
// la activa. La clave es la de su fila en la tabla de pestañas, que el shell pone al crearla; sin
// ella (una pestaña suelta), la etiqueta.
class APP_EXPORT PantallaPestana : public QWidget
{
    Q_OBJECT
public:
    enum class Atajo
    {
        Ninguno,
        Buscar,
        Refrescar,
        VolverRaiz
    };

    PantallaPestana(QString etiqueta, QWidget* padre = nullptr);

    const QString& etiqueta() const { return _etiqueta; }
    const QString& clave() const { return _clave; }
    void setClave(QString clave);
    BrandAppBar* barra() const { return _barra; }
    // Peticiones atendidas hasta ahora.
    int atendidas(Atajo atajo) const;
    // Una petición de volver del navegador mientras la pestaña es la visible: verdadero si la pestaña vuelve
    // dentro de sí misma (un nivel más arriba) y la petición no sigue.
    bool pedirAtras() { return alAtras(); }

    // Alto del borde inferior que tapa algo por encima de la página (la barra inferior de la
    // disposición estrecha); el contenido se aparta de él.
    int inferiorCubierto() const { return _inferiorCubierto; }
    void setInferiorCubierto(int alto);

signals:
    // Se atendió una petición del bus (la pestaña era la activa).
    void atajoAtendido(PantallaPestana::Atajo atajo);

protected:
    // Se suscribe a las peticiones indicadas.
    void escuchar(bool buscar, bool refrescar, bool volverRaiz);
    // Lo que hace cada petición; por defecto solo la cuenta.
    virtual void alBuscar() {}
    virtual void alRefrescar() {}
    virtual void alVolverRaiz() {}
    virtual bool alAtras() { return false; }
    QVBoxLayout* cuerpo() const { return _cuerpo; }
    // Cambia la barra de título por otra con esas opciones; sin flecha de volver lleva la campana.
    void setBarra(BrandAppBar::Opciones opciones);

    void paintEvent(QPaintEvent* evento) override;

private:
    void atender(Atajo atajo);

    QString _etiqueta;
    QString _clave;
    BrandAppBar* _barra;
    QVBoxLayout* _cuerpo;
    int _buscar = 0;
    int _refrescar = 0;
    int _volverRaiz = 0;
    int _inferiorCubierto = 0;
};
