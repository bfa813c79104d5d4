#pragma once

#include "ElementoDiagrama.h"
#include "ValorEnTexto.h"

#include <QByteArray>

#include <functional>

// Página HTML de la biblioteca de páginas, que recibe valores vivos por nombre y, si se permite,
// pide escribir valores.
class ElementoHtml final : public ElementoDiagrama
{
public:
    ElementoHtml() = default;

    QString tipo() const override { return QStringLiteral("html"); }
    TipoElemento clase() const override { return TipoElemento::html; }

    const std::optional<QString>& htmlId() const { return _htmlId; }
    const QString& ruta() const { return _ruta; }
    const QString& nombre() const { return _nombre; }
    bool interactivo() const { return _interactivo; }
    double zoom() const { return _zoom; }
    bool transparente() const { return _transparente; }
    // Los valores que recibe la página, cada uno por su clave. Las claves son datos tal como llegan del
    // cloud (el nombre del parámetro): quien se las da a la página las pasa codificadas en JSON
    // (`datosParaPagina`), nunca pegadas en el texto de un guion.
    const QList<ValorEnTexto>& datos() const { return _datos; }
    bool permitirEscritura() const { return _permitirEscritura; }

    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> htmlId{}, ruta{}, nombre{};
        std::optional<bool> interactivo{};
        std::optional<double> zoom{};
        std::optional<bool> transparente{};
        std::optional<QList<ValorEnTexto>> datos{};
        std::optional<bool> permitirEscritura{};
    };
    std::shared_ptr<const ElementoHtml> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    std::optional<QString> _htmlId;
    QString _ruta;
    QString _nombre;
    bool _interactivo = true;
    double _zoom = 1.0;
    bool _transparente = false;
    QList<ValorEnTexto> _datos;
    bool _permitirEscritura = false;
};

using FuncionValorPagina = std::function<std::optional<double>(const ReferenciaParametro&)>;
using FuncionTextoPagina =
    std::function<std::optional<QString>(const ReferenciaParametro&, std::optional<int>)>;
using FuncionEscrituraPagina = std::function<std::optional<QString>(const ReferenciaParametro&)>;

// Texto JSON {"valores", "textos", "escribibles"} que recibe la página, o nada sin datos.
std::optional<QByteArray> datosParaPagina(const QList<ValorEnTexto>& datos,
                                          const FuncionValorPagina& valor = {},
                                          const FuncionTextoPagina& texto = {},
                                          const FuncionEscrituraPagina& escritura = {});
