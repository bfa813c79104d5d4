// El panel de plantillas sobre un almacén que lee del servidor local, en un navegador con el reloj falso: las
// secciones con sus cuentas y huecos, los arrastres (una plantilla sobre un grupo cerrado que se abre tras la
// espera y no si el puntero se va antes, la sección propia que la rechaza, un subgrupo que la rechaza y
// deja el destino a su padre, un subgrupo soltado en "Sin grupo"), y el clic que inserta frente al de las
// opciones, que no.

#include "ApoyoPantallas.h"
#include "RepositorioPrueba.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Lienzo/MimePlantilla.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Plantillas/PanelPlantillas.h"

#include <QDragEnterEvent>
#include <QMenu>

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
