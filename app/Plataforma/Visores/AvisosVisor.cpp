/*
 * Keeps one process-wide display function and hands it each error, after logging the message.
 */
#include "Plataforma/Visores/AvisosVisor.h"

#include "Plataforma/Visores/TokensVisores.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAvisosVisor, "AvisosVisor")

namespace AvisosVisorInterno {
AvisosVisor::Mostrar& registrada()
{
    // A local static is built on first use, so registration does not depend on the initialisation
    // order of globals in other files.
    static AvisosVisor::Mostrar mostrar;
    return mostrar;
}
} // namespace AvisosVisorInterno

void AvisosVisor::registrar(Mostrar mostrar)
{
    AvisosVisorInterno::registrada() = std::move(mostrar);
}

void AvisosVisor::error(QWidget* contexto, const QString& mensaje)
{
    qCDebug(lcAvisosVisor).noquote() << mensaje;
    if (const auto& mostrar = AvisosVisorInterno::registrada())
        mostrar(contexto, mensaje, QString(QChar(0xe000)), QColor::fromRgba(TokensVisores::rojoError));
}
