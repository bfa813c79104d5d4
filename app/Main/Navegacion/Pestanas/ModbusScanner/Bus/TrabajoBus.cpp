#include "TrabajoBus.h"

#include "DiagnosticoModbus.h"

#include "Plataforma/Toolkit/Reloj.h"

using namespace Qt::StringLiterals;
using namespace std::chrono;

TrabajoBus::TrabajoBus(Descripcion descripcion, QObject* padre)
    : QObject(padre), _descripcion(std::move(descripcion))
{}

TrabajoBus::~TrabajoBus()
{
    cancelarTemporizadores();
    if (_cierreDesecho != 0)
        Reloj::actual().cancelar(_cierreDesecho);
    soltarTrabajador();
}

void TrabajoBus::log(const QString& texto) const
{
    Modbus::_logDiag(u"controller: "_s % _descripcion.nombre % u" "_s % texto);
}

void TrabajoBus::prepararInicio(int timeoutMs)
{
    _enMarcha = true;
    _cancelacionPedida = false;
    _timeoutMs = timeoutMs;
    _comandos = EmisorComandos();
    _canal = new CanalRespuesta(this);
    log(u"inicio (timeout="_s % QString::number(timeoutMs) % u" ms)"_s);
}

void TrabajoBus::arrancado()
{
    reiniciarVigilante();
    _suscripcion = connect(_canal, &CanalRespuesta::recibido, this, &TrabajoBus::recibir);
}

void TrabajoBus::reiniciarVigilante()
{
    if (_desechado)
        return;
    if (_vigilante != 0)
        Reloj::actual().cancelar(_vigilante);
    _vigilante = Reloj::actual().programar(milliseconds(_timeoutMs + margenVigilanteMs), this, [this] {
        _vigilante = 0;
        saltaVigilante();
    });
}

void TrabajoBus::recibir(const QVariant& mensaje)
{
    reiniciarVigilante();
    if (esMensaje<EmisorComandos>(mensaje)) {
        _comandos = mensaje.value<EmisorComandos>();
        log(u"canal de órdenes recibido"_s);
        emit ordenesRecibidas();
        return;
    }
    if (esMensaje<AvisoSalidaTrabajador>(mensaje) || esMensaje<AvisoErrorTrabajador>(mensaje)) {
        log(esMensaje<AvisoErrorTrabajador>(mensaje)
                ? u"error del trabajador: "_s % mensaje.value<AvisoErrorTrabajador>().mensaje
                : u"salida del trabajador"_s);
        finalizar();
        return;
    }
    const Clase clase = _descripcion.clasificar ? _descripcion.clasificar(mensaje) : Clase::final;
    if (clase == Clase::progreso) {
        emit progreso(mensaje);
        return;
    }
    if (clase == Clase::conexionFallida) {
        log(u"conexión fallida"_s);
        _cancelacionPedida = false;
        cancelarTemporizadores();
        soltarTrabajador();
        _enMarcha = false;
        log(u"fin"_s);
        emit terminado(_descripcion.errorConexion, mensaje);
        return;
    }
    log(u"mensaje final recibido"_s);
    cancelarTemporizadores();
    soltarTrabajador();
    _enMarcha = false;
    log(u"fin"_s);
    emit terminado(QString(), mensaje);
}

void TrabajoBus::saltaVigilante()
{
    if (!_enMarcha)
        return;
    const QString error = _descripcion.textoVigilante ? _descripcion.textoVigilante() : QString();
    log(u"vigilante disparado"_s);
    if (!_comandos.valido()) {
        finalizar(error);
        return;
    }
    enviarCancelar(error);
}

void TrabajoBus::enviarCancelar(std::optional<QString> errorAlVencer)
{
    _comandos.enviar(u"cancelar"_s);
    if (_gracia != 0)
        Reloj::actual().cancelar(_gracia);
    _gracia = Reloj::actual().programar(milliseconds(margenGracia()), this, [this, errorAlVencer] {
        _gracia = 0;
        if (!_enMarcha)
            return;
        log(u"parada forzada"_s);
        finalizar(errorAlVencer);
    });
}

void TrabajoBus::detener()
{
    log(u"parada pedida"_s);
    _cancelacionPedida = true;
    if (!_enMarcha || !_comandos.valido()) {
        finalizar();
        return;
    }
    enviarCancelar(std::nullopt);
}

void TrabajoBus::cancelarTemporizadores()
{
    if (_vigilante != 0) {
        Reloj::actual().cancelar(_vigilante);
        _vigilante = 0;
    }
    if (_gracia != 0) {
        Reloj::actual().cancelar(_gracia);
        _gracia = 0;
    }
}

void TrabajoBus::soltarTrabajador()
{
    _comandos = EmisorComandos();
    if (_suscripcion)
        disconnect(_suscripcion);
    _suscripcion = {};
    if (_canal) {
        _canal->cerrar();
        _canal->deleteLater();
        _canal = nullptr;
    }
    if (_trabajador) {
        _trabajador->abandonar();
        _trabajador = nullptr;
    }
}

void TrabajoBus::finalizar(std::optional<QString> error)
{
    cancelarTemporizadores();
    const bool estaba = _enMarcha || _trabajador || _canal;
    soltarTrabajador();
    _enMarcha = false;
    if (!estaba)
        return;
    log(u"fin"_s);
    emit terminado(error.value_or(QString()), QVariant());
}

void TrabajoBus::desechar()
{
    if (_desechado)
        return;
    _desechado = true;
    log(u"dispose"_s);
    cancelarTemporizadores();
    if (_enMarcha && _comandos.valido()) {
        _comandos.enviar(u"cancelar"_s);
        _cierreDesecho = Reloj::actual().programar(milliseconds(margenGracia()), this, [this] {
            _cierreDesecho = 0;
            soltarTrabajador();
            _enMarcha = false;
        });
        return;
    }
    soltarTrabajador();
    _enMarcha = false;
}
