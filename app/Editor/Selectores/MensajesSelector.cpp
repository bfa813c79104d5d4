/*
 * Provides the small pieces shown around the selector's content: a helper that gives a field the
 * focus when its dialog opens, a spinner, and a centred message with icon, title, text and
 * optional button. The spinner repaints on an animation's ticks but takes its phase from the
 * shared clock, while the message is built once in its constructor and then left to Qt's layout.
 */
#include "MensajesSelector.h"

#include "Diagrama/Formulas/TextoValorParametro.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensSelectorParametro.h"
#include "Vivo/Controles/Iconos/PintorIconoParametro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TSP = TokensSelectorParametro;

namespace SelectorParametros {

// Call it once campo sits inside its dialog: the walk goes up the parents, and without an ancestor
// named DialogoEditor only the delayed focus below applies.
void enfocarAlAbrir(QWidget* campo)
{
    for (QWidget* w = campo->parentWidget(); w; w = w->parentWidget())
        if (w->objectName() == u"DialogoEditor"_s) {
            // An existing proxy is kept, so the first field to register wins.
            if (!w->focusProxy())
                w->setFocusProxy(campo);
            break;
        }
    // The zero timer waits until control returns to the event loop, so the focus is set after the
    // calling code has finished. campo is the timer's context, so nothing runs if it is destroyed
    // first.
    QTimer::singleShot(0, campo, [c = QPointer<QWidget>(campo)] {
        if (c)
            c->setFocus(Qt::OtherFocusReason);
    });
}

// ─── GiradorSelector ────────────────────────────────────────────────────────────────────────────

GiradorSelector::GiradorSelector(int lado, QWidget* padre)
    : QWidget(padre), _lado(lado), _giro(new Animacion(std::chrono::milliseconds(1333), this))
{
    setFixedSize(lado, lado);
    // Only the tick matters; the duration does not set the turning speed, because paintEvent reads
    // the clock.
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    if (!Movimiento::instancia().animacionesDesactivadas())
        _giro->repetir(false);
}

void GiradorSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A tenth of the side, but at least 2 px: a side of 16 gives 2 and a side of 40 gives 4.
    const double grosor = std::max(2.0, _lado / 10.0);
    if (Movimiento::instancia().animacionesDesactivadas())
        IndicadorCircular::pintarQuieto(p, caja, grosor, colorSelector(TSP::acento));
    else
        IndicadorCircular::pintar(p, caja, grosor, colorSelector(TSP::acento),
                                  static_cast<double>(Reloj::actual().monotonoMs().count()));
}

// ─── MensajeSelector ────────────────────────────────────────────────────────────────────────────

MensajeSelector::MensajeSelector(IconoMaterial icono, QString titulo, QString texto, QWidget* boton,
                                 QWidget* padre)
    : QWidget(padre), _titulo(std::move(titulo)), _texto(std::move(texto)), _boton(boton)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(32, 32, 32, 32);
    capa->setSpacing(8);
    capa->addStretch(1);
    auto* dibujo = new QLabel(this);
    // Sized in physical pixels to stay sharp: at a ratio of 1.5 it is 66 px wide. Once the ratio
    // is set on it, the painter still works in 44 px logical units.
    QPixmap px(static_cast<int>(44 * devicePixelRatioF()), static_cast<int>(44 * devicePixelRatioF()));
    px.setDevicePixelRatio(devicePixelRatioF());
    px.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        icono.pintar(p, QRectF(0, 0, 44, 44), 44, colorSelector(TSP::iconoMensaje));
    }
    dibujo->setPixmap(px);
    dibujo->setAlignment(Qt::AlignCenter);
    capa->addWidget(dibujo);
    // Reads the member because the titulo parameter has already been moved from.
    auto* t = new QLabel(_titulo, this);
    t->setFont(Tokens::fuente(15, 700));
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    t->setStyleSheet(u"color: %1;"_s.arg(colorSelector(TSP::texto).name(QColor::HexArgb)));
    capa->addWidget(t);
    auto* d = new QLabel(_texto, this);
    d->setFont(Tokens::fuente(13));
    d->setAlignment(Qt::AlignCenter);
    d->setWordWrap(true);
    d->setStyleSheet(u"color: %1;"_s.arg(colorSelector(TSP::gris).name(QColor::HexArgb)));
    capa->addWidget(d);
    // boton may be null. Adding it to the layout makes this widget its parent, which then deletes
    // it.
    if (boton) {
        capa->addSpacing(8);
        capa->addWidget(boton, 0, Qt::AlignHCenter);
    }
    capa->addStretch(1);
}

} // namespace SelectorParametros
