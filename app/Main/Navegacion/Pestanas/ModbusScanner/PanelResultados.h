#pragma once

#include "app_export.h"

#include "ModbusScannerController.h"

#include <QPointer>
#include <QWidget>

#include <map>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class TarjetaDispositivo;

// Lo que necesita el panel de resultados, sacado del controlador del escáner en cada cambio.
struct EstadoResultados
{
    std::vector<ModbusDispositivo> dispositivos;
    bool escaneando = false;
    bool ofrecerAutodeteccion = false;
    bool autodetectando = false;
    int comboActual = 0;
    int totalCombos = 0;
    std::optional<int> baudProbando;
    std::optional<Paridad> paridadProbando;
    int direccionAuto = 0;

    // El del controlador: se ofrece la autodetección si no corre nada, el último escaneo probó alguna
    // dirección y no halló ningún dispositivo.
    static EstadoResultados de(const ModbusScannerController& controlador);
};

// Lo que enseña el panel mientras no hay dispositivos: la autodetección en curso, la invitación a escanear
// (o la búsqueda en marcha) o, tras un escaneo sin hallazgos, la oferta de autodetectar.
class APP_EXPORT EstadoVacio final : public QWidget
{
    Q_OBJECT
public:
    enum class Modo
    {
        autodetectando,
        invitacion,
        oferta
    };

    explicit EstadoVacio(QWidget* padre = nullptr);
    void actualizar(const EstadoResultados& estado);
    Modo modo() const { return _modo; }

signals:
    void autodetectar();
    void cancelarAutodeteccion();

private:
    Modo _modo = Modo::invitacion;
    bool _tachado = true;
    QWidget* _ruleta;
    QLabel* _icono;
    QLabel* _titulo;
    QLabel* _detalle;
    QPushButton* _cancelar;
    QPushButton* _autodetectar;
};

// Panel de los dispositivos hallados: la cabecera con su número y una tarjeta por esclavo en el orden en
// que los halló el escaneo, o el estado vacío. Las tarjetas que siguen en la lista se conservan de una
// actualización a otra (no vuelven a entrar).
class APP_EXPORT PanelResultados final : public QWidget
{
    Q_OBJECT
public:
    explicit PanelResultados(QWidget* padre = nullptr);
    void actualizar(const EstadoResultados& estado);

    QList<TarjetaDispositivo*> tarjetas() const;
    EstadoVacio* estadoVacio() const { return _vacio; }
    QString textoCuenta() const;

signals:
    void abrirMapeado(int esclavo);
    void autodetectar();
    void cancelarAutodeteccion();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _cuenta;
    QStackedLayout* _pila;
    QScrollArea* _lista;
    QWidget* _contenidoLista;
    QVBoxLayout* _columnaTarjetas;
    EstadoVacio* _vacio;
    std::map<int, QPointer<TarjetaDispositivo>> _tarjetas;
};
