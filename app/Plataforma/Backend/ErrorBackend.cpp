#include "ErrorBackend.h"

#include "FilasBackend.h"
#include "LecturaJson.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

bool ErrorBackend::credencialesInvalidas() const
{
    return codigo == u"invalid_credentials"_s || mensaje.toLower().contains(u"invalid login credentials"_s);
}

bool ErrorBackend::faltaColumnaOTabla() const
{
    return codigo == u"42703"_s || codigo == u"42P01"_s || codigo == u"PGRST204"_s || codigo == u"PGRST205"_s;
}

QString ErrorBackend::texto() const
{
    QString t = u"HTTP "_s + QString::number(estado);
    if (!codigo.isEmpty())
        t += u" "_s + codigo;
    t += u": "_s + mensaje;
    if (detalles)
        t += u" ("_s + *detalles + u")"_s;
    return t;
}

ErrorBackend ErrorBackend::desdeRespuesta(int estado, const QByteArray& cuerpo)
{
    using FilasBackend::textoDe;
    ErrorBackend e;
    e.estado = estado;
    const auto j = LecturaJson::leerEntrada(cuerpo.constData(), static_cast<std::size_t>(cuerpo.size()));
    if (j.is_discarded() || !j.is_object()) {
        e.mensaje = QString::fromUtf8(cuerpo);
        return e;
    }
    e.mensaje = textoDe(j, "msg").value_or(
        textoDe(j, "message")
            .value_or(textoDe(j, "error_description").value_or(textoDe(j, "error").value_or(QString()))));
    if (auto c = textoDe(j, "code"))
        e.codigo = *c;
    else if (auto ec = textoDe(j, "error_code"))
        e.codigo = *ec;
    e.detalles = textoDe(j, "details");
    e.pista = textoDe(j, "hint");
    if (e.mensaje.isEmpty())
        e.mensaje = QString::fromUtf8(cuerpo);
    return e;
}

ErrorBackend ErrorBackend::deRed(const QString& mensaje)
{
    ErrorBackend e;
    e.mensaje = mensaje;
    return e;
}
