#pragma once

#include "app_export.h"

#include "CapaTeselas.h"
#include "Mercator.h"
#include "PlantillaTeselas.h"

#include <QCache>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <utility>
#include <vector>

class Animacion;
class Temporizador;

// Capa de mapa de teselas ráster sobre Mercator esférico: teselas de 256 px lógicos (pedidas en @2x)
// de una plantilla de URL a través de la caché de disco compartida (`CacheMedios`), una tesela de
// margen alrededor de la vista, fundido de entrada de 100 ms sobre un fondo liso; arrastre, doble clic
// y rueda (con zoom alrededor del puntero, o entregada a quien la atienda) y marcadores, que son
// widgets hijos colocados en su posición geográfica. Nunca escribe una URL de tesela en el registro.
class APP_EXPORT VistaMapa : public QWidget
{
    Q_OBJECT
public:
    // Quién movió la vista.
    enum class Origen
    {
        Ninguno,
        Gesto,
        Programa,
    };

    // Un marcador: el widget (hijo de la vista) y el punto de él que cae en la posición.
    struct Marcador
    {
        QPointer<QWidget> widget;
        PosicionGeo posicion;
        QPointF ancla;
    };

    using Tesela = CapaTeselas::Tesela;

    static constexpr double factorRueda = 0.006; // zoom por píxel de rueda
    static constexpr std::chrono::milliseconds fundido = CapaTeselas::fundido;
    static constexpr int margenTeselas = CapaTeselas::margenTeselas;

    explicit VistaMapa(QWidget* padre = nullptr);
    ~VistaMapa() override;

    void setPlantilla(PlantillaTeselas plantilla);
    void setColorFondo(QColor color);
    void setLimitesZoom(double minimo, double maximo);
    double zoomMin() const { return _zoomMin; }
    double zoomMax() const { return _zoomMax; }
    // Sin rueda propia, la vista solo emite `rueda`.
    void setRuedaPropia(bool propia) { _ruedaPropia = propia; }

    PosicionGeo centro() const { return _centro; }
    double zoom() const { return _zoom; }
    // Mueve la vista (el zoom se recorta a los límites) y recoloca los marcadores.
    void moverA(const PosicionGeo& centro, double zoom, Origen origen = Origen::Programa);

    QPointF aPantalla(const PosicionGeo& posicion) const;
    PosicionGeo aPosicion(const QPointF& punto) const;
    // El rectángulo visible en coordenadas de mundo 0..1.
    QRectF mundoVisible() const;

    // Un polígono sobre las teselas y bajo los marcadores (vacío: ninguno).
    void setContorno(std::vector<PosicionGeo> poligono, QColor borde, QColor relleno);
    const std::vector<PosicionGeo>& contorno() const { return _contorno; }

    // Reemplaza los marcadores; se apilan en su orden (el último, encima).
    void setMarcadores(std::vector<Marcador> marcadores);
    const std::vector<Marcador>& marcadores() const { return _marcadores; }
    // Cambia solo la posición de algunos marcadores (por su índice en la lista), sin reapilarlos.
    void moverMarcadores(const std::vector<std::pair<std::size_t, PosicionGeo>>& posiciones);

    // Las teselas que cubren una vista de ese tamaño con el margen dado, de la fila de arriba a la de
    // abajo: el zoom de las teselas es el entero más cercano.
    static std::vector<Tesela> teselasVisibles(const PosicionGeo& centro, double zoom, const QSizeF& tamano,
                                               int margen = margenTeselas)
    {
        return CapaTeselas::teselasVisibles(centro, zoom, tamano, margen);
    }
    // Teselas ya decodificadas.
    int teselasCargadas() const { return _capa->cargadas(); }

signals:
    // La vista cambió de centro o de zoom.
    void vistaCambiada(VistaMapa::Origen origen);
    // La vista tiene tamaño por primera vez: su centro y su zoom son los de partida.
    void lista();
    // Rueda vertical sobre la vista: posición del puntero y delta en píxeles lógicos (abajo positivo).
    void rueda(QPointF posicion, double dy);
    // Pulsación y suelta sin arrastre sobre el fondo (no sobre un marcador).
    void pulsadoFondo(QPointF posicion);
    void pulsacionLarga(QPointF posicion);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void pedirTeselas();
    void recolocar();
    void comprobarLista();

    CapaTeselas* _capa;
    QColor _fondo;
    PosicionGeo _centro;
    double _zoom = 3;
    double _zoomMin = 0;
    double _zoomMax = 19;
    bool _ruedaPropia = true;
    bool _lista = false;
    std::vector<Marcador> _marcadores;
    std::vector<PosicionGeo> _contorno;
    QColor _bordeContorno;
    QColor _rellenoContorno;
    Temporizador* _repintado;
    Temporizador* _larga;
    Animacion* _dobleClic;
    PosicionGeo _dobleDesde;
    PosicionGeo _dobleHasta;
    double _dobleZoomDesde = 0;
    double _dobleZoomHasta = 0;
    bool _pulsado = false;
    bool _arrastrando = false;
    QPointF _pulsadoEn;
    QPointF _ultimo;
};
