#include "DiagnosticoModbus.h"

#include <QDateTime>
#include <QDebug>

using namespace Qt::StringLiterals;

void Modbus::_logDiag(const QString& texto)
{
    qDebug().noquote() << (u"[MODBUS-DEBUG "_s % QDateTime::currentDateTime().toString(Qt::ISODateWithMs) %
                           u"] "_s % texto);
}

QString Modbus::_nombreParidad(Paridad paridad)
{
    switch (paridad) {
    case Paridad::ninguna:
        return u"Ninguna"_s;
    case Paridad::impar:
        return u"Impar"_s;
    case Paridad::par:
        return u"Par"_s;
    }
    return u"Ninguna"_s;
}
