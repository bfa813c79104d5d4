/*
 * Builds the property panel rows for a map and carries their edits back to the controller. The
 * rows are made afresh from the element they are given: the summary and the help line are plain
 * functions of its pins and its interactive flag, and the controls capture the controller and the
 * element's id. Switches and the slider write one field through `cambiar`, while the button starts
 * a coroutine that waits for the map dialog and writes pins and framing together.
 */
#include "SeccionMapa.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EscrituraElemento.h"
#include "FilasSencillas.h"
#include "FilasTipo.h"

#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Mapa/EditarMapa.h"
#include "Kit/Tokens.h"

#include <QLabel>

#include <cmath>

using namespace Qt::StringLiterals;

namespace SeccionMapaInterno {

constexpr IconoMaterial editarPin(0xe1c5); // edit_location_alt
constexpr int maximoNombres = 4;

using Controlador = QPointer<EditorDiagramaController>;

constexpr Propiedades::EscrituraElemento<ElementoMapa> cambiar{};

// Abre el diálogo y escribe su respuesta en un solo paso; nada si se cancela.
QCoro::Task<> editar(Propiedades::ContextoSeccion contexto, std::shared_ptr<const ElementoMapa> mapa)
{
    // The dialog needs a host widget to open on, so without one the coroutine ends before asking
    // anything.
    if (!contexto.anfitrion)
        co_return;
    // The controller may be destroyed while the dialog is open. A QPointer turns null in that
    // case, where a plain pointer would dangle after the `co_await`.
    const Controlador c = contexto.controlador;
    auto dialogo =
        editarMapa(contexto.anfitrion, contexto.acciones.cliente, contexto.acciones.elegirFuente, mapa);
    const std::optional<ResultadoMapa> r = co_await std::move(dialogo);
    if (!r)
        co_return;
    cambiar(c, mapa->id(), {.pines = r->pines, .lat = r->lat, .lng = r->lng, .zoom = r->zoom});
}

} // namespace SeccionMapaInterno

// Five pins named A to E, two of them from installations, give "5 pines · 2 de instalaciones: A,
// B, C, D…". With one pin the plural ending is dropped, and with no installation pins that part is
// left out.
QString Propiedades::resumenMapa(const QList<PinMapa>& pines)
{
    using namespace SeccionMapaInterno;
    if (pines.isEmpty())
        return u"Pon pines donde quieras (cada uno con su nombre y, si quieres, un icono vivo) o añade "
               u"instalaciones que tengan ubicación."_s;
    const auto n = pines.size();
    QString r = QString::number(n) + u" pin"_s + (n == 1 ? QString() : u"es"_s);
    const auto k =
        std::count_if(pines.begin(), pines.end(), [](const PinMapa& p) { return p.instalacionId(); });
    if (k > 0)
        r += u" · "_s + QString::number(k) + u" de instalaciones"_s;
    QStringList nombres;
    // A label made only of spaces counts as having no name, but a label that is shown keeps its
    // own spaces.
    for (qsizetype i = 0; i < std::min<qsizetype>(n, maximoNombres); ++i)
        nombres << (pines[i].etiqueta().trimmed().isEmpty() ? u"sin nombre"_s : pines[i].etiqueta());
    r += u": "_s + nombres.join(u", "_s);
    if (n > maximoNombres)
        r += u"…"_s;
    return r;
}

QString Propiedades::ayudaMapa(bool interactivo)
{
    return interactivo
               ? u"En el diagrama se puede arrastrar y ampliar; si se mueve, sale un botón para volver "
                 u"al encuadre."_s
               : u"En el diagrama se ve siempre con este encuadre, sin moverse."_s;
}

QList<Propiedades::FilaPropiedades> Propiedades::seccionMapa(const ContextoSeccion& contexto,
                                                             const PunteroElemento& e)
{
    using namespace SeccionMapaInterno;
    const auto mapa = std::dynamic_pointer_cast<const ElementoMapa>(e);
    if (!mapa)
        return {};
    const Controlador c = contexto.controlador;
    const QString id = mapa->id();
    ConstructorFilas f;
    f.titulo(u"PINES Y ENCUADRE"_s);
    f.anadir<QLabel>(
        u"mapa_resumen"_s,
        [] {
            QLabel* l = lineaResumen();
            l->setObjectName(u"resumenMapa"_s);
            return l;
        },
        [texto = resumenMapa(mapa->pines())](QLabel& l) { l.setText(texto); });
    f.espacio(10);
    const bool conPines = !mapa->pines().isEmpty();
    // The button's text is set when it is built, so the key changes with it: going from no pins to
    // some asks for a new button instead of reusing the one that says "Poner pines".
    f.anadir<BotonContorno>(
        conPines ? u"mapa_editar"_s : u"mapa_poner"_s,
        [conPines] {
            auto* b =
                new BotonContorno(editarPin, conPines ? u"Editar pines y encuadre"_s : u"Poner pines"_s);
            b->setObjectName(u"editarMapa"_s);
            return b;
        },
        [contexto, mapa](BotonContorno& b) { b.fijar([contexto, mapa] { editar(contexto, mapa); }); });
    f.espacio(16);
    f.titulo(u"EN EL DIAGRAMA"_s);
    f.anadir<Interruptor>(
        u"mapa_interactivo"_s, [] { return new Interruptor(u"Se puede mover y ampliar"_s, false, {}); },
        [c, id, valor = mapa->interactivo()](Interruptor& w) {
            w.fijar(u"Se puede mover y ampliar"_s, valor,
                    [c, id](bool v) { cambiar(c, id, {.interactivo = v}); });
        });
    f.anadir<Interruptor>(
        u"mapa_etiquetas"_s, [] { return new Interruptor(u"Nombre debajo de cada pin"_s, false, {}); },
        [c, id, valor = mapa->mostrarEtiquetas()](Interruptor& w) {
            w.fijar(u"Nombre debajo de cada pin"_s, valor,
                    [c, id](bool v) { cambiar(c, id, {.mostrarEtiquetas = v}); });
        });
    f.espacio(8);
    f.anadir<Deslizador>(
        u"mapa_tamano_pines"_s, [] { return new Deslizador(u"Tamaño de pines"_s, 56, 20, 160, {}, {}); },
        [c, id, valor = mapa->tamanoPines()](Deslizador& w) {
            // The final `false` keeps each value of a drag from being its own history step; the
            // step is opened once by `iniciarGesto`, in the second callback. Sizes are stored
            // whole: 56.4 becomes 56.
            w.fijar(
                valor, 20, 160, [c, id](double v) { cambiar(c, id, {.tamanoPines = std::round(v)}, false); },
                [c] {
                    if (c)
                        c->iniciarGesto();
                });
        });
    f.espacio(8);
    f.anadir<Ayuda>(
        u"mapa_ayuda"_s, [] { return new Ayuda(QString()); },
        [texto = ayudaMapa(mapa->interactivo())](Ayuda& w) { w.fijarTexto(texto); });
    return f.tomar();
}
