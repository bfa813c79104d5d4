#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <utility>
#include <vector>

// Una petición HTTP al backend, antes de enviarla: método, ruta bajo la URL base, pares de consulta
// (se codifican aquí, no los decide una clase de URL), cabeceras y cuerpo.
struct APP_EXPORT PeticionBackend
{
    QByteArray metodo = "GET";
    QString ruta;
    std::vector<std::pair<QString, QString>> consulta;
    std::vector<std::pair<QByteArray, QByteArray>> cabeceras;
    QByteArray cuerpo;
    int tiempoLimiteMs = 0;
    // Si se da, la petición en curso se aborta cuando este objeto se destruye.
    QPointer<QObject> corte;

    void ponerCabecera(const QByteArray& nombre, const QByteArray& valor);
    QByteArray cabecera(const QByteArray& nombre) const;
    // Consulta codificada: todo se escapa salvo letras, cifras, "-._~" y ",:()*".
    QByteArray consultaCodificada() const;
    QUrl url(const QString& base) const;

    static QByteArray codificar(const QString& texto);
};
