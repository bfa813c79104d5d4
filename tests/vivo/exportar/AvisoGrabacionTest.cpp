// La píldora sobre el visor: lo que dice y qué botones lleva en cada estado de su aviso (con el reloj de
// la grabación corriendo en el reloj simulado), su ancho máximo, y la capa del visor: el escudo solo
// mientras la tanda mueve el visor, el destello de cada captura y los botones que cierran el aviso.

#include "ApoyoExportador.h"

#include "Vivo/Exportar/AvisoGrabacion.h"

#include <QDesktopServices>
#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AvisoGrabacionTestInterno {

QStringList botones(const PastillaGrabacion& p)
{
    QStringList t;
    for (BotonPastilla* b : p.botones())
        t.append(b->text());
    return t;
}

// Abre lo que se le pide en lugar del programa del escritorio.
class Abridor : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    void abrir(const QUrl& url) { abiertas.append(url); }
};

} // namespace AvisoGrabacionTestInterno

TEST(PastillaGrabacion, TextosYBotonesDeCadaEstado)
{
    using namespace AvisoGrabacionTestInterno;
    RelojFalso reloj;
    EXPECT_EQ(TextosPastilla::reloj(7s), u"0:07"_s);
    EXPECT_EQ(TextosPastilla::reloj(750s), u"12:30"_s);

    std::unique_ptr<AvisoExportar> exportando(AvisoExportar::_exportando(3, false));
    exportando->_paso(0, u"Sala"_s);
    PastillaGrabacion p1(exportando.get());
    EXPECT_EQ(p1.texto(), u"Exportando 1 de 3 · Sala"_s);
    EXPECT_EQ(botones(p1), QStringList{u"Cancelar"_s});
    exportando->_paso(1, u"sala"_s);
    EXPECT_EQ(p1.texto(), u"Exportando 2 de 3 · sala"_s);
    p1.botones().first()->click();
    EXPECT_TRUE(exportando->pararTodo());

    // La pantalla actual hasta que se pare: sin nombre ni anillo.
    std::unique_ptr<AvisoExportar> actual(AvisoExportar::_grabando(1, false, std::nullopt));
    actual->_paso(0, u"Sala"_s);
    actual->cronometro().iniciar();
    reloj.avanzar(7200ms);
    actual->_tic();
    PastillaGrabacion p2(actual.get());
    EXPECT_EQ(p2.texto(), u"Grabando  ·  0:07"_s);
    EXPECT_EQ(botones(p2), QStringList{u"Detener"_s});
    p2.botones().first()->click();
    EXPECT_TRUE(actual->pararActual());
    EXPECT_FALSE(actual->pararTodo());

    // Otra pantalla, 10 s: su nombre y el reloj contra el tope.
    std::unique_ptr<AvisoExportar> otra(AvisoExportar::_grabando(1, true, 10s));
    otra->_paso(0, u"Sala"_s);
    otra->cronometro().iniciar();
    reloj.avanzar(3000ms);
    otra->_tic();
    PastillaGrabacion p3(otra.get());
    EXPECT_EQ(p3.texto(), u"Grabando  ·  Sala  ·  0:03 / 0:10"_s);
    otra->fijarPreparando(true);
    otra->_tic();
    EXPECT_EQ(p3.texto(), u"Preparando Sala"_s);
    otra->fijarPreparando(false);
    otra->fijarEstado(EstadoGrabacion::cerrando);
    otra->_tic();
    EXPECT_EQ(p3.texto(), u"Guardando el vídeo…"_s);
    EXPECT_TRUE(p3.botones().isEmpty());
    otra->_fallo();
    EXPECT_EQ(p3.texto(), u"No se pudo grabar"_s);

    // Guardadas: tres imágenes sin «Abrir»; un vídeo con él; un SVG con dos fuentes fuera.
    std::unique_ptr<AvisoExportar> tres(AvisoExportar::_exportando(3, false));
    PastillaGrabacion p4(tres.get());
    tres->_guardadas({u"/tmp/a.png"_s, u"/tmp/b.png"_s, u"/tmp/c.png"_s}, u"/tmp"_s);
    EXPECT_EQ(p4.texto(), u"3 imágenes guardadas"_s);
    EXPECT_EQ(botones(p4), (QStringList{u"Mostrar"_s, u"Cerrar"_s}));
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"Vídeo 1.mp4"_s);
    QFile fichero(ruta);
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    std::unique_ptr<AvisoExportar> video(AvisoExportar::_grabando(1, false, std::nullopt));
    PastillaGrabacion p5(video.get());
    video->_guardadas({ruta}, std::nullopt);
    EXPECT_EQ(p5.texto(), u"Vídeo guardado"_s);
    EXPECT_EQ(botones(p5), (QStringList{u"Mostrar"_s, u"Abrir"_s, u"Cerrar"_s}));
    std::unique_ptr<AvisoExportar> svg(
        AvisoExportar::_guardado({u"/tmp/s.svg"_s}, {u"Roboto"_s, u"Lato"_s}, true));
    PastillaGrabacion p6(svg.get());
    EXPECT_EQ(p6.texto(), u"SVG guardado"_s);
    EXPECT_EQ(botones(p6),
              (QStringList{u"2 fuentes sin incrustar"_s, u"Mostrar"_s, u"Abrir"_s, u"Cerrar"_s}));
    EXPECT_EQ(
        p6.botones().first()->toolTip(),
        u"Estas fuentes no van dentro del SVG: Lato, Roboto.\nEn un equipo que no las tenga instaladas, esos "
        u"textos saldrán con otra letra."_s);
    EXPECT_EQ(
        TextosPastilla::ayudaFuentes({u"Roboto"_s}),
        u"Esta fuente no va dentro del SVG: Roboto.\nEn un equipo que no la tenga instalada, esos textos "
        u"saldrán con otra letra."_s);
    EXPECT_EQ(TextosPastilla::fuentes(1), u"1 fuente sin incrustar"_s);
    std::unique_ptr<AvisoExportar> fallida(AvisoExportar::_exportando(2, true));
    fallida->_fallo();
    EXPECT_EQ(TextosPastilla::texto(*fallida), u"No se pudo exportar"_s);
    std::unique_ptr<AvisoExportar> dosSvg(AvisoExportar::_exportando(2, true));
    dosSvg->_guardadas({u"/tmp/a.svg"_s, u"/tmp/b.svg"_s}, u"/tmp"_s);
    EXPECT_EQ(TextosPastilla::texto(*dosSvg), u"2 SVG guardados"_s);

    // «Abrir» abre el fichero con su programa y cierra el aviso.
    AvisoGrabacionTestInterno::Abridor abridor;
    QDesktopServices::setUrlHandler(u"file"_s, &abridor, "abrir");
    int cerrado = 0;
    video->fijarAlCerrar([&](AvisoExportar*) { ++cerrado; });
    p5.botones()[1]->click();
    EXPECT_EQ(cerrado, 1);
    EXPECT_EQ(abridor.abiertas, QList<QUrl>{QUrl::fromLocalFile(ruta)});
    QDesktopServices::unsetUrlHandler(u"file"_s);
}

// Entre los botones de lo guardado: 6 tras la ficha de fuentes, 2 antes de «Abrir» y nada antes de
// «Cerrar»; la píldora es tan ancha como lo que lleva.
TEST(PastillaGrabacion, SeparacionesDeLosBotonesDeLoGuardado)
{
    RelojFalso reloj;
    struct Caso
    {
        QSet<QString> fuentes;
        QStringList rutas;
        QStringList botones;
        QList<int> separaciones;
    };
    const QList<Caso> casos{
        {{}, {u"/tmp/a.png"_s}, {u"Mostrar"_s, u"Abrir"_s, u"Cerrar"_s}, {2, 0}},
        {{}, {u"/tmp/a.png"_s, u"/tmp/b.png"_s}, {u"Mostrar"_s, u"Cerrar"_s}, {0}},
        {{u"Lato"_s},
         {u"/tmp/a.svg"_s},
         {u"1 fuente sin incrustar"_s, u"Mostrar"_s, u"Abrir"_s, u"Cerrar"_s},
         {6, 2, 0}},
        {{u"Lato"_s},
         {u"/tmp/a.svg"_s, u"/tmp/b.svg"_s},
         {u"1 fuente sin incrustar"_s, u"Mostrar"_s, u"Cerrar"_s},
         {6, 0}},
    };
    for (const Caso& c : casos) {
        std::unique_ptr<AvisoExportar> a(AvisoExportar::_exportando(static_cast<int>(c.rutas.size()), true));
        a->_guardadas(c.rutas, u"/tmp"_s, c.fuentes);
        PastillaGrabacion p(a.get());
        SCOPED_TRACE(c.botones.join(u", "_s).toStdString());
        ASSERT_EQ(AvisoGrabacionTestInterno::botones(p), c.botones);
        const QList<BotonPastilla*> b = p.botones();
        QList<int> separaciones;
        for (qsizetype i = 1; i < b.size(); ++i)
            separaciones.append(b[i]->geometry().left() - b[i - 1]->geometry().right() - 1);
        EXPECT_EQ(separaciones, c.separaciones);
        // A 6 del borde derecho.
        EXPECT_EQ(p.width() - b.last()->geometry().right() - 1, 6);
    }
}

TEST(PastillaGrabacion, NoPasaDe560)
{
    RelojFalso reloj;
    std::unique_ptr<AvisoExportar> a(AvisoExportar::_exportando(2, false));
    a->_paso(0, QString(300, u'M'));
    PastillaGrabacion p(a.get());
    EXPECT_EQ(p.anchoObjetivo(), PastillaGrabacion::anchoMaximo);
    a->_paso(0, u"Sala"_s);
    EXPECT_LT(p.anchoObjetivo(), 300);
}

using AvisoGrabacionVisor = ApoyoExportador::Prueba;

TEST_F(AvisoGrabacionVisor, EscudoMientrasSeMueveElVisorYDestelloEnCadaCaptura)
{
    AvisoGrabacion* capa = visor->findChild<AvisoGrabacion*>();
    ASSERT_TRUE(capa);
    EXPECT_FALSE(capa->escudo());
    EXPECT_FALSE(capa->pastilla());
    bool hecho = false;
    ApoyoExportador::correr(
        &exportador, pagina,
        OpcionesExportar(FormatoExportar::png, 0.5, {u"s1"_s, u"s2"_s, u"s3"_s}, std::nullopt, false),
        &hecho);
    contestar(u"carpetaExportar"_s, carpeta.path());
    EXPECT_TRUE(capa->escudo());
    ASSERT_TRUE(capa->pastilla());
    EXPECT_EQ(capa->pastilla()->texto(), u"Exportando 1 de 3 · Sala"_s);
    // El escudo tapa el visor y se queda con los clics.
    EXPECT_EQ(capa->geometry(), visor->rect());
    EXPECT_TRUE(capa->isVisible());
    EXPECT_EQ(visor->childAt(visor->rect().center()), capa);
    double destelloMaximo = 0;
    ASSERT_TRUE(hastaQue([&] {
        destelloMaximo = std::max(destelloMaximo, capa->destello()->opacidad());
        return hecho;
    }));
    EXPECT_GT(destelloMaximo, 0.3);
    EXPECT_FALSE(capa->escudo());
    ASSERT_TRUE(capa->pastilla());
    EXPECT_EQ(capa->pastilla()->texto(), u"3 imágenes guardadas"_s);
    // Fuera de la píldora el visor vuelve a tomar el puntero.
    avanzar(400ms);
    EXPECT_NE(visor->childAt(visor->rect().center()), capa);
    EXPECT_EQ(visor->childAt(capa->pastilla()->geometry().center()), capa->pastilla());
    // Ya en su sitio, se ve entera (la zona de la capa la cubre).
    EXPECT_EQ(capa->pastilla()->y(), AvisoGrabacion::margenArriba);
    EXPECT_TRUE(capa->mask().contains(capa->pastilla()->geometry()));
    if (qEnvironmentVariableIsSet("VELMORA_CAPTURAS_EXPORTAR"))
        UtilWidgets::guardarCaptura(navegador.get(), u"/tmp/pastilla_guardadas.png"_s);
    // «Cerrar» cierra el aviso y la píldora se va.
    UtilWidgets::clic(capa->pastilla()->botones().last());
    EXPECT_FALSE(exportador.aviso());
    avanzar(400ms);
    EXPECT_FALSE(capa->pastilla());
    EXPECT_FALSE(capa->isVisible());
}

TEST_F(AvisoGrabacionVisor, LaPantallaActualNoBloqueaElVisor)
{
    AvisoGrabacion* capa = visor->findChild<AvisoGrabacion*>();
    ASSERT_TRUE(capa);
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::png, 1, {u"s1"_s}, std::nullopt, false),
                            &hecho);
    contestar(u"destinoExportar"_s, carpeta.filePath(u"a.png"_s));
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 5s));
    EXPECT_FALSE(capa->escudo());
    ASSERT_TRUE(capa->pastilla());
    EXPECT_EQ(capa->pastilla()->texto(), u"Imagen guardada"_s);
    avanzar(400ms);
    EXPECT_NE(visor->childAt(visor->rect().center()), capa);
}

#include "AvisoGrabacionTest.moc"
