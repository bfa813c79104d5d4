/*
 * Keeps one table for the whole process, from channel name to handler, and passes calls through
 * it. registrar changes the table and invocar looks the channel up again on each call.
 */
#include "Mensajero.h"

#include <QHash>

namespace MensajeroInterno {

QHash<QString, ManejadorMetodos>& canales()
{
    // Built on first use, so static objects in other units can register before main starts.
    static QHash<QString, ManejadorMetodos> unicos;
    return unicos;
}

} // namespace MensajeroInterno

void Mensajero::registrar(const QString& canal, ManejadorMetodos manejador)
{
    if (manejador)
        MensajeroInterno::canales().insert(canal, std::move(manejador));
    else
        MensajeroInterno::canales().remove(canal);
}

bool Mensajero::registrado(const QString& canal)
{
    return MensajeroInterno::canales().contains(canal);
}

QFuture<RespuestaMetodo> Mensajero::invocar(const QString& canal, const QString& metodo,
                                            const QVariant& argumentos)
{
    // Copia: el manejador puede registrar o quitar canales mientras atiende.
    const ManejadorMetodos manejador = MensajeroInterno::canales().value(canal);
    if (!manejador)
        return QtFuture::makeReadyFuture(RespuestaMetodo::noImplementado());
    return manejador(metodo, argumentos);
}
