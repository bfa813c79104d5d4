/*
 * Writes a ready-made line to the given logging category, as debug or warning, unquoted.
 */
#include "Registro.h"

namespace Registro {

void depurar(Componente componente, const QString& linea)
{
    qCDebug(componente).noquote() << linea;
}

void avisar(Componente componente, const QString& linea)
{
    qCWarning(componente).noquote() << linea;
}

} // namespace Registro
