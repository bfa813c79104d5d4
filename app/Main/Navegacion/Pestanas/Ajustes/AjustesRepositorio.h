#pragma once

#include "app_export.h"

#include "PerfilAjustes.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// Las llamadas al backend de la pestaña de ajustes: el perfil, su nombre, el avatar en el cubo
// `usuarios`, la baja de la cuenta ("delete-user") y el cierre de sesión. Tras cada espera no toca
// nada del repositorio.
class APP_EXPORT AjustesRepositorio : public QObject
{
    Q_OBJECT
public:
    // Fallo de una subida de avatar: en el almacenamiento o en la tabla.
    struct ErrorAvatar
    {
        enum class Donde
        {
            Ninguno,
            Almacenamiento,
            Tabla,
        };
        Donde donde = Donde::Ninguno;
        QString mensaje;
    };

    explicit AjustesRepositorio(QObject* padre = nullptr);

    // Usuario de la sesión actual del cliente único, si hay.
    std::optional<QString> usuarioActual() const;

    QCoro::Task<Resultado<PerfilAjustes, QString>> cargarPerfil(QString usuarioId);
    // Cambia una columna de perfil de la fila del usuario; solo "nombre" lo es.
    QCoro::Task<Resultado<Nada, QString>> actualizarCampo(QString usuarioId, QString campo, QString valor);
    // Sube los bytes a "perfil/<id>/<ms>_avatar.<ext>" (sin sobrescribir) y guarda su URL pública en
    // `usuarios.imagen`; devuelve esa URL.
    QCoro::Task<Resultado<QString, ErrorAvatar>> subirAvatar(QString usuarioId, QByteArray bytes,
                                                             QString extension, QString tipoContenido,
                                                             qint64 marcaMs);
    // Da de baja la cuenta de quien llama: su cuenta y su fila, en el backend.
    QCoro::Task<Resultado<Nada, QString>> eliminarCuenta();
    QCoro::Task<Resultado<Nada, QString>> cerrarSesion();

    // Columnas que la pestaña deja editar.
    static bool campoEditable(const QString& campo);
};
