/*
 * Shows content as a modal route on a navigator and waits for its result, or closes the route that
 * holds a given widget.
 */
#include "Dialogos.h"

#include "Navegador.h"

#include <QWidget>

namespace Dialogos {

QCoro::Task<std::optional<QVariant>> mostrar(QWidget* contexto, QWidget* contenido, OpcionesModal opciones,
                                             bool enRaiz)
{
    Navegador* navegador = enRaiz ? Navegador::raizDe(contexto) : Navegador::de(contexto);
    if (!navegador) {
        delete contenido;
        co_return std::nullopt;
    }
    Ruta* ruta = navegador->empujarModal(contenido, std::move(opciones));
    co_return co_await ruta->resultado();
}

bool cerrar(const QWidget* widget, std::optional<QVariant> resultado)
{
    // Climbs outward navigator by navigator; the first route found to contain the widget decides
    // the answer, even if sacarRuta refuses it.
    for (Navegador* navegador = Navegador::de(widget); navegador;
         navegador = Navegador::de(navegador->parentWidget())) {
        if (Ruta* ruta = navegador->rutaDe(widget))
            return navegador->sacarRuta(ruta, std::move(resultado));
    }
    return false;
}

} // namespace Dialogos
