#include "ResumenConexion.h"

#include "TextosConexion.h"

using namespace Qt::StringLiterals;

ResumenConexion ResumenConexion::de(const Entradas& e)
{
    using namespace IconosConexion;
    if (e.sinCloud)
        return {std::nullopt, {}, sinEnlace, u"Instalación sin vincular al cloud"_s};
    if (!e.resultado || !e.valoracion) {
        if (e.fallo)
            return {std::nullopt, {}, sinCloud, u"No se pudo comprobar"_s};
        return {std::nullopt, {}, sincronizando, u"Comprobando…"_s};
    }
    const ResultadoConexion& r = *e.resultado;
    const ValoracionConexion& v = *e.valoracion;
    const QString comprobado =
        e.muestra ? u"Comprobado hace 12 s"_s : u"Comprobado "_s + haceTiempo(r.comprobadoEn, e.ahora);
    QStringList desde;
    if (const auto caido = r.caidoDesde())
        desde << u"Desde "_s + haceTiempo(*caido, e.ahora);

    if (r.cloud == EstadoTramo::fallo) {
        QStringList lineas;
        if (r.motivo == MotivoErrorDravium::sinConexion)
            lineas << u"Falla el tramo entre esta app y el cloud: revisa tu internet"_s;
        else if (r.motivo && r.motivo->requiereAdministrador())
            lineas << u"Avisa a un administrador"_s;
        lineas << comprobado;
        return {CalidadConexion::sinConexion, lineas, sinCloud,
                r.motivo ? r.motivo->titulo() : u"Sin conexión con el cloud"_s};
    }
    if (r.equipoNoEncontrado)
        return {std::nullopt,
                {u"Elige otro equipo en el editor"_s, comprobado},
                duda,
                u"El equipo ya no está en el cloud"_s};
    if (r.equipos.isEmpty())
        return {std::nullopt, {comprobado}, sinEquipos, u"La instalación no tiene equipos activos"_s};
    if (r.instalacionCaidaDesde && r.conectados() == 0)
        return {CalidadConexion::sinConexion,
                desde + QStringList{u"Revisa la pasarela y su internet"_s, comprobado}, pasarela,
                u"La instalación no comunica con el cloud"_s};
    const EstadoTramo tramo = r.equipo();
    if (tramo == EstadoTramo::fallo) {
        if (r.equipos.size() == 1 && r.equipos.first().conectado)
            return {CalidadConexion::sinConexion,
                    {u"El cloud lo ve, pero no contesta a la lectura"_s, comprobado},
                    sinEnlace,
                    u"El equipo no responde"_s};
        return {CalidadConexion::sinConexion, desde + QStringList{comprobado}, sinEnlace,
                r.equipos.size() == 1 ? u"Sin conexión con el equipo"_s : u"Ningún equipo conectado"_s};
    }
    if (tramo == EstadoTramo::parcial)
        return {CalidadConexion::mala, desde + QStringList{comprobado}, sinEnlace,
                QString::number(r.caidos().size()) + u" de "_s + QString::number(r.equipos.size()) +
                    u" equipos sin conexión"_s};

    // Con los tramos en pie, lo dice la valoración.
    ResumenConexion s;
    s.calidad = v.calidad;
    if (!v.calidad || *v.calidad == CalidadConexion::buena) {
        s.icono = v.calidad ? bien : duda;
        s.titular = e.unEquipo ? u"Conectado"_s
                               : u"Los "_s + QString::number(r.equipos.size()) + u" equipos conectados"_s;
    } else if (*v.calidad == CalidadConexion::aceptable) {
        s.icono = velocidad;
        s.titular = u"Conexión mejorable"_s;
    } else {
        s.icono = senalSinInternet;
        s.titular = u"Conexión mala"_s;
    }
    const QList<FactorCalidad> problemas = v.problemas();
    if (!problemas.isEmpty()) {
        s.lineas << problemas.first().titulo;
    } else {
        QStringList buenos;
        for (const FactorCalidad& f : v.factores)
            if (f.calidad == CalidadConexion::buena && buenos.size() < 2)
                buenos << f.titulo;
        if (!buenos.isEmpty())
            s.lineas << buenos.join(u" · "_s);
    }
    if (const auto culpable = v.culpable())
        s.lineas << (*culpable == LadoConexion::tuRed ? u"Viene de tu red o del cloud, no de la instalación"_s
                                                      : u"Viene de la instalación"_s);
    s.lineas << comprobado;
    return s;
}
