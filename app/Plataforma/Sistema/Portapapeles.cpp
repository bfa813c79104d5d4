/*
 * Reads and writes plain text on the system clipboard through Qt, which needs a running
 * QGuiApplication.
 */
#include "Portapapeles.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Portapapeles {

QCoro::Task<bool> escribirTexto(QString texto)
{
    QClipboard* portapapeles = QGuiApplication::clipboard();
    if (!portapapeles)
        co_return false;
    // No step here suspends, so the task finishes without a trip through the event loop.
    portapapeles->setText(texto, QClipboard::Clipboard);
    co_return true;
}

QString leerTexto()
{
    const QClipboard* portapapeles = QGuiApplication::clipboard();
    // An empty string can mean no clipboard or no text.
    return portapapeles ? portapapeles->text(QClipboard::Clipboard) : QString();
}

} // namespace Portapapeles
