/*
 * Keeps the actions and flags of one attached view so that its host can use them without reading
 * the view. Attaching, a changed announcement and detaching each end in _avisar, which emits
 * cambiado on a later turn of the event loop.
 */
#include "DiagramaEnlaceController.h"

#include <QTimer>

DiagramaEnlaceController::DiagramaEnlaceController(QObject* padre) : QObject(padre) {}

DiagramaEnlaceController::~DiagramaEnlaceController() = default;

void DiagramaEnlaceController::adjuntar(QObject* vista, Acciones acciones, Anuncio anuncio)
{
    _vista = vista;
    _acciones = vista ? std::move(acciones) : Acciones{};
    _anuncio = vista ? anuncio : Anuncio{};
    _avisar();
}

void DiagramaEnlaceController::anunciar(const QObject* vista, Anuncio anuncio)
{
    if (!_vista || _vista != vista || _anuncio == anuncio)
        return;
    _anuncio = anuncio;
    _avisar();
}

void DiagramaEnlaceController::soltar(const QObject* vista)
{
    if (_vista != vista)
        return;
    _vista = nullptr;
    // Clearing the actions also releases whatever their closures captured.
    _acciones = {};
    _anuncio = {};
    _avisar();
}

// With this object as the context of the timer, a pending call is dropped if the object is
// destroyed first; the flag covers the time between dispose and destruction.
void DiagramaEnlaceController::_avisar()
{
    // Después del fotograma en curso, y nada si para entonces se liberó.
    QTimer::singleShot(0, this, [this] {
        if (!_liberado)
            emit cambiado();
    });
}

// La acción se copia antes de esperar: la vista puede soltarse o cambiar de acciones mientras tanto.
QCoro::Task<> DiagramaEnlaceController::exportar(QWidget* contexto)
{
    if (!_vista || !_acciones.exportar)
        co_return;
    const auto accion = _acciones.exportar;
    co_await accion(contexto);
}

QCoro::Task<> DiagramaEnlaceController::abrirEditor()
{
    if (!_vista || !_acciones.abrirEditor)
        co_return;
    const auto accion = _acciones.abrirEditor;
    co_await accion();
}

void DiagramaEnlaceController::dispose()
{
    _liberado = true;
    disconnect(this, &DiagramaEnlaceController::cambiado, nullptr, nullptr);
}
