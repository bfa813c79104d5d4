/*
 * Looks up a host name with a time limit and returns either its addresses or a typed error. The
 * lookup callback and the waiting coroutine share one event, which is fulfilled by the reply or,
 * when time runs out, by hand. The yes-or-no check is built on the full search.
 */
#include "Conectividad.h"

#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <QHostInfo>
#include <QObject>

#include <memory>

using namespace Qt::StringLiterals;

namespace ConectividadInterno {

// Wraps the event in a task so it can be passed to conLimite; taking it by value gives the
// coroutine its own copy.
QCoro::Task<QHostInfo> respuesta(Suceso<QHostInfo> aviso)
{
    co_return co_await aviso;
}

} // namespace ConectividadInterno

namespace Conectividad {

QCoro::Task<Resultado<QList<QHostAddress>, ErrorBusqueda>> buscar(QString host,
                                                                  std::chrono::milliseconds limite)
{
    using R = Resultado<QList<QHostAddress>, ErrorBusqueda>;
    if (host.trimmed().isEmpty())
        co_return R(ErrorBusqueda{ErrorBusqueda::Tipo::Fallo, u"Sin nombre de host"_s});
    // El contexto vive mientras dure la espera; al destruirlo se desconecta la búsqueda.
    auto contexto = std::make_unique<QObject>();
    Suceso<QHostInfo> aviso;
    const int id = QHostInfo::lookupHost(host, contexto.get(),
                                         [aviso](const QHostInfo& info) mutable { aviso.cumplir(info); });
    const auto info = co_await conLimite(ConectividadInterno::respuesta(aviso), limite);
    if (!info) {
        QHostInfo::abortHostLookup(id);
        // Acaba también la espera de la búsqueda, para que no quede colgada.
        aviso.cumplir(QHostInfo());
        co_return R(ErrorBusqueda{ErrorBusqueda::Tipo::Tiempo, u"Sin respuesta de %1 a tiempo"_s.arg(host)});
    }
    if (info->error() != QHostInfo::NoError)
        co_return R(ErrorBusqueda{ErrorBusqueda::Tipo::Fallo, info->errorString()});
    // A lookup can end without error and still bring no addresses, so a successful result holds at
    // least one.
    if (info->addresses().isEmpty())
        co_return R(ErrorBusqueda{ErrorBusqueda::Tipo::SinRespuesta, u"%1 no tiene direcciones"_s.arg(host)});
    co_return R(info->addresses());
}

QCoro::Task<bool> resuelve(QString host, std::chrono::milliseconds limite)
{
    const auto resultado = co_await buscar(host, limite);
    // first() needs a non-empty list, which buscar guarantees whenever ok() is true; hence the
    // order of the tests.
    co_return resultado.ok() && !resultado.valor().first().isNull();
}

} // namespace Conectividad
