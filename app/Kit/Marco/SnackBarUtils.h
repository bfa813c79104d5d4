#pragma once

#include "app_export.h"

#include "TokensMensaje.h"

#include <QColor>
#include <QString>

#include <chrono>

class QWidget;

// Mensajes cortos: una tarjeta que sube por abajo del overlay del navegador más cercano, se queda
// unos segundos y se va sola. Cada llamada añade su propia tarjeta encima de las que sigan a la
// vista: sin cola, sin reemplazo y sin cierre anticipado.
class APP_EXPORT SnackBarUtils
{
public:
    // `contexto`: un widget de la pantalla que llama; `icono`: el glifo de "Material Icons Round"
    // (p. ej. u"\ue86c"_s), o vacío para un mensaje solo de texto; `duracion`: desde la llamada hasta
    // que la tarjeta empieza a irse.
    static void mostrar(QWidget* contexto, const QString& mensaje, const QString& icono,
                        QColor fondo = QColor::fromRgba(TokensMensaje::fondoPorDefecto),
                        std::chrono::milliseconds duracion = TokensMensaje::duracionPorDefecto);

    // Nombre de objeto de cada tarjeta en el overlay.
    static const char* const nombreTarjeta;
};
