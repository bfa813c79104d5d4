#pragma once

#include "FiltroColorImagen.h"
#include "NodoDiagrama.h"

#include "Diagrama/Documento/EfectosImagen.h"
#include "Diagrama/Documento/FondoPantalla.h"

#include <QImage>

#include <functional>
#include <memory>

// Constructor de la vista de un medio con el ajuste dado.
using ConstructorMedio = std::function<std::unique_ptr<NodoDiagrama>(AjusteImagen ajuste)>;

// La vista de un medio con sus efectos: el recorte (el medio estirado en un espacio de 1000 unidades de
// alto y `proporcion` × 1000 de ancho, del que se toma la ventana y se ajusta a la caja), los espejos
// sobre el centro y el filtro de color. Un `MedioDiagrama` lleva el filtro dentro (la imagen se filtra
// una vez); cualquier otra vista se pinta a una capa que se filtra en cada pintura.
std::unique_ptr<NodoDiagrama> medioConEfectos(QRectF rect, AjusteImagen ajuste, const EfectosImagen& efectos,
                                              const ConstructorMedio& constructor);

// La ventana del recorte dentro de la caja: dónde queda el medio entero (estirado a su espacio virtual)
// para que la ventana quede ajustada a `caja`. Pura, para las pruebas y la pintura.
QRectF rectMedioRecortado(const RecorteImagen& recorte, QSizeF caja, AjusteImagen ajuste);

// Lupa al pasar: con el puntero encima el contenido se amplía hasta `aumento` (260 ms, salida cúbica)
// alrededor del punto que sigue al puntero, recortado a la caja; al salir vuelve a 1.
class LupaAlPasar final : public NodoDiagrama
{
public:
    static constexpr qint64 duracionMs = 260;
    LupaAlPasar(double aumento, std::unique_ptr<NodoDiagrama> contenido);

    // Foco en −1..1 por eje (−1: borde izquierdo o superior).
    QPointF foco() const { return _foco; }
    bool encima() const { return _encima; }
    double factorEn(qint64 ahoraMs) const;
    // La transformación del contenido en ese instante (coordenadas propias).
    QTransform transformacionEn(qint64 ahoraMs) const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool animado(qint64 ahoraMs) const override;
    void alPasar(std::optional<QPointF> local) override;
    std::optional<Qt::CursorShape> cursor(QPointF local) const override;
    QString claseVista() const override { return QStringLiteral("lupa"); }

private:
    double _aumento;
    bool _encima = false;
    QPointF _foco;
    // Desde qué factor y cuándo empezó el último cambio (al entrar o salir).
    double _desde = 1;
    qint64 _inicio = -duracionMs;
    qint64 _ultimoMs = 0;
    bool _cambio = false;
};

// Ampliar al pasar: con el puntero encima el contenido crece hasta `aumento` sobre su centro (240 ms,
// salida cúbica), sin recorte: se sale de su caja por encima de los vecinos.
class AmpliarAlPasar final : public NodoDiagrama
{
public:
    static constexpr qint64 duracionMs = 240;
    AmpliarAlPasar(double aumento, std::unique_ptr<NodoDiagrama> contenido);

    double factorEn(qint64 ahoraMs) const;
    bool encima() const { return _encima; }

    QRectF areaPintada() const override;
    QRectF areaFueraDeCaja(QSizeF tamano) const override;
    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool animado(qint64 ahoraMs) const override;
    void alPasar(std::optional<QPointF> local) override;
    QString claseVista() const override { return QStringLiteral("ampliar"); }

private:
    double _aumento;
    bool _encima = false;
    double _desde = 1;
    qint64 _inicio = -duracionMs;
    qint64 _ultimoMs = 0;
    bool _cambio = false;
};
