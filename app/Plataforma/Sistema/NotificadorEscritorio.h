#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// Notificaciones del escritorio: el servicio org.freedesktop.Notifications del bus de la sesión (o del
// bus que se dé). Pregunta una vez qué sabe hacer el servidor, muestra notificaciones y avisa cuando la
// persona pulsa una (su cuerpo o un botón) con la carga que se le dio al mostrarla. Una notificación con
// la misma clave que otra ya mostrada la reemplaza. Los textos van como texto llano: si el servidor
// interpreta marcas en el cuerpo, se escapan.
class APP_EXPORT NotificadorEscritorio : public QObject
{
    Q_OBJECT
public:
    struct Accion
    {
        QString clave;
        QString texto;
    };
    struct Notificacion
    {
        // Identificador propio: otra notificación con la misma clave reemplaza a esta.
        quint32 clave = 0;
        QString titulo;
        QString cuerpo;
        // Ruta de una imagen (la insignia), o vacía.
        QString imagen;
        // Solo se envían si el servidor admite acciones; "default" es pulsar el cuerpo.
        QList<Accion> acciones;
        bool critica = false;
        // Vuelve en `activada`.
        QString carga;
    };

    explicit NotificadorEscritorio(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   QObject* padre = nullptr);

    static const QString nombreAplicacion;

    // GetCapabilities, la primera vez que se pide con éxito; después, lo guardado. Falla sin bus o sin
    // servidor que conteste. Reanuda en el bucle de eventos; comprueba que el notificador sigue vivo.
    QCoro::Task<Resultado<QStringList, QString>> capacidades();
    // Notify: el id que dio el servidor, o el fallo. Pregunta antes las capacidades si no las sabe.
    QCoro::Task<Resultado<quint32, QString>> notificar(Notificacion notificacion);

    bool admiteAcciones() const;
    // El servidor lee etiquetas en el cuerpo (marcas, enlaces o imágenes): el texto va escapado.
    bool admiteMarcas() const;

    // El cuerpo tal como se envía a un servidor con o sin marcas.
    static QString cuerpoPara(const QString& texto, bool conMarcas);

signals:
    // La persona pulsó la notificación `id` (`accion`: la clave del botón, o "default" el cuerpo).
    void activada(const QString& carga, const QString& accion);

private slots:
    void alInvocarAccion(uint id, const QString& accion);
    void alCerrar(uint id, uint motivo);

private:
    void escuchar();

    QDBusConnection _bus;
    std::optional<QStringList> _capacidades;
    bool _escuchando = false;
    // Clave propia -> id del servidor, y id del servidor -> carga.
    QHash<quint32, quint32> _porClave;
    QHash<quint32, QString> _cargas;
};
