// El diálogo de la contraseña de un botón: bueno, malo, cierre tras cinco fallos y su fin en el reloj
// simulado; y el visor que lo pide antes de una acción protegida, con y sin recordar.

#include "ApoyoVisor.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Vivo/Visor/DialogoContrasena.h"
#include "Vivo/Visor/IntentosContrasena.h"

#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DialogoContrasenaTestInterno {

TEST(IntentosContrasenaTest, EsperaEnSegundosRedondeadosHaciaArriba)
{
    RelojFalso reloj;
    IntentosContrasena intentos(&reloj);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(intentos.fallar(u"h"_s));
    EXPECT_EQ(intentos.espera(u"h"_s), 0);
    EXPECT_TRUE(intentos.fallar(u"h"_s));
    EXPECT_EQ(intentos.espera(u"h"_s), 30);
    reloj.avanzar(999ms);
    EXPECT_EQ(intentos.espera(u"h"_s), 30);
    reloj.avanzar(1ms);
    EXPECT_EQ(intentos.espera(u"h"_s), 29);
    reloj.avanzar(29000ms);
    EXPECT_EQ(intentos.espera(u"h"_s), 0);
    // Sin diálogo abierto la cuenta sigue: el siguiente fallo vuelve a cerrar en el acto.
    EXPECT_TRUE(intentos.fallar(u"h"_s));
    EXPECT_EQ(intentos.espera(u"h"_s), 30);
    EXPECT_EQ(intentos.espera(u"otra"_s), 0);
}

TEST(DialogoContrasenaTest, SubtituloSegunLoQueAbre)
{
    EXPECT_EQ(DialogoContrasena::subtitulo(std::nullopt, false), u"Este botón está protegido"_s);
    EXPECT_EQ(DialogoContrasena::subtitulo(u"Manual"_s, true), u"Para abrir «Manual»"_s);
    EXPECT_EQ(DialogoContrasena::subtitulo(u"Planta"_s, false), u"Para entrar en «Planta»"_s);
}

class DialogoContrasenaCierreTest : public ::testing::Test
{
protected:
    void probar(const QString& texto)
    {
        dialogo->campo()->setText(texto);
        dialogo->probar();
    }
    QPushButton* entrar() const { return dialogo->findChild<QPushButton*>(u"entrarContrasena"_s); }

    RelojFalso reloj;
    IntentosContrasena intentos{&reloj};
    ContrasenaBoton contrasena = ContrasenaBoton::crear(u"clave buena"_s, true);
    std::unique_ptr<DialogoContrasena> dialogo =
        std::make_unique<DialogoContrasena>(contrasena, u"Planta"_s, false, &intentos);
};

TEST_F(DialogoContrasenaCierreTest, CuatroFallosAvisanYElQuintoCierraTreintaSegundos)
{
    UtilWidgets::mostrar(dialogo.get());
    for (int i = 1; i <= 4; ++i) {
        probar(u"mala"_s);
        EXPECT_EQ(dialogo->textoError(), u"Contraseña incorrecta"_s) << i;
        EXPECT_TRUE(dialogo->campo()->text().isEmpty());
        EXPECT_TRUE(dialogo->campo()->isEnabled());
        EXPECT_TRUE(dialogo->textoEspera().isEmpty());
    }
    // Escribir borra el error.
    dialogo->campo()->setText(u"m"_s);
    EXPECT_FALSE(dialogo->conError());
    probar(u"mala"_s);
    EXPECT_EQ(dialogo->textoEspera(), u"Demasiados intentos. Prueba otra vez en 30 s."_s);
    EXPECT_TRUE(dialogo->textoError().isEmpty());
    EXPECT_FALSE(dialogo->campo()->isEnabled());
    EXPECT_FALSE(entrar()->isEnabled());
    // Cerrado, ni la buena entra.
    dialogo->campo()->setText(u"clave buena"_s);
    dialogo->probar();
    EXPECT_TRUE(dialogo->isVisible());
    reloj.avanzar(1000ms);
    EXPECT_EQ(dialogo->textoEspera(), u"Demasiados intentos. Prueba otra vez en 29 s."_s);

    // Otro diálogo de la misma huella sigue la cuenta atrás.
    DialogoContrasena otro(contrasena, std::nullopt, false, &intentos);
    EXPECT_TRUE(otro.cerrado());

    reloj.avanzar(29000ms);
    EXPECT_FALSE(dialogo->cerrado());
    EXPECT_TRUE(dialogo->textoEspera().isEmpty());
    EXPECT_FALSE(dialogo->conError());
    EXPECT_TRUE(dialogo->campo()->isEnabled());
    EXPECT_TRUE(entrar()->isEnabled());
    EXPECT_EQ(intentos.fallos(contrasena.huella()), 0);
}

TEST_F(DialogoContrasenaCierreTest, LaBuenaBorraLaCuentaYElCampoVacioNoHaceNada)
{
    UtilWidgets::mostrar(dialogo.get());
    probar(QString());
    EXPECT_FALSE(dialogo->conError());
    EXPECT_EQ(intentos.fallos(contrasena.huella()), 0);
    for (int i = 0; i < 3; ++i)
        probar(u"mala"_s);
    EXPECT_EQ(intentos.fallos(contrasena.huella()), 3);
    probar(u"clave buena"_s);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(intentos.fallos(contrasena.huella()), 0);
}

// El visor dentro de un navegador pide la contraseña en su capa y solo actúa con la buena.
class VisorConContrasenaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DiagramaVisor::Parametros p;
        p.diagrama = ApoyoVisor::documento("ninguna", recordada.aJson().dump(), cadaVez.aJson().dump());
        auto* v = new DiagramaVisor(std::move(p));
        visor = v;
        navegador.empujar(v, Transicion::ninguna());
        UtilWidgets::mostrar(&navegador, QSize(900, 560));
    }
    void pulsar(const QString& id)
    {
        for (const auto& e : visor->pantallaActual()->elementos())
            if (e->id() == id) {
                const auto& b = static_cast<const ElementoBoton&>(*e);
                visor->pulsarBoton(b.accion(), b.contrasena());
            }
    }
    // El abierto (los cerrados pueden seguir un momento como hijos ocultos).
    DialogoContrasena* dialogo() const
    {
        for (auto* d : navegador.findChildren<DialogoContrasena*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Espera el diálogo, teclea y pulsa Intro (o cancela).
    void contestar(const QString& texto)
    {
        ASSERT_TRUE(esperarQue([&] { return dialogo() != nullptr; }));
        EXPECT_TRUE(visor->pidiendoContrasena());
        if (texto.isEmpty()) {
            UtilWidgets::clic(dialogo()->findChild<QPushButton*>(u"cancelarContrasena"_s));
        } else {
            dialogo()->campo()->setText(texto);
            dialogo()->probar();
        }
        ASSERT_TRUE(esperarQue([&] { return !visor->pidiendoContrasena(); }));
        UtilWidgets::procesar(50);
    }

    Navegador navegador;
    QPointer<DiagramaVisor> visor;
    ContrasenaBoton recordada = ContrasenaBoton::crear(u"uno"_s, true);
    ContrasenaBoton cadaVez = ContrasenaBoton::crear(u"dos"_s, false);
};

TEST_F(VisorConContrasenaTest, ConRecordarSePideUnaVezYSinElEnCadaPulsacion)
{
    EXPECT_TRUE(visor->bloqueado(recordada));
    pulsar(u"aC"_s);
    contestar(QString());
    EXPECT_EQ(visor->pantallaActualId(), u"A"_s);
    pulsar(u"aC"_s);
    contestar(u"uno"_s);
    EXPECT_EQ(visor->pantallaActualId(), u"C"_s);
    EXPECT_FALSE(visor->bloqueado(recordada));
    EXPECT_TRUE(visor->pantallasExportables(false).contains(u"C"_s));
    // Ya abierta: sin diálogo.
    visor->volverA({u"A"_s});
    pulsar(u"aC"_s);
    EXPECT_FALSE(visor->pidiendoContrasena());
    EXPECT_EQ(visor->pantallaActualId(), u"C"_s);

    visor->volverA({u"A"_s});
    pulsar(u"aD"_s);
    contestar(u"dos"_s);
    EXPECT_EQ(visor->pantallaActualId(), u"D"_s);
    EXPECT_TRUE(visor->bloqueado(cadaVez));
    visor->volverA({u"A"_s});
    EXPECT_FALSE(visor->pantallasExportables(false).contains(u"D"_s));
    pulsar(u"aD"_s);
    EXPECT_TRUE(esperarQue([&] { return visor->pidiendoContrasena(); }));
    contestar(QString());
}

TEST_F(VisorConContrasenaTest, UnDestinoQueNoExisteSePideComoBotonProtegidoYNoHaceNada)
{
    visor->pulsarBoton(AccionBoton(TipoAccionBoton::irAPantalla, u"borrada"_s), cadaVez);
    ASSERT_TRUE(esperarQue([&] { return dialogo() != nullptr; }));
    const auto* sub = dialogo()->findChild<QLabel*>(u"subtituloContrasena"_s);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->text(), u"Este botón está protegido"_s);
    contestar(u"dos"_s);
    EXPECT_EQ(visor->historial(), QStringList{u"A"_s});
}

// Cinco fallos seguidos en el visor: error, luego la cuenta atrás; con VELMORA_CAPTURAS_VISOR guarda
// las dos vistas en PNG.
TEST_F(VisorConContrasenaTest, CincoFallosCierranElDialogoDelVisor)
{
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_VISOR");
    const auto guardar = [&](const QString& nombre) {
        UtilWidgets::procesar(250);
        if (!carpeta.isEmpty())
            UtilWidgets::guardarCaptura(&navegador, carpeta + u"/"_s + nombre + u".png"_s);
    };
    const ContrasenaBoton propia = ContrasenaBoton::crear(u"tres"_s, true);
    visor->pulsarBoton(AccionBoton(TipoAccionBoton::irAPantalla, u"B"_s), propia);
    ASSERT_TRUE(esperarQue([&] { return dialogo() != nullptr; }));
    dialogo()->campo()->setText(u"mala"_s);
    dialogo()->probar();
    EXPECT_EQ(dialogo()->textoError(), u"Contraseña incorrecta"_s);
    guardar(u"contrasena_error"_s);
    for (int i = 0; i < 4; ++i) {
        dialogo()->campo()->setText(u"mala"_s);
        dialogo()->probar();
    }
    EXPECT_EQ(dialogo()->textoEspera(), u"Demasiados intentos. Prueba otra vez en 30 s."_s);
    guardar(u"contrasena_cierre"_s);
    contestar(QString());
    EXPECT_EQ(visor->historial(), QStringList{u"A"_s});
}

} // namespace DialogoContrasenaTestInterno
