// Pantalla principal contra el servidor local: pestañas por derechos, teclas a través del bus de
// atajos, entrega del enlace pendiente, aperturas de instalaciones y personificación.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include "Kit/Marco/AtajosBus.h"
#include "Main/Arranque/EnlacesApp.h"
#include "Main/Arranque/Entorno.h"
#include "Main/Arranque/RegistroAccesos.h"
#include "Main/Arranque/UpdateManager.h"
#include "Main/Navegacion/AperturaInstalacionController.h"
#include "Main/Navegacion/BannerPersonificacion.h"
#include "Main/Navegacion/BarraInferiorMovil.h"
#include "Main/Navegacion/BordeArrastreSidebar.h"
#include "Main/Navegacion/EnlacesInstalacionRepositorio.h"
#include "Main/Navegacion/MenuLateral.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GestorEnlacesScreen.h"
#include "Main/Navegacion/Pestanas/PantallaPestana.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"
#include "Main/Navegacion/PrincipalScreen.h"
#include "Main/Notificaciones/CapaVentanaAvisosVelmora.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"
#include "Plataforma/Enlaces/EntregaEnlaces.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Atajo = PantallaPestana::Atajo;

namespace PrincipalScreenTest {

inline void esperar(QCoro::Task<> tarea)
{
    QCoro::waitFor(std::move(tarea));
}

// El cliente único de la aplicación, con la sesión de la cuenta dada.
struct Cuenta
{
    std::string id;
    std::string email;
    std::string password;
};

Cuenta crear(const std::string& email, const std::string& rol = "usuario",
             const std::string& nombre = "Persona")
{
    const std::string password = "Secreto-Principal1";
    const std::string id = ServidorBackendPrueba::instancia().crearUsuario(email, password, rol, nombre);
    return {id, email, password};
}

ClienteBackend* cliente()
{
    auto& servidor = ServidorBackendPrueba::instancia();
    ClienteBackend* c = esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
    return c;
}

void iniciarSesion(const Cuenta& cuenta)
{
    auto r = esperar(cliente()->auth()->iniciarSesionConContrasena(QString::fromStdString(cuenta.email),
                                                                   QString::fromStdString(cuenta.password)));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
}

void derechos(const Cuenta& cuenta, const std::string& asignaciones)
{
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET " + asignaciones + " WHERE id = '" +
                                          cuenta.id + "'");
}

// Registros de acceso de un usuario, en orden: evento y quién lo anotó ("-" él mismo).
std::vector<std::pair<std::string, std::string>> accesos(const Cuenta& cuenta)
{
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& fila :
         BaseDatosPrueba::instancia().consultar("SELECT evento, coalesce(actor_id::text, '-') FROM "
                                                "public.registro_accesos WHERE usuario_id = $1 "
                                                "ORDER BY id",
                                                {cuenta.id}))
        r.emplace_back(fila[0], fila[1]);
    return r;
}

using Accesos = std::vector<std::pair<std::string, std::string>>;

std::unique_ptr<PrincipalScreen> abrir(QSize tamano = QSize(1280, 800))
{
    auto pantalla = std::make_unique<PrincipalScreen>();
    UtilWidgets::mostrar(pantalla.get(), tamano);
    esperar(pantalla->esperarInicio());
    pantalla->activateWindow();
    (void)QTest::qWaitForWindowActive(pantalla.get(), 2000);
    QApplication::processEvents();
    return pantalla;
}

void teclas(PrincipalScreen& p, int tecla, Qt::KeyboardModifiers mods = Qt::ControlModifier)
{
    QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : &p;
    QTest::keyClick(destino, static_cast<Qt::Key>(tecla), mods);
    QApplication::processEvents();
}

QString activa()
{
    return AtajosBus::pestanaActiva().value_or(QString());
}

std::optional<QString> credencialAdmin()
{
    auto r = esperar(AlmacenCredenciales::leer(PrincipalScreen::credencialSesionAdmin));
    if (!r.ok() || !r.valor())
        return std::nullopt;
    return QString::fromUtf8(*r.valor());
}

class PrincipalScreenP : public testing::Test
{
protected:
    void SetUp() override
    {
        // Cada proceso de pruebas con su propio servicio en el llavero: ctest los corre a la vez.
        AlmacenCredenciales::setServicio(u"Velmora-pruebas-shell-"_s +
                                         QString::number(QCoreApplication::applicationPid()));
        (void)esperar(AlmacenCredenciales::borrar(PrincipalScreen::credencialSesionAdmin));
    }
    void TearDown() override
    {
        // Como al cerrar sesión: la siguiente pantalla principal abre un registro nuevo.
        esperar(RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s));
        // Un enlace que quedó esperando no debe llegar a la prueba siguiente.
        EnlacesApp::instancia().setAbrirInstalacion([](qint64) {});
        EnlacesApp::instancia().setAbrirInstalacion({});
        if (auto* c = ClienteBackend::instancia())
            (void)esperar(c->auth()->cerrarSesion(AlcanceCierre::Local));
        (void)esperar(AlmacenCredenciales::borrar(PrincipalScreen::credencialSesionAdmin));
    }
};

} // namespace PrincipalScreenTest

using namespace PrincipalScreenTest;

TEST_F(PrincipalScreenP, UsuarioPorDefectoConSusTeclas)
{
    const Cuenta usuario = crear("teclas.principal@velmora.test");
    iniciarSesion(usuario);
    auto pantalla = abrir();
    ASSERT_TRUE(pantalla->rolCargado());
    EXPECT_EQ(pantalla->etiquetas(),
              (QStringList{u"Inicio"_s, u"Servicio Técnico"_s, u"Mis Instalaciones"_s, u"Archivos"_s,
                           u"Planificación"_s, u"Escáner Modbus"_s, u"Ajustes"_s}));
    EXPECT_EQ(activa(), u"Inicio"_s);
    // Sin pestaña de alarmas del producto ni reglas: ni panel de avisos ni capa de su ventana.
    EXPECT_EQ(pantalla->panelAvisos(), nullptr);
    EXPECT_EQ(pantalla->capaAvisos(), nullptr);

    // Ctrl+F en "Inicio": cuenta y no reacciona nadie.
    int buscar = AtajosBus::buscar();
    teclas(*pantalla, Qt::Key_F);
    EXPECT_EQ(AtajosBus::buscar(), buscar + 1);

    teclas(*pantalla, Qt::Key_7);
    EXPECT_EQ(pantalla->indiceActual(), 6);
    EXPECT_EQ(activa(), u"Ajustes"_s);
    teclas(*pantalla, Qt::Key_8); // no hay octava pestaña
    EXPECT_EQ(pantalla->indiceActual(), 6);

    teclas(*pantalla, Qt::Key_2);
    EXPECT_EQ(activa(), u"Servicio Técnico"_s);
    auto* st = qobject_cast<PantallaPestana*>(pantalla->paginaActual());
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->etiqueta(), u"Servicio Técnico"_s);

    // F5 y Ctrl+R piden lo mismo: dos refrescos.
    const int refrescos = AtajosBus::refrescar();
    teclas(*pantalla, Qt::Key_F5, Qt::NoModifier);
    teclas(*pantalla, Qt::Key_R);
    EXPECT_EQ(AtajosBus::refrescar(), refrescos + 2);
    EXPECT_EQ(st->atendidas(Atajo::Refrescar), 2);
    // Con otros modificadores no hacen nada.
    teclas(*pantalla, Qt::Key_F5, Qt::ControlModifier);
    teclas(*pantalla, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(AtajosBus::refrescar(), refrescos + 2);
    // "Servicio Técnico" no atiende la búsqueda.
    buscar = AtajosBus::buscar();
    teclas(*pantalla, Qt::Key_F);
    EXPECT_EQ(AtajosBus::buscar(), buscar + 1);
    EXPECT_EQ(st->atendidas(Atajo::Buscar), 0);
    // La tecla de la pestaña a la vista pide volver a la raíz, sin rehacer la página.
    teclas(*pantalla, Qt::Key_2);
    EXPECT_EQ(pantalla->paginaActual(), st);
    EXPECT_EQ(st->atendidas(Atajo::VolverRaiz), 1);
}

TEST_F(PrincipalScreenP, AdminConOncePestanasYElGrupo)
{
    const Cuenta admin = crear("admin.teclas.principal@velmora.test", "admin");
    derechos(admin, "ver_tab_velmora = false, ver_tab_qr = false");
    iniciarSesion(admin);
    auto pantalla = abrir();
    ASSERT_EQ(pantalla->etiquetas().size(), 11);
    EXPECT_FALSE(pantalla->gruposAbiertos().contains(u"Herramientas"_s));
    teclas(*pantalla, Qt::Key_8);
    EXPECT_EQ(activa(), u"Simuladores"_s);
    // Mostrar una herramienta por teclado abre su grupo.
    EXPECT_TRUE(pantalla->gruposAbiertos().contains(u"Herramientas"_s));
    // El menú: la fila de la pestaña, con el indicador a su alto.
    ASSERT_TRUE(esperarQue([&] { return std::abs(pantalla->menuLateral()->indicadorAlto() - 38) < 0.5; }));
}

TEST_F(PrincipalScreenP, EntregaDelEnlacePendiente)
{
    const Cuenta usuario = crear("enlace.principal@velmora.test");
    derechos(usuario, "ver_tab_st = false");
    iniciarSesion(usuario);
    auto pantalla = abrir();
    // Sin servicio técnico, "Mis Instalaciones" es la segunda pestaña.
    pantalla->abrirInstalacionDesdeMapa(42);
    EXPECT_EQ(pantalla->indiceActual(), 1);
    EXPECT_EQ(pantalla->enlaceAAbrir(), 42);
    auto* gestor = qobject_cast<GestorEnlacesScreen*>(pantalla->paginaActual());
    ASSERT_NE(gestor, nullptr);
    EXPECT_EQ(gestor->enlaceAAbrir(), 42);

    // Otra apertura con la pestaña ya a la vista: pide volver a la raíz y pasa el nuevo id.
    const int raiz = AtajosBus::volverRaiz();
    pantalla->abrirInstalacionDesdeMapa(43);
    EXPECT_EQ(AtajosBus::volverRaiz(), raiz + 1);
    EXPECT_EQ(pantalla->paginaActual(), gestor);
    EXPECT_EQ(gestor->enlaceAAbrir(), 43);

    // El gestor lo abre y avisa: tras el fotograma se borra el pendiente y se le da sin él.
    gestor->enlaceAbierto();
    EXPECT_EQ(pantalla->enlaceAAbrir(), 43);
    ASSERT_TRUE(esperarQue([&] { return !pantalla->enlaceAAbrir().has_value(); }));
    EXPECT_FALSE(gestor->enlaceAAbrir().has_value());
}

TEST_F(PrincipalScreenP, SinPestanaDeEnlacesNoSeAbreNada)
{
    const Cuenta usuario = crear("sinenlaces.principal@velmora.test");
    derechos(usuario, "ver_tab_enlaces = false");
    iniciarSesion(usuario);
    auto pantalla = abrir();
    pantalla->abrirInstalacionDesdeMapa(7);
    EXPECT_EQ(pantalla->indiceActual(), 0);
    EXPECT_FALSE(pantalla->enlaceAAbrir().has_value());
}

TEST_F(PrincipalScreenP, AbrirUnaInstalacionVaAlEnlaceDeMenorOrden)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar(
        "INSERT INTO public.instalaciones (id, nombre) VALUES (9101, 'Con enlaces'), (9102, 'Sin enlaces') "
        "ON CONFLICT DO NOTHING;"
        "INSERT INTO public.instalaciones_enlaces (id, instalacion_id, titulo, orden) VALUES "
        "(9201, 9101, 'Segundo', 2), (9202, 9101, 'Primero', 0), (9203, 9101, 'Tercero', 5) "
        "ON CONFLICT DO NOTHING;");
    const Cuenta admin = crear("abrir.principal@velmora.test", "admin");
    iniciarSesion(admin);
    auto pantalla = abrir();
    esperar(pantalla->abrirInstalacionVelmora(9101));
    EXPECT_EQ(activa(), u"Mis Instalaciones"_s);
    EXPECT_EQ(pantalla->enlaceAAbrir(), 9202);
    // Sin enlaces: la pestaña de alarmas del producto, que el admin tiene.
    esperar(pantalla->abrirInstalacionVelmora(9102));
    EXPECT_EQ(activa(), u"Velmora Intelligence"_s);
    EXPECT_TRUE(pantalla->gruposAbiertos().contains(u"Herramientas"_s));
}

TEST_F(PrincipalScreenP, ElDestinoDeUnaInstalacionEsSuPrimerEnlaceOLasAlarmasYNadaSiNoSePuedeLeer)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.instalaciones (id, nombre) VALUES (9141, 'Destino con'), (9142, 'Destino sin') "
        "ON CONFLICT DO NOTHING;"
        "INSERT INTO public.instalaciones_enlaces (id, instalacion_id, titulo, orden) VALUES "
        "(9241, 9141, 'Tercero', 3), (9242, 9141, 'Primero', 1) ON CONFLICT DO NOTHING;");
    const Cuenta admin = crear("destino.principal@velmora.test", "admin");
    iniciarSesion(admin);
    AperturaInstalacionController aperturas;
    const auto con = esperar(aperturas.destino(9141));
    ASSERT_TRUE(con);
    EXPECT_EQ(con->enlaceId, 9242);
    const auto sin = esperar(aperturas.destino(9142));
    ASSERT_TRUE(sin);
    EXPECT_FALSE(sin->enlaceId);

    // Sin servidor al otro lado la lectura falla: no hay adónde ir.
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 5000;
    ClienteBackend muerto(u"http://127.0.0.1:1"_s, u"k"_s, opciones);
    AperturaInstalacionController sinServidor(new EnlacesInstalacionRepositorio(&muerto));
    EXPECT_FALSE(esperar(sinServidor.destino(9141)));
}

TEST_F(PrincipalScreenP, PersonificarYSalir)
{
    const Cuenta admin = crear("admin.perso.principal@velmora.test", "admin", "Administradora");
    const Cuenta usuario = crear("usuario.perso.principal@velmora.test", "usuario", "Pepa Pérez");
    derechos(usuario, "ver_tab_archivos = false, ver_tab_modbus = false");
    iniciarSesion(admin);
    auto pantalla = abrir();
    ASSERT_EQ(pantalla->etiquetas().size(), 11);
    // La pestaña de usuarios da la acción de personificar mientras nadie está personificado.
    pantalla->navegarA(9);
    auto* usuarios = qobject_cast<UsuariosScreen*>(pantalla->paginaActual());
    ASSERT_NE(usuarios, nullptr);
    ASSERT_TRUE(static_cast<bool>(usuarios->personificar()));
    pantalla->navegarA(10);

    QSignalSpy fin(pantalla.get(), &PrincipalScreen::personificacionTerminada);
    const Json fila = {
        {"id", usuario.id}, {"email", usuario.email}, {"nombre", "Pepa Pérez"}, {"imagen", ""}};
    usuarios = nullptr;
    pantalla->iniciarPersonificacion(fila);
    EXPECT_TRUE(pantalla->transicionVisible());
    if (const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS"); !carpeta.isEmpty()) {
        UtilWidgets::procesar(390); // la capa de cambio de sesión ya cubre la pantalla
        UtilWidgets::guardarCaptura(pantalla.get(), carpeta + u"/accediendo.png"_s);
    }
    ASSERT_TRUE(fin.wait(10000));
    EXPECT_FALSE(pantalla->transicionVisible());
    EXPECT_TRUE(pantalla->personificando());
    EXPECT_EQ(pantalla->usuarioId(), QString::fromStdString(usuario.id));
    EXPECT_EQ(pantalla->etiquetas(), (QStringList{u"Inicio"_s, u"Servicio Técnico"_s, u"Mis Instalaciones"_s,
                                                  u"Planificación"_s, u"Ajustes"_s}));
    // La pestaña que estaba a la vista ya no existe: se muestra la primera.
    EXPECT_EQ(pantalla->indiceActual(), 0);
    EXPECT_EQ(ClienteBackend::instancia()->auth()->sesionActual()->usuarioId(),
              QString::fromStdString(usuario.id));
    // La sesión del admin queda guardada con a quién personifica.
    const auto guardada = credencialAdmin();
    ASSERT_TRUE(guardada.has_value());
    EXPECT_TRUE(guardada->contains(QString::fromStdString(usuario.id)));
    ASSERT_NE(pantalla->bannerVisible(), nullptr);
    EXPECT_EQ(pantalla->bannerVisible()->nombre(), u"Pepa Pérez"_s);
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS");
    if (!carpeta.isEmpty())
        UtilWidgets::guardarCaptura(pantalla.get(), carpeta + u"/personificando.png"_s);
    // En la estrecha, la tarjeta flotante de arriba con el mismo nombre; de vuelta a la ancha, la del menú.
    pantalla->resize(600, 800);
    QApplication::processEvents();
    ASSERT_TRUE(
        esperarQue([&] { return pantalla->bannerVisible() && pantalla->bannerVisible()->isVisible(); }));
    EXPECT_EQ(pantalla->bannerVisible()->nombre(), u"Pepa Pérez"_s);
    UtilWidgets::procesar(500); // la entrada de la tarjeta
    EXPECT_EQ(pantalla->bannerVisible()->geometry().top(), 12);
    if (!carpeta.isEmpty())
        UtilWidgets::guardarCaptura(pantalla.get(), carpeta + u"/personificando_estrecha.png"_s);
    pantalla->resize(1280, 800);
    QApplication::processEvents();
    ASSERT_NE(pantalla->bannerVisible(), nullptr);

    // La apertura del admin y el inicio de la personificación, anotado por el admin.
    ASSERT_TRUE(esperarQue([&] {
        return accesos(admin) == Accesos{{"apertura_app", "-"}};
    })) << accesos(admin).size();
    EXPECT_EQ(accesos(usuario), (Accesos{{"personificacion_inicio", admin.id}}));

    esperar(pantalla->salirPersonificacion());
    EXPECT_FALSE(pantalla->personificando());
    EXPECT_EQ(pantalla->usuarioId(), QString::fromStdString(admin.id));
    // El fin, también con la sesión del admin; el registro del admin sigue siendo el único abierto.
    EXPECT_TRUE(esperarQue([&] { return accesos(usuario).size() == 2; }));
    EXPECT_EQ(accesos(usuario),
              (Accesos{{"personificacion_inicio", admin.id}, {"personificacion_fin", admin.id}}));
    EXPECT_EQ(accesos(admin), (Accesos{{"apertura_app", "-"}}));
    EXPECT_EQ(pantalla->etiquetas().size(), 11);
    EXPECT_FALSE(credencialAdmin().has_value());
    EXPECT_EQ(ClienteBackend::instancia()->auth()->sesionActual()->usuarioId(),
              QString::fromStdString(admin.id));
}

TEST_F(PrincipalScreenP, UnaPersonificacionRechazadaDejaAlUsuarioEnSuSesion)
{
    const Cuenta noAdmin = crear("noadmin.perso.principal@velmora.test");
    const Cuenta otro = crear("otro.perso.principal@velmora.test");
    derechos(noAdmin, "ver_tab_usuarios = true");
    iniciarSesion(noAdmin);
    auto pantalla = abrir();
    QSignalSpy fin(pantalla.get(), &PrincipalScreen::personificacionTerminada);
    pantalla->iniciarPersonificacion({{"id", otro.id}, {"email", otro.email}, {"nombre", "Otro"}});
    ASSERT_TRUE(fin.wait(10000));
    EXPECT_FALSE(pantalla->personificando());
    EXPECT_EQ(pantalla->usuarioId(), QString::fromStdString(noAdmin.id));
    EXPECT_EQ(ClienteBackend::instancia()->auth()->sesionActual()->usuarioId(),
              QString::fromStdString(noAdmin.id));
    EXPECT_FALSE(credencialAdmin().has_value());
}

TEST_F(PrincipalScreenP, RestauraLaSesionAdminSoloSiEsLaDelPersonificado)
{
    const Cuenta admin = crear("admin.repara.principal@velmora.test", "admin");
    const Cuenta usuario = crear("usuario.repara.principal@velmora.test");
    const Cuenta tercero = crear("tercero.repara.principal@velmora.test");

    // Token de refresco del admin, de una sesión aparte.
    auto& servidor = ServidorBackendPrueba::instancia();
    auto tokenAdmin = [&] {
        ClienteBackend aparte(servidor.url(), servidor.claveAnon(), {});
        auto s = esperar(aparte.auth()->iniciarSesionConContrasena(QString::fromStdString(admin.email),
                                                                   QString::fromStdString(admin.password)));
        EXPECT_TRUE(s.ok());
        return s.ok() ? s.valor().tokenRefresco : QString();
    };
    auto guardar = [](const QByteArray& blob) {
        ASSERT_TRUE(
            esperar(AlmacenCredenciales::escribir(PrincipalScreen::credencialSesionAdmin, blob)).ok());
    };

    // Otro usuario ha iniciado sesión: la copia se borra sin usar.
    guardar(QByteArray::fromStdString(
        Json{{"token_refresco", tokenAdmin().toStdString()}, {"personificado", usuario.id}}.dump()));
    iniciarSesion(tercero);
    {
        auto pantalla = abrir();
        EXPECT_EQ(pantalla->usuarioId(), QString::fromStdString(tercero.id));
        EXPECT_FALSE(credencialAdmin().has_value());
        // Solo la apertura del que entró; ningún fin de personificación.
        EXPECT_TRUE(esperarQue([&] { return !accesos(tercero).empty(); }));
        EXPECT_EQ(accesos(tercero), (Accesos{{"apertura_app", "-"}}));
        EXPECT_TRUE(accesos(usuario).empty());
    }
    esperar(RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s));

    // Una copia de la forma antigua (solo el token) no dice a quién se personificaba: se borra.
    guardar(tokenAdmin().toUtf8());
    iniciarSesion(usuario);
    {
        auto pantalla = abrir();
        EXPECT_EQ(pantalla->usuarioId(), QString::fromStdString(usuario.id));
        EXPECT_FALSE(credencialAdmin().has_value());
    }
    esperar(RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s));

    // Una copia vacía se borra.
    guardar(QByteArray(" "));
    {
        auto pantalla = abrir();
        EXPECT_EQ(pantalla->usuarioId(), QString::fromStdString(usuario.id));
        EXPECT_FALSE(credencialAdmin().has_value());
    }
    esperar(RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s));

    // La sesión restaurada es la del personificado: vuelve el admin y la copia desaparece.
    guardar(QByteArray::fromStdString(
        Json{{"token_refresco", tokenAdmin().toStdString()}, {"personificado", usuario.id}}.dump()));
    {
        auto pantalla = abrir();
        EXPECT_EQ(pantalla->usuarioId(), QString::fromStdString(admin.id));
        EXPECT_EQ(pantalla->etiquetas().size(), 11);
        EXPECT_FALSE(pantalla->personificando());
        EXPECT_EQ(pantalla->bannerVisible(), nullptr);
        EXPECT_FALSE(credencialAdmin().has_value());
        // El fin de la personificación que quedó abierta, anotado por el admin, y después su apertura.
        EXPECT_TRUE(esperarQue([&] { return !accesos(admin).empty(); }));
        const Accesos delUsuario = accesos(usuario);
        ASSERT_FALSE(delUsuario.empty());
        EXPECT_EQ(delUsuario.back(), std::make_pair(std::string("personificacion_fin"), admin.id));
        EXPECT_EQ(std::count_if(delUsuario.begin(), delUsuario.end(),
                                [](const auto& a) { return a.first == "personificacion_fin"; }),
                  1);
        EXPECT_EQ(accesos(admin), (Accesos{{"apertura_app", "-"}}));
    }
}

TEST_F(PrincipalScreenP, DisposicionAnchaYEstrecha)
{
    const Cuenta admin = crear("disposicion.principal@velmora.test", "admin", "Ada Admin");
    iniciarSesion(admin);
    auto pantalla = abrir(QSize(1280, 800));
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS");
    auto captura = [&](const QString& nombre) {
        if (!carpeta.isEmpty())
            UtilWidgets::guardarCaptura(pantalla.get(), carpeta + u'/' + nombre);
    };
    EXPECT_FALSE(pantalla->esMovil());
    EXPECT_TRUE(pantalla->menuLateral()->isVisible());
    EXPECT_FALSE(pantalla->barraInferior()->isVisible());
    // El admin tiene la pestaña de alarmas: panel al pie del menú y capa de la ventana de avisos,
    // que abre instalaciones porque también tiene la de enlaces.
    EXPECT_NE(pantalla->panelAvisos(), nullptr);
    ASSERT_NE(pantalla->capaAvisos(), nullptr);
    EXPECT_TRUE(static_cast<bool>(pantalla->capaAvisos()->abrirInstalacion()));
    ASSERT_TRUE(esperarQue([&] { return pantalla->menuLateral()->width() == 260; }));
    UtilWidgets::procesar(900); // la entrada escalonada de las filas
    captura(u"ancha.png"_s);

    // Exactamente 700 sigue siendo ancha; 699 ya es estrecha.
    pantalla->resize(700, 800);
    QApplication::processEvents();
    EXPECT_FALSE(pantalla->esMovil());
    pantalla->resize(600, 800);
    QApplication::processEvents();
    EXPECT_TRUE(pantalla->esMovil());
    EXPECT_FALSE(pantalla->menuLateral()->isVisible());
    EXPECT_TRUE(pantalla->barraInferior()->isVisible());
    EXPECT_EQ(pantalla->capaAvisos(), nullptr); // la estrecha no muestra la ventana de avisos
    EXPECT_EQ(pantalla->barraInferior()->width(), 600 - 32);
    EXPECT_EQ(pantalla->barraInferior()->geometry().bottom(), 800 - 12 - 1);
    // Cinco pestañas sueltas, el grupo, Usuarios y Ajustes.
    EXPECT_EQ(pantalla->barraInferior()->huecos().size(), 8u);
    ASSERT_NE(pantalla->paginaActual(), nullptr);
    // La página sabe cuánto le tapa la barra por abajo (64 + 12).
    auto* pagina = qobject_cast<PantallaPestana*>(pantalla->paginaActual());
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->inferiorCubierto(), 76);
    UtilWidgets::procesar(400);
    captura(u"estrecha.png"_s);

    // Contraer el menú por su borde en la disposición ancha, donde nada tapa la página.
    pantalla->resize(1280, 800);
    QApplication::processEvents();
    pagina = qobject_cast<PantallaPestana*>(pantalla->paginaActual());
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->inferiorCubierto(), 0);
    pantalla->bordeArrastre()->alArrastrar(-36);
    EXPECT_TRUE(pantalla->sidebarColapsado());
    ASSERT_TRUE(esperarQue([&] { return pantalla->menuLateral()->width() == 84; }));
    UtilWidgets::procesar(300);
    captura(u"contraida.png"_s);
}

// Cruzar los 700 px cambia de disposición, pero la página a la vista pasa tal cual a la nueva: la
// tarjeta abierta sigue abierta, a 620 px y de vuelta. Salir de la pestaña en la ancha sí la deja.
TEST_F(PrincipalScreenP, CambiarDeDisposicionConservaLaTarjetaAbierta)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.instalaciones (id, nombre) VALUES (9121, 'Redimensionada') ON CONFLICT DO "
        "NOTHING;"
        "INSERT INTO public.instalaciones_enlaces (id, instalacion_id, titulo, orden) VALUES "
        "(9221, 9121, 'Abierta', 0) ON CONFLICT DO NOTHING;");
    const Cuenta admin = crear("redimensionar.principal@velmora.test", "admin");
    iniciarSesion(admin);
    auto pantalla = abrir(QSize(1280, 800));
    esperar(pantalla->abrirInstalacionVelmora(9121));
    QPointer<GestorEnlacesScreen> gestor = qobject_cast<GestorEnlacesScreen*>(pantalla->paginaActual());
    ASSERT_NE(gestor, nullptr);
    ASSERT_TRUE(esperarQue([&] { return gestor && gestor->estado()->indiceSeleccionado().has_value(); }));
    const int indice = pantalla->indiceActual();
    ASSERT_GT(indice, 0);
    struct Caso
    {
        QSize tamano;
        bool movil;
        int cubierto;
    };
    for (const Caso& c : {Caso{{620, 800}, true, 76}, Caso{{1280, 800}, false, 0}}) {
        pantalla->resize(c.tamano);
        QApplication::processEvents();
        UtilWidgets::procesar(50);
        ASSERT_EQ(pantalla->esMovil(), c.movil);
        EXPECT_EQ(pantalla->indiceActual(), indice) << c.tamano.width(); // no vuelve a "Inicio"
        ASSERT_TRUE(gestor) << c.tamano.width();
        EXPECT_EQ(pantalla->paginaActual(), gestor.data()) << c.tamano.width();
        EXPECT_TRUE(gestor->isVisible()) << c.tamano.width();
        EXPECT_EQ(gestor->size(), gestor->parentWidget()->size()) << c.tamano.width(); // llena su sitio
        EXPECT_TRUE(gestor->estado()->indiceSeleccionado().has_value()) << c.tamano.width();
        EXPECT_EQ(gestor->inferiorCubierto(), c.cubierto) << c.tamano.width();
        // La tarjeta llena el ancho de su página, sin el margen de las demás pestañas.
        ASSERT_NE(gestor->vistaCuerpo(), nullptr);
        EXPECT_EQ(gestor->vistaCuerpo()->mapTo(gestor.data(), QPoint(0, 0)).x(), 0) << c.tamano.width();
        EXPECT_EQ(gestor->vistaCuerpo()->width(), gestor->width()) << c.tamano.width();
    }
    // En la ancha solo vive la página a la vista: al irse a "Inicio" la de enlaces se va.
    pantalla->navegarA(0);
    // Tras el cambio de página (300 ms) la saliente se borra con deleteLater.
    EXPECT_TRUE(esperarQue([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !gestor;
    }));
}

TEST_F(PrincipalScreenP, SinFilaDeUsuarioQuedanLasPestanasPorDefecto)
{
    const Cuenta usuario = crear("sinfila.principal@velmora.test", "admin");
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.usuarios WHERE id = '" + usuario.id + "'");
    iniciarSesion(usuario);
    auto pantalla = abrir();
    ASSERT_TRUE(pantalla->rolCargado());
    // La lectura falló: los derechos de partida (sin ser admin), y la pantalla funciona.
    EXPECT_EQ(pantalla->etiquetas(),
              (QStringList{u"Inicio"_s, u"Servicio Técnico"_s, u"Mis Instalaciones"_s, u"Archivos"_s,
                           u"Planificación"_s, u"Escáner Modbus"_s, u"Ajustes"_s}));
    pantalla->navegarA(3);
    EXPECT_EQ(activa(), u"Archivos"_s);
}

TEST_F(PrincipalScreenP, ElEnlaceProfundoPendienteSeEntregaAlArrancar)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar(
        "INSERT INTO public.instalaciones (id, nombre) VALUES (9301, 'Enlazada') ON CONFLICT DO NOTHING;"
        "INSERT INTO public.instalaciones_enlaces (id, instalacion_id, titulo, orden) VALUES "
        "(9401, 9301, 'Tarde', 3), (9402, 9301, 'Pronto', 1) ON CONFLICT DO NOTHING;");
    auto& enlaces = EnlacesApp::instancia();
    enlaces.iniciar();
    enlaces.setAbrirInstalacion({});
    auto llega = [&](const QString& texto) {
        EntregaEnlaces::instancia().entregar(texto);
        UtilWidgets::procesar(50);
    };

    // Llega antes de que haya pantalla principal: espera en los enlaces.
    llega(u"velmora://instalacion/9301"_s);
    ASSERT_EQ(enlaces.pendiente(), 9301);

    const Cuenta usuario = crear("profundo.principal@velmora.test");
    // Quien no es administrador solo ve las instalaciones de su lista.
    derechos(usuario, "instalaciones_visibles_ids = '{9301}'");
    iniciarSesion(usuario);
    {
        auto pantalla = abrir();
        // Se entrega al poner el manejador: el enlace de menor orden en "Mis Instalaciones".
        EXPECT_FALSE(enlaces.pendiente().has_value());
        ASSERT_TRUE(esperarQue([&] { return pantalla->enlaceAAbrir() == 9402; }));
        EXPECT_EQ(activa(), u"Mis Instalaciones"_s);
        auto* gestor = qobject_cast<GestorEnlacesScreen*>(pantalla->paginaActual());
        ASSERT_NE(gestor, nullptr);
        EXPECT_EQ(gestor->enlaceAAbrir(), 9402);
    }
    // La pantalla se fue: el manejador se quitó y lo que llega espera a la siguiente.
    EXPECT_FALSE(enlaces.tieneManejador());
    llega(u"velmora://instalacion/9301"_s);
    EXPECT_EQ(enlaces.pendiente(), 9301);
    esperar(RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s));

    // Sin pestaña de enlaces no hay manejador: el enlace sigue esperando durante su trabajo.
    const Cuenta sinEnlaces = crear("profundo.sinenlaces.principal@velmora.test");
    derechos(sinEnlaces, "ver_tab_enlaces = false");
    iniciarSesion(sinEnlaces);
    auto pantalla = abrir();
    EXPECT_FALSE(enlaces.tieneManejador());
    EXPECT_EQ(enlaces.pendiente(), 9301);
    EXPECT_FALSE(pantalla->enlaceAAbrir().has_value());
    EXPECT_EQ(activa(), u"Inicio"_s);
}

TEST_F(PrincipalScreenP, LaComprobacionDeActualizacionesSigueAlEntornoYAlCanal)
{
    QTemporaryDir dir;
    auto cargarEntorno = [&](bool actualizaciones) {
        Entorno::olvidarParaPruebas();
        const QString ruta = dir.filePath(u"entorno.json"_s);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Json j;
        j["activo"] = "pruebas";
        j["entornos"]["pruebas"] = {
            {"supabaseUrl", ServidorBackendPrueba::instancia().url().toStdString()},
            {"supabaseAnonKey", ServidorBackendPrueba::instancia().claveAnon().toStdString()},
            {"hostConectividad", "localhost"},
            {"actualizacionesHabilitadas", actualizaciones}};
        f.write(QByteArray::fromStdString(j.dump()));
        f.close();
        ASSERT_TRUE(Entorno::cargarDesde(ruta).ok());
    };
    const Cuenta usuario = crear("actualizaciones.principal@velmora.test");
    iniciarSesion(usuario);

    // Apagadas en el entorno: no se comprueba nada.
    cargarEntorno(false);
    {
        auto pantalla = abrir();
        UtilWidgets::procesar(100);
        EXPECT_EQ(pantalla->findChild<UpdateManager*>(), nullptr);
    }
    esperar(RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s));

    // Encendidas: una comprobación tras leer los derechos, en "estable" con el canal vacío…
    cargarEntorno(true);
    {
        auto pantalla = abrir();
        ASSERT_TRUE(esperarQue([&] { return pantalla->findChild<UpdateManager*>() != nullptr; }));
        EXPECT_EQ(pantalla->findChild<UpdateManager*>()->canal(), u"estable"_s);
    }
    esperar(RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s));

    // …y en el del usuario cuando lo tiene.
    derechos(usuario, "canal_actualizacion = 'beta'");
    {
        auto pantalla = abrir();
        ASSERT_TRUE(esperarQue([&] { return pantalla->findChild<UpdateManager*>() != nullptr; }));
        EXPECT_EQ(pantalla->findChild<UpdateManager*>()->canal(), u"beta"_s);
        EXPECT_EQ(pantalla->findChildren<UpdateManager*>().size(), 1);
    }
    Entorno::olvidarParaPruebas();
}
