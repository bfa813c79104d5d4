#pragma once

#include "app_export.h"

#include "ClienteModbusRtu.h"

#include <QMetaType>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>
#include <variant>

// Los elementos de los trabajos de registros (barrido, lectura en vivo, escritura): un número de tipo (1
// bobinas, 2 entradas discretas, 3 registros de mantenimiento, 4 registros de entrada; cualquier otro se lee
// y escribe como uno de mantenimiento) y una dirección.

// Un valor leído: ninguno si la dirección no contestó, un booleano en los tipos de bits y un entero sin signo
// de 16 bits en los de registros.
using ValorModbus = std::variant<std::monostate, bool, int>;

// Un par (tipo, dirección).
using DireccionModbus = std::pair<int, int>;

namespace Modbus {

// El elemento del cliente RTU para una dirección: "e" y la dirección de nombre.
APP_EXPORT ElementoModbus _elementoDe(int tipo, int direccion);
// "Coils", "Entradas discretas", "Holding registers", "Input registers"; "FC" y el número para otro.
APP_EXPORT QString _nombreTipo(int tipo);
// La lectura más larga de un tipo: 2000 bits o 125 registros.
APP_EXPORT int bloqueMaximo(int tipo);
APP_EXPORT bool tipoDeBits(int tipo);
// Lo que se informa de un elemento leído: en un tipo de bits, un booleano; en uno de registros, el entero.
APP_EXPORT ValorModbus _valorDe(bool esBit, const std::optional<quint16>& leido);

// La lectura agrupada de `cantidad` direcciones seguidas desde `inicio` con su tiempo de espera; falla fuera
// de 0..65535 o con más de lo que cabe en una lectura.
APP_EXPORT Resultado<PeticionModbus, QString> lecturaDeTramo(int unidad, int tipo, int inicio, int cantidad,
                                                             int timeoutMs);
// Envía la petición; un error al enviarla o esperarla cuenta como error indefinido.
APP_EXPORT CodigoRespuestaModbus enviarSinExcepciones(ClienteModbusRtu& cliente, PeticionModbus& peticion);

// El tiempo de espera aprendido de un tiempo de respuesta: tres veces `base`, al menos 80 ms y nunca más de
// `timeoutMs`; sin respuesta medida aún (cero), `timeoutMs`.
APP_EXPORT int timeoutAprendido(int timeoutMs, std::chrono::microseconds base);

} // namespace Modbus
