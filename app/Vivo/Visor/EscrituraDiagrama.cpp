/*
 * Decides whether a parameter may be written, explains a refusal in words, and runs the write
 * itself as a coroutine. Both write paths go through the same stages: a question to the user, the
 * order sent through the controller, then a report of its result. The diagram path first asks for
 * the value in a dialog, while the page path brings its own value, checks its range and answers
 * with a bool. Commands skip the value stages in both. After each wait for a dialog or an order,
 * the view and the controller are checked before they are used again.
 */
#include "EscrituraDiagrama.h"

#include "DialogoValor.h"

#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Formulas/TextoValorParametro.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Controles/DialogosEscritura.h"
#include "Vivo/Controles/InformeEscritura.h"
#include "Vivo/Controles/TokensEscritura.h"

#include <QPointer>
#include <QWidget>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EscrituraDiagramaInterno {

constexpr double mismaEscritura = 0.001;

QString pregunta(const ParametroControl& p)
{
    return p.categoria == CategoriaParametro::configuracion ? u"¿Cambiar el parámetro?"_s
                                                            : u"¿Aplicar la consigna?"_s;
}

void errorFueraDeRango(QWidget* contexto, const ParametroControl& p, double valor)
{
    SnackBarUtils::mostrar(
        contexto, p.nombre + u": "_s + textoValorParametro(p, valor) + u" está fuera de su rango"_s,
        QString(QChar(Iconos::errorContorno.codigo())), QColor::fromRgba(Tokens::rojoMarca));
}

} // namespace EscrituraDiagramaInterno

bool puedeEscribirParametro(const ControlDravium* control, bool escribiendo,
                            const ParametroControl* parametro, bool puedeEscribir)
{
    // The null checks come before control->enLinea in the same condition, and the switch below
    // relies on both pointers being set.
    if (!puedeEscribir || !control || !parametro || !control->enLinea || escribiendo)
        return false;
    switch (parametro->categoria) {
    case CategoriaParametro::comando:
        return control->puedeComandos;
    case CategoriaParametro::configuracion:
        return control->puedeConfigurar;
    case CategoriaParametro::consigna:
        return control->puedeAjustar;
    default:
        return false;
    }
}

// The first cause that applies wins, so the order of the checks decides what the user reads. A
// cloud error goes first and hides the rest, and the null check must stay ahead of the lines that
// read the control.
QString motivoSinEscritura(const ControlDravium* control, bool escribiendo, const ParametroControl* parametro,
                           bool puedeEscribir, const std::optional<ErrorDravium>& errorCloud)
{
    const MotivoErrorDravium noModificable(MotivoErrorDravium::noModificable);
    const QString inicio = noModificable.titulo() + u". "_s;
    if (errorCloud)
        return inicio + errorCloud->motivo.titulo() + u"."_s;
    if (!puedeEscribir)
        return inicio + u"No tienes permiso para cambiar los controles de esta instalación."_s;
    if (!control || !parametro)
        return inicio + u"El parámetro no está disponible."_s;
    if (!control->enLinea)
        return inicio + control->nombre + u" está sin conexión."_s;
    // A write in flight gives an empty text, although puedeEscribirParametro is false in that case
    // too.
    if (escribiendo || puedeEscribirParametro(control, escribiendo, parametro, puedeEscribir))
        return {};
    // Everything else has been ruled out here, so for these three classes the missing piece is the
    // cloud permission. Other classes are read-only for everyone.
    switch (parametro->categoria) {
    case CategoriaParametro::comando:
    case CategoriaParametro::configuracion:
    case CategoriaParametro::consigna:
        return inicio + noModificable.explicacion();
    default:
        return inicio + u"Es un valor de solo lectura."_s;
    }
}

bool parametroEscribible(const ControlDravium* control, const ElementoParametro& elemento, bool escribiendo,
                         const ParametroControl* parametro, bool puedeEscribir)
{
    // The element can only narrow the permission: its own flag never opens a parameter that
    // puedeEscribirParametro refuses.
    return elemento.permitirEscritura() &&
           puedeEscribirParametro(control, escribiendo, parametro, puedeEscribir);
}

// Reanuda tras cada diálogo y tras la orden; sigue solo si la vista tocada y el controlador viven.
QCoro::Task<> escribirParametroDesdeDiagrama(QWidget* contexto, ControlDravium control,
                                             ControlesController* controles,
                                             std::shared_ptr<const ElementoParametro> elemento,
                                             ParametroControl parametro)
{
    using namespace EscrituraDiagramaInterno;
    // The raw pointers may dangle once the coroutine has been suspended; a QPointer turns null
    // when its object is destroyed. The control, the parameter and the element are held by value
    // or shared ownership, so they last through the waits.
    QPointer<QWidget> vista(contexto);
    QPointer<ControlesController> vivo(controles);
    const QString etiqueta =
        elemento->etiquetaVisible().isEmpty() ? parametro.nombre : elemento->etiquetaVisible();
    const std::optional<int> decimales = elemento->decimales();
    if (parametro.categoria == CategoriaParametro::comando) {
        const auto si =
            co_await confirmarEscritura(contexto, u"Enviar"_s, control.nombre, etiqueta,
                                        u"¿Enviar el comando?"_s, std::nullopt, std::nullopt, true);
        // A dialog closed without an answer gives an empty optional, which value_or(false) treats
        // as a no.
        if (!vista || !vivo || !si.value_or(false))
            co_return;
        const auto resultado = co_await vivo->ejecutarComando(parametro, control);
        if (vista && vivo)
            co_await informarEscrituraConfirmada(vista, vivo, control.uuid, parametro, resultado);
        co_return;
    }
    const auto nuevo = co_await pedirValorParametro(contexto, decimales, control.nombre, parametro, etiqueta);
    if (!vista || !vivo || !nuevo)
        co_return;
    // The comparison uses the parameter as it was when the coroutine was called, not a value that
    // arrived while the dialog was open. A parameter with no known value always goes on to the
    // question.
    if (parametro.valor && std::abs(*parametro.valor - *nuevo) < mismaEscritura)
        co_return;
    // Old and new values are formatted with the same unit flag and decimals, so the user compares
    // like with like.
    const auto si =
        co_await confirmarEscritura(vista, u"Aplicar"_s, control.nombre, etiqueta, pregunta(parametro),
                                    textoValorParametro(parametro, parametro.valor, true, decimales),
                                    textoValorParametro(parametro, *nuevo, true, decimales));
    if (!vista || !vivo || !si.value_or(false))
        co_return;
    const auto resultado = co_await vivo->aplicarConsigna(parametro, control, *nuevo);
    if (vista && vivo)
        co_await informarEscrituraConfirmada(vista, vivo, control.uuid, parametro, resultado);
}

// Reanuda tras la pregunta y tras la orden; sigue solo si la vista y el controlador viven.
QCoro::Task<bool> escribirValorDesdePagina(QWidget* contexto, ControlDravium control,
                                           ControlesController* controles, ParametroControl parametro,
                                           double valor)
{
    using namespace EscrituraDiagramaInterno;
    // Same guard as in the diagram path: after a co_await, only these two pointers tell whether
    // the objects still exist.
    QPointer<QWidget> vista(contexto);
    QPointer<ControlesController> vivo(controles);
    if (parametro.categoria == CategoriaParametro::comando) {
        const auto si =
            co_await confirmarEscritura(contexto, u"Enviar"_s, control.nombre, parametro.nombre,
                                        u"¿Enviar el comando?"_s, std::nullopt, std::nullopt, true);
        if (!vista || !vivo || !si.value_or(false))
            co_return false;
        const auto resultado = co_await vivo->ejecutarComando(parametro, control);
        // La página tiene su respuesta ya; el seguimiento va aparte.
        if (vista && vivo)
            informarEscrituraConfirmada(vista, vivo, control.uuid, parametro, resultado);
        // The answer depends only on the result of the order, even if the view has gone in the
        // meantime.
        co_return resultado.ok();
    }
    // La misma regla que el diálogo: fuera de cualquier límite conocido, no se escribe.
    if (!parametro.dentroDeRango(valor)) {
        // Nothing has been awaited on this path yet, so contexto can still be used directly.
        errorFueraDeRango(contexto, parametro, valor);
        co_return false;
    }
    // The value is already in place, so the page gets true with no question and no order. The
    // range check runs first, so an out-of-range value is refused even when it equals the current
    // one.
    if (parametro.valor && std::abs(*parametro.valor - valor) < mismaEscritura)
        co_return true;
    const auto si = co_await confirmarEscritura(
        contexto, u"Aplicar"_s, control.nombre, parametro.nombre, pregunta(parametro),
        textoValorParametro(parametro, parametro.valor), textoValorParametro(parametro, valor));
    if (!vista || !vivo || !si.value_or(false))
        co_return false;
    const auto resultado = co_await vivo->aplicarConsigna(parametro, control, valor);
    if (vista && vivo)
        informarEscrituraConfirmada(vista, vivo, control.uuid, parametro, resultado);
    co_return resultado.ok();
}
