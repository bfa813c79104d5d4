// El editor de reglas de alarma del producto en manos de una persona, en una ventana propia (la pestaña que
// lo abrirá llega después): contra el backend de pruebas con los datos y los equipos de la demostración y la
// sesión del administrador. Una regla por modelo: los mensajes de lo que falta según se pulsa "Crear alarma",
// la instalación en su selector, la lectura en el selector de parámetros de verdad, el modelo en dos
// instalaciones buscadas, el valor, la duración, el nombre, un compañero avisado y un administrador quitado
// buscándolos, y guardar. Después una regla de un solo equipo sin modelo, con el mensaje de un rango al
// revés. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el teclado de verdad y la
// comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "Recorrido.h"
#include "VentanaRecorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Selectores/ListaParametrosSelector.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/EditorAlarmaRepositorio.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/EditorAlarmaVelmora.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/PiezasEditorAlarma.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QScrollArea>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace EditorAlarmaRecorridoTest {

// Fixture that signs in as administrator and opens a window holding a blank page; the editor is
// then launched over that page as a dialog. The helpers act on _editor, which the test must assign
// itself after each abrirEditor call, because the dialog does not exist until then.
class EditorAlarmaRecorrido : public VentanaRecorrido
{
protected:
    // Runs once for the suite: the cloud devices file is chosen before the server instance is
    // asked to load the demo data. What a test changes is set in SetUp instead.
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_RAIZ_FUENTES) +
                                                    "/devstack/nube/dispositivos.json");
        Recorrido::cargarDemostracion(ServidorBackendPrueba::instancia());
    }

    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        DraviumCliente::setUrlBase(QUrl(servidor.urlNube()));
        // Otra administradora, para quitarla de los avisos.
        _supervisora = servidor.crearUsuario("supervisora@velmora.test", "Secreto-1", "admin");
        // The name is set through SQL because crearUsuario is given just mail, password and role.
        // RETURNING 1 makes the UPDATE give back a row.
        BaseDatosPrueba::instancia().consultar(
            "UPDATE public.usuarios SET nombre = 'Supervisora Demo' WHERE id = $1::uuid RETURNING 1",
            {_supervisora});
        // The test later expects exactly one row in the whole table, with no WHERE, so rules left
        // over from earlier runs must go first.
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.alarmas_velmora");
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        const auto admin = Recorrido::administrador();
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(admin.correo, admin.clave)).ok());
        _repo = std::make_unique<EditorAlarmaRepositorio>(_cliente.get());
        _servicio = std::make_unique<AlarmasVelmoraServicio>(_cliente.get());
        // A fatal ASSERT inside a helper leaves just that helper; this wrapper is what also stops
        // the caller. The same holds for the void helpers below, which is why calls to them are
        // wrapped.
        ASSERT_NO_FATAL_FAILURE(abrirVentana([this] { return _pagina = new QWidget; },
                                             u"Alarmas del producto"_s, QSize(1300, 960)));
    }

    void TearDown() override
    {
        // The window closes first, because an open editor holds raw pointers to the repository and
        // the service. These go next, and the client they were built on goes last.
        VentanaRecorrido::TearDown();
        _servicio.reset();
        _repo.reset();
        _cliente.reset();
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.alarmas_velmora");
    }

    // La captura a mano, en la carpeta que diga VELMORA_CAPTURAS_ALARMAS (si la hay).
    void guardarCaptura(const QString& nombre)
    {
        // With the variable unset or empty nothing is written, so the captures have no say in
        // whether the test passes.
        const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_ALARMAS");
        if (!carpeta.isEmpty())
            ventana()->grab().save(QDir(carpeta).filePath(nombre + u".png"_s));
    }

    // The coroutine runs until the editor makes it wait, then control returns to the test. An
    // empty optional means the dialog is still open. The shared pointer is taken by value, so the
    // coroutine keeps its own result alive even when the test points its variable at a new one.
    QCoro::Task<> abrirEditor(std::shared_ptr<std::optional<bool>> resultado)
    {
        DependenciasEditorAlarma dependencias{_repo.get(), _servicio.get(), {}};
        auto editor =
            mostrarEditorAlarmaVelmora(_pagina, std::nullopt, std::nullopt, std::move(dependencias));
        *resultado = co_await std::move(editor);
    }

    // Searches whatever dialog is current at the time of the call: the editor at first, and a
    // selector while one is open over it. Gives null when there is no dialog or it holds no such
    // widget, so callers assert the result.
    template <typename T> T* arriba() const
    {
        QWidget* d = dialogo();
        return d ? d->findChild<T*>() : nullptr;
    }

    // Lo desplaza a la vista dentro de la tarjeta del editor y lo pulsa.
    void pulsar(QWidget* w)
    {
        ASSERT_TRUE(w);
        // Without an editor the scrolling is skipped and the widget is clicked where it is. The 24
        // px vertical margin keeps it off the edge of the scroll area, and the wait that follows
        // lets the scroll settle before the click.
        if (auto* marco = _editor ? _editor->findChild<MarcoDialogoEditor*>() : nullptr)
            marco->area()->ensureWidgetVisible(w, 0, 24);
        avanzar(100ms);
        clic(w);
        avanzar(250ms);
    }
    void escribir(QWidget* campo, const QString& texto)
    {
        // The click gives the field the focus that the keystrokes need. Existing text is not
        // cleared, so a field that already has content needs Ctrl+A before typing again.
        ASSERT_NO_FATAL_FAILURE(pulsar(campo));
        teclear(texto, 32ms);
        avanzar(200ms);
    }
    QString guardarYLeerError()
    {
        // This is a real attempt to save: with a complete form it would store the rule and close
        // the editor. It therefore serves just for states that must be rejected; an empty string
        // means no error was shown.
        pulsar(_editor->botonPrincipal());
        avanzar(300ms);
        return _editor->error().value_or(QString());
    }
    // Elige en el selector de parámetros de verdad la primera lectura que encuentra `busqueda`.
    void elegirLectura(const QString& busqueda)
    {
        ASSERT_NO_FATAL_FAILURE(pulsar(_editor->filaLectura()));
        avanzar(400ms);
        auto* selector = arriba<SelectorParametros::VistaSelectorParametro>();
        ASSERT_TRUE(selector);
        // Typing waits until the catalogue has as many parameter entries as controls and the list
        // has rows. Searching earlier could pick from a half-loaded list.
        ASSERT_TRUE(hasta([selector] {
            const auto& c = selector->estado()->catalogo();
            return c && c->parametros.size() == c->controles.size() && selector->lista() &&
                   selector->lista()->numeroFilas() > 0;
        }));
        avanzar(300ms);
        teclear(busqueda, 32ms);
        avanzar(200ms);
        // Down and Return take the first match without checking its text, so the search word must
        // be specific enough; the caller can verify the choice through filaLectura.
        tecla(Qt::Key_Down);
        tecla(Qt::Key_Return);
        ASSERT_TRUE(hasta([this] { return _editor->formulario().lectura.has_value(); }));
        avanzar(400ms);
    }
    void elegirInstalacion(const QString& busqueda, const QString& nombre)
    {
        ASSERT_NO_FATAL_FAILURE(pulsar(_editor->filaInstalacion()));
        avanzar(400ms);
        auto* s = arriba<SelectorInstalacionAlarma>();
        ASSERT_TRUE(s);
        // The search text is typed without clicking the field first, so it depends on the selector
        // opening with the focus there.
        EXPECT_TRUE(s->busqueda()->hasFocus());
        teclear(busqueda, 32ms);
        avanzar(200ms);
        // Fatal on purpose: first() is used next and needs a row, and a second match would make
        // the choice ambiguous.
        ASSERT_EQ(s->filas().size(), 1);
        EXPECT_EQ(s->filas().first()->text(), nombre);
        clic(s->filas().first());
        avanzar(400ms);
        ASSERT_TRUE(_editor->formulario().instalacion);
        EXPECT_EQ(_editor->formulario().instalacion->nombre, nombre);
    }
    // Compares the full title and gives null when no row has it, which the assertion in pulsar
    // turns into a failure.
    FilaCasillaAlarma* fila(const QList<FilaCasillaAlarma*>& filas, const QString& titulo)
    {
        for (FilaCasillaAlarma* f : filas)
            if (f->titulo() == titulo)
                return f;
        return nullptr;
    }

    QWidget* _pagina = nullptr;
    // Becomes null by itself when the editor is destroyed, which is what the check in pulsar
    // relies on.
    QPointer<EditorAlarmaVelmora> _editor;
    std::string _supervisora;
    // Declared before the repository and the service, which hold its raw pointer: members are
    // destroyed in reverse order, so the client outlives them.
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<EditorAlarmaRepositorio> _repo;
    std::unique_ptr<AlarmasVelmoraServicio> _servicio;
};

} // namespace EditorAlarmaRecorridoTest

using namespace EditorAlarmaRecorridoTest;

TEST_F(EditorAlarmaRecorrido, UnaReglaPorModeloConAvisosYOtraDeUnEquipo)
{
    auto resultado = std::make_shared<std::optional<bool>>();
    auto tarea = abrirEditor(resultado);
    avanzar(400ms);
    _editor = arriba<EditorAlarmaVelmora>();
    ASSERT_TRUE(_editor);
    ASSERT_TRUE(hasta([this] { return !_editor->cargando(); }));
    avanzar(400ms);
    ASSERT_FALSE(_editor->errorCarga());
    comprobarFotograma(u"nueva"_s);
    guardarCaptura(u"editor_nueva"_s);

    // Lo que falta, en su orden, según se pulsa "Crear alarma".
    EXPECT_EQ(guardarYLeerError(), u"Elige una instalación."_s);
    EXPECT_TRUE(_editor->avisoError()->isVisible());
    ASSERT_NO_FATAL_FAILURE(elegirInstalacion(u"centro"_s, u"Supermercado Centro"_s));
    EXPECT_EQ(guardarYLeerError(), u"Elige la lectura que se vigila."_s);
    ASSERT_NO_FATAL_FAILURE(elegirLectura(u"aspira"_s));
    EXPECT_EQ(_editor->filaLectura()->valor(), u"Central frigorífica › Temperatura de aspiración"_s);
    ASSERT_TRUE(_editor->formulario().lectura->deModelo());

    // Todos los del modelo, solo en algunas: sin ninguna marcada no vale.
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->pastillaModelo()));
    EXPECT_TRUE(_editor->cajaModelo()->isVisible());
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->pastillaAlgunas()));
    // Limiting the rule starts with the chosen installation already ticked, hence the 1. Unticking
    // it next leaves none, which is the state the following error needs.
    EXPECT_EQ(_editor->pastillaAlgunas()->text(), u"Solo en 1"_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(fila(_editor->filasInstalaciones(), u"Supermercado Centro"_s)));
    EXPECT_EQ(guardarYLeerError(), u"Elige al menos una instalación para la regla."_s);
    ASSERT_NO_FATAL_FAILURE(escribir(_editor->busquedaInstalacion(), u"super"_s));
    // "super" matches both supermarkets. The rows are asked for again after filtering and found by
    // title, not by position.
    ASSERT_EQ(_editor->filasInstalaciones().size(), 2);
    ASSERT_NO_FATAL_FAILURE(pulsar(fila(_editor->filasInstalaciones(), u"Supermercado Centro"_s)));
    ASSERT_NO_FATAL_FAILURE(pulsar(fila(_editor->filasInstalaciones(), u"Supermercado Chamberí"_s)));
    EXPECT_EQ(_editor->pastillaAlgunas()->text(), u"Solo en 2"_s);

    // Sube de 5,5 °C durante 30 min, con nombre.
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->pastillasCondicion().at(1)));
    // Position 1 is the condition stored as "mayor". With the installations now valid, the missing
    // value is the next thing reported.
    EXPECT_EQ(guardarYLeerError(), u"Escribe el valor."_s);
    // Typed with a decimal comma and stored with a point: "-5,5" is read back from the database as
    // "-5.5".
    ASSERT_NO_FATAL_FAILURE(escribir(_editor->campoValor(), u"-5,5"_s));
    EXPECT_EQ(_editor->campoValor()->sufijo(), u"°C"_s);
    // Position 2 is the 30 minute duration, checked later in the stored row.
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->pastillasDuracion().at(2)));
    EXPECT_TRUE(_editor->pastillasDuracion().at(2)->elegida());
    ASSERT_NO_FATAL_FAILURE(escribir(_editor->campoNombre(), u"Aspiracion alta"_s));

    // A quién más: el técnico marcado y la otra administradora quitada, buscándolos.
    ASSERT_NO_FATAL_FAILURE(escribir(_editor->busquedaUsuario(), u"tecnico"_s));
    ASSERT_EQ(_editor->filasUsuarios().size(), 1);
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->filasUsuarios().first()));
    EXPECT_TRUE(_editor->filasUsuarios().first()->marcada());
    QLineEdit* busqueda = _editor->busquedaUsuario();
    ASSERT_NO_FATAL_FAILURE(pulsar(busqueda));
    // Selects the previous search, "tecnico", so that the new word replaces it instead of being
    // added to it.
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    teclear(u"supervisora"_s, 32ms);
    avanzar(200ms);
    ASSERT_EQ(_editor->filasUsuarios().size(), 1);
    // She starts out ticked, while the technician had to be ticked by hand. The two clicks
    // therefore end up in different tables: his as a recipient, hers as an exclusion.
    EXPECT_TRUE(_editor->filasUsuarios().first()->marcada());
    EXPECT_EQ(_editor->filasUsuarios().first()->subtitulo(), u"Admin · supervisora@velmora.test"_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->filasUsuarios().first()));
    EXPECT_FALSE(_editor->filasUsuarios().first()->marcada());
    avanzar(300ms);
    comprobarFotograma(u"por_modelo"_s);
    _editor->findChild<MarcoDialogoEditor*>()->area()->ensureWidgetVisible(_editor->ambito(), 0, 0);
    avanzar(300ms);
    guardarCaptura(u"editor_por_modelo"_s);
    _editor->findChild<MarcoDialogoEditor*>()->area()->ensureWidgetVisible(_editor->cabeceraDestinatarios(),
                                                                           0, 0);
    avanzar(300ms);
    guardarCaptura(u"editor_por_modelo_avisos"_s);

    // Pressed directly and not through guardarYLeerError, which reads from the editor after the
    // click; a successful save closes it.
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->botonPrincipal()));
    ASSERT_TRUE(hasta([resultado] { return resultado->has_value(); }));
    EXPECT_EQ(**resultado, true);
    avanzar(400ms);
    EXPECT_FALSE(dialogo());
    auto& bd = BaseDatosPrueba::instancia();
    const auto filas = bd.consultar(
        "SELECT id::text, nombre, instalacion_id::text, control_nombre, parametro_nombre, unidad, condicion, "
        "valor::text, duracion_min::text, ambito, modelo_library, library_parameter::text, "
        "instalaciones_ids::text FROM public.alarmas_velmora");
    ASSERT_EQ(filas.size(), 1u);
    // Skips the first column, the generated id, and compares the rest in SELECT order. The final
    // {1,7} is the two supermarkets ticked above.
    EXPECT_EQ(
        std::vector<std::string>(filas[0].begin() + 1, filas[0].end()),
        (std::vector<std::string>{"Aspiracion alta", "1", "Central frigorífica", "Temperatura de aspiración",
                                  "°C", "mayor", "-5.5", "30", "modelo", "XR75CX", "7501", "{1,7}"}));
    EXPECT_EQ(
        bd.consultar("SELECT u.email FROM public.alarmas_velmora_destinatarios d JOIN public.usuarios u ON "
                     "u.id = d.usuario_id WHERE d.alarma_id = $1::bigint",
                     {filas[0][0]}),
        (std::vector<std::vector<std::string>>{{"tecnico@velmora.test"}}));
    EXPECT_EQ(
        bd.consultar("SELECT u.email FROM public.alarmas_velmora_exclusiones e JOIN public.usuarios u ON "
                     "u.id = e.usuario_id WHERE e.alarma_id = $1::bigint",
                     {filas[0][0]}),
        (std::vector<std::vector<std::string>>{{"supervisora@velmora.test"}}));

    // Otra, de un solo equipo sin modelo: fuera de un rango escrito al revés, luego bien.
    resultado = std::make_shared<std::optional<bool>>();
    // The result was replaced by a fresh empty one just before. Reusing the first, already true,
    // would end the later wait at once.
    auto otra = abrirEditor(resultado);
    avanzar(400ms);
    _editor = arriba<EditorAlarmaVelmora>();
    ASSERT_TRUE(_editor);
    ASSERT_TRUE(hasta([this] { return !_editor->cargando(); }));
    avanzar(300ms);
    ASSERT_NO_FATAL_FAILURE(elegirInstalacion(u"puerto"_s, u"Cámaras Puerto"_s));
    ASSERT_NO_FATAL_FAILURE(elegirLectura(u"retorno"_s));
    // The opposite case to the first rule: a reading without a model disables the per-model choice
    // and shows the note that explains it.
    EXPECT_FALSE(_editor->formulario().lectura->deModelo());
    EXPECT_FALSE(_editor->pastillaModelo()->isEnabled());
    EXPECT_EQ(_editor->notaModelo()->text(),
              u"Este equipo no es de un modelo de la biblioteca del cloud: solo se puede vigilar él."_s);
    // Position 2 is the out-of-range condition, which takes two values; the first field is now
    // labelled as the minimum.
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->pastillasCondicion().at(2)));
    EXPECT_EQ(_editor->decoracionValor()->etiqueta(), u"Mínimo"_s);
    ASSERT_NO_FATAL_FAILURE(escribir(_editor->campoValor(), u"12"_s));
    ASSERT_NO_FATAL_FAILURE(escribir(_editor->campoValor2(), u"7"_s));
    EXPECT_EQ(guardarYLeerError(), u"El mínimo tiene que ser menor que el máximo."_s);
    comprobarFotograma(u"rango_al_reves"_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->campoValor()));
    // Replaces the 12 with 6,5. The range 12 to 7 was rejected, while 6.5 to 7 is in order and can
    // be saved.
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    teclear(u"6,5"_s, 32ms);
    ASSERT_NO_FATAL_FAILURE(pulsar(_editor->botonPrincipal()));
    ASSERT_TRUE(hasta([resultado] { return resultado->has_value(); }));
    EXPECT_EQ(**resultado, true);
    // The first rule is still in the table, so the query filters by this installation. coalesce
    // turns the null model into "-", which can be compared as text.
    const auto segunda =
        bd.consultar("SELECT ambito, condicion, valor::text, valor2::text, coalesce(modelo_library, "
                     "'-') FROM public.alarmas_velmora WHERE instalacion_id = 2");
    ASSERT_EQ(segunda.size(), 1u);
    EXPECT_EQ(segunda[0], (std::vector<std::string>{"lectura", "fuera_rango", "6.5", "7", "-"}));
}
