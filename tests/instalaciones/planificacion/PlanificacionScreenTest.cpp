// La pestaña de planificación dibujada (offscreen) contra el servidor de pruebas del backend: las cuentas de
// cada pastilla, la insignia de cambios con "99+", los atajos que no hacen nada con una capa abierta o con
// otra pestaña activa, volver a elegir la pestaña que cierra la capa, la lista y la rejilla a 599 y 600 px, y
// el calendario de vencimientos con sus eventos y sus próximos sobre el reloj falso.

#include "Kit/Marco/AtajosBus.h"
#include "Main/Navegacion/Pestanas/Instalaciones/InstalacionesScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/CalendarioScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PiezasPlanificacion.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PlanificacionController.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/TarjetaWidget.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/VencimientosCalendario.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

using namespace Qt::StringLiterals;
namespace PlanificacionScreenTestInterno {

const char* const correo = "admin.pestana.planificacion@velmora.test";
const char* const clave = "Secreto-Plan2";

class PlanificacionPestana : public ::testing::Test
{
protected:
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<QWidget> ventana;
    InstalacionesScreen* pestana = nullptr;

    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::instancia().crearUsuario(correo, clave, "admin", "Admin");
    }

    static void sql(const std::string& consulta) { BaseDatosPrueba::instancia().ejecutar(consulta); }

    void SetUp() override
    {
        // Las de la prueba se llaman "Pestana ..."; las demás de la base también se cargan.
        sql("DELETE FROM public.instalaciones WHERE nombre LIKE 'Pestana %'");
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
    }

    void TearDown() override
    {
        ventana.reset();
        AtajosBus::setPestanaActiva(std::nullopt);
        sql("DELETE FROM public.instalaciones WHERE nombre LIKE 'Pestana %'");
        backend.reset();
    }

    void abrir(int ancho = 1000)
    {
        ventana = std::make_unique<QWidget>();
        ventana->resize(ancho, 800);
        InstalacionesScreen::Opciones o;
        o.cliente = backend.get();
        pestana = new InstalacionesScreen(true, o, ventana.get());
        pestana->setGeometry(0, 0, ancho, 800);
        ventana->show();
        ASSERT_TRUE(esperarQue([&] { return !pestana->controlador()->cargando(); }));
        UtilWidgets::procesar();
    }

    // Filas de la prueba: `n` de cada estado y una de baja (a partir de hoy: la garantía de dos años y el
    // mantenimiento de uno, activos o vencidos según las fechas).
    static void insertar(const std::string& nombre, const std::string& puesta, const std::string& renovacion,
                         bool baja = false)
    {
        sql("INSERT INTO public.instalaciones (nombre, puestaenmarcha, renovacion, activaciondravium, baja) "
            "VALUES ('" +
            nombre + "', " + puesta + ", " + renovacion + ", current_date, " + (baja ? "true" : "false") +
            ")");
    }
};

TEST_F(PlanificacionPestana, CuentasDeCadaPastillaYTotal)
{
    const std::string activa = "current_date - 100", vencidaG = "current_date - 800",
                      vencidaM = "current_date - 400";
    insertar("Pestana Verde 1", activa, activa);
    insertar("Pestana Verde 2", activa, activa);
    insertar("Pestana Amarilla", activa, vencidaM);
    insertar("Pestana Azul", vencidaG, activa);
    insertar("Pestana Roja", vencidaG, vencidaM);
    insertar("Pestana Baja", activa, activa, true);
    ASSERT_NO_FATAL_FAILURE(abrir());
    // Las de la demostración u otras pruebas también cuentan: se comparan las cuentas antes y después de
    // buscar solo las de esta prueba.
    pestana->campoBusqueda()->setText(u"pestana"_s);
    const std::pair<const char16_t*, int> casos[] = {{u"Todos", 5}, {u"Verde", 2}, {u"Amarillo", 1},
                                                     {u"Azul", 1},  {u"Rojo", 1},  {u"Baja", 1}};
    for (const auto& [valor, total] : casos) {
        SCOPED_TRACE(QString::fromUtf16(valor).toStdString());
        UtilWidgets::clic(pestana->pastilla(QString::fromUtf16(valor)));
        EXPECT_EQ(pestana->textoTotal(), QString::number(total) + u" instalaciones"_s);
        EXPECT_TRUE(pestana->pastilla(QString::fromUtf16(valor))->elegida());
        const bool color =
            total && QString::fromUtf16(valor) != u"Todos"_s && QString::fromUtf16(valor) != u"Baja"_s;
        for (const auto* estado : {u"Verde", u"Amarillo", u"Azul", u"Rojo"}) {
            auto* c = pestana->cuenta(QString::fromUtf16(estado));
            EXPECT_EQ(c->resaltada(), QString::fromUtf16(estado) == QString::fromUtf16(valor));
            EXPECT_EQ(c->atenuada(), color && QString::fromUtf16(estado) != QString::fromUtf16(valor));
        }
    }
    // Con una sola, el mismo plural.
    UtilWidgets::clic(pestana->pastilla(u"Rojo"_s));
    EXPECT_EQ(pestana->textoTotal(), u"1 instalaciones"_s);
    // Las cuentas no cuentan la de baja ni dependen de la búsqueda.
    const int verdes = pestana->cuenta(u"Verde"_s)->cuenta();
    sql("UPDATE public.instalaciones SET baja = true WHERE nombre = 'Pestana Verde 1'");
    AtajosBus::setPestanaActiva(pestana->clave());
    AtajosBus::pedirRefrescar();
    ASSERT_TRUE(esperarQue([&] { return !pestana->controlador()->cargando(); }));
    EXPECT_EQ(pestana->cuenta(u"Verde"_s)->cuenta(), verdes - 1);
}

TEST_F(PlanificacionPestana, InsigniaDeCambiosHasta99Mas)
{
    BadgeChip insignia;
    const std::pair<int, const char16_t*> casos[] = {{1, u"1"}, {99, u"99"}, {100, u"99+"}, {250, u"99+"}};
    for (const auto& [cuenta, texto] : casos) {
        insignia.setCuenta(cuenta);
        EXPECT_EQ(insignia.texto(), QString::fromUtf16(texto));
    }
    insignia.setCuenta(0);
    EXPECT_TRUE(insignia.isHidden());
    // La pestaña cuenta los cambios de todas, también las de baja: 100 que perdieron la garantía.
    sql("INSERT INTO public.instalaciones (nombre, puestaenmarcha, renovacion, activaciondravium, "
        "garantiaanterior, mantenimientoanterior, mantenimientoactivado, baja) SELECT 'Pestana Cambio ' || "
        "i, "
        "current_date - 800, current_date, current_date, true, true, true, i % 2 = 0 FROM generate_series(1, "
        "100) "
        "i");
    ASSERT_NO_FATAL_FAILURE(abrir());
    EXPECT_GE(pestana->controlador()->cambios(), 100);
    EXPECT_EQ(pestana->insignia()->texto(), u"99+"_s);
    EXPECT_TRUE(pestana->insignia()->isVisible());
    // Con el puntero sobre la campana se despliega.
    QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(pestana->botonNotificaciones(), &entrar);
    ASSERT_TRUE(esperarQue([&] { return pestana->insignia()->despliegue() >= 1.0; }));
    EXPECT_EQ(pestana->insignia()->height(), 22);
    EXPECT_EQ(pestana->insignia()->width(), 22 + 6 * 2);
}

TEST_F(PlanificacionPestana, AtajosSoloSinCapaYConLaPestanaActiva)
{
    ASSERT_NO_FATAL_FAILURE(abrir());
    QApplication::setActiveWindow(ventana.get());
    // Al activarse la ventana el foco cae en la búsqueda (lo primero que lo toma): se pone en otro sitio.
    pestana->botonCalendario()->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(pestana->campoBusqueda()->hasFocus());
    // Otra pestaña activa: nada.
    AtajosBus::setPestanaActiva(u"Archivos"_s);
    AtajosBus::pedirBuscar();
    AtajosBus::pedirRefrescar();
    EXPECT_FALSE(pestana->campoBusqueda()->hasFocus());
    EXPECT_FALSE(pestana->controlador()->cargando());
    // Activa y sin capa: buscar enfoca el campo y refrescar carga.
    AtajosBus::setPestanaActiva(pestana->clave());
    AtajosBus::pedirBuscar();
    EXPECT_TRUE(pestana->campoBusqueda()->hasFocus());
    pestana->botonCalendario()->setFocus(Qt::OtherFocusReason);
    AtajosBus::pedirRefrescar();
    EXPECT_TRUE(pestana->controlador()->cargando());
    ASSERT_TRUE(esperarQue([&] { return !pestana->controlador()->cargando(); }));
    // Con el calendario abierto: ni buscar ni refrescar.
    UtilWidgets::clic(pestana->botonCalendario());
    EXPECT_EQ(pestana->overlay(), InstalacionesScreen::OverlayPantalla::calendario);
    EXPECT_EQ(pestana->barra()->etiquetaTitulo()->text(), u"Calendario de vencimientos"_s);
    AtajosBus::pedirBuscar();
    AtajosBus::pedirRefrescar();
    EXPECT_FALSE(pestana->campoBusqueda()->hasFocus());
    EXPECT_FALSE(pestana->controlador()->cargando());
    // Volver a elegir la pestaña cierra la capa (tras deslizarse fuera).
    ASSERT_TRUE(esperarQue([&] { return pestana->deslizamiento() >= 1.0; }));
    AtajosBus::pedirVolverRaiz();
    ASSERT_TRUE(
        esperarQue([&] { return pestana->overlay() == InstalacionesScreen::OverlayPantalla::ninguna; }));
    EXPECT_FALSE(pestana->pantallaOverlay());
    EXPECT_EQ(pestana->barra()->etiquetaTitulo()->text(), u"Planificación"_s);
    AtajosBus::pedirRefrescar();
    EXPECT_TRUE(pestana->controlador()->cargando());
    ASSERT_TRUE(esperarQue([&] { return !pestana->controlador()->cargando(); }));
}

TEST_F(PlanificacionPestana, ListaYRejillaA599Y600)
{
    insertar("Pestana Ancho", "current_date", "current_date");
    for (const int ancho : {599, 600, 599}) {
        SCOPED_TRACE(ancho);
        if (!ventana)
            ASSERT_NO_FATAL_FAILURE(abrir(ancho));
        ventana->resize(ancho, 800);
        pestana->setGeometry(0, 0, ancho, 800);
        UtilWidgets::procesar();
        const bool ancha = ancho >= 600;
        EXPECT_EQ(pestana->estrecha(), !ancha);
        EXPECT_EQ(pestana->enRejilla(), ancha) << "la rejilla elegida solo vale en ancho";
        EXPECT_EQ(pestana->botonRejilla()->isVisible(), ancha);
        EXPECT_EQ(pestana->vista()->rejilla(), ancha);
        EXPECT_EQ(pestana->barra()->compacta(), !ancha);
        for (auto* t : pestana->vista()->visibles()) {
            EXPECT_EQ(t->rejilla(), ancha);
            if (ancha)
                EXPECT_LE(t->width(), 280);
        }
    }
    // En ancho con la lista elegida, lista.
    ventana->resize(900, 800);
    pestana->setGeometry(0, 0, 900, 800);
    UtilWidgets::procesar();
    UtilWidgets::clic(pestana->botonLista());
    EXPECT_FALSE(pestana->enRejilla());
    EXPECT_FALSE(pestana->vista()->rejilla());
}

} // namespace PlanificacionScreenTestInterno

// ── El calendario, sobre el reloj falso ───────────────────────────────────────────────────────────────

namespace PlanificacionScreenTestCalendario {

using namespace VencimientosCalendario;

const QDateTime ahora(QDate(2025, 3, 10), QTime(10, 0));

Tarjeta tarjeta(QString nombre, QDate puesta, QDate renovacion,
                std::function<void(Tarjeta::Campos&)> cambio = {})
{
    Tarjeta::Campos c;
    c.id = 1;
    c.nombre = std::move(nombre);
    c.puestaenmarcha = puesta.startOfDay();
    c.renovacion = renovacion.startOfDay();
    c.activaciondravium = c.puestaenmarcha;
    if (cambio)
        cambio(c);
    return Tarjeta(c);
}

TEST(CalendarioPlanificacion, EventosDeCadaInstalacion)
{
    RelojFalso reloj(ahora);
    const QDate d(2023, 3, 10);
    const QList<Tarjeta> tarjetas = {
        tarjeta(u"Las dos"_s, d, d.addYears(1)),
        tarjeta(u"Pendiente"_s, d, d, [](auto& c) { c.puestaenmarchapendiente = true; }),
        tarjeta(u"Sin mant."_s, d, d, [](auto& c) { c.mantenimientoactivado = false; }),
        tarjeta(u"Renovación pendiente"_s, d, d, [](auto& c) { c.renovacionpendiente = true; }),
        tarjeta(u"Baja"_s, d, d, [](auto& c) { c.baja = true; }),
    };
    const auto eventos = buildEventosMap(tarjetas);
    QStringList vistos;
    for (auto it = eventos.begin(); it != eventos.end(); ++it)
        for (const auto& e : it.value())
            vistos << e.tarjeta.nombre() + (e.tipo == TipoVencimiento::garantia ? u" G "_s : u" M "_s) +
                          it.key().toString(Qt::ISODate);
    // 730 días de 24 h desde el 10/03/2023 acaban el 09/03/2025 (2024 es bisiesto); 365 desde el 10/03/2023,
    // el 09/03/2024.
    EXPECT_EQ(vistos, (QStringList{u"Pendiente M 2024-03-09"_s, u"Las dos G 2025-03-09"_s,
                                   u"Sin mant. G 2025-03-09"_s, u"Renovación pendiente G 2025-03-09"_s,
                                   u"Las dos M 2025-03-10"_s}));
}

TEST(CalendarioPlanificacion, ProximosDesdeHoyYComoMucho30)
{
    RelojFalso reloj(ahora);
    QList<Tarjeta> tarjetas;
    // Garantía que acaba hoy (puesta hace 730 días), una del año pasado y 40 futuras.
    tarjetas << tarjeta(u"Hoy"_s, ahora.date().addDays(-730), ahora.date(),
                        [](auto& c) { c.mantenimientoactivado = false; });
    tarjetas << tarjeta(u"Pasada"_s, ahora.date().addDays(-730 - 300), ahora.date(),
                        [](auto& c) { c.mantenimientoactivado = false; });
    for (int i = 40; i >= 1; --i)
        tarjetas << tarjeta(u"Futura %1"_s.arg(i), ahora.date().addDays(-730 + i), ahora.date(),
                            [](auto& c) { c.mantenimientoactivado = false; });
    const auto eventos = buildEventosMap(tarjetas);
    const auto proximos = proximosVencimientos(eventos, reloj.ahora());
    ASSERT_EQ(proximos.size(), 30);
    EXPECT_EQ(proximos.front().tarjeta.nombre(), u"Hoy"_s);
    EXPECT_EQ(proximos.back().tarjeta.nombre(), u"Futura 29"_s);
    for (qsizetype i = 1; i < proximos.size(); ++i)
        EXPECT_LE(proximos[i - 1].fecha, proximos[i].fecha);
    // La pasada marca su día y sale al elegirlo.
    EXPECT_TRUE(eventos.contains(ahora.date().addDays(-300)));
    EXPECT_EQ(diasRestantes(ahora.date().addDays(-300), reloj.ahora()), -300);
}

TEST(CalendarioPlanificacion, EtiquetasDeDiasYTitulo)
{
    const std::pair<int, const char16_t*> casos[] = {
        {-3, u"Vencido hace 3 días"}, {-1, u"Vencido hace 1 día"}, {0, u"Vence hoy"}, {1, u"En 1 día"},
        {30, u"En 30 días"},          {45, u"En 45 días"}};
    for (const auto& [dias, texto] : casos)
        EXPECT_EQ(etiquetaDias(dias), QString::fromUtf16(texto));
    EXPECT_EQ(formatearTitulo(QDate(2025, 3, 5)), u"Marzo 2025"_s);
}

TEST(CalendarioPlanificacion, LaSemanaEmpiezaEnDomingoYElegirDosVecesVuelveALosProximos)
{
    RelojFalso reloj(ahora);
    CalendarioScreen calendario({tarjeta(u"Hoy"_s, ahora.date().addDays(-730), ahora.date().addDays(-365))});
    calendario.resize(420, 800);
    calendario.show();
    UtilWidgets::procesar();
    auto* mes = calendario.mes();
    // El 1 de marzo de 2025 es sábado: última columna de la primera fila; el 2, domingo, primera de la
    // segunda.
    EXPECT_GT(mes->celda(QDate(2025, 3, 1)).left(), mes->celda(QDate(2025, 3, 7)).left());
    EXPECT_EQ(mes->celda(QDate(2025, 3, 2)).left(), 0);
    EXPECT_TRUE(mes->celda(QDate(2025, 4, 1)).isEmpty()) << "los días del mes vecino no están";
    EXPECT_EQ(calendario.encabezado(), u"Próximos vencimientos"_s);
    ASSERT_EQ(calendario.listados().size(), 2) << "garantía y mantenimiento de hoy";
    UtilWidgets::clic(mes, mes->celda(QDate(2025, 3, 5)).center().toPoint());
    EXPECT_EQ(calendario.encabezado(), u"5 marzo 2025"_s);
    EXPECT_TRUE(calendario.listados().isEmpty());
    EXPECT_TRUE(calendario.verTodos()->isVisible());
    UtilWidgets::clic(mes, mes->celda(QDate(2025, 3, 5)).center().toPoint());
    EXPECT_EQ(calendario.encabezado(), u"Próximos vencimientos"_s);
    EXPECT_EQ(calendario.listados().size(), 2);
}

} // namespace PlanificacionScreenTestCalendario
