// Lo que la página del editor enseña y ofrece de los equipos de otra instalación, en manos de una persona,
// contra el servidor de pruebas y su simulador del cloud: un valor que apunta a un equipo que esta
// instalación no tiene marca la píldora de la barra y, seleccionado, el aviso de encima del panel; pulsar la
// píldora abre el diálogo de reasignar y aplicarlo quita los dos; el menú de una pantalla reasigna esa
// pantalla listando también los equipos de aquí, y "De otro diagrama" trae una pantalla de otro enlace de la
// misma instalación sin preguntar por equipos. Con las animaciones puestas y la comprobación de que lo que
// enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Barra/BarraEditor.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Pantallas/PanelPantallas.h"
#include "Editor/Pantallas/TarjetaPantalla.h"
#include "Editor/Reasignar/AvisosPaginaReasignar.h"
#include "Editor/Reasignar/AvisosReasignar.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace ReasignarRecorridoTest {

const std::string nubePinos = "7c1e4a52-0003-4b8e-9a10-5f3c2d1e0003";
// Un equipo de fuera que se llama como uno de Los Pinos ("Mural de lácteos", uuid 302, la temperatura de
// cámara con el id 41).
const char* const documento =
    R"({"version":1,"pantallaInicialId":"p1","pantallas":[)"
    R"({"id":"p1","nombre":"Sala","elementos":[)"
    R"({"id":"t1","tipo":"texto","marco":{"x":60,"y":40,"ancho":420,"alto":70},"texto":"Murales"},)"
    R"({"id":"v1","tipo":"parametro","marco":{"x":200,"y":220,"ancho":260,"alto":90},)"
    R"("controlUuid":"c0a80001-0001-4000-8000-000000000199","parametroId":11,)"
    R"("nombre":"Temperatura de cámara","equipo":"Mural de lácteos"}]}]})";
// El diagrama de otro enlace de la misma instalación.
const char* const otro =
    R"({"version":1,"pantallaInicialId":"o1","pantallas":[)"
    R"({"id":"o1","nombre":"Cámaras","elementos":[)"
    R"({"id":"x1","tipo":"texto","marco":{"x":40,"y":40,"ancho":300,"alto":60},"texto":"Cámaras"}]}]})";

class ReasignarRecorrido : public RecorridoEditor
{
protected:
    void SetUp() override
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_RAIZ_FUENTES) +
                                                    "/devstack/nube/dispositivos.json");
        auto& servidor = ServidorBackendPrueba::instancia();
        DraviumCliente::setUrlBase(QUrl(servidor.urlNube()));
        const std::string usuario =
            servidor.crearUsuario("recorrido-reasignar@velmora.test", claveRecorrido, "admin", "Recorrido");
        auto& bd = BaseDatosPrueba::instancia();
        bd.consultar("UPDATE public.usuarios SET cloud_dravium_token = 'nube-token-admin' WHERE id = '" +
                     usuario + "' RETURNING id");
        const auto filas =
            bd.consultar("WITH i AS (INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES "
                         "('Pinos del recorrido', '" +
                         nubePinos +
                         "') RETURNING id) INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                         "SELECT id, t FROM i, (VALUES ('Sala'), ('Cámaras')) v(t) RETURNING id");
        _enlace = std::stoll(filas[0][0]);
        _otroEnlace = std::stoll(filas[1][0]);
        bd.consultar("INSERT INTO public.diagramas (enlace_id, contenido) VALUES ($1, $2::jsonb), "
                     "($3, $4::jsonb) RETURNING enlace_id",
                     {std::to_string(_enlace), documento, std::to_string(_otroEnlace), otro});
        ASSERT_NO_FATAL_FAILURE(entrarComo("recorrido-reasignar@velmora.test"));
        ASSERT_NO_FATAL_FAILURE(abrirEditor(
            u"Sala"_s, QSize(1280, 760), [this] { return c()->pruebas().catalogo().has_value(); },
            "no llega el catálogo de la instalación"));
    }

    AvisoSinReasignar* pildora() const { return _pagina->avisosReasignar()->pildora(); }
    AvisoPanelSinReasignar* avisoPanel() const { return _pagina->avisosReasignar()->avisoPanel(); }
    template <typename T = QWidget> T* enDialogo(const QString& nombre) const
    {
        QWidget* d = dialogo();
        return d ? d->findChild<T*>(nombre) : nullptr;
    }
    // El punto de la pantalla del diagrama en el lienzo.
    QPoint enLienzo(QPointF p) const
    {
        ContenidoLienzo* c = _pagina->lienzo()->contenido();
        return (c->hoja().topLeft() + p * c->escala()).toPoint();
    }
    // Del diálogo de reasignar abierto, cuando ya cargó: sus filas.
    int filasReasignar() const
    {
        QWidget* d = dialogo();
        if (!d)
            return -1;
        int n = 0;
        for (QWidget* w : d->findChildren<QWidget*>())
            if (w->objectName().startsWith(u"filaReasignar_"_s))
                ++n;
        return n;
    }
    QString referenciaDelValor() const
    {
        const auto valor = elemento<ElementoDiagrama>(u"v1"_s);
        return valor ? QString::fromStdString(valor->aJson().value("controlUuid", std::string())) : QString();
    }

    qint64 _otroEnlace = 0;
};

TEST_F(ReasignarRecorrido, PildoraAvisoDelPanelMenuDePantallaYOtroDiagrama)
{
    // La píldora en la barra, compacta por debajo de 1500 px: solo el número, con su flecha.
    ASSERT_TRUE(hasta([this] { return pildora() && pildora()->isVisible() && pildora()->width() > 20; }))
        << "no aparece la píldora";
    avanzar(400ms);
    auto* barra = qobject_cast<BarraEditor*>(_pagina->sitioBarra());
    ASSERT_TRUE(barra->lugarAvisoReasignar()->isAncestorOf(pildora()));
    EXPECT_EQ(pildora()->texto(), u"1"_s);
    EXPECT_TRUE(pildora()->conFlecha());
    EXPECT_EQ(avisoPanel()->sizeHint().height(), 0);
    comprobarFotograma(u"pildora"_s);
    captura(u"pildora"_s);

    // Ancha: el texto entero. Y de vuelta.
    ventana()->resize(1560, 860);
    avanzar(400ms);
    EXPECT_EQ(pildora()->texto(), u"1 sin reasignar"_s);
    captura(u"pildora_ancha"_s);
    ventana()->resize(1280, 760);
    avanzar(400ms);
    EXPECT_EQ(pildora()->texto(), u"1"_s);

    // Seleccionar el valor en el lienzo: el aviso encima del panel, y el panel debajo de él.
    clic(_pagina->lienzo()->contenido(), enLienzo({330, 265}));
    ASSERT_TRUE(_pagina->controlador()->estaSeleccionado(u"v1"_s));
    avanzar(400ms);
    EXPECT_EQ(avisoPanel()->texto(), u"Apunta a un equipo de otra instalación."_s);
    EXPECT_GT(avisoPanel()->height(), 40);
    EXPECT_GE(_pagina->cuerpo()->panel()->y(), avisoPanel()->height());
    comprobarFotograma(u"aviso_panel"_s);
    captura(u"aviso_panel"_s);

    // La flecha va al elemento pendiente (el mismo, el único); pulsar la píldora abre el diálogo.
    _pagina->controlador()->seleccionar(std::nullopt);
    avanzar(300ms);
    EXPECT_EQ(avisoPanel()->texto(), QString());
    {
        SCOPED_TRACE("flecha de la píldora");
        clic(pildora(), pildora()->rectFlecha().center());
    }
    EXPECT_TRUE(_pagina->controlador()->estaSeleccionado(u"v1"_s));
    avanzar(300ms);
    {
        SCOPED_TRACE("píldora");
        clic(pildora(), QPoint(14, pildora()->height() / 2));
    }
    ASSERT_TRUE(hasta([this] { return filasReasignar() == 1; })) << "el diálogo no lista el equipo de fuera";
    avanzar(500ms);
    auto* aplicar = enDialogo<QAbstractButton>(u"aplicarReasignar"_s);
    ASSERT_TRUE(aplicar);
    EXPECT_TRUE(aplicar->isEnabled()) << "el mural no se empareja por su nombre";
    comprobarFotograma(u"dialogo"_s);
    captura(u"dialogo"_s);
    {
        SCOPED_TRACE("aplicar");
        clic(aplicar);
    }
    ASSERT_TRUE(hasta([this] { return !dialogo(); }));
    avanzar(600ms);
    EXPECT_EQ(referenciaDelValor(), u"c0a80003-0003-4000-8000-000000000302"_s);
    EXPECT_TRUE(_pagina->controlador()->pruebas().elementosPendientes().isEmpty());
    EXPECT_FALSE(pildora()->mostrada());
    EXPECT_EQ(avisoPanel()->texto(), QString());
    comprobarFotograma(u"reasignado"_s);
    captura(u"reasignado"_s);

    // Deshacer lo trae de vuelta, con su píldora.
    clic(_pagina->lienzo()->contenido(), QPoint(8, 8));
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    avanzar(500ms);
    EXPECT_EQ(referenciaDelValor(), u"c0a80001-0001-4000-8000-000000000199"_s);
    EXPECT_TRUE(pildora()->mostrada());

    // El menú de la tarjeta de la pantalla: "Reasignar equipos" lista también el equipo de aquí.
    PanelPantallas* panel = _pagina->cuerpo()->columnaIzquierda()->panelPantallas();
    TarjetaPantalla* tarjeta = panel->tarjetas().value(0);
    ASSERT_TRUE(tarjeta);
    {
        SCOPED_TRACE("opciones de la tarjeta");
        // La tarjeta la pinta la lista, que es quien recibe el puntero.
        clic(panel->lista(), tarjeta->mapTo(panel->lista(), tarjeta->rectOpciones().center().toPoint()));
    }
    auto* menu = panel->lista()->findChild<QMenu*>(u"menuPantalla"_s);
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* reasignar = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toString() == u"reasignar"_s)
            reasignar = a;
    ASSERT_TRUE(reasignar);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(reasignar).center());
    ASSERT_TRUE(hasta([this] { return filasReasignar() == 1; }));
    avanzar(500ms);
    auto* titulo = dialogo()->findChild<QLabel*>();
    bool conTitulo = false;
    for (QLabel* l : dialogo()->findChildren<QLabel*>())
        conTitulo = conTitulo || l->text() == u"Reasignar equipos de «Sala»"_s;
    EXPECT_TRUE(titulo && conTitulo);
    captura(u"reasignar_pantalla"_s);
    {
        SCOPED_TRACE("cancelar");
        clic(enDialogo(u"secundarioReasignar"_s));
    }
    ASSERT_TRUE(hasta([this] { return !dialogo(); }));
    EXPECT_EQ(referenciaDelValor(), u"c0a80001-0001-4000-8000-000000000199"_s) << "cancelar cambió algo";

    // "De otro diagrama": el otro enlace, su pantalla, y llega sin pasar por los equipos.
    clic(_pagina->lienzo()->contenido(), QPoint(8, 8));
    teclear(u"/"_s);
    avanzar(400ms);
    QTest::keyClicks(QApplication::focusWidget(), u"trasplantar"_s);
    avanzar(400ms);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(hasta([&] {
        return enDialogo(u"filaDiagrama_"_s + QString::number(_otroEnlace)) != nullptr;
    })) << "no se lista el otro diagrama";
    avanzar(500ms);
    captura(u"elegir_diagrama"_s);
    {
        SCOPED_TRACE("fila del diagrama");
        clic(enDialogo(u"filaDiagrama_"_s + QString::number(_otroEnlace)));
    }
    ASSERT_TRUE(hasta([this] { return enDialogo(u"tarjetaEleccion_o1"_s) != nullptr; }));
    avanzar(500ms);
    {
        SCOPED_TRACE("pantalla");
        clic(enDialogo(u"tarjetaEleccion_o1"_s));
    }
    avanzar(300ms);
    {
        SCOPED_TRACE("traer");
        clic(enDialogo(u"aceptarPantallas"_s));
    }
    ASSERT_TRUE(hasta([this] { return _pagina->controlador()->diagrama()->pantallas().size() == 2; }))
        << "no se trae la pantalla";
    avanzar(600ms);
    EXPECT_FALSE(dialogo()) << "pidió reasignar equipos de la misma instalación";
    EXPECT_EQ(_pagina->controlador()->diagrama()->pantallas()[1].nombre(), u"Cámaras"_s);
    comprobarFotograma(u"traida"_s);
    captura(u"traida"_s);
}

} // namespace ReasignarRecorridoTest
