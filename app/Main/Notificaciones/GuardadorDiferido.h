#pragma once

#include "app_export.h"

#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

// Guarda una vez por ráfaga de cambios: cada `programar` vuelve a empezar la espera (en el reloj del
// proyecto) y, al cumplirse, corre el último guardado programado. Los guardados van de uno en uno, así que
// uno viejo nunca llega detrás de uno nuevo. Vive más que la pantalla que lo usa: `soltar` lo deja sin dueño,
// corre en el acto lo pendiente, lo espera y después se borra solo, de modo que un cambio hecho justo antes
// de cerrar queda guardado.
class APP_EXPORT GuardadorDiferido : public QObject
{
    Q_OBJECT
public:
    // Devuelve si guardó. No debe tocar a quien lo programó: recibe lo que guarda por valor.
    using Guardado = std::function<QCoro::Task<bool>()>;

    explicit GuardadorDiferido(std::chrono::milliseconds espera, QObject* padre = nullptr);
    ~GuardadorDiferido() override;

    // Cambia lo que se guardará y vuelve a empezar la espera.
    void programar(Guardado guardado);
    // Hay un guardado esperando su hora.
    bool pendiente() const { return _pendiente.has_value(); }
    bool enCurso() const { return _enCurso; }
    // Corre ya lo pendiente; si no había otro guardado en marcha, espera a que acabe. Reanuda en el bucle
    // de eventos.
    QCoro::Task<> vaciar();
    // Sale de su padre, corre ya lo pendiente y se borra al acabar lo que quede.
    void soltar();

signals:
    // Acabó un guardado (bien o mal); `quedan` dice si hay otro esperando.
    void terminado(bool bien, bool quedan);

private:
    void alCumplirse();
    QCoro::Task<> correr();

    std::chrono::milliseconds _espera;
    std::optional<Guardado> _pendiente;
    std::optional<quint64> _temporizador;
    bool _listo = false;
    bool _enCurso = false;
    bool _soltado = false;
};
