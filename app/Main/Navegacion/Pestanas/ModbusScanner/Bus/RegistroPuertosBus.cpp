#include "RegistroPuertosBus.h"

RegistroPuertosBus& RegistroPuertosBus::instancia()
{
    static RegistroPuertosBus registro;
    return registro;
}

bool RegistroPuertosBus::reservar(const QString& nombre, const void* dueno, Marca abandonado)
{
    std::unique_lock bloqueo(_cerrojo);
    auto it = _puertos.find(nombre);
    if (it != _puertos.end() && it->second.dueno != dueno) {
        const bool deAbandonado = it->second.abandonado && it->second.abandonado->load();
        if (!deAbandonado)
            return false;
        const bool suelto = _liberado.wait_for(bloqueo, std::chrono::milliseconds(esperaPuertoAbandonadoMs),
                                               [&] { return _puertos.find(nombre) == _puertos.end(); });
        if (!suelto)
            return false;
    }
    _puertos[nombre] = Entrada{dueno, std::move(abandonado)};
    return true;
}

void RegistroPuertosBus::liberar(const QString& nombre, const void* dueno)
{
    {
        const std::lock_guard bloqueo(_cerrojo);
        const auto it = _puertos.find(nombre);
        if (it == _puertos.end() || it->second.dueno != dueno)
            return;
        _puertos.erase(it);
    }
    _liberado.notify_all();
}

bool RegistroPuertosBus::ocupado(const QString& nombre) const
{
    const std::lock_guard bloqueo(_cerrojo);
    return _puertos.count(nombre) != 0;
}
