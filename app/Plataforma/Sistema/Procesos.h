#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>

// Programas externos, siempre con lista de argumentos (nunca una línea de shell), y apertura de
// ficheros y direcciones con su programa predeterminado.
namespace Procesos {

struct Salida
{
    int codigo = -1;
    QByteArray salida;
    QByteArray errores;
};

// Arranca `programa` desacoplado (sigue vivo si la aplicación termina). Devuelve su pid.
APP_EXPORT Resultado<qint64, QString> iniciar(const QString& programa, const QStringList& argumentos,
                                              const QString& carpetaTrabajo = {});

// Ejecuta `programa` y espera su fin (o lo mata al pasar `limite`). Reanuda en el hilo de la interfaz.
// Falla si no arranca, si se pasa del límite o si termina por una señal; un código distinto de 0 no
// es un fallo (va en `Salida::codigo`).
APP_EXPORT QCoro::Task<Resultado<Salida, QString>>
ejecutar(QString programa, QStringList argumentos,
         std::chrono::milliseconds limite = std::chrono::milliseconds(60000));

// Abre un fichero local con su programa predeterminado.
APP_EXPORT Resultado<Nada, QString> abrirArchivo(const QString& ruta);
// Abre una dirección (http, https, mailto...) con su programa predeterminado.
APP_EXPORT Resultado<Nada, QString> abrirUrl(const QString& url);

} // namespace Procesos
