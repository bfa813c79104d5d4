#pragma once

#include "FiltroColorImagen.h"
#include "NodoDiagrama.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/FondoPantalla.h"
#include "Diagrama/Documento/TipoMedio.h"

#include <QString>

#include <memory>
#include <optional>

class ElementoImagen;
class ReproductorVideo;

enum class CalidadFiltro
{
    baja,
    media
};

// Vista de un medio por URL que llena su caja: una imagen por la caché de imágenes de la red (con el
// ajuste, entrando en 250 ms si llega después de construirse), un dibujo SVG (ajustado y centrado) o un
// vídeo en bucle y sin sonido cuyos fotogramas pinta la escena. Bajo el marcador de medios quietos el
// vídeo es un sustituto quieto y nunca crea reproductor. Lo que no se puede cargar muestra el marcador
// de quien llama (nulo: nada).
class MedioDiagrama final : public NodoDiagrama
{
public:
    static constexpr qint64 entradaImagenMs = 250;

    // `contexto` vive más que el nodo (lo guarda la escena).
    MedioDiagrama(QRectF rect, QString url, AjusteImagen ajuste, CalidadFiltro calidad,
                  std::unique_ptr<NodoDiagrama> marcador, double velocidad, const ContextoDiagrama& contexto);
    ~MedioDiagrama() override;

    const QString& url() const { return _url; }
    TipoMedio tipo() const { return _tipo; }
    // Otra velocidad del vídeo: se aplica al momento si ya está abierto.
    void fijarVelocidad(double velocidad);
    // Filtro de color del medio: la imagen se filtra una vez al llegar (y se guarda filtrada), el SVG
    // al cambiar de tamaño y cada fotograma de vídeo al pintarlo.
    void fijarFiltro(std::optional<MatrizColor> filtro);
    const std::optional<MatrizColor>& filtro() const { return _filtro; }

    // El reproductor del vídeo (nulo hasta la primera pintura en un lienzo, y siempre bajo medios quietos).
    const ReproductorVideo* reproductor() const { return _video.get(); }
    bool fallido() const;
    bool cargado() const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool vivo() const override;
    bool animado(qint64 ahoraMs) const override;
    QString claseVista() const override { return QStringLiteral("medio"); }

    struct Estado;

private:
    void pintarImagen(QPainter& p, const ContextoPintura& c);
    void pintarSvg(QPainter& p);
    void pintarVideo(QPainter& p, const ContextoPintura& c);
    void pintarMarcador(QPainter& p, const ContextoPintura& c);
    void iniciarVideo();

    QString _url;
    TipoMedio _tipo;
    AjusteImagen _ajuste;
    CalidadFiltro _calidad;
    std::unique_ptr<NodoDiagrama> _marcador;
    double _velocidad;
    std::optional<MatrizColor> _filtro;
    const ContextoDiagrama* _contexto;
    bool _estatico;
    std::shared_ptr<Estado> _estado;
    std::unique_ptr<ReproductorVideo> _video;
    // La imagen que llegó tarde entra desde su primera pintura.
    std::optional<qint64> _inicioEntrada;
    bool _quieto = false;
};

// Área tenue con el dibujo de una imagen en el centro: lo que muestra una imagen sin URL.
std::unique_ptr<NodoDiagrama> imagenVacia(QRectF rect);

// Vista de un elemento de imagen: la URL de la regla que se cumple con el valor (o la suya), el medio
// de esa URL y un fundido de 300 ms cuando la URL cambia; sin URL, la imagen vacía.
std::unique_ptr<NodoDiagrama> vistaImagen(const PunteroElemento& elemento, const ContextoDiagrama& contexto);

// Sitúa `fuente` en `caja` según el ajuste: cubrir (toda la caja, recortando), contener (entera) o
// estirar; centrado.
QRectF rectAjustado(QSizeF fuente, QSizeF caja, AjusteImagen ajuste);
