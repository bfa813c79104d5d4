#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>

class CanalRespuesta;
class CanalComandos;

// Los canales entre un trabajo del bus y su dueño. Un mensaje es un registro de valores simples copiado en
// un QVariant; nada se comparte entre los hilos.

namespace CanalesBusInterno {
struct EstadoRespuesta
{
    std::mutex cerrojo;
    bool cerrado = false;
    CanalRespuesta* canal = nullptr;
};
struct EstadoComandos
{
    std::mutex cerrojo;
    bool cerrado = false;
    CanalComandos* canal = nullptr;
};
} // namespace CanalesBusInterno

// El lado que envía del canal de respuestas: se copia en la petición y se usa desde cualquier hilo.
class APP_EXPORT EmisorRespuesta
{
public:
    EmisorRespuesta() = default;
    // false si el canal ya está cerrado (el mensaje no llega).
    bool enviar(const QVariant& mensaje) const;
    template <typename T> bool enviarRegistro(T registro) const
    {
        return enviar(QVariant::fromValue(std::move(registro)));
    }
    bool valido() const { return _estado != nullptr; }

private:
    friend class CanalRespuesta;
    explicit EmisorRespuesta(std::shared_ptr<CanalesBusInterno::EstadoRespuesta> estado)
        : _estado(std::move(estado))
    {}
    std::shared_ptr<CanalesBusInterno::EstadoRespuesta> _estado;
};
Q_DECLARE_METATYPE(EmisorRespuesta)

// El lado que recibe, del dueño y en su hilo: cada mensaje llega como una señal en cola.
class APP_EXPORT CanalRespuesta : public QObject
{
    Q_OBJECT
public:
    explicit CanalRespuesta(QObject* padre = nullptr);
    ~CanalRespuesta() override;

    EmisorRespuesta emisor() const { return EmisorRespuesta(_estado); }
    // Lo que llegue después ya no se recibe.
    void cerrar();
    bool cerrado() const;

signals:
    void recibido(const QVariant& mensaje);

private:
    void entregar(const QVariant& mensaje);
    friend class EmisorRespuesta;

    std::shared_ptr<CanalesBusInterno::EstadoRespuesta> _estado;
};

// El lado que envía del canal de órdenes de un trabajador: el dueño lo recibe como primer mensaje.
class APP_EXPORT EmisorComandos
{
public:
    EmisorComandos() = default;
    bool enviar(const QString& orden) const;
    // Una orden que no es un texto (un registro copiado en el QVariant), para el trabajo que la entienda.
    bool enviarOrden(const QVariant& orden) const;
    bool valido() const { return _estado != nullptr; }

private:
    friend class CanalComandos;
    explicit EmisorComandos(std::shared_ptr<CanalesBusInterno::EstadoComandos> estado)
        : _estado(std::move(estado))
    {}
    std::shared_ptr<CanalesBusInterno::EstadoComandos> _estado;
};
Q_DECLARE_METATYPE(EmisorComandos)

// El canal de órdenes del lado del trabajador, en su hilo: atiende "cancelar" entre sus pasos de espera, y
// pasa cualquier otra orden a `alOrden` cuando el trabajo la ha fijado; si no, se ignora.
class APP_EXPORT CanalComandos : public QObject
{
    Q_OBJECT
public:
    explicit CanalComandos(std::function<void()> alCancelar, QObject* padre = nullptr);
    ~CanalComandos() override;

    EmisorComandos emisor() const { return EmisorComandos(_estado); }
    void cerrar();
    void fijarAlOrden(std::function<void(const QVariant&)> alOrden) { _alOrden = std::move(alOrden); }

private:
    friend class EmisorComandos;
    void atender(const QVariant& orden);

    std::function<void()> _alCancelar;
    std::function<void(const QVariant&)> _alOrden;
    std::shared_ptr<CanalesBusInterno::EstadoComandos> _estado;
};

// Avisos del trabajador al acabar su cómputo: el de error (si acabó con un error sin atrapar) y el de
// salida, vacío, siempre el último.
struct AvisoErrorTrabajador
{
    QString mensaje;
};
Q_DECLARE_METATYPE(AvisoErrorTrabajador)
struct AvisoSalidaTrabajador
{
};
Q_DECLARE_METATYPE(AvisoSalidaTrabajador)

// Si el mensaje lleva un registro de tipo T.
template <typename T> bool esMensaje(const QVariant& mensaje)
{
    return mensaje.metaType() == QMetaType::fromType<T>();
}
