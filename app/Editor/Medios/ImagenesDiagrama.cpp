/*
 * Takes media files from a picker or a list of paths to uploaded objects with a URL and a size.
 * Each file is checked by name and size, prepared on a worker thread and then handed to the
 * repository, and the single and multiple paths share that chain. Failures travel as result values
 * that carry a class of error, and a batch counts them instead of stopping. The file picker is a
 * replaceable function kept for the whole process.
 */
#include "ImagenesDiagrama.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Plataforma/Sistema/DialogoArchivos.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <memory>
#include <vector>

// Elegir, preparar en un hilo de trabajo y subir los medios de un diagrama (lo que los lee y los mide está en
// LecturaMedios.cpp).

using namespace Qt::StringLiterals;

namespace ImagenesDiagramaInterno {

using Clase = ErrorSubidaMedio::Clase;

ErrorSubidaMedio formato(QString mensaje)
{
    return {Clase::formato, 0, std::move(mensaje)};
}

// Empty until `fijarElectorArchivosMedios` sets it; while empty, callers fall back to
// `elegirConDialogo`.
ElectorArchivosMedios& elector()
{
    static ElectorArchivosMedios e;
    return e;
}

QStringList elegirConDialogo(QWidget* contexto, bool varios)
{
    QStringList patrones;
    // Each extension goes in twice, as in "*.png *.PNG", for file dialogs that match patterns by
    // case.
    for (const QString& e : extensionesImagen())
        patrones << u"*."_s + e << u"*."_s + e.toUpper();
    const QString filtro = u"Imágenes, GIF, SVG y vídeos ("_s + patrones.join(u' ') + u')';
    const QString carpeta = DialogoArchivos::carpetaInicial(DialogoArchivos::Clase::Imagen);
    const QStringList rutas =
        varios ? QFileDialog::getOpenFileNames(contexto, u"Elegir imágenes"_s, carpeta, filtro)
               : QStringList{QFileDialog::getOpenFileName(contexto, u"Elegir imagen"_s, carpeta, filtro)};
    // Cancelling gives an empty list from the multiple picker but a list holding one empty string
    // from the single one, so both are tested and both become an empty list.
    if (rutas.isEmpty() || rutas.first().isEmpty())
        return {};
    // Done after the cancel test, so a cancelled dialog doesn't replace the remembered folder.
    DialogoArchivos::recordar(DialogoArchivos::Clase::Imagen, rutas.first());
    return rutas;
}

struct EstadoVarias
{
    SubidaVarias resultado;
    // One slot per path, at the index of that path, so the input order survives uploads that
    // finish in another order. A failed upload leaves its slot empty.
    QList<std::optional<ImagenSubida>> huecos;
};

// Una subida de una tanda: al acabar (en el orden en que acaban) apunta su resultado o su fallo.
QCoro::Task<> subirUna(qint64 enlaceId, QString ruta, QPointer<ArchivosDiagramaRepositorio> repositorio,
                       std::shared_ptr<EstadoVarias> estado, qsizetype indice)
{
    const QFileInfo info(ruta);
    auto subida = subirArchivoImagen(enlaceId, info.fileName(), std::move(repositorio), ruta);
    auto r = co_await std::move(subida);
    if (r.ok()) {
        estado->huecos[indice] = r.valor();
        co_return;
    }
    qDebug().noquote() << u"[DiagramaEditor] Error subiendo "_s + ruta + u": "_s + r.error().mensaje;
    ++estado->resultado.fallos;
    // `motivoDeFallo` gives nothing for the class `otro`, so a later failure with a known reason
    // can still fill this in.
    if (!estado->resultado.motivo)
        estado->resultado.motivo = motivoDeFallo(r.error());
}

} // namespace ImagenesDiagramaInterno

namespace IMD = ImagenesDiagramaInterno;

// Reanuda en el hilo de la interfaz al acabar el hilo de trabajo; no toca nada más que sus parámetros.
QCoro::Task<Resultado<MedioPreparado, ErrorSubidaMedio>>
prepararMedio(QString nombre, QString ruta, std::optional<QByteArray> bytes, std::optional<qint64> tamano)
{
    using R = Resultado<MedioPreparado, ErrorSubidaMedio>;
    const QString extension = extensionDeArchivo(nombre);
    const auto grupo = grupoDeExtension(extension);
    if (!grupo)
        co_return R::fallo(IMD::formato(u"Tipo de archivo no admitido: "_s + nombre));
    const int limiteMb = limiteMbDe(*grupo);
    // The size given by the caller wins, then that of the bytes, then that of the file. A file
    // that doesn't exist counts as 0, passes this check and fails when the worker opens it.
    const qint64 cuenta = tamano ? *tamano : bytes ? bytes->size() : QFileInfo(ruta).size();
    // The limit itself is allowed: with 20 MB, 20971520 bytes pass and 20971521 don't.
    if (cuenta > limiteMb * bytesPorMb)
        co_return R::fallo({IMD::Clase::demasiadoGrande, limiteMb,
                            u"El archivo pasa de "_s + QString::number(limiteMb) + u" MB"_s});
    co_return co_await QtConcurrent::run(&ImagenesDiagrama::_preparar, std::move(nombre), std::move(ruta),
                                         std::move(bytes), *grupo, extension);
}

// Reanuda en el hilo de la interfaz tras preparar y tras subir; solo usa sus parámetros.
QCoro::Task<ResultadoSubidaMedio> subirArchivoImagen(qint64 enlaceId, QString nombre,
                                                     QPointer<ArchivosDiagramaRepositorio> repositorio,
                                                     QString ruta, std::optional<QByteArray> bytes,
                                                     std::optional<qint64> tamano)
{
    auto preparacion = prepararMedio(std::move(nombre), std::move(ruta), std::move(bytes), tamano);
    auto preparado = co_await std::move(preparacion);
    if (!preparado.ok())
        co_return ResultadoSubidaMedio::fallo(std::move(preparado).error());
    // Checked after the preparation, because the repository may have been destroyed while this
    // coroutine was suspended.
    if (!repositorio)
        co_return ResultadoSubidaMedio::fallo({IMD::Clase::otro, 0, u"sin sesión del backend"_s});
    MedioPreparado& medio = preparado.valor();
    const QSizeF tamanoMedio = medio.tamano;
    auto subida =
        repositorio->subirImagen(std::move(medio.bytes), medio.tipoContenido, enlaceId, medio.extension);
    auto url = co_await std::move(subida);
    // Repository failures become `otro`, so they count in a batch without giving it a reason.
    if (!url.ok())
        co_return ResultadoSubidaMedio::fallo({IMD::Clase::otro, 0, url.error().texto()});
    co_return ImagenSubida{url.valor(), tamanoMedio};
}

// Cada tanda arranca sus tres subidas a la vez y espera a las tres antes de la siguiente.
QCoro::Task<SubidaVarias> subirArchivosImagen(qint64 enlaceId, QStringList rutas,
                                              QPointer<ArchivosDiagramaRepositorio> repositorio)
{
    auto estado = std::make_shared<IMD::EstadoVarias>();
    // Sized before any upload starts, since each one writes straight to its own index.
    estado->huecos.resize(rutas.size());
    // With five paths the batches are indices 0 to 2 and then 3 to 4. If index 1 fails, the result
    // holds 0, 2, 3 and 4 in that order, with `fallos` at 1.
    for (qsizetype desde = 0; desde < rutas.size(); desde += subidasPorTanda) {
        std::vector<QCoro::Task<>> tanda;
        // A QCoro task starts running when it is called, so filling the vector launches the batch
        // and the loop below only waits for it.
        for (qsizetype i = desde; i < std::min(rutas.size(), desde + subidasPorTanda); ++i)
            tanda.push_back(IMD::subirUna(enlaceId, rutas[i], repositorio, estado, i));
        for (QCoro::Task<>& t : tanda)
            co_await std::move(t);
    }
    for (const auto& hueco : estado->huecos)
        if (hueco)
            estado->resultado.subidas.append(*hueco);
    co_return estado->resultado;
}

// Passing an empty function brings the Qt dialog back.
void fijarElectorArchivosMedios(ElectorArchivosMedios elector)
{
    IMD::elector() = std::move(elector);
}

QCoro::Task<Resultado<std::optional<ImagenSubida>, ErrorSubidaMedio>>
elegirYSubirImagen(QWidget* contexto, qint64 enlaceId, QPointer<ArchivosDiagramaRepositorio> repositorio)
{
    using R = Resultado<std::optional<ImagenSubida>, ErrorSubidaMedio>;
    const QStringList rutas =
        IMD::elector() ? IMD::elector()(contexto, false) : IMD::elegirConDialogo(contexto, false);
    // Cancelling is a success with no image inside, which callers can tell apart from a failed
    // upload.
    if (rutas.isEmpty())
        co_return R(std::optional<ImagenSubida>());
    const QString& ruta = rutas.first();
    auto subida = subirArchivoImagen(enlaceId, QFileInfo(ruta).fileName(), std::move(repositorio), ruta);
    auto r = co_await std::move(subida);
    if (!r.ok())
        co_return R::fallo(std::move(r).error());
    co_return R(std::optional<ImagenSubida>(r.valor()));
}

QCoro::Task<std::optional<SubidaVarias>>
elegirYSubirImagenes(QWidget* contexto, qint64 enlaceId, QPointer<ArchivosDiagramaRepositorio> repositorio)
{
    const QStringList rutas =
        IMD::elector() ? IMD::elector()(contexto, true) : IMD::elegirConDialogo(contexto, true);
    // No value means nothing was chosen; a batch in which every upload failed still returns a
    // result with its count.
    if (rutas.isEmpty())
        co_return std::nullopt;
    co_return co_await subirArchivosImagen(enlaceId, rutas, std::move(repositorio));
}
