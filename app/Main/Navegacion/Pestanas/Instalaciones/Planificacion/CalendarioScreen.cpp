/*
 * Shows a month grid marked with expiry dates above a list of those expiries. The cards become a
 * map from day to events once, at construction; the month widget reads that map through a pointer
 * and the screen reads it to fill the list. Pressing a day makes the month emit a signal, and the
 * screen answers by toggling the selection and rebuilding the list. The month never selects a day
 * by itself, so whoever changes the selection must also call reconstruirLista, or the heading and
 * tiles go stale.
 */
#include "CalendarioScreen.h"

#include "TarjetaWidget.h"
#include "TokensPlanificacion.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace VencimientosCalendario;

namespace CalendarioScreenInterno {

namespace T = TokensPlanificacion;

// Heights of the title row, the weekday row and one week. sizeHint, celda and paintEvent all rely
// on them, so a change here moves painting and mouse hits together.
constexpr double altoCabecera = 44;
constexpr double altoSemana = 24;
constexpr double altoCelda = 40;

QFont fuente(double px, int peso = 400)
{
    QFont f;
    f.setPixelSize(qRound(px));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

// Warranty is red and any other type falls to blue; claroTipo makes the same split for the pale
// tones.
QColor colorTipo(TipoVencimiento t)
{
    return QColor::fromRgba(t == TipoVencimiento::garantia ? T::rojo : T::azul);
}
QRgb claroTipo(TipoVencimiento t)
{
    return t == TipoVencimiento::garantia ? T::rojoClaro : T::azulClaro;
}

// Chevrón redondo de 34 px sobre gris claro.
class NavButton : public QAbstractButton
{
public:
    NavButton(IconoMaterial icono, QString nombre, QWidget* padre) : QAbstractButton(padre), _icono(icono)
    {
        setFixedSize(34, 34);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(nombre);
        setToolTip(nombre);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Qt repaints a button when its enabled state changes, so the greyed look follows
        // setEnabled without extra code.
        p.setBrush(QColor::fromRgba(isEnabled() ? T::botonMes : T::fondo));
        p.drawEllipse(QRectF(rect()));
        _icono.pintar(p, QRectF(rect()), 20, QColor::fromRgba(isEnabled() ? T::dia : T::diaSemana));
    }

private:
    IconoMaterial _icono;
};

// Un vencimiento de la lista: barra del tipo, icono, nombre y tipo, y a la derecha la fecha y los días.
class VencimientoTile : public QWidget
{
public:
    VencimientoTile(VencimientoEvent evento, QWidget* padre) : QWidget(padre), _evento(std::move(evento))
    {
        setFixedHeight(64);
        // Counted once here and kept, so colour, badge and accessible name agree. The count stays
        // as it is until the list is rebuilt with new tiles.
        _dias = diasRestantes(_evento.fecha, Reloj::actual().ahora());
        setAccessibleName(_evento.tarjeta.nombre() + u", "_s + etiquetaDias(_dias));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = colorTipo(_evento.tipo);
        // The inset of 0.75 is half the widest outline (1.5), which keeps that stroke inside the
        // widget instead of being cut at its edge.
        const QRectF caja = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath marco;
        marco.addRoundedRect(caja, 12, 12);
        p.fillPath(marco, QColor::fromRgba(T::blanco));
        // The clip makes the 4 px bar follow the rounded corners. It must be undone before the
        // outline is drawn, or the outer half of the stroke would be clipped away.
        p.save();
        p.setClipPath(marco);
        p.fillRect(QRectF(caja.left(), caja.top(), 4, caja.height()), color);
        p.restore();
        // An expiry due today gets a thicker outline in the colour of its type; the others get a
        // faint hairline.
        if (_dias == 0)
            p.setPen(QPen(Tokens::conAlfa(color.rgba(), 0.40), 1.5));
        else
            p.setPen(QPen(Tokens::conAlfa(T::negro, 0.06), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(marco);

        const QRectF cuadro(caja.left() + 16, caja.center().y() - 18, 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(claroTipo(_evento.tipo)));
        p.drawRoundedRect(cuadro, 10, 10);
        IconoMaterial(_evento.tipo == TipoVencimiento::garantia ? 0xe7af : 0xe869)
            .pintar(p, cuadro, 20, color);

        // Derecha: fecha y días.
        const QString etiqueta = etiquetaDias(_dias);
        // The far-off colours are the default and the tests run from the past forward: -3 is
        // overdue, 0 takes the type's colour, 1 to 30 count as near, and 31 or more keeps the
        // default. Zero has to be tested before the limit of 30, which it would also meet.
        QRgb texto = T::lejanoTexto;
        QColor fondo = QColor::fromRgba(T::lejanoFondo);
        if (_dias < 0) {
            texto = T::vencidoTexto;
            fondo = QColor::fromRgba(T::vencidoFondo);
        } else if (_dias == 0) {
            texto = color.rgba();
            fondo = Tokens::conAlfa(color.rgba(), 0.12);
        } else if (_dias <= 30) {
            texto = T::proximoTexto;
            fondo = QColor::fromRgba(T::proximoFondo);
        }
        const QFont fEtiqueta = fuente(11, 600);
        // The extra 14 leaves 7 px on each side of the badge text.
        const double anchoEtiqueta = QFontMetricsF(fEtiqueta).horizontalAdvance(etiqueta) + 14;
        const QFont fFecha = fuente(12.5, 600);
        const QString fecha = TarjetaWidget::fmt(_evento.fecha.startOfDay());
        // The right column is as wide as the wider of date and badge, and the name gets what
        // remains.
        const double anchoDerecha = qMax(anchoEtiqueta, QFontMetricsF(fFecha).horizontalAdvance(fecha));
        const double derecha = caja.right() - 14;
        p.setFont(fFecha);
        p.setPen(QColor::fromRgba(T::dia));
        p.drawText(QRectF(derecha - anchoDerecha, caja.top() + 10, anchoDerecha, 20),
                   Qt::AlignRight | Qt::AlignVCenter, fecha);
        const QRectF pastilla(derecha - anchoEtiqueta, caja.top() + 34, anchoEtiqueta, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(pastilla, 10, 10);
        p.setFont(fEtiqueta);
        p.setPen(QColor::fromRgba(texto));
        p.drawText(pastilla, Qt::AlignCenter, etiqueta);

        // Centro: nombre y tipo.
        const double izquierda = cuadro.right() + 12;
        // Room left between the icon and the right column with 12 px gaps. In a tile 360 wide with
        // a right column of 70, derecha is 345.25 and izquierda 64.75, so the name gets 198.5. The
        // floor of 10 keeps the width positive in very narrow tiles.
        const double ancho = qMax(10.0, derecha - anchoDerecha - 12 - izquierda);
        const QFont fNombre = fuente(14, 700);
        p.setFont(fNombre);
        p.setPen(QColor::fromRgba(T::nombre));
        p.drawText(QRectF(izquierda, caja.top() + 11, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(fNombre).elidedText(_evento.tarjeta.nombre(), Qt::ElideRight, ancho));
        p.setFont(fuente(12, 500));
        p.setPen(color);
        p.drawText(QRectF(izquierda, caja.top() + 33, ancho, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   _evento.tipo == TipoVencimiento::garantia ? u"Fin de garantía"_s
                                                             : u"Fin de mantenimiento"_s);
    }

private:
    VencimientoEvent _evento;
    int _dias = 0;
};

// Un punto de la leyenda con su texto.
QWidget* leyendaDot(TipoVencimiento tipo, const QString& texto)
{
    // Created without a parent; it gets one when the legend layout joins the panel's layout.
    auto* w = new QWidget;
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    auto* punto = new QLabel;
    punto->setFixedSize(8, 8);
    // A radius of 4 on an 8 px square gives a full circle.
    punto->setStyleSheet(u"background: %1; border-radius: 4px;"_s.arg(colorTipo(tipo).name()));
    auto* rotulo = new QLabel(texto);
    rotulo->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(QColor::fromRgba(T::etiquetaFila).name()));
    fila->addWidget(punto);
    fila->addWidget(rotulo);
    return w;
}

// Icono y texto de la lista vacía.
class VacioCalendario : public QWidget
{
public:
    VacioCalendario(IconoMaterial icono, QString texto, QWidget* padre)
        : QWidget(padre), _icono(icono), _texto(std::move(texto))
    {
        // Tall enough for the icon, which ends at 72, and the text line, which ends at 104.
        setMinimumHeight(140);
        setAccessibleName(_texto);
    }
    const QString& texto() const { return _texto; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        _icono.pintar(p, QRectF(0, 16, width(), 56), 48, QColor::fromRgba(T::iconoVacio));
        p.setFont(fuente(14, 500));
        p.setPen(QColor::fromRgba(T::textoVacio));
        p.drawText(QRectF(0, 80, width(), 24), Qt::AlignCenter, _texto);
    }

private:
    IconoMaterial _icono;
    QString _texto;
};

// Panel blanco con las esquinas de abajo curvas y una sombra suave debajo.
class PanelCalendario : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The rectangle starts 30 px above the widget, so the upper corners of radius 24 fall
        // outside and the top edge looks straight. The 6 px left free at the bottom are room for
        // the shadow.
        const QRectF r = QRectF(rect()).adjusted(0, -30, 0, -6);
        // Three faint layers reach 4.5, 3 and 1.5 px below the panel. They overlap, so the shadow
        // is darkest next to the edge and fades downwards.
        for (int i = 3; i >= 1; --i) {
            QPainterPath sombra;
            sombra.addRoundedRect(r.adjusted(0, 0, 0, i * 1.5), 24, 24);
            p.fillPath(sombra, Tokens::conAlfa(T::negro, 0.025));
        }
        QPainterPath marco;
        marco.addRoundedRect(r, 24, 24);
        p.fillPath(marco, QColor::fromRgba(T::blanco));
    }
};

} // namespace CalendarioScreenInterno

// ---------------------------------------------------------------------------------------------------------
// MesCalendario

MesCalendario::MesCalendario(const EventosPorDia* eventos, QWidget* padre)
    : QWidget(padre), _eventos(eventos), _enfocado(Reloj::actual().ahora().date()),
      _anterior(new CalendarioScreenInterno::NavButton(IconoMaterial(0xe5cb), u"Mes anterior"_s, this)),
      _siguiente(new CalendarioScreenInterno::NavButton(IconoMaterial(0xe5cc), u"Mes siguiente"_s, this))
{
    // Without tracking, Qt sends move events only while a button is held, and the hover growth of
    // the dots would not work.
    setMouseTracking(true);
    _enfocado = qBound(primerDia(), _enfocado, ultimoDia());
    connect(_anterior, &QAbstractButton::clicked, this, [this] { moverMes(-1); });
    connect(_siguiente, &QAbstractButton::clicked, this, [this] { moverMes(1); });
    // Run once here so that both arrows start with the right enabled state.
    setEnfocado(_enfocado);
}

// Six week rows are reserved because a 31-day month that starts on a Saturday needs them: its last
// index is 6 + 30 = 36, in row 5. The height comes to 44 + 24 + 240 + 8 = 316.
QSize MesCalendario::sizeHint() const
{
    using namespace CalendarioScreenInterno;
    return QSize(360, qRound(altoCabecera + altoSemana + 6 * altoCelda + 8));
}

void MesCalendario::resizeEvent(QResizeEvent*)
{
    _anterior->move(4, 5);
    _siguiente->move(width() - 4 - _siguiente->width(), 5);
}

// Any date is accepted and pulled into the allowed range. An arrow is enabled only if its
// neighbouring month has a day in range: if the range ended on 31 December, the next arrow would
// go off in December, since 1 January lies beyond it. No signal is emitted, so callers can use
// this freely.
void MesCalendario::setEnfocado(const QDate& dia)
{
    _enfocado = qBound(primerDia(), dia, ultimoDia());
    const QDate primero(_enfocado.year(), _enfocado.month(), 1);
    _anterior->setEnabled(primero > primerDia());
    _siguiente->setEnabled(primero.addMonths(1) <= ultimoDia());
    update();
}

// Stores the choice and repaints, without a signal or a range check; the caller refreshes whatever
// depends on it.
void MesCalendario::setElegido(std::optional<QDate> dia)
{
    _elegido = dia;
    update();
}

// Works from the first of the month, so a focus on the 31st causes no trouble in shorter months.
// The lower limit is compared by month and not by day, which keeps a first month that is only
// partly in range reachable. Outside the limits nothing changes and nothing is emitted.
void MesCalendario::moverMes(int meses)
{
    const QDate primero = QDate(_enfocado.year(), _enfocado.month(), 1).addMonths(meses);
    if (primero < QDate(primerDia().year(), primerDia().month(), 1) || primero > ultimoDia())
        return;
    setEnfocado(primero);
    emit mesCambiado(primero);
}

// Gives the place of a day in the grid, or an empty rectangle if it is outside the focused month
// or the allowed range. Painting and hit testing both depend on this, so a day that is not drawn
// cannot be pressed.
QRectF MesCalendario::celda(const QDate& dia) const
{
    using namespace CalendarioScreenInterno;
    if (dia.year() != _enfocado.year() || dia.month() != _enfocado.month() || dia < primerDia() ||
        dia > ultimoDia())
        return {};
    const QDate primero(dia.year(), dia.month(), 1);
    // Qt: lunes 1 ... domingo 7; la semana empieza en domingo.
    const int desfase = primero.dayOfWeek() % 7;
    const int indice = desfase + dia.day() - 1;
    const int columna = indice % 7;
    const int fila = indice / 7;
    const double ancho = width() / 7.0;
    return QRectF(static_cast<double>(columna) * ancho,
                  altoCabecera + altoSemana + static_cast<double>(fila) * altoCelda, ancho, altoCelda);
}

// Tries the cell of each day in the month instead of inverting the grid formula, so the two cannot
// drift apart. An empty rectangle contains no point, which leaves out-of-range days unmatched; the
// title, the weekday row and blank cells give nullopt.
std::optional<QDate> MesCalendario::diaEn(const QPointF& punto) const
{
    const QDate primero(_enfocado.year(), _enfocado.month(), 1);
    for (int d = 0; d < primero.daysInMonth(); ++d) {
        const QDate dia = primero.addDays(d);
        if (celda(dia).contains(punto))
            return dia;
    }
    return std::nullopt;
}

// Returns the hover animation of a day, created on first use and then reused. Each day has its
// own, so one can shrink while the next one grows. They are children of the widget and stay in the
// map after the month changes.
Animacion* MesCalendario::crecimiento(const QDate& dia)
{
    auto it = _crecimientos.find(dia);
    if (it != _crecimientos.end())
        return it.value();
    auto* a = new Animacion(200ms, this);
    a->setCurva(Curva::salidaCubica());
    connect(a, &Animacion::cambiado, this, [this] { update(); });
    _crecimientos.insert(dia, a);
    return a;
}

void MesCalendario::setEncima(std::optional<QDate> dia)
{
    // Mouse moves inside the same cell stop here; otherwise each one would start the animation
    // again.
    if (dia == _encima)
        return;
    // The day being left must be sent back before _encima is overwritten, as its date is lost
    // afterwards. Days without events have no dots and get no animation.
    if (_encima && _eventos->contains(*_encima))
        crecimiento(*_encima)->atras();
    _encima = dia;
    if (_encima && _eventos->contains(*_encima))
        crecimiento(*_encima)->adelante();
    update();
}

void MesCalendario::mouseMoveEvent(QMouseEvent* evento)
{
    setEncima(diaEn(evento->position()));
}

// No move event arrives once the pointer is outside, so the last hovered day has to be released
// here.
void MesCalendario::leaveEvent(QEvent*)
{
    setEncima(std::nullopt);
}

void MesCalendario::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // The day is taken from where the button is released, not from where it was pressed.
    if (const auto dia = diaEn(evento->position()))
        emit diaPulsado(*dia);
}

void MesCalendario::paintEvent(QPaintEvent*)
{
    using namespace CalendarioScreenInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(fuente(16, 700));
    p.setPen(QColor::fromRgba(T::nombre));
    // The margins of 44 keep the title clear of the arrows, which take up 38 px on each side.
    p.drawText(QRectF(44, 0, width() - 88, altoCabecera), Qt::AlignCenter, formatearTitulo(_enfocado));

    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const double ancho = width() / 7.0;
    p.setFont(fuente(12, 600));
    p.setPen(QColor::fromRgba(T::diaSemana));
    for (int i = 0; i < 7; ++i) {
        // Qt numbers Monday 1 to Sunday 7, so the first column asks for 7 and the others use their
        // index.
        const int diaQt = i == 0 ? 7 : i; // domingo primero
        p.drawText(QRectF(i * ancho, altoCabecera, ancho, altoSemana), Qt::AlignCenter,
                   es.dayName(diaQt, QLocale::ShortFormat));
    }

    const QDate hoy = Reloj::actual().ahora().date();
    const QDate primero(_enfocado.year(), _enfocado.month(), 1);
    const QColor marca = QColor::fromRgba(T::marca);
    for (int d = 0; d < primero.daysInMonth(); ++d) {
        const QDate dia = primero.addDays(d);
        const QRectF r = celda(dia);
        // Days of this month outside the allowed range have no cell and stay blank.
        if (r.isEmpty())
            continue;
        const QRectF circulo(r.center().x() - 16, r.top() + 2, 32, 32);
        // An empty optional equals no date, so nothing is marked when there is no selection. The
        // selected look wins over the one for today, although today keeps its bold number either
        // way.
        const bool elegido = _elegido == dia;
        if (elegido) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(T::marca, 0.25));
            p.drawEllipse(circulo.translated(0, 2));
            p.setBrush(marca);
            p.drawEllipse(circulo);
        } else if (dia == hoy) {
            p.setPen(QPen(marca, 1.5));
            p.setBrush(Tokens::conAlfa(T::marca, 0.08));
            p.drawEllipse(circulo.adjusted(0.75, 0.75, -0.75, -0.75));
        }
        p.setFont(fuente(13.5, elegido || dia == hoy ? 700 : 400));
        p.setPen(elegido ? QColor::fromRgba(T::blanco) : dia == hoy ? marca : QColor::fromRgba(T::dia));
        p.drawText(circulo, Qt::AlignCenter, QString::number(dia.day()));

        const auto it = _eventos->constFind(dia);
        if (it == _eventos->constEnd())
            continue;
        int garantias = 0, mantenimientos = 0;
        for (const auto& e : it.value())
            (e.tipo == TipoVencimiento::garantia ? garantias : mantenimientos) += 1;
        // A day that was never hovered has no animation yet and counts as fully shrunk. The lookup
        // is const so that painting does not create one.
        const auto itA = _crecimientos.constFind(dia);
        const double g = itA == _crecimientos.constEnd() ? 0.0 : itA.value()->valorCurvado();
        // Grows from a 7 px dot to a pill whose full width depends on the digits it must hold.
        // With g at 1, one event gives 14, three give 20 and twelve give 24; with g at 0.5, one
        // event gives 10.5.
        const auto anchoPunto = [g](int n) {
            const double lleno = n >= 10 ? 24 : n >= 2 ? 20 : 14;
            return 7 + (lleno - 7) * g;
        };
        const double alto = 7 + 7 * g;
        const double anchoG = garantias ? anchoPunto(garantias) : 0;
        const double anchoM = mantenimientos ? anchoPunto(mantenimientos) : 0;
        // Both pills are centred as a group, with the gap of 3 counted only if both exist. Fully
        // grown, one warranty and three maintenances take 14 + 20 + 3 = 37.
        const double total = anchoG + anchoM + (garantias && mantenimientos ? 3 : 0);
        double x = r.center().x() - total / 2;
        // The lower edge stays 5 px above the bottom of the cell, so the pills grow upwards, over
        // the day's circle, which is already painted.
        const double y = r.bottom() - 5 - alto;
        // Draws one pill at x and then moves x past it, so the calls must run from left to right.
        const auto punto = [&](double w, int n, TipoVencimiento tipo) {
            const QRectF pr(x, y, w, alto);
            p.setPen(Qt::NoPen);
            p.setBrush(colorTipo(tipo));
            p.drawRoundedRect(pr, alto / 2, alto / 2);
            // A count of one is never written, and larger ones wait until the pill is more than
            // half grown and has room for the digits.
            if (n > 1 && g > 0.5) {
                p.setFont(fuente(9.5, 700));
                p.setPen(QColor::fromRgba(T::blanco));
                p.drawText(pr, Qt::AlignCenter, QString::number(n));
            }
            x += w + 3;
        };
        if (garantias)
            punto(anchoG, garantias, TipoVencimiento::garantia);
        if (mantenimientos)
            punto(anchoM, mantenimientos, TipoVencimiento::mantenimiento);
    }
}

// ---------------------------------------------------------------------------------------------------------
// CalendarioScreen

CalendarioScreen::CalendarioScreen(QList<Tarjeta> tarjetas, QWidget* padre)
    : QWidget(padre), _tarjetas(std::move(tarjetas)), _eventos(buildEventosMap(_tarjetas))
{
    using namespace CalendarioScreenInterno;
    setAutoFillBackground(false);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* panel = new PanelCalendario;
    auto* columnaPanel = new QVBoxLayout(panel);
    columnaPanel->setContentsMargins(16, 8, 16, 20);
    // The month keeps the address of _eventos, not a copy, and reads it when it paints and on
    // hover. The map therefore has to stay in place while the widget is in use.
    _mes = new MesCalendario(&_eventos);
    columnaPanel->addWidget(_mes, 0, Qt::AlignHCenter);
    _mes->setMinimumWidth(320);
    _mes->setMaximumWidth(560);
    // Fixed at the height for six weeks, so the legend and the list do not jump between shorter
    // and longer months.
    _mes->setFixedHeight(_mes->sizeHint().height());
    auto* leyenda = new QHBoxLayout;
    leyenda->setSpacing(28);
    leyenda->addStretch(1);
    leyenda->addWidget(leyendaDot(TipoVencimiento::garantia, u"Fin de garantía"_s));
    leyenda->addWidget(leyendaDot(TipoVencimiento::mantenimiento, u"Fin de mantenimiento"_s));
    leyenda->addStretch(1);
    columnaPanel->addLayout(leyenda);
    columna->addWidget(panel);

    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(18, 16, 18, 8);
    _encabezado = new QLabel(u"Próximos vencimientos"_s);
    _encabezado->setObjectName(u"encabezadoVencimientos"_s);
    _encabezado->setStyleSheet(
        u"font-size: 16px; font-weight: 700; color: %1;"_s.arg(QColor::fromRgba(T::nombre).name()));
    cabecera->addWidget(_encabezado, 1);
    // It adds no signals or slots, so it can live inside the function without Q_OBJECT. Both
    // overrides use the same font, which makes the measured width fit the painted text.
    class BotonTexto : public QAbstractButton
    {
    public:
        using QAbstractButton::QAbstractButton;
        QSize sizeHint() const override
        {
            return QSize(QFontMetrics(CalendarioScreenInterno::fuente(13, 600)).horizontalAdvance(text()) + 8,
                         28);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setFont(CalendarioScreenInterno::fuente(13, 600));
            p.setPen(QColor::fromRgba(TokensPlanificacion::marca));
            p.drawText(rect(), Qt::AlignCenter, text());
        }
    };
    _verTodos = new BotonTexto;
    _verTodos->setText(u"Ver todos"_s);
    _verTodos->setCursor(Qt::PointingHandCursor);
    _verTodos->hide();
    cabecera->addWidget(_verTodos);
    columna->addLayout(cabecera);

    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    _contenidoLista = new QWidget;
    area->viewport()->setAutoFillBackground(false);
    _lista = new QVBoxLayout(_contenidoLista);
    _lista->setContentsMargins(16, 0, 16, 24);
    _lista->setSpacing(8);
    AreaTransparente::ponerContenido(area, _contenidoLista);
    // The only item with stretch in the column: the list takes the spare height and scrolls, while
    // the calendar stays visible.
    columna->addWidget(area, 1);

    connect(_mes, &MesCalendario::diaPulsado, this, [this](QDate dia) { alPulsarDia(dia); });
    connect(_mes, &MesCalendario::mesCambiado, this, [this](QDate) { update(); });
    connect(_verTodos, &QAbstractButton::clicked, this, [this] {
        // setElegido notifies nobody, so the list has to be rebuilt by hand, and only after the
        // selection is cleared.
        _mes->setElegido(std::nullopt);
        reconstruirLista();
    });
    // The first fill comes last because it uses the month, the heading, the button and the list
    // layout created above.
    reconstruirLista();
}

QList<VencimientoEvent> CalendarioScreen::eventosDelDia(const QDate& dia) const
{
    // For a day missing from the map, value() returns an empty list and adds no entry.
    return _eventos.value(dia);
}

QList<VencimientoEvent> CalendarioScreen::eventosSeleccionados() const
{
    return _mes->elegido() ? eventosDelDia(*_mes->elegido()) : QList<VencimientoEvent>{};
}

QString CalendarioScreen::encabezado() const
{
    return _encabezado->text();
}

void CalendarioScreen::alPulsarDia(const QDate& dia)
{
    // Pressing the selected day again clears it: a first press on day 12 shows its expiries, a
    // second one brings back the upcoming list. A press on another day moves the selection
    // directly.
    _mes->setElegido(_mes->elegido() == dia ? std::nullopt : std::optional<QDate>(dia));
    _mes->setEnfocado(dia);
    reconstruirLista();
}

// Derives heading, button and tiles from the current selection, so it can be called at any time
// after a change. _listados keeps the events behind the tiles shown.
void CalendarioScreen::reconstruirLista()
{
    using namespace CalendarioScreenInterno;
    const bool conDia = _mes->elegido().has_value();
    _encabezado->setText(
        conDia ? QLocale(QLocale::Spanish, QLocale::Spain).toString(*_mes->elegido(), u"d MMMM yyyy"_s)
               : u"Próximos vencimientos"_s);
    _verTodos->setVisible(conDia);
    _listados = conDia ? eventosSeleccionados() : proximosVencimientos(_eventos, Reloj::actual().ahora());
    // takeAt hands over the layout item but not its widget, so both are deleted. The final stretch
    // has no widget, and deleting null does nothing. Deleting at once works because the callers
    // react to the month and the button, never to a tile being removed.
    while (auto* item = _lista->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // An empty result still gets a widget, with a message that tells a day without expiries from
    // having none ahead.
    if (_listados.isEmpty()) {
        _lista->addWidget(
            conDia ? new VacioCalendario(IconoMaterial(0xe615), u"Sin vencimientos este día"_s, nullptr)
                   : new VacioCalendario(IconoMaterial(0xe614), u"No hay vencimientos próximos"_s, nullptr));
    } else {
        for (const auto& e : _listados)
            _lista->addWidget(new VencimientoTile(e, nullptr));
    }
    // The loop above removed the old stretch too, so it is added again; it keeps a short list at
    // the top instead of spreading the tiles over the height.
    _lista->addStretch(1);
}
