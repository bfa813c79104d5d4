#include "ControladorCloud.h"

ControladorCloud::ControladorCloud(QObject* padre)
    : QObject(padre), _fabricaCliente(&ControladorCloud::fabricaPorDefecto)
{}

ControladorCloud::~ControladorCloud()
{
    soltarCliente();
}

DraviumCliente* ControladorCloud::fabricaPorDefecto(std::optional<QString> token)
{
    return new DraviumCliente(std::move(token));
}

void ControladorCloud::setToken(std::optional<QString> token)
{
    if (token == _token)
        return;
    _token = std::move(token);
    soltarCliente();
}

void ControladorCloud::soltarCliente()
{
    // Se olvida antes de cerrarlo: lo que reanude al abortarse ya pide un cliente nuevo.
    DraviumCliente* viejo = _cliente;
    _cliente = nullptr;
    if (viejo) {
        viejo->cerrar();
        viejo->deleteLater();
    }
}

DraviumCliente* ControladorCloud::cliente()
{
    if (!_cliente) {
        _cliente = _fabricaCliente(_token);
        if (_cliente && !_cliente->parent())
            _cliente->setParent(this);
    }
    return _cliente;
}

DraviumCliente* ControladorCloud::crearClienteAparte() const
{
    return _fabricaCliente(_token);
}

void ControladorCloud::dispose()
{
    soltarCliente();
    disconnect(this, &ControladorCloud::cambiado, nullptr, nullptr);
}
