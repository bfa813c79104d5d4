#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ReferenciaParametro.h"
#include "Diagrama/Formulas/ResolutorValores.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ControlesController;

// Valor, unidad y texto de cualquier referencia en la vista de un enlace: los parámetros salen del
// controlador de controles de la vista, los recuentos de alarmas de su lector y los calculados de
// evaluar sus fórmulas. Es barato: la vista hace uno nuevo en cada aviso de sus controladores.
class APP_EXPORT ValoresVivos
{
public:
    using LectorAlarmas = std::function<std::optional<double>(const ReferenciaParametro& referencia)>;

    ValoresVivos(LectorAlarmas alarmas, ControlesController* controles, Diagrama diagrama);
    // Su resolutor la consulta a ella misma: no se copia ni se mueve.
    ValoresVivos(const ValoresVivos&) = delete;
    ValoresVivos& operator=(const ValoresVivos&) = delete;

    std::optional<double> valor(const ReferenciaParametro& referencia) const;
    // Nunca nada: vacía cuando no hay unidad que mostrar.
    QString unidad(const ReferenciaParametro& referencia) const;
    std::optional<QString> texto(const ReferenciaParametro& referencia,
                                 std::optional<int> decimales = std::nullopt, bool conUnidad = true) const;

private:
    std::optional<double> _crudo(const ReferenciaParametro& referencia) const;

    LectorAlarmas _alarmas;
    QPointer<ControlesController> _controles;
    ResolutorValores _resolutor;
};
