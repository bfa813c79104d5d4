#pragma once

#include "app_export.h"

#include "DraviumCliente.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// Base de los controladores que hablan con el cloud: guarda el token del usuario, crea un cliente
// compartido en el primer uso, lo cambia cuando cambia el token y lleva un contador de generación con
// el que las subclases descartan respuestas de peticiones que un reinicio ha dejado atrás.
class APP_EXPORT ControladorCloud : public QObject
{
    Q_OBJECT
public:
    using FabricaCliente = std::function<DraviumCliente*(std::optional<QString> token)>;

    explicit ControladorCloud(QObject* padre = nullptr);
    ~ControladorCloud() override;

    // Por defecto, un `DraviumCliente` con el token y un cliente HTTP nuevo.
    static DraviumCliente* fabricaPorDefecto(std::optional<QString> token);
    void setFabricaCliente(FabricaCliente fabrica) { _fabricaCliente = std::move(fabrica); }

    std::optional<QString> token() const { return _token; }
    // Un token distinto cierra y olvida el cliente compartido; no avisa a los oyentes.
    void setToken(std::optional<QString> token);

    // El cliente compartido, creado con el token actual si no lo hay.
    DraviumCliente* cliente();
    // Un cliente nuevo que no se comparte: es de quien lo pide, que lo cierra.
    DraviumCliente* crearClienteAparte() const;

    int generacion() const { return _generacion; }
    // Avanza la generación; devuelve la que había.
    int invalidar() { return _generacion++; }
    bool esVigente(int generacion) const { return generacion == _generacion; }

    // Cierra el cliente compartido y suelta a los oyentes.
    virtual void dispose();

signals:
    void cambiado();

private:
    void soltarCliente();

    FabricaCliente _fabricaCliente;
    QPointer<DraviumCliente> _cliente;
    std::optional<QString> _token;
    int _generacion = 0;
};
