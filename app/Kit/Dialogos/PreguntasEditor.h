#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

// Las dos preguntas cortas de todo el editor: pedir un texto (un nombre) y confirmar una acción que
// destruye algo. Las dos son diálogos del kit del editor, modales, y cerrarlas sin botón es cancelar.

struct OpcionesPedirTexto
{
    // Texto con que se abre el campo, entero seleccionado: lo que se teclea lo sustituye.
    QString inicial;
    IconoMaterial icono = Iconos::editar;
};

// El texto aceptado tal como se tecleó (sin recortar), o nada si se canceló o se cerró. Reanuda en el
// hilo de la interfaz al cerrarse el diálogo.
APP_EXPORT QCoro::Task<std::optional<QString>> pedirTexto(QWidget* contexto, QString titulo,
                                                          OpcionesPedirTexto opciones = {});

// Los textos de una confirmación, por nombre y en el orden de siempre (botón, mensaje, título), para que
// quien llama no pueda cambiar uno por otro sin verlo:
//   confirmar(this, {.boton = u"Eliminar"_s, .mensaje = ..., .titulo = u"Eliminar pantalla"_s})
struct TextosConfirmar
{
    QString boton;
    QString mensaje;
    QString titulo;
};

// Verdadero solo si se pulsó el botón que confirma; cancelar o cerrar el diálogo da falso. Reanuda en el
// hilo de la interfaz al cerrarse el diálogo.
APP_EXPORT QCoro::Task<bool> confirmar(QWidget* contexto, TextosConfirmar textos);

namespace PreguntasEditor {
inline constexpr double anchoDialogo = 380;
} // namespace PreguntasEditor
