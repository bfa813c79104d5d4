/*
 * Turns a self-diagnosis element into editable property rows and writes each edit back through the
 * controller. The context's callbacks are copied into a typed builder that lays out the rows.
 * Their handlers keep the guarded controller and the element id instead of the element itself, so
 * an edit finds its target by id. Picking equipment is the one asynchronous path: it waits for the
 * answer and then writes through the same helper as the other edits.
 */
#include "SeccionDiagnostico.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EscrituraElemento.h"
#include "FilasSencillas.h"
#include "FilasTipo.h"
#include "SeccionAlarmas.h"
#include "SeccionEfectosImagen.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "TokensSeccionesPanel.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace TS = TokensSeccionesPanel;

namespace SeccionDiagnosticoInterno {

constexpr IconoMaterial glifoLibro{0xe865}; // book

using Controlador = QPointer<EditorDiagramaController>;
using Puntero = std::shared_ptr<const ElementoDiagnostico>;

// `_cambiar`: la única escritura de la sección; siempre se apunta.
constexpr Propiedades::EscrituraElemento<ElementoDiagnostico> cambiar{};

// "Cambiar": lo elegido se aplica al elemento que tiene el controlador cuando llega la respuesta.
QCoro::Task<> elegirEquipo(Controlador c, QString id, Propiedades::ElegirEquipo elegir)
{
    if (!elegir)
        co_return;
    const std::optional<EquipoElegido> elegido = co_await elegir();
    // No answer leaves the element untouched. The controller is tested after the wait because its
    // QPointer turns null if it is destroyed meanwhile.
    if (!elegido || !c)
        co_return;
    const EquipoElegido& equipo = *elegido;
    cambiar(c, id, [equipo](const Puntero& d) { return Propiedades::diagnosticoConEquipo(*d, equipo); });
}

} // namespace SeccionDiagnosticoInterno

namespace SDI = SeccionDiagnosticoInterno;

namespace Propiedades {

std::shared_ptr<const ElementoDiagnostico> diagnosticoConEquipo(const ElementoDiagnostico& d,
                                                                const EquipoElegido& elegido)
{
    // A missing id and an empty one mean the same here, so an empty string is not stored as an
    // equipment id.
    if (!elegido.uuid || elegido.uuid->isEmpty())
        return d.copyWith({.todosLosEquipos = true});
    return d.copyWith({.controlUuid = *elegido.uuid, .equipo = elegido.nombre});
}

namespace FilasSeccionDiagnostico {

QList<FilaPropiedades> filasDiagnostico(const SDI::Controlador& c, const SDI::Puntero& d,
                                        const ElegirEquipo& elegirEquipo,
                                        const AbrirBibliotecaDiagnosticos& biblioteca)
{
    using namespace SDI;
    // Copied because the handlers below outlive this call and need the id to find the element
    // again.
    const QString id = d->id();
    ConstructorFilas f;
    f.titulo(u"QUÉ EQUIPOS COMPRUEBA"_s);
    const bool todos = !d->controlUuid();
    // The SDI:: prefix is needed: the parameter elegirEquipo hides the coroutine of that name. Its
    // task is not awaited; a QCoro task starts at once and keeps its by-value arguments in its own
    // frame.
    filaEquiposCambiar(f, u"diag_equipo"_s, todos, u"Todos los equipos"_s, d->equipo(),
                       static_cast<bool>(elegirEquipo),
                       [c, id, elegirEquipo] { SDI::elegirEquipo(c, id, elegirEquipo); });
    f.espacio(10);
    // The id in the key keeps the title fields of two elements apart. The factory makes a blank
    // field and the second lambda fills it.
    f.anadir<CampoTexto>(
        u"titulo_diagnostico_"_s + id, [] { return new CampoTexto(u"Título"_s, QString(), {}, false, true); },
        [c, id, titulo = d->titulo()](CampoTexto& w) {
            w.fijar(titulo,
                    [c, id](const QString& nuevo) { cambiar(c, id, {.titulo = nuevo}, u"titulo_"_s + id); });
        });
    f.anadir<Interruptor>(
        u"diag_correcto"_s,
        [] { return new Interruptor(u"Enseñar «Todo correcto» si no salta nada"_s, false, {}); },
        [c, id, valor = d->mostrarCorrecto()](Interruptor& w) {
            w.fijar(u"Enseñar «Todo correcto» si no salta nada"_s, valor,
                    [c, id](bool v) { cambiar(c, id, {.mostrarCorrecto = v}); });
        });
    f.espacio(16);
    f.titulo(u"BIBLIOTECA"_s);
    filaAyuda(f, u"diag_ayuda_biblioteca"_s,
              u"Las reglas no van en el diagrama: están en la biblioteca, una vez por modelo de "
              u"equipo, y valen en todas las instalaciones. Cada equipo se comprueba con la ficha "
              u"de su modelo."_s);
    f.espacio(8);
    f.anadir<BotonContorno>(
        u"diag_biblioteca"_s, [] { return new BotonContorno(glifoLibro, u"Biblioteca de diagnósticos"_s); },
        [biblioteca](BotonContorno& w) {
            // Without a callback the button stays in place but disabled, and the tooltip says why.
            w.setEnabled(static_cast<bool>(biblioteca));
            w.setToolTip(biblioteca ? QString() : u"La biblioteca de diagnósticos no está disponible aquí"_s);
            w.fijar([biblioteca] {
                if (biblioteca)
                    biblioteca();
            });
        });
    return f.tomar();
}

} // namespace FilasSeccionDiagnostico

QList<FilaPropiedades> seccionDiagnostico(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    // Copies, not the context reference, go into the lambda, so the builder does not depend on how
    // long the context lives.
    const SDI::Controlador c = contexto.controlador;
    const ElegirEquipo elegir = contexto.acciones.elegirEquipo;
    const AbrirBibliotecaDiagnosticos biblioteca = contexto.acciones.abrirBibliotecaDiagnosticos;
    return seccionDelTipo<ElementoDiagnostico>(
        u"diagnostico"_s, elemento, [c, elegir, biblioteca](const SDI::Puntero& d) {
            return FilasSeccionDiagnostico::filasDiagnostico(c, d, elegir, biblioteca);
        });
}

} // namespace Propiedades
