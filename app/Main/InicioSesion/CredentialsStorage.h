#pragma once

#include "app_export.h"

#include "CuentaGuardada.h"
#include "Plataforma/Credenciales/ErrorCredencial.h"
#include "Plataforma/Resultado.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// Cuentas que el usuario pidió recordar en este equipo, en el almacén seguro de credenciales: una
// credencial por cuenta y otra con el índice. Nada vive en memoria ni en ficheros: cada operación
// lee o escribe el almacén de nuevo. Las escrituras se hacen de una en una, en el orden pedido.
// Todas las operaciones reanudan en el hilo de la interfaz.
class APP_EXPORT CredentialsStorage
{
public:
    CredentialsStorage() = delete;

    // Guarda (o sustituye entera) la cuenta y añade el correo al índice si no estaba. Un rechazo
    // del almacén es un fallo; si el índice no se pudo leer, no se toca.
    static QCoro::Task<Resultado<Nada, ErrorCredencial>>
    saveAccount(QString email, QString password, std::optional<QString> nombre = std::nullopt,
                std::optional<QString> imagen = std::nullopt);
    // Las cuentas guardadas en el orden del índice. Leer no falla: lo ilegible no está.
    static QCoro::Task<QList<CuentaGuardada>> listAccounts();
    // Hay una cuenta con este correo (sin distinguir mayúsculas, recortado) y esta misma contraseña.
    static QCoro::Task<bool> isSaved(QString email, QString password);
    // Borra la cuenta y la quita del índice.
    static QCoro::Task<Resultado<Nada, ErrorCredencial>> removeAccount(QString email);

private:
    // Credencial de la cuenta: el prefijo y el correo recortado en minúsculas.
    static QString _accountTarget(const QString& email);
    static QString _indexTarget();
    // El texto de la credencial (UTF-8 estricto), o sin valor si no existe o no se puede decodificar.
    static QCoro::Task<Resultado<std::optional<QString>, ErrorCredencial>> _readBlob(QString target);
    static QCoro::Task<Resultado<Nada, ErrorCredencial>> _writeBlob(QString target, QString texto);
    static QCoro::Task<Resultado<Nada, ErrorCredencial>> _deleteBlob(QString target);
    // El índice; vacío si no hay o no es una lista de textos. Falla solo si el almacén falla.
    static QCoro::Task<Resultado<QStringList, ErrorCredencial>> _leerIndice();
    static QCoro::Task<Resultado<Nada, ErrorCredencial>> _escribirIndice(QStringList indice);
};
