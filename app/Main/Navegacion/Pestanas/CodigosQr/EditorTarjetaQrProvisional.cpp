#include "EditorTarjetaQr.h"

// Mientras no llega el editor de la tarjeta: no edita nada y responde como si se hubiera cerrado.
QCoro::Task<std::optional<TarjetaQr>> editarTarjeta(QWidget* contexto, std::optional<QString> codigo,
                                                    CodigosQrRepositorio* repositorio, TarjetaQr tarjeta)
{
    (void)contexto;
    (void)codigo;
    (void)repositorio;
    (void)tarjeta;
    co_return std::nullopt;
}
