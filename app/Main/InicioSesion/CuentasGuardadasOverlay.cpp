#include "CuentasGuardadasOverlay.h"

#include "EfectoTransformado.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;

CuentasGuardadasOverlay::CuentasGuardadasOverlay(double ancho, QList<CuentaGuardada> cuentas,
                                                 int indiceResaltado,
                                                 CuentasGuardadasDropdown::AlSeleccionar seleccionar,
                                                 CuentasGuardadasDropdown::AlQuitar quitar, QWidget* padre)
    : QWidget(padre),
      _dropdown(new CuentasGuardadasDropdown(ancho, std::move(cuentas), indiceResaltado,
                                             std::move(seleccionar), std::move(quitar), this)),
      _controller(new Animacion(260ms, this)), _efecto(new EfectoTransformado(this))
{
    setAttribute(Qt::WA_NoSystemBackground);
    _controller->setDuracionInversa(190ms);
    _controller->setCurva(Curva::salidaCubica());
    _controller->setCurvaInversa(Curva::entradaCubica());
    _efecto->setMargen(10);
    _dropdown->setGraphicsEffect(_efecto);
    _dropdown->move(0, 0);
    setFixedSize(_dropdown->size());
    connect(_controller, &Animacion::cambiado, this, [this] { aplicar(); });
    aplicar();
    _controller->adelante();
}

CuentasGuardadasOverlay::~CuentasGuardadasOverlay() = default;

void CuentasGuardadasOverlay::actualizar(QList<CuentaGuardada> cuentas, int indiceResaltado)
{
    _dropdown->actualizar(std::move(cuentas), indiceResaltado);
    setFixedSize(_dropdown->size());
}

double CuentasGuardadasOverlay::valor() const
{
    return _controller->valorCurvado();
}

void CuentasGuardadasOverlay::aplicar()
{
    const double v = valor();
    // La escala va alrededor del centro del borde superior de la tarjeta.
    const QRect t = _dropdown->tarjeta();
    const QPointF ancla((t.left() + t.width() / 2.0) / std::max(1, _dropdown->width()),
                        static_cast<double>(t.top()) / std::max(1, _dropdown->height()));
    _efecto->fijar(std::clamp(v, 0.0, 1.0), QPointF(0, (1.0 - v) * -8.0), 0.94 + 0.06 * v, ancla);
}

// Reanuda al terminar la animación de cierre; no toca miembros después de esperar.
QCoro::Task<> CuentasGuardadasOverlay::cerrar()
{
    _cerrando = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _controller->atras();
    co_await _controller->esperarFin();
}
