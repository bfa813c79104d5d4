// Las plantillas en la página del editor, en manos de una persona, contra el servidor de pruebas: la
// pestaña "Plantillas" con sus grupos anidados y una plantilla arrastrada sobre un grupo, guardar una
// pantalla como plantilla en un grupo nuevo desde el menú de su tarjeta, insertar una plantilla con un clic,
// y en una ventana estrecha "Desde plantilla" abre el diálogo "Plantillas". También el nombre de un grupo
// que sale de consejo al rato de tener el puntero encima, las cuentas que cambian escalándose al soltar una
// plantilla en un grupo, y "Guardar como plantilla" de la cabecera de un elemento en el panel de
// propiedades. Con las animaciones puestas y la comprobación de que lo que enseña la ventana es lo que pinta
// de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Lienzo/MimePlantilla.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Pantallas/PanelPantallas.h"
#include "Editor/Pantallas/TarjetaPantalla.h"
#include "Editor/Plantillas/PanelPlantillas.h"
#include "Editor/Plantillas/PlantillasDiagrama.h"
#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace PlantillasRecorridoTest {

const char* const documento =
    R"({"version":1,"pantallaInicialId":"p1","pantallas":[)"
    R"({"id":"p1","nombre":"Sala","elementos":[)"
    R"({"id":"t1","tipo":"texto","marco":{"x":60,"y":40,"ancho":420,"alto":70},"texto":"Sala de máquinas"},)"
    R"({"id":"b1","tipo":"boton","marco":{"x":60,"y":200,"ancho":240,"alto":64},"texto":"A cámaras",)"
    R"("accion":{"tipo":"irAPantalla","pantallaId":"p2"}}]},)"
    R"({"id":"p2","nombre":"Cámaras","elementos":[]}]})";

std::string sql(const std::string& consulta)
{
    const auto filas = BaseDatosPrueba::instancia().consultar(consulta);
    return filas.empty() || filas[0].empty() ? std::string() : filas[0][0];
}

class PlantillasRecorrido : public RecorridoEditor
{
protected:
    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        DraviumCliente::setUrlBase(QUrl(servidor.urlNube()));
        crearAdministrador("recorrido-plantillas@velmora.test");
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("DELETE FROM public.diagrama_plantillas; DELETE FROM public.diagrama_plantillas_grupos;");
        _enlace = crearEnlace(
            "INSERT INTO public.instalaciones (nombre) VALUES ('Planta de plantillas') RETURNING id", "Sala",
            documento);
        const std::string equipos = grupoSql("Equipos");
        const std::string murales = grupoSql("Murales", equipos);
        grupoSql("Rótulos");
        plantillaSql("Cartel de sala", "texto",
                     R"({"id":"e","tipo":"texto","marco":{"ancho":360,"alto":80},"texto":"Cartel de sala"})",
                     "NULL");
        plantillaSql("Botón de vuelta", "boton",
                     R"({"id":"e","tipo":"boton","marco":{"ancho":220,"alto":60},"texto":"Volver al inicio",)"
                     R"("accion":{"tipo":"irAPantalla","pantallaId":"__inicio__"}})",
                     murales);
        plantillaSql("Título grande", "texto",
                     R"({"id":"e","tipo":"texto","marco":{"ancho":500,"alto":90},"texto":"Título grande"})",
                     equipos);
        ASSERT_NO_FATAL_FAILURE(entrarComo("recorrido-plantillas@velmora.test"));
        ASSERT_NO_FATAL_FAILURE(abrirEditor(
            u"Sala"_s, QSize(1280, 760),
            [this] { return static_cast<bool>(_pagina->plantillas()->plantillas()); },
            "no llegan las plantillas"));
    }
    static std::string grupoSql(const std::string& nombre, const std::string& padre = "NULL")
    {
        return sql("INSERT INTO public.diagrama_plantillas_grupos (nombre, padre_id) VALUES ('" + nombre +
                   "', " + padre + ") RETURNING id");
    }
    static void plantillaSql(const std::string& nombre, const std::string& tipo, const std::string& elemento,
                             const std::string& grupo)
    {
        BaseDatosPrueba::instancia().consultar("INSERT INTO public.diagrama_plantillas (nombre, tipo, "
                                               "elemento, grupo_id) VALUES ($1, $2, $3::jsonb, " +
                                                   grupo + ") RETURNING id",
                                               {nombre, tipo, elemento});
    }
    PanelPlantillas* panel() const
    {
        for (auto* p : ventana()->findChildren<PanelPlantillas*>())
            if (p->isVisible())
                return p;
        return nullptr;
    }
    std::optional<qint64> grupo(const QString& nombre) const
    {
        for (const auto& g : _pagina->plantillas()->grupos())
            if (g.nombre == nombre)
                return g.id;
        return std::nullopt;
    }
    const PlantillaDiagrama* plantilla(const QString& nombre) const
    {
        for (const auto& p : *_pagina->plantillas()->plantillas())
            if (p.nombre() == nombre)
                return &p;
        return nullptr;
    }
    int elementos() const { return static_cast<int>(c()->pantalla().elementos().size()); }
    template <typename T = QWidget> T* enDialogo(const QString& nombre) const
    {
        QWidget* d = dialogo();
        return d ? d->findChild<T*>(nombre) : nullptr;
    }
};

} // namespace PlantillasRecorridoTest

using namespace PlantillasRecorridoTest;

TEST_F(PlantillasRecorrido, PestanaArrastreGuardarInsertarYDialogoEstrecho)
{
    auto* columna = _pagina->cuerpo()->columnaIzquierda();
    clic(columna->pestanas(), columna->pestanas()->mitad(EditorPagina::Pestana::plantillas).center());
    avanzar(400ms);
    ASSERT_TRUE(panel()) << "la pestaña no enseña el panel";
    const qint64 equipos = *grupo(u"Equipos"_s);
    const qint64 murales = *grupo(u"Murales"_s);
    // Abrir "Equipos" y, dentro, "Murales", con clics en sus cabeceras.
    clic(panel()->cabecera(equipos), QPoint(20, 18));
    avanzar(400ms);
    ASSERT_TRUE(panel()->cabecera(murales));
    clic(panel()->cabecera(murales), QPoint(20, 18));
    avanzar(400ms);
    EXPECT_TRUE(_pagina->plantillas()->abierto(murales));
    comprobarFotograma(u"pestana"_s);
    captura(u"pestana_plantillas"_s);

    // "Cartel de sala" (sin grupo) pasa por encima de "Rótulos", cerrado: es el destino y se abre tras la
    // espera.
    const qint64 rotulos = *grupo(u"Rótulos"_s);
    MimePlantilla datos(*plantilla(u"Cartel de sala"_s));
    QWidget* lista = panel()->lista();
    const QPoint sobre = panel()->cabecera(rotulos)->mapTo(lista, QPoint(60, 18));
    QDragEnterEvent entrar(sobre, Qt::MoveAction, &datos, Qt::LeftButton, {});
    QApplication::sendEvent(lista, &entrar);
    QDragMoveEvent mover(sobre, Qt::MoveAction, &datos, Qt::LeftButton, {});
    QApplication::sendEvent(lista, &mover);
    avanzar(300ms);
    EXPECT_EQ(panel()->objetivo(), panel()->seccion(rotulos));
    captura(u"arrastre"_s);
    avanzar(400ms);
    EXPECT_TRUE(_pagina->plantillas()->abierto(rotulos));
    QDragLeaveEvent dejar;
    QApplication::sendEvent(panel()->lista(), &dejar);
    avanzar(300ms);

    // Un clic en "Título grande": se inserta en el centro de la pantalla.
    const int antes = elementos();
    QWidget* tarjeta = panel()->tarjeta(plantilla(u"Título grande"_s)->id());
    ASSERT_TRUE(tarjeta);
    {
        SCOPED_TRACE("tarjeta");
        clic(tarjeta, QPoint(40, 20));
    }
    avanzar(400ms);
    ASSERT_EQ(elementos(), antes + 1);
    const PunteroElemento nuevo = _pagina->controlador()->pantalla().elementos().last();
    const QSizeF tam = _pagina->controlador()->pantalla().tamano();
    EXPECT_EQ(nuevo->marco().x(), std::round(tam.width() / 2 - 250));
    comprobarFotograma(u"insertada"_s);

    // Guardar la pantalla como plantilla en un grupo nuevo, desde el menú de su tarjeta.
    clic(columna->pestanas(), columna->pestanas()->mitad(EditorPagina::Pestana::pantallas).center());
    avanzar(400ms);
    PanelPantallas* pantallas = columna->panelPantallas();
    TarjetaPantalla* t = pantallas->tarjetas().value(0);
    ASSERT_TRUE(t);
    // La tarjeta la pinta la lista, que es quien recibe el puntero.
    clic(pantallas->lista(), t->mapTo(pantallas->lista(), t->rectOpciones().center().toPoint()));
    auto* menu = pantallas->lista()->findChild<QMenu*>(u"menuPantalla"_s);
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* guardar = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toString() == u"plantilla"_s)
            guardar = a;
    ASSERT_TRUE(guardar);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(guardar).center());
    ASSERT_TRUE(hasta([this] { return enDialogo<QLineEdit>(u"nombrePlantilla"_s) != nullptr; }));
    avanzar(400ms);
    EXPECT_EQ(enDialogo<QLineEdit>(u"nombrePlantilla"_s)->text(), u"Sala"_s);
    auto* desplegable = enDialogo<DesplegableEditor>(u"grupoPlantilla"_s);
    ASSERT_TRUE(desplegable);
    {
        SCOPED_TRACE("desplegable");
        clic(desplegable);
    }
    avanzar(300ms);
    ASSERT_TRUE(desplegable->lista());
    const int ultima = static_cast<int>(desplegable->opciones().size()) - 1;
    EXPECT_EQ(desplegable->opciones()[ultima].etiqueta, u"Nuevo grupo…"_s);
    {
        SCOPED_TRACE("fila de la lista");
        clic(desplegable->lista(), desplegable->rectFila(ultima).center());
    }
    avanzar(400ms);
    auto* nuevoGrupo = enDialogo<QLineEdit>(u"grupoNuevoPlantilla"_s);
    ASSERT_TRUE(nuevoGrupo && nuevoGrupo->isVisible());
    QTest::keyClicks(nuevoGrupo, u"Pantallas tipo"_s);
    avanzar(300ms);
    comprobarFotograma(u"dialogo_guardar"_s);
    captura(u"dialogo_guardar"_s);
    clic(enDialogo(u"guardarPlantilla"_s));
    ASSERT_TRUE(hasta([this] { return plantilla(u"Sala"_s) != nullptr; })) << "no se guarda";
    ASSERT_TRUE(grupo(u"Pantallas tipo"_s));
    EXPECT_EQ(plantilla(u"Sala"_s)->grupoId(), grupo(u"Pantallas tipo"_s));
    EXPECT_EQ(_pagina->pestana(), EditorPagina::Pestana::plantillas) << "tras guardar, a las plantillas";
    EXPECT_EQ(sql("SELECT tipo FROM public.diagrama_plantillas WHERE nombre = 'Sala'"), "pantalla");
    avanzar(600ms);
    captura(u"guardada"_s);

    // Estrecha: "Desde plantilla" abre el diálogo; un clic en una plantilla la inserta y lo cierra.
    ventana()->resize(900, 700);
    avanzar(500ms);
    clic(_pagina->lienzo(), QPoint(8, 8));
    teclear(u"/"_s);
    avanzar(400ms);
    QTest::keyClicks(QApplication::focusWidget(), u"plantilla"_s);
    avanzar(400ms);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(hasta([this] { return dialogo() && dialogo()->findChild<PanelPlantillas*>(); }))
        << "no se abre el diálogo de plantillas";
    avanzar(500ms);
    auto* enDialogoPanel = dialogo()->findChild<PanelPlantillas*>();
    EXPECT_LE(dialogo()->findChild<MarcoDialogoEditor*>()->width(), 340);
    comprobarFotograma(u"dialogo_estrecho"_s);
    captura(u"dialogo_estrecho"_s);
    const int antesEstrecha = elementos();
    QWidget* cartel = enDialogoPanel->tarjeta(plantilla(u"Cartel de sala"_s)->id());
    ASSERT_TRUE(cartel);
    {
        SCOPED_TRACE("cartel");
        clic(cartel, QPoint(40, 20));
    }
    ASSERT_TRUE(hasta([this] { return !dialogo(); }));
    avanzar(400ms);
    EXPECT_EQ(elementos(), antesEstrecha + 1);
}

TEST_F(PlantillasRecorrido, ConsejoDelNombreCuentasQueCambianYGuardarDesdeLaCabeceraDelElemento)
{
    auto* columna = _pagina->cuerpo()->columnaIzquierda();
    clic(columna->pestanas(), columna->pestanas()->mitad(EditorPagina::Pestana::plantillas).center());
    avanzar(400ms);
    ASSERT_TRUE(panel());
    const qint64 equipos = *grupo(u"Equipos"_s);
    const qint64 rotulos = *grupo(u"Rótulos"_s);

    // El puntero sobre el nombre de "Equipos": a los 400 ms nada, a los 600 su nombre.
    mover(panel()->cabecera(equipos), QPoint(80, 18));
    avanzar(352ms);
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == u"Equipos"_s);
    avanzar(250ms);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"Equipos"_s);
    captura(u"consejo_grupo"_s);
    mover(_pagina->lienzo(), QPoint(8, 8));
    QToolTip::hideText();
    avanzar(400ms);

    // "Cartel de sala" soltada en "Rótulos": su cuenta pasa de 0 a 1 y la de "Sin grupo" de 1 a 0,
    // escalándose; al acabar, lo que se ve es un pintado nuevo.
    MimePlantilla datos(*plantilla(u"Cartel de sala"_s));
    QWidget* lista = panel()->lista();
    const QPoint sobre = panel()->cabecera(rotulos)->mapTo(lista, QPoint(60, 18));
    QDragEnterEvent entrar(sobre, Qt::MoveAction, &datos, Qt::LeftButton, {});
    QApplication::sendEvent(lista, &entrar);
    QDragMoveEvent moverEncima(sobre, Qt::MoveAction, &datos, Qt::LeftButton, {});
    QApplication::sendEvent(lista, &moverEncima);
    ASSERT_EQ(panel()->objetivo(), panel()->seccion(rotulos));
    QDropEvent soltar(sobre, Qt::MoveAction, &datos, Qt::LeftButton, {});
    QApplication::sendEvent(lista, &soltar);
    avanzar(80ms);
    const auto cuenta = PanelPlantillas::cuentaCabecera(panel()->cabecera(rotulos));
    ASSERT_TRUE(cuenta);
    EXPECT_EQ(cuenta->cuenta, 1);
    EXPECT_EQ(cuenta->anterior, 0);
    EXPECT_GT(cuenta->escala, 0.0);
    EXPECT_LT(cuenta->escala, 1.0);
    captura(u"cuenta_cambiando"_s);
    ASSERT_TRUE(hasta([this] {
        return sql("SELECT grupo_id FROM public.diagrama_plantillas WHERE nombre = 'Cartel de sala'") ==
               std::to_string(*grupo(u"Rótulos"_s));
    }));
    avanzar(300ms);
    EXPECT_EQ(PanelPlantillas::cuentaCabecera(panel()->cabecera(rotulos))->escala, 1.0);
    EXPECT_EQ(PanelPlantillas::cuentaCabecera(panel()->cabecera(std::nullopt))->cuenta, 0);
    comprobarFotograma(u"cuentas"_s);

    // El texto de la sala, desde la cabecera de sus propiedades: se guarda con su texto de nombre.
    _pagina->controlador()->seleccionar(u"t1"_s);
    avanzar(600ms);
    auto* propiedades = ventana()->findChild<PanelPropiedades*>();
    ASSERT_TRUE(propiedades);
    Propiedades::SeccionDesplegable* bloque = propiedades->lista()->seccion(u"TEXTO"_s);
    ASSERT_TRUE(bloque);
    auto* acciones = qobject_cast<Propiedades::AccionesElemento*>(bloque->acciones());
    ASSERT_TRUE(acciones && acciones->plantilla());
    clic(acciones->plantilla());
    ASSERT_TRUE(hasta([this] { return enDialogo<QLineEdit>(u"nombrePlantilla"_s) != nullptr; }));
    avanzar(400ms);
    EXPECT_EQ(enDialogo<QLineEdit>(u"nombrePlantilla"_s)->text(), u"Sala de máquinas"_s);
    comprobarFotograma(u"dialogo_elemento"_s);
    clic(enDialogo(u"guardarPlantilla"_s));
    ASSERT_TRUE(hasta([this] { return plantilla(u"Sala de máquinas"_s) != nullptr; })) << "no se guarda";
    EXPECT_EQ(sql("SELECT tipo FROM public.diagrama_plantillas WHERE nombre = 'Sala de máquinas'"), "texto");
    EXPECT_EQ(_pagina->pestana(), EditorPagina::Pestana::plantillas);
    avanzar(600ms);
    ASSERT_TRUE(panel());
    EXPECT_TRUE(panel()->tarjeta(plantilla(u"Sala de máquinas"_s)->id()));
    captura(u"guardada_desde_cabecera"_s);
}
