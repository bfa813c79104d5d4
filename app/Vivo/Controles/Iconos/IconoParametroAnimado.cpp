/*
 * Paints a square icon whose phase comes either from a repeating loop or, for a relay with a known
 * state, from a switch transition. The loop animation is created at the first show, stopped on
 * hide and resumed on the next show. Changes of type, state, fixed phase or motion preference all
 * pass through _sincronizarBucle, which decides whether the loop runs, stops or holds a value.
 * Painting only reads the resulting phase and hands it to PintorIconoParametro.
 */
#include "IconoParametroAnimado.h"

#include "Vivo/Controles/Iconos/PintorIconoParametro.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QPainter>

#include <cmath>

namespace IconoParametroAnimadoInterno {

// Entero propio de cada instancia, de 0 a 96.
int hashPropio(const void* objeto)
{
    // Heap alignment usually leaves the low four bits equal, so they are dropped before the
    // modulo. Two instances can still share a result.
    return static_cast<int>((reinterpret_cast<quintptr>(objeto) >> 4) % 97);
}

} // namespace IconoParametroAnimadoInterno

IconoParametroAnimado::IconoParametroAnimado(TipoIcono tipo, double tamano, const QColor& color,
                                             std::optional<bool> encendido, std::optional<double> fase,
                                             QWidget* padre)
    : QWidget(padre), _tipo(tipo), _tamano(tamano), _color(color), _encendido(encendido), _fase(fase)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    // A state known at construction is shown at rest, without sliding.
    if (_encendido)
        _crearInterruptor(*_encendido);
    connect(&Movimiento::instancia(), &Movimiento::cambiado, this, &IconoParametroAnimado::_leerDependencias);
}

IconoParametroAnimado::~IconoParametroAnimado() = default;

double IconoParametroAnimado::desfaseInicial(TipoIcono tipo, int h)
{
    // Index 5 with h 50 gives 0.685 + 0.515 = 1.200, which wraps to 0.200.
    const double v = std::fmod(tipo.indice() * 0.137 + h / 97.0, 1.0);
    // fmod keeps the sign of its dividend, so a negative sum is shifted back into range.
    return v < 0 ? v + 1 : v;
}

QSize IconoParametroAnimado::sizeHint() const
{
    // Rounds up so a fractional size is not clipped: 20.5 gives a 21 px widget, while the painter
    // still receives 20.5.
    const int lado = static_cast<int>(std::ceil(_tamano));
    return {lado, lado};
}

double IconoParametroAnimado::valorBucle() const
{
    // Before the first show this matches the value showEvent seeds the loop with.
    return _ctrl ? _ctrl->valor() : desfaseInicial(_tipo, IconoParametroAnimadoInterno::hashPropio(this));
}

double IconoParametroAnimado::valorInterruptor() const
{
    if (!_interruptor)
        return _encendido.value_or(false) ? 1.0 : 0.0;
    return _desdeInterruptor + (_haciaInterruptor - _desdeInterruptor) * _interruptor->valorCurvado();
}

double IconoParametroAnimado::faseDibujo() const
{
    // A known relay state takes precedence over a fixed phase.
    if (muestraEstado())
        return valorInterruptor();
    if (_tipo == TipoIcono::rele)
        return PintorIconoParametro::posicionReleEnBucle(valorBucle());
    return valorBucle();
}

bool IconoParametroAnimado::bucleEnMarcha() const
{
    return _ctrl && _ctrl->animando();
}

void IconoParametroAnimado::setTipo(TipoIcono tipo)
{
    if (tipo == _tipo)
        return;
    _tipo = tipo;
    if (_ctrl) {
        _ctrl->setDuracion(_tipo.periodo());
        // Un bucle en marcha sigue desde su valor al nuevo ritmo.
        if (_ctrl->animando())
            _ctrl->repetir(false);
    }
    // The new type may enter or leave the relay-with-state case, which changes whether the loop
    // should run.
    _sincronizarBucle();
    update();
}

void IconoParametroAnimado::setTamano(double tamano)
{
    if (tamano == _tamano)
        return;
    _tamano = tamano;
    setFixedSize(sizeHint());
    update();
}

void IconoParametroAnimado::setColor(const QColor& color)
{
    if (color == _color)
        return;
    _color = color;
    update();
}

void IconoParametroAnimado::setEncendido(std::optional<bool> encendido)
{
    if (encendido == _encendido)
        return;
    _encendido = encendido;
    // Clearing the state leaves the switch where it was, so a later state slides from that
    // position.
    if (_encendido)
        _moverInterruptor(*_encendido);
    _sincronizarBucle();
    update();
}

void IconoParametroAnimado::setFase(std::optional<double> fase)
{
    if (fase == _fase)
        return;
    _fase = fase;
    _sincronizarBucle();
    update();
}

void IconoParametroAnimado::_crearInterruptor(bool encendido)
{
    _interruptor = new Animacion(duracionInterruptor, this);
    _interruptor->setCurva(Curva::entradaSalidaCubica());
    _interruptor->setValor(1.0);
    _desdeInterruptor = _haciaInterruptor = encendido ? 1.0 : 0.0;
    // The switch also moves for types that do not show it, and those need no repaint.
    connect(_interruptor, &Animacion::cambiado, this, [this] {
        if (muestraEstado())
            update();
    });
}

void IconoParametroAnimado::_moverInterruptor(bool encendido)
{
    const double destino = encendido ? 1.0 : 0.0;
    if (!_interruptor) {
        // Creado ahora: el primer estado se muestra sin deslizarse.
        _crearInterruptor(encendido);
        return;
    }
    // Must be read before the endpoints change, because valorInterruptor interpolates between
    // them.
    const double actual = valorInterruptor();
    _desdeInterruptor = actual;
    _haciaInterruptor = destino;
    const double distancia = std::abs(destino - actual);
    if (_animacionesDesactivadas || distancia <= 0) {
        _interruptor->setValor(1.0);
        return;
    }
    // Time scales with the distance left: reversing at 0.25 towards 1 takes 0.75 × 420 = 315 ms.
    _interruptor->setDuracion(std::chrono::milliseconds(
        std::llround(static_cast<double>(duracionInterruptor.count()) * distancia)));
    _interruptor->adelante(0.0);
}

void IconoParametroAnimado::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!_ctrl) {
        _ctrl = new Animacion(_tipo.periodo(), this);
        _ctrl->setValor(desfaseInicial(_tipo, IconoParametroAnimadoInterno::hashPropio(this)));
        connect(_ctrl, &Animacion::cambiado, this, [this] {
            if (!muestraEstado())
                update();
        });
    }
    _leerDependencias();
}

void IconoParametroAnimado::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // Fuera de la vista no se gastan fotogramas; al volver sigue desde donde quedó.
    if (_ctrl && _ctrl->animando())
        _ctrl->detener();
}

void IconoParametroAnimado::_leerDependencias()
{
    _animacionesDesactivadas = Movimiento::instancia().animacionesDesactivadas();
    _sincronizarBucle();
    update();
}

void IconoParametroAnimado::_sincronizarBucle()
{
    // Setters may run before the first show; showEvent synchronises once the loop exists.
    if (!_ctrl)
        return;
    if (muestraEstado()) {
        if (_ctrl->animando())
            _ctrl->detener();
        return;
    }
    if (_fase || _animacionesDesactivadas) {
        // A fixed phase wins even when animations are disabled.
        _ctrl->setValor(_fase.value_or(faseQuieta));
        return;
    }
    // Without the visibility check, a setter called on a hidden icon would restart the loop that
    // hideEvent stopped.
    if (!_ctrl->animando() && isVisible())
        _ctrl->repetir(false);
}

void IconoParametroAnimado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PintorIconoParametro::pintar(p, QSizeF(_tamano, _tamano), _tipo, faseDibujo(), _color);
}
