/*
 * Turns the menu model into a row of equal-width slots, draws them on a glass bar and reports
 * presses as signals, without changing the selection itself. The owner answers by calling
 * setModelo, which rebuilds the slots, works out the chosen one and sets the tinted pill sliding
 * towards it. Painting and hit testing share rectHueco. The shadow lives in a sibling widget,
 * which follows the bar's geometry, visibility and stacking through event().
 */
#include "BarraInferiorMovil.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Tokens.h"
#include "TokensNavegacion.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QMouseEvent>
#include <QPainter>

using namespace std::chrono_literals;

namespace BarraInferiorMovilInterno {

// Used twice with opposite signs: seguirSombra grows the sibling by it and SombraBarra shrinks the
// painted shape by it, so the shadow lines up with the bar. A 300x64 bar has a 356x120 sibling.
constexpr int margenSombra = 28;

// Sombra de la barra, pintada en una hermana más grande para que no la recorten sus bordes.
class SombraBarra : public QWidget
{
public:
    explicit SombraBarra(QWidget* padre) : QWidget(padre)
    {
        // The sibling extends past the bar, and without this it would take clicks meant for the
        // widgets under its margin.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF barra = QRectF(rect()).adjusted(margenSombra + 0.5, margenSombra + 0.5,
                                                     -margenSombra - 0.5, -margenSombra - 0.5);
        EfectoShell::pintarSombra(
            p, barra, 32, {QColor::fromRgba(TokensNavegacion::sombraBarraMovil), QPointF(0, 6), 18, -2});
    }
};

} // namespace BarraInferiorMovilInterno

BarraInferiorMovil::BarraInferiorMovil(QWidget* padre) : QWidget(padre), _pildora(new Animacion(320ms, this))
{
    setFixedHeight(alto);
    setAttribute(Qt::WA_TranslucentBackground);
    _pildora->setCurva(Curva::salidaCubica());
    // Starts at the end of the travel, so no slide is pending before the first change of
    // selection.
    _pildora->setValor(1);
    connect(_pildora, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    if (padre) {
        // A child of padre and not of the bar, as a child would be clipped to the bar's edges.
        // Without a parent there is no shadow.
        _sombra = new BarraInferiorMovilInterno::SombraBarra(padre);
        seguirSombra();
    }
}

BarraInferiorMovil::~BarraInferiorMovil()
{
    // The sibling is not freed along with the bar. If the parent destroyed it first, the QPointer
    // is null and the delete does nothing.
    delete _sombra;
}

bool BarraInferiorMovil::event(QEvent* evento)
{
    const bool r = QWidget::event(evento);
    switch (evento->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        seguirSombra();
        break;
    default:
        break;
    }
    return r;
}

void BarraInferiorMovil::seguirSombra()
{
    if (!_sombra)
        return;
    const int m = BarraInferiorMovilInterno::margenSombra;
    _sombra->setGeometry(geometry().adjusted(-m, -m, m, m));
    // isVisibleTo tells whether the bar would show if its parent did, so hiding just the parent
    // does not mark the shadow as hidden.
    _sombra->setVisible(isVisibleTo(parentWidget()));
    _sombra->stackUnder(this);
}

void BarraInferiorMovil::setModelo(const ModeloMenuLateral& modelo, int indiceActual,
                                   std::optional<int> huecoGrupoAbierto)
{
    _huecos.clear();
    int seleccion = 0;
    for (const auto& fila : modelo.filas()) {
        // Rows inside a group get no slot, as the group's header stands for them. Header rows must
        // carry a grupo and the rest an indice, since both are dereferenced below.
        if (!fila.esCabecera() && fila.grupo)
            continue;
        Hueco h;
        if (fila.esCabecera()) {
            h.grupo = fila.grupo;
            h.icono = fila.grupo->icono;
            h.iconoActivo = fila.grupo->iconoActivo;
            // A group is also chosen when the current item is one of its members, matched by
            // etiqueta.
            if (modelo.esFilaDe(fila, indiceActual) ||
                (indiceActual >= 0 && indiceActual < int(modelo.items().size()) &&
                 modelo.items()[size_t(indiceActual)].grupo &&
                 modelo.items()[size_t(indiceActual)].grupo->etiqueta == fila.grupo->etiqueta))
                seleccion = int(_huecos.size());
        } else {
            h.indice = fila.indice;
            const NavItem& item = modelo.items()[size_t(*fila.indice)];
            h.icono = item.icono;
            h.iconoActivo = item.iconoActivo;
            if (*fila.indice == indiceActual)
                seleccion = int(_huecos.size());
        }
        _huecos.push_back(h);
    }
    if (huecoGrupoAbierto)
        seleccion = *huecoGrupoAbierto;
    // Keeps the slot in range: 7 with four slots becomes 3, and an empty list gives 0.
    seleccion = qBound(0, seleccion, qMax(0, int(_huecos.size()) - 1));
    if (seleccion != _seleccionado) {
        // The new slide starts where the pill is now, so it must be computed before _pildoraHasta
        // changes. Halfway from 0 to 2 it sits at 1, and a move to 3 then runs from 1 to 3.
        _pildoraDesde = _pildoraDesde + (_pildoraHasta - _pildoraDesde) * _pildora->valorCurvado();
        _pildoraHasta = seleccion;
        _seleccionado = seleccion;
        _pildora->adelante(0.0);
    }
    update();
}

QRectF BarraInferiorMovil::rectHueco(int hueco) const
{
    // At least one, to avoid dividing by zero with no slots. A width of 320 with four slots gives
    // 80 each, so slot 2 starts at 160.
    const int n = qMax(1, int(_huecos.size()));
    const double ancho = double(width()) / n;
    return QRectF(hueco * ancho, 0, ancho, height());
}

void BarraInferiorMovil::pulsarHueco(int hueco)
{
    if (hueco < 0 || hueco >= int(_huecos.size()))
        return;
    const Hueco& h = _huecos[size_t(hueco)];
    if (h.indice)
        emit navegar(*h.indice);
    else
        emit abrirGrupo(hueco, int(_huecos.size()), width());
}

void BarraInferiorMovil::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < int(_huecos.size()); ++i) {
        // QRectF::contains includes the edges, so a point on a shared border goes to the slot on
        // the left.
        if (rectHueco(i).contains(evento->position())) {
            pulsarHueco(i);
            return;
        }
    }
}

void BarraInferiorMovil::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF barra = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Cristal: blanco translúcido con brillo arriba y borde claro (la sombra la pinta la hermana).
    QLinearGradient cristal(barra.topLeft(), barra.bottomLeft());
    cristal.setColorAt(0, QColor::fromRgba(TokensNavegacion::cristalArriba));
    cristal.setColorAt(1, QColor::fromRgba(TokensNavegacion::cristalAbajo));
    p.setBrush(cristal);
    p.setPen(QPen(QColor::fromRgba(bordeCristal), 1));
    p.drawRoundedRect(barra, 32, 32);
    if (_huecos.empty())
        return;
    // Píldora teñida que se desliza al hueco elegido.
    const double posicion = _pildoraDesde + (_pildoraHasta - _pildoraDesde) * _pildora->valorCurvado();
    // Slots are equally wide, so a fractional position falls between two of them: with 80 px
    // slots, 1.5 puts the pill at x 126, 68 wide.
    const QRectF base = rectHueco(0);
    const QRectF pildora(posicion * base.width() + 6, 6, base.width() - 12, height() - 12);
    p.setPen(Qt::NoPen);
    p.setBrush(conAlfa(rojoMarca, 0.12));
    p.drawRoundedRect(pildora, 26, 26);
    for (int i = 0; i < int(_huecos.size()); ++i) {
        const Hueco& h = _huecos[size_t(i)];
        // Follows the selection and not the pill, so the icon changes at once while the pill is
        // still sliding.
        const bool elegido = i == _seleccionado;
        const IconoMaterial icono = elegido ? h.iconoActivo : h.icono;
        icono.pintar(p, rectHueco(i), 24,
                     elegido ? QColor::fromRgba(rojoMarca)
                             : QColor::fromRgba(TokensNavegacion::iconoReposoMovil),
                     elegido);
    }
}
