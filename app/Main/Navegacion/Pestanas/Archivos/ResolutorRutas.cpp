/*
 * Resolves a path typed by the user to a folder or file, and offers completions while it is being
 * typed. `resolver` and `sugerir` split the text and go down one level at a time through
 * `_contenido`, which reads the folders the user may see and, below the root, the active files.
 * Levels, rights and the admin check are kept as shared waits, so callers that ask for the same
 * thing at once share one read. The resolver can be destroyed during any wait, so the coroutines
 * hold it through a QPointer and check it before touching members again.
 */
#include "ResolutorRutas.h"

#include "TokensArchivos.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>

#include <QCoroSignal>

#include <algorithm>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

// A result that several coroutines may wait for: `valor` is empty until the read ends, and `aviso`
// wakes those who arrived earlier. It is handled through shared_ptr, so it outlives its place in
// the cache while someone is still using it.
template <typename T> struct ResolutorRutas::Espera
{
    std::optional<T> valor;
    AvisoEspera aviso;
};

namespace ResolutorRutasInterno {

// Espera (o toma) el valor de una espera compartida.
template <typename E>
auto valorDe(std::shared_ptr<E> e) -> QCoro::Task<std::remove_reference_t<decltype(*e->valor)>>
{
    // The value is checked before waiting because the signal is emitted once: whoever arrives
    // after it would otherwise wait forever.
    if (!e->valor)
        co_await qCoro(&e->aviso, &AvisoEspera::listo);
    // Una copia: `co_return` de QCoro mueve lo que recibe, y lo guardado ha de quedar para los demás.
    auto copia = *e->valor;
    co_return copia;
}

template <typename E, typename T> void cumplir(const std::shared_ptr<E>& e, T valor)
{
    // The value is stored before the signal, because the waiting coroutines read it as soon as
    // they wake up.
    e->valor = std::move(valor);
    emit e->aviso.listo();
}

ErrorBackend cerrado()
{
    return ErrorBackend::deRed(u"El buscador de rutas se cerró"_s);
}

} // namespace ResolutorRutasInterno

QString textoRuta(const QStringList& nombres)
{
    return nombres.join(u'\\');
}

void copiarRuta(QWidget* contexto, const QString& ruta)
{
    // With a null widget, or one that has gone by the time the text is on the clipboard, the path
    // is still copied and only the notice is omitted.
    QPointer<QWidget> vivo(contexto);
    if (QClipboard* portapapeles = QGuiApplication::clipboard())
        portapapeles->setText(ruta);
    if (vivo)
        SnackBarUtils::mostrar(vivo, u"Ruta copiada: "_s + ruta, u"\ue14d"_s,
                               QColor::fromRgba(TokensArchivos::exito));
}

ResolutorRutas::ResolutorRutas(AlmacenArchivos* almacen, QObject* padre) : QObject(padre), _almacen(almacen)
{}

ResolutorRutas::~ResolutorRutas() = default;

QStringList ResolutorRutas::partes(const QString& texto)
{
    QString t = texto.trimmed();
    // Removes one pair of matching quotes around the path. The minimum size keeps a lone quote
    // from counting as both opening and closing.
    if (t.size() >= 2 &&
        ((t.front() == u'"' && t.back() == u'"') || (t.front() == u'\'' && t.back() == u'\'')))
        t = t.mid(1, t.size() - 2);
    static const QRegularExpression separadores(u"[\\\\/]+"_s);
    QStringList r;
    // Both slashes separate, repeated ones count as one, and blank pieces disappear: "\Obras//2024
    // / Planos\" gives Obras, 2024 and Planos.
    for (const QString& trozo : t.split(separadores)) {
        const QString limpio = trozo.trimmed();
        if (!limpio.isEmpty())
            r << limpio;
    }
    return r;
}

QString ResolutorRutas::norm(const QString& nombre)
{
    // Form D splits "ñ" into "n" plus a combining mark; the loop drops the marks and form C joins
    // whatever is left. "Año" and "ano" therefore compare equal.
    const QString descompuesto = nombre.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.normalized(QString::NormalizationForm_C);
}

// Two passes, from strict to lenient. The first ignores only case and takes the first match, so
// with "Peña" and "Pena" typing "pena" picks the second. The other pass also ignores accents and
// needs a single candidate.
std::optional<qsizetype> ResolutorRutas::buscar(const QList<std::pair<QString, QString>>& pares,
                                                const QString& parte)
{
    const QString minusculas = parte.toLower();
    for (qsizetype i = 0; i < pares.size(); ++i)
        if (pares[i].second.trimmed().toLower() == minusculas)
            return i;
    const QString n = norm(parte);
    std::optional<qsizetype> unico;
    for (qsizetype i = 0; i < pares.size(); ++i)
        if (norm(pares[i].second) == n) {
            // Two names equal without accents are ambiguous, and the answer is the same as if
            // nothing had been found.
            if (unico)
                return std::nullopt;
            unico = i;
        }
    return unico;
}

// Reads in progress are not cancelled: they keep their own wait and still answer those who were
// waiting. They also check that the cached entry is theirs before removing it, so they cannot
// discard a newer one.
void ResolutorRutas::olvidar()
{
    _niveles.clear();
    _derechos.reset();
}

QCoro::Task<ResultadoBackend<MapaPermisos>> ResolutorRutas::_permisosUsuario()
{
    using namespace ResolutorRutasInterno;
    const auto ahora = Reloj::actual().monotonoMs();
    // The age counts from the moment of asking, not of the answer, on a monotonic clock that
    // changes to the system time do not affect.
    if (!_derechos || ahora - _derechosPedidos > vigenciaDerechos) {
        _derechosPedidos = ahora;
        auto e = std::make_shared<Espera<ResultadoBackend<MapaPermisos>>>();
        // Stored before the read starts, so a second caller arriving meanwhile joins this wait
        // instead of asking again.
        _derechos = e;
        ++_lecturasDerechos;
        // The lambda captures nothing and receives everything as parameters: those are copied into
        // the coroutine frame, while captures would die with the temporary lambda at its first
        // suspension.
        [](QPointer<ResolutorRutas> yo, QPointer<AlmacenArchivos> almacen,
           std::shared_ptr<Espera<ResultadoBackend<MapaPermisos>>> e) -> QCoro::Task<> {
            if (!almacen) {
                cumplir(e, ResultadoBackend<MapaPermisos>(cerrado()));
                co_return;
            }
            auto r = co_await almacen->leerPermisos(almacen->usuarioId());
            // Un fallo no se guarda: el siguiente uso vuelve a preguntar.
            if (!r.ok() && yo && yo->_derechos == e)
                yo->_derechos.reset();
            // Fulfilled after the failed entry has been withdrawn, so a caller that wakes up and
            // asks again starts a new read.
            cumplir(e, std::move(r));
        }(this, _almacen, e);
    }
    co_return co_await valorDe(_derechos);
}

QCoro::Task<bool> ResolutorRutas::_esAdmin()
{
    using namespace ResolutorRutasInterno;
    if (!_admin) {
        auto e = std::make_shared<Espera<bool>>();
        _admin = e;
        [](QPointer<AlmacenArchivos> almacen, std::shared_ptr<Espera<bool>> e) -> QCoro::Task<> {
            const QString usuario = almacen ? almacen->usuarioId() : QString();
            if (usuario.isEmpty()) {
                cumplir(e, false);
                co_return;
            }
            const auto rol = co_await almacen->leerRol(usuario);
            // A failed role read counts as not being an administrator, as does having no user.
            cumplir(e, rol.ok() && rol.valor() == u"admin"_s);
        }(_almacen, e);
    }
    co_return co_await valorDe(_admin);
}

QCoro::Task<ResultadoBackend<ResolutorRutas::Contenido>>
ResolutorRutas::_contenido(std::optional<QString> padre)
{
    using namespace ResolutorRutasInterno;
    // The root level has no parent and is stored under the empty text.
    const QString clave = padre.value_or(QString());
    if (const auto it = _niveles.constFind(clave); it != _niveles.constEnd())
        co_return co_await valorDe(*it);
    auto e = std::make_shared<Espera<ResultadoBackend<Contenido>>>();
    _niveles.insert(clave, e);
    ++_lecturasNivel;
    [](QPointer<ResolutorRutas> yo, std::shared_ptr<Espera<ResultadoBackend<Contenido>>> e,
       std::optional<QString> padre, QString clave) -> QCoro::Task<> {
        using R = ResultadoBackend<Contenido>;
        // Every exit of the read goes through here, since whoever waits on `e` would stay
        // suspended if it were never fulfilled. A failed level leaves the cache first, but only if
        // the entry is still this one.
        const auto terminar = [&](R r) {
            if (!r.ok() && yo && yo->_niveles.value(clave) == e)
                yo->_niveles.remove(clave);
            cumplir(e, std::move(r));
        };
        if (!yo || !yo->_almacen) {
            terminar(R(cerrado()));
            co_return;
        }
        const auto derechos = co_await yo->_permisosUsuario();
        // The store and its client may have disappeared during the wait, so they are checked again
        // before use.
        if (!yo || !yo->_almacen || !yo->_almacen->cliente()) {
            terminar(R(cerrado()));
            co_return;
        }
        if (!derechos.ok()) {
            terminar(R(derechos.error()));
            co_return;
        }
        ClienteBackend* cliente = yo->_almacen->cliente();
        auto consultaCarpetas = cliente->desde(u"carpetas"_s).select(u"id, nombre"_s);
        // Roots have a null `parent_id`, and in SQL an equality never matches null, hence the
        // separate condition.
        if (padre)
            consultaCarpetas.eq(u"parent_id"_s, *padre);
        else
            consultaCarpetas.es(u"parent_id"_s, std::nullopt);
        const auto carpetas = co_await consultaCarpetas.ejecutar();
        std::optional<ResultadoBackend<RespuestaBackend>> archivos;
        // The root has no files of its own, so they are requested only inside a folder, and only
        // if the folder query went well.
        if (padre && yo && yo->_almacen && yo->_almacen->cliente() && carpetas.ok())
            archivos = co_await yo->_almacen->cliente()
                           ->desde(u"archivos"_s)
                           .select(u"id, nombre"_s)
                           .eq(u"carpeta_id"_s, *padre)
                           .eq(u"activo"_s, true)
                           .ejecutar();
        if (!yo) {
            terminar(R(cerrado()));
            co_return;
        }
        if (!carpetas.ok()) {
            terminar(R(carpetas.error()));
            co_return;
        }
        if (archivos && !archivos->ok()) {
            terminar(R(archivos->error()));
            co_return;
        }
        Contenido c;
        if (carpetas->datos.is_array())
            for (const json& f : carpetas->datos) {
                // A folder without an entry in the rights map gets the default value, with `ver`
                // false, and stays out of the level.
                const QString id = AlmacenArchivos::texto(f, "id");
                if (derechos->value(id).ver)
                    c.carpetasVisibles.append({id, AlmacenArchivos::texto(f, "nombre")});
            }
        if (archivos && (*archivos)->datos.is_array())
            for (const json& f : (*archivos)->datos)
                c.archivosActivos.append(
                    {AlmacenArchivos::texto(f, "id"), AlmacenArchivos::texto(f, "nombre")});
        terminar(R(std::move(c)));
    }(this, e, padre, clave);
    // Waits on the local `e` and not on the map entry, which a read that failed immediately has
    // already removed.
    co_return co_await valorDe(e);
}

QCoro::Task<Resultado<DestinoRuta, FalloRuta>> ResolutorRutas::resolver(QString texto)
{
    using R = Resultado<DestinoRuta, FalloRuta>;
    QPointer<ResolutorRutas> yo(this);
    const QStringList ps = partes(texto);
    if (ps.isEmpty())
        co_return R::fallo(FalloRuta{RutaNoEncontrada{u"Escribe una ruta"_s}, std::nullopt});
    std::optional<QString> actual;
    QString nombreActual;
    QString raiz;
    QStringList nombres;
    std::optional<QString> archivoId;
    for (qsizetype i = 0; i < ps.size(); ++i) {
        const QString& parte = ps[i];
        const auto nivel = co_await _contenido(actual);
        if (!yo)
            co_return R::fallo(FalloRuta{std::nullopt, ResolutorRutasInterno::cerrado()});
        if (!nivel.ok())
            co_return R::fallo(FalloRuta{std::nullopt, nivel.error()});
        // Folders are tried before files, so if both share the last name of the path, the folder
        // wins.
        if (const auto k = buscar(nivel->carpetasVisibles, parte)) {
            const auto& par = nivel->carpetasVisibles[*k];
            actual = par.first;
            nombreActual = par.second;
            if (raiz.isEmpty())
                raiz = par.first;
            nombres << par.second;
            continue;
        }
        // A file can only be the last part and needs a containing folder. In "Obras\plano.pdf\x",
        // the second part is looked up among folders only and the search ends there with an error.
        if (i == ps.size() - 1 && actual) {
            if (const auto k = buscar(nivel->archivosActivos, parte)) {
                archivoId = nivel->archivosActivos[*k].first;
                nombres << nivel->archivosActivos[*k].second;
                break;
            }
        }
        const QString mensaje =
            actual ? QString(u"No se encuentra «"_s + parte + u"» en «"_s + textoRuta(nombres) + u"»"_s)
                   : QString(u"No hay ninguna carpeta «"_s + parte + u"» a la que tengas acceso"_s);
        co_return R::fallo(FalloRuta{RutaNoEncontrada{mensaje}, std::nullopt});
    }
    const auto derechos = co_await _permisosUsuario();
    if (!yo)
        co_return R::fallo(FalloRuta{std::nullopt, ResolutorRutasInterno::cerrado()});
    if (!derechos.ok())
        co_return R::fallo(FalloRuta{std::nullopt, derechos.error()});
    // The rights come from the first folder of the path, not from the deepest one reached.
    PermisosCarpeta permisos =
        derechos->contains(raiz) ? derechos->value(raiz) : PermisosCarpeta{true, false, false};
    const bool admin = co_await _esAdmin();
    if (!yo)
        co_return R::fallo(FalloRuta{std::nullopt, ResolutorRutasInterno::cerrado()});
    // Being an administrator adds editing and leaves the other two flags as they were.
    if (admin)
        permisos.editar = true;
    DestinoRuta d;
    // `actual` has a value here: there is at least one part, and the first either enters a folder
    // or returns an error. For a file, `carpetaId` and `nombre` still describe the folder that
    // contains it.
    d.carpetaId = *actual;
    d.raizId = raiz;
    d.archivoId = archivoId;
    d.nombre = nombreActual;
    d.permisos = permisos;
    co_return d;
}

QCoro::Task<QList<SugerenciaRuta>> ResolutorRutas::sugerir(QString texto)
{
    QPointer<ResolutorRutas> yo(this);
    QStringList ps = partes(texto);
    static const QRegularExpression barraFinal(u"[\\\\/]\\s*$"_s);
    QString prefijo;
    // Without a final slash, the last part is still being typed and acts as a prefix: "Obras\Pl"
    // lists Obras filtered by "pl". With "Obras\" the prefix stays empty and the whole level is
    // offered.
    if (!ps.isEmpty() && !barraFinal.match(texto).hasMatch())
        prefijo = norm(ps.takeLast());
    std::optional<QString> actual;
    QStringList nombres;
    for (const QString& parte : ps) {
        const auto nivel = co_await _contenido(actual);
        if (!yo || !nivel.ok())
            co_return {};
        const auto k = buscar(nivel->carpetasVisibles, parte);
        if (!k)
            co_return {};
        actual = nivel->carpetasVisibles[*k].first;
        nombres << nivel->carpetasVisibles[*k].second;
    }
    const auto nivel = co_await _contenido(actual);
    if (!yo || !nivel.ok())
        co_return {};
    struct Candidato
    {
        int rango;
        bool carpeta;
        QString normalizado;
        QString nombre;
    };
    QList<Candidato> candidatos;
    const auto mirar = [&](const QList<std::pair<QString, QString>>& pares, bool carpeta) {
        for (const auto& par : pares) {
            const QString n = norm(par.second);
            // With the prefix "pla", "Planos" starts with it and gets rank 0, while "Explanada"
            // merely contains it and gets rank 1.
            const bool empieza = prefijo.isEmpty() || n.startsWith(prefijo);
            if (!empieza && !n.contains(prefijo))
                continue;
            candidatos.append({empieza ? 0 : 1, carpeta, n, par.second});
        }
    };
    mirar(nivel->carpetasVisibles, true);
    mirar(nivel->archivosActivos, false);
    // Names that start with the prefix go first, then folders before files, then by folded name.
    std::stable_sort(candidatos.begin(), candidatos.end(), [](const Candidato& a, const Candidato& b) {
        if (a.rango != b.rango)
            return a.rango < b.rango;
        if (a.carpeta != b.carpeta)
            return a.carpeta;
        return a.normalizado < b.normalizado;
    });
    QList<SugerenciaRuta> r;
    for (const Candidato& c : candidatos) {
        // The cut comes after sorting, so the best candidates are the ones that remain.
        if (r.size() == maxSugerencias)
            break;
        QStringList ruta = nombres;
        ruta << c.nombre;
        // Folders end in a backslash, so passing the suggestion back to `sugerir` lists what is
        // inside.
        r.append({c.nombre, c.carpeta, textoRuta(ruta) + (c.carpeta ? u"\\"_s : QString())});
    }
    co_return r;
}
