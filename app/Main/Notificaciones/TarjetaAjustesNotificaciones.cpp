/*
 * Shows a clickable card that opens the alert preferences when the left button is released over
 * it. A single animation holds the hover progress: entering runs it forward, leaving runs it back,
 * and each step repaints the card. The background, shadow and chevron are painted by hand from
 * that progress, while the badge and the texts are child widgets, so the layout margins must match
 * what is painted.
 */
#include "TarjetaAjustesNotificaciones.h"

#include "CentroAvisos.h"
#include "PreferenciasAvisosScreen.h"
#include "TokensAvisos.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TarjetaAjustesNotificacionesInterno {

using namespace TokensAvisos;

// Sitio alrededor de la tarjeta para su sombra.
constexpr int margenSombra = 6;
constexpr double radio = 16;

} // namespace TarjetaAjustesNotificacionesInterno

TarjetaAjustesNotificaciones::TarjetaAjustesNotificaciones(QWidget* padre)
    : QWidget(padre), _encima(new Animacion(180ms, this))
{
    using namespace TarjetaAjustesNotificacionesInterno;
    setObjectName(u"tarjetaNotificaciones"_s);
    setAccessibleName(u"Notificaciones"_s);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _encima->setCurva(Curva::salidaCubica());
    // Without this the animation would advance with nothing redrawn. `update` is overloaded, so
    // the version without arguments has to be picked explicitly.
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    auto* fila = new QHBoxLayout(this);
    // The margins count from the widget's edge, so each includes the 6 px for the shadow. The 44
    // px on the right keep the texts clear of the chevron, which starts 40 px from the card's
    // edge.
    fila->setContentsMargins(margenSombra + 16, margenSombra + 14, margenSombra + 44, margenSombra + 14);
    fila->setSpacing(14);
    auto* insignia = new InsigniaIcono(Iconos::campanaSonando);
    // Lets clicks on the badge reach the card underneath.
    insignia->setAttribute(Qt::WA_TransparentForMouseEvents);
    fila->addWidget(insignia, 0, Qt::AlignVCenter);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* titulo = new QLabel(u"Notificaciones"_s);
    titulo->setFont(Tokens::fuente(15, 700));
    titulo->setStyleSheet(u"color: "_s + Tokens::css(textoFuerte));
    auto* subtitulo = new QLabel(u"Avisos de alarmas, horas de silencio y prueba"_s);
    subtitulo->setFont(Tokens::fuente(12.5, 400));
    subtitulo->setStyleSheet(u"color: "_s + Tokens::css(textoGris));
    subtitulo->setWordWrap(true);
    textos->addWidget(titulo);
    textos->addWidget(subtitulo);
    fila->addLayout(textos, 1);
}

QSize TarjetaAjustesNotificaciones::sizeHint() const
{
    // Only the width is fixed here; the height comes from the layout, so it follows the fonts and
    // margins.
    return {360, QWidget::sizeHint().height()};
}

QSize TarjetaAjustesNotificaciones::minimumSizeHint() const
{
    return {240, QWidget::minimumSizeHint().height()};
}

double TarjetaAjustesNotificaciones::encima() const
{
    return _encima->valorCurvado();
}

void TarjetaAjustesNotificaciones::enterEvent(QEnterEvent*)
{
    _encima->adelante();
}

void TarjetaAjustesNotificaciones::leaveEvent(QEvent*)
{
    // Turns the same animation back, so leaving halfway returns from the current point without a
    // jump.
    _encima->atras();
}

void TarjetaAjustesNotificaciones::mouseReleaseEvent(QMouseEvent* evento)
{
    // Qt sends the release to the widget that was pressed even if the pointer has moved away, so
    // the position check lets the user cancel by dragging out. The task is not awaited, and the
    // empty callback means nothing here depends on when the preferences close.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        QCoro::connect(mostrarPreferenciasAvisos(this), this, [] {});
}

//  ┌──────────────────────────────────────────────┐  tarjeta blanca con sombra (más honda encima)
//  │ (◉)  Notificaciones                      ›   │  el chevrón se corre 4 px a la derecha encima
//  │      Avisos de alarmas, horas de silencio…   │
//  └──────────────────────────────────────────────┘
void TarjetaAjustesNotificaciones::paintEvent(QPaintEvent*)
{
    using namespace TarjetaAjustesNotificacionesInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double v = _encima->valorCurvado();
    const QRectF tarjeta = QRectF(rect()).adjusted(margenSombra, margenSombra, -margenSombra, -margenSombra);
    // At rest the shadow has opacity 0.06 and drops 2 px; with the hover complete it reaches 0.14
    // and 4 px. It is painted first so that the card covers its inner part.
    EfectoShell::pintarSombra(
        p, tarjeta, radio, {Tokens::conAlfa(sombra, 0.06 + 0.08 * v), QPointF(0, 2 + 2 * v), 8 + 6 * v, 0});
    QPainterPath forma;
    // The half-pixel inset makes the 1 px border fall on whole pixels instead of blurring over
    // two.
    forma.addRoundedRect(tarjeta.adjusted(0.5, 0.5, -0.5, -0.5), radio, radio);
    p.fillPath(forma, QColor::fromRgba(blanco));
    p.setPen(QPen(QColor::fromRgba(bordeLeido), 1));
    p.drawPath(forma);
    // The 24 px box goes from 40 to 16 px short of the card's right edge at rest, and from 36 to
    // 12 px with the hover complete. It takes the full height so that the icon can be centred.
    const QRectF chevron(tarjeta.right() - 40 + 4 * v, tarjeta.top(), 24, tarjeta.height());
    Iconos::chevronDerecha.pintar(p, chevron, 22, QColor::fromRgba(textoGris));
}
