/*
 * Works out new states of the 3D point list without keeping any of its own. The list functions
 * take the state by value, change that copy and return it, so the caller's state stays as it was
 * until it stores the result. A move takes two calls: moverPunto3D marks an id, and the next
 * colocarPunto3D uses up the mark instead of adding a point.
 */
#include "Diagrama/Visor3D/PuntosModelo3D.h"

#include "Diagrama/Documento/IdDiagrama.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

bool admitePuntos3D(const QString& direccion)
{
    if (direccion.isEmpty())
        return false;
    const QUrl url(direccion);
    // The path drops the query: "a.3DM?v=2" gives "a.3DM", which is refused once in lower case.
    const QString ruta = url.isValid() ? url.path() : direccion;
    return !ruta.toLower().endsWith(u".3dm"_s);
}

bool esEtiquetaAutomatica3D(const QString& etiqueta)
{
    static const QRegularExpression automatica(u"^Punto [0-9]+$"_s);
    return automatica.match(etiqueta).hasMatch();
}

EstadoPuntos3D colocarPunto3D(EstadoPuntos3D estado, Vector3 posicion, Vector3 normal)
{
    if (estado.moviendo) {
        for (PuntoModelo3D& p : estado.puntos)
            if (p.id() == *estado.moviendo)
                p = p.copyWith({.posicion = posicion, .normal = normal});
        // Copied before the reset empties it.
        estado.seleccionado = estado.moviendo;
        estado.moviendo.reset();
        return estado;
    }
    PuntoModelo3D nuevo(nuevoIdDiagrama(), posicion, normal,
                        u"Punto "_s + QString::number(estado.puntos.size() + 1));
    // The id is read before the move hands the point over to the list.
    estado.seleccionado = nuevo.id();
    estado.puntos.append(std::move(nuevo));
    return estado;
}

EstadoPuntos3D quitarPunto3D(EstadoPuntos3D estado, const QString& id)
{
    estado.puntos.removeIf([&](const PuntoModelo3D& p) { return p.id() == id; });
    if (estado.seleccionado == id)
        estado.seleccionado.reset();
    if (estado.moviendo == id)
        estado.moviendo.reset();
    return estado;
}

EstadoPuntos3D moverPunto3D(EstadoPuntos3D estado, const QString& id)
{
    if (estado.moviendo == id)
        estado.moviendo.reset();
    else
        estado.moviendo = id;
    estado.seleccionado = id;
    return estado;
}

PuntoModelo3D conFuente3D(const PuntoModelo3D& punto, const ReferenciaParametro& fuente)
{
    PuntoModelo3D::Cambios c{.fuente = fuente};
    // "Punto 3" gives way to the source's name; a label such as "Bomba" stays.
    if (esEtiquetaAutomatica3D(punto.etiqueta()) && !fuente.nombre().isEmpty())
        c.etiqueta = fuente.nombre();
    return punto.copyWith(c);
}
