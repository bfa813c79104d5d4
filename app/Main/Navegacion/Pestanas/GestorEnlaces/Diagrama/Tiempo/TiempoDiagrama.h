#pragma once

#include "app_export.h"

#include "FichaTiempoWidget.h"
#include "TiempoDiagramaEstado.h"

#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/NodoDiagrama.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// El elemento del tiempo en la escena, sobre su estado: mientras no hay previsión, un indicador de carga
// (o, si la lectura falló, «No se pudo leer el tiempo exterior»); con ella, la temperatura de ahora, el
// texto de su símbolo, el lugar, la lectura interior y los avisos con `mostrarAvisos`. En el visor lo
// construye el contexto vivo; sin él (editor, vistas previas, miniaturas), `deMuestra` con la previsión fija.
// En el visor, los aspectos pequeños (compacto e icono) con `detalleAlPulsar` abren al pulsarlos su ficha de
// detalle en la capa de encima de la ventana, junto a ellos; se cierra con su botón, con otra pulsación del
// elemento o pulsando fuera.
class APP_EXPORT TiempoDiagrama final : public NodoDiagrama
{
public:
    explicit TiempoDiagrama(TiempoDiagramaEstado::Entradas entradas);
    ~TiempoDiagrama() override;

    // La de la fila del tipo en la escena: la previsión de muestra, sin ficha ni red.
    static std::unique_ptr<NodoDiagrama> deMuestra(const PunteroElemento& elemento,
                                                   const ContextoDiagrama& contexto);

    TiempoDiagramaEstado* estado() const { return _estado.get(); }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return true; }
    bool animado(qint64 ahoraMs) const override;
    QString claseVista() const override { return QStringLiteral("tiempo"); }
    std::optional<Qt::CursorShape> cursor(QPointF local) const override;

    // La ficha abierta, o nula.
    FichaTiempoWidget* ficha() const { return _ficha.data(); }
    // Abre la ficha si está cerrada (y el elemento ya se pintó en un lienzo) o la cierra si está abierta.
    void _alternar();
    void _cerrar();
    // Dónde se pintó por última vez, en coordenadas del lienzo; nada si aún no.
    const std::optional<QRectF>& enLienzo() const { return _enLienzo; }

private:
    class FiltroFuera;
    bool _conFicha() const;

    bool _quieto = false;
    std::function<void()> _repintar;
    QPointer<QWidget> _anfitrion;
    std::optional<QRectF> _enLienzo;
    QPointer<FichaTiempoWidget> _ficha;
    QPointer<QObject> _filtro;
    std::unique_ptr<TiempoDiagramaEstado> _estado;
};
