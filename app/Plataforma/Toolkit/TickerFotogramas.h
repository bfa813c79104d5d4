#pragma once

#include "app_export.h"

#include <QObject>

#include <chrono>

class Reloj;
class Temporizador;

// Fuente de fotogramas sobre el reloj del proyecto: mientras está activo emite `fotograma` cada
// `intervaloFotograma` con el tiempo transcurrido desde `iniciar`.
class APP_EXPORT TickerFotogramas : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds intervaloFotograma{16};

    explicit TickerFotogramas(QObject* padre = nullptr, Reloj* reloj = nullptr);
    ~TickerFotogramas() override;

    void iniciar();
    void detener();
    bool activo() const;
    Reloj& reloj() const { return *_reloj; }

signals:
    void fotograma(std::chrono::milliseconds transcurrido);

private:
    Reloj* _reloj;
    Temporizador* _temporizador;
    std::chrono::milliseconds _inicio{0};
};
