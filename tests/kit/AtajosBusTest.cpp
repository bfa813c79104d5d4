// Bus de atajos: contadores, etiqueta activa y oyentes de pestaña.

#include "Kit/Marco/AtajosBus.h"
#include "Kit/Marco/SuscripcionAtajos.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace Qt::StringLiterals;

TEST(AtajosBus, PedirIncrementaYAvisaEnLaMismaLlamada)
{
    // The counter is static and shared by the tests in this process, so the check is relative to
    // its starting value instead of a fixed number.
    const int antes = AtajosBus::buscar();
    int avisos = 0;
    // Declared after avisos so that it is destroyed first, which drops the connection before the
    // captured variable goes away.
    QObject contexto;
    QObject::connect(AtajosBus::instancia(), &AtajosBus::buscarCambiado, &contexto,
                     [&](int valor) { avisos = valor; });
    AtajosBus::pedirBuscar();
    EXPECT_EQ(AtajosBus::buscar(), antes + 1);
    EXPECT_EQ(avisos, antes + 1);
}

TEST(AtajosBus, EsActivaComparaLaEtiquetaExacta)
{
    AtajosBus::setPestanaActiva(u"Planificación"_s);
    EXPECT_TRUE(AtajosBus::esActiva(u"Planificación"_s));
    // Only the accent differs here and only the case of the first letter below; neither may match.
    EXPECT_FALSE(AtajosBus::esActiva(u"Planificacion"_s));
    EXPECT_FALSE(AtajosBus::esActiva(u"planificación"_s));
    AtajosBus::setPestanaActiva(std::nullopt);
    EXPECT_FALSE(AtajosBus::esActiva(u"Planificación"_s));
}

TEST(AtajosBus, SoloLaPestanaActivaAtiendeLaPeticion)
{
    QObject archivos, planificacion;
    int deArchivos = 0, dePlanificacion = 0;
    new SuscripcionAtajos(u"Archivos"_s, &archivos, [&] { ++deArchivos; }, {}, {});
    new SuscripcionAtajos(u"Planificación"_s, &planificacion, [&] { ++dePlanificacion; }, {}, {});

    AtajosBus::setPestanaActiva(u"Archivos"_s);
    AtajosBus::pedirBuscar();
    AtajosBus::pedirRefrescar(); // ninguna escucha refrescar
    EXPECT_EQ(deArchivos, 1);
    EXPECT_EQ(dePlanificacion, 0);

    AtajosBus::setPestanaActiva(u"Planificación"_s);
    AtajosBus::pedirBuscar();
    EXPECT_EQ(deArchivos, 1);
    EXPECT_EQ(dePlanificacion, 1);

    // "Inicio" no escucha nada: la petición cuenta y nadie reacciona.
    AtajosBus::setPestanaActiva(u"Inicio"_s);
    const int antes = AtajosBus::buscar();
    AtajosBus::pedirBuscar();
    EXPECT_EQ(AtajosBus::buscar(), antes + 1);
    // One search from each of the two earlier tabs makes 1 + 1 = 2, so an unchanged sum shows that
    // nobody answered this request.
    EXPECT_EQ(deArchivos + dePlanificacion, 2);
    // The active tab outlives the test, so it is cleared for the tests that follow.
    AtajosBus::setPestanaActiva(std::nullopt);
}
