/*
 * Builds the notification preferences screen and keeps it in step with its controller, which holds
 * the stored record, the save state and the test result. User input goes one way: each control
 * calls back into the controller, mostly as a small function that edits the record. The
 * controller's cambiado signal then leads to actualizar, which copies the whole state back into
 * the widgets. The cards are created the first time a record is available, because their builders
 * read it directly; until then a spinner or an error page is shown. mostrarPreferenciasAvisos at
 * the end creates controller and screen together inside a floating menu.
 */
#include "PreferenciasAvisosScreen.h"

#include "CentroAvisos.h"
#include "NotificacionesServicio.h"
#include "PickerInstalacion.h"
#include "PiezasPreferenciasAvisos.h"
#include "PreferenciasAvisosController.h"
#include "TokensAvisos.h"

#include "Kit/Asistente/BotonAnadirAsistente.h"
#include "Kit/Asistente/CabeceraAsistente.h"
#include "Kit/Asistente/NotaAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Flotantes/MenuFlotante.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PreferenciasAvisosScreenInterno {

using namespace TokensAvisos;

constexpr IconoMaterial iconoFiltro{0xe152};
constexpr IconoMaterial iconoTemporizador{0xe425};
constexpr IconoMaterial iconoNoche{0xef44};
constexpr IconoMaterial iconoNoMolestar{0xe644};
constexpr IconoMaterial iconoSilencio{0xe04f};
constexpr IconoMaterial iconoOrdenador{0xe30c};
constexpr IconoMaterial iconoEnviar{0xe163};
constexpr IconoMaterial iconoInformacion{0xe88e};
constexpr IconoMaterial iconoActualizar{0xe923};
constexpr IconoMaterial iconoAdvertencia{0xe002};
// Milliseconds as a plain int, shared by the two folds that follow a switch, so both open at the
// same pace; the test result has its own shorter time below.
constexpr int duracionPlegadoMs = 260;
constexpr int duracionResultadoMs = 220;
constexpr auto duracionAtenuado = 200ms;
// Opacidad de las tarjetas 2 a 5 con los avisos apagados.
constexpr double opacidadAtenuada = 0.4;

// The first value of each pair is the wait in minutes and the second its label, so 120 appears as
// "2 h". The list is built on the first call and then shared by both wait selectors, so an option
// added here reaches both.
const BarraEsperas::Opciones& opcionesEspera()
{
    static const BarraEsperas::Opciones opciones{{0, u"Al momento"_s}, {15, u"15 min"_s}, {30, u"30 min"_s},
                                                 {60, u"1 h"_s},       {120, u"2 h"_s},   {240, u"4 h"_s}};
    return opciones;
}

// The switch has no default on purpose of coverage: a new Guardado value can then raise the
// compiler's unhandled-case warning. The empty string after it covers a value outside the
// enumeration.
QString subtituloDe(PreferenciasAvisosController::Guardado g)
{
    switch (g) {
    case PreferenciasAvisosController::Guardado::nada:
        return u"Qué avisos recibes y cuándo"_s;
    case PreferenciasAvisosController::Guardado::guardando:
        return u"Guardando…"_s;
    case PreferenciasAvisosController::Guardado::guardado:
        return u"Cambios guardados"_s;
    case PreferenciasAvisosController::Guardado::error:
        return u"No se pudieron guardar los cambios"_s;
    }
    return {};
}

// Returns a label without a parent; the caller has to put it in a layout or stack, which then owns
// it.
QLabel* textoGrisCentrado(const QString& texto)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(14, 400));
    l->setStyleSheet(u"color: "_s + Tokens::css(textoGris));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// Sobre una tarjeta apagada, el fondo de la pantalla al 60 %: se ve como la tarjeta al 40 % y se queda con
// los clics.
class VeloTarjeta : public QWidget
{
public:
    // The veil is a child of the card but in no layout, so nothing resizes it on its own. It
    // copies the card's rectangle here and follows later changes through the event filter. It
    // starts hidden, which leaves the card usable.
    explicit VeloTarjeta(QWidget* tarjeta) : QWidget(tarjeta), _anim(new Animacion(duracionAtenuado, this))
    {
        setObjectName(u"veloTarjeta"_s);
        tarjeta->installEventFilter(this);
        setGeometry(tarjeta->rect());
        // Visibility follows the animation value, so on the way back the veil stays up while it
        // fades and hides on reaching 0. A veil left visible at 0 would be transparent yet still
        // lie over the controls.
        connect(_anim, &Animacion::cambiado, this, [this] {
            setVisible(_anim->valor() > 0);
            update();
        });
        hide();
    }
    void setActivo(bool activo, bool animar)
    {
        // Shown before the animation starts, because the value is still 0 at that point and the
        // fade-in would have nothing to paint on. Raising it puts it above siblings added to the
        // card since the veil was made.
        if (activo) {
            show();
            raise();
        }
        if (!animar)
            _anim->setValor(activo ? 1.0 : 0.0);
        else
            activo ? _anim->adelante() : _anim->atras();
        // Covers the moment before the animation reports anything: when activating it is visible
        // even at 0, and when deactivating it stays until the value has dropped to 0.
        setVisible(activo || _anim->valor() > 0);
        update();
    }

protected:
    // The event is only observed: the base class result is returned, so the card still handles its
    // own resize.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == parent() && evento->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(objeto, evento);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // With opacidadAtenuada at 0.4 the full veil has alpha 0.6, leaving 0.4 of the card's own
        // colour; halfway through the animation, at 0.5, the alpha is 0.3. The match with a
        // translucent card holds only while the veil uses the same colour as the screen behind it.
        p.fillRect(rect(), Tokens::conAlfa(fondoPreferencias, (1.0 - opacidadAtenuada) * _anim->valor()));
    }

private:
    Animacion* _anim;
};

// El botón de cerrar de una instalación silenciada.
class BotonQuitar : public QAbstractButton
{
public:
    explicit BotonQuitar(QWidget* padre = nullptr) : QAbstractButton(padre)
    {
        setToolTip(u"Volver a avisar"_s);
        // The button paints just an icon, so the accessible name is what a screen reader can
        // announce.
        setAccessibleName(u"Volver a avisar"_s);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint on entering and leaving. paintEvent reads underMouse(), so without this
        // the circle and the highlighted icon could appear late or linger.
        setAttribute(Qt::WA_Hover);
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(destacado, 0.08));
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        Iconos::cerrar.pintar(p, QRectF(rect()), 18, QColor::fromRgba(underMouse() ? destacado : textoGris));
    }
};

// Una instalación silenciada: el edificio, su nombre y el botón de volver a avisar.
class FilaSilenciada : public QWidget
{
public:
    // Takes the action to run as a callback and knows nothing of the controller. The object name
    // carries the installation id, so each row can be located by it.
    FilaSilenciada(qint64 id, const QString& nombre, std::function<void()> quitar, QWidget* padre = nullptr)
        : QWidget(padre)
    {
        setObjectName(u"silenciada-"_s + QString::number(id));
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(4, 2, 0, 2);
        fila->setSpacing(10);
        // An empty widget that only reserves the square in the layout; the icon is painted by this
        // row's paintEvent at that widget's geometry.
        _icono = new QWidget;
        _icono->setFixedSize(24, 24);
        fila->addWidget(_icono);
        _nombre = new QLabel;
        _nombre->setFont(Tokens::fuente(14, 500));
        _nombre->setStyleSheet(u"color: "_s + Tokens::css(textoFuerte));
        _nombre->setMinimumWidth(40);
        // Ignored makes the layout disregard the text's natural width. Otherwise a long name would
        // widen the row instead of being shortened, and push the remove button out.
        _nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        fila->addWidget(_nombre, 1);
        auto* quitarBoton = new BotonQuitar;
        quitarBoton->setObjectName(u"quitar"_s);
        fila->addWidget(quitarBoton);
        connect(quitarBoton, &QAbstractButton::clicked, this, [quitar = std::move(quitar)] { quitar(); });
        setNombre(nombre);
    }
    // Keeps the complete name apart from the label, whose text may be cut, and offers it as the
    // tooltip.
    void setNombre(const QString& nombre)
    {
        _texto = nombre;
        _nombre->setToolTip(nombre);
        elidir();
    }

protected:
    void resizeEvent(QResizeEvent*) override { elidir(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Iconos::edificio.pintar(p, QRectF(_icono->geometry()), 20, QColor::fromRgba(destacado));
    }

private:
    // Always cuts from _texto and not from what the label shows; starting from the label, a name
    // shortened once could not grow back when the row widens. The floor of 20 pixels avoids asking
    // for a zero or tiny width.
    void elidir()
    {
        _nombre->setText(
            _nombre->fontMetrics().elidedText(_texto, Qt::ElideRight, std::max(20, _nombre->width())));
    }

    QWidget* _icono;
    QLabel* _nombre;
    QString _texto;
};

// Like the label helper above, it returns a widget with no parent, to be adopted by the card that
// receives it.
QWidget* divisor()
{
    auto* d = new QFrame;
    d->setFixedHeight(1);
    d->setStyleSheet(u"background: "_s + Tokens::css(bordeControl) + u"; border: none;"_s);
    return d;
}

} // namespace PreferenciasAvisosScreenInterno

// Takes ownership of the controller and starts its load, so a controller must be given to one
// screen only. An empty cerrar is valid and means the screen closes the floating menu that
// contains it.
PreferenciasAvisosScreen::PreferenciasAvisosScreen(PreferenciasAvisosController* controlador,
                                                   std::function<void()> cerrar, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _cerrar(std::move(cerrar))
{
    using namespace PreferenciasAvisosScreenInterno;
    setObjectName(u"preferenciasAvisos"_s);
    // From here the controller lives exactly as long as the screen unless deleted earlier, so
    // callers must not keep it in another owner.
    _controlador->setParent(this);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    // The veils are painted with this same colour; changing one without the other would turn the
    // dimming into a visible tint.
    paleta.setColor(QPalette::Window, QColor::fromRgba(fondoPreferencias));
    setPalette(paleta);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto cerrarPantalla = [this] {
        if (_cerrar)
            _cerrar();
        else
            MenuFlotante::cerrar(this);
    };
    _cabecera =
        new CabeceraAsistente(new InsigniaIcono(Iconos::ajustes), u"Notificaciones"_s,
                              subtituloDe(_controlador->guardado()), {}, cerrarPantalla, std::nullopt);
    columna->addWidget(_cabecera);
    auto* cuerpo = new QWidget;
    _cuerpo = new QStackedLayout(cuerpo);
    _error = textoGrisCentrado(u"No se pudieron cargar tus preferencias."_s);
    _error->setObjectName(u"errorCarga"_s);
    _cargando = new QWidget;
    auto* c = new QVBoxLayout(_cargando);
    c->addStretch(1);
    c->addWidget(new CirculoCargandoAvisos, 0, Qt::AlignHCenter);
    c->addStretch(1);
    // The first page added to a QStackedLayout becomes the current one, so the spinner is the
    // initial page.
    _cuerpo->addWidget(_cargando);
    _cuerpo->addWidget(_error);
    columna->addWidget(cuerpo, 1);
    connect(_controlador, &PreferenciasAvisosController::cambiado, this,
            &PreferenciasAvisosScreen::actualizar);
    // The signal is connected and the current state painted before the load starts, so no change
    // made during the load is missed.
    actualizar();
    // The callback is empty because the screen takes nothing from the task's end; it reads the
    // outcome from the controller in actualizar.
    QCoro::connect(_controlador->cargar(), this, [] {});
}

// Children are deleted in the QWidget destructor, after this class's own members are gone. A
// signal emitted by the controller at that point would run actualizar on a half-destroyed screen,
// hence the explicit disconnect here.
PreferenciasAvisosScreen::~PreferenciasAvisosScreen()
{
    // Sin avisos a una pantalla que ya se va; el controlador (y su guardado pendiente) se va con ella.
    disconnect(_controlador, nullptr, this, nullptr);
}

QString PreferenciasAvisosScreen::subtituloActual() const
{
    return PreferenciasAvisosScreenInterno::subtituloDe(_controlador->guardado());
}

// Valid names are the keys inserted by the card builders: activas, sinConexion, resueltas and
// noMolestar. Another name, or a call before the cards exist, gives null.
FilaInterruptor* PreferenciasAvisosScreen::interruptor(const QString& nombre) const
{
    return _interruptores.value(nombre);
}

// Empty until the cards are built, and also afterwards when the controller offers fewer than two
// severities.
QList<ChipSeveridad*> PreferenciasAvisosScreen::chips() const
{
    return _chips;
}

// The button is replaced whenever sending starts or ends, so ask for it again instead of keeping
// the pointer.
QWidget* PreferenciasAvisosScreen::botonPrueba() const
{
    return _botonPrueba;
}

// Rereads the full state each time instead of receiving what changed, so it can be called at any
// moment after the constructor has set up the header and pages. A load error takes precedence over
// a record, and either early return leaves the cards as they were.
void PreferenciasAvisosScreen::actualizar()
{
    using namespace PreferenciasAvisosScreenInterno;
    // Comes before the early returns so that the header is refreshed in the error and loading
    // states too.
    _cabecera->setSubtitulo(subtituloDe(_controlador->guardado()));
    if (_controlador->errorCarga()) {
        _cuerpo->setCurrentWidget(_error);
        return;
    }
    const auto& registro = _controlador->registro();
    if (!registro) {
        _cuerpo->setCurrentWidget(_cargando);
        return;
    }
    // Must stay below the check on registro, since the card builders dereference it, and above the
    // lines that follow, which use the widgets those builders create.
    if (!_construida)
        construir();
    const PreferenciasNotificaciones& r = *registro;
    // These keys must match the ones used in the builders: a misspelt one yields null and is
    // dereferenced straight away.
    _interruptores.value(u"activas"_s)->setValor(r.activas);
    _interruptores.value(u"activas"_s)
        ->setSubtitulo(r.activas ? u"Te avisamos de las alarmas de las instalaciones que puedes ver."_s
                                 : u"No recibirás avisos de alarmas."_s);
    // No set means every severity is wanted, so all chips are lit. A set with a single code lights
    // that chip alone, and a set that is present but empty lights none.
    for (ChipSeveridad* chip : std::as_const(_chips))
        chip->setElegido(!r.severidades || r.severidades->contains(chip->codigo()));
    _interruptores.value(u"sinConexion"_s)->setValor(r.avisarSinConexion);
    _interruptores.value(u"resueltas"_s)->setValor(r.avisarResueltas);
    _esperaAlarmas->setMinutos(r.esperaAlarmasMin);
    _esperaSinConexion->setMinutos(r.esperaSinConexionMin);
    // The wait for disconnections matters only if those notices are wanted, so its selector folds
    // away with the switch.
    _plegableSinConexion->setAbierto(r.avisarSinConexion);
    _interruptores.value(u"noMolestar"_s)->setValor(r.conSilencio());
    _plegableHoras->setAbierto(r.conSilencio());
    // Without a stored hour the button keeps what it already shows, either the default given in
    // tarjetaSilencio or the last hour set, rather than jumping to an invalid time.
    if (r.silencioDesde)
        _desde->setHora(*r.silencioDesde);
    if (r.silencioHasta)
        _hasta->setHora(*r.silencioHasta);
    actualizarSilenciadas();
    actualizarPrueba();
    // Con los avisos apagados, las tarjetas 2 a 5 se atenúan y no responden (la de la prueba sigue).
    const bool atenuar = !r.activas;
    // Acts on a change only, so the many other updates, such as a save finishing, do not start the
    // fade again.
    if (atenuar != _atenuadas) {
        _atenuadas = atenuar;
        // Positions come from the order of the array in construir: 0 is the main switch, which
        // must stay usable to turn notices back on, and 5 is the device card. Disabling the cards
        // also stops the keyboard, which a veil on top would not.
        for (int i = 1; i <= 4 && i < _tarjetas.size(); ++i)
            _tarjetas[i]->setEnabled(!atenuar);
        // The cast relies on _velos holding nothing but VeloTarjeta objects. While the screen is
        // not yet visible the veil is set directly, so opening with notices off shows the cards
        // already dimmed.
        for (QWidget* v : std::as_const(_velos))
            static_cast<VeloTarjeta*>(v)->setActivo(atenuar, isVisible());
    }
}

// Runs once, guarded by _construida in actualizar, and needs a loaded record. It creates the
// widgets with the record's values; actualizar continues right after it and fills in what is left,
// such as the silenced rows.
void PreferenciasAvisosScreen::construir()
{
    using namespace PreferenciasAvisosScreenInterno;
    _construida = true;
    auto* area = new QScrollArea;
    area->setObjectName(u"listaPreferencias"_s);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the screen's own background show through the scroll area.
    area->viewport()->setAutoFillBackground(false);
    auto* contenido = new QWidget;
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(20, 12, 20, 20);
    columna->setSpacing(0);
    // The order here is both the order on screen and the index used for dimming, so moving or
    // inserting a card means revising the 1 to 4 ranges here and in actualizar. The number beside
    // each card is the delay handed to its entrance effect.
    const std::pair<QWidget*, int> tarjetas[] = {
        {tarjetaActivas(), 0},    {tarjetaQueAvisa(), 50},     {tarjetaCuando(), 75},
        {tarjetaSilencio(), 100}, {tarjetaSilenciadas(), 150}, {tarjetaDispositivo(), 200},
    };
    int i = 0;
    for (const auto& [tarjeta, retraso] : tarjetas) {
        _tarjetas.append(tarjeta);
        // Each veil is parented to its card, so it moves with it when the card is placed inside
        // the entrance widget below.
        if (i >= 1 && i <= 4)
            _velos.append(new VeloTarjeta(tarjeta));
        auto* aparicion = new AparicionSuave(tarjeta, retraso);
        aparicion->setObjectName(u"aparicion-"_s + QString::number(i));
        columna->addWidget(aparicion);
        ++i;
    }
    columna->addStretch(1);
    AreaTransparente::ponerContenido(area, contenido);
    // Las tarjetas se pintan a través de su efecto de entrada, que sigue puesto: al desplazar la lista se
    // pinta entera de nuevo, o la ventana se quedaba con parte de lo de antes.
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, contenido, qOverload<>(&QWidget::update));
    _lista = area;
    _cuerpo->addWidget(area);
    // Adding a page to a stack that already has one does not switch to it, so the list has to be
    // selected explicitly.
    _cuerpo->setCurrentWidget(area);
}

// Shows the pattern shared by the other cards: the callback holds a QPointer to the controller,
// does nothing if it is gone, and passes cambiar a function that edits one field. The subtitle is
// left empty because actualizar sets it according to the value.
QWidget* PreferenciasAvisosScreen::tarjetaActivas()
{
    const auto& r = *_controlador->registro();
    QPointer<PreferenciasAvisosController> c = _controlador;
    auto* fila = new FilaInterruptor(
        Iconos::campanaSonando, u"Avisos de alarmas"_s, QString(), r.activas, [c](bool v) {
            if (c)
                c->cambiar([v](PreferenciasNotificaciones& p) { p.activas = v; });
        });
    fila->setObjectName(u"interruptor-activas"_s);
    _interruptores.insert(u"activas"_s, fila);
    return new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {fila});
}

QWidget* PreferenciasAvisosScreen::tarjetaQueAvisa()
{
    using namespace PreferenciasAvisosScreenInterno;
    const auto& r = *_controlador->registro();
    QPointer<PreferenciasAvisosController> c = _controlador;
    QList<QWidget*> hijos;
    // With a single severity, or none, there is nothing to choose, so the label, the chips and the
    // divider are all left out.
    if (_controlador->ofrecidas().size() > 1) {
        auto* etiqueta = new QLabel(u"Severidad de las alarmas"_s);
        etiqueta->setFont(Tokens::fuente(13, 600));
        etiqueta->setStyleSheet(u"color: "_s + Tokens::css(textoLinea));
        hijos.append(etiqueta);
        auto* filaChips = new QWidget;
        auto* fila = new QHBoxLayout(filaChips);
        fila->setContentsMargins(0, 2, 0, 6);
        fila->setSpacing(8);
        for (const auto& [codigo, texto] : _controlador->ofrecidas()) {
            auto* chip = new ChipSeveridad(codigo, texto);
            chip->setElegido(!r.severidades || r.severidades->contains(codigo));
            // The code is copied into the callback by name because it comes from a structured
            // binding of the loop, and the click happens long after that loop has ended.
            connect(chip, &QAbstractButton::clicked, this, [c, codigo = codigo] {
                if (c)
                    c->alternarSeveridad(codigo);
            });
            _chips.append(chip);
            fila->addWidget(chip);
        }
        fila->addStretch(1);
        hijos.append(filaChips);
        hijos.append(divisor());
    }
    auto* sinConexion = new FilaInterruptor(
        Iconos::wifiApagado, u"Equipos sin conexión"_s,
        u"Cuando una instalación deja de comunicar con el cloud."_s, r.avisarSinConexion, [c](bool v) {
            if (c)
                c->cambiar([v](PreferenciasNotificaciones& p) { p.avisarSinConexion = v; });
        });
    sinConexion->setObjectName(u"interruptor-sinConexion"_s);
    _interruptores.insert(u"sinConexion"_s, sinConexion);
    auto* resueltas = new FilaInterruptor(
        Iconos::checkCirculo, u"Cuando se resuelven"_s,
        u"Un aviso más cuando una alarma deja de estar activa."_s, r.avisarResueltas, [c](bool v) {
            if (c)
                c->cambiar([v](PreferenciasNotificaciones& p) { p.avisarResueltas = v; });
        });
    resueltas->setObjectName(u"interruptor-resueltas"_s);
    _interruptores.insert(u"resueltas"_s, resueltas);
    hijos << sinConexion << resueltas;
    return new TarjetaAsistente(u"Qué te avisa"_s, iconoFiltro, std::nullopt, {}, hijos);
}

// Keeps the inner bars of both selectors, not the selectors themselves, since actualizar only has
// to move their minutes. Both save plain minutes taken from opcionesEspera.
QWidget* PreferenciasAvisosScreen::tarjetaCuando()
{
    using namespace PreferenciasAvisosScreenInterno;
    const auto& r = *_controlador->registro();
    QPointer<PreferenciasAvisosController> c = _controlador;
    auto* alarmas = new SelectorEspera(
        iconoAdvertencia, u"Alarmas"_s, u"Cuánto tiene que llevar activa antes de avisarte."_s,
        r.esperaAlarmasMin, opcionesEspera(), [c](int m) {
            if (c)
                c->cambiar([m](PreferenciasNotificaciones& p) { p.esperaAlarmasMin = m; });
        });
    alarmas->setObjectName(u"esperaAlarmas"_s);
    _esperaAlarmas = alarmas->barra();
    auto* sinConexion = new SelectorEspera(
        Iconos::wifiApagado, u"Equipos sin conexión"_s,
        u"Las desconexiones suelen ir y volver solas: mejor esperar un poco."_s, r.esperaSinConexionMin,
        opcionesEspera(), [c](int m) {
            if (c)
                c->cambiar([m](PreferenciasNotificaciones& p) { p.esperaSinConexionMin = m; });
        });
    sinConexion->setObjectName(u"esperaSinConexion"_s);
    _esperaSinConexion = sinConexion->barra();
    _plegableSinConexion = new PlegableAvisos(sinConexion, r.avisarSinConexion, duracionPlegadoMs);
    // With a 30-minute wait the notice may therefore come between 30 and 45 minutes after the
    // alarm began. The 15 is written into the text and not derived from a value, so it has to be
    // edited by hand if the interval changes.
    auto* nota = new NotaAsistente(iconoActualizar,
                                   u"Las alarmas se revisan cada 15 minutos, así que el aviso "
                                   u"puede llegar hasta 15 minutos después de cumplirse la espera."_s);
    return new TarjetaAsistente(u"Cuándo avisar"_s, iconoTemporizador, std::nullopt, {},
                                {alarmas, _plegableSinConexion, nota});
}

QWidget* PreferenciasAvisosScreen::tarjetaSilencio()
{
    using namespace PreferenciasAvisosScreenInterno;
    const auto& r = *_controlador->registro();
    QPointer<PreferenciasAvisosController> c = _controlador;
    auto* noMolestar =
        new FilaInterruptor(iconoNoMolestar, u"No molestar"_s,
                            u"En esas horas los avisos se guardan en la campana, pero el móvil no suena."_s,
                            r.conSilencio(), [c](bool v) {
                                if (c)
                                    c->cambiar([v](PreferenciasNotificaciones& p) { p.ponerSilencio(v); });
                            });
    noMolestar->setObjectName(u"interruptor-noMolestar"_s);
    _interruptores.insert(u"noMolestar"_s, noMolestar);
    auto* horas = new QWidget;
    auto* fila = new QHBoxLayout(horas);
    fila->setContentsMargins(0, 8, 0, 2);
    fila->setSpacing(12);
    // The 22:00 and 07:00 fallbacks only give the buttons something to show; nothing in this
    // builder writes them to the record.
    _desde = new BotonHora(u"Desde"_s, r.silencioDesde.value_or(QTime(22, 0)), [c](QTime h) {
        if (c)
            c->cambiar([h](PreferenciasNotificaciones& p) { p.silencioDesde = h; });
    });
    _desde->setObjectName(u"horaDesde"_s);
    _hasta = new BotonHora(u"Hasta"_s, r.silencioHasta.value_or(QTime(7, 0)), [c](QTime h) {
        if (c)
            c->cambiar([h](PreferenciasNotificaciones& p) { p.silencioHasta = h; });
    });
    _hasta->setObjectName(u"horaHasta"_s);
    fila->addWidget(_desde);
    fila->addWidget(_hasta);
    _plegableHoras = new PlegableAvisos(horas, r.conSilencio(), duracionPlegadoMs);
    return new TarjetaAsistente(u"Horas de silencio"_s, iconoNoche, std::nullopt, {},
                                {noMolestar, _plegableHoras});
}

// Leaves the list of rows empty on purpose: actualizarSilenciadas fills it as soon as construir
// returns, and the same code serves later changes.
QWidget* PreferenciasAvisosScreen::tarjetaSilenciadas()
{
    using namespace PreferenciasAvisosScreenInterno;
    auto* filas = new QWidget;
    _filasSilenciadas = new QVBoxLayout(filas);
    _filasSilenciadas->setContentsMargins(0, 0, 0, 0);
    _filasSilenciadas->setSpacing(2);
    _sinSilenciadas = new QLabel(u"Te avisamos de todas. Silencia las que no quieras seguir."_s);
    _sinSilenciadas->setFont(Tokens::fuente(13, 400));
    _sinSilenciadas->setStyleSheet(u"color: "_s + Tokens::css(textoGris));
    _sinSilenciadas->setWordWrap(true);
    QPointer<PreferenciasAvisosScreen> yo(this);
    auto* boton = new BotonAnadirAsistente(u"Silenciar una instalación"_s, iconoSilencio, [yo] {
        if (yo)
            QCoro::connect(yo->elegirInstalacion(), yo.data(), [] {});
    });
    boton->setObjectName(u"silenciarInstalacion"_s);
    _botonSilenciar = boton;
    const auto n = _controlador->registro()->instalacionesSilenciadas.size();
    _tarjetaSilenciadas = new TarjetaAsistente(u"Instalaciones silenciadas"_s, iconoSilencio,
                                               n > 0 ? std::optional<int>(static_cast<int>(n)) : std::nullopt,
                                               {}, {_sinSilenciadas, filas, boton});
    return _tarjetaSilenciadas;
}

// Matches the rows to the record by id: drops those no longer listed, reuses the rest, creates the
// missing ones and puts them in the record's order. Reusing rows avoids rebuilding the list on
// every change, even one that has nothing to do with it.
void PreferenciasAvisosScreen::actualizarSilenciadas()
{
    using namespace PreferenciasAvisosScreenInterno;
    const QList<qint64>& ids = _controlador->registro()->instalacionesSilenciadas;
    for (auto it = _silenciadas.begin(); it != _silenciadas.end();) {
        // The click that removes a row comes from a button inside that row, so it is hidden at
        // once but deleted later, when that click has finished. Erasing it from _silenciadas now
        // prevents it being reused if the same id is silenced again.
        if (!ids.contains(it.key())) {
            (*it)->hide();
            (*it)->deleteLater();
            it = _silenciadas.erase(it);
        } else {
            ++it;
        }
    }
    QPointer<PreferenciasAvisosController> c = _controlador;
    for (int i = 0; i < ids.size(); ++i) {
        const qint64 id = ids[i];
        auto* fila = static_cast<FilaSilenciada*>(_silenciadas.value(id));
        if (!fila) {
            fila = new FilaSilenciada(id, _controlador->nombreDe(id), [c, id] {
                if (c)
                    c->cambiar([id](PreferenciasNotificaciones& p) { p.dejarDeSilenciar(id); });
            });
            _silenciadas.insert(id, fila);
        } else {
            // The name is asked for again on each pass, so one that becomes known after the row
            // was made still reaches it.
            fila->setNombre(_controlador->nombreDe(id));
        }
        // A new row gives -1 and is inserted. A removed row still occupies its place until
        // deleted: going from 7, 9 to just 9, row 9 is found at 1 instead of 0 and is moved ahead
        // of the hidden one.
        if (_filasSilenciadas->indexOf(fila) != i) {
            _filasSilenciadas->removeWidget(fila);
            _filasSilenciadas->insertWidget(i, fila);
        }
    }
    _sinSilenciadas->setVisible(ids.isEmpty());
    _tarjetaSilenciadas->setContador(ids.isEmpty() ? std::nullopt
                                                   : std::optional<int>(static_cast<int>(ids.size())));
}

// The label, its fold and the gap for the button must exist before actualizarPrueba is called, as
// that method uses all three.
QWidget* PreferenciasAvisosScreen::tarjetaDispositivo()
{
    using namespace PreferenciasAvisosScreenInterno;
    auto* nota = new NotaAsistente(iconoInformacion, u"En el ordenador los avisos salen mientras la app está "
                                                     u"abierta. Para recibirlos con la app cerrada, inicia "
                                                     u"sesión en el móvil."_s);
    auto* hueco = new QWidget;
    _huecoPrueba = new QVBoxLayout(hueco);
    _huecoPrueba->setContentsMargins(0, 0, 0, 0);
    _resultado = new QLabel;
    _resultado->setObjectName(u"resultadoPrueba"_s);
    _resultado->setFont(Tokens::fuente(13, 500));
    _resultado->setStyleSheet(u"color: "_s + Tokens::css(textoLinea));
    _resultado->setWordWrap(true);
    _resultado->setContentsMargins(4, 6, 4, 0);
    _plegableResultado = new PlegableAvisos(_resultado, false, duracionResultadoMs);
    // Set to the opposite of the real state so that the comparison in actualizarPrueba differs and
    // the first button gets created.
    _botonPruebaEnviando = !_controlador->enviandoPrueba();
    actualizarPrueba();
    return new TarjetaAsistente(u"Este dispositivo"_s, iconoOrdenador, std::nullopt, {},
                                {nota, hueco, _plegableResultado});
}

// Has two independent parts: swapping the button when sending starts or stops, and showing or
// folding the result text.
void PreferenciasAvisosScreen::actualizarPrueba()
{
    using namespace PreferenciasAvisosScreenInterno;
    const bool enviando = _controlador->enviandoPrueba();
    if (enviando != _botonPruebaEnviando || !_botonPrueba) {
        // El botón del kit no cambia de texto ni de acción: se pone otro.
        _botonPruebaEnviando = enviando;
        // The old button may be the one whose click led here, so it is hidden now and deleted once
        // control returns to the event loop.
        if (_botonPrueba) {
            _botonPrueba->hide();
            _botonPrueba->deleteLater();
        }
        QPointer<PreferenciasAvisosController> c = _controlador;
        std::function<void()> accion;
        // While sending, the action stays empty, so the replacement button carries nothing that
        // would launch a second test.
        if (!enviando)
            accion = [c] {
                if (c)
                    QCoro::connect(c->probar(), c.data(), [] {});
            };
        auto* boton =
            new BotonAnadirAsistente(enviando ? u"Enviando…"_s : u"Enviarme una notificación de prueba"_s,
                                     iconoEnviar, std::move(accion));
        boton->setObjectName(u"enviarPrueba"_s);
        _botonPrueba = boton;
        _huecoPrueba->addWidget(boton);
    }
    const auto& texto = _controlador->resultadoPrueba();
    // With no result the old text is left in place, so the fold closes over it instead of over a
    // blank label.
    if (texto)
        _resultado->setText(*texto);
    _plegableResultado->setAbierto(texto.has_value());
}

// The screen can be closed while the picker is open, so the members must not be touched after the
// wait without checking. The two QPointers are locals of the coroutine and remain usable even if
// the screen has been destroyed.
QCoro::Task<> PreferenciasAvisosScreen::elegirInstalacion()
{
    QPointer<PreferenciasAvisosScreen> yo(this);
    QPointer<PreferenciasAvisosController> c = _controlador;
    // The picker needs both the user and the current silenced list; lacking either, it is not
    // opened.
    if (!c->registro() || !c->usuarioId())
        co_return;
    const auto elegida = co_await PickerInstalacion::elegir(this, c->repositorio(), *c->usuarioId(),
                                                            c->registro()->instalacionesSilenciadas);
    // Covers the three ways to end without a change: screen gone, controller gone, or nothing
    // chosen.
    if (!yo || !c || !elegida)
        co_return;
    // Goes through the controller like any other edit; the new row appears when actualizar next
    // runs.
    c->silenciar(elegida->id, elegida->nombre);
}

// The menu receives a function that creates the screen, not a finished one. The repository and the
// service are held through QPointer because they belong to others and could be gone by the time it
// runs.
QCoro::Task<> mostrarPreferenciasAvisos(QWidget* contexto, PreferenciasAvisosRepositorio* repositorio,
                                        NotificacionesServicio* servicio)
{
    QPointer<PreferenciasAvisosRepositorio> repo(repositorio);
    QPointer<NotificacionesServicio> serv(servicio);
    MenuFlotante::Constructor constructor = [repo, serv](QWidget*) -> QWidget* {
        // Created without a parent, and adopted by the screen on the next line. The empty cerrar
        // makes the header's close action fall back to closing this menu.
        auto* controlador = new PreferenciasAvisosController(repo, serv);
        return new PreferenciasAvisosScreen(controlador, {});
    };
    co_await MenuFlotante::mostrar(contexto, std::move(constructor), true, false, QSizeF(640, 860));
}
