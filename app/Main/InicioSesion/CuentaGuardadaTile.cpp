#include "CuentaGuardadaTile.h"

#include "AvatarCuenta.h"
#include "IconosLogin.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/TokensLogin.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CuentaGuardadaTileInterno {

// Márgenes del cuerpo dentro de la fila (la sombra y la elevación caben en ellos).
constexpr int margenX = 8;
constexpr int margenArriba = 3;
constexpr int margenAbajo = 9;
constexpr double diametroQuitar = 26;

QColor mezclar(const QColor& a, const QColor& b, double t)
{
    auto l = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    return QColor::fromRgbF(l(a.redF(), b.redF()), l(a.greenF(), b.greenF()), l(a.blueF(), b.blueF()),
                            l(a.alphaF(), b.alphaF()));
}

// Rectángulo con radios distintos en cada esquina.
QPainterPath formaFila(const QRectF& r, double radioPrincipal, double radioSecundario)
{
    // Superior izquierda e inferior derecha llevan el radio principal; las otras dos, el secundario.
    const double tl = radioPrincipal, br = radioPrincipal, tr = radioSecundario, bl = radioSecundario;
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

QString nombreVisible(const std::optional<QString>& nombre)
{
    return nombre ? nombre->trimmed() : QString();
}

} // namespace CuentaGuardadaTileInterno

QString CuentaGuardadaTile::letraDe(const QString& email, const std::optional<QString>& nombre)
{
    const QString nombreRecortado = CuentaGuardadaTileInterno::nombreVisible(nombre);
    const QString base = nombreRecortado.isEmpty() ? email : nombreRecortado;
    if (base.isEmpty())
        return u"?"_s;
    // El primer carácter completo (un par sustituto cuenta como uno).
    const int largo = base.at(0).isHighSurrogate() && base.size() > 1 ? 2 : 1;
    return base.left(largo).toUpper();
}

CuentaGuardadaTile::CuentaGuardadaTile(QString email, std::optional<QString> nombre,
                                       std::optional<QString> imagen, bool resaltada,
                                       std::function<void()> alPulsar, std::function<void()> alQuitar,
                                       QWidget* padre)
    : QWidget(padre), _email(std::move(email)), _nombre(std::move(nombre)), _resaltada(resaltada),
      _alPulsar(std::move(alPulsar)), _alQuitar(std::move(alQuitar)), _entrada(new Animacion(320ms, this)),
      _respiracion(new Animacion(2200ms, this)), _desplazamientoLista(new Animacion(180ms, this)),
      _avatar(new AvatarCuenta(imagen, letraDe(_email, _nombre), this))
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFixedHeight(alto);
    setMinimumWidth(120);
    _entrada->setCurva(Curva::salidaCubica());
    _entrada->setCurvaInversa(Curva::entradaCubica());
    _desplazamientoLista->setCurva(Curva::salidaCubica());
    connect(_entrada, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_respiracion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_avatar, &AvatarCuenta::cambiado, this, qOverload<>(&QWidget::update));
    connect(_desplazamientoLista, &Animacion::cambiado, this, [this] {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                const double t = _desplazamientoLista->valorCurvado();
                area->verticalScrollBar()->setValue(static_cast<int>(
                    std::lround(_desplazamientoDesde + (_desplazamientoHasta - _desplazamientoDesde) * t)));
                return;
            }
        }
    });
    if (_resaltada)
        _actualizarAnimacion();
}

CuentaGuardadaTile::~CuentaGuardadaTile() = default;

double CuentaGuardadaTile::valorActivo() const
{
    return _entrada->valorCurvado();
}

double CuentaGuardadaTile::respiracionEscala() const
{
    return 1.0 + 0.012 * Curva::entradaSalida().transformar(_respiracion->valor());
}

double CuentaGuardadaTile::respiracionGiro() const
{
    return -0.005 + 0.01 * Curva::entradaSalida().transformar(_respiracion->valor());
}

bool CuentaGuardadaTile::respirando() const
{
    return _respiracion->animando();
}

QString CuentaGuardadaTile::textoPrincipal() const
{
    const QString nombre = CuentaGuardadaTileInterno::nombreVisible(_nombre);
    return nombre.isEmpty() ? _email : nombre;
}

QString CuentaGuardadaTile::textoSecundario() const
{
    return CuentaGuardadaTileInterno::nombreVisible(_nombre).isEmpty() ? QString() : _email;
}

void CuentaGuardadaTile::setResaltada(bool resaltada)
{
    if (resaltada == _resaltada)
        return;
    _resaltada = resaltada;
    _actualizarAnimacion();
    if (_resaltada) {
        // Tras el fotograma en curso, cuando la lista ya tiene su disposición.
        QMetaObject::invokeMethod(
            this, [this] { centrarEnLista(); }, Qt::QueuedConnection);
    }
}

void CuentaGuardadaTile::_actualizarAnimacion()
{
    if (activa()) {
        _entrada->adelante();
        if (!_respiracion->animando())
            _respiracion->repetir(true);
    } else {
        _respiracion->detener();
        _entrada->atras();
    }
    update();
}

void CuentaGuardadaTile::centrarEnLista()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget())
            continue;
        QScrollBar* barra = area->verticalScrollBar();
        const int y = mapTo(area->widget(), QPoint(0, 0)).y();
        const int destino =
            std::clamp(y + height() / 2 - area->viewport()->height() / 2, barra->minimum(), barra->maximum());
        _desplazamientoDesde = barra->value();
        _desplazamientoHasta = destino;
        if (destino != barra->value())
            _desplazamientoLista->adelante(0.0);
        return;
    }
}

QRectF CuentaGuardadaTile::cuerpo() const
{
    using namespace CuentaGuardadaTileInterno;
    return QRectF(rect()).adjusted(margenX, margenArriba, -margenX, -margenAbajo);
}

QRectF CuentaGuardadaTile::zonaQuitar() const
{
    const QRectF c = cuerpo();
    const double d = CuentaGuardadaTileInterno::diametroQuitar;
    return QRectF(c.right() - 10 - d, c.center().y() - d / 2, d, d);
}

QRectF CuentaGuardadaTile::circuloAvatar() const
{
    const QRectF c = cuerpo();
    return QRectF(c.left() + 10, c.center().y() - AvatarCuenta::diametro / 2, AvatarCuenta::diametro,
                  AvatarCuenta::diametro);
}

//  ╭──────────────────────────────────────────────╮
//  │ (avatar)  Nombre en negrita             (×)  │  ← el cuerpo, dentro de los márgenes
//  │           correo@ejemplo                     │    de la sombra de la fila
//  ╰──────────────────────────────────────────────╯
void CuentaGuardadaTile::paintEvent(QPaintEvent*)
{
    using namespace CuentaGuardadaTileInterno;
    using Tokens::conAlfa;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const double v = std::clamp(valorActivo(), 0.0, 1.0);
    const QRectF c = cuerpo();
    // Elevación, escala (pulsada, activa y vaivén) y giro del vaivén, alrededor del centro del cuerpo.
    const double escala =
        (1.0 + 0.018 * v) * (1.0 + (respiracionEscala() - 1.0) * v) * (_pressed ? 0.975 : 1.0);
    const double giro = v > 0.0 ? respiracionGiro() * v : 0.0;
    pintor.translate(c.center() + QPointF(0, -2.0 * v));
    pintor.rotate(giro * 180.0 / std::numbers::pi);
    pintor.scale(escala, escala);
    pintor.translate(-c.center());
    const QPainterPath forma = formaFila(c, 20 + 4 * v, 10 + 4 * v);

    if (v > 0.0) {
        // Sombra roja difusa: capas cada vez más anchas y tenues.
        const double difuminado = 14 * v;
        const int capas = 6;
        for (int i = capas; i >= 1; --i) {
            const double e = difuminado * i / capas / 2.0;
            QColor color = conAlfa(Tokens::rojoMarca, 0.16 * v / capas);
            pintor.setPen(Qt::NoPen);
            pintor.setBrush(color);
            pintor.drawPath(
                formaFila(c.adjusted(-e, -e + 6 * v, e, e + 6 * v), 20 + 4 * v + e, 10 + 4 * v + e));
        }
    }
    // El cuerpo es opaco: la sombra no se transparenta a través del tinte.
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor::fromRgba(Tokens::blanco));
    pintor.drawPath(forma);
    pintor.setBrush(mezclar(QColor::fromRgba(TokensLogin::fondoFila), conAlfa(Tokens::rojoMarca, 0.07), v));
    pintor.setPen(
        QPen(mezclar(QColor::fromRgba(TokensLogin::bordeFila), conAlfa(Tokens::rojoMarca, 0.28), v), 1.0));
    pintor.drawPath(forma);

    // Textos.
    const QRectF quitar = zonaQuitar();
    const QRectF circulo = circuloAvatar();
    _avatar->pintar(pintor, circulo);
    const double xTexto = circulo.right() + 10;
    const QRectF zonaTexto(xTexto, c.top(), quitar.left() - 8 - xTexto, c.height());
    const QString secundario = textoSecundario();
    const QFont fuentePrincipal = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 12.5,
                                                  secundario.isEmpty() ? QFont::DemiBold : QFont::Bold);
    const QFontMetricsF mp(fuentePrincipal);
    const QString principal = mp.elidedText(textoPrincipal(), Qt::ElideRight, zonaTexto.width());
    pintor.setPen(QColor::fromRgba(Tokens::textoFuerte));
    pintor.setFont(fuentePrincipal);
    if (secundario.isEmpty()) {
        pintor.drawText(zonaTexto, Qt::AlignLeft | Qt::AlignVCenter, principal);
    } else {
        const QFont fuenteSecundaria = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 11);
        const QFontMetricsF ms(fuenteSecundaria);
        const double altoTotal = mp.height() + 2 + ms.height();
        const double y0 = zonaTexto.center().y() - altoTotal / 2;
        pintor.drawText(QRectF(zonaTexto.left(), y0, zonaTexto.width(), mp.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, principal);
        pintor.setFont(fuenteSecundaria);
        pintor.setPen(QColor::fromRgba(Tokens::textoSecundario));
        pintor.drawText(QRectF(zonaTexto.left(), y0 + mp.height() + 2, zonaTexto.width(), ms.height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        ms.elidedText(secundario, Qt::ElideRight, zonaTexto.width()));
    }

    // Botón de quitar: un círculo teñido según lo activa que está la fila, con una cruz gris clara.
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(conAlfa(Tokens::negro, static_cast<double>(std::lround(255 * 0.06 * v)) / 255.0));
    pintor.drawEllipse(quitar);
    IconosLogin::pintar(pintor, quitar, IconosLogin::cerrar, 15, QColor::fromRgba(TokensLogin::iconoQuitar));
}

void CuentaGuardadaTile::enterEvent(QEnterEvent*)
{
    _hovered = true;
    _actualizarAnimacion();
}

void CuentaGuardadaTile::leaveEvent(QEvent*)
{
    _hovered = false;
    _actualizarAnimacion();
}

void CuentaGuardadaTile::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    _pressed = true;
    _pulsadoEnQuitar = zonaQuitar().contains(evento->position());
    update();
}

void CuentaGuardadaTile::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_pressed)
        return;
    _pressed = false;
    update();
    const QPointF punto = evento->position();
    if (!rect().contains(punto.toPoint()))
        return;
    // La llamada puede destruir la fila (quitar cierra la lista): va la última.
    if (_pulsadoEnQuitar) {
        if (zonaQuitar().contains(punto) && _alQuitar)
            _alQuitar();
    } else if (_alPulsar) {
        _alPulsar();
    }
}
