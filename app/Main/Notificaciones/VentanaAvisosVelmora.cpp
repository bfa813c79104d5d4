/*
 * Every change to the window state ends in cambiar(), which notifies observers, while writing to
 * the box is a separate step through guardar(). Loading and user gestures may come in either
 * order: _cambiadaSinCaja records that state changed before the box was opened, and
 * _escrituraPendiente that a write was asked for too early. cargar() reads both flags to decide
 * whether stored values or the current ones win. mover() and colocar() don't save, so whoever ends
 * such a gesture has to call guardar().
 */
#include "VentanaAvisosVelmora.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcVentanaAvisosVelmora, "VentanaAvisosVelmora")

namespace VentanaAvisosVelmoraInterno {
const QString nombreCaja = u"ventana_avisos_velmora"_s;

// Un número guardado, o el actual si no hay clave; falla con otra cosa.
bool leerNumero(const Caja& caja, const QString& clave, double& destino, QString& error)
{
    // A missing key counts as success and leaves destino untouched, so the caller preloads it with
    // the value to keep.
    const Caja::Json* v = caja.ver(clave);
    if (!v)
        return true;
    if (!v->is_number()) {
        error = u"el valor de \"%1\" no es un número"_s.arg(clave);
        return false;
    }
    destino = v->get<double>();
    return true;
}
} // namespace VentanaAvisosVelmoraInterno

VentanaAvisosVelmora& VentanaAvisosVelmora::instancia()
{
    // The heap object is never deleted, so no destructor runs during static teardown at exit.
    static VentanaAvisosVelmora* ventana = new VentanaAvisosVelmora; // vive lo que el proceso
    return *ventana;
}

VentanaAvisosVelmora::VentanaAvisosVelmora(AlmacenCajas* almacen, QObject* padre)
    : Notificador(padre), _almacen(almacen)
{}

bool VentanaAvisosVelmora::cargada() const
{
    // True once the box has been opened, even if reading its values then failed.
    return _caja != nullptr;
}

QCoro::Task<> VentanaAvisosVelmora::cargar()
{
    using namespace VentanaAvisosVelmoraInterno;
    if (_caja)
        co_return;
    // _almacen is a QPointer, so a store that has been destroyed also falls back to the
    // application's one.
    AlmacenCajas& almacen = _almacen ? *_almacen : AlmacenCajas::instancia();
    auto abierta = almacen.abrir(nombreCaja);
    if (!abierta.ok()) {
        qCDebug(lcVentanaAvisosVelmora).noquote()
            << u"[VentanaAvisosVelmora] No se pudo cargar: "_s + abierta.error().mensaje;
        co_return;
    }
    // Set before the values are read: from here guardar() can write, and later calls to cargar()
    // return at once.
    _caja = abierta.valor();
    if (_cambiadaSinCaja) {
        // El usuario ya movió la ventana: eso manda sobre lo guardado, y se escribe lo que esperaba.
        if (_escrituraPendiente)
            guardar();
        co_return;
    }
    const Caja& caja = *_caja;
    QString error;
    // Locals start from the current values and are committed as a pair, so a bad "y" can't leave a
    // new x next to an old y.
    double x = _posicion.x();
    double y = _posicion.y();
    if (!leerNumero(caja, u"x"_s, x, error) || !leerNumero(caja, u"y"_s, y, error)) {
        qCDebug(lcVentanaAvisosVelmora).noquote() << u"[VentanaAvisosVelmora] No se pudo cargar: "_s + error;
        co_return;
    }
    _posicion = QPointF(x, y);
    double ancho = _tamano.width();
    double alto = _tamano.height();
    if (!leerNumero(caja, u"ancho"_s, ancho, error) || !leerNumero(caja, u"alto"_s, alto, error)) {
        qCDebug(lcVentanaAvisosVelmora).noquote() << u"[VentanaAvisosVelmora] No se pudo cargar: "_s + error;
        co_return;
    }
    _tamano = QSizeF(ancho, alto);
    const Caja::Json* flotante = caja.ver(u"flotante"_s);
    // The type test comes before get<bool>(), which would throw on another JSON type; a missing or
    // non-boolean value means docked.
    _flotante = flotante && flotante->is_boolean() && flotante->get<bool>();
    notificar();
}

void VentanaAvisosVelmora::cambiar()
{
    if (!_caja)
        _cambiadaSinCaja = true;
    notificar();
}

void VentanaAvisosVelmora::sacar(QPointF puntoPantalla)
{
    // Subtracting agarre leaves the pointer over the title: a pointer at (400, 300) in the layer
    // puts the corner at (330, 276).
    _posicion = aCapa(puntoPantalla) - agarre;
    _flotante = true;
    _cerrando = false;
    _arrastrando = true;
    cambiar();
}

QPointF VentanaAvisosVelmora::aCapa(QPointF puntoPantalla) const
{
    if (!_capa || !_capa->isVisible())
        return puntoPantalla;
    return _capa->mapFromGlobal(puntoPantalla);
}

void VentanaAvisosVelmora::mover(QPointF desplazamiento)
{
    _posicion += desplazamiento;
    cambiar();
}

void VentanaAvisosVelmora::colocar(QPointF posicion)
{
    _posicion = posicion;
    cambiar();
}

void VentanaAvisosVelmora::colocar(QPointF posicion, QSizeF tamano)
{
    _posicion = posicion;
    _tamano = tamano;
    cambiar();
}

void VentanaAvisosVelmora::cerrar()
{
    if (!_flotante || _cerrando)
        return;
    _cerrando = true;
    // _cerrando must already be true when guardar() runs, since it stores _flotante && !_cerrando,
    // here false.
    cambiar();
    guardar();
}

void VentanaAvisosVelmora::terminarCierre()
{
    _flotante = false;
    _cerrando = false;
    cambiar();
    guardar();
}

void VentanaAvisosVelmora::finArrastreDesdeMenu()
{
    if (!_arrastrando)
        return;
    _arrastrando = false;
    cambiar();
    guardar();
}

void VentanaAvisosVelmora::guardar()
{
    if (!_caja) {
        _escrituraPendiente = true;
        return;
    }
    // Cleared before writing, so a write that fails below is not left pending.
    _escrituraPendiente = false;
    // Cerrándose ya cuenta como acoplada: si la aplicación se cierra a media animación, vuelve al menú.
    const std::pair<QString, Caja::Json> valores[] = {
        {u"flotante"_s, _flotante && !_cerrando},
        {u"x"_s, _posicion.x()},
        {u"y"_s, _posicion.y()},
        {u"ancho"_s, _tamano.width()},
        {u"alto"_s, _tamano.height()},
    };
    for (const auto& [clave, valor] : valores) {
        const auto r = _caja->poner(clave, valor);
        // The keys go one by one and the first failure ends the loop, leaving the remaining ones
        // unwritten.
        if (!r.ok()) {
            qCDebug(lcVentanaAvisosVelmora).noquote()
                << u"[VentanaAvisosVelmora] No se pudo guardar: "_s + r.error().mensaje;
            return;
        }
    }
}
