/*
 * Turns the bytes of an .xlsx file into a LibroXlsx: sheets with their names, rows and typed
 * cells. leerLibroXlsx opens the ZIP in memory and follows the relationship files from the package
 * to the workbook, and from there to the shared strings and the sheets. Archivo inflates each part
 * under the size limits, and Xml walks it counting its nesting. The shared strings have to be read
 * before the sheets, whose cells name them by index. Rows and cells are stored in strictly
 * ascending order, which the binary searches of fila and celda rely on. The first failure ends the
 * reading with an ErrorXlsx, so no partial book comes out.
 */
#include "LibroXlsx.h"

#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace LibroXlsxInterno {

// Los límites de una hoja de Excel.
constexpr int maxFilas = 1048576;
// The last column, XFD: 24·676 + 6·26 + 4 = 16384.
constexpr int maxColumnas = 16384;

struct CerrarZip
{
    // zip_discard closes without writing anything back, which is enough for an archive opened
    // read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, CerrarZip>;

struct CerrarEntrada
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

ErrorXlsx error(QString mensaje)
{
    return ErrorXlsx{std::move(mensaje)};
}

// Lo leído del ZIP, con la cuenta de los bytes descomprimidos de todas las entradas.
class Archivo
{
public:
    // Keeps the pointer and the reference without owning them: the ZIP and the limits must outlive
    // this object.
    Archivo(zip_t* zip, const LimitesXlsx& limites) : _zip(zip), _limites(limites) {}

    bool existe(const QString& nombre) const { return indice(nombre) >= 0; }

    // Inflates a whole part into memory. Two limits apply: bytesEntrada for this part and
    // bytesTotales for everything read through this object, so a part read twice counts twice.
    Resultado<QByteArray, ErrorXlsx> leer(const QString& nombre)
    {
        const zip_int64_t i = indice(nombre);
        if (i < 0)
            return error(u"falta la parte «%1» del libro"_s.arg(nombre));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(_zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return error(u"no se pudo leer la parte «%1»: %2"_s.arg(nombre, textoError()));
        // An early refusal by the declared size, before inflating anything. The size may also be
        // unknown, hence the look at st.valid; the loop below applies the limit in either case.
        if ((st.valid & ZIP_STAT_SIZE) != 0 && st.size > static_cast<zip_uint64_t>(_limites.bytesEntrada))
            return demasiado(nombre);
        std::unique_ptr<zip_file_t, CerrarEntrada> f(zip_fopen_index(_zip, static_cast<zip_uint64_t>(i), 0));
        if (!f)
            return error(u"no se pudo abrir la parte «%1»: %2"_s.arg(nombre, textoError()));
        QByteArray datos;
        if ((st.valid & ZIP_STAT_SIZE) != 0)
            datos.reserve(static_cast<qsizetype>(st.size));
        // Se cuentan los bytes que salen de verdad: la cabecera puede mentir.
        char trozo[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f.get(), trozo, sizeof trozo);
            if (n < 0)
                return error(u"la parte «%1» está dañada: %2"_s.arg(
                    nombre, QString::fromUtf8(zip_error_strerror(zip_file_get_error(f.get())))));
            if (n == 0)
                break;
            // Checked before appending, so the buffer never holds more than bytesEntrada bytes.
            if (datos.size() + n > _limites.bytesEntrada)
                return demasiado(nombre);
            _total += n;
            if (_total > _limites.bytesTotales)
                return error(u"el libro descomprimido pasa de %1 MB"_s.arg(_limites.bytesTotales >> 20));
            datos.append(trozo, static_cast<qsizetype>(n));
        }
        return datos;
    }

private:
    // Negative when the part is missing. Upper and lower case are not told apart, so a
    // relationship that writes "xl/Workbook.xml" still finds "xl/workbook.xml".
    zip_int64_t indice(const QString& nombre) const
    {
        return zip_name_locate(_zip, nombre.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    }
    QString textoError() const { return QString::fromUtf8(zip_error_strerror(zip_get_error(_zip))); }
    ErrorXlsx demasiado(const QString& nombre) const
    {
        // The shift by 20 turns bytes into whole MB: 52428800 shows as 50.
        return error(
            u"la parte «%1» descomprimida pasa de %2 MB"_s.arg(nombre).arg(_limites.bytesEntrada >> 20));
    }

    zip_t* _zip;
    const LimitesXlsx& _limites;
    // Shared by all the calls to leer; it is never reset.
    std::int64_t _total = 0;
};

// Un lector de XML que cuenta su anidamiento.
class Xml
{
public:
    Xml(const QByteArray& datos, QString parte, int limite)
        : _lector(datos), _parte(std::move(parte)), _limite(limite)
    {}

    // Avanza al siguiente elemento que abre (true) o hasta cerrar el de profundidad `hasta` (false).
    bool siguiente(int hasta)
    {
        // Los atributos del elemento anterior se sueltan antes de leer: si no, el lector copiaría su lista al
        // escribir los del siguiente.
        soltarAtributos();
        // With `hasta` = 0 the depth never falls below it, so the walk covers the whole document.
        // With the depth d of the open element, closing a child leaves d and the walk goes on;
        // closing the element itself leaves d - 1 and ends it.
        while (!_lector.atEnd()) {
            const auto t = _lector.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (++_profundidad > _limite) {
                    // raiseError also makes atEnd true, so the outer loops stop too and the
                    // message reaches the caller through fallo.
                    _lector.raiseError(u"el XML se anida más de %1 niveles"_s.arg(_limite));
                    return false;
                }
                return true;
            }
            if (t == QXmlStreamReader::EndElement && --_profundidad < hasta)
                return false;
        }
        // The document ended or the reader failed; the result is the same false, so whoever loops
        // over siguiente has to ask fallo afterwards.
        return false;
    }
    // Salta el elemento abierto entero.
    void saltar()
    {
        // Taken before the loop because siguiente changes the depth. On return the element is
        // closed and the next siguiente gives its sibling.
        const int d = _profundidad;
        while (siguiente(d)) {
        }
    }
    // El texto del elemento abierto, con los de sus hijos.
    QString texto()
    {
        soltarAtributos();
        QString t;
        const int d = _profundidad;
        // This loop reads tokens by itself, so it has to keep the same depth count as siguiente:
        // the counter moves inside the conditions, once per opening and once per closing. If it
        // lost a step, the callers' loops would end at the wrong element.
        while (!_lector.atEnd()) {
            const auto tipo = _lector.readNext();
            if (tipo == QXmlStreamReader::Characters)
                t += _lector.text();
            else if (tipo == QXmlStreamReader::StartElement && ++_profundidad > _limite)
                _lector.raiseError(u"el XML se anida más de %1 niveles"_s.arg(_limite));
            else if (tipo == QXmlStreamReader::EndElement && --_profundidad < d)
                break;
        }
        return t;
    }
    int profundidad() const { return _profundidad; }
    QStringView nombre() const { return _lector.name(); }
    // Los atributos del último elemento abierto (valen hasta la siguiente lectura).
    QStringView atributo(QLatin1StringView nombre) { return atributos().value(nombre); }
    const QXmlStreamAttributes& atributos()
    {
        // The list is requested from the reader once per element, however many atributo calls
        // follow.
        if (!_conAtributos) {
            _atributos = _lector.attributes();
            _conAtributos = true;
        }
        return _atributos;
    }
    // El texto del elemento abierto en un búfer que se reutiliza (vale hasta la siguiente llamada): sin
    // reservar memoria por celda.
    QStringView textoCorto()
    {
        soltarAtributos();
        // resize(0) empties the text but keeps the reserved memory, which is what makes the reuse
        // worthwhile.
        _bufer.resize(0);
        const int d = _profundidad;
        while (!_lector.atEnd()) {
            const auto tipo = _lector.readNext();
            if (tipo == QXmlStreamReader::Characters)
                _bufer.append(_lector.text());
            else if (tipo == QXmlStreamReader::StartElement && ++_profundidad > _limite)
                _lector.raiseError(u"el XML se anida más de %1 niveles"_s.arg(_limite));
            else if (tipo == QXmlStreamReader::EndElement && --_profundidad < d)
                break;
        }
        return _bufer;
    }
    // A document cut short also counts as an error here, so a truncated part is not taken for a
    // complete one.
    std::optional<ErrorXlsx> fallo() const
    {
        if (!_lector.hasError())
            return std::nullopt;
        return error(u"la parte «%1» no es XML válido: %2"_s.arg(_parte, _lector.errorString()));
    }

private:
    QXmlStreamReader _lector;
    // Has to run before any token is read: with the flag still set, atributos would go on giving
    // the previous element's list.
    void soltarAtributos()
    {
        if (_conAtributos) {
            _atributos = QXmlStreamAttributes();
            _conAtributos = false;
        }
    }

    QXmlStreamAttributes _atributos;
    bool _conAtributos = false;
    QString _bufer;
    QString _parte;
    // Deepest level admitted, with the root as 1. A plain cell value sits at 5 (worksheet,
    // sheetData, row, c, v) and rich inline text at 7 (is, r, t), so a lower limit would reject
    // ordinary sheets.
    int _limite;
    int _profundidad = 0;
};

// La carpeta de una parte ("xl/" de "xl/workbook.xml").
QString carpetaDe(const QString& parte)
{
    const auto i = parte.lastIndexOf(u'/');
    // Keeps the final slash because resolver joins folder and target as they are. A part at the
    // root gives an empty folder.
    return i < 0 ? QString() : parte.left(i + 1);
}

// El destino de una relación, relativo a la carpeta de la parte que la tiene o absoluto desde la raíz.
QString resolver(const QString& carpeta, const QString& destino)
{
    QStringList partes;
    // From "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "../docs/a.xml" gives
    // "docs/a.xml" and "/xl/a.xml" gives "xl/a.xml". The result has no leading slash, like the
    // entry names of the ZIP.
    const QString completo = destino.startsWith(u'/') ? destino.mid(1) : carpeta + destino;
    for (const QString& p : completo.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u"."_s)
            continue;
        if (p == u".."_s) {
            // A ".." at the root is dropped, so a target never climbs above the package.
            if (!partes.isEmpty())
                partes.removeLast();
            continue;
        }
        partes.append(p);
    }
    return partes.join(u'/');
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". The empty part stands for the package
// itself and gives "_rels/.rels".
QString relacionesDe(const QString& parte)
{
    const auto i = parte.lastIndexOf(u'/');
    return parte.left(i + 1) + u"_rels/"_s + parte.mid(i + 1) + u".rels"_s;
}

struct Relacion
{
    QString tipo;
    // Already resolved from the root of the ZIP, ready for Archivo::leer.
    QString destino;
};

// Las relaciones de una parte, por su identificador (ninguna si no tiene fichero de relaciones).
Resultado<QHash<QString, Relacion>, ErrorXlsx> leerRelaciones(Archivo& archivo, const QString& parte,
                                                              const LimitesXlsx& limites)
{
    QHash<QString, Relacion> relaciones;
    const QString nombre = relacionesDe(parte);
    if (!archivo.existe(nombre))
        return relaciones;
    auto datos = archivo.leer(nombre);
    if (!datos)
        return std::move(datos).error();
    Xml xml(datos.valor(), nombre, limites.profundidadXml);
    const QString carpeta = carpetaDe(parte);
    while (xml.siguiente(0)) {
        if (xml.nombre() != u"Relationship"_s)
            continue;
        // An external target is an address outside the package, not a part, so it must not be
        // resolved as a path in the ZIP.
        if (xml.atributo("TargetMode"_L1) == u"External"_s)
            continue;
        relaciones.insert(
            xml.atributo("Id"_L1).toString(),
            {xml.atributo("Type"_L1).toString(), resolver(carpeta, xml.atributo("Target"_L1).toString())});
    }
    if (auto f = xml.fallo())
        return *f;
    return relaciones;
}

// Compares just the last segment of the type, because the URI before it differs between the
// transitional and strict variants of the format. The slash demands the whole segment:
// ".../worksheet" matches, ".../myworksheet" does not.
bool esTipo(const QString& tipo, QStringView final)
{
    return tipo.endsWith(u'/' + final.toString());
}

// El texto de un <si> o un <is>: sus <t> directos y los de sus <r>.
QString textoEnLinea(Xml& xml)
{
    QString texto;
    // The caller must have just opened the element. On return it is closed, so the caller's loop
    // continues with its next sibling.
    const int d = xml.profundidad();
    while (xml.siguiente(d)) {
        if (xml.nombre() == u"t"_s)
            texto += xml.texto();
        else if (xml.nombre() == u"r"_s)
            continue; // sus <t> salen en las vueltas siguientes
        else
            xml.saltar(); // rPh, phoneticPr, rPr
    }
    return texto;
}

// Las cadenas compartidas: el texto de cada <si>, con sus trozos de texto enriquecido unidos (sin las
// lecturas fonéticas).
Resultado<std::vector<QString>, ErrorXlsx> leerCadenas(const QByteArray& datos, const QString& parte,
                                                       const LimitesXlsx& limites)
{
    std::vector<QString> cadenas;
    Xml xml(datos, parte, limites.profundidadXml);
    while (xml.siguiente(0)) {
        if (xml.nombre() == u"sst"_s) {
            bool ok = false;
            const int n = xml.atributo("uniqueCount"_L1).toInt(&ok);
            // uniqueCount is only what the file declares: it serves to reserve, capped at 1048576
            // strings so that a huge number does not ask for memory up front. The vector still
            // grows past that if the strings are there.
            if (ok && n > 0)
                cadenas.reserve(static_cast<size_t>(std::min(n, 1 << 20)));
            continue;
        }
        if (xml.nombre() != u"si"_s) {
            xml.saltar();
            continue;
        }
        // One entry per <si>, even when its text is empty: cells refer to strings by position, and
        // skipping one would shift all the later ones.
        cadenas.push_back(textoEnLinea(xml));
    }
    if (auto f = xml.fallo())
        return *f;
    return cadenas;
}

// "B12" → columna 2, fila 12; ninguna si no es una referencia.
bool leerReferencia(QStringView r, int& columna, int& fila)
{
    qsizetype i = 0;
    long long c = 0;
    while (i < r.size() && r[i].isLetter() && r[i].unicode() < 128) {
        // Base 26 with digits from 1 to 26 and no zero: "B" is 2, "AA" is 1·26 + 1 = 27. The limit
        // is checked after each letter, so a long run of letters cannot overflow.
        c = c * 26 + (r[i].toUpper().unicode() - 'A' + 1);
        if (c > maxColumnas)
            return false;
        ++i;
    }
    // Letters alone ("B") or digits alone ("12") are not a cell reference.
    if (i == 0 || i == r.size())
        return false;
    long long f = 0;
    for (; i < r.size(); ++i) {
        if (!r[i].isDigit() || r[i].unicode() >= 128)
            return false;
        f = f * 10 + (r[i].unicode() - '0');
        if (f > maxFilas)
            return false;
    }
    if (f < 1)
        return false;
    // Written only on success: on false the caller's variables keep their values.
    columna = static_cast<int>(c);
    fila = static_cast<int>(f);
    return true;
}

// Expects `cadenas` complete. Cell styles are not read, so a date stored as a number comes out as
// that number.
Resultado<HojaXlsx, ErrorXlsx> leerHoja(const QByteArray& datos, const QString& parte, QString nombre,
                                        const std::vector<QString>& cadenas, const LimitesXlsx& limites)
{
    HojaXlsx hoja;
    hoja.nombre = std::move(nombre);
    Xml xml(datos, parte, limites.profundidadXml);
    const QLocale c = QLocale::c();
    auto fueraDeLimites = [&](const QString& que) {
        return error(u"la hoja «%1» tiene %2 fuera de los límites de Excel"_s.arg(hoja.nombre, que));
    };
    int filaAnterior = 0;
    while (xml.siguiente(0)) {
        // These two are entered so that their children arrive in the next turns; any other element
        // that is not a row is skipped whole.
        if (xml.nombre() == u"worksheet"_s || xml.nombre() == u"sheetData"_s)
            continue;
        if (xml.nombre() != u"row"_s) {
            xml.saltar();
            continue;
        }
        FilaXlsx fila;
        const QStringView r = xml.atributo("r"_L1);
        if (r.isEmpty()) {
            // The row number is optional: after row 5, a row without it is row 6.
            fila.numero = filaAnterior + 1;
        } else {
            bool ok = false;
            fila.numero = r.toInt(&ok);
            if (!ok || fila.numero < 1 || fila.numero > maxFilas)
                return fueraDeLimites(u"una fila"_s);
        }
        // Repeated numbers are rejected along with descending ones. The upper limit matters here
        // for deduced numbers, since written ones were already checked.
        if (fila.numero <= filaAnterior || fila.numero > maxFilas)
            return error(u"la hoja «%1» tiene sus filas desordenadas"_s.arg(hoja.nombre));
        // Noted even if the row turns out empty and is not stored, because the following row may
        // count from it.
        filaAnterior = fila.numero;
        const int dFila = xml.profundidad();
        int columnaAnterior = 0;
        while (xml.siguiente(dFila)) {
            if (xml.nombre() != u"c"_s) {
                xml.saltar();
                continue;
            }
            // As with rows, a cell without a reference follows the previous one: after column 3
            // comes column 4.
            int columna = columnaAnterior + 1;
            const QStringView ref = xml.atributo("r"_L1);
            if (!ref.isEmpty()) {
                int f = 0;
                if (!leerReferencia(ref, columna, f))
                    return fueraDeLimites(u"la celda «%1»"_s.arg(ref.toString()));
            }
            if (columna > maxColumnas)
                return fueraDeLimites(u"una celda"_s);
            if (columna <= columnaAnterior)
                return error(u"la hoja «%1» tiene sus celdas desordenadas"_s.arg(hoja.nombre));
            // Updated before knowing whether the cell has a value: an empty C3 is not stored, yet
            // a following cell without a reference is still D3.
            columnaAnterior = columna;
            const QStringView t = xml.atributo("t"_L1);
            enum class Tipo
            {
                numero,
                compartida,
                enLinea,
                booleano,
                texto
            };
            // Decided before reading the cell's children, because `t` is a view of the attributes
            // and the next read releases them. A missing or unknown type counts as a number.
            const Tipo tipo = t == u"s"_s                                   ? Tipo::compartida
                              : t == u"inlineStr"_s                         ? Tipo::enLinea
                              : t == u"b"_s                                 ? Tipo::booleano
                              : t == u"str"_s || t == u"e"_s || t == u"d"_s ? Tipo::texto
                                                                            : Tipo::numero;
            // A view of the reader's buffer, which only textoCorto rewrites. It therefore stays
            // valid while the other children of the cell are read or skipped.
            QStringView valor;
            bool conValor = false;
            QString enLinea;
            bool conEnLinea = false;
            const int dCelda = xml.profundidad();
            while (xml.siguiente(dCelda)) {
                if (xml.nombre() == u"v"_s) {
                    valor = xml.textoCorto();
                    conValor = true;
                } else if (xml.nombre() == u"is"_s) {
                    enLinea = textoEnLinea(xml);
                    conEnLinea = true;
                } else {
                    xml.saltar(); // la fórmula: cuenta su resultado guardado
                }
            }
            CeldaXlsx celda;
            if (tipo == Tipo::enLinea) {
                // A cell without content, with formatting alone for example, is left out;
                // FilaXlsx::celda then gives null for its column.
                if (!conEnLinea)
                    continue;
                celda.texto = std::move(enLinea);
            } else if (!conValor) {
                continue;
            } else if (tipo == Tipo::compartida) {
                bool ok = false;
                const qlonglong i = valor.trimmed().toLongLong(&ok);
                // Indices start at zero: with 3 strings, "2" is the last valid one and "3" is an
                // error. A book without shared strings fails here at the first cell that names
                // one.
                if (!ok || i < 0 || i >= static_cast<qlonglong>(cadenas.size()))
                    return error(u"la fila %1 de la hoja «%2» nombra una cadena compartida que no existe"_s
                                     .arg(fila.numero)
                                     .arg(hoja.nombre));
                celda.texto = cadenas[static_cast<size_t>(i)];
            } else if (tipo == Tipo::booleano) {
                celda.texto = valor.trimmed() == u"1"_s ? u"TRUE"_s : u"FALSE"_s;
            } else if (tipo == Tipo::texto) {
                // Kept as stored: the result of a text formula, an error such as "#N/A" or an ISO
                // date.
                celda.texto = valor.toString();
            } else {
                bool ok = false;
                // The C locale, so that the decimal point is read the same whatever the language
                // of the system.
                const double n = c.toDouble(valor.trimmed(), &ok);
                if (!ok || !std::isfinite(n))
                    return error(
                        u"la fila %1 de la hoja «%2» tiene un número que no es válido"_s.arg(fila.numero)
                            .arg(hoja.nombre));
                // Only this branch sets the type; the others keep the default of CeldaXlsx.
                celda.tipo = CeldaXlsx::Tipo::numero;
                celda.numero = n;
            }
            fila.celdas.emplace_back(columna, std::move(celda));
        }
        if (!fila.celdas.empty())
            hoja.filas.push_back(std::move(fila));
    }
    if (auto f = xml.fallo())
        return *f;
    return hoja;
}

} // namespace LibroXlsxInterno

// Whole numbers come out with all their digits and no exponent: 3.0 gives "3" and 1e15 gives
// "1000000000000000". The 9.0e18 bound keeps the conversion within qint64, whose maximum is about
// 9.22e18. The rest take the shortest digits that give back the same double, as in "0.1".
QString textoNumeroXlsx(double numero)
{
    if (std::isfinite(numero) && numero == std::trunc(numero) && std::fabs(numero) < 9.0e18)
        return QString::number(static_cast<qint64>(numero));
    return QString::number(numero, 'g', QLocale::FloatingPointShortest);
}

QString CeldaXlsx::comoTexto() const
{
    return esNumero() ? textoNumeroXlsx(numero) : texto;
}

// Columns count from 1. The pointer is to the cell inside the row and stops being valid if
// `celdas` is modified.
const CeldaXlsx* FilaXlsx::celda(int columna) const
{
    const auto it = std::lower_bound(celdas.begin(), celdas.end(), columna,
                                     [](const auto& par, int c) { return par.first < c; });
    return it != celdas.end() && it->first == columna ? &it->second : nullptr;
}

// Searches by the number of the row in the sheet, not by its position in `filas`: if rows 1 and 5
// are stored, fila(5) is the second and fila(3) is null.
const FilaXlsx* HojaXlsx::fila(int numero) const
{
    const auto it = std::lower_bound(filas.begin(), filas.end(), numero,
                                     [](const FilaXlsx& f, int n) { return f.numero < n; });
    return it != filas.end() && it->numero == numero ? &*it : nullptr;
}

Resultado<LibroXlsx, ErrorXlsx> leerLibroXlsx(const QByteArray& bytes, const LimitesXlsx& limites)
{
    using namespace LibroXlsxInterno;
    // libzip abre cero bytes como un ZIP sin entradas.
    if (bytes.isEmpty())
        return error(u"el archivo está vacío"_s);
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 leaves ownership of the memory with the caller: the ZIP reads straight from `bytes`,
    // which has to stay intact until it is closed at the end of this function.
    zip_source_t* fuente =
        zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &ze);
    if (fuente == nullptr) {
        const QString t = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return error(u"no se pudo leer el archivo: %1"_s.arg(t));
    }
    // If it opens, the archive takes ownership of `fuente`; if it fails, it is still ours, hence
    // the zip_source_free in that branch only. ZIP_CHECKCONS adds stricter consistency checks on
    // opening.
    Zip zip(zip_open_from_source(fuente, ZIP_RDONLY | ZIP_CHECKCONS, &ze));
    if (!zip) {
        zip_source_free(fuente);
        const QString t = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return error(u"el archivo no es un libro de Excel legible (ZIP dañado o incompleto: %1)"_s.arg(t));
    }
    zip_error_fini(&ze);
    const zip_int64_t entradas = zip_get_num_entries(zip.get(), 0);
    if (entradas > limites.entradas)
        return error(
            u"el archivo tiene %1 entradas y se admiten como mucho %2"_s.arg(entradas).arg(limites.entradas));
    Archivo archivo(zip.get(), limites);

    // El libro: el documento principal de las relaciones del paquete, o su sitio de siempre.
    QString parteLibro = u"xl/workbook.xml"_s;
    auto raiz = leerRelaciones(archivo, QString(), limites);
    if (!raiz)
        return std::move(raiz).error();
    for (const Relacion& r : raiz.valor())
        if (esTipo(r.tipo, u"officeDocument"))
            parteLibro = r.destino;
    if (!archivo.existe(parteLibro))
        return error(u"el archivo no es un libro de Excel (falta «%1»)"_s.arg(parteLibro));
    auto relaciones = leerRelaciones(archivo, parteLibro, limites);
    if (!relaciones)
        return std::move(relaciones).error();

    std::vector<QString> cadenas;
    QString parteCadenas;
    for (const Relacion& r : relaciones.valor())
        if (esTipo(r.tipo, u"sharedStrings"))
            parteCadenas = r.destino;
    // The shared strings are optional: a book with only numbers or inline text may not have them.
    if (!parteCadenas.isEmpty() && archivo.existe(parteCadenas)) {
        auto datos = archivo.leer(parteCadenas);
        if (!datos)
            return std::move(datos).error();
        auto leidas = leerCadenas(datos.valor(), parteCadenas, limites);
        if (!leidas)
            return std::move(leidas).error();
        cadenas = std::move(leidas).valor();
    }

    // Las hojas en el orden del libro.
    std::vector<std::pair<QString, QString>> hojas; // nombre, parte
    {
        auto datos = archivo.leer(parteLibro);
        if (!datos)
            return std::move(datos).error();
        Xml xml(datos.valor(), parteLibro, limites.profundidadXml);
        while (xml.siguiente(0)) {
            if (xml.nombre() != u"sheet"_s)
                continue;
            QString id;
            // Looks for the local name "id" because the attribute carries a namespace prefix,
            // usually "r", that the file may choose. The sheetId attribute has another local name
            // and does not match.
            for (const QXmlStreamAttribute& a : xml.atributos())
                if (a.name() == u"id"_s)
                    id = a.value().toString();
            const auto r = relaciones.valor().constFind(id);
            if (r == relaciones.valor().constEnd())
                return error(u"la hoja «%1» no tiene su parte en el libro"_s.arg(xml.atributo("name"_L1)));
            // Sheets of another type, such as chart sheets, have no cells to read and are left out
            // without an error.
            if (esTipo(r->tipo, u"worksheet"))
                hojas.emplace_back(xml.atributo("name"_L1).toString(), r->destino);
        }
        if (auto f = xml.fallo())
            return *f;
    }
    LibroXlsx libro;
    for (auto& [nombre, parte] : hojas) {
        auto datos = archivo.leer(parte);
        if (!datos)
            return std::move(datos).error();
        // Each cell that names a shared string takes a QString from `cadenas`; being implicitly
        // shared, the repeated text is not duplicated in memory.
        auto hoja = leerHoja(datos.valor(), parte, nombre, cadenas, limites);
        if (!hoja)
            return std::move(hoja).error();
        libro.hojas.push_back(std::move(hoja).valor());
    }
    return libro;
}
