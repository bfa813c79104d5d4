/*
 * Builds the labels, glyphs, buttons and two small painted widgets that the notification views
 * share. The free functions return ready-styled widgets whose lifetime follows the parent passed
 * in; with a null parent the caller owns them until a layout adopts them. EtiquetaCortada cuts its
 * text again on each paint, while Girador ties its animation to its own visibility.
 */
#include "PiezasNotificaciones.h"

#include "TokensNotificaciones.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PiezasNotificaciones {

namespace T = TokensNotificaciones;

// Sizes are rounded to whole pixels, so 13.5 is set as 14.
QFont fuente(double px, int peso)
{
    QFont f;
    f.setPixelSize(qRound(px));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

QLabel* texto(const QString& t, double px, QRgb color, int peso, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setFont(fuente(px, peso));
    QPalette pal = l->palette();
    // QLabel draws its text with the WindowText role, and fromRgba keeps the alpha of the colour,
    // which the plain QRgb constructor of QColor would drop.
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

QLabel* icono(IconoMaterial i, double px, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(QString(QChar(i.codigo())), padre);
    l->setFont(i.fuenteIcono(px));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    // Two pixels more than the glyph size: an 18 px icon gets a 20 px box and is centred in it.
    l->setFixedSize(qRound(px) + 2, qRound(px) + 2);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QIcon iconoBoton(IconoMaterial i, int px, QRgb color)
{
    // Twice the pixels with a ratio of 2, so the drawing below still uses logical units: px = 18
    // gives a 36 x 36 bitmap painted as 18 x 18.
    QPixmap mapa(px * 2, px * 2);
    mapa.setDevicePixelRatio(2);
    // A new QPixmap holds undefined pixels, so it must be cleared before the glyph is drawn.
    mapa.fill(Qt::transparent);
    QPainter p(&mapa);
    p.setRenderHint(QPainter::Antialiasing);
    i.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
    // The painter has to release the pixmap before QIcon takes its copy.
    p.end();
    return QIcon(mapa);
}

QPushButton* botonLleno(const QString& t, QWidget* padre)
{
    auto* b = new QPushButton(t, padre);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(fuente(13.5, QFont::DemiBold));
    b->setFixedHeight(40);
    // Only the disabled colour is written as HexArgb, because name() alone would lose its half
    // alpha.
    b->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 0 16px; }"
        u"QPushButton:disabled { background: %3; }"_s.arg(
            QColor::fromRgba(T::marca).name(), QColor::fromRgba(T::blanco).name(),
            Tokens::conAlfa(T::marca, 0.5).name(QColor::HexArgb)));
    return b;
}

QPushButton* botonBorde(const QString& t, QWidget* padre)
{
    auto* b = new QPushButton(t, padre);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(fuente(13.5, QFont::DemiBold));
    b->setFixedHeight(44);
    b->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: 1.5px solid %2; border-radius: 10px; }"
        u"QPushButton:disabled { color: %3; border-color: %3; }"_s.arg(
            QColor::fromRgba(T::blanco).name(), QColor::fromRgba(T::marca).name(),
            Tokens::conAlfa(T::marca, 0.5).name(QColor::HexArgb)));
    return b;
}

EtiquetaCortada::EtiquetaCortada(QString texto, QFont fuente, QRgb color, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _color(color)
{
    // The widget's own font feeds fontMetrics(), so measuring, cutting and painting agree.
    setFont(fuente);
    setAccessibleName(_texto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString EtiquetaCortada::visible() const
{
    return fontMetrics().elidedText(_texto, Qt::ElideRight, width());
}

QSize EtiquetaCortada::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(_texto), fontMetrics().height()};
}

// A minimum width of zero lets a layout squeeze the label below its full text, which is when the
// ellipsis appears.
QSize EtiquetaCortada::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void EtiquetaCortada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor::fromRgba(_color));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, visible());
}

Girador::Girador(int lado, QRgb color, QWidget* padre)
    : QWidget(padre), _giro(new Animacion(2000ms, this)), _color(color)
{
    setObjectName(u"girador"_s);
    setFixedSize(lado, lado);
    // update has several overloads; qOverload<>() picks the one without arguments.
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void Girador::showEvent(QShowEvent*)
{
    _giro->repetir(false);
}

// Stopping here avoids repaint requests while nobody can see the spinner; showEvent starts it
// again.
void Girador::hideEvent(QHideEvent*)
{
    _giro->detener();
}

void Girador::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double grosor = width() >= 24 ? 3 : 2;
    IndicadorCircular::pintar(p, QRectF(rect()).adjusted(1, 1, -1, -1), grosor, QColor::fromRgba(_color),
                              _giro->valor() * 2000.0);
}

} // namespace PiezasNotificaciones
