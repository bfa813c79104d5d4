/*
 * Counts the active alarms of each installation named by a diagram's references and serves them as
 * numeric values. While active, a timer calls actualizar, which runs one contar per installation,
 * and each of these stores its result in _recuentos. valor reads that map without asking the
 * network, and cambiado is emitted when a round finishes with a changed count. dispose ends it for
 * good.
 */
#include "Vivo/Valores/AlarmasActivasDiagrama.h"

#include "Dravium/AlarmasDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QLoggingCategory>

#include <exception>
#include <vector>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroAlarmasActivasDiagrama, "Diagrama")

namespace AlarmasActivasDiagramaInterno {

// Alarmas de parámetro en marcha y sin silenciar.
int activas(const QList<Alarma>& alarmas)
{
    int n = 0;
    for (const auto& a : alarmas) {
        if (!a.fin && a.estado != EstadoAlarma::silenciada && a.tipo == TipoAlarma::parametro)
            ++n;
    }
    return n;
}

} // namespace AlarmasActivasDiagramaInterno

AlarmasActivasDiagrama::AlarmasActivasDiagrama(Acceso acceso, const QList<ReferenciaParametro>& referencias,
                                               PoliticaAlarmas politica, AccesoAlarmas propia,
                                               std::optional<QString> token,
                                               ControladorCloud::FabricaCliente fabrica, QObject* padre)
    : QObject(padre), _acceso(std::move(acceso)), _politica(std::move(politica)), _propia(std::move(propia)),
      _token(std::move(token)), _fabrica(std::move(fabrica)), _sondeo(new Temporizador(this))
{
    // Each installation is kept once, so references to 7, 7 and no installation give two entries
    // and two requests per round. No installation stands for the access passed in as propia.
    for (const auto& r : referencias) {
        if (r.alarmas() && !_instalaciones.contains(r.instalacionId()))
            _instalaciones.append(r.instalacionId());
    }
    _sondeo->setIntervalo(intervalo);
    connect(_sondeo, &Temporizador::disparado, this, [this] { actualizar(); });
}

AlarmasActivasDiagrama::~AlarmasActivasDiagrama()
{
    dispose();
}

// The timer is stopped in both directions. Turning on reads at once instead of waiting for the
// first interval, and does neither if there are no sources.
void AlarmasActivasDiagrama::setActivo(bool activo)
{
    if (activo == _activo || _liberado)
        return;
    _activo = activo;
    _sondeo->detener();
    if (_activo && hayFuentes()) {
        actualizar();
        _sondeo->iniciar();
    }
}

std::optional<double> AlarmasActivasDiagrama::valor(const ReferenciaParametro& referencia) const
{
    if (!referencia.alarmas())
        return std::nullopt;
    const auto r = _recuentos.find(referencia.instalacionId());
    // Nothing is returned until a count has been stored, which keeps "not known" apart from a real
    // count of 0.
    if (r == _recuentos.end())
        return std::nullopt;
    return double(r->second);
}

void AlarmasActivasDiagrama::dispose()
{
    if (_liberado)
        return;
    // Marked first, so that later calls to setActivo, actualizar or dispose itself return at once.
    // The last line drops every receiver of cambiado.
    _liberado = true;
    _activo = false;
    _sondeo->detener();
    if (_cliente) {
        _cliente->cerrar();
        _cliente->deleteLater();
    }
    disconnect(this, &AlarmasActivasDiagrama::cambiado, nullptr, nullptr);
}

QCoro::Task<> AlarmasActivasDiagrama::actualizar()
{
    // A round that is still waiting makes a new call return, so slow answers do not pile up
    // rounds.
    if (_actualizando || _liberado)
        co_return;
    _actualizando = true;
    QPointer<AlarmasActivasDiagrama> vivo(this);
    bool cambio = false;
    try {
        if (!_cliente)
            _cliente = _fabrica(_token);
        // Todas a la vez: cada tarea arranca al crearla.
        std::vector<QCoro::Task<bool>> tareas;
        for (const auto& instalacion : _instalaciones)
            tareas.push_back(contar(instalacion));
        // Waiting in order costs no more than the slowest request, since all are already running.
        for (auto& tarea : tareas) {
            if (co_await tarea)
                cambio = true;
        }
    } catch (const std::exception& e) {
        Registro::depurar(registroAlarmasActivasDiagrama,
                          u"No se pudieron leer las alarmas activas: "_s + QString::fromLocal8Bit(e.what()));
        cambio = false;
    }
    // The object may have been destroyed during a wait, so vivo is checked before any member is
    // touched.
    if (!vivo)
        co_return;
    _actualizando = false;
    if (cambio && !_liberado)
        emit cambiado();
}

// Returns whether the stored count changed: 3 after 3 gives false, 0 after 3 stores 0 and gives
// true.
QCoro::Task<bool> AlarmasActivasDiagrama::contar(std::optional<qint64> instalacion)
{
    QPointer<AlarmasActivasDiagrama> vivo(this);
    AccesoAlarmas acceso = _propia;
    if (instalacion) {
        acceso = co_await _acceso(*instalacion);
        if (!vivo)
            co_return false;
    }
    if (acceso.puedeVer && acceso.cloudId && !acceso.cloudId->trimmed().isEmpty()) {
        auto respuesta = co_await AlarmasDravium(_cliente).deDevice(acceso.cloudId, u"1,2"_s);
        if (!vivo || !respuesta.ok())
            co_return false; // un fallo deja el recuento que había
        const int n = AlarmasActivasDiagramaInterno::activas(_politica.filtrar(respuesta.valor()));
        const auto anterior = _recuentos.find(instalacion);
        if (anterior != _recuentos.end() && anterior->second == n)
            co_return false;
        _recuentos[instalacion] = n;
        co_return true;
    }
    // Without permission or a usable cloudId the old count is removed, so valor goes back to
    // nothing. This is a change only if there was a count to erase.
    co_return _recuentos.erase(instalacion) > 0;
}
