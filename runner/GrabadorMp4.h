#pragma once

#include <QByteArrayView>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <map>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

// Una grabación H.264 en MP4 (libx264 a través de libavcodec, libavformat para el contenedor y
// ConversionI420 para pasar de RGBA a I420). Vive en un solo hilo: el del canal que la maneja.
// Los fallos son códigos: los del propio grabador (`errorInesperado`, `errorArgumento`) o los AVERROR
// de FFmpeg tal cual.
class GrabadorMp4
{
public:
    using Codigo = std::int32_t;
    static constexpr Codigo correcto = 0;
    static constexpr Codigo errorInesperado = static_cast<Codigo>(0x8000FFFFu);
    static constexpr Codigo errorArgumento = static_cast<Codigo>(0x80070057u);

    // Preajuste de libx264; la referencia del banco de pruebas usa el mismo.
    static constexpr const char* preajuste = "veryfast";

    GrabadorMp4();
    // Una grabación abierta se suelta sin cerrar el fichero.
    ~GrabadorMp4();
    GrabadorMp4(const GrabadorMp4&) = delete;
    GrabadorMp4& operator=(const GrabadorMp4&) = delete;

    // Abre `ruta` (el contenedor sale de la extensión). `bitrate` en bits por segundo.
    Codigo iniciar(const QString& ruta, std::uint32_t ancho, std::uint32_t alto, std::uint32_t fps,
                   std::uint32_t bitrate);

    // Un fotograma RGBA (filas de arriba abajo, `anchoOrigen` píxeles por fila como mínimo el ancho)
    // que cubre `veces` huecos (al menos 1). Solo cuentan los huecos de un fotograma escrito bien.
    Codigo anadir(QByteArrayView rgba, std::int64_t anchoOrigen, std::int64_t veces);

    // Solo el paso de RGBA a I420 al fotograma propio del grabador (lo primero de `anadir`).
    Codigo convertir(QByteArrayView rgba, std::int64_t anchoOrigen);

    // Vacía el codificador y cierra el fichero; la grabación acaba aunque falle.
    Codigo terminar();

    // Suelta la grabación sin cerrar el fichero y lo borra.
    void cancelar();

    bool abierta() const { return _formato != nullptr; }
    std::uint32_t ancho() const { return _ancho; }
    std::uint32_t alto() const { return _alto; }
    std::uint32_t fps() const { return _fps; }
    std::uint32_t bitrate() const { return _bitrate; }
    std::int64_t huecosEscritos() const { return _huecos; }

    // Duración de un hueco en unidades de 100 ns (333.333 a 30 fps).
    std::int64_t duracionHueco() const { return 10'000'000 / _fps; }

private:
    Codigo escribirPaquetes();
    void soltar();

    AVFormatContext* _formato = nullptr;
    AVCodecContext* _codificador = nullptr;
    AVStream* _flujo = nullptr;
    AVFrame* _fotograma = nullptr;
    AVPacket* _paquete = nullptr;
    // La conversión va por franjas horizontales independientes, en hilos propios del grabador.
    struct Franja
    {
        int fila = 0;
        int filas = 0;
    };
    std::vector<Franja> _franjas;
    QThreadPool _hilosFranjas;
    QString _ruta;
    std::uint32_t _ancho = 0;
    std::uint32_t _alto = 0;
    std::uint32_t _fps = 30;
    std::uint32_t _bitrate = 0;
    std::int64_t _huecos = 0;
    // Duración (en huecos) de cada fotograma enviado y aún sin paquete, por su pts.
    std::map<std::int64_t, std::int64_t> _duraciones;
};
