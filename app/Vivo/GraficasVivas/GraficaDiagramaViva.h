#pragma once

#include "app_export.h"

#include "NotasGraficasRepositorio.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Graficas/FuenteGrafica.h"
#include "Dravium/PoliticaGraficas.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ControlesController;
class PrecargaDiagrama;

// Una gráfica del diagrama en el visor: reúne el histórico de cada serie (por la caché de precarga), el
// periodo anterior de los anillos que comparan, el detalle del tramo acercado y los puntos vivos, y lleva
// las notas de la gráfica. Relee todo cada 300 s. Las lecturas de un rango que otro más nuevo adelantó
// se descartan, igual que las de un tramo que otro sustituyó. Es la fuente de la vista de la gráfica en
// la escena.
class APP_EXPORT GraficaDiagramaViva final : public FuenteGrafica
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds periodoRelectura{300};

    struct Entradas
    {
        std::shared_ptr<const ElementoGrafica> elemento;
        std::shared_ptr<const Diagrama> documento;
        qint64 enlaceId = 0;
        QPointer<ControlesController> controles;
        std::function<std::optional<double>(const ReferenciaParametro&)> valor;
        std::function<QString(const ReferenciaParametro&)> unidad;
        PoliticaGraficas politica;
        QPointer<PrecargaDiagrama> precarga;
    };
    // `notas`: el almacén de notas (sin él, uno sobre el cliente único al primer uso).
    explicit GraficaDiagramaViva(Entradas entradas, NotasGraficasRepositorio* notas = nullptr,
                                 QObject* padre = nullptr);
    ~GraficaDiagramaViva() override;

    // El visor reconstruye la pantalla: entradas nuevas y puntos vivos.
    void nuevasEntradas(Entradas entradas);
    const Entradas& entradas() const { return _entradas; }

    // Las mismas entradas otra vez (los puntos vivos de ahora).
    void releer() override { nuevasEntradas(_entradas); }

    RangoGraficaDiagrama rango() const override;
    QList<RangoGraficaDiagrama> rangosPermitidos() const override;
    bool comparar() const;
    bool cargando() const override { return _cargando; }
    bool cargandoTramo() const override { return _cargandoTramo; }
    const std::optional<Tramo>& tramo() const { return _tramo; }
    QList<DatosSerie> datos() const override;
    // Solo con todos los anteriores de las series del cloud ya leídos.
    std::optional<QList<DatosSerie>> anteriores() const override;
    const QList<NotaGrafica>& notas() const override { return _notas; }

    void elegirRango(RangoGraficaDiagrama rango) override;
    void elegirTramo(std::optional<Tramo> tramo) override;
    void olvidarTramo();

    void fijarContexto(QWidget* contexto) override { _contexto = contexto; }
    void nuevaNota(QDateTime instante, QList<std::pair<QRgb, QString>> contexto) override;
    void abrirNota(NotaGrafica nota) override;
    void nuevaNotaPorcion(PorcionCircular porcion, QString valor, QString parte) override;
    void abrirNotasPorcion(PorcionCircular porcion, QList<NotaGrafica> notas) override;

    QCoro::Task<> cargar();
    QCoro::Task<> cargarTramo();
    QCoro::Task<> cargarNotas();

private:
    QList<ReferenciaParametro> referencias() const;
    void desdePrecarga();
    void apuntarVivos();
    void avisar(const QString& texto);
    void refrescar();
    NotasGraficasRepositorio* almacen();
    QCoro::Task<> abrirNotaTarea(NotaGrafica nota);

    Entradas _entradas;
    QHash<QString, QList<PuntoGrafica>> _historico;
    QHash<QString, QList<PuntoGrafica>> _anterior;
    std::optional<RangoGraficaDiagrama> _elegido;
    std::optional<Tramo> _tramo;
    QHash<QString, QList<PuntoGrafica>> _detalle;
    bool _cargandoTramo = false;
    int _generacionTramo = 0;
    // Sube con cada cambio de rango: una lectura de otro rango llega tarde y no se guarda.
    int _generacionRango = 0;
    QHash<QString, QList<PuntoGrafica>> _vivos;
    bool _cargando = true;
    QList<NotaGrafica> _notas;
    NotasGraficasRepositorio* _almacen = nullptr;
    QPointer<QWidget> _contexto;
    quint64 _temporizador = 0;
    std::shared_ptr<bool> _vive = std::make_shared<bool>(true);
};
