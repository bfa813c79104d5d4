#pragma once

#include "Diagrama/Contenedores/VelocidadPuntero.h"
#include "Diagrama/Documento/ElementoCarrusel.h"
#include "Diagrama/Escena/NodoDiagrama.h"

#include <QTransform>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class MedioDiagrama;

// Vista de un carrusel: sus imágenes en cinta (varias a la vez, repetidas sin fin) o en anillo en
// perspectiva (una delante y las demás girando detrás). Se mueve con el reloj de sus fotogramas (la hora
// del reloj del proyecto que trae cada pintura), deriva o avanza a pasos, y en el visor se arrastra, se
// lanza, se para bajo el puntero y trae al frente la imagen tocada del anillo. Bajo medios quietos no
// se mueve; sin imágenes muestra su estado vacío.
class CarruselDiagrama final : public NodoDiagrama
{
public:
    // Lo que el puntero puede moverse a lo largo del eje antes de que una pulsación pase a arrastre.
    static constexpr double umbralArrastre = 4;
    static constexpr double duracionDeslizar = 0.7;

    // `contexto` vive más que el nodo (lo guarda la escena).
    CarruselDiagrama(std::shared_ptr<const ElementoCarrusel> elemento, const ContextoDiagrama& contexto,
                     qint64 ahoraMs = 0);
    ~CarruselDiagrama() override;

    // Un fotograma del reloj en `ahoraMs` (también lo hace cada pintura): verdadero si la posición cambió.
    bool avanzar(qint64 ahoraMs);

    double posicion() const { return _posicion; }
    double pasoPx() const { return _pasoPx; }
    double velocidadMomento() const { return _velocidad; }
    bool arrastrando() const { return _arrastrando; }
    bool deslizando() const { return _hasta.has_value(); }
    std::optional<double> destino() const { return _hasta; }
    bool pausado() const;
    // Mide el paso sin pintar (lo que hace cada pintura con su caja).
    void medir();

    // Dónde y cómo se ve cada imagen del anillo en ese momento (coordenadas propias), de atrás adelante.
    struct ImagenAnillo
    {
        int indice = 0;
        QRectF caja;
        QTransform transformacion;
        double k = 0;
        double opacidad = 1;
    };
    std::vector<ImagenAnillo> anillo() const;
    // Caja de cada imagen de la cinta: posición k (sin reducir módulo n) y su caja.
    std::vector<std::pair<long long, QRectF>> cinta() const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override;
    bool animado(qint64 ahoraMs) const override;
    bool puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs) override;
    void alPasar(std::optional<QPointF> local) override;
    QString claseVista() const override { return QStringLiteral("carrusel"); }

private:
    bool _tic(double t);
    void _deslizarA(double destino);
    void _traerAlFrente(int indice);
    void _empezarArrastre();
    void _arrastrar(double distancia);
    void _soltar(double velocidad);
    double _dir() const;
    int n() const { return static_cast<int>(_elemento->imagenes().size()); }
    bool horizontal() const { return _elemento->eje() == EjeCarrusel::horizontal; }
    double a() const { return horizontal() ? _rect.width() : _rect.height(); }
    double b() const { return horizontal() ? _rect.height() : _rect.width(); }
    double eje(QPointF p) const { return horizontal() ? p.x() : p.y(); }
    MedioDiagrama& medio(long long clave, int entrada);
    void pintarCinta(QPainter& p, const ContextoPintura& c);
    void pintarAnillo(QPainter& p, const ContextoPintura& c);
    void pintarVacio(QPainter& p) const;

    std::shared_ptr<const ElementoCarrusel> _elemento;
    const ContextoDiagrama* _contexto;
    bool _interactivo;
    // El reloj: arranca al construirse (o al dejar de estar bajo medios quietos).
    std::optional<qint64> _inicioReloj;

    double _ultimoTic = 0;
    double _posicion = 0;
    double _pasoPx = 1;
    bool _ratonEncima = false;
    bool _pulsado = false;
    bool _arrastrando = false;
    double _velocidad = 0;
    double _espera = 0;
    std::optional<double> _desde;
    std::optional<double> _hasta;
    double _progreso = 0;

    // Gesto en curso: dónde empezó la pulsación y lo último visto a lo largo del eje.
    std::optional<QPointF> _pulsadoEn;
    double _ultimoEje = 0;
    VelocidadPuntero _muestras;
    double _posicionPintada = 0;
    bool _pintado = false;
    // Vistas de las imágenes por su posición (cinta) o índice (anillo): la misma imagen conserva su
    // vista mientras se mueve.
    std::map<long long, std::unique_ptr<MedioDiagrama>> _medios;
};

// Vista de un elemento carrusel (la de la fila de su tipo).
std::unique_ptr<NodoDiagrama> vistaCarrusel(const PunteroElemento& elemento,
                                            const ContextoDiagrama& contexto);
