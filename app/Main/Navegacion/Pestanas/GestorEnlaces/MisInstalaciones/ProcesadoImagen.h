#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <QCoroTask>

#include <optional>

// Una imagen lista para subir: el archivo codificado, su extensión sin punto y su tipo MIME.
struct ProcessedImage
{
    QByteArray bytes;
    QString extension = QStringLiteral("png");
    QString contentType = QStringLiteral("image/png");
};

// Procesado de las imágenes de las tarjetas y de las portadas de grupo antes de subirlas: decodificar,
// recortar, reducir de ancho y codificar en PNG con nivel de compresión 6. Funciones puras: corren en un
// hilo de trabajo (las formas "EnSegundoPlano").
namespace ProcesadoImagen {

struct Opciones
{
    // Ancho máximo de la salida; una imagen más estrecha conserva su tamaño.
    int anchoMaximo = 1200;
    // Recortar a 2:1 (una pieza centrada, redondeo a medio alejándose de cero).
    bool dosAUno = true;
    // Rectángulo elegido en el recortador, en píxeles de la imagen decodificada (ya girada según su EXIF);
    // se recorta primero a él (limitado a la imagen) y después se corrige a 2:1 lo que sobre por redondeo.
    std::optional<QRectF> recorte;
};

// Nada si los bytes no son una imagen o no se pudo codificar.
APP_EXPORT std::optional<ProcessedImage> procesar(const QByteArray& bytes, const Opciones& opciones);
APP_EXPORT QCoro::Task<std::optional<ProcessedImage>> procesarEnSegundoPlano(QByteArray bytes,
                                                                             Opciones opciones);

// Cabecera de una tarjeta: 2:1, como mucho 1200 px de ancho.
APP_EXPORT std::optional<ProcessedImage> resizeAndCompressImage(const QByteArray& bytes,
                                                                std::optional<QRectF> recorte = std::nullopt);
// Imagen de una capa: sin recortar, como mucho 800 px de ancho.
APP_EXPORT std::optional<ProcessedImage> resizeCapaImage(const QByteArray& bytes);
APP_EXPORT QCoro::Task<std::optional<ProcessedImage>> resizeCapaImageEnSegundoPlano(QByteArray bytes);

inline constexpr int anchoMaximoCabecera = 1200;
inline constexpr int anchoMaximoCapa = 800;

} // namespace ProcesadoImagen
