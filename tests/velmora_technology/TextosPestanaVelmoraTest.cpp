// Los textos de la pestaña de alarmas del producto sin widgets, en el reloj falso: hace cuánto alrededor de
// cada umbral, el estado de una regla por modelo o de un equipo, el subtítulo, la última comprobación, los
// equipos que avisan con su resto, y las medidas de la ventana flotante de avisos dentro de su capa.

#include "RelojFalso.h"

#include "Main/Navegacion/Pestanas/VelmoraTechnology/VelmoraTechnologyScreen.h"
#include "Main/Notificaciones/CapaVentanaAvisosVelmora.h"
#include "Main/Notificaciones/PiezasAvisosVelmora.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace PestanaVelmora;

namespace TextosPestanaVelmoraTest {

const QDateTime ahora(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

EstadoAlarmaVelmora equipo(qint64 instalacion, const QString& nombre,
                           std::optional<qint64> haceSegundosDisparo,
                           std::optional<double> valor = std::nullopt,
                           std::optional<qint64> haceSegundosComprobada = std::nullopt)
{
    EstadoAlarmaVelmora e;
    e.instalacion_id = instalacion;
    e.control_nombre = nombre;
    if (haceSegundosDisparo)
        e.disparada_en = ahora.addSecs(-*haceSegundosDisparo);
    e.ultimo_valor = valor;
    if (haceSegundosComprobada)
        e.ultima_comprobacion = ahora.addSecs(-*haceSegundosComprobada);
    return e;
}

AlarmaVelmora regla(bool porModelo, QList<EstadoAlarmaVelmora> estados, bool activa = true)
{
    AlarmaVelmora a;
    a.id = 7;
    a.nombre = u"Frío en cámara"_s;
    a.instalacion_id = 1;
    a.control_nombre = u"Central 1"_s;
    a.parametro_nombre = u"Temperatura"_s;
    a.unidad = u"°C"_s;
    a.condicion = CondicionAlarma::mayor;
    a.valor = 5;
    a.activa = activa;
    a.ambito = porModelo;
    a.estados = std::move(estados);
    return a;
}

} // namespace TextosPestanaVelmoraTest

using namespace TextosPestanaVelmoraTest;

TEST(TextosPestanaVelmora, HaceTextoAlrededorDeCadaUmbral)
{
    RelojFalso reloj(ahora);
    const struct
    {
        qint64 segundos;
        QString texto;
    } casos[] = {
        {-30, u"ahora mismo"_s}, // en el futuro
        {0, u"ahora mismo"_s},         {59, u"ahora mismo"_s},
        {60, u"hace 1 min"_s},         {59 * 60 + 59, u"hace 59 min"_s},
        {60 * 60, u"hace 1 h"_s},      {23 * 3600 + 59 * 60, u"hace 23 h"_s},
        {24 * 3600, u"hace 1 día"_s},  {48 * 3600 - 1, u"hace 1 día"_s},
        {48 * 3600, u"hace 2 días"_s},
    };
    for (const auto& c : casos)
        EXPECT_EQ(haceTexto(ahora.addSecs(-c.segundos)), c.texto) << c.segundos;
    EXPECT_EQ(haceTexto(std::nullopt), QString());
    // El reloj del proyecto manda: al avanzar, el mismo momento es más viejo.
    const QDateTime momento = ahora.addSecs(-59);
    reloj.avanzar(1s);
    EXPECT_EQ(haceTexto(momento), u"hace 1 min"_s);
}

TEST(TextosPestanaVelmora, EstadoDeUnaReglaSegunModeloYEquipos)
{
    RelojFalso reloj(ahora);
    QList<EstadoAlarmaVelmora> nueve;
    for (int i = 0; i < 9; ++i)
        nueve << equipo(1, u"Mural "_s + QString::number(i), 60 * (i + 1), i);
    const struct
    {
        const char* caso;
        AlarmaVelmora alarma;
        EstadoTarjeta esperado;
    } casos[] = {
        {"pausada aunque avise",
         regla(false, {equipo(1, u"C"_s, 600)}, false),
         {u"Pausada"_s, Tono::apagado}},
        {"un equipo avisando",
         regla(false, {equipo(1, u"C"_s, 600)}),
         {u"Avisando hace 10 min"_s, Tono::avisando}},
        {"un equipo vigilando",
         regla(false, {equipo(1, u"C"_s, std::nullopt)}),
         {u"Vigilando"_s, Tono::vigilando}},
        {"modelo sin equipos", regla(true, {}), {u"Buscando equipos…"_s, Tono::apagado}},
        {"modelo con uno tranquilo",
         regla(true, {equipo(1, u"C"_s, std::nullopt)}),
         {u"Vigilando 1 equipo"_s, Tono::vigilando}},
        {"modelo 2 de 3",
         regla(true, {equipo(1, u"A"_s, 60), equipo(1, u"B"_s, std::nullopt), equipo(2, u"C"_s, 120)}),
         {u"2 de 3 equipos avisando"_s, Tono::avisando}},
        {"modelo en pausa", regla(true, {equipo(1, u"A"_s, 60)}, false), {u"Pausada"_s, Tono::apagado}},
        {"modelo con nueve", regla(true, nueve), {u"9 de 9 equipos avisando"_s, Tono::avisando}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(estado(c.alarma), c.esperado) << c.caso;
}

TEST(TextosPestanaVelmora, SubtituloComprobacionYEquiposDisparados)
{
    RelojFalso reloj(ahora);
    const QHash<qint64, QString> nombres{{1, u"Súper Norte"_s}, {2, u"Hotel Costa"_s}};
    // De un equipo: instalación › equipo › lectura; sin nombre propio no repite la lectura, que es el título.
    AlarmaVelmora a = regla(false, {equipo(1, u"Central 1"_s, std::nullopt, std::nullopt, 300)});
    EXPECT_EQ(subtitulo(a, nombres), u"Súper Norte › Central 1 › Temperatura"_s);
    EXPECT_EQ(comprobacion(a), u"Último valor: — · hace 5 min"_s);
    a.nombre = u"   "_s;
    EXPECT_EQ(a.titulo(), u"Temperatura"_s);
    EXPECT_EQ(subtitulo(a, nombres), u"Súper Norte › Central 1"_s);
    a.instalacion_id = 99; // sin nombre conocido se omite
    EXPECT_EQ(subtitulo(a, nombres), u"Central 1"_s);
    a.estados.clear();
    EXPECT_EQ(comprobacion(a), std::nullopt);

    // Por modelo: dónde mira, con una instalación sin nombre conocido.
    AlarmaVelmora m = regla(true, {equipo(1, u"A"_s, 60, 7.5, 120)});
    EXPECT_EQ(subtitulo(m, nombres),
              u"Equipos como «Central 1» › Temperatura · en todas tus instalaciones"_s);
    m.instalaciones_ids = QList<qint64>{42};
    EXPECT_EQ(subtitulo(m, nombres), u"Equipos como «Central 1» › Temperatura · en 1 instalación"_s);
    m.instalaciones_ids = QList<qint64>{2};
    EXPECT_EQ(subtitulo(m, nombres), u"Equipos como «Central 1» › Temperatura · en Hotel Costa"_s);
    m.instalaciones_ids = QList<qint64>{1, 2};
    EXPECT_EQ(subtitulo(m, nombres), u"Equipos como «Central 1» › Temperatura · en 2 instalaciones"_s);
    EXPECT_EQ(comprobacion(m), u"Comprobada hace 2 min"_s);
    EXPECT_EQ(equiposDisparados(m, nombres), QStringList{u"Súper Norte › A · 7,5 °C"_s});

    // Nueve disparados: los seis más recientes y el resto; en pausa, ninguno.
    QList<EstadoAlarmaVelmora> nueve;
    for (int i = 0; i < 9; ++i)
        nueve << equipo(i % 2 ? 2 : 1, u"Mural "_s + QString::number(i), 60 * (i + 1), i);
    const QStringList lineas = equiposDisparados(regla(true, nueve), nombres);
    ASSERT_EQ(lineas.size(), 7);
    EXPECT_EQ(lineas.first(), u"Súper Norte › Mural 0 · 0 °C"_s);
    EXPECT_EQ(lineas[5], u"Hotel Costa › Mural 5 · 5 °C"_s);
    EXPECT_EQ(lineas.last(), u"y 3 más"_s);
    EXPECT_TRUE(equiposDisparados(regla(true, nueve, false), nombres).isEmpty());
    // Un equipo de una instalación sin nombre deja el nombre vacío.
    EXPECT_EQ(equiposDisparados(regla(true, {equipo(5, u"X"_s, 60)}), nombres), QStringList{u" › X · —"_s});
}

TEST(TextosPestanaVelmora, ResumenYEntradasEscalonadas)
{
    EXPECT_EQ(resumen(1), u"1 alarma"_s);
    EXPECT_EQ(resumen(0), u"0 alarmas"_s);
    EXPECT_EQ(resumen(12), u"12 alarmas"_s);
    EXPECT_EQ(duracionEntradaMs(0), 380);
    EXPECT_EQ(duracionEntradaMs(1), 430);
    EXPECT_EQ(duracionEntradaMs(8), 780);
    EXPECT_EQ(duracionEntradaMs(9), 780); // la décima tarda lo mismo que la novena
}

TEST(TextosPestanaVelmora, MedidasDeLaVentanaFlotanteEnSuCapa)
{
    using namespace MedidasVentanaAvisos;
    const QSizeF capa(1200, 800);
    const struct
    {
        const char* caso;
        QPointF posicion;
        QSizeF pedido;
        QSizeF area;
        QPointF p;
        QSizeF s;
    } casos[] = {
        {"dentro", {100, 50}, {340, 440}, capa, {100, 50}, {340, 440}},
        {"guardada muy lejos y enorme", {5000, 5000}, {2000, 2000}, capa, {0, 0}, {1200, 800}},
        {"fuera por la derecha", {1100, 700}, {340, 440}, capa, {860, 360}, {340, 440}},
        {"negativa", {-50, -10}, {340, 440}, capa, {0, 0}, {340, 440}},
        {"menor que el mínimo", {10, 10}, {100, 50}, capa, {10, 10}, {280, 220}},
        {"capa menor que el mínimo", {40, 40}, {340, 440}, {200, 150}, {0, 0}, {200, 150}},
    };
    for (const auto& c : casos) {
        const QSizeF s = tamano(c.pedido, c.area);
        EXPECT_EQ(s, c.s) << c.caso;
        EXPECT_EQ(acotar(c.posicion, s, c.area), c.p) << c.caso;
    }
    // Redimensionar: la esquina de arriba a la izquierda no se mueve; para en el borde y en el mínimo.
    EXPECT_EQ(redimensionar({340, 440}, {100, 50}, {60, 30}, capa), QSizeF(400, 470));
    EXPECT_EQ(redimensionar({340, 440}, {100, 50}, {5000, 5000}, capa), QSizeF(1100, 750));
    EXPECT_EQ(redimensionar({340, 440}, {100, 50}, {-5000, -5000}, capa), QSizeF(280, 220));
    EXPECT_EQ(redimensionar({200, 150}, {0, 0}, {50, 50}, {200, 150}), QSizeF(200, 150));
}

// A la vista, lo de hace cuánto no se queda en el momento en que se dibujó: el estado y la comprobación de
// una tarjeta cambian de texto, y la fila de un aviso (que lo pinta al vuelo) se vuelve a pintar.
TEST(TextosPestanaVelmora, LosHaceDeUnaTarjetaYDeUnAvisoEnvejecenALaVista)
{
    RelojFalso reloj(ahora);
    const AlarmaVelmora alarma = regla(false, {equipo(1, u"C"_s, 30, 6.5, 30)});
    TarjetaAlarma tarjeta(alarma, true, {}, {});
    tarjeta.resize(640, 120);
    tarjeta.show();
    auto* estadoTexto = tarjeta.findChild<QLabel*>(u"estadoAlarma"_s);
    auto* comprobada = tarjeta.findChild<QLabel*>(u"comprobacionAlarma"_s);
    ASSERT_TRUE(estadoTexto && comprobada);
    EXPECT_EQ(estadoTexto->text(), u"Avisando ahora mismo"_s);
    EXPECT_TRUE(comprobada->text().endsWith(u"ahora mismo"_s)) << comprobada->text().toStdString();

    FilaAvisoVelmora fila(AvisoAlarmaVelmora{alarma, alarma.estados.first()}, u"Cámaras"_s);
    fila.resize(320, fila.minimumHeight());
    fila.show();
    QCoreApplication::processEvents();
    struct Pinturas : QObject
    {
        int veces = 0;
        bool eventFilter(QObject*, QEvent* evento) override
        {
            veces += evento->type() == QEvent::Paint;
            return false;
        }
    } pinturas;
    fila.installEventFilter(&pinturas);

    reloj.avanzar(60s);
    QCoreApplication::processEvents();
    EXPECT_EQ(estadoTexto->text(), u"Avisando hace 1 min"_s);
    EXPECT_TRUE(comprobada->text().endsWith(u"hace 1 min"_s)) << comprobada->text().toStdString();
    EXPECT_EQ(fila.lineas().value(3), u"Desde hace 1 min"_s);
    EXPECT_GT(pinturas.veces, 0) << "la fila no se repinta y su «Desde…» se queda como estaba";
}
