#pragma once

#include "app_export.h"

#include "TarjetaQr.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class VistaWeb;

// La vista previa de una tarjeta: la página de la tarjeta en una vista web dentro de un marco de teléfono
// cuya pantalla lleva el color de fondo del diseño. La página se carga al mostrarse la vista por primera
// vez, con los datos ya dentro (`window.__previa`, antes de que corra ningún script suyo); después cada
// `pintar` la repinta 160 ms tras el último cambio.
class APP_EXPORT VistaPreviaTarjeta : public QWidget
{
    Q_OBJECT
public:
    // `tarjeta` da la tarjeta de trabajo del editor cuando la vista la necesita.
    VistaPreviaTarjeta(std::function<const TarjetaQr&()> tarjeta, QString codigo, QWidget* padre = nullptr);
    ~VistaPreviaTarjeta() override;

    // Cancela un repintado pendiente y programa otro dentro de 160 ms; sin vista web aún, nada.
    void pintar(const TarjetaQr& tarjeta);

    // La página con los datos: el primer "<head>" sustituido por el que fija `window.__previa` a
    // {"codigo", "tarjeta"}, con cada "<" del JSON escrito como su escape Unicode.
    static QString _paginaConDatos(const QString& pagina, const QString& codigo, const TarjetaQr& tarjeta);

    enum class Estado
    {
        Cargando,
        Lista,
        Fallida,
    };
    Estado estado() const { return _estado; }
    QString error() const { return _error; }
    VistaWeb* vistaWeb() const;
    bool pintadoPendiente() const { return _retardo.isActive(); }
    // El rectángulo de la pantalla del teléfono (donde va la página).
    QRect pantalla() const;

    static constexpr int retardoMs = 160;
    static constexpr double proporcion = 0.4875;

signals:
    void estadoCambiado();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void _iniciar();
    void _fallar(const QString& error);
    void _colocar();

    std::function<const TarjetaQr&()> _tarjeta;
    QString _codigo;
    QPointer<VistaWeb> _web;
    Estado _estado = Estado::Cargando;
    QString _error;
    bool _iniciada = false;
    QTimer _retardo;
    QString _pendiente;
    QTimer _giro;
};
