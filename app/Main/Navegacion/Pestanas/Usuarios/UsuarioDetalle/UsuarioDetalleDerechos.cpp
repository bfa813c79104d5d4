// Los derechos de la ficha de un usuario: sus carpetas (de dónde viene cada derecho, los cambios con su
// guardado retrasado y en orden, devolver una carpeta a sus grupos, ver todas), sus formularios (uno a uno
// en el backend y en orden), sus grupos y el botón de su registro de accesos.

#include "UsuarioDetalleScreen.h"

#include "PiezasUsuarioDetalle.h"
#include "RegistroAccesosDialog.h"
#include "TokensUsuarioDetalle.h"

#include "GruposService.h"
#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <utility>

// Builds the folder, form and group sections of a user's page and carries each change to the
// backend. Switching a right first changes the state in memory and repaints it, then goes into a
// queue kept per folder or per form, where one coroutine at a time writes the entries in order.
// Folder changes wait out a delay before they enter their queue. guardadosPendientes counts what
// is waiting, queued or in flight, and guardarPendientes waits until that count is zero.
// Coroutines that touch the page after awaiting hold it in a QPointer and test it first, since it
// can be destroyed meanwhile.
Q_DECLARE_LOGGING_CATEGORY(lcUsuarioDetalle)

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace DerechosDetalleInterno {

namespace T = TokensUsuarioDetalle;

inline constexpr QRgb ambar = T::barraCarpetas;
// Milliseconds between the last change of a folder and its entry into the write queue. Each new
// change starts the wait again: one right switched at 0 ms and the other at 250 ms end in a single
// write, queued at about 650 ms.
inline constexpr int retrasoGuardadoMs = 400;

QFont letra(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// The colour goes into the WindowText role of the palette, the one QLabel takes for its text. Word
// wrap is on from here, so a caller that needs a single line has to turn it off, as the headers
// and chips do.
QLabel* texto(const QString& t, double px, QFont::Weight peso, QRgb color, QWidget* padre = nullptr)
{
    auto* l = new QLabel(t, padre);
    l->setFont(letra(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    l->setWordWrap(true);
    return l;
}

// The icon is a one-character text in the icon font, so its colour is the text colour of the
// label. That is why the cards can tint it again later by changing its palette, without drawing
// anything new.
QLabel* icono(quint32 codigo, double px, QRgb color, QWidget* padre = nullptr)
{
    auto* l = new QLabel(QString(QChar(IconoMaterial(codigo).codigo())), padre);
    l->setFont(IconoMaterial(codigo).fuenteIcono(px));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

QLabel* pastilla(const QString& t, QWidget* padre = nullptr)
{
    auto* l = texto(t, 11, QFont::DemiBold, T::rojo, padre);
    l->setWordWrap(false);
    // name() gives the colour as #rrggbb, without its alpha, so the background of the chip is
    // painted opaque.
    l->setStyleSheet(u"QLabel { background: %1; border-radius: 9px; padding: 1px 8px; }"_s.arg(
        QColor::fromRgba(T::rojoSuave).name()));
    return l;
}

QString textoDe(const json& fila, const char* columna)
{
    return UsuarioDetalleRepositorio::texto(fila, columna);
}

// Empties the layout but keeps it, so the same box can be filled again. The widgets are hidden at
// once and deleted later because a refresh can start from one of them: clicking "Dar ver a todas"
// repaints the summary that holds that very button while its clicked signal is still being
// delivered. Deleting it there would destroy the sender in the middle of its signal. A null box,
// or one without a layout, is left alone.
void vaciar(QWidget* caja)
{
    if (!caja || !caja->layout())
        return;
    // takeAt hands the item over to the caller, so it has to be deleted here. The item does not
    // own its widget, which is why the widget is disposed of separately.
    while (auto* item = caja->layout()->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item->layout();
        delete item;
    }
}

// Caja blanca de esquinas redondeadas con su borde.
class Marco final : public QWidget
{
public:
    Marco(QRgb borde, double grosor, QWidget* padre = nullptr)
        : QWidget(padre), _borde(borde), _grosor(grosor)
    {}
    void setBorde(QRgb borde, double grosor)
    {
        _borde = borde;
        _grosor = grosor;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(_borde), _grosor));
        p.setBrush(QColor::fromRgba(T::tarjeta));
        // A pen is centred on the outline it draws, so half of its width would fall outside the
        // widget and be cut off. With a width of 1 the rectangle shrinks by 0.5 on each side.
        const double m = _grosor / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(m, m, -m, -m), 14, 14);
    }

private:
    QRgb _borde;
    double _grosor;
};

// Both chip and derecha may be null, and the row is then built without them. The layout gives the
// widgets it receives to the returned one, so callers can create them without a parent and must
// not delete them.
QWidget* cabecera(QRgb colorBarra, const QString& titulo, QLabel* chip, QWidget* derecha = nullptr)
{
    auto* w = new QWidget;
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    auto* barra = new QWidget(w);
    barra->setFixedSize(4, 18);
    barra->setStyleSheet(u"background: %1; border-radius: 2px;"_s.arg(QColor::fromRgba(colorBarra).name()));
    fila->addWidget(barra);
    auto* t = texto(titulo, 16, QFont::Bold, T::titulo, w);
    t->setWordWrap(false);
    fila->addWidget(t);
    if (chip)
        fila->addWidget(chip);
    fila->addStretch(1);
    if (derecha)
        fila->addWidget(derecha);
    return w;
}

// Botón de texto con su icono delante (pintado con la fuente de iconos: el texto va en Roboto).
QPushButton* botonTexto(const QString& t, quint32 codigo, QRgb color)
{
    auto* b = new QPushButton(t);
    const qreal escala = 2;
    // The drawing has 18 × 2 = 36 pixels per side and a pixel ratio of 2, so it still measures 18
    // logical units and stays sharp on dense screens. The painter below therefore works in
    // coordinates from 0 to 18.
    QPixmap dibujo(QSize(18, 18) * escala);
    dibujo.setDevicePixelRatio(escala);
    dibujo.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // pixmap is handed to the icon.
        QPainter p(&dibujo);
        p.setRenderHint(QPainter::Antialiasing);
        IconoMaterial(codigo).pintar(p, QRectF(0, 0, 18, 18), 18, QColor::fromRgba(color));
    }
    b->setIcon(QIcon(dibujo));
    b->setIconSize(QSize(18, 18));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(letra(12.5, QFont::DemiBold));
    b->setStyleSheet(
        u"QPushButton { color: %1; border: none; padding: 4px 6px; } QPushButton:disabled { color: %2; }"_s
            .arg(QColor::fromRgba(color).name(), QColor::fromRgba(T::grisApagado).name()));
    return b;
}

} // namespace DerechosDetalleInterno

namespace UsuarioDetalleInterno {

using PiezasUsuarioDetalle::OrigenBadge;
using PiezasUsuarioDetalle::PermisoToggle;

// La tarjeta de una carpeta raíz: su nombre con el menú "Ver subcarpetas", el origen de su derecho y las
// dos casillas.
class TarjetaCarpeta final : public QWidget
{
public:
    // The card starts with both toggles off and no origin badge; it shows real rights only after
    // poner. alRestablecer is kept as a member because its button is created anew whenever poner
    // needs one, while the other callbacks are copied into the lambdas connected here.
    TarjetaCarpeta(const QString& id, const QString& nombre, std::function<void(QString, bool)> alCambiar,
                   std::function<void()> alRestablecer, std::function<void()> alSubcarpetas,
                   QWidget* padre = nullptr)
        : QWidget(padre), _alRestablecer(std::move(alRestablecer))
    {
        using namespace DerechosDetalleInterno;
        setObjectName(u"tarjetaCarpeta_"_s + id);
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(14, 12, 14, 12);
        capa->setSpacing(8);
        auto* fila = new QHBoxLayout;
        fila->setSpacing(10);
        _icono = icono(0xe2c7, 22, T::grisApagado, this);
        fila->addWidget(_icono);
        auto* n = texto(nombre.isEmpty() ? u"Sin nombre"_s : nombre, 14, QFont::DemiBold, T::titulo, this);
        n->setObjectName(u"nombreCarpeta"_s);
        fila->addWidget(n, 1);
        auto* menu = new QToolButton(this);
        menu->setObjectName(u"menuCarpeta"_s);
        menu->setAutoRaise(true);
        menu->setCursor(Qt::PointingHandCursor);
        menu->setFont(IconoMaterial(0xe5d4).fuenteIcono(20));
        menu->setText(QString(QChar(IconoMaterial(0xe5d4).codigo())));
        menu->setPopupMode(QToolButton::InstantPopup);
        menu->setStyleSheet(
            u"QToolButton { border: none; } QToolButton::menu-indicator { image: none; width: 0; }"_s);
        auto* m = new QMenu(menu);
        m->setObjectName(u"menuCarpetaOpciones"_s);
        auto* ver = m->addAction(u"Ver subcarpetas"_s);
        QObject::connect(ver, &QAction::triggered, this, [alSubcarpetas] { alSubcarpetas(); });
        menu->setMenu(m);
        fila->addWidget(menu);
        capa->addLayout(fila);
        _origen = new QWidget(this);
        auto* o = new QHBoxLayout(_origen);
        o->setContentsMargins(0, 0, 0, 0);
        o->setSpacing(8);
        capa->addWidget(_origen);
        auto* toggles = new QHBoxLayout;
        toggles->setSpacing(10);
        _ver = new PermisoToggle(
            u"Puede ver"_s, IconoMaterial(0xe8f4), false, QColor::fromRgba(T::ver),
            [alCambiar](bool v) { alCambiar(u"ver"_s, v); }, this);
        _ver->setObjectName(u"toggleVer"_s);
        _editar = new PermisoToggle(
            u"Puede editar"_s, IconoMaterial(0xe3c9), false, QColor::fromRgba(T::editar),
            [alCambiar](bool v) { alCambiar(u"editar"_s, v); }, this);
        _editar->setObjectName(u"toggleEditar"_s);
        toggles->addWidget(_ver, 1);
        toggles->addWidget(_editar, 1);
        capa->addLayout(toggles);
    }

    PermisoToggle* ver() const { return _ver; }
    PermisoToggle* editar() const { return _editar; }
    // El texto de la insignia de origen, vacío sin ella.
    QString origen() const { return _badge ? _badge->texto() : QString(); }
    QAbstractButton* restablecer() const { return _restablecer; }

    // Shows the rights and where they come from. With ver on, propio and conGrupos, the card
    // carries "Permiso personalizado" and the button to go back to the group. With propio but no
    // groups there is no badge, as there is no group to return to. With ver on and not propio it
    // reads "Permiso de grupo". With both rights off there is no badge, even if propio is true.
    void poner(bool ver, bool editar, bool propio, bool conGrupos, bool inerte)
    {
        using namespace DerechosDetalleInterno;
        _ver->setValor(ver);
        _editar->setValor(editar);
        const bool concedida = ver || editar;
        _concedida = concedida;
        QPalette pal = _icono->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgba(concedida ? T::rojo : T::grisApagado));
        _icono->setPalette(pal);
        vaciar(_origen);
        // vaciar has just scheduled these widgets for deletion. The pointers must be cleared now,
        // or origen() and restablecer() would go on handing them out when no new ones are created
        // below.
        _badge = nullptr;
        _restablecer = nullptr;
        auto* o = static_cast<QHBoxLayout*>(_origen->layout());
        if (concedida && propio && conGrupos) {
            _badge = new OrigenBadge(u"Permiso personalizado"_s, IconoMaterial(0xe55a),
                                     QColor::fromRgba(T::permisoPersonal), _origen);
            o->addWidget(_badge);
            auto* r = new QPushButton(u"Restablecer del grupo"_s, _origen);
            r->setObjectName(u"restablecerGrupo"_s);
            r->setCursor(Qt::PointingHandCursor);
            r->setFont(letra(10.5, QFont::DemiBold));
            r->setStyleSheet(
                u"QPushButton { color: %1; background: %2; border: none; border-radius: 8px; padding: 2px 8px; }"_s
                    .arg(QColor::fromRgba(T::rojo).name(), QColor::fromRgba(T::rojoSuave).name()));
            QObject::connect(r, &QPushButton::clicked, this, [this] {
                if (_alRestablecer)
                    _alRestablecer();
            });
            _restablecer = r;
            o->addWidget(r);
        } else if (concedida && !propio) {
            _badge = new OrigenBadge(u"Permiso de grupo"_s, IconoMaterial(0xe7ef),
                                     QColor::fromRgba(T::permisoGrupo), _origen);
            o->addWidget(_badge);
        }
        o->addStretch(1);
        // A child created under a parent that is already visible starts hidden, so the new badge
        // and button are shown explicitly.
        if (_badge)
            _badge->show();
        if (_restablecer)
            _restablecer->show();
        _origen->setVisible(_badge != nullptr);
        // Refreshes are frequent, so the effect is touched only when the state changes.
        // setGraphicsEffect takes ownership of the effect it receives and deletes the one before
        // it. When the card becomes active again it receives null, which removes the dimming; the
        // effect created here was never installed, so it is deleted by hand.
        if (inerte != _inerte) {
            _inerte = inerte;
            auto* efecto = new QGraphicsOpacityEffect(this);
            efecto->setOpacity(inerte ? 0.5 : 1.0);
            setGraphicsEffect(inerte ? efecto : nullptr);
            if (!inerte)
                delete efecto;
            // The attribute reaches the children too, so the toggles, the menu and the reset
            // button receive no mouse events while the card is inert.
            setAttribute(Qt::WA_TransparentForMouseEvents, inerte);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // 0.75 is half of the 1.5 pen used below, which keeps the whole stroke inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QColor borde = QColor::fromRgba(DerechosDetalleInterno::T::rojo);
        borde.setAlphaF(0.35f);
        p.setPen(QPen(_concedida ? borde : QColor::fromRgba(DerechosDetalleInterno::T::bordeTarjeta), 1.5));
        p.setBrush(QColor::fromRgba(DerechosDetalleInterno::T::tarjeta));
        p.drawRoundedRect(r, 14, 14);
    }

private:
    std::function<void()> _alRestablecer;
    QLabel* _icono = nullptr;
    QWidget* _origen = nullptr;
    OrigenBadge* _badge = nullptr;
    QAbstractButton* _restablecer = nullptr;
    PermisoToggle* _ver = nullptr;
    PermisoToggle* _editar = nullptr;
    bool _concedida = false;
    bool _inerte = false;
};

// La fila de un formulario: icono, nombre, las insignias "Grupo" y "Denegado" y su interruptor.
class FilaFormulario final : public QWidget
{
public:
    // Unlike the folder card, which creates its badge on each refresh, this row creates both
    // badges once and poner only shows or hides them.
    FilaFormulario(const QString& id, const QString& nombre, std::function<void(bool)> alCambiar,
                   QWidget* padre = nullptr)
        : QWidget(padre)
    {
        using namespace DerechosDetalleInterno;
        setObjectName(u"filaFormulario_"_s + id);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(14, 10, 14, 10);
        fila->setSpacing(12);
        _icono = icono(0xe873, 20, T::grisApagado, this);
        fila->addWidget(_icono);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(4);
        _nombre =
            texto(nombre.isEmpty() ? u"Sin nombre"_s : nombre, 13.5, QFont::DemiBold, T::grisApagado, this);
        textos->addWidget(_nombre);
        _insignias = new QWidget(this);
        auto* i = new QHBoxLayout(_insignias);
        i->setContentsMargins(0, 0, 0, 0);
        i->setSpacing(6);
        _grupo =
            new OrigenBadge(u"Grupo"_s, IconoMaterial(0xe7ef), QColor::fromRgba(T::permisoGrupo), _insignias);
        _denegado =
            new OrigenBadge(u"Denegado"_s, IconoMaterial(0xe14b), QColor::fromRgba(T::error), _insignias);
        i->addWidget(_grupo);
        i->addWidget(_denegado);
        i->addStretch(1);
        textos->addWidget(_insignias);
        fila->addLayout(textos, 1);
        _interruptor = new InterruptorAvisos(this);
        _interruptor->setObjectName(u"interruptorFormulario"_s);
        QObject::connect(_interruptor, &QAbstractButton::toggled, this,
                         [alCambiar](bool v) { alCambiar(v); });
        fila->addWidget(_interruptor, 0, Qt::AlignVCenter);
    }

    InterruptorAvisos* interruptor() const { return _interruptor; }

    // Three independent inputs give the look of the row. efectivo and grupo: red icon, dark name
    // and the "Grupo" badge. grupo and denegado without efectivo: icon in the error colour, grey
    // name and both badges. All three false: everything grey, and the badge row is hidden so that
    // it takes no space.
    void poner(bool efectivo, bool grupo, bool denegado)
    {
        using namespace DerechosDetalleInterno;
        _interruptor->setEncendido(efectivo);
        _grupo->setVisible(grupo);
        _denegado->setVisible(denegado);
        _insignias->setVisible(grupo || denegado);
        _efectivo = efectivo;
        // A form that is in effect is never painted as denied. The "Denegado" badge follows
        // denegado alone; this flag decides the icon colour and the border.
        _negado = denegado && !efectivo;
        const QRgb tinta = efectivo ? T::rojo : (_negado ? T::error : T::grisApagado);
        QPalette pi = _icono->palette();
        pi.setColor(QPalette::WindowText, QColor::fromRgba(tinta));
        _icono->setPalette(pi);
        QPalette pn = _nombre->palette();
        pn.setColor(QPalette::WindowText, QColor::fromRgba(efectivo ? T::titulo : T::grisApagado));
        _nombre->setPalette(pn);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace DerechosDetalleInterno;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor borde = QColor::fromRgba(T::bordeTarjeta);
        double grosor = 1.0;
        if (_efectivo) {
            borde = QColor::fromRgba(T::rojo);
            grosor = 1.6;
        } else if (_negado) {
            borde = QColor::fromRgba(T::error);
            borde.setAlphaF(0.35f);
            grosor = 1.6;
        }
        p.setPen(QPen(borde, grosor));
        p.setBrush(QColor::fromRgba(T::tarjeta));
        // The inset follows the chosen width: 0.5 for the plain border of 1 and 0.8 for the
        // highlighted one of 1.6.
        const double m = grosor / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(m, m, -m, -m), 12, 12);
    }

private:
    QLabel* _icono = nullptr;
    QLabel* _nombre = nullptr;
    QWidget* _insignias = nullptr;
    OrigenBadge* _grupo = nullptr;
    OrigenBadge* _denegado = nullptr;
    InterruptorAvisos* _interruptor = nullptr;
    bool _efectivo = false;
    bool _negado = false;
};

} // namespace UsuarioDetalleInterno

// --- Secciones ---

QWidget* UsuarioDetalleScreen::_construirSeccionCarpetas()
{
    using namespace DerechosDetalleInterno;
    using namespace UsuarioDetalleInterno;
    // The section is returned without a parent, so the caller has to place it in a layout. While
    // loading it holds three placeholder cards and no summary. These are not registered anywhere,
    // so _refrescarCarpetas cannot turn them into real cards: that takes building the section
    // again with _cargando already false.
    auto* w = new QWidget;
    w->setObjectName(u"seccionCarpetas"_s);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(10);
    // The chip counts the root folders, which are the ones with a card. The summary line counts
    // subfolders as well, so the two numbers may differ.
    capa->addWidget(
        cabecera(ambar, u"Permisos por carpeta"_s, pastilla(QString::number(_carpetasRaiz.size()))));
    if (!_cargando)
        capa->addWidget(_construirResumenCarpetas());
    if (_cargando) {
        for (int i = 0; i < 3; ++i) {
            auto* card = new Marco(T::bordeTarjeta, 1);
            auto* c = new QVBoxLayout(card);
            c->setContentsMargins(14, 12, 14, 12);
            c->setSpacing(8);
            c->addWidget(new PiezasUsuarioDetalle::SkeletonBox(160, 16, 6));
            auto* f = new QHBoxLayout;
            f->addWidget(new PiezasUsuarioDetalle::SkeletonBox(std::nullopt, 36, 10));
            f->addWidget(new PiezasUsuarioDetalle::SkeletonBox(std::nullopt, 36, 10));
            c->addLayout(f);
            capa->addWidget(card);
        }
    } else if (_carpetasRaiz.isEmpty()) {
        auto* vacio = texto(u"No hay carpetas disponibles"_s, 13, QFont::Normal, T::grisApagado);
        vacio->setAlignment(Qt::AlignCenter);
        capa->addWidget(vacio);
    } else {
        int i = 0;
        for (const auto& carpeta : std::as_const(_carpetasRaiz)) {
            const QString id = textoDe(carpeta, "id");
            // The callbacks keep their own copies of the id and of the folder, so they do not
            // depend on the loop variable or on _carpetasRaiz still holding the same rows when the
            // user clicks.
            auto* t = new TarjetaCarpeta(
                id, textoDe(carpeta, "nombre"),
                [this, id](const QString& derecho, bool v) { cambiarPermiso(id, derecho, v); },
                [this, id] { quitarOverride(id); }, [this, carpeta] { abrirSubcarpeta(carpeta); });
            // There is one entry per folder id. A section built later with the same folder takes
            // over the entry, so refreshes reach the card built last.
            _tarjetasCarpeta.insert(id, t);
            capa->addWidget(new PiezasUsuarioDetalle::EntradaEscalonada(i++, t));
        }
    }
    capa->addStretch(1);
    // This goes last because the cards and the summary box were created blank, and the refresh
    // finds them through the tables filled above.
    _refrescarCarpetas();
    return w;
}

// Returns an empty box and registers it; _refrescarCarpetas puts the content in. The layout has to
// exist from the start, because the refresh adds the new card through it without checking. Several
// boxes can be registered at the same time, and each of them is filled.
QWidget* UsuarioDetalleScreen::_construirResumenCarpetas()
{
    auto* caja = new QWidget;
    caja->setObjectName(u"resumenCarpetas"_s);
    auto* c = new QVBoxLayout(caja);
    c->setContentsMargins(0, 0, 0, 0);
    _resumenesCarpetas.append(caja);
    return caja;
}

// Brings the cards and summaries into line with the state in memory, without asking the backend.
// It has to be called after any change to the rights, the overrides, the counters, the groups, the
// administrator state or _aplicandoVerTodas, since nothing here watches those fields.
void UsuarioDetalleScreen::_refrescarCarpetas()
{
    using namespace DerechosDetalleInterno;
    const bool conGrupos = !_gruposUsuario.isEmpty();
    for (auto it = _tarjetasCarpeta.cbegin(); it != _tarjetasCarpeta.cend(); ++it) {
        // A view can be destroyed while its entries stay in the table, so an empty pointer is
        // skipped. The same goes for the summary boxes below.
        if (!it.value())
            continue;
        const auto d = _permisosEfectivos.value(it.key());
        it.value()->poner(d.value(u"ver"_s), d.value(u"editar"_s), _overridesCarpetas.value(it.key()),
                          conGrupos, _esAdminGuardado);
    }
    for (const auto& caja : std::as_const(_resumenesCarpetas)) {
        if (!caja)
            continue;
        // The summary is built from scratch because its two forms, the administrator notice and
        // the visible count, have different widgets.
        vaciar(caja);
        auto* tarjeta = new Marco(_esAdminGuardado ? ambar : T::bordeTarjeta, 1);
        auto* fila = new QHBoxLayout(tarjeta);
        fila->setContentsMargins(14, 12, 14, 12);
        fila->setSpacing(12);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        if (_esAdminGuardado) {
            tarjeta->setObjectName(u"avisoAdminCarpetas"_s);
            fila->addWidget(icono(0xe8e8, 22, ambar));
            textos->addWidget(texto(u"Acceso total por ser administrador"_s, 13.5, QFont::Bold, T::titulo));
            textos->addWidget(
                texto(u"Ve y edita todas las carpetas y subcarpetas, también las que se creen más "
                      u"adelante. Los permisos de abajo no se aplican mientras sea administrador."_s,
                      12, QFont::Normal, T::subtitulo));
            fila->addLayout(textos, 1);
        } else {
            fila->addWidget(icono(0xe8f4, 22, T::ver));
            auto* linea = texto(QString::number(_carpetasVisibles) + u" de "_s +
                                    QString::number(_totalCarpetas) + u" carpetas y subcarpetas visibles"_s,
                                13.5, QFont::Bold, T::titulo);
            linea->setObjectName(u"lineaVisibles"_s);
            textos->addWidget(linea);
            textos->addWidget(texto(u"Incluye todas las subcarpetas, no solo las de nivel superior."_s, 12,
                                    QFont::Normal, T::subtitulo));
            fila->addLayout(textos, 1);
            // The button appears only while something is left to grant. With 25 visible out of 40
            // there are 15 left and it is shown; with 40 out of 40 it is not. While the request
            // runs it stays in place, disabled and with the text "Aplicando...".
            if (_totalCarpetas - _carpetasVisibles > 0) {
                auto* b = botonTexto(_aplicandoVerTodas ? u"Aplicando..."_s : u"Dar ver a todas"_s, 0xe877,
                                     T::rojo);
                b->setObjectName(u"darVerATodas"_s);
                b->setEnabled(!_aplicandoVerTodas);
                connect(b, &QPushButton::clicked, this, [this] { darPermisoVerATodas(); });
                fila->addWidget(b, 0, Qt::AlignVCenter);
            }
        }
        caja->layout()->addWidget(tarjeta);
    }
}

QWidget* UsuarioDetalleScreen::_construirSeccionFormularios()
{
    using namespace DerechosDetalleInterno;
    using namespace UsuarioDetalleInterno;
    // Builds one row per form, each with its state still blank, and leaves the painting to the
    // refresh at the end. With no forms it shows a single card with a notice. The returned widget
    // has no parent until the caller places it.
    auto* w = new QWidget;
    w->setObjectName(u"seccionFormularios"_s);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(10);
    auto* chip = pastilla(QString::number(_formulariosEfectivos.size()));
    chip->setObjectName(u"chipFormularios"_s);
    // The chip is registered so that its number can follow later switches without building the
    // section again.
    _cabecerasFormularios.append(chip);
    auto* cab = new QWidget;
    auto* fc = new QHBoxLayout(cab);
    fc->setContentsMargins(0, 0, 0, 0);
    fc->setSpacing(8);
    fc->addWidget(icono(0xe873, 20, T::rojo));
    auto* titulo = texto(u"Formularios"_s, 16, QFont::Bold, T::titulo);
    titulo->setWordWrap(false);
    fc->addWidget(titulo);
    fc->addWidget(chip);
    fc->addStretch(1);
    capa->addWidget(cab);
    capa->addWidget(
        texto(u"El usuario solo accede a los formularios que tenga activos, directamente o a través "
              u"de un grupo."_s,
              12, QFont::Normal, T::subtitulo));
    if (_formularios.isEmpty()) {
        auto* card = new Marco(T::bordeTarjeta, 1);
        auto* c = new QVBoxLayout(card);
        c->setContentsMargins(14, 18, 14, 18);
        auto* vacio = texto(u"No hay formularios disponibles"_s, 13, QFont::Normal, T::grisApagado);
        vacio->setAlignment(Qt::AlignCenter);
        c->addWidget(vacio);
        capa->addWidget(card);
    } else {
        for (const auto& f : std::as_const(_formularios)) {
            const QString id = textoDe(f, "id");
            // The row gets its own copy of the id, and its switch goes straight to
            // togglePermisoFormulario, without the delay that folder changes have.
            auto* fila = new FilaFormulario(id, textoDe(f, "nombre"),
                                            [this, id](bool v) { togglePermisoFormulario(id, v); });
            _filasFormulario.insert(id, fila);
            capa->addWidget(fila);
        }
    }
    capa->addStretch(1);
    _refrescarFormularios();
    return w;
}

// Repaints from the three sets of form ids: the ones in effect, the ones a group gives and the
// ones denied to this user. An id can be in more than one of them, and the row combines them in
// poner.
void UsuarioDetalleScreen::_refrescarFormularios()
{
    for (auto it = _filasFormulario.cbegin(); it != _filasFormulario.cend(); ++it)
        if (it.value())
            it.value()->poner(_formulariosEfectivos.contains(it.key()), _formulariosGrupo.contains(it.key()),
                              _formulariosDenegados.contains(it.key()));
    for (const auto& c : std::as_const(_cabecerasFormularios))
        if (auto* l = qobject_cast<QLabel*>(c.data())) {
            l->setText(QString::number(_formulariosEfectivos.size()));
            // With no form in effect the chip disappears instead of showing a zero.
            l->setVisible(!_formulariosEfectivos.isEmpty());
        }
}

// Only registers an empty box with its layout. The content comes from _ponerGrupos, which has to
// run after this for the section to show anything.
QWidget* UsuarioDetalleScreen::_construirSeccionGrupos()
{
    auto* caja = new QWidget;
    caja->setObjectName(u"seccionGrupos"_s);
    auto* c = new QVBoxLayout(caja);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);
    _seccionesGrupos.append(caja);
    return caja;
}

// Rebuilds each registered group box from _gruposUsuario. During loading the box is left empty and
// hidden, so the notice that the user has no groups cannot appear before the groups are known.
void UsuarioDetalleScreen::_ponerGrupos()
{
    using namespace DerechosDetalleInterno;
    for (const auto& caja : std::as_const(_seccionesGrupos)) {
        if (!caja)
            continue;
        vaciar(caja);
        caja->setVisible(!_cargando);
        if (_cargando)
            continue;
        auto* agregar = botonTexto(u"Agregar"_s, 0xe145, T::rojo);
        agregar->setObjectName(u"agregarGrupo"_s);
        connect(agregar, &QPushButton::clicked, this, [this] { mostrarPickerGrupo(); });
        caja->layout()->addWidget(
            cabecera(T::rojo, u"Grupos"_s, pastilla(QString::number(_gruposUsuario.size())), agregar));
        if (_gruposUsuario.isEmpty()) {
            auto* card = new Marco(T::bordeTarjeta, 1);
            auto* c = new QVBoxLayout(card);
            c->setContentsMargins(14, 14, 14, 14);
            auto* vacio = texto(u"No pertenece a ningún grupo"_s, 13, QFont::Normal, T::grisApagado);
            vacio->setAlignment(Qt::AlignCenter);
            c->addWidget(vacio);
            caja->layout()->addWidget(card);
            continue;
        }
        auto* chips = new QWidget;
        auto* fila = new QVBoxLayout(chips);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(6);
        int i = 0;
        for (const auto& g : std::as_const(_gruposUsuario)) {
            auto* chip = new QWidget;
            chip->setObjectName(u"chipGrupo_"_s + textoDe(g, "id"));
            // The rule is tied to the object name so that the background and rounded corners apply
            // to the chip and are not inherited by its icon, text and button. The name therefore
            // has to be set before this line.
            chip->setStyleSheet(u"#%1 { background: %2; border-radius: 10px; }"_s.arg(
                chip->objectName(), QColor::fromRgba(T::rojoSuave).name()));
            // Asks Qt to paint the background given by the style sheet on this plain container.
            chip->setAttribute(Qt::WA_StyledBackground);
            auto* h = new QHBoxLayout(chip);
            h->setContentsMargins(10, 4, 4, 4);
            h->setSpacing(6);
            h->addWidget(icono(0xe7ef, 16, T::rojo));
            auto* n = texto(textoDe(g, "nombre"), 12.5, QFont::DemiBold, T::titulo);
            n->setWordWrap(false);
            h->addWidget(n, 1);
            auto* quitar = new QToolButton;
            quitar->setObjectName(u"quitarGrupo"_s);
            quitar->setAutoRaise(true);
            quitar->setCursor(Qt::PointingHandCursor);
            quitar->setFont(IconoMaterial(0xe5cd).fuenteIcono(16));
            quitar->setText(QString(QChar(IconoMaterial(0xe5cd).codigo())));
            // The group is captured by value: _gruposUsuario may change, and the chips be rebuilt,
            // before the confirmation ends.
            connect(quitar, &QToolButton::clicked, this, [this, g] { confirmarQuitarDeGrupo(g); });
            h->addWidget(quitar);
            fila->addWidget(new PiezasUsuarioDetalle::EntradaEscalonada(i++, chip));
        }
        caja->layout()->addWidget(chips);
    }
}

// The same panel serves folders and forms, and conVolver adds the link back. Groups are not part
// of it; the view built below places them above the forms.
QWidget* UsuarioDetalleScreen::_construirPanelDerechos(bool carpetas, bool conVolver)
{
    auto* w = new QWidget;
    w->setObjectName(carpetas ? u"panelCarpetas"_s : u"panelFormularios"_s);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(12);
    if (conVolver) {
        auto* volver = new QPushButton(u"← Acceso a pantallas"_s);
        volver->setObjectName(u"volverALink"_s);
        volver->setFlat(true);
        volver->setCursor(Qt::PointingHandCursor);
        connect(volver, &QPushButton::clicked, this, [this] {
            // The link works in two places. In a detail view it goes back to the main one; in the
            // main view there is nothing to go back to, so it only changes the right-hand panel to
            // the one for screens.
            if (_vista != Vista::main)
                volverAlPrincipal();
            else
                _cambiarPanel(PanelDerecho::accesos);
        });
        capa->addWidget(volver, 0, Qt::AlignLeft);
    }
    if (carpetas)
        capa->addWidget(_construirSeccionCarpetas());
    else
        capa->addWidget(_construirSeccionFormularios());
    capa->addStretch(1);
    return w;
}

// Builds the full-page form of the section, with its own bar and a scroll area. The scroll area
// resizes its content to the available width and has no horizontal bar, so long texts depend on
// word wrap.
QWidget* UsuarioDetalleScreen::_construirVistaDerechos(bool carpetas)
{
    auto* w = new QWidget;
    w->setObjectName(carpetas ? u"vistaArchivos"_s : u"vistaFormularios"_s);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    BrandAppBar::Opciones o;
    o.titulo = carpetas ? u"Permisos de carpetas"_s : u"Permisos de formularios"_s;
    // The name being edited takes precedence over the one the page was opened with, which is used
    // when the field is empty or has only spaces.
    o.subtitulo = _nombre->text().trimmed().isEmpty() ? _entrada.nombre : _nombre->text().trimmed();
    o.compacto = _anchoVentana() < anchoPanelesEnLinea;
    o.mostrarAtras = true;
    o.alVolver = [this] { volverAlPrincipal(); };
    capa->addWidget(new BrandAppBar(o, w));
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* dentro = new QWidget;
    auto* d = new QVBoxLayout(dentro);
    d->setContentsMargins(16, 16, 16, 20);
    d->setSpacing(20);
    if (carpetas) {
        d->addWidget(_construirSeccionCarpetas());
    } else {
        d->addWidget(_construirSeccionGrupos());
        d->addWidget(_construirSeccionFormularios());
    }
    d->addStretch(1);
    area->setWidget(dentro);
    capa->addWidget(area, 1);
    // This has to come after the sections are built, because the group box created above is still
    // empty and registered only since then.
    _ponerGrupos();
    return w;
}

// --- Carpetas ---

QCoro::Task<ResultadoBackend<Nada>> UsuarioDetalleScreen::recargarPermisosEfectivos()
{
    // Reads the rights in effect and replaces what the page shows, the saved copy and the
    // counters. It returns an error without touching the screen if the page has no repository or
    // the request fails. If the page goes away during the request it returns success, so a caller
    // that goes on to use the page must check its own pointer.
    QPointer<UsuarioDetalleScreen> yo(this);
    auto* repo = _repositorio.data();
    if (!repo) {
        ErrorBackend e;
        e.mensaje = u"La ficha del usuario se cerró"_s;
        co_return e;
    }
    const auto r = co_await repo->permisosEfectivos(_entrada.usuarioId);
    if (!r.ok())
        co_return r.error();
    QString volcado;
    for (const auto& f : r.valor())
        volcado += QString::fromStdString(f.dump()) + u' ';
    qCDebug(lcUsuarioDetalle).noquote() << u"RPC permisos_efectivos: "_s + volcado.trimmed();
    if (!yo)
        co_return Nada{};
    QHash<QString, QHash<QString, bool>> derechos;
    QHash<QString, bool> propios;
    int visibles = 0;
    // A column that is missing, null or not a boolean counts as false, so an incomplete row grants
    // nothing on screen.
    const auto verdad = [](const json& f, const char* c) {
        const auto it = f.find(c);
        return it != f.end() && it->is_boolean() && it->get<bool>();
    };
    for (const auto& f : r.valor()) {
        const QString id = UsuarioDetalleRepositorio::texto(f, "carpeta_id");
        derechos.insert(id, {{u"ver"_s, verdad(f, "puede_ver")}, {u"editar"_s, verdad(f, "puede_editar")}});
        propios.insert(id, verdad(f, "es_override"));
        // The counter adds rows with the right to see, whatever their level. The total is the
        // number of rows received, so 40 rows with 25 visible give "25 de 40".
        visibles += verdad(f, "puede_ver") ? 1 : 0;
    }
    // Only the root folders have a card, so only their rights are copied. A root folder that does
    // not come in the reply is set to both rights off, which keeps an earlier value from staying
    // on screen.
    for (const auto& c : std::as_const(yo->_carpetasRaiz)) {
        const QString id = UsuarioDetalleRepositorio::texto(c, "id");
        yo->_permisosEfectivos.insert(id, derechos.value(id, {{u"ver"_s, false}, {u"editar"_s, false}}));
    }
    yo->_overridesCarpetas = propios;
    // What the server has just returned becomes the saved copy. _devolverCarpeta goes back to it
    // when a later write fails.
    yo->_permisosGuardados = yo->_permisosEfectivos;
    yo->_overridesGuardados = propios;
    yo->_totalCarpetas = static_cast<int>(r.valor().size());
    yo->_carpetasVisibles = visibles;
    yo->_refrescarCarpetas();
    co_return Nada{};
}

// Changes one right in memory, repaints and schedules the write, in that order, so the card
// answers at once. Both rights end up present in the entry, since a write sends the two together.
// The folder is marked as having its own permission before the server confirms it; if the write
// fails, _devolverCarpeta can restore the earlier mark.
void UsuarioDetalleScreen::cambiarPermiso(const QString& carpetaId, const QString& derecho, bool valor)
{
    auto& d = _permisosEfectivos[carpetaId];
    const bool veiaAntes = d.value(u"ver"_s);
    d[derecho] = valor;
    if (!d.contains(u"ver"_s))
        d[u"ver"_s] = false;
    if (!d.contains(u"editar"_s))
        d[u"editar"_s] = false;
    _overridesCarpetas[carpetaId] = true;
    // The counter moves only when the right to see really changes. From 25 visible, turning it on
    // gives 26 and turning it on again leaves 26; a change to the right to edit does not count.
    if (derecho == u"ver"_s && valor != veiaAntes)
        _carpetasVisibles += valor ? 1 : -1;
    _refrescarCarpetas();
    _programarGuardado(carpetaId);
}

// Starts the wait for this folder again. The timer stored in the table is also the mark of which
// wait is current, and each folder has its own, so changing one does not delay another.
void UsuarioDetalleScreen::_programarGuardado(const QString& carpetaId)
{
    using namespace DerechosDetalleInterno;
    if (auto t = _temporizadoresGuardado.value(carpetaId))
        t->deleteLater();
    // Con el reloj del proyecto: las pruebas avanzan el retraso sin esperarlo.
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    _temporizadoresGuardado.insert(carpetaId, t);
    const quint64 id =
        Reloj::actual().programar(std::chrono::milliseconds(retrasoGuardadoMs), t, [this, t, carpetaId] {
            // A callback whose timer has been replaced or taken out of the table must do nothing.
            // If the folder changes at 0 ms and at 300 ms, a call from the first wait finds the
            // second timer here and leaves; the write is queued by the second, at about 700 ms.
            if (_temporizadoresGuardado.value(carpetaId) != t)
                return;
            _temporizadoresGuardado.remove(carpetaId);
            t->deleteLater();
            _encolarCarpeta(carpetaId, false);
        });
    Q_UNUSED(id);
}

// Adds a step, false for a save and true for going back to the group, and starts the coroutine if
// none is running for the folder. A running one picks the step up by itself on its next turn, so
// there are never two writing the same folder from here.
void UsuarioDetalleScreen::_encolarCarpeta(const QString& carpetaId, bool restablecer)
{
    auto& cola = _colasCarpetas[carpetaId];
    cola.operaciones.push_back(restablecer);
    if (!cola.enVuelo)
        _procesarCarpeta(carpetaId);
}

// Las escrituras de una carpeta, una tras otra en el orden en que se pidieron. Un guardado lleva los dos
// derechos tal como están al escribirse.
QCoro::Task<> UsuarioDetalleScreen::_procesarCarpeta(QString carpetaId)
{
    QPointer<UsuarioDetalleScreen> yo(this);
    auto* repo = _repositorio.data();
    // This has to be set before the first wait. Otherwise a change arriving during the write would
    // start a second coroutine, and the order of the writes would be lost.
    _colasCarpetas[carpetaId].enVuelo = true;
    // Si la ficha se va mientras escribe, lo que quedaba de la carpeta sale al volver esta escritura.
    const std::shared_ptr<std::function<void()>> trasElVuelo = _colasCarpetas[carpetaId].trasElVuelo;
    const auto alIrse = [trasElVuelo] {
        if (*trasElVuelo)
            std::exchange(*trasElVuelo, {})();
    };
    while (yo && repo) {
        // The queue is looked up again on each turn. During a wait other folders may add entries
        // to the table and move this one, so the reference must not be used after a co_await.
        auto& cola = yo->_colasCarpetas[carpetaId];
        if (cola.operaciones.empty())
            break;
        const bool restablecer = cola.operaciones.front();
        cola.operaciones.pop_front();
        if (!restablecer) {
            // The rights are copied when the write starts, not when it was queued. If two saves
            // are queued and the card has changed in between, both carry the latest state.
            const auto d = yo->_permisosEfectivos.value(carpetaId);
            const auto r = co_await repo->guardarPermisoCarpeta(yo->_entrada.usuarioId, carpetaId,
                                                                d.value(u"ver"_s), d.value(u"editar"_s));
            if (!yo) {
                alIrse();
                co_return;
            }
            if (r.ok()) {
                // The saved copy receives what was sent, not what the card shows now, because the
                // user may have changed it again during the write.
                yo->_permisosGuardados.insert(carpetaId, d);
                yo->_overridesGuardados.insert(carpetaId, true);
            } else {
                qCDebug(lcUsuarioDetalle).noquote() << u"Error guardando permiso: "_s + r.error().texto();
                yo->_falloGuardando = true;
                // Sin otro guardado de la carpeta detrás (que llevaría lo que se ve y lo intentaría otra
                // vez), la tarjeta vuelve a lo que tiene el servidor.
                if (!yo->_temporizadoresGuardado.value(carpetaId) &&
                    yo->_colasCarpetas[carpetaId].operaciones.empty())
                    yo->_devolverCarpeta(carpetaId);
                yo->_mensaje(u"Error al actualizar permisos: "_s +
                                 UsuarioDetalleRepositorio::descripcion(r.error()),
                             true);
            }
        } else {
            auto r = co_await repo->quitarOverride(yo->_entrada.usuarioId, carpetaId);
            if (!yo) {
                alIrse();
                co_return;
            }
            // Going back to the group changes nothing in memory by itself; the card shows the
            // group's rights when this reading arrives. It is done within the same turn, so the
            // next step of the folder waits for it too. If the reading fails, the failure is
            // reported like that of the write.
            if (r.ok())
                r = co_await yo->recargarPermisosEfectivos();
            if (!yo) {
                alIrse();
                co_return;
            }
            if (!r.ok()) {
                qCDebug(lcUsuarioDetalle).noquote() << u"Error quitando override: "_s + r.error().texto();
                yo->_falloGuardando = true;
                yo->_mensaje(u"Error al restablecer permisos: "_s +
                                 UsuarioDetalleRepositorio::descripcion(r.error()),
                             true);
            }
        }
    }
    if (!yo)
        co_return;
    // The mark has to be cleared before _comprobarVacio, because guardadosPendientes counts a
    // folder in flight as one more: with the mark still set the count could not reach zero and
    // guardadosVacios would not be emitted.
    yo->_colasCarpetas[carpetaId].enVuelo = false;
    emit yo->permisoCarpetaTerminado(carpetaId);
    yo->_comprobarVacio();
}

// Puts back the last rights known to be saved, or both off if there are none, together with the
// override mark. The visible counter is corrected by the difference: if the card showed the folder
// as visible and the saved copy does not, 26 becomes 25.
void UsuarioDetalleScreen::_devolverCarpeta(const QString& carpetaId)
{
    const auto guardado = _permisosGuardados.value(carpetaId, {{u"ver"_s, false}, {u"editar"_s, false}});
    const bool veia = _permisosEfectivos.value(carpetaId).value(u"ver"_s);
    const bool ve = guardado.value(u"ver"_s);
    _permisosEfectivos.insert(carpetaId, guardado);
    _overridesCarpetas.insert(carpetaId, _overridesGuardados.value(carpetaId));
    if (veia != ve)
        _carpetasVisibles += ve ? 1 : -1;
    _refrescarCarpetas();
}

namespace DerechosDetalleInterno {

// Escribe, una tras otra, lo que quedaba de una carpeta cuando la ficha se fue: un guardado con los
// derechos que se veían o, sin ellos, la vuelta al grupo. Solo usa el cliente.
QCoro::Task<> escribirSinFicha(QPointer<ClienteBackend> cliente, QString usuarioId, QString carpetaId,
                               std::vector<std::optional<std::pair<bool, bool>>> pasos)
{
    if (!cliente)
        co_return;
    // The page's repository may be gone by now, so a new one is created on the client. It is held
    // in a QPointer and checked before each step because it can be destroyed during a wait.
    QPointer<UsuarioDetalleRepositorio> repo(new UsuarioDetalleRepositorio(cliente, cliente));
    for (const auto& paso : pasos) {
        if (!repo)
            co_return;
        const auto r =
            paso ? co_await repo->guardarPermisoCarpeta(usuarioId, carpetaId, paso->first, paso->second)
                 : co_await repo->quitarOverride(usuarioId, carpetaId);
        // There is no page left to show a message on, so a failure is only logged and the
        // remaining steps are still tried.
        if (!r.ok())
            qCDebug(lcUsuarioDetalle).noquote()
                << u"Error guardando permiso al cerrar la ficha: "_s + r.error().texto();
    }
    if (repo)
        repo->deleteLater();
}

} // namespace DerechosDetalleInterno

// Gathers the folder writes that have not started and sends them with copies of their data, so
// that they do not need the page any more. It has to run while the queues, the timers and the
// rights in memory still exist.
void UsuarioDetalleScreen::_mandarAlIrse()
{
    QPointer<ClienteBackend> cliente = _repositorio ? _repositorio->cliente() : nullptr;
    QSet<QString> carpetas;
    for (auto it = _temporizadoresGuardado.cbegin(); it != _temporizadoresGuardado.cend(); ++it)
        if (it.value())
            carpetas.insert(it.key());
    for (auto it = _colasCarpetas.cbegin(); it != _colasCarpetas.cend(); ++it)
        if (!it->operaciones.empty())
            carpetas.insert(it.key());
    for (const QString& id : std::as_const(carpetas)) {
        const auto d = _permisosEfectivos.value(id);
        const std::pair<bool, bool> derechos{d.value(u"ver"_s), d.value(u"editar"_s)};
        std::vector<std::optional<std::pair<bool, bool>>> pasos;
        // A copy of the queue is enough: its steps are only read, and trasElVuelo is a shared
        // pointer, so what is written through it below reaches the running coroutine. The step in
        // flight has already left the queue and is not sent twice.
        const ColaCarpeta cola = _colasCarpetas.value(id);
        for (const bool restablecer : cola.operaciones)
            pasos.push_back(restablecer ? std::nullopt : std::optional(derechos));
        // A change still in its delay goes last. quitarOverride queues any waiting change before
        // its own step, so a live timer is newer than what is in the queue. A queue with a save
        // and a reset plus a live timer gives save, reset, save.
        if (_temporizadoresGuardado.value(id))
            pasos.push_back(derechos);
        auto mandar = [cliente, usuarioId = _entrada.usuarioId, id, pasos] {
            DerechosDetalleInterno::escribirSinFicha(cliente, usuarioId, id, pasos);
        };
        // With a write in flight, the rest is left for that coroutine to launch when it returns
        // and finds the page gone. Sending it now could let the new writes overtake the one still
        // running.
        if (cola.enVuelo)
            *cola.trasElVuelo = std::move(mandar);
        else
            mandar();
    }
    for (const auto& t : std::as_const(_temporizadoresGuardado))
        if (t)
            t->stop();
    // Emptying the table also cancels a callback that might still arrive, since it compares its
    // timer with the entry here and finds none.
    _temporizadoresGuardado.clear();
}

void UsuarioDetalleScreen::quitarOverride(const QString& carpetaId)
{
    // Un cambio de la carpeta que aún espera su retraso se hizo antes: se escribe antes que la vuelta al
    // grupo.
    if (auto t = _temporizadoresGuardado.take(carpetaId)) {
        // The entry has already left the table, so the delayed callback cannot queue the same
        // change a second time.
        t->deleteLater();
        _encolarCarpeta(carpetaId, false);
    }
    _encolarCarpeta(carpetaId, true);
}

// Grants the right to see over the whole tree in one request and then reads the result back, so
// the cards and counters come from the server. A second call during the request returns at once.
QCoro::Task<> UsuarioDetalleScreen::darPermisoVerATodas()
{
    if (_aplicandoVerTodas || !_repositorio)
        co_return;
    QPointer<UsuarioDetalleScreen> yo(this);
    _aplicandoVerTodas = true;
    // Repaints right away so that the button appears disabled, with its progress text, before the
    // request is sent.
    _refrescarCarpetas();
    auto r = co_await _repositorio->darVerATodas(_entrada.usuarioId);
    if (!yo)
        co_return;
    ResultadoBackend<Nada> recarga = Nada{};
    if (r.ok())
        recarga = co_await yo->recargarPermisosEfectivos();
    if (!yo)
        co_return;
    // Either of the two steps can fail and only one message is shown. A failed reading is also
    // reported as an error, even though the permission has already been granted on the server.
    std::optional<ErrorBackend> error;
    if (!r.ok())
        error = r.error();
    else if (!recarga.ok())
        error = recarga.error();
    if (error) {
        qCDebug(lcUsuarioDetalle).noquote()
            << u"Error dando permiso de ver a todas las carpetas: "_s + error->texto();
        yo->_mensaje(u"Error: "_s + UsuarioDetalleRepositorio::descripcion(*error), true);
    } else {
        yo->_mensaje(u"Permiso de ver concedido a las "_s + QString::number(yo->_totalCarpetas) +
                         u" carpetas y subcarpetas"_s,
                     false);
    }
    // The reading above repainted with the flag still set. It is lowered before this last refresh
    // so that, if the button is still needed, it comes back enabled.
    yo->_aplicandoVerTodas = false;
    yo->_refrescarCarpetas();
    emit yo->verTodasTerminado();
}

// Keeps the folder's id and name before changing the view, since the destination is chosen without
// passing it the folder. With room for two columns the subfolders open in the right-hand panel;
// with a narrower window they open as a view of their own.
void UsuarioDetalleScreen::abrirSubcarpeta(const Fila& carpeta)
{
    _subcarpetaId = UsuarioDetalleRepositorio::texto(carpeta, "id");
    _subcarpetaNombre = UsuarioDetalleRepositorio::texto(carpeta, "nombre");
    if (_anchoVentana() >= anchoDosColumnas) {
        _cambiarPanel(PanelDerecho::subcarpeta);
    } else {
        _haciaDelante = true;
        _vista = Vista::subcarpeta;
        _irADetalle(Vista::subcarpeta);
    }
}

// Adds the folder changes in their delay, the steps in both kinds of queue and one more for each
// queue with a write in flight. A folder with a live timer, two queued steps and one in flight
// counts as 4.
int UsuarioDetalleScreen::guardadosPendientes() const
{
    int n = 0;
    for (const auto& t : _temporizadoresGuardado)
        n += t ? 1 : 0;
    for (const auto& c : _colasCarpetas)
        n += static_cast<int>(c.operaciones.size()) + (c.enVuelo ? 1 : 0);
    for (const auto& c : _colasFormularios)
        n += static_cast<int>(c.valores.size()) + (c.enVuelo ? 1 : 0);
    return n;
}

// Has to be called each time a queue finishes. guardarPendientes sleeps on this signal, so a queue
// that ended without calling it could leave the wait unfinished.
void UsuarioDetalleScreen::_comprobarVacio()
{
    if (guardadosPendientes() == 0)
        emit guardadosVacios();
}

// Puts the folder changes still in their delay into their queues at once and waits for the folder
// and form queues to finish. It returns false if the page goes away during the wait or a folder
// write fails after the call begins.
QCoro::Task<bool> UsuarioDetalleScreen::guardarPendientes()
{
    using namespace DerechosDetalleInterno;
    QPointer<UsuarioDetalleScreen> yo(this);
    _falloGuardando = false;
    // The keys are copied first because the loop takes entries out of the table as it goes.
    const auto esperando = _temporizadoresGuardado.keys();
    for (const QString& id : esperando) {
        if (auto t = _temporizadoresGuardado.take(id)) {
            t->deleteLater();
            _encolarCarpeta(id, false);
        }
    }
    // With nothing pending there is no signal to wait for, so it returns without showing the veil.
    if (guardadosPendientes() == 0)
        co_return !_falloGuardando;
    _guardandoAlCerrar = true;
    // El velo con el progreso encima de la ficha mientras se guarda lo que falta.
    auto* velo = new QWidget(this);
    velo->setObjectName(u"progresoCierre"_s);
    velo->setAttribute(Qt::WA_StyledBackground);
    // The colour is written with its alpha, as #aarrggbb. The short form of name() would drop it
    // and the veil would hide the page completely.
    velo->setStyleSheet(u"#progresoCierre { background: %1; }"_s.arg(
        QColor::fromRgba(T::veloGuardando).name(QColor::HexArgb)));
    auto* v = new QVBoxLayout(velo);
    v->addStretch(1);
    auto* t = texto(u"Guardando cambios…"_s, 15, QFont::DemiBold, T::titulo, velo);
    t->setAlignment(Qt::AlignCenter);
    v->addWidget(t);
    v->addStretch(1);
    velo->setGeometry(rect());
    velo->show();
    velo->raise();
    _progresoCierre = velo;
    // The count is checked again after each signal, because new changes may have been queued
    // between the signal and the moment this coroutine resumes.
    while (yo && yo->guardadosPendientes() > 0)
        co_await qCoro(yo.data(), &UsuarioDetalleScreen::guardadosVacios);
    if (!yo)
        co_return false;
    yo->_guardandoAlCerrar = false;
    // The veil is deleted at once, so the page is clear before the caller continues. If it had
    // already been destroyed the pointer is null, and deleting null does nothing.
    delete yo->_progresoCierre.data();
    co_return !yo->_falloGuardando;
}

// --- Formularios ---

void UsuarioDetalleScreen::togglePermisoFormulario(const QString& formularioId, bool valor)
{
    // Turning a form off has two meanings. If a group gives it, the user needs an explicit denial,
    // so the row goes to denied; if not, it is enough to remove it from the ones in effect.
    // Turning it on removes any denial. The sets change before the write, so the row answers at
    // once.
    const bool deGrupo = _formulariosGrupo.contains(formularioId);
    if (valor) {
        _formulariosEfectivos.insert(formularioId);
        _formulariosDenegados.remove(formularioId);
    } else {
        _formulariosEfectivos.remove(formularioId);
        if (deGrupo)
            _formulariosDenegados.insert(formularioId);
    }
    _refrescarFormularios();
    auto& cola = _colasFormularios[formularioId];
    // Each change is queued with its own value, unlike folder saves, which read the state when
    // they are written. On, off and on again therefore produce three writes in that order.
    cola.valores.push_back(valor);
    if (!cola.enVuelo)
        _procesarFormulario(formularioId);
}

// Los cambios de un formulario, uno tras otro: cada uno deja en el backend, de una vez, las filas de su
// valor. Uno que falla deshace en pantalla su propio cambio.
QCoro::Task<> UsuarioDetalleScreen::_procesarFormulario(QString formularioId)
{
    QPointer<UsuarioDetalleScreen> yo(this);
    auto* repo = _repositorio.data();
    _colasFormularios[formularioId].enVuelo = true;
    while (yo && repo) {
        auto& cola = yo->_colasFormularios[formularioId];
        if (cola.valores.empty())
            break;
        // The value leaves the queue before the wait and is kept in a local, as the reference to
        // the queue may not survive the co_await. From here until the reply, the mark of being in
        // flight is what keeps this change in the pending count.
        const bool valor = cola.valores.front();
        cola.valores.pop_front();
        const auto r = co_await repo->fijarPermisoFormulario(yo->_entrada.usuarioId, formularioId, valor);
        if (!yo)
            co_return;
        if (r.ok())
            continue;
        qCDebug(lcUsuarioDetalle).noquote() << u"Error toggle permiso formulario: "_s + r.error().texto();
        // Undoing is the reverse of togglePermisoFormulario. A failed activation takes the form
        // out of the ones in effect and marks it as denied if a group gives it; a failed
        // deactivation puts it back in effect without a denial.
        const bool deGrupo = yo->_formulariosGrupo.contains(formularioId);
        if (valor) {
            yo->_formulariosEfectivos.remove(formularioId);
            if (deGrupo)
                yo->_formulariosDenegados.insert(formularioId);
        } else {
            yo->_formulariosEfectivos.insert(formularioId);
            yo->_formulariosDenegados.remove(formularioId);
        }
        yo->_refrescarFormularios();
        yo->_mensaje(u"Error: "_s + UsuarioDetalleRepositorio::descripcion(r.error()), true);
    }
    if (!yo)
        co_return;
    // As with folders, the mark is cleared before the pending changes are counted, or this form
    // would still count as one.
    yo->_colasFormularios[formularioId].enVuelo = false;
    emit yo->permisoFormularioTerminado(formularioId);
    yo->_comprobarVacio();
}

QCoro::Task<ResultadoBackend<Nada>> UsuarioDetalleScreen::recargarFormulariosEfectivos()
{
    QPointer<UsuarioDetalleScreen> yo(this);
    auto* repo = _repositorio.data();
    if (!repo) {
        ErrorBackend e;
        e.mensaje = u"La ficha del usuario se cerró"_s;
        co_return e;
    }
    const auto r = co_await repo->formulariosEfectivos(_entrada.usuarioId);
    if (!r.ok())
        co_return r.error();
    if (!yo)
        co_return Nada{};
    // The three sets come from the same reply and are replaced together before repainting, so a
    // row does not mix old and new data. If the request fails none of them changes.
    yo->_formulariosGrupo = r.valor().grupo;
    yo->_formulariosDenegados = r.valor().denegados;
    yo->_formulariosEfectivos = r.valor().efectivos;
    yo->_refrescarFormularios();
    co_return Nada{};
}

// --- Grupos ---

QCoro::Task<> UsuarioDetalleScreen::quitarDeGrupo(QString grupoId)
{
    QPointer<UsuarioDetalleScreen> yo(this);
    auto* repo = _repositorio.data();
    if (!repo)
        co_return;
    auto r = co_await GruposService::quitarUsuarioDeGrupo(repo->cliente(), grupoId, _entrada.usuarioId);
    if (!yo)
        co_return;
    if (r.ok()) {
        // The group leaves the list only after the backend has accepted, and it is found by id
        // because the list may have changed during the wait.
        yo->_gruposUsuario.removeIf(
            [&grupoId](const json& g) { return UsuarioDetalleRepositorio::texto(g, "id") == grupoId; });
        yo->_ponerGrupos();
        yo->_refrescarCarpetas();
        // The result is stored in the same variable, so a failure here shows the same kind of
        // message as one in the removal itself. gruposCambiados is emitted in both cases, as long
        // as the page is still there.
        r = co_await yo->recargarFormulariosEfectivos();
        if (!yo)
            co_return;
    }
    if (!r.ok()) {
        qCDebug(lcUsuarioDetalle).noquote() << u"Error quitando de grupo: "_s + r.error().texto();
        yo->_mensaje(u"Error: "_s + UsuarioDetalleRepositorio::descripcion(r.error()), true);
    }
    emit yo->gruposCambiados();
}

QCoro::Task<> UsuarioDetalleScreen::agregarAGrupo(QString grupoId)
{
    QPointer<UsuarioDetalleScreen> yo(this);
    auto* repo = _repositorio.data();
    if (!repo)
        co_return;
    const auto r = co_await GruposService::agregarUsuarioAGrupo(repo->cliente(), grupoId, _entrada.usuarioId);
    if (!yo)
        co_return;
    // On failure nothing was changed on screen, so there is nothing to undo. The signal is emitted
    // all the same, so that whoever waits for the end of the operation receives it.
    if (!r.ok()) {
        qCDebug(lcUsuarioDetalle).noquote() << u"Error agregando a grupo: "_s + r.error().texto();
        yo->_mensaje(u"Error: "_s + UsuarioDetalleRepositorio::descripcion(r.error()), true);
        emit yo->gruposCambiados();
        co_return;
    }
    // A new group can bring folders and forms with it, so the page is loaded again instead of
    // adding just the chip. The signal is sent after that, if the page is still alive.
    co_await yo->cargarTodo();
    if (yo)
        emit yo->gruposCambiados();
}

QCoro::Task<> UsuarioDetalleScreen::mostrarPickerGrupo()
{
    using namespace DerechosDetalleInterno;
    // Offers only the groups the user is not in, comparing ids. Of 5 groups with the user in 2,
    // the dialog lists 3. With none left it shows a notice instead of an empty dialog, and its
    // text tells apart having no groups at all from already belonging to every one.
    QList<json> candidatos;
    for (const auto& g : std::as_const(_todosLosGrupos)) {
        const QString id = textoDe(g, "id");
        const bool dentro = std::any_of(_gruposUsuario.cbegin(), _gruposUsuario.cend(),
                                        [&id](const json& u) { return textoDe(u, "id") == id; });
        if (!dentro)
            candidatos.append(g);
    }
    if (candidatos.isEmpty()) {
        SnackBarUtils::mostrar(this,
                               _todosLosGrupos.isEmpty() ? u"Todavía no se ha creado ningún grupo"_s
                                                         : u"El usuario ya pertenece a todos los grupos"_s,
                               u"\ue88e"_s, QColor::fromRgba(T::aviso));
        co_return;
    }
    QPointer<UsuarioDetalleScreen> yo(this);
    ConstructorDialogoEditor constructor = [candidatos](ContextoDialogoEditor d) -> QWidget* {
        auto* lista = new QWidget;
        lista->setObjectName(u"pickerGrupos"_s);
        auto* capa = new QVBoxLayout(lista);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(4);
        for (const auto& g : candidatos) {
            const QString id = textoDe(g, "id");
            const QString descripcion = textoDe(g, "descripcion");
            auto* b = new QPushButton;
            b->setObjectName(u"candidatoGrupo_"_s + id);
            b->setCursor(Qt::PointingHandCursor);
            b->setFlat(true);
            b->setMinimumHeight(48);
            auto* h = new QHBoxLayout(b);
            h->setContentsMargins(10, 6, 10, 6);
            h->setSpacing(10);
            auto* ic = icono(0xe7ef, 20, T::rojo, b);
            // The icon and the texts sit on top of the button. They let mouse events through so
            // that a click on them counts as a click on the button.
            ic->setAttribute(Qt::WA_TransparentForMouseEvents);
            h->addWidget(ic);
            auto* v = new QVBoxLayout;
            v->setSpacing(1);
            auto* n = texto(textoDe(g, "nombre"), 13.5, QFont::DemiBold, T::titulo, b);
            n->setWordWrap(false);
            n->setAttribute(Qt::WA_TransparentForMouseEvents);
            v->addWidget(n);
            if (!descripcion.isEmpty()) {
                auto* ds = texto(descripcion, 11.5, QFont::Normal, T::subtitulo, b);
                ds->setWordWrap(false);
                // The description is cut to 360 units with an ellipsis, so a long one does not
                // widen the dialog. It is measured with the label's own font, which is why the
                // label is created first.
                ds->setText(ds->fontMetrics().elidedText(descripcion, Qt::ElideRight, 360));
                ds->setAttribute(Qt::WA_TransparentForMouseEvents);
                v->addWidget(ds);
            }
            h->addLayout(v, 1);
            QObject::connect(b, &QPushButton::clicked, b, [d, id] { d.cerrar(id); });
            capa->addWidget(b);
        }
        return new MarcoDialogoEditor(
            {.icono = IconoMaterial(0xe7ef),
             .titulo = u"Agregar a grupo"_s,
             .contenido = lista,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); })},
             .anchoMaximo = 440});
    };
    const auto elegido = co_await mostrarDialogoEditor<QString>(this, constructor);
    // Cancelling closes the dialog without a value, and then nothing is added. The page is checked
    // as well, since it may have been destroyed while the dialog was open.
    if (!yo || !elegido)
        co_return;
    co_await yo->agregarAGrupo(*elegido);
}

QCoro::Task<> UsuarioDetalleScreen::confirmarQuitarDeGrupo(Fila grupo)
{
    using namespace DerechosDetalleInterno;
    // The group arrives by value because the chip it came from, and the list behind it, can be
    // rebuilt while the question is open.
    QPointer<UsuarioDetalleScreen> yo(this);
    const QString nombreUsuario =
        _nombre->text().trimmed().isEmpty() ? _entrada.nombre : _nombre->text().trimmed();
    const QString pregunta =
        u"Quitar a "_s + nombreUsuario + u" del grupo \""_s + textoDe(grupo, "nombre") + u"\"?"_s;
    ConstructorDialogoEditor constructor = [pregunta](ContextoDialogoEditor d) -> QWidget* {
        return new MarcoDialogoEditor(
            {.icono = IconoMaterial(0xe7ef),
             .titulo = u"Quitar del grupo"_s,
             .contenido = texto(pregunta, 13, QFont::Normal, T::subtitulo),
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); }),
                          new BotonDialogoPrincipal(u"Quitar"_s, [d] { d.cerrar(true); })},
             .anchoMaximo = 420,
             .peligro = true});
    };
    const auto si = co_await mostrarDialogoEditor<bool>(this, constructor);
    // Both answering no and closing the dialog without an answer leave the user in the group; only
    // an explicit yes goes on.
    if (!yo || !si.value_or(false))
        co_return;
    co_await yo->quitarDeGrupo(textoDe(grupo, "id"));
}

// --- Registro de accesos ---

QCoro::Task<> UsuarioDetalleScreen::_abrirRegistroAccesos()
{
    // The dialog shows the name as it is written in the field now, even if it has not been saved,
    // and the original one if the field is blank.
    const QString escrito = _nombre->text().trimmed();
    co_await mostrarRegistroAccesos(this, escrito.isEmpty() ? _entrada.nombre : escrito, _entrada.usuarioId,
                                    _repositorio.data());
}
