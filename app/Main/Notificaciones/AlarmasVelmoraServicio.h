#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// Reglas de alarma del producto del usuario (instancia única). Su lista cambia con `reglasCambiadas`.
class APP_EXPORT AlarmasVelmoraServicio : public QObject
{
    Q_OBJECT
public:
    static AlarmasVelmoraServicio& instancia();

    // Empieza a servir al usuario (nada si ya le sirve).
    QCoro::Task<> iniciar(QString usuarioId);
    QCoro::Task<> detener();

    int numeroReglas() const { return _numeroReglas; }
    bool cargado() const { return _cargado; }
    std::optional<QString> usuario() const { return _usuario; }

signals:
    void reglasCambiadas();

private:
    AlarmasVelmoraServicio() = default;

    std::optional<QString> _usuario;
    int _numeroReglas = 0;
    bool _cargado = false;
};
