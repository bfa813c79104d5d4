/*
 * Supplies the row, the spinner and the search field that pickers place in their dialogs. A row
 * keeps two animations, one for the pointer and one for the entrance; both just ask for a repaint,
 * and painting reads their current values to mix colours, opacity and offset. The spinner takes
 * its time from a frame ticker that runs between show and hide. The free functions set up plain Qt
 * widgets for the dialog that hosts them.
 */
#include "PiezasEleccion.h"

#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Dialogos/TokensPantallasEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace PiezasEleccionInterno {
constexpr auto duracionEncima = 140ms;
constexpr double altoFila = 58;
constexpr double desplazamientoEntrada = 6;
} // namespace PiezasEleccionInterno

FilaEleccion::FilaEleccion(Opciones opciones, QWidget* padre)
    : QAbstractButton(padre), _opciones(std::move(opciones)),
      _encima(new Animacion(PiezasEleccionInterno::duracionEncima, this)),
      _aparicion(new Animacion(220ms, this))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(_opciones.titulo);
    // Starts at the end value: a row on which aparecer is not called paints opaque and in place.
    _aparicion->setValor(1);
    _aparicion->setCurva(Curva::salidaCubica());
    connect(_encima, &Animacion::cambiado, this, [this] { update(); });
    connect(_aparicion, &Animacion::cambiado, this, [this] { update(); });
}

void FilaEleccion::aparecer(std::chrono::milliseconds duracion)
{
    _aparicion->setDuracion(duracion);
    // Back to 0 first, so a second call replays the entrance from the beginning.
    _aparicion->setValor(0);
    _aparicion->adelante();
}

double FilaEleccion::aparicion() const
{
    return _aparicion->valorCurvado();
}
double FilaEleccion::encima() const
{
    return _encima->valor();
}

QSize FilaEleccion::sizeHint() const
{
    return {300, int(PiezasEleccionInterno::altoFila)};
}

void FilaEleccion::enterEvent(QEnterEvent* e)
{
    _encima->adelante();
    QAbstractButton::enterEvent(e);
}

void FilaEleccion::leaveEvent(QEvent* e)
{
    _encima->atras();
    QAbstractButton::leaveEvent(e);
}

void FilaEleccion::paintEvent(QPaintEvent*)
{
    using namespace PiezasEleccionInterno;
    namespace T = TokensPantallasEditor;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double a = aparicion();
    p.setOpacity(std::clamp(a, 0.0, 1.0));
    // One value drives both fade and slide: at 0.25 the row has 25% opacity and sits 4.5 px below
    // its place.
    p.translate(0, (1 - a) * desplazamientoEntrada);
    const double h = encima();
    // Half a pixel in on each side: the 1 px border is centred on the path and would otherwise be
    // cut by the widget's edge.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fondo = Tokens::mezclar(T::tarjeta, Tokens::conAlfa(T::acento, T::alfaMarcada).rgba(), h);
    const QColor borde = Tokens::mezclar(T::borde, T::acento, h);
    p.setPen(QPen(borde, 1));
    // The opaque card goes under the tint because the accent carries alpha; alone, it would let
    // what lies behind the row show through.
    p.setBrush(QColor::fromRgba(T::tarjeta));
    p.drawRoundedRect(caja, 12, 12);
    p.setBrush(fondo);
    p.drawRoundedRect(caja, 12, 12);

    const QColor icono =
        _opciones.iconoAcento ? QColor::fromRgba(T::acento) : Tokens::mezclar(T::secundario, T::acento, h);
    _opciones.icono.pintar(p, QRectF(14, 0, 24, height()), 20, icono);
    const double x = 50;
    // With a chevron the text stops 2 px before the chevron's box: a 300 px row leaves 214 px for
    // the title, and 236 without it.
    const double derecha = width() - (_opciones.cheuron ? 36 : 14);
    const QFont ft = Tokens::fuente(13.5, 600);
    const QFont fs = Tokens::fuente(12);
    const double y = height() / 2.0;
    p.setFont(ft);
    p.setPen(QColor::fromRgba(T::texto));
    p.drawText(QRectF(x, y - 20, derecha - x, 20), Qt::AlignLeft | Qt::AlignBottom,
               QFontMetricsF(ft).elidedText(_opciones.titulo, Qt::ElideRight, derecha - x));
    double xs = x;
    if (_opciones.punto) {
        p.setPen(Qt::NoPen);
        p.setBrush(*_opciones.punto);
        // In a 58 px row the middle is 29: the subtitle box spans 32 to 50 and the dot 37.5 to
        // 44.5, both centred on 41.
        p.drawEllipse(QRectF(x, y + 4 + 8 - 3.5, 7, 7));
        xs += 12;
    }
    p.setFont(fs);
    p.setPen(QColor::fromRgba(T::secundario));
    p.drawText(QRectF(xs, y + 3, derecha - xs, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(fs).elidedText(_opciones.subtitulo, Qt::ElideRight, derecha - xs));
    if (_opciones.cheuron && h > 0) {
        // Multiplied by the current opacity so the chevron also follows the entrance fade: 0.5 of
        // each gives 0.25.
        p.setOpacity(p.opacity() * h);
        Iconos::chevronDerecha.pintar(p, QRectF(width() - 34, 0, 24, height()), 20,
                                      QColor::fromRgba(T::acento));
    }
}

GiradorEleccion::GiradorEleccion(QWidget* padre) : QWidget(padre), _ticker(new TickerFotogramas(this))
{
    setObjectName(u"giradorEleccion"_s);
    connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
        _ms = t.count();
        update();
    });
}

void GiradorEleccion::showEvent(QShowEvent* e)
{
    _ticker->iniciar();
    QWidget::showEvent(e);
}

void GiradorEleccion::hideEvent(QHideEvent* e)
{
    _ticker->detener();
    QWidget::hideEvent(e);
}

void GiradorEleccion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double lado = 28;
    const QRectF caja((width() - lado) / 2, (height() - lado) / 2, lado, lado);
    IndicadorCircular::pintar(p, caja, 3, QColor::fromRgba(TokensPantallasEditor::acento), double(_ms));
}

void ponerEnArea(QScrollArea* area, QWidget* contenido)
{
    // The order matters: setWidget deletes the previous content and turns on the background fill
    // of the new one, so the fill has to be switched off afterwards.
    area->setWidget(contenido);
    area->viewport()->setAutoFillBackground(false);
    if (contenido)
        contenido->setAutoFillBackground(false);
}

// The returned widget has no parent, so the caller must place it in a layout. `campo` is written
// without a check and must not be null.
QWidget* campoBusquedaEleccion(const QString& etiqueta, QLineEdit** campo)
{
    auto* fila = new QWidget;
    auto* l = new QHBoxLayout(fila);
    l->setContentsMargins(0, 0, 0, 0);
    auto* edicion = new QLineEdit;
    edicion->setObjectName(u"buscarEleccion"_s);
    edicion->setClearButtonEnabled(false);
    l->addWidget(decoracionCampoEditor(edicion, etiqueta));
    // La lupa dentro del campo, a la derecha.
    auto* lupa = new QAction(edicion);
    QPixmap imagen(QSize(20, 20) * 2);
    imagen.setDevicePixelRatio(2);
    imagen.fill(Qt::transparent);
    {
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        IconoMaterial(0xe8b6).pintar(p, QRectF(0, 0, 20, 20), 18,
                                     QColor::fromRgba(TokensKitEditor::iconoCampo));
    }
    lupa->setIcon(QIcon(imagen));
    edicion->addAction(lupa, QLineEdit::TrailingPosition);
    // Waits for the next turn of the event loop, since here the field is not in a window yet. With
    // the field as context, the call is dropped if the field is deleted first.
    QTimer::singleShot(0, edicion, [edicion] { edicion->setFocus(Qt::OtherFocusReason); });
    *campo = edicion;
    return fila;
}
