/*
 * Holds the table of tabs and answers, for a given set of rights, which rows show, in what order
 * and at what index. The list, the menu items and the positions all come from the same filter, so
 * an index from one fits the others as long as the rights are the same. Pages are built by each
 * row's factory, which reads the shell context at that moment, and are then tagged with the row's
 * key. A live page gets newer context through the row's `actualizar`; rows without it have their
 * page built again. The files tab also wires its own folder navigator here.
 */
#include "TablaPestanas.h"

#include "Kit/Marco/ContextoShell.h"
#include "Main/Navegacion/Pestanas/Ajustes/AjustesScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ArchivosScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CarpetaScreen.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrRepositorio.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrScreen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GestorEnlacesScreen.h"
#include "Main/Navegacion/Pestanas/Inicio/InicioScreenResponsive.h"
#include "Main/Navegacion/Pestanas/Instalaciones/InstalacionesScreen.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerScreen.h"
#include "Main/Navegacion/Pestanas/PantallaPestana.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormulariosRepositorio.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresRepositorio.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/VelmoraTechnologyScreen.h"
#include "Plataforma/Backend/ClienteBackend.h"

using namespace Qt::StringLiterals;

namespace TablaPestanasInterno {

// Un destino de una ruta escrita en otra raíz: después, porque el navegador que lo pide se borra al
// cambiarlo.
QCoro::Task<> pedirDestino(QPointer<ArchivosScreen> pestana, DestinoRuta destino)
{
    // The task ends as soon as the call is queued, so awaiting it does not mean that the
    // destination is open. The tab is tested here before posting and again inside the lambda,
    // because it can be destroyed while the event waits in the queue.
    if (pestana)
        QMetaObject::invokeMethod(
            pestana.data(),
            [pestana, destino] {
                if (pestana)
                    pestana->abrirDestino(destino);
            },
            Qt::QueuedConnection);
    co_return;
}

// La pestaña de archivos con su navegador de carpetas.
QWidget* pestanaArchivos()
{
    // The tab has to exist before its folder factory, since each folder screen takes the store
    // from the tab.
    auto* pestana = new ArchivosScreen(new AlmacenArchivos(ClienteBackend::instancia()));
    QPointer<ArchivosScreen> yo(pestana);
    // The factory is handed to the tab itself, so it holds a weak pointer and returns null once
    // the tab is gone.
    pestana->setFabricaCarpeta([yo](const AperturaCarpeta& a) -> QWidget* {
        if (!yo)
            return nullptr;
        // Each folder screen gets the tab's own store plus a callback that leads back to the tab
        // through pedirDestino(), so a folder never replaces its own navigator while its code is
        // still running.
        return new CarpetaScreen(yo->almacen(), a.carpetaId, a.nombre, a.permisos, a.archivoIdInicial,
                                 [yo](DestinoRuta destino) { return pedirDestino(yo, std::move(destino)); });
    });
    return pestana;
}

// The same icon fills both icon slots of the item. The group stays empty unless `enGrupo` is true,
// and then it is the shared tools group.
NavItem hacer(IconoMaterial icono, QString etiqueta, bool enGrupo)
{
    NavItem item{icono, icono, std::move(etiqueta), std::nullopt};
    if (enGrupo)
        item.grupo = TablaPestanas::grupoHerramientas();
    return item;
}

// For rows that show whatever the rights are, so the filtered list has at least these.
bool siempre(const DerechosUsuario&)
{
    return true;
}

// Una página que no depende del shell sigue como está.
bool conservar(QWidget*, ContextoShell&)
{
    return true;
}

} // namespace TablaPestanasInterno

// The table row and posicionEnlaces() both take the key from here, so they can't drift apart. The
// visible label is a separate literal in the row and can change without touching the lookup.
QString TablaPestanas::claveEnlaces()
{
    return u"Mis Instalaciones"_s;
}

QString TablaPestanas::claveModbus()
{
    return u"Escáner Modbus"_s;
}

QString TablaPestanas::claveAlarmas()
{
    return u"Velmora Intelligence"_s;
}

// A function-local static, built on first use, so the returned reference stays valid until program
// shutdown.
const GrupoNav& TablaPestanas::grupoHerramientas()
{
    static const GrupoNav grupo{u"Herramientas"_s, Iconos::herramientas, Iconos::herramientas};
    return grupo;
}

// Las claves conservan el texto con el que cada pestaña entró en la tabla.
const std::vector<TablaPestanas::Fila>& TablaPestanas::filas()
{
    using TablaPestanasInterno::conservar;
    using TablaPestanasInterno::hacer;
    using TablaPestanasInterno::siempre;
    using D = const DerechosUsuario&;
    using C = ContextoShell&;
    // Built once and const from then on. pestanas() hands out pointers into this vector, which
    // hold only because rows are never added, moved or removed at run time. The order here is the
    // menu order, and moving a row shifts the indices that posicion() returns.
    static const std::vector<Fila> tabla = {
        {.clave = u"Inicio"_s,
         .item = hacer(Iconos::inicio, u"Inicio"_s, false),
         .permitida = siempre,
         .crear = [](C c) -> QWidget* {
             // With no `actualizar` in this row, the visible installations are those read at
             // creation; a change in them reaches the page only when it is built again.
             return new InicioScreenResponsive(c.instalacionesVisibles(), c.accionAbrirEnlace());
         }},
        {.clave = u"Servicio Técnico"_s,
         .item = hacer(Iconos::servicioTecnico, u"Servicio Técnico"_s, false),
         .permitida = [](D d) { return d.verTabSt; },
         .crear = [](C) -> QWidget* {
             return new ServicioTecnicoScreen(new FormulariosRepositorio(ClienteBackend::instancia()));
         },
         .actualizar = conservar},
        {.clave = claveEnlaces(),
         .item = hacer(Iconos::panel, u"Mis Instalaciones"_s, false),
         .permitida = [](D d) { return d.verTabEnlaces; },
         .crear = [](C c) -> QWidget* {
             // Without a user the page receives a null string instead of an optional. The pending
             // link is read at creation, and later ones arrive through `actualizar` below.
             return new GestorEnlacesScreen(c.usuarioId().value_or(QString()), c.esAdmin(),
                                            c.enlacePendiente(), c.accionEnlaceAbierto());
         },
         .actualizar =
             [](QWidget* w, C c) {
                 // A widget of another class makes the cast null, and the false result asks for a
                 // new page instead of keeping one that could not be updated.
                 auto* g = qobject_cast<GestorEnlacesScreen*>(w);
                 if (g)
                     g->actualizar(c.enlacePendiente(), c.accionEnlaceAbierto());
                 return g != nullptr;
             }},
        {.clave = u"Archivos"_s,
         .item = hacer(Iconos::carpeta, u"Archivos"_s, false),
         .permitida = [](D d) { return d.verTabArchivos; },
         .crear = [](C) -> QWidget* { return TablaPestanasInterno::pestanaArchivos(); },
         .actualizar = conservar},
        {.clave = u"Planificación"_s,
         .item = hacer(Iconos::edificio, u"Planificación"_s, false),
         .permitida = [](D d) { return d.verTabInstalaciones; },
         .crear = [](C c) -> QWidget* { return new InstalacionesScreen(c.esAdmin()); }},
        {.clave = claveModbus(),
         .item = hacer(Iconos::sensores, u"Escáner Modbus"_s, true),
         .permitida = [](D d) { return d.verTabModbus; },
         .crear = [](C c) -> QWidget* {
             // The pinned charts go by address, not as a copy, so the object behind the shell's
             // reference must outlive the page's use of it. `actualizar` below renews only the
             // pending readoption and its callback, not this pointer.
             return new ModbusScannerScreen(c.controladorModbus(), c.accionAnclarGrafica(),
                                            &c.graficasAncladas(), c.readopcionPendiente(),
                                            c.accionReadopcionConsumida());
         },
         .actualizar =
             [](QWidget* w, C c) {
                 auto* m = qobject_cast<ModbusScannerScreen*>(w);
                 if (m)
                     m->actualizar(c.readopcionPendiente(), c.accionReadopcionConsumida());
                 return m != nullptr;
             }},
        {.clave = claveAlarmas(),
         .item = hacer(Iconos::monitorCorazon, u"Velmora Intelligence"_s, true),
         .permitida = [](D d) { return d.verTabVelmora; },
         .crear = [](C c) -> QWidget* { return new VelmoraTechnologyScreen(c.accionAbrirInstalacion()); }},
        {.clave = u"Simuladores"_s,
         .item = hacer(Iconos::ciencia, u"Simuladores"_s, true),
         .permitida = [](D d) { return d.verTabSimuladores; },
         .crear = [](C c) -> QWidget* {
             return new SimuladoresScreen(c.esAdmin(),
                                          new SimuladoresRepositorio(ClienteBackend::instancia()));
         }},
        {.clave = u"Códigos QR"_s,
         .item = hacer(Iconos::codigoQr, u"Códigos QR"_s, true),
         .permitida = [](D d) { return d.verTabQr; },
         .crear = [](C) -> QWidget* {
             return new CodigosQrScreen(new CodigosQrRepositorio(ClienteBackend::instancia()));
         },
         .actualizar = conservar},
        {.clave = u"Usuarios y Configuración"_s,
         .item = hacer(Iconos::personas, u"Usuarios y Configuración"_s, false),
         .permitida = [](D d) { return d.esAdmin() || d.verTabUsuarios; },
         .crear = [](C c) -> QWidget* {
             return new UsuariosScreen(new UsuariosRepositorio(ClienteBackend::instancia()),
                                       c.accionPersonificar(), c.usuarioId().value_or(QString()),
                                       c.esAdmin());
         }},
        {.clave = u"Ajustes"_s,
         .item = hacer(Iconos::ajustes, u"Ajustes"_s, false),
         .permitida = siempre,
         .crear = [](C c) -> QWidget* {
             // Whether someone is being impersonated is read once, at creation. The row has no
             // `actualizar`, so a change in that state needs a new page.
             return new AjustesScreen(c.personificando(), c.accionDejarDePersonificar());
         }},
    };
    return tabla;
}

// Tests each row in table order and keeps pointers, not copies. Callers may store the pointers,
// but the indices hold only for these rights: once the rights change, the list must be asked for
// again.
std::vector<const TablaPestanas::Fila*> TablaPestanas::pestanas(const DerechosUsuario& derechos)
{
    std::vector<const Fila*> lista;
    for (const Fila& fila : filas()) {
        if (fila.permitida(derechos))
            lista.push_back(&fila);
    }
    return lista;
}

// Item i belongs to row i of pestanas() for the same rights, so a menu index can be used directly
// as a tab index.
std::vector<NavItem> TablaPestanas::items(const DerechosUsuario& derechos)
{
    std::vector<NavItem> lista;
    for (const Fila* fila : pestanas(derechos))
        lista.push_back(fila->item);
    return lista;
}

// Pages must be created through here rather than by calling `fila.crear` directly, or they would
// lack the key. A page that is not a PantallaPestana, or a null one, is returned untouched.
QWidget* TablaPestanas::crear(const Fila& fila, ContextoShell& shell)
{
    QWidget* pagina = fila.crear(shell);
    if (auto* pestana = qobject_cast<PantallaPestana*>(pagina))
        pestana->setClave(fila.clave);
    return pagina;
}

// The index counts permitted rows only, not table rows. If `verTabEnlaces` is the only flag set,
// "Inicio" is 0 and "Mis Instalaciones" is 1; with `verTabSt` as well, it moves to 2. The result
// is empty both for an unknown key and for a row the rights hide, so callers must check it before
// navigating.
std::optional<int> TablaPestanas::posicion(const DerechosUsuario& derechos, const QString& clave)
{
    const auto lista = pestanas(derechos);
    for (int i = 0; i < int(lista.size()); ++i) {
        if (lista[size_t(i)]->clave == clave)
            return i;
    }
    return std::nullopt;
}

std::optional<int> TablaPestanas::posicionEnlaces(const DerechosUsuario& derechos)
{
    return posicion(derechos, claveEnlaces());
}

// Empty when `verTabModbus` is false, even though the row exists in the table.
std::optional<int> TablaPestanas::posicionModbus(const DerechosUsuario& derechos)
{
    return posicion(derechos, claveModbus());
}
