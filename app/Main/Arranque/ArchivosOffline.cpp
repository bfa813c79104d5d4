/*
 * Turns the entries of a box into plain records and derives from them what a list of local copies
 * shows. Reading goes from box entry to JSON fields and then to a check on disk; filtering,
 * sorting, totals and texts work on the finished records and touch neither box nor disk. A record
 * is therefore a snapshot: a file deleted later still counts as present until the box is read
 * again. The folder check at the end stands apart and asks the disk on each call.
 */
#include "ArchivosOffline.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Plataforma/Cajas/Caja.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace ArchivosOffline {

namespace {

using Json = nlohmann::ordered_json;

// Folds a missing key and an explicit null into one null pointer, so callers test only once. The
// pointer aims into `valor` and must not outlive it.
const Json* campo(const Json& valor, const char* nombre)
{
    const auto it = valor.find(nombre);
    if (it == valor.end() || it->is_null())
        return nullptr;
    return &*it;
}

// Takes ISO text or an integer of milliseconds since the epoch. A decimal number, a boolean or
// unreadable text gives no date rather than an error, so one odd field does not lose the whole
// entry.
std::optional<QDateTime> fechaDe(const Json* d)
{
    if (d == nullptr)
        return std::nullopt;
    if (d->is_string()) {
        const QString texto = QString::fromStdString(d->get<std::string>()).trimmed();
        QDateTime fecha = QDateTime::fromString(texto, Qt::ISODateWithMs);
        if (!fecha.isValid())
            fecha = QDateTime::fromString(texto, Qt::ISODate);
        if (!fecha.isValid())
            return std::nullopt;
        return fecha;
    }
    if (d->is_number_integer())
        return QDateTime::fromMSecsSinceEpoch(d->get<qint64>(), Qt::UTC).toLocalTime();
    return std::nullopt;
}

// Un tamaño en bytes es un entero no negativo de 64 bits; otro número (negativo, o que no cabe) no es un
// tamaño: como si faltara.
std::optional<qint64> tamanoDe(const Json* t)
{
    if (t == nullptr || !t->is_number_integer())
        return std::nullopt;
    // The JSON parser keeps non-negative integers as unsigned, so this range is checked before any
    // signed read: 9223372036854775808 taken straight as qint64 would come out negative.
    if (t->is_number_unsigned()) {
        const auto v = t->get<quint64>();
        if (v > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(v);
    }
    const auto v = t->get<qint64>();
    if (v < 0)
        return std::nullopt;
    return v;
}

} // namespace

QString etiqueta(Tipo tipo)
{
    // There is no default label, so a compiler with switch warnings on can point out a new type
    // left out here. `otro` leaves the switch and shares the final return.
    switch (tipo) {
    case Tipo::todos:
        return u"Todos"_s;
    case Tipo::pdf:
        return u"PDF"_s;
    case Tipo::imagen:
        return u"Imágenes"_s;
    case Tipo::video:
        return u"Vídeos"_s;
    case Tipo::html:
        return u"Manuales"_s;
    case Tipo::otro:
        break;
    }
    return u"Otros"_s;
}

IconoMaterial icono(Tipo tipo)
{
    switch (tipo) {
    case Tipo::todos:
        return IconoMaterial(0xe5c3); // apps
    case Tipo::pdf:
        return IconoMaterial(0xe415); // picture_as_pdf
    case Tipo::imagen:
        return IconoMaterial(0xe3f4); // image
    case Tipo::video:
        return IconoMaterial(0xe02c); // movie
    case Tipo::html:
        return IconoMaterial(0xea19); // menu_book
    case Tipo::otro:
        break;
    }
    return IconoMaterial(0xe24d); // insert_drive_file
}

QString etiqueta(Orden orden)
{
    switch (orden) {
    case Orden::recientes:
        return u"Más recientes"_s;
    case Orden::nombre:
        return u"Nombre"_s;
    case Orden::tamano:
        break;
    }
    return u"Tamaño"_s;
}

IconoMaterial icono(Orden orden)
{
    switch (orden) {
    case Orden::recientes:
        return IconoMaterial(0xe8b5); // schedule
    case Orden::nombre:
        return IconoMaterial(0xe053); // sort_by_alpha
    case Orden::tamano:
        break;
    }
    return IconoMaterial(0xe1af); // data_usage
}

Tipo tipoDe(const QString& nombre)
{
    // The section at -1 is the text after the last dot: "plano.v2.PNG" gives "png" and is an
    // image. A file called just "pdf" gives "pdf" and counts as a PDF.
    const QString ext = nombre.section(u'.', -1).toLower();
    static const QStringList pdf{u"pdf"_s};
    static const QStringList imagen{u"jpg"_s, u"jpeg"_s, u"png"_s, u"gif"_s, u"webp"_s, u"bmp"_s};
    static const QStringList video{u"mp4"_s, u"mov"_s, u"avi"_s, u"mkv"_s, u"webm"_s};
    static const QStringList html{u"html"_s, u"htm"_s};
    if (pdf.contains(ext))
        return Tipo::pdf;
    if (imagen.contains(ext))
        return Tipo::imagen;
    if (video.contains(ext))
        return Tipo::video;
    if (html.contains(ext))
        return Tipo::html;
    return Tipo::otro;
}

QString Archivo::extension() const
{
    // Unlike `tipoDe`, a name without a dot yields nothing here. In "foto.jpeg" the dot is at 4,
    // so the text from 5 on gives "JPEG".
    const qsizetype punto = nombre.lastIndexOf(u'.');
    if (punto < 0 || punto == nombre.size() - 1)
        return {};
    return nombre.mid(punto + 1).toUpper();
}

std::optional<Archivo> Archivo::deEntrada(const ClaveCaja& clave, const Json& valor)
{
    if (!valor.is_object())
        return std::nullopt;
    Archivo a;
    a.clave = clave;
    // A name that is not text is kept as its JSON form, so 42 shows as "42"; only a missing or
    // null name gets the substitute.
    if (const Json* n = campo(valor, "name"))
        a.nombre = n->is_string() ? QString::fromStdString(n->get<std::string>())
                                  : QString::fromStdString(n->dump());
    else
        a.nombre = u"Sin nombre"_s;
    if (const Json* r = campo(valor, "path"); r && r->is_string())
        a.ruta = QString::fromStdString(r->get<std::string>());
    a.tamano = tamanoDe(campo(valor, "size"));
    const Json* d = campo(valor, "downloadedAt");
    // "date" is consulted only when "downloadedAt" is missing or null. A "downloadedAt" that
    // cannot be read leaves the record undated, without trying "date".
    a.fecha = fechaDe(d != nullptr ? d : campo(valor, "date"));
    a.tipo = tipoDe(a.nombre);
    return a;
}

std::optional<Archivo> Archivo::desde(const ClaveCaja& clave, const Json& valor)
{
    auto leido = deEntrada(clave, valor);
    if (!leido)
        return std::nullopt;
    Archivo& a = *leido;
    if (a.ruta && !a.ruta->isEmpty()) {
        const QFileInfo info(*a.ruta);
        // A folder at that path counts as absent, since only a regular file, or a link to one,
        // passes.
        a.presente = info.isFile();
        if (a.presente) {
            // The size recorded in the entry wins even when the file on disk differs.
            if (!a.tamano)
                a.tamano = info.size();
            if (!a.fecha) {
                const QDateTime modificado = info.lastModified();
                if (modificado.isValid())
                    a.fecha = modificado;
            }
        }
    }
    return leido;
}

std::vector<Archivo> leer(const Caja& caja)
{
    std::vector<Archivo> lista;
    for (const ClaveCaja& clave : caja.claves()) {
        const Json* valor = caja.ver(clave);
        if (valor == nullptr)
            continue;
        if (auto archivo = Archivo::desde(clave, *valor))
            lista.push_back(std::move(*archivo));
    }
    return lista;
}

std::vector<Archivo> visibles(const std::vector<Archivo>& todos, Tipo filtro, Orden orden,
                              const QString& consulta)
{
    std::vector<Archivo> lista;
    for (const Archivo& a : todos) {
        if (filtro != Tipo::todos && a.tipo != filtro)
            continue;
        if (!consulta.isEmpty() && !a.nombre.toLower().contains(consulta))
            continue;
        lista.push_back(a);
    }
    switch (orden) {
    case Orden::recientes:
        std::stable_sort(lista.begin(), lista.end(), [](const Archivo& x, const Archivo& y) {
            // A dated record goes before an undated one. With both undated the result is false in
            // either direction, a tie, which keeps the comparison a valid strict order for the
            // sort.
            if (!x.fecha || !y.fecha)
                return x.fecha.has_value() && !y.fecha.has_value();
            return *x.fecha > *y.fecha;
        });
        break;
    case Orden::nombre:
        std::stable_sort(lista.begin(), lista.end(), [](const Archivo& x, const Archivo& y) {
            return QString::compare(x.nombre, y.nombre, Qt::CaseInsensitive) < 0;
        });
        break;
    case Orden::tamano:
        std::stable_sort(lista.begin(), lista.end(), [](const Archivo& x, const Archivo& y) {
            // An unknown size counts as 0, so it goes last, level with empty files.
            return x.tamano.value_or(0) > y.tamano.value_or(0);
        });
        break;
    }
    return lista;
}

qint64 tamanoTotal(const std::vector<Archivo>& archivos)
{
    // Sin desbordar: tope en el máximo de 64 bits.
    qint64 total = 0;
    for (const Archivo& a : archivos) {
        const qint64 t = std::max<qint64>(0, a.tamano.value_or(0));
        // The room left is compared before adding because overflow of a signed sum is undefined.
        // Once at the maximum, the total stays there.
        total =
            t > std::numeric_limits<qint64>::max() - total ? std::numeric_limits<qint64>::max() : total + t;
    }
    return total;
}

QString formatearTamano(std::optional<qint64> tamano)
{
    if (!tamano || *tamano < 1)
        return u"—"_s;
    static const std::array<QString, 4> unidades{u"B"_s, u"KB"_s, u"MB"_s, u"GB"_s};
    auto v = static_cast<double>(*tamano);
    std::size_t u = 0;
    // 1536 is divided once and becomes 1.5 with KB, shown with one decimal; 10240 becomes 10 and
    // gets none. The limit of 3 keeps the index inside the table, so two tebibytes stay as 2048
    // with GB.
    while (v >= 1024 && u < 3) {
        v /= 1024;
        ++u;
    }
    const int decimales = v < 10 && u > 0 ? 1 : 0;
    return textoConUnidad(v, unidades.at(u), {.decimales = decimales});
}

QString formatearFecha(const std::optional<QDateTime>& fecha, const QDateTime& ahora)
{
    if (!fecha || !fecha->isValid())
        return u"Fecha desconocida"_s;
    // A date later than `ahora` gives a negative difference and falls into the first case. The
    // divisions drop the remainder and days are blocks of 24 hours, not calendar days: 47 hours
    // make 1 day, "Ayer".
    const qint64 ms = fecha->msecsTo(ahora);
    const qint64 minutos = ms / 60000;
    if (minutos < 1)
        return u"Hace un momento"_s;
    if (minutos < 60)
        return u"Hace %1 min"_s.arg(minutos);
    const qint64 horas = minutos / 60;
    if (horas < 24)
        return u"Hace %1 h"_s.arg(horas);
    const qint64 dias = horas / 24;
    if (dias == 1)
        return u"Ayer"_s;
    if (dias < 7)
        return u"Hace %1 días"_s.arg(dias);
    const QDate dia = fecha->toLocalTime().date();
    return u"%1/%2/%3"_s.arg(dia.day(), 2, 10, QChar(u'0'))
        .arg(dia.month(), 2, 10, QChar(u'0'))
        .arg(dia.year());
}

bool dentroDeCarpeta(const QString& ruta, const QString& carpeta)
{
    const QFileInfo info(ruta);
    const QString resuelta = info.canonicalFilePath();
    const QString base = QFileInfo(carpeta).canonicalFilePath();
    // canonicalFilePath returns an empty text for a path that does not exist, so both ends must
    // exist before comparing.
    if (resuelta.isEmpty() || base.isEmpty() || !QFileInfo(resuelta).isFile())
        return false;
    // Without the final slash, "/datos/copias2/a.pdf" would pass as being inside "/datos/copias".
    // The root already ends in one and must not get a second.
    const QString prefijo = base.endsWith(u'/') ? base : base + u'/';
    return resuelta.startsWith(prefijo);
}

} // namespace ArchivosOffline
