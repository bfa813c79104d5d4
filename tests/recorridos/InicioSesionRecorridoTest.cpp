// El inicio de sesión en manos de una persona: guardar la cuenta en un llavero nuevo y leerla de él, otra
// persona que escribe su correo con una cuenta guardada y entra con la suya, la lista de cuentas que se
// filtra, se cierra con Escape y nunca tapa la contraseña, e Intro (también el del teclado numérico) que
// envía el formulario.

#include "Recorrido.h"

#include "Main/InicioSesion/CampoLogin.h"
#include "Main/InicioSesion/CredentialsStorage.h"
#include "Main/InicioSesion/CuentasGuardadasOverlay.h"
#include "Main/InicioSesion/EfectoTransformado.h"
#include "Main/InicioSesion/LoginScreen.h"
#include "Main/InicioSesion/SaveCredentialsCard.h"
#include "OrvaneApp.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "Esperar.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace InicioSesionRecorridoTest {

class InicioSesionRecorrido : public Recorrido::Prueba
{
protected:
    LoginScreen* pantalla() const { return qobject_cast<LoginScreen*>(deClase("LoginScreen")); }

    void esperarPantalla()
    {
        ASSERT_TRUE(esperarQue([&] { return pantalla() && !pantalla()->enTransicion(); }))
            << "no llega la pantalla de inicio de sesión";
        asentar();
    }

    // El correo de la sesión abierta en el backend.
    static QString correoSesion()
    {
        ClienteBackend* cliente = ClienteBackend::instancia();
        if (!cliente || !cliente->auth()->sesionActual())
            return {};
        const auto usuario = cliente->auth()->usuarioActual();
        return QString::fromStdString(usuario.value("email", std::string()));
    }

    void esperarPrincipal()
    {
        ASSERT_TRUE(esperarQue([&] { return deClase("PrincipalScreen") && !deClase("LoginScreen"); }))
            << "no se llega a la pantalla principal";
    }

    SaveCredentialsCard* esperarTarjeta()
    {
        SaveCredentialsCard* tarjeta = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            tarjeta = ventana()->findChild<SaveCredentialsCard*>();
            return tarjeta && Recorrido::seVe(tarjeta);
        })) << "no se ofrece guardar las credenciales";
        return tarjeta;
    }

    void cerrarSesion()
    {
        ASSERT_NO_FATAL_FAILURE(irAPestana(u"Ajustes"_s));
        QWidget* boton = nullptr;
        ASSERT_TRUE(esperarQue([&] { return (boton = llamado(u"botonSesion"_s)) != nullptr; }));
        asentar();
        clic(boton);
        ASSERT_NO_FATAL_FAILURE(esperarPantalla());
    }

    void escribirEn(CampoLogin* campo, const QString& texto)
    {
        clic(campo->edicion());
        teclear(texto);
    }
};

// Un administrador entra en un llavero sin nada y pulsa "Guardar" en cuanto ve la tarjeta, como una
// persona: la cuenta queda en el llavero. Sale, y un técnico escribe su correo en el mismo equipo: la
// lista de la cuenta guardada no tapa la contraseña, se cierra con Escape y al pasar a la contraseña, se
// filtra con lo que se escribe, y la sesión que se abre es la del técnico.
TEST_F(InicioSesionRecorrido, ConUnaCuentaGuardadaOtraPersonaEntraConLaSuya)
{
    const auto admin = Recorrido::administrador();
    const auto tecnico = Recorrido::tecnico();
    ASSERT_TRUE(esperar(CredentialsStorage::listAccounts()).isEmpty());
    ASSERT_NO_FATAL_FAILURE(esperarPantalla());
    ASSERT_NO_FATAL_FAILURE(escribirEn(pantalla()->campoCorreo(), admin.correo));
    ASSERT_NO_FATAL_FAILURE(escribirEn(pantalla()->campoContrasena(), admin.clave));
    clicEn(u"Iniciar sesión"_s);
    // "Guardar" en cuanto la tarjeta se ve entera, aún acabando de entrar: no se pierde. Hasta que llega
    // la tarjeta el reloj del proyecto no corre, así que su entrada está donde se deja.
    SaveCredentialsCard* tarjeta = nullptr;
    QElapsedTimer espera;
    espera.start();
    while (!(tarjeta = ventana()->findChild<SaveCredentialsCard*>()) && espera.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(tarjeta) << "no se ofrece guardar las credenciales";
    avanzar(420ms);
    ASSERT_GE(tarjeta->efecto()->opacidad(), 0.99);
    ASSERT_EQ(tarjeta->fase(), SaveCredentialsCard::Fase::entrando);
    clic(tarjeta, tarjeta->zonaGuardar().center().toPoint());
    QPointer<SaveCredentialsCard> vigilada(tarjeta);
    ASSERT_TRUE(esperarQue([&] { return !vigilada || vigilada->guardado(); }, 15000))
        << "«Guardar» no guardó: fase " << (vigilada ? static_cast<int>(vigilada->fase()) : -1);
    ASSERT_TRUE(vigilada && vigilada->guardado());
    captura(u"credenciales_guardadas"_s);
    // Leído del llavero, no de la tarjeta.
    const auto guardadas = esperar(CredentialsStorage::listAccounts());
    ASSERT_EQ(guardadas.size(), 1);
    EXPECT_EQ(guardadas[0].email, admin.correo);
    EXPECT_EQ(guardadas[0].password, admin.clave);
    ASSERT_TRUE(esperarQue([&] { return !vigilada; }, 10000)) << "la tarjeta no se va tras guardar";
    ASSERT_NO_FATAL_FAILURE(esperarPrincipal());
    EXPECT_EQ(correoSesion(), admin.correo);

    ASSERT_NO_FATAL_FAILURE(cerrarSesion());
    ASSERT_TRUE(esperarQue([&] { return pantalla()->cuentasCargadas(); }));
    CampoLogin* correo = pantalla()->campoCorreo();
    CampoLogin* contrasena = pantalla()->campoContrasena();

    // La lista se abre con la cuenta guardada, sin tapar la contraseña, y Escape la cierra.
    clic(correo->edicion());
    ASSERT_TRUE(esperarQue([&] { return pantalla()->listaAbierta() != nullptr; }));
    asentar();
    auto tapaContrasena = [&] {
        CuentasGuardadasOverlay* lista = pantalla()->listaAbierta();
        if (!lista || !lista->isVisible())
            return false;
        const QRect tarjetaLista(lista->mapTo(ventana(), lista->dropdown()->tarjeta().topLeft()),
                                 lista->dropdown()->tarjeta().size());
        const QRect campo(contrasena->mapTo(ventana(), QPoint()), contrasena->size());
        return tarjetaLista.intersects(campo);
    };
    EXPECT_FALSE(tapaContrasena()) << "la lista tapa el campo de la contraseña";
    comprobarFotograma(u"lista_abierta"_s);
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(esperarQue([&] { return pantalla()->listaAbierta() == nullptr; }, 3000))
        << "Escape no cierra la lista";

    // Pasar a la contraseña con el tabulador también la cierra.
    clic(correo->edicion());
    ASSERT_TRUE(esperarQue([&] { return pantalla()->listaAbierta() != nullptr; }));
    asentar();
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(esperarQue([&] { return contrasena->edicion()->hasFocus(); }, 3000));
    ASSERT_TRUE(esperarQue([&] { return pantalla()->listaAbierta() == nullptr; }, 3000))
        << "la lista sigue abierta con el foco en la contraseña";

    // Se abre de nuevo; lo que se escribe la filtra: con el correo del técnico no queda ninguna.
    clic(correo->edicion());
    ASSERT_TRUE(esperarQue([&] { return pantalla()->listaAbierta() != nullptr; }));
    teclear(tecnico.correo.left(3));
    EXPECT_TRUE(!pantalla()->listaAbierta() || pantalla()->listaAbierta()->dropdown()->filas().isEmpty())
        << "con «" << tecnico.correo.left(3).toStdString()
        << "» escrito, la lista sigue ofreciendo otra cuenta";
    teclear(tecnico.correo.mid(3));
    asentar();
    EXPECT_TRUE(pantalla()->listaAbierta() == nullptr || !pantalla()->listaAbierta()->isVisible())
        << "la lista sigue abierta con un correo que no casa con ninguna cuenta";
    EXPECT_FALSE(tapaContrasena());

    // Donde se ve la contraseña, un clic; y su contraseña.
    clicVentana(contrasena->edicion()->mapTo(ventana(), contrasena->edicion()->rect().center()));
    ASSERT_TRUE(esperarQue([&] { return contrasena->edicion()->hasFocus(); }, 3000))
        << "el clic donde está la contraseña no le da el foco";
    teclear(tecnico.clave);
    asentar();
    EXPECT_EQ(correo->texto(), tecnico.correo);
    EXPECT_EQ(contrasena->texto(), tecnico.clave);
    comprobarFotograma(u"tecnico_escrito"_s);
    clicEn(u"Iniciar sesión"_s);
    ASSERT_NO_FATAL_FAILURE(esperarPrincipal());
    EXPECT_EQ(correoSesion(), tecnico.correo);
}

// Intro en la contraseña e Intro del teclado numérico en el correo envían el formulario; sin contraseña,
// Intro solo dice que falta.
TEST_F(InicioSesionRecorrido, IntroEnviaElFormulario)
{
    const auto tecnico = Recorrido::tecnico();
    struct Caso
    {
        bool enCorreo;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    };
    const Caso casos[] = {{false, Qt::Key_Return, Qt::NoModifier}, {true, Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.enCorreo ? "Intro del teclado numérico en el correo" : "Intro en la contraseña");
        ASSERT_NO_FATAL_FAILURE(esperarPantalla());
        CampoLogin* correo = pantalla()->campoCorreo();
        CampoLogin* contrasena = pantalla()->campoContrasena();
        ASSERT_NO_FATAL_FAILURE(escribirEn(correo, tecnico.correo));
        // Sin contraseña: el aviso bajo el campo y nada más.
        clic(contrasena->edicion());
        tecla(caso.tecla, caso.modificadores);
        asentar();
        EXPECT_EQ(contrasena->error(), u"Ingresa tu contraseña"_s);
        EXPECT_FALSE(pantalla()->ocupado());
        teclear(tecnico.clave);
        if (caso.enCorreo)
            clic(correo->edicion());
        tecla(caso.tecla, caso.modificadores);
        ASSERT_NO_FATAL_FAILURE(esperarPrincipal());
        EXPECT_EQ(correoSesion(), tecnico.correo);
        SaveCredentialsCard* tarjeta = esperarTarjeta();
        ASSERT_TRUE(tarjeta);
        ASSERT_TRUE(esperarQue([&] { return tarjeta->fase() == SaveCredentialsCard::Fase::visible; }));
        QPointer<SaveCredentialsCard> vigilada(tarjeta);
        clic(tarjeta, tarjeta->zonaNoGracias().center().toPoint());
        ASSERT_TRUE(esperarQue([&] { return !vigilada; }));
        if (caso.enCorreo)
            break;
        ASSERT_NO_FATAL_FAILURE(cerrarSesion());
    }
}

} // namespace InicioSesionRecorridoTest
