#pragma once

#include "app_export.h"

#include "SeguimientoMarcador.h"
#include "TrazadoGrafica.h"

#include "Dravium/HistoricoLocalRepositorio.h"
#include "Dravium/ParametroControl.h"
#include "Dravium/PoliticaGraficas.h"
#include "Dravium/PuntoGrafica.h"
#include "Dravium/RangoGrafica.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

class AlmacenCajas;
class Animacion;
class ChipFiltro;
class ControlesController;
class QLabel;
class TickerFotogramas;

// Gráfica del histórico de un parámetro: cabecera con nombre y valor actual, rango de tiempo dentro de
// la política del usuario, la línea de las lecturas con huecos, una etiqueta que sigue al puntero y una
// barra de tiempo cuyos tiradores estrechan la vista; una ventana lo bastante estrecha se vuelve a leer
// del cloud con más detalle y se empalma. Sin lecturas del cloud para el rango muestra las guardadas en
// este equipo; las dos fuentes nunca se mezclan.
//
//   ┌──────────────────────────────────────────────────────────┐
//   │ ╱╲ Título / nombre                              21.5 °C  │
//   │ ┌────┐  ┌ eje ┬──────────── líneas ─────────────────────┐ │
//   │ │3 h │  │     │                                         │ │
//   │ │1 día│ │     └─────────────────────────────────────────┘ │
//   │ │... │  │      ══[▮]═════════════[▮]══  barra de tiempo    │
//   │ └────┘  └─────────────────────────────────────────────────┘ │
//   └──────────────────────────────────────────────────────────┘
class APP_EXPORT GraficaParametro : public QWidget
{
    Q_OBJECT
public:
    static constexpr int altoGrafica = 140;
    static constexpr int altoBarra = 28;
    static constexpr int separacionBarra = 10;
    static constexpr int altoCuerpo = 178;
    static constexpr int ejeIzquierdo = 38;
    static constexpr int ejeInferior = 22;
    static constexpr int anchoListaRangos = 92;
    static constexpr int anchoMinimoLista = 380;
    static constexpr double umbralToquePx = 40;
    static constexpr double recorteMinimo = 0.02;
    static constexpr std::chrono::milliseconds duracionAparicion{260};
    static constexpr std::chrono::milliseconds duracionCambioDatos{200};

    // `almacen`: cajas del histórico local (sin él, las de la aplicación).
    GraficaParametro(qint64 instalacionId, QString controlUuid, ParametroControl parametro,
                     PoliticaGraficas politica, ControlesController* controlador,
                     AlmacenCajas* almacen = nullptr, QWidget* padre = nullptr);
    ~GraficaParametro() override;

    void setParametro(const ParametroControl& parametro);
    // Si el rango elegido deja de estar permitido, vuelve al inicial.
    void setPolitica(const PoliticaGraficas& politica);

    static RangoGrafica rangoInicial(const PoliticaGraficas& politica);
    RangoGrafica rango() const { return _rango; }
    QList<RangoGrafica> rangosOfrecidos() const { return _politica.rangosVisibles(); }

    // Puntos gruesos del rango (nada mientras se leen).
    const std::optional<QList<PuntoGrafica>>& puntos() const { return _puntos; }
    // Los gruesos con el detalle empalmado si lo hay.
    QList<PuntoGrafica> puntosMostrados() const;
    double inicioRecorte() const { return _inicioRecorte; }
    double finRecorte() const { return _finRecorte; }
    const std::optional<std::pair<QDateTime, QDateTime>>& tramo() const { return _tramo; }
    const std::optional<QList<PuntoGrafica>>& puntosTramo() const { return _puntosTramo; }
    bool cargandoTramo() const { return _cargandoTramo; }
    TrazadoGrafica::Vista vista() const;
    const TrazadoGrafica& trazado() const { return _trazado; }

    void elegirRango(RangoGrafica rango);
    void moverRecorte(bool izquierdo, double delta);
    void desplazarRecorte(double delta);
    void resetearRecorte();
    // Pide (o olvida) el detalle de la ventana actual.
    void pedirTramo();

    QString formatearValor(double valor) const;
    QString formatearInstante(const QDateTime& local) const;
    static QString formatearFechaHora(const QDateTime& local);

    // Toque en el área de la gráfica (coordenadas del lienzo); nada: fin de la interacción.
    void tocar(std::optional<QPointF> posicion);
    const std::optional<TrazadoGrafica::Tocado>& puntoTocado() const { return _puntoTocado; }
    const SeguimientoMarcador& marcador() const { return _marcador; }
    // Aparición del punto y la etiqueta, ya con su curva (puede pasar de 1).
    double aparicion() const;
    QWidget* lienzo() const;
    QWidget* barraTiempo() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

signals:
    // Tras cada cambio de lo que se muestra (puntos, ventana, detalle, toque).
    void cambiado();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    class Lienzo;
    class Barra;
    class ListaRangos;

    QCoro::Task<> _cargarPuntos();
    QCoro::Task<> _leerTramo(QDateTime desde, QDateTime hasta);
    void _olvidarTramo();
    void _reconstruir();
    void _actualizarCabecera();
    void _reconstruirRangos();
    void _colocar();
    void _apuntarMarcador();
    void _alFotograma(std::chrono::milliseconds transcurrido);
    ClaveHistorico _clave() const;
    int _altoRangos(int ancho) const;

    qint64 _instalacionId;
    QString _controlUuid;
    ParametroControl _parametro;
    PoliticaGraficas _politica;
    QPointer<ControlesController> _controlador;
    AlmacenCajas* _almacen;

    RangoGrafica _rango;
    int _generacionRango = 0;
    std::optional<QList<PuntoGrafica>> _puntos;
    double _inicioRecorte = 0;
    double _finRecorte = 1;
    std::optional<std::pair<QDateTime, QDateTime>> _tramo;
    std::optional<QList<PuntoGrafica>> _puntosTramo;
    bool _cargandoTramo = false;
    int _generacionTramo = 0;
    TrazadoGrafica _trazado;

    std::optional<TrazadoGrafica::Tocado> _puntoTocado;
    std::optional<double> _xTocada;
    SeguimientoMarcador _marcador;
    Animacion* _pop;
    TickerFotogramas* _tickerSeguimiento;
    std::optional<std::chrono::milliseconds> _ultimoTick;
    Animacion* _transicion;
    std::optional<TrazadoGrafica::Vista> _vistaDesde;

    QLabel* _titulo;
    QLabel* _subtitulo;
    QLabel* _valor;
    ListaRangos* _lista;
    QList<ChipFiltro*> _chips;
    QWidget* _carga;
    QLabel* _vacio;
    Lienzo* _lienzo;
    Barra* _barra;
};
