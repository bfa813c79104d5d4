/*
 * Closes a load: it stores what the load gave, or leaves the older value if it gave nothing, then
 * resumes its waiters.
 */
#include "Vivo/Valores/PrecargaDiagrama.h"

void PrecargaDiagrama::terminar(const QString& clave, const std::shared_ptr<Carga>& carga, std::any resultado)
{
    carga->terminada = true;
    if (_enCurso.value(clave) == carga)
        _enCurso.remove(clave);
    if (resultado.has_value()) {
        _guardados.insert(clave, Guardado{Reloj::actual().monotonoMs(), resultado});
        carga->resultado = std::move(resultado);
    }
}

void PrecargaDiagrama::despertar(const std::shared_ptr<Carga>& carga)
{
    carga->terminada = true;
    // The list is emptied before resuming, so a resumed coroutine cannot alter the one being
    // walked.
    const auto esperando = std::exchange(carga->esperando, {});
    for (const auto h : esperando)
        h.resume();
}
