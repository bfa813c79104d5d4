/*
 * Lets the user draw a signature with mouse, pen or finger and hands it over as PNG bytes.
 * `CapaFirma` reduces the three inputs to press, move, lift and cancel signals; `CampoFirma` turns
 * them into strokes in `_trazos`, which the layer paints through a pointer to that same list.
 * Saving renders the strokes with the same painter that draws them on screen, encodes them and
 * switches the panel to the saved image, which blocks drawing until it is cleared. Visibility of
 * layer and buttons follows from `estado`, so changes of state end in `actualizar`.
 */
#include "CampoFirma.h"

#include "TokensServicioTecnico.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabletEvent>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroCampoFirma, "CampoFirma")

namespace CampoFirmaInterno {

namespace T = TokensServicioTecnico;

constexpr IconoMaterial borrar{0xe872};
constexpr IconoMaterial marca{0xe5ca};
constexpr IconoMaterial repetir{0xe5d5};
constexpr IconoMaterial lapiz{0xe3c9};
constexpr IconoMaterial hecho{0xe86c};
constexpr double radio = 12;

// The pixmap has twice the pixels and a device pixel ratio of 2, so an 18 px icon is 36 × 36
// pixels while the painting still uses coordinates from 0 to 18.
QIcon iconoDe(IconoMaterial icono, int px, QRgb color)
{
    QPixmap lienzo(px * 2, px * 2);
    lienzo.setDevicePixelRatio(2);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    icono.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
    p.end();
    return QIcon(lienzo);
}

QString css(QRgb c)
{
    return Tokens::css(c);
}

} // namespace CampoFirmaInterno

// --- Pintor ---

void FirmaPainter::pintar(QPainter& p) const
{
    using namespace CampoFirmaInterno;
    // Saved and restored around the drawing so that the pen and render hints don't leak into the
    // caller's painter; its scale, which `capturar` sets, applies to the strokes.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen lapiz(QColor::fromRgba(T::trazoFirma), grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(lapiz);
    p.setBrush(Qt::NoBrush);
    // Cada tramo seguido, una polilínea: el rasterizador la traza bastante más deprisa que el mismo camino
    // (un trazo de un solo punto no pinta nada).
    QPolygonF tramo;
    // Draws the points gathered so far and empties the list for the next run; with fewer than two
    // there is no line to draw, but they are dropped all the same.
    const auto pintarTramo = [&] {
        if (tramo.size() > 1)
            p.drawPolyline(tramo);
        tramo.clear();
    };
    for (const TrazoFirma& trazo : _trazos) {
        for (const auto& punto : trazo) {
            // An empty point is a gap inside a stroke: the points on either side of it aren't
            // joined.
            if (!punto)
                pintarTramo();
            else
                tramo << *punto;
        }
        // The last run has no gap behind it, so it is drawn here; without this a stroke with no
        // gaps would never appear.
        pintarTramo();
    }
    p.restore();
}

// --- Capa de dibujo ---

CapaFirma::CapaFirma(QWidget* padre) : QWidget(padre)
{
    setObjectName(u"capaFirma"_s);
    // Without this attribute Qt doesn't deliver touch events to the widget, and `event` would not
    // see the finger.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::CrossCursor);
}

void CapaFirma::paintEvent(QPaintEvent*)
{
    if (!_trazos)
        return;
    QPainter p(this);
    FirmaPainter(*_trazos).pintar(p);
}

void CapaFirma::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // `_pulsada` is shared by mouse, pen and touch: moves, lifts and cancels are only emitted
    // after a press, and a press is closed only once.
    _pulsada = true;
    emit bajado(evento->position());
}

void CapaFirma::mouseMoveEvent(QMouseEvent* evento)
{
    if (_pulsada)
        emit movido(evento->position());
}

void CapaFirma::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_pulsada)
        return;
    _pulsada = false;
    emit subido();
}

void CapaFirma::tabletEvent(QTabletEvent* evento)
{
    // Aceptado, el lápiz no llega además como ratón.
    evento->accept();
    switch (evento->type()) {
    case QEvent::TabletPress:
        _pulsada = true;
        emit bajado(evento->position());
        break;
    case QEvent::TabletMove:
        if (_pulsada)
            emit movido(evento->position());
        break;
    case QEvent::TabletRelease:
        if (_pulsada) {
            _pulsada = false;
            emit subido();
        }
        break;
    default:
        break;
    }
}

bool CapaFirma::event(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* toque = static_cast<QTouchEvent*>(evento);
        // Accepting the TouchBegin is what makes Qt send the updates and the end of that touch
        // here.
        evento->accept();
        if (toque->points().isEmpty())
            return true;
        // Only the first point of the touch draws; further fingers are ignored.
        const QPointF punto = toque->points().first().position();
        if (evento->type() == QEvent::TouchBegin) {
            _pulsada = true;
            emit bajado(punto);
        } else if (evento->type() == QEvent::TouchUpdate) {
            if (_pulsada)
                emit movido(punto);
        } else if (_pulsada) {
            _pulsada = false;
            emit subido();
        }
        return true;
    }
    case QEvent::TouchCancel:
        evento->accept();
        if (_pulsada) {
            _pulsada = false;
            emit cancelado();
        }
        return true;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // Sin la suelta (otra ventana se lleva el puntero, el panel se oculta): el trazo se cancela.
        if (_pulsada) {
            _pulsada = false;
            emit cancelado();
        }
        // Unlike the touch events, these continue to QWidget, which still needs them for its own
        // handling.
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}

// --- Panel ---

CampoFirma::CampoFirma(std::function<void(QByteArray)> alGuardar, std::function<void()> alBorrar, int alto,
                       ValorObservable<bool>* actividad, QWidget* padre)
    : QWidget(padre), _alGuardar(std::move(alGuardar)), _alBorrar(std::move(alBorrar)), _actividad(actividad),
      _caja(new QWidget), _capa(new CapaFirma(_caja))
{
    using namespace CampoFirmaInterno;
    setObjectName(u"campoFirma"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    _caja->setObjectName(u"cajaFirma"_s);
    _caja->setFixedHeight(alto);
    // The box is a plain QWidget: its border, its contents and the size of the layer come from
    // `eventFilter`.
    _caja->installEventFilter(this);
    // The layer reads the list of the panel and has no copy, so after adding a point it is enough
    // to ask it to repaint.
    _capa->_trazos = &_trazos;
    columna->addWidget(_caja);

    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(0, 0, 0, 0);
    _botonLimpiar = new QToolButton;
    _botonLimpiar->setObjectName(u"limpiarFirma"_s);
    _botonLimpiar->setText(u"Limpiar"_s);
    _botonLimpiar->setIcon(iconoDe(borrar, 18, T::textoCampo));
    _botonLimpiar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _botonLimpiar->setAutoRaise(true);
    _botonLimpiar->setCursor(Qt::PointingHandCursor);
    _botonLimpiar->setStyleSheet(u"QToolButton { color: "_s + css(T::textoCampo) +
                                 u"; border: none; padding: 4px; }"_s);
    _marcaGuardada = new QLabel;
    _marcaGuardada->setObjectName(u"firmaGuardada"_s);
    _marcaGuardada->setTextFormat(Qt::RichText);
    _marcaGuardada->setText(u"<span style=\"font-family: 'Material Icons Round'; font-size: 18px;\">"_s +
                            QString(QChar(hecho.codigo())) + u"</span>&nbsp;Firma guardada"_s);
    _marcaGuardada->setFont(Tokens::fuente(13, 600));
    _marcaGuardada->setStyleSheet(u"color: "_s + css(T::firmaGuardada) + u";"_s);
    _botonGuardar = new QPushButton(u"Guardar firma"_s);
    _botonGuardar->setObjectName(u"guardarFirma"_s);
    _botonGuardar->setIcon(iconoDe(marca, 18, T::blanco));
    _botonGuardar->setCursor(Qt::PointingHandCursor);
    _botonGuardar->setFont(Tokens::fuente(13, 600));
    _botonGuardar->setStyleSheet(u"QPushButton { color: "_s + css(T::blanco) + u"; background: "_s +
                                 css(T::acento) +
                                 u"; border: none; border-radius: 10px; padding: 8px 14px; }"
                                 u" QPushButton:disabled { background: "_s +
                                 Tokens::css(Tokens::conAlfa(T::acento, 0.35).rgba()) + u"; }"_s);
    _botonRepetir = new QToolButton;
    _botonRepetir->setObjectName(u"repetirFirma"_s);
    _botonRepetir->setText(u"Repetir"_s);
    _botonRepetir->setIcon(iconoDe(repetir, 18, T::acento));
    _botonRepetir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _botonRepetir->setAutoRaise(true);
    _botonRepetir->setCursor(Qt::PointingHandCursor);
    _botonRepetir->setStyleSheet(u"QToolButton { color: "_s + css(T::acento) +
                                 u"; border: none; padding: 4px; }"_s);
    // All the controls share one row, and `actualizar` decides which are seen: clear and save
    // while drawing, the mark and repeat once saved.
    fila->addWidget(_botonLimpiar);
    fila->addWidget(_marcaGuardada);
    fila->addStretch(1);
    fila->addWidget(_botonGuardar);
    fila->addWidget(_botonRepetir);
    columna->addLayout(fila);

    connect(_capa, &CapaFirma::bajado, this, &CampoFirma::_onPointerDown);
    connect(_capa, &CapaFirma::movido, this, &CampoFirma::_onPointerMove);
    connect(_capa, &CapaFirma::subido, this, &CampoFirma::_onPointerUp);
    connect(_capa, &CapaFirma::cancelado, this, &CampoFirma::_onPointerCancel);
    connect(_botonGuardar, &QPushButton::clicked, this, &CampoFirma::_guardar);
    connect(_botonLimpiar, &QToolButton::clicked, this, &CampoFirma::_limpiar);
    // Repeating is the same as clearing: the strokes and the saved image both go and the panel is
    // empty again.
    connect(_botonRepetir, &QToolButton::clicked, this, &CampoFirma::_limpiar);
    // Last, because it touches the layer and all the controls created above.
    actualizar();
}

// `_actividad` belongs to someone else and is written even here, so unless it is null it must
// outlive the panel.
CampoFirma::~CampoFirma()
{
    // Un panel que desaparece con el puntero abajo no deja la marca global puesta para siempre.
    if (_dibujando && _actividad)
        _actividad->setValor(false);
}

CampoFirma::Estado CampoFirma::estado() const
{
    // Saved is checked first because saving keeps the strokes: looking at `_trazos` before would
    // report a drawing. A single tap already counts as drawn, even if it can't be saved.
    if (_guardado && !_imagen.isEmpty())
        return Estado::guardado;
    return _trazos.isEmpty() ? Estado::vacio : Estado::dibujado;
}

// Measures the box around all the strokes together and asks that its longer side reach
// `extensionMinima`, so a dot or a tiny mark can't be saved. Points at (10, 10) and (40, 15) give
// sides of 30 and 5, and 30 is compared.
bool CampoFirma::guardable() const
{
    if (_trazos.isEmpty())
        return false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool primero = true;
    for (const TrazoFirma& t : _trazos)
        for (const auto& q : t) {
            if (!q)
                continue;
            // The first point sets all four limits; starting from the zeros would stretch the box
            // to the corner of the layer.
            if (primero) {
                minX = maxX = q->x();
                minY = maxY = q->y();
                primero = false;
            }
            minX = std::min(minX, q->x());
            maxX = std::max(maxX, q->x());
            minY = std::min(minY, q->y());
            maxY = std::max(maxY, q->y());
        }
    // `primero` still true means that no stroke had a real point.
    return !primero && std::max(maxX - minX, maxY - minY) >= extensionMinima;
}

void CampoFirma::_onPointerDown(QPointF punto)
{
    if (estado() == Estado::guardado)
        return; // la imagen guardada tapa la capa: se dibuja otra vez tras "Repetir"
    if (_actividad)
        _actividad->setValor(true);
    _dibujando = true;
    _guardado = false;
    _imagen.clear();
    // A press opens a new stroke, so a signature can be made of several; earlier ones stay.
    _trazos.append(TrazoFirma{punto});
    actualizar();
}

void CampoFirma::_onPointerMove(QPointF punto)
{
    if (!_dibujando || _trazos.isEmpty())
        return;
    _trazos.last().append(punto);
    // The state can't change during a move, so only the layer is repainted and the save button
    // checked again, without the full `actualizar`.
    _capa->update();
    _botonGuardar->setEnabled(guardable());
}

void CampoFirma::_onPointerUp()
{
    if (_actividad)
        _actividad->setValor(false);
    _dibujando = false;
    actualizar();
}

void CampoFirma::_onPointerCancel()
{
    // A cancelled stroke ends like a finished one: the activity mark goes off and the points
    // already drawn stay in `_trazos`.
    _onPointerUp();
}

QImage CampoFirma::capturar(const QList<TrazoFirma>& trazos, QSize tamanoLogico)
{
    // A size without area gives a null image.
    if (tamanoLogico.isEmpty())
        return {};
    // Se pinta en premultiplicado, el formato en que pinta el rasterizador (en ARGB32 sin premultiplicar
    // convierte cada tramo de ida y vuelta), y se entrega en ARGB32, que el PNG guarda tal cual.
    QImage imagen(tamanoLogico * escalaCaptura, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    // A doble escala el lápiz de 2,4 queda en 4,8 píxeles.
    p.scale(escalaCaptura, escalaCaptura);
    FirmaPainter(trazos).pintar(p);
    // The painter has to let go of the image before its format is converted.
    p.end();
    imagen.convertTo(QImage::Format_ARGB32);
    return imagen;
}

// Empty bytes mean that the encoding failed; `_guardar` then leaves the drawing as it was.
QByteArray CampoFirma::codificarPng(const QImage& imagen)
{
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    QImageWriter escritor(&destino, "png");
    if (!escritor.write(imagen)) {
        qCDebug(registroCampoFirma).noquote() << u"ERROR CAPTURANDO FIRMA: "_s + escritor.errorString();
        return {};
    }
    return bytes;
}

void CampoFirma::_guardar()
{
    if (!guardable())
        return;
    // The capture takes its size from the layer, so one that is hidden or has no area yet can't be
    // saved.
    if (!_capa->isVisible() || _capa->size().isEmpty())
        return;
    const QImage imagen = capturar(_trazos, _capa->size());
    QByteArray png = codificarPng(imagen);
    if (png.isEmpty())
        return;
    // The state changes only once there are PNG bytes. `_imagen` keeps them and `_imagenVista` the
    // decoded picture, so painting the box doesn't have to read the PNG again.
    _guardado = true;
    _imagen = png;
    _imagenVista = imagen;
    actualizar();
    // Called last, with the panel already in its saved state; `png` can be moved because `_imagen`
    // has its own copy.
    if (_alGuardar)
        _alGuardar(std::move(png));
}

void CampoFirma::_limpiar()
{
    // Noted before clearing: on a panel that was already empty `_alBorrar` isn't called.
    const bool teniaAlgo = !_trazos.isEmpty() || _guardado;
    _trazos.clear();
    _guardado = false;
    _imagen.clear();
    _imagenVista = {};
    actualizar();
    // La firma que ya tenía el formulario se va con lo borrado: una obligatoria vuelve a faltar.
    if (teniaAlgo && _alBorrar)
        _alBorrar();
}

void CampoFirma::actualizar()
{
    const Estado e = estado();
    // Hiding the layer uncovers the box, where `eventFilter` paints the saved image.
    _capa->setVisible(e != Estado::guardado);
    _botonLimpiar->setVisible(e == Estado::dibujado);
    _botonGuardar->setVisible(e != Estado::guardado);
    _botonGuardar->setEnabled(e == Estado::dibujado && guardable());
    _marcaGuardada->setVisible(e == Estado::guardado);
    _botonRepetir->setVisible(e == Estado::guardado);
    _caja->update();
    _capa->update();
}

bool CampoFirma::eventFilter(QObject* objeto, QEvent* evento)
{
    using namespace CampoFirmaInterno;
    if (objeto != _caja)
        return QWidget::eventFilter(objeto, evento);
    if (evento->type() == QEvent::Resize) {
        // One pixel less on each side, so the layer doesn't cover the border of the box. The event
        // isn't consumed and goes on to the box.
        _capa->setGeometry(_caja->rect().adjusted(1, 1, -1, -1));
    } else if (evento->type() == QEvent::Paint) {
        QPainter p(_caja);
        p.setRenderHint(QPainter::Antialiasing);
        const Estado e = estado();
        // Half a pixel inwards, so that the line of width 1 falls on whole pixels and isn't cut at
        // the edge.
        const QRectF r = QRectF(_caja->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor borde = Tokens::conAlfa(T::negro, 0.12);
        if (e == Estado::dibujado)
            borde = Tokens::conAlfa(T::acento, 0.40);
        else if (e == Estado::guardado)
            borde = Tokens::conAlfa(T::firmaGuardada, 0.45);
        p.setPen(QPen(borde, 1));
        p.setBrush(QColor::fromRgba(T::blanco));
        p.drawRoundedRect(r, radio, radio);
        if (e == Estado::guardado) {
            const QRectF dentro = QRectF(_caja->rect()).adjusted(1, 1, -1, -1);
            QSizeF tam = QSizeF(_imagenVista.size()) / escalaCaptura;
            // Fits the signature whole and centred if the box has changed size since the capture:
            // 300 × 150 inside 200 × 150 becomes 200 × 100, with 25 free above and below.
            tam.scale(dentro.size(), Qt::KeepAspectRatio);
            const QRectF destino(dentro.center() - QPointF(tam.width() / 2, tam.height() / 2), tam);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(destino, _imagenVista);
            // Consumes the paint event, as the box has nothing of its own to draw, and leaves
            // before the signing line and the hint.
            return true;
        }
        // The line to sign on, 36 above the bottom and 24 in from each side; the strokes pass over
        // it because the layer is a child of the box.
        p.fillRect(QRectF(24, _caja->height() - 36, _caja->width() - 48, 1), Tokens::conAlfa(T::negro, 0.08));
        if (e == Estado::vacio) {
            const QString pista = u"Dibuja tu firma aquí"_s;
            const QFont fuente = Tokens::fuente(14);
            const int anchoTexto = QFontMetrics(fuente).horizontalAdvance(pista);
            // Centres icon and text as one block; 26 is the icon of 20 plus a gap of 6. With a
            // width of 300 and a text of 134, x is 70 and the text starts at 96 and ends at 230,
            // 70 from the right edge.
            const double x = (_caja->width() - anchoTexto - 26) / 2.0;
            const double y = _caja->height() / 2.0;
            lapiz.pintar(p, QRectF(x, y - 10, 20, 20), 20, QColor::fromRgba(T::pistaFirma));
            p.setFont(fuente);
            p.setPen(QColor::fromRgba(T::pistaFirma));
            p.drawText(QRectF(x + 26, y - 12, anchoTexto + 4, 24), Qt::AlignVCenter | Qt::AlignLeft, pista);
        }
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
