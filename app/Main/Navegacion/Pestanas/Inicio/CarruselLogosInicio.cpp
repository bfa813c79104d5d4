/*
 * Draws an endless strip of logos. tira() renders two consecutive copies of the list into one
 * image, and the cycle's phase becomes a shift of at most one copy, so the end of a turn looks
 * exactly like its start. alCiclo() asks for a repaint only when that shift changes by a whole
 * screen pixel, and paintEvent() then pastes the strip. A new list, an arriving logo or a resize
 * empties _tira, and the next paint rebuilds it.
 */
#include "CarruselLogosInicio.h"

#include "Kit/Tokens.h"
#include "Main/InicioSesion/CarruselService.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

CarruselLogosInicio::CarruselLogosInicio(Forma forma, QWidget* padre)
    : QWidget(padre), _forma(forma), _ciclo(new Animacion(20000ms, this)),
      _imagenes(CarruselService::imagenesPorDefecto())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_ciclo, &Animacion::cambiado, this, &CarruselLogosInicio::alCiclo);
    // Con «Reducir movimiento» los logos se quedan donde están.
    connect(&Movimiento::instancia(), &Movimiento::cambiado, this, &CarruselLogosInicio::actualizarCiclo);
    // The coroutine runs on its own after its task is dropped; until it answers, the default list
    // is shown.
    pedir();
}

void CarruselLogosInicio::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    actualizarCiclo();
}

void CarruselLogosInicio::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    actualizarCiclo();
}

void CarruselLogosInicio::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // A null strip is the mark for "rebuild": cell boxes depend on the widget's width and height.
    _tira = QImage();
}

// Solo corre mientras se ve y se anima; al volver sigue desde la misma fase.
void CarruselLogosInicio::actualizarCiclo()
{
    const bool correr = isVisible() && !Movimiento::instancia().animacionesDesactivadas();
    // Both branches look at animando() first, so repeated calls from show, hide or the motion
    // setting do not restart a running cycle.
    if (correr && !_ciclo->animando())
        _ciclo->repetir(false);
    else if (!correr && _ciclo->animando())
        _ciclo->detener();
}

int CarruselLogosInicio::desplazamientoEntero() const
{
    // With 10 logos in Banda a copy is 1400 long; at phase 0.25 the shift is -350, which at a
    // ratio of 1.5 gives -525 screen pixels. paintEvent() divides by the ratio again, so the strip
    // lands on whole pixels.
    return qRound(desplazamiento(_ciclo->valor()) * devicePixelRatioF());
}

void CarruselLogosInicio::alCiclo()
{
    const int d = desplazamientoEntero();
    if (d == _ultimoDesplazamiento)
        return;
    _ultimoDesplazamiento = d;
    update();
}

CarruselLogosInicio::~CarruselLogosInicio() = default;

void CarruselLogosInicio::setOpacidad(double opacidad)
{
    _opacidad = opacidad;
    update();
}

double CarruselLogosInicio::longitudCelda() const
{
    switch (_forma) {
    case Forma::Banda:
        return 140;
    case Forma::Vertical:
        return 92;
    case Forma::Clientes:
        return 130;
    case Forma::Ninguna:
        break;
    }
    return 1;
}

// Clientes runs from -l up to 0 and so moves down; the others run from 0 to -l. With 5 logos of
// 130, Clientes goes from -650 through -325 to 0.
double CarruselLogosInicio::desplazamiento(double t) const
{
    const double l = longitudCopia();
    return _forma == Forma::Clientes ? (t - 1) * l : -t * l;
}

// Reanuda con la lista del servicio; solo la cambia si el carrusel sigue vivo.
QCoro::Task<> CarruselLogosInicio::pedir()
{
    QPointer<CarruselLogosInicio> vivo(this);
    const QStringList lista =
        co_await CarruselService::getImages(_forma == Forma::Clientes ? u"inicio_clientes"_s : u"inicio"_s);
    // An empty answer keeps the list already in use.
    if (!vivo || lista.isEmpty())
        co_return;
    // _cargadas is kept, so a logo present in both lists is not fetched twice.
    _imagenes = lista;
    _tira = QImage();
    update();
}

// The url is taken by value because the coroutine outlives the reference held by imagen().
QCoro::Task<> CarruselLogosInicio::cargar(QString url)
{
    QPointer<CarruselLogosInicio> vivo(this);
    const auto imagen = co_await CacheMedios::instancia().obtenerImagen(url);
    if (!vivo)
        co_return;
    // Un logo que no llega deja su celda vacía.
    _cargadas.insert(url, imagen.value_or(QImage()));
    _tira = QImage();
    update();
}

// Gives null while a logo is pending or if it failed. The pointer leads into _cargadas, so it must
// be used before the next insertion.
const QImage* CarruselLogosInicio::imagen(const QString& referencia)
{
    if (const auto it = _cargadas.constFind(referencia); it != _cargadas.cend())
        return it->isNull() ? nullptr : &*it;
    if (referencia.startsWith(u"http"_s)) {
        // The empty entry goes in before the request: the second copy of the list and later paints
        // find it and do not ask again, and a result that arrives at once is not overwritten by
        // it.
        _cargadas.insert(referencia, QImage());
        cargar(referencia);
        return nullptr;
    }
    const QImage local(Activos::ruta(referencia));
    _cargadas.insert(referencia, local);
    return local.isNull() ? nullptr : &_cargadas[referencia];
}

const QImage& CarruselLogosInicio::tira()
{
    if (!_tira.isNull())
        return _tira;
    const bool horizontal = _forma == Forma::Banda;
    const qreal dpr = devicePixelRatioF();
    const double celda = longitudCelda();
    const double ancho =
        horizontal ? celda : std::min(double(width()), _forma == Forma::Clientes ? 132.0 : 96.0);
    const double x0 = horizontal ? 0 : (width() - ancho) / 2;
    const qsizetype n = _imagenes.size();
    const QSizeF logico =
        horizontal ? QSizeF(2.0 * double(n) * celda, height()) : QSizeF(width(), 2.0 * double(n) * celda);
    // An empty list or a side of zero gives a null image; paintEvent() then draws nothing.
    QImage t((logico * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (t.isNull())
        return _tira;
    // Set before the painter opens, so that everything below is drawn in logical units.
    t.setDevicePixelRatio(dpr);
    t.fill(Qt::transparent);
    QPainter p(&t);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype k = 0; k < 2 * n; ++k) {
        const QImage* img = imagen(_imagenes[k % n]);
        if (!img)
            continue;
        const double a = double(k) * celda;
        // For k = 1, Banda leaves a box from x = 160 to 260 inside the cell 140 to 280; Vertical,
        // one from y = 98 to 178 inside 92 to 184.
        const QRectF caja = horizontal ? QRectF(a + 20, 6, celda - 40, height() - 12)
                                       : QRectF(x0 + 2, a + 6, ancho - 4, celda - 12);
        const QSizeF s = QSizeF(img->size()).scaled(caja.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(caja.center().x() - s.width() / 2, caja.center().y() - s.height() / 2, s.width(),
                           s.height()),
                    *img);
    }
    // Closed before the assignment, since QImage makes a deep copy while a painter is active on
    // it.
    p.end();
    _tira = t;
    return _tira;
}

void CarruselLogosInicio::paintEvent(QPaintEvent*)
{
    // Un fotograma solo pega la tira hecha, desplazada un número entero de píxeles (y en la vertical le
    // aplica la máscara fila a fila): ni escalas ni degradados por fotograma.
    const QImage& t = tira();
    if (t.isNull())
        return;
    const bool horizontal = _forma == Forma::Banda;
    const int d = desplazamientoEntero();
    _ultimoDesplazamiento = d;
    const qreal dpr = devicePixelRatioF();
    if (horizontal) {
        QPainter p(this);
        p.setOpacity(_opacidad);
        p.drawImage(QPointF(d / dpr, 0), t);
        return;
    }
    const QSize tam = (QSizeF(size()) * dpr).toSize();
    // Compared in screen pixels, so a change of pixel ratio also renews the buffer and its mask.
    if (_aparte.size() != tam) {
        _aparte = QImage(tam, QImage::Format_ARGB32_Premultiplied);
        // Transparente en los bordes, entero del 38 % al 62 %.
        _mascara.assign(size_t(tam.height()), 256);
        for (int y = 0; y < tam.height(); ++y) {
            const double f = (y + 0.5) / tam.height();
            // With 100 rows, row 0 has f = 0.005 and a mask of 3, row 19 has 131 and row 50 has
            // 256.
            const double a = f < 0.38 ? f / 0.38 : f > 0.62 ? (1 - f) / 0.38 : 1.0;
            _mascara[size_t(y)] = qBound(0, qRound(a * 256), 256);
        }
    }
    _aparte.setDevicePixelRatio(dpr);
    _aparte.fill(Qt::transparent);
    {
        // The inner block ends this painter before the rows are edited directly.
        QPainter q(&_aparte);
        q.drawImage(QPointF(0, d / dpr), t);
    }
    for (int y = 0; y < tam.height(); ++y) {
        const int a = _mascara[size_t(y)];
        if (a >= 256)
            continue;
        auto* fila = reinterpret_cast<QRgb*>(_aparte.scanLine(y));
        for (int x = 0; x < tam.width(); ++x) {
            const QRgb c = fila[x];
            // The pixels are premultiplied, so alpha and colours must shrink together. With a =
            // 128, (200, 100, 50, 255) becomes (100, 50, 25, 127).
            fila[x] = qRgba(qRed(c) * a >> 8, qGreen(c) * a >> 8, qBlue(c) * a >> 8, qAlpha(c) * a >> 8);
        }
    }
    QPainter w(this);
    w.setOpacity(_opacidad);
    w.drawImage(QPointF(0, 0), _aparte);
}
