/*
 * Turns a JSON row into an installation card, writes it back as a row and works out its cover from
 * the clock. `desdeMapa` reads the columns through the helpers and `leerFecha`, and returns either
 * a card or one error text. The cover methods compare the clock with the end dates on each call
 * and store nothing. `cambioEstado` sets their results against the shared acknowledgement, which
 * `confirmarCambio` renews.
 */
#include "Tarjeta.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace TarjetaInterno {

// An absent key gives the static null, so callers treat absent and null alike. Otherwise the
// reference points into `fila` and holds only while that row lives.
const json& campoTarjeta(const json& fila, const char* clave)
{
    static const json nulo;
    const auto it = fila.find(clave);
    return it == fila.end() ? nulo : *it;
}

// Indicador: null o ausente da el valor por defecto; otro tipo que no sea booleano, error.
bool indicadorTarjeta(const json& fila, const char* clave, bool porDefecto, QString* error)
{
    const auto& v = campoTarjeta(fila, clave);
    if (v.is_null())
        return porDefecto;
    // The caller passes the same `error` to several reads and it is not cleared here, so a later
    // bad column overwrites the text of an earlier one.
    if (!v.is_boolean()) {
        *error = u"La columna %1 no es booleana"_s.arg(QString::fromUtf8(clave));
        return porDefecto;
    }
    return v.get<bool>();
}

std::optional<double> coordenadaTarjeta(const json& fila, const char* clave, QString* error)
{
    const auto& v = campoTarjeta(fila, clave);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_number()) {
        *error = u"La columna %1 no es un número"_s.arg(QString::fromUtf8(clave));
        return std::nullopt;
    }
    return v.get<double>();
}

// A value that is not text counts as missing and raises no error, unlike the flags and
// coordinates.
std::optional<QString> textoTarjeta(const json& fila, const char* clave)
{
    const auto& v = campoTarjeta(fila, clave);
    return v.is_string() ? std::optional<QString>(QString::fromStdString(v.get<std::string>()))
                         : std::nullopt;
}

// El id: un entero que quepa en 64 bits (o un real sin decimales en ese rango); otro valor, ninguno. Un
// número enorme no se convierte a la fuerza (un real fuera de rango es indefinido; un sin signo grande,
// negativo).
std::optional<qint64> idTarjeta(const json& v)
{
    // Has to come before the integer test, which in nlohmann also accepts unsigned values: 2^63
    // would pass there and turn negative.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max())
                   ? std::optional<qint64>(qint64(v.get<std::uint64_t>()))
                   : std::nullopt;
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2^63 es el primero que ya no cabe; todos los reales por debajo de él en valor absoluto caben.
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) < 9223372036854775808.0)
            return qint64(d);
    }
    return std::nullopt;
}

} // namespace TarjetaInterno

// Both constructors allocate the acknowledgement, because the methods dereference it without a
// null check.
Tarjeta::Tarjeta() : _acuse(std::make_shared<Acuse>()) {}

// Takes the fields as given, so a date may be invalid here; the cover methods test for that.
Tarjeta::Tarjeta(Campos c)
    : _id(c.id), _nombre(std::move(c.nombre)), _puestaenmarcha(std::move(c.puestaenmarcha)),
      _renovacion(std::move(c.renovacion)), _activaciondravium(std::move(c.activaciondravium)),
      _cliente(std::move(c.cliente)),
      _acuse(std::make_shared<Acuse>(Acuse{c.garantiaanterior, c.mantenimientoanterior})),
      _mantenimientoactivado(c.mantenimientoactivado), _puestaenmarchapendiente(c.puestaenmarchapendiente),
      _renovacionpendiente(c.renovacionpendiente), _latitud(c.latitud), _longitud(c.longitud), _baja(c.baja),
      _cloudDraviumUuid(std::move(c.cloudDraviumUuid))
{}

QString Tarjeta::escribirFecha(const QDateTime& fecha)
{
    if (!fecha.isValid())
        return {};
    // Any time spec but local is converted: 12:00 at +02:00 is written as 10:00:00.000Z. Local
    // time gets no suffix, and `leerFecha` reads such text back as local.
    const bool utc = fecha.timeSpec() != Qt::LocalTime;
    const QDateTime f = utc ? fecha.toUTC() : fecha;
    // QDateTime no guarda microsegundos: nunca hay que añadirlos.
    QString texto = f.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
    if (utc)
        texto += u'Z';
    return texto;
}

json Tarjeta::toMap() const
{
    const auto opcionalTexto = [](const std::optional<QString>& v) {
        return v ? json(v->toStdString()) : json(nullptr);
    };
    const auto opcionalReal = [](const std::optional<double>& v) { return v ? json(*v) : json(nullptr); };
    // `ordered_json` keeps insertion order, so the order of these assignments is the column order
    // of the row.
    json fila = json::object();
    fila["nombre"] = _nombre.toStdString();
    fila["puestaenmarcha"] = escribirFecha(_puestaenmarcha).toStdString();
    fila["renovacion"] = escribirFecha(_renovacion).toStdString();
    fila["activaciondravium"] = escribirFecha(_activaciondravium).toStdString();
    fila["cliente"] = opcionalTexto(_cliente);
    fila["garantiaanterior"] = _acuse->garantia;
    fila["mantenimientoanterior"] = _acuse->mantenimiento;
    fila["mantenimientoactivado"] = _mantenimientoactivado;
    fila["puestaenmarchapendiente"] = _puestaenmarchapendiente;
    fila["renovacionpendiente"] = _renovacionpendiente;
    fila["latitud"] = opcionalReal(_latitud);
    fila["longitud"] = opcionalReal(_longitud);
    fila["cloud_dravium_uuid"] = opcionalTexto(_cloudDraviumUuid);
    return fila;
}

bool Tarjeta::garantiaActiva() const
{
    // With a start at 2023-01-01 00:00 UTC, the 730 days end at 2024-12-31 00:00 UTC, and at that
    // very instant the result is already false.
    if (_puestaenmarchapendiente || !_puestaenmarcha.isValid())
        return false;
    return Reloj::actual().ahora() < finGarantia();
}

bool Tarjeta::mantenimientoActivo() const
{
    if (!_mantenimientoactivado || _renovacionpendiente || !_renovacion.isValid())
        return false;
    return Reloj::actual().ahora() < finMantenimiento();
}

QString Tarjeta::estadoActual() const
{
    // The pair is tested before each single cover; otherwise a card with both would stop at
    // "Amarillo".
    const bool garantia = garantiaActiva();
    const bool mantenimiento = mantenimientoActivo();
    if (garantia && mantenimiento)
        return u"Verde"_s;
    if (garantia)
        return u"Amarillo"_s;
    if (mantenimiento)
        return u"Azul"_s;
    return u"Rojo"_s;
}

bool Tarjeta::cambioEstado() const
{
    // With both covers acknowledged as active, one lapse is enough for true. With both
    // acknowledged as inactive the result is false whatever the clock says.
    return (_acuse->garantia && !garantiaActiva()) || (_acuse->mantenimiento && !mantenimientoActivo());
}

// Writes through the shared pointer instead of replacing it; a new pointer would leave the other
// copies with the old values.
void Tarjeta::confirmarCambio()
{
    *_acuse = Acuse{garantiaActiva(), mantenimientoActivo()};
}

std::optional<QDateTime> Tarjeta::leerFecha(const QString& texto)
{
    const auto t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Fracciones de más de tres cifras: Qt solo lee milisegundos.
    static const QRegularExpression fraccion(u"(\\.\\d{3})\\d+"_s);
    // Example: "2024-05-01 10:00:00.123456+02" loses the extra digits, gets "+02:00" and a "T",
    // and ends as 08:00:00.123 UTC.
    QString normal = t;
    normal.replace(fraccion, u"\\1"_s);
    // Desfase sin dos puntos ("+0100"), que Qt no admite.
    static const QRegularExpression desfaseCompacto(u"([+-]\\d{2})(\\d{2})$"_s);
    static const QRegularExpression desfaseHoras(u"(:\\d{2}(?:\\.\\d+)?[+-]\\d{2})$"_s);
    if (normal.size() > 10) {
        normal.replace(desfaseCompacto, u"\\1:\\2"_s);
        // Runs after the compact form is expanded: "+0200" is by then "+02:00", which this pattern
        // no longer matches, so the minutes are not added twice.
        normal.replace(desfaseHoras, u"\\1:00"_s);
    }
    normal.replace(u' ', u'T');
    QDateTime fecha;
    // Ten characters can only be a plain date here; any other length must parse as date and time.
    if (normal.size() == 10) {
        const auto dia = QDate::fromString(normal, Qt::ISODate);
        if (!dia.isValid())
            return std::nullopt;
        fecha = QDateTime(dia, QTime(0, 0), Qt::LocalTime);
    } else {
        fecha = QDateTime::fromString(normal, Qt::ISODateWithMs);
        if (!fecha.isValid())
            return std::nullopt;
        // Offsets are reduced to UTC so that `escribirFecha` can mark the instant with "Z"; text
        // without a zone stays local.
        if (fecha.timeSpec() == Qt::OffsetFromUTC || fecha.timeSpec() == Qt::TimeZone)
            fecha = fecha.toUTC();
    }
    return fecha;
}

Resultado<Tarjeta, QString> Tarjeta::desdeMapa(const json& fila)
{
    using namespace TarjetaInterno;
    if (!fila.is_object())
        return u"La instalación no es un objeto"_s;
    Tarjeta t;
    const auto& nombre = campoTarjeta(fila, "nombre");
    if (!nombre.is_string())
        return u"La instalación no tiene nombre"_s;
    t._nombre = QString::fromStdString(nombre.get<std::string>());
    // Each column name is paired with the member of `t` it fills, so the three dates share one
    // check and the first bad one ends the read.
    const std::pair<const char*, QDateTime*> fechas[] = {{"puestaenmarcha", &t._puestaenmarcha},
                                                         {"renovacion", &t._renovacion},
                                                         {"activaciondravium", &t._activaciondravium}};
    for (const auto& [clave, destino] : fechas) {
        const auto& v = campoTarjeta(fila, clave);
        const auto fecha =
            v.is_string() ? leerFecha(QString::fromStdString(v.get<std::string>())) : std::nullopt;
        if (!fecha)
            return u"La columna %1 no es una fecha"_s.arg(QString::fromUtf8(clave));
        *destino = *fecha;
    }
    t._id = idTarjeta(campoTarjeta(fila, "id"));
    t._cliente = textoTarjeta(fila, "cliente");
    t._cloudDraviumUuid = textoTarjeta(fila, "cloud_dravium_uuid");
    QString error;
    // The acknowledgement belongs to `t` alone at this point, so writing to it touches no other
    // card. A missing column counts as true, so a guarantee that has already ended shows up as a
    // change.
    t._acuse->garantia = indicadorTarjeta(fila, "garantiaanterior", true, &error);
    t._acuse->mantenimiento = indicadorTarjeta(fila, "mantenimientoanterior", true, &error);
    t._mantenimientoactivado = indicadorTarjeta(fila, "mantenimientoactivado", true, &error);
    t._puestaenmarchapendiente = indicadorTarjeta(fila, "puestaenmarchapendiente", false, &error);
    t._renovacionpendiente = indicadorTarjeta(fila, "renovacionpendiente", false, &error);
    t._baja = indicadorTarjeta(fila, "baja", false, &error);
    t._latitud = coordenadaTarjeta(fila, "latitud", &error);
    t._longitud = coordenadaTarjeta(fila, "longitud", &error);
    // Checked once, after the flags and coordinates: if `baja` and `latitud` are both of the wrong
    // type, the text names `latitud`.
    if (!error.isEmpty())
        return error;
    return t;
}
