/*
 * Stacks cards vertically and lets the user reorder them by dragging a handle. `AsaArrastre` turns
 * mouse events into `coger`, `mover` and `soltar` on the list, in that order. During a drag the
 * real card is parked out of view, `Capa` paints its image under the pointer, and `colocar` opens
 * a gap at `_destino`. On release the list reorders itself and then tells its owner through
 * `alSoltar`.
 */
#include "ListaArrastrable.h"

#include "TokensCampos.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace std::chrono_literals;

namespace ListaArrastrableInterno {
constexpr IconoMaterial asa{0xe945};
// Growth at full elevation: a card 600 wide is drawn 609 wide.
constexpr double aumento = 0.015;
constexpr double elevacionSombra = 8;
} // namespace ListaArrastrableInterno

// Encima de todas las tarjetas: la imagen de la que se arrastra, levantada. No recibe el puntero.
class ListaArrastrable::Capa : public QWidget
{
public:
    explicit Capa(ListaArrastrable* lista) : QWidget(lista), _lista(lista)
    {
        // The layer covers the whole list, so without this it would take the clicks meant for the
        // cards.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace ListaArrastrableInterno;
        if (_lista->_imagen.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double t = _lista->elevacion();
        // The image is in device pixels and the layout in logical ones: 1200x160 at ratio 2 is
        // drawn as 600x80.
        const QSizeF tam = QSizeF(_lista->_imagen.size()) / _lista->_imagen.devicePixelRatio();
        const double escala = 1 + aumento * t;
        const QSizeF grande = tam * escala;
        // The growth is shared between both sides, so the image swells around its centre instead
        // of drifting down and right.
        const QRectF destino(QPointF((width() - grande.width()) / 2,
                                     _lista->_yArrastre - (grande.height() - tam.height()) / 2),
                             grande);
        // La sombra de elevación 8: capas cada vez más anchas y más claras.
        for (int i = 6; i >= 1; --i) {
            const double d = elevacionSombra * t * i / 6.0;
            QPainterPath c;
            c.addRoundedRect(destino.adjusted(-d / 2, d / 3, d / 2, d), 14 + d / 2, 14 + d / 2);
            p.fillPath(c, Tokens::conAlfa(TokensCampos::sombra, 0.18 * t / i));
        }
        // The source rectangle is in the pixels of the image, so its size is not divided by the
        // ratio here.
        p.drawPixmap(destino, _lista->_imagen, QRectF(QPointF(0, 0), QSizeF(_lista->_imagen.size())));
    }

private:
    ListaArrastrable* _lista;
};

ListaArrastrable::ListaArrastrable(int espacio, QWidget* padre)
    : QWidget(padre), _espacio(espacio), _capa(new Capa(this)), _levantar(new Animacion(180ms, this))
{
    _levantar->setCurva(Curva::salidaCubica());
    connect(_levantar, &Animacion::cambiado, _capa, [this] { _capa->update(); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

double ListaArrastrable::elevacion() const
{
    return _levantar->valorCurvado();
}

// An identical list returns early, so calling this again after a refresh causes no new layout.
// Cards left out of a new list are neither hidden nor deleted here.
void ListaArrastrable::poner(const QList<QWidget*>& tarjetas)
{
    bool igual = tarjetas.size() == _tarjetas.size();
    for (int i = 0; igual && i < tarjetas.size(); ++i)
        igual = tarjetas[i] == _tarjetas[i].data();
    if (igual)
        return;
    _tarjetas.clear();
    for (QWidget* t : tarjetas) {
        if (t->parentWidget() != this)
            t->setParent(this);
        // Una hecha con la lista ya a la vista no se enseña sola.
        if (t->isHidden())
            t->show();
        _tarjetas << t;
    }
    // Cards just given this parent are stacked above older children, so the layer has to be raised
    // again.
    _capa->raise();
    colocar();
    updateGeometry();
}

int ListaArrastrable::altoDe(QWidget* w, int ancho) const
{
    return w->hasHeightForWidth() ? w->heightForWidth(ancho) : w->sizeHint().height();
}

// The spacing goes between cards and not after the last: three cards of 50 with spacing 10 need
// 170.
int ListaArrastrable::heightForWidth(int ancho) const
{
    int y = 0;
    int n = 0;
    for (const auto& t : _tarjetas)
        if (t) {
            y += altoDe(t, ancho) + (n++ ? _espacio : 0);
        }
    return y;
}

QSize ListaArrastrable::sizeHint() const
{
    // Before the first layout there is no width yet, so 600 stands in to give a plausible height.
    const int ancho = width() > 0 ? width() : 600;
    return {ancho, heightForWidth(ancho)};
}

QSize ListaArrastrable::minimumSizeHint() const
{
    return {0, heightForWidth(width() > 0 ? width() : 600)};
}

bool ListaArrastrable::event(QEvent* evento)
{
    // Una tarjeta que cambia de alto (se pliega, su texto ocupa otra línea) pide volver a colocar.
    if (evento->type() == QEvent::LayoutRequest) {
        colocar();
        updateGeometry();
        return true;
    }
    return QWidget::event(evento);
}

void ListaArrastrable::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocar();
}

// The centres are those taken in `coger`; using current positions would let the cards that move
// aside change the answer. With cards of 50 and spacing 10, dragging the middle one leaves centres
// 25 and 145: at y 110 its centre is 135 and the result is 1, at y 121 it is 146 and the result is
// 2.
int ListaArrastrable::calcularDestino() const
{
    // Cae tras las demás cuyo centro (donde estaban al cogerla) queda por encima del centro de la arrastrada.
    const int centro = _yArrastre + _arrastrada->height() / 2;
    int posicion = 0;
    for (const int c : _centros)
        if (c < centro)
            ++posicion;
    return posicion;
}

// `posicion` counts the cards without the dragged one, so `_destino` is an index into the list
// with that card removed. If it equals the number of the others, the gap is at the end and nobody
// has to move for it.
void ListaArrastrable::colocar()
{
    const int ancho = width();
    int y = 0;
    int posicion = 0;
    int hueco = _arrastrada ? altoDe(_arrastrada, ancho) + _espacio : 0;
    for (const auto& t : _tarjetas) {
        if (!t)
            continue;
        if (t == _arrastrada)
            continue;
        if (_arrastrada && posicion == _destino)
            y += hueco;
        const int h = altoDe(t, ancho);
        t->setGeometry(0, y, ancho, h);
        y += h + _espacio;
        ++posicion;
    }
    if (_arrastrada) {
        _arrastrada->setGeometry(0, -100000, ancho, altoDe(_arrastrada, ancho));
    }
    _capa->setGeometry(rect());
}

// Ignored for a card that is not in the list or while another drag is under way. The position, the
// centres and the image must be taken before `colocar`, which sends the card out of view.
void ListaArrastrable::coger(QWidget* tarjeta, QPoint global)
{
    const int i = static_cast<int>(_tarjetas.indexOf(tarjeta));
    if (i < 0 || _arrastrada)
        return;
    _origen = i;
    _destino = i;
    _arrastrada = tarjeta;
    // The grip point inside the card is kept so that the image does not jump to put its corner
    // under the pointer.
    _agarre = tarjeta->mapFromGlobal(global);
    _yArrastre = tarjeta->y();
    _centros.clear();
    for (const auto& t : _tarjetas)
        if (t && t != tarjeta)
            _centros << t->y() + t->height() / 2;
    _imagen = tarjeta->grab();
    // Lo que se ve arrastrar es su imagen: la tarjeta sale de la vista (sin ocultarla, que su asa sigue
    // recibiendo el puntero) y su contenido no atiende a nada mientras tanto.
    _capa->raise();
    _capa->show();
    _levantar->setValor(0);
    _levantar->adelante();
    colocar();
}

void ListaArrastrable::mover(QPoint global)
{
    if (!_arrastrada)
        return;
    const QPoint local = mapFromGlobal(global);
    // The image may stick out by half its height at either end. The `max` with 0 keeps the upper
    // limit from falling below the lower one, which `std::clamp` requires.
    _yArrastre = std::clamp(local.y() - _agarre.y(), -_arrastrada->height() / 2,
                            std::max(0, height() - _arrastrada->height() / 2));
    const int d = calcularDestino();
    // Cards are laid out again only when the gap changes place; the image is repainted on each
    // move.
    if (d != _destino) {
        _destino = d;
        colocar();
    }
    _capa->update();
}

void ListaArrastrable::soltar(QPoint global)
{
    if (!_arrastrada)
        return;
    // Takes the release point into account, as it may differ from the last move.
    mover(global);
    const int anterior = _origen;
    const int nuevo = _destino;
    // The drag state is cleared before `colocar`, so the card is treated as a normal one again and
    // returns to view.
    _arrastrada = nullptr;
    _origen = _destino = -1;
    _imagen = {};
    _levantar->setValor(0);
    _capa->hide();
    if (anterior != nuevo) {
        // El orden nuevo se ve ya; quien lo guarda vuelve a poner las tarjetas.
        auto t = _tarjetas.takeAt(anterior);
        // `nuevo` already assumes the card was removed: dragging A below B in A, B, C gives 0 and
        // 1, which leaves B, A, C. Whoever handles `alSoltar` must also remove first and then
        // insert.
        _tarjetas.insert(nuevo, t);
    }
    colocar();
    // Called last, with the list already consistent, because the handler may call `poner` from
    // inside it. Dropping a card where it was notifies nobody.
    if (anterior != nuevo && alSoltar)
        alSoltar(anterior, nuevo);
}

AsaArrastre::AsaArrastre(QWidget* tarjeta, QRgb color, QWidget* padre)
    : QWidget(padre), _tarjeta(tarjeta), _color(color)
{
    setObjectName(QStringLiteral("asaArrastre"));
    setCursor(Qt::OpenHandCursor);
    setFixedSize(24, 28);
    setToolTip(QStringLiteral("Arrastrar"));
}

void AsaArrastre::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ListaArrastrableInterno::asa.pintar(p, QRectF(rect()), 20, QColor::fromRgba(_color));
}

void AsaArrastre::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        _pulsada = true;
    // Accepted for any button, so that a press on the handle does not reach the card behind it as
    // a click.
    evento->accept();
}

void AsaArrastre::mouseMoveEvent(QMouseEvent* evento)
{
    evento->accept();
    if (!_pulsada || !_lista || !_tarjeta)
        return;
    const QPoint global = evento->globalPosition().toPoint();
    // The drag starts with the first movement and not with the press, so a plain click on the
    // handle moves nothing. The same event then also positions the card.
    if (!_lista->arrastrando()) {
        setCursor(Qt::ClosedHandCursor);
        _lista->coger(_tarjeta, global);
    }
    _lista->mover(global);
}

void AsaArrastre::mouseReleaseEvent(QMouseEvent* evento)
{
    evento->accept();
    const bool estaba = _pulsada;
    _pulsada = false;
    setCursor(Qt::OpenHandCursor);
    // Only the handle of the card being dragged may finish the drag; a click without movement
    // finds no drag and ends here.
    if (estaba && _lista && _lista->arrastrando() && _lista->arrastrada() == _tarjeta)
        _lista->soltar(evento->globalPosition().toPoint());
}
