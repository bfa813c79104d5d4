#pragma once

#include "MotorApp.h"
#include "Win32Window.h"

#include <QPointer>

#include <functional>
#include <memory>

// La ventana de la aplicación: crea el motor con el proyecto, registra las capas de la plataforma en
// su orden fijo y después el canal del grabador, pone la vista del motor dentro y se muestra cuando
// la vista está hecha (tras su arranque, en la siguiente vuelta del bucle).
class AppWindow : public Win32Window
{
public:
    using FabricaMotor = std::function<std::unique_ptr<MotorApp>(const ProyectoMotor&)>;

    AppWindow(ProyectoMotor proyecto, FabricaMotor fabrica);
    ~AppWindow() override;

    const ProyectoMotor& proyecto() const { return _proyecto; }
    MotorApp* motor() const { return _motor.get(); }

    // Registra (o vuelve a registrar) el canal "velmora/grabador_mp4" en `motor`; el canal dura lo
    // que el proceso.
    static void registrarGrabador(MotorApp& motor);

protected:
    bool alCrear() override;
    void alDestruir() override;

private:
    ProyectoMotor _proyecto;
    FabricaMotor _fabrica;
    std::unique_ptr<MotorApp> _motor;
    QPointer<QWidget> _vista;
};
