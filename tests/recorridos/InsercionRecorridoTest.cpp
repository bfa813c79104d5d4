// Insertar en manos de una persona, en una ventana con la página del editor contra el servidor de pruebas y
// el simulador del cloud: "o" abre "Nuevo contenedor", los pasos suben el número y "Crear" lo pone; el hueco
// vacío pregunta qué va en él y enseña las dos mitades; "p" trae ocho parámetros en su rejilla y la leyenda
// cae en la esquina; la herramienta "Página HTML" del menú de insertar abre la galería de páginas y la
// elegida queda en el centro del lienzo con su página viva. Con las animaciones puestas, el ratón y el
// teclado de verdad y la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo
// estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Barra/BarraEditor.h"
#include "Editor/Galeria/DialogoGaleria.h"
#include "Editor/Insercion/DialogosHuecos.h"
#include "Editor/Insertar/BotonInsertar.h"
#include "Editor/Insertar/CuadriculaInsertar.h"
#include "Editor/Insertar/PanelInsertar.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Selectores/EstadoSelectorParametro.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/PaginaHtml/HtmlDiagrama.h"
#include "Vivo/PaginaHtml/PaginaHtml.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <unistd.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace InsercionRecorridoTest {

// La página viva del lienzo es una vista web: Chromium no arranca su caja de arena como root (los
// contenedores de las pruebas).
const bool sinCajaDeArena = [] {
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

const char* const documentoInsercion =
    R"({"version":1,"pantallaInicialId":"p1","pantallas":[)"
    R"({"id":"p1","nombre":"Sala de máquinas","elementos":[)"
    R"({"id":"t1","tipo":"texto","marco":{"x":60,"y":40,"ancho":420,"alto":70},)"
    R"("texto":"Sala de máquinas"}]},)"
    R"({"id":"p2","nombre":"Cámara 1","elementos":[]}]})";

// La página de la biblioteca: el nombre de la sala y su temperatura de muestra, sobre azul.
const char* const paginaSala = R"(<!doctype html><html><head><style>
body{margin:0;font-family:sans-serif;background:#1f3b57;color:#fff;display:flex;flex-direction:column;
align-items:center;justify-content:center;height:100vh}
#t{font-size:96px;font-weight:bold} #n{font-size:40px}
</style></head><body><div id="n">Sala de máquinas</div><div id="t">21,5 °C</div></body></html>)";

void paginasDe(const NodoDiagrama& nodo, QList<const HtmlDiagrama*>& salida)
{
    if (const auto* h = dynamic_cast<const HtmlDiagrama*>(&nodo))
        salida.append(h);
    for (const auto& hijo : nodo.hijos())
        paginasDe(*hijo, salida);
}

class InsercionRecorrido : public RecorridoEditor
{
protected:
    InsercionRecorrido() { limiteHastaMs = 15000; }

    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_DIR_DATOS_PRUEBA) +
                                                    "/nube/selector.json");
    }

    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        _nube = std::make_unique<NubePrueba>(QUrl(servidor.urlNube()));
        DraviumCliente::setUrlBase(_nube->url());
        SelectorParametros::MemoriaSelector::instancia().vaciar();
        crearAdministrador("recorrido-insercion@velmora.test");
        BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET cloud_dravium_token = 'tk-sel' "
                                              "WHERE email = 'recorrido-insercion@velmora.test'");
        _enlace = crearEnlace("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) "
                              "VALUES ('Planta de insertar', 'inst-sel') RETURNING id",
                              "Sala", documentoInsercion);
        ASSERT_NO_FATAL_FAILURE(entrarComo("recorrido-insercion@velmora.test"));
        SelectorParametros::MemoriaSelector::instancia().seguirSesion(_cliente->auth());
        ASSERT_NO_FATAL_FAILURE(abrirEditor(u"Sala de máquinas"_s, QSize(1280, 720)));
    }
    void TearDown() override
    {
        RecorridoEditor::TearDown();
        SelectorParametros::MemoriaSelector::instancia().seguirSesion(nullptr);
        SelectorParametros::MemoriaSelector::instancia().vaciar();
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.instalaciones WHERE nombre = 'Planta de insertar'");
        QThreadPool::globalInstance()->waitForDone();
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas({});
        BibliotecaHtmlRepositorio::olvidarCaches();
    }
    template <typename W = QWidget> W* enDialogo(const QString& nombre) const
    {
        return dialogo() ? dialogo()->findChild<W*>(nombre) : nullptr;
    }
    int cuantos(TipoElemento tipo) const
    {
        int n = 0;
        for (const PunteroElemento& e : c()->pantalla().elementos())
            n += e->clase() == tipo;
        return n;
    }

    // El selector de parámetros abierto, con el catálogo y sus filas ya llegados; nada si no llega a tiempo.
    SelectorParametros::VistaSelectorParametro* selectorCargado()
    {
        SelectorParametros::VistaSelectorParametro* vista = nullptr;
        const bool cargado = hasta([&] {
            vista = dialogo() ? dialogo()->findChild<SelectorParametros::VistaSelectorParametro*>() : nullptr;
            return vista && vista->estado()->catalogo() && !vista->estado()->_filas().isEmpty();
        });
        return cargado ? vista : nullptr;
    }
    // Lo que se teclea va a la página del editor (a su cuerpo o a algo dentro de él).
    bool tecladoEnLaPagina() const
    {
        QWidget* foco = QApplication::focusWidget();
        return foco && (foco == _pagina->cuerpo() || _pagina->cuerpo()->isAncestorOf(foco));
    }
    static const char* claseDelFoco()
    {
        QWidget* foco = QApplication::focusWidget();
        return foco ? foco->metaObject()->className() : "sin foco";
    }
    std::unique_ptr<NubePrueba> _nube;
};

} // namespace InsercionRecorridoTest

using namespace InsercionRecorridoTest;

TEST_F(InsercionRecorrido, ContenedorHuecoOchoParametrosYLeyenda)
{
    // "o" sobre el lienzo: "Nuevo contenedor" con 6 huecos (nada seleccionado); dos clics en el más.
    clic(_pagina->lienzo(), QPoint(8, 8));
    tecla(Qt::Key_Escape);
    tecla(Qt::Key_O);
    ASSERT_TRUE(
        hasta([this] { return dialogo() && dialogo()->findChild<DialogosHuecos::DialogoHuecos*>(); }));
    auto* huecos = dialogo() ? dialogo()->findChild<DialogosHuecos::DialogoHuecos*>() : nullptr;
    ASSERT_TRUE(huecos) << "la tecla o no abre el diálogo";
    avanzar(400ms);
    EXPECT_EQ(huecos->n(), 6);
    clic(huecos->mas());
    clic(huecos->mas());
    avanzar(400ms);
    EXPECT_EQ(huecos->n(), 8);
    comprobarFotograma(u"nuevo_contenedor"_s);
    captura(u"insertar_nuevo_contenedor"_s);
    clic(enDialogo(u"crearHuecos"_s));
    ASSERT_TRUE(hasta([this] { return !dialogo(); }));
    ASSERT_EQ(cuantos(TipoElemento::contenedor), 1);
    const auto contenedor = Edicion::elementoSeleccionado(c()->estado());
    ASSERT_TRUE(contenedor && contenedor->clase() == TipoElemento::contenedor);
    EXPECT_EQ(std::static_pointer_cast<const ElementoContenedor>(contenedor)->huecos(), 8);
    avanzar(400ms);

    // El hueco 3 vacío: "Algo nuevo" primero; "De la pantalla" ofrece el texto.
    auto hueco = std::make_shared<bool>(false);
    [](DiagramaEditorScreen* p, QString id, std::shared_ptr<bool> hecho) -> QCoro::Task<> {
        co_await p->_rellenarHueco(id, 2);
        *hecho = true;
    }(_pagina, contenedor->id(), hueco);
    ASSERT_TRUE(hasta([this] { return dialogo() && dialogo()->findChild<DialogosHuecos::DialogoHueco*>(); }));
    avanzar(400ms);
    auto* dialogoHueco = dialogo()->findChild<DialogosHuecos::DialogoHueco*>();
    ASSERT_TRUE(dialogoHueco->segmentos());
    EXPECT_EQ(dialogoHueco->filas().size(), 17);
    mover(dialogoHueco->filas()[0]);
    avanzar(300ms);
    comprobarFotograma(u"hueco_algo_nuevo"_s);
    captura(u"insertar_hueco_algo_nuevo"_s);
    const int altoAlgoNuevo = dialogo()->height();
    clic(dialogoHueco->segmentos(), dialogoHueco->segmentos()->segmento(1).center());
    avanzar(400ms);
    EXPECT_TRUE(dialogoHueco->muestraPantalla());
    ASSERT_EQ(dialogoHueco->filas().size(), 1);
    // La tarjeta encoge con la lista, sin dejar su sombra de antes en la barrera.
    EXPECT_LT(dialogo()->height(), altoAlgoNuevo);
    comprobarFotograma(u"hueco_de_la_pantalla"_s);
    captura(u"insertar_hueco_de_la_pantalla"_s);
    clic(enDialogo(u"cancelarHueco"_s));
    ASSERT_TRUE(hasta([&] { return *hueco && !dialogo(); }));
    EXPECT_FALSE(c()->huecoParaInsertar());

    // "p": el selector de parámetros; ocho de la cámara de frío, y se ponen en su rejilla de un paso. Un clic
    // en el lienzo vacío le da el foco y deja la selección vacía.
    clic(_pagina->lienzo(), QPoint(8, 8));
    ASSERT_TRUE(c()->idsSeleccionados().isEmpty());
    const auto pasos = c()->pasosDeshacer();
    tecla(Qt::Key_P);
    SelectorParametros::VistaSelectorParametro* vista = selectorCargado();
    ASSERT_TRUE(vista) << "el selector de parámetros no carga";
    vista->estado()->_verEquipo(u"ctrl-a"_s);
    QList<SelectorParametros::EleccionParametro> elegidos;
    for (const auto& f : vista->estado()->_filas())
        if (f.control.uuid == u"ctrl-a"_s && elegidos.size() < 8)
            elegidos.append({f.control, std::nullopt, f.parametro});
    ASSERT_EQ(elegidos.size(), 8);
    emit vista->estado()->elegido(elegidos);
    ASSERT_TRUE(hasta([this] { return !dialogo() && cuantos(TipoElemento::parametro) == 8; }));
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 1);
    // Cerrado el selector, el teclado vuelve a la página (sus letras insertan), no al panel de los nuevos.
    avanzar(300ms);
    EXPECT_TRUE(tecladoEnLaPagina()) << claseDelFoco();

    // La leyenda, desde el menú de insertar: "/", su nombre e Intro.
    clic(_pagina->lienzo(), QPoint(8, 8));
    QTest::keyClick(ventana()->windowHandle(), '/');
    avanzar(500ms);
    teclear(u"leyenda"_s);
    avanzar(300ms);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(hasta([this] { return cuantos(TipoElemento::leyenda) == 1; })) << "la leyenda no llega";
    avanzar(600ms);
    const PunteroElemento leyenda = Edicion::elementoSeleccionado(c()->estado());
    ASSERT_TRUE(leyenda);
    EXPECT_EQ(leyenda->marco(), Marco(1460, 830, 420, 210));
    tecla(Qt::Key_Escape);
    avanzar(400ms);
    comprobarFotograma(u"ocho_parametros_y_leyenda"_s);
    captura(u"insertar_ocho_parametros_y_leyenda"_s);

    // Un parámetro más desde el menú de insertar: el menú ya no está cuando el selector se cierra, y el
    // teclado vuelve igual a la página.
    clic(_pagina->lienzo(), QPoint(8, 8));
    QTest::keyClick(ventana()->windowHandle(), '/');
    avanzar(500ms);
    teclear(u"parametro"_s);
    avanzar(300ms);
    tecla(Qt::Key_Return);
    vista = selectorCargado();
    ASSERT_TRUE(vista) << "el menú no abre el selector de parámetros";
    vista->estado()->_verEquipo(u"ctrl-a"_s);
    emit vista->estado()->elegido({elegidos.first()});
    ASSERT_TRUE(hasta([this] { return !dialogo() && cuantos(TipoElemento::parametro) == 9; }));
    avanzar(300ms);
    EXPECT_TRUE(tecladoEnLaPagina()) << claseDelFoco();
}

TEST_F(InsercionRecorrido, PaginaHtmlDeLaGaleriaConSuPaginaViva)
{
    // La vista de Chromium pinta con OpenGL; la ejecución con sanitizadores lo quita (y Qt cae al volcar la
    // ventana de una vista web sin él), así que allí no hay página que mirar.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == u"none"_s)
        GTEST_SKIP() << "sin OpenGL no hay vista web que mirar";
    // Una página en la biblioteca, subida con su miniatura por el administrador del recorrido.
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.diagrama_htmls");
    BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas(_cajas.filePath(u"miniaturas_html"_s));
    const QByteArray html(paginaSala);
    // Su miniatura, pintada aquí como la página (la de la vista web espera con el reloj del proyecto, que en
    // el recorrido solo avanza con los fotogramas).
    QImage foto(960, 600, QImage::Format_RGB32);
    foto.fill(QColor(0x1f, 0x3b, 0x57));
    {
        QPainter p(&foto);
        p.setPen(Qt::white);
        QFont letra = p.font();
        letra.setPixelSize(60);
        p.setFont(letra);
        p.drawText(QRect(0, 160, 960, 100), Qt::AlignCenter, u"Sala de máquinas"_s);
        letra.setPixelSize(140);
        letra.setBold(true);
        p.setFont(letra);
        p.drawText(QRect(0, 260, 960, 180), Qt::AlignCenter, u"21,5 °C"_s);
    }
    QByteArray jpeg;
    QBuffer cubo(&jpeg);
    cubo.open(QIODevice::WriteOnly);
    foto.save(&cubo, "JPEG", 90);
    const std::optional<QByteArray> miniatura = jpeg;
    BibliotecaHtmlRepositorio biblioteca(_cliente.get());
    const auto subida = esperar(biblioteca.subir(html, miniatura, u"Sala de máquinas"_s));
    ASSERT_TRUE(subida.ok()) << subida.error().texto().toStdString();

    // El menú de insertar con un clic en su botón; "html" y un clic en la tarjeta "Página HTML".
    clic(_pagina->lienzo(), QPoint(8, 8));
    tecla(Qt::Key_Escape);
    auto* barra = qobject_cast<BarraEditor*>(_pagina->sitioBarra());
    ASSERT_TRUE(barra);
    clic(barra->insertar());
    ASSERT_TRUE(hasta([&] { return barra->insertar()->panel() != nullptr; })) << "el menú no se abre";
    avanzar(700ms);
    teclear(u"html"_s);
    avanzar(400ms);
    PanelInsertar* menu = barra->insertar()->panel();
    ASSERT_EQ(menu->visibles().size(), 1);
    const TarjetaInsertar& herramienta = *menu->cuadricula()->tarjetas().front();
    EXPECT_EQ(herramienta.herramienta().nombre, u"Página HTML"_s);
    ASSERT_TRUE(herramienta.habilitada()) << "la herramienta de la página HTML sin acción";
    const auto pasos = c()->pasosDeshacer();
    clic(menu->cuadricula(), herramienta.caja().center().toPoint());

    // La galería de páginas con la subida; un clic en su tarjeta y "Usar".
    BibliotecaGaleria* galeria = nullptr;
    ASSERT_TRUE(hasta([&] {
        galeria = dialogo() ? dialogo()->findChild<BibliotecaGaleria*>() : nullptr;
        return galeria && galeria->tarjetas().size() == 1;
    })) << "la galería de páginas no se abre";
    ASSERT_TRUE(
        hasta([&] { return galeria->tarjetas().first()->elemento()->nombre() == u"Sala de máquinas"_s; }));
    avanzar(900ms);
    comprobarFotograma(u"galeria_html"_s);
    captura(u"insertar_galeria_html"_s);
    clic(galeria->tarjetas().first());
    avanzar(300ms);
    ASSERT_EQ(galeria->elegidos(), QStringList{subida->id()});
    clic(galeria->botonUsar());
    ASSERT_TRUE(hasta([this] { return !dialogo() && cuantos(TipoElemento::html) == 1; }))
        << "la página no llega al lienzo";
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 1);
    const auto elemento =
        std::dynamic_pointer_cast<const ElementoHtml>(Edicion::elementoSeleccionado(c()->estado()));
    ASSERT_TRUE(elemento);
    EXPECT_EQ(elemento->marco(), Marco(480, 240, 960, 600));
    EXPECT_EQ(elemento->ruta(), subida->ruta());
    EXPECT_EQ(elemento->htmlId(), std::optional<QString>(subida->id()));

    // En el lienzo, su página viva (que no toma el puntero: es para elegir y mover el elemento).
    PaginaHtml* pagina = nullptr;
    ASSERT_TRUE(hasta(
        [&] {
            QList<const HtmlDiagrama*> nodos;
            if (EscenaDiagrama* escena = _pagina->lienzo()->contenido()->escena())
                for (const auto& n : escena->nodos())
                    paginasDe(*n, nodos);
            pagina = nodos.isEmpty() ? nullptr : nodos.first()->pagina();
            return pagina && pagina->cargado();
        },
        30000))
        << "la página viva no carga en el lienzo";
    EXPECT_TRUE(pagina->isVisible());
    // Sobre el marco del elemento en la hoja del lienzo (con la escala del lienzo), no desplazada.
    ContenidoLienzo* contenido = _pagina->lienzo()->contenido();
    ASSERT_EQ(pagina->parentWidget(), contenido);
    const double escala = contenido->escala();
    const QRectF esperado(contenido->hoja().topLeft() + QPointF(480, 240) * escala,
                          QSizeF(960, 600) * escala);
    const QRect real = pagina->geometry();
    EXPECT_LE(std::abs(real.x() - esperado.x()), 1.0) << real.x() << " en lugar de " << esperado.x();
    EXPECT_LE(std::abs(real.y() - esperado.y()), 1.0) << real.y() << " en lugar de " << esperado.y();
    EXPECT_LE(std::abs(real.width() - esperado.width()), 2.0);
    EXPECT_LE(std::abs(real.height() - esperado.height()), 2.0);
    tecla(Qt::Key_Escape);
    avanzar(900ms);
    captura(u"insertar_pagina_html"_s);
    captura(u"pagina_html_viva"_s);
}
