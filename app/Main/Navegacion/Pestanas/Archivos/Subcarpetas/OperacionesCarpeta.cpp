// Las operaciones del navegador sobre un archivo o una subcarpeta: los menús, renombrar, copiar la ruta,
// descargar con el diálogo de guardar, la copia offline, la papelera, mover arrastrando y crear, editar y
// borrar subcarpetas.

#include "CarpetaScreen.h"

#include "CopiaOffline.h"
#include "TokensCarpeta.h"

#include "Main/Navegacion/Pestanas/Archivos/AvisoQrDependientes.h"
#include "Main/Navegacion/Pestanas/Archivos/ResolutorRutas.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/FormularioSubcarpeta.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTimer>

Q_LOGGING_CATEGORY(lcOperacionesCarpeta, "CarpetaScreen.operaciones")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace OperacionesCarpetaInterno {

const QString glifoAviso = u"\ue88e"_s;

// One selector for the whole process, created on first use. It starts empty, and
// descargarConSelector() takes an empty one as the order to open the system save dialog.
CarpetaScreen::SelectorGuardar& selectorGuardar()
{
    static CarpetaScreen::SelectorGuardar s;
    return s;
}

void registrar(const QString& linea)
{
    qCDebug(lcOperacionesCarpeta).noquote() << linea;
}

QString comillas(const QString& nombre)
{
    return u'"' + nombre + u'"';
}

} // namespace OperacionesCarpetaInterno

// Affects every CarpetaScreen, not one instance. Passing an empty function brings the system
// dialog back.
void CarpetaScreen::fijarSelectorGuardar(SelectorGuardar selector)
{
    OperacionesCarpetaInterno::selectorGuardar() = std::move(selector);
}

// The first field of each entry is the key that accionArchivo() compares, so both must change
// together: a key it doesn't know does nothing. Without edit permission the menu is reduced to
// copying the path.
std::vector<PiezasArchivos::EntradaMenu> CarpetaScreen::entradasMenuArchivo(bool puedeEditar)
{
    std::vector<PiezasArchivos::EntradaMenu> r;
    if (puedeEditar) {
        r.push_back({u"editar"_s, IconoMaterial(0xe9a2), u"Renombrar"_s, false});
        r.push_back({u"descargar"_s, IconoMaterial(0xf090), u"Descargar"_s, false});
    }
    r.push_back({u"copiar_ruta"_s, IconoMaterial(0xe14d), u"Copiar ruta"_s, false});
    if (puedeEditar)
        r.push_back({u"eliminar"_s, IconoMaterial(0xe92e), u"Eliminar"_s, true});
    return r;
}

// Same arrangement as the file menu, with its keys handled by accionSubcarpeta(); there is no
// download entry for a folder.
std::vector<PiezasArchivos::EntradaMenu> CarpetaScreen::entradasMenuSubcarpeta(bool puedeEditar)
{
    std::vector<PiezasArchivos::EntradaMenu> r;
    if (puedeEditar)
        r.push_back({u"editar"_s, IconoMaterial(0xe3c9), u"Editar"_s, false});
    r.push_back({u"copiar_ruta"_s, IconoMaterial(0xe14d), u"Copiar ruta"_s, false});
    if (puedeEditar)
        r.push_back({u"eliminar"_s, IconoMaterial(0xe92e), u"Eliminar"_s, true});
    return r;
}

// Takes what follows the last dot and keeps its case: "plano.v2.PDF" gives "PDF" and ".env" gives
// "env". A name without a dot and one that ends in a dot both give an empty string.
QString CarpetaScreen::extension(const QString& nombre)
{
    const auto punto = nombre.lastIndexOf(u'.');
    return punto < 0 ? QString() : nombre.mid(punto + 1);
}

// Decides with the dragged row alone, without asking the store. A file is refused by the folder it
// is already in, and a folder by itself; a drop onto one of its own descendants can't be seen from
// here and is caught by moverSubcarpeta().
bool CarpetaScreen::aceptaSoltar(const json& arrastrado, const QString& destinoId, bool puedeEditar)
{
    if (!puedeEditar || !arrastrado.is_object() || destinoId.isEmpty())
        return false;
    if (AlmacenArchivos::texto(arrastrado, "_tipo") == u"carpeta")
        return AlmacenArchivos::texto(arrastrado, "id") != destinoId;
    return AlmacenArchivos::texto(arrastrado, "carpeta_id") != destinoId;
}

// Joins the names of the open route, from first to last, and adds the given name at the end.
// Without a name, the result is the path of the open folder itself.
QString CarpetaScreen::rutaDe(const std::optional<QString>& nombre) const
{
    QStringList nombres;
    for (const EntradaRuta& e : _ruta)
        nombres << e.nombre;
    if (nombre)
        nombres << *nombre;
    return textoRuta(nombres);
}

void CarpetaScreen::_aviso(const QString& texto)
{
    _mensaje(texto, TokensCarpeta::aviso, OperacionesCarpetaInterno::glifoAviso);
}

// The cached listing is dropped first so that the load can't be answered with the contents from
// before the change. It acts on the folder open at the time of the call, and callers must check
// that the screen still exists after waiting for it.
QCoro::Task<> CarpetaScreen::_refrescar()
{
    _cache.remove(_carpetaIdActual);
    co_await cargarContenido();
}

// ---------------------------------------------------------------------------------------------
// Menús

QCoro::Task<> CarpetaScreen::menuArchivo(QPoint global, json fila)
{
    // The screen can be destroyed while the menu is open, and the coroutine would then resume with
    // a dangling this; the QPointer detects it. The same check follows the waits in the operations
    // below. The row is taken by value because the coroutine frame has to keep it across those
    // waits.
    QPointer<CarpetaScreen> yo(this);
    const auto clave =
        co_await PiezasArchivos::MenuCarpeta::elegir(this, global, entradasMenuArchivo(puedeEditar()));
    if (!yo || !clave)
        co_return;
    co_await accionArchivo(*clave, std::move(fila));
}

QCoro::Task<> CarpetaScreen::menuSubcarpeta(QPoint global, json fila)
{
    QPointer<CarpetaScreen> yo(this);
    const auto clave =
        co_await PiezasArchivos::MenuCarpeta::elegir(this, global, entradasMenuSubcarpeta(puedeEditar()));
    // An empty key means that the menu was closed without choosing.
    if (!yo || !clave)
        co_return;
    co_await accionSubcarpeta(*clave, std::move(fila));
}

// Edit permission is asked again here, although the menu already filtered by it, because it may
// change while the menu is open. Copying the path needs no permission.
QCoro::Task<> CarpetaScreen::accionArchivo(QString clave, json fila)
{
    const QString nombre = AlmacenArchivos::texto(fila, "nombre");
    if (clave == u"copiar_ruta")
        copiarRuta(this, rutaDe(nombre));
    else if (clave == u"eliminar" && puedeEditar())
        co_await eliminarArchivo(std::move(fila));
    else if (clave == u"descargar" && puedeEditar())
        co_await descargarConSelector(std::move(fila));
    else if (clave == u"editar" && puedeEditar())
        co_await renombrar(std::move(fila));
}

QCoro::Task<> CarpetaScreen::accionSubcarpeta(QString clave, json fila)
{
    const QString nombre = AlmacenArchivos::texto(fila, "nombre");
    if (clave == u"editar" && puedeEditar())
        co_await editarSubcarpeta(std::move(fila));
    else if (clave == u"copiar_ruta")
        copiarRuta(this, rutaDe(nombre));
    else if (clave == u"eliminar" && puedeEditar())
        co_await eliminarSubcarpeta(AlmacenArchivos::texto(fila, "id"), nombre);
}

QCoro::Task<bool> CarpetaScreen::confirmar(QString texto)
{
    const ConstructorDialogoEditor pregunta = [texto](ContextoDialogoEditor d) -> QWidget* {
        auto* etiqueta = new QLabel(texto);
        etiqueta->setObjectName(u"textoConfirmar"_s);
        etiqueta->setWordWrap(true);
        auto* eliminar = new BotonDialogoPrincipal(u"Eliminar"_s, [d] { d.cerrar(true); });
        eliminar->setObjectName(u"confirmarEliminar"_s);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); });
        cancelar->setObjectName(u"cancelarEliminar"_s);
        return new MarcoDialogoEditor({.icono = IconoMaterial(0xe92e),
                                       .titulo = u"Confirmar eliminación"_s,
                                       .contenido = etiqueta,
                                       .acciones = {cancelar, eliminar},
                                       .anchoMaximo = 420,
                                       .peligro = true});
    };
    // A dialog closed without an answer gives an empty optional, which counts as a no.
    const auto si = co_await mostrarDialogoEditor<bool>(this, pregunta);
    co_return si.value_or(false);
}

// ---------------------------------------------------------------------------------------------
// Renombrar

QCoro::Task<> CarpetaScreen::renombrar(json fila)
{
    QPointer<CarpetaScreen> yo(this);
    const QString actual = AlmacenArchivos::texto(fila, "nombre");
    const ConstructorDialogoEditor dialogo = [actual](ContextoDialogoEditor d) -> QWidget* {
        auto* campo = new QLineEdit(actual);
        campo->setObjectName(u"campoRenombrar"_s);
        campo->setPlaceholderText(u"Nuevo nombre"_s);
        // Guardar and the Enter key close with the text exactly as typed; trimming comes later,
        // outside the dialog. Cancelar closes without a value, which the caller tells apart from
        // an empty text.
        auto* guardar = new BotonDialogoPrincipal(u"Guardar"_s, [d, campo] { d.cerrar(campo->text()); });
        guardar->setObjectName(u"guardarRenombrar"_s);
        QObject::connect(campo, &QLineEdit::returnPressed, campo, [d, campo] { d.cerrar(campo->text()); });
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarRenombrar"_s);
        auto* marco = new MarcoDialogoEditor({.icono = IconoMaterial(0xe9a2),
                                              .titulo = u"Renombrar archivo"_s,
                                              .contenido = decoracionCampoEditor(campo, u"Nuevo nombre"_s),
                                              .acciones = {cancelar, guardar},
                                              .anchoMaximo = 420});
        // The focus waits for the next turn of the event loop because the field isn't inside the
        // dialog yet while this function builds it. With the field as the timer's context, the
        // call is dropped if the field is destroyed first.
        QTimer::singleShot(0, campo, [campo] {
            campo->setFocus();
            campo->selectAll();
        });
        return marco;
    };
    const auto texto = co_await mostrarDialogoEditor<QString>(this, dialogo);
    if (!yo || !texto)
        co_return;
    // A blank name or one equal to the current one ends here with no message: "  acta.pdf "
    // becomes "acta.pdf", and if that was already the name, nothing is sent to the store.
    const QString nuevo = texto->trimmed();
    if (nuevo.isEmpty() || nuevo == actual)
        co_return;
    // La extensión, tal como se escribió y con mayúsculas distintas de minúsculas.
    if (extension(actual) != extension(*texto)) {
        // Going from "acta.pdf" to "acta.PDF" or to "acta" asks first, while "acta.pdf" to
        // "informe.pdf" goes straight on.
        const bool seguir =
            co_await confirmar(u"La extensión del archivo ha sido modificada. ¿Deseas continuar?"_s);
        if (!yo || !seguir)
            co_return;
    }
    const auto r = co_await _almacen->renombrarArchivo(fila, nuevo);
    if (!yo)
        co_return;
    if (!r.ok()) {
        _error(u"Error renombrando: "_s + AlmacenArchivos::descripcion(r.error()));
        co_return;
    }
    co_await _refrescar();
    if (!yo)
        co_return;
    _exito(u"Archivo renombrado"_s);
    // The rename can succeed while the removal of the old stored file fails. That isn't treated as
    // an error: the success message is shown and this notice is added with the cause.
    if (r->sinQuitar)
        _aviso(u"El archivo anterior sigue en el almacenamiento: "_s +
               AlmacenArchivos::descripcion(*r->sinQuitar));
}

// ---------------------------------------------------------------------------------------------
// Descargas

QCoro::Task<> CarpetaScreen::descargarConSelector(json fila)
{
    QPointer<CarpetaScreen> yo(this);
    co_await Reloj::actual().esperar(std::chrono::milliseconds(180));
    if (!yo)
        co_return;
    const QString nombre = AlmacenArchivos::texto(fila, "nombre");
    auto& elegir = OperacionesCarpetaInterno::selectorGuardar();
    const QString ruta = elegir ? elegir(this, nombre)
                                : DialogoArchivos::guardar(this, u"Descargar"_s, nombre, QString(),
                                                           DialogoArchivos::Clase::Documento);
    // An empty path means that the save dialog was cancelled. Nothing has been touched yet, so
    // there is no progress state to undo.
    if (!yo || ruta.isEmpty())
        co_return;
    // _abriendo and _progreso travel together: both are set before the transfer and cleared after
    // it, whether it worked or not. An empty _progreso means no transfer, which is different from
    // 0.0, one that has just begun. Each change needs _fijarProgreso() to reach the screen.
    _abriendo = true;
    _progreso = 0.0;
    _fijarProgreso();
    ClienteBackend::OpcionesTransferencia opciones;
    opciones.tiempoLimiteMs = tiempoSinDatosMs;
    opciones.corte = this;
    // The callback may run after the screen is gone, so it holds the QPointer and not this. When
    // the total isn't known (zero or negative) the progress stays where it was; otherwise 512 of
    // 2048 bytes give 0.25.
    opciones.progreso = [yo](qint64 hechos, qint64 total) {
        if (!yo || total <= 0)
            return;
        yo->_progreso = static_cast<double>(hechos) / static_cast<double>(total);
        yo->_fijarProgreso();
    };
    // A un temporal junto al elegido: un fallo no deja nada a medias ni pisa lo que ya había.
    auto fichero = std::make_shared<QSaveFile>(ruta);
    // Collects the outcome of the three steps that can fail (opening, transferring and
    // committing), so that they share the cleanup below. Empty means success.
    QString fallo;
    if (!fichero->open(QIODevice::WriteOnly)) {
        fallo = fichero->errorString();
    } else {
        const auto r = co_await _almacen->descargarArchivo(fila, fichero.get(), std::move(opciones));
        // Leaving here destroys the QSaveFile without a commit, which discards the temporary and
        // leaves the chosen path as it was.
        if (!yo)
            co_return;
        if (!r.ok()) {
            fichero->cancelWriting();
            fallo = AlmacenArchivos::descripcion(r.error());
        } else if (!fichero->commit()) {
            fallo = fichero->errorString();
        }
    }
    _abriendo = false;
    _progreso.reset();
    _fijarProgreso();
    if (fallo.isEmpty())
        _exito(u"Descargado: "_s + ruta);
    else
        _error(u"Error: "_s + fallo);
}

QCoro::Task<> CarpetaScreen::guardarOffline(json fila)
{
    // Follows the same progress protocol as descargarConSelector(), but the destination is the
    // application's documents folder and CopiaOffline does the writing, so there is no dialog and
    // no QSaveFile here.
    QPointer<CarpetaScreen> yo(this);
    _abriendo = true;
    _progreso = 0.0;
    _fijarProgreso();
    ClienteBackend::OpcionesTransferencia opciones;
    opciones.tiempoLimiteMs = tiempoSinDatosMs;
    opciones.corte = this;
    opciones.progreso = [yo](qint64 hechos, qint64 total) {
        if (!yo || total <= 0)
            return;
        yo->_progreso = static_cast<double>(hechos) / static_cast<double>(total);
        yo->_fijarProgreso();
    };
    // La caja se abre al arrancar; si aún no lo está (otra forma de arrancar), se abre aquí.
    Caja* caja = AlmacenCajas::instancia().caja(u"offline_files"_s);
    // If opening fails too, caja stays null and is handed on like that to CopiaOffline::guardar().
    if (!caja) {
        auto abierta = AlmacenCajas::instancia().abrir(u"offline_files"_s);
        if (abierta.ok())
            caja = abierta.valor();
    }
    const auto r =
        co_await CopiaOffline::guardar(_almacen, fila, caja, Carpetas::documentos(), std::move(opciones));
    if (!yo)
        co_return;
    _abriendo = false;
    _progreso.reset();
    _fijarProgreso();
    // Three outcomes with three messages: a failure, a copy that was already there, which is a
    // notice and not an error, and a new copy.
    if (!r.ok())
        _error(u"Error descargando: "_s + r.error());
    else if (r.valor() == CopiaOffline::Estado::yaEstaba)
        _aviso(u"Ya está descargado"_s);
    else
        _exito(u"Descargado en almacenamiento interno"_s);
}

// ---------------------------------------------------------------------------------------------
// Papelera

QCoro::Task<> CarpetaScreen::eliminarArchivo(json fila)
{
    // Two questions come before the store is touched: the general confirmation and then the one
    // about QR codes that depend on the file. A no to either, or the screen going away, leaves
    // everything as it was.
    QPointer<CarpetaScreen> yo(this);
    const QString nombre = AlmacenArchivos::texto(fila, "nombre");
    const bool si = co_await confirmar(u"¿Mover el archivo "_s + OperacionesCarpetaInterno::comillas(nombre) +
                                       u" a la papelera?"_s);
    if (!yo || !si)
        co_return;
    const auto id = fila.value("id", json());
    // The QR check takes files by integer id. A row whose id is missing or isn't an integer skips
    // it and goes on to the trash with the first confirmation alone.
    if (id.is_number_integer()) {
        ObjetosQr objetos;
        objetos.archivos = QList<qint64>{id.get<qint64>()};
        objetos.cliente = _almacen->cliente();
        const bool seguir = co_await confirmarBorradoConQr(this, objetos);
        if (!yo || !seguir)
            co_return;
    }
    QStringList nombres;
    for (const EntradaRuta& e : _ruta)
        nombres << e.nombre;
    // The route is sent as a single text, such as "Obras / Planos", and names the folder that
    // holds the file, without the file's own name.
    const auto r = co_await _almacen->enviarAPapelera(fila, nombres.join(u" / "_s));
    if (!yo)
        co_return;
    if (!r.ok()) {
        _error(u"Error eliminando: "_s + AlmacenArchivos::descripcion(r.error()));
        co_return;
    }
    co_await _refrescar();
    if (!yo)
        co_return;
    _exito(u"Archivo movido a la papelera"_s);
    if (r->sinQuitar)
        _aviso(u"El archivo sigue también en su carpeta del almacenamiento: "_s +
               AlmacenArchivos::descripcion(*r->sinQuitar));
}

// ---------------------------------------------------------------------------------------------
// Mover

QCoro::Task<> CarpetaScreen::soltarEn(json arrastrado, QString destinoId, QString destinoNombre)
{
    // Logged before the check, so that rejected drops also leave a trace.
    OperacionesCarpetaInterno::registrar(u"[DROP] "_s + AlmacenArchivos::texto(arrastrado, "nombre") +
                                         u" → "_s + destinoId);
    if (!aceptaSoltar(arrastrado, destinoId, puedeEditar()))
        co_return;
    // Just the exact type "carpeta" is moved as a folder; a row with another type, or with none,
    // is treated as a file.
    if (AlmacenArchivos::texto(arrastrado, "_tipo") == u"carpeta")
        co_await moverSubcarpeta(AlmacenArchivos::texto(arrastrado, "id"), destinoId,
                                 AlmacenArchivos::texto(arrastrado, "nombre"));
    else
        co_await moverArchivo(std::move(arrastrado), destinoId, destinoNombre);
}

QCoro::Task<> CarpetaScreen::moverArchivo(json fila, QString destinoId, QString destinoNombre)
{
    QPointer<CarpetaScreen> yo(this);
    if (AlmacenArchivos::texto(fila, "carpeta_id") == destinoId)
        co_return;
    const auto r = co_await _almacen->moverArchivo(fila, destinoId);
    if (!yo)
        co_return;
    if (!r.ok()) {
        _error(u"Error moviendo archivo: "_s + AlmacenArchivos::descripcion(r.error()));
        co_return;
    }
    // The move changes two listings, the open folder's and the destination's. If the destination
    // stayed in the cache, opening it later could show it without the file that has just arrived.
    _cache.remove(_carpetaIdActual);
    _cache.remove(destinoId);
    co_await cargarContenido();
    if (!yo)
        co_return;
    _exito(u"Archivo movido a "_s + OperacionesCarpetaInterno::comillas(destinoNombre));
    if (r->sinQuitar)
        _aviso(u"El archivo sigue también en su carpeta anterior del almacenamiento: "_s +
               AlmacenArchivos::descripcion(*r->sinQuitar));
}

QCoro::Task<> CarpetaScreen::moverSubcarpeta(QString id, QString destinoId, QString nombre)
{
    QPointer<CarpetaScreen> yo(this);
    if (id == destinoId)
        co_return;
    // Hanging a folder from one of its descendants would cut the branch off from the tree: if A
    // contains B and B contains C, moving A into C leaves none of the three reachable from the
    // root. The question has to come before the move, and if it can't be answered nothing is
    // moved.
    const auto ciclo = co_await _almacen->esCiclo(id, destinoId);
    if (!yo || !ciclo.ok())
        co_return;
    if (ciclo.valor()) {
        _error(u"No se puede mover una carpeta dentro de sí misma"_s);
        co_return;
    }
    const auto r = co_await _almacen->moverSubcarpeta(id, destinoId);
    if (!yo)
        co_return;
    if (!r.ok()) {
        _error(u"Error moviendo carpeta: "_s + AlmacenArchivos::descripcion(r.error()));
        co_return;
    }
    _cache.remove(_carpetaIdActual);
    _cache.remove(destinoId);
    co_await cargarContenido();
    if (!yo)
        co_return;
    _exito(u"Carpeta "_s + OperacionesCarpetaInterno::comillas(nombre) + u" movida correctamente"_s);
}

// ---------------------------------------------------------------------------------------------
// Subcarpetas

QCoro::Task<> CarpetaScreen::editarSubcarpeta(json fila)
{
    QPointer<CarpetaScreen> yo(this);
    if (!puedeEditar())
        co_return;
    // The folder is noted before the form opens because the user may be in another one when it
    // closes. Its cached listing is dropped in either case, but the reload happens just if it is
    // still the open one; otherwise it would reload a folder that hasn't changed.
    const QString carpeta = _carpetaIdActual;
    const bool hecho = co_await crearSubcarpeta(carpeta, this, _almacen, fila);
    if (!yo || !hecho)
        co_return;
    _cache.remove(carpeta);
    if (carpeta == _carpetaIdActual)
        co_await cargarContenido();
}

QCoro::Task<> CarpetaScreen::eliminarSubcarpeta(QString id, QString nombre)
{
    QPointer<CarpetaScreen> yo(this);
    const bool si =
        co_await confirmar(u"¿Eliminar la subcarpeta "_s + OperacionesCarpetaInterno::comillas(nombre) +
                           u" y todo su contenido? Sus archivos pasarán a la papelera."_s);
    if (!yo || !si)
        co_return;
    ObjetosQr objetos;
    // Folders go to the QR check by their text id, unlike files, so no type test is needed before
    // it.
    objetos.carpetas = QStringList{id};
    objetos.cliente = _almacen->cliente();
    const bool seguir = co_await confirmarBorradoConQr(this, objetos);
    if (!yo || !seguir)
        co_return;
    QStringList nombres;
    for (const EntradaRuta& e : _ruta)
        nombres << e.nombre;
    // Here the route does include the folder being deleted, and goes as a list of names rather
    // than as joined text.
    nombres << nombre;
    const auto r = co_await _almacen->eliminarSubcarpeta(id, nombres);
    if (!yo)
        co_return;
    // The refresh comes before looking at the result, unlike in the other operations, because a
    // deletion that stops halfway has already changed the contents and the screen must show what
    // is left.
    co_await _refrescar();
    if (!yo)
        co_return;
    // The error carries the name of the folder where the deletion stopped, and the message uses
    // that name instead of the one the user chose.
    if (!r.ok()) {
        // Para donde falló; lo enviado ya a la papelera se restaura desde ella.
        _error(u"Error eliminando la carpeta "_s + OperacionesCarpetaInterno::comillas(r.error().carpeta) +
               u": "_s + AlmacenArchivos::descripcion(r.error().error));
        co_return;
    }
    _exito(u"Subcarpeta "_s + OperacionesCarpetaInterno::comillas(nombre) + u" eliminada"_s);
}
