// Escrituras del controlador contra el simulador del cloud y el servidor local del backend: cada
// camino de la confirmación (confirmada, no aplicada, sin confirmar), una sola fila de actividad por
// escritura confirmada con el usuario del token, escrituras rechazadas y los parámetros con el mismo id
// en dos equipos.

#include "EntornoControles.h"
#include "LecturasConfirmacion.h"

#include "Dravium/ControlesDravium.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace EscriturasControlesTestInterno {

struct FilaActividad
{
    std::string tipo, usuario, admin, anterior, nuevo;
    Json detalle;
};

class EscriturasControles : public EntornoControles
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::instancia().crearUsuario("ana.controles@velmora.test", "Secreto-1", "usuario",
                                                        "Ana Controles");
    }

    void SetUp() override
    {
        instalacion = BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones (nombre) VALUES ('Escrituras') RETURNING id")[0][0];
        // Quien escribe consignas tiene el derecho de modificar los controles de la instalación.
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_controles, "
            "modificar_controles) SELECT id, $1::bigint, true, true FROM public.usuarios "
            "WHERE email = 'ana.controles@velmora.test' RETURNING usuario_id",
            {instalacion});
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(u"ana.controles@velmora.test"_s,
                                                                        u"Secreto-1"_s))
                        .ok());
        c = crear({{u"eq-a"_s, 5}, {u"eq-a"_s, 6}, {u"eq-a"_s, 7}, {u"eq-b"_s, 5}, {u"eq-x"_s, 5}},
                  {.backend = backend.get()});
        QObject::connect(c.get(), &ControladorCloud::cambiado, [this] {
            for (const auto& [control, id] :
                 {std::pair{u"eq-a"_s, 5}, {u"eq-a"_s, 6}, {u"eq-a"_s, 7}, {u"eq-b"_s, 5}, {u"eq-x"_s, 5}})
                if (auto confirmacion = c->confirmacionDe(control, id))
                    vistas[{control, id}] = std::move(confirmacion);
        });
        QCoro::waitFor(c->abrir(u"disp-c"_s, std::stoll(instalacion)));
        ASSERT_EQ(c->controles().size(), 2);
    }

    std::vector<FilaActividad> filas()
    {
        std::vector<FilaActividad> r;
        for (const auto& f : BaseDatosPrueba::instancia().consultar(
                 "SELECT tipo, usuario_nombre, usuario_es_admin::text, coalesce(valor_anterior, '<nulo>'), "
                 "coalesce(valor_nuevo, '<nulo>'), coalesce(detalle::text, 'null') FROM "
                 "public.instalacion_actividad "
                 "WHERE instalacion_id = $1 ORDER BY id",
                 {instalacion}))
            r.push_back({f[0], f[1], f[2], f[3], f[4], Json::parse(f[5])});
        return r;
    }

    // Avanza hasta la siguiente lectura de seguimiento del equipo y deja que el controlador la atienda;
    // con `resuelta`, deja de avanzar en cuanto se cumple (con la carga, la respuesta puede atenderse
    // tarde, y seguir avanzando borraría la confirmada). `periodo`: cada cuánto se lee (la del sondeo,
    // cada pasada); si no llega a su hora, se sigue de segundo en segundo.
    void siguienteLectura(const QString& control = u"eq-a"_s, const std::function<bool()>& resuelta = {},
                          std::chrono::milliseconds periodo = ControlesController::periodoConfirmacion)
    {
        const auto hecho = [&] { return resuelta && resuelta(); };
        const int antes = lecturasEstado(control);
        avanzar(periodo);
        for (int i = 0;
             i < 15 && !esperarHasta([&] { return lecturasEstado(control) > antes || hecho(); }, 500); ++i)
            avanzar(1s);
        esperarHasta(hecho, 40);
    }

    // La última confirmación de un parámetro que el controlador avisó: la confirmada se borra sola a los
    // 5 s del reloj simulado, que seguir la lectura de otro equipo puede pasar.
    std::shared_ptr<const ConfirmacionEscritura> vista(const QString& control, qint64 id) const
    {
        const auto it = vistas.find({control, id});
        return it == vistas.end() ? nullptr : it->second;
    }
    bool resuelta(const QString& control, qint64 id) const
    {
        const auto v = vista(control, id);
        return v && v->fase != FaseConfirmacion::pendiente;
    }

    // Lecturas de seguimiento hasta que la confirmación deja de estar pendiente (como mucho 25).
    int seguirHastaResolver(const QString& control, qint64 id)
    {
        int lecturas = 0;
        while (lecturas < 25 && vista(control, id) && !resuelta(control, id)) {
            siguienteLectura(control, [&] { return resuelta(control, id); });
            ++lecturas;
        }
        return lecturas;
    }

    ParametroControl parametro(const QString& control, qint64 id) { return *c->parametro(control, id); }
    ControlDravium equipo(const QString& control) { return *c->control(control); }

    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    std::string instalacion;
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<ControlesController> c;
    std::map<std::pair<QString, qint64>, std::shared_ptr<const ConfirmacionEscritura>> vistas;
};

TEST_F(EscriturasControles, UnaConsignaQueElEquipoAplicaTarde)
{
    nube.escritura(u"disp-c"_s, u"aplica"_s, 30000);
    const auto r = esperar(c->aplicarConsigna(parametro(u"eq-a"_s, 5), equipo(u"eq-a"_s), 22.5));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.valor());
    EXPECT_FALSE(c->escribiendo(u"eq-a"_s, 5));
    ASSERT_TRUE(c->confirmacionDe(u"eq-a"_s, 5));
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5)->fase, FaseConfirmacion::pendiente);
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5)->valorAplicado, 22.5);
    // Mientras espera, se muestra lo escrito.
    EXPECT_EQ(c->parametro(u"eq-a"_s, 5)->valor, 22.5);

    siguienteLectura();
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5)->fase, FaseConfirmacion::pendiente);
    EXPECT_TRUE(filas().empty());
    const int lecturas = 1 + seguirHastaResolver(u"eq-a"_s, 5);
    EXPECT_GE(lecturas, 3);
    // Lo último que avisó el controlador: la confirmada puede haberse borrado ya a los 5 s.
    ASSERT_TRUE(vista(u"eq-a"_s, 5));
    EXPECT_EQ(vista(u"eq-a"_s, 5)->fase, FaseConfirmacion::confirmada);
    EXPECT_EQ(vista(u"eq-a"_s, 5)->valorEquipo, 22.5);

    const auto anotadas = filas();
    ASSERT_EQ(anotadas.size(), 1u);
    EXPECT_EQ(anotadas[0].tipo, "consigna");
    EXPECT_EQ(anotadas[0].usuario, "Ana Controles");
    EXPECT_EQ(anotadas[0].admin, "false");
    EXPECT_EQ(anotadas[0].anterior, "20 °C");
    EXPECT_EQ(anotadas[0].nuevo, "22,5 °C");
    EXPECT_EQ(
        anotadas[0].detalle,
        Json::parse(
            R"({"control": "Cámara A", "parametro": "Consigna", "descripcion": "Consigna de la cámara"})"));

    // La confirmada se borra sola a los 5 s, y no se anota nada más.
    const int antes = avisos;
    avanzar(5s);
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5), nullptr);
    EXPECT_GT(avisos, antes);
    avanzar(60s);
    esperarHasta([] { return false; }, 100);
    EXPECT_EQ(filas().size(), 1u);
}

TEST_F(EscriturasControles, EscribirElValorQueYaMuestraSeConfirmaSinAnotar)
{
    const auto r = esperar(c->aplicarConsigna(parametro(u"eq-a"_s, 7), equipo(u"eq-a"_s), 2));
    ASSERT_TRUE(r.ok());
    siguienteLectura();
    ASSERT_TRUE(c->confirmacionDe(u"eq-a"_s, 7));
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 7)->fase, FaseConfirmacion::confirmada);
    EXPECT_TRUE(filas().empty());
}

// Equipo que nunca aplica o que aplica otro valor: a los 180 s, no aplicada con el valor del equipo.
class ConsignaSinVerse : public EscriturasControles,
                         public ::testing::WithParamInterface<std::pair<const char*, double>>
{
};

TEST_P(ConsignaSinVerse, QuedaNoAplicadaYNoSeAnota)
{
    nube.escritura(u"disp-c"_s, QString::fromUtf8(GetParam().first), 0);
    const auto inicio = reloj.monotonoMs();
    ASSERT_TRUE(esperar(c->aplicarConsigna(parametro(u"eq-a"_s, 5), equipo(u"eq-a"_s), 25)).ok());
    seguirHastaResolver(u"eq-a"_s, 5);
    ASSERT_TRUE(c->confirmacionDe(u"eq-a"_s, 5));
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5)->fase, FaseConfirmacion::noAplicada);
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5)->valorEquipo, GetParam().second);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 5)->valor, GetParam().second);
    EXPECT_GE(reloj.monotonoMs() - inicio, 180s);
    EXPECT_LT(reloj.monotonoMs() - inicio, 200s);
    EXPECT_TRUE(filas().empty());

    // Se queda hasta que se descarta.
    avanzar(60s);
    ASSERT_TRUE(c->confirmacionDe(u"eq-a"_s, 5));
    const int antes = avisos;
    c->descartarConfirmacion(u"eq-a"_s, 5);
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5), nullptr);
    EXPECT_EQ(avisos, antes + 1);
}

INSTANTIATE_TEST_SUITE_P(Modos, ConsignaSinVerse,
                         ::testing::Values(std::pair{"nunca", 20.0}, std::pair{"otroValor", 26.0}),
                         [](const auto& info) { return std::string(info.param.first); });

// Comandos: solo un último cambio posterior al de antes de mandarlo lo confirma, aunque el parámetro
// ya muestre el valor del comando y aunque quien llama no conozca ese último cambio.
struct CasoComando
{
    const char* modo;
    bool conCambioPrevio;
    FaseConfirmacion fase;
    std::size_t filas;
};

class Comando : public EscriturasControles, public ::testing::WithParamInterface<CasoComando>
{
};

TEST_P(Comando, SeConfirmaSoloConUnCambioPosterior)
{
    const CasoComando caso = GetParam();
    nube.escritura(u"disp-c"_s, QString::fromUtf8(caso.modo), 30000);
    ParametroControl comando = parametro(u"eq-a"_s, 6);
    ASSERT_EQ(comando.valor, comando.valorComando());
    if (!caso.conCambioPrevio)
        comando.ultimoCambio.reset();
    nube.olvidarPeticiones();
    const auto r = esperar(c->ejecutarComando(comando, equipo(u"eq-a"_s)));
    ASSERT_TRUE(r.ok());
    // Sin último cambio conocido, el estado se lee justo antes de mandar el comando.
    const Json peticiones = nube.peticiones();
    ASSERT_GE(peticiones.size(), 2u);
    EXPECT_EQ(peticiones[0]["metodo"] == "GET", !caso.conCambioPrevio);
    EXPECT_EQ(peticiones[caso.conCambioPrevio ? 0 : 1]["metodo"], "PUT");

    siguienteLectura();
    ASSERT_TRUE(c->confirmacionDe(u"eq-a"_s, 6));
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 6)->fase, FaseConfirmacion::pendiente);
    seguirHastaResolver(u"eq-a"_s, 6);
    ASSERT_TRUE(vista(u"eq-a"_s, 6));
    EXPECT_EQ(vista(u"eq-a"_s, 6)->fase, caso.fase);
    EXPECT_EQ(vista(u"eq-a"_s, 6)->valorAplicado, std::nullopt);
    const auto anotadas = filas();
    ASSERT_EQ(anotadas.size(), caso.filas);
    if (caso.filas == 1) {
        EXPECT_EQ(anotadas[0].tipo, "comando");
        EXPECT_EQ(anotadas[0].usuario, "Ana Controles");
        EXPECT_EQ(anotadas[0].anterior, "<nulo>");
        EXPECT_EQ(anotadas[0].nuevo, "<nulo>");
        EXPECT_EQ(anotadas[0].detalle, Json::parse(R"({"control": "Cámara A", "parametro": "Desescarche"})"));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Comando,
                         ::testing::Values(CasoComando{"aplica", true, FaseConfirmacion::confirmada, 1},
                                           CasoComando{"pulso", false, FaseConfirmacion::confirmada, 1},
                                           CasoComando{"nunca", true, FaseConfirmacion::sinConfirmar, 0},
                                           CasoComando{"nunca", false, FaseConfirmacion::sinConfirmar, 0}),
                         [](const auto& info) {
                             return std::string(info.param.modo) +
                                    (info.param.conCambioPrevio ? "_conCambioPrevio" : "_sinCambioPrevio");
                         });

TEST_F(EscriturasControles, UnaEscrituraRechazadaNoDejaConfirmacionYReleeElEquipo)
{
    // Fuera de rango: ni se manda.
    int lecturas = lecturasEstado(u"eq-a"_s);
    auto r = esperar(c->aplicarConsigna(parametro(u"eq-a"_s, 5), equipo(u"eq-a"_s), 99));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::valorFueraDeRango);
    EXPECT_EQ(peticionesCon(u"/parameters/5"_s), 0);
    EXPECT_EQ(lecturasEstado(u"eq-a"_s), lecturas + 1);

    // Rechazada por el cloud (sin permiso de ajustes).
    c->setToken(u"token-sin-ajustes"_s);
    lecturas = lecturasEstado(u"eq-a"_s);
    r = esperar(c->aplicarConsigna(parametro(u"eq-a"_s, 5), equipo(u"eq-a"_s), 21));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::noAutorizado);
    EXPECT_EQ(peticionesCon(u"/parameters/5"_s), 1);
    EXPECT_EQ(lecturasEstado(u"eq-a"_s), lecturas + 1);
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5), nullptr);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 5)->valor, 20);
    EXPECT_FALSE(c->escribiendo(u"eq-a"_s, 5));
    avanzar(30s);
    esperarHasta([] { return false; }, 100);
    EXPECT_TRUE(filas().empty());
}

TEST_F(EscriturasControles, UnaOrdenEnVueloExcluyeSoloASuParametroNoAlDeOtroEquipoConElMismoId)
{
    nube.falloControl(u"disp-c"_s, u"eq-a"_s, u"timeout"_s);
    auto primera = c->aplicarConsigna(parametro(u"eq-a"_s, 5), equipo(u"eq-a"_s), 21);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    EXPECT_TRUE(c->escribiendo(u"eq-a"_s, 5));
    EXPECT_FALSE(c->escribiendo(u"eq-b"_s, 5));

    // La segunda del mismo parámetro vuelve en el acto sin mandar nada.
    auto repetida = c->aplicarConsigna(parametro(u"eq-a"_s, 5), equipo(u"eq-a"_s), 22);
    ASSERT_TRUE(repetida.isReady());
    const auto rechazo = esperar(std::move(repetida));
    ASSERT_FALSE(rechazo.ok());
    EXPECT_EQ(rechazo.error().motivo, MotivoErrorDravium::noModificable);
    EXPECT_EQ(peticionesCon(u"/parameters/5"_s), 1);

    // El parámetro 5 del otro equipo se escribe y se sigue por su cuenta.
    const auto otro = esperar(c->aplicarConsigna(parametro(u"eq-b"_s, 5), equipo(u"eq-b"_s), 11));
    ASSERT_TRUE(otro.ok());
    ASSERT_TRUE(c->confirmacionDe(u"eq-b"_s, 5));
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5), nullptr);
    EXPECT_TRUE(c->escribiendo(u"eq-a"_s, 5));

    nube.falloControl(u"disp-c"_s, u"eq-a"_s, u""_s);
    nube.soltar();
    ASSERT_TRUE(esperarHasta([&] { return primera.isReady(); }));
    EXPECT_FALSE(c->escribiendo(u"eq-a"_s, 5));
    // Cada orden se sigue con su propio sondeo, que no va a la par del otro: se espera a los dos.
    seguirHastaResolver(u"eq-b"_s, 5);
    seguirHastaResolver(u"eq-a"_s, 5);
    esperarHasta([&] { return filas().size() == 2u; });
    ASSERT_TRUE(vista(u"eq-a"_s, 5));
    ASSERT_TRUE(vista(u"eq-b"_s, 5));
    EXPECT_EQ(vista(u"eq-a"_s, 5)->fase, FaseConfirmacion::confirmada);
    EXPECT_EQ(vista(u"eq-b"_s, 5)->fase, FaseConfirmacion::confirmada);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 5)->valor, 21);
    EXPECT_EQ(c->parametro(u"eq-b"_s, 5)->valor, 11);
    std::set<std::string> nuevos;
    for (const auto& f : filas())
        nuevos.insert(f.nuevo);
    EXPECT_EQ(nuevos, (std::set<std::string>{"11 °C", "21 °C"}));
}

TEST_F(EscriturasControles, UnaEscrituraPendienteSeSigueYSeAnotaAunqueLaVistaSeVaya)
{
    nube.escritura(u"disp-c"_s, u"aplica"_s, 20000);
    ASSERT_TRUE(esperar(c->aplicarConsigna(parametro(u"eq-a"_s, 5), equipo(u"eq-a"_s), 23)).ok());
    c->cerrar();
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5), nullptr);
    EXPECT_TRUE(c->parametros().isEmpty());
    siguienteLectura();
    // Se va del todo: el seguimiento sigue con su propio cliente.
    c.reset();
    for (int i = 0; i < 4 && filas().empty(); ++i)
        siguienteLectura();
    const auto anotadas = filas();
    ASSERT_EQ(anotadas.size(), 1u);
    EXPECT_EQ(anotadas[0].nuevo, "23 °C");
    EXPECT_EQ(anotadas[0].usuario, "Ana Controles");
}

TEST_F(EscriturasControles, UnEquipoAjenoSinInstalacionSeEscribeYConfirmaSinAnotar)
{
    c->controlesAjenos.insert(u"eq-x"_s, ControlAjeno(u"disp-ajeno"_s));
    QCoro::waitFor(c->refrescar());
    ASSERT_TRUE(c->parametro(u"eq-x"_s, 5));
    ASSERT_TRUE(esperar(c->aplicarConsigna(parametro(u"eq-x"_s, 5), equipo(u"eq-x"_s), 13)).ok());
    EXPECT_EQ(peticionesCon(u"/devices/disp-ajeno/controls/eq-x/parameters/5"_s), 1);
    siguienteLectura(u"eq-x"_s);
    ASSERT_TRUE(c->confirmacionDe(u"eq-x"_s, 5));
    EXPECT_EQ(c->confirmacionDe(u"eq-x"_s, 5)->fase, FaseConfirmacion::confirmada);
    EXPECT_TRUE(filas().empty());
}

TEST_F(EscriturasControles, MientrasEstaPendienteElSondeoMuestraLoEscrito)
{
    nube.escritura(u"disp-c"_s, u"aplica"_s, 120000);
    ASSERT_TRUE(esperar(c->aplicarConsigna(parametro(u"eq-a"_s, 5), equipo(u"eq-a"_s), 24)).ok());
    const int pasadas = peticionesCon(u"/controls?option=primaryEntity"_s);
    c->setSondeoActivo(true);
    ASSERT_TRUE(esperarHasta([&] { return peticionesCon(u"/controls?option=primaryEntity"_s) > pasadas; }));
    // Cada pasada lee eq-a y luego eq-b: se sigue a eq-b, porque un disparo del sondeo con la pasada anterior
    // aún en curso se aplaza a la siguiente.
    siguienteLectura(u"eq-b"_s, {}, ControlesController::periodoSondeo);
    siguienteLectura(u"eq-b"_s, {}, ControlesController::periodoSondeo);
    ASSERT_TRUE(esperarHasta([&] { return lecturasEstado(u"eq-b"_s) >= 3; }));
    esperarHasta([] { return false; }, 50);
    EXPECT_GT(peticionesCon(u"/controls?option=primaryEntity"_s), pasadas + 1);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 5)->valor, 24);
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5)->fase, FaseConfirmacion::pendiente);
    // A los 2 min el equipo la aplica y la lectura siguiente la confirma.
    seguirLecturasConfirmacion(reloj, nube, [&] {
        return c->confirmacionDe(u"eq-a"_s, 5) &&
               c->confirmacionDe(u"eq-a"_s, 5)->fase == FaseConfirmacion::pendiente;
    });
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5)->fase, FaseConfirmacion::confirmada);
}

// Una escritura aceptada mientras una pasada está en vuelo: la pasada leyó el valor de antes (y otro
// cambio del mismo equipo, hecho desde fuera), pero al acabar se funde sobre lo que hay ahora, así que
// sigue viéndose lo escrito, y lo demás que leyó se aplica.
TEST_F(EscriturasControles, UnaPasadaEnVueloNoDeshaceLoQueSeEscribioMientras)
{
    ASSERT_NE(c->parametro(u"eq-a"_s, 5)->valor, 24);
    ASSERT_EQ(c->parametro(u"eq-a"_s, 7)->valor, 2);
    nube.escritura(u"disp-c"_s, u"aplica"_s, 0);
    DraviumCliente otro(u"token-c"_s);
    ASSERT_TRUE(
        esperar(ControlesDravium(&otro).escribirParametro(u"disp-c"_s, u"eq-a"_s, parametro(u"eq-a"_s, 7), 3))
            .ok());
    nube.escritura(u"disp-c"_s, u"aplica"_s, 120000);
    nube.falloControl(u"disp-c"_s, u"eq-b"_s, u"timeout"_s);
    nube.enLinea(u"disp-c"_s, u"eq-b"_s, false);
    const int lecturasA = lecturasEstado(u"eq-a"_s);
    c->setSondeoActivo(true);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    ASSERT_TRUE(esperarHasta([&] { return lecturasEstado(u"eq-a"_s) > lecturasA; }));

    ASSERT_TRUE(esperar(c->aplicarConsigna(parametro(u"eq-a"_s, 5), equipo(u"eq-a"_s), 24)).ok());
    EXPECT_EQ(c->parametro(u"eq-a"_s, 5)->valor, 24);
    const int antes = avisos;
    nube.falloControl(u"disp-c"_s, u"eq-b"_s, u""_s);
    nube.soltar();
    ASSERT_TRUE(esperarHasta([&] { return avisos > antes; }));
    EXPECT_FALSE(c->control(u"eq-b"_s)->enLinea);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 7)->valor, 3);
    EXPECT_EQ(c->parametro(u"eq-a"_s, 5)->valor, 24);
    ASSERT_TRUE(c->confirmacionDe(u"eq-a"_s, 5));
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5)->fase, FaseConfirmacion::pendiente);

    // La confirmación sigue hasta que el equipo aplica la consigna: al acabar no queda nada esperando.
    seguirHastaResolver(u"eq-a"_s, 5);
    EXPECT_TRUE(resuelta(u"eq-a"_s, 5));
}

} // namespace EscriturasControlesTestInterno
