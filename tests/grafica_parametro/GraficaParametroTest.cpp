// La gráfica del histórico de un parámetro contra la función "historico-graficas" del servidor local
// (que pregunta al simulador del cloud): rangos de la política, lecturas del cloud o, si no hay, las
// guardadas en el equipo, un 403, el límite de 25 s en el reloj simulado, el detalle de una ventana y
// el toque; y capturas fuera de pantalla de lo que se ve.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/GraficaParametro.h"
#include "Diagrama/Graficas/FranjaTramo.h"
#include "Dravium/HistoricoLocalRepositorio.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/PuntosCarga.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Vivo/Controles/ControlesController.h"

#include "../backend/ApoyoBackend.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "InvocadorFuncionesHttp.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "ServidorFijoPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace GraficaParametroTest {

ParametroControl temperatura()
{
    ParametroControl p;
    p.id = 1;
    p.nombre = u"Temperatura"_s;
    p.descripcion = u"Temperatura de cámara"_s;
    p.categoria = CategoriaParametro::entradaAnalogica;
    p.valor = 21.5;
    p.unidad = u"°C"_s;
    return p;
}

QStringList etiquetas(const QList<RangoGrafica>& rangos)
{
    QStringList r;
    for (const auto& x : rangos)
        r.append(x.etiqueta());
    return r;
}

bool visible(const GraficaParametro& g, const char* clase)
{
    for (const QWidget* w : g.findChildren<QWidget*>())
        if (w->inherits(clase) && w->isVisibleTo(&g))
            return true;
    return false;
}

bool textoVacioVisible(const GraficaParametro& g)
{
    for (const QLabel* l : g.findChildren<QLabel*>())
        if (l->text().startsWith(u"Sin lecturas en este rango"_s) && l->isVisibleTo(&g))
            return true;
    return false;
}

// Burbujas de fecha de los tiradores a la vista (hijas directas que no reciben el puntero).
int burbujasVisibles(const GraficaParametro& g)
{
    int n = 0;
    for (const QWidget* w : g.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        n += w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->isVisibleTo(&g) ? 1 : 0;
    return n;
}

// Guarda una captura para mirarla a mano (si VELMORA_CAPTURAS da una carpeta).
void capturar(QWidget* w, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS");
    if (!carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        UtilWidgets::guardarCaptura(w, carpeta + u"/"_s + nombre + u".png"_s);
    }
}

// Sin servidor: la política decide los rangos y el primero; sin cloud ni lecturas guardadas, el texto.
TEST(GraficaParametroSinCloud, RangosDeLaPoliticaYCuerpoVacio)
{
    QTemporaryDir carpeta;
    AlmacenCajas almacen(carpeta.path());
    struct Caso
    {
        std::optional<qint64> minutos;
        QStringList rangos;
    };
    const Caso casos[] = {
        {std::nullopt, {u"3 h"_s, u"1 día"_s, u"1 semana"_s, u"2 semanas"_s, u"1 mes"_s, u"3 meses"_s}},
        {1440, {u"3 h"_s, u"1 día"_s}},
        {20160, {u"3 h"_s, u"1 día"_s, u"1 semana"_s, u"2 semanas"_s}},
    };
    for (const auto& c : casos) {
        GraficaParametro g(7, u"ctrl-1"_s, temperatura(), PoliticaGraficas(c.minutos), nullptr, &almacen);
        EXPECT_EQ(etiquetas(g.rangosOfrecidos()), c.rangos);
        EXPECT_EQ(g.rango(), RangoGrafica::tresHoras);
        ASSERT_TRUE(esperarQue([&] { return g.puntos().has_value(); }));
        UtilWidgets::mostrar(&g, QSize(600, g.heightForWidth(600)));
        EXPECT_TRUE(textoVacioVisible(g));
    }
    // Si el rango elegido deja de estar permitido, se vuelve al inicial.
    GraficaParametro g(7, u"ctrl-1"_s, temperatura(), PoliticaGraficas(), nullptr, &almacen);
    g.elegirRango(RangoGrafica::unMes);
    g.setPolitica(PoliticaGraficas(1440));
    EXPECT_EQ(g.rango(), RangoGrafica::tresHoras);
}

// El almacén local que falla no deja los puntos de carga para siempre: cuerpo vacío.
TEST(GraficaParametroSinCloud, SiElAlmacenLocalFallaMuestraElCuerpoVacio)
{
    QTemporaryDir carpeta;
    const QString fichero = carpeta.filePath(u"no-es-carpeta"_s);
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    AlmacenCajas almacen(fichero);
    GraficaParametro g(7, u"ctrl-1"_s, temperatura(), PoliticaGraficas(), nullptr, &almacen);
    UtilWidgets::mostrar(&g, QSize(600, g.heightForWidth(600)));
    ASSERT_TRUE(esperarQue([&] { return g.puntos().has_value(); }));
    EXPECT_TRUE(g.puntos()->isEmpty());
    EXPECT_TRUE(textoVacioVisible(g));
    EXPECT_FALSE(visible(g, "PuntosCarga"));
}

class GraficaContraElServidor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _cliente = usuario("grafica@velmora.test", "token-prueba");
        _funciones.setTokenAcceso(QString::fromUtf8(_cliente->portador()));
        _controlador = std::make_unique<ControlesController>(&_funciones);
        _controlador->setToken(u"token-prueba"_s);
        _controlador->controlesAjenos.insert(u"ctrl-1"_s, ControlAjeno(u"disp-1"_s, 7));
        _controlador->controlesAjenos.insert(u"ctrl-lista"_s, ControlAjeno(u"disp-lista"_s, 7));
        _nube.olvidarPeticiones();
    }
    void TearDown() override
    {
        _nube.soltar();
        _nube.fallo(u"disp-1"_s, {});
    }

    static std::unique_ptr<ClienteBackend> usuario(const std::string& email, const std::string& tokenNube)
    {
        auto cliente = ApoyoBackend::clienteConSesion(email, "Secreto-Grafica-1");
        BaseDatosPrueba::instancia().consultar(
            "UPDATE public.usuarios SET cloud_dravium_token = $2 WHERE lower(email) = lower($1) RETURNING id",
            {email, tokenNube});
        return cliente;
    }

    std::unique_ptr<GraficaParametro> crear(QString control = u"ctrl-1"_s, ParametroControl p = temperatura(),
                                            PoliticaGraficas politica = {})
    {
        auto g = std::make_unique<GraficaParametro>(7, control, p, politica, _controlador.get(), &_almacen);
        UtilWidgets::mostrar(g.get(), QSize(640, g->heightForWidth(640)));
        return g;
    }

    // Peticiones de serie al cloud: la consulta de cada una.
    QList<QUrlQuery> pedidas()
    {
        QList<QUrlQuery> r;
        for (const auto& p : _nube.peticiones()) {
            const QUrl ruta(QString::fromStdString(p["ruta"].get<std::string>()));
            if (ruta.path().endsWith(u"/history"_s))
                r.append(QUrlQuery(ruta));
        }
        return r;
    }

    ServidorBackendPrueba& _servidor = ServidorBackendPrueba::instancia();
    NubePrueba _nube{QUrl(_servidor.urlNube())};
    InvocadorFuncionesHttp _funciones{QUrl(_servidor.url()), _servidor.claveAnon()};
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<ControlesController> _controlador;
    QTemporaryDir _carpeta;
    AlmacenCajas _almacen{_carpeta.path()};
};

TEST_F(GraficaContraElServidor, CadaRangoLeeElCloudConSuIntervalo)
{
    RelojFalso reloj; // 2025-01-15 10:00 UTC
    auto g = crear();
    ASSERT_TRUE(esperarQue([&] { return g->puntos().has_value(); }));
    // 3 h en pasos de 60 s.
    ASSERT_EQ(g->puntos()->size(), 181);
    EXPECT_EQ(g->puntos()->front().fecha, reloj.ahora().addSecs(-3 * 3600));
    EXPECT_EQ(g->puntos()->back().valor, 21.5);
    auto consultas = pedidas();
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_EQ(consultas[0].queryItemValue(u"interval"_s), u"60"_s);
    EXPECT_EQ(consultas[0].queryItemValue(u"from"_s, QUrl::FullyDecoded), u"2025-01-15 07:00:00"_s);
    EXPECT_EQ(consultas[0].queryItemValue(u"until"_s, QUrl::FullyDecoded), u"2025-01-15 10:00:00"_s);
    EXPECT_TRUE(visible(*g, "FranjaTramo"));
    // Todos iguales: el eje vertical va de 20,5 a 22,5.
    EXPECT_EQ(g->vista().minY, 20.5);
    EXPECT_EQ(g->vista().maxY, 22.5);

    // Un día: 432 s. Elegir el mismo rango otra vez no pide nada.
    _nube.olvidarPeticiones();
    g->elegirRango(RangoGrafica::unDia);
    EXPECT_FALSE(g->puntos().has_value());
    ASSERT_TRUE(esperarQue([&] { return g->puntos().has_value(); }));
    EXPECT_EQ(g->puntos()->size(), 201);
    g->elegirRango(RangoGrafica::unDia);
    EXPECT_TRUE(g->puntos().has_value());
    consultas = pedidas();
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_EQ(consultas[0].queryItemValue(u"interval"_s), u"432"_s);
    EXPECT_EQ(g->formatearInstante(QDateTime(QDate(2025, 1, 15), QTime(9, 5))), u"09:05"_s);
    g->elegirRango(RangoGrafica::unaSemana);
    EXPECT_EQ(g->formatearInstante(QDateTime(QDate(2025, 1, 15), QTime(9, 5))), u"15/01"_s);
    // La semana también llega (y no queda una lectura en vuelo al acabar).
    ASSERT_TRUE(esperarQue([&] { return g->puntos().has_value(); }));
    EXPECT_FALSE(g->puntos()->isEmpty());
}

TEST_F(GraficaContraElServidor, UnaVentanaEstrechaSeLeeConDetalleYSeEmpalma)
{
    RelojFalso reloj;
    auto g = crear();
    g->elegirRango(RangoGrafica::unDia);
    ASSERT_TRUE(esperarQue([&] { return g->puntos().has_value() && !g->puntos()->isEmpty(); }));
    _nube.olvidarPeticiones();

    // Estrechar 3 h no da más detalle (ya va al mínimo de 60 s); un día estrechado a un décimo sí.
    g->moverRecorte(true, 0.5);
    g->moverRecorte(false, -0.4);
    EXPECT_DOUBLE_EQ(g->inicioRecorte(), 0.5);
    EXPECT_DOUBLE_EQ(g->finRecorte(), 0.6);
    g->pedirTramo();
    EXPECT_TRUE(g->cargandoTramo());
    ASSERT_TRUE(g->tramo());
    ASSERT_TRUE(esperarQue([&] { return !g->cargandoTramo(); }));
    ASSERT_TRUE(g->puntosTramo());
    const auto consultas = pedidas();
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_EQ(consultas[0].queryItemValue(u"interval"_s), u"60"_s); // 2,4 h / 200 → el mínimo
    EXPECT_EQ(consultas[0].queryItemValue(u"from"_s, QUrl::FullyDecoded), u"2025-01-14 22:00:00"_s);
    // El empalme: 100 gruesos fuera de la ventana y los finos dentro.
    const auto mostrados = g->puntosMostrados();
    EXPECT_GT(mostrados.size(), g->puntos()->size());
    EXPECT_TRUE(
        std::is_sorted(mostrados.begin(), mostrados.end(),
                       [](const PuntoGrafica& a, const PuntoGrafica& b) { return a.fecha < b.fecha; }));

    // La ventana nunca es más estrecha que el 2 %; desplazarla conserva el ancho y para en los bordes.
    g->moverRecorte(true, 0.5);
    EXPECT_NEAR(g->inicioRecorte(), 0.58, 1e-12);
    g->desplazarRecorte(1);
    EXPECT_NEAR(g->finRecorte(), 1, 1e-12);
    EXPECT_NEAR(g->inicioRecorte(), 0.98, 1e-12);

    // Volver a toda la serie olvida el detalle; una respuesta adelantada por otra se descarta.
    g->resetearRecorte();
    EXPECT_FALSE(g->tramo());
    EXPECT_FALSE(g->puntosTramo());
    g->moverRecorte(true, 0.5);
    g->moverRecorte(false, -0.4);
    g->pedirTramo();
    g->resetearRecorte();
    esperarQue([] { return false; }, 300);
    EXPECT_FALSE(g->puntosTramo());
    EXPECT_FALSE(g->cargandoTramo());
}

TEST_F(GraficaContraElServidor, Un403CaeALasLecturasGuardadasYNuncaLasMezcla)
{
    RelojFalso reloj;
    // Lecturas guardadas en este equipo cada 60 s con un hueco de 10 min.
    HistoricoLocalRepositorio local(&_almacen);
    for (int i = 0; i < 30; ++i) {
        reloj.avanzar(i == 15 ? 600s : 60s);
        ASSERT_TRUE(esperar(local.registrar({7, u"ctrl-lista"_s, 2}, 40 + i % 5)).ok());
    }
    // El token de este usuario no ve disp-lista: la función contesta 403.
    auto limitado = usuario("grafica.limitado@velmora.test", "token-limitado");
    _funciones.setTokenAcceso(QString::fromUtf8(limitado->portador()));
    ParametroControl humedad;
    humedad.id = 2;
    humedad.nombre = u"Humedad"_s;
    humedad.unidad = u"%"_s;
    auto g = crear(u"ctrl-lista"_s, humedad);
    ASSERT_TRUE(esperarQue([&] { return g->puntos().has_value(); }));
    EXPECT_EQ(g->puntos()->size(), 30);
    EXPECT_EQ(g->puntos()->front().valor, 40);
    // El hueco se dibuja como puente.
    ASSERT_EQ(g->trazado().segmentos().size(), 3u);
    EXPECT_TRUE(g->trazado().segmentos()[1].corte);

    // Toque: en medio del hueco no hay etiqueta; cerca de una lectura, la del tramo llano.
    QWidget* lienzo = g->lienzo();
    const double ancho = lienzo->width() - GraficaParametro::ejeIzquierdo;
    const double t0 = static_cast<double>(g->puntos()->front().fecha.toMSecsSinceEpoch());
    const double t1 = static_cast<double>(g->puntos()->back().fecha.toMSecsSinceEpoch());
    auto xDe = [&](const QDateTime& t) {
        return GraficaParametro::ejeIzquierdo +
               ancho * (static_cast<double>(t.toMSecsSinceEpoch()) - t0) / (t1 - t0);
    };
    const QDateTime medioHueco = g->puntos()->at(14).fecha.addSecs(330);
    g->tocar(QPointF(xDe(medioHueco), 50));
    EXPECT_FALSE(g->puntoTocado());
    g->tocar(QPointF(xDe(g->puntos()->at(20).fecha) + 2, 50));
    ASSERT_TRUE(g->puntoTocado());
    EXPECT_EQ(g->puntoTocado()->y, 40 + 20 % 5);
    EXPECT_EQ(g->formatearValor(g->puntoTocado()->y), u"40 %"_s);
    // El seguidor salta al punto en el primer fotograma y la aparición rebasa 1 antes de asentarse.
    reloj.avanzar(32ms);
    ASSERT_TRUE(g->marcador().actual());
    EXPECT_EQ(g->marcador().actual(), g->marcador().objetivo());
    reloj.avanzar(300ms);
    EXPECT_NEAR(g->aparicion(), 1.0, 1e-9);
    capturar(g.get(), u"grafica_guardadas_tocada"_s);
    g->tocar(std::nullopt);
    EXPECT_FALSE(g->marcador().actual());
}

TEST_F(GraficaContraElServidor, ElCloudQueNoContestaCaeALasGuardadasALos25Segundos)
{
    RelojFalso reloj;
    _nube.fallo(u"disp-1"_s, u"timeout"_s);
    auto g = crear();
    ASSERT_TRUE(_nube.esperarRetenidas(1));
    reloj.avanzar(24999ms);
    EXPECT_FALSE(g->puntos().has_value());
    EXPECT_TRUE(visible(*g, "PuntosCarga"));
    capturar(g.get(), u"grafica_cargando"_s);
    reloj.avanzar(1ms);
    ASSERT_TRUE(esperarQue([&] { return g->puntos().has_value(); }));
    EXPECT_TRUE(g->puntos()->isEmpty());
    EXPECT_TRUE(textoVacioVisible(*g));
    capturar(g.get(), u"grafica_vacia"_s);
}

TEST_F(GraficaContraElServidor, EstrechaUsaChipsYLaCabeceraMuestraElValor)
{
    RelojFalso reloj;
    auto g = crear();
    ASSERT_TRUE(esperarQue([&] { return g->puntos().has_value(); }));
    capturar(g.get(), u"grafica_ancha"_s);
    UtilWidgets::mostrar(g.get(), QSize(340, g->heightForWidth(340)));
    EXPECT_TRUE(visible(*g, "ChipFiltro"));
    capturar(g.get(), u"grafica_estrecha"_s);
    bool valor = false;
    for (const QLabel* l : g->findChildren<QLabel*>())
        valor |= l->text() == u"21,5 °C"_s;
    EXPECT_TRUE(valor);
    ParametroControl sinValor = temperatura();
    sinValor.valor.reset();
    g->setParametro(sinValor);
    bool raya = false;
    for (const QLabel* l : g->findChildren<QLabel*>())
        raya |= l->text() == u"—"_s;
    EXPECT_TRUE(raya);
}

TEST_F(GraficaContraElServidor, LosTiradoresSeArrastranYUnDobleClicVuelveATodaLaSerie)
{
    RelojFalso reloj;
    auto g = crear();
    g->elegirRango(RangoGrafica::unDia);
    ASSERT_TRUE(esperarQue([&] { return g->puntos().has_value() && !g->puntos()->isEmpty(); }));
    QWidget* barra = g->barraTiempo();
    const int alto = barra->height() / 2;
    const double ancho = barra->width() - GraficaParametro::ejeIzquierdo - 10;
    const int x0 = GraficaParametro::ejeIzquierdo;
    const int mitad = x0 + static_cast<int>(ancho / 2);
    // Tirador izquierdo hasta la mitad; el detalle se pide al soltar, no mientras se mueve.
    _nube.olvidarPeticiones();
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(x0 + 2, alto));
    QTest::mouseMove(barra, QPoint(mitad, alto));
    EXPECT_NEAR(g->inicioRecorte(), (mitad - x0 - 2) / ancho, 1e-9);
    EXPECT_FALSE(g->cargandoTramo());
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(mitad, alto));
    EXPECT_TRUE(g->cargandoTramo());
    ASSERT_TRUE(esperarQue([&] { return !g->cargandoTramo(); }));
    EXPECT_EQ(pedidas().size(), 1);
    // Arrastrar la franja desplaza la ventana entera.
    const double inicio = g->inicioRecorte();
    const int dentro = mitad + static_cast<int>(ancho / 4);
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(dentro, alto));
    QTest::mouseMove(barra, QPoint(dentro - static_cast<int>(ancho / 10), alto));
    EXPECT_EQ(burbujasVisibles(*g), 2); // al desplazar la franja, la fecha de los dos tiradores
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(dentro - static_cast<int>(ancho / 10), alto));
    EXPECT_NEAR(g->finRecorte() - g->inicioRecorte(), 1 - inicio, 1e-9);
    EXPECT_LT(g->inicioRecorte(), inicio);
    EXPECT_EQ(burbujasVisibles(*g), 0);
    // Al soltar se pide el detalle de la ventana desplazada.
    EXPECT_TRUE(g->cargandoTramo());
    ASSERT_TRUE(esperarQue([&] { return !g->cargandoTramo(); }));
    QTest::mouseMove(barra, QPoint(x0 + static_cast<int>(ancho * g->inicioRecorte()) + 3, alto));
    EXPECT_EQ(burbujasVisibles(*g), 1); // el tirador bajo el puntero
    capturar(g.get(), u"grafica_recortada"_s);
    QTest::mouseDClick(barra, Qt::LeftButton, {}, QPoint(x0 + 20, alto));
    EXPECT_EQ(g->inicioRecorte(), 0);
    EXPECT_EQ(g->finRecorte(), 1);
    EXPECT_FALSE(g->tramo());
}

TEST(GraficaParametroSinCloud, LaEtiquetaDeUnValorSeUsaEnEjeBurbujaYCabecera)
{
    QTemporaryDir carpeta;
    AlmacenCajas almacen(carpeta.path());
    ParametroControl estado = temperatura();
    estado.unidad.clear();
    estado.valor = 1;
    estado.metadatos = {{{0}, u"Parado"_s}, {{1, 2}, u"En marcha"_s}};
    GraficaParametro g(7, u"ctrl-1"_s, estado, PoliticaGraficas(), nullptr, &almacen);
    EXPECT_EQ(g.formatearValor(2), u"En marcha"_s);
    EXPECT_EQ(g.formatearValor(3), u"3"_s);
    EXPECT_EQ(g.formatearValor(2.25), u"2,3"_s);
    bool cabecera = false;
    for (const QLabel* l : g.findChildren<QLabel*>())
        cabecera |= l->text() == u"En marcha"_s;
    EXPECT_TRUE(cabecera);
    EXPECT_EQ(g.objectName(), u"grafica_ctrl-1_1"_s);
    EXPECT_EQ(GraficaParametro::formatearFechaHora(QDateTime(QDate(2025, 3, 9), QTime(7, 5))),
              u"09/03 07:05"_s);
}

// Serie de la función para el parámetro 1: un punto cada `paso` s desde `desde`, todos con `valor`.
QByteArray cuerpoSerie(const QDateTime& desde, int puntos, int paso, double valor)
{
    nlohmann::ordered_json valores = nlohmann::ordered_json::array();
    for (int i = 0; i < puntos; ++i)
        valores.push_back(
            {{"ts", desde.addSecs(static_cast<qint64>(i) * paso).toSecsSinceEpoch()}, {"value", valor}});
    nlohmann::ordered_json serie = {{"1", {{"values", valores}}}};
    return QByteArray::fromStdString(
        nlohmann::ordered_json{{"data", nlohmann::ordered_json::array({serie})}}.dump());
}

// Cuando llega el detalle, la ventana no salta: va de la anterior a la nueva en 200 ms.
TEST(GraficaParametroDetalle, LaVentanaSeDeslizaHaciaLosDatosNuevos)
{
    RelojFalso reloj; // 2025-01-15 10:00 UTC
    ServidorFijoPrueba funcion;
    const QDateTime hasta = reloj.ahora().toUTC();
    funcion.responder(200, cuerpoSerie(hasta.addDays(-1), 201, 432, 20));
    InvocadorFuncionesHttp invocador(funcion.url(), u"clave"_s);
    ControlesController controlador(&invocador);
    controlador.controlesAjenos.insert(u"ctrl-1"_s, ControlAjeno(u"disp-1"_s, 7));
    QTemporaryDir carpeta;
    AlmacenCajas almacen(carpeta.path());
    GraficaParametro g(7, u"ctrl-1"_s, temperatura(), PoliticaGraficas(), &controlador, &almacen);
    UtilWidgets::mostrar(&g, QSize(640, g.heightForWidth(640)));
    g.elegirRango(RangoGrafica::unDia);
    ASSERT_TRUE(esperarQue([&] { return g.puntos().has_value(); }));
    ASSERT_EQ(g.puntos()->size(), 201);
    g.moverRecorte(true, 0.5);
    g.moverRecorte(false, -0.4);
    EXPECT_EQ(g.vista().minY, 19);

    // El detalle de la ventana trae otros valores.
    const QDateTime desde = hasta.addDays(-1).addSecs(43200);
    funcion.responder(200, cuerpoSerie(desde, 145, 60, 30)); // toda la ventana, de 12 h a 14,4 h
    g.pedirTramo();
    ASSERT_TRUE(esperarQue([&] { return !g.cargandoTramo(); }));
    ASSERT_TRUE(g.puntosTramo());
    EXPECT_NEAR(g.vista().minY, 19, 0.2);
    reloj.avanzar(96ms);
    EXPECT_GT(g.vista().minY, 21);
    EXPECT_LT(g.vista().minY, 27);
    reloj.avanzar(120ms);
    EXPECT_EQ(g.vista().minY, 29);
    EXPECT_EQ(g.vista().maxY, 31);
}

} // namespace GraficaParametroTest
