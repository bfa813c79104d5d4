#include "EstadoAlarma.h"

using namespace Qt::StringLiterals;

EstadoAlarma EstadoAlarma::desdeCodigo(std::optional<qint64> codigo)
{
    if (codigo && *codigo >= 0 && *codigo <= 3)
        return static_cast<Valor>(*codigo);
    return desconocido;
}

QString EstadoAlarma::etiqueta() const
{
    switch (_valor) {
    case parada:
        return u"Parada"_s;
    case activa:
        return u"Activa"_s;
    case silenciada:
        return u"Silenciada"_s;
    case desconocido:
        return u"Desconocido"_s;
    }
    return {};
}
