#include "CristalLiquido.h"

#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/FondoModal.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace CristalLiquidoInterno {

// Mientras un panel captura lo que pinta su padre no se pinta a sí mismo (ni otro panel).
bool capturandoFondo = false;

// Si `region` (del panel) cabe en un descendiente visible que no ocupa el panel entero.
bool dentroDeUnHijo(const QWidget* panel, const QRegion& region)
{
    const QRect zona = region.boundingRect();
    for (const QWidget* w : panel->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QRect r(w->mapTo(panel, QPoint(0, 0)), w->size());
        if (r.contains(zona) && !r.contains(panel->rect()) && r.width() * 2 < panel->width())
            return true;
    }
    return false;
}

// La sombra de una caja de `tamano` y `radio`, recortada por la caja, con su margen alrededor. Las cajas de
// cristal son pocas y de pocos tamaños (píldoras, insignias): se guardan las últimas.
QImage sombra(QSizeF tamano, double radio)
{
    struct Hecha
    {
        QSizeF tamano;
        double radio;
        QImage imagen;
    };
    static std::vector<Hecha> hechas;
    for (const Hecha& h : hechas)
        if (h.tamano == tamano && h.radio == radio)
            return h.imagen;
    const double margen = CristalLiquido::margenSombra(radio);
    const QSize lado(static_cast<int>(std::ceil(tamano.width() + 2 * margen)),
                     static_cast<int>(std::ceil(tamano.height() + 2 * margen)));
    QImage imagen;
    if (lado.width() > 0 && lado.height() > 0) {
        QPainterPath forma;
        forma.addRoundedRect(QRectF(QPointF(margen, margen), tamano), radio, radio);
        imagen = QImage(lado, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter ps(&imagen);
            ps.setRenderHint(QPainter::Antialiasing);
            ps.translate(0, 0.4 * radio);
            ps.fillPath(forma, Tokens::conAlfa(Tokens::negro, 0.12));
        }
        imagen = Desenfoque::aplicar(imagen, 1.4 * radio);
        QPainter ps(&imagen);
        ps.setRenderHint(QPainter::Antialiasing);
        ps.setCompositionMode(QPainter::CompositionMode_Clear);
        ps.fillPath(forma, Tokens::conAlfa(Tokens::negro, 1));
    }
    constexpr std::size_t maximo = 32;
    if (hechas.size() >= maximo)
        hechas.erase(hechas.begin());
    hechas.push_back({tamano, radio, std::move(imagen)});
    return hechas.back().imagen;
}

QLinearGradient velo(const QRectF& caja, const EstiloCristal& estilo)
{
    QLinearGradient g(caja.topLeft(), estilo.veloDiagonal ? caja.bottomRight() : caja.bottomLeft());
    g.setColorAt(0, estilo.veloInicio);
    g.setColorAt(1, estilo.veloFin);
    return g;
}

// Lo de detrás desenfocado (en `zona`) con el velo encima, para un panel de `tamano` a `dpr` píxeles por
// unidad cuya forma es `caja` (las dos en coordenadas del panel).
QImage componerTramado(QSize tamano, double dpr, const QImage& fondo, const QRectF& zona, const QRectF& caja,
                       const EstiloCristal& estilo)
{
    const QSize pixeles = (QSizeF(tamano) * dpr).toSize();
    // Fondo y velo se mezclan con 16 bits por canal y se redondean una sola vez: en 8 bits el degradado
    // tenue sobre el gris deja manchas de un nivel que suben y bajan.
    QImage c(pixeles, QImage::Format_RGBA64_Premultiplied);
    c.setDevicePixelRatio(dpr);
    c.fill(QColor::fromRgba(Tokens::fondoPagina));
    QPainter q(&c);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    q.drawImage(zona, fondo);
    q.fillRect(QRect(QPoint(), tamano), velo(caja, estilo));
    q.end();
    // Redondeado sin más, el degradado tan suave del velo deja en cada canal escalones de un nivel largos
    // y rectos: manchas tenues de bordes duros. Un umbral que cambia de fila en fila los deshace; a lo
    // largo de una fila es el mismo, así que sigue aclarando sin subir y bajar.
    static constexpr std::array<int, 8> orden{0, 4, 2, 6, 1, 5, 3, 7};
    QImage compuesto(pixeles, QImage::Format_ARGB32_Premultiplied);
    compuesto.setDevicePixelRatio(dpr);
    for (int y = 0; y < c.height(); ++y) {
        // En dieciseisavos de un nivel de 8 bits (257 en 16 bits), siempre por debajo de uno entero.
        const int umbral = (2 * orden[static_cast<size_t>(y % 8)] + 1) * 257 / 16;
        const auto canal = [umbral](quint16 v) { return std::min(255, (int(v) + umbral) / 257); };
        const auto* origen = reinterpret_cast<const QRgba64*>(c.constScanLine(y));
        auto* destino = reinterpret_cast<QRgb*>(compuesto.scanLine(y));
        for (int x = 0; x < c.width(); ++x) {
            const QRgba64 p = origen[x];
            destino[x] = qRgba(canal(p.red()), canal(p.green()), canal(p.blue()), canal(p.alpha()));
        }
    }
    return compuesto;
}

// Pinta un panel de forma `caja` con su estilo: lo de detrás ya desenfocado va en `zona`; con un estilo
// tramado, `compuesto` (si lo hay) es lo de detrás ya mezclado con el velo, que empieza en `origen`.
void pintar(QPainter& pintor, const QRectF& caja, const EstiloCristal& estilo, const QImage& fondo,
            const QRectF& zona, const QImage& compuesto, QPointF origen)
{
    const double radio = estilo.radio;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);

    // Sombra: la forma en negro al 12 %, desenfocada y ya recortada por la forma (solo se ve fuera del
    // cristal, que deja ver su fondo y no la sombra); se hace una vez por tamaño y radio.
    if (estilo.sombraPropia) {
        const double margen = CristalLiquido::margenSombra(radio);
        const QImage s = sombra(caja.size(), radio);
        if (!s.isNull())
            pintor.drawImage(QPointF(caja.left() - margen, caja.top() - margen), s);
    }

    if (!compuesto.isNull()) {
        pintor.save();
        pintor.setClipPath(forma);
        pintor.drawImage(origen, compuesto);
        pintor.restore();
    } else if (estilo.tramado) {
        // Aún sin nada detrás: el velo sobre lo que pinta `sinFondo`.
        if (estilo.sinFondo.alpha() > 0)
            pintor.fillPath(forma, estilo.sinFondo);
        pintor.fillPath(forma, velo(caja, estilo));
    } else {
        pintor.setClipPath(forma, Qt::IntersectClip);
        if (!fondo.isNull())
            pintor.drawImage(zona, fondo);
        else if (estilo.sinFondo.alpha() > 0)
            pintor.fillPath(forma, estilo.sinFondo);
        pintor.fillPath(forma, velo(caja, estilo));
        if (estilo.bandaBrillo) {
            const QRectF banda(caja.left() + 0.5 * radio, caja.top() + 0.12 * radio,
                               std::max(0.0, caja.width() - radio), 0.66 * radio);
            QLinearGradient brillo(banda.topLeft(), banda.bottomLeft());
            brillo.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.7));
            brillo.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0.0));
            pintor.fillRect(banda, brillo);
        }
        pintor.setClipping(false);
    }
    pintor.strokePath(forma, QPen(estilo.borde, estilo.anchoBorde));
    pintor.restore();
}

} // namespace CristalLiquidoInterno

EstiloCristal EstiloCristal::liquido(double radio, double sigma)
{
    EstiloCristal e;
    e.radio = radio;
    e.sigma = sigma;
    e.veloInicio = Tokens::conAlfa(Tokens::blanco, 0.55);
    e.veloFin = Tokens::conAlfa(Tokens::blanco, 0.28);
    e.borde = Tokens::conAlfa(Tokens::blanco, 0.7);
    e.anchoBorde = std::max(1.0, 0.1 * radio);
    return e;
}

CristalLiquido::CristalLiquido(QWidget* hijo, double radio, QMargins relleno, double sigma, QWidget* padre)
    : CristalLiquido(hijo, relleno, EstiloCristal::liquido(radio, sigma), padre)
{}

CristalLiquido::CristalLiquido(QWidget* hijo, QMargins relleno, const EstiloCristal& estilo, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _relleno(relleno), _estilo(estilo)
{
    if (_hijo)
        _hijo->setParent(this);
}

void CristalLiquido::setTamanoMinimo(QSize tamano)
{
    _minimo = tamano;
    updateGeometry();
}

void CristalLiquido::setTamanoMaximo(QSize tamano)
{
    _maximo = tamano;
    updateGeometry();
}

QRectF CristalLiquido::caja() const
{
    return QRectF(rect()).marginsRemoved(_estilo.margenForma);
}

double CristalLiquido::margenSombra(double radio)
{
    return 0.4 * radio + 3 * 1.4 * radio;
}

QSize CristalLiquido::sizeHint() const
{
    if (!_hijo && layout())
        return QWidget::sizeHint();
    const QSize dentro = _hijo ? _hijo->sizeHint() : QSize();
    return (dentro + QSize(_relleno.left() + _relleno.right(), _relleno.top() + _relleno.bottom()))
        .expandedTo(_minimo)
        .boundedTo(_maximo);
}

QSize CristalLiquido::minimumSizeHint() const
{
    if (!_hijo && layout())
        return QWidget::minimumSizeHint();
    return sizeHint();
}

void CristalLiquido::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (_hijo)
        _hijo->setGeometry(rect().marginsRemoved(_relleno));
}

bool CristalLiquido::event(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        _pedirCaptura();
        break;
    case QEvent::LayoutRequest:
        // El hijo pide otro tamaño (un texto más largo): sin disposición propia, nadie más lo pasa hacia
        // arriba, y el cristal se quedaba con el tamaño de antes, cortándolo.
        if (_hijo)
            updateGeometry();
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}

void CristalLiquido::setDetras(QWidget* detras)
{
    _detrasDado = true;
    _detras = detras;
    if (!detras) {
        _desenfocado = QImage();
        _detrasCapturado = QImage();
        _compuesto = QImage();
    }
    _pedirCaptura();
    update();
}

void CristalLiquido::_pedirCaptura()
{
    if (_capturaPedida || _estilo.sigma <= 0)
        return;
    _capturaPedida = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _capturaPedida = false;
            capturarFondo();
        },
        Qt::QueuedConnection);
}

void CristalLiquido::capturarFondo()
{
    if (_estilo.sigma <= 0)
        return;
    if (_detrasDado)
        _capturarDetras();
    else
        _capturarPadre();
}

void CristalLiquido::_capturarPadre()
{
    QWidget* padre = parentWidget();
    if (!padre || !isVisible())
        return;
    // Lo que pinta el padre (y sus otros hijos) bajo el panel, sin el panel.
    CristalLiquidoInterno::capturandoFondo = true;
    const QImage detras = padre->grab(geometry()).toImage();
    CristalLiquidoInterno::capturandoFondo = false;
    if (detras == _detrasCapturado)
        return;
    _detrasCapturado = detras;
    _desenfocado = Desenfoque::aplicar(detras, _estilo.sigma);
    _zonaFondo = QRectF(rect());
    _compuesto = QImage();
    update();
}

void CristalLiquido::_olvidarFondo()
{
    if (_desenfocado.isNull() && _detrasCapturado.isNull())
        return;
    _desenfocado = QImage();
    _detrasCapturado = QImage();
    _compuesto = QImage();
    update();
}

void CristalLiquido::_capturarDetras()
{
    const double dpr = devicePixelRatioF();
    if (!_detras || !_detras->isVisible() || !isVisible()) {
        _olvidarFondo();
        return;
    }
    // Lo de debajo en la caja, con margen para los bordes del desenfoque; solo lo que cae dentro de lo de
    // debajo: fuera, el desenfoque repite el borde en vez de mezclar un color supuesto.
    const double sigma = _estilo.sigma;
    const QRect caja0(_detras->mapFrom(window(), mapTo(window(), QPoint(0, 0))), size());
    const int margen = static_cast<int>(2 * sigma);
    const QRect visible = caja0.adjusted(-margen, -margen, margen, margen).intersected(_detras->rect());
    QImage debajo;
    if (!visible.isEmpty()) {
        debajo = QImage((QSizeF(visible.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        debajo.setDevicePixelRatio(dpr);
        // Lo que no pinta nadie es el fondo de la página.
        debajo.fill(QColor::fromRgba(Tokens::fondoPagina));
        // Sobre la imagen y no con un pintor: con un pintor compartido, los efectos de las celdas de
        // debajo pintarían en él y no en sus fotos.
        _detras->render(&debajo, QPoint(), QRegion(visible), QWidget::DrawChildren);
    }
    // Solo se desenfoca de nuevo si lo de debajo (o dónde cae el panel) ha cambiado: un parpadeo del cursor
    // de un campo repinta el panel sin que cambie nada detrás.
    if (debajo == _detrasCapturado && caja0 == _cajaDetras)
        return;
    _detrasCapturado = debajo;
    _cajaDetras = caja0;
    const FondoModal::Recorte r = FondoModal::recortar(debajo, caja0.translated(-visible.topLeft()), sigma);
    _desenfocado = r.imagen;
    _zonaFondo = r.zona;
    _compuesto = QImage();
    update();
}

void CristalLiquido::paintEvent(QPaintEvent* evento)
{
    if (CristalLiquidoInterno::capturandoFondo)
        return;
    const QRectF forma = caja();
    if (_estilo.tramado && !_desenfocado.isNull()) {
        const double dpr = devicePixelRatioF();
        if (_compuesto.isNull() || _compuesto.size() != (QSizeF(size()) * dpr).toSize())
            _compuesto =
                CristalLiquidoInterno::componerTramado(size(), dpr, _desenfocado, _zonaFondo, forma, _estilo);
    }
    QPainter p(this);
    CristalLiquidoInterno::pintar(p, forma, _estilo, _desenfocado, _zonaFondo, _compuesto, QPointF());
    // Lo de detrás puede haber cambiado (por eso se repinta): se mira después, fuera de la pintura. No si
    // lo que se repinta cae dentro de un hijo más pequeño que el panel (un icono animado): ese repintado no
    // viene de detrás.
    if (!CristalLiquidoInterno::dentroDeUnHijo(this, evento->region()))
        _pedirCaptura();
}

void CristalLiquido::pintar(QPainter& pintor, const QRectF& caja, double radio, double sigma,
                            const QImage& fondo)
{
    pintarDesenfocado(pintor, caja, radio,
                      !fondo.isNull() && sigma > 0 ? Desenfoque::aplicar(fondo, sigma) : QImage());
}

void CristalLiquido::pintarDesenfocado(QPainter& pintor, const QRectF& caja, double radio,
                                       const QImage& fondoDesenfocado)
{
    CristalLiquidoInterno::pintar(pintor, caja, EstiloCristal::liquido(radio, 0), fondoDesenfocado, caja,
                                  QImage(), QPointF());
}
