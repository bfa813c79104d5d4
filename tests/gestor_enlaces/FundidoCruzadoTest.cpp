// El fundido cruzado con las animaciones puestas: se borra solo al acabar y el siguiente cambio del mismo
// widget no tropieza con él, ni acabado ni en curso, ni cuando pasa a la vista que sustituye a la
// fotografiada; lo nuevo que llega deslizándose; y la píldora de un valor de portada que cambia de lectura
// una y otra vez.

#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Efectos/EfectoShell.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/PildorasPortada.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace FundidoCruzadoTestInterno {

class FundidoCruzadoAnimado : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Movimiento::instancia().forzar(false);
        UtilWidgets::mostrar(&padre, QSize(240, 120));
        widget = new QLabel(u"Antes"_s, &padre);
        widget->setGeometry(10, 10, 120, 30);
        widget->show();
    }

    void TearDown() override { Movimiento::instancia().forzar(std::nullopt); }

    // Lo que pasa en la interfaz tras `ms`: los fotogramas del reloj y los borrados diferidos.
    void pasar(std::chrono::milliseconds ms)
    {
        reloj.avanzar(ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RelojFalso reloj;
    QWidget padre;
    QLabel* widget = nullptr;
};

TEST_F(FundidoCruzadoAnimado, DosCambiosSeguidosTrasAcabarYBorrarseElPrimero)
{
    QPointer<FundidoCruzado> primero = FundidoCruzado::antesDeCambiar(widget, 250ms);
    ASSERT_TRUE(primero);
    EXPECT_EQ(FundidoCruzado::de(widget), primero.data());
    EXPECT_NE(widget->graphicsEffect(), nullptr);
    pasar(300ms);
    // Acabado: se borró y devolvió el widget sin efecto.
    EXPECT_TRUE(primero.isNull());
    EXPECT_EQ(widget->graphicsEffect(), nullptr);
    EXPECT_EQ(FundidoCruzado::de(widget), nullptr);

    QPointer<FundidoCruzado> segundo = FundidoCruzado::antesDeCambiar(widget, 250ms);
    ASSERT_TRUE(segundo);
    EXPECT_EQ(FundidoCruzado::de(widget), segundo.data());
    pasar(300ms);
    EXPECT_TRUE(segundo.isNull());
    EXPECT_EQ(FundidoCruzado::de(widget), nullptr);
    EXPECT_EQ(widget->graphicsEffect(), nullptr);
}

TEST_F(FundidoCruzadoAnimado, UnCambioEnCursoLoTerminaElSiguiente)
{
    QList<QPointer<FundidoCruzado>> fundidos;
    for (int i = 0; i < 5; ++i) {
        FundidoCruzado* f = FundidoCruzado::antesDeCambiar(widget, 250ms);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FundidoCruzado::de(widget), f);
        widget->setText(QString::number(i));
        fundidos << f;
        pasar(80ms);
        // Solo vive el último: los anteriores terminaron y se borraron a media animación.
        for (int j = 0; j < i; ++j)
            EXPECT_TRUE(fundidos[j].isNull()) << i << " " << j;
        EXPECT_GT(f->progreso(), 0.0);
        EXPECT_LT(f->progreso(), 1.0);
    }
    pasar(300ms);
    EXPECT_TRUE(fundidos.last().isNull());
    EXPECT_EQ(widget->graphicsEffect(), nullptr);
    EXPECT_NE(FundidoCruzado::antesDeCambiar(widget, 250ms), nullptr);
    pasar(300ms);
}

TEST_F(FundidoCruzadoAnimado, PasaALaVistaQueSustituyeALaFotografiada)
{
    QWidget otroSitio(&padre);
    otroSitio.setGeometry(100, 50, 120, 60);
    otroSitio.show();
    struct Caso
    {
        const char* nombre;
        QWidget* padreNuevo;
    };
    const Caso casos[] = {{"mismo padre", &padre}, {"otro padre", &otroSitio}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QPointer<QLabel> viejo = widget;
        QPointer<FundidoCruzado> f = FundidoCruzado::antesDeCambiar(viejo, 250ms, 0.96);
        ASSERT_TRUE(f);
        const QPoint fotoEnPantalla = f->mapToGlobal(QPoint(0, 0));
        viejo->hide();
        viejo->deleteLater();
        widget = new QLabel(u"Después"_s, c.padreNuevo);
        widget->show();
        f->seguir(widget);
        pasar(100ms);
        EXPECT_TRUE(viejo.isNull());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->parentWidget(), c.padreNuevo);
        EXPECT_EQ(f->mapToGlobal(QPoint(0, 0)), fotoEnPantalla);
        EXPECT_EQ(FundidoCruzado::de(widget), f.data());
        EXPECT_NE(widget->graphicsEffect(), nullptr);
        pasar(300ms);
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(widget->graphicsEffect(), nullptr);
        // Y el cambio siguiente de la vista nueva también se funde.
        QPointer<FundidoCruzado> siguiente = FundidoCruzado::antesDeCambiar(widget, 250ms);
        EXPECT_TRUE(siguiente);
        pasar(300ms);
        EXPECT_TRUE(siguiente.isNull());
    }
}

// Lo nuevo llega deslizándose desde una fracción de su ancho a la derecha y acaba en su sitio.
TEST_F(FundidoCruzadoAnimado, LoNuevoLlegaDesdeLaDerechaYAcabaEnSuSitio)
{
    QPointer<FundidoCruzado> f = FundidoCruzado::antesDeCambiar(widget, 260ms, 1.0, 0.03);
    ASSERT_TRUE(f);
    auto* efecto = dynamic_cast<EfectoShell*>(widget->graphicsEffect());
    ASSERT_TRUE(efecto);
    EXPECT_DOUBLE_EQ(efecto->desplazamiento().x(), 0.03 * widget->width());
    double antes = efecto->desplazamiento().x();
    for (int i = 0; i < 4; ++i) {
        pasar(50ms);
        ASSERT_TRUE(f);
        EXPECT_LT(efecto->desplazamiento().x(), antes);
        EXPECT_GT(efecto->desplazamiento().x(), 0.0);
        EXPECT_EQ(efecto->desplazamiento().y(), 0.0);
        antes = efecto->desplazamiento().x();
    }
    pasar(100ms);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(widget->graphicsEffect(), nullptr) << "al acabar, en su sitio y sin efecto";
}

TEST_F(FundidoCruzadoAnimado, UnEfectoCambiadoPorOtroNoSeToca)
{
    QPointer<FundidoCruzado> f = FundidoCruzado::antesDeCambiar(widget, 250ms);
    ASSERT_TRUE(f);
    // Otro pone su efecto (el del fundido se borra con el cambio).
    auto* ajeno = new QGraphicsOpacityEffect;
    widget->setGraphicsEffect(ajeno);
    pasar(300ms);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(widget->graphicsEffect(), ajeno);
}

// El camino de los valores de portada: cada lectura nueva funde su texto con el anterior, también cuando
// llega la siguiente con el fundido de la anterior acabado o aún en curso.
TEST_F(FundidoCruzadoAnimado, LaPildoraCambiaDeLecturaUnaYOtraVez)
{
    auto* pildora = new PildoraValorPortada(u"Aspiración"_s, u"20,5 °C"_s, false, false, std::nullopt,
                                            std::nullopt, &padre);
    pildora->show();
    QLabel* texto = pildora->etiquetaTexto();
    const std::pair<QString, std::chrono::milliseconds> lecturas[] = {
        {u"20,6 °C"_s, 400ms}, {u"20,7 °C"_s, 400ms}, {u"20,8 °C"_s, 100ms},
        {u"20,9 °C"_s, 100ms}, {u"21,0 °C"_s, 400ms}, {u"21,1 °C"_s, 400ms},
    };
    for (const auto& [lectura, espera] : lecturas) {
        pildora->setLectura(lectura, false, std::nullopt);
        EXPECT_EQ(texto->text(), lectura);
        EXPECT_NE(FundidoCruzado::de(texto), nullptr) << lectura.toStdString();
        pasar(espera);
    }
    EXPECT_EQ(FundidoCruzado::de(texto), nullptr);
    EXPECT_EQ(texto->graphicsEffect(), nullptr);
    // La misma lectura no se funde.
    pildora->setLectura(u"21,1 °C"_s, false, std::nullopt);
    EXPECT_EQ(FundidoCruzado::de(texto), nullptr);
}

} // namespace FundidoCruzadoTestInterno
