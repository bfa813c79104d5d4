#include "AtajosBus.h"

AtajosBus* AtajosBus::instancia()
{
    static AtajosBus* bus = new AtajosBus; // vive lo que el proceso
    return bus;
}

void AtajosBus::pedirBuscar()
{
    auto* bus = instancia();
    emit bus->buscarCambiado(++bus->_buscar);
}

void AtajosBus::pedirRefrescar()
{
    auto* bus = instancia();
    emit bus->refrescarCambiado(++bus->_refrescar);
}

void AtajosBus::pedirVolverRaiz()
{
    auto* bus = instancia();
    emit bus->volverRaizCambiado(++bus->_volverRaiz);
}

int AtajosBus::buscar()
{
    return instancia()->_buscar;
}
int AtajosBus::refrescar()
{
    return instancia()->_refrescar;
}
int AtajosBus::volverRaiz()
{
    return instancia()->_volverRaiz;
}

std::optional<QString> AtajosBus::pestanaActiva()
{
    return instancia()->_pestanaActiva;
}

void AtajosBus::setPestanaActiva(std::optional<QString> clave)
{
    instancia()->_pestanaActiva = std::move(clave);
}

bool AtajosBus::esActiva(const QString& clave)
{
    const auto& activa = instancia()->_pestanaActiva;
    return activa && activa->compare(clave, Qt::CaseSensitive) == 0;
}
