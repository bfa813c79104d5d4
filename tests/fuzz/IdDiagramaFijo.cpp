// Ids del documento deterministas para los objetivos de fuzz: las dos lecturas de un mismo texto dan
// los mismos ids a lo que no los trae.
#include "Diagrama/Documento/IdDiagrama.h"

namespace IdDiagramaFijoInterno {
quint64 siguiente = 0;
} // namespace IdDiagramaFijoInterno

void reiniciarIdsDiagrama()
{
    IdDiagramaFijoInterno::siguiente = 0;
}

QString enBase36(quint64 valor)
{
    return QString::number(valor, 36);
}

QString nuevoIdDiagrama()
{
    return QStringLiteral("fz") + enBase36(IdDiagramaFijoInterno::siguiente++);
}
