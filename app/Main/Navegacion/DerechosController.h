#pragma once

#include "app_export.h"

#include "DerechosUsuario.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class DerechosRepositorio;

// Rol y derechos del usuario con sesión en la pantalla principal. Avisa con `cambiado()` cada vez
// que aplica una lectura (también una fallida, que conserva los derechos que había).
class APP_EXPORT DerechosController : public QObject
{
    Q_OBJECT
public:
    // Sin repositorio, uno propio.
    explicit DerechosController(DerechosRepositorio* repositorio = nullptr, QObject* padre = nullptr);

    const std::optional<QString>& usuarioId() const { return _usuarioId; }
    const DerechosUsuario& derechos() const { return _derechos; }
    // Ya se aplicó alguna lectura.
    bool cargado() const { return _cargado; }
    // Texto del último fallo de lectura, vacío si la última fue bien.
    const QString& error() const { return _error; }

    // Pasa a `usuarioId` y lee sus derechos; sin usuario no lee nada ni avisa. Tras la espera solo
    // aplica la respuesta si el controlador vive y ninguna carga más nueva empezó entretanto.
    QCoro::Task<> cargar(std::optional<QString> usuarioId);

signals:
    void cambiado();

private:
    DerechosRepositorio* _repositorio;
    std::optional<QString> _usuarioId;
    DerechosUsuario _derechos;
    bool _cargado = false;
    QString _error;
    int _generacion = 0;
};
