#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class QPainter;

// Efecto al pasar el puntero sobre una capa de imagen: se dibuja a escala 1 + factor × hover.
enum class HoverCapa
{
    ampliar,
    fijo,
    menguar,
};

namespace HoverCapas {
// "ampliar", "fijo" o "menguar".
APP_EXPORT QString nombre(HoverCapa capa);
// El valor de nombre exactamente igual; cualquier otro texto (o nada) es `ampliar`.
APP_EXPORT HoverCapa porNombre(const std::optional<QString>& nombre);
APP_EXPORT double factor(HoverCapa capa);
} // namespace HoverCapas

// Una capa de imagen de un enlace, sobre el área de su imagen: caja en fracciones del área, la imagen
// por URL (o sus bytes, mientras el editor aún no la ha subido) y el efecto al pasar el puntero.
struct APP_EXPORT CapaEnlace
{
    using Json = nlohmann::ordered_json;

    std::optional<QString> url;
    double x = 0;
    double y = 0;
    double ancho = 0;
    double alto = 0;
    HoverCapa hover = HoverCapa::ampliar;
    QByteArray bytes;

    // Una capa nueva con la imagen elegida, aún sin subir: centrada, 36 % del ancho y del alto del área.
    static CapaEnlace nueva(QByteArray bytes);

    // Nada si x, y, ancho o alto faltan o no son números, o si `mapa` no es un objeto.
    static std::optional<CapaEnlace> desdeJson(const Json& mapa);
    // Las capas válidas de la columna "capas": una lista de mapas; otra cosa (o nada) no da ninguna. Una
    // entrada mal formada se salta (y se anota) y las demás se quedan.
    static QList<CapaEnlace> deLista(const Json& lista);
    // Forma JSON: exactamente "url" (texto o null), "x", "y", "ancho", "alto" y "hover" (su nombre). Los
    // bytes aún sin subir no se guardan.
    Json toMap() const;
    // La capa dentro del área, como la deja el editor de capas: ancho y alto entre 0,06 y 1, y la caja
    // entera dentro (0 ≤ x, x + ancho ≤ 1; lo mismo en vertical). Para capas guardadas fuera de rango.
    CapaEnlace limitada() const;
    static Json aLista(const QList<CapaEnlace>& capas);
    bool operator==(const CapaEnlace& otra) const = default;
};

// Dibuja las capas sobre `area`: cada una en (x × ancho, y × alto) del área con tamaño (ancho × ancho del
// área, alto × alto del área), su imagen cubriendo la caja, a escala 1 + factor × `hover` sobre su centro.
// La imagen sale de sus bytes si los tiene, si no de `imagenes` por su URL; sin ninguna, nada.
namespace CapasOverlay {
// La imagen de una capa: sus bytes decodificados si los tiene, si no la de `imagenes` por su URL no
// vacía; nula sin ninguna.
APP_EXPORT QImage construirImagenCapa(const CapaEnlace& capa, const QHash<QString, QImage>& imagenes);
APP_EXPORT QRectF cajaDe(const CapaEnlace& capa, const QRectF& area, double hover);
APP_EXPORT void pintar(QPainter& pintor, const QList<CapaEnlace>& capas,
                       const QHash<QString, QImage>& imagenes, const QRectF& area, double hover);
} // namespace CapasOverlay

// Alturas de la cabecera y del área de imagen de una tarjeta: con imagen, el área de imagen mide la
// mitad del ancho; sin ella, 0,62 del alto pero nunca más que el alto menos la cabecera mínima; la
// cabecera se queda el resto, nunca negativa (un área de imagen más ancha que 2:1 la deja en cero).
struct APP_EXPORT EnlaceTarjetaLayout
{
    double altoCabecera = 0;
    double altoImagen = 0;

    static EnlaceTarjetaLayout calcular(double ancho, double alto, bool conImagen, double cabeceraMinima);
};
