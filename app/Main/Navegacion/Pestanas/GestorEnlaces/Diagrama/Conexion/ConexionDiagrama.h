#pragma once

#include "app_export.h"

#include "ConexionDiagramaEstado.h"

#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/NodoDiagrama.h"

#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>

// El elemento de conexión en la escena, sobre su estado (que comprueba, guarda y valora). Por ahora lo dice
// en una línea de estado: el título con un punto del color de la calidad (que late con el pulso), la
// calidad con el primer problema, cuándo se comprobó y, en el visor, «Comprobar», que lanza la
// comprobación completa. En el visor lo construye el contexto vivo; sin él (editor, vistas previas,
// miniaturas), `deMuestra` con los datos de muestra.
class APP_EXPORT ConexionDiagrama final : public NodoDiagrama
{
public:
    // `interactivo`: responde al puntero (el visor).
    ConexionDiagrama(ConexionDiagramaEstado::Entradas entradas, bool interactivo,
                     ConexionDiagramaEstado::Dependencias dependencias = {});
    ~ConexionDiagrama() override;

    // La de la fila del tipo en la escena: muestra, alarmas visibles, sin instalación ni token.
    static std::unique_ptr<NodoDiagrama> deMuestra(const PunteroElemento& elemento,
                                                   const ContextoDiagrama& contexto);

    ConexionDiagramaEstado* estado() const { return _estado.get(); }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return true; }
    bool animado(qint64 ahoraMs) const override;
    QString claseVista() const override { return QStringLiteral("conexion"); }
    bool puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs) override;
    std::optional<Qt::CursorShape> cursor(QPointF local) const override;
    QString ayudaEn(QPointF local) const override;

    // Las líneas que pinta: título, estado, cuándo se comprobó (vacía si nada) y el botón (vacío si no se
    // ofrece). Se rehacen con cada aviso del estado (también el de cada 20 s), no al pintar: pintar de nuevo
    // el mismo estado da lo mismo.
    const QStringList& lineas() const { return _lineas; }
    // Se ofrece «Comprobar».
    bool conBoton() const;
    // Dónde está «Comprobar», en coordenadas propias; vacío sin botón.
    QRectF zonaBoton() const;
    // Lo que pide del pulso al pintarse.
    bool quierePulso() const;

private:
    void rehacer();

    bool _interactivo;
    // Medios quietos (miniaturas, capturas): sin pulso.
    bool _quieto = false;
    bool _pulsandoBoton = false;
    QStringList _lineas;
    std::function<void()> _repintar;
    // El último: se va antes que lo que tocan sus avisos.
    std::unique_ptr<ConexionDiagramaEstado> _estado;
};
