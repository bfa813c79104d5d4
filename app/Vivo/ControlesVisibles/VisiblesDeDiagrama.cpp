#include "VisiblesDeDiagrama.h"

QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> VisiblesDeDiagrama::visiblesDe(qint64)
{
    // Un miembro devuelto tal cual lo movería la promesa de QCoro (la de otro tipo que T): se copia.
    co_return ResultadoBackend<QSet<ClaveParametro>>(_referenciados);
}

QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> VisiblesDeDiagrama::graficadosDe(qint64)
{
    co_return QSet<ClaveParametro>();
}
