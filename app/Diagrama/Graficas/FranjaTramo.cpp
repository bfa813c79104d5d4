/*
 * Paints a rounded band whose thickness and moving highlight follow two animations owned by the
 * widget. The setters change the targets, the animations call `update()` as they run, and
 * `paintEvent` hands the current values to the static `pintar`. The highlight has its own state,
 * `_brilloEnMarcha`, because it outlives `_cargando` until the sweep in progress ends.
 */
#include "FranjaTramo.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensGrafica.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

FranjaTramo::FranjaTramo(double grosor, bool cargando, bool activa, QWidget* padre)
    : QWidget(padre), _grosor(grosor), _cargando(cargando), _activa(activa),
      _grosorAnim(new Animacion(duracionGrosor, this)), _brillo(new Animacion(periodoBrillo, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _grosorAnim->setCurva(Curva::salidaCubica());
    // La primera vez no se anima.
    _grosorAnim->setValor(_activa ? 1.0 : 0.0);
    connect(_grosorAnim, &Animacion::cambiado, this, [this] { update(); });
    connect(_brillo, &Animacion::cambiado, this, [this](double v) {
        // Al dejar de cargar, el barrido en curso acaba y ahí se para.
        if (_acabarBarrido && v < _brilloAnterior) {
            _brillo->detener();
            _brillo->setValor(0);
            _brilloEnMarcha = false;
            _acabarBarrido = false;
        }
        _brilloAnterior = v;
        update();
    });
}

QSize FranjaTramo::sizeHint() const
{
    // Reserves the active thickness from the start, so growing does not change the hint: 4 px asks
    // for 8.
    return {40, static_cast<int>(std::ceil(1.9 * _grosor))};
}

double FranjaTramo::grosorActual() const
{
    return _grosor * (1.0 + 0.9 * _grosorAnim->valorCurvado());
}

bool FranjaTramo::brillando() const
{
    return _brilloEnMarcha;
}

double FranjaTramo::valorBrillo() const
{
    return _brillo->valor();
}

void FranjaTramo::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (_cargando && !_brilloEnMarcha)
        _arrancarBrillo();
}

void FranjaTramo::_arrancarBrillo()
{
    _brilloEnMarcha = true;
    _acabarBarrido = false;
    _brilloAnterior = 0;
    _brillo->setValor(0);
    _brillo->repetir(false);
}

void FranjaTramo::setCargando(bool cargando)
{
    if (cargando == _cargando)
        return;
    _cargando = cargando;
    if (_cargando) {
        if (!_brilloEnMarcha)
            _arrancarBrillo();
        else
            _acabarBarrido = false;
    } else if (_brilloEnMarcha) {
        _acabarBarrido = true;
    }
    update();
}

void FranjaTramo::setActiva(bool activa)
{
    if (activa == _activa)
        return;
    _activa = activa;
    _grosorAnim->animarHasta(_activa ? 1.0 : 0.0, duracionGrosor);
    update();
}

void FranjaTramo::pintar(QPainter& pintor, const QRectF& caja, double grosor, bool activa,
                         std::optional<double> brillo)
{
    const QRectF franja(caja.left(), caja.center().y() - grosor / 2, caja.width(), grosor);
    if (franja.width() <= 0 || grosor <= 0)
        return;
    const QColor base = Tokens::conAlfa(TokensGrafica::linea, activa ? 0.75 : 0.55);
    // The highlight spans half the width, so `s` runs to 1.5 to let it leave completely. At 0.5,
    // `s` is 0.75 and the stops fall at 0.25, 0.5 and 0.75; at 0 and 1 the three coincide on an
    // edge and the last colour set, `base`, remains.
    const double s = 1.5 * brillo.value_or(0.0);
    const QColor medio = brillo ? QColor::fromRgba(TokensGrafica::linea) : base;
    QLinearGradient degradado(franja.topLeft(), franja.topRight());
    degradado.setColorAt(std::clamp(s - 0.5, 0.0, 1.0), base);
    degradado.setColorAt(std::clamp(s - 0.25, 0.0, 1.0), medio);
    degradado.setColorAt(std::clamp(s, 0.0, 1.0), base);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(degradado);
    // El radio es el grosor: los extremos quedan redondos del todo.
    const double radio = std::min(grosor, franja.width() / 2);
    pintor.drawRoundedRect(franja, radio, radio);
    pintor.restore();
}

void FranjaTramo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, QRectF(rect()), grosorActual(), _activa,
           _brilloEnMarcha ? std::optional<double>(_brillo->valor()) : std::nullopt);
}
