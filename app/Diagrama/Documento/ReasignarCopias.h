#pragma once

#include "ElementoDiagrama.h"

#include <QHash>

// Tras copiar un lote de elementos con ids nuevos (`nuevos`: id viejo → id nuevo), apunta los
// anclajes de las tuberías y los huecos a las copias; lo que apuntaba a un elemento no copiado queda
// libre. Mismo tamaño y orden; los ids no se tocan.
QList<PunteroElemento> reasignarCopias(const QList<PunteroElemento>& elementos,
                                       const QHash<QString, QString>& nuevos);
