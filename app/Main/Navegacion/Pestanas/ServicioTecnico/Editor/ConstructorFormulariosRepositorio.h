#pragma once

#include "app_export.h"

#include "FormularioBuilderData.h"

#include "Plataforma/Backend/RespuestaBackend.h"
#include "Plataforma/Resultado.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include <QCoroTask>

class ClienteBackend;

// Un formulario leído de la tabla con la hora de su último cambio tal como vino (el guardado la compara).
struct APP_EXPORT FormularioCargado
{
    FormularioBuilderData datos;
    QString actualizadoEn;
};

// Una fila de destinatario tal como vino: el correo en bruto (sin recortar) y si está activo.
struct APP_EXPORT FilaDestinatario
{
    QString email;
    bool activo = false;
};

// Por qué no se guardó un formulario: otro guardado llegó antes (o el id es de una fila que este constructor
// no cargó); quién y cuándo, si se sabe.
struct APP_EXPORT ConflictoGuardado
{
    QString quien;
    QDateTime cuando;
    bool filaInactiva = false;
};

// El resultado de un guardado: la hora nueva del cambio, un conflicto o un error del backend.
struct APP_EXPORT ResultadoGuardado
{
    std::optional<QString> actualizadoEn;
    std::optional<ConflictoGuardado> conflicto;
    std::optional<ErrorBackend> error;
};

// Las llamadas al backend del constructor de formularios. Cada corrutina comprueba tras su espera que el
// repositorio sigue vivo.
class APP_EXPORT ConstructorFormulariosRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit ConstructorFormulariosRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    // Los activos por `orden` (los que no lo tienen, al final), leídos con el lector del constructor.
    QCoro::Task<ResultadoBackend<QList<FormularioCargado>>> formulariosActivos();
    // Todos los ids de la tabla, también los inactivos (el administrador lee todas las filas).
    QCoro::Task<ResultadoBackend<QStringList>> idsEnTabla();
    // `email, activo` de los destinatarios del formulario, de la z a la a, los que no tienen correo al final.
    QCoro::Task<ResultadoBackend<QList<FilaDestinatario>>> destinatarios(QString formulario);

    // Sin `actualizadoEn` (un formulario que no vino de la tabla) inserta la fila y la rechaza si el id ya
    // existe; con él, cambia la fila solo si su último cambio es ese. `orden` nunca se escribe.
    QCoro::Task<ResultadoGuardado> guardar(FormularioBuilderData formulario,
                                           std::optional<QString> actualizadoEn);
    // La función `borrar_formulario`: deja la fila inactiva y borra sus destinatarios, todo o nada.
    QCoro::Task<ResultadoBackend<Nada>> eliminar(QString formulario);
    // La función `ordenar_formularios`: la posición de cada id por su índice, de una vez.
    QCoro::Task<ResultadoBackend<Nada>> ordenar(QStringList ids);

    QCoro::Task<ResultadoBackend<Nada>> agregarDestinatario(QString formulario, QString email);
    QCoro::Task<ResultadoBackend<Nada>> cambiarDestinatario(QString formulario, QString anterior,
                                                            QString nuevo, bool activo);
    QCoro::Task<ResultadoBackend<Nada>> cambiarActivo(QString formulario, QString email, bool activo);
    QCoro::Task<ResultadoBackend<Nada>> borrarDestinatario(QString formulario, QString email);

    // El logo del PDF de un formulario en el cubo "formulario_adjuntos": subirlo (sobrescribiendo, caché
    // "3600"), leerlo y borrarlo.
    QCoro::Task<ResultadoBackend<Nada>> subirLogo(QString ruta, QByteArray bytes, QString tipoContenido);
    QCoro::Task<ResultadoBackend<QByteArray>> descargarLogo(QString ruta);
    QCoro::Task<ResultadoBackend<Nada>> borrarLogo(QString ruta);

private:
    QCoro::Task<ConflictoGuardado> conflicto(QString formulario);

    QPointer<ClienteBackend> _cliente;
};
