#pragma once

#include "app_export.h"

#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <any>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Caché de una vista de diagrama: series de histórico y listas de alarmas por clave, compartida por el
// precargador y los elementos. Los valores no se borran nunca, solo envejecen; cada clave tiene como
// mucho una carga en curso, a la que esperan todos los que la piden mientras tanto.
class APP_EXPORT PrecargaDiagrama : public QObject
{
    Q_OBJECT
public:
    using Duracion = std::chrono::milliseconds;
    template <typename T> using Cargador = std::function<QCoro::Task<std::optional<T>>()>;

    // Lo que se espera a un cargador antes de rendirse.
    static constexpr std::chrono::seconds limiteCarga{40};

    explicit PrecargaDiagrama(QObject* padre = nullptr) : QObject(padre) {}

    // El valor guardado de tipo T más joven que `frescura`, al momento; si no, el de la carga en curso
    // de la clave o el de una nueva con `cargador`. Una carga que no da nada, falla o pasa de
    // `limiteCarga` deja lo guardado como estaba y da el último valor guardado de cualquier edad.
    // Reanuda en el hilo de la interfaz; tras esperar solo toca la caché si sigue viva.
    template <typename T>
    QCoro::Task<std::optional<T>> obtener(QString clave, Duracion frescura, Cargador<T> cargador);

    template <typename T> std::optional<T> reciente(const QString& clave, Duracion frescura) const
    {
        const auto g = _guardados.constFind(clave);
        if (g == _guardados.cend() || edad(*g) >= frescura)
            return std::nullopt;
        return deTipo<T>(g->valor);
    }

    template <typename T> std::optional<T> cualquiera(const QString& clave) const
    {
        const auto g = _guardados.constFind(clave);
        if (g == _guardados.cend())
            return std::nullopt;
        return deTipo<T>(g->valor);
    }

    template <typename T> bool vigente(const QString& clave, Duracion frescura) const
    {
        return reciente<T>(clave, frescura).has_value();
    }

    // Cargas en curso (para las pruebas).
    qsizetype cargasEnCurso() const { return _enCurso.size(); }

private:
    struct Guardado
    {
        Duracion cuando;
        std::any valor;
    };

    // Una carga en curso: su resultado (vacío si no dio nada) y las corrutinas que lo esperan.
    struct Carga
    {
        bool terminada = false;
        std::any resultado;
        std::vector<std::coroutine_handle<>> esperando;
    };

    // Espera al final de una carga. Guarda un puntero: QCoro copia el objeto que se espera.
    struct FinDeCarga
    {
        Carga* carga;

        bool await_ready() const noexcept { return carga->terminada; }
        void await_suspend(std::coroutine_handle<> h) { carga->esperando.push_back(h); }
        void await_resume() const noexcept {}
    };

    template <typename T> static std::optional<T> deTipo(const std::any& valor)
    {
        if (const T* v = std::any_cast<T>(&valor))
            return *v;
        return std::nullopt;
    }

    Duracion edad(const Guardado& g) const { return Reloj::actual().monotonoMs() - g.cuando; }

    // Cierra la carga con su resultado, guarda lo que haya dado y despierta a quien espera.
    void terminar(const QString& clave, const std::shared_ptr<Carga>& carga, std::any resultado);
    static void despertar(const std::shared_ptr<Carga>& carga);

    template <typename T>
    static QCoro::Task<> conducir(QPointer<PrecargaDiagrama> cache, QString clave,
                                  std::shared_ptr<Carga> carga, Cargador<T> cargador);

    QHash<QString, Guardado> _guardados;
    QHash<QString, std::shared_ptr<Carga>> _enCurso;
};

template <typename T>
QCoro::Task<> PrecargaDiagrama::conducir(QPointer<PrecargaDiagrama> cache, QString clave,
                                         std::shared_ptr<Carga> carga, Cargador<T> cargador)
{
    std::any resultado;
    try {
        // Pasado el límite no hay valor, y el resultado tardío se descarta.
        std::optional<std::optional<T>> valor = co_await conLimite(cargador(), limiteCarga);
        if (valor && *valor)
            resultado = std::move(**valor);
    } catch (...) {
        // Un cargador que falla cuenta como uno que no da nada.
    }
    if (cache)
        cache->terminar(clave, carga, std::move(resultado));
    else
        carga->terminada = true;
    despertar(carga);
}

template <typename T>
QCoro::Task<std::optional<T>> PrecargaDiagrama::obtener(QString clave, Duracion frescura,
                                                        Cargador<T> cargador)
{
    if (auto valor = reciente<T>(clave, frescura))
        co_return valor;
    QPointer<PrecargaDiagrama> vivo(this);
    std::shared_ptr<Carga> carga = _enCurso.value(clave);
    if (!carga) {
        carga = std::make_shared<Carga>();
        _enCurso.insert(clave, carga);
        // La carga despierta a quien espere aunque la caché ya no exista.
        conducir<T>(vivo, clave, carga, std::move(cargador));
    }
    co_await FinDeCarga{carga.get()};
    if (!vivo)
        co_return std::nullopt;
    if (auto valor = deTipo<T>(carga->resultado))
        co_return valor;
    co_return cualquiera<T>(clave);
}
