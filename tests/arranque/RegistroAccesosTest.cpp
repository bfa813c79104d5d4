/*
 * Runs the access log against a local backend and its test database, then judges the outcome by
 * the rows left in `registro_accesos`. A test signs in a client, hands it to `RegistroAccesos`,
 * drives openings, closings, heartbeats or impersonations, and reads the rows back through
 * `filas()`, which goes straight to the database. Two kinds of time are in play: the simulated
 * clock moves heartbeats and the window's closing limit, while `procesar` and `qWaitFor` spend
 * real time so that network traffic can arrive. Window tests also pass a `GestorVentana`, through
 * which the log can hold back a close.
 */
#include "Main/Arranque/RegistroAccesos.h"

#include "ApoyoArranque.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Plataforma/Ventana/GestorVentana.h"

#include <gtest/gtest.h>

#include <QHostInfo>
#include <QPointer>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoArranque;

namespace RegistroAccesosTest {

// Pasarela TCP hacia el servidor local; `colgar` hace que deje de reenviar las peticiones sin cerrar
// las conexiones, como un backend que no contesta.
class Pasarela : public QObject
{
public:
    // `destino` must carry an explicit port, because `QUrl::port()` gives -1 without one.
    // Listening on port 0 lets the system pick a free port, which `url()` then reports.
    explicit Pasarela(const QUrl& destino) : _destino(destino)
    {
        _servidor.listen(QHostAddress::LocalHost, 0);
        connect(&_servidor, &QTcpServer::newConnection, this, [this] {
            // One `newConnection` signal may stand for several queued connections, so the queue is
            // drained.
            while (QTcpSocket* cliente = _servidor.nextPendingConnection()) {
                // The upstream socket is a child of the client socket, so the `deleteLater` on
                // disconnection frees both.
                auto* arriba = new QTcpSocket(cliente);
                arriba->connectToHost(_destino.host(), static_cast<quint16>(_destino.port()));
                connect(cliente, &QTcpSocket::readyRead, cliente, [this, cliente, arriba] {
                    // The bytes are read even while hung and then dropped: the client sees its
                    // request accepted and gets neither a reply nor an error. Bytes written before
                    // the upstream connection completes wait in that socket's buffer.
                    const QByteArray datos = cliente->readAll();
                    if (!_colgada)
                        arriba->write(datos);
                });
                // This direction ignores `_colgada`, so a reply to a request forwarded earlier
                // still reaches the client.
                connect(arriba, &QTcpSocket::readyRead, cliente,
                        [cliente, arriba] { cliente->write(arriba->readAll()); });
                connect(arriba, &QTcpSocket::disconnected, cliente, &QTcpSocket::disconnectFromHost);
                connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return u"http://127.0.0.1:%1"_s.arg(_servidor.serverPort()); }
    // The flag is looked at on each read, so it also affects connections that are already open.
    void colgar() { _colgada = true; }

private:
    QUrl _destino;
    QTcpServer _servidor;
    bool _colgada = false;
};

// Works with a user created in `SetUp`, whose id filters `filas()`; that is why tests can expect
// exact row counts.
class Accesos : public testing::Test
{
protected:
    void SetUp() override
    {
        _email = correoNuevo("accesos");
        _id = ServidorBackendPrueba::instancia().crearUsuario(_email, "Secreto-Accesos-1");
    }

    std::unique_ptr<ClienteBackend> conSesion(QString url = {})
    {
        auto cliente = nuevoCliente({}, url);
        const auto r = esperar(cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(_email),
                                                                           u"Secreto-Accesos-1"_s));
        // `EXPECT_TRUE` rather than `ASSERT_TRUE`, since the fatal form needs a function returning
        // void.
        EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : r.error().texto().toStdString());
        return cliente;
    }

    // Filas del registro de este usuario: evento, plataforma, dispositivo, versión, cerrado, evento de
    // cierre.
    std::vector<std::vector<std::string>> filas()
    {
        // Tests index these columns by position: 4 is `cerrado` as "true" or "false", 6 the last
        // heartbeat and 7 the actor. NULLs become visible markers, so a missing value can be
        // compared like any other text. Ordering by id makes row 0 the oldest.
        return BaseDatosPrueba::instancia().consultar(
            "SELECT evento, coalesce(plataforma, '(nula)'), coalesce(dispositivo, '(nula)'), "
            "coalesce(version_app, '(nula)'), "
            "cerrado::text, coalesce(evento_cierre, '(nulo)'), coalesce(ultimo_latido::text, '(nulo)'), "
            "coalesce(actor_id::text, '(nulo)') FROM registro_accesos WHERE usuario_id = $1 ORDER BY id",
            {_id});
    }

    std::string _email;
    std::string _id;
    // As a fixture member it exists before the objects of the test body and outlives them, so
    // their timers run on simulated time from start to end.
    RelojFalso _reloj;
};

TEST_F(Accesos, SinSesionInstalaElGanchoYNoAnotaNada)
{
    QWidget ventana;
    GestorVentana gestor(&ventana);
    auto cliente = nuevoCliente({});
    RegistroAccesos registro(cliente.get(), &gestor);
    QCoro::waitFor(registro.abrir(u"apertura_app"_s));
    EXPECT_TRUE(registro.escuchando());
    EXPECT_FALSE(registro.abierto());
    EXPECT_TRUE(filas().empty());

    // Con el gancho y sin registro abierto, la ventana se cierra sin esperar al límite (el reloj
    // simulado no avanza).
    UtilWidgets::mostrar(&ventana, QSize(300, 200));
    ventana.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ventana.isVisible(); }, 2000));
}

// Both openings are started before either is awaited, so the second arrives while the first is
// still in flight. The surviving row carries `inicio_sesion`, the event of the first call.
TEST_F(Accesos, DosAperturasSeguidasAnotanUnaVezConLosDatosDelDispositivo)
{
    auto cliente = conSesion();
    RegistroAccesos registro(cliente.get());
    auto primera = registro.abrir(u"inicio_sesion"_s);
    auto segunda = registro.abrir(u"apertura_app"_s);
    QCoro::waitFor(std::move(primera));
    QCoro::waitFor(std::move(segunda));
    ASSERT_TRUE(registro.sesion().has_value());
    EXPECT_TRUE(registro.latiendo());
    const auto f = filas();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0][0], "inicio_sesion");
    EXPECT_EQ(f[0][1], "linux");
    EXPECT_EQ(f[0][2], QSysInfo::machineHostName().toStdString());
    EXPECT_EQ(f[0][3], "2.3.7");
    EXPECT_EQ(f[0][4], "false");

    // Una apertura más tras cerrar sí abre otro registro.
    QCoro::waitFor(registro.cerrar(u"cierre_sesion"_s));
    EXPECT_FALSE(registro.latiendo());
    QCoro::waitFor(registro.abrir(u"inicio_sesion"_s));
    const auto g = filas();
    ASSERT_EQ(g.size(), 2u);
    // Closing updates the existing row, and the new opening adds a second one: `g[0]` is closed,
    // `g[1]` open.
    EXPECT_EQ(g[0][4], "true");
    EXPECT_EQ(g[0][5], "cierre_sesion");
    EXPECT_EQ(g[1][4], "false");
}

// No `RegistroAccesos` exists here, so nothing holds the close and visibility is checked at once,
// without running the event loop.
TEST_F(Accesos, SinGanchoLaVentanaSeCierraEnElActo)
{
    QWidget ventana;
    GestorVentana gestor(&ventana);
    UtilWidgets::mostrar(&ventana, QSize(300, 200));
    ventana.close();
    EXPECT_FALSE(ventana.isVisible());
}

TEST_F(Accesos, CerrarSinNadaAbiertoNoEnviaNada)
{
    auto cliente = conSesion();
    RegistroAccesos registro(cliente.get());
    QCoro::waitFor(registro.cerrar(u"cierre_sesion"_s));
    EXPECT_TRUE(filas().empty());
}

TEST_F(Accesos, ElLatidoLlegaA180SegundosYSeRepite)
{
    auto cliente = conSesion();
    RegistroAccesos registro(cliente.get());
    QCoro::waitFor(registro.abrir(u"apertura_app"_s));
    const std::string inicial = filas().at(0)[6];
    _reloj.avanzar(179s);
    // Real time for a heartbeat sent too early to reach the database; without it the comparison
    // could pass before the row changed.
    UtilWidgets::procesar(200);
    EXPECT_EQ(filas().at(0)[6], inicial);
    _reloj.avanzar(1s);
    // Second 180 has been reached (179 + 1). The wait is fatal on failure because the next
    // baseline is taken from this heartbeat.
    ASSERT_TRUE(QTest::qWaitFor([&] { return filas().at(0)[6] != inicial; }, 10000));
    const std::string segundo = filas().at(0)[6];
    _reloj.avanzar(180s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return filas().at(0)[6] != segundo; }, 10000));
    // Tras cerrar, ya no late.
    QCoro::waitFor(registro.cerrar(u"cierre_sesion"_s));
    // The baseline is read after the close, so anything the close itself writes does not count as
    // a heartbeat. The 400 s that follow would hold two intervals of 180 s.
    const std::string cerrado = filas().at(0)[6];
    _reloj.avanzar(400s);
    UtilWidgets::procesar(200);
    EXPECT_EQ(filas().at(0)[6], cerrado);
}

TEST_F(Accesos, CerrarLaVentanaCierraElRegistroConCierreApp)
{
    auto cliente = conSesion();
    QWidget ventana;
    GestorVentana gestor(&ventana);
    RegistroAccesos registro(cliente.get(), &gestor);
    QCoro::waitFor(registro.abrir(u"apertura_app"_s));
    UtilWidgets::mostrar(&ventana, QSize(300, 200));
    ventana.close();
    // Simulated time stands still, so the two-second limit cannot be what hides the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ventana.isVisible(); }, 10000));
    const auto f = filas();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0][4], "true");
    EXPECT_EQ(f[0][5], "cierre_app");
}

TEST_F(Accesos, SiElBackendNoContestaLaVentanaSeVaALos2Segundos)
{
    // Declared before the client so that it is destroyed after it.
    Pasarela pasarela(QUrl(ServidorBackendPrueba::instancia().url()));
    auto cliente = conSesion(pasarela.url());
    QWidget ventana;
    GestorVentana gestor(&ventana);
    RegistroAccesos registro(cliente.get(), &gestor);
    QCoro::waitFor(registro.abrir(u"apertura_app"_s));
    ASSERT_TRUE(registro.sesion().has_value());
    UtilWidgets::mostrar(&ventana, QSize(300, 200));
    // The gateway must hang after the opening: with no open record the window would not wait for
    // the backend.
    pasarela.colgar();
    ventana.close();
    UtilWidgets::procesar(100);
    EXPECT_TRUE(ventana.isVisible());
    // The limit is bracketed: at 1900 ms the window is still there, and 100 ms more completes the
    // 2000 ms.
    _reloj.avanzar(1900ms);
    EXPECT_TRUE(ventana.isVisible());
    _reloj.avanzar(100ms);
    UtilWidgets::procesar(50);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(filas().at(0)[4], "false"); // el cierre no llegó
}

TEST_F(Accesos, UnaRespuestaSinFilasDejaElRegistroCerradoYSeAnota)
{
    auto& bd = BaseDatosPrueba::instancia();
    // The definition is saved as text before being replaced, so the very same function can be put
    // back.
    const auto original = bd.consultar(
        "SELECT pg_get_functiondef('public.registrar_acceso(text, text, text, text, uuid)'::regprocedure)");
    // PostgreSQL's `CREATE OR REPLACE` demands the same parameter names and return type. `WHERE
    // false` makes the call succeed with zero rows, which is a different case from an SQL error.
    bd.ejecutar("CREATE OR REPLACE FUNCTION public.registrar_acceso(p_evento text, p_plataforma text, "
                "p_dispositivo text, p_version text, p_usuario uuid DEFAULT NULL) RETURNS TABLE (id bigint, "
                "token text) "
                "LANGUAGE sql AS $$ SELECT 1::bigint, 'x'::text WHERE false $$");
    auto cliente = conSesion();
    RegistroAccesos registro(cliente.get());
    CapturaRegistro captura;
    QCoro::waitFor(registro.abrir(u"apertura_app"_s));
    // Restored before any expectation is checked, and needed by the second opening below.
    bd.ejecutar(original.at(0).at(0));
    EXPECT_FALSE(registro.abierto());
    EXPECT_FALSE(registro.sesion().has_value());
    EXPECT_FALSE(registro.latiendo());
    EXPECT_TRUE(captura.contiene(u"[RegistroAccesos] No se pudo anotar apertura_app: "_s))
        << captura.todo().toStdString();
    // Otra apertura lo vuelve a intentar.
    QCoro::waitFor(registro.abrir(u"apertura_app"_s));
    EXPECT_TRUE(registro.abierto());
    EXPECT_EQ(filas().size(), 1u);
}

// The close is requested before the opening has finished. It must neither be lost, as a close with
// nothing open would be, nor leave the heartbeat running afterwards.
TEST_F(Accesos, UnCierreMientrasSeAbreCierraElRegistroReciénAbierto)
{
    auto cliente = conSesion();
    RegistroAccesos registro(cliente.get());
    auto apertura = registro.abrir(u"inicio_sesion"_s);
    QCoro::waitFor(registro.cerrar(u"cierre_sesion"_s));
    QCoro::waitFor(std::move(apertura));
    EXPECT_FALSE(registro.abierto());
    EXPECT_FALSE(registro.latiendo());
    const auto f = filas();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0][4], "true");
    EXPECT_EQ(f[0][5], "cierre_sesion");
}

TEST_F(Accesos, IntentoFallidoYPersonificacionNoTocanElRegistroAbierto)
{
    auto cliente = conSesion();
    RegistroAccesos registro(cliente.get());
    QCoro::waitFor(registro.intentoFallido(QString::fromStdString(_email)));
    auto f = filas();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0][0], "intento_fallido");
    EXPECT_EQ(f[0][1], "linux");

    // Un administrador personifica a este usuario con su propia sesión.
    const std::string admin = correoNuevo("admin");
    ServidorBackendPrueba::instancia().crearUsuario(admin, "Secreto-Admin-1", "admin");
    auto clienteAdmin = nuevoCliente({});
    ASSERT_TRUE(esperar(clienteAdmin->auth()->iniciarSesionConContrasena(QString::fromStdString(admin),
                                                                         u"Secreto-Admin-1"_s))
                    .ok());
    RegistroAccesos registroAdmin(clienteAdmin.get());
    QCoro::waitFor(registroAdmin.abrir(u"apertura_app"_s));
    const auto sesion = registroAdmin.sesion();
    QCoro::waitFor(registroAdmin.personificacion(QString::fromStdString(_id), true));
    QCoro::waitFor(registroAdmin.personificacion(QString::fromStdString(_id), false));
    EXPECT_EQ(registroAdmin.sesion()->id, sesion->id);
    EXPECT_TRUE(registroAdmin.latiendo());
    f = filas();
    // One failed attempt plus the start and end of the impersonation. The administrator's own
    // opening belongs to another user id, so `filas()` does not return it.
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1][0], "personificacion_inicio");
    EXPECT_EQ(f[2][0], "personificacion_fin");
    EXPECT_NE(f[1][7], "(nulo)"); // anotada por el administrador
}

} // namespace RegistroAccesosTest
