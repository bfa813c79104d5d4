#pragma once

#include "app_export.h"

#include "Bus/ElementosModbus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class Temporizador;
class TrabajoBus;
struct VivoValor;

// Una serie de la gráfica: el tipo Modbus (1 a 4), la dirección y la máscara de bits (0: el valor entero).
struct ClaveSerieGrafica
{
    int tipo = 3;
    int direccion = 0;
    int mascara = 0;
    auto operator<=>(const ClaveSerieGrafica&) const = default;
};

struct MuestraGraficaVivo
{
    // Segundos desde el origen de la gráfica, con resolución de milisegundos.
    double t = 0;
    double valor = 0;
    QDateTime hora;
};

using MuestrasGraficaVivo = std::deque<MuestraGraficaVivo>;

// Lo que las vistas dibujan de una serie; las muestras se comparten con el controlador.
struct SerieGraficaVivo
{
    ClaveSerieGrafica clave;
    QColor color;
    std::optional<QString> etiqueta;
    std::shared_ptr<const MuestrasGraficaVivo> muestras;
};

// La gráfica en vivo de un esclavo Modbus: sus series (una por dirección, y por máscara en un registro), sus
// últimas 150 muestras y sus colores, y una lectura en vivo propia para las direcciones que nadie más lee
// (las añadidas a mano y, desde que se ancló, las que se quedaron sin muestras). Avisa con `cambiado`
// tras cada cambio.
class APP_EXPORT GraficaMapeadoController : public QObject
{
    Q_OBJECT
public:
    static constexpr int muestrasMaximas = 150;
    static constexpr int fallosMaximos = 3;
    static constexpr int reintentoTrasErrorMs = 2500;
    // Cada cuánto se mira, con el puerto en manos de otro trabajo de este programa, si ya lo soltó.
    static constexpr int esperaPuertoOcupadoMs = 500;

    GraficaMapeadoController(QString puerto, int baudRate, Paridad paridad, int timeoutMs, int esclavo,
                             QObject* padre = nullptr);
    ~GraficaMapeadoController() override;

    static QColor colorDePosicion(int posicion);

    const QString& puerto() const { return _puerto; }
    int esclavo() const { return _esclavo; }
    const std::vector<ClaveSerieGrafica>& series() const { return _series; }
    const std::optional<DireccionModbus>& direccionPendiente() const { return _direccionPendiente; }
    const std::optional<QString>& error() const { return _error; }

    void agregarSerie(int tipo, int direccion, int mascara = 0, std::optional<QString> etiqueta = {});
    void registrarMuestra(int tipo, int direccion, int mascara, double valor);
    std::vector<SerieGraficaVivo> seriesParaGrafica() const;
    std::optional<QColor> colorDe(const ClaveSerieGrafica& clave) const;
    void agregarDireccionManual(int tipo, int direccion);
    void quitarSerie(int tipo, int direccion, int mascara);
    // Desde ahora sondea por sí misma, revisándolas cada 2 s, las direcciones cuyas muestras dejaron de
    // llegar; una segunda llamada sustituye el temporizador.
    void adoptarSeriesExistentes();
    void dispose();

    bool adoptada() const { return _adoptada; }
    bool desechada() const { return _descartado; }
    // Si la revisión de cada 2 s está en marcha.
    bool sondeando() const;
    const std::set<DireccionModbus>& direccionesSondeadas() const { return _direccionesSondeadas; }
    // Si hay un trabajador propio (arrancando, leyendo o parando).
    bool conTrabajador() const;
    // Si espera a que otro trabajo de este programa suelte el puerto para leer por sí misma.
    bool esperandoPuerto() const { return _esperaPuerto != 0; }

signals:
    void cambiado();

private:
    void notificar() { emit cambiado(); }
    bool esSerie(const ClaveSerieGrafica& clave) const;
    bool parConSerie(const DireccionModbus& par) const;
    void procesarValor(const VivoValor& valor);
    void promoverSeriesEnSilencio();
    std::set<DireccionModbus> direccionesDeSeries() const;
    void reiniciarPolling();
    void lanzarWorker();
    void alOrdenes();
    void alTerminar(const QString& error);
    void olvidarPar(const DireccionModbus& par);
    void cancelarEsperas();

    QString _puerto;
    int _baudRate;
    Paridad _paridad;
    int _esclavo;
    int _timeoutMs;
    std::vector<ClaveSerieGrafica> _series;
    std::map<ClaveSerieGrafica, std::shared_ptr<MuestrasGraficaVivo>> _muestras;
    std::map<ClaveSerieGrafica, std::optional<QString>> _etiquetas;
    std::optional<QDateTime> _inicio;
    std::map<ClaveSerieGrafica, QDateTime> _ultimaMuestra;
    std::set<DireccionModbus> _direccionesSondeadas;
    std::map<DireccionModbus, int> _fallos;
    std::optional<DireccionModbus> _direccionPendiente;
    std::optional<QString> _error;
    bool _relanzar = false;
    bool _adoptada = false;
    bool _descartado = false;
    QPointer<TrabajoBus> _trabajo;
    QPointer<Temporizador> _temporizadorAdopcion;
    quint64 _reintento = 0;
    quint64 _esperaPuerto = 0;
};

// Gráficas ancladas por id, en el orden en que se anclaron.
using GraficasAncladas = std::vector<std::pair<int, GraficaMapeadoController*>>;
