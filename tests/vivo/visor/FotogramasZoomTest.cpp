// Lo que queda en la ventana tras acercar con la rueda, desplazar la pantalla acercada y volver a
// alejar, con las animaciones puestas y la rueda llegando mientras hay un repintado pendiente: lo mismo
// que una escena nueva pintada con esa vista y a esa hora.

#include "ApoyoVisor.h"

#include "Diagrama/Escena/EscenaDiagrama.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace FotogramasZoomTestInterno {

// Texto quieto con caja (va en la capa de fondo).
std::string texto(const std::string& id, double x, double y, const std::string& t)
{
    return R"({"id":")" + id + R"(","tipo":"texto","marco":{"x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + R"(,"ancho":420,"alto":90},"texto":")" + t +
           R"(","estiloTexto":{"tamano":40,"color":4280361249},"caja":{"relleno":4292927712,"radio":12,"bordeAncho":3,"bordeColor":4284900966}})";
}

Diagrama documento()
{
    using ApoyoVisor::boton;
    const std::string elementos = boton("b1", 120, 120, ApoyoVisor::ir("P")) + "," +
                                  boton("b2", 620, 120, ApoyoVisor::ir("P"), {}, 4281545523u) + "," +
                                  boton("b3", 1120, 120, ApoyoVisor::ir("P"), {}, 4280391411u) + "," +
                                  texto("t1", 120, 420, "Aspiración") + "," +
                                  texto("t2", 620, 420, "Impulsión") + "," +
                                  texto("t3", 1120, 560, "Resumen") + "," +
                                  boton("b4", 320, 680, ApoyoVisor::ir("P"), {}, 4288423856u) + "," +
                                  boton("b5", 120, 530, ApoyoVisor::ir("P"), {}, 4294940672u) + "," +
                                  boton("b6", 560, 530, ApoyoVisor::ir("P"), {}, 4283215696u);
    const std::string p = ApoyoVisor::pantalla("P", "Planta", 4294440951u, elementos);
    auto leido = Diagrama::desdeTexto(QByteArray::fromStdString(
        R"({"version":1,"pantallaInicialId":"P","transicion":"ninguna","velocidad":"normal","pantallas":[)" +
        p + "]}"));
    return leido ? *leido : Diagrama();
}

// Lo que la ventana muestra de verdad en el sitio del widget (su memoria, no una pintura nueva como
// `grab`): lo que no se repintó conserva lo de antes.
QImage enVentana(QWidget* w)
{
    QWidget* ventana = w->window();
    const QPoint o = w->mapTo(ventana, QPoint());
    return ventana->windowHandle()
        ->screen()
        ->grabWindow(ventana->winId(), o.x(), o.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Una escena nueva de la misma pantalla, hecha a la hora en que se hizo la del visor y pintada entera
// ahora con su vista, sin presupuesto de cachés.
QImage pinturaNueva(const DiagramaVisor& visor, qint64 creadaMs, qint64 ahoraMs)
{
    const EscenaDiagrama& viva = visor.lienzo()->escena();
    EscenaDiagrama nueva(viva.pantalla(), viva.contexto(), creadaMs);
    nueva.fijarFase({}, creadaMs);
    nueva.fijarVista(viva.dispositivo(), viva.base());
    QImage imagen(viva.dispositivo(), QImage::Format_RGB32);
    imagen.fill(Qt::black);
    QPainter p(&imagen);
    nueva.pintarCompleto(p, ahoraMs);
    p.end();
    return imagen;
}

// Píxeles en los que algún canal difiere en más de 32.
qsizetype distintos(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    qsizetype n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* fa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* fb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(fa[x]) - qRed(fb[x])) > 32 || std::abs(qGreen(fa[x]) - qGreen(fb[x])) > 32 ||
                std::abs(qBlue(fa[x]) - qBlue(fb[x])) > 32)
                ++n;
    }
    return n;
}

// Corre una acción justo antes de la próxima petición de repintado de la ventana: la rueda o el ratón
// llegan con un repintado (parcial) ya pedido, como cuando el puntero anima algo.
class AntesDeRepintar final : public QObject
{
public:
    std::function<void()> accion;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::UpdateRequest && accion)
            std::exchange(accion, {})();
        return QObject::eventFilter(objeto, evento);
    }
};

class FotogramasZoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DiagramaVisor::Parametros p;
        p.diagrama = documento();
        ASSERT_EQ(p.diagrama.pantallas().size(), 1);
        creadaMs = reloj.monotonoMs().count();
        visor = std::make_unique<DiagramaVisor>(std::move(p), nullptr, &reloj);
        UtilWidgets::mostrar(visor.get(), QSize(800, 450));
        visor->installEventFilter(&antes);
        reloj.avanzar(1s);
    }

    void raton(QEvent::Type tipo, QPointF punto, Qt::MouseButton boton = Qt::NoButton,
               Qt::MouseButtons botones = Qt::NoButton)
    {
        QWidget* lienzo = visor->lienzo();
        QMouseEvent e(tipo, punto, lienzo->mapToGlobal(punto), boton, botones, Qt::NoModifier);
        QApplication::sendEvent(lienzo, &e);
    }
    void rueda(QPointF punto, int angulo)
    {
        QWidget* lienzo = visor->lienzo();
        QWheelEvent e(punto, lienzo->mapToGlobal(punto), QPoint(), QPoint(0, angulo), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(lienzo, &e);
    }
    // Un punto del lienzo sin nada debajo.
    QPointF libre() const
    {
        const PantallaDiagramaWidget* lienzo = visor->lienzo();
        for (int y = 4; y < lienzo->height(); y += 12)
            for (int x = 4; x < lienzo->width(); x += 12)
                if (!lienzo->escena().nodoEn(lienzo->aPantalla(QPointF(x, y))))
                    return QPointF(x, y);
        ADD_FAILURE() << "ningún punto libre";
        return {};
    }
    // Un punto de un botón que se ve, del `n`-ésimo de los que se ven.
    QPointF botonVisible(int n) const
    {
        QList<QPointF> vistos;
        const QRectF vista = QRectF(visor->lienzo()->rect()).adjusted(8, 8, -8, -8);
        for (const auto& e : visor->pantallaActual()->elementos())
            if (e->tipo() == u"boton"_s) {
                const QRectF r = e->marco().rect();
                const QRectF enVisor(ApoyoVisor::enVisor(*visor, r.topLeft()),
                                     ApoyoVisor::enVisor(*visor, r.bottomRight()));
                const QRectF visto = enVisor.intersected(vista);
                if (visto.width() > 4 && visto.height() > 4)
                    vistos.append(visto.center());
            }
        if (vistos.isEmpty()) {
            ADD_FAILURE() << "ningún botón a la vista";
            return {};
        }
        return vistos[n % vistos.size()];
    }
    // El puntero entra en un botón (que crece, animado) y la acción llega con su repintado parcial ya
    // pedido; luego los fotogramas siguen.
    void conRepintadoPendiente(int n, std::function<void()> accion)
    {
        raton(QEvent::MouseMove, libre());
        reloj.avanzar(600ms);
        raton(QEvent::MouseMove, botonVisible(n));
        reloj.avanzar(32ms);
        antes.accion = std::move(accion);
        for (int i = 0; i < 20 && antes.accion; ++i)
            reloj.avanzar(16ms);
        EXPECT_FALSE(antes.accion) << "no llegó ningún repintado";
        antes.accion = {};
        reloj.avanzar(200ms);
    }
    // Con el puntero fuera de todo y los fotogramas ya asentados, la ventana frente a una pintura nueva.
    void comparar(const char* paso)
    {
        raton(QEvent::MouseMove, libre());
        reloj.avanzar(1500ms);
        UtilWidgets::procesar(0);
        const QImage visto = enVentana(visor->lienzo());
        const QImage nuevo = pinturaNueva(*visor, creadaMs, reloj.monotonoMs().count());
        const qsizetype n = distintos(visto, nuevo);
        const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_VISOR");
        if (!carpeta.isEmpty()) {
            QDir().mkpath(carpeta);
            visto.save(carpeta + u"/zoom_"_s + QString::fromUtf8(paso) + u"_ventana.png"_s);
            nuevo.save(carpeta + u"/zoom_"_s + QString::fromUtf8(paso) + u"_nueva.png"_s);
        }
        // Un margen pequeño para el suavizado de los bordes.
        EXPECT_LE(n, visto.width() * visto.height() / 500) << paso << ": " << n << " píxeles distintos";
    }

    RelojFalso reloj;
    qint64 creadaMs = 0;
    AntesDeRepintar antes;
    std::unique_ptr<DiagramaVisor> visor;
};

TEST_F(FotogramasZoomTest, AcercarDesplazarYAlejarDejanEnLaVentanaLoMismoQueUnaPinturaNueva)
{
    comparar("inicio");

    // Tres muescas hacia arriba bajo «Aspiración», cada una con un repintado pendiente.
    for (int i = 0; i < 3; ++i)
        conRepintadoPendiente(i, [this] { rueda(ApoyoVisor::enVisor(*visor, QPointF(450, 560)), 120); });
    ASSERT_GT(visor->lienzo()->zoom(), 1.5);
    comparar("acercado");

    // Un arrastre de la pantalla acercada.
    conRepintadoPendiente(0, [this] {
        const QPointF desde = libre();
        raton(QEvent::MouseButtonPress, desde, Qt::LeftButton, Qt::LeftButton);
        raton(QEvent::MouseMove, desde + QPointF(-30, -20), Qt::NoButton, Qt::LeftButton);
        raton(QEvent::MouseMove, desde + QPointF(-70, -45), Qt::NoButton, Qt::LeftButton);
        raton(QEvent::MouseButtonRelease, desde + QPointF(-70, -45), Qt::LeftButton, Qt::NoButton);
    });
    comparar("desplazado");

    // Y de vuelta a la pantalla entera.
    for (int i = 0; i < 8 && visor->lienzo()->zoom() > 1; ++i)
        conRepintadoPendiente(i, [this] { rueda(QPointF(400, 225), -120); });
    ASSERT_EQ(visor->lienzo()->zoom(), 1.0);
    comparar("alejado");
}

} // namespace FotogramasZoomTestInterno
