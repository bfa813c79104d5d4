/*
 * Keeps the title, entries and layout of a legend. The public side only reads; copyWith takes the
 * wanted changes and returns a new element, and conComunes reuses it for the shared fields.
 */
#pragma once

#include "ElementoDiagrama.h"
#include "EntradaLeyenda.h"

// Leyenda de un diagrama: un título sobre una rejilla de entradas con muestra y texto.
class ElementoLeyenda final : public ElementoDiagrama
{
public:
    ElementoLeyenda() = default;

    QString tipo() const override { return QStringLiteral("leyenda"); }
    TipoElemento clase() const override { return TipoElemento::leyenda; }

    const QString& titulo() const { return _titulo; }
    const QList<EntradaLeyenda>& entradas() const { return _entradas; }
    int columnas() const { return _columnas; }
    double tamanoTexto() const { return _tamanoTexto; }
    QRgb colorTexto() const { return _colorTexto; }

    // The entries are replaced as a whole list: to add one, copy entradas(), append to the copy
    // and pass that.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> titulo{};
        std::optional<QList<EntradaLeyenda>> entradas{};
        std::optional<int> columnas{};
        std::optional<double> tamanoTexto{};
        std::optional<QRgb> colorTexto{};
    };
    std::shared_ptr<const ElementoLeyenda> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QString _titulo;
    QList<EntradaLeyenda> _entradas;
    int _columnas = 1;
    double _tamanoTexto = 18.0;
    // QRgb is 0xAARRGGBB: FF is full opacity, then 30 for red, green and blue, a dark grey.
    // Without the leading FF the colour would be fully transparent.
    QRgb _colorTexto = 0xFF303030;
};
