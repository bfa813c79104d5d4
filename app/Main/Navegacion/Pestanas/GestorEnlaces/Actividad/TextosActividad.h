#pragma once

#include "app_export.h"

#include "Vivo/Actividad/EntradaActividad.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Icono de una fila de actividad: el glifo y si se pinta en su forma de contorno.
struct APP_EXPORT IconoFrase
{
    IconoMaterial glifo;
    bool contorno = false;
    bool operator==(const IconoFrase&) const = default;
};

// Frase de una entrada de actividad: trozos que se concatenan tal cual (los destacados van en
// negrita oscura), el equipo de que trata, líneas de detalle, el icono y si es una escritura en un
// equipo. Registro inmutable.
struct APP_EXPORT FraseActividad
{
    struct Parte
    {
        QString texto;
        bool destacado = false;
        bool operator==(const Parte&) const = default;
    };

    QList<Parte> partes;
    std::optional<QString> control;
    QList<QPair<QString, QString>> detalles;
    IconoFrase icono;
    bool escritura = false;

    // La frase entera, sin marcas.
    QString texto() const;
};

// Iconos de las frases (nombres del juego Material).
namespace IconosActividad {
inline constexpr IconoMaterial tune{0xe429};
inline constexpr IconoMaterial bolt{0xea0b};
inline constexpr IconoMaterial visibility{0xe8f4};
inline constexpr IconoMaterial dashboardCustomize{0xe99b};
inline constexpr IconoMaterial linkOff{0xe16f};
inline constexpr IconoMaterial restartAlt{0xf053};
inline constexpr IconoMaterial addBusiness{0xe729};
inline constexpr IconoMaterial archive{0xe149};
inline constexpr IconoMaterial unarchive{0xe169};
inline constexpr IconoMaterial renombrar{0xe9a2};
inline constexpr IconoMaterial business{0xe0af};
inline constexpr IconoMaterial event{0xe878};
inline constexpr IconoMaterial eventBusy{0xe615};
inline constexpr IconoMaterial handyman{0xf10b};
inline constexpr IconoMaterial place{0xe55f};
inline constexpr IconoMaterial cloud{0xe2bd};
inline constexpr IconoMaterial addLink{0xe178};
inline constexpr IconoMaterial link{0xe157};
inline constexpr IconoMaterial layers{0xe53b};
inline constexpr IconoMaterial edit{0xe3c9};
} // namespace IconosActividad

// La frase en castellano de una entrada; función pura, no falla para una entrada bien formada.
APP_EXPORT FraseActividad redactar(const EntradaActividad& entrada);

namespace TextosActividad {
// Une palabras: "algo", "a", "a y b", "a, b y c".
APP_EXPORT QString _enumerar(const QStringList& palabras);
// Fecha guardada como texto: "—" si falta, el texto tal cual si no es ISO 8601, si no dd/MM/yyyy
// (pasada a hora local si lleva zona).
APP_EXPORT QString _fecha(const std::optional<QString>& valor);
} // namespace TextosActividad
