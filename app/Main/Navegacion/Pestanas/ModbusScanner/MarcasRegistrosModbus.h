#pragma once

#include "app_export.h"

#include "Bus/ElementosModbus.h"
#include "InterpretacionModbus.h"

#include <QString>

#include <map>
#include <optional>
#include <set>

class Caja;

// Lo que se guarda por dirección de un esclavo en las cajas locales: las interpretaciones
// ("modbus_interpretaciones", el mapa de cada una) y las direcciones que rechazaron una escritura
// ("modbus_no_escribibles", true). La clave es la unidad, "_", el tipo, "_" y la dirección, en decimal
// (1_3_100); todas las ventanas del mismo esclavo comparten sus entradas, y la aplicación no borra ninguna.
namespace Modbus {

inline const QString cajaInterpretaciones = QStringLiteral("modbus_interpretaciones");
inline const QString cajaNoEscribibles = QStringLiteral("modbus_no_escribibles");

APP_EXPORT QString claveRegistro(int esclavo, int tipo, int direccion);
// El par de una clave del esclavo; ninguno si no es su unidad, "_" y exactamente dos enteros separados por
// "_".
APP_EXPORT std::optional<DireccionModbus> direccionDeClave(const QString& clave, int esclavo);

// Las interpretaciones guardadas del esclavo. Una entrada cuyo valor no es un mapa se salta; un mapa que no
// se puede leer hace que no se cargue ninguna (ninguno).
APP_EXPORT std::optional<std::map<DireccionModbus, Interpretacion>> cargarInterpretaciones(const Caja& caja,
                                                                                           int esclavo);
APP_EXPORT bool guardarInterpretacion(Caja& caja, int esclavo, DireccionModbus direccion,
                                      const Interpretacion& interpretacion);
APP_EXPORT std::set<DireccionModbus> cargarNoEscribibles(const Caja& caja, int esclavo);
APP_EXPORT bool marcarNoEscribible(Caja& caja, int esclavo, DireccionModbus direccion);

} // namespace Modbus
