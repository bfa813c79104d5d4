#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QWidget;

// Las dos preguntas cortas de todo el editor: pedir un texto (un nombre) y confirmar una acción que
// destruye algo. Las dos son diálogos del kit del editor, modales, y cerrarlas sin botón es cancelar.

namespace PreguntasEditor {
inline constexpr double anchoDialogo = 380;
} // namespace PreguntasEditor

struct OpcionesPedirTexto
{
    // Texto con que se abre el campo, entero seleccionado: lo que se teclea lo sustituye.
    QString inicial;
    IconoMaterial icono = Iconos::editar;
    // El botón que acepta; vacío, "Aceptar".
    QString etiquetaAceptar;
    // Un texto pequeño y gris sobre el campo.
    std::optional<QString> explicacion;
    // Con ella, aceptar (el botón o Intro) con un texto que no la cumple no hace nada y el diálogo sigue
    // abierto.
    std::function<bool(const QString&)> aceptable;
    // Una línea gris bajo el título.
    std::optional<QString> subtitulo;
    // La etiqueta del campo (vacía, "Nombre") y su pista.
    QString etiqueta;
    std::optional<QString> pista;
    double anchoMaximo = PreguntasEditor::anchoDialogo;
};

// El texto aceptado tal como se tecleó (sin recortar), o nada si se canceló o se cerró. Reanuda en el
// hilo de la interfaz al cerrarse el diálogo.
APP_EXPORT QCoro::Task<std::optional<QString>> pedirTexto(QWidget* contexto, QString titulo,
                                                          OpcionesPedirTexto opciones = {});

// Los textos de una confirmación, por nombre y en el orden de siempre (botón, mensaje, título), para que
// quien llama no pueda cambiar uno por otro sin verlo:
//   confirmar(this, {.boton = u"Eliminar"_s, .mensaje = ..., .titulo = u"Eliminar pantalla"_s})
// Tras ellos, el icono y si la pregunta destruye algo (por omisión, la papelera en una pregunta
// destructiva); una línea en blanco del mensaje separa párrafos.
struct TextosConfirmar
{
    QString boton;
    QString mensaje;
    QString titulo;
    IconoMaterial icono = Iconos::borrar;
    bool peligro = true;
    // Una línea gris bajo el título (lo que se va a borrar, por su nombre).
    std::optional<QString> subtitulo;
    double anchoMaximo = PreguntasEditor::anchoDialogo;
};

// Verdadero solo si se pulsó el botón que confirma; cancelar o cerrar el diálogo da falso. Reanuda en el
// hilo de la interfaz al cerrarse el diálogo.
APP_EXPORT QCoro::Task<bool> confirmar(QWidget* contexto, TextosConfirmar textos);
