// La sección de una leyenda. Las reglas: los colores de una escala con 2, 3 y 4 (el intermedio redondeado
// hacia arriba), la entrada nueva y mover una entrada. En el panel sobre un controlador de verdad: cambiar
// el tipo de una entrada y volver sin perder sus campos, las flechas de los extremos, el enlace a una tubería
// y a una que ya no está, "Rellenar con las tuberías" en una pantalla que solo tiene flechas y sin tuberías,
// y los colores de una escala con sus botones.

#include "ApoyoSecciones.h"

#include "Diagrama/Documento/ElementoLeyenda.h"
#include "Editor/Propiedades/FilaDesplegable.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/SeccionLeyenda.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SeccionLeyendaTest {

// Wraps the given entries, JSON objects joined by commas, in a legend with the fixed id "L". That
// id has to match the one the fixture selects and the one inside the editor keys ("entrada_L_0").
// An empty string gives a legend with no entries.
std::string leyenda(const std::string& entradas)
{
    return R"({"id":"L","tipo":"leyenda","marco":{"x":600,"y":10,"ancho":240,"alto":200},"entradas":[)" +
           entradas + "]}";
}

// The colour is in decimal because JSON has no hexadecimal numbers. The tests expect this same
// 4283433450 in an entry linked to "t1", and the layer name "Impulsión" as its label in the
// drop-down.
const std::string tuberiaAzul =
    R"({"id":"t1","tipo":"tuberia","puntos":[[0,300],[300,300]],"colorFluido":4283433450,"nombreCapa":"Impulsión"})";
// An arrow is stored with the same "tipo" as a pipe and told apart by "estilo". That is how it can
// count as a pipe when the fill button is offered and still give no entry when the button is
// pressed.
const std::string flecha = R"({"id":"f1","tipo":"tuberia","estilo":"flecha","puntos":[[0,500],[300,500]]})";

} // namespace SeccionLeyendaTest

using namespace SeccionLeyendaTest;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

TEST(ReglasLeyenda, ColoresDeUnaEscalaConDosTresYCuatro)
{
    // Both results start from the same list in "colores"; they are not chained. So the four-colour
    // case checks that adding does nothing while removing still works.
    struct Caso
    {
        QList<QRgb> colores;
        QList<QRgb> trasAnadir;
        QList<QRgb> trasQuitar;
    };
    // Entre 0x10 y 0x21 queda 0x19 (24,5 hacia arriba); el alfa también va a la mitad.
    const Caso casos[] = {
        {{0xFF2B7FD8, 0xFFE53935}, {0xFF2B7FD8, 0xFF885C87, 0xFFE53935}, {0xFF2B7FD8, 0xFFE53935}},
        {{0xFF000000, 0x80102030, 0xFF213141},
         {0xFF000000, 0x80102030, 0xC0192939, 0xFF213141},
         {0xFF000000, 0xFF213141}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 4}},
    };
    for (const Caso& caso : casos) {
        // The new colour goes between the last two. For 0xFF2B7FD8 and 0xFFE53935: red (43+229)/2
        // = 136 = 0x88, green (127+57)/2 = 92 = 0x5C, blue (216+53)/2 = 134.5, rounded up to 135 =
        // 0x87. In the second case alpha 0x80 and 0xFF give 191.5, so 0xC0. A list of four comes
        // back unchanged.
        EXPECT_EQ(Propiedades::coloresEscalaConAnadido(caso.colores), caso.trasAnadir) << caso.colores.size();
        // Removing takes out the last but one, so both ends of the scale survive: {1, 2, 3, 4}
        // becomes {1, 2, 4}. A list of two comes back as it was.
        EXPECT_EQ(Propiedades::coloresEscalaConQuitado(caso.colores), caso.trasQuitar) << caso.colores.size();
    }
}

TEST(ReglasLeyenda, EntradaNuevaYMoverUnaEntrada)
{
    // The argument counts from zero and the text from one, so 2 gives "Entrada 3".
    const EntradaLeyenda nueva = Propiedades::entradaLeyendaNueva(2);
    EXPECT_EQ(nueva.texto(), u"Entrada 3"_s);
    EXPECT_EQ(nueva.tipo(), TipoMuestra::color);
    EXPECT_EQ(nueva.color(), 0xFF4FA9DEu);
    // The entry is of type colour but already carries two scale colours, so turning it into a
    // scale starts from a valid pair.
    EXPECT_EQ(nueva.colores(), (QList<QRgb>{0xFF2B7FD8, 0xFFE53935}));
    EXPECT_FALSE(nueva.tuberia());

    QList<EntradaLeyenda> tres;
    for (int i = 0; i < 3; ++i)
        tres.append(Propiedades::entradaLeyendaNueva(i));
    // Keeps the last character of each text, so an order reads as "213". This works while the
    // numbers have one digit.
    const auto textos = [](const QList<EntradaLeyenda>& l) {
        QStringList r;
        for (const EntradaLeyenda& e : l)
            r.append(e.texto().right(1));
        return r.join(QString());
    };
    // The arguments are the index and the offset: moving index 0 by +1 swaps the first two, and
    // index 2 by -1 swaps the last two. The two calls after those would leave the list at either
    // end, and they return the order unchanged.
    EXPECT_EQ(textos(Propiedades::entradasMovidas(tres, 0, 1)), u"213"_s);
    EXPECT_EQ(textos(Propiedades::entradasMovidas(tres, 2, -1)), u"132"_s);
    EXPECT_EQ(textos(Propiedades::entradasMovidas(tres, 0, -1)), u"123"_s);
    EXPECT_EQ(textos(Propiedades::entradasMovidas(tres, 2, 1)), u"123"_s);
}

// ─── La sección en el panel ────────────────────────────────────────────────────────────────────

class SeccionLeyendaPanel : public ApoyoSecciones::PanelEnNavegador
{
protected:
    void montar(const std::string& entradas, const std::string& otros = {})
    {
        // The other elements go before the legend, and the comma is added only when there are
        // some, because JSON does not allow an empty place in an array.
        abrir((otros.empty() ? std::string() : otros + ",") + leyenda(entradas), u"L"_s);
    }
    std::shared_ptr<const ElementoLeyenda> l() { return el<ElementoLeyenda>(); }
    // The key holds the position, not an identity: after a move or a removal, the same index gives
    // the editor of whichever entry is there now.
    Propiedades::EditorEntrada* editor(int i)
    {
        return fila<Propiedades::EditorEntrada>(u"entrada_L_"_s + QString::number(i));
    }
    // Searches inside the list of one entry's editor, because keys such as "entrada_color" repeat
    // from entry to entry. It returns null both when the row is absent and when the entry has no
    // editor.
    template <class W = QWidget> W* enEditor(int i, const QString& clave)
    {
        Propiedades::EditorEntrada* e = editor(i);
        return e ? ApoyoPanel::fila<W>(e->lista(), clave) : nullptr;
    }
};

TEST_F(SeccionLeyendaPanel, CambiarElTipoYVolverConservaLosCamposDeLaEntrada)
{
    // The entry fills in fields that a line does not use, such as the icon, the scale colours and
    // the ends, so that losing one of them in a change of type can be noticed.
    montar(
        R"({"tipo":"linea","texto":"Ida","color":4278255360,"discontinua":true,"icono":"x","variante":"v",)"
        R"("colores":[4278190335,4278255360,4294901760],"desde":"20","hasta":"80"})");
    const EntradaLeyenda antes = l()->entradas()[0];
    EXPECT_TRUE(enEditor(0, u"entrada_discontinua"_s));
    // Starts from a line (2), goes through the other types and comes back to it. The number serves
    // as the position in the drop-down and as the enum value, so the two orders have to match.
    for (int tipo : {0, 1, 3, 4, 2}) {
        elegirEn(editor(0)->tipo(), tipo);
        EXPECT_EQ(int(l()->entradas()[0].tipo()), tipo);
        // With the type put back, the entry must equal the initial one in full; a field cleared or
        // reset along the way would break the equality.
        EXPECT_EQ(l()->entradas()[0].copyWith({.tipo = antes.tipo()}), antes) << "tipo " << tipo;
    }
    // Cada tipo, su bloque.
    struct Caso
    {
        int tipo;
        QStringList se;
        QStringList no;
    };
    const Caso casos[] = {
        {0, {u"entrada_color"_s}, {u"entrada_tuberia"_s, u"entrada_icono"_s, u"entrada_colores"_s}},
        {3, {u"entrada_icono"_s}, {u"entrada_color"_s, u"entrada_colores"_s}},
        {4, {u"entrada_colores"_s, u"entrada_extremos"_s}, {u"entrada_color"_s, u"entrada_icono"_s}},
        {2, {u"entrada_tuberia"_s, u"entrada_color"_s, u"entrada_discontinua"_s}, {u"entrada_colores"_s}},
    };
    // The editor is looked up again on each turn, so the check does not depend on the widgets
    // surviving a change of type.
    for (const Caso& caso : casos) {
        elegirEn(editor(0)->tipo(), caso.tipo);
        for (const QString& k : caso.se)
            EXPECT_TRUE(enEditor(0, k)) << caso.tipo << " " << k.toStdString();
        for (const QString& k : caso.no)
            EXPECT_FALSE(enEditor(0, k)) << caso.tipo << " " << k.toStdString();
    }
}

TEST_F(SeccionLeyendaPanel, LasFlechasDeLosExtremosYMoverUnaEntrada)
{
    // A single entry is first and last at once, so neither arrow can be used.
    montar(R"({"texto":"A"})");
    EXPECT_FALSE(editor(0)->subir()->isEnabled());
    EXPECT_FALSE(editor(0)->bajar()->isEnabled());
    clic(fila(u"ley_anadir"_s));
    clic(fila(u"ley_anadir"_s));
    ASSERT_EQ(l()->entradas().size(), 3);
    // The number in the text comes from how many entries there were: with "A" and one more already
    // in place, the next is "Entrada 3".
    EXPECT_EQ(l()->entradas()[2].texto(), u"Entrada 3"_s);
    EXPECT_FALSE(editor(0)->subir()->isEnabled());
    EXPECT_TRUE(editor(0)->bajar()->isEnabled());
    EXPECT_TRUE(editor(1)->subir()->isEnabled());
    EXPECT_TRUE(editor(1)->bajar()->isEnabled());
    EXPECT_TRUE(editor(2)->subir()->isEnabled());
    EXPECT_FALSE(editor(2)->bajar()->isEnabled());
    // Counted after the two additions, so that the difference below covers just the move and the
    // removal.
    const qsizetype pasos = c->pasosDeshacer();
    clic(editor(0)->bajar());
    EXPECT_EQ(l()->entradas()[1].texto(), u"A"_s);
    // "A" is now at position 1, so this removes the entry at the end and leaves "A" in the list.
    clic(editor(2)->quitar());
    EXPECT_EQ(l()->entradas().size(), 2);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 2);
    EXPECT_FALSE(se(u"ley_ayuda_vacia"_s));
}

TEST_F(SeccionLeyendaPanel, EnlazarAUnaTuberiaCopiaSuFluidoYUnaQueYaNoEstaSeVeNingunaYSeGuarda)
{
    // The first entry has its own colour and dashes and no link. The second is linked to an id
    // that no element on the screen has.
    montar(R"({"tipo":"linea","texto":"Ida","color":4278190335,"discontinua":true},)"
           R"({"tipo":"linea","texto":"Vieja","tuberia":"ya_no_esta"})",
           tuberiaAzul);
    auto* enlace = enEditor<Propiedades::FilaDesplegable>(0, u"entrada_tuberia"_s);
    ASSERT_TRUE(enlace);
    EXPECT_EQ(enlace->desplegable()->textoMostrado(), u"Ninguna"_s);
    // "Ninguna" takes position 0 and the only pipe position 1; the missing pipe gets no option of
    // its own.
    ASSERT_EQ(enlace->desplegable()->opciones().size(), 2u);
    EXPECT_EQ(enlace->desplegable()->opciones()[1].etiqueta, u"Impulsión"_s);
    const qsizetype pasos = c->pasosDeshacer();
    elegirEn(enlace->desplegable(), 1);
    const EntradaLeyenda enlazada = l()->entradas()[0];
    // Link, colour and dashes change together: blue 4278190335 becomes the colour of the pipe and
    // the dashes are turned off, all in one undo step.
    EXPECT_EQ(enlazada.tuberia(), std::optional<QString>(u"t1"_s));
    EXPECT_EQ(enlazada.color(), 4283433450u);
    EXPECT_FALSE(enlazada.discontinua());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    // While the link points to a pipe that exists, its colour is the one that counts, so the rows
    // for editing colour and dashes are gone.
    EXPECT_FALSE(enEditor(0, u"entrada_color"_s));
    EXPECT_FALSE(enEditor(0, u"entrada_discontinua"_s));
    EXPECT_EQ(enEditor<Propiedades::FilaDesplegable>(0, u"entrada_tuberia"_s)->desplegable()->textoMostrado(),
              u"Impulsión"_s);

    // La de una tubería que ya no está: "Ninguna", con su color y sus trazos, y el enlace guardado.
    auto* vieja = enEditor<Propiedades::FilaDesplegable>(1, u"entrada_tuberia"_s);
    ASSERT_TRUE(vieja);
    EXPECT_EQ(vieja->desplegable()->textoMostrado(), u"Ninguna"_s);
    EXPECT_TRUE(enEditor(1, u"entrada_color"_s));
    EXPECT_TRUE(enEditor(1, u"entrada_discontinua"_s));
    EXPECT_EQ(l()->entradas()[1].tuberia(), std::optional<QString>(u"ya_no_esta"_s));
    // Editing another field must not take the chance to clear the link, even though the drop-down
    // shows "Ninguna".
    clic(enEditor<Propiedades::Interruptor>(1, u"entrada_discontinua"_s)->boton());
    EXPECT_TRUE(l()->entradas()[1].discontinua());
    EXPECT_EQ(l()->entradas()[1].tuberia(), std::optional<QString>(u"ya_no_esta"_s));

    // "Ninguna" en la enlazada quita el enlace.
    elegirEn(enEditor<Propiedades::FilaDesplegable>(0, u"entrada_tuberia"_s)->desplegable(), 0);
    EXPECT_FALSE(l()->entradas()[0].tuberia());
    EXPECT_TRUE(enEditor(0, u"entrada_color"_s));
}

TEST_F(SeccionLeyendaPanel, RellenarConLasTuberiasSoloConFlechasYSinTuberias)
{
    montar(R"({"texto":"A"},{"texto":"B"})");
    EXPECT_FALSE(se(u"ley_rellenar"_s)) << "sin tuberías no se ofrece";
    EXPECT_FALSE(se(u"ley_ayuda_rellenar"_s));

    montar(R"({"texto":"A"},{"texto":"B"})", flecha);
    // A mandatory check, because the click below needs the button to exist.
    ASSERT_TRUE(se(u"ley_rellenar"_s)) << "una flecha cuenta";
    const qsizetype pasos = c->pasosDeshacer();
    clic(fila(u"ley_rellenar"_s));
    // Filling replaces the list instead of adding to it: "A" and "B" go away although nothing
    // comes in, and that is still one undo step.
    EXPECT_TRUE(l()->entradas().isEmpty()) << "las flechas no dan entradas";
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_TRUE(se(u"ley_ayuda_vacia"_s));

    // Con una tubería: una entrada de línea enlazada a ella, en lugar de las que había.
    montar(R"({"texto":"A"})", tuberiaAzul + "," + flecha);
    clic(fila(u"ley_rellenar"_s));
    ASSERT_EQ(l()->entradas().size(), 1);
    EXPECT_EQ(l()->entradas()[0].tipo(), TipoMuestra::linea);
    EXPECT_EQ(l()->entradas()[0].tuberia(), std::optional<QString>(u"t1"_s));
    EXPECT_EQ(l()->entradas()[0].color(), 4283433450u);
}

TEST_F(SeccionLeyendaPanel, LosColoresDeUnaEscalaConMenosYMas)
{
    // These are 0xFF2B7FD8 and 0xFFE53935 in decimal, the same pair as in the rules test. Two is
    // the minimum, so the minus button starts disabled.
    montar(R"({"tipo":"escala","colores":[4281040856,4293212469]})");
    auto* colores = enEditor<Propiedades::FilaColoresEscala>(0, u"entrada_colores"_s);
    ASSERT_TRUE(colores);
    EXPECT_EQ(colores->muestras().size(), 2);
    EXPECT_FALSE(colores->menos()->isEnabled());
    EXPECT_TRUE(colores->mas()->isEnabled());
    clic(colores->mas());
    // The row is found again after the first click instead of using the earlier pointer. The list
    // goes from 2 to 3 and then to 4, where the plus button is disabled.
    clic(enEditor<Propiedades::FilaColoresEscala>(0, u"entrada_colores"_s)->mas());
    EXPECT_EQ(l()->entradas()[0].colores().size(), 4);
    colores = enEditor<Propiedades::FilaColoresEscala>(0, u"entrada_colores"_s);
    EXPECT_EQ(colores->muestras().size(), 4);
    EXPECT_FALSE(colores->mas()->isEnabled());
    EXPECT_TRUE(colores->menos()->isEnabled());
    clic(colores->menos());
    EXPECT_EQ(l()->entradas()[0].colores().size(), 3);
    // The removed colour is an inner one; the first and the last are still those of the start.
    EXPECT_EQ(l()->entradas()[0].colores().first(), 4281040856u);
    EXPECT_EQ(l()->entradas()[0].colores().last(), 4293212469u);

    // "Desde" al confirmar.
    auto* extremos = enEditor<Propiedades::ExtremosEscala>(0, u"entrada_extremos"_s);
    ASSERT_TRUE(extremos);
    // The end of a scale is free text, not a number, so the unit is kept as written.
    escribir(extremos->desde()->linea(), u"20 °C"_s);
    EXPECT_EQ(l()->entradas()[0].desde(), u"20 °C"_s);
}
