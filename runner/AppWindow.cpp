#include "AppWindow.h"

#include "CanalGrabadorMp4.h"

#include "Plataforma/CapasPlataforma.h"

#include <QTimer>
#include <QWidget>

AppWindow::AppWindow(ProyectoMotor proyecto, FabricaMotor fabrica)
    : _proyecto(std::move(proyecto)), _fabrica(std::move(fabrica))
{}

AppWindow::~AppWindow()
{
    CloseWindow();
    _motor.reset();
}

void AppWindow::registrarGrabador(MotorApp& motor)
{
    static std::unique_ptr<CanalGrabadorMp4> canal;
    canal = std::make_unique<CanalGrabadorMp4>();
    CanalGrabadorMp4* destino = canal.get();
    motor.registrarCanal(CanalGrabadorMp4::nombre,
                         [destino](const QString& metodo, const QVariant& argumentos) {
                             return destino->manejar(metodo, argumentos);
                         });
}

bool AppWindow::alCrear()
{
    if (!Win32Window::alCrear())
        return false;
    _motor = _fabrica ? _fabrica(_proyecto) : nullptr;
    if (!_motor)
        return false;
    for (const char* capa : capasPlataforma)
        _motor->registrarCapa(capa);
    registrarGrabador(*_motor);
    _vista = _motor->crearVista(ventana());
    if (!_vista)
        return false;
    AttachContent(_vista);
    // La vista ya está construida: la ventana se muestra en la siguiente vuelta del bucle, con su
    // primer fotograma pintado al exponerse, nunca vacía. Si la aplicación ya la mostró (y quizá la
    // maximizó), se queda como la dejó.
    QTimer::singleShot(0, ventana(), [this] {
        if (ventana() != nullptr && !ventana()->isVisible())
            Reveal();
    });
    return true;
}

void AppWindow::alDestruir()
{
    delete _vista.data();
    _vista = nullptr;
    Win32Window::alDestruir();
}
