// Pestaña de alarmas sobre el simulador del cloud: filtro de severidad por defecto (solo críticas),
// «Todas», una sola severidad visible sin chips y el aviso del cloud sin alarmas.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/AlarmasTab.h"
#include "Dravium/AlarmasController.h"
#include "Dravium/DraviumCliente.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/HistorialAlarmas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/AvisoDravium.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"

#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace AlarmasTabTestInterno {

// Opens a simulated installation through the controller and checks what the tab then lists, which
// chips it marks and what message it gives. The fixture joins a simulated clock, a cloud simulator
// and a controller, and each test builds its own tab on that controller before opening the
// installation. Alarms are compared as id lists taken in the tab's order, so a change of sorting
// fails these tests just as a missing alarm does.
QStringList ids(const QList<Alarma>& alarmas)
{
    QStringList r;
    for (const auto& a : alarmas)
        r.append(a.id);
    return r;
}

class AlarmasTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The base URL is static, so it must point at the simulator before a test opens an
        // installation.
        DraviumCliente::setUrlBase(nube.url());
        controlador.setToken(u"token-prueba"_s);
    }

    // Los contenidos viejos esperan su borrado diferido: se borran antes que el reloj simulado.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Cards inside the history are left out because it shows messages of its own; loading cards
    // are skipped too. An empty string means no card qualifies.
    QString mensaje(const AlarmasTab& tab) const
    {
        for (const auto* t : tab.findChildren<TarjetaMensaje*>())
            if (!t->cargando() && !tab.historial()->isAncestorOf(t))
                return t->texto();
        return {};
    }

    RelojFalso reloj;
    NubePrueba nube{NubePrueba::dispositivosPrueba()};
    AlarmasController controlador;
};

TEST_F(AlarmasTabTest, PorDefectoSoloCriticasYTodasLasMuestra)
{
    AlarmasTab tab(&controlador);
    UtilWidgets::mostrar(&tab, QSize(1000, 800));
    QCoro::waitFor(controlador.abrir(u"disp-alarmas"_s));
    EXPECT_EQ(ids(tab.alarmasAbiertas()), QStringList{u"A4"_s});
    EXPECT_TRUE(tab.findChild<QWidget*>(u"filaAlarma_A4"_s));
    EXPECT_TRUE(tab.findChild<ChipFiltro*>(u"chip_critical"_s)->activo());
    EXPECT_FALSE(tab.findChild<ChipFiltro*>(u"chipTodas"_s)->activo());
    tab.alternarSeveridad(SeveridadAlarma::critica); // la última seleccionada: sin filtro
    EXPECT_TRUE(tab.filtroEfectivo().isEmpty());
    EXPECT_TRUE(tab.findChild<ChipFiltro*>(u"chipTodas"_s)->activo());
    EXPECT_EQ(ids(tab.alarmasAbiertas()), (QStringList{u"A1"_s, u"A7"_s, u"A4"_s, u"A6"_s}));
    // Starting from no filter, this leaves medium as the sole severity, and none of the four open
    // alarms has it.
    tab.alternarSeveridad(SeveridadAlarma::media);
    EXPECT_EQ(mensaje(tab), u"No hay alarmas activas para este filtro."_s);
    tab.todas();
    EXPECT_EQ(tab.alarmasAbiertas().size(), 4);
}

TEST_F(AlarmasTabTest, UnaSolaSeveridadVisibleSinChips)
{
    // The policy is set before the tab exists. It alone narrows the list to A1, since the
    // effective filter stays empty.
    controlador.setPolitica(PoliticaAlarmas(QSet<SeveridadAlarma>{SeveridadAlarma::alta}, std::nullopt));
    AlarmasTab tab(&controlador);
    QCoro::waitFor(controlador.abrir(u"disp-alarmas"_s));
    EXPECT_FALSE(tab.findChild<ChipFiltro*>(u"chipTodas"_s));
    EXPECT_TRUE(tab.filtroEfectivo().isEmpty());
    EXPECT_EQ(ids(tab.alarmasAbiertas()), QStringList{u"A1"_s});
}

TEST_F(AlarmasTabTest, SinAlarmasYConErrorElAvisoDelCloud)
{
    AlarmasTab tab(&controlador);
    // A blank id ends in a missing-id error rather than an empty list.
    QCoro::waitFor(controlador.abrir(u"  "_s));
    const auto* aviso = tab.findChild<AvisoDravium*>();
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->resultado().motivo, MotivoErrorDravium::sinIdInstalacion);
}

} // namespace AlarmasTabTestInterno
