/*
 * Answers questions about a flat list of QR groups linked by parent id, and prepares names for
 * display and for saving. The constructor indexes positions by id; upward walks use that index,
 * while downward searches scan the list.
 */
#include "ArbolGruposQr.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ArbolGruposQrInterno {

const QRegularExpression& prohibidos()
{
    // Built once, on first use. The + takes a whole run, so "a//b" becomes "a b" with one space.
    static const QRegularExpression re(uR"([\\/:*?"<>|]+)"_s);
    return re;
}

} // namespace ArbolGruposQrInterno

ArbolGruposQr::ArbolGruposQr(QList<GrupoQr> grupos) : _grupos(std::move(grupos))
{
    // With a repeated id the first group wins the lookup, though hijos still returns both.
    for (qsizetype i = 0; i < _grupos.size(); ++i)
        if (!_indice.contains(_grupos[i].id))
            _indice.insert(_grupos[i].id, i);
}

const GrupoQr* ArbolGruposQr::grupo(qint64 id) const
{
    const auto i = _indice.constFind(id);
    return i == _indice.cend() ? nullptr : &_grupos[*i];
}

QList<GrupoQr> ArbolGruposQr::hijos(std::optional<qint64> sitio) const
{
    QList<GrupoQr> r;
    for (const GrupoQr& g : _grupos)
        if (g.padreId == sitio)
            r << g;
    return r;
}

QList<GrupoQr> ArbolGruposQr::ruta(std::optional<qint64> sitio) const
{
    QList<GrupoQr> r;
    const GrupoQr* g = sitio ? grupo(*sitio) : nullptr;
    // Climbing starts at the requested group, so the cap drops the topmost ancestors; a cycle
    // repeats groups until 64.
    while (g && r.size() < maximoRuta) {
        r.prepend(*g);
        g = g->padreId ? grupo(*g->padreId) : nullptr;
    }
    return r;
}

QSet<qint64> ArbolGruposQr::subarbol(qint64 id) const
{
    QSet<qint64> conjunto{id};
    QSet<qint64> frontera{id};
    while (!frontera.isEmpty()) {
        QSet<qint64> siguiente;
        // Goes down one level per pass; skipping ids already collected is what ends a cycle.
        for (const GrupoQr& g : _grupos)
            if (g.padreId && frontera.contains(*g.padreId) && !conjunto.contains(g.id)) {
                conjunto.insert(g.id);
                siguiente.insert(g.id);
            }
        frontera = std::move(siguiente);
    }
    return conjunto;
}

QString ArbolGruposQr::textoRuta(std::optional<qint64> sitio) const
{
    QStringList nombres;
    for (const GrupoQr& g : ruta(sitio))
        nombres << g.nombre;
    return nombres.join(QStringView(separadorRuta));
}

QString limpioQr(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(ArbolGruposQrInterno::prohibidos(), u" "_s);
    // Replacement can leave spaces at the ends: "/a/" becomes " a ", then "a".
    return t.trimmed();
}

QString nombreArchivoQr(const QString& nombre)
{
    QString t = nombre.trimmed();
    if (t.isEmpty())
        return u"Código QR"_s;
    t.replace(ArbolGruposQrInterno::prohibidos(), u" "_s);
    return u"QR "_s + t;
}

QList<GrupoQr> ordenadosPorNombre(QList<GrupoQr> grupos)
{
    // Equal names keep their incoming order, and accented initials sort after "z".
    std::stable_sort(grupos.begin(), grupos.end(), [](const GrupoQr& a, const GrupoQr& b) {
        return a.nombre.toLower() < b.nombre.toLower();
    });
    return grupos;
}
