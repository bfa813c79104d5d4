/*
 * Shows the pages of a PDF as a scrollable, zoomable column with search highlights and text
 * selection. recalcular() turns page sizes in points into pixel positions and scroll ranges, and
 * has to run after a change of document, zoom or view size and before the bars are moved. Painting
 * looks up nearby pages in a small cache, requests the missing ones from the renderer and
 * meanwhile stretches an image of another size if there is one; a finished image enters the cache
 * and triggers a new paint. The mouse handlers map pixels back to points to select text within one
 * page.
 */
#include "Plataforma/Visores/ColumnaPaginasPdf.h"

#include "Plataforma/Visores/BusquedaPdf.h"
#include "Plataforma/Visores/TokensVisores.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfSearchModel>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace ColumnaPaginasPdfInterno {
constexpr double zoomMinimo = 1.0;
constexpr double zoomMaximo = 8.0;
constexpr double pasoRueda = 1.1;

// El punto dentro de la caja de letra más cercana (en puntos de la página); el mismo si no hay letras.
QPointF aLetra(const QList<QRectF>& letras, QPointF punto)
{
    double mejor = std::numeric_limits<double>::max();
    QPointF cerca = punto;
    for (const QRectF& r : letras) {
        // The half-point inset keeps the point inside the box: for a box from x = 10 to 20, a
        // pointer at 25 lands at 19.5. The inner max covers boxes narrower than one point, where
        // the upper limit would fall below the lower one and std::clamp would be undefined.
        const QPointF dentro(std::clamp(punto.x(), r.left() + 0.5, std::max(r.left() + 0.5, r.right() - 0.5)),
                             r.center().y());
        const double dx = punto.x() - dentro.x();
        // Lo vertical pesa más: se queda en la línea que está a su altura.
        const double dy =
            (punto.y() < r.top() || punto.y() > r.bottom()) ? (punto.y() - r.center().y()) * 4 : 0.0;
        // Squared distances are enough for comparing. With the factor 4, a letter whose centre is
        // 10 points above adds 1600, the same as one 40 points to the side.
        const double d = dx * dx + dy * dy;
        if (d < mejor) {
            mejor = d;
            cerca = dentro;
        }
    }
    return cerca;
}
} // namespace ColumnaPaginasPdfInterno

ColumnaPaginasPdf::ColumnaPaginasPdf(QWidget* padre)
    : QAbstractScrollArea(padre), _dibujante(new QPdfPageRenderer(this))
{
    setObjectName(u"columnaPaginasPdf"_s);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    _dibujante->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
    connect(_dibujante, &QPdfPageRenderer::pageRendered, this,
            [this](int pagina, QSize tamano, const QImage& imagen, QPdfDocumentRenderOptions, quint64 id) {
                alDibujada(pagina, tamano, imagen, id);
            });
}

ColumnaPaginasPdf::~ColumnaPaginasPdf()
{
    // El dibujante para su hilo al pasar a uno solo; al irse con el hilo en marcha lo dejaría perdido.
    _dibujante->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    _dibujante->setDocument(nullptr);
}

void ColumnaPaginasPdf::setDocumento(QPdfDocument* documento)
{
    _documento = documento;
    _dibujante->setDocument(documento);
    // Los tamaños, leídos una vez: cada lectura toma el cerrojo de la biblioteca de PDF, que el dibujante
    // tiene mientras dibuja, y pintar la columna esperaría a cada página que se dibuja.
    _tamanos.clear();
    for (int i = 0; documento != nullptr && i < documento->pageCount(); ++i)
        _tamanos.push_back(documento->pagePointSize(i));
    // Cached images and pending requests belong to the previous document. Forgetting the ids makes
    // alDibujada() discard results that still arrive from it.
    _cache.clear();
    _pedidas.clear();
    _seleccion.reset();
    _paginaSeleccion = -1;
    recalcular();
    verticalScrollBar()->setValue(0);
    actualizarPagina();
    viewport()->update();
}

void ColumnaPaginasPdf::setMensaje(const QString& mensaje)
{
    _mensaje = mensaje;
    viewport()->update();
}

double ColumnaPaginasPdf::escala() const
{
    // At zoom 1 the widest page fills the view between its margins. With 600 pixels left, a widest
    // page of 300 points and zoom 1.5, the scale is 600 / 300 * 1.5 = 3 pixels per point. The
    // minimum of 1 keeps the scale positive in a view narrower than its margins.
    const double ancho = std::max(1, viewport()->width() - 2 * margen);
    return ancho / _anchoMaxPuntos * _zoom;
}

void ColumnaPaginasPdf::recalcular()
{
    _arriba.clear();
    _altoTotal = margen;
    const int n = static_cast<int>(_tamanos.size());
    // Starting at 1 keeps escala() from dividing by zero when there are no pages. The maximum must
    // be complete before escala() is called below.
    _anchoMaxPuntos = 1;
    for (int i = 0; i < n; ++i)
        _anchoMaxPuntos = std::max(_anchoMaxPuntos, _tamanos[i].width());
    const double e = escala();
    for (int i = 0; i < n; ++i) {
        _arriba.push_back(_altoTotal);
        _altoTotal += _tamanos[i].height() * e + hueco;
    }
    // The loop leaves a gap after each page; the one after the last page is taken back and the
    // bottom margin takes its place.
    _altoTotal += margen - (n > 0 ? hueco : 0);
    const double anchoTotal = _anchoMaxPuntos * e + 2 * margen;
    // A new range can clamp the bar's value, which leads through scrollContentsBy() to
    // actualizarPagina(). The page positions are therefore complete before the ranges are touched.
    verticalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(_altoTotal)) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(anchoTotal)) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(40);
}

QRectF ColumnaPaginasPdf::rectPagina(int indice) const
{
    if (!_documento || indice < 0 || indice >= static_cast<int>(_arriba.size()))
        return {};
    const double e = escala();
    const QSizeF puntos = _tamanos[indice];
    const double ancho = puntos.width() * e;
    const double anchoColumna = _anchoMaxPuntos * e + 2 * margen;
    // Centres the page in the column, or in the view if that is wider: a page of 600 in a column
    // of 800 and a view of 1000 starts at (1000 - 600) / 2 = 200. Subtracting the bar values then
    // turns column coordinates into view coordinates.
    double x = (std::max<double>(anchoColumna, viewport()->width()) - ancho) / 2;
    x -= horizontalScrollBar()->value();
    return {x, _arriba[indice] - verticalScrollBar()->value(), ancho, puntos.height() * e};
}

void ColumnaPaginasPdf::setZoom(double zoom)
{
    using namespace ColumnaPaginasPdfInterno;
    zoom = std::clamp(zoom, zoomMinimo, zoomMaximo);
    if (qFuzzyCompare(zoom, _zoom))
        return;
    // El punto del documento en lo alto de la vista queda donde estaba.
    const double anterior = _zoom;
    // Both positions are read before recalcular(), since the new ranges may clamp the bars.
    const double y = verticalScrollBar()->value();
    // Horizontally the centre of the view is what stays in place. A view 600 wide scrolled to 100
    // has its centre at 400; doubling the zoom moves that to 800, so the bar goes to 800 - 300 =
    // 500.
    const double x = horizontalScrollBar()->value() + viewport()->width() / 2.0;
    _zoom = zoom;
    recalcular();
    verticalScrollBar()->setValue(static_cast<int>(std::lround(y * zoom / anterior)));
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(x * zoom / anterior - viewport()->width() / 2.0)));
    actualizarPagina();
    viewport()->update();
}

void ColumnaPaginasPdf::irAPagina(int pagina)
{
    // Pages count from 1 here. Ignoring numbers out of range is what stops paginaSiguiente() and
    // paginaAnterior() at the ends.
    if (pagina < 1 || pagina > static_cast<int>(_arriba.size()))
        return;
    // Moving the bar runs actualizarPagina() through scrollContentsBy(), which may pick a
    // different page; the check that follows has the last word.
    verticalScrollBar()->setValue(static_cast<int>(std::lround(_arriba[pagina - 1] - margen)));
    // Al final del documento la barra no llega a poner la página arriba: la pedida es la actual igualmente.
    if (_paginaActual != pagina) {
        _paginaActual = pagina;
        emit paginaCambiada(pagina);
    }
    viewport()->update();
}

void ColumnaPaginasPdf::paginaSiguiente()
{
    irAPagina(_paginaActual + 1);
}

void ColumnaPaginasPdf::paginaAnterior()
{
    irAPagina(_paginaActual - 1);
}

void ColumnaPaginasPdf::actualizarPagina()
{
    int pagina = 0;
    if (!_arriba.empty()) {
        const double centro = verticalScrollBar()->value() + viewport()->height() / 2.0;
        // The number of pages starting at or above the centre is the page number, counted from 1:
        // tops at 10, 500 and 990 with the centre at 700 give 2. The minimum of 1 covers a centre
        // above the first page.
        const auto it = std::upper_bound(_arriba.begin(), _arriba.end(), centro);
        pagina = static_cast<int>(std::max<std::ptrdiff_t>(1, it - _arriba.begin()));
        // Arriba del todo manda la primera y abajo del todo la última, aunque no lleguen al centro.
        if (verticalScrollBar()->value() == 0)
            pagina = 1;
        else if (verticalScrollBar()->value() == verticalScrollBar()->maximum())
            pagina = static_cast<int>(_arriba.size());
    }
    if (pagina != _paginaActual) {
        _paginaActual = pagina;
        emit paginaCambiada(pagina);
    }
}

void ColumnaPaginasPdf::setBusqueda(BusquedaPdf* busqueda)
{
    // The previous search must stop repainting this view before it is replaced.
    if (_busqueda)
        _busqueda->disconnect(this);
    _busqueda = busqueda;
    if (busqueda != nullptr)
        connect(busqueda, &BusquedaPdf::cambiado, viewport(), qOverload<>(&QWidget::update));
    viewport()->update();
}

void ColumnaPaginasPdf::mostrarActual()
{
    if (!_busqueda || !_busqueda->hayResultados())
        return;
    const QPdfLink enlace = _busqueda->actual();
    const int indice = enlace.page();
    if (indice < 0 || indice >= static_cast<int>(_arriba.size()))
        return;
    // A match can have several rectangles, for example when it spans two lines; their union is
    // what gets centred.
    QRectF caja;
    for (const QRectF& r : enlace.rectangles())
        caja |= r;
    const double e = escala();
    const double y = _arriba[indice] + caja.center().y() * e;
    verticalScrollBar()->setValue(static_cast<int>(std::lround(y - viewport()->height() / 2.0)));
    const QRectF pagina = rectPagina(indice);
    // rectPagina() has already subtracted the bar's value, so it is added back to get the column
    // position that the bar expects.
    const double x = pagina.left() + horizontalScrollBar()->value() + caja.center().x() * e;
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(x - viewport()->width() / 2.0)));
    actualizarPagina();
    viewport()->update();
}

void ColumnaPaginasPdf::copiarSeleccion() const
{
    if (_seleccion && !_seleccion->text().isEmpty())
        QGuiApplication::clipboard()->setText(_seleccion->text());
}

int ColumnaPaginasPdf::paginaEn(QPointF punto, QPointF* enPuntos) const
{
    for (int i = 0; i < static_cast<int>(_arriba.size()); ++i) {
        const QRectF r = rectPagina(i);
        if (r.contains(punto)) {
            if (enPuntos != nullptr)
                *enPuntos = (punto - r.topLeft()) / escala();
            return i;
        }
    }
    // The point lies in a margin or a gap between pages; enPuntos is left untouched.
    return -1;
}

const QImage* ColumnaPaginasPdf::imagen(int pagina, QSize tamano, const QImage** aproximada)
{
    *aproximada = nullptr;
    // The list runs from most to least recently used. An exact match moves to the front by
    // splicing, which relinks the node without copying the image. Failing that, the first entry of
    // the same page in another size serves as the approximation. The returned pointers refer to
    // cache entries and last only until those are evicted.
    for (auto it = _cache.begin(); it != _cache.end(); ++it) {
        if (it->pagina != pagina)
            continue;
        if (it->tamano == tamano) {
            _cache.splice(_cache.begin(), _cache, it);
            return &_cache.front().imagen;
        }
        if (*aproximada == nullptr)
            *aproximada = &it->imagen;
    }
    return nullptr;
}

bool ColumnaPaginasPdf::dibujada(int indice) const
{
    // Must be computed just as paintEvent() does, because cached images are matched by exact size.
    const QSize tamano = (rectPagina(indice).size() * devicePixelRatioF()).toSize();
    return std::any_of(_cache.begin(), _cache.end(),
                       [&](const Dibujada& d) { return d.pagina == indice && d.tamano == tamano; });
}

void ColumnaPaginasPdf::pedir(int pagina, QSize tamano)
{
    // Each repaint asks again until the image arrives, so a request already pending for the same
    // page and size is not repeated.
    for (const auto& pedida : std::as_const(_pedidas))
        if (pedida.first == pagina && pedida.second == tamano)
            return;
    const quint64 id = _dibujante->requestPage(pagina, tamano);
    _pedidas.insert(id, {pagina, tamano});
}

void ColumnaPaginasPdf::alDibujada(int pagina, QSize tamano, const QImage& imagen, quint64 id)
{
    // An id that is no longer pending comes from before a change of document, and its image is
    // dropped.
    if (!_pedidas.remove(id))
        return;
    _cache.push_front({pagina, tamano, imagen});
    // New images enter at the front, so the ones dropped from the back are those unused for
    // longest.
    while (static_cast<int>(_cache.size()) > paginasEnCache)
        _cache.pop_back();
    viewport()->update();
}

void ColumnaPaginasPdf::paintEvent(QPaintEvent*)
{
    using namespace TokensVisores;
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor::fromRgba(fondoNeutro));
    if (!_mensaje.isEmpty()) {
        p.setPen(QColor::fromRgba(textoGris));
        QFont letra = font();
        letra.setPixelSize(15);
        p.setFont(letra);
        p.drawText(viewport()->rect().adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap, _mensaje);
        return;
    }
    if (!_documento)
        return;
    const qreal dpr = devicePixelRatioF();
    const QRectF vista = viewport()->rect();
    const int n = static_cast<int>(_arriba.size());
    const int actual = _busqueda && _busqueda->hayResultados() ? _busqueda->actual().page() : -1;
    // Una barra de desplazamiento que está por aparecer o por irse (Qt lo hace en la vuelta siguiente del
    // bucle de eventos) cambia el ancho de la vista y con él el tamaño de cada página: lo que se pidiera
    // ahora se dibujaría para nada y haría esperar al dibujo bueno.
    const auto cambiaBarra = [this](const QScrollBar* barra, Qt::ScrollBarPolicy politica) {
        return politica == Qt::ScrollBarAsNeeded && (barra->maximum() > 0) != barra->isVisibleTo(this);
    };
    // Unos pocos pintados seguidos como mucho: si la barra no llega a cambiar, se pide igualmente.
    const bool sinPedir =
        _pintadosSinPedir < 4 && (cambiaBarra(verticalScrollBar(), verticalScrollBarPolicy()) ||
                                  cambiaBarra(horizontalScrollBar(), horizontalScrollBarPolicy()));
    // Counts consecutive paints that requested nothing. After four, the fifth requests anyway and
    // sets the count back to 0.
    _pintadosSinPedir = sinPedir ? _pintadosSinPedir + 1 : 0;
    // Schedules another paint to look at the bars again; without it the pages might stay
    // unrequested if nothing else caused a repaint.
    if (sinPedir)
        viewport()->update();
    for (int i = 0; i < n; ++i) {
        const QRectF r = rectPagina(i);
        // Keeps pages up to one page height outside the view: with a height of 800, a page whose
        // bottom is at -700 is still processed and one at -900 is skipped.
        if (r.bottom() < vista.top() - r.height() || r.top() > vista.bottom() + r.height())
            continue;
        // Size in physical pixels, so the image is sharp on scaled screens: 600 x 800 at a ratio
        // of 1.5 asks for 900 x 1200.
        const QSize tamano = (r.size() * dpr).toSize();
        const bool visible = r.intersects(vista);
        const QImage* aproximada = nullptr;
        const QImage* exacta = imagen(i, tamano, &aproximada);
        // También la de antes y la de después, para que un paso de página encuentre la suya hecha.
        if (exacta == nullptr && !sinPedir)
            pedir(i, tamano);
        if (!visible)
            continue;
        // El dibujante deja transparente lo que la página no pinta: debajo va el blanco del papel.
        p.fillRect(r.adjusted(-1, -1, 1, 1), QColor::fromRgba(bordePagina));
        p.fillRect(r, QColor::fromRgba(exacta != nullptr || aproximada != nullptr ? blanco : paginaVacia));
        if (exacta != nullptr)
            p.drawImage(r, *exacta);
        else if (aproximada != nullptr)
            p.drawImage(r, *aproximada);
        const double e = escala();
        // From here to restore() the painter works in page points, the unit of the search
        // rectangles and the selection polygons, so they are drawn without conversion. Restoring
        // is needed before the next page, which is placed in view pixels.
        p.save();
        p.translate(r.topLeft());
        p.scale(e, e);
        if (_busqueda && _busqueda->modelo() != nullptr) {
            const QList<QPdfLink> coincidencias = _busqueda->modelo()->resultsOnPage(i);
            const QPdfLink enCurso = i == actual ? _busqueda->actual() : QPdfLink();
            for (const QPdfLink& c : coincidencias) {
                // The current match is recognised by its rectangles, compared only on its own
                // page, since equal rectangles could occur on another.
                const bool esActual = i == actual && c.rectangles() == enCurso.rectangles();
                for (const QRectF& rc : c.rectangles())
                    p.fillRect(rc, QColor::fromRgba(esActual ? resaltadoActual : resaltado));
            }
        }
        if (_seleccion && _paginaSeleccion == i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(seleccion));
            for (const QPolygonF& poligono : _seleccion->bounds())
                p.drawPolygon(poligono);
        }
        p.restore();
    }
}

void ColumnaPaginasPdf::resizeEvent(QResizeEvent* evento)
{
    QAbstractScrollArea::resizeEvent(evento);
    // Saved first because recalcular() can clamp the bar and so change the current page.
    const int pagina = _paginaActual;
    recalcular();
    // Puts the top of the same page back at the top of the view, at its new scale. A value above 1
    // also means that there are pages, so the index is valid.
    if (pagina > 1)
        verticalScrollBar()->setValue(static_cast<int>(std::lround(_arriba[pagina - 1] - margen)));
    actualizarPagina();
}

void ColumnaPaginasPdf::scrollContentsBy(int, int)
{
    actualizarPagina();
    // Everything is placed from the bar values, so scrolling repaints the whole view instead of
    // shifting pixels.
    viewport()->update();
}

void ColumnaPaginasPdf::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(evento);
    setFocus(Qt::MouseFocusReason);
    QPointF enPuntos;
    // A press outside the pages gives -1: no drag starts, but an existing selection is still
    // cleared below.
    _paginaSeleccion = paginaEn(evento->position(), &enPuntos);
    _inicioSeleccion = enPuntos;
    _arrastrando = _paginaSeleccion >= 0;
    _letras.clear();
    // The letter boxes are read once per press, so that each mouse move does not extract the text
    // of the page again.
    if (_arrastrando && _documento)
        for (const QPolygonF& letra : _documento->getAllText(_paginaSeleccion).bounds())
            _letras.append(letra.boundingRect());
    if (_seleccion) {
        _seleccion.reset();
        emit seleccionCambiada();
    }
    viewport()->update();
}

void ColumnaPaginasPdf::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_arrastrando || !_documento)
        return QAbstractScrollArea::mouseMoveEvent(evento);
    // Dentro de la página en la que empezó: el punto se lleva a su borde si el puntero sale.
    const QRectF r = rectPagina(_paginaSeleccion);
    const double e = escala();
    // Reverses the placement done in rectPagina(): with the page's left edge at 100 and a scale of
    // 2, a pointer at 400 is 150 points into the page.
    QPointF fin = (evento->position() - r.topLeft()) / e;
    const QSizeF puntos = _tamanos[_paginaSeleccion];
    fin.setX(std::clamp(fin.x(), 0.0, puntos.width()));
    fin.setY(std::clamp(fin.y(), 0.0, puntos.height()));
    // Qt solo selecciona si los dos puntos caen sobre letras: empezar antes de una línea o soltar pasado su
    // final no daría nada. Los dos se llevan a la letra más cercana de la página.
    QPdfSelection s = _documento->getSelection(_paginaSeleccion,
                                               ColumnaPaginasPdfInterno::aLetra(_letras, _inicioSeleccion),
                                               ColumnaPaginasPdfInterno::aLetra(_letras, fin));
    // Each move rebuilds the selection from the fixed starting point, so dragging back shrinks it.
    _seleccion = std::move(s);
    emit seleccionCambiada();
    viewport()->update();
}

void ColumnaPaginasPdf::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        _arrastrando = false;
    QAbstractScrollArea::mouseReleaseEvent(evento);
}

void ColumnaPaginasPdf::keyPressEvent(QKeyEvent* evento)
{
    if (evento->matches(QKeySequence::Copy)) {
        copiarSeleccion();
        return;
    }
    QAbstractScrollArea::keyPressEvent(evento);
}

void ColumnaPaginasPdf::wheelEvent(QWheelEvent* evento)
{
    using namespace ColumnaPaginasPdfInterno;
    if (!(evento->modifiers() & Qt::ControlModifier))
        return QAbstractScrollArea::wheelEvent(evento);
    const int dy = evento->angleDelta().y();
    if (dy == 0)
        return;
    const double antes = _zoom;
    // Steps multiply, so one up and one down cancel out: 2 goes to 2.2 and back to 2, as long as
    // no limit is hit.
    setZoom(dy > 0 ? _zoom * pasoRueda : _zoom / pasoRueda);
    // setZoom() does not emit this signal itself. At a limit the zoom stays the same and nothing
    // is announced, yet the event is still accepted.
    if (!qFuzzyCompare(antes, _zoom))
        emit zoomCambiado(_zoom);
    evento->accept();
}
