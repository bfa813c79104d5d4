/*
 * Assembles a document's JSON from string fragments and parses it with `Diagrama::desdeTexto`.
 * `ir` yields an action, `boton` and `valor` yield elements, `pantalla` wraps a comma-joined list
 * of them, and `documento` joins the screens. Arguments are spliced in verbatim, so they must
 * already be valid inside JSON. `enVisor` then turns design coordinates of those elements into
 * widget points, and `marcar` tells when a coroutine has finished.
 */
#pragma once

// Apoyo de las pruebas del visor: un documento de tres pantallas (A, B, C) con botones de cada acción,
// una pantalla D con animaciones de salida, y el punto del visor donde queda un punto de la pantalla.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>

#include <string>

namespace ApoyoVisor {

// `accion` must be a complete JSON object. `extra` lands just before the closing brace, so it is
// either empty or starts with a comma, like `,"contrasena":{...}`. The id doubles as the visible
// text.
inline std::string boton(const std::string& id, double x, double y, const std::string& accion,
                         const std::string& extra = {}, unsigned color = 4290128408u)
{
    return R"({"id":")" + id + R"(","tipo":"boton","marco":{"x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + R"(,"ancho":300,"alto":120},"texto":")" + id + R"(","accion":)" + accion +
           R"(,"caja":{"relleno":)" + std::to_string(color) + R"(,"radio":16})" + extra + "}";
}

// Un valor calculado con etiqueta, en grande.
inline std::string valor(const std::string& id, double x, double y, const std::string& etiqueta)
{
    // The id is used for the element and for `calculadoId` alike; `documento` writes no
    // `calculados` list, so these ids have no definition inside the document.
    return R"({"id":")" + id + R"(","tipo":"parametro","marco":{"x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + R"(,"ancho":560,"alto":110},"calculadoId":")" + id + R"(","etiqueta":")" +
           etiqueta +
           R"(","estiloTexto":{"tamano":44,"color":4280361249},"caja":{"relleno":4294967295,"radio":18,"sombra":6,"padding":18}})";
}

// The target is not checked here, which lets `aZ` point at "nada", an id no screen has.
inline std::string ir(const std::string& pantalla)
{
    return R"({"tipo":"irAPantalla","pantallaId":")" + pantalla + R"("})";
}

// `elementos` comes without brackets or a trailing comma; an empty string gives a screen with no
// elements.
inline std::string pantalla(const std::string& id, const std::string& nombre, unsigned fondo,
                            const std::string& elementos)
{
    return R"({"id":")" + id + R"(","nombre":")" + nombre +
           R"(","tamano":{"ancho":1600,"alto":900},)"
           R"("fondo":{"color":)" +
           std::to_string(fondo) + R"(},"elementos":[)" + elementos + "]}";
}

// `protegida` y `protegidaCadaVez`: los objetos JSON de dos contraseñas (con y sin recordar).
inline Diagrama documento(const std::string& transicion, const std::string& protegida,
                          const std::string& protegidaCadaVez)
{
    // Screen A covers the plain jump (aB), a jump to itself (aA), the two password cases (aC, aD),
    // an image and a text file (aF, aX) and a missing target (aZ).
    const std::string a = pantalla(
        "A", "Planta", 4294440951u,
        boton("aB", 100, 100, ir("B")) + "," + boton("aA", 500, 100, ir("A"), {}, 4281545523u) + "," +
            boton("aC", 900, 100, ir("C"), R"(,"contrasena":)" + protegida, 4280391411u) + "," +
            boton("aD", 100, 400, ir("D"), R"(,"contrasena":)" + protegidaCadaVez, 4288423856u) + "," +
            boton("aF", 500, 400,
                  R"({"tipo":"abrirArchivo","archivo":{"ruta":"enlace/1/plano.png","nombre":"Plano.png"}})") +
            "," +
            boton("aX", 900, 400,
                  R"({"tipo":"abrirArchivo","archivo":{"ruta":"enlace/1/notas.txt","nombre":"notas.txt"}})") +
            "," + boton("aZ", 100, 700, ir("nada")) + "," + valor("vA", 900, 700, "Impulsión"));
    // `bC` carries no password, so C can be reached through B without the one that `aC` asks for.
    const std::string b =
        pantalla("B", "Sala de máquinas", 4293128957u,
                 boton("bC", 100, 100, ir("C")) + "," + boton("bA", 500, 100, ir("A")) + "," +
                     boton("bVolver", 900, 100, R"({"tipo":"volver"})") + "," +
                     valor("vB", 100, 500, "Presión alta") + "," + valor("vB2", 900, 500, "Caudal"));
    const std::string c =
        pantalla("C", "Cámaras", 4294963676u,
                 boton("cVolver", 100, 100, R"({"tipo":"volver"})") + "," + boton("cA", 500, 100, ir("A")) +
                     "," + valor("vC", 100, 500, "Cámara 1") + "," +
                     R"({"id":"al","tipo":"alarmas","marco":{"x":900,"y":400,"ancho":500,"alto":400}})");
    const std::string d = pantalla(
        "D", "Salida", 4294967295u,
        boton("dA", 100, 100, ir("A"), R"(,"animSalida":{"tipo":"fundido","velocidad":"normal"})") + "," +
            boton("dB", 500, 100, ir("B"),
                  R"(,"animEntrada":{"tipo":"fundido","velocidad":"normal","retrasoMs":0})"));
    const std::string texto = R"({"version":1,"pantallaInicialId":"A","transicion":")" + transicion +
                              R"(","velocidad":"normal","pantallas":[)" + a + "," + b + "," + c + "," + d +
                              "]}";
    // A fragment that breaks the parse gives a default `Diagrama` instead of a crash, so the
    // mistake surfaces later, in the test's own checks.
    auto leido = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    return leido ? *leido : Diagrama();
}

// Dónde queda en el visor un punto de la pantalla (unidades de diseño).
inline QPoint enVisor(const DiagramaVisor& visor, QPointF punto)
{
    // The scene's base transform gives device pixels while widget positions are logical, hence the
    // division. With a ratio of 2, a point mapped to (400, 200) becomes (200, 100); a canvas at
    // (0, 50) then puts it at (200, 150).
    const double dpr = visor.lienzo()->devicePixelRatioF();
    const QPointF p = visor.lienzo()->escena().base().map(punto) / dpr;
    return (p + QPointF(visor.lienzo()->pos())).toPoint();
}

// `hecho` must outlive the task. It stays untouched while the task is suspended, and also if the
// task throws.
inline QCoro::Task<> marcar(QCoro::Task<> tarea, bool* hecho)
{
    co_await std::move(tarea);
    *hecho = true;
}

} // namespace ApoyoVisor
