/*
 * Shows the dialog that edits the view and pins of a map element, and returns the result or
 * nothing. DialogoMapa holds the working copy of the pins and the selected id; the markers on the
 * map and the cards in the column call it to make changes, and it refreshes both from that copy.
 * Dragging is lighter and moves just the marker. Choosing an icon, a source or an installation
 * waits on another dialog in a coroutine, which checks what is still alive before it writes. The
 * source element is never modified: the result is computed when accepting.
 */
#include "EditarMapa.h"

#include "Diagrama/Documento/ColoresPinMapa.h"
#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Mapa/CapaTeselasMapa.h"
#include "Diagrama/Mapa/MarcadorPin.h"
#include "Editor/Comun/TokensPropiedades.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Iconos/TarjetasIconos.h"
#include "Editor/Selectores/MensajesSelector.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Tokens.h"

#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Mapa/VistaMapa.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace EditarMapaInterno {

// Las fichas del diálogo: las del kit del editor y las del panel de propiedades.
namespace T {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb texto = TokensKitEditor::titulo;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb iconoGris = Tokens::textoLeyenda;
inline constexpr QRgb bordeTarjeta = TokensPropiedades::bordeFigura;
inline constexpr QRgb bordeBoton = TokensPropiedades::bordeBotonContorno;
inline constexpr QRgb sombraNota = Tokens::sombraMedia;
inline constexpr QRgb fondoMapa = TokensPropiedades::bordeBotonContorno;
inline constexpr double alfaElegida = 0.05; // fondo de la tarjeta del pin elegido, en el acento
inline constexpr double alfaBrillo = 0.45;  // brillo de la muestra marcada, en su color
} // namespace T

constexpr IconoMaterial mapa(0xe55b);      // map_outlined
constexpr IconoMaterial edificio(0xea40);  // apartment_rounded
constexpr IconoMaterial toque(0xe913);     // touch_app
constexpr IconoMaterial lugar(0xe55f);     // place
constexpr IconoMaterial hecho(0xe86c);     // check_circle
constexpr IconoMaterial cerrar(0xe5cd);    // close
constexpr IconoMaterial borrar(0xe872);    // delete
constexpr IconoMaterial anadir(0xe145);    // add_rounded
constexpr IconoMaterial velocidad(0xe9e4); // speed_rounded
constexpr IconoMaterial alarmas(0xe7f7);   // notifications_active_outlined
constexpr IconoMaterial animacion(0xe71c); // animation
constexpr IconoMaterial encuadrar(0xea10); // fit_screen
constexpr IconoMaterial aplicar(0xe5ca);   // check

// Same size as the icon slot that BotonMapa paints, where the live sample is drawn without
// scaling; both must change together.
constexpr double altoMuestraIcono = 18;
constexpr int ladoMuestraColor = 24;

QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

// Un botón de icono y texto: plano, o con contorno gris de radio 10.
class BotonMapa final : public QAbstractButton
{
public:
    BotonMapa(IconoMaterial icono, QString texto, QRgb tinta, bool contorno, std::function<void()> alPulsar,
              QWidget* padre = nullptr)
        : QAbstractButton(padre), _icono(icono), _tinta(tinta), _contorno(contorno)
    {
        setText(std::move(texto));
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [alPulsar = std::move(alPulsar)] {
            if (alPulsar)
                alPulsar();
        });
    }
    void fijar(IconoMaterial icono, const QString& texto)
    {
        _icono = icono;
        setText(texto);
        // The size hint depends on the text, so the layout has to ask for it again.
        updateGeometry();
        update();
    }
    // Un dibujo propio en el hueco del icono (la muestra viva del icono de un pin).
    void fijarMuestra(std::shared_ptr<IconoVivo> muestra) { _muestra = std::move(muestra); }
    QSize sizeHint() const override
    {
        const QFontMetrics m(Tokens::fuente(13, 500));
        // Margins, icon, gap and text in a row: a text 100 wide asks for 16 + 18 + 8 + 100 + 16 =
        // 158.
        return {16 + 18 + 8 + m.horizontalAdvance(text()) + 16, 38};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(0.4);
        // The half-pixel inset centres the 1 pixel outline on whole pixels, so it is not smeared
        // over two.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (_contorno) {
            p.setPen(QPen(color(T::bordeBoton), 1));
            p.setBrush(underMouse() && isEnabled() ? Tokens::conAlfa(_tinta, 0.04)
                                                   : QColor(color(T::blanco)));
            p.drawRoundedRect(r, 10, 10);
        } else if (underMouse()) {
            // A flat button has no background until the pointer is over it.
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(_tinta, 0.06));
            p.drawRoundedRect(r, 10, 10);
        }
        const QRectF hueco(12, (height() - 18) / 2.0, 18, 18);
        if (_muestra) {
            p.save();
            p.translate(hueco.topLeft());
            ContextoPintura c;
            c.tiempoMs = Reloj::actual().monotonoMs().count();
            _muestra->pintar(p, c);
            p.restore();
        } else {
            _icono.pintar(p, hueco, 18, color(_tinta));
        }
        p.setFont(Tokens::fuente(13, 500));
        p.setPen(color(_tinta));
        // The text runs from 38 to 8 before the right edge: a button 200 wide leaves 154, and what
        // does not fit is elided.
        const QRectF texto(hueco.right() + 8, 0, width() - hueco.right() - 16, height());
        p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(text(), Qt::ElideRight, int(texto.width())));
    }

private:
    IconoMaterial _icono;
    QRgb _tinta;
    bool _contorno;
    std::shared_ptr<IconoVivo> _muestra;
};

// Un botón redondo de un icono con su ayuda.
class BotonIconoMapa final : public QAbstractButton
{
public:
    BotonIconoMapa(IconoMaterial icono, QString ayuda, QRgb tinta, std::function<void()> alPulsar,
                   QWidget* padre = nullptr, int lado = 32)
        : QAbstractButton(padre), _icono(icono), _tinta(tinta), _lado(lado)
    {
        setToolTip(ayuda);
        // The button has no text, so the tooltip is also what assistive tools read.
        setAccessibleName(ayuda);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(lado, lado);
        connect(this, &QAbstractButton::clicked, this, [alPulsar = std::move(alPulsar)] {
            if (alPulsar)
                alPulsar();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() && isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(_tinta, 0.08));
            p.drawEllipse(QRectF(rect()));
        }
        // The icon takes 56% of the side: about 18 in a button of 32 and 21 in one of 38.
        const double px = _lado * 0.56;
        _icono.pintar(p, QRectF(rect()), px, isEnabled() ? color(_tinta) : Tokens::conAlfa(_tinta, 0.35));
    }

private:
    IconoMaterial _icono;
    QRgb _tinta;
    int _lado;
};

// Una muestra redonda de color; la marcada, con un anillo blanco y un brillo de su color.
class MuestraPin final : public QAbstractButton
{
public:
    MuestraPin(QRgb c, std::function<void()> alPulsar, QWidget* padre) : QAbstractButton(padre), _color(c)
    {
        // The 8 extra leave room for the glow: the circle has radius 12 and the glow 16, exactly
        // half of 32.
        setFixedSize(ladoMuestraColor + 8, ladoMuestraColor + 8);
        setCursor(Qt::PointingHandCursor);
        // Clicking toggles the mark by itself, but the callback changes the pin and
        // TarjetaPin::fijar then sets every mark from the pin's colour. Clicking the marked sample
        // therefore leaves it marked.
        setCheckable(true);
        connect(this, &QAbstractButton::clicked, this, [alPulsar = std::move(alPulsar)] { alPulsar(); });
    }
    QRgb colorMuestra() const { return _color; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        const double r = ladoMuestraColor / 2.0;
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(_color, T::alfaBrillo));
            p.drawEllipse(c, r + 4, r + 4);
        }
        p.setBrush(color(_color));
        p.setPen(isChecked() ? QPen(color(T::blanco), 2.5) : Qt::NoPen);
        // The ring is drawn centred on its radius, so the radius loses half of the 2.5 pen: 10.75
        // + 1.25 is again 12, the size of an unmarked sample.
        p.drawEllipse(c, isChecked() ? r - 1.25 : r, isChecked() ? r - 1.25 : r);
    }

private:
    QRgb _color;
};

// El marcador de un pin sobre el mapa: pinta `marcadorPin` con su centro en el de la caja. Solo la banda
// de la chincheta atiende al puntero (el resto deja pasar los clics al mapa): pulsar y soltar la elige
// sin mover el mapa; arrastrarla la mueve.
class MarcadorEditor final : public QWidget
{
public:
    MarcadorEditor(DialogoMapa* dialogo, MarcadorMapa marcador, QWidget* padre)
        : QWidget(padre), _dialogo(dialogo), _marcador(std::move(marcador))
    {
        setObjectName(u"marcadorPin_"_s + _marcador.id);
        setAttribute(Qt::WA_TranslucentBackground);
        resize(_marcador.tamano.toSize());
        setCursor(Qt::OpenHandCursor);
    }
    const QString& id() const { return _marcador.id; }
    void fijar(MarcadorMapa marcador)
    {
        _marcador = std::move(marcador);
        resize(_marcador.tamano.toSize());
        update();
    }
    // The point of the widget that the map must place on the pin's coordinates; _rehacerMarcadores
    // passes it along with the position.
    QPointF ancla() const { return {width() / 2.0, height() / 2.0}; }
    // La banda de la chincheta, en coordenadas del widget.
    QRectF chincheta() const
    {
        // The band is a square as tall as half the marker, ending at the centre. In a marker of
        // 120 x 80 it covers x from 40 to 80 and y from 0 to 40.
        const double x = _marcador.tamano.height() / 2;
        return {width() / 2.0 - x / 2, height() / 2.0 - x, x, x};
    }
    // La placa de la etiqueta bajo la punta (la misma medida con la que la pinta el marcador), si la lleva.
    QRectF placa() const
    {
        // An empty rectangle contains no point, so without a label mousePressEvent looks only at
        // the pin head.
        if (!_marcador.conEtiqueta)
            return {};
        const double a = _marcador.tamano.height() / 2;
        // The letter is 27% of half the height, between 9 and 40: a half of 40 gives 10.8, and one
        // of 20 would give 5.4 and uses 9.
        const QFontMetricsF medida(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto),
                                                   std::clamp(0.27 * a, 9.0, 40.0), QFont::DemiBold));
        const double relleno = 0.18 * a;
        // The label is elided to the width left by the padding; the maximum with 0 covers a widget
        // narrower than the padding itself.
        const QString visible = medida.elidedText(etiquetaPin(_marcador.vista.pin()), Qt::ElideRight,
                                                  std::max(0.0, width() - 2 * relleno));
        const double ancho = medida.horizontalAdvance(visible) + 2 * relleno;
        return {width() / 2.0 - ancho / 2, height() / 2.0 + 0.08 * a, ancho, medida.height() + 0.12 * a};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(ancla());
        // The time passed is constant, so repainting the marker does not make it advance.
        _marcador.pintar(p, PinMapaWidget::entradaMs);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The label plate takes hold of the pin as well as the head. Ignoring the event elsewhere
        // hands it to the map, the parent widget.
        const bool encima = chincheta().contains(e->position()) || placa().contains(e->position());
        if (e->button() != Qt::LeftButton || !encima || !_dialogo) {
            e->ignore();
            return;
        }
        _pulsado = true;
        _moviendo = false;
        // Kept in global coordinates because the widget itself moves under the pointer during the
        // drag, which would shift local ones.
        _desde = e->globalPosition();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Lo que no empezó en la chincheta es del mapa.
        if (!_pulsado || !_dialogo) {
            e->ignore();
            return;
        }
        if (!_moviendo) {
            // Small tremors still count as a click: moving 2 and 1 adds up to 3 and is not enough,
            // 2 and 2 reaches 4 and starts the drag.
            if ((e->globalPosition() - _desde).manhattanLength() < 4)
                return;
            // The drag starts from the point pressed, not the current one, so the grip is measured
            // where the pin was taken. If the dialog refuses, the gesture is dropped and releasing
            // will not select the pin either.
            if (!_dialogo->_empezarArrastre(_marcador.id, _desde)) {
                _pulsado = false;
                return;
            }
            _moviendo = true;
            setCursor(Qt::ClosedHandCursor);
        }
        _dialogo->_arrastrar(e->globalPosition());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || !_pulsado) {
            e->ignore();
            return;
        }
        _pulsado = false;
        // Releasing after a drag only ends it; without a drag it is a click and selects the pin.
        if (_moviendo) {
            setCursor(Qt::OpenHandCursor);
            if (_dialogo)
                _dialogo->_soltar();
        } else if (_dialogo) {
            _dialogo->_seleccionar(_marcador.id);
        }
    }

private:
    QPointer<DialogoMapa> _dialogo;
    MarcadorMapa _marcador;
    bool _pulsado = false;
    bool _moviendo = false;
    QPointF _desde;
};

QLabel* texto(const QString& t, double px, int peso, QRgb c, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setFont(Tokens::fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color(c));
    l->setPalette(pal);
    return l;
}

// La nota blanca sobre el mapa.
class NotaMapa final : public QWidget
{
public:
    explicit NotaMapa(QWidget* padre) : QWidget(padre)
    {
        // The note lies over the map, so clicks go through it and can add a pin underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(34);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color(T::sombraNota));
        // The shadow goes one pixel lower and the white plate ends one pixel earlier, which leaves
        // a thin dark line at the bottom.
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, 1), 10, 10);
        p.setBrush(color(T::blanco));
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -1), 10, 10);
        toque.pintar(p, QRectF(10, (height() - 18) / 2.0, 18, 18), 18, color(T::acento));
        p.setFont(Tokens::fuente(12.5, 500));
        p.setPen(color(T::texto));
        const QRectF caja(36, 0, width() - 46, height() - 1);
        p.drawText(
            caja, Qt::AlignVCenter | Qt::AlignLeft,
            p.fontMetrics().elidedText(u"Clic: añadir pin · Arrastra un pin para moverlo · Rueda: acercar"_s,
                                       Qt::ElideRight, int(caja.width())));
    }
};

} // namespace EditarMapaInterno

// --- La tarjeta de un pin -------------------------------------------------------------------------------

TarjetaPin::TarjetaPin(DialogoMapa* dialogo, QWidget* padre) : QWidget(padre), _dialogo(dialogo)
{
    using namespace EditarMapaInterno;
    setObjectName(u"tarjetaPin"_s);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(12, 10, 8, 10);
    capa->setSpacing(6);

    auto* cabeza = new QHBoxLayout;
    cabeza->setSpacing(8);
    _circulo = new QLabel(this);
    _circulo->setFixedSize(22, 22);
    _circulo->setAlignment(Qt::AlignCenter);
    _circulo->setFont(Tokens::fuente(11.5, 700));
    _circulo->setStyleSheet(u"background: %1; color: %2; border-radius: 11px;"_s.arg(Tokens::css(T::acento),
                                                                                     Tokens::css(T::blanco)));
    cabeza->addWidget(_circulo);
    _nombre = new QLineEdit(this);
    _nombre->setObjectName(u"nombrePin"_s);
    _nombre->setPlaceholderText(u"Nombre"_s);
    _nombre->setAccessibleName(u"Nombre"_s);
    _nombre->setFont(Tokens::fuente(13.5));
    // The field handles its own clicks and the card would not see them; the filter lets a click on
    // the name also centre the map on the pin.
    _nombre->installEventFilter(this);
    // textEdited is emitted when the user types and not on setText, so the text that fijar writes
    // does not come back as a change.
    connect(_nombre, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (auto p = _pin(); p && _dialogo)
            _dialogo->_cambiarPin(p->copyWith({.etiqueta = t}));
    });
    cabeza->addWidget(decoracionCampoEditor(_nombre, u"Nombre"_s), 1);
    _quitar = new BotonIconoMapa(
        borrar, u"Quitar pin"_s, T::acento,
        [this] {
            if (_dialogo)
                _dialogo->_quitarPin(_id);
        },
        this);
    cabeza->addWidget(_quitar);
    capa->addLayout(cabeza);

    _instalacion = texto(u"Ubicación de la instalación"_s, 12, 400, T::gris, this);
    _instalacion->setObjectName(u"lineaInstalacion"_s);
    {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(6);
        auto* icono = new QLabel(this);
        _iconoInstalacion = icono;
        // The pixmap is made in physical pixels to stay sharp: at a ratio of 1.5 the 16 become 24,
        // and the painter still works in units of 16.
        const int lado = qRound(16 * devicePixelRatioF());
        QPixmap px(lado, lado);
        px.setDevicePixelRatio(devicePixelRatioF());
        px.fill(Qt::transparent);
        {
            QPainter p(&px);
            p.setRenderHint(QPainter::Antialiasing);
            edificio.pintar(p, QRectF(0, 0, 16, 16), 16, color(T::gris));
        }
        icono->setPixmap(px);
        icono->setObjectName(u"iconoInstalacion"_s);
        // The 22 of the number circle plus its gap of 8, so the icon starts level with the name
        // field.
        fila->addSpacing(30);
        fila->addWidget(icono);
        fila->addWidget(_instalacion, 1);
        capa->addLayout(fila);
    }

    auto* filaIcono = new QHBoxLayout;
    filaIcono->setSpacing(2);
    _botonIcono = new BotonMapa(
        animacion, u"Usar un icono"_s, T::texto, false, [this] { _elegirIcono(); }, this);
    _botonIcono->setObjectName(u"botonIconoPin"_s);
    filaIcono->addWidget(_botonIcono, 1);
    _quitarIcono = new BotonIconoMapa(
        cerrar, u"Quitar icono (pin normal)"_s, T::gris,
        [this] {
            if (auto p = _pin(); p && _dialogo)
                _dialogo->_cambiarPin(p->copyWith({.quitarIcono = true}));
        },
        this, 28);
    filaIcono->addWidget(_quitarIcono);
    capa->addLayout(filaIcono);

    _filaColores = new QWidget(this);
    auto* colores = new QHBoxLayout(_filaColores);
    colores->setContentsMargins(4, 0, 0, 0);
    colores->setSpacing(2);
    // The samples follow the order of coloresPinMapa, so the index returned by muestraMarcada is
    // also a position in that list.
    for (QRgb c : coloresPinMapa) {
        auto* m = new MuestraPin(
            c,
            [this, c] {
                if (auto p = _pin(); p && _dialogo)
                    _dialogo->_cambiarPin(p->copyWith({.color = c}));
            },
            _filaColores);
        _muestras.append(m);
        colores->addWidget(m);
    }
    colores->addStretch(1);
    capa->addWidget(_filaColores);

    _filaEstado = new QWidget(this);
    auto* estado = new QHBoxLayout(_filaEstado);
    estado->setContentsMargins(0, 0, 0, 0);
    estado->setSpacing(2);
    _botonEstado = new BotonMapa(
        anadir, u"Estado según…"_s, T::acento, false, [this] { _abrirMenuEstado(); }, _filaEstado);
    _botonEstado->setObjectName(u"botonEstadoPin"_s);
    estado->addWidget(_botonEstado, 1);
    _quitarEstado = new BotonIconoMapa(
        cerrar, u"Estado fijo"_s, T::gris,
        [this] {
            auto p = _pin();
            // The state source is kept inside the icon, so without an icon there is nothing to
            // remove.
            if (!p || !_dialogo || !p->icono())
                return;
            _dialogo->_cambiarPin(p->copyWith({.icono = p->icono()->copyWith({.quitarFuente = true})}));
        },
        _filaEstado, 28);
    estado->addWidget(_quitarEstado);
    capa->addWidget(_filaEstado);
}

// Finds the pin in the dialog each time instead of keeping a copy, so the card's buttons act on
// its current data. Empty if the dialog is gone or the pin was removed.
std::optional<PinMapa> TarjetaPin::_pin() const
{
    if (!_dialogo)
        return std::nullopt;
    for (const PinMapa& p : _dialogo->pines())
        if (p.id() == _id)
            return p;
    return std::nullopt;
}

// Fills the card from the pin. The dialog calls it for every card after a change, and the same
// card may receive another pin, so everything that depends on the pin is set again here.
void TarjetaPin::fijar(const PinMapa& pin, int numero, bool seleccionada)
{
    using namespace EditarMapaInterno;
    _id = pin.id();
    _numero = numero;
    _seleccionada = seleccionada;
    _circulo->setText(QString::number(numero));
    // Each key typed comes back here through the dialog. Writing the same text again would send
    // the cursor to the end, so it is written only when it differs.
    if (_nombre->text() != pin.etiqueta())
        _nombre->setText(pin.etiqueta());
    const bool conInstalacion = pin.instalacionId().has_value();
    _instalacion->setVisible(conInstalacion);
    _iconoInstalacion->setVisible(conInstalacion);

    auto* boton = static_cast<BotonMapa*>(_botonIcono);
    // An icon without a definition gets the same text as a pin without an icon, but keeps its
    // remove and state buttons, which depend on the pin having an icon.
    const PunteroIcono definicion = pin.icono() ? definicionIcono(pin.icono()->icono()) : nullptr;
    if (definicion) {
        const VarianteIcono& v = varianteMuestra(*definicion);
        // Each call builds a new sample, using the same monotonic clock that BotonMapa reads when
        // it paints.
        auto vivo =
            std::make_shared<IconoVivo>(IconoVivo::Entrada{PunteroVariante(definicion, &v), true,
                                                           altoMuestraIcono, definicion->id(), std::nullopt},
                                        Reloj::actual().monotonoMs().count());
        vivo->fijarRect(QRectF(0, 0, altoMuestraIcono, altoMuestraIcono));
        // fijarMuestra does not repaint; the call to fijar that follows does, so the order
        // matters.
        boton->fijarMuestra(std::move(vivo));
        boton->fijar(animacion, u"Icono: "_s + definicion->nombre());
    } else {
        boton->fijarMuestra(nullptr);
        boton->fijar(animacion, u"Usar un icono"_s);
    }
    _quitarIcono->setVisible(pin.icono().has_value());
    // Colour and icon exclude each other on the card: without an icon it shows the samples, with
    // one it shows the state row.
    _filaColores->setVisible(!pin.icono());
    for (QWidget* w : _muestras) {
        auto* m = static_cast<MuestraPin*>(w);
        m->setChecked(m->colorMuestra() == pin.color());
    }
    _filaEstado->setVisible(pin.icono().has_value());
    if (pin.icono()) {
        const auto& fuente = pin.icono()->fuente();
        // Without a source the button invites adding one; with one, the icon tells alarms from a
        // parameter.
        const IconoMaterial icono = !fuente ? anadir : fuente->esAlarmas() ? alarmas : velocidad;
        static_cast<BotonMapa*>(_botonEstado)->fijar(icono, EditarMapa::textoEstado(fuente));
        _quitarEstado->setVisible(fuente.has_value());
    }
    update();
}

QString TarjetaPin::textoIcono() const
{
    return static_cast<QAbstractButton*>(_botonIcono)->text();
}

QString TarjetaPin::textoBotonEstado() const
{
    return static_cast<QAbstractButton*>(_botonEstado)->text();
}

QList<QWidget*> TarjetaPin::muestras() const
{
    // Visibility is asked relative to the card, so the answer holds even if the dialog is not on
    // screen yet.
    return _filaColores->isVisibleTo(this) ? _muestras : QList<QWidget*>{};
}

std::optional<int> TarjetaPin::muestraMarcada() const
{
    for (int i = 0; i < _muestras.size(); ++i)
        if (static_cast<QAbstractButton*>(_muestras[i])->isChecked())
            return i;
    return std::nullopt;
}

QCoro::Task<> TarjetaPin::_elegirIcono()
{
    auto p = _pin();
    if (!p)
        co_return;
    // This pointer lives in the coroutine and not in the card, so it can still be checked if the
    // card is destroyed during the wait.
    QPointer<TarjetaPin> vivo(this);
    const std::optional<QString> actual = p->icono() ? std::optional(p->icono()->icono()) : std::nullopt;
    const std::optional<QString> elegido = co_await elegirIcono(this, actual);
    // The card is checked first because _dialogo is a member of it. An empty choice means the
    // selector was closed without choosing, and the pin stays as it was.
    if (!vivo || !elegido || !_dialogo)
        co_return;
    // El pin puede haber cambiado mientras el selector estaba abierto: se lee de nuevo.
    p = _pin();
    if (!p)
        co_return;
    // The icon is built from the pin just read, so a state source set in the meantime is kept.
    _dialogo->_cambiarPin(p->copyWith({.icono = EditarMapa::iconoNuevo(*elegido, p->icono())}));
}

void TarjetaPin::_abrirMenuEstado()
{
    using namespace EditarMapaInterno;
    auto p = _pin();
    if (!p)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(u"menuEstadoPin"_s);
    // popup returns at once, so the menu has to outlive this function and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    aplicarTemaMenuEditor(menu);
    QAction* parametro = itemMenuEditor(0, velocidad, u"Un parámetro…"_s, false, menu);
    // Without a function to choose parameters the option is still listed, but disabled.
    parametro->setEnabled(_dialogo && static_cast<bool>(_dialogo->elegirFuente()));
    menu->addAction(parametro);
    menu->addAction(itemMenuEditor(1, alarmas,
                                   p->instalacionId() ? u"Las alarmas de esta instalación"_s
                                                      : u"Las alarmas de la instalación"_s,
                                   false, menu));
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
        // The number given to each item when it was created comes back as the action's data: 0 is
        // the parameter, and otherwise it is the alarms.
        if (a->data().toInt() == 0)
            _estadoParametro();
        else
            _estadoAlarmas();
    });
    menu->popup(_botonEstado->mapToGlobal(QPoint(0, _botonEstado->height())));
}

QCoro::Task<> TarjetaPin::_estadoParametro()
{
    if (!_dialogo || !_dialogo->elegirFuente())
        co_return;
    QPointer<TarjetaPin> vivo(this);
    // The function is copied into the coroutine so that it stays alive for the whole wait, even if
    // the dialog that holds it is destroyed.
    const auto elegir = _dialogo->elegirFuente();
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    if (!vivo || !fuente || !_dialogo)
        co_return;
    auto p = _pin();
    // The icon may have been removed during the wait, and the source has nowhere to go without it.
    if (!p || !p->icono())
        co_return;
    _dialogo->_cambiarPin(p->copyWith({.icono = p->icono()->copyWith({.fuente = *fuente})}));
}

void TarjetaPin::_estadoAlarmas()
{
    auto p = _pin();
    if (!p || !p->icono() || !_dialogo)
        return;
    // Needs no wait: the reference comes from the pin itself, and in a free pin it carries no
    // installation.
    _dialogo->_cambiarPin(
        p->copyWith({.icono = p->icono()->copyWith({.fuente = EditarMapa::referenciaAlarmas(*p)})}));
}

void TarjetaPin::paintEvent(QPaintEvent*)
{
    using namespace EditarMapaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double borde = _seleccionada ? 1.4 : 1.0;
    // The inset is half the line, 0.7 when selected, so the whole outline stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2);
    p.setPen(QPen(_seleccionada ? color(T::acento) : color(T::bordeTarjeta), borde));
    p.setBrush(color(T::blanco));
    p.drawRoundedRect(r, 12, 12);
    if (_seleccionada) {
        // The accent is painted as a 5% veil over the white already drawn, not in its place.
        p.setBrush(Tokens::conAlfa(T::acento, T::alfaElegida));
        p.drawRoundedRect(r, 12, 12);
    }
}

void TarjetaPin::mousePressEvent(QMouseEvent* evento)
{
    // Only clicks that no child has taken get here; the name field sends its own through
    // eventFilter.
    if (evento->button() == Qt::LeftButton && _dialogo)
        _dialogo->_irA(_id);
}

bool TarjetaPin::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _nombre && evento->type() == QEvent::MouseButtonPress && _dialogo)
        _dialogo->_irA(_id);
    // The click is not consumed, so the field still receives it and places the cursor.
    return QWidget::eventFilter(objeto, evento);
}

// --- El diálogo -----------------------------------------------------------------------------------------

DialogoMapa::DialogoMapa(std::shared_ptr<const ElementoMapa> elemento, LeerUbicaciones leer,
                         ElegirFuenteMapa elegirFuente, QWidget* padre)
    : QWidget(padre), _elemento(std::move(elemento)), _leer(std::move(leer)),
      _elegirFuente(std::move(elegirFuente)), _pines(_elemento->pines())
{
    using namespace EditarMapaInterno;
    setObjectName(u"dialogoMapa"_s);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(16);

    _areaMapa = new QWidget(this);
    _areaMapa->setObjectName(u"areaMapa"_s);
    _areaMapa->installEventFilter(this);
    _areaMapa->setMinimumWidth(200);
    capa->addWidget(_areaMapa, 1);
    // The map is in no layout: _colocarMapa gives it its position and size inside the area.
    _mapa = new VistaMapa(_areaMapa);
    _mapa->setObjectName(u"mapaPines"_s);
    _mapa->setPlantilla(PlantillaTeselas(plantillaTeselasMapa()));
    _mapa->setColorFondo(color(T::fondoMapa));
    _mapa->setLimitesZoom(EditarMapa::zoomMinimo, EditarMapa::zoomMaximo);
    // A provisional view with the saved zoom as it is; _colocarMapa corrects it by the scale as
    // soon as the area has a size.
    _mapa->moverA({_elemento->lat(), _elemento->lng()}, _elemento->zoom());
    connect(_mapa, &VistaMapa::lista, this, [this] { _listo = true; });
    connect(_mapa, &VistaMapa::pulsadoFondo, this, [this](QPointF p) { _anadirEn(p); });
    _nota = new NotaMapa(_mapa);

    auto* columna = new QWidget(this);
    columna->setFixedWidth(EditarMapa::anchoColumna);
    auto* capaColumna = new QVBoxLayout(columna);
    capaColumna->setContentsMargins(0, 0, 0, 0);
    capaColumna->setSpacing(10);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(6);
    _botonInstalacion = new BotonMapa(
        edificio, u"Añadir instalación"_s, T::acento, true, [this] { _anadirInstalacion(); }, columna);
    _botonInstalacion->setObjectName(u"anadirInstalacion"_s);
    // Without a function that reads the installations there is nothing to offer, so the button
    // stays disabled.
    _botonInstalacion->setEnabled(static_cast<bool>(_leer));
    arriba->addWidget(_botonInstalacion, 1);
    _botonEncuadrar = new BotonIconoMapa(
        encuadrar, u"Encuadrar todos los pines"_s, T::acento, [this] { _encuadrarTodos(); }, columna, 38);
    _botonEncuadrar->setObjectName(u"encuadrarTodos"_s);
    arriba->addWidget(_botonEncuadrar);
    capaColumna->addLayout(arriba);

    _desplazable = new QScrollArea(columna);
    _desplazable->setWidgetResizable(true);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _desplazable->viewport()->setAutoFillBackground(false);
    _listaTarjetas = new QWidget;
    _capaTarjetas = new QVBoxLayout(_listaTarjetas);
    _capaTarjetas->setContentsMargins(0, 0, 6, 0);
    _capaTarjetas->setSpacing(8);
    _vacio = texto(u"Todavía no hay pines.\n\nHaz clic en el mapa donde quieras uno, o añade una instalación "
                   u"que tenga ubicación."_s,
                   13, 400, T::gris, _listaTarjetas);
    _vacio->setObjectName(u"sinPines"_s);
    _vacio->setWordWrap(true);
    _vacio->setAlignment(Qt::AlignCenter);
    _capaTarjetas->addWidget(_vacio);
    _capaTarjetas->addStretch(1);
    AreaTransparente::ponerContenido(_desplazable, _listaTarjetas);
    capaColumna->addWidget(_desplazable, 1);
    capa->addWidget(columna);

    // The scale has not been measured yet; if _colocarMapa finds a different one, it makes the
    // markers again at their proper size.
    _rehacerMarcadores();
    _rehacerTarjetas();
}

DialogoMapa::~DialogoMapa() = default;

QWidget* DialogoMapa::marcador(const QString& id) const
{
    // The cast holds because _marcadores is filled only by _rehacerMarcadores, with widgets of
    // that class.
    for (QWidget* m : _marcadores)
        if (m && static_cast<EditarMapaInterno::MarcadorEditor*>(m)->id() == id)
            return m;
    return nullptr;
}

bool DialogoMapa::eventFilter(QObject* objeto, QEvent* evento)
{
    // The layout can size the area after the dialog's own resizeEvent, so the map also follows the
    // area's events.
    if (objeto == _areaMapa && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show))
        _colocarMapa();
    return QWidget::eventFilter(objeto, evento);
}

void DialogoMapa::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocarMapa();
}

// El mapa, centrado en su área con las proporciones del elemento. Mientras el mapa no ha dicho que está
// listo, cada disposición mide otra vez la escala y lo vuelve a encuadrar; luego la escala se queda.
void DialogoMapa::_colocarMapa()
{
    const QSize area = _areaMapa->size();
    // With no width the scale would be 0 and its log2 minus infinity, so nothing is placed until
    // the area has a size.
    if (area.isEmpty())
        return;
    const double proporcion = EditarMapa::proporcion(*_elemento);
    double ancho = area.width();
    double alto = ancho / proporcion;
    // The width is tried first and the height if it does not fit: an area of 800 x 400 with
    // proportion 1.5 would need 533 high, so the map is 600 x 400 with 100 free on each side.
    if (alto > area.height()) {
        alto = area.height();
        ancho = alto * proporcion;
    }
    const QRect caja(int((area.width() - ancho) / 2), int((area.height() - alto) / 2), int(std::round(ancho)),
                     int(std::round(alto)));
    if (!_listo) {
        const double anterior = _escala;
        _escala = EditarMapa::escala(caja.width(), *_elemento);
        _mapa->moverA({_elemento->lat(), _elemento->lng()}, EditarMapa::zoomInicial(*_elemento, _escala));
        // The size of the pins depends on the scale, so the markers are made again only if it has
        // changed.
        if (anterior != _escala)
            _rehacerMarcadores();
    }
    _mapa->setGeometry(caja);
    QPainterPath redondo;
    redondo.addRoundedRect(QRectF(0, 0, caja.width(), caja.height()), 14, 14);
    // The mask cuts the map widget and its children to rounded corners, which also stop receiving
    // the pointer.
    _mapa->setMask(QRegion(redondo.toFillPolygon().toPolygon()));
    _nota->setGeometry(12, 12, std::max(0, caja.width() - 24), _nota->height());
}

// Los marcadores de los pines, en su orden: el de un pin que ya lo tenía se conserva (el que se arrastra
// sigue recibiendo el puntero), los de los pines que se fueron se borran.
void DialogoMapa::_rehacerMarcadores()
{
    using EditarMapaInterno::MarcadorEditor;
    std::vector<VistaMapa::Marcador> lista;
    QList<QWidget*> nuevos;
    for (const PinMapa& pin : _pines) {
        // The pins grow with the map, so they keep the proportion they have in the diagram: size
        // 30 at scale 2 is drawn at 60.
        MarcadorMapa m = marcadorPin(pin, _elemento->mostrarEtiquetas(), _elemento->tamanoPines() * _escala,
                                     {}, _seleccionado == pin.id());
        auto* w = static_cast<MarcadorEditor*>(marcador(pin.id()));
        if (w)
            w->fijar(std::move(m));
        else
            w = new MarcadorEditor(this, std::move(m), _mapa);
        // Each marker takes the same index as its pin in _pines; _arrastrar relies on this to move
        // just one.
        lista.push_back({w, {pin.lat(), pin.lng()}, w->ancla()});
        nuevos.append(w);
    }
    // The map receives the new list before the leftover widgets are deleted, so it does not keep
    // markers that are about to go. The deletion is deferred as well.
    _mapa->setMarcadores(std::move(lista));
    for (QWidget* viejo : _marcadores)
        if (viejo && !nuevos.contains(viejo))
            viejo->deleteLater();
    _marcadores = nuevos;
    // The new markers are children of the map, like the note, and would be stacked above it.
    _nota->raise();
}

void DialogoMapa::_rehacerTarjetas()
{
    // The cards are reused by position, not by id: removing the first of three pins deletes the
    // third card, and the other two are filled with the remaining pins. The deletion is deferred
    // because the order may come from a button of that very card.
    while (_tarjetas.size() > _pines.size())
        _tarjetas.takeLast()->deleteLater();
    while (_tarjetas.size() < _pines.size()) {
        auto* t = new TarjetaPin(this, _listaTarjetas);
        // Inserted before the last item, the stretch that pushes the cards to the top.
        _capaTarjetas->insertWidget(_capaTarjetas->count() - 1, t);
        _tarjetas.append(t);
    }
    // All of them are filled again, because a removal shifts the numbers and the pins of those
    // that follow.
    for (int i = 0; i < _pines.size(); ++i)
        _tarjetas[i]->fijar(_pines[i], i + 1, _seleccionado == _pines[i].id());
    _vacio->setVisible(_pines.isEmpty());
    _botonEncuadrar->setEnabled(!_pines.isEmpty());
}

void DialogoMapa::_anadirEn(QPointF punto)
{
    // Created before it joins the list, so the number in its name matches the one on its card.
    const PinMapa pin = EditarMapa::pinEnPunto(_pines, _mapa->aPosicion(punto));
    _pines.append(pin);
    _seleccionado = pin.id();
    _rehacerMarcadores();
    _rehacerTarjetas();
}

void DialogoMapa::_seleccionar(const QString& id)
{
    _seleccionado = id;
    _rehacerMarcadores();
    _rehacerTarjetas();
}

void DialogoMapa::_irA(const QString& id)
{
    for (const PinMapa& p : _pines) {
        if (p.id() != id)
            continue;
        // Centres the pin but respects the zoom the user has.
        _mapa->moverA({p.lat(), p.lng()}, _mapa->zoom());
        // If it was already selected there is nothing to repaint, and the rebuild is spared.
        if (_seleccionado != id)
            _seleccionar(id);
        return;
    }
}

// Prepares the drag and says whether it can start: it returns false if the pin no longer exists or
// the map is not visible, and then nothing has changed.
bool DialogoMapa::_empezarArrastre(const QString& id, QPointF global)
{
    auto it = std::find_if(_pines.begin(), _pines.end(), [&](const PinMapa& p) { return p.id() == id; });
    if (it == _pines.end() || !_mapa->isVisible() || !_mapa->window())
        return false;
    const QPointF enMapa = _mapa->mapFromGlobal(global);
    if (!std::isfinite(enMapa.x()) || !std::isfinite(enMapa.y()))
        return false;
    // The distance from the pin's point to the pointer: with the pointer at (105, 98) and the pin
    // at (100, 110) it is (5, -12). _arrastrar subtracts it, so the pin does not jump under the
    // pointer.
    _agarre = enMapa - _mapa->aPantalla({it->lat(), it->lng()});
    _arrastrado = id;
    // Selecting rebuilds the markers, but the one for this pin keeps its widget and the drag goes
    // on with it.
    if (_seleccionado != id)
        _seleccionar(id);
    return true;
}

void DialogoMapa::_arrastrar(QPointF global)
{
    if (!_arrastrado || !_mapa->isVisible())
        return;
    const QPointF enMapa = _mapa->mapFromGlobal(global);
    // A conversion that gives no finite position is discarded, so it never reaches the pin's
    // coordinates.
    if (!std::isfinite(enMapa.x()) || !std::isfinite(enMapa.y()))
        return;
    const PosicionGeo g = _mapa->aPosicion(enMapa - _agarre);
    for (qsizetype i = 0; i < _pines.size(); ++i) {
        if (_pines[i].id() != *_arrastrado)
            continue;
        _pines[i] = _pines[i].copyWith({.lat = g.latitud, .lng = g.longitud});
        // Only this marker moves. The cards show no coordinates, so nothing needs rebuilding on
        // each pointer movement.
        _mapa->moverMarcadores({{std::size_t(i), g}});
        return;
    }
}

void DialogoMapa::_soltar()
{
    // The last position is already in _pines; what ends here is the drag.
    _arrastrado.reset();
}

QCoro::Task<> DialogoMapa::_anadirInstalacion()
{
    if (!_leer)
        co_return;
    // Shared because the function that builds the selector keeps a copy and passes it on to the
    // list.
    auto lectura = std::make_shared<LecturaUbicaciones>(_leer());
    // These ids only mark the rows. A marked installation can still be chosen, and it adds another
    // pin.
    QSet<qint64> enMapa;
    for (const PinMapa& p : _pines)
        if (p.instalacionId())
            enMapa.insert(*p.instalacionId());
    QPointer<DialogoMapa> vivo(this);
    const std::optional<UbicacionInstalacion> elegida =
        co_await EditarMapa::_elegirInstalacion(this, lectura, enMapa);
    // The selector may end when this dialog has been destroyed or is already closed; in either
    // case no pin is added.
    if (!vivo || !elegida || !isVisible())
        co_return;
    const PinMapa pin = EditarMapa::pinDeInstalacion(*elegida);
    _pines.append(pin);
    _seleccionado = pin.id();
    // Zooms in to 12 if the map is further out, but never moves away: from 8 it goes to 12, and at
    // 15 it stays.
    _mapa->moverA({pin.lat(), pin.lng()}, std::max(_mapa->zoom(), EditarMapa::zoomInstalacion));
    _rehacerMarcadores();
    _rehacerTarjetas();
}

void DialogoMapa::_encuadrarTodos()
{
    // The framing depends on the map's current size; without pins there is no view and the map
    // does not move.
    if (const auto v = EditarMapa::_encuadrarTodos(_pines, _mapa->size()))
        _mapa->moverA(v->centro, v->zoom);
}

void DialogoMapa::_cambiarPin(const PinMapa& pin)
{
    // If the pin has been removed, the list does not change and the pin is not brought back.
    _pines = EditarMapa::_cambiar(_pines, pin);
    _rehacerMarcadores();
    _rehacerTarjetas();
}

void DialogoMapa::_quitarPin(const QString& id)
{
    // The id may be a reference to the card's own _id, which _rehacerTarjetas overwrites when it
    // gives that card another pin. It must therefore be used only before the rebuild.
    _pines.removeIf([&](const PinMapa& p) { return p.id() == id; });
    if (_seleccionado == id)
        _seleccionado.reset();
    _rehacerMarcadores();
    _rehacerTarjetas();
}

ResultadoMapa DialogoMapa::_aplicar() const
{
    // Uses the scale that was fixed when the map became ready, the same one that set the opening
    // zoom. A saved zoom of 10 at scale 2 opens at 11 and, if nobody touches it, comes back as 10.
    return EditarMapa::_aplicar(_mapa->centro(), _mapa->zoom(), _escala, _pines);
}

// --- El selector de instalaciones ------------------------------------------------------------------------

namespace EditarMapaInterno {

// Una fila de la lista: el nombre y, si ya está en el mapa, la marca roja y "Ya está en el mapa".
class FilaInstalacion final : public QAbstractButton
{
public:
    FilaInstalacion(UbicacionInstalacion instalacion, bool enMapa, std::function<void()> alPulsar,
                    QWidget* padre)
        : QAbstractButton(padre), _instalacion(std::move(instalacion)), _enMapa(enMapa)
    {
        setObjectName(u"filaInstalacion"_s);
        setText(_instalacion.nombre);
        setCursor(Qt::PointingHandCursor);
        // The 10 extra are for the second line: the name takes from 8 to 28 and the notice from 28
        // to 46.
        setFixedHeight(enMapa ? 54 : 44);
        connect(this, &QAbstractButton::clicked, this, [alPulsar = std::move(alPulsar)] { alPulsar(); });
    }
    QString subtitulo() const { return _enMapa ? u"Ya está en el mapa"_s : QString(); }
    bool marcada() const { return _enMapa; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(T::acento, 0.05));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        (_enMapa ? hecho : lugar)
            .pintar(p, QRectF(10, (height() - 22) / 2.0, 22, 22), 22,
                    color(_enMapa ? T::acento : T::iconoGris));
        const double x = 44;
        p.setPen(color(T::texto));
        p.setFont(Tokens::fuente(14, 500));
        const QFontMetrics m(p.font());
        if (_enMapa) {
            p.drawText(QRectF(x, 8, width() - x - 10, 20), Qt::AlignLeft | Qt::AlignVCenter,
                       m.elidedText(text(), Qt::ElideRight, width() - int(x) - 10));
            p.setPen(color(T::gris));
            p.setFont(Tokens::fuente(12));
            p.drawText(QRectF(x, 28, width() - x - 10, 18), Qt::AlignLeft | Qt::AlignVCenter, subtitulo());
        } else {
            p.drawText(QRectF(x, 0, width() - x - 10, height()), Qt::AlignLeft | Qt::AlignVCenter,
                       m.elidedText(text(), Qt::ElideRight, width() - int(x) - 10));
        }
    }

private:
    UbicacionInstalacion _instalacion;
    bool _enMapa;
};

} // namespace EditarMapaInterno

ListaInstalaciones::ListaInstalaciones(std::shared_ptr<LecturaUbicaciones> lectura, QSet<qint64> enMapa,
                                       std::function<void(UbicacionInstalacion)> alElegir, QWidget* padre)
    : QWidget(padre), _enMapa(std::move(enMapa)), _alElegir(std::move(alElegir))
{
    setObjectName(u"listaInstalaciones"_s);
    setFixedHeight(420);
    _capa = new QVBoxLayout(this);
    _capa->setContentsMargins(0, 0, 0, 0);
    _capa->setSpacing(10);
    // There is no answer yet, so this first pass shows the spinner; _leer rebuilds the body when
    // the answer arrives.
    _reconstruir();
    _leer(std::move(lectura));
}

QCoro::Task<> ListaInstalaciones::_leer(std::shared_ptr<LecturaUbicaciones> lectura)
{
    QPointer<ListaInstalaciones> vivo(this);
    // Waiting consumes the read, so each one serves a single list. The shared pointer received by
    // value keeps it alive meanwhile.
    auto respuesta = co_await std::move(*lectura);
    // Cancelling can destroy the list before the answer arrives, and then there is nowhere to
    // store it.
    if (!vivo)
        co_return;
    _respuesta = std::move(respuesta);
    _reconstruir();
}

std::optional<QString> ListaInstalaciones::mensaje() const
{
    // Only the error and no-locations notices have that name; while loading, or with rows, the
    // result is empty.
    if (auto* l = findChild<QLabel*>(u"mensajeInstalaciones"_s))
        return l->text();
    return std::nullopt;
}

QList<QWidget*> ListaInstalaciones::filas() const
{
    QList<QWidget*> r;
    for (auto* f : findChildren<EditarMapaInterno::FilaInstalacion*>())
        if (!f->isHidden())
            r.append(f);
    return r;
}

QString ListaInstalaciones::subtitulo(const QWidget* fila)
{
    // Any widget that is not a row of this list gives an empty text.
    if (auto* f = dynamic_cast<const EditarMapaInterno::FilaInstalacion*>(fila))
        return f->subtitulo();
    return {};
}

void ListaInstalaciones::_reconstruir()
{
    using namespace EditarMapaInterno;
    if (_cuerpo) {
        // The deletion waits for the event loop; hidden at once, the old body takes no room next
        // to the new one.
        _cuerpo->hide();
        _cuerpo->deleteLater();
    }
    _cuerpo = new QWidget(this);
    auto* capa = new QVBoxLayout(_cuerpo);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(10);
    _capa->addWidget(_cuerpo);
    // The stretches before and after the text keep it centred vertically.
    const auto mensaje = [&](const QString& t) {
        auto* l = texto(t, 13.5, 400, T::gris, _cuerpo);
        l->setObjectName(u"mensajeInstalaciones"_s);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        capa->addStretch(1);
        capa->addWidget(l);
        capa->addStretch(1);
    };
    // The order of the cases matters: first whether there is an answer, then whether it is an
    // error, and only then is its value read.
    if (!_respuesta) {
        capa->addStretch(1);
        auto* girador = new SelectorParametros::GiradorSelector(32, _cuerpo);
        girador->setObjectName(u"cargandoInstalaciones"_s);
        capa->addWidget(girador, 0, Qt::AlignCenter);
        capa->addStretch(1);
        return;
    }
    if (!_respuesta->ok()) {
        mensaje(u"No se pudieron cargar las instalaciones."_s);
        return;
    }
    if (_respuesta->valor().isEmpty()) {
        mensaje(u"Ninguna instalación tiene ubicación todavía."_s);
        return;
    }
    _campo = new QLineEdit(_cuerpo);
    _campo->setObjectName(u"buscarInstalacion"_s);
    capa->addWidget(decoracionCampoEditor(_campo, u"Buscar"_s));
    auto* desplazable = new QScrollArea(_cuerpo);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lista = new QWidget;
    auto* capaLista = new QVBoxLayout(lista);
    capaLista->setContentsMargins(0, 0, 0, 0);
    capaLista->setSpacing(2);
    QList<std::pair<UbicacionInstalacion, QWidget*>> filas;
    for (const UbicacionInstalacion& i : _respuesta->valor()) {
        auto* f = new FilaInstalacion(
            i, _enMapa.contains(i.id),
            [this, i] {
                if (_alElegir)
                    _alElegir(i);
            },
            lista);
        capaLista->addWidget(f);
        filas.append({i, f});
    }
    capaLista->addStretch(1);
    desplazable->setWidget(lista);
    capa->addWidget(desplazable, 1);
    // The function keeps copies of the installations and pointers to their rows. The pointers hold
    // because the field and the rows belong to the same body and are deleted with it.
    connect(_campo, &QLineEdit::textChanged, this, [filas](const QString& t) {
        QList<UbicacionInstalacion> todas;
        for (const auto& fila : filas)
            todas.append(fila.first);
        // The rows are hidden or shown but not rebuilt, so clearing the search brings them all
        // back in their order.
        const auto visibles = EditarMapa::instalacionesBuscadas(todas, t);
        for (const auto& fila : filas) {
            const qint64 id = fila.first.id;
            fila.second->setHidden(std::none_of(visibles.begin(), visibles.end(),
                                                [id](const UbicacionInstalacion& v) { return v.id == id; }));
        }
    });
    SelectorParametros::enfocarAlAbrir(_campo);
    _campo->setFocus();
}

QCoro::Task<std::optional<UbicacionInstalacion>>
EditarMapa::_elegirInstalacion(QWidget* contexto, std::shared_ptr<LecturaUbicaciones> lectura,
                               QSet<qint64> enMapa)
{
    using namespace EditarMapaInterno;
    // Captures by copy, as the function is handed over to the dialog that will run it.
    ConstructorDialogoEditor constructor = [lectura, enMapa](ContextoDialogoEditor d) -> QWidget* {
        // Choosing a row closes the dialog with that installation; Cancel closes it without a
        // value, and whoever waits gets an empty result.
        auto* lista = new ListaInstalaciones(lectura, enMapa, [d](UbicacionInstalacion i) { d.cerrar(i); });
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarInstalacion"_s);
        return new MarcoDialogoEditor({.icono = edificio,
                                       .titulo = u"Añadir instalación"_s,
                                       .subtitulo = u"Solo las que tienen ubicación"_s,
                                       .contenido = lista,
                                       .acciones = {cancelar},
                                       .anchoMaximo = 460,
                                       .peligro = false});
    };
    auto dialogo = mostrarDialogoEditor<UbicacionInstalacion>(contexto, std::move(constructor));
    co_return co_await std::move(dialogo);
}

// --- Abrir el diálogo ------------------------------------------------------------------------------------

QCoro::Task<std::optional<ResultadoMapa>> editarMapa(QWidget* contexto, LeerUbicaciones leer,
                                                     ElegirFuenteMapa elegirFuente,
                                                     std::shared_ptr<const ElementoMapa> elemento)
{
    using namespace EditarMapaInterno;
    // Without an element there is nothing to edit and the dialog does not open.
    if (!elemento)
        co_return std::nullopt;
    // Without a window a height of 800 is assumed, which leaves 540 for the content; one of 1080
    // would give 820 and is cut to 620.
    const int altoVentana = contexto && contexto->window() ? contexto->window()->height() : 800;
    ConstructorDialogoEditor constructor = [leer = std::move(leer), elegirFuente = std::move(elegirFuente),
                                            elemento, altoVentana](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoMapa(elemento, leer, elegirFuente);
        dialogo->setFixedHeight(EditarMapa::altoContenido(altoVentana));
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarMapa"_s);
        QPointer<DialogoMapa> vivo(dialogo);
        auto* aceptar = new BotonDialogoPrincipal(
            u"Aplicar"_s,
            [d, vivo] {
                // The result is computed at this moment, with the view and pins as they are when
                // accepting. If the dialog no longer exists, the button does nothing.
                if (vivo)
                    d.cerrar(vivo->_aplicar());
            },
            aplicar);
        aceptar->setObjectName(u"aplicarMapa"_s);
        return new MarcoDialogoEditor(
            {.icono = mapa,
             .titulo = u"Mapa y pines"_s,
             .subtitulo = u"El encuadre que dejes aquí es el que se verá en el diagrama"_s,
             .contenido = dialogo,
             .acciones = {cancelar, aceptar},
             .anchoMaximo = EditarMapa::anchoMaximoDialogo,
             .peligro = false});
    };
    auto dialogo = mostrarDialogoEditor<ResultadoMapa>(contexto, std::move(constructor));
    co_return co_await std::move(dialogo);
}

QCoro::Task<std::optional<ResultadoMapa>> editarMapa(QWidget* contexto, QPointer<ClienteBackend> cliente,
                                                     ElegirFuenteMapa elegirFuente,
                                                     std::shared_ptr<const ElementoMapa> elemento)
{
    LeerUbicaciones leer;
    // Without a client the function stays empty, and with it the dialog disables the button for
    // adding installations.
    if (cliente)
        leer = [cliente] { return EditarMapa::leerUbicaciones(cliente); };
    auto dialogo = editarMapa(contexto, std::move(leer), std::move(elegirFuente), std::move(elemento));
    co_return co_await std::move(dialogo);
}

LecturaUbicaciones EditarMapa::leerUbicaciones(QPointer<ClienteBackend> cliente)
{
    // The client is checked again because it may have gone since the dialog was opened. Answering
    // with an error makes the list show its notice instead of waiting.
    if (!cliente) {
        ErrorBackend sinSesion;
        sinSesion.mensaje = u"Sin sesión"_s;
        co_return sinSesion;
    }
    // The repository lives in the coroutine, so it lasts until the reading ends; that is why it is
    // awaited here and the task is not returned directly.
    DiagramaRepositorio repositorio(cliente);
    co_return co_await repositorio.instalacionesConUbicacion();
}
