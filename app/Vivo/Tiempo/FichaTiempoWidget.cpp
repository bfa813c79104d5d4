/*
 * Paints a floating weather card that grows and fades in when opened and does the reverse when
 * closed. The still content is kept in an image, and the moving icon is drawn over it with the
 * phase given by a frame ticker. The scroll offset is shared by the wheel, the painting and the
 * close button's hit area, so the three must apply it alike. Sizes of the widget include a shadow
 * margin on each side, which is removed before measuring or painting the content.
 */
#include "FichaTiempoWidget.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <QCoroTask>

#include <cmath>

using namespace Qt::StringLiterals;

namespace FichaTiempoWidgetInterno {

constexpr double radio = 22;
// Lo que se deja alrededor de la tarjeta para su sombra.
constexpr double margenSombra = 6;

// Both arguments are taken by value because they must last while the coroutine waits. Without an
// animation the callback runs at once.
QCoro::Task<> alAcabar(QPointer<Animacion> anim, std::function<void()> hecho)
{
    if (anim)
        co_await anim->esperarFin();
    if (hecho)
        hecho();
}

} // namespace FichaTiempoWidgetInterno

FichaTiempoWidget::FichaTiempoWidget(Datos datos, std::function<void()> alCerrar, QWidget* padre)
    : QWidget(padre), _datos(std::move(datos)), _alCerrar(std::move(alCerrar))
{
    setObjectName(u"fichaTiempo"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    _anim = new Animacion(std::chrono::milliseconds(240), this);
    _anim->setDuracionInversa(std::chrono::milliseconds(150));
    _anim->setCurva(Curva::salidaAtras());
    _anim->setCurvaInversa(Curva::entradaCubica());
    connect(_anim, &Animacion::cambiado, this, [this] { update(); });
    _ticker = new TickerFotogramas(this);
    connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
        _tiempoMs = t.count();
        update();
    });
}

FichaTiempoWidget::~FichaTiempoWidget() = default;

double FichaTiempoWidget::altoContenido() const
{
    // Before the card has been placed, the current width is used. With a width of 412 the content
    // is measured at 400, and 12 is added to the resulting height.
    const double ancho = _colocacion.ancho > 0 ? _colocacion.ancho : width();
    return _vista.altoFicha(_datos, ancho - 2 * FichaTiempoWidgetInterno::margenSombra) +
           2 * FichaTiempoWidgetInterno::margenSombra;
}

QRectF FichaTiempoWidget::zonaCerrar() const
{
    const double m = FichaTiempoWidgetInterno::margenSombra;
    // Until the view has laid out its button, a 40 × 40 square at the top right stands in: at
    // width 412 it starts at x = 350, y = 22. Afterwards the real area moves up with the scroll.
    if (_vista.zonaCerrar().isEmpty())
        return QRectF(width() - m - 16 - 40, m + 16, 40, 40);
    return _vista.zonaCerrar().translated(m, m - _desplazamiento);
}

void FichaTiempoWidget::abrir(QSizeF ventana, const QRectF& aspecto)
{
    // Must come before altoContenido, which measures with the width of this placement.
    _colocacion = DetalleTiempo::_ficha(ventana, aspecto);
    setGeometry(_colocacion.rect(altoContenido()).toAlignedRect());
    show();
    raise();
    _anim->adelante(0.0);
    if (!Movimiento::instancia().animacionesDesactivadas())
        _ticker->iniciar();
}

void FichaTiempoWidget::cerrar(std::function<void()> hecho)
{
    // With the ticker stopped, the icon is painted in its still phase during the closing. The
    // widget does not hide or delete itself; that is left to the callback.
    _ticker->detener();
    _anim->atras();
    FichaTiempoWidgetInterno::alAcabar(QPointer<Animacion>(_anim), std::move(hecho));
}

void FichaTiempoWidget::wheelEvent(QWheelEvent* evento)
{
    // A usual wheel notch is 120, so it moves 60 units. Content 500 high in a card of 400 stops at
    // 100, and content that fits does not move.
    const double maximo = std::max(0.0, altoContenido() - height());
    _desplazamiento = std::clamp(_desplazamiento - evento->angleDelta().y() / 2.0, 0.0, maximo);
    update();
    evento->accept();
}

void FichaTiempoWidget::mousePressEvent(QMouseEvent* evento)
{
    // Accepted first so the click does not reach the parent; the callback goes last, since no
    // member is used after it.
    evento->accept();
    if (zonaCerrar().contains(evento->position()) && _alCerrar)
        _alCerrar();
}

void FichaTiempoWidget::paintEvent(QPaintEvent*)
{
    using namespace FichaTiempoWidgetInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Crece desde el lado del elemento: el centro de arriba si va debajo, el de abajo si va encima.
    const double t = _anim->valorCurvado();
    const double escala = 0.9 + 0.1 * t;
    const QPointF ancla(width() / 2.0, _colocacion.debajo ? 0.0 : double(height()));
    p.setOpacity(std::clamp(_anim->valor(), 0.0, 1.0));
    // Scales around the anchor: at 0.9 with the anchor at y = 300, that edge stays in place and y
    // = 0 moves to 30.
    p.translate(ancla);
    p.scale(escala, escala);
    p.translate(-ancla);
    const QRectF caja = QRectF(rect()).adjusted(margenSombra, margenSombra, -margenSombra, -margenSombra);
    // Sombra suave en capas, sin desenfoque.
    p.setPen(Qt::NoPen);
    // From the widest layer to the narrowest; the faint layers overlap, so the shadow is darker
    // close to the card.
    for (int i = 3; i >= 1; --i) {
        QColor sombra = QColor::fromRgba(Tokens::textoCasiNegro);
        sombra.setAlphaF(0.035f);
        p.setBrush(sombra);
        p.drawRoundedRect(caja.adjusted(-1.5 * i, -i + 2, 1.5 * i, 1.5 * i + 2), radio + i, radio + i);
    }
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(caja, radio, radio);
    QPainterPath recorte;
    recorte.addRoundedRect(caja, radio, radio);
    // The clip is set before the scroll is applied, so it stays on the card while the content
    // moves beneath its rounded corners.
    p.setClipPath(recorte);
    p.translate(caja.left(), caja.top() - _desplazamiento);
    pintarContenido(p);
}

// Lo quieto de la ficha va en una imagen (se rehace con otra escala del dispositivo); encima, en cada
// fotograma, el icono del cielo de la portada.
void FichaTiempoWidget::pintarContenido(QPainter& p)
{
    const double ancho = width() - 2 * FichaTiempoWidgetInterno::margenSombra;
    const double alto = _vista.altoFicha(_datos, ancho);
    const double dpr = devicePixelRatioF();
    const bool mueve = _ticker->activo();
    EstadoVistaTiempo estado;
    estado.fase = mueve ? IconoTiempo::fase(_tiempoMs) : IconoTiempo::faseQuieta;
    if (_cache.isNull() || _dprCache != dpr) {
        // The image is sized in device pixels: 400 units at a ratio of 1.5 take 600. Setting the
        // ratio lets the view go on painting in logical units.
        QImage imagen(QSize(int(std::ceil(ancho * dpr)), int(std::ceil(alto * dpr))),
                      QImage::Format_ARGB32_Premultiplied);
        imagen.setDevicePixelRatio(dpr);
        imagen.fill(Qt::transparent);
        QPainter q(&imagen);
        EstadoVistaTiempo quieto = estado;
        // The animated parts are left out, or a still copy would show under the moving icon.
        quieto.sinAnimados = true;
        _vista.pintarFicha(q, _datos, ancho, quieto);
        // The painter must release the image before it is moved into the cache.
        q.end();
        _cache = std::move(imagen);
        _dprCache = dpr;
    }
    p.drawImage(QPointF(0, 0), _cache);
    _vista.pintarAnimados(p, estado.fase);
}
