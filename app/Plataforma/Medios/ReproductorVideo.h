#pragma once

#include "app_export.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

// Un vídeo en bucle y sin sonido (no lleva salida de audio) cuyos fotogramas pinta quien lo usa. Solo
// abre URLs http(s) y ficheros que la aplicación misma descargó (`DescargasPropias`): otra ruta local es
// un fallo. Falla una vez y no reintenta.
class APP_EXPORT ReproductorVideo : public QObject
{
    Q_OBJECT
public:
    explicit ReproductorVideo(QObject* padre = nullptr);
    ~ReproductorVideo() override;

    // Abre, pone en bucle, fija la velocidad (si no es 1) y reproduce. Un origen no permitido falla
    // en el bucle de eventos, nunca dentro de esta llamada.
    void iniciar(const QString& url, double velocidad = 1.0);
    // Cambia la velocidad al momento si ya está abierto.
    void fijarVelocidad(double velocidad);

    bool iniciado() const { return _iniciado; }
    bool fallido() const { return _fallido; }
    // El último fotograma (vacío hasta el primero), convertido al pedirlo.
    QImage fotograma();
    QSize tamanoVideo() const { return _tamano; }

signals:
    // El primer fotograma llegó: ya se puede pintar.
    void listo();
    void fallo(const QString& error);
    void nuevoFotograma();

private:
    void fallar(const QString& error);
    void alFotograma(const QVideoFrame& fotograma);

    QMediaPlayer* _reproductor = nullptr;
    QVideoSink* _sumidero = nullptr;
    double _velocidad = 1.0;
    bool _iniciado = false;
    bool _fallido = false;
    bool _abierto = false;
    QSize _tamano;
    QImage _imagen;
    bool _imagenAlDia = false;
    class Fotograma;
    std::unique_ptr<Fotograma> _ultimo;
};
