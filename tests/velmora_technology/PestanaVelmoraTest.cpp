// La pestaña de alarmas del producto sin pantalla (offscreen) contra el backend de pruebas: las secciones
// con las reglas propias y las que avisan al usuario, la columna de avisos que recibe en vivo el estado que
// escribe la función del devstack, las disposiciones alrededor de cada ancho, una pausa que falla y devuelve
// el interruptor, y las confirmaciones de borrar y dejar de recibir (cancelar no hace nada).

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/VelmoraTechnologyScreen.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/PiezasAvisosVelmora.h"
#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace PestanaVelmora;

namespace PestanaVelmoraTest {

const std::string clave = "Secreto-1";

// Gives the first column of the first row, or an empty string when the query returns no rows. The
// writes go through here too, so they end in RETURNING to have a row to give back. Where an id is
// expected, std::stoll throws on the empty string, so a failed insert stops the test instead of
// carrying on with id 0.
std::string uno(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto filas = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return filas.empty() || filas[0].empty() ? std::string() : filas[0][0];
}

// Each test writes its rules straight into the database and then calls abrir(), which starts the
// service and builds the tab. The database outlives the fixture, so the names carry a suffix of
// their own and TearDown removes the rules. Only _yo signs in; what _otra owns is written by SQL.
class Pestana : public testing::Test
{
protected:
    void SetUp() override
    {
        // Static because gtest builds a new fixture object for each test, and a member would start
        // again at 1. With the process id it gives suffixes such as 4711-1 and 4711-2, so neither
        // two tests nor two runs at once share a mail or an installation name.
        static int n = 0;
        const std::string s = std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++n);
        auto& servidor = ServidorBackendPrueba::instancia();
        _instalacion = std::stoll(uno("INSERT INTO public.instalaciones (nombre) VALUES ($1) RETURNING id",
                                      {"Cámaras Norte " + s}));
        _nombreInstalacion = QString::fromStdString("Cámaras Norte " + s);
        _correo = "pestana-yo-" + s + "@velmora.test";
        _yo = servidor.crearUsuario(_correo, clave);
        // The array travels as text in PostgreSQL's literal form: for installation 12 the
        // parameter is {12}, which the cast turns into a one-element text[].
        uno("UPDATE public.usuarios SET instalaciones_visibles_ids = $2::text[] WHERE id = $1::uuid "
            "RETURNING 1",
            {_yo, "{" + std::to_string(_instalacion) + "}"});
        _otra = servidor.crearUsuario("pestana-otra-" + s + "@velmora.test", clave);
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        // If the sign-in fails, the ASSERT leaves SetUp before the service exists. gtest then
        // skips the test body but still runs TearDown, which is why that one checks _servicio
        // before stopping it.
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(_correo),
                                                                         QString::fromStdString(clave)))
                        .ok());
        _servicio = std::make_unique<AlarmasVelmoraServicio>(_cliente.get());
    }

    void TearDown() override
    {
        // The tab was given a bare pointer to the service, so the widgets go first. From here on
        // _pestana dangles.
        _navegador.reset();
        // Waits for the stop to finish while the client, which the service holds by bare pointer,
        // is still alive; _cliente is only destroyed with the fixture, after TearDown.
        if (_servicio)
            QCoro::waitFor(_servicio->detener());
        // deleteLater only posts an event, and outside a running event loop it has to be delivered
        // explicitly. There are several rounds because handling one batch can post further
        // deletions, and all this comes before the service is destroyed.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        _servicio.reset();
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.alarmas_velmora WHERE creador_id IN ('" +
                                              _yo + "', '" + _otra + "')");
    }

    // Inserts a rule "greater than 5 °C" on a fixed control and returns its id. Being the creator
    // is what puts it under the user's own alarms; a rule of _otra needs avisarA() as well to
    // appear in the tab.
    qint64 regla(const std::string& creador, const std::string& nombre, bool activa = true)
    {
        return std::stoll(
            uno("INSERT INTO public.alarmas_velmora (creador_id, nombre, instalacion_id, "
                "parametro_id, control_uuid, control_nombre, parametro_nombre, unidad, condicion, "
                "valor, activa) VALUES ($1::uuid, $2, $3::bigint, 11, 'c-1', 'Cámara 1', "
                "'Temperatura', '°C', 'mayor', 5, $4::boolean) RETURNING id",
                {creador, nombre, std::to_string(_instalacion), activa ? "true" : "false"}));
    }
    void avisarA(qint64 alarma, const std::string& usuario)
    {
        // There is no column list, so the values depend on the table's column order: first the
        // alarm, then the user.
        uno("INSERT INTO public.alarmas_velmora_destinatarios VALUES ($1::bigint, $2::uuid) RETURNING 1",
            {std::to_string(alarma), usuario});
    }
    // Lo que haría el comprobador del backend: la regla salta en un equipo.
    void disparar(qint64 alarma, const std::string& equipo, double valor)
    {
        // The control's uuid is derived from its name, so "Puerta muelle" is always "uuid-Puerta
        // muelle": the same name means the same device, and another name a different one.
        uno("SELECT devstack.disparar_alarma_velmora($1::bigint, $2::bigint, $3, $4, $5::double precision)",
            {std::to_string(alarma), std::to_string(_instalacion), "uuid-" + equipo, equipo,
             std::to_string(valor)});
    }

    // Call it inside ASSERT_NO_FATAL_FAILURE: the ASSERT in here only returns from this method,
    // and without the wrapper the test would go on with _pestana still null.
    void abrir(QSize tamano = {1300, 900}, std::function<void(qint64)> abrirInstalacion = {})
    {
        QCoro::waitFor(_servicio->iniciar(QString::fromStdString(_yo)));
        // Loaded is not enough: a change written before the service is listening might never
        // arrive live, and a test that fires a rule right after opening would wait in vain.
        ASSERT_TRUE(esperarQue([this] { return _servicio->cargado() && _servicio->escuchando(); }));
        _navegador = std::make_unique<Navegador>();
        _navegador->resize(tamano);
        _pestana = new VelmoraTechnologyScreen(std::move(abrirInstalacion), nullptr, _servicio.get());
        _navegador->empujar(_pestana, Transicion::ninguna());
        _navegador->show();
        QCoreApplication::processEvents();
    }

    // Searches the current cards on every call, and the tests ask again after a change instead of
    // keeping the pointer. Null means the rule has no card, which several tests expect.
    TarjetaAlarma* tarjeta(qint64 id) const
    {
        for (auto* t : _pestana->tarjetas())
            if (t->alarma().id == id)
                return t;
        return nullptr;
    }
    QStringList secciones() const
    {
        QStringList s;
        // isHidden() looks only at the label's own flag, not at whether its parents are on screen.
        // The order is the one in which findChildren walks the object tree, not the position on
        // screen.
        for (auto* l : _pestana->findChildren<QLabel*>(u"seccionAlarmas"_s))
            if (!l->isHidden())
                s << l->text();
        return s;
    }
    QList<FilaAvisoVelmora*> filasAvisos() const { return _pestana->findChildren<FilaAvisoVelmora*>(); }
    // The overlay can hold other entries, such as dialogs, so only those with the snack bar's
    // object name count. Labels of one character or none are skipped, so that first() is the
    // message itself.
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : _navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }
    // El diálogo abierto (uno que se cierra puede quedar un momento, ya oculto).
    MarcoDialogoEditor* dialogo() const
    {
        for (auto* d : _navegador->findChildren<MarcoDialogoEditor*>())
            if (d->isVisible() && d->opciones().titulo != QString())
                return d;
        return nullptr;
    }
    bool existe(qint64 id) const
    {
        // Asks the database and not the screen, so a card that has merely disappeared does not
        // pass for a deleted rule.
        return !uno("SELECT 1 FROM public.alarmas_velmora WHERE id = $1::bigint", {std::to_string(id)})
                    .empty();
    }

    qint64 _instalacion = 0;
    QString _nombreInstalacion;
    std::string _correo;
    std::string _yo;
    std::string _otra;
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<AlarmasVelmoraServicio> _servicio;
    std::unique_ptr<Navegador> _navegador;
    // Null until abrir() and valid only while _navegador lives.
    VelmoraTechnologyScreen* _pestana = nullptr;
};

} // namespace PestanaVelmoraTest

using namespace PestanaVelmoraTest;

TEST_F(Pestana, SinReglasEnsenaElVacio)
{
    ASSERT_NO_FATAL_FAILURE(abrir());
    EXPECT_TRUE(_pestana->findChild<QWidget*>(u"vacioAlarmas"_s));
    EXPECT_TRUE(_pestana->findChild<QAbstractButton*>(u"crearPrimeraAlarma"_s));
    EXPECT_TRUE(_pestana->tarjetas().isEmpty());
    // La explicación se lee entera en el ancho de la ventana y en el de un portátil estrecho: la etiqueta
    // que parte líneas tiene el alto de su texto en el ancho que le toca.
    for (const int ancho : {1300, 520}) {
        // The two widths fall on either side of the 700 px limit below which the tab turns
        // compact, so both layouts are measured.
        _navegador->resize(ancho, 900);
        QCoreApplication::processEvents();
        auto* texto = _pestana->findChild<QLabel*>(u"textoVacioAlarmas"_s);
        ASSERT_TRUE(texto);
        EXPECT_GE(texto->height(), texto->heightForWidth(texto->width())) << "cortada a " << ancho << " px";
        // The label's right edge, translated to the tab's coordinates, must not pass the tab's
        // width; otherwise the text would be cut at the side even with enough height.
        EXPECT_LE(texto->mapTo(_pestana, QPoint(texto->width(), 0)).x(), _pestana->width());
    }
}

TEST_F(Pestana, SeccionesYAvisosQueLleganEnVivo)
{
    const qint64 mia = regla(_yo, "Frío en cámara");
    const qint64 suya = regla(_otra, "Puerta abierta");
    avisarA(suya, _yo);
    // Without avisarA() this rule must get no card, and the header must count 2 alarms and not 3.
    const qint64 ajena = regla(_otra, "No me avisa");
    std::vector<qint64> abiertas;
    ASSERT_NO_FATAL_FAILURE(abrir({1300, 900}, [&](qint64 id) { abiertas.push_back(id); }));
    EXPECT_EQ(secciones(), (QStringList{u"MIS ALARMAS"_s, u"ME AVISAN"_s}));
    ASSERT_TRUE(tarjeta(mia) && tarjeta(suya));
    EXPECT_EQ(tarjeta(ajena), nullptr);
    EXPECT_TRUE(tarjeta(mia)->interruptor());
    EXPECT_EQ(tarjeta(suya)->interruptor(), nullptr) << "una regla de otro no se pausa desde aquí";
    EXPECT_EQ(tarjeta(suya)->entradasMenu(), QStringList{u"Dejar de recibir avisos"_s});
    EXPECT_TRUE(filasAvisos().isEmpty());
    EXPECT_TRUE(_pestana->findChild<QWidget*>(u"columnaAvisos"_s));
    EXPECT_EQ(_pestana->findChild<QLabel*>(u"numeroAlarmas"_s)->text(), u"2 alarmas"_s);

    // Lo que cambia se anima desde lo que se veía, mirado en cuanto la pestaña se redibuja: la tarjeta que
    // pasa a avisar (y no la otra) y la cuenta de avisos que aparece en la cabecera de la columna.
    std::optional<double> tarjetaAlLlegar;
    std::optional<double> otraAlLlegar;
    std::optional<double> cuentaAlLlegar;
    // Reads the values inside the signal, because by the time esperarQue returns the animations
    // may have advanced. The condition lets through only a signal at which the card already shows
    // the fired state and the count exists, and !tarjetaAlLlegar keeps the first such reading.
    QObject::connect(_servicio.get(), &AlarmasVelmoraServicio::reglasCambiadas, _pestana, [&] {
        auto* cuenta = _pestana->findChild<ContadorAvisosVelmora*>(u"numeroAvisos"_s);
        if (!tarjetaAlLlegar && tarjeta(suya) && tarjeta(suya)->alarma().disparada() && cuenta) {
            tarjetaAlLlegar = tarjeta(suya)->cambioEstado();
            otraAlLlegar = tarjeta(mia)->cambioEstado();
            cuentaAlLlegar = cuenta->cambio();
        }
    });

    // El comprobador salta en la regla de la otra persona: llega en vivo, sin refrescar a mano.
    disparar(suya, "Puerta muelle", 1);
    // The long limit covers the whole trip: the row is written in the database, the backend
    // announces it, the service receives it and the tab adds the line.
    ASSERT_TRUE(esperarQue([this] { return filasAvisos().size() == 1; }, 15000))
        << "el aviso no llega a la columna";
    FilaAvisoVelmora* f = filasAvisos().first();
    EXPECT_EQ(f->lineas().value(0), u"Puerta abierta"_s);
    EXPECT_EQ(f->lineas().value(1), _nombreInstalacion + u" › Puerta muelle"_s);
    EXPECT_EQ(f->lineas().value(3), u"Desde ahora mismo"_s);
    EXPECT_EQ(_pestana->findChild<QLabel*>(u"avisandoAlarmas"_s)->text(), u"1 avisando"_s);
    // Las disparadas van primero: "ME AVISAN" sigue detrás de "MIS ALARMAS".
    EXPECT_EQ(secciones(), (QStringList{u"MIS ALARMAS"_s, u"ME AVISAN"_s}));
    EXPECT_EQ(tarjeta(suya)->findChild<QLabel*>(u"estadoAlarma"_s)->text(), u"Avisando ahora mismo"_s);
    ASSERT_TRUE(tarjetaAlLlegar && otraAlLlegar && cuentaAlLlegar);
    // cambioEstado() runs from 0.0, just changed, to 1.0, at rest. The fired card must be caught
    // at 0.0 and the untouched one at 1.0; further down the first is awaited until it reaches 1.0.
    EXPECT_EQ(*tarjetaAlLlegar, 0.0) << "la tarjeta que pasa a avisar no se anima";
    EXPECT_EQ(*otraAlLlegar, 1.0) << "la tarjeta que no cambió se anima";
    EXPECT_EQ(*cuentaAlLlegar, 0.0) << "la cuenta que aparece no crece";
    EXPECT_TRUE(esperarQue([&] { return tarjeta(suya)->cambioEstado() == 1.0; }));
    ASSERT_TRUE(f->tocable());
    QTest::mouseClick(f, Qt::LeftButton);
    // Comparing the whole vector also checks that one click calls the callback exactly once.
    EXPECT_EQ(abiertas, std::vector<qint64>{_instalacion});
}

TEST_F(Pestana, SinEnlacesLasFilasDeAvisoNoResponden)
{
    const qint64 mia = regla(_yo, "Frío en cámara");
    // It fires before abrir(), so the notice comes with the initial load and the row can be
    // checked without waiting.
    disparar(mia, "Cámara 1", 9);
    ASSERT_NO_FATAL_FAILURE(abrir());
    ASSERT_EQ(filasAvisos().size(), 1);
    EXPECT_FALSE(filasAvisos().first()->tocable());
    EXPECT_EQ(secciones(), QStringList{u"MIS ALARMAS"_s});
}

TEST_F(Pestana, DisposicionesAlrededorDeCadaAncho)
{
    regla(_yo, "Frío en cámara");
    ASSERT_NO_FATAL_FAILURE(abrir());
    const struct
    {
        int ancho;
        bool compacta;
        // Each limit is tested on its last and first pixel: 699 is compact and 700 is not, 979 has
        // one column and 980 has two. 1600 checks that nothing changes further up.
        bool dosColumnas;
    } casos[] = {{699, true, false},
                 {700, false, false},
                 {979, false, false},
                 {980, false, true},
                 {1600, false, true}};
    for (const auto& c : casos) {
        _navegador->resize(c.ancho, 900);
        QCoreApplication::processEvents();
        EXPECT_EQ(_pestana->compacta(), c.compacta) << c.ancho;
        EXPECT_EQ(_pestana->barra()->compacta(), c.compacta) << c.ancho;
        EXPECT_EQ(_pestana->dosColumnas(), c.dosColumnas) << c.ancho;
        // En una columna los avisos van bajo el resumen; en dos, a la derecha.
        auto* resumen = _pestana->findChild<QWidget*>(u"resumenAlarmas"_s);
        auto* avisos = _pestana->findChild<QWidget*>(u"columnaAvisos"_s);
        ASSERT_TRUE(resumen && avisos);
        const QPoint r = resumen->mapTo(_pestana, QPoint());
        const QPoint a = avisos->mapTo(_pestana, QPoint());
        // The -1 allows the columns to touch but not to overlap: with the summary at x = 20 and
        // 600 wide, the notices must start at 620 or beyond.
        if (c.dosColumnas)
            EXPECT_GT(a.x(), r.x() + resumen->width() - 1) << c.ancho;
        else
            EXPECT_GT(a.y(), r.y()) << c.ancho;
    }
}

TEST_F(Pestana, UnaPausaQueFallaDevuelveElInterruptor)
{
    const qint64 mia = regla(_yo, "Frío en cámara");
    ASSERT_NO_FATAL_FAILURE(abrir());
    ASSERT_TRUE(tarjeta(mia) && tarjeta(mia)->interruptor());
    EXPECT_TRUE(tarjeta(mia)->interruptor()->isChecked());
    // La sesión se acaba por detrás: el cambio lo rechaza el backend.
    ASSERT_TRUE(esperar(_cliente->auth()->cerrarSesion(AlcanceCierre::Local)).ok());
    tarjeta(mia)->interruptor()->click();
    // Looked at straight after click(), before waiting on the event loop, so the backend's answer
    // cannot have been handled yet. Once the error message appears, the switch must be on again.
    EXPECT_FALSE(tarjeta(mia)->interruptor()->isChecked()) << "el interruptor cambia en el acto";
    ASSERT_TRUE(esperarQue([this] { return !mensajes().isEmpty(); }));
    EXPECT_TRUE(mensajes().first().startsWith(u"No se pudo pausar la alarma: "_s))
        << mensajes().first().toStdString();
    EXPECT_TRUE(tarjeta(mia)->interruptor()->isChecked()) << "el interruptor no vuelve a lo guardado";
    // PostgreSQL writes a true boolean as "t" in text: the stored rule was never paused.
    EXPECT_EQ(uno("SELECT activa FROM public.alarmas_velmora WHERE id = $1::bigint", {std::to_string(mia)}),
              "t");
}

TEST_F(Pestana, BorrarYDejarDeRecibirSoloConElSi)
{
    const qint64 mia = regla(_yo, "Frío en cámara");
    const qint64 suya = regla(_otra, "Puerta abierta");
    avisarA(suya, _yo);
    ASSERT_NO_FATAL_FAILURE(abrir());
    ASSERT_TRUE(tarjeta(mia) && tarjeta(suya));

    // Eliminar: el diálogo con el título de la regla; cancelar no borra.
    tarjeta(mia)->elegirDelMenu(u"Eliminar"_s);
    ASSERT_TRUE(esperarQue([this] { return dialogo() != nullptr; }));
    EXPECT_EQ(dialogo()->opciones().titulo, u"Eliminar alarma"_s);
    EXPECT_EQ(dialogo()->opciones().subtitulo, u"Frío en cámara"_s);
    EXPECT_TRUE(dialogo()->opciones().peligro);
    EXPECT_EQ(dialogo()->opciones().anchoMaximo, 400);
    dialogo()->findChild<QAbstractButton*>(u"cancelarConfirmar"_s)->click();
    // Wait for the dialog to go before opening the next one, or dialogo() could still return this
    // one and the checks on the title would look at the wrong dialog.
    ASSERT_TRUE(esperarQue([this] { return dialogo() == nullptr; }));
    EXPECT_TRUE(existe(mia));

    // Dejar de recibir: sin peligro; aceptar lo excluye y sale de la lista.
    tarjeta(suya)->elegirDelMenu(u"Dejar de recibir avisos"_s);
    ASSERT_TRUE(esperarQue([this] { return dialogo() != nullptr; }));
    EXPECT_EQ(dialogo()->opciones().titulo, u"Dejar de recibir avisos"_s);
    EXPECT_FALSE(dialogo()->opciones().peligro);
    dialogo()->findChild<QAbstractButton*>(u"aceptarConfirmar"_s)->click();
    ASSERT_TRUE(esperarQue([&] { return tarjeta(suya) == nullptr; }, 15000));
    // count(*) always returns a row, so "1" means exactly one exclusion for this user. The rule
    // itself must survive, since it belongs to _otra.
    EXPECT_EQ(uno("SELECT count(*) FROM public.alarmas_velmora_exclusiones WHERE alarma_id = $1::bigint AND "
                  "usuario_id = $2::uuid",
                  {std::to_string(suya), _yo}),
              "1");
    EXPECT_TRUE(existe(suya));

    // Eliminar de verdad.
    tarjeta(mia)->elegirDelMenu(u"Eliminar"_s);
    ASSERT_TRUE(esperarQue([this] { return dialogo() != nullptr; }));
    dialogo()->findChild<QAbstractButton*>(u"aceptarConfirmar"_s)->click();
    // The other card already left in the previous step, so deleting this one leaves the list with
    // no rules and the empty view has to come back.
    ASSERT_TRUE(
        esperarQue([this] { return _pestana->findChild<QWidget*>(u"vacioAlarmas"_s) != nullptr; }, 15000));
    EXPECT_FALSE(existe(mia));
}
