#pragma once

#include "app_export.h"

#include "SesionEdicionDiagrama.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

// Los diálogos de la sesión de edición, todos del kit del editor: cerrarlos sin botón es cancelar.

// La nota de la publicación, recortada (vacía es una respuesta), o nada si se canceló.
APP_EXPORT QCoro::Task<std::optional<QString>> pedirNotaPublicacion(QWidget* contexto);
// "Alguien ha publicado mientras editabas": verdadero con "Publicar igualmente".
APP_EXPORT QCoro::Task<bool> confirmarPisarPublicacion(QWidget* contexto, PublicacionAjena ajena);
// "Cambios sin publicar": "salir", "publicar" o nada ("Seguir editando").
APP_EXPORT QCoro::Task<std::optional<QString>> preguntarSalirEditor(QWidget* contexto);
// El historial de versiones sobre la lista pendiente: el documento que restaurar o nada.
APP_EXPORT QCoro::Task<std::optional<Diagrama>>
elegirVersionDiagrama(QWidget* contexto, QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> versiones);

// Las preguntas y avisos de la sesión con estos diálogos y los mensajes cortos, sobre `contexto`.
APP_EXPORT PreguntasSesionEdicion preguntasDeDialogos(QWidget* contexto, std::function<void(bool)> cerrar);

namespace DialogosSesion {
// Textos que comparten los diálogos y sus pruebas.
APP_EXPORT QString subtituloPisar(const PublicacionAjena& ajena);
// El recuento de una versión: "3 pantallas · 12 elementos".
APP_EXPORT QString recuentoVersion(const Diagrama& documento);
} // namespace DialogosSesion
