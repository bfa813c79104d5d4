// El almacén y el panel de plantillas contra un backend sin grupos dentro de grupos: la base de este proceso
// lleva la variante del esquema sin `padre_id` en los grupos de plantillas.

#include "ApoyoPantallas.h"
#include "RepositorioPrueba.h"

#include "Editor/Lienzo/MimePlantilla.h"
#include "Editor/Plantillas/PanelPlantillas.h"

#include <QDragEnterEvent>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using namespace RepositorioPrueba;

namespace PlantillasSinPadreTest {

// Puts the variant schema into this process's database before the first test runs, so the fixture
// starts against a backend that has already dropped parent groups.
class EsquemaSinPadre : public testing::Environment
{
public:
    void SetUp() override
    {
        QFile variante(QStringLiteral(VELMORA_DIR_ESQUEMA "/variantes/sin_borrador_ni_padre.sql"));
        // A failed open stops here, and a fatal failure in an environment's SetUp makes googletest
        // skip the tests instead of running them against the normal schema.
        ASSERT_TRUE(variante.open(QIODevice::ReadOnly)) << variante.fileName().toStdString();
        BaseDatosPrueba::instancia().ejecutar(variante.readAll().toStdString());
        // After the SQL, not before: an earlier reload would leave the backend with the schema it
        // read before the change.
        ServidorBackendPrueba::instancia().recargarEsquema();
    }
};

// Initialising this variable registers the environment before main reaches RUN_ALL_TESTS.
// Googletest owns the object from here on, so nothing else may delete it.
const auto* const entorno = testing::AddGlobalTestEnvironment(new EsquemaSinPadre);

// El navegador y su reloj falso antes que el cliente: se van después que él.
class SinSubgrupos : public ConNavegador, public RepositorioDiagramas
{
protected:
    void TearDown() override
    {
        // The panel was given a raw pointer to the store, so it goes first. If it has already been
        // destroyed, the QPointer is null and the delete does nothing.
        delete panel.data();
        almacen.reset();
    }
    QPointer<PanelPlantillas> panel;
    std::unique_ptr<PlantillasDiagrama> almacen;
};

} // namespace PlantillasSinPadreTest

using namespace PlantillasSinPadreTest;

TEST_F(SinSubgrupos, ElAlmacenLoSabeYElPanelNoOfreceMoverGrupos)
{
    // The count of two groups and the later `first()` both need empty tables.
    BaseDatosPrueba::instancia().ejecutar(
        "DELETE FROM public.diagrama_plantillas; DELETE FROM public.diagrama_plantillas_grupos;");
    const std::string a =
        sql("INSERT INTO public.diagrama_plantillas_grupos (nombre) VALUES ('A') RETURNING id");
    const std::string b =
        sql("INSERT INTO public.diagrama_plantillas_grupos (nombre) VALUES ('B') RETURNING id");
    sql("INSERT INTO public.diagrama_plantillas (nombre, tipo, elemento) VALUES ('Suelta', 'texto', "
        "'{\"id\":\"e\",\"tipo\":\"texto\"}') RETURNING id");
    almacen = std::make_unique<PlantillasDiagrama>(_plantillas.get());
    QCoro::waitFor(almacen->cargar());
    ASSERT_TRUE(almacen->plantillas()) << "la lista plana de grupos se lee igual";
    EXPECT_FALSE(almacen->conSubgrupos());
    EXPECT_EQ(almacen->hijos(std::nullopt).size(), 2);

    panel = new PanelPlantillas(almacen.get(), {}, {}, pagina);
    panel->setGeometry(0, 0, 260, 700);
    montar(QSize(1000, 720));
    EXPECT_EQ(panel->pista(), u"Clic para insertar · arrastra para mover"_s);
    // Un grupo sobre otro: nadie lo acepta. Una plantilla sí se mueve a un grupo.
    QWidget* lista = panel->lista();
    // Taken after `montar`, because the header's position depends on the layout; the events go to
    // `lista`, hence the mapping into its coordinates.
    const QPoint sobreB = panel->cabecera(std::stoll(b))->mapTo(lista, QPoint(40, 18));
    MimeGrupoPlantillas grupo(*almacen->grupo(std::stoll(a)));
    QDragEnterEvent entrar(sobreB, Qt::MoveAction, &grupo, Qt::LeftButton, {});
    QApplication::sendEvent(lista, &entrar);
    QDragMoveEvent mover(sobreB, Qt::MoveAction, &grupo, Qt::LeftButton, {});
    QApplication::sendEvent(lista, &mover);
    EXPECT_FALSE(mover.isAccepted());
    EXPECT_EQ(panel->objetivo(), nullptr);
    QDragLeaveEvent dejar;
    QApplication::sendEvent(lista, &dejar);
    MimePlantilla plantilla(almacen->plantillas()->first());
    // Same point and same action as the group drag, so only the payload can explain the different
    // answer.
    QDragEnterEvent entrarPlantilla(sobreB, Qt::MoveAction, &plantilla, Qt::LeftButton, {});
    QApplication::sendEvent(lista, &entrarPlantilla);
    QDragMoveEvent conPlantilla(sobreB, Qt::MoveAction, &plantilla, Qt::LeftButton, {});
    QApplication::sendEvent(lista, &conPlantilla);
    EXPECT_TRUE(conPlantilla.isAccepted());
    EXPECT_EQ(panel->objetivo(), panel->seccion(std::stoll(b)));
    QApplication::sendEvent(lista, &dejar);
}
