/*
 * Implements the pieces of the detail view that paint themselves: a clickable filter chip, a state
 * label and a card that shows either a message or a loading ring. Each one computes its size from
 * the same fonts and paddings that its paintEvent uses, so measuring and drawing must be changed
 * together. The chip reports clicks with a signal, and the card's ring runs only between its show
 * and hide events. The free functions at the end create these widgets for callers, plus a plain
 * label for column headings.
 */
#include "EstilosDetalle.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "TokensDetalle.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace EstilosDetalleInterno {

constexpr double radioChip = 16;
constexpr int rellenoChipH = 12;
constexpr int rellenoChipV = 6;
constexpr double tamanoIconoChip = 13;
constexpr int separacionIconoChip = 5;

// Used both to measure and to draw the chip; a different font in either place would cut the text
// or leave a gap.
QFont fuenteChip()
{
    return Tokens::fuente(12, 600);
}

QFont fuenteEtiqueta()
{
    return Tokens::fuente(10, 700);
}

// Vertical padding above and below the card's content, applied in heightForWidth and again when
// the text is drawn.
constexpr int rellenoTarjeta = 48;

} // namespace EstilosDetalleInterno

ChipFiltro::ChipFiltro(const QString& etiqueta, bool activo, QRgb colorActivo, IconoMaterial icono,
                       QWidget* padre)
    : QWidget(padre), _etiqueta(etiqueta), _activo(activo), _colorActivo(colorActivo), _icono(icono)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChipFiltro::setActivo(bool activo)
{
    // Setting the same state again costs no repaint. A real change needs only update(), not a new
    // layout, because the size doesn't depend on the state.
    if (activo == _activo)
        return;
    _activo = activo;
    update();
}

QColor ChipFiltro::colorRelleno() const
{
    return QColor::fromRgba(_activo ? _colorActivo : TokensDetalle::rellenoGris);
}

QColor ChipFiltro::colorTexto() const
{
    return QColor::fromRgba(_activo ? Tokens::blanco : TokensDetalle::grisTexto);
}

QSize ChipFiltro::sizeHint() const
{
    using namespace EstilosDetalleInterno;
    const QFontMetricsF fm(fuenteChip());
    // With an icon, a label 50.3 px wide becomes 50.3 + 13 + 5 = 68.3, rounded up to 69, plus 12
    // on each side: 93 px.
    double ancho = fm.horizontalAdvance(_etiqueta);
    if (_icono.valido())
        ancho += tamanoIconoChip + separacionIconoChip;
    // The taller of text and icon sets the height, so a small font can't squeeze the icon.
    const double alto = std::max(fm.height(), tamanoIconoChip);
    return {static_cast<int>(std::ceil(ancho)) + 2 * rellenoChipH,
            static_cast<int>(std::ceil(alto)) + 2 * rellenoChipV};
}

void ChipFiltro::paintEvent(QPaintEvent*)
{
    using namespace EstilosDetalleInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(rect());
    // The radius is capped at half the height, so a chip 27 px high gets 13.5 and ends in full
    // semicircles.
    const double radio = std::min(radioChip, caja.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(colorRelleno());
    p.drawRoundedRect(caja, radio, radio);
    // Follows the same steps as sizeHint: padding, then icon and gap if there is an icon, then the
    // text.
    double x = rellenoChipH;
    if (_icono.valido()) {
        _icono.pintar(p, QRectF(x, (caja.height() - tamanoIconoChip) / 2, tamanoIconoChip, tamanoIconoChip),
                      tamanoIconoChip, colorTexto());
        x += tamanoIconoChip + separacionIconoChip;
    }
    p.setFont(fuenteChip());
    p.setPen(colorTexto());
    p.drawText(QRectF(x, 0, caja.width() - x, caja.height()), Qt::AlignLeft | Qt::AlignVCenter, _etiqueta);
}

void ChipFiltro::mouseReleaseEvent(QMouseEvent* evento)
{
    // Releasing outside the chip cancels the click, since Qt still delivers that release here.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit tocado();
}

EtiquetaEstado::EtiquetaEstado(const QString& texto, const QColor& color, QWidget* padre)
    : QWidget(padre), _texto(texto), _color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize EtiquetaEstado::sizeHint() const
{
    const QFontMetricsF fm(EstilosDetalleInterno::fuenteEtiqueta());
    // The 14 and 4 are the total padding, 7 px at each side and 2 px above and below, because the
    // text is drawn centred.
    return {static_cast<int>(std::ceil(fm.horizontalAdvance(_texto))) + 14,
            static_cast<int>(std::ceil(fm.height())) + 4};
}

void EtiquetaEstado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor relleno = _color;
    // Scales the colour's own alpha instead of replacing it: an opaque colour gives a 12 % fill,
    // and one at half alpha gives 6 %.
    relleno.setAlphaF(static_cast<float>(_color.alphaF() * 0.12));
    p.setPen(Qt::NoPen);
    p.setBrush(relleno);
    const QRectF caja(rect());
    const double radio = std::min(10.0, caja.height() / 2);
    p.drawRoundedRect(caja, radio, radio);
    p.setFont(EstilosDetalleInterno::fuenteEtiqueta());
    p.setPen(_color);
    p.drawText(caja, Qt::AlignCenter, _texto);
}

TarjetaMensaje::TarjetaMensaje(const QString& texto, QWidget* padre) : QWidget(padre), _texto(texto)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Creating _giro is what makes this a loading card; the other methods test that pointer to choose
// between ring and text.
TarjetaMensaje::TarjetaMensaje(QWidget* padre)
    : QWidget(padre), _giro(new Animacion(std::chrono::milliseconds(1400), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(_giro, &Animacion::cambiado, this, [this] { update(); });
}

QSize TarjetaMensaje::sizeHint() const
{
    // The preferred size assumes a width of 320, which leaves the message 288 px per line.
    return {320, heightForWidth(320)};
}

int TarjetaMensaje::heightForWidth(int ancho) const
{
    using EstilosDetalleInterno::rellenoTarjeta;
    // A loading card has a fixed height, 2 * 48 + 36 = 132, whatever its width.
    if (_giro)
        return 2 * rellenoTarjeta + 36;
    const QFontMetricsF fm(Tokens::fuente(14));
    // Measures the wrapped text in a very tall box, so that only the width limits it. The 32 px
    // removed are the two 16 px side margins of paintEvent, and the minimum of 1 keeps the box
    // valid for very narrow widths.
    const QRectF texto = fm.boundingRect(QRectF(0, 0, std::max(1, ancho - 32), 10000),
                                         Qt::AlignHCenter | Qt::TextWordWrap, _texto);
    return 2 * rellenoTarjeta + static_cast<int>(std::ceil(texto.height()));
}

// The ring starts on show and stops on hide, so a hidden card doesn't go on asking for repaints.
void TarjetaMensaje::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (_giro)
        _giro->repetir(false);
}

void TarjetaMensaje::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    if (_giro)
        _giro->detener();
}

void TarjetaMensaje::paintEvent(QPaintEvent*)
{
    using EstilosDetalleInterno::rellenoTarjeta;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(TokensDetalle::bordeTarjeta), 1));
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(caja, 10, 10);
    if (_giro) {
        // Indicador circular: un arco de 36 px que gira y cambia de largo.
        const double v = _giro->valor();
        // The box is 32 px, but the 3.5 px pen adds half its width on each side, so the ring takes
        // up 35.5 px, within the 36 reserved in heightForWidth.
        const QRectF anillo(caja.center().x() - 16, caja.center().y() - 16, 32, 32);
        p.setPen(QPen(QColor::fromRgba(TokensDetalle::acento), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The length swings from 40° at v = 0 to 260° at v = 0.5 and back to 40° at v = 1, so the
        // cycle restarts without a jump.
        const double largo = 40 + 220 * (0.5 - 0.5 * std::cos(2 * 3.14159265358979 * v));
        // The start angle makes two whole turns per cycle, so v = 1 falls on the same angle as v =
        // 0. Negative values run clockwise, in sixteenths of a degree.
        p.drawArc(anillo, static_cast<int>(-v * 720 * 16), static_cast<int>(-largo * 16));
        return;
    }
    p.setFont(Tokens::fuente(14));
    p.setPen(QColor::fromRgba(TokensDetalle::grisTexto));
    p.drawText(caja.adjusted(16, rellenoTarjeta, -16, -rellenoTarjeta), Qt::AlignCenter | Qt::TextWordWrap,
               _texto);
}

ChipFiltro* chipFiltro(const QString& etiqueta, bool activo, std::function<void()> alTocar, QRgb colorActivo,
                       IconoMaterial icono, QWidget* padre)
{
    auto* chip = new ChipFiltro(etiqueta, activo, colorActivo, icono, padre);
    // An empty callback is left unconnected. The chip is its own context, so the callback goes
    // away with it.
    if (alTocar)
        QObject::connect(chip, &ChipFiltro::tocado, chip, std::move(alTocar));
    return chip;
}

EtiquetaEstado* etiquetaEstado(const QString& texto, const QColor& color, QWidget* padre)
{
    return new EtiquetaEstado(texto, color, padre);
}

TarjetaMensaje* tarjetaMensaje(const QString& texto, QWidget* padre)
{
    return new TarjetaMensaje(texto, padre);
}

TarjetaMensaje* tarjetaCargando(QWidget* padre)
{
    return new TarjetaMensaje(padre);
}

QWidget* cabeceraColumna(const QString& etiqueta, QWidget* padre)
{
    auto* texto = new QLabel(etiqueta.toUpper(), padre);
    texto->setFont(Tokens::fuente(11, 600, 0.4));
    QPalette paleta = texto->palette();
    // QLabel draws its text with the WindowText role, so changing that colour is enough and no
    // style sheet is needed.
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensDetalle::cabeceraColumna));
    texto->setPalette(paleta);
    return texto;
}
