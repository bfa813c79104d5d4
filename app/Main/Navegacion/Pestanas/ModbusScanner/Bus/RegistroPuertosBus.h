#pragma once

#include "app_export.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

// Qué adaptador tiene abierto cada puerto, para todo el proceso. Un trabajo que abre un puerto que otro
// tiene abierto no lo abre (como un puerto serie ocupado), salvo que el dueño sea un trabajador
// abandonado: ese lo cierra en su siguiente paso de espera, y el nuevo espera a que lo suelte (una espera,
// acotada) antes de abrirlo. Así una parada forzada nunca deja un puerto que no vuelva a abrirse, y un
// trabajador atascado dentro del controlador hace fallar la apertura en lugar de colgar a nadie.
class APP_EXPORT RegistroPuertosBus
{
public:
    using Marca = std::shared_ptr<const std::atomic<bool>>;

    static RegistroPuertosBus& instancia();

    // Reserva `nombre` para `dueno`; `abandonado`, la marca de abandono de su trabajador (nula fuera de
    // uno). false si lo tiene otro.
    bool reservar(const QString& nombre, const void* dueno, Marca abandonado);
    void liberar(const QString& nombre, const void* dueno);
    bool ocupado(const QString& nombre) const;

    // Lo que espera, como mucho, a que un trabajador abandonado suelte el puerto.
    static constexpr int esperaPuertoAbandonadoMs = 250;

private:
    struct Entrada
    {
        const void* dueno;
        Marca abandonado;
    };
    mutable std::mutex _cerrojo;
    std::condition_variable _liberado;
    std::map<QString, Entrada> _puertos;
};
