// La barra del editor en manos de una persona, sobre una página de prueba (la barra encima del lienzo del
// editor, como la compondrá la página) con una sesión de edición de verdad contra el servidor de las
// pruebas: bajo el Xvfb de las pruebas, con las animaciones puestas y el ratón de verdad; el zoom, el menú de
// guías y cuadrícula, los tres anchos de la ventana y la vista previa, con la comprobación de que lo que
// enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "CentroElemento.h"
#include "Esperar.h"
#include "PantallaEdicion.h"
#include "RepositorioPrueba.h"
#include "VentanaRecorrido.h"

#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Editor/Barra/BarraEditor.h"
#include "Editor/Barra/EstadoGuardado.h"
#include "Editor/Barra/MenuLienzo.h"
#include "Editor/Barra/OtrosEditando.h"
#include "Editor/Barra/PiezasBarra.h"
#include "Editor/Barra/VistaPrevia.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Vivo/Visor/ArchivoBotonVisor.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace BarraEditorRecorridoTest {

class RecorridoBarra : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        using namespace RepositorioPrueba;
        AjustesLienzo::instancia().restablecer();
        auto& servidor = ServidorBackendPrueba::instancia();
        static int n = 0;
        const std::string correo = "barra" + std::to_string(++n) + "@velmora.test";
        servidor.crearUsuario(correo, "Secreto-1", "admin", "Ana Barra");
        _enlace = std::stoll(sql(
            "WITH i AS (INSERT INTO public.instalaciones (nombre) VALUES ('Planta barra') RETURNING id) "
            "INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) SELECT id, 'Sala de máquinas' "
            "FROM i RETURNING id"));
        _cliente = clienteCon(correo);
        _archivos = std::make_unique<ArchivosDiagramaRepositorio>(_cliente.get());
        _lector = std::make_unique<LectorArchivosBotonBackend>(_archivos.get());
    }
    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        _sesion.reset();
        _lector.reset();
        _archivos.reset();
        _cliente.reset();
        AjustesLienzo::instancia().restablecer();
    }

    // La página: la barra arriba y el lienzo debajo, sobre la sesión cargada con la pantalla de muestra.
    QWidget* pagina()
    {
        PreguntasSesionEdicion p;
        p.pedirNotaPublicacion = []() -> QCoro::Task<std::optional<QString>> { co_return QString(); };
        p.avisarError = [](QString) {};
        p.avisarExito = [](QString) {};
        p.cerrar = [](bool) {};
        _sesion = std::make_unique<SesionEdicionDiagrama>(_cliente.get(), _enlace, std::move(p));
        QCoro::waitFor(_sesion->cargar());
        auto* c = _sesion->controlador();
        if (!c)
            return new QWidget;
        c->reemplazarDiagrama(PantallaEdicion::documento());
        auto* pagina = new QWidget;
        auto* columna = new QVBoxLayout(pagina);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(0);
        _lienzo = new LienzoEditor(c);
        AccionesBarra acciones;
        acciones.zoom = [this] { return _zoom; };
        acciones.zoomA = [this](double z) {
            _zoom = z;
            if (_lienzo)
                _lienzo->fijarZoom(z);
        };
        acciones.archivos = [this]() -> LectorArchivosBoton* { return _lector.get(); };
        _barra = new BarraEditor(_sesion.get(), nullptr, u"Sala de máquinas"_s, std::move(acciones));
        columna->addWidget(_barra);
        columna->addWidget(_lienzo, 1);
        return pagina;
    }
    bool esperarA(const std::function<bool()>& cumple)
    {
        QElapsedTimer t;
        t.start();
        while (!cumple() && t.elapsed() < 15000)
            avanzar(16ms);
        return cumple();
    }
    void anchoVentana(int ancho)
    {
        ventana()->resize(ancho, ventana()->height());
        avanzar(400ms);
    }
    // Pulsa "Vista previa" y da lo que abre: el contenido del diálogo y su visor.
    void abrirVistaPrevia(QWidget*& contenido, DiagramaVisor*& visor)
    {
        clic(en(u"vistaPreviaTexto"_s));
        avanzar(800ms);
        contenido = ventana()->findChild<QWidget*>(QString::fromUtf16(VistaPrevia::nombreContenido));
        ASSERT_TRUE(contenido);
        visor = contenido->findChild<DiagramaVisor*>(QString::fromUtf16(VistaPrevia::nombreVisor));
        ASSERT_TRUE(visor);
    }
    template <typename W = QWidget> W* en(const QString& nombre) const
    {
        return _barra->findChild<W*>(nombre);
    }

    qint64 _enlace = 0;
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<ArchivosDiagramaRepositorio> _archivos;
    std::unique_ptr<LectorArchivosBotonBackend> _lector;
    std::unique_ptr<SesionEdicionDiagrama> _sesion;
    QPointer<BarraEditor> _barra;
    QPointer<LienzoEditor> _lienzo;
    double _zoom = 1.0;
};

TEST_F(RecorridoBarra, ZoomMenuDelLienzoAnchosYVistaPrevia)
{
    ASSERT_NO_FATAL_FAILURE(
        abrirVentana([this] { return pagina(); }, u"Barra del editor"_s, QSize(1600, 900)));
    ASSERT_TRUE(_barra);
    // El borrador de la pantalla de muestra se guarda solo.
    ASSERT_TRUE(esperarA(
        [this] { return _sesion->estadoBorrador() == SesionEdicionDiagrama::EstadoBorrador::guardado; }));
    avanzar(400ms);
    EXPECT_TRUE(_barra->estadoGuardado()->fila().texto.startsWith(u"Borrador · "_s));

    // Otros dos editores en el canal de presencia: su píldora crece tras el título.
    auto* presencia = new PresenciaEdicion(_cliente.get(), _enlace, u"yo"_s, u"Ana Barra"_s, _barra);
    _barra->fijarPresencia(presencia);
    presencia->alCambiar({{{"clave", "k1"}, {"usuario", "otro"}, {"nombre", "Berta Gil"}},
                          {{"clave", "k2"}, {"usuario", "yo"}, {"nombre", "Ana Barra"}}});
    avanzar(400ms);
    ASSERT_TRUE(_barra->otrosEditando());
    EXPECT_EQ(_barra->otrosEditando()->etiqueta(), u"2 más editando"_s);
    EXPECT_EQ(_barra->otrosEditando()->width(), _barra->otrosEditando()->anchoFinal());
    captura(u"ancha"_s);
    comprobarFotograma(u"ancha"_s);

    // Dos veces "Acercar" y el lienzo sigue al zoom de la página.
    clic(en(u"acercar"_s));
    clic(en(u"acercar"_s));
    avanzar(200ms);
    EXPECT_EQ(_barra->cajaZoom()->text(), u"156%"_s);
    EXPECT_DOUBLE_EQ(_lienzo->zoom(), 1.5625);
    clic(_barra->cajaZoom());
    avanzar(200ms);
    EXPECT_EQ(_barra->cajaZoom()->text(), u"100%"_s);

    // El menú de guías y cuadrícula, abierto bajo su botón; el paso 40 enciende la cuadrícula.
    MenuLienzo* menu = _barra->menuLienzo();
    clic(menu);
    avanzar(300ms);
    ASSERT_TRUE(menu->menu());
    ASSERT_TRUE(menu->menu()->isVisible());
    EXPECT_GE(menu->menu()->geometry().top(), menu->mapToGlobal(QPoint(0, menu->height())).y() - 12)
        << "se abre debajo del botón";
    captura(u"menu_lienzo"_s);
    QAction* cuarenta = nullptr;
    for (QAction* a : menu->menu()->actions())
        if (a->data().toString() == u"40"_s)
            cuarenta = a;
    ASSERT_TRUE(cuarenta);
    const QPoint punto = menu->menu()->actionGeometry(cuarenta).center();
    QTest::mouseMove(menu->menu()->windowHandle(), punto);
    avanzar(100ms);
    QTest::mouseClick(menu->menu()->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto);
    avanzar(300ms);
    EXPECT_TRUE(AjustesLienzo::instancia().cuadriculaActiva());
    EXPECT_EQ(AjustesLienzo::instancia().pasoCuadricula(), 40.0);
    EXPECT_EQ(menu->icono(), IconosBarra::cuadricula);
    comprobarFotograma(u"cuadricula"_s);

    // Media: sin el estado del borrador y con "Vista previa" en icono.
    anchoVentana(1280);
    EXPECT_EQ(_barra->clase(), BarraEditor::ClaseAncho::media);
    EXPECT_FALSE(_barra->estadoGuardado()->isVisible());
    EXPECT_TRUE(en(u"vistaPreviaIcono"_s)->isVisible());
    captura(u"media"_s);
    comprobarFotograma(u"media"_s);

    // Estrecha: el selector de pantallas y sin los botones del zoom ni de exportar.
    anchoVentana(900);
    EXPECT_EQ(_barra->clase(), BarraEditor::ClaseAncho::estrecha);
    EXPECT_TRUE(en(u"selectorPantallaCompacto"_s)->isVisible());
    EXPECT_FALSE(en(u"acercar"_s)->isVisible());
    EXPECT_FALSE(en(u"exportarPantalla"_s)->isVisible());
    captura(u"estrecha"_s);
    comprobarFotograma(u"estrecha"_s);

    // La vista previa, a pantalla entera con lo no publicado, y su botón de cerrar.
    anchoVentana(1600);
    QWidget* contenido = nullptr;
    DiagramaVisor* visor = nullptr;
    ASSERT_NO_FATAL_FAILURE(abrirVistaPrevia(contenido, visor));
    EXPECT_EQ(visor->diagrama().pantallas().size(), _sesion->controlador()->diagrama()->pantallas().size());
    captura(u"vista_previa"_s);
    clic(contenido->findChild<QWidget*>(u"cerrarVistaPrevia"_s));
    avanzar(500ms);
    EXPECT_FALSE(dialogo());
}

// Un botón que abre un archivo, probado en la vista previa: el archivo llega del almacenamiento de verdad y
// se abre sobre el diagrama (antes la vista previa no tenía de dónde leerlo y avisaba de que no se pudo), y
// su botón de cerrar cierra el archivo (antes quedaba bajo el de la vista previa, que lo cerraba todo).
TEST_F(RecorridoBarra, UnBotonDeLaVistaPreviaAbreSuArchivo)
{
    ASSERT_NO_FATAL_FAILURE(
        abrirVentana([this] { return pagina(); }, u"Barra del editor"_s, QSize(1600, 900)));
    ASSERT_TRUE(_barra);
    // Un PDF de verdad, de una página con su título.
    QByteArray pdf;
    {
        QBuffer salida(&pdf);
        salida.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&salida);
        QPainter pintor(&escritor);
        pintor.setFont(QFont(u"DejaVu Sans"_s, 24));
        pintor.drawText(QPointF(400, 800), u"Manual de la enfriadora"_s);
    }
    auto subida = esperar(_archivos->subirArchivoBoton(pdf, u"application/pdf"_s, _enlace, u"Manual.pdf"_s));
    ASSERT_TRUE(subida.ok());
    const ArchivoBoton archivo = subida.valor();
    EditorDiagramaController* c = _sesion->controlador();
    c->anadirElemento(ElementoBoton().copyWith(
        {.comunes = {.id = u"abrirManual"_s, .marco = Marco(80, 80, 320, 90)},
         .texto = u"Manual"_s,
         .accion = AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt, archivo)}));
    avanzar(200ms);

    QWidget* contenido = nullptr;
    DiagramaVisor* visor = nullptr;
    ASSERT_NO_FATAL_FAILURE(abrirVistaPrevia(contenido, visor));
    // Abre en la pantalla inicial: la que se edita es la única de la muestra que lleva el botón.
    if (visor->pantallaActualId() != c->pantalla().id())
        QCoro::waitFor(visor->irA(c->pantalla().id(), false));
    PantallaDiagramaWidget* lienzo = visor->lienzo();
    ASSERT_TRUE(lienzo);
    clic(lienzo, centroElementoEnVisor(visor, u"abrirManual"_s));
    avanzar(100ms);
    ASSERT_TRUE(visor->archivoAbierto()) << "la pulsación no abre el archivo";
    ASSERT_TRUE(esperarA([&] { return visor->bytesArchivo().has_value(); })) << "el archivo no llega";
    EXPECT_EQ(*visor->bytesArchivo(), pdf);
    ASSERT_TRUE(visor->archivoAbierto());
    EXPECT_EQ(visor->archivoAbierto()->ruta(), archivo.ruta());
    avanzar(400ms);
    captura(u"vista_previa_archivo"_s);
    // Mientras tapa el diagrama, los botones de la vista previa se apartan de la esquina de su barra: su
    // "Cerrar" cierra el archivo, y la vista previa sigue abierta.
    auto* cerrarVista = contenido->findChild<QWidget*>(u"cerrarVistaPrevia"_s);
    ASSERT_TRUE(cerrarVista);
    EXPECT_FALSE(cerrarVista->isVisible());
    EXPECT_FALSE(contenido->findChild<QWidget*>(u"exportarVistaPrevia"_s)->isVisible());
    auto* cerrarArchivo = visor->findChild<QWidget*>(u"cerrarVisor"_s);
    ASSERT_TRUE(cerrarArchivo);
    clic(cerrarArchivo);
    avanzar(500ms);
    EXPECT_FALSE(visor->archivoAbierto());
    EXPECT_TRUE(cerrarVista->isVisible());
    ASSERT_TRUE(dialogo()) << "cerrar el archivo no cierra la vista previa";
    comprobarFotograma(u"vista_previa_sin_archivo"_s);
    clic(cerrarVista);
    avanzar(500ms);
    EXPECT_FALSE(dialogo());
}

} // namespace BarraEditorRecorridoTest
