/*
 * Holds what a view hands over on attaching, its actions and its latest announcement, and turns
 * changes into a deferred cambiado signal. anunciar and soltar count only when they come from the
 * attached view, and exportar and abrirEditor return at once without one.
 */
#include "DiagramaEnlaceControlador.h"

#include <QTimer>

DiagramaEnlaceControlador::DiagramaEnlaceControlador(QObject* padre) : QObject(padre) {}

DiagramaEnlaceControlador::~DiagramaEnlaceControlador() = default;

void DiagramaEnlaceControlador::adjuntar(QObject* vista, Acciones acciones, Anuncio anuncio)
{
    _vista = vista;
    _acciones = vista ? std::move(acciones) : Acciones{};
    _anuncio = vista ? anuncio : Anuncio{};
    _avisar();
}

void DiagramaEnlaceControlador::anunciar(const QObject* vista, Anuncio anuncio)
{
    // An announcement equal to the stored one stops here, so repeating it raises no signal.
    if (!_vista || _vista != vista || _anuncio == anuncio)
        return;
    _anuncio = anuncio;
    _avisar();
}

void DiagramaEnlaceControlador::soltar(const QObject* vista)
{
    if (_vista != vista)
        return;
    _vista = nullptr;
    _acciones = {};
    _anuncio = {};
    _avisar();
}

void DiagramaEnlaceControlador::_avisar()
{
    // Después del fotograma en curso, y nada si para entonces se liberó.
    QTimer::singleShot(0, this, [this] {
        if (!_liberado)
            emit cambiado();
    });
}

// La acción se copia antes de esperar: la vista puede soltarse o cambiar de acciones mientras tanto.
QCoro::Task<> DiagramaEnlaceControlador::exportar(QWidget* contexto)
{
    if (!_vista || !_acciones.exportar)
        co_return;
    const auto accion = _acciones.exportar;
    co_await accion(contexto);
}

QCoro::Task<> DiagramaEnlaceControlador::abrirEditor()
{
    if (!_vista || !_acciones.abrirEditor)
        co_return;
    const auto accion = _acciones.abrirEditor;
    co_await accion();
}

void DiagramaEnlaceControlador::dispose()
{
    _liberado = true;
    // The flag silences timers still pending; this also cuts the existing listeners of the signal.
    disconnect(this, &DiagramaEnlaceControlador::cambiado, nullptr, nullptr);
}
