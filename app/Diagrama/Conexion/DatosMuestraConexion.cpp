#include "DatosMuestraConexion.h"

#include "Diagrama/Documento/ElementoConexion.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

DatosMuestraConexion DatosMuestraConexion::de(const ElementoConexion& elemento, const QDateTime& ahora)
{
    DatosMuestraConexion d;
    for (const auto ms : {180ms, 210ms, 160ms, 940ms, 190ms, 175ms})
        d.muestras.anadirCloud(std::chrono::microseconds(ms));
    d.resultado.cloud = EstadoTramo::ok;
    d.resultado.tiempoCloud = std::chrono::microseconds(190ms);
    d.resultado.comprobadoEn = ahora;
    d.historial.dias = elemento.diasHistorial();
    d.historial.hasta = ahora;

    if (const auto& uuid = elemento.controlUuid()) {
        for (const auto ms : {1100ms, 1350ms, 1250ms})
            d.muestras.anadirEquipo(*uuid, std::chrono::microseconds(ms));
        EquipoConexion e;
        e.uuid = *uuid;
        e.nombre = elemento.equipo();
        e.conectado = true;
        e.prueba = PruebaEquipo{true, std::chrono::microseconds(1250ms), ahora.addSecs(-120)};
        d.resultado.equipos = {e};
        d.resultado.conPruebas = true;
        const auto cerrado = [&](qint64 haceS, qint64 minutos) {
            const QDateTime inicio = ahora.addSecs(-haceS);
            return CorteConexion{inicio, inicio.addSecs(minutos * 60)};
        };
        d.historial.cortes.insert(
            *uuid, {cerrado(5LL * 24 * 3600, 12), cerrado(48LL * 3600, 40), cerrado(9LL * 3600, 6)});
        return d;
    }

    for (int i = 1; i <= 12; ++i) {
        EquipoConexion e;
        e.uuid = u"ok"_s + QString::number(i);
        e.nombre = u"Equipo "_s + QString::number(i);
        e.conectado = true;
        d.resultado.equipos.append(e);
        d.historial.cortes.insert(e.uuid, {});
    }
    EquipoConexion c1;
    c1.uuid = u"c1"_s;
    c1.nombre = u"Cámara de congelados"_s;
    c1.desconectadoDesde = ahora.addSecs(-8040);
    EquipoConexion c2;
    c2.uuid = u"c2"_s;
    c2.nombre = u"Enfriadora 2"_s;
    c2.desconectadoDesde = ahora.addSecs(-2100);
    d.resultado.equipos << c1 << c2;
    d.historial.cortes.insert(c1.uuid, {CorteConexion{*c1.desconectadoDesde, std::nullopt}});
    d.historial.cortes.insert(c2.uuid,
                              {CorteConexion{ahora.addSecs(-72LL * 3600), ahora.addSecs(-71LL * 3600)},
                               CorteConexion{*c2.desconectadoDesde, std::nullopt}});
    return d;
}
