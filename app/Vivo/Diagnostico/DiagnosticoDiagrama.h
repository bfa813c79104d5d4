#pragma once

#include "app_export.h"

#include "DiagnosticoDiagramaController.h"

#include "Diagrama/Conexion/VistasConexion.h"
#include "Diagrama/Diagnostico/VistaDiagnostico.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/NodoDiagrama.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

// El elemento de diagnóstico en la escena, sobre su estado (que pasa por la instalación cada minuto): la
// cabecera y el cuerpo de su vista, rehecha con cada aviso del estado. Se pinta entero en cada pintado;
// mientras gira un anillo o corre una transición (fundidos, la entrada de una tarjeta, unas soluciones que se
// abren) pide fotogramas. Tocar «Soluciones posibles» abre o cierra las de esa tarjeta; tocar el botón de la
// cabecera pasa ahora. En el visor lo construye el contexto vivo; sin él, `deMuestra` con los datos de
// muestra.
class APP_EXPORT DiagnosticoDiagrama final : public NodoDiagrama
{
public:
    DiagnosticoDiagrama(DiagnosticoDiagramaController::Entradas entradas, bool interactivo,
                        DiagnosticoDiagramaController::Dependencias dependencias = {});
    ~DiagnosticoDiagrama() override;

    // La de la fila del tipo en la escena: muestra, alarmas visibles, sin instalación ni token.
    static std::unique_ptr<NodoDiagrama> deMuestra(const PunteroElemento& elemento,
                                                   const ContextoDiagrama& contexto);

    DiagnosticoDiagramaController* estado() const { return _estado.get(); }
    const DatosVistaDiagnostico& datosVista() const { return _datos; }
    const VistaDiagnostico& vista() const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return true; }
    bool animado(qint64 ahoraMs) const override;
    QString claseVista() const override { return QStringLiteral("diagnostico"); }
    bool puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs) override;
    std::optional<Qt::CursorShape> cursor(QPointF local) const override;

private:
    void rehacer();
    // Lo que hay bajo el punto: la clave de unas soluciones, "boton" o nada.
    std::optional<QString> zonaEn(QPointF local) const;

    bool _interactivo;
    bool _quieto = false;
    std::optional<QString> _pulsada;
    DatosVistaDiagnostico _datos;
    mutable std::optional<VistaDiagnostico> _vista;
    TransicionesConexion _transiciones;
    QHash<QString, bool> _abiertas;
    std::function<void()> _repintar;
    // El último: se va antes que lo que tocan sus avisos.
    std::unique_ptr<DiagnosticoDiagramaController> _estado;
};
