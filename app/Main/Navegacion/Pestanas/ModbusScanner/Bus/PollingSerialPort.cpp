#include "PollingSerialPort.h"

#include "TrabajadorBus.h"
#include "TramaModbus.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <algorithm>
#include <thread>

using namespace std::chrono;
using namespace Qt::StringLiterals;

PuertoModbus::~PuertoModbus() = default;

PollingSerialPort::PollingSerialPort(QString nombre, int baudios, Paridad paridad, const Reloj* reloj,
                                     Fabrica fabrica)
    : _nombre(std::move(nombre)), _baudios(baudios), _paridad(paridad),
      _reloj(reloj ? reloj : &Reloj::real()),
      _fabrica(fabrica ? std::move(fabrica) : Fabrica(crearPuertoSerie))
{}

PollingSerialPort::~PollingSerialPort()
{
    close();
}

bool PollingSerialPort::open()
{
    close();
    _abandonado = TrabajadorBus::marcaActual();
    if (!RegistroPuertosBus::instancia().reservar(_nombre, this, _abandonado)) {
        _errorApertura = u"el puerto está abierto en otro trabajo"_s;
        return false;
    }
    std::unique_ptr<PuertoSerie> puerto = _fabrica(_nombre);
    if (!puerto || !puerto->abrir(_baudios, _paridad)) {
        _errorApertura = puerto ? puerto->error() : u"puerto desconocido"_s;
        RegistroPuertosBus::instancia().liberar(_nombre, this);
        return false;
    }
    _errorApertura.clear();
    _puerto = std::move(puerto);
    return true;
}

void PollingSerialPort::close()
{
    if (!_puerto)
        return;
    _puerto->cerrar();
    _puerto.reset();
    RegistroPuertosBus::instancia().liberar(_nombre, this);
}

bool PollingSerialPort::atenderTrabajador()
{
    if (TrabajadorBus::atender())
        return true;
    close();
    return false;
}

microseconds PollingSerialPort::ahora() const
{
    return _reloj->monotonoUs();
}

LecturaPuerto PollingSerialPort::read(int cantidad, int timeoutMs)
{
    LecturaPuerto lectura;
    if (!_puerto || cantidad <= 0)
        return lectura;
    const microseconds limite = ahora() + milliseconds(std::max(timeoutMs, 0));
    QByteArray& recibidos = lectura.bytes;
    while (recibidos.size() < cantidad) {
        const int esperando = _puerto->bytesEsperando();
        if (esperando > 0) {
            const int pedir = std::min<int>(esperando, cantidad - int(recibidos.size()));
            const qsizetype antes = recibidos.size();
            recibidos.resize(antes + pedir);
            const int leidos = _puerto->leer(recibidos.data() + antes, pedir);
            if (leidos < 0) {
                recibidos.resize(antes);
                lectura.error = true;
                return lectura;
            }
            recibidos.resize(antes + leidos);
            if (leidos > 0)
                _ultimoTrafico = ahora();
        }
        const microseconds t = ahora();
        if (recibidos.size() >= cantidad || t >= limite)
            break;
        esperarLecturaHasta(limite, t);
        if (!atenderTrabajador())
            break;
    }
    return lectura;
}

void PollingSerialPort::esperarLecturaHasta(microseconds limite, microseconds t)
{
    const microseconds resta = limite - t;
    if (_reloj != &Reloj::real()) {
        const auto falta = duration_cast<milliseconds>(resta + microseconds(999));
        _puerto->esperarLectura(int(std::clamp<qint64>(falta.count(), 1, pasoEsperaMs)));
        return;
    }
    // Con el reloj real la espera del puerto es de milisegundos enteros: redondeada hacia arriba se pasaba
    // del plazo hasta 1 ms en cada lectura que lo agota (un escaneo de direcciones calladas lo pagaba en cada
    // una). Se espera lo entero hacia abajo y el resto de menos de 1 ms, dormido.
    if (resta < milliseconds(1)) {
        std::this_thread::sleep_for(resta);
        return;
    }
    const auto falta = duration_cast<milliseconds>(resta);
    _puerto->esperarLectura(int(std::clamp<qint64>(falta.count(), 1, pasoEsperaMs)));
}

EscrituraPuerto PollingSerialPort::write(const QByteArray& bytes, int timeoutMs)
{
    EscrituraPuerto escritura;
    if (!_puerto)
        return escritura;
    const microseconds limite = ahora() + milliseconds(std::max(timeoutMs, 0));
    while (escritura.escritos < bytes.size()) {
        const int n =
            _puerto->escribir(bytes.constData() + escritura.escritos, int(bytes.size()) - escritura.escritos);
        if (n < 0) {
            escritura.error = true;
            return escritura;
        }
        escritura.escritos += n;
        if (n > 0)
            _ultimoTrafico = ahora();
        const microseconds t = ahora();
        if (escritura.escritos >= bytes.size() || t >= limite)
            break;
        const auto falta = duration_cast<milliseconds>(limite - t + microseconds(999));
        _puerto->esperarEscritura(int(std::clamp<qint64>(falta.count(), 1, pasoEsperaMs)));
        if (!atenderTrabajador())
            break;
    }
    return escritura;
}

void PollingSerialPort::flush()
{
    if (_puerto)
        _puerto->vaciar();
}

microseconds PollingSerialPort::silencioEntreTramas() const
{
    return Modbus::silencioEntreTramas(_baudios, _paridad);
}

void PollingSerialPort::esperarHasta(microseconds instante)
{
    while (_puerto) {
        // Lo que quede de una respuesta anterior (el CRC de una excepción, una respuesta tardía) se
        // descarta: la espera es de tiempo, y la siguiente trama vacía el puerto de todos modos.
        if (_puerto->bytesEsperando() > 0) {
            char descarte[256];
            _puerto->leer(descarte, sizeof descarte);
        }
        // Antes del primer tráfico el instante está cerca del mínimo del reloj: se compara antes de restar,
        // que la resta se saldría del tipo.
        const microseconds ya = ahora();
        if (instante <= ya)
            return;
        const microseconds falta = instante - ya;
        if (falta < milliseconds(1) && _reloj == &Reloj::real()) {
            // Menos de un paso de poll: el resto, dormido con la resolución del reloj real.
            std::this_thread::sleep_for(falta);
            return;
        }
        _puerto->esperarLectura(
            int(std::clamp<qint64>(duration_cast<milliseconds>(falta).count(), 1, pasoEsperaMs)));
        if (!atenderTrabajador())
            return;
    }
}
