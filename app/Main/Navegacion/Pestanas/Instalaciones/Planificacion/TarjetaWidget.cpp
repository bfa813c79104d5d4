/*
 * Paints one installation card by hand and animates it under the pointer. filas() turns the
 * Tarjeta into three rows that both paintEvent() and textos() use, so the painted and the reported
 * texts come from one source. Three animations feed the painting: hover, scale and entrance; each
 * change asks for a repaint, and paintEvent() reads their current values. The mouse handlers only
 * move those animations and the _encima and _pulsada flags, until a left release inside the card
 * calls the creator's callback.
 */
#include "TarjetaWidget.h"

#include "TokensPlanificacion.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>
#include <QtMath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TarjetaWidgetInterno {

namespace T = TokensPlanificacion;

const IconoMaterial escudo(0xe8e8);    // verified_user
const IconoMaterial llave(0xef48);     // build_circle
const IconoMaterial persona(0xe7fd);   // person
const IconoMaterial enlace(0xe157);    // link
const IconoMaterial ubicacion(0xe55f); // place
const IconoMaterial chevron(0xe5cc);   // chevron_right

QFont fuente(double px, int peso = 400, bool cursiva = false)
{
    QFont f;
    // Pixel sizes are whole numbers in QFont, so 14.5 becomes 15 and 11.5 becomes 12. Measuring
    // and painting must both go through this function to get the same widths.
    f.setPixelSize(qRound(px));
    f.setWeight(static_cast<QFont::Weight>(peso));
    f.setItalic(cursiva);
    return f;
}

// Un texto partido en `maxLineas` líneas de `ancho`, la última cortada con elipsis.
QStringList lineas(const QString& texto, const QFont& f, double ancho, int maxLineas)
{
    QStringList resultado;
    QTextLayout capa(texto, f);
    capa.beginLayout();
    while (true) {
        QTextLine linea = capa.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(ancho);
        // The last permitted line takes all the remaining text, not just what the layout put on
        // it, so that elidedText() sees an overflow and adds the ellipsis. With maxLineas 2, the
        // first line is wrapped normally and the second holds the rest, cut to the width.
        if (resultado.size() == maxLineas - 1) {
            const QString resto = texto.mid(linea.textStart());
            resultado << QFontMetricsF(f).elidedText(resto, Qt::ElideRight, ancho);
            break;
        }
        resultado << texto.mid(linea.textStart(), linea.textLength()).trimmed();
    }
    capa.endLayout();
    // Callers get at least one line, even if the layout gave none.
    if (resultado.isEmpty())
        resultado << QString();
    return resultado;
}

// Una fila de la tarjeta: icono, rótulo y, debajo, su texto.
struct Fila
{
    enum class Tipo
    {
        fecha,
        aviso,
        texto
    };
    Tipo tipo = Tipo::aviso;
    IconoMaterial icono;
    QString rotulo;
    QString texto;
    bool vencida = false;
    bool atenuado = false; // cliente sin asignar
};

// The result has three rows in a fixed order: warranty, maintenance and client. altoLista() counts
// on that number, so a fourth row here needs a change there too.
QList<Fila> filas(const Tarjeta& t)
{
    QList<Fila> f;
    const auto filaFecha = [](IconoMaterial icono, const QString& rotulo, const QDateTime& desde, int anios) {
        const QDateTime fin = TarjetaWidget::fechaHasta(desde, anios);
        // The row is expired once the computed end lies before the project clock's current time,
        // not at the end of that day. Filled by position, so the order of the fields in Fila
        // matters.
        return Fila{Fila::Tipo::fecha, icono, rotulo,
                    TarjetaWidget::fmt(desde) + u" → "_s + TarjetaWidget::fmt(fin),
                    fin < Reloj::actual().ahora()};
    };
    if (t.puestaenmarchapendiente())
        f << Fila{Fila::Tipo::aviso, escudo, u"Pendiente de asignar"_s, {}};
    else
        f << filaFecha(escudo, u"Garantía"_s, t.puestaenmarcha(), 2);
    if (!t.mantenimientoactivado())
        f << Fila{Fila::Tipo::aviso, llave, u"Sin mantenimiento"_s, {}};
    else if (t.renovacionpendiente())
        f << Fila{Fila::Tipo::aviso, llave, u"Pendiente de asignar"_s, {}};
    else
        f << filaFecha(llave, u"Mantenimiento"_s, t.renovacion(), 1);
    // A missing client and one made only of spaces end up the same: the placeholder text, marked
    // as atenuado.
    const QString cliente = t.cliente().value_or(QString()).trimmed();
    f << Fila{Fila::Tipo::texto,
              persona,
              u"Cliente"_s,
              cliente.isEmpty() ? u"Sin cliente asignado"_s : cliente,
              false,
              cliente.isEmpty()};
    return f;
}

} // namespace TarjetaWidgetInterno

// Medidas que cambian entre fila y baldosa.
struct TarjetaWidget::Medidas
{
    QMarginsF margen;
    double nombre, icono, texto, iconoAviso, textoAviso, chip, puntoChip, bajoNombre, entreFilas;
};

// Values are given by position, in the order the struct declares them. The list set is repeated in
// altoLista(), which is static and cannot call this method; both must change together or the rows
// get the wrong height.
TarjetaWidget::Medidas TarjetaWidget::medidas() const
{
    if (_rejilla)
        return {QMarginsF(10, 12, 10, 10), 13, 12.5, 10.5, 13, 11, 9, 5, 8, 5};
    return {QMarginsF(14, 14, 14, 12), 14.5, 14, 11.5, 14, 12, 10, 6, 12, 7};
}

TarjetaWidget::TarjetaWidget(Tarjeta tarjeta, bool rejilla, bool conEnlace, std::function<void()> alPulsar,
                             QWidget* padre)
    : QWidget(padre), _tarjeta(std::move(tarjeta)), _rejilla(rejilla), _conEnlace(conEnlace),
      _alPulsar(std::move(alPulsar)), _hover(new Animacion(220ms, this)), _escala(new Animacion(140ms, this)),
      _aparicion(new Animacion(280ms, this))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    _hover->setCurva(Curva::salidaCubica());
    _escala->setCurva(Curva::salida());
    _aparicion->setCurva(Curva::salida());
    // The entrance starts out finished, so a card on which aparecer() is not called shows at full
    // opacity.
    _aparicion->setValor(1.0);
    for (auto* a : {_hover, _escala, _aparicion})
        connect(a, &Animacion::cambiado, this, [this] { update(); });
    setAccessibleName(_tarjeta.nombre());
}

TarjetaWidget::~TarjetaWidget() = default;

// Only the drawing changes here; the widget's size is left as it is.
void TarjetaWidget::setRejilla(bool rejilla)
{
    if (rejilla == _rejilla)
        return;
    _rejilla = rejilla;
    update();
}

// Hides the card at once and starts the fade after the delay. The QPointer covers a card destroyed
// while the call is still pending.
void TarjetaWidget::aparecer(int retrasoMs)
{
    _aparicion->setValor(0.0);
    update();
    QPointer<TarjetaWidget> vivo(this);
    Reloj::actual().programar(std::chrono::milliseconds(retrasoMs), this, [vivo] {
        if (vivo)
            vivo->_aparicion->adelante();
    });
}

bool TarjetaWidget::aparecida() const
{
    return _aparicion->valor() >= 1.0;
}

QString TarjetaWidget::estadoLabel(const Tarjeta& t)
{
    // Baja wins over the coverage state, as it does for the colours in paintEvent().
    if (t.baja())
        return u"De baja"_s;
    const QString e = t.estadoActual();
    if (e == u"Verde"_s)
        return u"Gar. + Mant."_s;
    if (e == u"Amarillo"_s)
        return u"Solo garantía"_s;
    if (e == u"Azul"_s)
        return u"Solo mant."_s;
    if (e == u"Rojo"_s)
        return u"Sin cobertura"_s;
    return u"—"_s;
}

QString TarjetaWidget::fmt(const QDateTime& fecha)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(fecha.date(), u"dd/MM/yyyy"_s);
}

QDateTime TarjetaWidget::fechaHasta(const QDateTime& fecha, int anios)
{
    // The cast comes before the product, which would overflow a 32-bit int from 69 years on. Two
    // years are 63,072,000 s, or 730 days: 01/02/2023 gives 31/01/2025, because 2024 has a leap
    // day.
    return fecha.addSecs(static_cast<qint64>(anios) * 365 * 86400);
}

QStringList TarjetaWidget::textos() const
{
    QStringList t{_tarjeta.nombre(), estadoLabel(_tarjeta)};
    for (const auto& f : TarjetaWidgetInterno::filas(_tarjeta)) {
        t << f.rotulo;
        if (!f.texto.isEmpty())
            t << f.texto;
        if (f.vencida)
            t << u"Vencido"_s;
    }
    return t;
}

int TarjetaWidget::altoLista()
{
    using namespace TarjetaWidgetInterno;
    const Medidas m{QMarginsF(14, 14, 14, 12), 14.5, 14, 11.5, 14, 12, 10, 6, 12, 7};
    const QFontMetricsF fn(fuente(m.nombre, 600));
    const QFontMetricsF ft(fuente(m.texto));
    // Follows the vertical steps of paintEvent(): 2 above the card, the top margin, the 4 px
    // strip, two name lines and the gap under them. With a name height of 18 and a text height of
    // 14 that is 68; three rows of 14 + 2 + 14 + 7 add 111, and the 12 + 8 at the bottom give 199.
    double alto = 2 + m.margen.top() + 4 + fn.height() * 2 + m.bajoNombre;
    for (int i = 0; i < 3; ++i)
        alto += qMax(m.icono, ft.height()) + 2 + ft.height() + m.entreFilas;
    // Las insignias de abajo y el sitio de la sombra.
    return qCeil(alto + m.margen.bottom() + 8);
}

void TarjetaWidget::paintEvent(QPaintEvent*)
{
    using namespace TarjetaWidgetInterno;
    const Medidas m = medidas();
    const auto colores =
        _tarjeta.baja() ? T::ColoresEstado{T::otro, T::otroClaro} : T::coloresEstado(_tarjeta.estadoActual());
    const QColor fuerte = QColor::fromRgba(colores.fuerte);
    const double h = _hover->valorCurvado();
    // _escala gives only the progress; the ends are kept in _escalaDesde and _escalaHasta because
    // the target varies between 1.0, 1.01 and 0.975.
    const double escala = _escalaDesde + (_escalaHasta - _escalaDesde) * _escala->valorCurvado();
    const double aparicion = _aparicion->valorCurvado();

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(aparicion);
    // Sitio para la sombra y la escala alrededor de la tarjeta.
    const QRectF caja = QRectF(rect()).adjusted(4, 2, -4, -8);
    // The entrance slides up: halfway through, a card 200 px high is drawn 8 px lower. The next
    // three calls scale around the centre of the card instead of the widget's corner.
    p.translate(0, (1.0 - aparicion) * 0.08 * height());
    p.translate(caja.center());
    p.scale(escala, escala);
    p.translate(-caja.center());

    // Sombra: de negro al 4 % (2 abajo, desenfoque 6) a la del estado al 15 % (6 abajo, 14).
    const double bajada = 2 + 4 * h;
    const double desenfoque = 6 + 8 * h;
    QColor sombra = Tokens::conAlfa(T::negro, 0.04 * (1 - h));
    QColor sombraEstado = Tokens::conAlfa(colores.fuerte, 0.15 * h);
    // Imitates a blur with three nested rounded shapes, widest first. At rest desenfoque is 6, so
    // e is 3, 2 and 1 and each side grows by 1.5, 1 and 0.5 px. Each layer has half the alpha, and
    // the overlap makes the shadow denser towards the card.
    for (int i = 3; i >= 1; --i) {
        const double e = desenfoque * i / 6.0;
        QPainterPath sp;
        sp.addRoundedRect(caja.translated(0, bajada).adjusted(-e / 2, -e / 2, e / 2, e / 2), 12 + e / 2,
                          12 + e / 2);
        QColor c1 = sombra, c2 = sombraEstado;
        c1.setAlphaF(c1.alphaF() / 2);
        c2.setAlphaF(c2.alphaF() / 2);
        p.fillPath(sp, c1);
        p.fillPath(sp, c2);
    }

    QPainterPath marco;
    marco.addRoundedRect(caja, 12, 12);
    p.fillPath(marco, QColor::fromRgba(T::blanco));
    // The clip keeps the strip inside the rounded corners. It is undone before the border, whose
    // outer half would otherwise be cut off.
    p.save();
    p.setClipPath(marco);
    QLinearGradient franja(caja.topLeft(), caja.topRight());
    franja.setColorAt(0, fuerte);
    franja.setColorAt(1, Tokens::conAlfa(colores.fuerte, 0.65));
    p.fillRect(QRectF(caja.left(), caja.top(), caja.width(), 4), franja);
    p.restore();
    QPen borde(h > 0 ? Tokens::conAlfa(colores.fuerte, 0.35 * h) : Tokens::conAlfa(T::negro, 0.08),
               0.5 + 0.5 * h);
    // Between both ends the pen takes a mix of the resting black at 8 % and the state colour at 35
    // %, so the border changes gradually while its width goes from 0.5 to 1.
    if (h > 0 && h < 1)
        borde.setColor(Tokens::mezclar(Tokens::conAlfa(T::negro, 0.08).rgba(),
                                       Tokens::conAlfa(colores.fuerte, 0.35).rgba(), h));
    p.setPen(borde);
    p.drawPath(marco);

    // The extra 4 at the top keeps the content clear of the coloured strip.
    const QRectF interior = caja.marginsRemoved(m.margen).adjusted(0, 4, 0, 0);
    // Chip del estado.
    const QString rotuloChip = estadoLabel(_tarjeta);
    const QFont fChip = fuente(m.chip, 700);
    const QFontMetricsF mChip(fChip);
    // Left padding, dot, gap, text and right padding: in the list, 8 + 6 + 5 + text + 8, so a 70
    // px label makes a 97 px chip. The drawing below repeats the same offsets.
    const double anchoChip = 8 + m.puntoChip + 5 + mChip.horizontalAdvance(rotuloChip) + 8;
    const double altoChip = mChip.height() + 6;
    const QRectF chip(interior.right() - anchoChip, interior.top(), anchoChip, altoChip);
    p.setPen(QPen(Tokens::conAlfa(colores.fuerte, 0.30), 0.5));
    p.setBrush(QColor::fromRgba(colores.claro));
    // A radius of 20 exceeds half the chip's height at these font sizes, and Qt limits it to that
    // half, which gives a pill shape.
    p.drawRoundedRect(chip, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(fuerte);
    p.drawEllipse(QPointF(chip.left() + 8 + m.puntoChip / 2, chip.center().y()), m.puntoChip / 2,
                  m.puntoChip / 2);
    p.setFont(fChip);
    p.setPen(fuerte);
    p.drawText(QRectF(chip.left() + 8 + m.puntoChip + 5, chip.top(), chip.width(), chip.height()),
               Qt::AlignLeft | Qt::AlignVCenter, rotuloChip);

    // Nombre: dos líneas como mucho.
    const QFont fNombre = fuente(m.nombre, 600);
    QFont fNombreTachado = fNombre;
    fNombreTachado.setStrikeOut(_tarjeta.baja());
    const QFontMetricsF mNombre(fNombre);
    // The name gets what the chip leaves, less an 8 px gap. The minimum of 10 keeps the width
    // positive in a very narrow card.
    const double anchoNombre = qMax(10.0, interior.width() - anchoChip - 8);
    double y = interior.top();
    p.setFont(fNombreTachado);
    p.setPen(QColor::fromRgba(_tarjeta.baja() ? T::nombreBaja : T::nombre));
    const QStringList lineasNombre = lineas(_tarjeta.nombre(), fNombre, anchoNombre, 2);
    for (const QString& l : lineasNombre) {
        p.drawText(QRectF(interior.left(), y, anchoNombre, mNombre.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, l);
        y += mNombre.height();
    }
    // The rows start below whichever ends lower, so a one-line name cannot push them under the
    // chip.
    y = qMax(y, chip.bottom()) + m.bajoNombre;

    // Filas.
    const QFont fRotulo = fuente(m.texto, 600);
    const QFont fTexto = fuente(m.texto);
    const QFontMetricsF mTexto(fTexto);
    const double sangria = m.icono + 6;
    // The list gives up 24 px on the right, where the chevron slides in; the grid has no chevron.
    const double anchoTexto = interior.width() - sangria - (_rejilla ? 0 : 24);
    for (const auto& f : filas(_tarjeta)) {
        // Warning rows use this height too, so icons and text share one line height whatever the
        // font.
        const double altoLinea = qMax(m.icono, mTexto.height());
        if (f.tipo == Fila::Tipo::aviso) {
            f.icono.pintar(p, QRectF(interior.left(), y, m.iconoAviso, altoLinea), m.iconoAviso,
                           QColor::fromRgba(T::iconoAviso));
            p.setFont(fuente(m.textoAviso, 400, true));
            p.setPen(QColor::fromRgba(T::textoAviso));
            p.drawText(QRectF(interior.left() + sangria, y, anchoTexto, altoLinea),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(f.rotulo, Qt::ElideRight, anchoTexto));
            y += altoLinea + m.entreFilas;
            // Tested after painting: a row that starts inside the area is drawn whole, and the
            // ones after it are dropped once y has passed the bottom.
            if (y > interior.bottom())
                break;
            continue;
        }
        const QColor colorIcono =
            f.vencida ? Tokens::conAlfa(T::vencido, 0.75) : Tokens::conAlfa(T::negro, 0.5);
        f.icono.pintar(p, QRectF(interior.left(), y, m.icono, altoLinea), m.icono, colorIcono);
        p.setFont(fRotulo);
        p.setPen(QColor::fromRgba(T::etiquetaFila));
        const double anchoRotulo = QFontMetricsF(fRotulo).horizontalAdvance(f.rotulo);
        p.drawText(QRectF(interior.left() + sangria, y, anchoTexto, altoLinea),
                   Qt::AlignLeft | Qt::AlignVCenter, f.rotulo);
        if (f.vencida) {
            const QFont fInsignia = fuente(m.texto - 2, 700);
            const QString v = u"Vencido"_s;
            // Placed right after the label, using its measured width, and 1 px short of the line
            // at top and bottom.
            const QRectF insignia(interior.left() + sangria + anchoRotulo + 6, y + 1,
                                  QFontMetricsF(fInsignia).horizontalAdvance(v) + 8, altoLinea - 2);
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(T::vencido, 0.12));
            p.drawRoundedRect(insignia, 4, 4);
            p.setFont(fInsignia);
            p.setPen(QColor::fromRgba(T::vencido));
            p.drawText(insignia, Qt::AlignCenter, v);
        }
        y += altoLinea + 2;
        QFont fValor = fTexto;
        if (f.tipo == Fila::Tipo::texto && f.atenuado)
            fValor.setItalic(true);
        p.setFont(fValor);
        p.setPen(QColor::fromRgba(f.vencida ? T::vencido : (f.atenuado ? T::sinCliente : T::textoFila)));
        p.drawText(QRectF(interior.left() + sangria, y, anchoTexto, mTexto.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, mTexto.elidedText(f.texto, Qt::ElideRight, anchoTexto));
        y += mTexto.height() + m.entreFilas;
        if (y > interior.bottom())
            break;
    }

    // Insignias de enlace y de ubicación, a 8 px del borde de abajo.
    const auto insignia = [&](const IconoMaterial& icono, double x) {
        const QRectF r(x, caja.bottom() - 8 - 20, 20, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(colores.fuerte, 0.10));
        p.drawEllipse(r);
        icono.pintar(p, r, 12, Tokens::conAlfa(colores.fuerte, 0.85));
    };
    if (_conEnlace)
        insignia(enlace, _rejilla ? caja.left() + 8 : caja.right() - 32 - 20);
    // Both coordinates are needed for the badge.
    if (_tarjeta.latitud() && _tarjeta.longitud())
        insignia(ubicacion, caja.right() - 8 - 20);

    // Chevrón de la fila: fuera del borde y transparente sin puntero, a 10 dentro con él.
    if (!_rejilla && h > 0) {
        // At h = 0 the icon starts 30 px beyond the edge; at h = 1 it starts 32 px inside, and its
        // 22 px width leaves the 10 px margin.
        const double x = caja.right() + 30 - (40 + 22) * h;
        p.save();
        p.setClipPath(marco);
        // setOpacity() replaces the value set at the start, so the entrance has to be multiplied
        // in again. The icon is fully opaque from h = 0.82 or so, before the slide ends.
        p.setOpacity(aparicion * qMin(1.0, h * 220.0 / 180.0));
        chevron.pintar(p, QRectF(x, caja.center().y() - 11, 22, 22), 22, fuerte);
        p.restore();
    }
}

void TarjetaWidget::enterEvent(QEnterEvent*)
{
    _encima = true;
    _hover->adelante();
    // Fixes the scale now on screen as the new start, so a change of target midway does not jump.
    // Halfway from 1.0 to 1.01 it is 1.005, and a press then goes from 1.005 to 0.975. It must run
    // before _escalaHasta changes and the progress restarts; the other handlers do the same.
    _escalaDesde = _escalaDesde + (_escalaHasta - _escalaDesde) * _escala->valorCurvado();
    _escalaHasta = _pulsada ? 0.975 : 1.01;
    _escala->adelante(0.0);
}

void TarjetaWidget::leaveEvent(QEvent*)
{
    _encima = false;
    // Forgets the press, so a release that comes after this does not count as a click.
    _pulsada = false;
    _hover->atras();
    _escalaDesde = _escalaDesde + (_escalaHasta - _escalaDesde) * _escala->valorCurvado();
    _escalaHasta = 1.0;
    _escala->adelante(0.0);
}

void TarjetaWidget::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    _pulsada = true;
    _escalaDesde = _escalaDesde + (_escalaHasta - _escalaDesde) * _escala->valorCurvado();
    _escalaHasta = 0.975;
    _escala->adelante(0.0);
}

void TarjetaWidget::mouseReleaseEvent(QMouseEvent* evento)
{
    // Skips releases with no recorded press, such as the one that follows a double click.
    if (evento->button() != Qt::LeftButton || !_pulsada)
        return;
    _pulsada = false;
    _escalaDesde = _escalaDesde + (_escalaHasta - _escalaDesde) * _escala->valorCurvado();
    _escalaHasta = _encima ? 1.01 : 1.0;
    _escala->adelante(0.0);
    // Qt keeps sending the mouse to the pressed widget, so the release may fall outside; dragging
    // out cancels the click. The callback runs last, once the card's own state is settled, and an
    // empty one is skipped.
    if (rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void TarjetaWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    // El primer clic ya abrió: el doble cuenta como uno.
    _pulsada = false;
}
