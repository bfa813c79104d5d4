/*
 * Counts the pending references held by the controller and shows them in two notices, one in the
 * bar and one above the property panel. The constructor creates a notice for each place it is
 * given, connects the controller's change signal to actualizar and installs event filters on the
 * page and its window. actualizar is the one path that refreshes both notices, and the compact
 * flag it stores lets the filter ignore resizes that change nothing.
 */
#include "AvisosPaginaReasignar.h"

#include "AvisosReasignar.h"
#include "ComandosReasignar.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"

#include <QBoxLayout>
#include <QEvent>

AvisosPaginaReasignar::AvisosPaginaReasignar(QWidget* pagina, SesionEdicionDiagrama* sesion,
                                             EditorDiagramaController* controlador, QWidget* lugarBarra,
                                             QWidget* sitioPanel, std::function<void()> alSiguiente)
    : QObject(controlador), _pagina(pagina), _sesion(sesion), _controlador(controlador)
{
    // The notices keep this lambda, so it captures QPointers: if the page or session has been
    // destroyed, it passes null instead of a dangling pointer.
    QPointer<QWidget> p(pagina);
    QPointer<SesionEdicionDiagrama> s(sesion);
    const auto reasignar = [p, s] { ComandosReasignar::reasignarPendientes(p, s); };
    // Either place may be null, and then its notice is not created. An existing layout is reused,
    // and adding the notice to it makes the place its parent.
    if (lugarBarra) {
        _pildora = new AvisoSinReasignar(reasignar, std::move(alSiguiente));
        if (!lugarBarra->layout())
            new QHBoxLayout(lugarBarra);
        lugarBarra->layout()->setContentsMargins(0, 0, 6, 0);
        lugarBarra->layout()->addWidget(_pildora);
    }
    if (sitioPanel) {
        _panel = new AvisoPanelSinReasignar(reasignar);
        if (!sitioPanel->layout())
            new QVBoxLayout(sitioPanel);
        sitioPanel->layout()->setContentsMargins(0, 0, 0, 0);
        sitioPanel->layout()->addWidget(_panel);
    }
    connect(controlador, &EditorDiagramaController::cambiado, this, &AvisosPaginaReasignar::actualizar);
    if (pagina) {
        _ventana = pagina->window();
        _ventana->installEventFilter(this);
        // La página puede no estar aún en su ventana: al cambiar de padre se vigila la nueva.
        pagina->installEventFilter(this);
    }
    actualizar();
}

AvisosPaginaReasignar::~AvisosPaginaReasignar()
{
    // Con el controlador se va el cuerpo que los lleva; la barra sigue, y su píldora se va con este.
    if (_pildora)
        _pildora->deleteLater();
    if (_panel)
        _panel->deleteLater();
}

AvisoSinReasignar* AvisosPaginaReasignar::pildora() const
{
    return _pildora;
}

AvisoPanelSinReasignar* AvisosPaginaReasignar::avisoPanel() const
{
    return _panel;
}

void AvisosPaginaReasignar::actualizar()
{
    if (!_controlador)
        return;
    // Falls back from the window to the page and then to 0, which counts as compact.
    const int ancho = _ventana ? _ventana->width() : (_pagina ? _pagina->width() : 0);
    _compacto = ancho < AvisosReasignar::anchoNoCompacto;
    if (_pildora)
        _pildora->poner(static_cast<int>(_controlador->pruebas().elementosPendientes().size()),
                        _controlador->pruebas().calculadosPendientes(), _compacto);
    if (_panel) {
        // With nothing selected the sum stays at 0 and is still passed on, replacing the previous
        // count.
        int suma = 0;
        for (const PunteroElemento& e : _controlador->estado().seleccionados())
            suma += _controlador->pruebas().pendientesDe(e);
        _panel->poner(suma);
    }
}

bool AvisosPaginaReasignar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _pagina && evento->type() == QEvent::ParentChange && _pagina->window() != _ventana) {
        if (_ventana)
            _ventana->removeEventFilter(this);
        _ventana = _pagina->window();
        _ventana->installEventFilter(this);
        // The new window may be on the other side of the width threshold, so the compact state is
        // worked out again.
        actualizar();
    } else if (objeto == _ventana && evento->type() == QEvent::Resize &&
               (_ventana->width() < AvisosReasignar::anchoNoCompacto) != _compacto) {
        // With the 1500 px limit, going from 1600 to 1400 gets here, but from 1600 to 1550 does
        // not.
        actualizar();
    }
    return QObject::eventFilter(objeto, evento);
}
