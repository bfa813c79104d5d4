#pragma once

#include "MarcadorPin.h"

#include "Diagrama/Contenedores/VelocidadPuntero.h"
#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Escena/NodoDiagrama.h"
#include "Diagrama/Escena/PunteroNodo.h"
#include "Diagrama/Visor3D/TokensVisorDiagrama.h"

#include "Plataforma/Mapa/Mercator.h"

#include <memory>
#include <optional>
#include <vector>

class CapaTeselas;

// Vista de un elemento mapa: las teselas de `capaTeselasMapa` en Mercator web encuadradas en el centro y
// el zoom del elemento, con sus chinchetas. Se dispone a la escala con la que se ve en pantalla (medida
// en cada pintura) y se rehace, perdiendo el paseo del usuario, cuando esa escala cambia más de un 15 %,
// de modo que teselas y etiquetas salen nítidas y se ve la misma zona a cualquier zoom del diagrama. Solo
// en el visor, y si el elemento lo permite, se arrastra (con lanzamiento), se acerca con la rueda y con
// doble toque, y muestra el botón de volver al encuadre tras moverlo.
class MapaDiagrama final : public NodoDiagrama, public ReceptorRueda
{
public:
    static constexpr qint64 vueltaMs = 520;
    static constexpr qint64 fundidoBotonMs = 380;
    static constexpr double velocidadRueda = 0.005;
    static constexpr double zoomMinimo = 2;
    static constexpr double zoomMaximo = 18;
    static constexpr double cambioEscala = 0.15;
    // Lado del botón de vuelta (icono de 20 y relleno de 8) y su distancia a la esquina, en píxeles de
    // pantalla.
    static constexpr double ladoBoton = 36;
    static constexpr double margenBoton = 10;
    static constexpr QRgb colorAntesDeMedir = TokensVisorDiagrama::mapaAntesDeMedir;

    // `contexto` vive más que el nodo (lo guarda la escena).
    MapaDiagrama(std::shared_ptr<const ElementoMapa> elemento, const ContextoDiagrama& contexto);
    ~MapaDiagrama() override;

    // El zoom del mapa que muestra a escala `s` la misma zona que el encuadre a escala 1.
    static double zoomEnPantalla(double zoom, double s);
    double zoomEnPantalla(double s) const { return zoomEnPantalla(_elemento->zoom(), s); }

    bool conGestos() const { return _gestos; }
    std::optional<double> escala() const { return _escala; }
    // Veces que el mapa se hizo de nuevo (la primera medida incluida).
    int recreaciones() const { return _recreaciones; }
    PosicionGeo centro() const { return _centro; }
    double zoom() const { return _zoom; }
    bool alejado() const { return _alejado; }
    bool volviendo() const { return _vuelta.has_value(); }
    // Tamaño en el que se dispone el mapa (el del elemento por la escala).
    QSizeF tamanoDispuesto() const;
    // Caja del botón de vuelta en coordenadas propias.
    QRectF rectBoton() const;
    const std::vector<MarcadorMapa>& marcadores() const { return _marcadores; }
    CapaTeselas& capa() const { return *_capa; }
    // Una medida de la escala en pantalla (lo que hace cada pintura): verdadero si rehízo el mapa.
    bool medir(double s);
    // Lleva la cámara de vuelta al encuadre en 520 ms desde `ahoraMs`.
    void volverAlEncuadre(qint64 ahoraMs);
    // Un fotograma en `ahoraMs`: vuelta y lanzamiento.
    void avanzar(qint64 ahoraMs);

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return true; }
    bool animado(qint64 ahoraMs) const override;
    bool puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs) override;
    bool rueda(QPointF local, double dy, qint64 ahoraMs) override;
    std::optional<Qt::CursorShape> cursor(QPointF local) const override;
    QString claseVista() const override { return QStringLiteral("mapa"); }

private:
    void recrear();
    void rehacerMarcadores();
    // La cámara se movió por un gesto del usuario.
    void moverPorGesto(const PosicionGeo& centro, double zoom);
    QPointF aDispuesto(QPointF local) const;
    double opacidadBoton(qint64 ahoraMs) const;

    std::shared_ptr<const ElementoMapa> _elemento;
    const ContextoDiagrama* _contexto;
    bool _gestos;
    std::unique_ptr<CapaTeselas> _capa;
    std::optional<double> _escala;
    int _recreaciones = 0;
    PosicionGeo _centro;
    double _zoom = 0;
    bool _alejado = false;
    // Cuándo cambió `_alejado` por última vez (el fundido del botón).
    qint64 _cambioBotonMs = -fundidoBotonMs;

    struct Vuelta
    {
        qint64 inicioMs;
        PosicionGeo desde;
        double zoomDesde;
        PosicionGeo hasta;
        double zoomHasta;
    };
    std::optional<Vuelta> _vuelta;
    // Pedida desde un toque sin hora de pintura: arranca en el próximo fotograma.
    bool _vueltaPendiente = false;

    std::optional<QPointF> _pulsadoEn;
    QPointF _ultimo;
    bool _arrastrando = false;
    bool _enBoton = false;
    VelocidadPuntero _muestras;
    // Lanzamiento en píxeles dispuestos por segundo.
    QPointF _lanzamiento;
    qint64 _ultimoMs = 0;

    std::vector<MarcadorMapa> _marcadores;
    std::vector<std::optional<double>> _valores;
    std::optional<qint64> _creadosMs;
    bool _fundiendo = false;
};

// Vista de un elemento mapa (la de la fila de su tipo).
std::unique_ptr<NodoDiagrama> vistaMapa(const PunteroElemento& elemento, const ContextoDiagrama& contexto);
