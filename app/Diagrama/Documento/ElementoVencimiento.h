/*
 * Defines a countdown element by what expires, how it is shown, and its title, warning days and
 * text style. Values are read through const getters; copyWith builds a new object from the current
 * one plus a change set, and conComunes sends edits of the common fields down the same path.
 */
#pragma once

#include "ElementoDiagrama.h"
#include "EstiloTexto.h"

enum class QueVence
{
    garantia,
    mantenimiento,
    ambos
};
enum class AspectoVencimiento
{
    tarjeta,
    anillo,
    reloj,
    compacto
};

QString etiquetaQueVence(QueVence que);
QString etiquetaAspectoVencimiento(AspectoVencimiento aspecto);
QString descripcionAspectoVencimiento(AspectoVencimiento aspecto);

// Cuenta atrás hasta el fin de la garantía, del contrato de mantenimiento o de los dos.
class ElementoVencimiento final : public ElementoDiagrama
{
public:
    // The style starts from the base for this element type; the title starts empty and the
    // remaining fields use the initialisers below.
    ElementoVencimiento() : _estiloTexto(EstiloTexto::baseDe(TipoElemento::vencimiento)) {}

    QString tipo() const override { return QStringLiteral("vencimiento"); }
    TipoElemento clase() const override { return TipoElemento::vencimiento; }

    QueVence que() const { return _que; }
    AspectoVencimiento aspecto() const { return _aspecto; }
    const QString& titulo() const { return _titulo; }
    int diasAviso() const { return _diasAviso; }
    bool mostrarFecha() const { return _mostrarFecha; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }

    // None of the element's own fields is optional, so no removal flags are needed. An empty
    // titulo that is present blanks the title, while nullopt keeps it.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QueVence> que{};
        std::optional<AspectoVencimiento> aspecto{};
        std::optional<QString> titulo{};
        std::optional<int> diasAviso{};
        std::optional<bool> mostrarFecha{};
        std::optional<EstiloTexto> estiloTexto{};
    };
    std::shared_ptr<const ElementoVencimiento> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QueVence _que = QueVence::ambos;
    AspectoVencimiento _aspecto = AspectoVencimiento::tarjeta;
    QString _titulo;
    int _diasAviso = 30;
    bool _mostrarFecha = true;
    EstiloTexto _estiloTexto;
};
