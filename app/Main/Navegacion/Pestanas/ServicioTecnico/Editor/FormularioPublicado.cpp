/*
 * Holds the tolerant JSON reading rules of the form format and uses them to build read-only
 * published forms. `formularioFromRow` walks from the row to its sections and on to their fields,
 * with `valorDe` as the single way to reach a key. Unlike the builder's reader it invents nothing:
 * missing ids stay empty, types stay as stored text and a form without sections remains so.
 * Nothing is shared between calls.
 */
#include "FormularioPublicado.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"

#include <charconv>
#include <string>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FormularioPublicadoInterno {

// Keeps the bit pattern of negative numbers: a colour stored as the signed value -4314856 comes
// back as 0xFFBE2918.
quint32 bajos32(qint64 n)
{
    return static_cast<quint32>(static_cast<quint64>(n) & 0xFFFFFFFFull);
}

// Cifras hexadecimales sin signo ni prefijo, que quepan en 64 bits.
std::optional<quint64> leerHex(std::string_view texto)
{
    if (texto.empty())
        return std::nullopt;
    quint64 valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor, 16);
    // `from_chars` stops at the first character that is not a digit, so the end position must be
    // checked as well: "12G4" would otherwise read as 0x12. More than 64 bits is reported as an
    // error and also gives nothing.
    if (error != std::errc() || fin != texto.data() + texto.size())
        return std::nullopt;
    return valor;
}

// `trozo` must not be empty, or the search would find the same position forever. The search goes
// on from the cut, so a match formed by joining the two sides is left: removing "0x" from "00xx"
// leaves "0x".
void quitarTodos(std::string& texto, std::string_view trozo)
{
    for (auto pos = texto.find(trozo); pos != std::string::npos; pos = texto.find(trozo, pos))
        texto.erase(pos, trozo.size());
}

} // namespace FormularioPublicadoInterno

QString LecturaFormulario::textoDe(const json& valor)
{
    if (valor.is_string())
        return QString::fromStdString(valor.get_ref<const std::string&>());
    // The `replace` handler puts a replacement character where the text is not valid UTF-8; the
    // default one would throw and break the promise that reading does not fail.
    return QString::fromStdString(valor.dump(-1, ' ', false, json::error_handler_t::replace));
}

quint32 LecturaFormulario::colorDesdeJson(const json* valor)
{
    using namespace FormularioPublicadoInterno;
    if (valor && valor->is_number_integer()) {
        // Unsigned values are read as such so that those above the signed 64-bit maximum do not
        // pass through a signed type.
        if (valor->is_number_unsigned())
            return static_cast<quint32>(valor->get<quint64>() & 0xFFFFFFFFull);
        return bajos32(valor->get<qint64>());
    }
    if (!valor || valor->is_null())
        return colorPorDefecto;
    const QString limpio = textoDe(*valor).trimmed();
    if (limpio.isEmpty())
        return colorPorDefecto;
    std::string texto = limpio.toStdString();
    // The literal is tried before hexadecimal, so the text "123456" is the decimal number
    // 0x0001E240, whereas "#123456" goes on to become 0xFF123456.
    if (const auto n = IconosMaterialNombrados::leerLiteral(texto))
        return bajos32(*n);
    quitarTodos(texto, "#");
    quitarTodos(texto, "0x");
    // Six digits are RGB without alpha, so they are made opaque: "#BE2918" becomes "FFBE2918".
    // Eight digits keep their own alpha.
    if (texto.size() == 6)
        texto.insert(0, "FF");
    if (const auto n = leerHex(texto))
        return static_cast<quint32>(*n & 0xFFFFFFFFull);
    return colorPorDefecto;
}

bool LecturaFormulario::boolDesdeJson(const json* valor)
{
    if (!valor)
        return false;
    if (valor->is_boolean())
        return valor->get<bool>();
    if (valor->is_number_integer())
        return valor->is_number_unsigned() ? valor->get<quint64>() == 1 : valor->get<qint64>() == 1;
    if (valor->is_number_float())
        return valor->get<double>() == 1.0;
    // Text is compared exactly, without trimming or changing case: "True" and " 1" are both false.
    if (valor->is_string()) {
        const auto& s = valor->get_ref<const std::string&>();
        return s == "1" || s == "true";
    }
    return false;
}

// The pointer looks into `objeto`, so it is valid only while that object lives unchanged. A key
// holding null gives a pointer to a null value, not a null pointer; callers that treat both alike
// test `is_null` too.
const json* LecturaFormulario::valorDe(const json& objeto, const char* clave)
{
    if (!objeto.is_object())
        return nullptr;
    const auto it = objeto.find(clave);
    return it == objeto.end() ? nullptr : &*it;
}

// An empty text counts as present and is returned. A number does not become text here, unlike in
// `idDe`.
QString LecturaFormulario::textoO(const json& objeto, const char* clave, const QString& porDefecto)
{
    const json* v = valorDe(objeto, clave);
    if (!v || !v->is_string())
        return porDefecto;
    return QString::fromStdString(v->get_ref<const std::string&>());
}

std::optional<QString> LecturaFormulario::idDe(const json& objeto, const char* clave)
{
    const json* v = valorDe(objeto, clave);
    if (!v || v->is_null())
        return std::nullopt;
    return textoDe(*v);
}

// "Rojo, ,Azul," gives "Rojo" and "Azul". There is no escape for the comma, so an option that
// contains one can be stored only in the list form.
QStringList LecturaFormulario::normalizarOpciones(const QString& texto)
{
    QStringList opciones;
    for (const QString& parte : texto.split(u',')) {
        const QString limpia = parte.trimmed();
        if (!limpia.isEmpty())
            opciones << limpia;
    }
    return opciones;
}

QStringList LectorFormularioPublicado::opcionesDesdeJson(const json* valor)
{
    if (!valor)
        return {};
    if (valor->is_array()) {
        QStringList opciones;
        for (const auto& item : *valor) {
            // Trimming comes before the empty test, so an option made of blanks is dropped. A null
            // item is kept as the text "null".
            const QString limpia = LecturaFormulario::textoDe(item).trimmed();
            if (!limpia.isEmpty())
                opciones << limpia;
        }
        return opciones;
    }
    if (valor->is_string())
        return LecturaFormulario::normalizarOpciones(LecturaFormulario::textoDe(*valor));
    return {};
}

// The default label is the same for all types, because the type is not translated to the enum
// here.
ElementoPublicado LectorFormularioPublicado::elementoFromJson(const json& valor)
{
    using namespace LecturaFormulario;
    ElementoPublicado e;
    e.id = idDe(valor, "id").value_or(QString());
    e.tipo = textoO(valor, "tipo", u"texto"_s);
    e.etiqueta = textoO(valor, "etiqueta", u"Campo"_s);
    e.ayuda = textoO(valor, "ayuda", QString());
    e.obligatorio = boolDesdeJson(valorDe(valor, "obligatorio"));
    e.fondoBloque = colorDesdeJson(valorDe(valor, "fondo_bloque"));
    e.opciones = opcionesDesdeJson(valorDe(valor, "opciones"));
    if (const json* icono = valorDe(valor, "icono"))
        e.icono = IconosMaterialNombrados::porCodigo(*icono);
    e.rellenaPor = textoO(valor, "rellena_por", u"emisor"_s);
    return e;
}

SeccionPublicada LectorFormularioPublicado::seccionFromJson(const json& valor)
{
    using namespace LecturaFormulario;
    SeccionPublicada s;
    s.id = idDe(valor, "id").value_or(QString());
    s.titulo = textoO(valor, "titulo", u"Sección"_s);
    s.descripcion = textoO(valor, "descripcion", QString());
    if (const json* icono = valorDe(valor, "icono"))
        s.icono = IconosMaterialNombrados::porCodigo(*icono);
    // An empty optional means no colour of its own; null must not reach `colorDesdeJson`, which
    // would give it the default colour.
    if (const json* color = valorDe(valor, "color_cabecera"); color && !color->is_null())
        s.colorCabecera = colorDesdeJson(color);
    if (const json* elementos = valorDe(valor, "elementos"); elementos && elementos->is_array())
        for (const auto& e : *elementos)
            s.elementos << elementoFromJson(e);
    return s;
}

std::optional<FormularioPublicado> LectorFormularioPublicado::formularioFromRow(const json& fila)
{
    using namespace LecturaFormulario;
    if (!fila.is_object())
        return std::nullopt;
    FormularioPublicado f;
    f.id = idDe(fila, "id").value_or(QString());
    f.nombre = textoO(fila, "nombre", u"Formulario sin nombre"_s);
    f.generarPdfAlEnviar = boolDesdeJson(valorDe(fila, "generar_pdf_al_enviar"));
    f.flujoColaborativo = boolDesdeJson(valorDe(fila, "flujo_colaborativo"));
    // With a structure that cannot be used, the id, name and flags already read are still
    // returned.
    const json* estructura = valorDe(fila, "estructura");
    if (estructura && estructura->is_object())
        if (const json* secciones = valorDe(*estructura, "secciones"); secciones && secciones->is_array())
            for (const auto& s : *secciones)
                f.secciones << seccionFromJson(s);
    return f;
}
