// Los comandos de la selección como tabla: dónde quedan los marcos al alinear y repartir (los bloqueados
// quietos), el orden de dibujo al mover de capa, y lo que devuelven borrar, agrupar, copiar y pegar: la
// selección nueva, la clave con que se juntan los pasos y cuándo no hacen nada.

#include "Diagrama/Edicion/ComandosSeleccion.h"
#include "ApoyoEdicion.h"

#include "NombreCaso.h"

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace ComandosSeleccionTestInterno {

// A (0,0 100×50), B (200,30 50×50), C bloqueado (400,100 100×100), D (700,0 20×20).
Diagrama cuatro()
{
    return leer(documento(pantalla("p1", "P",
                                   texto("A", 0, 0) + "," + texto("B", 200, 30, 50, 50) + "," +
                                       texto("C", 400, 100, 100, 100, R"(,"bloqueado":true)") + "," +
                                       texto("D", 700, 0, 20, 20))));
}

QPointF en(const ResultadoEdicion& r, const QString& id)
{
    const PunteroElemento e = buscar(*r.diagrama->pantalla(u"p1"_s), id);
    return {e->marco().x(), e->marco().y()};
}

struct CasoAlinear
{
    std::string nombre;
    AlineacionGrupo modo{};
    QPointF a, b;
};

struct CasoCapa
{
    std::string nombre;
    QStringList seleccion;
    bool alFondo = false;
    bool alFrente = false;
    int paso = 0;
    // Vacío: nada cambia.
    QStringList orden;
};

} // namespace ComandosSeleccionTestInterno

using ComandosSeleccionTestInterno::CasoAlinear;
using ComandosSeleccionTestInterno::CasoCapa;

class AlinearComando : public PruebaEditor, public testing::WithParamInterface<CasoAlinear>
{
};

// La caja de A, B y C va de (0,0) a (500,200); C, bloqueado, no se mueve pero cuenta.
TEST_P(AlinearComando, SobreLaCajaQueLosUne)
{
    using namespace ComandosSeleccionTestInterno;
    const CasoAlinear& caso = GetParam();
    const ResultadoEdicion r =
        Edicion::alinear(estadoDe(cuatro(), u"p1"_s, {u"A"_s, u"B"_s, u"C"_s}), caso.modo);
    ASSERT_TRUE(r.diagrama);
    EXPECT_EQ(en(r, u"A"_s), caso.a);
    EXPECT_EQ(en(r, u"B"_s), caso.b);
    EXPECT_EQ(en(r, u"C"_s), QPointF(400, 100));
    EXPECT_EQ(en(r, u"D"_s), QPointF(700, 0));
    EXPECT_FALSE(r.seleccion);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, AlinearComando,
    testing::Values(CasoAlinear{"izquierda", AlineacionGrupo::izquierda, {0, 0}, {0, 30}},
                    CasoAlinear{"centroHorizontal", AlineacionGrupo::centroHorizontal, {200, 0}, {225, 30}},
                    CasoAlinear{"derecha", AlineacionGrupo::derecha, {400, 0}, {450, 30}},
                    CasoAlinear{"arriba", AlineacionGrupo::arriba, {0, 0}, {200, 0}},
                    CasoAlinear{"centroVertical", AlineacionGrupo::centroVertical, {0, 75}, {200, 75}},
                    CasoAlinear{"abajo", AlineacionGrupo::abajo, {0, 150}, {200, 150}}),
    NombreCaso());

class CapaComando : public PruebaEditor, public testing::WithParamInterface<CasoCapa>
{
};

TEST_P(CapaComando, OrdenDeDibujo)
{
    using namespace ComandosSeleccionTestInterno;
    const CasoCapa& caso = GetParam();
    const ResultadoEdicion r = Edicion::moverCapa(estadoDe(cuatro(), u"p1"_s, caso.seleccion), caso.alFondo,
                                                  caso.alFrente, caso.paso);
    if (caso.orden.isEmpty()) {
        EXPECT_TRUE(r.vacio());
        return;
    }
    EXPECT_EQ(idsEn(r), caso.orden);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, CapaComando,
    testing::Values(
        CasoCapa{"alFrente", {u"A"_s, u"C"_s}, false, true, 0, {u"B"_s, u"D"_s, u"A"_s, u"C"_s}},
        CasoCapa{"alFondo", {u"D"_s, u"B"_s}, true, false, 0, {u"B"_s, u"D"_s, u"A"_s, u"C"_s}},
        CasoCapa{"unoArriba", {u"A"_s}, false, false, 1, {u"B"_s, u"A"_s, u"C"_s, u"D"_s}},
        // Dos seguidos suben juntos: ninguno salta sobre el otro.
        CasoCapa{"dosSeguidosArriba", {u"B"_s, u"C"_s}, false, false, 1, {u"A"_s, u"D"_s, u"B"_s, u"C"_s}},
        CasoCapa{"elDeArribaNoSube", {u"D"_s}, false, false, 1, {}},
        CasoCapa{"elDeAbajoNoBaja", {u"A"_s}, false, false, -1, {}},
        CasoCapa{"sinPaso", {u"A"_s}, false, false, 0, {}}, CasoCapa{"sinSeleccion", {}, false, true, 0, {}},
        CasoCapa{"yaAlFrente", {u"D"_s}, false, true, 0, {}}),
    NombreCaso());

TEST_F(PruebaEditor, RepartirDejaHuecosIgualesEntreLosExtremos)
{
    using namespace ComandosSeleccionTestInterno;
    // A (0..100), B (200..250), D (700..720): 720 − 170 de tamaños = 550, dos huecos de 275.
    const ResultadoEdicion r =
        Edicion::distribuir(estadoDe(cuatro(), u"p1"_s, {u"D"_s, u"A"_s, u"B"_s}), true);
    ASSERT_TRUE(r.diagrama);
    EXPECT_EQ(en(r, u"A"_s), QPointF(0, 0));
    EXPECT_EQ(en(r, u"B"_s), QPointF(375, 30));
    EXPECT_EQ(en(r, u"D"_s), QPointF(700, 0));
    EXPECT_TRUE(Edicion::distribuir(estadoDe(cuatro(), u"p1"_s, {u"A"_s, u"B"_s}), true).vacio());
}

TEST_F(PruebaEditor, LosResultadosLlevanSuSeleccionYSuClave)
{
    using namespace ComandosSeleccionTestInterno;
    const EstadoEdicion dos = estadoDe(cuatro(), u"p1"_s, {u"A"_s, u"B"_s});
    // Borrar vacía la selección; duplicar selecciona las copias, que van al final.
    const ResultadoEdicion borrado = Edicion::borrarSeleccion(dos);
    EXPECT_EQ(idsEn(borrado), (QStringList{u"C"_s, u"D"_s}));
    EXPECT_EQ(borrado.seleccion, QStringList{});
    const ResultadoEdicion copia = Edicion::duplicarSeleccion(dos);
    ASSERT_EQ(copia.seleccion->size(), 2);
    EXPECT_EQ(idsEn(copia).mid(4), *copia.seleccion);
    EXPECT_EQ(en(copia, copia.seleccion->first()), QPointF(24, 24));
    // Las flechas del teclado juntan sus pasos por los ids que mueven (C está bloqueado y no cuenta).
    const ResultadoEdicion flechas =
        Edicion::desplazarSeleccion(estadoDe(cuatro(), u"p1"_s, {u"B"_s, u"C"_s}), 1, 0);
    EXPECT_EQ(flechas.agrupar, u"flechas_B"_s);
    EXPECT_EQ(en(flechas, u"C"_s), QPointF(400, 100));
    EXPECT_TRUE(Edicion::desplazarSeleccion(estadoDe(cuatro(), u"p1"_s, {u"C"_s}), 1, 0).vacio());
    // Renombrar junta por elemento, y sin cambio no hace nada.
    EXPECT_EQ(Edicion::renombrarElemento(dos, u"A"_s, u"Sala"_s).agrupar, u"nombre_A"_s);
    EXPECT_TRUE(Edicion::renombrarElemento(dos, u"zz"_s, u"Sala"_s).vacio());
}

TEST_F(PruebaEditor, AgruparYBloquear)
{
    using namespace ComandosSeleccionTestInterno;
    // Agrupar deja los miembros juntos en la capa del más alto: A y C alrededor de B.
    const Edicion::ResultadoGrupo g = Edicion::agrupar(estadoDe(cuatro(), u"p1"_s, {u"A"_s, u"C"_s}));
    ASSERT_TRUE(g.grupo);
    EXPECT_EQ(g.grupo->nombre(), u"Grupo 1"_s);
    EXPECT_EQ(idsEn(g.edicion), (QStringList{u"B"_s, u"A"_s, u"C"_s, u"D"_s}));
    EXPECT_FALSE(Edicion::agrupar(estadoDe(cuatro(), u"p1"_s, {u"A"_s})).grupo);
    // Con alguno libre se bloquean todos; con todos bloqueados, se liberan.
    const ResultadoEdicion bloqueo = Edicion::alternarBloqueo(estadoDe(cuatro(), u"p1"_s, {u"A"_s, u"C"_s}));
    EXPECT_TRUE(buscar(*bloqueo.diagrama->pantalla(u"p1"_s), u"A"_s)->bloqueado());
    const ResultadoEdicion libre = Edicion::alternarBloqueo(estadoDe(cuatro(), u"p1"_s, {u"C"_s}));
    EXPECT_FALSE(buscar(*libre.diagrama->pantalla(u"p1"_s), u"C"_s)->bloqueado());
}

TEST_F(PruebaEditor, PegarEnOtrasPantallasCuentaLasPantallas)
{
    const Diagrama d = leer(documento(pantalla("p1", "P", texto("A", 10, 10)) + "," + pantalla("p2", "Q") +
                                      "," + pantalla("p3", "R")));
    const EstadoEdicion estado = estadoDe(d, u"p2"_s);
    const Edicion::Recorte recorte{.elementos = d.pantallas()[0].elementos()};
    // El origen no cuenta; la actual recibe la copia seleccionada y en su mismo sitio.
    const Edicion::ResultadoPegado r =
        Edicion::pegarEn(estado, recorte, {u"p1"_s, u"p2"_s, u"p3"_s}, u"p1"_s);
    EXPECT_EQ(r.pantallas, 2);
    ASSERT_TRUE(r.edicion.seleccion);
    EXPECT_EQ(idsEn(r.edicion, u"p2"_s), *r.edicion.seleccion);
    EXPECT_EQ(idsEn(r.edicion, u"p1"_s), QStringList{u"A"_s});
    EXPECT_EQ(buscar(*r.edicion.diagrama->pantalla(u"p3"_s), idsEn(r.edicion, u"p3"_s).first())->marco().x(),
              10);
    EXPECT_EQ(Edicion::pegarEn(estado, {}, {u"p2"_s}, std::nullopt).pantallas, 0);
    // Pegar encima del original desplaza la copia; en otra pantalla, no.
    const ResultadoEdicion encima = Edicion::pegar(estadoDe(d, u"p1"_s), recorte);
    EXPECT_EQ(buscar(*encima.diagrama->pantalla(u"p1"_s), encima.seleccion->first())->marco().x(), 34);
    const ResultadoEdicion aparte = Edicion::pegar(estado, recorte);
    EXPECT_EQ(buscar(*aparte.diagrama->pantalla(u"p2"_s), aparte.seleccion->first())->marco().x(), 10);
}
