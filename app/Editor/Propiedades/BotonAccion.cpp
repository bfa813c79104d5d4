/*
 * Builds the rows of the properties panel that decide what a diagram button does when pressed: go
 * to a screen, go back or open a file, with an optional password. State travels one way: fijar
 * pushes the current value and its callbacks into a widget, a user's change leaves through the
 * callback as a new value, and the stored value only changes with the next fijar. SeccionComoBoton
 * is the outer widget, and its rows hold the on/off switch, SelectorAccion (with ArchivoDeBoton
 * inside) and SeccionContrasena. Height changes are animated by fixing the widget's height step by
 * step and releasing it at the end. The upload and password coroutines check a QPointer after
 * waiting, because the widget may be gone by then.
 */
#include "BotonAccion.h"

#include "CamposPropiedades.h"
#include "ContrasenaDialogo.h"
#include "FilasTipo.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Pintores/AnilloProgresoPainter.h"
#include "Kit/Tokens.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Vivo/Visor/ArchivoBotonVisor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace BotonAccionInterno {

namespace T = TokensPropiedades;

constexpr IconoMaterial icFlecha{0xe5c8};         // arrow_forward
constexpr IconoMaterial icVolver{0xe166};         // undo
constexpr IconoMaterial icDocumento{0xe873};      // description
constexpr IconoMaterial icAviso{0xe002};          // warning
constexpr IconoMaterial icSubir{0xe2c6};          // file_upload
constexpr IconoMaterial icAbrir{0xe89e};          // open_in_new
constexpr IconoMaterial icCambiar{0xe8d4};        // swap_horiz
constexpr IconoMaterial icCandado{0xe897};        // lock
constexpr IconoMaterial icLlave{0xe0da};          // vpn_key
constexpr IconoMaterial icCandadoAbierto{0xe898}; // lock_open
constexpr auto duracionAlto = 220ms;
constexpr auto duracionAviso = 200ms;
constexpr auto duracionFundido = 200ms;

// These are the values behind the dropdown's options: valorOpcionAccion writes them and
// accionElegida reads them back, so both must agree. The prefix keeps screens apart from the fixed
// options: a screen with id "volver" becomes "pantalla:volver" and can't be taken for going back.
const QString volverAtras = u"volver"_s;
const QString abrirArchivo = u"archivo"_s;
const QString prefijoPantalla = u"pantalla:"_s;

// Un botón de texto con su icono delante, en el acento (la acción de peligro también: es el color de la
// marca).
class BotonTextoAccion final : public QAbstractButton
{
public:
    BotonTextoAccion(IconoMaterial icono, QString texto, QWidget* padre = nullptr)
        : QAbstractButton(padre), _icono(icono)
    {
        // The QAbstractButton constructor takes only a parent, so the text is set here; sizeHint
        // and paintEvent read it back through text().
        setText(std::move(texto));
        setFont(Tokens::fuente(12.5, 600));
        setCursor(Qt::PointingHandCursor);
        // paintEvent picks its background with underMouse(), so the widget needs this attribute to
        // be repainted when the pointer enters or leaves.
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override
    {
        // The width matches what paintEvent lays out: 6 of margin, 16 of icon and 6 of gap put the
        // text at 28, and the remaining 6 are the right margin. A text 40 wide gives 74, with the
        // text running from 28 to 68. Change both places together.
        return {QFontMetrics(font()).horizontalAdvance(text()) + 16 + 6 + 12, 30};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(T::acento, 0.06));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const QColor color = QColor::fromRgba(T::acento);
        _icono.pintar(p, QRectF(6, 0, 16, height()), 16, color);
        p.setPen(color);
        p.setFont(font());
        p.drawText(QRectF(6 + 16 + 6, 0, width() - 28, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    IconoMaterial _icono;
};

// El anillo de 18 que gira mientras se sube.
class AnilloSubida final : public QWidget
{
public:
    explicit AnilloSubida(QWidget* padre = nullptr) : QWidget(padre), _giro(new Animacion(900ms, this))
    {
        setFixedSize(18, 18);
        // The painting reads the animation's value directly, so each step only has to ask for a
        // repaint.
        connect(_giro, &Animacion::cambiado, this, [this] { update(); });
    }
    void girar(bool si)
    {
        if (si)
            _giro->repetir(false);
        else
            _giro->detener();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre for the rotation and then back, so the ring turns in
        // place instead of around its top left corner. A value of 0.25 gives a turn of 90 degrees.
        // The arc itself keeps the same size; only the angle moves.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(360.0 * _giro->valor());
        p.translate(-width() / 2.0, -height() / 2.0);
        AnilloProgresoPainter(0.3, QColor::fromRgba(T::acento)).pintar(p, QSizeF(size()));
    }

private:
    Animacion* _giro;
};

QLabel* glifoAccion(IconoMaterial icono, int tamano, QRgb color)
{
    auto* l = new QLabel(QString(QChar(icono.codigo())));
    l->setFont(IconoMaterial::fuente(tamano));
    Propiedades::colorEtiqueta(l, color);
    l->setFixedSize(tamano + 2, tamano + 2);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Shared by CajaTenida and ArchivoDeBoton. It opens its own painter on the widget, so it must be
// called from that widget's paintEvent and with no other painter active on it. Without a border
// the pen is switched off, since QPainter would otherwise draw an outline with its default one.
void pintarCajaBoton(QWidget* w, QColor relleno, std::optional<QColor> borde)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(relleno);
    if (borde)
        p.setPen(QPen(*borde, 1));
    else
        p.setPen(Qt::NoPen);
    // A pen 1 wide is drawn half to each side of the path. Insetting by 0.5 keeps the whole
    // outline inside the widget: at 100 by 40 the path runs from 0.5 to 99.5 and from 0.5 to 39.5.
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// Una caja de esquinas de 12 pintada detrás de sus hijos.
class CajaTenida final : public QWidget
{
public:
    CajaTenida(QColor relleno, std::optional<QColor> borde, QWidget* padre = nullptr)
        : QWidget(padre), _relleno(relleno), _borde(borde)
    {}

protected:
    void paintEvent(QPaintEvent*) override { pintarCajaBoton(this, _relleno, _borde); }

private:
    QColor _relleno;
    std::optional<QColor> _borde;
};

// Translates an action into the value of its dropdown option. A screen counts only if it is still
// in the list; with no target, or one that has been removed, the result is empty and
// SelectorAccion::fijar leaves nothing selected.
QString valorOpcionAccion(const AccionBoton& a, const QList<Propiedades::DestinoAccion>& pantallas)
{
    switch (a.tipo()) {
    case TipoAccionBoton::volver:
        return volverAtras;
    case TipoAccionBoton::abrirArchivo:
        return abrirArchivo;
    case TipoAccionBoton::irAPantalla:
        break;
    }
    for (const auto& p : pantallas)
        if (a.pantallaId() && p.id == *a.pantallaId())
            return prefijoPantalla + p.id;
    return {};
}

} // namespace BotonAccionInterno

// ─── Sin widgets ───────────────────────────────────────────────────────────────────────────────

AccionBoton Propiedades::accionNuevaBoton()
{
    using namespace BotonAccionInterno;
    // A new action goes to a screen but has none chosen yet, so avisoAccion returns its "Sin
    // destino" text for it until the user picks one.
    return AccionBoton(TipoAccionBoton::irAPantalla, std::nullopt, std::nullopt, ModoVisorArchivo::diagrama);
}

// Returns the warning to show, or nullopt when the action can do something. A screen id that is
// set but missing from the list gets the same warning as no id at all, so deleting the target
// screen brings the warning up. Going back needs no data and has no warning.
std::optional<QString> Propiedades::avisoAccion(const AccionBoton& accion,
                                                const QList<DestinoAccion>& pantallas)
{
    using namespace BotonAccionInterno;
    switch (accion.tipo()) {
    case TipoAccionBoton::irAPantalla:
        for (const auto& p : pantallas)
            if (accion.pantallaId() && p.id == *accion.pantallaId())
                return std::nullopt;
        return u"Sin destino: el botón no hará nada."_s;
    case TipoAccionBoton::abrirArchivo:
        if (!accion.archivo())
            return u"Sin archivo: el botón no hará nada."_s;
        return std::nullopt;
    case TipoAccionBoton::volver:
        break;
    }
    return std::nullopt;
}

// Joins the extension in capitals and, if the size is known, the readable size after a dot. An
// extension "pdf" with no size gives just "PDF", with no separator left hanging.
QString Propiedades::lineaArchivoBoton(const ArchivoBoton& archivo)
{
    using namespace BotonAccionInterno;
    QString r = archivo.extension().toUpper();
    if (archivo.tamano())
        r += u" · "_s + tamanoLegible(*archivo.tamano());
    return r;
}

// Turns the chosen option into a complete action. Choosing "Abrir archivo" keeps the file and
// viewer mode that the current action carries, while the other two choices start without a file
// and with the diagram mode.
AccionBoton Propiedades::accionElegida(const AccionBoton& actual, const QString& valor)
{
    using namespace BotonAccionInterno;
    if (valor == volverAtras)
        return AccionBoton(TipoAccionBoton::volver, std::nullopt, std::nullopt, ModoVisorArchivo::diagrama);
    if (valor == abrirArchivo)
        return AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt, actual.archivo(), actual.modoVisor());
    // Whatever is not one of the two fixed values is taken as a screen, and the 9 characters of
    // the prefix are cut off: "pantalla:p7" gives the id "p7". Callers must therefore pass only
    // values built by this file's options.
    return AccionBoton(TipoAccionBoton::irAPantalla, valor.mid(prefijoPantalla.size()), std::nullopt,
                       ModoVisorArchivo::diagrama);
}

// Lists the screens in the diagram's own order. A null controller, or one with no diagram loaded,
// gives an empty list, which leaves the selector with just its two fixed options.
QList<Propiedades::DestinoAccion> Propiedades::destinosAccion(const EditorDiagramaController* c)
{
    using namespace BotonAccionInterno;
    QList<DestinoAccion> r;
    if (!c || !c->diagrama())
        return r;
    for (const PantallaDiagrama& p : c->diagrama()->pantallas())
        r.append({p.id(), p.nombre()});
    return r;
}

// ─── ArchivoDeBoton ────────────────────────────────────────────────────────────────────────────

Propiedades::ArchivoDeBoton::ArchivoDeBoton(QWidget* padre)
    : QWidget(padre), _alto(new Animacion(BotonAccionInterno::duracionAlto, this))
{
    using namespace BotonAccionInterno;
    setObjectName(u"archivoDeBoton"_s);
    // Una columna y no una pila: la pila mide lo que el más alto de sus aspectos, aunque no se vea.
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(12, 12, 12, 12);
    pila->setSpacing(0);

    // Subiendo.
    auto* subiendo = new QWidget;
    auto* filaSubiendo = new QHBoxLayout(subiendo);
    filaSubiendo->setContentsMargins(0, 6, 0, 6);
    filaSubiendo->setSpacing(10);
    _anillo = new AnilloSubida;
    filaSubiendo->addWidget(_anillo);
    auto* textoSubiendo = etiquetaPanel(Tokens::fuente(12.5), T::secundario);
    textoSubiendo->setText(u"Subiendo archivo…"_s);
    filaSubiendo->addWidget(textoSubiendo, 1);
    pila->addWidget(subiendo);

    // Sin archivo.
    _botonSubir = new BotonContorno(icSubir, u"Subir archivo"_s);
    _botonSubir->setObjectName(u"subirArchivoBoton"_s);
    // _subir is a QCoro coroutine: it starts running at once and goes on after the task returned
    // here is dropped, so the click handler doesn't wait for the upload.
    _botonSubir->fijar([this] { _subir(); });
    pila->addWidget(_botonSubir);

    // Con archivo.
    auto* con = new QWidget;
    auto* columna = new QVBoxLayout(con);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(10);
    _iconoTipo = new QLabel;
    _iconoTipo->setFixedSize(36, 36);
    _iconoTipo->setAlignment(Qt::AlignCenter);
    _iconoTipo->setAutoFillBackground(true);
    {
        QPalette p = _iconoTipo->palette();
        p.setColor(QPalette::Window, QColor::fromRgba(Tokens::blanco));
        p.setColor(QPalette::WindowText, QColor::fromRgba(T::acento));
        _iconoTipo->setPalette(p);
        QFont f = IconoMaterial::fuente(20);
        _iconoTipo->setFont(f);
    }
    fila->addWidget(_iconoTipo, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    _nombre = etiquetaPanel(Tokens::fuente(13, 600), T::etiqueta);
    _nombre->setObjectName(u"nombreArchivoBoton"_s);
    _nombre->setWordWrap(true);
    _linea = etiquetaPanel(Tokens::fuente(11.5), T::secundario);
    _linea->setObjectName(u"lineaArchivoBoton"_s);
    textos->addWidget(_nombre);
    textos->addWidget(_linea);
    fila->addLayout(textos, 1);
    columna->addLayout(fila);
    auto* acciones = new QHBoxLayout;
    acciones->setSpacing(4);
    _abrir = new BotonTextoAccion(icAbrir, u"Abrir"_s);
    _abrir->setObjectName(u"abrirArchivoBoton"_s);
    _cambiar = new BotonTextoAccion(icCambiar, u"Cambiar archivo"_s);
    _cambiar->setObjectName(u"cambiarArchivoBoton"_s);
    acciones->addWidget(_abrir);
    acciones->addWidget(_cambiar);
    acciones->addStretch(1);
    columna->addLayout(acciones);
    pila->addWidget(con);
    // The indexes must match the numbers that aspecto() returns: 0 uploading, 1 without a file, 2
    // with a file. All three start hidden, and the mostrarAspecto call at the end of the
    // constructor shows the right one, so it has to come after every widget it touches exists.
    _aspectos[0] = subiendo;
    _aspectos[1] = _botonSubir;
    _aspectos[2] = con;
    for (QWidget* w : _aspectos)
        w->hide();

    // El alto va del que tenía al del aspecto nuevo (que puede cambiar mientras, con el ancho).
    connect(_alto, &Animacion::cambiado, this, [this](double t) {
        // Plain interpolation from the old height to the new one: from 52 to 112, a t of 0.5 gives
        // 82. The target is measured again at each step, so a change of width midway doesn't end
        // in a wrong height.
        setFixedHeight(int(std::lround(_altoDesde + (altoNatural() - _altoDesde) * t)));
    });
    connect(_alto, &Animacion::terminada, this, [this] {
        // setFixedHeight pinned both the minimum and the maximum. Both are released here, or the
        // box would stay at the last animated height and stop following its contents.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    });

    connect(_abrir, &QAbstractButton::clicked, this, [this] {
        if (_archivo && _abrirArchivo) {
            // The function is copied before the call because opening may lead back into fijar,
            // which replaces _abrirArchivo; running a std::function while it is being reassigned
            // would be undefined behaviour.
            const auto abrirlo = _abrirArchivo;
            abrirlo(*_archivo);
        }
    });
    connect(_cambiar, &QAbstractButton::clicked, this, [this] { _subir(); });
    mostrarAspecto();
}

Propiedades::ArchivoDeBoton::~ArchivoDeBoton() = default;

// Takes the file and all three callbacks anew on each call. An empty upload or open function is
// valid and disables its buttons. If an upload is running, the uploading view stays up, because
// aspecto() puts _subiendo before the file.
void Propiedades::ArchivoDeBoton::fijar(const std::optional<ArchivoBoton>& archivo, SubirArchivoBoton subirA,
                                        std::function<void(ArchivoBoton)> alCambiar, AbrirArchivoBoton abrirA)
{
    using namespace BotonAccionInterno;
    // The comparison has to happen before _archivo is overwritten. Only a different file on a
    // visible widget gets the cross-fade, so a refresh with the same data doesn't flicker.
    const bool cambia = archivo != _archivo;
    _archivo = archivo;
    _subirArchivo = std::move(subirA);
    _alCambiar = std::move(alCambiar);
    _abrirArchivo = std::move(abrirA);
    if (cambia && isVisible())
        FundidoCruzado::antesDeCambiar(this, duracionAlto);
    mostrarAspecto();
}

// Uploading wins over having a file, so replacing an existing file also shows the progress ring.
int Propiedades::ArchivoDeBoton::aspecto() const
{
    using namespace BotonAccionInterno;
    return _subiendo ? 0 : (_archivo ? 2 : 1);
}

// Brings the widgets into line with the current state. Texts, enabled buttons and the ring are
// refreshed before the early return, so a new file or new callbacks take effect even when the view
// stays the same; only a change of view reaches the height animation.
void Propiedades::ArchivoDeBoton::mostrarAspecto()
{
    using namespace BotonAccionInterno;
    if (_archivo) {
        _iconoTipo->setText(iconoArchivoBoton(*_archivo));
        // Dos líneas como mucho, cortado con "…".
        const QFontMetrics m(_nombre->font());
        // Before the first layout the label may have no useful width, so 200 stands in for a width
        // of zero and nothing goes below 60.
        const int ancho = std::max(60, _nombre->width() > 0 ? _nombre->width() : 200);
        QString nombre = _archivo->nombre();
        // Two lines are approximated as twice the width of one. With a label 200 wide, a name
        // longer than 400 is cut to 400 less one average character, which leaves some slack for
        // the word wrap. The tooltip keeps the full name.
        if (m.horizontalAdvance(nombre) > 2 * ancho)
            nombre = m.elidedText(nombre, Qt::ElideRight, 2 * ancho - m.averageCharWidth());
        _nombre->setText(nombre);
        _nombre->setToolTip(_archivo->nombre());
        _linea->setText(lineaArchivoBoton(*_archivo));
    }
    _botonSubir->setEnabled(static_cast<bool>(_subirArchivo));
    _cambiar->setEnabled(static_cast<bool>(_subirArchivo));
    _abrir->setEnabled(static_cast<bool>(_abrirArchivo));
    // The cast relies on the constructor having put an AnilloSubida in _anillo; no other type may
    // be stored there. Stopping the ring outside uploads avoids repaints of a hidden widget.
    static_cast<AnilloSubida*>(_anillo)->girar(_subiendo);
    const int nuevo = aspecto();
    if (nuevo == _aspectoMostrado)
        return;
    // There must be an earlier view and a real height to start from. While the widget is hidden or
    // still being built, the new view simply takes its place.
    const bool animar = _aspectoMostrado >= 0 && isVisible() && height() > 0;
    const int antes = height();
    for (int i = 0; i < 3; ++i)
        _aspectos[i]->setVisible(i == nuevo);
    _aspectoMostrado = nuevo;
    if (animar) {
        // The height is pinned to the old one before the layout reacts to the new view; otherwise
        // the panel would jump to the final size and then back to start the animation.
        _altoDesde = antes;
        setFixedHeight(antes);
        _alto->adelante(0.0);
    }
    updateGeometry();
}

// The height the contents ask for, whatever height the animation has fixed at the moment. The file
// name wraps, so the height depends on the width; without a width yet, the layout's size hint is
// used.
int Propiedades::ArchivoDeBoton::altoNatural() const
{
    if (hasHeightForWidth() && width() > 0)
        return heightForWidth(width());
    return QWidget::sizeHint().height();
}

QCoro::Task<> Propiedades::ArchivoDeBoton::_subir()
{
    using namespace BotonAccionInterno;
    // Only one upload at a time: a second click while one is running does nothing.
    if (_subiendo || !_subirArchivo)
        co_return;
    QPointer<ArchivoDeBoton> yo(this);
    // The function is copied into the coroutine so that a fijar during the upload can replace
    // _subirArchivo without touching the one in use.
    const SubirArchivoBoton subirlo = _subirArchivo;
    FundidoCruzado::antesDeCambiar(this, duracionAlto);
    _subiendo = true;
    mostrarAspecto();
    std::optional<ArchivoBoton> nuevo;
    {
        auto subida = subirlo();
        nuevo = co_await std::move(subida);
    }
    // The widget may have been destroyed during the wait, for example if the panel rebuilt its
    // rows. No member may be read before this check.
    if (!yo)
        co_return;
    _subiendo = false;
    FundidoCruzado::antesDeCambiar(this, duracionAlto);
    mostrarAspecto();
    // An empty result, with no file obtained, just returns to the earlier view. _archivo isn't
    // updated here: the new file goes out through the callback and comes back with fijar. The
    // callback is the one in force after the wait, copied because it may call fijar and replace
    // itself.
    if (nuevo && _alCambiar) {
        const auto alCambiar = _alCambiar;
        alCambiar(*nuevo);
    }
}

void Propiedades::ArchivoDeBoton::paintEvent(QPaintEvent*)
{
    using namespace BotonAccionInterno;
    pintarCajaBoton(this, QColor::fromRgba(T::fondoAyuda), std::nullopt);
}

// ─── SelectorAccion ────────────────────────────────────────────────────────────────────────────

Propiedades::SelectorAccion::SelectorAccion(QWidget* padre)
    : QWidget(padre), _accion(accionNuevaBoton()),
      _alto(new Animacion(BotonAccionInterno::duracionAlto, this))
{
    using namespace BotonAccionInterno;
    setObjectName(u"selectorAccion"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // An empty holder: the first fijar puts the dropdown row in it, and later ones swap the row
    // without disturbing the rest of the column.
    _filaDesplegable = new QWidget;
    auto* filaD = new QHBoxLayout(_filaDesplegable);
    filaD->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(_filaDesplegable);

    _parteArchivo = new QWidget;
    auto* parte = new QVBoxLayout(_parteArchivo);
    parte->setContentsMargins(0, 10, 0, 0);
    parte->setSpacing(10);
    _archivo = new ArchivoDeBoton;
    parte->addWidget(_archivo);
    // The control starts with an empty callback; fijar gives it the current mode and the real one
    // when the action opens a file.
    _modo = new Segmentado(QVariant::fromValue(int(ModoVisorArchivo::diagrama)),
                           {{QVariant::fromValue(int(ModoVisorArchivo::diagrama)), u"Diagrama"_s},
                            {QVariant::fromValue(int(ModoVisorArchivo::ventana)), u"Ventana"_s}},
                           {});
    _modo->setObjectName(u"modoVisorArchivo"_s);
    parte->addWidget(new Fila(u"Se abre en"_s, _modo));
    _ayudaModo = new Ayuda(QString());
    parte->addWidget(_ayudaModo);
    _parteArchivo->hide();
    columna->addWidget(_parteArchivo);

    _aviso = new QWidget;
    auto* filaAviso = new QHBoxLayout(_aviso);
    filaAviso->setContentsMargins(2, 8, 0, 0);
    filaAviso->setSpacing(6);
    filaAviso->addWidget(glifoAccion(icAviso, 14, T::acento), 0, Qt::AlignTop);
    _textoAviso = etiquetaPanel(Tokens::fuente(12), T::acento);
    _textoAviso->setObjectName(u"avisoAccion"_s);
    _textoAviso->setWordWrap(true);
    filaAviso->addWidget(_textoAviso, 1);
    _aviso->hide();
    columna->addWidget(_aviso);

    connect(_alto, &Animacion::cambiado, this, [this](double t) {
        // The target is read again at each step because the ArchivoDeBoton inside can be animating
        // its own height at the same time.
        const int hasta = QWidget::sizeHint().height();
        setFixedHeight(int(std::lround(_altoDesde + (hasta - _altoDesde) * t)));
    });
    connect(_alto, &Animacion::terminada, this, [this] {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    });
}

std::optional<QString> Propiedades::SelectorAccion::textoAviso() const
{
    using namespace BotonAccionInterno;
    return _avisoActual;
}

// Refreshes everything from the given action. The previous height, file part and warning are saved
// first, since the end of the method compares them with the new ones to decide whether to animate.
void Propiedades::SelectorAccion::fijar(const AccionBoton& accion, const QList<DestinoAccion>& pantallas,
                                        const QString& actual, std::function<void(AccionBoton)> alCambiar,
                                        SubirArchivoBoton subirA, AbrirArchivoBoton abrirA)
{
    using namespace BotonAccionInterno;
    const int antes = height();
    const bool conArchivoAntes = _conArchivo;
    const std::optional<QString> avisoAntes = _avisoActual;
    _accion = accion;
    _alCambiar = std::move(alCambiar);

    // Las opciones: cada pantalla (" (esta)" la de ahora), "Volver atrás" y "Abrir archivo".
    QList<OpcionDesplegable<QString>> opciones;
    for (const auto& p : pantallas)
        opciones.append(
            {prefijoPantalla + p.id, p.id == actual ? p.nombre + u" (esta)"_s : p.nombre, icFlecha});
    opciones.append({volverAtras, u"Volver atrás"_s, icVolver});
    opciones.append({abrirArchivo, u"Abrir archivo"_s, icDocumento});
    const QString valor = valorOpcionAccion(accion, pantallas);
    std::optional<QString> elegido = valor.isEmpty() ? std::nullopt : std::optional<QString>(valor);
    // The dropdown is rebuilt only if the screens (ids, names, order) or the current screen
    // change, since its option texts depend on them. Otherwise only the selected value is updated,
    // so picking an option doesn't destroy the control being used. The first call always builds,
    // as there is no dropdown yet.
    bool mismas = _desplegable && _pantallas.size() == pantallas.size() && _actual == actual;
    for (qsizetype i = 0; mismas && i < pantallas.size(); ++i)
        mismas = _pantallas[i].id == pantallas[i].id && _pantallas[i].nombre == pantallas[i].nombre;
    _pantallas = pantallas;
    _actual = actual;
    if (!mismas) {
        // This callback stays for the dropdown's whole life, since setValor doesn't replace it. It
        // goes through elegir, which reads _accion and _alCambiar when the user picks, so it never
        // works with values from an older fijar.
        auto* nuevo = new DesplegableEditor(elegido, opciones,
                                            std::function<void(QString)>([this](QString v) { elegir(v); }),
                                            u"Elegir destino…"_s, 170);
        nuevo->setObjectName(u"desplegableAccion"_s);
        auto* fila = new Fila(u"Al pulsar"_s, nuevo);
        auto* capa = static_cast<QHBoxLayout*>(_filaDesplegable->layout());
        // takeAt hands over ownership of the layout item, which is why it is deleted here. Its
        // widget goes with deleteLater because this code may be running inside a signal of that
        // same dropdown.
        while (QLayoutItem* item = capa->takeAt(0)) {
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
        capa->addWidget(fila);
        _desplegable = nuevo;
    } else {
        _desplegable->setValor(elegido);
    }

    _conArchivo = accion.tipo() == TipoAccionBoton::abrirArchivo;
    if (_conArchivo) {
        // The file and mode callbacks each send a whole action, taking the other half from _accion
        // at the time of the change: a new file keeps the chosen mode, and a new mode keeps the
        // file.
        _archivo->fijar(
            accion.archivo(), std::move(subirA),
            [this](ArchivoBoton a) {
                if (_alCambiar)
                    _alCambiar(
                        AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt, a, _accion.modoVisor()));
            },
            std::move(abrirA));
        _modo->fijar(QVariant::fromValue(int(accion.modoVisor())),
                     {{QVariant::fromValue(int(ModoVisorArchivo::diagrama)), u"Diagrama"_s},
                      {QVariant::fromValue(int(ModoVisorArchivo::ventana)), u"Ventana"_s}},
                     [this](const QVariant& v) {
                         if (_alCambiar)
                             _alCambiar(AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt,
                                                    _accion.archivo(), ModoVisorArchivo(v.toInt())));
                     });
        _ayudaModo->fijarTexto(accion.modoVisor() == ModoVisorArchivo::ventana
                                   ? u"En una ventana sobre el diagrama; al pulsar fuera, se cierra."_s
                                   : u"Ocupa todo el diagrama, sin tapar el resto de la app."_s);
    }
    _parteArchivo->setVisible(_conArchivo);
    _avisoActual = avisoAccion(accion, pantallas);
    _textoAviso->setText(_avisoActual.value_or(QString()));
    _aviso->setVisible(_avisoActual.has_value());
    // Animates only when a part appears or disappears, not when the warning merely changes its
    // text. Going from no destination to "Abrir archivo" without a file keeps a warning in both,
    // but the file part appears, so it takes 220 ms. Choosing a valid screen from no destination
    // just removes the warning and takes 200 ms.
    if (isVisible() &&
        (conArchivoAntes != _conArchivo || avisoAntes.has_value() != _avisoActual.has_value())) {
        _altoDesde = antes;
        _alto->setDuracion(conArchivoAntes != _conArchivo ? duracionAlto : duracionAviso);
        _alto->adelante(0.0);
    }
    updateGeometry();
}

// Reports the choice without storing it; _accion changes when the owner answers with fijar.
void Propiedades::SelectorAccion::elegir(const QString& valor)
{
    using namespace BotonAccionInterno;
    if (_alCambiar)
        _alCambiar(accionElegida(_accion, valor));
}

// ─── SeccionContrasena ─────────────────────────────────────────────────────────────────────────

Propiedades::SeccionContrasena::SeccionContrasena(QWidget* padre) : QWidget(padre)
{
    using namespace BotonAccionInterno;
    setObjectName(u"seccionContrasena"_s);
    // Una columna con un aspecto a la vista: en una pila, el de sin contraseña mediría lo que el otro.
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);

    _sin = new QWidget;
    auto* columnaSin = new QVBoxLayout(_sin);
    columnaSin->setContentsMargins(0, 0, 0, 0);
    columnaSin->setSpacing(10);
    columnaSin->addWidget(
        new Ayuda(u"Pide una contraseña al pulsarlo: para restringir a qué pantallas se puede pasar."_s));
    _proteger = new BotonContorno(icCandado, u"Proteger con contraseña"_s);
    _proteger->setObjectName(u"protegerContrasena"_s);
    // The same coroutine serves to set a first password and to change one; _pedir tells the two
    // cases apart by whether _contrasena has a value.
    _proteger->fijar([this] { _pedir(); });
    columnaSin->addWidget(_proteger);
    pila->addWidget(_sin);

    _con = new CajaTenida(Tokens::conAlfa(T::acento, 0.05), Tokens::conAlfa(T::acento, 0.35));
    auto* columnaCon = new QVBoxLayout(_con);
    columnaCon->setContentsMargins(12, 10, 12, 6);
    columnaCon->setSpacing(4);
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    cabecera->addWidget(glifoAccion(icCandado, 18, T::acento));
    auto* protegido = etiquetaPanel(Tokens::fuente(13, 600), T::etiqueta);
    protegido->setText(u"Protegido con contraseña"_s);
    cabecera->addWidget(protegido, 1);
    columnaCon->addLayout(cabecera);
    // Una acción por línea: las dos juntas no caben en el ancho del panel.
    auto* acciones = new QVBoxLayout;
    acciones->setSpacing(0);
    _cambiar = new BotonTextoAccion(icLlave, u"Cambiar la contraseña"_s);
    _cambiar->setObjectName(u"cambiarContrasena"_s);
    _quitar = new BotonTextoAccion(icCandadoAbierto, u"Quitar la contraseña"_s);
    _quitar->setObjectName(u"quitarContrasena"_s);
    acciones->addWidget(_cambiar, 0, Qt::AlignLeft);
    acciones->addWidget(_quitar, 0, Qt::AlignLeft);
    columnaCon->addLayout(acciones);
    _recordar = new Interruptor(u"No volver a pedirla al acertarla"_s, true, {});
    _recordar->setObjectName(u"recordarContrasena"_s);
    columnaCon->addWidget(_recordar);
    pila->addWidget(_con);
    _con->hide();

    connect(_cambiar, &QAbstractButton::clicked, this, [this] { _pedir(); });
    connect(_quitar, &QAbstractButton::clicked, this, [this] {
        if (_alCambiar) {
            // Removing the password sends nullopt. The copy keeps the function alive if the call
            // ends in a fijar that replaces _alCambiar.
            const auto alCambiar = _alCambiar;
            alCambiar(std::nullopt);
        }
    });
}

// Shows one of the two views according to whether there is a password. The cross-fade is only for
// gaining or losing it; changing the password or the remember switch leaves the same view in
// place.
void Propiedades::SeccionContrasena::fijar(const std::optional<ContrasenaBoton>& contrasena,
                                           std::function<void(std::optional<ContrasenaBoton>)> alCambiar)
{
    using namespace BotonAccionInterno;
    const bool antes = _contrasena.has_value();
    _contrasena = contrasena;
    _alCambiar = std::move(alCambiar);
    if (antes != contrasena.has_value() && isVisible())
        FundidoCruzado::antesDeCambiar(this, duracionFundido);
    // Without a password the switch is hidden and keeps its old state. Its callback starts from
    // the _contrasena in force when it is toggled, so it changes only the remember option and
    // keeps the rest of the record.
    if (contrasena)
        _recordar->fijar(u"No volver a pedirla al acertarla"_s, contrasena->recordar(), [this](bool v) {
            if (_contrasena && _alCambiar) {
                const auto alCambiar = _alCambiar;
                alCambiar(_contrasena->copyWith(v));
            }
        });
    _sin->setVisible(!contrasena);
    _con->setVisible(contrasena.has_value());
    updateGeometry();
}

// Asks for the password in a dialog and sends out the record built from it. Cancelling, the
// section being destroyed meanwhile or having no callback all end it without any change.
QCoro::Task<> Propiedades::SeccionContrasena::_pedir()
{
    using namespace BotonAccionInterno;
    QPointer<SeccionContrasena> yo(this);
    auto dialogo = elegirContrasena(this);
    std::optional<QString> nueva = co_await std::move(dialogo);
    if (!nueva || !yo || !yo->_alCambiar)
        co_return;
    // Changing an existing password keeps the user's remember choice; a first password starts with
    // it on. The record has to be created before the text is overwritten below.
    const bool recordar = yo->_contrasena ? yo->_contrasena->recordar() : true;
    ContrasenaBoton registro = ContrasenaBoton::crear(*nueva, recordar);
    // El texto no se queda en memoria más de lo necesario.
    nueva->fill(QChar(u' '));
    nueva.reset();
    const auto alCambiar = yo->_alCambiar;
    alCambiar(std::move(registro));
}

// Wraps the section as a row whose contents are built by a function. The password and callback are
// captured by value, so they outlast this call, and the callback is copied rather than moved
// inside so that the function can run more than once.
Propiedades::FilaPropiedades
Propiedades::seccionContrasena(const QString& clave, const std::optional<ContrasenaBoton>& contrasena,
                               std::function<void(std::optional<ContrasenaBoton>)> alCambiar)
{
    using namespace BotonAccionInterno;
    return filaSecciones(clave, [clave, contrasena, alCambiar = std::move(alCambiar)] {
        ConstructorFilas f;
        f.titulo(u"CONTRASEÑA"_s);
        f.anadir<SeccionContrasena>(
            clave + u"_cuerpo"_s, [] { return new SeccionContrasena; },
            [contrasena, alCambiar](SeccionContrasena& w) { w.fijar(contrasena, alCambiar); });
        return f.tomar();
    });
}

// ─── AL PULSAR ─────────────────────────────────────────────────────────────────────────────────

Propiedades::SeccionComoBoton::SeccionComoBoton(QWidget* padre)
    : QWidget(padre), _lista(new ListaFilas(this)),
      _alto(new Animacion(BotonAccionInterno::duracionAlto, this))
{
    setObjectName(u"seccionComoBoton"_s);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_lista);
    connect(_alto, &Animacion::cambiado, this, [this](double t) {
        // The list's own size hint is used, since this widget's height is the one being fixed.
        const int hasta = _lista->sizeHint().height();
        setFixedHeight(int(std::lround(_altoDesde + (hasta - _altoDesde) * t)));
    });
    connect(_alto, &Animacion::terminada, this, [this] {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    });
}

// Stores the entries, rebuilds the rows and animates if the button was turned on or off. _e must
// be set before filas runs, because the rows are built from it. The first call never animates:
// there is no earlier state to come from.
void Propiedades::SeccionComoBoton::fijar(const QString& clave, EntradasComoBoton e)
{
    const bool antes = _activo;
    const bool primera = !_fijada;
    const int altoAntes = height();
    _e = std::move(e);
    _activo = _e.accion.has_value();
    _fijada = true;
    _lista->mostrarFilas(filas(clave));
    // Encender o apagar "Actúa como botón" cambia de alto en 220 ms.
    if (!primera && antes != _activo && isVisible()) {
        _altoDesde = altoAntes;
        setFixedHeight(altoAntes);
        _alto->adelante(0.0);
    }
}

// Builds the row list from _e. Each row gets its own key from the given one, so "b" yields
// "b_activo", "b_accion", "b_ayuda" and "b_contrasena"; they must stay distinct. With no action
// the list ends after the switch.
QList<Propiedades::FilaPropiedades> Propiedades::SeccionComoBoton::filas(const QString& clave) const
{
    using namespace BotonAccionInterno;
    const EntradasComoBoton& e = _e;
    ConstructorFilas f;
    f.titulo(u"AL PULSAR"_s);
    const auto alAccion = e.alAccion;
    f.anadir<Interruptor>(
        clave + u"_activo"_s, [] { return new Interruptor(u"Actúa como botón"_s, false, {}); },
        [alAccion, activo = e.accion.has_value()](Interruptor& w) {
            // Turning it on sends a fresh action without a destination, not the one there was
            // before turning it off. Turning it off sends nullopt; the password isn't touched
            // here.
            w.fijar(u"Actúa como botón"_s, activo, [alAccion](bool v) {
                if (alAccion)
                    alAccion(v ? std::optional<AccionBoton>(accionNuevaBoton()) : std::nullopt);
            });
        });
    if (!e.accion)
        return f.tomar();
    f.espacio(8);
    // Marks the screen being edited as " (esta)" in the dropdown. Without a controller there is no
    // current screen, and destinosAccion also returns an empty list.
    const QString actual = e.controlador ? e.controlador->pantallaId() : QString();
    f.anadir<SelectorAccion>(
        clave + u"_accion"_s, [] { return new SelectorAccion; },
        [e, actual](SelectorAccion& w) {
            const auto alAccion = e.alAccion;
            w.fijar(
                *e.accion, destinosAccion(e.controlador), actual,
                [alAccion](AccionBoton a) {
                    if (alAccion)
                        alAccion(std::move(a));
                },
                e.subir, e.abrir);
        });
    if (!e.ayuda.isEmpty()) {
        f.espacio(10);
        f.anadir<Ayuda>(
            clave + u"_ayuda"_s, [] { return new Ayuda(QString()); },
            [texto = e.ayuda](Ayuda& w) { w.fijarTexto(texto); });
    }
    f.espacio(16);
    f.anadir(seccionContrasena(clave + u"_contrasena"_s, e.contrasena, e.alContrasena));
    return f.tomar();
}

Propiedades::FilaPropiedades Propiedades::seccionComoBoton(const QString& clave, EntradasComoBoton e)
{
    FilaPropiedades f = ConstructorFilas::fila<SeccionComoBoton>(
        clave, [] { return new SeccionComoBoton; },
        [clave, e = std::move(e)](SeccionComoBoton& w) { w.fijar(clave, e); });
    f.clase = FilaPropiedades::Clase::ConSecciones;
    return f;
}

// ─── La pantalla del editor ────────────────────────────────────────────────────────────────────

namespace BotonAccionInterno {

// The parameters are taken by value because a coroutine stores them in its own frame; references
// could dangle once the caller returns. Either the context or the client having gone makes the
// call do nothing.
QCoro::Task<> abrirCon(QPointer<QWidget> contexto, QPointer<ClienteBackend> cliente, ArchivoBoton archivo)
{
    if (!contexto || !cliente)
        co_return;
    // The repository belongs to this coroutine and is destroyed when it ends, so the co_await is
    // what keeps it alive while the file is being opened. abrirArchivoBoton only receives a weak
    // pointer to it.
    auto repositorio = std::make_unique<ArchivosDiagramaRepositorio>(cliente.data());
    QPointer<ArchivosDiagramaRepositorio> r(repositorio.get());
    auto abrirlo = abrirArchivoBoton(contexto, std::move(archivo), r);
    co_await std::move(abrirlo);
}

} // namespace BotonAccionInterno

// Without a client it returns an empty function, and ArchivoDeBoton then shows "Abrir" disabled.
// Otherwise the returned function holds weak pointers, which abrirCon checks on each use, so it
// can be kept after the widget or the client is gone.
Propiedades::AbrirArchivoBoton Propiedades::abrirArchivoBotonEditor(QPointer<QWidget> contexto,
                                                                    QPointer<ClienteBackend> cliente)
{
    using namespace BotonAccionInterno;
    if (!cliente)
        return {};
    return [contexto, cliente](const ArchivoBoton& a) { abrirCon(contexto, cliente, a); };
}
