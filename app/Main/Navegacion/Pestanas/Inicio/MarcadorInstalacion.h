#pragma once

#include "app_export.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class Animacion;
class InicioController;

// La chincheta de una instalación en el mapa: un círculo de 25 px (verde sin alarmas, gris sin
// respuesta del cloud, naranja que late con alarmas), su nombre al pasar el puntero y, al pulsarla, un
// globo con la tarjeta de su enlace que lleva a él. Su caja es de 60 × 60, o 190 × 260 con el globo
// abierto; la chincheta va abajo en el centro. Lo que no cae en la chincheta ni en el globo pasa al mapa.
class APP_EXPORT MarcadorInstalacion : public QWidget
{
    Q_OBJECT
public:
    MarcadorInstalacion(InicioController* controlador, qint64 instalacionId, QString nombre,
                        std::function<void(qint64)> alAbrirInstalacion, QWidget* padre = nullptr);
    ~MarcadorInstalacion() override;

    qint64 instalacionId() const { return _instalacionId; }
    void actualizar(int alarmas, bool sinRespuesta, double escala,
                    std::function<void(qint64)> alAbrirInstalacion);
    bool abierto() const;
    // Punto de la caja que cae en la posición de la instalación.
    QPointF ancla() const;
    int alarmas() const { return _alarmas; }
    bool sinRespuesta() const { return _sinRespuesta; }
    // Color de la chincheta para una fase t (0..1) del latido.
    QColor colorPin(double t) const;

    // La etiqueta del nombre (se funde en 150 ms) y el globo (aparece en 160 ms y crece de 0,82 a 1 en
    // 240 ms, con rebote).
    double opacidadEtiqueta() const;
    double opacidadGlobo() const;
    double escalaGlobo() const;

    // Pulsar la chincheta: abre, cierra o lee el enlace y abre.
    QCoro::Task<> alternarMenu();
    // Pulsar la tarjeta del globo.
    void abrirEnMisInstalaciones();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void ajustarTamano();
    // Hacia 1 o hacia 0; de golpe con Reducir movimiento.
    static void animar(Animacion* animacion, bool haciaUno);
    QPointF centroPin() const;
    QRectF rectGlobo() const;
    QRectF rectTarjeta() const;
    void pintarGlobo(QPainter& p) const;
    QCoro::Task<> cargarImagen(QString url);

    InicioController* _controlador;
    qint64 _instalacionId;
    QString _nombre;
    std::function<void(qint64)> _alAbrirInstalacion;
    int _alarmas = 0;
    bool _sinRespuesta = false;
    double _escala = 1;
    bool _hover = false;
    bool _hoverTarjeta = false;
    std::optional<nlohmann::ordered_json> _enlace;
    bool _cargandoEnlace = false;
    bool _sinEnlace = false;
    std::optional<QImage> _imagen;
    Animacion* _pulso;
    int _pasoPulso = -1;
    QHash<QString, QImage> _chinchetas; // la chincheta ya entrada con su halo, por paso del pulso y escala
    Animacion* _entrada;
    Animacion* _etiqueta;
    Animacion* _globo;
    Animacion* _hoverMenu;
};
