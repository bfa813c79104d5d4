#include "DiagramaEnlaceControlador.h"

#include "DiagramaEnlaceVista.h"
#include "DiagramaVisor.h"
#include "Vivo/Exportar/ExportadorDiagrama.h"

#include <QTimer>

DiagramaEnlaceControlador::DiagramaEnlaceControlador(QObject* padre) : QObject(padre) {}

DiagramaEnlaceControlador::~DiagramaEnlaceControlador() = default;

DiagramaEnlaceVista* DiagramaEnlaceControlador::vista() const
{
    return _vista;
}

bool DiagramaEnlaceControlador::puedeEditar() const
{
    return _vista && _vista->_publicadoEditar;
}

bool DiagramaEnlaceControlador::vacio() const
{
    return _vista && _vista->_publicadoVacio;
}

bool DiagramaEnlaceControlador::listo() const
{
    return _vista && _vista->_publicadoListo;
}

void DiagramaEnlaceControlador::_adjuntar(DiagramaEnlaceVista* vista)
{
    _vista = vista;
    _avisar();
}

void DiagramaEnlaceControlador::_soltar(DiagramaEnlaceVista* vista)
{
    if (_vista != vista)
        return;
    _vista = nullptr;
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

QCoro::Task<> DiagramaEnlaceControlador::exportar(QWidget* contexto)
{
    if (_vista && _vista->exportador())
        co_await _vista->exportador()->exportar(contexto);
}

QCoro::Task<> DiagramaEnlaceControlador::abrirEditor()
{
    if (QPointer<DiagramaEnlaceVista> vista = _vista)
        co_await vista->abrirEditor();
}

void DiagramaEnlaceControlador::dispose()
{
    _liberado = true;
    disconnect(this, &DiagramaEnlaceControlador::cambiado, nullptr, nullptr);
}
