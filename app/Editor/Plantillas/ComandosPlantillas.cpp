/*
 * Runs the editor's template commands as coroutines: inserting a stored element, set or screen
 * into the open diagram, and saving an element, the selection or a screen to the store. Insertion
 * sends sets and screens through reasignarSiHace, which may ask the user to remap equipment, and
 * ends in a change made through the session's controller. Saving asks for a name and group,
 * creates the group if requested and writes a portable copy to the store. Contexto is passed by
 * value so its guarded pointers live in the coroutine frame, and abierto is checked again after
 * waits because the editor can close meanwhile.
 */
#include "ComandosPlantillas.h"

#include "DatosPlantilla.h"
#include "PanelPlantillas.h"
#include "PlantillasDiagrama.h"
#include "TokensPlantillas.h"

#include "Diagrama/Almacen/TrasplanteDiagrama.h"
#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/ReasignarCopias.h"
#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Reasignar/AvisosReasignar.h"
#include "Editor/Reasignar/ComandosReasignar.h"
#include "Editor/Reasignar/ReasignarEquipos.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Registro.h"

#include <QLoggingCategory>

#include <algorithm>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroPlantillasEditor, "DiagramaEditor")

// Los argumentos de las corrutinas a las que se espera van siempre con nombre: GCC 12 destruye dos veces un
// temporal que se pasa por valor a una corrutina dentro de un co_await.
namespace ComandosPlantillasInterno {

bool abierto(const ComandosPlantillas::Contexto& c)
{
    return c.pagina && c.sesion && !c.sesion->terminada() && c.sesion->controlador();
}

QSizeF tamanoPantalla(const PantallaDiagrama& p)
{
    // Both sides must be positive or the whole size is replaced: a 0 × 600 screen becomes 1920 ×
    // 1080, not 1920 × 600. This gives colocar and the default centre a real area to work with.
    const QSizeF t = p.tamano();
    return t.width() > 0 && t.height() > 0 ? t : QSizeF(1920, 1080);
}

QSet<QString> referenciados(const Json& json, const QSet<QString>& ignorar = {})
{
    // A set, so a control referenced by several elements counts once.
    QSet<QString> r;
    for (const EquipoReferenciado& e : equiposReferenciados(json, ignorar))
        r.insert(e.controlUuid);
    return r;
}

void avisarGuardada(QWidget* pagina, const QString& texto)
{
    SnackBarUtils::mostrar(pagina, texto, QString(QChar(TokensPlantillas::guardadaIcono.codigo())),
                           QColor::fromRgba(TokensPlantillas::guardada));
}

void avisarFallo(QWidget* pagina, const QString& linea, const ErrorBackend& e)
{
    // The log entry is written even if the page is gone; only the notice needs a live widget. The
    // user sees a fixed text, while the error and its details go to the log after `linea`, which
    // tells the commands apart.
    Registro::depurar(registroPlantillasEditor, linea + e.texto() + u"\n"_s + e.detalles.value_or(QString()));
    if (pagina)
        SnackBarUtils::mostrar(pagina, u"No se pudo guardar la plantilla"_s,
                               QString(QChar(TokensPlantillas::errorContorno.codigo())),
                               QColor::fromRgba(TokensPlantillas::error));
}

// El grupo de la plantilla: el elegido o, si se pidió uno nuevo, el que se crea ahora (arriba del todo).
// Nada en el segundo si falló la creación.
QCoro::Task<std::optional<std::optional<qint64>>> grupoDe(ComandosPlantillas::Contexto c,
                                                          DatosPlantilla datos, QString linea)
{
    // The outer optional is filled even when no group was chosen. An empty inner value means "save
    // without a group", while an empty outer one tells the caller to stop.
    if (!datos.grupoNuevo)
        co_return std::optional<std::optional<qint64>>(datos.grupoId);
    QString nombre = *datos.grupoNuevo;
    auto creado = co_await c.almacen->crearGrupo(std::move(nombre));
    if (!creado.ok()) {
        // The failure is reported here, so callers simply return when they get nothing back.
        avisarFallo(c.pagina, linea, creado.error());
        co_return std::nullopt;
    }
    co_return std::optional<std::optional<qint64>>(std::optional<qint64>(creado.valor().id));
}

QString inicioDe(const Diagrama& d)
{
    return d.pantallaInicial() ? d.pantallaInicial()->id() : QString();
}

} // namespace ComandosPlantillasInterno

namespace ComandosPlantillas {

// A null page is accepted because the panel's error callback holds a guarded pointer that may
// already be empty when it fires.
void avisarError(QWidget* pagina, const QString& texto)
{
    if (pagina)
        SnackBarUtils::mostrar(pagina, texto, QString(QChar(TokensPlantillas::errorContorno.codigo())),
                               QColor::fromRgba(TokensPlantillas::error));
}

} // namespace ComandosPlantillas

namespace ComandosPlantillasInterno {

// The returned function runs later, when the dialog is built, so it captures guarded pointers by
// value. Choosing a template closes the dialog with that template, which is the result
// elegirPlantilla hands back.
ConstructorDialogoEditor constructorElegir(QPointer<PlantillasDiagrama> almacen, QPointer<QWidget> contexto)
{
    return [almacen, contexto](ContextoDialogoEditor d) -> QWidget* {
        // The panel's fixed height comes to 520 − 22 − 38 − 18 − 16 = 426.
        auto* panel = new PanelPlantillas(
            almacen, [d](const PlantillaDiagrama& p) { d.cerrar(p); },
            [contexto](const QString& t) { ComandosPlantillas::avisarError(contexto, t); });
        // La tarjeta mide 340 × 520: lo que queda bajo la cabecera es del panel.
        panel->setFixedHeight(520 - 22 - 38 - 18 - 16);
        return new MarcoDialogoEditor({.icono = TokensPlantillas::plantillasIcono,
                                       .titulo = u"Plantillas"_s,
                                       .subtitulo = std::nullopt,
                                       .contenido = panel,
                                       .acciones = {},
                                       .anchoMaximo = 340,
                                       .peligro = false});
    };
}

} // namespace ComandosPlantillasInterno

namespace ComandosPlantillas {

QCoro::Task<std::optional<PlantillaDiagrama>> elegirPlantilla(QWidget* contexto,
                                                              QPointer<PlantillasDiagrama> almacen)
{
    ConstructorDialogoEditor constructor = ComandosPlantillasInterno::constructorElegir(almacen, contexto);
    co_return co_await mostrarDialogoEditor<PlantillaDiagrama>(contexto, std::move(constructor));
}

QPointF colocar(QSizeF tamano, QPointF centro, QSizeF pantalla)
{
    // Each axis is solved on its own. With a side of 200 on a total of 1920 and a centre at 1900,
    // the corner would be 1800 and is held at 1720, so the piece ends exactly at the edge.
    const auto eje = [](double lado, double total, double c) {
        // Besides pinning large pieces to 0, this keeps the bounds below in order: with a side
        // greater than the total the upper limit would be negative, and std::clamp is undefined
        // when the low bound exceeds the high one.
        if (lado >= total)
            return 0.0;
        // Rounding comes last: a side of 101 centred on 500 gives 449.5, which becomes 450.
        return std::round(std::clamp(c - lado / 2, 0.0, total - lado));
    };
    return {eje(tamano.width(), pantalla.width(), centro.x()),
            eje(tamano.height(), pantalla.height(), centro.y())};
}

// Element types without a branch here, such as pipes, get an empty suggestion, and so does a text
// made only of spaces.
QString nombreSugerido(const PunteroElemento& e)
{
    QString r;
    if (const auto b = std::dynamic_pointer_cast<const ElementoBoton>(e)) {
        r = b->texto().trimmed();
        if (r.isEmpty())
            r = u"Botón"_s;
    } else if (const auto v = std::dynamic_pointer_cast<const ElementoParametro>(e)) {
        // A label made only of spaces counts as missing, and the parameter's name is used instead.
        r = v->etiqueta() && !v->etiqueta()->trimmed().isEmpty() ? *v->etiqueta() : v->nombre();
    } else if (const auto t = std::dynamic_pointer_cast<const ElementoTexto>(e)) {
        r = t->texto().trimmed();
    }
    return r.size() > 40 ? r.left(40) : r;
}

QString nombreSugeridoSeleccion(const QList<PunteroElemento>& seleccion, const PantallaDiagrama& pantalla)
{
    if (seleccion.isEmpty())
        return {};
    // The first element's group is the reference for the rest; if it has none, there is no name to
    // suggest.
    const std::optional<QString> grupo = seleccion.first()->grupo();
    if (!grupo)
        return {};
    // The comparison is between optionals, so an element without a group also breaks the match.
    for (const PunteroElemento& e : seleccion)
        if (e->grupo() != grupo)
            return {};
    for (const GrupoElementos& g : pantalla.grupos())
        if (g.id() == *grupo)
            return g.nombre();
    return {};
}

PunteroElemento elementoParaInsertar(const PunteroElemento& elemento, QPointF centro, QSizeF pantalla,
                                     const Diagrama& documento)
{
    // The new id lets the same template be inserted repeatedly without two elements sharing one.
    // Each step returns another element, so the template's own element is left as it was.
    PunteroElemento e = elemento->conIdNuevo()->conBloqueo(false);
    // The pipe is treated as a copy whose neighbours did not come along, hence the empty second
    // argument. If the returned list is empty, value(0, e) keeps the pipe as it is.
    if (e->clase() == TipoElemento::tuberia)
        e = reasignarCopias({e}, {}).value(0, e);
    const Marco& m = e->marco();
    const QPointF esquina = colocar(QSizeF(m.ancho(), m.alto()), centro, pantalla);
    // Only the corner changes; width and height stay those of the template. Do not use `m` after
    // this line, since it can refer into the element that `e` has just let go.
    e = e->conMarco(m.copyWith({.x = esquina.x(), .y = esquina.y()}));
    e = conDestinoResuelto(e, ComandosPlantillasInterno::inicioDe(documento));
    // Runs after the destination has been resolved against this document's initial screen. If the
    // target is still missing or names a screen the document lacks, the action keeps its type but
    // loses the target, so the button never points at a screen that does not exist.
    if (const auto accion = accionDe(*e); accion && accion->tipo() == TipoAccionBoton::irAPantalla) {
        const std::optional<QString>& destino = accion->pantallaId();
        if (!destino || !documento.pantalla(*destino))
            e = conAccion(e, AccionBoton(TipoAccionBoton::irAPantalla));
    }
    return e;
}

Decision decidir(const Json& json, const std::optional<QSet<QString>>& fuera,
                 const std::optional<QString>& destino, const std::optional<QString>& origen,
                 const QSet<QString>& ajenosDelDocumento)
{
    Decision d;
    const bool conDestino = destino && !destino->isEmpty();
    // Without a known destination both flags stay false, so pregunta() is false and the content
    // goes in unchanged.
    if (!conDestino)
        return d;
    const bool referencia = !equiposReferenciados(json).isEmpty();
    // A computed `fuera` decides alone, and the origin is ignored. Without it the origins are
    // compared: origin A and destination B count as another installation only if the content
    // references some equipment, and an unknown origin never does.
    if (fuera)
        d.deOtraInstalacion = !fuera->isEmpty();
    else
        d.deOtraInstalacion = origen && !origen->isEmpty() && *origen != *destino && referencia;
    // Equipment the document already lists as foreign is left out. If the content references only
    // such equipment, this flag stays false, though deOtraInstalacion can still make the dialog
    // appear.
    d.conEquipos = !equiposReferenciados(json, ajenosDelDocumento).isEmpty();
    return d;
}

} // namespace ComandosPlantillas

namespace ComandosPlantillasInterno {

// Pasa `json` por el diálogo de reasignar si hace falta; nada si se cerró sin resultado o el editor se fue.
QCoro::Task<std::optional<Json>> reasignarSiHace(ComandosPlantillas::Contexto c, Json json,
                                                 std::optional<QString> origen, bool esPantalla)
{
    using namespace ComandosPlantillas;
    // Access may come back empty. The destination is then empty too, and decidir lets the JSON
    // through without asking.
    const auto acceso = co_await c.sesion->accesoSinAviso();
    if (!abierto(c))
        co_return std::nullopt;
    const std::optional<QString> destino = acceso ? acceso->cloudUuid : std::nullopt;
    // The controller is fetched after the wait, right after abierto has confirmed there is one.
    EditorDiagramaController* ctl = c.sesion->controlador();
    const ControlesAjenos ajenos = ctl->diagrama()->controlesAjenos();
    const QSet<QString> claves = ComandosReasignar::clavesAjenos(ajenos);
    const auto fuera = ComandosReasignar::equiposDeFuera(json, ctl->pruebas().catalogo(), {}, ajenos);
    const Decision d = decidir(json, fuera, destino, origen, claves);
    // Nothing to ask: the caller receives the same JSON and cannot tell that the dialog was
    // skipped.
    if (!d.pregunta())
        co_return json;
    OpcionesReasignar opciones;
    opciones.cloudOrigen = origen;
    opciones.cancelarEsSinCambios = true;
    opciones.incluirLocales = true;
    opciones.textoAplicar = u"Insertar"_s;
    opciones.titulo = d.deOtraInstalacion ? (esPantalla ? u"Pantalla de otra instalación"_s
                                                        : u"Plantilla de otra instalación"_s)
                                          : u"Equipos de la plantilla"_s;
    QString secundario = d.deOtraInstalacion ? u"Insertar sin reasignar"_s : u"Insertar sin cambios"_s;
    std::optional<QString> token = acceso ? acceso->token : std::nullopt;
    // `json` is moved into the call, so from here on only resultado->json may be read.
    const auto resultado =
        co_await reasignarEquipos(c.pagina, claves, destino, std::move(json), std::move(secundario),
                                  std::move(token), std::move(opciones));
    if (!resultado || !abierto(c))
        co_return std::nullopt;
    // The equipment is taken from the result, not from the input, so what gets noted with the
    // template's origin is what the inserted content really references.
    if (origen && !origen->isEmpty())
        c.sesion->anotarCloudsOrigen(referenciados(resultado->json), *origen);
    avisarReasignado(c.pagina, *resultado);
    co_return resultado->json;
}

} // namespace ComandosPlantillasInterno

namespace ComandosPlantillas {

QCoro::Task<> insertarPlantilla(Contexto c, PlantillaDiagrama plantilla, std::optional<QPointF> centro)
{
    using namespace ComandosPlantillasInterno;
    if (!abierto(c))
        co_return;
    EditorDiagramaController* ctl = c.sesion->controlador();
    const QSizeF pantalla = tamanoPantalla(ctl->pantalla());
    // With no centre given, a 1920 × 1080 screen yields (960, 540).
    const QPointF punto = centro.value_or(QPointF(pantalla.width() / 2, pantalla.height() / 2));

    // The three kinds of template are tried in order and each branch returns. A whole screen has
    // no position, so `punto` is not used here.
    if (plantilla.pantalla()) {
        Json envio = plantilla.pantalla()->aJson();
        auto json = co_await reasignarSiHace(c, std::move(envio), plantilla.cloudOrigen(), true);
        if (!json || !abierto(c))
            co_return;
        // The controller is asked for again instead of reusing `ctl`, which was obtained before
        // the wait. The template's name goes along with the screen.
        c.sesion->controlador()->aplicar(Edicion::insertarPantallas(
            c.sesion->controlador()->estado(), {PantallaDiagrama::desdeJson(*json)}, {plantilla.nombre()}));
        co_return;
    }
    if (plantilla.conjunto()) {
        // Elements and calculated parameters travel in a single JSON, so one pass through the
        // dialog covers the references in both.
        Json envio =
            PlantillaDiagrama::conjuntoAJson(*plantilla.conjunto(), plantilla.calculados(), std::nullopt);
        auto json = co_await reasignarSiHace(c, std::move(envio), plantilla.cloudOrigen(), false);
        if (!json || !abierto(c))
            co_return;
        QList<ParametroCalculado> calculados;
        // A missing "calculados" key reads as an empty array, so a set without calculated
        // parameters takes the same path.
        for (const Json& j : json->value("calculados", Json::array()))
            calculados.append(ParametroCalculado::desdeJson(j));
        c.sesion->controlador()->aplicar(Edicion::insertarConjunto(
            c.sesion->controlador()->estado(),
            PantallaDiagrama::desdeJson(json->value("conjunto", Json::object())), calculados, punto));
        co_return;
    }
    if (!plantilla.elemento())
        co_return;
    // A single element skips the remapping dialog; a parameter gets its equipment from the user's
    // choice just below.
    PunteroElemento e = elementoParaInsertar(plantilla.elemento(), punto, pantalla, *ctl->diagrama());
    if (const auto v = std::dynamic_pointer_cast<const ElementoParametro>(e)) {
        // Without a way to choose the parameter the element cannot be completed, so nothing is
        // inserted.
        if (!c.elegirParametro)
            co_return;
        QPointer<QWidget> pagina = c.pagina;
        const auto eleccion = co_await c.elegirParametro();
        if (!eleccion || !abierto(c))
            co_return;
        const CategoriaParametro categoria = eleccion->parametro.categoria;
        // The look, id and position come from the prepared element, the data from the choice.
        // Writing stays allowed only if the template allowed it and the chosen category is
        // writable; a read-only category turns it off.
        e = v->copyWith({.controlUuid = eleccion->control.uuid,
                         .parametroId = eleccion->parametro.id,
                         .nombre = eleccion->parametro.nombre,
                         .equipo = eleccion->control.nombre,
                         .categoria = categoria.codigoCloud(),
                         .permitirEscritura = v->permitirEscritura() && categoria.esEscribible(),
                         .unidad = eleccion->parametro.unidad});
    }
    c.sesion->controlador()->anadirElemento(e);
}

QCoro::Task<> guardarComoPlantilla(Contexto c, PunteroElemento elemento)
{
    using namespace ComandosPlantillasInterno;
    if (!abierto(c) || !c.almacen || !elemento)
        co_return;
    const TipoElemento clase = elemento->clase();
    // Only these three types are stored as single elements. For others the current selection is
    // saved, not `elemento`, and `c` is moved away, so the function must return at once.
    if (clase != TipoElemento::texto && clase != TipoElemento::parametro && clase != TipoElemento::boton) {
        co_await guardarSeleccionComoPlantilla(std::move(c));
        co_return;
    }
    QList<GrupoPlantillas> grupos = c.almacen->grupos();
    QString sugerido = nombreSugerido(elemento);
    ContenidoPlantilla contenido{.elemento = elemento};
    const auto datos =
        co_await pedirDatosPlantilla(c.pagina, std::move(grupos), std::move(sugerido), std::move(contenido));
    if (!datos || !abierto(c) || !c.almacen)
        co_return;
    const QString linea = u"Error guardando plantilla: "_s;
    // The group is created only after the dialog has been accepted, so cancelling leaves no empty
    // group behind.
    const auto grupo = co_await grupoDe(c, *datos, linea);
    if (!grupo || !abierto(c) || !c.almacen)
        co_return;
    // The initial screen is read now, after the waits, so the portable destination is worked out
    // against the diagram as it currently stands.
    const PunteroElemento portable =
        conDestinoPortable(elemento, inicioDe(*c.sesion->controlador()->diagrama()));
    QString nombre = datos->nombre;
    const auto r = co_await c.almacen->guardar(std::move(nombre), portable, *grupo);
    // If the editor closed during the write, only the notices and alGuardar are skipped; the write
    // is not undone.
    if (!abierto(c))
        co_return;
    if (!r.ok()) {
        avisarFallo(c.pagina, linea, r.error());
        co_return;
    }
    if (c.alGuardar)
        c.alGuardar();
    avisarGuardada(c.pagina, u"Plantilla guardada"_s);
}

QCoro::Task<> guardarSeleccionComoPlantilla(Contexto c)
{
    using namespace ComandosPlantillasInterno;
    if (!abierto(c) || !c.almacen)
        co_return;
    EditorDiagramaController* ctl = c.sesion->controlador();
    // A selection with nothing to save ends here, before any dialog appears.
    const QList<PunteroElemento> conContenido = Edicion::seleccionConContenido(ctl->estado());
    if (conContenido.isEmpty())
        co_return;
    // This handle is kept across the waits: the initial screen now and the calculated parameters
    // later are both read from it, not from whatever the controller holds by then.
    const EditorDiagramaController::Instantanea documento = ctl->diagrama();
    const QString inicio = inicioDe(*documento);
    QList<PunteroElemento> portables;
    for (const PunteroElemento& e : conContenido)
        portables.append(conDestinoPortable(e, inicio));
    // The set is built before the dialog opens, so the preview shows exactly the content that will
    // be stored.
    const PantallaDiagrama conjunto =
        PlantillaDiagrama::normalizarConjunto(portables, ctl->pantalla().grupos());
    QString sugerido = nombreSugeridoSeleccion(ctl->estado().seleccionados(), ctl->pantalla());
    QList<GrupoPlantillas> grupos = c.almacen->grupos();
    ContenidoPlantilla contenido{.conjunto = conjunto};
    const auto datos =
        co_await pedirDatosPlantilla(c.pagina, std::move(grupos), std::move(sugerido), std::move(contenido));
    if (!datos || !abierto(c) || !c.almacen)
        co_return;
    const auto acceso = co_await c.sesion->accesoSinAviso();
    if (!abierto(c) || !c.almacen)
        co_return;
    // Without access the origin stays empty and saving goes on. On insertion, decidir then cannot
    // recognise the set as foreign by its origin.
    const std::optional<QString> origen = acceso ? acceso->cloudUuid : std::nullopt;
    const QString linea = u"Error guardando conjunto: "_s;
    const auto grupo = co_await grupoDe(c, *datos, linea);
    if (!grupo || !abierto(c) || !c.almacen)
        co_return;
    // The set carries the calculated parameters it uses, which insertarPlantilla later reads back
    // from "calculados".
    QList<ParametroCalculado> calculados = calculadosUsados(*documento, conjunto.aJson());
    QString nombre = datos->nombre;
    const auto r = co_await c.almacen->guardarConjunto(std::move(nombre), conjunto, std::move(calculados),
                                                       origen, *grupo);
    if (!abierto(c))
        co_return;
    if (!r.ok()) {
        avisarFallo(c.pagina, linea, r.error());
        co_return;
    }
    if (c.alGuardar)
        c.alGuardar();
    avisarGuardada(c.pagina, u"Plantilla guardada"_s);
}

QCoro::Task<> guardarPantallaComoPlantilla(Contexto c, PantallaDiagrama pantalla)
{
    using namespace ComandosPlantillasInterno;
    if (!abierto(c) || !c.almacen)
        co_return;
    QList<GrupoPlantillas> grupos = c.almacen->grupos();
    QString sugerido = pantalla.nombre();
    ContenidoPlantilla contenido{.pantalla = pantalla};
    const auto datos =
        co_await pedirDatosPlantilla(c.pagina, std::move(grupos), std::move(sugerido), std::move(contenido));
    if (!datos || !abierto(c) || !c.almacen)
        co_return;
    const auto acceso = co_await c.sesion->accesoSinAviso();
    if (!abierto(c) || !c.almacen)
        co_return;
    const std::optional<QString> origen = acceso ? acceso->cloudUuid : std::nullopt;
    const QString linea = u"Error guardando pantalla: "_s;
    const auto grupo = co_await grupoDe(c, *datos, linea);
    if (!grupo || !abierto(c) || !c.almacen)
        co_return;
    // Destinations are made portable after the last wait before the write. The preview has used
    // the screen as received.
    const QString inicio = inicioDe(*c.sesion->controlador()->diagrama());
    QList<PunteroElemento> portables;
    for (const PunteroElemento& e : pantalla.elementos())
        portables.append(conDestinoPortable(e, inicio));
    // Only the element list is replaced; the rest of the screen is copied unchanged.
    PantallaDiagrama portable = pantalla.copyWith({.elementos = std::move(portables)});
    QString nombre = datos->nombre;
    const auto r =
        co_await c.almacen->guardarPantalla(std::move(nombre), std::move(portable), origen, *grupo);
    if (!abierto(c))
        co_return;
    if (!r.ok()) {
        avisarFallo(c.pagina, linea, r.error());
        co_return;
    }
    if (c.alGuardar)
        c.alGuardar();
    avisarGuardada(c.pagina, u"Pantalla guardada como plantilla"_s);
}

} // namespace ComandosPlantillas
