#include "TrabajadorBus.h"

#include <QCoreApplication>

#include <exception>

using namespace Qt::StringLiterals;

namespace TrabajadorBusInterno {
thread_local TrabajadorBus* actual = nullptr;
std::atomic<int> vivos{0};
} // namespace TrabajadorBusInterno

TrabajadorBus::TrabajadorBus(std::function<void()> cuerpo, EmisorRespuesta avisos)
    : _cuerpo(std::move(cuerpo)), _avisos(std::move(avisos)),
      _abandonado(std::make_shared<std::atomic<bool>>(false))
{
    ++TrabajadorBusInterno::vivos;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TrabajadorBus::~TrabajadorBus()
{
    --TrabajadorBusInterno::vivos;
}

int TrabajadorBus::vivos()
{
    return TrabajadorBusInterno::vivos.load();
}

void TrabajadorBus::abandonar()
{
    _abandonado->store(true);
}

void TrabajadorBus::run()
{
    TrabajadorBusInterno::actual = this;
    try {
        _cuerpo();
    } catch (const std::exception& e) {
        _avisos.enviarRegistro(AvisoErrorTrabajador{QString::fromUtf8(e.what())});
    } catch (...) {
        _avisos.enviarRegistro(AvisoErrorTrabajador{u"error desconocido"_s});
    }
    _avisos.enviarRegistro(AvisoSalidaTrabajador{});
    TrabajadorBusInterno::actual = nullptr;
}

bool TrabajadorBus::atender()
{
    TrabajadorBus* trabajador = TrabajadorBusInterno::actual;
    if (trabajador == nullptr)
        return true;
    QCoreApplication::processEvents();
    return !trabajador->_abandonado->load();
}

bool TrabajadorBus::abandonadoActual()
{
    TrabajadorBus* trabajador = TrabajadorBusInterno::actual;
    return trabajador != nullptr && trabajador->_abandonado->load();
}

RegistroPuertosBus::Marca TrabajadorBus::marcaActual()
{
    TrabajadorBus* trabajador = TrabajadorBusInterno::actual;
    return trabajador ? RegistroPuertosBus::Marca(trabajador->_abandonado) : RegistroPuertosBus::Marca();
}
