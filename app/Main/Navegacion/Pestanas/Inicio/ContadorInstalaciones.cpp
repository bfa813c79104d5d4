/*
 * Paints the whole pill itself and uses QLabel only to hold the current text and font. Two
 * independent animations drive it: _aparicion for opacity and scale of the whole, and _fundido for
 * the change of text. A non-empty _anterior means that a text change is under way; it decides both
 * the text opacities and the width, and is cleared when the fade ends.
 */
#include "ContadorInstalaciones.h"
#include "MostrarConAparicion.h"

#include "NavegacionMapa.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "TokensInicio.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QPainter>

#include <algorithm>

using namespace std::chrono_literals;

ContadorInstalaciones::ContadorInstalaciones(QWidget* padre)
    : QLabel(padre), _aparicion(new Animacion(450ms, this)), _fundido(new Animacion(300ms, this))
{
    setFont(Tokens::fuente(12, 700));
    setFixedHeight(alto);
    _aparicion->setCurva(Curva::salidaAtras());
    _aparicion->setCurvaInversa(Curva::salidaAtras());
    connect(_aparicion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The end of an appearance arrives here too, so only a pill that is meant to be gone is
    // hidden.
    connect(_aparicion, &Animacion::terminada, this, [this] {
        if (!_mostrado)
            hide();
    });
    connect(_fundido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_fundido, &Animacion::terminada, this, [this] {
        // Cleared first, so that ajustarAncho() measures the current text alone.
        _anterior.clear();
        ajustarAncho();
    });
}

void ContadorInstalaciones::setTotal(int total)
{
    const QString texto = NavegacionMapa::textoContador(total);
    if (texto == text())
        return;
    // Solo se funde lo que se estaba viendo.
    if (!text().isEmpty() && !isHidden() && !Movimiento::instancia().animacionesDesactivadas()) {
        // Saved before setText() replaces it; a change in mid-fade starts again from the text that
        // was coming in.
        _anterior = text();
        _fundido->setValor(0);
        _fundido->adelante();
    } else {
        _anterior.clear();
        _fundido->setValor(1);
    }
    setText(texto);
    ajustarAncho();
}

void ContadorInstalaciones::mostrar(bool visible)
{
    mostrarConAparicion(*this, *_aparicion, _mostrado, visible);
}

double ContadorInstalaciones::aparicion() const
{
    return isHidden() ? 0.0 : _aparicion->valor();
}

double ContadorInstalaciones::escala() const
{
    // The floor of 0 keeps a negative curve value from mirroring the pill.
    return _aparicion->animando() ? std::max(0.0, _aparicion->valorCurvado()) : 1.0;
}

double ContadorInstalaciones::opacidadEntrante() const
{
    return _anterior.isEmpty() ? 1.0 : _fundido->valor();
}

double ContadorInstalaciones::opacidadSaliente() const
{
    return _anterior.isEmpty() ? 0.0 : 1 - _fundido->valor();
}

int ContadorInstalaciones::anchoPara(const QString& texto) const
{
    // Margin 12, icon 16, gap 6 and margin 12: a text 80.7 wide gives 80 + 46 = 126.
    return int(QFontMetricsF(font()).horizontalAdvance(texto)) + 12 + 16 + 6 + 12;
}

void ContadorInstalaciones::ajustarAncho()
{
    int ancho = anchoPara(text());
    if (!_anterior.isEmpty())
        ancho = std::max(ancho, anchoPara(_anterior));
    setFixedWidth(ancho);
    update();
}

void ContadorInstalaciones::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(std::clamp(_aparicion->animando() ? _aparicion->valor() : 1.0, 0.0, 1.0));
    const QPointF c(width() / 2.0, height() / 2.0);
    // Moving to the centre and back makes the pill scale around its middle.
    p.translate(c);
    p.scale(escala(), escala());
    p.translate(-c);
    p.setPen(Qt::NoPen);
    // The shadow sits one pixel lower than the white pill painted over it, so its lower edge
    // shows.
    p.setBrush(QColor::fromRgba(TokensInicio::sombraMapa));
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, 0), 14, 14);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -1), 14, 14);
    Iconos::fabrica.pintar(p, QRectF(12, 0, 16, height() - 1), 16, QColor::fromRgba(Tokens::rojoMarca));
    p.setPen(QColor::fromRgba(Tokens::rojoMarca));
    p.setFont(font());
    const QRectF caja(12 + 16 + 6, 0, width() - 34, height() - 1);
    const double base = p.opacity();
    if (!_anterior.isEmpty()) {
        // The fade multiplies the pill's own opacity: at base 0.5 and fade 0.25, the old text gets
        // 0.375 and the new one 0.125.
        p.setOpacity(base * opacidadSaliente());
        p.drawText(caja, Qt::AlignVCenter | Qt::AlignLeft, _anterior);
    }
    p.setOpacity(base * opacidadEntrante());
    p.drawText(caja, Qt::AlignVCenter | Qt::AlignLeft, text());
}
