// La biblioteca de diagnósticos en la plataforma offscreen, contra el servidor del backend de pruebas (la
// tabla `diagnosticos_modelos` con sus reglas: lee cualquiera, escribe el administrador) y el simulador del
// cloud (la instalación de las enfriadoras): la lista en orden sin mayúsculas, "Nueva ficha" sin id de
// instalación, desde un equipo con y sin ficha, las preguntas antes de perder cambios (cambiar de ficha,
// cerrar por la barrera), guardar (también cuando otro borró la fila o quien guarda no es administrador),
// borrar con la pregunta en plural y sin llamar al backend una ficha nueva; y el editor de la derecha: los
// campos de número de cada condición tras quitar otra y cambiar el operador, y el probador de una regla.

#include "../../backend/ApoyoBackend.h"
#include "../pantallas/ApoyoPantallas.h"
#include "BaseDatosPrueba.h"
#include "NubePrueba.h"
#include "ServidorBackendPrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Diagnostico/BibliotecaDiagnosticos.h"
#include "Editor/Diagnostico/SelectorLista.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticosTest {

using BibliotecaDiagnosticos::Biblioteca;
using BibliotecaDiagnosticos::CampoNumero;
using BibliotecaDiagnosticos::FilaCondicion;
using BibliotecaDiagnosticos::FilaFicha;
using BibliotecaDiagnosticos::Probador;
using BibliotecaDiagnosticos::SelectorLista;
using BibliotecaDiagnosticos::TarjetaRegla;
using BibliotecaDiagnosticos::Valor;

// Several tests rely on the order and the numbers here: the first card has parameters 7 and 8 with
// limits 5 and 9 and needs both conditions, and the second has one alarm with a 30-minute
// threshold. Changing a value means changing the expected texts, evidence and field counts too.
const char* const dosReglas = R"([
  {"id": "caudal", "titulo": "Seguramente caudal bajo", "certeza": "probable", "gravedad": "critico",
   "causa": "Filtro sucio", "modo": "todas",
   "soluciones": ["Revisar el filtro"],
   "condiciones": [{"tipo": "parametro", "library_parameter": 7, "nombre": "Caudal de agua", "unidad": "m³/h",
                    "operador": "menor", "valor": 5},
                   {"tipo": "parametro", "library_parameter": 8, "nombre": "Temperatura de impulsión",
                    "unidad": "°C", "operador": "mayor", "valor": 9}]},
  {"id": "congela", "titulo": "Congelación", "gravedad": "aviso",
   "condiciones": [{"tipo": "alarma", "library_parameter": 9, "nombre": "Congelación", "minutos": 30}]}
])";

ServidorBackendPrueba& servidor()
{
    // The initializer of a function-local static runs once per process, so the device file is
    // registered a single time and before instancia() is reached through this function. Tests
    // should get the server from here to keep that order.
    static const bool usado = [] {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_DIR_DATOS_PRUEBA) +
                                                    "/nube/diagnostico.json");
        return true;
    }();
    (void)usado;
    return ServidorBackendPrueba::instancia();
}

std::string insertarFicha(const std::string& library, const std::string& nombre, const char* reglas = "[]")
{
    // The values travel as bound parameters, and the cast makes PostgreSQL reject rules that are
    // not valid JSON. RETURNING yields one row with one column, the new id as text, which a caller
    // can use later to delete that same row.
    return BaseDatosPrueba::instancia().consultar("INSERT INTO public.diagnosticos_modelos (nombre, library, "
                                                  "reglas) VALUES ($1, $2, $3::jsonb) RETURNING id",
                                                  {nombre, library, reglas})[0][0];
}

// The tests share one server and one database, while the cloud simulator, the session and the
// dialog are set up again for each. Interface time advances by hand through the test clock, but
// network answers take real time, so a test uses avanzar() for animations and hasta() for anything
// that waits on a reply.
class BibliotecaDiagnosticosPrueba : public testing::Test, public ApoyoPantallas::ConNavegador
{
protected:
    void SetUp() override
    {
        servidor();
        // The table outlives a test, and many checks compare the whole list or the row count, so
        // leftovers from an earlier test would break them.
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.diagnosticos_modelos");
        _nube = std::make_unique<NubePrueba>(QUrl(servidor().urlNube()));
        // The base URL is set through a static call and is not tied to an object, so it has to be
        // pointed at this test's simulator before a dialog reads devices.
        DraviumCliente::setUrlBase(_nube->url());
        admin = ApoyoBackend::clienteConSesion("admin-biblio@velmora.test", "Secreto-Biblio-1", "admin");
        // The repository receives a raw pointer to the client, so admin must exist first and
        // outlive it.
        repo = std::make_unique<DiagnosticosRepositorio>(admin.get());
        montar(QSize(1300, 900));
    }
    void TearDown() override
    {
        // Pages still open are closed one by one, with 400 ms of test time after each so that its
        // closing can finish before the next is taken off.
        while (navegador.puedeSacar()) {
            navegador.sacar();
            avanzar(400ms);
        }
        // processEvents() does not carry out deleteLater() requests by itself, so they are sent
        // explicitly. The rounds repeat because destroying one object can post more events or
        // deletions.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Deja pasar el tiempo (y la red) hasta que se cumple, hasta 10 s reales.
    bool hasta(const std::function<bool()>& cumple)
    {
        // Two clocks run here. The real one caps the wait at 10 s, while each round moves the test
        // clock 16 ms so that animations and timers advance too.
        QElapsedTimer t;
        t.start();
        while (!cumple() && t.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            // Closed dialogs are destroyed through deferred deletion. Without this line a wait on
            // cerrada() could run out of time even though the dialog had already closed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            reloj.avanzar(16ms);
        }
        // The condition is evaluated once more, so one that becomes true in the last round still
        // counts as met.
        return cumple();
    }

    // Abre la biblioteca y espera a que la lista esté leída (o haya fallado).
    Biblioteca* abrirBiblioteca(std::optional<QString> cloud = u"inst-diagnostico"_s,
                                DiagnosticosRepositorio* r = nullptr)
    {
        // The task is kept in a member because this method returns while the dialog is still open.
        // A null r means the administrator's repository.
        _tarea = std::make_unique<QCoro::Task<>>(
            abrirBibliotecaDiagnosticos(pagina, cloud, u"token-diagnostico"_s, r ? r : repo.get()));
        avanzar(300ms);
        biblioteca = dialogo() ? dialogo()->findChild<Biblioteca*>() : nullptr;
        EXPECT_TRUE(biblioteca);
        // Either outcome ends the wait, so a test for an unreachable backend can use this method
        // too and then check cargaFallida() itself.
        if (biblioteca)
            EXPECT_TRUE(hasta([this] { return biblioteca->fichas() || biblioteca->cargaFallida(); }));
        return biblioteca;
    }
    // The QPointer turns null when the widget is destroyed, not when it is hidden. After closing,
    // this therefore has to be polled through hasta(), which processes the deletions.
    bool cerrada() const { return !biblioteca; }

    QStringList nombresLista() const
    {
        QStringList r;
        for (FilaFicha* f : biblioteca->filas())
            r << f->ficha().nombre;
        return r;
    }
    FilaFicha* fila(const QString& nombre) const
    {
        // The search uses the name stored in the row, which stays the last saved one while the
        // name is being edited. After typing "zeta", the row is still found as "Alfa" until the
        // save succeeds. With repeated names the first row wins.
        for (FilaFicha* f : biblioteca->filas())
            if (f->ficha().nombre == nombre)
                return f;
        return nullptr;
    }
    void abrirFila(const QString& nombre)
    {
        FilaFicha* f = fila(nombre);
        // A failed ASSERT leaves just this helper and the calling test goes on, so later failures
        // in the same test may be a consequence of this one.
        ASSERT_TRUE(f) << nombre.toStdString();
        UtilWidgets::clic(f);
        avanzar(300ms);
    }
    // El título del diálogo de arriba (una pregunta sobre la biblioteca, o la biblioteca).
    QString tituloArriba() const { return marco() ? marco()->etiquetaTitulo()->text() : QString(); }
    // Pulsa en el diálogo de arriba el botón con ese texto.
    void pulsarArriba(const QString& texto)
    {
        QAbstractButton* b = nullptr;
        // The text must match exactly, which keeps "Borrar" in the question apart from "Borrar
        // ficha" in the library. Hidden buttons are skipped, and if several match, the last one
        // found is pressed.
        if (dialogo())
            for (auto* x : dialogo()->findChildren<QAbstractButton*>())
                if (x->text() == texto && x->isVisibleTo(dialogo()))
                    b = x;
        ASSERT_TRUE(b) << texto.toStdString();
        UtilWidgets::clic(b);
        avanzar(400ms);
    }
    QString mensajeArriba() const
    {
        if (!dialogo())
            return {};
        auto* l = dialogo()->findChild<QLabel*>(u"mensajeConfirmar"_s);
        if (!l)
            return {};
        QString t = l->text();
        // The label may hold rich text, so the tags are removed and tests compare plain words:
        // "<b>Alfa</b>" becomes "Alfa". Without a dialog or a message the result is empty.
        t.remove(QRegularExpression(u"<[^>]*>"_s));
        return t;
    }
    void escribirNombre(const QString& texto)
    {
        ASSERT_TRUE(biblioteca->editor());
        auto* campo = qobject_cast<QLineEdit*>(biblioteca->editor()->campoNombre()->editor());
        ASSERT_TRUE(campo);
        // With everything selected, the first key replaces the old name. Real key events also make
        // QLineEdit emit textEdited, which setText() would not do.
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        avanzar(50ms);
    }
    std::vector<std::vector<std::string>> filasTabla() const
    {
        // Tests read these columns by position: 0 is the name and 5 the number of rules, all as
        // text. Rows come in id order, that is, in order of insertion, which does not have to
        // match the order of the list on screen.
        return BaseDatosPrueba::instancia().consultar(
            "SELECT nombre, library, referencia_cloud_uuid, referencia_control_uuid, created_by, "
            "jsonb_array_length(reglas) FROM public.diagnosticos_modelos ORDER BY id");
    }
    std::string idDe(const std::string& email) const
    {
        return BaseDatosPrueba::instancia().consultar(
            "SELECT id FROM public.usuarios WHERE lower(email) = lower($1)", {email})[0][0];
    }
    SelectorLista* selectorLista() const
    {
        return dialogo() ? dialogo()->findChild<SelectorLista*>() : nullptr;
    }

    // Members are destroyed in reverse order, so the task goes first and the repository goes
    // before the client it points to. Keep admin above repo.
    std::unique_ptr<NubePrueba> _nube;
    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<DiagnosticosRepositorio> repo;
    QPointer<Biblioteca> biblioteca;
    std::unique_ptr<QCoro::Task<>> _tarea;
};

} // namespace BibliotecaDiagnosticosTest

using namespace BibliotecaDiagnosticosTest;

TEST_F(BibliotecaDiagnosticosPrueba, SinIdDeInstalacionNoSeCreaPeroSeListaAbreGuardaYReordena)
{
    // The rows go in as gamma, Alfa, beta, so the expected alphabetical list cannot come from the
    // id order.
    insertarFicha("G-1", "gamma");
    insertarFicha("A-1", "Alfa", dosReglas);
    insertarFicha("B-1", "beta");
    ASSERT_TRUE(abrirBiblioteca(std::nullopt));
    EXPECT_EQ(tituloArriba(), u"Biblioteca de diagnósticos"_s);
    EXPECT_FALSE(biblioteca->botonNueva()->isEnabled());
    EXPECT_EQ(nombresLista(), (QStringList{u"Alfa"_s, u"beta"_s, u"gamma"_s}));
    EXPECT_FALSE(biblioteca->botonGuardar()->isVisibleTo(biblioteca));
    EXPECT_FALSE(biblioteca->botonBorrar()->isVisibleTo(biblioteca));

    abrirFila(u"Alfa"_s);
    ASSERT_TRUE(biblioteca->abierta());
    EXPECT_EQ(biblioteca->abierta()->library, u"A-1"_s);
    EXPECT_FALSE(biblioteca->sinGuardar());
    EXPECT_TRUE(biblioteca->botonGuardar()->isVisibleTo(biblioteca));
    EXPECT_FALSE(biblioteca->botonGuardar()->isEnabled());
    EXPECT_EQ(fila(u"Alfa"_s)->subtitulo(), u"2 reglas"_s);
    ASSERT_TRUE(biblioteca->editor());
    EXPECT_EQ(biblioteca->editor()->tarjetas().size(), 2);

    // Renombrada: "Sin guardar" en su fila, que no se mueve hasta guardar.
    escribirNombre(u"zeta"_s);
    EXPECT_TRUE(biblioteca->sinGuardar());
    EXPECT_EQ(fila(u"Alfa"_s)->subtitulo(), u"Sin guardar"_s);
    EXPECT_TRUE(biblioteca->botonGuardar()->isEnabled());
    EXPECT_EQ(nombresLista(), (QStringList{u"Alfa"_s, u"beta"_s, u"gamma"_s}));
    pulsarArriba(u"Guardar"_s);
    ASSERT_TRUE(hasta([this] { return !biblioteca->guardando(); }));
    EXPECT_FALSE(biblioteca->sinGuardar());
    EXPECT_FALSE(biblioteca->botonGuardar()->isEnabled());
    EXPECT_EQ(nombresLista(), (QStringList{u"beta"_s, u"gamma"_s, u"zeta"_s}));
    const auto tabla = filasTabla();
    ASSERT_EQ(tabla.size(), 3u);
    // The renamed record was inserted second, so it stays at index 1 of the table even though the
    // list now shows it last. Its rule count is still 2, so saving a new name did not lose the
    // rules.
    EXPECT_EQ(tabla[1][0], "zeta");
    EXPECT_EQ(tabla[1][5], "2");

    // La ficha abierta elegida de nuevo no hace nada.
    abrirFila(u"zeta"_s);
    EXPECT_EQ(tituloArriba(), u"Biblioteca de diagnósticos"_s);
}

TEST_F(BibliotecaDiagnosticosPrueba, NuevaFichaDesdeUnEquipoConFichaLaAbreYSinFichaLaCrea)
{
    insertarFicha("ENF-200", "Enfriadoras", dosReglas);
    ASSERT_TRUE(abrirBiblioteca());
    ASSERT_TRUE(biblioteca->botonNueva()->isEnabled());

    UtilWidgets::clic(biblioteca->botonNueva());
    avanzar(300ms);
    SelectorLista* s = selectorLista();
    ASSERT_TRUE(s);
    // The devices come from the cloud simulator over the network, so the titles are meaningless
    // until loading ends.
    ASSERT_TRUE(hasta([&] { return !s->cargando(); }));
    // Sin el equipo sin modelo, por nombre.
    EXPECT_EQ(s->titulos(), (QStringList{u"Cámara 2"_s, u"Enfriadora 1"_s, u"Enfriadora 2"_s}));
    s->buscador()->setText(u"zzz"_s);
    EXPECT_TRUE(s->titulos().isEmpty());
    EXPECT_EQ(s->aviso(), u"Sin resultados."_s);
    // The spaces and capitals are deliberate: the filter has to ignore both and leave exactly one
    // device.
    s->buscador()->setText(u"  ENFRIADORA 2 "_s);
    avanzar(50ms);
    ASSERT_EQ(s->titulos(), QStringList{u"Enfriadora 2"_s});
    UtilWidgets::clic(s->filas().first());
    avanzar(400ms);
    ASSERT_TRUE(biblioteca->abierta());
    // The device is called "Enfriadora 2" but the record that opens is "Enfriadoras": the match is
    // by model and not by device name. Since it already exists, nothing is added or marked as
    // changed.
    EXPECT_EQ(biblioteca->abierta()->nombre, u"Enfriadoras"_s);
    EXPECT_FALSE(biblioteca->sinGuardar());
    EXPECT_EQ(nombresLista(), QStringList{u"Enfriadoras"_s});

    // Un modelo sin ficha: una nueva, sin guardar y al final de la lista.
    UtilWidgets::clic(biblioteca->botonNueva());
    avanzar(300ms);
    // The second press opens another selector, so it has to be looked up again; the earlier
    // pointer belongs to the one that was closed.
    s = selectorLista();
    ASSERT_TRUE(s);
    ASSERT_TRUE(hasta([&] { return !s->cargando(); }));
    s->buscador()->setText(u"CÁMARA"_s);
    avanzar(50ms);
    ASSERT_EQ(s->filas().size(), 1);
    UtilWidgets::clic(s->filas().first());
    avanzar(400ms);
    ASSERT_TRUE(biblioteca->abierta());
    // A record without an id has not reached the table yet. Saving gives it one and also moves it
    // from the end of the list to its alphabetical place, ahead of "Enfriadoras".
    EXPECT_FALSE(biblioteca->abierta()->id);
    EXPECT_EQ(biblioteca->abierta()->library, u"CAM-X"_s);
    EXPECT_TRUE(biblioteca->sinGuardar());
    EXPECT_TRUE(biblioteca->botonGuardar()->isEnabled());
    EXPECT_EQ(nombresLista(), (QStringList{u"Enfriadoras"_s, u"Cámara 2"_s}));
    EXPECT_EQ(fila(u"Cámara 2"_s)->subtitulo(), u"Sin guardar"_s);

    pulsarArriba(u"Guardar"_s);
    ASSERT_TRUE(hasta([this] { return !biblioteca->guardando(); }));
    EXPECT_FALSE(biblioteca->sinGuardar());
    ASSERT_TRUE(biblioteca->abierta()->id);
    EXPECT_EQ(nombresLista(), (QStringList{u"Cámara 2"_s, u"Enfriadoras"_s}));
    const auto tabla = filasTabla();
    ASSERT_EQ(tabla.size(), 2u);
    // The full row shows where the data of a new record comes from: name, model and controller
    // from the chosen device, the installation from the id the library was opened with, and the
    // author from the session's user. It starts with no rules.
    EXPECT_EQ(tabla[1], (std::vector<std::string>{"Cámara 2", "CAM-X", "inst-diagnostico", "ctrl-cam",
                                                  idDe("admin-biblio@velmora.test"), "0"}));
}

TEST_F(BibliotecaDiagnosticosPrueba, CambiarDeFichaConCambiosPreguntaYCancelarLosConserva)
{
    insertarFicha("A-1", "Alfa", dosReglas);
    insertarFicha("B-1", "Beta");
    ASSERT_TRUE(abrirBiblioteca());
    abrirFila(u"Alfa"_s);
    escribirNombre(u"Alfa 2"_s);
    abrirFila(u"Beta"_s);
    EXPECT_EQ(tituloArriba(), u"Cambios sin guardar"_s);
    // The question quotes the name as edited, "Alfa 2", and not the saved one that the row still
    // carries.
    EXPECT_EQ(mensajeArriba(), u"Si sigues, se pierden los cambios de «Alfa 2»."_s);
    pulsarArriba(u"Cancelar"_s);
    ASSERT_TRUE(biblioteca->abierta());
    EXPECT_EQ(biblioteca->abierta()->nombre, u"Alfa 2"_s);
    EXPECT_TRUE(biblioteca->sinGuardar());

    abrirFila(u"Beta"_s);
    pulsarArriba(u"Descartar"_s);
    EXPECT_EQ(biblioteca->abierta()->nombre, u"Beta"_s);
    EXPECT_FALSE(biblioteca->sinGuardar());
}

TEST_F(BibliotecaDiagnosticosPrueba, CerrarConCambiosPorLaBarreraPreguntaYDescartarCierraSinGuardar)
{
    insertarFicha("A-1", "Alfa");
    ASSERT_TRUE(abrirBiblioteca());
    abrirFila(u"Alfa"_s);
    ASSERT_TRUE(biblioteca->editor());
    // Adding a rule counts as a change just as typing does, even though the rule is still blank.
    biblioteca->editor()->anadirRegla();
    avanzar(100ms);
    EXPECT_TRUE(biblioteca->sinGuardar());

    // Escape y la barrera preguntan; cancelar deja la biblioteca como estaba.
    QTest::keyClick(&navegador, Qt::Key_Escape);
    avanzar(400ms);
    EXPECT_EQ(tituloArriba(), u"Cambios sin guardar"_s);
    pulsarArriba(u"Cancelar"_s);
    ASSERT_FALSE(cerrada());
    EXPECT_EQ(tituloArriba(), u"Biblioteca de diagnósticos"_s);
    clicFuera();
    EXPECT_EQ(tituloArriba(), u"Cambios sin guardar"_s);
    pulsarArriba(u"Descartar"_s);
    ASSERT_TRUE(hasta([this] { return cerrada(); }));
    // The rule count is still 0, so discarding wrote nothing of the added rule to the table.
    EXPECT_EQ(filasTabla()[0][5], "0");
}

TEST_F(BibliotecaDiagnosticosPrueba, SinCambiosCerrarCierraEnSeguida)
{
    insertarFicha("A-1", "Alfa");
    ASSERT_TRUE(abrirBiblioteca());
    abrirFila(u"Alfa"_s);
    pulsarArriba(u"Cerrar"_s);
    ASSERT_TRUE(hasta([this] { return cerrada(); }));
}

TEST_F(BibliotecaDiagnosticosPrueba, UnGuardadoQueFallaDejaSinGuardar)
{
    const std::string id = insertarFicha("A-1", "Alfa", dosReglas);
    ASSERT_TRUE(abrirBiblioteca());
    abrirFila(u"Alfa"_s);
    escribirNombre(u"Alfa cambiada"_s);
    // Otro usuario la borra mientras tanto: la actualización no encuentra fila.
    BaseDatosPrueba::instancia().consultar(
        "DELETE FROM public.diagnosticos_modelos WHERE id = $1 RETURNING id", {id});
    // The update matches no row, and that has to count as a failure. The edited name stays open,
    // the row keeps its old name with the "Sin guardar" mark, and the save must not insert the
    // record again.
    pulsarArriba(u"Guardar"_s);
    ASSERT_TRUE(hasta([this] { return !biblioteca->guardando(); }));
    EXPECT_TRUE(biblioteca->sinGuardar());
    EXPECT_TRUE(biblioteca->botonGuardar()->isEnabled());
    EXPECT_EQ(biblioteca->botonGuardar()->text(), u"Guardar"_s);
    EXPECT_EQ(fila(u"Alfa"_s)->subtitulo(), u"Sin guardar"_s);
    EXPECT_EQ(biblioteca->abierta()->nombre, u"Alfa cambiada"_s);
    EXPECT_TRUE(filasTabla().empty());
}

TEST_F(BibliotecaDiagnosticosPrueba, QuienNoEsAdministradorNoGuardaNiBorra)
{
    insertarFicha("A-1", "Alfa", dosReglas);
    auto tecnico =
        ApoyoBackend::clienteConSesion("tecnico-biblio@velmora.test", "Secreto-Biblio-2", "usuario");
    DiagnosticosRepositorio suyo(tecnico.get());
    ASSERT_TRUE(abrirBiblioteca(u"inst-diagnostico"_s, &suyo));
    // Lee como cualquiera.
    EXPECT_EQ(nombresLista(), QStringList{u"Alfa"_s});
    abrirFila(u"Alfa"_s);
    escribirNombre(u"Suya"_s);
    pulsarArriba(u"Guardar"_s);
    ASSERT_TRUE(hasta([this] { return !biblioteca->guardando(); }));
    EXPECT_TRUE(biblioteca->sinGuardar());
    EXPECT_EQ(fila(u"Alfa"_s)->subtitulo(), u"Sin guardar"_s);
    // The refusal has to hold in the table itself, so it is checked there as well as on screen.
    EXPECT_EQ(filasTabla()[0][0], "Alfa");

    // Un borrado negado no es un borrado hecho: la ficha sigue abierta y en la lista.
    pulsarArriba(u"Borrar ficha"_s);
    pulsarArriba(u"Borrar"_s);
    ASSERT_TRUE(hasta([this] { return tituloArriba() == u"Biblioteca de diagnósticos"_s; }));
    // The expected outcome is that nothing changes, so there is no condition to wait for. This
    // gives the refused deletion time to answer before the list and the table are checked.
    avanzar(500ms);
    EXPECT_TRUE(biblioteca->abierta());
    EXPECT_EQ(nombresLista(), QStringList{u"Alfa"_s});
    EXPECT_EQ(filasTabla().size(), 1u);
}

TEST_F(BibliotecaDiagnosticosPrueba, BorrarPreguntaEnPluralYQuitaLaFila)
{
    // A rule with just an id and a title is enough to be counted in the question.
    insertarFicha("A-1", "Alfa", R"([{"id": "r", "titulo": "Una"}])");
    insertarFicha("B-1", "Beta");
    ASSERT_TRUE(abrirBiblioteca());
    abrirFila(u"Alfa"_s);
    pulsarArriba(u"Borrar ficha"_s);
    EXPECT_EQ(tituloArriba(), u"Borrar ficha"_s);
    EXPECT_EQ(mensajeArriba(),
              u"Se borran las 1 reglas de «Alfa». Los equipos de este modelo dejarán de diagnosticarse."_s);
    pulsarArriba(u"Cancelar"_s);
    EXPECT_TRUE(biblioteca->abierta());
    EXPECT_EQ(filasTabla().size(), 2u);

    pulsarArriba(u"Borrar ficha"_s);
    pulsarArriba(u"Borrar"_s);
    ASSERT_TRUE(hasta([this] { return !biblioteca->abierta(); }));
    EXPECT_EQ(nombresLista(), QStringList{u"Beta"_s});
    const auto tabla = filasTabla();
    ASSERT_EQ(tabla.size(), 1u);
    EXPECT_EQ(tabla[0][0], "Beta");
}

TEST_F(BibliotecaDiagnosticosPrueba, UnaFichaNuevaSeBorraSinLlamarAlBackend)
{
    // Un backend al que no se llega: la lista no se lee, pero "Nueva ficha" sigue y borrar la nueva no
    // necesita el backend.
    ClienteBackend muerto(u"http://127.0.0.1:9"_s, servidor().claveAnon(), ClienteBackend::Opciones{});
    // The library uses this unreachable client while the devices still come from the cloud
    // simulator, which is why the list fails and the selector works in the same test.
    DiagnosticosRepositorio sinRed(&muerto);
    ASSERT_TRUE(abrirBiblioteca(u"inst-diagnostico"_s, &sinRed));
    EXPECT_TRUE(biblioteca->cargaFallida());
    EXPECT_EQ(biblioteca->avisoLista(), u"No se pudo leer la biblioteca."_s);
    ASSERT_TRUE(biblioteca->botonNueva()->isEnabled());
    UtilWidgets::clic(biblioteca->botonNueva());
    avanzar(300ms);
    SelectorLista* s = selectorLista();
    ASSERT_TRUE(s);
    ASSERT_TRUE(hasta([&] { return !s->cargando(); }));
    ASSERT_FALSE(s->filas().isEmpty());
    UtilWidgets::clic(s->filas().first());
    avanzar(400ms);
    ASSERT_TRUE(biblioteca->abierta());
    EXPECT_TRUE(biblioteca->sinGuardar());
    pulsarArriba(u"Borrar ficha"_s);
    EXPECT_TRUE(mensajeArriba().startsWith(u"Se borran las 0 reglas de «"_s));
    pulsarArriba(u"Borrar"_s);
    // This is checked without hasta(): an unsaved record goes away with no reply to wait for.
    EXPECT_FALSE(biblioteca->abierta());
    EXPECT_FALSE(biblioteca->sinGuardar());
    EXPECT_FALSE(biblioteca->botonBorrar()->isVisibleTo(biblioteca));
}

TEST_F(BibliotecaDiagnosticosPrueba, LosEquiposQueNoSeLeenDelCloudLoDicenEnElElector)
{
    ASSERT_TRUE(abrirBiblioteca(u"inst-que-no-existe"_s));
    UtilWidgets::clic(biblioteca->botonNueva());
    avanzar(300ms);
    SelectorLista* s = selectorLista();
    ASSERT_TRUE(s);
    ASSERT_TRUE(hasta([&] { return !s->cargando(); }));
    EXPECT_EQ(s->aviso(), u"No se pudo leer del cloud."_s);
    pulsarArriba(u"Cancelar"_s);
    EXPECT_FALSE(biblioteca->abierta());
    // The library itself was read correctly and is empty, so its notice differs from the one for a
    // failed read. A cloud failure must not show up as a library failure.
    EXPECT_EQ(biblioteca->avisoLista(), u"Todavía no hay fichas."_s);
}

// Los textos de los mensajes cortos a la vista.
QStringList mensajesCortos(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (!l->text().isEmpty() && l->text().size() > 2)
                r << l->text();
    return r;
}

TEST_F(BibliotecaDiagnosticosPrueba, UnParametroSinNumeroDeBibliotecaNoSirveParaLasReglas)
{
    insertarFicha("ENF-200", "Enfriadoras");
    ASSERT_TRUE(abrirBiblioteca());
    abrirFila(u"Enfriadoras"_s);
    // The choice stays pending until the user picks something, so it is started without blocking.
    // r then holds whether it has finished and with what value.
    auto r = ApoyoPantallas::lanzar(biblioteca->elegirParametro(false));
    avanzar(400ms);
    auto* selector =
        dialogo() ? dialogo()->findChild<SelectorParametros::VistaSelectorParametro*>() : nullptr;
    ASSERT_TRUE(selector);
    // The catalogue arrives in parts. Searching is reliable once there are as many parameter
    // entries as controllers.
    ASSERT_TRUE(hasta([selector] {
        const auto& c = selector->estado()->catalogo();
        return c && c->parametros.size() == c->controles.size();
    }));
    // Solo los equipos del modelo de la ficha.
    EXPECT_EQ(selector->tarjetas().size(), 2);
    QTest::keyClicks(selector->campo(), u"biblioteca"_s);
    avanzar(200ms);
    QTest::keyClick(selector->campo(), Qt::Key_Down);
    avanzar(100ms);
    QTest::keyClick(selector->campo(), Qt::Key_Return);
    ASSERT_TRUE(hasta([r] { return r->terminada; }));
    avanzar(200ms);
    // A parameter was picked, yet the result is empty: without a library number it cannot be used
    // in a rule, and the message tells the user why.
    EXPECT_FALSE(r->valor);
    EXPECT_TRUE(
        mensajesCortos(&navegador)
            .contains(
                u"Ese parámetro no viene de la biblioteca de Dravium: no se puede usar en las reglas del modelo"_s))
        << mensajesCortos(&navegador).join(u" | "_s).toStdString();
    EXPECT_FALSE(biblioteca->sinGuardar());
}

// ── El editor de la derecha ──

QList<CampoNumero*> camposValor(TarjetaRegla* t)
{
    QList<CampoNumero*> r;
    for (FilaCondicion* f : t->cuerpo()->findChildren<FilaCondicion*>())
        if (f->isVisibleTo(t))
            if (auto* v = f->findChild<Valor*>(u"valor"_s))
                if (v->numero())
                    r << v->numero();
    return r;
}

TEST_F(BibliotecaDiagnosticosPrueba, LosCamposDeNumeroEnseñanElValorDeSuCondicion)
{
    insertarFicha("A-1", "Alfa", dosReglas);
    ASSERT_TRUE(abrirBiblioteca());
    abrirFila(u"Alfa"_s);
    ASSERT_TRUE(biblioteca->editor());
    TarjetaRegla* t = biblioteca->editor()->tarjetas().first();
    EXPECT_FALSE(t->abierta());
    t->alternar();
    avanzar(100ms);
    auto campos = camposValor(t);
    ASSERT_EQ(campos.size(), 2);
    EXPECT_EQ(campos[0]->campo()->text(), u"5"_s);
    EXPECT_EQ(campos[1]->campo()->text(), u"9"_s);

    // Teclear cambia la condición; quitar la primera deja el campo de la segunda con su valor.
    campos[1]->campo()->selectAll();
    // A decimal comma is accepted and stored as 12.5. The field and the summary show it later with
    // a point.
    QTest::keyClicks(campos[1]->campo(), u"12,5"_s);
    avanzar(50ms);
    EXPECT_EQ(biblioteca->abierta()->reglas[0].condiciones[1].valor, Numero::real(12.5));
    // Removing the first condition moves the second to index 0. Its field must then show 12.5 and
    // not the 5 of the removed one, which proves that each field follows its condition and not its
    // position.
    auto* quitar = t->cuerpo()->findChildren<FilaCondicion*>().first()->findChild<QAbstractButton*>(
        u"quitarCondicion"_s);
    ASSERT_TRUE(quitar);
    UtilWidgets::clic(quitar);
    avanzar(100ms);
    campos = camposValor(t);
    ASSERT_EQ(campos.size(), 1);
    EXPECT_EQ(campos[0]->campo()->text(), u"12.5"_s);
    ASSERT_EQ(biblioteca->abierta()->reglas[0].condiciones.size(), 1);
    EXPECT_EQ(t->resumen(), u"Temperatura de impulsión > 12.5 °C"_s);

    // Con "entre", el segundo valor empieza en el primero, en un campo nuevo.
    FilaCondicion* fila = nullptr;
    for (FilaCondicion* f : t->cuerpo()->findChildren<FilaCondicion*>())
        if (f->isVisibleTo(t))
            fila = f;
    ASSERT_TRUE(fila);
    auto* operador = fila->findChild<DesplegableEditor*>(u"operador"_s);
    ASSERT_TRUE(operador);
    operador->abrir();
    avanzar(300ms);
    // The argument is a position in the operator list, so reordering that list breaks this step;
    // the check on OperadorRegla::entre below would reveal it.
    operador->elegir(6);
    avanzar(300ms);
    const CondicionDiagnostico c = biblioteca->abierta()->reglas[0].condiciones[0];
    EXPECT_EQ(c.operador, OperadorRegla::entre);
    EXPECT_EQ(c.valor2, Numero::real(12.5));
    // The row is looked up again because changing the operator may rebuild it, and the earlier
    // pointer could refer to a row that is hidden or gone.
    FilaCondicion* nueva = nullptr;
    for (FilaCondicion* f : t->cuerpo()->findChildren<FilaCondicion*>())
        if (f->isVisibleTo(t))
            nueva = f;
    ASSERT_TRUE(nueva);
    auto* valor2 = nueva->findChild<Valor*>(u"valor2"_s);
    ASSERT_TRUE(valor2 && valor2->numero());
    EXPECT_EQ(valor2->numero()->campo()->text(), u"12.5"_s);
    EXPECT_TRUE(biblioteca->sinGuardar());
}

TEST_F(BibliotecaDiagnosticosPrueba, ElPanelYElVeredictoCambianConUnFundidoYLasFlechasDanMediaVuelta)
{
    insertarFicha("A-1", "Alfa", dosReglas);
    insertarFicha("B-1", "beta");
    ASSERT_TRUE(abrirBiblioteca());
    auto* panel = biblioteca->findChild<QWidget*>(u"panelFicha"_s);
    ASSERT_TRUE(panel);
    // Del aviso vacío a una ficha, y de una ficha a otra: 220 ms sobre cómo se veía el panel.
    for (const QString& nombre : {u"Alfa"_s, u"beta"_s}) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(fila(nombre));
        // The click is made directly because abrirFila() lets 300 ms pass, and the 220 ms fade
        // would already be over.
        UtilWidgets::clic(fila(nombre));
        FundidoCruzado* fundido = FundidoCruzado::de(panel);
        ASSERT_TRUE(fundido);
        avanzar(110ms);
        // At 110 ms the fade is halfway through its time. The wide range checks that it is moving
        // without depending on the exact easing curve.
        EXPECT_GT(fundido->progreso(), 0.2);
        EXPECT_LT(fundido->progreso(), 1.0);
        avanzar(150ms);
        // 110 + 150 = 260 ms exceeds the 220 ms, and a finished fade is no longer found on the
        // panel.
        EXPECT_FALSE(FundidoCruzado::de(panel));
    }

    abrirFila(u"Alfa"_s);
    avanzar(300ms);
    TarjetaRegla* t = biblioteca->editor()->tarjetas().first();
    auto* flecha = t->findChild<BibliotecaDiagnosticos::FlechaDesplegar*>(u"flechaRegla"_s);
    ASSERT_TRUE(flecha);
    EXPECT_DOUBLE_EQ(flecha->giro(), 0);
    t->alternar();
    avanzar(100ms);
    EXPECT_GT(flecha->giro(), 0);
    EXPECT_LT(flecha->giro(), 180);
    avanzar(200ms);
    EXPECT_DOUBLE_EQ(flecha->giro(), 180);

    // El veredicto nuevo entra con su fundido de 200 ms.
    Probador* p = t->probador();
    UtilWidgets::clic(p->cabecera());
    avanzar(300ms);
    EXPECT_DOUBLE_EQ(p->findChild<BibliotecaDiagnosticos::FlechaDesplegar*>(u"flechaProbador"_s)->giro(),
                     180);
    auto valores = p->findChildren<Valor*>(u"valorProbador"_s);
    ASSERT_EQ(valores.size(), 2);
    QTest::keyClicks(valores[0]->numero()->campo(), u"1"_s);
    QTest::keyClicks(valores[1]->numero()->campo(), u"20"_s);
    // No time passes between the last key and this check, so the verdict must change at once and
    // its fade can be caught at the start. After 100 ms it is still running, and after 250 ms it
    // has passed its 200 ms.
    ASSERT_TRUE(p->salta());
    FundidoCruzado* veredicto = FundidoCruzado::de(p->insignia());
    ASSERT_TRUE(veredicto);
    avanzar(100ms);
    EXPECT_LT(veredicto->progreso(), 1.0);
    avanzar(150ms);
    EXPECT_FALSE(FundidoCruzado::de(p->insignia()));
}

TEST_F(BibliotecaDiagnosticosPrueba, ElProbadorDeUnaTarjeta)
{
    insertarFicha("A-1", "Alfa", dosReglas);
    ASSERT_TRUE(abrirBiblioteca());
    abrirFila(u"Alfa"_s);
    TarjetaRegla* t = biblioteca->editor()->tarjetas().first();
    t->alternar();
    avanzar(300ms); // la tarjeta termina de abrirse
    Probador* p = t->probador();
    EXPECT_FALSE(p->abierto());
    UtilWidgets::clic(p->cabecera());
    avanzar(100ms);
    ASSERT_TRUE(p->abierto());
    EXPECT_TRUE(p->insignia()->isVisibleTo(p));
    EXPECT_EQ(p->insignia()->texto(), u"No salta"_s);
    // These are the library numbers of the rule's two conditions, in order, so valores[0] below is
    // the flow and valores[1] the temperature.
    EXPECT_EQ(p->parametros(), (QList<qint64>{7, 8}));

    auto valores = p->findChildren<Valor*>(u"valorProbador"_s);
    ASSERT_EQ(valores.size(), 2);
    QTest::keyClicks(valores[0]->numero()->campo(), u"1"_s);
    avanzar(50ms);
    // A flow of 1 is below 5, but the rule needs both conditions and the temperature is still
    // blank. It fires once 20, which is above 9, is entered.
    EXPECT_FALSE(p->salta());
    QTest::keyClicks(valores[1]->numero()->campo(), u"20"_s);
    avanzar(50ms);
    EXPECT_TRUE(p->salta());
    EXPECT_EQ(p->insignia()->texto(), u"Saltaría"_s);
    EXPECT_EQ(p->evidencias(),
              (QStringList{u"Caudal de agua: 1 m³/h (< 5)"_s, u"Temperatura de impulsión: 20 °C (> 9)"_s}));
    // Nada de lo inventado entra en la regla.
    EXPECT_FALSE(biblioteca->sinGuardar());

    // La regla de la alarma, con 30 minutos, salta con la alarma encendida.
    TarjetaRegla* t2 = biblioteca->editor()->tarjetas().at(1);
    t2->alternar();
    avanzar(300ms);
    Probador* p2 = t2->probador();
    p2->alternar();
    avanzar(300ms);
    auto* sw = p2->findChild<QAbstractButton*>(u"alarmaProbador"_s);
    ASSERT_TRUE(sw);
    UtilWidgets::clic(sw);
    avanzar(50ms);
    EXPECT_TRUE(p2->salta());
    // The evidence reports one hour of alarm, that is 60 minutes, which is past the rule's
    // 30-minute threshold. Switching the alarm on is therefore enough, with no duration to enter.
    EXPECT_EQ(p2->evidencias(), QStringList{u"Alarma «Congelación» activa desde hace 1 h"_s});
}
