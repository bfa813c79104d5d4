/*
 * Ties a route to a one-shot result: the first conclusion fulfils it and emits `sacada`, while
 * destruction fulfils a pending one empty so that its waiters resume.
 */
#include "Ruta.h"

#include "Navegador.h"

Ruta::Ruta(Navegador* navegador, QWidget* pagina, Transicion transicion, std::optional<OpcionesModal> modal)
    : QObject(navegador), _pagina(pagina), _transicion(std::move(transicion)), _modal(std::move(modal))
{}

Ruta::~Ruta()
{
    _resultado.cumplir(std::nullopt);
}

const Transicion& Ruta::transicion() const
{
    return _modal ? _modal->transicion : _transicion;
}

QCoro::Task<std::optional<QVariant>> Ruta::resultado() const
{
    // Copied into the coroutine because `this` may be gone when it resumes.
    const auto aviso = _resultado;
    co_return co_await aviso;
}

void Ruta::concluir(std::optional<QVariant> resultado)
{
    if (!activa())
        return;
    // Fulfilled before the signal so that slots already see `activa()` as false.
    _resultado.cumplir(std::move(resultado));
    emit sacada();
}
