// Las 33 herramientas de insertar del editor: sus textos, grupos, teclas e ilustraciones en su orden, las
// formas de la lista de figuras, y cuándo tienen acción.

#include "RelojFalso.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Iconos/IlustracionesInsertar.h"
#include "Editor/Barra/HerramientasEditor.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace HerramientasEditorTest {

// One row of the expected list, in UTF-16 literals that are turned into QString when compared.
struct Esperada
{
    const char16_t* titulo;
    const char16_t* grupo;
    // Null means the tool has no key, and is compared with an empty optional: a tool with an empty
    // text as its key would fail.
    const char16_t* tecla;
    const char16_t* ilustracion;
};

// El orden de la lista con lo que la distingue.
const Esperada esperadas[] = {
    {u"Texto", u"Básicos", u"T", u"texto"},
    {u"Imagen", u"Básicos", u"I", u"imagen"},
    {u"Carrusel", u"Básicos", nullptr, u"carrusel"},
    {u"Modelo 3D", u"Básicos", u"M", u"modelo3d"},
    {u"Página HTML", u"Básicos", nullptr, u"html"},
    {u"Botón", u"Básicos", u"B", u"boton"},
    {u"Tarjeta", u"Básicos", nullptr, u"tarjeta"},
    {u"Parámetro", u"Datos en vivo", u"P", u"parametro"},
    {u"Gráfica", u"Datos en vivo", u"G", u"grafica"},
    {u"Gráfica circular", u"Datos en vivo", nullptr, u"grafica_circular"},
    {u"Historial de alarmas", u"Datos en vivo", u"A", u"alarmas"},
    {u"Mapa", u"Datos en vivo", nullptr, u"mapa"},
    {u"Autodiagnóstico", u"Datos en vivo", nullptr, u"diagnostico"},
    {u"Conexión", u"Datos en vivo", nullptr, u"conexion"},
    {u"Ajustes", u"Datos en vivo", nullptr, u"ajustes"},
    {u"Condiciones exteriores", u"Datos en vivo", nullptr, u"tiempo"},
    {u"Vencimientos", u"Datos en vivo", nullptr, u"vencimiento"},
    {u"Tubería", u"Datos en vivo", u"U", u"tuberia"},
    {u"Flecha", u"Formas", u"F", u"flecha_linea"},
    {u"Icono", u"Datos en vivo", u"N", u"icono"},
    {u"Valor calculado", u"Datos en vivo", u"C", u"calculado"},
    {u"Contenedor", u"Básicos", u"O", u"contenedor"},
    {u"Rectángulo", u"Formas", u"R", u"figura_rectangulo"},
    {u"Círculo", u"Formas", u"E", u"figura_elipse"},
    {u"Triángulo", u"Formas", nullptr, u"figura_triangulo"},
    {u"Rombo", u"Formas", nullptr, u"figura_rombo"},
    {u"Hexágono", u"Formas", nullptr, u"figura_hexagono"},
    {u"Estrella", u"Formas", nullptr, u"figura_estrella"},
    {u"Flecha", u"Formas", nullptr, u"figura_flecha"},
    {u"Línea", u"Formas", u"L", u"figura_linea"},
    {u"Leyenda", u"Básicos", nullptr, u"leyenda"},
    {u"Desde plantilla", u"Reutilizar", nullptr, u"plantilla"},
    {u"De otro diagrama", u"Reutilizar", nullptr, u"otro_diagrama"},
};

// Compares the list position by position, so a tool that is moved, added or removed has to be
// reflected in the table above. The positions matter, since the tests below reach some tools by
// index.
TEST(HerramientasEditor, LasTreintaYTresEnSuOrdenConSuGrupoTeclaEIlustracionDibujada)
{
    const auto lista = HerramientasEditor::herramientas({}, nullptr, false);
    // Fatal, because the loop indexes the table with the list's positions and a longer list would
    // read past its end.
    ASSERT_EQ(lista.size(), int(std::size(esperadas)));
    for (int i = 0; i < lista.size(); ++i) {
        const HerramientaInsertar& h = lista[i];
        const Esperada& e = esperadas[i];
        // Counts from 1, so a failure names the tool's place in the list and not its index.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(h.nombre, QString::fromUtf16(e.titulo));
        EXPECT_EQ(h.categoria, QString::fromUtf16(e.grupo));
        EXPECT_EQ(h.atajo, e.tecla ? std::optional<QString>(QString::fromUtf16(e.tecla)) : std::nullopt);
        EXPECT_EQ(h.ilustracion, QString::fromUtf16(e.ilustracion));
        // Equal names are not enough: the name must also lead to an existing illustration, or the
        // tool would have nothing to show.
        EXPECT_TRUE(ilustracionInsertar(h.ilustracion).has_value()) << h.ilustracion.toStdString();
        EXPECT_TRUE(h.icono.valido());
        EXPECT_FALSE(h.descripcion.isEmpty());
        EXPECT_FALSE(h.palabras.isEmpty());
        EXPECT_FALSE(h.activa()) << "sin operaciones ni controlador, nada tiene acción";
        // The search words must be stored in lower case already; comparing each with its own
        // lower-case form also covers accented letters.
        for (const QString& p : h.palabras)
            EXPECT_EQ(p, p.toLower());
    }
}

// Checks that the shape tools and the list of figures agree, so a figure can't have one name or
// set of words in one place and another in the other.
TEST(HerramientasEditor, LasFormasSalenDeLaListaDeFigurasSinTrianguloRectoNiPentagono)
{
    const auto lista = HerramientasEditor::herramientas({}, nullptr, false);
    const auto& figuras = HerramientasEditor::figuras();
    ASSERT_EQ(figuras.size(), 8);
    for (int k = 0; k < figuras.size(); ++k) {
        // The shapes take up eight places in a row from index 22: k = 0 is the rectangle and k =
        // 7, index 29, the line. Inserting a tool before them shifts this base and the fixed
        // indexes in these tests.
        const HerramientaInsertar& h = lista[22 + k];
        const FiguraInsertar& f = figuras[k];
        SCOPED_TRACE(h.nombre.toStdString());
        EXPECT_EQ(h.nombre, nombreFigura(f.figura));
        // The first two words are common to the shapes and the rest come from the figure, in the
        // same order.
        EXPECT_EQ(h.palabras.mid(0, 2), (QStringList{u"forma"_s, u"figura"_s}));
        EXPECT_EQ(h.palabras.mid(2), f.palabras);
        EXPECT_EQ(h.ilustracion, u"figura_"_s + f.nombre);
        EXPECT_NE(f.figura, FiguraForma::trianguloRecto);
        EXPECT_NE(f.figura, FiguraForma::pentagono);
    }
    // The rectangle and the line, at both ends of the run, have their own description; the six
    // between them, 23 to 28, share one.
    EXPECT_EQ(lista[22].descripcion, u"Cuadrado o rectángulo, con esquinas"_s);
    EXPECT_EQ(lista[29].descripcion, u"Para separar o señalar"_s);
    for (int i = 23; i < 29; ++i)
        EXPECT_EQ(lista[i].descripcion, u"Forma simple con su color y borde"_s);
}

// The identifier is made of group and title, so these two tools get the same one. Whoever needs to
// tell them apart has to look at something else, such as the illustration.
TEST(HerramientasEditor, LasDosFlechasCompartenGrupoYTituloYDifierenEnLoDemas)
{
    const auto lista = HerramientasEditor::herramientas({}, nullptr, false);
    // Index 18 is the arrow drawn as a line, with the key F; 28 is the arrow among the figures,
    // with no key.
    const HerramientaInsertar& linea = lista[18];
    const HerramientaInsertar& forma = lista[28];
    EXPECT_EQ(MenuInsertar::_idDe(linea), u"Formas/Flecha"_s);
    EXPECT_EQ(MenuInsertar::_idDe(forma), u"Formas/Flecha"_s);
    EXPECT_NE(linea.descripcion, forma.descripcion);
    EXPECT_NE(linea.icono, forma.icono);
    EXPECT_NE(linea.atajo, forma.atajo);
    EXPECT_NE(linea.ilustracion, forma.ilustracion);
}

// Con todas las operaciones puestas, cada acción llama a la suya (la forma, con su figura); con una subida
// en curso, la imagen y el carrusel se quedan sin acción.
TEST(HerramientasEditor, CadaAccionLlamaASuOperacionYLaSubidaApagaImagenYCarrusel)
{
    QStringList llamadas;
    // Makes a function that writes down its label when called. The label is copied into it,
    // because it runs long after this call has returned, while the list is held by reference and
    // must outlive the operations.
    const auto anota = [&llamadas](QString n) { return [&llamadas, n] { llamadas.append(n); }; };
    OperacionesInsertar o;
    // Each label matches the illustration of its tool, which is what lets the expected calls be
    // built from the list itself further down.
    o.anadirTexto = anota(u"texto"_s);
    o.anadirImagen = anota(u"imagen"_s);
    o.anadirCarrusel = anota(u"carrusel"_s);
    o.anadirModelo3D = anota(u"modelo3d"_s);
    o.anadirHtml = anota(u"html"_s);
    o.anadirBoton = anota(u"boton"_s);
    o.anadirTarjeta = anota(u"tarjeta"_s);
    o.anadirParametro = anota(u"parametro"_s);
    o.anadirGrafica = anota(u"grafica"_s);
    o.anadirGraficaCircular = anota(u"grafica_circular"_s);
    o.anadirAlarmas = anota(u"alarmas"_s);
    o.anadirMapa = anota(u"mapa"_s);
    o.anadirDiagnostico = anota(u"diagnostico"_s);
    o.anadirConexion = anota(u"conexion"_s);
    o.anadirAjustes = anota(u"ajustes"_s);
    o.anadirTiempo = anota(u"tiempo"_s);
    o.anadirVencimiento = anota(u"vencimiento"_s);
    o.anadirIcono = anota(u"icono"_s);
    o.anadirCalculado = anota(u"calculado"_s);
    o.anadirContenedor = anota(u"contenedor"_s);
    // The shapes share one operation, so the figure received is what gets written down: an action
    // passing the wrong one would leave another name.
    o.anadirForma = [&llamadas](FiguraForma f) { llamadas.append(u"figura_"_s + nombreFigura(f)); };
    o.anadirLeyenda = anota(u"leyenda"_s);
    o.abrirPlantillas = anota(u"plantilla"_s);
    o.importarPantallas = anota(u"otro_diagrama"_s);

    const auto lista = HerramientasEditor::herramientas(o, nullptr, false);
    QStringList esperadasLlamadas;
    for (const HerramientaInsertar& h : lista) {
        // The pipe and the line arrow don't go through these operations but through the
        // controller, which is null here, so they stay without action and add no expected call.
        if (h.ilustracion == u"tuberia"_s || h.ilustracion == u"flecha_linea"_s) {
            EXPECT_FALSE(h.activa()) << "sin controlador";
            continue;
        }
        ASSERT_TRUE(h.activa()) << h.nombre.toStdString();
        h.accion();
        // A shape is noted with its visible title and not its illustration: the call leaves
        // "figura_Rectángulo", whereas the illustration is "figura_rectangulo".
        esperadasLlamadas.append(h.ilustracion.startsWith(u"figura_"_s) ? u"figura_"_s + h.nombre
                                                                        : h.ilustracion);
    }
    // Comparing whole lists, in order, also catches an action that calls two operations or calls
    // its own twice.
    EXPECT_EQ(llamadas, esperadasLlamadas);

    // The same operations with an upload under way. Four tools are off, two because of the upload
    // and two for lack of a controller, and the other 29 must keep their action.
    const auto subiendo = HerramientasEditor::herramientas(o, nullptr, true);
    for (const HerramientaInsertar& h : subiendo) {
        const bool apagada = h.ilustracion == u"imagen"_s || h.ilustracion == u"carrusel"_s ||
                             h.ilustracion == u"tuberia"_s || h.ilustracion == u"flecha_linea"_s;
        EXPECT_EQ(h.activa(), !apagada) << h.nombre.toStdString();
    }
}

// La tubería y la flecha de línea empiezan el dibujo en el controlador, la segunda con punta.
TEST(HerramientasEditor, TuberiaYFlechaEmpiezanElDibujoEnElControlador)
{
    // Declared before the controller so that it is in place when the controller is created and is
    // destroyed after it.
    RelojFalso reloj;
    EditorDiagramaController controlador(Diagrama::nuevo());
    // With no operations but with a controller, the reverse of the previous test: what these two
    // tools need is the controller alone.
    const auto lista = HerramientasEditor::herramientas({}, &controlador, false);
    ASSERT_TRUE(lista[17].activa());
    lista[17].accion();
    ASSERT_TRUE(controlador.tuberias().dibujo().has_value());
    EXPECT_FALSE(controlador.tuberias().flecha());
    // Both tools use the same drawing state. Without cancelling, the check after the arrow's
    // action would pass on the drawing left by the pipe.
    controlador.tuberias().cancelarDibujo();
    ASSERT_TRUE(lista[18].activa());
    lista[18].accion();
    ASSERT_TRUE(controlador.tuberias().dibujo().has_value());
    EXPECT_TRUE(controlador.tuberias().flecha());
}

} // namespace HerramientasEditorTest
