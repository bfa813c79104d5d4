#pragma once

#include "app_export.h"

#include "FuenteControlesVisibles.h"

// Lo visible para la vista de un diagrama: los pares que el diagrama referencia, para cualquier
// instalación; no grafica nada.
class APP_EXPORT VisiblesDeDiagrama : public FuenteControlesVisibles
{
public:
    explicit VisiblesDeDiagrama(QSet<ClaveParametro> referenciados) : _referenciados(std::move(referenciados))
    {}

    QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> visiblesDe(qint64 instalacionId) override;
    QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> graficadosDe(qint64 instalacionId) override;

private:
    QSet<ClaveParametro> _referenciados;
};
