/*
 * Keeps a dropdown of screens and an add button in step with the controller's diagram.
 * `actualizar` is the single refresh path, used by the constructor and by `fijarControlador`: it
 * rebuilds the dropdown when the list's signature changes and otherwise just moves the selection.
 * User actions go the other way, to whichever controller is set at that moment.
 */
#include "SelectorPantallaCompacto.h"

#include "PiezasBarra.h"

#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "TokensBarra.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

SelectorPantallaCompacto::SelectorPantallaCompacto(EditorDiagramaController* controlador, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _fila(new QHBoxLayout(this))
{
    setObjectName(u"selectorPantallaCompacto"_s);
    _fila->setContentsMargins(0, 0, 0, 0);
    _fila->setSpacing(4);
    _nueva = new BotonIconoBarra(IconosBarra::cajaMas, u"Nueva pantalla"_s);
    _nueva->setObjectName(u"nuevaPantallaCompacta"_s);
    _nueva->fijarIcono(IconosBarra::cajaMas, TokensBarra::acento);
    QPointer<SelectorPantallaCompacto> yo(this);
    connect(_nueva, &QAbstractButton::clicked, this, [yo] {
        if (yo && yo->_controlador)
            yo->_controlador->aplicar(Edicion::anadirPantalla(yo->_controlador->estado()));
    });
    _fila->addWidget(_nueva);
    // The button is already in the row, so the dropdown is inserted at position 0 to come before
    // it.
    actualizar();
}

void SelectorPantallaCompacto::fijarControlador(EditorDiagramaController* controlador)
{
    _controlador = controlador;
    // A built signature holds at least the initial screen's entry, so an empty one cannot match
    // and the next refresh rebuilds the list.
    _firma.clear();
    actualizar();
}

void SelectorPantallaCompacto::actualizar()
{
    if (!_controlador)
        return;
    const Diagrama& d = *_controlador->diagrama();
    const PantallaDiagrama* inicial = d.pantallaInicial();
    QStringList firma;
    for (const PantallaDiagrama& p : d.pantallas())
        firma << p.id() << p.nombre();
    // With screens a "Uno" and b "Dos", a being initial, the signature is a, Uno, b, Dos, a.
    // Renaming, reordering or choosing another initial screen alters it; moving to another screen
    // does not.
    firma << (inicial ? inicial->id() : QString());
    const QString actual = _controlador->pantalla().id();
    if (firma != _firma || !_desplegable) {
        _firma = firma;
        QList<OpcionDesplegable<QString>> opciones;
        for (const PantallaDiagrama& p : d.pantallas())
            opciones.append(
                {p.id(), p.nombre(),
                 inicial && p.id() == inicial->id() ? IconosBarra::casa : IconosBarra::marcoApaisado});
        QPointer<SelectorPantallaCompacto> yo(this);
        auto* nuevo = new DesplegableEditor(std::optional<QString>(actual), std::move(opciones),
                                            std::function<void(QString)>([yo](QString id) {
                                                if (yo && yo->_controlador)
                                                    yo->_controlador->irAPantalla(id);
                                            }),
                                            u"Elegir…"_s, ancho);
        nuevo->setObjectName(u"desplegablePantallas"_s);
        if (_desplegable) {
            // `replaceWidget` hands back the old layout item, which the caller must delete; the
            // widget itself is separate. `deleteLater` keeps the old dropdown alive until control
            // returns to the event loop, in case the rebuild began inside its own callback.
            delete _fila->replaceWidget(_desplegable, nuevo);
            _desplegable->deleteLater();
        } else {
            _fila->insertWidget(0, nuevo);
        }
        _desplegable = nuevo;
        return;
    }
    _desplegable->setValor(std::optional<QString>(actual));
}
