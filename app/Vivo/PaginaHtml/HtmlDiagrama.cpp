/*
 * Places a live HTML page over the canvas for a diagram element and carries the page's writes back
 * to the viewer. The page's inputs are computed on construction and on each update, and kept until
 * the first paint on a canvas creates the widget; from then on updates go straight to it and
 * painting only keeps its geometry aligned. A write requested by the page goes through a coroutine
 * that turns the viewer's callback into an awaitable result.
 */
#include "HtmlDiagrama.h"

#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Visor3D/CompanerosVisor3D.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include <QPainter>

#include <coroutine>

QCoro::Task<bool>
escribirDesdeHtml(std::shared_ptr<const ElementoHtml> elemento,
                  std::function<void(const ReferenciaParametro&, double, std::function<void(bool)>)> escribir,
                  QString clave, double valor)
{
    if (!elemento || !elemento->permitirEscritura() || !escribir)
        co_return false;
    // With duplicate keys the first entry in document order wins.
    const ValorEnTexto* entrada = nullptr;
    for (const ValorEnTexto& d : elemento->datos())
        if (d.clave() == clave) {
            entrada = &d;
            break;
        }
    if (!entrada)
        co_return false;
    const ReferenciaParametro referencia = entrada->fuente();
    // La escritura del visor avisa por una función: se espera a su aviso.
    struct Estado
    {
        bool llegado = false;
        bool ok = false;
        std::coroutine_handle<> esperando;
    };
    // Shared between the coroutine and the callback, so the callback still has somewhere to write
    // if it is called again after the coroutine has ended.
    auto estado = std::make_shared<Estado>();
    escribir(referencia, valor, [estado](bool ok) {
        estado->llegado = true;
        estado->ok = ok;
        // The handle is cleared before resuming, so a repeated notice does not resume the
        // coroutine twice. It is empty when the notice arrives before the wait begins.
        if (auto h = std::exchange(estado->esperando, {}))
            h.resume();
    });
    struct Espera
    {
        Estado* e;
        // If escribir calls back before returning, the result is already there and the coroutine
        // must not suspend, as nobody would resume it.
        bool await_ready() const noexcept { return e->llegado; }
        void await_suspend(std::coroutine_handle<> h) noexcept { e->esperando = h; }
        void await_resume() const noexcept {}
    };
    co_await Espera{estado.get()};
    co_return estado->ok;
}

HtmlDiagrama::HtmlDiagrama(QRectF rect, Entradas entradas, const ContextoDiagrama& contexto)
    : NodoDiagrama(rect), _e(std::move(entradas))
{
    clave = _e.elemento->id();
    _pendiente = entradasPagina(contexto);
}

HtmlDiagrama::~HtmlDiagrama()
{
    *_vivo = false;
    // The pointer is guarded: if the canvas has already destroyed its child page, it is null and
    // the delete does nothing.
    delete _pagina.data();
}

EntradasPaginaHtml HtmlDiagrama::entradasPagina(const ContextoDiagrama& c) const
{
    const ElementoHtml& h = *_e.elemento;
    EntradasPaginaHtml p;
    p.ruta = h.ruta();
    p.nombre = h.nombre();
    p.interactivo = _e.interactivo;
    p.zoom = h.zoom();
    p.transparente = h.transparente();
    // Stays empty unless the element allows writing and the context supplies a type function.
    FuncionEscrituraPagina escribible;
    if (h.permitirEscritura() && c.tipoEscritura)
        escribible = c.tipoEscritura;
    FuncionTextoPagina texto;
    if (c.texto)
        texto = [t = c.texto](const ReferenciaParametro& r, std::optional<int> d) { return t(r, d); };
    p.datos = datosParaPagina(h.datos(), c.valor, texto, escribible);
    if (h.permitirEscritura() && c.escribirDesdePagina) {
        // The lambda keeps its own copies of the element and the write function, so it does not
        // depend on this node or on the context.
        p.alEscribir = [elemento = _e.elemento, escribir = c.escribirDesdePagina](QString clave,
                                                                                  double valor) {
            return escribirDesdeHtml(elemento, escribir, std::move(clave), valor);
        };
    }
    return p;
}

bool HtmlDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    (void)ahoraMs;
    // Stored even with no page yet, so the first paint builds it with the latest values.
    _pendiente = entradasPagina(contexto);
    if (_pagina)
        _pagina->reconstruir(_pendiente);
    return false;
}

void HtmlDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    const ElementoHtml& h = *_e.elemento;
    if (h.ruta().isEmpty() || !c.anfitrion || c.vectorial()) {
        pintarPaginaHtmlMarcador(p, _rect.size(), h.nombre(), std::nullopt, false, h.transparente());
        return;
    }
    // Also true again if the canvas that held the page was destroyed; the next paint then makes a
    // new one on the current canvas.
    if (!_pagina) {
        _pagina = new PaginaHtml(_e.repositorio, _pendiente, c.anfitrion);
        _pagina->fijarCaja(_rect.size());
        _pagina->show();
    }
    // Del árbol al lienzo: la transformación del pintor va a píxeles de su dispositivo y, de ahí, a los del
    // lienzo (otros si se pinta en una imagen intermedia, como el lienzo del editor).
    const double dpr = c.anfitrion->devicePixelRatioF();
    const QRectF enDispositivo = (p.transform() * c.haciaLienzo).mapRect(QRectF(QPointF(), _rect.size()));
    // Widget geometry uses logical pixels, hence the division: with a ratio of 2, a 400x300 area
    // at (200, 100) becomes 200x150 at (100, 50). Fractions round outwards, so a span from 10.4 to
    // 20.6 covers 10 to 21.
    const QRect geometria = QRectF(enDispositivo.topLeft() / dpr, enDispositivo.size() / dpr).toAlignedRect();
    if (_pagina->geometry() != geometria)
        _pagina->setGeometry(geometria);
}
