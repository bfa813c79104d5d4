/*
 * Builds the composite rows of an element's property panel: header actions, group row, layer
 * buttons, paired number fields, container slot box and colour row. The constructors create the
 * lasting child widgets with empty callbacks and lay them out; a later fijar brings in the current
 * texts, states and callbacks, so until then a click has nothing to run. One button of the header
 * row is the exception, since fijar creates and removes it as the data asks. Where a row holds its
 * own std::function, the handler calls a copy of it, because the call may lead back into fijar and
 * replace the member while it is still running.
 */
#include "FilasElemento.h"

#include "Editor/Color/SelectorColor.h"
#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace TP = TokensPropiedades;

namespace FilasElementoInterno {

constexpr IconoMaterial guardarPlantilla{0xe598}; // bookmark_add

// The colour goes into the WindowText role of a copy of the label's palette, which leaves the
// other roles as they were. The value is read as ARGB, so its alpha counts.
QLabel* etiqueta(const QString& texto, double tamano, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(tamano));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

// Un botón de texto en el acento, con un icono opcional delante.
QPushButton* botonTexto(const QString& texto, std::optional<IconoMaterial> icono, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(Tokens::fuente(13, 500));
    if (icono) {
        // The pixmap is made in physical pixels and then told its ratio: at a ratio of 2 it holds
        // 36 × 36 pixels, while the painter below still draws in 18 × 18 logical units. The ratio
        // has to be set before the painter opens.
        QPixmap px(QSize(18, 18) * b->devicePixelRatioF());
        px.setDevicePixelRatio(b->devicePixelRatioF());
        // A new QPixmap has undefined contents, so it is cleared before the icon is drawn over it.
        px.fill(Qt::transparent);
        QPainter p(&px);
        icono->pintar(p, QRectF(0, 0, 18, 18), 18, QColor::fromRgba(TP::acento));
        // Painting has to end before the pixmap is copied into the icon.
        p.end();
        b->setIcon(QIcon(px));
    }
    // The adjacent literals are joined before the suffix applies, so %1 and %2 are filled in by a
    // single arg call over both rules.
    b->setStyleSheet(u"QPushButton { color: %1; border: none; padding: 4px 8px; background: transparent; }"
                     u"QPushButton:hover { background: %2; border-radius: 8px; }"_s.arg(
                         Tokens::css(TP::acento), Tokens::css(Tokens::conAlfa(TP::acento, 0.08).rgba())));
    return b;
}

} // namespace FilasElementoInterno

namespace Propiedades {

namespace FEI = FilasElementoInterno;

// Creates the five actions that are there for any element. _plantilla stays null here, and fijar
// adds it when the data calls for it.
AccionesElemento::AccionesElemento(QWidget* padre)
    : QWidget(padre),
      _bloqueo(new Accion(IconosPanel::candadoAbierto, u"Bloquear"_s, {}, false, false, this)),
      _duplicar(new Accion(IconosPanel::duplicar, u"Duplicar (Ctrl+D)"_s, {}, false, false, this)),
      _todas(new Accion(IconosPanel::ponerEnTodas, u"Poner en todas las pantallas, en el mismo sitio"_s, {},
                        false, false, this)),
      _elegidas(new Accion(IconosPanel::ponerEnElegidas, u"Poner en las pantallas que elijas (Ctrl+Alt+V)"_s,
                           {}, false, false, this)),
      _eliminar(new Accion(IconosPanel::eliminar, u"Eliminar (Supr)"_s, {}, false, true, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    // This order is the order on screen from left to right.
    for (Accion* a : {_bloqueo, _duplicar, _todas, _elegidas, _eliminar})
        capa->addWidget(a);
}

// Can be called again and again on the same widget. The optional template button is settled first,
// so that the code below can configure it or skip it by testing the pointer.
void AccionesElemento::fijar(const Datos& d)
{
    // "Guardar como plantilla" solo existe para los tipos que se pueden guardar; delante de todos.
    if (d.conPlantilla && !_plantilla) {
        // Index 0 puts it before the five fixed actions, however often it is removed and created
        // again.
        _plantilla = new Accion(FEI::guardarPlantilla, u"Guardar como plantilla"_s, {}, false, false, this);
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, _plantilla);
    } else if (!d.conPlantilla && _plantilla) {
        // Puede estar en medio de su propio clic: se suelta ya y se borra después.
        Accion* viejo = _plantilla.data();
        // The member is cleared first, so plantilla() already returns null while the old button
        // waits to be deleted.
        _plantilla = nullptr;
        viejo->hide();
        // Without a parent the button no longer belongs to this row, so the deferred delete below
        // is what frees it.
        viejo->setParent(nullptr);
        viejo->deleteLater();
    }
    if (_plantilla) {
        // Runs for a newly created button as well, so the text given at creation is replaced at
        // once by the one for a group or a single element.
        _plantilla->fijar(FEI::guardarPlantilla,
                          d.grupoEntero ? u"Guardar el grupo como plantilla"_s : u"Guardar como plantilla"_s,
                          d.guardarComoPlantilla);
        _plantilla->setEnabled(static_cast<bool>(d.guardarComoPlantilla));
    }
    // Both branches pass the same callback. The icon, the text and the final flag are what tell
    // the locked state from the unlocked one.
    if (d.bloqueado)
        _bloqueo->fijar(IconosPanel::candado, d.varios ? u"Desbloquear todos"_s : u"Desbloquear"_s,
                        d.alternarBloqueo, true);
    else
        _bloqueo->fijar(IconosPanel::candadoAbierto, d.varios ? u"Bloquear todos"_s : u"Bloquear"_s,
                        d.alternarBloqueo, false);
    _duplicar->fijar(IconosPanel::duplicar, u"Duplicar (Ctrl+D)"_s, d.duplicar);
    _todas->fijar(IconosPanel::ponerEnTodas, u"Poner en todas las pantallas, en el mismo sitio"_s,
                  d.ponerEnTodas);
    _elegidas->fijar(IconosPanel::ponerEnElegidas, u"Poner en las pantallas que elijas (Ctrl+Alt+V)"_s,
                     d.ponerEnElegidas);
    // Repeats the final true that the constructor gave this action; the other actions of the row
    // do not pass it.
    _eliminar->fijar(IconosPanel::eliminar, u"Eliminar (Supr)"_s, d.eliminar, false, true);
    // isVisibleTo answers whether the button would show if this row were shown, so the comparison
    // also holds while the whole panel is hidden. With 1 screen neither button shows, with 2 this
    // one does, and with 3 both do.
    if (_todas->isVisibleTo(this) != (d.pantallas > 1))
        _todas->setVisible(d.pantallas > 1);
    if (_elegidas->isVisibleTo(this) != (d.pantallas > 2))
        _elegidas->setVisible(d.pantallas > 2);
}

FilaGrupo::FilaGrupo(QWidget* padre)
    : QWidget(padre), _texto(FEI::etiqueta(QString(), 12.5, TP::secundario, this)),
      _sacar(FEI::botonTexto(u"Sacar"_s, std::nullopt, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    auto* icono = new QLabel(this);
    QPixmap px(QSize(16, 16) * devicePixelRatioF());
    px.setDevicePixelRatio(devicePixelRatioF());
    px.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&px);
        IconosPanel::carpeta.pintar(p, QRectF(0, 0, 16, 16), 16, QColor::fromRgba(TP::secundario), false);
    }
    icono->setPixmap(px);
    capa->addWidget(icono);
    // The stretch gives the text the spare width and pushes the button to the right edge.
    capa->addWidget(_texto, 1);
    capa->addWidget(_sacar);
    connect(_sacar, &QPushButton::clicked, this, [this] {
        if (_alSacar) {
            const auto sacar = _alSacar;
            sacar();
        }
    });
}

// The callback is replaced on each call, since it may refer to new data even when the name is the
// same. The label is touched only if its text differs, which spares a needless layout and repaint.
void FilaGrupo::fijar(const QString& nombre, std::function<void()> sacar)
{
    _alSacar = std::move(sacar);
    const QString texto = u"En el grupo «"_s + nombre + u"»"_s;
    if (_texto->text() != texto)
        _texto->setText(texto);
}

QString FilaGrupo::texto() const
{
    return _texto->text();
}

FilaCapa::FilaCapa(QWidget* padre)
    : QWidget(padre), _alFondo(new Accion(IconosPanel::alFondo, u"Al fondo"_s, {}, false, false, this)),
      _bajar(new Accion(IconosPanel::bajar, u"Bajar"_s, {}, false, false, this)),
      _subir(new Accion(IconosPanel::subir, u"Subir"_s, {}, false, false, this)),
      _alFrente(new Accion(IconosPanel::alFrente, u"Al frente"_s, {}, false, false, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(FEI::etiqueta(u"Capa"_s, 12.5, TP::secundario, this));
    // The stretch keeps the caption on the left and the four buttons together on the right.
    capa->addStretch(1);
    for (Accion* a : {_alFondo, _bajar, _subir, _alFrente})
        capa->addWidget(a);
}

// Icons and texts never vary here; they are repeated because Accion::fijar takes them along with
// the callback, which is the part that changes.
void FilaCapa::fijar(const Datos& d)
{
    _alFondo->fijar(IconosPanel::alFondo, u"Al fondo"_s, d.alFondo);
    _bajar->fijar(IconosPanel::bajar, u"Bajar"_s, d.bajar);
    _subir->fijar(IconosPanel::subir, u"Subir"_s, d.subir);
    _alFrente->fijar(IconosPanel::alFrente, u"Al frente"_s, d.alFrente);
}

// Both fields start at 0 with an empty callback, and the owner configures them through izquierdo()
// and derecho(). The equal stretch factors share the width: 208 px leave 100 for each after the
// gap of 8, if their size limits allow it.
ParCamposNumero::ParCamposNumero(QString etiquetaIzquierda, QString etiquetaDerecha, QWidget* padre)
    : QWidget(padre), _izquierdo(new CampoNumero(std::move(etiquetaIzquierda), 0, {}, std::nullopt, this)),
      _derecho(new CampoNumero(std::move(etiquetaDerecha), 0, {}, std::nullopt, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    capa->addWidget(_izquierdo, 1);
    capa->addWidget(_derecho, 1);
}

CajaHueco::CajaHueco(QWidget* padre)
    : QWidget(padre), _texto(FEI::etiqueta(QString(), 12, TP::etiqueta, this)),
      _sacar(FEI::botonTexto(u"Sacar"_s, IconosPanel::sacar, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(12, 10, 8, 10);
    capa->setSpacing(10);
    auto* icono = new QLabel(this);
    QPixmap px(QSize(18, 18) * devicePixelRatioF());
    px.setDevicePixelRatio(devicePixelRatioF());
    px.fill(Qt::transparent);
    {
        QPainter p(&px);
        IconosPanel::hueco.pintar(p, QRectF(0, 0, 18, 18), 18, QColor::fromRgba(TP::acento), false);
    }
    icono->setPixmap(px);
    _texto->setWordWrap(true);
    // Aligned to the top, the icon stays beside the first line when the text wraps, while the
    // button is centred on the full height.
    capa->addWidget(icono, 0, Qt::AlignTop);
    capa->addWidget(_texto, 1);
    capa->addWidget(_sacar, 0, Qt::AlignVCenter);
    connect(_sacar, &QPushButton::clicked, this, [this] {
        if (_alSacar) {
            const auto sacar = _alSacar;
            sacar();
        }
    });
}

// The index starts at 0 and the text at 1, so 0 reads "hueco 1". As in FilaGrupo, the callback is
// stored even when the text stays the same.
void CajaHueco::fijar(int hueco, std::function<void()> sacar)
{
    _alSacar = std::move(sacar);
    const QString texto = u"En un contenedor, hueco "_s + QString::number(hueco + 1) +
                          u". Su posición y tamaño los decide el contenedor."_s;
    if (_texto->text() != texto)
        // Interlineado de 1,35.
        _texto->setText(texto);
}

QString CajaHueco::texto() const
{
    return _texto->text();
}

void CajaHueco::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so the half pixel inset keeps the whole stroke within the
    // widget: at a width of 100 the path runs from 0.5 to 99.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Tokens::conAlfa(TP::acento, TP::alfaBordeHueco), 1));
    p.setBrush(Tokens::conAlfa(TP::acento, TP::alfaHueco));
    p.drawRoundedRect(r, 12, 12);
}

// The swatch gets one lasting handler that looks up _alCambiar at the moment of the change, so
// fijar can swap the callback without touching the swatch.
FilaColor::FilaColor(QString etiqueta, bool permitirNinguno, int tamano, QWidget* padre) : QWidget(padre)
{
    _muestra = new MuestraColor(
        std::nullopt,
        [this](std::optional<QRgb> color) {
            if (_alCambiar) {
                const auto cambio = _alCambiar;
                cambio(color);
            }
        },
        permitirNinguno, tamano);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new Fila(std::move(etiqueta), _muestra, this));
}

// The swatch is set only when the colour differs. An empty optional equals only another empty one,
// so going from a colour to none does update it.
void FilaColor::fijar(std::optional<QRgb> color, std::function<void(std::optional<QRgb>)> alCambiar)
{
    _alCambiar = std::move(alCambiar);
    if (_muestra->color() != color)
        _muestra->setColor(color);
}

} // namespace Propiedades
