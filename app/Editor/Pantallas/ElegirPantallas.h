#pragma once

#include "app_export.h"

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

struct OpcionesElegirPantallas
{
    QString titulo = QStringLiteral("Poner en otras pantallas");
    QString subtitulo = QStringLiteral("En el mismo sitio. Marca las pantallas que quieras.");
    // Vacío: "Poner en N pantallas".
    QString textoAceptar;
    // Empieza con las últimas elegidas marcadas y recuerda lo que se elija.
    bool recordar = true;
};

// Elegir varias pantallas de una rejilla de miniaturas: las de `pantallas` en su orden salvo la de id
// `fuera`. El conjunto de ids marcados, o nada si se canceló o se cerró. Con `recordar`, una elección no
// vacía queda como las últimas elegidas para toda la ejecución (no se guarda). Reanuda en el hilo de la
// interfaz al cerrarse el diálogo.
APP_EXPORT QCoro::Task<std::optional<QSet<QString>>> elegirPantallas(QWidget* contexto,
                                                                     std::optional<QString> fuera,
                                                                     QList<PantallaDiagrama> pantallas,
                                                                     OpcionesElegirPantallas opciones = {});

namespace ElegirPantallas {
// La línea de estado con `marcadas` de `listadas`.
APP_EXPORT QString textoEstado(int marcadas, int listadas);
// El botón principal con `n` marcadas.
APP_EXPORT QString textoBoton(const QString& textoAceptar, int n);
// Las últimas elegidas con `recordar` (vacío al empezar).
APP_EXPORT QSet<QString> ultimas();

inline constexpr double anchoDialogo = 620;
inline constexpr double anchoMaximoTarjeta = 190;
inline constexpr double proporcionTarjeta = 1.25;
inline constexpr int separacion = 10;
inline constexpr int altoMaximoRejilla = 400;
} // namespace ElegirPantallas
