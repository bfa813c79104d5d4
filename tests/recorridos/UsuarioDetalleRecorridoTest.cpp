// La ficha de un usuario en manos de un administrador: desde la lista abre la del técnico, mira su token y
// lo vuelve a ocultar, le cambia el nombre y la empresa y guarda, le pone una foto, le quita una sección y
// se la devuelve, y estrecha la ventana hasta que la ficha pasa a una columna. En otra ficha del técnico
// cambia sus carpetas (ver y editar, devolver una al grupo, ver todas), cierra la ficha justo después de un
// cambio (el progreso a la vista mientras se guarda), le quita y le da formularios, lo añade a un grupo y
// lee su registro de accesos con sus filtros y "Cargar más antiguos".

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"

#include "Main/Navegacion/Pestanas/Usuarios/PiezasUsuarios.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/PiezasUsuarioDetalle.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/RegistroAccesosDialog.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/UsuarioDetalleScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosController.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"
#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using PiezasUsuarios::FilaUsuario;

namespace UsuarioDetalleRecorridoTest {

// Walks an administrator through the technician's card with clicks and typed keys, and checks the
// results both in the widgets and with SQL against the test database. Each test logs in, reaches
// the card from the list and waits with esperarQue for loading, sliding and saving to end before
// it reads anything. The two tests share the technician's account: the first leaves it renamed, so
// abrirFicha, used by the second, looks for the start of the name. The second inserts its own
// folders, groups, forms and access records, and its expected counts follow from those rows.
class FichaUsuarioRecorrido : public Recorrido::Prueba
{
protected:
    // The image picker is set through a static function, so it would outlive the test and keep
    // handing out a path inside a deleted temporary folder. GoogleTest also runs this when an
    // ASSERT has cut the test body short.
    void TearDown() override
    {
        UsuarioDetalleScreen::fijarSelectorImagen({});
        Recorrido::Prueba::TearDown();
    }

    // Gives the first column of the first row, or an empty string when the query returns no rows,
    // so a missing row and an empty value look the same here. It takes no parameters: callers join
    // the values into the SQL text themselves.
    static std::string columna(const std::string& sql)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql, {});
        return f.empty() ? std::string() : f[0][0];
    }

    // The click gives the field the focus and Ctrl+A selects what it holds, so the typed text
    // replaces the old value instead of being added to it.
    void escribirEn(QWidget* campo, const QString& texto)
    {
        clic(campo);
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(texto);
    }

    // Desplaza su lista hasta que se ve y lo pulsa.
    void verYClic(QWidget* w)
    {
        // A lookup that found nothing arrives here as null and becomes a recorded failure instead
        // of a crash. The ASSERT leaves only this helper, and the calling test goes on to its next
        // line.
        ASSERT_TRUE(w);
        // Climbs from the widget to its nearest scroll area and moves only that one. With no
        // scroll area above it, the widget is clicked where it stands.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(w, 20, 20);
                break;
            }
        // The scroll has just moved the widget, so the click waits until things have come to rest.
        asentar();
        clic(w);
    }

    // Opens the card of the first matching person from the list and returns it, leaving in p the
    // tab it was opened from. It uses EXPECT because ASSERT needs a function that returns void, so
    // callers must check the result. After a timeout in the second wait, the pointer is whatever
    // the last poll saw, and the failed EXPECT is what tells that the card was not ready.
    UsuarioDetalleScreen* abrirFicha(UsuariosScreen*& p, const QString& nombre)
    {
        FilaUsuario* fila = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            // Both pointers start from null on each poll, so a tab or row seen in an earlier poll,
            // and perhaps destroyed since, cannot end the wait.
            p = nullptr;
            for (auto* u : ventana()->findChildren<UsuariosScreen*>())
                if (Recorrido::seVe(u))
                    p = u;
            fila = nullptr;
            // El técnico (la otra prueba le cambia el nombre y lo deja así).
            if (p && !p->controlador()->cargando() && p->overlay() == UsuariosScreen::Overlay::Ninguna)
                for (auto* f : p->filas())
                    if (f->nombre().startsWith(nombre) && Recorrido::seVe(f))
                        fila = f;
            return fila != nullptr;
        }));
        if (!fila)
            return nullptr;
        asentar();
        verYClic(fila);
        UsuarioDetalleScreen* d = nullptr;
        // The cast gives null while there is no overlay or it is another kind of screen. The card
        // counts as open only when the slide has reached 1.0 and its data is in, because before
        // that its widgets are still moving or unfilled.
        EXPECT_TRUE(esperarQue([&] {
            d = qobject_cast<UsuarioDetalleScreen*>(p->pantallaOverlay());
            return d && p->deslizado() >= 1.0 && !d->cargando();
        }));
        asentar();
        return d;
    }
};

// Covers the card's own data: token, name, company, photo, one section switch and the change to a
// single column. It looks for a row named exactly "Tecnico", so it needs the account to still have
// that name when it starts, and it ends with the account called "Tecnico Recorrido".
TEST_F(FichaUsuarioRecorrido, UnAdministradorEditaAlTecnico)
{
    QTemporaryDir dir;
    // The extension is in capitals here, while the stored path is later expected to contain
    // "_avatar.png" in small letters, so the upload cannot just keep the name of the chosen file.
    const QString png = dir.filePath(u"retrato.PNG"_s);
    QImage imagen(200, 200, QImage::Format_RGB32);
    imagen.fill(QColor(40, 140, 90));
    ASSERT_TRUE(imagen.save(png, "PNG"));
    // Stands in for the file dialog, which the test could not operate. The path is captured by
    // value, so the function does not depend on the local variable.
    UsuarioDetalleScreen::fijarSelectorImagen([png](QWidget*) { return png; });

    cambiarTamano(QSize(1280, 820));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Usuarios y Configuración"_s);
    UsuariosScreen* p = nullptr;
    FilaUsuario* tecnico = nullptr;
    // Same wait as in abrirFicha, but with the full name and without asking that no overlay be
    // open, as the tab has just been entered.
    ASSERT_TRUE(esperarQue([&] {
        p = nullptr;
        for (auto* u : ventana()->findChildren<UsuariosScreen*>())
            if (Recorrido::seVe(u))
                p = u;
        tecnico = nullptr;
        if (p && !p->controlador()->cargando())
            for (auto* f : p->filas())
                if (f->nombre() == u"Tecnico"_s && Recorrido::seVe(f))
                    tecnico = f;
        return tecnico != nullptr;
    }));
    asentar();
    clic(tecnico);
    UsuarioDetalleScreen* d = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        d = qobject_cast<UsuarioDetalleScreen*>(p->pantallaOverlay());
        return d && p->deslizado() >= 1.0 && !d->cargando();
    }));
    asentar();
    EXPECT_TRUE(d->dosColumnas());
    EXPECT_TRUE(conTexto(u"Acceso a pantallas"_s));
    EXPECT_FALSE(d->avatarConFoto());
    comprobarFotograma(u"ficha_sin_foto"_s);
    captura(u"ficha_sin_foto"_s);

    // El token, oculto; a la vista con el ojo, y oculto otra vez.
    EXPECT_EQ(d->campoToken()->echoMode(), QLineEdit::Password);
    // QLineEdit::text() returns the real content even in Password mode, so the value can be
    // checked while it is still masked on screen.
    EXPECT_EQ(d->campoToken()->text(), u"nube-token-tecnico"_s);
    clic(d->botonRevelarToken());
    EXPECT_EQ(d->campoToken()->echoMode(), QLineEdit::Normal);
    asentar();
    captura(u"token_visible"_s);
    clic(d->botonRevelarToken());
    EXPECT_EQ(d->campoToken()->echoMode(), QLineEdit::Password);

    // Nombre y empresa nuevos, guardados.
    escribirEn(d->campoNombre(), u"Tecnico Recorrido"_s);
    // The percent sign has to come back unchanged from the database and in the card, which would
    // show any step that took it for a pattern or an escape.
    escribirEn(d->campoEmpresa(), u"Frio 100% Recorrido"_s);
    // Bajo los grupos y el registro de accesos: se baja hasta el botón.
    verYClic(d->botonGuardar());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Usuario actualizado correctamente"_s) != nullptr; }));
    // The message and the end of saving are separate signals; the card and the database are read
    // only after both.
    ASSERT_TRUE(esperarQue([&] { return !d->guardando(); }));
    // The join goes through the user's empresa_id, so it proves that the account points to a
    // company with the new name, not merely that such a company exists.
    EXPECT_EQ(
        columna("SELECT u.nombre || ',' || e.nombre FROM public.usuarios u JOIN public.empresas e ON e.id = "
                "u.empresa_id WHERE u.email = 'tecnico@velmora.test'"),
        "Tecnico Recorrido,Frio 100% Recorrido");
    EXPECT_EQ(d->empresaNombre(), u"Frio 100% Recorrido"_s);

    // La foto (arriba de la tarjeta, que se bajó hasta "Guardar cambios").
    verYClic(d->avatar());
    // The address is optional, hence the empty default. The wait ends when the upload is over and
    // the address carries "?t=", which the stored path check below does not ask for.
    ASSERT_TRUE(esperarQue(
        [&] { return !d->subiendoImagen() && d->imagenUrl().value_or(QString()).contains(u"?t="_s); }));
    // Having the address does not yet mean the picture is painted, so the avatar gets its own wait
    // before any frame is compared.
    ASSERT_TRUE(esperarQue([&] { return d->avatarConFoto(); }));
    EXPECT_NE(columna("SELECT imagen FROM public.usuarios WHERE email = 'tecnico@velmora.test'")
                  .find("_avatar.png"),
              std::string::npos);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Foto de perfil actualizada"_s) != nullptr; }));
    asentar();

    // "Planificación" fuera y otra vez dentro.
    auto* planificacion = d->interruptor(u"ver_tab_instalaciones"_s);
    ASSERT_TRUE(planificacion);
    // The starting state is read rather than assumed, and both checks are derived from it. If the
    // switch begins on, the first click must store "false" and the second "true"; if it begins
    // off, the other way round. Either way the account ends with the value it had.
    const bool antes = planificacion->isChecked();
    clic(planificacion);
    // The click starts a write that ends later. Reading the column before the count of pending
    // writes is back to zero could still give the old value.
    ASSERT_TRUE(esperarQue([&] { return d->escriturasPendientes() == 0; }));
    EXPECT_EQ(
        columna(
            "SELECT ver_tab_instalaciones::text FROM public.usuarios WHERE email = 'tecnico@velmora.test'"),
        antes ? "false" : "true");
    asentar();
    clic(planificacion);
    ASSERT_TRUE(esperarQue([&] { return d->escriturasPendientes() == 0; }));
    EXPECT_EQ(
        columna(
            "SELECT ver_tab_instalaciones::text FROM public.usuarios WHERE email = 'tecnico@velmora.test'"),
        antes ? "true" : "false");
    asentar();
    comprobarFotograma(u"ficha_con_foto"_s);
    captura(u"ficha_con_foto"_s);

    // "Configurar carpetas" abre su panel en la columna derecha; su enlace vuelve a "Acceso a pantallas".
    clic(d->enlaceDetalle(u"ver_tab_archivos"_s));
    // Checked with no wait, so the panel must change within the click itself. Its contents may
    // take longer, and the link inside it is waited for next.
    EXPECT_EQ(d->panelDerecho(), UsuarioDetalleScreen::PanelDerecho::carpetas);
    QWidget* volver = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (volver = llamado(u"volverALink"_s)) != nullptr; }));
    asentar();
    comprobarFotograma(u"panel_carpetas"_s);
    clic(volver);
    // Waits for the panel value and also for one of its switches, so the contents are there again
    // before the window is resized.
    ASSERT_TRUE(esperarQue([&] {
        return d->panelDerecho() == UsuarioDetalleScreen::PanelDerecho::accesos &&
               d->interruptor(u"ver_tab_st"_s);
    }));
    asentar();

    // Ventana estrecha: una columna, con la tarjeta enmarcada encima del panel.
    cambiarTamano(QSize(820, 900));
    // At 1280 wide the card had two columns; at 820 it must drop to one. The checks that follow
    // make sure the saved name and the photo survive the new layout.
    ASSERT_TRUE(esperarQue([&] { return !d->dosColumnas(); }));
    asentar();
    EXPECT_EQ(d->campoNombre()->text(), u"Tecnico Recorrido"_s);
    EXPECT_TRUE(d->avatarConFoto());
    comprobarFotograma(u"ficha_estrecha"_s);
    captura(u"ficha_estrecha"_s);

    // De vuelta a la lista, la ficha propia, sin foto, también en una columna: no se personifica a sí mismo.
    clic(p->barra()->botonAtras());
    // From here on the old card is not touched: going back closes it, and d is assigned again once
    // the administrator's own card is open. The window stays 820 wide, so that card is expected in
    // one column too.
    FilaUsuario* admin = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        admin = nullptr;
        if (p->overlay() == UsuariosScreen::Overlay::Ninguna && !p->controlador()->cargando())
            for (auto* f : p->filas())
                if (f->nombre() == u"Admin"_s && Recorrido::seVe(f))
                    admin = f;
        return admin != nullptr;
    }));
    asentar();
    clic(admin);
    ASSERT_TRUE(esperarQue([&] {
        d = qobject_cast<UsuarioDetalleScreen*>(p->pantallaOverlay());
        return d && p->deslizado() >= 1.0 && !d->cargando();
    }));
    asentar();
    EXPECT_FALSE(d->dosColumnas());
    EXPECT_FALSE(d->avatarConFoto());
    EXPECT_TRUE(conTexto(u"No puedes personificarte a ti mismo"_s));
    comprobarFotograma(u"propia_estrecha"_s);
    captura(u"propia_estrecha"_s);
}

// Covers what the technician may see and where it comes from: own folder decisions against those
// of a group, forms, groups and the access log. It clears its rows by prefix before inserting
// them, so remains of an interrupted run do not get in the way.
TEST_F(FichaUsuarioRecorrido, DerechosGruposYRegistroDelTecnico)
{
    auto& bd = BaseDatosPrueba::instancia();
    const std::string tecnico = columna("SELECT id FROM auth.users WHERE email = 'tecnico@velmora.test'");
    bd.ejecutar(
        "DELETE FROM public.carpetas WHERE id LIKE 'rr-%';"
        "DELETE FROM public.grupos WHERE nombre LIKE 'Recorrido %';"
        "DELETE FROM public.formularios_builder WHERE id LIKE 'rr-%';"
        "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('rr-a', NULL, 'Recorrido Alfa'), "
        "('rr-b', NULL, 'Recorrido Beta');"
        "INSERT INTO public.formularios_builder (id, nombre, orden) VALUES ('rr-f1', 'Recorrido revisión', "
        "-2), "
        "('rr-f2', 'Recorrido parte', -1);"
        "INSERT INTO public.grupos (nombre, descripcion) VALUES ('Recorrido equipo', 'Los del taller'), "
        "('Recorrido nuevo', 'Recién creado')");
    // The database assigns the group ids, so they are read back by name; they are needed below
    // both as parameters and to build object names.
    const std::string equipo = columna("SELECT id FROM public.grupos WHERE nombre = 'Recorrido equipo'");
    const std::string nuevo = columna("SELECT id FROM public.grupos WHERE nombre = 'Recorrido nuevo'");
    // Without own permissions for folders or forms, whatever the technician has at the start comes
    // from groups, and each row found later was written by the card.
    bd.consultar("DELETE FROM public.permisos_carpetas WHERE usuario_id = $1 RETURNING 1", {tecnico});
    bd.consultar("DELETE FROM public.formularios_permisos_usuarios WHERE usuario_id = $1 RETURNING 1",
                 {tecnico});
    bd.consultar(
        "INSERT INTO public.usuarios_grupos (usuario_id, grupo_id) VALUES ($1, $2::bigint) RETURNING 1",
        {tecnico, equipo});
    // The group lets him see Beta but not edit it, and says nothing of Alfa. Turning on editing
    // for Beta is therefore a decision of his own that can later be handed back to the group.
    bd.consultar("INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver, puede_editar) VALUES "
                 "($1::bigint, 'rr-b', true, false) RETURNING 1",
                 {equipo});
    // Only rr-f1 comes from the group. One click on each form must then give opposite results: a
    // denial for rr-f1 and a grant for rr-f2.
    bd.consultar("INSERT INTO public.formularios_permisos_grupos (formulario_id, grupo_id) VALUES ('rr-f1', "
                 "$1::bigint) "
                 "RETURNING 1",
                 {equipo});
    // Su registro: una sesión en uso ahora, contraseñas incorrectas, una personificación y muchas sesiones
    // cerradas de días anteriores (más de una página).
    bd.consultar("DELETE FROM public.registro_accesos WHERE usuario_id = $1 OR actor_id = $1 RETURNING 1",
                 {tecnico});
    // Row g is dated one day and 3·g hours ago: the first 27 hours back, the last, with g = 152,
    // 480 hours or 20 days back. Even rows are logins and odd ones app closings, so none of them
    // counts as a failed attempt.
    bd.consultar(
        "INSERT INTO public.registro_accesos (usuario_id, evento, plataforma, dispositivo, version_app, "
        "creado_en, ultimo_latido, cerrado) SELECT $1::uuid, "
        "CASE WHEN g % 2 = 0 THEN 'inicio_sesion' ELSE 'cierre_app' END, 'android', 'Móvil taller', '2.4.0', "
        "now() - interval '1 day' - g * interval '3 hours', NULL, true FROM generate_series(1, 152) g "
        "RETURNING 1",
        {tecnico});
    // The open session had its last heartbeat a minute ago, which is what "Conectado ahora" rests
    // on. The two failed attempts, three hours old, are the ones the summary and the filter must
    // count.
    bd.consultar(
        "INSERT INTO public.registro_accesos (usuario_id, evento, plataforma, dispositivo, version_app, "
        "creado_en, ultimo_latido, cerrado) VALUES "
        "($1::uuid, 'inicio_sesion', 'windows', 'PC-TALLER', '2.4.1', now() - interval '2 hours', "
        "now() - interval '1 minute', false), "
        "($1::uuid, 'intento_fallido', 'windows', 'PC-TALLER', '2.4.1', now() - interval '3 hours', NULL, "
        "true), "
        "($1::uuid, 'intento_fallido', 'windows', 'PC-TALLER', '2.4.1', now() - interval '3 hours 2 "
        "minutes', "
        "NULL, true) RETURNING 1",
        {tecnico});
    // The administrator is the actor and the technician the account affected, so the entry belongs
    // to the technician's log and adds one to its total.
    bd.consultar(
        "INSERT INTO public.registro_accesos (usuario_id, actor_id, evento, plataforma, creado_en, cerrado) "
        "SELECT $1::uuid, u.id, 'personificacion_inicio', 'windows', now() - interval '5 hours', true "
        "FROM auth.users u WHERE u.email = 'admin@velmora.test' RETURNING 1",
        {tecnico});

    cambiarTamano(QSize(1280, 820));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Usuarios y Configuración"_s);
    UsuariosScreen* p = nullptr;
    UsuarioDetalleScreen* d = abrirFicha(p, u"Tecnico"_s);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->dosColumnas());

    // Carpetas: ver y editar Alfa, editar Beta y devolverla al grupo.
    verYClic(d->enlaceDetalle(u"ver_tab_archivos"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"tarjetaCarpeta_rr-a"_s) != nullptr; }));
    asentar();
    // Looks the card and its switch up again on each call, by object name, so no pointer is kept
    // across a rebuild of the panel. The switch is sought inside its card because its name is the
    // same for every folder. A missing one gives null, which verYClic reports.
    const auto toggle = [&](const char* carpeta, const char* cual) {
        QWidget* t = d->findChild<QWidget*>(u"tarjetaCarpeta_"_s + QString::fromLatin1(carpeta));
        return t ? t->findChild<QWidget*>(QString::fromLatin1(cual)) : nullptr;
    };
    // Sums up the own decision as see/edit: "true/false" is see without edit, and "-" means there
    // is no own row. string_agg over no rows gives NULL, which coalesce turns into the dash.
    // Duplicate rows would come out joined by a comma and fail the comparison.
    const auto fila = [&](const char* carpeta) {
        return columna(
            "SELECT coalesce(string_agg(puede_ver::text || '/' || puede_editar::text, ','), '-') FROM "
            "public.permisos_carpetas WHERE usuario_id = '" +
            tecnico + "' AND carpeta_id = '" + carpeta + "'");
    };
    verYClic(toggle("rr-a", "toggleVer"));
    verYClic(toggle("rr-a", "toggleEditar"));
    // The two clicks are saved on their own, so the wait asks for the final "true/true" and not
    // just for nothing pending.
    ASSERT_TRUE(esperarQue([&] { return d->guardadosPendientes() == 0 && fila("rr-a") == "true/true"; }));
    EXPECT_TRUE(d->overridesCarpetas().value(u"rr-a"_s));
    asentar();
    comprobarFotograma(u"carpetas_propias"_s);
    captura(u"carpetas_propias"_s);
    verYClic(toggle("rr-b", "toggleEditar"));
    QWidget* restablecer = nullptr;
    // The button that returns a folder to its group is named alike in any card, so it is sought
    // inside Beta's. It is waited for because it follows from the change just made.
    ASSERT_TRUE(esperarQue([&] {
        QWidget* t = d->findChild<QWidget*>(u"tarjetaCarpeta_rr-b"_s);
        restablecer = t ? t->findChild<QWidget*>(u"restablecerGrupo"_s) : nullptr;
        return restablecer && Recorrido::seVe(restablecer);
    }));
    verYClic(restablecer);
    // The dash shows that the own row is gone. A row with "false/false" would still be a decision
    // of his own and would override the group.
    ASSERT_TRUE(esperarQue([&] { return d->guardadosPendientes() == 0 && fila("rr-b") == "-"; }));
    ASSERT_TRUE(esperarQue([&] { return !d->overridesCarpetas().value(u"rr-b"_s); }));
    asentar();

    // "Dar ver a todas": cada carpeta pasa a decisión propia con ver.
    QWidget* todas = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (todas = llamado(u"darVerATodas"_s)) != nullptr; }));
    verYClic(todas);
    // The message must carry the card's own total of folders, so the count shown and the count
    // held are checked together.
    ASSERT_TRUE(esperarQue([&] {
        return !d->aplicandoVerTodas() &&
               conTexto(u"Permiso de ver concedido a las "_s + QString::number(d->totalCarpetas()) +
                        u" carpetas y subcarpetas"_s);
    }));
    // Compares two counts taken from the database, so the check holds however many folders there
    // are besides the two inserted here.
    EXPECT_EQ(columna("SELECT count(*) FROM public.permisos_carpetas WHERE usuario_id = '" + tecnico +
                      "' AND puede_ver"),
              columna("SELECT count(*) FROM public.carpetas"));
    EXPECT_EQ(d->carpetasVisibles(), d->totalCarpetas());
    asentar();

    // Cerrar la ficha justo después de un cambio: el progreso se ve mientras se guarda, y queda guardado.
    bd.ejecutar(
        "CREATE OR REPLACE FUNCTION public.lento_prueba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "PERFORM pg_sleep(0.8); RETURN NEW; END $$;"
        "CREATE TRIGGER lento_prueba BEFORE INSERT OR UPDATE ON public.permisos_carpetas "
        "FOR EACH ROW EXECUTE FUNCTION public.lento_prueba()");
    // The trigger makes each row written to the permissions take 0.8 seconds longer. Alfa goes
    // from "true/true" to "true/false", and the back button is pressed with no wait in between, so
    // the card is asked to close while that save is still running.
    verYClic(toggle("rr-a", "toggleEditar"));
    clic(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] { return llamado(u"progresoCierre"_s) != nullptr; }));
    captura(u"guardando_al_cerrar"_s);
    ASSERT_TRUE(esperarQue([&] { return p->overlay() == UsuariosScreen::Overlay::Ninguna; }));
    // The trigger goes first because PostgreSQL refuses to drop a function that a trigger still
    // uses. Both go before the forms part, so later writes run at normal speed.
    bd.ejecutar("DROP TRIGGER IF EXISTS lento_prueba ON public.permisos_carpetas;"
                "DROP FUNCTION IF EXISTS public.lento_prueba()");
    // Read without waiting: once the card has closed, the change must already be stored.
    EXPECT_EQ(fila("rr-a"), "true/false");
    asentar();

    // Formularios: quitar el que da el grupo (queda denegado) y dar el otro.
    d = abrirFicha(p, u"Tecnico"_s);
    ASSERT_TRUE(d);
    verYClic(d->enlaceDetalle(u"ver_tab_st"_s));
    ASSERT_TRUE(esperarQue([&] { return llamado(u"filaFormulario_rr-f1"_s) != nullptr; }));
    asentar();
    // Same lookup as toggle, for forms. It captures d by reference, so it searches the card that
    // has just been opened again.
    const auto interruptorDe = [&](const char* formulario) {
        QWidget* f = d->findChild<QWidget*>(u"filaFormulario_"_s + QString::fromLatin1(formulario));
        return f ? f->findChild<QWidget*>(u"interruptorFormulario"_s) : nullptr;
    };
    verYClic(interruptorDe("rr-f1"));
    verYClic(interruptorDe("rr-f2"));
    // The order inside string_agg fixes the text, so the result does not depend on which of the
    // two saves finished first.
    const auto formularios = [&] {
        return columna(
            "SELECT string_agg(formulario_id || ':' || permitido::text, ',' ORDER BY formulario_id) FROM "
            "public.formularios_permisos_usuarios WHERE usuario_id = '" +
            tecnico + "' AND formulario_id LIKE 'rr-%'");
    };
    ASSERT_TRUE(esperarQue([&] {
        return d->guardadosPendientes() == 0 && formularios() == "rr-f1:false,rr-f2:true";
    })) << formularios();
    // The form is in both sets at once: the denial is laid over the group's grant and does not
    // remove it.
    EXPECT_TRUE(d->formulariosDenegados().contains(u"rr-f1"_s));
    EXPECT_TRUE(d->formulariosGrupo().contains(u"rr-f1"_s));
    asentar();
    comprobarFotograma(u"formularios"_s);
    captura(u"formularios"_s);

    // Grupos: "Agregar" y el grupo nuevo del selector.
    verYClic(llamado(u"agregarGrupo"_s));
    QWidget* candidato = nullptr;
    // The entry's name ends in the group's id, so the click lands on the new group whatever its
    // place in the list.
    ASSERT_TRUE(esperarQue([&] {
        return (candidato = llamado(u"candidatoGrupo_"_s + QString::fromStdString(nuevo))) != nullptr;
    }));
    asentar();
    captura(u"agregar_a_grupo"_s);
    clic(candidato);
    // Joining a group reloads the card, so the wait asks for the end of loading and for the new id
    // among the groups it now holds.
    ASSERT_TRUE(esperarQue([&] {
        return !d->cargando() &&
               std::any_of(d->gruposUsuario().cbegin(), d->gruposUsuario().cend(), [&](const auto& g) {
                   return UsuarioDetalleRepositorio::texto(g, "id") == QString::fromStdString(nuevo);
               });
    }));
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_grupos WHERE usuario_id = '" + tecnico +
                      "' AND grupo_id = " + nuevo),
              "1");
    asentar();

    // El registro de accesos: conectado ahora, por días; los fallidos, y "Cargar más antiguos".
    auto* boton = d->findChild<BotonRegistroAccesos*>();
    ASSERT_TRUE(boton);
    // The button's line is filled in after the card opens, and its text comes from the session
    // with the recent heartbeat.
    ASSERT_TRUE(esperarQue([&] { return boton->lineaMostrada() == u"Conectado ahora"_s; }));
    verYClic(boton);
    RegistroAccesosDialog* dialogo = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        dialogo = llamado<RegistroAccesosDialog>(u"registroAccesosDialog"_s);
        return dialogo && !dialogo->cargando();
    }));
    asentar();
    ASSERT_TRUE(dialogo->resumen());
    EXPECT_EQ(dialogo->resumen()->titulo(), u"Conectado ahora"_s);
    EXPECT_EQ(dialogo->resumen()->chip(), u"2 intentos fallidos (7 d)"_s);
    // La sesión en uso empezó hace dos horas: pasada la medianoche, su día es ayer.
    const QDateTime ahora = QDateTime::currentDateTime();
    // At 01:30 the session began at 23:30 of the day before, so the heading is AYER; at 15:00 it
    // is HOY. The search is limited to the dialog so that text in the card behind cannot satisfy
    // it.
    EXPECT_TRUE(conTexto(ahora.addSecs(-2 * 3600).date() == ahora.date() ? u"HOY"_s : u"AYER"_s, dialogo));
    EXPECT_TRUE(conTexto(u"En uso"_s, dialogo));
    comprobarFotograma(u"registro"_s);
    captura(u"registro"_s);
    clic(dialogo->chip(FiltroAccesos::fallidos));
    ASSERT_TRUE(esperarQue([&] { return dialogo->entradasFiltradas().size() == 2; }));
    asentar();
    captura(u"registro_fallidos"_s);
    // The full list is brought back before counting, so the number of rows before and after
    // loading more is measured under the same filter.
    clic(dialogo->chip(FiltroAccesos::todo));
    asentar();
    ASSERT_TRUE(dialogo->botonMas());
    const int antes = static_cast<int>(dialogo->filas().size());
    verYClic(dialogo->botonMas());
    ASSERT_TRUE(esperarQue([&] { return !dialogo->cargando() && dialogo->filas().size() > antes; }));
    // 152 closed sessions, one in use, two failed attempts and one impersonation make 156. With
    // all of them loaded, nothing older may remain.
    EXPECT_EQ(dialogo->filas().size(), 156);
    EXPECT_FALSE(dialogo->hayMas());
    asentar();
    clicEn(u"Cerrar"_s);
    ASSERT_TRUE(
        esperarQue([&] { return llamado<RegistroAccesosDialog>(u"registroAccesosDialog"_s) == nullptr; }));
    asentar();
    // Takes away the folders, groups and forms by the same prefixes used at the start. A failed
    // ASSERT skips this, and then the deletes that open the test do the work on the next run.
    bd.ejecutar("DELETE FROM public.carpetas WHERE id LIKE 'rr-%';"
                "DELETE FROM public.grupos WHERE nombre LIKE 'Recorrido %';"
                "DELETE FROM public.formularios_builder WHERE id LIKE 'rr-%'");
}

} // namespace UsuarioDetalleRecorridoTest
