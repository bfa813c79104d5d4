#include "AlmacenCajas.h"

#include "Plataforma/Sistema/Carpetas.h"

#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

AlmacenCajas::AlmacenCajas(QString carpeta, QObject* padre) : QObject(padre), _carpeta(std::move(carpeta)) {}

AlmacenCajas::~AlmacenCajas()
{
    cerrarTodas();
}

AlmacenCajas& AlmacenCajas::instancia()
{
    static AlmacenCajas almacen(Carpetas::documentos());
    return almacen;
}

void AlmacenCajas::setCarpeta(QString carpeta)
{
    if (carpeta == _carpeta)
        return;
    cerrarTodas();
    _carpeta = std::move(carpeta);
}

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
    const auto cajas = std::exchange(_cajas, {});
    for (const auto& c : cajas)
        delete c.data();
}
