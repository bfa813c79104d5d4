#include "DatosVistaConexion.h"

#include "TextosConexion.h"

using namespace Qt::StringLiterals;

namespace DatosVistaConexionInterno {

constexpr double opacidadApagado = 0.55;

} // namespace DatosVistaConexionInterno

DatosVistaConexion DatosVistaConexion::de(Entradas e)
{
    using namespace DatosVistaConexionInterno;
    DatosVistaConexion d;
    const EstiloTexto& estilo = e.elemento->estiloTexto();
    d.tamanoTexto = estilo.tamano();
    d.estilo = estiloTextoDiagrama(estilo);
    const QColor texto = QColor::fromRgba(estilo.color());
    d.apagado = texto;
    d.apagado.setAlphaF(static_cast<float>(texto.alphaF() * opacidadApagado));
    if (e.sinCloud) {
        e.resultado.reset();
        e.valoracion.reset();
    }
    ResumenConexion::Entradas r;
    r.sinCloud = e.sinCloud;
    r.fallo = e.fallo;
    r.muestra = e.muestra;
    r.unEquipo = e.elemento->controlUuid().has_value();
    r.resultado = e.resultado ? &*e.resultado : nullptr;
    r.valoracion = e.valoracion ? &*e.valoracion : nullptr;
    r.ahora = e.ahora;
    d.resumen = ResumenConexion::de(r);
    d.colorCalidad = QColor::fromRgba(colorCalidadConexion(d.resumen.calidad, d.apagado.rgba()));
    d.esperando = !e.resultado && !e.sinCloud && !e.fallo;
    d.fase = e.fase;
    d.ahora = e.ahora;
    if (e.interactivo && e.elemento->botonComprobar() && !e.sinCloud && !e.muestra)
        d.boton = Boton{e.comprobando, e.elemento->aspecto() == AspectoConexion::pildora};
    d.resultado = std::move(e.resultado);
    d.valoracion = std::move(e.valoracion);
    d.elemento = std::move(e.elemento);
    return d;
}

QString DatosVistaConexion::destino() const
{
    if (!elemento->controlUuid())
        return u"Toda la instalación"_s;
    return elemento->equipo().isEmpty() ? u"Equipo"_s : elemento->equipo();
}

IconoMaterial DatosVistaConexion::iconoDestino() const
{
    return elemento->controlUuid() ? IconosConexion::equipo : IconosConexion::instalacion;
}

QList<EquipoConexion> DatosVistaConexion::caidos() const
{
    if (elemento->controlUuid() || !resultado)
        return {};
    return resultado->caidos();
}

std::optional<EstadoTramo> DatosVistaConexion::tramoEquipo() const
{
    if (fase == FaseConexion::equipo)
        return std::nullopt;
    if (fase == FaseConexion::cloud || esperando || !resultado)
        return EstadoTramo::desconocido;
    return resultado->equipo();
}

std::optional<EstadoTramo> DatosVistaConexion::tramoCloud() const
{
    if (fase == FaseConexion::cloud)
        return std::nullopt;
    if (resultado)
        return resultado->cloud;
    if (esperando)
        return std::nullopt;
    return EstadoTramo::desconocido;
}

std::optional<CalidadConexion> DatosVistaConexion::calidadDe(LadoConexion lado) const
{
    if (!valoracion)
        return std::nullopt;
    std::optional<CalidadConexion> peor;
    for (const FactorCalidad& f : valoracion->factores)
        if (f.lado == lado && f.calidad && (!peor || *f.calidad > *peor))
            peor = f.calidad;
    return peor;
}

QColor DatosVistaConexion::colorDe(EstadoTramo estado, const QColor& reserva)
{
    // Los de la escala de calidad: verde, ámbar y rojo.
    switch (estado) {
    case EstadoTramo::ok:
        return QColor::fromRgba(colorCalidadConexion(CalidadConexion::buena, 0));
    case EstadoTramo::lento:
    case EstadoTramo::parcial:
        return QColor::fromRgba(colorCalidadConexion(CalidadConexion::aceptable, 0));
    case EstadoTramo::fallo:
        return QColor::fromRgba(colorCalidadConexion(CalidadConexion::mala, 0));
    case EstadoTramo::desconocido:
        break;
    }
    return reserva;
}

QColor DatosVistaConexion::colorTramo(std::optional<EstadoTramo> estado, LadoConexion lado) const
{
    if (!estado)
        return apagado;
    if (*estado == EstadoTramo::ok || *estado == EstadoTramo::lento || *estado == EstadoTramo::parcial)
        if (const auto calidad = calidadDe(lado))
            return QColor::fromRgba(colorCalidadConexion(calidad, apagado.rgba()));
    return colorDe(*estado, apagado);
}

QString DatosVistaConexion::etiquetaCloud() const
{
    const auto estado = tramoCloud();
    if (!estado)
        return u"…"_s;
    if (*estado == EstadoTramo::fallo)
        return u"✕"_s;
    if (resultado && resultado->tiempoCloud)
        return textoDuracion(*resultado->tiempoCloud);
    return {};
}

QString DatosVistaConexion::etiquetaEquipo() const
{
    const auto estado = tramoEquipo();
    if (!estado)
        return u"…"_s;
    if (*estado == EstadoTramo::fallo)
        return u"✕"_s;
    if (!resultado)
        return {};
    if (*estado == EstadoTramo::parcial)
        return QString::number(resultado->conectados()) + u"/"_s + QString::number(resultado->equipos.size());
    if (const auto r = resultado->respuestaEquipo())
        return textoDuracion(*r);
    return {};
}
