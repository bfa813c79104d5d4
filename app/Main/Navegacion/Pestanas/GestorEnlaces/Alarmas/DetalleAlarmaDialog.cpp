/*
 * Builds the modal detail of one alarm and lets the user copy its data. The free coroutine at the
 * end creates the dialog, hands it to the dialog navigator and waits there until it closes. One
 * pair builder feeds both the traceability block on screen and the copied text, so the two differ
 * just in the cloud ID row. A click on the block starts the copy coroutine; if the write succeeds,
 * a notice fades in and a one-shot timer fades it out again. The block and the close button each
 * sit in a hover wrapper, which paints the shadow in its own margin around them.
 */
#include "DetalleAlarmaDialog.h"

#include "EstilosAlarmas.h"
#include "MarcoCristal.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Main/Compartido/TokensAlarmas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/TokensDetalle.h"
#include "Plataforma/Sistema/Portapapeles.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "TokensAlarmasActividad.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DetalleAlarmaInterno {

namespace T = TokensAlarmasActividad;
constexpr IconoMaterial iconoCopiar{0xe14d};

// A lone dash counts as empty because the date formatter returns it for a missing instant: an
// alarm without a start therefore loses its "Inicio" row instead of showing a dash.
bool vacio(const QString& v)
{
    const QString t = v.trimmed();
    return t.isEmpty() || t == u"—"_s;
}

// The caller checks `reconocidaEn` first. With a name the result reads "date · name"; a missing or
// blank name leaves just the date, with no dangling separator.
QString reconocida(const Alarma& a)
{
    QString t = EstilosAlarmas::fechaHoraLarga(a.reconocidaEn);
    if (a.reconocidaPor && !a.reconocidaPor->trimmed().isEmpty())
        t += u" · "_s + *a.reconocidaPor;
    return t;
}

// Todas las parejas en orden, sin quitar las vacías.
QList<QPair<QString, QString>> parejas(const Alarma& a, bool conId)
{
    QList<QPair<QString, QString>> r{
        {u"Tipo"_s, a.tipo.etiqueta()},
        {u"Instalación"_s, a.nombreDispositivo},
        {u"Equipo"_s, a.nombreControl},
        {u"Parámetro"_s, a.descripcionParametro},
        {u"Inicio"_s, EstilosAlarmas::fechaHoraLarga(a.inicio)},
        {u"Fin"_s, a.abierta() ? u"Sigue en curso"_s : EstilosAlarmas::fechaHoraLarga(a.fin)},
    };
    // An alarm nobody has acknowledged gets no row at all, rather than one with a placeholder.
    if (a.reconocidaEn)
        r.append({u"Reconocida"_s, reconocida(a)});
    // The block on screen asks for the ID; the copied text does not.
    if (conId)
        r.append({u"ID en cloud"_s, a.id});
    // Blank and dash values are dropped here, after the list is complete, so the remaining rows
    // keep their order and both users of the list apply the same rule.
    QList<QPair<QString, QString>> sinVacias;
    for (const auto& p : r)
        if (!vacio(p.second))
            sinVacias.append(p);
    return sinVacias;
}

QLabel* etiqueta(const QString& texto, double px, int peso, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(px, peso));
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u";"_s);
    return l;
}

// A small caption in capitals above a large bold value. The value's object name uses the caption
// as passed, before the capitals: "Severidad" gives "valorSeveridad", so changing a caption also
// changes the name by which the label can be found.
QWidget* destacado(const QString& leyenda, const QString& valor, double px, const QColor& color,
                   QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* l = new QLabel(leyenda.toUpper(), w);
    l->setFont(Tokens::fuente(11, 600, 0.4));
    l->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoApagado) + u";"_s);
    col->addWidget(l);
    auto* v = new QLabel(valor, w);
    v->setObjectName(u"valor"_s + leyenda);
    v->setFont(Tokens::fuente(px, 700));
    v->setStyleSheet(u"color: "_s + Tokens::css(color.rgba()) + u";"_s);
    v->setWordWrap(true);
    col->addWidget(v);
    return w;
}

// Bloque de trazabilidad: cristal blanco al 72 % con borde fino; un toque copia.
class BloqueTrazabilidad : public QWidget
{
public:
    // The rows are read from the alarm once, here; the block keeps no reference to it, just the
    // callback to run on a click.
    BloqueTrazabilidad(const Alarma& a, std::function<void()> alTocar, QWidget* padre)
        : QWidget(padre), _alTocar(std::move(alTocar))
    {
        setObjectName(u"bloqueTrazabilidad"_s);
        setCursor(Qt::PointingHandCursor);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(14, 12, 12, 12);
        auto* rejilla = new QGridLayout;
        rejilla->setHorizontalSpacing(0);
        rejilla->setVerticalSpacing(6);
        rejilla->setColumnMinimumWidth(0, 96);
        int n = 0;
        for (const auto& [clave, valor] : parejas(a, true)) {
            auto* c = etiqueta(clave, 12.5, 400, TokensDetalle::grisTexto, this);
            // The same 96 px as the column minimum, so the values start at one left edge whatever
            // the length of each key.
            c->setFixedWidth(96);
            rejilla->addWidget(c, n, 0, Qt::AlignTop);
            auto* v = etiqueta(valor, 12.5, 600, T::casiNegro, this);
            v->setWordWrap(true);
            // Without text interaction the label does not handle the mouse itself, so a click on a
            // value reaches the block and copies as well.
            v->setTextInteractionFlags(Qt::NoTextInteraction);
            rejilla->addWidget(v, n, 1);
            ++n;
        }
        rejilla->setColumnStretch(1, 1);
        fila->addLayout(rejilla, 1);
        auto* icono = new QLabel(QString(QChar(iconoCopiar.codigo())), this);
        icono->setFont(IconoMaterial::fuente(18));
        icono->setStyleSheet(u"color: "_s + Tokens::css(TokensDetalle::grisTexto) + u";"_s);
        icono->setToolTip(u"Copiar"_s);
        fila->addWidget(icono, 0, Qt::AlignTop | Qt::AlignRight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        // The half-pixel inset centres the 1 px pen inside the widget; on the bare rectangle half
        // of the border would fall outside and be cut off.
        forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(forma, Tokens::conAlfa(Tokens::blanco, 0.72));
        p.setPen(QPen(QColor::fromRgba(Tokens::bordeCristal), 1));
        p.drawPath(forma);
    }
    // Acts on release, not on press. Qt delivers the release to the widget where the press began
    // even if the pointer has left it, so the rectangle test lets the user back out by dragging
    // away before letting go.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _alTocar)
            _alTocar();
    }

private:
    std::function<void()> _alTocar;
};

} // namespace DetalleAlarmaInterno

// Takes over the child: it is reparented here, so a widget created without a parent, as the block
// and the close button are, is destroyed together with the wrapper.
HoverElevado::HoverElevado(QWidget* hijo, double radio, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _radio(radio), _anim(new Animacion(220ms, this))
{
    _hijo->setParent(this);
    _anim->setCurva(Curva::salida());
    _anim->setCurvaInversa(Curva::salida());
    // Each animation step needs both calls: the first moves the child through the margins, the
    // second repaints the shadow, which belongs to this widget and not to the child.
    connect(_anim, &Animacion::cambiado, this, [this] {
        colocar();
        update();
    });
    setAttribute(Qt::WA_Hover);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(margen, margen, margen, margen);
    l->addWidget(_hijo);
}

double HoverElevado::progreso() const
{
    return Curva::salida()(_anim->valor());
}

// Lifts the child by moving pixels from the top margin to the bottom one. Fully raised, the
// margins are 12 above and 16 below, 28 in total as at rest (14 + 14), so neither the wrapper's
// size nor its neighbours change during the animation.
void HoverElevado::colocar()
{
    if (layout())
        layout()->setContentsMargins(margen, margen - qRound(2 * progreso()), margen,
                                     margen + qRound(2 * progreso()));
}

void HoverElevado::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    colocar();
}

void HoverElevado::enterEvent(QEnterEvent*)
{
    _anim->adelante();
}

void HoverElevado::leaveEvent(QEvent*)
{
    _anim->atras();
}

// The shadow follows the child's current geometry, so it has to be painted after the margins are
// set. It must also fit in the margin: fully raised it spreads 6 px and drops 4, so it reaches 10
// px below the child, within the 16 available there.
void HoverElevado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = progreso();
    const QRectF caja = QRectF(_hijo->geometry());
    const double desplazamiento = 4 + 4 * t;
    const double desenfoque = 14 + 10 * t;
    const double opacidad = 0.1 + 0.1 * t;
    // Sombra aproximada con capas concéntricas que se desvanecen, solo fuera del contenido (que puede
    // ser translúcido).
    QPainterPath todo;
    todo.addRect(QRectF(rect()));
    QPainterPath hueco;
    hueco.addRoundedRect(caja, _radio, _radio);
    p.setClipPath(todo.subtracted(hueco));
    const int capas = 6;
    p.setPen(Qt::NoPen);
    // Goes from the widest layer to the narrowest, each with a sixth of the opacity. Next to the
    // child all six overlap and further out fewer do, which gives the fade. At rest the blur is
    // 14, so the widest layer grows by 7 px in total, 3.5 on each side, with an alpha of about
    // 0.017.
    for (int i = capas; i >= 1; --i) {
        const double crece = desenfoque / 2 * i / capas;
        p.setBrush(Tokens::conAlfa(Tokens::negro, opacidad / capas));
        p.drawRoundedRect(
            caja.translated(0, desplazamiento / 2).adjusted(-crece / 2, -crece / 2, crece / 2, crece / 2),
            _radio + crece / 2, _radio + crece / 2);
    }
}

// The argument is moved into `_alarma` in the initialiser list, so the body must read the member;
// `alarma` no longer holds usable data.
DetalleAlarmaDialog::DetalleAlarmaDialog(Alarma alarma, QWidget* padre)
    : QWidget(padre), _alarma(std::move(alarma)), _temporizador(new Temporizador(this)),
      _aviso(new Animacion(200ms, this))
{
    using namespace DetalleAlarmaInterno;
    setObjectName(u"detalleAlarma"_s);
    // Single shot: each start gives one expiry, which hides the notice `copiar` has shown.
    _temporizador->setUnaVez(true);
    _temporizador->setIntervalo(avisoCopiado);
    connect(_temporizador, &Temporizador::disparado, this, [this] { _fijarCopiado(false); });

    auto* fuera = new QVBoxLayout(this);
    fuera->setContentsMargins(0, 0, 0, 0);
    auto* marco = new MarcoCristal(anchoMaximo, QMargins(24, 24, 24, 24), this);
    fuera->addWidget(marco);
    // The navigator may give the dialog less height than it asks for; the content then scrolls
    // vertically, while long texts wrap instead of scrolling sideways.
    auto* desplazable = new QScrollArea(marco);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->setStyleSheet(
        u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    marco->columna()->addWidget(desplazable);
    auto* contenido = new QWidget;
    // Kept because `sizeHint` measures this widget and not the scroll area, whose own hint does
    // not follow the height of what it holds.
    _contenido = contenido;
    desplazable->setWidget(contenido);
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    // The dot breathes just while the alarm is open; for a closed one it stays still at full size.
    auto* punto = new PuntoSeveridad(_alarma.severidad, 10, _alarma.abierta(), contenido);
    punto->setObjectName(u"puntoDetalle"_s);
    titulo->addWidget(punto, 0, Qt::AlignVCenter);
    auto* t = etiqueta(_alarma.titulo(), 16, 700, T::casiNegro, contenido);
    t->setObjectName(u"tituloDetalle"_s);
    t->setWordWrap(true);
    titulo->addWidget(t, 1);
    col->addLayout(titulo);
    col->addSpacing(6);
    auto* origen =
        etiqueta(EstilosAlarmas::origenAlarma(_alarma), 13, 400, TokensDetalle::grisTexto, contenido);
    origen->setObjectName(u"origenDetalle"_s);
    origen->setWordWrap(true);
    col->addWidget(origen);
    col->addSpacing(18);

    auto* columnas = new QHBoxLayout;
    columnas->setSpacing(12);
    columnas->addWidget(destacado(u"Severidad"_s, _alarma.severidad.etiqueta(), 18,
                                  colorSeveridad(_alarma.severidad), contenido),
                        1);
    columnas->addWidget(destacado(u"Estado"_s, EstilosAlarmas::textoEstado(_alarma), 18,
                                  EstilosAlarmas::colorEstado(_alarma), contenido),
                        1);
    // The same calculation under two captions: for an open alarm it runs up to the moment the
    // dialog is built and is not refreshed afterwards; for a closed one it ends at its end time.
    columnas->addWidget(destacado(_alarma.abierta() ? u"Activa desde"_s : u"Duró"_s,
                                  EstilosAlarmas::duracionTexto(EstilosAlarmas::duracion(_alarma)), 14,
                                  QColor::fromRgba(T::casiNegro), contenido),
                        1);
    col->addLayout(columnas);
    // The hover wrapper already adds 14 px of empty margin, so 4 px here leave the 18 px of
    // visible gap used elsewhere in the column. The same subtraction follows below the block.
    col->addSpacing(18 - HoverElevado::margen);

    // The callback lives in a child of the dialog, so it holds a guarded pointer and does nothing
    // once the dialog is gone.
    QPointer<DetalleAlarmaDialog> vivo(this);
    _bloque = new BloqueTrazabilidad(
        _alarma,
        [vivo] {
            if (vivo) {
                // The result is not awaited, since a click handler has nothing to wait for;
                // `copiar` itself checks after its wait that the dialog still exists.
                auto tarea = vivo->copiar();
                Q_UNUSED(tarea);
            }
        },
        nullptr);
    auto* elevado = new HoverElevado(_bloque, 8, contenido);
    elevado->layout()->setContentsMargins(HoverElevado::margen, HoverElevado::margen, HoverElevado::margen,
                                          HoverElevado::margen);
    auto* envoltura = new QHBoxLayout;
    envoltura->setContentsMargins(-HoverElevado::margen, 0, -HoverElevado::margen, 0);
    envoltura->addWidget(elevado);
    col->addLayout(envoltura);
    col->addSpacing(18 - HoverElevado::margen);

    auto* pie = new QHBoxLayout;
    _textoAviso = etiqueta(u"Datos copiados"_s, 13, 600, TokensAlarmas::baja, contenido);
    _textoAviso->setObjectName(u"avisoCopiado"_s);
    // Hidden through opacity and not with hide(), so the label keeps its place in the footer and
    // nothing shifts when the notice appears.
    auto* efecto = new QGraphicsOpacityEffect(_textoAviso);
    efecto->setOpacity(0);
    _textoAviso->setGraphicsEffect(efecto);
    // The effect is the context object of the connection, so the connection ends when the effect
    // is destroyed and the captured pointer is not used after that.
    connect(_aviso, &Animacion::cambiado, efecto, [efecto](double v) { efecto->setOpacity(v); });
    pie->addWidget(_textoAviso);
    pie->addStretch(1);
    auto* cerrar = new QPushButton(u"Cerrar"_s);
    cerrar->setObjectName(u"cerrarDetalle"_s);
    cerrar->setFont(Tokens::fuente(13, 600));
    cerrar->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(T::fondoCancelar) + u"; color: "_s +
                          Tokens::css(T::casiNegro) +
                          u"; border: none; border-radius: 6px; padding: 10px 18px; }"_s);
    connect(cerrar, &QPushButton::clicked, this, [this] { Dialogos::cerrar(this); });
    auto* elevadoCerrar = new HoverElevado(cerrar, 6, contenido);
    pie->addWidget(elevadoCerrar);
    col->addLayout(pie);
}

// The dialog may close within the 1600 ms after a copy; stopping the countdown keeps the expiry
// from touching a dialog that is being destroyed.
DetalleAlarmaDialog::~DetalleAlarmaDialog()
{
    _temporizador->detener();
}

QList<QPair<QString, QString>> DetalleAlarmaDialog::filasTrazabilidad(const Alarma& alarma)
{
    return DetalleAlarmaInterno::parejas(alarma, true);
}

// An alarm with just a device and a start gives two lines, "Equipo: …" and "Inicio: …"; joining,
// unlike appending a break to each line, leaves none at the end.
QString DetalleAlarmaDialog::textoCopiable(const Alarma& alarma)
{
    QStringList lineas;
    for (const auto& [clave, valor] : DetalleAlarmaInterno::parejas(alarma, false))
        lineas.append(clave + u": "_s + valor);
    return lineas.join(u'\n');
}

// Measures the content at the width it will really have, 460 − 2 × 24 = 412, because wrapped
// labels grow taller as they get narrower. The 24 has to match the margins given to the frame in
// the constructor.
QSize DetalleAlarmaDialog::sizeHint() const
{
    constexpr int relleno = 24;
    const int interior = anchoMaximo - 2 * relleno;
    int alto = _contenido->heightForWidth(interior);
    // A content with no height-for-width reports −1; the plain hint is used then.
    if (alto <= 0)
        alto = _contenido->sizeHint().height();
    return {anchoMaximo + 2 * MarcoCristal::margenSombra,
            alto + 2 * relleno + 2 * MarcoCristal::margenSombra + 2};
}

bool DetalleAlarmaDialog::temporizadorPendiente() const
{
    return _temporizador->activo();
}

// Repeating the current state does nothing, so a second copy while the notice is visible does not
// replay the fade.
void DetalleAlarmaDialog::_fijarCopiado(bool copiado)
{
    if (copiado == _copiado)
        return;
    _copiado = copiado;
    if (copiado)
        _aviso->adelante();
    else
        _aviso->atras();
}

QCoro::Task<> DetalleAlarmaDialog::copiar()
{
    // The dialog can be closed while the clipboard write is pending. The guarded pointer is a
    // local of the coroutine, so it can still be tested after the wait, when `this` may no longer
    // be valid.
    QPointer<DetalleAlarmaDialog> vivo(this);
    const bool escrito = co_await Portapapeles::escribirTexto(textoCopiable(_alarma));
    // The pointer is tested before any member is touched. A failed write shows no notice, so
    // "Datos copiados" appears just when the text was written.
    if (!vivo || !escrito)
        co_return;
    // Restarts the full countdown: a second copy 1000 ms after the first keeps the notice up until
    // 2600 ms, not 1600.
    _temporizador->detener();
    _fijarCopiado(true);
    _temporizador->iniciar();
}

// The alarm comes by value and is moved into the dialog, so the wait does not depend on the
// caller's copy, which may be replaced or destroyed while the dialog is open.
QCoro::Task<> mostrarDetalleAlarma(QWidget* contexto, Alarma alarma)
{
    auto* dialogo = new DetalleAlarmaDialog(std::move(alarma));
    OpcionesModal opciones;
    opciones.colorBarrera = Tokens::conAlfa(Tokens::negro, 0.28);
    opciones.sigmaDesenfoque = 24;
    opciones.cerrarAlPulsarFuera = true;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.transicion = Transicion::fundidoEscala(220ms, 0.94);
    co_await Dialogos::mostrar(contexto, dialogo, opciones);
}
