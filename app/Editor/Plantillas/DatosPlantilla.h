#pragma once

#include "app_export.h"

#include "Diagrama/Almacen/PlantillaDiagrama.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <utility>

class QWidget;

// Lo que devuelve el diálogo de guardar como plantilla: su nombre y, como mucho, un grupo que ya existe o
// el nombre de uno nuevo que crea quien llama (ninguno de los dos: "Sin grupo"). Los textos van recortados.
struct DatosPlantilla
{
    QString nombre;
    std::optional<qint64> grupoId;
    std::optional<QString> grupoNuevo;
};

// Lo que se guarda: un elemento, una pantalla o un conjunto (solo uno de los tres).
struct ContenidoPlantilla
{
    PunteroElemento elemento;
    std::optional<PantallaDiagrama> pantalla;
    std::optional<PantallaDiagrama> conjunto;
};

namespace DatosPlantillaDialogo {

// Los grupos en orden de árbol, cada uno seguido de todo lo que cuelga de él, con su ruta ("A › B"); los
// que tienen un padre que no está van arriba. Cada grupo alcanzable sale una vez.
APP_EXPORT QList<std::pair<GrupoPlantillas, QString>> gruposEnArbol(const QList<GrupoPlantillas>& grupos);

// El valor del desplegable de "Nuevo grupo…".
inline constexpr qint64 nuevoGrupo = -1;

// La insignia de la vista previa: su texto.
APP_EXPORT QString etiquetaInsignia(const ContenidoPlantilla& contenido);
// La nota de lo que guarda una plantilla con parámetros (nada sin ella).
APP_EXPORT std::optional<QString> nota(const ContenidoPlantilla& contenido);

} // namespace DatosPlantillaDialogo

// Pregunta el nombre y el grupo de una plantilla nueva, con la vista previa de lo que se guarda. Nada si
// se cancela o se cierra.
APP_EXPORT QCoro::Task<std::optional<DatosPlantilla>> pedirDatosPlantilla(QWidget* contexto,
                                                                          QList<GrupoPlantillas> grupos,
                                                                          QString inicial,
                                                                          ContenidoPlantilla contenido);
