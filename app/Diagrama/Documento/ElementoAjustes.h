/*
 * Describes a panel that offers the parameters of a chosen list of devices, and the categories
 * those parameters fall into. Three independent flags say which categories are shown, and
 * categorias turns them into an ordered list. Changes go through copyWith, either directly or from
 * conComunes for the common part.
 */
#pragma once

#include "ElementoDiagrama.h"
#include "EquipoAlarmas.h"
#include "EstiloTexto.h"

// Clases de parámetro que ofrece un panel de ajustes; no se guarda: lo dicen sus indicadores.
enum class CategoriaAjuste
{
    // A new category needs a case in both text functions, a flag in the element and a check in
    // categorias; a switch without a default lets the compiler warn about the first two.
    configuracion,
    consigna,
    comando
};

QString codigoCloudCategoria(CategoriaAjuste categoria);
QString etiquetaCategoriaAjuste(CategoriaAjuste categoria);

// Panel que ofrece los parámetros de configuración, consignas y órdenes de los equipos elegidos.
class ElementoAjustes final : public ElementoDiagrama
{
public:
    // Only the title and the text style need code here, since the style depends on the element
    // type; the other fields take their initial values from their declarations.
    ElementoAjustes()
        : _titulo(QStringLiteral("Ajustes")), _estiloTexto(EstiloTexto::baseDe(TipoElemento::ajustes))
    {}

    QString tipo() const override { return QStringLiteral("ajustes"); }
    TipoElemento clase() const override { return TipoElemento::ajustes; }

    const QList<EquipoAlarmas>& equipos() const { return _equipos; }
    const QString& titulo() const { return _titulo; }
    bool configuracion() const { return _configuracion; }
    bool consignas() const { return _consignas; }
    bool comandos() const { return _comandos; }
    bool buscador() const { return _buscador; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }

    // En el orden configuración, consigna, orden.
    QList<CategoriaAjuste> categorias() const;

    // None of these fields is optional in the element, so there are no flags for removing one. An
    // empty list in equipos is a real change, different from leaving it unset.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QList<EquipoAlarmas>> equipos{};
        std::optional<QString> titulo{};
        std::optional<bool> configuracion{}, consignas{}, comandos{}, buscador{};
        std::optional<EstiloTexto> estiloTexto{};
    };
    std::shared_ptr<const ElementoAjustes> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QList<EquipoAlarmas> _equipos;
    QString _titulo;
    bool _configuracion = true;
    bool _consignas = false;
    bool _comandos = false;
    bool _buscador = true;
    EstiloTexto _estiloTexto;
};
