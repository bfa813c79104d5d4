#pragma once

#include "Esperar.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/CanalesBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/TrabajadorBus.h"

#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// Un trabajo del bus corrido por una prueba sin dueño de la aplicación: un trabajador de verdad en su hilo y
// el canal de respuestas en el de la prueba. Lo que envía (menos los avisos del trabajador) queda en
// `mensajes` en su orden, y `alRecibir` ve cada mensaje al llegar. El trabajador se cuenta desde que se
// arranca; `esperarFin` no vuelve con él acabado hasta que su hilo ha terminado del todo.
class EjecucionTrabajador
{
public:
    template <typename Peticion> void arrancar(void (*entrada)(const Peticion&), Peticion peticion)
    {
        _canal = std::make_unique<CanalRespuesta>();
        _salido = false;
        QObject::connect(_canal.get(), &CanalRespuesta::recibido, [this](const QVariant& m) {
            if (esMensaje<AvisoSalidaTrabajador>(m)) {
                _salido = true;
                return;
            }
            if (esMensaje<EmisorComandos>(m))
                comandos = m.value<EmisorComandos>();
            mensajes.push_back(m);
            if (alRecibir)
                alRecibir(m);
        });
        peticion.puertoRespuesta = _canal->emisor();
        _trabajador = TrabajadorBus::iniciar(entrada, std::move(peticion), _canal->emisor());
    }

    // true si acabó por sí mismo dentro del plazo; si no, lo abandona y espera a que su hilo acabe.
    bool esperarFin(int plazoMs = 120000)
    {
        const bool acabado = esperarQue([this] { return _salido && _trabajador.isNull(); }, plazoMs);
        if (!acabado && _trabajador) {
            _trabajador->abandonar();
            if (alAbandonar)
                alAbandonar();
            esperarQue([this] { return _trabajador.isNull(); }, 10000);
        }
        return acabado;
    }

    template <typename Peticion> bool correr(void (*entrada)(const Peticion&), Peticion peticion)
    {
        arrancar(entrada, std::move(peticion));
        return esperarFin();
    }

    template <typename T> std::vector<T> de() const
    {
        std::vector<T> lista;
        for (const QVariant& m : mensajes) {
            if (esMensaje<T>(m))
                lista.push_back(m.value<T>());
        }
        return lista;
    }

    std::vector<QVariant> mensajes;
    std::function<void(const QVariant&)> alRecibir;
    // Lo que suelta lo que tenga colgado al trabajador antes de esperar su hilo (la línea del bus en
    // proceso).
    std::function<void()> alAbandonar;
    EmisorComandos comandos;

private:
    std::unique_ptr<CanalRespuesta> _canal;
    bool _salido = false;
    QPointer<TrabajadorBus> _trabajador;
};
