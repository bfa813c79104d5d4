/*
 * Builds the dialogs that create, edit and show a QR code, together with the file picker the
 * editor opens. editarCodigoQr wraps a DialogoQr in a frame; the dialog holds the whole edited
 * state in its own fields, and its child widgets write to that state through callbacks. Changes to
 * the style go through _pintarVista to the live preview, and changes in height go through
 * _avisarTamano to the manual layout and the frame. Saving validates first, then awaits the
 * repository and closes the dialog with true only on success. Coroutines that touch a widget after
 * a co_await hold a QPointer to it, since the dialog may be gone by then.
 */
#include "DialogoQr.h"

#include "DialogosGruposQr.h"
#include "EditorTarjetaQr.h"
#include "InterruptorQr.h"
#include "NivelQr.h"
#include "PaletaQr.h"
#include "RegistrosQr.h"
#include "TokensCodigosQr.h"
#include "VistaQr.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/BarraCarga.h"
#include "Kit/Marco/EtiquetaAcortada.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace Qt::StringLiterals;

namespace DialogoQrInterno {

constexpr std::chrono::milliseconds duracionDestino{220};
constexpr std::chrono::milliseconds duracionRegistro{240};
constexpr std::chrono::milliseconds duracionMarco{220};
constexpr std::chrono::milliseconds duracionVista{220};
// Enforced by the line edit itself through setMaxLength and shown by the counter under it: typing
// "Escanéame" reads 9/24.
constexpr int maximoTextoMarco = 24;
const QString ejemploUrl = u"https://www.example.com"_s;

// Labels are forced to plain text because many of them show names typed by users; with Qt's
// automatic format, a name containing tags would be rendered as rich text. With partir the label
// wraps, and its height then depends on its width.
QLabel* etiqueta(const QString& t, double tamano, int peso, QRgb color, QWidget* padre, bool partir = false)
{
    auto* l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Tokens::fuente(tamano, peso));
    l->setWordWrap(partir);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

void colorDe(QLabel* l, QRgb color)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
}

// Height a widget wants at a given width. A null widget counts as 0, and a widget without
// height-for-width, or one that answers with a negative value, falls back to its size hint.
// HuecoQr and DialogoQr place their children by hand, so they use this instead of a layout.
int altoDe(const QWidget* w, int ancho)
{
    if (!w)
        return 0;
    const int h = w->hasHeightForWidth() ? w->heightForWidth(ancho) : -1;
    return h >= 0 ? h : w->sizeHint().height();
}

// For a widget without a layout, QWidget::hasHeightForWidth answers from this flag. HuecoQr and
// DialogoQr have no layout of their own, so without it altoDe and the surrounding layouts would
// ignore their heightForWidth and use the size hint.
QSizePolicy politicaAltoPorAncho()
{
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    return p;
}

// Un interruptor con su título y su explicación debajo.
class FilaInterruptorQr final : public QWidget
{
public:
    FilaInterruptorQr(const QString& nombre, const QString& titulo, const QString& explicacion, bool valor,
                      std::function<void(bool)> alCambiar, QWidget* padre)
        : QWidget(padre)
    {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(12);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(etiqueta(titulo, 14, 600, TokensCodigosQr::titulo, this));
        _explicacion = etiqueta(explicacion, 12.5, 400, TokensCodigosQr::textoGris, this, true);
        textos->addWidget(_explicacion);
        h->addLayout(textos, 1);
        _boton = new InterruptorQr(nombre, valor, this);
        h->addWidget(_boton, 0, Qt::AlignVCenter);
        // Connected after the switch has received its initial value, so building the row does not
        // run the callback. It listens to toggled, which also fires when code changes the state,
        // and it accepts an empty callback: the "Activo" row passes none and connects to the
        // button itself.
        connect(_boton, &QAbstractButton::toggled, this, [f = std::move(alCambiar)](bool si) {
            if (f)
                f(si);
        });
    }
    QAbstractButton* boton() const { return _boton; }
    QLabel* explicacion() const { return _explicacion; }

private:
    QAbstractButton* _boton;
    QLabel* _explicacion;
};

// Una opción de una fila de segmentos: icono opcional y texto; la elegida, en el acento sobre su tinte.
class SegmentoQr final : public QAbstractButton
{
public:
    SegmentoQr(const QString& valor, const QString& texto, IconoMaterial icono, QWidget* padre)
        : QAbstractButton(padre), _icono(icono)
    {
        setObjectName(u"segmentoQr_"_s + valor);
        setText(texto);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(13, 600));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // 24 pixels are for the icon and its gap, and another 24 for side padding: a 60 pixel text
        // with an icon asks for 60 + 24 + 24 = 108.
        const int icono = _icono.valido() ? 24 : 0;
        return {QFontMetrics(font()).horizontalAdvance(text()) + icono + 24, 36};
    }
    // Lets a segment shrink well below its text; paintEvent then shortens the text with an
    // ellipsis.
    QSize minimumSizeHint() const override { return {40, 36}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(Tokens::blanco));
            p.drawRoundedRect(r, 8, 8);
        }
        const QColor color =
            QColor::fromRgba(isChecked() ? TokensCodigosQr::acento : TokensCodigosQr::textoGris);
        const QFontMetricsF m = QFontMetricsF(p.font());
        const double anchoIcono = _icono.valido() ? 24 : 0;
        // Room left for the text after 8 pixels of margin on each side and the icon: a segment 100
        // wide with an icon leaves 100 - 16 - 24 = 60. The clamp keeps a very narrow segment from
        // asking for a negative width.
        const double cabe = std::max(0.0, width() - 16 - anchoIcono);
        const QString visible =
            m.horizontalAdvance(text()) <= cabe ? text() : m.elidedText(text(), Qt::ElideRight, cabe);
        // Rounded up with 2 pixels to spare so that fractional text widths do not cut the last
        // glyph.
        const double anchoTexto = std::ceil(m.horizontalAdvance(visible)) + 2;
        // Centres icon and text as one block. With width 100, a text box of 42 and an icon, x is
        // (100 - 42 - 24) / 2 = 17, so the icon starts at 17 and the text at 41.
        double x = (width() - anchoTexto - anchoIcono) / 2;
        if (_icono.valido()) {
            _icono.pintar(p, QRectF(x, 0, 20, height()), 18, color);
            x += anchoIcono;
        }
        p.setPen(color);
        p.drawText(QRectF(x, 0, anchoTexto, height()), Qt::AlignVCenter | Qt::AlignLeft, visible);
    }

private:
    IconoMaterial _icono;
};

struct OpcionSegmento
{
    QString valor;
    QString texto;
    IconoMaterial icono;
};

// Una elección única entre segmentos iguales sobre un fondo gris.
class SegmentosQr final : public QWidget
{
public:
    SegmentosQr(const QList<OpcionSegmento>& opciones, const QString& actual,
                std::function<void(const QString&)> alElegir, QWidget* padre)
        : QWidget(padre), _alElegir(std::move(alElegir))
    {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(3, 3, 3, 3);
        h->setSpacing(3);
        for (const OpcionSegmento& o : opciones) {
            auto* s = new SegmentoQr(o.valor, o.texto, o.icono, this);
            s->setChecked(o.valor == actual);
            const QString valor = o.valor;
            // Uses clicked, not toggled: clicked comes only from the user, so the setChecked calls
            // in elegir cannot come back here. Qt unchecks a checkable button when it is pressed
            // again, and elegir checks it back, so one segment stays chosen. The callback does run
            // again in that case.
            connect(s, &QAbstractButton::clicked, this, [this, valor] { elegir(valor, true); });
            h->addWidget(s, 1);
            _segmentos.append({valor, s});
        }
    }
    // Marks the segment whose value matches and unmarks the rest; a value that belongs to no
    // segment leaves them all unmarked. Pass avisar as false when the caller already knows about
    // the change, as DialogoQr::elegirTipo does, being itself what the callback calls.
    void elegir(const QString& valor, bool avisar)
    {
        for (const auto& [v, s] : std::as_const(_segmentos))
            s->setChecked(v == valor);
        if (avisar && _alElegir)
            _alElegir(valor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensCodigosQr::fondoFilaDialogo));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    std::function<void(const QString&)> _alElegir;
    QList<std::pair<QString, SegmentoQr*>> _segmentos;
};

// Una muestra de color redonda; la elegida lleva un anillo blanco y una marca.
class MuestraColorQr final : public QAbstractButton
{
public:
    MuestraColorQr(QRgb color, const QString& nombre, QWidget* padre) : QAbstractButton(padre), _color(color)
    {
        // The name carries the colour in hexadecimal with its alpha, so opaque black is
        // "colorQr_ff000000". EditorAspectoQr::boton can find a swatch by it.
        setObjectName(u"colorQr_"_s + QString::number(color, 16));
        setToolTip(nombre);
        setAccessibleName(nombre);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(34, 34);
    }
    QRgb color() const { return _color; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_color));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (isChecked()) {
            p.setPen(QPen(QColor::fromRgba(TokensCodigosQr::anilloMuestraElegida), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
            Iconos::check.pintar(p, QRectF(rect()), 18,
                                 QColor::fromRgba(TokensCodigosQr::anilloMuestraElegida));
        }
    }

private:
    QRgb _color;
};

// Una fila del destino que se pulsa: icono (o avatar), título, texto debajo y la acción a la derecha.
class FilaDestinoQr final : public QWidget
{
public:
    FilaDestinoQr(const QString& nombre, std::function<void()> alPulsar, QWidget* padre)
        : QWidget(padre), _alPulsar(std::move(alPulsar))
    {
        setObjectName(nombre);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves; paintEvent reads underMouse
        // and would otherwise keep a stale highlight.
        setAttribute(Qt::WA_Hover);
        auto* h = new QHBoxLayout(this);
        // The left margin of 52 keeps the labels clear of the circle painted by hand, which spans
        // from 12 to 42.
        h->setContentsMargins(52, 10, 14, 10);
        h->setSpacing(12);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        _titulo = etiqueta({}, 14, 600, TokensCodigosQr::titulo, this, true);
        _titulo->setObjectName(u"tituloFilaQr"_s);
        _texto = etiqueta({}, 12.5, 400, TokensCodigosQr::textoGris, this, true);
        _texto->setObjectName(u"textoFilaQr"_s);
        textos->addWidget(_titulo);
        textos->addWidget(_texto);
        h->addLayout(textos, 1);
        _accion = etiqueta({}, 13.5, 700, TokensCodigosQr::acento, this);
        _accion->setObjectName(u"accionFilaQr"_s);
        h->addWidget(_accion, 0, Qt::AlignVCenter);
        setSizePolicy(politicaAltoPorAncho());
    }
    // Sets the whole content of the row except the photo, which ponerImagen handles apart. An
    // empty texto hides its label so the row becomes lower, which is why DialogoQr::_pintarFilas
    // reports a size change when it finishes.
    void pintar(IconoMaterial icono, const QString& titulo, const QString& texto, const QString& accion,
                bool textoRojo = false, int lineasTitulo = 1)
    {
        _icono = icono;
        _titulo->setText(titulo);
        // Limits the label to whole lines, with 2 pixels of slack: at a line spacing of 18, two
        // lines allow 38 pixels. The label wraps, so a long file name would otherwise make the row
        // grow without limit.
        _titulo->setMaximumHeight(QFontMetrics(_titulo->font()).lineSpacing() * lineasTitulo + 2);
        _texto->setText(texto);
        _texto->setVisible(!texto.isEmpty());
        _texto->setMaximumHeight(QFontMetrics(_texto->font()).lineSpacing() * 2 + 2);
        colorDe(_texto, textoRojo ? TokensCodigosQr::mensajeError : TokensCodigosQr::textoGris);
        _accion->setText(accion);
        update();
    }
    // La foto redonda en lugar del icono (vacía: el icono).
    void ponerImagen(QImage imagen)
    {
        // A null image brings the icon back, because paintEvent chooses between the two by isNull.
        _imagen = std::move(imagen);
        update();
    }
    QLabel* titulo() const { return _titulo; }
    QLabel* texto() const { return _texto; }
    QLabel* accion() const { return _accion; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensCodigosQr::fondoFilaDialogo));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        if (underMouse()) {
            p.setBrush(QColor::fromRgba(Tokens::veloEncima));
            p.drawRoundedRect(QRectF(rect()), 12, 12);
        }
        const QRectF circulo(12, (height() - 30) / 2.0, 30, 30);
        p.setBrush(QColor::fromRgba(TokensCodigosQr::fondoPildora));
        p.drawEllipse(circulo);
        if (!_imagen.isNull()) {
            QPainterPath recorte;
            recorte.addEllipse(circulo);
            p.save();
            p.setClipPath(recorte);
            // Scales the photo to cover the circle and leaves the excess outside the clip: a 200 ×
            // 100 image becomes 60 × 30, is centred, and loses 15 pixels on each side.
            const QSizeF lado = QSizeF(_imagen.size()).scaled(circulo.size(), Qt::KeepAspectRatioByExpanding);
            QRectF destino(QPointF(), lado);
            destino.moveCenter(circulo.center());
            p.drawImage(destino, _imagen);
            p.restore();
            return;
        }
        _icono.pintar(p, circulo, 18, QColor::fromRgba(TokensCodigosQr::acento));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Acts on release and only if the pointer is still inside, so pressing and then dragging
        // away cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _alPulsar)
            _alPulsar();
    }

private:
    std::function<void()> _alPulsar;
    IconoMaterial _icono;
    QImage _imagen;
    QLabel* _titulo;
    QLabel* _texto;
    QLabel* _accion;
};

// El rótulo en mayúsculas de una sección del aspecto.
QLabel* rotulo(const QString& texto, QWidget* padre)
{
    auto* l = etiqueta(texto, 11.5, 700, TokensCodigosQr::textoGris, padre);
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    l->setFont(f);
    return l;
}

// The strings returned here and in nombreEsquinas are also the values of the segments in
// EditorAspectoQr. Both sides must match, or the current choice would show no marked segment.
QString nombrePuntos(PuntosQr p)
{
    return p == PuntosQr::redondos ? u"redondos"_s : u"cuadrados"_s;
}

QString nombreEsquinas(EsquinasQr e)
{
    switch (e) {
    case EsquinasQr::redondeadas:
        return u"redondeadas"_s;
    case EsquinasQr::circulos:
        return u"circulos"_s;
    case EsquinasQr::cuadradas:
        break;
    }
    return u"cuadradas"_s;
}

// A missing card and a field that cannot be read both give an empty string, so callers treat them
// alike: as not filled in.
QString textoTarjeta(const std::optional<TarjetaQr>& tarjeta, const char* clave)
{
    if (!tarjeta)
        return {};
    const auto r = tarjeta->texto(clave);
    return r.ok() ? r.valor() : QString();
}

} // namespace DialogoQrInterno

std::optional<QString> urlNormalizadaQr(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (!t.startsWith(u"http://"_s, Qt::CaseInsensitive) && !t.startsWith(u"https://"_s, Qt::CaseInsensitive))
        t.prepend(u"https://"_s);
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.host().contains(u'.'))
        return std::nullopt;
    return t;
}

// Returns the first problem as a text for the user, or nothing if the input can be saved. The name
// is checked first, and then only the destination of the chosen type, so an unfinished card does
// not block a code that opens a web page.
std::optional<QString> validarDialogoQr(const EntradaDialogoQr& e)
{
    if (e.nombre.trimmed().isEmpty())
        return u"Ponle un nombre para reconocerlo en la lista."_s;
    if (e.tipo == u"url"_s && !urlNormalizadaQr(e.url))
        return u"Escribe una dirección web válida, por ejemplo "_s + DialogoQrInterno::ejemploUrl + u'.';
    // Both are needed: a code whose file is no longer active is opened with its id but without a
    // name, and must not be saved until another file is picked.
    if (e.tipo == u"archivo"_s && (!e.archivoId || !e.archivoNombre))
        return u"Elige el archivo que abrirá el QR."_s;
    if (e.tipo == u"tarjeta"_s && DialogoQrInterno::textoTarjeta(e.tarjeta, "nombre").trimmed().isEmpty())
        return u"Diseña la tarjeta: como mínimo, el nombre."_s;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------

HuecoQr::HuecoQr(std::chrono::milliseconds duracion, QWidget* padre)
    : QWidget(padre), _anim(new Animacion(duracion, this))
{
    _anim->setCurva(Curva::salidaCubica());
    // Starts at the end of the animation, so that until something changes the height is simply
    // that of the visible child.
    _anim->setValor(1);
    setSizePolicy(DialogoQrInterno::politicaAltoPorAncho());
    // Each animation step changes what heightForWidth returns. updateGeometry tells a parent
    // layout, and the signal lets DialogoQr invalidate its layouts and resize the frame.
    connect(_anim, &Animacion::cambiado, this, [this] {
        updateGeometry();
        emit cambiado();
    });
    // When closing with animation, mostrar leaves the child visible so it can be seen shrinking;
    // it is hidden here at the end. The _mostrado check covers the case of having been opened
    // again.
    connect(_anim, &Animacion::terminada, this, [this] {
        if (_hijo && !_mostrado)
            _hijo->hide();
    });
}

// Swaps the visible child and animates from the current height to that of the new one. The
// previous child is hidden, not deleted, so it keeps its contents and can be put back later;
// DialogoQr relies on this to switch between the three destinations.
void HuecoQr::poner(QWidget* hijo, bool animar)
{
    if (hijo == _hijo)
        return;
    // Taken before anything changes, since it is the starting point for heightForWidth. If a swap
    // arrives halfway through another, the animation goes on from the height on screen instead of
    // jumping.
    _desde = height();
    if (_hijo)
        _hijo->hide();
    _hijo = hijo;
    if (hijo) {
        hijo->setParent(this);
        hijo->setVisible(_mostrado);
        // Placed at once because resizeEvent may not come: if both children have the same height,
        // the gap does not change size.
        hijo->setGeometry(0, 0, width(), DialogoQrInterno::altoDe(hijo, width()));
    }
    if (animar) {
        _anim->setValor(0);
        _anim->adelante();
    } else {
        _anim->setValor(1);
    }
    updateGeometry();
    emit cambiado();
}

// Opens or closes the gap without changing its child. Asking for the state it already has does
// nothing, so it neither restarts the animation nor emits cambiado.
void HuecoQr::mostrar(bool si, bool animar)
{
    if (si == _mostrado)
        return;
    _desde = height();
    _mostrado = si;
    // When opening, the child must be visible from the first frame; when closing with animation it
    // stays until the animation ends. Only a close without animation hides it here.
    if (_hijo && (si || !animar))
        _hijo->setVisible(si);
    if (animar) {
        _anim->setValor(0);
        _anim->adelante();
    } else {
        _anim->setValor(1);
    }
    updateGeometry();
    emit cambiado();
}

bool HuecoQr::animando() const
{
    return _anim->animando();
}

int HuecoQr::_objetivo(int ancho) const
{
    return _mostrado && _hijo ? DialogoQrInterno::altoDe(_hijo, ancho) : 0;
}

// Moves from the old height to the target along the eased value. Going from 56 to 68, a value of
// 0.5 gives 56 + 12 × 0.5 = 62. The target is worked out again for the width received, so a resize
// halfway through still ends at the right height.
int HuecoQr::heightForWidth(int ancho) const
{
    const double t = _anim->valorCurvado();
    return static_cast<int>(std::lround(_desde + (_objetivo(ancho) - _desde) * t));
}

QSize HuecoQr::sizeHint() const
{
    // Before the first layout there is no width to measure with, so 360 is used.
    const int ancho = width() > 0 ? width() : 360;
    return {ancho, heightForWidth(ancho)};
}

QSize HuecoQr::minimumSizeHint() const
{
    // Without a minimum, a layout can take the gap down to nothing while it closes.
    return {0, 0};
}

void HuecoQr::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (_hijo) {
        // The child always gets its full height, not that of the gap. The gap clips it, so the
        // animation uncovers the content instead of squashing it.
        _hijo->setGeometry(0, 0, width(), std::max(DialogoQrInterno::altoDe(_hijo, width()), 0));
        // Oculto del todo al terminar de cerrarse, para que el foco no vaya a lo que no se ve.
        _hijo->setVisible(_mostrado || height() > 0);
    }
}

// ---------------------------------------------------------------------------------------------------------

EditorAspectoQr::EditorAspectoQr(EstiloQr estilo, QLineEdit* textoMarco,
                                 std::function<void(EstiloQr)> alCambiar, QWidget* padre)
    : QWidget(padre), _estilo(std::move(estilo)), _textoMarco(textoMarco), _alCambiar(std::move(alCambiar)),
      _huecoMarco(new HuecoQr(DialogoQrInterno::duracionMarco, this))
{
    using namespace DialogoQrInterno;
    setObjectName(u"editorAspectoQr"_s);
    setSizePolicy(politicaAltoPorAncho());
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    col->addWidget(rotulo(u"COLOR"_s, this));
    auto* colores = new QHBoxLayout;
    colores->setSpacing(10);
    // One swatch per palette entry. They act on clicked, so _marcar can check and uncheck them
    // without applying a style again.
    for (const ColorPaletaQr& muestra : paletaQr) {
        const QRgb color = muestra.color;
        const QString nombre = QString::fromUtf16(muestra.nombre);
        auto* m = new MuestraColorQr(color, nombre, this);
        const QRgb c = color;
        // copyWith receives only the field that changes; the rest of the style stays as it was.
        // The segments and switches below work the same way.
        connect(m, &QAbstractButton::clicked, this, [this, c] { _aplicar(_estilo.copyWith({.color = c})); });
        colores->addWidget(m);
        _muestras << m;
    }
    colores->addStretch();
    col->addLayout(colores);

    col->addSpacing(6);
    col->addWidget(rotulo(u"PUNTOS"_s, this));
    col->addWidget(new SegmentosQr(
        {{u"cuadrados"_s, u"Cuadrados"_s, {}}, {u"redondos"_s, u"Redondos"_s, {}}},
        nombrePuntos(_estilo.puntos),
        [this](const QString& v) {
            _aplicar(
                _estilo.copyWith({.puntos = v == u"redondos"_s ? PuntosQr::redondos : PuntosQr::cuadrados}));
        },
        this));
    col->addSpacing(6);
    col->addWidget(rotulo(u"ESQUINAS"_s, this));
    col->addWidget(new SegmentosQr(
        {{u"cuadradas"_s, u"Rectas"_s, {}},
         {u"redondeadas"_s, u"Suaves"_s, {}},
         {u"circulos"_s, u"Círculos"_s, {}}},
        nombreEsquinas(_estilo.esquinas),
        [this](const QString& v) {
            const EsquinasQr e = v == u"redondeadas"_s ? EsquinasQr::redondeadas
                                 : v == u"circulos"_s  ? EsquinasQr::circulos
                                                       : EsquinasQr::cuadradas;
            _aplicar(_estilo.copyWith({.esquinas = e}));
        },
        this));
    col->addSpacing(4);
    col->addWidget(new FilaInterruptorQr(
        u"logoQr"_s, u"Logo de Velmora"_s,
        u"En el centro. El QR se hace algo más denso para que se siga leyendo."_s, _estilo.logo,
        [this](bool si) { _aplicar(_estilo.copyWith({.logo = si})); }, this));
    col->addWidget(new FilaInterruptorQr(
        u"marcoQr"_s, u"Marco con texto"_s, u"Una franja debajo, para imprimirlo."_s, _estilo.marco,
        [this](bool si) {
            // The frame text field opens or closes along with the switch. Its text is kept when it
            // closes, so turning the frame on again brings it back.
            _huecoMarco->mostrar(si);
            _aplicar(_estilo.copyWith({.marco = si}));
        },
        this));

    // Created without a parent because HuecoQr::poner adopts it a few lines below.
    auto* caja = new QWidget;
    auto* c = new QVBoxLayout(caja);
    c->setContentsMargins(0, 4, 0, 0);
    c->setSpacing(2);
    _textoMarco->setObjectName(u"textoMarcoQr"_s);
    _textoMarco->setMaxLength(maximoTextoMarco);
    c->addWidget(decoracionCampoEditor(_textoMarco, u"Texto del marco"_s, u"Escanéame"_s));
    _contador = etiqueta({}, 11.5, 400, TokensCodigosQr::textoGris, caja);
    _contador->setObjectName(u"contadorMarcoQr"_s);
    _contador->setAlignment(Qt::AlignRight);
    c->addWidget(_contador);
    // Both calls go without animation so that the editor opens already in its final state, with
    // the text field shown only if the style has a frame.
    _huecoMarco->poner(caja, false);
    _huecoMarco->mostrar(_estilo.marco, false);
    col->addWidget(_huecoMarco);
    const auto contar = [this] {
        _contador->setText(QString::number(_textoMarco->text().size()) + u'/' +
                           QString::number(maximoTextoMarco));
    };
    contar();
    // The text is not copied into _estilo: the callback receives the style as it was, and
    // DialogoQr::estiloFinal reads the field when it needs the text. The notification is still
    // necessary for the preview to be redrawn with each keystroke.
    connect(_textoMarco, &QLineEdit::textChanged, this, [this, contar] {
        contar();
        if (_alCambiar)
            _alCambiar(_estilo);
    });
    // Calls _marcar and not _aplicar, which would run the callback while DialogoQr is still being
    // built and has not yet stored its pointer to this editor.
    _marcar();
}

QAbstractButton* EditorAspectoQr::boton(const QString& nombre) const
{
    // Searches all descendants by object name, such as "segmentoQr_redondos", and returns null if
    // there is none.
    return findChild<QAbstractButton*>(nombre);
}

// Single path for every style change made with a button: store it, mark the swatches, then notify.
// The state is already up to date when the callback runs.
void EditorAspectoQr::_aplicar(EstiloQr estilo)
{
    _estilo = std::move(estilo);
    _marcar();
    if (_alCambiar)
        _alCambiar(_estilo);
}

void EditorAspectoQr::_marcar()
{
    // Also checks again a swatch that Qt unchecked because it was clicked twice. If the saved
    // colour is not in the palette, none is marked and the style keeps that colour until another
    // is chosen. The cast relies on _muestras holding only MuestraColorQr objects.
    for (QAbstractButton* m : std::as_const(_muestras))
        m->setChecked(static_cast<DialogoQrInterno::MuestraColorQr*>(m)->color() == _estilo.color);
}

// ---------------------------------------------------------------------------------------------------------

DialogoQr::DialogoQr(ContextoDialogoEditor dialogo, CodigosQrRepositorio* repositorio,
                     std::optional<CodigoQr> qr, std::optional<qint64> grupoId, QString rutaGrupo,
                     QWidget* padre)
    : QWidget(padre), _dialogo(dialogo), _repositorio(repositorio), _qr(std::move(qr)),
      _nombre(new QLineEdit), _url(new QLineEdit), _textoMarco(new QLineEdit),
      _tipo(_qr ? _qr->tipo : u"url"_s), _archivoId(_qr ? _qr->archivoId : std::nullopt),
      _archivoNombre(_qr && _qr->archivoActivo ? _qr->archivoNombre : std::nullopt),
      _activo(_qr ? _qr->activo : true), _registro(_qr ? _qr->registro : false),
      _retraso(_qr ? _qr->registroRetraso : 10), _tarjeta(_qr ? _qr->tarjeta : std::nullopt),
      _estilo(_qr ? _qr->estilo : EstiloQr{}), _grupoId(grupoId), _rutaGrupo(std::move(rutaGrupo))
{
    using namespace DialogoQrInterno;
    setObjectName(u"dialogoQr"_s);
    setSizePolicy(politicaAltoPorAncho());
    // A new code starts as an active web page without registration, with a delay of 10 and a
    // default style. When editing, the saved values are used, except that the file name is left
    // out if the file is no longer active; this is what makes the row ask for another one.
    if (_qr) {
        _nombre->setText(_qr->nombre);
        _url->setText(_qr->url.value_or(QString()));
    }
    // Must come before the preview is created, since estiloFinal takes the frame text from this
    // field.
    _textoMarco->setText(_estilo.textoMarco);

    _datos = _construirDatos();
    _datos->setParent(this);

    _panelPrevia = new QWidget(this);
    _panelPrevia->setObjectName(u"vistaPreviaQr"_s);
    _panelPrevia->setFixedHeight(altoVistaPrevia);
    _panelPrevia->setAutoFillBackground(true);
    {
        QPalette pal = _panelPrevia->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(TokensCodigosQr::fondoVistaPrevia));
        _panelPrevia->setPalette(pal);
    }
    _vista = new VistaQr(textoVistaPrevia(), estiloFinal(), _panelPrevia);
    // Records what the preview already shows, so that _pintarVista does not redraw it until the
    // style really changes.
    _claveVista = QString::fromStdString(estiloFinal().aJson().dump());

    _aspecto = new EditorAspectoQr(
        _estilo, _textoMarco,
        [this](EstiloQr e) {
            _estilo = std::move(e);
            _pintarVista();
        },
        this);
    connect(_aspecto->huecoMarco(), &HuecoQr::cambiado, this, &DialogoQr::_avisarTamano);
    // Last, once every part exists: it fills the rows and ends in _avisarTamano, which does
    // nothing while _datos or _aspecto is null.
    _pintarFilas();
}

QWidget* DialogoQr::_construirDatos()
{
    using namespace DialogoQrInterno;
    auto* datos = new QWidget;
    datos->setObjectName(u"datosQr"_s);
    datos->setSizePolicy(politicaAltoPorAncho());
    auto* col = new QVBoxLayout(datos);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    _nombre->setObjectName(u"nombreQr"_s);
    col->addWidget(decoracionCampoEditor(_nombre, u"Nombre"_s, u"Por ejemplo: Manual de la enfriadora"_s));

    _segmentosTipo = new SegmentosQr(
        {{u"url"_s, u"Página web"_s, TokensCodigosQr::iconoEnlace},
         {u"archivo"_s, u"Archivo"_s, TokensCodigosQr::iconoArchivo},
         {u"tarjeta"_s, u"Tarjeta"_s, TokensCodigosQr::iconoInsignia}},
        _tipo, [this](const QString& v) { elegirTipo(v); }, datos);
    _segmentosTipo->setObjectName(u"tipoQr"_s);
    col->addWidget(_segmentosTipo);

    _url->setObjectName(u"urlQr"_s);
    _url->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    // Enter in the address saves just like the main button, with the same check against saving
    // twice.
    connect(_url, &QLineEdit::returnPressed, this, [this] {
        if (!_guardando)
            guardar();
    });
    // Los tres destinos son del hueco: se ve el del tipo elegido y los otros guardan lo suyo.
    _huecoDestino = new HuecoQr(duracionDestino, datos);
    _huecoDestino->setObjectName(u"huecoDestinoQr"_s);
    _campoUrl = decoracionCampoEditor(_url, u"Dirección web"_s, u"https://…"_s);
    _campoUrl->setParent(_huecoDestino);
    _filaArchivo = new FilaDestinoQr(
        u"filaArchivoQr"_s, [this] { elegirArchivo(); }, _huecoDestino);
    _filaTarjeta = new FilaDestinoQr(
        u"filaTarjetaQr"_s, [this] { editarTarjetaQr(); }, _huecoDestino);
    // HuecoQr::poner only hides the child it had before, so the three are hidden first and then
    // only the one for the current type is shown.
    for (QWidget* w : {_campoUrl, _filaArchivo, _filaTarjeta})
        w->hide();
    _huecoDestino->poner(_destino(), false);
    // Connected after the initial content is in place, so building the form does not ask for a
    // layout of a dialog that is only half made. The registration gap below follows the same
    // order.
    connect(_huecoDestino, &HuecoQr::cambiado, this, &DialogoQr::_avisarTamano);
    col->addWidget(_huecoDestino);

    _filaGrupo = new FilaDestinoQr(
        u"filaGrupoQr"_s, [this] { elegirGrupo(); }, datos);
    col->addWidget(_filaGrupo);

    _huecoRegistro = new HuecoQr(duracionRegistro, datos);
    _huecoRegistro->setObjectName(u"huecoRegistroQr"_s);
    // The options write directly to the dialog's fields, and guardar reads them from there. They
    // have no parent until poner gives them one.
    auto* opciones = new OpcionesRegistroQr(
        _registro, _retraso, [this](bool si) { _registro = si; }, [this](int s) { _retraso = s; });
    _huecoRegistro->poner(opciones, false);
    // The gap is closed for types that do not admit registration, but the options stay alive, so
    // changing the type and coming back does not lose them.
    _huecoRegistro->mostrar(admiteRegistroQr(_tipo), false);
    connect(_huecoRegistro, &HuecoQr::cambiado, this, &DialogoQr::_avisarTamano);
    col->addWidget(_huecoRegistro);

    // Only when editing: a new code is saved as active, and _interruptorActivo and
    // _subtituloActivo are not assigned.
    if (_qr) {
        auto* fila = new FilaInterruptorQr(u"activoQr"_s, u"Activo"_s, QString(), _activo, {}, datos);
        _interruptorActivo = fila->boton();
        _subtituloActivo = fila->explicacion();
        const auto explicar = [this] {
            _subtituloActivo->setText(_activo ? u"Al escanearlo abre su destino."_s
                                              : u"Al escanearlo dice que ya no está disponible."_s);
        };
        explicar();
        connect(_interruptorActivo, &QAbstractButton::toggled, this, [this, explicar](bool si) {
            // Goes before explicar, which picks its text from _activo.
            _activo = si;
            explicar();
        });
        col->addWidget(fila);
    }

    _etiquetaError = etiqueta({}, 13, 600, TokensCodigosQr::mensajeError, datos, true);
    _etiquetaError->setObjectName(u"errorQr"_s);
    _etiquetaError->hide();
    col->addWidget(_etiquetaError);
    return datos;
}

// Any type other than file or card falls back to the address field, so the gap always has
// something to show.
QWidget* DialogoQr::_destino()
{
    if (_tipo == u"archivo"_s)
        return _filaArchivo;
    if (_tipo == u"tarjeta"_s)
        return _filaTarjeta;
    return _campoUrl;
}

QWidget* DialogoQr::filaArchivo() const
{
    return _filaArchivo;
}

QWidget* DialogoQr::filaTarjeta() const
{
    return _filaTarjeta;
}

void DialogoQr::ponerMarco(MarcoDialogoEditor* marco, BotonDialogoSecundario* cancelar,
                           BotonDialogoPrincipal* principal)
{
    // Comes after the constructor because the frame takes the dialog as its content and so must be
    // created later. Until this call there are no buttons or frame to update, which is why
    // _pintarBotones and _avisarTamano check those pointers.
    _marco = marco;
    _cancelar = cancelar;
    _principal = principal;
    _pintarBotones();
}

// Called when a segment is clicked and can also be called from code; in that second case the
// segments have to be marked here. What was typed or chosen for the other types is not erased.
void DialogoQr::elegirTipo(const QString& tipo)
{
    if (tipo == _tipo)
        return;
    // Has to change before the calls below, since _destino and admiteRegistroQr work from it.
    _tipo = tipo;
    static_cast<DialogoQrInterno::SegmentosQr*>(_segmentosTipo)->elegir(tipo, false);
    // The message could refer to the previous type, such as a missing file when the code is now a
    // web page.
    _ponerError(std::nullopt);
    _huecoDestino->poner(_destino());
    _huecoRegistro->mostrar(admiteRegistroQr(_tipo));
}

EstiloQr DialogoQr::estiloFinal() const
{
    // The style to draw and to save: the one in the editor plus the frame text without surrounding
    // spaces. Use this instead of _estilo, whose text is the one it was opened with.
    return _estilo.copyWith({.textoMarco = _textoMarco->text().trimmed()});
}

QString DialogoQr::textoVistaPrevia() const
{
    // A new code has no link of its own yet, so the preview draws a sample one; only its look
    // matters at that point.
    return _qr ? _qr->enlace() : enlaceQr(QString::fromUtf16(codigoMuestraQr));
}

bool DialogoQr::dosColumnas() const
{
    return width() >= anchoDosColumnas;
}

// Text under the file row: empty when a usable file is chosen, a warning if the saved one has
// gone, and otherwise an invitation to choose.
QString DialogoQr::avisoArchivo() const
{
    if (_archivoId && _archivoNombre)
        return {};
    if (avisoArchivoEnRojo())
        return u"Su archivo ya no está: elige otro"_s;
    return u"Elegir un archivo de Archivos"_s;
}

bool DialogoQr::avisoArchivoEnRojo() const
{
    // True while the code was saved pointing to a file that is no longer active and its id is
    // still the chosen one. Picking a different file changes _archivoId and removes the warning.
    // It looks at the saved type, not at the one selected now.
    return _qr && _qr->tipo == u"archivo"_s && !_qr->archivoActivo && _archivoId == _qr->archivoId;
}

void DialogoQr::_pintarFilas()
{
    using namespace DialogoQrInterno;
    auto* archivo = static_cast<FilaDestinoQr*>(_filaArchivo);
    // With a chosen file its name becomes the title and may take two lines; in the other case the
    // title is fixed and the explanation goes below.
    if (_archivoId && _archivoNombre)
        archivo->pintar(TokensCodigosQr::iconoArchivo, *_archivoNombre, {}, u"Cambiar"_s, false, 2);
    else
        archivo->pintar(Iconos::carpeta, u"Archivo"_s, avisoArchivo(), u"Elegir"_s, avisoArchivoEnRojo());

    auto* tarjeta = static_cast<FilaDestinoQr*>(_filaTarjeta);
    const QString nombre = textoTarjeta(_tarjeta, "nombre");
    if (nombre.trimmed().isEmpty()) {
        tarjeta->pintar(TokensCodigosQr::iconoInsignia, u"Diseña la tarjeta de presentación"_s,
                        u"Foto, contacto, enlaces y diseño, con vista previa."_s, u"Diseñar"_s);
    } else {
        QStringList partes;
        // Only the fields that have text are joined, so a card with a job title but no company
        // shows no loose separator.
        for (const char* clave : {"cargo", "empresa"}) {
            const QString t = textoTarjeta(_tarjeta, clave);
            if (!t.isEmpty())
                partes << t;
        }
        tarjeta->pintar(TokensCodigosQr::iconoInsignia, nombre, partes.join(u" · "_s), u"Editar"_s);
    }
    const QString foto = textoTarjeta(_tarjeta, "foto");
    // This function runs after any change in the rows, so the photo is requested only when its
    // address is different from the last one.
    if (foto != _fotoTarjeta) {
        // Stored before the load starts because _cargarFoto compares against it when it finishes.
        // The old image is removed at once, so the icon is shown while the new one arrives.
        _fotoTarjeta = foto;
        tarjeta->ponerImagen({});
        if (!foto.isEmpty())
            _cargarFoto(foto);
    }

    auto* grupo = static_cast<FilaDestinoQr*>(_filaGrupo);
    grupo->pintar(_rutaGrupo.isEmpty() ? TokensCodigosQr::iconoCarpetaTachada : Iconos::carpeta, u"Grupo"_s,
                  _rutaGrupo.isEmpty() ? u"Sin grupo"_s : _rutaGrupo, u"Cambiar"_s);
    _avisarTamano();
}

void DialogoQr::_pintarVista()
{
    const EstiloQr estilo = estiloFinal();
    // The serialized style serves as a comparison key. Adding a space at the end of the frame
    // text, for example, gives the same key after trimming and draws nothing.
    const QString clave = QString::fromStdString(estilo.aJson().dump());
    if (clave == _claveVista)
        return;
    _claveVista = clave;
    // The fade is prepared while _vista still shows the previous code, so it must stay ahead of
    // ponerCodigo. If the dialog is not visible there is nothing to fade.
    if (isVisible())
        FundidoCruzado::antesDeCambiar(_vista, DialogoQrInterno::duracionVista);
    _vista->ponerCodigo(textoVistaPrevia(), estilo);
}

void DialogoQr::_pintarBotones()
{
    // The main button says "Guardando…" and both are disabled while a save is running. Its
    // geometry is updated because the new text has a different width.
    if (_principal) {
        _principal->setText(_guardando ? u"Guardando…"_s : (_qr ? u"Guardar"_s : u"Crear QR"_s));
        _principal->setEnabled(!_guardando);
        _principal->updateGeometry();
    }
    if (_cancelar)
        _cancelar->setEnabled(!_guardando);
}

// Shows the message, or hides the label if there is none. Either way the form changes height, so
// the size is always reported.
void DialogoQr::_ponerError(std::optional<QString> error)
{
    _error = std::move(error);
    _etiquetaError->setText(_error.value_or(QString()));
    _etiquetaError->setVisible(_error.has_value());
    _avisarTamano();
}

void DialogoQr::ponerArchivo(const ArchivoParaQr& archivo)
{
    _archivoId = archivo.id;
    _archivoNombre = archivo.nombre;
    // Fills the name only if it is blank, so a name the user has typed is never replaced.
    // editarTarjetaQr does the same with the name on the card.
    if (_nombre->text().trimmed().isEmpty())
        _nombre->setText(archivo.nombre);
    _ponerError(std::nullopt);
    _pintarFilas();
}

// The address is taken by value because the coroutine outlives the call that started it. A failed
// load is ignored and leaves the icon in place.
QCoro::Task<> DialogoQr::_cargarFoto(QString url)
{
    QPointer<DialogoQr> yo(this);
    auto carga = CacheMedios::instancia().obtenerImagen(url);
    const auto imagen = co_await std::move(carga);
    // Solo si sigue abierto y la tarjeta lleva aún esa foto.
    if (!yo || !imagen || url != _fotoTarjeta)
        co_return;
    static_cast<DialogoQrInterno::FilaDestinoQr*>(_filaTarjeta)->ponerImagen(*imagen);
}

QCoro::Task<> DialogoQr::elegirArchivo()
{
    QPointer<DialogoQr> yo(this);
    auto eleccion = elegirArchivoQr(this, _repositorio);
    const auto archivo = co_await std::move(eleccion);
    // No file means the picker was cancelled, and the current choice is kept.
    if (!yo || !archivo)
        co_return;
    ponerArchivo(*archivo);
}

QCoro::Task<> DialogoQr::editarTarjetaQr()
{
    QPointer<DialogoQr> yo(this);
    // Only a code that already exists has an identifier to hand to the card editor; for a new one
    // it is left empty.
    std::optional<QString> codigo;
    if (_qr)
        codigo = _qr->codigo;
    auto edicion = editarTarjeta(this, codigo, _repositorio, _tarjeta.value_or(TarjetaQr()));
    const auto tarjeta = co_await std::move(edicion);
    if (!yo || !tarjeta)
        co_return;
    _tarjeta = *tarjeta;
    if (_nombre->text().trimmed().isEmpty())
        _nombre->setText(DialogoQrInterno::textoTarjeta(_tarjeta, "nombre"));
    _ponerError(std::nullopt);
    _pintarFilas();
}

QCoro::Task<> DialogoQr::elegirGrupo()
{
    QPointer<DialogoQr> yo(this);
    auto eleccion = elegirGrupoQr(this, _grupoId, _repositorio, {}, std::nullopt, u"Grupo del código QR"_s);
    const auto grupo = co_await std::move(eleccion);
    // An empty result is a cancellation. Choosing no group is different: there is a result, its id
    // is copied as it comes, and an empty route is painted as "Sin grupo".
    if (!yo || !grupo)
        co_return;
    _grupoId = grupo->id;
    _rutaGrupo = grupo->ruta;
    _pintarFilas();
}

// Validates, locks the buttons, saves and closes. If validation or the repository fails, the
// dialog stays open with a message and everything that was typed.
QCoro::Task<> DialogoQr::guardar()
{
    // It can be reached from the button, from Enter and from code, so the check is repeated here
    // and a second call does nothing while the first is waiting.
    if (_guardando)
        co_return;
    EntradaDialogoQr entrada;
    entrada.nombre = _nombre->text();
    entrada.tipo = _tipo;
    entrada.url = _url->text();
    entrada.archivoId = _archivoId;
    entrada.archivoNombre = _archivoNombre;
    entrada.tarjeta = _tarjeta;
    if (auto fallo = validarDialogoQr(entrada)) {
        _ponerError(std::move(fallo));
        co_return;
    }
    QPointer<DialogoQr> yo(this);
    // The repository may be destroyed before the dialog, so it is held weakly and checked before
    // use.
    QPointer<CodigosQrRepositorio> repo = _repositorio;
    // Set before the co_await: while it waits, the event loop goes on and another attempt could
    // come in.
    _guardando = true;
    _ponerError(std::nullopt);
    _pintarBotones();
    DatosCodigoQr datos;
    datos.activo = _activo;
    datos.archivoId = _archivoId;
    datos.estilo = estiloFinal();
    datos.grupoId = _grupoId;
    datos.nombre = _nombre->text().trimmed();
    datos.registro = _registro;
    datos.registroRetraso = _retraso;
    datos.tarjeta = _tarjeta;
    datos.tipo = _tipo;
    // Already validated if the type is web page. For the other types the field may be blank or
    // half written, and then an empty address is sent.
    datos.url = urlNormalizadaQr(_url->text()).value_or(QString());
    // Without a repository the lock is undone, so the dialog can still be cancelled.
    if (!repo) {
        _guardando = false;
        _pintarBotones();
        co_return;
    }
    // _qr tells the repository which code is being edited; for a new one it is empty.
    auto tarea = repo->guardar(std::move(datos), _qr);
    const auto r = co_await std::move(tarea);
    // Checked before reading any member, since the dialog may have been closed while saving.
    if (!yo)
        co_return;
    if (r.ok()) {
        // The true value is what editarCodigoQr returns to its caller. _guardando stays set, so no
        // second save can start while the dialog is closing.
        _dialogo.cerrar(true);
        co_return;
    }
    _guardando = false;
    _pintarBotones();
    _ponerError(u"No se pudo guardar: "_s + r.error().texto());
}

// Must follow the same arithmetic as _colocar, because the frame reserves this height and _colocar
// fills it. With two columns the taller one decides; with one column, the form, the preview and
// the style editor are added up with a gap between each.
int DialogoQr::heightForWidth(int ancho) const
{
    using DialogoQrInterno::altoDe;
    if (ancho >= anchoDosColumnas) {
        const int izquierda = altoDe(_datos, ancho - anchoColumnaDerecha - separacion);
        const int derecha = altoVistaPrevia + separacion + altoDe(_aspecto, anchoColumnaDerecha);
        return std::max(izquierda, derecha);
    }
    return altoDe(_datos, ancho) + separacion + altoVistaPrevia + separacion + altoDe(_aspecto, ancho);
}

QSize DialogoQr::sizeHint() const
{
    // Before it has a width, the dialog measures itself at 676.
    const int ancho = width() > 0 ? width() : 676;
    return {ancho, heightForWidth(ancho)};
}

QSize DialogoQr::minimumSizeHint() const
{
    return {0, 0};
}

void DialogoQr::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

bool DialogoQr::event(QEvent* evento)
{
    // The dialog has no layout, so Qt sends it this event when a child calls updateGeometry.
    // Without handling it, children that change size would stay where they were.
    if (evento->type() == QEvent::LayoutRequest)
        _colocar();

    return QWidget::event(evento);
}

void DialogoQr::_colocar()
{
    using DialogoQrInterno::altoDe;
    // Resize and layout events can arrive while the constructor is still creating the parts.
    if (!_datos || !_aspecto || !_panelPrevia)
        return;
    const int ancho = width();
    int yAspecto = 0;
    int anchoAspecto = ancho;
    // In two columns the form takes what is left of the fixed right column, which holds the
    // preview with the style editor under it. In one column everything goes full width and the
    // preview sits between the two.
    if (dosColumnas()) {
        const int izquierda = ancho - anchoColumnaDerecha - separacion;
        _datos->setGeometry(0, 0, izquierda, altoDe(_datos, izquierda));
        const int x = ancho - anchoColumnaDerecha;
        _panelPrevia->setGeometry(x, 0, anchoColumnaDerecha, altoVistaPrevia);
        yAspecto = altoVistaPrevia + separacion;
        anchoAspecto = anchoColumnaDerecha;
        _aspecto->setGeometry(x, yAspecto, anchoAspecto, altoDe(_aspecto, anchoAspecto));
    } else {
        const int h = altoDe(_datos, ancho);
        _datos->setGeometry(0, 0, ancho, h);
        _panelPrevia->setGeometry(0, h + separacion, ancho, altoVistaPrevia);
        yAspecto = h + separacion + altoVistaPrevia + separacion;
        _aspecto->setGeometry(0, yAspecto, ancho, altoDe(_aspecto, ancho));
    }
    // In coordinates of the panel, its parent, with a margin of 16: a panel 300 wide leaves 268
    // for the code.
    _vista->setGeometry(_panelPrevia->rect().adjusted(16, 16, -16, -16));
}

// Anything that changes the height of the content must end here. The order matters: the layouts
// cache their heights, so they are invalidated first, and only then does _colocar measure them
// again.
void DialogoQr::_avisarTamano()
{
    if (!_datos || !_aspecto)
        return;
    if (_datos->layout())
        _datos->layout()->invalidate();
    if (_aspecto->layout())
        _aspecto->layout()->invalidate();
    updateGeometry();
    _colocar();
    // Posted and not sent, so the frame adjusts once control returns to the event loop. Qt merges
    // repeated layout requests, so each step of an animation stays cheap. The queue takes
    // ownership of the event.
    if (_marco)
        QCoreApplication::postEvent(_marco, new QEvent(QEvent::LayoutRequest));
}

QCoro::Task<bool> editarCodigoQr(QWidget* contexto, CodigosQrRepositorio* repositorio,
                                 std::optional<CodigoQr> qr, std::optional<qint64> grupoId, QString rutaGrupo)
{
    // The dialog may be built after this point and stay open a long time, so the lambda keeps a
    // weak pointer to the repository.
    QPointer<CodigosQrRepositorio> repo(repositorio);
    ConstructorDialogoEditor constructor = [repo, qr = std::move(qr), grupoId,
                                            rutaGrupo =
                                                std::move(rutaGrupo)](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoQr(d, repo, qr, grupoId, rutaGrupo);
        // The button belongs to the frame and could be pressed when the dialog no longer exists,
        // so its callback checks this pointer first.
        QPointer<DialogoQr> vivo(dialogo);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarQr"_s);
        auto* principal = new BotonDialogoPrincipal(qr ? u"Guardar"_s : u"Crear QR"_s, [vivo] {
            if (vivo && !vivo->guardandoAhora())
                vivo->guardar();
        });
        principal->setObjectName(u"guardarQr"_s);
        auto* marco = new MarcoDialogoEditor(
            {.icono = TokensCodigosQr::iconoQr,
             .titulo = qr ? u"Editar código QR"_s : u"Nuevo código QR"_s,
             .subtitulo = qr ? u"El QR impreso no cambia: abrirá el destino nuevo."_s
                             : u"No caduca: funciona hasta que lo desactives o lo elimines."_s,
             .contenido = dialogo,
             .acciones = {cancelar, principal},
             .anchoMaximo = 720,
             .peligro = false});
        // Links the dialog to its frame and buttons, and paints the buttons for the first time
        // through _pintarBotones.
        dialogo->ponerMarco(marco, cancelar, principal);
        // El navegador da el foco al diálogo cuando acaba de entrar: el de un código nuevo, a su nombre.
        if (!qr && d.widget())
            d.widget()->setFocusProxy(dialogo->nombre());
        return marco;
    };
    const auto r = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    // Closing without a value, as Cancel does, counts as not saved.
    co_return r.value_or(false);
}

// ---------------------------------------------------------------------------------------------------------

namespace DialogoQrInterno {

// Una fila del selector de archivos; la de un archivo que un QR no puede abrir, apagada.
class FilaArchivoQr final : public QWidget
{
public:
    FilaArchivoQr(const ArchivoParaQr& archivo, std::function<void()> alElegir, QWidget* padre)
        : QWidget(padre), _alElegir(std::move(alElegir)), _vale(archivo.seVeEnQr())
    {
        setObjectName(u"filaArchivoQr_"_s + QString::number(archivo.id));
        // Qt does not deliver mouse events to a disabled widget; the checks on _vale in the
        // painting and release code follow the same condition.
        setEnabled(_vale);
        setAttribute(Qt::WA_Hover);
        if (_vale)
            setCursor(Qt::PointingHandCursor);
        auto* h = new QHBoxLayout(this);
        // The left margin of 44 leaves room for the icon, painted between 8 and 36.
        h->setContentsMargins(44, 6, 8, 6);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(0);
        auto* nombre = new EtiquetaAcortada(archivo.nombre, this);
        nombre->setFont(Tokens::fuente(14, 600));
        colorDe(nombre, _vale ? TokensCodigosQr::titulo : TokensCodigosQr::textoGris);
        textos->addWidget(nombre);
        const QString debajo = _vale ? archivo.carpeta : u"Solo se pueden enlazar PDF, imágenes y HTML"_s;
        // A file without a folder shows only its name, centred in the same fixed height.
        if (!debajo.isEmpty()) {
            auto* l = new EtiquetaAcortada(debajo, this);
            l->setFont(Tokens::fuente(12.5));
            colorDe(l, TokensCodigosQr::textoGris);
            textos->addWidget(l);
        }
        h->addLayout(textos, 1);
        setFixedHeight(56);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (_vale && underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(Tokens::veloEncima));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        TokensCodigosQr::iconoArchivo.pintar(
            p, QRectF(8, 0, 28, height()), 22,
            QColor::fromRgba(_vale ? TokensCodigosQr::acento : Tokens::grisApagado));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (_vale && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _alElegir)
            _alElegir();
    }

private:
    std::function<void()> _alElegir;
    bool _vale;
};

} // namespace DialogoQrInterno

ListaArchivosQr::ListaArchivosQr(ContextoDialogoEditor dialogo, CodigosQrRepositorio* repositorio,
                                 QWidget* padre)
    : QWidget(padre), _dialogo(dialogo), _repositorio(repositorio), _busqueda(new QLineEdit)
{
    setObjectName(u"listaArchivosQr"_s);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    _busqueda->setObjectName(u"buscarArchivoQr"_s);
    col->addWidget(decoracionCampoEditor(_busqueda, u"Buscar por nombre o carpeta"_s));
    _area = new QWidget(this);
    _area->setFixedHeight(340);
    auto* a = new QVBoxLayout(_area);
    a->setContentsMargins(0, 0, 0, 0);
    col->addWidget(_area);
    connect(_busqueda, &QLineEdit::textChanged, this, [this] { _mostrar(); });
    // Queued so that it runs after the constructor returns and the list has been placed in its
    // dialog; at this point it is still outside any window. The pointer covers the case of the
    // list being destroyed before that.
    QMetaObject::invokeMethod(
        _busqueda,
        [b = QPointer<QLineEdit>(_busqueda)] {
            if (b)
                b->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    // The order matters: first the loading bar is painted, then the load starts. The coroutine
    // runs at once up to its first wait and paints again when it has an answer.
    _mostrar();
    _cargar();
}

// The query must come already normalized, as filtrados does once for the whole list. Name and
// folder are joined with a space, so a search can match either of them or run from the end of one
// into the start of the other.
bool ListaArchivosQr::coincide(const ArchivoParaQr& archivo, const QString& consulta)
{
    return normalizarBusquedaQr(archivo.nombre + u' ' + archivo.carpeta).contains(consulta);
}

QList<ArchivoParaQr> ListaArchivosQr::filtrados() const
{
    // Not loaded yet gives an empty list too; _mostrar looks at _archivos itself to tell that
    // apart from a search without matches.
    if (!_archivos)
        return {};
    const QString consulta = normalizarBusquedaQr(_busqueda->text());
    if (consulta.isEmpty())
        return *_archivos;
    QList<ArchivoParaQr> r;
    for (const ArchivoParaQr& a : *_archivos)
        if (coincide(a, consulta))
            r << a;
    return r;
}

QList<QWidget*> ListaArchivosQr::filas() const
{
    QList<QWidget*> r;
    if (!_cuerpo)
        return r;
    // Rows are recognised by the prefix of their object name, and the disabled ones are included.
    for (QWidget* w : _cuerpo->findChildren<QWidget*>())
        if (w->objectName().startsWith(u"filaArchivoQr_"_s))
            r << w;
    return r;
}

QString ListaArchivosQr::avisoArea() const
{
    // An error takes priority over the search. While loading there is no notice, so _mostrar goes
    // on to the loading bar. The message about no matches also appears if the loaded list has no
    // files at all.
    if (_error)
        return *_error;
    if (_archivos && filtrados().isEmpty())
        return u"Ningún archivo coincide"_s;
    return {};
}

void ListaArchivosQr::_mostrar()
{
    using namespace DialogoQrInterno;
    if (_cuerpo) {
        // Hidden at once so that it does not share the area with the new content, and deleted
        // later, when control is back in the event loop. This happens with each letter typed in
        // the search.
        _cuerpo->hide();
        _cuerpo->deleteLater();
        _cuerpo = nullptr;
    }
    auto* cuerpo = new QWidget(_area);
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(0, 0, 0, 0);
    const QString aviso = avisoArea();
    if (!aviso.isEmpty()) {
        auto* l = etiqueta(aviso, 13.5, 400,
                           _error ? TokensCodigosQr::mensajeError : TokensCodigosQr::textoGris, cuerpo, true);
        l->setObjectName(u"avisoArchivosQr"_s);
        l->setAlignment(Qt::AlignCenter);
        col->addStretch();
        col->addWidget(l);
        col->addStretch();
    } else if (!_archivos) {
        ponerBarraCargaCentrada(col, cuerpo)->setObjectName(u"cargandoArchivosQr"_s);
    } else {
        auto* vista = new QScrollArea(cuerpo);
        AreaTransparente::preparar(vista);
        auto* lista = new QWidget;
        auto* filas = new QVBoxLayout(lista);
        filas->setContentsMargins(0, 0, 0, 0);
        filas->setSpacing(2);
        QPointer<ListaArchivosQr> yo(this);
        for (const ArchivoParaQr& a : filtrados()) {
            // Each row keeps its own copy, because the list returned by filtrados lasts only as
            // long as this loop.
            const ArchivoParaQr archivo = a;
            filas->addWidget(new FilaArchivoQr(
                a,
                [yo, archivo] {
                    if (yo)
                        yo->_dialogo.cerrar(archivo);
                },
                lista));
        }
        // Takes up the spare height, so a few rows stay at the top instead of spreading out.
        filas->addStretch();
        AreaTransparente::ponerContenido(vista, lista);
        col->addWidget(vista);
    }
    _cuerpo = cuerpo;
    _area->layout()->addWidget(cuerpo);
    cuerpo->show();
}

QCoro::Task<> ListaArchivosQr::_cargar()
{
    QPointer<ListaArchivosQr> yo(this);
    QPointer<CodigosQrRepositorio> repo = _repositorio;
    if (!repo)
        co_return;
    auto tarea = repo->archivos();
    auto r = co_await std::move(tarea);
    // The picker can be cancelled while the files are loading, and then there is nothing left to
    // paint.
    if (!yo)
        co_return;
    if (r.ok())
        _archivos = std::move(r).valor();
    else
        _error = u"No se pudieron cargar: "_s + r.error().texto();
    _mostrar();
}

QCoro::Task<std::optional<ArchivoParaQr>> elegirArchivoQr(QWidget* contexto,
                                                          CodigosQrRepositorio* repositorio)
{
    QPointer<CodigosQrRepositorio> repo(repositorio);
    ConstructorDialogoEditor constructor = [repo](ContextoDialogoEditor d) -> QWidget* {
        auto* lista = new ListaArchivosQr(d, repo);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarArchivoQr"_s);
        return new MarcoDialogoEditor({.icono = Iconos::carpeta,
                                       .titulo = u"Elegir archivo"_s,
                                       .subtitulo = u"PDF, imágenes y HTML de la pestaña Archivos"_s,
                                       .contenido = lista,
                                       .acciones = {cancelar},
                                       .anchoMaximo = 480,
                                       .peligro = false});
    };
    // Passed on as it comes: the chosen file, or nothing if the picker was closed without
    // choosing.
    co_return co_await mostrarDialogoEditor<ArchivoParaQr>(contexto, std::move(constructor));
}

// ---------------------------------------------------------------------------------------------------------

namespace DialogoQrInterno {

// La caja blanca de 280 × 280 con el código.
class CajaVerQr final : public QWidget
{
public:
    CajaVerQr(const CodigoQr& qr, QWidget* padre) : QWidget(padre)
    {
        setObjectName(u"cajaVerQr"_s);
        setFixedSize(280, 280);
        _vista = new VistaQr(qr.enlace(), qr.estilo, this);
        // Depends on the fixed size set above, since it reads rect(): 280 minus 12 on each side
        // leaves a square of 256 for the code.
        _vista->setGeometry(rect().adjusted(12, 12, -12, -12));
    }
    VistaQr* vista() const { return _vista; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(TokensCodigosQr::bordeTarjeta), 1));
        p.setBrush(QColor::fromRgba(TokensCodigosQr::fondoQr));
        // The half pixel inset centres the 1 pixel border on whole pixels, so it is drawn sharp
        // and not cut at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }

private:
    VistaQr* _vista;
};

// El enlace en gris con el icono de copiar; pulsarlo lo copia.
class EnlaceVerQr final : public QWidget
{
public:
    EnlaceVerQr(const QString& enlace, std::function<void()> alCopiar, QWidget* padre)
        : QWidget(padre), _alCopiar(std::move(alCopiar))
    {
        setObjectName(u"enlaceVerQr"_s);
        setCursor(Qt::PointingHandCursor);
        setToolTip(u"Copiar enlace"_s);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(6);
        h->addStretch();
        auto* l = new EtiquetaAcortada(enlace, this);
        l->setFont(Tokens::fuente(13));
        colorDe(l, TokensCodigosQr::textoGris);
        h->addWidget(l, 1);
        // Reserves the strip on the right where paintEvent draws the copy icon, which starts 22
        // pixels from the edge.
        h->addSpacing(22);
        h->addStretch();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        TokensCodigosQr::iconoCopiar.pintar(p, QRectF(width() - 22, 0, 20, height()), 16,
                                            QColor::fromRgba(TokensCodigosQr::textoGris));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _alCopiar)
            _alCopiar();
    }

private:
    std::function<void()> _alCopiar;
};

} // namespace DialogoQrInterno

// Text for a code that does not open its destination, or empty if it does. Being disabled comes
// first: a disabled code whose file is also gone says only that it is disabled.
QString notaVerQr(const CodigoQr& qr)
{
    if (qr.funciona())
        return {};
    return qr.activo ? u"Su archivo ya no está en Archivos: al escanearlo dice que no está disponible."_s
                     : u"Está desactivado: al escanearlo dice que ya no está disponible."_s;
}

QCoro::Task<> verCodigoQr(QWidget* contexto, CodigoQr qr, AccionesVerQr acciones)
{
    using namespace DialogoQrInterno;
    ConstructorDialogoEditor constructor = [qr, acciones](ContextoDialogoEditor d) -> QWidget* {
        auto* contenido = new QWidget;
        contenido->setObjectName(u"verQr"_s);
        auto* col = new QVBoxLayout(contenido);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        col->addWidget(new CajaVerQr(qr, contenido), 0, Qt::AlignHCenter);
        const QString nota = notaVerQr(qr);
        if (!nota.isEmpty()) {
            auto* l = etiqueta(nota, 13, 600, TokensCodigosQr::mensajeError, contenido, true);
            l->setObjectName(u"notaVerQr"_s);
            l->setAlignment(Qt::AlignCenter);
            col->addWidget(l);
        }
        col->addWidget(new EnlaceVerQr(
            qr.enlace(),
            [acciones, qr] {
                if (acciones.copiar)
                    acciones.copiar(qr);
            },
            contenido));
        QList<QWidget*> botones;
        // Also offered when the code no longer asks for registration but has records from before:
        // with 3 of them the button reads "Registros (3)".
        if (qr.pideRegistro() || qr.registros > 0) {
            // Only closes, leaving "registros" as the result. The records are opened at the end of
            // verCodigoQr, when this dialog has finished, so one does not open on top of the
            // other.
            auto* b = new BotonDialogoSecundario(u"Registros ("_s + QString::number(qr.registros) + u')',
                                                 [d] { d.cerrar(u"registros"_s); });
            b->setObjectName(u"registrosVerQr"_s);
            botones << b;
        }
        // The second argument of descargar chooses the format: true for SVG, and false for the PNG
        // button below.
        auto* svg = new BotonDialogoSecundario(u"SVG"_s, [acciones, qr] {
            if (acciones.descargar)
                acciones.descargar(qr, true);
        });
        svg->setObjectName(u"svgVerQr"_s);
        botones << svg;
        auto* png = new BotonDialogoPrincipal(
            u"Descargar PNG"_s,
            [acciones, qr] {
                if (acciones.descargar)
                    acciones.descargar(qr, false);
            },
            TokensCodigosQr::iconoDescargar);
        png->setObjectName(u"pngVerQr"_s);
        botones << png;
        return new MarcoDialogoEditor({.icono = TokensCodigosQr::iconoQr,
                                       .titulo = qr.nombre,
                                       .subtitulo = qr.destino(),
                                       .contenido = contenido,
                                       .acciones = botones,
                                       .anchoMaximo = 420,
                                       .peligro = false});
    };
    const auto r = co_await mostrarDialogoEditor<QString>(contexto, std::move(constructor));
    // Closing in any other way gives no value, so the comparison fails and nothing else happens.
    if (r == u"registros"_s && acciones.registros)
        acciones.registros(qr);
}
