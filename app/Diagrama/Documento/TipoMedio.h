#pragma once

#include <QString>

// Clase de medio de una URL o ruta; no se guarda.
enum class TipoMedio
{
    imagen,
    svg,
    video
};

// Por la extensión del camino (sin consulta ni fragmento), sin distinguir mayúsculas.
TipoMedio tipoMedioDe(const QString& url);
