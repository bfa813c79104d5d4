// Lo que lleva un elemento nuevo y dónde cae, sin widgets: la tabla de los tipos que se insertan (una fila
// por tipo que se inserta), la rejilla de parámetros, la fila de modelos 3D, el contenedor alrededor de la
// selección, la leyenda con y sin tuberías, las imágenes grandes y pequeñas, las formas y las paletas.

#include "Editor/Insercion/ColocacionInsercion.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/ElementoAjustes.h"
#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoLeyenda.h"
#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Tuberias/EntradasTuberias.h"

#include "ApoyoEdicion.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using SelectorParametros::EleccionParametro;

namespace ColocacionInsercionTest {

// Full HD screen size shared by many of the tests below. Most expected frames are worked out from
// it by hand, so changing it means recalculating them.
const QSizeF hd(1920, 1080);

// Builds a picker choice without any dialog. The controller uuid and name are fixed, so two
// choices differ only in id, in the name "P" plus that id, and in category.
EleccionParametro eleccion(qint64 id, CategoriaParametro categoria = CategoriaParametro::entradaAnalogica)
{
    EleccionParametro e;
    e.control.uuid = u"ctrl-a"_s;
    e.control.nombre = u"Cámara"_s;
    e.parametro.id = id;
    e.parametro.nombre = u"P"_s + QString::number(id);
    e.parametro.categoria = categoria;
    e.parametro.unidad = u"°C"_s;
    return e;
}

// Ids start at 1 while positions start at 0, so the choice at index 2 is parameter 3, named "P3".
// Tests that compare sources by position rely on this offset.
QList<EleccionParametro> elecciones(int n)
{
    QList<EleccionParametro> r;
    for (int i = 0; i < n; ++i)
        r.append(eleccion(i + 1));
    return r;
}

// Only id and frame are set and the rest keeps the defaults of the shape. The result belongs to no
// container until a test calls enHueco on it.
PunteroElemento forma(const QString& id, double x, double y, double w, double h)
{
    return ElementoForma().copyWith({.comunes = {.id = id, .marco = Marco(x, y, w, h)}});
}

} // namespace ColocacionInsercionTest

using namespace ColocacionInsercionTest;

TEST(TablaInsercion, CadaTipoQueSeInsertaTieneSuFilaYLaTuberiaNinguna)
{
    // The loop runs over the catalogue of types and not over the insertion table, so a type added
    // to the catalogue without an insertion row fails here instead of going unnoticed.
    for (const FilaTipo& f : catalogoTipos()) {
        SCOPED_TRACE(std::string(f.nombre));
        const TipoInsercion* fila = ::Insercion::tipoInsercion(f.tipo);
        // Pipes are the one catalogue type expected to have no row, and the lookup has to answer
        // with a null pointer for them.
        if (f.tipo == TipoElemento::tuberia) {
            EXPECT_EQ(fila, nullptr);
            continue;
        }
        // ASSERT rather than EXPECT, because the following lines dereference the row.
        ASSERT_NE(fila, nullptr);
        EXPECT_EQ(fila->variante, VarianteInsercion::normal);
        ASSERT_NE(fila->datos, nullptr);
        // El elemento de la fila es de su tipo, con la caja y el estilo de la fila y opacidad 1.
        const PunteroElemento e = ::Insercion::nuevoElemento(*fila, Marco(1, 2, 30, 40, 15));
        EXPECT_EQ(e->clase(), f.tipo);
        EXPECT_EQ(e->caja(), fila->caja);
        EXPECT_EQ(e->caja().opacidad(), 1.0);
        // The frame went in with a rotation of 15 and is expected back with 0: position and size
        // are kept, but a new element starts unrotated.
        EXPECT_EQ(e->marco(), Marco(1, 2, 30, 40, 0));
        EXPECT_FALSE(e->bloqueado());
        EXPECT_TRUE(e->estados().isEmpty());
        EXPECT_FALSE(e->contenedor() || e->hueco() || e->grupo() || e->animEntrada() || e->animContinua());
        // El estilo de texto de la fila es el que guarda el elemento.
        if (fila->estiloTexto)
            EXPECT_EQ(e->datosToJson().value("estiloTexto", nlohmann::ordered_json()),
                      fila->estiloTexto->aJson());
        // Dos elementos de la misma fila nunca comparten id.
        EXPECT_NE(::Insercion::nuevoElemento(*fila, Marco())->id(), e->id());
    }
    // A type outside the table gives null rather than some default row, so callers have to check
    // the pointer.
    EXPECT_EQ(::Insercion::tipoInsercion(TipoElemento::desconocido), nullptr);
}

TEST(TablaInsercion, LosElementosSeLeenIgualQueSeEscriben)
{
    // Cada elemento de la tabla sobrevive al documento: lo que escribe, al leerlo, es lo mismo.
    for (const TipoInsercion& fila : ::Insercion::tiposInsercion()) {
        const PunteroElemento e = ::Insercion::nuevoElemento(fila, Marco(10, 20, 300, 200));
        // The variant number goes into the trace because the type alone would not tell apart two
        // rows of the same type.
        SCOPED_TRACE(e->tipo().toStdString() + " " + std::to_string(int(fila.variante)));
        const auto json = e->aJson();
        // Both sides are compared as JSON, which covers every key the element writes. A key that
        // is written but lost on reading would normally come back missing or with its default, and
        // break the equality.
        EXPECT_EQ(ElementoDiagrama::desdeJson(json)->aJson(), json);
    }
}

struct CasoCentrado
{
    const char* nombre;
    // A function instead of a finished element, so that creation happens inside the loop, under
    // the trace of its case. The lambdas capture by reference and must not outlive the sizes
    // declared in the test.
    std::function<PunteroElemento()> crear;
    Marco esperado;
};

TEST(TablaInsercion, CentradoConMitadesSalvoFormasEImagenes)
{
    const Diagrama dos = Diagrama::nuevo();
    // Odd on both sides so that centring leaves halves. Text 600 wide lands at (1001 - 600) / 2 =
    // 200.5 and keeps the half, while an arrow 280 wide gives 360.5 and is expected at 361.
    const QSizeF impar(1001, 601);
    const CasoCentrado casos[] = {
        {"texto", [&] { return ::Insercion::texto(impar); }, Marco(200.5, 240.5, 600, 120)},
        {"vencimiento", [&] { return ::Insercion::vencimiento(impar); }, Marco(50.5, 135.5, 900, 330)},
        {"linea", [&] { return ::Insercion::forma(FiguraForma::linea, hd); }, Marco(780, 528, 360, 24)},
        {"circulo", [&] { return ::Insercion::forma(FiguraForma::elipse, hd); }, Marco(850, 430, 220, 220)},
        {"flecha", [&] { return ::Insercion::forma(FiguraForma::flecha, impar); }, Marco(361, 221, 280, 160)},
        {"rectangulo", [&] { return ::Insercion::forma(FiguraForma::rectangulo, impar); },
         Marco(341, 201, 320, 200)},
        {"estrella", [&] { return ::Insercion::forma(FiguraForma::estrella, impar); },
         Marco(391, 191, 220, 220)},
        {"imagen grande",
         [&] {
             // The longer side is brought down to 640 and the other follows in proportion: 1920 ×
             // 1080 becomes 640 × 360, centred at (640, 360).
             return ::Insercion::imagen({u"u"_s, QSizeF(1920, 1080)}, hd);
         },
         Marco(640, 360, 640, 360)},
        {"imagen pequeña",
         [&] {
             // Already under 640 on both sides, so it keeps its own size and is not enlarged.
             return ::Insercion::imagen({u"u"_s, QSizeF(300, 200)}, hd);
         },
         Marco(810, 440, 300, 200)},
        {"imagen alta, pantalla impar",
         [&] {
             // The height is the side that limits: 1000 drops to 640 and 333 × 0.64 = 213.12
             // becomes 213. The image is taller than the screen, so y is (601 - 640) / 2 = -19.5,
             // expected at -20: the half rounds away from zero and the frame may start above the
             // top edge.
             return ::Insercion::imagen({u"u"_s, QSizeF(333, 1000)}, impar);
         },
         Marco(394, -20, 213, 640)},
        {"gráfica circular",
         [&] { return ::Insercion::grafica({eleccion(1)}, FormaGrafica::circular, impar); },
         Marco(120.5, 40.5, 760, 520)},
    };
    for (const CasoCentrado& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.crear()->marco(), c.esperado);
    }
}

struct CasoParametros
{
    const char* nombre;
    QSizeF pantalla;
    QList<EleccionParametro> elecciones;
    // Marcos esperados de algunos, por su posición.
    QList<std::pair<int, Marco>> marcos;
};

// Cells are 560 × 110 with 20 between them, filled downwards and then to the right, and the whole
// block is centred. With eight, the first column holds seven: 7 × 110 + 6 × 20 = 890, so y starts
// at (1080 - 890) / 2 = 95, and the eighth opens a second column at x = 390 + 580 = 970.
TEST(ColocarParametros, RejillaPorColumnas)
{
    QList<EleccionParametro> conComandos = elecciones(3);
    // Only the category changes and the id stays 2. A command is 380 wide but still takes a full
    // 560 cell, so it moves in by (560 - 380) / 2 = 90, from 680 to 770.
    conComandos[1] = eleccion(2, CategoriaParametro::comando);
    const CasoParametros casos[] = {
        {"uno", hd, elecciones(1), {{0, Marco(680, 485, 560, 110)}}},
        {"un comando", hd, {eleccion(1, CategoriaParametro::comando)}, {{0, Marco(770, 485, 380, 110)}}},
        {"ocho: siete por columna",
         hd,
         elecciones(8),
         {{0, Marco(390, 95, 560, 110)}, {6, Marco(390, 875, 560, 110)}, {7, Marco(970, 95, 560, 110)}}},
        {"tres, el segundo un comando centrado en su hueco",
         hd,
         conComandos,
         {{0, Marco(680, 355, 560, 110)}, {1, Marco(770, 485, 380, 110)}, {2, Marco(680, 615, 560, 110)}}},
        // Más bajo que dos filas: una sola fila, todos uno al lado del otro.
        {"pantalla baja",
         QSizeF(1920, 180),
         elecciones(3),
         {{0, Marco(100, 35, 560, 110)}, {1, Marco(680, 35, 560, 110)}, {2, Marco(1260, 35, 560, 110)}}},
        // Columnas más anchas que la pantalla: desde x = 0 y pasando del borde derecho.
        {"columnas que se salen",
         QSizeF(1000, 180),
         elecciones(3),
         {{0, Marco(0, 35, 560, 110)}, {2, Marco(1160, 35, 560, 110)}}},
    };
    for (const CasoParametros& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto r = ::Insercion::colocarParametros(c.elecciones, c.pantalla);
        // The sizes must match before the loop below indexes the result by the positions written
        // in the case.
        ASSERT_EQ(r.size(), c.elecciones.size());
        for (const auto& [i, m] : c.marcos)
            EXPECT_EQ(r[i]->marco(), m) << "parámetro " << i;
    }
}

TEST(ColocarParametros, DatosDeCadaParametroYDelComando)
{
    QList<EleccionParametro> dos{eleccion(7), eleccion(8, CategoriaParametro::comando)};
    dos[1].parametro.unidad.clear();
    const auto r = ::Insercion::colocarParametros(dos, hd);
    ASSERT_EQ(r.size(), 2);
    // Elements created in the same call also need ids of their own.
    EXPECT_NE(r[0]->id(), r[1]->id());
    const auto& valor = *r[0];
    EXPECT_EQ(valor.controlUuid(), u"ctrl-a"_s);
    EXPECT_EQ(valor.parametroId(), 7);
    EXPECT_EQ(valor.nombre(), u"P7"_s);
    EXPECT_EQ(valor.equipo(), u"Cámara"_s);
    EXPECT_EQ(valor.categoria(), u"ANALOG_INPUT"_s);
    EXPECT_EQ(valor.unidad(), u"°C"_s);
    EXPECT_FALSE(valor.permitirEscritura());
    // A parameter that is not a command takes the box of its table row unchanged. The command
    // checked below has its own fill and text style instead.
    EXPECT_EQ(valor.caja(), ::Insercion::tipoInsercion(TipoElemento::parametro)->caja);
    const auto& comando = *r[1];
    EXPECT_EQ(comando.categoria(), u"COMMAND"_s);
    // Write permission follows from the category: the analog input above is created read-only, the
    // command writable.
    EXPECT_TRUE(comando.permitirEscritura());
    EXPECT_EQ(comando.caja().relleno(), std::optional<QRgb>(0xFFBE2918));
    EXPECT_EQ(comando.estiloTexto(), EstiloTexto(40, 0xFFFFFFFF, true, false, AlineacionHorizontal::centro,
                                                 AlineacionVertical::centro));
    // An empty choice gives an empty list, not an element with no parameter.
    EXPECT_TRUE(::Insercion::colocarParametros({}, hd).isEmpty());
}

// The models keep a 4:3 shape with 40 between them. Five take 5 × 328 + 4 × 40 = 1800, which
// leaves 60 on each side. Twelve stay at 160 wide and need 2360, more than the screen, so the row
// starts at 0 instead of a negative x.
TEST(ColocarModelos3D, UnaFilaCentrada)
{
    struct Caso
    {
        int n;
        double ancho, alto;
        QList<double> xs;
        double y;
    };
    const Caso casos[] = {
        {1, 640, 480, {640}, 300},
        {5, 328, 246, {60, 428, 796, 1164, 1532}, 417},
        // Doce: 160 × 120 desde x = 0 de 200 en 200; los últimos, pasado el borde.
        {12, 160, 120, {0, 200, 400, 1800, 2000, 2200}, 480},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.n);
        QStringList urls;
        for (int i = 0; i < c.n; ++i)
            urls << u"https://m/"_s + QString::number(i) + u".glb"_s;
        const auto r = ::Insercion::colocarModelos3D(urls, hd);
        ASSERT_EQ(r.size(), c.n);
        QList<double> xs;
        for (const auto& e : r) {
            EXPECT_EQ(e->marco().ancho(), c.ancho);
            EXPECT_EQ(e->marco().alto(), c.alto);
            EXPECT_EQ(e->marco().y(), c.y);
            xs << e->marco().x();
        }
        // For the long row the case lists only the first three and the last three positions, so
        // the middle ones are cut out before comparing.
        if (c.n == 12)
            xs = xs.mid(0, 3) + xs.mid(9);
        EXPECT_EQ(xs, c.xs);
        // The order of the urls is kept from left to right, so the last element carries the last
        // url.
        EXPECT_EQ(r.last()->url(), urls.last());
        EXPECT_TRUE(r.first()->autoRotar() && r.first()->interactivo() && r.first()->minimapa());
    }
}

// The frame is the bounding box of the accepted elements plus 24 on each side, at least 400 × 200,
// and pushed back inside the screen. The element at (1800, 1000) would give 148 × 108, so the
// minimum applies and the corner moves to 1920 - 400 = 1520 and 1080 - 200 = 880.
TEST(ContenedorAlrededor, MarcoOrdenYHuecosPropuestos)
{
    auto enHueco = forma(u"h"_s, 500, 500, 100, 100)->enHueco(u"otro"_s, 0);
    auto contenedor = ::Insercion::nuevoContenedor(Marco(0, 0, 800, 400), 4);
    // It names a container but has no slot number, and the slot is what decides: this one can
    // still be taken into the new container, unlike the one above.
    auto libre = forma(u"libre"_s, 300, 300, 100, 100)->enHueco(u"otro"_s, std::nullopt);
    struct Caso
    {
        const char* nombre;
        QList<PunteroElemento> seleccion;
        Marco marco;
        QStringList ids;
        // One slot per accepted element, so the skipped ones do not count. With nothing selected
        // the expected proposal is 6.
        int huecos;
    };
    const Caso casos[] = {
        {"sin selección", {}, Marco(410, 240, 1100, 600), {}, 6},
        {"un elemento pequeño", {forma(u"a"_s, 100, 100, 200, 100)}, Marco(76, 76, 400, 200), {u"a"_s}, 1},
        {"cerca de la esquina de abajo a la derecha",
         {forma(u"a"_s, 1800, 1000, 100, 60)},
         Marco(1520, 880, 400, 200),
         {u"a"_s},
         1},
        // Un contenedor y uno que ya está en un hueco no entran; uno con contenedor pero sin hueco sí.
        {"con un contenedor y un elemento en un hueco",
         {contenedor, enHueco, libre, forma(u"b"_s, 100, 100, 100, 100)},
         Marco(76, 76, 400, 348),
         {u"b"_s, u"libre"_s},
         2},
        // Orden de lectura: menos de 40 de diferencia de altura, decide la izquierda.
        {"orden de lectura",
         {forma(u"c"_s, 600, 130, 50, 50), forma(u"d"_s, 50, 400, 50, 50), forma(u"e"_s, 100, 100, 50, 50)},
         Marco(26, 76, 648, 398),
         {u"e"_s, u"c"_s, u"d"_s},
         3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto r = ::Insercion::contenedorAlrededor(c.seleccion, hd);
        EXPECT_EQ(r.marco, c.marco);
        // The order matters as well as the content. In the last case the tops of "e" and "c"
        // differ by 30, so they share a row and go left to right, while "d" comes last despite
        // being the leftmost, because it sits much lower.
        EXPECT_EQ(r.ids, c.ids);
        EXPECT_EQ(r.huecos, c.huecos);
    }
}

TEST(ContenedorAlrededor, ElNuevoRedondeaSuMarcoYLlevaSusHuecos)
{
    const auto c = ::Insercion::nuevoContenedor(Marco(10.4, 20.5, 399.6, 200.49), 9);
    EXPECT_EQ(c->marco(), Marco(10, 21, 400, 200));
    EXPECT_EQ(c->huecos(), 9);
    ASSERT_EQ(c->hojas().size(), 1);
    EXPECT_EQ(c->nombreHoja(), u"Hoja 1"_s);
    EXPECT_FALSE(c->columnas());
    EXPECT_EQ(c->separacion(), 20);
    // The same 24 that contenedorAlrededor leaves around the selection in the previous test. If
    // one changes, check the other.
    EXPECT_EQ(c->margen(), 24);
    EXPECT_EQ(c->caja().relleno(), std::optional<QRgb>(0xFFF4F4F6));
}

TEST(Leyenda, SinTuberiasTresEntradasEnLaEsquina)
{
    // Held by value because the diagram it comes from is a temporary that is gone at the end of
    // this line.
    const PantallaDiagrama vacia = Diagrama::nuevo().pantallas().first();
    // static_pointer_cast checks nothing at run time, so these tests rely on each creation
    // function returning the class named in the cast.
    const auto l = std::static_pointer_cast<const ElementoLeyenda>(::Insercion::leyenda(vacia, hd));
    // The legend leaves 40 to the right and bottom edges: 1460 + 420 = 1880 and 830 + 210 = 1040.
    EXPECT_EQ(l->marco(), Marco(1460, 830, 420, 210));
    ASSERT_EQ(l->entradas().size(), 3);
    EXPECT_EQ(l->entradas()[0].texto(), u"Agua fría"_s);
    EXPECT_EQ(l->entradas()[0].tipo(), TipoMuestra::linea);
    EXPECT_EQ(l->entradas()[0].color(), 0xFF4FA9DE);
    EXPECT_EQ(l->entradas()[1].texto(), u"Agua caliente"_s);
    EXPECT_EQ(l->entradas()[1].color(), 0xFFE53935);
    EXPECT_EQ(l->entradas()[2].tipo(), TipoMuestra::punto);
    EXPECT_EQ(l->entradas()[2].texto(), u"En marcha"_s);
    EXPECT_EQ(l->entradas()[2].color(), 0xFF43A047);
    for (const EntradaLeyenda& e : l->entradas()) {
        EXPECT_FALSE(e.discontinua());
        // The gradient colours are filled in for every entry, including the line and point
        // samples.
        EXPECT_EQ(e.colores(), (QList<QRgb>{0xFF2B7FD8, 0xFFE53935}));
        EXPECT_TRUE(e.desde().isEmpty() && e.hasta().isEmpty());
    }
    EXPECT_EQ(l->titulo(), u"Leyenda"_s);
}

TEST(Leyenda, ConTuberiasSusEntradasYSuAlto)
{
    // Layer name and fluid colour both differ between the two pipes, and the layer name is what
    // ends up as the text of the entry.
    const auto tuberia = [](const QString& id, QRgb fluido, const QString& capa) {
        return ElementoTuberia().copyWith({.comunes = {.id = id, .nombreCapa = capa},
                                           .puntos = QList<QPointF>{{0, 0}, {100, 0}},
                                           .colorFluido = fluido});
    };
    const PantallaDiagrama p = Diagrama::nuevo().pantallas().first().copyWith(
        {.elementos = QList<PunteroElemento>{tuberia(u"t1"_s, 0xFF1565C0, u"Impulsión"_s),
                                             tuberia(u"t2"_s, 0xFFC62828, u"Retorno"_s)}});
    // The expected list comes from the same function that reads the pipes of a screen, so the size
    // and the first text are also checked against fixed values.
    const QList<EntradaLeyenda> esperadas = entradasDeTuberias(p);
    ASSERT_EQ(esperadas.size(), 2);
    const auto l =
        std::static_pointer_cast<const ElementoLeyenda>(::Insercion::leyenda(p, QSizeF(1000, 800)));
    EXPECT_EQ(l->entradas(), esperadas);
    EXPECT_EQ(l->entradas()[0].texto(), u"Impulsión"_s);
    // The height depends on the number of entries: 170 for two against 210 for three, 40 for each
    // one. The bottom margin stays at 40, since 590 + 170 = 760 on a screen 800 high.
    EXPECT_EQ(l->marco(), Marco(540, 590, 420, 170));
}

TEST(Paletas, TarjetasYSeries)
{
    EXPECT_EQ(::Insercion::paletaTarjetas().size(), 8);
    EXPECT_EQ(::Insercion::paletaTarjetas()[1].nombre, u"Verde azulado"_s);
    EXPECT_EQ(::Insercion::colorTarjeta(0), 0xFF1E6FD9);
    EXPECT_EQ(::Insercion::colorTarjeta(5), 0xFFBE2918);
    // La novena vuelve a ser "Azul".
    EXPECT_EQ(::Insercion::colorTarjeta(8), 0xFF1E6FD9);
    EXPECT_EQ(::Insercion::colorSerie(0), 0xFFBE2918);
    EXPECT_EQ(::Insercion::colorSerie(5), 0xFF8E24AA);
    // La séptima serie vuelve al primer color.
    const auto g = std::static_pointer_cast<const ElementoGrafica>(
        ::Insercion::grafica(elecciones(7), FormaGrafica::lineas, hd));
    ASSERT_EQ(g->series().size(), 7);
    EXPECT_EQ(g->series()[6].color(), 0xFFBE2918);
    EXPECT_EQ(g->series()[1].color(), 0xFF37474F);
    EXPECT_EQ(g->series()[2].fuente(),
              ReferenciaParametro::deParametro(u"ctrl-a"_s, 3, u"P3"_s, u"Cámara"_s));
    // The series name stays empty although its source does carry the parameter name.
    EXPECT_TRUE(g->series()[0].nombre().isEmpty());
}

// The destination is the first screen other than the one receiving the element, and its name
// becomes the text. The card colour is picked by how many cards that screen already has: one on
// "p2" gives index 1, two on "p1" give index 2.
TEST(BotonYTarjeta, DestinoYColor)
{
    using namespace ApoyoEdicion;
    const std::string tarjetaJson = R"({"id":"k1","tipo":"tarjeta",)" + marco(0, 0, 100, 100) + "}";
    const std::string otra = R"({"id":"k2","tipo":"tarjeta",)" + marco(0, 0, 100, 100) + "}";
    const std::string tercera = R"({"id":"k3","tipo":"tarjeta",)" + marco(0, 0, 100, 100) + "}";
    const auto d = std::make_optional(leer(documento(pantalla("p1", "Entrada", tarjetaJson + "," + otra) +
                                                     "," + pantalla("p2", "Sala", tercera))));
    // En la segunda pantalla, el destino es la primera; las tarjetas de otras pantallas no cuentan.
    const auto b = std::static_pointer_cast<const ElementoBoton>(::Insercion::boton(*d, u"p2"_s, hd));
    EXPECT_EQ(b->texto(), u"Entrada"_s);
    EXPECT_EQ(b->accion(), AccionBoton(TipoAccionBoton::irAPantalla, u"p1"_s));
    const auto t = std::static_pointer_cast<const ElementoTarjeta>(::Insercion::tarjeta(*d, u"p2"_s, hd));
    EXPECT_EQ(t->titulo(), u"Entrada"_s);
    EXPECT_EQ(t->color(), ::Insercion::colorTarjeta(1));
    EXPECT_EQ(t->accion(), AccionBoton(TipoAccionBoton::irAPantalla, u"p1"_s));
    const auto t1 = std::static_pointer_cast<const ElementoTarjeta>(::Insercion::tarjeta(*d, u"p1"_s, hd));
    EXPECT_EQ(t1->color(), ::Insercion::colorTarjeta(2));
    EXPECT_EQ(t1->titulo(), u"Sala"_s);

    // Con una sola pantalla: "Botón" sin pantalla de destino; "Título" sin acción.
    const Diagrama una = Diagrama::nuevo();
    const QString p = una.pantallas().first().id();
    const auto b1 = std::static_pointer_cast<const ElementoBoton>(::Insercion::boton(una, p, hd));
    EXPECT_EQ(b1->texto(), u"Botón"_s);
    // The button keeps its go-to-screen action with no destination set, whereas the card further
    // down is left with no action at all.
    EXPECT_EQ(b1->accion(), AccionBoton(TipoAccionBoton::irAPantalla));
    const auto t2 = std::static_pointer_cast<const ElementoTarjeta>(::Insercion::tarjeta(una, p, hd));
    EXPECT_EQ(t2->titulo(), u"Título"_s);
    EXPECT_FALSE(t2->accion());
}

TEST(EquiposYUbicacion, TodosLosEquiposYSinUbicacion)
{
    // No uuid means every device. Alarms accept that choice, but the settings element needs a
    // specific device and answers with null, so its callers must be ready to receive nothing.
    const EquipoElegido todos{QString(), std::nullopt};
    const EquipoElegido uno{u"Cámara"_s, u"ctrl-a"_s};
    EXPECT_EQ(::Insercion::ajustes(todos, hd), nullptr);
    const auto a = std::static_pointer_cast<const ElementoAjustes>(::Insercion::ajustes(uno, hd));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->equipos(), (QList<EquipoAlarmas>{{u"ctrl-a"_s, u"Cámara"_s}}));
    const auto h = std::static_pointer_cast<const ElementoAlarmas>(::Insercion::alarmas(todos, hd));
    EXPECT_FALSE(h->controlUuid());
    EXPECT_TRUE(h->equipo().isEmpty());
    const auto c = std::static_pointer_cast<const ElementoConexion>(::Insercion::conexion(uno, hd));
    EXPECT_EQ(c->controlUuid(), std::optional<QString>(u"ctrl-a"_s));
    EXPECT_EQ(c->equipo(), u"Cámara"_s);

    // Without a location the map still gets created, with a fixed centre, a wide zoom and no pins.
    // With one, it gains a pin carrying the installation id and zooms in from 5.6 to 13.
    const auto sin = std::static_pointer_cast<const ElementoMapa>(::Insercion::mapa(std::nullopt, hd));
    EXPECT_TRUE(sin->pines().isEmpty());
    EXPECT_EQ(sin->lat(), 40.2);
    EXPECT_EQ(sin->lng(), -3.7);
    EXPECT_EQ(sin->zoom(), 5.6);
    const UbicacionInstalacion u{42, 41.5, 2.1, u"Nave"_s};
    const auto con = std::static_pointer_cast<const ElementoMapa>(::Insercion::mapa(u, hd));
    ASSERT_EQ(con->pines().size(), 1);
    EXPECT_EQ(con->pines()[0].etiqueta(), u"Nave"_s);
    EXPECT_EQ(con->pines()[0].instalacionId(), std::optional<qint64>(42));
    EXPECT_EQ(con->pines()[0].color(), 0xFFBE2918);
    EXPECT_EQ(con->zoom(), 13);
    const auto t = std::static_pointer_cast<const ElementoTiempo>(::Insercion::tiempo(std::nullopt, hd));
    // The weather element falls back to the same latitude as the map, and its place name stays
    // empty rather than showing an invented one.
    EXPECT_EQ(t->lat(), 40.2);
    EXPECT_TRUE(t->lugar().isEmpty());
    EXPECT_EQ(std::static_pointer_cast<const ElementoTiempo>(::Insercion::tiempo(u, hd))->lugar(), u"Nave"_s);
}
