// El servicio del tiempo contra el simulador del devstack por un socket de verdad, con el reloj simulado del
// proyecto y el del simulador movidos a la par: una sola petición para lecturas a la vez de un lugar, la
// caché hasta Expires (o 1800 s), los fallos (503, sin respuesta en 15 s, JSON roto, tipos cambiados) que
// dan la última previsión sin tocar la caché, el tope de lugares guardados y lo que exige el simulador
// (User-Agent, coordenadas).

#include "Vivo/Tiempo/ServicioTiempo.h"

#include "Esperar.h"
#include "MeteoPrueba.h"
#include "RegistroQt.h"
#include "RelojFalso.h"

#include "Plataforma/Backend/LecturaJson.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ServicioTiempoTestInterno {

const QDateTime inicioServicio(QDate(2025, 1, 15), QTime(10, 17, 30), Qt::UTC);
const QString agente = u"VelmoraTechnology/1.0 +https://velmora.test"_s;

class ServicioTiempoSimulador : public ::testing::Test
{
protected:
    ServicioTiempoSimulador() : reloj(inicioServicio)
    {
        ServicioTiempo::olvidarParaPruebas();
        ServicioTiempo::configurar({meteo.url(), u"https://velmora.test"_s});
        meteo.fijarReloj(inicioServicio);
    }
    ~ServicioTiempoSimulador() override
    {
        ServicioTiempo::olvidarParaPruebas();
        ServicioTiempo::configurar({});
    }

    // Los dos relojes a la vez.
    void avanzar(std::chrono::milliseconds ms)
    {
        meteo.avanzar(ms.count());
        reloj.avanzar(ms);
    }

    std::optional<PrevisionTiempo> obtener(double lat = 40.2, double lng = -3.7)
    {
        return esperar(servicio.obtener(lat, lng));
    }

    MeteoPrueba meteo;
    RelojFalso reloj;
    ServicioTiempo servicio;
};

TEST(SimuladorMeteo, ExigeUserAgentYCoordenadasDeCuatroDecimales)
{
    MeteoPrueba meteo;
    const QByteArray propio = agente.toUtf8();
    EXPECT_EQ(meteo.pedir(u"lat=40.2&lon=-3.7"_s, {}).first, 403);
    EXPECT_EQ(meteo.pedir(u"lat=40.2&lon=-3.7"_s, "Mozilla/5.0").first, 403);
    EXPECT_EQ(meteo.pedir(u"lat=40.2&lon=-3.7"_s, "python-requests/2.31").first, 403);
    EXPECT_EQ(meteo.pedir(u"lat=40.2000&lon=-3.7000"_s, propio).first, 200);
    EXPECT_EQ(meteo.pedir(u"lat=40.12345&lon=-3.7"_s, propio).first, 403);
    EXPECT_EQ(meteo.pedir(u"lat=91&lon=-3.7"_s, propio).first, 400);
    EXPECT_EQ(meteo.pedir(u"lat=40.2&lon=-180.5"_s, propio).first, 400);
    EXPECT_EQ(meteo.pedir(u"lat=40.2"_s, propio).first, 400);
    EXPECT_EQ(meteo.pedir(u"lat=norte&lon=-3.7"_s, propio).first, 400);
}

TEST(SimuladorMeteo, RespuestaCompactaDeterministaQueSeLee)
{
    MeteoPrueba meteo;
    meteo.fijarReloj(inicioServicio);
    const auto [estado, cuerpo] = meteo.pedir(u"lat=40.2000&lon=-3.7000"_s, agente.toUtf8());
    ASSERT_EQ(estado, 200);
    const auto json = LecturaJson::leer(cuerpo.constData(), std::size_t(cuerpo.size()));
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["type"], "Feature");
    EXPECT_EQ(json["properties"]["meta"]["units"]["air_temperature"], "celsius");
    const auto& serie = json["properties"]["timeseries"];
    ASSERT_GT(serie.size(), 70u);
    // Hora a hora 60 entradas con su hora siguiente; luego cada seis horas, sin ella.
    EXPECT_EQ(serie[0]["time"], "2025-01-15T10:00:00Z");
    EXPECT_TRUE(serie[59]["data"].contains("next_1_hours"));
    EXPECT_FALSE(serie[60]["data"].contains("next_1_hours"));
    EXPECT_TRUE(serie[60]["data"]["next_6_hours"]["summary"]["symbol_code"].is_string());
    const auto p = PrevisionTiempo::desdeJson(json, inicioServicio);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->horas.size(), 60);
    EXPECT_EQ(p->actualizada, QDateTime(QDate(2025, 1, 15), QTime(9, 40), Qt::UTC));
    // El mismo lugar a la misma hora da lo mismo; otro lugar, otra cosa.
    const auto otra = meteo.pedir(u"lat=40.2000&lon=-3.7000"_s, agente.toUtf8());
    EXPECT_EQ(otra.second, cuerpo);
    EXPECT_NE(meteo.pedir(u"lat=60.1000&lon=10.5000"_s, agente.toUtf8()).second, cuerpo);
}

TEST_F(ServicioTiempoSimulador, DosLecturasALaVezDeUnLugarHacenUnaPeticion)
{
    meteo.modo(u"retener"_s);
    // Dos elementos en 40.20001/-3.70004 y en 40.2/-3.7: la misma clave, 40.2000,-3.7000.
    ServicioTiempo otro;
    auto primera = servicio.obtener(40.20001, -3.70004);
    auto segunda = otro.obtener(40.2, -3.7);
    ASSERT_TRUE(esperarQue([&] { return meteo.retenidas() == 1; }));
    EXPECT_TRUE(ServicioTiempo::enCurso(40.2, -3.7));
    EXPECT_EQ(meteo.soltar(), 1);
    const auto a = esperar(std::move(primera));
    const auto b = esperar(std::move(segunda));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->horas.size(), 60);
    EXPECT_FALSE(ServicioTiempo::enCurso(40.2, -3.7));
    const auto peticiones = meteo.peticiones();
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones[0].consulta, u"lat=40.2000&lon=-3.7000"_s);
    EXPECT_EQ(peticiones[0].userAgent, agente);
    EXPECT_EQ(peticiones[0].accept, u"application/json"_s);
}

TEST_F(ServicioTiempoSimulador, CacheHastaExpiresSinPeticiones)
{
    const auto primera = obtener();
    ASSERT_TRUE(primera);
    // El simulador caduca la respuesta una hora después de su reloj.
    EXPECT_EQ(ServicioTiempo::caducidad(40.2, -3.7), inicioServicio.addSecs(3600));
    // Lo que da la caché es la misma previsión cada vez (darla no la gasta).
    EXPECT_EQ(obtener(), primera);
    avanzar(3599s);
    EXPECT_EQ(obtener(), primera);
    EXPECT_EQ(meteo.peticiones().size(), 1);
    avanzar(1s);
    const auto nueva = obtener();
    ASSERT_TRUE(nueva);
    EXPECT_EQ(meteo.peticiones().size(), 2);
    // La nueva lectura es la de la hora del simulador: la entrada en vigor es la de las 11:00.
    EXPECT_EQ(nueva->horaActual.hora, QDateTime(QDate(2025, 1, 15), QTime(11, 0), Qt::UTC));
    EXPECT_EQ(ServicioTiempo::caducidad(40.2, -3.7), inicioServicio.addSecs(7200));
}

TEST_F(ServicioTiempoSimulador, ExpiresPasadoOIlegibleValeMediaHora)
{
    for (const auto& [texto, lat] :
         {std::pair{u"pasado"_s, 10.0}, {u"Wed, 15 Foo 2025 12:00:00 GMT"_s, 11.0}, {u"mañana"_s, 12.0}}) {
        if (texto == u"pasado"_s)
            meteo.expiraEn(-60);
        else
            meteo.expiraTexto(texto);
        ASSERT_TRUE(obtener(lat, 0)) << texto.toStdString();
        EXPECT_EQ(ServicioTiempo::caducidad(lat, 0), inicioServicio.addSecs(1800)) << texto.toStdString();
    }
}

TEST_F(ServicioTiempoSimulador, LosFallosDanLaUltimaPrevisionSinTocarLaCache)
{
    const auto buena = obtener();
    ASSERT_TRUE(buena);
    const QDateTime caduca = *ServicioTiempo::caducidad(40.2, -3.7);
    avanzar(2h);
    RegistroQt registro;

    meteo.modo(u"503"_s);
    EXPECT_EQ(obtener(), buena);
    EXPECT_TRUE(RegistroQt::lineas().contains(u"HTTP 503 para 40.2000,-3.7000"_s))
        << RegistroQt::lineas().join(u'\n').toStdString();

    for (const QString& modo : {u"malformado"_s, u"tipos"_s}) {
        meteo.modo(modo);
        EXPECT_EQ(obtener(), buena) << modo.toStdString();
        EXPECT_EQ(ServicioTiempo::caducidad(40.2, -3.7), caduca) << modo.toStdString();
    }
    const auto lineas = RegistroQt::lineas();
    EXPECT_EQ(
        std::count_if(lineas.begin(), lineas.end(),
                      [](const QString& l) { return l.startsWith(u"No se pudo leer la previsión: "_s); }),
        2);

    // Retenida más de 15 s en el reloj del proyecto: se rinde con la última.
    meteo.modo(u"retener"_s);
    auto lectura = servicio.obtener(40.2, -3.7);
    ASSERT_TRUE(esperarQue([&] { return meteo.retenidas() == 1; }));
    reloj.avanzar(14s);
    EXPECT_TRUE(ServicioTiempo::enCurso(40.2, -3.7));
    reloj.avanzar(1s);
    EXPECT_EQ(esperar(std::move(lectura)), buena);
    EXPECT_FALSE(ServicioTiempo::enCurso(40.2, -3.7));
    EXPECT_EQ(ServicioTiempo::caducidad(40.2, -3.7), caduca);
    meteo.modo(u""_s);
    meteo.soltar();
    // Todas fueron al simulador: una caducada no se da por buena.
    EXPECT_EQ(meteo.peticiones().size(), 5);
}

TEST_F(ServicioTiempoSimulador, PrimeraLecturaSinRespuestaDaNada)
{
    meteo.modo(u"retener"_s);
    auto lectura = servicio.obtener(40.2, -3.7);
    ASSERT_TRUE(esperarQue([&] { return meteo.retenidas() == 1; }));
    reloj.avanzar(15s);
    EXPECT_EQ(esperar(std::move(lectura)), std::nullopt);
    EXPECT_FALSE(ServicioTiempo::caducidad(40.2, -3.7));
    meteo.modo(u""_s);
    meteo.soltar();
    // Una respuesta que no es una previsión tampoco guarda nada.
    meteo.modo(u"vacio"_s);
    EXPECT_EQ(obtener(), std::nullopt);
    EXPECT_EQ(ServicioTiempo::lugaresGuardados(), 0);
}

TEST_F(ServicioTiempoSimulador, GuardaComoMuchoSesentaYCuatroLugaresYSeVaPrimeroUnoCaducado)
{
    // 63 lugares que valen una hora y el 64.º, el último pedido, solo un minuto.
    // Un segundo entre uno y otro: cada uno caduca un segundo después del anterior.
    for (int i = 0; i < 63; ++i) {
        ASSERT_TRUE(obtener(1.0 + i, 2.0));
        avanzar(1s);
    }
    meteo.expiraEn(60);
    ASSERT_TRUE(obtener(70.0, 2.0));
    EXPECT_EQ(ServicioTiempo::lugaresGuardados(), ServicioTiempo::lugaresEnCache);
    avanzar(120s);
    meteo.expiraEn(3600);
    ASSERT_TRUE(obtener(71.0, 2.0));
    EXPECT_EQ(ServicioTiempo::lugaresGuardados(), ServicioTiempo::lugaresEnCache);
    EXPECT_FALSE(ServicioTiempo::caducidad(70.0, 2.0));
    EXPECT_TRUE(ServicioTiempo::caducidad(1.0, 2.0));
    // Sin caducados, el que antes caduca: el primero.
    ASSERT_TRUE(obtener(72.0, 2.0));
    EXPECT_FALSE(ServicioTiempo::caducidad(1.0, 2.0));
    EXPECT_TRUE(ServicioTiempo::caducidad(2.0, 2.0));
    EXPECT_TRUE(ServicioTiempo::caducidad(71.0, 2.0));
}

} // namespace ServicioTiempoTestInterno
