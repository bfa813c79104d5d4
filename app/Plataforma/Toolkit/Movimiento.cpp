#include "Movimiento.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <QLoggingCategory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Movimiento& Movimiento::instancia()
{
    static Movimiento* unica = new Movimiento();
    return *unica;
}

bool Movimiento::animacionesDesactivadas() const
{
    if (_forzado)
        return *_forzado;
    if (_reducir)
        return true;
#ifdef Q_OS_WIN
    BOOL activas = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &activas, 0))
        return activas == FALSE;
#endif
    return false;
}

void Movimiento::forzar(std::optional<bool> desactivadas)
{
    if (_forzado == desactivadas)
        return;
    _forzado = desactivadas;
    emit cambiado();
}

namespace MovimientoInterno {

const QString caja = QStringLiteral("preferencias_interfaz");
const QString clave = QStringLiteral("reducirMovimiento");

} // namespace MovimientoInterno

void Movimiento::cargarAjuste(AlmacenCajas& almacen)
{
    _almacen = &almacen;
    auto abierta = almacen.abrir(MovimientoInterno::caja);
    const bool antes = animacionesDesactivadas();
    _reducir = abierta && (*abierta)->obtenerO(ClaveCaja(MovimientoInterno::clave), false) == true;
    if (!abierta)
        qDebug().noquote() << QStringLiteral("[Movimiento] No se pudo abrir la caja de preferencias");
    if (antes != animacionesDesactivadas())
        emit cambiado();
}

void Movimiento::fijarReducirMovimiento(bool reducir)
{
    if (reducir == _reducir)
        return;
    const bool antes = animacionesDesactivadas();
    _reducir = reducir;
    if (_almacen) {
        auto abierta = _almacen->abrir(MovimientoInterno::caja);
        if (!abierta || !(*abierta)->poner(ClaveCaja(MovimientoInterno::clave), reducir))
            qDebug().noquote() << QStringLiteral("[Movimiento] No se pudo guardar «Reducir movimiento»");
    }
    if (antes != animacionesDesactivadas())
        emit cambiado();
}
