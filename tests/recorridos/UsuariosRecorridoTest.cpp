// "Usuarios y Configuración" en manos de un administrador: busca, da de alta una cuenta desde el formulario
// con su empresa y su foto y la ve en su sección, abre las solicitudes de alta, aprueba una y rechaza otra,
// y borra la cuenta nueva desde el menú de su fila.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"

#include "Main/Navegacion/Pestanas/Usuarios/CrearUsuarioScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/PiezasUsuarios.h"
#include "Main/Navegacion/Pestanas/Usuarios/SolicitudesController.h"
#include "Main/Navegacion/Pestanas/Usuarios/SolicitudesPendientesScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosController.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using PiezasUsuarios::FilaUsuario;

namespace UsuariosRecorridoTest {

// Takes an administrator through the life of an account on the users tab: search, creation with
// company and photo, approval and rejection of requests, and deletion. One test does it all in
// order, and later steps lean on earlier ones: the account created from the form is the one
// deleted at the end. The helpers find the visible tab and its rows and answer confirmation
// dialogs. Actions are followed by waits on the screen, and the lasting results are then checked
// in the database.
class Usuarios : public Recorrido::Prueba
{
protected:
    // The picker function is static and would otherwise stay in place for later tests, pointing to
    // a file whose temporary folder is gone.
    void TearDown() override
    {
        CrearUsuarioScreen::fijarSelectorImagen({});
        Recorrido::Prueba::TearDown();
    }

    static std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
        return f.empty() ? std::string() : f[0][0];
    }

    // Waits for a visible tab that has finished loading and has at least one row. It uses EXPECT
    // because it returns a pointer, so the caller checks that pointer itself.
    UsuariosScreen* pestana()
    {
        UsuariosScreen* p = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            p = nullptr;
            for (auto* u : ventana()->findChildren<UsuariosScreen*>())
                if (Recorrido::seVe(u))
                    p = u;
            return p && !p->controlador()->cargando() && !p->filas().isEmpty();
        })) << "la pestaña no enseña la lista";
        asentar();
        return p;
    }

    // Finds a visible row by its exact name, or null. The test waits on both answers: a row that
    // must appear after creating and one that must vanish after deleting.
    FilaUsuario* fila(UsuariosScreen* p, const QString& nombre)
    {
        for (auto* f : p->filas())
            if (f->nombre() == nombre && Recorrido::seVe(f))
                return f;
        return nullptr;
    }

    void escribirEn(QWidget* campo, const QString& texto)
    {
        clic(campo);
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(texto);
    }

    // Pulsa el botón principal de la pregunta que se abre (con el nombre de objeto dado).
    void confirmar(const QString& nombre)
    {
        QWidget* boton = nullptr;
        // Approving and rejecting use the same button name. Waiting below until this button is
        // gone keeps the next call from finding the dialog that is still closing.
        ASSERT_TRUE(esperarQue([&] { return (boton = llamado(nombre)) != nullptr; })) << nombre.toStdString();
        asentar();
        clic(boton);
        ASSERT_TRUE(esperarQue([&] { return llamado(nombre) == nullptr; }));
    }
};

TEST_F(Usuarios, UnAdministradorBuscaCreaApruebaRechazaYBorra)
{
    // The table is emptied first, so exactly two requests are pending. Rosa's is dated a month
    // after Pablo's, and the test expects hers at position 0. The passwords go in as bcrypt
    // hashes, with cost 4 to keep this quick.
    BaseDatosPrueba::instancia().ejecutar(
        "DELETE FROM public.usuarios_peticion;"
        "INSERT INTO public.usuarios_peticion (nombre, email, empresa, password, fecha_solicitud) VALUES "
        "('Rosa Alta', 'rosa.recorrido@velmora.test', 'Climas Rosa', extensions.crypt('Clave-Rosa1', "
        "extensions.gen_salt('bf', 4)), '2025-02-01 10:00'),"
        "('Pablo Baja', 'pablo.recorrido@velmora.test', 'Frío Pablo', extensions.crypt('Clave-Pablo1', "
        "extensions.gen_salt('bf', 4)), '2025-01-01 10:00')");
    QTemporaryDir dir;
    // The name has spaces and letters outside ASCII, so the upload has to cope with both.
    const QString png = dir.filePath(u"foto de Ñoño.png"_s);
    QImage imagen(240, 240, QImage::Format_RGB32);
    imagen.fill(QColor(30, 120, 200));
    ASSERT_TRUE(imagen.save(png, "PNG"));
    CrearUsuarioScreen::fijarSelectorImagen([png](QWidget*) { return png; });

    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Usuarios y Configuración"_s);
    UsuariosScreen* p = pestana();
    ASSERT_TRUE(p);
    EXPECT_TRUE(conTexto(u"Administradores"_s));
    EXPECT_TRUE(conTexto(u"Usuarios"_s));
    EXPECT_EQ(p->controlador()->pendientes(), 2);
    moverA(p->botonSolicitudes());
    // The badge is compared only once it is wider than 20 with the pointer resting on its button,
    // not halfway through its change.
    ASSERT_TRUE(esperarQue([&] { return p->botonSolicitudes()->rectInsignia().width() > 20; }));
    asentar();
    comprobarFotograma(u"lista"_s);
    captura(u"lista"_s);

    // Buscar: solo los nombres que contienen el texto.
    escribirEn(p->campoBusqueda(), u"zzz"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"No se encontraron usuarios"_s) != nullptr; }));
    // The field still has the focus from the search, so selecting everything and deleting it
    // brings the whole list back.
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Backspace);
    ASSERT_TRUE(esperarQue([&] { return !p->filas().isEmpty() && conTexto(u"Administradores"_s); }));
    asentar();

    // Alta con empresa y foto.
    clic(p->botones().constFirst());
    CrearUsuarioScreen* f = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (f = llamado<CrearUsuarioScreen>(u"crearUsuario"_s)) != nullptr; }));
    asentar();
    escribirEn(f->campoNombre(), u"Nuria Recorrido"_s);
    escribirEn(f->campoEmail(), u"nuria.recorrido@velmora.test"_s);
    escribirEn(f->campoEmpresa(), u"Climas Nuria"_s);
    escribirEn(f->campoPassword(), u"Clave-Nuria1"_s);
    clic(f->avatar());
    // The form is sent only after the upload has ended and left its address, because that address
    // must reach the new account's row, which is checked below.
    ASSERT_TRUE(esperarQue([&] { return !f->subiendo() && f->imagenUrl().contains(u"perfil/"_s); }));
    // The click left the pointer on the avatar; it is moved away so that the compared frame does
    // not show the avatar under the mouse.
    moverA(f->campoNombre());
    asentar();
    comprobarFotograma(u"formulario"_s);
    captura(u"formulario"_s);
    clic(f->botonCrear());
    ASSERT_TRUE(esperarQue([&] { return llamado<CrearUsuarioScreen>(u"crearUsuario"_s) == nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return fila(p, u"Nuria Recorrido"_s) != nullptr; }));
    FilaUsuario* nuria = fila(p, u"Nuria Recorrido"_s);
    EXPECT_EQ(nuria->empresa(), u"Climas Nuria"_s);
    // The parent card shows which section the row fell into: ordinary users, not administrators.
    EXPECT_TRUE(nuria->parentWidget()->objectName() == u"tarjetaUsuarios"_s);
    EXPECT_NE(columna("SELECT imagen FROM public.usuarios WHERE email = 'nuria.recorrido@velmora.test'")
                  .find("perfil/"),
              std::string::npos);
    asentar();

    // Solicitudes: aprobar la de Rosa, rechazar la de Pablo.
    clic(p->botonSolicitudes());
    SolicitudesPendientesScreen* s = nullptr;
    // If this times out, the message gives the number of cards, or -1 when the screen never
    // appeared, and how far the slide got.
    ASSERT_TRUE(esperarQue([&] {
        s = qobject_cast<SolicitudesPendientesScreen*>(p->pantallaOverlay());
        return s && p->deslizado() >= 1.0 && !s->controlador()->cargando() && s->tarjetas().size() == 2;
    })) << (s ? s->tarjetas().size() : -1)
        << " " << p->deslizado();
    asentar();
    EXPECT_TRUE(conTexto(u"Solicitudes pendientes"_s));
    comprobarFotograma(u"solicitudes"_s);
    captura(u"solicitudes"_s);
    clic(s->botonDe(0, u"aprobar"_s));
    confirmar(u"confirmarSolicitud"_s);
    // With one card left, position 0 now belongs to Pablo. Rejecting before this wait could act on
    // Rosa's card.
    ASSERT_TRUE(esperarQue([&] { return !s->controlador()->cargando() && s->tarjetas().size() == 1; }));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Usuario aprobado correctamente"_s) != nullptr; }));
    clic(s->botonDe(0, u"rechazar"_s));
    confirmar(u"confirmarSolicitud"_s);
    ASSERT_TRUE(
        esperarQue([&] { return s->tarjetas().isEmpty() && conTexto(u"Sin solicitudes pendientes"_s); }));
    // These checks also confirm who was at position 0 each time: Rosa has an account and one
    // message in the outbox, and Pablo never got a login.
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios WHERE email = 'rosa.recorrido@velmora.test'"),
              "1");
    EXPECT_EQ(columna("SELECT count(*) FROM auth.users WHERE email = 'pablo.recorrido@velmora.test'"), "0");
    EXPECT_EQ(columna("SELECT count(*) FROM devstack.buzon_salida WHERE destinatario = "
                      "'rosa.recorrido@velmora.test'"),
              "1");
    asentar();
    clic(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] {
        return p->overlay() == UsuariosScreen::Overlay::Ninguna && !p->controlador()->cargando() &&
               fila(p, u"Rosa Alta"_s) != nullptr;
    }));
    EXPECT_EQ(p->controlador()->pendientes(), 0);
    asentar();

    // Borrar la cuenta nueva desde su menú.
    nuria = fila(p, u"Nuria Recorrido"_s);
    // The row was looked up again because the list has been reloaded since the account was
    // created, and the earlier pointer may no longer be valid.
    ASSERT_TRUE(nuria);
    clic(nuria->botonMenu());
    QMenu* menu = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        menu = nullptr;
        for (auto* m : nuria->findChildren<QMenu*>(u"menuUsuario"_s))
            if (m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    avanzar(300ms);
    QAction* eliminar = nullptr;
    // The entry is recognised by its data and not by its visible text, which can change without
    // breaking this.
    for (QAction* a : menu->actions())
        if (a->data().toString() == u"eliminar"_s)
            eliminar = a;
    ASSERT_TRUE(eliminar);
    // The menu is a window of its own and actionGeometry gives coordinates within it, so the mouse
    // events go to the menu's window and not to the main one. The move comes first so that the
    // entry is the current one when the click arrives.
    const QPoint punto = menu->actionGeometry(eliminar).center();
    QTest::mouseMove(menu->windowHandle(), punto);
    avanzar(48ms);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto);
    confirmar(u"confirmarEliminarUsuario"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Usuario eliminado"_s) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return fila(p, u"Nuria Recorrido"_s) == nullptr; }));
    // The row leaving the list is not enough: the login itself must be gone too.
    EXPECT_EQ(columna("SELECT count(*) FROM auth.users WHERE email = 'nuria.recorrido@velmora.test'"), "0");
    asentar();
    comprobarFotograma(u"tras_borrar"_s);
}

} // namespace UsuariosRecorridoTest
