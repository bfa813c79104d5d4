#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// Estado de los dispositivos simulados: controles, parámetros (con deriva), alarmas, escrituras
// pendientes y usuarios con su token. Se carga de un fichero JSON (véase dispositivos.json).
class ModeloNube
{
public:
    using Json = nlohmann::ordered_json;

    struct Usuario
    {
        QString token;
        bool todos = false; // "dispositivos": "*"
        QSet<QString> dispositivos;
        Json permisos; // objeto "CHANGE:SETTINGS" etc. -> bool
    };

    // Respuesta de una operación: estado HTTP y cuerpo JSON.
    struct Respuesta
    {
        int estado = 200;
        Json cuerpo;
    };

    // Carga el fichero; en `error` el motivo si falla.
    static std::optional<ModeloNube> cargar(const QString& ruta, QString* error);

    const Usuario* usuario(const QString& token) const;
    bool existeDispositivo(const QString& uuid) const;
    bool puedeVer(const Usuario& usuario, const QString& dispositivo) const;
    // "data" (por defecto) o "lista": forma de las respuestas de lista del dispositivo.
    QString formaLista(const QString& dispositivo) const;
    void setFormaLista(const QString& dispositivo, const QString& forma);
    // Si el enlace de un control del dispositivo se detecta; falso si no existe.
    bool setEnLinea(const QString& dispositivo, const QString& control, bool enLinea);
    // Modo de fallo inicial declarado en el fichero para cada dispositivo.
    QHash<QString, QString> fallosIniciales() const;

    qint64 retardoEscrituraMs() const { return _retardoEscrituraMs; }
    void setRetardoEscrituraMs(qint64 ms) { _retardoEscrituraMs = ms; }
    // Cómo aplica un dispositivo las escrituras aceptadas: "aplica" (tras el retardo), "nunca",
    // "otroValor" (aplica el valor más `desvio`) o "pulso" (un comando solo renueva su último cambio).
    // Sin `retardoMs`, el retardo general. Falso si el dispositivo o el modo no existen.
    bool setEscritura(const QString& dispositivo, const QString& modo, std::optional<qint64> retardoMs,
                      double desvio);

    Respuesta controles(const QString& dispositivo, const Usuario& usuario, const QDateTime& ahora);
    Respuesta parametros(const QString& dispositivo, const QString& control, bool soloEstado,
                         const QDateTime& ahora);
    Respuesta escribir(const QString& dispositivo, const QString& control, const QString& idParametro,
                       const QByteArray& cuerpo, const Usuario& usuario, const QDateTime& ahora);
    Respuesta alarmas(const QString& dispositivo, const QString& estados, const QString& desde,
                      const QString& hasta, const QDateTime& ahora);
    Respuesta historico(const QString& dispositivo, const QString& control, const QString& idParametro,
                        const QString& desde, const QString& hasta, const QString& intervalo,
                        const QDateTime& ahora);

private:
    struct Parametro
    {
        Json json; // tal como lo describe el fichero, sin "simulacion"
        qint64 id = 0;
        Json valor; // número (o texto numérico) tal cual, o null
        double ultimoCambioS = 0;
        bool deriva = false;
        double base = 0, amplitud = 0, periodoS = 600, fase = 0;
        int decimales = 1;
    };
    struct Control
    {
        Json json; // sin "parametros" ni "enLinea"
        QString uuid;
        bool enLinea = true;
        std::vector<Parametro> parametros;
    };
    struct Dispositivo
    {
        QString uuid;
        QString formaLista = QStringLiteral("data");
        QString aviso;
        QString fallo;
        QString modoEscritura = QStringLiteral("aplica");
        std::optional<qint64> retardoEscrituraMs;
        double desvio = 1;
        std::vector<Control> controles;
        std::vector<Json> alarmas;
    };
    struct EscrituraPendiente
    {
        QString dispositivo, control;
        qint64 parametro = 0;
        Json valor;
        QDateTime aplicarEn;
        // Solo renueva el último cambio (un comando en modo "pulso").
        bool soloCambio = false;
    };

    Dispositivo* dispositivo(const QString& uuid);
    Control* control(Dispositivo& d, const QString& uuid);
    Parametro* parametro(Control& c, qint64 id);
    void aplicarPendientes(const QDateTime& ahora);
    Json valorEn(const Parametro& p, const QDateTime& instante) const;
    Json lista(const Dispositivo& d, Json elementos) const;
    Json alarmaEnTexto(const Json& alarma, const QDateTime& ahora) const;

    std::vector<Dispositivo> _dispositivos;
    std::vector<Usuario> _usuarios;
    std::vector<EscrituraPendiente> _pendientes;
    qint64 _retardoEscrituraMs = 4000;
};
