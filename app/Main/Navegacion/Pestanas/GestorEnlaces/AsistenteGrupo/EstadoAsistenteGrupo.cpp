/*
 * Holds the in-memory state of a four-step group form and turns it into the JSON sent on saving.
 * Values come in from an optional row being edited, then from aplicarCarga with the links and
 * users, and then from aplicarPermisos, once or more per user. The step methods only move between
 * positions and work out errors from the current fields, so nothing about validity is stored.
 * Permissions are keyed by user id and then by installation id as text, and a separate set records
 * which installations each user's loads covered. parametrosGuardado crosses those maps with the
 * links selected at that moment.
 */
#include "EstadoAsistenteGrupo.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace EstadoAsistenteGrupoInterno {

// A field that is not found and one with no readable text both give an empty string, so callers
// cannot tell them apart.
QString textoDe(const Json& fila, const char* clave)
{
    const Json* v = RegistrosGestor::campo(fila, clave);
    return v ? RegistrosGestor::texto(*v).value_or(QString()) : QString();
}

// Gives nothing both when the field is not found and when its value does not read as an integer.
// The result is narrowed to int, so it suits small limits, not ids.
std::optional<int> enteroOpcional(const Json& fila, const char* clave)
{
    const Json* v = RegistrosGestor::campo(fila, clave);
    if (!v)
        return std::nullopt;
    const auto n = RegistrosGestor::entero(*v);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

// Steps are compared and advanced through their enum value, 0 for datos up to 3 for resumen.
// Reordering PasoGrupo therefore changes navigation as well as the loops that run up to
// PasosGrupo::total.
int indice(PasoGrupo p)
{
    return static_cast<int>(p);
}

} // namespace EstadoAsistenteGrupoInterno

using EstadoAsistenteGrupoInterno::enteroOpcional;
using EstadoAsistenteGrupoInterno::indice;
using EstadoAsistenteGrupoInterno::textoDe;

namespace PasosGrupo {

PasoAsistente asistente(PasoGrupo paso)
{
    switch (paso) {
    case PasoGrupo::datos:
        return {u"Datos del grupo"_s, u"Nombre, portada y visibilidad"_s, Iconos::carpeta};
    case PasoGrupo::enlaces:
        return {u"Enlaces"_s, u"Qué instalaciones reúne la carpeta"_s, IconoMaterial(0xe157)};
    case PasoGrupo::usuarios:
        return {u"Usuarios"_s, u"Quién la ve y con qué permisos"_s, IconoMaterial(0xe7fc)};
    // resumen leaves the switch and takes the return below, so there is a result for a value
    // outside the enum too.
    case PasoGrupo::resumen:
        break;
    }
    return {u"Resumen"_s, u"Revisa todo antes de guardar"_s, IconoMaterial(0xf0c5)};
}

const std::vector<PasoAsistente>& lista()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order must match PasoGrupo.
    static const std::vector<PasoAsistente> pasos = {
        asistente(PasoGrupo::datos), asistente(PasoGrupo::enlaces), asistente(PasoGrupo::usuarios),
        asistente(PasoGrupo::resumen)};
    return pasos;
}

} // namespace PasosGrupo

// Compares against the fixed names, exactly and with case. An unknown name reads as false, the
// same as a permission that is off.
bool IndicadoresPermiso::valor(const QString& nombre) const
{
    for (size_t i = 0; i < nombres.size(); ++i)
        if (nombre == QLatin1String(nombres[i]))
            return valores[i];
    return false;
}

// An unknown name changes nothing and gives no signal to the caller.
void IndicadoresPermiso::poner(const QString& nombre, bool valor)
{
    for (size_t i = 0; i < nombres.size(); ++i)
        if (nombre == QLatin1String(nombres[i]))
            valores[i] = valor;
}

bool IndicadoresPermiso::alguno() const
{
    return std::any_of(valores.begin(), valores.end(), [](bool v) { return v; });
}

// Without a row the defaults stand: empty texts, active, no cover. The parameter has already been
// moved from here, so the body must read _editar and not editar.
EstadoAsistenteGrupo::EstadoAsistenteGrupo(std::optional<Json> editar) : _editar(std::move(editar))
{
    if (!_editar)
        return;
    titulo = textoDe(*_editar, "titulo");
    descripcion = textoDe(*_editar, "descripcion");
    // imagenUrl stays empty unless the field holds a string, so a null in the row means no cover.
    if (const Json* u = RegistrosGestor::campo(*_editar, "imagen_url"); u && u->is_string())
        imagenUrl = QString::fromStdString(u->get<std::string>());
    activo = RegistrosGestor::activo(*_editar);
}

std::optional<qint64> EstadoAsistenteGrupo::idGrupo() const
{
    return _editar ? RegistrosGestor::idDe(*_editar) : std::nullopt;
}

// Reads the stored row again instead of imagenUrl, so it keeps giving the cover the group had when
// editing began, even after imagenUrl changes.
std::optional<QString> EstadoAsistenteGrupo::imagenUrlOriginal() const
{
    if (!_editar)
        return std::nullopt;
    const Json* u = RegistrosGestor::campo(*_editar, "imagen_url");
    if (!u || !u->is_string())
        return std::nullopt;
    return QString::fromStdString(u->get<std::string>());
}

bool EstadoAsistenteGrupo::tienePortada() const
{
    // A new image counts even if imagenQuitada is set; that flag only hides the existing URL. An
    // empty URL counts as no cover.
    return imagenNueva.has_value() || (!imagenQuitada && imagenUrl && !imagenUrl->isEmpty());
}

bool EstadoAsistenteGrupo::irA(PasoGrupo paso)
{
    if (paso == _pasoActual)
        return false;
    // Records the way the step moves: from usuarios (2) back to datos (0) gives -1, from datos to
    // enlaces gives 1. It must be worked out before _pasoActual is overwritten.
    _direccion = indice(paso) > indice(_pasoActual) ? 1 : -1;
    _pasosVisitados.insert(_pasoActual);
    _pasosVisitados.insert(paso);
    _pasoActual = paso;
    // Reaching the summary marks all steps as visited, even those jumped over, so that
    // pasoConError can flag any of them from then on.
    if (paso == PasoGrupo::resumen)
        _pasosVisitados = {PasoGrupo::datos, PasoGrupo::enlaces, PasoGrupo::usuarios, PasoGrupo::resumen};
    return true;
}

bool EstadoAsistenteGrupo::siguiente()
{
    // The guard keeps the cast below inside the enum: resumen plus one would be 4, which is no
    // step.
    if (_pasoActual == PasoGrupo::resumen)
        return false;
    return irA(static_cast<PasoGrupo>(indice(_pasoActual) + 1));
}

bool EstadoAsistenteGrupo::anterior()
{
    if (_pasoActual == PasoGrupo::datos)
        return false;
    return irA(static_cast<PasoGrupo>(indice(_pasoActual) - 1));
}

// Only the name is mandatory. Spaces alone count as empty, and the other steps give no errors even
// with nothing selected.
QStringList EstadoAsistenteGrupo::erroresDe(PasoGrupo paso) const
{
    if (paso == PasoGrupo::datos && titulo.trimmed().isEmpty())
        return {u"Falta el nombre del grupo"_s};
    return {};
}

std::vector<std::pair<PasoGrupo, QString>> EstadoAsistenteGrupo::todosLosErrores() const
{
    std::vector<std::pair<PasoGrupo, QString>> lista;
    for (int i = 0; i < PasosGrupo::total; ++i)
        for (const QString& e : erroresDe(static_cast<PasoGrupo>(i)))
            lista.emplace_back(static_cast<PasoGrupo>(i), e);
    return lista;
}

// For enlaces and usuarios this means that something was chosen, not that it was required. The
// summary is never complete, so pasosCompletos reaches 3 at most.
bool EstadoAsistenteGrupo::pasoCompleto(PasoGrupo paso) const
{
    switch (paso) {
    case PasoGrupo::datos:
        return erroresDe(paso).isEmpty();
    case PasoGrupo::enlaces:
        return !enlacesSeleccionados.isEmpty();
    case PasoGrupo::usuarios:
        return !usuariosSeleccionados.isEmpty();
    case PasoGrupo::resumen:
        break;
    }
    return false;
}

int EstadoAsistenteGrupo::pasosCompletos() const
{
    int n = 0;
    for (int i = 0; i < PasosGrupo::total; ++i)
        n += pasoCompleto(static_cast<PasoGrupo>(i)) ? 1 : 0;
    return n;
}

// The current step is left out so that it is not flagged while it is still being filled in, and so
// are steps not yet visited.
bool EstadoAsistenteGrupo::pasoConError(PasoGrupo paso) const
{
    return paso != _pasoActual && _pasosVisitados.contains(paso) && !erroresDe(paso).isEmpty();
}

std::optional<QString> EstadoAsistenteGrupo::errorNombre() const
{
    // Jumping from datos straight to usuarios does not show this message, although pasoConError
    // already flags datos in that case.
    if (!_pasosVisitados.contains(PasoGrupo::enlaces) && !_pasosVisitados.contains(PasoGrupo::resumen))
        return std::nullopt;
    const auto errores = erroresDe(PasoGrupo::datos);
    return errores.isEmpty() ? std::nullopt : std::optional<QString>(errores.first());
}

QString EstadoAsistenteGrupo::textoBusquedaEnlace(const Json& enlace)
{
    QString nombre;
    QString cliente;
    if (const Json* inst = RegistrosGestor::campo(enlace, "instalaciones"); inst && inst->is_object()) {
        nombre = textoDe(*inst, "nombre");
        cliente = textoDe(*inst, "cliente");
    }
    // The spaces keep the end of one field from running into the start of the next. Normalizing
    // here must match what enlacesFiltrados does to the typed filter, or the substring search
    // would miss.
    return RegistrosGestor::normalizar(textoDe(enlace, "titulo") + u' ' + nombre + u' ' + cliente);
}

// Replaces the available rows and both selections, so choices made earlier are lost. The
// permission maps are left alone.
void EstadoAsistenteGrupo::aplicarCarga(QList<Json> enlaces, QList<Json> usuarios,
                                        QList<qint64> seleccionados, QStringList miembros)
{
    enlacesDisponibles = std::move(enlaces);
    indiceEnlaces.clear();
    // A link without a readable id gets no index entry, so it is listed only while the filter is
    // empty.
    for (const Json& e : enlacesDisponibles)
        if (const auto id = RegistrosGestor::idDe(e))
            indiceEnlaces.insert(*id, textoBusquedaEnlace(e));
    enlacesSeleccionados.clear();
    // Drops repeated ids and keeps the order of first appearance. alternarEnlace relies on this,
    // since it removes a single occurrence.
    for (qint64 id : seleccionados)
        if (!enlacesSeleccionados.contains(id))
            enlacesSeleccionados.append(id);
    usuariosDisponibles = std::move(usuarios);
    miembros.removeDuplicates();
    // A copy of the members as they were loaded; adding or removing users later changes only
    // usuariosSeleccionados.
    usuariosOriginales = QSet<QString>(miembros.begin(), miembros.end());
    usuariosSeleccionados = miembros;
    cargando = false;
}

std::optional<Json> EstadoAsistenteGrupo::enlace(qint64 id) const
{
    // Returns a copy of the row. A row without an id compares as an empty optional and never
    // matches.
    for (const Json& e : enlacesDisponibles)
        if (RegistrosGestor::idDe(e) == id)
            return e;
    return std::nullopt;
}

QList<Json> EstadoAsistenteGrupo::enlacesFiltrados() const
{
    const QString q = RegistrosGestor::normalizar(filtroEnlaces);
    if (q.isEmpty())
        return enlacesDisponibles;
    QList<Json> lista;
    for (const Json& e : enlacesDisponibles) {
        const auto id = RegistrosGestor::idDe(e);
        if (id && indiceEnlaces.contains(*id) && indiceEnlaces.value(*id).contains(q))
            lista.append(e);
    }
    return lista;
}

void EstadoAsistenteGrupo::alternarEnlace(qint64 id)
{
    // removeOne returns false when the id was not there, and that is the case to add. Switching a
    // link off and on again moves it to the end: 3, 5, 8 becomes 3, 8, 5, and the saved list
    // follows that order.
    if (!enlacesSeleccionados.removeOne(id))
        enlacesSeleccionados.append(id);
}

std::vector<std::pair<QString, QString>> EstadoAsistenteGrupo::instalacionesDelGrupo() const
{
    std::vector<std::pair<QString, QString>> lista;
    // Walks the loaded links and not the selection, so the result follows their order and a
    // selected id with no loaded row contributes nothing.
    for (const Json& e : enlacesDisponibles) {
        const auto id = RegistrosGestor::idDe(e);
        if (!id || !enlacesSeleccionados.contains(*id))
            continue;
        const QString inst = RegistrosGestor::instalacionTexto(e);
        if (inst.isEmpty())
            continue;
        // Several links may share an installation; the first one seen sets the name.
        if (std::any_of(lista.begin(), lista.end(), [&](const auto& p) { return p.first == inst; }))
            continue;
        QString nombre;
        if (const Json* i = RegistrosGestor::campo(e, "instalaciones"); i && i->is_object())
            nombre = textoDe(*i, "nombre");
        lista.emplace_back(inst, nombre);
    }
    return lista;
}

// A selected id with no row among the loaded users does not appear here, but parametrosGuardado
// still sends it.
QList<Json> EstadoAsistenteGrupo::usuariosElegidos() const
{
    QList<Json> lista;
    for (const Json& u : usuariosDisponibles)
        if (usuariosSeleccionados.contains(textoDe(u, "id")))
            lista.append(u);
    return lista;
}

QList<Json> EstadoAsistenteGrupo::candidatosPicker() const
{
    QList<Json> lista;
    for (const Json& u : usuariosDisponibles)
        if (!usuariosSeleccionados.contains(textoDe(u, "id")))
            lista.append(u);
    return lista;
}

void EstadoAsistenteGrupo::anadirUsuario(const QString& id)
{
    if (!usuariosSeleccionados.contains(id))
        usuariosSeleccionados.append(id);
}

// Only membership changes. Permissions already loaded for the user stay in the maps, so adding the
// user back finds them.
void EstadoAsistenteGrupo::quitarUsuario(const QString& id)
{
    usuariosSeleccionados.removeAll(id);
}

QList<qint64> EstadoAsistenteGrupo::instalacionesSinCargar(const QString& usuario) const
{
    QList<qint64> lista;
    // A user with no load yet gets an empty set, so the whole group is pending. With group
    // installations 4, 7 and 9 and loads covering 4 and 9, the result is just 7.
    const auto cubiertas = instalacionesCargadas.value(usuario);
    for (const auto& [id, nombre] : instalacionesDelGrupo())
        if (!cubiertas.contains(id))
            lista.append(id.toLongLong());
    return lista;
}

void EstadoAsistenteGrupo::aplicarPermisos(const QString& usuario, const QList<qint64>& cubiertas,
                                           const QList<Json>& filas, const std::optional<Json>& limites)
{
    // Must be read before the next line, because operator[] creates the user's entry and the
    // answer would then always be true.
    const bool complemento = permisosPorUsuario.contains(usuario);
    auto& mapa = permisosPorUsuario[usuario];
    auto& cargadas = instalacionesCargadas[usuario];
    for (const Json& f : filas) {
        const Json* id = RegistrosGestor::campo(f, "instalacion_id");
        const auto n = id ? RegistrosGestor::entero(*id) : std::nullopt;
        if (!n)
            continue;
        const QString clave = QString::number(*n);
        // An installation covered by an earlier load keeps its flags, which may have been edited
        // since with alternarPermiso.
        if (cargadas.contains(clave))
            continue;
        IndicadoresPermiso ind;
        for (size_t i = 0; i < IndicadoresPermiso::nombres.size(); ++i) {
            const Json* v = RegistrosGestor::campo(f, IndicadoresPermiso::nombres[i]);
            // A missing or non-boolean value counts as a permission that is off.
            ind.valores[i] = v && v->is_boolean() && v->get<bool>();
        }
        mapa.insert(clave, ind);
    }
    // Marked only after the rows are stored; done earlier, the check above would discard this
    // load's own rows. Installations that came without a row are marked too, so they are not asked
    // for again and read as all off.
    for (qint64 id : cubiertas)
        cargadas.insert(QString::number(id));
    // Each user enters the order once, on the first load, so saving does not repeat them.
    if (!complemento)
        ordenPermisos.append(usuario);
    if (limites) {
        const Json* sev = RegistrosGestor::campo(*limites, "alarmas_severidades");
        if (!sev || sev->is_null()) {
            // No value and an empty set are different states: the first is saved as null, the
            // second as an empty array. A value that is neither null nor an array ends up as an
            // empty set.
            severidadesPorUsuario.insert(usuario, std::nullopt);
        } else {
            QSet<SeveridadAlarma> conjunto;
            if (sev->is_array())
                for (const Json& s : *sev)
                    conjunto.insert(SeveridadAlarma::desdeCloud(RegistrosGestor::texto(s)));
            severidadesPorUsuario.insert(usuario, conjunto);
        }
        diasAlarmasPorUsuario.insert(usuario, enteroOpcional(*limites, "alarmas_dias_max"));
        minutosGraficasPorUsuario.insert(usuario, enteroOpcional(*limites, "graficas_minutos_max"));
    }
    cargandoPermisos.remove(usuario);
}

IndicadoresPermiso EstadoAsistenteGrupo::indicadores(const QString& usuario, const QString& instalacion) const
{
    // value() returns defaults without inserting, so asking about an unknown user or installation
    // gives all flags off and does not make permisosCargados true.
    return permisosPorUsuario.value(usuario).value(instalacion);
}

bool EstadoAsistenteGrupo::alternarPermiso(const QString& usuario, const QString& instalacion,
                                           const QString& nombre, bool valor)
{
    // Without this check operator[] would create the user's entry, and a later aplicarPermisos
    // would take its first load for a complement and leave the user out of ordenPermisos.
    if (!permisosPorUsuario.contains(usuario))
        return false;
    permisosPorUsuario[usuario][instalacion].poner(nombre, valor);
    return true;
}

// imagenNueva is not looked at, so the caller has to check for a new image first.
std::optional<QString> EstadoAsistenteGrupo::portadaSinSubir() const
{
    return imagenQuitada ? std::nullopt : imagenUrl;
}

Json EstadoAsistenteGrupo::parametrosGuardado(const QString& clave, const std::optional<QString>& url) const
{
    // Texts are trimmed, and a description made only of spaces is saved as null.
    Json datos = {{"titulo", titulo.trimmed().toStdString()},
                  {"descripcion", descripcion.trimmed().isEmpty()
                                      ? Json(nullptr)
                                      : Json(descripcion.trimmed().toStdString())},
                  {"imagen_url", url ? Json(url->toStdString()) : Json(nullptr)},
                  {"activo", activo}};
    const auto idGrupoActual = idGrupo();
    // When the lists of an existing group could not be loaded, null is sent in place of empty
    // arrays, which would look like a group with no links or members. A new group sends its arrays
    // in any case.
    const bool sinListas = editando() && cargaFallida;
    Json enlaces = Json::array();
    for (qint64 id : enlacesSeleccionados)
        enlaces.push_back(id);
    Json usuarios = Json::array();
    for (const QString& u : usuariosSeleccionados)
        usuarios.push_back(u.toStdString());

    // Permissions may have been loaded for installations whose links were deselected later; this
    // set filters them out.
    QSet<QString> delGrupo;
    for (const auto& [id, nombre] : instalacionesDelGrupo())
        delGrupo.insert(id);
    Json permisos = Json::array();
    for (const QString& u : ordenPermisos) {
        if (!permisosPorUsuario.contains(u))
            continue;
        Json cubiertas = Json::array();
        Json filas = Json::array();
        const QSet<QString> cargadas = instalacionesCargadas.value(u);
        QStringList ids(cargadas.begin(), cargadas.end());
        // QSet has no fixed order, so the ids are sorted to make the output repeatable. They are
        // compared as numbers because as text "10" would come before "9".
        std::sort(ids.begin(), ids.end(),
                  [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
        for (const QString& inst : ids) {
            if (!delGrupo.contains(inst))
                continue;
            // The installation is listed as covered even when no flag is on and it gets no row.
            // With 4, 7 and 9 loaded, 4 and 7 in the group and flags only on 7, instalaciones is 4
            // and 7 and filas has one row, for 7.
            cubiertas.push_back(inst.toLongLong());
            const IndicadoresPermiso ind = indicadores(u, inst);
            if (!ind.alguno())
                continue;
            Json fila = {{"usuario_id", u.toStdString()}, {"instalacion_id", inst.toLongLong()}};
            for (size_t i = 0; i < IndicadoresPermiso::nombres.size(); ++i)
                fila[IndicadoresPermiso::nombres[i]] = ind.valores[i];
            filas.push_back(std::move(fila));
        }
        Json severidades(nullptr);
        if (const auto s = severidadesPorUsuario.value(u)) {
            severidades = Json::array();
            // Goes through the fixed list of severities and not the set, so the codes come out in
            // a stable order.
            for (const SeveridadAlarma& sev : SeveridadAlarma::valores())
                if (s->contains(sev))
                    severidades.push_back(sev.codigoCloud().toStdString());
        }
        const auto dias = diasAlarmasPorUsuario.value(u);
        const auto minutos = minutosGraficasPorUsuario.value(u);
        permisos.push_back({{"usuario_id", u.toStdString()},
                            {"instalaciones", std::move(cubiertas)},
                            {"filas", std::move(filas)},
                            {"alarmas_severidades", std::move(severidades)},
                            {"alarmas_dias_max", dias ? Json(*dias) : Json(nullptr)},
                            {"graficas_minutos_max", minutos ? Json(*minutos) : Json(nullptr)}});
    }
    return {{"p_clave", clave.toStdString()},
            {"p_grupo", idGrupoActual ? Json(*idGrupoActual) : Json(nullptr)},
            {"p_datos", std::move(datos)},
            {"p_enlaces", sinListas ? Json(nullptr) : std::move(enlaces)},
            {"p_usuarios", sinListas ? Json(nullptr) : std::move(usuarios)},
            {"p_permisos", std::move(permisos)}};
}

// Falls back to the email when there is no name; with neither, the result is empty.
QString EstadoAsistenteGrupo::nombreUsuario(const Json& usuario)
{
    const QString nombre = textoDe(usuario, "nombre");
    if (!nombre.isEmpty())
        return nombre;
    return textoDe(usuario, "email");
}
