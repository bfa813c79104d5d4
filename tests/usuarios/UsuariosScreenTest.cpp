// La pestaña de usuarios sin pantalla, contra el servidor local: los overlays que entran deslizándose con
// su barra de título, los atajos solo con la lista (o con un overlay) y la pestaña delante, la validación
// del formulario de alta, y la pantalla de solicitudes con sus tarjetas, sus preguntas y su salida cuando
// la primera lectura falla.

#include "ApoyoBackend.h"

#include "Kit/Marco/AtajosBus.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Usuarios/CrearUsuarioScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/PiezasUsuarios.h"
#include "Main/Navegacion/Pestanas/Usuarios/SolicitudesController.h"
#include "Main/Navegacion/Pestanas/Usuarios/SolicitudesPendientesScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosController.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;
using PiezasUsuarios::FilaUsuario;

namespace UsuariosScreenPrueba {

QStringList mensajesCortos(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().size() > 2)
                r << l->text();
    return r;
}

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() ? std::string() : f[0][0];
}

void pulsar(QWidget* w)
{
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center());
}

class PestanaUsuarios : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.usuarios_peticion, public.emails_notificaciones;"
            "DELETE FROM auth.users WHERE email LIKE '%@pantalla.test'");
        admin = ApoyoBackend::clienteConSesion("admin.pantalla@velmora.test", "Secreto-Pantalla1", "admin");
        AtajosBus::setPestanaActiva(u"Usuarios y Configuración"_s);
    }
    void TearDown() override
    {
        ventana.reset();
        CrearUsuarioScreen::fijarSelectorImagen({});
    }

    UsuariosScreen* montar(UsuariosScreen::Personificar personificar = {})
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(1100, 760);
        auto* repo = new UsuariosRepositorio(admin.get());
        auto* pantalla = new UsuariosScreen(repo, std::move(personificar),
                                            admin->auth()->sesionActual()->usuarioId(), true);
        repo->setParent(pantalla);
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(esperarQue([&] { return !pantalla->controlador()->cargando(); }));
        return pantalla;
    }

    // El botón de la pregunta abierta, ya entrada (la de antes, si aún sale, ya no está).
    QWidget* esperarBoton(const QString& nombre)
    {
        EXPECT_TRUE(esperarQue([&] {
            const auto botones = ventana->findChildren<QWidget*>(nombre);
            return botones.size() == 1 && botones[0]->isVisible();
        })) << nombre.toStdString();
        QTest::qWait(300);
        return ventana->findChild<QWidget*>(nombre);
    }
    void esperarCierre(const QString& nombre)
    {
        EXPECT_TRUE(esperarQue([&] { return ventana->findChild<QWidget*>(nombre) == nullptr; }));
    }

    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<Navegador> ventana;
};

// Las solicitudes entran desde la derecha con la barra de la pestaña ("Solicitudes pendientes" y su flecha);
// los grupos la ocultan; al volver, la lista vuelve a su título y se recarga.
TEST_F(PestanaUsuarios, LosOverlaysDeslizanConSuBarra)
{
    UsuariosScreen* p = montar();
    // La lista ocupa el marco entero bajo la barra: la búsqueda arriba del todo.
    auto* marco = p->findChild<QWidget*>(u"marcoUsuarios"_s);
    ASSERT_TRUE(marco);
    EXPECT_LT(p->campoBusqueda()->mapTo(marco, QPoint()).y(), 20);
    EXPECT_GT(marco->height(), 600);
    EXPECT_EQ(p->barra()->etiquetaTitulo()->text(), u"Usuarios y Configuración"_s);
    EXPECT_FALSE(p->barra()->botonAtras() && p->barra()->botonAtras()->isVisible());
    pulsar(p->botonSolicitudes());
    ASSERT_EQ(p->overlay(), UsuariosScreen::Overlay::Solicitudes);
    ASSERT_TRUE(p->pantallaOverlay());
    // A medio camino el overlay aún no tapa la lista entera.
    ASSERT_TRUE(esperarQue([&] { return p->deslizado() > 0.0 && p->deslizado() < 1.0; }));
    EXPECT_GT(p->pantallaOverlay()->x(), 0);
    ASSERT_TRUE(esperarQue([&] { return p->deslizado() >= 1.0; }));
    EXPECT_EQ(p->pantallaOverlay()->x(), 0);
    EXPECT_EQ(p->barra()->etiquetaTitulo()->text(), u"Solicitudes pendientes"_s);
    ASSERT_TRUE(p->barra()->botonAtras());
    EXPECT_TRUE(p->barra()->isVisible());
    // Otro overlay no se abre encima del que hay.
    p->abrirOverlay(UsuariosScreen::Overlay::Grupos);
    EXPECT_EQ(p->overlay(), UsuariosScreen::Overlay::Solicitudes);

    QSignalSpy cambios(p->controlador(), &UsuariosController::cambiado);
    pulsar(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] { return p->overlay() == UsuariosScreen::Overlay::Ninguna; }));
    EXPECT_EQ(p->pantallaOverlay(), nullptr);
    EXPECT_EQ(p->barra()->etiquetaTitulo()->text(), u"Usuarios y Configuración"_s);
    // Cerrar un overlay recarga aunque nada haya cambiado.
    ASSERT_TRUE(esperarQue([&] { return !cambios.isEmpty() && !p->controlador()->cargando(); }));

    p->abrirOverlay(UsuariosScreen::Overlay::Grupos);
    ASSERT_TRUE(esperarQue([&] { return p->deslizado() >= 1.0; }));
    EXPECT_TRUE(p->barraOculta());
    EXPECT_FALSE(p->barra()->isVisible());
    p->volverLista();
    ASSERT_TRUE(esperarQue([&] { return p->overlay() == UsuariosScreen::Overlay::Ninguna; }));
    EXPECT_FALSE(p->barraOculta());
    EXPECT_TRUE(p->barra()->isVisible());

    // El detalle deja la barra como esté; él la oculta y la enseña.
    p->abrirOverlay(UsuariosScreen::Overlay::Detalle, json{{"id", "x"}});
    EXPECT_TRUE(p->barra()->isVisible());
    p->toggleAppBar(true);
    EXPECT_FALSE(p->barra()->isVisible());
    p->toggleAppBar(false);
    EXPECT_TRUE(p->barra()->isVisible());
}

// Buscar y refrescar solo con la lista; volver a la raíz solo con un overlay; nada con otra pestaña.
TEST_F(PestanaUsuarios, LosAtajosSoloConSuVistaYSuPestana)
{
    UsuariosScreen* p = montar();
    QSignalSpy cambios(p->controlador(), &UsuariosController::cambiado);
    AtajosBus::setPestanaActiva(u"Inicio"_s);
    AtajosBus::pedirRefrescar();
    AtajosBus::pedirBuscar();
    QTest::qWait(100);
    EXPECT_TRUE(cambios.isEmpty());
    EXPECT_FALSE(p->campoBusqueda()->hasFocus());

    AtajosBus::setPestanaActiva(u"Usuarios y Configuración"_s);
    AtajosBus::pedirVolverRaiz();
    EXPECT_EQ(p->overlay(), UsuariosScreen::Overlay::Ninguna);
    AtajosBus::pedirRefrescar();
    EXPECT_TRUE(p->controlador()->cargando());
    ASSERT_TRUE(esperarQue([&] { return !p->controlador()->cargando(); }));
    ventana->activateWindow();
    AtajosBus::pedirBuscar();
    EXPECT_TRUE(esperarQue([&] { return p->campoBusqueda()->hasFocus(); }, 2000) ||
                QApplication::focusWidget() == p->campoBusqueda());

    p->abrirOverlay(UsuariosScreen::Overlay::Carrusel);
    ASSERT_TRUE(esperarQue([&] { return p->deslizado() >= 1.0; }));
    cambios.clear();
    AtajosBus::pedirRefrescar();
    EXPECT_FALSE(p->controlador()->cargando());
    AtajosBus::setPestanaActiva(u"Inicio"_s);
    AtajosBus::pedirVolverRaiz();
    QTest::qWait(50);
    EXPECT_EQ(p->overlay(), UsuariosScreen::Overlay::Carrusel);
    AtajosBus::setPestanaActiva(u"Usuarios y Configuración"_s);
    AtajosBus::pedirVolverRaiz();
    ASSERT_TRUE(esperarQue([&] { return p->overlay() == UsuariosScreen::Overlay::Ninguna; }));
}

// La búsqueda espera 250 ms; la propia fila no ofrece personificar; con la cuenta en 0 no hay insignia.
TEST_F(PestanaUsuarios, ListaBusquedaYFilas)
{
    ApoyoBackend::clienteConSesion("lola@pantalla.test", "Secreto-Lola1");
    bool personificado = false;
    UsuariosScreen* p = montar([&](const json&) { personificado = true; });
    EXPECT_DOUBLE_EQ(p->botonSolicitudes()->visibilidadInsignia(), 0.0);
    FilaUsuario* propia = nullptr;
    FilaUsuario* otra = nullptr;
    for (auto* f : p->filas()) {
        if (f->fila()["email"] == "admin.pantalla@velmora.test")
            propia = f;
        if (f->fila()["email"] == "lola@pantalla.test")
            otra = f;
    }
    ASSERT_TRUE(propia && otra);
    EXPECT_FALSE(propia->conPersonificar());
    EXPECT_TRUE(otra->conPersonificar());
    emit otra->personificar();
    EXPECT_TRUE(personificado);

    p->campoBusqueda()->setText(u"ZZZ-nadie"_s);
    EXPECT_FALSE(p->findChild<QWidget*>(u"sinUsuarios"_s)->isVisible());
    ASSERT_TRUE(esperarQue([&] { return p->findChild<QWidget*>(u"sinUsuarios"_s)->isVisible(); }));
    p->campoBusqueda()->clear();
    ASSERT_TRUE(esperarQue([&] { return !p->filas().isEmpty(); }));
}

// El formulario de alta: sin nombre, correo o contraseña avisa y no envía nada; el ojo enseña la contraseña;
// las tarjetas eligen el rol.
TEST_F(PestanaUsuarios, ElFormularioValidaAntesDeEnviar)
{
    UsuariosScreen* p = montar();
    p->crearUsuario();
    CrearUsuarioScreen* f = nullptr;
    ASSERT_TRUE(
        esperarQue([&] { return (f = ventana->findChild<CrearUsuarioScreen*>()) && f->isVisible(); }));
    QTest::qWait(300);
    EXPECT_EQ(f->rol(), u"usuario"_s);
    pulsar(f->tarjetaRol(u"admin"_s));
    EXPECT_EQ(f->rol(), u"admin"_s);
    f->campoNombre()->setText(u"Sin Correo"_s);
    f->campoPassword()->setText(u"Clave-Sin1"_s);
    pulsar(f->botonCrear());
    ASSERT_TRUE(esperarQue(
        [&] { return mensajesCortos(ventana.get()).contains(u"Rellena todos los campos obligatorios"_s); }));
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios WHERE nombre = 'Sin Correo'"), "0");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->campoPassword()->echoMode(), QLineEdit::Password);
    pulsar(f->botonOjo());
    EXPECT_EQ(f->campoPassword()->echoMode(), QLineEdit::Normal);
    // Cancelar cierra sin crear y sin recargar.
    QSignalSpy cambios(p->controlador(), &UsuariosController::cambiado);
    pulsar(f->botonCancelar());
    ASSERT_TRUE(esperarQue([&] { return ventana->findChild<CrearUsuarioScreen*>() == nullptr; }));
    QTest::qWait(100);
    EXPECT_TRUE(cambios.isEmpty());
}

// Las solicitudes: una tarjeta por fila (sin nombre, "?"); "Aprobar" y "Rechazar" preguntan, y "Cancelar"
// no hace nada; una dirección sin forma se rechaza sin escribir.
TEST_F(PestanaUsuarios, SolicitudesConSusTarjetasYPreguntas)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.usuarios_peticion (nombre, email, empresa, password, fecha_solicitud) VALUES "
        "('', 'anonima@pantalla.test', 'Frío', extensions.crypt('Clave-Anon1', extensions.gen_salt('bf', "
        "4)), "
        "'2025-01-01 10:00'),"
        "('Rosa Alta', 'rosa@pantalla.test', 'Climas', extensions.crypt('Clave-Rosa1', "
        "extensions.gen_salt('bf', "
        "4)), '2025-02-01 10:00')");
    ventana = std::make_unique<Navegador>();
    ventana->resize(1000, 760);
    auto* repo = new UsuariosRepositorio(admin.get());
    auto* s = new SolicitudesPendientesScreen(repo);
    repo->setParent(s);
    ventana->empujar(s, Transicion::ninguna());
    ventana->show();
    ASSERT_TRUE(esperarQue([&] { return !s->controlador()->cargando() && s->tarjetas().size() == 2; }));
    // La más reciente primero; la de sin nombre, con "?".
    EXPECT_EQ(s->controlador()->solicitudes()[0]["email"], "rosa@pantalla.test");

    s->campoEmail()->setText(u"   "_s);
    pulsar(s->botonAnadir());
    ASSERT_TRUE(
        esperarQue([&] { return mensajesCortos(ventana.get()).contains(u"Introduce un email válido"_s); }));
    EXPECT_EQ(columna("SELECT count(*) FROM public.emails_notificaciones"), "0");
    s->campoEmail()->setText(u"avisos@pantalla.test"_s);
    pulsar(s->botonAnadir());
    ASSERT_TRUE(esperarQue([&] { return s->controlador()->emails().size() == 1; }));
    EXPECT_TRUE(s->campoEmail()->text().isEmpty());

    // Rechazar, pero cancelar la pregunta: la solicitud sigue.
    pulsar(s->botonDe(0, u"rechazar"_s));
    ASSERT_TRUE(esperarBoton(u"confirmarSolicitud"_s));
    QAbstractButton* cancelar = nullptr;
    for (auto* b : ventana->findChildren<QAbstractButton*>())
        if (b->text() == u"Cancelar"_s && b->isVisible())
            cancelar = b;
    pulsar(cancelar);
    ASSERT_TRUE(esperarQue([&] { return ventana->findChild<QWidget*>(u"confirmarSolicitud"_s) == nullptr; }));
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_peticion"), "2");

    // Rechazar de verdad la de Rosa; aprobar la otra.
    pulsar(s->botonDe(0, u"rechazar"_s));
    pulsar(esperarBoton(u"confirmarSolicitud"_s));
    esperarCierre(u"confirmarSolicitud"_s);
    ASSERT_TRUE(esperarQue([&] { return s->tarjetas().size() == 1 && !s->controlador()->cargando(); }));
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_peticion WHERE email = 'rosa@pantalla.test'"),
              "0");
    pulsar(s->botonDe(0, u"aprobar"_s));
    pulsar(esperarBoton(u"confirmarSolicitud"_s));
    esperarCierre(u"confirmarSolicitud"_s);
    ASSERT_TRUE(esperarQue([&] { return s->tarjetas().isEmpty() && !s->controlador()->cargando(); }));
    EXPECT_TRUE(mensajesCortos(ventana.get()).contains(u"Usuario aprobado correctamente"_s));
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios WHERE email = 'anonima@pantalla.test'"), "1");
    EXPECT_TRUE(s->findChild<QWidget*>(u"sinSolicitudes"_s));
}

// Si la primera lectura falla (el servidor no contesta), la pantalla deja de esperar y lo dice.
TEST_F(PestanaUsuarios, SolicitudesSinServidorDejanDeCargar)
{
    ClienteBackend::Opciones o;
    o.tiempoLimiteMs = 2000;
    ClienteBackend muerto(u"http://127.0.0.1:9"_s, ServidorBackendPrueba::instancia().claveAnon(), o);
    ventana = std::make_unique<Navegador>();
    ventana->resize(900, 700);
    auto* repo = new UsuariosRepositorio(&muerto);
    auto* s = new SolicitudesPendientesScreen(repo);
    repo->setParent(s);
    ventana->empujar(s, Transicion::ninguna());
    ventana->show();
    ASSERT_TRUE(esperarQue([&] { return !s->controlador()->cargando(); }));
    ASSERT_TRUE(s->controlador()->errorCarga());
    EXPECT_TRUE(s->findChild<QWidget*>(u"errorSolicitudes"_s)->isVisible());
    EXPECT_TRUE(s->findChild<QWidget*>(u"reintentarSolicitudes"_s)->isVisible());
    ventana.reset();
}

} // namespace UsuariosScreenPrueba
