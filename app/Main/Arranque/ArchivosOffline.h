#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Cajas/ClaveCaja.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <vector>

class Caja;

// Las copias locales de archivos de la caja "offline_files" tal como las ve la pantalla sin conexión:
// su lectura (con la comprobación del fichero en disco), tipos, órdenes, filtro y textos.
namespace ArchivosOffline {

// Tipos de archivo, en el orden de sus chips; `todos` solo sirve de filtro.
enum class Tipo
{
    todos,
    pdf,
    imagen,
    video,
    html,
    otro
};
inline constexpr std::array<Tipo, 6> tipos{Tipo::todos, Tipo::pdf,  Tipo::imagen,
                                           Tipo::video, Tipo::html, Tipo::otro};

enum class Orden
{
    recientes,
    nombre,
    tamano
};
inline constexpr std::array<Orden, 3> ordenes{Orden::recientes, Orden::nombre, Orden::tamano};

APP_EXPORT QString etiqueta(Tipo tipo);
APP_EXPORT IconoMaterial icono(Tipo tipo);
APP_EXPORT QString etiqueta(Orden orden);
APP_EXPORT IconoMaterial icono(Orden orden);

// El tipo por la última parte del nombre tras un punto (el nombre entero si no tiene ninguno).
APP_EXPORT Tipo tipoDe(const QString& nombre);

// Una copia local, leída de una entrada de la caja.
struct APP_EXPORT Archivo
{
    ClaveCaja clave{0};
    QString nombre;
    std::optional<QString> ruta;
    std::optional<QDateTime> fecha;
    std::optional<qint64> tamano;
    bool presente = false;
    Tipo tipo = Tipo::otro;

    // Lo que sigue al último punto del nombre, en mayúsculas; vacío sin punto o con él al final.
    QString extension() const;

    // Sin valor si la entrada no es un mapa. Mira el fichero en disco: si está, completa el tamaño y
    // la fecha que falten con los suyos.
    static std::optional<Archivo> desde(const ClaveCaja& clave, const nlohmann::ordered_json& valor);
    // Lo mismo sin mirar el disco: solo lo que dice la entrada (`presente` queda falso).
    static std::optional<Archivo> deEntrada(const ClaveCaja& clave, const nlohmann::ordered_json& valor);
};

// Una copia por entrada legible de la caja, en su orden de claves.
APP_EXPORT std::vector<Archivo> leer(const Caja& caja);

// Las que pasan el filtro de tipo y la consulta (ya recortada y en minúsculas), en el orden dado.
APP_EXPORT std::vector<Archivo> visibles(const std::vector<Archivo>& todos, Tipo filtro, Orden orden,
                                         const QString& consulta);

// La suma de los tamaños conocidos, con tope en el máximo de 64 bits.
APP_EXPORT qint64 tamanoTotal(const std::vector<Archivo>& archivos);

// "—" sin tamaño o por debajo de 1; si no, B, KB, MB o GB con una cifra decimal por debajo de 10
// (salvo en bytes) y la coma como separador: "512 B", "1,5 KB", "10 KB".
APP_EXPORT QString formatearTamano(std::optional<qint64> tamano);
// Relativa a `ahora`: "Hace un momento", "Hace 5 min", "Hace 3 h", "Ayer", "Hace 4 días" o
// "03/07/2024".
APP_EXPORT QString formatearFecha(const std::optional<QDateTime>& fecha, const QDateTime& ahora);

// Si `ruta`, resuelta (también sus enlaces simbólicos), es un fichero dentro de `carpeta`, también
// resuelta. Lo que no existe no está dentro.
APP_EXPORT bool dentroDeCarpeta(const QString& ruta, const QString& carpeta);

} // namespace ArchivosOffline
