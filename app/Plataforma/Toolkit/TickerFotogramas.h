#pragma once

#include "app_export.h"

#include <QObject>

#include <chrono>

class Reloj;
class Temporizador;

// Fuente de fotogramas sobre el reloj del proyecto: mientras está activo emite `fotograma` cada
// `intervaloFotograma` con el tiempo transcurrido desde `iniciar`. Con el reloj real todos los tickers
// activos laten juntos, de un único temporizador del proceso: lo que repintan en un fotograma se pinta
// en una sola pasada (cada uno por su cuenta pintaría la ventana una vez por ticker y fotograma). El
// primer fotograma llega entonces con el latido común, antes de un intervalo entero. Con otro reloj
// (las pruebas) cada ticker cuenta sus intervalos desde `iniciar`.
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
    friend class LatidoFotogramas;
    void latir(std::chrono::milliseconds ahora);

    Reloj* _reloj;
    Temporizador* _temporizador = nullptr;
    bool _enLatido = false;
    std::chrono::milliseconds _inicio{0};
};
