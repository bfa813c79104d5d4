/*
 * Turns what was read from the cloud for an installation into the rows, counts and highlights the
 * selector shows. MemoriaSelector holds a shared Catalogo per user and installation, and empties
 * itself when the session's user changes. guardarParametros stores a device's reply beside its
 * normalised search texts; recontar then walks both in one pass and yields row indices instead of
 * copied parameters. The rules take the catalogue as const and expect a search text that has
 * already been through normalizarBusqueda.
 */
#include "CatalogoSelector.h"

#include "Editor/Comun/NormalizarBusqueda.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

using namespace Qt::StringLiterals;

namespace SelectorParametros {

namespace {

// Nombre, un blanco y descripción: el texto en que se busca.
QString textoBusquedaParametro(const ParametroControl& p)
{
    // The blank keeps a match from running from the name into the description: "ab" and "cd" give
    // "ab cd", where "bc" is not found.
    return BusquedaEditor::_normalizar(QString(p.nombre + u' ' + p.descripcion));
}

} // namespace

QString FilaSelector::clave() const
{
    return control.uuid + u'|' + QString::number(parametro.id);
}

QString etiquetaFiltro(Filtro filtro)
{
    switch (filtro) {
    case Filtro::todos:
        return u"Todos"_s;
    case Filtro::lecturas:
        return u"Lecturas"_s;
    case Filtro::consignas:
        return u"Consignas"_s;
    case Filtro::comandos:
        return u"Comandos"_s;
    case Filtro::configuracion:
        return u"Configuración"_s;
    case Filtro::estado:
        return u"Estado"_s;
    case Filtro::alarmas:
        return u"Alarmas"_s;
    }
    return {};
}

bool admite(Filtro filtro, const ParametroControl& parametro)
{
    const auto c = parametro.categoria;
    switch (filtro) {
    case Filtro::todos:
        return true;
    case Filtro::lecturas:
        return c == CategoriaParametro::entradaAnalogica;
    case Filtro::consignas:
        return c == CategoriaParametro::consigna;
    case Filtro::comandos:
        return c == CategoriaParametro::comando;
    case Filtro::configuracion:
        return c == CategoriaParametro::configuracion;
    case Filtro::estado:
        return c == CategoriaParametro::estado || c == CategoriaParametro::salidaDigital ||
               c == CategoriaParametro::otra;
    case Filtro::alarmas:
        return c == CategoriaParametro::alarma;
    }
    return false;
}

// ─── Catalogo ───────────────────────────────────────────────────────────────────────────────────

bool Catalogo::caducado() const
{
    // Milliseconds are scaled to the unit of vidaMicrosegundos: at 300,000 ms the result equals
    // the limit and the catalogue is still valid, at 300,001 ms it has expired.
    const qint64 microsegundos = creado.msecsTo(Reloj::actual().ahora()) * 1000;
    return microsegundos > vidaMicrosegundos;
}

void Catalogo::guardarParametros(const QString& equipo, ResultadoParametros respuesta)
{
    QList<QString> textos;
    if (respuesta.ok()) {
        textos.reserve(respuesta.valor().size());
        for (const ParametroControl& p : respuesta.valor())
            textos.append(textoBusquedaParametro(p));
    }
    // Inserted on an error too, as an empty list, so the texts of an earlier reply do not outlive
    // it.
    textosBusqueda.insert(equipo, std::move(textos));
    // Moved last, because the loop above still reads the reply.
    parametros.insert(equipo, std::move(respuesta));
}

// ─── MemoriaSelector ────────────────────────────────────────────────────────────────────────────

MemoriaSelector& MemoriaSelector::instancia()
{
    // Created on first use and never deleted, so no destructor of this QObject runs while the
    // process shuts down.
    static MemoriaSelector* memoria = new MemoriaSelector;
    return *memoria;
}

void MemoriaSelector::seguirSesion(AuthBackend* auth)
{
    // Without this, session changes of the previous backend would keep reaching this object.
    if (_auth)
        disconnect(_auth, nullptr, this, nullptr);
    _auth = auth;
    if (auth)
        connect(auth, &AuthBackend::cambioSesion, this, [this] { _alCambiarSesion(); });
    // The new backend may already have another user, and no signal announces that.
    _alCambiarSesion();
}

// Not a plain getter: if the user has changed since the last call, it empties the whole memory
// before answering.
QString MemoriaSelector::usuario()
{
    // Por si un aviso de la sesión no llegó: la clave siempre es del usuario de ahora.
    _alCambiarSesion();
    return _usuario;
}

void MemoriaSelector::_alCambiarSesion()
{
    // With no backend or no session the id is empty, so logging out counts as a change of user. A
    // new session of the same user keeps the memory.
    const QString ahora = _auth && _auth->sesionActual() ? _auth->sesionActual()->usuarioId() : QString();
    if (ahora == _usuario)
        return;
    vaciar();
    _usuario = ahora;
}

std::pair<QString, QString> MemoriaSelector::_llave(const QString& cloud)
{
    // Going through usuario() makes each lookup or store check the session first, so the maps may
    // be emptied just before they are searched.
    return {usuario(), cloud};
}

std::shared_ptr<Catalogo> MemoriaSelector::catalogo(const QString& cloud)
{
    const auto it = _cache.find(_llave(cloud));
    // An expired catalogue is returned like any other; checking caducado() is up to the caller.
    return it == _cache.end() ? nullptr : it->second;
}

void MemoriaSelector::guardar(const QString& cloud, std::shared_ptr<Catalogo> catalogo)
{
    // Filed under the user of this moment, not the one it was requested for, which is why a late
    // reply has to compare generacion() first.
    _cache[_llave(cloud)] = std::move(catalogo);
}

std::optional<QString> MemoriaSelector::ultimoEquipo(const QString& cloud)
{
    const auto it = _ultimoEquipo.find(_llave(cloud));
    if (it == _ultimoEquipo.end())
        return std::nullopt;
    return it->second;
}

void MemoriaSelector::recordarEquipo(const QString& cloud, const QString& equipo)
{
    _ultimoEquipo[_llave(cloud)] = equipo;
}

void MemoriaSelector::vaciar()
{
    // This releases only the memory's own reference: a catalogue held elsewhere stays alive
    // through its shared_ptr.
    _cache.clear();
    _ultimoEquipo.clear();
    ++_generacion;
}

// ─── Reglas puras ───────────────────────────────────────────────────────────────────────────────

QList<ControlDravium> equiposOfrecidos(const Catalogo& catalogo, const std::optional<QString>& modelo)
{
    // Tests presence, not content: a modelo that holds an empty text still filters.
    if (!modelo)
        return catalogo.controles;
    QList<ControlDravium> lista;
    for (const ControlDravium& c : catalogo.controles)
        if (c.library == modelo)
            lista.append(c);
    return lista;
}

QList<ParametroControl> parametrosDeEquipo(const Catalogo& catalogo, const QString& equipo,
                                           bool soloAjustables)
{
    const auto it = catalogo.parametros.constFind(equipo);
    // A list not yet received and a failed one look the same to the caller: both give an empty
    // list.
    if (it == catalogo.parametros.cend() || !it->ok())
        return {};
    if (!soloAjustables)
        return it->valor();
    QList<ParametroControl> lista;
    for (const ParametroControl& p : it->valor())
        if (p.categoria.esAjustable())
            lista.append(p);
    return lista;
}

std::optional<QString> equipoInicial(const QList<ControlDravium>& ofrecidos,
                                     const std::optional<QString>& recordado)
{
    // The remembered device may be absent from the offered ones, for instance when a model narrows
    // them; then the first one is used.
    if (recordado)
        for (const ControlDravium& c : ofrecidos)
            if (c.uuid == *recordado)
                return c.uuid;
    if (ofrecidos.isEmpty())
        return std::nullopt;
    return ofrecidos.first().uuid;
}

bool coincide(const ParametroControl& parametro, const QString& busqueda)
{
    return busqueda.isEmpty() || textoBusquedaParametro(parametro).contains(busqueda);
}

QString normalizarBusqueda(const QString& texto)
{
    // Trimming turns a field holding only blanks into an empty search, which recontar treats as no
    // search.
    return BusquedaEditor::_normalizar(texto).trimmed();
}

QString Recuento::claveFila(int i) const
{
    // Must keep the same format as FilaSelector::clave, for example "abc|7"; it is built here
    // without copying the row.
    return equipoDeFila(i).uuid + u'|' + QString::number(parametroDeFila(i).id);
}

QList<FilaSelector> Recuento::filas() const
{
    QList<FilaSelector> lista;
    lista.reserve(indices.size());
    for (int i = 0; i < numeroFilas(); ++i)
        lista.append(fila(i));
    return lista;
}

Recuento recontar(const Catalogo& catalogo, const Consulta& consulta)
{
    // Los filtros que admiten cada categoría, una vez.
    std::array<std::array<bool, 7>, 8> admitidos{};
    // The enum values index this table directly, so a new category or filter needs larger
    // dimensions here, and a new filter also a larger porFiltro.
    for (const CategoriaParametro c : CategoriaParametro::valores()) {
        ParametroControl muestra;
        // The category is enough for the sample, since admite reads nothing else.
        muestra.categoria = c;
        for (const Filtro f : filtros)
            admitidos[static_cast<std::size_t>(c)][static_cast<std::size_t>(f)] = admite(f, muestra);
    }
    Recuento r;
    r.equipos = equiposOfrecidos(catalogo, consulta.modelo);
    const bool buscando = !consulta.busqueda.isEmpty();
    r.porEquipo.reserve(r.equipos.size());
    r.atenuado.reserve(r.equipos.size());
    r.listas.reserve(r.equipos.size());
    const auto filtro = static_cast<std::size_t>(consulta.filtro);
    for (int e = 0; e < r.equipos.size(); ++e) {
        const ControlDravium& equipo = r.equipos[e];
        const auto it = catalogo.parametros.constFind(equipo.uuid);
        // A search takes rows from all the offered devices; without one, just the chosen device
        // adds rows and filter counts.
        const bool considerado = buscando || (consulta.equipo && *consulta.equipo == equipo.uuid);
        int cuenta = 0;
        if (it != catalogo.parametros.cend() && it->ok()) {
            r.listas.append(it->valor());
            // Bound as const so that indexing it does not detach the list shared with the
            // catalogue.
            const QList<ParametroControl>& lista = r.listas.last();
            const auto textos = catalogo.textosBusqueda.constFind(equipo.uuid);
            // Texts that are missing or do not match the list in length are not used; coincide
            // then builds the text for each parameter.
            const bool conTextos = textos != catalogo.textosBusqueda.cend() && textos->size() == lista.size();
            for (int i = 0; i < lista.size(); ++i) {
                const ParametroControl& p = lista[i];
                if (consulta.soloAjustables && !p.categoria.esAjustable())
                    continue;
                // Counted before the search test, so the total stays the same while the user
                // types.
                ++r.parametros;
                if (buscando &&
                    !(conTextos ? (*textos)[i].contains(consulta.busqueda) : coincide(p, consulta.busqueda)))
                    continue;
                // Counted after the search but before the filter, so changing the filter does not
                // alter a device's count.
                ++cuenta;
                if (!considerado)
                    continue;
                const auto& suyos = admitidos[static_cast<std::size_t>(p.categoria)];
                for (std::size_t f = 0; f < suyos.size(); ++f)
                    r.porFiltro[f] += suyos[f] ? 1 : 0;
                if (suyos[filtro])
                    r.indices.append({e, i});
            }
        } else {
            // The empty placeholder keeps listas aligned with equipos; without it the indices of
            // later devices would point to the wrong list.
            r.listas.append(QList<ParametroControl>{});
        }
        r.porEquipo.append(cuenta);
        r.atenuado.append(buscando && cuenta == 0);
    }
    return r;
}

QList<FilaSelector> filasListadas(const Catalogo& catalogo, const Consulta& consulta)
{
    return recontar(catalogo, consulta).filas();
}

QList<TrozoResaltado> resaltado(const QString& texto, const QString& busqueda)
{
    if (busqueda.isEmpty())
        return {{texto, false}};
    const QString normal = BusquedaEditor::_normalizar(texto);
    // Positions found in the normalised text are used to cut the original, which is valid only
    // while both have the same length.
    if (normal.size() != texto.size())
        return {{texto, false}};
    QList<TrozoResaltado> trozos;
    qsizetype desde = 0;
    while (true) {
        // Searching "ab" in "abcab" finds 0 and then 3, giving "ab" marked, "c" plain and "ab"
        // marked. Matches do not overlap: "aa" in "aaa" marks the first two letters and leaves "a"
        // plain.
        const qsizetype en = normal.indexOf(busqueda, desde);
        if (en < 0)
            break;
        if (en > desde)
            trozos.append({texto.mid(desde, en - desde), false});
        trozos.append({texto.mid(en, busqueda.size()), true});
        desde = en + busqueda.size();
    }
    // The second condition covers an empty text, so the result has at least one piece.
    if (desde < texto.size() || trozos.isEmpty())
        trozos.append({texto.mid(desde), false});
    return trozos;
}

} // namespace SelectorParametros
