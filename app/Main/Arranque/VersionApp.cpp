#include "VersionApp.h"

#include <QCoreApplication>

namespace VersionApp {

QString versionProducto()
{
    const QString deAplicacion = QCoreApplication::applicationVersion();
    return deAplicacion.isEmpty() ? QString::fromUtf8(VELMORA_VERSION_PRODUCTO) : deAplicacion;
}

QString version()
{
    return recortar(versionProducto());
}

QString recortar(const QString& producto)
{
    return producto.section(u'+', 0, 0);
}

} // namespace VersionApp
