/*
 * Builds the two places where product notices appear: a floating layer over the whole screen and a
 * panel in the menu's foot. hay() tells whether there is anything to show, and its result can
 * serve as the `quiere` argument of both builders. The layer is kept between calls and compared by
 * key, while the panel is built anew on each call that wants it. Both share the state of
 * VentanaAvisosVelmora, which also drives the fading of the panel's shadow.
 */
#include "AvisosPrincipal.h"

#include "SombraBorde.h"

#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/CapaVentanaAvisosVelmora.h"
#include "Main/Notificaciones/PanelAvisosVelmora.h"
#include "Main/Notificaciones/VentanaAvisosVelmora.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

AvisosPrincipal::AvisosPrincipal(QWidget* pantalla) : QObject(pantalla), _pantalla(pantalla) {}

std::optional<int> AvisosPrincipal::posicionAlarmas(const std::vector<const Fila*>& filas)
{
    for (int i = 0; i < int(filas.size()); ++i) {
        if (filas[size_t(i)]->clave == TablaPestanas::claveAlarmas())
            return i;
    }
    return std::nullopt;
}

bool AvisosPrincipal::hay(const std::vector<const Fila*>& filas)
{
    // The alarms tab is enough by itself, even at position 0, because the test is on the optional
    // and not on the number inside it.
    return posicionAlarmas(filas) || AlarmasVelmoraServicio::instancia().numeroReglas() > 0;
}

bool AvisosPrincipal::ponerCapa(bool quiere, const std::vector<const Fila*>& filas,
                                std::function<void()> abrirAlarmas, AbrirInstalacion abrirInstalacion)
{
    // Misma capa mientras no cambien las pestañas (la de alarmas y la de enlaces) ni si se quiere.
    QStringList claves;
    for (const Fila* fila : filas)
        claves << fila->clave;
    // Tabs "a" and "b" give "a|b+" when installations can be opened and "a|b-" when they cannot.
    // If the key is unchanged the existing layer stays, along with the callbacks it was created
    // with; the new ones are dropped.
    const QString clave = quiere ? claves.join(u'|') + (abrirInstalacion ? u"+"_s : u"-"_s) : QString();
    if (clave == _claveCapa && (_capa != nullptr) == quiere)
        return false;
    _claveCapa = clave;
    delete _capa;
    _capa = nullptr;
    // Removing the layer also returns false, as true is kept for a newly created one.
    if (!quiere)
        return false;
    _capa = new CapaVentanaAvisosVelmora(std::move(abrirAlarmas), std::move(abrirInstalacion), _pantalla);
    _capa->setGeometry(_pantalla->rect());
    _capa->show();
    _capa->raise();
    return true;
}

void AvisosPrincipal::ponerPanel(bool quiere, QVBoxLayout* columna, bool colapsado,
                                 std::function<void()> expandir, std::function<void()> abrirAlarmas,
                                 AbrirInstalacion abrirInstalacion)
{
    if (!quiere) {
        // Only the reference is dropped here; a panel already in a column is left to that column's
        // parent.
        _panel = nullptr;
        return;
    }
    QWidget* pie = columna->parentWidget();
    auto* sombra = new SombraBorde(false, pie);
    sombra->setObjectName(u"sombraPanelAvisos"_s);
    sombra->setAttribute(Qt::WA_TransparentForMouseEvents);
    columna->addWidget(sombra);
    auto* panel = new PanelAvisosVelmora(colapsado, std::move(expandir), std::move(abrirAlarmas),
                                         std::move(abrirInstalacion), pie);
    // El borde de sombra sobre el panel se desvanece en 250 ms mientras los avisos flotan.
    auto& ventana = VentanaAvisosVelmora::instancia();
    auto* efecto = new EfectoShell(sombra);
    sombra->setGraphicsEffect(efecto);
    auto* fundido = new Animacion(250ms, sombra);
    fundido->setCurva(Curva::salidaCubica());
    // The starting value is set before connecting, so the opacity has to be applied by hand on the
    // next line; a panel built while the notices float starts with no shadow.
    fundido->setValor(ventana.flotante() ? 0 : 1);
    efecto->setOpacidad(fundido->valor());
    connect(fundido, &Animacion::cambiado, efecto,
            [efecto, fundido] { efecto->setOpacidad(fundido->valorCurvado()); });
    // The animation is the connection's context and a child of the shadow, so when the foot is
    // rebuilt and the shadow destroyed, the shared window stops calling this lambda.
    connect(&ventana, &VentanaAvisosVelmora::cambiado, fundido, [fundido, &ventana] {
        if (ventana.flotante())
            fundido->atras();
        else
            fundido->adelante();
    });
    columna->addWidget(panel);
    _panel = panel;
}
