#include "ComponentesControles.h"

#include "Main/Shell/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QPainter>

#include <cmath>
#include <numbers>

Sacudida::Sacudida(QWidget* padre) : QWidget(padre) {}

void Sacudida::seguir(Animacion* animacion)
{
    _anim = animacion;
    if (animacion)
        connect(animacion, &Animacion::cambiado, this, [this] { colocar(); });
}

double Sacudida::desplazamiento() const
{
    if (!_anim)
        return 0;
    return desplazamientoEn(_anim->valor());
}

double Sacudida::desplazamientoEn(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 7 * std::sin(5 * std::numbers::pi * t) * (1 - t) * (1 - t);
}

void Sacudida::resizeEvent(QResizeEvent*)
{
    colocar();
}

void Sacudida::colocar()
{
    const int dx = static_cast<int>(std::lround(desplazamiento()));
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            w->move(dx, w->y());
}

ValorAnimado::ValorAnimado(QString texto, Animacion* animacion, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _anim(animacion)
{
    if (animacion)
        connect(animacion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setAccessibleName(_texto);
}

QColor ValorAnimado::colorEn(double t)
{
    return Tokens::mezclar(Tokens::rojoMarca, Tokens::Controles::valorReposo, Curva::salida()(t));
}

double ValorAnimado::tinteEn(double t)
{
    return 0.10 * (1 - Curva::salida()(t));
}

QSize ValorAnimado::sizeHint() const
{
    const QFontMetrics m(Tokens::fuente(15, 700));
    return {m.horizontalAdvance(_texto) + 12, m.height() + 6};
}

void ValorAnimado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _anim ? std::clamp(_anim->valor(), 0.0, 1.0) : 1.0;
    if (const double tinte = tinteEn(t); tinte > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, tinte));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    p.setFont(Tokens::fuente(15, 700));
    p.setPen(colorEn(t));
    p.drawText(QRectF(rect()).adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, _texto);
}
