#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

// `co_await esperarSenal(objeto, &Clase::senal)`: espera a que `objeto` emita `senal` y da lo que trae, o
// nada si `objeto` se destruye antes (o ya no estaba). Con una señal sin argumentos da `bool` (falso si el
// objeto se fue); con uno, un opcional de ese valor; con varios, un opcional de la tupla.
//
// qCoro(objeto, senal) no vuelve nunca si el objeto se destruye mientras espera: la corrutina y las que la
// esperan quedan sin liberar, y lo que venía detrás (cerrar un cliente, soltar un turno) no se hace. Con
// esta espera, quien espera vuelve siempre y decide qué hacer sin el objeto.
//
// Como qCoro, vuelve desde el bucle de eventos: la señal y la destrucción llegan en cola a un contexto
// propio de la espera, así que quien espera no corre dentro del destructor del objeto ni dentro de su
// emisión. Solo en el hilo del objeto.
namespace EsperaSenalInterno {

template <typename F> struct Senal;
template <typename C, typename... A> struct Senal<void (C::*)(A...)>
{
    using Clase = C;
    using Tupla = std::tuple<std::decay_t<A>...>;
};

template <typename Tupla> struct Resultado
{
    using Tipo = std::optional<Tupla>;
    static Tipo de(std::optional<Tupla>&& v) { return std::move(v); }
};
template <> struct Resultado<std::tuple<>>
{
    using Tipo = bool;
    static Tipo de(std::optional<std::tuple<>>&& v) { return v.has_value(); }
};
template <typename T> struct Resultado<std::tuple<T>>
{
    using Tipo = std::optional<T>;
    static Tipo de(std::optional<std::tuple<T>>&& v)
    {
        return v ? Tipo(std::move(std::get<0>(*v))) : std::nullopt;
    }
};

// Lo que comparten la espera y sus dos conexiones. Las conexiones lo guardan por copia: una llamada en cola
// que llega cuando la espera ya volvió (y quizá ya no existe) solo encuentra `contexto` vacío.
template <typename Tupla> struct Estado
{
    std::optional<Tupla> valor;
    std::coroutine_handle<> esperando;
    QObject* contexto = nullptr;

    void volver()
    {
        if (!contexto)
            return;
        // Se llama desde una llamada a `contexto`: se borra después, y al borrarse quita sus conexiones.
        std::exchange(contexto, nullptr)->deleteLater();
        if (auto h = std::exchange(esperando, {}))
            h.resume();
    }
};

template <typename T, typename F> class Espera
{
    using Tupla = typename Senal<F>::Tupla;

public:
    Espera(T* objeto, F senal) : _objeto(objeto), _senal(senal), _estado(std::make_shared<Estado<Tupla>>()) {}
    // GCC copia el objeto que se espera antes de suspender: las copias comparten el estado, y solo la que
    // suspendió suelta las conexiones al destruirse (si la corrutina se destruye mientras espera).
    Espera(const Espera& o) : _objeto(o._objeto), _senal(o._senal), _estado(o._estado) {}
    Espera& operator=(const Espera&) = delete;
    ~Espera()
    {
        if (_suspendida && _estado->contexto) {
            delete std::exchange(_estado->contexto, nullptr);
            _estado->esperando = {};
        }
    }

    bool await_ready() const noexcept { return _objeto.isNull(); }

    void await_suspend(std::coroutine_handle<> h)
    {
        _suspendida = true;
        _estado->esperando = h;
        _estado->contexto = new QObject;
        QObject::connect(
            _objeto.data(), _senal, _estado->contexto,
            [estado = _estado](const auto&... args) {
                if (!estado->contexto)
                    return;
                estado->valor.emplace(args...);
                estado->volver();
            },
            Qt::QueuedConnection);
        QObject::connect(
            _objeto.data(), &QObject::destroyed, _estado->contexto, [estado = _estado] { estado->volver(); },
            Qt::QueuedConnection);
    }

    typename Resultado<Tupla>::Tipo await_resume() { return Resultado<Tupla>::de(std::move(_estado->valor)); }

private:
    QPointer<T> _objeto;
    F _senal;
    std::shared_ptr<Estado<Tupla>> _estado;
    bool _suspendida = false;
};

} // namespace EsperaSenalInterno

template <typename T, typename F>
requires std::is_base_of_v<typename EsperaSenalInterno::Senal<F>::Clase, T> EsperaSenalInterno::Espera<T, F>
esperarSenal(T* objeto, F senal)
{
    return {objeto, senal};
}
