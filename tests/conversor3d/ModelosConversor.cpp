/*
 * Runs the Node scripts that generate the test models and inspect a GLB, and hands their results
 * to the C++ tests. Generated models are cached in the build folder under a name derived from
 * their inputs, so later runs reuse them. A script failure is recorded as a test failure and also
 * reaches the caller as an empty value.
 */
#include "ModelosConversor.h"

#include "Plataforma/Sistema/Procesos.h"

#include "Esperar.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ModelosConversor {

namespace {

const QString guiones = QStringLiteral(VELMORA_DIR_PRUEBAS_CONVERSOR);

QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString carpetaConversor()
{
    return QStringLiteral(VELMORA_DIR_BUILD "/data/conversor3d");
}

QString preparar()
{
    // Editing fixtures.cjs or the lock file changes the hash and so the folder, which forces a new
    // generation; leer_glb.cjs does not take part.
    QCryptographicHash huella(QCryptographicHash::Sha1);
    huella.addData(contenido(guiones + u"/fixtures.cjs"_s));
    huella.addData(contenido(carpetaConversor() + u"/package-lock.json"_s));
    const QString base = QStringLiteral(VELMORA_DIR_BUILD "/modelos_conversor3d");
    const QString destino = base + u"/"_s + QString::fromLatin1(huella.result().toHex().left(12));
    // capas.json stands for a finished folder, both here and after a failed rename.
    if (QFileInfo::exists(destino + u"/capas.json"_s))
        return destino;
    QDir().mkpath(base);
    // Se generan aparte y se ponen en su sitio de una vez: otra prueba en paralelo nunca ve la mitad.
    QTemporaryDir provisional(base + u"/generando-XXXXXX"_s);
    provisional.setAutoRemove(true);
    const auto r = esperar(Procesos::ejecutar(
        u"node"_s, {guiones + u"/fixtures.cjs"_s, carpetaConversor(), provisional.path()}, 120s));
    if (!r.ok() || r->codigo != 0) {
        ADD_FAILURE() << "fixtures.cjs: " << (r.ok() ? r->errores.toStdString() : r.error().toStdString());
        return {};
    }
    // The rename can fail because a parallel test placed the same folder first; that copy is
    // accepted if it has capas.json.
    if (!QDir().rename(provisional.path(), destino) && !QFileInfo::exists(destino + u"/capas.json"_s))
        return {};
    return destino;
}

QJsonObject leerGlb(const QByteArray& glb)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"modelo.glb"_s);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(glb) != glb.size())
        return {};
    // Closing flushes the buffered bytes before node opens the file by its path.
    f.close();
    const auto r =
        esperar(Procesos::ejecutar(u"node"_s, {guiones + u"/leer_glb.cjs"_s, carpetaConversor(), ruta}, 60s));
    if (!r.ok() || r->codigo != 0) {
        ADD_FAILURE() << "leer_glb.cjs: " << (r.ok() ? r->errores.toStdString() : r.error().toStdString());
        return {};
    }
    return QJsonDocument::fromJson(r->salida).object();
}

} // namespace ModelosConversor
