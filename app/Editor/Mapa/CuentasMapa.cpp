/*
 * Works out the zooms, sizes, pins and texts that the map dialog uses, keeping no state between
 * calls. The zoom functions go together: escala compares the dialog's map with the element's
 * interior, zoomInicial adds its log2 and _aplicar takes it away, so the saved zoom refers to the
 * element's own size. The pin functions return new values and leave the list they receive
 * untouched.
 */
#include "CuentasMapa.h"

#include "Diagrama/Documento/ColoresPinMapa.h"
#include "Diagrama/Documento/IdDiagrama.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

double EditarMapa::_anchoLienzo(const ElementoMapa& elemento)
{
    // The minimum of 1 keeps escala from dividing by zero or a negative: width 20 with padding 15
    // would give -10.
    return std::max(1.0, elemento.marco().ancho() - 2 * elemento.caja().padding());
}

double EditarMapa::escala(double anchoArea, const ElementoMapa& elemento)
{
    return anchoArea / _anchoLienzo(elemento);
}

double EditarMapa::proporcion(const ElementoMapa& elemento)
{
    return std::clamp(elemento.marco().ancho() / std::max(elemento.marco().alto(), 1.0), 0.3, 4.0);
}

int EditarMapa::altoContenido(int altoVentana)
{
    return std::clamp(altoVentana - 260, 320, 620);
}

double EditarMapa::zoomInicial(const ElementoMapa& elemento, double escala)
{
    // One zoom level doubles the map, so at scale 2 a saved zoom of 10 opens at 11 and shows the
    // same ground.
    return elemento.zoom() + std::log2(escala);
}

ResultadoMapa EditarMapa::_aplicar(const PosicionGeo& centro, double zoomMapa, double escala,
                                   QList<PinMapa> pines)
{
    // The inverse of zoomInicial: 11 at scale 2 goes back to 10. A small scale raises the zoom,
    // and 18 at scale 0.125 would be 21, so it is cut to 20.
    return {centro.latitud, centro.longitud, std::move(pines),
            std::clamp(zoomMapa - std::log2(escala), 0.0, zoomGuardadoMaximo)};
}

std::optional<VistaGeo> EditarMapa::_encuadrarTodos(const QList<PinMapa>& pines, const QSizeF& area)
{
    if (pines.isEmpty())
        return std::nullopt;
    if (pines.size() == 1)
        return VistaGeo{{pines.front().lat(), pines.front().lng()}, zoomUnPin};
    std::vector<PosicionGeo> posiciones;
    for (const PinMapa& p : pines)
        posiciones.push_back({p.lat(), p.lng()});
    // The limits can be dereferenced because the returns above leave two or more positions here.
    return Mercator::ajustar(*LimitesGeo::de(posiciones), area, margenEncuadre, zoomMinimo,
                             zoomMaximoEncuadre);
}

PinMapa EditarMapa::pinEnPunto(const QList<PinMapa>& pines, const PosicionGeo& posicion)
{
    // The number is just the count plus one, so labels may repeat after a removal; the id is what
    // tells pins apart.
    return PinMapa(nuevoIdDiagrama(), posicion.latitud, posicion.longitud,
                   u"Punto "_s + QString::number(pines.size() + 1), std::nullopt, coloresPinMapa[0]);
}

PinMapa EditarMapa::pinDeInstalacion(const UbicacionInstalacion& instalacion)
{
    // En el rango que guarda el documento (el lector lo recorta así): el pin no se mueve al volver a abrirlo.
    return PinMapa(nuevoIdDiagrama(), std::clamp(instalacion.lat, -85.0, 85.0),
                   std::clamp(instalacion.lng, -180.0, 180.0), instalacion.nombre, std::nullopt,
                   coloresPinMapa[0], instalacion.id);
}

QList<UbicacionInstalacion> EditarMapa::instalacionesBuscadas(const QList<UbicacionInstalacion>& todas,
                                                              const QString& busqueda)
{
    const QString q = busqueda.trimmed().toLower();
    QList<UbicacionInstalacion> r;
    for (const auto& i : todas)
        if (q.isEmpty() || i.nombre.toLower().contains(q))
            r.append(i);
    return r;
}

IconoAsignado EditarMapa::iconoNuevo(const QString& id, const std::optional<IconoAsignado>& anterior)
{
    IconoAsignado icono(id);
    // Changing the icon keeps the state source that the pin already had.
    if (anterior && anterior->fuente())
        icono = icono.copyWith({.fuente = *anterior->fuente()});
    return icono;
}

ReferenciaParametro EditarMapa::referenciaAlarmas(const PinMapa& pin)
{
    return ReferenciaParametro::deAlarmas(pin.instalacionId(), u"Alarmas"_s);
}

QString EditarMapa::textoEstado(const std::optional<ReferenciaParametro>& fuente)
{
    if (!fuente)
        return u"Estado según…"_s;
    if (fuente->esAlarmas())
        return u"Estado: alarmas activas"_s;
    return u"Estado: "_s + (fuente->nombre().isEmpty() ? u"parámetro"_s : fuente->nombre());
}

QList<PinMapa> EditarMapa::_cambiar(const QList<PinMapa>& pines, const PinMapa& pin)
{
    QList<PinMapa> r = pines;
    // If no pin has that id, the copy comes back equal to the original.
    for (PinMapa& p : r)
        if (p.id() == pin.id())
            p = pin;
    return r;
}
