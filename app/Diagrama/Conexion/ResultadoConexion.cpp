#include "ResultadoConexion.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString nombreEstadoTramo(EstadoTramo estado)
{
    switch (estado) {
    case EstadoTramo::desconocido:
        return u"desconocido"_s;
    case EstadoTramo::ok:
        return u"ok"_s;
    case EstadoTramo::lento:
        return u"lento"_s;
    case EstadoTramo::parcial:
        return u"parcial"_s;
    case EstadoTramo::fallo:
        return u"fallo"_s;
    }
    return {};
}

EquipoConexion EquipoConexion::conPrueba(PruebaEquipo nueva) const
{
    EquipoConexion copia = *this;
    copia.prueba = std::move(nueva);
    return copia;
}

EstadoTramo EquipoConexion::estado() const
{
    if (!conectado)
        return EstadoTramo::fallo;
    if (!prueba)
        return EstadoTramo::ok;
    if (!prueba->responde)
        return EstadoTramo::fallo;
    return prueba->tiempo <= limitePrueba ? EstadoTramo::ok : EstadoTramo::lento;
}

ResultadoConexion ResultadoConexion::conEquipos(QList<EquipoConexion> nuevos) const
{
    ResultadoConexion copia = *this;
    copia.equipos = std::move(nuevos);
    copia.conPruebas = true;
    return copia;
}

QList<EquipoConexion> ResultadoConexion::caidos() const
{
    QList<EquipoConexion> lista;
    for (const EquipoConexion& e : equipos)
        if (!e.conectado || (e.prueba && !e.prueba->responde))
            lista.append(e);
    return lista;
}

int ResultadoConexion::conectados() const
{
    return static_cast<int>(std::count_if(equipos.begin(), equipos.end(), [](const EquipoConexion& e) {
        return e.estado() != EstadoTramo::fallo;
    }));
}

EstadoTramo ResultadoConexion::equipo() const
{
    if (cloud == EstadoTramo::fallo || cloud == EstadoTramo::desconocido || equipoNoEncontrado ||
        equipos.isEmpty())
        return EstadoTramo::desconocido;
    bool todosFallan = true, algunoFalla = false, algunoLento = false;
    for (const EquipoConexion& e : equipos) {
        const EstadoTramo s = e.estado();
        todosFallan = todosFallan && s == EstadoTramo::fallo;
        algunoFalla = algunoFalla || s == EstadoTramo::fallo;
        algunoLento = algunoLento || s == EstadoTramo::lento;
    }
    if (todosFallan)
        return EstadoTramo::fallo;
    if (algunoFalla)
        return EstadoTramo::parcial;
    return algunoLento ? EstadoTramo::lento : EstadoTramo::ok;
}

std::optional<QDateTime> ResultadoConexion::caidoDesde() const
{
    if (instalacionCaidaDesde)
        return instalacionCaidaDesde;
    std::optional<QDateTime> antes;
    for (const EquipoConexion& e : caidos())
        if (e.desconectadoDesde && (!antes || *e.desconectadoDesde < *antes))
            antes = e.desconectadoDesde;
    return antes;
}

std::optional<std::chrono::microseconds> ResultadoConexion::respuestaEquipo() const
{
    qint64 suma = 0, n = 0;
    for (const EquipoConexion& e : equipos)
        if (e.prueba && e.prueba->responde) {
            suma += e.prueba->tiempo.count();
            ++n;
        }
    if (n == 0)
        return std::nullopt;
    return std::chrono::microseconds(suma / n);
}
