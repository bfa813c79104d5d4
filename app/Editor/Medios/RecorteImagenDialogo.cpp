/*
 * Shows the crop dialog and returns what the user chose, measuring the medium's ratio first when
 * no stored crop supplies it. The dialog holds the frame, the chosen ratio and the medium's ratio;
 * each change to them ends in actualizar, which passes the state to the chips, the canvas and the
 * frame editor. The frame editor handles the mouse by itself and reports each new frame back
 * through alCambiar. Until the medium's ratio is known, the controls that need it stay disabled
 * and a spinner or an error message can take the medium's place. Measuring runs as a coroutine
 * with a time limit, and the dialog may close before it ends.
 */
#include "RecorteImagenDialogo.h"

#include "Editor/Medios/ImagenesDiagrama.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Documento/TipoMedio.h"
#include "Diagrama/Escena/MedioDiagrama.h"
#include "Diagrama/Escena/MediosEstaticos.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensMediosPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TM = TokensMediosPanel;

namespace RecorteImagenDialogoInterno {

constexpr IconoMaterial glifoRecortar{0xe3be};  // crop (redondeado)
constexpr IconoMaterial glifoReiniciar{0xf053}; // restart_alt
constexpr IconoMaterial glifoAceptar{0xe5ca};   // check

constexpr int margenArea = 14;
constexpr int radioArea = 12;
// Shared by the chip's size hint and the row layout, which advances by this height without asking
// each child.
constexpr int altoFicha = 32;
constexpr int separacionFichas = 6;

// Una ficha de proporción: resaltada, texto y borde en el acento sobre rojo claro.
class FichaRID final : public QAbstractButton
{
public:
    FichaRID(QString texto, std::optional<IconoMaterial> icono, QWidget* padre)
        : QAbstractButton(padre), _icono(icono)
    {
        setText(std::move(texto));
        setFont(Tokens::fuente(12.5, 600));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    void fijarResaltada(bool r)
    {
        // actualizar calls this for each chip on each drag step, so a repaint is requested only on
        // a real change.
        if (r != _resaltada) {
            _resaltada = r;
            update();
        }
    }
    bool resaltada() const { return _resaltada; }
    QSize sizeHint() const override
    {
        // The 24 is side padding. An icon adds 24 more because its text starts at x = 30, after an
        // 18-pixel glyph placed at x = 8.
        return {fontMetrics().horizontalAdvance(text()) + (_icono ? 24 : 0) + 24, altoFicha};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1.0 : 0.45);
        // The half-pixel inset centres the 1-pixel border on whole pixels, so it is neither
        // blurred nor cut at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor tinta = QColor::fromRgba(_resaltada ? TM::acento : TM::texto);
        if (_icono) {
            // El botón de texto ("Todo"): sin caja.
            _icono->pintar(p, QRectF(8, (height() - 18) / 2.0, 18, 18), 18, QColor::fromRgba(TM::acento));
            p.setPen(QColor::fromRgba(TM::acento));
            p.setFont(font());
            p.drawText(r.adjusted(30, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
            return;
        }
        p.setPen(QPen(QColor::fromRgba(_resaltada ? TM::acento : TM::bordeFicha), 1));
        p.setBrush(QColor::fromRgba(_resaltada ? TM::fichaElegida : TM::blanco));
        p.drawRoundedRect(r, height() / 2.0, height() / 2.0);
        p.setPen(tinta);
        p.setFont(font());
        p.drawText(r, Qt::AlignCenter, text());
    }

private:
    std::optional<IconoMaterial> _icono;
    bool _resaltada = false;
};

// Las fichas en filas que se parten.
class FilaFichasRID final : public QWidget
{
public:
    explicit FilaFichasRID(QWidget* padre) : QWidget(padre)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    void anadir(QWidget* w)
    {
        w->setParent(this);
        _hijos.append(w);
    }
    // Tells the parent layout that the height depends on the width; otherwise wrapped rows would
    // not get the room they need.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return colocar(ancho, false); }
    QSize sizeHint() const override { return {400, colocar(400, false)}; }
    QSize minimumSizeHint() const override { return {0, colocar(std::max(width(), 200), false)}; }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(width(), true); }

private:
    // Measures and places with the same walk, so the height reported to the layout matches the
    // rows drawn. Only resizeEvent passes mover as true. With 200 pixels and chips of 90, 70 and
    // 60, the third would end at 172 + 60 = 232, so it wraps to y = 38 and the height is 70.
    int colocar(int ancho, bool mover) const
    {
        int x = 0;
        int y = 0;
        for (QWidget* w : _hijos) {
            const QSize t = w->sizeHint();
            // The x > 0 test keeps a chip wider than the row at the start of its line instead of
            // leaving an empty row above it.
            if (x > 0 && x + t.width() > ancho) {
                x = 0;
                y += altoFicha + separacionFichas;
            }
            if (mover)
                w->setGeometry(x, y, t.width(), t.height());
            x += t.width() + separacionFichas;
        }
        return y + altoFicha;
    }

    QList<QWidget*> _hijos;
};

// El girador blanco de mientras se mide.
class GiradorRID final : public QWidget
{
public:
    explicit GiradorRID(QWidget* padre) : QWidget(padre), _ticker(new TickerFotogramas(this))
    {
        setFixedSize(22, 22);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(_ticker, &TickerFotogramas::fotograma, this, [this](std::chrono::milliseconds t) {
            // 0.36 degrees per millisecond is one turn per second. The angle comes from the clock
            // and not from a frame count, so dropped frames do not slow it down.
            _angulo = std::fmod(static_cast<double>(t.count()) * 0.36, 360.0);
            update();
        });
    }

protected:
    // The ticker is tied to visibility, so a hidden spinner requests no frames.
    void showEvent(QShowEvent*) override { _ticker->iniciar(); }
    void hideEvent(QHideEvent*) override { _ticker->detener(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(TM::marco), 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt takes arc angles in sixteenths of a degree and counts counterclockwise as positive,
        // hence the factor 16 and the minus sign for a clockwise turn.
        p.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), static_cast<int>(-_angulo * 16), 270 * 16);
    }

private:
    TickerFotogramas* _ticker;
    double _angulo = 0;
};

// El medio estirado a su caja, quieto y con el filtro bajo (la vista del recorte, sin efectos).
class LienzoRID final : public QWidget
{
public:
    explicit LienzoRID(QWidget* padre)
        : QWidget(padre), _contexto(MediosEstaticos::sobre(ContextoDiagrama::estatico()))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QPointer<LienzoRID> yo(this);
        // The context and its copies may hold this callback longer than the widget lives, so it
        // goes through a QPointer and not through this.
        _contexto.repintar = [yo] {
            if (yo)
                yo->update();
        };
    }
    ~LienzoRID() override { _medio.reset(); }
    void fijar(const QString& url)
    {
        // Called on each drag step through actualizar; without this exit the medium would be
        // rebuilt at each mouse move. The size takes part because it is fixed in the medium's
        // rectangle when it is built.
        if (url == _url && _medio && _tamano == size())
            return;
        _url = url;
        _tamano = size();
        _medio.reset();
        // With a blank URL or an empty size _medio stays null and paintEvent draws nothing; a
        // later resize tries again.
        if (!url.trimmed().isEmpty() && !size().isEmpty())
            _medio =
                std::make_unique<MedioDiagrama>(QRectF(QPointF(), QSizeF(size())), url, AjusteImagen::estirar,
                                                CalidadFiltro::baja, nullptr, 1.0, _contexto);
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { fijar(_url); }
    void paintEvent(QPaintEvent*) override
    {
        if (!_medio)
            return;
        QPainter p(this);
        ContextoPintura contexto;
        contexto.diagrama = &_contexto;
        contexto.tiempoMs = Reloj::actual().monotonoMs().count();
        contexto.sinCaches = true;
        _medio->pintar(p, contexto);
    }

private:
    ContextoDiagrama _contexto;
    std::unique_ptr<MedioDiagrama> _medio;
    QString _url;
    QSize _tamano;
};

// El área oscura del medio.
class AreaRID final : public QWidget
{
public:
    using QWidget::QWidget;
    // The area's children are not in a layout, so the dialog uses this hook to place them again
    // after a resize.
    std::function<void()> alCambiarTamano;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (alCambiarTamano)
            alCambiarTamano();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TM::fondoRecorte));
        p.drawRoundedRect(QRectF(rect()), radioArea, radioArea);
    }
};

bool mismaProporcionRID(std::optional<double> a, std::optional<double> b)
{
    // "Libre" has no value and matches only another missing value; two real ratios are compared
    // with a tolerance because they come from divisions.
    if (!a || !b)
        return !a && !b;
    return std::abs(*a - *b) < 1e-9;
}

} // namespace RecorteImagenDialogoInterno

namespace RIDI = RecorteImagenDialogoInterno;

namespace Recorte {

// ─── _PintorRecorte ────────────────────────────────────────────────────────────────────────────

//   ░░░░░░░░░░░░░░░░░░░░░░░░░░   fuera del marco: negro al 55 %
//   ░░ ┏━━    ━━━━    ━━┓ ░░░░   contorno blanco de 1,5; asas blancas de 4 con puntas redondas:
//   ░░ ┃   ┆      ┆      ┃ ░░░░   en cada esquina dos de largo L, en el medio de cada borde una de 1,2 L
//   ░░   ┄┄┼┄┄┄┄┄┄┼┄┄┄     ░░░░   (L = el menor de 18 y un tercio del lado menor del marco);
//   ░░ ┃   ┆      ┆      ┃ ░░░░   tercios de 1 en blanco al 30 % (60 % arrastrando)
//   ░░ ┗━━    ━━━━    ━━┛ ░░░░
void pintarRecorte(QPainter& p, QRectF area, const MarcoFracciones& marco, bool arrastrando)
{
    // The frame is computed relative to the area and then shifted, so the area need not start at
    // the origin.
    const QRectF r = marco.enPixeles(area.size()).translated(area.topLeft());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fuera;
    // Under the odd-even rule the frame lies inside two rectangles and stays unfilled, so one path
    // darkens just the outside.
    fuera.setFillRule(Qt::OddEvenFill);
    fuera.addRect(area);
    fuera.addRect(r);
    p.fillPath(fuera, QColor::fromRgba(TM::sombraFuera));

    QColor rejilla = QColor::fromRgba(TM::marco);
    rejilla.setAlphaF(static_cast<float>(arrastrando ? TM::alfaRejillaArrastre : TM::alfaRejilla));
    p.setPen(QPen(rejilla, 1));
    for (int i = 1; i <= 2; ++i) {
        const double x = r.left() + r.width() * i / 3.0;
        const double y = r.top() + r.height() * i / 3.0;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    p.setPen(QPen(QColor::fromRgba(TM::marco), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);

    // The limit of one third keeps the two corner strokes of a side apart: a frame 30 wide and 90
    // high gives 10, which leaves 10 free between them on the short side.
    const double l = std::min(18.0, std::min(r.width(), r.height()) / 3.0);
    p.setPen(QPen(QColor::fromRgba(TM::marco), 4, Qt::SolidLine, Qt::RoundCap));
    // sx and sy are the signs that point both strokes from the corner into the frame.
    const auto esquina = [&](QPointF c, double sx, double sy) {
        p.drawLine(c, c + QPointF(sx * l, 0));
        p.drawLine(c, c + QPointF(0, sy * l));
    };
    esquina(r.topLeft(), 1, 1);
    esquina(r.topRight(), -1, 1);
    esquina(r.bottomLeft(), 1, -1);
    esquina(r.bottomRight(), -1, -1);
    const double m = 0.6 * l;
    const QPointF c = r.center();
    p.drawLine(QPointF(c.x() - m, r.top()), QPointF(c.x() + m, r.top()));
    p.drawLine(QPointF(c.x() - m, r.bottom()), QPointF(c.x() + m, r.bottom()));
    p.drawLine(QPointF(r.left(), c.y() - m), QPointF(r.left(), c.y() + m));
    p.drawLine(QPointF(r.right(), c.y() - m), QPointF(r.right(), c.y() + m));
    p.restore();
}

// ─── _MarcoRecorte ─────────────────────────────────────────────────────────────────────────────

MarcoRecorte::MarcoRecorte(QWidget* padre) : QWidget(padre)
{
    // Without tracking, Qt sends move events only while a button is down, and the cursor would not
    // change on hovering over a handle.
    setMouseTracking(true);
}

void MarcoRecorte::repintar()
{
    // Counts repaint requests and not paintEvent calls, since Qt may merge several update() calls
    // into one.
    ++_repintados;
    update();
}

void MarcoRecorte::fijar(const MarcoFracciones& marco, std::optional<double> bloqueo)
{
    // Stored before the early return because the lock can change while the frame does not:
    // choosing "Libre" leaves the frame alone but must free the next drag.
    _bloqueo = bloqueo;
    if (marco == _marco)
        return;
    _marco = marco;
    repintar();
}

void MarcoRecorte::ponerCursor()
{
    // During a drag the grabbed handle decides, even if the pointer has moved away from it.
    setCursor(cursorDe(_arrastrada != Asa::ninguna ? _arrastrada : _encima));
}

void MarcoRecorte::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    _arrastrada = asaEn(_marco, QSizeF(size()), evento->position());
    if (_arrastrada == Asa::ninguna)
        return;
    // The start point and the starting frame are kept for the whole drag; mouseMoveEvent works
    // from them and not from the previous step.
    _inicio = evento->position();
    _alEmpezar = _marco;
    ponerCursor();
    repintar();
}

void MarcoRecorte::mouseMoveEvent(QMouseEvent* evento)
{
    if (_arrastrada == Asa::ninguna) {
        const Asa encima = asaEn(_marco, QSizeF(size()), evento->position());
        if (encima != _encima) {
            _encima = encima;
            ponerCursor();
        }
        return;
    }
    // The deltas below are divided by the size to turn pixels into fractions.
    if (width() <= 0 || height() <= 0)
        return;
    // The total distance since the press, not the last step. If the pointer goes beyond the border
    // and comes back, the edge meets it again with no accumulated offset.
    const QPointF d = evento->position() - _inicio;
    const auto nuevo = arrastrar(_arrastrada, _alEmpezar, d.x() / width(), d.y() / height(), _bloqueo);
    // A locked frame that would leave the medium gives no value, so the last valid frame stays
    // until the pointer returns to a possible position.
    if (!nuevo || *nuevo == _marco)
        return;
    // Set before the callback: the dialog answers by calling fijar with this same frame, which
    // then finds it equal and returns without a second repaint.
    _marco = *nuevo;
    repintar();
    if (alCambiar) {
        // The local copy keeps the function alive while it runs, even if the callback replaces
        // alCambiar.
        const auto cambiar = alCambiar;
        cambiar(*nuevo);
    }
}

void MarcoRecorte::mouseReleaseEvent(QMouseEvent* evento)
{
    // Releasing another button does not end a drag that the left one started.
    if (evento->button() != Qt::LeftButton || _arrastrada == Asa::ninguna)
        return;
    _arrastrada = Asa::ninguna;
    // _encima was not updated during the drag, so the handle under the pointer is looked up again
    // before choosing the cursor.
    _encima = asaEn(_marco, QSizeF(size()), evento->position());
    ponerCursor();
    repintar();
}

void MarcoRecorte::leaveEvent(QEvent*)
{
    if (_encima == Asa::ninguna)
        return;
    _encima = Asa::ninguna;
    ponerCursor();
}

void MarcoRecorte::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintarRecorte(p, QRectF(rect()), _marco, _arrastrada != Asa::ninguna);
}

// ─── _DialogoRecorte ───────────────────────────────────────────────────────────────────────────

DialogoRecorte::DialogoRecorte(ContextoDialogoEditor contexto, EntradasRecorte entradas, bool medir,
                               QWidget* padre)
    : QWidget(padre), _contexto(contexto), _e(std::move(entradas)), _r(MarcoFracciones::de(_e.recorte)),
      _ajustarMarco(_e.permitirAjuste)
{
    using namespace RIDI;
    // Only used to size the dialog; an empty size, as when there is no parent window, falls back
    // to 1280 by 800.
    const QSize tamVentana = _e.ventana.isEmpty() ? QSize(1280, 800) : _e.ventana;

    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(14);

    auto* area = new AreaRID(cuerpo);
    area->alCambiarTamano = [this] { colocarMedio(); };
    _area = area;
    // A window 800 high would give 480 and is limited to 440; one of 500 gives 180; below 480 it
    // stays at 160.
    _area->setFixedHeight(std::clamp(tamVentana.height() - 320, 160, 440));
    _caja = new QWidget(_area);
    // Canvas and frame editor share the box. The editor is created second, so it lies on top, and
    // the canvas ignores the mouse.
    _lienzo = new LienzoRID(_caja);
    _marcoRecorte = new MarcoRecorte(_caja);
    // The dialog's _r is the frame that gets applied; the editor's copy has to reach it on each
    // change.
    _marcoRecorte->alCambiar = [this](MarcoFracciones m) {
        _r = m;
        actualizar();
    };
    _girador = new GiradorRID(_area);
    _mensaje = new QLabel(u"No se ha podido abrir el archivo."_s, _area);
    _mensaje->setFont(Tokens::fuente(13));
    _mensaje->setAlignment(Qt::AlignCenter);
    {
        QPalette pal = _mensaje->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgba(TM::marco));
        _mensaje->setPalette(pal);
    }
    columna->addWidget(_area);

    auto* fila = new FilaFichasRID(cuerpo);
    for (const ProporcionOfrecida& o : proporcionesOfrecidas(_e.proporcionElemento)) {
        auto* ficha = new FichaRID(o.etiqueta, std::nullopt, fila);
        const std::optional<double> valor = o.proporcion;
        connect(ficha, &QAbstractButton::clicked, this, [this, valor] { elegirProporcion(valor); });
        fila->anadir(ficha);
        _fichas.append(ficha);
        _valoresFichas.append(valor);
    }
    _todo = new FichaRID(u"Todo"_s, glifoReiniciar, fila);
    connect(_todo, &QAbstractButton::clicked, this, [this] { todo(); });
    fila->anadir(_todo);
    columna->addWidget(fila);

    if (_e.permitirAjuste) {
        _casilla = new QCheckBox(u"Ajustar el alto del elemento a la forma del recorte"_s, cuerpo);
        _casilla->setFont(Tokens::fuente(13));
        QPalette pal = _casilla->palette();
        pal.setColor(QPalette::Highlight, QColor::fromRgba(TM::acento));
        _casilla->setPalette(pal);
        _casilla->setChecked(_ajustarMarco);
        connect(_casilla, &QCheckBox::toggled, this, [this](bool si) { _ajustarMarco = si; });
        columna->addWidget(_casilla);
    }

    // Closes without a value, unlike _aplicar, which passes a result.
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [c = _contexto] { c.cerrar(); });
    _cancelar = cancelar;
    _recortar = new BotonDialogoPrincipal(
        u"Recortar"_s,
        [yo = QPointer<DialogoRecorte>(this)] {
            if (yo)
                yo->_aplicar();
        },
        glifoAceptar);
    // The content follows the window between 220 and 680, and 44 is added afterwards: 1280 gives
    // 680 + 44 = 724, and 300 gives 220 + 44 = 264.
    const double ancho = std::clamp(tamVentana.width() - 96, 220, 680) + 44;
    _marcoDialogo = new MarcoDialogoEditor({.icono = glifoRecortar,
                                            .titulo = u"Recortar"_s,
                                            .subtitulo = u"Arrastra el marco o sus esquinas."_s,
                                            .contenido = cuerpo,
                                            .acciones = {cancelar, _recortar},
                                            .anchoMaximo = ancho,
                                            .peligro = false},
                                           this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_marcoDialogo);

    // Un recorte guardado trae la proporción del medio: se trabaja sin medir.
    if (_e.recorte && _e.recorte->proporcion() > 0)
        _proporcion = _e.recorte->proporcion();
    if (!_proporcion && medir && !_e.url.trimmed().isEmpty()) {
        // Set before the call because a QCoro task starts running at once and, if it finished
        // without suspending, would already have cleared the flag. The task goes on by itself
        // although its return value is dropped.
        _midiendo = true;
        _medir();
    } else if (!_proporcion && medir) {
        // A blank URL cannot be measured, so the message appears at once. With medir false neither
        // flag is set, and the dialog waits for fijarProporcion.
        _fallido = true;
    }
    actualizar();
}

DialogoRecorte::~DialogoRecorte() = default;

QCoro::Task<void> DialogoRecorte::_medir()
{
    // The dialog can be destroyed while the measurement is pending. After the co_await no member
    // may be touched until this pointer has been checked.
    QPointer<DialogoRecorte> yo(this);
    const QString url = _e.url;
    const std::optional<double> medida = co_await proporcionMedio(url);
    if (!yo)
        co_return;
    _midiendo = false;
    fijarProporcion(medida);
}

void DialogoRecorte::fijarProporcion(std::optional<double> proporcion)
{
    _midiendo = false;
    // Rejects infinities, NaN, zero and negatives, which would break the later divisions. A
    // rejected value does not erase a ratio already known, and the failure message needs that none
    // is known.
    if (proporcion && std::isfinite(*proporcion) && *proporcion > 0)
        _proporcion = proporcion;
    _fallido = !_proporcion;
    actualizar();
}

std::optional<double> DialogoRecorte::bloqueo() const
{
    if (!_elegida || !_proporcion)
        return std::nullopt;
    // Turns a pixel ratio into a ratio of fractions. 16:9 on a 4:3 medium gives 1.333: a frame 0.8
    // wide is 0.6 high, and 0.8 × 4 to 0.6 × 3 is again 16:9.
    return *_elegida / *_proporcion;
}

void DialogoRecorte::elegirProporcion(std::optional<double> proporcion)
{
    if (!_proporcion)
        return;
    // A missing value means "Libre": the lock goes away and the current frame is kept. With a
    // value, the frame is replaced by the largest one of that ratio around the same centre.
    _elegida = proporcion;
    if (proporcion)
        _r = marcoConProporcion(_r, *proporcion, *_proporcion);
    actualizar();
}

void DialogoRecorte::todo()
{
    if (!_proporcion)
        return;
    // The chosen ratio is dropped too, since the whole medium would seldom match it and the next
    // drag would be locked to it.
    _elegida.reset();
    _r = MarcoFracciones();
    actualizar();
}

ResultadoRecorte DialogoRecorte::resultado() const
{
    ResultadoRecorte r;
    r.ajustarMarco = _e.permitirAjuste && _ajustarMarco;
    // An empty recorte inside a result means that the whole medium is used, which is different
    // from closing with no result.
    if (_proporcion)
        r.recorte = recorteDe(_r, *_proporcion);
    return r;
}

void DialogoRecorte::_aplicar()
{
    if (!_proporcion)
        return;
    _contexto.cerrar(resultado());
}

QList<bool> DialogoRecorte::resaltadas() const
{
    QList<bool> r;
    // The cast holds because the constructor puts only FichaRID objects in _fichas; actualizar
    // relies on this as well.
    for (QAbstractButton* f : _fichas)
        r.append(static_cast<RIDI::FichaRID*>(f)->resaltada());
    return r;
}

// Brings the widgets in line with the state. It can be called repeatedly, because the chips, the
// canvas and the editor ignore values they already have.
void DialogoRecorte::actualizar()
{
    const bool conProporcion = _proporcion.has_value();
    for (int i = 0; i < _fichas.size(); ++i) {
        auto* ficha = static_cast<RIDI::FichaRID*>(_fichas[i]);
        // Compares values and not positions, so an element with ratio 1 highlights both "1:1" and
        // "Como el elemento".
        ficha->fijarResaltada(RIDI::mismaProporcionRID(_valoresFichas[i], _elegida));
        ficha->setEnabled(conProporcion);
    }
    _todo->setEnabled(conProporcion);
    _recortar->setEnabled(conProporcion);
    // Spinner, message and box exclude one another: the box needs a known ratio, the other two
    // need it missing, and fijarProporcion clears _midiendo before it sets _fallido.
    _girador->setVisible(_midiendo && !conProporcion);
    _mensaje->setVisible(_fallido && !conProporcion);
    _caja->setVisible(conProporcion);
    if (conProporcion) {
        static_cast<RIDI::LienzoRID*>(_lienzo)->fijar(_e.url);
        _marcoRecorte->fijar(_r, bloqueo());
    }
    // Goes last because the box depends on _proporcion, which may have just arrived. If the canvas
    // changes size, its resizeEvent rebuilds the medium.
    colocarMedio();
}

void DialogoRecorte::colocarMedio()
{
    // The area's resize callback is installed before these three widgets are created, so this
    // method must cope with their absence.
    if (!_girador || !_mensaje || !_caja)
        return;
    const QRect dentro =
        _area->rect().adjusted(RIDI::margenArea, RIDI::margenArea, -RIDI::margenArea, -RIDI::margenArea);
    _girador->move(dentro.center() - QPoint(_girador->width() / 2, _girador->height() / 2));
    _mensaje->setGeometry(dentro);
    if (!_proporcion || dentro.isEmpty())
        return;
    // La caja de la proporción del medio, lo más grande que quepa, centrada.
    const double p = *_proporcion;
    // Starts from the full width and switches to the full height if that does not fit. In 600 by
    // 400, a ratio of 0.75 would need a height of 800, so the box becomes 300 by 400.
    double w = dentro.width();
    double h = w / p;
    if (h > dentro.height()) {
        h = dentro.height();
        w = h * p;
    }
    // QRect::center() gives a whole pixel position; the added half points to the middle of that
    // pixel before half the size is subtracted.
    const QRect caja(static_cast<int>(std::round(dentro.center().x() + 0.5 - w / 2)),
                     static_cast<int>(std::round(dentro.center().y() + 0.5 - h / 2)),
                     static_cast<int>(std::round(w)), static_cast<int>(std::round(h)));
    _caja->setGeometry(caja);
    // Canvas and frame editor get the same rectangle, so one fraction falls on the same point of
    // the medium in both.
    _lienzo->setGeometry(_caja->rect());
    _marcoRecorte->setGeometry(_caja->rect());
}

void DialogoRecorte::resizeEvent(QResizeEvent*)
{
    colocarMedio();
}

} // namespace Recorte

// ─── La medida del medio ───────────────────────────────────────────────────────────────────────

namespace RecorteImagenDialogoInterno {

// Returns width divided by height, or nothing if the medium cannot be loaded or has no usable
// size. The URL is taken by value because the coroutine still needs it after suspending, when a
// caller's reference might be gone.
QCoro::Task<std::optional<double>> medirSinLimiteRID(QString url)
{
    switch (tipoMedioDe(url)) {
    case TipoMedio::video: {
        const std::optional<QSize> tam =
            co_await QtConcurrent::run(&ImagenesDiagrama::_tamanoVideoRed, url, Recorte::limiteMedida);
        if (!tam || tam->isEmpty())
            co_return std::nullopt;
        // The cast avoids integer division, which would turn 1920 by 1080 into 1.
        co_return static_cast<double>(tam->width()) / tam->height();
    }
    case TipoMedio::svg: {
        const bool cargado = co_await CacheMedios::instancia().cargarSvg(url);
        const std::optional<QByteArray> bytes = cargado ? CacheMedios::instancia().svg(url) : std::nullopt;
        if (!bytes)
            co_return std::nullopt;
        QSvgRenderer dibujo(*bytes);
        if (!dibujo.isValid())
            co_return std::nullopt;
        // The document's own size is preferred; if it is empty, the view box still gives the
        // shape, which is all a ratio needs.
        QSizeF tam = dibujo.defaultSize();
        if (tam.isEmpty())
            tam = dibujo.viewBoxF().size();
        if (tam.isEmpty())
            co_return std::nullopt;
        co_return tam.width() / tam.height();
    }
    case TipoMedio::imagen: {
        const std::optional<QImage> imagen = co_await CacheMedios::instancia().obtenerImagen(url);
        if (!imagen || imagen->isNull() || imagen->height() <= 0)
            co_return std::nullopt;
        co_return static_cast<double>(imagen->width()) / imagen->height();
    }
    }
    co_return std::nullopt;
}

// Fuera de la corrutina: la categoría del registro no va a su marco.
void registrarFalloRID(const QString& url, bool tarde)
{
    // tarde separates running out of time from a failed measurement. Only the file name is logged,
    // not the whole URL.
    if (tarde)
        qCDebug(registroDiagrama) << "No se pudo medir el medio en" << Recorte::limiteMedida.count()
                                  << "ms:" << QUrl(url).fileName();
    else
        qCDebug(registroDiagrama) << "No se pudo medir el medio:" << QUrl(url).fileName();
}

ConstructorDialogoEditor constructorRID(Recorte::EntradasRecorte entradas)
{
    // The builder owns its copy of the inputs, so it can run after the function that created it
    // has returned.
    return [entradas = std::move(entradas)](ContextoDialogoEditor d) {
        return new Recorte::DialogoRecorte(d, entradas);
    };
}

} // namespace RecorteImagenDialogoInterno

QCoro::Task<std::optional<double>> proporcionMedio(QString url)
{
    // Two levels of absence: the outer one is treated as running out of time, the inner one as a
    // medium that could not be measured. Both are logged and reach the caller as no value.
    const std::optional<std::optional<double>> medida =
        co_await conLimite(RIDI::medirSinLimiteRID(url), Recorte::limiteMedida);
    if (!medida || !*medida) {
        RIDI::registrarFalloRID(url, !medida);
        co_return std::nullopt;
    }
    co_return *medida;
}

QCoro::Task<std::optional<ResultadoRecorte>> recortarImagen(QWidget* contexto,
                                                            std::optional<RecorteImagen> actual,
                                                            bool permitirAjuste, QString url,
                                                            double proporcionElemento)
{
    // The whole window's size is taken, not the widget's; without a widget it stays empty and the
    // dialog uses its default.
    const QSize ventana = contexto && contexto->window() ? contexto->window()->size() : QSize();
    ConstructorDialogoEditor constructor = RIDI::constructorRID(
        Recorte::EntradasRecorte{actual, permitirAjuste, url, proporcionElemento, ventana});
    co_return co_await mostrarDialogoEditor<ResultadoRecorte>(contexto, std::move(constructor));
}
