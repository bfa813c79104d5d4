#pragma once

#include "app_export.h"

#include "CanalesBus.h"
#include "ElementosModbus.h"
#include "EscrituraUnica.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QMetaType>
#include <QString>

#include <chrono>
#include <vector>

// La lectura en vivo de una lista fija de direcciones de un esclavo, en un trabajador suyo: lee una y otra
// vez, tan deprisa como deja el bus, cada tramo de direcciones seguidas con una petición; un tramo que falla
// pasa a leerse dirección a dirección, una dirección que falla 3 veces seguidas deja de preguntarse salvo en
// cada vuelta 20, y el tiempo de espera sale de la media de los tiempos de respuesta. Con `soloUnaVez` lee
// cada dirección una vez y acaba.

struct PeticionVivo
{
    EmisorRespuesta puertoRespuesta;
    QString puerto;
    int baudRate = 9600;
    Paridad paridad = Paridad::ninguna;
    // También el techo del tiempo de espera aprendido.
    int timeoutMs = 300;
    int unitId = 1;
    // Al menos una; cada dueño lo mira antes de arrancar el trabajo.
    std::vector<DireccionModbus> direcciones;
    bool soloUnaVez = false;
};

// Un bloque de una vuelta: `cantidad` direcciones seguidas de un tipo desde `inicio`.
struct GrupoLecturaVivo
{
    int tipo = 0;
    int inicio = 0;
    int cantidad = 1;
    bool operator==(const GrupoLecturaVivo&) const = default;
};

// Una dirección leída, sin valor si no contestó.
struct VivoValor
{
    int tipo = 0;
    int direccion = 0;
    ValorModbus valor;
};
Q_DECLARE_METATYPE(VivoValor)

struct VivoConexionFallida
{
};
Q_DECLARE_METATYPE(VivoConexionFallida)

// Una escritura que el dueño pide por el canal de órdenes mientras la lectura tiene el puerto: el trabajo la
// envía entre dos peticiones suyas, con su propia conexión, y contesta con `VivoEscrituraResultado` del
// mismo `id`. Otro trabajo que abriera el puerto a la vez no podría.
struct OrdenEscrituraVivo
{
    int id = 0;
    int tipo = 3;
    int direccion = 0;
    std::variant<bool, qint64> valor = qint64(0);
};
Q_DECLARE_METATYPE(OrdenEscrituraVivo)

struct VivoEscrituraResultado
{
    int id = 0;
    EscrituraResultado resultado;
};
Q_DECLARE_METATYPE(VivoEscrituraResultado)

// La media de los tiempos de respuesta de un trabajo en vivo, en microsegundos: sigue deprisa a las
// respuestas más lentas (k 0,5) y despacio a las más rápidas (k 0,2).
class APP_EXPORT MediaLatencia
{
public:
    void registrar(std::chrono::microseconds muestra);
    std::chrono::microseconds media() const { return _media; }
    // El tiempo de espera de la siguiente petición, en ms: `timeoutMs` sin medida; si no, tres veces la
    // media, al menos 80 ms y como mucho `timeoutMs`.
    int timeoutActual(int timeoutMs) const;

private:
    std::chrono::microseconds _media{0};
};

namespace Modbus {

// Los grupos de una vuelta: por tipo, en el orden en que aparece cada tipo, y dentro de él por dirección.
APP_EXPORT std::vector<GrupoLecturaVivo>
_agruparConsecutivas(const std::vector<DireccionModbus>& direcciones);
// El cuerpo del trabajador de la lectura en vivo; no envía mensaje de fin: el dueño ve la salida del
// trabajador.
APP_EXPORT void _ejecutarLecturaEnVivo(const PeticionVivo& peticion);

} // namespace Modbus
