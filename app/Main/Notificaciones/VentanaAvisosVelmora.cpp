#include "VentanaAvisosVelmora.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcVentanaAvisosVelmora, "VentanaAvisosVelmora")

VentanaAvisosVelmora& VentanaAvisosVelmora::instancia()
{
    static VentanaAvisosVelmora* ventana = new VentanaAvisosVelmora; // vive lo que el proceso
    return *ventana;
}

QCoro::Task<> VentanaAvisosVelmora::cargar()
{
    if (_cargada)
        co_return;
    _cargada = true;
    leer();
    co_return;
}

void VentanaAvisosVelmora::leer()
{
    auto caja = AlmacenCajas::instancia().abrir(u"ventana_avisos_velmora"_s);
    if (!caja.ok()) {
        qCDebug(lcVentanaAvisosVelmora) << "No se pudo leer la ventana de avisos:" << caja.error().mensaje;
        return;
    }
    Caja* c = caja.valor();
    auto numero = [c](const char* clave, double porDefecto) {
        const auto v = c->obtenerO(QString::fromUtf8(clave), porDefecto);
        return v.is_number() ? v.get<double>() : porDefecto;
    };
    _geometria = QRectF(numero("x", 0), numero("y", 0), numero("ancho", 0), numero("alto", 0));
    const auto flotante = c->obtenerO(u"flotante"_s, false);
    _flotante = flotante.is_boolean() && flotante.get<bool>();
    notificar();
}
