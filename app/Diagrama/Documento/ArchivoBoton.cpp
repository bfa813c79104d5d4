/*
 * Takes the extension from the visible name, not the path.
 */
#include "ArchivoBoton.h"

QString ArchivoBoton::extension() const
{
    const qsizetype punto = _nombre.lastIndexOf(u'.');
    return punto < 0 ? QString() : _nombre.mid(punto + 1).toLower();
}
