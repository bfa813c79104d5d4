#pragma once

#include "app_export.h"

#include "Diagrama/Almacen/TrasplanteDiagrama.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Formulas/ResolutorValores.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

class EditorDiagramaController;

// Los valores de prueba de una sesión del editor (por clave de referencia, con los que se ven los valores
// sin equipo) y el catálogo de la instalación, con lo que queda pendiente de él: las referencias a
// parámetros que la instalación no tiene.
class APP_EXPORT PruebasEditor
{
public:
    explicit PruebasEditor(EditorDiagramaController& editor) : _editor(editor) {}
    PruebasEditor(const PruebasEditor&) = delete;
    PruebasEditor& operator=(const PruebasEditor&) = delete;

    // --- Valores de prueba ------------------------------------------------------------------------------
    const QHash<QString, double>& valores() const { return _pruebas; }
    // Sube con cada cambio de los valores.
    int revisionPruebas() const { return _revisionPruebas; }
    bool hayPruebas() const { return !_pruebas.isEmpty(); }
    ResolutorValores valoresPrueba() const;
    // Sin valor, quita el de la clave; avisa solo si cambia.
    void fijarValorPrueba(const QString& clave, std::optional<double> valor);
    void quitarPruebas();
    std::optional<QString> textoPrueba(const ReferenciaParametro& referencia,
                                       std::optional<int> decimales = std::nullopt) const;
    // Con su valor de prueba.
    void borrarCalculado(const QString& id);

    // --- Catálogo de la instalación ---------------------------------------------------------------------
    const std::optional<CatalogoInstalacion>& catalogo() const { return _catalogo; }
    void fijarCatalogo(std::optional<CatalogoInstalacion> catalogo);
    int pendientesDe(const PunteroElemento& elemento) const;
    int calculadosPendientes() const;
    QList<std::pair<PantallaDiagrama, PunteroElemento>> elementosPendientes() const;
    std::optional<ControlAjeno> controlAjeno(const QString& controlUuid) const;

private:
    std::optional<double> _consultaPrueba(const ReferenciaParametro& referencia) const;
    QSet<QString> _ajenos() const;
    const Diagrama& _diagrama() const;

    EditorDiagramaController& _editor;
    QHash<QString, double> _pruebas;
    int _revisionPruebas = 0;
    std::optional<CatalogoInstalacion> _catalogo;
    // Pendientes por objeto elemento; vale mientras no cambien el catálogo ni los equipos ajenos.
    struct Pendientes
    {
        std::weak_ptr<const ElementoDiagrama> elemento;
        int cuenta = 0;
    };
    mutable std::unordered_map<const ElementoDiagrama*, Pendientes> _pendientesPorElemento;
    mutable ControlesAjenos _ajenosDeLaCache;
};
