// La campana y el centro de avisos en la plataforma offscreen, sobre el servicio de avisos contra el backend
// de pruebas: cuándo se ve la campana y qué cuenta, cuándo se balancea, el centro con sus días y su orden,
// deslizar para borrar, pulsar un aviso con y sin enlace, marcar todo y la hora relativa que cambia al pasar
// un minuto del reloj del proyecto.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include "Main/Notificaciones/CampanaNotificaciones.h"
#include "Main/Notificaciones/CentroAvisos.h"
#include "Main/Notificaciones/FilaAviso.h"
#include "Main/Notificaciones/NotificacionesServicio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Sistema/NotificadorEscritorio.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Transicion.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CampanaCentroTest {

const std::string clave = "Secreto-1";

// Returns the id of the new row, or -1 if the query gave none back. The age is subtracted from the
// clock of the database, and that decides the order and the day shown in the centre. A row
// inserted without `enlace` gets NULL there.
qint64 insertar(const std::string& usuario, const std::string& titulo, const std::string& haceSegundos = "0",
                const std::string& enlace = "")
{
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.notificaciones (usuario_id, tipo, titulo, enlace_id, datos, created_at) "
        "VALUES ($1::uuid, 'alarma', $2::text, NULLIF($4::text, '')::bigint, "
        "jsonb_build_object('encabezado', 'Alarma', 'instalacion', $2::text, 'lineas', "
        "jsonb_build_array('Cámara · 9 °C')), now() - ($3::text || ' seconds')::interval) RETURNING id",
        {usuario, titulo, haceSegundos, enlace});
    return filas.empty() ? -1 : std::stoll(filas[0][0]);
}

// Each test gets a new user, a signed-in client and a service that is not yet started, so that it
// can choose what is in the table before the first load.
class CampanaCentro : public testing::Test
{
protected:
    void SetUp() override
    {
        // El reloj del proyecto vive más que el cliente y las animaciones, que lo usan.
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        static int n = 0;
        auto& servidor = ServidorBackendPrueba::instancia();
        // The process id and the counter keep apart the users of test processes that run at once
        // and of tests in the same process; the rows hang from the user, so no test counts those
        // of another.
        _email = "campana-" + std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++n) +
                 "@velmora.test";
        _id = servidor.crearUsuario(_email, clave);
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        // If signing in fails, SetUp ends here and the service is never created, but TearDown
        // still runs; that is why it checks the pointer.
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(_email),
                                                                         QString::fromStdString(clave)))
                        .ok());
        // Sin bus: aquí no se enseñan notificaciones del escritorio.
        auto* notificador = new NotificadorEscritorio(QDBusConnection(u"sin-bus"_s));
        _servicio = std::make_unique<NotificacionesServicio>(_cliente.get(), notificador);
        // It is created without a parent because the service takes it in its constructor; from
        // here on it is destroyed together with the service.
        notificador->setParent(_servicio.get());
    }
    void TearDown() override
    {
        // The order matters: the bell and the centre hold a pointer to the service, so the widgets
        // go first. The service is then stopped and waited for while its client is still alive.
        _navegador.reset();
        if (_servicio)
            QCoro::waitFor(_servicio->detener());
        _servicio.reset();
        _cliente.reset();
        _reloj.reset();
    }
    void iniciar()
    {
        // Starting is not enough for a test that inserts rows afterwards: it also waits until the
        // service is listening. The fatal check leaves just this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        QCoro::waitFor(_servicio->iniciar(QString::fromStdString(_id)));
        ASSERT_TRUE(esperarQue([&] { return _servicio->escuchando(); }));
    }
    // Una página con la campana en un navegador, a la vista.
    CampanaNotificaciones* mostrarCampana()
    {
        _navegador = std::make_unique<Navegador>();
        auto* pagina = new QWidget;
        auto* fila = new QVBoxLayout(pagina);
        // The layout gives the bell its parent and the navigator takes the page, so the pointer
        // returned is valid as long as `_navegador` keeps that page.
        auto* campana = new CampanaNotificaciones(nullptr, _servicio.get());
        fila->addWidget(campana, 0, Qt::AlignRight | Qt::AlignTop);
        fila->addStretch(1);
        _navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(_navegador.get(), QSize(900, 900));
        return campana;
    }
    // El centro abierto y a la vista (uno cerrado se va con la ruta, más tarde).
    CentroAvisos* centro() const
    {
        auto* c = _navegador ? _navegador->findChild<CentroAvisos*>() : nullptr;
        return c && c->isVisible() ? c : nullptr;
    }

    // Declared first so that it is also destroyed last if the members are released by the
    // destructor and not by TearDown.
    std::unique_ptr<RelojFalso> _reloj;
    std::string _email;
    std::string _id;
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<NotificacionesServicio> _servicio;
    std::unique_ptr<Navegador> _navegador;
};

TEST_F(CampanaCentro, LaCampanaNoSeVeParadaNiSinAvisosYCuentaHasta99Mas)
{
    RelojFalso& reloj = *_reloj;
    CampanaNotificaciones* campana = mostrarCampana();
    EXPECT_EQ(campana->estadoVisible(), u"sin-avisos"_s);
    // While there is nothing to show, the widget still takes up its place, so clicks have to go
    // through to what lies below.
    EXPECT_TRUE(campana->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCoro::waitFor(_servicio->iniciar(QString::fromStdString(_id)));
    EXPECT_EQ(campana->estadoVisible(), u"sin-avisos"_s) << "en marcha y sin avisos";
    for (int i = 0; i < 150; ++i)
        insertar(_id, "Aviso " + std::to_string(i), std::to_string(200 + i));
    // Stopping and starting makes the service load the rows again, and waiting for it avoids
    // depending on when 150 separate arrivals come in.
    QCoro::waitFor(_servicio->detener());
    QCoro::waitFor(_servicio->iniciar(QString::fromStdString(_id)));
    EXPECT_EQ(campana->estadoVisible(), u"con-avisos"_s);
    EXPECT_EQ(campana->textoPildora(), u"99+"_s);
    // Of the 150 rows the service holds 100, and the tooltip tells that number, while the pill
    // stops at "99+".
    EXPECT_EQ(campana->toolTip(), u"100 avisos pendientes"_s);
    reloj.avanzar(400ms);
    const QImage conAvisos = UtilWidgets::capturar(campana);
    // Parado, no se ve aunque la cuenta anterior fuera alta.
    QCoro::waitFor(_servicio->detener());
    // The animations follow the project clock, so it is moved on before each capture to compare
    // settled images.
    reloj.avanzar(400ms);
    EXPECT_EQ(campana->estadoVisible(), u"sin-avisos"_s);
    const QImage parada = UtilWidgets::capturar(campana);
    // The state text could be right with the old picture still painted, so the two images are
    // compared as well.
    EXPECT_NE(conAvisos, parada) << "la campana parada no pinta la cara ni la cuenta";
}

TEST_F(CampanaCentro, UnAvisoTieneSuAyudaEnSingularYLaCampanaSeBalanceaAlLlegarNoAlLeer)
{
    RelojFalso& reloj = *_reloj;
    insertar(_id, "Uno", "60");
    insertar(_id, "Dos", "50");
    insertar(_id, "Tres", "40");
    QCoro::waitFor(_servicio->iniciar(QString::fromStdString(_id)));
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return _servicio->escuchando(); }));
    // Created when the three rows are already loaded: the bell has to take 3 as its starting count
    // and not as a rise from 0.
    CampanaNotificaciones* campana = mostrarCampana();
    EXPECT_FALSE(campana->balanceando()) << "lo cargado al crearla no la balancea";
    // De 3 a 2: no se balancea.
    esperar(_servicio->marcarLeido(_servicio->avisos().first()));
    EXPECT_FALSE(campana->balanceando());
    // De 2 a 3: sí, desde el principio.
    const qint64 nuevo = insertar(_id, "Cuatro", "0");
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return _servicio->noLeidos() == 3; }, 20s, 1ms));
    EXPECT_TRUE(campana->balanceando());
    reloj.avanzar(300ms);
    // Kept to compare after the next arrival: if the swing simply went on, nothing would show that
    // it had begun again.
    const double aMitad = campana->anguloBalanceo();
    // Otro que llega con el balanceo en marcha lo empieza de nuevo.
    insertar(_id, "Cinco", "0");
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return _servicio->noLeidos() == 4; }, 20s, 1ms));
    EXPECT_TRUE(campana->balanceando());
    EXPECT_NE(campana->anguloBalanceo(), aMitad);
    // Long enough for the restarted swing to finish, and it has to end exactly upright, not at a
    // small leftover angle.
    reloj.avanzar(1000ms);
    EXPECT_FALSE(campana->balanceando());
    EXPECT_DOUBLE_EQ(campana->anguloBalanceo(), 0.0);
    // Tres vaivenes que se apagan.
    EXPECT_NEAR(CampanaNotificaciones::anguloPara(1.0 / 12), 0.35 * (1 - 1.0 / 12), 1e-9);
    EXPECT_LT(std::abs(CampanaNotificaciones::anguloPara(0.75)),
              std::abs(CampanaNotificaciones::anguloPara(1.0 / 12)));
    // Con uno, la ayuda en singular.
    esperar(_servicio->marcarTodosLeidos());
    insertar(_id, "Solo", "0");
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return _servicio->noLeidos() == 1; }));
    EXPECT_EQ(campana->toolTip(), u"1 aviso pendiente"_s);
    EXPECT_EQ(campana->textoPildora(), u"1"_s);
    Q_UNUSED(nuevo);
}

TEST_F(CampanaCentro, LaCampanaAbreElCentroConSusDiasYSusAvisosDelMasNuevoAlMasViejo)
{
    RelojFalso& reloj = *_reloj;
    const qint64 hoy1 = insertar(_id, "Hoy reciente", "10");
    const qint64 hoy2 = insertar(_id, "Hoy antes", "20");
    const qint64 ayer = insertar(_id, "Ayer", std::to_string(24 * 3600 + 60));
    const qint64 antes = insertar(_id, "Hace días", std::to_string(4 * 24 * 3600));
    ASSERT_NO_FATAL_FAILURE(iniciar());
    CampanaNotificaciones* campana = mostrarCampana();
    reloj.avanzar(400ms);
    UtilWidgets::clic(campana);
    reloj.avanzar(600ms);
    ASSERT_TRUE(centro());
    CentroAvisos* c = centro();
    const QDateTime fechaAntes = _servicio->avisos().last().creadoEn;
    // The list runs from newest to oldest, so the last notice gives the third heading. Its text
    // depends on the day of the run, hence it is worked out with the same function and not written
    // by hand.
    EXPECT_EQ(c->lista()->cabeceras(),
              (QStringList{u"HOY"_s, u"AYER"_s, ListaAvisos::_dia(fechaAntes, reloj.ahora())}));
    QList<qint64> orden;
    // The rows are compared by id and across days, so this also checks that the headings do not
    // break the overall order.
    for (FilaAviso* f : c->lista()->filas())
        orden.append(f->aviso().id);
    EXPECT_EQ(orden, (QList<qint64>{hoy1, hoy2, ayer, antes}));
    EXPECT_TRUE(c->botonMarcarTodo()->isVisible());
    // The entrance of each row is delayed by 35 ms per position up to a ceiling: position 3 gives
    // 105, and position 20 would give 700 but stays at 350.
    EXPECT_EQ(ListaAvisos::retrasoEntradaMs(3), 105);
    EXPECT_EQ(ListaAvisos::retrasoEntradaMs(20), 350);
    // Marcar todo: el aviso de vacío en el acto.
    UtilWidgets::clic(c->botonMarcarTodo());
    // The clock is not moved between the click and this check: the centre empties without waiting
    // for an animation.
    EXPECT_TRUE(c->vacio());
    EXPECT_FALSE(c->botonMarcarTodo()->isVisible());
    reloj.avanzar(600ms);
    EXPECT_EQ(campana->estadoVisible(), u"sin-avisos"_s);
}

TEST_F(CampanaCentro, DeslizarAIzquierdaBorraElAviso)
{
    RelojFalso& reloj = *_reloj;
    const qint64 queda = insertar(_id, "Se queda", "10");
    const qint64 borrado = insertar(_id, "Se borra", "20");
    ASSERT_NO_FATAL_FAILURE(iniciar());
    // The centre is pushed straight as a page, without going through the bell, since just its rows
    // matter here.
    _navegador = std::make_unique<Navegador>();
    auto* c = new CentroAvisos(_servicio.get(), [] {});
    _navegador->empujar(c, Transicion::ninguna());
    UtilWidgets::mostrar(_navegador.get(), QSize(560, 760));
    reloj.avanzar(800ms);
    FilaAviso* fila = nullptr;
    for (FilaAviso* f : c->lista()->filas())
        if (f->aviso().id == borrado)
            fila = f;
    ASSERT_TRUE(fila);
    const QPoint inicio(fila->width() - 40, fila->height() / 2);
    QTest::mousePress(fila, Qt::LeftButton, Qt::NoModifier, inicio);
    // The pointer goes left in steps of 30 pixels, like a real drag, until it is close to the left
    // edge.
    for (int x = inicio.x(); x > 40; x -= 30) {
        // The event is caused by no button but has the left one held down, which is what tells a
        // drag from a plain move.
        QMouseEvent mover(QEvent::MouseMove, QPointF(x, inicio.y()),
                          fila->mapToGlobal(QPointF(x, inicio.y())), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(fila, &mover);
    }
    // Leftwards is negative: on release the row has been carried over more than 40% of its width.
    EXPECT_LT(fila->desplazamiento(), -fila->width() * 0.4);
    QTest::mouseRelease(fila, Qt::LeftButton, Qt::NoModifier, QPoint(40, inicio.y()));
    // The row first finishes leaving; the extra 100 ms makes sure that the animation is past its
    // end.
    reloj.avanzar(std::chrono::milliseconds(FilaAviso::duracionSalidaMs + 100));
    // The deletion travels to the backend on its own, so the table is asked until the row is gone,
    // and only then is the list of the service looked at.
    ASSERT_TRUE(reloj.esperarAcompasado([&] {
        return BaseDatosPrueba::instancia()
            .consultar("SELECT 1 FROM public.notificaciones WHERE id = $1", {std::to_string(borrado)})
            .empty();
    }));
    QList<qint64> quedan;
    for (const Aviso& a : _servicio->avisos())
        quedan.append(a.id);
    EXPECT_EQ(quedan, QList<qint64>{queda});
    // Un deslizamiento corto vuelve a su sitio y no borra.
    FilaAviso* otra = c->lista()->filas().value(0);
    ASSERT_TRUE(otra);
    QTest::mousePress(otra, Qt::LeftButton, Qt::NoModifier, inicio);
    // A single move of 40 pixels, far short of the first drag.
    QMouseEvent poco(QEvent::MouseMove, QPointF(inicio.x() - 40, inicio.y()),
                     otra->mapToGlobal(QPointF(inicio.x() - 40, inicio.y())), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(otra, &poco);
    QTest::mouseRelease(otra, Qt::LeftButton, Qt::NoModifier, QPoint(inicio.x() - 40, inicio.y()));
    reloj.avanzar(400ms);
    EXPECT_EQ(otra->desplazamiento(), 0);
    EXPECT_EQ(_servicio->avisos().size(), 1);
}

TEST_F(CampanaCentro, PulsarUnoSinEnlaceLoPliegaYLoDaPorVistoYUnoConEnlaceCierraYAbre)
{
    RelojFalso& reloj = *_reloj;
    const qint64 sinEnlace = insertar(_id, "Sin enlace", "10");
    const qint64 conEnlace = insertar(_id, "Con enlace", "20", "12");
    ASSERT_NO_FATAL_FAILURE(iniciar());
    QList<qint64> abiertos;
    // Replaces the opening of the installation with a note of the id asked for, so the test can
    // tell what would have been opened.
    _servicio->setAbrirInstalacion([&](qint64 id) { abiertos.append(id); });
    CampanaNotificaciones* campana = mostrarCampana();
    reloj.avanzar(400ms);
    UtilWidgets::clic(campana);
    reloj.avanzar(800ms);
    ASSERT_TRUE(centro());
    // Looks the row up afresh on each use, because rows leave the list as notices are dismissed
    // and a stored pointer might outlive its row. It needs the centre to be open.
    auto fila = [&](qint64 id) -> FilaAviso* {
        for (FilaAviso* f : centro()->lista()->filas())
            if (f->aviso().id == id)
                return f;
        return nullptr;
    };
    ASSERT_TRUE(fila(sinEnlace) && fila(conEnlace));
    EXPECT_EQ(fila(conEnlace)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(fila(sinEnlace)->cursor().shape(), Qt::ArrowCursor);
    UtilWidgets::clic(fila(sinEnlace));
    reloj.avanzar(100ms);
    // 100 ms into the exit the row is already folding, yet the service still has both notices: it
    // is told once the fold is over, so the row does not vanish halfway.
    EXPECT_TRUE(fila(sinEnlace)->saliendo()) << "primero se pliega";
    EXPECT_EQ(_servicio->avisos().size(), 2);
    reloj.avanzar(std::chrono::milliseconds(FilaAviso::duracionSalidaMs));
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return _servicio->avisos().size() == 1; }));
    UtilWidgets::clic(fila(conEnlace));
    // What is handed over is the link stored in the row, 12, and not the id of the notice.
    EXPECT_EQ(abiertos, QList<qint64>{12});
    reloj.avanzar(600ms);
    EXPECT_FALSE(centro()) << "el centro se cierra antes de abrir la instalación";
    // A notice with a link is marked as read, not deleted, so its row is still there to be
    // queried; PostgreSQL writes true as "t".
    ASSERT_TRUE(reloj.esperarAcompasado([&] {
        return BaseDatosPrueba::instancia().consultar(
                   "SELECT leida_at IS NOT NULL FROM public.notificaciones WHERE id = $1",
                   {std::to_string(conEnlace)})[0][0] == "t";
    }));
}

TEST_F(CampanaCentro, LaHoraRelativaCambiaAlPasarUnMinutoDelReloj)
{
    RelojFalso& reloj = *_reloj;
    // La hora del backend y la del reloj del proyecto empiezan juntas.
    const qint64 id = insertar(_id, "Reciente", "30");
    ASSERT_NO_FATAL_FAILURE(iniciar());
    _navegador = std::make_unique<Navegador>();
    auto* c = new CentroAvisos(_servicio.get(), [] {});
    _navegador->empujar(c, Transicion::ninguna());
    UtilWidgets::mostrar(_navegador.get(), QSize(560, 760));
    FilaAviso* fila = c->lista()->filas().value(0);
    ASSERT_TRUE(fila && fila->aviso().id == id);
    EXPECT_EQ(fila->textoHora(), u"ahora"_s);
    // 30 + 31 seconds makes 61, just over the first minute. No new row arrives, so the text can
    // change by the passing of time alone.
    reloj.avanzar(31s);
    EXPECT_EQ(fila->textoHora(), u"hace 1 min"_s);
    // 59 minutes and 1 second: the last minute that is still told in relative form.
    reloj.avanzar(58min);
    EXPECT_EQ(fila->textoHora(), u"hace 59 min"_s);
    reloj.avanzar(1min);
    // Past the hour the text is the local time of creation, which depends on when the test runs
    // and is therefore taken from the notice.
    EXPECT_EQ(fila->textoHora(), fila->aviso().creadoEn.toLocalTime().toString(u"HH:mm"_s));
}

} // namespace CampanaCentroTest
