/*
 * Draws the control templates screen and turns clicks, drags and menu choices into calls on the
 * controller and the repository. State lives in the controller: its `cambiado` signal runs
 * `_refrescar`, which picks the view (spinner, error or list) and then brings the figures,
 * sections, rows and empty state into line with it. Sections and rows are cached by key and reused
 * between refreshes, while `_reserva`, a hidden widget, keeps alive the views and rows that are
 * out of place. The actions are coroutines that open a dialog, call the backend and then reload or
 * patch the controller. They can resume after the screen is gone, so those that use it after
 * waiting check a QPointer first.
 */
#include "PlantillasControlesScreen.h"

#include "FilaPlantilla.h"
#include "PlantillasControlesController.h"
#include "TokensPlantillasControles.h"
#include "UsosPlantillaDialog.h"

#include "Editor/Selectores/MensajesSelector.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/DialogosPlantillas.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillasControlesRepositorio.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/EditorAlarmaVelmora.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
namespace TPC = TokensPlantillasControles;

namespace PlantillasControlesScreenInterno {

constexpr IconoMaterial iconoBandeja{0xe156};        // inbox
constexpr IconoMaterial iconoCarpeta{0xe2c7};        // folder
constexpr IconoMaterial iconoCarpetaAbierta{0xe2c8}; // folder_open
constexpr IconoMaterial iconoCarpetaNueva{0xe2cc};   // create_new_folder
constexpr IconoMaterial iconoChevron{0xe5cf};        // expand_more
constexpr IconoMaterial iconoOpciones{0xe5d4};       // more_vert
constexpr IconoMaterial iconoBuscar{0xe8b6};         // search
constexpr IconoMaterial iconoSinBusqueda{0xea76};    // search_off
constexpr IconoMaterial iconoPanel{0xe871};          // dashboard
constexpr IconoMaterial iconoNube{0xe2c1};           // cloud_off
constexpr IconoMaterial iconoRefrescar{0xe5d5};      // refresh
constexpr IconoMaterial iconoBandejaFlecha{0xe168};  // move_to_inbox
constexpr IconoMaterial iconoEditar{0xe3c9};         // edit
constexpr IconoMaterial iconoEnlace{0xe157};         // link
constexpr IconoMaterial iconoAlarma{0xe7f7};         // notifications_active
constexpr IconoMaterial iconoMover{0xe2c7};          // folder
constexpr IconoMaterial iconoRenombrar{0xe560};      // drive_file_rename_outline
constexpr IconoMaterial iconoBorrar{0xe872};         // delete
constexpr IconoMaterial iconoCheck{0xe5ca};          // check
// These three are strings and not IconoMaterial because the snack bar calls below take the icon as
// text.
const QString textoIconoError = QString(QChar(0xe000));
const QString textoIconoCheck = QString(QChar(0xe86c));
const QString textoIconoAlarma = QString(QChar(0xe7f7));

// Lo que elige el diálogo de mover: un grupo por su id, o uno de estos.
constexpr qint64 eleccionSinGrupo = -1;
// Both sentinels are negative so that they can travel in the same qint64 as a real group id. A
// group with id -1 or -2 would be mistaken for one of them, so ids must never take those values.
constexpr qint64 eleccionNuevoGrupo = -2;

// Returns a label without a parent, so the caller has to put it in a layout that owns it.
QLabel* texto(const QString& contenido, double px, int peso, QRgb tinta)
{
    auto* l = new QLabel(contenido);
    // Plain text keeps template names and searches that contain markup characters from being read
    // as rich text by a label built here.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(Tokens::fuente(px, peso));
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(tinta));
    l->setPalette(paleta);
    return l;
}

// La entrada escalonada de un bloque de la lista: de transparente a opaco mientras sube desde 12 px más
// abajo, con curva de salida cúbica, en 320 ms + 60 ms por posición (hasta la 8). Se quita al acabar.
class EfectoEntrada final : public QGraphicsEffect
{
public:
    // The effect is a child of the block and starts its own animation, so creating it is enough to
    // play the entrance.
    EfectoEntrada(QWidget* bloque, int indice) : QGraphicsEffect(bloque)
    {
        // The position sets the length: index 0 takes 320 ms and index 3, the first section, takes
        // 320 + 3 × 60 = 500 ms, so blocks further down finish later.
        _anim =
            new Animacion(std::chrono::milliseconds(SeccionesPlantillas::duracionEntradaMs(indice)), this);
        _anim->setCurva(Curva::salidaCubica());
        connect(_anim, &Animacion::cambiado, this, [this] { update(); });
        // Se quita después de la señal: quitarlo la borra, y con ella a la animación que la emite.
        QPointer<QWidget> b(bloque);
        // The removal is queued, so by the time it runs the block may be gone or may carry another
        // effect. Both pointers are therefore weak.
        QPointer<QGraphicsEffect> yo(this);
        connect(_anim, &Animacion::terminada, this, [b, yo] {
            QMetaObject::invokeMethod(
                b,
                [b, yo] {
                    // Comparing with the current effect matters when a second entrance replaced
                    // this one: clearing without the check would cut the new animation short.
                    if (b && yo && b->graphicsEffect() == yo)
                        b->setGraphicsEffect(nullptr);
                },
                Qt::QueuedConnection);
        });
        _anim->adelante(0.0);
    }

protected:
    // The picture starts 12 px below its place, so the painted area has to grow by that much
    // downwards. Without it the lower strip would be clipped while the block rises.
    QRectF boundingRectFor(const QRectF& rect) const override { return rect.adjusted(0, 0, 0, 12); }
    void draw(QPainter* p) override
    {
        // One curved value drives both opacity and offset: at t = 0.25 the block is drawn at 25 %
        // opacity and 12 × 0.75 = 9 px too low, and at t = 1 it is opaque and in place.
        const double t = _anim->valorCurvado();
        QPoint desplazamiento;
        // The pixmap comes without padding, and `desplazamiento` receives the point where it must
        // be drawn for the block to land where it would without the effect.
        const QPixmap foto = sourcePixmap(Qt::LogicalCoordinates, &desplazamiento, QGraphicsEffect::NoPad);
        p->save();
        p->setOpacity(t);
        p->drawPixmap(desplazamiento + QPoint(0, qRound(12 * (1 - t))), foto);
        p->restore();
    }

private:
    Animacion* _anim;
};

// With animations turned off the block simply appears. Otherwise the widget takes ownership of the
// new effect and drops the one it had.
void entrar(QWidget* bloque, int indice)
{
    if (!Movimiento::instancia().animacionesDesactivadas())
        bloque->setGraphicsEffect(new EfectoEntrada(bloque, indice));
}

// Una cifra del resumen, que cuenta hasta su valor en 700 ms con curva de salida.
class Cifra final : public QWidget
{
public:
    Cifra() : _anim(new Animacion(std::chrono::milliseconds(700), this))
    {
        setObjectName(u"cifraPlantillas"_s);
        _anim->setCurva(Curva::salida());
        connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        setMinimumHeight(78);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Restarts the count towards a new value. A refresh that brings the same value leaves a
    // running count alone.
    void setValor(int valor)
    {
        // `_puesta` tells "never set" from "set to 0", since `_hasta` starts at 0 as well.
        if (valor == _hasta && _puesta)
            return;
        // The number now on screen has to be read before `_hasta` changes, because `mostrado`
        // depends on it. A count from 10 to 20 interrupted at 15 by the value 8 goes on from 15
        // down to 8, without a jump.
        _desde = _puesta ? mostrado() : 0;
        _hasta = valor;
        _puesta = true;
        _anim->adelante(0.0);
    }
    void setEtiqueta(const QString& e)
    {
        _etiqueta = e;
        update();
    }
    const QString& etiqueta() const { return _etiqueta; }
    // Interpolates between both ends and rounds to the nearest integer: from 4 to 10, with the
    // curve at 0.5, it gives 7.
    int mostrado() const { return int(std::lround(_desde + (_hasta - _desde) * _anim->valorCurvado())); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TPC::tarjeta));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        p.setFont(Tokens::fuente(26, 700));
        p.setPen(QColor::fromRgba(TPC::texto));
        // 16 px of margin on each side account for the 32 taken off the width, here and for the
        // label, which is cut with an ellipsis when it doesn't fit.
        p.drawText(QRectF(16, 10, width() - 32, 34), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(mostrado()));
        const QFont f = Tokens::fuente(12.5, 500);
        p.setFont(f);
        p.setPen(QColor::fromRgba(TPC::gris));
        p.drawText(QRectF(16, 46, width() - 32, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(_etiqueta, Qt::ElideRight, width() - 32));
    }

private:
    Animacion* _anim;
    int _desde = 0;
    int _hasta = 0;
    bool _puesta = false;
    QString _etiqueta;
};

// Un bloque blanco con esquinas redondeadas.
class Tarjeta final : public QWidget
{
public:
    Tarjeta() = default;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TPC::tarjeta));
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// Un disco gris con un icono.
class Insignia final : public QWidget
{
public:
    explicit Insignia(IconoMaterial icono) : _icono(icono) { setFixedSize(56, 56); }
    void setIcono(IconoMaterial icono)
    {
        _icono = icono;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TPC::disco));
        p.drawEllipse(QRectF(rect()));
        _icono.pintar(p, QRectF(rect()), 28, QColor::fromRgba(TPC::gris));
    }

private:
    IconoMaterial _icono;
};

// El estado vacío: una tarjeta blanca con la insignia, el título en negrita y el texto, todo centrado, y
// el botón si lo hay.
struct EstadoVacio
{
    // These pointers don't own anything: the badge and the labels belong to the card, and die with
    // it.
    Tarjeta* tarjeta;
    Insignia* insignia;
    QLabel* titulo;
    QLabel* texto;
};

// Builds the card with no parent, so the caller has to place it. `boton` may be null, and
// otherwise the card becomes its parent through the layout.
EstadoVacio estadoVacio(IconoMaterial icono, const QString& titulo, const QString& contenido, QWidget* boton)
{
    auto* t = new Tarjeta;
    t->setObjectName(u"estadoVacioPlantillas"_s);
    auto* c = new QVBoxLayout(t);
    c->setContentsMargins(24, 28, 24, 28);
    c->setSpacing(10);
    auto* insignia = new Insignia(icono);
    c->addWidget(insignia, 0, Qt::AlignHCenter);
    auto* tit = texto(titulo, 16, 700, TPC::texto);
    // The object names of the two labels are how the screen finds them later to change or read
    // their text. The error card uses the same names, so those searches must start from `_vacio`
    // and not from the screen.
    tit->setObjectName(u"tituloVacio"_s);
    tit->setAlignment(Qt::AlignHCenter);
    c->addWidget(tit);
    auto* txt = texto(contenido, 13.5, 400, TPC::gris);
    txt->setObjectName(u"textoVacio"_s);
    txt->setAlignment(Qt::AlignHCenter);
    c->addWidget(txt);
    if (boton) {
        c->addSpacing(6);
        c->addWidget(boton, 0, Qt::AlignHCenter);
    }
    return {t, insignia, tit, txt};
}

// El botón de tres puntos de un grupo.
class BotonGrupo final : public QAbstractButton
{
public:
    // The 36 px size is tied to `SeccionPlantillas::_colocar`, which places the button, and to the
    // 40 px that the section's painting keeps free for it.
    explicit BotonGrupo(QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(u"menuGrupo"_s);
        setToolTip(u"Opciones del grupo"_s);
        setAccessibleName(u"Opciones del grupo"_s);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves. The disc drawn under
        // `underMouse` relies on that.
        setAttribute(Qt::WA_Hover);
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(TPC::chip));
            p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        }
        iconoOpciones.pintar(p, QRectF(rect()), 20, QColor::fromRgba(TPC::grisIcono));
    }
};

// El botón con borde "Nuevo grupo".
class BotonContorno final : public QAbstractButton
{
public:
    BotonContorno(QString etiqueta, IconoMaterial icono) : _icono(icono)
    {
        setText(etiqueta);
        setAccessibleName(etiqueta);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override
    {
        // Margin, icon, gap and margin add 60 px to the text: a label of 80 px asks for 140.
        // Painting starts the text at x = 40 and gives it width − 52, which is 88 px here, so it
        // fits with a little to spare. Change both places together.
        return {QFontMetrics(Tokens::fuente(13.5, 600)).horizontalAdvance(text()) + 16 + 20 + 8 + 16, 42};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(QPen(QColor::fromRgba(TPC::acento), 1.2));
        p.setBrush(underMouse() ? QColor::fromRgba(TPC::acentoSuave) : QColor::fromRgba(TPC::tarjeta));
        // The inset is half of the 1.2 px pen, so that the stroke falls wholly inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
        _icono.pintar(p, QRectF(14, 0, 20, height()), 19, QColor::fromRgba(TPC::acento));
        p.setFont(Tokens::fuente(13.5, 600));
        p.setPen(QColor::fromRgba(TPC::acento));
        p.drawText(QRectF(40, 0, width() - 52, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    IconoMaterial _icono;
};

// El hueco de una sección sin plantillas.
void pintarHueco(QPainter& p, const QRectF& caja, bool encima)
{
    // `encima` means that a template the section accepts is being held over it. It changes the
    // ink, the border, the fill and the text together.
    const QRgb tinta = encima ? TPC::acento : TPC::textoApagado;
    QPen borde(encima ? QColor::fromRgba(TPC::acento) : QColor::fromRgba(TPC::borde), 1.2);
    borde.setStyle(Qt::DashLine);
    p.setPen(borde);
    p.setBrush(encima ? QBrush(QColor::fromRgba(TPC::acentoSuave)) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(caja, 12, 12);
    // `SeccionPlantillas::textoHueco` returns these same two sentences, so a change of wording has
    // to be made in both.
    const QString t = encima ? u"Suelta aquí"_s : u"Grupo vacío: arrastra aquí una plantilla"_s;
    const QFont f = Tokens::fuente(13);
    const double anchoTexto = QFontMetricsF(f).horizontalAdvance(t);
    // Icon and text are centred as one piece: 20 px of icon plus 6 px of gap make the 26. With a
    // text of 200 px the pair starts 113 px to the left of the centre.
    const double x = caja.center().x() - (anchoTexto + 26) / 2;
    iconoBandejaFlecha.pintar(p, QRectF(x, caja.top(), 20, caja.height()), 18, QColor::fromRgba(tinta));
    p.setFont(f);
    p.setPen(QColor::fromRgba(tinta));
    p.drawText(QRectF(x + 26, caja.top(), caja.width(), caja.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(t, Qt::ElideRight, std::max(0.0, caja.right() - x - 26)));
}

// La tarjeta que va bajo el puntero al arrastrar.
class TarjetaArrastre final : public QWidget
{
public:
    TarjetaArrastre(QString nombre, QWidget* padre) : QWidget(padre), _nombre(std::move(nombre))
    {
        setObjectName(u"tarjetaArrastre"_s);
        // The card travels under the pointer, so it must let mouse events through to whatever lies
        // below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The painted card measures 300 × 56 and has 6 px of margin on every side, hence 312 × 68.
        // The code that moves it subtracts that margin.
        resize(312, 68);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        pintarTarjetaArrastre(p, QRectF(6, 6, 300, 56), _nombre);
    }

private:
    QString _nombre;
};

// Una opción del diálogo de mover: el icono, el nombre y, si es el grupo actual, todo en el acento, en
// negrita y con una marca al final.
class OpcionGrupo final : public QAbstractButton
{
public:
    // `actual` is fixed for the life of the option: the dialog is built anew each time it is
    // opened.
    OpcionGrupo(IconoMaterial icono, QString nombre, bool actual) : _icono(icono), _actual(actual)
    {
        setObjectName(u"opcionGrupo"_s);
        setText(nombre);
        setAccessibleName(nombre);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    bool actual() const { return _actual; }
    QSize sizeHint() const override { return {300, 42}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(TPC::encima));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        const QColor tinta = QColor::fromRgba(_actual ? TPC::acento : TPC::texto);
        _icono.pintar(p, QRectF(10, 0, 22, height()), 20, _actual ? tinta : QColor::fromRgba(TPC::grisIcono));
        const QFont f = Tokens::fuente(14, _actual ? 700 : 400);
        p.setFont(f);
        p.setPen(tinta);
        // The text starts at x = 44 and leaves 30 px for the tick or 8 px of plain margin. In an
        // option 300 px wide that gives 226 px to the current group and 248 px to the rest. The
        // lower bound of 0 covers very narrow widths.
        const double ancho = std::max(0.0, width() - 44.0 - (_actual ? 30 : 8));
        p.drawText(QRectF(44, 0, ancho, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(text(), Qt::ElideRight, ancho));
        if (_actual)
            iconoCheck.pintar(p, QRectF(width() - 30, 0, 22, height()), 20, tinta);
    }

private:
    IconoMaterial _icono;
    bool _actual;
};

// Builds the body of the move dialog: one option per group, then "Sin grupo" and "Nuevo grupo…".
// Clicking one closes the dialog with its value, a group id or one of the negative sentinels, and
// `_elegirGrupo` interprets it.
QWidget* construirEleccionGrupo(ContextoDialogoEditor d, const QString& nombre,
                                const QList<GrupoPlantillasControles>& grupos, std::optional<qint64> actual)
{
    auto* cuerpo = new QWidget;
    auto* capa = new QVBoxLayout(cuerpo);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(2);
    auto opcion = [&](IconoMaterial icono, const QString& texto, qint64 valor, bool marcada) {
        auto* o = new OpcionGrupo(icono, texto, marcada);
        // The context and the value are captured by copy because the click arrives when this
        // function has already returned. The outer lambda can capture by reference, as it is used
        // only while the body is being built.
        QObject::connect(o, &QAbstractButton::clicked, o, [d, valor] { d.cerrar(valor); });
        capa->addWidget(o);
    };
    for (const GrupoPlantillasControles& g : grupos)
        opcion(iconoCarpeta, g.nombre, g.id, actual == g.id);
    // Exactly one of two cases marks an option: with no current group the comparison with each id
    // is false and this one is marked, and with a group this one stays unmarked.
    opcion(iconoBandeja, u"Sin grupo"_s, eleccionSinGrupo, !actual);
    auto* linea = new QWidget;
    linea->setFixedHeight(9);
    linea->setObjectName(u"divisorMover"_s);
    capa->addWidget(linea);
    opcion(iconoCarpetaNueva, u"Nuevo grupo…"_s, eleccionNuevoGrupo, false);
    return new MarcoDialogoEditor({.icono = iconoCarpeta,
                                   .titulo = u"Mover «"_s + nombre + u"»"_s,
                                   .subtitulo = std::nullopt,
                                   .contenido = cuerpo,
                                   .acciones = {},
                                   .anchoMaximo = 400,
                                   .peligro = false});
}

// The closure keeps its own copies of the name and the groups, so the builder doesn't depend on
// the controller's lists, which a load may replace.
ConstructorDialogoEditor constructorEleccionGrupo(QString nombre, QList<GrupoPlantillasControles> grupos,
                                                  std::optional<qint64> actual)
{
    return [nombre = std::move(nombre), grupos = std::move(grupos), actual](ContextoDialogoEditor d) {
        return construirEleccionGrupo(d, nombre, grupos, actual);
    };
}

} // namespace PlantillasControlesScreenInterno

// ─── Sección ────────────────────────────────────────────────────────────────────────────────────

SeccionPlantillas::SeccionPlantillas(std::optional<qint64> grupo, QWidget* padre)
    : QWidget(padre), _grupo(grupo), _animDespliegue(new Animacion(std::chrono::milliseconds(260), this)),
      _animEncima(new Animacion(std::chrono::milliseconds(160), this)),
      _animPosible(new Animacion(std::chrono::milliseconds(160), this))
{
    setObjectName(u"seccionPlantillas"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _animDespliegue->setCurva(Curva::entradaSalida());
    // A section starts unfolded, and the first `setDatos` corrects that without animation if it
    // should be folded.
    _animDespliegue->setValor(1.0);
    // The height reported by `sizeHint` depends on the unfolding, so each step has to move the
    // rows, ask the column for a new layout and repaint. The two drag animations share the
    // handler, though they affect nothing but the painting.
    for (Animacion* a : {_animDespliegue, _animEncima, _animPosible})
        connect(a, &Animacion::cambiado, this, [this] {
            _colocar();
            updateGeometry();
            update();
        });
    // "Sin grupo" can be neither renamed nor deleted, so it gets no button. Code that uses `_menu`
    // has to allow for null.
    if (grupo) {
        _menu = new PlantillasControlesScreenInterno::BotonGrupo(this);
        connect(_menu, &QAbstractButton::clicked, this, &SeccionPlantillas::menuPedido);
    }
}

// Receives what the header shows. The counts come already computed, because the section doesn't
// look at the controller.
void SeccionPlantillas::setDatos(const QString& nombre, qsizetype plantillas, int equipos, bool plegada)
{
    _nombre = nombre;
    _plantillas = plantillas;
    _equipos = equipos;
    setAccessibleName(nombre);
    // Refreshes arrive for many unrelated reasons, so the animation moves just when the folded
    // state changes. The first time the value is set directly: a section that is born folded
    // shouldn't be seen closing.
    if (plegada != _plegada || _primeraVez) {
        _plegada = plegada;
        if (_primeraVez)
            _animDespliegue->setValor(plegada ? 0.0 : 1.0);
        else if (plegada)
            _animDespliegue->atras();
        else
            _animDespliegue->adelante();
    }
    _primeraVez = false;
    update();
}

// Replaces the list of rows and adopts those that come from elsewhere. The order of `filas` is the
// order on screen.
void SeccionPlantillas::setFilas(const QList<FilaPlantilla*>& filas)
{
    // Rows that leave are hidden but keep this parent. The parent check is for a row that another
    // section adopted earlier in the same refresh: hiding it here would make it vanish from its
    // new place.
    for (FilaPlantilla* f : _filas)
        if (!filas.contains(f) && f->parentWidget() == this)
            f->hide();
    _filas = filas;
    // Changing parent hides a widget in Qt, so `_colocar` has to come afterwards, since it both
    // places the rows and makes them visible again.
    for (FilaPlantilla* f : _filas)
        if (f->parentWidget() != this)
            f->setParent(this);
    _colocar();
    updateGeometry();
    update();
}

// Hovering counts as possible too: `Encima` runs both animations forward, `Posible` takes back
// just the hover, and `Ninguno` takes back both. That way the border passes smoothly between the
// faint and the strong state.
void SeccionPlantillas::setArrastre(Arrastre arrastre)
{
    if (arrastre == _arrastre)
        return;
    _arrastre = arrastre;
    if (arrastre == Arrastre::Encima)
        _animEncima->adelante();
    else
        _animEncima->atras();
    if (arrastre != Arrastre::Ninguno)
        _animPosible->adelante();
    else
        _animPosible->atras();
    update();
}

// While a template hovers over the section, the counts give way to the drop instruction.
QString SeccionPlantillas::subtitulo() const
{
    if (_arrastre == Arrastre::Encima)
        return u"Suelta para mover aquí"_s;
    return SeccionesPlantillas::subtitulo(_plantillas, _equipos);
}

double SeccionPlantillas::despliegue() const
{
    return _animDespliegue->valorCurvado();
}

// Empty when the section has rows, since then no placeholder is drawn.
QString SeccionPlantillas::textoHueco() const
{
    if (!_filas.isEmpty())
        return {};
    return _arrastre == Arrastre::Encima ? u"Suelta aquí"_s : u"Grupo vacío: arrastra aquí una plantilla"_s;
}

// Full height of the body when unfolded, with 1 px of separator under the header. Empty: 1 + 12 +
// 56 + 12 = 81. With three rows: 1 + 3 × 68 + 2 separators = 207. `_colocar` and `paintEvent`
// repeat these measures and must agree with them.
int SeccionPlantillas::_altoCuerpo() const
{
    if (_filas.isEmpty())
        return 1 + 12 + 56 + 12;
    return 1 + int(_filas.size()) * 68 + int(_filas.size() - 1);
}

// The header always takes 60 px and the body is scaled by the unfolding: with three rows halfway
// through, 60 + 104 = 164.
QSize SeccionPlantillas::sizeHint() const
{
    return {400, 60 + int(std::lround(_altoCuerpo() * _animDespliegue->valorCurvado()))};
}

void SeccionPlantillas::_colocar()
{
    // Its right edge falls at width − 40, just where the chevron begins.
    if (_menu)
        _menu->move(width() - 36 - 40, 12);
    const double t = _animDespliegue->valorCurvado();
    const int alto = 60 + int(std::lround(_altoCuerpo() * t));
    // The first row goes below the 60 px header and its 1 px separator. Each step of 69 is a row
    // of 68 plus one line.
    int y = 61;
    for (FilaPlantilla* f : _filas) {
        f->setGeometry(0, y, width(), 68);
        // A row shows as soon as its top enters the revealed height, and the section's own bounds
        // cut off the rest. With three rows at half unfolding the height is 164: those at 61 and
        // 130 are shown and the one at 199 isn't.
        f->setVisible(t > 0 && y < alto);
        y += 69;
    }
}

void SeccionPlantillas::resizeEvent(QResizeEvent*)
{
    _colocar();
}

// Accepting the press keeps the gesture for the header. Outside it the event is ignored, so that
// Qt offers it to the parent.
void SeccionPlantillas::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && cabecera().contains(evento->position().toPoint()))
        evento->accept();
    else
        evento->ignore();
}

// The toggle happens on release and inside the header, so sliding off before letting go cancels
// it.
void SeccionPlantillas::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && cabecera().contains(evento->position().toPoint()))
        emit cabeceraTocada();
}

// Paints from back to front: card, hover tint, border, and then the header and body clipped to the
// rounded shape. The rows are child widgets and paint themselves on top.
void SeccionPlantillas::paintEvent(QPaintEvent*)
{
    using namespace PlantillasControlesScreenInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double encima = _animEncima->valorCurvado();
    const double posible = _animPosible->valorCurvado();
    // Half of the 1.5 px pen, so that the border isn't cut by the edge of the widget.
    const QRectF caja = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath forma;
    forma.addRoundedRect(caja, 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TPC::tarjeta));
    p.drawPath(forma);
    if (encima > 0) {
        p.setBrush(Tokens::conAlfa(TPC::acentoSuave, encima));
        p.drawPath(forma);
    }
    if (posible > 0 || encima > 0) {
        // A section that could take the template gets 25 % opacity and a 1.5 px line. With the
        // template over it both values are 1, which gives 0.25 + 0.75 = 100 % and a 2 px line.
        const double alfa = 0.25 * posible + 0.75 * encima;
        p.setPen(QPen(Tokens::conAlfa(TPC::acento, alfa), 1.5 + encima * 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(forma);
    }
    // Set after the border, which would otherwise lose its outer half. From here on, separators
    // that run the full width stay inside the rounded corners.
    p.setClipPath(forma);
    // Cabecera: icono, nombre, subtítulo, menú y chevrón.
    const bool acentuada = _arrastre == Arrastre::Encima;
    IconoMaterial icono = iconoBandeja;
    // A folded group shows the open folder while a template hovers over it. "Sin grupo" keeps the
    // tray in any state.
    if (_grupo)
        icono = (_plegada && !acentuada) ? iconoCarpeta : iconoCarpetaAbierta;
    icono.pintar(p, QRectF(16, 10, 28, 40), 24, QColor::fromRgba(acentuada ? TPC::acento : TPC::grisIcono));
    const double x = 56;
    // 40 px go to the chevron and another 40 to the menu button if there is one. In a group 400 px
    // wide the text has 400 − 80 − 56 = 264 px.
    const double derecha = width() - 40 - (_menu ? 40 : 0);
    const double ancho = std::max(0.0, derecha - x);
    const QFont fn = Tokens::fuente(15, 700);
    p.setFont(fn);
    p.setPen(QColor::fromRgba(TPC::texto));
    p.drawText(QRectF(x, 9, ancho, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(fn).elidedText(_nombre, Qt::ElideRight, ancho));
    const QFont fs = Tokens::fuente(12.5);
    p.setFont(fs);
    p.setPen(QColor::fromRgba(acentuada ? TPC::acento : TPC::gris));
    p.drawText(QRectF(x, 31, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(fs).elidedText(subtitulo(), Qt::ElideRight, ancho));
    const QRectF chevron(width() - 40, 14, 32, 32);
    p.save();
    p.translate(chevron.center());
    // The chevron points down when unfolded and is turned −90° when folded. It follows the same
    // curve as the body, so halfway it stands at −45°.
    p.rotate(-90.0 * (1.0 - _animDespliegue->valorCurvado()));
    iconoChevron.pintar(p, QRectF(-16, -16, 32, 32), 24, QColor::fromRgba(TPC::grisIcono));
    p.restore();
    const double t = _animDespliegue->valorCurvado();
    // Fully folded, there is no body to draw, not even the separator.
    if (t <= 0)
        return;
    p.fillRect(QRectF(0, 60, width(), 1), QColor::fromRgba(TPC::separador));
    if (_filas.isEmpty()) {
        // Starts at 61 + 12 = 73, with the 56 px of height that `_altoCuerpo` counts for an empty
        // section.
        pintarHueco(p, QRectF(16, 73, width() - 32, 56), acentuada);
        return;
    }
    // Each line falls in the 1 px gap that `_colocar` leaves between rows: the first row covers 61
    // to 128, the line goes at 129 and the second row starts at 130.
    for (qsizetype i = 1; i < _filas.size(); ++i)
        p.fillRect(QRectF(80, double(61 + i * 69 - 1), width() - 96, 1), QColor::fromRgba(TPC::separador));
}

// ─── Pantalla ───────────────────────────────────────────────────────────────────────────────────

PlantillasControlesScreen::PlantillasControlesScreen(PlantillasControlesController* controlador,
                                                     QWidget* padre)
    : QWidget(padre), _controlador(controlador)
{
    using namespace PlantillasControlesScreenInterno;
    setObjectName(u"plantillasControlesScreen"_s);
    // The screen takes ownership of the controller, which is destroyed with it. The repository
    // isn't the controller's, so it is not covered by this.
    _controlador->setParent(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(TPC::fondo));
    setPalette(pal);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    _marco = new QWidget;
    auto* capaMarco = new QVBoxLayout(_marco);
    capaMarco->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(_marco);

    _espera = new QWidget;
    auto* e = new QVBoxLayout(_espera);
    e->addWidget(new SelectorParametros::GiradorSelector(40, _espera), 0, Qt::AlignCenter);

    auto* reintentar = new BotonDialogoPrincipal(
        u"Reintentar"_s,
        [this] {
            // `_refrescar` shows the error view while an error is stored, so it is cleared before
            // loading again to let the spinner take its place.
            _controlador->olvidarErrorCarga();
            QCoro::connect(_cargar(), this, [] {});
        },
        iconoRefrescar);
    reintentar->setObjectName(u"reintentarPlantillas"_s);
    _reintentar = reintentar;
    const EstadoVacio err = estadoVacio(iconoNube, u"No se pudieron cargar las plantillas"_s,
                                        u"Comprueba la conexión e inténtalo de nuevo."_s, reintentar);
    _error = new QWidget;
    auto* ce = new QVBoxLayout(_error);
    ce->setContentsMargins(24, 24, 24, 24);
    ce->addWidget(err.tarjeta);
    ce->addStretch(1);

    _scroll = new QScrollArea;
    _scroll->setObjectName(u"listaPlantillas"_s);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the usable width constant as sections fold and unfold, and
    // `_ajustarMargenes` counts on it when centring the column.
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _contenido = new QWidget;
    _contenido->setAutoFillBackground(true);
    _contenido->setPalette(pal);
    _columna = new QVBoxLayout(_contenido);
    _columna->setSpacing(14);

    _resumen = new QWidget;
    auto* cr = new QVBoxLayout(_resumen);
    cr->setContentsMargins(0, 0, 0, 0);
    cr->setSpacing(12);
    cr->addWidget(
        texto(u"Configura un modelo de equipo una vez y aplícalo en cualquier instalación. Editar una "
              u"plantilla actualiza todos sus equipos; lo retocado a mano en un equipo se respeta."_s,
              13.5, 400, TPC::gris));
    auto* fc = new QHBoxLayout;
    fc->setSpacing(12);
    // The order of creation is the meaning: `_refrescarCifras` fills them by index as templates,
    // groups and devices.
    for (int i = 0; i < 3; ++i) {
        auto* c = new Cifra;
        _cifras << c;
        fc->addWidget(c);
    }
    cr->addLayout(fc);
    _columna->addWidget(_resumen);

    auto* barra = new QWidget;
    barra->setObjectName(u"barraPlantillas"_s);
    auto* fb = new QHBoxLayout(barra);
    fb->setContentsMargins(0, 0, 0, 0);
    fb->setSpacing(12);
    _buscar = new QLineEdit;
    _buscar->setObjectName(u"buscarPlantillas"_s);
    _buscar->setPlaceholderText(u"Buscar plantilla o modelo…"_s);
    _buscar->setFont(Tokens::fuente(14));
    _buscar->setMinimumHeight(42);
    _buscar->setClearButtonEnabled(true);
    // This must run before the magnifier is added: at this point the clear button's action is the
    // one that `findChild` can find, and later there would be two.
    if (auto* limpiar = _buscar->findChild<QAction*>())
        limpiar->setToolTip(u"Limpiar"_s);
    {
        QPixmap lupa(20, 20);
        lupa.fill(Qt::transparent);
        QPainter p(&lupa);
        p.setRenderHint(QPainter::Antialiasing);
        iconoBuscar.pintar(p, QRectF(0, 0, 20, 20), 20, QColor::fromRgba(TPC::gris));
        // Painting has to be finished before the pixmap is copied into an icon.
        p.end();
        _buscar->addAction(QIcon(lupa), QLineEdit::LeadingPosition);
    }
    _buscar->setStyleSheet(
        u"QLineEdit { background: %1; border: 1px solid %2; border-radius: 12px; padding: 0 8px; }"_s.arg(
            QColor::fromRgba(TPC::tarjeta).name(), QColor::fromRgba(TPC::borde).name()));
    // Each keystroke goes straight to the controller. The list is filtered when its change signal
    // comes back through `_refrescar`.
    connect(_buscar, &QLineEdit::textChanged, this,
            [this](const QString& t) { _controlador->setBusqueda(t); });
    fb->addWidget(_buscar, 1);
    auto* nuevo = new BotonContorno(u"Nuevo grupo"_s, iconoCarpetaNueva);
    nuevo->setObjectName(u"nuevoGrupo"_s);
    // The coroutine returns the new group, which is of no use here because it has already been
    // added to the controller, so the result is dropped.
    connect(nuevo, &QAbstractButton::clicked, this,
            [this] { QCoro::connect(_nuevoGrupo(), this, [](auto&&) {}); });
    _botonNuevoGrupo = nuevo;
    fb->addWidget(nuevo);
    _columna->addWidget(barra);

    auto* pista =
        texto(u"Arrastra una plantilla por el asa (o mantenla pulsada) y suéltala sobre un grupo para "
              u"moverla."_s,
              12.5, 400, TPC::gris);
    pista->setObjectName(u"pistaPlantillas"_s);
    _pista = pista;
    _columna->addWidget(_pista);

    // Created with no texts: `_refrescarVacio` sets the icon and both texts whenever it shows the
    // card.
    const EstadoVacio vacio = estadoVacio(iconoPanel, {}, {}, nullptr);
    _vacio = vacio.tarjeta;
    _vacio->hide();
    _columna->addWidget(_vacio);
    // The stretch stays last and takes up the spare height, so a short list sits at the top
    // instead of spreading out.
    _columna->addStretch(1);
    _scroll->setWidget(_contenido);

    // Parent of everything that must exist without being seen. As it is hidden and a child of the
    // screen, what it holds stays invisible and is deleted with the screen.
    _reserva = new QWidget(this);
    _reserva->hide();
    // Las tres vistas del cuerpo esperan en la reserva hasta que se ponen: una que nunca se pone (la del
    // error, en una carga que va bien) se va igualmente con la pantalla.
    for (QWidget* vista : {_espera, _error, static_cast<QWidget*>(_scroll)})
        vista->setParent(_reserva);
    // The position in this list is the entrance index, 0 to 2. The sections carry on from 3 in
    // `_refrescarSecciones`, so adding a block here means changing that number.
    _entradas = {_resumen, barra, _pista};

    connect(_controlador, &PlantillasControlesController::cambiado, this,
            &PlantillasControlesScreen::_refrescar);
    // The margins come first because they decide whether the screen is narrow, which the labels of
    // the figures depend on. The load starts last, when the widgets it will refresh and the signal
    // connection are in place.
    _ajustarMargenes();
    _refrescar();
    QCoro::connect(_cargar(), this, [] {});
}

PlantillasControlesScreen::~PlantillasControlesScreen()
{
    // The timer and the controller are children of the screen and outlive this body, until the
    // base class deletes them. Stopping one and disconnecting the other prevents a call into a
    // screen that is half destroyed.
    if (_autodesplazamiento)
        _autodesplazamiento->detener();
    // Las filas que están en la reserva o en una sección se van con sus padres.
    disconnect(_controlador, nullptr, this, nullptr);
}

// Gives the numbers visible at this moment, which during the count are still short of the final
// values.
QList<int> PlantillasControlesScreen::cifras() const
{
    QList<int> v;
    for (QWidget* c : _cifras)
        v << static_cast<PlantillasControlesScreenInterno::Cifra*>(c)->mostrado();
    return v;
}

QStringList PlantillasControlesScreen::etiquetasCifras() const
{
    QStringList v;
    for (QWidget* c : _cifras)
        v << static_cast<PlantillasControlesScreenInterno::Cifra*>(c)->etiqueta();
    return v;
}

bool PlantillasControlesScreen::pistaVisible() const
{
    // Asks for the widget's own hidden flag and not `isVisible`, which would also be false while
    // the screen itself isn't shown.
    return !_pista->isHidden();
}

QString PlantillasControlesScreen::tituloVacio() const
{
    if (_vacio->isHidden())
        return {};
    return _vacio->findChild<QLabel*>(u"tituloVacio"_s)->text();
}

QString PlantillasControlesScreen::textoVacio() const
{
    if (_vacio->isHidden())
        return {};
    return _vacio->findChild<QLabel*>(u"textoVacio"_s)->text();
}

// Walks the column and not the map of sections, so the result follows the order on screen.
QList<SeccionPlantillas*> PlantillasControlesScreen::secciones() const
{
    QList<SeccionPlantillas*> orden;
    for (int i = 0; i < _columna->count(); ++i)
        if (auto* s = qobject_cast<SeccionPlantillas*>(_columna->itemAt(i)->widget()))
            orden << s;
    return orden;
}

// The map needs a plain key, so the optional group goes through `clave`. Gives null when the group
// has no section at the moment, for instance because the search leaves it out.
SeccionPlantillas* PlantillasControlesScreen::seccion(std::optional<qint64> grupo) const
{
    return _secciones.value(SeccionesPlantillas::clave(grupo));
}

// Being in `_filas` is not enough: a row left out by the search is still cached there and still
// has its section as parent. It counts as shown if that section lists it, and otherwise the result
// is null.
FilaPlantilla* PlantillasControlesScreen::fila(qint64 plantilla) const
{
    FilaPlantilla* f = _filas.value(plantilla);
    auto* s = f ? qobject_cast<SeccionPlantillas*>(f->parentWidget()) : nullptr;
    return s && s->filas().contains(f) ? f : nullptr;
}

QWidget* PlantillasControlesScreen::tarjetaArrastre() const
{
    return _tarjeta;
}

bool PlantillasControlesScreen::autodesplazando() const
{
    return _autodesplazamiento && _autodesplazamiento->activo();
}

void PlantillasControlesScreen::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _ajustarMargenes();
}

void PlantillasControlesScreen::_ajustarMargenes()
{
    const int ancho = width();
    const bool estrecha = ancho < 700;
    // Side margins are 16 px below a width of 700 and 24 px from there on. Above 920 the content
    // is held at 860 px and centred: with a width of 1200 and a bar of 16, (1200 − 16 − 860) / 2 =
    // 162 px on each side.
    int lado = estrecha ? 16 : 24;
    if (ancho > 920)
        lado = std::max(lado, (ancho - _scroll->verticalScrollBar()->sizeHint().width() - 860) / 2);
    _columna->setContentsMargins(lado, estrecha ? 16 : 24, lado, estrecha ? 16 + 24 : 24);
    // The labels depend on the width just through `_estrecha`, so they are redone on crossing 700
    // px and not at every resize. The empty list stands for the first call, when they have never
    // been set.
    if (estrecha != _estrecha || _etiquetasCifras.isEmpty()) {
        _estrecha = estrecha;
        _refrescarCifras();
    }
}

// Swaps the widget in the frame for that of the new view. The outgoing one goes back to the
// reserve instead of being deleted, because it may be needed again.
void PlantillasControlesScreen::_cambiarVista(Vista vista)
{
    // `_vistaPuesta` lets the first call through even if the initial value of `_vista` happens to
    // match.
    if (_vistaPuesta && vista == _vista)
        return;
    QWidget* antes = _marco->layout()->count() ? _marco->layout()->itemAt(0)->widget() : nullptr;
    // Has to be requested before the swap that follows. The first view has nothing to fade from
    // and goes in directly.
    FundidoCruzado* fundido =
        _vistaPuesta ? FundidoCruzado::antesDeCambiar(_marco, std::chrono::milliseconds(250)) : nullptr;
    (void)fundido;
    if (antes) {
        _marco->layout()->removeWidget(antes);
        antes->hide();
        antes->setParent(_reserva);
    }
    QWidget* nuevo = vista == Vista::Cargando ? _espera : vista == Vista::Error ? _error : _scroll;
    _marco->layout()->addWidget(nuevo);
    // Needed because both the change of parent and the earlier `hide` leave the widget hidden.
    nuevo->show();
    // Worked out before `_vista` is overwritten. The blocks make their entrance when the list is
    // the first view or replaces another one, and not on ordinary refreshes.
    const bool primeraLista = vista == Vista::Lista && (!_vistaPuesta || _vista != Vista::Lista);
    _vista = vista;
    _vistaPuesta = true;
    if (primeraLista)
        for (int i = 0; i < _entradas.size(); ++i)
            PlantillasControlesScreenInterno::entrar(_entradas[i], i);
}

void PlantillasControlesScreen::_refrescar()
{
    const PlantillasControlesController& c = *_controlador;
    // Once there are templates the list stays, even if a later load fails: the error view is for
    // when there is nothing to show.
    if (!c.plantillas())
        _cambiarVista(c.errorCarga() ? Vista::Error : Vista::Cargando);
    else
        _cambiarVista(Vista::Lista);
    // The steps below dereference the optional list, so they can't run before the first good load.
    if (!c.plantillas())
        return;
    _refrescarCifras();
    _pista->setVisible(!c.plantillas()->isEmpty());
    _refrescarSecciones();
    // Goes last because it decides by looking at the sections that the previous step has just
    // left.
    _refrescarVacio();
}

void PlantillasControlesScreen::_refrescarCifras()
{
    using PlantillasControlesScreenInterno::Cifra;
    const QStringList etiquetas = {u"Plantillas"_s, u"Grupos"_s,
                                   _estrecha ? u"Equipos"_s : u"Equipos con plantilla"_s};
    for (int i = 0; i < 3; ++i)
        static_cast<Cifra*>(_cifras[i])->setEtiqueta(etiquetas[i]);
    // `_ajustarMargenes` reads nothing from this list except whether it is empty: one element is
    // enough to record that the labels have been set.
    _etiquetasCifras.clear();
    _etiquetasCifras.append(nullptr);
    // The labels are set even before the first load. The figures wait for it, so their first count
    // starts from 0 with real data.
    const auto& p = _controlador->plantillas();
    if (!p)
        return;
    static_cast<Cifra*>(_cifras[0])->setValor(int(p->size()));
    static_cast<Cifra*>(_cifras[1])->setValor(int(_controlador->grupos().size()));
    static_cast<Cifra*>(_cifras[2])->setValor(SeccionesPlantillas::equiposConPlantilla(*p));
}

void PlantillasControlesScreen::_refrescarVacio()
{
    const PlantillasControlesController& c = *_controlador;
    auto* titulo = _vacio->findChild<QLabel*>(u"tituloVacio"_s);
    auto* txt = _vacio->findChild<QLabel*>(u"textoVacio"_s);
    auto* insignia = _vacio->findChild<PlantillasControlesScreenInterno::Insignia*>();
    // Two different empty states: here there are neither templates nor groups. A group without
    // templates is enough to leave this case, since its section can be shown.
    if (c.plantillas()->isEmpty() && c.grupos().isEmpty()) {
        insignia->setIcono(PlantillasControlesScreenInterno::iconoPanel);
        titulo->setText(u"Todavía no hay plantillas"_s);
        txt->setText(
            u"Abre una instalación, ve a \"Controles visibles\", configura un equipo y elige \"Guardar como "
            u"plantilla\" en su menú."_s);
        _vacio->show();
    } else if (_secciones.isEmpty()) {
        // There is data but no section was left, so the search has ruled everything out and the
        // message quotes it.
        insignia->setIcono(PlantillasControlesScreenInterno::iconoSinBusqueda);
        titulo->setText(u"Sin resultados"_s);
        txt->setText(u"Ninguna plantilla coincide con \""_s + c.busqueda() + u"\"."_s);
        _vacio->show();
    } else {
        _vacio->hide();
    }
}

// One row per template, created the first time and reused afterwards. The connections capture the
// id, so a row must never be handed to another template.
FilaPlantilla* PlantillasControlesScreen::_filaPara(qint64 id)
{
    if (FilaPlantilla* f = _filas.value(id))
        return f;
    auto* f = new FilaPlantilla(_reserva);
    _filas.insert(id, f);
    connect(f, &FilaPlantilla::tocada, this, [this, id] { QCoro::connect(_editar(id), this, [] {}); });
    connect(f, &FilaPlantilla::usosPedidos, this, [this, id] { QCoro::connect(_verUsos(id), this, [] {}); });
    connect(f, &FilaPlantilla::menuPedido, this, [this, id] { abrirMenuPlantilla(id); });
    // Capturing `f` is sound because the row is also the sender: when it is deleted the connection
    // goes with it.
    connect(f, &FilaPlantilla::arrastreEmpezado, this,
            [this, id, f](QPoint desde) { _empiezaArrastre(id, f, desde); });
    // Moving and dropping carry no id. Those handlers take it from the controller, where the start
    // of the drag left it.
    connect(f, &FilaPlantilla::arrastreMovido, this, &PlantillasControlesScreen::_mueveArrastre);
    connect(f, &FilaPlantilla::arrastreSoltado, this, &PlantillasControlesScreen::_sueltaArrastre);
    return f;
}

// Matches the widgets to the controller's sections: creates those missing, reorders and fills the
// rest, and finally deletes those left over. Reusing them keeps the fold animations and the scroll
// position across refreshes. Needs the templates to be loaded.
void PlantillasControlesScreen::_refrescarSecciones()
{
    const PlantillasControlesController& c = *_controlador;
    const QList<PlantillaControles>& plantillas = *c.plantillas();
    const QList<SeccionesPlantillas::Seccion> lista = c.secciones();
    // Rows are deleted before sections because they may be their children. In the opposite order
    // the sections would take them along and the pointers in `_filas` would be deleted twice.
    if (_reconstruirTodo) {
        for (FilaPlantilla* f : std::as_const(_filas))
            delete f;
        _filas.clear();
        for (SeccionPlantillas* s : std::as_const(_secciones))
            delete s;
        _secciones.clear();
    }
    QSet<qint64> vistas;
    QSet<qint64> filasVistas;
    // Sections go right after the drag hint and before the empty card and the stretch.
    int posicion = _columna->indexOf(_pista) + 1;
    // Indices 0, 1 and 2 belong to the summary, the search bar and the hint.
    int indice = 3;
    for (const SeccionesPlantillas::Seccion& s : lista) {
        const qint64 clave = SeccionesPlantillas::clave(s.grupo);
        vistas.insert(clave);
        SeccionPlantillas* w = _secciones.value(clave);
        if (!w) {
            w = new SeccionPlantillas(s.grupo);
            _secciones.insert(clave, w);
            // Copied because the lambdas outlive `lista`, and with it the reference `s`.
            const std::optional<qint64> grupo = s.grupo;
            connect(w, &SeccionPlantillas::cabeceraTocada, this,
                    [this, grupo] { _controlador->alternarPlegada(grupo); });
            if (grupo)
                connect(w, &SeccionPlantillas::menuPedido, this, [this, grupo] { abrirMenuGrupo(*grupo); });
            // A section that appears while the list is in place makes its entrance. In a full
            // rebuild they are all new and would animate at once, so there it is skipped.
            if (_vista == Vista::Lista && !_reconstruirTodo)
                PlantillasControlesScreenInterno::entrar(w, indice);
        }
        // Moving a widget forces a new layout, so it is done only when the place differs. Earlier
        // positions are already settled, so `w` can come only from further down, and sections
        // about to be deleted get pushed towards the end.
        if (_columna->indexOf(w) != posicion)
            _columna->insertWidget(posicion, w);
        ++posicion;
        ++indice;
        QList<FilaPlantilla*> filas;
        filas.reserve(s.plantillas.size());
        // These are positions in the controller's list and not ids, valid as long as that list
        // doesn't change.
        for (qsizetype i : s.plantillas) {
            const PlantillaControles& p = plantillas[i];
            FilaPlantilla* f = _filaPara(p.id);
            f->setPlantilla(p);
            f->setDestacada(c.destacadas().contains(p.id));
            f->setArrastrada(c.arrastrada() == p.id);
            filas << f;
            filasVistas.insert(p.id);
        }
        w->setDatos(s.nombre, s.plantillas.size(), s.equipos, c.plegada(s.grupo));
        w->setFilas(filas);
        // A refresh may arrive in mid-drag. Only sections with no mark are raised to `Posible`, so
        // the one under the pointer keeps its `Encima` instead of flickering.
        if (c.arrastrada() && w->arrastre() == SeccionPlantillas::Arrastre::Ninguno &&
            c.acepta(s.grupo, *c.arrastrada()))
            w->setArrastre(SeccionPlantillas::Arrastre::Posible);
        else if (!c.arrastrada())
            w->setArrastre(SeccionPlantillas::Arrastre::Ninguno);
        w->show();
    }
    // What remains are sections the controller no longer lists: a deleted group, or one left out
    // by the search.
    for (auto it = _secciones.begin(); it != _secciones.end();) {
        if (vistas.contains(it.key())) {
            ++it;
            continue;
        }
        // También las que tiene ocultas: se irían con ella.
        for (FilaPlantilla* f : it.value()->findChildren<FilaPlantilla*>(Qt::FindDirectChildrenOnly))
            f->setParent(_reserva);
        delete it.value();
        it = _secciones.erase(it);
    }
    // Rows not used in this pass. If the template no longer exists the row is deleted, and
    // otherwise it is kept for when the search lets it back in.
    for (auto it = _filas.begin(); it != _filas.end();) {
        if (filasVistas.contains(it.key())) {
            ++it;
            continue;
        }
        if (!c.plantilla(it.key())) {
            delete it.value();
            it = _filas.erase(it);
            continue;
        }
        // Una fila que la búsqueda deja fuera se queda oculta en su sección (la oculta `setFilas`): cambiarla
        // de padre en cada tecla costaría más que todo lo demás.
        if (!qobject_cast<SeccionPlantillas*>(it.value()->parentWidget()))
            it.value()->setParent(_reserva);
        ++it;
    }
}

// ─── Arrastre ───────────────────────────────────────────────────────────────────────────────────

void PlantillasControlesScreen::_empiezaArrastre(qint64 id, FilaPlantilla* fila, QPoint desde)
{
    // The template may have disappeared between the press and the start of the drag, and then
    // there is no drag at all.
    const PlantillaControles* p = _controlador->plantilla(id);
    if (!p)
        return;
    _filaArrastrada = fila;
    // The card is narrower than most rows can be, so the grip is limited to a point inside its 300
    // × 56. Grabbing a row at x = 640 leaves the pointer 290 px from the card's left edge.
    _desdeEnFila = QPoint(std::min(desde.x(), 290), std::min(desde.y(), 50));
    // Discards any card left over from a drag that didn't get to finish.
    delete _tarjeta;
    _tarjeta = new PlantillasControlesScreenInterno::TarjetaArrastre(p->nombre, this);
    // From row to global to screen coordinates, then back by the grip and by the 6 px of margin
    // around the painted card.
    _tarjeta->move(mapFromGlobal(fila->mapToGlobal(desde)) - _desdeEnFila - QPoint(6, 6));
    _tarjeta->show();
    _tarjeta->raise();
    // Starting with this call the controller knows what is being dragged, and a refresh can mark
    // the sections that would accept it.
    _controlador->setArrastrada(id);
    if (_autodesplazamiento)
        _autodesplazamiento->detener();
    else
        _autodesplazamiento = new Temporizador(this);
    _autodesplazamiento->setIntervalo(std::chrono::milliseconds(16));
    // The timer is reused from one drag to the next. Without the unique connection each drag would
    // add another call per tick and the list would scroll faster every time.
    connect(_autodesplazamiento, &Temporizador::disparado, this,
            &PlantillasControlesScreen::desplazarSiHaceFalta, Qt::UniqueConnection);
    _autodesplazamiento->iniciar();
}

SeccionPlantillas* PlantillasControlesScreen::_seccionEn(QPoint global) const
{
    // Sections scrolled out of view still have global coordinates, which may fall under other
    // parts of the window. Checking the viewport first keeps them from accepting a drop there.
    const QRect visible(_scroll->viewport()->mapToGlobal(QPoint(0, 0)), _scroll->viewport()->size());
    if (!visible.contains(global))
        return nullptr;
    for (SeccionPlantillas* s : _secciones)
        if (s->isVisible() && QRect(s->mapToGlobal(QPoint(0, 0)), s->size()).contains(global))
            return s;
    // Also the result for the gaps between sections, where a drop does nothing.
    return nullptr;
}

void PlantillasControlesScreen::_mueveArrastre(QPoint global)
{
    if (!_controlador->arrastrada())
        return;
    // Kept for the timer, which has to go on scrolling while the pointer rests near an edge and no
    // move events arrive.
    _alturaPuntero = global.y();
    if (_tarjeta)
        _tarjeta->move(mapFromGlobal(global) - _desdeEnFila - QPoint(6, 6));
    const qint64 id = *_controlador->arrastrada();
    SeccionPlantillas* debajo = _seccionEn(global);
    // All sections are gone over at each move, so the one just left loses its highlight. Refusal
    // is checked first: the template's own section stays unmarked even with the pointer on it.
    for (SeccionPlantillas* s : _secciones) {
        const bool acepta = _controlador->acepta(s->grupo(), id);
        s->setArrastre(!acepta       ? SeccionPlantillas::Arrastre::Ninguno
                       : s == debajo ? SeccionPlantillas::Arrastre::Encima
                                     : SeccionPlantillas::Arrastre::Posible);
    }
}

void PlantillasControlesScreen::_sueltaArrastre(QPoint global)
{
    // Everything needed is read before `_acabaArrastre`, which clears the dragged id.
    const std::optional<qint64> id = _controlador->arrastrada();
    SeccionPlantillas* destino = id ? _seccionEn(global) : nullptr;
    // An empty group is ambiguous here, since it may be "Sin grupo" or no section at all. That is
    // why the next line also requires `destino`, which in turn implies that there is an id.
    const std::optional<qint64> grupo = destino ? destino->grupo() : std::nullopt;
    const bool vale = destino && _controlador->acepta(grupo, *id);
    _acabaArrastre();
    if (vale)
        QCoro::connect(_mover(*id, grupo), this, [] {});
}

// Leaves the screen as it was before the drag, whether or not something was dropped. It can be
// called without a card or a timer.
void PlantillasControlesScreen::_acabaArrastre()
{
    if (_autodesplazamiento)
        _autodesplazamiento->detener();
    _alturaPuntero.reset();
    delete _tarjeta;
    _tarjeta = nullptr;
    _filaArrastrada.clear();
    // The highlights are cleared before telling the controller, so the refresh that follows finds
    // nothing left of the drag.
    for (SeccionPlantillas* s : _secciones)
        s->setArrastre(SeccionPlantillas::Arrastre::Ninguno);
    _controlador->setArrastrada(std::nullopt);
}

// Runs at each timer tick, about every 16 ms. Without a recorded pointer height there is no drag
// in progress and nothing to do.
void PlantillasControlesScreen::desplazarSiHaceFalta()
{
    if (!_alturaPuntero || !_scroll->isVisible())
        return;
    QScrollBar* barra = _scroll->verticalScrollBar();
    const QPoint arriba = _scroll->viewport()->mapToGlobal(QPoint(0, 0));
    // The pointer height and the top of the viewport are both global coordinates, so they can be
    // compared. A step of 0 means that the pointer is not near enough to an edge.
    const double paso =
        SeccionesPlantillas::pasoDesplazamiento(*_alturaPuntero, arriba.y(), _scroll->viewport()->height());
    if (paso == 0)
        return;
    // Rounds the step and keeps it within the bar's range: from 5, with a step of −12 and a
    // minimum of 0, it stops at 0.
    const int destino =
        std::clamp(barra->value() + int(std::lround(paso)), barra->minimum(), barra->maximum());
    if (destino != barra->value())
        barra->setValue(destino);
}

// ─── Carga y movimientos ────────────────────────────────────────────────────────────────────────

QCoro::Task<> PlantillasControlesScreen::_cargar()
{
    // The result is discarded because success and failure both reach the screen through the
    // controller's state and signal. Nothing of the screen is touched after the wait, so no check
    // is needed.
    QPointer<PlantillasControlesController> c(_controlador);
    (void)co_await c->cargar();
}

// The controller has already moved the template on screen and, on failure, put it back. What is
// left for the screen is the notice, if it still exists after the wait.
QCoro::Task<> PlantillasControlesScreen::_mover(qint64 plantilla, std::optional<qint64> grupo)
{
    QPointer<PlantillasControlesScreen> yo(this);
    QPointer<PlantillasControlesController> c(_controlador);
    const auto r = co_await c->mover(plantilla, grupo);
    if (!yo)
        co_return;
    if (!r.ok())
        _avisarError(u"No se pudo mover la plantilla"_s);
}

void PlantillasControlesScreen::_avisarError(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, PlantillasControlesScreenInterno::textoIconoError,
                           QColor::fromRgba(TokensMensaje::error));
}

void PlantillasControlesScreen::_avisarExito(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, PlantillasControlesScreenInterno::textoIconoCheck,
                           QColor::fromRgba(TokensMensaje::exito));
}

// ─── Menús y acciones ───────────────────────────────────────────────────────────────────────────

QMenu* PlantillasControlesScreen::abrirMenuPlantilla(qint64 plantilla)
{
    using namespace PlantillasControlesScreenInterno;
    // Without a visible row there is no button to open the menu from, and the result is null.
    FilaPlantilla* f = fila(plantilla);
    if (!f)
        return nullptr;
    auto* menu = new QMenu(f);
    menu->setObjectName(u"menuPlantilla"_s);
    // The menu deletes itself on closing, so the returned pointer is valid just while it is open.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    aplicarTemaMenuEditor(menu);
    menu->addAction(itemMenuEditor(u"editar"_s, iconoEditar, u"Editar parámetros"_s, false, menu));
    menu->addAction(itemMenuEditor(u"usos"_s, iconoEnlace, u"Ver dónde se aplica"_s, false, menu));
    menu->addAction(
        itemMenuEditor(u"alarma"_s, iconoAlarma, u"Crear alarma para este modelo"_s, false, menu));
    menu->addAction(itemMenuEditor(u"mover"_s, iconoMover, u"Mover a grupo…"_s, false, menu));
    menu->addAction(itemMenuEditor(u"renombrar"_s, iconoRenombrar, u"Renombrar"_s, false, menu));
    menu->addSeparator();
    menu->addAction(itemMenuEditor(u"borrar"_s, iconoBorrar, u"Borrar"_s, true, menu));
    QPointer<PlantillasControlesScreen> yo(this);
    // Each action carries its key as data, and `elegirEnMenuPlantilla` branches on that same key.
    // A new entry needs a line in both.
    connect(menu, &QMenu::triggered, this, [yo, plantilla](QAction* a) {
        if (yo)
            yo->elegirEnMenuPlantilla(plantilla, a->data().toString());
    });
    const QAbstractButton* b = f->botonMenu();
    // Lines up the right edges of menu and button, and drops it 2 px below.
    menu->popup(b->mapToGlobal(QPoint(b->width() - menu->sizeHint().width(), b->height() + 2)));
    return menu;
}

QMenu* PlantillasControlesScreen::abrirMenuGrupo(qint64 grupo)
{
    using namespace PlantillasControlesScreenInterno;
    SeccionPlantillas* s = seccion(grupo);
    // Null both for a group with no section on screen and for a section without a menu button.
    if (!s || !s->botonMenu())
        return nullptr;
    auto* menu = new QMenu(s);
    menu->setObjectName(u"menuGrupo"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    aplicarTemaMenuEditor(menu);
    menu->addAction(itemMenuEditor(u"renombrar"_s, iconoRenombrar, u"Renombrar grupo"_s, false, menu));
    menu->addAction(itemMenuEditor(u"borrar"_s, iconoBorrar, u"Borrar grupo"_s, true, menu));
    QPointer<PlantillasControlesScreen> yo(this);
    connect(menu, &QMenu::triggered, this, [yo, grupo](QAction* a) {
        if (yo)
            yo->elegirEnMenuGrupo(grupo, a->data().toString());
    });
    const QAbstractButton* b = s->botonMenu();
    // With a button 36 px wide and a menu of 220, the x is 36 − 220 = −184 from the button's left
    // edge, which makes the right edges meet.
    menu->popup(b->mapToGlobal(QPoint(b->width() - menu->sizeHint().width(), b->height() + 2)));
    return menu;
}

// Launches the action and returns at once: each one continues as a coroutine tied to the screen.
// An unknown key does nothing.
void PlantillasControlesScreen::elegirEnMenuPlantilla(qint64 plantilla, const QString& clave)
{
    if (clave == u"editar"_s)
        QCoro::connect(_editar(plantilla), this, [] {});
    else if (clave == u"usos"_s)
        QCoro::connect(_verUsos(plantilla), this, [] {});
    else if (clave == u"alarma"_s)
        QCoro::connect(_crearAlarma(plantilla), this, [] {});
    else if (clave == u"mover"_s)
        QCoro::connect(_elegirGrupo(plantilla), this, [] {});
    else if (clave == u"renombrar"_s)
        QCoro::connect(_renombrar(plantilla), this, [] {});
    else if (clave == u"borrar"_s)
        QCoro::connect(_borrar(plantilla), this, [] {});
}

void PlantillasControlesScreen::elegirEnMenuGrupo(qint64 grupo, const QString& clave)
{
    if (clave == u"renombrar"_s)
        QCoro::connect(_renombrarGrupo(grupo), this, [] {});
    else if (clave == u"borrar"_s)
        QCoro::connect(_borrarGrupo(grupo), this, [] {});
}

QCoro::Task<> PlantillasControlesScreen::_editar(qint64 plantilla)
{
    const PlantillaControles* p = _controlador->plantilla(plantilla);
    if (!p)
        co_return;
    QPointer<PlantillasControlesScreen> yo(this);
    // Copied because a load that ends while the dialog is open replaces the controller's list and
    // would leave `p` pointing nowhere.
    const PlantillaControles copia = *p;
    const bool guardada = co_await editarParametrosPlantilla(this, copia, _controlador->repositorio());
    // A saved edit may affect more than this row, so everything is loaded again. A cancelled one
    // leaves the list as it is.
    if (guardada && yo)
        co_await yo->_cargar();
}

QCoro::Task<> PlantillasControlesScreen::_verUsos(qint64 plantilla)
{
    const PlantillaControles* p = _controlador->plantilla(plantilla);
    if (!p)
        co_return;
    // The dialog gets its own copy for the same reason as when editing: the list may change while
    // it is open.
    const PlantillaControles copia = *p;
    co_await UsosPlantillaDialog::mostrar(this, copia, _controlador->repositorio());
}

QCoro::Task<> PlantillasControlesScreen::_crearAlarma(qint64 plantilla)
{
    const PlantillaControles* p = _controlador->plantilla(plantilla);
    if (!p)
        co_return;
    // The alarm needs the uuid of a reference device. Both a missing value and an empty text count
    // as having none, and the user is told instead of opening the editor.
    if (!p->referenciaCloudUuid || p->referenciaCloudUuid->isEmpty()) {
        _avisarError(u"Esta plantilla no tiene un equipo de referencia del que leer el modelo."_s);
        co_return;
    }
    ModeloAlarmaVelmora modelo;
    modelo.cloudUuid = *p->referenciaCloudUuid;
    modelo.library = p->library;
    // Prefers the model's name and falls back on the template's when the former is missing or
    // empty.
    modelo.nombre = p->modeloNombre && !p->modeloNombre->isEmpty() ? *p->modeloNombre : p->nombre;
    QPointer<PlantillasControlesScreen> yo(this);
    std::optional<ModeloAlarmaVelmora> argumento = std::move(modelo);
    const bool creada = co_await mostrarEditorAlarmaVelmora(this, std::move(argumento));
    if (creada && yo)
        SnackBarUtils::mostrar(yo, u"Alarma creada: se vigila en todos los equipos del modelo"_s,
                               PlantillasControlesScreenInterno::textoIconoAlarma);
}

QCoro::Task<> PlantillasControlesScreen::_elegirGrupo(qint64 plantilla)
{
    using namespace PlantillasControlesScreenInterno;
    const PlantillaControles* p = _controlador->plantilla(plantilla);
    if (!p)
        co_return;
    QPointer<PlantillasControlesScreen> yo(this);
    // Read before the dialog opens, together with the name and the groups, so that nothing taken
    // through `p` is used after the wait.
    const std::optional<qint64> actual = _controlador->grupoDe(plantilla);
    ConstructorDialogoEditor constructor =
        constructorEleccionGrupo(p->nombre, _controlador->grupos(), actual);
    const std::optional<qint64> elegido = co_await mostrarDialogoEditor<qint64>(this, std::move(constructor));
    // An empty result means that the dialog was closed without choosing, which is different from
    // choosing "Sin grupo", whose value is −1.
    if (!elegido || !yo)
        co_return;
    // The name dialog follows the first one. If it is cancelled or the creation fails, `nuevo` is
    // empty and the template stays where it was.
    if (*elegido == eleccionNuevoGrupo) {
        const std::optional<GrupoPlantillasControles> nuevo = co_await yo->_nuevoGrupo();
        if (nuevo && yo)
            co_await yo->_mover(plantilla, nuevo->id);
        co_return;
    }
    // Turns the sentinel back into "no group": −1 becomes an empty optional, and an id such as 7
    // passes through unchanged.
    const std::optional<qint64> destino = *elegido == eleccionSinGrupo ? std::nullopt : elegido;
    co_await _mover(plantilla, destino);
}

QCoro::Task<> PlantillasControlesScreen::_renombrar(qint64 plantilla)
{
    const PlantillaControles* p = _controlador->plantilla(plantilla);
    if (!p)
        co_return;
    QPointer<PlantillasControlesScreen> yo(this);
    // The repository doesn't belong to the screen, so it is watched separately: either could
    // disappear during the wait.
    QPointer<PlantillasControlesRepositorio> repo(_controlador->repositorio());
    const QString actual = p->nombre;
    const std::optional<QString> nombre =
        co_await pedirNombrePlantilla(this, actual, u"Guardar"_s, u"Renombrar plantilla"_s);
    // Cancelling or leaving the same name ends here without a call to the backend. The screen
    // isn't checked on purpose of the request: once confirmed, the rename goes ahead without it,
    // and `yo` matters just for the notice and the reload.
    if (!nombre || *nombre == actual || !repo)
        co_return;
    const auto r = co_await repo->renombrar(plantilla, *nombre);
    if (!r.ok()) {
        Registro::depurar(registroPlantillasControles, u"Error renombrando: "_s + r.error().texto());
        if (yo)
            yo->_avisarError(u"No se pudo renombrar la plantilla"_s);
        co_return;
    }
    // The new name isn't written into the list by hand: it arrives with the reload, along with
    // whatever order the controller gives it.
    if (yo)
        co_await yo->_cargar();
}

QCoro::Task<> PlantillasControlesScreen::_borrar(qint64 plantilla)
{
    const PlantillaControles* p = _controlador->plantilla(plantilla);
    if (!p)
        co_return;
    QPointer<PlantillasControlesScreen> yo(this);
    QPointer<PlantillasControlesRepositorio> repo(_controlador->repositorio());
    // The use count and the name are taken before the first wait, after which `p` can no longer be
    // relied on.
    const int n = p->usos;
    TextosConfirmar textos;
    textos.boton = u"Borrar"_s;
    textos.titulo = u"¿Borrar «"_s + p->nombre + u"»?"_s;
    // The question changes with the use count: with devices it explains that they keep their
    // present settings, and with 0 it just says that the template isn't applied.
    textos.mensaje =
        n > 0 ? u"Está aplicada en "_s + DialogosPlantillas::equipos(n) +
                    u". No se les quita nada: se quedan con lo que muestran ahora, como configuración "
                    u"manual."_s
              : u"No está aplicada en ningún equipo."_s;
    const bool si = co_await confirmar(this, std::move(textos));
    if (!si || !repo)
        co_return;
    // The confirmation is enough to go on. Should the screen have closed meanwhile, the deletion
    // still takes place and only the notice or reload is left out.
    const auto r = co_await repo->borrar(plantilla);
    if (!r.ok()) {
        Registro::depurar(registroPlantillasControles, u"Error borrando: "_s + r.error().texto());
        if (yo)
            yo->_avisarError(u"No se pudo borrar la plantilla"_s);
        co_return;
    }
    if (yo)
        co_await yo->_cargar();
}

// Gives the group created, or nothing if the user cancels, the repository is gone or the backend
// fails. On failure it has already shown the notice, so callers needn't add another.
QCoro::Task<std::optional<GrupoPlantillasControles>> PlantillasControlesScreen::_nuevoGrupo()
{
    QPointer<PlantillasControlesScreen> yo(this);
    QPointer<PlantillasControlesRepositorio> repo(_controlador->repositorio());
    std::optional<QString> explicacion =
        u"Los grupos solo sirven para ordenar esta pantalla; no cambian cómo se aplican las plantillas."_s;
    const std::optional<QString> nombre =
        co_await pedirNombrePlantilla(this, QString(), u"Crear"_s, u"Nuevo grupo"_s, std::move(explicacion));
    if (!nombre || !repo)
        co_return std::nullopt;
    auto r = co_await repo->crearGrupo(*nombre);
    if (!r.ok()) {
        Registro::depurar(registroPlantillasControles, u"Error creando grupo: "_s + r.error().texto());
        if (yo)
            yo->_avisarError(u"No se pudo crear el grupo"_s);
        co_return std::nullopt;
    }
    // The group goes into the controller directly, without a reload, so that it is there when
    // `_elegirGrupo` moves a template into it right afterwards.
    if (yo)
        yo->_controlador->anadirGrupo(r.valor());
    // Returned even if the screen is gone, because the group does exist in the backend. The caller
    // checks the screen for itself.
    co_return r.valor();
}

QCoro::Task<> PlantillasControlesScreen::_renombrarGrupo(qint64 grupo)
{
    // A copy of the name, since the list may change during the dialog. If the group isn't found it
    // stays empty, and the dialog opens with no text.
    QString actual;
    for (const GrupoPlantillasControles& g : _controlador->grupos())
        if (g.id == grupo)
            actual = g.nombre;
    QPointer<PlantillasControlesScreen> yo(this);
    QPointer<PlantillasControlesRepositorio> repo(_controlador->repositorio());
    const std::optional<QString> nombre =
        co_await pedirNombrePlantilla(this, actual, u"Guardar"_s, u"Renombrar grupo"_s);
    // The same three ways out as when renaming a template: cancelled, unchanged, or no repository
    // to ask.
    if (!nombre || *nombre == actual || !repo)
        co_return;
    const auto r = co_await repo->renombrarGrupo(grupo, *nombre);
    if (!r.ok()) {
        Registro::depurar(registroPlantillasControles, u"Error renombrando grupo: "_s + r.error().texto());
        if (yo)
            yo->_avisarError(u"No se pudo renombrar el grupo"_s);
        co_return;
    }
    if (yo)
        co_await yo->_cargar();
}

QCoro::Task<> PlantillasControlesScreen::_borrarGrupo(qint64 grupo)
{
    QString nombre;
    for (const GrupoPlantillasControles& g : _controlador->grupos())
        if (g.id == grupo)
            nombre = g.nombre;
    QPointer<PlantillasControlesScreen> yo(this);
    QPointer<PlantillasControlesRepositorio> repo(_controlador->repositorio());
    // Counts all the templates in the group, including those hidden by the search, since deleting
    // it affects them too.
    const qsizetype n = _controlador->plantillasDelGrupo(grupo).size();
    // An empty group is deleted without asking, as nothing moves. With templates, the question
    // says how many will pass to "Sin grupo".
    if (n >= 1) {
        TextosConfirmar textos;
        textos.boton = u"Borrar grupo"_s;
        textos.titulo = u"¿Borrar el grupo «"_s + nombre + u"»?"_s;
        textos.mensaje = u"Sus "_s + QString::number(n) +
                         (n == 1 ? u" plantilla pasa"_s : u" plantillas pasan"_s) +
                         u" a \"Sin grupo\". No se borra ninguna plantilla."_s;
        const bool si = co_await confirmar(this, std::move(textos));
        // Unlike deleting a template, this one stops if the screen disappeared during the
        // question.
        if (!si || !yo)
            co_return;
    }
    if (!repo)
        co_return;
    const auto r = co_await repo->borrarGrupo(grupo);
    if (!r.ok()) {
        Registro::depurar(registroPlantillasControles, u"Error borrando grupo: "_s + r.error().texto());
        if (yo)
            yo->_avisarError(u"No se pudo borrar el grupo"_s);
        co_return;
    }
    if (!yo)
        co_return;
    // Comes after the backend has confirmed, so a failure leaves the group untouched on screen. It
    // returns the ids that moved, which are then highlighted in their new section.
    const QList<qint64> movidas = _controlador->quitarGrupo(grupo);
    _controlador->destacar(QSet<qint64>(movidas.begin(), movidas.end()));
    // Counted again instead of reusing `n`, because templates may have moved in or out while the
    // question or the request was pending.
    const qsizetype m = movidas.size();
    if (m == 0)
        _avisarExito(u"Grupo «"_s + nombre + u"» borrado"_s);
    else
        _avisarExito(u"Grupo borrado · "_s + QString::number(m) +
                     (m == 1 ? u" plantilla movida"_s : u" plantillas movidas"_s) + u" a \"Sin grupo\""_s);
    // The local change shows the result at once, and this reload then brings the list in line with
    // the backend.
    co_await _cargar();
}
