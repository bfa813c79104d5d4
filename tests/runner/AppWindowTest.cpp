/*
 * Opens the application window against a fake engine, then feeds colour-scheme values to the title
 * bar theme. The engine comes from a factory handed to the window and appends each request to a
 * list owned by the test, so the order of calls can be compared as a whole. The window tests build
 * the project, call OpenWindow and, where display matters, wait until the frame is visible. The
 * theme tests check the value conversion on its own, then the live path over D-Bus, which is
 * skipped when there is no session bus.
 */
#include "AppWindow.h"
#include "Esperar.h"
#include "TemaVentana.h"

#include "Plataforma/Canales/Mensajero.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace AppWindowTest {

// Un motor de prueba: anota lo que el programa le pide y da una vista vacía (o ninguna).
class MotorPrueba : public MotorApp
{
public:
    // The list is borrowed, so it has to outlive the engine; the tests declare it before the
    // AppWindow for that reason.
    explicit MotorPrueba(QStringList* llamadas, bool conVista = true)
        : _llamadas(llamadas), _conVista(conVista)
    {}

    bool registrarCapa(const char* nombre) override
    {
        *_llamadas << u"capa "_s % QString::fromUtf8(nombre);
        return true;
    }
    void registrarCanal(const char16_t* nombre, ManejadorMetodos manejador) override
    {
        *_llamadas << u"canal "_s % QString::fromUtf16(nombre);
        // Passing the handler on to the real messenger is what lets a test invoke the channel by
        // name afterwards.
        Mensajero::registrar(QString::fromUtf16(nombre), std::move(manejador));
    }
    QWidget* crearVista(QWidget* ventana) override
    {
        *_llamadas << u"vista "_s % ventana->windowTitle();
        // The request is logged before this check, so an engine that gives no view still leaves
        // its "vista" entry.
        if (!_conVista)
            return nullptr;
        // Created without a parent: the window has to adopt it, which the geometry test checks
        // through parentWidget().
        auto* vista = new QWidget;
        vista->setObjectName(u"vista"_s);
        return vista;
    }

private:
    QStringList* _llamadas;
    bool _conVista;
};

AppWindow::FabricaMotor fabrica(QStringList* llamadas, bool conVista = true)
{
    // Both captures are copies, so the factory may outlive this call, but the list behind the
    // pointer must still exist when the engine is used.
    return [llamadas, conVista](const ProyectoMotor&) -> std::unique_ptr<MotorApp> {
        return std::make_unique<MotorPrueba>(llamadas, conVista);
    };
}

TEST(AppWindow, RegistraLasCapasEnOrdenYDespuesElGrabador)
{
    QStringList llamadas;
    AppWindow ventana(ProyectoMotor::desde(u"/opt/velmora"_s, {}), fabrica(&llamadas));
    ASSERT_TRUE(ventana.OpenWindow(u"Velmora"_s, {10, 10}, {1280, 720}));
    const QStringList esperadas = {
        u"capa enlaces_profundos"_s, u"capa conectividad"_s,       u"capa archivos_soltados"_s,
        u"capa ventanas_extra"_s,    u"capa dialogos_archivo"_s,   u"capa puertos_serie"_s,
        u"capa almacen_seguro"_s,    u"capa reproduccion_video"_s, u"capa pantallas"_s,
        u"capa visor_pdf"_s,         u"capa abrir_url"_s,          u"capa vistas_web"_s,
        u"capa gestion_ventana"_s,   u"capa tamano_ventana"_s,     u"canal velmora/grabador_mp4"_s,
        u"vista Velmora"_s};
    // An exact comparison of 16 entries: 14 layers, the channel and the view. Adding, removing or
    // swapping a layer means changing the list above too.
    EXPECT_EQ(llamadas, esperadas);
    EXPECT_EQ(ventana.proyecto().biblioteca, u"/opt/velmora/data/app.so"_s);
    // El canal registrado responde: un método desconocido, "no implementado".
    auto respuesta = Mensajero::invocar(u"velmora/grabador_mp4"_s, u"otro"_s);
    respuesta.waitForFinished();
    EXPECT_EQ(respuesta.result().tipo, RespuestaMetodo::Tipo::NoImplementado);
    // A known method sent without arguments reaches the recorder's own argument check, so this
    // reply shows that the handler behind the name is the recorder's.
    respuesta = Mensajero::invocar(u"velmora/grabador_mp4"_s, u"fotograma"_s);
    respuesta.waitForFinished();
    EXPECT_EQ(respuesta.result().mensaje, u"faltan argumentos"_s);
    // Un canal que nadie registró tampoco está implementado.
    EXPECT_EQ(Mensajero::invocar(u"velmora/otro"_s, u"iniciar"_s).result().tipo,
              RespuestaMetodo::Tipo::NoImplementado);
}

TEST(AppWindow, OcultaHastaQueLaVistaEstaHechaYLaVistaLlenaLaVentana)
{
    QStringList llamadas;
    AppWindow ventana(ProyectoMotor::desde(u"/opt/velmora"_s, {}), fabrica(&llamadas));
    ASSERT_TRUE(ventana.OpenWindow(u"Velmora"_s, {10, 10}, {1280, 720}));
    QWidget* marco = ventana.ventana();
    ASSERT_NE(marco, nullptr);
    // Checked before waiting for anything, so a window shown directly by OpenWindow would fail
    // here.
    EXPECT_FALSE(marco->isVisible());
    EXPECT_EQ(marco->windowTitle(), u"Velmora"_s);
    EXPECT_EQ(marco->geometry(), QRect(10, 10, 1280, 720));
    ASSERT_TRUE(esperarQue([marco] { return marco->isVisible(); }));
    QWidget* vista = ventana.contenido();
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->parentWidget(), marco);
    EXPECT_EQ(vista->geometry(), marco->rect());
    marco->resize(900, 700);
    // Read straight after the resize, with no wait: the view has to follow at once, not in some
    // later event.
    EXPECT_EQ(vista->geometry(), QRect(0, 0, 900, 700));
}

TEST(AppWindow, SinVistaNoSeAbre)
{
    QStringList llamadas;
    AppWindow ventana(ProyectoMotor::desde(u"/opt/velmora"_s, {}), fabrica(&llamadas, false));
    EXPECT_FALSE(ventana.OpenWindow(u"Velmora"_s, {10, 10}, {1280, 720}));
    // The second case fails one step earlier: the factory itself returns an empty pointer, and
    // OpenWindow must answer false.
    AppWindow sinMotor(ProyectoMotor::desde(u"/opt/velmora"_s, {}),
                       [](const ProyectoMotor&) { return std::unique_ptr<MotorApp>(); });
    EXPECT_FALSE(sinMotor.OpenWindow(u"Velmora"_s, {10, 10}, {1280, 720}));
    // One full attempt logs 16 entries, and the second window has no access to this list, so more
    // than 16 would mean that requests were repeated after the view failed.
    EXPECT_FALSE(llamadas.contains(u"capa enlaces_profundos"_s) && llamadas.size() > 16);
}

TEST(AppWindow, CerrarConSalidaPedidaTerminaElBucleConCero)
{
    QStringList llamadas;
    AppWindow ventana(ProyectoMotor::desde(u"/opt/velmora"_s, {}), fabrica(&llamadas));
    ASSERT_TRUE(ventana.OpenWindow(u"Velmora"_s, {10, 10}, {1280, 720}));
    ventana.SetQuitWhenClosed(true);
    ASSERT_TRUE(esperarQue([&ventana] { return ventana.ventana()->isVisible(); }));
    // The close is queued so that it runs once exec() is turning; closed earlier, there would be
    // no loop to end and exec() would have nothing to stop it. The window as context drops the
    // timer if the window dies first.
    QTimer::singleShot(0, ventana.ventana(), [&ventana] { ventana.ventana()->close(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Called on a frame the user has already closed, and it must still leave the pointer null.
    ventana.CloseWindow();
    EXPECT_EQ(ventana.ventana(), nullptr);
}

// Valor del portal y la barra que resulta: oscura, clara o sin cambio.
struct CasoTema
{
    const char* nombre;
    QVariant valor;
    std::optional<bool> oscura;
};

// GoogleTest finds this overload through the namespace of the type and prints the case name
// instead of raw bytes.
void PrintTo(const CasoTema& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class TemaDelPortal : public testing::TestWithParam<CasoTema>
{
};

TEST_P(TemaDelPortal, DaLaBarra)
{
    EXPECT_EQ(TemaVentana::oscuraDe(GetParam().valor), GetParam().oscura);
}

// The type counts as much as the number: 1u gives dark, while a signed 1 gives no change. 0, no
// preference, gives light and not "no change". A value wrapped in a D-Bus variant is unwrapped
// first.
INSTANTIATE_TEST_SUITE_P(
    Tema, TemaDelPortal,
    testing::Values(CasoTema{"Oscuro", QVariant(1u), true}, CasoTema{"Claro", QVariant(2u), false},
                    CasoTema{"SinPreferencia", QVariant(0u), false},
                    CasoTema{"Envuelto", QVariant::fromValue(QDBusVariant(QVariant(1u))), true},
                    CasoTema{"NoEsUint32", QVariant(1), std::nullopt},
                    CasoTema{"Texto", QVariant(u"dark"_s), std::nullopt},
                    CasoTema{"SinValor", QVariant(), std::nullopt}),
    [](const testing::TestParamInfo<CasoTema>& info) { return std::string(info.param.nombre); });

// Portal de escritorio de prueba en el bus de sesión, con un nombre propio de este proceso.
class PortalPrueba : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint esquema = 1;

public slots:
    QDBusVariant Read(const QString& espacio, const QString& clave)
    {
        // The value is wrapped twice, so the reply still holds a variant inside a variant, as in
        // the "Envuelto" case of the table.
        if (espacio == u"org.freedesktop.appearance"_s && clave == u"color-scheme"_s)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(esquema))));
        return QDBusVariant(QVariant());
    }
};

TEST(TemaVentana, SigueElEsquemaDelPortalYSusCambios)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "sin bus de sesión";
    // The process id keeps parallel runs from claiming the same name, and the "p" is there because
    // no part of a bus name may begin with a digit.
    const QString servicio =
        u"org.velmora.PortalPrueba.p"_s % QString::number(QCoreApplication::applicationPid());
    PortalPrueba portal;
    ASSERT_TRUE(bus.registerService(servicio));
    ASSERT_TRUE(
        bus.registerObject(u"/org/freedesktop/portal/desktop"_s, &portal, QDBusConnection::ExportAllSlots));

    QWidget ventana;
    // The service and the object are registered before this call, so the first query finds a
    // portal that answers 1, dark.
    TemaVentana::seguir(&ventana, servicio);
    EXPECT_TRUE(esperarQue([&ventana] { return TemaVentana::aplicado(&ventana) == true; }));
    // El aviso de cambio del portal: la barra pasa a clara.
    QDBusMessage cambio = QDBusMessage::createSignal(
        u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.portal.Settings"_s, u"SettingChanged"_s);
    cambio << u"org.freedesktop.appearance"_s << u"color-scheme"_s << QVariant::fromValue(QDBusVariant(2u));
    ASSERT_TRUE(bus.send(cambio));
    // Comparing the optional with false holds only if it contains false; an empty one does not
    // pass as light.
    EXPECT_TRUE(esperarQue([&ventana] { return TemaVentana::aplicado(&ventana) == false; }));
    // The session connection is shared by the whole process, so the name would otherwise stay
    // taken after this test.
    bus.unregisterObject(u"/org/freedesktop/portal/desktop"_s);
    bus.unregisterService(servicio);
}

TEST(TemaVentana, SinPortalLaBarraNoCambia)
{
    QWidget ventana;
    // No process owns this name, so no value arrives and the state stays empty, which is neither
    // light nor dark.
    TemaVentana::seguir(&ventana, u"org.velmora.NoHayPortal"_s);
    EXPECT_EQ(TemaVentana::aplicado(&ventana), std::nullopt);
}

} // namespace AppWindowTest

#include "AppWindowTest.moc"
