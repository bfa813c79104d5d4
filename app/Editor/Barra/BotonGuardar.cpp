/*
 * Paints a button that publishes or saves, and keeps its look in step with the state it is given.
 * fijar stores that state and sets two time sources going: an eased value for the dot and a frame
 * ticker for the spinner. Both end in update(), and paintEvent draws from the stored values alone.
 * The ticker runs only while publishing with the widget shown, a rule that fijar, showEvent and
 * hideEvent keep between them.
 */
#include "BotonGuardar.h"

#include "PiezasBarra.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensBarra.h"

#include <QPainter>
#include <QtMath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace BotonGuardarInterno {
constexpr double icono = 18;
constexpr double separacion = 6;
constexpr double diametroPunto = 7;
constexpr double antesDelPunto = 8;
constexpr double rellenoX = 16;
// 18 for the icon plus 14 above and 14 below: 46.
constexpr double alto = 18 + 2 * 14;
} // namespace BotonGuardarInterno

BotonGuardar::BotonGuardar(std::function<void()> guardar, QWidget* padre)
    : QAbstractButton(padre), _guardar(std::move(guardar)), _punto(new Animacion(duracionPunto, this)),
      _ticker(new TickerFotogramas(this))
{
    setObjectName(u"botonGuardar"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(Tokens::fuente(14, 600));
    _punto->setCurva(Curva::salidaCubica());
    connect(_punto, &Animacion::cambiado, this, [this] { update(); });
    connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
        _ms = double(t.count());
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // An empty callback leaves the click without effect; calling an empty std::function would
        // throw std::bad_function_call.
        if (!_publicando && _guardar)
            _guardar();
    });
    setText(u"Publicar"_s);
}

double BotonGuardar::punto() const
{
    return _punto->valorCurvado();
}

void BotonGuardar::fijar(bool publicando, bool cambios, bool borradores)
{
    // The first call goes through even if its values match the initial fields, so text, enabled
    // state and dot are set at least once.
    if (!_primera && publicando == _publicando && cambios == _cambios && borradores == _borradores)
        return;
    const bool primera = std::exchange(_primera, false);
    // Must run before the fields and the text change, while the widget still paints its old state.
    if (!primera && publicando != _publicando)
        FundidoCruzado::antesDeCambiar(this, 200ms);
    _publicando = publicando;
    _borradores = borradores;
    setText(borradores ? u"Publicar"_s : u"Guardar"_s);
    setEnabled(!publicando);
    // The first state places the dot at 0 or 1 directly; later changes animate towards it.
    if (cambios != _cambios || primera) {
        _cambios = cambios;
        if (primera)
            _punto->setValor(cambios ? 1.0 : 0.0);
        else if (cambios)
            _punto->adelante();
        else
            _punto->atras();
    }
    // If publishing starts while hidden, nothing runs yet: showEvent starts the ticker later.
    if (publicando && isVisible())
        _ticker->iniciar();
    else if (!publicando)
        _ticker->detener();
    // "Publicar" and "Guardar" differ in width, so the layout has to ask for sizeHint again.
    updateGeometry();
    update();
}

QSize BotonGuardar::sizeHint() const
{
    namespace I = BotonGuardarInterno;
    // El ancho cuenta siempre con el punto: aparecer y desaparecer no mueve la barra.
    const double ancho = I::rellenoX + I::icono + I::separacion +
                         QFontMetrics(font()).horizontalAdvance(text()) + I::antesDelPunto +
                         I::diametroPunto + I::rellenoX;
    // A text 60 wide gives 16 + 18 + 6 + 60 + 8 + 7 + 16 = 131 by 46; fractions round up so
    // nothing is cut.
    return {qCeil(ancho), qCeil(I::alto)};
}

void BotonGuardar::showEvent(QShowEvent* e)
{
    if (_publicando)
        _ticker->iniciar();
    QAbstractButton::showEvent(e);
}

void BotonGuardar::hideEvent(QHideEvent* e)
{
    _ticker->detener();
    QAbstractButton::hideEvent(e);
}

void BotonGuardar::paintEvent(QPaintEvent*)
{
    namespace I = BotonGuardarInterno;
    namespace T = TokensBarra;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? QColor::fromRgba(T::principal) : Tokens::conAlfa(T::acento, 0.5));
    p.drawRoundedRect(caja, 10, 10);
    if (isDown() && isEnabled()) {
        p.setBrush(QColor::fromRgba(T::veloPulsado));
        p.drawRoundedRect(caja, 10, 10);
    }
    const QColor blanco = QColor::fromRgba(T::sobrePrincipal);
    if (_publicando) {
        // An 18 × 18 square around the centre; the return below leaves out icon, text and dot.
        const QRectF giro(caja.center().x() - 9, caja.center().y() - 9, 18, 18);
        IndicadorCircular::pintar(p, giro, 2, blanco, _ms);
        return;
    }
    double x = I::rellenoX;
    (_borradores ? IconosBarra::publicar : IconosBarra::guardar)
        .pintar(p, QRectF(x, (height() - I::icono) / 2, I::icono, I::icono), I::icono, blanco);
    x += I::icono + I::separacion;
    const double texto = QFontMetrics(font()).horizontalAdvance(text());
    p.setPen(blanco);
    p.setFont(font());
    // The rectangle has 2 px to spare for rounding, but x advances by the measured width, as in
    // sizeHint.
    p.drawText(QRectF(x, 0, texto + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += texto + I::antesDelPunto;
    const double d = I::diametroPunto * _punto->valorCurvado();
    // The centre stays put while the dot grows: at 0.5, d is 3.5 and the radius 1.75, still 3.5 to
    // the right of x.
    if (d > 0.05) {
        p.setPen(Qt::NoPen);
        p.setBrush(blanco);
        p.drawEllipse(QPointF(x + I::diametroPunto / 2, height() / 2.0), d / 2, d / 2);
    }
}
