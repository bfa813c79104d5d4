/*
 * Answers with one fixed set of referenced parameters, whatever the id; graphs none.
 */
#include "VisiblesDeDiagrama.h"

QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> VisiblesDeDiagrama::visiblesDe(qint64)
{
    co_return _referenciados;
}

QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> VisiblesDeDiagrama::graficadosDe(qint64)
{
    co_return QSet<ClaveParametro>();
}
