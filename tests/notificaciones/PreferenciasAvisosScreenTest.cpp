// La pantalla de preferencias de avisos en la plataforma offscreen, con el reloj del proyecto falso y contra
// el backend de pruebas: una ráfaga de cambios da un solo guardado tras el último; cerrar justo tras un
// cambio lo guarda igual; un guardado fallido lo dice en la cabecera y el siguiente cambio vuelve a guardar;
// los chips de gravedad para una, dos y todas las permitidas (el último no se quita, todas se guardan como
// ninguna); las horas de silencio por omisión cada vez que se encienden; las tarjetas atenuadas con los
// avisos apagados; y lo que ofrece el selector de instalaciones a un administrador y a un técnico con lista
// de visibles.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include "Main/Notificaciones/CentroAvisos.h"
#include "Main/Notificaciones/NotificacionesServicio.h"
#include "Main/Notificaciones/PickerInstalacion.h"
#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"
#include "Main/Notificaciones/PreferenciasAvisosController.h"
#include "Main/Notificaciones/PreferenciasAvisosRepositorio.h"
#include "Main/Notificaciones/PreferenciasAvisosScreen.h"
#include "Main/Notificaciones/TarjetaAjustesNotificaciones.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Sistema/NotificadorEscritorio.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Plataforma/Toolkit/Transicion.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PreferenciasAvisosScreenTest {

// Shared by the account creation and the sign-in in nuevaCuenta(), which have to use the same
// password.
const std::string clave = "Secreto-1";
// Compared for equality in guardados(), so it has to match the recorded path exactly. If it did
// not, guardados() would return 0 and the checks that expect no save would pass without proving
// anything.
const std::string rutaTabla = "/rest/v1/preferencias_notificaciones";

// Fixture with two kinds of time. Delays and animations move only when _reloj is advanced, while
// replies from the backend need real waiting through esperarQue(). Each test signs in with a fresh
// account, so it starts with no row in the preferences table unless it inserts one.
class PantallaPreferencias : public testing::Test
{
protected:
    void SetUp() override
    {
        // El reloj del proyecto vive más que el cliente, la pantalla y sus animaciones, que lo usan.
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        _id = nuevaCuenta("pref-pantalla", "usuario", _cliente);
        // nuevaCuenta() returns a value and so can only record non-fatal failures. This check
        // turns them into a fatal one, and the test body does not run with a client that could not
        // sign in.
        ASSERT_FALSE(HasFailure());
        // No connection was ever opened under this name, so the notifier holds a disconnected bus
        // and the tests cannot put notifications on the desktop of whoever runs them.
        auto* notificador = new NotificadorEscritorio(QDBusConnection(u"sin-bus"_s));
        _servicio = std::make_unique<NotificacionesServicio>(_cliente.get(), notificador);
        notificador->setParent(_servicio.get());
        _repositorio = std::make_unique<PreferenciasAvisosRepositorio>(_cliente.get());
        // Empties the record of requests, so what was sent while the account was being set up is
        // not counted later by guardados().
        ServidorBackendPrueba::instancia().peticiones(true);
    }
    // Reverse order of creation: the screen inside the navigator works through raw pointers to the
    // repository and the service, and those two were built on the client's raw pointer. Releasing
    // an earlier one first would leave the others pointing at freed memory.
    void TearDown() override
    {
        _navegador.reset();
        _repositorio.reset();
        _servicio.reset();
        _cliente.reset();
        _reloj.reset();
    }
    // Returns the id of the new account and leaves its signed-in client in the output parameter,
    // replacing any client held there.
    std::string nuevaCuenta(const std::string& prefijo, const std::string& rol,
                            std::unique_ptr<ClienteBackend>& cliente)
    {
        static int n = 0;
        auto& servidor = ServidorBackendPrueba::instancia();
        // The process id keeps parallel or repeated runs against the same backend apart, and the
        // static counter does so within one run. In process 4321 the first account begins with
        // pref-pantalla-4321-1 and the next one ends in 2.
        const std::string email = prefijo + "-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                                  std::to_string(++n) + "@velmora.test";
        const std::string id = servidor.crearUsuario(email, clave, rol);
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. The
        // caller has to look at the failure itself.
        EXPECT_TRUE(esperar(cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email),
                                                                        QString::fromStdString(clave)))
                        .ok());
        return id;
    }
    // Takes a PostgreSQL array literal such as {critical,high}. An empty string becomes NULL
    // through NULLIF, which stands for no restriction: the chips case with "" expects all five
    // severities. The tests call it before abrir(), so the screen loads with the limit already in
    // place.
    void permitir(const std::string& severidades)
    {
        BaseDatosPrueba::instancia().consultar("UPDATE public.usuarios SET alarmas_severidades = "
                                               "NULLIF($2, '')::text[] WHERE id = $1::uuid RETURNING id",
                                               {_id, severidades});
    }
    // La pantalla en un navegador a la vista, ya cargada.
    PreferenciasAvisosScreen* abrir()
    {
        // Assigning a new navigator destroys the previous one together with its screen, so a test
        // can call abrir() again to see what a fresh load shows.
        _navegador = std::make_unique<Navegador>();
        auto* controlador = new PreferenciasAvisosController(_repositorio.get(), _servicio.get());
        auto* pantalla = new PreferenciasAvisosScreen(controlador, [] {});
        _navegador->empujar(pantalla, Transicion::ninguna());
        UtilWidgets::mostrar(_navegador.get(), QSize(640, 860));
        // Waits for either outcome. A failed load ends the wait at once and is reported by the
        // next check, instead of using up the whole timeout.
        EXPECT_TRUE(
            esperarQue([&] { return controlador->registro().has_value() || controlador->errorCarga(); }));
        EXPECT_FALSE(controlador->errorCarga());
        // Animations stand still until the fake clock moves. This step lets the opening ones
        // finish before a test measures or clicks anything.
        _reloj->avanzar(600ms);
        return pantalla;
    }
    // Cierra la pantalla como lo hace su ventana al irse: la pantalla se borra con lo que la contiene.
    void cerrar(QPointer<PreferenciasAvisosScreen> pantalla)
    {
        _navegador.reset();
        // QPointer becomes null when its object is destroyed, so this tells a deleted screen from
        // one that is merely hidden.
        EXPECT_TRUE(pantalla.isNull());
    }
    // Las etiquetas de una línea que se ven caben enteras en su sitio (las que se parten, en su alto).
    static void sinTextoCortado(QWidget* dentro)
    {
        for (QLabel* l : dentro->findChildren<QLabel*>()) {
            // isVisibleTo() asks whether the label would show if the container did, so labels in
            // folded or hidden sections are left out, as their geometry may not have been laid
            // out.
            if (!l->isVisibleTo(dentro) || l->text().isEmpty())
                continue;
            const QRect sitio = l->contentsRect();
            // A wrapped label is measured by the height it needs at its real width, with one pixel
            // of tolerance: 41 needed in 40 passes, 42 does not. A single-line label is measured
            // by width, with no tolerance.
            if (l->wordWrap())
                EXPECT_LE(l->heightForWidth(sitio.width()), sitio.height() + 1) << l->text().toStdString();
            else
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), sitio.width())
                    << l->text().toStdString();
        }
    }
    // Needs the exact text and real visibility on screen; a hidden label with the same words does
    // not count.
    static bool conEtiqueta(QWidget* dentro, const QString& texto)
    {
        for (QLabel* l : dentro->findChildren<QLabel*>())
            if (l->text() == texto && l->isVisible())
                return true;
        return false;
    }
    // Counts the saves since the record was last emptied. It reads without clearing, so repeated
    // calls give a running total, and requests to other paths or with other methods add 0.
    int guardados()
    {
        int n = 0;
        for (const auto& [metodo, ruta] : ServidorBackendPrueba::instancia().peticiones(false))
            n += metodo == "POST" && ruta == rutaTabla;
        return n;
    }
    // Reads the stored row past the screen and the client. The positions are severities, alarm
    // wait in minutes, resolved notices and start of silence, with "-" for NULL in the first and
    // last. An empty result means that no row exists yet, which the tests use as proof that
    // nothing was saved.
    std::vector<std::string> fila()
    {
        const auto f = BaseDatosPrueba::instancia().consultar(
            "SELECT coalesce(array_to_string(severidades, ','), '-'), espera_alarmas_min::text, "
            "avisar_resueltas::text, coalesce(silencio_desde, '-') FROM public.preferencias_notificaciones "
            "WHERE usuario_id = $1::uuid",
            {_id});
        return f.empty() ? std::vector<std::string>{} : f[0];
    }
    // Deja pasar la espera del guardado y espera a que acabe.
    void guardar(PreferenciasAvisosScreen* p)
    {
        // Moves the fake clock by exactly the save delay so the pending timer fires, then waits in
        // real time for the reply. It returns after a failed save too, and at once if nothing was
        // pending, so callers check the subtitle or the row afterwards.
        _reloj->avanzar(PreferenciasAvisosController::esperaGuardado);
        ASSERT_TRUE(esperarQue([&] {
            return p->controlador()->guardado() != PreferenciasAvisosController::Guardado::guardando;
        }));
    }
    void pulsar(QWidget* w)
    {
        // Stops a null or hidden widget from reaching the click. The assertion leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(w && w->isVisible());
        UtilWidgets::clic(w);
        // Lets the events caused by the click run, so the caller can check their effect on the
        // next line.
        UtilWidgets::procesar();
    }

    // Declared in order of creation. Members are destroyed in reverse, so the clock would still go
    // last without TearDown().
    std::unique_ptr<RelojFalso> _reloj;
    std::string _id;
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<NotificacionesServicio> _servicio;
    std::unique_ptr<PreferenciasAvisosRepositorio> _repositorio;
    std::unique_ptr<Navegador> _navegador;
};

TEST_F(PantallaPreferencias, UnaRafagaDeCambiosDaUnSoloGuardadoTrasElUltimo)
{
    PreferenciasAvisosScreen* p = abrir();
    EXPECT_EQ(p->subtituloActual(), u"Qué avisos recibes y cuándo"_s);
    sinTextoCortado(p);
    // Drops the requests made while loading, so the counts below belong to the changes alone.
    ServidorBackendPrueba::instancia().peticiones(true);
    // The three changes fall at 0, 200 and 400 ms, and the check for no saves comes at 800 ms. A
    // delay counted from the first change could already have run out by then; one restarted by
    // each change has only 400 ms behind it.
    pulsar(p->interruptor(u"resueltas"_s)->interruptor());
    _reloj->avanzar(200ms);
    UtilWidgets::clic(p->esperaAlarmas(), p->esperaAlarmas()->parte(2).center());
    _reloj->avanzar(200ms);
    UtilWidgets::clic(p->esperaAlarmas(), p->esperaAlarmas()->parte(3).center());
    EXPECT_EQ(p->subtituloActual(), u"Guardando…"_s);
    // 400 ms después del último nada ha salido aún.
    _reloj->avanzar(400ms);
    EXPECT_EQ(guardados(), 0);
    ASSERT_NO_FATAL_FAILURE(guardar(p));
    EXPECT_EQ(p->subtituloActual(), u"Cambios guardados"_s);
    EXPECT_EQ(guardados(), 1);
    // "critical" was never touched: it is the default severity, sent along with the rest of the
    // record. The 60 comes from the last part clicked, so the intermediate choice of part 2 left
    // no trace.
    EXPECT_EQ(fila(), (std::vector<std::string>{"critical", "60", "true", "-"}));
    // More time with no further change must not send the same record again.
    _reloj->avanzar(2s);
    EXPECT_EQ(guardados(), 1);
}

TEST_F(PantallaPreferencias, CerrarJustoTrasUnCambioLoGuardaIgual)
{
    // Held in a QPointer because cerrar() checks that the object itself is gone.
    QPointer<PreferenciasAvisosScreen> p = abrir();
    UtilWidgets::clic(p->esperaAlarmas(), p->esperaAlarmas()->parte(5).center());
    // Shorter than the save delay, and the clock is not advanced again before closing. The save
    // seen below can therefore come only from the closing, not from the timer.
    _reloj->avanzar(100ms);
    ASSERT_TRUE(fila().empty());
    cerrar(p);
    ASSERT_TRUE(esperarQue([&] { return !fila().empty(); })) << "el cambio se perdió al cerrar";
    EXPECT_EQ(fila()[1], "240");

    // Abierta de nuevo, lo enseña.
    PreferenciasAvisosScreen* otra = abrir();
    // The second screen has its own controller, so 240 can reach it only through the stored row.
    EXPECT_EQ(otra->esperaAlarmas()->minutos(), 240);
}

TEST_F(PantallaPreferencias, UnGuardadoFallidoLoDiceYElSiguienteCambioVuelveAGuardar)
{
    PreferenciasAvisosScreen* p = abrir();
    ServidorBackendPrueba::instancia().forzarRespuesta(rutaTabla, 400);
    // The forced 400 has to be used up by this first save: the second one, further down, is
    // expected to succeed without anything being reset.
    pulsar(p->interruptor(u"resueltas"_s)->interruptor());
    ASSERT_NO_FATAL_FAILURE(guardar(p));
    EXPECT_EQ(p->subtituloActual(), u"No se pudieron guardar los cambios"_s);
    EXPECT_TRUE(p->interruptor(u"resueltas"_s)->valor()) << "lo cambiado sigue en pantalla";
    EXPECT_TRUE(fila().empty());

    UtilWidgets::clic(p->esperaAlarmas(), p->esperaAlarmas()->parte(1).center());
    EXPECT_EQ(p->subtituloActual(), u"Guardando…"_s);
    ASSERT_NO_FATAL_FAILURE(guardar(p));
    EXPECT_EQ(p->subtituloActual(), u"Cambios guardados"_s);
    // Only the wait was changed after the failure, yet the row also holds the "true" of the
    // earlier switch. The failed change stayed in the record and went out with the next save.
    EXPECT_EQ(fila(), (std::vector<std::string>{"critical", "15", "true", "-"}))
        << "se envía el registro entero";
}

// One row of the table: the allowed severities as an array literal for permitir(), and the chip
// labels expected, in the order shown on screen.
struct CasoChips
{
    std::string permitidas;
    QStringList chips;
};

class ChipsPorPermitidas : public PantallaPreferencias, public testing::WithParamInterface<CasoChips>
{
};

TEST_P(ChipsPorPermitidas, UnChipPorGravedadPermitidaSoloSiHayMasDeUna)
{
    // The limit and the saved row both have to exist before abrir(), which loads them once.
    permitir(GetParam().permitidas);
    // Guardadas como todas (nula): con más de una, todas elegidas.
    BaseDatosPrueba::instancia().consultar("INSERT INTO public.preferencias_notificaciones (usuario_id, "
                                           "severidades) VALUES ($1::uuid, NULL) RETURNING usuario_id",
                                           {_id});
    PreferenciasAvisosScreen* p = abrir();
    QStringList etiquetas;
    // With a single allowed severity there are no chips and this loop does nothing; the comparison
    // of labels below is what checks that case.
    for (ChipSeveridad* c : p->chips()) {
        etiquetas.append(c->text());
        EXPECT_TRUE(c->elegido()) << c->text().toStdString();
        EXPECT_TRUE(c->isVisible());
    }
    EXPECT_EQ(etiquetas, GetParam().chips);
    EXPECT_EQ(UtilWidgets::capturar(p).isNull(), false);
}

// One severity gives no choice and so no chips, two give two, and the empty string, stored as
// NULL, gives all five.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ChipsPorPermitidas,
    testing::Values(CasoChips{"{low}", {}}, CasoChips{"{high,none}", {u"Alta"_s, u"Sin severidad"_s}},
                    CasoChips{"", {u"Crítica"_s, u"Alta"_s, u"Media"_s, u"Baja"_s, u"Sin severidad"_s}}));

TEST_F(PantallaPreferencias, ElUltimoChipNoSeQuitaYTodosElegidosSeGuardanComoNinguno)
{
    permitir("{critical,high,medium}");
    // No row was saved for this account, so the screen starts from the default, with only the
    // critical chip chosen out of the three offered.
    PreferenciasAvisosScreen* p = abrir();
    ASSERT_EQ(p->chips().size(), 3);
    ChipSeveridad* critica = p->chips()[0];
    EXPECT_TRUE(critica->elegido());
    EXPECT_FALSE(p->chips()[1]->elegido());
    // Quitar la única elegida no cambia nada ni guarda.
    ServidorBackendPrueba::instancia().peticiones(true);
    pulsar(critica);
    EXPECT_TRUE(critica->elegido());
    EXPECT_EQ(p->subtituloActual(), u"Qué avisos recibes y cuándo"_s);
    _reloj->avanzar(1s);
    EXPECT_EQ(guardados(), 0);

    // A second chosen severity does get saved, as a list. Adding the third completes the three on
    // offer, and the column then holds NULL, read as "-", instead of "critical,high,medium".
    pulsar(p->chips()[1]);
    ASSERT_NO_FATAL_FAILURE(guardar(p));
    EXPECT_EQ(fila()[0], "critical,high");
    pulsar(p->chips()[2]);
    ASSERT_NO_FATAL_FAILURE(guardar(p));
    EXPECT_EQ(fila()[0], "-") << "todas las ofrecidas se guardan como ninguna";
    for (ChipSeveridad* c : p->chips())
        EXPECT_TRUE(c->elegido());
}

TEST_F(PantallaPreferencias, NoMolestarSeEnciendeSiempreDe22a07)
{
    PreferenciasAvisosScreen* p = abrir();
    FilaInterruptor* noMolestar = p->interruptor(u"noMolestar"_s);
    EXPECT_FALSE(p->plegableHoras()->abierto());
    pulsar(noMolestar->interruptor());
    // The folding section opens with an animation, so the hour fields are checked once the fake
    // clock has moved past it.
    _reloj->avanzar(400ms);
    EXPECT_TRUE(p->plegableHoras()->abierto());
    ASSERT_TRUE(p->horaDesde()->isVisible());
    EXPECT_EQ(p->horaDesde()->hora(), QTime(22, 0));
    EXPECT_EQ(p->horaHasta()->hora(), QTime(7, 0));

    // Otra hora en el diálogo de 24 horas.
    pulsar(p->horaDesde());
    _reloj->avanzar(400ms);
    // Looked up from the navigator and not from the screen, because the dialog is opened as
    // something separate on top of it.
    auto* campo = _navegador->findChild<QTimeEdit*>(u"campoHora"_s);
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->displayFormat(), u"HH:mm"_s);
    campo->setTime(QTime(23, 30));
    pulsar(_navegador->findChild<DialogoHora*>()->aceptar());
    _reloj->avanzar(400ms);
    EXPECT_EQ(p->horaDesde()->hora(), QTime(23, 30));

    // Switching off and on again after choosing 23:30 tells a fresh default from a remembered
    // hour: the start has to be 22:00 again.
    pulsar(noMolestar->interruptor());
    _reloj->avanzar(400ms);
    EXPECT_FALSE(p->plegableHoras()->abierto());
    pulsar(noMolestar->interruptor());
    _reloj->avanzar(400ms);
    EXPECT_EQ(p->horaDesde()->hora(), QTime(22, 0)) << "no vuelve la hora de antes";
    EXPECT_EQ(p->horaHasta()->hora(), QTime(7, 0));
    ASSERT_NO_FATAL_FAILURE(guardar(p));
    EXPECT_EQ(fila()[3], "22:00");
}

TEST_F(PantallaPreferencias, ConLosAvisosApagadosLasTarjetasDelMedioSeAtenuanYLaPruebaSigue)
{
    PreferenciasAvisosScreen* p = abrir();
    EXPECT_FALSE(p->atenuadas());
    pulsar(p->interruptor(u"activas"_s)->interruptor());
    _reloj->avanzar(400ms);
    EXPECT_TRUE(p->atenuadas());
    const auto tarjetas = p->tarjetas();
    ASSERT_EQ(tarjetas.size(), 6);
    // Cards 1 to 4 depend on the main switch. Card 0 and card 5 stay enabled, so notices can be
    // turned on again and the test button still works.
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(tarjetas[i]->isEnabled()) << i;
    EXPECT_TRUE(tarjetas[0]->isEnabled());
    EXPECT_TRUE(tarjetas[5]->isEnabled());
    // Un clic en un interruptor atenuado no lo cambia.
    FilaInterruptor* resueltas = p->interruptor(u"resueltas"_s);
    // Disabling a card in Qt also disables its children, so the switch inside ignores the click
    // and keeps its value.
    UtilWidgets::clic(resueltas->interruptor());
    EXPECT_FALSE(resueltas->valor());
    EXPECT_TRUE(conEtiqueta(p, u"No recibirás avisos de alarmas."_s));

    // La prueba sí responde: un fallo se dice bajo el botón, que vuelve a estar activo; después, la frase.
    ServidorBackendPrueba::instancia().forzarRespuesta("/functions/v1/notificacion-prueba", 400);
    pulsar(p->botonPrueba());
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->resultadoPrueba().has_value(); }));
    _reloj->avanzar(400ms);
    EXPECT_EQ(p->resultadoPrueba()->text(), u"No se pudo enviar la prueba."_s);
    EXPECT_TRUE(p->resultadoPrueba()->isVisible());
    pulsar(p->botonPrueba());
    // The result of the failed attempt may still be there after the second click, so having a
    // value is not enough: the wait ends only when the text differs from the failure.
    ASSERT_TRUE(esperarQue([&] {
        return p->controlador()->resultadoPrueba() &&
               p->controlador()->resultadoPrueba() != u"No se pudo enviar la prueba."_s;
    }));
    // Only the beginning is checked, since the rest of the sentence may vary with the result.
    EXPECT_TRUE(p->controlador()->resultadoPrueba()->startsWith(u"Aviso creado."_s));
}

TEST_F(PantallaPreferencias, UnaSilenciadaCuyoNombreNoSeLeeSeLlamaPorSuId)
{
    // Guardada por el backend (sin pasar por las reglas del usuario) y de una instalación que él no ve.
    const std::string ajena = BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.instalaciones (nombre) VALUES ('Pref Ajena') RETURNING id")[0][0];
    BaseDatosPrueba::instancia().consultar("INSERT INTO public.preferencias_notificaciones (usuario_id, "
                                           "instalaciones_silenciadas) VALUES ($1::uuid, "
                                           "ARRAY[$2::bigint]) RETURNING usuario_id",
                                           {_id, ajena});
    PreferenciasAvisosScreen* p = abrir();
    // The row is found by an object name built from the id. For id 12 it is silenciada-12, and its
    // visible label has to read "Instalación 12" because the user cannot read the real name.
    auto* fila = p->findChild<QWidget*>(u"silenciada-"_s + QString::fromStdString(ajena));
    ASSERT_TRUE(fila);
    EXPECT_TRUE(conEtiqueta(fila, u"Instalación "_s + QString::fromStdString(ajena)));
}

TEST_F(PantallaPreferencias, ElSelectorOfreceAlTecnicoSoloLasSuyasConAlarmasYBuscaSinMayusculas)
{
    auto& bd = BaseDatosPrueba::instancia();
    // Gives each installation a cloud identifier, without which the selector does not offer it, as
    // the administrator's test checks. That way only visibility and permission decide here.
    const auto crear = [&](const std::string& nombre) {
        return bd.consultar("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES ($1, "
                            "gen_random_uuid()::text) RETURNING id",
                            {nombre})[0][0];
    };
    const std::string norte = crear("Pref Almacén Norte");
    const std::string sur = crear("Pref Almacén Sur");
    const std::string fuera = crear("Pref Fuera");
    bd.consultar("UPDATE public.usuarios SET instalaciones_visibles_ids = ARRAY[$2, $3] WHERE id = $1::uuid "
                 "RETURNING id",
                 {_id, norte, sur});
    // Norte is both visible and has alarm permission, Sur is visible without permission, and Fuera
    // has permission without being visible. Only Norte meets both conditions, so exactly one is
    // offered.
    for (const std::string& i : {norte, fuera})
        bd.consultar(
            "INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_alarmas) "
            "VALUES ($1::uuid, $2::bigint, true) RETURNING usuario_id",
            {_id, i});
    PreferenciasAvisosScreen* p = abrir();
    pulsar(p->botonSilenciar());
    PickerInstalacion* picker = nullptr;
    // The selector appears and loads after the click, so the lookup is repeated on each try and
    // the null check guards the first ones.
    ASSERT_TRUE(esperarQue([&] {
        picker = _navegador->findChild<PickerInstalacion*>();
        return picker && !picker->cargando();
    }));
    _reloj->avanzar(400ms);
    ASSERT_EQ(picker->ofrecidas().size(), 1);
    EXPECT_EQ(picker->ofrecidas()[0].id, std::stoll(norte));
    EXPECT_TRUE(picker->busqueda()->hasFocus());
    // Matches "Pref Almacén Norte" only if case and outer spaces are ignored: with its trailing
    // space kept, "almacén n " is not part of the name.
    UtilWidgets::teclear(picker->busqueda(), u"  ALMACÉN N "_s);
    ASSERT_EQ(picker->visibles().size(), 1);
    // Sur exists and is visible to the technician, but the search covers only what was offered, so
    // it finds nothing and the empty message shows.
    picker->busqueda()->setText(u"sur"_s);
    EXPECT_TRUE(picker->visibles().isEmpty());
    EXPECT_TRUE(picker->findChild<QLabel*>(u"sinResultados"_s)->isVisible());
    picker->busqueda()->setText(u"norte"_s);
    pulsar(picker->fila(std::stoll(norte)));
    _reloj->avanzar(400ms);
    ASSERT_TRUE(
        esperarQue([&] { return p->findChild<QWidget*>(u"silenciada-"_s + QString::fromStdString(norte)); }));
    // Choosing an installation goes through the same delayed save as the other changes, so the row
    // is read only after it finishes.
    ASSERT_NO_FATAL_FAILURE(guardar(p));
    const auto f = bd.consultar("SELECT array_to_string(instalaciones_silenciadas, ',') FROM "
                                "public.preferencias_notificaciones WHERE usuario_id = $1::uuid",
                                {_id});
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0][0], norte);
}

TEST_F(PantallaPreferencias, ElSelectorOfreceAlAdministradorTodasLasActivasSalvoLasSilenciadas)
{
    auto& bd = BaseDatosPrueba::instancia();
    std::unique_ptr<ClienteBackend> clienteAdmin;
    const std::string admin = nuevaCuenta("pref-admin", "admin", clienteAdmin);
    // This one meets every condition except that it is already silenced, while the next one is not
    // silenced but has no cloud identifier. Each exclusion is thus tested separately.
    const std::string una = bd.consultar(
        "INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES ('Pref Admin Una', "
        "gen_random_uuid()::text) RETURNING id")[0][0];
    const std::string sinCloud = bd.consultar(
        "INSERT INTO public.instalaciones (nombre) VALUES ('Pref Admin Sin cloud') RETURNING id")[0][0];
    bd.consultar(
        "INSERT INTO public.preferencias_notificaciones (usuario_id, instalaciones_silenciadas) VALUES "
        "($1::uuid, ARRAY[$2::bigint]) RETURNING usuario_id",
        {admin, una});
    PreferenciasAvisosRepositorio repo(clienteAdmin.get());
    _navegador = std::make_unique<Navegador>();
    // Uses the administrator's own repository and id, not the fixture's account. The last argument
    // lists the installations already silenced, to be left out.
    auto* picker = new PickerInstalacion(&repo, QString::fromStdString(admin), {std::stoll(una)});
    _navegador->empujar(picker, Transicion::ninguna());
    UtilWidgets::mostrar(_navegador.get(), QSize(440, 560));
    ASSERT_TRUE(esperarQue([&] { return !picker->cargando(); }));
    // The expected number is counted in the database with the same conditions, because other tests
    // leave installations there and a fixed figure would depend on what ran before.
    const auto total = bd.consultar("SELECT count(*) FROM public.instalaciones WHERE NOT baja AND "
                                    "cloud_dravium_uuid IS NOT NULL AND id <> $1::bigint",
                                    {una});
    EXPECT_EQ(std::to_string(picker->ofrecidas().size()), total[0][0]);
    for (const auto& i : picker->ofrecidas()) {
        EXPECT_NE(i.id, std::stoll(una));
        EXPECT_NE(i.id, std::stoll(sinCloud));
    }
    // The selector holds a pointer to repo, a local that dies at the end of this test, before
    // TearDown() runs. The navigator and its selector have to go first.
    _navegador.reset();
}

TEST(TarjetaAjustesNotificaciones, ConElPunteroEncimaSeRealzaYUnClicAbreLasPreferencias)
{
    // Declared before the navigator so that it outlives the widgets and their animations, the same
    // order the fixture keeps.
    RelojFalso reloj(QDateTime::currentDateTimeUtc());
    Navegador navegador;
    auto* pagina = new QWidget;
    auto* columna = new QVBoxLayout(pagina);
    auto* tarjeta = new TarjetaAjustesNotificaciones;
    columna->addWidget(tarjeta);
    columna->addStretch(1);
    navegador.empujar(pagina, Transicion::ninguna());
    UtilWidgets::mostrar(&navegador, QSize(900, 900));
    EXPECT_EQ(tarjeta->cursor().shape(), Qt::PointingHandCursor);
    // Enter and leave events are sent by hand, so the highlight does not depend on where a real
    // pointer is. Each one starts an animation that the 300 ms advance takes to its end, 1.0 and
    // then 0.0.
    QEnterEvent entra(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(tarjeta, &entra);
    reloj.avanzar(300ms);
    EXPECT_DOUBLE_EQ(tarjeta->encima(), 1.0);
    QEvent sale(QEvent::Leave);
    QCoreApplication::sendEvent(tarjeta, &sale);
    reloj.avanzar(300ms);
    EXPECT_DOUBLE_EQ(tarjeta->encima(), 0.0);

    UtilWidgets::clic(tarjeta);
    reloj.avanzar(600ms);
    // The card receives no navigator from the test; finding the screen under this one shows that
    // the click opened it in the navigator containing the card.
    auto* preferencias = navegador.findChild<PreferenciasAvisosScreen*>();
    ASSERT_TRUE(preferencias) << "el clic no abre las preferencias";
    EXPECT_TRUE(preferencias->isVisible());
    // Sin sesión en el cliente de la aplicación no hay qué cargar: lo dice.
    ASSERT_TRUE(esperarQue([&] { return preferencias->controlador()->errorCarga(); }));
}

} // namespace PreferenciasAvisosScreenTest
