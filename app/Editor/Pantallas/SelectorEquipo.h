#pragma once

#include "app_export.h"

#include "Dravium/ControlDravium.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

// Lo que se eligió: un equipo (su nombre y su uuid del cloud) o toda la instalación (nombre vacío, sin uuid).
struct EquipoElegido
{
    QString nombre;
    std::optional<QString> uuid;
    bool operator==(const EquipoElegido&) const = default;
};
Q_DECLARE_METATYPE(EquipoElegido)

// Elegir un equipo de la instalación (o todos) de la lista que da el cloud, con buscador. Cada diálogo
// hace su propio cliente del cloud con `token`, pide la lista una vez al abrirse y cierra el cliente al
// cerrarse; sin `cloud` no pide nada y dice que no pudo leerla. "Todos los equipos" se puede elegir
// siempre, también mientras carga. Nada si se canceló o se cerró. Reanuda en el hilo de la interfaz al
// cerrarse el diálogo.
APP_EXPORT QCoro::Task<std::optional<EquipoElegido>>
elegirEquipo(QWidget* contexto, std::optional<QString> cloud, QString titulo, std::optional<QString> token);

namespace SelectorEquipo {
// Los que enseña la búsqueda, en el orden del cloud: todos con una consulta en blanco; si no, los que
// contienen la consulta en su nombre, los dos en minúsculas (sin quitar acentos).
APP_EXPORT QList<ControlDravium> filtrar(const QList<ControlDravium>& equipos, const QString& consulta);

inline constexpr double anchoDialogo = 440;
inline constexpr int altoContenido = 380;
} // namespace SelectorEquipo
