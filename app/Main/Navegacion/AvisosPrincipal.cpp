#include "AvisosPrincipal.h"

#include "SombraBorde.h"

#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/CapaVentanaAvisosVelmora.h"
#include "Main/Notificaciones/PanelAvisosVelmora.h"
#include "Main/Notificaciones/VentanaAvisosVelmora.h"

#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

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
    return posicionAlarmas(filas) || AlarmasVelmoraServicio::instancia().numeroReglas() > 0;
}

bool AvisosPrincipal::ponerCapa(bool quiere, const std::vector<const Fila*>& filas,
                                std::function<void()> abrirAlarmas, AbrirInstalacion abrirInstalacion)
{
    // Misma capa mientras no cambien las pestañas (la de alarmas y la de enlaces) ni si se quiere.
    QStringList claves;
    for (const Fila* fila : filas)
        claves << fila->clave;
    const QString clave = quiere ? claves.join(u'|') + (abrirInstalacion ? u"+"_s : u"-"_s) : QString();
    if (clave == _claveCapa && (_capa != nullptr) == quiere)
        return false;
    _claveCapa = clave;
    delete _capa;
    _capa = nullptr;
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
        _panel = nullptr;
        return;
    }
    QWidget* pie = columna->parentWidget();
    auto* sombra = new SombraBorde(false, pie);
    sombra->setAttribute(Qt::WA_TransparentForMouseEvents);
    columna->addWidget(sombra);
    auto* panel = new PanelAvisosVelmora(colapsado, std::move(expandir), std::move(abrirAlarmas),
                                         std::move(abrirInstalacion), pie);
    sombra->setVisible(!VentanaAvisosVelmora::instancia().flotante());
    columna->addWidget(panel);
    _panel = panel;
}
