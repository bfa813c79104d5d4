// Las reglas y piezas del gestor de carruseles, sin pantalla: el texto de la cuenta con su plural, el nombre
// de un objeto y de una fila, el orden siguiente, mover una fila, los retrasos de entrada, qué se acepta
// como imagen, el botón de añadir que no atiende mientras sube, la tira de la vista previa en el reloj
// simulado, el selector del diseño con una sola opción marcada, el fundido entre los estados de un panel, y
// la letra del proyecto en todo el gestor.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Tokens.h"
#include "Main/InicioSesion/CarruselService.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/CarruselController.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/GestorCarruselRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/GestorCarruselScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/PiezasGestorCarrusel.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/ReglasCarrusel.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/VarianteInicioController.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Transicion.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace GestorCarruselScreenTest {

QByteArray imagen(const char* formato)
{
    QImage i(16, 12, QImage::Format_RGB32);
    i.fill(Qt::red);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    i.save(&b, formato);
    return datos;
}

ImagenCarrusel fila(qint64 id, std::optional<int> orden)
{
    ImagenCarrusel f;
    f.id = id;
    f.orden = orden;
    f.url = u"https://logos.test/"_s + QString::number(id) + u".png"_s;
    return f;
}

TEST(ReglasCarrusel, CuentaConSuPlural)
{
    EXPECT_EQ(ReglasCarrusel::textoCuenta(1), u"1 imagen · arrastra para reordenar"_s);
    EXPECT_EQ(ReglasCarrusel::textoCuenta(2), u"2 imagenes · arrastra para reordenar"_s);
    EXPECT_EQ(ReglasCarrusel::textoCuenta(11), u"11 imagenes · arrastra para reordenar"_s);
}

TEST(ReglasCarrusel, NombresDeObjetosYDeFilas)
{
    EXPECT_EQ(ReglasCarrusel::nombreObjeto(u"inicio_clientes"_s, 1735000000123, u"webp"_s),
              u"carousel_inicio_clientes_1735000000123.webp"_s);
    const std::pair<QString, QString> casos[] = {
        {u"https://b.test/storage/v1/object/public/carousel-imagenes/carousel_login_1.png"_s,
         u"carousel_login_1.png"_s},
        {u"https://b.test/a/logo.png?v=2"_s, u"logo.png"_s},
        {u"lib/assets/logo2.png"_s, u"logo2.png"_s},
        {u"logo6.png"_s, u"logo6.png"_s},
    };
    for (const auto& [url, nombre] : casos)
        EXPECT_EQ(ReglasCarrusel::nombreDe(url), nombre) << url.toStdString();
    const QString base = u"https://b.test/storage/v1/object/public/carousel-imagenes/"_s;
    EXPECT_EQ(ReglasCarrusel::rutaEnCubo(base + u"carousel_login_1.png"_s, base), u"carousel_login_1.png"_s);
    EXPECT_EQ(ReglasCarrusel::rutaEnCubo(u"https://otro.test/x.png"_s, base), std::nullopt);
    EXPECT_EQ(ReglasCarrusel::rutaEnCubo(base + u"../usuarios/perfil.png"_s, base), std::nullopt);
    EXPECT_EQ(ReglasCarrusel::rutaEnCubo(u"lib/assets/logo2.png"_s, base), std::nullopt);
}

TEST(ReglasCarrusel, OrdenSiguienteYMover)
{
    EXPECT_EQ(ReglasCarrusel::siguienteOrden({}), 0);
    EXPECT_EQ(ReglasCarrusel::siguienteOrden({fila(1, 0), fila(2, 1)}), 2);
    EXPECT_EQ(ReglasCarrusel::siguienteOrden({fila(1, 0), fila(2, 5), fila(3, 2)}), 6);
    EXPECT_EQ(ReglasCarrusel::siguienteOrden({fila(1, std::nullopt)}), 0);
    const QList<ImagenCarrusel> filas{fila(1, 0), fila(2, 1), fila(3, 2)};
    EXPECT_EQ(ReglasCarrusel::ids(ReglasCarrusel::mover(filas, 2, 0)), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(ReglasCarrusel::ids(ReglasCarrusel::mover(filas, 0, 2)), (QList<qint64>{2, 3, 1}));
    EXPECT_EQ(ReglasCarrusel::ids(ReglasCarrusel::mover(filas, 1, 1)), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(ReglasCarrusel::ids(ReglasCarrusel::mover(filas, 5, 0)), (QList<qint64>{1, 2, 3}));
    const std::pair<int, int> retrasos[] = {{0, 0}, {1, 20}, {9, 180}, {10, 0}, {13, 60}};
    for (const auto& [i, ms] : retrasos)
        EXPECT_EQ(ReglasCarrusel::retrasoEntrada(i), std::chrono::milliseconds(ms)) << i;
}

// La extensión sale de lo que se decodifica; lo demás no es una imagen que se suba.
TEST(ReglasCarrusel, SoloSeAceptanImagenes)
{
    const auto png = ReglasCarrusel::comprobarImagen(imagen("PNG"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->extension, u"png"_s);
    EXPECT_EQ(png->tipoContenido, u"image/png"_s);
    const auto jpg = ReglasCarrusel::comprobarImagen(imagen("JPEG"));
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->extension, u"jpg"_s);
    if (QImageWriter::supportedImageFormats().contains("webp")) {
        const auto webp = ReglasCarrusel::comprobarImagen(imagen("WEBP"));
        ASSERT_TRUE(webp);
        EXPECT_EQ(webp->extension, u"webp"_s);
    }
    const QByteArray datosPng = imagen("PNG");
    EXPECT_FALSE(ReglasCarrusel::comprobarImagen(QByteArrayLiteral("<svg></svg>")));
    EXPECT_FALSE(ReglasCarrusel::comprobarImagen(imagen("BMP")));
    EXPECT_FALSE(ReglasCarrusel::comprobarImagen(datosPng.left(40)));
    EXPECT_FALSE(ReglasCarrusel::comprobarImagen(QByteArray()));
}

// Mientras sube, el botón enseña el anillo y un clic no hace nada.
TEST(PiezasGestorCarrusel, ElBotonDeAnadirNoAtiendeMientrasSube)
{
    RelojFalso reloj;
    PiezasGestorCarrusel::BotonAnadir boton;
    QSignalSpy clics(&boton, &QAbstractButton::clicked);
    UtilWidgets::mostrar(&boton);
    UtilWidgets::clic(&boton);
    EXPECT_EQ(clics.size(), 1);
    boton.setSubiendo(true);
    const QImage anillo = UtilWidgets::capturar(&boton);
    UtilWidgets::clic(&boton);
    EXPECT_EQ(clics.size(), 1);
    boton.setSubiendo(false);
    EXPECT_NE(UtilWidgets::capturar(&boton), anillo) << "sin subir vuelve el icono";
    UtilWidgets::clic(&boton);
    EXPECT_EQ(clics.size(), 2);
}

// La tira se desplaza una copia entera de la lista cada 16 s y vuelve a empezar.
TEST(PiezasGestorCarrusel, LaVistaPreviaDaUnaVueltaCada16s)
{
    RelojFalso reloj;
    PiezasGestorCarrusel::CarruselMarquee tira(CarruselService::imagenesPorDefecto());
    UtilWidgets::mostrar(&tira, QSize(480, 44));
    const double largo = 5 * PiezasGestorCarrusel::CarruselMarquee::anchoElemento;
    reloj.avanzar(4s);
    EXPECT_NEAR(tira.desplazamiento(), largo / 4, 2);
    reloj.avanzar(8s);
    EXPECT_NEAR(tira.desplazamiento(), largo * 3 / 4, 2);
    reloj.avanzar(5s);
    EXPECT_NEAR(tira.desplazamiento(), largo / 16, 2);
    tira.setReferencias({u"lib/assets/logo2.png"_s, u"lib/assets/logo3.png"_s});
    EXPECT_NEAR(tira.desplazamiento(), 2 * PiezasGestorCarrusel::CarruselMarquee::anchoElemento / 16, 1);
}

// Sin servidor que conteste: el diseño queda en el clásico, una sola opción marcada, y elegir el otro vuelve
// al clásico con el error; el panel sin imágenes dice que no las hay y su vista previa pasa los cinco logos.
TEST(PiezasGestorCarrusel, SinRespuestaQuedaLoPorDefecto)
{
    RelojFalso reloj;
    auto navegador = std::make_unique<Navegador>();
    auto* pagina = new QWidget;
    navegador->empujar(pagina, Transicion::ninguna());
    UtilWidgets::mostrar(navegador.get(), QSize(900, 700));
    GestorCarruselRepositorio repo(nullptr);
    auto* variante = new VarianteInicioController(&repo, pagina);
    auto* selector = new SelectorVarianteInicio(variante, pagina);
    selector->setGeometry(0, 0, 600, 140);
    selector->show();
    QCoro::waitFor(variante->cargar());
    const auto marcadas = [&] {
        QStringList r;
        for (auto* o : selector->opciones())
            if (o->seleccionada())
                r << o->titulo();
        return r;
    };
    EXPECT_EQ(marcadas(), QStringList{u"Clásico"_s});
    UtilWidgets::clic(selector->opciones()[1]);
    UtilWidgets::procesar();
    EXPECT_EQ(marcadas(), QStringList{u"Clásico"_s});

    auto* c = new CarruselController(&repo, u"login"_s, pagina);
    auto* panel = new CarruselPanel(c, u"Login y registro"_s, u"x"_s, IconoMaterial(0xea77), pagina);
    panel->setGeometry(0, 150, 400, 400);
    panel->show();
    UtilWidgets::procesar();
    EXPECT_EQ(panel->estadoVisible(), 1);
    EXPECT_EQ(panel->vistaPrevia()->referencias(), CarruselService::imagenesPorDefecto());

    // Leer otra vez pasa por la carga y vuelve al vacío: el cambio a la vista se funde en 220 ms.
    auto* zona = panel->findChild<QWidget*>(u"estadosPanel"_s);
    ASSERT_TRUE(zona);
    reloj.avanzar(300ms);
    UtilWidgets::procesar();
    EXPECT_FALSE(FundidoCruzado::de(zona));
    QCoro::waitFor(c->cargar());
    EXPECT_EQ(panel->estadoVisible(), 1);
    FundidoCruzado* fundido = FundidoCruzado::de(zona);
    ASSERT_TRUE(fundido);
    reloj.avanzar(110ms);
    EXPECT_GT(fundido->progreso(), 0.2);
    EXPECT_LT(fundido->progreso(), 0.8);
    // El último fotograma llega como mucho uno (16 ms) después de los 220.
    reloj.avanzar(130ms);
    UtilWidgets::procesar();
    EXPECT_FALSE(FundidoCruzado::de(zona));
    reloj.avanzar(1s);
    navegador.reset();
}

// El gestor entero, con sus tres paneles y el selector del diseño, escribe con la letra del proyecto.
TEST(PiezasGestorCarrusel, TodoConLaLetraDelProyecto)
{
    RelojFalso reloj;
    auto navegador = std::make_unique<Navegador>();
    GestorCarruselRepositorio repo(nullptr);
    auto* gestor = new GestorCarruselScreen(&repo, [] {});
    navegador->empujar(gestor, Transicion::ninguna());
    UtilWidgets::mostrar(navegador.get(), QSize(1200, 800));
    UtilWidgets::procesar();
    const QStringList otras = UtilWidgets::conOtraLetra(gestor, Tokens::fuente(13));
    EXPECT_TRUE(otras.isEmpty()) << otras.join(u"\n"_s).toStdString();
    reloj.avanzar(1s);
    navegador.reset();
}

} // namespace GestorCarruselScreenTest
