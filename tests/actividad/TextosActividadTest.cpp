// Frases de la actividad: una tabla con cada tipo y cada campo, más las reglas de enumerar y de las
// fechas guardadas.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Actividad/TextosActividad.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
namespace I = IconosActividad;

namespace TextosActividadTestInterno {

// One table row: the fields of an activity entry and everything the resulting phrase must contain.
// The tables fill it by position, so a field inserted in the middle shifts every later value of
// each row. Only the last three members have defaults, which is why many rows stop at the icon.
struct Caso
{
    // Becomes the last part of the test name through the lambda that closes each table. GoogleTest
    // wants these names non-empty, unique within one instantiation and made of ASCII letters and
    // digits, so accents and spaces cannot go here.
    const char* nombre;
    const char* tipo;
    // An empty {} here means the entry has no value at all, which is not the same as "". The two
    // ubicacion rows show the difference: {} to "40,-3" reads "ha fijado", while "" to "" counts
    // as two present values and reads "ha movido".
    std::optional<const char*> campo;
    std::optional<const char*> anterior;
    std::optional<const char*> nuevo;
    // JSON text that goes through Json::parse, which throws on malformed input, so a row without
    // details must say "{}" and not "".
    const char* detalle;
    // Trozos tras el del usuario; los que empiezan por '*' van destacados.
    std::vector<const char*> trozos;
    IconoFrase icono;
    // nullptr is an expectation too: the phrase must carry no control. The vistaControl row has
    // "C1" in its JSON and still expects none, because there the control is already named in the
    // sentence.
    const char* control = nullptr;
    // Label and value pairs, compared in order. That order comes from the phrase and not from the
    // JSON: vistaControlListas lists grafica_off first, yet "Ahora se muestra" is expected before
    // "Sin gráfica".
    std::vector<std::pair<const char*, const char*>> detalles = {};
    // True just in the consigna and comando rows; the remaining types and the whole campo table
    // expect false.
    bool escritura = false;
};

// Keeps absent and empty apart: nullopt stays nullopt, and "" becomes a present, empty QString.
// The conversion is from UTF-8 because the rows contain accents and symbols such as "21,5 ºC".
std::optional<QString> texto(std::optional<const char*> t)
{
    return t ? std::optional<QString>(QString::fromUtf8(*t)) : std::nullopt;
}

// Has no state of its own; it exists so that both tables, Tipos and Campos, run through the same
// test body. A new check added to that body therefore applies to the rows of both.
class RedactarTest : public ::testing::TestWithParam<Caso>
{
};

// Builds an entry from the row, passes it to redactar and compares the five results separately.
// They are EXPECT checks, so one wrong icon does not hide a wrong sentence in the same row.
TEST_P(RedactarTest, Frase)
{
    const Caso& c = GetParam();
    EntradaActividad e;
    e.usuarioNombre = u"Ana"_s;
    e.tipo = QString::fromUtf8(c.tipo);
    e.campo = texto(c.campo);
    e.valorAnterior = texto(c.anterior);
    e.valorNuevo = texto(c.nuevo);
    e.detalle = Json::parse(c.detalle);
    const FraseActividad f = redactar(e);
    // Each phrase must open with the user's name as a highlighted part. It is added here once, so
    // rows list just what follows, and their first piece starts with the space that separates it
    // from the name.
    QList<FraseActividad::Parte> esperadas{{u"Ana"_s, true}};
    // The asterisk is a mark of the table and is dropped: "*«Norte»" becomes the part «Norte» with
    // true, and " en " stays whole with false. A plain piece that really began with an asterisk
    // could not be written in this notation.
    for (const char* t : c.trozos)
        esperadas.append(t[0] == '*' ? FraseActividad::Parte{QString::fromUtf8(t + 1), true}
                                     : FraseActividad::Parte{QString::fromUtf8(t), false});
    // Compares the list of parts rather than the joined text, so a sentence that reads well but is
    // split or highlighted differently still fails. The joined text is printed just to make the
    // failure readable.
    EXPECT_EQ(f.partes, esperadas) << f.texto().toStdString();
    EXPECT_EQ(f.icono, c.icono);
    EXPECT_EQ(f.control, c.control ? std::optional<QString>(QString::fromUtf8(c.control)) : std::nullopt);
    // The row holds C strings, so the pairs are rebuilt in the Qt types of f.detalles before
    // comparing. A row that omits them expects an empty list, so an unexpected detail also fails.
    QList<QPair<QString, QString>> detalles;
    for (const auto& [a, b] : c.detalles)
        detalles.append({QString::fromUtf8(a), QString::fromUtf8(b)});
    EXPECT_EQ(f.detalles, detalles);
    EXPECT_EQ(f.escritura, c.escritura);
}

// Differs from contorno in the second member alone, so a row chooses the icon variant by the
// helper it calls. The same glyph can appear in either form, and the expected variant is part of
// what the row fixes.
const IconoFrase redondo(IconoMaterial g)
{
    return {g, false};
}
const IconoFrase contorno(IconoMaterial g)
{
    return {g, true};
}

// Rows that depend on the entry's type. A consigna without a previous value reads "ha fijado …
// en"; with one it reads "de … a", and a missing name or value shows as "—". For links, a change
// of "activo" alone gives activado or desactivado, and only the JSON boolean true activates: the
// string "true" does not. Several changes follow a fixed order: capas, imagen, url, otro becomes
// "la dirección, la imagen y las capas", with the unknown one dropped. Lists that are missing,
// empty or not arrays add no detail.
INSTANTIATE_TEST_SUITE_P(
    Tipos, RedactarTest,
    ::testing::Values(
        Caso{"consignaPrimera",
             "consigna",
             {},
             {},
             "21,5 ºC",
             R"({"control": "Cámara", "parametro": "Consigna"})",
             {" ha fijado la consigna ", "*«Consigna»", " en ", "*21,5 ºC"},
             redondo(I::tune),
             "Cámara",
             {},
             true},
        Caso{"consignaConfiguracion",
             "consigna",
             {},
             "2",
             "3",
             R"({"control": "Cámara", "parametro": "Diferencial", "categoria": "configuracion"})",
             {" ha cambiado el parámetro ", "*«Diferencial»", " de ", "*2", " a ", "*3"},
             redondo(I::tune),
             "Cámara",
             {},
             true},
        Caso{"consignaSinParametroNiNuevo",
             "consigna",
             {},
             "2",
             {},
             "{}",
             {" ha cambiado la consigna ", "*«—»", " de ", "*2", " a ", "*—"},
             redondo(I::tune),
             nullptr,
             {},
             true},
        Caso{"comando",
             "comando",
             {},
             {},
             {},
             R"({"control": "C1", "parametro": "Desescarche"})",
             {" ha mandado el comando ", "*«Desescarche»"},
             redondo(I::bolt),
             "C1",
             {},
             true},
        Caso{"vistaControl",
             "vista_control",
             {},
             {},
             {},
             R"({"control": "C1", "ocultados": ["A", "B"], "mostrados": []})",
             {" ha actualizado la vista del control ", "*«C1»"},
             contorno(I::visibility),
             nullptr,
             {{"Se oculta", "A, B"}}},
        Caso{"vistaControlListas",
             "vista_control",
             {},
             {},
             {},
             R"({"control": "C1", "grafica_off": ["T"], "mostrados": ["P", 3], "grafica_on": "no es lista"})",
             {" ha actualizado la vista del control ", "*«C1»"},
             contorno(I::visibility),
             nullptr,
             {{"Ahora se muestra", "P, 3"}, {"Sin gráfica", "T"}}},
        Caso{"plantillaAplicada",
             "plantilla_aplicada",
             {},
             {},
             {},
             R"({"plantilla": "Frío", "control": "C1"})",
             {" ha aplicado la plantilla ", "*«Frío»", " al control ", "*«C1»"},
             contorno(I::dashboardCustomize)},
        Caso{"plantillaBorrada",
             "plantilla_quitada",
             {},
             {},
             {},
             R"({"plantilla": "Frío", "control": "C1", "motivo": "borrada"})",
             {" ha borrado la plantilla ", "*«Frío»", "; el control ", "*«C1»", " conserva lo que mostraba"},
             redondo(I::linkOff)},
        Caso{"plantillaQuitada",
             "plantilla_quitada",
             {},
             {},
             {},
             R"({"plantilla": "Frío"})",
             {" ha quitado la plantilla ", "*«Frío»", " del control ", "*«—»"},
             redondo(I::linkOff)},
        Caso{"plantillaRestablecida",
             "plantilla_restablecida",
             {},
             {},
             {},
             R"({"plantilla": "Frío", "control": "C1"})",
             {" ha restablecido el control ", "*«C1»", " a su plantilla ", "*«Frío»"},
             redondo(I::restartAlt)},
        Caso{"plantillaActualizada",
             "plantilla_actualizada",
             {},
             {},
             {},
             R"({"plantilla": "Frío", "control": "C1", "mostrados": ["X"], "ocultados": ["Y"]})",
             {" ha actualizado la plantilla ", "*«Frío»"},
             contorno(I::dashboardCustomize),
             "C1",
             {{"Añade", "X"}, {"Quita", "Y"}}},
        Caso{"plantillaActualizadaVacia",
             "plantilla_actualizada",
             {},
             {},
             {},
             R"({"plantilla": "Frío", "control": "C1"})",
             {" ha actualizado la plantilla ", "*«Frío»"},
             contorno(I::dashboardCustomize),
             "C1"},
        Caso{"instalacionCreada",
             "instalacion_creada",
             {},
             {},
             "Norte",
             "{}",
             {" ha creado la instalación ", "*«Norte»"},
             contorno(I::addBusiness)},
        Caso{"baja", "baja", {}, {}, {}, "{}", {" ha dado de baja la instalación"}, contorno(I::archive)},
        Caso{"reactivacion",
             "reactivacion",
             {},
             {},
             {},
             "{}",
             {" ha reactivado la instalación"},
             contorno(I::unarchive)},
        Caso{"enlaceCreado",
             "enlace_creado",
             {},
             {},
             "Planta",
             "{}",
             {" ha añadido el enlace ", "*«Planta»"},
             redondo(I::addLink)},
        Caso{"enlaceEliminado",
             "enlace_eliminado",
             {},
             "Planta",
             {},
             "{}",
             {" ha eliminado el enlace ", "*«Planta»"},
             redondo(I::linkOff)},
        Caso{"enlaceActivado",
             "enlace_modificado",
             {},
             {},
             "Planta",
             R"({"cambios": ["activo"], "activo": true})",
             {" ha activado el enlace ", "*«Planta»"},
             redondo(I::link)},
        Caso{"enlaceDesactivado",
             "enlace_modificado",
             {},
             {},
             "Planta",
             R"({"cambios": ["activo"], "activo": "true"})",
             {" ha desactivado el enlace ", "*«Planta»"},
             redondo(I::linkOff)},
        Caso{"enlaceDireccionYActivo",
             "enlace_modificado",
             {},
             {},
             "Planta",
             R"({"cambios": ["activo", "url"]})",
             {" ha cambiado la dirección y si está activo del enlace ", "*«Planta»"},
             redondo(I::link)},
        Caso{"enlaceSinCambios",
             "enlace_modificado",
             {},
             {},
             "Planta",
             "{}",
             {" ha cambiado algo del enlace ", "*«Planta»"},
             redondo(I::link)},
        Caso{"enlaceTresAspectos",
             "enlace_modificado",
             {},
             {},
             "P",
             R"({"cambios": ["capas", "imagen", "url", "otro"]})",
             {" ha cambiado la dirección, la imagen y las capas del enlace ", "*«P»"},
             contorno(I::layers)},
        Caso{"enlaceRenombrado",
             "enlace_modificado",
             {},
             "A",
             "B",
             R"({"cambios": ["titulo", "descripcion"]})",
             {" ha renombrado el enlace ", "*«A»", " a ", "*«B»", " y ha cambiado la descripción"},
             redondo(I::link)},
        Caso{"enlaceSoloRenombrado",
             "enlace_modificado",
             {},
             "A",
             "B",
             R"({"cambios": ["titulo"]})",
             {" ha renombrado el enlace ", "*«A»", " a ", "*«B»"},
             redondo(I::link)},
        Caso{"desconocido", "otra_cosa", {}, {}, {}, "{}", {" ha hecho un cambio"}, contorno(I::edit)},
        Caso{"vacio", "", {}, {}, {}, "{}", {" ha hecho un cambio"}, contorno(I::edit)}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Rows of type "campo", where the field name picks the sentence. For cliente, blank counts as
// nothing, so " " to "Acme" reads "ha puesto". Flags are on for the exact text "true" alone:
// "True" and "1" read as off. Dates lose their time part, 2024-06-15T00:00:00 becoming 15/06/2024,
// while text that is no date, such as "pronto", passes unchanged. An unknown field is shown by its
// raw name, and a null one as "un dato".
INSTANTIATE_TEST_SUITE_P(
    Campos, RedactarTest,
    ::testing::Values(
        Caso{"nombreCambia",
             "campo",
             "nombre",
             "Vieja",
             "Nueva",
             "{}",
             {" ha cambiado el nombre de la instalación de ", "*«Vieja»", " a ", "*«Nueva»"},
             redondo(I::renombrar)},
        Caso{"clientePuesto",
             "campo",
             "cliente",
             " ",
             "Acme",
             "{}",
             {" ha puesto el cliente ", "*«Acme»"},
             contorno(I::business)},
        Caso{"clienteQuitado",
             "campo",
             "cliente",
             "Acme",
             "",
             "{}",
             {" ha quitado el cliente ", "*«Acme»"},
             contorno(I::business)},
        Caso{"clienteSinNada",
             "campo",
             "cliente",
             {},
             {},
             "{}",
             {" ha puesto el cliente ", "*«—»"},
             contorno(I::business)},
        Caso{"fechaPuestaEnMarcha",
             "campo",
             "puestaenmarcha",
             "2024-05-01",
             "2024-06-15T00:00:00",
             "{}",
             {" ha cambiado la fecha de puesta en marcha del ", "*01/05/2024", " al ", "*15/06/2024"},
             contorno(I::event)},
        Caso{"fechaNoFecha",
             "campo",
             "renovacion",
             "pronto",
             {},
             "{}",
             {" ha cambiado la fecha de renovación del mantenimiento del ", "*pronto", " al ", "*—"},
             contorno(I::event)},
        Caso{"fechaDravium",
             "campo",
             "activaciondravium",
             {},
             "2025-02-03",
             "{}",
             {" ha cambiado la fecha de activación de Dravium del ", "*—", " al ", "*03/02/2025"},
             contorno(I::event)},
        Caso{"pendienteOn",
             "campo",
             "puestaenmarchapendiente",
             {},
             "true",
             "{}",
             {" ha marcado la puesta en marcha como pendiente"},
             contorno(I::eventBusy)},
        Caso{"pendienteMayuscula",
             "campo",
             "renovacionpendiente",
             {},
             "True",
             "{}",
             {" ha quitado la marca de pendiente de la renovación del mantenimiento"},
             contorno(I::eventBusy)},
        Caso{"mantenimientoUno",
             "campo",
             "mantenimientoactivado",
             "true",
             "1",
             "{}",
             {" ha desactivado el mantenimiento"},
             contorno(I::handyman)},
        Caso{"mantenimientoOn",
             "campo",
             "mantenimientoactivado",
             {},
             "true",
             "{}",
             {" ha activado el mantenimiento"},
             contorno(I::handyman)},
        Caso{"ubicacionFijada",
             "campo",
             "ubicacion",
             {},
             "40,-3",
             "{}",
             {" ha fijado la ubicación en el mapa"},
             contorno(I::place)},
        Caso{"ubicacionQuitada",
             "campo",
             "ubicacion",
             "40,-3",
             {},
             "{}",
             {" ha quitado la ubicación del mapa"},
             contorno(I::place)},
        Caso{"ubicacionMovida",
             "campo",
             "ubicacion",
             "",
             "",
             "{}",
             {" ha movido la ubicación en el mapa"},
             contorno(I::place)},
        Caso{"dravium",
             "campo",
             "cloud_dravium_uuid",
             {},
             "u",
             "{}",
             {" ha vinculado la instalación con Dravium"},
             contorno(I::cloud)},
        Caso{"draviumQuitado",
             "campo",
             "cloud_dravium_uuid",
             "u",
             {},
             "{}",
             {" ha desvinculado la instalación de Dravium"},
             contorno(I::cloud)},
        Caso{"draviumCambiado",
             "campo",
             "cloud_dravium_uuid",
             "u",
             "v",
             "{}",
             {" ha cambiado la vinculación con Dravium"},
             contorno(I::cloud)},
        Caso{"campoOtro", "campo", "notas", "a", "b", "{}", {" ha modificado ", "*notas"}, contorno(I::edit)},
        Caso{"campoNulo", "campo", {}, "a", "b", "{}", {" ha modificado ", "*un dato"}, contorno(I::edit)}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Calls the helper directly to fix its joining rule for zero to three items, since the link
// sentences are built on the same wording.
TEST(TextosActividadTest, Enumerar)
{
    using TextosActividad::_enumerar;
    // An empty list gives a word rather than an empty string, so the sentence still reads
    // properly: enlaceSinCambios expects "ha cambiado algo del enlace" when no changes are listed.
    EXPECT_EQ(_enumerar({}), u"algo"_s);
    EXPECT_EQ(_enumerar({u"a"_s}), u"a"_s);
    EXPECT_EQ(_enumerar({u"a"_s, u"b"_s}), u"a y b"_s);
    // Commas separate all but the last item, which takes "y" with no comma before it.
    EXPECT_EQ(_enumerar({u"a"_s, u"b"_s, u"c"_s}), u"a, b y c"_s);
}

// A stored time with a zone is shown as the local calendar day, which may not be the day written
// in the text.
TEST(TextosActividadTest, FechaConZonaPasaAHoraLocal)
{
    // 23:30 UTC is close enough to midnight for the day to change: one hour ahead of UTC it is
    // already 02/03/2025, and in UTC it is still 01/03/2025. The expected text is therefore
    // computed with toLocalTime, so the test holds in whatever zone the machine uses; a fixed date
    // would not.
    const QDateTime instante = QDateTime(QDate(2025, 3, 1), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(
        TextosActividad::_fecha(u"2025-03-01T23:30:00Z"_s),
        QLocale(QLocale::Spanish, QLocale::Spain).toString(instante.toLocalTime().date(), u"dd/MM/yyyy"_s));
    // A missing date gives the same dash that the fecha rows expect for a null value.
    EXPECT_EQ(TextosActividad::_fecha(std::nullopt), u"—"_s);
    // Text that is not in the stored format comes back as it was, even when it looks like a date
    // already written for display.
    EXPECT_EQ(TextosActividad::_fecha(u"31/12/2024"_s), u"31/12/2024"_s);
}

} // namespace TextosActividadTestInterno
