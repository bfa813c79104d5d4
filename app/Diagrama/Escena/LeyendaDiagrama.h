#pragma once

#include "ContextoDiagrama.h"
#include "IconoAsignadoWidget.h"
#include "NodoDiagrama.h"
#include "TuberiaViva.h"

#include "Diagrama/Documento/ElementoLeyenda.h"
#include "Diagrama/Iconos/DefinicionIcono.h"

#include <QImage>

#include <memory>
#include <optional>
#include <vector>

class PantallaDiagrama;

// Leyenda de una pantalla: el título y las entradas en filas de columnas, cada una con su muestra
// (color, punto, trozo de tubería viva, línea de puntos, icono o escala) y su texto de dos líneas
// como mucho. El contenido se hace al ancho de la caja (400 sin límite) y se reduce, nunca se amplía,
// para caber. Las muestras de tubería enseñan la tubería de la pantalla a la que se refieren (su
// flujo, su color y su sentido, a media velocidad); sin ella, una gris que fluye. Las de icono son la
// vista viva de la variante de la entrada; si se mueve sola, va en la capa en movimiento de la leyenda
// (cada fotograma repinta solo su cuadrado) y ni la caché de lo quieto ni la capa de fondo la llevan.
//
//   Título (1.15 s, 800)
//   [muestra] Texto de la entrada      [muestra] Otra entrada
//             0 – 60 (0.7 s)
class APP_EXPORT LeyendaDiagrama final : public NodoDiagrama
{
public:
    // Una entrada colocada, en unidades del contenido (antes de reducir).
    struct Colocada
    {
        QRectF caja;
        QRectF muestra;
        QRectF texto;
        QStringList lineas;
        QString extremos;
    };

    LeyendaDiagrama(std::shared_ptr<const ElementoLeyenda> leyenda, const ContextoDiagrama& contexto,
                    QRectF rect);

    // Ancho de cada columna y de la ranura de muestra para un ancho disponible.
    static double anchoColumna(const ElementoLeyenda& leyenda, double ancho);
    static bool anchoMuestra(const EntradaLeyenda& entrada);
    // La disposición con ese ancho (título y entradas) y el alto del contenido.
    std::vector<Colocada> disponer(double ancho, double* alto = nullptr, QRectF* titulo = nullptr) const;
    // La muestra de tubería viva de una entrada de línea: la tubería de muestra y lo que se le pasa.
    static std::shared_ptr<const ElementoTuberia> tuboMuestra(const ElementoTuberia* tuberia, QRgb color,
                                                              double tamano);
    const std::vector<std::unique_ptr<TuberiaViva>>& muestrasVivas() const { return _tubos; }
    // Por entrada: la vista viva de su icono (solo las de icono con definición), o nula.
    const std::vector<std::unique_ptr<IconoVivo>>& iconosVivos() const { return _iconos; }
    // Algún icono se mueve solo (animado, con movimiento y sin medios quietos): se pinta aparte.
    bool iconosAparte() const { return _iconosAparte; }
    // El cuadrado del icono de cada entrada que se pinta aparte, en coordenadas propias.
    QList<QRectF> cuadrosIconosAparte() const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override;
    bool animado(qint64 ahoraMs) const override;
    // El resplandor de los puntos de las entradas de la orilla sobresale de la caja.
    QRectF areaFueraDeCaja(QSizeF tamano) const override;
    QString claseVista() const override { return QStringLiteral("leyenda"); }
    // Con iconos aparte: sus cuadrados, lo único que se repinta en cada fotograma.
    QList<QRectF> zonasMovimiento() const override;
    bool avanzarMovimiento(qint64 ahoraMs) override;
    // Los iconos que se mueven solos, cada uno recortado a su cuadrado.
    void pintarMovimiento(QPainter& pintor, const ContextoPintura& contexto) override;

private:
    // La disposición con el ancho de la caja y el factor que la reduce para caber.
    struct Disposicion
    {
        std::vector<Colocada> colocadas;
        QRectF titulo;
        double alto = 0;
        // El ancho del contenido (el de la caja, o 400) y la caja con la que se hizo.
        double ancho = 0;
        double factor = 1;
        QSizeF caja;
    };

    void prepararMuestras(const PantallaDiagrama* pantalla, qint64 ahoraMs);
    // La vista viva del icono de cada entrada de icono con definición; verdadero si cambió alguna.
    bool prepararIconos(qint64 ahoraMs);
    // Si algún icono va aparte, tras un cambio del ambiente o de las definiciones.
    void revisarAparte();
    bool iconoAparte(std::size_t entrada) const;
    const Disposicion& disposicion() const;
    // El cuadrado del icono en la ranura de muestra, en unidades del contenido.
    QRectF cuadroIcono(const QRectF& muestra) const;
    // Lo que el resplandor de un punto sobresale de su ranura (0 sin puntos), en unidades del contenido.
    double margenResplandor() const;
    // `conAparte` falso deja fuera los iconos que se pintan aparte.
    void pintarContenido(QPainter& pintor, const std::vector<Colocada>& colocadas, const QRectF& titulo,
                         const ContextoPintura& contexto, bool conAparte) const;
    void pintarMuestra(QPainter& pintor, std::size_t indice, const QRectF& caja,
                       const ContextoPintura& contexto, bool conAparte) const;
    void pintarIcono(QPainter& pintor, IconoVivo& icono, const QRectF& cuadro,
                     const ContextoPintura& contexto) const;

    std::shared_ptr<const ElementoLeyenda> _leyenda;
    const ContextoDiagrama* _contexto;
    // Por entrada: su tubería viva (solo las de línea entera), o nula.
    std::vector<std::unique_ptr<TuberiaViva>> _tubos;
    std::vector<std::shared_ptr<const ElementoTuberia>> _tuberias;
    // Por entrada: la vista viva de su icono y de qué definición es.
    std::vector<std::unique_ptr<IconoVivo>> _iconos;
    std::vector<PunteroIcono> _definiciones;
    std::vector<bool> _aparte;
    bool _iconosAparte = false;
    mutable std::optional<Disposicion> _disposicion;
    const PantallaDiagrama* _pantalla = nullptr;
    bool _preparada = false;
    QImage _cache;
    quint64 _firmaCache = 0;
    QPointF _origenCache;
};
