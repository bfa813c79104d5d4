#pragma once

#include "app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>

// Entrega de enlaces profundos: los de la línea de órdenes del arranque y los que llegan después
// (`entregar`, p. ej. reenviados por una segunda instancia). Lo que llega antes de que alguien se
// suscriba se guarda y se entrega al primer suscriptor.
class APP_EXPORT EntregaEnlaces : public QObject
{
    Q_OBJECT
public:
    using AlEnlace = std::function<void(const QUrl&)>;
    using AlFallo = std::function<void(const QString&)>;

    // `argumentos`: los de la línea de órdenes sin la ruta del programa.
    explicit EntregaEnlaces(const QStringList& argumentos = {}, QObject* padre = nullptr);

    // La de la aplicación, hecha en el primer uso con los argumentos de QCoreApplication.
    static EntregaEnlaces& instancia();

    // Escucha los enlaces mientras `contexto` viva. Lo pendiente se entrega en la próxima vuelta del
    // bucle de eventos.
    void suscribir(QObject* contexto, AlEnlace alEnlace, AlFallo alFallo);

    // Un texto de enlace recibido; uno que no es una URL válida llega como fallo.
    void entregar(const QString& texto);

    // ¿Parece un enlace un argumento de la línea de órdenes?
    static bool pareceEnlace(const QString& argumento);

private:
    struct Suscriptor
    {
        QPointer<QObject> contexto;
        AlEnlace alEnlace;
        AlFallo alFallo;
    };
    void repartir(const QString& texto);
    void vaciarPendientes();

    QList<Suscriptor> _suscriptores;
    QStringList _pendientes;
};
