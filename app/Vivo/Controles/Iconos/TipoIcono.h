#pragma once

#include "app_export.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

struct ParametroControl;

// Los 30 iconos dibujados de los parámetros, cada uno con el periodo de su bucle. El nombre de cada
// valor se guarda con los valores de portada de las tarjetas de enlace: no se cambia nunca.
class APP_EXPORT TipoIcono
{
public:
    enum Valor
    {
        temperatura,
        presion,
        humedad,
        compresor,
        bomba,
        valvula,
        resistencia,
        rele,
        ventilador,
        frio,
        calor,
        automatico, // nombre guardado "auto" (palabra reservada en C++)
        modo,
        encender,
        apagar,
        standby,
        estadoEquipo,
        aviso,
        alarma,
        silenciarAlarma,
        reset,
        bloquear,
        desbloquear,
        comunicaciones,
        conexion,
        sensor,
        info,
        comando,
        configuracion,
        generico,
    };

    constexpr TipoIcono(Valor valor = generico) : _valor(valor) {}
    constexpr operator Valor() const { return _valor; }

    // Los 30, en su orden (el índice es la posición).
    static const QList<TipoIcono>& valores();
    // El tipo de un nombre guardado; nada si no es ninguno.
    static std::optional<TipoIcono> desdeNombre(const QString& nombre);

    int indice() const { return static_cast<int>(_valor); }
    // Nombre guardado ("temperatura", "auto"...).
    QString nombre() const;
    // Duración de una vuelta del bucle.
    std::chrono::milliseconds periodo() const;

private:
    Valor _valor;
};

// El icono de un parámetro del cloud: por su código de icono (37 códigos) y, si no lo tiene o no es
// ninguno de ellos, por su categoría. Nunca falla.
APP_EXPORT TipoIcono tipoIconoParametro(const ParametroControl& parametro);
