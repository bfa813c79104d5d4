#include "CarruselLogosInicio.h"

#include "Main/InicioSesion/CarruselService.h"
#include "Main/Shell/Tokens.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"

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
    connect(_ciclo, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _ciclo->repetir(false);
    pedir();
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
    if (!vivo || lista.isEmpty())
        co_return;
    _imagenes = lista;
    update();
}

QCoro::Task<> CarruselLogosInicio::cargar(QString url)
{
    QPointer<CarruselLogosInicio> vivo(this);
    const auto imagen = co_await CacheMedios::instancia().obtenerImagen(url);
    if (!vivo)
        co_return;
    // Un logo que no llega deja su celda vacía.
    _cargadas.insert(url, imagen.value_or(QImage()));
    update();
}

const QImage* CarruselLogosInicio::imagen(const QString& referencia)
{
    if (const auto it = _cargadas.constFind(referencia); it != _cargadas.cend())
        return it->isNull() ? nullptr : &*it;
    if (referencia.startsWith(u"http"_s)) {
        _cargadas.insert(referencia, QImage());
        cargar(referencia);
        return nullptr;
    }
    const QImage local(Activos::ruta(referencia));
    _cargadas.insert(referencia, local);
    return local.isNull() ? nullptr : &_cargadas[referencia];
}

void CarruselLogosInicio::paintEvent(QPaintEvent*)
{
    const bool horizontal = _forma == Forma::Banda;
    // La tira vertical se desvanece con una máscara: se pinta aparte para que la máscara no borre lo que
    // hay detrás (la caja roja).
    QImage aparte;
    QPainter p;
    if (horizontal) {
        p.begin(this);
    } else {
        const qreal dpr = devicePixelRatioF();
        aparte = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        aparte.setDevicePixelRatio(dpr);
        aparte.fill(Qt::transparent);
        p.begin(&aparte);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (horizontal)
        p.setOpacity(_opacidad);
    const double celda = longitudCelda();
    const double d = desplazamiento(_ciclo->valor());
    const double ancho =
        horizontal ? celda : std::min(double(width()), _forma == Forma::Clientes ? 132.0 : 96.0);
    const double x0 = horizontal ? 0 : (width() - ancho) / 2;
    const qsizetype n = _imagenes.size();
    for (qsizetype k = 0; k < 2 * n; ++k) {
        const QImage* img = imagen(_imagenes[k % n]);
        const double a = double(k) * celda + d;
        const QRectF caja = horizontal ? QRectF(a + 20, 6, celda - 40, height() - 12)
                                       : QRectF(x0 + 2, a + 6, ancho - 4, celda - 12);
        if (!img || !caja.intersects(rect()))
            continue;
        const QSizeF s = QSizeF(img->size()).scaled(caja.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(caja.center().x() - s.width() / 2, caja.center().y() - s.height() / 2, s.width(),
                           s.height()),
                    *img);
    }
    if (!horizontal) {
        // Desvanece los extremos: transparente en los bordes, entero del 38 % al 62 %.
        QLinearGradient mascara(0, 0, 0, height());
        mascara.setColorAt(0, QColor::fromRgba(Tokens::transparente));
        mascara.setColorAt(0.38, QColor::fromRgba(Tokens::negro));
        mascara.setColorAt(0.62, QColor::fromRgba(Tokens::negro));
        mascara.setColorAt(1, QColor::fromRgba(Tokens::transparente));
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(rect(), mascara);
        p.end();
        QPainter w(this);
        w.setOpacity(_opacidad);
        w.drawImage(0, 0, aparte);
    }
}
