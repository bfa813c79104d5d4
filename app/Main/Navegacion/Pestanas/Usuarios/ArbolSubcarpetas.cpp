/*
 * Turns a flat list of folder rows into the tree under one root and answers questions about
 * permissions, expansion and search. construir gives each reached folder a position shared by the
 * parallel lists of rows, lowercase names, children and remembered matches; _porId translates an
 * id into that position. cambiarBusqueda forgets the matches, and _enRama works them out again as
 * branches are asked for. Permission changes stay in memory, and cambiarPermiso returns the ids
 * involved to its caller.
 */
#include "ArbolSubcarpetas.h"

#include "ReglasUsuarios.h"

#include <QQueue>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

ArbolSubcarpetas ArbolSubcarpetas::construir(const QString& raizId, const QList<Fila>& carpetas,
                                             const QHash<QString, bool>& acceso,
                                             const QHash<QString, bool>& porGrupo)
{
    ArbolSubcarpetas a;
    a._raizId = raizId;
    // Índice de las filas y las hijas de cada padre en el orden de lectura.
    // Con miles de carpetas, los diccionarios con su tamaño desde el principio no se rehacen al crecer.
    const qsizetype n = carpetas.size();
    QHash<QString, qsizetype> indice;
    QHash<QString, QStringList> hijasDe;
    indice.reserve(n);
    hijasDe.reserve(n);
    a._porId.reserve(n);
    a._hijos.reserve(n);
    a._permisos.reserve(n);
    a._porGrupo.reserve(n);
    a._expandidos.reserve(n);
    a._carpetas.reserve(n);
    a._minusculas.reserve(n);
    for (qsizetype i = 0; i < carpetas.size(); ++i) {
        const QString id = ReglasUsuarios::texto(carpetas[i], "id");
        // Rows without an id are skipped, and of several with the same id the first one wins.
        if (id.isEmpty() || indice.contains(id))
            continue;
        indice.insert(id, i);
        // A row with no parent hangs from nothing, so the walk never reaches it and it stays out
        // of the tree.
        const QString p = ReglasUsuarios::texto(carpetas[i], "parent_id");
        if (!p.isEmpty())
            hijasDe[p].append(id);
    }
    // A lo ancho desde la raíz; una carpeta alcanzada no se vuelve a poner en la cola, así que un ciclo
    // guardado en los padres termina.
    QSet<QString> alcanzadas{raizId};
    alcanzadas.reserve(n + 1);
    QQueue<QString> cola;
    cola.enqueue(raizId);
    while (!cola.isEmpty()) {
        const QString actual = cola.dequeue();
        for (const QString& h : hijasDe.value(actual)) {
            if (alcanzadas.contains(h))
                continue;
            alcanzadas.insert(h);
            cola.enqueue(h);
            const Fila& fila = carpetas[indice.value(h)];
            // The position is the list size before appending, so the first folder reached gets 0.
            // The row and its lowercase name must be appended together to keep the positions
            // aligned.
            a._porId.insert(h, a._carpetas.size());
            a._carpetas.append(fila);
            a._minusculas.append(ReglasUsuarios::texto(fila, "nombre").toLower());
            // A folder missing from the given tables counts as false; entries for folders outside
            // the tree are ignored.
            a._permisos.insert(h, acceso.value(h, false));
            a._porGrupo.insert(h, porGrupo.value(h, false));
            a._expandidos.insert(h, false);
            a._hijos[actual].append(h);
        }
    }
    a._raices = a._hijos.value(raizId);
    a._hijasPorPosicion.resize(a._carpetas.size());
    // Child ids become positions, so searching needs no hash lookups. The root has no position of
    // its own, which is why its children go to a separate list.
    for (auto i = a._hijos.cbegin(); i != a._hijos.cend(); ++i) {
        QList<qsizetype> posiciones;
        posiciones.reserve(i.value().size());
        for (const QString& h : i.value())
            posiciones.append(a._porId.value(h));
        if (i.key() == raizId)
            a._raicesPorPosicion = std::move(posiciones);
        else
            a._hijasPorPosicion[a._porId.value(i.key())] = std::move(posiciones);
    }
    // -1 means not worked out yet, 0 no match in the branch and 1 a match.
    a._coincidencias.fill(-1, a._carpetas.size());
    return a;
}

QString ArbolSubcarpetas::nombre(const QString& id) const
{
    const auto i = _porId.constFind(id);
    return i == _porId.cend() ? QString() : ReglasUsuarios::texto(_carpetas[*i], "nombre");
}

QString ArbolSubcarpetas::padre(const QString& id) const
{
    const auto i = _porId.constFind(id);
    return i == _porId.cend() ? QString() : ReglasUsuarios::texto(_carpetas[*i], "parent_id");
}

// Changes this folder alone, without marking its parents as cambiarPermiso does.
void ArbolSubcarpetas::ponerPermiso(const QString& id, bool valor)
{
    if (_porId.contains(id))
        _permisos.insert(id, valor);
}

int ArbolSubcarpetas::totalConPermiso() const
{
    int n = 0;
    for (auto i = _permisos.cbegin(); i != _permisos.cend(); ++i)
        n += i.value() ? 1 : 0;
    return n;
}

void ArbolSubcarpetas::cambiarBusqueda(const QString& texto)
{
    // Remembered matches hold for one search text only; keeping them would filter by the previous
    // one.
    _coincidencias.fill(-1);
    _recordadas = 0;
    _busqueda = texto;
    _busquedaMinusculas = texto.toLower();
    // A text of blanks only does not filter.
    _buscando = !texto.trimmed().isEmpty();
}

bool ArbolSubcarpetas::coincideBusqueda(const QString& id) const
{
    if (!_buscando)
        return true;
    const auto i = _porId.constFind(id);
    return i != _porId.cend() && _minusculas[*i].contains(_busquedaMinusculas);
}

bool ArbolSubcarpetas::coincideEnRama(const QString& id) const
{
    if (!buscando())
        return true;
    const auto i = _porId.constFind(id);
    if (i != _porId.cend())
        return _enRama(*i);
    // The root has no name to compare, so it matches when any of its branches does. Any other
    // unknown id does not.
    if (id != _raizId)
        return false;
    for (const qsizetype h : _raicesPorPosicion)
        if (_enRama(h))
            return true;
    return false;
}

// True if the folder or any descendant contains the text. With "Obras" > "2024" > "Planos" and the
// search "plan", "Planos" matches by name and the two above it through it. Each result is
// remembered, so a whole repaint computes each folder at most once per search.
bool ArbolSubcarpetas::_enRama(qsizetype i) const
{
    if (_coincidencias[i] >= 0)
        return _coincidencias[i] == 1;
    bool r = _minusculas[i].contains(_busquedaMinusculas);
    if (!r)
        for (const qsizetype h : _hijasPorPosicion[i])
            if (_enRama(h)) {
                r = true;
                break;
            }
    _coincidencias[i] = r ? 1 : 0;
    ++_recordadas;
    return r;
}

QStringList ArbolSubcarpetas::raicesVisibles() const
{
    QStringList r;
    // _raices and _raicesPorPosicion have the same order, so k names the same folder in both.
    for (qsizetype k = 0; k < _raicesPorPosicion.size(); ++k)
        if (!buscando() || _enRama(_raicesPorPosicion[k]))
            r.append(_raices[k]);
    return r;
}

QStringList ArbolSubcarpetas::hijosVisibles(const QString& id) const
{
    if (id == _raizId)
        return raicesVisibles();
    const auto i = _porId.constFind(id);
    if (i == _porId.cend())
        return {};
    QStringList r;
    const QList<qsizetype>& hijas = _hijasPorPosicion[*i];
    const QStringList todas = _hijos.value(id);
    for (qsizetype k = 0; k < hijas.size(); ++k)
        if (!buscando() || _enRama(hijas[k]))
            r.append(todas[k]);
    return r;
}

bool ArbolSubcarpetas::mostradoExpandido(const QString& id) const
{
    // A search shows folders open without touching their saved state, which applies again when the
    // text is cleared.
    return expandidoGuardado(id) || !_busqueda.isEmpty();
}

void ArbolSubcarpetas::alternar(const QString& id)
{
    if (_porId.contains(id))
        _expandidos.insert(id, !expandidoGuardado(id));
}

void ArbolSubcarpetas::expandirTodo(bool valor)
{
    for (auto i = _expandidos.begin(); i != _expandidos.end(); ++i)
        i.value() = valor;
}

QStringList ArbolSubcarpetas::marcarPadres(const QString& id)
{
    QStringList marcados;
    QString actual = id;
    // Cada antepasado se mira una vez: un ciclo no puede llegar aquí (el recorrido no lo sigue), pero la
    // subida no depende de ello.
    QSet<QString> vistos{id};
    while (true) {
        // Climbs until a parent already has permission, without looking above it. In A > B > C
        // with only A allowed, marking C adds B and stops at A.
        const QString p = padre(actual);
        if (p.isEmpty() || p == _raizId || !_porId.contains(p) || vistos.contains(p) || permiso(p))
            break;
        vistos.insert(p);
        _permisos.insert(p, true);
        marcados.append(p);
        actual = p;
    }
    return marcados;
}

QStringList ArbolSubcarpetas::cambiarPermiso(const QString& id, bool valor)
{
    if (!_porId.contains(id))
        return {};
    _permisos.insert(id, valor);
    // Granting also marks the parents, nearest first, and the folder itself goes last: for C
    // above, the result is B, C. Revoking returns only the folder and leaves parents and children
    // as they were.
    QStringList escrituras = valor ? marcarPadres(id) : QStringList();
    escrituras.append(id);
    return escrituras;
}
