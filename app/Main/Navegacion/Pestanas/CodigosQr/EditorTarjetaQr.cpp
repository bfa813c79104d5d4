/*
 * Pushes the card editor as a full-page route with its own transition, waits for that route to end
 * and returns whatever the page left behind.
 */
#include "EditorTarjetaQr.h"

#include "PaginaTarjetaQr.h"

#include "Plataforma/Toolkit/Navegador.h"

#include <memory>

using namespace std::chrono_literals;

QCoro::Task<std::optional<TarjetaQr>> editarTarjeta(QWidget* contexto, std::optional<QString> codigo,
                                                    CodigosQrRepositorio* repositorio, TarjetaQr tarjeta)
{
    Navegador* navegador = Navegador::raizDe(contexto);
    if (!navegador)
        co_return std::nullopt;
    // Shared by the page's callback and this coroutine, so it survives whichever ends first. A
    // close that does not run the callback leaves it empty, which the caller receives as nothing
    // edited.
    auto salida = std::make_shared<std::optional<TarjetaQr>>();
    auto* pagina = new PaginaTarjetaQr(tarjeta, std::move(codigo), repositorio);
    // Entra fundiéndose y subiendo desde un 3 % de su alto: 320 ms al abrir, 220 ms al cerrar.
    Transicion transicion;
    transicion.duracion = 320ms;
    transicion.duracionInversa = 220ms;
    transicion.curva = Curva::salidaCubica();
    transicion.opacidadInicial = 0;
    transicion.desplazamientoInicial = QPointF(0, 0.03);
    QPointer<Navegador> nav(navegador);
    QPointer<Ruta> ruta(navegador->empujar(pagina, transicion));
    pagina->alTerminar([salida, nav, ruta](std::optional<TarjetaQr> resultado) {
        *salida = std::move(resultado);
        if (nav && ruta)
            nav->sacarRuta(ruta, true);
    });
    if (ruta) {
        Ruta* r = ruta;
        co_await r->resultado();
    }
    co_return *salida;
}
