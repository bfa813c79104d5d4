// Históricos del diagrama contra el servidor local del backend: la serie grabada ("serie_grabada", creada
// por la prueba en su base), la cadena de respaldos cloud -> grabada -> local y la serie de un calculado.

#include "Vivo/Valores/DiagramaPrecarga.h"
#include "Vivo/Valores/PrecargaDiagrama.h"

#include "Dravium/HistoricoLocalRepositorio.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Vivo/Controles/ControlesController.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "InvocadorFuncionesHttp.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "ServidorFijoPrueba.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace DiagramaPrecarga;

namespace HistoricoDiagramaTest {

QDateTime utc(int dia, int hora, int minuto = 0)
{
    return QDateTime(QDate(2025, 1, dia), QTime(hora, minuto), QTimeZone::utc());
}

// La función del backend que la prueba necesita: devuelve las filas guardadas del parámetro y anota
// con qué se la llamó.
void prepararSerieGrabada()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    BaseDatosPrueba::instancia().ejecutar(R"SQL(
        CREATE TABLE public.prueba_serie_filas (control text, parametro bigint, orden int, marca jsonb, valor jsonb);
        CREATE TABLE public.prueba_serie_llamadas (p_control text, p_parametro bigint, p_desde timestamptz,
                                                   p_hasta timestamptz, p_intervalo integer);
        CREATE FUNCTION public.serie_grabada(p_control text, p_parametro bigint, p_desde timestamptz,
                                             p_hasta timestamptz, p_intervalo integer)
            RETURNS TABLE (marca jsonb, valor jsonb)
            LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp
            AS $$
        BEGIN
            INSERT INTO public.prueba_serie_llamadas VALUES (p_control, p_parametro, p_desde, p_hasta, p_intervalo);
            RETURN QUERY SELECT f.marca, f.valor FROM public.prueba_serie_filas f
                WHERE f.control = p_control AND f.parametro = p_parametro ORDER BY f.orden;
        END
        $$;
        GRANT EXECUTE ON FUNCTION public.serie_grabada(text, bigint, timestamptz, timestamptz, integer)
            TO anon, authenticated;
        INSERT INTO public.prueba_serie_filas VALUES
            ('ctrl-t', 5, 1, '"2025-01-15T09:00:00+00:00"', '1.5'),
            ('ctrl-t', 5, 2, '"2025-01-15 10:05:00+01"', '2'),
            ('ctrl-t', 5, 3, '"ayer"', '3'),
            ('ctrl-t', 5, 4, '"2025-01-15T09:10:00Z"', '"4"'),
            ('ctrl-t', 5, 5, '20250115', '5'),
            ('ctrl-t', 5, 6, '"2025-01-15T09:15:00.123456+00:00"', '6'),
            ('ctrl-t', 5, 7, '"2025-01-15T09:20:00+00:00"', 'null');
    )SQL");
    ServidorBackendPrueba::instancia().recargarEsquema();
}

int llamadasGrabada()
{
    return std::stoi(
        BaseDatosPrueba::instancia().consultar("SELECT count(*) FROM public.prueba_serie_llamadas")[0][0]);
}

class HistoricoDiagrama : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        prepararSerieGrabada();
        auto& servidor = ServidorBackendPrueba::instancia();
        QCoro::waitFor(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
    }

    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        AlmacenCajas::instancia().setCarpeta(carpeta.path());
        // El backend local no tiene la función del cloud: el histórico del cloud falla y se pasa a la
        // grabada.
        controles.abrir(u"disp-1"_s, 12);
    }

    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    RelojFalso reloj{utc(15, 10)};
    QTemporaryDir carpeta;
    InvocadorFuncionesHttp funciones{QUrl(servidor.url()), servidor.claveAnon()};
    ControlesController controles{&funciones};
};

TEST_F(HistoricoDiagrama, LaSerieGrabadaSaltaLasFilasQueNoSeLeen)
{
    const int antes = llamadasGrabada();
    const auto puntos = esperar(
        historicoGrabado(ReferenciaParametro::deParametro(u"ctrl-t"_s, 5), utc(15, 8), utc(15, 10), 120));
    const QList<PuntoGrafica> esperados{
        {utc(15, 9), 1.5}, {utc(15, 9, 5), 2}, {utc(15, 9, 15).addMSecs(123), 6}};
    EXPECT_EQ(puntos, esperados);
    EXPECT_EQ(llamadasGrabada(), antes + 1);
    const auto llamada = BaseDatosPrueba::instancia().consultar(
        "SELECT p_control, p_parametro, extract(epoch FROM p_desde)::bigint, extract(epoch FROM "
        "p_hasta)::bigint, "
        "p_intervalo FROM public.prueba_serie_llamadas ORDER BY ctid DESC LIMIT 1")[0];
    EXPECT_EQ(llamada, (std::vector<std::string>{"ctrl-t", "5", std::to_string(utc(15, 8).toSecsSinceEpoch()),
                                                 std::to_string(utc(15, 10).toSecsSinceEpoch()), "120"}));
}

TEST_F(HistoricoDiagrama, LaSerieGrabadaSinClienteOConErrorEsVacia)
{
    const auto referencia = ReferenciaParametro::deParametro(u"ctrl-t"_s, 5);
    EXPECT_TRUE(esperar(historicoGrabado(referencia, utc(15, 8), utc(15, 10), 120, nullptr)).isEmpty());
    servidor.parar();
    EXPECT_TRUE(esperar(historicoGrabado(referencia, utc(15, 8), utc(15, 10), 120)).isEmpty());
    servidor.reiniciar();
}

TEST_F(HistoricoDiagrama, UnTramoPasaDelCloudALaGrabadaYDeEstaALaLocal)
{
    // Con puntos grabados, esos.
    const auto grabados = esperar(historicoTramo(&controles, ReferenciaParametro::deParametro(u"ctrl-t"_s, 5),
                                                 utc(15, 8), utc(15, 10)));
    EXPECT_EQ(grabados.size(), 3);

    // Sin ellos, los locales de la instalación del control, hasta el fin del tramo.
    const ClaveHistorico clave{12, u"ctrl-t"_s, 6};
    reloj.establecerHora(utc(15, 8, 30));
    ASSERT_TRUE(esperar(HistoricoLocalRepositorio().registrar(clave, 20.5)).ok());
    reloj.establecerHora(utc(15, 9, 30));
    ASSERT_TRUE(esperar(HistoricoLocalRepositorio().registrar(clave, 21.5)).ok());
    reloj.establecerHora(utc(15, 10, 30));
    ASSERT_TRUE(esperar(HistoricoLocalRepositorio().registrar(clave, 22.5)).ok());
    const auto referencia = ReferenciaParametro::deParametro(u"ctrl-t"_s, 6);
    const auto locales = esperar(historicoTramo(&controles, referencia, utc(15, 9), utc(15, 10)));
    EXPECT_EQ(locales, (QList<PuntoGrafica>{{utc(15, 9, 30), 21.5}}));

    // Un control de otra instalación lee el histórico local de la suya.
    controles.controlesAjenos.insert(u"ctrl-t"_s, ControlAjeno(u"disp-2"_s, 13));
    EXPECT_TRUE(esperar(historicoTramo(&controles, referencia, utc(15, 8), utc(15, 11))).isEmpty());

    // Sin instalación conocida, nada.
    controles.controlesAjenos.clear();
    controles.abrir(u"disp-1"_s, std::nullopt);
    EXPECT_TRUE(esperar(historicoTramo(&controles, referencia, utc(15, 8), utc(15, 11))).isEmpty());
    EXPECT_TRUE(esperar(historicoTramo(nullptr, referencia, utc(15, 8), utc(15, 11))).isEmpty());
}

TEST_F(HistoricoDiagrama, ConPuntosDelCloudNoSeMiraMas)
{
    ServidorFijoPrueba cloud;
    cloud.responder(200, R"({"data": [{"6": {"values": [{"ts": "2025-01-15T09:40:00Z", "value": 7.25}]}}]})");
    InvocadorFuncionesHttp funcionesCloud(cloud.url(), u"clave"_s);
    ControlesController conCloud(&funcionesCloud);
    conCloud.abrir(u"disp-1"_s, 12);
    const int antes = llamadasGrabada();
    const auto puntos = esperar(
        historicoTramo(&conCloud, ReferenciaParametro::deParametro(u"ctrl-t"_s, 6), utc(15, 9), utc(15, 10)));
    EXPECT_EQ(puntos, (QList<PuntoGrafica>{{utc(15, 9, 40), 7.25}}));
    EXPECT_EQ(llamadasGrabada(), antes);
    ASSERT_EQ(cloud.recibidas().size(), 1);
    EXPECT_EQ(cloud.recibidas()[0].ruta, u"/functions/v1/historico-graficas"_s);

    // Sin id del cloud para la instalación no se pregunta al cloud.
    conCloud.abrir(std::nullopt, 12);
    const auto r = esperar(conCloud.historico(u"ctrl-t"_s, utc(15, 9), utc(15, 10), 6));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::sinIdInstalacion);
    EXPECT_EQ(cloud.recibidas().size(), 1);
}

TEST_F(HistoricoDiagrama, LaSerieDeUnCalculadoCombinaLasDeSusEntradas)
{
    const ClaveHistorico clave{12, u"ctrl-t"_s, 6};
    reloj.establecerHora(utc(15, 9, 7));
    ASSERT_TRUE(esperar(HistoricoLocalRepositorio().registrar(clave, 100)).ok());
    const auto diagrama = Diagrama().copyWith(
        {.calculados = QList<ParametroCalculado>{ParametroCalculado(
             u"k"_s, u"K"_s, u"a + b"_s,
             {EntradaCalculo(u"a"_s, ReferenciaParametro::deParametro(u"ctrl-t"_s, 5)),
              EntradaCalculo(u"b"_s, ReferenciaParametro::deParametro(u"ctrl-t"_s, 6))})}});
    const auto puntos = esperar(historicoCalculado(
        &controles, diagrama, ReferenciaParametro::deCalculado(u"k"_s), {utc(15, 8), utc(15, 10)}));
    // a: 1.5 a las 9:00, 2 a las 9:05 y 6 a las 9:15; b: 100 a las 9:07.
    EXPECT_EQ(puntos, (QList<PuntoGrafica>{{utc(15, 9, 7), 102}, {utc(15, 9, 15).addMSecs(123), 106}}));
    EXPECT_TRUE(esperar(historicoCalculado(&controles, diagrama, ReferenciaParametro::deCalculado(u"otro"_s),
                                           {utc(15, 8), utc(15, 10)}))
                    .isEmpty());
}

qint64 ultimoIntervaloGrabado()
{
    return std::stoll(BaseDatosPrueba::instancia().consultar(
        "SELECT p_intervalo FROM public.prueba_serie_llamadas ORDER BY ctid DESC LIMIT 1")[0][0]);
}

TEST_F(HistoricoDiagrama, LaSerieDeUnRangoSeCargaUnaVezYSeGuardaEnLaCache)
{
    PrecargaDiagrama cache;
    const auto referencia = ReferenciaParametro::deParametro(u"ctrl-t"_s, 5);
    const int antes = llamadasGrabada();
    auto primera = historicoSerie(&controles, referencia, RangoGraficaDiagrama::unaHora, &cache);
    auto segunda = historicoSerie(&controles, referencia, RangoGraficaDiagrama::unaHora, &cache);
    const auto puntos = esperar(std::move(primera));
    ASSERT_TRUE(puntos.has_value());
    EXPECT_EQ(puntos->size(), 3);
    EXPECT_EQ(esperar(std::move(segunda)), puntos);
    EXPECT_EQ(llamadasGrabada(), antes + 1);
    EXPECT_EQ(cache.reciente<QList<PuntoGrafica>>(u"hist|ctrl-t#5|unaHora"_s, 300s), puntos);
    EXPECT_EQ(ultimoIntervaloGrabado(), 60);

    // Fina y de un mes: el intervalo fino; sin fina, el de por defecto de la ventana.
    ASSERT_TRUE(
        esperar(historicoSerie(&controles, referencia, RangoGraficaDiagrama::unMes, &cache, false, true)));
    EXPECT_EQ(ultimoIntervaloGrabado(), 130);
    ASSERT_TRUE(esperar(historicoSerie(&controles, referencia, RangoGraficaDiagrama::unMes, &cache)));
    EXPECT_EQ(ultimoIntervaloGrabado(), 3600);
    EXPECT_TRUE(cache.vigente<QList<PuntoGrafica>>(u"hist|ctrl-t#5|unMes|fino"_s, 300s));
}

TEST_F(HistoricoDiagrama, ElPeriodoAnteriorAcabaDondeEmpiezaElActualYRecortaLoLocal)
{
    const ClaveHistorico clave{12, u"ctrl-t"_s, 6};
    for (const auto& [hora, valor] : {std::pair{utc(15, 8, 30), 1.0}, std::pair{utc(15, 9, 30), 2.0}}) {
        reloj.establecerHora(hora);
        ASSERT_TRUE(esperar(HistoricoLocalRepositorio().registrar(clave, valor)).ok());
    }
    reloj.establecerHora(utc(15, 10));
    PrecargaDiagrama cache;
    const auto referencia = ReferenciaParametro::deParametro(u"ctrl-t"_s, 6);
    const auto anterior =
        esperar(historicoSerie(&controles, referencia, RangoGraficaDiagrama::unaHora, &cache, true));
    EXPECT_EQ(anterior, (QList<PuntoGrafica>{{utc(15, 8, 30), 1.0}}));
    const auto actual =
        esperar(historicoSerie(&controles, referencia, RangoGraficaDiagrama::unaHora, &cache));
    EXPECT_EQ(actual, (QList<PuntoGrafica>{{utc(15, 9, 30), 2.0}}));
    EXPECT_TRUE(cache.vigente<QList<PuntoGrafica>>(u"hist|ctrl-t#6|unaHora|ant"_s, 300s));

    // Un calculado de un rango lee las series de sus entradas de la caché.
    const auto diagrama =
        Diagrama().copyWith({.calculados = QList<ParametroCalculado>{ParametroCalculado(
                                 u"k"_s, u"K"_s, u"b * 10"_s, {EntradaCalculo(u"b"_s, referencia)})}});
    const int antes = llamadasGrabada();
    const auto calculado =
        esperar(historicoCalculado(&controles, diagrama, ReferenciaParametro::deCalculado(u"k"_s),
                                   RangoGraficaDiagrama::unaHora, &cache));
    EXPECT_EQ(calculado, (QList<PuntoGrafica>{{utc(15, 9, 30), 20.0}}));
    EXPECT_EQ(llamadasGrabada(), antes);
}

} // namespace HistoricoDiagramaTest
