#pragma once

#include "app_export.h"

#include "CanalesBus.h"
#include "ClienteModbusRtu.h"
#include "PollingSerialPort.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QString>

#include <functional>
#include <memory>

namespace Modbus {

// Lo que hacen igual los trabajos del bus que abren un puerto (el escaneo, el barrido, la lectura en vivo),
// dentro del hilo del trabajador: su canal de órdenes, enviado al dueño al crearse, con el "cancelar" que
// recibe; el adaptador y el cliente RTU; la conexión y el cierre con sus líneas de diagnóstico, que llevan
// delante el nombre del trabajo. Si el trabajo acaba sin cerrar (un error que escapa), cierra al destruirse.
class APP_EXPORT SesionTrabajoBus
{
public:
    // `textoCancelar`: la línea de diagnóstico del "cancelar" recibido.
    SesionTrabajoBus(QString nombre, const QString& textoCancelar, const EmisorRespuesta& respuesta,
                     const QString& puerto, int baudRate, Paridad paridad, int timeoutMs);
    ~SesionTrabajoBus();
    SesionTrabajoBus(const SesionTrabajoBus&) = delete;
    SesionTrabajoBus& operator=(const SesionTrabajoBus&) = delete;

    // Conecta el cliente; si no puede, cierra el canal de órdenes (el trabajo envía su conexión fallida).
    bool conectar();
    // Desconecta el cliente y cierra el canal de órdenes; dos veces no hace nada.
    void cerrar();
    // Lo que hace el trabajo con las órdenes que no son "cancelar" (en su hilo, en un paso de espera).
    void fijarAlOrden(std::function<void(const QVariant&)> alOrden)
    {
        _comandos.fijarAlOrden(std::move(alOrden));
    }

    // "Cancelar" recibido, o el trabajador abandonado por su dueño (nadie lee ya lo que envíe).
    const std::function<bool()>& cancelado() const { return _cancelado; }
    ClienteModbusRtu& cliente() { return _cliente; }
    PollingSerialPort& adaptador() { return *_adaptador; }

private:
    QString _nombre;
    bool _cancelarRecibido = false;
    CanalComandos _comandos;
    std::function<bool()> _cancelado;
    std::unique_ptr<PollingSerialPort> _adaptador;
    ClienteModbusRtu _cliente;
    bool _conectado = false;
    bool _cerrado = false;
};

} // namespace Modbus
