/*
 * Imports Modbus point libraries from Excel workbooks, converts them to and from JSON, and keeps
 * them in a stored history. An import runs in two passes: rows are first read and grouped by
 * register, category and mask, then each group becomes one point, taken from its last row. The
 * JSON readers share one convention: a missing or null key keeps the default, while a value of the
 * wrong type makes the whole object fail. That failure climbs from option to point to library, and
 * loading the history then skips that library and carries on with the rest. The history functions
 * open the same box on each call and pass its error back to the caller.
 */
#include "LibreriaModbus.h"

#include "Bus/DiagnosticoModbus.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace LibreriaModbusInterno {

Json texto(const QString& t)
{
    return t.toStdString();
}
Json textoO(const std::optional<QString>& t)
{
    return t ? texto(*t) : Json(nullptr);
}
// Whole and real numbers keep their own JSON type, so leerNumero can restore the same alternative:
// a qint64 5 is written as 5 and a double 5 as 5.0.
Json numero(const NumeroLibreria& n)
{
    if (const qint64* e = std::get_if<qint64>(&n))
        return *e;
    return std::get<double>(n);
}
Json numeroO(const std::optional<NumeroLibreria>& n)
{
    return n ? numero(*n) : Json(nullptr);
}

// Una clave del mapa: nada si falta o es nula (el valor por defecto se queda), false si trae otro tipo.
const Json* valorDe(const Json& mapa, const char* clave)
{
    // Folding null into missing is what lets toJson write empty optionals as null and have them
    // read back as empty.
    const auto it = mapa.find(clave);
    return it == mapa.end() || it->is_null() ? nullptr : &*it;
}
bool leerTexto(const Json& mapa, const char* clave, QString& destino)
{
    const Json* v = valorDe(mapa, clave);
    if (v == nullptr)
        return true;
    if (!v->is_string())
        return false;
    destino = QString::fromStdString(v->get<std::string>());
    return true;
}
bool leerTextoO(const Json& mapa, const char* clave, std::optional<QString>& destino)
{
    // leerTexto also returns true when the key is missing, so without this check an absent text
    // would end up as an engaged, empty QString. The other readers of optionals check first for
    // the same reason.
    if (valorDe(mapa, clave) == nullptr)
        return true;
    QString t;
    if (!leerTexto(mapa, clave, t))
        return false;
    destino = std::move(t);
    return true;
}
bool leerEntero(const Json& mapa, const char* clave, int& destino)
{
    const Json* v = valorDe(mapa, clave);
    if (v == nullptr)
        return true;
    if (!v->is_number_integer())
        return false;
    // Read as 64 bits before the range check, because a direct get<int> would narrow silently. A
    // stored 5000000000 is rejected here instead of wrapping to another number.
    const auto n = v->get<qint64>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return false;
    destino = static_cast<int>(n);
    return true;
}
bool leerEnteroO(const Json& mapa, const char* clave, std::optional<int>& destino)
{
    if (valorDe(mapa, clave) == nullptr)
        return true;
    int n = 0;
    if (!leerEntero(mapa, clave, n))
        return false;
    destino = n;
    return true;
}
bool leerReal(const Json& mapa, const char* clave, double& destino)
{
    const Json* v = valorDe(mapa, clave);
    if (v == nullptr)
        return true;
    if (!v->is_number())
        return false;
    destino = v->get<double>();
    return true;
}
bool leerRealO(const Json& mapa, const char* clave, std::optional<double>& destino)
{
    if (valorDe(mapa, clave) == nullptr)
        return true;
    double n = 0;
    if (!leerReal(mapa, clave, n))
        return false;
    destino = n;
    return true;
}
bool leerNumero(const Json& mapa, const char* clave, NumeroLibreria& destino)
{
    const Json* v = valorDe(mapa, clave);
    if (v == nullptr)
        return true;
    // The integer test has to come first, since is_number is also true for integers and would turn
    // them into doubles.
    if (v->is_number_integer())
        destino = v->get<qint64>();
    else if (v->is_number())
        destino = v->get<double>();
    else
        return false;
    return true;
}
bool leerNumeroO(const Json& mapa, const char* clave, std::optional<NumeroLibreria>& destino)
{
    if (valorDe(mapa, clave) == nullptr)
        return true;
    NumeroLibreria n;
    if (!leerNumero(mapa, clave, n))
        return false;
    destino = n;
    return true;
}
bool leerBool(const Json& mapa, const char* clave, bool& destino)
{
    const Json* v = valorDe(mapa, clave);
    if (v == nullptr)
        return true;
    if (!v->is_boolean())
        return false;
    destino = v->get<bool>();
    return true;
}

// La fecha en ISO 8601 local sin zona, con milisegundos.
QString textoFecha(const QDateTime& fecha)
{
    return fecha.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}
// Una fecha guardada; admite más de tres cifras de fracción (microsegundos), que se cortan.
std::optional<QDateTime> leerFecha(QString t)
{
    // Cuts the fraction down to three digits and leaves whatever follows it in place: in a time
    // ending in 05.123456, the digits 456 are removed and 05.123 remains. Without a dot the text
    // is parsed as it is.
    const auto punto = t.indexOf(u'.');
    if (punto >= 0) {
        qsizetype fin = punto + 1;
        while (fin < t.size() && t[fin].isDigit())
            ++fin;
        if (fin - punto - 1 > 3)
            t.remove(punto + 4, fin - punto - 4);
    }
    QDateTime f = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!f.isValid())
        return std::nullopt;
    return f;
}

// Un número escrito en una celda de texto: entero decimal, hexadecimal con "0x" o decimal con fracción o
// exponente.
std::optional<NumeroLibreria> numeroDeTexto(const QString& t)
{
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // A text that starts with 0x is settled in this block and never falls through to the decimal
    // parsers: "0x1F" gives 31, and "0x" alone gives nothing.
    if (t.startsWith(u"0x"_s, Qt::CaseInsensitive)) {
        const qint64 n = QStringView(t).mid(2).toLongLong(&ok, 16);
        if (ok && t.size() > 2)
            return NumeroLibreria{n};
        return std::nullopt;
    }
    // Whole numbers are tried before reals so that "12" stays an exact qint64; "1.5" and "1e3"
    // fail here and become doubles below. The isfinite check keeps infinity and NaN out of the
    // library.
    const qint64 n = t.toLongLong(&ok, 10);
    if (ok)
        return NumeroLibreria{n};
    const double d = QLocale::c().toDouble(t, &ok);
    if (ok && std::isfinite(d))
        return NumeroLibreria{d};
    return std::nullopt;
}

double comoReal(const NumeroLibreria& n)
{
    if (const qint64* e = std::get_if<qint64>(&n))
        return static_cast<double>(*e);
    return std::get<double>(n);
}

// Truncado hacia cero; ninguno fuera de los enteros de 32 bits.
std::optional<int> truncado(double d)
{
    // The range is tested on the truncated value and before the cast, because converting a double
    // that doesn't fit in an int is undefined. 12.9 gives 12 and -3.7 gives -3.
    const double t = std::trunc(d);
    if (!std::isfinite(t) || t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(t);
}

// Las columnas de una hoja por su nombre (recortado y en minúsculas).
class Columnas
{
public:
    explicit Columnas(const FilaXlsx* cabecera)
    {
        // A sheet without a header row ends up with no columns at all, and the importer then skips
        // it for lacking "register" and "read".
        if (cabecera == nullptr)
            return;
        for (const auto& [columna, celda] : cabecera->celdas) {
            const QString nombre = celda.comoTexto().trimmed().toLower();
            if (!nombre.isEmpty())
                _posicion.insert(nombre, columna); // la de más a la derecha se queda
        }
    }
    bool tiene(const QString& nombre) const { return _posicion.contains(nombre); }
    // Position 0 stands for a column the sheet doesn't have; celdaEn relies on it to answer null
    // without looking at the row.
    int posicion(const QString& nombre) const { return _posicion.value(nombre, 0); }

private:
    QHash<QString, int> _posicion;
};

// Las columnas que se leen, con su posición en la hoja (0 si no la tiene).
struct Posiciones
{
    // Looked up once per sheet, so the row loop works with plain column numbers. The header names
    // must be written here in lower case, because Columnas lowers the names it stores.
    int registro, lectura, nombre, descripcion, categoria, escritura, unidad, offset, adicion, longitud,
        minimo, maximo, valor, mascara;

    explicit Posiciones(const Columnas& c)
        : registro(c.posicion(u"register"_s)), lectura(c.posicion(u"read"_s)), nombre(c.posicion(u"name"_s)),
          descripcion(c.posicion(u"description"_s)), categoria(c.posicion(u"system_category"_s)),
          escritura(c.posicion(u"write"_s)), unidad(c.posicion(u"unit"_s)), offset(c.posicion(u"offset"_s)),
          adicion(c.posicion(u"addition"_s)), longitud(c.posicion(u"length"_s)),
          minimo(c.posicion(u"minvalue"_s)), maximo(c.posicion(u"maxvalue"_s)), valor(c.posicion(u"value"_s)),
          mascara(c.posicion(u"mask"_s))
    {}
};

const CeldaXlsx* celdaEn(const FilaXlsx* fila, int columna)
{
    // The guard for all the cell readers below: a missing row, a missing column and a missing cell
    // all come out as null, so optional columns need no checks in the importer.
    return fila == nullptr || columna == 0 ? nullptr : fila->celda(columna);
}

std::optional<QString> textoEn(const FilaXlsx* fila, int columna)
{
    const CeldaXlsx* c = celdaEn(fila, columna);
    if (c == nullptr)
        return std::nullopt;
    // A cell holding just spaces counts as empty, which makes a row with a blank name unrecognised
    // and gives a blank category its default.
    QString t = c->comoTexto().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

std::optional<NumeroLibreria> numeroEn(const FilaXlsx* fila, int columna)
{
    const CeldaXlsx* c = celdaEn(fila, columna);
    if (c == nullptr)
        return std::nullopt;
    if (c->esNumero()) {
        const double d = c->numero;
        // A numeric cell holds a double, so whole values are turned back into integers: 40.0
        // becomes the integer 40. The 9.0e18 limit stays under the qint64 maximum of about
        // 9.22e18, which keeps the cast defined.
        if (d == std::trunc(d) && std::fabs(d) < 9.0e18)
            return NumeroLibreria{static_cast<qint64>(d)};
        return NumeroLibreria{d};
    }
    return numeroDeTexto(c->texto.trimmed());
}

std::optional<int> enteroEn(const FilaXlsx* fila, int columna)
{
    const auto n = numeroEn(fila, columna);
    if (!n)
        return std::nullopt;
    // Goes through numeroEn, so a register typed as text works too: "0x10" gives 16, and 12.7 is
    // cut to 12.
    return truncado(comoReal(*n));
}

std::optional<double> realEn(const FilaXlsx* fila, int columna)
{
    const auto n = numeroEn(fila, columna);
    if (!n)
        return std::nullopt;
    return comoReal(*n);
}

// La máscara: número truncado; texto hexadecimal con "0x" o entero decimal (una fracción no vale).
std::optional<int> mascaraEn(const FilaXlsx* fila, int columna)
{
    const CeldaXlsx* c = celdaEn(fila, columna);
    if (c == nullptr)
        return std::nullopt;
    if (c->esNumero())
        return truncado(c->numero);
    const QString t = c->texto.trimmed();
    bool ok = false;
    qint64 n = 0;
    if (t.startsWith(u"0x"_s, Qt::CaseInsensitive))
        n = t.size() > 2 ? QStringView(t).mid(2).toLongLong(&ok, 16) : 0;
    else
        n = t.toLongLong(&ok, 10);
    // Text may use the full unsigned 32-bit range. The bits are then kept in an int, so
    // "0xFFFFFFFF" is stored as -1, and _aplicarMascara turns it back to unsigned before use. A
    // lone "0x" leaves ok false and is turned down here.
    if (!ok || n < std::numeric_limits<int>::min() || n > qint64{std::numeric_limits<std::uint32_t>::max()})
        return std::nullopt;
    return static_cast<int>(static_cast<std::uint32_t>(n));
}

// One sheet row after parsing, with lectura and escritura still as the sheet gives them; they
// become point types only once the groups are complete. mascara is a plain int, with 0 for none,
// because it is part of the grouping key.
struct FilaLibreria
{
    int registro = 0;
    QString nombre;
    std::optional<QString> descripcion;
    QString categoria;
    int lectura = 0;
    std::optional<int> escritura;
    std::optional<QString> unidad;
    std::optional<double> offset;
    std::optional<double> adicion;
    std::optional<QString> longitud;
    std::optional<NumeroLibreria> minimo;
    std::optional<NumeroLibreria> maximo;
    std::optional<NumeroLibreria> valor;
    int mascara = 0;
};

// Maps the "read" column to the point's read type. A read of 2 with a non-zero write becomes type
// 1; any value outside 1 to 4 has no type, and its whole group is dropped.
std::optional<int> tipoLecturaDe(int lectura, std::optional<int> escritura)
{
    switch (lectura) {
    case 1:
        return 1;
    case 2:
        return escritura && *escritura != 0 ? 1 : 2;
    case 3:
        return 3;
    case 4:
        return 4;
    default:
        return std::nullopt;
    }
}

// Ancho y signo del texto de "length".
std::pair<int, bool> tipoDatoDe(const std::optional<QString>& longitud)
{
    // Looks for marks in the text instead of matching full names: "S32" gives 32 bits signed,
    // "u16" gives 16 unsigned. Signed means that the lowered text starts with s, and anything
    // without "32" in it is 16 bits wide.
    const QString t = longitud ? longitud->trimmed().toLower() : QString();
    if (t.isEmpty() || t == u"1bit"_s)
        return {16, false};
    return {t.contains(u"32"_s) ? 32 : 16, t.startsWith(u's')};
}

// Rows that share register, category and mask, in sheet order. A group is created just before its
// first row is added, so it is never empty and front() and back() are valid on it.
struct Grupo
{
    std::vector<FilaLibreria> filas;
};

} // namespace LibreriaModbusInterno

Json LibraryCommandOption::toJson() const
{
    using namespace LibreriaModbusInterno;
    Json m = Json::object();
    m["etiqueta"] = texto(etiqueta);
    m["valor"] = numero(valor);
    return m;
}

std::optional<LibraryCommandOption> LibraryCommandOption::fromJson(const Json& mapa)
{
    using namespace LibreriaModbusInterno;
    if (!mapa.is_object())
        return std::nullopt;
    LibraryCommandOption o;
    if (!leerTexto(mapa, "etiqueta", o.etiqueta) || !leerNumero(mapa, "valor", o.valor))
        return std::nullopt;
    return o;
}

Json LibraryPoint::toJson() const
{
    using namespace LibreriaModbusInterno;
    Json m = Json::object();
    // ordered_json keeps keys in insertion order, so the order of these lines is the order in the
    // stored map.
    m["registro"] = registro;
    m["nombre"] = texto(nombre);
    m["descripcion"] = textoO(descripcion);
    m["categoria"] = texto(categoria);
    m["tipoLectura"] = tipoLectura;
    m["tipoEscritura"] = tipoEscritura ? Json(*tipoEscritura) : Json(nullptr);
    m["unidad"] = textoO(unidad);
    m["multiplicador"] = multiplicador;
    m["adicionSinAplicar"] = adicionSinAplicar ? Json(*adicionSinAplicar) : Json(nullptr);
    m["bits"] = bits;
    m["conSigno"] = conSigno;
    m["minValor"] = numeroO(minValor);
    m["maxValor"] = numeroO(maxValor);
    m["mascara"] = mascara ? Json(*mascara) : Json(nullptr);
    // No options and an empty list are kept apart: the first is written as null and reads back as
    // an empty optional, the second as an empty array.
    if (opciones) {
        Json lista = Json::array();
        for (const auto& o : *opciones)
            lista.push_back(o.toJson());
        m["opciones"] = std::move(lista);
    } else {
        m["opciones"] = nullptr;
    }
    return m;
}

// One field of the wrong type, or one unreadable option, rejects the whole point. Missing keys are
// fine and keep the defaults of LibraryPoint.
std::optional<LibraryPoint> LibraryPoint::fromJson(const Json& mapa)
{
    using namespace LibreriaModbusInterno;
    if (!mapa.is_object())
        return std::nullopt;
    LibraryPoint p;
    if (!leerEntero(mapa, "registro", p.registro) || !leerTexto(mapa, "nombre", p.nombre) ||
        !leerTextoO(mapa, "descripcion", p.descripcion) || !leerTexto(mapa, "categoria", p.categoria) ||
        !leerEntero(mapa, "tipoLectura", p.tipoLectura) ||
        !leerEnteroO(mapa, "tipoEscritura", p.tipoEscritura) || !leerTextoO(mapa, "unidad", p.unidad) ||
        !leerReal(mapa, "multiplicador", p.multiplicador) ||
        !leerRealO(mapa, "adicionSinAplicar", p.adicionSinAplicar) || !leerEntero(mapa, "bits", p.bits) ||
        !leerBool(mapa, "conSigno", p.conSigno) || !leerNumeroO(mapa, "minValor", p.minValor) ||
        !leerNumeroO(mapa, "maxValor", p.maxValor) || !leerEnteroO(mapa, "mascara", p.mascara))
        return std::nullopt;
    if (const Json* lista = valorDe(mapa, "opciones")) {
        if (!lista->is_array())
            return std::nullopt;
        std::vector<LibraryCommandOption> opciones;
        for (const Json& o : *lista) {
            auto opcion = LibraryCommandOption::fromJson(o);
            if (!opcion)
                return std::nullopt;
            opciones.push_back(std::move(*opcion));
        }
        p.opciones = std::move(opciones);
    }
    return p;
}

Json ModbusLibrary::toJson() const
{
    using namespace LibreriaModbusInterno;
    Json m = Json::object();
    m["clave"] = texto(clave);
    m["nombreArchivo"] = texto(nombreArchivo);
    m["fechaImportacion"] = texto(textoFecha(fechaImportacion));
    Json lista = Json::array();
    for (const auto& p : puntos)
        lista.push_back(p.toJson());
    m["puntos"] = std::move(lista);
    m["filasNoReconocidas"] = filasNoReconocidas;
    return m;
}

std::optional<ModbusLibrary> ModbusLibrary::fromJson(const Json& mapa, const QDateTime& ahora)
{
    using namespace LibreriaModbusInterno;
    if (!mapa.is_object())
        return std::nullopt;
    ModbusLibrary l;
    QString fecha;
    if (!leerTexto(mapa, "clave", l.clave) || !leerTexto(mapa, "nombreArchivo", l.nombreArchivo) ||
        !leerTexto(mapa, "fechaImportacion", fecha) ||
        !leerEntero(mapa, "filasNoReconocidas", l.filasNoReconocidas))
        return std::nullopt;
    // An unreadable or missing date doesn't reject the library; it takes the caller's ahora
    // instead.
    l.fechaImportacion = leerFecha(fecha).value_or(ahora);
    if (const Json* lista = valorDe(mapa, "puntos")) {
        if (!lista->is_array())
            return std::nullopt;
        for (const Json& p : *lista) {
            auto punto = LibraryPoint::fromJson(p);
            if (!punto)
                return std::nullopt;
            l.puntos.push_back(std::move(*punto));
        }
    }
    return l;
}

QString Modbus::nombreArchivoDeRuta(const QString& ruta)
{
    // lastIndexOf gives -1 when a separator isn't found, so a bare file name yields -1 + 1 = 0 and
    // is returned whole. Both kinds of slash count, and the last one of either kind wins.
    const auto i = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return ruta.mid(i + 1);
}

Resultado<ModbusLibrary, ErrorXlsx>
Modbus::parsearLibreriaExcel(const QByteArray& bytes, const QString& nombreArchivo, const QDateTime& ahora)
{
    using namespace LibreriaModbusInterno;
    auto libro = leerLibroXlsx(bytes);
    if (!libro)
        return std::move(libro).error();

    int noReconocidas = 0;
    // Los grupos por (registro, categoría, máscara o 0), en el orden de su primera fila.
    std::vector<Grupo> grupos;
    // Holds positions in grupos, not pointers, because the vector moves its elements as it grows.
    // The category is compared with its case, so "Bomba" and "bomba" form two groups.
    std::map<std::tuple<int, QString, int>, size_t> indices;
    for (const HojaXlsx& hoja : libro.valor().hojas) {
        if (hoja.filas.empty())
            continue;
        const Columnas columnas(hoja.fila(1));
        // Sheets without both columns are passed over quietly and add nothing to the unrecognised
        // count.
        if (!columnas.tiene(u"register"_s) || !columnas.tiene(u"read"_s))
            continue;
        const Posiciones c(columnas);
        // Row 1 is the header. A gap in the sheet gives a null row, which fails the check on
        // required fields and is counted as unrecognised.
        for (int n = 2; n <= hoja.ultimaFila(); ++n) {
            const FilaXlsx* fila = hoja.fila(n);
            const auto registro = enteroEn(fila, c.registro);
            const auto lectura = enteroEn(fila, c.lectura);
            const auto nombre = textoEn(fila, c.nombre);
            if (!registro || !lectura || !nombre) {
                ++noReconocidas;
                continue;
            }
            FilaLibreria f;
            f.registro = *registro;
            f.nombre = *nombre;
            f.descripcion = textoEn(fila, c.descripcion);
            // The default is set before the key is built, so rows of one register without a
            // category still land in the same group.
            f.categoria = textoEn(fila, c.categoria).value_or(u"OTROS"_s);
            f.lectura = *lectura;
            f.escritura = enteroEn(fila, c.escritura);
            f.unidad = textoEn(fila, c.unidad);
            f.offset = realEn(fila, c.offset);
            f.adicion = realEn(fila, c.adicion);
            f.longitud = textoEn(fila, c.longitud);
            f.minimo = numeroEn(fila, c.minimo);
            f.maximo = numeroEn(fila, c.maximo);
            f.valor = numeroEn(fila, c.valor);
            // A mask that can't be read is treated like no mask, and the row then joins the group
            // of the whole register.
            f.mascara = mascaraEn(fila, c.mascara).value_or(0);
            const auto clave = std::make_tuple(f.registro, f.categoria, f.mascara);
            // grupos.size() is taken before the new group is added, so it is exactly the position
            // that group will get. For a known key try_emplace changes nothing and returns the
            // stored position.
            const auto [it, nuevo] = indices.try_emplace(clave, grupos.size());
            if (nuevo)
                grupos.emplace_back();
            grupos[it->second].filas.push_back(std::move(f));
        }
    }

    std::vector<LibraryPoint> puntos;
    for (const Grupo& g : grupos) {
        // The last row speaks for the group: name, unit, limits and types come from it, and
        // earlier rows count just for the options.
        const FilaLibreria& ultima = g.filas.back();
        const auto tipoLectura = tipoLecturaDe(ultima.lectura, ultima.escritura);
        if (!tipoLectura) {
            // Every row of the group is added, not just the last, so the count stays in sheet
            // rows.
            noReconocidas += static_cast<int>(g.filas.size());
            continue;
        }
        LibraryPoint p;
        p.registro = ultima.registro;
        p.nombre = ultima.nombre;
        p.descripcion = ultima.descripcion;
        p.categoria = ultima.categoria;
        p.tipoLectura = *tipoLectura;
        // A masked point gets no write type, and so no options either. The others write as type 1
        // when they are read as type 1, and as type 3 in the remaining cases, also when the read
        // type is 4.
        if (ultima.mascara == 0 && ultima.escritura && *ultima.escritura != 0)
            p.tipoEscritura = *tipoLectura == 1 ? 1 : 3;
        p.unidad = ultima.unidad;
        // The sheet's "offset" column is the factor, not a sum; the sum comes from "addition".
        // Without a factor the value is multiplied by 1.
        p.multiplicador = ultima.offset.value_or(1.0);
        p.adicionSinAplicar = ultima.adicion;
        std::tie(p.bits, p.conSigno) = tipoDatoDe(ultima.longitud);
        p.minValor = ultima.minimo;
        p.maxValor = ultima.maximo;
        if (ultima.mascara != 0)
            p.mascara = ultima.mascara;
        if (p.tipoEscritura && g.filas.size() > 1) {
            // Hides the JSON helper of the same name inside this block. A row without a value
            // counts as 0, the same default its option gets below.
            const auto valorDe = [](const FilaLibreria& f) { return f.valor ? comoReal(*f.valor) : 0.0; };
            const double primero = valorDe(g.filas.front());
            // Repeated rows become a list of commands only if their values differ. Rows "Off" = 0
            // and "On" = 1 on one register give one point named "On" with two options, while two
            // rows that both hold 1 give a point without options.
            const bool distintos = std::any_of(g.filas.begin(), g.filas.end(),
                                               [&](const FilaLibreria& f) { return valorDe(f) != primero; });
            if (distintos) {
                std::vector<LibraryCommandOption> opciones;
                for (const FilaLibreria& f : g.filas)
                    opciones.push_back({f.nombre, f.valor.value_or(NumeroLibreria{qint64{0}})});
                p.opciones = std::move(opciones);
            }
        }
        puntos.push_back(std::move(p));
    }
    // Stable, so points on the same register, such as several masks of one word, keep the order in
    // which they first appeared in the workbook.
    std::stable_sort(puntos.begin(), puntos.end(),
                     [](const LibraryPoint& a, const LibraryPoint& b) { return a.registro < b.registro; });

    ModbusLibrary l;
    // The import time in milliseconds goes into the key, so importing the same file again later
    // gives a separate entry in the history.
    l.clave = nombreArchivo + u"_"_s + QString::number(ahora.toMSecsSinceEpoch());
    l.nombreArchivo = nombreArchivo;
    l.fechaImportacion = ahora;
    l.puntos = std::move(puntos);
    l.filasNoReconocidas = noReconocidas;
    return l;
}

// Carries a point's settings over to the form that _valorInterpretado works with. Missing unit and
// sum become empty text and 0, which leave the value as it is, and library points are never read
// as floats.
Interpretacion Modbus::interpretacionDe(const LibraryPoint& punto)
{
    Interpretacion i;
    i.conSigno = punto.conSigno;
    i.bits = punto.bits;
    i.esFloat = false;
    i.multiplicador = punto.multiplicador;
    i.unidad = punto.unidad.value_or(QString());
    i.mascara = punto.mascara;
    i.suma = punto.adicionSinAplicar.value_or(0.0);
    return i;
}

Modbus::PuntosEnBus Modbus::puntosEnBus(const ModbusLibrary& libreria, int desplazamiento)
{
    PuntosEnBus r;
    for (const LibraryPoint& p : libreria.puntos) {
        // Widened to 64 bits before adding, since an int sum could overflow. With an offset of 10,
        // register 65530 lands on 65540 and is counted in fuera; the points that fit are copied
        // with their own register, without the offset added.
        const qint64 direccion = qint64{p.registro} + desplazamiento;
        if (direccion < 0 || direccion > 65535)
            ++r.fuera;
        else
            r.puntos.push_back(p);
    }
    return r;
}

Resultado<Nada, ErrorCaja> Modbus::guardarLibreriaEnHistorial(const ModbusLibrary& libreria)
{
    auto caja = AlmacenCajas::instancia().abrir(cajaLibrerias);
    if (!caja)
        return std::move(caja).error();
    // Stored under the library's own clave, the same text eliminarLibreriaDeHistorial expects.
    return caja.valor()->poner(libreria.clave, libreria.toJson());
}

Resultado<std::vector<ModbusLibrary>, ErrorCaja> Modbus::cargarHistorialLibrerias()
{
    auto caja = AlmacenCajas::instancia().abrir(cajaLibrerias);
    if (!caja)
        return std::move(caja).error();
    // Taken once for the whole load, so all libraries with an unreadable date share the same
    // instant and sort as just imported.
    const QDateTime ahora = QDateTime::currentDateTime();
    std::vector<ModbusLibrary> librerias;
    for (const ClaveCaja& clave : caja.valor()->claves()) {
        const Caja::Json* valor = caja.valor()->ver(clave);
        // Entries that aren't objects are skipped without a word; objects that don't parse are
        // skipped too, but leave a line in the diagnostic log.
        if (valor == nullptr || !valor->is_object())
            continue;
        auto libreria = ModbusLibrary::fromJson(*valor, ahora);
        if (!libreria) {
            _logDiag(u"Librería guardada ilegible, se salta: "_s + clave.texto());
            continue;
        }
        librerias.push_back(std::move(*libreria));
    }
    // Newest first; libraries with equal dates keep the order in which the box lists its keys.
    std::stable_sort(librerias.begin(), librerias.end(), [](const ModbusLibrary& a, const ModbusLibrary& b) {
        return a.fechaImportacion > b.fechaImportacion;
    });
    return librerias;
}

Resultado<Nada, ErrorCaja> Modbus::eliminarLibreriaDeHistorial(const QString& clave)
{
    auto caja = AlmacenCajas::instancia().abrir(cajaLibrerias);
    if (!caja)
        return std::move(caja).error();
    // Deleting a key that isn't there counts as success, so the caller can repeat the call without
    // handling an error.
    if (!caja.valor()->contiene(clave))
        return Nada{};
    return caja.valor()->borrar(clave);
}
