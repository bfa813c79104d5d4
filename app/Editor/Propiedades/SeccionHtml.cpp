/*
 * Builds the property rows for one HTML element and turns what the user does in them into writes
 * through the controller. The element is read while the rows are built, and the lambdas carry
 * their own copies of what they need, because the rows outlive the call. Every edit ends in
 * `cambiar`, with the controller, the element id and just the fields that change. Choosing a page
 * is the slow path: it waits for the library and writes only if something was picked.
 */
#include "SeccionHtml.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EscrituraElemento.h"
#include "FilasSencillas.h"
#include "SeccionModelo3D.h"
#include "ValoresTexto.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace SeccionHtmlInterno {

constexpr IconoMaterial glifoWeb{0xe051}; // web

using Controlador = QPointer<EditorDiagramaController>;

constexpr Propiedades::EscrituraElemento<ElementoHtml> cambiar{};

// La biblioteca con la página de ahora elegida; cerrada sin elegir, nada cambia.
QCoro::Task<> elegirPagina(Controlador c, QString id, std::optional<QString> actual,
                           Propiedades::ElegirHtml elegir)
{
    // The parameters come by value because this coroutine goes on after the click handler that
    // started it has returned. The task gets a name before the co_await, so that expression makes
    // no task of its own.
    auto biblioteca = elegir(std::move(actual));
    const std::optional<Propiedades::PaginaHtmlElegida> pagina = co_await std::move(biblioteca);
    // Id, path and name go in a single write, so the element never holds the path of one page with
    // the name of another.
    if (pagina)
        cambiar(c, id, {.htmlId = pagina->id, .ruta = pagina->ruta, .nombre = pagina->nombre});
}

} // namespace SeccionHtmlInterno

namespace Propiedades {

namespace SHtml = SeccionHtmlInterno;

double zoomHtmlDe(double porcentaje)
{
    // 107.5 gives 21.5 steps, rounded to 22, and is stored as 1.1; the slider ends 50 and 200 give
    // 0.5 and 2.
    return std::round(porcentaje / 5) * 5 / 100;
}

QList<FilaPropiedades> propiedadesHtml(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    using namespace SHtml;
    // A null element or one of another type gives a null pointer here, and then no rows at all.
    const auto html = std::dynamic_pointer_cast<const ElementoHtml>(elemento);
    if (!html)
        return {};
    const Controlador c = contexto.controlador;
    const QString id = html->id();
    ConstructorFilas f;

    // PÁGINA
    f.titulo(u"PÁGINA"_s);
    const ElegirHtml elegir = contexto.acciones.elegirHtml;
    f.anadir<CajaModelo3D>(
        u"html_pagina"_s, [] { return new CajaModelo3D; },
        [c, html, elegir](CajaModelo3D& w) {
            // The path decides whether there is a page, not the id. A page with a path but no name
            // shows the name of the element type instead.
            const bool conPagina = !html->ruta().isEmpty();
            EntradasCajaModelo3D e{.icono = glifoWeb,
                                   .texto = !conPagina                 ? u"Sin HTML"_s
                                            : html->nombre().isEmpty() ? nombreVisible(TipoElemento::html)
                                                                       : html->nombre(),
                                   .activo = conPagina,
                                   .boton = conPagina ? u"Cambiar"_s : u"Elegir"_s,
                                   .ayudaBoton = QString::fromUtf8(sinBibliotecaHtml)};
            // With no picker in the context, `pulsar` stays unset and the box has no action to
            // run.
            if (elegir)
                e.pulsar = [c, id = html->id(), actual = html->htmlId(), elegir] {
                    elegirPagina(c, id, actual, elegir);
                };
            w.fijar(std::move(e));
        });
    f.espacio(16);

    // EN EL VISOR
    f.titulo(u"EN EL VISOR"_s);
    filaInterruptor(f, u"html_interactivo"_s, u"Se puede pulsar y desplazar"_s, html->interactivo(),
                    [c, id](bool v) { cambiar(c, id, {.interactivo = v}); });
    filaInterruptor(f, u"html_transparente"_s, u"Fondo transparente"_s, html->transparente(),
                    [c, id](bool v) { cambiar(c, id, {.transparente = v}); });
    f.espacio(8);
    // Un arrastre es un paso; lo que se guarda va en pasos de 5 %.
    f.anadir<Deslizador>(
        u"html_zoom"_s,
        [] { return new Deslizador(u"Tamaño del contenido"_s, 100, 50, 200, {}, {}, u" %"_s); },
        [c, id, zoom = html->zoom()](Deslizador& w) {
            // The element holds a fraction and the slider works in percent: 1.25 is shown as 125
            // and comes back through zoomHtmlDe.
            w.fijar(
                zoom * 100, 50, 200, [c, id](double v) { cambiar(c, id, {.zoom = zoomHtmlDe(v)}, false); },
                [c] {
                    if (c)
                        c->iniciarGesto();
                },
                u" %"_s);
        });
    f.espacio(16);

    // DATOS EN VIVO
    f.anadir(editorDatosHtml(
        u"html_datos_"_s + id,
        {.valores = html->datos(),
         .alCambiar = [c, id](const QList<ValorEnTexto>& datos) { cambiar(c, id, {.datos = datos}); },
         .elegirFuentes = contexto.acciones.elegirFuentes}));
    // The write switch appears only when the page receives some data. Hiding it leaves the stored
    // permission as it was.
    if (!html->datos().isEmpty()) {
        f.espacio(8);
        filaInterruptor(f, u"html_escritura"_s, u"Puede cambiar parámetros del equipo"_s,
                        html->permitirEscritura(),
                        [c, id](bool v) { cambiar(c, id, {.permitirEscritura = v}); });
        filaAyuda(f, u"html_ayuda_escritura"_s,
                  u"Solo en el visor del diagrama y a quien tenga permiso de modificar controles en la "
                  u"instalación. "
                  u"La app confirma cada cambio antes de mandarlo al equipo, igual que un parámetro. En "
                  u"Herramientas → "
                  u"Simuladores la página nunca escribe nada."_s);
    }
    f.espacio(8);
    filaAyuda(
        f, u"html_ayuda"_s,
        u"Se ve como en un navegador del tamaño de la caja. Con «fondo transparente», donde la página no "
        u"pinta "
        u"nada se ve el diagrama (la página no debe poner fondo propio). Sin «pulsar y desplazar», los "
        u"toques "
        u"son del diagrama (como en una imagen). Los enlaces que saldrían de la página no hacen nada. En el "
        u"editor no responde al ratón, para poder moverla; pruébala en la vista previa."_s);
    return f.tomar();
}

} // namespace Propiedades
