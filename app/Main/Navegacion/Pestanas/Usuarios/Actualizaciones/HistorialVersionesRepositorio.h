#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"
#include "Plataforma/Resultado.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class ClienteBackend;

// Una fila del historial de versiones tal como la usan las pantallas (sin el HTML del manual).
struct APP_EXPORT VersionPublicada
{
    qint64 id = 0;
    QString canal;
    QString version;
    QString notas;
    QString notasAdmin;
    std::optional<QString> manualNombre;
    QDateTime publicadoEn;

    bool esBeta() const { return canal == QStringLiteral("beta"); }
    // Error: la fila no tiene la forma esperada (se rechaza la carga entera).
    static Resultado<VersionPublicada, QString> fromJson(const nlohmann::ordered_json& fila);
};

// Un manual en memoria: el HTML ya limpio y el nombre del fichero del que salió.
struct ManualVersion
{
    QString html;
    QString nombre;
};

// Contador de cambios del historial para todo el proceso: cada escritura que sale bien lo sube en uno y
// cada historial a la vista se recarga.
class APP_EXPORT CambiosHistorial : public QObject
{
    Q_OBJECT
public:
    static CambiosHistorial& instancia();
    int valor() const { return _valor; }
    void subir();

signals:
    void cambiado(int valor);

private:
    int _valor = 0;
};

// El historial `app_versiones_historial` con la sesión de quien lo usa. Los errores llegan tal cual.
class APP_EXPORT HistorialVersionesRepositorio
{
public:
    explicit HistorialVersionesRepositorio(ClienteBackend* cliente);

    static CambiosHistorial& cambios() { return CambiosHistorial::instancia(); }

    QCoro::Task<ResultadoBackend<std::optional<VersionPublicada>>> de(QString canal, QString version) const;
    // Todas, de la más reciente a la más antigua.
    QCoro::Task<ResultadoBackend<std::vector<VersionPublicada>>> listar() const;
    QCoro::Task<ResultadoBackend<std::optional<QString>>> manual(qint64 id) const;
    // Inserta o actualiza la pareja canal y versión; sin manual, el que hubiera guardado se queda.
    QCoro::Task<ResultadoBackend<Nada>> apuntar(QString canal, QString version, QString url, QString notas,
                                                QString notasAdmin,
                                                std::optional<ManualVersion> manual) const;
    // Pone (o quita, sin manual) el manual de una fila.
    QCoro::Task<ResultadoBackend<Nada>> ponerManual(qint64 id, std::optional<ManualVersion> manual) const;
    QCoro::Task<ResultadoBackend<Nada>> borrar(qint64 id) const;

private:
    QPointer<ClienteBackend> _cliente;
};
