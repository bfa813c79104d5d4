/*
 * Builds the keys that name codes and groups, and composes from the loaded data the list of tiles
 * for one level or one search. componerNivelQr picks the groups and codes, wraps each in an item
 * with its key and, outside a search, sorts the items by pin time and by the saved order of the
 * context. Keys are the common currency: fechaFijado and admite turn a key back into an id and
 * look it up in the same DatosQr.
 */
#include "NivelQr.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/OrdenTarjetas.h"

using namespace Qt::StringLiterals;

QString claveQr(qint64 id)
{
    return u"qr:"_s + QString::number(id);
}

QString claveGrupoQr(qint64 id)
{
    return u"grupo:"_s + QString::number(id);
}

bool esClaveGrupoQr(const QString& clave)
{
    return clave.startsWith(u"grupo:"_s);
}

// The prefix is not checked, so "grupo:12" and "x:12" both give 12; callers that care about the
// kind must test it themselves. "qr:" gives nothing, because an empty number does not parse.
std::optional<qint64> idDeClaveQr(const QString& clave)
{
    const qsizetype dos = clave.indexOf(u':');
    if (dos < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 id = QStringView(clave).mid(dos + 1).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString normalizarBusquedaQr(const QString& texto)
{
    // Form D splits an accented letter into its base and a combining mark, and the loop drops the
    // marks: "Camión" becomes "camion" and "ñ" becomes "n".
    const QString d = texto.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c);
    return r;
}

const CodigoQr* DatosQr::codigo(qint64 id) const
{
    for (const CodigoQr& q : codigos)
        if (q.id == id)
            return &q;
    return nullptr;
}

QList<CodigoQr> DatosQr::delSubarbol(qint64 grupoId) const
{
    const QSet<qint64> dentro = arbol.subarbol(grupoId);
    QList<CodigoQr> r;
    for (const CodigoQr& q : codigos)
        if (q.grupoId && dentro.contains(*q.grupoId))
            r << q;
    return r;
}

std::optional<QDateTime> DatosQr::fechaFijado(const QString& clave) const
{
    const auto id = idDeClaveQr(clave);
    if (!id)
        return std::nullopt;
    if (esClaveGrupoQr(clave)) {
        const GrupoQr* g = arbol.grupo(*id);
        return g ? g->fijadoEn : std::nullopt;
    }
    const CodigoQr* q = codigo(*id);
    return q ? q->fijadoEn : std::nullopt;
}

bool DatosQr::admite(const QString& clave, std::optional<qint64> destino) const
{
    const auto id = idDeClaveQr(clave);
    if (!id)
        return false;
    if (esClaveGrupoQr(clave)) {
        const GrupoQr* g = arbol.grupo(*id);
        // A group may not move into its own subtree, which would make it its own ancestor, nor to
        // the parent it already has.
        return g && g->padreId != destino && (!destino || !arbol.subarbol(*id).contains(*destino));
    }
    // Needed because idDeClaveQr accepts any prefix.
    if (!clave.startsWith(u"qr:"_s))
        return false;
    const CodigoQr* q = codigo(*id);
    return q && q->grupoId != destino;
}

QStringList NivelQr::claves() const
{
    QStringList r;
    for (const ItemNivelQr& i : items)
        r << i.clave;
    return r;
}

NivelQr componerNivelQr(const DatosQr& datos, std::optional<qint64> actual, const QString& busqueda)
{
    NivelQr nivel;
    nivel.contexto = contextoQr(actual);
    const QString buscado = normalizarBusquedaQr(busqueda);
    nivel.busqueda = !buscado.isEmpty();
    QList<GrupoQr> grupos;
    QList<CodigoQr> codigos;
    if (nivel.busqueda) {
        for (const GrupoQr& g : datos.arbol.grupos())
            if (normalizarBusquedaQr(g.nombre).contains(buscado))
                grupos << g;
        // The space keeps a match from spanning the end of the name and the start of the
        // destination.
        for (const CodigoQr& q : datos.codigos)
            if (normalizarBusquedaQr(q.nombre + u' ' + q.destino()).contains(buscado))
                codigos << q;
    } else {
        grupos = datos.arbol.hijos(actual);
        for (const CodigoQr& q : datos.codigos)
            if (q.grupoId == actual)
                codigos << q;
    }
    for (const GrupoQr& g : ordenadosPorNombre(grupos)) {
        ItemNivelQr i{claveGrupoQr(g.id), g, std::nullopt, std::nullopt};
        if (nivel.busqueda)
            i.ubicacion = datos.arbol.textoRuta(g.padreId);
        nivel.items << i;
    }
    for (const CodigoQr& q : codigos) {
        ItemNivelQr i{claveQr(q.id), std::nullopt, q, std::nullopt};
        if (nivel.busqueda)
            i.ubicacion = datos.arbol.textoRuta(q.grupoId);
        nivel.items << i;
    }
    // Search results stay as composed; the saved order belongs to one context, while a search
    // crosses the whole tree.
    if (nivel.busqueda)
        return nivel;
    const QStringList orden = OrdenTarjetas::ordenarClaves(
        nivel.claves(), [&datos](const QString& c) { return datos.fechaFijado(c); },
        datos.ordenes.value(nivel.contexto));
    // The ordering works on keys alone, so the items are indexed by key and then rebuilt in that
    // sequence.
    QHash<QString, ItemNivelQr> porClave;
    for (const ItemNivelQr& i : nivel.items)
        porClave.insert(i.clave, i);
    nivel.items.clear();
    for (const QString& c : orden)
        nivel.items << porClave.value(c);
    return nivel;
}
