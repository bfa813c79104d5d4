#include "SesionTrabajoBus.h"

#include "AdaptadoresBus.h"
#include "DiagnosticoModbus.h"
#include "TrabajadorBus.h"

#include <QStringBuilder>

#include <exception>

using namespace Qt::StringLiterals;

namespace Modbus {

namespace SesionTrabajoBusInterno {

QString textoBool(bool valor)
{
    return valor ? u"true"_s : u"false"_s;
}

} // namespace SesionTrabajoBusInterno

SesionTrabajoBus::SesionTrabajoBus(QString nombre, const QString& textoCancelar,
                                   const EmisorRespuesta& respuesta, const QString& puerto, int baudRate,
                                   Paridad paridad, int timeoutMs)
    : _nombre(std::move(nombre)), _comandos([this, textoCancelar] {
          _logDiag(textoCancelar);
          _cancelarRecibido = true;
      }),
      _cancelado([this] { return _cancelarRecibido || TrabajadorBus::abandonadoActual(); }),
      _adaptador(crearAdaptador(puerto, baudRate, paridad)), _cliente(*_adaptador, timeoutMs)
{
    respuesta.enviarRegistro(_comandos.emisor());
}

SesionTrabajoBus::~SesionTrabajoBus()
{
    cerrar();
}

bool SesionTrabajoBus::conectar()
{
    try {
        _conectado = _cliente.conectar();
    } catch (const std::exception& e) {
        _logDiag(_nombre % u" EXCEPCIÓN en connect(): "_s % QString::fromUtf8(e.what()));
    }
    _logDiag(_nombre % u" connect() => "_s % SesionTrabajoBusInterno::textoBool(_conectado));
    if (!_conectado) {
        _cerrado = true;
        _comandos.cerrar();
    }
    return _conectado;
}

void SesionTrabajoBus::cerrar()
{
    if (_cerrado)
        return;
    _cerrado = true;
    if (_conectado) {
        _logDiag(_nombre % u" FINALLY: llamando a client.disconnect()..."_s);
        _cliente.desconectar();
        _logDiag(_nombre % u" FINALLY: disconnect() completado, isConnected="_s %
                 SesionTrabajoBusInterno::textoBool(_cliente.conectado()));
    }
    _comandos.cerrar();
}

} // namespace Modbus
