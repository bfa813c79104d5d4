#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <optional>

class ClienteBackend;
class RegistroIconos;

// Llena el registro de iconos: primero con la copia local de la última descarga (una vez por ejecución),
// luego con la tabla `diagrama_iconos` del backend, como mucho cada 600 s y con una sola sincronización
// en curso. Ningún fallo llega al usuario.
class APP_EXPORT IconosRepositorio : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds espacioBackend{600};
    static inline const QString nombreFichero = QStringLiteral("diagrama_iconos.json");

    // Sin cliente o registro: los de la aplicación en cada llamada. Sin carpeta: la de datos de la
    // aplicación del usuario; vacía: no hay copia local.
    explicit IconosRepositorio(ClienteBackend* cliente = nullptr, RegistroIconos* registro = nullptr,
                               std::optional<QString> carpeta = std::nullopt, QObject* padre = nullptr);

    static IconosRepositorio& instancia();

    // Empieza una sincronización o se une a la que está en curso; acaba cuando termina, nunca con error.
    // Reanuda en el hilo de la interfaz; tras cada espera comprueba que el repositorio sigue vivo.
    QCoro::Task<> sincronizar();

    bool enCurso() const { return _enCurso; }

signals:
    void sincronizado();

private:
    QCoro::Task<> _sincronizar();
    // Textos JSON de la copia local; nada si falta, no se lee o no es una lista.
    std::optional<QStringList> _leerLocal() const;
    // Sustituye la copia de una vez (escribe aparte y renombra); los fallos se ignoran.
    void _guardarLocal(const QStringList& textos) const;
    std::optional<QString> _fichero() const;

    ClienteBackend* cliente() const;
    RegistroIconos& registro() const;

    QPointer<ClienteBackend> _cliente;
    QPointer<RegistroIconos> _registro;
    std::optional<QString> _carpeta;
    bool _localLeida = false;
    std::optional<std::chrono::milliseconds> _ultimoIntento;
    bool _enCurso = false;
};
