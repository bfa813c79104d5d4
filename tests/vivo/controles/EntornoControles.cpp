/*
 * Joins a controller to a simulated cloud over real sockets while its time runs on a fake clock.
 * Tests move the clocks with avanzar, then spin the event loop in real time until the replies
 * arrive, and judge by the requests the simulator recorded and the avisos count.
 */
#include "EntornoControles.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;

EntornoControles::EntornoControles()
    : nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/controles.json"_s)
{
    // The base URL is static, so a client that a test builds with only a token also reaches this
    // simulator.
    DraviumCliente::setUrlBase(nube.url());
}

// The limit is real time, not reloj; a condition that is never true turns this into a fixed pause
// for checking that nothing more happens.
bool EntornoControles::esperarHasta(const std::function<bool()>& condicion, int limiteMs)
{
    QElapsedTimer cronometro;
    cronometro.start();
    while (!condicion()) {
        if (cronometro.elapsed() > limiteMs)
            return false;
        QEventLoop bucle;
        QTimer::singleShot(5, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return true;
}

void EntornoControles::avanzar(std::chrono::milliseconds ms)
{
    // The simulator goes first, so whatever reloj sets off already finds the cloud at the new
    // time.
    nube.avanzarReloj(ms.count());
    reloj.avanzar(ms);
}

int EntornoControles::peticionesCon(const QString& trozo)
{
    int n = 0;
    for (const auto& p : nube.peticiones())
        if (QString::fromStdString(p.value("ruta", std::string())).contains(trozo))
            ++n;
    return n;
}

int EntornoControles::lecturasEstado(const QString& control)
{
    // Definition reads of the same path lack property=status and stay out: one load gives 1 here,
    // but 2 for the bare parameters path.
    return peticionesCon(u"/controls/"_s + control + u"/parameters?property=status"_s);
}

std::unique_ptr<ControlesController> EntornoControles::crear(QSet<ClaveParametro> pares,
                                                             ControlesController::Dependencias dependencias)
{
    // The fixture keeps ownership because the dependencies take a raw pointer; another crear frees
    // the previous object.
    visibles = std::make_unique<VisiblesDeDiagrama>(std::move(pares));
    if (!dependencias.repositorio)
        dependencias.repositorio = visibles.get();
    auto controlador = std::make_unique<ControlesController>(dependencias);
    controlador->setToken(u"token-c"_s);
    // Connected before the caller can run abrir, so a plain opening leaves avisos at 3.
    QObject::connect(controlador.get(), &ControladorCloud::cambiado, [this] { ++avisos; });
    return controlador;
}
