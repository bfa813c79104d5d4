/*
 * Translates Modbus response codes: an exception byte into a code, a code into its text name, and
 * a code into whether it counts as no answer. The client uses the first when a response has the
 * exception bit set, and autodetection uses the other two to log results and move on to the next
 * address.
 */
#include "CodigoRespuestaModbus.h"

using namespace Qt::StringLiterals;

QString Modbus::nombreCodigo(CodigoRespuestaModbus codigo)
{
    using C = CodigoRespuestaModbus;
    // There is no default case, so compilers that warn about unhandled enumerators can point out a
    // newly added code. The final return covers values outside the enumeration.
    switch (codigo) {
    case C::exito:
        return u"success"_s;
    case C::funcionIlegal:
        return u"illegalFunction"_s;
    case C::direccionIlegal:
        return u"illegalDataAddress"_s;
    case C::valorIlegal:
        return u"illegalDataValue"_s;
    case C::falloDispositivo:
        return u"deviceFailure"_s;
    case C::reconocimiento:
        return u"acknowledge"_s;
    case C::dispositivoOcupado:
        return u"deviceBusy"_s;
    case C::reconocimientoNegativo:
        return u"negativeAcknowledgment"_s;
    case C::errorParidadMemoria:
        return u"memoryParityError"_s;
    case C::rutaPasarelaNoDisponible:
        return u"gatewayPathUnavailable"_s;
    case C::destinoPasarelaSinRespuesta:
        return u"gatewayTargetDeviceFailedToRespond"_s;
    case C::tiempoAgotado:
        return u"requestTimeout"_s;
    case C::conexionFallida:
        return u"connectionFailed"_s;
    case C::transmisionFallida:
        return u"requestTxFailed"_s;
    case C::recepcionFallida:
        return u"requestRxFailed"_s;
    case C::unidadErronea:
        return u"requestRxWrongUnitId"_s;
    case C::funcionErronea:
        return u"requestRxWrongFunctionCode"_s;
    case C::sumaErronea:
        return u"requestRxWrongChecksum"_s;
    case C::errorIndefinido:
        return u"undefinedErrorCode"_s;
    }
    return u"undefinedErrorCode"_s;
}

bool Modbus::nadieContesto(CodigoRespuestaModbus codigo)
{
    // A timeout also counts when only part of a response arrived. Reception, unit, function and
    // checksum errors are left out, so autodetection goes on to check those and logs them as
    // discarded frames.
    return codigo == CodigoRespuestaModbus::tiempoAgotado ||
           codigo == CodigoRespuestaModbus::conexionFallida ||
           codigo == CodigoRespuestaModbus::transmisionFallida;
}

CodigoRespuestaModbus Modbus::codigoDeExcepcion(quint8 excepcion)
{
    using C = CodigoRespuestaModbus;
    // The byte is the third of the response: 01 83 02 arrives here as 0x02 and gives
    // direccionIlegal. Values without a case, such as 0x09, become errorIndefinido.
    switch (excepcion) {
    case 0x01:
        return C::funcionIlegal;
    case 0x02:
        return C::direccionIlegal;
    case 0x03:
        return C::valorIlegal;
    case 0x04:
        return C::falloDispositivo;
    case 0x05:
        return C::reconocimiento;
    case 0x06:
        return C::dispositivoOcupado;
    case 0x07:
        return C::reconocimientoNegativo;
    case 0x08:
        return C::errorParidadMemoria;
    case 0x0A:
        return C::rutaPasarelaNoDisponible;
    case 0x0B:
        return C::destinoPasarelaSinRespuesta;
    default:
        return C::errorIndefinido;
    }
}
