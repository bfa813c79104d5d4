// El elemento del tiempo en el visor, como lo ve una persona: un diagrama con sus cuatro aspectos
// (completo, actual, compacto e icono) con la previsión del simulador del servicio, sus iconos en
// movimiento, y la ficha de detalle del compacto y del icono, que se abre con un clic junto al elemento y
// se cierra con su botón, con otro clic en el elemento y con un clic fuera. Los fotogramas, iguales a un
// pintado nuevo del mismo estado.

#include "ApoyoGestor.h"
#include "MeteoPrueba.h"

#include "BaseDatosPrueba.h"

#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Vivo/Tiempo/FichaTiempoWidget.h"
#include "Vivo/Tiempo/ServicioTiempo.h"
#include "Vivo/Tiempo/TiempoDiagrama.h"

#include <QFile>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TiempoRecorridoInterno {

// El diagrama de «Climatización» (enlace 2) con una pantalla de los cuatro aspectos en Madrid.
std::string diagramaConTiempo()
{
    QFile f(QStringLiteral(VELMORA_DIR_ESQUEMA) + u"/demo/diagramas/enlace_2.json"_s);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se lee enlace_2.json");
    nlohmann::ordered_json d = nlohmann::ordered_json::parse(f.readAll().toStdString());
    const auto tiempo = [](const char* id, const char* aspecto, int x, int y, int ancho, int alto) {
        return nlohmann::ordered_json{{"id", id},
                                      {"tipo", "tiempo"},
                                      {"marco", {{"x", x}, {"y", y}, {"ancho", ancho}, {"alto", alto}}},
                                      {"lat", 40.4168},
                                      {"lng", -3.7038},
                                      {"lugar", "Madrid"},
                                      {"aspecto", aspecto}};
    };
    nlohmann::ordered_json& pantalla = d["pantallas"][0];
    pantalla["elementos"] = nlohmann::ordered_json::array({
        tiempo("tCompleto", "completo", 40, 30, 470, 840),
        tiempo("tActual", "actual", 560, 30, 430, 560),
        tiempo("tCompacto", "compacto", 1040, 60, 500, 90),
        tiempo("tIcono", "icono", 1080, 620, 380, 220),
    });
    return d.dump();
}

void tiemposDe(const NodoDiagrama& nodo, QList<const TiempoDiagrama*>& salida)
{
    if (const auto* t = dynamic_cast<const TiempoDiagrama*>(&nodo))
        salida.append(t);
    for (const auto& hijo : nodo.hijos())
        tiemposDe(*hijo, salida);
}

} // namespace TiempoRecorridoInterno

class TiempoRecorrido : public RecorridoGestor
{
protected:
    void SetUp() override
    {
        RecorridoGestor::SetUp();
        BaseDatosPrueba::instancia().consultar(
            "UPDATE public.diagramas SET contenido = $1::jsonb, actualizado_en = now() WHERE enlace_id = '2' "
            "RETURNING enlace_id",
            {TiempoRecorridoInterno::diagramaConTiempo()});
        meteo.fijarReloj(reloj().ahora());
        ServicioTiempo::olvidarParaPruebas();
        ServicioTiempo::configurar({meteo.url(), u"https://velmora.test"_s});
    }
    void TearDown() override
    {
        RecorridoGestor::TearDown();
        ServicioTiempo::olvidarParaPruebas();
        ServicioTiempo::configurar({});
    }

    QList<const TiempoDiagrama*> tiempos(DiagramaVisor* visor) const
    {
        QList<const TiempoDiagrama*> salida;
        for (const auto& nodo : visor->lienzo()->escena().nodos())
            TiempoRecorridoInterno::tiemposDe(*nodo, salida);
        return salida;
    }

    FichaTiempoWidget* ficha() const { return llamado<FichaTiempoWidget>(u"fichaTiempo"_s); }

    MeteoPrueba meteo;
};

TEST_F(TiempoRecorrido, CuatroAspectosConElSimuladorYLaFichaDeLosPequenos)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    clicEn(u"Supermercado Centro"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Climatización"_s) != nullptr; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Climatización"_s));
    DiagramaVisor* visor = esperarDiagrama();
    ASSERT_TRUE(visor);

    // Los cuatro piden la previsión del mismo lugar: una sola petición al simulador.
    ASSERT_TRUE(esperarQue([&] {
        const auto t = tiempos(visor);
        return t.size() == 4 && std::all_of(t.begin(), t.end(), [](const TiempoDiagrama* n) {
                   return n->estado()->prevision().has_value();
               });
    }));
    EXPECT_EQ(meteo.peticiones().size(), 1);
    asentar();
    avanzar(1200ms);
    captura(u"aspectos"_s);
    comprobarFotograma(u"aspectos"_s);
    // Los iconos siguen dando la vuelta: un fotograma medio segundo después no es el mismo.
    const QImage antes = mostrado();
    avanzar(500ms);
    EXPECT_NE(mostrado(), antes);

    // El compacto abre su ficha junto a él (debajo: arriba del todo hay sitio).
    PantallaDiagramaWidget* lienzo = visor->lienzo();
    clic(lienzo, centroElemento(visor, u"tCompacto"_s));
    ASSERT_TRUE(esperarQue([&] { return ficha() != nullptr; }));
    avanzar(400ms);
    FichaTiempoWidget* abierta = ficha();
    ASSERT_TRUE(abierta);
    EXPECT_TRUE(abierta->colocacion().debajo);
    EXPECT_TRUE(Recorrido::seVe(abierta));
    captura(u"ficha"_s);
    comprobarFotograma(u"ficha"_s);
    // Su botón de cerrar.
    clic(abierta, abierta->zonaCerrar().center().toPoint());
    ASSERT_TRUE(esperarQue([&] { return ficha() == nullptr; }));
    asentar();

    // El icono: otra pulsación del elemento la cierra; luego un clic fuera.
    clic(lienzo, centroElemento(visor, u"tIcono"_s));
    ASSERT_TRUE(esperarQue([&] { return ficha() != nullptr; }));
    avanzar(400ms);
    EXPECT_FALSE(ficha()->colocacion().debajo) << "abajo no caben 420 y hay más sitio encima";
    captura(u"ficha_icono"_s);
    clic(lienzo, centroElemento(visor, u"tIcono"_s));
    ASSERT_TRUE(esperarQue([&] { return ficha() == nullptr; }));
    asentar();
    clic(lienzo, centroElemento(visor, u"tIcono"_s));
    ASSERT_TRUE(esperarQue([&] { return ficha() != nullptr; }));
    avanzar(400ms);
    clic(lienzo, centroElemento(visor, u"tCompleto"_s));
    ASSERT_TRUE(esperarQue([&] { return ficha() == nullptr; }));
    asentar();
    comprobarFotograma(u"cerrada"_s);

    // Los grandes no abren ficha.
    clic(lienzo, centroElemento(visor, u"tActual"_s));
    avanzar(400ms);
    EXPECT_EQ(ficha(), nullptr);
}
