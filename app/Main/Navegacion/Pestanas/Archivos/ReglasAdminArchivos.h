#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

// Las reglas sin red de las herramientas del administrador del almacén: el buscador sobre todos los
// archivos (tipos, carpetas con sus niveles, rutas, filtro), el escaneo de integridad (duplicados, estados,
// resumen) y la papelera (edad, días que quedan, la insignia, el mensaje de la purga). Se prueban como
// tablas.
namespace ReglasAdminArchivos {

// --- Tipos de archivo ---
enum class Categoria
{
    Todos,
    Pdf,
    Imagenes,
    Videos,
    Manuales,
    Word,
    Excel,
    Comprimidos,
    Otros
};

struct EstiloCategoria
{
    Categoria categoria;
    QString etiqueta;
    IconoMaterial icono;
    QRgb color;
    QRgb tesela;
};

// "Todos" primero y después los ocho tipos en su orden: lo que ofrece el desplegable de tipo.
APP_EXPORT const std::array<EstiloCategoria, 9>& categorias();
APP_EXPORT const EstiloCategoria& estilo(Categoria categoria);
// Lo que sigue al último "." en minúsculas; vacío si el nombre no tiene ".".
APP_EXPORT QString extension(const QString& nombre);
// El tipo de un nombre por su extensión ("datos.tar.gz": "Otros"; sin ".": "Otros").
APP_EXPORT Categoria categoria(const QString& nombre);
// La forma de comparar en el buscador: minúsculas y después sin diacríticos.
APP_EXPORT QString normalizar(const QString& texto);

// --- Carpetas ---
struct CarpetaAdmin
{
    QString id;
    QString nombre;
    // Vacío en una raíz.
    QString padre;
};
APP_EXPORT CarpetaAdmin carpetaDeFila(const nlohmann::ordered_json& fila);

struct OpcionCarpeta
{
    QString id;
    QString nombre;
    int nivel = 0;
    bool operator==(const OpcionCarpeta&) const = default;
};
// Las opciones del desplegable de carpetas: las raíces y, bajo cada carpeta, sus hijas, cada grupo por
// nombre en minúsculas (unidades de código, sin plegar tildes), en profundidad. Una carpeta cuya madre no
// está cargada no sale (ni lo que cuelga de ella).
APP_EXPORT QList<OpcionCarpeta> opcionesCarpeta(const QList<CarpetaAdmin>& carpetas);
// La carpeta y todas las que cuelgan de ella a cualquier profundidad.
APP_EXPORT QSet<QString> descendientes(const QString& id, const QList<CarpetaAdmin>& carpetas);
// Los nombres de la carpeta y de sus madres unidos por " / ", desde la raíz; como mucho los 50 más
// interiores (una cadena más larga o un ciclo). Vacío si la carpeta no está cargada.
inline constexpr int maximoNivelesRuta = 50;
APP_EXPORT QString rutaDe(const QString& id, const QHash<QString, CarpetaAdmin>& carpetas);

// --- Filas del buscador ---
// Una fila viva con lo que el filtro mira ya calculado una vez al cargar: su nombre plegado y su clave de
// orden, no una vez por tecla y fila.
struct FilaBuscador
{
    nlohmann::ordered_json fila;
    QString id;
    QString carpetaId;
    QString nombre;
    QString safeName;
    QString plegado;
    QString orden;
    Categoria categoria = Categoria::Otros;
};
APP_EXPORT FilaBuscador filaBuscador(nlohmann::ordered_json fila);

struct FiltroBuscador
{
    QString texto;
    Categoria tipo = Categoria::Todos;
    // Las carpetas que pasan (la elegida y sus descendientes), o ninguna restricción.
    std::optional<QSet<QString>> carpetas;
};
// Las posiciones en `filas` de los resultados, ordenados por nombre en minúsculas.
APP_EXPORT QVector<int> resultados(const QVector<FilaBuscador>& filas, const FiltroBuscador& filtro);

// Lo que la búsqueda por texto recorre en cada tecla, calculado una vez por carga: las filas en el orden de
// los resultados y sus nombres plegados seguidos en UTF-8 (separados por un cero), donde una búsqueda de
// bytes encuentra cada fila que contiene el texto sin mirar las demás una a una.
struct IndiceBuscador
{
    QVector<int> ordenadas;
    std::string nombres;
    // Dónde empieza en `nombres` cada fila de `ordenadas`, y al final el tamaño de `nombres`.
    std::vector<std::size_t> inicios;
};
APP_EXPORT IndiceBuscador indiceBuscador(const QVector<FilaBuscador>& filas);
// Los mismos resultados que `resultados`, con el índice de esas filas.
APP_EXPORT QVector<int> resultados(const QVector<FilaBuscador>& filas, const IndiceBuscador& indice,
                                   const FiltroBuscador& filtro);

// --- Escaneo de integridad ---
struct EstadoArchivo
{
    bool correcto = true;
    QString motivo;
    bool restaurable = false;
    bool operator==(const EstadoArchivo&) const = default;
};
inline const QString motivoSinCarpeta = QStringLiteral("La carpeta a la que pertenece ya no existe");
inline const QString motivoSinReferencia =
    QStringLiteral("Falta la referencia de almacenamiento del archivo");
inline const QString motivoNoEsta =
    QStringLiteral("El archivo ya no está en el almacenamiento (se pudo eliminar o renombrar)");
APP_EXPORT QString motivoSinComprobar(const QString& error);

// Lo que se sabe del listado de la carpeta de una fila: su conjunto de nombres o el texto del fallo.
struct ListadoCarpeta
{
    bool existe = false;
    std::optional<QSet<QString>> nombres;
    QString error;
};
// El estado de una fila por la primera regla que se cumple (carpeta, referencia, listado, objeto).
APP_EXPORT EstadoArchivo estadoDe(const FilaBuscador& fila, const ListadoCarpeta& listado);

// Los duplicados entre las filas dadas: de cada id, los ids de su grupo en el orden de las filas, él incluido
// (mismo nombre recortado, en minúsculas y sin diacríticos; un nombre en blanco nunca es duplicado).
APP_EXPORT QHash<QString, QStringList> duplicados(const QVector<FilaBuscador>& filas);

enum class TonoResumen
{
    Correcto,
    Problemas,
    SoloDuplicados
};
struct Resumen
{
    QString texto;
    TonoResumen tono = TonoResumen::Correcto;
};
// n: estados guardados, p: de ellos los que no son correctos, d: entradas de duplicados.
APP_EXPORT Resumen resumen(int n, int p, int d);
// "También en: " con las rutas de las demás filas del grupo ("Carpeta raíz" la vacía), unidas por "  ·  ".
APP_EXPORT QString textoTambienEn(const QStringList& rutas);

// --- Papelera ---
inline constexpr qint64 retencionS = 1'296'000;
// La insignia del botón de la papelera: nada a 0, el número hasta 99 y "99+" por encima.
APP_EXPORT QString textoInsignia(qint64 cuenta);
APP_EXPORT QString tiempoDesde(const QDateTime& borrado, const QDateTime& ahora);
struct Cuenta
{
    QString texto;
    bool urgente = false;
    bool operator==(const Cuenta&) const = default;
};
APP_EXPORT Cuenta diasRestantes(const QDateTime& borrado, const QDateTime& ahora);
APP_EXPORT QString mensajePurga(int purgados);
// Una hora de la papelera: ISO 8601 con zona, o sin ella (la hora local que escribían los clientes
// antiguos); también la forma de texto de PostgreSQL ("2026-12-30 10:00:00+01"). Nada si no se lee.
APP_EXPORT std::optional<QDateTime> leerHora(const QString& texto);
// La hora en ISO 8601 con su desplazamiento respecto de UTC ("2026-12-30T10:00:00.000+01:00").
APP_EXPORT QString textoHoraConZona(const QDateTime& momento);

} // namespace ReglasAdminArchivos
