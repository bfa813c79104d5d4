#pragma once

#include "app_export.h"

#include "VentanaMapeadoController.h"

class QWidget;

namespace Modbus {

// Los diálogos de archivo de Qt de una ventana de mapeado, sobre la ventana de `padre`, con un tipo "Excel"
// (xlsx): el de guardar propone el nombre sugerido.
APP_EXPORT DialogosArchivoMapeado dialogosArchivoMapeado(QWidget* padre);

} // namespace Modbus
