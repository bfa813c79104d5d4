/*
 * Turns stored rows of JSON into the form model that the builder edits, and turns that model back
 * into the stored document. Reading goes from the row to its sections and from each section to its
 * fields. Missing or unusable values are replaced on the way, so the result always has an id and
 * at least one section. The low-level reading rules come from `LecturaFormulario`, shared with the
 * published-form reader; the table of field types supplies stored names, texts and icons to both
 * directions. The sole state kept between calls is the atomic counter behind `nuevoId`.
 */
#include "FormularioBuilderData.h"

#include "FormularioPublicado.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QSet>

#include <array>
#include <atomic>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FormularioBuilderDataInterno {

// En el orden de `ElementoTipo`; los iconos, en su variante redondeada.
constexpr std::array<FilaElementoTipo, 10> filas{{
    {ElementoTipo::texto, "texto", u"Texto corto", u"Una línea de texto libre", IconoMaterial{0xe261},
     u"Campo de texto"},
    {ElementoTipo::descripcion, "descripcion", u"Texto largo", u"Área de texto multilínea",
     IconoMaterial{0xe26c}, u"Descripción"},
    {ElementoTipo::fecha, "fecha", u"Fecha", u"Selector de fecha con calendario", IconoMaterial{0xe935},
     u"Fecha"},
    {ElementoTipo::hora, "hora", u"Hora", u"Selector de hora", IconoMaterial{0xe192}, u"Hora"},
    {ElementoTipo::switchCampo, "switchCampo", u"Sí / No", u"Casilla de activación / desactivación",
     IconoMaterial{0xe9f6}, u"Confirmación"},
    {ElementoTipo::archivo, "archivo", u"Archivo adjunto", u"Permite adjuntar uno o varios archivos",
     IconoMaterial{0xe226}, u"Adjuntar archivo"},
    {ElementoTipo::telefono, "telefono", u"Teléfono", u"Campo numérico para número de teléfono",
     IconoMaterial{0xe0cd}, u"Teléfono"},
    {ElementoTipo::desplegable, "desplegable", u"Lista desplegable",
     u"Elige entre varias opciones predefinidas", IconoMaterial{0xe5c6}, u"Menú desplegable"},
    {ElementoTipo::bloqueInformativo, "bloqueInformativo", u"Bloque informativo",
     u"Texto o aviso visible solo al rellenar", IconoMaterial{0xe88f}, u"Bloque informativo"},
    {ElementoTipo::firma, "firma", u"Firma digital", u"Canvas para firma a mano alzada",
     IconoMaterial{0xe746}, u"Firma"},
}};

// `fila` indexes the table with the numeric value of the enum, so row i must describe the type
// whose value is i. Inserting or reordering a type in one place but not in the other stops the
// build here instead of showing the wrong name or icon at run time.
static_assert([] {
    for (std::size_t i = 0; i < filas.size(); ++i)
        if (static_cast<std::size_t>(filas[i].tipo) != i)
            return false;
    return true;
}());

// Constant-time lookup with no bounds check: `tipo` must be one of the declared enumerators. Text
// from outside goes through `tipoDesdeJson`, which can return nothing else.
const FilaElementoTipo& fila(ElementoTipo tipo)
{
    return filas[static_cast<std::size_t>(tipo)];
}

// El último microsegundo dado por `nuevoId`, para que dos ids seguidos no coincidan.
std::atomic<qint64> ultimoMicrosegundo{0};

// A missing "icono" key, or a value that is not an object, gives no icon; anything present, null
// included, is left for `porCodigo` to interpret.
std::optional<IconoMaterial> iconoDe(const json& objeto)
{
    const json* v = LecturaFormulario::valorDe(objeto, "icono");
    return v ? IconosMaterialNombrados::porCodigo(*v) : std::nullopt;
}

// No icon is written as an explicit null, so the key is still present in the saved document.
json codigoIcono(const std::optional<IconoMaterial>& icono)
{
    return icono ? json(icono->codigoGuardado()) : json(nullptr);
}

} // namespace FormularioBuilderDataInterno

// The span views a constexpr table with static storage, so callers may keep it for the whole run.
// Its order is that of `ElementoTipo`.
std::span<const FilaElementoTipo> tiposElemento()
{
    return FormularioBuilderDataInterno::filas;
}

// This is the text `_toJson` saves and `tipoDesdeJson` looks for. Changing a stored name in the
// table makes forms already saved with the old one read back as `texto`.
QString nombreGuardadoTipo(ElementoTipo tipo)
{
    return QString::fromLatin1(FormularioBuilderDataInterno::fila(tipo).nombreGuardado);
}

QString nombreTipo(ElementoTipo tipo)
{
    return QString::fromUtf16(FormularioBuilderDataInterno::fila(tipo).nombre);
}

QString descripcionTipo(ElementoTipo tipo)
{
    return QString::fromUtf16(FormularioBuilderDataInterno::fila(tipo).descripcion);
}

IconoMaterial iconoTipo(ElementoTipo tipo)
{
    return FormularioBuilderDataInterno::fila(tipo).icono;
}

// Besides labelling a field, this is the fallback in `_elementoFromJson` when the stored label is
// missing or is not text.
QString etiquetaInicial(ElementoTipo tipo)
{
    return QString::fromUtf16(FormularioBuilderDataInterno::fila(tipo).etiquetaInicial);
}

ElementoTipo tipoDesdeJson(const json* valor)
{
    if (!valor)
        return ElementoTipo::texto;
    // A value that is not text is compared by its JSON form: 5 becomes "5", matches no row and
    // ends as `texto`.
    const std::string texto = LecturaFormulario::textoDe(*valor).toStdString();
    for (const auto& f : FormularioBuilderDataInterno::filas)
        if (texto == f.nombreGuardado)
            return f.tipo;
    return ElementoTipo::texto;
}

// `is_string` has to be tested before `get_ref`, which throws when the stored type is another. The
// comparison is exact, so "Receptor" gives `emisor`, as do null and a missing key.
RellenaPor rellenaPorDesdeJson(const json* valor)
{
    return valor && valor->is_string() && valor->get_ref<const std::string&>() == "receptor"
               ? RellenaPor::receptor
               : RellenaPor::emisor;
}

FormularioBuilderData::FormularioBuilderData(QString id_, QString nombre_,
                                             QList<SeccionFormulario> secciones_, bool generarPdf, bool flujo,
                                             PdfEstiloConfig estilo)
    : id(std::move(id_)), nombre(std::move(nombre_)), generarPdfAlEnviar(generarPdf),
      flujoColaborativo(flujo), pdfEstilo(std::move(estilo)), secciones(std::move(secciones_))
{}

// Lock-free and usable from several threads: the last number given is shared by all prefixes, and
// each call claims a larger one.
QString nuevoId(const QString& prefijo)
{
    using FormularioBuilderDataInterno::ultimoMicrosegundo;
    // The clock is read in milliseconds, so the last three digits start at 000 and leave room for
    // ids made within the same millisecond.
    const qint64 ahora = Reloj::actual().ahora().toMSecsSinceEpoch() * 1000;
    qint64 previo = ultimoMicrosegundo.load();
    qint64 elegido = 0;
    do {
        // With the clock at 1700000000000 ms, the first call gives 1700000000000000 and a second
        // one in the same millisecond gives 1700000000000001. If the clock goes back, `previo + 1`
        // wins and the numbers still grow. When another thread gets in first, the failed exchange
        // reloads `previo` and the choice is made again.
        elegido = std::max(ahora, previo + 1);
    } while (!ultimoMicrosegundo.compare_exchange_weak(previo, elegido));
    return prefijo + u'_' + QString::number(elegido);
}

// " Garantía  nº 2 " becomes "garantia_n_2": the two spaces give one "_", and so does "º" together
// with the space after it.
QString normalizarId(const QString& texto)
{
    // Lowercasing comes first so that the switch needs just the lowercase accented letters; "Á"
    // arrives there as "á".
    QString s = texto.trimmed().toLower();
    QString salida;
    salida.reserve(s.size());
    bool enRacha = false;
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'á':
            c = u'a';
            break;
        case u'é':
            c = u'e';
            break;
        case u'í':
            c = u'i';
            break;
        case u'ó':
            c = u'o';
            break;
        case u'ú':
            c = u'u';
            break;
        case u'ñ':
            c = u'n';
            break;
        // Other accented letters are not folded and count as separators: "pingüino" gives
        // "ping_ino".
        default:
            break;
        }
        const bool valido = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (valido) {
            salida += c;
            // A valid character closes the run, so the next separator writes its own "_".
            enRacha = false;
        } else if (!enRacha) {
            salida += u'_';
            enRacha = true;
        }
    }
    // Symbols at the ends survive `trimmed`: "(repuestos)" is "_repuestos_" at this point. Text
    // with no valid character is left empty here and takes the fallback name.
    while (salida.startsWith(u'_'))
        salida.remove(0, 1);
    while (salida.endsWith(u'_'))
        salida.chop(1);
    return salida.isEmpty() ? u"formulario"_s : salida;
}

// The ids derive from `id` and not from `nuevoId`, so two calls with the same arguments give equal
// forms. `_formularioFromRow` relies on this to fill a form without sections in a repeatable way.
FormularioBuilderData crearFormularioBase(const QString& id, const QString& nombre)
{
    ElementoFormulario campo;
    campo.id = u"campo_"_s + id + u"_texto"_s;
    campo.tipo = ElementoTipo::texto;
    campo.etiqueta = u"Campo de texto"_s;
    campo.obligatorio = true;
    SeccionFormulario seccion;
    seccion.id = u"seccion_"_s + id + u"_principal"_s;
    seccion.titulo = u"Nueva sección"_s;
    seccion.elementos = {campo};
    return FormularioBuilderData(id, nombre, {seccion});
}

QList<FormularioBuilderData> formulariosIniciales()
{
    return {crearFormularioBase(u"asistencia_tecnica"_s, u"Asistencia técnica"_s),
            crearFormularioBase(u"garantias"_s, u"Garantías"_s),
            crearFormularioBase(u"puesta_en_marcha"_s, u"Puesta en marcha"_s),
            crearFormularioBase(u"repuestos"_s, u"Repuestos"_s)};
}

// Lists are kept item by item so that the editor shows what was saved: ["A", " ", "B"] gives three
// options here and two in the published reader. The text "A, ,B" gives two in both.
QStringList SistemaDeEnviosFormato::opcionesDesdeJson(const json* valor)
{
    if (!valor)
        return {};
    if (valor->is_array()) {
        QStringList opciones;
        for (const auto& item : *valor)
            opciones << LecturaFormulario::textoDe(item);
        return opciones;
    }
    if (valor->is_string())
        return LecturaFormulario::normalizarOpciones(LecturaFormulario::textoDe(*valor));
    return {};
}

// Works for any JSON value: if it is not an object, all lookups come back empty and the result is
// a `texto` field with default values and a new id.
ElementoFormulario SistemaDeEnviosFormato::_elementoFromJson(const json& valor)
{
    using namespace LecturaFormulario;
    ElementoFormulario e;
    // The type is read first because the fallback label depends on it.
    e.tipo = tipoDesdeJson(valorDe(valor, "tipo"));
    const auto id = idDe(valor, "id");
    // A numeric id such as 7 is kept as "7" and an empty text stays empty; a missing or null one
    // gets a generated id. Such a field therefore has a different id each time the row is read,
    // and the two results do not compare equal.
    e.id = id ? *id : nuevoId(u"elemento"_s);
    e.etiqueta = textoO(valor, "etiqueta", etiquetaInicial(e.tipo));
    e.ayuda = textoO(valor, "ayuda", QString());
    e.obligatorio = boolDesdeJson(valorDe(valor, "obligatorio"));
    e.fondoBloque = colorDesdeJson(valorDe(valor, "fondo_bloque"));
    e.opciones = opcionesDesdeJson(valorDe(valor, "opciones"));
    e.icono = FormularioBuilderDataInterno::iconoDe(valor);
    e.rellenaPor = rellenaPorDesdeJson(valorDe(valor, "rellena_por"));
    return e;
}

SeccionFormulario SistemaDeEnviosFormato::_seccionFromJson(const json& valor)
{
    using namespace LecturaFormulario;
    SeccionFormulario s;
    const auto id = idDe(valor, "id");
    s.id = id ? *id : nuevoId(u"seccion"_s);
    s.titulo = textoO(valor, "titulo", u"Nueva sección"_s);
    s.descripcion = textoO(valor, "descripcion", QString());
    s.icono = FormularioBuilderDataInterno::iconoDe(valor);
    // Null and missing both leave the optional empty, meaning that the section has no colour of
    // its own. Calling `colorDesdeJson` without this test would turn them into the default colour.
    if (const json* color = valorDe(valor, "color_cabecera"); color && !color->is_null())
        s.colorCabecera = colorDesdeJson(color);
    if (const json* elementos = valorDe(valor, "elementos"); elementos && elementos->is_array())
        for (const auto& e : *elementos)
            s.elementos << _elementoFromJson(e);
    return s;
}

// Starts from the default style and overwrites just the keys that are present and not null, so a
// partial style keeps the remaining defaults.
PdfEstiloConfig SistemaDeEnviosFormato::_pdfEstiloFromJson(const json* valor)
{
    using namespace LecturaFormulario;
    PdfEstiloConfig estilo;
    if (!valor || !valor->is_object())
        return estilo;
    for (const auto& [clave, destino] : {std::pair{"color_cabecera", &estilo.colorCabecera},
                                         std::pair{"color_seccion", &estilo.colorSeccion}})
        if (const json* c = valorDe(*valor, clave); c && !c->is_null())
            *destino = colorDesdeJson(c);
    if (const json* sub = valorDe(*valor, "subtitulo"); sub && !sub->is_null())
        estilo.subtitulo = textoDe(*sub);
    for (const auto& [clave, destino] :
         {std::pair{"nombre_empresa", &estilo.nombreEmpresa}, std::pair{"texto_pie", &estilo.textoPie},
          std::pair{"logo_path", &estilo.logoPath}})
        if (const json* t = valorDe(*valor, clave); t && !t->is_null())
            *destino = textoDe(*t);
    return estilo;
}

// The name and the two flags are read from the row itself, while the style and the sections come
// from its "estructura" document.
std::optional<FormularioBuilderData> SistemaDeEnviosFormato::_formularioFromRow(const json& fila)
{
    using namespace LecturaFormulario;
    if (!fila.is_object())
        return std::nullopt;
    FormularioBuilderData f;
    const auto id = idDe(fila, "id");
    f.id = id ? *id : nuevoId(u"formulario"_s);
    f.nombre = textoO(fila, "nombre", u"Sin nombre"_s);
    f.generarPdfAlEnviar = boolDesdeJson(valorDe(fila, "generar_pdf_al_enviar"));
    f.flujoColaborativo = boolDesdeJson(valorDe(fila, "flujo_colaborativo"));
    const json* estructura = valorDe(fila, "estructura");
    // `doc` is a reference to avoid copying the structure, so the empty object it may refer to
    // needs a name and must live as long as `doc`.
    const json vacio = json::object();
    const json& doc = estructura && estructura->is_object() ? *estructura : vacio;
    f.pdfEstilo = _pdfEstiloFromJson(valorDe(doc, "pdf_estilo"));
    if (const json* secciones = valorDe(doc, "secciones"); secciones && secciones->is_array())
        for (const auto& s : *secciones)
            f.secciones << _seccionFromJson(s);
    // Runs after the id and name are settled, since the base section ids are built from the form
    // id. An empty "secciones" list is treated like a missing one.
    if (f.secciones.isEmpty())
        f.secciones = crearFormularioBase(f.id, f.nombre).secciones;
    return f;
}

// The form id, name and flags are not part of this document; `_formularioFromRow` expects them
// beside "estructura" in the row. A key added here needs its counterpart in the `_...FromJson`
// readers.
json SistemaDeEnviosFormato::_toJson(const FormularioBuilderData& formulario)
{
    using FormularioBuilderDataInterno::codigoIcono;
    const auto& e = formulario.pdfEstilo;
    json secciones = json::array();
    for (const auto& s : formulario.secciones) {
        json elementos = json::array();
        for (const auto& c : s.elementos) {
            json opciones = json::array();
            for (const auto& o : c.opciones)
                opciones.push_back(o.toStdString());
            elementos.push_back(json{
                {"id", c.id.toStdString()},
                {"tipo", nombreGuardadoTipo(c.tipo).toStdString()},
                {"etiqueta", c.etiqueta.toStdString()},
                {"ayuda", c.ayuda.toStdString()},
                {"obligatorio", c.obligatorio},
                {"fondo_bloque", static_cast<quint64>(c.fondoBloque)},
                {"opciones", std::move(opciones)},
                {"icono", codigoIcono(c.icono)},
                {"rellena_por", c.rellenaPor == RellenaPor::receptor ? "receptor" : "emisor"},
            });
        }
        secciones.push_back(json{
            {"id", s.id.toStdString()},
            {"titulo", s.titulo.toStdString()},
            {"descripcion", s.descripcion.toStdString()},
            {"icono", codigoIcono(s.icono)},
            {"color_cabecera",
             s.colorCabecera ? json(static_cast<quint64>(*s.colorCabecera)) : json(nullptr)},
            {"elementos", std::move(elementos)},
        });
    }
    return json{
        {"version", 1},
        {"pdf_estilo",
         {
             {"color_cabecera", static_cast<quint64>(e.colorCabecera)},
             {"color_seccion", static_cast<quint64>(e.colorSeccion)},
             {"subtitulo", e.subtitulo.toStdString()},
             {"nombre_empresa", e.nombreEmpresa.toStdString()},
             {"texto_pie", e.textoPie.toStdString()},
             {"logo_path", e.logoPath.toStdString()},
         }},
        {"secciones", std::move(secciones)},
    };
}

// The first gap is taken: with "nuevo_formulario" and "nuevo_formulario_3" in use the result is
// "nuevo_formulario_2". The endless loop finishes because the list holds a finite number of ids.
QString SistemaDeEnviosFormato::_idUnico(const QList<FormularioBuilderData>& formularios)
{
    QSet<QString> usados;
    for (const auto& f : formularios)
        usados.insert(f.id);
    const QString base = normalizarId(u"nuevo_formulario"_s);
    if (!usados.contains(base))
        return base;
    for (int n = 2;; ++n) {
        const QString candidato = base + u'_' + QString::number(n);
        if (!usados.contains(candidato))
            return candidato;
    }
}
