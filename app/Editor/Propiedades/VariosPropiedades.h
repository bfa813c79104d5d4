#pragma once

// Las filas del panel con varios elementos seleccionados: la alineación y el reparto, y las reglas de la
// selección (si es un grupo entero, qué miembros tiene cada fila de tamaño). Su cabecera es la de un
// elemento.

#include "CamposPropiedades.h"
#include "FilasElemento.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include "app_export.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace Propiedades {

namespace Varios {
// La selección es un grupo entero: el primero tiene grupo, todos el mismo y el grupo no tiene más
// miembros que los seleccionados.
APP_EXPORT bool esGrupoEntero(const EditorDiagramaController& controlador,
                              const QList<PunteroElemento>& seleccionados);
// El título de la cabecera: "GRUPO · 3 ELEMENTOS" o "3 ELEMENTOS".
APP_EXPORT QString titulo(int cuantos, bool grupoEntero);
// El tamaño de icono propio de un elemento (el de un valor o un botón) y su automático.
APP_EXPORT std::optional<double> tamanoIconoPropio(const ElementoDiagrama& elemento);
APP_EXPORT double tamanoIconoPorDefecto(const ElementoDiagrama& elemento);
// Las categorías de un valor que se pueden escribir.
APP_EXPORT bool categoriaEscribible(const QString& categoria);
} // namespace Varios

// La cabecera de varios es la de un elemento (FilasElemento.h) con `Datos::varios`.
using AccionesVarios = AccionesElemento;

// Las seis alineaciones, en su orden, con sus ayudas.
class APP_EXPORT FilaAlinear : public QWidget
{
    Q_OBJECT
public:
    explicit FilaAlinear(QWidget* padre = nullptr);
    void fijar(std::function<void(AlineacionGrupo)> alAlinear);
    Accion* accion(AlineacionGrupo modo) const { return _acciones[static_cast<int>(modo)]; }

private:
    Accion* _acciones[6];
    std::function<void(AlineacionGrupo)> _alAlinear;
};

// "Distribuir" con el mismo hueco en horizontal y en vertical.
class APP_EXPORT FilaDistribuir : public QWidget
{
    Q_OBJECT
public:
    explicit FilaDistribuir(QWidget* padre = nullptr);
    void fijar(std::function<void(bool horizontal)> alDistribuir);
    Accion* horizontal() const { return _horizontal; }
    Accion* vertical() const { return _vertical; }

private:
    Accion* _horizontal;
    Accion* _vertical;
    std::function<void(bool)> _alDistribuir;
};

} // namespace Propiedades
