// El estado de la ventana flotante de avisos sin pantalla, con su caja en una carpeta temporal: las
// transiciones como tabla (sacar por debajo y por encima del umbral se decide en el panel; aquí sacar,
// soltar, cerrar, cerrar a media animación), lo que guarda la caja tras cada gesto (las cinco claves de una
// vez), la carga con sus valores raros, y el gesto hecho antes de cargar que la carga no pisa.

#include "Main/Notificaciones/VentanaAvisosVelmora.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace VentanaAvisosVelmoraTest {

class VentanaAvisos : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        _almacen = std::make_unique<AlmacenCajas>(_dir.path());
    }

    // Lo que hay guardado ahora, leído por otro almacén sobre la misma carpeta (lo que vería el siguiente
    // arranque).
    Json guardado()
    {
        _almacen.reset();
        AlmacenCajas otro(_dir.path());
        auto caja = otro.abrir(u"ventana_avisos_velmora"_s);
        EXPECT_TRUE(caja.ok());
        Json j = Json::object();
        if (caja.ok()) {
            for (const auto& clave : {"flotante", "x", "y", "ancho", "alto"}) {
                if (auto v = caja.valor()->obtener(QString::fromLatin1(clave)))
                    j[clave] = *v;
            }
        }
        return j;
    }

    void sembrar(const Json& valores)
    {
        auto caja = _almacen->abrir(u"ventana_avisos_velmora"_s);
        ASSERT_TRUE(caja.ok());
        for (const auto& [k, v] : valores.items())
            ASSERT_TRUE(caja.valor()->poner(QString::fromStdString(k), v).ok());
    }

    std::unique_ptr<VentanaAvisosVelmora> cargada()
    {
        auto v = std::make_unique<VentanaAvisosVelmora>(_almacen.get());
        QCoro::waitFor(v->cargar());
        return v;
    }

    QTemporaryDir _dir;
    std::unique_ptr<AlmacenCajas> _almacen;
};

// Un paso del gesto y el estado que deja (flotante, arrastrando, cerrando).
struct Paso
{
    const char* nombre;
    std::function<void(VentanaAvisosVelmora&)> hacer;
    bool flotante;
    bool arrastrando;
    bool cerrando;
    bool avisa;
};

} // namespace VentanaAvisosVelmoraTest

using namespace VentanaAvisosVelmoraTest;

TEST_F(VentanaAvisos, TransicionesDelCicloEntero)
{
    auto v = cargada();
    QSignalSpy avisos(v.get(), &VentanaAvisosVelmora::cambiado);
    const Paso pasos[] = {
        {"cerrar acoplada no hace nada", [](auto& w) { w.cerrar(); }, false, false, false, false},
        {"soltar sin gesto no hace nada", [](auto& w) { w.finArrastreDesdeMenu(); }, false, false, false,
         false},
        {"sacar",
         [](auto& w) {
             w.sacar({400, 300});
         },
         true, true, false, true},
        {"mover mientras se saca",
         [](auto& w) {
             w.mover({15, -5});
         },
         true, true, false, true},
        {"soltar", [](auto& w) { w.finArrastreDesdeMenu(); }, true, false, false, true},
        {"soltar otra vez no hace nada", [](auto& w) { w.finArrastreDesdeMenu(); }, true, false, false,
         false},
        {"colocar",
         [](auto& w) {
             w.colocar({10, 20}, {500, 400});
         },
         true, false, false, true},
        {"cerrar", [](auto& w) { w.cerrar(); }, true, false, true, true},
        {"cerrar durante la animación no hace nada", [](auto& w) { w.cerrar(); }, true, false, true, false},
        {"terminar el cierre", [](auto& w) { w.terminarCierre(); }, false, false, false, true},
    };
    for (const Paso& p : pasos) {
        avisos.clear();
        p.hacer(*v);
        EXPECT_EQ(v->flotante(), p.flotante) << p.nombre;
        EXPECT_EQ(v->arrastrando(), p.arrastrando) << p.nombre;
        EXPECT_EQ(v->cerrando(), p.cerrando) << p.nombre;
        EXPECT_EQ(avisos.size(), p.avisa ? 1 : 0) << p.nombre;
    }
    // Sin capa, sacar pone el agarre bajo el punto dado; mover no acota.
    v->sacar({400, 300});
    EXPECT_EQ(v->posicion(), QPointF(330, 276));
    v->mover({5000, 5000});
    EXPECT_EQ(v->posicion(), QPointF(5330, 5276));
}

TEST_F(VentanaAvisos, LaCajaGuardaLasCincoClavesUnaVezPorGesto)
{
    auto v = cargada();
    // Nada escrito hasta el primer gesto.
    v->sacar({400, 300});
    v->mover({20, 10});
    v->mover({1000, 1000}); // fuera de la capa: se guarda lo pedido, sin acotar
    auto caja = _almacen->abrir(u"ventana_avisos_velmora"_s);
    ASSERT_TRUE(caja.ok());
    EXPECT_TRUE(caja.valor()->vacia()) << "se escribió durante el gesto";
    v->finArrastreDesdeMenu();
    const auto trasSoltar =
        std::make_pair(caja.valor()->obtenerO(u"x"_s, 0), caja.valor()->obtenerO(u"flotante"_s, 0));
    EXPECT_EQ(trasSoltar.first, 1350.0);
    EXPECT_EQ(trasSoltar.second, true);
    v->colocar({100, 200}, {600, 500});
    v->guardar(); // el fin de un movimiento o de un cambio de tamaño
    v->cerrar();
    // Cerrándose ya dice acoplada: salir a media animación vuelve al menú.
    EXPECT_EQ(guardado(),
              (Json{{"flotante", false}, {"x", 100.0}, {"y", 200.0}, {"ancho", 600.0}, {"alto", 500.0}}));
}

TEST_F(VentanaAvisos, CargaLoGuardadoYSusValoresRaros)
{
    const struct
    {
        const char* caso;
        Json guardado;
        bool flotante;
        QPointF posicion;
        QSizeF tamano;
    } casos[] = {
        {"vacía", Json::object(), false, {280, 120}, {340, 440}},
        {"flotando",
         {{"flotante", true}, {"x", 50}, {"y", 60.5}, {"ancho", 500}, {"alto", 300}},
         true,
         {50, 60.5},
         {500, 300}},
        {"un 1 no es verdadero", {{"flotante", 1}}, false, {280, 120}, {340, 440}},
        {"el texto true tampoco", {{"flotante", "true"}}, false, {280, 120}, {340, 440}},
        {"x sin y", {{"x", 900}}, false, {900, 120}, {340, 440}},
        // Un valor que no es un número corta la carga: lo ya leído se queda, lo demás no.
        {"ancho que no es número",
         {{"flotante", true}, {"x", 10}, {"y", 20}, {"ancho", "ancho"}},
         false,
         {10, 20},
         {340, 440}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        _almacen = std::make_unique<AlmacenCajas>(_dir.path());
        ASSERT_NO_FATAL_FAILURE(sembrar(c.guardado));
        auto v = std::make_unique<VentanaAvisosVelmora>(_almacen.get());
        QSignalSpy avisos(v.get(), &VentanaAvisosVelmora::cambiado);
        QCoro::waitFor(v->cargar());
        EXPECT_EQ(v->flotante(), c.flotante);
        EXPECT_EQ(v->posicion(), c.posicion);
        EXPECT_EQ(v->tamano(), c.tamano);
        EXPECT_TRUE(v->cargada());
        // Una segunda carga no vuelve a leer ni avisa.
        const int antes = int(avisos.size());
        QCoro::waitFor(v->cargar());
        EXPECT_EQ(avisos.size(), antes);
        v.reset();
        _almacen.reset();
        QDir(_dir.path()).removeRecursively();
        QDir().mkpath(_dir.path());
    }
}

TEST_F(VentanaAvisos, UnGestoAntesDeCargarNoLoPisaLaCarga)
{
    ASSERT_NO_FATAL_FAILURE(
        sembrar({{"flotante", false}, {"x", 10.0}, {"y", 10.0}, {"ancho", 300.0}, {"alto", 300.0}}));
    auto v = std::make_unique<VentanaAvisosVelmora>(_almacen.get());
    // El usuario saca la ventana en los primeros instantes, antes de que la caja esté leída.
    v->sacar({500, 400});
    v->finArrastreDesdeMenu();
    QCoro::waitFor(v->cargar());
    EXPECT_TRUE(v->flotante());
    EXPECT_EQ(v->posicion(), QPointF(430, 376));
    EXPECT_EQ(v->tamano(), QSizeF(340, 440));
    // Y lo que se soltó antes de cargar queda escrito al abrirse la caja.
    EXPECT_EQ(guardado(),
              (Json{{"flotante", true}, {"x", 430.0}, {"y", 376.0}, {"ancho", 340.0}, {"alto", 440.0}}));
}
