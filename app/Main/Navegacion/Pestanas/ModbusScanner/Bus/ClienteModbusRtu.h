#pragma once

#include "app_export.h"

#include "CodigoRespuestaModbus.h"
#include "PuertoModbus.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

// Tipo de un elemento del bus: 1 bobinas, 2 entradas discretas, 3 registros de mantenimiento, 4 registros
// de entrada.
enum class TipoElementoModbus
{
    bobina = 1,
    entradaDiscreta = 2,
    registroMantenimiento = 3,
    registroEntrada = 4
};

namespace Modbus {
// El tipo de un número de tipo: cualquier otro que 1, 2 o 4 es un registro de mantenimiento.
APP_EXPORT TipoElementoModbus tipoElemento(int tipo);
APP_EXPORT bool esDeBits(TipoElementoModbus tipo);
// Lo más que cabe en una lectura agrupada: 2000 bits o 125 registros.
APP_EXPORT int maximoGrupo(TipoElementoModbus tipo);
} // namespace Modbus

// Un elemento (tipo, dirección) con el valor de la última lectura buena.
struct ElementoModbus
{
    QString nombre;
    TipoElementoModbus tipo = TipoElementoModbus::registroMantenimiento;
    quint16 direccion = 0;
    // Un bit vale 0 o 1; un registro, sin signo de 16 bits.
    std::optional<quint16> valor;
};

// Una petición al bus: la unidad, su PDU y sus elementos, que toman los valores de la respuesta.
class APP_EXPORT PeticionModbus
{
public:
    // Lectura de un elemento (cantidad 1).
    static Resultado<PeticionModbus, QString> leer(int unidad, ElementoModbus elemento);
    // Lectura de un grupo de elementos de un tipo: desde la dirección más baja hasta la más alta. No se
    // hace con tipos mezclados ni con más de 2000 bits o 125 registros (ni un tramo más largo).
    static Resultado<PeticionModbus, QString> leerGrupo(int unidad, std::vector<ElementoModbus> elementos);
    // Escritura de un elemento: bobina con la función 5 (0xFF00 encendida, 0x0000 apagada), registro de
    // mantenimiento con la 6; los demás tipos no se escriben.
    static Resultado<PeticionModbus, QString> escribir(int unidad, ElementoModbus elemento, quint16 valor);

    int unidad() const { return _unidad; }
    quint8 funcion() const { return _funcion; }
    quint16 direccion() const { return _direccion; }
    quint16 cantidad() const { return _cantidad; }
    bool esEscritura() const { return _funcion == 5 || _funcion == 6; }
    // La trama entera: unidad, PDU y CRC.
    QByteArray trama() const;
    // Lo que falta de la respuesta tras sus 3 primeros bytes (CRC incluido).
    int restoRespuesta() const;

    // Un tiempo de espera propio, en lugar del del cliente.
    std::optional<int> timeoutMs;

    const std::vector<ElementoModbus>& elementos() const { return _elementos; }
    // Toma los valores de una respuesta buena entera.
    void aplicarRespuesta(const QByteArray& respuesta);

private:
    int _unidad = 0;
    quint8 _funcion = 0;
    quint16 _direccion = 0;
    quint16 _cantidad = 0;
    quint16 _valorEscrito = 0;
    std::vector<ElementoModbus> _elementos;
};

// El cliente Modbus RTU de un trabajo sobre su adaptador: una petición a la vez, conectado en la primera y
// hasta `desconectar`. Antes de cada trama deja el silencio de 3,5 caracteres desde el último tráfico.
class APP_EXPORT ClienteModbusRtu
{
public:
    ClienteModbusRtu(PuertoModbus& puerto, int timeoutMs);

    bool conectar();
    void desconectar();
    bool conectado() const { return _puerto.isOpen(); }
    int timeoutMs() const { return _timeoutMs; }
    PuertoModbus& puerto() { return _puerto; }

    // Envía la petición y espera su código; con éxito, sus elementos llevan los valores.
    CodigoRespuestaModbus enviar(PeticionModbus& peticion);

    // Espera el silencio entre tramas desde el último tráfico del adaptador.
    void guardarSilencio();

    // Los primeros bytes (hasta 3) de la respuesta a la última petición: unidad, función y, en una
    // excepción, su código; vacío si no llegó nada. De una excepción no se lee el CRC: quien necesite saber
    // si la trama entera es buena lo lee aparte (la autodetección).
    const QByteArray& cabeceraUltimaRespuesta() const { return _cabecera; }

private:
    PuertoModbus& _puerto;
    const int _timeoutMs;
    std::mutex _cerrojo;
    QByteArray _cabecera;
};
