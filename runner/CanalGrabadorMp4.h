#pragma once

#include "Plataforma/Canales/RespuestaMetodo.h"

#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QVariant>

#include <cstdint>
#include <memory>

class GrabadorMp4;

// El canal "velmora/grabador_mp4": "iniciar", "fotograma", "terminar" y "cancelar". Las llamadas se
// atienden por orden, una entera antes de la siguiente, en un hilo propio del canal donde vive la
// única grabación; el hilo de la interfaz solo lee los argumentos.
class CanalGrabadorMp4
{
public:
    static constexpr const char16_t* nombre = u"velmora/grabador_mp4";
    static constexpr const char16_t* codigoError = u"grabador_mp4";

    // Valores por defecto de "iniciar".
    static constexpr std::uint32_t anchoPorDefecto = 1920;
    static constexpr std::uint32_t altoPorDefecto = 1080;
    static constexpr std::uint32_t fpsPorDefecto = 30;
    static constexpr std::uint32_t bitratePorDefecto = 12'000'000;

    CanalGrabadorMp4();
    // Espera a las llamadas en curso; una grabación abierta se suelta sin cerrar el fichero.
    ~CanalGrabadorMp4();
    CanalGrabadorMp4(const CanalGrabadorMp4&) = delete;
    CanalGrabadorMp4& operator=(const CanalGrabadorMp4&) = delete;

    QFuture<RespuestaMetodo> manejar(const QString& metodo, const QVariant& argumentos);

    // Mensaje de un fallo con código: "<contexto>: 0x" y el código en 8 cifras hexadecimales.
    static QString mensajeCodigo(const char* contexto, std::int32_t codigo);

    // Lectura de un entero del mapa: solo cuenta un int o un qint64; lo demás (un real, un texto,
    // nada) deja `porDefecto`.
    static std::int64_t entero(const QVariantMap& argumentos, const QString& clave, std::int64_t porDefecto);

    // Estado de la grabación, leído en su hilo (para las pruebas).
    struct Estado
    {
        bool abierta = false;
        std::uint32_t ancho = 0;
        std::uint32_t alto = 0;
        std::uint32_t fps = 0;
        std::uint32_t bitrate = 0;
        std::int64_t huecosEscritos = 0;
        std::int64_t duracionHueco = 0;
    };
    Estado estado();

private:
    QThreadPool _hilo;
    std::unique_ptr<GrabadorMp4> _grabacion;
};
