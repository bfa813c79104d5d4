#pragma once

#include "app_export.h"

#include "Diagrama/Graficas/NotaGrafica.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;
class Diagrama;

// Las notas de las gráficas en la tabla "notas_graficas", sobre el cliente del backend.
class APP_EXPORT NotasGraficasRepositorio : public QObject
{
    Q_OBJECT
public:
    // Columnas de toda lectura y escritura.
    static const QString columnas;

    // Sin cliente, el único de la aplicación.
    explicit NotasGraficasRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    // Las de una gráfica con `marca` entre los dos instantes (incluidos), de la más antigua a la más nueva.
    QCoro::Task<ResultadoBackend<QList<NotaGrafica>>> listar(qint64 enlaceId, QString elementoId,
                                                             QDateTime desde, QDateTime hasta);
    QCoro::Task<ResultadoBackend<NotaGrafica>> crear(QString elementoId, qint64 enlaceId, QDateTime marca,
                                                     QString texto,
                                                     std::optional<QString> porcion = std::nullopt);
    QCoro::Task<ResultadoBackend<NotaGrafica>> editar(NotaGrafica nota, QString texto);
    QCoro::Task<ResultadoBackend<Nada>> borrar(NotaGrafica nota);

    // La escribió quien tiene la sesión.
    bool esMia(const NotaGrafica& nota) const;
    // Quien tiene la sesión es administrador; una consulta por usuario para toda la aplicación.
    QCoro::Task<bool> esAdmin();

    // Id del usuario con sesión, o nada.
    std::optional<QString> usuarioId() const;

private:
    QPointer<ClienteBackend> _cliente;
};
