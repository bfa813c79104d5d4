// "Proteger con contraseña": la objeción a los dos textos, y el diálogo tecleado como una persona (sin
// mensaje antes del primer intento, el de la contraseña corta primero, las diferencias de un espacio, una
// mayúscula o un acento, la corrección que quita el mensaje en el acto, Intro en el segundo campo, ver y
// ocultar los dos a la vez, el texto devuelto tal cual) con un registro que muestra que el texto no aparece
// en ninguna línea.

#include "RegistroQt.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/ContrasenaDialogo.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Propiedades::DialogoNueva;

namespace ContrasenaDialogoTestInterno {

// Teclea `texto` carácter a carácter (también los que no tienen tecla propia, como los acentuados).
void escribir(QWidget* campo, const QString& texto)
{
    for (QChar ch : texto) {
        QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(campo, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(campo, &soltada);
    }
}

} // namespace ContrasenaDialogoTestInterno

TEST(ProblemaContrasena, CortaPrimeroYComparacionExacta)
{
    using Propiedades::_problema;
    const QString corta = u"Al menos 3 caracteres"_s;
    const QString distintas = u"No coinciden"_s;
    struct Caso
    {
        QString primera, segunda;
        std::optional<QString> problema;
    };
    const Caso casos[] = {
        {u""_s, u""_s, corta},
        {u"ab"_s, u"ab"_s, corta},
        {u"ab"_s, u"xyz"_s, corta},
        {u"   "_s, u"   "_s, std::nullopt},
        // Un carácter fuera del plano básico cuenta dos unidades: con otro, tres.
        {u"🔑a"_s, u"🔑a"_s, std::nullopt},
        {u"clave"_s, u"clave "_s, distintas},
        {u"Clave"_s, u"clave"_s, distintas},
        {u"cámara"_s, u"camara"_s, distintas},
        {u"clave"_s, u"clave"_s, std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(_problema(c.primera, c.segunda), c.problema) << c.primera.toStdString();
}

class DialogoContrasenaNueva : public testing::Test
{
protected:
    void SetUp() override
    {
        navegador.empujar(new QWidget);
        UtilWidgets::mostrar(&navegador, QSize(900, 700));
        QApplication::setActiveWindow(&navegador);
        // Lo de depuración de la aplicación también llega al registro de la prueba.
        QLoggingCategory::setFilterRules(u"*.debug=true\nqt.*.debug=false"_s);
    }
    void TearDown() override
    {
        while (navegador.rutaSuperior() && navegador.rutaSuperior()->esModal()) {
            navegador.sacar();
            pasar(320ms);
        }
        pasar(320ms);
        QLoggingCategory::setFilterRules(QString());
    }
    void pasar(std::chrono::milliseconds ms)
    {
        for (; ms > 0ms; ms -= std::min(ms, 16ms)) {
            reloj.saltar(std::min(ms, 16ms));
            UtilWidgets::procesar();
        }
    }
    struct Respuesta
    {
        bool terminada = false;
        std::optional<QString> valor;
    };
    static QCoro::Task<> abrir(QWidget* contexto, std::shared_ptr<Respuesta> r)
    {
        r->valor = co_await elegirContrasena(contexto);
        r->terminada = true;
    }
    DialogoNueva* abrirDialogo()
    {
        respuesta = std::make_shared<Respuesta>();
        tarea = std::make_unique<QCoro::Task<>>(abrir(navegador.rutaSuperior()->pagina(), respuesta));
        pasar(320ms);
        return navegador.findChild<DialogoNueva*>();
    }
    void proteger()
    {
        UtilWidgets::clic(navegador.findChild<BotonDialogoPrincipal*>(u"protegerContrasenaNueva"_s));
        pasar(320ms);
    }

    RelojFalso reloj;
    Navegador navegador;
    std::shared_ptr<Respuesta> respuesta;
    std::unique_ptr<QCoro::Task<>> tarea;
};

TEST_F(DialogoContrasenaNueva, TecleadoEIntentos)
{
    RegistroQt registro;
    // Lo que se teclea en cada campo, si se intenta aceptar (con "Proteger" o con Intro en el segundo) y el
    // mensaje que se ve después; al final, lo que devuelve el diálogo.
    struct Paso
    {
        QString primero, segundo;
        enum
        {
            nada,
            boton,
            intro
        } intento = nada;
        std::optional<QString> mensaje;
    };
    struct Caso
    {
        const char* nombre;
        QList<Paso> pasos;
        std::optional<QString> devuelve;
    };
    const QString corta = u"Al menos 3 caracteres"_s;
    const QString distintas = u"No coinciden"_s;
    const QList<Caso> casos = {
        {"sin mensaje antes del primer intento",
         {{u"ab"_s, u"xyz"_s, Paso::nada, std::nullopt}, {u""_s, u""_s, Paso::boton, corta}},
         std::nullopt},
        {"vacía", {{u""_s, u""_s, Paso::boton, corta}}, std::nullopt},
        {"dos caracteres iguales", {{u"ab"_s, u"ab"_s, Paso::intro, corta}}, std::nullopt},
        {"espacio al final", {{u"Frio-7"_s, u"Frio-7 "_s, Paso::boton, distintas}}, std::nullopt},
        {"mayúscula", {{u"Camara"_s, u"camara"_s, Paso::boton, distintas}}, std::nullopt},
        {"acento", {{u"cámara"_s, u"camara"_s, Paso::boton, distintas}}, std::nullopt},
        {"la corrección quita el mensaje en el acto",
         {{u"sótano"_s, u"sótan"_s, Paso::boton, distintas},
          {u""_s, u"o"_s, Paso::nada, std::nullopt},
          {u""_s, u"!"_s, Paso::nada, distintas},
          {u""_s, u""_s, Paso::nada, distintas}},
         std::nullopt},
        {"tal cual, espacios incluidos",
         {{u" dos  espacios "_s, u" dos  espacios "_s, Paso::intro, {}}},
         u" dos  espacios "_s},
    };
    QStringList tecleados;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DialogoNueva* d = abrirDialogo();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), d->campo());
        EXPECT_FALSE(d->textoError().has_value());
        bool cerrado = false;
        for (const Paso& p : c.pasos) {
            ASSERT_FALSE(cerrado);
            if (!p.primero.isEmpty())
                ContrasenaDialogoTestInterno::escribir(d->campo(), p.primero);
            if (!p.segundo.isEmpty())
                ContrasenaDialogoTestInterno::escribir(d->repetida(), p.segundo);
            tecleados << p.primero << p.segundo;
            if (p.intento == Paso::boton)
                proteger();
            else if (p.intento == Paso::intro) {
                UtilWidgets::tecla(d->repetida(), Qt::Key_Return);
                pasar(320ms);
            }
            cerrado = respuesta->terminada;
            if (cerrado)
                break;
            EXPECT_EQ(d->textoError(), p.mensaje);
            EXPECT_EQ(d->error()->isVisibleTo(d), p.mensaje.has_value());
            if (p.mensaje)
                EXPECT_EQ(d->error()->text(), *p.mensaje);
        }
        if (!c.devuelve) {
            // Un intento rechazado deja el diálogo abierto y los textos como estaban.
            EXPECT_FALSE(respuesta->terminada);
            UtilWidgets::clic(navegador.findChild<BotonDialogoSecundario*>(u"cancelarContrasenaNueva"_s));
            pasar(320ms);
        }
        ASSERT_TRUE(respuesta->terminada);
        EXPECT_EQ(respuesta->valor, c.devuelve);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(navegador.findChild<DialogoNueva*>(), nullptr);
    }
    // Ninguna línea del registro lleva lo tecleado.
    for (const QString& linea : RegistroQt::lineas())
        for (const QString& t : tecleados)
            if (t.trimmed().size() >= 3)
                EXPECT_FALSE(linea.contains(t.trimmed())) << linea.toStdString();
}

TEST_F(DialogoContrasenaNueva, VerYOcultarCambiaLosDosCampos)
{
    DialogoNueva* d = abrirDialogo();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->campo()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d->repetida()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d->ojo()->toolTip(), u"Ver"_s);
    const IconoMaterial oculto = d->ojo()->icono();
    UtilWidgets::clic(d->ojo());
    EXPECT_EQ(d->campo()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(d->repetida()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(d->ojo()->toolTip(), u"Ocultar"_s);
    EXPECT_NE(d->ojo()->icono(), oculto);
    UtilWidgets::clic(d->ojo());
    EXPECT_EQ(d->campo()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d->repetida()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d->ojo()->icono(), oculto);
    // Oculto, cada carácter se ve como "•".
    EXPECT_EQ(d->campo()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, d->campo()),
              0x2022);
}
