/*
 * Builds the planning step of the installation wizard, with its dates, maintenance switch, state
 * banner and expiry rows, together with the date picker, the colour legend and the visible
 * controls step. The planning data lives in the wizard's state: widgets write to it through
 * callbacks and the resulting refresh comes back to PasoPlanificacion::refrescar, which pushes the
 * values into the widgets. That return path blocks the switches' signals, so a refresh does not
 * count as a user action. The banner and the date fields keep just what they need to paint, and
 * the expiry rows are replaced when their text changes.
 */
#include "PasoPlanificacion.h"

#include "BotonTarjetaForm.h"
#include "TarjetaFormController.h"
#include "TarjetaFormScreen.h"
#include "TokensAsistenteInstalacion.h"

#include "Kit/Asistente/PastillaAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Flotantes/BotonCerrarFlotante.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelector.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QTextCharFormat>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TokensAI = TokensAsistenteInstalacion;

namespace PasoPlanificacionInterno {

constexpr IconoMaterial iconoCalendario{0xebcc};
constexpr IconoMaterial iconoGarantia{0xef76};
constexpr IconoMaterial iconoRenovacion{0xef48};
constexpr IconoMaterial iconoMantenimiento{0xf10b};
constexpr IconoMaterial iconoVencimientos{0xea5c};
constexpr IconoMaterial iconoError{0xe000};
constexpr IconoMaterial iconoBanderaLlena{0xe153};
constexpr IconoMaterial iconoBanderaHueca{0xe16e};
constexpr IconoMaterial iconoInfo{0xe88e};
constexpr IconoMaterial iconoPaleta{0xe40a};
constexpr IconoMaterial iconoControles{0xe429};
// A partir de este ancho dentro de la tarjeta las dos fechas van una junto a la otra.
constexpr int anchoEnFila = 560;

// Plain text keeps characters such as angle brackets literal. The transparent background lets the
// painted card or band behind the label show through.
QLabel* rotulo(const QString& texto, double px, QRgb color, int peso = 400, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(px, peso));
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(Tokens::css(color)));
    return l;
}

// Setting a style sheet replaces the previous one whole, so the transparent background has to be
// repeated here along with the colour.
void colorear(QLabel* l, QRgb color)
{
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(Tokens::css(color)));
}

// Mixes each channel, alpha included, in a straight line: t = 0 gives a and t = 1 gives b. A
// channel going from 200 to 100 with t = 0.25 gives 175.
QRgb mezcla(QRgb a, QRgb b, double t)
{
    auto canal = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return qRgba(canal(qRed(a), qRed(b)), canal(qGreen(a), qGreen(b)), canal(qBlue(a), qBlue(b)),
                 canal(qAlpha(a), qAlpha(b)));
}

// Icono de Material que cambia de forma y de color.
class Glifo : public QWidget
{
public:
    Glifo(IconoMaterial icono, int px, QRgb color, QWidget* padre = nullptr)
        : QWidget(padre), _icono(icono), _px(px), _color(color)
    {
        setFixedSize(px, px);
        // Clicks pass through to the widget underneath. The date field depends on this, because it
        // listens on its whole zone and its icons cover part of it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Changes shape and colour together and asks for one repaint; the size stays as it was
    // constructed.
    void poner(IconoMaterial icono, QRgb color)
    {
        _icono = icono;
        _color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        _icono.pintar(p, QRectF(rect()), _px, QColor::fromRgba(_color));
    }

private:
    IconoMaterial _icono;
    int _px;
    QRgb _color;
};

// Cuadrado tintado de 40 px con un icono de 22 px.
class CuadroIcono : public QWidget
{
public:
    CuadroIcono(IconoMaterial icono, QWidget* padre = nullptr) : QWidget(padre), _icono(icono)
    {
        setFixedSize(40, 40);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Just the tint changes between the two states, brand colour when active and grey when not;
    // the icon itself is fixed.
    void poner(bool activo)
    {
        _activo = activo;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_activo ? Tokens::conAlfa(TokensAI::marca, 0.10) : Tokens::conAlfa(Tokens::negro, 0.04));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        _icono.pintar(p, QRectF(rect()), 22,
                      QColor::fromRgba(_activo ? TokensAI::marca : TokensAI::interruptorApagado));
    }

private:
    IconoMaterial _icono;
    bool _activo = false;
};

// Botón redondo con un icono, del color dado.
class BotonIcono : public QAbstractButton
{
public:
    BotonIcono(IconoMaterial icono, int px, QWidget* padre = nullptr) : QAbstractButton(padre), _icono(icono)
    {
        // The 12 extra pixels leave 6 around the icon for the hover disc, so an icon of 20 px
        // gives a button of 32.
        setFixedSize(px + 12, px + 12);
        _px = px;
        setCursor(Qt::PointingHandCursor);
    }
    void setColor(QRgb color)
    {
        _color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The disc depends on underMouse, which is why the enter and leave handlers below ask for
        // a repaint.
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(_color, 0.10));
            p.drawEllipse(QRectF(rect()));
        }
        _icono.pintar(p, QRectF(rect()), _px, QColor::fromRgba(_color));
    }
    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        update();
    }

private:
    IconoMaterial _icono;
    int _px;
    QRgb _color = TokensAI::sinEstado;
};

// Una fila de la leyenda: caja del claro de la clave con su borde, punto, título y descripción.
class FilaLeyenda : public QWidget
{
public:
    FilaLeyenda(const QString& clave, const QString& titulo, const QString& descripcion)
    {
        // The colours come from the same function the banner uses, so the legend cannot drift from
        // what the banner shows.
        std::tie(_fuerte, _claro) = BannerEstadoTarjetaForm::coloresClave(clave);
        setObjectName(u"leyenda"_s + clave);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(14, 10, 14, 10);
        h->setSpacing(12);
        auto* punto = new QWidget(this);
        punto->setFixedSize(10, 10);
        punto->setStyleSheet(u"background: %1; border-radius: 5px;"_s.arg(Tokens::css(_fuerte)));
        h->addWidget(punto, 0, Qt::AlignVCenter);
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        col->addWidget(rotulo(titulo, 13, _fuerte, 600, this));
        auto* d = rotulo(descripcion, 12, TokensAI::descripcionLeyenda, 400, this);
        // A description that wraps makes the row's height depend on its width, which
        // mostrarLeyendaColores takes into account when it sizes the dialog.
        d->setWordWrap(true);
        col->addWidget(d);
        h->addLayout(col, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Tokens::conAlfa(_fuerte, 0.28), 1));
        p.setBrush(QColor::fromRgba(_claro));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    QRgb _fuerte;
    QRgb _claro;
};

//   ┌ banda roja: paleta | "Leyenda de colores" | ✕ ┐
//   ├ cuatro filas, una por clave                    ┤
//   └────────────────────────────────────────────────┘
class LeyendaColores : public QWidget
{
public:
    LeyendaColores()
    {
        setObjectName(u"leyendaColores"_s);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        // This widget just reserves the space and holds the title; the red is painted by
        // paintEvent below. Its height of 58 must match the one used there.
        auto* banda = new QWidget(this);
        banda->setFixedHeight(58);
        auto* hb = new QHBoxLayout(banda);
        hb->setContentsMargins(20, 0, 10, 0);
        hb->setSpacing(10);
        hb->addWidget(new Glifo(iconoPaleta, 22, TokensAI::blanco, banda));
        hb->addWidget(rotulo(u"Leyenda de colores"_s, 17, TokensAI::blanco, 600, banda), 1);
        // Closing goes through Dialogos, which ends the wait in mostrarLeyendaColores.
        auto* cerrar = new BotonCerrarFlotante([this] { Dialogos::cerrar(this); }, banda);
        hb->addWidget(cerrar);
        col->addWidget(banda);
        auto* filas = new QVBoxLayout;
        filas->setContentsMargins(18, 18, 18, 20);
        filas->setSpacing(10);
        // The first argument is the key that coloresClave looks up, so it has to be spelled as
        // there; another word would give the fallback colours.
        filas->addWidget(new FilaLeyenda(u"Verde"_s, u"Garantía + Mantenimiento"_s,
                                         u"Garantía y mantenimiento activos."_s));
        filas->addWidget(
            new FilaLeyenda(u"Amarillo"_s, u"Solo garantía"_s, u"Garantía activa sin mantenimiento."_s));
        filas->addWidget(
            new FilaLeyenda(u"Azul"_s, u"Solo mantenimiento"_s, u"Mantenimiento activo sin garantía."_s));
        filas->addWidget(new FilaLeyenda(u"Rojo"_s, u"Sin cobertura"_s, u"Sin garantía ni mantenimiento."_s));
        col->addLayout(filas);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 20, 20);
        // The clip rounds the corners of both rectangles drawn after it, the white body and the
        // red band, so it has to be set before them.
        p.setClipPath(forma);
        p.fillRect(rect(), QColor::fromRgba(TokensAI::blanco));
        p.fillRect(QRect(0, 0, width(), 58), QColor::fromRgba(TokensAI::marca));
    }
};

} // namespace PasoPlanificacionInterno

// ── Interruptor ───────────────────────────────────────────────────────────────────────────────────────

InterruptorTarjetaForm::InterruptorTarjetaForm(QRgb colorEncendido, double escala, QWidget* padre)
    : QAbstractButton(padre), _color(colorEncendido), _escala(escala)
{
    // Being checkable, the button emits toggled on a click and also when code calls setChecked
    // with a new value. Code that copies the state into it therefore blocks its signals.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

// The base size is 40 by 22, and the scale applies to both sides with rounding: 0.7 gives 28 by
// 15.
QSize InterruptorTarjetaForm::sizeHint() const
{
    return QSize(qRound(40 * _escala), qRound(22 * _escala));
}

void InterruptorTarjetaForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r(rect());
    const double radio = r.height() / 2;
    p.setBrush(isChecked() ? QColor::fromRgba(_color) : Tokens::conAlfa(TokensAI::interruptorApagado, 0.4));
    p.drawRoundedRect(r, radio, radio);
    const double margen = 2 * _escala;
    const double lado = r.height() - 2 * margen;
    // At scale 1 the margin is 2 and the knob 18, so the knob starts at 2 when off and at 40 - 2 -
    // 18 = 20 when on. It jumps between both places without animation.
    const double x = isChecked() ? r.width() - margen - lado : margen;
    p.setBrush(QColor::fromRgba(TokensAI::blanco));
    p.drawEllipse(QRectF(x, margen, lado, lado));
}

// ── Banda del estado ──────────────────────────────────────────────────────────────────────────────────

std::pair<QRgb, QRgb> BannerEstadoTarjetaForm::coloresClave(const QString& clave)
{
    if (clave == u"Verde"_s)
        return {TokensAI::verde, TokensAI::verdeClaro};
    if (clave == u"Amarillo"_s)
        return {TokensAI::amarillo, TokensAI::amarilloClaro};
    if (clave == u"Azul"_s)
        return {TokensAI::azul, TokensAI::azulClaro};
    if (clave == u"Rojo"_s)
        return {TokensAI::rojo, TokensAI::rojoClaro};
    // An unknown key still gets a pair of colours, so callers have no error case to handle. The
    // first of the pair is the strong colour for text and border, the second the light one for the
    // background.
    return {TokensAI::baja, TokensAI::otroClaro};
}

// The large form has a heading over the text and the compact one does not. Both start in the
// neutral colours with no state, and actualizar supplies the text.
BannerEstadoTarjetaForm::BannerEstadoTarjetaForm(bool grande, std::function<void()> alLeyenda, QWidget* padre)
    : QWidget(padre), _grande(grande), _fuerte(TokensAI::sinEstado), _claro(TokensAI::sinEstadoClaro),
      _fuerteDesde(_fuerte), _claroDesde(_claro), _cambio(new Animacion(350ms, this))
{
    using namespace PasoPlanificacionInterno;
    setObjectName(grande ? u"bannerEstado"_s : u"bannerEstadoCompacto"_s);
    _cambio->setCurva(Curva::salidaCubica());
    // At rest the animation stands at its end, so the first paint shows the target colours and the
    // first change fades from them.
    _cambio->setValor(1);
    connect(_cambio, &Animacion::cambiado, this, [this] { update(); });
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(grande ? 16 : 12, grande ? 14 : 10, grande ? 8 : 6, grande ? 14 : 10);
    h->setSpacing(grande ? 12 : 10);
    auto* bandera = new Glifo(iconoBanderaHueca, grande ? 22 : 18, _fuerte, this);
    _bandera = bandera;
    h->addWidget(bandera, 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    // The heading exists just in the large form, which is why actualizar tests _titulo before
    // giving it a colour.
    if (grande) {
        _titulo = rotulo(u"ESTADO PREVISTO"_s, 10, _fuerte, 700, this);
        QFont f = _titulo->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
        _titulo->setFont(f);
        col->addWidget(_titulo);
    }
    _texto = rotulo(QString(), grande ? 14.5 : 13, _fuerte, 600, this);
    _texto->setObjectName(u"textoEstado"_s);
    _texto->setWordWrap(true);
    col->addWidget(_texto);
    h->addLayout(col, 1);
    auto* leyenda = new BotonIcono(iconoInfo, grande ? 20 : 18, this);
    leyenda->setObjectName(u"botonLeyenda"_s);
    leyenda->setToolTip(u"Leyenda de colores"_s);
    // The callback is copied into the connection and may be empty, in which case the button does
    // nothing.
    connect(leyenda, &QAbstractButton::clicked, this, [alLeyenda] {
        if (alLeyenda)
            alLeyenda();
    });
    _leyenda = leyenda;
    h->addWidget(leyenda, 0, Qt::AlignVCenter);
}

// Shows the calculated state, or without one a neutral hint that depends on whether the start date
// is marked as pending. Text and icon change at once, while background and border fade.
void BannerEstadoTarjetaForm::actualizar(const std::optional<EstadoTarjetaForm::Preview>& preview,
                                         bool puestaPendiente)
{
    using namespace PasoPlanificacionInterno;
    QRgb fuerte = TokensAI::sinEstado;
    QRgb claro = TokensAI::sinEstadoClaro;
    QString texto = puestaPendiente ? u"Puesta en marcha pendiente de asignar"_s
                                    : u"Elige la puesta en marcha para ver el estado"_s;
    if (preview) {
        std::tie(fuerte, claro) = coloresClave(preview->clave);
        texto = preview->texto;
    }
    _conEstado = preview.has_value();
    _texto->setText(texto);
    // The casts hold because the constructor stored exactly these two types in the members.
    // Replacing either widget means changing its cast too.
    static_cast<Glifo*>(_bandera)->poner(_conEstado ? iconoBanderaLlena : iconoBanderaHueca, fuerte);
    static_cast<BotonIcono*>(_leyenda)->setColor(fuerte);
    // Most refreshes keep the same colours; leaving here avoids restarting the fade each time.
    // Text and icon are already up to date at this point.
    if (fuerte == _fuerte && claro == _claro)
        return;
    // The new fade starts from the colour visible now, so a change in the middle of another does
    // not jump. If a channel was halfway from 0 to 100, the next fade leaves from 50. This must be
    // worked out before _fuerte and _claro are overwritten, since they are the end of the fade in
    // progress.
    const double t = _cambio->valorCurvado();
    _fuerteDesde = mezcla(_fuerteDesde, _fuerte, t);
    _claroDesde = mezcla(_claroDesde, _claro, t);
    _fuerte = fuerte;
    _claro = claro;
    colorear(_texto, fuerte);
    if (_titulo)
        _titulo->setStyleSheet(
            u"color: %1; background: transparent;"_s.arg(Tokens::css(Tokens::conAlfa(fuerte, 0.8).rgba())));
    // Restarts from 0, where paintEvent yields exactly the starting colours just stored.
    _cambio->adelante(0.0);
}

QString BannerEstadoTarjetaForm::texto() const
{
    return _texto->text();
}

void BannerEstadoTarjetaForm::paintEvent(QPaintEvent*)
{
    using PasoPlanificacionInterno::mezcla;
    // The same mix as in actualizar, worked out on each frame; the animation's signal asks for the
    // repaint.
    const double t = _cambio->valorCurvado();
    const QRgb fuerte = mezcla(_fuerteDesde, _fuerte, t);
    const QRgb claro = mezcla(_claroDesde, _claro, t);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Tokens::conAlfa(fuerte, 0.3), 1));
    p.setBrush(QColor::fromRgba(claro));
    const double radio = _grande ? 14 : 10;
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radio, radio);
}

// ── Campo de fecha ────────────────────────────────────────────────────────────────────────────────────

CampoFechaTarjetaForm::CampoFechaTarjetaForm(QString etiqueta, QString pista, IconoMaterial icono,
                                             std::function<void()> alElegir,
                                             std::function<void(bool)> alPendiente, QWidget* padre)
    : QWidget(padre), _pista(std::move(pista)), _icono(icono), _alElegir(std::move(alElegir))
{
    using namespace PasoPlanificacionInterno;
    auto* col = new QVBoxLayout(this);
    // One pixel on each side keeps the children off the border that paintEvent draws on this
    // widget.
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(0);
    _zona = new QWidget(this);
    _zona->setObjectName(u"zonaFecha"_s);
    // The zone is a plain widget, so its clicks are picked up by the filter in eventFilter. The
    // switch lies outside it and does not open the calendar.
    _zona->installEventFilter(this);
    auto* h = new QHBoxLayout(_zona);
    h->setContentsMargins(12, 12, 12, 10);
    h->setSpacing(12);
    _cuadro = new CuadroIcono(icono, _zona);
    h->addWidget(_cuadro, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(rotulo(etiqueta, 12, TokensAI::etiquetaCampo, 600, _zona));
    _valor = rotulo(QString(), 15, TokensAI::textoCampo, 600, _zona);
    _valor->setObjectName(u"valorFecha"_s);
    textos->addWidget(_valor);
    _textoPista = rotulo(_pista, 11, TokensAI::textoExplicacion, 400, _zona);
    textos->addWidget(_textoPista);
    h->addLayout(textos, 1);
    auto* calendario = new Glifo(iconoCalendario, 20, TokensAI::fechaSinElegir, _zona);
    _calendario = calendario;
    h->addWidget(calendario, 0, Qt::AlignVCenter);
    col->addWidget(_zona);
    auto* divisor = new QWidget(this);
    divisor->setFixedHeight(1);
    divisor->setStyleSheet(u"background: %1;"_s.arg(Tokens::css(TokensAI::divisorFecha)));
    col->addWidget(divisor);
    auto* pie = new QHBoxLayout;
    pie->setContentsMargins(12, 6, 12, 8);
    pie->setSpacing(8);
    _interruptor = new InterruptorTarjetaForm(TokensAI::interruptorApagado, 0.7, this);
    _interruptor->setObjectName(u"interruptorPendiente"_s);
    // Reports the user's change to the owner, who stores it and calls actualizar; the field does
    // not alter its own look here.
    connect(_interruptor, &QAbstractButton::toggled, this, [alPendiente](bool si) {
        if (alPendiente)
            alPendiente(si);
    });
    pie->addWidget(_interruptor);
    pie->addWidget(rotulo(u"Pendiente de asignar"_s, 12.5, TokensAI::etiquetaCampo, 500, this), 1);
    col->addLayout(pie);
    // Leaves the field in a consistent state, with no date and not pending, before the owner
    // supplies its data.
    actualizar(std::nullopt, false);
}

// Redraws the field from the two values it is given. Pending wins over the date: a date that is
// still stored is not displayed while the mark is on.
void CampoFechaTarjetaForm::actualizar(const std::optional<QDateTime>& fecha, bool pendiente)
{
    using namespace PasoPlanificacionInterno;
    _pendiente = pendiente;
    _usable = fecha.has_value() && !pendiente;
    {
        // Without the blocker, setChecked would emit toggled, which calls the owner's callback and
        // sets off another refresh in the middle of this one.
        const QSignalBlocker bloqueo(_interruptor);
        _interruptor->setChecked(pendiente);
    }
    // The heavier weight is kept for a real date on display; the pending text and the placeholder
    // use 400.
    QFont f = Tokens::fuente(15, pendiente || !fecha ? 400 : 600, 0, pendiente);
    _valor->setFont(f);
    if (pendiente) {
        _valor->setText(u"Pendiente de asignar"_s);
        colorear(_valor, TokensAI::textoExplicacion);
    } else {
        _valor->setText(EstadoTarjetaForm::mostrarFecha(fecha));
        colorear(_valor, fecha ? TokensAI::textoCampo : TokensAI::fechaSinElegir);
    }
    // The hint goes away when it is empty and also while pending, when its period has no date to
    // count from.
    _textoPista->setVisible(!_pista.isEmpty() && !pendiente);
    _calendario->setVisible(!pendiente);
    static_cast<Glifo*>(_calendario)
        ->poner(iconoCalendario, _usable ? TokensAI::marca : TokensAI::fechaSinElegir);
    static_cast<CuadroIcono*>(_cuadro)->poner(_usable);
    // The arrow cursor matches eventFilter, which ignores clicks while pending.
    _zona->setCursor(pendiente ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QString CampoFechaTarjetaForm::textoValor() const
{
    return _valor->text();
}

bool CampoFechaTarjetaForm::pistaVisible() const
{
    // Asks whether the label was hidden explicitly. isVisible would also be false while the window
    // has not been shown, so the answer would depend on more than the field.
    return !_textoPista->isHidden();
}

bool CampoFechaTarjetaForm::calendarioVisible() const
{
    return !_calendario->isHidden();
}

bool CampoFechaTarjetaForm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _zona && evento->type() == QEvent::MouseButtonRelease) {
        // Opens on release and with the pointer still inside, so pressing and dragging out
        // cancels. The event is not consumed and continues to the zone.
        auto* e = static_cast<QMouseEvent*>(evento);
        if (e->button() == Qt::LeftButton && _zona->rect().contains(e->position().toPoint()) && !_pendiente &&
            _alElegir)
            _alElegir();
    }
    return QWidget::eventFilter(objeto, evento);
}

void CampoFechaTarjetaForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(
        _usable ? Tokens::conAlfa(TokensAI::marca, 0.25) : Tokens::conAlfa(TokensAI::bordeApagado, 0.06), 1));
    p.setBrush(QColor::fromRgba(TokensAI::blanco));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ── Vencimientos ──────────────────────────────────────────────────────────────────────────────────────

PlazoTarjetaForm::PlazoTarjetaForm(IconoMaterial icono, QString etiqueta, EstadoTarjetaForm::Plazo plazo,
                                   QWidget* padre)
    : QWidget(padre), _plazo(std::move(plazo)), _etiqueta(std::move(etiqueta))
{
    using namespace PasoPlanificacionInterno;
    // A row is built from one calculated term and has no way to update it, so new data means a new
    // row.
    setObjectName(u"plazo"_s);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(14, 10, 14, 10);
    h->setSpacing(12);
    h->addWidget(new Glifo(icono, 18, TokensAI::textoExplicacion, this), 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(rotulo(_etiqueta, 12, TokensAI::textoExplicacion, 600, this));
    col->addWidget(rotulo(EstadoTarjetaForm::mostrarFecha(_plazo.fin), 14, TokensAI::textoCampo, 400, this));
    h->addLayout(col, 1);
    // An expired term shows how long ago in plain text beside a red badge; a current one puts the
    // remaining days in a green badge.
    if (_plazo.vencido) {
        auto* hace = rotulo(_plazo.textoDias(), 11.5, TokensAI::textoExplicacion, 400, this);
        hace->setObjectName(u"haceDias"_s);
        h->addWidget(hace, 0, Qt::AlignVCenter);
        h->addWidget(new PastillaAsistente(u"Vencido"_s, QColor::fromRgba(TokensAI::rojo), this), 0,
                     Qt::AlignVCenter);
    } else {
        auto* dias = new PastillaAsistente(_plazo.textoDias(), QColor::fromRgba(TokensAI::verde), this);
        dias->setObjectName(u"diasRestantes"_s);
        h->addWidget(dias, 0, Qt::AlignVCenter);
    }
}

void PlazoTarjetaForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TokensAI::bordeCampo), 1));
    p.setBrush(QColor::fromRgba(TokensAI::fondoPlazo));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// Returns up to two rows, guarantee first, and leaves out a term that has no end date. The widgets
// have no parent, so the caller must place them in a layout or delete them. Both terms are
// measured against the same instant.
QList<QWidget*> plazosTarjetaForm(const EstadoTarjetaForm& estado, const QDateTime& ahora)
{
    using namespace PasoPlanificacionInterno;
    QList<QWidget*> r;
    if (const auto fin = estado.finGarantia())
        r.append(
            new PlazoTarjetaForm(iconoGarantia, u"Fin de garantía"_s, EstadoTarjetaForm::plazo(*fin, ahora)));
    if (const auto fin = estado.finMantenimiento())
        r.append(new PlazoTarjetaForm(iconoRenovacion, u"Fin de mantenimiento"_s,
                                      EstadoTarjetaForm::plazo(*fin, ahora)));
    return r;
}

// ── Calendario ────────────────────────────────────────────────────────────────────────────────────────

SelectorFechaDialog::SelectorFechaDialog(QDate inicial, QWidget* padre) : QWidget(padre)
{
    using namespace PasoPlanificacionInterno;
    setObjectName(u"selectorFecha"_s);
    setFixedWidth(340);
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(0);
    auto* banda = new QWidget(this);
    // The band's red comes from paintEvent, which fills the top 84 pixels; both numbers must
    // change together.
    banda->setFixedHeight(84);
    auto* vb = new QVBoxLayout(banda);
    vb->setContentsMargins(22, 14, 22, 14);
    vb->setSpacing(4);
    vb->addWidget(rotulo(u"Seleccionar fecha"_s, 12, TokensAI::subtituloBanda, 500, banda));
    _elegida = rotulo(QString(), 24, TokensAI::blanco, 600, banda);
    vb->addWidget(_elegida);
    col->addWidget(banda);

    _calendario = new QCalendarWidget(this);
    _calendario->setLocale(es);
    _calendario->setFirstDayOfWeek(Qt::Monday);
    _calendario->setGridVisible(false);
    _calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    _calendario->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    _calendario->setDateRange(fechaMinima(), fechaMaxima());
    // The starting date is brought into the permitted range, so a date earlier than the minimum
    // opens the calendar on the minimum.
    _calendario->setSelectedDate(std::clamp(inicial, fechaMinima(), fechaMaxima()));
    QPalette pal = _calendario->palette();
    pal.setColor(QPalette::Highlight, QColor::fromRgba(TokensAI::marca));
    pal.setColor(QPalette::HighlightedText, QColor::fromRgba(TokensAI::blanco));
    pal.setColor(QPalette::Base, QColor::fromRgba(TokensAI::blanco));
    pal.setColor(QPalette::AlternateBase, QColor::fromRgba(TokensAI::blanco));
    pal.setColor(QPalette::Window, QColor::fromRgba(TokensAI::blanco));
    pal.setColor(QPalette::Text, QColor::fromRgba(TokensAI::textoCampo));
    pal.setColor(QPalette::ButtonText, QColor::fromRgba(TokensAI::textoCampo));
    pal.setColor(QPalette::Button, QColor::fromRgba(TokensAI::blanco));
    _calendario->setPalette(pal);
    // QCalendarWidget paints weekends in red by default; this gives them the colour of the other
    // days.
    QTextCharFormat finDeSemana;
    finDeSemana.setForeground(QColor::fromRgba(TokensAI::textoCampo));
    _calendario->setWeekdayTextFormat(Qt::Saturday, finDeSemana);
    _calendario->setWeekdayTextFormat(Qt::Sunday, finDeSemana);
    QTextCharFormat cabecera;
    cabecera.setForeground(QColor::fromRgba(TokensAI::textoExplicacion));
    _calendario->setHeaderTextFormat(cabecera);
    _calendario->setStyleSheet(
        u"QWidget#qt_calendar_navigationbar { background: %1; }"
        "QToolButton { color: %2; background: transparent; border: none; font-weight: 600; padding: 4px; }"
        "QToolButton:hover { background: %3; border-radius: 8px; }"
        "QToolButton::menu-indicator { image: none; }"
        "QAbstractItemView { selection-background-color: %4; selection-color: %1; }"_s.arg(
            Tokens::css(TokensAI::blanco), Tokens::css(TokensAI::textoCampo),
            Tokens::css(TokensAI::fondoCampo), Tokens::css(TokensAI::marca)));
    auto* cc = new QVBoxLayout;
    cc->setContentsMargins(10, 8, 10, 4);
    cc->addWidget(_calendario);
    col->addLayout(cc);
    // The Spanish locale writes day names in lower case, so the first letter is raised: "lun, 3
    // mar" becomes "Lun, 3 mar". The empty check protects at(0). The locale is captured by value
    // because the lambda stays connected after the constructor ends.
    auto actualizarElegida = [this, es] {
        const QString t = es.toString(_calendario->selectedDate(), u"ddd, d MMM yyyy"_s);
        _elegida->setText(t.isEmpty() ? t : t.at(0).toUpper() + t.mid(1));
    };
    // Called by hand once because the selection was set before the connection existed, so no
    // signal would fill in the title.
    actualizarElegida();
    connect(_calendario, &QCalendarWidget::selectionChanged, this, actualizarElegida);
    // Activating a day, by double click or Enter, accepts it directly without going through the
    // button.
    connect(_calendario, &QCalendarWidget::activated, this,
            [this](QDate d) { Dialogos::cerrar(this, QVariant(d)); });

    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(16, 4, 16, 0);
    botones->setSpacing(8);
    botones->addStretch(1);
    auto* cancelar = new BotonTarjetaForm(u"Cancelar"_s, IconoMaterial(), BotonTarjetaForm::Estilo::texto,
                                          TokensAI::marca, this);
    cancelar->setObjectName(u"cancelarSelectorFecha"_s);
    // Closes without a value, which is what tells the caller that no date was chosen.
    connect(cancelar, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this); });
    botones->addWidget(cancelar);
    auto* aceptar = new BotonTarjetaForm(u"Aceptar"_s, IconoMaterial(), BotonTarjetaForm::Estilo::texto,
                                         TokensAI::marca, this);
    aceptar->setObjectName(u"aceptarSelectorFecha"_s);
    connect(aceptar, &QAbstractButton::clicked, this,
            [this] { Dialogos::cerrar(this, QVariant(_calendario->selectedDate())); });
    _aceptar = aceptar;
    botones->addWidget(aceptar);
    col->addLayout(botones);
}

void SelectorFechaDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 20, 20);
    // Rounds the corners of the white background and the band together, as neither rectangle has
    // rounded corners of its own.
    p.setClipPath(forma);
    p.fillRect(rect(), QColor::fromRgba(TokensAI::blanco));
    p.fillRect(QRect(0, 0, width(), 84), QColor::fromRgba(TokensAI::marca));
}

void SelectorFechaDialog::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Las flechas mueven el día elegido e Intro lo acepta desde el primer momento.
    _calendario->setFocus(Qt::PopupFocusReason);
}

// Shows the picker and resumes when it closes. An empty result means it was closed without a date,
// and callers should then keep the one they had.
QCoro::Task<std::optional<QDate>> SelectorFechaDialog::elegirEn(QWidget* contexto, QDate inicial)
{
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.cerrarAlPulsarFuera = true;
    // Created without a parent and handed to Dialogos, which shows it over the context.
    auto* dialogo = new SelectorFechaDialog(inicial);
    co_return co_await Dialogos::mostrarComo<QDate>(contexto, dialogo, opciones, true);
}

// Shows the legend and ends when it is closed; there is no value to return.
QCoro::Task<> mostrarLeyendaColores(QWidget* contexto)
{
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.cerrarAlPulsarFuera = true;
    auto* leyenda = new PasoPlanificacionInterno::LeyendaColores;
    // The size is worked out from the navigator's own size. If there is none for this context, the
    // options keep their default size.
    if (Navegador* n = Navegador::raizDe(contexto)) {
        // At most 440 wide with 24 free on each side: a navigator of 400 gives 352, and one of
        // 1000 gives 440.
        const int ancho = std::min(440, n->width() - 48);
        // The height follows from the chosen width because the descriptions wrap. If the layout
        // gives no height for that width, the size hint is used; in both cases 80 px of the
        // navigator stay free.
        opciones.tamano =
            QSize(ancho, std::min(leyenda->heightForWidth(ancho) > 0 ? leyenda->heightForWidth(ancho)
                                                                     : leyenda->sizeHint().height(),
                                  n->height() - 80));
    }
    co_await Dialogos::mostrar(contexto, leyenda, opciones, true);
}

// ── Paso de planificación ─────────────────────────────────────────────────────────────────────────────

PasoPlanificacion::PasoPlanificacion(TarjetaFormScreen* a) : PasoTarjetaWidget(a, Paso::planificacion)
{
    using namespace PasoPlanificacionInterno;
    // The callbacks here hold the wizard as a plain pointer, so it has to outlive this step and
    // its widgets.
    _banner = new BannerEstadoTarjetaForm(true, [a] { a->mostrarLeyenda(); });
    columna()->addWidget(_banner);

    _campos = new QWidget;
    _capaCampos = new QBoxLayout(QBoxLayout::LeftToRight, _campos);
    _capaCampos->setContentsMargins(0, 0, 0, 0);
    _capaCampos->setSpacing(10);
    // The first callback passes a setter and the current date to the wizard's picker; the second
    // stores the pending mark. The mark does not erase the date, so removing it brings back the
    // date chosen before.
    _puesta = new CampoFechaTarjetaForm(
        u"Puesta en marcha"_s, u"Garantía de 2 años"_s, iconoGarantia,
        [a] {
            a->seleccionarFecha([a](QDateTime d) { a->estado().puestaEnMarcha = d; },
                                a->estado().puestaEnMarcha);
        },
        [a](bool si) {
            a->estado().puestaEnMarchaPendiente = si;
            a->refrescar();
        });
    _puesta->setObjectName(u"campoPuestaEnMarcha"_s);
    // Works like the field above but on the renewal date and its own mark, so one can be pending
    // while the other has a date.
    _renovacion = new CampoFechaTarjetaForm(
        u"Renovación mantenimiento"_s, u"Vigencia de 1 año"_s, iconoRenovacion,
        [a] {
            a->seleccionarFecha([a](QDateTime d) { a->estado().renovacion = d; }, a->estado().renovacion);
        },
        [a](bool si) {
            a->estado().renovacionPendiente = si;
            a->refrescar();
        });
    _renovacion->setObjectName(u"campoRenovacion"_s);
    _capaCampos->addWidget(_puesta, 1);
    _capaCampos->addWidget(_renovacion, 1);
    // The layout depends on the width inside the card and not on that of the step, so the resize
    // is watched on this widget.
    _campos->installEventFilter(this);

    _falta = new QWidget;
    _falta->setObjectName(u"faltaFecha"_s);
    auto* hf = new QHBoxLayout(_falta);
    hf->setContentsMargins(2, 4, 2, 0);
    hf->setSpacing(6);
    hf->addWidget(new Glifo(iconoError, 16, TokensAI::errorCampo, _falta), 0, Qt::AlignTop);
    _textoFalta = rotulo(QString(), 12.5, TokensAI::errorCampo, 500, _falta);
    _textoFalta->setWordWrap(true);
    hf->addWidget(_textoFalta, 1);
    // Starts hidden; refrescar shows it when the state reports a missing date.
    _falta->hide();
    columna()->addWidget(
        new TarjetaAsistente(u"Fechas clave"_s, iconoCalendario, std::nullopt, {}, {_campos, _falta}));

    auto* fila = new QWidget;
    auto* hm = new QHBoxLayout(fila);
    hm->setContentsMargins(0, 0, 0, 0);
    hm->setSpacing(12);
    _iconoMantenimiento = new CuadroIcono(iconoMantenimiento, fila);
    hm->addWidget(_iconoMantenimiento, 0, Qt::AlignVCenter);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(rotulo(u"Mantenimiento contratado"_s, 14, TokensAI::textoCampo, 600, fila));
    auto* explicacion =
        rotulo(u"Si no lo tiene, la instalación nunca contará como \"con mantenimiento\" aunque "
               u"tenga fecha de renovación."_s,
               12, TokensAI::textoExplicacion, 400, fila);
    explicacion->setWordWrap(true);
    textos->addWidget(explicacion);
    hm->addLayout(textos, 1);
    _mantenimiento = new InterruptorTarjetaForm(TokensAI::marca, 1.0, fila);
    _mantenimiento->setObjectName(u"interruptorMantenimiento"_s);
    // Listens to toggled, which also fires on changes made by code, so refrescar has to block it.
    connect(_mantenimiento, &QAbstractButton::toggled, this, [a](bool si) {
        a->estado().mantenimientoActivado = si;
        a->refrescar();
    });
    hm->addWidget(_mantenimiento, 0, Qt::AlignVCenter);
    columna()->addWidget(new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {fila}));

    // The expiry rows go in this inner layout, so refrescar can empty and refill it without
    // touching the card or its title.
    auto* interior = new QWidget;
    _capaVencimientos = new QBoxLayout(QBoxLayout::TopToBottom, interior);
    _capaVencimientos->setContentsMargins(0, 0, 0, 0);
    _capaVencimientos->setSpacing(8);
    _vencimientos = new TarjetaAsistente(u"Vencimientos"_s, iconoVencimientos, std::nullopt, {}, {interior});
    _vencimientos->setObjectName(u"tarjetaVencimientos"_s);
    columna()->addWidget(_vencimientos);
    columna()->addStretch(1);
    // The first fill comes last because it uses the widgets created above.
    refrescar();
}

// Copies the state into the widgets without changing it, so it can be repeated at will. The wizard
// has to call it after a change for the step to show it.
void PasoPlanificacion::refrescar()
{
    const auto& e = estado();
    _banner->actualizar(e.estadoPreview(), e.puestaEnMarchaPendiente);
    _puesta->actualizar(e.puestaEnMarcha, e.puestaEnMarchaPendiente);
    _renovacion->actualizar(e.renovacion, e.renovacionPendiente);
    {
        // Without the blocker a changed value would emit toggled, and its handler would ask the
        // wizard for another refresh from inside this one.
        const QSignalBlocker bloqueo(_mantenimiento);
        _mantenimiento->setChecked(e.mantenimientoActivado);
    }
    static_cast<PasoPlanificacionInterno::CuadroIcono*>(_iconoMantenimiento)->poner(e.mantenimientoActivado);
    // The state decides whether a date is missing and whether to say so yet; here the advice is
    // appended to its text.
    const auto falta = e.faltaFechaVisible();
    _textoFalta->setText(falta ? *falta + u" — elige una fecha o márcala como pendiente de asignar."_s
                               : QString());
    _falta->setVisible(falta.has_value());

    // Ahora se lee en cada refresco; los vencimientos se rehacen solo si cambia lo que dicen.
    const QList<QWidget*> plazos = plazosTarjetaForm(e, Reloj::actual().ahora());
    // The key joins label, date and days text of each row. As the days text is part of it, the
    // rows are also renewed when time passes with the dates unchanged.
    QString clave;
    for (QWidget* w : plazos) {
        // The cast holds because plazosTarjetaForm puts just this type in its list.
        const auto* p = static_cast<PlazoTarjetaForm*>(w);
        clave +=
            p->etiqueta() + EstadoTarjetaForm::mostrarFecha(p->plazo().fin) + p->plazo().textoDias() + u'|';
    }
    // The number of rows in the layout is compared too, so equal text counts as up to date just
    // when the rows are really there.
    if (clave == _plazosMostrados && _capaVencimientos->count() == plazos.size()) {
        // The new rows were needed just for the comparison. They have no parent and were not
        // shown, so they must be deleted here and can be deleted at once.
        qDeleteAll(plazos);
    } else {
        _plazosMostrados = clave;
        // takeAt hands over the layout item but not its widget, so they are released separately.
        // The widget is hidden first because deleteLater leaves it alive until the event loop
        // runs.
        while (QLayoutItem* item = _capaVencimientos->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        for (QWidget* w : plazos)
            _capaVencimientos->addWidget(w);
    }
    // With no end date to show, the card disappears as a whole instead of remaining as a title
    // with nothing under it.
    _vencimientos->setVisible(!plazos.isEmpty());
}

QString PasoPlanificacion::textoFalta() const
{
    // Gives the text just while the notice is showing, and looks at its own hidden flag so the
    // answer does not depend on the step being on screen.
    return _falta->isHidden() ? QString() : _textoFalta->text();
}

QList<PlazoTarjetaForm*> PasoPlanificacion::plazos() const
{
    QList<PlazoTarjetaForm*> r;
    // A hidden card means there are no terms, so the list is empty.
    if (_vencimientos->isHidden())
        return r;
    for (int i = 0; i < _capaVencimientos->count(); ++i)
        if (auto* p = qobject_cast<PlazoTarjetaForm*>(_capaVencimientos->itemAt(i)->widget()))
            r.append(p);
    return r;
}

bool PasoPlanificacion::enFila() const
{
    return _capaCampos->direction() == QBoxLayout::LeftToRight;
}

bool PasoPlanificacion::eventFilter(QObject* objeto, QEvent* evento)
{
    // Reacts to the resize without consuming it, so _campos still handles its own event.
    if (objeto == _campos && evento->type() == QEvent::Resize)
        _colocarCampos();
    return PasoTarjetaWidget::eventFilter(objeto, evento);
}

// From 560 px the two dates sit side by side and below that one over the other: 559 stacks them
// and 560 puts them in a row.
void PasoPlanificacion::_colocarCampos()
{
    const auto direccion = _campos->width() >= PasoPlanificacionInterno::anchoEnFila
                               ? QBoxLayout::LeftToRight
                               : QBoxLayout::TopToBottom;
    // The direction is set just when it changes, because setting it triggers a new layout pass,
    // and this runs from inside a resize.
    if (_capaCampos->direction() != direccion)
        _capaCampos->setDirection(direccion);
}

// ── Paso de controles ─────────────────────────────────────────────────────────────────────────────────

PasoControles::PasoControles(TarjetaFormScreen* a) : PasoTarjetaWidget(a, Paso::controles)
{
    using namespace PasoPlanificacionInterno;
    const auto& e = estado();
    const auto id = e.editar() ? e.editar()->id() : std::nullopt;
    // An installation that is still being created gets an explanation in place of the selector.
    // _selector is not assigned on this path, so code that uses it must allow for that.
    if (!e.editando()) {
        auto* bloque = bloqueVacioAsistente(
            iconoControles,
            u"Los controles visibles se eligen sobre el catálogo del cloud y se guardan al "
            u"momento, así que necesitan que la instalación exista. Créala y vuelve a "
            u"editarla para configurarlos."_s,
            u"Disponible tras crear la instalación"_s);
        bloque->setObjectName(u"controlesTrasCrear"_s);
        columna()->addWidget(new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {bloque}));
        columna()->addStretch(1);
        return;
    }
    // Acaba cuando se cierra la página de plantillas: el selector lee entonces lo que se cambió en ella.
    ControlesVisiblesSelector::AccionPlantillas plantillas = a->abrirPlantillas();
    // The selector receives its own controller, built on the wizard's client, and the action that
    // opens the templates page.
    auto* selector = new ControlesVisiblesSelector(
        new ControlesVisiblesSelectorController(a->controlador()->cliente()), std::move(plantillas));
    // Lo tecleado en el paso de datos, guardado o no.
    selector->setEntradas(id, e.cloud.trimmed());
    // Kept after the identifier and the cloud value have been handed over. Both were read once,
    // when this step was built, and the cloud value had its outer blanks removed.
    _selector = selector;
    columna()->addWidget(new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {selector}));
    columna()->addStretch(1);
}
