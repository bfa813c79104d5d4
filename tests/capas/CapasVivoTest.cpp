// El diagrama en vivo funciona sin el editor ni las funciones: el visor de un documento va por un botón a
// otra pantalla y vuelve, con las vistas de los tipos registradas, y el vencimiento de la garantía de una
// ficha cambia de fase en sus bordes, en un programa que solo lleva los objetos de las capas hasta vivo.

#include "Diagrama/Documento/AccionBoton.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Main/Compartido/Tarjeta.h"
#include "Vivo/Elementos/VistasTipos.h"
#include "Vivo/Vencimiento/ModeloVencimiento.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace CapasVivoTest {

// Dos pantallas; en la primera, un botón que lleva a la segunda.
Diagrama dosPantallas()
{
    const auto pantalla = [](const char* id, Json elementos) {
        return Json{{"id", id},
                    {"nombre", id},
                    {"tamano", {{"ancho", 800}, {"alto", 450}}},
                    {"elementos", std::move(elementos)}};
    };
    const Json boton = {{"id", "aB"},
                        {"tipo", "boton"},
                        {"marco", {{"x", 100}, {"y", 100}, {"ancho", 300}, {"alto", 120}}},
                        {"texto", "B"},
                        {"accion", {{"tipo", "irAPantalla"}, {"pantallaId", "B"}}}};
    return Diagrama::desdeJson(Json{
        {"version", 1},
        {"pantallas", Json::array({pantalla("A", Json::array({boton})), pantalla("B", Json::array())})}});
}

TEST(CapasVivo, ElVisorVaPorUnBotonAOtraPantallaYVuelveSinElEditorNiLasFunciones)
{
    registrarVistasTipos();
    DiagramaVisor::Parametros parametros;
    parametros.diagrama = dosPantallas();
    DiagramaVisor visor(std::move(parametros));
    visor.resize(800, 450);
    visor.show();
    ASSERT_EQ(visor.historial(), QStringList{u"A"_s});
    ASSERT_EQ(visor.pantallaActual()->elementos().size(), 1);
    const auto& boton = dynamic_cast<const ElementoBoton&>(*visor.pantallaActual()->elementos().first());
    visor.pulsarBoton(boton.accion(), boton.contrasena());
    EXPECT_EQ(visor.historial(), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(visor.pantallaActualId(), u"B"_s);
    visor.pulsarBoton(AccionBoton(TipoAccionBoton::volver), std::nullopt);
    EXPECT_EQ(visor.historial(), QStringList{u"A"_s});
    EXPECT_EQ(visor.pantallaActualId(), u"A"_s);
}

TEST(CapasVivo, LaGarantiaDeUnaFichaAvisaAntesDeSuFinYVencePasadoEl)
{
    Tarjeta::Campos campos;
    campos.nombre = u"Cámara de frío"_s;
    campos.puestaenmarcha = QDateTime(QDate(2024, 3, 7), QTime(9, 30), Qt::UTC);
    campos.renovacion = campos.puestaenmarcha;
    campos.activaciondravium = campos.puestaenmarcha;
    const Tarjeta ficha(std::move(campos));
    const QDateTime fin = ficha.finGarantia();
    EXPECT_EQ(vencimientoDe(ficha, fin.addDays(-31), 30, true).fase(), FaseVencimiento::vigente);
    EXPECT_EQ(vencimientoDe(ficha, fin.addDays(-30), 30, true).fase(), FaseVencimiento::porVencer);
    EXPECT_EQ(vencimientoDe(ficha, fin, 30, true).fase(), FaseVencimiento::porVencer);
    EXPECT_EQ(vencimientoDe(ficha, fin.addMSecs(1), 30, true).fase(), FaseVencimiento::vencido);
}

} // namespace CapasVivoTest
