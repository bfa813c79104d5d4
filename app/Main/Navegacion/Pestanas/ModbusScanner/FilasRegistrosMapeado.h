#pragma once

#include "app_export.h"

#include "InterpretacionModbus.h"
#include "LibreriaModbus.h"

#include "Bus/ElementosModbus.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

// Las líneas de la lista de registros de una ventana de mapeado, sacadas de su estado: un encabezado por
// tipo, el aviso de un tipo que el equipo no admite y una línea por dirección, con su marca de comparación
// cuando hay un libro comparado. La vista las dibuja y la exportación a Excel escribe exactamente estas.

enum class TipoFila
{
    cabecera,
    dato,
    noSoportado
};

enum class EstadoComparacion
{
    igual,
    diferente,
    // La dirección se lee ahora y el libro no la tiene.
    soloEnActual,
    // El libro la tiene y la lectura actual no.
    faltaEnActual
};

struct FilaResultado
{
    TipoFila tipoFila = TipoFila::dato;
    int tipo = 3;
    // Solo en las líneas de dato.
    int direccion = 0;
    ValorModbus valor;
    std::optional<EstadoComparacion> comparacion;
    std::optional<LibraryPoint> punto;
};

// Lo que las líneas leen del estado de la ventana.
struct EntradaFilas
{
    const std::map<DireccionModbus, ValorModbus>* valores = nullptr;
    std::set<int> tiposSeleccionados;
    const std::set<int>* tiposNoSoportados = nullptr;
    const std::map<DireccionModbus, Interpretacion>* interpretaciones = nullptr;
    // El libro comparado: de (tipo, dirección) al texto de su valor crudo.
    const std::map<DireccionModbus, QString>* comparacion = nullptr;
    const ModbusLibrary* libreria = nullptr;
    int desplazamiento = 0;
};

namespace Modbus {

// "ON (1)", "OFF (0)", las cifras de un entero, o vacío sin valor: lo que la exportación escribe como valor
// crudo y con lo que se compara el libro.
APP_EXPORT QString textoValorCrudo(const ValorModbus& valor);

// Las líneas de la ventana; con librería, las de sus puntos.
APP_EXPORT std::vector<FilaResultado> construirFilas(const EntradaFilas& entrada);
APP_EXPORT std::vector<FilaResultado> construirFilasLibreria(const EntradaFilas& entrada,
                                                             const ModbusLibrary& libreria);

} // namespace Modbus

// Las líneas de una ventana guardadas entre mensajes: un mensaje en vivo cambia solo los valores de las
// líneas de sus direcciones (y su marca de comparación) en lugar de rehacerlas todas del mapa entero de
// valores. Se rehacen cuando cambia la versión de su forma: los tipos, la comparación, las interpretaciones
// o el conjunto de direcciones.
class APP_EXPORT ListaLineasMapeado
{
public:
    // Deja las líneas al día: las rehace si `version` no es la de las guardadas; si lo es, copia los valores
    // de `cambiadas` de `entrada.valores` a sus líneas. Devuelve true si las rehízo.
    bool actualizar(const EntradaFilas& entrada, quint64 version,
                    const std::vector<DireccionModbus>& cambiadas);
    const std::vector<FilaResultado>& lineas() const { return _lineas; }

private:
    std::vector<FilaResultado> _lineas;
    // De (tipo, dirección) a su primera línea; en una librería varios puntos comparten dirección y siguen.
    std::map<DireccionModbus, std::size_t> _indices;
    std::optional<quint64> _version;
};
