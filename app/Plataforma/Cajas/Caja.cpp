/*
 * Keeps an ordered map of JSON values in memory and backs it with a log of checksummed records.
 * cargar takes the lock, replays the log into _entradas and leaves _archivo open; after that,
 * writers build a small object ("k" plus "v", "a", "q" or "b"), hand it to anotar and touch memory
 * only once it succeeds. vaciar instead rewrites the log through compactar. _bytesDiario is the
 * length of the good log and _bytesVivos the part still in use; comparing them decides when to
 * compact.
 */
#include "Caja.h"

#include "Plataforma/Backend/LecturaJson.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcCaja, "Caja")

using namespace Qt::StringLiterals;

namespace CajaInterno {

// Cabecera del diario y de cada registro: longitud (u32 LE) y CRC-32 de la carga (u32 LE).
constexpr char magia[] = "VELMORA-CAJA 1\n";
// Leaves out the closing zero of the literal: 16 bytes in memory, 15 in the file.
constexpr qint64 largoMagia = sizeof(magia) - 1;
constexpr qint64 largoCabecera = 8;
// Límite de un registro: protege de longitudes absurdas en un fichero dañado.
constexpr quint32 maximoRegistro = 512u * 1024u * 1024u;
// El diario se compacta cuando pasa de este tamaño y de dos veces lo vigente.
constexpr qint64 umbralCompactar = qint64{64} * 1024;

// Standard reflected CRC-32: "123456789" gives 0xCBF43926, and empty input gives 0, which matters
// in cargar for tails full of zeros.
quint32 crc32(const char* datos, qint64 largo)
{
    // Built once, on the first call; entry i is byte i after eight shift steps, so the loop below
    // needs one lookup per byte.
    static const auto tabla = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qint64 i = 0; i < largo; ++i)
        c = tabla[(c ^ static_cast<quint8>(datos[i])) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Shifting fixes the byte order on any machine: 0x01020304 is stored as 04 03 02 01.
void escribirU32(char* destino, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        destino[i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}

quint32 leerU32(const char* origen)
{
    // Each byte passes through quint8 because char may be signed: 0x80 would widen to 0xFFFFFF80
    // and spoil the higher bytes.
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<quint32>(static_cast<quint8>(origen[i])) << (8 * i);
    return v;
}

// Header and payload form one block, so anotar can write it in one call. {"k":3,"b":true} is 16
// bytes of text, so its block takes 24 and opens with 10 00 00 00.
QByteArray registro(const Caja::Json& contenido)
{
    // With this handler invalid UTF-8 is replaced by U+FFFD; the default one would throw.
    const std::string carga = contenido.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    QByteArray bloque(static_cast<qsizetype>(largoCabecera + carga.size()), Qt::Uninitialized);
    escribirU32(bloque.data(), static_cast<quint32>(carga.size()));
    escribirU32(bloque.data() + 4, crc32(carga.data(), static_cast<qint64>(carga.size())));
    std::memcpy(bloque.data() + largoCabecera, carga.data(), carga.size());
    return bloque;
}

// The JSON type tells keys apart on disk: 5 and "5" are different keys, and claveDesdeJson relies
// on that.
Caja::Json claveJson(const ClaveCaja& clave)
{
    if (clave.esEntera())
        return clave.entero();
    return clave.texto().toStdString();
}

std::optional<ClaveCaja> claveDesdeJson(const Caja::Json& j)
{
    // A number beyond qint64, such as 9223372036854775808, turns negative in the conversion and is
    // refused like any negative key.
    if (j.is_number_integer() && j.get<qint64>() >= 0)
        return ClaveCaja(j.get<qint64>());
    if (j.is_string())
        return ClaveCaja(QString::fromStdString(j.get<std::string>()));
    return std::nullopt;
}

// La clave automática que sigue a `clave`: la mayor posible se queda en sí misma (no hay siguiente).
qint64 siguienteTras(qint64 clave)
{
    return clave < std::numeric_limits<qint64>::max() ? clave + 1 : clave;
}

// Lo que queda desde `pos` son solo ceros: el rastro normal de un apagón, en que el sistema de ficheros
// ya había reservado el bloque del último registro pero no llegó a escribirlo.
bool soloCeros(const QByteArray& datos, qint64 pos)
{
    return std::all_of(datos.cbegin() + pos, datos.cend(), [](char c) { return c == '\0'; });
}

// Si algún registro entero y con su CRC empieza en algún byte tras `pos`. Sin ninguno, lo que hay desde
// `pos` es una escritura cortada (ceros del bloque reservado seguidos de un registro a medias, por
// ejemplo), no un diario dañado: se pierde solo eso. Un registro nunca tiene carga vacía.
bool registroEnteroTras(const QByteArray& datos, qint64 pos)
{
    const qint64 total = datos.size();
    // Tries each offset, since a broken record gives no reliable clue to where the next one
    // starts. The strict comparison leaves room for at least one byte of payload.
    for (qint64 p = pos + 1; p + largoCabecera < total; ++p) {
        const quint32 largo = leerU32(datos.constData() + p);
        if (largo == 0 || largo > maximoRegistro || p + largoCabecera + largo > total)
            continue;
        // A plausible length can appear by chance inside other data, so only a matching CRC
        // counts.
        if (crc32(datos.constData() + p + largoCabecera, largo) == leerU32(datos.constData() + p + 4))
            return true;
    }
    return false;
}

// Niveles de anidamiento que admite un valor: su registro (un objeto) tiene que volver a leerse dentro de
// los límites de entrada. Un elemento anexado queda además dentro de la lista de su entrada.
constexpr int anidamientoValor = LecturaJson::anidamientoEntrada - 1;

} // namespace CajaInterno

// Does not touch the disk: anotar answers Cerrada until cargar has opened the log.
Caja::Caja(QString nombre, QString ruta, QObject* padre)
    : QObject(padre), _nombre(std::move(nombre)), _ruta(std::move(ruta))
{}

// Defined here because unique_ptr needs the complete QFile and QLockFile to delete them, and the
// header only declares both.
Caja::~Caja()
{
    cerrarArchivo();
}

// Closes the log before releasing the lock, so no other process takes the box while this one still
// has a writable handle. The entries stay readable in memory. It may be called repeatedly.
void Caja::cerrarArchivo()
{
    _archivo.reset();
    if (_cerrojo)
        _cerrojo->unlock();
    _cerrojo.reset();
}

// Once the file is locked and read, a sound log is opened for appending, one with a torn tail is
// rewritten without it (rehacer), and a damaged one is set aside and reported (motivo). It does
// not empty _entradas first, so it expects a newly built object.
Resultado<Nada, ErrorCaja> Caja::cargar()
{
    using namespace CajaInterno;
    _cerrojo = std::make_unique<QLockFile>(_ruta + u".lock"_s);
    // With 0, age alone never makes the lock stale, so a box left open for hours keeps it.
    _cerrojo->setStaleLockTime(0);
    if (!_cerrojo->tryLock(0)) {
        _cerrojo.reset();
        return ErrorCaja{ErrorCaja::Tipo::EnUso, u"La caja %1 está abierta en otro proceso"_s.arg(_nombre),
                         _ruta};
    }

    QByteArray datos;
    bool existe = QFileInfo::exists(_ruta);
    if (existe) {
        QFile f(_ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            cerrarArchivo();
            return ErrorCaja{ErrorCaja::Tipo::Ilegible,
                             u"No se pudo leer la caja %1: %2"_s.arg(_nombre, f.errorString()), _ruta};
        }
        datos = f.readAll();
    }

    bool rehacer = !existe;
    QString motivo;
    // The test runs backwards: the fixed header must start with what the file holds. "VELM" counts
    // as cut short, while "VELX" falls to the next branch.
    if (existe && datos.size() < largoMagia && QByteArray(magia).startsWith(datos)) {
        // Fichero vacío o con la cabecera a medias: una caja sin nada.
        rehacer = true;
    } else if (existe && !datos.startsWith(QByteArray(magia, largoMagia))) {
        motivo = u"no es un diario de caja"_s;
    } else if (existe) {
        qint64 pos = largoMagia;
        const qint64 total = datos.size();
        while (pos < total && motivo.isEmpty()) {
            // Un registro roto al final (el último, o lo que sigue son ceros o no tiene ningún registro
            // entero) es una escritura cortada: se pierde solo él; uno roto con registros detrás es un
            // diario dañado.
            const auto colaCortada = [&](qint64 finRegistro) {
                return finRegistro == total || soloCeros(datos, pos) || !registroEnteroTras(datos, pos);
            };
            if (total - pos < largoCabecera) {
                rehacer = true; // cabecera cortada: último registro roto
                break;
            }
            const quint32 largo = leerU32(datos.constData() + pos);
            const quint32 crc = leerU32(datos.constData() + pos + 4);
            // Added in 64 bits, because a damaged length can be close to 4 GiB. A 16-byte payload
            // at pos 15 ends at 39.
            const qint64 fin = pos + largoCabecera + largo;
            if (largo > maximoRegistro || fin > total) {
                rehacer = true; // el registro no llegó a escribirse entero
                break;
            }
            const char* carga = datos.constData() + pos + largoCabecera;
            // Eight zero bytes read as length 0 and CRC 0, and the CRC of nothing is 0, so they
            // pass this test and are left for the object check below.
            if (crc32(carga, largo) != crc) {
                if (colaCortada(fin)) {
                    rehacer = true;
                    break;
                }
                motivo = u"registro dañado en el byte %1"_s.arg(pos);
                break;
            }
            // Con los límites de entrada: un valor anidado sin fin agotaría la pila al leerlo o copiarlo.
            const Json r = LecturaJson::leerEntrada(carga, largo);
            if (r.is_discarded() || !r.is_object()) {
                if (colaCortada(fin)) {
                    rehacer = true;
                    break;
                }
                motivo = u"registro ilegible en el byte %1"_s.arg(pos);
                break;
            }
            // This record needs no key, so it is tested before the key is read.
            if (r.contains("vaciar")) {
                _entradas.clear();
            } else {
                // The CRC has matched by now, so a bad key or shape is not a torn write: the box
                // is treated as damaged even if this is the last record.
                const auto clave = r.contains("k") ? claveDesdeJson(r["k"]) : std::nullopt;
                if (!clave) {
                    motivo = u"clave ilegible en el byte %1"_s.arg(pos);
                    break;
                }
                if (r.contains("b")) {
                    _entradas.erase(*clave);
                } else if (r.contains("a")) {
                    // compactar will write this element inside a list under "v", one level deeper
                    // than here; without the check, a log that loads today could be rewritten into
                    // one that does not.
                    if (!LecturaJson::anidamientoHasta(r["a"], anidamientoValor - 1)) {
                        motivo = u"elemento anidado de más en el byte %1"_s.arg(pos);
                        break;
                    }
                    // Must follow the same rule as anexar, or the content would change on
                    // reopening.
                    Entrada& e = _entradas[*clave];
                    if (!e.valor.is_array())
                        e = Entrada{Json::array(), 0};
                    e.valor.push_back(r["a"]);
                    e.bytes += largoCabecera + largo;
                    if (clave->esEntera())
                        _siguienteClave = std::max(_siguienteClave, siguienteTras(clave->entero()));
                } else if (r.contains("q") && r["q"].is_number_integer()) {
                    // Uses find because operator[] would create a null entry for a missing key.
                    const auto it = _entradas.find(*clave);
                    if (it != _entradas.end())
                        quitarDelPrincipio(it->second, r["q"].get<qint64>());
                } else if (r.contains("v")) {
                    _entradas[*clave] = Entrada{r["v"], largoCabecera + largo};
                    if (clave->esEntera())
                        _siguienteClave = std::max(_siguienteClave, siguienteTras(clave->entero()));
                } else {
                    motivo = u"registro sin valor en el byte %1"_s.arg(pos);
                    break;
                }
            }
            pos = fin;
        }
        // End of the last good record, and the length anotar cuts back to after a failed write.
        _bytesDiario = pos;
    }

    if (!motivo.isEmpty()) {
        _entradas.clear();
        cerrarArchivo();
        // The milliseconds keep apart copies made within the same second; QFile::rename does not
        // overwrite an existing file.
        const QString aparte =
            _ruta + u".ilegible-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss-zzz"_s);
        const bool apartado = QFile::rename(_ruta, aparte);
        qCWarning(lcCaja).noquote() << u"La caja %1 es ilegible (%2); %3"_s.arg(
            _nombre, motivo, apartado ? u"apartada en "_s + aparte : u"no se pudo apartar"_s);
        return ErrorCaja{ErrorCaja::Tipo::Ilegible, u"La caja %1 es ilegible: %2"_s.arg(_nombre, motivo),
                         apartado ? aparte : _ruta};
    }

    // Counted from zero because quitarDelPrincipio has been subtracting from _bytesVivos during
    // the replay, when nothing had been added to it.
    _bytesVivos = 0;
    for (const auto& [clave, entrada] : _entradas)
        _bytesVivos += entrada.bytes;

    if (rehacer) {
        if (existe)
            qCInfo(lcCaja).noquote() << u"La caja %1 tenía un último registro incompleto: se descarta"_s.arg(
                _nombre);
        // For a new box this also creates the file with its header. On success _archivo is left
        // open.
        if (auto r = compactar(); !r) {
            // compactar can fail and still leave the old log open; closing it makes abierta()
            // false and frees the lock.
            cerrarArchivo();
            return r;
        }
    } else {
        _archivo = std::make_unique<QFile>(_ruta);
        if (!_archivo->open(QIODevice::WriteOnly | QIODevice::Append)) {
            const QString error = _archivo->errorString();
            cerrarArchivo();
            return ErrorCaja{ErrorCaja::Tipo::Escritura,
                             u"No se pudo abrir la caja %1: %2"_s.arg(_nombre, error), _ruta};
        }
    }
    return Nada{};
}

std::optional<Caja::Json> Caja::obtener(const ClaveCaja& clave) const
{
    const auto it = _entradas.find(clave);
    if (it == _entradas.end())
        return std::nullopt;
    return it->second.valor;
}

Caja::Json Caja::obtenerO(const ClaveCaja& clave, Json porDefecto) const
{
    auto valor = obtener(clave);
    return valor ? std::move(*valor) : std::move(porDefecto);
}

bool Caja::contiene(const ClaveCaja& clave) const
{
    return _entradas.count(clave) != 0;
}

// Same order as valores(): position i in both lists belongs to the same entry while nothing is
// written in between.
std::vector<ClaveCaja> Caja::claves() const
{
    std::vector<ClaveCaja> lista;
    lista.reserve(_entradas.size());
    for (const auto& [clave, entrada] : _entradas)
        lista.push_back(clave);
    return lista;
}

std::vector<Caja::Json> Caja::valores() const
{
    std::vector<Json> lista;
    lista.reserve(_entradas.size());
    for (const auto& [clave, entrada] : _entradas)
        lista.push_back(entrada.valor);
    return lista;
}

// Adds one record to the log without touching the entries. Callers change memory only after it
// succeeds, so a failed write leaves the entries as they were.
Resultado<Nada, ErrorCaja> Caja::anotar(const Json& contenido)
{
    using namespace CajaInterno;
    if (!_archivo)
        return ErrorCaja{ErrorCaja::Tipo::Cerrada, u"La caja %1 está cerrada"_s.arg(_nombre), _ruta};
    const QByteArray bloque = registro(contenido);
    // write fills the Qt buffer, flush passes it to the system and fdatasync waits for the device;
    // each step runs only if the one before succeeded.
    const bool escrito =
        _archivo->write(bloque) == bloque.size() && _archivo->flush() && ::fdatasync(_archivo->handle()) == 0;
    if (!escrito) {
        const QString error = _archivo->errorString();
        // Nada de lo escrito a medias debe quedar delante del siguiente registro.
        (void)_archivo->resize(_bytesDiario);
        return ErrorCaja{ErrorCaja::Tipo::Escritura,
                         u"No se pudo escribir en la caja %1: %2"_s.arg(_nombre, error), _ruta};
    }
    _bytesDiario += bloque.size();
    return Nada{};
}

// The checks come before the write because cargar rejects the whole box over a negative key, and
// its reading limits nesting too.
Resultado<Nada, ErrorCaja> Caja::poner(const ClaveCaja& clave, Json valor)
{
    using namespace CajaInterno;
    if (clave.esEntera() && clave.entero() < 0)
        return ErrorCaja{ErrorCaja::Tipo::ClaveInvalida, u"Clave negativa"_s, _ruta};
    if (!LecturaJson::anidamientoHasta(valor, anidamientoValor))
        return ErrorCaja{ErrorCaja::Tipo::Escritura,
                         u"Valor anidado más de %1 niveles: no se escribe en la caja %2"_s.arg(
                             QString::number(anidamientoValor), _nombre),
                         _ruta};
    Json contenido = Json::object();
    contenido["k"] = claveJson(clave);
    contenido["v"] = valor;
    const qint64 antes = _bytesDiario;
    if (auto r = anotar(contenido); !r)
        return r;
    // Only the newest record of a key is live: replacing one of 100 bytes with one of 140 adds 40
    // to _bytesVivos and 140 to _bytesDiario.
    auto it = _entradas.find(clave);
    if (it != _entradas.end())
        _bytesVivos -= it->second.bytes;
    _entradas[clave] = Entrada{std::move(valor), _bytesDiario - antes};
    _bytesVivos += _bytesDiario - antes;
    if (clave.esEntera())
        _siguienteClave = std::max(_siguienteClave, CajaInterno::siguienteTras(clave.entero()));
    // Has to follow the update of _entradas: compactar writes what the map holds, so an earlier
    // call could drop the new value from the log.
    compactarSiConviene();
    emit cambiada();
    return Nada{};
}

const Caja::Json* Caja::ver(const ClaveCaja& clave) const
{
    const auto it = _entradas.find(clave);
    return it == _entradas.end() ? nullptr : &it->second.valor;
}

// Shared by quitarPrimeros and the replay, so both remove the same elements. Asking for too many
// empties the list but keeps its entry. Taking 4 of 10 elements from an entry of 300 bytes frees
// 120 and leaves 180.
void Caja::quitarDelPrincipio(Entrada& entrada, qint64 cuantos)
{
    if (!entrada.valor.is_array() || cuantos <= 0)
        return;
    auto& lista = entrada.valor.get_ref<Json::array_t&>();
    const auto total = static_cast<qint64>(lista.size());
    const qint64 n = std::min(cuantos, total);
    lista.erase(lista.begin(), lista.begin() + n);
    // Lo que ocupaba lo quitado se estima en proporción: solo sirve para decidir cuándo compactar.
    const qint64 liberados = total > 0 ? entrada.bytes * n / total : 0;
    entrada.bytes -= liberados;
    _bytesVivos -= liberados;
}

Resultado<Nada, ErrorCaja> Caja::anexar(const ClaveCaja& clave, Json elemento)
{
    using namespace CajaInterno;
    if (clave.esEntera() && clave.entero() < 0)
        return ErrorCaja{ErrorCaja::Tipo::ClaveInvalida, u"Clave negativa"_s, _ruta};
    // En la caja, el elemento queda dentro de la lista de la entrada.
    if (!LecturaJson::anidamientoHasta(elemento, anidamientoValor - 1))
        return ErrorCaja{ErrorCaja::Tipo::Escritura,
                         u"Valor anidado más de %1 niveles: no se escribe en la caja %2"_s.arg(
                             QString::number(anidamientoValor - 1), _nombre),
                         _ruta};
    Json contenido = Json::object();
    contenido["k"] = claveJson(clave);
    contenido["a"] = elemento;
    const qint64 antes = _bytesDiario;
    if (auto r = anotar(contenido); !r)
        return r;
    // A new key starts as null with 0 bytes, so the subtraction below changes nothing; a value of
    // another kind is replaced by the list and its bytes stop being live.
    Entrada& e = _entradas[clave];
    if (!e.valor.is_array()) {
        _bytesVivos -= e.bytes;
        e = Entrada{Json::array(), 0};
    }
    e.valor.push_back(std::move(elemento));
    e.bytes += _bytesDiario - antes;
    _bytesVivos += _bytesDiario - antes;
    if (clave.esEntera())
        _siguienteClave = std::max(_siguienteClave, siguienteTras(clave.entero()));
    compactarSiConviene();
    emit cambiada();
    return Nada{};
}

// Having nothing to remove counts as success on an open box, with no record and no signal.
Resultado<Nada, ErrorCaja> Caja::quitarPrimeros(const ClaveCaja& clave, qint64 cuantos)
{
    using namespace CajaInterno;
    const auto it = _entradas.find(clave);
    if (it == _entradas.end() || !it->second.valor.is_array() || cuantos <= 0)
        return abierta()
                   ? Resultado<Nada, ErrorCaja>(Nada{})
                   : ErrorCaja{ErrorCaja::Tipo::Cerrada, u"La caja %1 está cerrada"_s.arg(_nombre), _ruta};
    Json contenido = Json::object();
    contenido["k"] = claveJson(clave);
    // Logged as requested, even if above the list length: the replay caps it in the same way.
    contenido["q"] = cuantos;
    if (auto r = anotar(contenido); !r)
        return r;
    quitarDelPrincipio(it->second, cuantos);
    compactarSiConviene();
    emit cambiada();
    return Nada{};
}

// poner advances _siguienteClave, and borrar does not move it back: after adding key 7 and
// deleting it, the next key from this object is 8.
Resultado<qint64, ErrorCaja> Caja::agregar(Json valor)
{
    const qint64 clave = _siguienteClave;
    // Ya existe solo si se usó la mayor clave posible: agregar la pisaría.
    if (contiene(ClaveCaja(clave)))
        return ErrorCaja{ErrorCaja::Tipo::ClaveInvalida, u"No quedan claves automáticas"_s, _ruta};
    if (auto r = poner(ClaveCaja(clave), std::move(valor)); !r)
        return std::move(r).error();
    return clave;
}

Resultado<Nada, ErrorCaja> Caja::borrar(const ClaveCaja& clave)
{
    using namespace CajaInterno;
    auto it = _entradas.find(clave);
    if (it == _entradas.end())
        return abierta()
                   ? Resultado<Nada, ErrorCaja>(Nada{})
                   : ErrorCaja{ErrorCaja::Tipo::Cerrada, u"La caja %1 está cerrada"_s.arg(_nombre), _ruta};
    Json contenido = Json::object();
    contenido["k"] = claveJson(clave);
    contenido["b"] = true;
    if (auto r = anotar(contenido); !r)
        return r;
    // Read before erase destroys the entry. The deletion record itself adds only to _bytesDiario,
    // as it is never live.
    _bytesVivos -= it->second.bytes;
    _entradas.erase(it);
    compactarSiConviene();
    emit cambiada();
    return Nada{};
}

Resultado<Nada, ErrorCaja> Caja::vaciar()
{
    // Checked here because compactar opens the log by itself without asking whether the box was
    // open.
    if (!abierta())
        return ErrorCaja{ErrorCaja::Tipo::Cerrada, u"La caja %1 está cerrada"_s.arg(_nombre), _ruta};
    const auto anteriores = std::move(_entradas);
    // A moved-from map is valid but not guaranteed empty, and compactar writes whatever it finds
    // in it.
    _entradas.clear();
    const qint64 vivos = _bytesVivos;
    _bytesVivos = 0;
    if (auto r = compactar(); !r) {
        _entradas = anteriores;
        _bytesVivos = vivos;
        return r;
    }
    emit cambiada();
    return Nada{};
}

// Writes one "v" record per key, so a list built from many "a" records becomes a single one and
// deletions leave no trace.
Resultado<Nada, ErrorCaja> Caja::compactar()
{
    using namespace CajaInterno;
    QSaveFile nuevo(_ruta);
    if (!nuevo.open(QIODevice::WriteOnly))
        return ErrorCaja{ErrorCaja::Tipo::Escritura,
                         u"No se pudo reescribir la caja %1: %2"_s.arg(_nombre, nuevo.errorString()), _ruta};
    qint64 bytes = largoMagia;
    nuevo.write(magia, largoMagia);
    // The new sizes wait here until the file is replaced, so a failed commit leaves the counters
    // describing the old log.
    std::map<ClaveCaja, qint64> tamanos;
    for (const auto& [clave, entrada] : _entradas) {
        Json contenido = Json::object();
        contenido["k"] = claveJson(clave);
        contenido["v"] = entrada.valor;
        const QByteArray bloque = registro(contenido);
        nuevo.write(bloque);
        tamanos[clave] = bloque.size();
        bytes += bloque.size();
    }
    // QSaveFile escribe aparte y solo sustituye el diario si todo se escribió (y sincronizó).
    _archivo.reset();
    // The replacement is a new file under the same path. A handle opened earlier would go on
    // writing to the old one, hence the close before and the reopening after.
    const bool ok = nuevo.commit();
    _archivo = std::make_unique<QFile>(_ruta);
    if (!_archivo->open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QString error = _archivo->errorString();
        _archivo.reset();
        return ErrorCaja{ErrorCaja::Tipo::Escritura, u"No se pudo abrir la caja %1: %2"_s.arg(_nombre, error),
                         _ruta};
    }
    // Tested after reopening, so that a box whose commit failed can go on with its old log.
    if (!ok)
        return ErrorCaja{ErrorCaja::Tipo::Escritura,
                         u"No se pudo reescribir la caja %1: %2"_s.arg(_nombre, nuevo.errorString()), _ruta};
    _bytesDiario = bytes;
    _bytesVivos = 0;
    for (auto& [clave, entrada] : _entradas) {
        entrada.bytes = tamanos[clave];
        _bytesVivos += entrada.bytes;
    }
    return Nada{};
}

void Caja::compactarSiConviene()
{
    using namespace CajaInterno;
    // With 1000 live bytes the fixed threshold rules, and compaction starts at 65537; with 100000
    // live bytes it starts above 200030.
    if (_bytesDiario > umbralCompactar && _bytesDiario > 2 * (_bytesVivos + largoMagia)) {
        // Only logged: the change that led here is already in the log, so its caller still reports
        // success.
        if (auto r = compactar(); !r)
            qCWarning(lcCaja).noquote() << r.error().mensaje;
    }
}
