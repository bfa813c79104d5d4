#include "EstiloShell.h"

#include "Kit/Tokens.h"
#include "TokensEstiloQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace EstiloShellInterno {

namespace E = TokensEstiloQt;

QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

// Los botones de desplazar de una barra de pestañas (los pone la barra como hijos suyos).
bool esFlechaDePestanas(const QWidget* w)
{
    return w && qobject_cast<const QToolButton*>(w) && qobject_cast<const QTabBar*>(w->parentWidget());
}

// Una paleta que cambia el resaltado de Fusion (azul) por el acento.
QPalette conAcento(QPalette paleta)
{
    for (const auto grupo : {QPalette::Active, QPalette::Inactive})
        paleta.setColor(grupo, QPalette::Highlight, color(E::acento));
    return paleta;
}

// Un chevrón de trazo redondo dentro de `caja`, hacia la dirección de la flecha.
void pintarChevron(QPainter& p, const QRectF& caja, Qt::ArrowType flecha, const QColor& tinta)
{
    const double l = std::min(caja.width(), caja.height()) * 0.22;
    const QPointF c = caja.center();
    QPainterPath trazo;
    switch (flecha) {
    case Qt::LeftArrow:
        trazo.moveTo(c + QPointF(l * 0.5, -l));
        trazo.lineTo(c + QPointF(-l * 0.5, 0));
        trazo.lineTo(c + QPointF(l * 0.5, l));
        break;
    case Qt::RightArrow:
        trazo.moveTo(c + QPointF(-l * 0.5, -l));
        trazo.lineTo(c + QPointF(l * 0.5, 0));
        trazo.lineTo(c + QPointF(-l * 0.5, l));
        break;
    case Qt::UpArrow:
        trazo.moveTo(c + QPointF(-l, l * 0.5));
        trazo.lineTo(c + QPointF(0, -l * 0.5));
        trazo.lineTo(c + QPointF(l, l * 0.5));
        break;
    default:
        trazo.moveTo(c + QPointF(-l, -l * 0.5));
        trazo.lineTo(c + QPointF(0, l * 0.5));
        trazo.lineTo(c + QPointF(l, -l * 0.5));
        break;
    }
    p.setPen(QPen(tinta, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trazo);
}

//   ╭──────────────╮  fondo blanco y borde fino; con el puntero, un velo y el borde más oscuro;
//   │    Texto     │  pulsado, un velo más fuerte; con el foco del teclado, el borde en el acento.
//   ╰──────────────╯  Un botón plano solo muestra el velo.
void pintarBoton(QPainter& p, const QStyleOption& o, bool plano)
{
    const bool activo = o.state & QStyle::State_Enabled;
    const bool encima = activo && (o.state & QStyle::State_MouseOver);
    const bool pulsado = activo && (o.state & (QStyle::State_Sunken | QStyle::State_On));
    const bool foco =
        activo && (o.state & QStyle::State_HasFocus) && (o.state & QStyle::State_KeyboardFocusChange);
    const QRectF r = QRectF(o.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radio = std::min<double>(E::radioBoton, r.height() / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!activo)
        p.setOpacity(p.opacity() * E::opacidadApagado);
    p.setPen(Qt::NoPen);
    if (!plano) {
        p.setBrush(color(E::fondoBoton));
        p.drawRoundedRect(r, radio, radio);
    }
    if (pulsado || encima) {
        p.setBrush(color(pulsado ? E::veloBotonPulsado : E::veloBotonEncima));
        p.drawRoundedRect(r, radio, radio);
    }
    if (!plano || foco) {
        const QRgb borde = foco ? E::acento : encima ? E::bordeBotonEncima : E::bordeBoton;
        p.setPen(QPen(color(borde), foco ? 1.5 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, radio, radio);
    }
    p.restore();
}

//   ┌──┐  sin marcar: borde gris (más oscuro con el puntero)    ┏━━┓  marcada: relleno en el acento con
//   └──┘                                                       ┗━━┛  la marca blanca; a medias, un guion
void pintarCasilla(QPainter& p, const QStyleOption& o, bool redonda)
{
    const bool activo = o.state & QStyle::State_Enabled;
    const bool encima = activo && (o.state & QStyle::State_MouseOver);
    const bool marcada = o.state & QStyle::State_On;
    const bool mitad = o.state & QStyle::State_NoChange;
    const double lado = std::min({o.rect.width(), o.rect.height(), E::ladoCasilla}) - 1.0;
    const QRectF r(
        QPointF(o.rect.x() + (o.rect.width() - lado) / 2.0, o.rect.y() + (o.rect.height() - lado) / 2.0),
        QSizeF(lado, lado));
    const double radio = redonda ? lado / 2 : E::radioCasilla;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!activo)
        p.setOpacity(p.opacity() * E::opacidadApagado);
    if (marcada || mitad) {
        p.setPen(Qt::NoPen);
        p.setBrush(color(E::acento));
        if (redonda) {
            p.setPen(QPen(color(E::acento), 1.6));
            p.setBrush(color(E::fondoBoton));
            p.drawEllipse(r.adjusted(0.8, 0.8, -0.8, -0.8));
            p.setPen(Qt::NoPen);
            p.setBrush(color(E::acento));
            const double m = lado * 0.27;
            p.drawEllipse(r.adjusted(m, m, -m, -m));
        } else {
            p.drawRoundedRect(r, radio, radio);
            p.setPen(QPen(color(E::marcaCasilla), std::max(1.6, lado / 9), Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            if (mitad && !marcada) {
                p.drawLine(QPointF(r.left() + lado * 0.27, r.center().y()),
                           QPointF(r.right() - lado * 0.27, r.center().y()));
            } else {
                QPainterPath marca;
                marca.moveTo(r.left() + lado * 0.24, r.top() + lado * 0.52);
                marca.lineTo(r.left() + lado * 0.42, r.top() + lado * 0.70);
                marca.lineTo(r.left() + lado * 0.77, r.top() + lado * 0.32);
                p.drawPath(marca);
            }
        }
    } else {
        p.setPen(QPen(color(encima ? E::bordeCasillaEncima : E::bordeCasilla), 1.6));
        p.setBrush(color(E::fondoBoton));
        const QRectF dentro = r.adjusted(0.8, 0.8, -0.8, -0.8);
        if (redonda)
            p.drawEllipse(dentro);
        else
            p.drawRoundedRect(dentro, radio, radio);
    }
    if ((o.state & QStyle::State_HasFocus) && (o.state & QStyle::State_KeyboardFocusChange)) {
        p.setPen(QPen(Tokens::conAlfa(E::acento, 0.35), 2));
        p.setBrush(Qt::NoBrush);
        const QRectF halo = r.adjusted(-2, -2, 2, 2);
        if (redonda)
            p.drawEllipse(halo);
        else
            p.drawRoundedRect(halo, radio + 2, radio + 2);
    }
    p.restore();
}

//   ┃ ▐▌ ┃  sin flechas: un asa de extremos redondos, estrecha en reposo y más ancha con el puntero
//   ┃ ▐▌ ┃  encima o mientras se arrastra (entonces la pista se vela).
void pintarBarra(const QStyle& estilo, QPainter& p, const QStyleOptionSlider& o, const QWidget* w)
{
    if (o.maximum <= o.minimum)
        return;
    const bool horizontal = o.orientation == Qt::Horizontal;
    const bool arrastrando =
        (o.state & QStyle::State_Sunken) && (o.activeSubControls & QStyle::SC_ScrollBarSlider);
    const bool encima =
        (o.state & QStyle::State_Enabled) && ((o.state & QStyle::State_MouseOver) || arrastrando);
    const QRect asa = estilo.subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, w);
    const int grosor = encima ? E::asaEncima : E::asaReposo;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (encima) {
        p.setBrush(color(E::pistaBarraEncima));
        p.drawRect(o.rect);
    }
    QRectF r(asa);
    if (horizontal) {
        const double y = o.rect.y() + (o.rect.height() - grosor) / 2.0;
        r = QRectF(r.x() + 2, y, r.width() - 4, grosor);
    } else {
        const double x = o.rect.x() + (o.rect.width() - grosor) / 2.0;
        r = QRectF(x, r.y() + 2, grosor, r.height() - 4);
    }
    p.setBrush(color(arrastrando ? E::asaBarraPulsada : encima ? E::asaBarraEncima : E::asaBarra));
    p.drawRoundedRect(r, grosor / 2.0, grosor / 2.0);
    p.restore();
}

//   ╭───╮  un botón de desplazar de la barra de pestañas: fondo opaco (tapa las pestañas que pasan
//   │ ‹ │  por debajo), chevrón de trazo y un velo redondo con el puntero; apagado en el extremo.
//   ╰───╯
void pintarFlechaPestanas(QPainter& p, const QStyleOptionToolButton& o)
{
    const bool activo = o.state & QStyle::State_Enabled;
    const bool encima = activo && (o.state & QStyle::State_MouseOver);
    const bool pulsado = activo && (o.state & QStyle::State_Sunken);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(o.rect, color(E::fondoFlechaPestanas));
    const double lado = std::min(o.rect.width(), o.rect.height()) - 4.0;
    const QRectF disco(QPointF(o.rect.center()) - QPointF(lado / 2 - 0.5, lado / 2 - 0.5),
                       QSizeF(lado, lado));
    if (encima || pulsado) {
        p.setPen(Qt::NoPen);
        p.setBrush(color(pulsado ? E::veloBotonPulsado : E::veloBotonEncima));
        p.drawEllipse(disco);
    }
    pintarChevron(p, disco, o.arrowType, color(activo ? E::flechaPestanas : E::flechaPestanasApagada));
    p.restore();
}

} // namespace EstiloShellInterno

EstiloShell::EstiloShell() : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
{
    setObjectName(u"estiloShell"_s);
}

void EstiloShell::instalar()
{
    if (!qobject_cast<EstiloShell*>(QApplication::style()))
        QApplication::setStyle(new EstiloShell);
}

void EstiloShell::polish(QPalette& paleta)
{
    QProxyStyle::polish(paleta);
    paleta = EstiloShellInterno::conAcento(paleta);
    for (const auto grupo : {QPalette::Active, QPalette::Inactive})
        paleta.setColor(grupo, QPalette::HighlightedText, EstiloShellInterno::color(Tokens::blanco));
}

void EstiloShell::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // El asa cambia de grosor al entrar y salir el puntero: la barra se repinta entera.
    if (qobject_cast<QScrollBar*>(widget)) {
        widget->setAttribute(Qt::WA_Hover);
        widget->installEventFilter(this);
    }
    if (EstiloShellInterno::esFlechaDePestanas(widget))
        widget->setAttribute(Qt::WA_Hover);
}

void EstiloShell::unpolish(QWidget* widget)
{
    if (qobject_cast<QScrollBar*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool EstiloShell::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::HoverEnter || evento->type() == QEvent::HoverLeave)
        if (auto* barra = qobject_cast<QScrollBar*>(objeto))
            barra->update();
    return QProxyStyle::eventFilter(objeto, evento);
}

int EstiloShell::pixelMetric(PixelMetric metrica, const QStyleOption* opcion, const QWidget* widget) const
{
    namespace E = TokensEstiloQt;
    switch (metrica) {
    case PM_ScrollBarExtent:
        return E::anchoBarra;
    case PM_ScrollBarSliderMin:
        return E::asaMinima;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return E::ladoCasilla;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return E::separacionCasilla;
    case PM_TabBarScrollButtonWidth:
        return E::anchoBotonPestanas;
    default:
        return QProxyStyle::pixelMetric(metrica, opcion, widget);
    }
}

// La barra de desplazamiento sin botones de línea: la pista es la barra entera y el asa mide lo que
// la página visible es del total, con un mínimo.
QRect EstiloShell::subControlRect(ComplexControl control, const QStyleOptionComplex* opcion, SubControl sub,
                                  const QWidget* widget) const
{
    const auto* barra =
        control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(opcion) : nullptr;
    if (!barra)
        return QProxyStyle::subControlRect(control, opcion, sub, widget);
    const QRect r = barra->rect;
    const bool horizontal = barra->orientation == Qt::Horizontal;
    const int largo = horizontal ? r.width() : r.height();
    const qint64 rango = static_cast<qint64>(barra->maximum) - barra->minimum;
    int asa = largo;
    if (rango > 0) {
        const qint64 total = rango + std::max(0, barra->pageStep);
        asa = static_cast<int>(largo * static_cast<qint64>(std::max(0, barra->pageStep)) /
                               std::max<qint64>(1, total));
        asa = std::max(asa, pixelMetric(PM_ScrollBarSliderMin, barra, widget));
    }
    asa = std::clamp(asa, 0, std::max(0, largo));
    const int posicion = rango > 0
                             ? sliderPositionFromValue(barra->minimum, barra->maximum, barra->sliderPosition,
                                                       largo - asa, barra->upsideDown)
                             : 0;
    auto tramo = [&](int desde, int hasta) {
        return horizontal ? QRect(r.x() + desde, r.y(), hasta - desde, r.height())
                          : QRect(r.x(), r.y() + desde, r.width(), hasta - desde);
    };
    QRect resultado;
    switch (sub) {
    case SC_ScrollBarGroove:
        resultado = r;
        break;
    case SC_ScrollBarSlider:
        resultado = tramo(posicion, posicion + asa);
        break;
    case SC_ScrollBarSubPage:
        resultado = tramo(0, posicion);
        break;
    case SC_ScrollBarAddPage:
        resultado = tramo(posicion + asa, largo);
        break;
    default: // sin botones de línea ni de primero y último
        return {};
    }
    return horizontal ? visualRect(barra->direction, r, resultado) : resultado;
}

void EstiloShell::drawComplexControl(ComplexControl control, const QStyleOptionComplex* opcion,
                                     QPainter* pintor, const QWidget* widget) const
{
    using namespace EstiloShellInterno;
    if (control == CC_ScrollBar) {
        if (const auto* barra = qstyleoption_cast<const QStyleOptionSlider*>(opcion)) {
            pintarBarra(*this, *pintor, *barra, widget);
            return;
        }
    }
    if (control == CC_ToolButton && esFlechaDePestanas(widget)) {
        if (const auto* boton = qstyleoption_cast<const QStyleOptionToolButton*>(opcion)) {
            pintarFlechaPestanas(*pintor, *boton);
            return;
        }
    }
    if (control == CC_Slider) {
        if (const auto* deslizador = qstyleoption_cast<const QStyleOptionSlider*>(opcion)) {
            QStyleOptionSlider copia(*deslizador);
            copia.palette = conAcento(copia.palette);
            QProxyStyle::drawComplexControl(control, &copia, pintor, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, opcion, pintor, widget);
}

void EstiloShell::drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* pintor,
                              const QWidget* widget) const
{
    using namespace EstiloShellInterno;
    switch (elemento) {
    case CE_PushButtonBevel:
        if (const auto* boton = qstyleoption_cast<const QStyleOptionButton*>(opcion)) {
            pintarBoton(*pintor, *boton, boton->features & QStyleOptionButton::Flat);
            return;
        }
        break;
    case CE_ProgressBar:
    case CE_ProgressBarGroove:
    case CE_ProgressBarContents:
        if (const auto* progreso = qstyleoption_cast<const QStyleOptionProgressBar*>(opcion)) {
            QStyleOptionProgressBar copia(*progreso);
            copia.palette = conAcento(copia.palette);
            QProxyStyle::drawControl(elemento, &copia, pintor, widget);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(elemento, opcion, pintor, widget);
}

void EstiloShell::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* pintor,
                                const QWidget* widget) const
{
    using namespace EstiloShellInterno;
    switch (elemento) {
    case PE_IndicatorCheckBox:
        pintarCasilla(*pintor, *opcion, false);
        return;
    case PE_IndicatorRadioButton:
        pintarCasilla(*pintor, *opcion, true);
        return;
    case PE_FrameFocusRect:
        // Botones y casillas muestran el foco en su propio borde.
        if (qobject_cast<const QAbstractButton*>(widget))
            return;
        break;
    case PE_PanelButtonTool:
        // Un botón de herramienta que se realza al pasar: el velo redondeado del shell.
        if (const auto* boton = qobject_cast<const QToolButton*>(widget); boton && boton->autoRaise()) {
            if (opcion->state & (State_MouseOver | State_Sunken | State_On))
                pintarBoton(*pintor, *opcion, true);
            return;
        }
        break;
    case PE_FrameLineEdit:
    case PE_PanelLineEdit:
        // El marco de un campo con el foco, en el acento en vez del azul de Fusion.
        if (const auto* campo = qstyleoption_cast<const QStyleOptionFrame*>(opcion)) {
            QStyleOptionFrame marco(*campo);
            marco.palette = conAcento(marco.palette);
            QProxyStyle::drawPrimitive(elemento, &marco, pintor, widget);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(elemento, opcion, pintor, widget);
}
