/*
 * Draws and drives the floating card that asks whether to keep the credentials of a login.
 * showSaveCredentialsPrompt() puts it in the window's overlay, and from there _fase decides what
 * timers, pointer events and coroutines may still do. The animations hold only progress values;
 * aplicar() merges them with the drag offset into one graphics effect, so the widget's own
 * position stays put while the card appears to move. The coroutines outlive the call that starts
 * them, so after each wait they check a QPointer before touching members. Every way out passes
 * through Fase::saliendo, which is not left again, and ends by calling _alCerrar.
 */
#include "SaveCredentialsCard.h"

#include "CredentialsStorage.h"
#include "EfectoTransformado.h"
#include "IconosLogin.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/TokensLogin.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>
#include <numbers>

Q_LOGGING_CATEGORY(lcSaveCredentialsCard, "SaveCredentialsCard")

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SaveCredentialsCardInterno {

constexpr double radio = 22;
constexpr double relleno = 16;
constexpr double circuloIcono = 34;
constexpr double altoBoton = 36;
// Strength of the blur at full resolution. capturarFondo() divides it by reduccionFondo, so the
// reduced image is blurred with 28 / 4 = 7 and looks alike once stretched back.
constexpr double sigmaFondo = 28;
// El fondo desenfocado se calcula a un cuarto de resolución.
constexpr int reduccionFondo = 4;

const QString titulo = u"¿Guardar tus credenciales?"_s;
const QString explicacion =
    u"Se guardarán cifradas en este PC para que no tengas que volver a escribirlas."_s;
const QString textoGuardado = u"Credenciales guardadas"_s;
const QString textoNoGuardado = u"No se pudieron guardar las credenciales: "_s;

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Rebote elástico de salida (periodo 0.4).
double elasticaSalida(double t)
{
    // The two guards pin the ends. At t = 1 the formula gives about 1.001, which would leave the
    // card slightly off its place.
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    constexpr double periodo = 0.4;
    const double s = periodo / 4.0;
    // Passes the target early and swings around it with shrinking amplitude: t = 0.1 gives exactly
    // 1.0 and t = 0.2 gives 1 + 0.25 · 1 = 1.25, a quarter of the distance too far.
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * std::numbers::pi / periodo) + 1.0;
}

// Height of the explanation wrapped to `ancho`. It has to use the same font size and width as
// _buildContenidoPregunta(), or the text would no longer fit the gap left above the buttons.
double altoTexto(double ancho)
{
    const QFontMetricsF m(fuente(12));
    return m.boundingRect(QRectF(0, 0, ancho, 1000), Qt::TextWordWrap, explicacion).height();
}

// Adds up the rows from top to bottom: 16 + 34 + 10 + text + 14 + 36 + 16, that is 126 px plus the
// text. The button zones are measured back from this sum, so a change in the spacing moves them
// too.
double altoPregunta()
{
    return relleno + circuloIcono + 10 + altoTexto(SaveCredentialsCard::ancho - 2 * relleno) + 14 +
           altoBoton + relleno;
}

double altoGuardado()
{
    return relleno + circuloIcono + relleno;
}

double longitud(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

} // namespace SaveCredentialsCardInterno

SaveCredentialsCard::SaveCredentialsCard(QString email, QString password, std::optional<QString> nombre,
                                         std::optional<QString> imagen, std::function<void()> alCerrar,
                                         QWidget* padre)
    : QWidget(padre), _email(std::move(email)), _password(std::move(password)), _nombre(std::move(nombre)),
      _imagen(std::move(imagen)), _alCerrar(std::move(alCerrar)), _entrada(new Animacion(650ms, this)),
      _salida(new Animacion(380ms, this)), _respiracion(new Animacion(2600ms, this)),
      _arrastreController(new Animacion(260ms, this)), _cambioContenido(new Animacion(320ms, this)),
      _cambioAlto(new Animacion(340ms, this)), _refrescoFondo(new Temporizador(this)),
      _efecto(new EfectoTransformado(this))
{
    using namespace SaveCredentialsCardInterno;
    // The corners outside the rounded shape are not painted, so Qt must not fill them with a
    // background.
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
    setFixedSize(ancho, static_cast<int>(std::ceil(altoPregunta())));
    _efecto->setMargen(80);
    _efecto->setSombra(QColor::fromRgba(TokensLogin::sombraTarjeta), 26, QPointF(0, 8), radio);
    setGraphicsEffect(_efecto);
    // _arrastreController is left out of this list because its own handler has to update
    // _desplazamiento before calling aplicar().
    for (Animacion* a : {_entrada, _salida, _respiracion, _cambioContenido, _cambioAlto})
        connect(a, &Animacion::cambiado, this, [this] { aplicar(); });
    // Mientras hay un tween de arrastre, cada fotograma fija el desplazamiento mostrado.
    connect(_arrastreController, &Animacion::cambiado, this, [this] {
        // _tweenArrastre and _curvaArrastre are set together, so this check also keeps the null
        // initial curve from being called. Without a tween the pointer alone decides the offset.
        if (!_tweenArrastre)
            return;
        const double t = _curvaArrastre(_arrastreController->valor());
        const auto& [desde, hasta] = *_tweenArrastre;
        _desplazamiento = desde + (hasta - desde) * t;
        aplicar();
    });
    // Only the interval is set here; the refresh starts in empezarFondo(), once the card has a
    // parent and a place.
    _refrescoFondo->setIntervalo(500ms);
    connect(_refrescoFondo, &Temporizador::disparado, this, [this] { capturarFondo(); });

    // Arranque: el vaivén desde el principio y la entrada; al acabar esta, la tarjeta queda visible.
    _respiracion->repetir(true);
    _entrada->adelante();
    aplicar();
    alEntrar();
}

SaveCredentialsCard::~SaveCredentialsCard() = default;

// Reanuda al acabar la entrada; sigue solo si la tarjeta vive y aún está entrando.
QCoro::Task<> SaveCredentialsCard::alEntrar()
{
    QPointer<SaveCredentialsCard> vivo(this);
    co_await _entrada->esperarFin();
    // If "Guardar" was pressed during the entry, _guardar() has already made the card visible and
    // started the closing timer. Going on here would start a second one.
    if (!vivo || _fase != Fase::entrando)
        co_return;
    setFase(Fase::visible);
    _autoDismissTimer();
}

void SaveCredentialsCard::setFase(Fase fase)
{
    _fase = fase;
    aplicar();
}

bool SaveCredentialsCard::respirando() const
{
    return _respiracion->animando();
}

void SaveCredentialsCard::_autoDismissTimer()
{
    // No se reinicia con lo que haga el usuario. Con un guardado en curso no se cierra: el llavero puede
    // estar esperando a que se conteste un diálogo del sistema (el de crear su colección en el primer uso),
    // y cómo acabe se tiene que ver; si falla, el plazo vuelve a empezar.
    Temporizador::unaVez(esperaCierre, this, [this] {
        // A card already saved or leaving ignores the deadline: the first is closed by _guardar()
        // after its own pause. Example: a save begun at 11 s is still running at 12 s, so the
        // deadline is only noted; if it fails at 20 s, a new wait of 12 s starts there.
        if (_fase != Fase::visible)
            return;
        if (_guardando)
            _plazoVencido = true;
        else
            _cerrar();
    });
}

// Reanuda tras guardar en el llavero y tras la pausa; comprueba que la tarjeta siga viva. Una pulsación
// durante la entrada cuenta: la tarjeta ya se ve y quien la pulsa cree haber guardado; la entrada
// termina en el acto y se guarda.
QCoro::Task<> SaveCredentialsCard::_guardar()
{
    using namespace SaveCredentialsCardInterno;
    // Refuses a second save while one is running, and any save once the card is saved or leaving.
    if ((_fase != Fase::visible && _fase != Fase::entrando) || _guardando)
        co_return;
    if (_fase == Fase::entrando) {
        // The animation is completed before the phase changes, so that aplicar() already finds the
        // card at full size and opacity.
        _entrada->setValor(1.0);
        setFase(Fase::visible);
        _autoDismissTimer();
    }
    // Set before the wait, since clicks and the closing timer are handled while the coroutine is
    // suspended.
    _guardando = true;
    QPointer<SaveCredentialsCard> vivo(this);
    // Si la tarjeta se cierra mientras tanto, un fallo se dice igual, en la capa donde estaba.
    QPointer<QWidget> capa(parentWidget());
    const auto resultado = co_await CredentialsStorage::saveAccount(_email, _password, _nombre, _imagen);
    if (!resultado.ok()) {
        // La tarjeta sigue preguntando: se puede volver a intentar o cerrar. El fallo se dice: sin
        // el mensaje, un "Guardar" que no guardó no se distingue de uno que aún no ha terminado.
        Registro::avisar(lcSaveCredentialsCard, textoNoGuardado + resultado.error().mensaje);
        // The error is shown before the check on `vivo` because it must appear even without the
        // card. With neither card nor layer left, only the log entry remains.
        QWidget* contexto = vivo ? static_cast<QWidget*>(vivo.data()) : capa.data();
        if (contexto)
            SnackBarUtils::mostrar(contexto, textoNoGuardado + resultado.error().mensaje,
                                   QString(QChar(IconosLogin::error)),
                                   QColor::fromRgba(TokensMensaje::error));
    }
    if (!vivo)
        co_return;
    _guardando = false;
    if (!resultado.ok()) {
        // The flag is cleared as it is read. If the deadline has not passed yet, its timer is
        // still pending and no other is needed.
        if (std::exchange(_plazoVencido, false))
            _autoDismissTimer();
        co_return;
    }
    // The credentials are stored, but the user closed the card meanwhile; setting Fase::guardado
    // now would bring it back in the middle of its exit.
    if (_fase == Fase::saliendo)
        co_return;
    // No further save can start from Fase::guardado, so the password is not needed any more.
    _password.clear();
    _guardado = true;
    _respiracion->detener();
    setFase(Fase::guardado);
    // Both start from 0 together: the contents cross-fade in 320 ms while the card shrinks in 340
    // ms.
    _cambioContenido->adelante(0.0);
    _cambioAlto->adelante(0.0);
    co_await Reloj::actual().esperar(esperaTrasGuardar);
    if (!vivo)
        co_return;
    // Does nothing if the card was dragged away during the pause, as it is then already leaving.
    co_await _cerrar();
}

// Reanuda al acabar la animación de salida; quita la tarjeta si sigue viva.
QCoro::Task<> SaveCredentialsCard::_cerrar()
{
    // Closing can be asked for by the timer, a button and the end of a save; the first one wins
    // and the rest stop here.
    if (_fase == Fase::saliendo)
        co_return;
    setFase(Fase::saliendo);
    _respiracion->detener();
    QPointer<SaveCredentialsCard> vivo(this);
    _salida->adelante(0.0);
    co_await _salida->esperarFin();
    if (!vivo)
        co_return;
    _password.clear();
    // The callback is moved to a local before it runs. It is therefore called at most once, and it
    // stays valid during the call even if the card is destroyed by it.
    if (auto cerrar = std::exchange(_alCerrar, nullptr))
        cerrar();
}

// Each axis is treated on its own. A drag of (-16, 48) becomes (-8, 12), since 16·16/32 = 8 and
// 16·48/64 = 12; (30, -20) stays as it is. However long the drag, the braked part stays below 16
// px.
QPointF SaveCredentialsCard::_conResistencia(QPointF arrastre)
{
    auto frenar = [](double d) { return 16.0 * d / (d + 16.0); };
    const double x = arrastre.x() >= 0 ? arrastre.x() : -frenar(-arrastre.x());
    const double y = arrastre.y() <= 0 ? arrastre.y() : frenar(arrastre.y());
    return {x, y};
}

void SaveCredentialsCard::_onPanStart()
{
    if (_fase == Fase::saliendo)
        return;
    // Catches a card that is still bouncing back. The tween is dropped so that it cannot overwrite
    // the offset set by the pointer, and the swaying stops until _rebotarAlCentro() completes.
    _arrastreController->detener();
    _tweenArrastre.reset();
    _respiracion->detener();
}

void SaveCredentialsCard::_onPanUpdate(QPointF delta)
{
    if (_fase == Fase::saliendo)
        return;
    // The raw movements are added up and the resistance is applied to the sum. Ten moves of -16 px
    // give -160, shown as about -14.5; braking each move separately would give -80 and the limit
    // would be lost.
    _arrastre += delta;
    _desplazamiento = _conResistencia(_arrastre);
    aplicar();
}

void SaveCredentialsCard::_onPanEnd(QPointF velocidad)
{
    using namespace SaveCredentialsCardInterno;
    if (_fase == Fase::saliendo)
        return;
    // Solo cuentan las partes hacia la derecha y hacia arriba.
    const QPointF arrastre(std::max(0.0, _arrastre.x()), std::min(0.0, _arrastre.y()));
    const QPointF v(std::max(0.0, velocidad.x()), std::min(0.0, velocidad.y()));
    // Distance is in px and speed in px/s; either is enough. A slow drag of (40, -60) measures
    // about 72 and closes the card, while (-200, 50) counts as (0, 0) and bounces back.
    if (longitud(arrastre) > 70.0 || longitud(v) > 700.0)
        _arrastrarParaCerrar();
    else
        _rebotarAlCentro();
}

// Reanuda al acabar el vuelo; quita la tarjeta si sigue viva.
QCoro::Task<> SaveCredentialsCard::_arrastrarParaCerrar()
{
    using namespace SaveCredentialsCardInterno;
    if (_fase == Fase::saliendo)
        co_return;
    setFase(Fase::saliendo);
    _respiracion->detener();
    const double largo = longitud(_arrastre);
    // Sin arrastre, el vector (1, -1) tal cual: un vuelo de unos 707 px.
    const QPointF direccion = largo > 0.0 ? _arrastre / largo : QPointF(1.0, -1.0);
    // Flies 500 px further along the raw drag. With _arrastre = (60, -80) the length is 100 and
    // the direction (0.6, -0.8), so the card travels (300, -400) from where it is shown. The tween
    // and the curve must be ready before adelante(), whose changes read them. _salida is not
    // started here, so the motion comes from _desplazamiento alone.
    _tweenArrastre = std::make_pair(_desplazamiento, _desplazamiento + direccion * 500.0);
    _arrastreController->setDuracion(260ms);
    _curvaArrastre = [](double t) { return Curva::salida().transformar(t); };
    QPointer<SaveCredentialsCard> vivo(this);
    _arrastreController->adelante(0.0);
    co_await _arrastreController->esperarFin();
    if (!vivo)
        co_return;
    _password.clear();
    if (auto cerrar = std::exchange(_alCerrar, nullptr))
        cerrar();
}

// Reanuda al acabar el rebote; vuelve a respirar si la tarjeta sigue visible.
QCoro::Task<> SaveCredentialsCard::_rebotarAlCentro()
{
    using namespace SaveCredentialsCardInterno;
    // The raw sum goes back to zero at once, so a new drag starts counting from the centre; what
    // is shown returns gradually through the tween.
    _arrastre = QPointF();
    _tweenArrastre = std::make_pair(_desplazamiento, QPointF());
    _arrastreController->setDuracion(420ms);
    _curvaArrastre = &elasticaSalida;
    QPointer<SaveCredentialsCard> vivo(this);
    _arrastreController->adelante(0.0);
    const Animacion* controlador = _arrastreController;
    co_await _arrastreController->esperarFin();
    // A new drag stops the controller, and then its state is not Completada: the swaying must not
    // resume under the pointer. `vivo` is checked first because the controller is a child of the
    // card.
    if (!vivo || controlador->estado() != Animacion::Estado::Completada)
        co_return;
    if (_fase == Fase::visible && !_respiracion->animando())
        _respiracion->repetir(true);
}

// Until the save succeeds _cambioAlto has not started and this is the height of the question. With
// a 28 px text the card goes from 154 to 66 px, passing 110 when the eased value is 0.5.
double SaveCredentialsCard::altoActual() const
{
    using namespace SaveCredentialsCardInterno;
    return lerp(altoPregunta(), altoGuardado(), Curva::salidaCubica().transformar(_cambioAlto->valor()));
}

// Computes the whole look of the card from the current animation values and the phase, keeping
// nothing of its own. It can therefore be called at any moment and as often as needed, as the
// animations, setFase() and the drag do.
void SaveCredentialsCard::aplicar()
{
    using namespace SaveCredentialsCardInterno;
    const double e = _entrada->valor();
    const double s = _salida->valor();
    const double r = Curva::entradaSalida().transformar(_respiracion->valor());
    const bool saliendo = _fase == Fase::saliendo;
    const double opacidad = saliendo ? 1.0 - Curva::intervalo(0.15, 1.0, Curva::entrada()).transformar(s)
                                     : Curva::intervalo(0.0, 0.6, Curva::salida()).transformar(e);
    // The drag offset is added in both cases, so the card leaves from wherever it was dropped. The
    // entry starts at 120 · (0.18, -0.28) = (21.6, -33.6), right of and above its place. The exit
    // slides 420 px, more than the 300 px of the card plus its 16 px margin.
    const QPointF desplazamiento =
        saliendo
            ? QPointF(420.0 * Curva::entradaCubica().transformar(s), 0) + _desplazamiento
            : QPointF(0.18, -0.28) * (1.0 - Curva::salidaCubica().transformar(e)) * 120.0 + _desplazamiento;
    const double escalaEntrada = lerp(0.82, 1.0, Curva::salidaAtras().transformar(e));
    const bool visible = _fase == Fase::visible;
    // Swaying affects only Fase::visible; in the other phases the scale and the turn ignore `r`,
    // whatever value _respiracion stopped at.
    const double escala = visible ? escalaEntrada * lerp(1.0, 1.018, r) : escalaEntrada;
    const double giro = visible ? lerp(-0.006, 0.006, r) : 0.0;
    _efecto->fijar(opacidad, desplazamiento, escala, QPointF(1.0, 0.0), giro);
    const int alto = static_cast<int>(std::ceil(altoActual()));
    // The height changes only during the switch to the saved message, so most frames avoid a
    // resize.
    if (alto != height())
        setFixedHeight(alto);
    update();
}

void SaveCredentialsCard::colocar()
{
    if (!parentWidget())
        return;
    // In a parent 1280 px wide, x = 1280 - 16 - 300 = 964 and y = 16. The drag offset is not part
    // of this, so a resize of the window does not disturb a drag.
    move(parentWidget()->width() - margen - ancho, margen);
}

void SaveCredentialsCard::empezarFondo()
{
    // The first capture is made at once; otherwise the card would have no backdrop until the first
    // tick, half a second later.
    capturarFondo();
    _refrescoFondo->iniciar();
}

void SaveCredentialsCard::capturarFondo()
{
    using namespace SaveCredentialsCardInterno;
    QWidget* padre = parentWidget();
    // Without a parent, a visible card or a size there is nothing to capture, and the previous
    // backdrop is kept.
    if (!padre || !isVisible() || size().isEmpty())
        return;
    // Lo que hay detrás, sin la propia tarjeta: el efecto se apaga y la tarjeta no se pinta.
    QImage imagen(size(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    // render() also paints the children of the parent, this card among them. The flag makes
    // paintEvent() return at once; without it each capture would include the previous one. Both
    // switches are restored right after the render, before any normal repaint.
    _capturando = true;
    _efecto->setEnabled(false);
    padre->render(&imagen, QPoint(), QRegion(geometry()),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    _efecto->setEnabled(true);
    _capturando = false;
    // A card 300 px wide is reduced to 75. The lower limit of 1 keeps a very small card from
    // asking for an empty image.
    const QImage reducida =
        imagen.scaled(std::max(1, width() / reduccionFondo), std::max(1, height() / reduccionFondo),
                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    _fondo = Desenfoque::aplicar(reducida, sigmaFondo / reduccionFondo);
    update();
}

QRectF SaveCredentialsCard::zonaCerrar() const
{
    using namespace SaveCredentialsCardInterno;
    // For a 300 px card this is x = 260, y = 19 and 28 px per side. It reaches 4 px into the right
    // padding, which leaves the centred 18 px icon almost level with the edge of the contents.
    return QRectF(width() - relleno - 24, relleno + (circuloIcono - 28) / 2, 28, 28);
}

QRectF SaveCredentialsCard::zonaNoGracias() const
{
    using namespace SaveCredentialsCardInterno;
    // Measured from altoPregunta() and not from height(), so the buttons keep their place while
    // the card shrinks and they fade out.
    const double y = altoPregunta() - relleno - altoBoton;
    // (300 - 32 - 10) / 2 = 129 px for each button: this one spans 16 to 145 and "Guardar" 155 to
    // 284.
    const double w = (width() - 2 * relleno - 10) / 2;
    return QRectF(relleno, y, w, altoBoton);
}

QRectF SaveCredentialsCard::zonaGuardar() const
{
    const QRectF no = zonaNoGracias();
    return no.translated(no.width() + 10, 0);
}

void SaveCredentialsCard::_buildGlassCard(QPainter& pintor, const QRectF& caja)
{
    using namespace SaveCredentialsCardInterno;
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);
    pintor.save();
    pintor.setClipPath(forma);
    // Before the first capture only the gradient and the veil are painted. The image is stretched
    // to the box, which undoes the reduction and also covers a height that has changed since the
    // capture.
    if (!_fondo.isNull()) {
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawImage(caja, _fondo);
    }
    QLinearGradient degradado(caja.topLeft(), caja.bottomRight());
    degradado.setColorAt(0, QColor::fromRgba(TokensLogin::cristalArriba));
    degradado.setColorAt(1, QColor::fromRgba(TokensLogin::cristalAbajo));
    pintor.fillPath(forma, degradado);
    // Un velo claro para que el texto se lea sobre cualquier fondo.
    pintor.fillPath(forma, QColor::fromRgba(TokensLogin::veloCristal));
    // The clip ends here, so that it does not cut the strokes drawn next.
    pintor.restore();
    // Borde blanco fino y un filo interior claro arriba.
    pintor.setPen(QPen(QColor::fromRgba(TokensLogin::bordeCristal), 1.0));
    pintor.setBrush(Qt::NoBrush);
    // A 1 px pen is centred on its path; the half-pixel inset makes it cover one whole pixel row
    // instead of two halves. The inner edge sits one pixel further in, with a radius one smaller
    // to stay parallel.
    pintor.drawRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), radio, radio);
    pintor.setPen(QPen(QColor::fromRgba(TokensLogin::filoCristal), 1.0));
    pintor.drawRoundedRect(caja.adjusted(1.5, 1.5, -1.5, -1.5), radio - 1, radio - 1);
}

//  ╭──────────────────────────────────────╮
//  │ (🔒) ¿Guardar tus credenciales?   ×  │
//  │ Se guardarán cifradas en este PC...  │
//  │ [ No, gracias ]   [   Guardar    ]   │
//  ╰──────────────────────────────────────╯
void SaveCredentialsCard::_buildContenidoPregunta(QPainter& pintor, const QRectF& caja, double opacidad)
{
    using namespace SaveCredentialsCardInterno;
    if (opacidad <= 0.0)
        return;
    pintor.save();
    pintor.setOpacity(opacidad);
    const QRectF circulo(caja.left() + relleno, caja.top() + relleno, circuloIcono, circuloIcono);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.12));
    pintor.drawEllipse(circulo);
    IconosLogin::pintar(pintor, circulo, IconosLogin::candado, 18, QColor::fromRgba(Tokens::rojoMarca));

    const QRectF cerrar = zonaCerrar();
    pintor.setPen(QColor::fromRgba(Tokens::textoPrincipal));
    pintor.setFont(fuente(14, QFont::Bold));
    // The title starts 10 px after the circle and ends 4 px before the close button: from 60 to
    // 256 in a 300 px card.
    pintor.drawText(
        QRectF(circulo.right() + 10, circulo.top(), cerrar.left() - circulo.right() - 14, circuloIcono),
        Qt::AlignLeft | Qt::AlignVCenter, titulo);
    IconosLogin::pintar(pintor, cerrar, IconosLogin::cerrar, 18, QColor::fromRgba(TokensLogin::iconoCerrar));

    pintor.setPen(QColor::fromRgba(Tokens::textoCuerpo));
    pintor.setFont(fuente(12));
    // The 200 px are only room to spare; the real height is the one altoTexto() measured with this
    // width and font.
    pintor.drawText(QRectF(caja.left() + relleno, circulo.bottom() + 10, caja.width() - 2 * relleno, 200),
                    Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, explicacion);

    const QRectF no = zonaNoGracias();
    pintor.setPen(QColor::fromRgba(TokensLogin::tintaSecundaria));
    pintor.setFont(fuente(13, QFont::Medium));
    pintor.drawText(no, Qt::AlignCenter, u"No, gracias"_s);
    const QRectF si = zonaGuardar();
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor::fromRgba(Tokens::rojoMarca));
    pintor.drawRoundedRect(si, 10, 10);
    pintor.setPen(QColor::fromRgba(Tokens::blanco));
    pintor.setFont(fuente(13, QFont::Bold));
    pintor.drawText(si, Qt::AlignCenter, u"Guardar"_s);
    pintor.restore();
}

void SaveCredentialsCard::_buildContenidoGuardado(QPainter& pintor, const QRectF& caja, double opacidad)
{
    using namespace SaveCredentialsCardInterno;
    if (opacidad <= 0.0)
        return;
    pintor.save();
    pintor.setOpacity(std::clamp(opacidad, 0.0, 1.0));
    // El contenido nuevo entra creciendo con un pequeño rebote.
    const double escala = lerp(0.85, 1.0, Curva::salidaAtras().transformar(_cambioContenido->valor()));
    const QRectF fila(caja.left() + relleno, caja.top() + relleno, caja.width() - 2 * relleno, circuloIcono);
    // Moving the origin to the centre of the row and back makes it grow from its middle and not
    // from the corner of the card.
    pintor.translate(fila.center());
    pintor.scale(escala, escala);
    pintor.translate(-fila.center());
    const QRectF circulo(fila.left(), fila.top() + 2, 30, 30);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor::fromRgba(TokensMensaje::exito));
    pintor.drawEllipse(circulo);
    IconosLogin::pintar(pintor, circulo, IconosLogin::check, 18, QColor::fromRgba(Tokens::blanco));
    pintor.setPen(QColor::fromRgba(Tokens::textoPrincipal));
    pintor.setFont(fuente(13.5, QFont::Bold));
    // The 42 px are the circle (30) plus the gap (12), so the text ends at the right padding.
    pintor.drawText(QRectF(circulo.right() + 12, fila.top(), fila.width() - 42, fila.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, textoGuardado);
    pintor.restore();
}

void SaveCredentialsCard::paintEvent(QPaintEvent*)
{
    using namespace SaveCredentialsCardInterno;
    if (_capturando)
        return;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    const QRectF caja = rect();
    _buildGlassCard(pintor, caja);
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);
    pintor.setClipPath(forma);
    // One value drives both contents: at 0.25 the question is painted at 0.75 and the saved
    // message at 0.25. While nothing has been saved it is 0 and only the question is drawn.
    const double c = _guardado ? std::clamp(_cambioContenido->valor(), 0.0, 1.0) : 0.0;
    _buildContenidoPregunta(pintor, caja, 1.0 - c);
    _buildContenidoGuardado(pintor, caja, c);
}

void SaveCredentialsCard::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    const QPointF p = evento->position();
    // Anywhere outside the buttons the card can only be dragged. Once saved, the zones no longer
    // count, even while the buttons are still fading.
    _pulsado = Pulsado::Tarjeta;
    if (!_guardado) {
        if (zonaCerrar().contains(p))
            _pulsado = Pulsado::Cerrar;
        else if (zonaNoGracias().contains(p))
            _pulsado = Pulsado::NoGracias;
        else if (zonaGuardar().contains(p))
            _pulsado = Pulsado::Guardar;
    }
    _arrastrando = false;
    // Global coordinates keep the measured movement independent of the card's own position, which
    // colocar() may change.
    _ultimoPunto = evento->globalPosition();
    _muestras.clear();
    _muestras.push_back({Reloj::actual().monotonoMs(), _ultimoPunto});
}

void SaveCredentialsCard::mouseMoveEvent(QMouseEvent* evento)
{
    using namespace SaveCredentialsCardInterno;
    if (_pulsado == Pulsado::Nada)
        return;
    const QPointF punto = evento->globalPosition();
    const QPointF delta = punto - _ultimoPunto;
    if (!_arrastrando) {
        // Un arrastre empieza pasado un umbral pequeño, también si se pulsó un botón.
        if (longitud(punto - _muestras.front().punto) < 2.0)
            return;
        _arrastrando = true;
        _onPanStart();
        _onPanUpdate(punto - _muestras.front().punto);
    } else {
        _onPanUpdate(delta);
    }
    _ultimoPunto = punto;
    _muestras.push_back({Reloj::actual().monotonoMs(), punto});
}

void SaveCredentialsCard::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || _pulsado == Pulsado::Nada)
        return;
    const Pulsado pulsado = std::exchange(_pulsado, Pulsado::Nada);
    if (_arrastrando) {
        _arrastrando = false;
        // Velocidad de los últimos 100 ms; parada si el último movimiento tiene más de 40 ms.
        const auto ahora = Reloj::actual().monotonoMs();
        QPointF velocidad;
        if (!_muestras.empty() && ahora - _muestras.back().t <= 40ms) {
            const Muestra* primera = nullptr;
            for (const auto& m : _muestras) {
                if (ahora - m.t <= 100ms) {
                    primera = &m;
                    break;
                }
            }
            const Muestra& ultima = _muestras.back();
            if (primera && ultima.t > primera->t) {
                const double segundos = static_cast<double>((ultima.t - primera->t).count()) / 1000.0;
                velocidad = (ultima.punto - primera->punto) / segundos;
            }
        }
        _onPanEnd(velocidad);
        return;
    }
    const QPointF p = evento->position();
    if ((pulsado == Pulsado::Cerrar && zonaCerrar().contains(p)) ||
        (pulsado == Pulsado::NoGracias && zonaNoGracias().contains(p)))
        _cerrar();
    else if (pulsado == Pulsado::Guardar && zonaGuardar().contains(p))
        _guardar();
}

SaveCredentialsCard* showSaveCredentialsPrompt(QWidget* contexto, QString email, QString password,
                                               std::optional<QString> nombre, std::optional<QString> imagen)
{
    Navegador* navegador = Navegador::raizDe(contexto);
    if (!navegador)
        return nullptr;
    Overlay* overlay = navegador->overlay();
    auto tarjeta = std::make_shared<QPointer<SaveCredentialsCard>>();
    QPointer<Overlay> capa(overlay);
    auto* card = new SaveCredentialsCard(std::move(email), std::move(password), std::move(nombre),
                                         std::move(imagen), [capa, tarjeta] {
                                             if (capa && *tarjeta)
                                                 capa->quitar(*tarjeta);
                                         });
    *tarjeta = card;
    overlay->insertar(card, Overlay::Ajuste::Libre);
    card->colocar();
    QObject::connect(overlay, &Overlay::tamanoCambiado, card, [card] { card->colocar(); });
    // Por encima de todas las rutas, también de las que se abran después (la pantalla principal).
    QObject::connect(navegador, &Navegador::rutasCambiadas, card, [card] { card->raise(); });
    card->empezarFondo();
    return card;
}
