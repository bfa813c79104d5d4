/*
 * Shows the four-step assistant and turns user actions into changes of the controller's state or
 * calls to the controller. The screen holds only a reference to that state; refrescar repaints
 * everything from it, either directly after a local change or through the controller's cambiado
 * signal. Changing step also replaces the step widget, which a plain refresh does not do. The
 * coroutines copy _vivo before their first wait and test it before touching the screen again.
 * mostrarGrupoFlotante wraps all this in a floating menu and turns its closing into a bool.
 */
#include "GrupoEnlacesFormScreen.h"

#include "Kit/Asistente/BarraInferiorAsistente.h"
#include "Kit/Asistente/CabeceraAsistente.h"
#include "Kit/Asistente/ContenidoPasoAsistente.h"
#include "Kit/Asistente/CuerpoAsistente.h"
#include "Kit/Asistente/InsigniaAsistente.h"
#include "Kit/Asistente/MenuAccionesAsistente.h"
#include "Kit/Asistente/PastillaAsistente.h"
#include "Kit/Asistente/ProgresoCompactoAsistente.h"
#include "Kit/Asistente/RailAsistente.h"
#include "Kit/Flotantes/MenuFlotante.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"
#include "PasosGrupo.h"
#include "PickerUsuarioGrupo.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Dialogos.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace GrupoEnlacesFormScreenInterno {

const QString iconoErrorGrupo = u"\ue000"_s;
const QString iconoInfoGrupo = u"\ue88e"_s;

// Gives nullopt both on cancel and when the file cannot be opened, and elegirImagen then ends
// without a message. It is a coroutine, although the dialog call is not awaited, so that it can
// stand in for Opciones::elegirFichero.
QCoro::Task<std::optional<QByteArray>> elegirFicheroSistema(QWidget* contexto)
{
    const QString ruta = DialogoArchivos::abrir(
        contexto, u"Elegir imagen"_s, u"Imágenes (*.png *.jpg *.jpeg)"_s, DialogoArchivos::Clase::Imagen);
    if (ruta.isEmpty())
        co_return std::nullopt;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    co_return f.readAll();
}

// Builds the box without a parent; whoever shows it takes charge of it. Each button closes it with
// its own bool, which confirmarConDialogo receives as the answer.
QWidget* dialogoEliminarGrupo()
{
    auto* w = new QWidget;
    w->setObjectName(u"dialogoEliminarGrupo"_s);
    w->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the background and the rounded corners on the box; without
    // it the labels and buttons inside would take them too.
    w->setStyleSheet(
        u"#dialogoEliminarGrupo { background: %1; border-radius: 16px; }"_s.arg(Tokens::css(Tokens::blanco)));
    w->setFixedWidth(400);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(24, 20, 24, 16);
    col->setSpacing(10);
    auto* titulo = new QLabel(u"Eliminar grupo"_s, w);
    titulo->setFont(Tokens::fuente(18, 700));
    col->addWidget(titulo);
    auto* texto =
        new QLabel(u"Se eliminará el grupo. Los enlaces que contiene no se borran: volverán a aparecer "
                   u"sueltos en \"Mis Instalaciones\"."_s,
                   w);
    texto->setWordWrap(true);
    texto->setFont(Tokens::fuente(14));
    texto->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(Tokens::textoCuerpo)));
    col->addWidget(texto);
    col->addSpacing(6);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    // Captures w by value because the click handlers run long after this function has returned.
    const auto boton = [w](const QString& texto, const QString& nombre, QRgb color, int peso,
                           bool respuesta) {
        auto* b = new QPushButton(texto, w);
        b->setObjectName(nombre);
        b->setStyleSheet(
            u"QPushButton { border: none; padding: 10px 14px; color: %1; }"_s.arg(Tokens::css(color)));
        b->setFont(Tokens::fuente(14, peso));
        b->setCursor(Qt::PointingHandCursor);
        QObject::connect(b, &QPushButton::clicked, w,
                         [w, respuesta] { Dialogos::cerrar(w, QVariant(respuesta)); });
        return b;
    };
    auto* cancelar = boton(u"Cancelar"_s, u"cancelarEliminarGrupo"_s, Tokens::textoFuerte, 500, false);
    auto* eliminar = boton(u"Eliminar"_s, u"confirmarEliminarGrupo"_s, Tokens::rojoMarca, 600, true);
    botones->addWidget(cancelar);
    botones->addWidget(eliminar);
    col->addLayout(botones);
    return w;
}

// Dentro de la ventana, sobre el asistente (que es una ruta del navegador raíz). Cerrado de otro modo (un
// clic fuera, Escape, la ventana que se va): no se confirma.
QCoro::Task<bool> confirmarConDialogo(QWidget* contexto)
{
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    const auto r = co_await Dialogos::mostrarComo<bool>(contexto, dialogoEliminarGrupo(), opciones, true);
    co_return r.value_or(false);
}

} // namespace GrupoEnlacesFormScreenInterno

using GrupoEnlacesFormScreenInterno::confirmarConDialogo;
using GrupoEnlacesFormScreenInterno::elegirFicheroSistema;
using GrupoEnlacesFormScreenInterno::iconoErrorGrupo;
using GrupoEnlacesFormScreenInterno::iconoInfoGrupo;

GrupoEnlacesFormScreen::GrupoEnlacesFormScreen(GrupoEnlacesController* controlador,
                                               std::function<void()> onCancelar,
                                               std::function<void()> onGuardado, QWidget* padre)
    : GrupoEnlacesFormScreen(controlador, std::move(onCancelar), std::move(onGuardado), Opciones(), padre)
{}

// Takes ownership of the controller, which must not be null, and keeps a reference to its state.
// The order matters: the widgets are built before cambiado is connected and before the load
// starts, because cargar emits that signal before its first wait and refrescar uses the widgets
// without checking them.
GrupoEnlacesFormScreen::GrupoEnlacesFormScreen(GrupoEnlacesController* controlador,
                                               std::function<void()> onCancelar,
                                               std::function<void()> onGuardado, Opciones opciones,
                                               QWidget* padre)
    : QWidget(padre), _controlador(controlador), _estado(controlador->estado()),
      _onCancelar(std::move(onCancelar)), _onGuardado(std::move(onGuardado)), _opciones(std::move(opciones))
{
    _controlador->setParent(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(Tokens::fondoPagina));
    setPalette(pal);
    _construir();
    connect(_controlador, &GrupoEnlacesController::cambiado, this, [this] { refrescar(); });
    cargarDatos();
}

// Suspended coroutines hold their own copy of the shared flag, so they can still read it once the
// screen is gone.
GrupoEnlacesFormScreen::~GrupoEnlacesFormScreen()
{
    *_vivo = false;
}

PasoGrupoWidget* GrupoEnlacesFormScreen::pasoWidget() const
{
    return _paso.data();
}

void GrupoEnlacesFormScreen::_construir()
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    _insignia =
        new InsigniaAsistente(QString(), QColor::fromRgba(Tokens::rojoMarca), 0, IconoMaterial(0xe2cc));
    QList<QWidget*> acciones;
    _pastillaDesactivado = new PastillaAsistente(u"Desactivado"_s, QColor::fromRgba(Tokens::textoTenue));
    acciones.append(_pastillaDesactivado);
    // Deleting is offered only for an existing group; a new one gets no menu.
    if (_estado.editando()) {
        auto* menu = new MenuAccionesAsistente(
            [] {
                return std::vector<MenuEmergenteShell::Opcion>{
                    {u"eliminar"_s, itemMenuAsistente(IconoMaterial(0xe872), u"Eliminar grupo"_s,
                                                      QColor::fromRgba(Tokens::rojoAviso))}};
            },
            [this](const QString& valor) {
                // The menu may be used while a save or deletion is running, so the busy mark is
                // checked here as well as in confirmarEliminar.
                if (valor == u"eliminar"_s && !_estado.guardando)
                    confirmarEliminar();
            });
        acciones.append(menu);
    }
    _cabecera = new CabeceraAsistente(
        _insignia, _estado.editando() ? u"Editar grupo"_s : u"Nuevo grupo"_s, QString(), acciones,
        [this] {
            if (_onCancelar)
                _onCancelar();
        },
        0.25);
    col->addWidget(_cabecera);

    // Positions in this list are cast straight to PasoGrupo by the lambdas below, so the list and
    // the enum must keep the same order.
    const auto& pasos = PasosGrupo::lista();
    auto irAIndice = [this](int i) { irA(static_cast<PasoGrupo>(i)); };
    auto completo = [this](int i) { return _estado.pasoCompleto(static_cast<PasoGrupo>(i)); };
    auto conError = [this](int i) { return _estado.pasoConError(static_cast<PasoGrupo>(i)); };
    // The figures given here are only starting values; the refrescar call that ends this method
    // puts in the real ones.
    _rail = new RailAsistente(pasos, 0, completo, conError, irAIndice, 0, 3, 0);
    _compacto = new ProgresoCompactoAsistente(pasos, 0, conError, irAIndice);
    _paso = PasoGrupoWidget::crear(this, _estado.pasoActual());
    _contenido =
        new ContenidoPasoAsistente(QVariant(static_cast<int>(_estado.pasoActual())), 1, {_paso.data()});
    // The button texts and flags are also provisional. The save action ignores clicks while a save
    // is in progress.
    _barra = new BarraInferiorAsistente(
        true, [this] { anterior(); }, u"Enlaces"_s, [this] { siguiente(); }, false, std::nullopt,
        Iconos::check,
        [this] {
            if (!_estado.guardando)
                guardar();
        },
        false);
    _cuerpo = new CuerpoAsistente(_rail, _compacto, _contenido, _barra);
    col->addWidget(_cuerpo, 1);
    refrescar();
}

// Reads the step and the direction of travel from the state, so _estado.irA has to run first.
// _paso is a guarded pointer and turns null if its widget is destroyed elsewhere.
void GrupoEnlacesFormScreen::_ponerPaso()
{
    _paso = PasoGrupoWidget::crear(this, _estado.pasoActual());
    _contenido->actualizar(QVariant(static_cast<int>(_estado.pasoActual())), _estado.direccion(),
                           {_paso.data()});
}

void GrupoEnlacesFormScreen::refrescar()
{
    const auto& e = _estado;
    const QString nombre = e.titulo.trimmed();
    // At most one of the two is filled: a newly chosen image wins over the stored address, and a
    // removed cover leaves both empty, so the badge gets just its icon.
    std::optional<QString> url;
    std::optional<QImage> imagen;
    if (e.imagenNueva)
        imagen = QImage::fromData(e.imagenNueva->bytes);
    else if (!e.imagenQuitada && e.imagenUrl && !e.imagenUrl->isEmpty())
        url = e.imagenUrl;
    // The badge measures completed steps out of three, so two completed steps give about 0.67.
    _insignia->actualizar(nombre, QColor::fromRgba(e.activo ? Tokens::rojoMarca : Tokens::textoTenue),
                          e.pasosCompletos() / 3.0, IconoMaterial(0xe2cc), url, imagen);
    _cabecera->setSubtitulo(nombre.isEmpty() ? u"Completa los pasos para crear la carpeta"_s : nombre);
    // The header measures position out of four, whatever has been completed: the third step, index
    // 2, gives 0.75.
    _cabecera->setProgreso((static_cast<int>(e.pasoActual()) + 1) / 4.0);
    _pastillaDesactivado->setVisible(!e.activo);

    const int actual = static_cast<int>(e.pasoActual());
    auto completo = [this](int i) { return _estado.pasoCompleto(static_cast<PasoGrupo>(i)); };
    auto conError = [this](int i) { return _estado.pasoConError(static_cast<PasoGrupo>(i)); };
    _rail->actualizar(actual, completo, conError, e.pasosCompletos(), 3,
                      static_cast<int>(e.todosLosErrores().size()));
    _compacto->actualizar(actual, conError);

    // Stays empty on the summary, which has no next step; the check also keeps actual + 1 inside
    // the enum.
    std::optional<QString> textoSiguiente;
    if (e.pasoActual() != PasoGrupo::resumen)
        textoSiguiente = PasosGrupo::asistente(static_cast<PasoGrupo>(actual + 1)).titulo;
    // When editing, the main button is there on every step, so one small change can be saved at
    // once. When creating, it appears only on the summary; on earlier steps it has no text.
    std::optional<QString> principal;
    if (e.editando())
        principal = u"Guardar cambios"_s;
    else if (e.pasoActual() == PasoGrupo::resumen)
        principal = u"Crear grupo"_s;
    _barra->actualizar(e.pasoActual() == PasoGrupo::datos, textoSiguiente, e.editando(), principal,
                       e.guardando);

    if (_paso)
        _paso->refrescar();
}

void GrupoEnlacesFormScreen::_mensaje(const QString& texto, const QString& icono, QRgb fondo)
{
    SnackBarUtils::mostrar(this, texto, icono, QColor::fromRgba(fondo));
}

void GrupoEnlacesFormScreen::irA(PasoGrupo paso)
{
    // Choosing the current step again must not rebuild its widget.
    if (paso == _estado.pasoActual())
        return;
    // The focused field gives up the focus while its step is still in place, before _ponerPaso
    // swaps the content. Focus held outside this screen is left alone.
    if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco))
        foco->clearFocus();
    // State first, then the widget, then the repaint: each one reads what the previous one left.
    _estado.irA(paso);
    _ponerPaso();
    refrescar();
}

// Does nothing on the summary, so the sum never leaves the enum; this and anterior rely on its
// values being consecutive.
void GrupoEnlacesFormScreen::siguiente()
{
    if (_estado.pasoActual() != PasoGrupo::resumen)
        irA(static_cast<PasoGrupo>(static_cast<int>(_estado.pasoActual()) + 1));
}

void GrupoEnlacesFormScreen::anterior()
{
    if (_estado.pasoActual() != PasoGrupo::datos)
        irA(static_cast<PasoGrupo>(static_cast<int>(_estado.pasoActual()) - 1));
}

QCoro::Task<> GrupoEnlacesFormScreen::cargarDatos()
{
    // Copied into the coroutine because this may be destroyed during the wait; *vivo must be
    // tested before any member is used.
    const auto vivo = _vivo;
    const bool ok = co_await _controlador->cargar();
    if (*vivo && !ok)
        _mensaje(u"Error al cargar los enlaces disponibles"_s, iconoErrorGrupo, Tokens::rojoMarca);
}

QCoro::Task<> GrupoEnlacesFormScreen::guardar()
{
    const auto vivo = _vivo;
    // A second press during a save ends here, before any call to the backend.
    if (_estado.guardando)
        co_return;
    // A name made only of spaces counts as empty. The screen moves to the data step first, so the
    // message appears next to the field that needs filling.
    if (_estado.titulo.trimmed().isEmpty()) {
        irA(PasoGrupo::datos);
        _mensaje(u"El nombre del grupo es obligatorio"_s, iconoErrorGrupo, Tokens::rojoMarca);
        co_return;
    }
    const bool ok = co_await _controlador->guardar();
    if (!*vivo)
        co_return;
    if (!ok) {
        _mensaje(u"Error al guardar el grupo"_s, iconoErrorGrupo, Tokens::rojoMarca);
        co_return;
    }
    // Kept as the last step because the callback may close this screen; in mostrarGrupoFlotante it
    // does.
    if (_onGuardado)
        _onGuardado();
}

QCoro::Task<> GrupoEnlacesFormScreen::confirmarEliminar()
{
    const auto vivo = _vivo;
    // Without a saved group there is nothing to delete, and during a save the question is not even
    // asked.
    if (!_estado.idGrupo() || _estado.guardando)
        co_return;
    const bool si = _opciones.confirmarEliminar ? co_await _opciones.confirmarEliminar(this)
                                                : co_await confirmarConDialogo(this);
    // The screen may have gone while the question was open, so the flag is tested before the
    // controller is used.
    if (!*vivo || !si)
        co_return;
    const bool ok = co_await _controlador->eliminar();
    if (!*vivo)
        co_return;
    if (!ok) {
        _mensaje(u"Error al eliminar el grupo"_s, iconoErrorGrupo, Tokens::rojoMarca);
        co_return;
    }
    // Deleting ends through the same callback as saving, so the opener gets true in both cases.
    if (_onGuardado)
        _onGuardado();
}

// Waits twice, for the file and for its processing, and checks after each wait that the screen is
// still there. The result stays in memory; nothing is uploaded until guardar.
QCoro::Task<> GrupoEnlacesFormScreen::elegirImagen()
{
    const auto vivo = _vivo;
    const auto bytes = _opciones.elegirFichero ? co_await _opciones.elegirFichero(this)
                                               : co_await elegirFicheroSistema(this);
    if (!*vivo || !bytes)
        co_return;
    auto imagen = co_await ImagenesGrupo::recortarYComprimirEnSegundoPlano(*bytes);
    if (!*vivo)
        co_return;
    if (!imagen) {
        // Lo que no es una imagen no se sube nunca.
        _mensaje(u"El fichero no es una imagen válida"_s, iconoErrorGrupo, Tokens::rojoMarca);
        co_return;
    }
    // The state changes only once the image has proved valid, so a cancelled or failed choice
    // keeps the earlier cover. Clearing imagenQuitada undoes a removal made before.
    _estado.imagenNueva = std::move(imagen);
    _estado.imagenQuitada = false;
    refrescar();
}

// Clears both the new image and the stored address, and marks the removal. The file in storage is
// not touched here: that is left for after a successful save.
void GrupoEnlacesFormScreen::quitarImagen()
{
    _estado.imagenNueva.reset();
    _estado.imagenUrl.reset();
    _estado.imagenQuitada = true;
    refrescar();
}

void GrupoEnlacesFormScreen::alternarExpandirUsuario(const QString& usuario)
{
    // remove tells whether the user was in the set: if so, the row was open and is now folded,
    // with nothing to load.
    if (_estado.usuariosExpandidos.remove(usuario)) {
        refrescar();
        return;
    }
    _estado.usuariosExpandidos.insert(usuario);
    // Sin cargar, o con instalaciones que se unieron al grupo después de su carga.
    const bool cargar =
        !_estado.permisosCargados(usuario) || !_estado.instalacionesSinCargar(usuario).isEmpty();
    refrescar();
    // Folding and opening a user again while the first load is running must not send a second
    // request.
    if (cargar && !_estado.cargandoPermisos.contains(usuario))
        cargarPermisosUsuario(usuario);
}

// Takes the user by value because a reference could be left dangling once the coroutine suspends.
QCoro::Task<> GrupoEnlacesFormScreen::cargarPermisosUsuario(QString usuario)
{
    const auto vivo = _vivo;
    const bool ok = co_await _controlador->cargarPermisos(std::move(usuario));
    if (*vivo && !ok)
        _mensaje(u"Error al cargar los permisos del usuario"_s, iconoErrorGrupo, Tokens::rojoMarca);
}

void GrupoEnlacesFormScreen::mostrarPickerUsuario()
{
    const auto candidatos = _estado.candidatosPicker();
    if (candidatos.isEmpty()) {
        _mensaje(u"Todos los usuarios ya tienen acceso a este grupo"_s, iconoInfoGrupo, TokensMensaje::aviso);
        return;
    }
    // Only one picker stays: an earlier one is scheduled for deletion before the new one replaces
    // it.
    if (_picker)
        _picker->deleteLater();
    _picker = new PickerUsuarioGrupo(
        candidatos,
        [this](const Json& fila) {
            // A row without "id" is read as a null value, and if no text comes out of it an empty
            // string is passed on.
            _estado.anadirUsuario(
                RegistrosGestor::texto(fila.value("id", Json(nullptr))).value_or(QString()));
            refrescar();
        },
        window());
}

QCoro::Task<bool> mostrarGrupoFlotante(QWidget* contexto, std::optional<Json> editar)
{
    // Con nombre antes de la espera: GCC 12 destruye dos veces un agregado o una lambda con capturas que se
    // crean en la expresión de un co_await.
    MenuFlotante::Constructor constructor = [editar](QWidget*) -> QWidget* {
        // The callbacks are created before the screen they must close, so they share this holder,
        // which is filled right after construction. It turns null with the screen, and closing
        // then does nothing.
        auto propio = std::make_shared<QPointer<QWidget>>();
        auto cerrar = [propio](bool valor) {
            if (*propio)
                MenuFlotante::cerrar(*propio, QVariant(valor));
        };
        // The controller gets no client, so it uses the shared one, and it belongs to the screen
        // from the constructor on.
        auto* pantalla = new GrupoEnlacesFormScreen(
            new GrupoEnlacesController(editar), [cerrar] { cerrar(false); }, [cerrar] { cerrar(true); });
        *propio = pantalla;
        return pantalla;
    };
    // Cancelling gives false, saving or deleting gives true, and a close without a value counts as
    // false.
    const auto r = co_await mostrarMenuFlotante<bool>(contexto, std::move(constructor));
    co_return r.value_or(false);
}
