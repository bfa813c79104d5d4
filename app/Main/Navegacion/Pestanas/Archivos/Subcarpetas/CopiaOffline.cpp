/*
 * Downloads a file from the store into a local folder and notes it in a box of JSON entries, so
 * that a later request for the same file finds the copy. guardar drives the flow: nombreLocal
 * reduces the remote name to one path segment, entradaDe looks for an earlier entry, and a free
 * name is searched when that gives no usable path. The bytes go through a QSaveFile, and a new
 * entry is added only after its commit. Store and box can both disappear while the download is
 * suspended, so each is held in a QPointer and checked again afterwards.
 */
#include "CopiaOffline.h"

#include "Plataforma/Cajas/Caja.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QSet>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace CopiaOfflineInterno {

// An integer comes back as decimal text, so an id stored as 12 matches "12". A missing key or a
// value of another type gives an empty string.
QString textoDe(const json& valor, const char* clave)
{
    if (!valor.is_object())
        return {};
    const auto it = valor.find(clave);
    if (it == valor.end())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    return {};
}

// "informe.pdf" → "informe (2).pdf".
QString numerado(const QString& nombre, int n)
{
    // With no dot, or only a leading one, there is no extension to keep and the number goes last:
    // ".env" gives ".env (2)".
    const auto punto = nombre.lastIndexOf(u'.');
    if (punto <= 0)
        return nombre + u" ("_s + QString::number(n) + u')';
    return nombre.left(punto) + u" ("_s + QString::number(n) + u')' + nombre.mid(punto);
}

} // namespace CopiaOfflineInterno

// Characters are replaced first and the ends trimmed afterwards: "..\a:b.pdf" becomes ".._a_b.pdf"
// and then "_a_b.pdf".
QString CopiaOffline::nombreLocal(const QString& nombre)
{
    QString r;
    r.reserve(nombre.size());
    for (const QChar c : nombre) {
        const char16_t u = c.unicode();
        const bool malo = u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) ||
                          c.category() == QChar::Other_Format || QStringView(u"/\\:*?\"<>|").contains(c);
        r.append(malo ? u'_' : c);
    }
    // Sin puntos ni espacios en los extremos: ni oculto, ni "..", ni un nombre que otro sistema recorta.
    while (!r.isEmpty() && (r.front() == u'.' || r.front().isSpace()))
        r.remove(0, 1);
    while (!r.isEmpty() && (r.back() == u'.' || r.back().isSpace()))
        r.chop(1);
    if (r.size() > 200) {
        const auto punto = r.lastIndexOf(u'.');
        // The extension survives the cut if it has at most 16 characters with its dot: a
        // 250-character name ending in ".pdf" keeps its first 196 characters plus ".pdf".
        const QString ext = punto > 0 && r.size() - punto <= 16 ? r.mid(punto) : QString();
        r = r.left(200 - ext.size()) + ext;
    }
    return r.isEmpty() ? u"archivo"_s : r;
}

std::optional<qint64> CopiaOffline::entradaDe(const Caja& caja, const QString& id, const QString& rutaSinId)
{
    using namespace CopiaOfflineInterno;
    std::optional<qint64> porRuta;
    for (const ClaveCaja& clave : caja.claves()) {
        const json* v = caja.ver(clave);
        if (!v || !v->is_object() || !clave.esEntera())
            continue;
        const QString suId = textoDe(*v, "id");
        if (!suId.isEmpty()) {
            if (suId == id)
                return clave.entero();
            // An entry with a different id belongs to another file, so its path is not even
            // compared.
            continue;
        }
        if (!porRuta && textoDe(*v, "path") == rutaSinId)
            porRuta = clave.entero();
    }
    return porRuta;
}

QCoro::Task<Resultado<CopiaOffline::Estado, QString>>
CopiaOffline::guardar(AlmacenArchivos* almacen, json fila, Caja* caja, QString carpeta,
                      ClienteBackend::OpcionesTransferencia opciones)
{
    using namespace CopiaOfflineInterno;
    using R = Resultado<Estado, QString>;
    QPointer<AlmacenArchivos> vivo(almacen);
    QPointer<Caja> cajaViva(caja);
    if (!caja || !caja->abierta())
        co_return R::fallo(u"la caja de copias offline no está abierta"_s);
    const QDir dir(carpeta);
    if (!dir.exists() && !QDir().mkpath(carpeta))
        co_return R::fallo(u"no se pudo crear la carpeta "_s + carpeta);
    const QString id = AlmacenArchivos::texto(fila, "id");
    const QString nombre = AlmacenArchivos::texto(fila, "nombre");
    const QString base = nombreLocal(nombre);
    const auto clave = entradaDe(*caja, id, dir.filePath(base));

    QString destino;
    if (clave) {
        destino = textoDe(caja->obtenerO(ClaveCaja(*clave), json()), "path");
        // Una entrada que apunta fuera de la carpeta (escrita a mano o por otra versión) no se sigue.
        if (QFileInfo(destino).absolutePath() != dir.absolutePath() ||
            QFileInfo(destino).fileName() != nombreLocal(QFileInfo(destino).fileName()))
            destino.clear();
        else if (QFileInfo(destino).isFile())
            co_return Estado::yaEstaba;
    }
    if (destino.isEmpty()) {
        // Un nombre libre: ni un fichero que ya está (del usuario o de otra copia) ni uno anotado en la caja.
        QSet<QString> anotadas;
        // Noted paths count as taken even when their file is gone from disk, because that place is
        // reserved for downloading the same copy again.
        for (const json& v : caja->valores())
            anotadas.insert(textoDe(v, "path"));
        QString candidato = base;
        for (int n = 2;
             QFileInfo::exists(dir.filePath(candidato)) || anotadas.contains(dir.filePath(candidato)); ++n)
            candidato = numerado(base, n);
        destino = dir.filePath(candidato);
    }

    // A un temporal de la misma carpeta; solo se pone en su sitio al acabar bien.
    QSaveFile fichero(destino);
    // If the temporary cannot be created, open fails instead of writing straight onto the
    // destination.
    fichero.setDirectWriteFallback(false);
    if (!fichero.open(QIODevice::WriteOnly))
        co_return R::fallo(fichero.errorString());
    const auto r = co_await almacen->descargarArchivo(fila, &fichero, std::move(opciones));
    if (!vivo) {
        fichero.cancelWriting();
        co_return R::fallo(u"el almacén se cerró"_s);
    }
    if (!r.ok()) {
        fichero.cancelWriting();
        co_return R::fallo(AlmacenArchivos::descripcion(r.error()));
    }
    if (!fichero.commit())
        co_return R::fallo(fichero.errorString());
    if (!cajaViva)
        co_return R::fallo(u"la caja de copias offline se cerró"_s);
    if (!clave) {
        json entrada = json::object();
        entrada["name"] = nombre.toStdString();
        entrada["path"] = destino.toStdString();
        entrada["date"] = AlmacenArchivos::textoAhora().toStdString();
        entrada["id"] = id.toStdString();
        const auto puesta = caja->agregar(entrada);
        if (!puesta.ok()) {
            // Without an entry the copy could not be found again by id, so the file just committed
            // is removed.
            QFile::remove(destino);
            co_return R::fallo(u"no se pudo anotar la copia"_s);
        }
    }
    co_return Estado::descargado;
}
