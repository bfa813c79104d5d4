#include "CategoriaParametro.h"

using namespace Qt::StringLiterals;

const QList<CategoriaParametro>& CategoriaParametro::valores()
{
    static const QList<CategoriaParametro> todos = {entradaAnalogica, estado,        consigna, salidaDigital,
                                                    comando,          configuracion, alarma,   otra};
    return todos;
}

CategoriaParametro CategoriaParametro::desdeCloud(const std::optional<QString>& codigo)
{
    if (!codigo)
        return otra;
    const QString c = codigo->trimmed().toUpper();
    if (c.isEmpty())
        return otra;
    for (const CategoriaParametro v : valores())
        if (v != otra && v.codigoCloud() == c)
            return v;
    return otra;
}

QString CategoriaParametro::codigoCloud() const
{
    switch (_valor) {
    case entradaAnalogica:
        return u"ANALOG_INPUT"_s;
    case estado:
        return u"STATUS"_s;
    case consigna:
        return u"SET_POINT"_s;
    case salidaDigital:
        return u"DIGITAL_OUTPUT"_s;
    case comando:
        return u"COMMAND"_s;
    case configuracion:
        return u"CONFIG_PARAMETER"_s;
    case alarma:
        return u"ALARM"_s;
    case otra:
        return QString();
    }
    return {};
}

QString CategoriaParametro::etiqueta() const
{
    switch (_valor) {
    case entradaAnalogica:
        return u"Lectura"_s;
    case estado:
        return u"Estado"_s;
    case consigna:
        return u"Consigna"_s;
    case salidaDigital:
        return u"Salida"_s;
    case comando:
        return u"Comando"_s;
    case configuracion:
        return u"Configuración"_s;
    case alarma:
        return u"Alarma"_s;
    case otra:
        return u"Otro"_s;
    }
    return {};
}

QString CategoriaParametro::nombre() const
{
    switch (_valor) {
    case entradaAnalogica:
        return u"entradaAnalogica"_s;
    case estado:
        return u"estado"_s;
    case consigna:
        return u"consigna"_s;
    case salidaDigital:
        return u"salidaDigital"_s;
    case comando:
        return u"comando"_s;
    case configuracion:
        return u"configuracion"_s;
    case alarma:
        return u"alarma"_s;
    case otra:
        return u"otra"_s;
    }
    return {};
}
