/*
 * Drives one window's state and delays its closing until registered asynchronous jobs end or a
 * time limit passes. An event filter catches the close request, refuses it and starts the jobs;
 * when the wait is over, a flag lets a second close, made from code, go through. The window is
 * held by a guarded pointer, so the calls that act on it do nothing once it is gone.
 */
#include "GestorVentana.h"

#include "Plataforma/Toolkit/ConLimite.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <memory>

Q_LOGGING_CATEGORY(lcGestorVentana, "GestorVentana")

namespace GestorVentanaInterno {

GestorVentana* principal = nullptr;

// Acaba cuando acaban todas (ya corren a la vez); falso si alguna lanzó.
QCoro::Task<bool> todas(std::vector<QCoro::Task<>> tareas)
{
    // Awaiting in sequence costs no more than the slowest job: 100 ms and 300 ms take about 300 in
    // total.
    bool bien = true;
    for (auto& tarea : tareas) {
        try {
            co_await std::move(tarea);
        } catch (...) {
            // Swallowing the exception lets the loop go on to await the remaining tasks.
            bien = false;
        }
    }
    co_return bien;
}

} // namespace GestorVentanaInterno

GestorVentana::GestorVentana(QWidget* ventana, QObject* padre) : QObject(padre), _ventana(ventana)
{
    if (_ventana)
        _ventana->installEventFilter(this);
}

GestorVentana::~GestorVentana()
{
    // Clears the global only if it points here, so destroying another manager leaves principal()
    // as it was.
    if (GestorVentanaInterno::principal == this)
        GestorVentanaInterno::principal = nullptr;
}

GestorVentana* GestorVentana::principal()
{
    return GestorVentanaInterno::principal;
}

void GestorVentana::setPrincipal(GestorVentana* gestor)
{
    GestorVentanaInterno::principal = gestor;
}

QCoro::Task<> GestorVentana::esperarLista()
{
    // winId() forces the native window to be created, so the handle exists when the task ends.
    if (_ventana)
        (void)_ventana->winId();
    co_return;
}

void GestorVentana::setTamano(QSize tamano)
{
    if (_ventana)
        _ventana->resize(tamano);
}

void GestorVentana::centrar()
{
    if (!_ventana)
        return;
    QScreen* pantalla = _ventana->screen() ? _ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    // The frame geometry includes title bar and borders, and move() places the frame too, so the
    // whole window ends up centred.
    QRect marco = _ventana->frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    _ventana->move(marco.topLeft());
}

void GestorVentana::setTitulo(const QString& titulo)
{
    if (_ventana)
        _ventana->setWindowTitle(titulo);
}

void GestorVentana::mostrar()
{
    if (_ventana)
        _ventana->show();
}

void GestorVentana::enfocar()
{
    if (!_ventana)
        return;
    _ventana->raise();
    _ventana->activateWindow();
    _ventana->setFocus(Qt::ActiveWindowFocusReason);
}

void GestorVentana::maximizar()
{
    if (_ventana)
        _ventana->setWindowState((_ventana->windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) |
                                 Qt::WindowMaximized);
}

void GestorVentana::salirPantallaCompleta()
{
    if (_ventana && pantallaCompleta())
        _ventana->setWindowState(_ventana->windowState() & ~Qt::WindowFullScreen);
}

void GestorVentana::restaurar()
{
    if (_ventana)
        _ventana->setWindowState(_ventana->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

bool GestorVentana::maximizada() const
{
    return _ventana && _ventana->windowState().testFlag(Qt::WindowMaximized);
}

bool GestorVentana::pantallaCompleta() const
{
    return _ventana && _ventana->windowState().testFlag(Qt::WindowFullScreen);
}

bool GestorVentana::minimizada() const
{
    return _ventana && _ventana->windowState().testFlag(Qt::WindowMinimized);
}

void GestorVentana::alCerrar(QObject* dueno, TrabajoCierre trabajo)
{
    _trabajos.push_back({dueno, std::move(trabajo)});
}

bool GestorVentana::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _ventana && evento->type() == QEvent::Close && !_permitirCierre) {
        // Jobs whose owner has died are dropped first, so their functions are not called.
        std::erase_if(_trabajos, [](const Trabajo& t) { return t.dueno.isNull(); });
        if (_trabajos.empty()) {
            emit cerrada();
            return false;
        }
        evento->ignore();
        // Further close requests during the wait are refused as well, but do not start the jobs
        // again.
        if (!_cerrando) {
            _cerrando = true;
            ejecutarCierre();
        }
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}

// Corre los trabajos a la vez y espera a todos o al límite. Tras cada espera comprueba que el gestor vive.
QCoro::Task<> GestorVentana::ejecutarCierre()
{
    QPointer<GestorVentana> vivo(this);
    std::vector<QCoro::Task<>> tareas;
    for (const auto& t : _trabajos)
        tareas.push_back(t.trabajo());
    // No value counts as incomplete, just like false; closing goes on in both cases.
    const auto completos = co_await conLimite(GestorVentanaInterno::todas(std::move(tareas)), _limiteCierre);
    if (!vivo)
        co_return;
    terminarCierre(completos.value_or(false));
}

void GestorVentana::terminarCierre(bool completos)
{
    if (!completos)
        qCInfo(lcGestorVentana) << "El cierre sigue sin esperar más a los trabajos pendientes";
    // Must be set before close(), which sends its event through eventFilter() at once and would
    // otherwise be refused again.
    _permitirCierre = true;
    emit cerrada();
    if (_ventana)
        _ventana->close();
}
