/*
 * Downloads an SVG once per URL, rewrites it with live values and draws it. textoSvg fills a
 * process-wide table and makes simultaneous requests wait for the same download; the node starts
 * that wait in its constructor and receives the text in an Estado shared with the coroutine. From
 * there actualizar and pintar go through rehacer, which parses the SVG again when the rewritten
 * text changes. The table has no lock, so its functions belong on the interface thread.
 */
#include "SvgVinculado.h"

#include "ContextoDiagrama.h"
#include "MedioDiagrama.h"

#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcDiagramaSvg, "Diagrama")

namespace SvgVinculadoInterno {

// Una descarga por URL para todo el proceso; la fallida se vuelve a pedir pasado `reintentoSvgMs`.
struct EntradaSvg
{
    bool pendiente = false;
    std::optional<QString> texto;
    qint64 falloMs = 0;
    // Becomes null if the CargaMedio is destroyed, so a later request does not wait on a dead
    // object.
    QPointer<CargaMedio> carga;
};

QHash<QString, EntradaSvg>& cache()
{
    static QHash<QString, EntradaSvg> unica;
    return unica;
}

qint64 ahoraMs()
{
    return Reloj::actual().monotonoMs().count();
}

bool volverAPedir(const EntradaSvg& e)
{
    // A failure noted at 10000 ms is asked for again from 40000 ms on; until then it counts as a
    // known answer.
    return !e.pendiente && !e.texto && ahoraMs() - e.falloMs >= reintentoSvgMs;
}

} // namespace SvgVinculadoInterno

std::optional<std::optional<QString>> textoSvgGuardado(const QString& url)
{
    using namespace SvgVinculadoInterno;
    const auto i = cache().constFind(url);
    if (i == cache().cend() || i->pendiente || volverAPedir(*i))
        return std::nullopt;
    // The stored optional is wrapped in another: a recent failure returns a filled outer value
    // with nothing inside, which is not the same as nullopt.
    return i->texto;
}

void olvidarTextosSvg()
{
    SvgVinculadoInterno::cache().clear();
}

// Reanuda en el hilo de la interfaz; la entrada se vuelve a buscar tras cada espera.
QCoro::Task<std::optional<QString>> textoSvg(QString url)
{
    using namespace SvgVinculadoInterno;
    auto i = cache().find(url);
    if (i != cache().end() && i->pendiente && i->carga) {
        auto espera = i->carga->esperar();
        co_await espera;
        // olvidarTextosSvg may have emptied the table during the wait, and insertions invalidate
        // iterators of a QHash, so `i` is no longer usable.
        const auto j = cache().constFind(url);
        co_return j == cache().cend() ? std::nullopt : j->texto;
    }
    // Una copia: `co_return` de la entrada guardada la movería y la siguiente vista del mismo SVG la
    // encontraría vacía.
    if (i != cache().end() && !volverAPedir(*i))
        co_return std::optional<QString>(i->texto);
    // This reference is used only up to the co_await; another URL added meanwhile may move the
    // entries.
    EntradaSvg& nueva = cache()[url];
    nueva.pendiente = true;
    nueva.texto.reset();
    // Hija de la caché: si la aplicación se cierra con la descarga a medias, se va con ella.
    auto* carga = new CargaMedio(&CacheMedios::instancia());
    nueva.carga = carga;
    const DescargaTexto d = co_await CacheMedios::instancia().obtenerTexto(url, maximoBytesSvg);
    std::optional<QString> texto = d.texto;
    // A rejected text is stored like a failed download, so it is also retried after the interval.
    if (texto && !svgAdmisible(*texto)) {
        Registro::depurar(lcDiagramaSvg,
                          u"SVG rechazado (XML con DTD, mal formado o fuera de límites): "_s + url);
        texto.reset();
    } else if (!d.estado) {
        Registro::depurar(lcDiagramaSvg, u"No se pudo descargar el SVG "_s + url + u": "_s + d.error);
    }
    auto j = cache().find(url);
    // Only the download the entry still points to may write: after a clear and a new request, the
    // entry belongs to another CargaMedio.
    if (j != cache().end() && j->carga == carga) {
        j->pendiente = false;
        j->texto = texto;
        j->falloMs = ahoraMs();
        j->carga = nullptr;
    }
    // Emitted once the entry is up to date, because those waiting read it on resuming.
    emit carga->terminada(texto.has_value());
    carga->deleteLater();
    co_return texto;
}

struct SvgVinculado::Estado
{
    bool pendiente = true;
    std::optional<QString> texto;
    std::function<void()> repintar;
    // El SVG reescrito y su dibujo; se rehacen cuando cambia el texto reescrito.
    QString reescrito;
    std::unique_ptr<QSvgRenderer> dibujo;
    bool dibujoFallido = false;
};

namespace SvgVinculadoInterno {

void rehacer(SvgVinculado::Estado& e, const QList<VinculoSvg>& vinculos, const ContextoDiagrama& c)
{
    if (!e.texto)
        return;
    QString nuevo = aplicarVinculosSvg(*e.texto, vinculos, c.texto, c.valor);
    if (e.dibujo && nuevo == e.reescrito)
        return;
    e.reescrito = std::move(nuevo);
    auto dibujo = std::make_unique<QSvgRenderer>(e.reescrito.toUtf8());
    e.dibujoFallido = !dibujo->isValid();
    if (!e.dibujoFallido)
        e.dibujo = std::move(dibujo);
    else
        e.dibujo.reset();
}

QCoro::Task<> esperarTexto(std::weak_ptr<SvgVinculado::Estado> estado, QString url)
{
    std::optional<QString> texto = co_await textoSvg(url);
    // Only a weak reference crosses the wait, so the node can be destroyed in the middle of a
    // download.
    const auto e = estado.lock();
    if (!e)
        co_return;
    e->pendiente = false;
    e->texto = std::move(texto);
    if (e->repintar)
        e->repintar();
}

} // namespace SvgVinculadoInterno

SvgVinculado::SvgVinculado(QRectF rect, QString url, QList<VinculoSvg> vinculos, AjusteImagen ajuste,
                           std::unique_ptr<NodoDiagrama> marcador, const ContextoDiagrama& contexto)
    : NodoDiagrama(rect), _url(std::move(url)), _vinculos(std::move(vinculos)), _ajuste(ajuste),
      _marcador(std::move(marcador)), _contexto(&contexto), _estado(std::make_shared<Estado>())
{
    clave = _url;
    _estado->repintar = contexto.repintar;
    // A known answer is used at once and no coroutine starts; a recent failure also enters here,
    // with an empty text, and leads to the marker.
    if (auto guardado = textoSvgGuardado(_url)) {
        _estado->pendiente = false;
        _estado->texto = *guardado;
        SvgVinculadoInterno::rehacer(*_estado, _vinculos, contexto);
        return;
    }
    SvgVinculadoInterno::esperarTexto(_estado, _url);
}

SvgVinculado::~SvgVinculado() = default;

bool SvgVinculado::pendienteDescarga() const
{
    return _estado->pendiente;
}

bool SvgVinculado::fallido() const
{
    return !_estado->pendiente && (!_estado->texto || _estado->dibujoFallido);
}

QString SvgVinculado::svgActual() const
{
    return _estado->dibujo ? _estado->reescrito : QString();
}

bool SvgVinculado::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    _contexto = &contexto;
    _estado->repintar = contexto.repintar;
    const QString antes = _estado->reescrito;
    SvgVinculadoInterno::rehacer(*_estado, _vinculos, contexto);
    return NodoDiagrama::actualizar(contexto, ahoraMs) || antes != _estado->reescrito;
}

void SvgVinculado::pintar(QPainter& p, const ContextoPintura& c)
{
    if (_rect.width() <= 0 || _rect.height() <= 0 || _estado->pendiente)
        return;
    // The text may have arrived after the last update: esperarTexto stores it and asks for a
    // repaint, but does not build the drawing.
    if (_estado->texto && !_estado->dibujo && !_estado->dibujoFallido)
        SvgVinculadoInterno::rehacer(*_estado, _vinculos, *_contexto);
    if (!_estado->dibujo) {
        if (_marcador) {
            _marcador->fijarRect(QRectF(QPointF(), _rect.size()));
            _marcador->pintar(p, c);
        }
        return;
    }
    const QRectF caja(QPointF(), _rect.size());
    QSvgRenderer& svg = *_estado->dibujo;
    // The proportions are already settled by rectAjustado; keeping them here too would fit the
    // drawing twice.
    svg.setAspectRatioMode(Qt::IgnoreAspectRatio);
    const QSizeF natural = svg.viewBoxF().isEmpty() ? QSizeF(svg.defaultSize()) : svg.viewBoxF().size();
    p.save();
    p.setClipRect(caja, Qt::IntersectClip);
    svg.render(&p, rectAjustado(natural, caja.size(), _ajuste));
    p.restore();
}
