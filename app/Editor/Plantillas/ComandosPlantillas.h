#pragma once

#include "app_export.h"

#include "Diagrama/Almacen/PlantillaDiagrama.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Editor/Selectores/CatalogoSelector.h"

#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class PlantillasDiagrama;
class SesionEdicionDiagrama;

// Las órdenes del editor con plantillas: insertar una (un elemento, un conjunto o una pantalla, pasando
// por el diálogo de reasignar si viene de otra instalación) y guardar un elemento, la selección o una
// pantalla. Tras cada espera miran que el editor siga abierto y, si no, paran sin más.
namespace ComandosPlantillas {

struct Contexto
{
    // La página del editor: contexto de los diálogos y de los avisos.
    QPointer<QWidget> pagina;
    QPointer<SesionEdicionDiagrama> sesion;
    QPointer<PlantillasDiagrama> almacen;
    // El parámetro de un valor insertado (nada: cancelado).
    std::function<QCoro::Task<std::optional<SelectorParametros::EleccionParametro>>()> elegirParametro;
    // Tras guardar: la columna izquierda a su pestaña de plantillas.
    std::function<void()> alGuardar;
};

// Inserta `plantilla` con su centro en `centro` (de la pantalla; sin él, el centro de la pantalla actual).
APP_EXPORT QCoro::Task<> insertarPlantilla(Contexto contexto, PlantillaDiagrama plantilla,
                                           std::optional<QPointF> centro = std::nullopt);
// Guarda un texto, un valor o un botón solo; cualquier otro elemento guarda la selección como conjunto.
APP_EXPORT QCoro::Task<> guardarComoPlantilla(Contexto contexto, PunteroElemento elemento);
APP_EXPORT QCoro::Task<> guardarSeleccionComoPlantilla(Contexto contexto);
APP_EXPORT QCoro::Task<> guardarPantallaComoPlantilla(Contexto contexto, PantallaDiagrama pantalla);

// El aviso de error de una acción con plantillas.
APP_EXPORT void avisarError(QWidget* pagina, const QString& texto);
// El diálogo "Plantillas" de las ventanas estrechas (340 × 520) con el panel: la plantilla elegida, o nada.
APP_EXPORT QCoro::Task<std::optional<PlantillaDiagrama>>
elegirPlantilla(QWidget* contexto, QPointer<PlantillasDiagrama> almacen);

// ── Lo que deciden, sin esperas ──

// La esquina de una pieza de `tamano` centrada en `centro` de una pantalla de `pantalla`: en 0 si es tan
// ancha (o alta) como ella; si no, dentro y en píxeles enteros.
APP_EXPORT QPointF colocar(QSizeF tamano, QPointF centro, QSizeF pantalla);
// El nombre que se propone al guardar un elemento (40 caracteres como mucho).
APP_EXPORT QString nombreSugerido(const PunteroElemento& elemento);
// El nombre que se propone al guardar la selección: el de su grupo si todos llevan el mismo y está en la
// pantalla; si no, vacío.
APP_EXPORT QString nombreSugeridoSeleccion(const QList<PunteroElemento>& seleccion,
                                           const PantallaDiagrama& pantalla);
// El elemento suelto de una plantilla listo para el documento (sin elegir aún su parámetro): id nuevo,
// desbloqueado, sin anclajes si es una tubería, colocado, con su destino resuelto o sin destino.
APP_EXPORT PunteroElemento elementoParaInsertar(const PunteroElemento& elemento, QPointF centro,
                                                QSizeF pantalla, const Diagrama& documento);

// Si un conjunto o una pantalla de plantilla pasa por el diálogo de reasignar, y con qué textos.
struct Decision
{
    bool deOtraInstalacion = false;
    bool conEquipos = false;
    bool pregunta() const { return deOtraInstalacion || conEquipos; }
};
APP_EXPORT Decision decidir(const nlohmann::ordered_json& json, const std::optional<QSet<QString>>& fuera,
                            const std::optional<QString>& destino, const std::optional<QString>& origen,
                            const QSet<QString>& ajenosDelDocumento);

} // namespace ComandosPlantillas
