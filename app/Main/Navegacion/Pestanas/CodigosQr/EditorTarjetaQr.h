#pragma once

#include "app_export.h"

#include "TarjetaQr.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class CodigosQrRepositorio;
class QWidget;

// El editor de una tarjeta de presentación, como página entera sobre la ventana de `contexto`. Trabaja sobre
// una copia de `tarjeta` (la recibida no cambia) y termina con la tarjeta editada al pulsar "Listo", o con
// nada si la página se cierra de otro modo. `codigo` es el del código QR que se edita (nada al crear uno):
// con él se nombran las imágenes que se suben.
APP_EXPORT QCoro::Task<std::optional<TarjetaQr>> editarTarjeta(QWidget* contexto,
                                                               std::optional<QString> codigo,
                                                               CodigosQrRepositorio* repositorio,
                                                               TarjetaQr tarjeta);
