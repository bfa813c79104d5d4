/*
 * Builds the visible state of a parameter from what the controls controller knows at that moment.
 * The constructor and calcular both go through estadoDe, which keeps no state of its own, and the
 * base class holds the last result. The badge is closed through the controller, not by editing
 * that state.
 */
#include "ParametroVivo.h"

#include "IndicadorConfirmacion.h"

#include "Diagrama/Formulas/TextoValorParametro.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Vivo/Controles/ControlesController.h"

using namespace Qt::StringLiterals;

ParametroVivo::ParametroVivo(std::shared_ptr<const ElementoParametro> elemento,
                             ControlesController* controlador)
    : VistaValorViva(std::move(elemento)), _controlador(controlador)
{
    // The state is set at once, so the view has something to show before any later update.
    fijar(calcular(), Reloj::actual().monotonoMs().count());
}

VistaValorViva::Estado ParametroVivo::estadoDe(const ElementoParametro& elemento,
                                               const ControlesController& controlador)
{
    Estado e;
    const ControlDravium* control = controlador.control(elemento.controlUuid());
    const ParametroControl* parametro = controlador.parametro(elemento.controlUuid(), elemento.parametroId());
    if (!parametro) {
        // Not finding the parameter proves nothing until loading is over, so the default state is
        // returned untouched.
        if (controlador.cargando() || !controlador.cargado())
            return e;
        // Without the parameter its class is unknown, and the element's own editor data decides
        // whether it looks like a command.
        e.forma = elemento.esComandoSegunEditor() ? Forma::comando : Forma::marcador;
        e.texto = elemento.esComandoSegunEditor() ? elemento.etiquetaVisible() : u"—"_s;
        // Sin valor porque el cloud no lo da: el porqué en la ayuda del "—".
        e.ayuda = controlador.error() ? controlador.error()->motivo.titulo() : u"Parámetro no disponible"_s;
        return e;
    }
    // A parameter can be found without its control; that counts as offline, and the help text then
    // says "Equipo".
    const bool enLinea = control && control->enLinea;
    e.valor = parametro->valor;
    if (parametro->categoria == CategoriaParametro::comando) {
        e.forma = Forma::comando;
        const QString etiqueta = elemento.etiquetaVisible();
        e.texto = etiqueta.isEmpty() ? parametro->nombre : etiqueta;
    } else if (parametro->valor) {
        e.forma = Forma::valor;
        e.texto =
            textoValorParametro(*parametro, parametro->valor, elemento.mostrarUnidad(), elemento.decimales());
    }
    e.confirmacion = controlador.confirmacionDe(elemento.controlUuid(), elemento.parametroId());
    if (e.confirmacion && e.confirmacion->valorEquipo)
        e.textoEquipo =
            textoValorParametro(*parametro, e.confirmacion->valorEquipo, true, elemento.decimales());
    e.opacidad = enLinea ? 1.0 : opacidadSinConexion;
    if (enLinea)
        e.ayuda = control->nombre;
    else
        e.ayuda = (control ? control->nombre : u"Equipo"_s) + u": sin conexión"_s;
    return e;
}

VistaValorViva::Estado ParametroVivo::calcular() const
{
    // Once the controller is gone, the last state is returned as it was.
    return _controlador ? estadoDe(elemento(), *_controlador) : estado();
}

bool ParametroVivo::cerrarInsignia()
{
    const auto& confirmacion = estado().confirmacion;
    if (!confirmacion || !IndicadorConfirmacion::pulsable(confirmacion->fase) || !_controlador)
        return false;
    _controlador->descartarConfirmacion(elemento().controlUuid(), elemento().parametroId());
    return true;
}
