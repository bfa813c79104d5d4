#pragma once

#include <QFuture>
#include <QString>
#include <QVariant>

#include <functional>

// Respuesta de un método de un canal: éxito con un valor, error (código, mensaje y detalles) o el
// método no implementado. Solo cabecera: el programa la usa sin enlazar la aplicación.
struct RespuestaMetodo
{
    enum class Tipo
    {
        Ninguno,
        Exito,
        Error,
        NoImplementado
    };

    Tipo tipo = Tipo::Ninguno;
    QVariant valor;
    QString codigo;
    QString mensaje;
    QVariant detalles;

    static RespuestaMetodo exito(QVariant valor = {})
    {
        RespuestaMetodo r;
        r.tipo = Tipo::Exito;
        r.valor = std::move(valor);
        return r;
    }
    static RespuestaMetodo error(QString codigo, QString mensaje, QVariant detalles = {})
    {
        RespuestaMetodo r;
        r.tipo = Tipo::Error;
        r.codigo = std::move(codigo);
        r.mensaje = std::move(mensaje);
        r.detalles = std::move(detalles);
        return r;
    }
    static RespuestaMetodo noImplementado()
    {
        RespuestaMetodo r;
        r.tipo = Tipo::NoImplementado;
        return r;
    }
};

// Atiende una llamada (nombre del método y su argumento: mapa de texto a valores, enteros como int o
// qint64, bytes como QByteArray). Se llama en el hilo de la interfaz; la respuesta puede llegar después.
using ManejadorMetodos =
    std::function<QFuture<RespuestaMetodo>(const QString& metodo, const QVariant& argumentos)>;
