#pragma once

#include "app_export.h"

#include "CanalesBus.h"
#include "RegistroPuertosBus.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// Un trabajo del bus en un hilo suyo con su propio bucle de eventos: recibe una copia de su petición y
// todo lo que produce son mensajes. Al acabar su cómputo envía por el canal de avisos el de error (si
// escapó uno) y el de salida. Se borra solo cuando su hilo acaba.
//
// Pararlo en el acto no tiene forma segura en un hilo: `abandonar` lo marca, y el trabajador lo ve en su
// siguiente paso de espera (2 ms), cierra su puerto y acaba; lo que envíe ya no llega, porque su dueño
// cerró antes el canal.
class APP_EXPORT TrabajadorBus : public QThread
{
    Q_OBJECT
public:
    template <typename Peticion>
    static TrabajadorBus* iniciar(void (*entrada)(const Peticion&), Peticion peticion, EmisorRespuesta avisos)
    {
        auto* trabajador =
            new TrabajadorBus([entrada, copia = std::move(peticion)] { entrada(copia); }, std::move(avisos));
        trabajador->start();
        return trabajador;
    }

    ~TrabajadorBus() override;

    void abandonar();
    bool abandonado() const { return _abandonado->load(); }

    // Desde dentro del cómputo de un trabajador (fuera de uno: nada, nunca abandonado).
    // Atiende las órdenes que esperan en su bucle; false si su trabajador fue abandonado.
    static bool atender();
    static bool abandonadoActual();
    static RegistroPuertosBus::Marca marcaActual();
    // Los trabajadores del proceso aún sin destruir (el hilo de uno que acaba se borra después, en el del
    // dueño).
    static int vivos();

protected:
    void run() override;

private:
    TrabajadorBus(std::function<void()> cuerpo, EmisorRespuesta avisos);

    std::function<void()> _cuerpo;
    EmisorRespuesta _avisos;
    std::shared_ptr<std::atomic<bool>> _abandonado;
};
