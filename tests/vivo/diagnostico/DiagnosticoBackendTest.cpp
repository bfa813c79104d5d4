// Las fichas en la tabla del servidor del backend (lecturas de cualquiera con sesión, escrituras solo del
// administrador, el autor puesto por el servidor, un modelo con una ficha) y la pasada por una instalación
// del simulador del cloud: dos modelos (uno sin ficha), un equipo sin histórico, el histórico que falla con
// 403 y 500, la caché del histórico y su tope, y el estado del elemento con una pasada retenida cuando
// cambian las entradas.

#include "../../backend/ApoyoBackend.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Vivo/Diagnostico/ComprobacionDiagnostico.h"
#include "Vivo/Diagnostico/DiagnosticoDiagramaController.h"
#include "Vivo/Diagnostico/DiagnosticosRepositorio.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace DiagnosticoBackendTestInterno {

const char* const reglasEnfriadora = R"([
  {"id": "caudal", "titulo": "Seguramente caudal bajo", "certeza": "probable", "gravedad": "critico",
   "causa": "Filtro sucio", "modo": "todas",
   "soluciones": ["Revisar y limpiar el filtro de agua",
                  {"texto": "", "cambio": {"library_parameter": 12, "nombre": "AL04", "unidad": "s", "valor": 15}}],
   "condiciones": [{"tipo": "alarma", "library_parameter": 9, "nombre": "Congelación"},
                   {"tipo": "parametro", "library_parameter": 7, "nombre": "Caudal de agua", "unidad": "m³/h",
                    "operador": "menor", "valor": 1.5}]},
  {"id": "calor", "titulo": "Posible sobrecalentamiento", "certeza": "posible", "gravedad": "aviso",
   "condiciones": [{"tipo": "parametro", "library_parameter": 8, "nombre": "Temperatura de impulsión",
                    "unidad": "°C", "operador": "mayor", "valor": 45, "ventana": 60}]},
  {"id": "reciente", "titulo": "Congelación reciente", "certeza": "seguro", "gravedad": "info",
   "condiciones": [{"tipo": "alarma", "library_parameter": 9, "nombre": "Congelación", "minutos": 10,
                    "ventana": 120}]},
  {"id": "apagada", "titulo": "Nunca", "activa": false,
   "condiciones": [{"tipo": "parametro", "library_parameter": 7, "operador": "mayor", "valor": -100}]}
])";

// Las 12:00 UTC del día de las alarmas del simulador (sus horas son de pared en Madrid, UTC+1).
const QDateTime mediodia(QDate(2025, 1, 15), QTime(12, 0), QTimeZone::utc());

ServidorBackendPrueba& servidor()
{
    static const bool usado = [] {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_DIR_DATOS_PRUEBA) +
                                                    "/nube/diagnostico.json");
        return true;
    }();
    (void)usado;
    return ServidorBackendPrueba::instancia();
}

std::unique_ptr<ClienteBackend> conSesion(const std::string& email, const std::string& rol)
{
    servidor();
    auto c = ApoyoBackend::clienteConSesion(email, "Secreto-Diagnostico-1", rol);
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET cloud_dravium_token = 'token-diagnostico' WHERE lower(email) = lower($1) "
        "RETURNING id",
        {email});
    return c;
}

ResultadoBackend<RespuestaBackend> insertar(ClienteBackend& c, Json fila)
{
    return esperar(
        c.desde(u"diagnosticos_modelos"_s).insertar(fila).devolver(u"id, created_by"_s).ejecutar());
}

Json ficha(const std::string& library, const std::string& nombre, const char* reglas = "[]")
{
    return Json{{"nombre", nombre},
                {"library", library},
                {"referencia_cloud_uuid", nullptr},
                {"referencia_control_uuid", nullptr},
                {"reglas", Json::parse(reglas)}};
}

std::string idDe(const std::string& email)
{
    return BaseDatosPrueba::instancia().consultar(
        "SELECT id FROM public.usuarios WHERE lower(email) = lower($1)", {email})[0][0];
}

// ── La tabla ──

class FichasBackend : public ::testing::Test
{
protected:
    std::unique_ptr<ClienteBackend> admin = conSesion("admin-diag@velmora.test", "admin");
    std::unique_ptr<ClienteBackend> tecnico = conSesion("tecnico-diag@velmora.test", "usuario");
};

TEST_F(FichasBackend, SoloElAdministradorEscribeYElAutorEsQuienLlama)
{
    // El autor del cuerpo no cuenta: lo pone el servidor.
    Json fila = ficha("ENF-200", "Enfriadoras", reglasEnfriadora);
    fila["created_by"] = idDe("tecnico-diag@velmora.test");
    const auto creada = insertar(*admin, fila);
    ASSERT_TRUE(creada.ok()) << creada.error().texto().toStdString();
    const Json& f = creada.valor().datos.is_array() ? creada.valor().datos[0] : creada.valor().datos;
    EXPECT_EQ(f["created_by"], idDe("admin-diag@velmora.test"));
    const std::string id = std::to_string(f["id"].get<qint64>());

    // El técnico lee, pero no crea, no cambia (ni el autor) y no borra.
    const auto negada = insertar(*tecnico, ficha("OTRO", "Ajena"));
    ASSERT_FALSE(negada.ok());
    EXPECT_EQ(negada.error().estado, 403);
    (void)esperar(tecnico->desde(u"diagnosticos_modelos"_s)
                      .actualizar(Json{{"nombre", "Cambiada"}})
                      .eq(u"library"_s, u"ENF-200"_s)
                      .ejecutar());
    (void)esperar(
        tecnico->desde(u"diagnosticos_modelos"_s).borrar().eq(u"library"_s, u"ENF-200"_s).ejecutar());
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "SELECT nombre, created_by, count(*) OVER () FROM public.diagnosticos_modelos");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "Enfriadoras");

    // El administrador cambia la ficha, pero el autor no cambia aunque lo pida.
    const auto cambio = esperar(admin->desde(u"diagnosticos_modelos"_s)
                                    .actualizar(Json{{"nombre", "Enfriadoras 200"},
                                                     {"created_by", idDe("tecnico-diag@velmora.test")}})
                                    .eq(u"id"_s, QString::fromStdString(id))
                                    .ejecutar());
    ASSERT_TRUE(cambio.ok()) << cambio.error().texto().toStdString();
    const auto tras = BaseDatosPrueba::instancia().consultar(
        "SELECT nombre, created_by FROM public.diagnosticos_modelos WHERE id = $1", {id});
    EXPECT_EQ(tras[0][0], "Enfriadoras 200");
    EXPECT_EQ(tras[0][1], idDe("admin-diag@velmora.test"));

    // Un modelo, una ficha.
    const auto repetida = insertar(*admin, ficha("ENF-200", "Otra"));
    ASSERT_FALSE(repetida.ok());
    EXPECT_EQ(repetida.error().estado, 409);

    // El técnico las lee con el repositorio, por modelo y todas (por nombre descendente, nulos al final).
    ASSERT_TRUE(insertar(*admin, Json{{"library", "SIN-NOMBRE"}}).ok());
    ASSERT_TRUE(insertar(*admin, ficha("ZZZ", "Zeta")).ok());
    BaseDatosPrueba::instancia().consultar("INSERT INTO public.diagnosticos_modelos (library, nombre) VALUES "
                                           "('', 'Vacía') RETURNING id");
    DiagnosticosRepositorio repo(tecnico.get());
    const auto todas = esperar(repo.listar());
    ASSERT_TRUE(todas.ok()) << todas.error().texto().toStdString();
    QStringList nombres;
    for (const auto& x : todas.valor())
        nombres << x.nombre;
    EXPECT_EQ(nombres, (QStringList{u"Zeta"_s, u"Enfriadoras 200"_s, u"Sin nombre"_s}));
    const auto porModelo = esperar(repo.porModelos({u"ENF-200"_s, u"NADA"_s, u""_s}));
    ASSERT_TRUE(porModelo.ok());
    ASSERT_EQ(porModelo.valor().size(), 1);
    const FichaDiagnostico& enf = porModelo.valor().value(u"ENF-200"_s);
    EXPECT_EQ(enf.reglas.size(), 4);
    // Lo escrito vuelve igual (la columna es jsonb: el orden de las claves es el suyo, los números los
    // mismos).
    Json leidas = Json::array();
    Json escritas = Json::array();
    for (const auto& r : enf.reglas)
        leidas.push_back(r.toJson());
    for (const auto& r : Json::parse(reglasEnfriadora))
        escritas.push_back(ReglaDiagnostico::fromJson(r)->toJson());
    EXPECT_EQ(leidas.dump(), escritas.dump());
    EXPECT_TRUE(esperar(repo.porModelos({})).valor().isEmpty());
}

// ── La pasada ──

class PasadaDiagnostico : public ::testing::Test
{
protected:
    PasadaDiagnostico()
    {
        CacheHistoricosDiagnostico::instancia().vaciar();
        const auto r = insertar(*admin, ficha("ENF-200", "Enfriadoras", reglasEnfriadora));
        EXPECT_TRUE(r.ok() || r.error().estado == 409);
        DraviumCliente::setUrlBase(nube.url());
        nube.olvidarPeticiones();
    }
    ~PasadaDiagnostico() override
    {
        // El fallo de todos y el del equipo de estas pruebas: el siguiente caso del proceso empieza sin
        // ninguno (quitar el de todos no quita el de un equipo).
        nube.fallo({}, {});
        nube.fallo(u"inst-diagnostico"_s, {});
        nube.soltar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ComprobacionDiagnostico::ResultadoPasada pasar(const QString& instalacion = u"inst-diagnostico"_s,
                                                   std::optional<QString> control = std::nullopt,
                                                   bool verAlarmas = true)
    {
        return esperar(
            ComprobacionDiagnostico::comprobarDiagnosticos(&cloud, instalacion, control, &repo, verAlarmas));
    }

    // Las rutas pedidas al simulador desde la última vez.
    QStringList rutas()
    {
        QStringList r;
        for (const auto& p : nube.peticiones())
            r << QString::fromStdString(p.value("ruta", std::string()));
        nube.olvidarPeticiones();
        return r;
    }
    static int cuantas(const QStringList& rutas, const QString& trozo)
    {
        return static_cast<int>(std::count_if(rutas.begin(), rutas.end(),
                                              [&trozo](const QString& x) { return x.contains(trozo); }));
    }

    RelojFalso reloj{mediodia};
    std::unique_ptr<ClienteBackend> admin = conSesion("admin-diag@velmora.test", "admin");
    std::unique_ptr<ClienteBackend> tecnico = conSesion("tecnico-diag@velmora.test", "usuario");
    NubePrueba nube{QUrl(servidor().urlNube())};
    DraviumCliente cloud{u"token-diagnostico"_s};
    DiagnosticosRepositorio repo{tecnico.get()};
};

TEST_F(PasadaDiagnostico, DosModelosUnoSinFichaYUnEquipoSinHistorico)
{
    const auto r = pasar();
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_TRUE(r.valor());
    const ResultadoDiagnostico& d = *r.valor();
    // Las dos enfriadoras tienen ficha (tres reglas activas cada una); la cámara no, y el último no tiene
    // modelo.
    EXPECT_EQ(d.equipos, 2);
    EXPECT_EQ(d.reglas, 6);
    QStringList vistos;
    for (const auto& x : d.diagnosticos)
        vistos << x.regla.id + u'@' + x.equipo;
    EXPECT_EQ(vistos, (QStringList{u"caudal@Enfriadora 1"_s, u"calor@Enfriadora 1"_s,
                                   u"reciente@Enfriadora 1"_s, u"reciente@Enfriadora 2"_s}));
    EXPECT_EQ(d.diagnosticos[0].evidencias, (QStringList{u"Alarma «Congelación» activa desde hace 12 min"_s,
                                                         u"Caudal de agua: 0.8 m³/h (< 1.5)"_s}));
    EXPECT_EQ(d.diagnosticos[0].desde, mediodia.addSecs(-12 * 60));
    // Los valores de ahora van con el diagnóstico para el chip del cambio.
    EXPECT_EQ(d.diagnosticos[0].valores.value(12), 10);
    EXPECT_EQ(d.diagnosticos[1].evidencias,
              QStringList{u"Temperatura de impulsión: llegó a 48 °C hace 1 h (> 45 en la última hora)"_s});
    // La segunda enfriadora no tiene el parámetro vigilado: no se le pide histórico. Su alarma, sin control
    // pero con su nombre, es suya; la silenciada no cuenta.
    EXPECT_EQ(d.diagnosticos[3].evidencias,
              QStringList{u"Alarma «Congelación» hace 1 h 30 min (duró 20 min)"_s});
    const QStringList pedidas = rutas();
    EXPECT_EQ(cuantas(pedidas, u"/history"_s), 1);
    EXPECT_EQ(cuantas(pedidas, u"ctrl-enf1/parameters/102/history"_s), 1);
    EXPECT_EQ(cuantas(pedidas, u"/alarms"_s), 2);
    // Nada de la cámara sin ficha.
    EXPECT_EQ(cuantas(pedidas, u"ctrl-cam/"_s), 0);

    // Otra pasada antes de 5 minutos usa el histórico guardado; pasados, lo pide otra vez.
    reloj.avanzar(299s);
    ASSERT_TRUE(pasar().ok());
    EXPECT_EQ(cuantas(rutas(), u"/history"_s), 0);
    reloj.avanzar(1s);
    ASSERT_TRUE(pasar().ok());
    EXPECT_EQ(cuantas(rutas(), u"/history"_s), 1);
}

TEST_F(PasadaDiagnostico, UnSoloEquipoSinAlarmasVisiblesYSinFichas)
{
    const auto uno = pasar(u"inst-diagnostico"_s, u"ctrl-enf2"_s, false);
    ASSERT_TRUE(uno.ok() && uno.valor());
    EXPECT_EQ(uno.valor()->equipos, 1);
    EXPECT_EQ(uno.valor()->reglas, 3);
    ASSERT_EQ(uno.valor()->diagnosticos.size(), 1);
    // Sin ver alarmas la regla se cumple igual, sin su texto.
    EXPECT_TRUE(uno.valor()->diagnosticos[0].evidencias.isEmpty());
    EXPECT_EQ(cuantas(rutas(), u"ctrl-enf1/"_s), 0);

    const auto sinFichas = pasar(u"inst-sin-fichas"_s);
    ASSERT_TRUE(sinFichas.ok() && sinFichas.valor());
    EXPECT_EQ(*sinFichas.valor(), ResultadoDiagnostico{});
    // Sin equipos comprobados no se leen alarmas.
    EXPECT_EQ(cuantas(rutas(), u"/alarms"_s), 0);

    // La lista de equipos que no se lee no da resultado.
    nube.fallo(u"inst-diagnostico"_s, u"500"_s);
    const auto caida = pasar();
    ASSERT_TRUE(caida.ok());
    EXPECT_FALSE(caida.valor());
}

TEST_F(PasadaDiagnostico, ElHistoricoQueFallaNoSeGuardaYSePideEnLaSiguiente)
{
    for (const int estado : {403, 500}) {
        SCOPED_TRACE(estado);
        servidor().forzarRespuesta("/functions/v1/historico-graficas", estado);
        const auto r = pasar();
        ASSERT_TRUE(r.ok() && r.valor());
        QStringList ids;
        for (const auto& x : r.valor()->diagnosticos)
            ids << x.regla.id;
        // Sin histórico y con 48 °C ahora, la regla del calor se cumple con el valor de ahora.
        ASSERT_TRUE(ids.contains(u"calor"_s));
        const auto& calor = r.valor()->diagnosticos[ids.indexOf(u"calor"_s)];
        EXPECT_EQ(calor.evidencias, QStringList{u"Temperatura de impulsión: 48 °C ahora (> 45)"_s});
        EXPECT_EQ(CacheHistoricosDiagnostico::instancia().tamano(), 0);
    }
    const auto bien = pasar();
    ASSERT_TRUE(bien.ok() && bien.valor());
    EXPECT_EQ(CacheHistoricosDiagnostico::instancia().tamano(), 1);
}

TEST_F(PasadaDiagnostico, LaCacheGuardaDosEntradasPorParametroYQuinientasEnTotal)
{
    auto& cache = CacheHistoricosDiagnostico::instancia();
    const auto clave = [](int parametro, int minutos) {
        return CacheHistoricosDiagnostico::clave(u"inst"_s, u"ctrl"_s, parametro, minutos);
    };
    const QList<PuntoGrafica> puntos{{mediodia, 1}};
    cache.guardar(clave(1, 60), mediodia, puntos);
    cache.guardar(clave(1, 120), mediodia.addSecs(60), puntos);
    cache.guardar(clave(1, 360), mediodia.addSecs(120), puntos);
    EXPECT_FALSE(cache.contiene(clave(1, 60)));
    EXPECT_TRUE(cache.contiene(clave(1, 120)));
    EXPECT_TRUE(cache.contiene(clave(1, 360)));
    // Otro parámetro con un número que empieza igual no cuenta como el mismo.
    cache.guardar(clave(10, 60), mediodia, puntos);
    EXPECT_TRUE(cache.contiene(clave(1, 120)));
    for (int p = 100; p < 700; ++p)
        cache.guardar(clave(p, 60), mediodia.addSecs(p), puntos);
    EXPECT_EQ(cache.tamano(), CacheHistoricosDiagnostico::maximo);
    EXPECT_TRUE(cache.contiene(clave(699, 60)));
    EXPECT_FALSE(cache.contiene(clave(1, 360)));
    // Lo guardado vale 5 minutos.
    EXPECT_TRUE(cache.buscar(clave(699, 60), mediodia.addSecs(699 + 299)));
    EXPECT_FALSE(cache.buscar(clave(699, 60), mediodia.addSecs(699 + 300)));
}

// ── El estado del elemento ──

class EstadoDiagnostico : public PasadaDiagnostico
{
protected:
    DiagnosticoDiagramaController::Entradas entradas(const QString& token = u"token-diagnostico"_s)
    {
        DiagnosticoDiagramaController::Entradas e;
        e.elemento = ElementoDiagnostico().copyWith({});
        e.cloudUuid = u"inst-diagnostico"_s;
        e.token = token;
        e.verAlarmas = true;
        return e;
    }
    void crear(DiagnosticoDiagramaController::Entradas e)
    {
        DiagnosticoDiagramaController::Dependencias d;
        d.backend = tecnico.get();
        estado = std::make_unique<DiagnosticoDiagramaController>(std::move(e), std::move(d));
    }
    bool asentado()
    {
        return esperarQue([this] { return !estado->cargando(); });
    }
    ~EstadoDiagnostico() override
    {
        estado.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<DiagnosticoDiagramaController> estado;
};

TEST_F(EstadoDiagnostico, PasaAlCrearseYCadaMinutoSinSolaparse)
{
    crear(entradas());
    EXPECT_TRUE(estado->cargando());
    ASSERT_TRUE(asentado());
    ASSERT_TRUE(estado->resultado());
    EXPECT_EQ(estado->resultado()->diagnosticos.size(), 4);
    EXPECT_EQ(estado->pasadas(), 1);
    // Con una pasada retenida, el botón no empieza otra.
    nube.fallo(u"inst-diagnostico"_s, u"timeout"_s);
    reloj.avanzar(60s);
    EXPECT_EQ(estado->pasadas(), 2);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    estado->cargar();
    reloj.avanzar(10s);
    EXPECT_EQ(estado->pasadas(), 2);
    // La que se queda sin respuesta (15 s) deja lo que había.
    reloj.avanzar(5s);
    ASSERT_TRUE(asentado());
    EXPECT_FALSE(estado->error());
    EXPECT_EQ(estado->resultado()->diagnosticos.size(), 4);
    EXPECT_EQ(estado->pasadas(), 2);
}

TEST_F(EstadoDiagnostico, LaPrimeraQueFallaEsErrorYSinInstalacionNoSePide)
{
    nube.fallo(u"inst-diagnostico"_s, u"500"_s);
    crear(entradas());
    ASSERT_TRUE(asentado());
    EXPECT_TRUE(estado->error());
    EXPECT_FALSE(estado->resultado());
    auto sin = entradas();
    sin.cloudUuid.reset();
    estado.reset();
    crear(sin);
    EXPECT_FALSE(estado->cargando());
    reloj.avanzar(120s);
    EXPECT_EQ(estado->pasadas(), 0);
}

TEST_F(EstadoDiagnostico, EntradasNuevasDuranteUnaPasadaRetenidaDescartanLaVieja)
{
    // La primera pasada, sin ver alarmas, se queda retenida en la lista de equipos.
    auto sinAlarmas = entradas();
    sinAlarmas.verAlarmas = false;
    nube.fallo(u"inst-diagnostico"_s, u"timeout"_s);
    crear(sinAlarmas);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    nube.fallo(u"inst-diagnostico"_s, {});
    // Con el permiso de alarmas se cierra el cliente, la vieja se descarta y empieza otra en el acto.
    estado->nuevasEntradas(entradas());
    EXPECT_EQ(estado->pasadas(), 2);
    ASSERT_TRUE(asentado());
    ASSERT_TRUE(estado->resultado());
    ASSERT_EQ(estado->resultado()->diagnosticos.size(), 4);
    EXPECT_EQ(estado->resultado()->diagnosticos[0].evidencias.value(0),
              u"Alarma «Congelación» activa desde hace 12 min"_s);
    // La vieja, soltada tarde, no cambia nada.
    nube.soltar();
    reloj.avanzar(15s);
    QCoreApplication::processEvents();
    EXPECT_EQ(estado->resultado()->diagnosticos[0].evidencias.size(), 2);
    EXPECT_FALSE(estado->cargando());
    EXPECT_EQ(estado->pasadas(), 2);
    // Otro título no vuelve a pasar.
    auto titulo = entradas();
    titulo.elemento = ElementoDiagnostico().copyWith({.titulo = u"Otro"_s});
    estado->nuevasEntradas(titulo);
    EXPECT_EQ(estado->pasadas(), 2);
}

} // namespace DiagnosticoBackendTestInterno
