#include "VistaQr.h"

#include <QCache>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace VistaQrInterno {

// Dibujos ya hechos por texto, estilo, tamaño en píxeles y si llevan la imagen del logotipo.
QCache<QString, QImage>& cacheDibujos()
{
    // Coste en kilobytes: unos 48 MB como mucho.
    static QCache<QString, QImage> cache(qsizetype{48} * 1024);
    return cache;
}

} // namespace VistaQrInterno

VistaQr::VistaQr(QString texto, EstiloQr estilo, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _estilo(std::move(estilo))
{
    // El logotipo se lee una vez por ejecución; si no se puede, se dibuja sin imagen.
    if (auto logo = cargarLogoQr())
        _logo = logo->imagen;
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void VistaQr::ponerCodigo(QString texto, EstiloQr estilo)
{
    if (texto == _texto && estilo == _estilo)
        return;
    _texto = std::move(texto);
    _estilo = std::move(estilo);
    updateGeometry();
    update();
}

void VistaQr::setOpacidad(double opacidad)
{
    if (opacidad == _opacidad)
        return;
    _opacidad = opacidad;
    update();
}

QRectF VistaQr::rectanguloEn(QSizeF area) const
{
    const auto matriz = matrizQr(_texto, _estilo);
    if (!matriz)
        return {};
    const QSizeF tam = tamanoQr((*matriz)->n, _estilo);
    return encajarQr(QRectF(QPointF(0, 0), area), tam.width() / tam.height());
}

int VistaQr::heightForWidth(int ancho) const
{
    const auto matriz = matrizQr(_texto, _estilo);
    if (!matriz)
        return ancho;
    const QSizeF tam = tamanoQr((*matriz)->n, _estilo);
    return static_cast<int>(std::lround(ancho * tam.height() / tam.width()));
}

QSize VistaQr::sizeHint() const
{
    return {200, heightForWidth(200)};
}

void VistaQr::paintEvent(QPaintEvent* /*evento*/)
{
    const auto matriz = matrizQr(_texto, _estilo);
    if (!matriz)
        return;
    const QRectF r = rectanguloEn(size());
    const qreal dpr = devicePixelRatioF();
    const QSize px(static_cast<int>(std::floor(r.width() * dpr)),
                   static_cast<int>(std::floor(r.height() * dpr)));
    if (px.isEmpty())
        return;
    const bool conImagen = _estilo.logo && !_logo.isNull();
    const QString clave = QString::fromUtf8(_estilo.aJson().dump()) + u'|' + QString::number(px.width()) +
                          u'x' + QString::number(px.height()) + (conImagen ? u"|L|"_s : u"|-|"_s) + _texto;
    auto& cache = VistaQrInterno::cacheDibujos();
    QImage dibujo;
    if (const QImage* guardado = cache.object(clave)) {
        dibujo = *guardado;
    } else {
        dibujo = QImage(px, QImage::Format_ARGB32_Premultiplied);
        dibujo.fill(Qt::transparent);
        {
            QPainter q(&dibujo);
            pintarQr(q, QRectF(QPointF(0, 0), QSizeF(px)), **matriz, _estilo, conImagen ? &_logo : nullptr);
        }
        dibujo.setDevicePixelRatio(dpr);
        // Compartida con la de la caché (copia implícita); si no cabe, la caché la suelta y esta sigue.
        cache.insert(clave, new QImage(dibujo),
                     std::max<int>(1, static_cast<int>(dibujo.sizeInBytes() / 1024)));
    }
    QPainter p(this);
    p.setOpacity(_opacidad);
    p.drawImage(QPointF(std::round(r.left()), std::round(r.top())), dibujo);
}
