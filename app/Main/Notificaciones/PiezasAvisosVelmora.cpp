/*
 * Turns a past moment into a relative text and paints by hand the row of an alarm notice and the
 * pill with the number of notices. The row stores data, not finished text: each paint asks lineas
 * for its four lines again, so a timer that merely requests a repaint is enough to age them. The
 * pill keeps the previous and the current number, and an animation from 0 to 1 sets the scale at
 * which each is drawn. Both widgets fix their own size from font metrics, so the fonts used to
 * measure and to paint must match.
 */
#include "PiezasAvisosVelmora.h"

#include "TokensAvisos.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

QString haceTexto(const std::optional<QDateTime>& momento)
{
    if (!momento || !momento->isValid())
        return {};
    // A future moment gives a negative difference, which falls in the first case below.
    const qint64 segundos = momento->secsTo(Reloj::actual().ahora());
    if (segundos < 60)
        return u"ahora mismo"_s;
    const qint64 minutos = segundos / 60;
    if (minutos < 60)
        return u"hace "_s + QString::number(minutos) + u" min"_s;
    const qint64 horas = minutos / 60;
    if (horas < 24)
        return u"hace "_s + QString::number(horas) + u" h"_s;
    // Each unit comes from the one before, already truncated: 200000 s are 3333 min, 55 h and 2
    // days, while 90000 s end in 25 h and the singular "1 día".
    const qint64 dias = horas / 24;
    return u"hace "_s + QString::number(dias) + (dias == 1 ? u" día"_s : u" días"_s);
}

namespace PiezasAvisosVelmoraInterno {
// Used both for the height set in the constructor and for the positions in paintEvent.
constexpr double relleno = 10;
constexpr double punto = 8;
constexpr double radio = 10;
// The font is created on the first call and then reused; a QFont needs the application object to
// exist, which a global built at start-up could not count on.
const QFont& fuenteTitulo()
{
    static const QFont f = Tokens::fuente(13, 700);
    return f;
}
const QFont& fuenteLinea()
{
    static const QFont f = Tokens::fuente(12);
    return f;
}
const QFont& fuentePequena()
{
    static const QFont f = Tokens::fuente(11);
    return f;
}
} // namespace PiezasAvisosVelmoraInterno

FilaAvisoVelmora::FilaAvisoVelmora(AvisoAlarmaVelmora aviso, QString nombreInstalacion,
                                   std::function<void()> alTocar, QWidget* padre)
    : QWidget(padre), _aviso(std::move(aviso)), _alTocar(std::move(alTocar))
{
    setObjectName(u"filaAvisoVelmora"_s);
    // Travels as a dynamic property that lineas reads by this same name; if the two strings
    // differ, the installation disappears from the second line.
    setProperty("nombreInstalacion", nombreInstalacion);
    if (_alTocar)
        setCursor(Qt::PointingHandCursor);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizePolicy(politica);
    using namespace PiezasAvisosVelmoraInterno;
    // Room for one title line, three normal ones (one for the place, two for the condition), a
    // small one, both paddings and 6 px to spare. With heights of 16, 15 and 14 that is 20 + 16 +
    // 45 + 14 + 6 = 101.
    const int alto =
        qCeil(relleno * 2 + QFontMetricsF(fuenteTitulo()).height() +
              QFontMetricsF(fuenteLinea()).height() * 3 + QFontMetricsF(fuentePequena()).height() + 6);
    setMinimumHeight(alto);
    setMaximumHeight(alto);
    setToolTip({});
    // "Desde hace…" se pinta al vuelo: basta con repintar de vez en cuando.
    auto* envejecer = new Temporizador(this);
    envejecer->setIntervalo(pasoHaceTexto);
    connect(envejecer, &Temporizador::disparado, this, qOverload<>(&QWidget::update));
    envejecer->iniciar();
}

QStringList FilaAvisoVelmora::lineas() const
{
    const QString instalacion = property("nombreInstalacion").toString();
    // Without an installation name the equipment stands alone, with no separator before it.
    QStringList donde;
    if (!instalacion.isEmpty())
        donde << instalacion;
    donde << _aviso.estado.control_nombre;
    return {_aviso.alarma.titulo(), donde.join(u" › "_s),
            _aviso.alarma.condicionTexto() + u" · "_s +
                AlarmaVelmora::numeroConUnidad(_aviso.estado.ultimo_valor, _aviso.alarma.unidad),
            u"Desde "_s + haceTexto(_aviso.estado.disparada_en)};
}

void FilaAvisoVelmora::paintEvent(QPaintEvent*)
{
    using namespace PiezasAvisosVelmoraInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(caja, radio, radio);
    p.setBrush(QColor::fromRgba(TokensAvisos::rojoAlarmaVelmora));
    p.drawEllipse(QRectF(relleno, relleno + 5, punto, punto));
    const QStringList l = lineas();
    // The text starts at 10 + 8 + 10 = 28, so a row 300 wide leaves 262 for it.
    const double x = relleno + punto + 10;
    const double ancho = caja.width() - x - relleno;
    double y = relleno;
    // Draws one text and moves y down past it: the order of the calls below is the order on
    // screen.
    auto linea = [&](const QString& texto, const QFont& fuente, QRgb color, int maxLineas) {
        p.setFont(fuente);
        p.setPen(QColor::fromRgba(color));
        const QFontMetricsF m(fuente);
        if (maxLineas == 1) {
            p.drawText(QRectF(x, y, ancho, m.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       m.elidedText(texto, Qt::ElideRight, ancho));
            y += m.height();
            return;
        }
        // Dos líneas como mucho: la segunda acaba en puntos suspensivos si no cabe.
        const QRectF medida = m.boundingRect(QRectF(x, y, ancho, 1e6), Qt::TextWordWrap, texto);
        // The half pixel absorbs rounding. With lines of 15 px the limit is 30.5: two lines (30)
        // are drawn whole and three (45) are elided.
        if (medida.height() <= m.height() * 2 + 0.5) {
            p.drawText(QRectF(x, y, ancho, m.height() * 2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                       texto);
        } else {
            // Elides as if it were one line twice as wide, less two average characters for what
            // word wrapping loses at the end of the first line: with 262 of width and characters
            // of 6, up to 512.
            p.drawText(QRectF(x, y, ancho, m.height() * 2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                       m.elidedText(texto, Qt::ElideRight, ancho * 2 - m.averageCharWidth() * 2));
        }
        // Moves down two lines even if the text took one, so the last line stays at the same
        // height in every row.
        y += m.height() * 2;
    };
    linea(l.value(0), fuenteTitulo(), TokensAvisos::tituloAvisoVelmora, 1);
    linea(l.value(1), fuenteLinea(), TokensAvisos::secundarioAvisoVelmora, 1);
    linea(l.value(2), fuenteLinea(), TokensAvisos::rojoAlarmaVelmora, 2);
    linea(l.value(3), fuentePequena(), TokensAvisos::secundarioAvisoVelmora, 1);
}

void FilaAvisoVelmora::mouseReleaseEvent(QMouseEvent* evento)
{
    // Releasing outside the row cancels the click.
    if (_alTocar && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) {
        // The action may destroy this row and its stored function with it; the copy stays alive
        // until the call ends, and nothing of the row is used afterwards.
        const auto accion = _alTocar;
        accion();
        return;
    }
    QWidget::mouseReleaseEvent(evento);
}

// Starts with both numbers equal and the animation finished, so the first number appears without
// growing. _anterior reads _total, which works because _total is declared first.
ContadorAvisosVelmora::ContadorAvisosVelmora(int total, QWidget* padre)
    : QWidget(padre), _total(qMax(0, total)), _anterior(_total), _cambio(new Animacion(220ms, this))
{
    setObjectName(u"contadorAvisosVelmora"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _cambio->setValor(1);
    connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setFixedSize(medida(_total));
    setVisible(_total > 0);
}

// The minimum width equals the height, so a short number gives a circle: a text of 5 px stays at
// 18 and one of 20 px gives 32.
QSize ContadorAvisosVelmora::medida(int total)
{
    if (total <= 0)
        return {0, 0};
    const QFontMetricsF m(Tokens::fuente(10.5, 800));
    return {qMax(18, qCeil(m.horizontalAdvance(QString::number(total)) + 12)), 18};
}

void ContadorAvisosVelmora::setTotal(int total)
{
    total = qMax(0, total);
    if (total == _total)
        return;
    _anterior = _total;
    _total = total;
    // Falling to zero hides the pill at once, with no animation.
    if (_total == 0) {
        setFixedSize(0, 0);
        setVisible(false);
        return;
    }
    // The size jumps to that of the new number at the start; the animation changes only the scale
    // of the drawing inside it.
    setFixedSize(medida(_total));
    setVisible(true);
    _cambio->adelante(0.0);
}

double ContadorAvisosVelmora::cambio() const
{
    return _cambio->valor();
}

QSize ContadorAvisosVelmora::sizeHint() const
{
    return medida(_total);
}

void ContadorAvisosVelmora::paintEvent(QPaintEvent*)
{
    if (_total <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _cambio->valorCurvado();
    auto pastilla = [&](int numero, double escala) {
        if (numero <= 0 || escala <= 0.01)
            return;
        p.save();
        const QPointF centro = QRectF(rect()).center();
        // Moving to the centre and back makes the scale grow from the middle instead of from the
        // top left corner.
        p.translate(centro);
        p.scale(escala, escala);
        p.translate(-centro);
        // Half of the 1.5 px border, so that the stroke is not cut at the edge of the widget.
        const QRectF caja = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(QPen(QColor::fromRgba(Tokens::blanco), 1.5));
        p.setBrush(QColor::fromRgba(TokensAvisos::rojoAlarmaVelmora));
        p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.setFont(Tokens::fuente(10.5, 800));
        p.drawText(caja, Qt::AlignCenter, QString::number(numero));
        p.restore();
    };
    // At t = 0.25 the old number is drawn at 75 % and the new one over it at 25 %. Coming from
    // zero there is no old pill to shrink.
    if (t < 1 && _anterior > 0 && _anterior != _total)
        pastilla(_anterior, 1 - t);
    pastilla(_total, t);
}
