#pragma once

#include "app_export.h"

#include "ModbusScannerController.h"

#include <QPointer>
#include <QWidget>

class Animacion;
class EfectoShell;
class QLabel;

// Tarjeta de un esclavo hallado: la dirección en un círculo del color de su respuesta, "Esclavo #N" con el
// tiempo de la sonda, el texto de la respuesta, la identificación y las insignias de sus funciones. Entra
// una sola vez (fundido y subida); una tarjeta habilitada responde a un toque en toda ella, una
// deshabilitada (durante un escaneo) no hace nada y explica por qué en su ayuda emergente.
class APP_EXPORT TarjetaDispositivo final : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaDispositivo(const ModbusDispositivo& dispositivo, QWidget* padre = nullptr);

    int direccion() const { return _direccion; }
    // Cambia lo que enseña sin volver a entrar.
    void setDispositivo(const ModbusDispositivo& dispositivo);
    void setHabilitada(bool habilitada);
    bool habilitada() const { return _habilitada; }
    QRgb acento() const { return _acento; }
    QString textoRespuesta() const;
    QString textoTiempo() const;
    // Vacío si no se enseña la línea.
    QString textoIdentificacion() const;
    QStringList insignias() const;
    // Progreso de la entrada (1 al acabar).
    double entrada() const;

    static const QString ayudaDeshabilitada;

signals:
    void tocada(int direccion);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void _aplicarEntrada();

    int _direccion = 0;
    QRgb _acento = 0;
    bool _habilitada = true;
    bool _encima = false;
    bool _pulsada = false;
    QPointF _origenOnda;
    QLabel* _titulo;
    QLabel* _tiempo;
    QLabel* _respuesta;
    QLabel* _identificacion;
    QWidget* _insignias;
    Animacion* _entrada;
    Animacion* _onda;
    QPointer<EfectoShell> _efecto;
};
