/*
 * Builds and paints the widgets that a dynamic form is assembled from: a field with its error
 * below, an animated switch, a round avatar, the recipient picker and the collapsible frame for
 * the draft notice. The picker holds no recipient or search text as its own truth: clicks and
 * typing go to the FormularioDinamico it was given, and refrescar() reads the result back and
 * redraws from it. Animations hold a progress value that the paint and size methods read, so a
 * change of state starts an animation and its ticks ask for a repaint or a new layout. Replaced
 * widgets are hidden at once and deleted later through the event loop.
 */
#include "PiezasFormularioDinamico.h"

#include "FormularioDinamico.h"
#include "PiezasServicioTecnico.h"
#include "TokensServicioTecnico.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PiezasFormularioDinamicoInterno {

namespace T = TokensServicioTecnico;

constexpr IconoMaterial personaAnadir{0xe7fe};
constexpr IconoMaterial cerrar{0xe5cd};
constexpr IconoMaterial buscar{0xe8b6};
constexpr IconoMaterial marca{0xe5ca};

QString css(QRgb c)
{
    return Tokens::css(c);
}

// The label is born without a parent; the layout it is added to gives it one. Its background is
// transparent so that whatever the card or row paints underneath shows through.
QLabel* etiqueta(const QString& texto, const QFont& fuente, QRgb color)
{
    auto* l = new QLabel(texto);
    l->setFont(fuente);
    l->setStyleSheet(u"color: "_s + css(color) + u"; background: transparent;"_s);
    return l;
}

// Quita un widget de la vista al momento y lo borra después: puede ser el que atiende el clic que lo quita.
void retirar(QWidget* w)
{
    // Layout items that are only a stretch carry no widget, so null arrives here in normal use
    // when a column is emptied.
    if (!w)
        return;
    w->hide();
    // Unparenting takes the widget out of its container's children at once. filas() walks those
    // children, so a retired row is no longer listed while its deletion is still pending.
    w->setParent(nullptr);
    w->deleteLater();
}

QIcon iconoDe(IconoMaterial icono, int px, QRgb color)
{
    // Twice the pixels with a ratio of 2 keeps the icon sharp on dense screens while the drawing
    // still uses logical units: px = 18 gives a 36 by 36 canvas painted as 18 by 18.
    QPixmap lienzo(px * 2, px * 2);
    lienzo.setDevicePixelRatio(2);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    icono.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
    // The painter must let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(lienzo);
}

// Una fila de la lista de candidatos: avatar, nombre y correo; la elegida, tintada de azul con su marca.
class FilaCandidato : public QWidget
{
public:
    // Whether the row is the chosen one is fixed at construction. A change of recipient does not
    // update a row: reconstruirLista() builds new ones, and the chosen one plays its tint from 0.
    FilaCandidato(FormularioDinamico* formulario, const UsuarioSelector& usuario, bool elegida)
        : _formulario(formulario), _usuario(usuario), _tinte(new Animacion(180ms, this))
    {
        // filas() recognises rows by this prefix and recovers the id from what follows it, so both
        // places have to change together.
        setObjectName(u"candidato_"_s + usuario.id);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves; paintEvent() asks
        // underMouse() and would otherwise show a stale background.
        setAttribute(Qt::WA_Hover);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(10, 6, 10, 6);
        fila->setSpacing(10);
        fila->addWidget(new AvatarUsuario(usuario, 20));
        auto* textos = new QVBoxLayout;
        textos->setSpacing(0);
        _nombre = etiqueta(usuario.nombre, Tokens::fuente(14, 600), elegida ? T::receptorOscuro : T::titulo);
        _nombre->setObjectName(u"nombreCandidato"_s);
        textos->addWidget(_nombre);
        textos->addWidget(etiqueta(usuario.email, Tokens::fuente(12), T::textoCampo));
        fila->addLayout(textos, 1);
        _marca = new QLabel(QString(QChar(marca.codigo())));
        _marca->setFont(marca.fuenteIcono(20));
        _marca->setStyleSheet(u"color: "_s + css(T::colaborativo) + u"; background: transparent;"_s);
        _marca->setVisible(elegida);
        fila->addWidget(_marca);
        _tinte->setCurva(Curva::salidaCubica());
        _tinte->setValor(0);
        if (elegida)
            _tinte->adelante(0.0);
        connect(_tinte, &Animacion::cambiado, this, [this](double) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double v = _tinte->valorCurvado();
        // The chosen row goes from clear to an alpha of 0.14 as v goes from 0 to 1. Under the
        // pointer it starts at 0.06 and rises by 0.08, reaching the same 0.14, so the tint ends
        // without a jump. Halfway, at v = 0.5, it is 0.07 without the pointer and 0.10 with it.
        QColor fondo = Tokens::conAlfa(T::colaborativo, 0.14 * v);
        if (underMouse() && v < 1)
            fondo = Tokens::conAlfa(T::colaborativo, 0.06 + 0.08 * v);
        p.setPen(v > 0 ? QPen(Tokens::conAlfa(T::colaborativo, 0.5 * v), 1) : Qt::NoPen);
        p.setBrush(fondo);
        // The half pixel inset centres the 1 px border inside the widget, so its outer half is not
        // cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        // Letting go outside the row cancels the click, as with a button.
        if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()))
            return;
        // El formulario reconstruye la lista: esta fila sale de ella dentro de la llamada (y se borra
        // después).
        const UsuarioSelector usuario = _usuario;
        _formulario->elegirReceptor(usuario);
    }

private:
    // Not owned, and used on every click: the form has to outlive the row.
    FormularioDinamico* _formulario;
    UsuarioSelector _usuario;
    Animacion* _tinte;
    QLabel* _nombre;
    QLabel* _marca;
};

} // namespace PiezasFormularioDinamicoInterno

// --- Campo validado ---

CampoValidado::CampoValidado(const QString& idElemento, std::function<QString()> regla, bool alInteractuar,
                             QWidget* padre)
    : QWidget(padre), _regla(std::move(regla)), _alInteractuar(alInteractuar), _columna(new QVBoxLayout),
      _textoError(new QLabel)
{
    using namespace PiezasFormularioDinamicoInterno;
    // The caller puts the input itself in columna(); the error label sits below that column in the
    // outer layout. While the label is hidden it takes no room, so a valid field is no taller than
    // its content.
    setObjectName(u"campo_"_s + idElemento);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(4);
    _columna->setContentsMargins(0, 0, 0, 0);
    _columna->setSpacing(6);
    raiz->addLayout(_columna);
    _textoError->setObjectName(u"errorCampo"_s);
    _textoError->setFont(Tokens::fuente(12));
    _textoError->setStyleSheet(u"color: "_s + css(T::error) +
                               u"; background: transparent; padding-left: 12px;"_s);
    _textoError->hide();
    raiz->addWidget(_textoError);
}

// Runs the rule, shows or hides its message and returns true when there is none. Without a rule
// the field is always valid.
bool CampoValidado::validar()
{
    const QString e = _regla ? _regla() : QString();
    // Has to be read before _error is overwritten, as it is the only record of the previous state.
    const bool antes = !_error.isEmpty();
    _error = e;
    _textoError->setText(e);
    _textoError->setVisible(!e.isEmpty());
    // Reports just the passage between valid and invalid. Going from one message to another
    // changes the text but emits nothing, and _error is already up to date when the signal goes
    // out.
    if (antes != !e.isEmpty())
        emit errorCambiado(!e.isEmpty());
    return e.isEmpty();
}

void CampoValidado::tocado()
{
    // The stored error doubles as the memory that one is on show. Once a correction empties it, a
    // field without _alInteractuar goes quiet again until validar() is next called directly.
    if (_alInteractuar || !_error.isEmpty())
        validar();
}

// --- Interruptor ---

InterruptorFormulario::InterruptorFormulario(bool encendido, QWidget* padre)
    : QWidget(padre), _encendido(encendido), _posicion(new Animacion(160ms, this))
{
    setObjectName(u"interruptor"_s);
    setFixedSize(44, 26);
    _posicion->setCurva(Curva::salidaCubica());
    // Sets the knob at its end directly, so a switch created on does not slide into place when it
    // first appears.
    _posicion->setValor(encendido ? 1 : 0);
    connect(_posicion, &Animacion::cambiado, this, [this](double) { update(); });
}

// The class handles no clicks and emits no signal: whoever uses it decides when to call this.
// Repeating the current value returns early and leaves a running slide alone.
void InterruptorFormulario::setEncendido(bool encendido)
{
    if (encendido == _encendido)
        return;
    _encendido = encendido;
    _posicion->animarHasta(encendido ? 1 : 0);
}

void InterruptorFormulario::paintEvent(QPaintEvent*)
{
    namespace T = TokensServicioTecnico;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double v = _posicion->valorCurvado();
    const QColor apagado = Tokens::conAlfa(T::interruptorApagado, 0.4);
    const QColor encendido = QColor::fromRgba(T::acento);
    // Mixes the two colours channel by channel, alpha included, because the off colour is
    // translucent. At v = 0 it gives the off colour, at 0.5 the midpoint and at 1 the accent.
    const auto canal = [v](float a, float b) { return static_cast<float>(a + (b - a) * v); };
    const QColor pista = QColor::fromRgbF(
        canal(apagado.redF(), encendido.redF()), canal(apagado.greenF(), encendido.greenF()),
        canal(apagado.blueF(), encendido.blueF()), canal(apagado.alphaF(), encendido.alphaF()));
    p.setPen(Qt::NoPen);
    p.setBrush(pista);
    // The track is 22 high (26 less 2 above and below), so a radius of 11 makes its ends full half
    // circles.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, -2), 11, 11);
    p.setBrush(QColor::fromRgba(T::blanco));
    // The 26 is the 18 px knob plus 4 px of margin on each side. With a width of 44, x runs from 4
    // to 22, which leaves the knob's right edge at 40, again 4 from the border.
    const double x = 4 + (width() - 26) * v;
    p.drawEllipse(QRectF(x, 4, 18, 18));
}

// --- Avatar ---

AvatarUsuario::AvatarUsuario(const UsuarioSelector& usuario, int radio, QWidget* padre)
    : QWidget(padre), _usuario(usuario), _radio(radio)
{
    setObjectName(u"avatarUsuario"_s);
    setFixedSize(radio * 2, radio * 2);
    // Starts the download without waiting for it. Until it ends the avatar paints just its tinted
    // circle.
    if (usuario.imagen && !usuario.imagen->isEmpty())
        cargar(*usuario.imagen);
}

QString AvatarUsuario::inicial() const
{
    return _usuario.nombre.isEmpty() ? u"?"_s : _usuario.nombre.left(1).toUpper();
}

// The url is taken by value because the coroutine outlives the constructor call that started it
// and needs its own copy after the suspension.
QCoro::Task<> AvatarUsuario::cargar(QString url)
{
    // The avatar can be deleted while the image is on its way, for example when its row is
    // rebuilt. The guard is created before the wait and checked first after it, before touching
    // any member.
    QPointer<AvatarUsuario> vivo(this);
    const auto imagen = co_await CacheMedios::instancia().obtenerImagen(url);
    if (!vivo || !imagen || imagen->isNull())
        co_return;
    _foto = *imagen;
    update();
}

void AvatarUsuario::paintEvent(QPaintEvent*)
{
    namespace T = TokensServicioTecnico;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r(0, 0, _radio * 2, _radio * 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(T::colaborativo, 0.18));
    p.drawEllipse(r);
    if (!_foto.isNull()) {
        QPainterPath circulo;
        circulo.addEllipse(r);
        p.setClipPath(circulo);
        // Scales in device pixels so that the photo covers the circle, then takes the centre. With
        // a radius of 20 on a screen of ratio 2, the target is 80 by 80: a 400 by 200 photo
        // becomes 160 by 80, and the piece drawn starts at x = 40, y = 0.
        const QImage recorte = _foto.scaled(r.size().toSize() * devicePixelRatioF(),
                                            Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(r, recorte,
                    QRectF((recorte.width() - r.width() * devicePixelRatioF()) / 2,
                           (recorte.height() - r.height() * devicePixelRatioF()) / 2,
                           r.width() * devicePixelRatioF(), r.height() * devicePixelRatioF()));
        return;
    }
    if (_usuario.imagen && !_usuario.imagen->isEmpty())
        return; // la foto aún no está, o no cargó: el círculo solo
    p.setPen(QColor::fromRgba(T::receptorOscuro));
    p.setFont(Tokens::fuente(_radio * 0.8, 700));
    p.drawText(r, Qt::AlignCenter, inicial());
}

// --- Selector del receptor ---

SelectorReceptor::SelectorReceptor(FormularioDinamico* formulario, QWidget* padre)
    : QWidget(padre), _formulario(formulario), _elegido(new QWidget),
      _columnaElegido(new QVBoxLayout(_elegido)), _cargando(new CargandoFormularios(22)),
      _marcoCaja(new QWidget), _caja(new QLineEdit), _limpiarBusqueda(nullptr), _lista(new QScrollArea),
      _contenidoLista(new QWidget), _vacio(new QLabel)
{
    using namespace PiezasFormularioDinamicoInterno;
    setObjectName(u"selectorReceptor"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(16, 14, 16, 14);
    columna->setSpacing(10);

    auto* titulo = new QHBoxLayout;
    titulo->setSpacing(8);
    auto* icono = new QLabel(QString(QChar(personaAnadir.codigo())));
    icono->setFont(personaAnadir.fuenteIcono(20));
    icono->setStyleSheet(u"color: "_s + css(T::colaborativo) + u"; background: transparent;"_s);
    titulo->addWidget(icono);
    titulo->addWidget(etiqueta(u"Receptor del formulario"_s, Tokens::fuente(15, 600), T::titulo));
    titulo->addWidget(etiqueta(u"*"_s, Tokens::fuente(15, 700), T::error));
    titulo->addStretch(1);
    columna->addLayout(titulo);
    auto* explicacion = etiqueta(u"Elige el usuario que recibirá y completará su parte del formulario."_s,
                                 Tokens::fuente(12.5), T::textoCampo);
    explicacion->setWordWrap(true);
    columna->addWidget(explicacion);

    _elegido->setObjectName(u"receptorElegido"_s);
    _columnaElegido->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(_elegido);
    columna->addWidget(_cargando, 0, Qt::AlignHCenter);

    _caja->setObjectName(u"buscarReceptor"_s);
    _caja->setPlaceholderText(u"Buscar por nombre o email..."_s);
    _caja->addAction(iconoDe(buscar, 18, T::textoCampo), QLineEdit::LeadingPosition);
    _caja->setStyleSheet(u"QLineEdit { background: "_s + css(T::blanco) + u"; border: 1px solid "_s +
                         Tokens::css(Tokens::conAlfa(T::negro, 0.12).rgba()) +
                         u"; border-radius: 10px; padding: 8px; font-size: 13px; }"
                         u" QLineEdit:focus { border-color: "_s +
                         css(T::colaborativo) + u"; }"_s);
    auto* filaCaja = new QHBoxLayout(_marcoCaja);
    filaCaja->setContentsMargins(0, 0, 0, 0);
    filaCaja->addWidget(_caja);
    // Created here and not in the initialiser list because it belongs to the line edit and needs
    // its icon.
    _limpiarBusqueda = _caja->addAction(iconoDe(cerrar, 16, T::textoCampo), QLineEdit::TrailingPosition);
    _limpiarBusqueda->setObjectName(u"limpiarBusquedaReceptor"_s);
    _limpiarBusqueda->setVisible(false);
    columna->addWidget(_marcoCaja);
    // The form owns the search text. The clear button empties the box, which comes through this
    // same connection, so typing and clearing follow one path.
    connect(_caja, &QLineEdit::textChanged, this, [this](const QString& t) { _formulario->setBusqueda(t); });
    connect(_limpiarBusqueda, &QAction::triggered, this, [this] { _caja->clear(); });

    _lista->setObjectName(u"listaCandidatos"_s);
    _lista->setFrameShape(QFrame::NoFrame);
    _lista->setWidgetResizable(true);
    _lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista->viewport()->setAutoFillBackground(false);
    _lista->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    _contenidoLista->setStyleSheet(u"background: transparent;"_s);
    // reconstruirLista() fetches this layout back from _contenidoLista and casts it to
    // QVBoxLayout, so its type must stay the same.
    auto* columnaLista = new QVBoxLayout(_contenidoLista);
    columnaLista->setContentsMargins(0, 0, 0, 0);
    columnaLista->setSpacing(6);
    AreaTransparente::ponerContenido(_lista, _contenidoLista);
    columna->addWidget(_lista);
    _vacio->setObjectName(u"sinCandidatos"_s);
    _vacio->setFont(Tokens::fuente(13));
    _vacio->setStyleSheet(u"color: "_s + css(T::textoCampo) + u"; background: transparent;"_s);
    _vacio->setWordWrap(true);
    columna->addWidget(_vacio);
    // Last on purpose: it touches almost every widget created above.
    refrescar();
}

void SelectorReceptor::setConError(bool conError)
{
    _conError = conError;
    update();
}

QStringList SelectorReceptor::filas() const
{
    QStringList ids;
    // Asks whether the list would be seen if the selector were, so it answers properly even before
    // the selector itself is on screen. A list hidden by loading or lack of matches gives no ids.
    if (!_lista->isVisibleTo(this))
        return ids;
    // Direct children only, which are the rows; the avatars and labels inside them are skipped.
    // The prefix is 10 characters long, hence the cut below.
    for (auto* w : _contenidoLista->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(u"candidato_"_s))
            ids << w->objectName().mid(10);
    return ids;
}

// Can be called as often as wanted: the strip of the chosen recipient is rebuilt every time, while
// the rows below are kept if nothing about them changed.
void SelectorReceptor::refrescar()
{
    using namespace PiezasFormularioDinamicoInterno;
    // El elegido.
    while (auto* item = _columnaElegido->takeAt(0)) {
        retirar(item->widget());
        // takeAt() hands the layout item over to the caller, and deleting it does not delete the
        // widget it held.
        delete item;
    }
    const auto& receptor = _formulario->receptor();
    _elegido->setVisible(receptor.has_value());
    if (receptor) {
        auto* tira = new QWidget;
        tira->setObjectName(u"tiraReceptor"_s);
        // The rule is tied to the object name so that the border and background do not cascade to
        // the labels and button inside the strip.
        tira->setStyleSheet(u"#tiraReceptor { background: "_s + css(T::blanco) + u"; border: 1px solid "_s +
                            Tokens::css(Tokens::conAlfa(T::colaborativo, 0.5).rgba()) +
                            u"; border-radius: 12px; }"_s);
        auto* fila = new QHBoxLayout(tira);
        fila->setContentsMargins(10, 8, 6, 8);
        fila->setSpacing(10);
        fila->addWidget(new AvatarUsuario(*receptor, 18));
        auto* textos = new QVBoxLayout;
        textos->setSpacing(0);
        auto* nombre = etiqueta(receptor->nombre, Tokens::fuente(14, 600), T::receptorOscuro);
        nombre->setObjectName(u"nombreReceptor"_s);
        textos->addWidget(nombre);
        textos->addWidget(etiqueta(receptor->email, Tokens::fuente(12), T::textoCampo));
        fila->addLayout(textos, 1);
        auto* quitar = new QToolButton;
        quitar->setObjectName(u"quitarReceptor"_s);
        quitar->setIcon(iconoDe(cerrar, 18, T::textoCampo));
        quitar->setAutoRaise(true);
        quitar->setCursor(Qt::PointingHandCursor);
        fila->addWidget(quitar);
        connect(quitar, &QToolButton::clicked, this, [this] { _formulario->elegirReceptor(std::nullopt); });
        _columnaElegido->addWidget(tira);
    }
    const bool cargando = _formulario->cargandoCandidatos();
    const bool hay = !_formulario->candidatos().isEmpty();
    _cargando->setVisible(cargando);
    // Looks at the full list of candidates, not the filtered one: a search that matches nobody
    // must leave the box in place so it can be corrected.
    _marcoCaja->setVisible(!cargando && hay);
    // Compares without outer spaces so that text being typed is not rewritten. If the box holds
    // "ana " and the form "ana", they count as equal and the space and cursor stay.
    if (_caja->text().trimmed() != _formulario->busqueda()) {
        // Without the blocker, setText() would send the text back to the form through textChanged
        // in the middle of the refresh.
        const QSignalBlocker bloqueo(_caja);
        _caja->setText(_formulario->busqueda());
    }
    _limpiarBusqueda->setVisible(!_formulario->busqueda().isEmpty());
    reconstruirLista();
    update();
}

void SelectorReceptor::reconstruirLista()
{
    using namespace PiezasFormularioDinamicoInterno;
    const bool cargando = _formulario->cargandoCandidatos();
    const QList<UsuarioSelector> filtrados = _formulario->candidatosFiltrados();
    const auto& receptor = _formulario->receptor();
    // Summary of what the rows depend on: loading, the filtered ids in order and the chosen id.
    // Candidates a and b with b chosen give "a|b|#b". While it stays the same the rows are kept,
    // along with their scroll position and tint. It always contains "#", so it differs from the
    // initial empty value and the first call builds the list.
    QString firma = cargando ? u"cargando"_s : QString();
    for (const auto& u : filtrados)
        firma += u.id + u'|';
    firma += u"#"_s + (receptor ? receptor->id : QString());
    if (firma != _firmaLista) {
        _firmaLista = firma;
        auto* columna = static_cast<QVBoxLayout*>(_contenidoLista->layout());
        while (auto* item = columna->takeAt(0)) {
            retirar(item->widget());
            delete item;
        }
        int alto = 0;
        for (const auto& u : filtrados) {
            auto* fila = new FilaCandidato(_formulario, u, receptor && receptor->id == u.id);
            columna->addWidget(fila);
            alto += fila->sizeHint().height();
        }
        // Keeps the rows together at the top if the area is ever taller than they are. On the next
        // rebuild it comes out as an item without a widget.
        columna->addStretch(1);
        const int n = static_cast<int>(filtrados.size());
        // There is one gap fewer than rows: three rows with a spacing of 6 add 12. The lower bound
        // avoids a negative gap when there are none.
        alto += std::max(0, n - 1) * columna->spacing();
        // Hasta cuatro filas se ven todas; con más, la lista mide lo que cabe y se desplaza.
        _lista->setVerticalScrollBarPolicy(n > filasSinDesplazar ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
        _lista->setFixedHeight(n > filasSinDesplazar ? altoMaximoLista : std::max(0, alto));
    }
    // This part runs even when the signature has not changed. Going from one search without
    // matches to another leaves the rows equally empty, but the message quotes the search and has
    // to be rewritten.
    const bool hay = !_formulario->candidatos().isEmpty();
    _lista->setVisible(!cargando && !filtrados.isEmpty());
    // Sin candidatos, o sin ninguno que coincida: su texto en lugar de la lista.
    const bool sinNadie = !cargando && !hay;
    const bool sinCoincidencias = !cargando && hay && filtrados.isEmpty();
    if (sinNadie)
        _vacio->setText(u"No hay usuarios disponibles."_s);
    else if (sinCoincidencias)
        _vacio->setText(u"Sin resultados para \""_s + _formulario->busqueda() + u"\""_s);
    _vacio->setVisible(sinNadie || sinCoincidencias);
}

void SelectorReceptor::paintEvent(QPaintEvent*)
{
    namespace T = TokensServicioTecnico;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor borde = Tokens::conAlfa(T::negro, 0.08);
    // The error wins over the chosen recipient, and that over the neutral border. The first two
    // use a thicker line of 1.5.
    if (_conError)
        borde = QColor::fromRgba(T::error);
    else if (_formulario->receptor())
        borde = QColor::fromRgba(T::colaborativo);
    p.setPen(QPen(borde, _conError || _formulario->receptor() ? 1.5 : 1));
    p.setBrush(QColor::fromRgba(T::fondoReceptor));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
}

// --- El sitio del aviso ---

MarcoAviso::MarcoAviso(QWidget* padre)
    : QWidget(padre), _alto(new Animacion(260ms, this)), _entrada(new Animacion(380ms, this))
{
    setObjectName(u"avisoBorrador"_s);
    // The height is the one sizeHint() gives and the surrounding layout may not stretch it;
    // otherwise the animated height would not be what is seen.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _alto->setCurva(Curva::salidaCubica());
    _entrada->setCurva(Curva::salidaCubica());
    // At 1 both animations are at rest: altoVisto() equals its target and the entrance has no
    // offset. The values are set before connecting, so they trigger nothing here.
    _alto->setValor(1);
    _entrada->setValor(1);
    // Each tick both asks the outer layout for the new height and places the card again.
    connect(_alto, &Animacion::cambiado, this, [this] {
        updateGeometry();
        colocar();
    });
    // Also fires after opening or changing a card, so it hides the frame only if none remains.
    connect(_alto, &Animacion::terminada, this, [this] {
        if (!_tarjeta)
            hide();
    });
    connect(_entrada, &Animacion::cambiado, this, &MarcoAviso::aplicarEntrada);
    connect(_entrada, &Animacion::terminada, this, [this] {
        // Ya en su sitio: sin efecto, se pinta como cualquier otra.
        if (_tarjeta && _efecto)
            _tarjeta->setGraphicsEffect(nullptr);
    });
    hide();
}

// Takes ownership of the card and schedules the old one for deletion, so the one passed in must
// not be the one already shown. The starting height and the two entrance flags are worked out
// first, since they depend on the card being replaced.
void MarcoAviso::poner(QWidget* tarjeta)
{
    // Desde el alto que se ve (a medio camino si aún va hacia otro).
    _desde = !isHidden() ? altoVisto(width()) : 0;
    // Entra la que aparece donde no había ninguna; la que sustituye a otra que aún entraba sigue su entrada.
    const bool entra = tarjeta && !_tarjeta;
    const bool sigueEntrando = tarjeta && _tarjeta && _entrada->animando();
    if (_tarjeta) {
        _tarjeta->hide();
        // Deferred because the call may come from a button inside that same card.
        _tarjeta->deleteLater();
    }
    _efecto = nullptr;
    _tarjeta = tarjeta;
    if (_tarjeta) {
        _tarjeta->setParent(this);
        if (entra || sigueEntrando) {
            // The old card takes its effect with it, so a replacement in mid entrance gets a new
            // one and carries on from the current progress, without starting again.
            _efecto = new EfectoShell(_tarjeta);
            _tarjeta->setGraphicsEffect(_efecto);
        }
        if (entra)
            _entrada->adelante(0.0);
        _tarjeta->show();
        show();
    } else if (_entrada->animando()) {
        _entrada->setValor(1);
    }
    // Runs in all cases, also without a card: then the target is 0 and the end of this animation
    // is what hides the frame.
    _alto->adelante(0.0);
    // Gives the new effect its values now, so the card is not seen for an instant opaque and in
    // its final place.
    aplicarEntrada();
    colocar();
    updateGeometry();
}

int MarcoAviso::altoObjetivo(int ancho) const
{
    if (!_tarjeta)
        return 0;
    // Before the first layout the width can be 0, for which a wrapped height means nothing; the
    // size hint serves until then.
    const int alto = _tarjeta->hasHeightForWidth() && ancho > 0 ? _tarjeta->heightForWidth(ancho)
                                                                : _tarjeta->sizeHint().height();
    return alto + margenInferior;
}

int MarcoAviso::altoVisto(int ancho) const
{
    const double v = _alto->valorCurvado();
    // The target is recalculated on every call, so a card that changes height halfway bends the
    // path without restarting it. From 0 towards 100 at v = 0.25 it gives 25; a new card set at
    // that moment would start from 25.
    return qRound(_desde + (altoObjetivo(ancho) - _desde) * v);
}

double MarcoAviso::opacidadEntrada() const
{
    return _tarjeta && _efecto ? _efecto->opacidad() : 1.0;
}

double MarcoAviso::desplazamientoEntrada() const
{
    return _tarjeta && _efecto ? _efecto->desplazamiento().y() : 0.0;
}

bool MarcoAviso::animando() const
{
    return _alto->animando() || _entrada->animando();
}

QSize MarcoAviso::sizeHint() const
{
    return {_tarjeta ? _tarjeta->sizeHint().width() : 0, altoVisto(width())};
}

QSize MarcoAviso::minimumSizeHint() const
{
    // Asks for the visible height as a minimum too, so a tight layout cannot squash the notice,
    // while the width may shrink freely.
    return {0, altoVisto(width())};
}

bool MarcoAviso::event(QEvent* evento)
{
    // Sin disposición propia: la tarjeta que cambia de alto pedido solo avisa con esta petición.
    if (evento->type() == QEvent::LayoutRequest) {
        updateGeometry();
        colocar();
    }
    // The request still goes on to the base class; the frame only adds its own reaction.
    return QWidget::event(evento);
}

void MarcoAviso::resizeEvent(QResizeEvent*)
{
    colocar();
}

void MarcoAviso::colocar()
{
    // Anclada arriba con su alto entero: lo que aún no cabe queda recortado por el marco.
    if (_tarjeta)
        _tarjeta->setGeometry(0, 0, width(), std::max(0, altoObjetivo(width()) - margenInferior));
}

void MarcoAviso::aplicarEntrada()
{
    // Without an effect there is nothing to move: either the entrance has finished or the card
    // replaced one already in place.
    if (!_tarjeta || !_efecto)
        return;
    const double v = _entrada->valorCurvado();
    _efecto->setOpacidad(qBound(0.0, v, 1.0));
    // Negative is upwards: with subidaEntrada at 8 the card starts 8 px above its place, is 4
    // above at v = 0.5 and settles at 0.
    _efecto->setDesplazamiento(QPointF(0, -(1 - v) * subidaEntrada));
}
