/*
 * Builds small diagrams as JSON text and inspects what the editor makes of them. The text builders
 * nest: element strings joined by commas go into a screen, screens go into a document, and the
 * result is parsed into a diagram by the same entry point for every fixture. From there a test
 * either drives a controller or wraps the diagram in a state for the commands, then reads back
 * ids, order or pipes. Nothing is escaped, so ids and names must not hold quotes or backslashes.
 * The fixture class resets the shared canvas settings around each test.
 */
#pragma once

// Documentos pequeños escritos en JSON para las pruebas del controlador del editor.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Edicion/EstadoEdicion.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <string>

namespace ApoyoEdicion {

inline Diagrama leer(const std::string& json)
{
    // The view borrows the bytes of json, which outlives this call.
    auto r = Diagrama::desdeTexto(QByteArrayView(json.data(), static_cast<qsizetype>(json.size())));
    // A value-returning function cannot use ASSERT, so a bad fixture is recorded as a failure with
    // its JSON and the test goes on with a new diagram instead of reading the value of a failed
    // result.
    EXPECT_TRUE(r.ok()) << json;
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

inline std::string marco(double x, double y, double ancho, double alto)
{
    // std::to_string writes six decimals, so 100 becomes 100.000000 and finer fractions are lost.
    // There is no comma at either end; the caller adds it.
    return R"("marco":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"ancho":)" +
           std::to_string(ancho) + R"(,"alto":)" + std::to_string(alto) + "}";
}

// Un texto; `resto` son claves más, empezando por coma.
inline std::string texto(const std::string& id, double x, double y, double ancho = 100, double alto = 50,
                         const std::string& resto = {})
{
    // The id doubles as the visible text.
    return R"({"id":")" + id + R"(","tipo":"texto",)" + marco(x, y, ancho, alto) + R"(,"texto":")" + id +
           "\"" + resto + "}";
}

inline std::string pantalla(const std::string& id, const std::string& nombre,
                            const std::string& elementos = {}, const std::string& resto = {})
{
    // The extra keys land after the closing bracket of the elements, which is where a test adds
    // the screen's groups.
    return R"({"id":")" + id + R"(","nombre":")" + nombre + R"(","elementos":[)" + elementos + "]" + resto +
           "}";
}

inline std::string documento(const std::string& pantallas, const std::string& resto = {})
{
    // The initial screen is fixed to p1, matching the default screen id of the state helpers
    // below.
    return R"({"version":1,"pantallaInicialId":"p1","pantallas":[)" + pantallas + "]" + resto + "}";
}

inline PunteroElemento buscar(const PantallaDiagrama& p, const QString& id)
{
    for (const PunteroElemento& e : p.elementos())
        if (e->id() == id)
            return e;
    // Tests often dereference the result directly, so use an id known to be on the screen unless
    // null is checked.
    return nullptr;
}

inline QStringList ids(const PantallaDiagrama& p)
{
    QStringList r;
    for (const PunteroElemento& e : p.elementos())
        r.append(e->id());
    return r;
}

inline QStringList nombres(const Diagrama& d)
{
    QStringList r;
    for (const PantallaDiagrama& p : d.pantallas())
        r.append(p.nombre());
    return r;
}

inline EditorDiagramaController::CambioElemento moverA(double x, double y)
{
    // Captures both numbers by value, so the function can be kept and run after this call returns.
    return [x, y](const PunteroElemento& e) { return e->conMarco(e->marco().copyWith({.x = x, .y = y})); };
}

inline std::string puntos(const std::vector<QPointF>& ps)
{
    std::string r = "[";
    // The comma goes before every point but the first: (0,0) and (10,5) give two bracketed pairs
    // inside one outer bracket, and an empty vector gives an empty array.
    for (std::size_t i = 0; i < ps.size(); ++i)
        r += (i ? ",[" : "[") + std::to_string(ps[i].x()) + "," + std::to_string(ps[i].y()) + "]";
    return r + "]";
}

// `resto`: claves más, empezando por coma.
inline std::string tubo(const std::string& id, const std::vector<QPointF>& ps, const std::string& resto = {})
{
    // The frame is written as 0, 0, 1, 1 whatever the points are.
    return R"({"id":")" + id + R"(","tipo":"tuberia",)" + marco(0, 0, 1, 1) + R"(,"puntos":)" + puntos(ps) +
           resto + "}";
}

inline std::string forma(const std::string& id, double x, double y, double ancho, double alto,
                         const std::string& resto = {}, double rotacion = 0)
{
    std::string m = marco(x, y, ancho, alto);
    // Inserts the rotation just before the closing brace of the frame, so this relies on marco
    // ending in that brace.
    m.insert(m.size() - 1, R"(,"rotacion":)" + std::to_string(rotacion));
    return R"({"id":")" + id + R"(","tipo":"forma",)" + m + resto + "}";
}

inline std::string imagen(const std::string& id, double x, double y, double ancho = 100, double alto = 100)
{
    return R"({"id":")" + id + R"(","tipo":"imagen",)" + marco(x, y, ancho, alto) + "}";
}

// `resto`: claves más del anclaje, empezando por coma.
inline std::string anclaje(const std::string& clave, const std::string& elemento, double fx, double fy,
                           const std::string& resto = {})
{
    // Starts with a comma, so the result can be passed as extra keys to an element builder, and
    // several can be chained.
    return R"(,")" + clave + R"(":{"elemento":")" + elemento + R"(","fx":)" + std::to_string(fx) +
           R"(,"fy":)" + std::to_string(fy) + resto + "}";
}

// El estado que leen los comandos: el documento, la pantalla actual y la selección.
inline EstadoEdicion estadoDe(const Diagrama& d, const QString& pantallaId = QStringLiteral("p1"),
                              const QStringList& seleccion = {})
{
    return {
        .diagrama = std::make_shared<const Diagrama>(d), .pantallaId = pantallaId, .seleccion = seleccion};
}

// Los ids de los elementos de la pantalla `id` del resultado, en orden de dibujo.
inline QStringList idsEn(const ResultadoEdicion& r, const QString& id = QStringLiteral("p1"))
{
    const PantallaDiagrama* p = r.diagrama ? r.diagrama->pantalla(id) : nullptr;
    // A result without a document and an unknown screen both give an empty list, the same as an
    // empty screen.
    return p ? ids(*p) : QStringList{};
}

// La última de la lista, si es una tubería.
inline std::shared_ptr<const ElementoTuberia> ultimaTuberia(const EditorDiagramaController& c)
{
    // The screen must have at least one element, as last() requires a non-empty list.
    const PunteroElemento e = c.pantalla().elementos().last();
    return e->clase() == TipoElemento::tuberia ? std::static_pointer_cast<const ElementoTuberia>(e) : nullptr;
}

// Tuberías de la pantalla actual.
inline QList<std::shared_ptr<const ElementoTuberia>> tubos(const EditorDiagramaController& c)
{
    QList<std::shared_ptr<const ElementoTuberia>> r;
    for (const PunteroElemento& e : c.pantalla().elementos())
        if (e->clase() == TipoElemento::tuberia)
            r.append(std::static_pointer_cast<const ElementoTuberia>(e));
    return r;
}

// Reloj simulado y ajustes del lienzo restablecidos en cada caso.
class PruebaEditor : public testing::Test
{
protected:
    // The settings are one shared instance: resetting before shields this test from earlier
    // changes, and resetting after keeps its own from reaching the next.
    PruebaEditor() { AjustesLienzo::instancia().restablecer(); }
    ~PruebaEditor() override { AjustesLienzo::instancia().restablecer(); }

    RelojFalso reloj;
};

} // namespace ApoyoEdicion
