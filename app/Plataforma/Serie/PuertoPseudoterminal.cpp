/*
 * Implements the serial port on a POSIX terminal descriptor, with termios for the settings and
 * poll for waiting. abrir stores the descriptor in _fd only once the settings are accepted, and
 * the other operations check it, -1 meaning closed. Reads and writes do not block, so a caller
 * waits with esperarLectura or esperarEscritura and then transfers what it can. A result of 0
 * means nothing was moved, and -1 a failure described in _error.
 */
#include "PuertoPseudoterminal.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace PuertoPseudoterminalInterno {

// B0 marks a rate outside the table: 14400, for instance, gives B0, and abrir then fails before
// opening the device.
speed_t velocidad(int baudios)
{
    switch (baudios) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

} // namespace PuertoPseudoterminalInterno

PuertoPseudoterminal::PuertoPseudoterminal(QString nombre) : _nombre(std::move(nombre)) {}

PuertoPseudoterminal::~PuertoPseudoterminal()
{
    cerrar();
}

void PuertoPseudoterminal::anotarError(const char* operacion)
{
    // errno holds the cause only until another call changes it, so this has to run right after the
    // operation that failed.
    _error = QString::fromUtf8(operacion) % u": "_s % QString::fromLocal8Bit(std::strerror(errno));
}

bool PuertoPseudoterminal::abrir(int baudios, Paridad paridad)
{
    cerrar();
    const speed_t velocidad = PuertoPseudoterminalInterno::velocidad(baudios);
    if (velocidad == B0) {
        _error = u"velocidad no admitida: "_s % QString::number(baudios);
        return false;
    }
    // O_NOCTTY keeps the device from becoming the controlling terminal, O_NONBLOCK makes reads and
    // writes return at once, and O_CLOEXEC closes the descriptor in programs started by exec.
    const int fd = ::open(_nombre.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        anotarError("open");
        return false;
    }
    // Ajustes desde cero, no sobre los que tenga de la apertura anterior.
    termios t{};
    // The flags left at zero mean no echo, no line buffering and no character translation. CLOCAL
    // ignores the modem lines and CREAD enables reception.
    t.c_cflag = CS8 | CLOCAL | CREAD;
    if (paridad != Paridad::ninguna)
        t.c_cflag |= PARENB;
    // PARODD only selects the kind of parity: odd sets both flags, even sets PARENB alone.
    if (paridad == Paridad::impar)
        t.c_cflag |= PARODD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, velocidad);
    ::cfsetospeed(&t, velocidad);
    bool puesto = ::tcsetattr(fd, TCSANOW, &t) == 0;
    // El driver del pty quita PARENB (deja PARODD) y, cuando ya lo quitó una vez, pedirlo otra vez da EINVAL:
    // sin él queda lo que el pty guarda de todos modos (la impar se ve, la par queda como ninguna).
    if (!puesto && errno == EINVAL && (t.c_cflag & PARENB)) {
        t.c_cflag &= ~tcflag_t(PARENB);
        puesto = ::tcsetattr(fd, TCSANOW, &t) == 0;
    }
    if (!puesto) {
        // Noted before close, which could replace errno.
        anotarError("tcsetattr");
        ::close(fd);
        return false;
    }
    _fd = fd;
    _error.clear();
    return true;
}

void PuertoPseudoterminal::cerrar()
{
    if (_fd >= 0) {
        ::close(_fd);
        // Resetting to -1 keeps a second cerrar, such as the destructor's, from closing a
        // descriptor number that may have been reused.
        _fd = -1;
    }
}

int PuertoPseudoterminal::bytesEsperando()
{
    if (_fd < 0)
        return 0;
    int n = 0;
    if (::ioctl(_fd, FIONREAD, &n) != 0) {
        anotarError("FIONREAD");
        return -1;
    }
    return n;
}

int PuertoPseudoterminal::leer(char* destino, int maximo)
{
    if (_fd < 0 || maximo <= 0)
        return 0;
    const ssize_t n = ::read(_fd, destino, static_cast<size_t>(maximo));
    if (n < 0) {
        // No data yet, or a signal interrupted the call: neither is a failure, so the caller can
        // simply try again.
        if (errno == EAGAIN || errno == EINTR)
            return 0;
        anotarError("read");
        return -1;
    }
    return static_cast<int>(n);
}

int PuertoPseudoterminal::escribir(const char* origen, int longitud)
{
    if (_fd < 0 || longitud <= 0)
        return 0;
    const ssize_t n = ::write(_fd, origen, static_cast<size_t>(longitud));
    // A successful write can be partial: if 40 of 100 bytes fit, it returns 40 and the caller has
    // to send the other 60.
    if (n < 0) {
        if (errno == EAGAIN || errno == EINTR)
            return 0;
        anotarError("write");
        return -1;
    }
    return static_cast<int>(n);
}

void PuertoPseudoterminal::vaciar()
{
    if (_fd >= 0)
        ::tcflush(_fd, TCIOFLUSH);
}

void PuertoPseudoterminal::esperarLectura(int ms)
{
    if (_fd < 0)
        return;
    // The result of poll is not reported; the caller learns whether data came from the next read
    // or count.
    pollfd p{_fd, POLLIN, 0};
    ::poll(&p, 1, ms);
}

void PuertoPseudoterminal::esperarEscritura(int ms)
{
    if (_fd < 0)
        return;
    pollfd p{_fd, POLLOUT, 0};
    ::poll(&p, 1, ms);
}
