// Carga, sondeo y relecturas del controlador de controles contra el simulador del cloud, sobre el
// reloj simulado: qué se carga, cada cuánto se sondea, cuántas veces se relee y qué respuestas se
// descartan al cerrar o reabrir a mitad de lectura.

#include "EntornoControles.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Vivo/ControlesVisibles/ControlesVisiblesRepositorio.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "InvocadorFuncionesHttp.h"
#include "ServidorBackendPrueba.h"
#include "ServidorFijoPrueba.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ControlesControllerTestInterno {

QList<qint64> ids(const QList<ParametroControl>& lista)
{
    QList<qint64> r;
    for (const auto& p : lista)
        r.append(p.id);
    return r;
}

QStringList uuids(const QList<ControlDravium>& lista)
{
    QStringList r;
    for (const auto& c : lista)
        r.append(c.uuid);
    return r;
}

class ControlesControllerTest : public EntornoControles
{
};

TEST_F(ControlesControllerTest, CargaLoVisibleYLoQuePidenLosAjustesEnElOrdenDelCloud)
{
    auto c = crear({{u"eq-a"_s, 5}, {u"eq-a"_s, 1}, {u"eq-b"_s, 2}});
    c->equiposDeAjustes.insert(u"eq-b"_s, {CategoriaParametro::consigna});
    QCoro::waitFor(c->abrir(u"disp-c"_s, 1));

    EXPECT_TRUE(c->cargado());
    EXPECT_FALSE(c->cargando());
    EXPECT_FALSE(c->error());
    EXPECT_FALSE(c->sinConfigurar());
    // El equipo sin nada visible no se carga; el orden es el del cloud.
    EXPECT_EQ(uuids(c->controles()), (QStringList{u"eq-a"_s, u"eq-b"_s}));
    EXPECT_EQ(ids(c->parametros().value(u"eq-a"_s)), (QList<qint64>{1, 5}));
    EXPECT_EQ(ids(c->parametros().value(u"eq-b"_s)), (QList<qint64>{5, 2}));
    ASSERT_TRUE(c->parametro(u"eq-a"_s, 1));
    EXPECT_EQ(c->parametro(u"eq-a"_s, 1)->valor, 4.5);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 1)->ultimoCambio, QDateTime::fromSecsSinceEpoch(1736935200, Qt::UTC));
    EXPECT_EQ(ids(c->consignasDe(u"eq-b"_s)), (QList<qint64>{5}));
    EXPECT_TRUE(c->hayConsignas());
    EXPECT_FALSE(c->hayComandos());
    EXPECT_EQ(c->control(u"eq-a"_s)->nombre, u"Cámara A"_s);
    EXPECT_EQ(c->parametro(u"eq-oculto"_s, 1), nullptr);
    // Abrir avisa, la carga avisa al empezar y al acabar.
    EXPECT_EQ(avisos, 3);
    // Una lectura de equipos; definición y estado por equipo guardado.
    EXPECT_EQ(peticionesCon(u"/controls?option=primaryEntity"_s), 1);
    EXPECT_EQ(peticionesCon(u"/controls/eq-a/parameters"_s), 2);
    EXPECT_EQ(peticionesCon(u"/controls/eq-b/parameters"_s), 2);
    EXPECT_EQ(peticionesCon(u"/controls/eq-oculto/"_s), 0);
}

TEST_F(ControlesControllerTest, SinNadaVisibleQuedaSinConfigurarSinPreguntarAlCloud)
{
    auto c = crear({});
    QCoro::waitFor(c->abrir(u"disp-c"_s, 1));
    EXPECT_TRUE(c->sinConfigurar());
    EXPECT_FALSE(c->error());
    EXPECT_TRUE(nube.peticiones().empty());

    // Sin instalación la carga acaba con su error.
    QCoro::waitFor(c->abrir(u"disp-c"_s, std::nullopt));
    ASSERT_TRUE(c->error());
    EXPECT_EQ(c->error()->motivo, MotivoErrorDravium::sinIdInstalacion);
    EXPECT_FALSE(c->sinConfigurar());
}

TEST_F(ControlesControllerTest, UnFalloDeEquiposAcabaLaCargaYUnEquipoSinDefinicionesSeDeja)
{
    auto c = crear({{u"eq-a"_s, 1}, {u"eq-b"_s, 2}});
    nube.fallo(u"disp-c"_s, u"503"_s);
    QCoro::waitFor(c->abrir(u"disp-c"_s, 1));
    ASSERT_TRUE(c->error());
    EXPECT_EQ(*c->error(), ErrorDravium(MotivoErrorDravium::errorServidor, u"HTTP 503"_s));
    EXPECT_TRUE(c->controles().isEmpty());

    nube.fallo(u"disp-c"_s, u""_s);
    nube.falloControl(u"disp-c"_s, u"eq-b"_s, u"503"_s);
    QCoro::waitFor(c->refrescar());
    EXPECT_FALSE(c->error());
    EXPECT_EQ(uuids(c->controles()), (QStringList{u"eq-a"_s}));
}

TEST_F(ControlesControllerTest, LasRespuestasDeUnaCargaQueUnAbrirOCerrarDejanAtrasSeDescartan)
{
    auto c = crear({{u"eq-a"_s, 1}, {u"eq-x"_s, 5}});
    nube.fallo(u"disp-c"_s, u"timeout"_s);
    auto primera = c->abrir(u"disp-c"_s, 1);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    EXPECT_TRUE(c->cargando());
    // Mientras carga, refrescar no hace nada.
    auto repetida = c->refrescar();
    EXPECT_TRUE(repetida.isReady());
    EXPECT_EQ(nube.peticiones().size(), 1u);

    // Reabrir con otra instalación: solo cuenta la nueva.
    QCoro::waitFor(c->abrir(u"disp-ajeno"_s, 2));
    EXPECT_EQ(uuids(c->controles()), (QStringList{u"eq-x"_s}));
    const int antes = avisos;
    nube.fallo(u"disp-c"_s, u""_s);
    EXPECT_EQ(nube.soltar(), 1);
    ASSERT_TRUE(esperarHasta([&] { return primera.isReady(); }));
    EXPECT_EQ(uuids(c->controles()), (QStringList{u"eq-x"_s}));
    EXPECT_EQ(c->instalacionId(), 2);
    EXPECT_EQ(avisos, antes);

    // Cerrar a mitad de lectura: queda cerrado y nadie avisa.
    nube.fallo(u"disp-ajeno"_s, u"timeout"_s);
    auto segunda = c->refrescar();
    ASSERT_TRUE(nube.esperarRetenidas(1));
    c->cerrar();
    EXPECT_TRUE(c->controles().isEmpty());
    EXPECT_FALSE(c->cargando());
    const int alCerrar = avisos;
    nube.fallo(u"disp-ajeno"_s, u""_s);
    EXPECT_EQ(nube.soltar(), 1);
    ASSERT_TRUE(esperarHasta([&] { return segunda.isReady(); }));
    EXPECT_TRUE(c->controles().isEmpty());
    EXPECT_FALSE(c->cargado());
    EXPECT_EQ(avisos, alCerrar);
}

TEST_F(ControlesControllerTest, UnEquipoAjenoSeLeeDeSuPropioDispositivo)
{
    auto c = crear({{u"eq-a"_s, 5}, {u"eq-x"_s, 5}});
    c->controlesAjenos.insert(u"eq-x"_s, ControlAjeno(u"disp-ajeno"_s, 9));
    QCoro::waitFor(c->abrir(u"disp-c"_s, 1));
    EXPECT_EQ(uuids(c->controles()), (QStringList{u"eq-a"_s, u"eq-x"_s}));
    EXPECT_EQ(c->parametro(u"eq-x"_s, 5)->valor, 12);
    EXPECT_EQ(peticionesCon(u"/devices/disp-ajeno/controls/eq-x/parameters"_s), 2);
    EXPECT_EQ(c->instalacionDe(u"eq-x"_s), 9);
    EXPECT_EQ(c->instalacionDe(u"eq-a"_s), 1);
}

TEST_F(ControlesControllerTest, UnEquipoSinValoresSeReleeCada10sComoMucho6VecesYElSondeoEspera)
{
    auto c = crear({{u"eq-n"_s, 3}, {u"eq-n"_s, 4}});
    c->setSondeoActivo(true);
    QCoro::waitFor(c->abrir(u"disp-nulo"_s, 1));
    ASSERT_EQ(uuids(c->controles()), (QStringList{u"eq-n"_s}));
    EXPECT_EQ(lecturasEstado(u"eq-n"_s), 1);

    for (int intento = 1; intento <= 6; ++intento) {
        const int antes = avisos;
        avanzar(9999ms);
        EXPECT_EQ(lecturasEstado(u"eq-n"_s), intento);
        avanzar(1ms);
        ASSERT_TRUE(esperarHasta([&] { return avisos > antes; })) << intento;
        EXPECT_EQ(lecturasEstado(u"eq-n"_s), intento + 1);
    }
    // Ni un séptimo intento ni una pasada de sondeo mientras duraron los reintentos.
    avanzar(10s);
    esperarHasta([] { return false; }, 100);
    EXPECT_EQ(lecturasEstado(u"eq-n"_s), 7);
    EXPECT_EQ(peticionesCon(u"/controls?option=primaryEntity"_s), 1);
    // Acabados, el sondeo vuelve.
    avanzar(10s);
    ASSERT_TRUE(esperarHasta([&] { return peticionesCon(u"/controls?option=primaryEntity"_s) == 2; }));
}

TEST_F(ControlesControllerTest, ElSondeoCorreCada20sContadosDesdeElFinDeLaPasada)
{
    auto c = crear({{u"eq-d"_s, 1}, {u"eq-d"_s, 2}});
    QCoro::waitFor(c->abrir(u"disp-deriva"_s, 1));
    const auto pasadas = [&] { return peticionesCon(u"/controls?option=primaryEntity"_s) - 1; };

    // Al encenderlo con equipos cargados, una pasada en el acto; la temperatura deriva y avisa. La deriva del
    // simulador sigue su reloj (el real más lo adelantado): entre la carga y la pasada pasan milisegundos, y
    // cerca de un máximo de la onda el valor con sus tres decimales no cambiaba (una vez de cada cien o así).
    // Un segundo más en el simulador, no en el reloj del controlador, lo mueve siempre.
    nube.avanzarReloj(1000);
    int antes = avisos;
    c->setSondeoActivo(true);
    ASSERT_TRUE(esperarHasta([&] { return avisos > antes; }));
    EXPECT_EQ(pasadas(), 1);

    // La segunda tarda 5 s en acabar (su lectura de estado queda retenida).
    nube.falloControl(u"disp-deriva"_s, u"eq-d"_s, u"timeout"_s);
    avanzar(19999ms);
    EXPECT_EQ(pasadas(), 1);
    avanzar(1ms);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    EXPECT_EQ(pasadas(), 2);
    avanzar(5s);
    antes = avisos;
    nube.falloControl(u"disp-deriva"_s, u"eq-d"_s, u""_s);
    nube.soltar();
    ASSERT_TRUE(esperarHasta([&] { return avisos > antes; }));

    // La siguiente, 20 s después del final de esa.
    avanzar(19999ms);
    esperarHasta([] { return false; }, 50);
    EXPECT_EQ(pasadas(), 2);
    antes = avisos;
    avanzar(1ms);
    ASSERT_TRUE(esperarHasta([&] { return avisos > antes; }));
    EXPECT_EQ(pasadas(), 3);

    // Apagado, no hay más.
    c->setSondeoActivo(false);
    avanzar(60s);
    esperarHasta([] { return false; }, 100);
    EXPECT_EQ(pasadas(), 3);
}

TEST_F(ControlesControllerTest, UnaPasadaSinCambiosNoAvisa)
{
    auto c = crear({{u"eq-a"_s, 1}, {u"eq-b"_s, 2}});
    QCoro::waitFor(c->abrir(u"disp-c"_s, 1));
    const int antes = avisos;
    c->setSondeoActivo(true);
    ASSERT_TRUE(esperarHasta([&] { return lecturasEstado(u"eq-b"_s) == 2; }));
    // El simulador cuenta la lectura antes de que llegue la respuesta: el reloj avanza de segundo en
    // segundo, para no pasar de golpe el límite de 15 s de una respuesta aún en camino.
    for (int s = 0; s < 40 && lecturasEstado(u"eq-b"_s) < 3; ++s) {
        avanzar(1s);
        esperarHasta([&] { return lecturasEstado(u"eq-b"_s) == 3; }, 200);
    }
    ASSERT_EQ(lecturasEstado(u"eq-b"_s), 3);
    esperarHasta([] { return false; }, 100);
    EXPECT_EQ(avisos, antes);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 1)->valor, 4.5);
}

// Una pasada aplica de una vez solo lo que cambió: un equipo que se desconecta avisa una vez y las
// listas de parámetros que no cambiaron siguen siendo las mismas (ni copiadas ni reescritas).
TEST_F(ControlesControllerTest, UnaPasadaAplicaUnaVezLoQueCambioYNoReescribeLoDemas)
{
    auto c = crear({{u"eq-a"_s, 1}, {u"eq-b"_s, 2}});
    QCoro::waitFor(c->abrir(u"disp-c"_s, 1));
    ASSERT_EQ(uuids(c->controles()), (QStringList{u"eq-a"_s, u"eq-b"_s}));
    ASSERT_TRUE(c->control(u"eq-b"_s)->enLinea);
    const ParametroControl* antesA = c->parametro(u"eq-a"_s, 1);
    const ParametroControl* antesB = c->parametro(u"eq-b"_s, 2);
    const auto valorB = antesB->valor;

    nube.enLinea(u"disp-c"_s, u"eq-b"_s, false);
    const int antes = avisos;
    c->setSondeoActivo(true);
    ASSERT_TRUE(esperarHasta([&] { return avisos > antes; }));
    esperarHasta([] { return false; }, 100);
    EXPECT_EQ(avisos, antes + 1);
    EXPECT_FALSE(c->control(u"eq-b"_s)->enLinea);
    EXPECT_TRUE(c->control(u"eq-a"_s)->enLinea);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 1), antesA);
    EXPECT_EQ(c->parametro(u"eq-b"_s, 2), antesB);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 1)->valor, 4.5);
    EXPECT_EQ(c->parametro(u"eq-b"_s, 2)->valor, valorB);
}

// El plazo de 15 s de una lectura de la pasada se mide con el reloj de la prueba aunque la pasada corra
// en su hilo: hasta agotarlo no acaba; agotado, aplica lo que sí llegó, deja como estaba el equipo sin
// respuesta y arma la siguiente pasada 20 s después.
TEST_F(ControlesControllerTest, UnaLecturaSinRespuestaAgotaSuPlazoConElRelojDeLaPruebaYLaPasadaAcaba)
{
    auto c = crear({{u"eq-a"_s, 1}, {u"eq-b"_s, 2}});
    QCoro::waitFor(c->abrir(u"disp-c"_s, 1));
    const auto valorB = c->parametro(u"eq-b"_s, 2)->valor;
    const auto pasadas = [&] { return peticionesCon(u"/controls?option=primaryEntity"_s) - 1; };

    nube.falloControl(u"disp-c"_s, u"eq-b"_s, u"timeout"_s);
    nube.enLinea(u"disp-c"_s, u"eq-a"_s, false);
    const int antes = avisos;
    c->setSondeoActivo(true);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    ASSERT_TRUE(esperarHasta([&] { return lecturasEstado(u"eq-a"_s) == 2; }));
    esperarHasta([] { return false; }, 200);
    EXPECT_EQ(avisos, antes);
    reloj.avanzar(14999ms);
    esperarHasta([] { return false; }, 200);
    EXPECT_EQ(avisos, antes);
    reloj.avanzar(1ms);
    ASSERT_TRUE(esperarHasta([&] { return avisos > antes; }));
    EXPECT_FALSE(c->control(u"eq-a"_s)->enLinea);
    EXPECT_EQ(c->parametro(u"eq-b"_s, 2)->valor, valorB);
    EXPECT_EQ(pasadas(), 1);

    nube.falloControl(u"disp-c"_s, u"eq-b"_s, u""_s);
    nube.soltar();
    reloj.avanzar(19999ms);
    esperarHasta([] { return false; }, 100);
    EXPECT_EQ(pasadas(), 1);
    reloj.avanzar(1ms);
    ASSERT_TRUE(esperarHasta([&] { return pasadas() == 2; }));
}

// Con la vista ida a mitad de pasada, el controlador se va sin esperar a las respuestas y lo que llega
// después no toca nada.
TEST_F(ControlesControllerTest, LasRespuestasDeUnaPasadaQueLleganConLaVistaIdaSeDescartan)
{
    auto c = crear({{u"eq-d"_s, 1}, {u"eq-d"_s, 2}});
    QCoro::waitFor(c->abrir(u"disp-deriva"_s, 1));
    nube.falloControl(u"disp-deriva"_s, u"eq-d"_s, u"timeout"_s);
    const int antes = avisos;
    c->setSondeoActivo(true);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    c.reset();
    nube.avanzarReloj(1000);
    nube.falloControl(u"disp-deriva"_s, u"eq-d"_s, u""_s);
    nube.soltar();
    reloj.avanzar(20s);
    esperarHasta([] { return false; }, 200);
    EXPECT_EQ(avisos, antes);
    EXPECT_EQ(lecturasEstado(u"eq-d"_s), 2);
}

TEST_F(ControlesControllerTest, ElHistoricoSinDispositivoNoPreguntaY403EsNoAutorizado)
{
    ServidorFijoPrueba funcion;
    funcion.responder(403, R"({"error": "sin permiso"})");
    InvocadorFuncionesHttp invocador(funcion.url(), u"clave"_s);
    auto c = crear({}, {.funciones = &invocador});
    c->controlesAjenos.insert(u"eq-x"_s, ControlAjeno(u"  "_s, 9));
    QCoro::waitFor(c->abrir(u"disp-c"_s, 1));
    const QDateTime desde(QDate(2025, 1, 15), QTime(8, 0), Qt::UTC);

    const auto sinDispositivo = esperar(c->historico(u"eq-x"_s, desde, desde.addSecs(3600), 5));
    ASSERT_FALSE(sinDispositivo.ok());
    EXPECT_EQ(sinDispositivo.error().motivo, MotivoErrorDravium::sinIdInstalacion);
    EXPECT_TRUE(funcion.recibidas().isEmpty());

    const auto prohibido = esperar(c->historico(u"eq-a"_s, desde, desde.addSecs(3600), 5));
    ASSERT_FALSE(prohibido.ok());
    EXPECT_EQ(prohibido.error(), ErrorDravium(MotivoErrorDravium::noAutorizado, u"HTTP 403"_s));
    ASSERT_EQ(funcion.recibidas().size(), 1);
    EXPECT_EQ(funcion.recibidas()[0].ruta, u"/functions/v1/historico-graficas"_s);
}

// Lo visible y lo graficado desde la tabla del backend; lo graficado entra en el histórico local bajo
// la instalación de cada equipo (la del equipo ajeno si la tiene, si no la abierta).
TEST_F(ControlesControllerTest, LoGraficadoDelBackendVaAlHistoricoLocalDeSuInstalacion)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    auto& base = BaseDatosPrueba::instancia();
    servidor.crearUsuario("visibles@velmora.test", "Secreto-1", "usuario", "Visibles");
    const std::string instalacion =
        base.consultar("INSERT INTO public.instalaciones (nombre) VALUES ('Visibles') RETURNING id")[0][0];
    base.consultar(
        "INSERT INTO public.instalacion_controles_visibles (instalacion_id, control_uuid, parametro_id, "
        "modo_grafica) SELECT $1::bigint, c, p, g FROM (VALUES ('eq-a', 5, true), ('eq-a', 1, false), "
        "('eq-x', 5, true), ('eq-y', 1, true)) v (c, p, g) RETURNING id",
        {instalacion});
    base.verInstalacion("visibles@velmora.test", instalacion);
    ClienteBackend backend(servidor.url(), servidor.claveAnon(), {});
    ASSERT_TRUE(
        esperar(backend.auth()->iniciarSesionConContrasena(u"visibles@velmora.test"_s, u"Secreto-1"_s)).ok());
    QTemporaryDir carpeta;
    AlmacenCajas almacen(carpeta.path());
    ControlesVisiblesRepositorio repositorio(&backend);
    const qint64 id = std::stoll(instalacion);

    const auto leer = [&](qint64 inst, const QString& control) {
        return esperar(
            HistoricoLocalRepositorio(&almacen).leer({inst, control, 5}, reloj.ahora().addDays(-1)));
    };
    for (const std::optional<qint64> ajena : {std::optional<qint64>(9), std::optional<qint64>()}) {
        auto c = crear({}, {.repositorio = &repositorio, .backend = &backend, .almacen = &almacen});
        c->controlesAjenos.insert(u"eq-x"_s, ControlAjeno(u"disp-ajeno"_s, ajena));
        QCoro::waitFor(c->abrir(u"disp-c"_s, id));
        EXPECT_EQ(c->graficados(), (QSet<ClaveParametro>{{u"eq-a"_s, 5}, {u"eq-x"_s, 5}, {u"eq-y"_s, 1}}));
        EXPECT_TRUE(c->esGrafica(u"eq-a"_s, 5));
        EXPECT_FALSE(c->esGrafica(u"eq-a"_s, 1));
        EXPECT_EQ(ids(c->parametros().value(u"eq-a"_s)), (QList<qint64>{1, 5}));
    }
    const auto propios = leer(id, u"eq-a"_s);
    ASSERT_TRUE(propios.ok());
    ASSERT_EQ(propios.valor().size(), 2);
    EXPECT_EQ(propios.valor()[0].valor, 20);
    const auto ajenos = leer(9, u"eq-x"_s);
    ASSERT_TRUE(ajenos.ok());
    ASSERT_EQ(ajenos.valor().size(), 1);
    EXPECT_EQ(ajenos.valor()[0].valor, 12);
    const auto sinInstalacion = leer(id, u"eq-x"_s);
    ASSERT_TRUE(sinInstalacion.ok());
    EXPECT_EQ(sinInstalacion.valor().size(), 1);
}

} // namespace ControlesControllerTestInterno
