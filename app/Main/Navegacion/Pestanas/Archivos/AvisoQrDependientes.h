#pragma once

#include "app_export.h"

#include "Plataforma/Backend/ClienteBackend.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

// Antes de enviar archivos a la papelera, de borrarlos para siempre o de borrar carpetas, el aviso de los
// códigos QR que los usan: da verdadero si ninguno los usa o el usuario decide seguir (y también si la
// comprobación falla: no bloquea a nadie, solo queda la línea de depuración). Da falso si la pantalla que
// pregunta ya no está cuando llega la respuesta.
struct ObjetosQr
{
    // Ids de las filas de `archivos` que se van a enviar a la papelera o a borrar.
    QList<qint64> archivos;
    // Ids de las carpetas que se van a borrar con todo su contenido.
    QStringList carpetas;
    // Borrado para siempre (desde la papelera); si no, las filas van a la papelera.
    bool definitivo = false;
    // El cliente del backend con que preguntar; sin él, el de la sesión.
    QPointer<ClienteBackend> cliente;
};

APP_EXPORT QCoro::Task<bool> confirmarBorradoConQr(QWidget* contexto, ObjetosQr objetos);

// Una fila de la respuesta de `qr_dependientes`: el código QR y el archivo que abre.
struct APP_EXPORT DependienteQr
{
    QString qrNombre;
    QString archivoNombre;
    bool operator==(const DependienteQr&) const = default;
};

// Las filas de la respuesta, en su orden (un nulo da texto vacío; otro tipo, su texto); sin valor si la
// respuesta no es una lista.
APP_EXPORT std::optional<QList<DependienteQr>> leerDependientesQr(const nlohmann::ordered_json& respuesta);

// Los textos del aviso para `filas` filas (una o varias).
struct APP_EXPORT TextosAvisoQr
{
    QString titulo;
    QString subtitulo;
    QString texto;
};
APP_EXPORT TextosAvisoQr textosAvisoQr(qsizetype filas, bool definitivo);
