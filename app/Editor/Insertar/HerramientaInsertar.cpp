/*
 * Turns the full tool list into what the insert menu shows, handing back positions in the list it
 * receives instead of copies of the tools. Recent choices are kept as ids in one list per process,
 * and _recientesVisibles turns them back into positions. The last two functions size the grid.
 */
#include "HerramientaInsertar.h"

#include "Editor/Comun/NormalizarBusqueda.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace MenuInsertar {

namespace {
QStringList& recientes()
{
    static QStringList lista;
    return lista;
}
} // namespace

QString _idDe(const HerramientaInsertar& herramienta)
{
    return herramienta.categoria + u'/' + herramienta.nombre;
}

const QStringList& _recientes()
{
    return recientes();
}

void anotarReciente(const HerramientaInsertar& herramienta)
{
    QStringList& lista = recientes();
    const QString id = _idDe(herramienta);
    // Dropping an earlier copy first keeps an id in the list at most once, so choosing a tool
    // again moves it forward without pushing another one out.
    lista.removeAll(id);
    lista.prepend(id);
    while (lista.size() > maximoRecientes)
        lista.removeLast();
}

void olvidarRecientes()
{
    recientes().clear();
}

QStringList _categorias(const QList<HerramientaInsertar>& herramientas)
{
    QStringList categorias;
    for (const HerramientaInsertar& h : herramientas)
        if (!categorias.contains(h.categoria))
            categorias.append(h.categoria);
    return categorias;
}

bool _coincide(const HerramientaInsertar& herramienta, const QString& consulta)
{
    if (consulta.isEmpty())
        return true;
    // The fields are searched as one string, so a query can also match across the end of one and
    // the start of the next.
    const QString texto = herramienta.nombre + u' ' + herramienta.descripcion + u' ' + herramienta.categoria +
                          u' ' + herramienta.palabras.join(u' ');
    return BusquedaEditor::_normalizar(texto).contains(consulta);
}

QList<int> _recientesVisibles(const QList<HerramientaInsertar>& herramientas)
{
    QList<int> indices;
    for (const QString& id : _recientes()) {
        for (int i = 0; i < herramientas.size(); ++i) {
            if (_idDe(herramientas[i]) == id) {
                indices.append(i);
                break;
            }
        }
    }
    return indices;
}

QList<int> _visibles(const QList<HerramientaInsertar>& herramientas, const QString& consulta,
                     const QString& seccion)
{
    QList<int> indices;
    if (!consulta.isEmpty()) {
        for (int i = 0; i < herramientas.size(); ++i)
            if (_coincide(herramientas[i], consulta))
                indices.append(i);
        return indices;
    }
    if (seccion == seccionRecientes)
        return _recientesVisibles(herramientas);
    for (int i = 0; i < herramientas.size(); ++i)
        if (seccion == seccionTodas || herramientas[i].categoria == seccion)
            indices.append(i);
    return indices;
}

QStringList ordenSecciones(const QList<HerramientaInsertar>& herramientas)
{
    QStringList orden{seccionTodas};
    if (!_recientes().isEmpty())
        orden.append(seccionRecientes);
    orden.append(_categorias(herramientas));
    return orden;
}

QString seccionVecina(const QList<HerramientaInsertar>& herramientas, const QString& actual, bool adelante)
{
    const QStringList orden = ordenSecciones(herramientas);
    const int n = static_cast<int>(orden.size());
    const int i = static_cast<int>(orden.indexOf(actual));
    // The added n lifts the negative remainder C++ gives when going back from 0: with n = 4, -1 %
    // 4 is -1 and ends as 3. n is at least 1 because seccionTodas is in the order.
    const int j = ((i + (adelante ? 1 : -1)) % n + n) % n;
    return orden[j];
}

int columnasPara(double ancho)
{
    // 160 is a 150 card plus its 10 gap; the + 10 makes up for the last card having no gap. A
    // width of 700 gives 678 / 160 = 4.2, so 4 columns, and anchoTarjeta then gives 159.5.
    return std::max(1, static_cast<int>(std::floor((ancho - 32 + 10) / 160)));
}

double anchoTarjeta(double ancho, int columnas)
{
    return (ancho - 32 - (columnas - 1) * 10.0) / columnas;
}

} // namespace MenuInsertar
