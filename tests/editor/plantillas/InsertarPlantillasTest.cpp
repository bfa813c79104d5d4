// Insertar y guardar plantillas sobre una sesión de edición de verdad: el servidor local con el enlace que se
// edita y el simulador del cloud con los equipos de la demostración (Las Arenas y Los Pinos comparten el
// modelo de su central). Los diálogos se abren en un navegador y se contestan con clics.

#include "ApoyoPantallas.h"
#include "RepositorioPrueba.h"

#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Plantillas/ComandosPlantillas.h"
#include "Editor/Plantillas/PlantillasDiagrama.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using namespace RepositorioPrueba;
using Json = nlohmann::ordered_json;

namespace InsertarPlantillasTest {

// Control 0101 belongs to Las Arenas and 0301 to Los Pinos, and the tests expect parameter 1 of
// the first to match 31 of the second. nubePinos is a std::string because it is joined into SQL
// and compared with parsed JSON; the others are compared with or passed as QString.
const QString nubeArenas = u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s;
const std::string nubePinos = "7c1e4a52-0003-4b8e-9a10-5f3c2d1e0003";
const QString centralArenas = u"c0a80001-0001-4000-8000-000000000101"_s;
const QString centralPinos = u"c0a80003-0003-4000-8000-000000000301"_s;

// Each call gives its element the same id, "v", so two of these in one set would share it. The
// element is built through desdeJson, the same reader the tests use for elements written as raw
// JSON.
PunteroElemento valor(const QString& uuid, int parametro, const char* nombre, const char* equipo,
                      double ancho = 240)
{
    return ElementoDiagrama::desdeJson(Json{{"id", "v"},
                                            {"tipo", "parametro"},
                                            {"marco", {{"x", 0}, {"y", 0}, {"ancho", ancho}, {"alto", 80}}},
                                            {"controlUuid", uuid.toStdString()},
                                            {"parametroId", parametro},
                                            {"nombre", nombre},
                                            {"equipo", equipo},
                                            {"permitirEscritura", true}});
}

PantallaDiagrama conjuntoDe(QList<PunteroElemento> elementos)
{
    return PlantillaDiagrama::normalizarConjunto(elementos, {});
}

// El navegador y su reloj falso antes que el cliente: se van después que él.
class InsertarPlantillas : public ConNavegador, public RepositorioDiagramas
{
protected:
    void SetUp() override
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_RAIZ_FUENTES) +
                                                    "/devstack/nube/dispositivos.json");
        RepositorioDiagramas::SetUp();
        // This is a static setting, not one of _cliente, so it applies beyond this fixture object;
        // each test sets it again here.
        DraviumCliente::setUrlBase(QUrl(ServidorBackendPrueba::instancia().urlNube()));
        // The token is stored on the test user before a session is opened. RETURNING id makes the
        // UPDATE yield a row, since sql() hands back a value.
        sql("UPDATE public.usuarios SET cloud_dravium_token = 'nube-token-admin' WHERE id = '" + _usuario +
            "' RETURNING id");
        // The starting diagram has one empty screen, d1, and the later counts rest on it: one
        // element after inserting a set, two screens after inserting a screen. If this assertion
        // fails, GoogleTest skips the test body.
        ASSERT_TRUE(
            esperar(
                _repositorio->guardar(
                    _enlace,
                    Diagrama::desdeJson(Json::parse(
                        R"({"version":1,"pantallaInicialId":"d1","pantallas":[{"id":"d1","nombre":"Inicio"}]})")),
                    u""_s))
                .ok());
    }
    // The session holds the raw pointer taken from _cliente, so it is destroyed while the client
    // still exists. The store can wait for the destructor, because members of the derived class go
    // before those of its bases.
    void TearDown() override { sesion.reset(); }

    // Links the installation that owns the edited link to Los Pinos. The tests call it before
    // abrirSesion, so the session loads with the link in place; from then on a template from Los
    // Pinos counts as local and one from Las Arenas as foreign.
    void conCloud()
    {
        sql("UPDATE public.instalaciones SET cloud_dravium_uuid = '" + nubePinos +
            "' WHERE id = (SELECT instalacion_id FROM public.instalaciones_enlaces WHERE id = " + e() +
            ") RETURNING id");
    }
    // A failed ASSERT here only returns from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. Pass false when the installation has no
    // cloud link, to go on without waiting for the catalogue.
    void abrirSesion(bool esperarCatalogo = true)
    {
        PreguntasSesionEdicion p;
        p.avisarError = [](QString) {};
        p.avisarExito = [](QString) {};
        p.cerrar = [](bool) {};
        sesion = std::make_unique<SesionEdicionDiagrama>(_cliente.get(), _enlace, std::move(p));
        QCoro::waitFor(sesion->cargar());
        // c() dereferences the session without checking, so the controller is confirmed here
        // before a test can use it.
        ASSERT_TRUE(sesion->controlador());
        montar(QSize(1300, 900));
        if (esperarCatalogo)
            ASSERT_TRUE(esperarA([this] { return sesion->controlador()->pruebas().catalogo().has_value(); }));
    }
    // Al paso del reloj real: el límite de 15 s del cloud, medido con el reloj del proyecto, no vence antes
    // de que el simulador haya podido contestar en una máquina cargada.
    bool esperarA(const std::function<bool()>& cumple)
    {
        return reloj.esperarAcompasado(cumple, std::chrono::seconds(15));
    }
    // Holds raw pointers to the fixture's members, so a task started with it must finish before
    // they go. almacen is null unless the test has created the store.
    ComandosPlantillas::Contexto contexto()
    {
        ComandosPlantillas::Contexto c;
        c.pagina = pagina;
        c.sesion = sesion.get();
        c.almacen = almacen.get();
        c.elegirParametro = [this]() -> QCoro::Task<std::optional<SelectorParametros::EleccionParametro>> {
            ++parametrosPedidos;
            // The outer lambda is not a coroutine: it counts the call at once, while its capture
            // of this is valid. The inner one captures nothing, so its frame needs nothing from
            // the temporary closure, which dies at the end of the return. Its nullopt answer
            // stands for a user who cancels the picker.
            return []() -> QCoro::Task<std::optional<SelectorParametros::EleccionParametro>> {
                co_return std::nullopt;
            }();
        };
        return c;
    }
    // Gives a task without a result a bool to return, so that lanzar can report its end through
    // Respuesta<bool>. The task is taken by value and therefore lives in the coroutine frame until
    // it has been awaited.
    static QCoro::Task<bool> fin(QCoro::Task<> t)
    {
        co_await std::move(t);
        co_return true;
    }
    // Returns while the insertion may still be waiting for an answer, which lets the test click in
    // the dialog. Poll terminada before checking the diagram.
    std::shared_ptr<Respuesta<bool>> insertar(PlantillaDiagrama p,
                                              std::optional<QPointF> centro = std::nullopt)
    {
        return lanzar(fin(ComandosPlantillas::insertarPlantilla(contexto(), std::move(p), centro)));
    }
    // Either the rows or the message is enough, so true means the dialog is showing, not that its
    // assignments are ready. Tests that need a row or an enabled button wait for it separately.
    bool dialogoReasignar()
    {
        return esperarA(
            [this] { return enDialogo(u"filasReasignar"_s) || enDialogo(u"mensajeReasignar"_s); });
    }
    QString titulo() const { return marco() ? marco()->etiquetaTitulo()->text() : QString(); }
    EditorDiagramaController* c() const { return sesion->controlador(); }
    // Walks the screens in order and returns the first parameter element it meets, which is enough
    // because these tests insert a single value. It gives null when there is none, so check it
    // before use; the shared pointer keeps the element alive even if the diagram changes.
    std::shared_ptr<const ElementoParametro> ultimoValor() const
    {
        for (const PantallaDiagrama& p : c()->diagrama()->pantallas())
            for (const PunteroElemento& e : p.elementos())
                if (auto v = std::dynamic_pointer_cast<const ElementoParametro>(e))
                    return v;
        return nullptr;
    }

    std::unique_ptr<SesionEdicionDiagrama> sesion;
    std::unique_ptr<PlantillasDiagrama> almacen;
    int parametrosPedidos = 0;
};

} // namespace InsertarPlantillasTest

using namespace InsertarPlantillasTest;

TEST_F(InsertarPlantillas, UnConjuntoMasAnchoQueLaPantallaVaAXCeroSinDialogo)
{
    conCloud();
    ASSERT_NO_FATAL_FAILURE(abrirSesion());
    const auto texto = ElementoDiagrama::desdeJson(Json::parse(
        R"({"id":"t","tipo":"texto","marco":{"x":0,"y":0,"ancho":2500,"alto":60},"texto":"Rótulo largo"})"));
    // After the id and the name come the three possible contents: a single element, a screen or a
    // set. Each test fills just one of them. The seventh argument is the cloud id of the
    // installation the template came from.
    const PlantillaDiagrama p(1, u"Ancho"_s, nullptr, std::nullopt, conjuntoDe({texto}), {}, std::nullopt,
                              std::nullopt);
    const auto hecho = insertar(p, QPointF(500, 400));
    ASSERT_TRUE(esperarA([&] { return hecho->terminada; }));
    EXPECT_FALSE(dialogo());
    ASSERT_EQ(c()->pantalla().elementos().size(), 1);
    // Centred on 500, a width of 2500 would start at 500 - 1250 = -750, so x is held at 0. The
    // height does fit, and y stays centred: 400 - 60 / 2 = 370.
    EXPECT_EQ(c()->pantalla().elementos()[0]->marco().x(), 0);
    EXPECT_EQ(c()->pantalla().elementos()[0]->marco().y(), 370);
}

TEST_F(InsertarPlantillas, UnValorQueSeCancelaAlElegirSuParametroNoSeInserta)
{
    conCloud();
    ASSERT_NO_FATAL_FAILURE(abrirSesion());
    // The value travels as a single element, not as a set, and that is the case that asks for a
    // parameter through elegirParametro.
    const PlantillaDiagrama p(1, u"Valor"_s,
                              PlantillaDiagrama::normalizar(valor(centralArenas, 1, "T", "Central")),
                              std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt);
    const auto hecho = insertar(p);
    ASSERT_TRUE(esperarA([&] { return hecho->terminada; }));
    EXPECT_EQ(parametrosPedidos, 1);
    EXPECT_TRUE(c()->pantalla().elementos().isEmpty());
    // Cancelling must leave no undo step either, not just an empty screen.
    EXPECT_FALSE(c()->puedeDeshacer());
}

TEST_F(InsertarPlantillas, UnaPantallaDeEstaInstalacionEnsenaSusEquiposYSeInsertaSinCambios)
{
    conCloud();
    ASSERT_NO_FATAL_FAILURE(abrirSesion());
    const PantallaDiagrama pantalla = PantallaDiagrama::desdeJson(Json::parse(
        R"({"id":"s","nombre":"Central","elementos":[{"id":"v","tipo":"parametro","marco":{"ancho":200,"alto":60},)"
        R"("controlUuid":"c0a80003-0003-4000-8000-000000000301","parametroId":31,"nombre":"T. aspiración",)"
        R"("equipo":"Central de media"}]})"));
    // The origin matches the installation linked by conCloud, which is why the dialog has the
    // title and the secondary button for local templates.
    const PlantillaDiagrama p(1, u"Central"_s, nullptr, pantalla, std::nullopt, {},
                              QString::fromStdString(nubePinos), std::nullopt);
    const auto hecho = insertar(p);
    ASSERT_TRUE(dialogoReasignar());
    EXPECT_EQ(titulo(), u"Equipos de la plantilla"_s);
    auto* secundario = enDialogo<QAbstractButton>(u"secundarioReasignar"_s);
    ASSERT_TRUE(secundario);
    EXPECT_EQ(secundario->text(), u"Insertar sin cambios"_s);
    // Su equipo, asignado a sí mismo y completo.
    ASSERT_TRUE(esperarA([this] { return enDialogo(u"filaReasignar_"_s + centralPinos) != nullptr; }));
    pulsar(u"secundarioReasignar"_s);
    ASSERT_TRUE(esperarA([&] { return hecho->terminada; }));
    // The template adds a screen next to d1 and the editor moves to it, so pantalla() is already
    // the new one.
    ASSERT_EQ(c()->diagrama()->pantallas().size(), 2);
    EXPECT_EQ(c()->pantalla().nombre(), u"Central"_s);
    const auto v = ultimoValor();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->controlUuid(), centralPinos);
    EXPECT_EQ(v->parametroId(), 31);
}

TEST_F(InsertarPlantillas, UnConjuntoDeOtraInstalacionSeAsignaPorModelo)
{
    conCloud();
    ASSERT_NO_FATAL_FAILURE(abrirSesion());
    // The origin is Las Arenas but the session is linked to Los Pinos, so control 0101 has to
    // become 0301, and parameter 1 has to become 31.
    const PlantillaDiagrama p(
        1, u"De Las Arenas"_s, nullptr, std::nullopt,
        conjuntoDe({valor(centralArenas, 1, "Temperatura de aspiración", "Central frigorífica")}), {},
        nubeArenas, std::nullopt);
    const auto hecho = insertar(p);
    ASSERT_TRUE(dialogoReasignar());
    EXPECT_EQ(titulo(), u"Plantilla de otra instalación"_s);
    EXPECT_EQ(enDialogo<QAbstractButton>(u"secundarioReasignar"_s)->text(), u"Insertar sin reasignar"_s);
    auto* aplicar = enDialogo<QAbstractButton>(u"aplicarReasignar"_s);
    ASSERT_TRUE(aplicar);
    ASSERT_TRUE(esperarA([&] { return aplicar->isEnabled(); }))
        << "la central de Los Pinos es del mismo modelo";
    EXPECT_EQ(aplicar->text(), u"Insertar"_s);
    pulsar(u"aplicarReasignar"_s);
    ASSERT_TRUE(esperarA([&] { return hecho->terminada; }));
    const auto v = ultimoValor();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->controlUuid(), centralPinos);
    EXPECT_EQ(v->parametroId(), 31) << "el mismo parámetro de biblioteca";
}

// Without conCloud there is no installation to reassign to, so even a template with a foreign
// origin keeps control 0101 and parameter 1 as they were.
TEST_F(InsertarPlantillas, SinCloudEnLaInstalacionSeInsertaSinCambiosNiDialogo)
{
    ASSERT_NO_FATAL_FAILURE(abrirSesion(false));
    const PlantillaDiagrama p(
        1, u"De Las Arenas"_s, nullptr, std::nullopt,
        conjuntoDe({valor(centralArenas, 1, "Temperatura de aspiración", "Central frigorífica")}), {},
        nubeArenas, std::nullopt);
    const auto hecho = insertar(p);
    ASSERT_TRUE(esperarA([&] { return hecho->terminada; }));
    EXPECT_FALSE(dialogo());
    const auto v = ultimoValor();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->controlUuid(), centralArenas);
    EXPECT_EQ(v->parametroId(), 1);
}

TEST_F(InsertarPlantillas, UnaImagenSeGuardaComoConjuntoDeLaSeleccion)
{
    conCloud();
    ASSERT_NO_FATAL_FAILURE(abrirSesion());
    almacen = std::make_unique<PlantillasDiagrama>(_plantillas.get());
    QCoro::waitFor(almacen->cargar());
    const auto imagen = ElementoDiagrama::desdeJson(
        Json::parse(R"({"id":"i1","tipo":"imagen","marco":{"x":300,"y":200,"ancho":160,"alto":90}})"));
    c()->anadirElemento(imagen);
    // The element has to be in the diagram before it is selected, because elementoSeleccionado
    // later reads the selection from the controller's state.
    c()->seleccionar(u"i1"_s);
    bool guardada = false;
    auto ctx = contexto();
    // The callback writes to a local variable by reference, so the test must not leave before the
    // task ends; the wait on terminada covers that.
    ctx.alGuardar = [&guardada] { guardada = true; };
    const auto hecho = lanzar(
        fin(ComandosPlantillas::guardarComoPlantilla(ctx, Edicion::elementoSeleccionado(c()->estado()))));
    ASSERT_TRUE(esperarA([this] { return enDialogo<QLineEdit>(u"nombrePlantilla"_s) != nullptr; }));
    avanzar(300ms);
    enDialogo<QLineEdit>(u"nombrePlantilla"_s)->setText(u"Foto"_s);
    pulsar(u"guardarPlantilla"_s);
    ASSERT_TRUE(esperarA([&] { return hecho->terminada; }));
    EXPECT_TRUE(guardada);
    // A lone image is stored as a set of one, hence this type.
    EXPECT_EQ(sql("SELECT tipo FROM public.diagrama_plantillas WHERE nombre = 'Foto'"), "conjunto");
    const Json guardado =
        Json::parse(sql("SELECT elemento::text FROM public.diagrama_plantillas WHERE nombre = 'Foto'"));
    EXPECT_EQ(guardado.value("cloudOrigen", std::string()), nubePinos);
    EXPECT_FALSE(guardado.contains("calculados")) << "solo cuando los hay";
    ASSERT_TRUE(guardado.contains("conjunto"));
    // The image was at x = 300 and is stored at 0, relative to the set's own corner. The default
    // of -1 makes a missing x fail instead of passing as 0.
    EXPECT_EQ(guardado["conjunto"]["elementos"][0]["marco"].value("x", -1.0), 0.0);
}
