/*
 * Runs the simulated bus over pseudoterminals in one thread, while JSON orders from a local TCP
 * port change its slaves from the Qt event loop. arrancar opens the pairs, then the control port,
 * and starts the thread last; bucle sleeps until a line has something due, feeds what it reads to
 * that pair's LineaBus and writes out what comes back. The pairs share the one _bus, so both bucle
 * and orden take _cerrojo before touching it.
 */
#include "ServidorModbus.h"

#include <QTcpSocket>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

namespace ServidorModbusInterno {

std::chrono::microseconds ahora()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

int baudios(speed_t v)
{
    switch (v) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    // A speed outside this table becomes 0, so coincide rejects the frame on a bus with a real
    // speed and no reply goes out.
    default:
        return 0;
    }
}

AjustesLinea ajustesDe(int fd)
{
    AjustesLinea a;
    termios t{};
    // If the terminal can't be read, the defaults of AjustesLinea stand: 9600, no parity, one stop
    // bit.
    if (::tcgetattr(fd, &t) != 0)
        return a;
    a.baudios = baudios(::cfgetospeed(&t));
    // El pty borra PARENB y deja PARODD: la impar se ve por PARODD; la par, como ninguna.
    a.paridad = (t.c_cflag & PARODD) ? ParidadBus::impar
                                     : ((t.c_cflag & PARENB) ? ParidadBus::par : ParidadBus::ninguna);
    a.bitsParada = (t.c_cflag & CSTOPB) ? 2 : 1;
    return a;
}

} // namespace ServidorModbusInterno

ServidorModbus::ServidorModbus(BusModbus bus, QObject* padre) : QObject(padre), _bus(std::move(bus)) {}

// The thread must end before the descriptors close, because bucle polls and reads them. It sees
// _parar after at most one capped wait of about 20 ms.
ServidorModbus::~ServidorModbus()
{
    _parar = true;
    if (_hilo.joinable())
        _hilo.join();
    for (Par& p : _pares) {
        if (p.esclavoAbierto >= 0)
            ::close(p.esclavoAbierto);
        if (p.maestro >= 0)
            ::close(p.maestro);
    }
}

bool ServidorModbus::arrancar(int pseudoterminales, quint16 puertoControl, QString* error)
{
    for (int i = 0; i < pseudoterminales; ++i) {
        Par par;
        par.maestro = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (par.maestro < 0 || ::grantpt(par.maestro) != 0 || ::unlockpt(par.maestro) != 0) {
            *error = u"posix_openpt: "_s % QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        const char* nombre = ::ptsname(par.maestro);
        _nombres.append(QString::fromLocal8Bit(nombre));
        // El lado del esclavo queda abierto aquí: sin nadie que lo tenga abierto, el maestro lee EIO.
        par.esclavoAbierto = ::open(nombre, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios t{};
        if (par.esclavoAbierto >= 0 && ::tcgetattr(par.esclavoAbierto, &t) == 0) {
            ::cfmakeraw(&t);
            ::cfsetispeed(&t, B9600);
            ::cfsetospeed(&t, B9600);
            ::tcsetattr(par.esclavoAbierto, TCSANOW, &t);
        }
        par.linea = std::make_unique<LineaBus>(_bus);
        par.linea->setParIgualANinguna(true);
        _pares.push_back(std::move(par));
    }
    if (!_control.listen(QHostAddress::LocalHost, puertoControl)) {
        *error = u"control: "_s % _control.errorString();
        return false;
    }
    connect(&_control, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = _control.nextPendingConnection()) {
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // One readyRead may bring several orders or half of one; only whole lines are
                // taken, and the rest stays in the socket until more arrives.
                while (s->canReadLine())
                    s->write(orden(s->readLine()) + '\n');
            });
        }
    });
    // Started last, since bucle sizes its poll list once and walks _pares without expecting it to
    // grow.
    _hilo = std::thread([this] { bucle(); });
    return true;
}

void ServidorModbus::bucle()
{
    using namespace std::chrono;
    std::vector<pollfd> fds(_pares.size());
    char bufer[512];
    while (!_parar) {
        // The wait is the time to the nearest event, capped at 20 ms so that _parar is noticed: an
        // event 3000 us away gives 3 ms, an overdue one gives 0. The cap also keeps it under a
        // second, so it fits in the nanosecond field alone.
        microseconds espera = milliseconds(20);
        {
            // This lock ends with the block, so orden can run while the thread sleeps in ppoll.
            const std::lock_guard bloqueo(_cerrojo);
            const microseconds t = ServidorModbusInterno::ahora();
            for (Par& p : _pares) {
                if (const auto proximo = p.linea->proximoInstante())
                    espera = std::min(espera, std::max(microseconds(0), *proximo - t));
            }
        }
        for (std::size_t i = 0; i < _pares.size(); ++i)
            fds[i] = pollfd{_pares[i].maestro, POLLIN, 0};
        const timespec limite{0, long(duration_cast<nanoseconds>(espera).count())};
        ::ppoll(fds.data(), fds.size(), &limite, nullptr);
        const std::lock_guard bloqueo(_cerrojo);
        const microseconds t = ServidorModbusInterno::ahora();
        for (std::size_t i = 0; i < _pares.size(); ++i) {
            Par& p = _pares[i];
            if (fds[i].revents & POLLIN) {
                const ssize_t n = ::read(p.maestro, bufer, sizeof bufer);
                if (n > 0)
                    p.linea->recibir(QByteArray(bufer, n), t, ServidorModbusInterno::ajustesDe(p.maestro));
            }
            // Called even when nothing was read, because a frame closes and a reply falls due by
            // the passing of time alone.
            const QByteArray salen = p.linea->entregar(t);
            qsizetype escritos = 0;
            while (escritos < salen.size()) {
                const ssize_t n = ::write(p.maestro, salen.constData() + escritos, salen.size() - escritos);
                if (n <= 0)
                    break;
                escritos += n;
            }
        }
    }
}

QByteArray ServidorModbus::orden(const QByteArray& linea)
{
    const Json o = Json::parse(linea.toStdString(), nullptr, false);
    const auto mal = [](const char* motivo) {
        return QByteArray::fromStdString(Json{{"ok", false}, {"error", motivo}}.dump());
    };
    if (o.is_discarded() || !o.is_object())
        return mal("no es JSON");
    const std::lock_guard bloqueo(_cerrojo);
    EsclavoSimulado* e = _bus.esclavo(o.value("unidad", -1));
    if (e == nullptr)
        return mal("no hay esclavo con esa unidad");
    const std::string que = o.value("orden", std::string());
    if (que == "esclavo") {
        e->apagado = o.value("apagado", false);
        return R"({"ok": true})";
    }
    if (que == "retardo") {
        e->retardoMs = o.value("ms", 0);
        return R"({"ok": true})";
    }
    if (que == "valor" || que == "leer") {
        const std::string tabla = o.value("tabla", std::string());
        const int direccion = o.value("direccion", 0);
        const int valor = o.value("valor", 0);
        // Generic because the tables hold different types, and the cast follows the table: 5
        // written to "bobinas" is stored as true, and 65537 written to "mantenimiento" as 1.
        // Writing creates an address that wasn't there.
        const auto tocar = [&](auto& mapa) -> QByteArray {
            if (que == "valor") {
                mapa[direccion] = static_cast<std::decay_t<decltype(mapa[direccion])>>(valor);
                return R"({"ok": true})";
            }
            // Uses find rather than [], which would create the address and make a mere read change
            // the table.
            const auto it = mapa.find(direccion);
            if (it == mapa.end())
                return R"({"ok": false, "error": "sin esa dirección"})";
            return QByteArray::fromStdString(Json{{"ok", true}, {"valor", int(it->second)}}.dump());
        };
        if (tabla == "bobinas")
            return tocar(e->bobinas);
        if (tabla == "discretas")
            return tocar(e->discretas);
        if (tabla == "mantenimiento")
            return tocar(e->mantenimiento);
        if (tabla == "entrada")
            return tocar(e->entrada);
        return mal("tabla desconocida");
    }
    return mal("orden desconocida");
}
