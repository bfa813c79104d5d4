#include "PanelCristal.h"

#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/FondoModal.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

PanelCristal::PanelCristal(QWidget* contenido, QMargins relleno, double opacidad, QWidget* padre)
    : QWidget(padre), _contenido(contenido), _opacidad(opacidad)
{
    auto* caja = new QHBoxLayout(this);
    caja->setContentsMargins(relleno);
    caja->addWidget(contenido);
}

void PanelCristal::setDetras(QWidget* detras)
{
    _detras = detras;
    if (!detras) {
        _fondo = QImage();
        _debajo = QImage();
        _compuesto = QImage();
    }
    _pedirCaptura();
    update();
}

bool PanelCristal::event(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        _pedirCaptura();
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}

void PanelCristal::_pedirCaptura()
{
    if (_capturaPedida)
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

void PanelCristal::capturarFondo()
{
    const double dpr = devicePixelRatioF();
    if (!_detras || !_detras->isVisible() || !isVisible()) {
        if (!_fondo.isNull() || !_debajo.isNull()) {
            _fondo = QImage();
            _debajo = QImage();
            _compuesto = QImage();
            update();
        }
        return;
    }
    // Lo de debajo en la caja, con margen para los bordes del desenfoque; solo lo que cae dentro de lo de
    // debajo: fuera, el desenfoque repite el borde en vez de mezclar un color supuesto.
    constexpr double sigma = 18;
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
    // del campo repinta el panel sin que cambie nada detrás.
    if (debajo == _debajo && caja0 == _cajaDebajo)
        return;
    _debajo = debajo;
    _cajaDebajo = caja0;
    const FondoModal::Recorte r = FondoModal::recortar(debajo, caja0.translated(-visible.topLeft()), sigma);
    _fondo = r.imagen;
    _zonaFondo = r.zona;
    _compuesto = QImage();
    update();
}

void PanelCristal::_componer()
{
    const double dpr = devicePixelRatioF();
    const QSize tamano = (QSizeF(size()) * dpr).toSize();
    if (_fondo.isNull() || (!_compuesto.isNull() && _compuesto.size() == tamano))
        return;
    // Fondo y velo de color se mezclan con 16 bits por canal y se redondean una sola vez: en 8 bits el
    // degradado tenue sobre el gris deja manchas de un nivel que suben y bajan.
    QImage c(tamano, QImage::Format_RGBA64_Premultiplied);
    c.setDevicePixelRatio(dpr);
    c.fill(QColor::fromRgba(Tokens::fondoPagina));
    QPainter q(&c);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    q.drawImage(_zonaFondo, _fondo);
    q.fillRect(rect(), _degradado());
    q.end();
    // Redondeado sin más, el degradado tan suave del velo deja en cada canal escalones de un nivel largos
    // y rectos: manchas tenues de bordes duros. Un umbral que cambia de fila en fila los deshace; a lo
    // largo de una fila es el mismo, así que sigue aclarando sin subir y bajar.
    static constexpr std::array<int, 8> orden{0, 4, 2, 6, 1, 5, 3, 7};
    QImage compuesto(tamano, QImage::Format_ARGB32_Premultiplied);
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
    _compuesto = compuesto;
}

QLinearGradient PanelCristal::_degradado() const
{
    const QRectF forma = caja();
    QLinearGradient g(forma.topLeft(), forma.bottomRight());
    g.setColorAt(0, Tokens::conAlfa(Tokens::TarjetaEnlace::panelCristal, 0.72 * _opacidad));
    g.setColorAt(1, Tokens::conAlfa(Tokens::TarjetaEnlace::panelCristal, 0.5 * _opacidad));
    return g;
}

QRectF PanelCristal::caja() const
{
    return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5);
}

void PanelCristal::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(caja(), 12, 12);
    // Lo de debajo puede haber cambiado (por eso se repinta): se mira después, fuera de la pintura.
    _pedirCaptura();
    _componer();
    if (_compuesto.isNull()) {
        p.fillPath(forma, Tokens::conAlfa(Tokens::blanco, 0.55));
        p.fillPath(forma, _degradado());
    } else {
        p.save();
        p.setClipPath(forma);
        p.drawImage(QPoint(), _compuesto);
        p.restore();
    }
    p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, 0.6), 1));
    p.drawPath(forma);
}

SombrasCristal::SombrasCristal(QWidget* barra) : QWidget(barra->parentWidget()), _barra(barra)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    barra->installEventFilter(this);
    for (auto* panel : barra->findChildren<PanelCristal*>(Qt::FindDirectChildrenOnly))
        panel->installEventFilter(this);
    _colocar();
    setVisible(barra->isVisibleTo(parentWidget()));
}

int SombrasCristal::margen()
{
    return static_cast<int>(SombraHorneada::margen(difuminado) + bajada);
}

void SombrasCristal::_colocar()
{
    if (!_barra)
        return;
    const int m = margen();
    setGeometry(_barra->geometry().adjusted(-m, -m, m, m));
    stackUnder(_barra);
}

bool SombrasCristal::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        if (objeto == _barra)
            _colocar();
        else
            update();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // Solo si es la barra la que se muestra u oculta, no su ventana.
        if (objeto == _barra)
            setVisible(_barra->isVisibleTo(parentWidget()));
        else
            update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void SombrasCristal::paintEvent(QPaintEvent*)
{
    if (!_barra)
        return;
    QPainter p(this);
    const QColor color = Tokens::conAlfa(Tokens::negro, opacidad);
    const QPoint origen(margen(), margen());
    for (auto* panel : _barra->findChildren<PanelCristal*>(Qt::FindDirectChildrenOnly)) {
        if (!panel->isVisibleTo(_barra))
            continue;
        const QRectF forma = panel->caja().translated(panel->pos() + origen).translated(0, bajada);
        SombraHorneada::pintar(p, forma, 12, difuminado, color);
    }
}
