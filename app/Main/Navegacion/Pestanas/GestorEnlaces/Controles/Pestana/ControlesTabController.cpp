/*
 * Keeps the state behind the device control tab and answers what the view should show: which
 * devices and parameters pass the filters, which cards are open, which parameter is being edited.
 * Parameter data is read from the controller on each query, while filters, edit text and notices
 * live here. Open cards are loaded from a local box at construction and written back on each
 * toggle. An edit starts with `editar`, which fills the field and chosen option that `sumar`,
 * `propuesta` and `comprobarPropuesta` then work from. Apart from an expiring notice, which emits
 * a signal, the changes made here are silent, so the caller has to refresh the view.
 */
#include "ControlesTabController.h"

#include "Vivo/Controles/ControlesController.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroControlesTabController, "ControlesTab")

namespace ControlesTabControllerInterno {

// Las categorías de solo lectura y la configuración, en el orden en que se muestran.
constexpr CategoriaParametro::Valor categoriasLectura[] = {
    CategoriaParametro::entradaAnalogica, CategoriaParametro::estado, CategoriaParametro::salidaDigital,
    CategoriaParametro::configuracion,    CategoriaParametro::alarma, CategoriaParametro::otra};

} // namespace ControlesTabControllerInterno

QString ControlesTabController::etiqueta(FiltroTipo filtro)
{
    switch (filtro) {
    case FiltroTipo::todos:
        return u"Todos"_s;
    case FiltroTipo::consignas:
        return u"Consignas"_s;
    case FiltroTipo::comandos:
        return u"Comandos"_s;
    case FiltroTipo::lecturas:
        return u"Lecturas"_s;
    }
    // Reached only with a value outside the enum; the label is then an empty string.
    return {};
}

// A null `almacen` selects the application-wide store, so a caller can pass its own to keep the
// saved cards apart.
ControlesTabController::ControlesTabController(ControlesController* controles, bool puedeModificar,
                                               AlmacenCajas* almacen, QObject* padre)
    : QObject(padre), _controles(controles), _puedeModificar(puedeModificar),
      _almacen(almacen ? almacen : &AlmacenCajas::instancia())
{
    _cargarDesplegados();
}

ControlesTabController::~ControlesTabController()
{
    // The timers are also children of this object; deleting them here is compatible with that,
    // because a destroyed QObject removes itself from its parent.
    for (Temporizador* t : std::as_const(_temporizadoresAviso))
        delete t;
    _temporizadoresAviso.clear();
}

ControlesController* ControlesTabController::controles() const
{
    return _controles;
}

void ControlesTabController::_cargarDesplegados()
{
    auto abierta = _almacen->abrir(QString::fromLatin1(nombreCaja));
    // If the box can't be opened, `_caja` isn't assigned and loading stops; cards still open and
    // close, but only in memory.
    if (!abierta) {
        qCDebug(registroControlesTabController).noquote()
            << u"[ControlesTab] Error cargando desplegado: "_s + abierta.error().mensaje;
        return;
    }
    _caja = abierta.valor();
    _desplegados.clear();
    const auto claves = _caja->claves();
    const auto valores = _caja->valores();
    // Keys and values are paired by position, so the loop stops at the shorter list. The type
    // check comes before `get<bool>()`, which throws on a non-boolean; a stored false simply
    // leaves the card closed.
    for (std::size_t i = 0; i < claves.size() && i < valores.size(); ++i)
        if (valores[i].is_boolean() && valores[i].get<bool>())
            _desplegados.insert(claves[i].texto());
}

// ─── Lo que se muestra ──────────────────────────────────────────────────────────────────────────

QList<ParametroControl> ControlesTabController::lecturasDe(const QString& controlUuid) const
{
    using namespace ControlesTabControllerInterno;
    QList<ParametroControl> r;
    if (!_controles)
        return r;
    // The order of `categoriasLectura` is the order of the result, so reordering that array
    // reorders the readings.
    for (auto c : categoriasLectura)
        r += _controles->deCategoria(controlUuid, c);
    return r;
}

QList<ParametroControl> ControlesTabController::visiblesDe(const QString& controlUuid) const
{
    if (!_controles)
        return {};
    switch (_filtroTipo) {
    case FiltroTipo::todos:
        return _controles->consignasDe(controlUuid) + _controles->comandosDe(controlUuid) +
               lecturasDe(controlUuid);
    case FiltroTipo::consignas:
        return _controles->consignasDe(controlUuid);
    case FiltroTipo::comandos:
        return _controles->comandosDe(controlUuid);
    case FiltroTipo::lecturas:
        return lecturasDe(controlUuid);
    }
    return {};
}

QList<ControlDravium> ControlesTabController::equipos() const
{
    QList<ControlDravium> r;
    if (!_controles)
        return r;
    // A device must match the device filter, if one is set, and have at least one parameter under
    // the type filter. With the commands filter on, a device that only has readings drops out of
    // the list.
    for (const auto& c : _controles->controles())
        if ((!_filtroEquipo || *_filtroEquipo == c.uuid) && !visiblesDe(c.uuid).isEmpty())
            r.append(c);
    return r;
}

bool ControlesTabController::hayLecturas() const
{
    using namespace ControlesTabControllerInterno;
    if (!_controles)
        return false;
    for (auto c : categoriasLectura)
        if (_controles->hayDeCategoria(c))
            return true;
    return false;
}

bool ControlesTabController::tipoDisponible(FiltroTipo tipo) const
{
    // Without a controller only the "all" filter remains available.
    if (!_controles)
        return tipo == FiltroTipo::todos;
    switch (tipo) {
    case FiltroTipo::todos:
        return true;
    case FiltroTipo::consignas:
        return _controles->hayConsignas();
    case FiltroTipo::comandos:
        return _controles->hayComandos();
    case FiltroTipo::lecturas:
        return hayLecturas();
    }
    return false;
}

bool ControlesTabController::mostrarFiltroTipo() const
{
    if (!_controles)
        return false;
    // The type filter appears only when there is something to choose between: setpoints and
    // commands without readings give 1 + 1 + 0 = 2 and show it, while readings alone give 1 and
    // hide it.
    return int(_controles->hayConsignas()) + int(_controles->hayComandos()) + int(hayLecturas()) >= 2;
}

bool ControlesTabController::mostrarFiltroEquipo() const
{
    return _controles && _controles->controles().size() > 1;
}

bool ControlesTabController::puedeAjustar(const ControlDravium& control,
                                          const ParametroControl& parametro) const
{
    // Configuration parameters depend on a different device permission from the rest, and neither
    // counts unless the tab itself may modify.
    return _puedeModificar &&
           (parametro.categoria == CategoriaParametro::configuracion ? control.permisoConfiguracion()
                                                                     : control.permisoAjustes());
}

bool ControlesTabController::puedeEscribirComandos(const ControlDravium& control) const
{
    return _puedeModificar && control.permisoComandos();
}

// ─── Filtros ────────────────────────────────────────────────────────────────────────────────────

void ControlesTabController::setFiltroTipo(FiltroTipo filtro)
{
    _filtroTipo = filtro;
    // Changing the filter closes any open edit, since its parameter may no longer be among the
    // visible ones.
    _editando.reset();
}

void ControlesTabController::setFiltroEquipo(std::optional<QString> controlUuid)
{
    _filtroEquipo = std::move(controlUuid);
    _editando.reset();
}

// ─── Tarjetas desplegadas ───────────────────────────────────────────────────────────────────────

QString ControlesTabController::claveDesplegado(const QString& controlUuid) const
{
    const auto instalacion = _controles ? _controles->instalacionId() : std::nullopt;
    // The installation is part of the key, so saved states don't mix between installations:
    // installation 12 with device "a1" gives "12_a1", and no installation gives "null_a1".
    return (instalacion ? QString::number(*instalacion) : u"null"_s) + u"_"_s + controlUuid;
}

bool ControlesTabController::desplegada(const ControlDravium& control) const
{
    // An offline device shows closed, but its key stays in the set, so the card opens again once
    // the device is back online.
    return control.enLinea && _desplegados.contains(claveDesplegado(control.uuid));
}

ControlesTabController::Alternado ControlesTabController::alternarDesplegado(const QString& controlUuid)
{
    const ControlDravium* control = _controles ? _controles->control(controlUuid) : nullptr;
    if (!control)
        return Alternado::nada;
    if (!control->enLinea)
        return Alternado::sinConexion;
    const QString clave = claveDesplegado(controlUuid);
    const bool ahora = !_desplegados.contains(clave);
    if (ahora)
        _desplegados.insert(clave);
    else
        _desplegados.remove(clave);
    // The new state is stored even when it is false, overwriting an earlier true. A failed write
    // is only logged: the change in memory stands and the result is still `cambiado`.
    if (_caja)
        if (auto r = _caja->poner(ClaveCaja(clave), nlohmann::ordered_json(ahora)); !r)
            qCDebug(registroControlesTabController).noquote()
                << u"[ControlesTab] Error guardando desplegado: "_s + r.error().mensaje;
    return Alternado::cambiado;
}

// ─── Avisos sin conexión ────────────────────────────────────────────────────────────────────────

bool ControlesTabController::conAviso(const ControlDravium& control) const
{
    return !control.enLinea && _avisosSinConexion.contains(control.uuid);
}

void ControlesTabController::avisarSinConexion(const QString& controlUuid)
{
    _sacudidas[controlUuid] += 1;
    _avisosSinConexion.insert(controlUuid);
    // A repeated notice discards the running timer, so the full duration counts again from the
    // latest attempt.
    if (Temporizador* viejo = _temporizadoresAviso.take(controlUuid))
        delete viejo;
    auto* t = new Temporizador(this);
    t->setUnaVez(true);
    t->setIntervalo(duracionAviso);
    _temporizadoresAviso.insert(controlUuid, t);
    connect(t, &Temporizador::disparado, this, [this, controlUuid, t] {
        // The entry is removed before the signal goes out, so a receiver that raises the notice
        // again won't find and delete the timer that is still emitting. `deleteLater` is used for
        // the same reason.
        if (_temporizadoresAviso.value(controlUuid) == t)
            _temporizadoresAviso.remove(controlUuid);
        t->deleteLater();
        _avisosSinConexion.remove(controlUuid);
        emit avisoVencido(controlUuid);
    });
    t->iniciar();
}

// ─── Edición en línea ───────────────────────────────────────────────────────────────────────────

void ControlesTabController::editar(const ControlDravium& control, const ParametroControl& parametro)
{
    _editando = ClaveParametro{control.uuid, parametro.id};
    _campo = parametro.valor ? ValidacionControl::formatear(*parametro.valor) : QString();
    // The field text and the chosen option both start from the current value; a parameter without
    // one starts with an empty field and no option.
    _opcionElegida = parametro.valor;
}

void ControlesTabController::cancelarEdicion()
{
    // Only the edited key is cleared; the field and option keep their contents until the next
    // `editar` overwrites them.
    _editando.reset();
}

void ControlesTabController::sumar(const ParametroControl& parametro, double paso)
{
    // The step is applied using the controller's current copy of the parameter, falling back to
    // the caller's copy when there is no open edit or the parameter is gone.
    const ParametroControl* actual =
        _editando && _controles ? _controles->parametro(_editando->controlUuid, parametro.id) : nullptr;
    _campo = ValidacionControl::formatear(
        ValidacionControl::sumarPaso(actual ? *actual : parametro, _campo, paso));
    ++_pulso;
}

std::optional<double> ControlesTabController::propuesta(const ParametroControl& parametro) const
{
    return ValidacionControl::valorPropuesto(
        ValidacionControl::esDeOpciones(ValidacionControl::opcionesDe(parametro)), _opcionElegida, _campo);
}

// Returns a copy, so the caller can keep it while the controller's data changes; if the parameter
// no longer exists, the one passed in comes back.
ParametroControl ControlesTabController::vivo(const QString& controlUuid,
                                              const ParametroControl& parametro) const
{
    if (const ParametroControl* p = _controles ? _controles->parametro(controlUuid, parametro.id) : nullptr)
        return *p;
    return parametro;
}

ValidacionControl::Comprobacion
ControlesTabController::comprobarPropuesta(const ParametroControl& parametro) const
{
    // This flag decides both where the value comes from, the chosen option or the typed text, and
    // how it is checked, so both calls must receive the same one.
    const bool deOpciones = ValidacionControl::esDeOpciones(ValidacionControl::opcionesDe(parametro));
    return ValidacionControl::comprobar(
        parametro, deOpciones, ValidacionControl::valorPropuesto(deOpciones, _opcionElegida, _campo));
}
