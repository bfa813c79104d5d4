// El panel de plantillas sobre un almacén que lee del servidor local, en un navegador con el reloj falso: las
// secciones con sus cuentas y huecos, los arrastres (una plantilla sobre un grupo cerrado que se abre tras la
// espera y no si el puntero se va antes, la sección propia que la rechaza, un subgrupo que la rechaza y
// deja el destino a su padre, un subgrupo soltado en "Sin grupo"), y el clic que inserta frente al de las
// opciones, que no. La cuenta de una sección que cambia escalándose en 180 ms y el nombre de una cabecera
// que sale de consejo a los 600 ms de tener el puntero encima.

#include "ApoyoPantallas.h"
#include "RepositorioPrueba.h"

#include "Editor/Lienzo/MimePlantilla.h"
#include "Editor/Plantillas/PanelPlantillas.h"
#include "Kit/Tokens.h"

#include <QDragEnterEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using namespace RepositorioPrueba;

namespace PanelPlantillasTest {

std::string grupoEnPanel(const std::string& nombre, const std::string& padre = "NULL")
{
    return sql("INSERT INTO public.diagrama_plantillas_grupos (nombre, padre_id) VALUES ('" + nombre + "', " +
               padre + ") RETURNING id");
}
std::string plantillaEnPanel(const std::string& nombre, const std::string& grupo = "NULL")
{
    return sql(
        "INSERT INTO public.diagrama_plantillas (nombre, tipo, elemento, grupo_id) VALUES ('" + nombre +
        "', 'texto', '{\"id\":\"e\",\"tipo\":\"texto\",\"ancho\":120,\"alto\":40,\"texto\":\"Hola\"}', " +
        grupo + ") RETURNING id");
}

// El navegador y su reloj falso antes que el cliente: se van después que él.
class PanelPlantillasPrueba : public ConNavegador, public RepositorioDiagramas
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.diagrama_plantillas; DELETE FROM public.diagrama_plantillas_grupos;");
        RepositorioDiagramas::SetUp();
    }
    void TearDown() override
    {
        delete panel.data();
        almacen.reset();
    }
    // El almacén cargado y el panel a la izquierda de la página.
    void abrir()
    {
        almacen = std::make_unique<PlantillasDiagrama>(_plantillas.get());
        QCoro::waitFor(almacen->cargar());
        ASSERT_TRUE(almacen->plantillas());
        panel = new PanelPlantillas(
            almacen.get(), [this](const PlantillaDiagrama& p) { insertadas.append(p.nombre()); },
            [this](const QString& t) { errores.append(t); }, pagina);
        panel->setGeometry(0, 0, 260, 700);
        montar(QSize(1000, 720));
        avanzar(400ms);
    }
    QWidget* lista() const { return panel->lista(); }
    QPoint en(QWidget* w, QPoint p = QPoint(-1, -1)) const
    {
        if (p.x() < 0)
            p = QPoint(w->width() / 2, w->height() / 2);
        return w->mapTo(lista(), p);
    }
    // El arrastre pasa por `punto` de la lista: lo que contesta la lista (aceptado o no).
    bool pasar(QMimeData* datos, QPoint punto, bool entrar = false)
    {
        if (entrar) {
            QDragEnterEvent e(punto, Qt::MoveAction, datos, Qt::LeftButton, {});
            QApplication::sendEvent(lista(), &e);
        }
        QDragMoveEvent m(punto, Qt::MoveAction, datos, Qt::LeftButton, {});
        QApplication::sendEvent(lista(), &m);
        return m.isAccepted();
    }
    void soltar(QMimeData* datos, QPoint punto)
    {
        QDropEvent d(punto, Qt::MoveAction, datos, Qt::LeftButton, {});
        QApplication::sendEvent(lista(), &d);
    }
    void salir()
    {
        QDragLeaveEvent l;
        QApplication::sendEvent(lista(), &l);
    }
    PlantillaDiagrama plantilla(const QString& nombre) const
    {
        for (const auto& p : *almacen->plantillas())
            if (p.nombre() == nombre)
                return p;
        ADD_FAILURE() << nombre.toStdString();
        return {};
    }

    std::unique_ptr<PlantillasDiagrama> almacen;
    QPointer<PanelPlantillas> panel;
    QStringList insertadas;
    QStringList errores;
};

} // namespace PanelPlantillasTest

using namespace PanelPlantillasTest;

TEST_F(PanelPlantillasPrueba, SinPlantillasLaPistaYLosHuecos)
{
    grupoEnPanel("Vacío");
    ASSERT_NO_FATAL_FAILURE(abrir());
    EXPECT_EQ(panel->pista(), u"Sin plantillas"_s);
    auto* hueco = panel->seccion(std::nullopt)->findChild<QWidget*>(u"_HuecoVacio"_s);
    ASSERT_TRUE(hueco && hueco->isVisible()) << "\"Sin grupo\" empieza abierto";
    // El grupo, cerrado, se abre con un clic en su cabecera y enseña su hueco.
    const qint64 id = almacen->grupos().first().id;
    UtilWidgets::clic(panel->cabecera(id), QPoint(20, 18));
    avanzar(400ms);
    EXPECT_TRUE(almacen->abierto(id));
    auto* huecoGrupo = panel->seccion(id)->findChild<QWidget*>(u"_HuecoVacio"_s);
    ASSERT_TRUE(huecoGrupo && huecoGrupo->isVisible());
    EXPECT_GT(huecoGrupo->height(), 40);
}

// Un arrastre empieza sobre la propia sección de la plantilla, que no es destino: la lista acepta la
// entrada (si la rechaza, Qt no le manda los movimientos siguientes y ningún grupo llega a ser destino: así
// no se podía soltar en un grupo con el ratón de verdad), pero no deja soltar ahí; en el grupo, sí.
TEST_F(PanelPlantillasPrueba, UnArrastreQueEmpiezaEnSuPropiaSeccionLlegaAOtroGrupo)
{
    const qint64 a = std::stoll(grupoEnPanel("A"));
    plantillaEnPanel("Suelta");
    ASSERT_NO_FATAL_FAILURE(abrir());
    MimePlantilla datos(plantilla(u"Suelta"_s));
    QWidget* tarjeta = panel->tarjeta(plantilla(u"Suelta"_s).id());
    ASSERT_TRUE(tarjeta);
    QDragEnterEvent entrada(en(tarjeta), Qt::MoveAction, &datos, Qt::LeftButton, {});
    QApplication::sendEvent(lista(), &entrada);
    EXPECT_TRUE(entrada.isAccepted()) << "la entrada se acepta para seguir recibiendo el arrastre";
    EXPECT_FALSE(pasar(&datos, en(tarjeta))) << "en su propia sección no se suelta";
    EXPECT_EQ(panel->objetivo(), nullptr);
    ASSERT_TRUE(pasar(&datos, en(panel->cabecera(a))));
    EXPECT_EQ(panel->objetivo(), panel->seccion(a));
    soltar(&datos, en(panel->cabecera(a)));
    ASSERT_TRUE(esperarQue([&] { return plantilla(u"Suelta"_s).grupoId() == std::optional<qint64>(a); }));
    EXPECT_TRUE(errores.isEmpty());
}

TEST_F(PanelPlantillasPrueba, UnaPlantillaSobreUnGrupoCerradoLoAbreTrasLaEsperaYNoSiSeVaAntes)
{
    const qint64 a = std::stoll(grupoEnPanel("A"));
    const qint64 b = std::stoll(grupoEnPanel("B"));
    plantillaEnPanel("Suelta");
    ASSERT_NO_FATAL_FAILURE(abrir());
    EXPECT_EQ(panel->pista(), u"Clic para insertar · arrastra para mover (también grupos)"_s);
    MimePlantilla datos(plantilla(u"Suelta"_s));
    ASSERT_TRUE(pasar(&datos, en(panel->cabecera(a)), true)) << "A la acepta";
    EXPECT_EQ(panel->objetivo(), panel->seccion(a));
    avanzar(300ms);
    // Se va a B antes de los 550 ms: A no se abre; B sí, tras su espera.
    ASSERT_TRUE(pasar(&datos, en(panel->cabecera(b))));
    EXPECT_EQ(panel->objetivo(), panel->seccion(b));
    avanzar(400ms);
    EXPECT_FALSE(almacen->abierto(a));
    EXPECT_FALSE(almacen->abierto(b));
    avanzar(200ms);
    EXPECT_TRUE(almacen->abierto(b));
    EXPECT_FALSE(almacen->abierto(a));
    salir();
}

TEST_F(PanelPlantillasPrueba, LaSeccionPropiaRechazaYUnHijoQueRechazaDejaElDestinoASuPadre)
{
    const std::string a = grupoEnPanel("A");
    const std::string c = grupoEnPanel("C", a);
    plantillaEnPanel("En C", c);
    plantillaEnPanel("Suelta");
    ASSERT_NO_FATAL_FAILURE(abrir());
    almacen->abrir(std::stoll(a));
    almacen->abrir(std::stoll(c));
    avanzar(400ms);
    MimePlantilla enC(plantilla(u"En C"_s));
    QWidget* tarjeta = panel->tarjeta(plantilla(u"En C"_s).id());
    ASSERT_TRUE(tarjeta && tarjeta->isVisible());
    // Sobre su propia tarjeta (dentro de C, dentro de A): C no la quiere, A sí.
    ASSERT_TRUE(pasar(&enC, en(tarjeta), true));
    EXPECT_EQ(panel->objetivo(), panel->seccion(std::stoll(a)));
    salir();
    // Una suelta sobre "Sin grupo": nadie la acepta y nada se resalta.
    MimePlantilla suelta(plantilla(u"Suelta"_s));
    EXPECT_FALSE(pasar(&suelta, en(panel->cabecera(std::nullopt)), true));
    EXPECT_EQ(panel->objetivo(), nullptr);
    salir();
    // Soltada en A: la plantilla de C pasa a A, en el backend también.
    ASSERT_TRUE(pasar(&enC, en(tarjeta), true));
    soltar(&enC, en(tarjeta));
    ASSERT_TRUE(
        esperarQue([&] { return plantilla(u"En C"_s).grupoId() == std::optional<qint64>(std::stoll(a)); }));
    ASSERT_TRUE(esperarQue(
        [&] { return sql("SELECT grupo_id FROM public.diagrama_plantillas WHERE nombre = 'En C'") == a; }));
    EXPECT_TRUE(errores.isEmpty());
}

TEST_F(PanelPlantillasPrueba, UnSubgrupoSoltadoEnSinGrupoSubeArribaYUnoDeArribaNo)
{
    const std::string a = grupoEnPanel("A");
    const std::string c = grupoEnPanel("C", a);
    ASSERT_NO_FATAL_FAILURE(abrir());
    MimeGrupoPlantillas arriba(*almacen->grupo(std::stoll(a)));
    EXPECT_FALSE(pasar(&arriba, en(panel->cabecera(std::nullopt)), true));
    // Ni sobre sí mismo.
    EXPECT_FALSE(pasar(&arriba, en(panel->cabecera(std::stoll(a)))));
    salir();
    MimeGrupoPlantillas sub(*almacen->grupo(std::stoll(c)));
    ASSERT_TRUE(pasar(&sub, en(panel->cabecera(std::nullopt)), true));
    soltar(&sub, en(panel->cabecera(std::nullopt)));
    ASSERT_TRUE(esperarQue([&] { return almacen->grupo(std::stoll(c))->padreId == std::nullopt; }));
    ASSERT_TRUE(esperarQue([&] {
        return sql("SELECT coalesce(padre_id::text, '-') FROM public.diagrama_plantillas_grupos WHERE id = " +
                   c) == "-";
    }));
    avanzar(300ms);
    EXPECT_TRUE(panel->cabecera(std::stoll(c))) << "ya es una sección de arriba";
}

TEST_F(PanelPlantillasPrueba, UnClicInsertaYElDeLasOpcionesNo)
{
    plantillaEnPanel("Rótulo");
    ASSERT_NO_FATAL_FAILURE(abrir());
    QWidget* tarjeta = panel->tarjeta(plantilla(u"Rótulo"_s).id());
    ASSERT_TRUE(tarjeta);
    UtilWidgets::clic(tarjeta, PanelPlantillas::rectOpciones(tarjeta).center());
    avanzar(300ms);
    EXPECT_TRUE(insertadas.isEmpty());
    auto* menu = tarjeta->findChild<QMenu*>(u"menuPlantilla"_s);
    ASSERT_TRUE(menu);
    menu->close();
    avanzar(200ms);
    UtilWidgets::clic(tarjeta, QPoint(30, 20));
    EXPECT_EQ(insertadas, QStringList({u"Rótulo"_s}));
}

TEST_F(PanelPlantillasPrueba, LaCuentaNuevaSustituyeALaViejaEscalandoseEn180ms)
{
    const qint64 a = std::stoll(grupoEnPanel("A"));
    plantillaEnPanel("En A", std::to_string(a));
    plantillaEnPanel("Suelta");
    ASSERT_NO_FATAL_FAILURE(abrir());
    const auto cuenta = [&](PlantillasDiagrama::IdGrupo id) {
        return PanelPlantillas::cuentaCabecera(panel->cabecera(id))
            .value_or(PanelPlantillas::CuentaCabecera{});
    };
    EXPECT_EQ(cuenta(a).cuenta, 1);
    EXPECT_EQ(cuenta(a).escala, 1.0);
    EXPECT_EQ(cuenta(a).escalaAnterior, 0.0);

    // "Suelta" soltada en A: A pasa de 1 a 2 y "Sin grupo" de 1 a 0, cada una menguando la vieja y
    // creciendo la nueva; la vista que se rehace al contestar el backend sigue donde iba.
    MimePlantilla datos(plantilla(u"Suelta"_s));
    ASSERT_TRUE(pasar(&datos, en(panel->cabecera(a)), true));
    soltar(&datos, en(panel->cabecera(a)));
    UtilWidgets::procesar();
    ASSERT_EQ(cuenta(a).cuenta, 2);
    EXPECT_EQ(cuenta(a).anterior, 1);
    EXPECT_EQ(cuenta(std::nullopt).cuenta, 0);
    EXPECT_EQ(cuenta(std::nullopt).anterior, 1);
    ASSERT_TRUE(esperarQue([&] {
        return sql("SELECT grupo_id FROM public.diagrama_plantillas WHERE nombre = 'Suelta'") ==
               std::to_string(a);
    }));
    UtilWidgets::procesar();
    avanzar(90ms);
    for (const PlantillasDiagrama::IdGrupo id :
         {PlantillasDiagrama::IdGrupo(a), PlantillasDiagrama::IdGrupo{}}) {
        SCOPED_TRACE(id ? "A" : "Sin grupo");
        const auto medio = cuenta(id);
        EXPECT_GT(medio.escala, 0.2);
        EXPECT_LT(medio.escala, 0.8);
        EXPECT_NEAR(medio.escala + medio.escalaAnterior, 1.0, 1e-9);
    }
    avanzar(120ms);
    EXPECT_EQ(cuenta(a).escala, 1.0);
    EXPECT_EQ(cuenta(a).escalaAnterior, 0.0);
    EXPECT_EQ(cuenta(std::nullopt).cuenta, 0);
    EXPECT_EQ(cuenta(std::nullopt).escala, 1.0);
    EXPECT_TRUE(errores.isEmpty());
}

// Un nombre largo va en dos líneas como mucho que caben en la fila de la cabecera: la segunda acaba en
// puntos suspensivos (antes se partía en tres líneas en el alto de dos y se cortaban por arriba y abajo).
TEST_F(PanelPlantillasPrueba, UnNombreLargoVaEnDosLineasQueCabenEnLaCabecera)
{
    const QString largo = u"Equipos de frío industrial y cámaras de congelación de la planta"_s;
    const qint64 a = std::stoll(grupoEnPanel(largo.toStdString()));
    const qint64 b = std::stoll(grupoEnPanel("Cámaras"));
    ASSERT_NO_FATAL_FAILURE(abrir());
    const QFontMetrics fm(Tokens::fuente(13, 600));
    for (const int ancho : {260, 190}) {
        panel->setGeometry(0, 0, ancho, 700);
        avanzar(300ms);
        QWidget* cabecera = panel->cabecera(a);
        ASSERT_TRUE(cabecera);
        const QStringList lineas = PanelPlantillas::lineasNombre(cabecera);
        ASSERT_EQ(lineas.size(), 2) << ancho;
        EXPECT_TRUE(lineas[1].endsWith(QChar(0x2026))) << lineas[1].toStdString();
        EXPECT_TRUE(largo.startsWith(lineas[0])) << lineas[0].toStdString();
        const int anchoNombre = cabecera->width() - (8 + 16 + 6 + 18 + 8 + 8 + 34);
        for (const QString& l : lineas)
            EXPECT_LE(fm.horizontalAdvance(l), anchoNombre) << l.toStdString();
        EXPECT_GE(cabecera->height(), 2 * fm.height() + 16) << "las dos líneas caben en la fila";
        EXPECT_EQ(PanelPlantillas::lineasNombre(panel->cabecera(b)), QStringList{u"Cámaras"_s});
        EXPECT_EQ(panel->cabecera(b)->height(), 36);
    }
}

TEST_F(PanelPlantillasPrueba, ElNombreSaleDeConsejoALos600msDeEstarEncimaYNoSiSeVaAntes)
{
    const qint64 a = std::stoll(grupoEnPanel("Bombas de calor de la planta baja y del sótano"));
    const qint64 b = std::stoll(grupoEnPanel("Cámaras"));
    ASSERT_NO_FATAL_FAILURE(abrir());
    // El puntero por la ventana, como uno de verdad (con su entrada y salida de cada cabecera).
    const auto sobreNombre = [&](QWidget* cabecera) {
        QTest::mouseMove(navegador.windowHandle(),
                         cabecera->mapTo(&navegador, QPoint(80, cabecera->height() / 2)));
    };
    const auto consejo = [] { return QToolTip::isVisible() ? QToolTip::text() : QString(); };
    // Sobre el nombre de A 400 ms y después sobre el de B: A no llega a enseñarlo.
    sobreNombre(panel->cabecera(a));
    avanzar(400ms);
    EXPECT_NE(consejo(), u"Bombas de calor de la planta baja y del sótano"_s);
    sobreNombre(panel->cabecera(b));
    avanzar(400ms);
    EXPECT_NE(consejo(), u"Bombas de calor de la planta baja y del sótano"_s);
    EXPECT_NE(consejo(), u"Cámaras"_s) << "a los 400 ms todavía no";
    avanzar(250ms);
    EXPECT_EQ(consejo(), u"Cámaras"_s);
    QToolTip::hideText();
}
