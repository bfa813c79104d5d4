#pragma once

#include "app_export.h"

#include "Diagrama/Documento/AnclajeTuberia.h"
#include "Diagrama/Documento/ElementoDiagrama.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class EditorDiagramaController;
class ElementoTuberia;

// Destino de un extremo de tubería: el anclaje que toma al soltarlo ahí, el punto donde queda, la caja
// del elemento (ninguna si es otra tubería) y los puntos de ese elemento a los que se engancha.
struct DestinoExtremo
{
    AnclajeTuberia anclaje;
    QPointF punto;
    std::optional<QRectF> rect;
    QList<QPointF> puntos;
    bool operator==(const DestinoExtremo&) const = default;
};

// Los gestos de tuberías y flechas de línea de una sesión del editor sobre la pantalla actual: la
// herramienta, el dibujo punto a punto, los destinos de un extremo y los arrastres de un punto y de un
// tramo. Lo que cambian lo aplica el editor; un id que no nombra una tubería no hace nada.
class APP_EXPORT GestosTuberias
{
public:
    explicit GestosTuberias(EditorDiagramaController& editor) : _editor(editor) {}
    GestosTuberias(const GestosTuberias&) = delete;
    GestosTuberias& operator=(const GestosTuberias&) = delete;

    // Dibujo punto a punto: `dibujo` es nada mientras no se dibuja.
    const std::optional<QList<QPointF>>& dibujo() const { return _dibujo; }
    const std::optional<QPointF>& cursorDibujo() const { return _cursorDibujo; }
    const std::optional<DestinoExtremo>& destinoDibujo() const { return _destinoDibujo; }
    const std::optional<AnclajeTuberia>& inicioDibujo() const { return _inicioDibujo; }
    // La vista previa del dibujo: los puntos puestos y el cursor, con los anclajes que tomaría; nada con
    // menos de dos puntos contando el cursor.
    std::shared_ptr<const ElementoTuberia> tuberiaDibujo() const;
    bool flecha() const { return _flecha; }
    const std::optional<DestinoExtremo>& destinoPunto() const { return _destinoPunto; }
    // Con dos elegibles seleccionados (ni tuberías ni desconocidos) los une; si no, empieza a dibujar.
    void herramientaTuberia(bool flecha = false);
    void empezarDibujo(bool flecha);
    void moverDibujo(QPointF punto);
    void clicDibujo(QPointF punto);
    // `fin` por valor: puede venir del destino del dibujo, que se borra al terminar.
    void terminarDibujo(std::optional<AnclajeTuberia> fin = std::nullopt);
    void cancelarDibujo(bool avisar = true);
    // La tubería de la pantalla actual con ese id (nada si el id nombra otra clase).
    std::shared_ptr<const ElementoTuberia> tuberia(const QString& id) const;
    // El elemento al que se engancha un extremo en el punto: por encima de la capa de las tuberías, por
    // su caja con `margen`; por debajo, las formas solo cerca de sus bocas; los contenedores, lo último.
    PunteroElemento equipoEn(QPointF punto, bool flecha,
                             const std::optional<QString>& excluido = std::nullopt, double margen = 14) const;
    // Un elemento y, si no hay, otra tubería cerca de su ruta.
    std::optional<DestinoExtremo> destinoEn(QPointF punto, bool flecha,
                                            const std::optional<QString>& excluir = std::nullopt) const;
    // Arrastre de un punto: al coger un extremo anclado se suelta; al dejarlo, se ancla donde cae.
    void empezarPunto(const QString& id, int indice);
    void moverPunto(QPointF punto);
    void terminarPunto();
    // Arrastre del tramo de la ruta más cercano al punto; los codos automáticos pasan a ser puntos.
    bool empezarTramo(const QString& id, QPointF punto);
    void moverTramo(QPointF desplazamiento);
    void terminarTramo();
    // Sin paso de deshacer.
    void engancharExtremosSueltos(const QString& id);

private:
    EditorDiagramaController& _editor;
    std::optional<QList<QPointF>> _dibujo;
    std::optional<AnclajeTuberia> _inicioDibujo;
    std::optional<QPointF> _cursorDibujo;
    std::optional<DestinoExtremo> _destinoDibujo;
    bool _flecha = false;
    struct PuntoArrastrado
    {
        int indice = 0;
        QString tuberia;
    };
    std::optional<PuntoArrastrado> _puntoArrastrado;
    std::optional<DestinoExtremo> _destinoPunto;
    // La ruta de la tubería tal como estaba al empezar el arrastre del tramo.
    struct TramoArrastrado
    {
        QList<QPointF> ruta;
        QString tuberia;
        int indice = 0;
    };
    std::optional<TramoArrastrado> _tramoArrastrado;
};
