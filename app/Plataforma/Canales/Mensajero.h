#pragma once

#include "app_export.h"

#include "RespuestaMetodo.h"

#include <QFuture>
#include <QString>
#include <QVariant>

// Canales de métodos por nombre entre la aplicación y quien la aloja (el programa registra los suyos,
// p. ej. "velmora/grabador_mp4"). Solo desde el hilo de la interfaz.
class APP_EXPORT Mensajero
{
public:
    // Pone el manejador de un canal; uno vacío lo quita. Registrar otra vez reemplaza al anterior.
    static void registrar(const QString& canal, ManejadorMetodos manejador);
    static bool registrado(const QString& canal);

    // Llama a un método; un canal sin manejador responde "no implementado".
    static QFuture<RespuestaMetodo> invocar(const QString& canal, const QString& metodo,
                                            const QVariant& argumentos = {});
};
