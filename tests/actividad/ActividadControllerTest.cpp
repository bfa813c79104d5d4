// Controlador de actividad contra el servidor local del backend: páginas de 40 sobre filas sembradas
// (ninguna dos veces ni perdida, también con filas nuevas entre páginas), filtros que no se dan frente
// a los que se dan como nulo, errores que conservan lo cargado y cargas superadas que se descartan.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Actividad/ActividadController.h"
#include "Vivo/Actividad/ActividadRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

namespace ActividadControllerTestInterno {

class ActividadControllerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::instancia().crearUsuario("lector.actividad@velmora.test", "Secreto-1",
                                                        "usuario", "Lector Actividad");
    }

    void SetUp() override
    {
        instalacion = std::stoll(BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones (nombre) VALUES ('Paginada') RETURNING id")[0][0]);
        BaseDatosPrueba::instancia().verInstalacion("lector.actividad@velmora.test",
                                                    std::to_string(instalacion));
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 5000;
        backend = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(u"lector.actividad@velmora.test"_s,
                                                                        u"Secreto-1"_s))
                        .ok());
        controlador = std::make_unique<ActividadController>(backend.get());
    }

    // `n` filas un minuto aparte desde `inicio` (UTC), de tipos y usuarios alternos.
    void sembrar(int n, const std::string& inicio)
    {
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalacion_actividad (instalacion_id, usuario_nombre, tipo, campo, "
            "created_at) "
            "SELECT $1::bigint, CASE WHEN g % 2 = 0 THEN 'Ana' ELSE 'Berta' END, "
            "CASE WHEN g % 3 = 0 THEN 'consigna' WHEN g % 3 = 1 THEN 'campo' ELSE 'enlace_creado' END, "
            "CASE WHEN g % 3 = 1 THEN 'cliente' END, "
            "$2::timestamptz + g * interval '1 minute' FROM generate_series(1, $3::int) g RETURNING id",
            {std::to_string(instalacion), inicio, std::to_string(n)});
    }

    QList<qint64> ids() const
    {
        QList<qint64> r;
        for (const auto& e : controlador->entradas())
            r.append(e.id);
        return r;
    }

    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    qint64 instalacion = 0;
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<ActividadController> controlador;
};

TEST_F(ActividadControllerTest, PaginasSinRepetirNiPerderAunqueLleguenFilasNuevas)
{
    sembrar(95, "2025-01-10 08:00:00+00");
    int avisos = 0;
    QObject::connect(controlador.get(), &ActividadController::cambiado, [&] { ++avisos; });
    QCoro::waitFor(controlador->abrir(instalacion));
    EXPECT_TRUE(controlador->cargado());
    EXPECT_FALSE(controlador->cargando());
    EXPECT_EQ(controlador->entradas().size(), 40);
    EXPECT_TRUE(controlador->hayMas());
    EXPECT_EQ(controlador->usuarios(), (QStringList{u"Ana"_s, u"Berta"_s}));
    EXPECT_EQ(controlador->cargas(), 1);
    EXPECT_GE(avisos, 3); // abrir, empieza la carga, acaba

    // Cinco filas nuevas entre dos páginas: la siguiente, pedida desde 40, repite cinco ya cargadas.
    sembrar(5, "2025-02-01 08:00:00+00");
    QCoro::waitFor(controlador->cargarMas());
    EXPECT_EQ(controlador->entradas().size(), 75);
    EXPECT_TRUE(controlador->hayMas()); // la página leída traía 40, contadas antes de quitar repetidas
    QCoro::waitFor(controlador->cargarMas());
    QCoro::waitFor(controlador->cargarMas());
    EXPECT_FALSE(controlador->hayMas());
    const QList<qint64> cargadas = ids();
    EXPECT_EQ(QSet<qint64>(cargadas.begin(), cargadas.end()).size(), cargadas.size());
    // Las 95 sembradas al principio, todas y en orden de la más reciente a la más antigua.
    const auto sembradas = BaseDatosPrueba::instancia().consultar(
        "SELECT id FROM public.instalacion_actividad WHERE instalacion_id = $1 AND created_at < '2025-02-01' "
        "ORDER BY created_at DESC, id DESC",
        {std::to_string(instalacion)});
    QList<qint64> esperadas;
    for (const auto& f : sembradas)
        esperadas.append(std::stoll(f[0]));
    QList<qint64> viejas;
    for (qint64 id : cargadas)
        if (esperadas.contains(id))
            viejas.append(id);
    EXPECT_EQ(viejas, esperadas);
    // Sin más, cargarMas no pide.
    QCoro::waitFor(controlador->cargarMas());
    EXPECT_EQ(controlador->entradas().size(), cargadas.size());
}

TEST_F(ActividadControllerTest, FiltrosNoDadosYDadosComoNulo)
{
    sembrar(30, "2025-01-10 08:00:00+00");
    QCoro::waitFor(controlador->abrir(instalacion));
    QCoro::waitFor(controlador->filtrar({.categoria = CategoriaActividad::controles, .usuario = u"Ana"_s}));
    for (const auto& e : controlador->entradas()) {
        EXPECT_EQ(e.tipo, u"consigna"_s);
        EXPECT_EQ(e.usuarioNombre, u"Ana"_s);
    }
    EXPECT_EQ(controlador->entradas().size(), 5); // g par y múltiplo de 3 hasta 30
    // Sin dar el usuario, se queda; dado como nulo, se quita.
    const QDateTime desde(QDate(2025, 1, 10), QTime(8, 10), QTimeZone::utc());
    QCoro::waitFor(controlador->filtrar({.desde = desde}));
    EXPECT_EQ(controlador->usuario(), u"Ana"_s);
    EXPECT_EQ(controlador->categoria(), CategoriaActividad::controles);
    EXPECT_EQ(controlador->entradas().size(), 4); // 12, 18, 24, 30
    QCoro::waitFor(controlador->filtrar({.usuario = std::optional<QString>()}));
    EXPECT_FALSE(controlador->usuario().has_value());
    EXPECT_EQ(controlador->desde(), desde);
    EXPECT_EQ(controlador->entradas().size(), 7); // 12, 15, …, 30
    EXPECT_TRUE(controlador->hayFiltros());
    // abrir deja los filtros de partida.
    QCoro::waitFor(controlador->abrir(instalacion));
    EXPECT_FALSE(controlador->hayFiltros());
    EXPECT_EQ(controlador->entradas().size(), 30);
    EXPECT_FALSE(controlador->hayMas());
}

TEST_F(ActividadControllerTest, UnErrorConservaLoCargadoYUnaCargaSuperadaSeDescarta)
{
    sembrar(45, "2025-01-10 08:00:00+00");
    QCoro::waitFor(controlador->abrir(instalacion));
    ASSERT_EQ(controlador->entradas().size(), 40);
    servidor.parar();
    QCoro::waitFor(controlador->refrescar());
    EXPECT_TRUE(controlador->error().has_value());
    EXPECT_EQ(controlador->entradas().size(), 40);
    EXPECT_TRUE(controlador->cargado());
    QCoro::waitFor(controlador->cargarMas());
    EXPECT_EQ(controlador->entradas().size(), 40);
    EXPECT_TRUE(controlador->hayMas());
    servidor.reiniciar();
    QCoro::waitFor(controlador->refrescar());
    EXPECT_FALSE(controlador->error().has_value());

    // Un filtro mientras llega la página siguiente: la página vieja se ignora.
    auto mas = controlador->cargarMas();
    EXPECT_TRUE(controlador->cargandoMas());
    auto filtro = controlador->filtrar({.categoria = CategoriaActividad::enlaces});
    EXPECT_FALSE(controlador->cargandoMas());
    QCoro::waitFor(std::move(mas));
    QCoro::waitFor(std::move(filtro));
    EXPECT_EQ(controlador->entradas().size(), 15);
    for (const auto& e : controlador->entradas())
        EXPECT_EQ(e.tipo, u"enlace_creado"_s);

    // Otra instalación sin filas.
    QCoro::waitFor(controlador->abrir(instalacion + 100000));
    EXPECT_TRUE(controlador->entradas().isEmpty());
    controlador->cerrar();
    EXPECT_FALSE(controlador->instalacionId().has_value());
}

} // namespace ActividadControllerTestInterno
