// La pantalla de avisos de cobertura y el diálogo del resumen en offscreen, contra el servidor de pruebas y
// con el reloj del proyecto falso: la cuenta y las tarjetas de los cambios, el acuse que saca la tarjeta y
// llega a la fila y a las demás copias del registro, el "Todo al día" tras el último; el botón del correo
// solo para un administrador; y en el diálogo la carga, la cuenta atrás que corre con el reloj, los días no
// válidos, el intervalo guardado, una dirección mal escrita, una repetida, quitarla y enviar sin pendientes.

#include "ApoyoAvisos.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Compartido/Tarjeta.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificacionesConfigDialog.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificacionesRepositorio.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificationScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/PiezasNotificaciones.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Transicion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PantallasAvisosTest {

using namespace ApoyoAvisos;
using Json = nlohmann::ordered_json;

// Drives the coverage-notice page and the summary dialog as a user would, then checks what they
// show and what ends up in the database. A test signs in with entrar, may prepare rows by SQL,
// opens its widget through abrir, and clicks or types on children it finds by object name. Server
// answers arrive later, so tests wait with esperarQue on the widget's own state before they check
// a result. Time comes from the fake clock, which a test moves with avanzar, so animations and the
// countdown give the same result on each run.
class PantallasAvisosServidor : public testing::Test
{
protected:
    static void SetUpTestSuite() { crearCuentas(); }
    // The whole second matters to the countdown test. With the clock at 10:00:00.400 and a send
    // time stored as 08:00:00, 21h 59m 59.6s would remain, and the label would read 21h 59m where
    // 22h 0m is expected.
    void SetUp() override
    {
        // En un segundo entero, como guarda el servidor el último envío.
        reloj = std::make_unique<RelojFalso>(
            QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC));
        limpiar();
    }
    // Goes from the outside in: pages hold a raw pointer to the repository, which was built on a
    // raw pointer to the client, so neither may go before its user. The clock goes last because
    // the widgets read it. This also runs when an ASSERT cuts a test short.
    void TearDown() override
    {
        navegador.reset();
        repositorio.reset();
        cliente.reset();
        reloj.reset();
    }
    // Has to come before abrir in a test, since the page constructors are handed
    // repositorio.get(), which is null until this has run.
    void entrar(const char* correo)
    {
        cliente = sesion(correo);
        repositorio = std::make_unique<NotificacionesRepositorio>(cliente.get());
    }
    // Returns the page with its own type so that the test can call its methods. Without a
    // transition the page is in place at once, and the fake clock needs no advance before the
    // first check.
    template <typename W> W* abrir(W* pagina, QSize tamano)
    {
        navegador = std::make_unique<Navegador>();
        navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), tamano);
        return pagina;
    }
    // Builds the card from the row as JSON, so it reflects the table at the moment of the call;
    // any UPDATE a test needs has to come first.
    static Tarjeta leida(const std::string& id)
    {
        const auto f = sql("SELECT row_to_json(i)::text FROM public.instalaciones i WHERE id = $1", {id});
        return Tarjeta::desdeMapa(Json::parse(f.at(0).at(0))).valor();
    }
    // Needs abrir first, because it reads the navigator's overlay. It gathers the labels of all
    // message cards still showing, so an earlier message can be in the list too and tests ask with
    // contains, not equality. Labels of one character or none are left out.
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }
    // Los "Marcar como visto" que se ven (los de las tarjetas quitadas se borran más tarde).
    static QList<QPushButton*> visibles(QWidget* w)
    {
        QList<QPushButton*> r;
        for (auto* b : w->findChildren<QPushButton*>(u"marcarVisto"_s))
            if (b->isVisibleTo(w))
                r << b;
        return r;
    }
    // Visibility is judged relative to w, so labels hidden inside it are skipped whatever the
    // state of w itself. Tests compare the whole list, so the order of the labels counts.
    static QStringList textos(QWidget* w, const QString& nombre)
    {
        QStringList r;
        for (auto* l : w->findChildren<QLabel*>(nombre))
            if (l->isVisibleTo(w))
                r << l->text();
        return r;
    }

    std::unique_ptr<RelojFalso> reloj;
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<NotificacionesRepositorio> repositorio;
    std::unique_ptr<Navegador> navegador;
};

TEST_F(PantallasAvisosServidor, ConfirmarSacaLaTarjetaGuardaElAcuseYAcabaEnTodoAlDia)
{
    entrar(correoTecnico);
    const std::string vencida = instalacion("Cámara vencida", 800, 10);
    const std::string doble = instalacion("Obrador doble", 740, 1);
    const std::string alDia = instalacion("Tienda al día", 10, 10);
    // With maintenance recorded as inactive and renewed one day ago, this installation has two
    // changes at once: the guarantee that ran out and the maintenance that began.
    sql("UPDATE public.instalaciones SET mantenimientoanterior = false WHERE id = $1 RETURNING id", {doble});
    for (const auto& id : {vencida, doble, alDia})
        BaseDatosPrueba::instancia().verInstalacion(correoTecnico, id);
    // Read after the UPDATE above, or the second card would lack its maintenance change. The third
    // has both coverages in force and must not be listed.
    const QList<Tarjeta> tarjetas{leida(vencida), leida(doble), leida(alDia)};
    auto* p = abrir(new NotificationScreen(tarjetas, repositorio.get()), QSize(640, 900));
    UtilWidgets::procesar();

    // Counts cards, not change lines: the two cards show three lines between them.
    EXPECT_EQ(textos(p, u"cuentaAvisos"_s), QStringList{u"2 cambios pendientes"_s});
    QStringList nombres;
    for (auto* n : p->findChildren<PiezasNotificaciones::EtiquetaCortada*>(u"nombreAviso"_s))
        nombres << n->texto();
    EXPECT_EQ(nombres, (QStringList{u"Cámara vencida"_s, u"Obrador doble"_s}));
    const auto cambios = textos(p, u"textoCambio"_s);
    EXPECT_EQ(cambios, (QStringList{u"Activa → Expirada"_s, u"Activa → Expirada"_s, u"Expirado → Activo"_s}));
    // The guarantee lasts two years, so 800 days leave about 70 since its end, and 70 / 30 gives 2
    // months. The second card takes the later of its two ends, that of the maintenance, which is
    // still ahead, so it reads as a moment ago.
    EXPECT_EQ(textos(p, u"tiempoDesde"_s), (QStringList{u"hace 2 meses"_s, u"hace un momento"_s}));
    // The button is built for a technician too and merely hidden; findChild has to find it for
    // this check to work.
    EXPECT_FALSE(p->findChild<QPushButton*>(u"avisosPorEmail"_s)->isVisibleTo(p)) << "el técnico no es admin";

    auto botones = visibles(p);
    ASSERT_EQ(botones.size(), 2);
    UtilWidgets::clic(botones[0]);
    // Both conditions are needed: the card leaving the list doesn't show that the write is over,
    // and the row is read right after.
    ASSERT_TRUE(
        esperarQue([&] { return p->tarjetasCambio().size() == 1 && !p->confirmando(std::stoll(vencida)); }));
    // The acknowledgement stores the present state of both coverages, not just the one that
    // changed: guarantee expired, maintenance in force since its renewal 10 days ago.
    EXPECT_EQ(sql("SELECT garantiaanterior::text, mantenimientoanterior::text FROM public.instalaciones "
                  "WHERE id = $1",
                  {vencida}),
              (Filas{{"false", "true"}}));
    EXPECT_FALSE(tarjetas[0].cambioEstado()) << "el acuse es del registro: la copia de quien abrió lo ve";
    EXPECT_EQ(textos(p, u"cuentaAvisos"_s), QStringList{u"1 cambio pendiente"_s});

    UtilWidgets::procesar();
    // Looked up again because the earlier list still points at the button of the card just
    // removed.
    botones = visibles(p);
    ASSERT_EQ(botones.size(), 1) << "la tarjeta confirmada ya no está";
    UtilWidgets::clic(botones[0]);
    ASSERT_TRUE(
        esperarQue([&] { return p->tarjetasCambio().isEmpty() && !p->confirmando(std::stoll(doble)); }));
    // La cabecera se pliega y la lista se cruza con el vacío en 250 ms.
    reloj->avanzar(300ms);
    UtilWidgets::procesar();
    EXPECT_FALSE(p->animando());
    EXPECT_FALSE(p->findChild<QWidget*>(u"cabeceraAvisos"_s)->isVisibleTo(p));
    EXPECT_TRUE(p->findChild<QWidget*>(u"estadoVacio"_s)->isVisibleTo(p));
    EXPECT_EQ(sql("SELECT garantiaanterior::text, mantenimientoanterior::text FROM public.instalaciones "
                  "WHERE id = $1",
                  {doble}),
              (Filas{{"false", "true"}}));
}

TEST_F(PantallasAvisosServidor, UnAcuseQueLasReglasNoDejanSaleIgualDeLaLista)
{
    // El técnico no ve la instalación: la fila no cambia, pero en memoria queda vista (vuelve al releer).
    entrar(correoTecnico);
    // Unlike in the test above, verInstalacion isn't called, so the technician's account has no
    // access to this row.
    const std::string ajena = instalacion("Ajena", 800, 10);
    auto* p = abrir(new NotificationScreen({leida(ajena)}, repositorio.get(), false), QSize(640, 700));
    UtilWidgets::procesar();
    const auto botones = visibles(p);
    ASSERT_EQ(botones.size(), 1);
    UtilWidgets::clic(botones[0]);
    ASSERT_TRUE(esperarQue([&] { return p->tarjetasCambio().isEmpty(); }));
    // The value was null from the start and still gave a card: an expired guarantee with nothing
    // recorded counts as a change. Still null here means the write didn't reach the row.
    EXPECT_EQ(sql("SELECT coalesce(garantiaanterior::text, 'null') FROM public.instalaciones WHERE id = $1",
                  {ajena}),
              (Filas{{"null"}}));
}

TEST_F(PantallasAvisosServidor, ElAdministradorVeAvisosPorEmail)
{
    entrar(correoAdmin);
    auto* p = abrir(new NotificationScreen({}, repositorio.get()), QSize(640, 700));
    // The role isn't known when the page opens, so the button can be checked only once esAdmin
    // turns true.
    ASSERT_TRUE(esperarQue([&] { return p->esAdmin(); }));
    EXPECT_TRUE(p->findChild<QPushButton*>(u"avisosPorEmail"_s)->isVisibleTo(p));
    EXPECT_TRUE(p->findChild<QWidget*>(u"estadoVacio"_s)->isVisibleTo(p));
}

TEST_F(PantallasAvisosServidor, ElDialogoCuentaAtrasGuardaYGestionaLosDestinatarios)
{
    entrar(correoAdmin);
    // Sent two hours ago with an interval of 24 hours, which leaves exactly 22h 0m. The same 24
    // hours appear as 1 in the days field.
    const QDateTime envio = reloj->ahora().addSecs(-2 * 3600);
    sql("UPDATE public.planificacion_notif_config SET ultimo_envio = to_timestamp($1::bigint) RETURNING id",
        {std::to_string(envio.toSecsSinceEpoch())});
    auto* d = abrir(new NotificacionesConfigDialog(repositorio.get()), QSize(460, 640));
    ASSERT_TRUE(esperarQue([&] { return !d->cargando(); }));
    UtilWidgets::procesar();
    auto* dias = d->findChild<QLineEdit*>(u"campoDias"_s);
    auto* cuenta = d->findChild<QLabel*>(u"cuentaAtras"_s);
    EXPECT_EQ(dias->text(), u"1"_s);
    EXPECT_EQ(cuenta->text(), u"Próximo envío automático: 22h 0m"_s);
    // One second less leaves 21h 59m 59s; the label drops the seconds while there are hours to
    // show.
    reloj->avanzar(1s);
    EXPECT_EQ(cuenta->text(), u"Próximo envío automático: 21h 59m"_s);
    EXPECT_TRUE(d->findChild<QWidget*>(u"sinDestinatarios"_s));

    // Zero is refused on the spot, with no request, so the message can be checked without waiting.
    dias->setText(u"0"_s);
    UtilWidgets::clic(d->findChild<QPushButton*>(u"guardarIntervalo"_s));
    EXPECT_TRUE(mensajes().contains(u"Introduce un número de días válido"_s));
    // Emptied first so that the typed keys don't join the rejected 0. The spaces around the 7 are
    // trimmed, and 7 days are stored as 7 * 24 = 168 hours.
    dias->clear();
    UtilWidgets::teclear(dias, u" 7 "_s);
    UtilWidgets::clic(d->findChild<QPushButton*>(u"guardarIntervalo"_s));
    ASSERT_TRUE(esperarQue([&] { return !d->guardando() && d->intervaloHoras() == 168; }));
    EXPECT_TRUE(mensajes().contains(u"Intervalo actualizado"_s));
    EXPECT_EQ(sql("SELECT intervalo_horas::text FROM public.planificacion_notif_config"), (Filas{{"168"}}));

    auto* correo = d->findChild<QLineEdit*>(u"campoCorreo"_s);
    // Refused because the domain has no dot. Enter takes the same path as the add button, and the
    // count below shows that nothing was inserted.
    UtilWidgets::teclear(correo, u"ana@velmora"_s);
    UtilWidgets::tecla(correo, Qt::Key_Return);
    EXPECT_TRUE(mensajes().contains(u"Introduce un email válido"_s));
    EXPECT_EQ(sql("SELECT count(*)::text FROM public.planificacion_notif_emails"), (Filas{{"0"}}));
    correo->clear();
    UtilWidgets::teclear(correo, u"ana@velmora.test"_s);
    UtilWidgets::clic(d->findChild<QPushButton*>(u"anadirCorreo"_s));
    ASSERT_TRUE(esperarQue([&] { return !d->anadiendo() && d->destinatarios().size() == 1; }));
    EXPECT_TRUE(correo->text().isEmpty());
    UtilWidgets::teclear(correo, u"ana@velmora.test"_s);
    UtilWidgets::clic(d->findChild<QPushButton*>(u"anadirCorreo"_s));
    // The list stays at one recipient when the address is a duplicate, so its size can't tell when
    // the answer has come; anadiendo can.
    ASSERT_TRUE(esperarQue([&] { return !d->anadiendo(); }));
    EXPECT_TRUE(mensajes().contains(u"No se pudo añadir (¿ya existe?)"_s));
    EXPECT_EQ(correo->text(), u"ana@velmora.test"_s) << "el campo guarda lo escrito";
    EXPECT_EQ(d->destinatarios().size(), 1);

    // Lets the recipient's row be laid out before its remove button is clicked.
    UtilWidgets::procesar();
    UtilWidgets::clic(d->findChild<QPushButton*>(u"quitarDestinatario"_s));
    ASSERT_TRUE(esperarQue([&] { return d->destinatarios().isEmpty(); }));
    EXPECT_EQ(sql("SELECT count(*)::text FROM public.planificacion_notif_emails"), (Filas{{"0"}}));

    // Comes last on purpose: with the recipients gone again, the server answers that nothing was
    // sent, which shows as a notice.
    UtilWidgets::clic(d->findChild<QPushButton*>(u"enviarAhora"_s));
    ASSERT_TRUE(esperarQue([&] { return !d->enviando(); }));
    EXPECT_TRUE(mensajes().contains(u"No se envió: revisa que haya emails configurados"_s));
}

TEST_F(PantallasAvisosServidor, UnaDireccionLargaSeCortaConPuntosSuspensivos)
{
    entrar(correoAdmin);
    // 80 letters plus 13 characters of domain make 93, too wide for a dialog of 460 pixels. The
    // row is inserted before the dialog opens, so its first load brings it.
    const std::string larga = std::string(80, 'a') + "@velmora.test";
    sql("INSERT INTO public.planificacion_notif_emails (email) VALUES ($1) RETURNING id", {larga});
    auto* d = abrir(new NotificacionesConfigDialog(repositorio.get()), QSize(460, 640));
    ASSERT_TRUE(esperarQue([&] { return !d->cargando(); }));
    // The label gets its final width from the layout, and what it cuts depends on that width.
    UtilWidgets::procesar();
    auto* etiqueta = d->findChild<PiezasNotificaciones::EtiquetaCortada*>(u"correoDestinatario"_s);
    ASSERT_TRUE(etiqueta);
    EXPECT_TRUE(etiqueta->visible().endsWith(u"…"_s)) << etiqueta->visible().toStdString();
    // Measured with the label's own font, so the check holds whatever font the machine uses; the
    // ellipsis has to fit as well.
    EXPECT_LE(etiqueta->fontMetrics().horizontalAdvance(etiqueta->visible()), etiqueta->width());
}

} // namespace PantallasAvisosTest
