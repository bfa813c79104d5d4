/*
 * Draws the group administration screen: a list of group cards, and a detail panel that slides in
 * over the list to edit one group's data, members, folder permissions and form access.
 * GruposScreen opens one GrupoDetallePanel at a time and passes it callbacks for closing and
 * deleting. Each of the two has its own controller; clicks go to the controller, and its cambiado
 * signal leads to widgets being rebuilt from its state. Saving, adding members, deleting and
 * closing are coroutines, which check a QPointer after a wait before touching the widget again.
 * The order in which pages enter each QStackedLayout matters, because some are later selected by
 * number.
 */
#include "GruposScreen.h"

#include "GruposController.h"
#include "PermisosSubcarpetaScreen.h"
#include "PiezasUsuarios.h"
#include "ReglasUsuarios.h"
#include "TokensGrupos.h"
#include "UsuarioDetalle/PiezasUsuarioDetalle.h"

#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace GruposScreenInterno {

namespace T = TokensGrupos;

constexpr IconoMaterial iconoGrupo{0xe7ef};
constexpr IconoMaterial sinGrupos{0xe7f0};
constexpr IconoMaterial personas{0xe7fb};
constexpr IconoMaterial chevron{0xe5cc};
constexpr IconoMaterial anadir{0xe145};
constexpr IconoMaterial notas{0xe26c};
constexpr IconoMaterial borrar{0xe872};
constexpr IconoMaterial carpeta{0xe2c7};
constexpr IconoMaterial carpetaAbierta{0xe2c8};
constexpr IconoMaterial ojo{0xe8f4};
constexpr IconoMaterial lapiz{0xe3c9};
constexpr IconoMaterial cerrar{0xe5cd};
constexpr IconoMaterial formulario{0xe873};
constexpr IconoMaterial anadirPersona{0xe7fe};
constexpr std::chrono::milliseconds duracionPanel{350};
// Window widths below this ask for the compact bar: 699 does, 700 does not.
constexpr int anchoCompacto = 700;

// Scales the alpha already held in the token instead of replacing it: an alpha of 0.5 with alfa
// 0.5 gives 0.25. fromRgba is needed because the plain QColor(QRgb) constructor ignores the alpha
// byte.
QColor color(QRgb c, double alfa = 1.0)
{
    QColor r = QColor::fromRgba(c);
    r.setAlphaF(float(r.alphaF() * alfa));
    return r;
}

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// The colour goes in through the palette, not a style sheet, so font and colour remain ordinary
// widget properties. The label has no parent yet; the layout that receives it gives it one.
QLabel* etiqueta(const QString& texto, double px, QFont::Weight peso, QColor c)
{
    auto* l = new QLabel(texto);
    l->setFont(fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
    return l;
}

QString texto(const json& f, const char* c)
{
    return ReglasUsuarios::texto(f, c);
}

// Caja blanca redondeada con borde; pulsable si se le da una acción.
class CajaGrupo : public QWidget
{
public:
    CajaGrupo(double radio, QRgb borde, double anchoBorde, QRgb fondo = T::tarjeta,
              std::function<void()> alPulsar = {}, QWidget* padre = nullptr)
        : QWidget(padre), _radio(radio), _borde(borde), _ancho(anchoBorde), _fondo(fondo),
          _alPulsar(std::move(alPulsar))
    {
        // The hand cursor appears only when there is an action, so passive boxes do not look
        // clickable.
        if (_alPulsar)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the rectangle shrinks by half the border width on each
        // side. With a 1.6 border the inset is 0.8, and the whole stroke stays inside the widget
        // instead of being cut at its edge.
        const QRectF r = QRectF(rect()).adjusted(_ancho / 2, _ancho / 2, -_ancho / 2, -_ancho / 2);
        p.setBrush(color(_fondo));
        p.setPen(QPen(color(_borde), _ancho));
        p.drawRoundedRect(r, _radio, _radio);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The action runs on release and only if the pointer is still inside, so pressing and then
        // dragging off the box cancels the click.
        if (_alPulsar && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            _alPulsar();
    }

private:
    double _radio;
    QRgb _borde;
    double _ancho;
    QRgb _fondo;
    std::function<void()> _alPulsar;
};

// Un icono en un cuadrado redondeado de su tinte.
class AzulejoIcono final : public QWidget
{
public:
    AzulejoIcono(IconoMaterial icono, int lado, QColor fondo, QColor tinta, double px,
                 QWidget* padre = nullptr)
        : QWidget(padre), _icono(icono), _fondo(fondo), _tinta(tinta), _px(px)
    {
        setFixedSize(lado, lado);
        // Mouse events pass through to whatever lies beneath, so a click on the icon still reaches
        // the card or button that holds it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_fondo);
        // The corner radius follows the size: a 44 px tile gets about 12.6 and a 36 px one about
        // 10.3. With a fully transparent background, as iconoSuelto passes, only the glyph is
        // painted.
        if (_fondo.alpha() > 0)
            p.drawRoundedRect(QRectF(rect()), width() / 3.5, width() / 3.5);
        _icono.pintar(p, QRectF(rect()), _px, _tinta);
    }

private:
    IconoMaterial _icono;
    QColor _fondo;
    QColor _tinta;
    double _px;
};

// Reuses the tile with no visible background; lado fixes the space taken in the layout, while px
// sets the size of the glyph itself.
QWidget* iconoSuelto(IconoMaterial i, double px, QColor c, int lado)
{
    return new AzulejoIcono(i, lado, Qt::transparent, c, px);
}

// Botón de texto plano con icono delante, del rojo de marca.
QPushButton* botonTexto(const QString& texto, const QString& nombre)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(fuente(13, QFont::DemiBold));
    // name() writes #rrggbb with no alpha, so a translucent token would come out opaque in this
    // style sheet.
    b->setStyleSheet(u"QPushButton { color: %1; border: none; padding: 4px 8px; } "
                     "QPushButton:hover { background: %2; border-radius: 8px; }"_s.arg(
                         color(T::marca).name(), color(T::marcaSuave).name()));
    return b;
}

QWidget* pistaVacia(const QString& t)
{
    auto* caja = new CajaGrupo(12, T::bordeTarjeta, 1);
    caja->setObjectName(u"pistaVacia"_s);
    auto* c = new QVBoxLayout(caja);
    c->setContentsMargins(16, 18, 16, 18);
    auto* l = etiqueta(t, 13, QFont::Normal, color(T::gris));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    c->addWidget(l);
    return caja;
}

// Cabecera de sección: la barra, el título y la cuenta (la de la lista de usuarios) y "Agregar" si se da.
QWidget* cabeceraSeccion(const QString& titulo, int cuenta, std::function<void()> onAgregar)
{
    auto* w = new QWidget;
    // The object name includes the title, so renaming a section also changes the name it can be
    // looked up by.
    w->setObjectName(u"seccion_"_s + titulo);
    auto* c = new QHBoxLayout(w);
    c->setContentsMargins(0, 14, 0, 2);
    c->addWidget(new PiezasUsuarios::CabeceraSeccion(titulo, cuenta));
    c->addStretch(1);
    // An empty function means a section without the button; the folder and form sections pass {}
    // for that reason. The connection uses the header as context, so it ends when the header is
    // destroyed.
    if (onAgregar) {
        auto* b = botonTexto(u"+ Agregar"_s, u"agregarMiembro"_s);
        QObject::connect(b, &QPushButton::clicked, w, [onAgregar] { onAgregar(); });
        c->addWidget(b);
    }
    return w;
}

// Wraps an editor created by the caller in a label and a bordered box. The layouts reparent the
// editor into the returned widget, which then owns it, so the caller's pointer is valid only while
// that widget lives.
QWidget* campo(const QString& rotulo, IconoMaterial icono, QWidget* editor)
{
    auto* w = new QWidget;
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(6);
    c->addWidget(etiqueta(rotulo, 11, QFont::DemiBold, color(T::etiqueta)));
    auto* caja = new CajaGrupo(10, T::bordeCampo, 1, T::fondoCampo);
    auto* f = new QHBoxLayout(caja);
    f->setContentsMargins(10, 6, 10, 6);
    f->setSpacing(8);
    // Top alignment keeps the icon beside the first line when the editor is taller than one line,
    // as the description is.
    f->addWidget(iconoSuelto(icono, 18, color(T::gris), 22), 0, Qt::AlignTop);
    f->addWidget(editor, 1);
    c->addWidget(caja);
    return w;
}

// La descripción de una tarjeta, en una línea con puntos suspensivos al ancho que tenga.
class DescripcionRecortada final : public QWidget
{
public:
    explicit DescripcionRecortada(QString texto, QWidget* padre = nullptr)
        : QWidget(padre), _texto(std::move(texto))
    {
        setFont(fuente(12));
        setToolTip(_texto);
        setAccessibleName(_texto);
        // Ignoring the horizontal hint lets the layout narrow the widget below the text's natural
        // width. The fixed height is measured from the font, so the font has to be set first.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(fontMetrics().height());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QString& texto() const { return _texto; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(color(T::subtitulo));
        // The ellipsis is worked out on each paint from the current width, so resizing needs no
        // extra code and _texto keeps the whole description.
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(_texto, Qt::ElideRight, width()));
    }

private:
    QString _texto;
};

// Tarjeta de un grupo en la lista.
QWidget* tarjetaGrupo(const json& g, std::function<void()> alPulsar)
{
    auto* t = new CajaGrupo(14, T::bordeTarjeta, 1, T::tarjeta, std::move(alPulsar));
    t->setObjectName(u"tarjetaGrupo_"_s + texto(g, "id"));
    auto* f = new QHBoxLayout(t);
    f->setContentsMargins(14, 12, 12, 12);
    f->setSpacing(12);
    f->addWidget(new AzulejoIcono(iconoGrupo, 44, color(T::marcaSuave), color(T::marca), 24));
    auto* textos = new QVBoxLayout;
    textos->setSpacing(3);
    const QString nombre = texto(g, "nombre");
    auto* n = etiqueta(nombre.isEmpty() ? u"Sin nombre"_s : nombre, 15, QFont::DemiBold, color(T::titulo));
    n->setObjectName(u"nombreGrupo"_s);
    // Without the Ignored policy a long name would impose its full width on the card, and the list
    // has its horizontal scroll bar turned off.
    n->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textos->addWidget(n);
    const QString desc = texto(g, "descripcion");
    // A group with no description gets no widget for it, so the card is shorter instead of showing
    // a blank line.
    if (!desc.isEmpty()) {
        auto* d = new DescripcionRecortada(desc);
        d->setObjectName(u"descripcionGrupo"_s);
        textos->addWidget(d);
    }
    auto* m = new QHBoxLayout;
    m->setSpacing(4);
    m->addWidget(iconoSuelto(personas, 14, color(T::gris), 16));
    // A missing count is taken as 0. The plural ending is left out only for exactly one: "0
    // miembros", "1 miembro", "2 miembros".
    const int n2 = g.value("_miembros", 0);
    auto* cuenta = etiqueta(QString::number(n2) + u" miembro"_s + (n2 == 1 ? QString() : u"s"_s), 12,
                            QFont::Normal, color(T::gris));
    cuenta->setObjectName(u"miembrosGrupo"_s);
    m->addWidget(cuenta);
    m->addStretch(1);
    textos->addLayout(m);
    f->addLayout(textos, 1);
    f->addWidget(iconoSuelto(chevron, 22, color(T::gris), 24));
    return t;
}

} // namespace GruposScreenInterno

// --- Panel del grupo ---

GrupoDetallePanel::GrupoDetallePanel(GruposRepositorio* repositorio, json grupo,
                                     std::function<void()> onEliminar, std::function<void()> onCerrar,
                                     QWidget* padre)
    : QWidget(padre), _controlador(new GrupoDetalleController(repositorio, std::move(grupo), this)),
      _onEliminar(std::move(onEliminar)), _onCerrar(std::move(onCerrar))
{
    setObjectName(u"grupoDetallePanel"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, GruposScreenInterno::color(TokensGrupos::fondoPagina));
    setPalette(pal);
    // The widgets must exist before anything else here, since _reconstruir uses _guardar, _pila
    // and _capaSecciones. The signals are connected before cargar() so that nothing it emits is
    // missed.
    _construir();
    connect(_controlador, &GrupoDetalleController::cambiado, this, &GrupoDetallePanel::_programar);
    connect(_controlador, &GrupoDetalleController::mensaje, this, [this](const QString& t, int tipo) {
        using namespace GruposScreenInterno;
        // Type 1 is shown as an error and 2 as a warning; any other value falls through to the
        // success icon and colour.
        const QString glifo = tipo == 1 ? u"\ue14b"_s : (tipo == 2 ? u"\ue002"_s : u"\ue86c"_s);
        SnackBarUtils::mostrar(this, t, glifo,
                               color(tipo == 1 ? T::error : (tipo == 2 ? T::aviso : T::exito)));
    });
    _reconstruir();
    _controlador->cargar();
}

void GrupoDetallePanel::_construir()
{
    using namespace GruposScreenInterno;
    // Page 0 is the loading indicator and page 1 the scrolling content. _reconstruir and
    // _cerrarSubcarpetas select the content by its index, so a page inserted before it would break
    // both. The subfolder screen is appended after them.
    _pila = new QStackedLayout(this);
    _carga = new QWidget;
    auto* cc = new QVBoxLayout(_carga);
    cc->addStretch(1);
    cc->addWidget(new PiezasUsuarios::Cargando(40), 0, Qt::AlignCenter);
    cc->addStretch(1);
    _pila->addWidget(_carga);

    auto* area = new QScrollArea;
    area->setObjectName(u"contenidoGrupo"_s);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    _contenido = new QWidget;
    auto* capa = new QVBoxLayout(_contenido);
    capa->setContentsMargins(16, 16, 16, 24);
    capa->setSpacing(8);

    // Tarjeta de datos: se construye una vez, así los campos guardan lo escrito.
    auto* datos = new CajaGrupo(16, T::bordeTarjeta, 1);
    datos->setObjectName(u"tarjetaDatos"_s);
    auto* cd = new QVBoxLayout(datos);
    cd->setContentsMargins(16, 16, 16, 16);
    cd->setSpacing(12);
    _nombre = new QLineEdit(texto(_controlador->grupo(), "nombre"));
    _nombre->setObjectName(u"campoNombreGrupo"_s);
    _nombre->setFrame(false);
    _nombre->setFont(fuente(14));
    _nombre->setStyleSheet(u"QLineEdit { background: transparent; }"_s);
    cd->addWidget(campo(u"NOMBRE DEL GRUPO"_s, iconoGrupo, _nombre));
    _descripcion = new QPlainTextEdit(texto(_controlador->grupo(), "descripcion"));
    _descripcion->setObjectName(u"campoDescripcionGrupo"_s);
    _descripcion->setFrameShape(QFrame::NoFrame);
    _descripcion->setFont(fuente(14));
    // Tab moves on to the next control instead of inserting a tab character in the description.
    _descripcion->setTabChangesFocus(true);
    _descripcion->setStyleSheet(u"QPlainTextEdit { background: transparent; }"_s);
    // Room for two lines plus 12 px: with a line spacing of 16 the editor is 44 px high. It reads
    // the editor's own metrics, so it has to come after setFont.
    _descripcion->setFixedHeight(_descripcion->fontMetrics().lineSpacing() * 2 + 12);
    cd->addWidget(campo(u"DESCRIPCION"_s, notas, _descripcion));
    auto* guardar = new QPushButton(_controlador->nuevo() ? u"Crear grupo"_s : u"Guardar cambios"_s);
    guardar->setObjectName(u"guardarGrupo"_s);
    guardar->setCursor(Qt::PointingHandCursor);
    guardar->setFont(fuente(14, QFont::DemiBold));
    guardar->setMinimumHeight(44);
    guardar->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px; } "
                           "QPushButton:disabled { background: %3; }"_s.arg(
                               color(T::marca).name(), color(T::blanco).name(), color(T::gris).name()));
    // The returned task is dropped on purpose of the signal's void handler; the coroutine keeps
    // running on its own until it finishes.
    connect(guardar, &QPushButton::clicked, this, [this] { guardarGrupo(); });
    _guardar = guardar;
    cd->addWidget(guardar);
    // A group that has not been created yet has nothing to delete, so the button needs both an
    // existing group and a callback from the owner. This is decided once, when the panel is built.
    if (!_controlador->nuevo() && _onEliminar) {
        auto* eliminar = new QPushButton(u"Eliminar grupo"_s);
        eliminar->setObjectName(u"eliminarGrupo"_s);
        eliminar->setCursor(Qt::PointingHandCursor);
        eliminar->setFont(fuente(14, QFont::DemiBold));
        eliminar->setMinimumHeight(42);
        eliminar->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: 1.5px solid %1; "
                                "border-radius: 12px; }"_s.arg(color(T::marca).name()));
        connect(eliminar, &QPushButton::clicked, this, [this] {
            if (_onEliminar)
                _onEliminar();
        });
        cd->addWidget(eliminar);
    }
    capa->addWidget(datos);
    auto* secciones = new QWidget;
    _capaSecciones = new QVBoxLayout(secciones);
    _capaSecciones->setContentsMargins(0, 0, 0, 0);
    _capaSecciones->setSpacing(8);
    capa->addWidget(secciones);
    capa->addStretch(1);
    area->setWidget(_contenido);
    _pila->addWidget(area);
}

// Merges bursts of changes into one rebuild: three cambiado signals in the same event loop turn
// give a single _reconstruir. The delay also lets the handler of a clicked toggle or button return
// before its widget is replaced. _pendiente is cleared at the start of _reconstruir, so a change
// arriving later schedules a new pass.
void GrupoDetallePanel::_programar()
{
    if (_pendiente)
        return;
    _pendiente = true;
    QTimer::singleShot(0, this, [this] { _reconstruir(); });
}

// Brings the panel into line with the controller. The data card is left alone apart from its save
// button, while the sections below it are thrown away and built again from the current state.
// Nothing in those sections may hold state of its own, since it would be lost on the next change.
void GrupoDetallePanel::_reconstruir()
{
    using namespace GruposScreenInterno;
    _pendiente = false;
    const auto* c = _controlador;
    // This comes before the early returns, so the button follows the save state whichever page is
    // showing. Disabling it while guardando() is true stops a second click from starting another
    // save.
    _guardar->setEnabled(!c->guardando());
    _guardar->setText(c->guardando() ? u"…"_s : (c->nuevo() ? u"Crear grupo"_s : u"Guardar cambios"_s));
    // While the subfolder screen is open it stays in front and the sections are not rebuilt;
    // _cerrarSubcarpetas rebuilds them on the way back.
    if (_subcarpetas) {
        _pila->setCurrentWidget(_subcarpetas);
        return;
    }
    if (c->cargando()) {
        _pila->setCurrentWidget(_carga);
        return;
    }
    _pila->setCurrentIndex(1);
    // takeAt hands over the layout item but does not delete its widget, so both need releasing.
    // The widget is hidden at once because deleteLater leaves it alive for a while, and until then
    // it would still be visible and secciones() would count it.
    while (QLayoutItem* item = _capaSecciones->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // A new group shows just the data card: members and permissions can be assigned only once the
    // group exists.
    if (c->nuevo())
        return;

    // Miembros.
    _capaSecciones->addWidget(
        cabeceraSeccion(u"Miembros"_s, int(c->miembros().size()), [this] { mostrarPickerMiembro(); }));
    if (c->miembros().isEmpty())
        _capaSecciones->addWidget(pistaVacia(u"Sin miembros en este grupo"_s));
    for (const json& m : c->miembros()) {
        auto* tile = new CajaGrupo(12, T::bordeTarjeta, 1);
        tile->setObjectName(u"miembro_"_s + texto(m, "id"));
        auto* f = new QHBoxLayout(tile);
        f->setContentsMargins(12, 10, 10, 10);
        f->setSpacing(12);
        const QString nombre = texto(m, "nombre");
        f->addWidget(
            new PiezasUsuarios::UsuarioAvatar(texto(m, "imagen"), ReglasUsuarios::inicial(nombre), false));
        auto* t = new QVBoxLayout;
        t->setSpacing(2);
        auto* ln = etiqueta(nombre, 14, QFont::DemiBold, color(T::titulo));
        ln->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        t->addWidget(ln);
        auto* le = etiqueta(texto(m, "email"), 12, QFont::Normal, color(T::subtitulo));
        le->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        t->addWidget(le);
        f->addLayout(t, 1);
        auto* quitar = new QToolButton;
        quitar->setObjectName(u"quitarMiembro"_s);
        quitar->setToolTip(u"Quitar del grupo"_s);
        quitar->setFixedSize(32, 32);
        quitar->setCursor(Qt::PointingHandCursor);
        quitar->setAutoRaise(true);
        // The icon is placed directly on the button without a layout. Both measure 32 px, so it
        // fills the button exactly from the default position at 0,0.
        auto* x = iconoSuelto(cerrar, 18, color(T::gris), 32);
        x->setParent(quitar);
        // The member is captured by value, because a reference into the controller's list could
        // dangle once that list changes. The same applies to id and carp in the handlers below.
        connect(quitar, &QToolButton::clicked, this, [this, m] { _controlador->quitarMiembro(m); });
        f->addWidget(quitar);
        _capaSecciones->addWidget(tile);
    }

    // Carpetas raíz.
    _capaSecciones->addWidget(cabeceraSeccion(u"Permisos por carpeta"_s, int(c->carpetas().size()), {}));
    if (c->carpetas().isEmpty())
        _capaSecciones->addWidget(pistaVacia(u"No hay carpetas disponibles"_s));
    for (const json& carp : c->carpetas()) {
        const QString id = texto(carp, "id");
        const auto d = c->permiso(id);
        // Either permission is enough to highlight the folder: a group that can only view gets the
        // same tinted border and icon as one that can edit.
        const bool activa = d.ver || d.editar;
        // The border is passed as QRgb, so rgba() is needed to keep the 0.12 alpha; the box turns
        // it back into a colour with color(), which respects that byte. For an opaque token this
        // gives an alpha of about 31 out of 255.
        auto* tile = new CajaGrupo(14, activa ? QColor(color(T::marca, 0.12)).rgba() : T::bordeTarjeta, 1);
        tile->setObjectName(u"carpeta_"_s + id);
        auto* v = new QVBoxLayout(tile);
        v->setContentsMargins(14, 12, 14, 10);
        v->setSpacing(10);
        auto* cab = new QHBoxLayout;
        cab->setSpacing(10);
        cab->addWidget(new AzulejoIcono(carpeta, 36, activa ? color(T::marcaSuave) : color(T::fondoGris),
                                        activa ? color(T::marca) : color(T::gris), 20));
        const QString n = texto(carp, "nombre");
        auto* ln = etiqueta(n.isEmpty() ? u"Sin nombre"_s : n, 14, QFont::DemiBold, color(T::titulo));
        ln->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cab->addWidget(ln, 1);
        v->addLayout(cab);
        auto* toggles = new QHBoxLayout;
        toggles->setSpacing(8);
        // The toggle only reports the value the user asked for. What it shows comes from
        // permiso(id) at the next rebuild, so the controller remains the single source of the
        // state.
        auto* ver = new PiezasUsuarioDetalle::PermisoToggle(
            u"Puede ver"_s, ojo, d.ver, color(T::ver),
            [this, id](bool x) { _controlador->cambiarPermisoCarpeta(id, u"ver"_s, x); });
        ver->setObjectName(u"puedeVer"_s);
        auto* editar = new PiezasUsuarioDetalle::PermisoToggle(
            u"Puede editar"_s, lapiz, d.editar, color(T::editar),
            [this, id](bool x) { _controlador->cambiarPermisoCarpeta(id, u"editar"_s, x); });
        editar->setObjectName(u"puedeEditar"_s);
        toggles->addWidget(ver, 1);
        toggles->addWidget(editar, 1);
        v->addLayout(toggles);
        auto* sub = botonTexto(u"Subcarpetas"_s, u"subcarpetas_"_s + id);
        connect(sub, &QPushButton::clicked, this, [this, carp] { abrirSubcarpeta(carp); });
        v->addWidget(sub, 0, Qt::AlignRight);
        _capaSecciones->addWidget(tile);
    }

    // Formularios.
    _capaSecciones->addWidget(cabeceraSeccion(u"Formularios"_s, int(c->restringidos().size()), {}));
    auto* nota = etiqueta(
        u"Sin acceso marcado = visible para todos. Al activar, restringe el formulario a este grupo."_s, 12,
        QFont::Normal, color(T::subtitulo));
    nota->setWordWrap(true);
    _capaSecciones->addWidget(nota);
    if (c->formularios().isEmpty())
        _capaSecciones->addWidget(pistaVacia(u"No hay formularios disponibles"_s));
    for (const json& fo : c->formularios()) {
        const QString id = texto(fo, "id");
        const bool on = c->restringidos().contains(id);
        auto* fila = new CajaGrupo(12, on ? T::marca : T::bordeTarjeta, on ? 1.6 : 1);
        fila->setObjectName(u"formulario_"_s + id);
        auto* f = new QHBoxLayout(fila);
        f->setContentsMargins(12, 8, 12, 8);
        f->setSpacing(10);
        f->addWidget(iconoSuelto(formulario, 20, on ? color(T::marca) : color(T::gris), 24));
        const QString n = texto(fo, "nombre");
        auto* ln = etiqueta(n.isEmpty() ? u"Sin nombre"_s : n, 14, on ? QFont::DemiBold : QFont::Normal,
                            on ? color(T::titulo) : color(T::subtitulo));
        ln->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        f->addWidget(ln, 1);
        auto* s = new InterruptorAvisos;
        s->setObjectName(u"interruptorFormulario"_s);
        // The state is set before connecting, and clicked answers to the user's activation, so
        // drawing the current value does not send a change back to the controller.
        s->setEncendido(on);
        connect(s, &QAbstractButton::clicked, this,
                [this, id](bool x) { _controlador->togglePermisoFormulario(id, x); });
        f->addWidget(s);
        _capaSecciones->addWidget(fila);
    }
}

// Returns the titles of the sections on show. Headers discarded by a rebuild may still be children
// of _contenido until they are deleted, so those whose container is already hidden are skipped.
QStringList GrupoDetallePanel::secciones() const
{
    QStringList r;
    for (auto* w : _contenido->findChildren<PiezasUsuarios::CabeceraSeccion*>())
        if (!w->isHidden() && w->parentWidget() && !w->parentWidget()->isHidden())
            r << w->titulo();
    return r;
}

// Saves what is typed in the fields. A failed save leaves the panel open with the text intact; a
// successful one closes it only if the group was new, so edits to an existing group can continue.
QCoro::Task<> GrupoDetallePanel::guardarGrupo()
{
    QPointer<GrupoDetallePanel> yo(this);
    const QString nombre = _nombre->text();
    const QString descripcion = _descripcion->toPlainText();
    // Read before waiting, because the save itself may turn the new group into an existing one and
    // the answer afterwards would differ.
    const bool nuevo = _controlador->nuevo();
    const bool hecho = co_await _controlador->guardar(nombre, descripcion);
    // The panel may have been destroyed during the wait, so yo is checked before any member is
    // used.
    if (!yo || !hecho)
        co_return;
    if (nuevo && yo->_onCerrar)
        yo->_onCerrar();
}

// Lets the user pick one candidate and adds that person to the group. The list is copied once and
// shared with the dialog, so the chosen index still points to the same user even if the
// controller's data changes meanwhile. With no candidates a notice is shown and no dialog opens.
QCoro::Task<> GrupoDetallePanel::mostrarPickerMiembro()
{
    using namespace GruposScreenInterno;
    QPointer<GrupoDetallePanel> yo(this);
    const QList<json> candidatos = _controlador->candidatos();
    if (candidatos.isEmpty()) {
        SnackBarUtils::mostrar(this, u"Todos los usuarios ya son miembros del grupo"_s, u"\ue88e"_s,
                               color(T::aviso));
        co_return;
    }
    const ConstructorDialogoEditor hoja = [candidatos](ContextoDialogoEditor d) -> QWidget* {
        auto* area = new QScrollArea;
        area->setObjectName(u"selectorMiembros"_s);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        auto* lista = new QWidget;
        auto* c = new QVBoxLayout(lista);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(4);
        for (int i = 0; i < candidatos.size(); ++i) {
            const json& u = candidatos[i];
            // Each row closes the dialog with its own position in candidatos; i is copied so that
            // the row keeps its number after the loop moves on.
            auto* fila = new CajaGrupo(10, T::bordeTarjeta, 1, T::tarjeta, [d, i] { d.cerrar(i); });
            fila->setObjectName(u"candidato_"_s + texto(u, "id"));
            auto* f = new QHBoxLayout(fila);
            f->setContentsMargins(10, 8, 10, 8);
            f->setSpacing(10);
            const QString nombre = texto(u, "nombre");
            f->addWidget(new PiezasUsuarios::UsuarioAvatar(texto(u, "imagen"),
                                                           ReglasUsuarios::inicial(nombre), false));
            auto* t = new QVBoxLayout;
            t->setSpacing(1);
            t->addWidget(etiqueta(nombre, 14, QFont::DemiBold, color(T::titulo)));
            t->addWidget(etiqueta(texto(u, "email"), 12, QFont::Normal, color(T::subtitulo)));
            f->addLayout(t, 1);
            c->addWidget(fila);
        }
        c->addStretch(1);
        // Sin el fondo que le pone `setWidget`: las filas van sobre la tarjeta del diálogo.
        AreaTransparente::ponerContenido(area, lista);
        // Reserves 64 px per candidate plus 8, up to 360: two people give 136, five give 328, and
        // six would need 392, so from there on the height stays at 360 and the list scrolls.
        area->setMinimumHeight(std::min(360, int(candidatos.size()) * 64 + 8));
        return new MarcoDialogoEditor(
            {.icono = anadirPersona,
             .titulo = u"Agregar miembro"_s,
             .contenido = area,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(-1); })},
             .anchoMaximo = 440});
    };
    const auto elegido = co_await mostrarDialogoEditor<int>(this, hoja);
    // Leaves without changes if the panel is gone, the dialog gave no result or the result was -1
    // from Cancelar. The range check comes before the index is used.
    if (!yo || !elegido || *elegido < 0 || *elegido >= candidatos.size())
        co_return;
    // This reference points into the coroutine's own copy of the list, so it stays valid while
    // agregarMiembro is awaited.
    const json& usuario = candidatos[*elegido];
    co_await yo->_controlador->agregarMiembro(usuario);
}

// Null whenever no subfolder screen is open.
PermisosSubcarpetaGrupoScreen* GrupoDetallePanel::subcarpetas() const
{
    return _subcarpetas;
}

// Opens the permissions of one root folder's subfolders as an extra page of the panel. It does
// nothing for a group not yet created, which has no permissions to edit, or while another such
// page is open, so there is at most one.
void GrupoDetallePanel::abrirSubcarpeta(const json& carpeta)
{
    if (_controlador->nuevo() || _subcarpetas)
        return;
    const QString id = GruposScreenInterno::texto(carpeta, "id");
    const QString nombre = GruposScreenInterno::texto(carpeta, "nombre");
    _subcarpetas = new PermisosSubcarpetaGrupoScreen(
        id, nombre, _controlador->grupoId(), _controlador->repositorio(), [this] { _cerrarSubcarpetas(); });
    _pila->addWidget(_subcarpetas);
    _pila->setCurrentWidget(_subcarpetas);
    _subcarpetas->setFocus();
}

void GrupoDetallePanel::_cerrarSubcarpetas()
{
    if (!_subcarpetas)
        return;
    QWidget* s = _subcarpetas;
    // The pointer is cleared before rebuilding; otherwise _reconstruir would take the page as
    // still open, bring it back and return early. It also turns a repeated close into a no-op.
    _subcarpetas = nullptr;
    _pila->setCurrentIndex(1);
    s->hide();
    // The close request comes from a callback held by this very page, so its deletion has to wait
    // until that call has returned.
    s->deleteLater();
    _reconstruir();
}

// --- Pantalla de grupos ---

GruposScreen::GruposScreen(GruposRepositorio* repositorio, std::function<void()> onVolver, QWidget* padre)
    : QWidget(padre), _controlador(new GruposController(repositorio, this)), _onVolver(std::move(onVolver)),
      _animCtrl(new Animacion(GruposScreenInterno::duracionPanel, this))
{
    using namespace GruposScreenInterno;
    setObjectName(u"gruposScreen"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color(T::fondoPagina));
    setPalette(pal);
    _animCtrl->setCurva(Curva::entradaSalidaCubica());
    _capa = new QVBoxLayout(this);
    _capa->setContentsMargins(0, 0, 0, 0);
    _capa->setSpacing(0);
    // _capa must already exist, because the bar is inserted at its position 0. The body is added
    // later, below it, and takes the remaining height.
    _ponerBarra();
    _cuerpo = new QWidget;
    // Page 0 is loading, 1 the empty state and 2 the list, which _reconstruirLista selects by
    // number. The detail panel is not a page: it is a child of _cuerpo placed by hand over
    // whichever page is showing.
    _pila = new QStackedLayout(_cuerpo);
    _carga = new QWidget;
    auto* cc = new QVBoxLayout(_carga);
    cc->addStretch(1);
    cc->addWidget(new PiezasUsuarios::Cargando(40), 0, Qt::AlignCenter);
    cc->addStretch(1);
    _pila->addWidget(_carga);

    _vacio = new QWidget;
    _vacio->setObjectName(u"gruposVacio"_s);
    auto* cv = new QVBoxLayout(_vacio);
    cv->addStretch(1);
    cv->addWidget(iconoSuelto(sinGrupos, 56, color(Tokens::iconoVacio), 64), 0, Qt::AlignCenter);
    auto* t1 = etiqueta(u"Sin grupos"_s, 17, QFont::DemiBold, color(T::titulo));
    t1->setAlignment(Qt::AlignCenter);
    cv->addWidget(t1);
    auto* t2 =
        etiqueta(u"Crea un grupo para asignar permisos en bloque"_s, 13, QFont::Normal, color(T::subtitulo));
    t2->setAlignment(Qt::AlignCenter);
    cv->addWidget(t2);
    auto* primero = new QPushButton(u"Crear primer grupo"_s);
    primero->setObjectName(u"crearPrimerGrupo"_s);
    primero->setCursor(Qt::PointingHandCursor);
    primero->setFont(fuente(14, QFont::DemiBold));
    primero->setMinimumHeight(42);
    primero->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px; "
                           "padding: 0 20px; }"_s.arg(color(T::marca).name(), color(T::blanco).name()));
    connect(primero, &QPushButton::clicked, this, [this] { abrirDetalle(std::nullopt); });
    cv->addSpacing(8);
    cv->addWidget(primero, 0, Qt::AlignCenter);
    cv->addStretch(1);
    _pila->addWidget(_vacio);

    auto* area = new QScrollArea;
    area->setObjectName(u"listaGrupos"_s);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    _lista = new QWidget;
    _capaLista = new QVBoxLayout(_lista);
    _capaLista->setContentsMargins(16, 16, 16, 24);
    _capaLista->setSpacing(10);
    area->setWidget(_lista);
    _pila->addWidget(area);
    _capa->addWidget(_cuerpo, 1);

    // The list is redrawn first, and the error notice follows if the load failed. Unlike the
    // panel, this rebuild runs immediately on the signal.
    connect(_controlador, &GruposController::cambiado, this, [this] {
        _reconstruirLista();
        if (const auto& e = _controlador->errorCarga())
            SnackBarUtils::mostrar(this, u"Error al cargar grupos: "_s + *e, u"\ue14b"_s,
                                   GruposScreenInterno::color(TokensGrupos::error));
    });
    // Each animation step moves the panel, and _colocarPanel does nothing when there is none.
    connect(_animCtrl, &Animacion::cambiado, this, [this] { _colocarPanel(); });
    _reconstruirLista();
    _controlador->cargar();
}

// Goes from 0, with the panel just beyond the right edge, to 1, with it covering the body; the
// easing curve is already applied.
double GruposScreen::deslizado() const
{
    return _animCtrl->valorCurvado();
}

// Returns the cards from top to bottom. The stretch at the end of the layout has no widget, so it
// is left out.
QList<QWidget*> GruposScreen::tarjetas() const
{
    QList<QWidget*> r;
    for (int i = 0; i < _capaLista->count(); ++i)
        if (QWidget* w = _capaLista->itemAt(i)->widget())
            r << w;
    return r;
}

// Builds the top bar for the current state: the list title, or that of the open group. It is
// called on every resize, so it compares title, compact mode and panel presence with the last bar
// placed and returns if nothing differs. A window going from 900 to 800 px keeps its bar; going
// from 720 to 680 replaces it.
void GruposScreen::_ponerBarra()
{
    using namespace GruposScreenInterno;
    const bool compacta = (window() ? window()->width() : width()) < anchoCompacto;
    QString titulo = u"Grupos"_s;
    if (_seleccionado) {
        const QString id = texto(*_seleccionado, "id");
        const QString n = texto(*_seleccionado, "nombre");
        // An empty id marks a group still to be created, whatever its name; an existing group
        // without a name falls back to "Grupo".
        titulo = id.isEmpty() ? u"Nuevo grupo"_s : (n.isEmpty() ? u"Grupo"_s : n);
    }
    const bool conPanel = _seleccionado.has_value();
    if (_barra && titulo == _tituloPuesto && compacta == _compactaPuesta && conPanel == _conPanelPuesto)
        return;
    BrandAppBar::Opciones o;
    o.titulo = titulo;
    o.compacto = compacta;
    o.mostrarAtras = true;
    // The choice is made when the button is pressed, not when the bar is built: with a group open,
    // going back closes the panel, and otherwise it leaves the screen.
    o.alVolver = [this] {
        if (_seleccionado)
            cerrarDetalle();
        else if (_onVolver)
            _onVolver();
    };
    // The create button is offered only from the list, since abrirDetalle ignores requests while a
    // panel is open.
    if (!conPanel) {
        auto* crear = new PiezasUsuarios::BotonAccion(anadir, u"Crear grupo"_s);
        crear->setObjectName(u"crearGrupo"_s);
        connect(crear, &QAbstractButton::clicked, this, [this] { abrirDetalle(std::nullopt); });
        o.acciones = {crear};
    }
    auto* nueva = new BrandAppBar(std::move(o), this);
    nueva->setObjectName(u"barraGrupos"_s);
    if (_barra) {
        // replaceWidget returns the old layout item, which now belongs to the caller, hence the
        // delete. The old bar itself goes through deleteLater because its own create button may be
        // the one that led here and is still handling the click.
        delete _capa->replaceWidget(_barra, nueva);
        _barra->hide();
        _barra->deleteLater();
    } else {
        _capa->insertWidget(0, nueva);
    }
    _barra = nueva;
    _tituloPuesto = titulo;
    _compactaPuesta = compacta;
    _conPanelPuesto = conPanel;
}

void GruposScreen::_reconstruirLista()
{
    using namespace GruposScreenInterno;
    const auto& grupos = _controlador->grupos();
    // The loading page appears only when there is nothing to show. A reload with groups already
    // listed, such as the one after closing the panel, keeps the cards in place until the new data
    // arrives.
    if (_controlador->cargando() && grupos.isEmpty()) {
        _pila->setCurrentWidget(_carga);
        return;
    }
    while (QLayoutItem* item = _capaLista->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (grupos.isEmpty()) {
        _pila->setCurrentWidget(_vacio);
        return;
    }
    for (const json& g : grupos) {
        // The card keeps its own copy of the group, so opening it does not depend on the
        // controller's list staying unchanged.
        _capaLista->addWidget(tarjetaGrupo(g, [this, g] { abrirDetalle(g); }));
    }
    _capaLista->addStretch(1);
    _pila->setCurrentIndex(2);
}

// Opens the panel for the given group, or for a blank one when there is no value. A second call
// while a panel exists is ignored, so a double click cannot stack two.
void GruposScreen::abrirDetalle(std::optional<json> grupo)
{
    if (_panel)
        return;
    json g = grupo ? *grupo : json{{"id", nullptr}, {"nombre", ""}, {"descripcion", ""}};
    _seleccionado = g;
    const QString id = ReglasUsuarios::texto(g, "id");
    std::function<void()> alEliminar;
    // For a new group the callback stays empty, and that is what makes the panel leave out its
    // delete button.
    if (!id.isEmpty())
        alEliminar = [this, id] { eliminarGrupo(id); };
    _panel = new GrupoDetallePanel(
        _controlador->repositorio(), g, alEliminar, [this] { cerrarDetalle(); }, _cuerpo);
    _panel->setObjectName(u"grupoDetallePanel"_s);
    _ponerBarra();
    // The value returns to 0 and the panel is placed before it is shown, so its first frame is off
    // to the right and not a flash over the list. raise() puts it above the pages of _pila.
    _animCtrl->setValor(0);
    _colocarPanel();
    _panel->show();
    _panel->raise();
    _animCtrl->adelante();
}

// Slides the panel out, then destroys it and reloads the list to pick up any edits. _panel and
// _seleccionado stay set during the animation, so the bar keeps the group's title and no other
// panel can open until the end.
QCoro::Task<> GruposScreen::cerrarDetalle()
{
    QPointer<GruposScreen> yo(this);
    // A second request while the panel is already sliding out ends here, so the cleanup and the
    // reload do not run twice.
    if (!_panel || _animCtrl->estado() == Animacion::Estado::Atras)
        co_return;
    _animCtrl->atras();
    co_await _animCtrl->esperarFin();
    if (!yo)
        co_return;
    if (yo->_panel) {
        yo->_panel->hide();
        // Deferred because the call may have started in the panel's own code, through the callback
        // it runs after creating a group.
        yo->_panel->deleteLater();
        yo->_panel = nullptr;
    }
    yo->_seleccionado.reset();
    yo->_ponerBarra();
    yo->_controlador->cargar();
}

// Asks for confirmation, deletes, and closes the panel only if the deletion succeeded; on error
// the panel stays open with a notice. The id is taken by value so that the coroutine holds its own
// copy across the waits, even if the callback that supplied it is destroyed.
QCoro::Task<> GruposScreen::eliminarGrupo(QString id)
{
    using namespace GruposScreenInterno;
    QPointer<GruposScreen> yo(this);
    const ConstructorDialogoEditor pregunta = [](ContextoDialogoEditor d) -> QWidget* {
        auto* t = new QLabel(
            u"Se eliminarán todos los permisos y miembros asociados. Esta acción no se puede deshacer."_s);
        t->setWordWrap(true);
        auto* eliminar = new BotonDialogoPrincipal(u"Eliminar"_s, [d] { d.cerrar(true); });
        eliminar->setObjectName(u"confirmarEliminarGrupo"_s);
        return new MarcoDialogoEditor(
            {.icono = borrar,
             .titulo = u"Eliminar grupo"_s,
             .contenido = t,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); }), eliminar},
             .anchoMaximo = 420,
             .peligro = true});
    };
    const auto si = co_await mostrarDialogoEditor<bool>(this, pregunta);
    // Dismissing the dialog without an answer counts as a no.
    if (!yo || !si.value_or(false))
        co_return;
    const auto r = co_await yo->_controlador->eliminar(id);
    if (!yo)
        co_return;
    if (!r.ok()) {
        SnackBarUtils::mostrar(yo, u"Error al eliminar: "_s + GruposRepositorio::descripcion(r.error()),
                               u"\ue14b"_s, color(T::error));
        co_return;
    }
    co_await yo->cerrarDetalle();
}

void GruposScreen::_colocarPanel()
{
    if (!_panel)
        return;
    const int ancho = _cuerpo->width();
    // Turns progress into a horizontal offset: with a body 800 px wide, 0 gives x = 800, 0.25
    // gives 600 and 1 gives 0. The panel keeps the full width throughout, so its contents are not
    // laid out again as it slides.
    const int x = int(std::lround(ancho * (1.0 - _animCtrl->valorCurvado())));
    _panel->setGeometry(x, 0, ancho, _cuerpo->height());
}

void GruposScreen::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The new width may cross the compact threshold. The panel is outside any layout and must be
    // resized by hand; waiting one event loop turn lets the layout settle the size of _cuerpo,
    // also after a bar swap, before it is read.
    _ponerBarra();
    QTimer::singleShot(0, this, [this] { _colocarPanel(); });
}
