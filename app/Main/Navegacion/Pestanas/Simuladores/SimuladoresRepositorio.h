#pragma once

#include "app_export.h"

#include "Simulador.h"

#include "Plataforma/Backend/RespuestaBackend.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Los simuladores: filas de `simuladores` y sus archivos en "diagrama-archivos" bajo "simuladores/". Cada
// subida de un HTML va a un objeto de nombre nuevo; la fila pasa a él solo cuando la subida salió bien, y el
// que reemplaza se borra después. Retirar no borra nada.
class APP_EXPORT SimuladoresRepositorio : public QObject
{
    Q_OBJECT
public:
    static constexpr int limiteListarMs = 20000;
    static inline const QString tabla = QStringLiteral("simuladores");
    static inline const QString columnas =
        QStringLiteral("id, nombre, descripcion, equipo, ruta, miniatura, tamano, version, actualizado_en");

    explicit SimuladoresRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    BibliotecaHtmlRepositorio* html() const { return _html; }

    // Los no retirados, por tipo de equipo y nombre (20 s).
    QCoro::Task<ResultadoBackend<QList<Simulador>>> listar();
    QCoro::Task<ResultadoBackend<Simulador>> subir(QByteArray html, QString descripcion, QString equipo,
                                                   std::optional<QByteArray> miniatura, QString nombre);
    QCoro::Task<ResultadoBackend<Nada>> editar(Simulador simulador, QString descripcion, QString equipo,
                                               QString nombre);
    // Una versión nueva del HTML (y su miniatura, si se da): la fila pasa a ella cuando está subida. Da el
    // simulador con su versión, ruta y miniatura nuevas.
    QCoro::Task<ResultadoBackend<Simulador>> reemplazar(Simulador simulador, QByteArray html,
                                                        std::optional<QByteArray> miniatura);
    QCoro::Task<ResultadoBackend<Nada>> retirar(Simulador simulador);
    QCoro::Task<ResultadoBackend<Nada>> ponerMiniatura(Simulador simulador, QByteArray jpeg);

    // "simuladores/" + id + ".v" + versión + "." + una marca propia de esta subida + ".html".
    static QString rutaHtml(const QString& id, int version);

private:
    QCoro::Task<std::optional<QString>> subirMiniatura(QString id, std::optional<QByteArray> jpeg);
    QCoro::Task<ResultadoBackend<Nada>> subirHtml(QString ruta, QByteArray bytes);
    static QCoro::Task<> borrarEnSegundoPlano(QPointer<ClienteBackend> cliente, QString ruta);

    QPointer<ClienteBackend> _cliente;
    BibliotecaHtmlRepositorio* _html;
};

// Un id nuevo para un simulador (UUID versión 4).
APP_EXPORT QString uuid4Simulador();
