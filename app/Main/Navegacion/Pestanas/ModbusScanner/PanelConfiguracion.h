#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class Animacion;
class EfectoShell;
class ModbusScannerController;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TextoFundido;

// Tarjeta de los ajustes del escaneo: el puerto, la velocidad y la paridad, el rango de esclavos y el tiempo
// de espera, el botón de escanear o detener, el error de la conexión y el progreso. No guarda nada suyo:
// `actualizar` lo lee todo del controlador y cada acción va directa a él. Mientras corre un escaneo o una
// autodetección nada se puede tocar, salvo el botón de detener durante el escaneo.
class APP_EXPORT PanelConfiguracion final : public QWidget
{
    Q_OBJECT
public:
    explicit PanelConfiguracion(ModbusScannerController* controlador, QWidget* padre = nullptr);

    void actualizar();

    QComboBox* puerto() const { return _puerto; }
    QToolButton* refrescar() const { return _refrescar; }
    QComboBox* baudRate() const { return _baud; }
    QComboBox* paridad() const { return _paridad; }
    QLineEdit* desde() const { return _desde; }
    QLineEdit* hasta() const { return _hasta; }
    QLineEdit* timeout() const { return _timeout; }
    QPushButton* principal() const { return _principal; }
    // El error que se ve (vacío si no hay caja de error a la vista o se está yendo).
    QString textoError() const;
    bool progresoVisible() const;
    QString textoProgreso() const;
    // El valor al que va la barra (0..1).
    double destinoBarra() const { return _destinoBarra; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void _actualizarPuertos();
    void _actualizarError();
    void _actualizarProgreso();
    void _aplicarAltoProgreso();

    QPointer<ModbusScannerController> _controlador;
    QComboBox* _puerto;
    QToolButton* _refrescar;
    QComboBox* _baud;
    QComboBox* _paridad;
    QLineEdit* _desde;
    QLineEdit* _hasta;
    QLineEdit* _timeout;
    QPushButton* _principal;
    QWidget* _cajaError;
    QLabel* _textoError;
    EfectoShell* _efectoError;
    Animacion* _fundidoError;
    QWidget* _progreso;
    TextoFundido* _lineaProgreso;
    QProgressBar* _barra;
    Animacion* _animBarra;
    Animacion* _altoProgreso;
    QStringList _puertosMostrados;
    std::optional<QString> _errorMostrado;
    bool _escaneandoMostrado = false;
    int _probadasMostradas = -1;
    double _desdeBarra = 0;
    double _destinoBarra = 0;
};
