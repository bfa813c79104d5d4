/*
 * Pure rules behind the administrator's file tools: classifying files by extension, ordering
 * folders, searching names, judging whether a file is intact and wording trash ages. The search
 * runs on rows that `filaBuscador` prepares once with a folded name and a sort key.
 * `indiceBuscador` then joins the folded names, in result order, into one byte string that the
 * indexed `resultados` scans. That index holds positions into the row vector it was built from, so
 * the two must be passed together and rebuilt together. Nothing here keeps state between calls
 * except constant tables created on first use.
 */
#include "ReglasAdminArchivos.h"

#include "Main/Navegacion/Pestanas/Archivos/RegistrosArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/TokensAdminArchivos.h"

#include "Editor/Comun/NormalizarBusqueda.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace ReglasAdminArchivosInterno {

// Las extensiones de cada tipo, en el orden de `categorias()` tras "Todos".
struct ExtensionesCategoria
{
    ReglasAdminArchivos::Categoria categoria;
    std::initializer_list<const char16_t*> extensiones;
};

const std::array<ExtensionesCategoria, 7>& extensionesPorTipo()
{
    using C = ReglasAdminArchivos::Categoria;
    static const std::array<ExtensionesCategoria, 7> tabla{{
        {C::Pdf, {u"pdf"}},
        {C::Imagenes, {u"jpg", u"jpeg", u"png", u"gif", u"webp"}},
        {C::Videos, {u"mp4", u"mov", u"avi", u"mkv"}},
        {C::Manuales, {u"html", u"htm"}},
        {C::Word, {u"doc", u"docx"}},
        {C::Excel, {u"xls", u"xlsx"}},
        {C::Comprimidos, {u"zip", u"rar", u"7z"}},
    }};
    return tabla;
}

// Pads with a zero on the left, so 5 gives "05". A number that already has two or more digits is
// left as it is.
QString dosCifras(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// Dónde empieza la primera aparición de `clave` (al menos dos bytes) en [desde, fin) de `texto`, o `fin`. De
// dieciséis en dieciséis posiciones, las que tienen a la vez el primer y el último byte de la clave, y solo
// esas se comparan enteras: una tecla del buscador recorre así todos los nombres plegados unas dos veces más
// deprisa que memmem, que era casi todo su tiempo.
std::size_t buscarBytes(const char* texto, std::size_t desde, std::size_t fin, std::string_view clave)
{
    const std::size_t k = clave.size();
    // The order of the two tests matters: with unsigned sizes, `fin - desde` would wrap to a huge
    // number if `desde` were past `fin`.
    if (fin < desde || fin - desde < k)
        return fin;
#if defined(__SSE2__)
    // For the key "pdf" (k = 3), one load looks for 'p' at i and the other for 'f' at i + 2. A bit
    // n set in the combined mask means that position i + n has both ends right.
    const __m128i primero = _mm_set1_epi8(clave.front());
    const __m128i ultimo = _mm_set1_epi8(clave.back());
    std::size_t i = desde;
    // Los dieciséis bytes que se leen desde i + k − 1 acaban dentro del texto.
    for (; i + k - 1 + 16 <= fin; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texto + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texto + i + k - 1));
        auto m = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, primero), _mm_cmpeq_epi8(b, ultimo))));
        // Bits are taken from lowest to highest, so the first full match is also the earliest one
        // in the block. Only the k − 2 middle bytes remain to be compared; for a two-byte key that
        // is zero bytes and the ends alone decide.
        while (m != 0) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(m));
            if (std::memcmp(texto + i + bit + 1, clave.data() + 1, k - 2) == 0)
                return i + bit;
            // Clears the lowest set bit, moving on to the next candidate.
            m &= m - 1;
        }
    }
    // The blocks stop when a full load no longer fits, so the remaining start positions go to
    // memmem. Without SSE2 that call searches the whole range.
    desde = i;
#endif
    const void* hallado = memmem(texto + desde, fin - desde, clave.data(), k);
    return hallado ? static_cast<std::size_t>(static_cast<const char*>(hallado) - texto) : fin;
}

} // namespace ReglasAdminArchivosInterno

namespace ReglasAdminArchivos {

const std::array<EstiloCategoria, 9>& categorias()
{
    namespace TCar = TokensAdminArchivos;
    static const std::array<EstiloCategoria, 9> tabla{{
        {Categoria::Todos, u"Todos"_s, IconoMaterial(0xe9b0), TCar::tipoOtro, TCar::teselaOtro},
        {Categoria::Pdf, u"PDF"_s, IconoMaterial(0xe415), TCar::tipoPdf, TCar::teselaPdf},
        {Categoria::Imagenes, u"Imágenes"_s, IconoMaterial(0xe3f4), TCar::tipoImagen, TCar::teselaImagen},
        {Categoria::Videos, u"Vídeos"_s, IconoMaterial(0xe1c4), TCar::tipoVideo, TCar::teselaVideo},
        {Categoria::Manuales, u"Manuales"_s, IconoMaterial(0xea19), TCar::tipoHtml, TCar::teselaHtml},
        {Categoria::Word, u"Word"_s, IconoMaterial(0xe873), TCar::tipoTexto, TCar::teselaTexto},
        {Categoria::Excel, u"Excel"_s, IconoMaterial(0xe265), TCar::tipoHoja, TCar::teselaHoja},
        {Categoria::Comprimidos, u"Comprimidos"_s, IconoMaterial(0xeb2c), TCar::tipoComprimido,
         TCar::teselaComprimido},
        {Categoria::Otros, u"Otros"_s, IconoMaterial(0xe24d), TCar::tipoOtro, TCar::teselaOtro},
    }};
    return tabla;
}

// Indexes the table with the numeric value of the enum, so the rows of `categorias()` must stay in
// the same order as `Categoria`. Pdf is 1 and must be the second row; a type added to one must go
// in the same place in the other.
const EstiloCategoria& estilo(Categoria c)
{
    return categorias()[static_cast<std::size_t>(c)];
}

// "Foto.JPG" gives "jpg". A name ending in a dot gives an empty text, just like a name without
// one, and `categoria` sends both to `Otros`.
QString extension(const QString& nombre)
{
    const auto punto = nombre.lastIndexOf(u'.');
    return punto < 0 ? QString() : nombre.mid(punto + 1).toLower();
}

Categoria categoria(const QString& nombre)
{
    const QString ext = extension(nombre);
    if (ext.isEmpty())
        return Categoria::Otros;
    for (const auto& fila : ReglasAdminArchivosInterno::extensionesPorTipo())
        for (const char16_t* e : fila.extensiones)
            if (ext == QStringView(e))
                return fila.categoria;
    return Categoria::Otros;
}

QString normalizar(const QString& texto)
{
    return BusquedaEditor::_normalizar(texto);
}

CarpetaAdmin carpetaDeFila(const json& fila)
{
    return {RegistrosArchivos::texto(fila, "id"), RegistrosArchivos::texto(fila, "nombre"),
            RegistrosArchivos::texto(fila, "parent_id")};
}

QList<OpcionCarpeta> opcionesCarpeta(const QList<CarpetaAdmin>& carpetas)
{
    // Grupos por madre en el orden de carga y, dentro de cada uno, por nombre en minúsculas.
    QHash<QString, QList<const CarpetaAdmin*>> hijas;
    // The groups hold pointers into `carpetas`, which stays untouched during the call, so no
    // folder is copied in order to sort.
    for (const auto& c : carpetas)
        hijas[c.padre].append(&c);
    // The sort is stable, so sisters whose names differ only in case keep their loading order.
    for (auto& grupo : hijas)
        std::stable_sort(grupo.begin(), grupo.end(), [](const CarpetaAdmin* a, const CarpetaAdmin* b) {
            return a->nombre.toLower() < b->nombre.toLower();
        });
    QList<OpcionCarpeta> opciones;
    QSet<QString> vistas;
    // Un ciclo (que el backend ya no deja guardar) no se recorre dos veces.
    std::function<void(const QString&, int)> recorrer = [&](const QString& padre, int nivel) {
        const auto it = hijas.constFind(padre);
        if (it == hijas.constEnd())
            return;
        // An empty id is skipped because the empty text is also the key of the roots: descending
        // into it would list the roots again as daughters of that folder.
        for (const CarpetaAdmin* c : *it) {
            if (c->id.isEmpty() || vistas.contains(c->id))
                continue;
            vistas.insert(c->id);
            opciones.append({c->id, c->nombre, nivel});
            recorrer(c->id, nivel + 1);
        }
    };
    // Roots are the folders with an empty `padre`. Whatever is not reachable from them is left
    // out, including folders that only hang from one another.
    recorrer(QString(), 0);
    return opciones;
}

QSet<QString> descendientes(const QString& id, const QList<CarpetaAdmin>& carpetas)
{
    QHash<QString, QStringList> hijas;
    for (const auto& c : carpetas)
        if (!c.padre.isEmpty())
            hijas[c.padre].append(c.id);
    // The starting id is in the result even when it has no daughters or is not loaded, so the set
    // is never empty.
    QSet<QString> conjunto{id};
    QStringList pendientes{id};
    while (!pendientes.isEmpty()) {
        const QString actual = pendientes.takeLast();
        // Only ids not yet in the set are queued. With A under B and B under A, starting from A
        // adds B, finds A already present and ends.
        for (const QString& h : hijas.value(actual))
            if (!conjunto.contains(h)) {
                conjunto.insert(h);
                pendientes.append(h);
            }
    }
    return conjunto;
}

QString rutaDe(const QString& id, const QHash<QString, CarpetaAdmin>& carpetas)
{
    QStringList nombres;
    QString actual = id;
    // Climbs from the folder to its root, putting each name in front: "2024" inside "Facturas"
    // gives "Facturas / 2024". The size limit is what ends the climb when the mothers form a
    // cycle.
    while (!actual.isEmpty() && nombres.size() < maximoNivelesRuta) {
        const auto it = carpetas.constFind(actual);
        // If a mother is not loaded, the path starts at the last folder that was found.
        if (it == carpetas.constEnd())
            break;
        nombres.prepend(it->nombre);
        actual = it->padre;
    }
    return nombres.join(u" / "_s);
}

FilaBuscador filaBuscador(json fila)
{
    FilaBuscador f;
    f.id = RegistrosArchivos::texto(fila, "id");
    f.carpetaId = RegistrosArchivos::texto(fila, "carpeta_id");
    f.nombre = RegistrosArchivos::texto(fila, "nombre");
    f.safeName = RegistrosArchivos::texto(fila, "safe_name");
    // Two different keys: `plegado` loses its accents and serves to find text, while `orden` is
    // only lower-cased and serves to sort. Sorting by `plegado` would change the order of accented
    // names.
    f.plegado = normalizar(f.nombre);
    f.orden = f.nombre.toLower();
    f.categoria = categoria(f.nombre);
    // The move has to come after every read of `fila`, since it leaves the record without its
    // content.
    f.fila = std::move(fila);
    return f;
}

// Direct version, without an index: it filters row by row and sorts what is left. The indexed
// overload must apply the same filters and the same order. A row without a folder is dropped as
// soon as the filter restricts folders.
QVector<int> resultados(const QVector<FilaBuscador>& filas, const FiltroBuscador& filtro)
{
    const QString clave = normalizar(filtro.texto.trimmed());
    QVector<int> r;
    for (int i = 0; i < filas.size(); ++i) {
        const auto& f = filas[i];
        if (filtro.carpetas && (f.carpetaId.isEmpty() || !filtro.carpetas->contains(f.carpetaId)))
            continue;
        if (filtro.tipo != Categoria::Todos && f.categoria != filtro.tipo)
            continue;
        if (!clave.isEmpty() && !f.plegado.contains(clave))
            continue;
        r.append(i);
    }
    std::stable_sort(r.begin(), r.end(), [&filas](int a, int b) { return filas[a].orden < filas[b].orden; });
    return r;
}

// For the folded names "acta" and "zona", `nombres` is "acta\0zona\0" and `inicios` is {0, 5, 10}.
// The offsets are bytes of UTF-8, not characters, so an accented or non-Latin letter that survives
// folding may count more than one.
IndiceBuscador indiceBuscador(const QVector<FilaBuscador>& filas)
{
    IndiceBuscador indice;
    indice.ordenadas.resize(filas.size());
    std::iota(indice.ordenadas.begin(), indice.ordenadas.end(), 0);
    std::stable_sort(indice.ordenadas.begin(), indice.ordenadas.end(),
                     [&filas](int a, int b) { return filas[a].orden < filas[b].orden; });
    indice.inicios.reserve(static_cast<std::size_t>(filas.size()) + 1);
    for (int i : std::as_const(indice.ordenadas)) {
        indice.inicios.push_back(indice.nombres.size());
        indice.nombres += filas[i].plegado.toStdString();
        indice.nombres += '\0';
    }
    // This closing entry lets the search read `inicios[k + 1]` for the last row too.
    indice.inicios.push_back(indice.nombres.size());
    return indice;
}

// Un texto UTF-8 válido solo aparece dentro de otro empezando en el principio de un carácter, así que buscar
// sus bytes equivale a buscar sus caracteres; el cero que separa las filas no está en el texto (se quita),
// así que ninguna coincidencia pasa de una fila a la siguiente.
QVector<int> resultados(const QVector<FilaBuscador>& filas, const IndiceBuscador& indice,
                        const FiltroBuscador& filtro)
{
    QString texto = normalizar(filtro.texto.trimmed());
    texto.remove(QChar(u'\0'));
    const std::string clave = texto.toStdString();
    const auto pasa = [&](int i) {
        const auto& f = filas[i];
        if (filtro.carpetas && (f.carpetaId.isEmpty() || !filtro.carpetas->contains(f.carpetaId)))
            return false;
        return filtro.tipo == Categoria::Todos || f.categoria == filtro.tipo;
    };
    QVector<int> r;
    // With no text there is nothing to look for, and the rows are already sorted, so it is enough
    // to filter them in index order.
    if (clave.empty()) {
        for (int i : indice.ordenadas)
            if (pasa(i))
                r.append(i);
        return r;
    }
    const char* base = indice.nombres.data();
    std::size_t desde = 0;
    const std::size_t fin = indice.nombres.size();
    while (desde < fin) {
        std::size_t pos = fin;
        // A one-byte key goes through memchr because `buscarBytes` needs at least two: its k − 2
        // would wrap with k = 1.
        if (clave.size() == 1) {
            const void* hallado = std::memchr(base + desde, clave.front(), fin - desde);
            pos = hallado ? static_cast<std::size_t>(static_cast<const char*>(hallado) - base) : fin;
        } else {
            pos = ReglasAdminArchivosInterno::buscarBytes(base, desde, fin, clave);
        }
        if (pos >= fin)
            break;
        // The row is the last one that starts at or before the match. With `inicios` {0, 5, 10}
        // and a match at 7, upper_bound points to the 10 (index 2), and subtracting one gives row
        // 1.
        const auto k = static_cast<std::size_t>(
            std::upper_bound(indice.inicios.begin(), indice.inicios.end(), pos) - indice.inicios.begin() - 1);
        const int i = indice.ordenadas[static_cast<qsizetype>(k)];
        if (pasa(i))
            r.append(i);
        // Jumps to the next row, so a name containing the text several times comes out once. Since
        // the rows are stored in sorted order, the results need no further sorting.
        desde = indice.inicios[k + 1];
    }
    return r;
}

QString motivoSinComprobar(const QString& error)
{
    return u"No se pudo comprobar el almacenamiento ("_s + error + u')';
}

// The order of the rules decides the reason shown. A missing folder comes first and is the one
// problem marked as not restorable. A failed listing is told apart from an absent object: without
// the set of names, nothing can be said about the file itself.
EstadoArchivo estadoDe(const FilaBuscador& fila, const ListadoCarpeta& listado)
{
    if (!listado.existe || fila.carpetaId.isEmpty())
        return {false, motivoSinCarpeta, false};
    if (fila.safeName.trimmed().isEmpty())
        return {false, motivoSinReferencia, true};
    if (!listado.nombres)
        return {false, motivoSinComprobar(listado.error), true};
    if (!listado.nombres->contains(fila.safeName))
        return {false, motivoNoEsta, true};
    return {};
}

QHash<QString, QStringList> duplicados(const QVector<FilaBuscador>& filas)
{
    QHash<QString, QStringList> grupos;
    QStringList orden;
    for (const auto& f : filas) {
        const QString clave = normalizar(f.nombre.trimmed());
        if (clave.isEmpty())
            continue;
        // Groups by folded name and notes each key in `orden` the first time it appears, because
        // QHash keeps no order. "Acta.pdf" with id 1 and "ACTA.pdf " with id 2 share a key, and
        // both ids end up mapped to the list [1, 2].
        auto it = grupos.find(clave);
        if (it == grupos.end()) {
            orden.append(clave);
            it = grupos.insert(clave, {});
        }
        it->append(f.id);
    }
    QHash<QString, QStringList> mapa;
    for (const QString& clave : orden) {
        const QStringList& ids = grupos[clave];
        if (ids.size() < 2)
            continue;
        // La misma lista para todo el grupo (se comparte, no se copia): una lista de los demás por cada id
        // costaba el cuadrado del grupo, y un nombre repetido en 500 carpetas eran 250.000 copias.
        for (const QString& id : ids)
            mapa.insert(id, ids);
    }
    return mapa;
}

// Problems outrank duplicates when choosing the tone: with n = 120, p = 2 and d = 4, the text
// mentions both but the tone is `Problemas`.
Resumen resumen(int n, int p, int d)
{
    if (p == 0 && d == 0)
        return {QString::number(n) + u" archivos revisados, todo correcto"_s, TonoResumen::Correcto};
    QStringList partes;
    if (p > 0)
        partes << QString::number(p) + u" con problemas"_s;
    if (d > 0)
        partes << QString::number(d) + u" posibles duplicados"_s;
    return {QString::number(n) + u" archivos revisados: "_s + partes.join(u" · "_s),
            p > 0 ? TonoResumen::Problemas : TonoResumen::SoloDuplicados};
}

QString textoTambienEn(const QStringList& rutas)
{
    QStringList partes;
    for (const QString& r : rutas)
        partes << (r.isEmpty() ? u"Carpeta raíz"_s : r);
    return u"También en: "_s + partes.join(u"  ·  "_s);
}

QString textoInsignia(qint64 cuenta)
{
    if (cuenta <= 0)
        return {};
    return cuenta > 99 ? u"99+"_s : QString::number(cuenta);
}

QString tiempoDesde(const QDateTime& borrado, const QDateTime& ahora)
{
    // A deletion time later than `ahora` gives a negative difference and falls into "hace un
    // momento". The divisions drop the remainder: 7199 seconds are 1 h, and 13 days are 1 week.
    const qint64 d = borrado.secsTo(ahora);
    if (d < 60)
        return u"hace un momento"_s;
    if (d < 3600)
        return u"hace "_s + QString::number(d / 60) + u" min"_s;
    if (d < 86400)
        return u"hace "_s + QString::number(d / 3600) + u" h"_s;
    const qint64 dias = d / 86400;
    if (dias >= 7) {
        const qint64 semanas = dias / 7;
        return u"hace "_s + QString::number(semanas) + u" sem"_s + (semanas == 1 ? u""_s : u"s"_s);
    }
    return u"hace "_s + QString::number(dias) + u" día"_s + (dias == 1 ? u""_s : u"s"_s);
}

Cuenta diasRestantes(const QDateTime& borrado, const QDateTime& ahora)
{
    // Seconds left of the retention period, which is 15 days. Something deleted exactly 12 days
    // ago has 259,200 left, so it shows 3 days and counts as urgent; 11 days ago gives 4 days and
    // does not.
    const qint64 r = ahora.secsTo(borrado) + retencionS;
    if (r < 0)
        return {u"Se eliminará en breve"_s, true};
    if (r < 86400)
        return {u"Se elimina hoy"_s, true};
    const qint64 dias = r / 86400;
    if (dias == 1)
        return {u"Se elimina mañana"_s, true};
    return {u"Se elimina en "_s + QString::number(dias) + u" días"_s, dias <= 3};
}

QString mensajePurga(int purgados)
{
    return QString::number(purgados) + u" archivo"_s + (purgados == 1 ? u""_s : u"s"_s) +
           u" llevaban más de "_s + QString::number(retencionS / 86400) +
           u" días en la papelera y se eliminaron definitivamente"_s;
}

std::optional<QDateTime> leerHora(const QString& texto)
{
    // Rewrites the text until Qt can read it: "2026-12-30 10:00:00+01" becomes
    // "2026-12-30T10:00:00+01:00". Texts shorter than ten characters cannot hold a full date and
    // are rejected first.
    QString t = texto.trimmed();
    if (t.size() < 10)
        return std::nullopt;
    // La forma de PostgreSQL: un espacio en lugar de la "T" y la zona en horas solas ("+01").
    if (t.size() > 10 && t[10] == u' ')
        t[10] = u'T';
    static const QRegularExpression zonaCorta(u"([+-]\\d\\d)$"_s);
    // The length check protects plain dates: "2026-12-30" also ends in a sign and two digits, and
    // its day would be taken for a time zone. Date and time up to the seconds take 19 characters,
    // so a zone can only come after that.
    if (t.size() > 19 && zonaCorta.match(t).hasMatch())
        t += u":00"_s;
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString textoHoraConZona(const QDateTime& momento)
{
    using namespace ReglasAdminArchivosInterno;
    const QDateTime local = momento.toLocalTime();
    const int desplazamientoS = local.offsetFromUtc();
    // The sign is written separately, so hours and minutes are taken from the absolute value:
    // −12,600 seconds are 210 minutes and give "-03:30".
    const int minutos = std::abs(desplazamientoS) / 60;
    return local.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s) + (desplazamientoS < 0 ? u'-' : u'+') +
           dosCifras(minutos / 60) + u':' + dosCifras(minutos % 60);
}

} // namespace ReglasAdminArchivos
