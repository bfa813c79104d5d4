// El diálogo de un código: la dirección web que se guarda (esquema añadido, el escrito se queda, servidores
// sin punto rechazados), el orden de las comprobaciones, las etiquetas de los retrasos y las opciones de
// registro (el interruptor abre las fichas, una ficha informa de su retraso, un retraso que no se ofrece no
// marca ninguna); sin pantalla y contra el servidor local: crear y editar (títulos, botones, "Guardando…" que
// no deja guardar dos veces, el foco), la disposición a 599 y 600 de ancho, lo escrito para cada tipo que
// sobrevive al cambio de tipo y solo el destino del tipo elegido en la fila, un código de archivo con el
// selector (sin los archivos de una carpeta sin derecho), editar sin cambiar el código impreso, el archivo
// que ya no está, quien no tiene la pestaña de QR rechazado, y el diálogo de ver con su acción de registros.

#include "ApoyoBackend.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Main/Navegacion/Pestanas/CodigosQr/DialogoQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/RegistrosQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/VistaQr.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "Esperar.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace DialogoQrPrueba {

TEST(UrlQr, NormalizacionYRechazos)
{
    struct Caso
    {
        QString entrada;
        std::optional<QString> salida;
    };
    // The rejected rows fail for different reasons: a host without a dot (a port such as :8080
    // does not help), nothing left after trimming, a scheme with no host, a scheme other than http
    // or https even with a valid host, and a space inside the host.
    const std::vector<Caso> casos = {
        {u"  ejemplo.test/ficha  "_s, u"https://ejemplo.test/ficha"_s},
        {u"http://ejemplo.test"_s, u"http://ejemplo.test"_s},
        {u"HTTPS://Ejemplo.test/A"_s, u"HTTPS://Ejemplo.test/A"_s},
        {u"HtTp://x.y"_s, u"HtTp://x.y"_s},
        {u"www.velmora.test?q=1"_s, u"https://www.velmora.test?q=1"_s},
        {u"localhost"_s, std::nullopt},
        {u"http://localhost:8080"_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {QString(), std::nullopt},
        {u"https://"_s, std::nullopt},
        {u"ftp://ejemplo.test"_s, std::nullopt},
        {u"ejemplo .test"_s, std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(urlNormalizadaQr(c.entrada), c.salida) << c.entrada.toStdString();
}

TEST(RetrasosQr, Etiquetas)
{
    // The labels are built from the offered list itself, so the test fixes the values and their
    // order as well as the wording. The next test relies on that order when it picks chips by
    // index. Sixty seconds is where the unit changes from "s" to "min".
    QStringList etiquetas;
    for (int s : RegistrosQr::retrasos())
        etiquetas << RegistrosQr::etiquetaRetraso(s);
    EXPECT_EQ(etiquetas, (QStringList{u"Al momento"_s, u"5 s"_s, u"10 s"_s, u"20 s"_s, u"30 s"_s, u"1 min"_s,
                                      u"2 min"_s}));
}

TEST(OpcionesRegistroQr, InterruptorYFichas)
{
    // Both optionals start empty so that a callback that never ran can be told apart from one that
    // reported false or some other delay.
    std::optional<bool> registro;
    std::optional<int> retraso;
    OpcionesRegistroQr o(
        false, 10, [&](bool v) { registro = v; }, [&](int v) { retraso = v; });
    o.resize(420, o.sizeHint().height());
    o.show();
    // The closed height is the baseline: once the switch is on, the size hint has to grow, or a
    // parent layout would leave no room for the chips.
    const int cerrado = o.sizeHint().height();
    EXPECT_EQ(o.apertura(), 0.0);
    o.interruptor()->click();
    EXPECT_EQ(registro, true);
    // The callback is checked straight after the click, but the opening takes time to go from 0 to
    // 1, so it has to be waited for before measuring the height.
    ASSERT_TRUE(esperarQue([&] { return o.apertura() == 1.0; }));
    EXPECT_GT(o.sizeHint().height(), cerrado);
    // Collecting every checked chip and comparing the whole list catches both no selection and a
    // double one. The object name carries the seconds, so the initial delay of 10 must give
    // exactly retrasoQr_10.
    QStringList marcadas;
    for (QAbstractButton* f : o.fichas())
        if (f->isChecked())
            marcadas << f->objectName();
    EXPECT_EQ(marcadas, QStringList{u"retrasoQr_10"_s});
    // Index 5 is the "1 min" chip, hence the 60 reported. Index 2 is the "10 s" chip marked at
    // construction, and it must go off because only one delay can be chosen.
    o.fichas()[5]->click();
    EXPECT_EQ(retraso, 60);
    EXPECT_TRUE(o.fichas()[5]->isChecked());
    EXPECT_FALSE(o.fichas()[2]->isChecked());
    // Un retraso guardado que no se ofrece no marca ninguna.
    OpcionesRegistroQr raro(true, 45, {}, {});
    // A delay of 45 lies between the offered 30 and 60 and is not rounded to either. The callbacks
    // can be empty because nothing is clicked here.
    for (QAbstractButton* f : raro.fichas())
        EXPECT_FALSE(f->isChecked());
}

// validarDialogoQr returns the text of the first failure, or nullopt when the entry can be saved.
// The name is checked first, then only the destination that belongs to the chosen type.
TEST(ValidacionQr, OrdenDeLosFallos)
{
    const QString sinNombre = u"Ponle un nombre para reconocerlo en la lista."_s;
    const QString sinUrl = u"Escribe una dirección web válida, por ejemplo https://www.example.com."_s;
    const QString sinArchivo = u"Elige el archivo que abrirá el QR."_s;
    const QString sinTarjeta = u"Diseña la tarjeta: como mínimo, el nombre."_s;
    // Three cards cover the states of the name: real text, only spaces, and a JSON number instead
    // of a string. The last two must count as no name, and the number must not raise a JSON type
    // error.
    TarjetaQr conNombre(nlohmann::ordered_json{{"nombre", "Ana Ruiz"}});
    TarjetaQr enBlanco(nlohmann::ordered_json{{"nombre", "   "}});
    TarjetaQr nombreNumero(nlohmann::ordered_json{{"nombre", 5}});
    struct Caso
    {
        // The rows below fill this aggregate by position: name, type, address, file id, file name,
        // card. Changing the order of the fields in EntradaDialogoQr changes what each row means,
        // so the table has to follow.
        EntradaDialogoQr entrada;
        std::optional<QString> fallo;
    };
    // A file needs both its id and its name: 7 without a name and "acta.pdf" without an id give
    // the same failure. Leftovers of other types neither help nor harm: a valid address does not
    // rescue a file code, and "localhost" does not spoil one.
    const std::vector<Caso> casos = {
        // El nombre va antes que cualquier destino.
        {{u"   "_s, u"url"_s, u"localhost"_s, {}, {}, {}}, sinNombre},
        {{QString(), u"archivo"_s, {}, {}, {}, {}}, sinNombre},
        {{u" \t"_s, u"tarjeta"_s, {}, {}, {}, {}}, sinNombre},
        {{u"Web"_s, u"url"_s, u"localhost"_s, {}, {}, {}}, sinUrl},
        {{u"Web"_s, u"url"_s, QString(), {}, {}, {}}, sinUrl},
        {{u"Web"_s, u"url"_s, u"obra.velmora.test"_s, {}, {}, {}}, std::nullopt},
        // El destino de otro tipo no cuenta.
        {{u"Doc"_s, u"archivo"_s, u"localhost"_s, 7, u"acta.pdf"_s, {}}, std::nullopt},
        {{u"Doc"_s, u"archivo"_s, {}, 7, std::nullopt, {}}, sinArchivo},
        {{u"Doc"_s, u"archivo"_s, {}, std::nullopt, u"acta.pdf"_s, {}}, sinArchivo},
        {{u"Doc"_s, u"archivo"_s, u"obra.velmora.test"_s, {}, {}, conNombre}, sinArchivo},
        {{u"Ana"_s, u"tarjeta"_s, {}, {}, {}, std::nullopt}, sinTarjeta},
        {{u"Ana"_s, u"tarjeta"_s, {}, {}, {}, enBlanco}, sinTarjeta},
        {{u"Ana"_s, u"tarjeta"_s, {}, {}, {}, nombreNumero}, sinTarjeta},
        {{u"Ana"_s, u"tarjeta"_s, {}, 7, {}, conNombre}, std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(validarDialogoQr(c.entrada), c.fallo)
            << c.entrada.tipo.toStdString() << " «" << c.entrada.nombre.toStdString() << "» «"
            << c.entrada.url.toStdString() << "»";
}

TEST(VerQr, NotaDeUnCodigoQueNoFunciona)
{
    // A default CodigoQr is an active web code, so it has no note. Each of the other two changes
    // just what its note depends on: the active switch, or the file type together with a file that
    // is no longer active.
    CodigoQr web;
    EXPECT_EQ(notaVerQr(web), QString());
    CodigoQr apagado;
    apagado.activo = false;
    EXPECT_EQ(notaVerQr(apagado), u"Está desactivado: al escanearlo dice que ya no está disponible."_s);
    CodigoQr sinArchivo;
    sinArchivo.tipo = u"archivo"_s;
    sinArchivo.archivoActivo = false;
    EXPECT_EQ(notaVerQr(sinArchivo),
              u"Su archivo ya no está en Archivos: al escanearlo dice que no está disponible."_s);
}

// Runs the viewing dialog and raises a flag when it closes, so that a test can poll for the end.
// The code and the actions are taken by value because they must live in the coroutine frame while
// it is suspended; the flag is only pointed to and has to outlive the task.
QCoro::Task<> verYMarcar(QWidget* ventana, CodigoQr qr, AccionesVerQr acciones, bool* fin)
{
    auto ver = verCodigoQr(ventana, std::move(qr), std::move(acciones));
    co_await std::move(ver);
    *fin = true;
}

// Returns the first cell of the first row, or an empty string when there are no rows. It also
// serves for INSERT ... RETURNING id, where the cell is the new id as text.
std::string columna(const std::string& sql, const std::vector<std::string>& p = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, p);
    return f.empty() ? std::string() : f[0][0];
}

// The tests that edit go through abrir, which leaves the running coroutine in tarea and its answer
// in resultado: empty while the dialog is open, true after saving, false after cancelling. Waiting
// for resultado to have a value is therefore how a test knows the dialog has closed.
class DialogoQrServidor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts with these tables empty, which unico() and the row counts depend on.
        // CASCADE also empties the tables that reference them through foreign keys.
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.codigos_qr, public.qr_grupos, public.qr_orden, public.qr_registros, "
            "public.archivos, public.carpetas CASCADE");
        usuario = ApoyoBackend::clienteConSesion("dialogo.qr@velmora.test", "Secreto-DialogoQr1");
        sinQr = ApoyoBackend::clienteConSesion("dialogo.sinqr@velmora.test", "Secreto-DialogoQr2");
        // One statement sets both users: the comparison with the email is true for the first and
        // false for the second, and the WHERE leaves other accounts alone.
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.usuarios SET ver_tab_qr = (email = 'dialogo.qr@velmora.test') "
            "WHERE email IN ('dialogo.qr@velmora.test', 'dialogo.sinqr@velmora.test')");
        idUsuario = usuario->auth()->sesionActual()->usuarioId().toStdString();
        repo = std::make_unique<CodigosQrRepositorio>(usuario.get());
        ventana = std::make_unique<Navegador>();
        ventana->resize(1100, 820);
        ventana->show();
    }
    void TearDown() override
    {
        // Primero la ventana: un diálogo que quedó abierto se cierra y su espera termina en `resultado`, que
        // sigue vivo. Esa vuelta llega en cola, así que la tarea se suelta cuando ha terminado, no antes.
        ventana.reset();
        // tarea is empty in tests that never called abrir, and there is then nothing to wait for.
        if (tarea)
            EXPECT_TRUE(esperarQue([&] { return tarea->isReady(); })) << "el diálogo cerrado no termina";
        tarea.reset();
    }

    // "Obra" con su permiso y "Privada" sin él; un PDF y una hoja de cálculo en "Obra", un PDF en "Privada".
    std::map<std::string, std::string> archivosDePrueba()
    {
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('obra', NULL, 'Obra'), "
            "('privada', NULL, 'Privada')");
        // Only "Obra" gets a permission row, with viewing but not editing, so being able to view a
        // folder must be enough for its files to be offered. "Privada" has none, and its PDF must
        // stay out of the selector.
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) VALUES "
            "('obra', $1, true, false) RETURNING id",
            {idUsuario});
        std::map<std::string, std::string> ids;
        // The ids come back as text, keyed by file name. The selector test expects horas.xlsx
        // before acta.pdf, the reverse of the order of insertion here, so check that expectation
        // before reordering or adding files.
        for (const auto& [carpeta, nombre] : {std::pair{"obra", "acta.pdf"}, std::pair{"obra", "horas.xlsx"},
                                              std::pair{"privada", "nominas.pdf"}})
            ids[nombre] =
                columna("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES ($1, $2, $2) "
                        "RETURNING id",
                        {carpeta, nombre});
        return ids;
    }

    DialogoQr* abrir(CodigosQrRepositorio* r, std::optional<CodigoQr> qr = std::nullopt,
                     std::optional<qint64> grupo = std::nullopt, QString ruta = {})
    {
        // The old answer is cleared before opening; otherwise the next wait on resultado would be
        // satisfied at once by the previous dialog. Replacing tarea destroys the earlier task,
        // which is why the tests wait for one dialog to end before opening another.
        resultado.reset();
        tarea.emplace(EsperarInterno::guardar(editarCodigoQr(ventana.get(), r, std::move(qr), grupo, ruta),
                                              &resultado));
        return visible<DialogoQr>();
    }

    // Polls the descendants of the window until one of type T is visible; without a name, any name
    // matches. The candidate is reset on each pass so that a widget that has since been hidden or
    // destroyed is not returned. On timeout it records a failure and returns null, so callers
    // check the pointer before using it.
    template <typename T> T* visible(const QString& nombre = {})
    {
        T* w = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            w = nullptr;
            for (T* x : ventana->findChildren<T*>(nombre))
                if (x->isVisible())
                    w = x;
            return w != nullptr;
        })) << "no se ve "
            << nombre.toStdString();
        return w;
    }

    // Climbs from the widget itself through its parents to the dialog frame, because the title and
    // subtitle belong to the frame and not to the content. Returns null when there is no frame
    // above.
    static MarcoDialogoEditor* marco(QWidget* w)
    {
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* m = qobject_cast<MarcoDialogoEditor*>(p))
                return m;
        return nullptr;
    }

    // Reads the only code back through the repository. It uses EXPECT because the fatal ASSERT
    // macros need a function returning void, so an empty list must yield a default code instead of
    // calling first() on it.
    CodigoQr unico()
    {
        auto lista = esperar(repo->listar());
        EXPECT_TRUE(lista.ok());
        EXPECT_EQ(lista->size(), 1);
        return lista->isEmpty() ? CodigoQr{} : lista->first();
    }

    // Members are destroyed in reverse order, and this order relies on it: the task goes before
    // the result it writes to through a pointer, the window before the repository its dialogs use,
    // and the repository before the client whose raw pointer it received.
    std::unique_ptr<ClienteBackend> usuario, sinQr;
    std::string idUsuario;
    std::unique_ptr<CodigosQrRepositorio> repo;
    std::unique_ptr<Navegador> ventana;
    std::optional<bool> resultado;
    std::optional<QCoro::Task<>> tarea;
};

TEST_F(DialogoQrServidor, CrearUnaWebYEditarlaSinCambiarSuCodigo)
{
    DialogoQr* d = abrir(repo.get());
    ASSERT_TRUE(d);
    MarcoDialogoEditor* m = marco(d);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->etiquetaTitulo()->text(), u"Nuevo código QR"_s);
    EXPECT_EQ(m->etiquetaSubtitulo()->text(),
              u"No caduca: funciona hasta que lo desactives o lo elimines."_s);
    EXPECT_EQ(d->botonCancelar()->text(), u"Cancelar"_s);
    EXPECT_EQ(d->botonPrincipal()->text(), u"Crear QR"_s);
    EXPECT_TRUE(esperarQue([&] { return d->nombre()->hasFocus(); })) << "el nombre no tiene el foco";
    // A new code has no code of its own yet, so the preview draws a link with a sample one. The
    // saved code is later checked to be different from it.
    EXPECT_EQ(d->vistaPrevia()->texto(), enlaceQr(u"MUESTRA0"_s));
    // A null pointer here means the "Activo" switch is not created for a new code; it exists only
    // when editing, as the second half of this test checks.
    EXPECT_FALSE(d->interruptorActivo());
    EXPECT_FALSE(d->huecoRegistro()->mostrado());
    EXPECT_EQ(d->estilo(), EstiloQr{});

    // Sin nombre, aunque tampoco haya dirección.
    d->botonPrincipal()->click();
    EXPECT_EQ(d->error(), u"Ponle un nombre para reconocerlo en la lista."_s);
    EXPECT_TRUE(d->etiquetaError()->isVisible());
    QTest::keyClicks(d->nombre(), u"Web de la obra"_s);
    QTest::keyClicks(d->url(), u"localhost"_s);
    // Enter in the address field takes the same path as the button. With the name now filled in,
    // the check moves on to the address and "localhost" fails for having no dot.
    QTest::keyClick(d->url(), Qt::Key_Return);
    EXPECT_EQ(d->error(), u"Escribe una dirección web válida, por ejemplo https://www.example.com."_s);
    d->url()->clear();
    QTest::keyClicks(d->url(), u"obra.velmora.test/planos"_s);
    // Un color y el marco con su texto: la vista cambia con ellos.
    d->editorAspecto()->boton(u"colorQr_ff1f3a5f"_s)->click();
    QAbstractButton* marcoBoton = d->editorAspecto()->boton(u"marcoQr"_s);
    ASSERT_TRUE(marcoBoton);
    marcoBoton->click();
    // Cambiar el estilo no toca los interruptores (solo marca la muestra de su color).
    EXPECT_TRUE(marcoBoton->isChecked());
    EXPECT_TRUE(d->editorAspecto()->boton(u"colorQr_ff1f3a5f"_s)->isChecked());
    EXPECT_FALSE(d->editorAspecto()->boton(u"colorQr_ff000000"_s)->isChecked());
    EXPECT_TRUE(d->estilo().marco);
    // The surrounding spaces must go before the text reaches the preview, and the stored style is
    // checked below to hold the same trimmed "Planos".
    d->textoMarco()->setText(u"  Planos  "_s);
    EXPECT_EQ(d->vistaPrevia()->estilo().color, 0xFF1F3A5Fu);
    EXPECT_TRUE(d->vistaPrevia()->estilo().marco);
    EXPECT_EQ(d->vistaPrevia()->estilo().textoMarco, u"Planos"_s);

    // Enter guarda; mientras guarda, ni Enter ni el botón empiezan otro guardado.
    QTest::keyClick(d->url(), Qt::Key_Return);
    // There is no wait before these checks: the dialog must already be locked when the key press
    // returns, since any gap would let a second save start. The earlier error has to be gone too.
    EXPECT_EQ(d->botonPrincipal()->text(), u"Guardando…"_s);
    EXPECT_FALSE(d->botonPrincipal()->isEnabled());
    EXPECT_FALSE(d->botonCancelar()->isEnabled());
    EXPECT_FALSE(d->error());
    // These two attempts arrive while the first save is still pending. If either got through,
    // unico() would find more than one row.
    QTest::keyClick(d->url(), Qt::Key_Return);
    d->botonPrincipal()->click();
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_EQ(resultado, true);
    const CodigoQr creado = unico();
    EXPECT_EQ(creado.nombre, u"Web de la obra"_s);
    EXPECT_EQ(creado.tipo, u"url"_s);
    EXPECT_EQ(creado.url, u"https://obra.velmora.test/planos"_s);
    EXPECT_EQ(creado.estilo.color, 0xFF1F3A5Fu);
    EXPECT_EQ(creado.estilo.textoMarco, u"Planos"_s);
    EXPECT_NE(creado.codigo, u"MUESTRA0"_s);
    EXPECT_EQ(creado.codigo.size(), 8);

    // Editarlo: otros textos, el interruptor "Activo", y el código impreso no cambia.
    d = abrir(repo.get(), creado);
    ASSERT_TRUE(d);
    m = marco(d);
    EXPECT_EQ(m->etiquetaTitulo()->text(), u"Editar código QR"_s);
    EXPECT_EQ(m->etiquetaSubtitulo()->text(), u"El QR impreso no cambia: abrirá el destino nuevo."_s);
    EXPECT_EQ(d->botonPrincipal()->text(), u"Guardar"_s);
    EXPECT_EQ(d->vistaPrevia()->texto(), creado.enlace());
    EXPECT_EQ(d->nombre()->text(), u"Web de la obra"_s);
    EXPECT_EQ(d->url()->text(), u"https://obra.velmora.test/planos"_s);
    EXPECT_EQ(d->textoMarco()->text(), u"Planos"_s);
    ASSERT_TRUE(d->interruptorActivo());
    d->interruptorActivo()->click();
    EXPECT_FALSE(d->activo());
    d->nombre()->setText(u"Planos de la obra"_s);
    d->url()->setText(u"HTTP://Planos.velmora.test"_s);
    d->botonPrincipal()->click();
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_EQ(resultado, true);
    const CodigoQr editado = unico();
    // The same id and code show that saving updated the row instead of creating another, so QR
    // codes already printed keep working.
    EXPECT_EQ(editado.id, creado.id);
    EXPECT_EQ(editado.codigo, creado.codigo);
    EXPECT_EQ(editado.nombre, u"Planos de la obra"_s);
    EXPECT_EQ(editado.url, u"HTTP://Planos.velmora.test"_s);
    EXPECT_FALSE(editado.activo);
}

TEST_F(DialogoQrServidor, CodigoDeArchivoConElSelectorYSoloElDestinoElegido)
{
    const auto ids = archivosDePrueba();
    DialogoQr* d = abrir(repo.get(), std::nullopt, std::nullopt, {});
    ASSERT_TRUE(d);
    // Typed before changing type so that it can be found again further down, and so that the saved
    // file code can prove this address was not stored with it.
    QTest::keyClicks(d->url(), u"primero.velmora.test"_s);
    d->elegirTipo(u"archivo"_s);
    EXPECT_TRUE(d->huecoRegistro()->mostrado());
    EXPECT_EQ(d->huecoDestino()->hijo(), d->filaArchivo());
    EXPECT_EQ(d->avisoArchivo(), u"Elegir un archivo de Archivos"_s);
    EXPECT_FALSE(d->avisoArchivoEnRojo());
    d->botonPrincipal()->click();
    EXPECT_EQ(d->error(), u"Ponle un nombre para reconocerlo en la lista."_s);
    // The "x" only gets past the name check to reach the file error. It is cleared afterwards
    // because picking a file fills in the name only if it is empty.
    d->nombre()->setText(u"x"_s);
    d->botonPrincipal()->click();
    EXPECT_EQ(d->error(), u"Elige el archivo que abrirá el QR."_s);
    d->nombre()->clear();

    // El selector: solo los archivos de "Obra"; la hoja de cálculo, apagada.
    QWidget* fila = d->filaArchivo();
    // The click goes to a fixed point inside the row, so the row must first be visible and have
    // its real height.
    ASSERT_TRUE(esperarQue([&] { return fila->isVisible() && fila->height() > 20; }));
    QTest::mouseClick(fila, Qt::LeftButton, Qt::NoModifier, QPoint(60, fila->height() / 2));
    ListaArchivosQr* lista = visible<ListaArchivosQr>();
    ASSERT_TRUE(lista);
    // The list appears before its content: archivos() has no value until the load finishes, which
    // is different from a loaded list with no files.
    ASSERT_TRUE(esperarQue([&] { return lista->archivos().has_value(); }));
    QStringList nombres;
    for (const ArchivoParaQr& a : *lista->archivos())
        nombres << a.nombre;
    EXPECT_EQ(nombres, (QStringList{u"horas.xlsx"_s, u"acta.pdf"_s}));
    EXPECT_FALSE(
        lista->findChild<QWidget*>(QString::fromStdString("filaArchivoQr_" + ids.at("nominas.pdf"))));
    auto* hoja = lista->findChild<QWidget*>(QString::fromStdString("filaArchivoQr_" + ids.at("horas.xlsx")));
    ASSERT_TRUE(hoja);
    EXPECT_FALSE(hoja->isEnabled());
    // The search words are matched separately, ignoring case, against the file name and its
    // folder. "PDF OBRA" finds acta.pdf in "Obra" although the words appear in another order;
    // horas.xlsx is in the same folder but lacks "pdf".
    lista->busqueda()->setText(u"PDF OBRA"_s);
    ASSERT_EQ(lista->filas().size(), 1);
    lista->busqueda()->setText(u"planos"_s);
    EXPECT_TRUE(lista->filas().isEmpty());
    EXPECT_EQ(lista->avisoArea(), u"Ningún archivo coincide"_s);
    lista->busqueda()->setText(u"act"_s);
    ASSERT_EQ(lista->filas().size(), 1);
    QWidget* acta = lista->filas().first();
    QTest::mouseClick(acta, Qt::LeftButton, Qt::NoModifier, QPoint(80, acta->height() / 2));
    // The choice travels back from the selector to the dialog asynchronously. Once it arrives, the
    // empty name takes the file's name and the earlier error disappears.
    ASSERT_TRUE(esperarQue([&] { return d->archivoId().has_value(); }));
    EXPECT_EQ(d->archivoId(), std::stoll(ids.at("acta.pdf")));
    EXPECT_EQ(d->archivoNombre(), u"acta.pdf"_s);
    EXPECT_EQ(d->nombre()->text(), u"acta.pdf"_s);
    EXPECT_FALSE(d->error());

    // Lo de cada tipo se queda al ir y volver; un nombre ya escrito no lo pisa otro archivo.
    d->nombre()->setText(u"Acta de la obra"_s);
    d->elegirTipo(u"url"_s);
    EXPECT_FALSE(d->huecoRegistro()->mostrado());
    EXPECT_EQ(d->url()->text(), u"primero.velmora.test"_s);
    d->elegirTipo(u"archivo"_s);
    EXPECT_EQ(d->archivoNombre(), u"acta.pdf"_s);
    d->ponerArchivo(ArchivoParaQr{std::stoll(ids.at("acta.pdf")), u"acta.pdf"_s, u"Obra"_s});
    EXPECT_EQ(d->nombre()->text(), u"Acta de la obra"_s);
    auto* opciones = d->findChild<OpcionesRegistroQr*>();
    ASSERT_TRUE(opciones);
    opciones->interruptor()->click();
    EXPECT_TRUE(d->registro());
    d->botonPrincipal()->click();
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_EQ(resultado, true);
    // Read with plain SQL to see the columns themselves; coalesce makes a NULL address visible as
    // "<nulo>" instead of passing for an empty string. The delay of 10 is stored although no chip
    // was clicked, because it is the initial one.
    const auto fila1 = BaseDatosPrueba::instancia().consultar(
        "SELECT tipo, archivo_id::text, coalesce(url, '<nulo>'), registro::text, registro_retraso::text "
        "FROM public.codigos_qr");
    ASSERT_EQ(fila1.size(), 1u);
    EXPECT_EQ(fila1[0], (std::vector<std::string>{"archivo", ids.at("acta.pdf"), "<nulo>", "true", "10"}));

    // Editado a web: la dirección guardada vuelve, el archivo y el registro se quedan fuera.
    const CodigoQr archivo = unico();
    d = abrir(repo.get(), archivo);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tipo(), u"archivo"_s);
    EXPECT_EQ(d->archivoNombre(), u"acta.pdf"_s);
    d->elegirTipo(u"url"_s);
    d->url()->setText(u"acta.velmora.test"_s);
    d->botonPrincipal()->click();
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    const auto fila2 =
        BaseDatosPrueba::instancia().consultar("SELECT tipo, coalesce(archivo_id::text, '<nulo>'), url, "
                                               "registro::text, codigo FROM public.codigos_qr");
    ASSERT_EQ(fila2.size(), 1u);
    EXPECT_EQ(fila2[0], (std::vector<std::string>{"url", "<nulo>", "https://acta.velmora.test", "false",
                                                  archivo.codigo.toStdString()}));
}

TEST_F(DialogoQrServidor, ElArchivoQueYaNoEstaPideOtro)
{
    const auto ids = archivosDePrueba();
    // The file is switched off, not deleted, so the code inserted next can still point to its id.
    // The row goes straight into the table to start from a code whose file is already gone.
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.archivos SET activo = false WHERE nombre = 'acta.pdf'");
    columna("INSERT INTO public.codigos_qr (codigo, nombre, tipo, archivo_id) VALUES ('dqr00001', 'Acta', "
            "'archivo', $1::bigint) RETURNING id",
            {ids.at("acta.pdf")});
    const CodigoQr qr = unico();
    ASSERT_FALSE(qr.archivoActivo);
    DialogoQr* d = abrir(repo.get(), qr);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->avisoArchivoEnRojo());
    EXPECT_EQ(d->avisoArchivo(), u"Su archivo ya no está: elige otro"_s);
    auto* texto = d->filaArchivo()->findChild<QLabel*>(u"textoFilaQr"_s);
    ASSERT_TRUE(texto);
    EXPECT_EQ(texto->text(), u"Su archivo ya no está: elige otro"_s);
    // The code still has a file id, but saving must fail with the same message as if none had been
    // chosen.
    d->botonPrincipal()->click();
    EXPECT_EQ(d->error(), u"Elige el archivo que abrirá el QR."_s);
    // This id does not need to match an existing file: the dialog accepts what it is handed, and
    // this test does not save.
    d->ponerArchivo(ArchivoParaQr{std::stoll(ids.at("horas.xlsx")) + 1000, u"otro.pdf"_s, u"Obra"_s});
    EXPECT_FALSE(d->avisoArchivoEnRojo());
    EXPECT_FALSE(d->error());
    EXPECT_EQ(d->filaArchivo()->findChild<QLabel*>(u"tituloFilaQr"_s)->text(), u"otro.pdf"_s);
}

TEST_F(DialogoQrServidor, FilaDeLaTarjetaConSuFoto)
{
    DialogoQr* d = abrir(repo.get());
    ASSERT_TRUE(d);
    d->nombre()->setText(u"Tarjeta"_s);
    d->elegirTipo(u"tarjeta"_s);
    auto textos = [](QWidget* fila) {
        return QStringList{fila->findChild<QLabel*>(u"tituloFilaQr"_s)->text(),
                           fila->findChild<QLabel*>(u"textoFilaQr"_s)->text(),
                           fila->findChild<QLabel*>(u"accionFilaQr"_s)->text()};
    };
    EXPECT_EQ(textos(d->filaTarjeta()),
              (QStringList{u"Diseña la tarjeta de presentación"_s,
                           u"Foto, contacto, enlaces y diseño, con vista previa."_s, u"Diseñar"_s}));
    d->botonPrincipal()->click();
    EXPECT_EQ(d->error(), u"Diseña la tarjeta: como mínimo, el nombre."_s);
    d->botonCancelar()->click();
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));

    // Una tarjeta con foto: la foto de la red en el círculo, nombre, cargo y empresa.
    QImage roja(64, 64, QImage::Format_RGB32);
    roja.fill(QColor(200, 20, 20));
    QByteArray png;
    QBuffer b(&png);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    ASSERT_TRUE(roja.save(&b, "PNG"));
    const auto url = esperar(repo->subirImagenTarjeta(png, 600, true));
    ASSERT_TRUE(url.ok()) << url.error().texto().toStdString();
    // This code is never written to the table: the dialog works from the object it receives, and
    // the test ends by cancelling. Only the photo is really uploaded, so that it has an address to
    // load from.
    CodigoQr qr;
    qr.id = 1;
    qr.codigo = u"dqr00003"_s;
    qr.nombre = u"Ana"_s;
    qr.tipo = u"tarjeta"_s;
    qr.tarjeta = TarjetaQr(nlohmann::ordered_json{
        {"nombre", "Ana Ruiz"}, {"cargo", "Técnica"}, {"empresa", "Velmora"}, {"foto", url->toStdString()}});
    d = abrir(repo.get(), qr);
    ASSERT_TRUE(d);
    QWidget* fila = d->filaTarjeta();
    EXPECT_EQ(textos(fila), (QStringList{u"Ana Ruiz"_s, u"Técnica · Velmora"_s, u"Editar"_s}));
    // The photo arrives after the row is shown, so the row is grabbed again on each attempt. The
    // point at x = 27, halfway down, falls inside the circle, and the limits leave some margin
    // around the original 200 red and 20 green.
    EXPECT_TRUE(esperarQue([&] {
        const QColor c = fila->grab().toImage().pixelColor(27, fila->height() / 2);
        return c.red() > 180 && c.green() < 60;
    })) << "no se ve la foto";
    d->botonCancelar()->click();
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_EQ(resultado, false);
}

TEST_F(DialogoQrServidor, SinLaPestanaDeQrNoSeGuarda)
{
    CodigosQrRepositorio ajeno(sinQr.get());
    DialogoQr* d = abrir(&ajeno);
    ASSERT_TRUE(d);
    d->nombre()->setText(u"Intruso"_s);
    d->url()->setText(u"intruso.velmora.test"_s);
    d->botonPrincipal()->click();
    // A failed save leaves the dialog open and resultado empty, so the wait is for the end of the
    // saving state instead.
    ASSERT_TRUE(esperarQue([&] { return !d->guardandoAhora(); }));
    ASSERT_TRUE(d->error());
    EXPECT_TRUE(d->error()->startsWith(u"No se pudo guardar: "_s)) << d->error()->toStdString();
    // The prefix "No se pudo guardar: " is exactly 20 characters long, so a longer text proves
    // that a reason follows it.
    EXPECT_GT(d->error()->size(), 20);
    EXPECT_EQ(d->botonPrincipal()->text(), u"Crear QR"_s);
    EXPECT_TRUE(d->botonPrincipal()->isEnabled());
    EXPECT_TRUE(d->botonCancelar()->isEnabled());
    EXPECT_EQ(d->nombre()->text(), u"Intruso"_s);
    EXPECT_FALSE(resultado.has_value());
    EXPECT_EQ(columna("SELECT count(*) FROM public.codigos_qr"), "0");
    // The dialog has to be closed and finished here: its repository is a local variable that is
    // destroyed when the test body ends, before TearDown gets to close the window.
    d->botonCancelar()->click();
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_EQ(resultado, false);
}

TEST_F(DialogoQrServidor, DisposicionPorElAncho)
{
    DialogoQr d(ContextoDialogoEditor(), repo.get(), std::nullopt, std::nullopt, {});
    // The two widths sit on either side of anchoDosColumnas, so each branch below runs once. If
    // that constant changes, these numbers must move with it, or one layout stops being checked.
    for (int ancho : {599, 600}) {
        d.resize(ancho, d.heightForWidth(ancho));
        d.show();
        QCoreApplication::processEvents();
        const QRect datos = d.columnaDatos()->geometry();
        const QRect previa = d.panelVistaPrevia()->geometry();
        const QRect aspecto = d.editorAspecto()->geometry();
        // In one column the data, the preview and the appearance editor are stacked in that order
        // at full width. In two, the preview and the editor move to a fixed-width column against
        // the right edge, with the preview at the top.
        if (ancho < DialogoQr::anchoDosColumnas) {
            EXPECT_FALSE(d.dosColumnas());
            EXPECT_EQ(datos.width(), ancho);
            EXPECT_GE(previa.top(), datos.bottom());
            EXPECT_GE(aspecto.top(), previa.bottom());
            EXPECT_EQ(previa.width(), ancho);
        } else {
            EXPECT_TRUE(d.dosColumnas());
            EXPECT_EQ(previa.left(), ancho - DialogoQr::anchoColumnaDerecha);
            EXPECT_EQ(previa.top(), 0);
            EXPECT_EQ(previa.width(), DialogoQr::anchoColumnaDerecha);
            EXPECT_LT(datos.right(), previa.left());
            EXPECT_GE(aspecto.top(), previa.bottom());
            EXPECT_EQ(aspecto.left(), previa.left());
        }
        EXPECT_EQ(previa.height(), DialogoQr::altoVistaPrevia);
        // The height came from heightForWidth, so this checks that the computed height is enough
        // for the lowest block.
        EXPECT_LE(aspecto.bottom(), d.height());
    }
}

TEST_F(DialogoQrServidor, VerConSusRegistros)
{
    CodigoQr qr;
    qr.codigo = u"dqr00002"_s;
    qr.nombre = u"Puerta"_s;
    qr.url = u"https://puerta.velmora.test"_s;
    struct Caso
    {
        QString tipo;
        bool registro;
        int registros;
        bool boton;
    };
    // The records button depends on more than the switch: a web code with it on but no records has
    // no button, one with it off and 2 stored records does, and a file code with it on shows the
    // button even at 0.
    for (const Caso& c : {Caso{u"url"_s, true, 0, false}, Caso{u"url"_s, false, 2, true},
                          Caso{u"archivo"_s, true, 0, true}}) {
        qr.tipo = c.tipo;
        qr.archivoActivo = true;
        qr.registro = c.registro;
        qr.registros = c.registros;
        std::optional<CodigoQr> abiertos;
        QList<bool> descargas;
        AccionesVerQr acciones;
        acciones.registros = [&](CodigoQr q) { abiertos = q; };
        acciones.descargar = [&](CodigoQr, bool svg) { descargas << svg; };
        bool fin = false;
        // The actions capture local variables of this iteration by reference, and the task points
        // to fin, so each pass must wait for the dialog to end before leaving the loop body.
        auto ver = verYMarcar(ventana.get(), qr, acciones, &fin);
        QWidget* contenido = visible<QWidget>(u"verQr"_s);
        ASSERT_TRUE(contenido);
        MarcoDialogoEditor* m = marco(contenido);
        EXPECT_EQ(m->etiquetaTitulo()->text(), u"Puerta"_s);
        EXPECT_EQ(m->etiquetaSubtitulo()->text(), qr.destino());
        auto* vista = contenido->findChild<VistaQr*>();
        ASSERT_TRUE(vista);
        EXPECT_EQ(vista->texto(), enlaceQr(u"dqr00002"_s));
        m->findChild<QAbstractButton*>(u"svgVerQr"_s)->click();
        m->findChild<QAbstractButton*>(u"pngVerQr"_s)->click();
        // The flag is true for SVG and false for PNG, in click order. Both downloads leave the
        // dialog open, since its other buttons are still used afterwards.
        EXPECT_EQ(descargas, (QList<bool>{true, false}));
        auto* registros = m->findChild<QAbstractButton*>(u"registrosVerQr"_s);
        EXPECT_EQ(registros != nullptr, c.boton) << c.tipo.toStdString();
        if (registros) {
            EXPECT_EQ(registros->text(), u"Registros ("_s + QString::number(c.registros) + u')');
            // Pressing this button both closes the dialog and hands over the code. Without it the
            // dialog is closed with Escape, and then the records action must not have been called.
            registros->click();
        } else {
            QTest::keyClick(m->findChild<QAbstractButton*>(u"pngVerQr"_s), Qt::Key_Escape);
        }
        ASSERT_TRUE(esperarQue([&] { return fin; }));
        EXPECT_EQ(abiertos.has_value(), c.boton);
    }
}

} // namespace DialogoQrPrueba
