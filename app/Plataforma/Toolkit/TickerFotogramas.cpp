/*
 * Emits a frame signal carrying the time elapsed since `iniciar`. Tickers on the real clock share
 * one process-wide QTimer, which reads the clock once per beat so that they all measure from the
 * same instant; a ticker on another clock repeats through its own `Temporizador`. A ticker joins
 * the shared list on start and leaves it on stop, and the timer halts once the list is empty.
 */
#include "TickerFotogramas.h"

#include "Reloj.h"
#include "Temporizador.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

// Latido común de los tickers del reloj real: un QTimer periódico del proceso que corre mientras haya
// alguno activo.
class LatidoFotogramas
{
public:
    static LatidoFotogramas& instancia()
    {
        // Never deleted, so a ticker destroyed while the process exits can still call `baja`.
        static LatidoFotogramas* unico = new LatidoFotogramas();
        return *unico;
    }

    void alta(TickerFotogramas* ticker)
    {
        if (std::find(_tickers.begin(), _tickers.end(), ticker) == _tickers.end())
            _tickers.emplace_back(ticker);
        if (!_temporizador) {
            _temporizador = new QTimer();
            _temporizador->setTimerType(Qt::PreciseTimer);
            _temporizador->setInterval(TickerFotogramas::intervaloFotograma);
            QObject::connect(_temporizador, &QTimer::timeout, [this] { latir(); });
        }
        if (!_temporizador->isActive())
            _temporizador->start();
    }

    void baja(TickerFotogramas* ticker)
    {
        // Nulled in place instead of erased: a slot may stop a ticker while `latir` walks the list
        // by index, and shifting the elements would skip one. During a beat the purge waits until
        // the end.
        std::replace(_tickers.begin(), _tickers.end(), QPointer<TickerFotogramas>(ticker),
                     QPointer<TickerFotogramas>());
        if (!_latiendo)
            limpiar();
    }

private:
    void latir()
    {
        _latiendo = true;
        const auto ahora = Reloj::real().monotonoMs();
        // Los que se dan de alta durante el latido esperan al siguiente.
        const std::size_t n = _tickers.size();
        // Indexing and copying the pointer withstand a slot that calls `alta` and makes the vector
        // reallocate.
        for (std::size_t i = 0; i < n; ++i)
            if (QPointer<TickerFotogramas> t = _tickers[i])
                t->latir(ahora);
        _latiendo = false;
        limpiar();
    }

    void limpiar()
    {
        std::erase_if(_tickers, [](const QPointer<TickerFotogramas>& t) { return t.isNull(); });
        if (_tickers.empty() && _temporizador)
            _temporizador->stop();
    }

    std::vector<QPointer<TickerFotogramas>> _tickers;
    QTimer* _temporizador = nullptr;
    bool _latiendo = false;
};

TickerFotogramas::TickerFotogramas(QObject* padre, Reloj* reloj)
    : QObject(padre), _reloj(reloj ? reloj : &Reloj::actual())
{
    if (_reloj != &Reloj::real()) {
        _temporizador = new Temporizador(this, _reloj);
        _temporizador->setIntervalo(intervaloFotograma);
        connect(_temporizador, &Temporizador::disparado, this,
                [this] { emit fotograma(_reloj->monotonoMs() - _inicio); });
    }
}

TickerFotogramas::~TickerFotogramas()
{
    detener();
}

void TickerFotogramas::iniciar()
{
    // Calling this on an active ticker restarts its elapsed time from zero; `alta` does not list
    // it twice.
    _inicio = _reloj->monotonoMs();
    if (_temporizador) {
        _temporizador->iniciar();
        return;
    }
    _enLatido = true;
    LatidoFotogramas::instancia().alta(this);
}

void TickerFotogramas::detener()
{
    if (_temporizador) {
        _temporizador->detener();
        return;
    }
    if (_enLatido) {
        _enLatido = false;
        LatidoFotogramas::instancia().baja(this);
    }
}

bool TickerFotogramas::activo() const
{
    return _temporizador ? _temporizador->activo() : _enLatido;
}

void TickerFotogramas::latir(std::chrono::milliseconds ahora)
{
    if (_enLatido)
        emit fotograma(ahora - _inicio);
}
