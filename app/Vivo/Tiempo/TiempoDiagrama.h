#pragma once

#include "app_export.h"

#include "FichaTiempoWidget.h"
#include "TiempoDiagramaController.h"

#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/NodoDiagrama.h"
#include "Diagrama/Tiempo/DatosTiempo.h"
#include "Diagrama/Tiempo/VistaTiempo.h"

#include <QImage>

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// El elemento del tiempo en la escena, sobre su estado: mientras no hay previsión, un indicador de carga
// (o, si la lectura falló, «No se pudo leer el tiempo exterior»); con ella, su aspecto (completo, actual,
// compacto o icono). Lo quieto del aspecto va en una imagen por escala del dispositivo, que se rehace
// cuando cambia lo que muestra; en cada fotograma solo se pintan encima sus iconos del cielo animados. Al
// mostrarse, sus piezas entran escalonadas y la curva se descubre (1,1 s): mientras, se pinta entero. En el
// visor lo construye el contexto vivo; sin él (editor, vistas previas, miniaturas), `deMuestra` con la
// previsión fija. En el visor, los aspectos pequeños (compacto e icono) con `detalleAlPulsar` abren al
// pulsarlos su ficha de detalle en la capa de encima de la ventana, junto a ellos; se cierra con su botón,
// con otra pulsación del elemento o pulsando fuera.
class APP_EXPORT TiempoDiagrama final : public NodoDiagrama
{
public:
    explicit TiempoDiagrama(TiempoDiagramaController::Entradas entradas);
    ~TiempoDiagrama() override;

    // La de la fila del tipo en la escena: la previsión de muestra, sin ficha ni red.
    static std::unique_ptr<NodoDiagrama> deMuestra(const PunteroElemento& elemento,
                                                   const ContextoDiagrama& contexto);

    TiempoDiagramaController* estado() const { return _estado.get(); }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return true; }
    bool animado(qint64 ahoraMs) const override;
    QRectF areaPintada() const override;
    void alPasar(std::optional<QPointF> local) override;
    QString ayudaEn(QPointF local) const override;
    void olvidarCaches() override;
    // Los datos de las vistas con la previsión mostrada; nada sin previsión.
    std::optional<DatosTiempo> datos() const;
    // Veces que se rehízo la imagen de lo quieto.
    int cachesHechas() const { return _cachesHechas; }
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
    bool _movimiento() const;
    double _escalaEncima(qint64 ahoraMs) const;
    void _pintarAspecto(QPainter& p, const ContextoPintura& c, const DatosTiempo& datos);

    VistaTiempo _vista;
    // Cuándo se mostró la previsión (hora de la escena): de ahí cuentan las entradas.
    std::optional<qint64> _mostradaDesdeMs;
    // La imagen de lo quieto: en píxeles del dispositivo, con la forma del pintor (sin la parte entera del
    // desplazamiento) y los datos con que se hizo.
    QImage _cache;
    QTransform _formaCache;
    QPointF _origenCache;
    std::optional<DatosTiempo> _datosCache;
    int _cachesHechas = 0;
    // El puntero encima (solo con ficha): crece al 105 % en 220 ms.
    bool _encima = false;
    bool _encimaPendiente = false;
    qint64 _encimaDesdeMs = -1'000'000;
    double _escalaDesde = 1.0;

    bool _quieto = false;
    std::function<void()> _repintar;
    QPointer<QWidget> _anfitrion;
    std::optional<QRectF> _enLienzo;
    QPointer<FichaTiempoWidget> _ficha;
    QPointer<QObject> _filtro;
    std::unique_ptr<TiempoDiagramaController> _estado;
};
