/*
 * Trims the text, then matches all of it against a pattern built once.
 */
#include "CorreoValido.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

bool esCorreoValido(const QString& texto)
{
    static const QRegularExpression _correoValido(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
    return _correoValido.match(texto.trimmed()).hasMatch();
}
