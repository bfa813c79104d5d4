#pragma once

#include "ElementoDiagrama.h"
#include "FondoPantalla.h"
#include "GrupoElementos.h"

#include <QSizeF>

// Una pantalla del diagrama: lienzo de tamaño fijo con sus elementos en orden de dibujo.
class PantallaDiagrama
{
public:
    PantallaDiagrama() = default;

    // Pantalla nueva con id nuevo, fondo blanco y 1920 por 1080.
    static PantallaDiagrama nueva(const QString& nombre);

    const QString& id() const { return _id; }
    const QString& nombre() const { return _nombre; }
    const FondoPantalla& fondo() const { return _fondo; }
    const QList<PunteroElemento>& elementos() const { return _elementos; }
    const QList<GrupoElementos>& grupos() const { return _grupos; }
    double ancho() const { return _ancho; }
    double alto() const { return _alto; }
    QSizeF tamano() const { return QSizeF(_ancho, _alto); }
    QRectF rect() const { return QRectF(0, 0, _ancho, _alto); }

    const GrupoElementos* grupo(const QString& id) const;
    // Elementos fuera de hueco que se salen del lienzo (con medio punto de margen).
    QList<PunteroElemento> fueraDelLienzo() const;
    // Tamaño del lienzo para una proporción: 1080 de alto o 1920 de ancho, lados pares.
    static QSizeF tamanoPara(double ancho, double alto);

    struct Cambios
    {
        std::optional<QString> id{}, nombre{};
        std::optional<FondoPantalla> fondo{};
        std::optional<QList<PunteroElemento>> elementos{};
        std::optional<QList<GrupoElementos>> grupos{};
        std::optional<QSizeF> tamano{};
    };
    PantallaDiagrama copyWith(const Cambios& c) const;

    static PantallaDiagrama desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    QString _id;
    QString _nombre;
    FondoPantalla _fondo;
    QList<PunteroElemento> _elementos;
    QList<GrupoElementos> _grupos;
    double _ancho = 1920.0;
    double _alto = 1080.0;
};
