/*
 * Builds and paints a white rounded card with a soft shadow, an optional header row and a column
 * of child widgets. The constructor settles the whole structure; afterwards only the counter badge
 * changes, through setContador. The header, badge included, exists only when a title was given.
 * One animation, owned by the card, drives the badge: the badge reads its value while painting,
 * and the change signal wired up in the constructor asks it to repaint.
 */
#include "TarjetaAsistente.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Efectos/TextoFundido.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensAsistente.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace TarjetaAsistenteInterno {

class IconoCabecera : public QWidget
{
public:
    IconoCabecera(IconoMaterial icono, QWidget* padre) : QWidget(padre), _icono(icono)
    {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _icono.pintar(p, QRectF(rect()), 18, QColor::fromRgba(Tokens::rojoMarca));
    }

private:
    IconoMaterial _icono;
};

// Píldora del contador: salta con una escala de 200 ms cuando cambia el número.
class PildoraContador : public QWidget
{
public:
    // The animation is borrowed from the card; the badge reads it in paintEvent but neither starts
    // it nor listens to it.
    PildoraContador(int numero, Animacion* pop, QWidget* padre) : QWidget(padre), _numero(numero), _pop(pop)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // El número, para quien lee la pantalla.
        setAccessibleName(QString::number(numero));
    }
    void setNumero(int n)
    {
        _numero = n;
        setAccessibleName(QString::number(n));
        // The size policy is fixed, so the layout takes the width from sizeHint; going from 9 to
        // 10 needs a wider badge, and the layout must be told to ask again.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF m(Tokens::fuente(11.5, 700));
        return QSize(qCeil(m.horizontalAdvance(QString::number(_numero))) + 14, qCeil(m.height()) + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Tokens;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Maps the curved value to a scale: 0 gives 0.6, 0.5 gives 0.8 and 1 gives full size. A
        // value past 1 enlarges it a little, so 1.1 gives 1.04.
        const double escala = 0.6 + 0.4 * _pop->valorCurvado();
        // Moving to the centre and back around the scaling makes the badge grow from its middle
        // rather than from its top left corner.
        p.translate(rect().center());
        p.scale(escala, escala);
        p.translate(-rect().center());
        p.setPen(Qt::NoPen);
        p.setBrush(conAlfa(rojoMarca, 0.10));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        p.setPen(QColor::fromRgba(rojoMarca));
        p.setFont(fuente(11.5, 700));
        p.drawText(rect(), Qt::AlignCenter, QString::number(_numero));
    }

private:
    int _numero;
    Animacion* _pop;
};

class BotonEditar : public QLabel
{
public:
    BotonEditar(std::function<void()> accion, QWidget* padre)
        : QLabel(u"Editar"_s, padre), _accion(std::move(accion))
    {
        setFont(Tokens::fuente(12.5, 600));
        setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u"; padding: 0 8px;"_s);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(36);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The action runs on release, and only if the pointer is still inside the label, so
        // dragging away before letting go cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _accion)
            _accion();
    }

private:
    std::function<void()> _accion;
};

} // namespace TarjetaAsistenteInterno

TarjetaAsistente::TarjetaAsistente(std::optional<QString> titulo, std::optional<IconoMaterial> icono,
                                   std::optional<int> contador, std::function<void()> onEditar,
                                   QList<QWidget*> hijos, QMargins margenInterior, QWidget* padre)
    : QWidget(padre), _contador(contador), _pop(new Animacion(std::chrono::milliseconds(200), this))
{
    using namespace TarjetaAsistenteInterno;
    _pop->setCurva(Curva::salidaAtras());
    // At rest the value must be 1; left at 0, a card created with a counter would show its badge
    // shrunk to 0.6.
    _pop->setValor(1);
    auto* columna = new QVBoxLayout(this);
    // 12 px libres debajo de la tarjeta.
    columna->setContentsMargins(0, 0, 0, 12);
    columna->setSpacing(0);
    if (titulo) {
        auto* cabecera = new QHBoxLayout;
        cabecera->setContentsMargins(16, 14, 8, 0);
        cabecera->setSpacing(0);
        if (icono) {
            cabecera->addWidget(new IconoCabecera(*icono, this));
            cabecera->addSpacing(8);
        }
        // Su ancho natural mientras quepa; si no, se acorta con elipsis antes que el contador y "Editar".
        auto* texto = new TextoFundido(*titulo, Tokens::fuente(14.5, 700),
                                       QColor::fromRgba(Tokens::textoFuerte), 0, this);
        texto->setObjectName(u"tituloTarjeta"_s);
        texto->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        cabecera->addWidget(texto, 0);
        // La píldora está siempre, oculta mientras no hay contador: `setContador` la puede sacar luego.
        auto* pildora = new PildoraContador(contador.value_or(0), _pop, this);
        pildora->setObjectName(u"contadorTarjeta"_s);
        connect(_pop, &Animacion::cambiado, pildora, qOverload<>(&QWidget::update));
        _pildora = pildora;
        // The gap is a widget rather than layout spacing so that it can be hidden with the badge;
        // hidden widgets take no room in the layout.
        _hueco = new QWidget(this);
        _hueco->setFixedWidth(8);
        cabecera->addWidget(_hueco);
        cabecera->addWidget(pildora);
        pildora->setVisible(contador.has_value());
        _hueco->setVisible(contador.has_value());
        // Absorbs the spare width, which keeps whatever follows at the right edge.
        cabecera->addStretch(1);
        if (onEditar) {
            cabecera->addWidget(new BotonEditar(std::move(onEditar), this));
        } else {
            cabecera->addSpacing(0);
            auto* hueco = new QWidget(this);
            // As tall as the edit button, so the header row keeps the same height without it.
            hueco->setFixedSize(1, 36);
            cabecera->addWidget(hueco);
        }
        columna->addLayout(cabecera);
        // Below a header the top margin becomes 8, whatever was passed: (16, 16, 16, 16) turns
        // into (16, 8, 16, 16). All-zero margins are kept, letting content reach the card's edges.
        if (!margenInterior.isNull())
            margenInterior.setTop(8);
    }
    _hijos = new QVBoxLayout;
    _hijos->setContentsMargins(margenInterior);
    _hijos->setSpacing(0);
    for (QWidget* hijo : hijos) {
        // The card takes ownership of each child here, and the list must hold no null pointers.
        hijo->setParent(this);
        _hijos->addWidget(hijo);
    }
    columna->addLayout(_hijos);
}

QMargins TarjetaAsistente::margenesHijos() const
{
    return _hijos->contentsMargins();
}

void TarjetaAsistente::setContador(std::optional<int> contador)
{
    if (contador == _contador)
        return;
    _contador = contador;
    auto* pildora = dynamic_cast<TarjetaAsistenteInterno::PildoraContador*>(_pildora);
    // Without a title there is no badge and no gap widget, so the new value is stored but nothing
    // is shown.
    if (!pildora)
        return;
    pildora->setVisible(contador.has_value());
    _hueco->setVisible(contador.has_value());
    if (contador) {
        // The number is set before the animation starts, so the pop already shows the new value.
        // When the counter is cleared, the hidden badge keeps its old number.
        pildora->setNumero(*contador);
        _pop->adelante(0.0);
    }
}

void TarjetaAsistente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves out the 12 px that the constructor reserved as bottom margin; both figures must
    // change together.
    const QRectF tarjeta(0, 0, width(), height() - 12);
    EfectoShell::pintarSombra(p, tarjeta, 16,
                              {QColor::fromRgba(TokensAsistente::sombraTarjeta), QPointF(0, 3), 10, 0});
    QPainterPath forma;
    // The half pixel inset centres the 1 px pen inside whole pixels: a left edge at 0.5 is stroked
    // from 0 to 1 and stays crisp.
    forma.addRoundedRect(tarjeta.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
    p.setPen(QPen(QColor::fromRgba(TokensAsistente::bordeTarjeta), 1));
    p.drawPath(forma);
}
