#pragma once

#include <optional>

// Fase de la confirmación de una escritura aceptada por el cloud.
enum class FaseConfirmacion
{
    // Enviada; se espera a verla en el equipo.
    pendiente,
    // El equipo la muestra.
    confirmada,
    // Consigna o configuración que el equipo no mostró dentro del plazo.
    noAplicada,
    // Comando cuyo efecto no se vio dentro del plazo, o seguimiento que falló.
    sinConfirmar,
};

// Confirmación de la escritura de un parámetro. Inmutable: un cambio es un registro nuevo, y los
// registros se comparan por identidad (el controlador los guarda como `shared_ptr`).
struct ConfirmacionEscritura
{
    FaseConfirmacion fase = FaseConfirmacion::pendiente;
    // Valor pedido; nada en los comandos.
    std::optional<double> valorAplicado;
    // Valor del equipo al acabar; nada mientras está pendiente o si nunca se leyó.
    std::optional<double> valorEquipo;
};
