#include "CapaVentanaAvisosVelmora.h"

#include "VentanaAvisosVelmora.h"

CapaVentanaAvisosVelmora::CapaVentanaAvisosVelmora(std::function<void()> abrirAlarmas,
                                                   std::function<void(qint64)> abrirInstalacion,
                                                   QWidget* padre)
    : QWidget(padre), _abrirAlarmas(std::move(abrirAlarmas)), _abrirInstalacion(std::move(abrirInstalacion))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&VentanaAvisosVelmora::instancia(), &VentanaAvisosVelmora::cambiado, this,
            &CapaVentanaAvisosVelmora::actualizar);
    actualizar();
}

void CapaVentanaAvisosVelmora::actualizar()
{
    // La ventana desacoplada llega con los avisos; mientras tanto la capa no tapa nada.
    setAttribute(Qt::WA_TransparentForMouseEvents, !VentanaAvisosVelmora::instancia().flotante());
}
