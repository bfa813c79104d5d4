// El panel de avisos del pie del menú y la ventana flotante sin pantalla (offscreen), con arrastres de QTest
// y el reloj falso: un arrastre corto que no saca nada, sacar la lista más allá del umbral y soltar (la caja
// dice flotante), mover la ventana por la cabecera contra el borde, redimensionarla por la esquina y por un
// borde con el mínimo y el tope, y cerrarla de vuelta al menú con la lista abierta; el clic que abre y
// cierra la lista, con el menú contraído que se expande, y la ayuda sin avisos.

#include "RelojFalso.h"

#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/CapaVentanaAvisosVelmora.h"
#include "Main/Notificaciones/PanelAvisosVelmora.h"
#include "Main/Notificaciones/PiezasAvisosVelmora.h"
#include "Main/Notificaciones/VentanaAvisosVelmora.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PanelVentanaAvisosTest {

class PanelVentana : public testing::Test
{
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        _reloj = std::make_unique<RelojFalso>();
        _almacen = std::make_unique<AlmacenCajas>(_dir.path());
        _ventana = std::make_unique<VentanaAvisosVelmora>(_almacen.get());
        QCoro::waitFor(_ventana->cargar());
        _servicio = std::make_unique<AlarmasVelmoraServicio>();
        // La pantalla: el menú de 260 a la izquierda con el panel al pie, y la capa encima de todo.
        _pantalla = std::make_unique<QWidget>();
        _pantalla->resize(1200, 800);
        _menu = new QWidget(_pantalla.get());
        _menu->setGeometry(0, 0, 260, 800);
        auto* columna = new QVBoxLayout(_menu);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->addStretch(1);
        _panel = new PanelAvisosVelmora(
            false, [this] { ++_expandido; }, [this] { ++_abrirAlarmas; }, {}, _menu, _servicio.get(),
            _ventana.get());
        columna->addWidget(_panel);
        _capa = new CapaVentanaAvisosVelmora([this] { ++_abrirAlarmas; }, {}, _pantalla.get(),
                                             _servicio.get(), _ventana.get());
        _capa->setGeometry(_pantalla->rect());
        _pantalla->show();
        asentar();
    }

    void TearDown() override
    {
        _pantalla.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        _ventana.reset();
        _servicio.reset();
        _almacen.reset();
        _reloj.reset();
    }

    void asentar(std::chrono::milliseconds ms = 600ms)
    {
        for (auto t = 0ms; t < ms; t += 16ms)
            _reloj->avanzar(16ms);
        QCoreApplication::processEvents();
    }

    // Arrastra con el botón pulsado desde `desde` en `w` por los puntos dados (en coordenadas de `w`).
    // Devuelve el último punto, en la pantalla.
    QPoint arrastrar(QWidget* w, QPoint desde, const QList<QPoint>& camino, bool soltar = true)
    {
        QPoint global = w->mapToGlobal(desde);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, desde);
        QPoint ultimo = desde;
        for (const QPoint& p : camino) {
            QMouseEvent mov(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton,
                            Qt::LeftButton, Qt::NoModifier);
            global = w->mapToGlobal(p);
            QCoreApplication::sendEvent(w, &mov);
            _reloj->avanzar(16ms);
            ultimo = p;
        }
        if (soltar)
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, ultimo);
        _reloj->avanzar(16ms);
        return global;
    }

    Json guardado(const char* clave)
    {
        auto caja = _almacen->abrir(u"ventana_avisos_velmora"_s);
        return caja.ok() ? caja.valor()->obtenerO(QString::fromLatin1(clave), nullptr) : Json();
    }
    VentanaFlotanteAvisosVelmora* flotante() const { return _capa->ventanaFlotante(); }

    QTemporaryDir _dir;
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<AlmacenCajas> _almacen;
    std::unique_ptr<VentanaAvisosVelmora> _ventana;
    std::unique_ptr<AlarmasVelmoraServicio> _servicio;
    std::unique_ptr<QWidget> _pantalla;
    QWidget* _menu = nullptr;
    PanelAvisosVelmora* _panel = nullptr;
    CapaVentanaAvisosVelmora* _capa = nullptr;
    int _expandido = 0;
    int _abrirAlarmas = 0;
};

} // namespace PanelVentanaAvisosTest

using namespace PanelVentanaAvisosTest;

TEST_F(PanelVentana, ElClicAbreYCierraLaListaYElMenuContraidoSeExpande)
{
    EXPECT_EQ(_panel->ayuda(),
              u"Avisos de Velmora: ninguno\nArrástralo fuera del menú para sacar la lista"_s);
    EXPECT_FALSE(_panel->pie()->contador()->isVisible()) << "sin avisos no hay pastilla";
    const int cerrado = _panel->height();
    QTest::mouseClick(_panel->pie(), Qt::LeftButton);
    asentar();
    EXPECT_TRUE(_panel->desplegado());
    EXPECT_GT(_panel->height(), cerrado + 20) << "la lista no se abre";
    QTest::mouseClick(_panel->pie(), Qt::LeftButton);
    asentar();
    EXPECT_FALSE(_panel->desplegado());
    EXPECT_EQ(_panel->height(), cerrado);

    _panel->setMenuColapsado(true);
    QTest::mouseClick(_panel->pie(), Qt::LeftButton);
    asentar();
    EXPECT_EQ(_expandido, 1);
    EXPECT_TRUE(_panel->desplegado());
    // Contraer el menú con la lista abierta la cierra.
    _panel->setMenuColapsado(true);
    _panel->setMenuColapsado(false);
    _panel->setMenuColapsado(true);
    asentar();
    EXPECT_FALSE(_panel->desplegado());
}

TEST_F(PanelVentana, SacarMoverRedimensionarYVolverAlMenu)
{
    QWidget* pie = _panel->pie();
    const QPoint centro = pie->rect().center();
    // Un arrastre de 50 px no saca la lista ni la abre.
    arrastrar(pie, centro, {centro + QPoint(20, -10), centro + QPoint(40, -30)});
    asentar();
    EXPECT_FALSE(_ventana->flotante());
    EXPECT_FALSE(_panel->desplegado());
    EXPECT_TRUE(guardado("flotante").is_null()) << "un arrastre corto escribió la caja";

    // Más allá de 56 px sale bajo el puntero y lo sigue hasta soltar.
    const QPoint soltado =
        arrastrar(pie, centro,
                  {centro + QPoint(30, -30), centro + QPoint(300, -200), centro + QPoint(340, -220)}, false);
    ASSERT_TRUE(_ventana->flotante());
    EXPECT_TRUE(_ventana->arrastrando());
    ASSERT_TRUE(flotante());
    // Sale con el agarre bajo el punto donde cruzó el umbral y desde ahí sigue el desplazamiento del puntero.
    EXPECT_EQ(_ventana->posicion(), QPointF(_capa->mapFromGlobal(soltado)) - QPointF(70, 24))
        << "no sigue al puntero";
    QTest::mouseRelease(pie, Qt::LeftButton, Qt::NoModifier, centro + QPoint(340, -220));
    asentar();
    EXPECT_FALSE(_ventana->arrastrando());
    EXPECT_EQ(guardado("flotante"), true);
    EXPECT_EQ(guardado("x"), _ventana->posicion().x());
    EXPECT_TRUE(_panel->testAttribute(Qt::WA_TransparentForMouseEvents)) << "el panel escondido tapa el menú";
    EXPECT_EQ(_panel->height(), 0);

    // Mover por la cabecera más allá del borde derecho: queda tocándolo.
    VentanaFlotanteAvisosVelmora* v = flotante();
    QWidget* cabecera = v->cabecera();
    const QPoint agarre(120, 30);
    arrastrar(cabecera, agarre, {agarre + QPoint(400, 0), agarre + QPoint(2000, 0)});
    asentar();
    EXPECT_EQ(v->rectangulo().right(), 1200) << "no se acota al borde";
    EXPECT_EQ(guardado("x"), 1200 - 340.0);

    // La esquina: crece hacia la derecha y abajo sin mover la esquina de arriba; para en el borde y en el
    // mínimo.
    _ventana->colocar({100, 100}, {340, 440});
    asentar(100ms);
    QWidget* esquina = v->asaEsquina();
    const QPoint e = esquina->rect().center();
    arrastrar(esquina, e, {e + QPoint(60, 40)});
    EXPECT_EQ(v->rectangulo(), QRectF(100, 100, 400, 480));
    EXPECT_EQ(guardado("ancho"), 400.0);
    arrastrar(v->asaEsquina(), e, {e + QPoint(5000, 5000)});
    EXPECT_EQ(v->rectangulo(), QRectF(100, 100, 1100, 700));
    arrastrar(v->asaEsquina(), e, {e - QPoint(5000, 5000)});
    EXPECT_EQ(v->rectangulo(), QRectF(100, 100, 280, 220));
    // El borde derecho solo cambia el ancho.
    const QPoint d = v->asaDerecha()->rect().center();
    arrastrar(v->asaDerecha(), d, {d + QPoint(50, 300)});
    EXPECT_EQ(v->rectangulo(), QRectF(100, 100, 330, 220));
    EXPECT_FALSE(v->redimensionando());

    // Cerrar: la caja ya dice acoplada durante la animación; al acabar vuelve el panel con la lista abierta.
    QTest::mouseClick(v->botonCerrar(), Qt::LeftButton);
    EXPECT_TRUE(_ventana->cerrando());
    EXPECT_EQ(guardado("flotante"), false);
    asentar(800ms);
    EXPECT_FALSE(_ventana->flotante());
    EXPECT_FALSE(_ventana->cerrando());
    EXPECT_EQ(flotante(), nullptr);
    EXPECT_TRUE(_panel->desplegado()) << "los avisos que vuelven no se ven en el menú";
    EXPECT_GT(_panel->height(), 0);
    EXPECT_FALSE(_panel->testAttribute(Qt::WA_TransparentForMouseEvents));
}
