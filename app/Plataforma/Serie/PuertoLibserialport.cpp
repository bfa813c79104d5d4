/*
 * Drives a serial port through libserialport with nonblocking reads and writes. abrir finds, opens
 * and configures the port, then builds one event set for reading and one for writing, which the
 * wait methods block on. Reading, writing and counting return 0 while the port is closed and a
 * negative value when the library fails, with the reason kept in _error.
 */
#include "PuertoLibserialport.h"

#include <libserialport.h>

using namespace Qt::StringLiterals;

PuertoLibserialport::PuertoLibserialport(QString nombre) : _nombre(std::move(nombre)) {}

PuertoLibserialport::~PuertoLibserialport()
{
    cerrar();
}

void PuertoLibserialport::anotarError()
{
    // The library allocates this message, so it is copied into the QString before it is freed.
    char* mensaje = sp_last_error_message();
    _error = QString::fromLocal8Bit(mensaje ? mensaje : "error de libserialport");
    sp_free_error_message(mensaje);
}

bool PuertoLibserialport::abrir(int baudios, Paridad paridad)
{
    // Reopening releases the previous port and its event sets first, so they do not leak.
    cerrar();
    sp_port* puerto = nullptr;
    if (sp_get_port_by_name(_nombre.toLocal8Bit().constData(), &puerto) != SP_OK) {
        anotarError();
        return false;
    }
    if (sp_open(puerto, SP_MODE_READ_WRITE) != SP_OK) {
        anotarError();
        // The lookup allocated this structure, so it has to be freed even though the port did not
        // open.
        sp_free_port(puerto);
        return false;
    }
    sp_port_config* ajustes = nullptr;
    bool bien = sp_new_config(&ajustes) == SP_OK;
    const sp_parity p = paridad == Paridad::par
                            ? SP_PARITY_EVEN
                            : (paridad == Paridad::impar ? SP_PARITY_ODD : SP_PARITY_NONE);
    // The chain stops at the first setting that fails, and nothing reaches the port until the
    // final sp_set_config. The fixed part is 8 data bits, 1 stop bit and no flow control.
    bien = bien && sp_set_config_baudrate(ajustes, baudios) == SP_OK &&
           sp_set_config_bits(ajustes, 8) == SP_OK && sp_set_config_stopbits(ajustes, 1) == SP_OK &&
           sp_set_config_parity(ajustes, p) == SP_OK &&
           sp_set_config_flowcontrol(ajustes, SP_FLOWCONTROL_NONE) == SP_OK &&
           sp_set_config(puerto, ajustes) == SP_OK;
    // The error is read before the cleanup below, because later calls can overwrite it.
    if (!bien)
        anotarError();
    if (ajustes)
        sp_free_config(ajustes);
    if (!bien) {
        sp_close(puerto);
        sp_free_port(puerto);
        return false;
    }
    if (sp_new_event_set(&_lectura) == SP_OK)
        sp_add_port_events(_lectura, puerto, SP_EVENT_RX_READY);
    if (sp_new_event_set(&_escritura) == SP_OK)
        sp_add_port_events(_escritura, puerto, SP_EVENT_TX_READY);
    // Assigned only after the configuration succeeded, so abierto does not report a
    // half-configured port.
    _puerto = puerto;
    _error.clear();
    return true;
}

void PuertoLibserialport::cerrar()
{
    // The event sets go first, since they refer to handles of the port closed below.
    if (_lectura) {
        sp_free_event_set(_lectura);
        _lectura = nullptr;
    }
    if (_escritura) {
        sp_free_event_set(_escritura);
        _escritura = nullptr;
    }
    if (_puerto) {
        sp_close(_puerto);
        sp_free_port(_puerto);
        _puerto = nullptr;
    }
}

int PuertoLibserialport::bytesEsperando()
{
    if (!_puerto)
        return 0;
    const int n = sp_input_waiting(_puerto);
    if (n < 0)
        anotarError();
    return n;
}

int PuertoLibserialport::leer(char* destino, int maximo)
{
    if (!_puerto || maximo <= 0)
        return 0;
    // Takes what has already arrived, which may be fewer bytes than maximo, or 0.
    const int n = sp_nonblocking_read(_puerto, destino, static_cast<size_t>(maximo));
    if (n < 0)
        anotarError();
    return n;
}

int PuertoLibserialport::escribir(const char* origen, int longitud)
{
    if (!_puerto || longitud <= 0)
        return 0;
    const int n = sp_nonblocking_write(_puerto, origen, static_cast<size_t>(longitud));
    if (n < 0)
        anotarError();
    return n;
}

void PuertoLibserialport::vaciar()
{
    // Discards both unread input and output not yet sent.
    if (_puerto)
        sp_flush(_puerto, SP_BUF_BOTH);
}

void PuertoLibserialport::esperar(int ms, sp_event_set* eventos)
{
    // sp_wait con 0 espera sin fin: como mucho `ms`, y al menos 1.
    if (_puerto && eventos)
        sp_wait(eventos, static_cast<unsigned>(ms > 0 ? ms : 1));
}

void PuertoLibserialport::esperarLectura(int ms)
{
    esperar(ms, _lectura);
}

void PuertoLibserialport::esperarEscritura(int ms)
{
    esperar(ms, _escritura);
}
