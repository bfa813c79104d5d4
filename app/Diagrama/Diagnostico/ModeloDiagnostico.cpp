#include "ModeloDiagnostico.h"

#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Formulas/FormatoNumero.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace ModeloDiagnosticoInterno {

constexpr std::array<std::pair<CertezaDiagnostico, const char*>, 3> certezas{{
    {CertezaDiagnostico::seguro, "seguro"},
    {CertezaDiagnostico::probable, "probable"},
    {CertezaDiagnostico::posible, "posible"},
}};
constexpr std::array<std::pair<GravedadDiagnostico, const char*>, 3> gravedades{{
    {GravedadDiagnostico::info, "info"},
    {GravedadDiagnostico::aviso, "aviso"},
    {GravedadDiagnostico::critico, "critico"},
}};
constexpr std::array<std::pair<ModoCondiciones, const char*>, 2> modos{{
    {ModoCondiciones::todas, "todas"},
    {ModoCondiciones::alguna, "alguna"},
}};
constexpr std::array<std::pair<TipoCondicion, const char*>, 2> tipos{{
    {TipoCondicion::alarma, "alarma"},
    {TipoCondicion::parametro, "parametro"},
}};
constexpr std::array<std::pair<OperadorRegla, const char*>, 7> operadores{{
    {OperadorRegla::igual, "igual"},
    {OperadorRegla::distinto, "distinto"},
    {OperadorRegla::mayor, "mayor"},
    {OperadorRegla::mayorIgual, "mayorIgual"},
    {OperadorRegla::menor, "menor"},
    {OperadorRegla::menorIgual, "menorIgual"},
    {OperadorRegla::entre, "entre"},
}};

template <typename E, std::size_t N>
const char* nombreDe(const std::array<std::pair<E, const char*>, N>& t, E v)
{
    for (const auto& [m, nombre] : t)
        if (m == v)
            return nombre;
    return t[0].second;
}

QString deUtf8(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string utf8(const QString& s)
{
    return s.toStdString();
}

const Json* campo(const Json& o, const char* clave)
{
    if (!o.is_object())
        return nullptr;
    const auto it = o.find(clave);
    return it == o.end() ? nullptr : &*it;
}

// Cualquier valor como texto; ausente o null, el de por defecto.
QString comoTexto(const Json* v, const QString& porDefecto = {})
{
    if (!v || v->is_null())
        return porDefecto;
    if (v->is_string())
        return deUtf8(v->get_ref<const std::string&>());
    return deUtf8(v->dump());
}

std::optional<Numero> numero(const Json* v)
{
    if (!v || !v->is_number())
        return std::nullopt;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return Numero::entero(static_cast<qint64>(u));
        return Numero::real(static_cast<double>(u));
    }
    if (v->is_number_integer())
        return Numero::entero(v->get<qint64>());
    const double d = v->get<double>();
    if (!std::isfinite(d))
        return std::nullopt;
    return Numero::real(d);
}

// Truncado a entero (sin desbordar).
std::optional<qint64> entero(const Json* v)
{
    const auto n = numero(v);
    if (!n)
        return std::nullopt;
    if (n->esEntero())
        return n->comoEntero();
    const double t = std::trunc(n->valor());
    constexpr double tope = 9.2e18;
    return static_cast<qint64>(std::clamp(t, -tope, tope));
}

int acotado(const Json* v, int maximo)
{
    const auto n = entero(v);
    if (!n)
        return 0;
    return static_cast<int>(std::clamp<qint64>(*n, 0, maximo));
}

Json aJson(const Numero& n)
{
    if (n.esEntero())
        return Json(n.comoEntero());
    return Json(n.valor());
}

// Copia las claves que no están en `propias`.
Json otrosDe(const Json& o, std::initializer_list<const char*> propias)
{
    Json r = Json::object();
    if (!o.is_object())
        return r;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const bool propia =
            std::any_of(propias.begin(), propias.end(), [&it](const char* p) { return it.key() == p; });
        if (!propia)
            r[it.key()] = it.value();
    }
    return r;
}

void anadirOtros(Json& o, const Json& otros)
{
    if (!otros.is_object())
        return;
    for (auto it = otros.begin(); it != otros.end(); ++it)
        if (!o.contains(it.key()))
            o[it.key()] = it.value();
}

template <typename T> QList<T> listaDe(const Json* v)
{
    QList<T> r;
    if (!v || !v->is_array())
        return r;
    for (const Json& e : *v)
        if (auto x = T::fromJson(e))
            r.append(std::move(*x));
    return r;
}

} // namespace ModeloDiagnosticoInterno

QString etiquetaCerteza(CertezaDiagnostico c)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    switch (c) {
    case CertezaDiagnostico::seguro:
        return u"Seguro"_s;
    case CertezaDiagnostico::probable:
        return u"Probable"_s;
    case CertezaDiagnostico::posible:
        return u"Posible"_s;
    }
    return {};
}

QString etiquetaGravedad(GravedadDiagnostico g)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    switch (g) {
    case GravedadDiagnostico::info:
        return u"Informativo"_s;
    case GravedadDiagnostico::aviso:
        return u"Aviso"_s;
    case GravedadDiagnostico::critico:
        return u"Crítico"_s;
    }
    return {};
}

QString etiquetaModo(ModoCondiciones m)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    return m == ModoCondiciones::todas ? u"Se cumplen todas"_s : u"Se cumple alguna"_s;
}

QString etiquetaTipoCondicion(TipoCondicion t)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    return t == TipoCondicion::alarma ? u"Alarma activa"_s : u"Valor de un parámetro"_s;
}

QRgb colorGravedad(GravedadDiagnostico g)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    switch (g) {
    case GravedadDiagnostico::info:
        return 0xFF4F7CAC;
    case GravedadDiagnostico::aviso:
        return 0xFFE08A00;
    case GravedadDiagnostico::critico:
        return 0xFFD32F2F;
    }
    return 0xFFE08A00;
}

char32_t glifoGravedad(GravedadDiagnostico g)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    switch (g) {
    case GravedadDiagnostico::info:
        return 0xe88f; // info_outlined
    case GravedadDiagnostico::aviso:
        return 0xf083; // warning_amber_rounded
    case GravedadDiagnostico::critico:
        return 0xf0102;
    }
    return 0xf083;
}

QString textoValorDiagnostico(double valor, const OpcionesDiagnostico& opciones, const QString& unidad)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    for (const OpcionDiagnostico& o : opciones)
        if (std::abs(o.valor.valor() - valor) < 0.001)
            return o.etiqueta;
    return textoConUnidad(valor, unidad, formatoConPunto());
}

namespace ModeloDiagnosticoJson {

OpcionesDiagnostico opcionesDeJson(const Json& j)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    OpcionesDiagnostico r;
    if (!j.is_array())
        return r;
    for (const Json& e : j) {
        const auto v = numero(campo(e, "valor"));
        const Json* et = campo(e, "etiqueta");
        if (!v || !et || !et->is_string())
            continue;
        r.append({*v, deUtf8(et->get_ref<const std::string&>())});
    }
    return r;
}

Json opcionesAJson(const OpcionesDiagnostico& o)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    Json r = Json::array();
    for (const OpcionDiagnostico& e : o)
        r.push_back(Json{{"valor", aJson(e.valor)}, {"etiqueta", utf8(e.etiqueta)}});
    return r;
}

} // namespace ModeloDiagnosticoJson

// ── CambioConfiguracion ──

std::optional<CambioConfiguracion> CambioConfiguracion::fromJson(const Json& j)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    const auto parametro = entero(campo(j, "library_parameter"));
    const auto valor = numero(campo(j, "valor"));
    if (!parametro || !valor)
        return std::nullopt;
    CambioConfiguracion c;
    c.libraryParameter = *parametro;
    c.nombre = comoTexto(campo(j, "nombre"));
    c.unidad = comoTexto(campo(j, "unidad"));
    if (const Json* o = campo(j, "opciones"))
        c.opciones = opcionesDeJson(*o);
    c.valor = *valor;
    c.otros = otrosDe(j, {"library_parameter", "nombre", "unidad", "opciones", "valor"});
    return c;
}

Json CambioConfiguracion::toJson() const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    Json j = Json::object();
    j["library_parameter"] = libraryParameter;
    j["nombre"] = utf8(nombre);
    if (!unidad.isEmpty())
        j["unidad"] = utf8(unidad);
    if (!opciones.isEmpty())
        j["opciones"] = opcionesAJson(opciones);
    j["valor"] = aJson(valor);
    anadirOtros(j, otros);
    return j;
}

CambioConfiguracion CambioConfiguracion::conValor(Numero v) const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    CambioConfiguracion c = *this;
    c.valor = v;
    return c;
}

QString CambioConfiguracion::textoValor(double v) const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    return textoValorDiagnostico(v, opciones, unidad);
}

QString CambioConfiguracion::descripcion() const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    return u"Poner "_s + (nombre.isEmpty() ? u"el parámetro"_s : nombre) + u" en "_s + textoValor(valor);
}

// ── SolucionDiagnostico ──

std::optional<SolucionDiagnostico> SolucionDiagnostico::fromJson(const Json& j)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    if (j.is_string()) {
        const QString t = deUtf8(j.get_ref<const std::string&>());
        if (t.trimmed().isEmpty())
            return std::nullopt;
        return SolucionDiagnostico{t, std::nullopt};
    }
    if (!j.is_object())
        return std::nullopt;
    SolucionDiagnostico s;
    s.texto = comoTexto(campo(j, "texto"));
    if (const Json* c = campo(j, "cambio"))
        s.cambio = CambioConfiguracion::fromJson(*c);
    if (s.texto.trimmed().isEmpty() && !s.cambio)
        return std::nullopt;
    s.otros = otrosDe(j, {"texto", "cambio"});
    return s;
}

Json SolucionDiagnostico::toJson() const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    if (!cambio && otros.empty())
        return utf8(texto);
    Json j = Json::object();
    j["texto"] = utf8(texto);
    if (cambio)
        j["cambio"] = cambio->toJson();
    anadirOtros(j, otros);
    return j;
}

// ── CondicionDiagnostico ──

std::optional<CondicionDiagnostico> CondicionDiagnostico::fromJson(const Json& j)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    if (!j.is_object())
        return std::nullopt;
    const auto parametro = entero(campo(j, "library_parameter"));
    if (!parametro)
        return std::nullopt;
    CondicionDiagnostico c;
    c.tipo = enumDe(tipos, j.value("tipo", Json()), TipoCondicion::parametro);
    c.libraryParameter = *parametro;
    c.nombre = comoTexto(campo(j, "nombre"));
    c.unidad = comoTexto(campo(j, "unidad"));
    if (const Json* o = campo(j, "opciones"))
        c.opciones = opcionesDeJson(*o);
    // Cada tipo lee solo lo suyo, lo mismo que escribe: la ficha leída es la que se guarda después (unos
    // minutos en una condición de parámetro se perdían al guardarla sin que la ficha leída lo dijera).
    if (c.tipo == TipoCondicion::parametro) {
        c.operador = enumDe(operadores, j.value("operador", Json()), OperadorRegla::mayor);
        c.valor = numero(campo(j, "valor")).value_or(Numero::entero(0));
        c.valor2 = numero(campo(j, "valor2"));
    } else {
        c.minutos = acotado(campo(j, "minutos"), maxMinutos);
    }
    c.ventana = acotado(campo(j, "ventana"), maxVentana);
    c.otros = otrosDe(j, {"tipo", "library_parameter", "nombre", "unidad", "opciones", "operador", "valor",
                          "valor2", "minutos", "ventana"});
    return c;
}

Json CondicionDiagnostico::toJson() const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    Json j = Json::object();
    j["tipo"] = nombreDe(tipos, tipo);
    j["library_parameter"] = libraryParameter;
    j["nombre"] = utf8(nombre);
    if (!unidad.isEmpty())
        j["unidad"] = utf8(unidad);
    if (!opciones.isEmpty())
        j["opciones"] = opcionesAJson(opciones);
    if (tipo == TipoCondicion::parametro) {
        j["operador"] = nombreDe(operadores, operador);
        j["valor"] = aJson(valor);
        if (valor2)
            j["valor2"] = aJson(*valor2);
    }
    if (tipo == TipoCondicion::alarma && minutos > 0)
        j["minutos"] = minutos;
    if (ventana > 0)
        j["ventana"] = ventana;
    anadirOtros(j, otros);
    return j;
}

QString CondicionDiagnostico::limite() const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    const auto t = [this](double v) { return textoValorDiagnostico(v, opciones, {}); };
    if (operador == OperadorRegla::entre)
        return u"entre "_s + t(valor) + u" y "_s + t(valor2.value_or(valor));
    return simboloOperador(operador) + u' ' + t(valor);
}

// ── ReglaDiagnostico ──

std::optional<ReglaDiagnostico> ReglaDiagnostico::fromJson(const Json& j)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    if (!j.is_object())
        return std::nullopt;
    ReglaDiagnostico r;
    const Json* id = campo(j, "id");
    r.id = id ? comoTexto(id) : nuevoIdDiagrama();
    if (id && id->is_null())
        r.id = nuevoIdDiagrama();
    r.titulo = comoTexto(campo(j, "titulo"));
    r.certeza = enumDe(certezas, j.value("certeza", Json()), CertezaDiagnostico::probable);
    r.gravedad = enumDe(gravedades, j.value("gravedad", Json()), GravedadDiagnostico::aviso);
    r.causa = comoTexto(campo(j, "causa"));
    r.soluciones = listaDe<SolucionDiagnostico>(campo(j, "soluciones"));
    r.modo = enumDe(modos, j.value("modo", Json()), ModoCondiciones::todas);
    r.condiciones = listaDe<CondicionDiagnostico>(campo(j, "condiciones"));
    const Json* activa = campo(j, "activa");
    r.activa = !(activa && activa->is_boolean() && !activa->get<bool>());
    r.otros = otrosDe(
        j, {"id", "titulo", "certeza", "gravedad", "causa", "soluciones", "modo", "condiciones", "activa"});
    return r;
}

Json ReglaDiagnostico::toJson() const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    Json j = Json::object();
    j["id"] = utf8(id);
    j["titulo"] = utf8(titulo);
    j["certeza"] = nombreDe(certezas, certeza);
    j["gravedad"] = nombreDe(gravedades, gravedad);
    j["causa"] = utf8(causa);
    Json s = Json::array();
    for (const SolucionDiagnostico& x : soluciones)
        s.push_back(x.toJson());
    j["soluciones"] = std::move(s);
    j["modo"] = nombreDe(modos, modo);
    Json c = Json::array();
    for (const CondicionDiagnostico& x : condiciones)
        c.push_back(x.toJson());
    j["condiciones"] = std::move(c);
    if (!activa)
        j["activa"] = false;
    anadirOtros(j, otros);
    return j;
}

// ── FichaDiagnostico ──

const QString FichaDiagnostico::columnas =
    u"id, nombre, library, referencia_cloud_uuid, referencia_control_uuid, reglas"_s;

std::optional<FichaDiagnostico> FichaDiagnostico::desdeFila(const Json& fila)
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    const QString library = comoTexto(campo(fila, "library"));
    if (library.isEmpty())
        return std::nullopt;
    FichaDiagnostico f;
    f.library = library;
    if (const Json* id = campo(fila, "id"); id && !id->is_null()) {
        if (!id->is_number())
            throw std::invalid_argument("diagnosticos_modelos: id que no es número");
        f.id = entero(id);
    }
    const Json* nombre = campo(fila, "nombre");
    f.nombre =
        nombre && nombre->is_string() ? deUtf8(nombre->get_ref<const std::string&>()) : u"Sin nombre"_s;
    const auto textoOnada = [&fila](const char* clave) -> std::optional<QString> {
        const Json* v = campo(fila, clave);
        if (!v || v->is_null())
            return std::nullopt;
        return comoTexto(v);
    };
    f.referenciaCloudUuid = textoOnada("referencia_cloud_uuid");
    f.referenciaControlUuid = textoOnada("referencia_control_uuid");
    f.reglas = listaDe<ReglaDiagnostico>(campo(fila, "reglas"));
    return f;
}

Json FichaDiagnostico::aFila() const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    Json j = Json::object();
    j["nombre"] = utf8(nombre);
    j["library"] = utf8(library);
    j["referencia_cloud_uuid"] = referenciaCloudUuid ? Json(utf8(*referenciaCloudUuid)) : Json();
    j["referencia_control_uuid"] = referenciaControlUuid ? Json(utf8(*referenciaControlUuid)) : Json();
    Json r = Json::array();
    for (const ReglaDiagnostico& x : reglas)
        r.push_back(x.toJson());
    j["reglas"] = std::move(r);
    return j;
}

QList<const ReglaDiagnostico*> FichaDiagnostico::activas() const
{
    using namespace ModeloDiagnosticoInterno;
    using ModeloDiagnosticoJson::enumDe;
    using ModeloDiagnosticoJson::opcionesAJson;
    using ModeloDiagnosticoJson::opcionesDeJson;
    QList<const ReglaDiagnostico*> r;
    for (const ReglaDiagnostico& x : reglas)
        if (x.activa)
            r.append(&x);
    return r;
}
