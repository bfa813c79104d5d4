#pragma once

#include "app_export.h"

#include "ConLimite.h"
#include "Plataforma/Resultado.h"
#include "Reloj.h"
#include "Suceso.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// Desenlace de un elemento de una carga escalonada.
enum class EstadoCarga
{
    cargado,
    fallido,
};

// "EstadoCarga.cargado" / "EstadoCarga.fallido".
APP_EXPORT QString texto(EstadoCarga estado);

// Carga un resultado por elemento de una lista con como mucho 3 cargas en vuelo y 8 s por carga, y los
// entrega estrictamente en el orden de la lista, uno a uno y separados 90 ms. Todo ocurre en el bucle de
// eventos de la interfaz: las tres ranuras son cadenas de corrutinas, no hilos. El estado lo comparten
// las corrutinas en vuelo, así que la carga puede destruirse (o cancelarse) con cargas pendientes: sus
// desenlaces tardíos se descartan. Una carga que vence no se cancela; su resultado tardío se ignora.
template <typename E, typename R> class CargaEscalonada
{
public:
    using Carga = std::function<QCoro::Task<Resultado<R, QString>>(E)>;
    using Revelar = std::function<void(const E&, EstadoCarga, std::optional<R>)>;

    static constexpr int maxSimultaneas = 3;
    static constexpr std::chrono::milliseconds tiempoMaximo{8000};
    static constexpr std::chrono::milliseconds pausaRevelado{90};

    CargaEscalonada(QList<E> elementos, std::function<bool(const E&)> requiereCarga, Carga cargarElemento,
                    Revelar alRevelar)
        : _estado(std::make_shared<Estado>())
    {
        _estado->elementos = std::move(elementos);
        _estado->requiereCarga = std::move(requiereCarga);
        _estado->cargarElemento = std::move(cargarElemento);
        _estado->alRevelar = std::move(alRevelar);
    }
    ~CargaEscalonada() { cancelar(); }
    CargaEscalonada(const CargaEscalonada&) = delete;
    CargaEscalonada& operator=(const CargaEscalonada&) = delete;

    // Arranca las cargas (una vez por instancia). Reanuda tras la última entrega, sin pausa final, o al
    // cancelar.
    QCoro::Task<> iniciar()
    {
        const Suceso<bool> fin = _estado->fin;
        if (_estado->elementos.isEmpty()) {
            fin.cumplir(true);
        } else {
            for (int i = 0; i < maxSimultaneas; ++i)
                siguiente(_estado);
        }
        co_await fin;
    }

    // Ni más cargas ni más entregas; completa `iniciar` si no lo estaba.
    void cancelar()
    {
        _estado->cancelada = true;
        _estado->fin.cumplir(true);
    }

    bool cancelada() const { return _estado->cancelada; }

private:
    struct Estado
    {
        QList<E> elementos;
        std::function<bool(const E&)> requiereCarga;
        Carga cargarElemento;
        Revelar alRevelar;
        int siguienteACargar = 0;
        int siguienteARevelar = 0;
        std::map<int, std::pair<EstadoCarga, std::optional<R>>> resultados;
        bool revelando = false;
        bool cancelada = false;
        Suceso<bool> fin;
    };

    // Una ranura de carga: toma el siguiente elemento mientras queden. Reanuda tras cada carga (o su
    // límite) y comprueba la cancelación antes de seguir.
    static QCoro::Task<> siguiente(std::shared_ptr<Estado> e)
    {
        while (!e->cancelada && e->siguienteACargar < e->elementos.size()) {
            const int i = e->siguienteACargar++;
            const E elemento = e->elementos[i];
            if (!e->requiereCarga(elemento)) {
                listo(e, i, EstadoCarga::cargado, std::nullopt);
                continue;
            }
            auto tarea = e->cargarElemento(elemento);
            auto r = co_await conLimite(std::move(tarea), tiempoMaximo);
            if (r && r->ok())
                listo(e, i, EstadoCarga::cargado, std::move(*r).valor());
            else
                listo(e, i, EstadoCarga::fallido, std::nullopt);
        }
    }

    static void listo(const std::shared_ptr<Estado>& e, int i, EstadoCarga estado, std::optional<R> resultado)
    {
        if (e->cancelada)
            return;
        e->resultados.insert_or_assign(i, std::make_pair(estado, std::move(resultado)));
        revelar(e);
    }

    // Una pasada de entregas; reanuda tras cada pausa de 90 ms.
    static QCoro::Task<> revelar(std::shared_ptr<Estado> e)
    {
        if (e->revelando)
            co_return;
        e->revelando = true;
        while (!e->cancelada) {
            const auto it = e->resultados.find(e->siguienteARevelar);
            if (it == e->resultados.end())
                break;
            const int i = e->siguienteARevelar++;
            auto desenlace = std::move(it->second);
            e->resultados.erase(it);
            e->alRevelar(e->elementos[i], desenlace.first, std::move(desenlace.second));
            if (e->siguienteARevelar >= e->elementos.size()) {
                e->fin.cumplir(true);
                e->revelando = false;
                co_return;
            }
            co_await Reloj::actual().esperar(pausaRevelado);
        }
        e->revelando = false;
    }

    std::shared_ptr<Estado> _estado;
};
