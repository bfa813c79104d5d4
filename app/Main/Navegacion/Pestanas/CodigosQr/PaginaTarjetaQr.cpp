/*
 * Edits a presentation card on a page with a data tab, a design tab and a live preview, and hands
 * the result back once through _alTerminar. The controls write into _t, the card being edited, and
 * then call _cambio, which copies _t back to the controls through _refrescar and repaints a
 * visible preview. Images take a longer path: a file dialog, an upload, and then the returned URL
 * stored in _t. Layout follows the width: _colocar chooses one or two columns and sets the tab
 * titles, and _mostrarPanel shows what the current tab asks for.
 */
#include "PaginaTarjetaQr.h"

#include "CodigosQrRepositorio.h"
#include "TokensCodigosQr.h"
#include "VistaPreviaTarjeta.h"

#include "Editor/Color/SelectorColor.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace PaginaTarjetaPiezas {

QColor color(QRgb rgba)
{
    // fromRgba keeps the alpha of the token; the QColor constructor that takes a QRgb would ignore
    // it.
    return QColor::fromRgba(rgba);
}

// El texto de un dato; uno que no es texto se lee como vacío (el editor lo sobrescribe al escribir).
QString textoSeguro(const TarjetaQr& t, const char* clave)
{
    const auto r = t.texto(clave);
    return r.ok() ? r.valor() : QString();
}

// Un botón redondo de 40 con solo un icono (cerrar, quitar un enlace).
class BotonIcono : public QAbstractButton
{
public:
    BotonIcono(IconoMaterial icono, QString ayuda, QWidget* padre = nullptr)
        : QAbstractButton(padre), _icono(icono)
    {
        setToolTip(ayuda);
        // The button has no text, so the tooltip also serves as the name that screen readers
        // announce.
        setAccessibleName(ayuda);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(40, 40);
    }

protected:
    // paintEvent draws the hover circle from underMouse, so entering and leaving must ask for a
    // repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(color(TokensCodigosQr::fondoSegmentos));
            p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        }
        _icono.pintar(p, QRectF(rect()), 22, color(TokensCodigosQr::iconoCampo));
    }

private:
    IconoMaterial _icono;
};

// Un tema de "Punto de partida": un punto del color principal del tema y su nombre.
class ChipTema : public QAbstractButton
{
public:
    ChipTema(QString nombre, QColor punto, QWidget* padre = nullptr) : QAbstractButton(padre), _punto(punto)
    {
        setText(nombre);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        // 30 pixels go before the text (dot and gap) and 14 after it. A 60-pixel name gives a
        // width of 104, and paintEvent then has 104 - 38 = 66 pixels to draw it in. The font must
        // match the one in paintEvent, or the name could be cut.
        return {QFontMetrics(Tokens::fuente(13, 600)).horizontalAdvance(text()) + 44, 36};
    }

protected:
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color(underMouse() ? TokensCodigosQr::acento : TokensCodigosQr::bordeChipTema), 1));
        p.setBrush(color(TokensCodigosQr::fondoPanelTarjeta));
        // The half-pixel inset centres the 1-pixel pen on whole pixels, so the border stays sharp
        // and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(_punto);
        p.drawEllipse(QRectF(12, height() / 2.0 - 6, 12, 12));
        p.setPen(color(TokensCodigosQr::titulo));
        p.setFont(Tokens::fuente(13, 600));
        p.drawText(QRect(30, 0, width() - 38, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QColor _punto;
};

// Las pestañas: sus textos en fila, la elegida en el acento y subrayada.
class Pestanas : public QWidget
{
public:
    explicit Pestanas(std::function<void(int)> alElegir, QWidget* padre)
        : QWidget(padre), _alElegir(std::move(alElegir))
    {
        setFixedHeight(46);
        setCursor(Qt::PointingHandCursor);
    }
    // Takes the selected index as given; the page keeps it within the titles before calling.
    void ponerTextos(QStringList textos, int actual)
    {
        _textos = std::move(textos);
        _actual = actual;
        update();
    }
    QStringList textos() const { return _textos; }
    int actual() const { return _actual; }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // With no titles the upper limit below would be -1, and std::clamp requires the lower
        // limit not to exceed the upper one.
        if (_textos.isEmpty())
            return;
        // Maps the x position to a tab in proportion to the width. With three tabs in 300 pixels,
        // x = 250 gives 2.5, so tab 2; x = 300 would give 3 and is clamped to 2. The selection is
        // not changed here: the callback leads to elegirPestana, which returns it through
        // ponerTextos.
        const int i =
            std::clamp(static_cast<int>(e->position().x() * static_cast<double>(_textos.size()) / width()), 0,
                       static_cast<int>(_textos.size()) - 1);
        if (_alElegir)
            _alElegir(i);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), color(TokensCodigosQr::fondoPanelTarjeta));
        p.fillRect(QRect(0, height() - 1, width(), 1), color(TokensCodigosQr::lineaPanelTarjeta));
        const int n = static_cast<int>(_textos.size());
        for (int i = 0; i < n; ++i) {
            // Multiplying before dividing keeps the rounding from adding up: three tabs in 400
            // pixels start at 0, 133 and 266.
            const QRect celda(i * width() / n, 0, width() / n, height());
            const bool elegida = i == _actual;
            p.setFont(Tokens::fuente(14, elegida ? 700 : 500));
            p.setPen(color(elegida ? TokensCodigosQr::acento : TokensCodigosQr::textoGris));
            p.drawText(celda, Qt::AlignCenter, _textos[i]);
            if (elegida)
                p.fillRect(QRect(celda.left() + 16, height() - 3, celda.width() - 32, 3),
                           color(TokensCodigosQr::acento));
        }
    }

private:
    std::function<void(int)> _alElegir;
    QStringList _textos;
    int _actual = 0;
};

// El encabezado de una sección: el título en mayúsculas y, si lo hay, un subtítulo gris.
QWidget* titulo(const QString& texto, const QString& subtitulo = {})
{
    // Returned without a parent; the layout that receives it takes ownership.
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 18, 0, 6);
    v->setSpacing(2);
    auto* t = new QLabel(texto.toUpper());
    t->setFont(Tokens::fuente(12, 700, 0.8));
    QPalette pt = t->palette();
    pt.setColor(QPalette::WindowText, color(TokensCodigosQr::titulo));
    t->setPalette(pt);
    v->addWidget(t);
    if (!subtitulo.isEmpty()) {
        auto* s = new QLabel(subtitulo);
        s->setWordWrap(true);
        s->setFont(Tokens::fuente(12.5));
        QPalette ps = s->palette();
        ps.setColor(QPalette::WindowText, color(TokensCodigosQr::textoGris));
        s->setPalette(ps);
        v->addWidget(s);
    }
    return w;
}

// Una elección entre opciones, como una fila de segmentos; la elegida en blanco.
class Segmentos : public QWidget
{
public:
    Segmentos(QList<QPair<QString, QString>> opciones, std::function<void(QString)> alElegir,
              QWidget* padre = nullptr)
        : QWidget(padre), _opciones(std::move(opciones)), _alElegir(std::move(alElegir))
    {
        setFixedHeight(40);
        setCursor(Qt::PointingHandCursor);
    }
    // El valor guardado: el suyo si es una opción; si no, la primera.
    void ponerValor(const Json& valor)
    {
        _actual = 0;
        if (valor.is_string())
            for (int i = 0; i < _opciones.size(); ++i)
                if (_opciones[i].first.toStdString() == valor.get<std::string>())
                    _actual = i;
        // Setting the value does not call _alElegir, so _refrescar can use it without writing to
        // the card again.
        update();
    }
    int actual() const { return _actual; }
    // Painting and hit testing share this rectangle, so what is drawn is what responds. With a
    // width of 306 and three options, the segments are 100 wide and start at 3, 103 and 203; a
    // click on the 3-pixel edge picks nothing.
    QRect rectOpcion(int i) const
    {
        const int n = static_cast<int>(_opciones.size());
        return QRect(3 + i * (width() - 6) / n, 3, (width() - 6) / n, height() - 6);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The segment does not move by itself: the callback changes the card, and the refresh that
        // follows brings the new value through ponerValor.
        for (int i = 0; i < _opciones.size(); ++i)
            if (rectOpcion(i).contains(e->position().toPoint()) && _alElegir)
                _alElegir(_opciones[i].first);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color(TokensCodigosQr::fondoSegmentos));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        for (int i = 0; i < _opciones.size(); ++i) {
            const QRect r = rectOpcion(i);
            const bool elegida = i == _actual;
            if (elegida) {
                p.setPen(Qt::NoPen);
                p.setBrush(color(TokensCodigosQr::segmentoElegido));
                p.drawRoundedRect(QRectF(r), 9, 9);
            }
            p.setFont(Tokens::fuente(13, elegida ? 700 : 500));
            p.setPen(color(elegida ? TokensCodigosQr::acento : TokensCodigosQr::textoGris));
            p.drawText(r, Qt::AlignCenter, _opciones[i].second);
        }
    }

private:
    QList<QPair<QString, QString>> _opciones;
    std::function<void(QString)> _alElegir;
    int _actual = 0;
};

// Un interruptor con su título y, si lo hay, su explicación.
class Interruptor : public QAbstractButton
{
public:
    Interruptor(QString texto, QString ayuda, QWidget* padre = nullptr)
        : QAbstractButton(padre), _ayuda(std::move(ayuda))
    {
        setText(texto);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The taller size makes room for the explanation that paintEvent draws 28 pixels below the
    // top.
    QSize sizeHint() const override { return {320, _ayuda.isEmpty() ? 44 : 58}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF pista(width() - 46, height() / 2.0 - 12, 44, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(color(isChecked() ? TokensCodigosQr::acento : TokensCodigosQr::interruptorApagado));
        p.drawRoundedRect(pista, 12, 12);
        p.setBrush(color(TokensCodigosQr::perillaInterruptor));
        // The knob is 18 wide and keeps 3 pixels of margin at both ends, hence the 21 (18 + 3)
        // taken from the right edge when on.
        const double x = isChecked() ? pista.right() - 21 : pista.left() + 3;
        p.drawEllipse(QRectF(x, pista.top() + 3, 18, 18));
        // The text stops 12 pixels before the track, which starts at width - 46.
        const QRect textos(0, 0, width() - 58, height());
        p.setPen(color(TokensCodigosQr::titulo));
        p.setFont(Tokens::fuente(14, 600));
        if (_ayuda.isEmpty()) {
            p.drawText(textos, Qt::AlignVCenter | Qt::AlignLeft, text());
            return;
        }
        p.drawText(textos.adjusted(0, 8, 0, 0), Qt::AlignTop | Qt::AlignLeft, text());
        p.setPen(color(TokensCodigosQr::textoGris));
        p.setFont(Tokens::fuente(12.5));
        p.drawText(textos.adjusted(0, 28, 0, 0), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, _ayuda);
    }

private:
    QString _ayuda;
};

// Una fila de color: la muestra, el nombre, el código en letra de ancho fijo y un galón.
class FilaColor : public QAbstractButton
{
public:
    explicit FilaColor(QString etiqueta, QWidget* padre = nullptr) : QAbstractButton(padre)
    {
        setText(etiqueta);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void ponerColor(const QColor& c)
    {
        _color = c;
        update();
    }
    QColor colorActual() const { return _color; }
    QSize sizeHint() const override { return {320, 48}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color(TokensCodigosQr::anilloMuestra), 1));
        p.setBrush(_color);
        p.drawEllipse(QRectF(4, height() / 2.0 - 14, 28, 28));
        p.setPen(color(TokensCodigosQr::titulo));
        p.setFont(Tokens::fuente(14, 500));
        // The name ends at width - 126, just before the code that starts at width - 124; the code
        // in turn ends at width - 32, ahead of the chevron at width - 28. Changing one of these
        // widths means checking the others.
        p.drawText(QRect(44, 0, width() - 170, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fija.setPixelSize(13);
        p.setFont(fija);
        p.setPen(color(TokensCodigosQr::textoGris));
        p.drawText(QRect(width() - 124, 0, 92, height()), Qt::AlignVCenter | Qt::AlignRight,
                   PaginaTarjetaQr::_aHex(_color));
        TokensCodigosQr::iconoChevron.pintar(p, QRectF(width() - 28, 0, 24, height()), 20,
                                             color(TokensCodigosQr::textoGris));
    }

private:
    QColor _color;
};

// Una ranura de imagen: la miniatura (el círculo de la foto o la apaisada), el título, la ayuda y los botones
// "Elegir" o "Cambiar" y "Quitar".
class ImagenTarjeta : public QWidget
{
public:
    ImagenTarjeta(bool redonda, const QString& titulo, const QString& ayuda, std::function<void()> elegir,
                  std::function<void()> quitar, QWidget* padre = nullptr)
        : QWidget(padre), _redonda(redonda)
    {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 6, 0, 6);
        h->setSpacing(14);
        _miniatura = new QWidget;
        _miniatura->setFixedSize(redonda ? QSize(72, 72) : QSize(103, 64));
        // The thumbnail is a plain QWidget without a class of its own; this object intercepts its
        // paint events in eventFilter and draws it.
        _miniatura->installEventFilter(this);
        h->addWidget(_miniatura, 0, Qt::AlignTop);
        auto* v = new QVBoxLayout;
        v->setSpacing(2);
        auto* t = new QLabel(titulo);
        t->setFont(Tokens::fuente(14, 600));
        v->addWidget(t);
        auto* a = new QLabel(ayuda);
        a->setWordWrap(true);
        a->setFont(Tokens::fuente(12.5));
        QPalette pa = a->palette();
        pa.setColor(QPalette::WindowText, color(TokensCodigosQr::textoGris));
        a->setPalette(pa);
        v->addWidget(a);
        auto* botones = new QHBoxLayout;
        botones->setContentsMargins(0, 4, 0, 0);
        _elegir = new BotonDialogoSecundario(u"Elegir"_s, std::move(elegir));
        _quitar = new BotonDialogoSecundario(u"Quitar"_s, std::move(quitar));
        botones->addWidget(_elegir);
        botones->addWidget(_quitar);
        botones->addStretch();
        v->addLayout(botones);
        h->addLayout(v, 1);
        _reloj.start();
        _giro.setInterval(16);
        // While an upload runs, each tick repaints the thumbnail, and the spinner takes its angle
        // from _reloj. ponerEstado starts and stops the timer, so an idle slot costs nothing.
        connect(&_giro, &QTimer::timeout, _miniatura, [this] { _miniatura->update(); });
    }
    // Brings the slot in line with the card: button labels, what can be pressed, the spinner and
    // the image. _refrescar calls it after every change, even a single typed letter, so it must
    // stay cheap when nothing differs.
    void ponerEstado(const QString& url, bool subiendo)
    {
        _subiendo = subiendo;
        _elegir->setText(url.isEmpty() ? u"Elegir"_s : u"Cambiar"_s);
        _elegir->setEnabled(!subiendo);
        _quitar->setVisible(!url.isEmpty());
        _quitar->setEnabled(!subiendo);
        if (subiendo)
            _giro.start();
        else
            _giro.stop();
        // The image is loaded again only when the URL changes. The old one is dropped at once, so
        // the placeholder shows until the new one arrives.
        if (url != _url) {
            _url = url;
            _imagen = QImage();
            if (!url.isEmpty())
                _cargar(url);
        }
        _miniatura->update();
    }
    QAbstractButton* botonElegir() const { return _elegir; }
    QAbstractButton* botonQuitar() const { return _quitar; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == _miniatura && e->type() == QEvent::Paint) {
            QPainter p(_miniatura);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF r(_miniatura->rect());
            QPainterPath forma;
            if (_redonda)
                forma.addEllipse(r);
            else
                forma.addRoundedRect(r, 10, 10);
            p.setClipPath(forma);
            p.fillRect(r, color(TokensCodigosQr::fondoMiniaturaTarjeta));
            if (_subiendo) {
                IndicadorCircular::pintar(p, QRectF(r.center().x() - 14, r.center().y() - 14, 28, 28), 3,
                                          color(TokensCodigosQr::acento),
                                          static_cast<double>(_reloj.elapsed() % 100000));
            } else if (!_imagen.isNull()) {
                // Scales the image to cover the slot and centres it; the clip path cuts the
                // excess. A 1200 × 600 image in the 72 × 72 circle becomes 144 × 72, and 36 pixels
                // are lost on each side.
                const QSize s = _imagen.size().scaled(r.size().toSize(), Qt::KeepAspectRatioByExpanding);
                QRectF destino(QPointF(), s);
                destino.moveCenter(r.center());
                p.drawImage(destino, _imagen);
            } else {
                (_redonda ? TokensCodigosQr::iconoPersona : TokensCodigosQr::iconoImagen)
                    .pintar(p, r, 30, color(TokensCodigosQr::iconoMiniaturaTarjeta));
            }
            // Returning true ends the handling of the event, so the widget's own paint does not
            // run after this drawing.
            return true;
        }
        return QWidget::eventFilter(o, e);
    }

private:
    // Runs detached from ponerEstado. The URL comes by value because the coroutine outlives the
    // call that started it, and a reference could dangle after the wait.
    QCoro::Task<> _cargar(QString url)
    {
        QPointer<ImagenTarjeta> yo(this);
        const auto imagen = co_await CacheMedios::instancia().obtenerImagen(url);
        // After the wait the slot may be gone or may already show another URL. Without this
        // comparison, a slow download could replace a newer image with an older one.
        if (!yo || yo->_url != url || !imagen)
            co_return;
        yo->_imagen = *imagen;
        yo->_miniatura->update();
    }

    bool _redonda;
    bool _subiendo = false;
    QString _url;
    QImage _imagen;
    QWidget* _miniatura;
    BotonDialogoSecundario* _elegir;
    BotonDialogoSecundario* _quitar;
    QTimer _giro;
    QElapsedTimer _reloj;
};

// Un campo decorado con un icono delante (los de contacto).
QWidget* conIcono(IconoMaterial icono, QWidget* campo)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto* i = new QLabel;
    const qreal dpr = 2;
    // 48 × 48 real pixels shown as 24 × 24 logical ones, so the icon stays sharp on high-density
    // screens.
    QPixmap pm(QSize(24, 24) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the label; a pixmap should not
        // be copied while it is being painted on.
        QPainter p(&pm);
        icono.pintar(p, QRectF(0, 0, 24, 24), 22, color(TokensCodigosQr::iconoCampo));
    }
    i->setPixmap(pm);
    i->setFixedWidth(24);
    h->addWidget(i);
    h->addWidget(campo, 1);
    return w;
}

QScrollArea* desplazable(QWidget* contenido)
{
    auto* area = new QScrollArea;
    area->setWidget(contenido);
    // The content takes the width of the viewport, which is why the horizontal bar can be turned
    // off: long texts wrap instead of scrolling sideways.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, color(TokensCodigosQr::fondoPanelTarjeta));
    area->setPalette(pal);
    area->viewport()->setAutoFillBackground(true);
    area->viewport()->setPalette(pal);
    contenido->setAutoFillBackground(true);
    contenido->setPalette(pal);
    return area;
}

// Describes one field of the data tab. The pointers refer to string literals; the key is at once
// the name in the card's data, the object name and the index in _ctrl. A null hint means no hint,
// and the icon is used just for the contact fields.
struct CampoDato
{
    const char* clave;
    const char* etiqueta;
    const char* pista;
    IconoMaterial icono;
};

} // namespace PaginaTarjetaPiezas

using namespace PaginaTarjetaPiezas;

// The page works on _t, taken from copia(), and the outcome leaves through _terminar. The
// repository may be null: editing still works and an upload ends in an error message. A missing
// code reaches the preview as an empty string.
PaginaTarjetaQr::PaginaTarjetaQr(const TarjetaQr& tarjeta, std::optional<QString> codigo,
                                 CodigosQrRepositorio* repositorio, QWidget* padre)
    : QWidget(padre), _t(tarjeta.copia()), _codigo(codigo.value_or(QString())), _repositorio(repositorio)
{
    // Las familias de la tarjeta no se cargan al arrancar: los desplegables de letra las enseñan en su cara.
    Fuentes::registrarFamilias(TarjetaQr::familias());
    setAutoFillBackground(false);
    _barra = new QWidget(this);
    auto* h = new QHBoxLayout(_barra);
    h->setContentsMargins(8, 0, 14, 0);
    h->setSpacing(8);
    auto* cerrar = new BotonIcono(TokensCodigosQr::iconoCerrar, u"Cancelar"_s);
    connect(cerrar, &QAbstractButton::clicked, this, [this] { _terminar(std::nullopt); });
    _cerrarBoton = cerrar;
    h->addWidget(cerrar);
    auto* t = new QLabel(u"Tarjeta de presentación"_s);
    t->setFont(Tokens::fuente(18, 700));
    h->addWidget(t, 1);
    _listoBoton = new BotonDialogoPrincipal(
        u"Listo"_s, [this] { _listo(); }, TokensCodigosQr::iconoListo);
    h->addWidget(_listoBoton);

    _pestanas = new Pestanas([this](int i) { elegirPestana(i); }, this);
    _datos = desplazable(_construirDatos());
    _datos->setParent(this);
    _diseno = desplazable(_construirDiseno());
    _diseno->setParent(this);
    // The explicit return type matters: without it the lambda would return a copy of the card on
    // each call instead of a reference to the one being edited.
    _previa = new VistaPreviaTarjeta([this]() -> const TarjetaQr& { return _t; }, _codigo, this);
    _previa->hide();
    // Gives the controls their first values. The tab titles and the geometry are still missing;
    // they arrive with the first resizeEvent, through _colocar.
    _refrescar();
}

PaginaTarjetaQr::~PaginaTarjetaQr() = default;

QWidget* PaginaTarjetaQr::panelDatos() const
{
    return _datos;
}

QWidget* PaginaTarjetaQr::panelDiseno() const
{
    return _diseno;
}

// Builds the data tab with the values already in _t. From then on these fields are the source:
// they write to the card as the user types, and _refrescar updates the photo slot but does not
// rewrite the texts.
QWidget* PaginaTarjetaQr::_construirDatos()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(20, 8, 20, 28);
    v->setSpacing(10);
    auto* foto = new ImagenTarjeta(
        true, u"Foto"_s, u"Cuadrada o vertical. Si no hay, salen las iniciales."_s,
        [this] { _elegirImagen(u"foto"_s); }, [this] { _quitarImagen(u"foto"_s); });
    _imagenes.insert(u"foto"_s, foto);
    v->addWidget(foto);

    // Creates a single-line or multi-line field, links it to its key in the card's data and
    // returns it decorated. The handlers capture the key by value because they live longer than
    // this function.
    const auto anadirCampo = [this](const CampoDato& c, bool varias) -> QWidget* {
        const QString clave = QString::fromUtf8(c.clave);
        QWidget* campo = nullptr;
        const QString inicial = textoSeguro(_t, c.clave);
        if (varias) {
            auto* e = new QPlainTextEdit(inicial);
            e->setTabChangesFocus(true);
            const int linea = e->fontMetrics().lineSpacing();
            // Between three and six lines tall: with a line spacing of 16 pixels, from 60 to 108.
            e->setMinimumHeight(linea * 3 + 12);
            e->setMaximumHeight(linea * 6 + 12);
            connect(e, &QPlainTextEdit::textChanged, this, [this, e, clave] {
                // El documento avisa también de cambios de formato (al decorarlo): solo cuenta el texto.
                const std::string texto = e->toPlainText().toStdString();
                const Json& datos = _t.datos();
                const auto it = datos.find(clave.toStdString());
                const bool igual =
                    it == datos.end() || !it->is_string() ? texto.empty() : it->get<std::string>() == texto;
                // An absent key, or one that is not text, counts as equal to an empty field.
                // Without this check, merely decorating the field would add an empty "bio" to the
                // card and trigger a refresh.
                if (igual)
                    return;
                _t.datos()[clave.toStdString()] = texto;
                _cambio();
            });
            campo = e;
        } else {
            auto* e = new QLineEdit(inicial);
            // El teclado que conviene al dato (lo usan los métodos de entrada).
            const std::string_view k(c.clave);
            if (k == "movil" || k == "telefono" || k == "whatsapp")
                e->setInputMethodHints(Qt::ImhDialableCharactersOnly);
            else if (k == "email")
                e->setInputMethodHints(Qt::ImhEmailCharactersOnly);
            else if (k == "web" || k == "linkedin")
                e->setInputMethodHints(Qt::ImhUrlCharactersOnly);
            // textEdited fires for the user's typing and not for setText, so no comparison with
            // the stored text is needed here. Clearing the field stores an empty string and keeps
            // the key.
            connect(e, &QLineEdit::textEdited, this, [this, clave](const QString& texto) {
                _t.datos()[clave.toStdString()] = texto.toStdString();
                _cambio();
            });
            campo = e;
        }
        campo->setObjectName(clave);
        _ctrl.insert(clave, campo);
        return decoracionCampoEditor(campo, QString::fromUtf8(c.etiqueta),
                                     c.pista ? std::optional(QString::fromUtf8(c.pista)) : std::nullopt);
    };
    const CampoDato persona[] = {
        {"nombre", "Nombre y apellidos", "Ana García López", {}},
        {"cargo", "Cargo", "Responsable de proyectos", {}},
        {"empresa", "Empresa", "Velmora Technology", {}},
    };
    for (const auto& c : persona)
        v->addWidget(anadirCampo(c, false));
    v->addWidget(anadirCampo({"bio", "Presentación", "Una o dos frases sobre ti o tu trabajo", {}}, true));

    v->addWidget(titulo(u"Contacto"_s, u"Solo salen los que rellenes."_s));
    const CampoDato contacto[] = {
        {"movil", "Móvil", "+34 600 000 000", TokensCodigosQr::iconoMovil},
        {"telefono", "Teléfono fijo", "+34 900 000 000", TokensCodigosQr::iconoTelefono},
        {"whatsapp", "WhatsApp", "+34 600 000 000", TokensCodigosQr::iconoChat},
        {"email", "Correo", "ana@ejemplo.com", TokensCodigosQr::iconoCorreo},
        {"web", "Web", "www.ejemplo.com", TokensCodigosQr::iconoWeb},
        {"linkedin", "LinkedIn", "linkedin.com/in/ana-garcia", TokensCodigosQr::iconoMaletin},
        {"direccion", "Dirección", "Calle, número, ciudad", TokensCodigosQr::iconoLugar},
    };
    for (const auto& c : contacto)
        v->addWidget(conIcono(c.icono, anadirCampo(c, false)));

    v->addWidget(titulo(u"Más enlaces"_s, u"Botones a lo que quieras: catálogo, Instagram, una reserva…"_s));
    auto* lista = new QWidget;
    _listaEnlaces = new QVBoxLayout(lista);
    _listaEnlaces->setContentsMargins(0, 0, 0, 0);
    _listaEnlaces->setSpacing(8);
    v->addWidget(lista);
    const auto enlaces = _t.enlaces();
    // If the stored links cannot be read, the section starts with no rows.
    if (enlaces.ok())
        for (const Json& e : enlaces.valor()) {
            // An absent or null value gives an empty field; one that is not text is shown as its
            // JSON, so a number 25 appears as "25".
            const auto textoDe = [&e](const char* clave) {
                const auto it = e.find(clave);
                if (it == e.end() || it->is_null())
                    return QString();
                return it->is_string() ? QString::fromStdString(it->get<std::string>())
                                       : QString::fromStdString(it->dump());
            };
            _anadirFilaEnlace(textoDe("texto"), textoDe("url"));
        }
    // The empty row does not go into _t yet. The next edit or removal in the list, or the "Listo"
    // button, rebuilds the links from the rows.
    auto* anadir = new BotonDialogoSecundario(u"Añadir enlace"_s, [this] {
        _anadirFilaEnlace(QString(), QString());
        _refrescar();
    });
    _anadirEnlace = anadir;
    v->addWidget(anadir, 0, Qt::AlignLeft);
    v->addStretch();
    return w;
}

// Adds a row to the screen and to _enlaces without touching the card, which lets _construirDatos
// use it to show links already stored. It needs _listaEnlaces to exist. New rows go at the end in
// both places, so the order on screen is the order of the links.
void PaginaTarjetaQr::_anadirFilaEnlace(const QString& texto, const QString& url)
{
    auto* fila = new QWidget;
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* campoTexto = new QLineEdit(texto);
    auto* campoUrl = new QLineEdit(url);
    campoUrl->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    h->addWidget(decoracionCampoEditor(campoTexto, u"Texto"_s, u"Catálogo"_s), 4);
    h->addWidget(decoracionCampoEditor(campoUrl, u"Dirección"_s, u"www.…"_s), 6);
    auto* quitar = new BotonIcono(TokensCodigosQr::iconoQuitar, u"Quitar"_s);
    h->addWidget(quitar);
    _listaEnlaces->addWidget(fila);
    _enlaces.append(FilaEnlace{fila, campoTexto, campoUrl, quitar});
    connect(campoTexto, &QLineEdit::textEdited, this, [this] {
        _reescribirEnlaces();
        _cambio();
    });
    connect(campoUrl, &QLineEdit::textEdited, this, [this] {
        _reescribirEnlaces();
        _cambio();
    });
    // Captures the row widget and not its index, since removing an earlier row shifts the indexes
    // of those after it.
    connect(quitar, &QAbstractButton::clicked, this, [this, fila] {
        for (int i = 0; i < _enlaces.size(); ++i)
            if (_enlaces[i].fila == fila) {
                // The row leaves the list first, so _reescribirEnlaces no longer reads its fields.
                _enlaces.removeAt(i);
                fila->hide();
                // Deletion is deferred because the button sending this signal is inside the row;
                // destroying it now would free the sender during its own signal. Hiding the row
                // makes it vanish at once.
                fila->deleteLater();
                break;
            }
        _reescribirEnlaces();
        _cambio();
    });
}

QList<QPair<QLineEdit*, QLineEdit*>> PaginaTarjetaQr::camposEnlaces() const
{
    QList<QPair<QLineEdit*, QLineEdit*>> lista;
    for (const auto& f : _enlaces)
        lista.append(qMakePair(f.texto, f.url));
    return lista;
}

QList<QAbstractButton*> PaginaTarjetaQr::botonesQuitarEnlace() const
{
    QList<QAbstractButton*> lista;
    for (const auto& f : _enlaces)
        lista.append(f.quitar);
    return lista;
}

void PaginaTarjetaQr::_reescribirEnlaces()
{
    QList<Json> lista;
    for (const auto& f : _enlaces)
        lista.append(Json{{"texto", f.texto->text().trimmed().toStdString()},
                          {"url", f.url->text().trimmed().toStdString()}});
    _t.ponerEnlaces(lista);
}

// Builds the design tab with its controls still without values; _refrescar fills them from
// _t.diseno(). The maps it fills (_segmentos, _colores, _interruptores) use the design key as
// index, and that is how _refrescar knows which value goes to which control.
QWidget* PaginaTarjetaQr::_construirDiseno()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(20, 0, 20, 28);
    v->setSpacing(8);

    v->addWidget(titulo(u"Punto de partida"_s, u"Cambia todo el aspecto de golpe."_s));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (int i = 0; i < TarjetaQr::temas().size(); ++i) {
        const auto& tema = TarjetaQr::temas()[i];
        auto* chip = new ChipTema(tema.nombre, _hex(tema.diseno.value("color_principal", Json())));
        chip->setObjectName(u"tema:"_s + tema.nombre);
        // Captures the position in the theme list, a plain number, so the handler depends on no
        // local of this loop.
        connect(chip, &QAbstractButton::clicked, this, [this, i] { _aplicarTema(i); });
        _chips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch();
    v->addLayout(chips);

    // The handler keeps the pointer to the key long after this function returns, so the key must
    // be a string literal.
    const auto segmentos = [this, v](const char* clave, QList<QPair<QString, QString>> opciones) {
        auto* s = new Segmentos(std::move(opciones), [this, clave](const QString& valor) {
            // Choosing one's own logo when none is uploaded also opens the file dialog. The design
            // is written first, so the logo slot is already unfolding when the dialog appears.
            if (std::string_view(clave) == "logo" && valor == u"propio" &&
                textoSeguro(_t, "logo").isEmpty()) {
                _ponerDiseno(clave, valor.toStdString());
                _elegirImagen(u"logo"_s);
                return;
            }
            _ponerDiseno(clave, valor.toStdString());
        });
        _segmentos.insert(QString::fromUtf8(clave), s);
        v->addWidget(s);
    };

    v->addWidget(titulo(u"Estructura"_s));
    segmentos("plantilla",
              {{u"portada"_s, u"Portada"_s}, {u"lateral"_s, u"Lateral"_s}, {u"minimal"_s, u"Sencilla"_s}});

    v->addWidget(titulo(u"Colores"_s));
    const std::pair<const char*, const char*> colores[] = {
        {"color_principal", "Principal (botones e iconos)"},
        {"cabecera_1", "Cabecera"},
        {"cabecera_2", "Cabecera, degradado hacia"},
        {"color_fondo", "Fondo de la página"},
        {"color_tarjeta", "Tarjeta"},
        {"color_texto", "Texto"},
    };
    for (const auto& [clave, etiqueta] : colores) {
        auto* fila = new FilaColor(QString::fromUtf8(etiqueta));
        fila->setObjectName(QString::fromUtf8(clave));
        // A copy of the key for the handler, which outlives the loop; the key also travels by
        // value into the colour coroutine.
        const QString c = QString::fromUtf8(clave);
        connect(fila, &QAbstractButton::clicked, this, [this, c] { _elegirColor(c); });
        _colores.insert(c, fila);
        v->addWidget(fila);
    }

    auto* portada = new ImagenTarjeta(
        false, u"Imagen de cabecera"_s, u"Sustituye al color de la cabecera. Apaisada."_s,
        [this] { _elegirImagen(u"portada"_s); }, [this] { _quitarImagen(u"portada"_s); });
    _imagenes.insert(u"portada"_s, portada);
    v->addWidget(portada);

    v->addWidget(titulo(u"Letra"_s));
    QList<OpcionDesplegable<QString>> familias;
    for (const QString& f : TarjetaQr::familias()) {
        // Each family is listed in its own typeface, which depends on the constructor having
        // registered the families before this runs.
        QFont estilo(f);
        familias.append(OpcionDesplegable<QString>{f, f, {}, estilo});
    }
    auto* letras = new QHBoxLayout;
    letras->setSpacing(10);
    // Captures the family list by reference, which is valid because the lambda is used only inside
    // this function. The dropdown starts with no choice and gets its value in _refrescar.
    const auto desplegable = [this, &familias, letras](const char* clave, const QString& etiqueta) {
        auto* d = new DesplegableEditor(
            std::optional<QString>(), familias,
            std::function<void(QString)>([this, clave](QString f) { _ponerDiseno(clave, f.toStdString()); }));
        d->setObjectName(QString::fromUtf8(clave));
        auto* columna = new QVBoxLayout;
        columna->setSpacing(4);
        auto* rotulo = new QLabel(etiqueta);
        rotulo->setFont(Tokens::fuente(12.5, 600));
        QPalette pr = rotulo->palette();
        pr.setColor(QPalette::WindowText, color(TokensCodigosQr::textoGris));
        rotulo->setPalette(pr);
        columna->addWidget(rotulo);
        columna->addWidget(d);
        letras->addLayout(columna, 1);
        return d;
    };
    _fuenteTitulos = desplegable("fuente_titulos", u"Títulos"_s);
    _fuenteTexto = desplegable("fuente_texto", u"Texto"_s);
    v->addLayout(letras);

    v->addWidget(titulo(u"Foto"_s));
    segmentos("forma_foto",
              {{u"circulo"_s, u"Redonda"_s}, {u"redondeada"_s, u"Suave"_s}, {u"cuadrada"_s, u"Cuadrada"_s}});
    v->addWidget(titulo(u"Botones"_s));
    segmentos("botones",
              {{u"relleno"_s, u"Rellenos"_s}, {u"suave"_s, u"Suaves"_s}, {u"contorno"_s, u"Contorno"_s}});

    v->addWidget(titulo(u"Esquinas"_s));
    auto* esquinas = new QHBoxLayout;
    esquinas->setSpacing(10);
    const auto icono = [](IconoMaterial i) {
        auto* l = new QLabel;
        QPixmap pm(QSize(22, 22) * 2);
        pm.setDevicePixelRatio(2);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        i.pintar(p, QRectF(0, 0, 22, 22), 20, color(TokensCodigosQr::iconoCampo));
        // The painter must finish before the pixmap is passed to the label.
        p.end();
        l->setPixmap(pm);
        return l;
    };
    esquinas->addWidget(icono(TokensCodigosQr::iconoCuadrado));
    _radio = new QSlider(Qt::Horizontal);
    _radio->setRange(0, 36);
    _radio->setSingleStep(2);
    _radio->setPageStep(2);
    _radio->setTickInterval(2);
    connect(_radio, &QSlider::valueChanged, this, [this](int valor) {
        // Pasos de 2: la posición se redondea al par más cercano y se guarda como número entero.
        const int paso = static_cast<int>(std::lround(valor / 2.0)) * 2;
        // Setting the even value emits valueChanged again, and that second call does the storing.
        // Dragging to 7 gives lround(3.5) = 4, so 8: this call moves the slider and returns, and
        // the next one saves 8.
        if (paso != valor) {
            _radio->setValue(paso);
            return;
        }
        // Nothing to do if the card already holds this number; it avoids a needless refresh and
        // repaint of the preview.
        if (_t.diseno().value("radio", Json()) == Json(paso))
            return;
        _ponerDiseno("radio", paso);
    });
    esquinas->addWidget(_radio, 1);
    esquinas->addWidget(icono(TokensCodigosQr::iconoCirculo));
    auto* valor = new QLabel;
    valor->setFixedWidth(30);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setFont(Tokens::fuente(13, 600));
    _valorRadio = valor;
    esquinas->addWidget(valor);
    v->addLayout(esquinas);

    v->addWidget(titulo(u"Logo"_s, u"Arriba a la derecha de la tarjeta."_s));
    segmentos("logo", {{u"ninguno"_s, u"Ninguno"_s}, {u"velmora"_s, u"Velmora"_s}, {u"propio"_s, u"Otro"_s}});
    auto* logo = new ImagenTarjeta(
        false, u"Logo"_s, u"PNG con fondo transparente queda mejor."_s, [this] { _elegirImagen(u"logo"_s); },
        [this] { _quitarImagen(u"logo"_s); });
    _imagenes.insert(u"logo"_s, logo);
    _ranuraLogo = logo;
    // Records the state the slot starts in, which is shown. _refrescar compares against this
    // property and folds the slot if the card does not use its own logo.
    logo->setProperty("mostrada", true);
    v->addWidget(logo);

    auto* rapidas = new Interruptor(u"Botones rápidos"_s,
                                    u"Llamar, WhatsApp, correo y web, en círculos bajo el nombre."_s);
    auto* sombra = new Interruptor(u"Sombra"_s, QString());
    _interruptores.insert(u"acciones_rapidas"_s, rapidas);
    _interruptores.insert(u"sombra"_s, sombra);
    for (auto i = _interruptores.cbegin(); i != _interruptores.cend(); ++i) {
        const std::string clave = i.key().toStdString();
        // clicked comes from the user's action and not from setChecked, so _refrescar can set the
        // switches without writing to the card.
        connect(i.value(), &QAbstractButton::clicked, this,
                [this, clave](bool activo) { _ponerDiseno(clave.c_str(), activo); });
    }
    v->addWidget(rapidas);
    v->addWidget(sombra);
    v->addStretch();
    return w;
}

// Reads a colour of exactly six hexadecimal digits, with or without one leading "#": "#1A73E8" and
// "1a73e8" give the same opaque colour. Anything else, such as a missing value, a three-digit form
// or one with alpha, gives colorIlegibleTarjeta, so callers always receive a colour they can
// paint.
QColor PaginaTarjetaQr::_hex(const Json& valor)
{
    QString t = valor.is_string() ? QString::fromStdString(valor.get<std::string>()) : QString();
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    static const QRegularExpression seis(u"^[0-9a-fA-F]{6}$"_s);
    if (!seis.match(t).hasMatch())
        return QColor::fromRgba(TokensCodigosQr::colorIlegibleTarjeta);
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | t.toUInt(nullptr, 16)));
}

// The inverse of _hex, in capitals and without the alpha. Each channel is padded to two digits, or
// the result would not have the six that _hex requires: red 10, green 0, blue 255 gives "#0A00FF".
QString PaginaTarjetaQr::_aHex(const QColor& c)
{
    return u"#"_s + QStringLiteral("%1%2%3")
                        .arg(c.red(), 2, 16, QLatin1Char('0'))
                        .arg(c.green(), 2, 16, QLatin1Char('0'))
                        .arg(c.blue(), 2, 16, QLatin1Char('0'))
                        .toUpper();
}

// An index outside the list is ignored. The controls are not touched here; _cambio moves them to
// the values of the theme.
void PaginaTarjetaQr::_aplicarTema(int indice)
{
    if (indice < 0 || indice >= TarjetaQr::temas().size())
        return;
    _t.aplicarTema(TarjetaQr::temas()[indice].diseno);
    _cambio();
}

// Common path for the choices made in the design controls: it writes the key, creating it if
// absent, and announces the change. The pointer is used only during the call, so a temporary
// string is enough.
void PaginaTarjetaQr::_ponerDiseno(const char* clave, Json valor)
{
    _t.diseno()[clave] = std::move(valor);
    _cambio();
}

// Opens the selector with the current colour and waits without blocking the interface. The key is
// taken by value so that it survives the wait.
QCoro::Task<> PaginaTarjetaQr::_elegirColor(QString clave)
{
    QPointer<PaginaTarjetaQr> yo(this);
    const QColor actual = _hex(_t.diseno().value(clave.toStdString(), Json()));
    const auto elegido = co_await mostrarSelectorColor(this, nullptr, actual.rgba(), false);
    // The page may have been closed while the selector was open, and the selector may return no
    // colour; in both cases the card is left alone.
    if (!yo || !elegido || !elegido->color)
        co_return;
    yo->_ponerDiseno(clave.toUtf8().constData(), _aHex(QColor::fromRgba(*elegido->color)).toStdString());
}

// Removes the URL from the card's data; the uploaded image itself is not touched here.
void PaginaTarjetaQr::_quitarImagen(const QString& clave)
{
    _t.datos().erase(clave.toStdString());
    // Without its image, a "propio" logo would point to nothing, so the choice returns to
    // "ninguno". Any other choice, such as "velmora", stays.
    if (clave == u"logo" && _t.diseno().value("logo", Json()) == "propio")
        _t.diseno()["logo"] = "ninguno";
    _cambio();
}

QCoro::Task<> PaginaTarjetaQr::_elegirImagen(QString clave)
{
    // The dialog hangs from the window and not from the page, so either can disappear while the
    // other remains. Both are watched with a QPointer and checked after the wait.
    QPointer<PaginaTarjetaQr> yo(this);
    // El diálogo de abrir de Qt, solo imágenes, sin bucle propio.
    auto* dialogo = new QFileDialog(window());
    dialogo->setObjectName(u"imagenTarjeta"_s);
    dialogo->setAcceptMode(QFileDialog::AcceptOpen);
    dialogo->setFileMode(QFileDialog::ExistingFile);
    dialogo->setNameFilter(u"Imágenes (*.png *.jpg *.jpeg *.webp *.gif *.bmp)"_s);
    dialogo->setDirectory(DialogoArchivos::carpetaInicial(DialogoArchivos::Clase::Imagen));
    QPointer<QFileDialog> d(dialogo);
    // open() returns at once; the coroutine then waits for finished while the application keeps
    // handling events.
    dialogo->open();
    const auto respuesta = co_await esperarSenal(dialogo, &QDialog::finished);
    if (!d)
        co_return;
    // The selection is read before releasing the dialog, and the release comes before checking the
    // answer, so accepting and cancelling both free it.
    const QStringList elegidos = d->selectedFiles();
    d->deleteLater();
    // A wait that ends without an answer counts as a cancellation.
    if (!yo || respuesta.value_or(QDialog::Rejected) != QDialog::Accepted || elegidos.isEmpty())
        co_return;
    DialogoArchivos::recordar(DialogoArchivos::Clase::Imagen, elegidos.first());
    QFile fichero(elegidos.first());
    if (!fichero.open(QIODevice::ReadOnly)) {
        SnackBarUtils::mostrar(yo, u"No se pudo subir la imagen: "_s + fichero.errorString(), u"\ue000"_s,
                               QColor::fromRgba(TokensCodigosQr::mensajeError));
        co_return;
    }
    const QByteArray bytes = fichero.readAll();
    co_await yo->_subirImagen(clave, bytes);
}

// Uploads the image and stores its URL under the key. While it runs, _subiendo holds the key: the
// matching slot shows the spinner and "Listo" stays disabled, so the card cannot be delivered
// halfway. Both outcomes must clear _subiendo, or the page would stay blocked.
QCoro::Task<> PaginaTarjetaQr::_subirImagen(QString clave, QByteArray bytes)
{
    QPointer<PaginaTarjetaQr> yo(this);
    _subiendo = clave;
    _refrescar();
    // Largest side allowed for the upload: 1400 for the header image, 500 for the logo and 600 for
    // the photo.
    const int maxLado = clave == u"portada" ? 1400 : clave == u"logo" ? 500 : 600;
    // Only the logo asks for PNG, the format its slot recommends for a transparent background.
    const bool png = clave == u"logo";
    QString error;
    if (!_repositorio) {
        error = u"no hay conexión"_s;
    } else {
        const auto url = co_await _repositorio->subirImagenTarjeta(bytes, maxLado, png);
        // If the page closed during the upload, nothing may be touched any more, not even to show
        // a message.
        if (!yo)
            co_return;
        if (url.ok()) {
            yo->_t.datos()[clave.toStdString()] = url.valor().toStdString();
            // Uploading a logo also selects it, so it appears on the card without another step.
            if (png)
                yo->_t.diseno()["logo"] = "propio";
            // Cleared before _cambio, so that the same refresh removes the spinner and enables
            // "Listo" again.
            yo->_subiendo.reset();
            yo->_cambio();
            co_return;
        }
        error = url.error().mensaje;
    }
    if (!yo)
        co_return;
    SnackBarUtils::mostrar(yo, u"No se pudo subir la imagen: "_s + error, u"\ue000"_s,
                           QColor::fromRgba(TokensCodigosQr::mensajeError));
    // The card did not change, so a refresh of the controls is enough and the preview is not
    // repainted. An image that was there before remains.
    yo->_subiendo.reset();
    yo->_refrescar();
}

// The name is the one required field; a stored name that is not text reads as empty and is refused
// too.
void PaginaTarjetaQr::_listo()
{
    if (textoSeguro(_t, "nombre").isEmpty()) {
        SnackBarUtils::mostrar(this, u"Escribe al menos el nombre."_s, u"\ue88e"_s,
                               QColor::fromRgba(TokensCodigosQr::mensajeError), 4s);
        return;
    }
    // Brings in the rows added but never edited, which have not reached _t.
    _reescribirEnlaces();
    _terminar(_t);
}

// Delivers the result once: the card after "Listo", or nothing after cancelling. The flag is
// raised before the callback, so a second click or a re-entrant call is ignored. Nothing is
// touched after the callback, which may close the page.
void PaginaTarjetaQr::_terminar(std::optional<TarjetaQr> resultado)
{
    if (_terminada)
        return;
    _terminada = true;
    if (_alTerminar)
        _alTerminar(std::move(resultado));
}

// To be called after changing _t. A hidden preview is skipped, which saves repainting it for each
// letter typed on a narrow window.
void PaginaTarjetaQr::_cambio()
{
    _refrescar();
    if (_previa && _previa->isVisible())
        _previa->pintar(_t);
}

// Copies the state of _t to the design controls, the image slots and the "Listo" button. The flow
// must go in this direction only: a control that wrote to the card while being updated would
// re-enter _cambio.
void PaginaTarjetaQr::_refrescar()
{
    // The design tab is not built yet, so there are no controls to update.
    if (!_fuenteTitulos)
        return;
    const Json& d = _t.diseno();
    for (auto i = _segmentos.cbegin(); i != _segmentos.cend(); ++i)
        i.value()->ponerValor(d.value(i.key().toStdString(), Json()));
    for (auto i = _colores.cbegin(); i != _colores.cend(); ++i)
        i.value()->ponerColor(_hex(d.value(i.key().toStdString(), Json())));
    // Only an explicit false turns a switch off; a card without the key shows it on.
    for (auto i = _interruptores.cbegin(); i != _interruptores.cend(); ++i)
        i.value()->setChecked(d.value(i.key().toStdString(), Json()) != Json(false));
    // A family that is not in the list gives nothing instead of a name the dropdown does not
    // offer.
    const auto familia = [&d](const char* clave) -> std::optional<QString> {
        const auto v = d.value(clave, Json());
        if (!v.is_string() || !TarjetaQr::familias().contains(QString::fromStdString(v.get<std::string>())))
            return std::nullopt;
        return QString::fromStdString(v.get<std::string>());
    };
    _fuenteTitulos->setValor(familia("fuente_titulos"));
    _fuenteTexto->setValor(familia("fuente_texto"));
    const Json radio = d.value("radio", Json());
    // Rounded and kept within the slider's range: 12.5 gives 13, 50 gives 36, and a value that is
    // not a number gives 22. The label shows the stored number as it is, so for 50 it reads "50"
    // with the slider at its end.
    const int posicion =
        radio.is_number() ? std::clamp(static_cast<int>(std::lround(radio.get<double>())), 0, 36) : 22;
    {
        // Without the blocker, showing a stored 15 would run the slider's handler, which would
        // round it to 16 and write it to the card although the user touched nothing.
        const QSignalBlocker bloqueo(_radio);
        _radio->setValue(posicion);
    }
    static_cast<QLabel*>(_valorRadio)
        ->setText(radio.is_number() ? QString::fromStdString(radio.dump()) : u"22"_s);
    // With no upload running, _subiendo is empty and matches no key.
    for (auto i = _imagenes.cbegin(); i != _imagenes.cend(); ++i)
        i.value()->ponerEstado(textoSeguro(_t, i.key().toUtf8().constData()), _subiendo == i.key());
    const bool conLogo = d.value("logo", Json()) == "propio";
    // The property holds the state the slot is heading for. isVisible would not do: it is false
    // while the page or the design tab is hidden, and it stays true during the folding, so the
    // animation would start over on each refresh.
    if (conLogo != _ranuraLogo->property("mostrada").toBool()) {
        _ranuraLogo->setProperty("mostrada", conLogo);
        // La ranura del logotipo aparece y se va cambiando de alto.
        auto* animacion = new QVariantAnimation(_ranuraLogo);
        const int alto = _ranuraLogo->sizeHint().height();
        animacion->setDuration(220);
        animacion->setStartValue(conLogo ? 0 : alto);
        animacion->setEndValue(conLogo ? alto : 0);
        animacion->setEasingCurve(QEasingCurve::OutCubic);
        QPointer<QWidget> ranura(_ranuraLogo);
        connect(animacion, &QVariantAnimation::valueChanged, _ranuraLogo,
                [ranura](const QVariant& v) { ranura->setMaximumHeight(v.toInt()); });
        connect(animacion, &QVariantAnimation::finished, _ranuraLogo, [ranura, conLogo] {
            // The slot is hidden only once it has folded. The height limit is lifted at the end,
            // or the slot could not grow later if its help text needed more lines.
            ranura->setVisible(conLogo);
            ranura->setMaximumHeight(QWIDGETSIZE_MAX);
        });
        // The starting height is set before showing the slot, so it does not flash at full size
        // before unfolding.
        _ranuraLogo->setMaximumHeight(conLogo ? 0 : alto);
        _ranuraLogo->setVisible(true);
        animacion->start(QAbstractAnimation::DeleteWhenStopped);
        // With the page not on screen, as during construction, there is nothing to animate.
        // Stopping before the end does not emit finished, so the final visibility and height are
        // set here by hand.
        if (!isVisible()) {
            animacion->stop();
            _ranuraLogo->setVisible(conLogo);
            _ranuraLogo->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    }
    _listoBoton->setEnabled(!_subiendo.has_value());
    update();
}

QStringList PaginaTarjetaQr::pestanas() const
{
    return _pestanas->textos();
}

// Returns null for a key that has no segments.
QWidget* PaginaTarjetaQr::segmentos(const QString& clave) const
{
    return _segmentos.value(clave);
}

QWidget* PaginaTarjetaQr::barraPestanas() const
{
    return _pestanas;
}

int PaginaTarjetaQr::pestanaActual() const
{
    return _pestana;
}

// The range comes from the current titles, so _colocar must have set them before. With the two
// titles of the wide layout, asking for tab 2 selects tab 1.
void PaginaTarjetaQr::elegirPestana(int indice)
{
    _pestana = std::clamp(indice, 0, static_cast<int>(pestanas().size()) - 1);
    _pestanas->ponerTextos(pestanas(), _pestana);
    _mostrarPanel();
}

// In two columns the preview is always shown beside the tab chosen; in one column it is the third
// tab and takes the place of the panels.
void PaginaTarjetaQr::_mostrarPanel()
{
    _datos->setVisible(_pestana == 0);
    _diseno->setVisible(_pestana == 1);
    const bool previa = _dosColumnas || _pestana == 2;
    if (previa && !_previa->isVisible()) {
        _previa->show();
    } else if (!previa) {
        _previa->hide();
    }
}

void PaginaTarjetaQr::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

void PaginaTarjetaQr::_colocar()
{
    const bool dos = width() >= anchoDosColumnas;
    // The titles are rebuilt only when the layout changes, or the first time, when there are none
    // yet.
    if (dos != _dosColumnas || _pestanas->textos().isEmpty()) {
        _dosColumnas = dos;
        QStringList textos = {u"Datos"_s, u"Diseño"_s};
        if (!dos)
            textos << u"Vista previa"_s;
        // Widening the window with "Vista previa" selected leaves index 2 without a tab, so the
        // page returns to the data. Tabs 0 and 1 exist in both layouts and are kept.
        if (_pestana >= textos.size())
            _pestana = 0;
        _pestanas->ponerTextos(textos, _pestana);
    }
    constexpr int altoBarra = 56;
    _barra->setGeometry(0, 0, width(), altoBarra);
    const int columna = _dosColumnas ? anchoColumna : width();
    _pestanas->setGeometry(0, altoBarra, columna, _pestanas->height());
    // The panels fill what remains under the bar and the tabs: with a height of 700, they start at
    // 56 + 46 = 102 and are 598 tall. Both share the rectangle, and _mostrarPanel decides which
    // one is seen.
    const QRect panel(0, altoBarra + _pestanas->height(), columna,
                      height() - altoBarra - _pestanas->height());
    _datos->setGeometry(panel);
    _diseno->setGeometry(panel);
    // The preview starts one pixel after the column, leaving free the separator that paintEvent
    // draws. It begins right under the bar, since the tabs occupy the left column alone.
    if (_dosColumnas)
        _previa->setGeometry(columna + 1, altoBarra, width() - columna - 1, height() - altoBarra);
    else
        _previa->setGeometry(panel);
    // Needed after any change of layout, because the preview may have gone from being a tab to
    // being permanent, or the reverse.
    _mostrarPanel();
}

void PaginaTarjetaQr::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), color(TokensCodigosQr::fondoPaginaTarjeta));
    // The 56 here is the altoBarra of _colocar; if one changes, so must the other, or the
    // background and lines will not match the widgets.
    p.fillRect(QRect(0, 0, width(), 56), color(TokensCodigosQr::fondoPanelTarjeta));
    p.fillRect(QRect(0, 56, width(), 1), color(TokensCodigosQr::lineaPanelTarjeta));
    if (_dosColumnas)
        p.fillRect(QRect(anchoColumna, 56, 1, height() - 56), color(TokensCodigosQr::lineaPanelTarjeta));
}
