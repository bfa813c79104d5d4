/*
 * Runs the editor orders that end in the reassignment dialog and writes their outcome into the
 * document. The three coroutines share one shape: wait for the session's access, take a snapshot
 * from the controller, hand its JSON or that of the imported screens to reasignarEquipos(), and
 * pass what comes back to the controller. Until that last call the document is untouched, so any
 * early exit leaves it as it was. The plain functions beside them prepare the import and decide
 * whether its dialog is needed at all.
 */
#include "ComandosReasignar.h"

#include "AvisosReasignar.h"
#include "ReasignarEquipos.h"

#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/ParametroCalculado.h"
#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Pantallas/ElegirDiagramaOrigen.h"
#include "Editor/Pantallas/ElegirPantallas.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Registro.h"
#include "TokensReasignar.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroReasignar, "DiagramaEditor")

namespace ComandosReasignarInterno {

// The order of the tests matters: both QPointers are checked before the session is called, since
// either object may be destroyed during a co_await.
bool abierto(const QPointer<QWidget>& pagina, const QPointer<SesionEdicionDiagrama>& sesion)
{
    return pagina && sesion && !sesion->terminada() && sesion->controlador();
}

// Los uuids que nombra el JSON.
QSet<QString> referenciados(const Json& json)
{
    QSet<QString> r;
    for (const EquipoReferenciado& e : equiposReferenciados(json))
        r.insert(e.controlUuid);
    return r;
}

// Las líneas de depuración del editor.
void depurar(const QString& texto)
{
    Registro::depurar(registroReasignar, texto);
}

} // namespace ComandosReasignarInterno

namespace ComandosReasignar {

QSet<QString> clavesAjenos(const ControlesAjenos& ajenos)
{
    QSet<QString> r;
    for (const auto& [uuid, ajeno] : ajenos)
        r.insert(uuid);
    return r;
}

// An empty cloud counts as a missing one, so "" and nullopt are the same installation, while "a"
// and nullopt are not.
bool mismaInstalacion(const std::optional<QString>& a, const std::optional<QString>& b)
{
    const auto valor = [](const std::optional<QString>& c) -> std::optional<QString> {
        if (!c || c->isEmpty())
            return std::nullopt;
        return c;
    };
    return valor(a) == valor(b);
}

// An empty optional and an empty set mean different things: without a catalogue nobody can tell
// what is foreign, whereas an empty set says that nothing is. importarPantallas() opens the dialog
// in the first case and skips it in the second.
std::optional<QSet<QString>> equiposDeFuera(const Json& json,
                                            const std::optional<CatalogoInstalacion>& catalogo,
                                            const QSet<QString>& conocidos,
                                            const ControlesAjenos& ajenosDelDocumento)
{
    if (!catalogo)
        return std::nullopt;
    QSet<QString> ignorar = conocidos + clavesAjenos(ajenosDelDocumento);
    for (const auto& [uuid, parametros] : *catalogo)
        ignorar.insert(uuid);
    QSet<QString> fuera;
    for (const EquipoReferenciado& e : equiposReferenciados(json, ignorar))
        fuera.insert(e.controlUuid);
    return fuera;
}

Json jsonImportacion(const Diagrama& origen, const QSet<QString>& elegidas)
{
    QString inicio = origen.pantallaInicialId();
    const bool inicioExiste = std::any_of(origen.pantallas().begin(), origen.pantallas().end(),
                                          [&](const PantallaDiagrama& p) { return p.id() == inicio; });
    // The stored initial id may name a screen that is not in the list; the first screen then takes
    // its place, and with no screens the id stays empty. conDestinoPortable() below receives this
    // corrected id.
    if (!inicioExiste)
        inicio = origen.pantallas().isEmpty() ? QString() : origen.pantallas().first().id();
    Json pantallas = Json::array();
    for (const PantallaDiagrama& p : origen.pantallas()) {
        // Walking the source rather than the chosen set keeps the source order, and a chosen id
        // that the source lacks is simply skipped.
        if (!elegidas.contains(p.id()))
            continue;
        QList<PunteroElemento> elementos;
        for (const PunteroElemento& e : p.elementos())
            elementos.append(conDestinoPortable(e, inicio));
        pantallas.push_back(p.copyWith({.elementos = std::move(elementos)}).aJson());
    }
    Json calculados = Json::array();
    // Works on the filtered screens, so calculados needed just by screens left behind do not
    // travel. It has to run before pantallas is moved into the result.
    for (const ParametroCalculado& c : calculadosUsados(origen, pantallas))
        calculados.push_back(c.aJson());
    Json r = Json::object();
    r["pantallas"] = std::move(pantallas);
    r["calculados"] = std::move(calculados);
    return r;
}

QCoro::Task<> reasignarPantalla(QPointer<QWidget> pagina, QPointer<SesionEdicionDiagrama> sesion,
                                QString pantallaId)
{
    using namespace ComandosReasignarInterno;
    if (!abierto(pagina, sesion))
        co_return;
    const auto acceso = co_await sesion->acceso();
    if (!acceso || !abierto(pagina, sesion))
        co_return;
    const EditorDiagramaController::Instantanea documento = sesion->controlador()->diagrama();
    // Points into the snapshot, so documento must stay alive in the coroutine while the pointer is
    // used.
    const PantallaDiagrama* pantalla = nullptr;
    for (const PantallaDiagrama& p : documento->pantallas())
        if (p.id() == pantallaId)
            pantalla = &p;
    if (!pantalla)
        co_return;
    OpcionesReasignar opciones;
    opciones.cloudsOrigen = sesion->cloudsOrigen();
    opciones.titulo = u"Reasignar equipos de «"_s + pantalla->nombre() + u"»"_s;
    opciones.textoAplicar = u"Reasignar"_s;
    // Makes cargar() keep this installation's own equipment in the list, so a screen that already
    // works here can be moved to other equipment.
    opciones.incluirLocales = true;
    const auto resultado =
        co_await reasignarEquipos(pagina, clavesAjenos(documento->controlesAjenos()), acceso->cloudUuid,
                                  pantalla->aJson(), u"Cancelar"_s, acceso->token, std::move(opciones));
    if (!resultado || !abierto(pagina, sesion))
        co_return;
    sesion->controlador()->reemplazarPantalla(PantallaDiagrama::desdeJson(resultado->json));
    avisarReasignado(pagina, *resultado);
}

QCoro::Task<> reasignarPendientes(QPointer<QWidget> pagina, QPointer<SesionEdicionDiagrama> sesion)
{
    using namespace ComandosReasignarInterno;
    if (!abierto(pagina, sesion))
        co_return;
    const auto acceso = co_await sesion->acceso();
    if (!acceso || !abierto(pagina, sesion))
        co_return;
    // Access may take a while, so the snapshot is taken after it and not before.
    const EditorDiagramaController::Instantanea documento = sesion->controlador()->diagrama();
    OpcionesReasignar opciones;
    opciones.cloudsOrigen = sesion->cloudsOrigen();
    const auto resultado =
        co_await reasignarEquipos(pagina, clavesAjenos(documento->controlesAjenos()), acceso->cloudUuid,
                                  documento->aJson(), u"Cancelar"_s, acceso->token, std::move(opciones));
    if (!resultado || !abierto(pagina, sesion))
        co_return;
    sesion->controlador()->reemplazarDiagrama(Diagrama::desdeJson(resultado->json));
    avisarReasignado(pagina, *resultado);
}

QCoro::Task<> importarPantallas(QPointer<QWidget> pagina, QPointer<SesionEdicionDiagrama> sesion)
{
    using namespace ComandosReasignarInterno;
    if (!abierto(pagina, sesion))
        co_return;
    const auto acceso = co_await sesion->acceso();
    if (!acceso || !abierto(pagina, sesion))
        co_return;
    const std::optional<QString> cloud = acceso->cloudUuid;
    const auto elegido =
        co_await elegirDiagramaOrigen(pagina, cloud, sesion->repo()->diagramasDeEnlaces(sesion->enlaceId()));
    if (!elegido || !abierto(pagina, sesion))
        co_return;

    auto cargado = co_await sesion->repo()->cargar(elegido->enlaceId);
    if (!abierto(pagina, sesion))
        co_return;
    if (!cargado.ok())
        depurar(u"Error leyendo otro diagrama: "_s + cargado.error().texto() + u"\n"_s +
                cargado.error().detalles.value_or(QString()));
    // A read error, a missing diagram and one without screens give the same message; the detail of
    // an error goes to the debug log above. ok() is tested first, before the value is looked at.
    if (!cargado.ok() || !cargado.valor() || cargado.valor()->pantallas().isEmpty()) {
        SnackBarUtils::mostrar(pagina, u"No se pudo leer ese diagrama"_s, QString(QChar(0xe001)),
                               QColor::fromRgba(TokensReasignar::error));
        co_return;
    }
    const Diagrama origen = *cargado.valor();

    QStringList partes;
    if (!elegido->titulo.isEmpty())
        partes << elegido->titulo;
    if (!elegido->instalacion.isEmpty())
        partes << elegido->instalacion;
    OpcionesElegirPantallas eleccion;
    eleccion.titulo = u"Qué pantallas traer"_s;
    eleccion.subtitulo = partes.join(u" · "_s);
    eleccion.textoAceptar = u"Traer"_s;
    eleccion.recordar = false;
    const auto ids = co_await elegirPantallas(pagina, std::nullopt, origen.pantallas(), std::move(eleccion));
    if (!ids || ids->isEmpty() || !abierto(pagina, sesion))
        co_return;

    Json importacion = jsonImportacion(origen, *ids);
    ControlesAjenos ajenosOrigen;
    // Equipment foreign to the source but belonging to this cloud is at home here, so it is left
    // out. If this installation has no cloud, the comparison cannot be made and the entries are
    // all kept.
    for (const auto& entrada : origen.controlesAjenos())
        if (!cloud || entrada.second.cloud() != *cloud)
            ajenosOrigen.append(entrada);
    const QSet<QString> clavesOrigen = clavesAjenos(ajenosOrigen);
    const EditorDiagramaController::Instantanea documento = sesion->controlador()->diagrama();
    const auto fuera = equiposDeFuera(importacion, sesion->controlador()->pruebas().catalogo(), clavesOrigen,
                                      documento->controlesAjenos());

    // The dialog is skipped when both diagrams share an installation or when no outside equipment
    // is named. A catalogue not yet loaded counts as "there may be some" and opens it.
    if (!mismaInstalacion(elegido->cloud, cloud) && (!fuera || !fuera->isEmpty())) {
        OpcionesReasignar opciones;
        opciones.cloudOrigen = elegido->cloud;
        opciones.textoAplicar = u"Traer pantallas"_s;
        // Makes the secondary button return the JSON untouched with counts of 0 and 0, so "Traer
        // sin reasignar" carries on with the import; an empty result stops it.
        opciones.cancelarEsSinCambios = true;
        const auto resultado = co_await reasignarEquipos(
            pagina, clavesOrigen + clavesAjenos(documento->controlesAjenos()), cloud, importacion,
            u"Traer sin reasignar"_s, acceso->token, std::move(opciones));
        if (!resultado || !abierto(pagina, sesion))
            co_return;
        importacion = resultado->json;
        // importacion already holds the result here, so equipment replaced in the dialog is not
        // noted under the source cloud.
        if (elegido->cloud && !elegido->cloud->isEmpty())
            sesion->anotarCloudsOrigen(referenciados(importacion), *elegido->cloud);
        avisarReasignado(pagina, *resultado);
    }

    QList<PantallaDiagrama> pantallas;
    for (const Json& p : importacion.value("pantallas", Json::array()))
        pantallas.append(PantallaDiagrama::desdeJson(p));
    QList<ParametroCalculado> calculados;
    for (const Json& c : importacion.value("calculados", Json::array()))
        calculados.append(ParametroCalculado::desdeJson(c));
    const QSet<QString> siguen = referenciados(importacion);
    ControlesAjenos traidos;
    // Foreign entries travel while the final JSON still names them: if A and B came along and A
    // was reassigned, just B is added to the document.
    for (const auto& entrada : ajenosOrigen)
        if (siguen.contains(entrada.first))
            traidos.append(entrada);
    // Starts from the controller's current state, not from the snapshot taken before the dialog,
    // so edits made in between are kept.
    sesion->controlador()->aplicar(
        Edicion::insertarPantallas(sesion->controlador()->estado(), pantallas, {}, calculados, traidos));
}

} // namespace ComandosReasignar
