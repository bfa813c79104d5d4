#pragma once

#include "ContextoDiagrama.h"
#include "NodoDiagrama.h"
#include "TuberiaViva.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/ElementoLeyenda.h"

#include <QImage>

#include <memory>
#include <vector>

class PantallaDiagrama;

// Leyenda de una pantalla: el título y las entradas en filas de columnas, cada una con su muestra
// (color, punto, trozo de tubería viva, línea de puntos, icono o escala) y su texto de dos líneas
// como mucho. El contenido se hace al ancho de la caja (400 sin límite) y se reduce, nunca se amplía,
// para caber. Las muestras de tubería enseñan la tubería de la pantalla a la que se refieren (su
// flujo, su color y su sentido, a media velocidad); sin ella, una gris que fluye.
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

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override;
    bool animado(qint64 ahoraMs) const override;
    // El resplandor de los puntos de las entradas de la orilla sobresale de la caja.
    QRectF areaFueraDeCaja(QSizeF tamano) const override;
    QString claseVista() const override { return QStringLiteral("leyenda"); }

private:
    void prepararMuestras(const PantallaDiagrama* pantalla, qint64 ahoraMs);
    // Lo que el resplandor de un punto sobresale de su ranura (0 sin puntos), en unidades del contenido.
    double margenResplandor() const;
    void pintarContenido(QPainter& pintor, const std::vector<Colocada>& colocadas,
                         const QRectF& titulo) const;
    void pintarMuestra(QPainter& pintor, const EntradaLeyenda& entrada, const QRectF& caja) const;

    std::shared_ptr<const ElementoLeyenda> _leyenda;
    const ContextoDiagrama* _contexto;
    // Por entrada: su tubería viva (solo las de línea entera), o nula.
    std::vector<std::unique_ptr<TuberiaViva>> _tubos;
    std::vector<std::shared_ptr<const ElementoTuberia>> _tuberias;
    const PantallaDiagrama* _pantalla = nullptr;
    bool _preparada = false;
    QImage _cache;
    quint64 _firmaCache = 0;
    QPointF _origenCache;
};
