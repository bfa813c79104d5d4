#pragma once

// Documentos pequeños escritos en JSON para las pruebas del controlador del editor.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <string>

namespace ApoyoEdicion {

inline Diagrama leer(const std::string& json)
{
    auto r = Diagrama::desdeTexto(QByteArrayView(json.data(), static_cast<qsizetype>(json.size())));
    EXPECT_TRUE(r.ok()) << json;
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

inline std::string marco(double x, double y, double ancho, double alto)
{
    return R"("marco":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"ancho":)" +
           std::to_string(ancho) + R"(,"alto":)" + std::to_string(alto) + "}";
}

// Un texto; `resto` son claves más, empezando por coma.
inline std::string texto(const std::string& id, double x, double y, double ancho = 100, double alto = 50,
                         const std::string& resto = {})
{
    return R"({"id":")" + id + R"(","tipo":"texto",)" + marco(x, y, ancho, alto) + R"(,"texto":")" + id +
           "\"" + resto + "}";
}

inline std::string pantalla(const std::string& id, const std::string& nombre,
                            const std::string& elementos = {}, const std::string& resto = {})
{
    return R"({"id":")" + id + R"(","nombre":")" + nombre + R"(","elementos":[)" + elementos + "]" + resto +
           "}";
}

inline std::string documento(const std::string& pantallas, const std::string& resto = {})
{
    return R"({"version":1,"pantallaInicialId":"p1","pantallas":[)" + pantallas + "]" + resto + "}";
}

inline PunteroElemento buscar(const PantallaDiagrama& p, const QString& id)
{
    for (const PunteroElemento& e : p.elementos())
        if (e->id() == id)
            return e;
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
    return [x, y](const PunteroElemento& e) { return e->conMarco(e->marco().copyWith({.x = x, .y = y})); };
}

// Reloj simulado y ajustes del lienzo restablecidos en cada caso.
class PruebaEditor : public testing::Test
{
protected:
    PruebaEditor() { AjustesLienzo::instancia().restablecer(); }
    ~PruebaEditor() override { AjustesLienzo::instancia().restablecer(); }

    RelojFalso reloj;
};

} // namespace ApoyoEdicion
