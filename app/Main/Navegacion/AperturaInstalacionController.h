#pragma once

#include "app_export.h"

#include <QObject>

#include <QCoroTask>

#include <optional>

class EnlacesInstalacionRepositorio;

// Adónde lleva abrir una instalación desde fuera de su pestaña (un aviso de alarmas del producto): a su
// enlace de menor orden o, si no tiene enlaces, a la pestaña de alarmas del producto.
class APP_EXPORT AperturaInstalacionController : public QObject
{
    Q_OBJECT
public:
    struct Destino
    {
        // El enlace a abrir; sin él, las alarmas del producto.
        std::optional<qint64> enlaceId;
    };

    // Sin repositorio, uno propio sobre el cliente único del backend; uno sin dueño pasa a ser hijo suyo.
    explicit AperturaInstalacionController(EnlacesInstalacionRepositorio* repositorio = nullptr,
                                           QObject* padre = nullptr);

    // Nada si no hay backend al que preguntar o si la lectura falla (el fallo queda en el registro).
    // Tras la espera no toca nada del controlador.
    QCoro::Task<std::optional<Destino>> destino(qint64 idInstalacion);

private:
    EnlacesInstalacionRepositorio* _repositorio;
};
