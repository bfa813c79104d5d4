#pragma once

#include "app_export.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <optional>

// Una instancia por usuario para los arranques con enlace: la que corre escucha en un socket local
// con el nombre del usuario; un arranque con enlace se lo pasa y acaba. El socket va en la carpeta de
// ejecución del usuario (XDG_RUNTIME_DIR, solo suya) o, sin ella, en la temporal con acceso solo del
// usuario. Solo se aceptan textos que empiezan por "velmora://".
class APP_EXPORT InstanciaUnica : public QObject
{
    Q_OBJECT
public:
    static constexpr const char16_t* marcaEnlace = u"velmora://";
    // Tamaño máximo de un enlace recibido, en bytes.
    static constexpr qsizetype maximoEnlace = 8192;

    // Ruta del socket de este usuario.
    static QString rutaSocket();

    // Lo que el lado que escucha saca de lo recibido hasta ahora de un cliente: aún nada, un rechazo
    // (se corta) o el enlace, exactamente el que mandó `reenviar`: su línea en UTF-8 válido, sin el salto
    // final, de como mucho `maximoEnlace` bytes.
    struct Mensaje
    {
        enum class Estado
        {
            incompleto,
            rechazado,
            enlace
        };
        Estado estado = Estado::incompleto;
        QString enlace;
    };
    static Mensaje leerMensaje(const QByteArray& recibido);
    // La línea que manda `reenviar`; nada si el enlace no cabe o lleva un salto de línea.
    static std::optional<QByteArray> mensaje(const QString& enlace);

    explicit InstanciaUnica(QString ruta = rutaSocket(), QObject* padre = nullptr);

    // Empieza a escuchar; falso si otra instancia viva ya escucha o si el socket no se puede crear.
    // Un socket abandonado (de una instancia que murió) se sustituye.
    bool escuchar();
    bool escuchando() const { return _servidor.isListening(); }

    // Lado del arranque con enlace: entrega `enlace` a la instancia que escucha en `ruta` y espera su
    // confirmación, como mucho `limiteMs` en cada paso. No necesita bucle de eventos.
    static bool reenviar(const QString& enlace, const QString& ruta = rutaSocket(), int limiteMs = 2000);

signals:
    // Un enlace recibido de otro arranque (ya confirmado a quien lo envió).
    void enlaceRecibido(const QString& enlace);

private:
    void atender();

    QString _ruta;
    QLocalServer _servidor;
};
