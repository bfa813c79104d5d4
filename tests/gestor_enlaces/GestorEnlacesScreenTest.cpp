// La pestaña "Mis Instalaciones" dibujada: cargando, vacía, la rejilla con sus tarjetas y la tarjeta
// abierta con el diagrama propio en su resumen, la barra con su título y la flecha que la cierra.

#include "Main/Navegacion/Pestanas/GestorEnlaces/GestorEnlacesScreen.h"
#include "Dravium/DraviumCliente.h"
#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Efectos/SombrasCristal.h"
#include "Kit/Efectos/TextoFundido.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Main/Compartido/AlarmasSilenciadas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/BarraPestanasDetalle.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/CristalBarra.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/FiltroUbicacionDialog.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RejillaTarjetas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Vivo/Visor/DiagramaEnlaceVista.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "RegistroQt.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace GestorEnlacesScreenTestInterno {

class GestorPantalla : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        idAdmin = s.crearUsuario("admin.pantalla@velmora.test", "Secreto-Pant1", "admin", "Ana");
        idUsuario = s.crearUsuario("usuario.pantalla@velmora.test", "Secreto-Pant1", "usuario", "Luis");
    }

    GestorPantalla() : nube(NubePrueba::dispositivosPrueba()) { DraviumCliente::setUrlBase(nube.url()); }

    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar(
            "DELETE FROM public.instalaciones_enlaces_grupos; DELETE FROM public.instalaciones_enlaces;"
            "DELETE FROM public.instalaciones;");
        bd.consultar(
            "UPDATE public.usuarios SET cloud_dravium_token = 'token-prueba', instalaciones_visibles_ids = "
            "'{}' WHERE id IN ($1, $2) RETURNING id",
            {idAdmin, idUsuario});
        const auto inst = bd.consultar("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES "
                                       "('Uno', 'disp-1') RETURNING id")[0][0];
        enlace = bd.consultar(
            "INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, descripcion, "
            "modo_diagrama, valores_portada) VALUES ($1, 'Sala de máquinas', 'Central', 'interno', "
            "'[{\"controlUuid\": \"ctrl-1\", \"parametroId\": 1, \"nombre\": \"Temperatura\", "
            "\"unidad\": \"°C\", \"icono\": \"temperatura\"}]') RETURNING id",
            {inst})[0][0];
        bd.consultar(
            "INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, modo_diagrama) VALUES ($1, "
            "'Web', 'externo') RETURNING id",
            {inst});
        navegador = std::make_unique<Navegador>();
        UtilWidgets::mostrar(navegador.get(), QSize(1200, 800));
    }

    void TearDown() override
    {
        navegador.reset();
        backend.reset();
        UtilWidgets::procesar(20);
    }

    GestorEnlacesScreen* abrir(const char* correo, const std::string& id, bool admin)
    {
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        EXPECT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        u"Secreto-Pant1"_s))
                        .ok());
        GestorEnlacesController::Dependencias d;
        d.backend = backend.get();
        d.sinSilenciadas = true;
        auto* pantalla = new GestorEnlacesScreen(QString::fromStdString(id), admin, std::nullopt, {}, d);
        navegador->empujar(pantalla, Transicion::ninguna());
        EXPECT_TRUE(esperarQue(
            [&] { return !pantalla->estado()->cargando() && pantalla->identidadCuerpo() != u"loading"_s; }));
        UtilWidgets::procesar(20);
        return pantalla;
    }

    // Deja terminar las entradas animadas (reloj simulado): un segundo a saltos de 100 ms, un fotograma
    // por salto como el reloj real con el bucle ocupado (los paneles de cristal vuelven a desenfocar lo de
    // debajo en cada fotograma).
    void asentar()
    {
        for (int i = 0; i < 10; ++i) {
            reloj.saltar(std::chrono::milliseconds(100));
            UtilWidgets::procesar(5);
        }
    }

    static inline std::string idAdmin;
    static inline std::string idUsuario;
    RelojFalso reloj;
    NubePrueba nube;
    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<Navegador> navegador;
    std::string enlace;
};

TEST_F(GestorPantalla, SinAccesosMuestraLaVistaVacia)
{
    auto* pantalla = abrir("usuario.pantalla@velmora.test", idUsuario, false);
    EXPECT_EQ(pantalla->identidadCuerpo(), u"empty"_s);
    QStringList textos;
    for (auto* l : pantalla->findChildren<QLabel*>())
        if (l->isVisible())
            textos << l->text();
    EXPECT_TRUE(textos.contains(u"No tienes accesos asignados"_s));
    EXPECT_TRUE(textos.contains(u"Contacta con un administrador"_s));
}

TEST_F(GestorPantalla, AbreLaTarjetaConSuDiagramaYLaCierraConLaFlecha)
{
    auto* pantalla = abrir("admin.pantalla@velmora.test", idAdmin, true);
    ASSERT_EQ(pantalla->identidadCuerpo(), u"grid"_s);
    ASSERT_NE(pantalla->rejilla(), nullptr);
    EXPECT_EQ(pantalla->rejilla()->ordenMostrado().size(), 2);
    auto* tarjeta = qobject_cast<TarjetaEnlace*>(
        pantalla->rejilla()->tarjeta(u"enlace:"_s + QString::fromStdString(enlace)));
    ASSERT_NE(tarjeta, nullptr);
    EXPECT_EQ(tarjeta->datos().titulo, u"Sala de máquinas"_s);
    EXPECT_EQ(tarjeta->datos().valores.size(), 1);
    ASSERT_TRUE(esperarQue([&] { return !tarjeta->datos().lecturas.isEmpty(); }));
    asentar();
    UtilWidgets::guardarCaptura(navegador.get(),
                                QStringLiteral(VELMORA_DIR_BUILD) + u"/gestor_rejilla.png"_s);

    UtilWidgets::clic(tarjeta);
    ASSERT_TRUE(esperarQue([&] { return pantalla->identidadCuerpo().startsWith(u"web_"_s); }));
    // El cuerpo pasa de la rejilla a la tarjeta con un fundido cruzado de 360 ms.
    EXPECT_LT(pantalla->fundidoCuerpo(), 0.1);
    reloj.avanzar(std::chrono::milliseconds(180));
    EXPECT_GT(pantalla->fundidoCuerpo(), 0.3);
    EXPECT_LT(pantalla->fundidoCuerpo(), 0.7);
    reloj.avanzar(std::chrono::milliseconds(200));
    EXPECT_EQ(pantalla->fundidoCuerpo(), 1.0);
    EXPECT_EQ(pantalla->vistaCuerpo()->graphicsEffect(), nullptr);
    asentar();
    auto* vista = pantalla->findChild<DiagramaEnlaceVista*>();
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->parametros().enlaceId, std::stoll(enlace));
    EXPECT_TRUE(vista->parametros().activo);
    // Sin diagrama publicado: el resumen lo dice (no es un fallo de carga).
    ASSERT_TRUE(esperarQue([&] { return vista->estado() != DiagramaEnlaceVista::Estado::cargando; }));
    EXPECT_EQ(vista->estado(), DiagramaEnlaceVista::Estado::vacio);
    asentar();
    // El administrador puede crear el diagrama: el botón de contorno en el color de la marca, con el icono
    // de añadir delante del texto.
    auto* editar = pantalla->findChild<QPushButton*>(u"editarDiagrama"_s);
    ASSERT_NE(editar, nullptr);
    EXPECT_TRUE(editar->isVisible());
    EXPECT_EQ(editar->text(), QString(QChar(Iconos::anadir.codigo())) + u"  Crear diagrama"_s);
    {
        const QImage boton = editar->grab().toImage();
        int marca = 0;
        for (int x = 0; x < boton.width(); ++x) {
            bool roja = false;
            for (int y = 0; y < 3; ++y) {
                const QColor c = boton.pixelColor(x, y);
                roja = roja || (c.alpha() > 0 && c.red() - c.green() > 50);
            }
            marca += roja ? 1 : 0;
        }
        EXPECT_GT(marca, boton.width() / 2) << "el borde de arriba, en el rojo de la marca";
    }
    EXPECT_EQ(pantalla->barra()->etiquetaTitulo()->text(), u"Sala de máquinas"_s);
    ASSERT_NE(pantalla->barra()->botonAtras(), nullptr);
    UtilWidgets::guardarCaptura(navegador.get(),
                                QStringLiteral(VELMORA_DIR_BUILD) + u"/gestor_tarjeta.png"_s);
    // Con «Reducir movimiento», sin fundido.
    Movimiento::instancia().forzar(true);
    pantalla->barra()->botonAtras()->click();
    ASSERT_TRUE(esperarQue([&] { return pantalla->identidadCuerpo() == u"grid"_s; }));
    EXPECT_EQ(pantalla->fundidoCuerpo(), 1.0);
    Movimiento::instancia().forzar(std::nullopt);
    EXPECT_EQ(pantalla->barra()->etiquetaTitulo()->text(), u"Mis Instalaciones"_s);
}

// Con las animaciones puestas: abrir la tarjeta, volver con la flecha y abrirla otra vez, con el fundido
// cruzado del cambio anterior acabado (y borrado) y aún en curso.
TEST_F(GestorPantalla, AbreYCierraLaTarjetaConFundidoUnaYOtraVez)
{
    ASSERT_FALSE(Movimiento::instancia().animacionesDesactivadas());
    auto* pantalla = abrir("admin.pantalla@velmora.test", idAdmin, true);
    const QString clave = u"enlace:"_s + QString::fromStdString(enlace);
    auto pasar = [&](std::chrono::milliseconds ms) {
        reloj.avanzar(ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    asentar();
    // La primera vuelta con cada fundido acabado antes del cambio siguiente; la segunda, a medias.
    for (const auto espera : {std::chrono::milliseconds(400), std::chrono::milliseconds(100)}) {
        SCOPED_TRACE(espera.count());
        QWidget* tarjeta = pantalla->rejilla() ? pantalla->rejilla()->tarjeta(clave) : nullptr;
        ASSERT_NE(tarjeta, nullptr);
        UtilWidgets::clic(tarjeta);
        ASSERT_TRUE(esperarQue([&] { return pantalla->identidadCuerpo().startsWith(u"web_"_s); }));
        EXPECT_LT(pantalla->fundidoCuerpo(), 1.0);
        pasar(espera);
        ASSERT_NE(pantalla->barra()->botonAtras(), nullptr);
        UtilWidgets::clic(pantalla->barra()->botonAtras());
        ASSERT_TRUE(esperarQue([&] { return pantalla->identidadCuerpo() == u"grid"_s; }));
        EXPECT_LT(pantalla->fundidoCuerpo(), 1.0);
        pasar(espera);
    }
    asentar();
    EXPECT_EQ(pantalla->fundidoCuerpo(), 1.0);
    EXPECT_EQ(pantalla->vistaCuerpo()->graphicsEffect(), nullptr);
}

TEST_F(GestorPantalla, EnVentanaEstrechaLasPaginasDeLaTarjetaSeDeslizan)
{
    auto* pantalla = abrir("admin.pantalla@velmora.test", idAdmin, true);
    ASSERT_NE(pantalla->rejilla(), nullptr);
    auto* tarjeta = qobject_cast<TarjetaEnlace*>(
        pantalla->rejilla()->tarjeta(u"enlace:"_s + QString::fromStdString(enlace)));
    ASSERT_NE(tarjeta, nullptr);
    UtilWidgets::clic(tarjeta);
    ASSERT_TRUE(esperarQue([&] { return pantalla->identidadCuerpo().startsWith(u"web_"_s); }));
    asentar();
    const auto tabs = pantalla->estado()->tabsOfrecidas();
    ASSERT_GE(tabs.size(), 2);
    auto* paginas = pantalla->vistaCuerpo()->findChild<QStackedWidget*>();
    ASSERT_NE(paginas, nullptr);
    const auto deslizar = [&](QPoint desde, QPoint hasta) {
        QWidget* destino = paginas->currentWidget();
        QTest::mousePress(destino, Qt::LeftButton, {}, desde);
        QTest::mouseRelease(destino, Qt::LeftButton, {}, hasta);
        UtilWidgets::procesar(5);
    };
    // Ancha: deslizar no cambia de página.
    deslizar(QPoint(500, 300), QPoint(200, 300));
    EXPECT_EQ(pantalla->estado()->tabDetalle(), tabs[0].first);

    navegador->resize(600, 800);
    UtilWidgets::procesar(20);
    struct Caso
    {
        QPoint desde, hasta;
        int pagina;
    };
    const Caso casos[] = {
        {{400, 300}, {100, 310}, 1}, // a la izquierda: la siguiente
        {{400, 300}, {370, 300}, 1}, // muy corto: nada
        {{300, 100}, {200, 400}, 1}, // más vertical que horizontal: nada
        {{100, 300}, {400, 300}, 0}, // a la derecha: la anterior
        {{100, 300}, {400, 300}, 0}, // ya en la primera: se queda
    };
    for (const Caso& c : casos) {
        deslizar(c.desde, c.hasta);
        EXPECT_EQ(pantalla->estado()->tabDetalle(), tabs[c.pagina].first)
            << c.desde.x() << "->" << c.hasta.x();
    }
}

// En una ventana en la que las pestañas no caben, la barra de la tarjeta no saca flechas: cabe en su
// tira, se desplaza de lado con la rueda o arrastrando y cada pestaña se alcanza y se elige con un clic.
TEST_F(GestorPantalla, LaBarraDePestanasEstrechaSeDesplazaSinFlechas)
{
    navegador->resize(420, 800);
    UtilWidgets::procesar(20);
    auto* pantalla = abrir("admin.pantalla@velmora.test", idAdmin, true);
    ASSERT_NE(pantalla->rejilla(), nullptr);
    auto* tarjeta = qobject_cast<TarjetaEnlace*>(
        pantalla->rejilla()->tarjeta(u"enlace:"_s + QString::fromStdString(enlace)));
    ASSERT_NE(tarjeta, nullptr);
    UtilWidgets::clic(tarjeta);
    ASSERT_TRUE(esperarQue([&] { return pantalla->identidadCuerpo().startsWith(u"web_"_s); }));
    asentar();
    const auto tabs = pantalla->estado()->tabsOfrecidas();
    ASSERT_EQ(tabs.size(), 4u); // el admin ve las cuatro
    auto* barra = pantalla->vistaCuerpo()->findChild<QWidget*>(u"pestanasDetalle"_s);
    auto* tira = pantalla->vistaCuerpo()->findChild<QWidget*>(u"tiraPestanas"_s);
    ASSERT_NE(barra, nullptr);
    ASSERT_NE(tira, nullptr);
    // Ni flechas ni nada nativo dentro; la barra cabe en la tira con 16 px a los lados.
    for (auto* boton : barra->findChildren<QAbstractButton*>())
        EXPECT_FALSE(boton->isVisible()) << boton->metaObject()->className();
    const QRect enTira(barra->mapTo(tira, QPoint(0, 0)), barra->size());
    EXPECT_GE(enTira.left(), 16);
    EXPECT_LE(enTira.right(), tira->width() - 16);
    EXPECT_GT(barra->sizeHint().width(), barra->width()); // no cabe: se desplaza

    // Al final con la rueda, la última pestaña entra entera y un clic en ella la elige.
    for (int i = 0; i < 10; ++i) {
        QWheelEvent rueda(QPointF(barra->width() / 2.0, 18),
                          barra->mapToGlobal(QPointF(barra->width() / 2.0, 18)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(barra, &rueda);
    }
    UtilWidgets::procesar(5);
    auto* pestanas = qobject_cast<BarraPestanasDetalle*>(barra);
    ASSERT_NE(pestanas, nullptr);
    const QRect ultima = pestanas->rectPestana(3);
    EXPECT_GE(ultima.left(), 0);
    EXPECT_LE(ultima.right(), barra->width() - 1);
    QTest::mouseClick(barra, Qt::LeftButton, {}, ultima.center());
    UtilWidgets::procesar(5);
    EXPECT_EQ(pantalla->estado()->tabDetalle(), tabs[3].first);

    // Arrastrar hacia la derecha vuelve al principio sin elegir nada; la primera, con un clic.
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(20, 18));
    QTest::mouseMove(barra, QPoint(200, 18));
    QTest::mouseMove(barra, QPoint(400, 18));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(400, 18));
    EXPECT_EQ(pantalla->estado()->tabDetalle(), tabs[3].first);
    EXPECT_EQ(pestanas->desplazamiento(), 0);
    QTest::mouseClick(barra, Qt::LeftButton, {}, pestanas->rectPestana(0).center());
    UtilWidgets::procesar(5);
    EXPECT_EQ(pantalla->estado()->tabDetalle(), tabs[0].first);
}

TEST_F(GestorPantalla, TirarDeLaRejillaHaciaAbajoRecargaLosEnlaces)
{
    auto* pantalla = abrir("admin.pantalla@velmora.test", idAdmin, true);
    auto* vista = qobject_cast<RejillaTarjetas*>(pantalla->vistaCuerpo());
    ASSERT_NE(vista, nullptr);
    QWidget* visor = pantalla->rejilla()->vista()->viewport();
    const auto rueda = [&](int dy) {
        QWheelEvent e(QPointF(200, 200), visor->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, dy),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(visor, &e);
    };
    // Dos muescas tiran 60 px; parado 400 ms se suelta sin recargar.
    rueda(120);
    rueda(120);
    EXPECT_DOUBLE_EQ(vista->tiron(), 60);
    reloj.avanzar(std::chrono::milliseconds(450));
    EXPECT_EQ(vista->tiron(), 0);
    EXPECT_FALSE(pantalla->estado()->cargando());
    // Bajar suelta lo tirado; tres muescas seguidas pasan de 80 px y recargan.
    rueda(120);
    rueda(-120);
    EXPECT_EQ(vista->tiron(), 0);
    // (la rueda hacia abajo puede haber bajado la rejilla: vuelve arriba del todo)
    pantalla->rejilla()->vista()->verticalScrollBar()->setValue(0);
    rueda(120);
    rueda(120);
    rueda(120);
    EXPECT_TRUE(pantalla->estado()->cargando());
    ASSERT_TRUE(esperarQue(
        [&] { return !pantalla->estado()->cargando() && pantalla->identidadCuerpo() == u"grid"_s; }));
}

TEST_F(GestorPantalla, ElBotonDeRestablecerEntraYSaleEscalando)
{
    auto* pantalla = abrir("admin.pantalla@velmora.test", idAdmin, true);
    auto* estado = pantalla->estado();
    ASSERT_EQ(pantalla->identidadCuerpo(), u"grid"_s);
    EXPECT_EQ(pantalla->botonRestablecer(), nullptr);
    const auto boton = [&] { return pantalla->barra()->findChild<QToolButton*>(u"restablecerOrden"_s); };
    // Con un orden guardado entra: de nada a algo más de su tamaño (el ease rebasa) y a su tamaño.
    const QString contexto = estado->contextoOrden();
    const auto claves = estado->clavesCompletas(contexto);
    estado->reordenarTarjetas(contexto, QStringList(claves.crbegin(), claves.crend()));
    UtilWidgets::procesar();
    ASSERT_NE(pantalla->botonRestablecer(), nullptr);
    EXPECT_TRUE(pantalla->botonRestablecer()->mostrar());
    EXPECT_EQ(pantalla->botonRestablecer()->escala(), 0.0);
    double maximo = 0;
    for (int t = 0; t < 300; t += 16) {
        reloj.avanzar(std::chrono::milliseconds(16));
        maximo = std::max(maximo, pantalla->botonRestablecer()->escala());
    }
    EXPECT_GT(maximo, 1.02);
    EXPECT_DOUBLE_EQ(pantalla->botonRestablecer()->escala(), 1.0);
    ASSERT_NE(boton(), nullptr);
    // Restablecido, sale: sigue en la barra mientras encoge, y otra barra a mitad continúa donde iba.
    boton()->click();
    UtilWidgets::procesar();
    ASSERT_NE(pantalla->botonRestablecer(), nullptr);
    EXPECT_FALSE(pantalla->botonRestablecer()->mostrar());
    EXPECT_TRUE(pantalla->botonRestablecer()->isVisibleTo(pantalla->barra()));
    reloj.avanzar(std::chrono::milliseconds(130));
    const double aMitad = pantalla->botonRestablecer()->progreso();
    EXPECT_GT(aMitad, 0.3);
    EXPECT_LT(aMitad, 0.7);
    estado->cambiarTamano(estado->tamanoTarjeta() == TamanoTarjeta::pequeno ? TamanoTarjeta::grande
                                                                            : TamanoTarjeta::pequeno);
    UtilWidgets::procesar();
    ASSERT_NE(pantalla->botonRestablecer(), nullptr);
    EXPECT_NEAR(pantalla->botonRestablecer()->progreso(), aMitad, 0.07);
    reloj.avanzar(std::chrono::milliseconds(300));
    EXPECT_FALSE(pantalla->botonRestablecer()->isVisibleTo(pantalla->barra()));
    // Con «Reducir movimiento» aparece ya entero.
    Movimiento::instancia().forzar(true);
    estado->reordenarTarjetas(contexto, QStringList(claves.crbegin(), claves.crend()));
    UtilWidgets::procesar();
    ASSERT_NE(pantalla->botonRestablecer(), nullptr);
    EXPECT_DOUBLE_EQ(pantalla->botonRestablecer()->escala(), 1.0);
    Movimiento::instancia().forzar(std::nullopt);
}

TEST_F(GestorPantalla, BusquedaYFiltroDeUbicacionSobreLaRejilla)
{
    auto& bd = BaseDatosPrueba::instancia();
    // Una instalación en Sevilla, otra en Évora y otra sin coordenadas, además de las dos de arriba.
    const auto sevilla =
        bd.consultar("INSERT INTO public.instalaciones (nombre, cliente, latitud, longitud) VALUES "
                     "('Camión Norte', 'Frío Sur', 37.3891, -5.9845) RETURNING id")[0][0];
    const auto lisboa = bd.consultar("INSERT INTO public.instalaciones (nombre, latitud, longitud) VALUES "
                                     "('Almacén Tejo', 38.5714, -7.9135) RETURNING id")[0][0];
    const auto enSevilla = bd.consultar("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, "
                                        "modo_diagrama) VALUES ($1, 'Cámara 1', 'externo') RETURNING id",
                                        {sevilla})[0][0];
    const auto enLisboa = bd.consultar("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, "
                                       "modo_diagrama) VALUES ($1, 'Muelle', 'externo') RETURNING id",
                                       {lisboa})[0][0];
    bd.consultar("INSERT INTO public.instalaciones_enlaces_grupos (titulo, orden) VALUES ('Grupo Tejo', 0) "
                 "RETURNING id");
    const auto grupo = bd.consultar("SELECT id FROM public.instalaciones_enlaces_grupos")[0][0];
    bd.consultar("INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id) VALUES ($1, $2) "
                 "RETURNING grupo_id",
                 {grupo, enLisboa});
    auto* pantalla = abrir("admin.pantalla@velmora.test", idAdmin, true);
    auto* vista = qobject_cast<RejillaTarjetas*>(pantalla->vistaCuerpo());
    ASSERT_NE(vista, nullptr);
    const QString clSevilla = u"enlace:"_s + QString::fromStdString(enSevilla);
    const QString clGrupo = u"grupo:"_s + QString::fromStdString(grupo);
    ASSERT_TRUE(esperarQue([&] { return pantalla->rejilla()->ordenMostrado().size() == 4; }));
    EXPECT_EQ(vista->contador()->texto(), u"4"_s);
    // Los paneles de la barra desenfocan la rejilla que pasa por debajo (acabado el fundido del cuerpo).
    asentar();
    UtilWidgets::capturar(navegador.get());
    for (auto* panel : vista->barra()->findChildren<CristalLiquido*>())
        EXPECT_FALSE(panel->fondo().isNull());
    // La barra de los administradores deja la primera fila 84 por debajo.
    EXPECT_EQ(vista->geometria().margenes.top(), 84);
    EXPECT_EQ(vista->barra()->geometry().top(), 16);
    // Las sombras de los paneles salen de la barra desde una capa justo debajo de ella, que no cambia dónde
    // van los paneles y deja el ratón a las tarjetas.
    auto* sombras = vista->findChild<SombrasCristal*>();
    ASSERT_NE(sombras, nullptr);
    const int m = SombrasCristal::margen();
    EXPECT_EQ(sombras->geometry(), vista->barra()->geometry().adjusted(-m, -m, m, m));
    EXPECT_EQ(vista->children().indexOf(sombras) + 1, vista->children().indexOf(vista->barra()));
    EXPECT_NE(vista->childAt(QPoint(200, vista->barra()->geometry().bottom() + 6)), sombras);
    QWidget* campo = vista->campoBusqueda()->parentWidget()->parentWidget();
    EXPECT_EQ(campo->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(campo->height(), vista->barra()->height());
    navegador->grab(QRect(vista->mapTo(navegador.get(), QPoint()), QSize(vista->width(), 140)))
        .save(u"%1/gestor_barra.png"_s.arg(QStringLiteral(VELMORA_DIR_BUILD)));

    // Buscar sin tildes ni mayúsculas: el nombre de la instalación basta; el contador cuenta coincidencias.
    vista->campoBusqueda()->setText(u"  CAMION "_s);
    ASSERT_TRUE(esperarQue([&] { return pantalla->rejilla()->ordenMostrado() == QStringList{clSevilla}; }));
    EXPECT_EQ(vista->contador()->texto(), u"1"_s);
    EXPECT_EQ(vista->contador()->parentWidget()->toolTip(), u"Instalaciones que coinciden con la búsqueda"_s);
    vista->campoBusqueda()->setText(u"tejo"_s);
    ASSERT_TRUE(esperarQue([&] { return pantalla->rejilla()->ordenMostrado() == QStringList{clGrupo}; }));
    vista->campoBusqueda()->setText(u"nada parecido"_s);
    ASSERT_TRUE(esperarQue([&] { return vista->vacia() == u"sinResultados"_s; }));
    QStringList textos;
    for (auto* l : vista->findChildren<QLabel*>())
        if (l->isVisibleTo(vista))
            textos << l->text();
    EXPECT_TRUE(textos.contains(u"Nada coincide con \"nada parecido\""_s));
    vista->findChild<QToolButton*>(u"limpiarBusqueda"_s)->click();
    ASSERT_TRUE(
        esperarQue([&] { return pantalla->rejilla() && pantalla->rejilla()->ordenMostrado().size() == 4; }));

    // El filtro de ubicación desde su botón: tocar Sevilla en el mapa y buscar.
    vista->botonUbicacion()->click();
    FiltroUbicacionDialog* dialogo = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        dialogo = navegador->findChild<FiltroUbicacionDialog*>();
        return dialogo && !dialogo->cargando() && dialogo->isVisible();
    }));
    asentar();
    const auto pr = FiltroUbicacionDialog::proyeccion(QSizeF(dialogo->mapa()->size()),
                                                      *esperar(RegionesGeo::cargarProvincias()),
                                                      esperar(RegionesGeo::cargarPortugal()).get());
    UtilWidgets::clic(dialogo->mapa(), pr.principal({37.3891, -5.9845}).toPoint());
    UtilWidgets::clic(dialogo->mapa(), pr.principal({38.5714, -7.9135}).toPoint());
    asentar();
    UtilWidgets::guardarCaptura(navegador.get(), QStringLiteral(VELMORA_DIR_BUILD) + u"/gestor_filtro.png"_s);
    // El cristal del diálogo desenfoca lo que había detrás (la barrera es transparente).
    EXPECT_FALSE(dialogo->fondoCristal().isNull());
    EXPECT_EQ(dialogo->resumen(), u"Sevilla, Portugal"_s);
    dialogo->botonBuscar()->click();
    ASSERT_TRUE(esperarQue([&] { return pantalla->estado()->hayFiltroUbicacion(); }));
    EXPECT_EQ(pantalla->estado()->filtroUbicacion().provincias, QSet<QString>{u"41"_s});
    ASSERT_TRUE(esperarQue([&] {
        return pantalla->rejilla()->ordenMostrado() == (QStringList{clGrupo, clSevilla});
    }));
    // Las instalaciones sin coordenadas ni se ven ni se cuentan; la insignia cuenta Sevilla y Portugal.
    EXPECT_EQ(vista->contador()->texto(), u"2"_s);
    EXPECT_TRUE(vista->insigniaUbicacion()->isVisible());
    EXPECT_EQ(vista->insigniaUbicacion()->text(), u"2"_s);
    asentar();
    UtilWidgets::guardarCaptura(navegador.get(),
                                QStringLiteral(VELMORA_DIR_BUILD) + u"/gestor_filtrada.png"_s);
    auto* tarjetaGrupo = qobject_cast<TarjetaEnlace*>(pantalla->rejilla()->tarjeta(clGrupo));
    ASSERT_NE(tarjetaGrupo, nullptr);
    EXPECT_EQ(tarjetaGrupo->datos().enlacesGrupo, 1);
    // Un grupo cuyo título coincide pero sin enlaces en la ubicación no se ve.
    pantalla->estado()->aplicarFiltroUbicacion([] {
        FiltroUbicacion f = {};
        f.provincias = {u"41"_s};
        f.regiones = esperar(RegionesGeo::cargarProvincias());
        return f;
    }());
    vista->campoBusqueda()->setText(u"grupo"_s);
    ASSERT_TRUE(esperarQue([&] { return vista->vacia() == u"sinResultados"_s; }));
}

TEST_F(GestorPantalla, ElFundidoDelCuerpoNoSeCuelaEnLosPanelesDeLaBarra)
{
    // Un grupo con el enlace web: abrirlo cambia el cuerpo (rejilla de la raíz → la del grupo) con el
    // fundido cruzado de 360 ms; las dos tienen la barra en el mismo sitio.
    auto& bd = BaseDatosPrueba::instancia();
    const auto grupo = bd.consultar("INSERT INTO public.instalaciones_enlaces_grupos (titulo, orden) VALUES "
                                    "('Grupo Web', 0) RETURNING id")[0][0];
    bd.consultar("INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id) SELECT $1, id "
                 "FROM public.instalaciones_enlaces WHERE titulo = 'Web' RETURNING grupo_id",
                 {grupo});
    auto* pantalla = abrir("admin.pantalla@velmora.test", idAdmin, true);
    auto* vista = qobject_cast<RejillaTarjetas*>(pantalla->vistaCuerpo());
    ASSERT_NE(vista, nullptr);
    asentar();
    // Lo que se ve en la ventana (la composición de verdad, no un render aparte).
    const auto vivo = [&] {
        UtilWidgets::procesar(5);
        return navegador->screen()
            ->grabWindow(navegador->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // El interior del cristal del campo de búsqueda (sin el borde ni la sombra).
    QWidget* panel = vista->campoBusqueda()->parentWidget()->parentWidget();
    ASSERT_NE(qobject_cast<CristalLiquido*>(panel), nullptr);
    const QRect zona(panel->mapTo(navegador.get(), QPoint(8, 6)),
                     panel->mapTo(navegador.get(), QPoint(panel->width() - 9, panel->height() - 10)));
    const QImage referencia = vivo();
    const auto luz = [](QRgb c) { return qGray(c); };

    RegistroQt registro;
    pantalla->estado()->abrirGrupo(pantalla->estado()->grupos().front());
    ASSERT_TRUE(esperarQue([&] { return pantalla->identidadCuerpo().startsWith(u"grupo_"_s); }));
    int t = 0;
    for (const int paso : {0, 100, 100, 180}) {
        reloj.avanzar(std::chrono::milliseconds(paso));
        t += paso;
        const QImage cuadro = vivo();
        // También por el camino de una captura (render) de la ventana entera.
        (void)navegador->grab();
        cuadro.save(u"%1/gestor_fundido_%2.png"_s.arg(QStringLiteral(VELMORA_DIR_BUILD)).arg(t));
        // Un texto que se cuela es mucho más oscuro que el cristal asentado.
        int oscuros = 0;
        for (int y = zona.top(); y <= zona.bottom(); ++y)
            for (int x = zona.left(); x <= zona.right(); ++x)
                oscuros += int(luz(referencia.pixel(x, y)) - luz(cuadro.pixel(x, y)) > 40);
        EXPECT_EQ(oscuros, 0) << "a los " << t << " ms";
    }
    EXPECT_EQ(pantalla->fundidoCuerpo(), 1.0);
    for (const QString& l : RegistroQt::lineas())
        EXPECT_FALSE(l.contains(u"Recursive repaint"_s)) << l.toStdString();
}

TEST_F(GestorPantalla, AlarmasDeGruposYEnlacesDeshabilitadosEnLasTarjetas)
{
    // Dos enlaces del grupo sobre la misma instalación (con alarmas en el simulador) y otro sobre una
    // instalación con un aviso; fuera, un enlace deshabilitado de la instalación con alarmas.
    auto& bd = BaseDatosPrueba::instancia();
    const auto norte = bd.consultar("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES "
                                    "('Norte', 'disp-alarmas') RETURNING id")[0][0];
    const auto sur = bd.consultar("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES "
                                  "('Sur', 'disp-aviso') RETURNING id")[0][0];
    const auto enlace = [&](const std::string& instalacion, const char* titulo, bool activo) {
        return bd.consultar(
            "INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, activo, "
            "modo_diagrama, valores_portada) VALUES ($1, $2, $3, 'externo', '[{\"controlUuid\": "
            "\"ctrl-1\", \"parametroId\": 1, \"nombre\": \"T\"}]') RETURNING id",
            {instalacion, titulo, activo ? "true" : "false"})[0][0];
    };
    const auto alfa = enlace(norte, "Alfa", true);
    const auto beta = enlace(norte, "Beta", true);
    const auto gamma = enlace(sur, "Gamma", true);
    const auto parada = enlace(norte, "Parada", false);
    const auto grupo = bd.consultar("INSERT INTO public.instalaciones_enlaces_grupos (titulo, orden) VALUES "
                                    "('Planta', 0) RETURNING id")[0][0];
    for (const auto& e : {gamma, alfa, beta})
        bd.consultar("INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id) VALUES ($1, "
                     "$2) RETURNING grupo_id",
                     {grupo, e});
    auto* pantalla = abrir("admin.pantalla@velmora.test", idAdmin, true);
    ASSERT_TRUE(esperarQue([&] {
        const auto& a = pantalla->estado()->alarmasPorInstalacion();
        return a.contains(u"disp-alarmas"_s) && a.contains(u"disp-aviso"_s);
    }));
    UtilWidgets::procesar(20);
    // Las que se ven: sin las de severidades silenciadas (de entrada, las que no tienen severidad, como
    // el único aviso de Sur).
    const auto vistas = [&](const QString& dispositivo) {
        return int(
            AlarmasSilenciadas::visibles(pantalla->estado()->alarmasPorInstalacion().value(dispositivo))
                .size());
    };
    const int enNorte = vistas(u"disp-alarmas"_s);
    const int enSur = vistas(u"disp-aviso"_s);
    ASSERT_GT(enNorte, 1);
    ASSERT_EQ(enSur, 0);
    ASSERT_FALSE(pantalla->estado()->alarmasPorInstalacion().value(u"disp-aviso"_s).isEmpty());
    auto* tarjetaGrupo = qobject_cast<TarjetaEnlace*>(
        pantalla->rejilla()->tarjeta(u"grupo:"_s + QString::fromStdString(grupo)));
    ASSERT_NE(tarjetaGrupo, nullptr);
    // Norte cuenta una vez aunque la tengan dos enlaces; Sur, sin alarmas a la vista, no tiene línea.
    EXPECT_EQ(tarjetaGrupo->datos().alarmas, enNorte);
    EXPECT_EQ(tarjetaGrupo->datos().desgloseAlarmas, QStringList{u"Norte: %1"_s.arg(enNorte)});
    EXPECT_EQ(tarjetaGrupo->datos().enlacesGrupo, 3);
    // El deshabilitado, sin alarmas ni valores de portada y con el aspecto de siempre.
    auto* tarjetaParada = qobject_cast<TarjetaEnlace*>(
        pantalla->rejilla()->tarjeta(u"enlace:"_s + QString::fromStdString(parada)));
    ASSERT_NE(tarjetaParada, nullptr);
    EXPECT_TRUE(tarjetaParada->datos().deshabilitado);
    EXPECT_EQ(tarjetaParada->datos().alarmas, 0);
    EXPECT_TRUE(tarjetaParada->datos().desgloseAlarmas.isEmpty());
    EXPECT_TRUE(tarjetaParada->datos().valores.isEmpty());
    EXPECT_EQ(tarjetaParada->datos().estadoConexion, EstadoConexion::comoSiempre);
    // Dentro del grupo, cada enlace con las de su instalación.
    pantalla->estado()->abrirGrupo(pantalla->estado()->grupos().front());
    ASSERT_TRUE(esperarQue([&] { return pantalla->identidadCuerpo().startsWith(u"grupo_"_s); }));
    for (const auto& [id, n] :
         {std::pair{alfa, enNorte}, std::pair{beta, enNorte}, std::pair{gamma, enSur}}) {
        auto* t = qobject_cast<TarjetaEnlace*>(
            pantalla->rejilla()->tarjeta(u"enlace:"_s + QString::fromStdString(id)));
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(t->datos().alarmas, n) << id;
        EXPECT_EQ(t->datos().desgloseAlarmas.size(), n) << id;
    }
}

} // namespace GestorEnlacesScreenTestInterno
