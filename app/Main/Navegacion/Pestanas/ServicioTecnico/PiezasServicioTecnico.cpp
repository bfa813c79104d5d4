/*
 * Small custom-painted widgets for the technical service tab, plus the summary strings they show.
 * CabeceraFormulario copies what it needs from a published form in setFormulario, paints from
 * those copies and places a ChipColaborativo child beside its summary; the badge of
 * BotonBarraServicio takes its text from ResumenFormulario. The animated widgets share one
 * pattern: an Animacion child asks for a repaint whenever it changes, and paintEvent reads its
 * current value. The loading circle and the skeleton start their animation in showEvent, unless
 * animations are disabled, and stop it in hideEvent.
 */
#include "PiezasServicioTecnico.h"

#include "ServicioTecnicoController.h"
#include "TokensServicioTecnico.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace PiezasServicioTecnicoInterno {

// QColor::fromRgba keeps the alpha byte of the token; the QColor constructor that takes a QRgb
// ignores it and would paint a translucent tone as opaque.
QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

constexpr IconoMaterial personas{0xe7fb};

} // namespace PiezasServicioTecnicoInterno

// Only a count of exactly 1 takes the singular, so an empty form reads "0 secciones · 0 campos".
QString ResumenFormulario::deLista(const FormularioPublicado& f)
{
    const auto secciones = f.secciones.size();
    const int campos = ServicioTecnicoController::camposRellenables(f);
    return QString::number(secciones) + (secciones == 1 ? u" sección"_s : u" secciones"_s) + u" · "_s +
           QString::number(campos) + (campos == 1 ? u" campo"_s : u" campos"_s);
}

// The field count is present even when it is 0, while the mandatory count appears from 1 up and
// the PDF note depends on the form's flag. Five fields with one mandatory and no PDF give "5
// campos · 1 obligatorio".
QString ResumenFormulario::deCabecera(const FormularioPublicado& f)
{
    const int campos = ServicioTecnicoController::camposRellenables(f);
    const int obligatorios = ServicioTecnicoController::camposObligatorios(f);
    QString s = QString::number(campos) + (campos == 1 ? u" campo"_s : u" campos"_s);
    if (obligatorios >= 1)
        s += u" · "_s + QString::number(obligatorios) + u" obligatorio"_s +
             (obligatorios == 1 ? u""_s : u"s"_s);
    if (f.generarPdfAlEnviar)
        s += u" · genera PDF"_s;
    return s;
}

QString ResumenFormulario::textoInsignia(int pendientes)
{
    return pendientes >= 10 ? u"9+"_s : QString::number(pendientes);
}

// --- Chip colaborativo ---

ChipColaborativo::ChipColaborativo(bool compacto, QWidget* padre) : QWidget(padre), _compacto(compacto)
{
    setObjectName(u"chipColaborativo"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (compacto)
        setToolTip(u"Flujo colaborativo"_s);
    else
        setAccessibleName(u"Colaborativo"_s);
}

QSize ChipColaborativo::sizeHint() const
{
    if (_compacto)
        return {28, 22};
    // These terms repeat the positions used in paintEvent: 8 to the left of the icon, 16 of icon,
    // 4 of gap, the word, and 10 to the right. Font and gaps have to change in both places, or the
    // word no longer fits its box.
    const QFontMetrics m(Tokens::fuente(12, 600));
    return {8 + 16 + 4 + m.horizontalAdvance(u"Colaborativo"_s) + 10, 24};
}

void ChipColaborativo::paintEvent(QPaintEvent*)
{
    using namespace PiezasServicioTecnicoInterno;
    namespace T = TokensServicioTecnico;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fondo = color(T::colaborativo);
    fondo.setAlphaF(0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // Compact, the icon is centred: at the hinted 28 × 22 it sits at x = 6, y = 3. Otherwise it
    // starts at a fixed x = 8 and leaves the rest of the width to the word.
    const QRectF icono(_compacto ? (width() - 16) / 2.0 : 8, (height() - 16) / 2.0, 16, 16);
    personas.pintar(p, icono, 15, color(T::colaborativo));
    if (!_compacto) {
        p.setFont(Tokens::fuente(12, 600));
        p.setPen(color(T::colaborativo));
        p.drawText(QRectF(icono.right() + 4, 0, width() - icono.right() - 4, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, u"Colaborativo"_s);
    }
}

// --- Cabecera del formulario ---

CabeceraFormulario::CabeceraFormulario(QWidget* padre)
    : QWidget(padre), _fundido(new Animacion(std::chrono::milliseconds(240), this)),
      _chip(new ChipColaborativo(false, this))
{
    setObjectName(u"cabeceraFormulario"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Starting at 1 leaves the header at the end of its fade, so it is opaque until setFormulario
    // starts a new one.
    _fundido->setValor(1);
    _chip->hide();
    connect(_fundido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void CabeceraFormulario::setFormulario(const FormularioPublicado& f, IconoMaterial icono)
{
    // Compared before _id is overwritten. Setting the same form again refreshes its texts, icon
    // and chip without replaying the fade; a different id restarts it from 0.
    const bool otro = f.id != _id;
    _id = f.id;
    _nombre = f.nombre;
    _resumen = ResumenFormulario::deCabecera(f);
    _colaborativo = f.flujoColaborativo;
    _icono = icono;
    _chip->setVisible(_colaborativo);
    const QFontMetrics m(Tokens::fuente(13));
    // The chip is not in a layout, so it is placed by hand: 72 is where the summary text starts,
    // then its width and a gap of 10. A summary 200 px wide puts the chip at x = 282. The font
    // measured here has to be the one paintEvent uses for the summary, or the chip would overlap
    // it or drift away.
    _chip->move(72 + m.horizontalAdvance(_resumen) + 10, 40);
    if (otro)
        _fundido->adelante(0.0);
    update();
}

QSize CabeceraFormulario::sizeHint() const
{
    return {480, 72};
}

void CabeceraFormulario::paintEvent(QPaintEvent*)
{
    using namespace PiezasServicioTecnicoInterno;
    namespace T = TokensServicioTecnico;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so square, icon, name and summary fade together. The chip
    // paints itself as a child widget and is not affected by this painter.
    p.setOpacity(_fundido->valorCurvado());
    const QRectF cuadro(8, 12, 48, 48);
    p.setPen(Qt::NoPen);
    p.setBrush(color(T::acentoSuave));
    p.drawRoundedRect(cuadro, 12, 12);
    _icono.pintar(p, cuadro, 26, color(T::acento));
    const QFont fNombre = Tokens::fuente(18, 700);
    p.setFont(fNombre);
    p.setPen(color(T::titulo));
    const QFontMetrics mn(fNombre);
    // The 80 px taken off the width are the 72 to the left of the text and a margin of 8 to the
    // right. The same figure limits the elision, so a long name ends in an ellipsis inside its
    // rectangle.
    p.drawText(QRectF(72, 12, width() - 80, 26), Qt::AlignVCenter | Qt::AlignLeft,
               mn.elidedText(_nombre, Qt::ElideRight, width() - 80));
    p.setFont(Tokens::fuente(13));
    p.setPen(color(T::resumen));
    p.drawText(QRectF(72, 40, width() - 80, 24), Qt::AlignVCenter | Qt::AlignLeft, _resumen);
}

// --- Botón de la barra ---

BotonBarraServicio::BotonBarraServicio(IconoMaterial icono, const QString& ayuda, QWidget* padre)
    : QToolButton(padre), _icono(icono)
{
    setToolTip(ayuda);
    setAccessibleName(ayuda);
    setCursor(Qt::PointingHandCursor);
    // paintEvent replaces the style's drawing completely, but auto-raise still matters: with it
    // QToolButton repaints when the pointer enters or leaves, which is what makes the hover halo
    // appear and go away.
    setAutoRaise(true);
}

QSize BotonBarraServicio::sizeHint() const
{
    return {44, 44};
}

void BotonBarraServicio::setPendientes(int pendientes)
{
    if (pendientes == _pendientes)
        return;
    _pendientes = pendientes;
    update();
}

void BotonBarraServicio::paintEvent(QPaintEvent*)
{
    using namespace PiezasServicioTecnicoInterno;
    namespace T = TokensServicioTecnico;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown())
        BrandAppBar::pintarHaloBoton(p, *this);
    _icono.pintar(p, QRectF(rect()), 24, color(T::iconoBlanco));
    // Zero or a negative count paints no badge at all.
    if (_pendientes <= 0)
        return;
    const QString texto = ResumenFormulario::textoInsignia(_pendientes);
    const QFont f = Tokens::fuente(10, 700);
    // At least as wide as it is high (16), so one narrow digit gives a circle and longer text
    // stretches it into a pill. The badge grows to the left, because its right edge stays 2 px
    // from the button's.
    const qreal ancho = std::max<qreal>(16, QFontMetrics(f).horizontalAdvance(texto) + 8);
    const QRectF insignia(width() - ancho - 2, 2, ancho, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(color(T::insignia));
    p.drawRoundedRect(insignia, 8, 8);
    p.setFont(f);
    p.setPen(color(T::textoInsignia));
    p.drawText(insignia, Qt::AlignCenter, texto);
}

// --- Cargando ---

CargandoFormularios::CargandoFormularios(int lado, QWidget* padre)
    : QWidget(padre),
      _giro(new Animacion(std::chrono::milliseconds(static_cast<int>(IndicadorCircular::periodoMs)), this))
{
    setFixedSize(lado, lado);
    // The curve is linear because the indicator applies its own timing: paintEvent turns the
    // animation's value into milliseconds of the period, so 0.25 means a quarter of periodoMs.
    _giro->setCurva(Curva::lineal());
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void CargandoFormularios::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(3, 3, -3, -3);
    const QColor c = QColor::fromRgba(TokensServicioTecnico::acento);
    if (Movimiento::instancia().animacionesDesactivadas())
        IndicadorCircular::pintarQuieto(p, caja, 3, c);
    else
        IndicadorCircular::pintar(p, caja, 3, c, _giro->valor() * IndicadorCircular::periodoMs);
}

void CargandoFormularios::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!Movimiento::instancia().animacionesDesactivadas())
        _giro->repetir(false);
}

void CargandoFormularios::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // Without this the animation would go on asking for repaints of a widget nobody sees;
    // showEvent starts it again.
    _giro->detener();
}

// --- Esqueleto ---

EsqueletoLista::EsqueletoLista(QWidget* padre)
    : QWidget(padre), _latido(new Animacion(std::chrono::milliseconds(1100), this))
{
    setObjectName(u"esqueletoLista"_s);
    _latido->setCurva(Curva::entradaSalida());
    connect(_latido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

QSize EsqueletoLista::sizeHint() const
{
    return {280, 6 * 64};
}

//   ┌──┐ ██████████████         fila i: la barra de arriba ocupa 0,55 + 0,15 × (i mod 3)
//   └──┘ ███████                del ancho que queda junto al cuadrado
void EsqueletoLista::paintEvent(QPaintEvent*)
{
    namespace T = TokensServicioTecnico;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const float t = static_cast<float>(_latido->valorCurvado());
    const QColor a = QColor::fromRgba(T::esqueletoClaro);
    const QColor b = QColor::fromRgba(T::esqueletoOscuro);
    // Each channel is interpolated separately: t = 0 gives the light tone, t = 1 the dark one and
    // 0.5 the midpoint. All the rows share this colour, so they beat in unison.
    const QColor c =
        QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                         a.blueF() + (b.blueF() - a.blueF()) * t);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = 0; i < 6; ++i) {
        const double y = 8 + i * 64;
        p.drawRoundedRect(QRectF(12, y, 40, 40), 10, 10);
        // What is left after the margin of 12, the square of 40, the gap of 12 and the right
        // margin of 12. At the hinted width of 280 that is 204, so the upper bars measure about
        // 112, 143 and 173 px in turn and the lower ones about 71.
        const double resto = width() - 12 - 40 - 12 - 12;
        p.drawRoundedRect(QRectF(64, y + 6, resto * (0.55 + 0.15 * (i % 3)), 12), 6, 6);
        p.drawRoundedRect(QRectF(64, y + 26, resto * 0.35, 10), 5, 5);
    }
}

void EsqueletoLista::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // With animations disabled the beat never starts here, and the rows are painted with the tone
    // of whatever value the animation holds.
    if (!Movimiento::instancia().animacionesDesactivadas())
        _latido->repetir(true);
}

void EsqueletoLista::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    _latido->detener();
}
