/*
 * Reads the stored flag, then hands the shared movement object its value and a callback that
 * writes later changes back.
 */
#include "PreferenciaMovimiento.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QDebug>

namespace PreferenciaMovimientoInterno {

const QString caja = QStringLiteral("preferencias_interfaz");
const QString clave = QStringLiteral("reducirMovimiento");

} // namespace PreferenciaMovimientoInterno

void cargarPreferenciaMovimiento(AlmacenCajas& almacen)
{
    using namespace PreferenciaMovimientoInterno;
    auto abierta = almacen.abrir(caja);
    if (!abierta)
        qDebug().noquote() << QStringLiteral("[Movimiento] No se pudo abrir la caja de preferencias");
    // A box that did not open, a missing key and a stored false all give false.
    const bool reducir = abierta && (*abierta)->obtenerO(ClaveCaja(clave), false) == true;
    // The callback holds `almacen` by reference, so the store must outlive it.
    Movimiento::instancia().cargarAjuste(reducir, [&almacen](bool valor) {
        auto c = almacen.abrir(caja);
        if (!c || !(*c)->poner(ClaveCaja(clave), valor))
            qDebug().noquote() << QStringLiteral("[Movimiento] No se pudo guardar «Reducir movimiento»");
    });
}
