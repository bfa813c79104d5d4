#pragma once

#include "app_export.h"

#include "DatosSerie.h"
#include "NotasGraficasRepositorio.h"
#include "PorcionesCircular.h"

#include "Main/Dravium/PoliticaGraficas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/Diagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/ElementoGrafica.h"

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
// se descartan, igual que las de un tramo que otro sustituyó.
class APP_EXPORT GraficaDiagramaViva : public QObject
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
    using Tramo = std::pair<QDateTime, QDateTime>;

    // `notas`: el almacén de notas (sin él, uno sobre el cliente único al primer uso).
    explicit GraficaDiagramaViva(Entradas entradas, NotasGraficasRepositorio* notas = nullptr,
                                 QObject* padre = nullptr);
    ~GraficaDiagramaViva() override;

    // El visor reconstruye la pantalla: entradas nuevas y puntos vivos.
    void nuevasEntradas(Entradas entradas);
    const Entradas& entradas() const { return _entradas; }

    // Rango en efecto, ya bajo la política.
    RangoGraficaDiagrama rango() const;
    QList<RangoGraficaDiagrama> rangosPermitidos() const;
    bool comparar() const;
    bool cargando() const { return _cargando; }
    bool cargandoTramo() const { return _cargandoTramo; }
    const std::optional<Tramo>& tramo() const { return _tramo; }
    // Una por serie, en orden: histórico (con el detalle del tramo) y los vivos posteriores.
    QList<DatosSerie> datos() const;
    // Solo con todos los anteriores de las series del cloud ya leídos.
    std::optional<QList<DatosSerie>> anteriores() const;
    const QList<NotaGrafica>& notas() const { return _notas; }

    void elegirRango(RangoGraficaDiagrama rango);
    void elegirTramo(std::optional<Tramo> tramo);
    void olvidarTramo();

    // Donde se muestran diálogos y avisos (el lienzo del visor).
    void fijarContexto(QWidget* contexto) { _contexto = contexto; }
    void nuevaNota(QDateTime instante, QList<std::pair<QRgb, QString>> contexto);
    void abrirNota(NotaGrafica nota);
    void nuevaNotaPorcion(PorcionCircular porcion, QString valor, QString parte);
    void abrirNotasPorcion(PorcionCircular porcion, QList<NotaGrafica> notas);

    QCoro::Task<> cargar();
    QCoro::Task<> cargarTramo();
    QCoro::Task<> cargarNotas();

signals:
    void cambiado();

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
