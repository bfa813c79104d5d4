/*
 * Builds the scene nodes for the alarm history and settings panels, in two ways. The constructor
 * functions return a lambda that makes live panels from the data of a FuentePaneles and keeps them
 * up to date through its change signal. The sample functions make panels from the element alone.
 * Both ways return null for an element of another type, and the panel ends up inside a
 * NodoPanelElemento, which owns it.
 */
#include "AjustesDiagrama.h"
#include "HistorialAlarmasDiagrama.h"

#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Valores/PrecargaDiagrama.h"
#include "Vivo/Visor/VistasPaneles.h"

#include <QApplication>

namespace VistasElementosInterno {

// Los paneles son widgets: sin QApplication (un programa solo de QGuiApplication) queda el marcador.
bool hayWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace VistasElementosInterno

ContextoDiagrama::Constructor constructorHistorialAlarmas(FuentePaneles* fuente)
{
    // The lambda can outlive the source, so it holds a QPointer that turns null when the source is
    // destroyed; from then on no panel is built.
    QPointer<FuentePaneles> vivo(fuente);
    return [vivo](const ElementoDiagrama& elemento) -> std::unique_ptr<NodoDiagrama> {
        if (elemento.clase() != TipoElemento::alarmas || !vivo)
            return nullptr;
        const EntornoPaneles& entorno = vivo->entorno();
        HistorialAlarmasDiagrama::Entradas e;
        e.cloudUuid = entorno.cloudUuid;
        e.token = entorno.token;
        e.politica = entorno.politicaAlarmas;
        e.puedeVerAlarmas = entorno.puedeVerAlarmas;
        e.cache = entorno.cache;
        // The lambda only gets a reference and the panel's input takes a shared pointer; conMarco,
        // called with the element's own frame, provides one. The cast can be static because the
        // type was checked above.
        e.elemento = std::static_pointer_cast<const ElementoAlarmas>(elemento.conMarco(elemento.marco()));
        e.muestra = false;
        e.visor = true;
        const QRectF rect(QPointF(), elemento.marco().rect().size());
        auto* vista = new HistorialAlarmasDiagrama(std::move(e), rect.size());
        // vista is also the context object, so Qt drops the connection when the panel is destroyed
        // and the captured raw pointer is not used after that.
        QObject::connect(vista, &HistorialAlarmasDiagrama::alarmaTocada, vista,
                         [vista, vivo](const Alarma& a) {
                             if (vivo && vivo->entorno().abrirAlarma)
                                 vivo->entorno().abrirAlarma(vista, a);
                         });
        // A change of environment goes into the existing panel, without building the node again.
        // This connection also ends with the panel.
        QObject::connect(vivo, &FuentePaneles::cambiado, vista, [vista, vivo] {
            if (!vivo)
                return;
            const EntornoPaneles& n = vivo->entorno();
            vista->fijarEntorno(n.cloudUuid, n.token, n.politicaAlarmas, n.puedeVerAlarmas);
        });
        return std::make_unique<NodoPanelElemento>(rect, vista, true);
    };
}

ContextoDiagrama::Constructor constructorAjustes(FuentePaneles* fuente)
{
    QPointer<FuentePaneles> vivo(fuente);
    return [vivo](const ElementoDiagrama& elemento) -> std::unique_ptr<NodoDiagrama> {
        if (elemento.clase() != TipoElemento::ajustes || !vivo)
            return nullptr;
        AjustesDiagrama::Entradas e;
        e.elemento = std::static_pointer_cast<const ElementoAjustes>(elemento.conMarco(elemento.marco()));
        e.controlador = vivo->entorno().controles;
        e.puedeEscribir = vivo->entorno().puedeEscribir;
        e.muestra = false;
        const QRectF rect(QPointF(), elemento.marco().rect().size());
        auto* vista = new AjustesDiagrama(std::move(e), rect.size());
        // Both values are read from the source again at each signal, so the panel does not stay
        // with the controller it was built with.
        QObject::connect(vivo, &FuentePaneles::cambiado, vista, [vista, vivo] {
            if (vivo)
                vista->fijarEntorno(vivo->entorno().controles, vivo->entorno().puedeEscribir);
        });
        return std::make_unique<NodoPanelElemento>(rect, vista, true);
    };
}

std::unique_ptr<NodoDiagrama> vistaMuestraAlarmas(const PunteroElemento& elemento,
                                                  const ContextoDiagrama& contexto)
{
    if (elemento->clase() != TipoElemento::alarmas || !VistasElementosInterno::hayWidgets())
        return nullptr;
    HistorialAlarmasDiagrama::Entradas e;
    e.elemento = std::static_pointer_cast<const ElementoAlarmas>(elemento);
    e.muestra = true;
    const QRectF rect(QPointF(), elemento->marco().rect().size());
    // The panel is interactive only in an interactive canvas that is not being edited; in the
    // editor the node paints the sample within the scene.
    return std::make_unique<NodoPanelElemento>(rect, new HistorialAlarmasDiagrama(std::move(e), rect.size()),
                                               contexto.interactivo && !contexto.edicion);
}

std::unique_ptr<NodoDiagrama> vistaMuestraAjustes(const PunteroElemento& elemento,
                                                  const ContextoDiagrama& contexto)
{
    if (elemento->clase() != TipoElemento::ajustes || !VistasElementosInterno::hayWidgets())
        return nullptr;
    AjustesDiagrama::Entradas e;
    e.elemento = std::static_pointer_cast<const ElementoAjustes>(elemento);
    e.muestra = true;
    const QRectF rect(QPointF(), elemento->marco().rect().size());
    return std::make_unique<NodoPanelElemento>(rect, new AjustesDiagrama(std::move(e), rect.size()),
                                               contexto.interactivo && !contexto.edicion);
}
