#pragma once

#include "app_export.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class Animacion;
class QGraphicsOpacityEffect;
class QLabel;
class VistaWeb;

// Una página HTML guardada (un archivo que subió un usuario, el manual de una versión) en la vista web
// endurecida, servida desde memoria con un origen propio: su script corre, pero sin ficheros locales, sin
// portapapeles, sin puente con la aplicación, sin ventanas nuevas ni complementos y sin navegar fuera de su
// página. Antes del último cierre de cuerpo lleva un script que deja los enlaces quietos (salvo las anclas
// "#") y anula `window.open`. Mientras carga, un indicador; si falla, la vista del error con su texto.
// Barra completa (la roja con volver) o fina (blanca, volver, un libro y el nombre sin ".html").
class APP_EXPORT VisorHtmlScreen : public QWidget
{
    Q_OBJECT
public:
    enum class Estado
    {
        Cargando,
        Listo,
        Error
    };

    // `cerrar` vacío: volver saca la ruta del visor.
    VisorHtmlScreen(const QString& nombre, const QString& html, std::function<void()> cerrar,
                    bool barraCompleta, QWidget* padre = nullptr);
    ~VisorHtmlScreen() override;

    // El documento con el script de guarda puesto.
    static QString documentoPreparado(const QString& html);
    // El nombre de la barra fina: sin ".html" ni ".htm" al final, en mayúsculas o no.
    static QString nombreSinExtension(const QString& nombre);

    VistaWeb* vista() const { return _vista; }
    Estado estado() const { return _estado; }
    QString error() const { return _error; }
    // La dirección con que se sirve el documento (vacía tras un fallo).
    QUrl direccion() const { return _url; }
    // El título de la página cargada.
    QString titulo() const;

private:
    void alCargar(bool correcta);
    void fallar(const QString& error);
    void mostrarEstado(Estado estado);
    void volver();

    std::function<void()> _cerrar;
    QWidget* _cuerpo;
    QWidget* _vistaCarga;
    QWidget* _vistaError;
    QLabel* _textoError;
    VistaWeb* _vista;
    QGraphicsOpacityEffect* _opacidad = nullptr;
    Animacion* _fundido;
    QUrl _url;
    Estado _estado = Estado::Cargando;
    QString _error;
};
