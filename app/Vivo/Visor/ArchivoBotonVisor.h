#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ArchivoBoton.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <optional>

class ArchivosDiagramaRepositorio;
class QWidget;

enum class TipoArchivoBoton
{
    html,
    pdf,
    imagen,
    video
};

// Una extensión que puede llevar un botón, con su clase y su tipo de contenido.
struct ExtensionArchivoBoton
{
    QString extension;
    TipoArchivoBoton tipo;
    QString tipoContenido;
};

// Las extensiones admitidas en el orden del selector de archivos.
APP_EXPORT const QList<ExtensionArchivoBoton>& extensionesArchivoBoton();
// Nada para una extensión (en minúsculas) que no está en la lista.
APP_EXPORT const ExtensionArchivoBoton* extensionArchivoBoton(const QString& extension);

// La clase de un archivo de botón por su extensión; nada para las que el visor no sabe mostrar.
APP_EXPORT std::optional<TipoArchivoBoton> tipoArchivoBoton(const ArchivoBoton& archivo);
// Glifo de "Material Icons Round" de la clase del archivo (el de archivo genérico sin clase).
APP_EXPORT QString iconoArchivoBoton(const ArchivoBoton& archivo);
// "0 KB", "1 KB", "1024 KB", "1,0 MB", "5,5 MB", "25 MB".
APP_EXPORT QString tamanoLegible(qint64 bytes);

// Mensaje corto de error de un archivo que no se pudo abrir.
APP_EXPORT QString textoErrorArchivoBoton(const ArchivoBoton& archivo);
void avisarErrorArchivoBoton(QWidget* contexto, const ArchivoBoton& archivo);

// Archivos recientes de toda la aplicación: ruta → bytes, a lo sumo `maximoRecientesArchivoBoton`, el
// último usado al final. Nada va a disco.
inline constexpr int maximoRecientesArchivoBoton = 4;
inline constexpr std::chrono::seconds limiteDescargaArchivoBoton{60};
// Los bytes del archivo: de los recientes, o descargados de "diagrama-archivos" con `repositorio` con un
// límite de 60 s en el reloj del proyecto. Un fallo no deja nada en los recientes. Reanuda en el hilo de
// la interfaz.
APP_EXPORT QCoro::Task<Resultado<QByteArray, QString>>
bytesArchivoBoton(ArchivoBoton archivo, QPointer<ArchivosDiagramaRepositorio> repositorio);
APP_EXPORT QStringList rutasRecientesArchivoBoton();
APP_EXPORT void olvidarArchivosBotonRecientes();

// Un archivo elegido que no se puede subir: mayor de `limiteMb`, de una extensión que no está en la
// lista ("Tipo no admitido: ." + extensión) o un fallo del backend.
struct APP_EXPORT ErrorSubidaArchivoBoton
{
    enum class Clase
    {
        demasiadoGrande,
        formato,
        backend
    };
    Clase clase = Clase::backend;
    // Megabytes, solo en `demasiadoGrande`.
    int limiteMb = 0;
    QString mensaje;
};

inline constexpr int limiteMbArchivoBoton = 50;
inline constexpr qint64 limiteBytesArchivoBoton = qint64(limiteMbArchivoBoton) * 1024 * 1024;

// Lo que falla antes de leer un archivo elegido: su tamaño y su extensión.
APP_EXPORT std::optional<ErrorSubidaArchivoBoton> comprobarArchivoBotonElegido(const QString& nombre,
                                                                               qint64 tamano);
// Sube el archivo elegido (sus bytes, o los del fichero `ruta` si no los hay) del enlace y da su registro.
APP_EXPORT QCoro::Task<Resultado<ArchivoBoton, ErrorSubidaArchivoBoton>>
subirArchivoBotonElegido(QString nombre, qint64 tamano, std::optional<QByteArray> bytes, QString ruta,
                         qint64 enlaceId, QPointer<ArchivosDiagramaRepositorio> repositorio);
// Abre el selector de archivos (uno, de las extensiones de la lista) y sube el elegido; nada si no se
// eligió ninguno.
APP_EXPORT QCoro::Task<Resultado<std::optional<ArchivoBoton>, ErrorSubidaArchivoBoton>>
elegirYSubirArchivoBoton(QWidget* contexto, qint64 enlaceId,
                         QPointer<ArchivosDiagramaRepositorio> repositorio);

// De dónde saca el visor los bytes de un archivo de botón.
class LectorArchivosBoton
{
public:
    virtual ~LectorArchivosBoton() = default;
    // Nunca lanza: el fallo es un texto.
    virtual QCoro::Task<Resultado<QByteArray, QString>> bytes(ArchivoBoton archivo) = 0;
};

// El lector de la vista del enlace: los recientes y, si no están, el backend de la sesión.
class APP_EXPORT LectorArchivosBotonBackend final : public LectorArchivosBoton
{
public:
    explicit LectorArchivosBotonBackend(ArchivosDiagramaRepositorio* repositorio);
    QCoro::Task<Resultado<QByteArray, QString>> bytes(ArchivoBoton archivo) override;

private:
    QPointer<ArchivosDiagramaRepositorio> _repositorio;
};

// Abre el archivo en una página a pantalla completa del navegador de la aplicación, con la tarjeta de
// apertura mientras llega, y acaba al cerrarla. Sin clase, o si falla, el aviso de error.
APP_EXPORT QCoro::Task<> abrirArchivoBoton(QWidget* contexto, ArchivoBoton archivo,
                                           QPointer<ArchivosDiagramaRepositorio> repositorio);
