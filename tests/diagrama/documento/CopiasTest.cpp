// Operaciones de copia de todos los tipos de elemento, reasignación de copias, colocación en huecos
// y copias propias de cada tipo.

#include "Diagrama/Documento/ColocarEnContenedores.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Documento/EntradaLeyenda.h"
#include "Diagrama/Documento/ReasignarCopias.h"
#include "UtilDiagrama.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace CopiasPrueba {

PunteroElemento leer(const std::string& texto)
{
    return ElementoDiagrama::desdeJson(UtilDiagrama::json(texto));
}

template <typename T> std::shared_ptr<const T> como(const PunteroElemento& e)
{
    return std::static_pointer_cast<const T>(e);
}

const std::string comunes =
    R"("id":"e","marco":{"x":5,"y":6,"ancho":50,"alto":60,"rotacion":10},"grupo":"g","nombreCapa":"capa","estados":[{"operador":"mayor","valor":1}],)"
    R"("animEntrada":{"tipo":"zoom"},"animSalida":{"tipo":"fundido"},"animContinua":{"tipo":"latir"},"contenedor":"k","hueco":2)";

struct CasoTipo
{
    std::string tipo;
    std::string propias = {};
};

class CopiasDeCadaTipo : public ::testing::TestWithParam<CasoTipo>
{
protected:
    PunteroElemento elemento() const
    {
        const auto& c = GetParam();
        return leer("{" + comunes + R"(,"tipo":")" + c.tipo + "\"" +
                    (c.propias.empty() ? "" : "," + c.propias) + "}");
    }
    bool sinHueco() const { return GetParam().tipo == "contenedor" || GetParam().tipo == "tuberia"; }
};

TEST_P(CopiasDeCadaTipo, CambianSoloSuCampo)
{
    const PunteroElemento e = elemento();
    ASSERT_EQ(e->tipo().toStdString(), GetParam().tipo);
    const std::string propias = e->datosToJson().dump();
    const auto igualSalvo = [&](const PunteroElemento& copia) {
        EXPECT_EQ(copia->clase(), e->clase());
        EXPECT_EQ(copia->tipo(), e->tipo());
        EXPECT_EQ(copia->datosToJson().dump(), propias);
    };
    EXPECT_EQ(sinHueco(), !e->enContenedor());

    EstiloCaja caja = EstiloCaja().copyWith({.relleno = 0xFF00FF00});
    auto c = e->conCaja(caja);
    igualSalvo(c);
    EXPECT_EQ(c->caja(), caja);
    EXPECT_EQ(c->id(), e->id());
    EXPECT_EQ(c->grupo(), e->grupo());

    c = e->conEstados({});
    igualSalvo(c);
    EXPECT_TRUE(c->estados().isEmpty());
    EXPECT_EQ(c->marco(), e->marco());

    c = e->conBloqueo(true);
    igualSalvo(c);
    EXPECT_TRUE(c->bloqueado());

    const auto a = e->conIdNuevo();
    const auto b = e->conIdNuevo();
    igualSalvo(a);
    EXPECT_NE(a->id(), e->id());
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(a->estados().size(), 1);
    EXPECT_EQ(a->grupo(), e->grupo());
    EXPECT_EQ(a->contenedor(), e->contenedor());
    EXPECT_EQ(a->hueco(), e->hueco());

    c = e->enHueco(u"otro"_s, 3);
    igualSalvo(c);
    if (sinHueco()) {
        EXPECT_FALSE(c->contenedor().has_value());
        EXPECT_FALSE(c->hueco().has_value());
    } else {
        EXPECT_EQ(c->contenedor(), u"otro"_s);
        EXPECT_EQ(c->hueco(), 3);
    }
    c = e->enHueco(u"otro"_s, std::nullopt);
    EXPECT_FALSE(c->contenedor().has_value());
    EXPECT_FALSE(c->hueco().has_value());
    c = e->enHueco(std::nullopt, 4);
    EXPECT_FALSE(c->enContenedor());

    const AnimacionElemento otra(TipoAnimacion::girar, VelocidadAnimacion::lenta);
    c = e->conAnimaciones(false, true, otra, otra);
    igualSalvo(c);
    EXPECT_EQ(c->animEntrada()->tipo(), TipoAnimacion::zoom);
    EXPECT_EQ(c->animSalida()->tipo(), TipoAnimacion::girar);
    c = e->conAnimaciones(true, true);
    EXPECT_FALSE(c->animEntrada().has_value());
    EXPECT_FALSE(c->animSalida().has_value());
    EXPECT_TRUE(c->animContinua().has_value());

    c = e->conGrupo(std::nullopt);
    igualSalvo(c);
    EXPECT_FALSE(c->grupo().has_value());
    EXPECT_EQ(e->conGrupo(u"h"_s)->grupo(), u"h"_s);

    c = e->conNombreCapa(QString());
    igualSalvo(c);
    EXPECT_TRUE(c->nombreCapa().isEmpty());
    EXPECT_FALSE(c->aJson().contains("nombreCapa"));

    c = e->conAnimContinua(std::nullopt);
    igualSalvo(c);
    EXPECT_FALSE(c->animContinua().has_value());

    // El original no cambia.
    EXPECT_EQ(e->nombreCapa(), u"capa"_s);
    EXPECT_TRUE(e->animEntrada().has_value());

    // conMarco: el contenedor nunca gira; la tubería ajusta sus puntos y tampoco gira.
    const Marco nuevo(100, 200, 30, 40, 30);
    c = e->conMarco(nuevo);
    EXPECT_EQ(c->clase(), e->clase());
    if (GetParam().tipo == "contenedor") {
        EXPECT_EQ(c->marco(), Marco(100, 200, 30, 40, 0));
    } else if (GetParam().tipo == "tuberia") {
        EXPECT_EQ(c->marco(), Marco(100, 200, 30, 40, 0));
    } else {
        EXPECT_EQ(c->marco(), nuevo);
        EXPECT_EQ(c->datosToJson().dump(), propias);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, CopiasDeCadaTipo,
    ::testing::Values(CasoTipo{"texto", R"("texto":"T")"}, CasoTipo{"tuberia"},
                      CasoTipo{"imagen", R"("url":"a.png")"},
                      CasoTipo{"parametro", R"("controlUuid":"u","parametroId":1)"}, CasoTipo{"modelo3d"},
                      CasoTipo{"boton", R"("texto":"B")"}, CasoTipo{"icono", R"("icono":{"icono":"i"})"},
                      CasoTipo{"leyenda", R"("entradas":[{"tipo":"punto"}])"},
                      CasoTipo{"html", R"("ruta":"r")"}, CasoTipo{"forma", R"("figura":"rombo")"},
                      CasoTipo{"contenedor", R"("huecos":6)"}, CasoTipo{"alarmas"}, CasoTipo{"grafica"},
                      CasoTipo{"mapa"}, CasoTipo{"carrusel"}, CasoTipo{"tarjeta", R"("titulo":"T")"},
                      CasoTipo{"diagnostico"}, CasoTipo{"ajustes"}, CasoTipo{"conexion"}, CasoTipo{"tiempo"},
                      CasoTipo{"vencimiento"}, CasoTipo{"futuro", R"("x":1,"y":[1,2])"}),
    [](const auto& info) { return info.param.tipo; });

TEST(ReasignarCopias, AnclajesYHuecos)
{
    const auto tuberia = leer(
        R"({"id":"t","tipo":"tuberia","puntos":[[0,0],[10,10]],"inicio":{"elemento":"A","fx":0.2,"fy":0.3,"puerto":4},"fin":{"elemento":"B","fx":1,"fy":1}})");
    const auto miembro = leer(R"({"id":"m","tipo":"texto","contenedor":"C","hueco":3,"grupo":"g"})");
    const auto suelto = leer(R"({"id":"s","tipo":"texto"})");
    const QHash<QString, QString> nuevos{{u"A"_s, u"A2"_s}, {u"C"_s, u"C2"_s}};
    const auto r = reasignarCopias({tuberia, miembro, suelto}, nuevos);
    ASSERT_EQ(r.size(), 3);
    const auto t = como<ElementoTuberia>(r[0]);
    ASSERT_TRUE(t->inicio().has_value());
    EXPECT_EQ(*t->inicio(), AnclajeTuberia(u"A2"_s, 0.2, 0.3, std::nullopt, 4));
    EXPECT_FALSE(t->fin().has_value());
    EXPECT_EQ(t->puntos(), como<ElementoTuberia>(tuberia)->puntos());
    EXPECT_EQ(r[1]->contenedor(), u"C2"_s);
    EXPECT_EQ(r[1]->hueco(), 3);
    EXPECT_EQ(r[1]->grupo(), u"g"_s);
    EXPECT_EQ(r[2], suelto);
    EXPECT_EQ(r[0]->id(), u"t"_s);

    const auto vacio = reasignarCopias({tuberia, miembro}, {});
    EXPECT_FALSE(como<ElementoTuberia>(vacio[0])->inicio().has_value());
    EXPECT_FALSE(como<ElementoTuberia>(vacio[0])->fin().has_value());
    EXPECT_FALSE(vacio[1]->enContenedor());
    EXPECT_TRUE(reasignarCopias({}, nuevos).isEmpty());
}

TEST(CopiasPropias, TuberiaCachesDeRuta)
{
    const auto t = como<ElementoTuberia>(leer(R"({"id":"t","tipo":"tuberia","inicio":{"elemento":"a"}})"))
                       ->copyWith({.rutaBruta = QList<QPointF>{{1, 1}},
                                   .indicesRuta = QList<int>{0},
                                   .cruces = QList<QPointF>{{2, 2}}});
    const auto color = t->copyWith({.color = 0xFF000000});
    EXPECT_EQ(color->rutaBruta(), t->rutaBruta());
    EXPECT_EQ(color->indicesRuta(), t->indicesRuta());
    EXPECT_EQ(color->cruces(), t->cruces());
    const auto puntos = t->copyWith({.puntos = QList<QPointF>{{0, 0}, {5, 5}}});
    EXPECT_FALSE(puntos->rutaBruta().has_value());
    EXPECT_FALSE(puntos->indicesRuta().has_value());
    EXPECT_TRUE(puntos->cruces().isEmpty());
    const auto conRuta =
        t->copyWith({.puntos = QList<QPointF>{{0, 0}, {5, 5}}, .rutaBruta = QList<QPointF>{{9, 9}}});
    EXPECT_EQ(conRuta->rutaBruta(), QList<QPointF>({{9, 9}}));
    EXPECT_FALSE(conRuta->indicesRuta().has_value());
    const auto libre = t->copyWith({.inicio = AnclajeTuberia(u"b"_s, 0, 0), .quitarInicio = true});
    EXPECT_FALSE(libre->inicio().has_value());
    EXPECT_FALSE(libre->rutaBruta().has_value());
}

TEST(CopiasPropias, TuberiaConMarco)
{
    const auto t = como<ElementoTuberia>(leer(
        R"({"id":"t","tipo":"tuberia","marco":{"x":10,"y":20,"ancho":100,"alto":50},"puntos":[[10,20],[110,70]]})"));
    const auto escalada = como<ElementoTuberia>(t->conMarco(Marco(0, 0, 200, 25, 45)));
    EXPECT_EQ(escalada->puntos(), QList<QPointF>({{0, 0}, {200, 25}}));
    EXPECT_EQ(escalada->marco().rotacion(), 0);
    // Desde un marco de ancho 0 las distancias horizontales se conservan.
    const auto plana = como<ElementoTuberia>(t->copyWith({.comunes = {.marco = Marco(10, 20, 0, 50, 30)}}));
    const auto movida = como<ElementoTuberia>(plana->conMarco(Marco(15, 20, 80, 100)));
    EXPECT_EQ(movida->puntos(), QList<QPointF>({{15, 20}, {115, 120}}));
    EXPECT_EQ(movida->marco().rotacion(), 0);
}

TEST(CopiasPropias, Tarjeta)
{
    const auto t = como<ElementoTarjeta>(leer(
        R"({"id":"abc","tipo":"tarjeta","marco":{"x":1,"y":2,"ancho":3,"alto":4},"modelo3D":"m.glb","vista3D":{"orbita":"0deg"},"accion":{"tipo":"volver"},"contrasena":{"huella":"h"}})"));
    EXPECT_FALSE(t->copyWith({.modelo3D = u"otro.glb"_s})->vista3D().has_value());
    EXPECT_TRUE(t->copyWith({.modelo3D = u"m.glb"_s})->vista3D().has_value());
    EXPECT_TRUE(t->copyWith({.titulo = u"T"_s})->vista3D().has_value());
    const auto sinAccion = t->copyWith({.quitarAccion = true});
    EXPECT_FALSE(sinAccion->accion().has_value());
    EXPECT_FALSE(sinAccion->contrasena().has_value());
    const auto modelo = t->elemento3D();
    EXPECT_EQ(modelo->id(), u"abc_3d"_s);
    EXPECT_EQ(modelo->marco(), t->marco());
    EXPECT_FALSE(modelo->interactivo());
    EXPECT_TRUE(modelo->puntos().isEmpty());
    EXPECT_EQ(modelo->url(), u"m.glb"_s);
    EXPECT_EQ(modelo->encuadre()->orbita(), u"0deg"_s);
}

TEST(CopiasPropias, AlarmasEquipos)
{
    const auto a = como<ElementoAlarmas>(leer(R"({"tipo":"alarmas"})"));
    const auto tres = a->conEquipos({{u"d1"_s, u"A"_s}, {u"d2"_s, u"B"_s}, {u"d1"_s, u"C"_s}});
    EXPECT_EQ(tres->controlUuid(), u"d1"_s);
    EXPECT_EQ(tres->otrosEquipos(), QList<EquipoAlarmas>({{u"d2"_s, u"B"_s}}));
    EXPECT_EQ(tres->nombreEquipos(), u"A y B"_s);
    const auto vacio = tres->conEquipos({});
    EXPECT_FALSE(vacio->controlUuid().has_value());
    EXPECT_TRUE(vacio->equipo().isEmpty());
    EXPECT_TRUE(vacio->equipos().isEmpty());
    EXPECT_TRUE(vacio->nombreEquipos().isEmpty());
    const auto cuatro =
        a->conEquipos({{u"1"_s, u"A"_s}, {u"2"_s, u"B"_s}, {u"3"_s, u"C"_s}, {u"4"_s, u"D"_s}});
    EXPECT_EQ(cuatro->nombreEquipos(), u"A y 3 más"_s);
    const auto blanco = a->conEquipos({{u"1"_s, u"  "_s}, {u"2"_s, u"B"_s}, {u"3"_s, u" C "_s}});
    EXPECT_EQ(blanco->nombreEquipos(), u"B y C"_s);
    EXPECT_FALSE(tres->copyWith({.controlUuid = u"x"_s, .todosLosEquipos = true})->controlUuid().has_value());
    EXPECT_NE(EquipoAlarmas({u"d"_s, u"A"_s}), EquipoAlarmas({u"d"_s, u"B"_s}));
    const auto c = como<ElementoConexion>(leer(R"({"tipo":"conexion","controlUuid":"d","equipo":"E"})"));
    const auto todos = c->copyWith({.controlUuid = u"y"_s, .todosLosEquipos = true});
    EXPECT_TRUE(todos->equipo().isEmpty());
    EXPECT_FALSE(todos->datosToJson().contains("controlUuid"));
}

TEST(CopiasPropias, GraficaMapaFormaTiempoLeyenda)
{
    const auto g = como<ElementoGrafica>(leer(R"({"tipo":"grafica","iconoCentro":"i","reparto":"estados"})"));
    EXPECT_FALSE(g->copyWith({.iconoCentro = u"j"_s, .quitarIconoCentro = true})->iconoCentro().has_value());
    EXPECT_FALSE(g->porEstados());
    EXPECT_TRUE(g->copyWith({.forma = FormaGrafica::circular})->porEstados());
    const auto gruesa = g->copyWith({.grosorLinea = 50.0});
    EXPECT_EQ(gruesa->grosorLinea(), 50.0);
    EXPECT_EQ(como<ElementoGrafica>(ElementoDiagrama::desdeJson(gruesa->aJson()))->grosorLinea(), 20.0);
    const SerieGrafica s(ReferenciaParametro::deCalculado(u"k"_s, u"Media"_s), 1, u"  "_s);
    EXPECT_EQ(s.nombreVisible(), u"Media"_s);
    EXPECT_EQ(SerieGrafica(ReferenciaParametro::deCalculado(u"k"_s), 1, u" "_s).nombreVisible(), u"Serie"_s);
    EXPECT_EQ(SerieGrafica(ReferenciaParametro::deCalculado(u"k"_s), 1, u" a "_s).nombreVisible(), u" a "_s);

    const PinMapa pin(u"p"_s, 1, 2, u"E"_s, IconoAsignado(u"i"_s), 5, 12);
    const PinMapa copia = pin.copyWith({.icono = IconoAsignado(u"j"_s), .lat = 3.0, .quitarIcono = true});
    EXPECT_FALSE(copia.icono().has_value());
    EXPECT_EQ(copia.id(), u"p"_s);
    EXPECT_EQ(copia.instalacionId(), 12);
    EXPECT_EQ(copia.lat(), 3.0);
    EXPECT_EQ(PinMapa(u"p"_s, 1, 2).aJson().dump(),
              R"({"id":"p","lat":1.0,"lng":2.0,"etiqueta":"","color":4290652440})");

    const auto f = como<ElementoForma>(
        leer(R"({"tipo":"forma","patron":{"tipo":"rayas"},"degradado":{"colores":[1,2]}})"));
    EXPECT_FALSE(f->copyWith({.patron = PatronRelleno(), .quitarPatron = true})->patron().has_value());
    const auto sinDegradado = f->copyWith({.quitarDegradado = true});
    EXPECT_FALSE(sinDegradado->degradado().has_value());
    EXPECT_TRUE(sinDegradado->patron().has_value());

    const auto t = como<ElementoTiempo>(leer(R"({"tipo":"tiempo","interior":{"calculadoId":"c"}})"));
    EXPECT_FALSE(t->copyWith({.interior = ReferenciaParametro::deCalculado(u"d"_s), .quitarInterior = true})
                     ->interior()
                     .has_value());

    const EntradaLeyenda entrada =
        EntradaLeyenda::desdeJson(UtilDiagrama::json(R"({"tipo":"linea","tuberia":"t","variante":"v"})"));
    EXPECT_FALSE(entrada.copyWith({.tuberia = u"u"_s, .quitarTuberia = true}).tuberia().has_value());
    EXPECT_FALSE(entrada.copyWith({.quitarVariante = true}).variante().has_value());
}

TEST(CopiasPropias, ContenedorYHojas)
{
    const auto k = como<ElementoContenedor>(leer(
        R"({"tipo":"contenedor","huecos":6,"columnas":2,"uniones":[[0,1]],"hojas":[{"huecos":2}],"posicionPestanas":"derecha"})"));
    const auto una = k->copyWith({.hojas = QList<HojaContenedor>{k->hojas().first()}});
    EXPECT_FALSE(una->conHojas());
    EXPECT_FALSE(una->datosToJson().contains("posicionPestanas"));
    EXPECT_EQ(una->uniones(), k->uniones());
    EXPECT_EQ(k->copyWith({.hojas = QList<HojaContenedor>{}})->hojas(), k->hojas());
    const auto muchas =
        k->copyWith({.hojas = QList<HojaContenedor>{HojaContenedor(u"A"_s, 99), HojaContenedor(u"B"_s, 0)}});
    EXPECT_EQ(muchas->huecos(), 48);
    EXPECT_EQ(muchas->hojas()[1].huecos(), 1);
    EXPECT_FALSE(muchas->columnas().has_value());

    const HojaContenedor h = k->hojas().first();
    EXPECT_TRUE(h.copyWith({.columnas = 3}).uniones().isEmpty());
    EXPECT_TRUE(h.copyWith({.columnasAuto = true}).uniones().isEmpty());
    EXPECT_EQ(h.copyWith({.huecos = 6}).uniones(), h.uniones());
    EXPECT_EQ(h.copyWith({.columnas = 2}).uniones(), h.uniones());
    EXPECT_EQ(h.copyWith({.huecos = 100}).huecos(), 48);
    const CondicionHoja cond(ReferenciaParametro::deCalculado(u"c"_s));
    EXPECT_FALSE(h.copyWith({.quitarVisibleSi = true, .visibleSi = cond}).visibleSi().has_value());
    EXPECT_FALSE(cond.cumple(std::nullopt));
    EXPECT_TRUE(cond.cumple(1.0005));
    EXPECT_FALSE(cond.copyWith({.quitarValor2 = true, .valor2 = Numero::entero(4)}).valor2().has_value());
}

// Colocación de los miembros en sus huecos.

PantallaDiagrama pantalla(const QList<std::string>& elementos)
{
    QList<PunteroElemento> lista;
    for (const auto& e : elementos)
        lista.append(leer(e));
    return PantallaDiagrama().copyWith({.elementos = lista});
}

// Contenedor de 2 hojas de 4 (o `segunda`) huecos en 400 x 200, sin margen ni separación: la primera
// hoja es una rejilla de 2 x 2 de celdas de 200 x 100 sobre la tira de pestañas.
std::string contenedorK(int segunda = 4, const std::string& extra = "")
{
    return R"({"id":"K","tipo":"contenedor","marco":{"x":0,"y":0,"ancho":400,"alto":200},"huecos":4,"columnas":2,"separacion":0,"margen":0,"hojas":[{"huecos":)" +
           std::to_string(segunda) + R"(,"columnas":2}])" + extra + "}";
}

TEST(Colocacion, SinContenedoresEsLaMismaPantalla)
{
    const auto p =
        pantalla({R"({"id":"a","tipo":"texto"})", R"({"id":"b","tipo":"texto","contenedor":"K"})"});
    const auto r = colocarEnContenedores(p);
    EXPECT_EQ(r.elementos().constData(), p.elementos().constData());
    const auto bien = colocarEnContenedores(
        pantalla({contenedorK(), R"({"id":"m","tipo":"texto","contenedor":"K","hueco":1})"}));
    EXPECT_EQ(colocarEnContenedores(bien).elementos().constData(), bien.elementos().constData());
}

TEST(Colocacion, AjustaSueltaYOrdena)
{
    const auto p = pantalla({
        R"({"id":"a","tipo":"texto","marco":{"x":7,"y":7,"ancho":7,"alto":7,"rotacion":45},"contenedor":"K","hueco":1,"animEntrada":{"tipo":"zoom"}})",
        R"({"id":"b","tipo":"texto","marco":{"x":8,"y":8},"contenedor":"K","hueco":1})",
        R"({"id":"c","tipo":"texto","marco":{"x":9},"contenedor":"Z","hueco":0})",
        R"({"id":"d","tipo":"texto","contenedor":"K","hueco":9})",
        R"({"id":"t","tipo":"texto","contenedor":"a","hueco":0})",
        contenedorK(),
    });
    const auto r = colocarEnContenedores(p);
    QStringList orden;
    for (const auto& e : r.elementos())
        orden.append(e->id());
    EXPECT_EQ(orden, QStringList({u"K"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"t"_s}));
    const auto& a = r.elementos()[1];
    // Con la tira de pestañas abajo el área tiene 149.4 de alto: celdas de 75.
    EXPECT_EQ(a->marco(), Marco(200, 0, 200, 75, 0));
    EXPECT_FALSE(a->animEntrada().has_value());
    for (qsizetype i = 2; i < r.elementos().size(); ++i)
        EXPECT_FALSE(r.elementos()[i]->enContenedor()) << i;
    EXPECT_EQ(r.elementos()[2]->marco().x(), 8);
    EXPECT_EQ(r.elementos()[3]->marco().x(), 9);
}

TEST(Colocacion, HuecoDeLaSegundaHoja)
{
    const std::string miembro = R"({"id":"m","tipo":"texto","contenedor":"K","hueco":9})";
    EXPECT_FALSE(colocarEnContenedores(pantalla({contenedorK(4), miembro})).elementos()[1]->enContenedor());
    const auto r = colocarEnContenedores(pantalla({contenedorK(8), miembro}));
    const auto& m = r.elementos()[1];
    ASSERT_TRUE(m->enContenedor());
    const auto k = como<ElementoContenedor>(r.elementos()[0]);
    const Rectangulo celda = k->rectsHoja(1)[5];
    EXPECT_EQ(m->marco(), Marco(celda.izquierda, celda.arriba, celda.ancho(), celda.alto(), 0));
}

TEST(Colocacion, AnimacionesSeQuitanAunqueElMarcoYaCoincida)
{
    const auto base = colocarEnContenedores(
        pantalla({contenedorK(), R"({"id":"m","tipo":"texto","contenedor":"K","hueco":0})"}));
    const auto conAnimacion =
        base.elementos()[1]->conAnimaciones(true, true, AnimacionElemento(), AnimacionElemento());
    const auto r = colocarEnContenedores(
        base.copyWith({.elementos = QList<PunteroElemento>{base.elementos()[0], conAnimacion}}));
    EXPECT_FALSE(r.elementos()[1]->animEntrada().has_value());
    EXPECT_FALSE(r.elementos()[1]->animSalida().has_value());
    EXPECT_EQ(r.elementos()[1]->marco(), conAnimacion->marco());
}

TEST(Colocacion, LibresConservanMarcoYHueco)
{
    const auto p = pantalla(
        {contenedorK(),
         R"({"id":"m","tipo":"texto","marco":{"x":3},"contenedor":"K","hueco":0,"animEntrada":{"tipo":"zoom"}})",
         R"({"id":"n","tipo":"texto","contenedor":"K","hueco":0})"});
    const auto r = colocarEnContenedores(p, {u"m"_s});
    EXPECT_EQ(r.elementos()[1], p.elementos()[1]);
    EXPECT_FALSE(r.elementos()[2]->enContenedor());
}

TEST(Colocacion, HuecoAbsorbidoTomaLaCeldaUnida)
{
    const auto r = colocarEnContenedores(pantalla(
        {contenedorK(4, R"(,"uniones":[[0,1]])"), R"({"id":"m","tipo":"texto","contenedor":"K","hueco":1})",
         R"({"id":"n","tipo":"texto","contenedor":"K","hueco":0})"}));
    ASSERT_TRUE(r.elementos()[1]->enContenedor());
    EXPECT_EQ(r.elementos()[1]->marco(), Marco(0, 0, 400, 75, 0));
    EXPECT_EQ(r.elementos()[1]->marco(), r.elementos()[2]->marco());
}

TEST(Colocacion, ContenedorAntesDeSusMiembrosNoSeMueve)
{
    const auto p = pantalla({R"({"id":"x","tipo":"texto"})", contenedorK(), R"({"id":"y","tipo":"texto"})",
                             R"({"id":"m","tipo":"texto","contenedor":"K","hueco":0})"});
    const auto r = colocarEnContenedores(p);
    EXPECT_EQ(r.elementos()[1]->id(), u"K"_s);
}

// Guardar resta 100000 a la x de los miembros de hojas posteriores; leer los devuelve a su celda.
TEST(Colocacion, DesplazamientoAlGuardarYLeer)
{
    const std::string texto =
        R"({"pantallas":[{"id":"p","elementos":[)" + contenedorK() +
        R"(,{"id":"m5","tipo":"texto","contenedor":"K","hueco":5},{"id":"m3","tipo":"texto","contenedor":"K","hueco":3}]}]})";
    const auto d = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    ASSERT_TRUE(d.ok());
    const auto& elementos = d->pantallas().first().elementos();
    const auto k = como<ElementoContenedor>(elementos[0]);
    const Rectangulo celda5 = k->rects()[5];
    EXPECT_EQ(elementos[1]->marco().x(), celda5.izquierda);
    const auto escrito = d->aJson();
    const auto& guardados = escrito["pantallas"][0]["elementos"];
    EXPECT_EQ(guardados[1]["marco"]["x"].get<double>(), celda5.izquierda - 100000);
    EXPECT_EQ(guardados[2]["marco"]["x"].get<double>(), elementos[2]->marco().x());
    EXPECT_EQ(d->aTexto().toStdString(), escrito.dump());
    const auto releido = Diagrama::desdeJson(escrito);
    EXPECT_EQ(releido.pantallas().first().elementos()[1]->marco().x(), celda5.izquierda);
    // Sin el contenedor, el miembro se suelta y se queda en la x desplazada.
    nlohmann::ordered_json sinContenedor = escrito;
    auto& lista = sinContenedor["pantallas"][0]["elementos"];
    lista.erase(lista.begin());
    const auto suelto = Diagrama::desdeJson(sinContenedor).pantallas().first().elementos().first();
    EXPECT_FALSE(suelto->enContenedor());
    EXPECT_EQ(suelto->marco().x(), celda5.izquierda - 100000);
}

} // namespace CopiasPrueba
