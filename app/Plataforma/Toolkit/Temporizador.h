#pragma once

#include "app_export.h"

#include <QObject>

#include <chrono>

class Reloj;

// Temporizador sobre un `Reloj` (el actual por defecto): de una vez o periódico.
class APP_EXPORT Temporizador : public QObject
{
    Q_OBJECT
public:
    explicit Temporizador(QObject* padre = nullptr, Reloj* reloj = nullptr);
    ~Temporizador() override;

    void setIntervalo(std::chrono::milliseconds intervalo) { _intervalo = intervalo; }
    std::chrono::milliseconds intervalo() const { return _intervalo; }
    void setUnaVez(bool unaVez) { _unaVez = unaVez; }
    bool unaVez() const { return _unaVez; }

    void iniciar();
    void iniciar(std::chrono::milliseconds intervalo);
    void detener();
    bool activo() const { return _id != 0; }

    // Ejecuta `accion` una vez tras `espera` con el reloj actual, ligado a `contexto`.
    static void unaVez(std::chrono::milliseconds espera, QObject* contexto, std::function<void()> accion);

signals:
    void disparado();

private:
    void programar();

    Reloj* _reloj;
    std::chrono::milliseconds _intervalo{0};
    bool _unaVez = false;
    quint64 _id = 0;
};
