/*
 * Turns clicks on a card's three buttons into calls to the list's owner, and draws the card's
 * highlight and background. The constructor creates the buttons with no action; fijar must run to
 * give them one, and again whenever the card's position or the total changes. The list itself is
 * never touched here.
 */
#include "OrdenTarjeta.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QPainter>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Propiedades {

// The card owns the buttons as their Qt parent, so there is no destructor to delete them.
OrdenTarjeta::OrdenTarjeta(QWidget* tarjeta, Iconos iconos, const QString& ayudaQuitar)
    : _iconos(iconos), _subir(new MiniBoton(iconos.subir, {}, false, tarjeta)),
      _bajar(new MiniBoton(iconos.bajar, {}, false, tarjeta)),
      _quitar(new MiniBoton(iconos.quitar, {}, true, tarjeta))
{
    _subir->setToolTip(u"Subir"_s);
    _bajar->setToolTip(u"Bajar"_s);
    _quitar->setToolTip(ayudaQuitar);
}

void OrdenTarjeta::fijar(int indice, int total, std::function<void(int)> mover, std::function<void()> quitar)
{
    // The button handlers capture `this` and read these members on click, so this object must
    // outlive any click.
    _alMover = std::move(mover);
    _alQuitar = std::move(quitar);
    // Lo que se llama puede rehacer la tarjeta (y cambiar estas funciones): se llama a una copia.
    const auto moverA = [this](int paso) {
        if (const auto m = _alMover)
            m(paso);
    };
    // With total 3, index 0 gets no up handler, and index 2 no down handler since 2 < 2 is false.
    // A lone card gets neither.
    _subir->fijar(_iconos.subir, indice > 0 ? std::function<void()>([moverA] { moverA(-1); }) : nullptr);
    _bajar->fijar(_iconos.bajar,
                  indice < total - 1 ? std::function<void()>([moverA] { moverA(1); }) : nullptr);
    _quitar->fijar(
        _iconos.quitar,
        [this] {
            if (const auto q = _alQuitar)
                q();
        },
        true);
}

void realzarTarjeta(Animacion* realce, const QWidget* tarjeta, bool activa)
{
    // isVisible is also false while an ancestor is hidden.
    if (tarjeta->isVisible() && !Movimiento::instancia().animacionesDesactivadas())
        realce->animarHasta(activa ? 1 : 0);
    else
        realce->setValor(activa ? 1 : 0);
}

void pintarTarjetaRegla(QWidget* tarjeta, const QList<QColor>& rellenos, const QColor& borde, double grosor)
{
    QPainter p(tarjeta);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path: a width of 2 insets by 1, so the stroke covers 0 to 2 and is
    // not clipped.
    const QRectF r = QRectF(tarjeta->rect()).adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
    p.setPen(Qt::NoPen);
    for (const QColor& relleno : rellenos) {
        p.setBrush(relleno);
        p.drawRoundedRect(r, 12, 12);
    }
    // The border goes last, or the fills would cover its inner half.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(borde, grosor));
    p.drawRoundedRect(r, 12, 12);
}

} // namespace Propiedades
