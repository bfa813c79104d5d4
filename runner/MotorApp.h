#pragma once

#include "Plataforma/Canales/RespuestaMetodo.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// El proyecto del motor: la carpeta "data" junto al programa, con la aplicación (app.so) y sus activos,
// y los argumentos del arranque sin la ruta del programa.
struct ProyectoMotor
{
    QString carpeta;
    QString activos;
    QString biblioteca;
    QStringList argumentos;

    // El de un programa que está en `carpetaPrograma`.
    static ProyectoMotor desde(const QString& carpetaPrograma, QStringList argumentos);
};

// Lo que el programa necesita de la aplicación que aloja: registrar sus capas y los canales del
// programa, y crear su vista para la ventana principal.
class MotorApp
{
public:
    virtual ~MotorApp() = default;
    virtual bool registrarCapa(const char* nombre) = 0;
    virtual void registrarCanal(const char16_t* nombre, ManejadorMetodos manejador) = 0;
    // La vista raíz de la aplicación para `ventana`, o nullptr.
    virtual QWidget* crearVista(QWidget* ventana) = 0;
};

// El motor de verdad: data/app.so cargada en tiempo de ejecución.
class MotorBiblioteca : public MotorApp
{
public:
    // nullptr (y `error` con el motivo) si la biblioteca no se carga o le faltan entradas.
    static std::unique_ptr<MotorBiblioteca> cargar(const ProyectoMotor& proyecto, QString* error = nullptr);

    bool registrarCapa(const char* nombre) override;
    void registrarCanal(const char16_t* nombre, ManejadorMetodos manejador) override;
    QWidget* crearVista(QWidget* ventana) override;
    // La función de la capa de enlaces que entrega un enlace a la instancia que ya corre.
    bool reenviarEnlace(const QString& enlace);

private:
    using Iniciar = QWidget* (*)(QWidget*);
    using RegistrarCapa = bool (*)(const char*);
    using RegistrarCanal = void (*)(const char16_t*, ManejadorMetodos);
    using ReenviarEnlace = bool (*)(const char*);

    MotorBiblioteca() = default;

    QLibrary _biblioteca;
    Iniciar _iniciar = nullptr;
    RegistrarCapa _registrarCapa = nullptr;
    RegistrarCanal _registrarCanal = nullptr;
    ReenviarEnlace _reenviarEnlace = nullptr;
};
