// La sesión de edición contra el servidor local: la carga (borrador antes que lo publicado, formato
// nuevo rechazado, documento vacío), el borrador 2 s después del último cambio en el reloj falso (o a los 10
// s del primero sin guardar), la publicación con la pregunta de si otro publicó (con su margen de 1 s, la
// negativa del backend y la publicación forzada), la nota cancelada, salir, descartar, restaurar y las
// escrituras que se solapan.

#include "SesionPrueba.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using Estado = SesionEdicionDiagrama::EstadoBorrador;

namespace SesionEdicionTest {

// The single quotes belong to the text, so these can be pasted into an SQL statement as literals.
// The page name tells each test which document it is looking at.
const char* const publicadoV1 = R"('{"version":1,"pantallas":[{"id":"p1","nombre":"publicado"}]}')";
const char* const borradorV1 = R"('{"version":1,"pantallas":[{"id":"p1","nombre":"borrador"}]}')";
// Version 2 is one above the format the session accepts, which is enough for it to be refused.
const char* const borradorV2 = R"('{"version":2,"pantallas":[{"id":"p1","nombre":"futuro"}]}')";

} // namespace SesionEdicionTest

using namespace SesionEdicionTest;

TEST_F(SesionEdicion, UnEnlaceSinDiagramaAbreUnoNuevoYSaleSinEscribir)
{
    // With no row for the link, the session builds a document with a single page, and that
    // starting point does not count as a change.
    cargar();
    const auto& d = *_sesion->controlador()->diagrama();
    ASSERT_EQ(d.pantallas().size(), 1);
    EXPECT_EQ(d.pantallas().first().nombre(), u"Principal"_s);
    EXPECT_FALSE(_sesion->hayCambiosSinPublicar());
    EXPECT_FALSE(_sesion->avisoBorrador());
    QCoro::waitFor(_sesion->salir());
    EXPECT_EQ(_respuestas.cerradaCon, std::optional<bool>(false));
    EXPECT_EQ(_respuestas.preguntasSalir, 0);
    // Neither loading nor leaving may create the row; it appears with the first draft or
    // publication.
    EXPECT_EQ(RepositorioPrueba::sql("SELECT count(*) FROM public.diagramas WHERE enlace_id = " + e()), "0");
}

TEST_F(SesionEdicion, UnBorradorDeFormatoNuevoSeRechazaAunqueLoPublicadoSeaDelActual)
{
    filaDiagrama(publicadoV1, borradorV2);
    // Awaited on the session directly, since this load is expected to end with an error and no
    // controller. The published version 1 is not used as a fallback: opening it would hide a newer
    // draft that a later save could overwrite.
    QCoro::waitFor(_sesion->cargar());
    EXPECT_FALSE(_sesion->controlador());
    EXPECT_FALSE(_sesion->cargando());
    EXPECT_EQ(_sesion->error(), std::optional<QString>(SesionEdicionDiagrama::textoVersionNueva));
}

TEST_F(SesionEdicion, ElBorradorCargadoEsUnCambioSinPublicarYSalirPregunta)
{
    filaDiagrama(publicadoV1, borradorV1);
    cargar();
    // The draft becomes the document being edited, while the published one is kept apart in
    // publicado(); the difference between them is what makes hayCambiosSinPublicar true right
    // after loading.
    EXPECT_EQ(_sesion->controlador()->diagrama()->pantallas().first().nombre(), u"borrador"_s);
    EXPECT_TRUE(_sesion->hayCambiosSinPublicar());
    EXPECT_TRUE(_sesion->avisoBorrador());
    ASSERT_TRUE(_sesion->borradorCargadoEn());
    EXPECT_EQ(_sesion->controlador()->publicado()->pantallas().first().nombre(), u"publicado"_s);
    // No answer to the exit question has been prepared, which stands for the user dismissing it.
    QCoro::waitFor(_sesion->salir());
    EXPECT_EQ(_respuestas.preguntasSalir, 1);
    EXPECT_FALSE(_respuestas.cerradaCon) << "sin respuesta se sigue editando";
}

TEST_F(SesionEdicion, DosCambiosSeguidosEscribenUnBorradorDosSegundosDespuesDelSegundo)
{
    cargar();
    cambiar(u"uno"_s);
    EXPECT_EQ(_sesion->estadoBorrador(), Estado::pendiente);
    avanzar(1500);
    // Restarts the 2 s wait: the write due at 2 s moves to 3.5 s, that is 1.5 s plus 2 s.
    cambiar(u"dos"_s);
    avanzar(1500);
    EXPECT_EQ(RepositorioPrueba::sql("SELECT count(*) FROM public.diagramas WHERE enlace_id = " + e()), "0")
        << "a los 3 s del primero, 1,5 s del segundo, nada escrito";
    avanzar(500);
    EXPECT_EQ(_sesion->estadoBorrador(), Estado::guardado);
    EXPECT_EQ(borrador(), "dos");
    // Una sola escritura, la de los 2 s tras el segundo cambio (3,5 s del reloj falso).
    EXPECT_EQ(columna("to_char(borrador_en AT TIME ZONE 'UTC', 'HH24:MI:SS.MS')"), "10:00:03.500");
    // The last saved document is the current one, so nothing is left for the autosave to write.
    EXPECT_EQ(_sesion->ultimoGuardado(), _sesion->controlador()->diagrama());
    EXPECT_FALSE(_sesion->autoguardadoPendiente());
}

// Quien no para de cambiar (un cambio cada segundo): el borrador no espera a una pausa de 2 s que no llega,
// se escribe a los 10 s del primer cambio sin guardar y el siguiente, 10 s después del primero que le sigue.
TEST_F(SesionEdicion, CambiosSinPausaEscribenSuBorradorALosDiezSegundosDelPrimero)
{
    cargar();
    // Change i falls at second i - 1. The tenth is not followed by an advance, so the clock stands
    // at 9 s when the loop ends, one second short of the limit.
    for (int i = 1; i <= 10; ++i) {
        cambiar(u"cambio "_s + QString::number(i));
        avanzar(i < 10 ? 1000 : 0);
    }
    EXPECT_EQ(RepositorioPrueba::sql("SELECT count(*) FROM public.diagramas WHERE enlace_id = " + e()), "0")
        << "a los 9 s del primero, nada escrito";
    avanzar(1000);
    EXPECT_EQ(borrador(), "cambio 10");
    EXPECT_EQ(columna("to_char(borrador_en AT TIME ZONE 'UTC', 'HH24:MI:SS.MS')"), "10:00:10.000");
    // Change 11 falls at 10 s, just after the first draft, and opens a new 10 s period that ends
    // at 20 s. By then change 20, made at 19 s, is the latest; change 21 comes after the write and
    // is left waiting.
    for (int i = 11; i <= 21; ++i) {
        cambiar(u"cambio "_s + QString::number(i));
        avanzar(1000);
    }
    EXPECT_EQ(borrador(), "cambio 20") << "el segundo, a los 10 s del primero que no tenía borrador";
    EXPECT_EQ(columna("to_char(borrador_en AT TIME ZONE 'UTC', 'HH24:MI:SS.MS')"), "10:00:20.000");
}

TEST_F(SesionEdicion, DeshacerHastaLoGuardadoNoEscribeNada)
{
    cargar();
    cambiar(u"uno"_s);
    _sesion->controlador()->deshacer();
    // Past the 2 s wait, so the autosave has had its chance to run and found the document equal to
    // the one loaded.
    avanzar(2500);
    EXPECT_EQ(RepositorioPrueba::sql("SELECT count(*) FROM public.diagramas WHERE enlace_id = " + e()), "0");
    EXPECT_NE(_sesion->estadoBorrador(), Estado::error);
    EXPECT_FALSE(_sesion->hayCambiosSinPublicar());
}

// One publication made after loading: how many milliseconds later than the loaded one it is dated,
// whether somebody else made it, and whether the session must then ask before overwriting.
struct CasoOtro
{
    const char* nombre;
    int desfaseMs;
    bool deOtro;
    bool pregunta;
};

// GoogleTest finds this overload through the argument's type and prints the case name in failures
// instead of the raw bytes of the struct.
inline void PrintTo(const CasoOtro& c, std::ostream* os)
{
    *os << c.nombre;
}

class PublicacionDeOtro : public SesionEdicion, public testing::WithParamInterface<CasoOtro>
{
};

TEST_P(PublicacionDeOtro, PreguntaSoloPorLaDeOtroPasadoElSegundo)
{
    filaDiagrama(publicadoV1);
    cargar();
    // Runs after loading, so the session still holds the earlier date and author and can only
    // learn of the change when it publishes.
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.diagramas SET actualizado_en = actualizado_en + interval '" +
        std::to_string(GetParam().desfaseMs) + " milliseconds', actualizado_por = '" +
        (GetParam().deOtro ? _otro : _usuario) + "' WHERE enlace_id = " + e());
    cambiar(u"mio"_s);
    // Publishing succeeds in all three cases: where the question is asked, the prepared answer is
    // to overwrite.
    const bool publicada = esperar(_sesion->guardar());
    EXPECT_TRUE(publicada);
    EXPECT_EQ(_respuestas.preguntasPisar, GetParam().pregunta ? 1 : 0);
    if (GetParam().pregunta) {
        ASSERT_EQ(_respuestas.pisadas.size(), 1);
        EXPECT_EQ(_respuestas.pisadas[0].nombre, std::optional<QString>(u"Berta"_s));
    }
    EXPECT_EQ(publicado(), "mio");
    // Publishing also empties the stored draft, so the next load starts from what was published.
    EXPECT_EQ(columna("borrador IS NULL"), "t");
    EXPECT_EQ(_sesion->estadoBorrador(), Estado::alDia);
    EXPECT_FALSE(_sesion->hayCambiosSinPublicar());
    EXPECT_TRUE(_sesion->huboPublicacion());
    EXPECT_EQ(_respuestas.exitos, QStringList{u"Diagrama publicado"_s});
}

// The cases surround the rule. Another author exactly 1000 ms later is within the margin and is
// not asked about, 1500 ms is beyond it and is, and the same user is not asked even after 60000
// ms. The last argument turns each case name into the test name, so names must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(SesionEdicion, PublicacionDeOtro,
                         testing::Values(CasoOtro{"OtroAlSegundo", 1000, true, false},
                                         CasoOtro{"OtroPasadoElSegundo", 1500, true, true},
                                         CasoOtro{"ElMismoMuchoDespues", 60000, false, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(SesionEdicion, DecirQueNoAPisarNoPublica)
{
    filaDiagrama(publicadoV1);
    cargar();
    // One hour ahead by another author, far outside the 1 s margin, so the question is certain to
    // come.
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.diagramas SET actualizado_en = now() + interval '1 hour', "
        "actualizado_por = '" +
        _otro + "' WHERE enlace_id = " + e());
    cambiar(u"mio"_s);
    _respuestas.pisar = false;
    EXPECT_FALSE(esperar(_sesion->guardar()));
    // The overwrite question comes before the note, so a no ends the publication without asking
    // for a note.
    EXPECT_EQ(_respuestas.notasPedidas, 0);
    EXPECT_EQ(publicado(), "publicado");
}

TEST_F(SesionEdicion, LaNotaCanceladaNoPublicaYDejaElBorradorComoEstaba)
{
    cargar();
    cambiar(u"mio"_s);
    // An empty optional is a cancelled note, unlike a note with empty text.
    _respuestas.nota.reset();
    EXPECT_FALSE(esperar(_sesion->guardar()));
    // The change was already waiting for its autosave before guardar was called, and cancelling
    // must not drop that wait, or the change would never reach a draft.
    EXPECT_EQ(_sesion->estadoBorrador(), Estado::pendiente);
    EXPECT_TRUE(_sesion->autoguardadoPendiente());
    EXPECT_EQ(
        RepositorioPrueba::sql("SELECT count(*) FROM public.diagramas_versiones WHERE enlace_id = " + e()),
        "0");
    EXPECT_TRUE(_sesion->hayCambiosSinPublicar());
}

TEST_F(SesionEdicion, OtroPublicaMientrasSeEscribeLaNotaYElBackendLoNiega)
{
    filaDiagrama(publicadoV1);
    cargar();
    cambiar(u"mio"_s);
    // Entre la pregunta de antes (nadie) y la escritura, otro publica: el backend se niega, se pregunta lo
    // mismo con su autor y su hora, y con un sí se publica forzada.
    _respuestas.alPedirNota = [this] {
        // The hook runs while the note is being requested, after the session's own check has
        // passed, so only the backend can notice this publication. Its date is 5 s ahead to be
        // clear of the margin.
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.diagramas SET contenido = "
            "'{\"pantallas\":[{\"id\":\"p\",\"nombre\":\"ajena\"}]}', "
            "actualizado_en = now() + interval '5 seconds', actualizado_por = '" +
            _otro + "' WHERE enlace_id = " + e());
    };
    // The blanks around the text check that the note is stored trimmed.
    _respuestas.nota = u"  cambios  "_s;
    EXPECT_TRUE(esperar(_sesion->guardar()));
    ASSERT_EQ(_respuestas.preguntasPisar, 1);
    EXPECT_EQ(_respuestas.pisadas[0].nombre, std::optional<QString>(u"Berta"_s));
    // The forced second attempt reuses the note from the first.
    EXPECT_EQ(_respuestas.notasPedidas, 1) << "la nota se pide una vez";
    EXPECT_EQ(publicado(), "mio");
    EXPECT_EQ(RepositorioPrueba::sql("SELECT nota FROM public.diagramas_versiones WHERE enlace_id = " + e()),
              "cambios");
}

TEST_F(SesionEdicion, LaNegativaDelBackendConUnNoDejaLoAjeno)
{
    filaDiagrama(publicadoV1);
    cargar();
    cambiar(u"mio"_s);
    _respuestas.alPedirNota = [this] {
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.diagramas SET contenido = "
            "'{\"pantallas\":[{\"id\":\"p\",\"nombre\":\"ajena\"}]}', "
            "actualizado_en = now() + interval '5 seconds', actualizado_por = '" +
            _otro + "' WHERE enlace_id = " + e());
        // The first check asks nothing, because nobody else had published by then; this answer is
        // used for the question that follows the backend's refusal.
        _respuestas.pisar = false;
    };
    EXPECT_FALSE(esperar(_sesion->guardar()));
    EXPECT_EQ(_respuestas.preguntasPisar, 1);
    EXPECT_EQ(publicado(), "ajena");
    EXPECT_FALSE(_sesion->huboPublicacion());
    // The publishing flag has to be lowered on this path too, although the publication ended in a
    // no.
    EXPECT_FALSE(_sesion->publicando());
    EXPECT_TRUE(_sesion->autoguardadoPendiente()) << "lo no publicado sigue camino de su borrador";
}

TEST_F(SesionEdicion, SalirSinPublicarConElBackendFallandoSigueEnElEditor)
{
    cargar();
    cambiar(u"mio"_s);
    // El usuario deja de ser administrador: el backend rechaza el borrador.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET rol = 'usuario' WHERE id = '" +
                                          _usuario + "'");
    // Stands for leaving without publishing. The session then writes the draft first and closes
    // only if that write succeeds.
    _respuestas.salir = u"salir"_s;
    QCoro::waitFor(_sesion->salir());
    // A failed draft write cancels the exit: closing here would lose the change, which exists only
    // in the open controller.
    EXPECT_FALSE(_respuestas.cerradaCon);
    EXPECT_EQ(_respuestas.errores, QStringList{u"No se pudo guardar el borrador"_s});
    EXPECT_EQ(_sesion->estadoBorrador(), Estado::error);
    ASSERT_TRUE(_sesion->controlador());
}

TEST_F(SesionEdicion, SalirSinPublicarGuardaElBorradorYCierra)
{
    cargar();
    cambiar(u"mio"_s);
    _respuestas.salir = u"salir"_s;
    // The clock is not advanced, so the draft is written by the exit itself and not by the 2 s
    // autosave.
    QCoro::waitFor(_sesion->salir());
    EXPECT_EQ(_respuestas.cerradaCon, std::optional<bool>(false));
    EXPECT_EQ(borrador(), "mio");
}

TEST_F(SesionEdicion, UnaVersionDeFormatoNuevoNoSeRestaura)
{
    cargar();
    // Kept to check that a refused version leaves the very same document in place.
    const auto antes = _sesion->controlador()->diagrama();
    _respuestas.version =
        Diagrama::desdeJson(json::parse(R"({"version":2,"pantallas":[{"id":"p1","nombre":"futuro"}]})"));
    QCoro::waitFor(_sesion->verVersiones());
    EXPECT_EQ(_respuestas.errores, QStringList{u"Esa versión es de una app más reciente"_s});
    EXPECT_EQ(_sesion->controlador()->diagrama(), antes);

    // The same session then accepts a version in the current format, so the earlier refusal leaves
    // nothing blocked.
    _respuestas.version = RepositorioPrueba::documento("restaurada");
    QCoro::waitFor(_sesion->verVersiones());
    EXPECT_EQ(_sesion->controlador()->diagrama()->pantallas().first().nombre(), u"restaurada"_s);
    // Restoring goes through the controller as one more change, so it can be undone and starts the
    // usual draft wait.
    EXPECT_TRUE(_sesion->controlador()->puedeDeshacer());
    EXPECT_EQ(_sesion->estadoBorrador(), Estado::pendiente) << "lo restaurado se guarda como borrador";
}

TEST_F(SesionEdicion, DescartarVuelveALoPublicadoConUnControladorNuevo)
{
    filaDiagrama(publicadoV1, borradorV1);
    cargar();
    // A QPointer turns null when its object is deleted. With a raw pointer, a new controller
    // allocated at the old address would look like the same one; here a deleted controller
    // compares as null, and the line before the comparison has already required a non-null one.
    QPointer<EditorDiagramaController> antes = _sesion->controlador();
    QCoro::waitFor(_sesion->descartarBorrador());
    ASSERT_TRUE(_sesion->controlador());
    EXPECT_NE(_sesion->controlador(), antes.data());
    EXPECT_EQ(_sesion->controlador()->diagrama()->pantallas().first().nombre(), u"publicado"_s);
    EXPECT_FALSE(_sesion->avisoBorrador());
    EXPECT_FALSE(_sesion->hayCambiosSinPublicar());
    // Discarding also removes the draft from the database; otherwise the next load would bring it
    // back.
    EXPECT_EQ(columna("borrador IS NULL"), "t");
}

TEST_F(SesionEdicion, CerrarMientrasCargaNoCreaNada)
{
    filaDiagrama(publicadoV1);
    // Started but not awaited, so terminar arrives while the load is still under way.
    auto tarea = _sesion->cargar();
    int cambios = 0;
    // Connected after the load has started, so signals emitted on starting do not count, only
    // those that come later.
    QObject::connect(_sesion.get(), &SesionEdicionDiagrama::cambiado, [&cambios] { ++cambios; });
    _sesion->terminar();
    // The load is followed to its end, because the point is what happens when its reply reaches a
    // session that has already finished: no controller and no signal.
    QCoro::waitFor(std::move(tarea));
    EXPECT_FALSE(_sesion->controlador());
    EXPECT_EQ(cambios, 0);
}

// Escrituras que se solapan: el servidor tarda en guardar un borrador concreto.
class EscriturasSolapadas : public SesionEdicion
{
protected:
    // The trigger sleeps 0.6 s before the row is written, but only when the first page of the
    // draft is called "lento", so a test chooses which write is slow by its name. Replacing the
    // function and dropping any previous trigger allow it to be installed again for every test.
    void SetUp() override
    {
        SesionEdicion::SetUp();
        BaseDatosPrueba::instancia().ejecutar(
            "CREATE OR REPLACE FUNCTION public.prueba_borrador_lento() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ "
            "BEGIN IF NEW.borrador->'pantallas'->0->>'nombre' = 'lento' THEN PERFORM pg_sleep(0.6); END IF; "
            "RETURN NEW; END $$; "
            "DROP TRIGGER IF EXISTS prueba_borrador_lento ON public.diagramas; "
            "CREATE TRIGGER prueba_borrador_lento BEFORE INSERT OR UPDATE ON public.diagramas FOR EACH ROW "
            "EXECUTE FUNCTION public.prueba_borrador_lento()");
    }
    void TearDown() override
    {
        // Removed before the base fixture cleans up, so other tests do not inherit the delay. The
        // function stays in the database, where it does nothing without its trigger.
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS prueba_borrador_lento ON public.diagramas");
        SesionEdicion::TearDown();
    }
};

TEST_F(EscriturasSolapadas, ElUltimoBorradorEscritoEsElUltimoGuardado)
{
    cargar();
    cambiar(u"lento"_s);
    // Not awaited, so the next change and its save are requested while this slow one is still
    // being written.
    auto primero = _sesion->guardarBorrador();
    cambiar(u"rapido"_s);
    auto segundo = _sesion->guardarBorrador();
    // The second is awaited first on purpose. If both writes ran in parallel, "lento" would land
    // 0.6 s later and replace "rapido" in the table.
    EXPECT_TRUE(esperar(std::move(segundo)));
    EXPECT_TRUE(esperar(std::move(primero)));
    EXPECT_EQ(borrador(), "rapido");
    EXPECT_EQ(_sesion->ultimoGuardado(), _sesion->controlador()->diagrama());
    EXPECT_EQ(_sesion->estadoBorrador(), Estado::guardado);
}

TEST_F(EscriturasSolapadas, NingunBorradorPedidoAntesDePublicarQuedaDetras)
{
    cargar();
    cambiar(u"lento"_s);
    auto enCurso = _sesion->guardarBorrador();
    cambiar(u"esperando"_s);
    // With the slow write under way, this one has to wait its turn, so publishing meets both a
    // draft in progress and one in the queue.
    auto enCola = _sesion->guardarBorrador();
    cambiar(u"publicada"_s);
    // Publishing empties the draft column, so either pending write would put an old draft back if
    // it landed afterwards.
    EXPECT_TRUE(esperar(_sesion->guardar()));
    EXPECT_TRUE(esperar(std::move(enCurso)));
    EXPECT_TRUE(esperar(std::move(enCola)));
    // Goes past the 2 s wait, so an autosave left armed by the three changes would show up here as
    // a draft.
    avanzar(2500);
    EXPECT_EQ(publicado(), "publicada");
    EXPECT_EQ(columna("borrador IS NULL"), "t");
    EXPECT_EQ(_sesion->estadoBorrador(), Estado::alDia);
    EXPECT_EQ(_sesion->ultimoGuardado(), _sesion->controlador()->diagrama());
}
