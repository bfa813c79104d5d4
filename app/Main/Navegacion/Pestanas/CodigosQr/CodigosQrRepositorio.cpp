/*
 * Reads and writes QR codes, their groups, saved orders, visitor records and card images through
 * the backend client, turning JSON rows into typed values and back. Operations share a shape: fail
 * with cerrado() if the client is gone, build the request, wait, and return either the backend's
 * error or the converted reply. Lists go through leerFilas and the desdeFila of their type, and
 * plain writes end in nada, which drops the reply's body. Operations that need the repository
 * again after a wait hold a weak pointer and check it first, since the object may have been
 * destroyed meanwhile.
 */
#include "CodigosQrRepositorio.h"

#include "Main/Arranque/Entorno.h"

#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QtConcurrentRun>

#include <QCoroFuture>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace CodigosQrRepositorioInterno {

// The closed repository is reported as a network error, so callers handle it like another failed
// request.
ErrorBackend cerrado()
{
    return ErrorBackend::deRed(u"El repositorio de códigos QR se cerró"_s);
}

ErrorBackend invalida(const QString& mensaje)
{
    return ErrorBackend::deRed(u"Respuesta no válida: "_s + mensaje);
}

// The time comes from Reloj, not straight from the system, and is sent in UTC with milliseconds so
// that it does not depend on the computer's time zone.
QString ahoraUtc()
{
    return Reloj::actual().ahora().toUTC().toString(Qt::ISODateWithMs);
}

// The lenient reader: missing or null gives an empty string, and other types give their JSON text.
// archivos() relies on this to match folder ids whether they arrive as numbers or as strings.
QString texto(const json& fila, const char* clave)
{
    const auto it = fila.find(clave);
    if (it == fila.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// Unlike texto, it does not convert: a number or a null under the key counts as absent.
std::optional<QString> textoOpcional(const json& fila, const char* clave)
{
    const auto it = fila.find(clave);
    if (it == fila.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<qint64> enteroOpcional(const json& fila, const char* clave)
{
    const auto it = fila.find(clave);
    // A number written with decimals, such as 3.0, is not an integer for the JSON library and
    // counts as absent.
    if (it == fila.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

// siNulo is the answer for a missing key, a null and a value of another type alike, so the string
// "true" also gives siNulo.
bool booleano(const json& fila, const char* clave, bool siNulo)
{
    const auto it = fila.find(clave);
    if (it == fila.end() || !it->is_boolean())
        return siNulo;
    return it->get<bool>();
}

// Tries the format with milliseconds first and plain ISO second. Text that neither can read counts
// as no date, without failing the row.
std::optional<QDateTime> fecha(const json& fila, const char* clave)
{
    const auto t = textoOpcional(fila, clave);
    if (!t)
        return std::nullopt;
    QDateTime d = QDateTime::fromString(*t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(*t, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Writes an explicit JSON null instead of leaving the key out: in an update, a missing key would
// keep the old value and the column could not be emptied.
json nuloO(const std::optional<qint64>& v)
{
    return v ? json(*v) : json(nullptr);
}

// Builds the columns that inserting and editing have in common. The code itself is left out:
// guardar adds it to new rows, so an edit leaves the code, and the links already printed with it,
// unchanged.
json filaDe(const DatosCodigoQr& d)
{
    json f = json::object();
    f["nombre"] = d.nombre.toStdString();
    f["tipo"] = d.tipo.toStdString();
    // The fields of other types are written as null. Turning a "url" code into an "archivo" one
    // therefore clears url and fills archivo_id, with no leftovers from the earlier type.
    f["url"] = d.tipo == u"url"_s ? json(d.url.toStdString()) : json(nullptr);
    f["archivo_id"] = d.tipo == u"archivo"_s ? nuloO(d.archivoId) : json(nullptr);
    f["activo"] = d.activo;
    f["estilo"] = d.estilo.aJson();
    f["tarjeta"] = d.tipo == u"tarjeta"_s && d.tarjeta ? d.tarjeta->aJson() : json(nullptr);
    f["grupo_id"] = nuloO(d.grupoId);
    // The visitor form is switched off for types that do not admit it, even if the data asks for
    // it.
    f["registro"] = d.registro && admiteRegistroQr(d.tipo);
    f["registro_retraso"] = d.registroRetraso;
    f["actualizado_en"] = ahoraUtc().toStdString();
    return f;
}

// T needs a static desdeFila that returns a Resultado. The first row that cannot be read fails the
// whole list, so callers do not get a partial one.
template <typename T> Resultado<QList<T>, ErrorBackend> leerFilas(const json& datos)
{
    QList<T> lista;
    if (!datos.is_array())
        return invalida(u"se esperaba una lista"_s);
    for (const auto& fila : datos) {
        auto r = T::desdeFila(fila);
        if (!r)
            return invalida(r.error().mensaje);
        lista.append(std::move(r).valor());
    }
    return lista;
}

ResultadoBackend<Nada> nada(const ResultadoBackend<RespuestaBackend>& r)
{
    if (!r.ok())
        return r.error();
    return Nada{};
}

// La reducción en su hilo: recibe copias y no toca nada compartido.
Resultado<QByteArray, ErrorQr> reducirEnHilo(QByteArray bytes, int maxLado, bool png)
{
    // Runs the static reduction on the bytes this call owns by value, so the worker thread needs
    // no repository object.
    return CodigosQrRepositorio::_reducirImagen(bytes, maxLado, png);
}

} // namespace CodigosQrRepositorioInterno

QString enlaceQr(const QString& codigo)
{
    using namespace CodigosQrRepositorioInterno;
    return u"https://"_s + Entorno::hostQr().valorO(QString()) + u'/' + codigo;
}

QString contextoQr(std::optional<qint64> grupoId)
{
    using namespace CodigosQrRepositorioInterno;
    // Group 12 gives "grupo:12" and the top level gives "raiz". The prefix keeps the two kinds of
    // key from clashing.
    return grupoId ? u"grupo:"_s + QString::number(*grupoId) : u"raiz"_s;
}

bool admiteRegistroQr(const QString& tipo)
{
    using namespace CodigosQrRepositorioInterno;
    // The one rule on which types can ask for visitor data; filaDe applies it when saving.
    return tipo == u"archivo"_s || tipo == u"tarjeta"_s;
}

// ---------------------------------------------------------------------------------------------
// Registros

int CodigoQr::_cuenta(const json& valor)
{
    using namespace CodigosQrRepositorioInterno;
    // The count arrives as a list holding one object: [{"count": 5}] gives 5. An empty list or
    // another shape gives 0.
    if (!valor.is_array() || valor.empty() || !valor.front().is_object())
        return 0;
    const auto it = valor.front().find("count");
    return it != valor.front().end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Only a missing id, a missing code or an unreadable style rejects the row; the remaining fields
// fall back to defaults.
Resultado<CodigoQr, ErrorQr> CodigoQr::desdeFila(const json& fila)
{
    using namespace CodigosQrRepositorioInterno;
    if (!fila.is_object())
        return ErrorQr{u"una fila de códigos QR no es un objeto"_s};
    const auto id = fila.find("id");
    const auto codigo = fila.find("codigo");
    if (id == fila.end() || !id->is_number_integer() || codigo == fila.end() || !codigo->is_string())
        return ErrorQr{u"un código QR sin id o sin código"_s};
    CodigoQr q;
    q.id = id->get<qint64>();
    q.codigo = QString::fromStdString(codigo->get<std::string>());
    q.nombre = texto(fila, "nombre");
    q.tipo = textoOpcional(fila, "tipo").value_or(u"url"_s);
    q.url = textoOpcional(fila, "url");
    q.archivoId = enteroOpcional(fila, "archivo_id");
    // The linked file comes nested in the row. When it is missing or null, archivoNombre is left
    // unset and destino() answers "Archivo borrado".
    if (const auto a = fila.find("archivos"); a != fila.end() && a->is_object()) {
        q.archivoNombre = texto(*a, "nombre");
        // The defaults differ on purpose of use: a linked file without a readable flag counts as
        // inactive, while the QR code itself, just below, counts as active.
        q.archivoActivo = booleano(*a, "activo", false);
    }
    q.activo = booleano(fila, "activo", true);
    q.escaneos = static_cast<int>(enteroOpcional(fila, "escaneos").value_or(0));
    q.ultimoEscaneo = fecha(fila, "ultimo_escaneo");
    // A row without a style hands a JSON null to EstiloQr::desdeJson, and an error from there is
    // returned as the row's own.
    auto estilo = EstiloQr::desdeJson(fila.value("estilo", json()));
    if (!estilo)
        return estilo.error();
    q.estilo = std::move(estilo).valor();
    // contains must come first: on a constant JSON object, the brackets require the key to exist.
    if (q.esTarjeta() && fila.contains("tarjeta") && !fila["tarjeta"].is_null())
        q.tarjeta = TarjetaQr::desdeJson(fila["tarjeta"]);
    q.grupoId = enteroOpcional(fila, "grupo_id");
    q.fijadoEn = fecha(fila, "fijado_en");
    q.registro = booleano(fila, "registro", false);
    q.registroRetraso = static_cast<int>(enteroOpcional(fila, "registro_retraso").value_or(0));
    q.registros = _cuenta(fila.value("qr_registros", json()));
    return q;
}

bool CodigoQr::funciona() const
{
    using namespace CodigosQrRepositorioInterno;
    if (!activo)
        return false;
    // A file code needs two flags, its own and the file's. Links and cards depend on their own
    // flag alone.
    if (esArchivo())
        return archivoActivo;
    return true;
}

QString CodigoQr::destino() const
{
    using namespace CodigosQrRepositorioInterno;
    if (esArchivo())
        return archivoNombre.value_or(u"Archivo borrado"_s);
    if (esTarjeta()) {
        // A card with no data and one with an empty summary both end in the generic text, so the
        // list does not show a bare "Tarjeta: ".
        const QString resumen = tarjeta ? tarjeta->resumen() : QString();
        return resumen.isEmpty() ? u"Tarjeta de presentación"_s : u"Tarjeta: "_s + resumen;
    }
    return url.value_or(QString());
}

Resultado<GrupoQr, ErrorQr> GrupoQr::desdeFila(const json& fila)
{
    using namespace CodigosQrRepositorioInterno;
    // A row that is not an object is treated like one without an id, so the single check below
    // covers both.
    const auto id = fila.is_object() ? enteroOpcional(fila, "id") : std::nullopt;
    if (!id)
        return ErrorQr{u"un grupo de códigos QR sin id"_s};
    return GrupoQr{*id, texto(fila, "nombre"), enteroOpcional(fila, "padre_id"), fecha(fila, "fijado_en")};
}

Resultado<RegistroQr, ErrorQr> RegistroQr::desdeFila(const json& fila)
{
    using namespace CodigosQrRepositorioInterno;
    const auto id = fila.is_object() ? enteroOpcional(fila, "id") : std::nullopt;
    if (!id)
        return ErrorQr{u"un registro de visitante sin id"_s};
    const auto creado = CodigosQrRepositorioInterno::fecha(fila, "creado_en");
    // The date is converted to local time for display. If it is missing or unreadable, the current
    // time takes its place and the record is still listed.
    return RegistroQr{*id, texto(fila, "empresa"), texto(fila, "nombre"), texto(fila, "email"),
                      creado ? creado->toLocalTime() : Reloj::actual().ahora()};
}

bool ArchivoParaQr::seVeEnQr() const
{
    using namespace CodigosQrRepositorioInterno;
    const qsizetype punto = nombre.lastIndexOf(u'.');
    // Takes what follows the last dot, in lower case: "informe.final.PDF" gives "pdf". A name
    // without a dot is compared whole.
    const QString extension = (punto < 0 ? nombre : nombre.mid(punto + 1)).toLower();
    static const QStringList vistas = {u"pdf"_s,  u"jpg"_s, u"jpeg"_s, u"png"_s, u"gif"_s,
                                       u"webp"_s, u"bmp"_s, u"html"_s, u"htm"_s};
    return vistas.contains(extension);
}

// ---------------------------------------------------------------------------------------------
// Repositorio

CodigosQrRepositorio::CodigosQrRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

QString CodigosQrRepositorio::_codigoAleatorio() const
{
    using namespace CodigosQrRepositorioInterno;
    // Generador criptográfico del sistema; 55 caracteres, cada uno uniforme e independiente.
    const QString alfabeto = QString::fromUtf16(alfabetoCodigos);
    QString codigo;
    codigo.reserve(8);
    // Eight characters out of 55 give about 8.4 × 10^13 combinations. A repeat is unlikely but
    // possible, which is why guardar tries again on one.
    for (int i = 0; i < 8; ++i)
        codigo += alfabeto.at(static_cast<qsizetype>(QRandomGenerator::system()->bounded(alfabeto.size())));
    return codigo;
}

// The given function replaces the random codes until an empty one is set. It also affects the file
// names made by subirImagenTarjeta, which use codigoNuevo too.
void CodigosQrRepositorio::ponerGeneradorCodigosParaPruebas(std::function<QString()> generador)
{
    using namespace CodigosQrRepositorioInterno;
    _generadorPruebas = std::move(generador);
}

QString CodigosQrRepositorio::codigoNuevo() const
{
    using namespace CodigosQrRepositorioInterno;
    return _generadorPruebas ? _generadorPruebas() : _codigoAleatorio();
}

QCoro::Task<ResultadoBackend<QList<CodigoQr>>> CodigosQrRepositorio::listar()
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    // One query brings the code, its linked file and its number of visitor records.
    // CodigoQr::desdeFila reads the nested parts under the keys "archivos" and "qr_registros", so
    // both places must change together.
    const auto r = co_await _cliente->desde(u"codigos_qr"_s)
                       .select(u"*, archivos(nombre, activo), qr_registros(count)"_s)
                       .ordenar(u"creado_en"_s, false)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return leerFilas<CodigoQr>(r->datos);
}

QCoro::Task<ResultadoBackend<QList<GrupoQr>>> CodigosQrRepositorio::grupos()
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r =
        co_await _cliente->desde(u"qr_grupos"_s).select().ordenar(u"nombre"_s, false, false).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return leerFilas<GrupoQr>(r->datos);
}

QCoro::Task<ResultadoBackend<QHash<QString, QStringList>>> CodigosQrRepositorio::orden()
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"qr_orden"_s).select(u"contexto, claves"_s).ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array())
        co_return invalida(u"se esperaba una lista"_s);
    QHash<QString, QStringList> mapa;
    // Reading is tolerant here, unlike in leerFilas: a row without a list of keys gives an empty
    // order instead of failing the load.
    for (const auto& fila : r->datos) {
        QStringList claves;
        if (fila.is_object())
            if (const auto c = fila.find("claves"); c != fila.end() && c->is_array())
                for (const auto& clave : *c)
                    claves << (clave.is_string() ? QString::fromStdString(clave.get<std::string>())
                                                 : QString::fromStdString(clave.dump()));
        // If a context came twice, the later row would replace the earlier one.
        mapa.insert(fila.is_object() ? texto(fila, "contexto") : QString(), claves);
    }
    co_return mapa;
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::guardar(DatosCodigoQr datos,
                                                                  std::optional<CodigoQr> editado)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<CodigosQrRepositorio> vivo(this);
    // Built once, before the loop, so the insert attempts differ only in their code.
    const json fila = filaDe(datos);
    // An edit updates the row by id and returns here, so it does not go through the code
    // generation below.
    if (editado) {
        const auto r =
            co_await _cliente->desde(u"codigos_qr"_s).actualizar(fila).eq(u"id"_s, editado->id).ejecutar();
        co_return nada(r);
    }
    // intento starts at 1, so at most intentosCodigo inserts are sent; if the last one also
    // collides, its error is returned.
    for (int intento = 1;; ++intento) {
        // Checked on each round, because the wait of the previous attempt may have outlived the
        // repository that codigoNuevo needs.
        if (!vivo || !_cliente)
            co_return cerrado();
        json nueva = fila;
        nueva["codigo"] = codigoNuevo().toStdString();
        const auto r = co_await _cliente->desde(u"codigos_qr"_s).insertar(nueva).ejecutar();
        if (r.ok())
            co_return Nada{};
        // El código ya existe: otro, mientras queden intentos.
        if (r.error().codigo != u"23505"_s || intento >= intentosCodigo)
            co_return r.error();
    }
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::guardarOrden(QString contexto, QStringList claves)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    json lista = json::array();
    for (const QString& c : claves)
        lista.push_back(c.toStdString());
    json fila = json::object();
    fila["contexto"] = contexto.toStdString();
    fila["claves"] = lista;
    fila["actualizado_en"] = ahoraUtc().toStdString();
    // Inserts the row or replaces the one with the same contexto. The whole list is written, so
    // the last save to arrive wins, and the controller sends those of one context one after
    // another.
    const auto r = co_await _cliente->desde(u"qr_orden"_s).upsert(fila, u"contexto"_s).ejecutar();
    co_return nada(r);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::fijarQr(CodigoQr qr, bool fijar)
{
    return _fijarEn(u"codigos_qr"_s, qr.id, fijar);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::fijarGrupo(GrupoQr grupo, bool fijar)
{
    return _fijarEn(u"qr_grupos"_s, grupo.id, fijar);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::_fijarEn(QString tabla, qint64 id, bool fijar)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    json cambios = json::object();
    // The pin is stored as the moment of pinning, and null removes it. Pinning again renews the
    // time.
    cambios["fijado_en"] = fijar ? json(ahoraUtc().toStdString()) : json(nullptr);
    const auto r = co_await _cliente->desde(tabla).actualizar(cambios).eq(u"id"_s, id).ejecutar();
    co_return nada(r);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::moverQr(CodigoQr qr, std::optional<qint64> grupoId)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    json cambios = json::object();
    // Without a group the column becomes null, which places the code at the top level.
    cambios["grupo_id"] = nuloO(grupoId);
    const auto r =
        co_await _cliente->desde(u"codigos_qr"_s).actualizar(cambios).eq(u"id"_s, qr.id).ejecutar();
    co_return nada(r);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::moverGrupo(GrupoQr grupo,
                                                                     std::optional<qint64> padreId)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    json cambios = json::object();
    // A null parent moves the group to the top level.
    cambios["padre_id"] = nuloO(padreId);
    cambios["actualizado_en"] = ahoraUtc().toStdString();
    const auto r =
        co_await _cliente->desde(u"qr_grupos"_s).actualizar(cambios).eq(u"id"_s, grupo.id).ejecutar();
    co_return nada(r);
}

QCoro::Task<ResultadoBackend<GrupoQr>> CodigosQrRepositorio::crearGrupo(QString nombre,
                                                                        std::optional<qint64> padreId)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    json fila = json::object();
    fila["nombre"] = nombre.toStdString();
    fila["padre_id"] = nuloO(padreId);
    // devolver and unico make the insert answer with the created row as a single object; without
    // them there would be no id to build the GrupoQr from.
    const auto r = co_await _cliente->desde(u"qr_grupos"_s).insertar(fila).devolver().unico().ejecutar();
    if (!r.ok())
        co_return r.error();
    auto grupo = GrupoQr::desdeFila(r->datos);
    // GrupoQr::desdeFila has its own error type, so its message is wrapped in a backend error
    // here.
    if (!grupo.ok())
        co_return invalida(grupo.error().mensaje);
    co_return grupo.valor();
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::renombrarGrupo(GrupoQr grupo, QString nombre)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    json cambios = json::object();
    cambios["nombre"] = nombre.toStdString();
    cambios["actualizado_en"] = ahoraUtc().toStdString();
    const auto r =
        co_await _cliente->desde(u"qr_grupos"_s).actualizar(cambios).eq(u"id"_s, grupo.id).ejecutar();
    co_return nada(r);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::eliminar(CodigoQr qr)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"codigos_qr"_s).borrar().eq(u"id"_s, qr.id).ejecutar();
    co_return nada(r);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::eliminarGrupo(GrupoQr grupo)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    json p = json::object();
    p["p_id"] = grupo.id;
    // Removing a group goes through a function on the server and not a plain delete as in
    // eliminar, so what becomes of its contents is decided there.
    const auto r = co_await _cliente->rpc(u"eliminar_grupo_qr"_s, p);
    co_return nada(r);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::cambiarActivo(CodigoQr qr, bool activo)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    json cambios = json::object();
    cambios["activo"] = activo;
    cambios["actualizado_en"] = ahoraUtc().toStdString();
    const auto r =
        co_await _cliente->desde(u"codigos_qr"_s).actualizar(cambios).eq(u"id"_s, qr.id).ejecutar();
    co_return nada(r);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::cambiarActivoVarios(QList<CodigoQr> codigos,
                                                                              bool activo)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    // With nothing to change, it succeeds without sending a request.
    if (codigos.isEmpty())
        co_return Nada{};
    std::vector<ValorFiltro> ids;
    for (const CodigoQr& q : codigos)
        ids.emplace_back(q.id);
    json cambios = json::object();
    cambios["activo"] = activo;
    cambios["actualizado_en"] = ahoraUtc().toStdString();
    // A single update covers the whole selection, so the codes share one result and the same
    // timestamp.
    const auto r = co_await _cliente->desde(u"codigos_qr"_s).actualizar(cambios).en(u"id"_s, ids).ejecutar();
    co_return nada(r);
}

QCoro::Task<ResultadoBackend<QList<ArchivoParaQr>>> CodigosQrRepositorio::archivos()
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<CodigosQrRepositorio> vivo(this);
    // Las dos a la vez. Los archivos pasan por las reglas de fila: solo los de carpetas que el usuario ve.
    auto archivos = _cliente->desde(u"archivos"_s)
                        .select(u"id, nombre, carpeta_id"_s)
                        .eq(u"activo"_s, true)
                        .ordenar(u"nombre"_s, false)
                        .ejecutar();
    auto carpetas = _cliente->desde(u"carpetas"_s).select(u"id, nombre"_s).ejecutar();
    // Both replies are collected before looking at errors; if both fail, the one about files is
    // returned.
    const auto filas = co_await std::move(archivos);
    const auto carpetasFilas = co_await std::move(carpetas);
    if (!vivo)
        co_return cerrado();
    if (!filas.ok())
        co_return filas.error();
    if (!carpetasFilas.ok())
        co_return carpetasFilas.error();
    if (!filas->datos.is_array() || !carpetasFilas->datos.is_array())
        co_return invalida(u"se esperaba una lista"_s);
    // Folder names by id, with the id as text so that the lookup below does not depend on its JSON
    // type.
    QHash<QString, QString> nombres;
    for (const auto& c : carpetasFilas->datos)
        if (c.is_object())
            nombres.insert(texto(c, "id"), texto(c, "nombre"));
    QList<ArchivoParaQr> lista;
    for (const auto& f : filas->datos) {
        // A file without an integer id fails the list, because a QR could not point to it. A
        // malformed folder is simply skipped above and costs no more than a name.
        const auto id = f.is_object() ? enteroOpcional(f, "id") : std::nullopt;
        if (!id)
            co_return invalida(u"un archivo sin id"_s);
        // A file whose folder is not among those received gets an empty folder name.
        lista.append(ArchivoParaQr{*id, texto(f, "nombre"), nombres.value(texto(f, "carpeta_id"))});
    }
    co_return lista;
}

QCoro::Task<ResultadoBackend<QList<RegistroQr>>> CodigosQrRepositorio::registrosDe(CodigoQr qr)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"qr_registros"_s)
                       .select(u"id, empresa, nombre, email, creado_en"_s)
                       .eq(u"qr_id"_s, qr.id)
                       .ordenar(u"creado_en"_s, false)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return leerFilas<RegistroQr>(r->datos);
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrRepositorio::eliminarRegistro(RegistroQr registro)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    const auto r = co_await _cliente->desde(u"qr_registros"_s).borrar().eq(u"id"_s, registro.id).ejecutar();
    co_return nada(r);
}

// Decodes, shrinks and encodes again. It is static and touches no member, which lets
// subirImagenTarjeta run it on another thread.
Resultado<QByteArray, ErrorQr> CodigosQrRepositorio::_reducirImagen(const QByteArray& bytes, int maxLado,
                                                                    bool png)
{
    using namespace CodigosQrRepositorioInterno;
    QBuffer entrada;
    entrada.setData(bytes);
    entrada.open(QIODevice::ReadOnly);
    QImageReader lector(&entrada);
    // La orientación de los metadatos (EXIF) pasa a los píxeles.
    lector.setAutoTransform(true);
    QImage imagen = lector.read();
    if (imagen.isNull())
        return ErrorQr{u"No es una imagen válida"_s};
    // The longer side is the one limited: with maxLado 600, 1200 by 800 becomes 600 by 400 and 800
    // by 1200 becomes 400 by 600. Smaller images are not enlarged, but they are still encoded
    // again.
    if (std::max(imagen.width(), imagen.height()) > maxLado) {
        if (imagen.width() < imagen.height())
            imagen = imagen.scaledToHeight(maxLado, Qt::SmoothTransformation);
        else
            imagen = imagen.scaledToWidth(maxLado, Qt::SmoothTransformation);
    }
    QByteArray salida;
    QBuffer buffer(&salida);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, png ? "png" : "jpeg");
    if (!png) {
        // Images allowed above 600 get quality 85, the rest 82. PNG keeps the writer's default.
        escritor.setQuality(maxLado > 600 ? 85 : 82);
        // JPEG no tiene transparencia: lo transparente queda blanco.
        if (imagen.hasAlphaChannel()) {
            // RGB32 stores no alpha, so drawing the image over the filled background blends the
            // half-transparent pixels into it.
            QImage opaca(imagen.size(), QImage::Format_RGB32);
            opaca.fill(TokensCodigosQr::fondoJpeg);
            QPainter p(&opaca);
            p.drawImage(0, 0, imagen);
            // The painter has to finish with opaca before the image is assigned.
            p.end();
            imagen = opaca;
        }
    }
    // An empty result counts as a failure too, even if the writer reported success.
    if (!escritor.write(imagen) || salida.isEmpty())
        return ErrorQr{u"No se pudo crear la imagen"_s};
    return salida;
}

QCoro::Task<ResultadoBackend<QString>> CodigosQrRepositorio::subirImagenTarjeta(QByteArray bytes, int maxLado,
                                                                                bool png)
{
    using namespace CodigosQrRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<CodigosQrRepositorio> vivo(this);
    // Decoding and scaling run on a pool thread so that the interface does not freeze; the bytes
    // are moved in, not shared.
    QFuture<Resultado<QByteArray, ErrorQr>> tarea =
        QtConcurrent::run(&CodigosQrRepositorioInterno::reducirEnHilo, std::move(bytes), maxLado, png);
    const auto reducida = co_await std::move(tarea);
    // The repository or the client may have gone while the image was being reduced, and both are
    // used below.
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!reducida) {
        // An unreadable image gets the code "formato" and state 400, so callers can tell it from a
        // failure of the upload.
        ErrorBackend e;
        e.codigo = u"formato"_s;
        e.mensaje = reducida.error().mensaje;
        e.estado = 400;
        co_return e;
    }
    // The milliseconds plus a fresh code give each upload its own path, and the extension follows
    // the format actually written.
    const QString ruta = u"imagenes/"_s + QString::number(Reloj::actual().ahora().toMSecsSinceEpoch()) +
                         u'_' + codigoNuevo() + (png ? u".png"_s : u".jpg"_s);
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.tipoContenido = png ? u"image/png"_s : u"image/jpeg"_s;
    // This is 365 days. Such a long cache suits a path that is not overwritten: a new image gets a
    // new address.
    opciones.cacheSegundos = 31536000;
    opciones.sobrescribir = false;
    CuboAlmacenamiento cubo = _cliente->cubo(u"tarjetas"_s);
    // The reference stays valid during the upload because reducida lives in the coroutine's frame.
    const QByteArray& datosSubida = reducida.valor();
    const auto subida = co_await cubo.subir(ruta, datosSubida, opciones);
    if (!vivo || !_cliente)
        co_return cerrado();
    if (!subida.ok())
        co_return subida.error();
    // The address is built from the same bucket and path as the upload, and only once it has
    // succeeded, so the caller does not store a link to an image that failed to upload.
    co_return _cliente->cubo(u"tarjetas"_s).urlPublica(ruta);
}
