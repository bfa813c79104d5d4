#include "AlarmasController.h"

#include "AlarmasDravium.h"

#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QHash>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(registroAlarmasController, "AlarmasController")

namespace AlarmasControllerInterno {

// Une dos lecturas por id: un id repetido conserva su sitio y toma el registro de la segunda.
QList<Alarma> unir(const QList<Alarma>& primera, const QList<Alarma>* segunda)
{
    QList<Alarma> tabla;
    QHash<QString, qsizetype> posicion;
    const auto poner = [&](const Alarma& a) {
        const auto it = posicion.constFind(a.id);
        if (it != posicion.constEnd()) {
            tabla[*it] = a;
        } else {
            posicion.insert(a.id, tabla.size());
            tabla.append(a);
        }
    };
    for (const Alarma& a : primera)
        poner(a);
    if (segunda)
        for (const Alarma& a : *segunda)
            poner(a);
    return tabla;
}

} // namespace AlarmasControllerInterno

AlarmasController::AlarmasController(QObject* padre) : ControladorCloud(padre) {}

AlarmasController::~AlarmasController() = default;

void AlarmasController::_reiniciar()
{
    invalidar();
    if (_temporizador) {
        _temporizador->detener();
        _temporizador->deleteLater();
        _temporizador = nullptr;
    }
    _deviceUuid.reset();
    _todas.clear();
    _alarmas.clear();
    _error.reset();
    _cargando = false;
    _cargado = false;
    _historialLeido.reset();
    _historialFiltrado.reset();
    _historialDesde.reset();
    _historialHasta.reset();
    _errorHistorial.reset();
    _cargandoHistorial = false;
}

QList<Alarma> AlarmasController::_filtrar(const QList<Alarma>& lista) const
{
    QList<Alarma> visibles;
    for (const Alarma& a : _politica.filtrar(lista))
        if (!a.silenciada())
            visibles.append(a);
    return visibles;
}

bool AlarmasController::refrescoPeriodicoActivo() const
{
    return _temporizador && _temporizador->activo();
}

QCoro::Task<> AlarmasController::abrir(std::optional<QString> deviceUuid)
{
    _reiniciar();
    _deviceUuid = deviceUuid;
    emit cambiado();
    if (deviceUuid && !deviceUuid->trimmed().isEmpty()) {
        _temporizador = new Temporizador(this);
        _temporizador->setIntervalo(periodo);
        connect(_temporizador, &Temporizador::disparado, this, [this] { refrescar(); });
        _temporizador->iniciar();
    }
    auto refresco = refrescar();
    std::optional<QCoro::Task<>> historia;
    if (_ventana && *_ventana > 24h)
        historia.emplace(verUltimas(_ventana));
    co_await refresco;
    if (historia)
        co_await *historia;
}

void AlarmasController::cerrar()
{
    _reiniciar();
    emit cambiado();
}

QCoro::Task<> AlarmasController::refrescar()
{
    if (_cargando)
        co_return;
    QPointer<AlarmasController> vivo(this);
    const int g = generacion();
    _cargando = true;
    emit cambiado();

    AlarmasDravium lector(cliente());
    auto todas = lector.deDevice(_deviceUuid, u"0,1,2,3"_s, _politica.limiteInferior());
    std::optional<QCoro::Task<ResultadoDravium<QList<Alarma>>>> abiertas;
    if (_politica.diasMax())
        abiertas.emplace(lector.deDevice(_deviceUuid, u"1,2"_s));
    auto primera = co_await todas;
    std::optional<ResultadoDravium<QList<Alarma>>> segunda;
    if (abiertas)
        segunda.emplace(co_await *abiertas);
    if (!vivo || !esVigente(g))
        co_return;

    _cargando = false;
    _cargado = true;
    if (primera.ok()) {
        const QList<Alarma>* extra = segunda && segunda->ok() ? &segunda->valor() : nullptr;
        _todas = AlarmasControllerInterno::unir(primera.valor(), extra);
        _alarmas = _filtrar(_todas);
        _error.reset();
    } else {
        _error = primera.error();
        Registro::depurar(registroAlarmasController,
                          u"Refresco fallido: "_s + primera.error().motivo.nombre());
    }
    emit cambiado();
}

QCoro::Task<> AlarmasController::verUltimas(std::optional<std::chrono::milliseconds> ventana)
{
    if (!ventana || *ventana <= 24h) {
        _historialDesde.reset();
        _historialHasta.reset();
        _historialLeido.reset();
        _historialFiltrado.reset();
        _errorHistorial.reset();
        _cargandoHistorial = false;
        _ventana = ventana;
        emit cambiado();
        co_return;
    }
    const QDateTime ahora = Reloj::actual().ahora().toUTC();
    co_await _pedirHistorial(ahora.addMSecs(-ventana->count()), ahora, ventana);
}

QCoro::Task<> AlarmasController::filtrarHistorial(QDateTime desde, QDateTime hasta)
{
    co_await _pedirHistorial(std::move(desde), std::move(hasta), std::nullopt);
}

QCoro::Task<> AlarmasController::_pedirHistorial(QDateTime desde, QDateTime hasta,
                                                 std::optional<std::chrono::milliseconds> ventana)
{
    _errorHistorial.reset();
    _ventana = ventana;
    _historialDesde = _politica.recortarDesde(desde);
    _historialHasta = hasta;
    const auto miDesde = _historialDesde;
    const auto miHasta = _historialHasta;
    QPointer<AlarmasController> vivo(this);
    const int g = generacion();
    _cargandoHistorial = true;
    emit cambiado();

    AlarmasDravium lector(cliente());
    auto leidas = co_await lector.deDevice(_deviceUuid, u"0,1,2,3"_s, miDesde, miHasta);
    if (!vivo || !esVigente(g) || _historialDesde != miDesde || _historialHasta != miHasta)
        co_return;
    _cargandoHistorial = false;
    if (leidas.ok()) {
        _historialLeido = leidas.valor();
        _historialFiltrado = _filtrar(leidas.valor());
    } else {
        _errorHistorial = leidas.error();
        _historialLeido = QList<Alarma>();
        _historialFiltrado = QList<Alarma>();
    }
    emit cambiado();
}

void AlarmasController::setPolitica(const PoliticaAlarmas& politica)
{
    if (politica == _politica)
        return;
    _politica = politica;
    _alarmas = _filtrar(_todas);
    if (_historialLeido)
        _historialFiltrado = _filtrar(*_historialLeido);
    emit cambiado();
}

int AlarmasController::alarmasEnCurso() const
{
    int n = 0;
    for (const Alarma& a : _alarmas)
        if (!a.fin)
            ++n;
    return n;
}

QList<Alarma> AlarmasController::historial() const
{
    if (_historialFiltrado)
        return *_historialFiltrado;
    if (!_ventana)
        return _alarmas;
    const QDateTime desde = Reloj::actual().ahora().toUTC().addMSecs(-_ventana->count());
    QList<Alarma> recientes;
    for (const Alarma& a : _alarmas)
        if (a.inicio && *a.inicio >= desde)
            recientes.append(a);
    return recientes;
}

void AlarmasController::dispose()
{
    if (_temporizador) {
        _temporizador->detener();
        _temporizador->deleteLater();
        _temporizador = nullptr;
    }
    ControladorCloud::dispose();
}
