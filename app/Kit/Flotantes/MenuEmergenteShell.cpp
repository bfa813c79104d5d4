/*
 * Shows a popup list of options and reports the outcome through one signal. abrir sizes, places
 * and shows the window; a click is turned into a row, whose value is stored before closing.
 * Closing leads to hideEvent, which emits cerrado, and elegir waits for that signal. Painting,
 * hover and clicks share rectFila, so what is drawn matches what is hit. The window extends beyond
 * the visible card by `sombra` on each side, and positions have to allow for that.
 */
#include "MenuEmergenteShell.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/EsperaSenal.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>

MenuEmergenteShell::MenuEmergenteShell(std::vector<Opcion> opciones, Estilo estilo, QWidget* padre)
    : QWidget(padre, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      _opciones(std::move(opciones)), _estilo(estilo)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt deletes the menu once it closes, so each object serves one opening and callers must not
    // keep a raw pointer past it.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    resize(sizeHint());
}

QSize MenuEmergenteShell::sizeHint() const
{
    double ancho = 140;
    // Measures at weight 600 whatever each option's own weight. With the default style, a text 100
    // wide needs 32 + 19 + 10 + 100 + 8 = 169, and three rows need 3 × 40 + 12 = 132; the shadow
    // makes the window 189 × 152.
    const QFontMetricsF m(Tokens::fuente(_estilo.tamanoTexto, 600));
    for (const Opcion& o : _opciones)
        ancho = qMax(ancho, _estilo.margenHorizontal * 2 + _estilo.tamanoIcono + _estilo.separacion +
                                m.horizontalAdvance(o.contenido.texto) + 8);
    const int alto = int(_opciones.size()) * _estilo.altoFila + _estilo.margenVertical * 2;
    return QSize(qCeil(ancho), alto) + QSize(2 * sombra, 2 * sombra);
}

QRectF MenuEmergenteShell::rectFila(int fila) const
{
    return QRectF(sombra, sombra + _estilo.margenVertical + fila * _estilo.altoFila, width() - 2 * sombra,
                  _estilo.altoFila);
}

int MenuEmergenteShell::filaEn(QPointF punto) const
{
    for (int i = 0; i < int(_opciones.size()); ++i) {
        if (rectFila(i).contains(punto))
            return i;
    }
    // Also the answer over the card's vertical margins and the shadow; elegirFila rejects it, so a
    // click there leaves the menu open.
    return -1;
}

void MenuEmergenteShell::abrir(QPoint global, Anclaje anclaje)
{
    const QSize s = sizeHint();
    resize(s);
    // Puts the card's top left corner, not the window's, on the given point. Ninguno and
    // ArribaIzquierda both use this.
    QPoint esquina = global - QPoint(sombra, sombra);
    // Puts the middle of the card's bottom edge on the point: a 189 × 152 window anchored at (300,
    // 400) starts at (206, 258), and its card ends at 258 + 152 - 10 = 400.
    if (anclaje == Anclaje::AbajoCentro)
        esquina = global - QPoint(s.width() / 2, s.height() - sombra);
    // La tarjeta (sin su sombra) no sale de la ventana de quien lo abre ni de la pantalla: junto a un borde
    // se corre hacia dentro, a un margen de él.
    if (const QWidget* padre = parentWidget()) {
        constexpr int margen = 8;
        QRect ventana = padre->window()->geometry();
        if (const QScreen* pantalla = padre->screen())
            ventana &= pantalla->availableGeometry();
        ventana.adjust(margen, margen, -margen, -margen);
        const QSize tarjeta = s - QSize(2 * sombra, 2 * sombra);
        // std::clamp needs its lower bound not to exceed the upper one, so a card that does not
        // fit keeps its anchored position on that axis. QRect::right() is left + width - 1, hence
        // the + 1: with left 8, width 484 and a card of 169, the card's x stays within 8 and 323.
        if (ventana.width() >= tarjeta.width())
            esquina.setX(
                std::clamp(esquina.x() + sombra, ventana.left(), ventana.right() + 1 - tarjeta.width()) -
                sombra);
        if (ventana.height() >= tarjeta.height())
            esquina.setY(
                std::clamp(esquina.y() + sombra, ventana.top(), ventana.bottom() + 1 - tarjeta.height()) -
                sombra);
    }
    move(esquina);
    show();
    setFocus();
}

QCoro::Task<std::optional<QString>> MenuEmergenteShell::elegir(QPoint global, Anclaje anclaje)
{
    abrir(global, anclaje);
    // Sin menú (se destruyó abierto), nada elegido.
    const auto valor = co_await esperarSenal(this, &MenuEmergenteShell::cerrado);
    // The outer optional is empty if the signal never came, the inner one if nothing was chosen;
    // both end as nullopt. Nothing here touches the menu after the wait, as it may already be
    // deleted.
    co_return valor.value_or(std::nullopt);
}

void MenuEmergenteShell::elegirFila(int fila)
{
    if (fila < 0 || fila >= int(_opciones.size()))
        return;
    // Must come before close(), because hiding the window makes hideEvent emit this value.
    _elegido = _opciones[size_t(fila)].valor;
    close();
}

void MenuEmergenteShell::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // The flag is never reset, so just the first hide emits, even if several closing paths follow
    // one another.
    if (!_avisado) {
        _avisado = true;
        emit cerrado(_elegido);
    }
}

void MenuEmergenteShell::mouseMoveEvent(QMouseEvent* evento)
{
    const int fila = filaEn(evento->position());
    if (fila != _encima) {
        _encima = fila;
        update();
    }
}

void MenuEmergenteShell::mouseReleaseEvent(QMouseEvent* evento)
{
    // An open popup also receives mouse events from outside its rectangle; a release there closes
    // it with no choice.
    if (!rect().contains(evento->position().toPoint())) {
        close();
        return;
    }
    elegirFila(filaEn(evento->position()));
}

void MenuEmergenteShell::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void MenuEmergenteShell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = rect().adjusted(sombra, sombra, -sombra, -sombra);
    EfectoShell::pintarSombra(p, caja, _estilo.radio,
                              {QColor::fromRgba(Tokens::sombraMenu), QPointF(0, 3), 10, 0});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(caja, _estilo.radio, _estilo.radio);
    for (int i = 0; i < int(_opciones.size()); ++i) {
        const Contenido& c = _opciones[size_t(i)].contenido;
        const QRectF fila = rectFila(i);
        if (i == _encima) {
            p.setBrush(QColor::fromRgba(Tokens::veloEncima));
            p.drawRect(fila);
        }
        const QRectF icono(fila.left() + _estilo.margenHorizontal,
                           fila.center().y() - _estilo.tamanoIcono / 2, _estilo.tamanoIcono,
                           _estilo.tamanoIcono);
        c.icono.pintar(p, icono, _estilo.tamanoIcono, c.colorIcono, c.iconoRelleno);
        p.setPen(c.colorTexto);
        p.setFont(Tokens::fuente(_estilo.tamanoTexto, c.pesoTexto));
        const QRectF texto(icono.right() + _estilo.separacion, fila.top(),
                           fila.right() - icono.right() - _estilo.separacion - 8, fila.height());
        p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, c.texto);
        // Without this reset, the next hovered row's rectangle would be outlined in the text
        // colour.
        p.setPen(Qt::NoPen);
    }
}
