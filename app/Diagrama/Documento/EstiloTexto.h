#pragma once

#include "TipoElemento.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>

enum class AlineacionHorizontal
{
    izquierda,
    centro,
    derecha
};
enum class AlineacionVertical
{
    arriba,
    centro,
    abajo
};

// Lo que cambia de un tipo a otro en el estilo de texto base (el resto es el de EstiloTexto()).
struct BaseEstiloTexto
{
    double tamano = 32.0;
    QRgb color = 0xFF212121;
    bool negrita = false;
    AlineacionHorizontal alineacion = AlineacionHorizontal::izquierda;
};

// Estilo de texto de los tipos de elemento que dibujan texto.
class EstiloTexto
{
public:
    EstiloTexto() = default;
    EstiloTexto(double tamano, QRgb color, bool negrita, bool cursiva, AlineacionHorizontal alineacion,
                AlineacionVertical alineacionVertical, std::optional<QString> fuente = std::nullopt)
        : _fuente(std::move(fuente)), _tamano(tamano), _color(color), _negrita(negrita), _cursiva(cursiva),
          _alineacion(alineacion), _alineacionVertical(alineacionVertical)
    {}

    // Estilo base del tipo al leer (el que toman las claves que faltan), de su fila del catálogo.
    static EstiloTexto baseDe(TipoElemento tipo);

    const std::optional<QString>& fuente() const { return _fuente; }
    double tamano() const { return _tamano; }
    QRgb color() const { return _color; }
    bool negrita() const { return _negrita; }
    bool cursiva() const { return _cursiva; }
    AlineacionHorizontal alineacion() const { return _alineacion; }
    AlineacionVertical alineacionVertical() const { return _alineacionVertical; }

    // Colocación del bloque de texto en la caja, de -1 (izquierda, arriba) a +1 (derecha, abajo).
    QPointF alignment() const;
    // Alineación de las líneas del párrafo.
    Qt::Alignment alineacionParrafo() const;

    struct Cambios
    {
        std::optional<QString> fuente{};
        bool quitarFuente = false;
        std::optional<double> tamano{};
        std::optional<QRgb> color{};
        std::optional<bool> negrita{}, cursiva{};
        std::optional<AlineacionHorizontal> alineacion{};
        std::optional<AlineacionVertical> alineacionVertical{};
    };
    EstiloTexto copyWith(const Cambios& c) const;

    bool operator==(const EstiloTexto&) const = default;

    // Las claves que faltan o no son del tipo esperado toman el valor de `base`.
    static EstiloTexto desdeJson(const nlohmann::ordered_json& json, const EstiloTexto& base);
    static EstiloTexto desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    std::optional<QString> _fuente;
    double _tamano = 32.0;
    QRgb _color = 0xFF212121;
    bool _negrita = false;
    bool _cursiva = false;
    AlineacionHorizontal _alineacion = AlineacionHorizontal::izquierda;
    AlineacionVertical _alineacionVertical = AlineacionVertical::centro;
};
