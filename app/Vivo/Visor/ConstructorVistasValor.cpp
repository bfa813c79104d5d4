/*
 * Returns a closure that turns a parameter element into its live view and answers null for other
 * types, holding the controller through a QPointer.
 */
#include "ConstructorVistasValor.h"

#include "ParametroVivo.h"

#include "Vivo/Controles/ControlesController.h"

#include <QPointer>

ContextoDiagrama::Constructor constructorVistasValor(ControlesController* controlador,
                                                     DatosCalculado calculado)
{
    QPointer<ControlesController> vivo(controlador);
    return
        [vivo, calculado = std::move(calculado)](const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
            if (e.clase() != TipoElemento::parametro)
                return nullptr;
            // Copia propia del elemento: la vista lo guarda mientras viva.
            auto elemento = std::static_pointer_cast<const ElementoParametro>(e.conMarco(e.marco()));
            if (elemento->calculadoId()) {
                // A computed element without a data source gets no view, rather than falling
                // through to a ParametroVivo.
                if (!calculado)
                    return nullptr;
                // The lambda shares the element copy with the view.
                return std::make_unique<CalculadoVivo>(
                    elemento, [calculado, elemento] { return calculado(*elemento); });
            }
            return std::make_unique<ParametroVivo>(elemento, vivo.data());
        };
}
