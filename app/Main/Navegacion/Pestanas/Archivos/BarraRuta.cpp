/*
 * Draws the path bar and runs its two modes: at rest it shows a label or a grey hint, and while
 * editing it shows a text field with suggestions under it. A press starts the edit, typing asks
 * the resolver for suggestions after a pause, and going resolves the path and hands the result to
 * the navigation callback. The suggestion layer lives in the navigator's overlay, so the bar feeds
 * it, places it and deletes it by hand. The editing, resolving and copied flags decide the visible
 * page, the right-hand button and the border, and are applied again after each change. Answers
 * that arrive late are checked against the bar's current state before they are used.
 */
#include "BarraRuta.h"

#include "TokensArchivos.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace BarraRutaInterno {

namespace T = TokensArchivos;

constexpr IconoMaterial carpetaAbierta{0xe2c8};
constexpr IconoMaterial carpeta{0xe2c7};
constexpr IconoMaterial archivo{0xe24d};
constexpr IconoMaterial flecha{0xe5c8};
constexpr IconoMaterial copiar{0xe14d};
constexpr IconoMaterial hecho{0xe5ca};
const QString glifoBuscarNo = u"\uea76"_s;
const QString glifoBloqueo = u"\ue14b"_s;
// Row height and layer margin, both in pixels. Size, painting and mouse hits all derive from these
// two, so a change here keeps them in agreement.
constexpr int altoFila = 36;
constexpr int margenCapa = 4;

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// El botón de la derecha: nada, "Ir", copiar, copiada o un giro mientras se resuelve.
class BotonBarra final : public QAbstractButton
{
public:
    enum class Modo
    {
        ninguno,
        ir,
        copiar,
        copiada,
        girando
    };
    explicit BotonBarra(QWidget* padre)
        : QAbstractButton(padre), _giro(new Animacion(std::chrono::milliseconds(900), this))
    {
        setObjectName(u"accionRuta"_s);
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
        // Without this, pressing the button could take the focus from the field, and a lost focus
        // ends the edit before the click does its work.
        setFocusPolicy(Qt::NoFocus);
        connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    // Setting the mode it already has does nothing, so repeated calls from the bar neither restart
    // the spin nor repaint.
    void fijar(Modo modo)
    {
        if (modo == _modo)
            return;
        _modo = modo;
        setToolTip(modo == Modo::ir        ? u"Ir (Intro)"_s
                   : modo == Modo::copiar  ? u"Copiar la ruta"_s
                   : modo == Modo::copiada ? u"Copiada"_s
                                           : QString());
        setVisible(modo != Modo::ninguno);
        // Only the two modes with an action accept clicks. While it spins the button is disabled,
        // so a second click cannot start another resolution.
        setEnabled(modo == Modo::ir || modo == Modo::copiar);
        if (modo == Modo::girando)
            _giro->repetir(false);
        else
            _giro->detener();
        update();
    }
    Modo modo() const { return _modo; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() && isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(T::fondoBotonEncima));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const QRectF caja(rect());
        switch (_modo) {
        case Modo::ir:
            flecha.pintar(p, caja, 18, QColor::fromRgba(T::acento));
            break;
        case Modo::copiar:
            copiar.pintar(p, caja, 17, QColor::fromRgba(T::iconoBoton));
            break;
        case Modo::copiada:
            hecho.pintar(p, caja, 18, QColor::fromRgba(T::exito));
            break;
        case Modo::girando: {
            p.setPen(QPen(QColor::fromRgba(T::acento), 2, Qt::SolidLine, Qt::RoundCap));
            const QRectF arco = caja.adjusted(8, 8, -8, -8);
            // Qt measures arc angles in sixteenths of a degree, and negative ones run clockwise.
            // At a quarter of the turn the start is -0.25 * 360 * 16 = -1440, that is 90 degrees
            // clockwise; the arc always spans 270 degrees.
            p.drawArc(arco, static_cast<int>(-_giro->valor() * 360 * 16), 270 * 16);
            break;
        }
        case Modo::ninguno:
            break;
        }
    }
    // The hover background depends on underMouse(), so entering and leaving must each ask for a
    // repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    Modo _modo = Modo::ninguno;
    Animacion* _giro;
};

// La vista en reposo: la etiqueta del dueño y, sin ruta, la pista gris; un clic pasa a editar.
class Reposo final : public QWidget
{
public:
    std::function<void()> alPulsar;
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && alPulsar)
            alPulsar();
    }
};

// La capa de propuestas, en el overlay del navegador: filas con el icono y el nombre; la resaltada con un
// fondo tenue del acento, en negrita y con "Tab" a la derecha. Nunca toma el foco.
class CapaSugerencias final : public QWidget
{
public:
    explicit CapaSugerencias(QWidget* padre) : QWidget(padre)
    {
        setObjectName(u"sugerenciasRuta"_s);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        // With tracking on, move events arrive with no button pressed; the highlight that follows
        // the mouse depends on it.
        setMouseTracking(true);
    }
    // These rows and the selected index are a copy of the bar's own state, written by
    // _mostrarCapa. Mouse events do not change them here: they go to the bar through the callbacks
    // and come back with the next _mostrarCapa. An index of -1 means no row is highlighted.
    QList<SugerenciaRuta> filas;
    int seleccionada = -1;
    double entrada = 1.0;
    std::function<void(int)> alEncima;
    std::function<void(int)> alPulsar;

    int anchoContenido() const
    {
        // Names are measured in the semibold weight of the highlighted row, so the width does not
        // change as the highlight moves from row to row.
        const QFontMetrics m(fuente(14, QFont::DemiBold));
        int w = 0;
        for (const SugerenciaRuta& s : filas)
            w = std::max(w, m.horizontalAdvance(s.nombre));
        // Both margins, then 12 + 20 + 10 up to the text (the same 42 used when painting), the
        // widest name, a gap, the word "Tab" and room at the right. The fixed part adds up to 78
        // pixels.
        return 2 * margenCapa + 12 + 20 + 10 + w + 12 + QFontMetrics(fuente(11)).horizontalAdvance(u"Tab"_s) +
               16;
    }
    int altoContenido() const
    {
        // Eight rows give 8 + 8 * 36 = 296 pixels; nine would give 332 and are held to 320.
        return std::min(320, 2 * margenCapa + static_cast<int>(filas.size()) * altoFila);
    }
    QRect rectFila(int i) const
    {
        // Painting and hit testing share this rectangle. Row 2, for example, starts at 4 + 2 * 36
        // = 76.
        return {margenCapa, margenCapa + i * altoFila, width() - 2 * margenCapa, altoFila};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The entrance value doubles as opacity, so anything outside 0 to 1 is cut before it
        // reaches the painter.
        p.setOpacity(std::clamp(entrada, 0.0, 1.0));
        const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor::fromRgba(T::bordeTarjeta), 1));
        p.setBrush(QColor::fromRgba(T::fondoMenu));
        p.drawRoundedRect(caja, 10, 10);
        for (int i = 0; i < filas.size(); ++i) {
            const QRect r = rectFila(i);
            if (r.top() > height())
                break;
            const bool sel = i == seleccionada;
            if (sel) {
                QColor tinte = QColor::fromRgba(T::acento);
                tinte.setAlphaF(0.08F);
                p.setPen(Qt::NoPen);
                p.setBrush(tinte);
                p.drawRoundedRect(QRectF(r).adjusted(2, 1, -2, -1), 7, 7);
            }
            const SugerenciaRuta& s = filas[i];
            (s.esCarpeta ? carpeta : archivo)
                .pintar(p, QRectF(r.left() + 12, r.top(), 20, r.height()), 18,
                        QColor::fromRgba(s.esCarpeta ? T::teselaNaranja : T::iconoBoton));
            const QFont f = fuente(14, sel ? QFont::DemiBold : QFont::Normal);
            p.setFont(f);
            p.setPen(QColor::fromRgba(T::titulo));
            const int xTexto = r.left() + 42;
            // The highlighted row gives up 44 pixels at the right for the word "Tab"; the others
            // keep only a 12 pixel margin. Longer names are elided to fit.
            const int finTexto = r.right() - (sel ? 44 : 12);
            p.drawText(QRect(xTexto, r.top(), finTexto - xTexto, r.height()),
                       Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(f).elidedText(s.nombre, Qt::ElideRight, finTexto - xTexto));
            if (sel) {
                p.setFont(fuente(11, QFont::Medium));
                p.setPen(QColor::fromRgba(T::subtitulo));
                p.drawText(QRect(r.right() - 40, r.top(), 30, r.height()), Qt::AlignVCenter | Qt::AlignRight,
                           u"Tab"_s);
            }
        }
    }
    // Gives -1 when the point falls in the margin or below the last row; both mouse handlers
    // ignore that value.
    int filaEn(QPoint p) const
    {
        for (int i = 0; i < filas.size(); ++i)
            if (rectFila(i).contains(p))
                return i;
        return -1;
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const int i = filaEn(e->position().toPoint());
        // Reports only a change of row, since each report makes the bar refresh and place the
        // whole layer again.
        if (i >= 0 && i != seleccionada && alEncima)
            alEncima(i);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        e->accept();
        const int i = filaEn(e->position().toPoint());
        if (i >= 0 && e->button() == Qt::LeftButton && alPulsar)
            alPulsar(i);
    }
};

} // namespace BarraRutaInterno

// Sideways offset of the shake for a progress v from 0 to 1: three full swings whose 7 pixel reach
// shrinks to nothing. At v = 0.25 it gives sin(1.5 * pi) * 7 * 0.75 = -5.25. It is zero at both
// ends, so the bar starts and stops in place.
double BarraRuta::temblor(double v)
{
    return std::sin(std::numbers::pi * 6.0 * v) * 7.0 * (1.0 - v);
}

BarraRuta::BarraRuta(AlmacenArchivos* almacen, QStringList segmentos, QWidget* etiqueta, AlNavegar alNavegar,
                     QWidget* padre)
    : QWidget(padre), _almacen(almacen), _segmentos(std::move(segmentos)), _etiqueta(etiqueta),
      _alNavegar(std::move(alNavegar)), _resolutor(new ResolutorRutas(almacen, this))
{
    using namespace BarraRutaInterno;
    setObjectName(u"barraRuta"_s);
    setFixedHeight(alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(10, 2, 6, 2);
    fila->setSpacing(8);
    auto* icono = new QLabel(this);
    icono->setFont(IconoMaterial::fuente(20));
    icono->setText(QString(QChar(carpetaAbierta.codigo())));
    QPalette pi = icono->palette();
    pi.setColor(QPalette::WindowText, QColor::fromRgba(T::iconoBoton));
    icono->setPalette(pi);
    fila->addWidget(icono);

    _pila = new QStackedWidget(this);
    auto* reposo = new Reposo(_pila);
    reposo->setObjectName(u"migas"_s);
    reposo->setCursor(Qt::IBeamCursor);
    reposo->setToolTip(u"Clic para escribir o pegar una ruta"_s);
    reposo->alPulsar = [this] { editar(); };
    auto* capaReposo = new QHBoxLayout(reposo);
    capaReposo->setContentsMargins(0, 0, 0, 0);
    capaReposo->setSpacing(10);
    // The label is optional. When there is one, it is reparented to the resting view, which owns
    // it from then on.
    if (_etiqueta) {
        _etiqueta->setParent(reposo);
        capaReposo->addWidget(_etiqueta);
    }
    auto* pista = new QLabel(u"Escribe o pega una ruta"_s, reposo);
    pista->setObjectName(u"pistaRuta"_s);
    pista->setFont(fuente(13));
    QPalette pp = pista->palette();
    pp.setColor(QPalette::WindowText, QColor::fromRgba(T::chevron));
    pista->setPalette(pp);
    pista->setMinimumWidth(0);
    // An ignored width lets the hint shrink below its text, so a long hint never forces the bar to
    // be wider.
    pista->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Presses on the hint pass through to the resting view, which is the one that starts the edit.
    pista->setAttribute(Qt::WA_TransparentForMouseEvents);
    capaReposo->addWidget(pista, 1);
    _pista = pista;
    _reposo = reposo;
    _pila->addWidget(reposo);

    _campo = new QLineEdit(_pila);
    _campo->setObjectName(u"campo"_s);
    _campo->setFrame(false);
    _campo->setFont(fuente(14));
    _campo->setPlaceholderText(u"Por ejemplo: "_s + ejemplo);
    _campo->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    _campo->setAttribute(Qt::WA_MacShowFocusRect, false);
    _campo->setAutoFillBackground(false);
    // Escape, Tab, Enter, the arrows and the loss of focus are handled in eventFilter before the
    // field sees them.
    _campo->installEventFilter(this);
    connect(_campo, &QLineEdit::textChanged, this, [this] { _alCambiarTexto(); });
    _pila->addWidget(_campo);
    fila->addWidget(_pila, 1);

    auto* accion = new BotonBarra(this);
    connect(accion, &QAbstractButton::clicked, this, [this, accion] {
        if (accion->modo() == BotonBarra::Modo::ir)
            ir();
        else if (accion->modo() == BotonBarra::Modo::copiar)
            copiar();
    });
    _accion = accion;
    fila->addWidget(accion);

    _temblor = new Animacion(duracionTemblor, this);
    connect(_temblor, &Animacion::cambiado, this, [this] {
        const int dx = static_cast<int>(std::lround(desplazamiento()));
        // What one margin gains the other loses, so the contents slide without changing width:
        // with dx = -5 the margins are 5 and 11, still 16 in total.
        if (auto* l = static_cast<QHBoxLayout*>(layout()))
            l->setContentsMargins(10 + dx, 2, 6 - dx, 2);
        update();
    });
    _entradaCapa = new Animacion(std::chrono::milliseconds(180), this);
    connect(_entradaCapa, &Animacion::cambiado, this, [this] { _colocarCapa(); });
    // Must come last: it uses the stack, the hint and the action button created above.
    _ponerModo();
}

BarraRuta::~BarraRuta()
{
    Reloj::actual().cancelar(_temporizador);
    Reloj::actual().cancelar(_temporizadorCopia);
    // The layer is a child of the navigator, not of the bar, so it would outlive the bar if it
    // were not deleted here.
    if (_capa)
        _capa->deleteLater();
}

// Used both for the layout margins and for the painted box, which therefore move together during
// the shake.
double BarraRuta::desplazamiento() const
{
    if (!_temblor->animando())
        return 0.0;
    return temblor(_temblor->valor());
}

// During an edit the text being typed is left alone; the new segments reach the field the next
// time editar() starts.
void BarraRuta::fijarSegmentos(QStringList segmentos)
{
    _segmentos = std::move(segmentos);
    _ponerModo();
}

// Brings the page, the hint, the button and the border into line with the flags. Callers change
// the flags first and then call this.
void BarraRuta::_ponerModo()
{
    QWidget* actual = _editando ? static_cast<QWidget*>(_campo) : _reposo;
    // The fade is requested before the switch, and only if the page really changes and the bar is
    // on screen.
    if (_pila->currentWidget() != actual) {
        if (isVisible())
            FundidoCruzado::antesDeCambiar(_pila, std::chrono::milliseconds(160));
        _pila->setCurrentWidget(actual);
    }
    _pista->setVisible(_segmentos.isEmpty());
    _ponerAccion();
    // El borde cambia con la edición.
    update();
    emit estadoCambiado();
}

// Editing takes priority over the resting states: it shows the spin while a path is being resolved
// and "Ir" otherwise. At rest, an empty path has nothing to copy, so the button disappears.
void BarraRuta::_ponerAccion()
{
    using BarraRutaInterno::BotonBarra;
    auto* b = static_cast<BotonBarra*>(_accion);
    if (_editando)
        b->fijar(_yendo ? BotonBarra::Modo::girando : BotonBarra::Modo::ir);
    else if (_segmentos.isEmpty())
        b->fijar(BotonBarra::Modo::ninguno);
    else
        b->fijar(_copiada ? BotonBarra::Modo::copiada : BotonBarra::Modo::copiar);
}

void BarraRuta::editar()
{
    // A second call must not replace what the user has already typed with the current path.
    if (_editando)
        return;
    _resolutor->olvidar();
    _editando = true;
    _sugerencias.clear();
    _seleccionada = -1;
    {
        // _editando is already true here, so without the blocker filling in the text would count
        // as typing and schedule a request for suggestions.
        const QSignalBlocker bloqueo(_campo);
        _campo->setText(textoRuta(_segmentos));
    }
    _campo->selectAll();
    _ponerModo();
    QPointer<BarraRuta> yo(this);
    // The focus is asked for on the next turn of the event loop, once the press that started the
    // edit has been handled, and only if the edit is still on.
    QTimer::singleShot(0, this, [yo] {
        if (yo && yo->_editando)
            yo->_campo->setFocus(Qt::OtherFocusReason);
    });
}

// Leaves the edit and drops the typed text without navigating. It can also be called at rest: then
// it only clears the pending timer and the suggestions.
void BarraRuta::cancelar()
{
    Reloj::actual().cancelar(_temporizador);
    _temporizador = 0;
    _ocultarCapa();
    _sugerencias.clear();
    _seleccionada = -1;
    if (_editando) {
        _editando = false;
        _ponerModo();
    }
    emit sugerenciasCambiadas();
}

void BarraRuta::_alCambiarTexto()
{
    if (!_editando)
        return;
    // Each change restarts the wait, so typing "abc" quickly produces one request for the whole
    // text instead of three.
    Reloj::actual().cancelar(_temporizador);
    QPointer<BarraRuta> yo(this);
    _temporizador = Reloj::actual().programar(espera, this, [yo] {
        if (yo)
            yo->_pedirSugerencias();
    });
}

QCoro::Task<> BarraRuta::_pedirSugerencias()
{
    QPointer<BarraRuta> yo(this);
    _temporizador = 0;
    // Numbers the requests so that only the latest counts. If request 4 is still waiting when 5
    // starts, the answer to 4 finds _peticion at 5 and is discarded.
    const int numero = ++_peticion;
    const QString texto = _campo->text();
    // Recién entrado a editar, todo seleccionado: aún no se pide nada.
    if (!texto.isEmpty() && _campo->selectedText() == texto)
        co_return;
    const auto propuestas = co_await _resolutor->sugerir(texto);
    // While waiting, the bar may have been destroyed, a newer request may have started or the edit
    // may have ended. The pointer is checked first because the other two read members.
    if (!yo || numero != _peticion || !_editando)
        co_return;
    _sugerencias.clear();
    for (const SugerenciaRuta& s : propuestas)
        if (s.ruta.compare(texto.trimmed(), Qt::CaseInsensitive) != 0)
            _sugerencias.append(s);
    // New rows start with no highlight, so Enter goes to the written text and not to a row the
    // user never chose.
    _seleccionada = -1;
    if (_sugerencias.isEmpty())
        _ocultarCapa();
    else
        _mostrarCapa();
    emit sugerenciasCambiadas();
}

// Changing the text runs the same path as typing, so after completing a folder the bar asks for
// suggestions for the new path. The cursor ends after the last character with nothing selected,
// which lets that request through.
void BarraRuta::completar(const SugerenciaRuta& sugerencia)
{
    _campo->setText(sugerencia.ruta);
    _campo->setCursorPosition(static_cast<int>(sugerencia.ruta.size()));
    _campo->setFocus(Qt::OtherFocusReason);
}

// Resolves the given path, or the field's text if none is given, and navigates on success. A text
// with no parts cancels the edit. On failure the edit stays open with its text, so the user can
// correct it.
QCoro::Task<> BarraRuta::ir(std::optional<QString> texto)
{
    QPointer<BarraRuta> yo(this);
    const QString t = texto.value_or(_campo->text());
    if (ResolutorRutas::partes(t).isEmpty()) {
        cancelar();
        co_return;
    }
    Reloj::actual().cancelar(_temporizador);
    _temporizador = 0;
    _ocultarCapa();
    // Set before the wait: it puts the button into its spin and stops a loss of focus from
    // cancelling the edit while the path is resolved.
    _yendo = true;
    _ponerAccion();
    const auto r = co_await _resolutor->resolver(t);
    if (!yo)
        co_return;
    _yendo = false;
    if (r.ok()) {
        // Cleared before clearFocus(), because the focus event would otherwise find an edit in
        // progress and schedule a cancellation.
        _editando = false;
        _sugerencias.clear();
        _seleccionada = -1;
        _campo->clearFocus();
        _ponerModo();
        emit sugerenciasCambiadas();
        // Navigation comes last, with the bar already back at rest, and no statement after this
        // wait uses the bar.
        if (_alNavegar)
            co_await _alNavegar(r.valor());
        co_return;
    }
    _ponerAccion();
    // Only a path that was not found shakes the bar and returns the focus to the field; any other
    // failure just shows a general message.
    if (r.error().noEncontrada) {
        _temblor->adelante(0.0);
        _campo->setFocus(Qt::OtherFocusReason);
        _error(r.error().noEncontrada->mensaje, BarraRutaInterno::glifoBuscarNo);
    } else {
        _error(u"No se pudo abrir la ruta"_s, BarraRutaInterno::glifoBloqueo);
    }
    emit estadoCambiado();
}

void BarraRuta::copiar()
{
    copiarRuta(this, textoRuta(_segmentos));
    _copiada = true;
    // Copying again restarts the time of the tick; otherwise the first timer would remove it too
    // early for the second copy.
    Reloj::actual().cancelar(_temporizadorCopia);
    QPointer<BarraRuta> yo(this);
    _temporizadorCopia = Reloj::actual().programar(copiadaDura, this, [yo] {
        if (!yo)
            return;
        yo->_copiada = false;
        yo->_temporizadorCopia = 0;
        yo->_ponerAccion();
        emit yo->estadoCambiado();
    });
    _ponerAccion();
    emit estadoCambiado();
}

void BarraRuta::_error(const QString& texto, const QString& icono)
{
    SnackBarUtils::mostrar(this, texto, icono, QColor::fromRgba(TokensArchivos::error));
}

// Moves the highlight one row and wraps at both ends. With three rows, down goes from -1 to 0 and
// from 2 to 0; up goes from -1 or 0 to 2.
void BarraRuta::_mover(int paso)
{
    const int n = static_cast<int>(_sugerencias.size());
    if (n == 0)
        return;
    if (paso > 0)
        _seleccionada = _seleccionada < 0 || _seleccionada >= n - 1 ? 0 : _seleccionada + 1;
    else
        _seleccionada = _seleccionada <= 0 ? n - 1 : _seleccionada - 1;
    _mostrarCapa();
    emit sugerenciasCambiadas();
}

bool BarraRuta::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != _campo)
        return QWidget::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusOut) {
        if (_editando && !_yendo) {
            // La capa nunca toma el foco: perderlo es salir.
            QPointer<BarraRuta> yo(this);
            // The check waits for the next turn of the event loop, so a focus that comes straight
            // back to the field does not end the edit.
            QTimer::singleShot(0, this, [yo] {
                if (yo && yo->_editando && !yo->_yendo && !yo->_campo->hasFocus())
                    yo->cancelar();
            });
        }
        return false;
    }
    if (evento->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Tab) {
            // Accepting the override makes Qt deliver the key to the field as an ordinary key
            // press instead of firing a shortcut bound to it.
            k->accept();
            return true;
        }
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(evento);
    switch (k->key()) {
    case Qt::Key_Escape:
        // Escape works in two steps: the first closes the visible suggestions and keeps the text,
        // the next one leaves the edit.
        if (_capa && _capa->isVisible() && !_sugerencias.isEmpty()) {
            _ocultarCapa();
            _sugerencias.clear();
            _seleccionada = -1;
            emit sugerenciasCambiadas();
        } else {
            cancelar();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (_seleccionada >= 0 && _seleccionada < _sugerencias.size())
            ir(_sugerencias[_seleccionada].ruta);
        else
            ir();
        return true;
    default:
        break;
    }
    // The arrows and Tab are taken only while suggestions are on screen; otherwise they keep their
    // usual behaviour in the field.
    const bool visibles = !_sugerencias.isEmpty() && _capa && _capa->isVisible();
    if (!visibles)
        return false;
    switch (k->key()) {
    case Qt::Key_Down:
        _mover(1);
        return true;
    case Qt::Key_Up:
        _mover(-1);
        return true;
    case Qt::Key_Tab:
        // With no row highlighted the index is -1, and Tab takes the first suggestion.
        completar(_sugerencias[std::max(0, _seleccionada)]);
        return true;
    default:
        return false;
    }
}

// Creates the layer the first time and reuses it afterwards, copying the current rows and
// highlight into it. It also serves as the refresh after each move of the highlight. Without an
// overlay it does nothing.
void BarraRuta::_mostrarCapa()
{
    using namespace BarraRutaInterno;
    Overlay* overlay = Overlay::de(this);
    if (!overlay)
        return;
    const bool nueva = !_capa;
    if (nueva) {
        auto* capa = new CapaSugerencias(overlay->navegador());
        capa->alEncima = [this](int i) {
            _seleccionada = i;
            _mostrarCapa();
            emit sugerenciasCambiadas();
        };
        capa->alPulsar = [this](int i) {
            if (i < 0 || i >= _sugerencias.size())
                return;
            // A copy, because the list it comes from may be emptied or refilled as a result of the
            // action. Pressing a folder completes the text so the user can go deeper; pressing a
            // file opens it.
            const SugerenciaRuta s = _sugerencias[i];
            if (s.esCarpeta)
                completar(s);
            else
                ir(s.ruta);
        };
        _capa = capa;
        overlay->insertar(capa, Overlay::Ajuste::Libre);
    }
    auto* capa = static_cast<CapaSugerencias*>(_capa.data());
    // Read before show(), so the entrance plays only when the layer appears and not on each change
    // of highlight.
    const bool estaba = capa->isVisible() && !nueva;
    capa->filas = _sugerencias;
    capa->seleccionada = _seleccionada;
    capa->show();
    capa->raise();
    if (!estaba)
        _entradaCapa->adelante(0.0);
    _colocarCapa();
    capa->update();
}

void BarraRuta::_ocultarCapa()
{
    if (_capa)
        _capa->hide();
}

void BarraRuta::_colocarCapa()
{
    using namespace BarraRutaInterno;
    auto* capa = static_cast<CapaSugerencias*>(_capa.data());
    if (!capa || !capa->parentWidget())
        return;
    const double v = _entradaCapa->animando() ? _entradaCapa->valorCurvado() : 1.0;
    capa->entrada = v;
    // The width follows the contents within limits that depend on the bar. std::clamp requires the
    // minimum not to exceed the maximum, so the two limit functions must keep that order for any
    // width.
    const int ancho = std::clamp(capa->anchoContenido(), anchoMinimoCapa(width()), anchoMaximoCapa(width()));
    // The bar and the layer have different parents, so the point 6 pixels under the bar is
    // converted through the window they share.
    const QPoint esquina = mapTo(window(), QPoint(0, height() + 6));
    const QPoint enCapa = capa->parentWidget()->mapFrom(window(), esquina);
    // The layer enters from 6 pixels higher and slides down into place: halfway, at v = 0.5, it is
    // still 3 pixels above its final position.
    capa->setGeometry(enCapa.x(), enCapa.y() - static_cast<int>(std::lround(6 * (1 - v))), ancho,
                      capa->altoContenido());
    capa->update();
}

void BarraRuta::paintEvent(QPaintEvent*)
{
    using namespace BarraRutaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the one pixel border on the pixel grid and keeps it inside the
    // widget.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5).translated(desplazamiento(), 0);
    p.setPen(QPen(QColor::fromRgba(_editando ? T::acento : T::bordeTarjeta), _editando ? 1.5 : 1));
    p.setBrush(QColor::fromRgba(_editando ? T::fondoTarjeta : T::fondoBoton));
    p.drawRoundedRect(caja, 10, 10);
}

void BarraRuta::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The layer is not a child of the bar and does not follow it by itself, so a visible one is
    // placed again here and in moveEvent.
    if (_capa && _capa->isVisible())
        _colocarCapa();
}

void BarraRuta::moveEvent(QMoveEvent* evento)
{
    QWidget::moveEvent(evento);
    if (_capa && _capa->isVisible())
        _colocarCapa();
}
