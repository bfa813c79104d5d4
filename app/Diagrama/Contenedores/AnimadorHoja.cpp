#include "AnimadorHoja.h"

#include "Plataforma/Toolkit/Curva.h"

AnimadorHoja::AnimadorHoja(bool visible, int direccion, TransicionHojas transicion, qint64 duracionMs,
                           QRectF area)
    : _visible(visible), _direccion(direccion < 0 ? -1 : 1), _transicion(transicion),
      _duracionMs(std::max<qint64>(1, duracionMs)), _area(area)
{}

void AnimadorHoja::fijar(bool visible, int direccion, qint64 ahoraMs, bool saltar)
{
    _direccion = direccion < 0 ? -1 : 1;
    if (visible == _visible)
        return;
    _visible = visible;
    if (_transicion == TransicionHojas::ninguna || saltar)
        _inicioMs.reset();
    else
        _inicioMs = ahoraMs;
}

double AnimadorHoja::valor(qint64 ahoraMs) const
{
    if (!_inicioMs)
        return 1;
    return std::clamp(static_cast<double>(ahoraMs - *_inicioMs) / static_cast<double>(_duracionMs), 0.0, 1.0);
}

AnimadorHoja::Aspecto AnimadorHoja::aspecto(qint64 ahoraMs) const
{
    Aspecto a;
    const double v = valor(ahoraMs);
    a.tomaPuntero = _visible;
    if (v >= 1) {
        a.enEscena = _visible;
        return a;
    }
    const double t = Curva::entradaSalidaCubica()(v);
    const double d = _direccion;
    const double w = _area.width();
    const double h = _area.height();
    a.recorte = _area;
    const QPointF c = _area.center();
    const auto escalar = [&](double s) {
        a.transformacion.translate(c.x(), c.y());
        a.transformacion.scale(s, s);
        a.transformacion.translate(-c.x(), -c.y());
    };
    switch (_transicion) {
    case TransicionHojas::deslizar:
        a.transformacion.translate(_visible ? d * w * (1 - t) : -d * w * t, 0);
        break;
    case TransicionHojas::deslizarVertical:
        a.transformacion.translate(0, _visible ? d * h * (1 - t) : -d * h * t);
        break;
    case TransicionHojas::fundido:
        a.opacidad = _visible ? t : 1 - t;
        break;
    case TransicionHojas::zoom:
        a.opacidad = _visible ? t : 1 - t;
        escalar(_visible ? 0.9 + 0.1 * t : 1 + 0.08 * t);
        break;
    case TransicionHojas::ninguna:
        a.enEscena = _visible;
        a.recorte.reset();
        break;
    }
    return a;
}
