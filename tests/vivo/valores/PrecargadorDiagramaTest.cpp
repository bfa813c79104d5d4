// Precargador del diagrama: orden de pantallas, tareas de cada elemento y ciclo de pasadas sobre el reloj
// simulado; los medios, contra un servidor HTTP local.

#include "Vivo/Valores/PrecargadorDiagrama.h"
#include "Diagrama/Formulas/RangosDiagrama.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Valores/PrecargaDiagrama.h"

#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PrecargadorDiagramaTest {

// Parses small JSON diagrams, hands them to a preloader and compares what it plans or does with
// lists and counts written by hand. The planning tests read ordenPantallas() and tareas() without
// calling iniciar(), and describir turns the tasks into strings they can compare. The cycle tests
// call iniciar() with a widget, move the simulated clock to either side of a deadline and then run
// the event loop, because a pass needs both to advance. The range test leaves the preloader out
// and calls the policy functions directly, and the last test adds real network replies.
Diagrama leer(const std::string& texto)
{
    return Diagrama::desdeJson(nlohmann::ordered_json::parse(texto));
}

// With only a diagram, the preloader gets a cloud identifier, permission for alarms and default
// policies, but no controller and no cache; each test changes just the argument it is about. The
// parameter order differs from the constructor's, so the call rearranges them.
std::unique_ptr<PrecargadorDiagrama> crear(const Diagrama& diagrama, ControlesController* controles = nullptr,
                                           bool puedeVerAlarmas = true,
                                           std::optional<QString> cloud = u"disp-1"_s,
                                           PrecargaDiagrama* cache = nullptr, PoliticaAlarmas alarmas = {},
                                           PoliticaGraficas graficas = {})
{
    return std::make_unique<PrecargadorDiagrama>(cloud, diagrama, controles, alarmas, graficas, cache,
                                                 puedeVerAlarmas, u"token"_s);
}

// Los eventos encolados (los huecos del dibujo se reanudan así).
void girarEventos()
{
    // Handling one event may queue the next, so a single call could stop halfway through a pass.
    // Simulated time does not move here: the tests advance it first and then call this.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// Gira el bucle de eventos en tiempo real un momento (para las respuestas de red).
void girarUnRato()
{
    // These 5 ms are real time, measured by a Qt timer and not by RelojFalso. Replies from the
    // socket arrive only while an event loop runs, however far the simulated clock is moved.
    QEventLoop bucle;
    QTimer::singleShot(5, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// Keeps the order and the repeats of the task list, so one comparison of QStringList checks
// content, order and duplicates together.
QStringList describir(const QList<TareaPrecarga>& tareas)
{
    QStringList r;
    for (const auto& t : tareas) {
        switch (t.tipo) {
        case TareaPrecarga::Tipo::Medio:
            r.append(u"medio "_s + t.texto);
            break;
        case TareaPrecarga::Tipo::Fuente:
            r.append(u"fuente "_s + t.texto);
            break;
        case TareaPrecarga::Tipo::Historico:
            // The range is written as its enum number, so the expected lists must build theirs
            // with the same int conversion. The suffixes have a fixed order: " fino" goes before "
            // ant".
            r.append(u"hist "_s + t.referencia.clave() + u" "_s + QString::number(int(t.rango)) +
                     (t.fino ? u" fino"_s : QString()) + (t.anterior ? u" ant"_s : QString()));
            break;
        case TareaPrecarga::Tipo::Alarmas:
            r.append(u"alarmas "_s + QString::number(int(t.rangoAlarmas)));
            break;
        case TareaPrecarga::Tipo::Ninguna:
            break;
        }
    }
    return r;
}

// The links form a cycle (A to B and back to A), one target does not exist, "volver" names no
// screen and nothing leads to D. A is neither first in the file nor first alphabetically, so the
// order can only come from pantallaInicialId and the links.
const char* const navegacion = R"({
  "pantallaInicialId": "A",
  "pantallas": [
    {"id": "D", "elementos": []},
    {"id": "B", "elementos": [{"tipo": "boton", "id": "b1", "accion": {"tipo": "irAPantalla", "pantallaId": "A"}}]},
    {"id": "A", "elementos": [
      {"tipo": "boton", "id": "a1", "accion": {"tipo": "irAPantalla", "pantallaId": "C"}},
      {"tipo": "tarjeta", "id": "a2", "accion": {"tipo": "irAPantalla", "pantallaId": "B"}},
      {"tipo": "boton", "id": "a3", "accion": {"tipo": "irAPantalla", "pantallaId": "noExiste"}},
      {"tipo": "boton", "id": "a4", "accion": {"tipo": "volver"}}]},
    {"id": "C", "elementos": [{"tipo": "imagen", "id": "c1", "url": "x.png",
                               "accion": {"tipo": "irAPantalla", "pantallaId": "E"}}]},
    {"id": "E", "elementos": []}
  ]
})";

TEST(PrecargadorDiagrama, LasPantallasVanEnAnchuraDesdeLaInicialYLuegoLasDemas)
{
    auto precargador = crear(leer(navegacion));
    // A comes first, then its targets in element order, C and B, and then E, which is reached
    // through C. D has no link to it and closes the list.
    EXPECT_EQ(precargador->ordenPantallas(), (QStringList{u"A"_s, u"C"_s, u"B"_s, u"E"_s, u"D"_s}));
    // Con otra pantalla a la vista se empieza por ella.
    precargador->setPantallaActual(u"B"_s);
    // From B the walk reaches A, then C (B is already visited), then E; D is still last.
    EXPECT_EQ(precargador->ordenPantallas(), (QStringList{u"B"_s, u"A"_s, u"C"_s, u"E"_s, u"D"_s}));
    // A current screen that is not in the diagram is ignored, and the order starts again from the
    // initial one.
    precargador->setPantallaActual(u"noExiste"_s);
    EXPECT_EQ(precargador->ordenPantallas().first(), u"A"_s);
    EXPECT_TRUE(crear(Diagrama())->ordenPantallas().isEmpty());
    EXPECT_TRUE(crear(Diagrama())->tareas().isEmpty());
}

TEST(PrecargadorDiagrama, TareasDeMediosYTiposDeLetra)
{
    // The rules of "i" repeat its own a.png and include an empty address, while the carousel
    // repeats the screen's background. That separates a repeat inside one element from a repeat
    // between elements.
    const auto diagrama =
        leer(R"({"pantallas": [{"id": "p", "fondo": {"imagenUrl": "fondo.png"}, "elementos": [
      {"tipo": "imagen", "id": "i", "url": "a.png", "reglas": [
        {"operador": "igual", "valor": 1, "url": "b.svg"}, {"operador": "igual", "valor": 2, "url": "a.png"},
        {"operador": "igual", "valor": 3, "url": ""}]},
      {"tipo": "carrusel", "id": "c", "imagenes": ["fondo.png", "v.mp4"]},
      {"tipo": "tarjeta", "id": "t", "centro": "imagen", "imagen": "t.png",
       "estiloTexto": {"fuente": "Futura Bold Condensed BT"}},
      {"tipo": "tarjeta", "id": "t2", "centro": "modelo3d", "imagen": "no.png"},
      {"tipo": "texto", "id": "x", "texto": "hola", "estiloTexto": {"fuente": "Lato"}},
      {"tipo": "texto", "id": "y", "texto": "hola", "estiloTexto": {"fuente": ""}}
    ]}]})");
    // The second a.png and the empty address are gone, but fondo.png appears twice: the list drops
    // repeats within an element, not across the screen. The font of "t" goes before its image,
    // "t2" adds nothing because its centre is a 3D model, and an empty font gives no task.
    EXPECT_EQ(describir(crear(diagrama)->tareas()),
              (QStringList{u"medio fondo.png"_s, u"medio a.png"_s, u"medio b.svg"_s, u"medio fondo.png"_s,
                           u"medio v.mp4"_s, u"fuente Futura Bold Condensed BT"_s, u"medio t.png"_s,
                           u"fuente Lato"_s}));
}

// The calculated value k takes two parameters from c1 and one from c2, so a chart that uses it
// needs three separate histories.
const char* const graficas = R"({
  "calculados": [{"id": "k", "expresion": "a + b + c", "entradas": [
    {"nombre": "a", "fuente": {"controlUuid": "c1", "parametroId": 1}},
    {"nombre": "b", "fuente": {"controlUuid": "c1", "parametroId": 2}},
    {"nombre": "c", "fuente": {"controlUuid": "c2", "parametroId": 3}}]}],
  "pantallas": [{"id": "p", "elementos": [
    {"tipo": "grafica", "id": "g1", "forma": "circular", "compararAnterior": true, "rango": "unDia",
     "series": [{"fuente": {"controlUuid": "c1", "parametroId": 9}}]},
    {"tipo": "grafica", "id": "g2", "rango": "unMes", "series": [{"fuente": {"calculadoId": "k"}}]},
    {"tipo": "grafica", "id": "g3", "forma": "circular", "series": [{"fuente": {"calculadoId": "k"}}]},
    {"tipo": "alarmas", "id": "al", "rango": "treintaDias"}
  ]}]
})";

TEST(PrecargadorDiagrama, TareasDeGraficasYAlarmas)
{
    const auto diagrama = leer(graficas);
    ControlesController controles;
    const QString unDia = QString::number(int(RangoGraficaDiagrama::unDia));
    const QString unMes = QString::number(int(RangoGraficaDiagrama::unMes));
    const QString treinta = QString::number(int(RangoAlarmasDiagrama::treintaDias));
    // g1 asks for its day twice, the second time for the previous period. g2 expands k into its
    // three inputs, each over a month. g3, circular over the same k, adds no entry of its own.
    EXPECT_EQ(describir(crear(diagrama, &controles)->tareas()),
              (QStringList{u"hist c1#9 "_s + unDia + u" fino"_s, u"hist c1#9 "_s + unDia + u" fino ant"_s,
                           u"hist c1#1 "_s + unMes, u"hist c1#2 "_s + unMes, u"hist c2#3 "_s + unMes,
                           u"alarmas "_s + treinta}));

    // Sin controlador no hay históricos; sin permiso o sin cloud no hay alarmas.
    EXPECT_EQ(describir(crear(diagrama)->tareas()), QStringList{u"alarmas "_s + treinta});
    EXPECT_TRUE(crear(diagrama, nullptr, false)->tareas().isEmpty());
    // A cloud identifier made of blanks counts as none, just like the nullopt below.
    EXPECT_TRUE(crear(diagrama, nullptr, true, u" "_s)->tareas().isEmpty());
    EXPECT_TRUE(crear(diagrama, nullptr, true, std::nullopt)->tareas().isEmpty());

    // Las políticas recortan los rangos: una semana de gráficas y 7 días de alarmas.
    const auto limitado = crear(diagrama, &controles, true, u"disp-1"_s, nullptr, PoliticaAlarmas({}, 7),
                                PoliticaGraficas(7 * 24 * 60));
    const QString semana = QString::number(int(RangoGraficaDiagrama::unaSemana));
    const QString todo = QString::number(int(RangoAlarmasDiagrama::todo));
    EXPECT_EQ(describir(limitado->tareas()).mid(2),
              (QStringList{u"hist c1#1 "_s + semana, u"hist c1#2 "_s + semana, u"hist c2#3 "_s + semana,
                           u"alarmas "_s + todo}));
}

TEST(RangosDiagrama, RangosPermitidosPorLasPoliticas)
{
    EXPECT_EQ(rangoPermitido(RangoGraficaDiagrama::unMes, PoliticaGraficas()), RangoGraficaDiagrama::unMes);
    // The limit is in minutes: 24 * 60 is one day, so a month drops to the longest range that
    // fits. A shorter range, such as the three hours below, stays as requested.
    EXPECT_EQ(rangoPermitido(RangoGraficaDiagrama::unMes, PoliticaGraficas(24 * 60)),
              RangoGraficaDiagrama::unDia);
    EXPECT_EQ(rangoPermitido(RangoGraficaDiagrama::tresHoras, PoliticaGraficas(24 * 60)),
              RangoGraficaDiagrama::tresHoras);
    // Thirty minutes is less than the shortest range, and the result is still unaHora: there is
    // always a range to show.
    EXPECT_EQ(rangoPermitido(RangoGraficaDiagrama::unDia, PoliticaGraficas(30)),
              RangoGraficaDiagrama::unaHora);
    using R = RangoAlarmasDiagrama;
    EXPECT_EQ(rangosAlarmasPermitidos(PoliticaAlarmas({}, 7)), (QList<R>{R::unaHora, R::unDia, R::todo}));
    EXPECT_EQ(rangosAlarmasPermitidos(PoliticaAlarmas({}, 30)),
              (QList<R>{R::unaHora, R::unDia, R::sieteDias, R::todo}));
    EXPECT_EQ(rangosAlarmasPermitidos(PoliticaAlarmas({}, 1)), (QList<R>{R::unaHora, R::todo}));
    EXPECT_EQ(rangosAlarmasPermitidos(PoliticaAlarmas()).size(), 5);

    RelojFalso reloj; // 2025-01-15 10:00 UTC
    EXPECT_EQ(desdeAlarmas(R::unDia, PoliticaAlarmas()), reloj.ahora().toUTC().addDays(-1));
    EXPECT_EQ(desdeAlarmas(R::todo, PoliticaAlarmas()), std::nullopt);
    EXPECT_EQ(desdeAlarmas(R::treintaDias, PoliticaAlarmas({}, 7)), reloj.ahora().toUTC().addDays(-7));
    EXPECT_EQ(desdeAlarmas(R::todo, PoliticaAlarmas({}, 7)), reloj.ahora().toUTC().addDays(-7));
}

// Tres tipos de letra: el propio de la aplicación no cuenta y el repetido tampoco.
const char* const fuentes = R"({"pantallas": [{"id": "p", "elementos": [
  {"tipo": "texto", "id": "a", "texto": "a", "estiloTexto": {"fuente": "Futura Bold Condensed BT"}},
  {"tipo": "texto", "id": "b", "texto": "b", "estiloTexto": {"fuente": "Lato"}},
  {"tipo": "texto", "id": "c", "texto": "c", "estiloTexto": {"fuente": "Lato"}}]}]})";

// Each deadline is checked on both sides, at 1499 and 1500 ms, at 119 and 120 ms and at 119 and
// 120 s, so a delay that is shorter or longer fails.
TEST(PrecargadorDiagrama, UnaPasadaEmpiezaTrasElRetardoPausaTrasTrabajarYSeRepiteCada120s)
{
    RelojFalso reloj;
    QWidget vista;
    auto precargador = crear(leer(fuentes));
    int pasadas = 0;
    QObject::connect(precargador.get(), &PrecargadorDiagrama::pasadaTerminada, [&] { ++pasadas; });
    precargador->iniciar(&vista);
    precargador->iniciar(&vista); // ya activo: nada
    reloj.avanzar(1499ms);
    girarEventos();
    EXPECT_EQ(pasadas, 0);
    reloj.avanzar(1ms);
    girarEventos();
    // Solo "Lato" la primera vez trabaja: una pausa de 120 ms.
    reloj.avanzar(119ms);
    girarEventos();
    EXPECT_EQ(pasadas, 0);
    reloj.avanzar(1ms);
    girarEventos();
    EXPECT_EQ(pasadas, 1);

    // La siguiente, 120 s después; ya nada trabaja, así que acaba sin pausas.
    reloj.avanzar(119s);
    // The 120 s count from the end of the previous pass, not from its start: the first pass ended
    // at 1620 ms, so the second is due at 121.62 s.
    girarEventos();
    EXPECT_EQ(pasadas, 1);
    reloj.avanzar(1s);
    girarEventos();
    EXPECT_EQ(pasadas, 2);
}

TEST(PrecargadorDiagrama, PausarCortaLaPasadaYCerrarEsDefinitivo)
{
    RelojFalso reloj;
    QWidget vista;
    auto precargador = crear(leer(fuentes));
    int pasadas = 0;
    QObject::connect(precargador.get(), &PrecargadorDiagrama::pasadaTerminada, [&] { ++pasadas; });
    precargador->iniciar(&vista);
    reloj.avanzar(1500ms);
    girarEventos();
    // Durante la pausa tras "Lato": la pasada para antes de su siguiente tarea y no programa otra.
    precargador->pausar();
    // Ten minutes cover both the 120 ms pause that was pending and several 120 s periods, so
    // either timer would show up in the count if it were still alive.
    reloj.avanzar(10min);
    girarEventos();
    EXPECT_EQ(pasadas, 0);

    precargador->iniciar(&vista);
    // Starting again after a pause waits the full 1500 ms once more; the time before the pause
    // does not count.
    reloj.avanzar(1499ms);
    girarEventos();
    EXPECT_EQ(pasadas, 0);
    reloj.avanzar(1ms);
    girarEventos();
    EXPECT_EQ(pasadas, 1); // "Lato" ya se pidió: sin pausas

    precargador->cerrar();
    precargador->iniciar(&vista);
    // After cerrar, iniciar has no effect, unlike after pausar, and the count stays at 1.
    EXPECT_FALSE(precargador->activo());
    reloj.avanzar(10min);
    girarEventos();
    EXPECT_EQ(pasadas, 1);
}

TEST(PrecargadorDiagrama, SinVistaMontadaNoHayPasada)
{
    RelojFalso reloj;
    auto vista = std::make_unique<QWidget>();
    auto precargador = crear(leer(fuentes));
    int pasadas = 0;
    QObject::connect(precargador.get(), &PrecargadorDiagrama::pasadaTerminada, [&] { ++pasadas; });
    precargador->iniciar(vista.get());
    // The widget dies before the 1500 ms are over and nobody calls pausar, so the preloader has to
    // notice by itself that its view is gone.
    vista.reset();
    reloj.avanzar(10min);
    girarEventos();
    EXPECT_EQ(pasadas, 0);
}

QByteArray png()
{
    // The 4 x 3 size is what the last test looks for in the cache, as proof that the image was
    // decoded.
    QImage imagen(4, 3, QImage::Format_ARGB32);
    imagen.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

TEST(PrecargadorDiagrama, UnaUrlCompartidaSeCargaUnaVez)
{
    RelojFalso reloj;
    QWidget vista;
    ServidorFijoPrueba servidor;
    servidor.responder(200, png(), "image/png");
    const std::string url = servidor.url().toString().toStdString() + "/comun.png";
    const std::string svg = servidor.url().toString().toStdString() + "/pieza.svg";
    // The PNG address appears three times, as background, in a rule and in the carousel, and the
    // SVG address once. video.mp4 is relative and does not point to the server.
    const auto diagrama =
        leer(R"({"pantallas": [{"id": "p", "fondo": {"imagenUrl": ")" + url + R"("}, "elementos": [
      {"tipo": "imagen", "id": "i", "url": ")" +
             svg + R"(", "reglas": [{"operador": "igual", "valor": 1, "url": ")" + url + R"("}]},
      {"tipo": "carrusel", "id": "c", "imagenes": [")" +
             url + R"(", "video.mp4"]}]}]})");
    auto precargador = crear(diagrama);
    int pasadas = 0;
    QObject::connect(precargador.get(), &PrecargadorDiagrama::pasadaTerminada, [&] { ++pasadas; });
    precargador->iniciar(&vista);
    reloj.avanzar(1500ms);
    // Each turn gives the network 5 ms of real time and then moves the simulated clock by one 120
    // ms pause. The loop stops at the first finished pass, and the limit of 1000 keeps a stuck
    // pass from hanging the test.
    for (int i = 0; i < 1000 && pasadas == 0; ++i) {
        girarUnRato();
        reloj.avanzar(120ms);
    }
    ASSERT_EQ(pasadas, 1);
    // Four references to the server become two requests, one for each distinct address.
    EXPECT_EQ(servidor.recibidas().size(), 2);
    const auto imagen = CacheMedios::instancia().imagen(QString::fromStdString(url));
    // It must be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(imagen.has_value());
    EXPECT_EQ(imagen->size(), QSize(4, 3));
    EXPECT_TRUE(CacheMedios::instancia().tieneSvg(QString::fromStdString(svg)));
}

} // namespace PrecargadorDiagramaTest
