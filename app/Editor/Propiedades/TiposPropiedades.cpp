/*
 * Builds the rows of the properties panel for an element, choosing the builder from a compile-time
 * table indexed by TipoElemento. A builder reads the element as it is now and returns a list of
 * FilaPropiedades; the rows made here pair a key with one lambda that creates the widget and
 * another that fills it. Their callbacks run long after the builder has returned, so they capture
 * the element id by value and the controller as a QPointer, and test that pointer before using it.
 * Edits go back through Edicion::actualizarElemento, which is given the id and a function from the
 * element to its changed copy. Beside its builder, each table row holds an identity function that
 * yields an optional text for the element.
 */
#include "TiposPropiedades.h"

#include "BotonAccion.h"
#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "FilasTipo.h"
#include "SeccionAjustes.h"
#include "SeccionAlarmas.h"
#include "SeccionCarrusel.h"
#include "SeccionContenedor.h"
#include "SeccionDiagnostico.h"
#include "SeccionEfectosImagen.h"
#include "SeccionGrafica.h"
#include "SeccionHtml.h"
#include "SeccionIcono.h"
#include "SeccionLeyenda.h"
#include "SeccionMapa.h"
#include "SeccionModelo3D.h"
#include "SeccionReglas.h"
#include "SeccionRelleno.h"
#include "SeccionTarjeta.h"
#include "SeccionTiempo.h"
#include "SeccionTuberia.h"
#include "SeccionVinculosSvg.h"
#include "ValorParametro.h"
#include "ValoresTexto.h"
#include "VistaImagen.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoAjustes.h"
#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoDiagnostico.h"
#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/ElementoVencimiento.h"
#include "Diagrama/Documento/TipoMedio.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/ComandosTuberias.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Relleno/ReglasRelleno.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;
using Propiedades::ConstructorFilas;
using Propiedades::ContextoSeccion;
using Propiedades::EntradasIcono;
using Propiedades::FilaPropiedades;

namespace TiposPropiedadesInterno {

using Filas = QList<FilaPropiedades>;
using Controlador = QPointer<EditorDiagramaController>;

// La edición de estilo de texto de un elemento de la clase `E`: la función aplicada a su estilo de ahora.
template <class E>
Propiedades::CambioEstiloTexto cambioEstilo(const Controlador& c, const QString& id,
                                            std::optional<QString> agrupar = std::nullopt)
{
    // The result is a function that takes another function: the typography controls say how to
    // alter a style, and the style it is applied to is read from the element inside the edit. Two
    // quick changes, say size and then colour, therefore build on each other instead of both
    // starting from the style seen when the panel was built.
    return [c, id, agrupar](std::function<EstiloTexto(const EstiloTexto&)> cambio) {
        // The QPointer turns null when the controller is destroyed, which can happen while a
        // widget still holds this callback.
        if (!c)
            return;
        Edicion::actualizarElemento(
            *c, id,
            [cambio](const PunteroElemento& e) -> PunteroElemento {
                // The id is all that ties the callback to its element, so the class is checked
                // again here. An element of another class is returned untouched.
                if (auto propio = std::dynamic_pointer_cast<const E>(e))
                    return propio->copyWith({.estiloTexto = cambio(propio->estiloTexto())});
                return e;
            },
            agrupar);
    };
}

// Copia del elemento de la clase `E` con los cambios de `cambios`, o el mismo si no es de esa clase.
template <class E> EditorDiagramaController::CambioElemento cambio(typename E::Cambios cambios)
{
    // E appears only inside E::Cambios, which the compiler cannot deduce from, so callers have to
    // write cambio<E>(...). Both the set and the remove variants come back as the same
    // CambioElemento type, which is what lets callers choose between them with a conditional
    // expression.
    return [cambios](const PunteroElemento& e) -> PunteroElemento {
        if (auto propio = std::dynamic_pointer_cast<const E>(e))
            return propio->copyWith(cambios);
        return e;
    };
}

// La fila del texto principal: en vivo, con el foco del texto del panel, un paso por pausa.
template <class E>
FilaPropiedades filaTextoPrincipal(const ContextoSeccion& contexto, const E& elemento, bool multilinea)
{
    // These copies feed the lambdas below. Capturing contexto or elemento by reference would leave
    // the callbacks pointing at objects that may be gone by the time the user types.
    const Controlador c = contexto.controlador;
    const QString& id = elemento.id();
    QPointer<Propiedades::FocoTextoEditor> foco = contexto.acciones.focoTexto;
    return ConstructorFilas::fila<Propiedades::CampoTexto>(
        u"texto_"_s + id,
        [multilinea] { return new Propiedades::CampoTexto(u"Texto"_s, QString(), {}, multilinea, true); },
        [c, id, foco, texto = elemento.texto()](Propiedades::CampoTexto& w) {
            // The same text, "texto_" plus the id, is the key of the row and the grouping key of
            // the edit, so typing in one element is never grouped with typing in another.
            w.fijar(texto, [c, id](const QString& nuevo) {
                if (c)
                    Edicion::actualizarElemento(*c, id, cambio<E>({.texto = nuevo}), u"texto_"_s + id);
            });
            // The focus helper is optional and also held weakly. It receives the inner editor
            // together with the element id, so the row must have been filled for the right element
            // first.
            if (foco)
                foco->adjuntar(w.editor(), id);
        });
}

// "AL PULSAR" de un elemento de la clase `E` que puede hacer de botón: la acción y la contraseña que
// reporta se escriben en el elemento, cada una como un paso; ninguna acción la quita (y su contraseña con
// ella), ninguna contraseña quita solo la contraseña.
template <class E>
FilaPropiedades filaComoBoton(const ContextoSeccion& contexto, const E& elemento, QString ayuda,
                              std::function<void(std::optional<AccionBoton>)> alAccion = {})
{
    const Controlador c = contexto.controlador;
    const QString& id = elemento.id();
    // A caller passes its own alAccion when setting an action has to change something else in the
    // same step, as filasModelo3D does. Otherwise this default writes only the action, and an
    // empty optional becomes quitarAccion, since an unset accion field could not be told apart
    // from "leave it as it is".
    if (!alAccion)
        alAccion = [c, id](std::optional<AccionBoton> a) {
            if (c)
                Edicion::actualizarElemento(
                    *c, id, a ? cambio<E>({.accion = *a}) : cambio<E>({.quitarAccion = true}));
        };
    // Designated initializers must follow the declaration order of the fields in
    // EntradasComoBoton, so a reordering there has to be repeated here.
    Propiedades::EntradasComoBoton boton{
        .accion = elemento.accion(),
        .contrasena = elemento.contrasena(),
        .controlador = c,
        .alAccion = std::move(alAccion),
        .alContrasena =
            [c, id](std::optional<ContrasenaBoton> p) {
                // Same convention as for the action: a value replaces the password, an empty
                // optional is translated to the explicit removal flag.
                if (c)
                    Edicion::actualizarElemento(
                        *c, id, p ? cambio<E>({.contrasena = *p}) : cambio<E>({.quitarContrasena = true}));
            },
        .ayuda = std::move(ayuda),
        .subir = contexto.acciones.subirArchivoBoton,
        .abrir = Propiedades::abrirArchivoBotonEditor(contexto.anfitrion, contexto.acciones.cliente)};
    return Propiedades::seccionComoBoton(u"como_boton_"_s + id, std::move(boton));
}

// Builder for `desconocido`. It exists so that the table never holds a null pointer and callers
// can invoke the builder without testing it.
Filas sinFilas(const Propiedades::ContextoSeccion&, const PunteroElemento&)
{
    return {};
}

// Lo de los tipos con sección propia y estilo de texto: su sección (cuando la hay), 16 y la tipografía.
template <class E> Filas seccionYTipografia(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    // An unchecked cast: E must be the real class of the element. That holds as long as each
    // type's table row points to the builder for its class. The function itself adds just the
    // typography rows; the callers put their section and the gap of 16 in front.
    const auto& propio = static_cast<const E&>(*e);
    ConstructorFilas f;
    // La sección del tipo llega con su propio trabajo y va aquí, seguida de un espacio de 16.
    f.anadir(Propiedades::propiedadesTipografia(propio.estiloTexto(),
                                                cambioEstilo<E>(contexto.controlador, e->id())));
    return f.tomar();
}

// Rows for a text element: the text itself, the live values placed inside it, and the typography.
// The first two edit the same text property, one by typing and the other while managing the
// values.
Filas filasTexto(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    const auto& texto = static_cast<const ElementoTexto&>(*e);
    ConstructorFilas f;
    f.titulo(u"CONTENIDO"_s);
    f.anadir(filaTextoPrincipal(contexto, texto, true));
    f.espacio(16);
    const Controlador c = contexto.controlador;
    const QString id = texto.id();
    f.anadir(Propiedades::editorValoresTexto(
        u"valores_texto_"_s + id,
        {.texto = texto.texto(),
         .valores = texto.valores(),
         .alCambiar =
             [c, id](const QString& nuevo, const QList<ValorEnTexto>& valores) {
                 // Text and value list are written in one change. Split in two, there would be a
                 // moment, and an undo step, where the text has a {V…} marker without its value or
                 // a value without its marker.
                 if (c)
                     Edicion::actualizarElemento(*c, id,
                                                 cambio<ElementoTexto>({.texto = nuevo, .valores = valores}));
             },
         .elegirFuente = contexto.acciones.elegirFuente,
         .titulo = u"VALORES EN EL TEXTO"_s,
         .ayudaVacia =
             u"Mete valores en vivo dentro del texto: \"Impulsión {V1} · Retorno {V2}\". Cada {V…} se "
             u"cambia por el valor de su parámetro."_s}));
    f.espacio(16);
    f.anadir(Propiedades::propiedadesTipografia(
        texto.estiloTexto(), cambioEstilo<ElementoTexto>(contexto.controlador, texto.id())));
    return f.tomar();
}

// Rows for a shape. Which ones appear depends on the figure: a line gets no fill section, an arrow
// also gets the button that turns it into a line arrow, and the remaining figures get the
// selector, the help and the fill.
Filas filasForma(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    const auto& forma = static_cast<const ElementoForma&>(*e);
    const Controlador c = contexto.controlador;
    const QString& id = forma.id();
    ConstructorFilas f;
    f.titulo(u"FIGURA"_s);
    f.anadir<Propiedades::SelectorFigura>(
        u"figura"_s, [] { return new Propiedades::SelectorFigura; },
        [c, id, figura = forma.figura()](Propiedades::SelectorFigura& w) {
            w.fijar(figura, [c, id](FiguraForma elegida) {
                if (c)
                    Edicion::actualizarElemento(*c, id, cambio<ElementoForma>({.figura = elegida}));
            });
        });
    f.espacio(6);
    f.anadir<Propiedades::Ayuda>(
        u"figura_ayuda"_s,
        [] {
            return new Propiedades::Ayuda(
                u"El color, el borde, las esquinas y la sombra, abajo en \"Estilo\". "
                u"Con reglas, la forma cambia de color según un parámetro."_s);
        },
        [](Propiedades::Ayuda&) {});
    // A line has no area to fill, so the gradient and pattern controls are left out for it.
    if (forma.figura() != FiguraForma::linea) {
        Propiedades::EntradasRelleno r;
        // A shape without a fill of its own starts from rellenoBaseForma, so the section always
        // has a base colour to work from.
        r.base = forma.caja().relleno().value_or(rellenoBaseForma);
        r.degradado = forma.degradado();
        r.patron = forma.patron();
        // `registrar` comes from the fill section and is handed on unchanged as the last argument.
        // The nullopt before it is there only to reach that position: these edits carry no
        // grouping key.
        r.alDegradado = [c, id](std::optional<DegradadoRelleno> g, bool registrar) {
            if (c)
                Edicion::actualizarElemento(*c, id,
                                            g ? cambio<ElementoForma>({.degradado = *g})
                                              : cambio<ElementoForma>({.quitarDegradado = true}),
                                            std::nullopt, registrar);
        };
        r.alPatron = [c, id](std::optional<PatronRelleno> p, bool registrar) {
            if (c)
                Edicion::actualizarElemento(*c, id,
                                            p ? cambio<ElementoForma>({.patron = *p})
                                              : cambio<ElementoForma>({.quitarPatron = true}),
                                            std::nullopt, registrar);
        };
        // Lets the section announce that a continuous adjustment is starting, so the controller
        // opens a gesture before the stream of changes from alDegradado or alPatron arrives.
        r.alEmpezar = [c] {
            if (c)
                c->iniciarGesto();
        };
        f.espacio(16);
        f.anadir(Propiedades::seccionRelleno(u"relleno"_s, std::move(r)));
    }
    if (forma.figura() == FiguraForma::flecha) {
        f.espacio(12);
        f.anadir<Propiedades::BotonContorno>(
            u"flecha_linea"_s,
            [] {
                return new Propiedades::BotonContorno(Propiedades::IconosPanel::flechaNoreste,
                                                      u"Pasar a flecha de línea"_s);
            },
            [c, id](Propiedades::BotonContorno& w) {
                w.fijar([c, id] {
                    // The conversion is computed from the controller's state at the moment of the
                    // click, not from the shape captured when the row was built, so edits made in
                    // between are kept.
                    if (c)
                        c->aplicar(Edicion::convertirEnFlechaDeLinea(c->estado(), id));
                });
            });
        f.espacio(6);
        f.anadir<Propiedades::Ayuda>(
            u"flecha_linea_ayuda"_s,
            [] {
                return new Propiedades::Ayuda(u"Solo la línea y la punta, y sus extremos se pueden anclar a "
                                              u"otros elementos (como las tuberías)."_s);
            },
            [](Propiedades::Ayuda&) {});
    }
    return f.tomar();
}

// Rows for a button: text, action, password, icon, sizes and typography. The size rows and the
// switch that shows the text are added only when there is an icon.
Filas filasBoton(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    const auto& boton = static_cast<const ElementoBoton&>(*e);
    const Controlador c = contexto.controlador;
    const QString& id = boton.id();
    ConstructorFilas f;
    f.titulo(u"CONTENIDO"_s);
    f.anadir(filaTextoPrincipal(contexto, boton, false));
    // Su acción siempre existe; la contraseña, si la hay.
    f.espacio(12);
    // Unlike filaComoBoton, the handler takes a plain AccionBoton and offers no removal, because a
    // button always has an action.
    f.anadir<Propiedades::SelectorAccion>(
        u"accion"_s, [] { return new Propiedades::SelectorAccion; },
        [c, id, accion = boton.accion(), subir = contexto.acciones.subirArchivoBoton,
         abrir = Propiedades::abrirArchivoBotonEditor(contexto.anfitrion, contexto.acciones.cliente)](
            Propiedades::SelectorAccion& w) {
            // Targets and current screen are looked up each time the row is filled, so they follow
            // the controller rather than the moment the row was created. Without a controller the
            // screen id is empty.
            w.fijar(
                accion, Propiedades::destinosAccion(c), c ? c->pantallaId() : QString(),
                [c, id](AccionBoton a) {
                    if (c)
                        Edicion::actualizarElemento(*c, id, cambio<ElementoBoton>({.accion = a}));
                },
                subir, abrir);
        });
    f.espacio(16);
    // The password has its own section here instead of coming through filaComoBoton, since that
    // one would also let the action be removed.
    f.anadir(Propiedades::seccionContrasena(
        u"contrasena_"_s + id, boton.contrasena(), [c, id](std::optional<ContrasenaBoton> p) {
            if (!c)
                return;
            Edicion::actualizarElemento(*c, id,
                                        p ? cambio<ElementoBoton>({.contrasena = *p})
                                          : cambio<ElementoBoton>({.quitarContrasena = true}));
        }));
    f.espacio(16);
    EntradasIcono icono;
    icono.titulo = u"ICONO"_s;
    icono.ayuda = u"A la izquierda del texto, o solo si el botón no tiene texto."_s;
    icono.icono = boton.icono();
    icono.controlador = c;
    icono.elegirFuente = contexto.acciones.elegirFuente;
    icono.quitable = true;
    // The section supplies the grouping key, so it decides which icon changes belong together;
    // this callback only passes it on. An empty optional removes the icon, which is possible here
    // because `quitable` is set.
    icono.alCambiar = [c, id](std::optional<IconoAsignado> nuevo, std::optional<QString> agrupar) {
        if (!c)
            return;
        Edicion::actualizarElemento(*c, id,
                                    nuevo ? cambio<ElementoBoton>({.icono = *nuevo})
                                          : cambio<ElementoBoton>({.quitarIcono = true}),
                                    agrupar);
    };
    f.anadir(Propiedades::seccionIcono(u"icono_"_s + id, std::move(icono)));
    // Without an icon there is nothing to balance against the text: hiding the text would leave an
    // empty button, and an icon size would have no effect.
    if (boton.icono()) {
        f.espacio(6);
        f.anadir<Propiedades::Interruptor>(
            u"mostrar_texto"_s, [] { return new Propiedades::Interruptor(u"Mostrar el texto"_s, true, {}); },
            [c, id, valor = boton.mostrarTexto()](Propiedades::Interruptor& w) {
                w.fijar(u"Mostrar el texto"_s, valor, [c, id](bool mostrar) {
                    if (c)
                        Edicion::actualizarElemento(*c, id, cambio<ElementoBoton>({.mostrarTexto = mostrar}));
                });
            });
        QList<FilaPropiedades> tamanos;
        const double tamanoTexto = boton.estiloTexto().tamano();
        // When only the icon is drawn, the text size row would change nothing visible, so the list
        // then holds a single row instead of two.
        if (!boton.soloIcono()) {
            // A grouping key of its own, different from the icon's, so dragging one size and then
            // the other does not fuse both into one step. The typography rows at the end edit the
            // same size without a key.
            const auto cambiarEstilo = cambioEstilo<ElementoBoton>(c, id, u"tam_texto_"_s + id);
            Propiedades::FilaTamano::Datos d{
                tamanoTexto, tamanoTexto, 8, 200, [cambiarEstilo](std::optional<int> v) {
                    // Su automático es el mismo tamaño: volver a él no cambia nada.
                    if (v)
                        cambiarEstilo([t = *v](const EstiloTexto& s) { return s.copyWith({.tamano = t}); });
                }};
            tamanos.append(ConstructorFilas::fila<Propiedades::FilaTamano>(
                u"tam_texto"_s, [] { return new Propiedades::FilaTamano(u"Texto"_s); },
                [d](Propiedades::FilaTamano& w) { w.fijar(d); }));
        }
        const Marco m = boton.marco();
        // Size the icon takes when none is set. Alone, it fills the shorter side of the frame: in
        // a 120 by 40 button that is 40. Beside text it follows the text size: with text at 20 it
        // is 1.9 * 20 = 38.
        const double automatico = boton.soloIcono() ? std::min(m.ancho(), m.alto()) : 1.9 * tamanoTexto;
        // This inner `icono` hides the EntradasIcono of the same name above, whose contents were
        // already moved into the icon section.
        Propiedades::FilaTamano::Datos icono{
            boton.tamanoIcono(), automatico, 8, 400, [c, id](std::optional<int> v) {
                if (!c)
                    return;
                // An empty optional means going back to automatic, so the stored size is removed
                // instead of being overwritten with today's automatic value. That way the icon
                // keeps following the frame or the text when they change later.
                Edicion::actualizarElemento(*c, id,
                                            v ? cambio<ElementoBoton>({.tamanoIcono = double(*v)})
                                              : cambio<ElementoBoton>({.quitarTamanoIcono = true}),
                                            u"tam_icono_"_s + id);
            }};
        tamanos.append(ConstructorFilas::fila<Propiedades::FilaTamano>(
            u"tam_icono"_s, [] { return new Propiedades::FilaTamano(u"Icono"_s); },
            [icono](Propiedades::FilaTamano& w) { w.fijar(icono); }));
        f.anadir(Propiedades::seccionTamanos(tamanos));
    }
    f.espacio(16);
    f.anadir(Propiedades::propiedadesTipografia(boton.estiloTexto(), cambioEstilo<ElementoBoton>(c, id)));
    return f.tomar();
}

Filas filasParametro(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    return Propiedades::propiedadesParametro(contexto, static_cast<const ElementoParametro&>(*e));
}

// El elemento icono siempre tiene un icono: quitarlo no se ofrece y, si llega, no hace nada.
Filas filasIcono(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    const auto& elemento = static_cast<const ElementoIcono&>(*e);
    const Controlador c = contexto.controlador;
    const QString id = elemento.id();
    EntradasIcono icono;
    icono.titulo = u"ICONO Y ESTADO"_s;
    icono.icono = elemento.icono();
    icono.controlador = c;
    icono.elegirFuente = contexto.acciones.elegirFuente;
    // The section's callback type allows an empty optional, so the test on `nuevo` is what keeps
    // the rule that an icon element never loses its icon.
    icono.alCambiar = [c, id](std::optional<IconoAsignado> nuevo, std::optional<QString> agrupar) {
        if (c && nuevo)
            Edicion::actualizarElemento(*c, id, cambio<ElementoIcono>({.icono = *nuevo}), agrupar);
    };
    ConstructorFilas f;
    f.anadir(Propiedades::seccionIcono(u"icono_"_s + id, std::move(icono)));
    return f.tomar();
}

// For types whose panel needs no identity. Like sinFilas, it is a real function so that the table
// has no null entries.
std::optional<QString> sinIdentidad(const ElementoDiagrama&)
{
    return std::nullopt;
}

// "tuberia_", "leyenda_", "icono_" o "tarjeta_" y el id.
std::optional<QString> identidadTuberia(const ElementoDiagrama& e)
{
    return u"tuberia_"_s + e.id();
}

std::optional<QString> identidadLeyenda(const ElementoDiagrama& e)
{
    return u"leyenda_"_s + e.id();
}

// Gives the same text that filasBoton and filasIcono use as the key of their icon section. Keep
// them equal if either is changed.
std::optional<QString> identidadIcono(const ElementoDiagrama& e)
{
    return u"icono_"_s + e.id();
}

std::optional<QString> identidadTarjeta(const ElementoDiagrama& e)
{
    return u"tarjeta_"_s + e.id();
}

// Only an SVG has an identity, and it is tied to the URL rather than to the element: replacing one
// drawing with another gives a different text, while an empty URL or any other kind of medium
// gives none. The text matches the key of the SVG links section in filasImagen. The cast requires
// an image element, which the table row guarantees.
std::optional<QString> identidadImagen(const ElementoDiagrama& e)
{
    const QString& url = static_cast<const ElementoImagen&>(e).url();
    if (url.isEmpty() || tipoMedioDe(url) != TipoMedio::svg)
        return std::nullopt;
    return u"svg_"_s + url;
}

// "Subir imagen"/"Cambiar" de un elemento de imagen: la URL del medio subido y sin el recorte del anterior,
// en un paso; nada si se cancela.
QCoro::Task<void> subirImagenElemento(Controlador c, QString id, Propiedades::SubirImagenPanel subir)
{
    // The coroutine may stay suspended here for as long as the user takes to choose a file. Its
    // parameters are taken by value so that they live in the coroutine frame; references would
    // dangle once the click handler returns.
    const std::optional<QString> url = co_await subir();
    // The controller is tested after the wait, not before, because it may have been destroyed in
    // the meantime. A cancelled upload arrives as an empty optional and leaves the element alone.
    if (!url || !c)
        co_return;
    const QString& nueva = *url;
    Edicion::actualizarElemento(*c, id, [nueva](const PunteroElemento& e) -> PunteroElemento {
        auto imagen = std::dynamic_pointer_cast<const ElementoImagen>(e);
        if (!imagen)
            return e;
        // The effects are read from the element as it is after the upload, so retouches made while
        // waiting survive and only the crop is dropped, since it was measured on the previous
        // picture. cambio<E> cannot do this, because it never reads the current element.
        return imagen->copyWith(
            {.url = nueva, .efectos = imagen->efectos().copyWith({.quitarRecorte = true})});
    });
}

// Las filas de la tabla son funciones sin plantilla: la dirección de una instancia de plantilla no es una
// constante para la comprobación de abajo en el build con sanitizadores.
Filas filasAlarmas(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    ConstructorFilas f;
    f.anadir(Propiedades::seccionAlarmas(contexto, e));
    f.espacio(16);
    f.anadir(seccionYTipografia<ElementoAlarmas>(contexto, e));
    return f.tomar();
}

Filas filasGrafica(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    ConstructorFilas f;
    f.anadir(Propiedades::seccionGrafica(contexto, e));
    f.espacio(16);
    f.anadir(seccionYTipografia<ElementoGrafica>(contexto, e));
    return f.tomar();
}

// La sección de la leyenda sola, sin tipografía detrás.
Filas filasLeyenda(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    return Propiedades::seccionLeyenda(contexto, e);
}

// Tampoco la de una función exportada de otro archivo (con sanitizadores podría sustituirse al cargar).
Filas filasMapa(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    return Propiedades::seccionMapa(contexto, e);
}

// La sección del contenedor sola, sin tipografía detrás.
Filas filasContenedor(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    return Propiedades::seccionContenedor(contexto, e);
}

// La sección de la tubería sola, sin nada detrás.
Filas filasTuberia(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    return Propiedades::seccionTuberia(contexto, e);
}

// La sección de la tarjeta con su "AL PULSAR" (la tarjeta entera hace de botón, sin ayuda) y, tras 16, su
// tipografía.
Filas filasTarjeta(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    const auto& tarjeta = static_cast<const ElementoTarjeta&>(*e);
    ConstructorFilas f;
    // The press row is built here and handed to the card's section, which decides where it goes
    // among its own rows.
    f.anadir(Propiedades::seccionTarjeta(contexto, e, filaComoBoton(contexto, tarjeta, QString())));
    f.espacio(16);
    f.anadir(seccionYTipografia<ElementoTarjeta>(contexto, e));
    return f.tomar();
}

// La sección del carrusel sola, sin tipografía detrás.
Filas filasCarrusel(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    return Propiedades::seccionCarrusel(contexto, e);
}

// Las filas del modelo 3D con su "AL PULSAR": su primera acción lo pone a girar solo en el mismo paso;
// cambiar o quitar una que ya tenía deja el giro como estaba.
Filas filasModelo3D(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    const auto& modelo = static_cast<const Elemento3D&>(*e);
    const Controlador c = contexto.controlador;
    const QString id = modelo.id();
    // Replaces the default of filaComoBoton because the edit depends on what the element already
    // has. The decision is taken inside the edit, on the current element.
    auto alAccion = [c, id](std::optional<AccionBoton> a) {
        if (!c)
            return;
        Edicion::actualizarElemento(*c, id, [a](const PunteroElemento& el) -> PunteroElemento {
            auto propio = std::dynamic_pointer_cast<const Elemento3D>(el);
            if (!propio)
                return el;
            if (!a)
                return propio->copyWith({.quitarAccion = true});
            Elemento3D::Cambios cambios;
            cambios.accion = *a;
            // Example: a model with no action that receives one ends with that action and
            // autoRotar true. If the user then stops the rotation and picks another action, this
            // branch is skipped, autoRotar stays unset in `cambios` and the model remains still.
            if (!propio->accion())
                cambios.autoRotar = true;
            return propio->copyWith(cambios);
        });
    };
    return Propiedades::propiedadesModelo3D(
        contexto, e,
        filaComoBoton(
            contexto, modelo,
            modelo.interactivo()
                ? u"Un toque hace esto; arrastrar lo sigue girando. Los puntos se ven, pero no se pulsan."_s
                : u"Un toque hace esto. Los puntos se ven, pero no se pulsan."_s,
            std::move(alAccion)));
}

// La página HTML sola, sin tipografía detrás.
Filas filasHtml(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    return Propiedades::propiedadesHtml(contexto, e);
}

Filas filasDiagnostico(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    ConstructorFilas f;
    f.anadir(Propiedades::seccionDiagnostico(contexto, e));
    f.espacio(16);
    f.anadir(seccionYTipografia<ElementoDiagnostico>(contexto, e));
    return f.tomar();
}

Filas filasAjustes(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    ConstructorFilas f;
    f.anadir(Propiedades::seccionAjustes(contexto, e));
    f.espacio(16);
    f.anadir(seccionYTipografia<ElementoAjustes>(contexto, e));
    return f.tomar();
}

Filas filasConexion(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    ConstructorFilas f;
    f.anadir(Propiedades::seccionConexion(contexto, e));
    f.espacio(16);
    f.anadir(seccionYTipografia<ElementoConexion>(contexto, e));
    return f.tomar();
}

Filas filasTiempo(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    ConstructorFilas f;
    f.anadir(Propiedades::seccionTiempo(contexto, e));
    f.espacio(16);
    f.anadir(seccionYTipografia<ElementoTiempo>(contexto, e));
    return f.tomar();
}

Filas filasVencimiento(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    ConstructorFilas f;
    f.anadir(Propiedades::seccionVencimiento(contexto, e));
    f.espacio(16);
    f.anadir(seccionYTipografia<ElementoVencimiento>(contexto, e));
    return f.tomar();
}

// "ARCHIVO" (la vista previa, sin quitar, y el ajuste), los retoques si hay medio y las reglas por valor.
Filas filasImagen(const ContextoSeccion& contexto, const PunteroElemento& e)
{
    // A shared pointer, not a reference as in other builders: the row lambdas and the sections
    // below keep the image, so it has to stay alive after this function returns.
    auto imagen = std::static_pointer_cast<const ElementoImagen>(e);
    const Controlador c = contexto.controlador;
    const QString id = imagen->id();
    // Empty when the context offers no upload. The same function serves both the preview and the
    // rules section.
    const Propiedades::SubirImagenPanel subir = Propiedades::urlDeSubida(contexto.acciones.subirImagen);
    ConstructorFilas f;
    f.titulo(u"ARCHIVO"_s);
    f.anadir<Propiedades::VistaImagen>(
        u"imagen_vista"_s, [] { return new Propiedades::VistaImagen; },
        [imagen, c, id, subir](Propiedades::VistaImagen& w) {
            // Left empty when there is no way to upload, so the preview receives no change action.
            // The task returned by subirImagenElemento is dropped on purpose: a QCoro task starts
            // at once and goes on running without anyone holding it.
            std::function<void()> cambiar;
            if (subir)
                cambiar = [c, id, subir] { subirImagenElemento(c, id, subir); };
            w.fijar(imagen->url(), u"Sin imagen"_s, cambiar, {}, imagen->efectos());
        });
    f.espacio(10);
    f.anadir<Propiedades::Fila>(
        u"imagen_ajuste"_s,
        [] { return new Propiedades::Fila(u"Ajuste"_s, new Propiedades::SelectorAjuste); },
        [imagen, c, id](Propiedades::Fila& w) {
            // The cast is valid because the creation lambda just above always puts a
            // SelectorAjuste in this row. Changing the control there means changing the type here
            // too.
            static_cast<Propiedades::SelectorAjuste*>(w.control())
                ->fijar(imagen->ajuste(), [c, id](AjusteImagen a) {
                    if (c)
                        Edicion::actualizarElemento(*c, id, cambio<ElementoImagen>({.ajuste = a}));
                });
        });
    // Retouches need a picture to act on, so an image with an empty URL skips both the section and
    // its gap.
    if (!imagen->url().isEmpty()) {
        f.espacio(16);
        f.anadir(Propiedades::seccionEfectosImagen(u"efectos_"_s + id, {imagen, c}));
    }
    // Al pulsar, antes de las reglas: la ayuda solo si la imagen se abre a pantalla completa al pulsarla.
    f.espacio(16);
    f.anadir(filaComoBoton(contexto, *imagen,
                           imagen->efectos().ampliarAlPulsar()
                               ? u"Al pulsarla hace esto en lugar de abrirse a pantalla completa."_s
                               : QString()));
    f.espacio(16);
    // Rules can also assign images, which is why this section receives the upload function as well
    // as the source picker.
    f.anadir(
        Propiedades::seccionReglas(u"reglas_"_s + id, {imagen, c, subir, contexto.acciones.elegirFuente}));
    // Las partes del dibujo unidas a valores, solo para un SVG: otra URL, otra sección.
    if (!imagen->url().isEmpty() && tipoMedioDe(imagen->url()) == TipoMedio::svg) {
        // The URL forms part of the key, so after swapping the drawing the rows for the parts of
        // the old SVG are not reused for the new one.
        f.espacio(20);
        f.anadir(Propiedades::seccionVinculosSvg(u"svg_"_s + imagen->url(),
                                                 {imagen, c, contexto.acciones.elegirFuente}));
    }
    return f.tomar();
}

using T = TipoElemento;
// Relies on `desconocido` being the last enumerator: its value plus one is then the number of
// types, and the table grows by itself when a type is added before it.
constexpr std::size_t numeroTipos = static_cast<std::size_t>(TipoElemento::desconocido) + 1;

// En el orden de TipoElemento, `desconocido` al final. Los tipos cuyas secciones aún no existen (imagen,
// 3D, HTML, carrusel...) no ponen nada; su sección irá en su fila.
constexpr std::array<TipoPropiedades, numeroTipos> filas = {{
    {T::texto, &filasTexto, &sinIdentidad},
    {T::tuberia, &filasTuberia, &identidadTuberia},
    {T::imagen, &filasImagen, &identidadImagen},
    {T::parametro, &filasParametro, &sinIdentidad},
    {T::modelo3d, &filasModelo3D, &sinIdentidad},
    {T::boton, &filasBoton, &identidadIcono},
    {T::icono, &filasIcono, &identidadIcono},
    {T::leyenda, &filasLeyenda, &identidadLeyenda},
    {T::html, &filasHtml, &sinIdentidad},
    {T::forma, &filasForma, &sinIdentidad},
    {T::contenedor, &filasContenedor, &sinIdentidad},
    {T::alarmas, &filasAlarmas, &sinIdentidad},
    {T::grafica, &filasGrafica, &sinIdentidad},
    {T::mapa, &filasMapa, &sinIdentidad},
    {T::carrusel, &filasCarrusel, &sinIdentidad},
    {T::tarjeta, &filasTarjeta, &identidadTarjeta},
    {T::diagnostico, &filasDiagnostico, &sinIdentidad},
    {T::ajustes, &filasAjustes, &sinIdentidad},
    {T::conexion, &filasConexion, &sinIdentidad},
    {T::tiempo, &filasTiempo, &sinIdentidad},
    {T::vencimiento, &filasVencimiento, &sinIdentidad},
    {T::desconocido, &sinFilas, &sinIdentidad},
}};

// Runs at compile time and checks that position and type agree and that both pointers are set.
// Adding a type without its row fails: the array gains a slot, the later rows sit one place too
// early, and the last slot is filled with zeros, so its pointers are null.
constexpr bool enOrden()
{
    for (std::size_t i = 0; i < filas.size(); ++i)
        if (static_cast<std::size_t>(filas[i].tipo) != i || !filas[i].filas || !filas[i].identidad)
            return false;
    return true;
}
// tipoPropiedades indexes the table directly with the enum value, so a misplaced row would show
// one type's panel for another and cast the element to the wrong class. This stops the build
// instead.
static_assert(enOrden(), "la fila i de los tipos del panel es la del valor i de TipoElemento, llena");

} // namespace TiposPropiedadesInterno

// The span views the constexpr table, which has static storage, so it stays valid for the whole
// run and callers need not copy it.
std::span<const TipoPropiedades> tiposPropiedades()
{
    return TiposPropiedadesInterno::filas;
}

// Constant-time lookup that always returns a usable row. The reference points into the static
// table and can be kept.
const TipoPropiedades& tipoPropiedades(TipoElemento tipo)
{
    const auto i = static_cast<std::size_t>(tipo);
    // A value beyond the table, for instance one cast from an unexpected integer, gets the last
    // row, `desconocido`, which adds no rows. A negative value becomes a huge std::size_t in the
    // cast and ends there too.
    return i < TiposPropiedadesInterno::filas.size() ? TiposPropiedadesInterno::filas[i]
                                                     : TiposPropiedadesInterno::filas.back();
}

namespace TiposPropiedadesInterno {

// Reduces an upload to its URL. `subir` is taken by value so that the function, and whatever it
// captured, stays alive in the coroutine frame while the upload is awaited. A cancelled upload is
// passed on as an empty optional.
QCoro::Task<std::optional<QString>> urlSubida(std::function<QCoro::Task<std::optional<ImagenSubida>>()> subir)
{
    const std::optional<ImagenSubida> subida = co_await subir();
    if (!subida)
        co_return std::nullopt;
    co_return subida->url;
}

} // namespace TiposPropiedadesInterno

Propiedades::SubirImagenPanel
Propiedades::urlDeSubida(std::function<QCoro::Task<std::optional<ImagenSubida>>()> subir)
{
    // An empty function in gives an empty function out. Wrapping it anyway would yield a callable
    // that looks available, and filasImagen would then offer a change action that throws
    // std::bad_function_call when used.
    if (!subir)
        return {};
    // The lambda is deliberately not a coroutine itself: a coroutine lambda reads its captures
    // through the closure, which may be destroyed while suspended. Calling urlSubida copies
    // `subir` into that coroutine's own frame instead.
    return [subir] { return TiposPropiedadesInterno::urlSubida(subir); };
}
