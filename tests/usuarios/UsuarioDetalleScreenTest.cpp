// La ficha de un usuario sin pantalla, contra el servidor local: una o dos columnas por el ancho de la
// ventana, las cajas de carga y después el contenido, el token oculto hasta pedirlo, los valores de las
// secciones sin valor en la fila, las versiones con y sin instalar, los derechos de carpeta de un
// administrador nuevo (y no otra vez en el siguiente guardado), el token repetido, y los interruptores:
// dos cambios rápidos acaban en el último, y uno que no se guarda (también el que las reglas de la fila
// dejan fuera sin error) vuelve a su sitio con su mensaje.

#include "ApoyoBackend.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/PiezasUsuarioDetalle.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/UsuarioDetalleRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/UsuarioDetalleScreen.h"
#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace UsuarioDetalleScreenPrueba {

// Gives the first cell of the first row, or an empty string when the query returns no rows. Where
// a NULL must be told apart from a missing row, the queries below write it out with coalesce as
// 'nulo'.
std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

// Gathers the label texts inside the widgets that carry the snack bar's object name. Labels of one
// or two characters are dropped, so a test that expects exactly one message counts only labels of
// three characters or more.
QStringList mensajesCortos(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().size() > 2)
                r << l->text();
    return r;
}

// Clicks the middle of the widget and returns once the click has been handled. A null pointer is
// recorded as a failure before it is used, but the assertion leaves only this helper, so the
// calling test carries on.
void pulsar(QWidget* w)
{
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center());
}

// Each test starts from an administrator with an open session, who looks at the record of a second
// user, Ana. The row is prepared directly in the database, the screen is mounted with montar or
// montarCargada, and the result is checked both on the widgets and in the row.
class FichaPantalla : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        // Clears what an interrupted run may have left. The trigger goes before its function,
        // because PostgreSQL refuses to drop a function that a trigger still depends on.
        bd.ejecutar("DROP TRIGGER IF EXISTS falla_prueba ON public.usuarios;"
                    "DROP FUNCTION IF EXISTS public.falla_prueba();"
                    "DELETE FROM auth.users WHERE email LIKE '%@fichapantalla.test';"
                    "DELETE FROM public.carpetas WHERE id LIKE 'fp-%'");
        // Two root folders and one nested in 'fp-a', so the administrator test also covers a
        // folder below the first level.
        bd.ejecutar("INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('fp-a', NULL, 'A'), "
                    "('fp-b', 'fp-a', 'B'), ('fp-c', NULL, 'C')");
        admin = ApoyoBackend::clienteConSesion("admin@fichapantalla.test", "Secreto-FichaP1", "admin");
        // Only the account is needed, so the returned client is dropped at once.
        ApoyoBackend::clienteConSesion("ana@fichapantalla.test", "Secreto-FichaP2");
        ana = columna("SELECT id FROM auth.users WHERE email = 'ana@fichapantalla.test'");
        // The section columns are left as NULL so that the screen has to apply its own defaults.
        // One version is set and the other is NULL, which gives both forms of the version badge. A
        // section added to the screen needs its column here too, or the defaults test depends on
        // the column's initial value.
        bd.consultar(
            "UPDATE public.usuarios SET nombre = 'Ana', rol = 'usuario', ver_tab_st = NULL, "
            "ver_tab_archivos = NULL, ver_tab_instalaciones = NULL, ver_tab_enlaces = NULL, "
            "ver_tab_modbus = NULL, ver_tab_velmora = NULL, ver_tab_simuladores = NULL, ver_tab_qr = NULL, "
            "ver_tab_usuarios = NULL, ver_conexion_tarjetas = NULL, app_version = '2.4.1', "
            "app_version_movil = NULL, cloud_dravium_token = 'tk-ana-secreto' WHERE id = $1 RETURNING id",
            {ana});
    }
    void TearDown() override
    {
        // The window goes first, so no screen is still working while the selector and the test
        // rows are removed.
        ventana.reset();
        // The selector is static and outlives the test. The one set by the photo test holds a
        // reference to a local variable of that test, so it must not stay in place after it.
        UsuarioDetalleScreen::fijarSelectorImagen({});
        BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER IF EXISTS falla_prueba ON public.usuarios;"
                                              "DROP FUNCTION IF EXISTS public.falla_prueba();"
                                              "DELETE FROM public.carpetas WHERE id LIKE 'fp-%'");
    }

    // Mounts Ana's record and returns without waiting, so the loading state can still be seen.
    // Calling it again replaces the window, so work only with the pointer from the latest call.
    UsuarioDetalleScreen* montar(int ancho, const std::string& rol = "usuario")
    {
        UsuarioDetalleScreen::Entrada e;
        e.usuarioId = QString::fromStdString(ana);
        e.nombre = u"Ana"_s;
        e.email = u"ana@fichapantalla.test"_s;
        e.rol = QString::fromStdString(rol);
        // Keeps the last value the screen asked for, so a test can tell whether the tab's bar is
        // hidden.
        e.onToggleAppBar = [this](bool oculta) { barraOculta = oculta; };
        e.usuarioActualId = admin->auth()->sesionActual()->usuarioId();
        auto* repo = new UsuarioDetalleRepositorio(admin.get());
        ventana = std::make_unique<Navegador>();
        ventana->resize(ancho, 820);
        pantalla = new UsuarioDetalleScreen(std::move(e), repo);
        // The repository has to exist before the screen that receives it, so it gets its parent
        // afterwards. From then on the screen deletes it.
        repo->setParent(pantalla);
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        return pantalla;
    }
    UsuarioDetalleScreen* montarCargada(int ancho, const std::string& rol = "usuario")
    {
        auto* p = montar(ancho, rol);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. If the wait
        // runs out, the failure is recorded and the screen is returned still loading.
        EXPECT_TRUE(esperarQue([&] { return !p->cargando(); }));
        return p;
    }

    // The repository keeps a plain pointer to this client. Members are destroyed in reverse order,
    // so declaring the client before the window keeps it alive for longer than the window.
    std::unique_ptr<ClienteBackend> admin;
    std::string ana;
    std::unique_ptr<Navegador> ventana;
    // Not an owner: it points to the screen of the latest montar.
    UsuarioDetalleScreen* pantalla = nullptr;
    bool barraOculta = false;
};

// Cajas de carga hasta que llega todo; luego las versiones, las secciones con sus valores por defecto y el
// token oculto.
TEST_F(FichaPantalla, PrimeroCajasDeCargaLuegoLaFicha)
{
    UsuarioDetalleScreen* p = montar(1200);
    // Checked before the test waits for anything, while the answers are still on their way.
    ASSERT_TRUE(p->cargando());
    EXPECT_TRUE(p->findChild<QWidget*>(u"esqueletos"_s));
    EXPECT_FALSE(p->versionBadge());
    EXPECT_GE(p->findChildren<PiezasUsuarioDetalle::SkeletonBox*>().size(), 21);
    ASSERT_TRUE(esperarQue([&] { return !p->cargando(); }));
    EXPECT_FALSE(p->findChild<QWidget*>(u"esqueletos"_s));
    EXPECT_TRUE(p->findChildren<PiezasUsuarioDetalle::SkeletonBox*>().isEmpty());
    ASSERT_TRUE(p->versionBadge());
    EXPECT_EQ(p->versionBadge()->textos(), (QStringList{u"v2.4.1"_s, u"Sin instalar"_s}));

    // Fila sin valores: las cinco primeras encendidas, las cuatro últimas y la conexión apagadas.
    for (const auto& s : UsuarioDetalleScreen::secciones()) {
        const QString c = QString::fromLatin1(s.columna);
        EXPECT_EQ(p->valor(c), s.ausente) << s.columna;
        ASSERT_TRUE(p->interruptor(c)) << s.columna;
        EXPECT_EQ(p->interruptor(c)->isChecked(), s.ausente) << s.columna;
    }
    EXPECT_FALSE(p->valor(u"ver_conexion_tarjetas"_s));
    ASSERT_TRUE(p->interruptor(u"ver_conexion_tarjetas"_s));
    EXPECT_FALSE(p->interruptor(u"ver_conexion_tarjetas"_s)->isChecked());

    // El token: oculto, a la vista al pedirlo y oculto otra vez.
    EXPECT_EQ(p->campoToken()->text(), u"tk-ana-secreto"_s);
    EXPECT_EQ(p->campoToken()->echoMode(), QLineEdit::Password);
    EXPECT_NE(p->campoToken()->placeholderText(), u"Tq7mWb2XhLs9NcPv4KdZr8YgFj3HwQe6"_s);
    pulsar(p->botonRevelarToken());
    EXPECT_EQ(p->campoToken()->echoMode(), QLineEdit::Normal);
    pulsar(p->botonRevelarToken());
    EXPECT_EQ(p->campoToken()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(p->avatarConFoto());
}

TEST_F(FichaPantalla, UnaODosColumnasPorElAncho)
{
    struct Caso
    {
        int ancho;
        bool dos;
    };
    // 899 and 900 are the two sides of the limit: one column at 899, two from 900. The other
    // widths check values further away on each side.
    for (const Caso c : {Caso{899, false}, Caso{900, true}, Caso{650, false}, Caso{1400, true}}) {
        UsuarioDetalleScreen* p = montarCargada(c.ancho);
        EXPECT_EQ(p->dosColumnas(), c.dos) << c.ancho;
        EXPECT_EQ(p->findChild<QWidget*>(u"tarjetaDosColumnas"_s) != nullptr, c.dos) << c.ancho;
        EXPECT_EQ(p->findChild<QWidget*>(u"tarjetaEnmarcada"_s) != nullptr, !c.dos) << c.ancho;
    }
    // Al cambiar el tamaño se recoloca, con los campos tal como estaban.
    UsuarioDetalleScreen* p = pantalla;
    // Text that has not been saved, so it can only survive both changes of layout, to 880 and back
    // to 960, if the screen carries it over.
    p->campoNombre()->setText(u"Ana escrita"_s);
    ventana->resize(880, 820);
    ASSERT_TRUE(esperarQue([&] { return !p->dosColumnas(); }));
    ventana->resize(960, 820);
    ASSERT_TRUE(esperarQue([&] { return p->dosColumnas(); }));
    EXPECT_EQ(p->campoNombre()->text(), u"Ana escrita"_s);
    EXPECT_TRUE(p->interruptor(u"ver_tab_st"_s));

    // Carpetas en línea desde 700; más estrecho, vista entera que oculta la barra de la pestaña.
    p->abrirCarpetas();
    // The window is 960 wide here, so the folders open in the side panel and the main view stays.
    EXPECT_EQ(p->panelDerecho(), UsuarioDetalleScreen::PanelDerecho::carpetas);
    EXPECT_EQ(p->vista(), UsuarioDetalleScreen::Vista::main);
    // One pixel below the limit of 700, so the forms take the whole view.
    UsuarioDetalleScreen* estrecha = montarCargada(699);
    estrecha->abrirFormularios();
    EXPECT_EQ(estrecha->vista(), UsuarioDetalleScreen::Vista::formularios);
    EXPECT_TRUE(barraOculta);
    estrecha->volverAlPrincipal();
    EXPECT_EQ(estrecha->vista(), UsuarioDetalleScreen::Vista::main);
    EXPECT_FALSE(barraOculta);
}

// Apagar "Archivos" quita su enlace; dos cambios rápidos del mismo interruptor acaban en el último valor.
TEST_F(FichaPantalla, DosCambiosRapidosAcabanEnElUltimo)
{
    UsuarioDetalleScreen* p = montarCargada(1200);
    ASSERT_TRUE(p->enlaceDetalle(u"ver_tab_archivos"_s));
    EXPECT_FALSE(p->enlaceDetalle(u"ver_tab_archivos"_s)->isHidden());
    // The section starts on, because its column is NULL and its default is on. Three clicks take
    // it to off, on and off, with no wait between them for a save to finish.
    pulsar(p->interruptor(u"ver_tab_archivos"_s));
    pulsar(p->interruptor(u"ver_tab_archivos"_s));
    pulsar(p->interruptor(u"ver_tab_archivos"_s));
    EXPECT_TRUE(p->enlaceDetalle(u"ver_tab_archivos"_s)->isHidden());
    EXPECT_FALSE(p->valor(u"ver_tab_archivos"_s));
    // The row is read only when no write is left pending; before that it could still hold an
    // intermediate value.
    ASSERT_TRUE(esperarQue([&] { return p->escriturasPendientes() == 0; }));
    EXPECT_EQ(columna("SELECT ver_tab_archivos::text FROM public.usuarios WHERE id = $1", {ana}), "false");

    // Starts off with a NULL column, so two clicks end where they began. The row must still say
    // 'false' and not 'nulo', which shows that the last value was written even though it matches
    // the initial one.
    pulsar(p->interruptor(u"ver_tab_qr"_s));
    pulsar(p->interruptor(u"ver_tab_qr"_s));
    ASSERT_TRUE(esperarQue([&] { return p->escriturasPendientes() == 0; }));
    EXPECT_FALSE(p->valor(u"ver_tab_qr"_s));
    EXPECT_EQ(columna("SELECT coalesce(ver_tab_qr::text, 'nulo') FROM public.usuarios WHERE id = $1", {ana}),
              "false");

    // Apagar "Mis Instalaciones" guarda solo su columna.
    pulsar(p->interruptor(u"ver_tab_enlaces"_s));
    ASSERT_TRUE(esperarQue([&] { return p->escriturasPendientes() == 0; }));
    EXPECT_EQ(
        columna("SELECT ver_tab_enlaces::text || ',' || coalesce(ver_conexion_tarjetas::text, 'nulo') FROM "
                "public.usuarios WHERE id = $1",
                {ana}),
        "false,nulo");
}

TEST_F(FichaPantalla, UnCambioQueNoSeGuardaVuelveASuSitio)
{
    UsuarioDetalleScreen* p = montarCargada(1200);
    // Installed after loading, and it rejects only updates that change ver_tab_modbus. IS DISTINCT
    // FROM is needed because the column goes from NULL to false: with <> the comparison would give
    // NULL and the exception would not be raised.
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE FUNCTION public.falla_prueba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
        "NEW.ver_tab_modbus IS DISTINCT FROM OLD.ver_tab_modbus THEN RAISE EXCEPTION 'fallo de prueba'; END "
        "IF; "
        "RETURN NEW; END $$;"
        "CREATE TRIGGER falla_prueba BEFORE UPDATE ON public.usuarios FOR EACH ROW EXECUTE FUNCTION "
        "public.falla_prueba()");
    pulsar(p->interruptor(u"ver_tab_modbus"_s));
    // The new value shows at once, before the server has answered. When the write fails it goes
    // back to true, the default for the NULL column.
    EXPECT_FALSE(p->valor(u"ver_tab_modbus"_s));
    ASSERT_TRUE(esperarQue([&] { return p->escriturasPendientes() == 0; }));
    EXPECT_TRUE(p->valor(u"ver_tab_modbus"_s));
    EXPECT_TRUE(p->interruptor(u"ver_tab_modbus"_s)->isChecked());
    const QStringList mensajes = mensajesCortos(ventana.get());
    ASSERT_EQ(mensajes.size(), 1) << mensajes.join(u" | "_s).toStdString();
    EXPECT_TRUE(mensajes[0].startsWith(u"Error al guardar: "_s)) << mensajes[0].toStdString();
    EXPECT_EQ(
        columna("SELECT coalesce(ver_tab_modbus::text, 'nulo') FROM public.usuarios WHERE id = $1", {ana}),
        "nulo");
}

// Quien abrió la ficha deja de ser administrador: las reglas de la fila dejan fuera la escritura sin error
// del servidor. El interruptor vuelve a su sitio y lo dice, y la columna sigue como estaba.
TEST_F(FichaPantalla, UnCambioQueLasReglasDejanFueraVuelveASuSitio)
{
    UsuarioDetalleScreen* p = montarCargada(1200);
    const std::string yo = admin->auth()->sesionActual()->usuarioId().toStdString();
    // The role is changed directly in the database while the screen is open, so the screen still
    // believes it may write.
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET rol = 'usuario' WHERE id = $1 RETURNING id", {yo});
    const bool antes = p->valor(u"ver_tab_qr"_s);
    pulsar(p->interruptor(u"ver_tab_qr"_s));
    // The click takes effect on the screen first; the refusal is known only when the write comes
    // back without a row.
    EXPECT_EQ(p->valor(u"ver_tab_qr"_s), !antes);
    ASSERT_TRUE(esperarQue([&] { return p->escriturasPendientes() == 0; }));
    EXPECT_EQ(p->valor(u"ver_tab_qr"_s), antes);
    EXPECT_EQ(p->interruptor(u"ver_tab_qr"_s)->isChecked(), antes);
    const QStringList mensajes = mensajesCortos(ventana.get());
    ASSERT_EQ(mensajes.size(), 1) << mensajes.join(u" | "_s).toStdString();
    EXPECT_TRUE(mensajes[0].startsWith(u"Error al guardar: "_s)) << mensajes[0].toStdString();
    EXPECT_EQ(columna("SELECT coalesce(ver_tab_qr::text, 'nulo') FROM public.usuarios WHERE id = $1", {ana}),
              "nulo");
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET rol = 'admin' WHERE id = $1 RETURNING id", {yo});
}

// Hacerla administradora le da todas las carpetas; guardar otra vez no devuelve la que se le quitó.
TEST_F(FichaPantalla, LasCarpetasDeUnAdministradorNuevoSeDanUnaVez)
{
    UsuarioDetalleScreen* p = montarCargada(1200);
    EXPECT_FALSE(p->esAdminGuardado());
    // Created before the click so that no signal is missed. It keeps counting, which is why the
    // second save waits for a size of 2.
    QSignalSpy guardados(p, &UsuarioDetalleScreen::guardadoTerminado);
    pulsar(p->chipRol(u"admin"_s));
    // Choosing the role only marks it on the screen. esAdminGuardado follows the stored role and
    // changes after the save.
    EXPECT_EQ(p->rolSeleccionado(), u"admin"_s);
    pulsar(p->botonGuardar());
    ASSERT_TRUE(esperarQue([&] { return guardados.size() == 1; }));
    EXPECT_TRUE(p->esAdminGuardado());
    EXPECT_EQ(columna("SELECT rol FROM public.usuarios WHERE id = $1", {ana}), "admin");
    // The LIKE leaves out folders that are not from this test, and the ORDER BY makes the joined
    // text always come out the same.
    EXPECT_EQ(
        columna("SELECT string_agg(carpeta_id, ',' ORDER BY carpeta_id) FROM public.permisos_carpetas WHERE "
                "usuario_id = $1 AND puede_ver AND puede_editar AND carpeta_id LIKE 'fp-%'",
                {ana}),
        "fp-a,fp-b,fp-c");
    EXPECT_TRUE(mensajesCortos(ventana.get()).contains(u"Usuario actualizado correctamente"_s));

    // Takes away one folder behind the screen's back. The role was already saved as administrator,
    // so the next save is not a promotion and must not grant it again.
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.permisos_carpetas WHERE carpeta_id = 'fp-b'");
    pulsar(p->botonGuardar());
    ASSERT_TRUE(esperarQue([&] { return guardados.size() == 2; }));
    EXPECT_EQ(
        columna("SELECT count(*) FROM public.permisos_carpetas WHERE usuario_id = $1 AND carpeta_id = 'fp-b'",
                {ana}),
        "0");
}

TEST_F(FichaPantalla, ElTokenDeOtroSeDiceConSuMensaje)
{
    ApoyoBackend::clienteConSesion("berta@fichapantalla.test", "Secreto-FichaP3");
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.usuarios SET cloud_dravium_token = 'tk-berta' WHERE email = "
        "'berta@fichapantalla.test'");
    UsuarioDetalleScreen* p = montarCargada(1200);
    QSignalSpy guardados(p, &UsuarioDetalleScreen::guardadoTerminado);
    // The name changes along with the repeated token, so the row check below shows that the whole
    // update was refused and not just the token.
    p->campoToken()->setText(u"tk-berta"_s);
    p->campoNombre()->setText(u"Ana Cambiada"_s);
    pulsar(p->botonGuardar());
    ASSERT_TRUE(esperarQue([&] { return guardados.size() == 1; }));
    EXPECT_TRUE(
        mensajesCortos(ventana.get()).contains(u"Ese token de cloud ya está asignado a otro usuario"_s))
        << mensajesCortos(ventana.get()).join(u" | "_s).toStdString();
    EXPECT_EQ(
        columna("SELECT nombre || ',' || cloud_dravium_token FROM public.usuarios WHERE id = $1", {ana}),
        "Ana,tk-ana-secreto");
    // What was typed stays in the field after the failure, although the row still says 'Ana'.
    EXPECT_EQ(p->campoNombre()->text(), u"Ana Cambiada"_s);
    EXPECT_FALSE(p->guardando());
}

} // namespace UsuarioDetalleScreenPrueba

namespace UsuarioDetalleScreenPrueba {

// Un fichero vacío no se sube; uno con su imagen queda en la fila y en el avatar, con el sufijo que salta la
// caché solo en la pantalla.
TEST_F(FichaPantalla, LaFotoVaciaNoSeSubeYLaBuenaSeVe)
{
    QTemporaryDir dir;
    const QString vacia = dir.filePath(u"vacia.png"_s);
    // Opening for writing creates the file with zero bytes, and the temporary object closes it at
    // the end of the line. The name ends in .png, so the extension is not the reason for the
    // rejection.
    QFile(vacia).open(QIODevice::WriteOnly);
    // The extension is in capitals on purpose: the stored path must end in '_avatar.png'.
    const QString buena = dir.filePath(u"buena.PNG"_s);
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(10, 90, 160));
    ASSERT_TRUE(img.save(buena, "PNG"));
    QString elegida = vacia;
    // Stands in for the file dialog. It captures by reference, so changing elegida later changes
    // what the next click picks.
    UsuarioDetalleScreen::fijarSelectorImagen([&elegida](QWidget*) { return elegida; });
    UsuarioDetalleScreen* p = montarCargada(1200);
    QSignalSpy fotos(p, &UsuarioDetalleScreen::imagenTerminada);
    pulsar(p->avatar());
    // There is no wait here: the empty file is turned down during the click itself, before any
    // upload starts.
    EXPECT_TRUE(mensajesCortos(ventana.get()).contains(u"No se pudo leer la imagen seleccionada"_s));
    EXPECT_FALSE(p->subiendoImagen());
    EXPECT_FALSE(p->imagenUrl().has_value());

    elegida = buena;
    pulsar(p->avatar());
    EXPECT_TRUE(p->subiendoImagen());
    ASSERT_TRUE(esperarQue([&] { return fotos.size() == 1; }));
    ASSERT_TRUE(p->imagenUrl().has_value());
    const std::string fila = columna("SELECT imagen FROM public.usuarios WHERE id = $1", {ana});
    EXPECT_NE(fila.find("/perfil/" + ana + "/"), std::string::npos) << fila;
    EXPECT_NE(fila.find("_avatar.png"), std::string::npos) << fila;
    // The row keeps the plain address and the screen adds '?t=' to it, so the screen's address
    // must begin with the whole of the row's.
    EXPECT_TRUE(p->imagenUrl()->startsWith(QString::fromStdString(fila) + u"?t="_s))
        << p->imagenUrl()->toStdString();
    // Waited for separately, because the avatar may get its picture after the signal that ends the
    // upload.
    EXPECT_TRUE(esperarQue([&] { return p->avatarConFoto(); }));
}

} // namespace UsuarioDetalleScreenPrueba
