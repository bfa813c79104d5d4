// Los bloques del panel: cómo se corta una lista plana por sus títulos, y el plegado recordado en la caja
// "diagrama_editor_preferencias".

#include "ApoyoPanel.h"

#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasPropiedades.h"

#include "NombreCaso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Propiedades;

namespace SeccionesPropiedadesTestInterno {

// Una lista escrita en corto: "T:Título", "S:alto" (espaciador), "C:clave" (sección con bloques propios),
// cualquier otra cosa es una fila normal con esa clave.
QList<FilaPropiedades> lista(const QStringList& filas)
{
    // The rows gather in f in the order of the strings, and tomar() hands over the finished list,
    // so a case reads from left to right as the panel would from top to bottom.
    ConstructorFilas f;
    for (const QString& d : filas) {
        // A prefix takes two characters and mid(2) drops it: "S:8" becomes a spacer 8 high. A
        // plain key must not begin with one of the three prefixes.
        if (d.startsWith(u"T:"_s))
            f.titulo(d.mid(2));
        else if (d.startsWith(u"S:"_s))
            f.espacio(d.mid(2).toInt());
        else if (d.startsWith(u"C:"_s))
            f.anadir(filaSecciones(d.mid(2), [] { return QList<FilaPropiedades>{}; }));
        else
            f.anadir<Ayuda>(
                d, [d] { return new Ayuda(d); }, [](Ayuda&) {});
    }
    return f.tomar();
}

// El resultado, en corto: "[Título: a b]" por bloque, la clave por fila suelta y "S<alto>" por espaciador.
QStringList describir(const QList<ElementoLista>& agrupada)
{
    QStringList r;
    for (const ElementoLista& e : agrupada) {
        // An element is a block or a loose row. std::get in the other branch throws on anything
        // else, so a further alternative in the variant would break the tests instead of passing
        // unnoticed.
        if (const auto* b = std::get_if<BloquePropiedades>(&e)) {
            QStringList cuerpo;
            for (const FilaPropiedades& f : b->cuerpo)
                cuerpo.append(f.espaciador() ? u"S"_s + QString::number(f.alto) : f.clave);
            r.append(u"["_s + b->titulo + u":"_s + cuerpo.join(u' ') + u"]"_s);
        } else {
            const auto& f = std::get<FilaPropiedades>(e);
            r.append(f.espaciador() ? u"S"_s + QString::number(f.alto) : f.clave);
        }
    }
    return r;
}

struct CasoAgrupar
{
    const char* nombre;
    QStringList filas;
    QStringList esperado;
};

class AgruparSecciones : public testing::TestWithParam<CasoAgrupar>
{
};

TEST_P(AgruparSecciones, CortaPorTitulosEnUnaPasada)
{
    EXPECT_EQ(describir(agruparSecciones(lista(GetParam().filas))), GetParam().esperado);
}

// In the third case S:4 stays in UNO because b follows it, while S:8 and S:16 have no row after
// them before DOS and come out loose between the two blocks. In the fourth, the section with its
// own blocks closes UNO, and b stays loose after it because only a new title opens another block.
// A title with nothing but spacers still gives an empty block.
INSTANTIATE_TEST_SUITE_P(
    Casos, AgruparSecciones,
    testing::Values(CasoAgrupar{"sin_titulos", {u"a"_s, u"S:8"_s, u"b"_s}, {u"a"_s, u"S8"_s, u"b"_s}},
                    CasoAgrupar{"antes_del_primer_titulo_suelto",
                                {u"a"_s, u"T:UNO"_s, u"b"_s, u"c"_s},
                                {u"a"_s, u"[UNO:b c]"_s}},
                    CasoAgrupar{"espacios_del_final_fuera",
                                {u"T:UNO"_s, u"S:4"_s, u"b"_s, u"S:8"_s, u"S:16"_s, u"T:DOS"_s, u"c"_s},
                                {u"[UNO:S4 b]"_s, u"S8"_s, u"S16"_s, u"[DOS:c]"_s}},
                    CasoAgrupar{"seccion_propia_cierra_y_queda_suelta",
                                {u"T:UNO"_s, u"a"_s, u"C:estados"_s, u"b"_s, u"T:DOS"_s, u"c"_s},
                                {u"[UNO:a]"_s, u"estados"_s, u"b"_s, u"[DOS:c]"_s}},
                    CasoAgrupar{"titulo_sin_cuerpo", {u"T:UNO"_s, u"S:20"_s}, {u"[UNO:]"_s, u"S20"_s}},
                    CasoAgrupar{"vacia", {}, {}}),
    NombreCaso());

// ─── Plegado recordado ─────────────────────────────────────────────────────────────────────────

// Una lista a la vista con dos bloques, el primero con un botón en su cabecera.
struct ListaALaVista
{
    // The button's closure below keeps this, so the object has to stay where it was built for as
    // long as the list lives.
    ListaFilas lista;
    int pulsados = 0;
    explicit ListaALaVista(const QString& primero = u"CAJA"_s)
    {
        ConstructorFilas f;
        // The first function only builds the button, with an empty action; the second one gives it
        // the action that counts. Without that second step pulsados would stay at 0.
        f.titulo<Accion>(
            primero, [] { return new Accion(IconosPanel::duplicar, u"Duplicar (Ctrl+D)"_s, {}); },
            [this](Accion& a) {
                a.fijar(IconosPanel::duplicar, u"Duplicar (Ctrl+D)"_s, [this] { ++pulsados; });
            });
        f.anadir<Ayuda>(
            u"a"_s, [] { return new Ayuda(u"Dentro del primero"_s); }, [](Ayuda&) {});
        f.titulo(u"TIPOGRAFÍA"_s);
        f.anadir<Ayuda>(
            u"b"_s, [] { return new Ayuda(u"Dentro del segundo"_s); }, [](Ayuda&) {});
        lista.mostrarFilas(f.tomar());
        UtilWidgets::mostrar(&lista, QSize(300, 400));
    }
    // Gives nullptr when no block has that title, hence the check before the first use.
    SeccionDesplegable* bloque(const QString& t) const { return lista.seccion(t); }
};

using Plegado = ApoyoPanel::ConCajaTemporal;

TEST_F(Plegado, PlegarGuardaElTituloYLaSiguienteEjecucionLoMuestraPlegado)
{
    {
        // This scope ends the first list before the store is reopened, so the second part starts
        // with no widget left from the first.
        ListaALaVista v;
        ASSERT_NE(v.bloque(u"CAJA"_s), nullptr);
        EXPECT_TRUE(v.bloque(u"CAJA"_s)->desplegada());
        EXPECT_FALSE(guardado().has_value());
        // The click lands near the top left corner, while other tests click the centre: both
        // points of the header have to fold.
        QTest::mouseClick(v.bloque(u"CAJA"_s)->cabecera(), Qt::LeftButton, {}, QPoint(4, 6));
        EXPECT_FALSE(v.bloque(u"CAJA"_s)->desplegada());
        EXPECT_TRUE(v.bloque(u"TIPOGRAFÍA"_s)->desplegada());
    }
    EXPECT_EQ(guardado(), Caja::Json::parse(R"(["CAJA"])"));
    abrirAlmacen();
    ListaALaVista otra;
    EXPECT_TRUE(otra.bloque(u"CAJA"_s)->desplegada()); // nada leído aún: empieza desplegado
    // Loading reaches a list that is already on screen: the same block folds without
    // mostrarFilas() being called again.
    EstadoSecciones::instancia().cargar();
    EXPECT_FALSE(otra.bloque(u"CAJA"_s)->desplegada());
    // desplegada() changes at once but the height of the body follows later, so 320 ms go by
    // before it is measured.
    QTest::qWait(320);
    EXPECT_EQ(otra.bloque(u"CAJA"_s)->altoCuerpo(), 0);
    EXPECT_GT(otra.bloque(u"TIPOGRAFÍA"_s)->altoCuerpo(), 0);
}

TEST_F(Plegado, DesplegarDeNuevoGuardaLaListaVacia)
{
    ListaALaVista v;
    QTest::mouseClick(v.bloque(u"CAJA"_s)->cabecera(), Qt::LeftButton);
    // There is no wait between the clicks: the second has to count even if the first fold is still
    // moving.
    QTest::mouseClick(v.bloque(u"CAJA"_s)->cabecera(), Qt::LeftButton);
    EXPECT_TRUE(v.bloque(u"CAJA"_s)->desplegada());
    // An empty list is not the same as nothing stored, which guardado() reports as no value.
    EXPECT_EQ(guardado(), Caja::Json::array());
}

TEST_F(Plegado, UnTituloEnDosListasSePliegaEnLasDos)
{
    ListaALaVista texto(u"TEXTO"_s);
    ListaALaVista boton(u"BOTÓN"_s);
    QTest::mouseClick(texto.bloque(u"TIPOGRAFÍA"_s)->cabecera(), Qt::LeftButton);
    EXPECT_FALSE(texto.bloque(u"TIPOGRAFÍA"_s)->desplegada());
    // This list receives no click. It follows because the folded state belongs to the title,
    // shared by both lists, and not to one widget.
    EXPECT_FALSE(boton.bloque(u"TIPOGRAFÍA"_s)->desplegada());
    EXPECT_TRUE(boton.bloque(u"BOTÓN"_s)->desplegada());
}

TEST_F(Plegado, UnBotonDeLaCabeceraNoPliega)
{
    ListaALaVista v;
    auto* boton = qobject_cast<Accion*>(v.bloque(u"CAJA"_s)->acciones());
    ASSERT_NE(boton, nullptr);
    // The click has to stop at the button: one press counted, the block still open and nothing
    // written.
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(v.pulsados, 1);
    EXPECT_TRUE(v.bloque(u"CAJA"_s)->desplegada());
    EXPECT_FALSE(guardado().has_value());
}

TEST_F(Plegado, SinAlmacenPliegaEnMemoriaSinEscribirNada)
{
    EstadoSecciones::instancia().usarAlmacen(nullptr);
    ListaALaVista v;
    QTest::mouseClick(v.bloque(u"CAJA"_s)->cabecera(), Qt::LeftButton);
    EXPECT_FALSE(v.bloque(u"CAJA"_s)->desplegada());
    EXPECT_EQ(EstadoSecciones::instancia().cerradas(), QStringList{u"CAJA"_s});
    // Looks at the whole folder and not only at one box, so a file left by any other route would
    // fail too.
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Plegado, UnValorGuardadoQueNoEsUnaListaOEntradasQueNoSonTextoSeIgnoran)
{
    {
        auto caja = almacen->abrir(EstadoSecciones::nombreCaja);
        ASSERT_TRUE(caja.ok());
        // Only the text entry counts: of "CAJA", 3 and null, just CAJA stays folded.
        ASSERT_TRUE(caja.valor()
                        ->poner(EstadoSecciones::claveCerradas, Caja::Json::parse(R"(["CAJA", 3, null])"))
                        .ok());
    }
    EstadoSecciones::instancia().cargar();
    EXPECT_EQ(EstadoSecciones::instancia().cerradas(), QStringList{u"CAJA"_s});
    abrirAlmacen();
    {
        auto caja = almacen->abrir(EstadoSecciones::nombreCaja);
        // The text matches a title but the value is not a list, so the result has to be empty and
        // not CAJA folded.
        ASSERT_TRUE(caja.valor()->poner(EstadoSecciones::claveCerradas, Caja::Json("CAJA")).ok());
    }
    EstadoSecciones::instancia().cargar();
    EXPECT_TRUE(EstadoSecciones::instancia().cerradas().isEmpty());
}

TEST_F(Plegado, ElTituloMuestraPlegarODesplegarYElChevronGira)
{
    ListaALaVista v;
    TituloDesplegable* t = v.bloque(u"CAJA"_s)->cabecera();
    // The hint names what the next click will do, so an open block says "Plegar". It changes at
    // once, while the turn from 0 to 1 needs the wait below.
    EXPECT_EQ(t->toolTip(), u"Plegar"_s);
    EXPECT_EQ(t->giro(), 0.0);
    QTest::mouseClick(t, Qt::LeftButton);
    EXPECT_EQ(t->toolTip(), u"Desplegar"_s);
    QTest::qWait(280);
    EXPECT_DOUBLE_EQ(t->giro(), 1.0);
}

TEST(ListaFilas, ConservaLosWidgetsDeLasClavesQueSiguenYSoloCreaLosNuevos)
{
    EstadoSecciones::instancia().usarAlmacen(nullptr);
    ListaFilas vista;
    vista.mostrarFilas(lista(QStringList{u"a"_s, u"T:UNO"_s, u"b"_s}));
    QWidget* a = vista.widget(u"a"_s);
    SeccionDesplegable* uno = vista.seccion(u"UNO"_s);
    QWidget* b = uno->cuerpo()->widget(u"b"_s);
    // The body of a block is a list of its own with its own count, so both are added: b is created
    // in the body and not in vista.
    const int creados = vista.creados() + uno->cuerpo()->creados();
    vista.mostrarFilas(lista(QStringList{u"a"_s, u"T:UNO"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(vista.widget(u"a"_s), a);
    EXPECT_EQ(vista.seccion(u"UNO"_s), uno);
    EXPECT_EQ(uno->cuerpo()->widget(u"b"_s), b);
    // Only c is new; a, the block and b keep their widgets, and with them whatever state those
    // hold.
    EXPECT_EQ(vista.creados() + uno->cuerpo()->creados(), creados + 1);
    // UNO moves from second to first place and keeps its body, while the widgets of a and b are no
    // longer found.
    vista.mostrarFilas(lista(QStringList{u"T:UNO"_s, u"c"_s}));
    EXPECT_EQ(vista.widget(u"a"_s), nullptr);
    EXPECT_EQ(uno->cuerpo()->widget(u"b"_s), nullptr);
    EXPECT_EQ(uno->cuerpo()->claves(), QStringList{u"c"_s});
}

} // namespace SeccionesPropiedadesTestInterno
