/*
 * Lets the user place, move, label and remove value points on a 3D model, working on a private
 * state until "Aplicar" copies the list out. Cards and the 3D view report user actions to the
 * dialog by point id; the dialog changes `_estado` and then runs `actualizar`, which hands the
 * points to the view, positions the floating help and mode selector, and brings the cards into
 * line. Cards are therefore a projection of the state and are refilled on each refresh. Changing
 * between orbiting and walking replaces the view but keeps the state. The coroutine at the end
 * wraps the body in an editor dialog and turns its closing into a list or nothing.
 */
#include "Editor/Modelo3D/DialogoPuntos3D.h"

#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/SvgAnimado.h"
#include "Diagrama/Visor3D/CompanerosVisor3D.h"
#include "Diagrama/Visor3D/Recorrido3D.h"
#include "Diagrama/Visor3D/Visor3D.h"
#include "Editor/Iconos/TarjetasIconos.h"
#include "Editor/Modelo3D/DialogosModelo3D.h"
#include "Editor/Propiedades/SeccionIcono.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "TokensModelo3DEditor.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
namespace T3D = TokensModelo3DEditor;

namespace {

constexpr IconoMaterial iconoLugarPunto3D{0xe55f};     // place
constexpr IconoMaterial iconoMoverPunto3D{0xe89f};     // open_with
constexpr IconoMaterial iconoBorrarPunto3D{0xe872};    // delete
constexpr IconoMaterial iconoAnadirPunto3D{0xe145};    // add
constexpr IconoMaterial iconoIndicadorPunto3D{0xe9e4}; // speed
constexpr IconoMaterial iconoFuncionPunto3D{0xe24a};   // functions
constexpr IconoMaterial iconoAnimacionPunto3D{0xe71c}; // animation
constexpr IconoMaterial iconoCerrarPunto3D{0xe5cd};    // close
constexpr IconoMaterial iconoClicPunto3D{0xef3a};      // ads_click

// Un botón pequeño redondo con su glifo, en `color` (o el acento si está activo).
class BotonGlifoPunto3D final : public QAbstractButton
{
public:
    BotonGlifoPunto3D(IconoMaterial icono, QWidget* padre) : QAbstractButton(padre), _icono(icono)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(28, 28);
        // Makes Qt repaint when the pointer enters or leaves; without it the `underMouse()` test
        // in `paintEvent` could show a stale hover state.
        setAttribute(Qt::WA_Hover);
    }
    // The button shows only a glyph, so the help text also serves as its accessible name.
    void fijar(QString ayuda, bool activo)
    {
        setToolTip(ayuda);
        setAccessibleName(ayuda);
        _activo = activo;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // At rest there is no disc at all. Active wins over hover: an accent disc at 14 % opacity,
        // against a grey one at 10 % under the pointer.
        if (_activo || underMouse()) {
            QColor v(_activo ? T3D::acento : T3D::gris);
            v.setAlphaF(_activo ? 0.14 : 0.1);
            p.setPen(Qt::NoPen);
            p.setBrush(v);
            p.drawEllipse(rect());
        }
        _icono.pintar(p, QRectF(rect()), 17, QColor(_activo ? T3D::acento : T3D::gris));
    }

private:
    IconoMaterial _icono;
    bool _activo = false;
};

// Un botón de fila con icono y texto (el del valor y el del icono).
class BotonTextoPunto3D final : public QAbstractButton
{
public:
    explicit BotonTextoPunto3D(QWidget* padre) : QAbstractButton(padre)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(30);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The text is kept in the button's own `text()`, which `TarjetaPunto3D::textoValor` and
    // `textoIcono` read back. The painted version may be elided, the stored one is not.
    void fijar(IconoMaterial icono, QString texto)
    {
        _glifo = icono;
        setText(texto);
        setAccessibleName(texto);
        update();
    }
    // Con un icono vivo en el sitio del glifo, el glifo no se pinta.
    void fijarSinGlifo(bool sinGlifo)
    {
        _sinGlifo = sinGlifo;
        update();
    }
    // Donde va el glifo (o el icono vivo de 18).
    QRect zonaGlifo() const { return QRect(7, (height() - 18) / 2, 18, 18); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(underMouse() ? T3D::bordeFila : T3D::fondoFila));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        if (!_sinGlifo)
            _glifo.pintar(p, QRectF(6, 0, 20, height()), 16, QColor(T3D::acento));
        QFont f = font();
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(QColor(T3D::texto));
        // The text starts 30 px in whether or not the glyph is painted. At the fixed height of 30
        // the live icon takes x 7 to 24 and y 6 to 23, so changing from glyph to icon does not
        // shift the label.
        const QRect zona = rect().adjusted(30, 0, -6, 0);
        p.drawText(zona, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(text(), Qt::ElideRight, zona.width()));
    }

private:
    IconoMaterial _glifo;
    bool _sinGlifo = false;
};

} // namespace

// La píldora de ayuda sobre el modelo: blanca con el clic, o en el acento con el texto blanco al mover.
class PildoraPuntos3D final : public QWidget
{
public:
    explicit PildoraPuntos3D(QWidget* padre) : QWidget(padre)
    {
        // The pill floats over the model, so clicks and drags that land on it must go through to
        // the view underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void fijar(QString texto, bool moviendo)
    {
        _texto = std::move(texto);
        _moviendo = moviendo;
        resize(sizeHint());
        update();
    }
    const QString& texto() const { return _texto; }
    QSize sizeHint() const override
    {
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::DemiBold);
        // The font must match the one in `paintEvent`, or the text would be cut. The 48 px cover
        // 34 on the left for the glyph, 12 on the right and 2 to spare: a text 200 px wide gives a
        // pill of 248, with 202 left for the text.
        return {QFontMetrics(f).horizontalAdvance(_texto) + 48, 32};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(_moviendo ? T3D::acento : T3D::blanco));
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        const QColor tinta(_moviendo ? T3D::blanco : T3D::texto);
        (_moviendo ? iconoMoverPunto3D : iconoClicPunto3D).pintar(p, QRectF(8, 0, 22, height()), 16, tinta);
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(tinta);
        p.drawText(rect().adjusted(34, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, _texto);
    }

private:
    QString _texto;
    bool _moviendo = false;
};

namespace DialogoPuntos3DTextos {

int alto(int altoVentana)
{
    // A window 800 high gives 540; one of 500 would give 240 and is raised to 320; one of 1000
    // would give 740 and is lowered to 620.
    return std::clamp(altoVentana - 260, 320, 620);
}

QList<PuntoVisor3D> puntosDialogo(const Elemento3D& elemento, const QList<PuntoModelo3D>& puntos,
                                  const TextoPruebaPunto3D& textoPrueba)
{
    // `iconosPuntos3D` takes a whole element, so the working points are put into a copy of it; the
    // element that was opened keeps its own list.
    const auto conPuntos = elemento.copyWith({.puntos = puntos});
    // The lookup answers each reference with no value, so the icons here are resolved without any
    // live reading.
    const QHash<QString, IconoSvgPunto> iconos =
        iconosPuntos3D(*conPuntos, [](const ReferenciaParametro&) { return std::optional<double>(); });
    QList<PuntoVisor3D> r;
    for (const PuntoModelo3D& p : puntos) {
        PuntoVisor3D v{p.id(), p.posicion(), p.normal(), p.etiqueta(), std::nullopt, std::nullopt};
        if (p.fuente()) {
            // `textoPrueba` may be an empty function, and calling one throws, so it is tested
            // first. An empty function and one that answers nothing both end in the dash.
            const std::optional<QString> t =
                textoPrueba ? textoPrueba(*p.fuente(), p.decimales()) : std::nullopt;
            v.texto = t.value_or(u"—"_s);
        }
        const auto i = iconos.constFind(p.id());
        if (i != iconos.constEnd())
            v.icono = IconoPunto3D{i->first, i->second};
        r.append(std::move(v));
    }
    return r;
}

QString textoValor(const std::optional<ReferenciaParametro>& fuente)
{
    if (!fuente)
        return u"Mostrar un valor"_s;
    return fuente->nombre().isEmpty() ? u"Parámetro"_s : fuente->nombre();
}

} // namespace DialogoPuntos3DTextos

// ---- Tarjeta ----

TarjetaPunto3D::TarjetaPunto3D(DialogoPuntos3D* dialogo, const QString& id, QWidget* padre)
    : QWidget(padre), _dialogo(dialogo), _id(id)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(10, 10, 10, 10);
    columna->setSpacing(6);
    auto* primera = new QHBoxLayout;
    primera->setSpacing(4);
    _insignia = new QLabel(this);
    _insignia->setFixedSize(24, 24);
    _insignia->setAlignment(Qt::AlignCenter);
    QPalette pi = _insignia->palette();
    pi.setColor(QPalette::WindowText, QColor(T3D::blanco));
    _insignia->setPalette(pi);
    _insignia->installEventFilter(this);
    primera->addWidget(_insignia);
    _etiqueta = new QLineEdit;
    _etiqueta->setObjectName(u"etiquetaPunto"_s);
    _etiqueta->installEventFilter(this);
    primera->addWidget(new CampoDecoradoEditor(_etiqueta, u"Etiqueta"_s), 1);
    // `textEdited` fires for typing but not for `setText`, so the refresh that writes the label in
    // `fijar` does not come back here as a new edit.
    connect(_etiqueta, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (_dialogo)
            _dialogo->_cambiarEtiqueta(_id, t);
    });
    auto* mover = new BotonGlifoPunto3D(iconoMoverPunto3D, this);
    connect(mover, &QAbstractButton::clicked, this, [this] {
        if (_dialogo)
            _dialogo->_mover(_id);
    });
    // Held as a plain `QWidget` because the button classes live in this source file's anonymous
    // namespace and the header cannot name them. `fijar` casts back with `static_cast`, so the
    // type created here and the type cast to there must change together.
    _mover = mover;
    primera->addWidget(mover);
    auto* quitar = new BotonGlifoPunto3D(iconoBorrarPunto3D, this);
    quitar->fijar(u"Quitar punto"_s, false);
    connect(quitar, &QAbstractButton::clicked, this, [this] {
        if (_dialogo)
            _dialogo->_quitar(_id);
    });
    _quitar = quitar;
    primera->addWidget(quitar);
    columna->addLayout(primera);

    auto* segunda = new QHBoxLayout;
    auto* valor = new BotonTextoPunto3D(this);
    connect(valor, &QAbstractButton::clicked, this, [this] {
        if (_dialogo)
            _dialogo->_elegirValor(_id);
    });
    _valor = valor;
    segunda->addWidget(valor, 1);
    auto* quitarValor = new BotonGlifoPunto3D(iconoCerrarPunto3D, this);
    quitarValor->fijar(u"Solo etiqueta, sin valor"_s, false);
    connect(quitarValor, &QAbstractButton::clicked, this, [this] {
        if (_dialogo)
            _dialogo->_quitarValor(_id);
    });
    _quitarValor = quitarValor;
    segunda->addWidget(quitarValor);
    columna->addLayout(segunda);

    auto* tercera = new QHBoxLayout;
    auto* icono = new BotonTextoPunto3D(this);
    connect(icono, &QAbstractButton::clicked, this, [this] {
        if (_dialogo)
            _dialogo->_elegirIcono(_id);
    });
    _icono = icono;
    // El icono elegido, vivo y animado en su estado de muestra, en lugar del glifo.
    _vivo = new Propiedades::VistaIcono(18, icono);
    _vivo->hide();
    tercera->addWidget(icono, 1);
    auto* quitarIcono = new BotonGlifoPunto3D(iconoCerrarPunto3D, this);
    quitarIcono->fijar(u"Quitar icono"_s, false);
    connect(quitarIcono, &QAbstractButton::clicked, this, [this] {
        if (_dialogo)
            _dialogo->_quitarIcono(_id);
    });
    _quitarIcono = quitarIcono;
    tercera->addWidget(quitarIcono);
    columna->addLayout(tercera);
}

// Runs for new and reused cards alike on each refresh, so whatever depends on the point has to be
// set in both directions: shown and hidden, filled and cleared.
void TarjetaPunto3D::fijar(const PuntoModelo3D& punto, int numero, bool seleccionada, bool moviendo)
{
    _numero = numero;
    _seleccionada = seleccionada;
    _insignia->setText(QString::number(numero));
    // Each keystroke returns here through `_cambiarEtiqueta` and `actualizar`. Calling `setText`
    // with the same text would still send the cursor to the end and drop the undo history, so an
    // equal text is left alone.
    if (_etiqueta->text() != punto.etiqueta())
        _etiqueta->setText(punto.etiqueta());
    static_cast<BotonGlifoPunto3D*>(_mover)->fijar(
        moviendo ? u"Cancelar"_s : u"Mover: clic en su nuevo sitio"_s, moviendo);
    const auto& fuente = punto.fuente();
    static_cast<BotonTextoPunto3D*>(_valor)->fijar(!fuente                 ? iconoAnadirPunto3D
                                                   : fuente->esCalculado() ? iconoFuncionPunto3D
                                                                           : iconoIndicadorPunto3D,
                                                   DialogoPuntos3DTextos::textoValor(fuente));
    _quitarValor->setVisible(fuente.has_value());
    const PunteroIcono definicion = punto.icono() ? definicionIcono(punto.icono()->icono()) : nullptr;
    auto* botonIcono = static_cast<BotonTextoPunto3D*>(_icono);
    botonIcono->fijar(iconoAnimacionPunto3D,
                      definicion ? u"Icono: "_s + definicion->nombre() : u"Usar un icono"_s);
    // The live icon needs a variant to draw. With an unknown icon, or a definition without
    // variants, it is cleared and the glyph comes back; in the second case the button text still
    // names the icon.
    if (definicion && !definicion->variantes().isEmpty()) {
        _vivo->fijar(definicion, &varianteMuestra(*definicion), std::nullopt, true);
        _vivo->move(botonIcono->zonaGlifo().topLeft());
        _vivo->show();
    } else {
        _vivo->fijar(nullptr, nullptr, std::nullopt, false);
        _vivo->hide();
    }
    // `isVisibleTo` asks whether the icon would show if its button did. New cards are filled
    // before `show()`, when plain `isVisible()` is still false and would leave the glyph painted
    // under the live icon.
    botonIcono->fijarSinGlifo(_vivo->isVisibleTo(botonIcono));
    // Depends on the point having an icon, not on its definition being found, so an assigned icon
    // that is not recognised can still be removed.
    _quitarIcono->setVisible(punto.icono().has_value());
    update();
}

QString TarjetaPunto3D::textoValor() const
{
    return static_cast<QAbstractButton*>(_valor)->text();
}

QString TarjetaPunto3D::textoIcono() const
{
    return static_cast<QAbstractButton*>(_icono)->text();
}

void TarjetaPunto3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fondo(T3D::blanco);
    if (_seleccionada) {
        // The tint replaces the white instead of being laid over it, so a selected card lets the
        // surface behind it show through at 94 %.
        QColor tinte(T3D::acento);
        tinte.setAlphaF(0.06);
        fondo = tinte;
    }
    p.setPen(QPen(QColor(_seleccionada ? T3D::acento : T3D::bordeFila), _seleccionada ? 1.5 : 1));
    p.setBrush(fondo);
    // The inset of 0.75 is half of the thickest border, 1.5, so the stroke stays inside the widget
    // and is not clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(T3D::acento));
    // The badge label paints only its number. Its disc is drawn here by the card, which is painted
    // before its children and so stays behind the digit.
    p.drawEllipse(QRectF(_insignia->geometry()));
}

void TarjetaPunto3D::mousePressEvent(QMouseEvent* evento)
{
    if (_dialogo)
        _dialogo->_seleccionar(_id);
    QWidget::mousePressEvent(evento);
}

bool TarjetaPunto3D::eventFilter(QObject* objeto, QEvent* evento)
{
    // A line edit consumes its mouse presses, so they would not reach the card's
    // `mousePressEvent`; the filter selects the card from here. The event is then passed on as
    // usual, so the same click still puts the cursor in the field.
    if ((objeto == _etiqueta || objeto == _insignia) && evento->type() == QEvent::MouseButtonPress &&
        _dialogo && !_seleccionada)
        _dialogo->_seleccionar(_id);
    return QWidget::eventFilter(objeto, evento);
}

// ---- Diálogo ----

DialogoPuntos3D::DialogoPuntos3D(const Elemento3D& elemento, ElegirFuentePunto3D elegirFuente,
                                 TextoPruebaPunto3D textoPrueba, ElegirIconoPunto3D elegirIcono,
                                 QWidget* padre)
    : QWidget(padre), _elemento(elemento), _elegirFuente(std::move(elegirFuente)),
      _textoPrueba(std::move(textoPrueba)), _elegirIconoFn(std::move(elegirIcono))
{
    _estado.puntos = elemento.puntos();
    _area = new AreaModelo3D(this);
    // The pill and the mode selector are children of the area, so they float over the view.
    // `actualizar` places them by hand and `crearVista` raises them over each new view.
    _pildora = new PildoraPuntos3D(_area);
    _selector = new SelectorModoVisor3D(
        false, [this](bool recorrer) { _fijarModo(recorrer); }, _area);
    _area->installEventFilter(this);

    _columna = new QScrollArea(this);
    _columna->setFixedWidth(DialogoPuntos3DTextos::anchoColumna);
    _columna->setFrameShape(QFrame::NoFrame);
    _columna->setWidgetResizable(true);
    _columna->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _listaTarjetas = new QWidget;
    _capa = new QVBoxLayout(_listaTarjetas);
    _capa->setContentsMargins(0, 0, 4, 0);
    _capa->setSpacing(8);
    _vacia = new QLabel(
        u"Todavía no hay puntos.\n\nHaz clic sobre el modelo donde quieras uno: por ejemplo, encima "
        u"de un manómetro para enseñar su presión."_s);
    _vacia->setWordWrap(true);
    _vacia->setAlignment(Qt::AlignCenter);
    QPalette pal = _vacia->palette();
    pal.setColor(QPalette::WindowText, QColor(T3D::gris));
    _vacia->setPalette(pal);
    _capa->addWidget(_vacia, 1);
    // Cards are inserted from index 0, ahead of the empty notice and this stretch, which takes up
    // the spare height and keeps them at the top.
    _capa->addStretch();
    AreaTransparente::ponerContenido(_columna, _listaTarjetas);
    // La columna deja ver la tarjeta del diálogo.
    QPalette transparente = _columna->palette();
    transparente.setColor(QPalette::Window, Qt::transparent);
    transparente.setColor(QPalette::Base, Qt::transparent);
    _columna->setPalette(transparente);
    _columna->viewport()->setPalette(transparente);
    _listaTarjetas->setPalette(transparente);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(16);
    fila->addWidget(_area, 1);
    fila->addWidget(_columna);
    // These come last because they use the area, both overlays, the card layout and the empty
    // notice, all created above.
    crearVista();
    actualizar(false);
}

DialogoPuntos3D::~DialogoPuntos3D() = default;

QWidget* DialogoPuntos3D::vista() const
{
    return _vista;
}

QString DialogoPuntos3D::textoPildora() const
{
    return _pildora->texto();
}

void DialogoPuntos3D::crearVista()
{
    // Keeps hold of the outgoing view, since `_vista` is overwritten below while the old one is
    // still needed for the fade.
    QPointer<QWidget> anterior = _vista;
    const QList<PuntoVisor3D> puntos =
        DialogoPuntos3DTextos::puntosDialogo(_elemento, _estado.puntos, _textoPrueba);
    auto alColocar = [this](Vector3 p, Vector3 n) { _alColocar(p, n); };
    auto alPulsar = [this](const QString& id) { _seleccionar(id); };
    if (_modoRecorrido) {
        OpcionesRecorrido3D o;
        o.url = _elemento.url();
        o.entrada = _elemento.entrada();
        o.puntos = puntos;
        o.colorPuntos = _elemento.colorPuntos();
        o.tamanoPuntos = _elemento.tamanoPuntos();
        o.colocar = true;
        o.seleccionado = _estado.seleccionado;
        o.alColocar = alColocar;
        o.alPulsarPunto = alPulsar;
        _vista = new Recorrido3D(std::move(o));
    } else {
        OpcionesVisor3D o;
        o.url = _elemento.url();
        o.autoRotar = false;
        o.interactivo = true;
        o.puntos = puntos;
        o.colorPuntos = _elemento.colorPuntos();
        o.tamanoPuntos = _elemento.tamanoPuntos();
        o.colocar = true;
        o.seleccionado = _estado.seleccionado;
        o.alColocar = alColocar;
        o.alPulsarPunto = alPulsar;
        _vista = new Visor3D(std::move(o), nullptr);
    }
    // There is no earlier view on the first call, hence no fade. On a mode change the fade starts
    // before the new view is put in the area. The old one goes with `deleteLater`, so it outlives
    // any event of its own still being handled.
    if (anterior) {
        if (FundidoCruzado* f = FundidoCruzado::antesDeCambiar(anterior, std::chrono::milliseconds(300)))
            f->seguir(_vista);
        anterior->deleteLater();
    }
    _area->fijarVista(_vista);
    // A widget newly added to the area can be stacked above its siblings, so both overlays are
    // brought back to the front.
    _selector->raise();
    _pildora->raise();
}

// The one path from `_estado` to the screen, to be run after any change to it. `pildora` only
// allows the help text to cross-fade if it differs; the text itself is updated either way.
void DialogoPuntos3D::actualizar(bool pildora)
{
    // Los puntos del visor o del recorrido de ahora.
    const QList<PuntoVisor3D> puntos =
        DialogoPuntos3DTextos::puntosDialogo(_elemento, _estado.puntos, _textoPrueba);
    if (auto* v = qobject_cast<Visor3D*>(_vista.data())) {
        // The orbit viewer gives back its current options, so the callbacks set in `crearVista`
        // are kept and only the points and the selection change.
        OpcionesVisor3D o = v->opciones();
        o.puntos = puntos;
        o.seleccionado = _estado.seleccionado;
        v->reconstruir(std::move(o), nullptr);
    } else if (auto* r = qobject_cast<Recorrido3D*>(_vista.data())) {
        // The walk gets its options built from scratch, so this list has to match the one in
        // `crearVista`; an option added only there would be missing from what is handed over on
        // the next refresh.
        OpcionesRecorrido3D o;
        o.url = _elemento.url();
        o.entrada = _elemento.entrada();
        o.puntos = puntos;
        o.colorPuntos = _elemento.colorPuntos();
        o.tamanoPuntos = _elemento.tamanoPuntos();
        o.colocar = true;
        o.seleccionado = _estado.seleccionado;
        o.alColocar = [this](Vector3 p, Vector3 n) { _alColocar(p, n); };
        o.alPulsarPunto = [this](const QString& id) { _seleccionar(id); };
        r->reconstruir(std::move(o));
    }
    const bool moviendo = _estado.moviendo.has_value();
    const QString texto = moviendo ? u"Haz clic donde quieras llevar el punto"_s
                          : _modoRecorrido
                              ? u"Clic: añadir punto · Arrastrar: mirar · WASD o joystick: andar"_s
                              : u"Clic sobre el modelo: añadir punto · Arrastrar: girar · Rueda: acercar"_s;
    // Must come before `_pildora->fijar`, while the pill still shows the old text. Nothing fades
    // while the dialog is hidden, as during construction.
    if (pildora && texto != _pildora->texto() && isVisible())
        FundidoCruzado::antesDeCambiar(_pildora, std::chrono::milliseconds(200));
    // The new text goes in first because `sizeHint` below measures whatever text the pill holds.
    _pildora->fijar(texto, moviendo);
    const QSize s = _pildora->sizeHint();
    const QSize ss = _selector->sizeHint();
    _selector->setGeometry(12, 12, ss.width(), ss.height());
    // Walking puts the pill at the bottom: in an area 600 high, 600 − 12 − 32 = 556. Orbiting puts
    // it at the top, centred: in an area 700 wide, a pill of 400 starts at x 150. If the selector
    // measured 200 × 36 it would reach x 211 and overlap, so the pill would drop to 47 + 8 = 55.
    int y = _modoRecorrido ? _area->height() - 12 - s.height() : 12;
    const QRect caja((_area->width() - s.width()) / 2, y, s.width(), s.height());
    // En un área estrecha la píldora de arriba no tapa el selector: baja bajo él.
    if (!_modoRecorrido && caja.intersects(_selector->geometry()))
        y = _selector->geometry().bottom() + 8;
    _pildora->setGeometry(caja.x(), y, s.width(), s.height());
    _selector->fijarValor(_modoRecorrido);
    rehacerTarjetas();
}

void DialogoPuntos3D::rehacerTarjetas()
{
    // Una tarjeta por punto, en su orden; las de los quitados se van.
    QList<TarjetaPunto3D*> nuevas;
    for (int i = 0; i < _estado.puntos.size(); ++i) {
        const PuntoModelo3D& p = _estado.puntos[i];
        // Reusing the card with the same id keeps the focus and cursor of the field being typed
        // in; a new card on each keystroke would lose them. It also means ids must be unique in
        // the list, or two points would share one card.
        auto it = std::find_if(_tarjetas.begin(), _tarjetas.end(),
                               [&](TarjetaPunto3D* t) { return t->id() == p.id(); });
        TarjetaPunto3D* t = it != _tarjetas.end() ? *it : new TarjetaPunto3D(this, p.id(), _listaTarjetas);
        // The number is the position plus one, so cards renumber themselves when an earlier point
        // leaves. An empty `seleccionado` or `moviendo` equals no id, which leaves the card
        // unmarked.
        t->fijar(p, i + 1, _estado.seleccionado == p.id(), _estado.moviendo == p.id());
        nuevas.append(t);
    }
    // The card being dropped may be the one whose delete button is still handling its click, so it
    // is destroyed later, from the event loop, and not here.
    for (TarjetaPunto3D* t : _tarjetas)
        if (!nuevas.contains(t))
            t->deleteLater();
    // Taking each card out and inserting it at its index fixes the order whatever it was before.
    // For a card not yet in the layout, the removal does nothing.
    for (int i = 0; i < nuevas.size(); ++i) {
        _capa->removeWidget(nuevas[i]);
        _capa->insertWidget(i, nuevas[i]);
        nuevas[i]->show();
    }
    _tarjetas = nuevas;
    _vacia->setVisible(_estado.puntos.isEmpty());
}

void DialogoPuntos3D::_alColocar(Vector3 posicion, Vector3 normal)
{
    // Read before the state is moved into `colocarPunto3D`, which returns the new one. If a move
    // was pending, the help text may change and is allowed to fade.
    const bool movia = _estado.moviendo.has_value();
    _estado = colocarPunto3D(std::move(_estado), posicion, normal);
    actualizar(movia);
}

void DialogoPuntos3D::_seleccionar(const QString& id)
{
    // Spares a full refresh when the same card or point is pressed again. Further down only the
    // selection changes, so a pending move stays pending even if another point is selected.
    if (_estado.seleccionado == id)
        return;
    _estado.seleccionado = id;
    actualizar(false);
}

void DialogoPuntos3D::_mover(const QString& id)
{
    // The card's button calls this both as "Mover" and as "Cancelar". No distinction is made here:
    // the resulting state comes whole from `moverPunto3D`.
    _estado = moverPunto3D(std::move(_estado), id);
    actualizar(true);
}

void DialogoPuntos3D::_quitar(const QString& id)
{
    // Compared before the state changes; the pill may fade only if the removed point was the one
    // being moved. When called from a card, `id` refers to that card's own member, which remains
    // valid because cards are destroyed later.
    const bool movia = _estado.moviendo == id;
    _estado = quitarPunto3D(std::move(_estado), id);
    actualizar(movia);
}

void DialogoPuntos3D::cambiarPunto(const QString& id,
                                   const std::function<PuntoModelo3D(const PuntoModelo3D&)>& cambio)
{
    // An id that matches no point leaves the list as it is. That covers a point removed while a
    // picker opened for it was still waiting.
    for (PuntoModelo3D& p : _estado.puntos)
        if (p.id() == id)
            p = cambio(p);
    actualizar(false);
}

void DialogoPuntos3D::_cambiarEtiqueta(const QString& id, const QString& etiqueta)
{
    cambiarPunto(id, [&](const PuntoModelo3D& p) { return p.copyWith({.etiqueta = etiqueta}); });
}

// `id` is taken by value because the coroutine outlives the click that starts it: a reference to
// the card's id could dangle if the card went away during the wait.
QCoro::Task<> DialogoPuntos3D::_elegirValor(QString id)
{
    if (!_elegirFuente)
        co_return;
    // The dialog may be destroyed while the picker is open, so after the wait `vivo` is checked
    // before any member is touched. No answer from the picker leaves the point with the source it
    // had.
    QPointer<DialogoPuntos3D> vivo(this);
    const std::optional<ReferenciaParametro> fuente = co_await _elegirFuente();
    if (!vivo || !fuente)
        co_return;
    cambiarPunto(id, [&](const PuntoModelo3D& p) { return conFuente3D(p, *fuente); });
}

void DialogoPuntos3D::_quitarValor(const QString& id)
{
    // Fields left out of `copyWith` keep their value, so clearing the source needs its own flag;
    // the icon is cleared the same way.
    cambiarPunto(id, [](const PuntoModelo3D& p) { return p.copyWith({.quitarFuente = true}); });
}

QCoro::Task<> DialogoPuntos3D::_elegirIcono(QString id)
{
    if (!_elegirIconoFn)
        co_return;
    // The current icon is copied out before the wait, for the picker to start from; it stays empty
    // if the point has none.
    std::optional<QString> actual;
    for (const PuntoModelo3D& p : _estado.puntos)
        if (p.id() == id && p.icono())
            actual = p.icono()->icono();
    QPointer<DialogoPuntos3D> vivo(this);
    const std::optional<QString> elegido = co_await _elegirIconoFn(actual);
    if (!vivo || !elegido)
        co_return;
    cambiarPunto(id, [&](const PuntoModelo3D& p) { return p.copyWith({.icono = IconoAsignado(*elegido)}); });
}

void DialogoPuntos3D::_quitarIcono(const QString& id)
{
    cambiarPunto(id, [](const PuntoModelo3D& p) { return p.copyWith({.quitarIcono = true}); });
}

void DialogoPuntos3D::_fijarModo(bool recorrido)
{
    // Choosing the mode already in use rebuilds nothing, but the selector is set again so that it
    // agrees with the dialog.
    if (recorrido == _modoRecorrido) {
        _selector->fijarValor(_modoRecorrido);
        return;
    }
    // Set first, since both calls below read it. Points, selection and a pending move live in
    // `_estado`, so they carry over to the new view.
    _modoRecorrido = recorrido;
    crearVista();
    actualizar(true);
}

bool DialogoPuntos3D::eventFilter(QObject* objeto, QEvent* evento)
{
    // The overlays are placed from the area's size, so they must be placed again when it changes.
    // `actualizar` moves the area's children and not the area, so this does not trigger itself.
    if (objeto == _area && evento->type() == QEvent::Resize)
        actualizar(false);
    return QWidget::eventFilter(objeto, evento);
}

QCoro::Task<std::optional<QList<PuntoModelo3D>>>
editarPuntosModelo3D(QWidget* contexto, ElegirFuentePunto3D elegirFuente, Elemento3D elemento,
                     TextoPruebaPunto3D textoPrueba, ElegirIconoPunto3D elegirIcono)
{
    // Shared between this coroutine and the accept button, so the list can still be read here
    // after the dialog body is gone.
    auto resultado = std::make_shared<std::optional<QList<PuntoModelo3D>>>();
    // Worked out once on opening, so resizing the window later does not change it. Without a
    // context the window counts as 800 high, which gives 540.
    const int alto =
        DialogoPuntos3DTextos::alto(contexto && contexto->window() ? contexto->window()->height() : 800);
    // Captures by copy, so the builder holds its own element and callbacks whenever it is run.
    ConstructorDialogoEditor constructor = [=](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoPuntos3D(elemento, elegirFuente, textoPrueba, elegirIcono);
        dialogo->setFixedHeight(alto);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelar"_s);
        QPointer<DialogoPuntos3D> vivo(dialogo);
        auto* aplicar = new BotonDialogoPrincipal(
            u"Aplicar"_s,
            [d, vivo, resultado] {
                // The list is copied out before closing, because it belongs to the body, which may
                // not survive the close.
                if (!vivo)
                    return;
                *resultado = vivo->puntos();
                d.cerrar(true);
            },
            Iconos::check);
        aplicar->setObjectName(u"aplicar"_s);
        return new MarcoDialogoEditor({.icono = iconoLugarPunto3D,
                                       .titulo = u"Puntos de información"_s,
                                       .subtitulo = u"Etiquetas con valores en vivo sobre el modelo"_s,
                                       .contenido = dialogo,
                                       .acciones = {cancelar, aplicar},
                                       .anchoMaximo = DialogoPuntos3DTextos::ancho,
                                       .peligro = false});
    };
    const std::optional<bool> hecho = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    // Cancelling closes without a value and dismissing gives none either, so both return nothing.
    // That differs from applying with no points left, which returns an empty list.
    if (!hecho.value_or(false))
        co_return std::nullopt;
    co_return *resultado;
}
