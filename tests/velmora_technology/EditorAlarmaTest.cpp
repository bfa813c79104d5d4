// El editor de reglas de alarma sin pantalla, contra el backend de pruebas: lo que carga según quién abre
// (instalaciones visibles, compañeros sin él mismo, el fallo sin sesión), la validación en su orden con sus
// mensajes, el aviso del error y la caja del modelo que se funden en su tiempo (en el reloj falso), las
// pastillas del modelo apagadas sin lectura de modelo, la lista de instalaciones de una regla
// por modelo, los avisos a otros (destinatarios y exclusiones que no se pisan), la lectura que llega de un
// selector de parámetros falso, abrir desde un modelo, editar sin cambiar el valor guardado y el fallo al
// guardar.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/EditorAlarmaRepositorio.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/EditorAlarmaVelmora.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/PiezasEditorAlarma.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QLabel>

#include <memory>

using namespace Qt::StringLiterals;

namespace EditorAlarmaTest {

const std::string clave = "Secreto-1";

// Returns the first cell of the first row, or an empty string when there is no row. It also serves
// to run an INSERT or UPDATE, which is why those statements end in RETURNING: they then give back
// a row like a SELECT. SetUp passes the result to std::stoll, which throws on an empty string, so
// a failed insert stops the test there.
std::string uno(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto filas = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return filas.empty() || filas[0].empty() ? std::string() : filas[0][0];
}

// The process number keeps apart two test programs running at once on the same database, and the
// counter keeps apart the tests within one of them.
std::string sufijo()
{
    static int n = 0;
    return std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++n);
}

// Lo que contesta el selector de parámetros falso, y con qué se le llamó.
struct SelectorFalso
{
    // Static because the editor receives elegir as a plain function with no object behind it. The
    // state therefore outlives a test, and SetUp has to clear both members.
    static inline std::optional<SelectorParametros::EleccionParametro> respuesta;
    static inline QStringList llamadas;

    // Answers at once without opening anything. Each call leaves a line such as cloud|token|model,
    // with a dash in the third place when the editor asks for no particular model.
    static QCoro::Task<std::optional<SelectorParametros::EleccionParametro>>
    elegir(QWidget*, QString cloud, QString token, SelectorParametros::OpcionesUno opciones)
    {
        llamadas << cloud + u'|' + token + u'|' + opciones.modelo.value_or(u"-"_s);
        co_return respuesta;
    }
};

// Builds a choice whose control and parameter are fixed, leaving open the two data that decide
// whether a rule by model is possible: the library of the control and the number of the parameter
// in it. The tests depend on the fixed names, since they appear in the texts of the editor.
SelectorParametros::EleccionParametro lectura(std::optional<QString> library, std::optional<qint64> numero,
                                              QList<MetadatoValorParametro> etiquetas = {})
{
    SelectorParametros::EleccionParametro e;
    e.control.uuid = u"ctrl-central-1"_s;
    e.control.nombre = u"Central 1"_s;
    e.control.library = std::move(library);
    e.parametro.id = 41;
    e.parametro.nombre = u"Temperatura de aspiración"_s;
    e.parametro.unidad = u"°C"_s;
    e.parametro.parametroLibreria = numero;
    e.parametro.metadatos = std::move(etiquetas);
    return e;
}

class EditorAlarma : public testing::Test
{
protected:
    // Prepares four installations that differ in one trait each: Norte has capitals in its cloud,
    // Súr has an accent for the searches, Oculta stays out of the user's visible list, and Sin
    // cloud is in that list but has no cloud. Ana is an administrator and Beto is not. The users
    // must exist before the session is opened, and the session before the repository and the
    // service that receive its client.
    void SetUp() override
    {
        const std::string s = sufijo();
        _marca = s;
        auto& servidor = ServidorBackendPrueba::instancia();
        _norte =
            std::stoll(uno("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES ($1, $2) "
                           "RETURNING id",
                           {"Alarmas Norte " + s, "Cloud-Norte-" + s}));
        _sur = std::stoll(uno("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES ($1, $2) "
                              "RETURNING id",
                              {"Alarmas Súr " + s, "cloud-sur-" + s}));
        _oculta =
            std::stoll(uno("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES ($1, $2) "
                           "RETURNING id",
                           {"Alarmas Oculta " + s, "cloud-oculta-" + s}));
        _sinCloud = std::stoll(uno("INSERT INTO public.instalaciones (nombre) VALUES ($1) RETURNING id",
                                   {"Alarmas Sin cloud " + s}));
        _yo = QString::fromStdString(servidor.crearUsuario("editor-yo-" + s + "@velmora.test", clave));
        // The visible installations travel as the text of a PostgreSQL array, for example
        // {12,13,15}, and are cast to text[] in the statement.
        uno("UPDATE public.usuarios SET nombre = 'Yo', cloud_dravium_token = 'tok-yo', "
            "instalaciones_visibles_ids = $2::text[] WHERE id = $1::uuid RETURNING 1",
            {_yo.toStdString(), "{" + std::to_string(_norte) + "," + std::to_string(_sur) + "," +
                                    std::to_string(_sinCloud) + "}"});
        _ana = QString::fromStdString(servidor.crearUsuario("ana-" + s + "@velmora.test", clave, "admin"));
        uno("UPDATE public.usuarios SET nombre = $2 WHERE id = $1::uuid RETURNING 1",
            {_ana.toStdString(), "Ana Admin " + s});
        _beto = QString::fromStdString(servidor.crearUsuario("beto-" + s + "@velmora.test", clave));
        uno("UPDATE public.usuarios SET nombre = $2 WHERE id = $1::uuid RETURNING 1",
            {_beto.toStdString(), "Beto Técnico " + s});
        _cliente = sesion("editor-yo-" + s + "@velmora.test");
        _repo = std::make_unique<EditorAlarmaRepositorio>(_cliente.get());
        _servicio = std::make_unique<AlarmasVelmoraServicio>(_cliente.get());
        SelectorFalso::respuesta.reset();
        SelectorFalso::llamadas.clear();
    }

    // The order matters: first the window with its editor, then the deletions still queued, then
    // the clock, and last the rules in the database.
    void TearDown() override
    {
        _ventana.reset();
        // processEvents may leave deferred deletions waiting, so they are sent explicitly.
        // Destroying one object can queue work or further deletions, hence the repeated rounds.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        // Después del editor, cuyas animaciones lo usan.
        _reloj.reset();
        // Removes just the rules made by this test's user. Users and installations stay in the
        // database, which is why each test gives its own a new suffix and the checks filter by
        // them.
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.alarmas_velmora WHERE creador_id = '" +
                                              _yo.toStdString() + "'");
    }

    // Uses EXPECT and not ASSERT because a fatal assertion returns without a value and does not
    // compile in a function that returns one. After a failed sign-in the test goes on with a
    // client that has no session.
    std::unique_ptr<ClienteBackend> sesion(const std::string& email)
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        auto c = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                  ClienteBackend::Opciones{});
        EXPECT_TRUE(esperar(c->auth()->iniciarSesionConContrasena(QString::fromStdString(email),
                                                                  QString::fromStdString(clave)))
                        .ok());
        return c;
    }

    // El editor como página de una ventana (para que abra encima sus selectores), ya cargado.
    EditorAlarmaVelmora* abrir(std::optional<AlarmaVelmora> alarma = std::nullopt,
                               std::optional<ModeloAlarmaVelmora> modelo = std::nullopt,
                               EditorAlarmaRepositorio* repo = nullptr)
    {
        // Replacing the window destroys the previous one, so a pointer obtained from an earlier
        // call must not be used after this. Tests that open the editor several times assign the
        // result to the same variable again.
        _ventana = std::make_unique<Navegador>();
        _ventana->resize(900, 1100);
        auto* editor =
            new EditorAlarmaVelmora(ContextoDialogoEditor(), std::move(alarma), std::move(modelo),
                                    {repo ? repo : _repo.get(), _servicio.get(), &SelectorFalso::elegir});
        _ventana->empujar(editor, Transicion::ninguna());
        _ventana->show();
        // Loading is over both when it succeeds and when it fails, so the tests that care look at
        // errorCarga afterwards.
        EXPECT_TRUE(esperarQue([editor] { return !editor->cargando(); }));
        return editor;
    }

    // Elige la instalación en su selector, pulsando su fila.
    void elegirInstalacion(EditorAlarmaVelmora* editor, qint64 id)
    {
        // The task has to be started before looking for the selector, because it is what opens it,
        // and it stays suspended until a row is clicked. Waiting for it any earlier would block,
        // as nobody would have clicked yet.
        auto tarea = editor->elegirInstalacion();
        SelectorInstalacionAlarma* s = nullptr;
        // The selector is looked up again in the top route on each attempt, since it may take some
        // turns of the event loop to appear. The fatal assertions leave just this function, so
        // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(esperarQue([&] {
            Ruta* r = _ventana->rutaSuperior();
            s = r && r->pagina() ? r->pagina()->findChild<SelectorInstalacionAlarma*>() : nullptr;
            return s != nullptr;
        }));
        QString nombre;
        for (const InstalacionAlarma& i : editor->instalaciones())
            if (i.id == id)
                nombre = i.nombre;
        s->busqueda()->setText(nombre);
        // An id that is not among the installations of the editor leaves the name empty, and the
        // search then does not narrow the list. Asking for exactly one row prevents clicking a
        // different installation without noticing.
        ASSERT_EQ(s->filas().size(), 1);
        s->filas().first()->click();
        QCoro::waitFor(std::move(tarea));
    }

    // The answer must be in place before the call, because the fake selector returns it as soon as
    // it is asked.
    void elegirLectura(EditorAlarmaVelmora* editor, SelectorParametros::EleccionParametro e)
    {
        SelectorFalso::respuesta = std::move(e);
        QCoro::waitFor(editor->elegirLectura());
    }

    // El error tras pulsar guardar.
    QString guardar(EditorAlarmaVelmora* editor)
    {
        // Covers both outcomes with one call: a validation message, which leaves the editor not
        // saving, or a finished save. An empty result means that there is no error, and the tests
        // compare with QString() to check that the rule was accepted.
        editor->botonPrincipal()->click();
        esperarQue([editor] { return !editor->guardando() || editor->guardada(); });
        return editor->error().value_or(QString());
    }

    // Looks just at the rows the current search lets through, so it gives nullptr for a user who
    // exists but is filtered out. Tests assert the pointer before using it.
    FilaCasillaAlarma* filaUsuario(EditorAlarmaVelmora* editor, const QString& titulo)
    {
        for (FilaCasillaAlarma* f : editor->filasUsuarios())
            if (f->titulo() == titulo)
                return f;
        return nullptr;
    }

    std::string _marca;
    qint64 _norte = 0;
    qint64 _sur = 0;
    qint64 _oculta = 0;
    qint64 _sinCloud = 0;
    QString _yo;
    QString _ana;
    QString _beto;
    // Members are destroyed in reverse order, so the repository and the service go before the
    // client whose pointer they were given.
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<EditorAlarmaRepositorio> _repo;
    std::unique_ptr<AlarmasVelmoraServicio> _servicio;
    std::unique_ptr<Navegador> _ventana;
    std::unique_ptr<RelojFalso> _reloj;
};

// Keeps the order of the list and drops the installations of other tests, which share the database
// and which an administrator also sees. Without this filter the expected lists would depend on
// what ran before.
QList<qint64> ids(const QList<InstalacionAlarma>& lista, const QList<qint64>& propias)
{
    QList<qint64> r;
    for (const InstalacionAlarma& i : lista)
        if (propias.contains(i.id))
            r << i.id;
    return r;
}

TEST_F(EditorAlarma, CargaLasInstalacionesQueVeCadaUnoYLosCompanerosSinEl)
{
    auto* editor = abrir();
    ASSERT_FALSE(editor->errorCarga());
    const QList<qint64> propias{_norte, _sur, _oculta, _sinCloud};
    // Con lista de visibles: las de la lista con cloud, por nombre; la del cloud sin espacios a los lados.
    EXPECT_EQ(ids(editor->instalaciones(), propias), (QList<qint64>{_norte, _sur}));
    for (const InstalacionAlarma& i : editor->instalaciones())
        if (i.id == _norte)
            EXPECT_EQ(i.cloud, QString::fromStdString("Cloud-Norte-" + _marca));
    // The flags start false and are set just when the user appears with the right data, so a
    // missing colleague fails as much as one with the wrong role. The loop also checks that the
    // user who opens the editor is not offered.
    bool ana = false;
    bool beto = false;
    for (const UsuarioAlarma& u : editor->usuarios()) {
        EXPECT_NE(u.id, _yo);
        if (u.id == _ana)
            ana = u.admin && u.nombre == QString::fromStdString("Ana Admin " + _marca);
        if (u.id == _beto)
            beto = !u.admin && u.email == QString::fromStdString("beto-" + _marca + "@velmora.test");
    }
    EXPECT_TRUE(ana);
    EXPECT_TRUE(beto);
    EXPECT_TRUE(editor->botonPrincipal()->isEnabled());

    // Sin lista de visibles las reglas de fila no dejan ver ninguna; un administrador, con lista vacía, ve
    // todas las que tienen cloud.
    const std::vector<std::pair<const char*, QList<qint64>>> casos{
        {"instalaciones_visibles_ids = NULL", {}},
        {"rol = 'admin', instalaciones_visibles_ids = '{}'", {_norte, _oculta, _sur}}};
    // Each change is written to the database and the editor opened anew, because the lists are
    // read on loading. In the second case the expected order is Norte, Oculta, Súr, by name and
    // not by id, and Sin cloud is still left out for an administrator.
    for (const auto& [cambio, esperadas] : casos) {
        uno(std::string("UPDATE public.usuarios SET ") + cambio + " WHERE id = $1::uuid RETURNING 1",
            {_yo.toStdString()});
        editor = abrir();
        EXPECT_EQ(ids(editor->instalaciones(), propias), esperadas) << cambio;
    }
}

TEST_F(EditorAlarma, SinSesionMuestraElFalloYNoDejaGuardar)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    ClienteBackend anonimo(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
    EditorAlarmaRepositorio repo(&anonimo);
    auto* editor = abrir(std::nullopt, std::nullopt, &repo);
    // Fatal because the following lines read the optional, which would be undefined behaviour if
    // it were empty.
    ASSERT_TRUE(editor->errorCarga());
    EXPECT_EQ(*editor->errorCarga(), u"No se pudieron cargar los datos: no hay sesión iniciada"_s);
    EXPECT_TRUE(editor->avisoCarga()->isVisible());
    EXPECT_EQ(editor->avisoCarga()->texto(), *editor->errorCarga());
    EXPECT_FALSE(editor->botonPrincipal()->isEnabled());
    EXPECT_TRUE(editor->botonCancelar()->isEnabled());
    EXPECT_FALSE(editor->filaInstalacion()->isVisible());
}

TEST_F(EditorAlarma, LaValidacionVaEnOrdenConSusMensajesYLaReglaSeGuarda)
{
    // Nothing is filled in yet. Each save below is preceded by just the data needed to get past
    // the previous message, so the sequence of messages proves the order of the checks. Moving a
    // step changes which message comes first.
    auto* editor = abrir();
    EXPECT_EQ(editor->botonPrincipal()->text(), u"Crear alarma"_s);
    EXPECT_EQ(guardar(editor), u"Elige una instalación."_s);
    EXPECT_TRUE(editor->avisoError()->isVisible());
    EXPECT_EQ(editor->avisoError()->texto(), u"Elige una instalación."_s);
    ASSERT_NO_FATAL_FAILURE(elegirInstalacion(editor, _norte));
    EXPECT_EQ(editor->filaInstalacion()->valor(), QString::fromStdString("Alarmas Norte " + _marca));
    EXPECT_EQ(guardar(editor), u"Elige la lectura que se vigila."_s);

    ASSERT_NO_FATAL_FAILURE(elegirLectura(editor, lectura(u"XR75CX"_s, 7501)));
    // The cloud goes with the capitals stored in the database, and the dash shows that no model is
    // imposed when the editor was not opened from one.
    EXPECT_EQ(SelectorFalso::llamadas,
              QStringList{QString::fromStdString("Cloud-Norte-" + _marca) + u"|tok-yo|-"_s});
    EXPECT_EQ(editor->filaLectura()->valor(), u"Central 1 › Temperatura de aspiración"_s);
    // Por modelo en algunas, sin ninguna marcada.
    editor->pastillaModelo()->click();
    editor->pastillaAlgunas()->click();
    ASSERT_EQ(editor->filasInstalaciones().size(), 2);
    // The list starts with the chosen installation ticked, and Norte is the first row by name.
    // This click therefore unticks it and leaves an empty set, which is not the same as choosing
    // all of them.
    editor->filasInstalaciones().first()->click();
    EXPECT_EQ(guardar(editor), u"Elige al menos una instalación para la regla."_s);
    editor->pastillaTodas()->click();

    struct Paso
    {
        CondicionAlarma condicion;
        QString valor;
        QString valor2;
        QString mensaje;
    };
    // The first two steps cover equal limits, 5 and 5, and reversed ones, 8 and 2,5: both are
    // rejected, so the minimum must be strictly smaller. The third leaves a limit out. In the
    // fourth, 1.234,5 has a thousands separator and counts as no value at all, and in the last a
    // blank counts as empty.
    const QList<Paso> pasos{
        {CondicionAlarma::fueraRango, u"5"_s, u"5"_s, u"El mínimo tiene que ser menor que el máximo."_s},
        {CondicionAlarma::fueraRango, u"8"_s, u"2,5"_s, u"El mínimo tiene que ser menor que el máximo."_s},
        {CondicionAlarma::fueraRango, u"2,5"_s, u""_s, u"Escribe los dos límites."_s},
        {CondicionAlarma::menor, u"1.234,5"_s, u""_s, u"Escribe el valor."_s},
        {CondicionAlarma::mayor, u" "_s, u""_s, u"Escribe el valor."_s},
    };
    for (const Paso& p : pasos) {
        // The number of the condition in the enum is used as the position of its pill, so both
        // orders have to match. The second and third steps click the condition that is already
        // chosen, and that also has to clear the message.
        editor->pastillasCondicion().at(static_cast<int>(p.condicion))->click();
        // Elegir otra condición quita el mensaje.
        EXPECT_FALSE(editor->error()) << p.mensaje.toStdString();
        editor->campoValor()->setText(p.valor);
        editor->campoValor2()->setText(p.valor2);
        EXPECT_EQ(guardar(editor), p.mensaje) << p.valor.toStdString() << " / " << p.valor2.toStdString();
    }
    // The last step left a condition with a single limit, so the second field is hidden. Returning
    // to the range changes the label of the first field from Valor to Mínimo and shows the second.
    EXPECT_EQ(editor->decoracionValor()->etiqueta(), u"Valor"_s);
    EXPECT_FALSE(editor->decoracionValor2()->isVisible());
    editor->pastillasCondicion().at(static_cast<int>(CondicionAlarma::fueraRango))->click();
    EXPECT_EQ(editor->decoracionValor()->etiqueta(), u"Mínimo"_s);
    EXPECT_TRUE(editor->decoracionValor2()->isVisible());
    EXPECT_EQ(editor->campoValor()->sufijo(), u"°C"_s);
    editor->campoValor()->setText(u"2,5"_s);
    editor->campoValor2()->setText(u"8"_s);
    // The fourth pill is the one for 60 minutes, as the stored row confirms further down.
    editor->pastillasDuracion().at(3)->click();
    EXPECT_TRUE(editor->pastillasDuracion().at(3)->elegida());
    EXPECT_EQ(guardar(editor), QString());
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "SELECT condicion, valor::text, valor2::text, duracion_min::text, ambito, modelo_library, "
        "library_parameter::text, coalesce(instalaciones_ids::text, 'todas'), nombre FROM "
        "public.alarmas_velmora "
        "WHERE creador_id = $1::uuid",
        {_yo.toStdString()});
    ASSERT_EQ(filas.size(), 1u);
    // The decimal comma of the form reaches the database as a point: 2,5 becomes 2.5. The word
    // todas comes from the coalesce in the query, so a rule for all installations is stored with
    // NULL in its list. The name was left blank and is stored as an empty string, not as NULL.
    EXPECT_EQ(filas[0], (std::vector<std::string>{"fuera_rango", "2.5", "8", "60", "modelo", "XR75CX", "7501",
                                                  "todas", ""}));
}

TEST_F(EditorAlarma, SinLecturaDeModeloLaReglaEsDeUnEquipo)
{
    // Sin token: la fila de la lectura no responde, con su aviso, también con la instalación elegida.
    uno("UPDATE public.usuarios SET cloud_dravium_token = '  ' WHERE id = $1::uuid RETURNING 1",
        {_yo.toStdString()});
    // The stored token is two blanks, which has to count as having none. The marker of the row
    // still changes once there is an installation, but the row stays disabled, so the missing
    // token weighs more than the choice.
    auto* editor = abrir();
    EXPECT_FALSE(editor->filaLectura()->isEnabled());
    EXPECT_EQ(editor->filaLectura()->marcador(), u"Primero elige la instalación"_s);
    ASSERT_NO_FATAL_FAILURE(elegirInstalacion(editor, _sur));
    EXPECT_FALSE(editor->filaLectura()->isEnabled());
    EXPECT_EQ(editor->filaLectura()->marcador(), u"Elige el equipo y la lectura"_s);
    EXPECT_TRUE(editor->avisoToken()->isVisible());

    uno("UPDATE public.usuarios SET cloud_dravium_token = 'tok-yo' WHERE id = $1::uuid RETURNING 1",
        {_yo.toStdString()});
    struct Caso
    {
        const char* nombre;
        std::optional<QString> library;
        std::optional<qint64> numero;
    };
    // Each case lacks one of the two data needed for a rule by model, to show that having just the
    // other is not enough.
    for (const Caso& c :
         {Caso{"sin_biblioteca", std::nullopt, 7501}, Caso{"sin_numero", u"XR75CX"_s, std::nullopt}}) {
        editor = abrir();
        EXPECT_FALSE(editor->avisoToken()->isVisible());
        EXPECT_FALSE(editor->ambito()->isVisible());
        ASSERT_NO_FATAL_FAILURE(elegirInstalacion(editor, _sur));
        EXPECT_TRUE(editor->filaLectura()->isEnabled());
        ASSERT_NO_FATAL_FAILURE(elegirLectura(editor, lectura(c.library, c.numero)));
        EXPECT_TRUE(editor->ambito()->isVisible()) << c.nombre;
        EXPECT_TRUE(editor->pastillaSoloEquipo()->elegida()) << c.nombre;
        EXPECT_FALSE(editor->pastillaModelo()->isEnabled()) << c.nombre;
        // Clicking the disabled pill must leave the form as it was, which is why the form is
        // checked and not just the look of the pill.
        editor->pastillaModelo()->click();
        EXPECT_FALSE(editor->formulario().porModelo) << c.nombre;
        EXPECT_FALSE(editor->cajaModelo()->isVisible()) << c.nombre;
        EXPECT_TRUE(editor->notaModelo()->isVisible()) << c.nombre;
        EXPECT_EQ(editor->notaModelo()->text(),
                  u"Este equipo no es de un modelo de la biblioteca del cloud: solo se puede vigilar él."_s);
        // The condition is the one the form starts with, and a negative number is a valid limit
        // for it.
        editor->campoValor()->setText(u"-3"_s);
        EXPECT_EQ(guardar(editor), QString()) << c.nombre;
    }
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "SELECT ambito, coalesce(modelo_library, '-'), coalesce(library_parameter::text, '-'), valor::text "
        "FROM public.alarmas_velmora WHERE creador_id = $1::uuid ORDER BY id",
        {_yo.toStdString()});
    ASSERT_EQ(filas.size(), 2u);
    // The dashes come from the coalesce: neither the library nor the number is stored, even though
    // each case had one of them.
    for (const auto& f : filas)
        EXPECT_EQ(f, (std::vector<std::string>{"lectura", "-", "-", "-3"}));
}

TEST_F(EditorAlarma, LaReglaPorModeloEligeSusInstalacionesConBusqueda)
{
    auto* editor = abrir();
    ASSERT_NO_FATAL_FAILURE(elegirInstalacion(editor, _norte));
    ASSERT_NO_FATAL_FAILURE(elegirLectura(editor, lectura(u"XR75CX"_s, 7501)));
    editor->pastillaModelo()->click();
    EXPECT_TRUE(editor->cajaModelo()->isVisible());
    EXPECT_EQ(
        editor->textoModelo()->text(),
        u"Se vigilará «Temperatura de aspiración» en todos los equipos del mismo modelo que «Central 1». "
        u"Los que se añadan más adelante entran solos."_s);
    EXPECT_TRUE(editor->pastillaTodas()->elegida());
    EXPECT_FALSE(editor->busquedaInstalacion()->isVisible());
    // "Solo en algunas" empieza con la instalación elegida.
    editor->pastillaAlgunas()->click();
    EXPECT_EQ(editor->pastillaAlgunas()->text(), u"Solo en 1"_s);
    EXPECT_TRUE(editor->busquedaInstalacion()->isVisible());
    // Joins title and tick in a single text, so one comparison checks the order of the rows and
    // which of them are marked.
    QStringList titulos;
    for (FilaCasillaAlarma* f : editor->filasInstalaciones())
        titulos << f->titulo() + (f->marcada() ? u" ✓"_s : QString());
    const QString norte = QString::fromStdString("Alarmas Norte " + _marca);
    const QString sur = QString::fromStdString("Alarmas Súr " + _marca);
    EXPECT_EQ(titulos, (QStringList{norte + u" ✓"_s, sur}));
    // La búsqueda, sin mayúsculas ni tildes.
    editor->busquedaInstalacion()->setText(u"  ALARMAS SUR "_s);
    // The text carries blanks on both sides, is in capitals and has no accent, and it still finds
    // Alarmas Súr.
    ASSERT_EQ(editor->filasInstalaciones().size(), 1);
    EXPECT_EQ(editor->filasInstalaciones().first()->titulo(), sur);
    editor->filasInstalaciones().first()->click();
    // The count goes to two while Norte is filtered out of view: the search hides rows without
    // unticking them.
    EXPECT_EQ(editor->pastillaAlgunas()->text(), u"Solo en 2"_s);
    editor->busquedaInstalacion()->setText(u"ninguna así"_s);
    EXPECT_TRUE(editor->filasInstalaciones().isEmpty());
    // Otra vez todas, y de nuevo algunas: vuelve a empezar con la elegida.
    editor->pastillaTodas()->click();
    // No set at all means every installation; an empty set means none chosen and does not pass the
    // validation.
    EXPECT_FALSE(editor->formulario().instalacionesRegla);
    editor->pastillaAlgunas()->click();
    EXPECT_EQ(editor->formulario().instalacionesRegla, (QSet<qint64>{_norte}));
    editor->busquedaInstalacion()->clear();
    // With the search cleared both rows are back, and the second is Súr. Without clearing it the
    // list would be empty after the search that finds nothing.
    editor->filasInstalaciones().at(1)->click();
    editor->campoValor()->setText(u"-12"_s);
    EXPECT_EQ(guardar(editor), QString());
    // The ids are expected in ascending order, whatever the order in which they were ticked. The
    // smaller and the larger are worked out here so as not to assume which installation got the
    // lower id.
    EXPECT_EQ(uno("SELECT instalaciones_ids::text FROM public.alarmas_velmora WHERE creador_id = $1::uuid",
                  {_yo.toStdString()}),
              "{" + std::to_string(std::min(_norte, _sur)) + "," + std::to_string(std::max(_norte, _sur)) +
                  "}");
}

TEST_F(EditorAlarma, AvisarAOtrosMarcaDestinatariosYExclusionesSinPisarse)
{
    auto* editor = abrir();
    const QString ana = QString::fromStdString("Ana Admin " + _marca);
    const QString beto = QString::fromStdString("Beto Técnico " + _marca);
    // The administrators are counted from the loaded list because the database may hold others
    // besides Ana. The expected header is built from that count.
    int admins = 0;
    for (const UsuarioAlarma& u : editor->usuarios())
        admins += u.admin ? 1 : 0;
    // Builds the three forms of the header: nobody else, one person and several. For example, 1
    // gives "Avisar también a 1 persona" and 2 ends in "personas".
    const auto cabecera = [](int k) {
        return k == 0 ? u"Avisar también a… (tú siempre recibes el aviso)"_s
                      : QString(u"Avisar también a "_s + QString::number(k) +
                                (k == 1 ? u" persona"_s : u" personas"_s));
    };
    // Los administradores, marcados de entrada.
    EXPECT_EQ(editor->cabeceraDestinatarios()->text(), cabecera(admins));
    // The mark is part of the names of Ana and Beto, so searching for it leaves the two users of
    // this test.
    editor->busquedaUsuario()->setText(QString::fromStdString(_marca));
    ASSERT_EQ(editor->filasUsuarios().size(), 2);
    ASSERT_TRUE(filaUsuario(editor, ana) && filaUsuario(editor, beto));
    EXPECT_TRUE(filaUsuario(editor, ana)->marcada());
    EXPECT_EQ(filaUsuario(editor, ana)->subtitulo(),
              QString::fromStdString("Admin · ana-" + _marca + "@velmora.test"));
    EXPECT_FALSE(filaUsuario(editor, beto)->marcada());
    EXPECT_EQ(filaUsuario(editor, beto)->subtitulo(),
              QString::fromStdString("beto-" + _marca + "@velmora.test"));
    filaUsuario(editor, ana)->click();
    filaUsuario(editor, beto)->click();
    EXPECT_FALSE(filaUsuario(editor, ana)->marcada());
    EXPECT_TRUE(filaUsuario(editor, beto)->marcada());
    // Ana leaves and Beto enters, so the total does not move. The change is kept in two separate
    // sets: an administrator who is unticked goes to the exclusions, and someone who is not one
    // and is ticked goes to the recipients.
    EXPECT_EQ(editor->cabeceraDestinatarios()->text(), cabecera(admins));
    EXPECT_EQ(editor->formulario().exclusiones, (QSet<QString>{_ana}));
    EXPECT_EQ(editor->formulario().destinatarios, (QSet<QString>{_beto}));
    // Por correo, sin tildes; "Nadie coincide" sin ninguno.
    editor->busquedaUsuario()->setText(QString::fromStdString("BETO-" + _marca + "@"));
    // The at sign at the end closes the suffix, so one ending in 1 does not also match another
    // ending in 12.
    ASSERT_EQ(editor->filasUsuarios().size(), 1);
    EXPECT_FALSE(editor->nadie()->isVisible());
    editor->busquedaUsuario()->setText(u"técnico zzz"_s);
    EXPECT_TRUE(editor->filasUsuarios().isEmpty());
    EXPECT_TRUE(editor->nadie()->isVisible());

    ASSERT_NO_FATAL_FAILURE(elegirInstalacion(editor, _norte));
    ASSERT_NO_FATAL_FAILURE(elegirLectura(editor, lectura(std::nullopt, std::nullopt)));
    // This condition asks for no limit: the rule is saved although no value was ever written.
    editor->pastillasCondicion().at(static_cast<int>(CondicionAlarma::sinDatos))->click();
    EXPECT_TRUE(editor->textoSinDatos()->isVisible());
    EXPECT_FALSE(editor->campoValor()->isVisible());
    EXPECT_EQ(guardar(editor), QString());
    const std::string alarma =
        uno("SELECT id::text FROM public.alarmas_velmora WHERE creador_id = $1::uuid", {_yo.toStdString()});
    // The table name is joined to the text because a query parameter can stand for a value but not
    // for a table. The names come from the two literals below.
    const auto lista = [&](const char* tabla) {
        std::vector<std::string> r;
        for (const auto& f :
             BaseDatosPrueba::instancia().consultar(std::string("SELECT usuario_id::text FROM public.") +
                                                        tabla + " WHERE alarma_id = $1::bigint",
                                                    {alarma}))
            r.push_back(f[0]);
        return r;
    };
    EXPECT_EQ(lista("alarmas_velmora_destinatarios"), (std::vector<std::string>{_beto.toStdString()}));
    EXPECT_EQ(lista("alarmas_velmora_exclusiones"), (std::vector<std::string>{_ana.toStdString()}));

    // Al editarla: Beto marcado, Ana no.
    QCoro::waitFor(_servicio->iniciar(_yo));
    ASSERT_EQ(_servicio->alarmas().size(), 1);
    // The editor has to rebuild the ticks from what was saved. Ana would be marked by default as
    // an administrator, so finding her unticked shows that the exclusion was read back.
    editor = abrir(_servicio->alarmas().first());
    editor->busquedaUsuario()->setText(QString::fromStdString(_marca));
    ASSERT_TRUE(filaUsuario(editor, ana) && filaUsuario(editor, beto));
    EXPECT_FALSE(filaUsuario(editor, ana)->marcada());
    EXPECT_TRUE(filaUsuario(editor, beto)->marcada());
    QCoro::waitFor(_servicio->detener());
}

TEST_F(EditorAlarma, IgualConEtiquetasEligeUnaPastilla)
{
    auto* editor = abrir();
    ASSERT_NO_FATAL_FAILURE(elegirInstalacion(editor, _norte));
    ASSERT_NO_FATAL_FAILURE(elegirLectura(
        editor, lectura(u"XR75CX"_s, 7503, {{{0.0}, u"Parado"_s}, {{1.0, 3.0}, u"En marcha"_s}})));
    // With this condition and a reading that has labels, the pills take the place of the number
    // field, and the message for a missing value changes from "Escribe" to "Elige".
    editor->pastillasCondicion().at(static_cast<int>(CondicionAlarma::igual))->click();
    ASSERT_EQ(editor->pastillasEtiqueta().size(), 2);
    EXPECT_FALSE(editor->campoValor()->isVisible());
    EXPECT_EQ(guardar(editor), u"Elige el valor."_s);
    editor->pastillasEtiqueta().at(1)->click();
    EXPECT_TRUE(editor->pastillasEtiqueta().at(1)->elegida());
    EXPECT_FALSE(editor->pastillasEtiqueta().at(0)->elegida());
    EXPECT_EQ(guardar(editor), QString());
    // The second label covers 1 and 3, and the rule keeps the first of them, 1, together with the
    // text of the label.
    EXPECT_EQ(
        uno("SELECT valor::text || '|' || valor_etiqueta FROM public.alarmas_velmora WHERE creador_id = "
            "$1::uuid",
            {_yo.toStdString()}),
        "1|En marcha");
}

TEST_F(EditorAlarma, DesdeUnModeloEmpiezaPorModeloEnSuInstalacion)
{
    struct Caso
    {
        const char* nombre;
        std::string cloud;
        std::optional<qint64> instalacion;
    };
    // The first cloud comes with blanks around it and different capitals, and must still match
    // Cloud-Norte. The second belongs to an installation the user does not see: the form starts by
    // model all the same, but without an installation.
    for (const Caso& c : {Caso{"visible", "  cloud-NORTE-" + _marca + " ", _norte},
                          Caso{"no_visible", "cloud-oculta-" + _marca, std::nullopt}}) {
        SelectorFalso::llamadas.clear();
        auto* editor = abrir(std::nullopt, ModeloAlarmaVelmora{QString::fromStdString(c.cloud), u"XR75CX"_s,
                                                               u"Dixell XR75CX"_s});
        EXPECT_TRUE(editor->formulario().porModelo) << c.nombre;
        // Reduces the installation to its id, or to nothing, so both cases are compared with a
        // single expectation.
        EXPECT_EQ(editor->formulario().instalacion ? std::optional(editor->formulario().instalacion->id)
                                                   : std::nullopt,
                  c.instalacion)
            << c.nombre;
        auto* marco = editor->findChild<MarcoDialogoEditor*>();
        ASSERT_TRUE(marco && marco->etiquetaSubtitulo());
        EXPECT_EQ(marco->etiquetaSubtitulo()->text(), u"Para los equipos como «Dixell XR75CX»"_s);
        EXPECT_EQ(marco->etiquetaTitulo()->text(), u"Nueva alarma"_s);
        if (!c.instalacion)
            continue;
        ASSERT_NO_FATAL_FAILURE(elegirLectura(editor, lectura(u"XR75CX"_s, 7501)));
        // The selector gets the cloud as the installation has it stored, not as the model brought
        // it, and the third part is now the library of the model, which limits the choice to it.
        EXPECT_EQ(SelectorFalso::llamadas,
                  QStringList{QString::fromStdString("Cloud-Norte-" + _marca) + u"|tok-yo|XR75CX"_s});
        EXPECT_TRUE(editor->cajaModelo()->isVisible());
        EXPECT_TRUE(editor->pastillaModelo()->elegida());
    }
}

// El aviso del error aparece y se va fundiéndose en 200 ms; la caja de la regla por modelo aparece en 240 ms
// y se va en seguida. Acabada la entrada, los dos se pintan sin efecto, como recién puestos.
TEST_F(EditorAlarma, ElErrorYLaCajaDelModeloSeFundenEnSuTiempo)
{
    using namespace std::chrono_literals;
    // The clock goes in before the editor is created, so that its animations run on it from the
    // beginning. From here on they advance just when the test says so.
    _reloj = std::make_unique<RelojFalso>();
    auto* editor = abrir(std::nullopt, ModeloAlarmaVelmora{QString::fromStdString("cloud-norte-" + _marca),
                                                           u"XR75CX"_s, u"Dixell XR75CX"_s});
    ASSERT_TRUE(editor->formulario().instalacion);
    // An effect that is present but disabled counts as no effect, since the widget is then painted
    // directly.
    const auto conEfecto = [](QWidget* w) { return w->graphicsEffect() && w->graphicsEffect()->isEnabled(); };
    struct Paso
    {
        std::chrono::milliseconds avance;
        bool abierto; // a medias si no
    };

    // Entra el error.
    EXPECT_EQ(guardar(editor), u"Elige la lectura que se vigila."_s);
    FundidoAlarma* error = editor->fundidoError();
    EXPECT_TRUE(editor->avisoError()->isVisible());
    // The clock has not moved yet: the notice is already visible but almost transparent.
    EXPECT_LT(error->opacidad(), 0.05);
    // The advances add up: 150 ms is within the 200 of the entrance, and another 60 makes 210 and
    // finishes it. The bounds in between are wide so as not to depend on the exact curve.
    for (const Paso& p : {Paso{150ms, false}, Paso{60ms, true}}) {
        _reloj->avanzar(p.avance);
        EXPECT_TRUE(editor->avisoError()->isVisible()) << p.avance.count();
        if (p.abierto) {
            EXPECT_DOUBLE_EQ(error->opacidad(), 1.0);
            EXPECT_FALSE(conEfecto(editor->avisoError()));
        } else {
            EXPECT_GT(error->opacidad(), 0.3);
            EXPECT_LT(error->opacidad(), 1.0);
            EXPECT_TRUE(conEfecto(editor->avisoError()));
        }
    }

    // Elegir otra condición lo quita: se desvanece sin dejar su sitio y después lo deja.
    const CondicionAlarma otra = CondicionesAlarma::todas().at(
        CondicionesAlarma::todas().indexOf(editor->formulario().condicion) == 0 ? 1 : 0);
    PastillaAlarma* pastilla = nullptr;
    for (PastillaAlarma* p : editor->findChildren<PastillaAlarma*>())
        if (p->text() == CondicionesAlarma::etiqueta(otra))
            pastilla = p;
    ASSERT_TRUE(pastilla);
    pastilla->click();
    EXPECT_FALSE(editor->error());
    // At 100 ms of the 200 the notice is half gone but still visible, although the error itself
    // was cleared on the click. At 220 it is hidden.
    _reloj->avanzar(100ms);
    EXPECT_TRUE(editor->avisoError()->isVisible());
    EXPECT_GT(error->opacidad(), 0.0);
    EXPECT_LT(error->opacidad(), 1.0);
    _reloj->avanzar(120ms);
    EXPECT_FALSE(editor->avisoError()->isVisible());

    // La caja del modelo, al llegar una lectura de modelo.
    EXPECT_FALSE(editor->cajaModelo()->isVisible());
    ASSERT_NO_FATAL_FAILURE(elegirLectura(editor, lectura(u"XR75CX"_s, 7501)));
    FundidoAlarma* caja = editor->fundidoModelo();
    EXPECT_TRUE(editor->cajaModelo()->isVisible());
    EXPECT_LT(caja->opacidad(), 0.05);
    // The same sums with the 240 ms of the box: 200 is still halfway and 250 is past the end.
    for (const Paso& p : {Paso{200ms, false}, Paso{50ms, true}}) {
        _reloj->avanzar(p.avance);
        if (p.abierto) {
            EXPECT_DOUBLE_EQ(caja->opacidad(), 1.0);
            EXPECT_FALSE(conEfecto(editor->cajaModelo()));
        } else {
            EXPECT_GT(caja->opacidad(), 0.3);
            EXPECT_LT(caja->opacidad(), 1.0);
        }
    }
    // The clock is not advanced between the click and the check, so the box has to hide without
    // waiting for an animation.
    editor->pastillaSoloEquipo()->click();
    EXPECT_FALSE(editor->cajaModelo()->isVisible());
}

TEST_F(EditorAlarma, EditarSinTocarGuardaLoMismo)
{
    // Un valor que a dos decimales se redondearía, con su etiqueta, 45 minutos, en pausa y de un equipo.
    uno("INSERT INTO public.alarmas_velmora (creador_id, nombre, instalacion_id, parametro_id, control_uuid, "
        "control_nombre, parametro_nombre, unidad, condicion, valor, valor_etiqueta, duracion_min, activa, "
        "ambito) "
        "VALUES ($1::uuid, 'Compresor', $2::bigint, 41, 'ctrl-central-1', 'Central 1', 'Estado', '', "
        "'igual', "
        "0.30000000000000004, 'Marcha', 45, false, 'lectura') RETURNING id",
        {_yo.toStdString(), std::to_string(_norte)});
    QCoro::waitFor(_servicio->iniciar(_yo));
    ASSERT_EQ(_servicio->alarmas().size(), 1);
    // A copy of the rule, so the editor works on data that do not depend on the list of the
    // service.
    const AlarmaVelmora alarma = _servicio->alarmas().first();
    auto* editor = abrir(alarma);
    EXPECT_EQ(editor->botonPrincipal()->text(), u"Guardar"_s);
    EXPECT_EQ(editor->findChild<MarcoDialogoEditor*>()->etiquetaTitulo()->text(), u"Editar alarma"_s);
    ASSERT_TRUE(editor->formulario().instalacion);
    EXPECT_EQ(editor->formulario().instalacion->id, _norte);
    // The field shows the decimals in full, with a comma. Rounding them to 0,30 would change the
    // stored value just by opening the rule and saving it.
    EXPECT_EQ(editor->campoValor()->text(), u"0,30000000000000004"_s);
    EXPECT_EQ(editor->campoNombre()->text(), u"Compresor"_s);
    // No pill stands for 45 minutes, so none may appear chosen. The duration is still kept, as the
    // query after saving shows.
    for (PastillaAlarma* p : editor->pastillasDuracion())
        EXPECT_FALSE(p->elegida()) << p->text().toStdString();
    EXPECT_EQ(editor->notaModelo()->text(),
              u"Para hacerla por modelo, vuelve a elegir el equipo y la lectura."_s);
    EXPECT_EQ(guardar(editor), QString());
    // The value is compared inside the database, so the check does not depend on how it is written
    // as text. The rule was inserted in pause and comes out active: that is the one datum expected
    // to change on saving.
    EXPECT_EQ(
        uno("SELECT (valor = 0.30000000000000004)::text || '|' || valor_etiqueta || '|' || duracion_min || "
            "'|' || activa::text FROM public.alarmas_velmora WHERE creador_id = $1::uuid",
            {_yo.toStdString()}),
        "true|Marcha|45|true");
    // Con otro valor, la etiqueta se va.
    QCoro::waitFor(_servicio->recargar());
    editor = abrir(_servicio->alarmas().first());
    editor->campoValor()->setText(u"1"_s);
    EXPECT_EQ(guardar(editor), QString());
    // In SQL, joining a NULL gives NULL, so the result "1|" also proves that the label is left as
    // an empty string.
    EXPECT_EQ(
        uno("SELECT valor::text || '|' || valor_etiqueta FROM public.alarmas_velmora WHERE creador_id = "
            "$1::uuid",
            {_yo.toStdString()}),
        "1|");
    QCoro::waitFor(_servicio->detener());
}

TEST_F(EditorAlarma, UnFalloAlGuardarSeMuestraYElFormularioSigue)
{
    auto* editor = abrir();
    ASSERT_NO_FATAL_FAILURE(elegirInstalacion(editor, _norte));
    ASSERT_NO_FATAL_FAILURE(elegirLectura(editor, lectura(u"XR75CX"_s, 7501)));
    editor->campoValor()->setText(u"4"_s);
    // Makes the saving call fail with a server error while the rest of the form is valid, so the
    // message can come just from there.
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/rpc/guardar_alarma_velmora", 500);
    const QString error = guardar(editor);
    // Checks the beginning alone, because what follows depends on the answer of the server.
    EXPECT_TRUE(error.startsWith(u"No se pudo guardar: "_s)) << error.toStdString();
    EXPECT_FALSE(editor->guardando());
    EXPECT_TRUE(editor->botonPrincipal()->isEnabled());
    EXPECT_EQ(editor->botonPrincipal()->text(), u"Crear alarma"_s);
    EXPECT_EQ(editor->campoValor()->text(), u"4"_s);
    EXPECT_EQ(
        uno("SELECT count(*) FROM public.alarmas_velmora WHERE creador_id = $1::uuid", {_yo.toStdString()}),
        "0");
    // The same form is saved again without filling anything in. It now goes through, which shows
    // that the forced answer was used up by the first attempt, and the count goes from 0 to 1 with
    // no duplicate.
    EXPECT_EQ(guardar(editor), QString());
    EXPECT_EQ(
        uno("SELECT count(*) FROM public.alarmas_velmora WHERE creador_id = $1::uuid", {_yo.toStdString()}),
        "1");
}

} // namespace EditorAlarmaTest
