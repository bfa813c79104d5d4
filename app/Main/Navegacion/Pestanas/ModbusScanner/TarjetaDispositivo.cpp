/*
 * Shows one found slave as a clickable card, with child labels for the texts and custom painting
 * for the background, stripe, circle, accent dot and chevron. Device data enters through
 * setDispositivo, which refreshes the labels and badges and stores the address and accent that
 * painting reads. The first show starts the entrance animation, which drives a graphics effect
 * until it ends and the effect is removed; whether that effect still exists marks the entrance as
 * pending or done. A left press starts a ripple, and the matching release inside an enabled card
 * emits the address.
 */
#include "TarjetaDispositivo.h"

#include "Bus/ElementosModbus.h"

#include "PiezasEscaner.h"
#include "TokensEscaner.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace TarjetaDispositivoInterno {

// Una línea que se corta con puntos suspensivos si no cabe (el texto entero sigue en `text()`).
class EtiquetaRecortada final : public QLabel
{
public:
    using QLabel::QLabel;
    // A minimum width of zero lets the layout squeeze the label below its text width; otherwise a
    // long text would widen the card instead of being elided.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The text colour comes from the palette, so colorTexto also works on this label although
        // the base class painting is replaced.
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// Las insignias de izquierda a derecha, pasando a la línea siguiente cuando no caben.
class DisposicionFlujo final : public QLayout
{
public:
    explicit DisposicionFlujo(QWidget* padre) : QLayout(padre) { setContentsMargins(0, 0, 0, 0); }
    ~DisposicionFlujo() override
    {
        // The layout owns its items, so it deletes them here; takeAt returns null once the list is
        // empty, which ends the loop. The badge widgets belong to their parent widget, not to
        // these items.
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem* item) override { _items.append(item); }
    int count() const override { return static_cast<int>(_items.size()); }
    QLayoutItem* itemAt(int i) const override { return _items.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < _items.size() ? _items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // Runs the same placement as setGeometry without moving anything, so the height announced for
    // a width matches the rows later laid out.
    int heightForWidth(int ancho) const override { return colocar(QRect(0, 0, ancho, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        // Wide enough for the widest single item, since the others can wrap below it; the real
        // height for a given width comes from heightForWidth.
        QSize s;
        for (const QLayoutItem* item : _items)
            s = s.expandedTo(item->minimumSize());
        return s;
    }
    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        colocar(r, true);
    }

private:
    static constexpr int separacion = 6;

    // Walks the items once, left to right, and returns the height used. For width 200 and badges
    // 120, 70 and 50 wide, all 20 high, the second starts at 126 and ends at 196, the third would
    // start at 202 and wraps, and the result is 20 + 6 + 20 = 46.
    int colocar(const QRect& r, bool aplicar) const
    {
        int x = r.x();
        int y = r.y();
        int altoLinea = 0;
        for (QLayoutItem* item : _items) {
            const QSize s = item->sizeHint();
            // The first item of a row never wraps, so one wider than the row stays there instead
            // of leaving an empty line above. QRect::right() is left + width - 1, hence the + 1.
            if (x > r.x() && x + s.width() > r.right() + 1) {
                x = r.x();
                y += altoLinea + separacion;
                altoLinea = 0;
            }
            if (aplicar)
                item->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + separacion;
            altoLinea = qMax(altoLinea, s.height());
        }
        return y + altoLinea - r.y();
    }

    QList<QLayoutItem*> _items;
};

void colorTexto(QLabel* etiqueta, QRgb color)
{
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(color));
    etiqueta->setPalette(paleta);
}

} // namespace TarjetaDispositivoInterno

const QString TarjetaDispositivo::ayudaDeshabilitada =
    u"Detén el escaneo antes de abrir el mapeado: ambos usan el mismo puerto COM y no se puede abrir dos "
    u"veces a la vez"_s;

//  ┃ ( 7 )  Esclavo #7  12 ms                       ›
//  ┃        ● Responde correctamente
//  ┃        Velmora · VX-CT10
//  ┃        [Holding registers] [Coils]
TarjetaDispositivo::TarjetaDispositivo(const ModbusDispositivo& dispositivo, QWidget* padre)
    : QWidget(padre), _entrada(new Animacion(TokensEscaner::entradaTarjeta, this)),
      _onda(new Animacion(std::chrono::milliseconds(350), this))
{
    using namespace TarjetaDispositivoInterno;
    setObjectName(u"tarjetaDispositivo"_s);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The left margin repeats the 14 px gap and 40 px diameter that paintEvent uses for the
    // circle, and the right one leaves room for the chevron; change them together.
    auto* fila = new QHBoxLayout(this);
    // A la izquierda, sitio para la franja y el círculo (pintados); a la derecha, para el chevrón.
    fila->setContentsMargins(TokensEscaner::franjaTarjeta + 14 + 40 + 12, 12, 36, 12);
    auto* columna = new QVBoxLayout;
    columna->setSpacing(4);
    fila->addLayout(columna, 1);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    _titulo = new QLabel(this);
    _titulo->setFont(Tokens::fuente(15, 700));
    colorTexto(_titulo, TokensEscaner::titulo);
    _tiempo = new QLabel(this);
    _tiempo->setObjectName(u"tiempoDispositivo"_s);
    _tiempo->setFont(Tokens::fuente(12, 500));
    colorTexto(_tiempo, TokensEscaner::textoSecundario);
    cabecera->addWidget(_titulo);
    cabecera->addWidget(_tiempo);
    cabecera->addStretch(1);
    columna->addLayout(cabecera);

    auto* lineaRespuesta = new QHBoxLayout;
    lineaRespuesta->setSpacing(6);
    lineaRespuesta->addSpacing(10); // el punto de acento, pintado
    _respuesta = new EtiquetaRecortada(this);
    _respuesta->setObjectName(u"respuestaDispositivo"_s);
    _respuesta->setFont(Tokens::fuente(13, 500));
    lineaRespuesta->addWidget(_respuesta, 1);
    columna->addLayout(lineaRespuesta);

    _identificacion = new EtiquetaRecortada(this);
    _identificacion->setObjectName(u"identificacionDispositivo"_s);
    _identificacion->setFont(Tokens::fuente(12));
    colorTexto(_identificacion, TokensEscaner::textoSecundario);
    columna->addWidget(_identificacion);

    _insignias = new QWidget(this);
    _insignias->setObjectName(u"insigniasDispositivo"_s);
    // Constructed with the widget as parent, the layout installs itself on it; setDispositivo and
    // insignias rely on finding it there.
    new DisposicionFlujo(_insignias);
    columna->addSpacing(2);
    columna->addWidget(_insignias);

    // Needs all the labels and the badge layout in place, so it comes after they are created.
    setDispositivo(dispositivo);

    _entrada->setCurva(Curva::salida());
    connect(_entrada, &Animacion::cambiado, this, &TarjetaDispositivo::_aplicarEntrada);
    connect(_onda, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _efecto = new EfectoShell(this);
    // Starts fully transparent so that the card does not flash at its final position before the
    // entrance begins.
    _efecto->setOpacidad(0);
    setGraphicsEffect(_efecto);
}

void TarjetaDispositivo::setDispositivo(const ModbusDispositivo& d)
{
    using namespace TarjetaDispositivoInterno;
    _direccion = d.direccion;
    const auto estado = PiezasEscaner::describirRespuesta(d.codigo);
    _acento = estado.acento;
    _titulo->setText(u"Esclavo #"_s % QString::number(d.direccion));
    _tiempo->setText(PiezasEscaner::textoTiempo(d.tiempo));
    _respuesta->setText(estado.texto);
    colorTexto(_respuesta, estado.acento);
    const QString id = PiezasEscaner::lineaIdentificacion(d.identificacion);
    _identificacion->setText(id);
    // Hiding an empty line removes its row from the column, so the badges move up.
    _identificacion->setVisible(!id.isEmpty());
    QStringList nombres;
    for (const int f : d.funciones)
        nombres << Modbus::_nombreTipo(f);
    // Badges are rebuilt only when the names or their order change, so refreshing the same device
    // keeps the existing widgets. Deleting a badge also takes its item out of the layout.
    if (nombres != insignias()) {
        for (auto* b : _insignias->findChildren<Badge*>(Qt::FindDirectChildrenOnly))
            delete b;
        for (const QString& n : nombres)
            _insignias->layout()->addWidget(new Badge(n, _insignias));
    }
    _insignias->setVisible(!nombres.isEmpty());
    update();
}

void TarjetaDispositivo::setHabilitada(bool habilitada)
{
    // Returns early only when both the flag and the tooltip already match, the tooltip being empty
    // exactly when the card is enabled.
    if (_habilitada == habilitada && (toolTip().isEmpty() == habilitada))
        return;
    _habilitada = habilitada;
    setToolTip(habilitada ? QString() : ayudaDeshabilitada);
    setCursor(habilitada ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QString TarjetaDispositivo::textoRespuesta() const
{
    return _respuesta->text();
}

QString TarjetaDispositivo::textoTiempo() const
{
    return _tiempo->text();
}

QString TarjetaDispositivo::textoIdentificacion() const
{
    // Asks about visibility relative to the card, because isVisible() would be false for every
    // label while the card itself is not on screen.
    return _identificacion->isVisibleTo(this) ? _identificacion->text() : QString();
}

QStringList TarjetaDispositivo::insignias() const
{
    QStringList nombres;
    for (int i = 0; i < _insignias->layout()->count(); ++i)
        if (auto* b = qobject_cast<Badge*>(_insignias->layout()->itemAt(i)->widget()))
            nombres << b->text();
    return nombres;
}

double TarjetaDispositivo::entrada() const
{
    return _efecto ? _entrada->valorCurvado() : 1.0;
}

void TarjetaDispositivo::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // La entrada, la primera vez que se ve.
    if (_efecto && _entrada->estado() == Animacion::Estado::Detenida)
        _entrada->adelante(0.0);
}

void TarjetaDispositivo::_aplicarEntrada()
{
    if (!_efecto)
        return;
    const double t = _entrada->valorCurvado();
    if (_entrada->estado() == Animacion::Estado::Completada || t >= 1.0) {
        // Acabada: sin efecto, la tarjeta se pinta directamente.
        setGraphicsEffect(nullptr);
        return;
    }
    _efecto->setOpacidad(t);
    // The offset shrinks to zero as t grows: at t = 0.25 three quarters of the initial shift
    // remain.
    _efecto->setDesplazamiento(QPointF(0, height() * TokensEscaner::desplazamientoEntrada * (1.0 - t)));
}

void TarjetaDispositivo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on pixels, keeping it sharp and inside the
    // widget.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double r = TokensEscaner::radioTarjeta;
    QPainterPath forma;
    forma.addRoundedRect(caja, r, r);
    p.fillPath(forma.translated(0, 1.5), QColor::fromRgba(TokensEscaner::sombraTarjeta));
    p.fillPath(forma, QColor::fromRgba(TokensEscaner::fondoTarjeta));
    // The clip keeps the stripe, hover tint and ripple inside the rounded corners. It is lifted
    // before the border is drawn, since it would cut off the outer half of that line.
    p.save();
    p.setClipPath(forma);
    p.fillRect(QRectF(caja.left(), caja.top(), TokensEscaner::franjaTarjeta, caja.height()),
               QColor::fromRgba(_acento));
    if (_habilitada && _encima)
        p.fillRect(caja, QColor::fromRgba(TokensEscaner::encimaTarjeta));
    if (_onda->animando()) {
        const double t = _onda->valorCurvado();
        // The final radius is the card's diagonal, so the ripple covers the whole card from any
        // press point. For a 400x300 card at t = 0.5 the radius is 250 and the alpha 0.25.
        const double radio = std::hypot(width(), height()) * t;
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TokensEscaner::ondaTarjeta, 0.5 * (1.0 - t)));
        p.drawEllipse(_origenOnda, radio, radio);
    }
    p.restore();
    p.setPen(QPen(QColor::fromRgba(TokensEscaner::bordeTarjeta), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);

    // El círculo con la dirección.
    const QRectF circulo(TokensEscaner::franjaTarjeta + 14, 14, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(_acento, 0.12));
    p.drawEllipse(circulo);
    p.setPen(QColor::fromRgba(_acento));
    p.setFont(Tokens::fuente(15, 700));
    p.drawText(circulo, Qt::AlignCenter, QString::number(_direccion));

    // El punto de acento delante del texto de la respuesta.
    const QRect fila = _respuesta->geometry();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(_acento));
    p.drawEllipse(QPointF(fila.left() - 10, fila.center().y() + 0.5), 3.5, 3.5);

    PiezasEscaner::Glifos::chevron.pintar(
        p, QRectF(width() - 32, 0, 24, height()), 22,
        QColor::fromRgba(_habilitada ? TokensEscaner::icono : TokensEscaner::iconoApagado));
}

void TarjetaDispositivo::mousePressEvent(QMouseEvent* evento)
{
    // Pressing another button while the left one is held clears the flag and so cancels the tap.
    _pulsada = evento->button() == Qt::LeftButton && _habilitada;
    if (_pulsada) {
        _origenOnda = evento->position();
        _onda->adelante(0.0);
    }
    evento->accept();
}

void TarjetaDispositivo::mouseReleaseEvent(QMouseEvent* evento)
{
    const bool dentro = rect().contains(evento->position().toPoint());
    // Enabled is checked again because the card may have been disabled between press and release.
    // The card is still used after the signal, so a connected slot must not destroy it
    // synchronously.
    if (_pulsada && dentro && _habilitada && evento->button() == Qt::LeftButton)
        emit tocada(_direccion);
    _pulsada = false;
    evento->accept();
}

void TarjetaDispositivo::enterEvent(QEnterEvent* evento)
{
    // Tracked even while disabled, so a card enabled under the pointer shows its hover tint at the
    // next repaint.
    _encima = true;
    update();
    QWidget::enterEvent(evento);
}

void TarjetaDispositivo::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QWidget::leaveEvent(evento);
}
