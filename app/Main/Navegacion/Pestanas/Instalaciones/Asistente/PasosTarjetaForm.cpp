/*
 * Builds the step widgets of the installation wizard. A factory picks the step class, its
 * constructor lays out the cards from the state held by the TarjetaFormScreen, and refrescar()
 * later updates them in place. Edits go from a line edit into that shared state, and the screen's
 * own refrescar() is then called where other parts depend on the value. Location changes go
 * through the screen too, as callbacks. The remaining pieces are reusable: a field that draws its
 * focus and error, an animated check mark, a still map and an empty block. Constructors must
 * create their children before calling refrescar(), which dereferences them.
 */
#include "PasosTarjetaForm.h"

#include "BotonTarjetaForm.h"
#include "PasoAccesos.h"
#include "PasoAvisos.h"
#include "PasoEnlaces.h"
#include "PasoPlanificacion.h"
#include "ResumenTarjetaForm.h"
#include "SugerenciasClienteDropdown.h"
#include "TarjetaFormScreen.h"
#include "TokensAsistenteInstalacion.h"

#include "Diagrama/Mapa/CapaTeselasMapa.h"
#include "Kit/Asistente/CabeceraPasoAsistente.h"
#include "Kit/Asistente/NotaAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Plataforma/Mapa/VistaMapa.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TokensAI = TokensAsistenteInstalacion;

namespace PasosTarjetaFormInterno {

// Plain text is forced because QLabel otherwise guesses the format: a text that looks like markup
// would be rendered instead of shown as written.
QLabel* rotulo(const QString& texto, double px, QRgb color, int peso = 400, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(px, peso));
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(Tokens::css(color)));
    return l;
}

// The style hint backs up the family name: if the system has no font called "monospace", Qt still
// looks for a fixed-width one.
QFont fuenteMono(double px)
{
    QFont f = Tokens::fuente(px);
    f.setFamily(u"monospace"_s);
    f.setStyleHint(QFont::Monospace);
    return f;
}

// Icono de Material pintado a su tamaño.
class Glifo : public QWidget
{
public:
    Glifo(IconoMaterial icono, int px, QRgb color, QWidget* padre = nullptr)
        : QWidget(padre), _icono(icono), _px(px), _color(color)
    {
        setFixedSize(px, px);
        // Lets clicks on the icon reach the widget underneath, so an icon inside a clickable area
        // leaves no dead spot.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _icono.pintar(p, QRectF(rect()), _px, QColor::fromRgba(_color));
    }

private:
    IconoMaterial _icono;
    int _px;
    QRgb _color;
};

// La primera letra de cada frase, en mayúscula, cuando se acaba de teclear.
void capitalizarFrases(QLineEdit* campo)
{
    // Hooked to textEdited, which fires for user edits and not for setText(). The setText() below
    // therefore can't call this handler again.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& texto) {
        // Looks at the single character left of the cursor, the one just typed. After a paste that
        // is the last pasted character, so the sentences inside the pasted text are left alone.
        const int i = campo->cursorPosition() - 1;
        if (i < 0 || i >= texto.size() || !texto.at(i).isLower())
            return;
        // Walks back over spaces to the previous visible character. For "hola. e", i is 6, the
        // space at 5 is skipped and j stops at the full stop, 4. With nothing but spaces before
        // the letter, j ends at -1, which counts as the start of a sentence.
        int j = i - 1;
        while (j >= 0 && texto.at(j).isSpace())
            --j;
        const bool empieza = j < 0 || texto.at(j) == u'.' || texto.at(j) == u'!' || texto.at(j) == u'?';
        // The second test demands at least one space after the punctuation. In "a.b", j is 1 and i
        // is 2, so the letter stays lower case, which keeps abbreviations and domain-like names
        // intact.
        if (!empieza || (j >= 0 && j == i - 1))
            return;
        QString nuevo = texto;
        nuevo[i] = texto.at(i).toUpper();
        // setText() sends the cursor to the end, so its position is saved first and restored
        // afterwards. Replacing one QChar with another keeps the length, so the old position is
        // still valid.
        const int cursor = campo->cursorPosition();
        campo->setText(nuevo);
        campo->setCursorPosition(cursor);
    });
}

// ── Paso de datos ─────────────────────────────────────────────────────────────────────────────────────

class PasoDatos : public PasoTarjetaWidget
{
public:
    // Lays out the name, client and cloud fields with their initial values from the state.
    // refrescar() runs last because it uses _nombre, _cloud and _marca, and those pointers have no
    // value until this constructor sets them.
    explicit PasoDatos(TarjetaFormScreen* a) : PasoTarjetaWidget(a, Paso::datos)
    {
        auto& e = estado();
        auto* campos = new QWidget;
        auto* col = new QVBoxLayout(campos);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(14);
        _nombre = new CampoTarjetaForm(u"Nombre de la instalación *"_s, u"Ej: Edificio Norte, Toledo"_s,
                                       IconoMaterial(0xe892));
        _nombre->editor()->setObjectName(u"campoNombreInstalacion"_s);
        _nombre->editor()->setFont(Tokens::fuente(15));
        // The text is loaded before textChanged is connected. In the other order, loading it would
        // write back to the state and ask the screen to refresh while _cloud and _marca don't
        // exist yet.
        _nombre->editor()->setText(e.nombre);
        capitalizarFrases(_nombre->editor());
        connect(_nombre->editor(), &QLineEdit::textChanged, this, [a](const QString& t) {
            a->estado().nombre = t;
            a->refrescar();
        });
        col->addWidget(_nombre);
        // En un alta, el foco que recibe el asistente (al acabar de abrirse) es del nombre.
        if (!e.editando())
            a->setFocusProxy(_nombre->editor());
        _cliente = new CampoTarjetaForm(u"Cliente"_s, u"Empieza a escribir para ver sugerencias"_s,
                                        IconoMaterial(0xe7fd));
        _cliente->editor()->setObjectName(u"campoClienteInstalacion"_s);
        _cliente->editor()->setText(e.cliente);
        // Stores the text without asking for a refresh, since refrescar() in this step reads
        // nothing that depends on the client.
        connect(_cliente->editor(), &QLineEdit::textChanged, this,
                [a](const QString& t) { a->estado().cliente = t; });
        col->addWidget(_cliente);
        if (!e.soloLectura()) {
            // The suggestion callback may run long after this point, so it holds a QPointer: if
            // the controller has been destroyed, it becomes null and the callback returns an empty
            // list.
            QPointer<TarjetaFormController> controlador(a->controlador());
            new SugerenciasCliente(
                _cliente->editor(),
                [controlador] { return controlador ? controlador->clientesPrevios() : QStringList{}; }, this);
        }
        columna()->addWidget(new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {campos}));

        auto* vinculo = new QWidget;
        auto* v = new QVBoxLayout(vinculo);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(12);
        auto* explicacion =
            rotulo(u"Es el identificador del equipo en el cloud de Dravium. Con él se leen las "
                   u"alarmas, los controles y las gráficas de la instalación. Puedes dejarlo "
                   u"vacío y añadirlo más adelante."_s,
                   12.5, TokensAI::textoExplicacion);
        explicacion->setWordWrap(true);
        v->addWidget(explicacion);
        // Created without a parent because the field below takes it as its suffix and reparents it
        // into its box. This has to happen before refrescar() calls setVisible() on it, which
        // would otherwise show it as a separate window.
        _marca = new MarcaUuidValido;
        _cloud = new CampoTarjetaForm(u"Identificador en cloud"_s, u"7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36"_s,
                                      IconoMaterial(0xe90d), true, _marca);
        _cloud->editor()->setObjectName(u"campoCloudInstalacion"_s);
        _cloud->editor()->setText(e.cloud);
        connect(_cloud->editor(), &QLineEdit::textChanged, this, [a](const QString& t) {
            // Compared with the old state before it is overwritten. Adding a trailing space stores
            // the raw text but triggers no refresh, because validity and the mark are judged on
            // the trimmed identifier.
            const bool cambia = t.trimmed() != a->estado().cloud.trimmed();
            a->estado().cloud = t;
            if (cambia)
                a->refrescar();
        });
        v->addWidget(_cloud);
        columna()->addWidget(new TarjetaAsistente(u"Vínculo con el cloud"_s, IconoMaterial(0xe2bd),
                                                  std::nullopt, {}, {vinculo}));
        columna()->addStretch(1);
        refrescar();
    }

    // Recomputes the errors and the mark from the state without touching the text of the fields,
    // so the cursor and the focus survive a refresh made while typing.
    void refrescar() override
    {
        const auto& e = estado();
        // El nombre vacío no es error hasta que se ha pasado por otro paso; el identificador, siempre.
        _nombre->setError(e.visitados().size() > 1 ? e.errorNombre() : std::nullopt);
        _cloud->setError(e.errorCloud());
        const QString c = e.cloud.trimmed();
        // Emptiness is tested apart because the identifier is optional: an empty field shows no
        // mark, whatever esUuidValido() answers for it.
        _marca->setVisible(!c.isEmpty() && EstadoTarjetaForm::esUuidValido(c));
    }

protected:
    // Moves the focus to the name the first time the step is shown in a new installation. The flag
    // is also set when editing, so later show events, such as coming back to a hidden step, don't
    // take the focus away from where the user left it.
    void showEvent(QShowEvent* evento) override
    {
        PasoTarjetaWidget::showEvent(evento);
        if (!_enfocado && !estado().editando())
            _nombre->editor()->setFocus(Qt::OtherFocusReason);
        _enfocado = true;
    }

private:
    CampoTarjetaForm* _nombre;
    CampoTarjetaForm* _cliente;
    CampoTarjetaForm* _cloud;
    MarcaUuidValido* _marca;
    bool _enfocado = false;
};

// ── Paso de ubicación ─────────────────────────────────────────────────────────────────────────────────

// La zona vacía entera abre el mapa.
class UbicacionVacia : public QWidget
{
public:
    // The callback must not be empty, because both the button and the click on the area call it
    // without checking.
    UbicacionVacia(std::function<void()> alPulsar) : _alPulsar(std::move(alPulsar))
    {
        setObjectName(u"ubicacionVacia"_s);
        setCursor(Qt::PointingHandCursor);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(24, 32, 24, 32);
        col->setSpacing(6);
        auto* disco = new DiscoIcono(IconoMaterial(0xe567), this);
        col->addWidget(disco, 0, Qt::AlignHCenter);
        col->addSpacing(8);
        col->addWidget(rotulo(u"Sin ubicación todavía"_s, 15, TokensAI::tituloVacio, 700, this), 0,
                       Qt::AlignHCenter);
        col->addWidget(rotulo(u"Marca el punto exacto en el mapa"_s, 13, TokensAI::textoVacio, 400, this), 0,
                       Qt::AlignHCenter);
        col->addSpacing(12);
        auto* elegir = new BotonTarjetaForm(u"Elegir en el mapa"_s, IconoMaterial(0xe55b),
                                            BotonTarjetaForm::Estilo::lleno, TokensAI::marca, this);
        // The button accepts its own mouse events, so a click on it doesn't also reach
        // mouseReleaseEvent() of the area and the action runs once.
        connect(elegir, &QAbstractButton::clicked, this, [this] { _alPulsar(); });
        col->addWidget(elegir, 0, Qt::AlignHCenter);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Requires the release to fall inside the area, so pressing, dragging out and letting go
        // cancels the click. Clicks on the disc and the labels arrive here as well, since those
        // don't consume them.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            _alPulsar();
    }

private:
    // Disco tintado de 72 px con el icono rojo.
    class DiscoIcono : public QWidget
    {
    public:
        DiscoIcono(IconoMaterial icono, QWidget* padre) : QWidget(padre), _icono(icono)
        {
            setFixedSize(72, 72);
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(TokensAI::marca, 0.08));
            p.drawEllipse(QRectF(rect()));
            _icono.pintar(p, QRectF(rect()), 34, QColor::fromRgba(TokensAI::marca));
        }

    private:
        IconoMaterial _icono;
    };

    std::function<void()> _alPulsar;
};

// Shows either the empty area or the map with its row of coordinates and buttons, and swaps one
// for the other inside a fixed card when the point in the state changes.
class PasoUbicacion : public PasoTarjetaWidget
{
public:
    explicit PasoUbicacion(TarjetaFormScreen* a) : PasoTarjetaWidget(a, Paso::ubicacion)
    {
        // The card wraps this container, which stays for the life of the step. refrescar()
        // replaces just the contents of _capa, so the card and the note below are never rebuilt.
        _interior = new QWidget;
        _capa = new QVBoxLayout(_interior);
        _capa->setContentsMargins(0, 0, 0, 0);
        _capa->setSpacing(0);
        columna()->addWidget(new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {_interior},
                                                  QMargins(0, 0, 0, 0)));
        columna()->addWidget(
            new NotaAsistente(IconoMaterial(0xe88e),
                              u"La ubicación sitúa la instalación en el mapa de Inicio y permite filtrarla "
                              u"por provincia en Mis Instalaciones."_s));
        columna()->addStretch(1);
        refrescar();
    }

    void refrescar() override
    {
        const auto punto = estado().ubicacion;
        // Rebuilding would recreate the map, so an unchanged point returns early. _construido is
        // needed for the first call: _mostrado starts out empty, which equals "no location", and
        // without the flag a new installation would never get its empty area.
        if (_construido && punto == _mostrado)
            return;
        _construido = true;
        _mostrado = punto;
        while (QLayoutItem* item = _capa->takeAt(0)) {
            if (QWidget* w = item->widget())
                w->deleteLater();
            delete item;
        }
        TarjetaFormScreen* a = _asistente;
        if (!punto) {
            _capa->addWidget(new UbicacionVacia([a] { a->abrirSelectorUbicacion(); }));
            return;
        }
        // Zoom 15 and radius 0. With no radius MiniMapa sets no mask, and a click on the map opens
        // the same selector as the "Cambiar" button.
        auto* mapa = new MiniMapa(*punto, 15, 0, [a] { a->abrirSelectorUbicacion(); });
        mapa->vista()->setObjectName(u"miniMapaUbicacion"_s);
        mapa->setFixedHeight(300);
        _capa->addWidget(mapa);
        auto* fila = new QWidget;
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(16, 12, 16, 12);
        h->setSpacing(10);
        h->addWidget(new Glifo(IconoMaterial(0xe55f), 20, TokensAI::ubicacionFijada));
        auto* coordenadas = rotulo(textoCoordenadas(*punto, 5), 13, TokensAI::textoCampo);
        coordenadas->setObjectName(u"coordenadasUbicacion"_s);
        // Replaces the font set by rotulo() with the monospaced one, so the digits keep a constant
        // width.
        coordenadas->setFont(fuenteMono(13));
        h->addWidget(coordenadas, 1);
        auto* quitar = new BotonTarjetaForm(u"Quitar"_s, IconoMaterial(0xe872),
                                            BotonTarjetaForm::Estilo::texto, TokensAI::quitar);
        connect(quitar, &QAbstractButton::clicked, this, [a] { a->quitarUbicacion(); });
        h->addWidget(quitar);
        auto* cambiar = new BotonTarjetaForm(u"Cambiar"_s, IconoMaterial(0xe568),
                                             BotonTarjetaForm::Estilo::lleno, TokensAI::marca);
        connect(cambiar, &QAbstractButton::clicked, this, [a] { a->abrirSelectorUbicacion(); });
        h->addWidget(cambiar);
        _capa->addWidget(fila);
    }

private:
    QWidget* _interior;
    QVBoxLayout* _capa;
    bool _construido = false;
    std::optional<PosicionGeo> _mostrado;
};

// ── Pasos que aún no se rellenan aquí ─────────────────────────────────────────────────────────────────

class PasoPendiente : public PasoTarjetaWidget
{
public:
    // Doesn't override refrescar(), so the empty version in the base class applies: the block
    // depends on nothing in the state.
    PasoPendiente(TarjetaFormScreen* a, Paso paso) : PasoTarjetaWidget(a, paso)
    {
        auto* bloque = bloqueVacioAsistente(IconoMaterial(0xe889),
                                            u"Este paso todavía no se puede completar desde el asistente."_s,
                                            u"Aún no disponible"_s);
        bloque->setObjectName(u"pasoPendiente"_s);
        columna()->addWidget(new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {bloque}));
        columna()->addStretch(1);
    }
};

} // namespace PasosTarjetaFormInterno

// Leaves the step header as the first item of the column, and subclasses append their cards below
// it. The number shown is the enum value plus one, so reordering Paso changes what the user reads.
PasoTarjetaWidget::PasoTarjetaWidget(TarjetaFormScreen* asistente, Paso paso, QWidget* padre)
    : QWidget(padre), _asistente(asistente), _paso(paso), _columna(new QVBoxLayout(this))
{
    _columna->setContentsMargins(0, 0, 0, 0);
    _columna->setSpacing(14);
    _columna->addWidget(new CabeceraPasoAsistente(EstadoTarjetaForm::asistente(paso),
                                                  static_cast<int>(paso) + 1, EstadoTarjetaForm::totalPasos));
}

// Returns a mutable reference to the state reached through the screen, not a copy, so a write from
// one step is seen by the others. The screen must be non-null and outlive the step.
EstadoTarjetaForm& PasoTarjetaWidget::estado() const
{
    return _asistente->estado();
}

// Returns a new widget without a parent, so the caller has to place it or delete it. A step with
// no case of its own falls through to PasoPendiente instead of returning null.
PasoTarjetaWidget* PasoTarjetaWidget::crear(TarjetaFormScreen* asistente, Paso paso)
{
    using namespace PasosTarjetaFormInterno;
    switch (paso) {
    case Paso::datos:
        return new PasoDatos(asistente);
    case Paso::ubicacion:
        return new PasoUbicacion(asistente);
    case Paso::planificacion:
        return new PasoPlanificacion(asistente);
    case Paso::enlaces:
        return new PasoEnlaces(asistente);
    case Paso::controles:
        return new PasoControles(asistente);
    case Paso::accesos:
        return new PasoAccesos(asistente);
    case Paso::avisos:
        return new PasoAvisos(asistente);
    case Paso::resumen:
        return new PasoResumen(asistente);
    default:
        break;
    }
    return new PasoPendiente(asistente, paso);
}

// ── Campo ─────────────────────────────────────────────────────────────────────────────────────────────

CampoTarjetaForm::CampoTarjetaForm(QString etiqueta, QString pista, IconoMaterial icono, bool mono,
                                   QWidget* sufijo, QWidget* padre)
    : QWidget(padre)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    _etiqueta = PasosTarjetaFormInterno::rotulo(etiqueta, 13.5, TokensAI::etiquetaCampo, 500, this);
    col->addWidget(_etiqueta);
    _caja = new QWidget(this);
    _caja->setObjectName(u"cajaCampo"_s);
    // Needed for a plain QWidget to paint the style sheet background. The object name above is the
    // selector used in pintarEstado(), which keeps the border and the rounded corners from
    // spreading to the icon, the editor and the suffix.
    _caja->setAttribute(Qt::WA_StyledBackground);
    auto* h = new QHBoxLayout(_caja);
    h->setContentsMargins(12, 4, 12, 4);
    h->setSpacing(10);
    h->addWidget(new PasosTarjetaFormInterno::Glifo(icono, 20, TokensAI::iconoCampo, _caja));
    _editor = new QLineEdit(_caja);
    _editor->setFrame(false);
    _editor->setPlaceholderText(pista);
    _editor->setFont(mono ? PasosTarjetaFormInterno::fuenteMono(13) : Tokens::fuente(14));
    _editor->setMinimumHeight(40);
    QPalette pal = _editor->palette();
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(TokensAI::pistaCampo));
    pal.setColor(QPalette::Text, QColor::fromRgba(TokensAI::textoCampo));
    pal.setColor(QPalette::Base, Qt::transparent);
    // The text and placeholder colours come from this palette, because the sheet below clears the
    // background and the border and sets no colour.
    _editor->setPalette(pal);
    _editor->setStyleSheet(u"QLineEdit { background: transparent; border: none; }"_s);
    // Focus changes happen in the inner editor, not in this widget, so they are watched with a
    // filter.
    _editor->installEventFilter(this);
    h->addWidget(_editor, 1);
    if (sufijo) {
        sufijo->setParent(_caja);
        h->addWidget(sufijo);
    }
    col->addWidget(_caja);
    _error = PasosTarjetaFormInterno::rotulo(QString(), 12, TokensAI::errorCampo, 500, this);
    _error->setObjectName(u"errorCampo"_s);
    // The explicit hide() makes the label stay hidden when the field itself is shown, and it is
    // also what error() reads as "no error".
    _error->hide();
    col->addWidget(_error);
    // Must come last, as it reads the editor and the error label and styles the box and the
    // caption.
    pintarEstado();
}

// An empty optional clears the error, while an empty string still counts as one. The comparison is
// made before touching the label because error() reads its value from it.
void CampoTarjetaForm::setError(const std::optional<QString>& e)
{
    const bool cambia = error() != e;
    _error->setText(e.value_or(QString()));
    _error->setVisible(e.has_value());
    // Restyling is skipped when nothing changed, which matters because steps call this on every
    // refresh, even for each key typed.
    if (cambia)
        pintarEstado();
}

std::optional<QString> CampoTarjetaForm::error() const
{
    // isHidden() reports the label's own flag and not whether it is on screen, so the error is
    // kept while the step or its window isn't visible. isVisible() would lose it there.
    if (_error->isHidden())
        return std::nullopt;
    return _error->text();
}

bool CampoTarjetaForm::conFoco() const
{
    return _editor->hasFocus();
}

bool CampoTarjetaForm::eventFilter(QObject* objeto, QEvent* evento)
{
    // Qt updates the focus widget before delivering these events, so hasFocus() already gives the
    // new answer. The event is passed on afterwards and the editor handles it as usual.
    if (objeto == _editor && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        pintarEstado();
    return QWidget::eventFilter(objeto, evento);
}

// Derives the border from two independent flags. Focus sets the width, 1.5 px against 1 px, and an
// error sets the colour, which drops to 60 % opacity without focus. With both, the error colour
// wins over the brand one. The caption follows the focus alone.
void CampoTarjetaForm::pintarEstado()
{
    const bool foco = _editor->hasFocus();
    const bool conError = !_error->isHidden();
    QString borde;
    if (conError && foco)
        borde = u"1.5px solid %1"_s.arg(Tokens::css(TokensAI::errorCampo));
    else if (conError)
        borde = u"1px solid %1"_s.arg(Tokens::css(Tokens::conAlfa(TokensAI::errorCampo, 0.6).rgba()));
    else if (foco)
        borde = u"1.5px solid %1"_s.arg(Tokens::css(TokensAI::marca));
    else
        borde = u"1px solid %1"_s.arg(Tokens::css(TokensAI::bordeCampo));
    _caja->setStyleSheet(u"#cajaCampo { background: %1; border: %2; border-radius: 12px; }"_s.arg(
        Tokens::css(TokensAI::fondoCampo), borde));
    _etiqueta->setStyleSheet(u"color: %1; background: transparent;"_s.arg(
        Tokens::css(foco ? TokensAI::marca : TokensAI::etiquetaCampo)));
}

// ── Marca del identificador ───────────────────────────────────────────────────────────────────────────

MarcaUuidValido::MarcaUuidValido(QWidget* padre) : QWidget(padre), _escala(new Animacion(220ms, this))
{
    setObjectName(u"marcaUuidValido"_s);
    setFixedSize(20, 20);
    _escala->setCurva(Curva::salidaAtras());
    _escala->setCurvaInversa(Curva::entradaCubica());
    connect(_escala, &Animacion::cambiado, this, [this] { update(); });
}

// The widget is never really hidden, so isVisible() says nothing about the identifier: marcada()
// gives that answer. hide() and show() end up here as well, because both call setVisible().
void MarcaUuidValido::setVisible(bool visible)
{
    // Sigue en el diseño (sin saltos del campo) y entra o sale escalándose.
    QWidget::setVisible(true);
    // Repeated calls with the same value, as refreshes make, must not restart the animation.
    if (visible == _marcada)
        return;
    _marcada = visible;
    if (visible)
        _escala->adelante();
    else
        _escala->atras();
}

// Cuts off negative values that a curve might give near its start. Values above 1 pass through, so
// a curve that overshoots can briefly draw the mark larger.
double MarcaUuidValido::escala() const
{
    return std::max(0.0, _escala->valorCurvado());
}

void MarcaUuidValido::paintEvent(QPaintEvent*)
{
    const double e = escala();
    if (e <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre before scaling and back afterwards. Scaling alone would make
    // the mark grow from its top left corner.
    p.translate(rect().center());
    p.scale(e, e);
    p.translate(-rect().center());
    Iconos::checkCirculo.pintar(p, QRectF(rect()), 20, QColor::fromRgba(TokensAI::marcaValida));
}

// ── Mapa pequeño ──────────────────────────────────────────────────────────────────────────────────────

QWidget* chinchetaAsistente(int lado, int icono, QWidget* padre)
{
    // `lado` is the side of the square widget and `icono` the size in pixels at which the glyph is
    // painted, not an icon code. With 40 and 36 the glyph is slightly smaller than its box.
    class Chincheta : public QWidget
    {
    public:
        Chincheta(int lado, int icono, QWidget* padre) : QWidget(padre), _icono(icono)
        {
            setFixedSize(lado, lado);
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            IconoMaterial(0xe55f).pintar(p, QRectF(rect()), _icono, QColor::fromRgba(TokensAI::marca));
        }

    private:
        int _icono;
    };
    return new Chincheta(lado, icono, padre);
}

// Taking the callback as empty is valid: the map then ignores clicks and keeps the normal cursor,
// which is how the summary uses it.
MiniMapa::MiniMapa(PosicionGeo punto, double zoom, double radio, std::function<void()> alPulsar,
                   QWidget* padre)
    : QWidget(padre), _vista(new VistaMapa(this)), _radio(radio), _alPulsar(std::move(alPulsar))
{
    _vista->setPlantilla(PlantillaTeselas(plantillaTeselasMapa()));
    _vista->setColorFondo(QColor::fromRgba(TokensAI::fondoMapa));
    _vista->moverA(punto, zoom);
    // Sin gestos: la vista no recibe el puntero, y la rueda sigue hacia la columna que se desplaza.
    _vista->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Dentro de la aparición suave de un bloque (un efecto gráfico) una vista opaca a medio recortar por el
    // borde de la columna dejaba sin pintar su trozo visible: se pinta con lo de debajo.
    _vista->setAttribute(Qt::WA_OpaquePaintEvent, false);
    _vista->installEventFilter(this);
    auto* pin = chinchetaAsistente(40, 36, _vista);
    // The pin is pinned to the same point the view is centred on. In its offset, x = 20 is half of
    // the 40 px side, so changing the size of the pin means changing this pair as well.
    _vista->setMarcadores({VistaMapa::Marcador{pin, punto, QPointF(20, 37)}});
    if (_alPulsar)
        setCursor(Qt::PointingHandCursor);
}

void MiniMapa::mouseReleaseEvent(QMouseEvent* evento)
{
    // The view is transparent to the mouse, so its clicks arrive here. As in the empty area, a
    // release outside the widget does nothing.
    if (_alPulsar && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        _alPulsar();
}

void MiniMapa::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // No layout manages the view, so its size is set by hand. The mask is rebuilt with it, because
    // a mask made for the old size would cut off or leave square corners at the new one.
    _vista->setGeometry(rect());
    if (_radio > 0) {
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), _radio, _radio);
        _vista->setMask(QRegion(forma.toFillPolygon().toPolygon()));
    }
}

bool MiniMapa::eventFilter(QObject* objeto, QEvent* evento)
{
    // La rueda no mueve el mapa pequeño.
    if (objeto == _vista && evento->type() == QEvent::Wheel) {
        // Both lines are needed: returning true stops the view from handling the wheel, and
        // leaving the event ignored makes Qt offer it to the parents, so the column scrolls.
        evento->ignore();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// ── Bloques ───────────────────────────────────────────────────────────────────────────────────────────

QWidget* bloqueVacioAsistente(IconoMaterial icono, const QString& texto, const QString& titulo)
{
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 24, 16, 24);
    col->setSpacing(6);
    col->addWidget(new PasosTarjetaFormInterno::Glifo(icono, 30, TokensAI::iconoVacio, w), 0,
                   Qt::AlignHCenter);
    col->addSpacing(4);
    col->addWidget(PasosTarjetaFormInterno::rotulo(titulo, 14, TokensAI::tituloVacio, 600, w), 0,
                   Qt::AlignHCenter);
    auto* t = PasosTarjetaFormInterno::rotulo(texto, 12.5, TokensAI::textoVacio, 400, w);
    t->setWordWrap(true);
    t->setAlignment(Qt::AlignHCenter);
    col->addWidget(t);
    return w;
}

// QString::number() ignores the locale, so the decimal mark is a point and can't be confused with
// the separating comma. With 5 decimals, latitude 40.4167754 and longitude -3.7037902 give
// "40.41678, -3.70379".
QString textoCoordenadas(const PosicionGeo& punto, int decimales)
{
    return QString::number(punto.latitud, 'f', decimales) + u", "_s +
           QString::number(punto.longitud, 'f', decimales);
}
