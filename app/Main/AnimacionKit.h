#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <functional>
#include <memory>

class Temporizador;

// Curvas de aceleración: de un progreso t en 0..1 a un valor (0 en 0 y 1 en 1).
namespace CurvasKit {
using Curva = std::function<double(double)>;

// Bézier cúbica (0,0)-(x1,y1)-(x2,y2)-(1,1), resuelta en x.
APP_EXPORT double bezier(double x1, double y1, double x2, double y2, double t);

APP_EXPORT double lineal(double t);
APP_EXPORT double easeIn(double t);
APP_EXPORT double easeOut(double t);
APP_EXPORT double easeInOut(double t);
APP_EXPORT double easeInCubic(double t);
APP_EXPORT double easeOutCubic(double t);
APP_EXPORT double easeInOutCubic(double t);
APP_EXPORT double easeOutBack(double t);
APP_EXPORT double elasticOut(double t);
// Tramo [inicio, fin] de una animación con la curva dada dentro.
APP_EXPORT Curva intervalo(double inicio, double fin, Curva curva);
} // namespace CurvasKit

// Muelle de masa, rigidez y amortiguamiento (p. ej. (1, 300, 24)) que parte en reposo de `desde`
// hacia `hasta`: posición en función del tiempo, en forma cerrada.
class APP_EXPORT ResorteKit
{
public:
    ResorteKit(double masa, double rigidez, double amortiguamiento, double desde, double hasta,
               double velocidad = 0);

    double x(double segundos) const;
    double dx(double segundos) const;
    // Quieto en el destino (dentro de la tolerancia de 0,001).
    bool enReposo(double segundos) const;
    double destino() const { return _hasta; }

private:
    double _hasta;
    double _r1 = 0, _r2 = 0, _c1 = 0, _c2 = 0; // raíces y coeficientes según el régimen
    int _regimen = 0;                          // 0 crítico, 1 sobreamortiguado, 2 subamortiguado
};

// Valor animado de 0 a 1 (o entre límites) llevado por el reloj del proyecto a 16 ms por fotograma.
// Avanza hacia delante o hacia atrás con su duración y su curva; también puede seguir un muelle.
class APP_EXPORT Animador : public QObject
{
    Q_OBJECT
public:
    explicit Animador(int duracionMs, QObject* padre = nullptr);
    ~Animador() override;

    void setDuracion(int ms) { _duracionMs = ms; }
    void setDuracionInversa(int ms) { _duracionInversaMs = ms; }
    void setCurva(CurvasKit::Curva curva) { _curva = std::move(curva); }
    void setCurvaInversa(CurvasKit::Curva curva) { _curvaInversa = std::move(curva); }
    void setLimites(double inferior, double superior);

    // Valor sin curva (entre los límites).
    double valorPlano() const { return _valor; }
    // Valor con la curva de la dirección en curso.
    double valor() const;
    bool animando() const { return _modo != Modo::Quieto; }
    bool haciaDelante() const { return _haciaDelante; }

    void adelante();
    void atras();
    // Desde `desde` hacia el límite superior.
    void adelanteDesde(double desde);
    void fijar(double valor);
    void detener();
    // Repite de ida y vuelta (o solo de ida) sin fin.
    void repetir(bool idaYVuelta);
    // Sigue un muelle desde el valor actual hasta `destino`, partiendo en reposo.
    void resorte(double masa, double rigidez, double amortiguamiento, double destino);

    // Esperas: reanudan en el hilo de la interfaz cuando termina el movimiento pedido.
    QCoro::Task<> adelanteYEsperar();
    QCoro::Task<> atrasYEsperar();

signals:
    void cambiado();
    void terminado();

private:
    enum class Modo { Quieto, Lineal, Repeticion, Resorte };
    void arrancar(Modo modo);
    void fotograma(qint64 ahoraMs);
    friend class TictacKit;

    int _duracionMs;
    int _duracionInversaMs = -1;
    CurvasKit::Curva _curva;
    CurvasKit::Curva _curvaInversa;
    double _inferior = 0, _superior = 1;
    double _valor = 0;
    double _valorInicio = 0;
    bool _haciaDelante = true;
    bool _idaYVuelta = false;
    Modo _modo = Modo::Quieto;
    qint64 _inicioMs = 0;
    std::unique_ptr<ResorteKit> _resorte;
};

// Latido común de fotogramas de todos los `Animador` en marcha: un temporizador de 16 ms del reloj
// del proyecto, activo solo mientras alguno anima.
class APP_EXPORT TictacKit : public QObject
{
    Q_OBJECT
public:
    static TictacKit& instancia();
    void registrar(Animador* animador);
    void quitar(Animador* animador);
    qint64 ahoraMs() const;
    // Suscripción de otros (p. ej. el tic de un arrastre) al mismo latido.
    static constexpr int periodoMs = 16;

private:
    TictacKit() = default;
    void latido();
    QList<QPointer<Animador>> _animadores;
    QPointer<Temporizador> _temporizador;
};
