/*
 * Supplies two parts of a unit's card: a strip saying that the unit is offline, assembled from the
 * shared pieces of the tab, and a clickable header that paints its own decoration. The header
 * keeps no logic of its own for opening or closing; it hands the click to the callback it was
 * given.
 */
#include "TarjetaEquipoControles.h"

#include "PiezasControlesTab.h"

#include "Kit/Tokens.h"
#include "Vivo/Controles/TokensControles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace TarjetaEquipoControles {

QWidget* construirAvisoSinConexion(QWidget* padre)
{
    using namespace PiezasControlesTab;
    // The third argument makes Fondo paint its 4 px bar on the left; the 16 px left margin below
    // keeps the icon clear of it.
    auto* aviso = new Fondo(TokensControles::fondoPendiente, padre, TokensControles::gris);
    aviso->setObjectName(u"avisoSinConexion"_s);
    auto* fila = new QHBoxLayout(aviso);
    fila->setContentsMargins(16, 10, 14, 10);
    fila->setSpacing(8);
    fila->addWidget(glifo(iconoNubeTachada, 16, TokensControles::gris, aviso), 0, Qt::AlignTop);
    auto* t =
        texto(u"Este equipo no tiene conexión ahora mismo: no se pueden ver sus valores actuales ni mandarle "
              "órdenes. Se abrirá solo en cuanto vuelva a conectarse."_s,
              Tokens::fuente(12.5), TokensControles::gris, aviso);
    t->setObjectName(u"textoAvisoSinConexion"_s);
    t->setWordWrap(true);
    fila->addWidget(t, 1);
    return aviso;
}

} // namespace TarjetaEquipoControles

// The unfolded flag is set only here, so showing the other state takes a new header.
CabeceraEquipo::CabeceraEquipo(bool desplegada, std::function<void()> alTocar, QWidget* padre)
    : QWidget(padre), _desplegada(desplegada), _alTocar(std::move(alTocar))
{
    setCursor(Qt::PointingHandCursor);
}

void CabeceraEquipo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, 4, height()), QColor::fromRgba(Tokens::rojoMarca));
    // The bottom line separates the header from the content below, so it is drawn only when the
    // card is unfolded.
    if (_desplegada)
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(TokensControles::linea));
}

void CabeceraEquipo::mouseReleaseEvent(QMouseEvent* evento)
{
    // Qt sends the release to the widget that got the press, even if the pointer has left it. The
    // rect check lets the user cancel by dragging away, and an empty callback is skipped.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alTocar)
        _alTocar();
}
