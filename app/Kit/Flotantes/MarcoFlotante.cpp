/*
 * Places a content widget as a centred window inside a larger frame. medir does the arithmetic
 * without touching any widget, and colocar applies its result to the content's geometry and the
 * effect's clip radius. That happens at construction, on resize and when the safe margins change.
 * Content and effect are held through QPointer, so their destruction elsewhere leaves a null that
 * colocar checks for.
 */
#include "MarcoFlotante.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Tokens.h"

#include <QMouseEvent>

MarcoFlotante::MarcoFlotante(QWidget* contenido, bool estrecho, std::optional<QSizeF> tamano, QWidget* padre)
    : QWidget(padre), _contenido(contenido), _estrecho(estrecho), _tamano(tamano),
      _efecto(new EfectoShell(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (_contenido) {
        _contenido->setParent(this);
        _contenido->setAutoFillBackground(true);
        _efecto->setSombras({{QColor::fromRgba(Tokens::sombraFlotante), QPointF(0, 18), 48, 0}});
        _contenido->setGraphicsEffect(_efecto);
        // setParent hides the widget, so it has to be shown again explicitly.
        _contenido->show();
        // El foco que el navegador da al marco cuando acaba de entrar es para su contenido.
        setFocusProxy(_contenido);
    }
    colocar();
}

MarcoFlotante::Medidas MarcoFlotante::medir(QSizeF pantalla, QMarginsF seguros, bool estrecho,
                                            std::optional<QSizeF> tamano)
{
    const bool angosta = pantalla.width() < Tokens::anchoEstrecho;
    Medidas m;
    m.margen = angosta ? 10 : 32;
    m.radio = angosta ? 20 : 26;
    // An explicit size wins; otherwise `estrecho` picks the default. It is independent of
    // `angosta`, which depends on the screen width and sets margin and radius.
    double ancho = tamano ? tamano->width() : (estrecho ? 820 : 1180);
    double alto = tamano ? tamano->height() : (estrecho ? 880 : 860);
    // With margin 32, no safe margins and the 1180 × 860 default, a 1000 × 800 screen gives 936 ×
    // 736 at (32, 32). The outer qMax stops a tiny screen from producing a negative size.
    ancho = qMax(0.0, qMin(ancho, pantalla.width() - 2 * m.margen));
    alto = qMax(0.0, qMin(alto, pantalla.height() - seguros.top() - seguros.bottom() - 2 * m.margen));
    // Centrada dentro de la zona segura.
    const QRectF zona(seguros.left(), seguros.top(), pantalla.width() - seguros.left() - seguros.right(),
                      pantalla.height() - seguros.top() - seguros.bottom());
    m.ventana = QRectF(zona.center().x() - ancho / 2, zona.center().y() - alto / 2, ancho, alto);
    return m;
}

MarcoFlotante::Medidas MarcoFlotante::medidas() const
{
    return medir(QSizeF(size()), _seguros, _estrecho, _tamano);
}

void MarcoFlotante::setSeguros(QMarginsF seguros)
{
    _seguros = seguros;
    colocar();
}

void MarcoFlotante::resizeEvent(QResizeEvent*)
{
    colocar();
}

void MarcoFlotante::mousePressEvent(QMouseEvent* evento)
{
    // Accepting keeps the press from reaching the widgets behind the frame. Presses the content
    // ignores also propagate here, so the geometry check keeps them from counting as outside
    // clicks.
    evento->accept();
    if (_contenido && _contenido->geometry().contains(evento->position().toPoint()))
        return;
    if (_alPulsarFuera)
        _alPulsarFuera();
}

void MarcoFlotante::colocar()
{
    if (!_contenido)
        return;
    const Medidas m = medidas();
    if (_efecto)
        _efecto->setRadioRecorte(m.radio);
    _contenido->setGeometry(m.ventana.toAlignedRect());
}
