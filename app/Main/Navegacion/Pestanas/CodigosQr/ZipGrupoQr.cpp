/*
 * Turns the codes of a group and its subgroups into a ZIP held in memory. Every path is settled
 * first, on one thread; then the images are drawn in parallel on a pool of their own, and finally
 * they are packed in path order, so the order in which threads finish does not alter the archive.
 * If an image fails, its error is returned and nothing is packed. The asynchronous variant runs
 * this same sequence on another thread, with its own copies of the data.
 */
#include "ZipGrupoQr.h"

#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <zip.h>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace ZipGrupoQrInterno {

// Inside a path, "." and ".." mean the current and the parent folder, and an empty segment would
// leave a stray slash. Only the whole segment is compared, so "..a" passes.
bool tramoSeguro(const QString& t)
{
    return !t.isEmpty() && t != u"."_s && t != u".."_s;
}

// El nombre de la carpeta de un subgrupo.
QString carpetaDe(const GrupoQr& g)
{
    const QString limpio = limpioQr(g.nombre);
    // A group with id 7 and no usable name gives "Grupo 7". Two sibling groups with the same clean
    // name share one folder; the check on full paths in `entradasZipQr` then keeps their files
    // apart.
    return tramoSeguro(limpio) ? limpio : u"Grupo "_s + QString::number(g.id);
}

QString baseDe(const CodigoQr& q)
{
    QString base = limpioQr(q.nombre);
    if (!tramoSeguro(base))
        base = limpioQr(u"QR "_s + q.codigo);
    return tramoSeguro(base) ? base : u"QR"_s;
}

// Los hilos que dibujan las imágenes: propios, porque cada PNG comprime sus franjas en el grupo global y
// espera por ellas; si las imágenes ocuparan el grupo global, nadie comprimiría y todas esperarían.
QThreadPool& hilosDibujo()
{
    static QThreadPool grupo;
    return grupo;
}

// Drops one reference to the source; libzip destroys it when the last one goes.
struct CerrarFuente
{
    void operator()(zip_source_t* f) const { zip_source_free(f); }
};

// The text belongs to the error object, so it has to be copied before `zip_error_fini` is called.
QString errorDe(zip_error_t* e)
{
    return QString::fromUtf8(zip_error_strerror(e));
}

} // namespace ZipGrupoQrInterno

QList<EntradaZipQr> entradasZipQr(const ArbolGruposQr& arbol, qint64 grupoId, bool svg,
                                  const QList<CodigoQr>& codigos)
{
    using namespace ZipGrupoQrInterno;
    // The number of leading segments to leave out. If the exported group's route is A, B and a
    // code hangs from A, B, C, D, the loop starts at index 2 and the folder is "C/D/".
    const qsizetype profundidad = arbol.ruta(grupoId).size();
    const QSet<qint64> dentro = arbol.subarbol(grupoId);
    const QString extension = svg ? u"svg"_s : u"png"_s;
    QSet<QString> usadas;
    QList<EntradaZipQr> entradas;
    for (const CodigoQr& q : codigos) {
        if (!q.grupoId || !dentro.contains(*q.grupoId))
            continue;
        QStringList tramos;
        const QList<GrupoQr> ruta = arbol.ruta(q.grupoId);
        for (qsizetype i = profundidad; i < ruta.size(); ++i)
            tramos << carpetaDe(ruta[i]);
        const QString carpeta = tramos.isEmpty() ? QString() : tramos.join(u'/') + u'/';
        const QString base = baseDe(q);
        QString ruta1 = carpeta + base + u'.' + extension;
        // Clean names "Menu", "menu" and "Menu" in one folder give "Menu.png", "menu (2).png" and
        // "Menu (3).png". Each numbered candidate is checked as well, since another code may
        // already bear that very name.
        for (int n = 2; usadas.contains(ruta1.toLower()); ++n)
            ruta1 = carpeta + base + u" ("_s + QString::number(n) + u")."_s + extension;
        usadas.insert(ruta1.toLower());
        entradas.push_back({ruta1, q});
    }
    return entradas;
}

Resultado<QByteArray, ErrorQr> empaquetarZipQr(const QList<std::pair<QString, QByteArray>>& ficheros)
{
    using namespace ZipGrupoQrInterno;
    // Sin entradas el escritor no escribe nada.
    if (ficheros.isEmpty())
        return QByteArray();
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, CerrarFuente> fuente(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!fuente) {
        const QString e = errorDe(&error);
        zip_error_fini(&error);
        return ErrorQr{e};
    }
    // On failure libzip does not take the source, so `fuente` still frees it.
    zip_t* zip = zip_open_from_source(fuente.get(), ZIP_TRUNCATE, &error);
    if (!zip) {
        const QString e = errorDe(&error);
        zip_error_fini(&error);
        return ErrorQr{e};
    }
    zip_error_fini(&error);
    // El archivo se queda con la fuente al cerrarse; se guarda una referencia para leer lo escrito.
    zip_source_keep(fuente.get());
    for (const auto& [ruta, bytes] : ficheros) {
        // The final 0 leaves the bytes with the caller: libzip neither copies nor frees them, and
        // reads them at `zip_close`, so `ficheros` must stay alive and unchanged until then.
        zip_source_t* datos =
            zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const QByteArray nombre = ruta.toUtf8();
        if (!datos || zip_file_add(zip, nombre.constData(), datos, ZIP_FL_ENC_UTF_8) < 0) {
            const QString e = QString::fromUtf8(zip_strerror(zip));
            // A source passes to the archive only when it is added; one that was rejected must be
            // freed here. The message is copied first because `zip_discard` destroys its owner.
            if (datos)
                zip_source_free(datos);
            zip_discard(zip);
            return ErrorQr{e};
        }
    }
    // The compression and writing happen here. A failed close leaves the handle open, which is why
    // it still has to be discarded.
    if (zip_close(zip) < 0) {
        const QString e = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return ErrorQr{e};
    }
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_source_stat(fuente.get(), &estado) < 0 || zip_source_open(fuente.get()) < 0)
        return ErrorQr{QString::fromUtf8(zip_error_strerror(zip_source_error(fuente.get())))};
    QByteArray salida;
    if ((estado.valid & ZIP_STAT_SIZE) != 0 && estado.size > 0) {
        salida.resize(static_cast<qsizetype>(estado.size));
        const zip_int64_t leidos = zip_source_read(fuente.get(), salida.data(), estado.size);
        // Cuts the buffer to the bytes really read.
        salida.resize(leidos < 0 ? 0 : static_cast<qsizetype>(leidos));
    }
    zip_source_close(fuente.get());
    return salida;
}

Resultado<QByteArray, ErrorQr> zipDeGrupoQr(const ArbolGruposQr& arbol, qint64 grupoId, bool svg,
                                            const QList<CodigoQr>& codigos, const ProgresoZipQr& progreso)
{
    const QList<EntradaZipQr> entradas = entradasZipQr(arbol, grupoId, svg, codigos);
    const int total = static_cast<int>(entradas.size());
    std::atomic<int> hechas = 0;
    // Cada imagen en un hilo del grupo de trabajo (el dibujo y su PNG no dependen de las demás); el archivo
    // las guarda en el orden de las entradas.
    const auto dibujar = [svg, total, &hechas,
                          &progreso](const EntradaZipQr& e) -> Resultado<QByteArray, ErrorQr> {
        Resultado<QByteArray, ErrorQr> r = QByteArray();
        if (svg) {
            auto texto = svgDeQr(e.codigo.enlace(), e.codigo.estilo);
            r = texto.ok() ? Resultado<QByteArray, ErrorQr>(texto.valor().toUtf8())
                           : Resultado<QByteArray, ErrorQr>(texto.error());
        } else {
            r = pngDeQr(e.codigo.enlace(), e.codigo.estilo);
        }
        // Each thread gets a different number, but the calls may arrive out of order, 5 before 4.
        // Failed images count too, so the count still reaches the total.
        const int n = ++hechas;
        if (progreso)
            progreso(n, total);
        return r;
    };
    // Returns when all the images are done, which keeps the captured references valid, and gives
    // the results in the order of the entries.
    const QList<Resultado<QByteArray, ErrorQr>> imagenes =
        QtConcurrent::blockingMapped(&ZipGrupoQrInterno::hilosDibujo(), entradas, dibujar);
    QList<std::pair<QString, QByteArray>> ficheros;
    ficheros.reserve(entradas.size());
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        // With several failures, the one returned is the first in entry order, not the first to
        // happen.
        if (!imagenes[i].ok())
            return imagenes[i].error();
        ficheros.push_back({entradas[i].ruta, imagenes[i].valor()});
    }
    return empaquetarZipQr(ficheros);
}

QCoro::Task<Resultado<QByteArray, ErrorQr>> zipDeGrupoQrAparte(ArbolGruposQr arbol, qint64 grupoId, bool svg,
                                                               QList<CodigoQr> codigos,
                                                               ProgresoZipQr progreso)
{
    // The task owns its data because the coroutine is suspended while it runs, and the caller's
    // originals may be gone by then.
    auto futuro = QtConcurrent::run(
        [arbol = std::move(arbol), grupoId, svg, codigos = std::move(codigos),
         progreso = std::move(progreso)] { return zipDeGrupoQr(arbol, grupoId, svg, codigos, progreso); });
    co_return co_await futuro;
}
