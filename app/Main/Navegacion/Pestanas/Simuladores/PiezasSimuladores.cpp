/*
 * Draws the widgets of the simulators tab by hand: buttons, a loading ring, a message view, cards
 * and the grid that holds them. The widgets report clicks through std::function callbacks, which
 * may be left empty. Motion comes from Animacion objects whose changes trigger update(), and
 * paintEvent() then reads the current values; with animations turned off, cards jump to the end
 * value and the ring is drawn still. A card loads its thumbnail from memory or through a
 * coroutine, and paints a flask until the picture arrives. The grid places its cards itself, with
 * the same cell formula it uses to report its height.
 */
#include "PiezasSimuladores.h"

#include "CatalogoSimuladores.h"

#include "Kit/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensSimuladores.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace PiezasSimuladores {

namespace T = TokensSimuladores;

// Measuring and painting must ask for the same size and weight, as BotonTexto does in sizeHint()
// and paintEvent(); otherwise the text no longer fits its width.
QFont fuenteTexto(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// Blends channel by channel, alpha included: from 200 to 100 with t at 0.25 gives 175. t should
// stay between 0 and 1, since values outside can push a channel out of 0 to 255.
QColor mezcla(QRgb a, QRgb b, double t)
{
    const auto c = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(c(qRed(a), qRed(b)), c(qGreen(a), qGreen(b)), c(qBlue(a), qBlue(b)),
                  c(qAlpha(a), qAlpha(b)));
}

// Un matraz: el icono de la pestaña.
constexpr IconoMaterial iconoMatraz{0xea4b};
constexpr IconoMaterial masVertical{0xe5d4};

BotonIcono::BotonIcono(IconoMaterial icono, QString descripcion, std::function<void()> accion, QWidget* padre)
    : QWidget(padre), _icono(icono), _accion(std::move(accion))
{
    setToolTip(descripcion);
    setAccessibleName(descripcion);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void BotonIcono::pulsar()
{
    if (_accion)
        _accion();
}

void BotonIcono::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_encima) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Tokens::veloEncima));
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
    _icono.pintar(p, QRectF(rect()), 22, QColor::fromRgba(Tokens::tintaOscura));
}

// Releasing outside the button cancels the click. The event is not passed to the base class, so it
// stays accepted and does not reach the parent; that is why pressing "Más" on a card does not also
// open the card.
void BotonIcono::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        pulsar();
}

void BotonIcono::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    _encima = true;
    update();
}

void BotonIcono::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    _encima = false;
    update();
}

BotonTexto::BotonTexto(IconoMaterial icono, QString texto, bool relleno, std::function<void()> accion,
                       QWidget* padre)
    : QWidget(padre), _icono(icono), _texto(std::move(texto)), _relleno(relleno), _accion(std::move(accion))
{
    setAccessibleName(_texto);
    setCursor(Qt::PointingHandCursor);
    // The size is fixed once from the text, which has no setter; a text that could change would
    // need this call again.
    setFixedSize(sizeHint());
}

// Width is two side paddings, a 20 px icon, an 8 px gap and the text. A text of 100 px gives 168 ×
// 48 when filled (20 px paddings) and 152 × 36 when plain (12 px paddings). paintEvent() repeats
// these numbers, so change them together.
QSize BotonTexto::sizeHint() const
{
    const QFontMetricsF m(fuenteTexto(14, QFont::DemiBold));
    const double alto = _relleno ? 48 : 36;
    return {static_cast<int>(std::ceil((_relleno ? 20 : 12) * 2 + 20 + 8 + m.horizontalAdvance(_texto))),
            static_cast<int>(alto)};
}

void BotonTexto::pulsar()
{
    if (_accion)
        _accion();
}

void BotonTexto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1 px inset leaves room for the shadow, which is the same shape moved down by 1 px. A
    // radius of half the height makes the ends fully round.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor tinta = _relleno ? QColor::fromRgba(Tokens::blanco) : QColor::fromRgba(T::acento);
    if (_relleno) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::sombraTarjeta));
        p.drawRoundedRect(r.translated(0, 1), r.height() / 2, r.height() / 2);
        p.setBrush(QColor::fromRgba(T::acento));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    const double x0 = _relleno ? 20 : 12;
    _icono.pintar(p, QRectF(x0, 0, 20, height()), 20, tinta);
    p.setFont(fuenteTexto(14, QFont::DemiBold));
    p.setPen(tinta);
    // The 28 is the icon's 20 px plus the 8 px gap counted in sizeHint().
    p.drawText(QRectF(x0 + 28, 0, width() - x0 - 28, height()), Qt::AlignLeft | Qt::AlignVCenter, _texto);
}

void BotonTexto::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        pulsar();
}

// One turn of _giro lasts one period of the ring. The curve is linear so the speed does not vary
// within a turn.
CargandoSimuladores::CargandoSimuladores(QWidget* padre)
    : QWidget(padre),
      _giro(new Animacion(std::chrono::milliseconds(static_cast<int>(IndicadorCircular::periodoMs)), this))
{
    setFixedSize(sizeHint());
    _giro->setCurva(Curva::lineal());
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void CargandoSimuladores::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(4, 4, -4, -4);
    // The animation's value is a fraction of the period, so multiplying by periodoMs gives the
    // time within the turn: 0.5 draws the ring at half a period.
    if (Movimiento::instancia().animacionesDesactivadas())
        IndicadorCircular::pintarQuieto(p, caja, 3.5, QColor::fromRgba(T::acento));
    else
        IndicadorCircular::pintar(p, caja, 3.5, QColor::fromRgba(T::acento),
                                  _giro->valor() * IndicadorCircular::periodoMs);
}

// The animation is tied to visibility: it starts here and stops in hideEvent(), so a hidden ring
// does not keep asking for repaints.
void CargandoSimuladores::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!Movimiento::instancia().animacionesDesactivadas())
        _giro->repetir(false);
}

void CargandoSimuladores::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    _giro->detener();
}

MensajeSimuladores::MensajeSimuladores(IconoMaterial icono, QString titulo, QString texto, QWidget* boton,
                                       QWidget* padre)
    : QWidget(padre), _titulo(std::move(titulo))
{
    auto* capa = new QVBoxLayout(this);
    capa->setAlignment(Qt::AlignCenter);
    capa->setSpacing(10);
    auto* azulejo = new QLabel(this);
    azulejo->setObjectName(u"azulejo"_s);
    // Real pixels for a 64 px tile, 96 at a ratio of 1.5; the drawing below stays in logical
    // units.
    const int lado = static_cast<int>(std::lround(64 * devicePixelRatioF()));
    QPixmap imagen(lado, lado);
    imagen.setDevicePixelRatio(devicePixelRatioF());
    imagen.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label; a pixmap
        // should not be copied while it is still being painted.
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Tokens::rojoMarcaSuave));
        p.drawRoundedRect(QRectF(0, 0, 64, 64), 18, 18);
        icono.pintar(p, QRectF(0, 0, 64, 64), 32, QColor::fromRgba(T::acento));
    }
    azulejo->setPixmap(imagen);
    azulejo->setAlignment(Qt::AlignCenter);
    capa->addWidget(azulejo, 0, Qt::AlignHCenter);
    auto* t = new QLabel(_titulo, this);
    t->setObjectName(u"titulo"_s);
    t->setFont(fuenteTexto(18, QFont::Bold));
    t->setAlignment(Qt::AlignCenter);
    capa->addWidget(t, 0, Qt::AlignHCenter);
    auto* c = new QLabel(texto, this);
    c->setObjectName(u"texto"_s);
    c->setWordWrap(true);
    c->setAlignment(Qt::AlignCenter);
    c->setFont(fuenteTexto(14));
    // Centrado en la columna, el texto tomaría el ancho de su sugerencia y el alto de otro ancho: las líneas
    // de arriba y de abajo quedaban cortadas. Ancho fijo y el alto de todas sus líneas en ese ancho.
    c->setFixedWidth(420);
    // heightForWidth() depends on the font and the word wrap, so both must be set before this
    // measurement.
    c->setMinimumHeight(c->heightForWidth(420));
    QPalette pal = c->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(T::texto));
    c->setPalette(pal);
    capa->addWidget(c, 0, Qt::AlignHCenter);
    // The button is optional. Once given, it becomes a child of this widget, which then deletes
    // it.
    if (boton) {
        boton->setParent(this);
        capa->addSpacing(6);
        capa->addWidget(boton, 0, Qt::AlignHCenter);
    }
}

TarjetaSimulador::TarjetaSimulador(Simulador simulador, int posicion, bool admin,
                                   BibliotecaHtmlRepositorio* html, QWidget* padre)
    : QWidget(padre), _s(std::move(simulador)), _html(html),
      _entrada(
          new Animacion(std::chrono::milliseconds(CatalogoSimuladores::duracionEntradaMs(posicion)), this)),
      _encima(new Animacion(std::chrono::milliseconds(200), this)),
      _fundido(new Animacion(std::chrono::milliseconds(250), this))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(_s.nombre);
    _entrada->setCurva(Curva::salidaCubica());
    _encima->setCurva(Curva::salidaCubica());
    _fundido->setCurva(Curva::salida());
    // Connected before the animations start, so the card repaints from the first step. qOverload<>
    // picks the update() without arguments.
    for (Animacion* a : {_entrada, _encima, _fundido})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // paintEvent() uses this value as the card's opacity, so with animations off it must go
    // straight to 1 or the card would not appear in full.
    if (Movimiento::instancia().animacionesDesactivadas())
        _entrada->setValor(1);
    else
        _entrada->adelante();
    if (admin) {
        _mas = new BotonIcono(
            masVertical, u"Más"_s, [this] { abrirMenu(); }, this);
        _mas->setObjectName(u"mas"_s);
    }
    cargarImagen();
}

double TarjetaSimulador::entrada() const
{
    return _entrada->valorCurvado();
}

double TarjetaSimulador::encima() const
{
    return _encima->valorCurvado();
}

// There are three outcomes. Without a thumbnail path the flask stays; a picture already in memory
// shows at once with no fade; otherwise the repository is asked and the picture fades in later.
void TarjetaSimulador::cargarImagen()
{
    if (!_s.miniatura)
        return;
    if (const auto b = BibliotecaHtmlRepositorio::miniaturaEnMemoria(*_s.miniatura)) {
        _imagen = QImage::fromData(*b);
        _fundido->setValor(1);
        return;
    }
    if (!_html)
        return;
    // The lambda captures nothing and takes its data as parameters: parameters are copied into the
    // coroutine frame, whereas captures would vanish with this temporary lambda at the first wait.
    [](QPointer<TarjetaSimulador> yo, QPointer<BibliotecaHtmlRepositorio> html,
       QString ruta) -> QCoro::Task<> {
        const auto b = co_await html->miniatura(ruta);
        // The card may have been deleted during the wait, and the load may bring nothing; in the
        // second case the flask simply stays.
        if (!yo || !b)
            co_return;
        // Bytes that cannot be decoded give a null image, which paintEvent() treats as no image.
        yo->_imagen = QImage::fromData(*b);
        if (Movimiento::instancia().animacionesDesactivadas())
            yo->_fundido->setValor(1);
        else
            yo->_fundido->adelante();
        yo->update();
    }(this, _html, *_s.miniatura);
}

// Called from the action of _mas, so that button exists here. A menu is built for each opening and
// deletes itself on closing.
void TarjetaSimulador::abrirMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto anadir = [&](const QString& texto, const QString& valor) {
        QAction* a = menu->addAction(texto);
        // The data carries the key that alMenu receives, so the visible text can change without
        // affecting the receiver.
        a->setData(valor);
    };
    anadir(u"Editar o reemplazar archivo"_s, u"editar"_s);
    anadir(u"Rehacer la miniatura"_s, u"miniatura"_s);
    anadir(u"Retirar"_s, u"retirar"_s);
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
        if (alMenu)
            alMenu(a->data().toString());
    });
    // popup() returns at once, unlike exec(), so the choice arrives through the triggered signal.
    menu->popup(_mas->mapToGlobal(QPoint(0, _mas->height())));
}

void TarjetaSimulador::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Keeps the button in the bottom right corner; it exists just for administrators. On a 300 ×
    // 294 card the 40 px button lands at 254, 246.
    if (_mas)
        _mas->move(width() - _mas->width() - 6, height() - _mas->height() - 8);
}

void TarjetaSimulador::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = _entrada->valorCurvado();
    const double h = _encima->valorCurvado();
    p.setOpacity(std::clamp(e, 0.0, 1.0));
    // The card enters from 14 px below its place and rises 3 px under the pointer: e = 0 and h = 0
    // give +14, e = 1 and h = 1 give -3. The 6 px top margin of caja leaves room for that rise.
    p.translate(0, 14 * (1 - e) - 3 * h);
    const QRectF caja = QRectF(rect()).adjusted(4, 6, -4, -4);
    const double radio = 16;
    // Sombra: crece bajo el puntero.
    p.setPen(Qt::NoPen);
    // Three layers, widest and faintest first, imitate a soft shadow. At rest d is 4.5, 3 and 1.5
    // px; under the pointer 10.5, 7 and 3.5. Dividing the alpha by i weakens the outer layers, and
    // the factor before it doubles from 0.25 to 0.5 as h goes to 1.
    for (int i = 3; i >= 1; --i) {
        QColor c = QColor::fromRgba(T::sombraTarjeta);
        c.setAlphaF(static_cast<float>(c.alphaF() * (0.25 + 0.25 * h) / i));
        const double d = i * (1.5 + 2 * h);
        p.setBrush(c);
        p.drawRoundedRect(caja.adjusted(-d / 2, -d / 4, d / 2, d), radio + d / 2, radio + d / 2);
    }
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);
    p.setBrush(QColor::fromRgba(T::fondoTarjeta));
    QColor borde = mezcla(T::bordeTarjeta, T::bordeEncima, h);
    p.setPen(QPen(borde, 1));
    p.drawPath(forma);
    // Miniatura arriba, recortada a la tarjeta.
    const QRectF zonaImagen(caja.left(), caja.top(), caja.width(), caja.height() * 0.56);
    // Clip, opacity and smoothing change below; the matching restore() undoes them before the
    // texts are drawn.
    p.save();
    QPainterPath arriba;
    arriba.addRoundedRect(zonaImagen.adjusted(0, 0, 0, radio), radio, radio);
    p.setClipPath(arriba.intersected(forma));
    // Background and flask are painted even when there is a picture, because it fades in over
    // them.
    p.fillRect(zonaImagen, QColor::fromRgba(T::fondoMiniatura));
    IconoMaterial(iconoMatraz).pintar(p, zonaImagen, 40, QColor::fromRgba(T::dibujoMiniatura));
    // For a zone of 292 × 159, an 800 × 400 picture scales to 318 × 159 and loses 13 px on each
    // side.
    if (!_imagen.isNull()) {
        // Cubre la zona, alineada arriba y al centro.
        const QSizeF t = QSizeF(_imagen.size()).scaled(zonaImagen.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF destino(zonaImagen.center().x() - t.width() / 2, zonaImagen.top(), t.width(),
                             t.height());
        // Multiplies instead of replacing, so the picture also follows the opacity of the card's
        // entry.
        p.setOpacity(p.opacity() * _fundido->valorCurvado());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, _imagen);
    }
    p.restore();
    // Textos.
    const double x = caja.left() + 14;
    const double ancho = caja.width() - 28;
    double y = zonaImagen.bottom() + 10;
    p.setPen(QColor::fromRgba(T::titulo));
    const QFont fNombre = fuenteTexto(15, QFont::DemiBold);
    p.setFont(fNombre);
    const QFontMetricsF mn(fNombre);
    p.drawText(QRectF(x, y, ancho, mn.height()), Qt::AlignLeft | Qt::AlignVCenter,
               mn.elidedText(_s.nombre, Qt::ElideRight, ancho));
    y += mn.height() + 4;
    const QFont fDesc = fuenteTexto(12.5);
    p.setFont(fDesc);
    const QFontMetricsF md(fDesc);
    p.setPen(QColor::fromRgba(T::texto));
    const QString descripcion = _s.descripcion.trimmed().isEmpty() ? u"Sin descripción"_s : _s.descripcion;
    // Room for two lines; longer descriptions are cut there without an ellipsis, unlike the name.
    const QRectF zonaDesc(x, y, ancho, md.lineSpacing() * 2);
    p.save();
    p.setClipRect(zonaDesc);
    p.drawText(zonaDesc, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, descripcion);
    p.restore();
    const QFont fPie = fuenteTexto(11.5);
    p.setFont(fPie);
    const QFontMetricsF mp(fPie);
    p.setPen(QColor::fromRgba(T::cabecera));
    const QString pie =
        u"Versión "_s + QString::number(_s.version) + u" · "_s + CatalogoSimuladores::fecha(_s.actualizadoEn);
    // The line is anchored to the bottom of the card, not to the text above it. With the "Más"
    // button present it gives up 40 px so they do not overlap.
    p.drawText(QRectF(x, caja.bottom() - 12 - mp.height(), ancho - (_mas ? 40 : 0), mp.height()),
               Qt::AlignLeft | Qt::AlignVCenter, pie);
}

void TarjetaSimulador::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && alAbrir)
        alAbrir();
}

// This value drives the lift, the shadow and the border colour in paintEvent(); leaveEvent() takes
// it back to 0.
void TarjetaSimulador::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    if (Movimiento::instancia().animacionesDesactivadas())
        _encima->setValor(1);
    else
        _encima->adelante();
}

void TarjetaSimulador::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    if (Movimiento::instancia().animacionesDesactivadas())
        _encima->setValor(0);
    else
        _encima->atras();
}

RejillaSimuladores::RejillaSimuladores(QWidget* padre) : QWidget(padre)
{
    // Alto por ancho, no fijo: con un alto fijo la lista le daba el de su sugerencia (el de 600 de ancho) y
    // en otros anchos la última fila de tarjetas quedaba cortada.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

// Cards keep the order in which they are added, and the grid becomes their parent.
void RejillaSimuladores::anadir(TarjetaSimulador* tarjeta)
{
    tarjeta->setParent(this);
    _tarjetas.append(tarjeta);
    colocar();
}

// Must use the same cell size and gaps as colocar(), or the last row would be cut or leave a gap.
// Five cards in three columns need (5 + 2) / 3 = 2 rows; at 600 px wide a cell is 190.67, so the
// height is 2 × 186.85 + 14, rounded up to 388. An empty grid returns 0, since the gap term would
// be negative. _columnas stays untouched, because layouts may ask about widths that are never
// applied.
int RejillaSimuladores::heightForWidth(int ancho) const
{
    const int n = CatalogoSimuladores::columnas(ancho, 0);
    const double celda = (ancho - 14.0 * (n - 1)) / n;
    const int filas = static_cast<int>((_tarjetas.size() + n - 1) / n);
    return filas == 0 ? 0 : static_cast<int>(std::ceil(filas * celda * 0.98 + (filas - 1) * 14.0));
}

QSize RejillaSimuladores::sizeHint() const
{
    return {600, heightForWidth(600)};
}

void RejillaSimuladores::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocar();
}

// The index gives the cell: with three columns, card 4 goes to row 1, column 1. toAlignedRect()
// rounds outwards, so a card covers its whole fractional cell.
void RejillaSimuladores::colocar()
{
    const int ancho = width();
    _columnas = CatalogoSimuladores::columnas(ancho, 0);
    const double celda = (ancho - 14.0 * (_columnas - 1)) / _columnas;
    for (qsizetype i = 0; i < _tarjetas.size(); ++i) {
        const int fila = static_cast<int>(i / _columnas);
        const int columna = static_cast<int>(i % _columnas);
        _tarjetas[i]->setGeometry(
            QRectF(columna * (celda + 14), fila * (celda * 0.98 + 14), celda, celda * 0.98).toAlignedRect());
        // Changing a widget's parent hides it, so a newly added card needs this call to appear.
        _tarjetas[i]->show();
    }
}

} // namespace PiezasSimuladores
