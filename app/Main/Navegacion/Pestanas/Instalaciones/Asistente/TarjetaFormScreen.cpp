/*
 * Builds the frame around the steps of an installation wizard, or around its read-only sheet, and
 * keeps both in line with the state held by the controller. User actions change that state through
 * the controller or directly, and refrescar then copies it into header, rail, progress, bar and
 * current page; the controller's cambiado signal ends in the same refresh. Saving, deleting and
 * switching the active status are coroutines that can outlive the screen, so each keeps its own
 * copy of the shared _vivo flag and checks it after a wait before touching a member. A successful
 * operation ends in the _alGuardar callback, a failed one in a message with the wizard still open.
 */
#include "TarjetaFormScreen.h"

#include "DialogosTarjetaForm.h"
#include "PasoPlanificacion.h"
#include "PasosTarjetaForm.h"
#include "ResumenTarjetaForm.h"
#include "TokensAsistenteInstalacion.h"

#include "Kit/Asistente/BarraInferiorAsistente.h"
#include "Kit/Asistente/CabeceraAsistente.h"
#include "Kit/Asistente/ContenidoPasoAsistente.h"
#include "Kit/Asistente/CuerpoAsistente.h"
#include "Kit/Asistente/InsigniaAsistente.h"
#include "Kit/Asistente/MenuAccionesAsistente.h"
#include "Kit/Asistente/PastillaAsistente.h"
#include "Kit/Asistente/ProgresoCompactoAsistente.h"
#include "Kit/Asistente/RailAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Marco/SnackBarUtils.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <QApplication>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace TokensAI = TokensAsistenteInstalacion;

namespace TarjetaFormScreenInterno {

const QString iconoBloqueo = u"\ue14b"_s;
const QString iconoError = u"\ue000"_s;
const QString iconoCheck = u"\ue5ca"_s;
// Edificio con un más: la insignia de una instalación sin nombre todavía.
constexpr IconoMaterial iconoInsignia{0xe729};

// The match is exact and case-sensitive: "Verde" gives green, while "verde", an empty key or an
// unknown one falls through to the brand colour.
QColor colorClave(const QString& clave)
{
    if (clave == u"Verde"_s)
        return QColor::fromRgba(TokensAI::verde);
    if (clave == u"Amarillo"_s)
        return QColor::fromRgba(TokensAI::amarillo);
    if (clave == u"Azul"_s)
        return QColor::fromRgba(TokensAI::azul);
    if (clave == u"Rojo"_s)
        return QColor::fromRgba(TokensAI::rojo);
    return QColor::fromRgba(TokensAI::marca);
}

QString entrecomillado(const QString& texto)
{
    return u"\""_s + texto + u"\""_s;
}

} // namespace TarjetaFormScreenInterno

// The order of the body matters: the widgets must exist before cambiado is connected, because
// refrescar dereferences them, and the loads start last so that a signal they emit finds the
// connection made.
TarjetaFormScreen::TarjetaFormScreen(TarjetaFormController* controlador, std::function<void()> alCerrar,
                                     std::function<void()> alGuardar, AbrirPlantillas abrirPlantillas,
                                     Opciones opciones, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _alCerrar(std::move(alCerrar)),
      _alGuardar(std::move(alGuardar)), _abrirPlantillas(std::move(abrirPlantillas)),
      _opciones(std::move(opciones))
{
    // Takes ownership: the controller is destroyed with the screen, so references from estado()
    // are no longer valid after that.
    _controlador->setParent(this);
    // Without this flag a plain QWidget would not paint the Window colour set in the palette
    // below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(TokensAI::fondo));
    setPalette(pal);
    _construir();
    connect(_controlador, &TarjetaFormController::cambiado, this, [this] { refrescar(); });
    _controlador->cargar();
}

// Coroutines still waiting share this flag through their own shared_ptr; setting it to false is
// what makes them stop instead of using a destroyed screen.
TarjetaFormScreen::~TarjetaFormScreen()
{
    *_vivo = false;
}

// Null in the read-only sheet, which creates no step page, and also once the page has been
// destroyed, since _paso is a QPointer.
PasoTarjetaWidget* TarjetaFormScreen::pasoWidget() const
{
    return _paso.data();
}

// Read when the header is built; refrescar does not set it again. The sheet shows the stored name,
// while the wizard shows a fixed text that does not follow the name field.
QString TarjetaFormScreen::titulo() const
{
    const auto& e = estado();
    if (e.soloLectura()) {
        const QString nombre = e.editar() ? e.editar()->nombre() : QString();
        return nombre.isEmpty() ? u"Instalación"_s : nombre;
    }
    return e.editando() ? u"Editar instalación"_s : u"Nueva instalación"_s;
}

// In the wizard this follows the name being typed, so refrescar sets it each time. A name of
// blanks counts as empty: "  " shows the help text and " Norte " shows "Norte".
QString TarjetaFormScreen::subtitulo() const
{
    const auto& e = estado();
    if (e.soloLectura()) {
        const QString cliente = e.editar() ? e.editar()->cliente().value_or(QString()) : QString();
        return cliente.isEmpty() ? u"Ficha de la instalación"_s : cliente;
    }
    const QString nombre = e.nombre.trimmed();
    return nombre.isEmpty() ? u"Completa los pasos para darla de alta"_s : nombre;
}

// An installation that is out of service takes precedence over its preview colour, so the preview
// is not even computed for it. The brand colour covers both the wizard and a sheet without a
// preview.
QColor TarjetaFormScreen::colorInsignia() const
{
    const auto& e = estado();
    if (!e.soloLectura())
        return QColor::fromRgba(TokensAI::marca);
    if (e.editar() && e.editar()->baja())
        return QColor::fromRgba(TokensAI::baja);
    const auto preview = e.estadoPreview();
    return preview ? TarjetaFormScreenInterno::colorClave(preview->clave) : QColor::fromRgba(TokensAI::marca);
}

// No value means there is nothing to save from this step yet. Editing offers the button on every
// step, creating only on the summary, once the user has gone through to the end.
std::optional<QString> TarjetaFormScreen::textoGuardar() const
{
    const auto& e = estado();
    if (e.editando())
        return u"Guardar cambios"_s;
    if (e.paso() == Paso::resumen)
        return u"Crear instalación"_s;
    return std::nullopt;
}

void TarjetaFormScreen::_construir()
{
    const auto& e = estado();
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // Starts empty; the refrescar call that ends both branches of this method gives it its name,
    // colour and progress.
    _insignia = new InsigniaAsistente(QString(), QColor::fromRgba(TokensAI::marca), 0,
                                      TarjetaFormScreenInterno::iconoInsignia);
    QList<QWidget*> acciones;
    if (e.soloLectura() && e.editar() && e.editar()->baja())
        acciones.append(new PastillaAsistente(u"De baja"_s, QColor::fromRgba(TokensAI::pastillaBaja)));
    if (e.editando() && !e.soloLectura()) {
        // Captured by value, so the menu keeps the wording that matched the installation when the
        // screen was built.
        const bool deBaja = e.editar()->baja();
        _menu = new MenuAccionesAsistente(
            [deBaja] {
                std::vector<MenuEmergenteShell::Opcion> opciones;
                if (deBaja)
                    opciones.push_back(
                        {u"baja"_s, itemMenuAsistente(IconoMaterial(0xe929), u"Reactivar instalación"_s,
                                                      QColor::fromRgba(TokensAI::opcionReactivar))});
                else
                    opciones.push_back(
                        {u"baja"_s, itemMenuAsistente(IconoMaterial(0xe149), u"Dar de baja"_s,
                                                      QColor::fromRgba(TokensAI::opcionBaja))});
                opciones.push_back(
                    {u"eliminar"_s, itemMenuAsistente(Iconos::borrar, u"Eliminar definitivamente"_s,
                                                      QColor::fromRgba(TokensAI::opcionEliminar))});
                return opciones;
            },
            [this](const QString& valor) {
                // These values must match the ids given to the options above. Both wordings share
                // "baja", because alternarBaja reads the current status itself to know which way
                // to go.
                if (valor == u"baja"_s)
                    alternarBaja();
                else if (valor == u"eliminar"_s)
                    eliminar();
            });
        acciones.append(_menu);
    }
    // The sheet gets no progress at all. The wizard starts at one step out of the total, 1/8 with
    // eight steps, the same value refrescar works out for the first step.
    _cabecera = new CabeceraAsistente(
        _insignia, titulo(), subtitulo(), acciones,
        [this] {
            if (_alCerrar)
                _alCerrar();
        },
        e.soloLectura() ? std::nullopt : std::optional<double>(1.0 / EstadoTarjetaForm::totalPasos));
    col->addWidget(_cabecera);

    // The sheet ends here, so the rail, compact progress, content, bar and body stay null. That is
    // why refrescar and irA return early in read-only mode.
    if (e.soloLectura()) {
        _ficha = new FichaSoloLectura(this);
        col->addWidget(_ficha, 1);
        refrescar();
        return;
    }

    const auto& pasos = EstadoTarjetaForm::pasosAsistente();
    // A position in the list is cast straight to Paso, so the order of pasosAsistente must match
    // the values of the enum.
    auto irAIndice = [this](int i) { irA(static_cast<Paso>(i)); };
    auto completo = [this](int i) { return estado().pasoCompleto(static_cast<Paso>(i)); };
    auto conError = [this](int i) { return estado().pasoConError(static_cast<Paso>(i)); };
    _rail =
        new RailAsistente(pasos, 0, completo, conError, irAIndice, 0, EstadoTarjetaForm::pasosContables, 0);
    _compacto = new ProgresoCompactoAsistente(pasos, 0, conError, irAIndice);
    _paso = PasoTarjetaWidget::crear(this, e.paso());
    _contenido = new ContenidoPasoAsistente(QVariant(static_cast<int>(e.paso())), 1, {_paso.data()});
    // The bar is created as on the first step: first-step flag set and the location step announced
    // as next. The refresh below replaces these with what the state says.
    _barra = new BarraInferiorAsistente(
        true, [this] { anterior(); }, EstadoTarjetaForm::asistente(Paso::ubicacion).titulo,
        [this] { siguiente(); }, e.editando(), textoGuardar(),
        e.editando() ? IconoMaterial(0xe161) : Iconos::check, [this] { guardarFormulario(); }, false);
    _cuerpo = new CuerpoAsistente(_rail, _compacto, _contenido, _barra);
    col->addWidget(_cuerpo, 1);
    refrescar();
}

// Must run after the state has changed step, since the page and the direction of the move are both
// read from it. _paso is replaced first, so a later refresh reaches the new page.
void TarjetaFormScreen::_ponerPaso()
{
    const auto& e = estado();
    _paso = PasoTarjetaWidget::crear(this, e.paso());
    _contenido->actualizar(QVariant(static_cast<int>(e.paso())), e.direccion(), {_paso.data()});
}

void TarjetaFormScreen::refrescar()
{
    const auto& e = estado();
    if (e.soloLectura()) {
        // The sheet uses the stored name, not the form field, and its badge is shown complete
        // (1.0) because there are no steps to count.
        const QString nombre = e.editar() ? e.editar()->nombre().trimmed() : QString();
        _insignia->actualizar(nombre, colorInsignia(), 1.0, TarjetaFormScreenInterno::iconoInsignia);
        if (_ficha)
            _ficha->refrescar();
        return;
    }
    // The conversion to double keeps the fraction: 3 complete steps out of 6 give 0.5, where
    // integer division would give 0.
    _insignia->actualizar(e.nombre.trimmed(), colorInsignia(),
                          e.pasosCompletos() / double(EstadoTarjetaForm::pasosContables),
                          TarjetaFormScreenInterno::iconoInsignia);
    _cabecera->setSubtitulo(subtitulo());
    const int actual = static_cast<int>(e.paso());
    // Measures position, not completion: with eight steps, index 0 gives 1/8 and index 7 gives
    // 1.0, even if earlier steps have errors.
    _cabecera->setProgreso((actual + 1) / double(EstadoTarjetaForm::totalPasos));

    auto completo = [this](int i) { return estado().pasoCompleto(static_cast<Paso>(i)); };
    auto conError = [this](int i) { return estado().pasoConError(static_cast<Paso>(i)); };
    _rail->actualizar(actual, completo, conError, e.pasosCompletos(), EstadoTarjetaForm::pasosContables,
                      static_cast<int>(e.todosLosErrores().size()));
    _compacto->actualizar(actual, conError);
    // Stays without value on the last step, where no step follows.
    std::optional<QString> textoSiguiente;
    if (const auto s = e.siguiente())
        textoSiguiente = EstadoTarjetaForm::asistente(*s).titulo;
    _barra->actualizar(e.paso() == Paso::datos, textoSiguiente, e.editando(), textoGuardar(), e.guardando);
    if (_paso)
        _paso->refrescar();
}

void TarjetaFormScreen::_mensaje(const QString& texto, const QString& icono, QRgb fondo)
{
    SnackBarUtils::mostrar(this, texto, icono, QColor::fromRgba(fondo));
}

// Asking for the current step does nothing, not even a refresh. The check made on leaving the
// controls step is not awaited, so the move goes on at once.
void TarjetaFormScreen::irA(Paso paso)
{
    auto& e = estado();
    if (e.soloLectura() || paso == e.paso())
        return;
    // Al salir de los controles se vuelve a mirar si la instalación enseña alguno.
    if (e.paso() == Paso::controles)
        _controlador->comprobarControlesVisibles();
    // Done before the step changes, so the field being edited gets its focus-out while its page
    // and its step are still the current ones.
    if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco))
        foco->clearFocus();
    setFocusProxy(nullptr);
    // State first, then the page built from it, then the frame: the two calls below read the step
    // set here.
    e.irA(paso);
    _ponerPaso();
    refrescar();
}

void TarjetaFormScreen::siguiente()
{
    if (const auto s = estado().siguiente())
        irA(*s);
}

void TarjetaFormScreen::anterior()
{
    if (const auto a = estado().anterior())
        irA(*a);
}

// Validates the whole form, not just the visible step, and calls the backend only when no step has
// errors. A second press while a save is running is ignored through guardando.
QCoro::Task<> TarjetaFormScreen::guardarFormulario()
{
    const auto vivo = _vivo;
    auto& e = estado();
    if (e.guardando || e.soloLectura())
        co_return;
    // A copy of step and message pairs, so it stays valid while visitarTodos changes the state.
    const auto errores = e.todosLosErrores();
    if (!errores.empty()) {
        // Cada paso con errores enseña su marca; se va al primero.
        e.visitarTodos();
        _mensaje(errores.front().second, TarjetaFormScreenInterno::iconoBloqueo, TokensAI::mensajeError);
        // irA would return without redrawing if the first error is on the current step, so the new
        // marks need an explicit refresh here.
        if (errores.front().first == e.paso())
            refrescar();
        else
            irA(errores.front().first);
        co_return;
    }
    // Taken before the wait, so the final message tells what was asked for, whatever the state
    // holds after saving.
    const bool nueva = !e.editando();
    const auto r = co_await _controlador->guardar();
    if (!*vivo)
        co_return;
    if (!r.ok()) {
        _mensaje(u"No se pudo guardar la instalación"_s, TarjetaFormScreenInterno::iconoError,
                 TokensAI::mensajeError);
        co_return;
    }
    const QStringList& sinImagen = _controlador->imagenesNoSubidas();
    // Still a success, so the callback below runs as well. Titles "A" and "B" are joined as «A»,
    // «B».
    if (!sinImagen.isEmpty()) {
        // Guardada, pero una imagen no llegó: el enlace sigue con la de antes (o sin la capa nueva).
        const QString titulos = u"«"_s + sinImagen.join(u"», «"_s) + u"»"_s;
        _mensaje((nueva ? u"Instalación creada, pero no se pudo subir la imagen de "_s
                        : u"Instalación actualizada, pero no se pudo subir la imagen de "_s) +
                     titulos,
                 TarjetaFormScreenInterno::iconoError, TokensAI::mensajeParcial);
    } else {
        _mensaje(nueva ? u"Instalación creada"_s : u"Instalación actualizada"_s,
                 TarjetaFormScreenInterno::iconoCheck, TokensAI::mensajeExito);
    }
    if (_alGuardar)
        _alGuardar();
}

// Two waits, the question and the deletion, and the screen may be gone after either, hence the
// check after each one.
QCoro::Task<> TarjetaFormScreen::eliminar()
{
    const auto vivo = _vivo;
    const auto& e = estado();
    if (!e.editando() || e.soloLectura() || e.guardando)
        co_return;
    const QString nombre = e.editar()->nombre();
    // Con nombre antes de la espera: GCC 12 destruye dos veces un agregado creado en la expresión de un
    // co_await.
    Pregunta pregunta{u"Eliminar"_s,
                      u"Se borrará "_s + TarjetaFormScreenInterno::entrecomillado(nombre) +
                          u" junto con sus enlaces y permisos. Esta acción no se puede deshacer."_s,
                      u"Eliminar definitivamente"_s, true};
    const bool si = co_await confirmar(std::move(pregunta));
    // Cancelling leaves the state untouched and shows no message.
    if (!*vivo || !si)
        co_return;
    const bool ok = co_await _controlador->eliminar();
    if (!*vivo)
        co_return;
    if (!ok) {
        _mensaje(u"No se pudo eliminar la instalación"_s, TarjetaFormScreenInterno::iconoError,
                 TokensAI::mensajeError);
        co_return;
    }
    if (_alGuardar)
        _alGuardar();
}

QCoro::Task<> TarjetaFormScreen::alternarBaja()
{
    const auto vivo = _vivo;
    const auto& e = estado();
    if (!e.editando() || e.soloLectura() || e.guardando)
        co_return;
    const QString nombre = TarjetaFormScreenInterno::entrecomillado(e.editar()->nombre());
    // Read before the question, so that the text describes the status the user sees. Neither
    // question sets destructiva, unlike the one for deleting.
    const bool deBaja = e.editar()->baja();
    Pregunta pregunta =
        deBaja
            ? Pregunta{u"Reactivar"_s, nombre + u" volverá a estar activa."_s, u"Reactivar instalación"_s}
            : Pregunta{u"Dar de baja"_s,
                       nombre + u" dejará de aparecer en Mis Instalaciones y en el mapa. Podrás reactivarla "
                                u"más adelante."_s,
                       u"Dar de baja"_s};
    const bool si = co_await confirmar(std::move(pregunta));
    if (!*vivo || !si)
        co_return;
    const bool ok = co_await _controlador->alternarBaja();
    if (!*vivo)
        co_return;
    if (!ok) {
        _mensaje(u"No se pudo cambiar el estado de la instalación"_s, TarjetaFormScreenInterno::iconoError,
                 TokensAI::mensajeError);
        co_return;
    }
    if (_alGuardar)
        _alGuardar();
}

// The question is taken by value: the coroutine then owns its texts for as long as the answer
// takes. It touches no member after the wait, so checking that the screen is alive falls to the
// caller.
QCoro::Task<bool> TarjetaFormScreen::confirmar(Pregunta pregunta)
{
    if (_opciones.confirmar)
        co_return co_await _opciones.confirmar(this, std::move(pregunta));
    co_return co_await preguntarAsistenteInstalacion(this, pregunta.accion, pregunta.mensaje, pregunta.titulo,
                                                     pregunta.destructiva);
}

QCoro::Task<> TarjetaFormScreen::abrirSelectorUbicacion()
{
    const auto vivo = _vivo;
    if (estado().soloLectura())
        co_return;
    // Passed apart from the centre, so the selector can tell a point already chosen from the
    // default centre, used when there is none.
    const std::optional<PosicionGeo> actual = estado().ubicacion;
    const PosicionGeo centro = actual.value_or(centroPorDefecto);
    const auto punto = _opciones.elegirUbicacion
                           ? co_await _opciones.elegirUbicacion(this, centro, actual)
                           : co_await MapaSelectorDialog::elegirEn(this, centro, actual);
    // No point means the selection was cancelled, and the earlier location stays.
    if (!*vivo || !punto)
        co_return;
    estado().ubicacion = *punto;
    refrescar();
}

void TarjetaFormScreen::quitarUbicacion()
{
    estado().ubicacion.reset();
    refrescar();
}

// The action is held by value because it runs after the calendar closes, when the caller's own
// copy may no longer exist.
QCoro::Task<> TarjetaFormScreen::seleccionarFecha(std::function<void(QDateTime)> accion,
                                                  std::optional<QDateTime> actual)
{
    const auto vivo = _vivo;
    if (estado().soloLectura())
        co_return;
    // Converted to local time before taking the day: 23:30 UTC on the 9th is the 10th at UTC+1,
    // and the calendar must open on that day.
    const QDate inicial =
        actual ? actual->toLocalTime().date() : Reloj::actual().ahora().toLocalTime().date();
    const auto dia = _opciones.elegirFecha ? co_await _opciones.elegirFecha(this, inicial)
                                           : co_await SelectorFechaDialog::elegirEn(this, inicial);
    if (!*vivo || !dia || !dia->isValid())
        co_return;
    // The action changes the state first and the refresh then shows it; the other way round the
    // page would keep the old date.
    accion(QDateTime(*dia, QTime(0, 0)));
    refrescar();
}

// Needs no liveness check, since nothing of the screen is used once the legend closes.
QCoro::Task<> TarjetaFormScreen::mostrarLeyenda()
{
    co_await mostrarLeyendaColores(this);
}
