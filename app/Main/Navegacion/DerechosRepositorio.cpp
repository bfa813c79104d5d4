/*
 * Fetches one user's row by id and hands it to DerechosUsuario::desdeFila, turning a failed
 * request into text for the caller.
 */
#include "DerechosRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

using namespace Qt::StringLiterals;

DerechosRepositorio::DerechosRepositorio(QObject* padre) : QObject(padre) {}

bool DerechosRepositorio::disponible() const
{
    return ClienteBackend::instancia() != nullptr;
}

// Tras la espera no toca nada del repositorio.
QCoro::Task<Resultado<DerechosUsuario, QString>> DerechosRepositorio::leer(QString usuarioId)
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    // Tested here too, as leer can be called without asking disponible first.
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    // The column list comes from the class that parses the row, which keeps query and parser
    // together.
    auto respuesta = co_await cliente->desde(u"usuarios"_s)
                         .select(QString::fromUtf8(DerechosUsuario::columnas()))
                         .eq(u"id"_s, usuarioId)
                         .unico()
                         .ejecutar();
    if (!respuesta.ok())
        co_return respuesta.error().texto();
    co_return DerechosUsuario::desdeFila(respuesta.valor().datos);
}
