/*
 * Gives the display label of each alarm class, or an empty string for a value outside the enum.
 */
#include "TipoAlarma.h"

using namespace Qt::StringLiterals;

QString TipoAlarma::etiqueta() const
{
    switch (_valor) {
    case parametro:
        return u"Parámetro"_s;
    case desconexionControl:
        return u"Desconexión de control"_s;
    case desconexionInstalacion:
        return u"Desconexión de instalación"_s;
    }
    return {};
}
