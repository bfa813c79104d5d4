/*
 * Keeps the state of one settings row and runs its edits, from the first button press to the
 * report of a write. Data comes in through fijar, and step buttons change only _pendiente, with no
 * write. A write passes through aplicar or comando, which ask first, send the order through the
 * controller and then report the result. The option menu and the exact value dialog both end in
 * aplicar. The coroutines recheck a QPointer to the row after a wait and before touching members
 * again, because the row can be destroyed meanwhile. State changes made here reach the view
 * through cambiado.
 */
#include "FilaAjuste.h"

#include "ContenidoAjustes.h"

#include "Diagrama/Escena/MenuOpciones.h"
#include "Diagrama/Formulas/TextoValorParametro.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Controles/DialogosEscritura.h"
#include "Vivo/Controles/InformeEscritura.h"
#include "Vivo/Visor/DialogoValor.h"
#include "Vivo/Visor/EscrituraDiagrama.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace FilaAjusteInterno {

constexpr double igualdad = 1e-9;

bool mismo(std::optional<double> a, double b)
{
    return a && std::abs(*a - b) < igualdad;
}

} // namespace FilaAjusteInterno

FilaAjuste::FilaAjuste(QString identidad, QWidget* contexto, QObject* padre)
    : QObject(padre), _identidad(std::move(identidad)), _contexto(contexto), _espera(new Temporizador(this)),
      _repeticion(new Temporizador(this))
{
    // Monotonic time, so a change of the system clock does not disturb the entrance animation
    // computed in entrada.
    _nacidaMs = Reloj::actual().monotonoMs().count();
    // The wait fires once and only starts the repeat timer, which then keeps firing until
    // pararRepetir stops it.
    _espera->setUnaVez(true);
    _espera->setIntervalo(esperaRepetir);
    _repeticion->setIntervalo(periodoRepetir);
    connect(_espera, &Temporizador::disparado, this, [this] { _repeticion->iniciar(); });
    connect(_repeticion, &Temporizador::disparado, this, [this] { sumar(_pasoRepetir); });
}

FilaAjuste::~FilaAjuste()
{
    pararRepetir();
}

// Replaces all the data of the row without emitting cambiado. The pending value survives unless
// the new data already shows it: with 21.5 pending, a reading of 21.5 clears it and a reading of
// 21.0 keeps it.
void FilaAjuste::fijar(int indice, const ParametroControl& parametro,
                       const std::optional<ControlDravium>& equipo, ControlesController* controlador,
                       bool puedeEscribir)
{
    _indice = indice;
    _p = parametro;
    _equipo = equipo;
    _controlador = controlador;
    _puedeEscribir = puedeEscribir;
    if (_pendiente && FilaAjusteInterno::mismo(_p.valor, *_pendiente))
        _pendiente.reset();
}

double FilaAjuste::entrada(qint64 ahoraMs) const
{
    // Row 3 starts 90 ms after its creation, and rows from index 10 on share a 300 ms delay. For
    // row 3 at 250 ms, t is (250 - 90) / 320 = 0.5. Before the start t is negative and the clamp
    // holds it at 0.
    const qint64 inicio = _nacidaMs + std::min(_indice, 10) * retrasoEntradaMs;
    const double t = static_cast<double>(ahoraMs - inicio) / static_cast<double>(duracionEntradaMs);
    static const Curva curva = Curva::salidaCubica();
    return curva(std::clamp(t, 0.0, 1.0));
}

bool FilaAjuste::escribiendo() const
{
    return _controlador && _equipo && _controlador->escribiendo(_equipo->uuid, _p.id);
}

bool FilaAjuste::escribible() const
{
    return puedeEscribirParametro(_equipo ? &*_equipo : nullptr, escribiendo(), &_p, _puedeEscribir);
}

QString FilaAjuste::motivoBloqueo() const
{
    return motivoBloqueoAjuste(_puedeEscribir, _equipo ? &*_equipo : nullptr);
}

int FilaAjuste::decimales() const
{
    return decimalesAjuste(_p);
}

double FilaAjuste::paso() const
{
    return pasoAjuste(decimales());
}

QString FilaAjuste::texto(std::optional<double> valor, bool conUnidad) const
{
    return textoValorParametro(_p, valor, conUnidad, decimales());
}

// The order decides. A write in progress hides the other controls, a command is recognised before
// its options are looked at, and fewer than two options fall back to the number control.
FilaAjuste::Control FilaAjuste::control() const
{
    if (escribiendo())
        return Control::progreso;
    if (_p.categoria == CategoriaParametro::comando)
        return Control::comando;
    if (opciones().size() >= 2)
        return Control::opciones;
    return Control::numero;
}

QList<std::pair<double, QString>> FilaAjuste::opciones() const
{
    return opcionesDeParametro(_p);
}

void FilaAjuste::fijarEncima(bool encima)
{
    if (encima == _encima)
        return;
    _encima = encima;
    emit cambiado();
}

bool FilaAjuste::repitiendo() const
{
    return _espera->activo() || _repeticion->activo();
}

void FilaAjuste::empezarRepetir(double paso)
{
    // The first step is immediate. Both timers are then stopped so that an earlier press cannot go
    // on repeating, and the step is stored before the wait starts because the repeat callback
    // reads it.
    sumar(paso);
    _espera->detener();
    _repeticion->detener();
    _pasoRepetir = paso;
    _espera->iniciar();
}

void FilaAjuste::pararRepetir()
{
    _espera->detener();
    _repeticion->detener();
}

void FilaAjuste::sumar(double paso)
{
    // The result replaces the pending value even when it is empty, so a step can also clear it.
    _pendiente = sumarPasoAjuste(_p, _pendiente, paso);
    emit cambiado();
}

void FilaAjuste::descartar()
{
    if (!_pendiente)
        return;
    _pendiente.reset();
    emit cambiado();
}

// Tras la pregunta y tras la orden sigue solo si la fila vive.
QCoro::Task<> FilaAjuste::aplicar(double valor)
{
    ControlesController* controlador = _controlador;
    if (!controlador || !_equipo)
        co_return;
    // The row and the controller can disappear during the waits, and fijar can replace _p and
    // _equipo. The copies below keep the question, the order and the report on the same parameter
    // and device.
    QPointer<FilaAjuste> vivo(this);
    const ParametroControl p = _p;
    const ControlDravium equipo = *_equipo;
    const bool configuracion = p.categoria == CategoriaParametro::configuracion;
    auto pregunta =
        confirmarEscritura(_contexto, u"Aplicar"_s, nombreEquipo(), p.nombre,
                           configuracion ? u"¿Cambiar el parámetro?"_s : u"¿Aplicar la consigna?"_s,
                           texto(p.valor), texto(valor));
    const std::optional<bool> si = co_await std::move(pregunta);
    // A question closed without an answer counts as no. The controller is checked again because
    // its QPointer may have become null while the dialog was open.
    if (!vivo || !si.value_or(false) || !_controlador)
        co_return;
    auto orden = _controlador->aplicarConsigna(p, equipo, valor);
    const ResultadoDravium<bool> resultado = co_await std::move(orden);
    if (!vivo)
        co_return;
    // A failed write keeps the pending value, so the user can try again without repeating the
    // steps.
    if (resultado.ok())
        _pendiente.reset();
    emit cambiado();
    if (_contexto && _controlador)
        co_await informarEscrituraConfirmada(_contexto, _controlador, equipo.uuid, p, resultado);
}

QCoro::Task<> FilaAjuste::aplicarPendiente()
{
    if (!_pendiente)
        co_return;
    // The value is passed by copy, so later changes to _pendiente do not alter the write being
    // confirmed.
    auto tarea = aplicar(*_pendiente);
    co_await std::move(tarea);
}

// Tras la pregunta y tras la orden sigue solo si la fila vive.
QCoro::Task<> FilaAjuste::comando()
{
    if (!_controlador || !_equipo)
        co_return;
    QPointer<FilaAjuste> vivo(this);
    const ParametroControl p = _p;
    const ControlDravium equipo = *_equipo;
    // A command has no previous or new value to compare, so both are passed empty. Unlike aplicar,
    // this path leaves _pendiente as it was.
    auto pregunta = confirmarEscritura(_contexto, u"Enviar"_s, nombreEquipo(), p.nombre,
                                       u"¿Enviar el comando?"_s, std::nullopt, std::nullopt, true);
    const std::optional<bool> si = co_await std::move(pregunta);
    if (!vivo || !si.value_or(false) || !_controlador)
        co_return;
    auto orden = _controlador->ejecutarComando(p, equipo);
    const ResultadoDravium<bool> resultado = co_await std::move(orden);
    if (!vivo)
        co_return;
    emit cambiado();
    if (_contexto && _controlador)
        co_await informarEscrituraConfirmada(_contexto, _controlador, equipo.uuid, p, resultado);
}

// Tras el menú sigue solo si la fila vive.
QCoro::Task<> FilaAjuste::elegirOpcion(QRectF ancla)
{
    if (ancla.isEmpty() || !_contexto)
        co_return;
    QPointer<FilaAjuste> vivo(this);
    QList<OpcionMenu> opciones;
    for (const auto& [valor, etiqueta] : this->opciones())
        opciones.append({valor, etiqueta});
    // Marked and announced before the wait so that the view can show the menu as open. It is
    // undone as soon as the menu returns, whether or not an option was chosen.
    _menuAbierto = true;
    emit cambiado();
    auto menu = mostrarMenuOpciones(_contexto, _p.valor, ancla, opciones, _p.nombre);
    const std::optional<double> elegido = co_await std::move(menu);
    if (!vivo)
        co_return;
    _menuAbierto = false;
    emit cambiado();
    // Closing the menu or choosing the value the device already has writes nothing.
    if (elegido && !FilaAjusteInterno::mismo(_p.valor, *elegido)) {
        auto tarea = aplicar(*elegido);
        co_await std::move(tarea);
    }
}

// Tras el diálogo sigue solo si la fila vive.
QCoro::Task<> FilaAjuste::escribirExacto()
{
    QPointer<FilaAjuste> vivo(this);
    // The dialog starts from the pending value when there is one, so steps already made are not
    // lost.
    const ParametroControl base = _pendiente ? _p.conValor(_pendiente) : _p;
    auto dialogo = pedirValorParametro(_contexto, decimales(), nombreEquipo(), base, _p.nombre);
    const std::optional<double> nuevo = co_await std::move(dialogo);
    if (!vivo || !nuevo)
        co_return;
    // Compared with the present _p, which fijar may have updated while the dialog was open.
    // Entering the value the device already has drops the pending one instead of sending a write.
    if (FilaAjusteInterno::mismo(_p.valor, *nuevo)) {
        descartar();
        co_return;
    }
    auto tarea = aplicar(*nuevo);
    co_await std::move(tarea);
}
