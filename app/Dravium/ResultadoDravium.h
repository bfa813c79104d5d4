#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QString>

#include <optional>
#include <utility>

// Motivo de un fallo del cloud de dispositivos, con los textos con que las pantallas lo explican.
class APP_EXPORT MotivoErrorDravium
{
public:
    enum Valor
    {
        sinTokenUsuario,
        sinIdInstalacion,
        noAutorizado,
        noEncontrado,
        sinConexion,
        errorServidor,
        valorFueraDeRango,
        noModificable,
        respuestaInvalida,
    };

    constexpr MotivoErrorDravium(Valor valor) : _valor(valor) {}
    constexpr operator Valor() const { return _valor; }

    QString titulo() const;
    QString explicacion() const;
    bool requiereAdministrador() const;
    // Nombre del valor ("sinConexion"), el que imprimen las líneas de registro.
    QString nombre() const;

private:
    Valor _valor;
};

// Fallo de una operación del cloud: motivo y detalle técnico para el registro.
struct APP_EXPORT ErrorDravium
{
    MotivoErrorDravium motivo;
    std::optional<QString> detalle;

    ErrorDravium(MotivoErrorDravium m, std::optional<QString> d = std::nullopt)
        : motivo(m), detalle(std::move(d))
    {}
    bool operator==(const ErrorDravium& otro) const
    {
        return motivo == otro.motivo && detalle == otro.detalle;
    }
};

// Éxito de una operación del cloud con su valor.
template <typename T> struct ExitoDravium
{
    T valor;
};

// Resultado de toda operación del cloud: `ExitoDravium` con el valor o `ErrorDravium`.
template <typename T> class [[nodiscard]] ResultadoDravium : public Resultado<T, ErrorDravium>
{
public:
    using Resultado<T, ErrorDravium>::Resultado;
    // Sin resultado todavía (lo necesita `QCoro::waitFor`): nunca cuenta como éxito.
    ResultadoDravium()
        : Resultado<T, ErrorDravium>(
              ErrorDravium(MotivoErrorDravium::sinConexion, QStringLiteral("Sin resultado")))
    {}
    ResultadoDravium(ExitoDravium<T> exito) : Resultado<T, ErrorDravium>(std::move(exito.valor)) {}
    ResultadoDravium(MotivoErrorDravium::Valor motivo) : Resultado<T, ErrorDravium>(ErrorDravium(motivo)) {}
};
