#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Marco.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class ArchivosDiagramaRepositorio;
class QWidget;

// Los medios que entran en un diagrama (fotos, GIF y WebP animados, dibujos SVG y vídeos), elegidos en el
// selector de archivos o soltados en el lienzo: se comprueban por su nombre, su tamaño y sus bytes, las fotos
// grandes se reducen y se vuelven a codificar, se mide cada medio y sus bytes van a la carpeta del enlace en
// "ge-enlaces". No saben nada del editor: la página pone el aviso, la marca de subida y los elementos.

// Los grupos de medios por su extensión.
enum class GrupoMedio
{
    raster,
    animada,
    vectorial,
    video
};

inline constexpr int limiteMbImagen = 20;
inline constexpr int limiteMbVideo = 50;
inline constexpr qint64 bytesPorMb = qint64(1024) * 1024;
// El lado mayor de una foto subida; las que pasan se reducen a él.
inline constexpr int ladoMaximoImagen = 1920;
inline constexpr int calidadJpeg = 85;
inline constexpr int compresionPng = 6;
// Cuánto se lee de un SVG para medirlo.
inline constexpr int bytesMedidaSvg = 4096;
inline constexpr std::chrono::seconds limiteSondeoVideo{8};
inline constexpr QSize tamanoPorDefectoImagen{400, 400};
inline constexpr QSize tamanoPorDefectoVideo{1280, 720};
// El lado mayor de un elemento de imagen nuevo.
inline constexpr double ladoMaximoMarco = 640;
inline constexpr QSizeF pantallaPorDefecto{1920, 1080};
// Subidas a la vez al elegir varios archivos.
inline constexpr int subidasPorTanda = 3;

// El resultado de una subida: la URL pública del objeto y el tamaño del medio en píxeles.
struct ImagenSubida
{
    QString url;
    QSizeF tamano;
    bool operator==(const ImagenSubida&) const = default;
};

// Por qué no se subió un archivo: mayor que su límite (`ArchivoDemasiadoGrande`, con el límite en MB), de un
// tipo que no se admite o cuyos bytes no son lo que dice su nombre (formato), u otro fallo (leer el fichero,
// el almacenamiento).
struct ErrorSubidaMedio
{
    enum class Clase
    {
        demasiadoGrande,
        formato,
        otro
    };
    Clase clase = Clase::otro;
    int limiteMb = 0;
    QString mensaje;
};

// El resultado de subir varios archivos: cuántos fallaron, el primer motivo conocido y lo subido en el orden
// de los archivos, sin los que fallaron.
struct SubidaVarias
{
    int fallos = 0;
    std::optional<QString> motivo;
    QList<ImagenSubida> subidas;
};

// Lo que se sube de un medio ya comprobado y medido.
struct MedioPreparado
{
    QByteArray bytes;
    QString tipoContenido;
    QString extension;
    QSizeF tamano;
};

using ResultadoSubidaMedio = Resultado<ImagenSubida, ErrorSubidaMedio>;

// Las extensiones admitidas, en el orden del selector de archivos.
APP_EXPORT const QStringList& extensionesImagen();
// La extensión de un nombre o una ruta, en minúsculas; vacía sin punto.
APP_EXPORT QString extensionDeArchivo(const QString& nombre);
APP_EXPORT std::optional<GrupoMedio> grupoDeExtension(const QString& extension);
// La extensión (de una ruta o de un nombre) es una de las admitidas.
APP_EXPORT bool esArchivoDeImagen(const QString& ruta);
// El tipo de contenido de un medio que se sube sin cambiar (GIF, WebP, SVG y vídeos).
APP_EXPORT QString tipoContenidoDe(const QString& extension);
// Límite del grupo en MB.
APP_EXPORT int limiteMbDe(GrupoMedio grupo);

// El marco de una imagen nueva del tamaño del medio centrada en `centro` dentro de una pantalla de
// `pantalla`: el lado mayor a lo sumo 640, sin agrandar, dentro de la pantalla y en números enteros.
APP_EXPORT Marco marcoImagen(QSizeF medio, QPointF centro, QSizeF pantalla = pantallaPorDefecto);

// El motivo corto de un fallo en una cuenta de varios ("pasa de 20 MB", "tipo no admitido" o nada).
APP_EXPORT std::optional<QString> motivoDeFallo(const ErrorSubidaMedio& error);
// El aviso de una subida de varios con fallos; vacío sin fallos.
APP_EXPORT QString mensajeSubidaVarias(int fallos, const std::optional<QString>& motivo);
// El aviso de los archivos soltados: fallos con su motivo y rechazados (los que no son medios); vacío si no
// hubo ninguno de los dos.
APP_EXPORT QString mensajeSoltados(int fallos, const std::optional<QString>& motivo, int rechazados);

// Comprueba el nombre y el tamaño, lee los bytes si no se dan, comprueba que son de su tipo, procesa y mide
// (en hilos de trabajo lo que pesa) y da lo que se sube. Reanuda en el hilo de la interfaz.
APP_EXPORT QCoro::Task<Resultado<MedioPreparado, ErrorSubidaMedio>>
prepararMedio(QString nombre, QString ruta, std::optional<QByteArray> bytes, std::optional<qint64> tamano);

// Prepara y sube un archivo a "ge-enlaces" bajo "diagramas/<enlace>/<id nuevo>.<extensión>".
APP_EXPORT QCoro::Task<ResultadoSubidaMedio>
subirArchivoImagen(qint64 enlaceId, QString nombre, QPointer<ArchivosDiagramaRepositorio> repositorio,
                   QString ruta, std::optional<QByteArray> bytes = std::nullopt,
                   std::optional<qint64> tamano = std::nullopt);

// Sube los archivos de `rutas` en tandas de tres a la vez, en su orden; un fallo no para los demás.
APP_EXPORT QCoro::Task<SubidaVarias> subirArchivosImagen(qint64 enlaceId, QStringList rutas,
                                                         QPointer<ArchivosDiagramaRepositorio> repositorio);

// Quien elige los archivos: por defecto el selector de archivos de Qt (uno o varios, de las extensiones
// admitidas); las pruebas ponen el suyo. Una lista vacía es cancelar.
using ElectorArchivosMedios = std::function<QStringList(QWidget* contexto, bool varios)>;
APP_EXPORT void fijarElectorArchivosMedios(ElectorArchivosMedios elector);

// Un archivo elegido en el selector y subido; nada si se cancela.
APP_EXPORT QCoro::Task<Resultado<std::optional<ImagenSubida>, ErrorSubidaMedio>>
elegirYSubirImagen(QWidget* contexto, qint64 enlaceId, QPointer<ArchivosDiagramaRepositorio> repositorio);
// Varios archivos elegidos y subidos; nada si no se eligió ninguno.
APP_EXPORT QCoro::Task<std::optional<SubidaVarias>>
elegirYSubirImagenes(QWidget* contexto, qint64 enlaceId, QPointer<ArchivosDiagramaRepositorio> repositorio);

namespace ImagenesDiagrama {

// Una foto decodificada, quizá reducida, y vuelta a codificar.
struct Procesada
{
    QByteArray bytes;
    QString extension;
    QString tipoContenido;
    int ancho = 0;
    int alto = 0;
};

// Decodifica (con la orientación de la foto aplicada), reduce el lado mayor a 1920 decodificando ya al tamaño
// reducido y codifica en PNG 6 con alfa o en JPEG 85 sin él. Falla con el error de formato si no se
// decodifica (también si pasa del límite de memoria del lector). Para un hilo de trabajo.
APP_EXPORT Resultado<Procesada, ErrorSubidaMedio> _procesar(QByteArray bytes);
// El ancho y el alto de la cabecera de un GIF o un WebP (por sus bytes, sin decodificar fotogramas); nada si
// no lo es o si un lado es cero.
APP_EXPORT std::optional<QSize> _tamanoCabecera(QByteArray bytes);
// El tamaño de un SVG por el viewBox o por el ancho y el alto de su elemento raíz.
APP_EXPORT std::optional<QSizeF> _tamanoSvg(const QString& texto);
// El tamaño de los fotogramas del primer vídeo del fichero local, abierto y sondeado con un límite de 8 s.
// Bloquea: para un hilo de trabajo.
APP_EXPORT std::optional<QSize> _tamanoVideo(const QString& ruta,
                                             std::chrono::milliseconds limite = limiteSondeoVideo);
// Lo mismo para un vídeo de la red: solo una dirección http o https, y libavformat no abre otros protocolos
// (una dirección del documento nunca lee un archivo local).
APP_EXPORT std::optional<QSize> _tamanoVideoRed(const QString& url, std::chrono::milliseconds limite);

// Lo que se sube de un medio de ese grupo y esa extensión: sus bytes (los dados o, sin ellos, los del fichero
// de `ruta`, hasta el límite del grupo) comprobados, la foto procesada, el medio medido y el SVG saneado. Un
// vídeo se mide por el fichero de `ruta` (sin ruta, o si no se puede medir, 1280 × 720). No mira el nombre,
// que solo va en los mensajes. Bloquea: para un hilo de trabajo.
APP_EXPORT Resultado<MedioPreparado, ErrorSubidaMedio>
_preparar(QString nombre, QString ruta, std::optional<QByteArray> bytes, GrupoMedio grupo, QString extension);

// Los bytes son de su grupo (y de su extensión en GIF y WebP); si no, el error de formato.
APP_EXPORT std::optional<ErrorSubidaMedio> comprobarBytes(GrupoMedio grupo, const QString& extension,
                                                          const QByteArray& bytes);

} // namespace ImagenesDiagrama
