/*
 * Opens named boxes stored as .caja files in one folder, keeping a single Caja per name in _cajas.
 * abrir, caja and cerrar find them by lower-case name, and the store owns what it hands out.
 * traerDe moves the files of an earlier folder into the current one, leaving behind those it
 * cannot move.
 */
#include "AlmacenCajas.h"

#include "Plataforma/Sistema/Carpetas.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcAlmacenCajas, "cajas")

using namespace Qt::StringLiterals;

AlmacenCajas::AlmacenCajas(QString carpeta, QObject* padre) : QObject(padre), _carpeta(std::move(carpeta)) {}

AlmacenCajas::~AlmacenCajas()
{
    cerrarTodas();
}

AlmacenCajas& AlmacenCajas::instancia()
{
    static AlmacenCajas almacen(Carpetas::datosAplicacion());
    return almacen;
}

// Changing folder destroys the open boxes, so pointers obtained from abrir stop being valid; with
// the same folder nothing happens.
void AlmacenCajas::setCarpeta(QString carpeta)
{
    if (carpeta == _carpeta)
        return;
    cerrarTodas();
    _carpeta = std::move(carpeta);
}

// "Notas" and "notas" are the same box, while "a b" gives an empty text, which abrir takes as an
// invalid name.
QString AlmacenCajas::normalizarNombre(const QString& nombre)
{
    static const QRegularExpression valido(u"^[a-z0-9_\\-]{1,100}$"_s);
    const QString n = nombre.toLower();
    return valido.match(n).hasMatch() ? n : QString();
}

Resultado<Caja*, ErrorCaja> AlmacenCajas::abrir(const QString& nombre)
{
    const QString n = normalizarNombre(nombre);
    if (n.isEmpty())
        return ErrorCaja{ErrorCaja::Tipo::NombreInvalido, u"Nombre de caja no válido: %1"_s.arg(nombre), {}};
    if (Caja* abierta = caja(n))
        return abierta;
    if (!QDir().mkpath(_carpeta))
        return ErrorCaja{ErrorCaja::Tipo::Escritura, u"No se pudo crear la carpeta %1"_s.arg(_carpeta),
                         _carpeta};
    auto* nueva = new Caja(n, QDir(_carpeta).filePath(n + u".caja"_s), this);
    // Registered only after loading, so a failed box is not kept and the next abrir tries again.
    if (auto r = nueva->cargar(); !r) {
        delete nueva;
        return std::move(r).error();
    }
    _cajas.insert(n, nueva);
    return nueva;
}

Caja* AlmacenCajas::caja(const QString& nombre) const
{
    return _cajas.value(nombre.toLower()).data();
}

void AlmacenCajas::cerrar(const QString& nombre)
{
    if (auto c = _cajas.take(nombre.toLower()))
        delete c.data();
}

void AlmacenCajas::cerrarTodas()
{
    // The table is emptied first, so nothing that runs during the destruction can find a
    // half-closed box in it.
    const auto cajas = std::exchange(_cajas, {});
    for (const auto& c : cajas)
        delete c.data();
}

QStringList AlmacenCajas::traerDe(const QString& antigua)
{
    QStringList traidas;
    const QDir origen(antigua);
    // An empty path has to be ruled out explicitly, because QDir would take it as the current
    // directory.
    if (antigua.isEmpty() || !origen.exists() || QFileInfo(origen.path()) == QFileInfo(_carpeta))
        return traidas;
    const QFileInfoList cajas = origen.entryInfoList({u"*.caja"_s}, QDir::Files);
    if (cajas.isEmpty() || !QDir().mkpath(_carpeta))
        return traidas;
    const QDir destino(_carpeta);
    for (const QFileInfo& info : cajas) {
        const QString nombre = info.completeBaseName();
        // "Notas.caja" is skipped, since abrir would look for "notas.caja".
        if (normalizarNombre(nombre) != nombre || info.isSymLink())
            continue;
        // El cerrojo de la caja: si lo tiene otro proceso (una versión anterior abierta), se queda allí.
        QLockFile cerrojo(info.filePath() + u".lock"_s);
        // Does not wait. The lock is held until the end of this iteration, covering the move of
        // the box and its copies.
        if (!cerrojo.tryLock(0)) {
            qCWarning(lcAlmacenCajas).noquote()
                << u"La caja %1 sigue abierta en %2; se queda allí"_s.arg(nombre, antigua);
            continue;
        }
        const QString nueva = destino.filePath(info.fileName());
        if (QFileInfo::exists(nueva)) {
            qCWarning(lcAlmacenCajas).noquote()
                << u"Ya hay una caja %1 en %2; la de %3 se queda allí"_s.arg(nombre, _carpeta, antigua);
            continue;
        }
        // QFile::rename does not overwrite, so a file that appears after the check above makes it
        // fail rather than be lost.
        if (!QFile::rename(info.filePath(), nueva)) {
            qCWarning(lcAlmacenCajas).noquote()
                << u"No se pudo traer la caja %1 de %2"_s.arg(nombre, antigua);
            continue;
        }
        // Sus copias apartadas, con ella (ninguna pisa otra de aquí).
        const QFileInfoList apartadas =
            origen.entryInfoList({info.fileName() + u".ilegible-*"_s}, QDir::Files);
        for (const QFileInfo& apartada : apartadas)
            if (!QFileInfo::exists(destino.filePath(apartada.fileName())))
                QFile::rename(apartada.filePath(), destino.filePath(apartada.fileName()));
        traidas << nombre;
    }
    return traidas;
}
