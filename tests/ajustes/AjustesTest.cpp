// Pestaña de ajustes: disposición por ancho, el perfil leído, el nombre, el avatar (tipo y tamaño), el
// cierre de sesión y la baja de la cuenta, contra el servidor local.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Marco/TokensBarraMarca.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/RegistroAccesos.h"
#include "Main/InicioSesion/LoginScreen.h"
#include "Main/Navegacion/Pestanas/Ajustes/AjustesController.h"
#include "Main/Navegacion/Pestanas/Ajustes/AjustesScreen.h"
#include "Main/Navegacion/Pestanas/Ajustes/PerfilAjustes.h"
#include "Main/Notificaciones/NotificacionesServicio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace AjustesTest {

// Encodes a plain square in memory, so the tests need no image files. Writing goes through Qt's
// image plugins: if the format has no writer, save fails and the returned array is empty. The
// default 16 pixel side keeps the result tiny, far below the avatar limit.
QByteArray imagen(const char* formato, int lado = 16)
{
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(Qt::GlobalColor::darkCyan);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, formato);
    return bytes;
}

std::string escapar(const std::string& s)
{
    std::string r;
    for (char c : s)
        r += c == '\'' ? std::string("''") : std::string(1, c);
    return r;
}

// Searches all descendants by object name, so renaming a button in the screen breaks these tests.
// It returns nullptr when nothing matches, and pedirBaja uses that to wait for a button that does
// not exist yet.
QPushButton* boton(QWidget* raiz, const char* nombre)
{
    return raiz->findChild<QPushButton*>(QString::fromLatin1(nombre));
}

} // namespace AjustesTest

using namespace AjustesTest;

// ─── Sin servidor ──────────────────────────────────────────────────────────────────────────────

struct CasoAncho
{
    // A double and not an int so that the table can test 599.9, a width just under the limit that
    // rounding would turn into 600.
    double ancho;
    bool escritorio;
};

class AnchoAjustesTest : public ::testing::TestWithParam<CasoAncho>
{
};

TEST_P(AnchoAjustesTest, EscritorioDesde600)
{
    EXPECT_EQ(AjustesScreen::esEscritorio(GetParam().ancho), GetParam().escritorio);
}

// The limit itself belongs to the desktop side: 599.9 is narrow and 600 is already wide. The other
// two widths, 320 and 1400, check that nothing changes further from the limit.
INSTANTIATE_TEST_SUITE_P(Tabla, AnchoAjustesTest,
                         ::testing::Values(CasoAncho{599.9, false}, CasoAncho{600, true},
                                           CasoAncho{320, false}, CasoAncho{1400, true}),
                         NombreCaso());

// Resizes one and the same screen from 599 to 600 and then to 420, so it checks the change in both
// directions and not just the layout chosen at creation. The bar has to follow each time, both in
// its compact flag and in the title's pixel size.
TEST(AjustesScreenTest, CambiaDeDisposicionAlCruzar600)
{
    AjustesScreen pantalla(false, {});
    UtilWidgets::mostrar(&pantalla, QSize(599, 700));
    EXPECT_FALSE(pantalla.escritorio());
    // La barra pasa a compacta con la disposición estrecha, con su tamaño de título.
    EXPECT_TRUE(pantalla.barra()->compacta());
    EXPECT_EQ(pantalla.barra()->etiquetaTitulo()->font().pixelSize(), TokensBarraMarca::tituloCompacto);
    UtilWidgets::mostrar(&pantalla, QSize(600, 700));
    EXPECT_TRUE(pantalla.escritorio());
    EXPECT_FALSE(pantalla.barra()->compacta());
    EXPECT_EQ(pantalla.barra()->etiquetaTitulo()->font().pixelSize(), TokensBarraMarca::titulo);
    UtilWidgets::mostrar(&pantalla, QSize(420, 700));
    EXPECT_FALSE(pantalla.escritorio());
    EXPECT_TRUE(pantalla.barra()->compacta());
}

// The first constructor argument puts the screen in impersonation mode and the second is the
// callback that ends it. The same botonSesion that signs out elsewhere must here show another text
// and call that callback exactly once.
TEST(AjustesScreenTest, PersonificandoElBotonTerminaLaPersonificacionSinCerrarSesion)
{
    int salidas = 0;
    AjustesScreen pantalla(true, [&salidas] { ++salidas; });
    UtilWidgets::mostrar(&pantalla, QSize(900, 700));
    QPushButton* sesion = boton(&pantalla, "botonSesion");
    ASSERT_NE(sesion, nullptr);
    EXPECT_EQ(sesion->text(), u"Cerrar personificación"_s);
    UtilWidgets::clic(sesion);
    EXPECT_EQ(salidas, 1);
}

// Both layers occupy the same rectangle and the session one lies in front, so the delete button
// can be reached only after the front layer has moved away.
TEST(AjustesScreenTest, LaCapaDeCerrarSesionTapaLaDeEliminarHastaPulsarElAspa)
{
    AjustesScreen pantalla(false, {});
    UtilWidgets::mostrar(&pantalla, QSize(900, 700));
    QWidget* delante = pantalla.findChild<QWidget*>(u"capaSesion"_s);
    QWidget* detras = pantalla.findChild<QWidget*>(u"capaEliminar"_s);
    ASSERT_TRUE(delante && detras);
    EXPECT_EQ(delante->geometry(), detras->geometry());
    UtilWidgets::clic(boton(&pantalla, "mostrarEliminar"));
    EXPECT_TRUE(pantalla.eliminarVisible());
    // The front layer counts as gone when its right edge is left of zero, that is, wholly outside
    // its parent. The position is polled for up to two seconds because the move takes time and
    // does not finish within the click.
    EXPECT_TRUE(esperarQue([&] { return delante->geometry().right() < 0; }, 2000));
    UtilWidgets::clic(boton(&pantalla, "ocultarEliminar"));
    // Returning must end in exactly the starting geometry; a layer left a few pixels off would
    // keep part of the delete one uncovered.
    EXPECT_TRUE(esperarQue([&] { return delante->geometry() == detras->geometry(); }, 2000));
}

struct CasoFila
{
    // Raw JSON of a profile row, with the company nested under "empresas".
    const char* fila;
    const char* nombre;
    const char* empresa;
};

class PerfilFilaTest : public ::testing::TestWithParam<CasoFila>
{
};

TEST_P(PerfilFilaTest, LoQueFaltaEsTextoVacio)
{
    const auto p = PerfilAjustes::desdeFila(nlohmann::ordered_json::parse(GetParam().fila));
    EXPECT_EQ(p.nombre, QString::fromUtf8(GetParam().nombre));
    EXPECT_EQ(p.empresa, QString::fromUtf8(GetParam().empresa));
}

// Null and missing data both end as empty text, never as an error. The company is read only from
// an object: in the last row "empresas" is an array and gives "", although its first element does
// have a name.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PerfilFilaTest,
    ::testing::Values(
        CasoFila{R"({"nombre":"Ana","email":"a@v.test","imagen":null,"empresas":{"nombre":"Frío SL"}})",
                 "Ana", "Frío SL"},
        CasoFila{R"({"nombre":null,"email":"a@v.test","empresas":null})", "", ""},
        CasoFila{R"({"nombre":"Ana","empresas":[{"nombre":"Lista"}]})", "Ana", ""}),
    NombreCaso());

// The format is the one detected from the content, so a row can pair a file name with a format
// that contradicts it.
struct CasoExtension
{
    const char* archivo;
    const char* formato;
    const char* extension;
};

class ExtensionAvatarTest : public ::testing::TestWithParam<CasoExtension>
{
};

TEST_P(ExtensionAvatarTest, DelNombreSiEsDelFormato)
{
    EXPECT_EQ(AjustesController::extensionAvatar(QString::fromUtf8(GetParam().archivo), GetParam().formato),
              QString::fromUtf8(GetParam().extension));
}

// The name's own suffix is kept, in lower case, if it belongs to the format: "yo.jpeg" keeps jpeg
// and "yo.JPG" gives jpg. Otherwise the format decides, so "foto" as jpeg gives jpg and
// "truco.exe" as png gives png. With several dots the last suffix counts, as in "a.b.webp".
INSTANTIATE_TEST_SUITE_P(
    Tabla, ExtensionAvatarTest,
    ::testing::Values(CasoExtension{"foto", "jpeg", "jpg"}, CasoExtension{"FOTO.PNG", "png", "png"},
                      CasoExtension{"yo.jpeg", "jpeg", "jpeg"}, CasoExtension{"yo.JPG", "jpeg", "jpg"},
                      CasoExtension{"truco.exe", "png", "png"}, CasoExtension{"a.b.webp", "webp", "webp"}),
    NombreCaso());

// ─── Contra el servidor local ──────────────────────────────────────────────────────────────────

class AjustesBackendTest : public ::testing::Test
{
protected:
    // Leaves each test with a fresh account that is already signed in on the shared client. The
    // account must be created before the sign-in, and _id is what the SQL helpers use later to
    // find its rows.
    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        _cliente = esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
        // The process id separates runs that share a database, and the static counter separates
        // tests within one run: process 4321 gives "ajustes-4321-1", then "ajustes-4321-2".
        // Without both, creating the user could collide with an earlier account.
        static int n = 0;
        _email = "ajustes-" + std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++n) +
                 "@velmora.test";
        _id = servidor.crearUsuario(_email, _password, "usuario", "Ana Ajustes");
        auto r = esperar(_cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(_email),
                                                                      QString::fromStdString(_password)));
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    }
    // The access log is closed first, while there may still be a session to write with, and the
    // session afterwards. Both live beyond the fixture, so leaving either open would carry over
    // into the next test. Tests that have already signed out skip the second step.
    void TearDown() override
    {
        QCoro::waitFor(RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s));
        if (_cliente->auth()->sesionActual())
            (void)esperar(_cliente->auth()->cerrarSesion(AlcanceCierre::Local));
    }

    // Binds the test account's id as the only parameter, so the SQL given here must refer to it as
    // $1. Queries about another account go straight to BaseDatosPrueba.
    std::vector<std::vector<std::string>> consultar(const std::string& sql)
    {
        return BaseDatosPrueba::instancia().consultar(sql, {_id});
    }
    // Tells two cases apart that would otherwise look alike: "<null>" when the row exists but the
    // column is NULL, and "<sin fila>" when the row is gone. The column name is joined into the
    // SQL as text, so it has to be a literal from the tests.
    std::string columna(const std::string& c)
    {
        auto f =
            consultar("SELECT coalesce(" + c + "::text, '<null>') FROM public.usuarios WHERE id = $1::uuid");
        return f.empty() ? "<sin fila>" : f[0][0];
    }

    ClienteBackend* _cliente = nullptr;
    std::string _email;
    std::string _id;
    std::string _password = "Secreto-Ajustes1";
};

// Checks the controller alone with complete data, then the whole screen with name and company
// removed, since the replacement texts are seen in the widgets.
TEST_F(AjustesBackendTest, LeeElPerfilConLaEmpresaYSinEllaDiceSinEmpresa)
{
    // The company is inserted straight into the database on each run, so rows with the same name
    // can pile up; max(id) picks a single one and keeps the subquery from returning several.
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.empresas (nombre) VALUES ('Frío Ajustes SL')");
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET empresa_id = (SELECT max(id) FROM public.empresas WHERE nombre = "
        "'Frío Ajustes SL') WHERE id = $1::uuid RETURNING id",
        {_id});
    AjustesController c;
    QCoro::waitFor(c.cargar());
    EXPECT_FALSE(c.cargando());
    EXPECT_EQ(c.nombre(), u"Ana Ajustes"_s);
    EXPECT_EQ(c.email(), QString::fromStdString(_email));
    EXPECT_EQ(c.empresa(), u"Frío Ajustes SL"_s);
    // A fixed literal, so this line has to change whenever the version the controller reports
    // does.
    EXPECT_EQ(c.version(), u"v2.3.7"_s);

    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET empresa_id = NULL, nombre = NULL WHERE id = $1::uuid RETURNING id",
        {_id});
    AjustesScreen pantalla(false, {});
    UtilWidgets::mostrar(&pantalla, QSize(900, 700));
    // The screen loads its profile by itself once created, so the labels can be read only when its
    // controller has finished.
    ASSERT_TRUE(esperarQue([&] { return !pantalla.controlador()->cargando(); }));
    EXPECT_EQ(boton(&pantalla, "nombreGrande")->text(), u"Nombre no disponible"_s);
    // Collects the text of all the labels because these two have no object name to search by; on
    // failure the whole list is printed.
    QStringList textos;
    for (auto* l : pantalla.findChildren<QLabel*>())
        textos << l->text();
    EXPECT_TRUE(textos.contains(u"Sin empresa"_s)) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(u"No disponible"_s));
}

// editarCampo has three outcomes, all covered here: a notice of success, no notice at all when
// there is nothing to save, and a notice of failure for a column that is not editable.
TEST_F(AjustesBackendTest, ElNombreSeGuardaRecortadoYSoloEsaColumnaSeEdita)
{
    AjustesController c;
    QCoro::waitFor(c.cargar());
    auto aviso = esperar(c.editarCampo(u"nombre"_s, u"  Ana Nueva  "_s));
    ASSERT_TRUE(aviso.has_value());
    EXPECT_TRUE(aviso->exito);
    EXPECT_EQ(aviso->texto, u"nombre actualizado correctamente"_s);
    // Both copies are checked, the controller's and the stored one, as either could keep the
    // untrimmed text on its own.
    EXPECT_EQ(c.nombre(), u"Ana Nueva"_s);
    EXPECT_EQ(columna("nombre"), "Ana Nueva");

    // Solo blancos: nada cambia y no hay mensaje.
    EXPECT_FALSE(esperar(c.editarCampo(u"nombre"_s, u"   "_s)).has_value());
    EXPECT_EQ(columna("nombre"), "Ana Nueva");

    // Otra columna que la fila permitiría escribir: no se toca.
    auto otra = esperar(c.editarCampo(u"canal_actualizacion"_s, u"beta"_s));
    ASSERT_TRUE(otra.has_value());
    EXPECT_FALSE(otra->exito);
    EXPECT_EQ(columna("canal_actualizacion"), "<null>");
    EXPECT_EQ(c.nombre(), u"Ana Nueva"_s);
}

// Uploads three formats in a row with the same controller, so each one also replaces the avatar of
// the previous round.
TEST_F(AjustesBackendTest, ElAvatarSeSubeYSeGuardaSuUrlPublica)
{
    AjustesController c;
    QCoro::waitFor(c.cargar());
    for (const auto& [formato, nombre, ext] :
         {std::tuple{"PNG", "Foto.PNG", "png"}, std::tuple{"JPEG", "foto", "jpg"},
          std::tuple{"WEBP", "yo.webp", "webp"}}) {
        auto aviso = esperar(c.cambiarImagen(imagen(formato), QString::fromLatin1(nombre)));
        ASSERT_TRUE(aviso.has_value());
        EXPECT_TRUE(aviso->exito) << formato << ": " << aviso->texto.toStdString();
        const std::string url = columna("imagen");
        EXPECT_NE(url.find("/storage/v1/object/public/usuarios/perfil/" + _id + "/"), std::string::npos)
            << url;
        EXPECT_NE(url.find(std::string("_avatar.") + ext), std::string::npos) << url;
        // The column stores the bare public URL, while the controller adds "?t=" and a value to
        // its own copy. Comparing the two for equality would fail.
        EXPECT_TRUE(c.imagen().startsWith(QString::fromStdString(url) + u"?t="_s));
        EXPECT_FALSE(c.subiendoImagen());
    }
    // Three uploads must leave three objects: each gets its own path, and replacing the avatar
    // does not remove the earlier file.
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT count(*) FROM storage.objects WHERE bucket_id = 'usuarios' AND name LIKE "
                  "'perfil/' || $1 || '/%_avatar.%'",
                  {_id})[0][0],
              "3");
}

TEST_F(AjustesBackendTest, ElAvatarQueNoEsImagenOPasaDe5MBNoSeSube)
{
    AjustesController c;
    QCoro::waitFor(c.cargar());
    // A valid PNG followed by padding of exactly the maximum size, so the total exceeds the limit
    // by just the bytes of the small image. As its beginning is still a proper PNG, size is the
    // only reason left to reject it.
    QByteArray grande = imagen("PNG");
    grande.append(QByteArray(AjustesController::bytesMaximosAvatar, 'x'));
    // Forty bytes keep the PNG signature and its header chunk (8 + 25 = 33) but cut off the image
    // data. It shows that recognising the signature is not enough: the content has to decode.
    QByteArray rota = imagen("PNG").left(40);
    // Each case pairs the bytes with a fragment of the message expected, which tells the reasons
    // apart. The BMP is a sound image in a format that is not accepted, and the script hides
    // behind a .png name.
    struct
    {
        QByteArray bytes;
        QString nombre;
        QString mensaje;
    } casos[] = {{grande, u"grande.png"_s, u"5 MB"_s},
                 {"#!/bin/sh\necho hola\n", u"foto.png"_s, u"PNG, JPEG o WebP"_s},
                 {rota, u"rota.png"_s, u"PNG, JPEG o WebP"_s},
                 {imagen("BMP"), u"foto.bmp"_s, u"PNG, JPEG o WebP"_s},
                 {{}, u"vacia.png"_s, u"No se pudo leer la imagen seleccionada"_s}};
    for (const auto& caso : casos) {
        auto aviso = esperar(c.cambiarImagen(caso.bytes, caso.nombre));
        ASSERT_TRUE(aviso.has_value());
        EXPECT_FALSE(aviso->exito);
        EXPECT_TRUE(aviso->texto.contains(caso.mensaje)) << aviso->texto.toStdString();
    }
    // After all the rejections neither the profile nor the storage may have changed; an upload
    // followed by a failed save would show up in the object count.
    EXPECT_EQ(columna("imagen"), "<null>");
    EXPECT_EQ(
        BaseDatosPrueba::instancia().consultar(
            "SELECT count(*) FROM storage.objects WHERE name LIKE 'perfil/' || $1 || '/%'", {_id})[0][0],
        "0");
}

// Adds a real navigator with the settings screen as its root, because signing out and deleting the
// account both end by replacing the screens, which the controller alone could not show.
class AjustesSesionTest : public AjustesBackendTest
{
protected:
    void SetUp() override
    {
        AjustesBackendTest::SetUp();
        _navegador = std::make_unique<Navegador>();
        _pantalla = new AjustesScreen(false, {});
        _navegador->empujar(_pantalla, Transicion::ninguna());
        UtilWidgets::mostrar(_navegador.get(), QSize(1000, 760));
        // The tests click straight away, so the profile load has to be over before they start.
        ASSERT_TRUE(esperarQue([&] { return !_pantalla->controlador()->cargando(); }));
    }
    void TearDown() override
    {
        // The navigator goes first and takes its screens with it, so none of them is alive when
        // the base class closes the log and the session.
        _navegador.reset();
        AjustesBackendTest::TearDown();
    }
    // Requires a single route, with the login screen present and the settings screen destroyed. A
    // login pushed on top of the settings would fail, since the user could then go back to them.
    bool enInicioSesion() const
    {
        auto* ruta = _navegador->rutaSuperior();
        return _navegador->profundidad() == 1 && ruta && _navegador->findChild<LoginScreen*>() != nullptr &&
               _navegador->findChild<AjustesScreen*>() == nullptr;
    }
    // Pide la baja y contesta a la confirmación.
    void pedirBaja(bool confirmar)
    {
        UtilWidgets::clic(boton(_pantalla, "mostrarEliminar"));
        // Gives the front layer time to slide away; until then it covers the delete button.
        UtilWidgets::procesar(600);
        UtilWidgets::clic(boton(_pantalla, "botonEliminarCuenta"));
        // The confirmation is searched for from the navigator and not from the screen, as it opens
        // outside the screen's own widgets.
        ASSERT_TRUE(esperarQue([&] { return boton(_navegador.get(), "confirmarEliminar") != nullptr; }));
        UtilWidgets::procesar(300);
        UtilWidgets::clic(boton(_navegador.get(), confirmar ? "confirmarEliminar" : "cancelarEliminar"));
    }

    std::unique_ptr<Navegador> _navegador;
    // Does not own the screen, which the navigator destroys when it changes routes; the QPointer
    // then becomes null instead of dangling.
    QPointer<AjustesScreen> _pantalla;
};

TEST_F(AjustesSesionTest, CerrarSesionParaLosAvisosCierraElRegistroConLaSesionYVuelveAlInicio)
{
    // The log and the notifications are started by hand so that there is something to stop. The
    // ASSERT on the user makes sure that the empty value seen later comes from signing out and not
    // from a service that never started.
    QCoro::waitFor(RegistroAccesos::instancia().abrir(u"apertura_app"_s));
    QCoro::waitFor(NotificacionesServicio::instancia().iniciar(QString::fromStdString(_id)));
    ASSERT_TRUE(NotificacionesServicio::instancia().usuario().has_value());
    UtilWidgets::clic(boton(_pantalla, "botonSesion"));
    ASSERT_TRUE(esperarQue([&] { return enInicioSesion(); }));
    EXPECT_FALSE(NotificacionesServicio::instancia().usuario().has_value());
    EXPECT_FALSE(RegistroAccesos::instancia().abierto());
    EXPECT_FALSE(_cliente->auth()->sesionActual().has_value());
    // El cierre del registro llegó antes del cierre de la sesión: lo anotó el propio usuario.
    const auto filas =
        consultar("SELECT cerrado::text, coalesce(evento_cierre, '') FROM public.registro_accesos "
                  "WHERE usuario_id = $1::uuid ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "true");
    EXPECT_EQ(filas[0][1], "cierre_sesion");
}

TEST_F(AjustesSesionTest, LaBajaBorraCuentaYFilaCierraLaSesionYVuelveAlInicio)
{
    // Otra cuenta que debe seguir ahí: la función solo da de baja a quien llama.
    const std::string otra =
        ServidorBackendPrueba::instancia().crearUsuario("otra-" + _email, "Secreto-Otra1", "usuario", "Otra");
    QCoro::waitFor(RegistroAccesos::instancia().abrir(u"apertura_app"_s));
    pedirBaja(true);
    ASSERT_TRUE(esperarQue([&] { return enInicioSesion(); }));
    // The deletion must reach both places, the profile row and the login account. These queries
    // run directly on the database, so they still work once the user's session no longer exists.
    EXPECT_EQ(columna("id"), "<sin fila>");
    EXPECT_EQ(consultar("SELECT count(*) FROM auth.users WHERE id = $1::uuid")[0][0], "0");
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar("SELECT count(*) FROM auth.users WHERE id = $1::uuid",
                                                     {otra})[0][0],
              "1");
    EXPECT_FALSE(_cliente->auth()->sesionActual().has_value());
    EXPECT_FALSE(RegistroAccesos::instancia().abierto());
}

// Covers the two ways in which nothing should happen: the user says no, or the server answers with
// an error after the user has said yes.
TEST_F(AjustesSesionTest, UnaBajaCanceladaOFallidaNoCambiaNada)
{
    pedirBaja(false);
    UtilWidgets::procesar(400);
    EXPECT_EQ(columna("id"), _id);

    // Makes the delete function answer 500, so the whole path runs up to the server's reply. The
    // account, the session and the current screen must all survive it.
    ServidorBackendPrueba::instancia().forzarRespuesta("/functions/v1/delete-user", 500);
    pedirBaja(true);
    // There is no event to wait for when nothing should change, so a fixed time is given for a
    // wrong change of screen or sign-out to show itself.
    UtilWidgets::procesar(800);
    EXPECT_FALSE(enInicioSesion());
    EXPECT_EQ(columna("id"), _id);
    EXPECT_EQ(consultar("SELECT count(*) FROM auth.users WHERE id = $1::uuid")[0][0], "1");
    EXPECT_TRUE(_cliente->auth()->sesionActual().has_value());
}

TEST(BajaServidorTest, SinSesionDeUsuarioNoBorraNada)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    // A separate client that never signs in, because the shared one may hold a session from other
    // tests. The call carries just the anonymous key.
    ClienteBackend anonimo(servidor.url(), servidor.claveAnon(), {});
    // An existing account gives the call something it could delete; the count of 1 afterwards
    // shows that the refusal left the row in place.
    const std::string id = servidor.crearUsuario(
        "baja-anonima-" + std::to_string(QCoreApplication::applicationPid()) + "@velmora.test",
        "Secreto-Baja1");
    auto r = esperar(anonimo.invocar(u"delete-user"_s));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT count(*) FROM public.usuarios WHERE id = $1::uuid", {id})[0][0],
              "1");
}
