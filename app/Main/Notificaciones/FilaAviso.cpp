/*
 * Draws one notice as a card and turns mouse input into opening, marking as seen or deleting it.
 * Four animations hold the visual state: _encima the lift under the pointer, _pista the link hint,
 * _salida the fold on leaving and _vuelta the slide back after a short drag. Their values feed
 * both altoContenido and the painting, so the height the layout is told and what gets drawn move
 * together. Press, move and release share _pulsado, _deslizando and _desplazamiento. The row
 * changes no data itself: it calls the functions in Acciones, after the fold when the notice is to
 * leave.
 */
#include "FilaAviso.h"

#include "TokensAvisos.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace FilaAvisoInterno {

using namespace TokensAvisos;

constexpr int margenFuera = 4;
constexpr int margenX = 14;
constexpr int margenY = 12;
constexpr int ladoIcono = 40;
// 14 + 40 + 12 = 66: texts start 66 px from the left edge of the card, past the icon and its gap.
constexpr int columnaX = margenX + ladoIcono + 12;
constexpr int altoCabecera = 20;
constexpr int altoInstalacion = 22;
constexpr int altoLinea = 18;
constexpr int altoPista = 20;
constexpr int lineasMaximas = 3;
constexpr double radio = 14;
// Deslizar más de esta parte del ancho borra el aviso.
constexpr double umbralBorrar = 0.4;
// Pixels to the left before a press becomes a drag: at -8 it is still a click, at -9 the card
// starts to move.
constexpr int arranqueDeslizar = 8;

// Matches the run of characters before the first letter or digit, so "🏠 Casa 3" loses the emoji
// and the space but keeps its own 3. A text with no letter or digit at all would end up empty. The
// pattern is static so it is compiled once and not for each row painted.
const QRegularExpression& emojiInicial()
{
    static const QRegularExpression patron(u"^[^\\p{L}\\p{N}]+"_s,
                                           QRegularExpression::UseUnicodePropertiesOption);
    return patron;
}

QFont fuenteTexto(double px, int peso)
{
    return Tokens::fuente(px, peso);
}

} // namespace FilaAvisoInterno

FilaAviso::FilaAviso(Aviso aviso, Acciones acciones, QWidget* padre)
    : QWidget(padre), _aviso(std::move(aviso)), _acciones(std::move(acciones)),
      _minuto(new Temporizador(this)), _encima(new Animacion(200ms, this)),
      _pista(new Animacion(180ms, this)),
      _salida(new Animacion(std::chrono::milliseconds(duracionSalidaMs), this)),
      _vuelta(new Animacion(220ms, this))
{
    setObjectName(u"aviso-"_s + QString::number(_aviso.id));
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setCursor(conEnlace() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(_aviso.datos.encabezado + u" · "_s + _aviso.datos.instalacion);
    // The layout has to ask heightForWidth and give the row exactly that height; this is what lets
    // the fold and the hint push the rows below.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    _encima->setCurva(Curva::salidaCubica());
    _salida->setCurva(Curva::entradaSalidaCubica());
    // 1 is the resting state: full height and full opacity. Leaving runs it back to 0, and
    // saliendo reads any value under 1 as a row on its way out.
    _salida->setValor(1);
    _vuelta->setCurva(Curva::salidaCubica());
    _minuto->setUnaVez(true);
    for (Animacion* a : {_encima, _pista, _vuelta})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The hint adds to the height, so a repaint alone would leave it cut off: the layout must
    // measure the row again at each step.
    connect(_pista, &Animacion::cambiado, this, [this] { updateGeometry(); });
    connect(_salida, &Animacion::cambiado, this, [this] {
        updateGeometry();
        update();
    });
    // Shrinks the offset held at release: let go at -60, a value of 0.25 gives -45 and 1 gives 0.
    connect(_vuelta, &Animacion::cambiado, this, [this](double v) {
        _desplazamiento = _desplazamientoSoltado * (1 - v);
        update();
    });
    connect(_minuto, &Temporizador::disparado, this, &FilaAviso::rehacerHora);
    // Fills the text before the first paint and starts the chain of one-shot timers.
    rehacerHora();
}

FilaAviso::~FilaAviso() = default;

// The division drops the rest, so 59 s is "ahora", 60 s "hace 1 min", 3599 s "hace 59 min" and
// 3600 s the local time. A creation time ahead of the clock gives a negative number and also reads
// "ahora".
QString FilaAviso::_hora(const QDateTime& creado, const QDateTime& ahora)
{
    const qint64 minutos = creado.secsTo(ahora) / 60;
    if (minutos < 1)
        return u"ahora"_s;
    if (minutos < 60)
        return u"hace "_s + QString::number(minutos) + u" min"_s;
    return creado.toLocalTime().toString(u"HH:mm"_s);
}

QString FilaAviso::sinEmojiInicial(const QString& texto)
{
    QString limpio = texto;
    return limpio.remove(FilaAvisoInterno::emojiInicial());
}

void FilaAviso::rehacerHora()
{
    const QDateTime ahora = Reloj::actual().ahora();
    const QString texto = _hora(_aviso.creadoEn, ahora);
    if (texto != _textoHora) {
        _textoHora = texto;
        update();
    }
    // El texto cambia en cada minuto cumplido de la primera hora; después es la hora fija.
    const qint64 edadMs = _aviso.creadoEn.msecsTo(ahora);
    if (edadMs < 60LL * 60 * 1000) {
        // Time left to the next full minute of age: at 125000 ms it is 3 × 60000 - 125000 = 55000
        // ms. A notice dated 5 s ahead counts as minute 0 and waits 65000 ms, until it is one
        // minute old. The timer fires once, so each pass must start it again; past the hour it is
        // left stopped.
        const qint64 siguiente = (std::max<qint64>(edadMs, 0) / 60000 + 1) * 60000 - edadMs;
        _minuto->iniciar(std::chrono::milliseconds(std::max<qint64>(siguiente, 1)));
    }
}

// Five lines give the first three plus "y 2 más", so there are four entries at most. altoContenido
// and pintarTarjeta both count from here, which keeps the height in step with what is drawn.
QStringList FilaAviso::lineasVistas() const
{
    using namespace FilaAvisoInterno;
    const QStringList& lineas = _aviso.datos.lineas;
    QStringList vistas = lineas.mid(0, lineasMaximas);
    if (lineas.size() > lineasMaximas)
        vistas << u"y "_s + QString::number(lineas.size() - lineasMaximas) + u" más"_s;
    return vistas;
}

bool FilaAviso::saliendo() const
{
    return _salida->valor() < 1;
}

// Full height of the unfolded row, outer margins included: 78 px plus 18 per line, so three lines
// make 132, or 152 with the hint fully open. It must follow the same steps as y in pintarTarjeta;
// a change in one needs the same change in the other.
int FilaAviso::altoContenido() const
{
    using namespace FilaAvisoInterno;
    const int lineas = static_cast<int>(lineasVistas().size());
    const double pista = conEnlace() ? _pista->valorCurvado() * altoPista : 0;
    return 2 * margenFuera + 2 * margenY + altoCabecera + 4 + altoInstalacion + lineas * altoLinea +
           static_cast<int>(std::lround(pista));
}

// The width does not matter because texts are elided to one line, never wrapped. The fold scales
// the result: 132 px becomes 66 at a curved value of 0.5. The clamp keeps the height from going
// negative or over full size.
int FilaAviso::heightForWidth(int) const
{
    return static_cast<int>(std::lround(altoContenido() * std::clamp(_salida->valorCurvado(), 0.0, 1.0)));
}

QSize FilaAviso::sizeHint() const
{
    return {480, heightForWidth(480)};
}

QSize FilaAviso::minimumSizeHint() const
{
    return {240, heightForWidth(240)};
}

// The hint opens only with a link. Leaving sends both animations back without asking, as without a
// link _pista has not left its start.
void FilaAviso::enterEvent(QEnterEvent*)
{
    _encima->adelante();
    if (conEnlace())
        _pista->adelante();
}

void FilaAviso::leaveEvent(QEvent*)
{
    _encima->atras();
    _pista->atras();
}

void FilaAviso::mousePressEvent(QMouseEvent* e)
{
    // A row that is folding takes no new press: its release would connect the final action a
    // second time.
    if (e->button() != Qt::LeftButton || saliendo())
        return;
    _pulsado = true;
    _deslizando = false;
    _inicioPulsacion = e->position().toPoint();
}

void FilaAviso::mouseMoveEvent(QMouseEvent* e)
{
    using namespace FilaAvisoInterno;
    if (!_pulsado)
        return;
    const int dx = e->position().toPoint().x() - _inicioPulsacion.x();
    if (!_deslizando && dx < -arranqueDeslizar)
        _deslizando = true;
    if (_deslizando) {
        // Dragging back to the right stops at 0, but the gesture stays a drag, so letting go there
        // does not count as a click.
        _desplazamiento = std::min(0, dx);
        update();
    }
}

void FilaAviso::mouseReleaseEvent(QMouseEvent* e)
{
    using namespace FilaAvisoInterno;
    if (!_pulsado || e->button() != Qt::LeftButton)
        return;
    _pulsado = false;
    if (!_deslizando) {
        // Letting go outside the row cancels the click, as with a button.
        if (rect().contains(e->position().toPoint()))
            pulsar();
        return;
    }
    _deslizando = false;
    // On a row 480 px wide the limit is 192: released at -200 it is deleted, at -190 it slides
    // back.
    if (-_desplazamiento > umbralBorrar * width()) {
        // Deslizado del todo: sale por la izquierda y se pliega, y se borra.
        _desplazamiento = -width();
        update();
        _salida->atras();
        // The callback waits for the end of the fold, so the owner can drop the row from its list
        // without cutting the animation short. The connection is good for one firing, so the
        // notice is handed over once.
        connect(
            _salida, &Animacion::terminada, this,
            [this] {
                if (_acciones.borrar)
                    _acciones.borrar(_aviso);
            },
            Qt::SingleShotConnection);
        return;
    }
    // _vuelta writes _desplazamiento at every step, so the starting offset needs a place of its
    // own; scaling the live value would shrink it again and again.
    _desplazamientoSoltado = _desplazamiento;
    _vuelta->adelante(0.0);
}

void FilaAviso::pulsar()
{
    if (conEnlace()) {
        // Acciones may come with gaps: calling an empty std::function throws, hence the check
        // before each one.
        if (_acciones.abrir)
            _acciones.abrir(_aviso);
        return;
    }
    // Sin enlace: se pliega y, al acabar, se da por visto (y sale de la lista).
    _salida->atras();
    connect(
        _salida, &Animacion::terminada, this,
        [this] {
            if (_acciones.marcarVisto)
                _acciones.marcarVisto(_aviso);
        },
        Qt::SingleShotConnection);
}

// ┌─────────────────────────────────────────────────────────────┐
// ▌ (icono)  [PÍLDORA]                          hace 5 min  ●   │
// ▌          Instalación                                        │
// ▌          • Equipo  ·  detalle                               │
// ▌          Abrir instalación →        (solo con enlace, encima)│
// └─────────────────────────────────────────────────────────────┘
// Debajo, al deslizar, el fondo rojo claro con "Borrar" y la papelera a la derecha.
void FilaAviso::paintEvent(QPaintEvent*)
{
    using namespace FilaAvisoInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double salida = std::clamp(_salida->valorCurvado(), 0.0, 1.0);
    p.setOpacity(salida);
    // Plegada hacia arriba: se pinta la tarjeta entera y el alto del widget la recorta.
    const double rise = 1.5 * _encima->valorCurvado();
    const QRectF tarjeta(0, margenFuera - rise, width(), altoContenido() - 2 * margenFuera);
    // Drawn before the translate further down, so the background stays still while the card slides
    // off it.
    if (_desplazamiento < 0) {
        QPainterPath fondo;
        fondo.addRoundedRect(QRectF(0, margenFuera, width(), tarjeta.height()), radio, radio);
        p.fillPath(fondo, Tokens::conAlfa(error, 0.12));
        // On 480 px the zone runs from 360 to 464: the word ends at 436 and the bin takes 442 to
        // 464, a gap of 6.
        const QRectF zona(width() - 120, margenFuera, 104, tarjeta.height());
        p.setPen(QColor::fromRgba(error));
        p.setFont(fuenteTexto(13, 700));
        p.drawText(zona.adjusted(0, 0, -28, 0), Qt::AlignVCenter | Qt::AlignRight, u"Borrar"_s);
        Iconos::borrar.pintar(p, QRectF(zona.right() - 22, zona.center().y() - 11, 22, 22), 20,
                              QColor::fromRgba(error));
    }
    p.translate(_desplazamiento, 0);
    pintarTarjeta(p, tarjeta);
}

// Paints from back to front: shadow, background, border, bar, icon and then the texts, with y
// moving down by the same heights altoContenido adds up.
void FilaAviso::pintarTarjeta(QPainter& p, const QRectF& tarjeta) const
{
    using namespace FilaAvisoInterno;
    const QRgb color = _aviso.datos.color();
    const bool leido = _aviso.leido();
    const double encima = _encima->valorCurvado();
    QPainterPath forma;
    forma.addRoundedRect(tarjeta, radio, radio);
    // Sombra que se hace más honda con el puntero encima.
    for (int i = 3; i >= 1; --i) {
        QPainterPath s;
        s.addRoundedRect(tarjeta.translated(0, i * (0.6 + encima * 0.8)), radio, radio);
        p.fillPath(s, Tokens::conAlfa(sombra, 0.018 + encima * 0.02));
    }
    p.fillPath(forma, leido ? QColor::fromRgba(blanco) : Tokens::mezclar(blanco, color, 0.035));
    p.setPen(QPen(leido ? QColor::fromRgba(bordeLeido) : Tokens::conAlfa(color, 0.22), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);
    // Barra del color a la izquierda.
    p.save();
    // The clip makes the straight bar follow the rounded corners; restore lifts it before the rest
    // is drawn.
    p.setClipPath(forma);
    p.fillRect(QRectF(tarjeta.left(), tarjeta.top(), leido ? 3 : 4, tarjeta.height()),
               Tokens::conAlfa(color, leido ? 0.35 : 1.0));
    p.restore();

    // Icono del tipo: disco con degradado en diagonal.
    const QRectF icono(tarjeta.left() + margenX, tarjeta.top() + margenY, ladoIcono, ladoIcono);
    QLinearGradient degradado(icono.topLeft(), icono.bottomRight());
    degradado.setColorAt(0, Tokens::mezclar(color, blanco, 0.15));
    degradado.setColorAt(1, QColor::fromRgba(color));
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawEllipse(icono);
    iconoAviso(_aviso.datos.tipo).pintar(p, icono, 22, QColor::fromRgba(blanco));

    const double x = tarjeta.left() + columnaX;
    const double derecha = tarjeta.right() - margenX;
    double y = tarjeta.top() + margenY;
    // Hora y punto de no leído a la derecha; la píldora ocupa lo que quede.
    p.setFont(fuenteTexto(11, 500));
    // Measured with the font the painter has now, so setFont has to come first.
    const double anchoHora = p.fontMetrics().horizontalAdvance(_textoHora);
    // Room for the dot: 8 px across against the right edge, plus 6 of gap before the time.
    const double anchoPunto = leido ? 0 : 14;
    const QRectF hora(derecha - anchoPunto - anchoHora, y, anchoHora, altoCabecera);
    p.setPen(QColor::fromRgba(textoGris));
    p.drawText(hora, Qt::AlignVCenter | Qt::AlignRight, _textoHora);
    if (!leido) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(color));
        p.drawEllipse(QPointF(derecha - 4, y + altoCabecera / 2.0), 4, 4);
    }
    const QFont fuentePildora = fuenteTexto(10, 800);
    const QFontMetricsF mp(fuentePildora);
    // With x = 66, a right edge at 466, the dot and a time 58 px wide, the time starts at 394 and
    // the pill gets 394 - 12 - 66 = 316, 300 of them for text. The floor of 40 keeps the text
    // width positive in a narrow row.
    const double maximoPildora = std::max(40.0, hora.left() - 12 - x);
    const QString textoPildora =
        mp.elidedText(_aviso.datos.encabezado.toUpper(), Qt::ElideRight, maximoPildora - 16);
    const QRectF pildora(x, y + 1, mp.horizontalAdvance(textoPildora) + 16, altoCabecera - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(color, 0.10));
    p.drawRoundedRect(pildora, pildora.height() / 2, pildora.height() / 2);
    p.setFont(fuentePildora);
    p.setPen(QColor::fromRgba(color));
    p.drawText(pildora, Qt::AlignCenter, textoPildora);
    y += altoCabecera + 4;

    const QFont fuenteInstalacion = fuenteTexto(14, leido ? 600 : 800);
    p.setFont(fuenteInstalacion);
    p.setPen(QColor::fromRgba(textoFuerte));
    const QString instalacion =
        QFontMetricsF(fuenteInstalacion)
            .elidedText(sinEmojiInicial(_aviso.datos.instalacion), Qt::ElideRight, derecha - x);
    p.drawText(QRectF(x, y, derecha - x, altoInstalacion), Qt::AlignVCenter | Qt::AlignLeft, instalacion);
    y += altoInstalacion;

    const QStringList vistas = lineasVistas();
    // The first three entries carry a dot; a fourth is the "y N más" line, which goes without one.
    const qsizetype conPunto = std::min<qsizetype>(vistas.size(), lineasMaximas);
    for (qsizetype i = 0; i < vistas.size(); ++i) {
        const QRectF fila(x, y, derecha - x, altoLinea);
        if (i >= conPunto) {
            p.setFont(fuenteTexto(12, 500));
            p.setPen(QColor::fromRgba(textoLineaResto));
            p.drawText(fila, Qt::AlignVCenter | Qt::AlignLeft, vistas[i]);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(color, 0.6));
            p.drawEllipse(QPointF(x + 3, fila.center().y()), 3, 3);
            const QString& linea = vistas[i];
            // Splits at the first " · ", three characters long: "Caldera 2 · sin presión" gives 9,
            // so the name is the first 9 characters and the detail starts at 12.
            const qsizetype corte = linea.indexOf(u" · "_s);
            const QString primero = corte < 0 ? linea : linea.left(corte);
            const QString resto = corte < 0 ? QString() : u"  ·  "_s + linea.mid(corte + 3);
            const QFont f1 = fuenteTexto(12, 600);
            const QFontMetricsF m1(f1);
            const double ancho = derecha - x - 12;
            const QString a = m1.elidedText(primero, Qt::ElideRight, ancho);
            p.setFont(f1);
            p.setPen(QColor::fromRgba(textoLinea));
            p.drawText(QRectF(x + 12, fila.top(), ancho, altoLinea), Qt::AlignVCenter | Qt::AlignLeft, a);
            // The detail is drawn only when the name fits whole; an elided name has already used
            // up the line.
            if (!resto.isEmpty() && a == primero) {
                const double usado = m1.horizontalAdvance(a);
                const QFont f2 = fuenteTexto(12, 400);
                p.setFont(f2);
                p.setPen(QColor::fromRgba(textoLineaResto));
                p.drawText(QRectF(x + 12 + usado, fila.top(), ancho - usado, altoLinea),
                           Qt::AlignVCenter | Qt::AlignLeft,
                           QFontMetricsF(f2).elidedText(resto, Qt::ElideRight, ancho - usado));
            }
        }
        y += altoLinea;
    }

    const double pista = conEnlace() ? _pista->valorCurvado() : 0;
    if (pista > 0.01) {
        p.save();
        // Multiplied by the current opacity, so the hint also fades with the fold: 0.5 of each
        // gives 0.25.
        p.setOpacity(p.opacity() * std::clamp(pista, 0.0, 1.0));
        p.setFont(fuenteTexto(12, 700));
        p.setPen(QColor::fromRgba(destacado));
        const QRectF zona(x, y, derecha - x, altoPista * pista);
        const QString texto = u"Abrir instalación"_s;
        const double ancho = p.fontMetrics().horizontalAdvance(texto);
        p.drawText(zona, Qt::AlignVCenter | Qt::AlignLeft, texto);
        Iconos::flechaAdelante.pintar(p, QRectF(x + ancho + 4, zona.center().y() - 8, 16, 16), 14,
                                      QColor::fromRgba(destacado));
        p.restore();
    }
}
