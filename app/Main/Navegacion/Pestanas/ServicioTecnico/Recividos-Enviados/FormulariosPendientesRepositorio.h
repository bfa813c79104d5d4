#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/FormularioPublicado.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Un formulario recibido que espera la parte del usuario (fila "pendiente_receptor" con él de receptor).
struct APP_EXPORT BorradorPendiente
{
    QString id;
    QString formularioId;
    QString formularioNombre;
    // Las respuestas del emisor; un objeto vacío si no hay.
    nlohmann::ordered_json respuestas = nlohmann::ordered_json::object();
    QList<SeccionPublicada> secciones;
    QDateTime createdAt;
    QString emisorNombre = QStringLiteral("Desconocido");
    QString emisorImagen;

    // Los campos de todas las secciones que rellena el receptor.
    int camposReceptor() const;
};

// Un formulario que envió el usuario, con su estado de procesado.
struct APP_EXPORT FormularioEnviado
{
    QString id;
    QString formularioNombre;
    QString receptorId;
    QString receptorNombre = QStringLiteral("Receptor");
    QString receptorEmail;
    QString receptorImagen;
    QString estadoEnvio;
    QDateTime createdAt;
    nlohmann::ordered_json respuestas = nlohmann::ordered_json::object();
    nlohmann::ordered_json respuestasReceptor = nlohmann::ordered_json::object();
    std::optional<QString> pdfPath;

    // "completado" o "enviado".
    bool completado() const;
    bool conError() const;
    // En error y con respuestas de alguna de las dos partes guardadas.
    bool reintentable() const;
};

// Los enviados de una carga: a lo sumo el límite, y si había más.
struct APP_EXPORT PaginaEnviados
{
    QList<FormularioEnviado> formularios;
    bool hayMas = false;
};

// Las lecturas de filas de la pantalla de recibidos y enviados (sin red: se prueban con filas a mano).
namespace FilasPendientes {

// `created_at` en ISO 8601; `ahora` si falta o no se entiende.
APP_EXPORT QDateTime fecha(const nlohmann::ordered_json& fila, const QDateTime& ahora);
// Un recibido de una fila de la consulta y el perfil de su emisor (un objeto, o null sin perfil).
APP_EXPORT BorradorPendiente recibido(const nlohmann::ordered_json& fila,
                                      const nlohmann::ordered_json& perfil, const QDateTime& ahora);
APP_EXPORT FormularioEnviado enviado(const nlohmann::ordered_json& fila, const nlohmann::ordered_json& perfil,
                                     const QDateTime& ahora);

} // namespace FilasPendientes

// Las llamadas al backend de los formularios recibidos y enviados. Cada corrutina comprueba tras su espera
// que el repositorio sigue vivo.
class APP_EXPORT FormulariosPendientesRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit FormulariosPendientesRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    QString usuarioId() const;
    ClienteBackend* cliente() const;

    // Los recibidos que esperan al usuario, los más nuevos primero, con los perfiles de sus emisores leídos
    // en una sola consulta (un fallo de esa consulta solo se escribe: quedan "Desconocido").
    QCoro::Task<ResultadoBackend<QList<BorradorPendiente>>> recibidos(QString usuarioId);
    // Los enviados del usuario, los más nuevos primero: pide `limite` + 1 filas para saber si hay más.
    QCoro::Task<ResultadoBackend<PaginaEnviados>> enviados(QString usuarioId, int limite);
    // Borra las filas de esos ids (la regla de fila solo deja al emisor); devuelve cuántas se borraron.
    QCoro::Task<ResultadoBackend<int>> eliminar(QStringList ids);
    // Cambia la fila `id`; con `salvoEnviado`, solo si no está en "enviado".
    QCoro::Task<ResultadoBackend<Nada>> actualizar(QString id, nlohmann::ordered_json cambios,
                                                   bool salvoEnviado = false);
    // Una función del backend; un estado de 400 o más es un fallo con el cuerpo de la respuesta.
    QCoro::Task<ResultadoBackend<Nada>> llamarFuncion(QString nombre, nlohmann::ordered_json cuerpo);
    // Descarga el PDF procesado `ruta` (cubo "formulario_pdfs") por una URL firmada de 300 s a `destino`: el
    // token de la URL no sale de la aplicación.
    QCoro::Task<ResultadoBackend<Nada>> descargarPdf(QString ruta, QString destino);

private:
    QCoro::Task<ResultadoBackend<QHash<QString, nlohmann::ordered_json>>> perfiles(QStringList ids);

    QPointer<ClienteBackend> _cliente;
};
