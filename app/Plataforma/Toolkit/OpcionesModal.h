#pragma once

#include "app_export.h"

#include "Transicion.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>

#include <optional>

// Ruta modal dentro de la ventana: una barrera sobre las rutas de debajo y el contenido centrado.
struct APP_EXPORT OpcionesModal
{
    // Color de la barrera cuando la ruta está del todo abierta (se funde con la transición).
    QColor colorBarrera = QColor(0, 0, 0, 138);
    // Desenfoque gaussiano de lo que queda detrás (sigma en px con la ruta abierta; 0: ninguno).
    // Crece con el progreso sin curva de la transición.
    double sigmaDesenfoque = 0.0;
    // Guarda lo que queda detrás al abrirse aunque no lo desenfoque (el contenido lo lee con
    // `FondoModal::de` para su propio cristal).
    bool conFondo = false;
    // Un clic en la barrera (fuera del contenido) cierra la ruta sin resultado.
    bool cerrarAlPulsarFuera = true;
    // Escape (que el contenido no se quede) cierra la ruta sin resultado; sin valor, cuando la cierra
    // un clic en la barrera.
    std::optional<bool> cerrarConEscape;
    // Si lo hay, un clic en la barrera o Escape le preguntan antes de cerrar: verdadero retiene la ruta
    // abierta (quien lo da decide luego si la cierra).
    std::function<bool()> retenerCierre;
    // Nombre accesible de la barrera ("Cerrar").
    QString etiquetaBarrera;
    // Tamaño del contenido; sin valor, su sizeHint, nunca mayor que el navegador.
    std::optional<QSize> tamano;
    // Entrada del contenido; la barrera y el desenfoque siguen su duración.
    Transicion transicion = Transicion::fundido(std::chrono::milliseconds(150));
};
