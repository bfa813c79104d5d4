#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QRgb>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <span>

// Las reglas puras del formulario de una subcarpeta y de su selector de iconos: los valores con que se
// abre, la muestra que se marca, el color de su marca y el orden de la rejilla de iconos.
namespace ReglasSubcarpeta {

// Por debajo de este ancho de ventana el formulario y el selector van en su disposición compacta.
inline constexpr int anchoCompacto = 600;
// Desde este ancho de ventana la rejilla del selector tiene 6 columnas (si no, 4).
inline constexpr int anchoSeisColumnas = 500;

struct APP_EXPORT Valores
{
    QString nombre;
    IconoMaterial icono;
    quint32 colorIcono = 0;
    quint32 colorFondo = 0;
    bool verPorDefecto = true;
};

// Los valores de una subcarpeta nueva (sin `fila`) o de la fila que se edita: su nombre (vacío si es
// nulo), su icono del catálogo (el de carpeta si no lo hay), sus colores (los de una nueva si son nulos)
// y si la ven por defecto los usuarios nuevos (sí si es nulo).
APP_EXPORT Valores iniciales(const std::optional<nlohmann::ordered_json>& fila);

// El icono de carpeta de una subcarpeta sin icono del catálogo.
APP_EXPORT IconoMaterial iconoPorDefecto();

// La posición de la muestra de ese color en la fila, o ninguna (un color que no está en la lista).
APP_EXPORT std::optional<int> muestraMarcada(std::span<const QRgb> muestras, quint32 color);

// Luminancia relativa de un color (sRGB lineal, 0 a 1).
APP_EXPORT double luminancia(quint32 color);
// La marca de una muestra: negra sobre un color claro (luminancia > 0,5), blanca sobre uno oscuro.
APP_EXPORT bool marcaOscura(quint32 color);

// La rejilla del selector: primero los favoritos que pasan la consulta, luego los demás que la pasan,
// cada grupo en el orden del catálogo. Con la consulta vacía (o en blanco) pasan todos.
struct APP_EXPORT Rejilla
{
    QList<IconoMaterial> favoritos;
    QList<IconoMaterial> otros;
    bool vacia() const { return favoritos.isEmpty() && otros.isEmpty(); }
};
APP_EXPORT Rejilla rejilla(const QString& consulta, const QSet<int>& favoritos);

// El texto de la rejilla sin ningún icono que pase.
APP_EXPORT QString textoSinResultados(const QString& consulta);

} // namespace ReglasSubcarpeta
