#include "Reloj.h"

#include "Temporizador.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

namespace RelojInterno {

// Reloj real: QTimer de una vez por cada acción programada.
class RelojReal final : public Reloj
{
public:
    RelojReal() { _inicio.start(); }

    QDateTime ahora() const override { return QDateTime::currentDateTime(); }
    std::chrono::milliseconds monotonoMs() const override
    {
        return std::chrono::milliseconds(_inicio.elapsed());
    }
    std::chrono::microseconds monotonoUs() const override
    {
        return std::chrono::microseconds(_inicio.nsecsElapsed() / 1000);
    }

    quint64 programar(std::chrono::milliseconds espera, QObject* contexto, Accion accion) override
    {
        const quint64 id = ++_siguiente;
        auto* temporizador = new QTimer(contexto);
        temporizador->setSingleShot(true);
        temporizador->setTimerType(Qt::PreciseTimer);
        QObject::connect(temporizador, &QTimer::timeout, temporizador,
                         [this, id, temporizador, accion = std::move(accion)] {
                             _temporizadores.remove(id);
                             temporizador->deleteLater();
                             accion();
                         });
        QObject::connect(temporizador, &QObject::destroyed, [this, id] { _temporizadores.remove(id); });
        _temporizadores.insert(id, temporizador);
        temporizador->start(espera);
        return id;
    }

    // Se borra en el acto: con deleteLater quedaba en la cola de eventos hasta volver al bucle (y sin
    // bucle, para siempre), y cada borrado posterior recorría esa cola entera. No hay riesgo de borrar
    // el temporizador mientras emite: su acción lo quita de la tabla antes de ejecutarse.
    void cancelar(quint64 id) override
    {
        if (QTimer* temporizador = _temporizadores.take(id))
            delete temporizador;
    }

private:
    QElapsedTimer _inicio;
    quint64 _siguiente = 0;
    QHash<quint64, QPointer<QTimer>> _temporizadores;
};

Reloj* instalado = nullptr;

} // namespace RelojInterno

Reloj::~Reloj() = default;

Reloj& Reloj::real()
{
    static RelojInterno::RelojReal reloj;
    return reloj;
}

Reloj& Reloj::actual()
{
    return RelojInterno::instalado ? *RelojInterno::instalado : real();
}

void Reloj::usar(Reloj* reloj)
{
    RelojInterno::instalado = reloj;
}

QCoro::Task<> Reloj::esperar(std::chrono::milliseconds espera)
{
    Temporizador temporizador(nullptr, this);
    temporizador.setUnaVez(true);
    temporizador.setIntervalo(espera);
    temporizador.iniciar();
    co_await qCoro(&temporizador, &Temporizador::disparado);
}
