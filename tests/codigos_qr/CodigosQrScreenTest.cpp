// La pestaña de códigos QR sin pantalla, contra el servidor local: sus estados (primera vez aunque quede
// texto en la búsqueda, error con "Reintentar", grupo vacío, búsqueda sin resultados), los menús de un código
// y de un grupo, el selector sin el subárbol del grupo que se mueve, la disposición estrecha, y lo que llega
// al servidor: fijar sube la clave al principio de `qr_orden`, dos órdenes seguidos llegan en su orden, un
// grupo creado en el selector es el de quien lo creó aunque otro cree a la vez uno del mismo nombre, borrar
// un grupo deja sus códigos en el nivel de arriba y "Desactivar todos" cambia solo los del subárbol en una
// sola escritura.

#include "ApoyoBackend.h"
#include "UtilWidgets.h"

#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Marco/AtajosBus.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/DestinoArrastreTarjeta.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrController.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrScreen.h"
#include "Main/Navegacion/Pestanas/CodigosQr/DialogosGruposQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/TarjetasCodigosQr.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Transicion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ApoyoBackend::esperar;

namespace CodigosQrScreenPrueba {

// Returns the first value as text, or an empty string when there is no row. That makes it usable
// inside esperarQue: a row that has not been written yet simply compares as different and the wait
// goes on.
std::string columna(const std::string& sql, const std::vector<std::string>& p = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, p);
    return f.empty() ? std::string() : f[0][0];
}

// Collects the texts of the snack bars now under `raiz`, found by their object name. Labels of one
// or two characters are left out. It is a snapshot, so tests call it repeatedly inside esperarQue
// until the message appears.
QStringList mensajesCortos(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().size() > 2)
                r << l->text();
    return r;
}

// Puts the real screen in a Navegador with one session that has the QR tab. The usual path is to
// plant rows with grupo and qr, call montar, act through a tile's menu with elegir, and then wait
// for the effect in the database and on the screen. Rows are planted before montar because that is
// when the screen loads its data.
class PestanaQr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Also clears what an interrupted run may have left. The triggers go before the table they
        // write to: with a trigger still in place and its table gone, every later write to the QR
        // tables would fail. The functions may remain, since they are created with OR REPLACE. `n`
        // comes from a sequence, so it gives the order of arrival, and the sequence needs its own
        // GRANT.
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS otro_grupo_igual ON public.qr_grupos;"
            "DROP TRIGGER IF EXISTS cuenta_escrituras ON public.codigos_qr;"
            "DROP TRIGGER IF EXISTS apunta_orden ON public.qr_orden;"
            "DROP TABLE IF EXISTS public.prueba_registro_qr;"
            "TRUNCATE public.codigos_qr, public.qr_grupos, public.qr_orden, public.qr_registros CASCADE;"
            "CREATE TABLE public.prueba_registro_qr (n bigserial, que text);"
            "GRANT ALL ON public.prueba_registro_qr TO authenticated;"
            "GRANT ALL ON SEQUENCE public.prueba_registro_qr_n_seq TO authenticated");
        cliente = ApoyoBackend::clienteConSesion("pestana.qr@velmora.test", "Secreto-PestanaQr1");
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.usuarios SET ver_tab_qr = true WHERE email = 'pestana.qr@velmora.test'");
        AtajosBus::setPestanaActiva(u"Códigos QR"_s);
    }
    void TearDown() override
    {
        // The window goes first, while the client and the tables still exist, because the screen
        // inside it uses a repository built on that client. The triggers are removed so that other
        // tests writing to the same tables are not affected.
        ventana.reset();
        BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER IF EXISTS otro_grupo_igual ON public.qr_grupos;"
                                              "DROP TRIGGER IF EXISTS cuenta_escrituras ON public.codigos_qr;"
                                              "DROP TRIGGER IF EXISTS apunta_orden ON public.qr_orden;"
                                              "DROP TABLE IF EXISTS public.prueba_registro_qr");
    }

    // The client is not taken over and must stay alive while the screen works. Calling this again
    // replaces the window, so a screen returned by an earlier call must not be used afterwards.
    CodigosQrScreen* montar(ClienteBackend* c, QSize tamano = QSize(1100, 760))
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        auto* repo = new CodigosQrRepositorio(c);
        auto* pantalla = new CodigosQrScreen(repo);
        // Ties the repository's life to the screen. Qt deletes the children in the QObject
        // destructor, after the screen's own destructor has run, so the repository is still there
        // while the screen is being torn down.
        repo->setParent(pantalla);
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        // `cargado` means that loading has finished, not that it went well: the test with the
        // unreachable server passes through here too. Without this wait the state would be read
        // before the data arrives.
        EXPECT_TRUE(esperarQue([&] { return pantalla->controlador()->cargado(); }));
        return pantalla;
    }

    // An empty parent becomes NULL through nullif, that is, a group at the root; otherwise the
    // text is cast to bigint. So grupo("Obra") goes at the top and grupo("Fase", padre) inside it.
    std::string grupo(const std::string& nombre, const std::string& padre = {})
    {
        return columna("INSERT INTO public.qr_grupos (nombre, padre_id) VALUES ($1, nullif($2, '')::bigint) "
                       "RETURNING id",
                       {nombre, padre});
    }
    // Same convention as grupo for the empty parent. The code is unique in the table, so each call
    // within a test has to use a different one.
    std::string qr(const std::string& codigo, const std::string& nombre, const std::string& grupoId = {},
                   bool activo = true)
    {
        return columna(
            "INSERT INTO public.codigos_qr (codigo, nombre, url, grupo_id, activo) VALUES ($1, $2, "
            "'https://ejemplo.test', nullif($3, '')::bigint, $4::boolean) RETURNING id",
            {codigo, nombre, grupoId, activo ? "true" : "false"});
    }

    // Abre el menú del azulejo y elige la entrada.
    void elegir(CodigosQrScreen* p, const QString& clave, const QString& texto)
    {
        // The key has the form "grupo:<id>" or "qr:<id>", and the tile must be in the level now
        // shown. An ASSERT in here ends just this helper, not the test that calls it, so a missing
        // tile usually shows up again in the next wait.
        auto* a = dynamic_cast<AzulejoQr*>(p->azulejo(clave));
        ASSERT_TRUE(a) << clave.toStdString();
        a->abrirMenu();
        QMenu* m = a->menuAbierto();
        ASSERT_TRUE(m);
        for (QAction* act : m->actions())
            if (act->text() == texto) {
                // trigger() runs the action without a mouse and does not close the menu, so it is
                // closed by hand. The text must match exactly, including the ellipsis character.
                act->trigger();
                m->close();
                return;
            }
        ADD_FAILURE() << "sin " << texto.toStdString();
    }

    // Dialogs appear some time after the action that opens them, so this polls until a visible one
    // exists. It goes through every child with that name because a hidden one may still be around;
    // if several are visible the last one wins. On timeout it records the failure and returns
    // null, so callers check before using it.
    template <typename T = QWidget> T* esperarHijo(const QString& nombre)
    {
        T* w = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            for (T* x : ventana->findChildren<T*>(nombre))
                if (x->isVisible())
                    w = x;
            return w != nullptr;
        })) << nombre.toStdString();
        return w;
    }

    // Fills in the dialog that asks for a name and accepts it. The text is passed as it comes,
    // spaces included, so that trimming is left to the code under test.
    void nombrar(const QString& nombre)
    {
        auto* campo = esperarHijo<QLineEdit>(u"campoPedirTexto"_s);
        ASSERT_TRUE(campo);
        campo->setText(nombre);
        auto* aceptar = esperarHijo<QAbstractButton>(u"aceptarPedirTexto"_s);
        ASSERT_TRUE(aceptar);
        aceptar->click();
    }

    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<Navegador> ventana;
};

TEST_F(PestanaQr, PrimeraVezAunqueQuedeBusqueda)
{
    CodigosQrScreen* p = montar(cliente.get());
    // With no codes and no groups this state wins over the search: the text typed below would
    // otherwise lead to "no results", which makes little sense when there is nothing to search.
    EXPECT_EQ(p->estado(), CodigosQrScreen::Estado::PrimeraVez);
    EXPECT_TRUE(ventana->findChild<QWidget*>(u"crearPrimerQr"_s));
    // El texto entero, también su última línea (la captura comprueba que nada quede cortado).
    UtilWidgets::capturar(ventana.get());
    p->busqueda()->setText(u"algo"_s);
    EXPECT_EQ(p->estado(), CodigosQrScreen::Estado::PrimeraVez);
    EXPECT_FALSE(p->findChild<QWidget*>(u"cabeceraCodigosQr"_s)->isVisible());
}

TEST_F(PestanaQr, ErrorConReintentar)
{
    ClienteBackend::Opciones o;
    // Limits how long the client waits for a server that does not answer, so that the test reaches
    // the error state in a bounded time.
    o.tiempoLimiteMs = 3000;
    ClienteBackend caido(u"http://127.0.0.1:9"_s, u"anon"_s, o);
    CodigosQrScreen* p = montar(&caido);
    EXPECT_EQ(p->estado(), CodigosQrScreen::Estado::Error);
    // ASSERT, because the next line dereferences the optional. What is fixed is the beginning of
    // the message; the cause that follows it may vary by system.
    ASSERT_TRUE(p->controlador()->errorCarga());
    EXPECT_TRUE(p->controlador()->errorCarga()->startsWith(u"No se pudieron cargar: "_s));
    auto* titulo = p->findChild<QLabel*>(u"tituloMensajeQr"_s);
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->text(), u"No se pudieron cargar los códigos QR"_s);
    EXPECT_TRUE(p->findChild<QAbstractButton*>(u"reintentarCodigosQr"_s));
}

TEST_F(PestanaQr, GrupoVacioYBusquedaSinResultados)
{
    const auto g = grupo("Ferias");
    qr("pqr001", "Puerta principal");
    CodigosQrScreen* p = montar(cliente.get());
    EXPECT_EQ(p->estado(), CodigosQrScreen::Estado::Nivel);
    // El campo de búsqueda va en blanco sobre el gris de la pestaña.
    auto* campo = p->findChild<CampoDecoradoEditor*>();
    ASSERT_TRUE(campo);
    const QImage foto = campo->grab().toImage();
    // One pixel near the right end and at half height stands for the background of the field, away
    // from its border.
    EXPECT_EQ(foto.pixelColor(foto.width() - 24, foto.height() / 2), QColor(Qt::white));
    // With no saved order the group comes before the code. The query for the id needs no WHERE
    // because there is a single code.
    EXPECT_EQ(p->nivel().claves(),
              (QStringList{QString::fromStdString("grupo:" + g),
                           u"qr:"_s + QString::fromStdString(columna("SELECT id FROM public.codigos_qr"))}));
    // Three searches cover the rule: a text that matches nothing, "PUERTA" finding "Puerta
    // principal" regardless of case, and "feria" finding "Ferias" by a part of its name. The last
    // one shows that groups are searched as well as codes.
    p->busqueda()->setText(u"nada así"_s);
    EXPECT_EQ(p->estado(), CodigosQrScreen::Estado::SinResultados);
    EXPECT_TRUE(p->findChild<QLabel*>(u"sinResultadosQr"_s));
    p->busqueda()->setText(u"PUERTA"_s);
    EXPECT_EQ(p->estado(), CodigosQrScreen::Estado::Nivel);
    p->busqueda()->setText(u"feria"_s);
    ASSERT_EQ(p->nivel().claves(), QStringList{QString::fromStdString("grupo:" + g)});
    // Abrir un grupo vacía la búsqueda.
    elegir(p, QString::fromStdString("grupo:" + g), u"Abrir"_s);
    // `actual` has no value at the top level and holds the group's id inside one. The state is
    // then Vacio and not PrimeraVez, because codes do exist elsewhere. The two breadcrumbs are the
    // root and Ferias.
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->actual().has_value(); }));
    EXPECT_TRUE(p->busqueda()->text().isEmpty());
    EXPECT_EQ(p->estado(), CodigosQrScreen::Estado::Vacio);
    EXPECT_EQ(p->findChild<QLabel*>(u"tituloMensajeQr"_s)->text(), u"Este grupo está vacío"_s);
    EXPECT_EQ(p->migas().size(), 2);
    EXPECT_EQ(p->botonNuevoGrupo()->text(), u"Nuevo subgrupo"_s);
}

// Volver (el botón de atrás del ratón) dentro de un grupo sube al padre, luego arriba; arriba la petición
// sigue hacia fuera.
TEST_F(PestanaQr, VolverSubeUnNivelYArribaSigueHaciaFuera)
{
    const auto obras = grupo("Obras");
    const auto norte = grupo("Norte", obras);
    CodigosQrScreen* p = montar(cliente.get());
    // Lo que hace el shell con la ruta de su página: la pestaña visible atiende antes la petición.
    ventana->rutaDe(p)->retenerAtras([p] { return p->pedirAtras(); });
    // Turns the id text into the type that actual() returns, so it can be compared directly, with
    // nullopt standing for the top level.
    const auto id = [](const std::string& t) { return std::optional<qint64>(std::stoll(t)); };
    elegir(p, QString::fromStdString("grupo:" + obras), u"Abrir"_s);
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->actual() == id(obras); }));
    elegir(p, QString::fromStdString("grupo:" + norte), u"Abrir"_s);
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->actual() == id(norte); }));
    // Leaves something in the search field so that going back can be seen to clear it, just as
    // opening a group does.
    p->busqueda()->setText(u"algo"_s);

    // From Norte to Obras, with two breadcrumbs left, and with the second click from Obras to the
    // top. Both times the screen answers that it has dealt with the request, so the navigator does
    // not remove the page; the depth of 1 at the end confirms it.
    QTest::mouseClick(p, Qt::BackButton, {}, QPoint(40, 40));
    EXPECT_EQ(p->controlador()->actual(), id(obras));
    EXPECT_TRUE(p->busqueda()->text().isEmpty());
    EXPECT_EQ(p->migas().size(), 2);
    QTest::mouseClick(p, Qt::BackButton, {}, QPoint(40, 40));
    EXPECT_EQ(p->controlador()->actual(), std::nullopt);
    EXPECT_FALSE(p->pedirAtras()) << "arriba del todo la pestaña no se queda la petición";
    EXPECT_EQ(ventana->profundidad(), 1);
}

TEST_F(PestanaQr, MenusDeLosAzulejos)
{
    const auto g = grupo("Obra");
    qr("pqr010", "Dentro", g, false);
    const auto suelto = qr("pqr011", "Suelto");
    CodigosQrScreen* p = montar(cliente.get());
    // Separators become a dash, so the expected lists fix where they fall as well as the entries
    // and their order.
    auto textos = [](QMenu* m) {
        QStringList r;
        for (QAction* a : m->actions())
            r << (a->isSeparator() ? u"—"_s : a->text());
        return r;
    };
    auto* codigo = dynamic_cast<AzulejoQr*>(p->azulejo(QString::fromStdString("qr:" + suelto)));
    ASSERT_TRUE(codigo);
    codigo->abrirMenu();
    ASSERT_TRUE(codigo->menuAbierto());
    EXPECT_EQ(textos(codigo->menuAbierto()),
              (QStringList{u"Descargar PNG"_s, u"Descargar SVG (para imprenta)"_s, u"Copiar el enlace"_s,
                           u"—"_s, u"Editar o cambiar destino"_s, u"Mover a grupo…"_s,
                           u"Fijar al principio"_s, u"Desactivar"_s, u"Eliminar"_s}));
    codigo->menuAbierto()->close();
    auto* grupoAzulejo = dynamic_cast<TarjetaGrupoQr*>(p->azulejo(QString::fromStdString("grupo:" + g)));
    ASSERT_TRUE(grupoAzulejo);
    // One miniature, for the one code inside the group; an inactive code is drawn as well.
    EXPECT_EQ(grupoAzulejo->miniaturas().size(), 1);
    grupoAzulejo->abrirMenu();
    EXPECT_EQ(textos(grupoAzulejo->menuAbierto()),
              (QStringList{u"Abrir"_s, u"Renombrar"_s, u"Mover a grupo…"_s, u"Fijar al principio"_s, u"—"_s,
                           u"Descargar todos (ZIP de PNG)"_s, u"Descargar todos (ZIP de SVG)"_s,
                           u"Activar todos"_s, u"—"_s, u"Eliminar grupo"_s}));
    grupoAzulejo->menuAbierto()->close();
}

TEST_F(PestanaQr, ElSelectorNoEnsenaElSubarbolDelGrupoQueSeMueve)
{
    const auto a = grupo("Alfa");
    const auto b = grupo("Beta", a);
    grupo("Gamma", b);
    const auto d = grupo("Delta");
    CodigosQrScreen* p = montar(cliente.get());
    // The tile for Beta exists only in Alfa's level, so that level is opened first. Going through
    // the controller avoids depending on another menu.
    p->controlador()->abrir(std::stoll(a));
    elegir(p, QString::fromStdString("grupo:" + b), u"Mover a grupo…"_s);
    auto* lista = esperarHijo<ListaElegirGrupoQr>(u"listaElegirGrupoQr"_s);
    ASSERT_TRUE(lista);
    // The window appears before its tree has loaded; reading the rows earlier would give an
    // incomplete list.
    ASSERT_TRUE(esperarQue([&] { return lista->arbol().has_value(); }));
    QStringList nombres;
    for (QWidget* f : lista->filas())
        nombres << f->objectName();
    // Alfa > Beta > Gamma and Delta give four groups, but when Beta moves just the root, Alfa and
    // Delta remain. Placing Beta inside itself or inside Gamma would close a loop that hangs from
    // no root.
    EXPECT_EQ(nombres, (QStringList{u"filaGrupoQr_raiz"_s, QString::fromStdString("filaGrupoQr_" + a),
                                    QString::fromStdString("filaGrupoQr_" + d)}));
    // El padre es "Está aquí"; se elige "Delta".
    QWidget* delta = lista->findChild<QWidget*>(QString::fromStdString("filaGrupoQr_" + d));
    // The row is handled as a plain QWidget, which has no click(), so a mouse event is sent to it.
    QTest::mouseClick(delta, Qt::LeftButton, {}, QPoint(60, delta->height() / 2));
    ASSERT_TRUE(
        esperarQue([&] { return columna("SELECT padre_id FROM public.qr_grupos WHERE id = $1", {b}) == d; }));
    EXPECT_TRUE(
        esperarQue([&] { return mensajesCortos(ventana.get()).contains(u"Grupo movido a «Delta»"_s); }));
}

TEST_F(PestanaQr, DisposicionEstrecha)
{
    for (int i = 0; i < 3; ++i)
        qr("pqr02" + std::to_string(i), "Código " + std::to_string(i));
    CodigosQrScreen* ancha = montar(cliente.get(), QSize(1200, 760));
    EXPECT_FALSE(ancha->compacta());
    EXPECT_FALSE(ancha->barra()->compacta());
    // The columns are worked out when the layout settles after showing the window, hence the wait.
    // Three codes are planted so that there is one for each column.
    ASSERT_TRUE(esperarQue([&] { return ancha->rejilla()->columnas() == 3; }))
        << ancha->rejilla()->columnas();
    // This replaces the previous window, so `ancha` is not used from here on. The three widths
    // locate the change: 690 is compact with two columns and 700 no longer is, so the limit lies
    // above 690 and no higher than 700.
    CodigosQrScreen* estrecha = montar(cliente.get(), QSize(690, 760));
    EXPECT_TRUE(estrecha->compacta());
    EXPECT_TRUE(estrecha->barra()->compacta());
    EXPECT_TRUE(esperarQue([&] { return estrecha->rejilla()->columnas() == 2; }))
        << estrecha->rejilla()->columnas();
    CodigosQrScreen* justa = montar(cliente.get(), QSize(700, 760));
    EXPECT_FALSE(justa->compacta());
}

TEST_F(PestanaQr, FijarSubeLaClaveAlPrincipioDelOrden)
{
    const auto uno = qr("pqr030", "Uno");
    const auto dos = qr("pqr031", "Dos");
    const auto tres = qr("pqr032", "Tres");
    // A saved order with 'Tres' last, so that pinning it has a visible effect. It is a JSON text,
    // passed as a parameter and cast to jsonb.
    const std::string orden = "[\"qr:" + uno + "\", \"qr:" + dos + "\", \"qr:" + tres + "\"]";
    BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.qr_orden (contexto, claves) VALUES ('raiz', $1::jsonb) RETURNING contexto",
        {orden});
    CodigosQrScreen* p = montar(cliente.get());
    elegir(p, QString::fromStdString("qr:" + tres), u"Fijar al principio"_s);
    // Pinning leaves two traces, the key in first place and the date in fijado_en, in two
    // different tables, so both are awaited together. A boolean read without a cast comes back as
    // "t"; ->>0 gives the first key without quotes.
    ASSERT_TRUE(esperarQue([&] {
        return columna("SELECT claves->>0 FROM public.qr_orden WHERE contexto = 'raiz'") == "qr:" + tres &&
               columna("SELECT fijado_en IS NOT NULL FROM public.codigos_qr WHERE id = $1", {tres}) == "t";
    }));
    EXPECT_TRUE(esperarQue([&] { return mensajesCortos(ventana.get()).contains(u"Fijado al principio"_s); }));
    EXPECT_EQ(p->nivel().claves().first(), QString::fromStdString("qr:" + tres));
}

TEST_F(PestanaQr, DosOrdenesSeguidosLleganEnSuOrden)
{
    // Every write to qr_orden takes 0.3 seconds more and notes down the keys it carried. That
    // delay gives two overlapping requests time to cross, so the order would be at risk if the
    // second did not wait for the first. It covers INSERT and UPDATE because the first save
    // creates the row and the second changes it.
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE OR REPLACE FUNCTION public.prueba_apunta_orden() RETURNS trigger LANGUAGE plpgsql "
        "SECURITY DEFINER AS $$ BEGIN PERFORM pg_sleep(0.3); INSERT INTO public.prueba_registro_qr (que) "
        "VALUES (NEW.claves::text); RETURN NEW; END $$;"
        "CREATE TRIGGER apunta_orden AFTER INSERT OR UPDATE ON public.qr_orden FOR EACH ROW EXECUTE "
        "FUNCTION public.prueba_apunta_orden()");
    const auto uno = qr("pqr040", "Uno");
    const auto dos = qr("pqr041", "Dos");
    CodigosQrScreen* p = montar(cliente.get());
    const QString a = QString::fromStdString("qr:" + uno);
    const QString b = QString::fromStdString("qr:" + dos);
    // Both are requested before either is awaited, as with two quick drags. Awaiting the first one
    // here would leave nothing to check.
    auto primero = p->controlador()->reordenar(u"raiz"_s, {a, b});
    auto segundo = p->controlador()->reordenar(u"raiz"_s, {b, a});
    EXPECT_TRUE(esperar(std::move(primero)));
    EXPECT_TRUE(esperar(std::move(segundo)));
    const auto filas =
        BaseDatosPrueba::instancia().consultar("SELECT que FROM public.prueba_registro_qr ORDER BY n");
    // Exactly two rows: neither order was dropped or merged with the other. The expected texts
    // carry a space after the comma because that is how jsonb is written out as text.
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0][0], "[\"" + a.toStdString() + "\", \"" + b.toStdString() + "\"]");
    EXPECT_EQ(filas[1][0], "[\"" + b.toStdString() + "\", \"" + a.toStdString() + "\"]");
    EXPECT_EQ(columna("SELECT claves::text FROM public.qr_orden WHERE contexto = 'raiz'"), filas[1][0]);
}

TEST_F(PestanaQr, OrdenQueNoSeGuardaVuelveAlAnterior)
{
    const auto uno = qr("pqr045", "Uno");
    const auto dos = qr("pqr046", "Dos");
    CodigosQrScreen* p = montar(cliente.get());
    // The order on screen before touching anything. The permission is withdrawn after loading, so
    // the tiles are there and it is the write that fails.
    const QStringList antes = p->nivel().claves();
    // Quien ya no tiene la pestaña no puede escribir el orden.
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.usuarios SET ver_tab_qr = false WHERE email = 'pestana.qr@velmora.test'");
    auto r = p->controlador()->reordenar(u"raiz"_s, {antes[1], antes[0]});
    EXPECT_FALSE(esperar(std::move(r)));
    EXPECT_EQ(p->nivel().claves(), antes);
    // There was no saved order for the root, so after the failure there must be none again:
    // leaving an entry, even one with the old keys, would not be the previous state.
    EXPECT_FALSE(p->controlador()->datos().ordenes.contains(u"raiz"_s));
}

TEST_F(PestanaQr, GrupoCreadoEnElSelectorEsElPropioAunqueOtroCreeUnoIgual)
{
    // Mientras este usuario crea "Ferias", otro crea otro "Ferias" en el mismo sitio (con un id mayor).
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE OR REPLACE FUNCTION public.prueba_otro_grupo() RETURNS trigger LANGUAGE plpgsql SECURITY "
        "DEFINER AS $$ BEGIN IF pg_trigger_depth() < 2 THEN INSERT INTO public.qr_grupos (nombre, padre_id) "
        "VALUES (NEW.nombre, NEW.padre_id); END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER otro_grupo_igual AFTER INSERT ON public.qr_grupos FOR EACH ROW EXECUTE FUNCTION "
        "public.prueba_otro_grupo()");
    const auto suelto = qr("pqr050", "Cartel");
    CodigosQrScreen* p = montar(cliente.get());
    elegir(p, QString::fromStdString("qr:" + suelto), u"Mover a grupo…"_s);
    auto* lista = esperarHijo<ListaElegirGrupoQr>(u"listaElegirGrupoQr"_s);
    ASSERT_TRUE(lista);
    ASSERT_TRUE(esperarQue([&] { return lista->arbol().has_value(); }));
    // The button is looked up inside the root's row because each row may have one with the same
    // name; the row decides where the group is created.
    auto* nuevo = lista->findChild<QWidget*>(u"filaGrupoQr_raiz"_s)
                      ->findChild<QAbstractButton*>(u"nuevoEnFilaGrupoQr"_s);
    ASSERT_TRUE(nuevo);
    nuevo->click();
    // The spaces are deliberate input: the count below looks for 'Ferias' exactly and gets 2, so
    // the name was trimmed before it was saved.
    nombrar(u"  Ferias  "_s);
    // Creating the group in the selector also chooses it as the destination, with no further
    // click; the code's grupo_id stops being null.
    ASSERT_TRUE(esperarQue([&] {
        return columna("SELECT grupo_id IS NOT NULL FROM public.codigos_qr WHERE id = $1", {suelto}) == "t";
    }));
    EXPECT_EQ(columna("SELECT count(*) FROM public.qr_grupos WHERE nombre = 'Ferias'"), "2");
    // The user's own row took its id before the trigger inserted the other, so it has the smaller
    // one. Finding the new group by name, or by the highest id, could pick the other person's. In
    // the trigger, pg_trigger_depth() < 2 lets the first insertion create the twin and stops the
    // twin from creating another.
    EXPECT_EQ(columna("SELECT grupo_id FROM public.codigos_qr WHERE id = $1", {suelto}),
              columna("SELECT min(id) FROM public.qr_grupos WHERE nombre = 'Ferias'"));
}

TEST_F(PestanaQr, BorrarUnGrupoDejaSusCodigosArriba)
{
    const auto padre = grupo("Obra");
    const auto g = grupo("Fase", padre);
    const auto dentro = qr("pqr060", "Dentro", g);
    CodigosQrScreen* p = montar(cliente.get());
    p->controlador()->abrir(std::stoll(padre));
    elegir(p, QString::fromStdString("grupo:" + g), u"Eliminar grupo"_s);
    auto* mensaje = esperarHijo<QLabel>(u"mensajeConfirmar"_s);
    ASSERT_TRUE(mensaje);
    // The text tells how many codes are inside and where they go, here the parent and not the
    // root, because Fase is inside Obra.
    EXPECT_TRUE(mensaje->text().contains(
        u"Su contenido (1 código QR) pasa a «Obra». No se borra ningún código QR."_s))
        << mensaje->text().toStdString();
    esperarHijo<QAbstractButton>(u"aceptarConfirmar"_s)->click();
    ASSERT_TRUE(esperarQue(
        [&] { return columna("SELECT count(*) FROM public.qr_grupos WHERE id = $1", {g}) == "0"; }));
    EXPECT_EQ(columna("SELECT grupo_id FROM public.codigos_qr WHERE id = $1", {dentro}), padre);
    // The screen is still in Obra, so the code must appear in that level without reloading by
    // hand, besides being right in the database.
    EXPECT_TRUE(
        esperarQue([&] { return p->nivel().claves().contains(QString::fromStdString("qr:" + dentro)); }));
}

TEST_F(PestanaQr, DesactivarTodosCambiaSoloElSubarbolEnUnaEscritura)
{
    // A FOR EACH STATEMENT trigger fires once per UPDATE however many rows it touches, so its log
    // counts writes and not codes. As it listens just to UPDATE, the insertions that prepare the
    // data are not counted.
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE OR REPLACE FUNCTION public.prueba_cuenta_escrituras() RETURNS trigger LANGUAGE plpgsql "
        "SECURITY DEFINER AS $$ BEGIN INSERT INTO public.prueba_registro_qr (que) VALUES (TG_OP); RETURN "
        "NULL; "
        "END $$;"
        "CREATE TRIGGER cuenta_escrituras AFTER UPDATE ON public.codigos_qr FOR EACH STATEMENT EXECUTE "
        "FUNCTION "
        "public.prueba_cuenta_escrituras()");
    // A is in the group, B in its subgroup, C also in the subgroup but already off, and the last
    // code outside. The dialog must say 2, for A and B: C is not counted because nothing changes
    // for it.
    const auto g = grupo("Feria");
    const auto sub = grupo("Stand", g);
    const auto a = qr("pqr070", "A", g);
    const auto b = qr("pqr071", "B", sub);
    const auto yaApagado = qr("pqr072", "C", sub, false);
    const auto fuera = qr("pqr073", "Fuera");
    CodigosQrScreen* p = montar(cliente.get());
    elegir(p, QString::fromStdString("grupo:" + g), u"Desactivar todos"_s);
    auto* mensaje = esperarHijo<QLabel>(u"mensajeConfirmar"_s);
    ASSERT_TRUE(mensaje);
    EXPECT_TRUE(mensaje->text().contains(u"Se desactivarán 2 códigos QR, también los de sus subgrupos."_s));
    esperarHijo<QAbstractButton>(u"aceptarConfirmar"_s)->click();
    ASSERT_TRUE(
        esperarQue([&] { return mensajesCortos(ventana.get()).contains(u"2 códigos QR desactivados"_s); }));
    // One text with the four codes in order shows that the subgroup was reached and that the
    // outside code is still active.
    EXPECT_EQ(
        columna(
            "SELECT string_agg(codigo || '=' || activo::text, ',' ORDER BY codigo) FROM public.codigos_qr"),
        "pqr070=false,pqr071=false,pqr072=false,pqr073=true");
    // One row in the log means one UPDATE for the whole subtree. Saving code by code would leave
    // two or more.
    EXPECT_EQ(columna("SELECT count(*) FROM public.prueba_registro_qr"), "1");
    (void)a;
    (void)b;
    (void)yaApagado;
    (void)fuera;
}

TEST_F(PestanaQr, ZipDeUnGrupoSinCodigosAvisaYConCodigosSeGuarda)
{
    const auto vacio = grupo("Vacío");
    const auto g = grupo("Con códigos");
    qr("pqr080", "Uno", g);
    CodigosQrScreen* p = montar(cliente.get());
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"grupo"_s);
    // Replaces the file dialog with a coroutine that answers at once with a path, since nobody is
    // there to choose one. The path has no extension on purpose: the file is then looked for with
    // .zip added.
    p->ponerElegirRutaParaPruebas(
        [ruta](QWidget*, QString, QString) -> QCoro::Task<QString> { co_return ruta; });
    // Sin códigos el menú no ofrece el ZIP; con ellos se guarda con la extensión puesta.
    auto* a = dynamic_cast<AzulejoQr*>(p->azulejo(QString::fromStdString("grupo:" + vacio)));
    ASSERT_TRUE(a);
    // Checks the entries by their value instead of opening the menu: a group with no codes must
    // not offer the download.
    for (const EntradaMenuQr& e : a->entradasMenu())
        EXPECT_NE(e.valor, u"zip_png"_s);
    elegir(p, QString::fromStdString("grupo:" + g), u"Descargar todos (ZIP de PNG)"_s);
    ASSERT_TRUE(esperarQue([&] { return mensajesCortos(ventana.get()).contains(u"ZIP guardado"_s); }));
    QFile f(ruta + u".zip"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "PK" is how a ZIP file begins, so this tells a real archive from an empty file or an error
    // text saved under that name.
    EXPECT_TRUE(f.readAll().startsWith("PK"));
}

TEST_F(PestanaQr, LasMigasAdmitenLoQueNoEstaYaAhi)
{
    const auto a = grupo("Alfa");
    const auto b = grupo("Beta", a);
    const auto dentro = qr("pqr090", "Dentro", b);
    CodigosQrScreen* p = montar(cliente.get());
    p->controlador()->abrir(std::stoll(b));
    // The three breadcrumbs are the root, Alfa and Beta, in positions 0, 1 and 2; the checks below
    // rely on those positions.
    ASSERT_TRUE(esperarQue([&] { return p->migas().size() == 3; }));
    const QString clave = QString::fromStdString("qr:" + dentro);
    auto* actual = dynamic_cast<DestinoArrastreTarjeta*>(p->migas()[2]);
    auto* arriba = dynamic_cast<DestinoArrastreTarjeta*>(p->migas()[0]);
    ASSERT_TRUE(actual && arriba);
    // El paso del nivel actual no admite nada; el de arriba lo lleva arriba.
    EXPECT_FALSE(actual->recibirTarjeta(clave));
    // Beta is already a child of Alfa, so dropping it there would change nothing and is refused.
    // The same rule applies to the code dropped on the current level.
    EXPECT_FALSE(dynamic_cast<DestinoArrastreTarjeta*>(p->migas()[1])
                     ->recibirTarjeta(QString::fromStdString("grupo:" + b)));
    // The return value just says that the drop is accepted; the move is completed afterwards,
    // which is why the database and the message are awaited. At the root grupo_id becomes null.
    EXPECT_TRUE(arriba->recibirTarjeta(clave));
    ASSERT_TRUE(esperarQue([&] {
        return columna("SELECT grupo_id IS NULL FROM public.codigos_qr WHERE id = $1", {dentro}) == "t";
    }));
    EXPECT_TRUE(esperarQue([&] { return mensajesCortos(ventana.get()).contains(u"Movido a Códigos QR"_s); }));
}

} // namespace CodigosQrScreenPrueba
