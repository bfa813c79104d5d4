#include "LogoCarousel.h"

#include "CarruselService.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QPainter>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace LogoCarouselInterno {

constexpr double altoImagen = 40;
constexpr double espacioLado = 20;
constexpr int limiteTransferenciaMs = 20000;

} // namespace LogoCarouselInterno

LogoCarousel::LogoCarousel(int anchoSlot, int alto, QWidget* padre)
    : QWidget(padre), _anchoSlot(anchoSlot), _alto(alto), _controller(new Animacion(16000ms, this)),
      _imagenes(CarruselService::imagenesPorDefecto())
{
    setFixedHeight(_alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_controller, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _controller->repetir(false);
    pedirImagenes();
}

LogoCarousel::~LogoCarousel() = default;

double LogoCarousel::valor() const
{
    return _controller->valor();
}

QSize LogoCarousel::sizeHint() const
{
    return QSize(_anchoSlot * 4, _alto);
}

double LogoCarousel::posicionSlot(int k, int n, double anchoSlot, double t)
{
    const double largo = n * anchoSlot;
    const int vuelta = k / n;
    double x = vuelta * largo + (k % n) * anchoSlot - t * largo;
    if (x < -anchoSlot)
        x += 2 * largo;
    return x;
}

// Reanuda con la respuesta del servicio; solo cambia la lista si la tira sigue viva.
QCoro::Task<> LogoCarousel::pedirImagenes()
{
    QPointer<LogoCarousel> vivo(this);
    const QStringList lista = co_await CarruselService::getImages(u"login"_s);
    if (!vivo)
        co_return;
    _imagenes = lista;
    update();
}

// Reanuda al llegar la imagen; si la tira ya no está, no hace nada.
QCoro::Task<> LogoCarousel::cargarDeRed(QString url)
{
    QPointer<LogoCarousel> vivo(this);
    const auto imagen =
        co_await CacheMedios::instancia().obtenerImagen(url, LogoCarouselInterno::limiteTransferenciaMs);
    if (!vivo)
        co_return;
    // Un error deja el hueco vacío.
    _cargadas.insert(url, imagen.value_or(QImage()));
    update();
}

const QImage* LogoCarousel::imagen(const QString& referencia)
{
    auto it = _cargadas.constFind(referencia);
    if (it != _cargadas.constEnd())
        return it->isNull() ? nullptr : &*it;
    if (referencia.startsWith(u"http"_s)) {
        // Mientras llega, el hueco queda vacío.
        _cargadas.insert(referencia, QImage());
        QMetaObject::invokeMethod(
            this, [this, referencia] { cargarDeRed(referencia); }, Qt::QueuedConnection);
        return nullptr;
    }
    const QImage activo(Activos::ruta(referencia));
    it = _cargadas.insert(referencia, activo);
    return it->isNull() ? nullptr : &*it;
}

//   |<- W ->|<- W ->|<- W ->| ... 2n huecos; la tira entera se desplaza t·L a la izquierda
//   [ logo1 ][ logo2 ][ logo3 ][ logo1 ][ logo2 ]...
void LogoCarousel::paintEvent(QPaintEvent*)
{
    using namespace LogoCarouselInterno;
    const int n = static_cast<int>(_imagenes.size());
    if (n == 0)
        return;
    QPainter pintor(this);
    pintor.setClipRect(rect());
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    const double t = _controller->valor();
    for (int k = 0; k < 2 * n; ++k) {
        const double x = posicionSlot(k, n, _anchoSlot, t);
        if (x > width() || x + _anchoSlot < 0)
            continue;
        const QImage* img = imagen(_imagenes[k % n]);
        if (!img)
            continue;
        const QRectF caja(x + espacioLado, (height() - altoImagen) / 2.0, _anchoSlot - 2 * espacioLado,
                          altoImagen);
        QSizeF tam = QSizeF(img->size()).scaled(caja.size(), Qt::KeepAspectRatio);
        QRectF destino(QPointF(), tam);
        destino.moveCenter(caja.center());
        pintor.drawImage(destino, *img);
    }
}
