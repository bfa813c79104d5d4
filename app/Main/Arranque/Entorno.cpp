/*
 * Loads a JSON configuration once per process and serves its values. The file is read and
 * validated as a whole, and only a complete result is stored in the one optional that the getters
 * share; a failure leaves it empty, so loading can be tried again. Until a load succeeds, the
 * getters return an error instead of an empty value. Failures travel as results whose message
 * tells the person editing the file what to correct. The shared value has no lock, so loading has
 * to finish before other threads read.
 */
#include "Entorno.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// Relative to the assets folder, through which `cargar` resolves it. The error texts name this
// path even when `cargarDesde` was given another.
const QString Entorno::archivo = u"entorno/entorno.json"_s;
const QString Entorno::plantilla = u"entorno/entorno.sample.json"_s;

namespace EntornoInterno {

// Once validated, the first three texts are never empty. In the other texts, empty means that the
// key was not set, so whoever reads them has to allow for it.
struct Valores
{
    QString supabaseUrl;
    QString supabaseAnonKey;
    QString hostConectividad;
    bool actualizacionesHabilitadas = false;
    QString urlNube;
    QString plantillaTeselas;
    QString correoSoporte;
    QString direccionPostal;
    QString urlTiempo;
    QString webFabricante;
    QStringList puertosSerieExtra;
    QString hostQr;
};

// Being an optional, it tells "not loaded yet" apart from "loaded with empty values". It changes
// in two places only: a successful load fills it and `olvidarParaPruebas` empties it.
std::optional<Valores> cargados;

// Recoge el texto del error de sintaxis sin excepciones (el resto de eventos se aceptan).
struct SaxError : nlohmann::json_sax<Json>
{
    std::string detalle;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        // Returning false ends the parse, so the text kept is that of the first error.
        detalle = ex.what();
        return false;
    }
};

QString texto(const std::string& s)
{
    return QString::fromStdString(s);
}

// The value converts to a Resultado of any success type, which lets `validar`, `leer` and the
// loaders all end with the same call.
ErrorEntorno error(QString mensaje)
{
    return ErrorEntorno{std::move(mensaje)};
}

QString nombreTipo(const Json& valor)
{
    return texto(valor.type_name());
}

// Checks from the outside in and stops at the first problem, so a file with two mistakes reports
// them one at a time. Only the block named by "activo" is looked into; mistakes inside the other
// blocks go unnoticed until one of them is chosen.
Resultado<Valores, ErrorEntorno> validar(const QByteArray& contenido)
{
    const std::string bruto = contenido.toStdString();
    const Json raiz = LecturaJson::leerEntrada(bruto.data(), bruto.size());
    // A discarded value carries no reason, so the text is parsed a second time just to obtain the
    // message. That cost is paid only on failure; if the second pass finds no error, the detail
    // stays empty.
    if (raiz.is_discarded()) {
        SaxError sax;
        Json::sax_parse(bruto, &sax);
        return error(Entorno::archivo % u" no es un JSON válido. Detalle: "_s % texto(sax.detalle));
    }
    if (!raiz.is_object())
        return error(Entorno::archivo % u" no es un JSON válido. Detalle: el contenido es "_s %
                     nombreTipo(raiz) % u", no un objeto"_s);

    const auto activoIt = raiz.find("activo");
    // The order of the conditions matters: `get` throws when the value is not text, so `is_string`
    // has to be tested first.
    if (activoIt == raiz.end() || !activoIt->is_string() ||
        texto(activoIt->get<std::string>()).trimmed().isEmpty())
        return error(
            u"Falta \"activo\" en "_s % Entorno::archivo %
            u". Tiene que decir qué entorno usar, por ejemplo \"local\" o \"produccion\". Compara con "_s %
            Entorno::plantilla % u"."_s);
    // The name as written is kept for the later messages, while the trimmed one is used for the
    // search: " local " finds the block "local".
    const QString activoTal = texto(activoIt->get<std::string>());
    const QString activo = activoTal.trimmed();

    const auto entornosIt = raiz.find("entornos");
    if (entornosIt == raiz.end() || !entornosIt->is_object())
        return error(u"Falta el bloque \"entornos\" en "_s % Entorno::archivo % u"."_s);

    const auto bloqueIt = entornosIt->find(activo.toStdString());
    if (bloqueIt == entornosIt->end() || !bloqueIt->is_object()) {
        QStringList disponibles;
        // Lists every key under "entornos", including one whose value is not an object, so a
        // misspelt name can be seen next to the real ones.
        for (const auto& [nombre, valor] : entornosIt->items())
            disponibles << texto(nombre);
        return error(u"En "_s % Entorno::archivo % u", \"activo\" vale \""_s % activo %
                     u"\" pero no hay un bloque con ese nombre en \"entornos\". Disponibles: "_s %
                     disponibles.join(u", "_s) % u"."_s);
    }
    // A reference into `raiz`, shared by the lambdas below; it holds only while this function
    // runs.
    const Json& bloque = *bloqueIt;

    // A missing key, a value of another type and a text of only blanks all give no value, which is
    // why the message says missing or empty.
    const auto textoObligatorio = [&](const char* clave) -> std::optional<QString> {
        const auto it = bloque.find(clave);
        if (it == bloque.end() || !it->is_string())
            return std::nullopt;
        const QString valor = texto(it->get<std::string>()).trimmed();
        if (valor.isEmpty())
            return std::nullopt;
        return valor;
    };
    const auto faltaClave = [&](const char* clave) {
        return error(u"Falta \""_s % QString::fromLatin1(clave) % u"\" en el entorno \""_s % activoTal %
                     u"\" de "_s % Entorno::archivo % u" (o está vacío). Compara con "_s %
                     Entorno::plantilla % u"."_s);
    };

    Valores valores;
    if (auto v = textoObligatorio("supabaseUrl"))
        valores.supabaseUrl = *v;
    else
        return faltaClave("supabaseUrl");
    if (auto v = textoObligatorio("supabaseAnonKey"))
        valores.supabaseAnonKey = *v;
    else
        return faltaClave("supabaseAnonKey");
    if (auto v = textoObligatorio("hostConectividad"))
        valores.hostConectividad = *v;
    else
        return faltaClave("hostConectividad");

    const auto actualizacionesIt = bloque.find("actualizacionesHabilitadas");
    // Only a real boolean is accepted. "true" in quotes or 1 gives an error rather than silently
    // leaving updates off, the default of the field.
    if (actualizacionesIt == bloque.end() || !actualizacionesIt->is_boolean())
        return error(u"Falta \"actualizacionesHabilitadas\" en el entorno \""_s % activoTal % u"\" de "_s %
                     Entorno::archivo % u" (o no es true/false). Compara con "_s % Entorno::plantilla %
                     u"."_s);
    valores.actualizacionesHabilitadas = actualizacionesIt->get<bool>();

    // Opcional; si está, tiene que ser una dirección http(s) con host.
    if (const auto nubeIt = bloque.find("urlNube"); nubeIt != bloque.end()) {
        // A value of another type becomes an empty text, which the check below rejects. So null or
        // 5 here is an error, whereas the optional texts further down treat it as absent; only
        // leaving the key out skips the check.
        const QString valor = nubeIt->is_string() ? texto(nubeIt->get<std::string>()).trimmed() : QString();
        // Strict mode refuses an address with stray characters, such as a space, that the tolerant
        // mode would repair.
        const QUrl url(valor, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s) ||
            url.host().isEmpty())
            return error(u"\"urlNube\" del entorno \""_s % activoTal % u"\" de "_s % Entorno::archivo %
                         u" no es una dirección http(s) válida. Compara con "_s % Entorno::plantilla %
                         u"."_s);
        valores.urlNube = valor;
    }
    // Opcionales de texto; otro tipo cuenta como ausente.
    const auto textoOpcional = [&](const char* clave) {
        const auto it = bloque.find(clave);
        return it != bloque.end() && it->is_string() ? texto(it->get<std::string>()).trimmed() : QString();
    };
    valores.plantillaTeselas = textoOpcional("plantillaTeselas");
    valores.correoSoporte = textoOpcional("correoSoporte");
    valores.direccionPostal = textoOpcional("direccionPostal");
    // El servicio de previsiones: opcional; si está, una dirección http(s) con host.
    if (const auto tiempoIt = bloque.find("urlTiempo"); tiempoIt != bloque.end()) {
        const QString valor =
            tiempoIt->is_string() ? texto(tiempoIt->get<std::string>()).trimmed() : QString();
        const QUrl url(valor, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s) ||
            url.host().isEmpty())
            return error(u"\"urlTiempo\" del entorno \""_s % activoTal % u"\" de "_s % Entorno::archivo %
                         u" no es una dirección http(s) válida. Compara con "_s % Entorno::plantilla %
                         u"."_s);
        valores.urlTiempo = valor;
    }
    valores.webFabricante = textoOpcional("webFabricante");
    // El servidor de aterrizaje de los QR: opcional; si está, solo un servidor (con su puerto si lo lleva),
    // sin ruta, consulta ni credenciales, porque va tal cual en cada código impreso.
    if (const auto qrIt = bloque.find("hostQr"); qrIt != bloque.end()) {
        const QString valor = qrIt->is_string() ? texto(qrIt->get<std::string>()).trimmed() : QString();
        // The scheme is put in front only so that QUrl reads the value as a server; what gets
        // stored is the bare value. "servidor:8443" passes, while "servidor/" fails because its
        // path is already "/".
        const QUrl url(u"https://"_s + valor, QUrl::StrictMode);
        if (valor.isEmpty() || !url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
            !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
            return error(u"\"hostQr\" del entorno \""_s % activoTal % u"\" de "_s % Entorno::archivo %
                         u" no es un nombre de servidor válido. Compara con "_s % Entorno::plantilla %
                         u"."_s);
        valores.hostQr = valor;
    }
    // Lenient, unlike the keys above: anything other than an array leaves the list empty, and
    // elements that are empty or not text are skipped. The names are not trimmed.
    if (const auto it = bloque.find("puertosSerieExtra"); it != bloque.end() && it->is_array()) {
        for (const auto& nombre : *it) {
            if (nombre.is_string() && !nombre.get<std::string>().empty())
                valores.puertosSerieExtra.append(texto(nombre.get<std::string>()));
        }
    }
    return valores;
}

// Common body of the getters: it checks that there is something loaded and applies `campo` to it.
// The lambdas return by value, so the caller gets a copy that stays good after
// `olvidarParaPruebas`.
template <typename T, typename F> Resultado<T, ErrorEntorno> leer(F campo)
{
    if (!cargados)
        return error(Entorno::mensajeNoCargado());
    return T(campo(*cargados));
}

} // namespace EntornoInterno

Resultado<Nada, ErrorEntorno> Entorno::cargar()
{
    if (EntornoInterno::cargados)
        return Nada{};
    return cargarDesde(Activos::ruta(archivo));
}

Resultado<Nada, ErrorEntorno> Entorno::cargarDesde(const QString& ruta)
{
    // The first successful load wins: a later call succeeds without opening `ruta`, even if it
    // names a different file.
    if (EntornoInterno::cargados)
        return Nada{};
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        return EntornoInterno::error(u"No se pudo leer "_s % archivo % u". Copia "_s % plantilla % u" a "_s %
                                     archivo % u" y ajusta los valores. Detalle: "_s % fichero.errorString());
    const QByteArray contenido = fichero.readAll();
    // `readAll` returns what it managed to read and gives no sign of failure itself. Without this
    // check, a read cut short would be reported as a JSON syntax error.
    if (fichero.error() != QFileDevice::NoError)
        return EntornoInterno::error(u"No se pudo leer "_s % archivo % u". Copia "_s % plantilla % u" a "_s %
                                     archivo % u" y ajusta los valores. Detalle: "_s % fichero.errorString());
    auto valores = EntornoInterno::validar(contenido);
    if (!valores)
        return std::move(valores).error();
    EntornoInterno::cargados = std::move(valores).valor();
    return Nada{};
}

bool Entorno::cargado()
{
    return EntornoInterno::cargados.has_value();
}

Resultado<QString, ErrorEntorno> Entorno::supabaseUrl()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.supabaseUrl; });
}

Resultado<QString, ErrorEntorno> Entorno::supabaseAnonKey()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.supabaseAnonKey; });
}

Resultado<QString, ErrorEntorno> Entorno::hostConectividad()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.hostConectividad; });
}

Resultado<bool, ErrorEntorno> Entorno::actualizacionesHabilitadas()
{
    return EntornoInterno::leer<bool>([](const auto& v) { return v.actualizacionesHabilitadas; });
}

Resultado<QString, ErrorEntorno> Entorno::urlNube()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.urlNube; });
}

Resultado<QString, ErrorEntorno> Entorno::plantillaTeselas()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.plantillaTeselas; });
}

Resultado<QString, ErrorEntorno> Entorno::correoSoporte()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.correoSoporte; });
}

Resultado<QString, ErrorEntorno> Entorno::direccionPostal()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.direccionPostal; });
}

Resultado<QString, ErrorEntorno> Entorno::urlTiempo()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.urlTiempo; });
}

Resultado<QStringList, ErrorEntorno> Entorno::puertosSerieExtra()
{
    return EntornoInterno::leer<QStringList>([](const auto& v) { return v.puertosSerieExtra; });
}

Resultado<QString, ErrorEntorno> Entorno::hostQr()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.hostQr; });
}

Resultado<QString, ErrorEntorno> Entorno::webFabricante()
{
    return EntornoInterno::leer<QString>([](const auto& v) { return v.webFabricante; });
}

QString Entorno::mensajeNoCargado()
{
    return u"Entorno no cargado. Llama a \"await Entorno.cargar()\" en main() antes de usar Supabase."_s;
}

// Returns to the unloaded state, the only way to make a second load read a file again in the same
// process.
void Entorno::olvidarParaPruebas()
{
    EntornoInterno::cargados.reset();
}

// Needs the environment loaded; otherwise the error of `supabaseUrl` is passed on as it is. The
// parts are joined as they come, with no encoding: bucket "fotos" and path "a/b.png" end in
// "/storage/v1/object/public/fotos/a/b.png".
Resultado<QString, ErrorEntorno> urlPublicaStorage(const QString& bucket, const QString& ruta)
{
    auto base = Entorno::supabaseUrl();
    if (!base)
        return std::move(base).error();
    return QString(base.valor() % u"/storage/v1/object/public/"_s % bucket % u"/"_s % ruta);
}
