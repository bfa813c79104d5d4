// El mapa de inicio sin pantalla: las teselas pedidas al servidor de teselas del devstack, la rueda con el
// reloj simulado, el contador, y las chinchetas contra el simulador del cloud (una petición por
// dispositivo compartido, gris cuando el cloud tarda más de 8 s), y los grupos: abanico y contorno.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "TeselasPrueba.h"
#include "UtilWidgets.h"

#include "Dravium/DraviumCliente.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/Entorno.h"
#include "Main/Compartido/AlarmasSilenciadas.h"
#include "Main/InicioSesion/EfectoTransformado.h"
#include "Main/Navegacion/Pestanas/Inicio/BotonMapa.h"
#include "Main/Navegacion/Pestanas/Inicio/CarruselLogosInicio.h"
#include "Main/Navegacion/Pestanas/Inicio/ContadorInstalaciones.h"
#include "Main/Navegacion/Pestanas/Inicio/InicioController.h"
#include "Main/Navegacion/Pestanas/Inicio/InicioScreenResponsive.h"
#include "Main/Navegacion/Pestanas/Inicio/MapaInstalaciones.h"
#include "Main/Navegacion/Pestanas/Inicio/MarcadorInstalacion.h"
#include "Main/Navegacion/Pestanas/Inicio/NavegacionMapa.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Mapa/PlantillaTeselas.h"
#include "Plataforma/Mapa/VistaMapa.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace MapaInicioTest {

// Ids de las instalaciones creadas, como texto.
QStringList crearInstalaciones(const std::vector<std::pair<std::string, std::string>>& filas)
{
    QStringList ids;
    for (const auto& [nombre, uuid] : filas) {
        const auto f =
            BaseDatosPrueba::instancia().consultar("INSERT INTO public.instalaciones (nombre, latitud, "
                                                   "longitud, cloud_dravium_uuid) VALUES ($1, 40.0 + "
                                                   "random(), -3.0 - random(), nullif($2, '')) RETURNING id",
                                                   {nombre, uuid});
        ids << QString::fromStdString(f[0][0]);
    }
    return ids;
}

QPointF enPantallaDe(const MapaInstalaciones& mapa, qint64 id)
{
    MarcadorInstalacion* m = mapa.marcador(id);
    return QPointF(m->pos()) + m->ancla();
}

const Tarjeta* tarjeta(const InicioController& c, const QString& id)
{
    for (const Tarjeta& t : c.instalaciones()) {
        if (QString::number(*t.id()) == id)
            return &t;
    }
    return nullptr;
}

} // namespace MapaInicioTest

using namespace MapaInicioTest;

TEST(VistaMapaTeselasTest, PideLasTeselasDeLaVistaConMargenEnAltaResolucionYConLaClave)
{
    TeselasPrueba teselas;
    VistaMapa vista;
    vista.setPlantilla(PlantillaTeselas(teselas.plantilla()));
    vista.setLimitesZoom(3, 17);
    UtilWidgets::mostrar(&vista, QSize(512, 384));
    // Un sitio y un zoom que ninguna otra prueba pide: la caché de disco no los tiene.
    const PosicionGeo centro{51.1, 17.03};
    vista.moverA(centro, 7.2);
    QSet<QString> esperadas;
    for (const auto& t : VistaMapa::teselasVisibles(centro, 7.2, QSizeF(512, 384)))
        esperadas.insert(QString::number(t.z) % u'/' % QString::number(t.x) % u'/' % QString::number(t.y) %
                         u"@2x");
    EXPECT_GE(esperadas.size(), 9);
    ASSERT_TRUE(esperarQue([&] {
        const QStringList pedidas = teselas.peticiones();
        return esperadas.isEmpty() || QSet<QString>(pedidas.begin(), pedidas.end()).contains(esperadas);
    }));
    // Lo que se pidió antes de moverse (la vista de partida) no cuenta.
    const QStringList pedidas = teselas.peticiones();
    QSet<QString> deZoom7;
    for (const QString& p : pedidas) {
        if (p.startsWith(u"7/"_s))
            deZoom7.insert(p);
    }
    EXPECT_EQ(deZoom7, esperadas);
    const QStringList subdominios = teselas.subdominios();
    EXPECT_GT(QSet<QString>(subdominios.begin(), subdominios.end()).size(), 1);
    for (const QString& s : subdominios)
        EXPECT_TRUE(QStringList({u"a"_s, u"b"_s, u"c"_s, u"d"_s}).contains(s)) << s.toStdString();
    // Con la clave buena el servidor las sirve y se decodifican.
    EXPECT_TRUE(esperarQue([&] { return vista.teselasCargadas() >= 20; }));
}

class MapaSinInstalacionesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_carpeta.isValid());
        AlmacenCajas::instancia().setCarpeta(_carpeta.path());
    }
    void TearDown() override { AlmacenCajas::instancia().cerrarTodas(); }
    QTemporaryDir _carpeta;
};

TEST_F(MapaSinInstalacionesTest, TresMuescasDeRuedaEn220MsBajanElZoom1Coma8AlrededorDelPuntero)
{
    RelojFalso reloj;
    InicioController controlador(QStringList{});
    MapaInstalaciones mapa(&controlador, {});
    controlador.iniciar();
    UtilWidgets::mostrar(&mapa, QSize(800, 480));
    ASSERT_TRUE(esperarQue([&] { return mapa.vistaInicial().has_value(); }));
    EXPECT_NEAR(mapa.vistaInicial()->zoom, 4.5 + 1.5 * (480.0 - 140) / 410, 1e-9);
    EXPECT_EQ(mapa.textoContador(), u"0 instalaciones"_s);
    auto* contador = mapa.findChild<QLabel*>(u"contadorInstalaciones"_s);
    ASSERT_NE(contador, nullptr);
    EXPECT_EQ(contador->text(), u"0 instalaciones"_s);
    EXPECT_FALSE(mapa.vistaMovida());

    const double z0 = mapa.vista()->zoom();
    const QPointF puntero(600, 120);
    const PosicionGeo bajo = mapa.vista()->aPosicion(puntero);
    mapa.alRueda(puntero, 100);
    reloj.avanzar(60ms);
    mapa.alRueda(puntero, 100);
    reloj.avanzar(60ms);
    mapa.alRueda(puntero, 100);
    reloj.avanzar(300ms);
    UtilWidgets::procesar();
    EXPECT_NEAR(mapa.vista()->zoom(), z0 - 1.8, 1e-9);
    const PosicionGeo ahora = mapa.vista()->aPosicion(puntero);
    EXPECT_NEAR(ahora.latitud, bajo.latitud, 1e-6);
    EXPECT_NEAR(ahora.longitud, bajo.longitud, 1e-6);
    EXPECT_TRUE(mapa.vistaMovida());
    // Un delta nulo no hace nada.
    mapa.alRueda(puntero, 0);
    reloj.avanzar(300ms);
    EXPECT_NEAR(mapa.vista()->zoom(), z0 - 1.8, 1e-9);
    // El botón de volver aparece en 450 ms; al volver se va en otros 450 y queda oculto.
    auto* reset = mapa.findChild<BotonMapa*>(u"resetVista"_s);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->aparicion(), 1);
    mapa.resetearVista();
    reloj.avanzar(200ms);
    EXPECT_GT(reset->aparicion(), 0);
    EXPECT_LT(reset->aparicion(), 1);
    EXPECT_FALSE(reset->isHidden());
    reloj.avanzar(600ms);
    EXPECT_TRUE(reset->isHidden());
    mapa.alRueda(puntero, -100);
    reloj.avanzar(100ms);
    EXPECT_FALSE(reset->isHidden());
    EXPECT_GT(reset->aparicion(), 0);
    EXPECT_LT(reset->aparicion(), 1);
    reloj.avanzar(400ms);
    EXPECT_EQ(reset->aparicion(), 1);
}

TEST_F(MapaSinInstalacionesTest, AlCambiarEntreSueltasYAgrupadasLaCapaNuevaEntraFundiendoseYCreciendoEn380Ms)
{
    RelojFalso reloj;
    InicioController controlador(QStringList{});
    MapaInstalaciones mapa(&controlador, {});
    controlador.iniciar();
    UtilWidgets::mostrar(&mapa, QSize(800, 480));
    ASSERT_TRUE(esperarQue([&] { return mapa.vistaInicial().has_value(); }));
    EXPECT_EQ(mapa.opacidadCapaSaliente(), 0);
    EXPECT_EQ(mapa.opacidadCapaEntrante(), 1);
    EXPECT_EQ(mapa.escalaCapaEntrante(), 1);
    controlador.alternarClustering();
    // La nueva sale transparente y un poco más pequeña; la de antes, entera encima.
    EXPECT_EQ(mapa.opacidadCapaSaliente(), 1);
    EXPECT_EQ(mapa.opacidadCapaEntrante(), 0);
    EXPECT_DOUBLE_EQ(mapa.escalaCapaEntrante(), 0.96);
    // 12 fotogramas de 16 ms: algo más de la mitad del tiempo.
    reloj.avanzar(192ms);
    const double t = Curva::salidaCubica()(192.0 / 380);
    EXPECT_GT(t, 0.8); // salida cúbica: casi entera a mitad de camino
    EXPECT_NEAR(mapa.opacidadCapaEntrante(), t, 1e-6);
    EXPECT_NEAR(mapa.opacidadCapaSaliente(), 1 - t, 1e-6);
    EXPECT_NEAR(mapa.escalaCapaEntrante(), 0.96 + 0.04 * t, 1e-6);
    reloj.avanzar(200ms);
    EXPECT_EQ(mapa.opacidadCapaSaliente(), 0);
    EXPECT_EQ(mapa.opacidadCapaEntrante(), 1);
    EXPECT_EQ(mapa.escalaCapaEntrante(), 1);
    // Con "Reducir movimiento", el cambio es de golpe.
    Movimiento::instancia().forzar(true);
    controlador.alternarClustering();
    EXPECT_EQ(mapa.opacidadCapaSaliente(), 0);
    EXPECT_EQ(mapa.opacidadCapaEntrante(), 1);
    Movimiento::instancia().forzar(std::nullopt);
}

// La vuelta a la vista de partida funde la caja entera (su propia opacidad, no un velo encima): de 1 al
// 30 % en la primera mitad de 500 ms (salida suave) y de vuelta en la segunda (entrada suave); salta a la
// vista de partida una vez, en lo más tenue.
TEST_F(MapaSinInstalacionesTest, AlVolverALaVistaDePartidaLaCajaSeFundeAl30PorCientoYSaltaEnMedio)
{
    RelojFalso reloj;
    InicioController controlador(QStringList{});
    MapaInstalaciones mapa(&controlador, {});
    controlador.iniciar();
    UtilWidgets::mostrar(&mapa, QSize(800, 480));
    ASSERT_TRUE(esperarQue([&] { return mapa.vistaInicial().has_value(); }));
    const VistaGeo inicial = *mapa.vistaInicial();
    mapa.alRueda(QPointF(600, 120), 100);
    reloj.avanzar(300ms);
    ASSERT_TRUE(mapa.vistaMovida());
    const double zoomMovido = mapa.vista()->zoom();
    EXPECT_EQ(mapa.opacidadCaja(), 1);
    // Sin velo: ningún hijo tapa la caja.
    for (QWidget* hijo : mapa.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(hijo->isVisible() && hijo->geometry() == mapa.rect() && hijo != mapa.vista())
            << hijo->metaObject()->className();

    mapa.resetearVista();
    struct Paso
    {
        std::chrono::milliseconds hasta;
        double opacidad;
        bool saltado;
    };
    // Fotogramas de 16 ms: el último antes de la mitad (240 ms) y el primero después (256 ms).
    const Paso pasos[] = {{128ms, 1 - 0.7 * Curva::salida()(128.0 / 250), false},
                          {240ms, 1 - 0.7 * Curva::salida()(240.0 / 250), false},
                          {256ms, 0.3 + 0.7 * Curva::entrada()(6.0 / 250), true},
                          {384ms, 0.3 + 0.7 * Curva::entrada()(134.0 / 250), true}};
    std::chrono::milliseconds ahora{0};
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.hasta.count());
        reloj.avanzar(paso.hasta - ahora);
        ahora = paso.hasta;
        EXPECT_NEAR(mapa.opacidadCaja(), paso.opacidad, 1e-6);
        auto* efecto = qobject_cast<EfectoTransformado*>(mapa.graphicsEffect());
        ASSERT_NE(efecto, nullptr);
        EXPECT_TRUE(efecto->isEnabled());
        EXPECT_NEAR(efecto->opacidad(), paso.opacidad, 1e-6);
        EXPECT_DOUBLE_EQ(efecto->escala(), 1);
        EXPECT_NEAR(mapa.vista()->zoom(), paso.saltado ? inicial.zoom : zoomMovido, 1e-9);
        // Lo más tenue, en torno a la mitad: el 30 %.
        if (paso.hasta == 240ms || paso.hasta == 256ms)
            EXPECT_NEAR(mapa.opacidadCaja(), 0.3, 0.01);
    }
    reloj.avanzar(200ms);
    EXPECT_EQ(mapa.opacidadCaja(), 1);
    EXPECT_FALSE(mapa.graphicsEffect()->isEnabled());
    EXPECT_NEAR(mapa.vista()->zoom(), inicial.zoom, 1e-9);
    // El salto no cuenta como movimiento.
    EXPECT_FALSE(mapa.vistaMovida());
}

// Las cajas de bienvenida y de logos llevan una sombra desenfocada de verdad (negro al 30 %, desenfoque 15,
// extensión 2, 6 px abajo) fuera de la caja, que se hornea una vez por tamaño.
TEST_F(MapaSinInstalacionesTest, LasCajasDeAbajoLlevanUnaSombraDesenfocadaHorneadaUnaVezPorTamano)
{
    InicioScreenResponsive pantalla(QStringList{}, {});
    UtilWidgets::mostrar(&pantalla, QSize(1280, 800));
    UtilWidgets::procesar(100);
    const struct
    {
        const char* caja;
        const char* sombra;
    } cajas[] = {{"cajaBienvenida", "sombraBienvenida"}, {"cajaCarrusel", "sombraCarrusel"}};
    for (const auto& [nombreCaja, nombreSombra] : cajas) {
        SCOPED_TRACE(nombreCaja);
        auto* caja = pantalla.findChild<QWidget*>(QString::fromLatin1(nombreCaja));
        auto* sombra = pantalla.findChild<QWidget*>(QString::fromLatin1(nombreSombra));
        ASSERT_TRUE(caja && caja->isVisible() && sombra && sombra->isVisible());
        // En pantalla: la caja es roja hasta su borde y debajo, en el relleno de la página, la sombra se
        // aclara hacia el blanco del fondo.
        const QImage imagen = pantalla.grab().toImage();
        const qreal dpr = imagen.devicePixelRatio();
        const QPoint abajo = caja->mapTo(&pantalla, QPoint(caja->width() / 2, caja->height() - 1));
        const auto enPantalla = [&](QPoint p) {
            return imagen.pixelColor(QPointF(QPointF(p) * dpr).toPoint());
        };
        EXPECT_EQ(enPantalla(abajo).rgb(), QColor::fromRgba(Tokens::rojoMarca).rgb());
        const int g4 = qGray(enPantalla(abajo + QPoint(0, 4)).rgb());
        const int g12 = qGray(enPantalla(abajo + QPoint(0, 12)).rgb());
        EXPECT_LT(g4, g12);
        EXPECT_LT(g12, 255);
        // La sombra sola: negro cuya opacidad baja poco a poco hasta desaparecer unos 30 px bajo la caja, y
        // desplazada hacia abajo: encima de la caja hay menos que debajo.
        const QImage sola = sombra->grab().toImage();
        const qreal dprSombra = sola.devicePixelRatio();
        const auto alfa = [&](QPoint enCaja) {
            const QPoint p = caja->mapTo(&pantalla, enCaja) - sombra->mapTo(&pantalla, QPoint());
            return sola.pixelColor(QPointF(QPointF(p) * dprSombra).toPoint()).alpha();
        };
        const int x = caja->width() / 2;
        int anterior = 256;
        for (const int dy : {4, 12, 20, 28}) {
            SCOPED_TRACE(dy);
            const int a = alfa(QPoint(x, caja->height() - 1 + dy));
            EXPECT_GT(a, 0);
            EXPECT_LT(a, anterior);
            EXPECT_LE(a, 77); // negro al 30 % como mucho
            anterior = a;
        }
        EXPECT_LE(alfa(QPoint(x, caja->height() - 1 + 36)), 1);
        EXPECT_LT(alfa(QPoint(x, -4)), alfa(QPoint(x, caja->height() - 1 + 4)));
        EXPECT_GT(alfa(QPoint(x, -4)), 0);
    }
    // Repintar con los mismos tamaños no hornea nada; un tamaño nuevo, una vez cada caja.
    const int horneadas = SombraHorneada::horneadas();
    pantalla.update();
    UtilWidgets::procesar(50);
    (void)pantalla.grab();
    EXPECT_EQ(SombraHorneada::horneadas(), horneadas);
    pantalla.controlador()->setFraccionBienvenida(0.537);
    UtilWidgets::procesar(50);
    (void)pantalla.grab();
    const int nuevas = SombraHorneada::horneadas() - horneadas;
    EXPECT_GE(nuevas, 1);
    EXPECT_LE(nuevas, 2);
    (void)pantalla.grab();
    EXPECT_EQ(SombraHorneada::horneadas() - horneadas, nuevas);
}

// La máscara que desvanece los extremos de la tira vertical de logos no borra la caja roja que hay detrás.
TEST_F(MapaSinInstalacionesTest, LaTiraVerticalSeDesvaneceSobreElRojoDeLaBienvenida)
{
    InicioScreenResponsive pantalla(QStringList{}, {});
    UtilWidgets::mostrar(&pantalla, QSize(1280, 800));
    // Sin caja de logos la tira se ve entera.
    pantalla.controlador()->setFraccionBienvenida(1);
    UtilWidgets::procesar(100);
    auto* ranura = pantalla.findChild<QWidget*>(u"ranuraTiraVertical"_s);
    ASSERT_TRUE(ranura && ranura->isVisible());
    auto* tira = ranura->findChild<CarruselLogosInicio*>();
    ASSERT_TRUE(tira && tira->isVisible());
    ASSERT_EQ(tira->width(), 96);
    const QImage imagen = pantalla.grab().toImage();
    const qreal dpr = imagen.devicePixelRatio();
    // En la fila de arriba y en la de abajo la máscara es (casi) transparente: se ve la caja tal cual.
    const QColor rojo = QColor::fromRgba(Tokens::rojoMarca);
    for (const int y : {0, tira->height() - 1}) {
        SCOPED_TRACE(y);
        const QPoint p = tira->mapTo(&pantalla, QPoint(tira->width() / 2, y));
        const QColor c = imagen.pixelColor(QPointF(QPointF(p) * dpr).toPoint());
        EXPECT_LE(std::abs(c.red() - rojo.red()) + std::abs(c.green() - rojo.green()) +
                      std::abs(c.blue() - rojo.blue()),
                  6)
            << c.name().toStdString();
    }
}

// La línea de la dirección de la caja clásica ocupa dos líneas como mucho y se corta con puntos suspensivos.
TEST_F(MapaSinInstalacionesTest, LaDireccionDeLaCajaClasicaSeCortaEnDosLineas)
{
    struct Caso
    {
        const char* nombre;
        QString direccion;
        bool cortada;
    };
    const QString larga =
        u"Polígono Industrial Los Llanos, calle de la Fundición número 14, nave 7, puerta B, "
        u"13500 Puertollano, Ciudad Real, España (entrada por el acceso de mercancías)"_s;
    const Caso casos[] = {{"corta", u"Calle Mayor 1, Madrid"_s, false}, {"larga", larga, true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath(u"entorno.json"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(R"({"activo": "local", "entornos": {"local": {"supabaseUrl": "http://127.0.0.1:1",
            "supabaseAnonKey": "k", "hostConectividad": "localhost", "actualizacionesHabilitadas": false,
            "direccionPostal": )") +
                QJsonDocument(QJsonArray{caso.direccion}).toJson(QJsonDocument::Compact).mid(1).chopped(1) +
                "}}}");
        f.close();
        Entorno::olvidarParaPruebas();
        ASSERT_TRUE(Entorno::cargarDesde(f.fileName()).ok());
        InicioScreenResponsive pantalla(QStringList{}, {});
        UtilWidgets::mostrar(&pantalla, QSize(1280, 800));
        UtilWidgets::procesar(50);
        auto* datos = pantalla.findChild<QLabel*>(u"datosEmpresa"_s);
        ASSERT_TRUE(datos && datos->isVisible());
        // El texto tal como lo maqueta la etiqueta, a su ancho: el último bloque es la dirección.
        QTextDocument documento;
        documento.setDocumentMargin(0);
        documento.setDefaultFont(datos->font());
        documento.setHtml(datos->text());
        documento.setTextWidth(datos->width());
        (void)documento.size();
        const QTextBlock direccion = documento.lastBlock();
        const QString texto = direccion.text().replace(QChar::LineSeparator, u' ');
        EXPECT_TRUE(texto.startsWith(u"Dirección: "_s)) << texto.toStdString();
        int lineas = 0;
        for (QTextBlock b = direccion; b.isValid(); b = b.next())
            lineas += b.layout()->lineCount();
        if (caso.cortada) {
            EXPECT_EQ(lineas, 2);
            EXPECT_TRUE(texto.endsWith(u"…"_s)) << texto.toStdString();
            EXPECT_TRUE(larga.startsWith(texto.chopped(1).trimmed().mid(11).left(40)));
        } else {
            EXPECT_EQ(lineas, 1);
            EXPECT_EQ(texto, u"Dirección: "_s + caso.direccion);
        }
    }
    Entorno::olvidarParaPruebas();
}

TEST_F(MapaSinInstalacionesTest, LaEtiquetaSeFundeEn150MsYElGloboCreceDe082A1En240Ms)
{
    RelojFalso reloj;
    InicioController controlador(QStringList{});
    MarcadorInstalacion marcador(&controlador, 7, u"Planta Norte"_s, {});
    UtilWidgets::mostrar(&marcador);
    const auto mover = [&](QPointF punto) {
        QMouseEvent e(QEvent::MouseMove, punto, marcador.mapToGlobal(punto), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&marcador, &e);
    };
    mover(marcador.ancla());
    EXPECT_EQ(marcador.opacidadEtiqueta(), 0);
    reloj.avanzar(75ms);
    EXPECT_GT(marcador.opacidadEtiqueta(), 0.3);
    EXPECT_LT(marcador.opacidadEtiqueta(), 0.7);
    reloj.avanzar(100ms);
    EXPECT_EQ(marcador.opacidadEtiqueta(), 1);
    mover(QPointF(2, 2));
    reloj.avanzar(160ms);
    EXPECT_EQ(marcador.opacidadEtiqueta(), 0);

    controlador.setPinAbierto(7);
    EXPECT_DOUBLE_EQ(marcador.escalaGlobo(), 0.82);
    EXPECT_EQ(marcador.opacidadGlobo(), 0);
    reloj.avanzar(160ms);
    EXPECT_EQ(marcador.opacidadGlobo(), 1);
    EXPECT_GT(marcador.escalaGlobo(), 1); // rebasa antes de asentarse
    reloj.avanzar(100ms);
    EXPECT_DOUBLE_EQ(marcador.escalaGlobo(), 1);
    controlador.setPinAbierto(std::nullopt);
    EXPECT_EQ(marcador.opacidadGlobo(), 0);

    // Con "Reducir movimiento", todo de golpe.
    Movimiento::instancia().forzar(true);
    controlador.setPinAbierto(7);
    EXPECT_EQ(marcador.opacidadGlobo(), 1);
    EXPECT_DOUBLE_EQ(marcador.escalaGlobo(), 1);
    controlador.setPinAbierto(std::nullopt);
    mover(marcador.ancla());
    EXPECT_EQ(marcador.opacidadEtiqueta(), 1);
    Movimiento::instancia().forzar(std::nullopt);
}

// Con alarmas, el halo de la chincheta (pintado con ella una vez por paso del pulso) crece de los 25 px de
// la chincheta a cerca de 41 y vuelve, sin que nada de lo que cambia caiga fuera del cuadrado que se repinta.
TEST_F(MapaSinInstalacionesTest, ElHaloDeLasAlarmasLatePorSuCuadradoSinCortarse)
{
    RelojFalso reloj;
    InicioController controlador(QStringList{});
    MarcadorInstalacion marcador(&controlador, 7, u"Planta Norte"_s, {});
    marcador.actualizar(2, false, 1.0, {});
    UtilWidgets::mostrar(&marcador);
    reloj.avanzar(800ms);
    struct Repintado : QObject
    {
        QRegion zona;
        bool capturando = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && !capturando)
                zona += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } repintado;
    marcador.installEventFilter(&repintado);
    const auto captura = [&] {
        repintado.capturando = true;
        QImage img(marcador.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        marcador.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        repintado.capturando = false;
        return img;
    };
    // Ancho de lo que se ve en la fila más ancha.
    const auto ancho = [](const QImage& img) {
        int mayor = 0;
        for (int y = 0; y < img.height(); ++y) {
            int izq = img.width();
            int der = -1;
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 2) {
                    izq = std::min(izq, x);
                    der = x;
                }
            mayor = std::max(mayor, der - izq + 1);
        }
        return mayor;
    };
    QImage antes = captura();
    int menor = ancho(antes);
    int mayor = menor;
    for (int paso = 0; paso < 90; ++paso) {
        repintado.zona = QRegion();
        reloj.avanzar(16ms);
        const QImage ahora = captura();
        int fuera = 0;
        for (int y = 0; y < ahora.height(); ++y)
            for (int x = 0; x < ahora.width(); ++x)
                if (ahora.pixel(x, y) != antes.pixel(x, y) && !repintado.zona.contains(QPoint(x, y)))
                    ++fuera;
        EXPECT_EQ(fuera, 0) << "paso " << paso;
        menor = std::min(menor, ancho(ahora));
        mayor = std::max(mayor, ancho(ahora));
        antes = ahora;
    }
    EXPECT_LE(menor, 29);
    EXPECT_GE(mayor, 38);
}

TEST_F(MapaSinInstalacionesTest, LaPestanaPasaALaDisposicionEstrechaPorDebajoDe600)
{
    InicioScreenResponsive pantalla(QStringList{}, {});
    UtilWidgets::mostrar(&pantalla, QSize(599, 700));
    EXPECT_FALSE(pantalla.escritorio());
    UtilWidgets::mostrar(&pantalla, QSize(600, 700));
    EXPECT_TRUE(pantalla.escritorio());
    EXPECT_TRUE(pantalla.angosto());
    UtilWidgets::mostrar(&pantalla, QSize(1000, 700));
    EXPECT_FALSE(pantalla.angosto());
}

TEST_F(MapaSinInstalacionesTest, EnPaginasArrastrarUnaCajaLaPasaYEnEstrechoLaBarraLlevaVeloSinElevacion)
{
    RelojFalso reloj;
    InicioScreenResponsive pantalla(QStringList{}, {});
    UtilWidgets::mostrar(&pantalla, QSize(700, 700));
    ASSERT_TRUE(pantalla.angosto());
    InicioController& c = *pantalla.controlador();
    c.setFraccionBienvenida(1);
    auto* bienvenida = pantalla.findChild<QWidget*>(u"cajaBienvenida"_s);
    ASSERT_NE(bienvenida, nullptr);
    const auto raton = [&](QEvent::Type tipo, QPointF punto) {
        QMouseEvent e(tipo, punto, bienvenida->mapToGlobal(punto), Qt::LeftButton,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bienvenida, &e);
    };
    // Hacia la izquierda más de media página: pasa a la de logos.
    raton(QEvent::MouseButtonPress, QPointF(400, 40));
    raton(QEvent::MouseMove, QPointF(200, 40));
    raton(QEvent::MouseMove, QPointF(40, 40));
    EXPECT_LT(c.fraccionBienvenida(), 0.5);
    raton(QEvent::MouseButtonRelease, QPointF(40, 40));
    reloj.avanzar(450ms);
    EXPECT_DOUBLE_EQ(c.fraccionBienvenida(), 0);
    // Poco hacia la derecha desde la de logos: vuelve a ella.
    auto* carrusel = pantalla.findChild<QWidget*>(u"cajaCarrusel"_s);
    ASSERT_NE(carrusel, nullptr);
    bienvenida = carrusel;
    raton(QEvent::MouseButtonPress, QPointF(100, 40));
    raton(QEvent::MouseMove, QPointF(200, 40));
    raton(QEvent::MouseButtonRelease, QPointF(200, 40));
    reloj.avanzar(450ms);
    EXPECT_DOUBLE_EQ(c.fraccionBienvenida(), 0);

    EXPECT_FALSE(pantalla.barra()->velo());
    EXPECT_EQ(pantalla.barra()->elevacion(), 3);
    UtilWidgets::mostrar(&pantalla, QSize(400, 700));
    EXPECT_TRUE(pantalla.barra()->velo());
    EXPECT_EQ(pantalla.barra()->elevacion(), 0);
    EXPECT_TRUE(pantalla.barra()->compacta());
}

TEST(ContadorInstalacionesTest, AparecePor450MsConReboteYUnNumeroNuevoSeFundeEn300Ms)
{
    RelojFalso reloj;
    QWidget fondo;
    auto* contador = new ContadorInstalaciones(&fondo);
    contador->setTotal(12);
    contador->hide();
    UtilWidgets::mostrar(&fondo, QSize(300, 80));
    EXPECT_EQ(contador->aparicion(), 0);
    contador->mostrar(true);
    EXPECT_FALSE(contador->isHidden());
    reloj.avanzar(96ms);
    EXPECT_GT(contador->aparicion(), 0);
    EXPECT_LT(contador->aparicion(), 0.5);
    reloj.avanzar(192ms); // 288 ms: la escala rebasa 1
    EXPECT_GT(contador->escala(), 1);
    reloj.avanzar(180ms);
    EXPECT_EQ(contador->aparicion(), 1);
    EXPECT_EQ(contador->escala(), 1);

    // De "12 instalaciones" a "1 instalación": mientras se funden, la píldora mide lo del más largo.
    const int anchoLargo = contador->width();
    contador->setTotal(1);
    EXPECT_EQ(contador->text(), u"1 instalación"_s);
    EXPECT_EQ(contador->textoSaliente(), u"12 instalaciones"_s);
    struct Momento
    {
        std::chrono::milliseconds avance;
        double entrante;
        double saliente;
    };
    // A 144 ms (9 fotogramas) van por 0,48 de 300 ms, sin curva.
    for (const Momento& m : {Momento{0ms, 0, 1}, Momento{144ms, 0.48, 0.52}, Momento{160ms, 1, 0}}) {
        reloj.avanzar(m.avance);
        SCOPED_TRACE(m.avance.count());
        EXPECT_NEAR(contador->opacidadEntrante(), m.entrante, 1e-9);
        EXPECT_NEAR(contador->opacidadSaliente(), m.saliente, 1e-9);
        EXPECT_EQ(contador->width(), m.saliente > 0 ? anchoLargo : contador->width());
    }
    EXPECT_TRUE(contador->textoSaliente().isEmpty());
    EXPECT_LT(contador->width(), anchoLargo);

    // Con "Reducir movimiento", el número cambia y el contador se va de golpe.
    Movimiento::instancia().forzar(true);
    contador->setTotal(0);
    EXPECT_EQ(contador->text(), u"0 instalaciones"_s);
    EXPECT_EQ(contador->opacidadSaliente(), 0);
    contador->mostrar(false);
    EXPECT_TRUE(contador->isHidden());
    Movimiento::instancia().forzar(std::nullopt);
}

TEST_F(MapaSinInstalacionesTest, ElAsaDelDivisorSeEnsanchaEn150MsYElDivisorSeFundeEn300MsEnPaginas)
{
    RelojFalso reloj;
    InicioScreenResponsive pantalla(QStringList{}, {});
    UtilWidgets::mostrar(&pantalla, QSize(1000, 700));
    ASSERT_FALSE(pantalla.angosto());
    auto* divisor = pantalla.findChild<QWidget*>(u"divisorBienvenida"_s);
    ASSERT_NE(divisor, nullptr);
    const auto enviar = [&](QEvent::Type tipo) {
        const QPointF p(10, 20);
        if (tipo == QEvent::HoverEnter || tipo == QEvent::HoverLeave) {
            QHoverEvent e(tipo, p, divisor->mapToGlobal(p), p);
            QCoreApplication::sendEvent(divisor, &e);
        } else {
            QMouseEvent e(tipo, p, divisor->mapToGlobal(p), Qt::LeftButton,
                          tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(divisor, &e);
        }
    };
    EXPECT_EQ(pantalla.anchoAsaDivisor(), 3);
    struct Paso
    {
        QEvent::Type evento;
        std::chrono::milliseconds avance;
        double ancho;
    };
    // A 80 ms (5 fotogramas) va por 80/150, sin curva.
    const double aMitad = 3 + 2 * 80.0 / 150;
    for (const Paso& p :
         {Paso{QEvent::HoverEnter, 80ms, aMitad}, Paso{QEvent::None, 80ms, 5},
          Paso{QEvent::MouseButtonPress, 0ms, 5}, Paso{QEvent::HoverLeave, 160ms, 5},
          Paso{QEvent::MouseButtonRelease, 80ms, 5 - (aMitad - 3)}, Paso{QEvent::None, 80ms, 3}}) {
        SCOPED_TRACE(int(p.evento));
        if (p.evento != QEvent::None)
            enviar(p.evento);
        reloj.avanzar(p.avance);
        EXPECT_NEAR(pantalla.anchoAsaDivisor(), p.ancho, 1e-9);
    }
    // En páginas se vuelve transparente y deja pasar el puntero; de vuelta en la fila, opaco otra vez.
    EXPECT_EQ(pantalla.opacidadDivisor(), 1);
    UtilWidgets::mostrar(&pantalla, QSize(700, 700));
    ASSERT_TRUE(pantalla.angosto());
    EXPECT_TRUE(divisor->testAttribute(Qt::WA_TransparentForMouseEvents));
    reloj.avanzar(160ms);
    EXPECT_NEAR(pantalla.opacidadDivisor(), 1 - 160.0 / 300, 1e-9);
    reloj.avanzar(160ms);
    EXPECT_EQ(pantalla.opacidadDivisor(), 0);
    UtilWidgets::mostrar(&pantalla, QSize(1000, 700));
    EXPECT_FALSE(divisor->testAttribute(Qt::WA_TransparentForMouseEvents));
    reloj.avanzar(320ms);
    EXPECT_EQ(pantalla.opacidadDivisor(), 1);
}

// Mientras la caja de logos es estrecha, la tira vertical ocupa al final de la bienvenida una ranura de
// (96 + g)(1 − v): la tira no se mueve ni se estrecha, la ranura la recorta por la izquierda.
TEST_F(MapaSinInstalacionesTest, LaTiraVerticalDeLaBienvenidaSeRecortaConLaVisibilidadDeLosLogos)
{
    RelojFalso reloj;
    InicioScreenResponsive pantalla(QStringList{}, {});
    UtilWidgets::mostrar(&pantalla, QSize(1000, 700));
    ASSERT_TRUE(esperarQue([&] { return !pantalla.controlador()->cargando(); }));
    reloj.avanzar(400ms);
    auto* caja = pantalla.findChild<QWidget*>(u"cajaBienvenida"_s);
    auto* ranura = pantalla.findChild<QWidget*>(u"ranuraTiraVertical"_s);
    ASSERT_TRUE(caja && ranura);
    ASSERT_EQ(ranura->children().size(), 1);
    auto* tira = qobject_cast<QWidget*>(ranura->children().front());
    ASSERT_NE(tira, nullptr);
    struct Caso
    {
        double fraccion;
        double visibilidad;
    };
    // Contenido de 968 px: la caja de logos mide (968 − 16)(1 − s); a 0,275 del ancho, v = 0,5.
    const double mitad = 1 - 0.275 * 968 / 952;
    for (const Caso& c : {Caso{1, 0}, Caso{mitad, 0.5}, Caso{0.6, 1}}) {
        SCOPED_TRACE(c.fraccion);
        pantalla.controlador()->setFraccionBienvenida(c.fraccion);
        UtilWidgets::procesar();
        const double w = caja->width();
        const double g = std::clamp(0.06 * w, 16.0, 100.0);
        if (c.visibilidad >= 1) {
            EXPECT_FALSE(ranura->isVisible());
            continue;
        }
        ASSERT_TRUE(ranura->isVisible());
        EXPECT_NEAR(ranura->width(), (96 + g) * (1 - c.visibilidad), 1);
        EXPECT_NEAR(ranura->geometry().right() + 1, w - 16, 1);
        EXPECT_EQ(tira->width(), 96);
        EXPECT_NEAR(tira->mapTo(caja, QPoint(0, 0)).x(), w - 16 - g - 96, 1);
    }
}

class ChinchetasNubeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_carpeta.isValid());
        AlmacenCajas::instancia().setCarpeta(_carpeta.path());
        auto& servidor = ServidorBackendPrueba::instancia();
        DraviumCliente::setUrlBase(QUrl(servidor.urlNube()));
        _cliente = esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
        static int n = 0;
        const std::string email = "mapa-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                                  std::to_string(++n) + "@velmora.test";
        const std::string id = servidor.crearUsuario(email, "Secreto-Mapa1", "admin", "Marta");
        BaseDatosPrueba::instancia().consultar("UPDATE public.usuarios SET cloud_dravium_token = "
                                               "'token-prueba' WHERE id = $1::uuid RETURNING id",
                                               {id});
        auto r = esperar(
            _cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email), u"Secreto-Mapa1"_s));
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
        _nube.olvidarPeticiones();
    }
    void TearDown() override
    {
        _nube.fallo(u"disp-1"_s, QString());
        _nube.soltar();
        if (_cliente->auth()->sesionActual())
            (void)esperar(_cliente->auth()->cerrarSesion(AlcanceCierre::Local));
        AlmacenCajas::instancia().cerrarTodas();
    }
    int peticionesDe(const QString& uuid)
    {
        int n = 0;
        for (const auto& p : _nube.peticiones()) {
            if (QString::fromStdString(p["ruta"].get<std::string>())
                    .contains(u"/devices/"_s + uuid + u"/alarms"_s))
                ++n;
        }
        return n;
    }

    QTemporaryDir _carpeta;
    ClienteBackend* _cliente = nullptr;
    NubePrueba _nube{QUrl(ServidorBackendPrueba::instancia().urlNube())};
};

TEST_F(ChinchetasNubeTest, DosInstalacionesDeUnDispositivoHacenUnaPeticionYCuentanLoMismo)
{
    const QStringList ids = crearInstalaciones(
        {{"Compartida A", "disp-alarmas"}, {"Compartida B", "disp-alarmas"}, {"Sin dispositivo", ""}});
    InicioController controlador(ids);
    controlador.iniciar();
    ASSERT_TRUE(esperarQue([&] { return controlador.pinesTerminados(); }, 15000));
    EXPECT_EQ(peticionesDe(u"disp-alarmas"_s), 1);
    EXPECT_EQ(controlador.instalaciones().size(), 3);
    EXPECT_EQ(controlador.estadoPines().size(), 3);
    const Tarjeta* a = tarjeta(controlador, ids[0]);
    const Tarjeta* b = tarjeta(controlador, ids[1]);
    const Tarjeta* sin = tarjeta(controlador, ids[2]);
    ASSERT_TRUE(a && b && sin);
    EXPECT_GT(controlador.alarmasDe(*a), 0);
    EXPECT_EQ(controlador.alarmasDe(*a), controlador.alarmasDe(*b));
    EXPECT_EQ(controlador.alarmasDe(*sin), 0);
    EXPECT_FALSE(controlador.sinRespuesta(*a->id()));
}

TEST_F(ChinchetasNubeTest, UnDispositivoQueTardaMasDe8SDaUnaChinchetaGris)
{
    const QStringList ids = crearInstalaciones({{"Lenta", "disp-1"}, {"Detrás", ""}});
    _nube.fallo(u"disp-1"_s, u"timeout"_s);
    RelojFalso reloj;
    InicioController controlador(ids);
    MapaInstalaciones mapa(&controlador, {});
    controlador.iniciar();
    UtilWidgets::mostrar(&mapa, QSize(800, 480));
    ASSERT_TRUE(_nube.esperarRetenidas(1));
    // La más nueva (sin dispositivo) va primero y sale sin petición; la lenta espera a su límite.
    reloj.avanzar(7900ms);
    UtilWidgets::procesar();
    const qint64 lenta = ids[0].toLongLong();
    EXPECT_EQ(controlador.estadoPines().size(), 1);
    EXPECT_FALSE(controlador.estadoPines().contains(lenta));
    reloj.avanzar(100ms);
    UtilWidgets::procesar();
    ASSERT_TRUE(controlador.estadoPines().contains(lenta));
    EXPECT_EQ(controlador.estadoPines().value(lenta), EstadoCarga::fallido);
    EXPECT_TRUE(controlador.sinRespuesta(lenta));
    MarcadorInstalacion* marcador = mapa.marcador(ids[0].toLongLong());
    ASSERT_NE(marcador, nullptr);
    EXPECT_EQ(marcador->colorPin(0), QColor(0xFF9E9E9E));
    EXPECT_EQ(mapa.textoContador(), u"2 instalaciones"_s);
}

TEST_F(ChinchetasNubeTest, UnGrupoQueNoSeSeparaSeAbreEnAbanicoYAlPasarMuestraSuContorno)
{
    // Tres en el mismo sitio; otras tres en un triángulo de unos 100 m, lejos.
    QStringList ids;
    for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{
             {40.0, -3.0}, {40.0, -3.0}, {40.0, -3.0}, {41.0, -3.0}, {41.001, -3.0}, {41.0, -3.001}}) {
        const auto f = BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones (nombre, latitud, longitud) VALUES ('Pin', $1::float8, "
            "$2::float8) RETURNING id",
            {std::to_string(lat), std::to_string(lon)});
        ids << QString::fromStdString(f[0][0]);
    }
    InicioController controlador(ids);
    MapaInstalaciones mapa(&controlador, {});
    controlador.iniciar();
    UtilWidgets::mostrar(&mapa, QSize(800, 480));
    ASSERT_TRUE(esperarQue([&] { return controlador.pinesTerminados() && mapa.vistaInicial(); }, 15000));
    if (!controlador.clusteringActivo())
        controlador.alternarClustering();
    UtilWidgets::procesar();
    ASSERT_EQ(mapa.gruposVisibles(), (QList<int>{3, 3}));
    const double zoom = mapa.vista()->zoom();

    // El triángulo: al pasar, su contorno (tres esquinas); al salir, nada; al pulsar, zoom hacia él.
    const auto insignia = [&](int cual) { return mapa.insigniasGrupos()[cual]; };
    const auto centroDe = [&](QWidget* w) { return QPointF(w->pos()) + QPointF(19, 19); };
    QWidget* triangulo = insignia(0);
    QWidget* mismoSitio = insignia(1);
    if (centroDe(triangulo).y() > centroDe(mismoSitio).y())
        std::swap(triangulo, mismoSitio);
    QEnterEvent entrar(QPointF(19, 19), QPointF(19, 19), QPointF(19, 19));
    QCoreApplication::sendEvent(triangulo, &entrar);
    EXPECT_EQ(mapa.vista()->contorno().size(), 3u);
    QEvent salir(QEvent::Leave);
    QCoreApplication::sendEvent(triangulo, &salir);
    EXPECT_TRUE(mapa.vista()->contorno().empty());

    // Los tres del mismo sitio: en abanico alrededor del grupo, a 40 px, sin mover el mapa.
    const QPointF centro = centroDe(mismoSitio);
    UtilWidgets::clic(mismoSitio, QPoint(19, 19));
    UtilWidgets::procesar();
    EXPECT_DOUBLE_EQ(mapa.vista()->zoom(), zoom);
    const auto abanico = mapa.abanico();
    ASSERT_EQ(abanico.size(), 3u);
    EXPECT_EQ(QSet<qint64>(abanico.begin(), abanico.end()),
              (QSet<qint64>{ids[0].toLongLong(), ids[1].toLongLong(), ids[2].toLongLong()}));
    EXPECT_EQ(mapa.gruposVisibles(), QList<int>{3});
    const double escala = NavegacionMapa::escalaMarcadores(mapa.size());
    for (qint64 id : abanico) {
        MarcadorInstalacion* m = mapa.marcador(id);
        ASSERT_TRUE(m && m->isVisible());
        const QPointF pin = QPointF(m->pos()) + m->ancla();
        EXPECT_NEAR(std::hypot(pin.x() - centro.x(), pin.y() - centro.y()), 40 * escala, 1.5);
    }
    // Una pulsación en el fondo lo cierra.
    emit mapa.vista()->pulsadoFondo(QPointF(5, 5));
    UtilWidgets::procesar();
    EXPECT_TRUE(mapa.abanico().empty());
    EXPECT_EQ(mapa.gruposVisibles(), (QList<int>{3, 3}));

    // El triángulo se separa con el zoom: pulsarlo acerca el mapa en vez de abrir un abanico.
    for (QWidget* g : mapa.insigniasGrupos()) {
        if (QPointF(g->geometry().center()).y() < centro.y() - 20)
            triangulo = g;
    }
    UtilWidgets::clic(triangulo, QPoint(19, 19));
    UtilWidgets::procesar();
    EXPECT_GT(mapa.vista()->zoom(), zoom);
    EXPECT_TRUE(mapa.abanico().empty());
}

TEST_F(ChinchetasNubeTest, LaFilaDeSeveridadesCambiaDeAnchoEn260MsYLaCampanaLaSigue)
{
    const QStringList ids = crearInstalaciones({{"Fila", ""}});
    RelojFalso reloj;
    InicioController controlador(ids);
    MapaInstalaciones mapa(&controlador, {});
    controlador.iniciar();
    UtilWidgets::mostrar(&mapa, QSize(800, 480));
    ASSERT_TRUE(esperarQue(
        [&] {
            reloj.avanzar(100ms);
            return controlador.pinesTerminados() && controlador.esAdmin();
        },
        15000));
    reloj.avanzar(500ms);
    BotonMapa* campana = mapa.botonAlarmas();
    ASSERT_EQ(campana->aparicion(), 1);
    const auto severidad = [&](const char* codigo) {
        return mapa.findChild<BotonMapa*>(u"severidad-"_s + QString::fromLatin1(codigo));
    };
    ASSERT_NE(severidad("critical"), nullptr);
    // Cinco botones de 30 px a 6 px uno de otro.
    const double lleno = 5 * 30 + 4 * 6;
    const double derecha = mapa.contador()->x() - 8;
    const auto bordeCampana = [&] { return campana->x() + 39.0; };
    EXPECT_NEAR(bordeCampana(), derecha - 6, 1);
    const double aMitad = Curva::salidaCubica()(128.0 / 260);
    struct Momento
    {
        std::chrono::milliseconds avance;
        double ancho;
    };
    struct Caso
    {
        const char* nombre;
        bool botones;
        std::vector<Momento> momentos;
    };
    const Caso casos[] = {
        {"abre", true, {{0ms, 0}, {128ms, lleno * aMitad}, {152ms, lleno}}},
        {"cierra", false, {{0ms, lleno}, {128ms, lleno * (1 - aMitad)}, {152ms, 0}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        UtilWidgets::clic(campana, QPoint(21, 20));
        // Los botones están (o se van) desde el primer momento.
        EXPECT_EQ(severidad("critical")->isVisible(), caso.botones);
        EXPECT_EQ(severidad("none")->isVisible(), caso.botones);
        for (const Momento& m : caso.momentos) {
            reloj.avanzar(m.avance);
            SCOPED_TRACE(m.avance.count());
            EXPECT_NEAR(mapa.anchoFilaSeveridades(), m.ancho, 1e-9);
            EXPECT_NEAR(bordeCampana(), derecha - m.ancho - 6, 1);
        }
    }
    // Abierta del todo, de crítica a ninguna, cada círculo a 36 px del anterior tras la campana.
    UtilWidgets::clic(campana, QPoint(21, 20));
    reloj.avanzar(300ms);
    const auto circulo = [&](const char* codigo) {
        BotonMapa* b = severidad(codigo);
        return b->mapTo(&mapa, QPoint(3, 0)).x();
    };
    EXPECT_NEAR(circulo("critical"), bordeCampana() + 6, 1);
    EXPECT_NEAR(circulo("none") - circulo("critical"), 4 * 36, 1);
    EXPECT_NEAR(circulo("none") + 30, derecha, 1);

    // Con "Reducir movimiento", de golpe.
    Movimiento::instancia().forzar(true);
    UtilWidgets::clic(campana, QPoint(21, 20));
    EXPECT_EQ(mapa.anchoFilaSeveridades(), 0);
    Movimiento::instancia().forzar(std::nullopt);
}

struct CasoEstrecha
{
    int ancho;
    int altoCuerpo; // alto de la ventana menos el de la barra
    bool apaisada;
};

// En estrecho, el cuerpo bajo la barra decide: vertical (ancho ≤ alto) con el logo de 220 px sobre los
// textos centrados, o apaisada con el logo de 180 px en la parte de 4 y los textos en la de 6.
TEST_F(ChinchetasNubeTest, LaDisposicionEstrechaEsVerticalOApaisadaSegunElCuerpo)
{
    RelojFalso reloj;
    InicioScreenResponsive pantalla(QStringList{}, {});
    UtilWidgets::mostrar(&pantalla, QSize(400, 760));
    ASSERT_TRUE(esperarQue([&] { return !pantalla.controlador()->cargando(); }));
    reloj.avanzar(400ms);
    const int barra = pantalla.barra()->height();
    auto* movil = pantalla.findChild<QWidget*>(u"inicioMovil"_s);
    auto* vertical = pantalla.findChild<QWidget*>(u"logoMovilVertical"_s);
    auto* apaisado = pantalla.findChild<QWidget*>(u"logoMovilApaisado"_s);
    auto* subtitulo = pantalla.findChild<QLabel*>(u"subtituloMovil"_s);
    auto* saludo = pantalla.findChild<QLabel*>(u"saludoMovil"_s);
    ASSERT_TRUE(movil && vertical && apaisado && subtitulo && saludo);
    EXPECT_EQ(subtitulo->text(), u"Bienvenid@ a la plataforma de Velmora Technology"_s);
    EXPECT_EQ(saludo->text(), u"¡Hola, Marta!"_s);
    EXPECT_EQ(subtitulo->font().pixelSize(), 22);
    EXPECT_EQ(subtitulo->font().weight(), QFont::Medium);
    EXPECT_EQ(saludo->font().pixelSize(), 26);
    EXPECT_EQ(saludo->font().weight(), QFont::Bold);
    const auto caja = [&](QWidget* w) { return QRect(w->mapTo(movil, QPoint(0, 0)), w->size()); };

    for (const CasoEstrecha& c : {CasoEstrecha{400, 700, false}, CasoEstrecha{590, 590, false},
                                  CasoEstrecha{590, 589, true}, CasoEstrecha{590, 380, true}}) {
        SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.altoCuerpo));
        UtilWidgets::mostrar(&pantalla, QSize(c.ancho, c.altoCuerpo + barra));
        ASSERT_FALSE(pantalla.escritorio());
        ASSERT_EQ(movil->size(), QSize(c.ancho, c.altoCuerpo));
        EXPECT_EQ(pantalla.apaisado(), c.apaisada);
        EXPECT_EQ(vertical->isVisible(), !c.apaisada);
        EXPECT_EQ(apaisado->isVisible(), c.apaisada);
        const QRect sub = caja(subtitulo);
        const QRect hola = caja(saludo);
        const double W = c.ancho;
        const double H = c.altoCuerpo;
        if (!c.apaisada) {
            // Columna centrada: logo de 220, 20 px, subtítulo, 8 px, saludo.
            const QPointF logo = QRectF(caja(vertical)).center();
            EXPECT_NEAR(logo.x(), W / 2, 1);
            EXPECT_NEAR(sub.top(), logo.y() + 110 + 20, 1);
            EXPECT_NEAR(hola.top(), sub.bottom() + 1 + 8, 1);
            EXPECT_NEAR(logo.y() - 110, H - (hola.bottom() + 1), 2);
            EXPECT_TRUE(subtitulo->alignment() & Qt::AlignHCenter);
            EXPECT_TRUE(saludo->alignment() & Qt::AlignHCenter);
        } else {
            // Fila de 4 a 6 con 30 px entre las partes: el logo de 180 centrado en la primera; los textos
            // alineados al principio de la segunda, centrados en vertical, con 10 px entre ellos.
            const double parte = (W - 30) / 10;
            const QPointF logo = QRectF(caja(apaisado)).center();
            EXPECT_NEAR(logo.x(), 2 * parte, 1);
            EXPECT_NEAR(logo.y(), H / 2, 1);
            EXPECT_NEAR(sub.left(), 4 * parte + 30, 1);
            EXPECT_NEAR(sub.right() + 1, W, 1);
            EXPECT_EQ(hola.left(), sub.left());
            EXPECT_NEAR(hola.top(), sub.bottom() + 1 + 10, 1);
            EXPECT_NEAR((sub.top() + hola.bottom() + 1) / 2.0, H / 2, 1);
            EXPECT_TRUE(subtitulo->alignment() & Qt::AlignLeft);
        }
    }
}

// Al acabar de leer el usuario y las instalaciones, la rueda sale fundiéndose y encogiendo a 0,92 (entrada
// suave) y el contenido entra creciendo de 0,92 a 1 (salida cúbica), en 350 ms.
TEST_F(ChinchetasNubeTest, AlAcabarLaCargaLaRuedaDejaPasoAlContenidoEn350Ms)
{
    struct Momento
    {
        std::chrono::milliseconds avance;
        double t; // progreso lineal de los 350 ms
    };
    for (const QSize tamano : {QSize(1000, 700), QSize(400, 760)}) {
        SCOPED_TRACE(tamano.width());
        RelojFalso reloj;
        InicioScreenResponsive pantalla(QStringList{}, {});
        UtilWidgets::mostrar(&pantalla, tamano);
        EXPECT_EQ(pantalla.opacidadEspera(), 1);
        EXPECT_EQ(pantalla.opacidadContenido(), 0);
        ASSERT_TRUE(esperarQue([&] { return !pantalla.controlador()->cargando(); }));
        // A 176 ms (11 fotogramas) van por 176/350.
        for (const Momento& m : {Momento{0ms, 0}, Momento{176ms, 176.0 / 350}, Momento{200ms, 1}}) {
            reloj.avanzar(m.avance);
            SCOPED_TRACE(m.avance.count());
            const double entra = Curva::salidaCubica()(m.t);
            const double sale = Curva::entrada()(1 - m.t);
            EXPECT_NEAR(pantalla.opacidadContenido(), entra, 1e-9);
            EXPECT_NEAR(pantalla.escalaContenido(), 0.92 + 0.08 * entra, 1e-9);
            EXPECT_NEAR(pantalla.opacidadEspera(), sale, 1e-9);
        }
        // Ya sin rueda, deja de girar.
        EXPECT_EQ(pantalla.giroEspera(), 0);
    }
    // Con "Reducir movimiento", el contenido está en cuanto acaba la carga.
    Movimiento::instancia().forzar(true);
    RelojFalso reloj;
    InicioScreenResponsive pantalla(QStringList{}, {});
    UtilWidgets::mostrar(&pantalla, QSize(400, 760));
    ASSERT_TRUE(esperarQue([&] { return !pantalla.controlador()->cargando(); }));
    EXPECT_EQ(pantalla.opacidadContenido(), 1);
    EXPECT_EQ(pantalla.opacidadEspera(), 0);
    Movimiento::instancia().forzar(std::nullopt);
}

// Una pulsación larga con dos chinchetas a 30 px o menos alterna la agrupación y la caja rebota con un
// resorte (encoge y vuelve a 1); con todas lejos no pasa nada.
TEST_F(ChinchetasNubeTest, LaPulsacionLargaHaceRebotarLaCajaSoloSiHayQueAgrupar)
{
    struct Caso
    {
        const char* nombre;
        double longitudSegunda;
        bool alterna;
    };
    for (const Caso& caso : {Caso{"cerca", -3.012, true}, Caso{"lejos", -4.5, false}}) {
        SCOPED_TRACE(caso.nombre);
        QStringList ids;
        for (const double lon : {-3.0, caso.longitudSegunda}) {
            const auto f = BaseDatosPrueba::instancia().consultar(
                "INSERT INTO public.instalaciones (nombre, latitud, longitud) VALUES ('Rebote', 40.0, "
                "$1::float8) RETURNING id",
                {std::to_string(lon)});
            ids << QString::fromStdString(f[0][0]);
        }
        RelojFalso reloj;
        InicioController controlador(ids);
        MapaInstalaciones mapa(&controlador, {});
        controlador.iniciar();
        UtilWidgets::mostrar(&mapa, QSize(800, 480));
        ASSERT_TRUE(esperarQue(
            [&] {
                reloj.avanzar(100ms);
                return controlador.pinesTerminados() && mapa.vistaInicial();
            },
            15000));
        reloj.avanzar(500ms);
        const bool antes = controlador.clusteringActivo();
        mapa.alMantenerPulsado();
        EXPECT_EQ(controlador.clusteringActivo() != antes, caso.alterna);
        double minima = 1;
        for (int i = 0; i < 20; ++i) {
            reloj.avanzar(16ms);
            minima = std::min(minima, mapa.escalaRebote());
        }
        if (caso.alterna) {
            EXPECT_LT(minima, 0.9);
            EXPECT_GE(minima, 0.5);
        } else {
            EXPECT_EQ(minima, 1);
        }
        reloj.avanzar(1500ms);
        EXPECT_EQ(mapa.escalaRebote(), 1);
    }
}

// El saludo y el subtítulo de la bienvenida crecen con el logo (clamp(0.3 f, 19, 34) y clamp(0.2 f, 15,
// 26) px, f = clamp(0.62 h, 36, 120)) y un nombre largo se corta con puntos suspensivos en la segunda línea.
TEST_F(ChinchetasNubeTest, LaBienvenidaCreceConLaFilaYUnNombreLargoSeCortaEnDosLineas)
{
    struct Caso
    {
        int altoVentana;
        int saludo;
        int subtitulo;
    };
    // Los tamaños en px de los dos trozos del texto tal como los lee el texto rico.
    const auto tamanos = [](const QString& html) {
        QTextDocument documento;
        documento.setHtml(html);
        std::vector<int> px;
        for (auto it = documento.firstBlock().begin(); !it.atEnd(); ++it)
            px.push_back(it.fragment().charFormat().font().pixelSize());
        return px;
    };
    RelojFalso reloj;
    InicioScreenResponsive pantalla(QStringList{}, {});
    UtilWidgets::mostrar(&pantalla, QSize(1400, 1100));
    ASSERT_TRUE(esperarQue([&] { return !pantalla.controlador()->cargando(); }));
    reloj.avanzar(400ms);
    auto* caja = pantalla.findChild<QWidget*>(u"cajaBienvenida"_s);
    ASSERT_NE(caja, nullptr);
    // Fila de 150 px (la caja entera; su sombra cae fuera): f = 93; de 110 px: f = 68,2.
    for (const Caso& c : {Caso{1100, 28, 19}, Caso{400, 20, 15}}) {
        SCOPED_TRACE(c.altoVentana);
        UtilWidgets::mostrar(&pantalla, QSize(1400, c.altoVentana));
        ASSERT_EQ(caja->height(), c.altoVentana == 1100 ? 150 : 110);
        const QString texto = pantalla.textoSaludo();
        EXPECT_EQ(tamanos(texto), (std::vector<int>{c.saludo, c.subtitulo})) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"¡Hola, Marta! "_s));
        EXPECT_TRUE(texto.contains(u"Velmora Technology</span>"_s));
    }

    // Con un nombre que no cabe, el texto acaba en "…" y ocupa dos líneas.
    const QString id = _cliente->auth()->sesionActual()->usuarioId();
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET nombre = repeat('Bartolomé ', 30) WHERE id = $1::uuid RETURNING id",
        {id.toStdString()});
    InicioScreenResponsive larga(QStringList{}, {});
    UtilWidgets::mostrar(&larga, QSize(1000, 700));
    ASSERT_TRUE(esperarQue([&] { return !larga.controlador()->cargando(); }));
    reloj.avanzar(400ms);
    auto* saludo = larga.findChild<QLabel*>(u"saludo"_s);
    ASSERT_NE(saludo, nullptr);
    const QString texto = saludo->text();
    EXPECT_TRUE(texto.contains(u"…</span>"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"¡Hola, Bartolomé"_s));
    QTextDocument documento;
    documento.setDocumentMargin(0);
    documento.setDefaultFont(saludo->font());
    documento.setHtml(texto);
    documento.setTextWidth(saludo->width());
    (void)documento.size();
    EXPECT_EQ(documento.firstBlock().layout()->lineCount(), 2);
}

struct CasoVuelo
{
    const char* nombre;
    double zoomDesde;
    double zoomHasta;
    bool separa;
};

// Dos chinchetas a 0,012° de longitud: juntas en el nivel 11 (17 px) y separadas en el 12 (35 px).
// Al separarse salen del centro del grupo hacia su sitio; al juntarse vuelan a él y se ocultan al llegar.
TEST_F(ChinchetasNubeTest, AlCambiarDeNivelLasChinchetasVuelanEntreElGrupoYSuSitioEn500Ms)
{
    QStringList ids;
    for (const double lon : {-3.0, -3.012}) {
        const auto f = BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones (nombre, latitud, longitud) VALUES ('Vuelo', 40.0, $1::float8) "
            "RETURNING id",
            {std::to_string(lon)});
        ids << QString::fromStdString(f[0][0]);
    }
    RelojFalso reloj;
    InicioController controlador(ids);
    MapaInstalaciones mapa(&controlador, {});
    controlador.iniciar();
    UtilWidgets::mostrar(&mapa, QSize(800, 480));
    ASSERT_TRUE(esperarQue(
        [&] {
            reloj.avanzar(100ms);
            return controlador.pinesTerminados() && mapa.vistaInicial();
        },
        15000));
    if (!controlador.clusteringActivo())
        controlador.alternarClustering();
    reloj.avanzar(500ms);
    const PosicionGeo centro{40.0, -3.006};
    mapa.vista()->moverA(centro, 11.5);
    reloj.avanzar(600ms);
    ASSERT_EQ(mapa.gruposVisibles(), QList<int>{2});

    const CasoVuelo casos[] = {{"separa", 11.5, 12.5, true}, {"junta", 12.5, 11.5, false}};
    for (const CasoVuelo& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        mapa.vista()->moverA(centro, caso.zoomDesde);
        reloj.avanzar(600ms);
        ASSERT_FALSE(mapa.separandoOJuntando());
        mapa.vista()->moverA(centro, caso.zoomHasta);
        ASSERT_TRUE(mapa.separandoOJuntando());
        const auto enPantalla = [&](qint64 id) { return enPantallaDe(mapa, id); };
        const QPointF a = mapa.vista()->aPantalla({40.0, -3.0});
        const QPointF b = mapa.vista()->aPantalla({40.0, -3.012});
        const QPointF grupo = (a + b) / 2;
        // Fracción del camino del grupo al sitio: 0 al empezar y 1 al llegar al separarse; al revés al
        // juntarse. A 256 ms (16 fotogramas), la salida suave de 0,512.
        const double mitad = Curva::salida()(0.512);
        struct Momento
        {
            std::chrono::milliseconds avance;
            double haciaSitio;
        };
        const Momento momentos[] = {
            {0ms, caso.separa ? 0.0 : 1.0}, {256ms, caso.separa ? mitad : 1 - mitad}, {300ms, -1}};
        for (const Momento& m : momentos) {
            reloj.avanzar(m.avance);
            SCOPED_TRACE(m.avance.count());
            if (m.haciaSitio < 0)
                break;
            for (const auto& [id, sitio] :
                 {std::pair{ids[0].toLongLong(), a}, std::pair{ids[1].toLongLong(), b}}) {
                ASSERT_TRUE(mapa.marcador(id)->isVisible());
                const QPointF esperado = grupo + (sitio - grupo) * m.haciaSitio;
                const QPointF real = enPantalla(id);
                EXPECT_NEAR(real.x(), esperado.x(), 1.0);
                EXPECT_NEAR(real.y(), esperado.y(), 1.0);
            }
        }
        // Al final: separadas en su sitio, o juntas bajo la insignia del grupo.
        EXPECT_FALSE(mapa.separandoOJuntando());
        if (caso.separa) {
            EXPECT_TRUE(mapa.gruposVisibles().isEmpty());
            EXPECT_NEAR(enPantalla(ids[0].toLongLong()).x(), a.x(), 1.0);
            EXPECT_NEAR(enPantalla(ids[1].toLongLong()).x(), b.x(), 1.0);
        } else {
            EXPECT_FALSE(mapa.marcador(ids[0].toLongLong())->isVisible());
            EXPECT_FALSE(mapa.marcador(ids[1].toLongLong())->isVisible());
            ASSERT_EQ(mapa.gruposVisibles(), QList<int>{2});
            const QPointF insignia = QPointF(mapa.insigniasGrupos()[0]->pos()) + QPointF(19, 19);
            EXPECT_NEAR(insignia.x(), grupo.x(), 1.0);
            EXPECT_NEAR(insignia.y(), grupo.y(), 1.0);
        }
    }

    // Con "Reducir movimiento", al separarse cada una está ya en su sitio.
    Movimiento::instancia().forzar(true);
    mapa.vista()->moverA(centro, 12.5);
    EXPECT_FALSE(mapa.separandoOJuntando());
    EXPECT_NEAR(enPantallaDe(mapa, ids[0].toLongLong()).x(), mapa.vista()->aPantalla({40.0, -3.0}).x(), 1.0);
    Movimiento::instancia().forzar(std::nullopt);
}

// La pestaña de inicio con teselas del devstack, chinchetas sueltas, agrupadas, un abanico y un contorno;
// solo con VELMORA_CAPTURAS_MAPA (una carpeta), donde deja las imágenes para mirarlas.
// Al alternar la agrupación, los marcadores vivos de la capa nueva (chinchetas y grupos) entran con la
// opacidad y la escala del fundido, escalados alrededor del centro de la capa, y sin efecto al acabar.
TEST_F(ChinchetasNubeTest, LosMarcadoresDeLaCapaNuevaEntranConElFundidoYLaEscalaDeLaCapa)
{
    QStringList ids;
    for (const auto& [lat, lon] :
         std::vector<std::pair<double, double>>{{40.0, -3.0}, {40.0, -3.012}, {40.3, -2.6}}) {
        const auto f = BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones (nombre, latitud, longitud) VALUES ('Capa', $1::float8, "
            "$2::float8) RETURNING id",
            {std::to_string(lat), std::to_string(lon)});
        ids << QString::fromStdString(f[0][0]);
    }
    RelojFalso reloj;
    InicioController controlador(ids);
    MapaInstalaciones mapa(&controlador, {});
    controlador.iniciar();
    UtilWidgets::mostrar(&mapa, QSize(800, 480));
    ASSERT_TRUE(esperarQue(
        [&] {
            reloj.avanzar(100ms);
            return controlador.pinesTerminados() && mapa.vistaInicial();
        },
        15000));
    reloj.avanzar(1000ms);
    mapa.vista()->moverA({40.15, -2.8}, 9);
    reloj.avanzar(600ms);
    for (const bool agrupar : {!controlador.clusteringActivo(), controlador.clusteringActivo()}) {
        SCOPED_TRACE(agrupar);
        controlador.alternarClustering();
        ASSERT_EQ(controlador.clusteringActivo(), agrupar);
        reloj.avanzar(192ms);
        const double t = Curva::salidaCubica()(192.0 / 380);
        const double s = 0.96 + 0.04 * t;
        const QPointF centro(mapa.vista()->width() / 2.0, mapa.vista()->height() / 2.0);
        int conEfecto = 0;
        for (const auto& m : mapa.vista()->marcadores()) {
            ASSERT_TRUE(m.widget);
            if (!m.widget->isVisible())
                continue;
            auto* efecto = qobject_cast<EfectoTransformado*>(m.widget->graphicsEffect());
            ASSERT_NE(efecto, nullptr) << m.widget->metaObject()->className();
            EXPECT_NEAR(efecto->opacidad(), t, 1e-6);
            EXPECT_NEAR(efecto->escala(), s, 1e-6);
            const QPointF propio = QRectF(m.widget->geometry()).center();
            const QPointF esperado = (propio - centro) * (s - 1);
            EXPECT_NEAR(efecto->desplazamiento().x(), esperado.x(), 1e-6);
            EXPECT_NEAR(efecto->desplazamiento().y(), esperado.y(), 1e-6);
            ++conEfecto;
        }
        // Agrupadas: el grupo de dos y la suelta; sueltas: las tres.
        EXPECT_EQ(conEfecto, agrupar ? 2 : 3);
        EXPECT_NEAR(mapa.opacidadCapaSaliente(), 1 - t, 1e-6);
        reloj.avanzar(250ms);
        for (const auto& m : mapa.vista()->marcadores())
            EXPECT_EQ(m.widget->graphicsEffect(), nullptr);
        EXPECT_EQ(mapa.opacidadCapaSaliente(), 0);
    }
}

TEST_F(ChinchetasNubeTest, CapturasDeLaPestanaDeInicioConSuMapa)
{
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_MAPA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "sin VELMORA_CAPTURAS_MAPA";
    TeselasPrueba teselas;
    QStringList ids = crearInstalaciones({{"Alarmas A", "disp-alarmas"}, {"Alarmas B", "disp-alarmas"}});
    for (const auto& [nombre, lat, lon] :
         std::vector<std::tuple<std::string, double, double>>{{"Planta Norte", 43.26, -2.93},
                                                              {"Depósito Sur", 37.39, -5.98},
                                                              {"Nave 1", 39.47, -0.38},
                                                              {"Nave 2", 39.47, -0.38},
                                                              {"Nave 3", 39.47, -0.38},
                                                              {"Bombeo Este", 41.39, 2.17},
                                                              {"Bombeo Este 2", 41.40, 2.18},
                                                              {"Bombeo Este 3", 41.38, 2.19},
                                                              {"Galicia", 42.88, -8.54}}) {
        const auto f =
            BaseDatosPrueba::instancia().consultar("INSERT INTO public.instalaciones (nombre, latitud, "
                                                   "longitud) VALUES ($1, $2::float8, $3::float8) "
                                                   "RETURNING id",
                                                   {nombre, std::to_string(lat), std::to_string(lon)});
        ids << QString::fromStdString(f[0][0]);
    }
    // Con correo de soporte y una dirección larga, que la caja clásica corta en dos líneas.
    QTemporaryDir dirEntorno;
    QFile entorno(dirEntorno.filePath(u"entorno.json"_s));
    ASSERT_TRUE(entorno.open(QIODevice::WriteOnly));
    const QJsonObject local{{u"supabaseUrl"_s, u"http://127.0.0.1:1"_s},
                            {u"supabaseAnonKey"_s, u"k"_s},
                            {u"hostConectividad"_s, u"localhost"_s},
                            {u"actualizacionesHabilitadas"_s, false},
                            {u"correoSoporte"_s, u"soporte@velmora.test"_s},
                            {u"direccionPostal"_s,
                             u"Polígono Industrial Los Llanos, calle de la Fundición 14, "
                             u"nave 7, 13500 Puertollano, Ciudad Real, España (acceso de "
                             u"mercancías)"_s}};
    entorno.write(QJsonDocument(QJsonObject{{u"activo"_s, u"local"_s},
                                            {u"entornos"_s, QJsonObject{{u"local"_s, local}}}})
                      .toJson());
    entorno.close();
    Entorno::olvidarParaPruebas();
    ASSERT_TRUE(Entorno::cargarDesde(entorno.fileName()).ok());
    InicioScreenResponsive pantalla(ids, {});
    UtilWidgets::mostrar(&pantalla, QSize(1280, 800));
    MapaInstalaciones& mapa = *pantalla.mapa();
    InicioController& controlador = *pantalla.controlador();
    ASSERT_TRUE(esperarQue([&] { return controlador.pinesTerminados() && mapa.vista(); }, 15000));
    mapa.vista()->setPlantilla(PlantillaTeselas(teselas.plantilla()));
    const auto guardar = [&](QWidget* w, const QString& nombre) {
        const int antes = mapa.vista()->teselasCargadas();
        esperarQue([&] { return mapa.vista()->teselasCargadas() > antes; }, 3000);
        UtilWidgets::procesar(300);
        UtilWidgets::guardarCaptura(w, carpeta + u"/"_s + nombre + u".png"_s);
    };
    if (controlador.clusteringActivo())
        controlador.alternarClustering();
    mapa.vista()->moverA(mapa.vista()->centro(), mapa.vista()->zoom() + 0.01);
    guardar(&pantalla, u"inicio-sueltas"_s);
    // La fila de abajo de cerca: las sombras desenfocadas y la dirección en dos líneas.
    pantalla.grab(QRect(0, 560, 1280, 240)).save(carpeta + u"/inicio-fila.png"_s);
    // Con la caja de logos más estrecha la dirección no cabe: dos líneas y puntos suspensivos.
    controlador.setFraccionBienvenida(0.72);
    UtilWidgets::procesar(100);
    pantalla.grab(QRect(0, 560, 1280, 240)).save(carpeta + u"/inicio-fila-estrecha.png"_s);
    controlador.setFraccionBienvenida(InicioController::fraccionInicial);
    controlador.alternarClustering();
    UtilWidgets::procesar();
    guardar(&pantalla, u"inicio-agrupadas"_s);
    // La fila de severidades abierta junto a la campana.
    UtilWidgets::clic(mapa.botonAlarmas(), QPoint(21, 20));
    UtilWidgets::procesar(400);
    UtilWidgets::guardarCaptura(&mapa, carpeta + u"/mapa-severidades.png"_s);
    UtilWidgets::clic(mapa.botonAlarmas(), QPoint(21, 20));
    const auto grupoEn = [&](const PosicionGeo& sitio) {
        QWidget* mejor = nullptr;
        double distancia = 1e9;
        const QPointF p = mapa.vista()->aPantalla(sitio);
        for (QWidget* g : mapa.insigniasGrupos()) {
            const QPointF c = QPointF(g->pos()) + QPointF(19, 19);
            if (const double d = std::hypot(c.x() - p.x(), c.y() - p.y()); d < distancia) {
                distancia = d;
                mejor = g;
            }
        }
        return mejor;
    };
    QWidget* barcelona = grupoEn({41.39, 2.18});
    ASSERT_NE(barcelona, nullptr);
    QEnterEvent entrar(QPointF(19, 19), QPointF(19, 19), QPointF(19, 19));
    QCoreApplication::sendEvent(barcelona, &entrar);
    guardar(&mapa, u"mapa-contorno"_s);
    QEvent salir(QEvent::Leave);
    QCoreApplication::sendEvent(barcelona, &salir);
    QWidget* valencia = grupoEn({39.47, -0.38});
    ASSERT_NE(valencia, nullptr);
    UtilWidgets::clic(valencia, QPoint(19, 19));
    UtilWidgets::procesar();
    EXPECT_EQ(mapa.abanico().size(), 3u);
    guardar(&mapa, u"mapa-abanico"_s);
    // El globo de una chincheta suelta y la disposición estrecha.
    if (MarcadorInstalacion* m = mapa.marcador(ids[2].toLongLong())) {
        UtilWidgets::clic(m, m->ancla().toPoint());
        esperarQue([&] { return controlador.pinAbierto().has_value(); }, 3000);
        UtilWidgets::procesar(400);
    }
    guardar(&mapa, u"mapa-globo"_s);
    // Los tres de Barcelona se separan al pasar del nivel 11 al 12: una captura a media separación.
    controlador.setPinAbierto(std::nullopt);
    const PosicionGeo barna{41.39, 2.18};
    mapa.vista()->moverA(barna, 12.5);
    guardar(&mapa, u"mapa-separados"_s);
    mapa.vista()->moverA(barna, 11.5);
    guardar(&mapa, u"mapa-juntos"_s);
    mapa.vista()->moverA(barna, 12.5);
    UtilWidgets::procesar(120);
    EXPECT_TRUE(mapa.separandoOJuntando());
    UtilWidgets::guardarCaptura(&mapa, carpeta + u"/mapa-separandose.png"_s);
    UtilWidgets::procesar(600);
    UtilWidgets::mostrar(&pantalla, QSize(420, 760));
    UtilWidgets::procesar(300);
    UtilWidgets::guardarCaptura(&pantalla, carpeta + u"/inicio-estrecha.png"_s);
    UtilWidgets::mostrar(&pantalla, QSize(590, 420));
    UtilWidgets::procesar(300);
    UtilWidgets::guardarCaptura(&pantalla, carpeta + u"/inicio-estrecha-apaisada.png"_s);
    Entorno::olvidarParaPruebas();
}
