// Pantalla de inicio de sesión contra el servidor local: comprobaciones previas y los tres caminos
// con sus mensajes y llamadas RPC, entrada a la pantalla principal con la oferta de guardar, lista
// de cuentas guardadas con el teclado y cambio de vista.

#include "PantallaLogin.h"

#include "Main/Arranque/RegistroAccesos.h"
#include "Main/InicioSesion/BotonCarga.h"
#include "Main/InicioSesion/CampoLogin.h"
#include "Main/InicioSesion/CredentialsStorage.h"
#include "Main/InicioSesion/CuentaGuardadaTile.h"
#include "Main/InicioSesion/CuentasGuardadasOverlay.h"
#include "Main/InicioSesion/EnlaceLogin.h"
#include "Main/InicioSesion/LoginScreen.h"
#include "Main/InicioSesion/RegisterBox.h"
#include "Main/InicioSesion/ResetPasswordBox.h"
#include "Main/InicioSesion/SaveCredentialsCard.h"
#include "Plataforma/Sistema/HashContrasena.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace PantallaLogin;

namespace LoginScreenTest {

using Llamadas = std::vector<std::pair<std::string, std::string>>;

class InicioSesion : public testing::Test
{
protected:
    void SetUp() override
    {
        ApoyoLogin::llaveroDelCaso("velmora-pruebas-login-");
        (void)esperar(AlmacenCredenciales::borrar(u"VelmoraTechnology_SavedLogin_Index"_s));
        base = std::make_unique<RaizSinSesion>();
        ASSERT_TRUE(esperarQue(
            reloj, [this] { return base->raiz->pantalla() == OrvaneApp::Pantalla::InicioSesion; }));
        pantalla = qobject_cast<LoginScreen*>(base->paginaSuperior());
        ASSERT_TRUE(pantalla);
        ASSERT_TRUE(esperarQue(reloj, [this] { return pantalla->cuentasCargadas(); }));
        (void)ServidorBackendPrueba::instancia().llamadasRpc();
    }
    void TearDown() override
    {
        // El registro de accesos es único en el proceso: que no quede latiendo en este reloj.
        QCoro::waitFor(RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s));
        base.reset();
        AlmacenCredenciales::setServicio(u"Velmora"_s);
    }

    Navegador* navegador() const { return base->raiz->navegador(); }

    void escribir(const QString& correo, const QString& contrasena)
    {
        pantalla->campoCorreo()->setTexto(correo);
        pantalla->campoContrasena()->setTexto(contrasena);
    }

    // Pulsa "Iniciar sesión" y espera a que la pantalla deje de estar ocupada (o desaparezca).
    void entrar()
    {
        QPointer<LoginScreen> viva(pantalla);
        UtilWidgets::clic(pantalla->botonEntrar());
        ASSERT_TRUE(esperarQue(reloj, [&viva] { return !viva || !viva->ocupado(); }));
    }

    std::vector<std::string> funciones(const Llamadas& llamadas)
    {
        std::vector<std::string> nombres;
        for (const auto& [funcion, parametros] : llamadas)
            nombres.push_back(funcion);
        return nombres;
    }

    // Las llamadas RPC hechas hasta ahora, sin las del registro de accesos que no se esperan
    // (estas se lanzan sin esperar y pueden llegar después).
    Llamadas llamadas() { return ServidorBackendPrueba::instancia().llamadasRpc(); }

    RelojFalso reloj;
    std::unique_ptr<RaizSinSesion> base;
    LoginScreen* pantalla = nullptr;
};

enum class Preparacion
{
    Registrado,
    Pendiente,
    Ninguna,
    Blancos,
    FalloServidor,
};

struct CasoCamino
{
    const char* caso;
    Preparacion preparacion;
    const char16_t* mensaje;
    bool prefijo; // el mensaje es solo el principio
    std::vector<std::string> funciones;
};

inline void PrintTo(const CasoCamino& caso, std::ostream* salida)
{
    *salida << caso.caso;
}

class CaminoFallido : public InicioSesion, public testing::WithParamInterface<CasoCamino>
{
};

} // namespace LoginScreenTest

using namespace LoginScreenTest;

TEST_P(CaminoFallido, MensajeExactoYLlamadasRpc)
{
    const CasoCamino& c = GetParam();
    auto& servidor = ServidorBackendPrueba::instancia();
    const std::string correo = correoNuevo("Camino");
    QString escrito = u"  "_s + QString::fromStdString(correo) + u" "_s;
    QString clave = u"  Clave-Buena-1 "_s;
    switch (c.preparacion) {
    case Preparacion::Registrado:
        servidor.crearUsuario(correo, "Otra-Clave-9");
        break;
    case Preparacion::Pendiente: {
        const auto hash = HashContrasena::bcrypt(u"Clave-Buena-1"_s);
        ASSERT_TRUE(hash);
        ApoyoLogin::filas("INSERT INTO public.usuarios_peticion (nombre, email, empresa, password, estado) "
                          "VALUES ('Pendiente', $1, 'Frío SL', $2, 'pendiente') RETURNING id",
                          {correo, hash->toStdString()});
        break;
    }
    case Preparacion::Ninguna:
        break;
    case Preparacion::Blancos:
        escrito = u"   "_s;
        clave = u"  "_s;
        break;
    case Preparacion::FalloServidor:
        servidor.forzarRespuesta("/rest/v1/rpc/email_ya_registrado", 500);
        break;
    }
    (void)servidor.llamadasRpc();
    escribir(escrito, clave);
    entrar();

    const QStringList vistos = mensajes(navegador());
    ASSERT_EQ(vistos.size(), 1) << vistos.join(u" | "_s).toStdString();
    if (c.prefijo)
        EXPECT_TRUE(vistos[0].startsWith(QString::fromUtf16(c.mensaje))) << vistos[0].toStdString();
    else
        EXPECT_EQ(vistos[0], QString::fromUtf16(c.mensaje));

    // La pantalla queda como estaba: textos intactos y el botón libre.
    EXPECT_EQ(pantalla->campoCorreo()->texto(), escrito);
    EXPECT_EQ(pantalla->campoContrasena()->texto(), clave);
    EXPECT_FALSE(pantalla->ocupado());
    EXPECT_EQ(base->paginaSuperior(), pantalla);

    UtilWidgets::procesar(300); // lo que se lanzó sin esperar ya llegó
    const Llamadas hechas = llamadas();
    EXPECT_EQ(funciones(hechas), c.funciones);
    const std::string porCorreo = c.preparacion == Preparacion::Blancos
                                      ? nlohmann::ordered_json{{"p_email", ""}}.dump()
                                      : nlohmann::ordered_json{{"p_email", correo}}.dump();
    ASSERT_FALSE(hechas.empty());
    EXPECT_EQ(hechas[0].second, porCorreo);
    for (const auto& [funcion, parametros] : hechas) {
        const auto p = nlohmann::ordered_json::parse(parametros);
        if (funcion == "registrar_intento_fallido") {
            EXPECT_EQ(p["p_email"], correo); // recortado, sin contraseña
        }
        if (funcion == "peticion_pendiente_password_valida") {
            EXPECT_EQ(p["p_email"], c.preparacion == Preparacion::Blancos ? "" : correo);
            EXPECT_EQ(p["p_password"], c.preparacion == Preparacion::Blancos ? "" : "Clave-Buena-1");
        }
        if (c.preparacion != Preparacion::Blancos) {
            EXPECT_EQ(parametros.find("Clave-Buena-1") != std::string::npos,
                      funcion == "peticion_pendiente_password_valida")
                << funcion;
        }
    }
    const auto fallidos = ApoyoLogin::filas(
        "SELECT count(*) FROM public.registro_accesos WHERE evento = 'intento_fallido' AND email = lower($1)",
        {correo});
    EXPECT_EQ(fallidos[0][0], c.preparacion == Preparacion::Registrado ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(
    Caminos, CaminoFallido,
    testing::Values(CasoCamino{"RegistradoConClaveMala",
                               Preparacion::Registrado,
                               u"Correo o contraseña incorrectos",
                               false,
                               {"email_ya_registrado", "registrar_intento_fallido"}},
                    CasoCamino{"PeticionPendienteConEsaClave",
                               Preparacion::Pendiente,
                               u"Tu cuenta está pendiente de confirmación. Revisa tu correo.",
                               false,
                               {"email_ya_registrado", "peticion_pendiente_password_valida"}},
                    CasoCamino{"NiCuentaNiPeticion",
                               Preparacion::Ninguna,
                               u"Correo o contraseña incorrectos",
                               false,
                               {"email_ya_registrado", "peticion_pendiente_password_valida"}},
                    CasoCamino{"SoloBlancosPasanYVanVacios",
                               Preparacion::Blancos,
                               u"Correo o contraseña incorrectos",
                               false,
                               {"email_ya_registrado", "peticion_pendiente_password_valida"}},
                    CasoCamino{"FalloDelBackend",
                               Preparacion::FalloServidor,
                               u"Error inesperado: ",
                               true,
                               {"email_ya_registrado"}}),
    [](const testing::TestParamInfo<CasoCamino>& info) { return std::string(info.param.caso); });

TEST_F(InicioSesion, CamposVaciosNoLlamanAlBackend)
{
    UtilWidgets::clic(pantalla->botonEntrar());
    UtilWidgets::procesar(100);
    EXPECT_EQ(pantalla->campoCorreo()->error(), u"Ingresa tu correo"_s);
    EXPECT_EQ(pantalla->campoContrasena()->error(), u"Ingresa tu contraseña"_s);
    EXPECT_FALSE(pantalla->ocupado());
    EXPECT_TRUE(llamadas().empty());
    // Intro en un campo envía como el botón: con la contraseña vacía, solo lo dice.
    pantalla->campoCorreo()->setTexto(u"ana@velmora.test"_s);
    UtilWidgets::tecla(pantalla->campoCorreo()->edicion(), Qt::Key_Return);
    UtilWidgets::procesar(100);
    EXPECT_TRUE(pantalla->campoCorreo()->error().isEmpty());
    EXPECT_EQ(pantalla->campoContrasena()->error(), u"Ingresa tu contraseña"_s);
    EXPECT_FALSE(pantalla->ocupado());
    EXPECT_TRUE(llamadas().empty());
}

TEST_F(InicioSesion, ConLaClaveBuenaEntraYOfreceGuardarArribaALaDerecha)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    const std::string correo = correoNuevo("entra");
    servidor.crearUsuario(correo, "Clave-Buena-1", "usuario", "Ana Gil");
    escribir(QString::fromStdString(correo) + u"  "_s, u" Clave-Buena-1"_s);
    // Dos pulsaciones seguidas: la segunda cae en el botón ocupado.
    UtilWidgets::clic(pantalla->botonEntrar());
    UtilWidgets::clic(pantalla->botonEntrar());
    QPointer<LoginScreen> viva(pantalla);
    ASSERT_TRUE(esperarQue(reloj, [this] {
        return base->paginaSuperior() && base->paginaSuperior()->objectName() == u"principal"_s;
    }));
    reloj.avanzar(800ms);
    UtilWidgets::procesar(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(navegador()->enTransicion());
    EXPECT_TRUE(viva.isNull()); // la pantalla de inicio se retiró
    EXPECT_EQ(navegador()->profundidad(), 1);

    SaveCredentialsCard* tarjeta = nullptr;
    for (QWidget* w : navegador()->overlay()->entradas())
        if (auto* t = qobject_cast<SaveCredentialsCard*>(w))
            tarjeta = t;
    ASSERT_TRUE(tarjeta);
    EXPECT_EQ(tarjeta->geometry().topRight(), QPoint(1200 - 16 - 1, 16));
    EXPECT_TRUE(mensajes(navegador()).isEmpty());

    UtilWidgets::procesar(300);
    const Llamadas hechas = llamadas();
    const auto nombres = funciones(hechas);
    EXPECT_EQ(std::count(nombres.begin(), nombres.end(), "email_ya_registrado"), 1);
    EXPECT_EQ(std::count(nombres.begin(), nombres.end(), "registrar_intento_fallido"), 0);
    EXPECT_EQ(std::count(nombres.begin(), nombres.end(), "peticion_pendiente_password_valida"), 0);
    EXPECT_EQ(std::count(nombres.begin(), nombres.end(), "registrar_acceso"), 1);

    // Sin tocarla se va 12 s después de entrar y no guarda nada (el tramo, de un salto: los fotogramas de
    // su respiración no se pintan uno a uno).
    QPointer<SaveCredentialsCard> sigue(tarjeta);
    reloj.saltar(12000ms);
    reloj.avanzar(500ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sigue.isNull());
    EXPECT_TRUE(esperar(CredentialsStorage::listAccounts()).isEmpty());
}

TEST_F(InicioSesion, UnaCuentaYaGuardadaConEsaClaveNoPreguntaYRefrescaNombre)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    const std::string correo = correoNuevo("guardada");
    servidor.crearUsuario(correo, "Clave-Buena-1", "usuario", "Nombre Nuevo");
    const QString email = QString::fromStdString(correo);
    ASSERT_TRUE(esperar(CredentialsStorage::saveAccount(email, u"Clave-Buena-1"_s, u"Nombre Viejo"_s)).ok());
    escribir(email, u"Clave-Buena-1"_s);
    entrar();
    ASSERT_TRUE(esperarQue(reloj, [this] {
        return base->paginaSuperior() && base->paginaSuperior()->objectName() == u"principal"_s;
    }));
    for (QWidget* w : navegador()->overlay()->entradas())
        EXPECT_FALSE(qobject_cast<SaveCredentialsCard*>(w));
    QList<CuentaGuardada> cuentas;
    ASSERT_TRUE(esperarQue(reloj, [&cuentas] {
        cuentas = esperar(CredentialsStorage::listAccounts());
        return cuentas.size() == 1 && cuentas[0].nombre == u"Nombre Nuevo"_s;
    }));
    EXPECT_EQ(cuentas[0].email, email);
    EXPECT_EQ(cuentas[0].password, u"Clave-Buena-1"_s);
}

TEST_F(InicioSesion, LaMismaCuentaConOtraClaveVuelveAPreguntar)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    const std::string correo = correoNuevo("otraclave");
    servidor.crearUsuario(correo, "Clave-Nueva-2");
    const QString email = QString::fromStdString(correo);
    ASSERT_TRUE(esperar(CredentialsStorage::saveAccount(email, u"Clave-Vieja-1"_s)).ok());
    escribir(email, u"Clave-Nueva-2"_s);
    entrar();
    ASSERT_TRUE(esperarQue(reloj, [this] {
        for (QWidget* w : navegador()->overlay()->entradas())
            if (qobject_cast<SaveCredentialsCard*>(w))
                return true;
        return false;
    }));
}

TEST_F(InicioSesion, ListaDeCuentasConFlechasIntroYEscapeSinDarLaVueltaNiTaparLaContrasena)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(
            esperar(CredentialsStorage::saveAccount(u"cuenta%1@velmora.test"_s.arg(i), u"clave%1"_s.arg(i)))
                .ok());
    // Las cuentas se leen al empezar la pantalla: una nueva las ve.
    base = std::make_unique<RaizSinSesion>();
    ASSERT_TRUE(
        esperarQue(reloj, [this] { return base->raiz->pantalla() == OrvaneApp::Pantalla::InicioSesion; }));
    pantalla = qobject_cast<LoginScreen*>(base->paginaSuperior());
    ASSERT_TRUE(pantalla);
    ASSERT_TRUE(esperarQue(reloj, [this] { return pantalla->cuentasGuardadas().size() == 3; }));
    (void)llamadas();

    QLineEdit* edicion = pantalla->campoCorreo()->edicion();
    UtilWidgets::clic(edicion);
    ASSERT_TRUE(pantalla->listaAbierta());
    CuentasGuardadasOverlay* lista = pantalla->listaAbierta();
    // Tan ancha como el correo y alineada con él, a 4 px: encima, o bajo la contraseña si no cabe; nunca
    // sobre la contraseña.
    const QRect correo(pantalla->campoCorreo()->mapTo(navegador(), QPoint(0, 0)),
                       pantalla->campoCorreo()->size());
    const QRect contrasena(pantalla->campoContrasena()->mapTo(navegador(), QPoint(0, 0)),
                           pantalla->campoContrasena()->size());
    const QRect tarjeta = lista->dropdown()->tarjeta().translated(lista->pos());
    EXPECT_EQ(tarjeta.left(), correo.left());
    EXPECT_EQ(tarjeta.width(), correo.width());
    EXPECT_TRUE(tarjeta.bottom() + 1 + 4 == correo.top() || tarjeta.top() == contrasena.bottom() + 1 + 4)
        << tarjeta.top() << " " << tarjeta.bottom();
    EXPECT_FALSE(tarjeta.intersects(contrasena));
    EXPECT_EQ(pantalla->indiceResaltado(), -1);

    // Intro sin nada resaltado cierra la lista y envía el formulario: vacío, solo lo dice.
    UtilWidgets::tecla(edicion, Qt::Key_Return);
    EXPECT_FALSE(pantalla->listaAbierta());
    EXPECT_EQ(pantalla->campoCorreo()->error(), u"Ingresa tu correo"_s);
    EXPECT_TRUE(llamadas().empty());
    reloj.avanzar(200ms);
    UtilWidgets::clic(edicion);
    ASSERT_TRUE(pantalla->listaAbierta());
    lista = pantalla->listaAbierta();
    UtilWidgets::tecla(edicion, Qt::Key_Up);
    EXPECT_EQ(pantalla->indiceResaltado(), 0);
    UtilWidgets::tecla(edicion, Qt::Key_Up);
    EXPECT_EQ(pantalla->indiceResaltado(), 0);
    for (int i = 0; i < 3; ++i)
        UtilWidgets::tecla(edicion, Qt::Key_Down);
    EXPECT_EQ(pantalla->indiceResaltado(), 2);
    EXPECT_EQ(lista->dropdown()->indiceResaltado(), 2);
    // Escape la cierra; abierta otra vez, nada está resaltado.
    UtilWidgets::tecla(edicion, Qt::Key_Escape);
    EXPECT_FALSE(pantalla->listaAbierta());
    reloj.avanzar(200ms);
    UtilWidgets::clic(edicion);
    ASSERT_TRUE(pantalla->listaAbierta());
    lista = pantalla->listaAbierta();
    EXPECT_EQ(pantalla->indiceResaltado(), -1);
    UtilWidgets::tecla(edicion, Qt::Key_Down);
    UtilWidgets::tecla(edicion, Qt::Key_Down);
    EXPECT_EQ(pantalla->indiceResaltado(), 1);
    UtilWidgets::tecla(edicion, Qt::Key_Enter);
    EXPECT_EQ(pantalla->campoCorreo()->texto(), u"cuenta1@velmora.test"_s);
    EXPECT_EQ(pantalla->campoContrasena()->texto(), u"clave1"_s);
    EXPECT_FALSE(pantalla->listaAbierta());
    QPointer<CuentasGuardadasOverlay> cerrandose(lista);
    EXPECT_TRUE(lista->cerrando());
    reloj.avanzar(200ms);
    UtilWidgets::procesar(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cerrandose.isNull());
    EXPECT_EQ(base->paginaSuperior(), pantalla); // elegir no inicia sesión
    UtilWidgets::procesar(100);
    EXPECT_TRUE(llamadas().empty());

    // Una pulsación fuera cierra la lista con su animación.
    UtilWidgets::clic(pantalla->campoCorreo()->edicion());
    ASSERT_TRUE(pantalla->listaAbierta());
    lista = pantalla->listaAbierta();
    QPointer<CuentasGuardadasOverlay> fuera(lista);
    QTest::mouseClick(pantalla, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(pantalla->listaAbierta());
    EXPECT_TRUE(lista->cerrando());
    reloj.avanzar(200ms);
    UtilWidgets::procesar(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fuera.isNull());
}

TEST_F(InicioSesion, QuitarLaUnicaCuentaCierraLaListaYNoVuelveAAbrirse)
{
    ASSERT_TRUE(esperar(CredentialsStorage::saveAccount(u"sola@velmora.test"_s, u"clave"_s)).ok());
    base = std::make_unique<RaizSinSesion>();
    ASSERT_TRUE(
        esperarQue(reloj, [this] { return base->raiz->pantalla() == OrvaneApp::Pantalla::InicioSesion; }));
    pantalla = qobject_cast<LoginScreen*>(base->paginaSuperior());
    ASSERT_TRUE(esperarQue(reloj, [this] { return pantalla->cuentasGuardadas().size() == 1; }));
    UtilWidgets::clic(pantalla->campoCorreo()->edicion());
    CuentasGuardadasOverlay* lista = pantalla->listaAbierta();
    ASSERT_TRUE(lista);
    auto* fila = lista->dropdown()->filas().at(0);
    QTest::mouseClick(fila, Qt::LeftButton, Qt::NoModifier, fila->zonaQuitar().center().toPoint());
    ASSERT_TRUE(esperarQue(
        reloj, [this] { return pantalla->cuentasGuardadas().isEmpty() && !pantalla->listaAbierta(); }));
    EXPECT_TRUE(esperar(CredentialsStorage::listAccounts()).isEmpty());
    EXPECT_TRUE(pantalla->campoCorreo()->texto().isEmpty());
    reloj.avanzar(300ms);
    UtilWidgets::clic(pantalla->campoCorreo()->edicion());
    EXPECT_FALSE(pantalla->listaAbierta());
}

TEST_F(InicioSesion, LosTextosSobrevivenAIrARegistroYRestablecerYVolver)
{
    escribir(u"ana@velmora.test"_s, u"secreto"_s);
    UtilWidgets::clic(pantalla->enlaceRegistro());
    EXPECT_EQ(pantalla->vista(), LoginScreen::LoginView::register_);
    auto* registro = qobject_cast<RegisterBox*>(pantalla->cajaActual());
    ASSERT_TRUE(registro);
    EXPECT_TRUE(registro->campoCorreo()->texto().isEmpty());
    // Entra desde abajo en 700 ms.
    const int yFinal = (pantalla->height() - registro->height()) / 2;
    reloj.avanzar(100ms);
    EXPECT_GT(registro->y(), yFinal);
    reloj.avanzar(650ms);
    EXPECT_NEAR(registro->y(), yFinal, 1);
    EXPECT_FALSE(pantalla->campoCorreo()->isVisible());

    UtilWidgets::clic(registro->botonVolver());
    EXPECT_EQ(pantalla->vista(), LoginScreen::LoginView::login);
    reloj.avanzar(750ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pantalla->campoCorreo()->texto(), u"ana@velmora.test"_s);
    EXPECT_EQ(pantalla->campoContrasena()->texto(), u"secreto"_s);

    UtilWidgets::clic(pantalla->enlaceOlvido());
    EXPECT_EQ(pantalla->vista(), LoginScreen::LoginView::resetPassword);
    auto* restablecer = qobject_cast<ResetPasswordBox*>(pantalla->cajaActual());
    ASSERT_TRUE(restablecer);
    reloj.avanzar(750ms);
    UtilWidgets::clic(restablecer->enlaceVolver());
    reloj.avanzar(750ms);
    EXPECT_EQ(pantalla->vista(), LoginScreen::LoginView::login);
    EXPECT_EQ(pantalla->campoContrasena()->texto(), u"secreto"_s);
}

TEST_F(InicioSesion, SiLaPantallaSeVaAntesDeLaRespuestaNoMuestraNadaNiNavega)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    const std::string correo = correoNuevo("sefue");
    servidor.crearUsuario(correo, "Clave-Buena-1");
    escribir(QString::fromStdString(correo), u"Clave-Mala-1"_s);
    UtilWidgets::clic(pantalla->botonEntrar());
    ASSERT_TRUE(pantalla->ocupado());
    QPointer<LoginScreen> viva(pantalla);
    auto* otra = new QWidget;
    navegador()->reemplazarTodas(otra, Transicion::ninguna());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(viva.isNull());
    // La comprobación previa y el inicio contestan después: nada se ve, nadie navega y, sin
    // pantalla, tampoco se anota el intento.
    Llamadas hechas;
    ASSERT_TRUE(esperarQue(reloj, [this, &hechas] {
        const Llamadas nuevas = llamadas();
        hechas.insert(hechas.end(), nuevas.begin(), nuevas.end());
        return !hechas.empty();
    }));
    UtilWidgets::procesar(1000);
    const Llamadas despues = llamadas();
    hechas.insert(hechas.end(), despues.begin(), despues.end());
    EXPECT_EQ(funciones(hechas), std::vector<std::string>{"email_ya_registrado"});
    EXPECT_TRUE(mensajes(navegador()).isEmpty());
    EXPECT_EQ(base->paginaSuperior(), otra);
}
