// Los avisos como notificaciones del escritorio, contra un servidor de notificaciones en un bus de D-Bus
// propio: lo que lleva cada Notify (título, cuerpo, pistas, acciones con y sin enlace), la insignia dibujada
// una vez por tipo y color en la caché propia del usuario, la pulsación que abre el enlace o lo deja
// pendiente, un servidor sin acciones y ningún servidor.

#include "BusNotificaciones.h"
#include "Esperar.h"

#include "Main/Notificaciones/Aviso.h"
#include "Main/Notificaciones/NotificacionesServicio.h"
#include "Main/Notificaciones/PresentacionAviso.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Sistema/NotificadorEscritorio.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>

#include <iostream>

#include <unistd.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace NotificacionesEscritorioTest {

const QStringList capacidadesCompletas{u"actions"_s, u"body"_s, u"body-markup"_s, u"icon-static"_s};

DatosAviso datos(const char* fila)
{
    auto d = DatosAviso::desdeFila(Json::parse(fila));
    EXPECT_TRUE(d.ok());
    return d.ok() ? d.valor() : DatosAviso();
}

class NotificacionesEscritorio : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_cache.isValid());
        _cacheAnterior = qEnvironmentVariable("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", _cache.path().toUtf8());
        _bus = std::make_unique<BusPrivado>();
        ASSERT_TRUE(_bus->conectado()) << "no arranca dbus-daemon";
    }
    void TearDown() override
    {
        _servidor.reset();
        _bus.reset();
        qputenv("XDG_CACHE_HOME", _cacheAnterior.toUtf8());
    }
    void arrancarServidor(QStringList capacidades = capacidadesCompletas)
    {
        _servidor = std::make_unique<ServidorNotificacionesFalso>(*_bus, std::move(capacidades));
        ASSERT_TRUE(_servidor->registrado());
    }
    Resultado<quint32, QString> pintar(NotificadorEscritorio& n, const DatosAviso& d)
    {
        return esperar(PresentacionAviso::pintarAviso(&n, d));
    }
    QString carpetaInsignias() const { return _cache.path() + u"/Velmora/avisos"_s; }

    QTemporaryDir _cache;
    QString _cacheAnterior;
    std::unique_ptr<BusPrivado> _bus;
    std::unique_ptr<ServidorNotificacionesFalso> _servidor;
};

TEST_F(NotificacionesEscritorio, UnaAlarmaConEnlaceLlevaSuInstalacionSuResumenSuInsigniaYSusBotones)
{
    ASSERT_NO_FATAL_FAILURE(arrancarServidor());
    NotificadorEscritorio notificador(_bus->cliente());
    // Textos de fuera con signos de marcas: llegan como texto, escapados para un servidor que las lee.
    const auto d = datos(R"({"id":40,"tipo":"alarma","severidad":"high","enlace_id":7,"instalacion_id":3,
        "datos":{"encabezado":"Alarma <b>alta</b>","instalacion":"Súper & Co","lineas":["Cámara 1 · 9 °C","Puerta"]}})");
    const auto r = pintar(notificador, d);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // Preguntar de nuevo da lo mismo (lo guardado no se gasta al darlo).
    EXPECT_EQ(esperar(notificador.capacidades()).valor(), capacidadesCompletas);
    ASSERT_EQ(_servidor->recibidas.size(), 1);
    const auto& n = _servidor->recibidas.first();
    EXPECT_EQ(n.aplicacion, u"Velmora Technology"_s);
    EXPECT_EQ(n.titulo, u"Súper & Co"_s);
    EXPECT_EQ(n.cuerpo, u"Alarma &lt;b&gt;alta&lt;/b&gt;\nCámara 1 · 9 °C · Puerta"_s);
    EXPECT_EQ(n.reemplaza, 0u);
    EXPECT_EQ(n.acciones, (QStringList{u"default"_s, u"Ver alarmas"_s, u"abrir"_s, u"Ver alarmas"_s}));
    EXPECT_EQ(n.pistas.value(u"urgency"_s).toInt(), 2) << "el rojo va como crítica";
    const QString imagen = n.pistas.value(u"image-path"_s).toString();
    EXPECT_EQ(QFileInfo(imagen).absolutePath(), carpetaInsignias());
    EXPECT_EQ(QFileInfo(imagen).fileName(), u"velmora_aviso_alarma_ffbe2918.png"_s);
    const QImage insignia(imagen);
    ASSERT_FALSE(insignia.isNull());
    EXPECT_EQ(insignia.size(), QSize(96, 96));
    EXPECT_EQ(qAlpha(insignia.pixel(1, 1)), 0) << "fuera del disco es transparente";
    EXPECT_EQ(qAlpha(insignia.pixel(48, 90)), 255);
    // La carpeta de las insignias es solo del usuario.
    EXPECT_EQ(QFileInfo(carpetaInsignias()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(NotificacionesEscritorio, SinEnlaceNoHayBotonesYUnResueltoVaNormalConVerInstalacion)
{
    ASSERT_NO_FATAL_FAILURE(arrancarServidor());
    NotificadorEscritorio notificador(_bus->cliente());
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":1,"tipo":"breve","titulo":"Sin datos"})")).ok());
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":2,"tipo":"resuelta","enlace_id":4,"titulo":"Ok"})")).ok());
    ASSERT_EQ(_servidor->recibidas.size(), 2);
    EXPECT_TRUE(_servidor->recibidas[0].acciones.isEmpty());
    EXPECT_EQ(_servidor->recibidas[0].cuerpo, u"Sin datos"_s) << "sin líneas, solo la cabecera";
    EXPECT_EQ(_servidor->recibidas[1].acciones,
              (QStringList{u"default"_s, u"Ver instalación"_s, u"abrir"_s, u"Ver instalación"_s}));
    EXPECT_EQ(_servidor->recibidas[1].pistas.value(u"urgency"_s).toInt(), 1);
}

TEST_F(NotificacionesEscritorio, LaInsigniaSeDibujaUnaVezPorTipoYColorYSeReusa)
{
    ASSERT_NO_FATAL_FAILURE(arrancarServidor());
    NotificadorEscritorio notificador(_bus->cliente());
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":1,"tipo":"alarma","severidad":"critical"})")).ok());
    const QString ruta = _servidor->recibidas.last().pistas.value(u"image-path"_s).toString();
    // Una marca en el fichero: si se dibujara de nuevo, se perdería.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("marca");
    f.close();
    const qint64 tamano = QFileInfo(ruta).size();
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":2,"tipo":"alarma","severidad":"high"})")).ok());
    EXPECT_EQ(_servidor->recibidas.last().pistas.value(u"image-path"_s).toString(), ruta);
    EXPECT_EQ(QFileInfo(ruta).size(), tamano);
    // Otro color del mismo tipo, otra insignia.
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":3,"tipo":"alarma","severidad":"low"})")).ok());
    EXPECT_EQ(QFileInfo(_servidor->recibidas.last().pistas.value(u"image-path"_s).toString()).fileName(),
              u"velmora_aviso_alarma_ff6b6b6b.png"_s);
    EXPECT_EQ(QDir(carpetaInsignias()).entryList(QDir::Files).size(), 2);
}

TEST_F(NotificacionesEscritorio, UnaCarpetaQueOtrosPuedenTocarNoSeUsaYLaNotificacionVaSinImagen)
{
    ASSERT_NO_FATAL_FAILURE(arrancarServidor());
    ASSERT_TRUE(QDir().mkpath(carpetaInsignias()));
    // Una insignia plantada por otro con el nombre esperado, en una carpeta abierta a todos.
    QFile::setPermissions(carpetaInsignias(), QFile::Permissions(0x7777));
    QFile plantada(carpetaInsignias() + u"/velmora_aviso_alarma_ffbe2918.png"_s);
    ASSERT_TRUE(plantada.open(QIODevice::WriteOnly));
    plantada.close();
    EXPECT_FALSE(Carpetas::cachePropia(u"avisos"_s).has_value());
    NotificadorEscritorio notificador(_bus->cliente());
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":1,"severidad":"critical"})")).ok());
    EXPECT_FALSE(_servidor->recibidas.last().pistas.contains(u"image-path"_s));
    // Con otro dueño (solo se puede probar como administrador), tampoco.
    if (::getuid() == 0) {
        QFile::setPermissions(carpetaInsignias(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(::chown(QFile::encodeName(carpetaInsignias()).constData(), 65534, 65534), 0);
        EXPECT_FALSE(Carpetas::cachePropia(u"avisos"_s).has_value());
    }
}

TEST_F(NotificacionesEscritorio, ElMismoAvisoOtraVezReemplazaSuNotificacion)
{
    ASSERT_NO_FATAL_FAILURE(arrancarServidor());
    NotificadorEscritorio notificador(_bus->cliente());
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":9,"titulo":"Primera"})")).ok());
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":9,"titulo":"Segunda"})")).ok());
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":10,"titulo":"Otra"})")).ok());
    ASSERT_EQ(_servidor->recibidas.size(), 3);
    EXPECT_EQ(_servidor->recibidas[1].reemplaza, _servidor->recibidas[0].id);
    EXPECT_EQ(_servidor->recibidas[2].reemplaza, 0u);
    EXPECT_EQ(_servidor->preguntasCapacidades, 1) << "las capacidades se preguntan una vez";
}

TEST_F(NotificacionesEscritorio, UnServidorSinAccionesNoRecibeBotonesNiCuerpoEscapado)
{
    ASSERT_NO_FATAL_FAILURE(arrancarServidor({u"body"_s}));
    NotificadorEscritorio notificador(_bus->cliente());
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":1,"enlace_id":3,"titulo":"a < b"})")).ok());
    ASSERT_EQ(_servidor->recibidas.size(), 1);
    EXPECT_TRUE(_servidor->recibidas[0].acciones.isEmpty());
    EXPECT_EQ(_servidor->recibidas[0].cuerpo, u"a < b"_s);
}

TEST_F(NotificacionesEscritorio, UnServidorConEnlacesEnElCuerpoRecibeElTextoEscapado)
{
    // Como dunst: no dice "body-markup" pero lee las etiquetas por sus enlaces.
    ASSERT_NO_FATAL_FAILURE(arrancarServidor({u"actions"_s, u"body"_s, u"body-hyperlinks"_s}));
    NotificadorEscritorio notificador(_bus->cliente());
    ASSERT_TRUE(pintar(notificador, datos(R"({"id":1,"titulo":"<a href='http://x'>pulsa</a> & ya"})")).ok());
    EXPECT_EQ(_servidor->recibidas[0].cuerpo, u"&lt;a href='http://x'&gt;pulsa&lt;/a&gt; &amp; ya"_s);
}

TEST_F(NotificacionesEscritorio, SinServidorFallaYNoSeMuestraNada)
{
    NotificadorEscritorio notificador(_bus->cliente());
    const auto r = pintar(notificador, datos(R"({"id":1,"titulo":"x"})"));
    EXPECT_FALSE(r.ok());
    // Sin bus tampoco.
    NotificadorEscritorio sinBus(QDBusConnection(u"no-existe"_s));
    EXPECT_FALSE(esperar(sinBus.capacidades()).ok());
}

TEST_F(NotificacionesEscritorio, PulsarLaNotificacionAbreElEnlaceODejaElIdPendiente)
{
    ASSERT_NO_FATAL_FAILURE(arrancarServidor());
    auto* notificador = new NotificadorEscritorio(_bus->cliente());
    NotificacionesServicio servicio(nullptr, notificador);
    notificador->setParent(&servicio);
    ASSERT_TRUE(pintar(*notificador, datos(R"({"id":21,"enlace_id":5,"titulo":"Con enlace"})")).ok());
    ASSERT_TRUE(pintar(*notificador, datos(R"({"id":22,"titulo":"Sin enlace"})")).ok());
    const uint conEnlace = _servidor->recibidas[0].id;
    const uint sinEnlace = _servidor->recibidas[1].id;

    // Sin quien abra: queda pendiente, y se entrega al haberlo.
    _servidor->pulsar(conEnlace, u"abrir"_s);
    ASSERT_TRUE(esperarQue([&] { return servicio.pendiente().has_value(); }));
    EXPECT_EQ(servicio.pendiente(), 5);
    QList<qint64> abiertos;
    servicio.setAbrirInstalacion([&](qint64 id) { abiertos.append(id); });
    servicio.consumirPendiente();
    EXPECT_EQ(abiertos, QList<qint64>{5});
    EXPECT_FALSE(servicio.pendiente().has_value());

    // Una sin enlace no abre nada; pulsar el cuerpo de la otra abre lo mismo que su botón (del mismo
    // remitente, llegan en orden).
    _servidor->pulsar(sinEnlace, u"default"_s);
    _servidor->pulsar(conEnlace, u"default"_s);
    ASSERT_TRUE(esperarQue([&] { return abiertos.size() == 2; }));
    EXPECT_EQ(abiertos, (QList<qint64>{5, 5}));

    // Otra conexión que no es el servidor emite la misma señal: no cuenta.
    QDBusConnection intrusa = _bus->conectar(u"intrusa"_s);
    QDBusMessage falsa = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                                    u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
    falsa << conEnlace << u"abrir"_s;
    ASSERT_TRUE(intrusa.send(falsa));
    // Una llamada de cada conexión al bus tras la señal: cuando vuelve la del cliente, la señal (si el bus
    // se la hubiera dado) ya estaría en su cola.
    (void)intrusa.interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s);
    (void)_bus->cliente().interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(abiertos, (QList<qint64>{5, 5}));
}

TEST(CargaNotificacion, LoQueNoEsUnEnlaceNoAbreNada)
{
    NotificacionesServicio servicio;
    QList<qint64> abiertos;
    servicio.setAbrirInstalacion([&](qint64 id) { abiertos.append(id); });
    for (const char* carga : {"no es json", "[1]", "{}", R"({"enlace_id":null})", R"({"enlace_id":"3"})",
                              R"({"notificacion_id":4})"})
        servicio._abrirDesdeCarga(QString::fromUtf8(carga));
    servicio._abrirDesdeCarga(std::nullopt);
    EXPECT_TRUE(abiertos.isEmpty());
    servicio._abrirDesdeCarga(u"{\"enlace_id\":8,\"notificacion_id\":1}"_s);
    EXPECT_EQ(abiertos, QList<qint64>{8});
}

} // namespace NotificacionesEscritorioTest

namespace NotificacionesEscritorioTest {

// Con un servidor de notificaciones de verdad (dunst, que arranca con-dunst.sh en la pantalla de las
// pruebas): el aviso se ve en la pantalla y la captura queda en <build>/capturas_avisos/ para mirarla.
TEST(NotificacionDunst, UnAvisoSeVeEnLaPantallaDelServidorDeVerdad)
{
    if (qEnvironmentVariableIntValue("VELMORA_CON_DUNST") != 1)
        GTEST_SKIP() << "solo con dunst (con-dunst.sh)";
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_TRUE(pantalla);
    const QImage antes = pantalla->grabWindow(0).toImage();
    NotificadorEscritorio notificador;
    const auto caps = esperar(notificador.capacidades());
    ASSERT_TRUE(caps.ok()) << caps.error().toStdString();
    // Con marcas o sin ellas, el texto de fuera se ve tal cual (escapado si las lee).
    std::cout << "capacidades de dunst: " << caps->join(u", "_s).toStdString() << std::endl;
    const auto d = datos(R"({"id":77,"tipo":"alarma","severidad":"critical","enlace_id":1,"instalacion_id":1,
        "datos":{"encabezado":"Alarma crítica <b>&</b>","instalacion":"Supermercado Centro",
                 "lineas":["Central frigorífica · Alta presión","Mural 2 · 9 °C","Puerta abierta"]}})");
    const auto r = esperar(PresentacionAviso::pintarAviso(&notificador, d));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    QImage despues;
    ASSERT_TRUE(esperarQue(
        [&] {
            despues = pantalla->grabWindow(0).toImage();
            return despues != antes;
        },
        10000))
        << "no se ve ninguna notificación en la pantalla";
    // Que acabe de pintarse.
    esperarQue([] { return false; }, 800);
    despues = pantalla->grabWindow(0).toImage();
    const QString carpeta = QStringLiteral(VELMORA_DIR_BUILD) + u"/capturas_avisos"_s;
    QDir().mkpath(carpeta);
    EXPECT_TRUE(despues.save(carpeta + u"/notificacion_escritorio.png"_s));
}

} // namespace NotificacionesEscritorioTest
