/*
 * Animates the upload line and the loading spinner. Both widgets hold a ticker whose frames store
 * the elapsed milliseconds and ask for a repaint, and painting derives the whole position from
 * that number. The line adds a fade on top: switching it on starts ticker and fade together, while
 * switching it off only reverses the fade, and the ticker stops when that has ended. The spinner
 * has no switch of its own and ticks between its show and hide events.
 */
#include "IndicadoresPagina.h"

#include "Kit/Tokens.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensPaginaEditor.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EditorPagina {

namespace T = TokensPaginaEditor;

// ─── Línea de subida ───────────────────────────────────────────────────────────────────────────

LineaSubida::LineaSubida(QWidget* padre)
    : QWidget(padre), _fundido(new Animacion(200ms, this)), _ticker(new TickerFotogramas(this))
{
    setObjectName(u"lineaSubida"_s);
    setFixedHeight(alto);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_fundido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_fundido, &Animacion::terminada, this, [this] {
        // The fade also ends after fading in, when the bar must go on moving, so the ticker stops
        // only if the upload is over.
        if (!_subiendo)
            _ticker->detener();
    });
    connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
        _ms = t.count();
        update();
    });
}

void LineaSubida::fijar(bool subiendo)
{
    if (subiendo == _subiendo)
        return;
    _subiendo = subiendo;
    if (subiendo) {
        // An upload that begins during the fade-out finds the ticker still running, and the bar
        // carries on from where it is.
        if (!_ticker->activo())
            _ticker->iniciar();
        _fundido->adelante();
    } else {
        _fundido->atras();
    }
}

double LineaSubida::opacidad() const
{
    return std::clamp(_fundido->valorCurvado(), 0.0, 1.0);
}

void LineaSubida::paintEvent(QPaintEvent*)
{
    const double o = opacidad();
    if (o <= 0)
        return;
    QPainter p(this);
    p.setOpacity(o);
    // Un tramo que cruza de izquierda a derecha cada 1,4 s, creciendo hasta la mitad del ancho.
    const double ciclo = std::fmod(static_cast<double>(_ms), 1400.0) / 1400.0;
    const double w = width();
    const double largo = w * (0.15 + 0.35 * std::sin(ciclo * M_PI));
    // At the start of the cycle the bar ends exactly at the left edge, and at its close it starts
    // at the right one, so the jump back is not seen. Halfway, with a width of 200, the length is
    // 100 and x is -100 + 300 * 0.5 = 50.
    const double x = -largo + (w + largo) * ciclo;
    p.fillRect(QRectF(x, 0, largo, height()), QColor::fromRgba(T::acento));
}

// ─── Girador ───────────────────────────────────────────────────────────────────────────────────

GiradorPagina::GiradorPagina(int lado, QRgb color, QWidget* padre)
    : QWidget(padre), _lado(lado), _color(QColor::fromRgba(color)), _ticker(new TickerFotogramas(this))
{
    setFixedSize(lado, lado);
    connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
        _ms = t.count();
        update();
    });
}

void GiradorPagina::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    IndicadorCircular::pintar(p, QRectF(rect()), 3, _color, static_cast<double>(_ms));
}

void GiradorPagina::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    _ticker->iniciar();
}

void GiradorPagina::hideEvent(QHideEvent* evento)
{
    _ticker->detener();
    QWidget::hideEvent(evento);
}

} // namespace EditorPagina
