#include "MotorApp.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

ProyectoMotor ProyectoMotor::desde(const QString& carpetaPrograma, QStringList argumentos)
{
    const QDir data(QDir(carpetaPrograma).filePath(u"data"_s));
    return ProyectoMotor{data.path(), data.filePath(u"assets"_s), data.filePath(u"app.so"_s),
                         std::move(argumentos)};
}

std::unique_ptr<MotorBiblioteca> MotorBiblioteca::cargar(const ProyectoMotor& proyecto, QString* error)
{
    auto fallar = [error](const QString& motivo) {
        if (error != nullptr)
            *error = motivo;
        return std::unique_ptr<MotorBiblioteca>();
    };
    if (!QFileInfo::exists(proyecto.biblioteca))
        return fallar(u"no se encuentra la aplicación: "_s % proyecto.biblioteca);
    std::unique_ptr<MotorBiblioteca> motor(new MotorBiblioteca);
    motor->_biblioteca.setFileName(proyecto.biblioteca);
    if (!motor->_biblioteca.load())
        return fallar(u"no se puede cargar "_s % proyecto.biblioteca % u": "_s %
                      motor->_biblioteca.errorString());
    motor->_iniciar = reinterpret_cast<Iniciar>(motor->_biblioteca.resolve("velmoraIniciar"));
    motor->_registrarCapa =
        reinterpret_cast<RegistrarCapa>(motor->_biblioteca.resolve("velmoraRegistrarCapa"));
    motor->_registrarCanal =
        reinterpret_cast<RegistrarCanal>(motor->_biblioteca.resolve("velmoraRegistrarCanal"));
    motor->_reenviarEnlace =
        reinterpret_cast<ReenviarEnlace>(motor->_biblioteca.resolve("velmoraReenviarEnlace"));
    if (motor->_iniciar == nullptr || motor->_registrarCapa == nullptr || motor->_registrarCanal == nullptr ||
        motor->_reenviarEnlace == nullptr)
        return fallar(proyecto.biblioteca % u" no contiene el punto de entrada velmoraIniciar"_s);
    return motor;
}

bool MotorBiblioteca::registrarCapa(const char* nombre)
{
    return _registrarCapa(nombre);
}

void MotorBiblioteca::registrarCanal(const char16_t* nombre, ManejadorMetodos manejador)
{
    _registrarCanal(nombre, std::move(manejador));
}

QWidget* MotorBiblioteca::crearVista(QWidget* ventana)
{
    return _iniciar(ventana);
}

bool MotorBiblioteca::reenviarEnlace(const QString& enlace)
{
    return _reenviarEnlace(enlace.toUtf8().constData());
}
