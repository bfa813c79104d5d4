#include "SuscripcionAtajos.h"

#include "AtajosBus.h"

SuscripcionAtajos::SuscripcionAtajos(QString clave, QObject* pestana, Accion alBuscar, Accion alRefrescar,
                                     Accion alVolverRaiz)
    : QObject(pestana), _clave(std::move(clave))
{
    auto* bus = AtajosBus::instancia();
    auto conectar = [this, bus](auto senal, Accion accion) {
        if (!accion)
            return;
        connect(bus, senal, this, [this, accion = std::move(accion)] {
            if (AtajosBus::esActiva(_clave))
                accion();
        });
    };
    conectar(&AtajosBus::buscarCambiado, std::move(alBuscar));
    conectar(&AtajosBus::refrescarCambiado, std::move(alRefrescar));
    conectar(&AtajosBus::volverRaizCambiado, std::move(alVolverRaiz));
}
