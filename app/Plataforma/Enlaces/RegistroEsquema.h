#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>

// Registro de un esquema de URL (velmora://) para el usuario actual, como lo hace este escritorio:
// una entrada .desktop con el tipo MIME x-scheme-handler/<esquema> en la carpeta de aplicaciones del
// usuario, elegida como predeterminada con xdg-mime. Cada orden va como lista de argumentos, nunca
// como línea de shell.
class APP_EXPORT RegistroEsquema
{
public:
    struct Error
    {
        QString mensaje;
    };
    struct Salida
    {
        int codigo = -1;
        QByteArray salida;
    };
    // Ejecuta un programa con sus argumentos y espera a que acabe; falla si no se pudo ejecutar.
    using Ejecutor =
        std::function<QCoro::Task<Resultado<Salida, Error>>(QString programa, QStringList argumentos)>;

    struct Ajustes
    {
        QString esquema;             // "velmora"
        QString nombre;              // "Velmora Technology"
        QString ejecutable;          // ruta completa del programa
        QString icono;               // ruta de la imagen del icono, o vacío
        QString carpetaAplicaciones; // vacío: la carpeta de aplicaciones del usuario (XDG)
    };

    enum class Hecho
    {
        Ninguno,
        YaRegistrado,
        Registrado
    };

    // Consulta el manejador actual y, si no es este programa, escribe la entrada y la elige.
    static QCoro::Task<Resultado<Hecho, Error>> registrar(Ajustes ajustes, Ejecutor ejecutor = {});

    // Ejecutor real (QProcess).
    static QCoro::Task<Resultado<Salida, Error>> ejecutar(QString programa, QStringList argumentos);

    // Partes de la entrada, expuestas para las pruebas.
    static QString nombreEntrada(const QString& esquema); // "velmora.desktop"
    static QString tipoMime(const QString& esquema);      // "x-scheme-handler/velmora"
    static Resultado<QString, Error> lineaExec(const QString& ejecutable);
    static Resultado<QString, Error> contenidoEntrada(const Ajustes& ajustes);
    static QStringList argumentosConsulta(const QString& esquema);
    static QStringList argumentosElegir(const QString& esquema);
};
