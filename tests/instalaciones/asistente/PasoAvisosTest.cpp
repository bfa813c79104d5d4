// El paso de avisos del asistente. Sin backend: los resúmenes, las direcciones tecleadas, los textos de la
// prueba y su cuerpo como tablas; el paso dibujado (offscreen) con sus filas, sus insignias, el diálogo de
// las direcciones con su error por dirección y el de la copia con su búsqueda sin acentos y sus cuentas.
// Contra el servidor de pruebas: la prueba desde el paso (un correo por destinatario válido en el buzón),
// lo que la función niega (quien no es administrador, 51 destinatarios, una segunda antes del minuto en el
// reloj del servidor) y la copia a tres instalaciones desde su diálogo, leída de vuelta de la tabla.

#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoAvisos.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/AvisosCorreo.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoAccesos.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/TarjetaFormScreen.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <variant>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Paso = EstadoTarjetaForm::Paso;
using Filas = std::vector<std::vector<std::string>>;

namespace PasoAvisosTestInterno {

// The optional rule id is needed just for notices tied to a product rule; without it the key ends
// in 0. Wait and resolved flag default to immediate and off.
AvisoCorreo aviso(const QString& tipo, QStringList usuarios, QStringList correos, int espera = 0,
                  bool resuelta = false, std::optional<qint64> regla = std::nullopt)
{
    AvisoCorreo a(tipo, regla);
    a.usuarios = std::move(usuarios);
    a.correos = std::move(correos);
    a.esperaMin = espera;
    a.avisarResuelta = resuelta;
    return a;
}

// A rule that fires above 4 ºC. The flag porModelo switches its scope, and the subtitle then says
// it goes by model instead of naming the control, which the last checks of the text test rely on.
AlarmaVelmora regla(qint64 id, const QString& nombre, bool porModelo = false)
{
    AlarmaVelmora r;
    r.id = id;
    r.nombre = nombre;
    r.parametro_nombre = u"Temperatura"_s;
    r.control_nombre = u"Cámara 2"_s;
    r.unidad = u"ºC"_s;
    r.valor = 4;
    r.condicion = CondicionAlarma::mayor;
    r.ambito = porModelo;
    return r;
}

// Goes through the normal row conversion, with the three dates filled in. The cloud key is left
// out altogether when no identifier is given, so the card counts as not linked.
Tarjeta tarjeta(qint64 id, const QString& nombre, const QString& cloud = {})
{
    Json fila{{"id", id},
              {"nombre", nombre.toStdString()},
              {"puestaenmarcha", "2025-01-01"},
              {"renovacion", "2025-01-01"},
              {"activaciondravium", "2025-01-01"}};
    if (!cloud.isEmpty())
        fila["cloud_dravium_uuid"] = cloud.toStdString();
    return Tarjeta::desdeMapa(fila).valor();
}

// ── Reglas como tablas ───────────────────────────────────────────────────────────────────────────────

TEST(ReglasAvisos, ResumenDeUnaFila)
{
    // Without recipients the wait and the resolved part are left out, even when they are set, as
    // in the first row. Users and external addresses are added up, 2 + 1 = 3 in the second. The
    // wait follows the same rounding as the general wait text, so 90 reads 1 h.
    const std::pair<AvisoCorreo, QString> casos[] = {
        {aviso(u"critical"_s, {}, {}, 60, true), u"Sin correo"_s},
        {aviso(u"critical"_s, {u"u1"_s, u"u2"_s}, {u"a@b.es"_s}), u"3 destinatarios · al momento"_s},
        {aviso(u"high"_s, {}, {u"a@b.es"_s}, 120, true), u"1 destinatario · 2 h · y al resolverse"_s},
        {aviso(u"low"_s, {u"u1"_s}, {}, 90), u"1 destinatario · 1 h"_s},
        {aviso(u"none"_s, {u"u1"_s}, {}, 1440), u"1 destinatario · 1 día"_s},
    };
    for (const auto& [a, texto] : casos)
        EXPECT_EQ(ReglasAvisos::resumen(a), texto) << texto.toStdString();
}

TEST(ReglasAvisos, DireccionesTecleadas)
{
    struct Caso
    {
        QString tecleado;
        QStringList correos;
        QString error;
    };
    // Commas, semicolons, line breaks and blanks separate addresses, and empty pieces are skipped.
    // One bad piece voids the whole entry: the fifth row returns no addresses, although its first
    // one is fine, and names just the first bad one. Capitals are kept at this stage.
    const Caso casos[] = {
        {u""_s, {}, u"Escribe al menos un correo"_s},
        {u" ,; \t"_s, {}, u"Escribe al menos un correo"_s},
        {u"ana@x.es; LUIS@Y.ES"_s, {u"ana@x.es"_s, u"LUIS@Y.ES"_s}, {}},
        {u"ana@x.es,,luis@y.es\nmar@z.es"_s, {u"ana@x.es"_s, u"luis@y.es"_s, u"mar@z.es"_s}, {}},
        {u"ana@x.es, malo, otro@"_s, {}, u"No es un correo válido: malo"_s},
        {u"sin@punto"_s, {}, u"No es un correo válido: sin@punto"_s},
        {u"a@@b.es"_s, {}, u"No es un correo válido: a@@b.es"_s},
    };
    for (const Caso& c : casos) {
        const auto d = ReglasAvisos::leerDirecciones(c.tecleado);
        EXPECT_EQ(d.correos, c.correos) << c.tecleado.toStdString();
        // An absent error becomes an empty text, so the rows without an error can share the same
        // comparison.
        EXPECT_EQ(d.error.value_or(QString()), c.error) << c.tecleado.toStdString();
    }
    AvisoCorreo a = aviso(u"low"_s, {}, {u"ana@x.es"_s});
    // Lower-casing, trimming and removing duplicates happen when adding, not when reading. The
    // first address already exists in another case, the second is new and the third repeats it, so
    // the list grows from 1 to 2.
    ReglasAvisos::anadirCorreos(a, {u"ANA@x.es"_s, u" Luis@Y.es "_s, u"luis@y.es"_s});
    EXPECT_EQ(a.correos, (QStringList{u"ana@x.es"_s, u"luis@y.es"_s})) << "en minúsculas y sin repetir";
}

TEST(ReglasAvisos, TextosYCuerpoDeLaPrueba)
{
    EstadoTarjetaForm e(tarjeta(41, u"Bodega"_s));
    e.nombre = u"  Bodega Norte "_s;
    // The first rule has a blank name, which forces the fallback to its parameter. The second has
    // a name but no notice, so it must not appear in the test list.
    e.alarmasVelmora = {regla(7, u"  "_s), regla(8, u"Calor"_s)};
    // Guardados en otro orden, con una regla que ya no vigila la instalación y uno repetido.
    e.ponerAvisos({aviso(u"velmora"_s, {}, {u"frio@x.es"_s}, 15, false, 7),
                   aviso(u"sin_conexion"_s, {u"u-2"_s}, {}, 0, true),
                   aviso(u"critical"_s, {u"u-1"_s}, {u"viejo@x.es"_s}),
                   aviso(u"velmora"_s, {}, {u"nadie@x.es"_s}, 0, false, 99),
                   aviso(u"critical"_s, {u"u-1"_s}, {u"jefe@x.es"_s}, 30), aviso(u"high"_s, {}, {})});
    ASSERT_EQ(e.avisosCorreo.size(), 5) << "una clave repetida reemplaza a la anterior";
    // Of the two notices with this key the later one stays; nothing of the first is merged into
    // it.
    EXPECT_EQ(e.avisoPorClave(u"critical|0"_s)->correos, QStringList{u"jefe@x.es"_s});

    // Five notices are held and three qualify: the high one has no recipients and the one with
    // rule 99 doesn't match either of the rules that watch this installation.
    const auto lista = e.avisosParaPrueba();
    QStringList titulos;
    for (const auto& p : lista)
        titulos << p.titulo;
    EXPECT_EQ(titulos, (QStringList{u"Alarmas críticas"_s, u"Desconexión"_s, u"Temperatura"_s}))
        << "los seis tipos en su orden, luego las reglas que la vigilan; sin nombre, el parámetro";
    // Two users and two external addresses make 4. Recipients are counted across the whole list,
    // not per notice.
    EXPECT_EQ(EstadoTarjetaForm::destinatariosDistintos(lista), 4);
    EXPECT_EQ(
        ReglasAvisos::textoPrueba(lista),
        u"Manda ahora un correo de ejemplo de cada tipo con destinatarios (3), y el de «resuelta» donde "
        u"está activado (1). Usa lo que hay en pantalla, aunque no esté guardado, y va marcado como "
        u"prueba."_s);
    EXPECT_EQ(ReglasAvisos::textoPrueba({}), u"Asigna algún destinatario para poder mandar una prueba."_s);
    EXPECT_TRUE(ReglasAvisos::preguntaPrueba(3).startsWith(
        u"Se mandará un correo de prueba a 3 destinatarios con"_s));
    // Only the beginning is compared, up to the point where the singular or plural is decided; the
    // rest of the question can change without touching this test.
    EXPECT_TRUE(
        ReglasAvisos::preguntaPrueba(1).startsWith(u"Se mandará un correo de prueba a 1 destinatario con"_s));

    const Json cuerpo = e.cuerpoPrueba(lista);
    // The JSON type keeps the order of its keys, so comparing dumps also fixes that order. Parsing
    // the literal first removes its line breaks and indentation. The name arrives trimmed, and a
    // notice's rule id is not sent, just its resolved title.
    EXPECT_EQ(cuerpo.dump(), Json::parse(R"({"instalacion":"Bodega Norte","instalacion_id":41,"avisos":[
                {"tipo":"critical","titulo":"Alarmas críticas","usuarios":["u-1"],"correos":["jefe@x.es"],
                 "espera_min":30,"avisar_resuelta":false},
                {"tipo":"sin_conexion","titulo":"Desconexión","usuarios":["u-2"],"correos":[],
                 "espera_min":0,"avisar_resuelta":true},
                {"tipo":"velmora","titulo":"Temperatura","usuarios":[],"correos":["frio@x.es"],
                 "espera_min":15,"avisar_resuelta":false}]})")
                                 .dump());
    EXPECT_TRUE(EstadoTarjetaForm().cuerpoPrueba({})["instalacion_id"].is_null()) << "una nueva no tiene id";

    // The reply is read tolerantly: 2.9 is cut to 2, a number sent as text counts as 0, and a
    // reply that is not an object gives 0 and 0. A strange reply must therefore not throw.
    const std::pair<Json, std::pair<int, int>> respuestas[] = {
        {Json{{"correos", 3}, {"fallidos", 0}}, {3, 0}},
        {Json{{"correos", 2.9}, {"fallidos", 1}}, {2, 1}},
        {Json{{"correos", "5"}}, {0, 0}},
        {Json::array({1, 2}), {0, 0}},
        {Json("bien"), {0, 0}},
        {Json(), {0, 0}},
    };
    for (const auto& [respuesta, cuentas] : respuestas)
        EXPECT_EQ(EstadoTarjetaForm::cuentasPrueba(respuesta), cuentas) << respuesta.dump();
    // With failures the text changes to the two counts. Without them, 1 takes the singular and 0
    // the plural.
    const std::pair<std::pair<int, int>, QString> resultados[] = {
        {{1, 0}, u"Correo de prueba enviado"_s},
        {{0, 0}, u"0 correos de prueba enviados"_s},
        {{4, 0}, u"4 correos de prueba enviados"_s},
        {{2, 1}, u"Enviados 2, fallaron 1"_s},
    };
    for (const auto& [cuentas, texto] : resultados)
        EXPECT_EQ(ReglasAvisos::resultadoPrueba(cuentas.first, cuentas.second), texto);
    EXPECT_EQ(ReglasAvisos::subtituloRegla(regla(8, u"Calor"_s)), u"Sube de 4 ºC · Cámara 2"_s);
    EXPECT_EQ(ReglasAvisos::subtituloRegla(regla(8, u"Calor"_s, true)), u"Sube de 4 ºC · por modelo"_s);
}

// ── El paso dibujado ────────────────────────────────────────────────────────────────────────────────

class PasoAvisosPantalla : public ::testing::Test
{
protected:
    // Widgets first, then their queued deletions, and the fake clock at the end, so nothing drawn
    // outlives the clock it was created with.
    void TearDown() override
    {
        navegador.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UtilWidgets::procesar();
        reloj.reset();
    }

    // Like the other steps, it works with a fake clock when there is no client and with real time
    // when there is one. The clock has to exist before the widgets are built.
    TarjetaFormScreen* abrir(std::optional<Tarjeta> editar = std::nullopt, ClienteBackend* cliente = nullptr)
    {
        if (!cliente && !reloj)
            reloj.emplace();
        navegador = std::make_unique<Navegador>();
        TarjetaFormScreen::Opciones opciones;
        // Takes the place of the confirmation dialog: it notes the question and answers yes
        // straight away, so tests have nothing to click. The length of preguntas therefore tells
        // how many times the wizard asked, and the entries hold what it said.
        opciones.confirmar = [this](QWidget*, TarjetaFormScreen::Pregunta p) -> QCoro::Task<bool> {
            preguntas << p;
            co_return true;
        };
        asistente = new TarjetaFormScreen(
            new TarjetaFormController(std::move(editar), false, cliente), [] {}, [] {}, {},
            std::move(opciones));
        navegador->empujar(asistente, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), QSize(1100, 1400));
        return asistente;
    }

    // Advances 600 ms of fake time before handling events. With a server no clock is moved, and
    // replies have to be awaited separately.
    void asentar()
    {
        if (reloj)
            reloj->avanzar(std::chrono::milliseconds(600));
        UtilWidgets::procesar();
    }

    // The second argument limits the search to one part of the screen. It is needed because the
    // rows of the different notices use the same object names for their inner widgets, for example
    // the body and the add button.
    template <typename T = QWidget> T* visible(const QString& nombre = {}, QWidget* dentro = nullptr) const
    {
        for (T* w : (dentro ? dentro : navegador.get())->template findChildren<T*>(nombre))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // A missing row gives a recognisable text instead of null, so a comparison fails with a
    // readable message and does not crash.
    QString resumen(const QString& clave) const
    {
        QWidget* fila = visible(u"aviso:"_s + clave);
        auto* l = fila ? fila->findChild<QLabel*>(u"resumenAviso"_s) : nullptr;
        return l ? l->text() : u"(sin fila)"_s;
    }

    // El número de la insignia de una tarjeta, o nada si no se ve.
    std::optional<QString> insignia(const QString& tarjeta) const
    {
        // A missing card and a hidden badge both give nullopt. The number is taken from the
        // accessible name, so that name has to be kept up to date along with what is drawn.
        QWidget* t = visible(tarjeta);
        QWidget* p = t ? t->findChild<QWidget*>(u"contadorTarjeta"_s) : nullptr;
        if (!p || !p->isVisible())
            return std::nullopt;
        return p->accessibleName();
    }

    bool hayTexto(const QString& texto) const
    {
        // The label has to match in full, not just contain the text, and hidden labels left from a
        // redraw don't count.
        for (QLabel* l : navegador->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == texto)
                return true;
        return false;
    }

    // Presses the header, which toggles: on a row that is already open this closes it. The row has
    // to be on screen, because the lookup result is used without a check.
    void abrirFila(const QString& clave)
    {
        UtilWidgets::clic(visible(u"aviso:"_s + clave)->findChild<QWidget*>(u"cabeceraAviso"_s));
        asentar();
    }

    std::optional<RelojFalso> reloj;
    std::unique_ptr<Navegador> navegador;
    TarjetaFormScreen* asistente = nullptr;
    QList<TarjetaFormScreen::Pregunta> preguntas;
};

TEST_F(PasoAvisosPantalla, UnaNuevaTieneSeisFilasSinCorreoYNoEscribeNingunaVacia)
{
    auto* a = abrir();
    a->irA(Paso::avisos);
    asentar();
    ASSERT_TRUE(qobject_cast<PasoAvisos*>(a->pasoWidget()));
    // Walks the table of types itself, so a type added to it is checked here as well. These
    // notices have no rule, hence the 0 in the key.
    for (const TipoAvisoCorreo& t : tiposAvisoCorreo())
        EXPECT_EQ(resumen(QString::fromUtf16(t.tipo) + u"|0"_s), u"Sin correo"_s)
            << QString::fromUtf16(t.tipo).toStdString();
    EXPECT_TRUE(hayTexto(u"Disponibles tras crear la instalación"_s));
    EXPECT_TRUE(visible(u"avisoSinCloud"_s)) << "sin identificador del cloud avisa de que no se vigila";
    EXPECT_EQ(visible<QLabel>(u"textoPruebaAvisos"_s)->text(),
              u"Asigna algún destinatario para poder mandar una prueba."_s);
    EXPECT_FALSE(visible<QAbstractButton>(u"enviarPruebaAvisos"_s)->isEnabled());
    EXPECT_FALSE(insignia(u"tarjetaAvisosCloud"_s));
    EXPECT_FALSE(a->estado().pasoCompleto(Paso::avisos));
    // Las seis filas crearon sus avisos vacíos: ninguno llega a ser una fila al guardar.
    ASSERT_EQ(a->estado().avisosCorreo.size(), 6);
    EXPECT_EQ(AvisosCorreo::filasActivas(*a->estado().guardado().avisos).size(), 0u);
    // avisoDe hands out a reference to the notice held by the state, so appending an address to it
    // is enough for the next guardado() to carry one active row.
    a->estado().avisoDe(u"low"_s).correos << u"x@y.es"_s;
    EXPECT_EQ(AvisosCorreo::filasActivas(*a->estado().guardado().avisos).size(), 1u);

    // Setting an identifier swaps one message for the other. The state is written directly, so
    // refrescar is needed for the step to notice.
    a->estado().cloud = u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_s;
    a->refrescar();
    asentar();
    EXPECT_TRUE(visible(u"avisoQuinceMinutos"_s)) << "con identificador, la revisión cada 15 minutos";
}

TEST_F(PasoAvisosPantalla, LasFilasSeAbrenDeUnaEnUnaYSusCambiosLleganAlResumenYALaInsignia)
{
    auto* a = abrir(tarjeta(5, u"Bodega"_s));
    // Nothing is read without a client, so the notices are marked as loaded by hand, along with
    // the rules and the users that a server would have supplied.
    a->estado().avisosCargados = true;
    a->estado().alarmasVelmora = {regla(7, u"Frío cámara"_s), regla(8, u"Calor"_s, true)};
    a->estado().ponerAvisos({aviso(u"critical"_s, {u"u-1"_s}, {u"jefe@x.es"_s}, 90),
                             aviso(u"velmora"_s, {}, {u"frio@x.es"_s}, 0, false, 7)});
    a->estado().usuariosAvisos =
        QList<Json>{Json{{"id", "u-1"}, {"nombre", "Ana Ruiz"}, {"email", "ana@x.es"}, {"imagen", nullptr}}};
    a->irA(Paso::avisos);
    asentar();
    EXPECT_EQ(resumen(u"critical|0"_s), u"2 destinatarios · 1 h"_s);
    // The badge counts notices that have recipients and not the recipients themselves: the
    // critical one has two and the badge says 1. The rules card also says 1, because the second
    // rule has no notice.
    EXPECT_EQ(insignia(u"tarjetaAvisosCloud"_s), u"1"_s);
    EXPECT_EQ(insignia(u"tarjetaAvisosVelmora"_s), u"1"_s);
    EXPECT_TRUE(hayTexto(u"Sube de 4 ºC · por modelo"_s));
    EXPECT_TRUE(a->estado().pasoCompleto(Paso::avisos));

    abrirFila(u"critical|0"_s);
    QWidget* critica = visible(u"aviso:critical|0"_s);
    // A stored wait that matches no chip must leave them all unchecked, and must not be replaced
    // by the nearest one just by opening the row.
    for (int m : ReglasAvisos::esperas())
        EXPECT_FALSE(visible<QAbstractButton>(u"espera:"_s + QString::number(m), critica)->isChecked())
            << "90 minutos no es ninguno de los chips";
    // A user is described by the address found in the loaded list, while a typed address is
    // labelled as external.
    EXPECT_EQ(visible(u"u:u-1"_s, critica)->toolTip(), u"ana@x.es"_s);
    EXPECT_EQ(visible(u"c:jefe@x.es"_s, critica)->toolTip(), u"Correo externo"_s);
    // The wait goes from 90 to 120 and the resolved flag turns on. The click for the flag lands on
    // the whole line and not on the switch, and the switch has to follow.
    UtilWidgets::clic(visible<QAbstractButton>(u"espera:120"_s, critica));
    UtilWidgets::clic(visible(u"lineaResuelta"_s, critica));
    asentar();
    EXPECT_EQ(a->estado().avisoPorClave(u"critical|0"_s)->esperaMin, 120);
    EXPECT_TRUE(a->estado().avisoPorClave(u"critical|0"_s)->avisarResuelta);
    EXPECT_TRUE(visible<QAbstractButton>(u"espera:120"_s, critica)->isChecked());
    EXPECT_TRUE(visible<QAbstractButton>(u"avisarResuelta"_s, critica)->isChecked());
    EXPECT_EQ(resumen(u"critical|0"_s), u"2 destinatarios · 2 h · y al resolverse"_s);

    // Abrir otra cierra la primera; pulsar la abierta la cierra.
    abrirFila(u"high|0"_s);
    // The state holds the key of the single open row, so opening another one closes the previous
    // without further bookkeeping. Closing leaves it unset.
    EXPECT_EQ(a->estado().avisoAbierto, u"high|0"_s);
    EXPECT_FALSE(visible(u"cuerpoAviso"_s, visible(u"aviso:critical|0"_s)));
    EXPECT_TRUE(visible(u"cuerpoAviso"_s, visible(u"aviso:high|0"_s)));
    EXPECT_TRUE(hayTexto(u"Nadie recibe correo de este tipo."_s));
    abrirFila(u"high|0"_s);
    EXPECT_FALSE(a->estado().avisoAbierto);
    EXPECT_FALSE(visible(u"cuerpoAviso"_s, visible(u"aviso:high|0"_s)));

    // Quitar los dos destinatarios: sin correo y sin insignia.
    abrirFila(u"critical|0"_s);
    // After the first removal the row settles before the second recipient is looked up, since the
    // change can rebuild its widgets.
    UtilWidgets::clic(visible(u"u:u-1"_s)->findChild<QWidget*>(u"quitarDestinatario"_s));
    asentar();
    UtilWidgets::clic(visible(u"c:jefe@x.es"_s)->findChild<QWidget*>(u"quitarDestinatario"_s));
    asentar();
    EXPECT_EQ(resumen(u"critical|0"_s), u"Sin correo"_s);
    // With its last recipient gone the notice no longer counts, so the badge disappears instead of
    // showing 0.
    EXPECT_FALSE(insignia(u"tarjetaAvisosCloud"_s));
    EXPECT_TRUE(hayTexto(u"Nadie recibe correo de este tipo."_s));
}

TEST_F(PasoAvisosPantalla, ElDialogoDeDireccionesDiceCualNoValeYAnadeEnMinusculas)
{
    auto* a = abrir();
    // One address is there from the start, so the dialog can be tested with a duplicate further
    // down.
    a->estado().avisoDe(u"high"_s).correos << u"ana@x.es"_s;
    a->irA(Paso::avisos);
    asentar();
    abrirFila(u"high|0"_s);
    // The wait is checked with EXPECT because ASSERT can't be used in a lambda that returns a
    // value. The callers assert the returned pointer before using it.
    auto abrirDialogo = [&] {
        UtilWidgets::clic(visible(u"anadirCorreoAviso"_s, visible(u"aviso:high|0"_s)));
        EXPECT_TRUE(esperarQue([&] { return visible<DialogoCorreosAviso>() != nullptr; }));
        asentar();
        return visible<DialogoCorreosAviso>();
    };
    DialogoCorreosAviso* d = abrirDialogo();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->campo()->hasFocus());
    // The dialog stays open after an error, which lets the same pointer serve both entries. In the
    // second, a valid address comes first and still nothing is added.
    const std::pair<QString, QString> errores[] = {
        {u""_s, u"Escribe al menos un correo"_s},
        {u"luis@y.es; malo; peor@"_s, u"No es un correo válido: malo"_s},
    };
    for (const auto& [tecleado, error] : errores) {
        d->campo()->setText(tecleado);
        UtilWidgets::clic(visible(u"anadirCorreosAviso"_s, d));
        EXPECT_EQ(d->error(), error) << tecleado.toStdString();
    }
    // The typed letter is added to the rejected text, and that alone clears the message; the entry
    // is not judged again until it is submitted.
    UtilWidgets::teclear(d->campo(), u"x"_s);
    EXPECT_EQ(d->error(), QString()) << "teclear borra el error";
    d->campo()->clear();
    // The first address is already in the list in lower case, so just the second is new and the
    // total is 2. This time it is submitted with Enter instead of the button.
    UtilWidgets::teclear(d->campo(), u"ANA@x.es; Luis@Y.es"_s);
    UtilWidgets::tecla(d->campo(), Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return a->estado().avisoPorClave(u"high|0"_s)->correos.size() == 2; }));
    EXPECT_EQ(a->estado().avisoPorClave(u"high|0"_s)->correos, (QStringList{u"ana@x.es"_s, u"luis@y.es"_s}));
    asentar();
    EXPECT_TRUE(visible(u"c:luis@y.es"_s));

    // Opened a second time to check that cancelling closes the dialog without changing the two
    // addresses.
    d = abrirDialogo();
    ASSERT_TRUE(d);
    UtilWidgets::clic(visible(u"cancelarCorreosAviso"_s, d));
    asentar();
    EXPECT_FALSE(visible<DialogoCorreosAviso>());
    EXPECT_EQ(a->estado().avisoPorClave(u"high|0"_s)->correos.size(), 2);
}

TEST(DialogoCopiarAvisos, BuscaSinAcentosYCuentaLasElegidasAunqueNoSeVean)
{
    // The four rows cover the ways a field can be missing: an identifier that is null or empty, a
    // null client and a null name.
    const QList<Json> ofrecidas{
        Json{{"id", 1},
             {"nombre", "Bodega Norte"},
             {"cliente", "Frutas González"},
             {"cloud_dravium_uuid", "c-1"}},
        Json{{"id", 2},
             {"nombre", "Nave Sur"},
             {"cliente", "Frutas González"},
             {"cloud_dravium_uuid", nullptr}},
        Json{{"id", 3}, {"nombre", "Cámara Ñora"}, {"cliente", nullptr}, {"cloud_dravium_uuid", ""}},
        Json{{"id", 4}, {"nombre", nullptr}, {"cliente", "Otro"}, {"cloud_dravium_uuid", "c-4"}}};
    DialogoCopiarAvisos d(ofrecidas, 0);
    UtilWidgets::mostrar(&d, QSize(500, 680));
    EXPECT_EQ(d.textoBoton(), u"Elige una o varias instalaciones"_s);
    EXPECT_EQ(d.textoTodas(), u"Seleccionar todas (4)"_s);
    // The warning needs both conditions, replace mode and 0 notices to copy. Switching the mode
    // off removes it, and so does having 2 notices.
    EXPECT_TRUE(d.conAdvertencia()) << "reemplazar sin destinatarios quita los de las elegidas";
    d.setReemplazar(false);
    EXPECT_FALSE(d.conAdvertencia());
    EXPECT_FALSE(DialogoCopiarAvisos(ofrecidas, 2).conAdvertencia());

    // Name and client are both searched, and accents and the tilde of ñ are ignored. The two
    // spellings of the same surname find the same 2 rows, the word in the fourth row's client
    // finds that row, and a blank search shows all 4.
    const std::pair<QString, int> busquedas[] = {{u"gonzalez"_s, 2}, {u"  GONZÁLEZ "_s, 2}, {u"nora"_s, 1},
                                                 {u"camara"_s, 1},   {u"otro"_s, 1},        {u"zz"_s, 0},
                                                 {u"   "_s, 4}};
    for (const auto& [q, n] : busquedas) {
        d.setBusqueda(q);
        EXPECT_EQ(d.visibles().size(), n) << q.toStdString();
    }
    d.setBusqueda(u"zz"_s);
    UtilWidgets::procesar();
    EXPECT_TRUE(d.findChild<QLabel*>(u"sinInstalacionesCopia"_s));
    // With no row on view, the select-all action must not fall back to the full list.
    d.alternarVisibles();
    EXPECT_TRUE(d.seleccion().isEmpty()) << "sin ninguna a la vista no elige nada";

    d.setBusqueda(u"gonzalez"_s);
    // The caption changes while a search is active, because the button then acts on the matches
    // and not on the 4 rows.
    EXPECT_EQ(d.textoTodas(), u"Seleccionar las que coinciden (2)"_s);
    d.alternarVisibles();
    EXPECT_EQ(d.seleccion(), (QList<qint64>{1, 2}));
    d.setBusqueda(QString());
    EXPECT_EQ(d.textoBoton(), u"Aplicar a 2 instalaciones"_s) << "solo las elegidas, no todas las que se ven";
    // Starting from 1 and 2, adding 4 and removing 1 leaves 2 and 4, and removing 2 leaves 4
    // alone.
    d.alternar(4);
    d.alternar(1);
    EXPECT_EQ(d.seleccion(), (QList<qint64>{2, 4}));
    EXPECT_EQ(d.textoBoton(), u"Aplicar a 2 instalaciones"_s);
    d.alternar(2);
    EXPECT_EQ(d.textoBoton(), u"Aplicar a 1 instalación"_s);
    d.setBusqueda(u"frutas"_s);
    // The search shows rows 1 and 2 while 4 is chosen but hidden. The first call adds both, the
    // second finds them all chosen and takes them out, and 4 is untouched throughout.
    d.alternarVisibles();
    d.alternarVisibles();
    EXPECT_EQ(d.seleccion(), (QList<qint64>{4})) << "con todas las visibles elegidas, las quita";
    d.setBusqueda(QString());
    UtilWidgets::procesar();
    QStringList detalles;
    // The search was cleared first so that all rows are drawn. Row 2 joins its client and the
    // unlinked mark with a dot, row 3 shows the mark alone for lack of a client, and row 4 falls
    // back to a generic name.
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->isVisible())
            detalles << l->text();
    EXPECT_TRUE(detalles.contains(u"Frutas González · sin vincular al cloud"_s));
    EXPECT_TRUE(detalles.contains(u"sin vincular al cloud"_s));
    EXPECT_TRUE(detalles.contains(u"Instalación"_s)) << "sin nombre";
}

// ── Contra el servidor ──────────────────────────────────────────────────────────────────────────────

const char* const correoAdmin = "admin.avisos@velmora.test";
const char* const correoTecnico = "tecnico.avisos@velmora.test";
const char* const clave = "Secreto-Avi1";

// Adds the two things of the test server these cases depend on: its adjustable clock, for the
// one-minute limit, and the table where outgoing mail is kept instead of being sent.
class AvisosPruebaServidor : public PasoAvisosPantalla
{
protected:
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        s.crearUsuario(correoAdmin, clave, "admin", "Admin Avisos");
        // The id is kept because notices refer to users by id, while the mailbox shows their
        // address.
        tecnicoId = s.crearUsuario(correoTecnico, clave, "usuario", "Técnico Avisos");
    }

    void SetUp() override
    {
        // The server's clock is shared between tests, so it is put back to zero before anything
        // else. Of the mailbox just the test mails are deleted, which are the ones buzon() reads.
        ServidorBackendPrueba::instancia().desplazarReloj(0);
        sql("DELETE FROM public.instalaciones WHERE nombre LIKE 'Avisos %' RETURNING id");
        sql("DELETE FROM devstack.buzon_salida WHERE datos->>'tipo' = 'prueba-avisos' RETURNING 1");
        backend = sesion(correoAdmin);
    }

    void TearDown() override
    {
        // Undone here as well, so a shifted clock does not reach whatever runs next on the same
        // server. The screen is destroyed before the client it was given.
        ServidorBackendPrueba::instancia().desplazarReloj(0);
        PasoAvisosPantalla::TearDown();
        backend.reset();
    }

    // Returns a separate client instead of replacing the fixture's, so an administrator and a
    // technician can be logged in at the same time. It returns a value, so the login is checked
    // with EXPECT.
    static std::unique_ptr<ClienteBackend> sesion(const char* correo)
    {
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 20000;
        auto c = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                  ServidorBackendPrueba::instancia().claveAnon(), opciones);
        EXPECT_TRUE(esperar(c->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                  QString::fromUtf8(clave)))
                        .ok());
        return c;
    }

    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    // Without a client the column gets an empty text, not a null. The name must start with the
    // prefix that SetUp deletes by.
    static std::string insertar(const std::string& nombre, const char* cliente = nullptr)
    {
        return sql("INSERT INTO public.instalaciones (nombre, cliente) VALUES ($1, $2) RETURNING id",
                   {nombre, cliente ? cliente : ""})[0][0];
    }

    static Tarjeta leida(const std::string& id)
    {
        const auto f = sql("SELECT row_to_json(i)::text FROM public.instalaciones i WHERE id = $1", {id});
        return Tarjeta::desdeMapa(Json::parse(f.at(0).at(0))).valor();
    }

    // Sorted by recipient, so the expected rows don't depend on the order in which the mails went
    // out.
    static Filas buzon()
    {
        return sql(
            "SELECT destinatario, asunto, datos->>'instalacion', datos->>'avisos' FROM devstack.buzon_salida "
            "WHERE datos->>'tipo' = 'prueba-avisos' ORDER BY destinatario");
    }

    // La prueba con ese cuerpo, como la manda el asistente: las cuentas o el estado del error.
    static std::variant<std::pair<int, int>, int> probar(ClienteBackend* c, Json cuerpo)
    {
        // Uses a controller of its own without a screen, so a request can be sent that the wizard
        // would not build. The variant keeps an error status apart from a pair of counts, so a
        // refusal can't be mistaken for a result.
        TarjetaFormController controlador(std::nullopt, false, c);
        const auto r = esperar(controlador.enviarPruebaAvisos(std::move(cuerpo)));
        if (r.ok())
            return r.valor();
        return r.error().estado;
    }

    bool cargado() const
    {
        // Having stopped loading is not enough, because that would also hold after a failed read;
        // the notices must have arrived too.
        return esperarQue([this] {
            const auto& e = asistente->estado();
            return !e.cargandoAvisos && e.avisosCargados;
        });
    }

    QStringList mensajes() const
    {
        QStringList t;
        // Searches the whole window and not just the navigator, and gathers the texts of the
        // message cards present at that moment.
        for (QWidget* w :
             navegador->window()->findChildren<QWidget*>(QString::fromUtf8(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                t << l->text();
        return t;
    }

    static inline std::string tecnicoId;
    std::unique_ptr<ClienteBackend> backend;
};

TEST_F(AvisosPruebaServidor, LaPruebaDelPasoMandaUnCorreoPorDestinatarioValido)
{
    const std::string id = insertar("Avisos Bodega");
    auto* a = abrir(leida(id), backend.get());
    ASSERT_TRUE(cargado());
    a->irA(Paso::avisos);
    asentar();
    const QString tecnico = QString::fromStdString(tecnicoId);
    a->estado().avisoDe(u"critical"_s) = aviso(u"critical"_s, {tecnico}, {u"jefe@velmora.test"_s}, 15);
    // The last address has no dot in its domain. It still counts as a recipient in the question, 1
    // user + 2 addresses = 3, and then comes back as the one that failed, which gives 2 sent and 1
    // failed.
    a->estado().avisoDe(u"sin_conexion"_s) =
        aviso(u"sin_conexion"_s, {tecnico}, {u"jefe@velmora.test"_s, u"mal@correo"_s}, 0, true);
    a->refrescar();
    asentar();
    UtilWidgets::clic(visible<QAbstractButton>(u"enviarPruebaAvisos"_s));
    // The sending flag is also false before the click takes effect, so the condition requires that
    // the question has been asked as well.
    ASSERT_TRUE(esperarQue([&] { return !a->estado().enviandoPrueba && !preguntas.isEmpty(); }));
    asentar();
    ASSERT_EQ(preguntas.size(), 1);
    EXPECT_EQ(preguntas[0].titulo, u"Enviar correos de prueba"_s);
    EXPECT_TRUE(preguntas[0].mensaje.startsWith(u"Se mandará un correo de prueba a 3 destinatarios"_s));
    EXPECT_EQ(buzon(), (Filas{{"jefe@velmora.test", "[PRUEBA] Avisos de Avisos Bodega", "Avisos Bodega",
                               R"(["Alarmas críticas", "Desconexión"])"},
                              {correoTecnico, "[PRUEBA] Avisos de Avisos Bodega", "Avisos Bodega",
                               R"(["Alarmas críticas", "Desconexión"])"}}))
        << "uno por destinatario, aunque esté en dos tipos";
    EXPECT_TRUE(mensajes().contains(u"Enviados 2, fallaron 1"_s)) << mensajes().join(u" | "_s).toStdString();
    EXPECT_TRUE(visible<QAbstractButton>(u"enviarPruebaAvisos"_s)->isEnabled());

    // Otra antes del minuto se niega y lo dice; pasado el minuto en el reloj del servidor, sale.
    UtilWidgets::clic(visible<QAbstractButton>(u"enviarPruebaAvisos"_s));
    // The recorded questions are the proof that the second attempt really started; the sending
    // flag alone would be false from the first one.
    ASSERT_TRUE(esperarQue([&] { return preguntas.size() == 2 && !a->estado().enviandoPrueba; }));
    asentar();
    EXPECT_TRUE(mensajes().contains(u"No se pudieron enviar los correos de prueba"_s));
    EXPECT_EQ(buzon().size(), 2u);
    // Moving the server's clock 61 seconds avoids waiting for the minute. The same content is then
    // accepted and adds 2 mails to the 2 already there.
    ServidorBackendPrueba::instancia().desplazarReloj(61);
    EXPECT_EQ((probar(backend.get(), a->estado().cuerpoPrueba(a->estado().avisosParaPrueba()))),
              (std::variant<std::pair<int, int>, int>(std::pair(2, 1))));
    EXPECT_EQ(buzon().size(), 4u);
}

TEST_F(AvisosPruebaServidor, LaFuncionNiegaAQuienNoEsAdministradorYAUnCuerpoDemasiadoGrande)
{
    using Respuesta = std::variant<std::pair<int, int>, int>;
    // Builds a request with as many different addresses as asked for, so the limit on recipients
    // can be tested from both sides. The id is null, as for an installation that hasn't been
    // created yet.
    auto cuerpo = [](const std::string& instalacion, int destinatarios) {
        Json correos = Json::array();
        for (int i = 0; i < destinatarios; ++i)
            correos.push_back("d" + std::to_string(i) + "@velmora.test");
        return Json{{"instalacion", instalacion},
                    {"instalacion_id", nullptr},
                    {"avisos", Json::array({Json{{"tipo", "high"},
                                                 {"titulo", "Alarmas altas"},
                                                 {"usuarios", Json::array()},
                                                 {"correos", correos},
                                                 {"espera_min", 0},
                                                 {"avisar_resuelta", false}}})}};
    };
    // Un nombre nuevo en cada vuelta: una instalación sin crear cuenta su minuto por el nombre.
    const std::string grande = "Avisos grande " + std::to_string(QDateTime::currentMSecsSinceEpoch());
    auto tecnico = sesion(correoTecnico);
    // The body is valid in this case, so the 403 comes from the account alone. The two that follow
    // use the administrator and fail with 400 because of their content: 51 recipients, and a type
    // that does not exist.
    EXPECT_EQ(probar(tecnico.get(), cuerpo("Avisos vedada", 1)), Respuesta(403));
    EXPECT_EQ(probar(backend.get(), cuerpo(grande, 51)), Respuesta(400));
    Json sinTipo = cuerpo("Avisos rara", 1);
    sinTipo["avisos"][0]["tipo"] = "inventado";
    EXPECT_EQ(probar(backend.get(), sinTipo), Respuesta(400));
    // Checked before the accepted request, since afterwards the mailbox would no longer show
    // whether a refused one had sent something.
    EXPECT_TRUE(buzon().empty()) << "nada sale de una prueba negada";
    // Cincuenta sí caben; la negada no contó para el minuto de su instalación.
    EXPECT_EQ(probar(backend.get(), cuerpo(grande, 50)), Respuesta(std::pair(50, 0)));
    // Fifty mails in total means that all of them come from the accepted request.
    EXPECT_EQ(buzon().size(), 50u);
}

TEST_F(AvisosPruebaServidor, LaCopiaDelDialogoLlegaATresInstalaciones)
{
    const std::string propia = insertar("Avisos Origen", "Frutas González");
    const std::string b1 = insertar("Avisos Norte", "Frutas González");
    const std::string b2 = insertar("Avisos Sur", "Frutas González");
    const std::string b3 = insertar("Avisos Este", "Otro cliente");
    // This one is marked as withdrawn right after, to prove that the dialog leaves such
    // installations out.
    insertar("Avisos Oeste", "Otro cliente");
    sql("UPDATE public.instalaciones SET baja = true WHERE nombre = 'Avisos Oeste' RETURNING id");
    // A notice of another type that the copy has to remove, because the dialog starts in replace
    // mode. It would survive if the copy were adding.
    sql("INSERT INTO public.avisos_correo_config (instalacion_id, tipo, correos) VALUES ($1, 'low', "
        "'{viejo@x.es}') "
        "RETURNING 1",
        {b3});
    auto* a = abrir(leida(propia), backend.get());
    ASSERT_TRUE(cargado());
    a->estado().avisoDe(u"critical"_s) = aviso(u"critical"_s, {}, {u"guardia@velmora.test"_s}, 30, true);
    a->irA(Paso::avisos);
    asentar();
    UtilWidgets::clic(visible(u"aplicarAvisosOtras"_s));
    ASSERT_TRUE(esperarQue([&] { return visible<DialogoCopiarAvisos>() != nullptr; }));
    asentar();
    DialogoCopiarAvisos* d = visible<DialogoCopiarAvisos>();
    QStringList nombres;
    // The database can hold installations of other tests, so the list is narrowed to this test's
    // prefix before comparing.
    for (const Json& f : d->visibles())
        if (QString::fromStdString(f.value("nombre", "")).startsWith(u"Avisos "_s))
            nombres << QString::fromStdString(f.value("nombre", ""));
    EXPECT_EQ(nombres, (QStringList{u"Avisos Sur"_s, u"Avisos Norte"_s, u"Avisos Este"_s}))
        << "ni la propia ni la de baja; por nombre descendente";
    // There is one notice with a recipient to copy, so replacing would not leave the others
    // without notices and no warning is due.
    EXPECT_FALSE(d->conAdvertencia());
    // The search without accent finds the two installations of that client. The one being edited
    // has the same client but is not offered, so selecting all takes 2.
    UtilWidgets::teclear(d->buscador(), u"gonzalez"_s);
    asentar();
    UtilWidgets::clic(visible(u"seleccionarTodasCopia"_s, d));
    // The third belongs to another client and is hidden by the search, which must be cleared
    // before it can be clicked. The two already chosen stay chosen, 2 + 1 = 3.
    d->buscador()->clear();
    asentar();
    UtilWidgets::clic(visible(u"copia:"_s + QString::fromStdString(b3), d));
    asentar();
    EXPECT_EQ(d->textoBoton(), u"Aplicar a 3 instalaciones"_s);
    UtilWidgets::clic(visible(u"botonCopiarAvisos"_s, d));
    ASSERT_TRUE(esperarQue([&] { return mensajes().contains(u"Avisos aplicados a 3 instalaciones"_s); }))
        << mensajes().join(u" | "_s).toStdString();
    // The same single row is expected in the three destinations, so the one that had a low notice
    // must have lost it.
    const Filas esperadas{{"critical", "guardia@velmora.test", "30", "true"}};
    for (const std::string& destino : {b1, b2, b3})
        EXPECT_EQ(sql("SELECT tipo, array_to_string(correos, ','), espera_min::text, avisar_resuelta::text "
                      "FROM public.avisos_correo_config WHERE instalacion_id = $1 ORDER BY tipo",
                      {destino}),
                  esperadas)
            << destino;
    // The notice exists only in the wizard's state: applying it to others works from what is on
    // screen, and the own installation would get its row by saving the wizard.
    EXPECT_TRUE(sql("SELECT 1 FROM public.avisos_correo_config WHERE instalacion_id = $1", {propia}).empty())
        << "la copia no guarda la propia";
}

} // namespace PasoAvisosTestInterno
