/*
 * Draws the alarm tab as a widget tree that is rebuilt from the service's data when the service
 * reports changed rules or when a resize crosses a layout threshold. A set of plain functions
 * turns an alarm into display texts, small painted widgets show them, and each card hands user
 * choices back to the screen through callbacks. Those callbacks start coroutines that ask for
 * confirmation or open the editor, call the service and report failures in a snack bar. Because
 * cards do not outlive a rebuild, the screen itself remembers earlier alarm states, counts, scroll
 * positions and which entrances have been played, and gives them to the new widgets so that they
 * animate from what was shown before.
 */
#include "VelmoraTechnologyScreen.h"

#include "TokensVelmoraTechnology.h"

#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/FlujoChips.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/PiezasAvisosVelmora.h"
#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PestanaVelmora {

// The order of the checks matters: a paused alarm reads "Pausada" even if it also counts as fired.
// After that, an alarm without a scope gets its text here, while one with a scope takes its text
// from the alarm and only its tone is chosen here.
EstadoTarjeta estado(const AlarmaVelmora& a)
{
    if (!a.activa)
        return {u"Pausada"_s, Tono::apagado};
    if (!a.ambito) {
        if (a.disparada())
            return {u"Avisando "_s + haceTexto(a.disparadaEn()), Tono::avisando};
        return {u"Vigilando"_s, Tono::vigilando};
    }
    const QString texto = a.estadoPorModeloTexto();
    if (a.disparada())
        return {texto, Tono::avisando};
    // A scoped alarm that has no unit states yet gets the muted tone, so it does not look as if it
    // were already watching something.
    return {texto, a.estados.isEmpty() ? Tono::apagado : Tono::vigilando};
}

// Scoped alarms name a model unit, the parameter and the scope. The others are a path joined with
// " › ", for example "Norte › Caldera › Temperatura".
QString subtitulo(const AlarmaVelmora& a, const QHash<qint64, QString>& nombres)
{
    if (a.ambito) {
        return u"Equipos como «"_s + a.control_nombre + u"» › "_s + a.parametro_nombre + u" · "_s +
               a.ambitoTexto(nombres);
    }
    QStringList partes;
    // An id missing from the hash gives an empty name. That part is then left out, so the path
    // does not begin with a loose separator.
    const QString instalacion = nombres.value(a.instalacion_id);
    if (!instalacion.isEmpty())
        partes << instalacion;
    partes << a.control_nombre;
    // The parameter appears in the path only when the alarm has a name of its own. A name made up
    // of spaces counts as none, because it is trimmed first.
    if (!a.nombre.trimmed().isEmpty())
        partes << a.parametro_nombre;
    return partes.join(u" › "_s);
}

// Returns nullopt while there has been no check, and the card then adds no label at all. A scoped
// alarm shows only the time, since it covers several units and has no single last value to quote.
std::optional<QString> comprobacion(const AlarmaVelmora& a)
{
    const auto cuando = a.ultimaComprobacion();
    if (!cuando)
        return std::nullopt;
    if (a.ambito)
        return u"Comprobada "_s + haceTexto(cuando);
    return u"Último valor: "_s + AlarmaVelmora::numeroConUnidad(a.ultimoValor(), a.unidad) + u" · "_s +
           haceTexto(cuando);
}

// Gives at most seven lines: up to six units and, if there are more, one closing count. With 9
// fired units the result is six lines followed by "y 3 más". The TarjetaAlarma constructor relies
// on that closing line being at index 6, so the limit must change in both places.
QStringList equiposDisparados(const AlarmaVelmora& a, const QHash<qint64, QString>& nombres)
{
    QStringList lineas;
    if (!a.ambito || !a.activa)
        return lineas;
    const auto disparados = a.disparados();
    for (qsizetype i = 0; i < disparados.size() && i < 6; ++i) {
        const auto& e = disparados[i];
        lineas << nombres.value(e.instalacion_id) + u" › "_s + e.control_nombre + u" · "_s +
                      AlarmaVelmora::numeroConUnidad(e.ultimo_valor, a.unidad);
    }
    if (disparados.size() > 6)
        lineas << u"y "_s + QString::number(disparados.size() - 6) + u" más"_s;
    return lineas;
}

QString resumen(int reglas)
{
    return QString::number(reglas) + (reglas == 1 ? u" alarma"_s : u" alarmas"_s);
}

// The entrances start together and the stagger comes from their length: position 0 lasts 380 ms,
// position 2 lasts 480 ms, and from position 8 on it stays at 780 ms, so a long list does not keep
// the user waiting.
int duracionEntradaMs(int posicion)
{
    return 380 + 50 * qBound(0, posicion, 8);
}

// --- Entrada escalonada ---

Entrada::Entrada(QWidget* contenido, int posicion, bool yaVista, QWidget* padre)
    : QWidget(padre), _contenido(contenido),
      _anim(new Animacion(std::chrono::milliseconds(duracionEntradaMs(posicion)), this)),
      _efecto(new EfectoShell(this))
{
    _anim->setCurva(Curva::salidaCubica());
    // Changing the parent hides a widget, hence the explicit show(). The effect is installed on
    // the content and not on this wrapper, which paints nothing itself.
    if (_contenido) {
        _contenido->setParent(this);
        _contenido->setGraphicsEffect(_efecto);
        _contenido->show();
    }
    connect(_anim, &Animacion::cambiado, this, &Entrada::aplicar);
    // Content that was already seen jumps to the final value, so a rebuild of the list does not
    // replay its entrance.
    if (yaVista)
        _anim->setValor(1);
    else
        _anim->adelante();
    // Applied once by hand so that the first paint already has the right opacity and offset,
    // without depending on a signal from the animation.
    aplicar();
}

double Entrada::progreso() const
{
    return _anim->valor();
}

int Entrada::duracionMs() const
{
    return int(_anim->duracion().count());
}

// Maps the curved progress to opacity and height: at 0 the content is invisible and 14 px low, at
// 0.5 it is half opaque and 7 px low, at 1 it is in place. Only the opacity is clamped, because it
// has no meaning outside 0 to 1.
void Entrada::aplicar()
{
    if (!_contenido || !_efecto)
        return;
    const double v = _anim->valorCurvado();
    _efecto->setOpacidad(qBound(0.0, v, 1.0));
    _efecto->setDesplazamiento(QPointF(0, (1 - v) * 14));
}

// There is no layout inside this wrapper, so the size hints and the height for a width are passed
// on by hand. Without them the parent layout would not know how much room the content needs.
QSize Entrada::sizeHint() const
{
    return _contenido ? _contenido->sizeHint() : QSize();
}

QSize Entrada::minimumSizeHint() const
{
    return _contenido ? _contenido->minimumSizeHint() : QSize();
}

bool Entrada::hasHeightForWidth() const
{
    return _contenido && _contenido->hasHeightForWidth();
}

int Entrada::heightForWidth(int ancho) const
{
    // -1 is Qt's answer for "no height depends on the width", used here when there is no content.
    return _contenido ? _contenido->heightForWidth(ancho) : -1;
}

// A child whose size hint changes posts a LayoutRequest to its parent. With no layout here to
// handle it, the request is passed upwards with updateGeometry(), and the content is placed again
// in case this widget's own size stays the same.
bool Entrada::event(QEvent* evento)
{
    if (evento->type() == QEvent::LayoutRequest) {
        updateGeometry();
        if (_contenido)
            _contenido->setGeometry(rect());
    }
    return QWidget::event(evento);
}

void Entrada::resizeEvent(QResizeEvent*)
{
    if (_contenido)
        _contenido->setGeometry(rect());
}

} // namespace PestanaVelmora

namespace VelmoraTechnologyScreenInterno {

using namespace PestanaVelmora;
namespace T = TokensVelmoraTechnology;

// Without a parent argument the label belongs to nobody until the caller adds it to a layout that
// is installed on a widget.
QLabel* rotulo(const QString& texto, double px, int peso, QRgb color, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(px, peso));
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(paleta);
    // Alarm, unit and installation names end up in these labels. Plain text keeps characters such
    // as "<" as they are instead of letting Qt detect them as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QRgb colorTono(Tono tono)
{
    switch (tono) {
    case Tono::avisando:
        return T::avisando;
    case Tono::vigilando:
        return T::vigilando;
    case Tono::apagado:
        // Leaves the switch to share the final return, which also covers a value outside the
        // enumeration.
        break;
    }
    return T::pausada;
}

// Etiqueta de una línea que corta con puntos suspensivos a su ancho.
class TextoCortado : public QLabel
{
public:
    TextoCortado(QString texto, double px, int peso, QRgb color) : QLabel(), _completo(std::move(texto))
    {
        setFont(Tokens::fuente(px, peso));
        QPalette paleta = palette();
        paleta.setColor(QPalette::WindowText, QColor::fromRgba(color));
        setPalette(paleta);
        setTextFormat(Qt::PlainText);
        // With the width ignored, a long title cannot push its column wider. The layout decides
        // the width and the text is cut to fit it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumHeight(fontMetrics().height());
        setText(_completo);
        setToolTip({});
    }
    const QString& completo() const { return _completo; }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QLabel::resizeEvent(evento);
        // Cuts from the full text and not from what is shown, so that words come back when the
        // label grows again.
        setText(fontMetrics().elidedText(_completo, Qt::ElideRight, width()));
    }

private:
    QString _completo;
};

// Small rounded label painted by hand. Its size is fixed when it is built, so neither its text nor
// its font is meant to change afterwards.
class Chip : public QWidget
{
public:
    Chip(QString texto, bool destacado) : _texto(std::move(texto)), _destacado(destacado)
    {
        setObjectName(u"chipAlarma"_s);
        // The text is painted rather than held by a QLabel, so this property is what makes it
        // readable from outside.
        setProperty("texto", _texto);
        setFont(Tokens::fuente(11.5, _destacado ? 700 : 500));
        // Has to come after setFont(), because sizeHint() measures the text with the current font:
        // 8 px of air on each side and 3 px above and below.
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(_texto) + 16, fontMetrics().height() + 6};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_destacado ? T::fondoTenido : T::fondoChip));
        p.drawRoundedRect(QRectF(rect()), 7, 7);
        p.setPen(QColor::fromRgba(_destacado ? T::acento : T::textoChip));
        p.drawText(rect(), Qt::AlignCenter, _texto);
    }

private:
    QString _texto;
    bool _destacado;
};

// Square tile with a bell icon. The current state is fixed at construction, and venirDe() only
// supplies the earlier one to fade from.
class IconoEstado : public QWidget
{
public:
    IconoEstado(bool disparada, bool activa)
        : _disparada(disparada), _activa(activa), _antes{disparada, activa},
          _cambio(new Animacion(260ms, this))
    {
        setObjectName(u"iconoEstadoAlarma"_s);
        setFixedSize(40, 40);
        _cambio->setCurva(Curva::salidaCubica());
        // A value of 1 means settled, so a new icon is painted directly in its state unless
        // venirDe() is called.
        _cambio->setValor(1);
        connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    // Antes enseñaba ese estado: el azulejo y el icono se funden del de antes al de ahora.
    void venirDe(bool disparada, bool activa)
    {
        // Without a real change there is nothing to fade, and the animation stays settled through
        // an ordinary rebuild.
        if (disparada == _disparada && activa == _activa)
            return;
        _antes = {disparada, activa};
        _cambio->adelante(0.0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = _cambio->valorCurvado();
        // The tile colour depends only on whether the alarm has fired. Pausing or resuming
        // therefore swaps the icon over an unchanged background.
        const auto fondo = [](bool disparada) { return disparada ? T::fondoTenido : T::fondoIcono; };
        p.setPen(Qt::NoPen);
        p.setBrush(t < 1 ? Tokens::mezclar(fondo(_antes.first), fondo(_disparada), t)
                         : QColor::fromRgba(fondo(_disparada)));
        p.drawRoundedRect(QRectF(rect()), 11, 11);
        // While fading, the old icon is painted with the remaining opacity and the new one over
        // it. At t = 0.25 the old one has 0.75 and the new one 0.25. Once settled only the new one
        // is painted, at full opacity.
        if (t < 1) {
            p.setOpacity(1 - t);
            pintarIcono(p, _antes.first, _antes.second);
            p.setOpacity(t);
        }
        pintarIcono(p, _disparada, _activa);
    }

private:
    void pintarIcono(QPainter& p, bool disparada, bool activa) const
    {
        // Fired wins over paused: an alarm that is both gets the ringing bell. Icon and colour
        // follow the same order, so they must be changed together.
        const IconoMaterial icono = disparada ? Iconos::campanaSonando
                                    : activa  ? Iconos::campana
                                              : Iconos::campanaPausada;
        const QRgb color = disparada ? T::acento : activa ? T::iconoVigilando : T::iconoPausada;
        icono.pintar(p, QRectF(rect()), 22, QColor::fromRgba(color));
    }

    bool _disparada;
    bool _activa;
    std::pair<bool, bool> _antes;
    Animacion* _cambio;
};

class BotonIcono : public QAbstractButton
{
public:
    BotonIcono(IconoMaterial icono, QString ayuda) : _icono(icono)
    {
        // The button shows only an icon, so the tooltip is the one place where its purpose is
        // spelled out.
        setToolTip(ayuda);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(T::fondoFilaEncima));
            p.drawEllipse(QRectF(rect()));
        }
        _icono.pintar(p, QRectF(rect()), 20, QColor::fromRgba(T::icono));
    }
    // paintEvent() reads underMouse() to draw the round background, so entering and leaving have
    // to request a repaint or the highlight would lag behind the pointer.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    IconoMaterial _icono;
};

// El botón flotante "Nueva alarma", abajo a la derecha.
class BotonNueva : public QAbstractButton
{
public:
    BotonNueva()
    {
        setObjectName(u"nuevaAlarma"_s);
        setText(u"Nueva alarma"_s);
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(14, 600));
        // Adds 76 px to the text width. The painted box is inset 3 px, so the text starts at 3 +
        // 16 + 22 + 10 = 51 px and keeps 19 px on the right, which leaves 6 px to spare. These
        // sums and those in paintEvent() must move together.
        setFixedSize(fontMetrics().horizontalAdvance(text()) + 24 + 22 + 10 + 20, 52);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The larger margin at the bottom leaves room for the shadow, which is the same box moved
        // down 3 px. Without it the widget's edge would cut the shadow off.
        const QRectF caja = QRectF(rect()).adjusted(3, 2, -3, -6);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(T::sombra, 0.18));
        p.drawRoundedRect(caja.translated(0, 3), 16, 16);
        p.setBrush(QColor::fromRgba(isDown() ? T::acentoPulsado : T::acento));
        p.drawRoundedRect(caja, 16, 16);
        Iconos::campanaMas.pintar(p, QRectF(caja.left() + 16, caja.center().y() - 11, 22, 22), 22,
                                  QColor::fromRgba(T::sobreAcento));
        p.setPen(QColor::fromRgba(T::sobreAcento));
        p.drawText(caja.adjusted(16 + 22 + 10, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// Botón relleno de "Crear la primera".
class BotonRelleno : public QAbstractButton
{
public:
    explicit BotonRelleno(QString texto)
    {
        setText(std::move(texto));
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(13.5, 600));
        // The width must cover what paintEvent() uses: 44 px before the text and 12 px after it,
        // 56 in all, against the 66 added here.
        setFixedSize(fontMetrics().horizontalAdvance(text()) + 20 + 18 + 8 + 20, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(isDown() ? T::acentoPulsado : T::acento));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        Iconos::campanaMas.pintar(p, QRectF(18, height() / 2.0 - 9, 18, 18), 18,
                                  QColor::fromRgba(T::sobreAcento));
        p.setPen(QColor::fromRgba(T::sobreAcento));
        p.drawText(QRectF(rect()).adjusted(18 + 18 + 8, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// Una tarjeta blanca con su borde (la columna de avisos, el vacío).
class Carta : public QWidget
{
public:
    // Takes the border colour and thickness, so the same card serves as the neutral empty state
    // and as the tinted frame around warnings.
    Carta(QRgb borde, double grosor) : _borde(borde), _grosor(grosor) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(_borde), _grosor));
        p.setBrush(QColor::fromRgba(T::fondoTarjeta));
        // The pen is centred on the outline, so half of its thickness would fall outside the
        // widget. Insetting by that half, 0.6 px for a 1.2 px border, keeps the whole line
        // visible.
        const double m = _grosor / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(m, m, -m, -m), 16, 16);
    }

private:
    QRgb _borde;
    double _grosor;
};

// "N avisando" en su pastilla roja o "Ninguna avisando" en gris. Si el dibujo anterior enseñaba otra cosa,
// lo de antes se funde en lo de ahora en 220 ms.
class Avisando : public QLabel
{
public:
    // A negative previous count means that nothing was shown before, so there is no fade.
    Avisando(int disparadas, int antes)
        : QLabel(texto(disparadas)), _n(disparadas), _antes(antes), _cambio(new Animacion(220ms, this))
    {
        setObjectName(u"avisandoAlarmas"_s);
        _cambio->setCurva(Curva::salidaCubica());
        connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        const QSize ahora = medida(_n);
        const QSize previa = _antes >= 0 ? medida(_antes) : ahora;
        // Wide and tall enough for both texts, since the two are painted over each other during
        // the fade. With only the new size, going from "12 avisando" to another text could clip
        // the old one.
        setFixedSize(qMax(ahora.width(), previa.width()), qMax(ahora.height(), previa.height()));
        // Compares the texts and not the numbers, because what matters is whether the drawing
        // changes.
        if (_antes >= 0 && texto(_antes) != texto(_n))
            _cambio->adelante(0.0);
        else
            _cambio->setValor(1);
    }
    double cambio() const { return _cambio->valor(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = _cambio->valorCurvado();
        if (t < 1 && _antes >= 0) {
            p.setOpacity(1 - t);
            pintar(p, _antes);
            p.setOpacity(t);
        }
        pintar(p, _n);
    }

private:
    static QString texto(int n)
    {
        return n > 0 ? QString::number(n) + u" avisando"_s : u"Ninguna avisando"_s;
    }
    // The two forms use different fonts, so measuring and painting both ask for the font of the
    // number in question instead of using the label's own.
    static QFont fuente(int n) { return n > 0 ? Tokens::fuente(11.5, 700) : Tokens::fuente(12.5, 500); }
    static QSize medida(int n)
    {
        const QFontMetrics m(fuente(n));
        return n > 0 ? QSize(m.horizontalAdvance(texto(n)) + 16, m.height() + 6)
                     : QSize(m.horizontalAdvance(texto(n)) + 2, m.height());
    }
    void pintar(QPainter& p, int n) const
    {
        const QSize m = medida(n);
        // Aligned to the left and centred in height, so that during a fade both drawings share the
        // same left edge even when their widths differ.
        const QRectF caja(0, (height() - m.height()) / 2.0, m.width(), m.height());
        p.setFont(fuente(n));
        if (n > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(T::acento));
            p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
            p.setPen(QColor::fromRgba(T::sobreAcento));
            p.drawText(caja, Qt::AlignCenter, texto(n));
        } else {
            p.setPen(QColor::fromRgba(T::nota));
            p.drawText(caja, Qt::AlignLeft | Qt::AlignVCenter, texto(n));
        }
    }

    int _n;
    int _antes;
    Animacion* _cambio;
};

// El indicador de carga: un arco rojo girando en el centro, en el reloj del proyecto.
class Cargando : public QWidget
{
public:
    // The animation's value is not read. It only requests repaints, while the position of the arc
    // comes from the monotonic clock, so an indicator created by a rebuild does not start its turn
    // from the beginning.
    Cargando() : _giro(new Animacion(std::chrono::milliseconds(qRound(IndicadorCircular::periodoMs)), this))
    {
        connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        _giro->repetir(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF caja(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36);
        IndicadorCircular::pintar(p, caja, 3.5, QColor::fromRgba(T::acento),
                                  double(Reloj::actual().monotonoMs().count()));
    }

private:
    Animacion* _giro;
};

} // namespace VelmoraTechnologyScreenInterno

namespace PestanaVelmora {

namespace VI = VelmoraTechnologyScreenInterno;

// Builds the whole card from one copy of the alarm. What the card shows is not refreshed from the
// service later: a changed alarm gets a new card, and only the relative times are updated in
// place.
TarjetaAlarma::TarjetaAlarma(AlarmaVelmora alarma, bool propia, const QHash<qint64, QString>& nombres,
                             Acciones acciones, QWidget* padre)
    : QWidget(padre), _alarma(std::move(alarma)), _propia(propia), _acciones(std::move(acciones)),
      _disparo(new Animacion(260ms, this))
{
    setObjectName(u"tarjetaAlarma"_s);
    setProperty("alarmaId", _alarma.id);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _disparo->setCurva(Curva::salidaCubica());
    // Starts at rest in the current state, so a card that appears for the first time already fired
    // is red without a transition. venirDe() may then rewind it.
    _disparo->setValor(_alarma.disparada() ? 1 : 0);
    connect(_disparo, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // Only the creator's cards open the editor when clicked, so only they show the hand cursor.
    if (_propia)
        setCursor(Qt::PointingHandCursor);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(14, 12, 10, 12);
    fila->setSpacing(12);
    _icono = new VI::IconoEstado(_alarma.disparada(), _alarma.activa);
    fila->addWidget(_icono, 0, Qt::AlignTop);

    auto* columna = new QVBoxLayout;
    columna->setSpacing(4);
    auto* titulo = new VI::TextoCortado(_alarma.titulo(), 15, 700,
                                        _alarma.activa ? TokensVelmoraTechnology::tituloActiva
                                                       : TokensVelmoraTechnology::tituloPausada);
    titulo->setObjectName(u"tituloAlarma"_s);
    columna->addWidget(titulo);
    auto* sub = new VI::TextoCortado(subtitulo(_alarma, nombres), 12.5, 400, TokensVelmoraTechnology::nota);
    sub->setObjectName(u"subtituloAlarma"_s);
    columna->addWidget(sub);

    auto* chips = new QWidget;
    auto* flujo = new FlujoChips(6, 4, chips);
    if (_alarma.ambito)
        flujo->addWidget(new VI::Chip(u"Por modelo"_s, true));
    flujo->addWidget(new VI::Chip(_alarma.condicionTexto(), false));
    const EstadoTarjeta e = estado(_alarma);
    auto* textoEstado = VI::rotulo(e.texto, 12, 700, VI::colorTono(e.tono));
    textoEstado->setObjectName(u"estadoAlarma"_s);
    flujo->addWidget(textoEstado);
    // Kept so that envejecer() can rewrite the text later. _textoComprobacion serves the same
    // purpose but stays unset if there has been no check.
    _textoEstado = textoEstado;
    if (const auto c = comprobacion(_alarma)) {
        auto* l = VI::rotulo(*c, 12, 400, TokensVelmoraTechnology::nota);
        l->setObjectName(u"comprobacionAlarma"_s);
        flujo->addWidget(l);
        _textoComprobacion = l;
    }
    // Los "hace…" envejecen mientras la tarjeta se ve.
    auto* envejecer = new Temporizador(this);
    envejecer->setIntervalo(pasoHaceTexto);
    connect(envejecer, &Temporizador::disparado, this, &TarjetaAlarma::envejecer);
    envejecer->iniciar();
    // The number of recipients is shown only to the creator, and only if there are any.
    if (_propia && !_alarma.destinatarios.isEmpty()) {
        auto* l = VI::rotulo(u"+"_s + QString::number(_alarma.destinatarios.size()), 12, 600,
                             TokensVelmoraTechnology::nota);
        l->setObjectName(u"destinatariosAlarma"_s);
        auto* grupo = new QWidget;
        auto* g = new QHBoxLayout(grupo);
        g->setContentsMargins(0, 0, 0, 0);
        g->setSpacing(3);
        auto* icono =
            VI::rotulo(QString(QChar(Iconos::grupo.codigo())), 15, 400, TokensVelmoraTechnology::nota);
        // The icon is a character of an icon font, so this font must replace the text font that
        // rotulo() has set. Otherwise the character would not show as the icon.
        icono->setFont(Iconos::grupo.fuenteIcono(15));
        g->addWidget(icono);
        g->addWidget(l);
        flujo->addWidget(grupo);
    }
    columna->addWidget(chips);

    const QStringList equipos = equiposDisparados(_alarma, nombres);
    for (qsizetype i = 0; i < equipos.size(); ++i) {
        // Index 6 exists only when equiposDisparados() has added its "y N más" line. That line is
        // a count and not a unit, so it gets no bullet.
        const bool resto = i == 6;
        auto* linea = new QWidget;
        auto* l = new QHBoxLayout(linea);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(6);
        if (!resto) {
            auto* punto = VI::rotulo(u"●"_s, 8, 400, TokensVelmoraTechnology::acento);
            l->addWidget(punto);
        }
        auto* texto = new VI::TextoCortado(equipos[i], 12, 400, TokensVelmoraTechnology::nota);
        texto->setObjectName(u"equipoDisparado"_s);
        l->addWidget(texto, 1);
        columna->addWidget(linea);
    }
    fila->addLayout(columna, 1);

    if (_propia) {
        _interruptor = new InterruptorAvisos;
        _interruptor->setObjectName(u"interruptorAlarma"_s);
        // The starting position is set before the connection is made, so building a card cannot
        // trigger cambiarActiva.
        _interruptor->setEncendido(_alarma.activa);
        connect(_interruptor, &QAbstractButton::toggled, this, [this](bool activa) {
            if (_acciones.cambiarActiva)
                _acciones.cambiarActiva(_alarma, activa);
        });
        fila->addWidget(_interruptor, 0, Qt::AlignTop);
    }
    _menu = new VI::BotonIcono(Iconos::masVertical, u"Más"_s);
    _menu->setObjectName(u"menuAlarma"_s);
    connect(_menu, &QAbstractButton::clicked, this, &TarjetaAlarma::abrirMenu);
    fila->addWidget(_menu, 0, Qt::AlignTop);
}

// The card's copy of the alarm is not altered by moving the switch, so it still holds the state
// from before the failed change. Cards of other people's alarms have no switch, hence the check.
void TarjetaAlarma::restaurarInterruptor()
{
    if (_interruptor)
        _interruptor->setEncendido(_alarma.activa);
}

// These texts also act as identifiers: abrirMenu() stores them as the data of its actions and
// elegirDelMenu() compares against them. Changing one means changing it in all three places.
QStringList TarjetaAlarma::entradasMenu() const
{
    return _propia ? QStringList{u"Editar"_s, u"Eliminar"_s} : QStringList{u"Dejar de recibir avisos"_s};
}

// Checks ownership again and not just the text, so an entry that does not belong to this kind of
// card does nothing. An action that was not supplied is skipped too.
void TarjetaAlarma::elegirDelMenu(const QString& entrada)
{
    // Copias: la acción puede recargar la lista y borrar esta tarjeta.
    const AlarmaVelmora alarma = _alarma;
    const Acciones acciones = _acciones;
    if (entrada == u"Editar"_s && _propia && acciones.editar)
        acciones.editar(alarma);
    else if (entrada == u"Eliminar"_s && _propia && acciones.borrar)
        acciones.borrar(alarma);
    else if (entrada == u"Dejar de recibir avisos"_s && !_propia && acciones.dejarDeRecibir)
        acciones.dejarDeRecibir(alarma);
}

void TarjetaAlarma::abrirMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(u"menuTarjetaAlarma"_s);
    aplicarTemaMenuEditor(menu);
    // The menu is a child of the card, which may stay alive for a long time. Deleting it on close
    // keeps used menus from piling up there.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (_propia) {
        menu->addAction(itemMenuEditor(u"Editar"_s, Iconos::editar, u"Editar"_s, false, menu));
        menu->addAction(itemMenuEditor(u"Eliminar"_s, Iconos::borrar, u"Eliminar"_s, true, menu));
    } else {
        menu->addAction(itemMenuEditor(u"Dejar de recibir avisos"_s, Iconos::campanaSilenciada,
                                       u"Dejar de recibir avisos"_s, false, menu));
    }
    QPointer<TarjetaAlarma> yo(this);
    // The text is read from the action before the card is touched, and the guarded pointer covers
    // the case of a card that has gone by the time an entry is chosen.
    connect(menu, &QMenu::triggered, this, [yo](QAction* accion) {
        const QString entrada = accion->data().toString();
        if (yo)
            yo->elegirDelMenu(entrada);
    });
    // popup() returns at once, unlike exec(), so no nested event loop runs inside the card. The
    // menu opens just below the button _menu, which is not the local menu.
    menu->popup(_menu->mapToGlobal(QPoint(0, _menu->height())));
}

// Runs on the timer and recomputes the same texts from the stored alarm, so only the elapsed time
// in them moves on. Hidden cards skip the work and catch up at a later tick.
void TarjetaAlarma::envejecer()
{
    if (!isVisible())
        return;
    _textoEstado->setText(estado(_alarma).texto);
    if (_textoComprobacion)
        _textoComprobacion->setText(comprobacion(_alarma).value_or(QString()));
}

// Called by the screen on a freshly built card with the state that its predecessor showed. The
// icon reacts to both flags, while the card's border and shadow react only to the fired one, so
// pausing animates just the icon.
void TarjetaAlarma::venirDe(bool disparada, bool activa)
{
    static_cast<VI::IconoEstado*>(_icono)->venirDe(disparada, activa);
    if (disparada == _alarma.disparada())
        return;
    // Goes back to the old look first and then runs towards the new one. An alarm that has stopped
    // firing starts at 1 and runs back to 0, which drains the red.
    _disparo->setValor(disparada ? 1 : 0);
    if (_alarma.disparada())
        _disparo->adelante();
    else
        _disparo->atras();
}

// Gives progress towards the current state in both directions. When the red is fading out and the
// inner value is 0.25, the change is at 0.75.
double TarjetaAlarma::cambioEstado() const
{
    return _alarma.disparada() ? _disparo->valor() : 1 - _disparo->valor();
}

void TarjetaAlarma::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _disparo->valorCurvado();
    // These margins are the space for the shadow, whose widest layer is moved down 3 px and grows
    // 1.5 px on each side.
    const QRectF caja = QRectF(rect()).adjusted(2, 1, -2, -4);
    // Sombra suave: roja si avisa, gris si no.
    p.setPen(Qt::NoPen);
    // Paints three stacked layers from the widest and faintest to the narrowest and strongest.
    // With t = 0 their opacities are 0.025, 0.05 and 0.075; with t = 1 they are 0.045, 0.09 and
    // 0.135. Their overlap looks like a blur.
    for (int i = 3; i >= 1; --i) {
        const QColor sombra =
            Tokens::mezclar(TokensVelmoraTechnology::sombra, TokensVelmoraTechnology::acento, t);
        QColor c = sombra;
        c.setAlphaF(float((0.025 + 0.02 * t) * (4 - i)));
        p.setBrush(c);
        p.drawRoundedRect(caja.translated(0, i).adjusted(-i * 0.5, 0, i * 0.5, 0), 16, 16);
    }
    p.setBrush(QColor::fromRgba(TokensVelmoraTechnology::fondoTarjeta));
    const QRgb rojo = Tokens::conAlfa(TokensVelmoraTechnology::acento, 0.45).rgba();
    // Colour and thickness change together, from a 1 px neutral line to a 1.4 px red one.
    p.setPen(QPen(Tokens::mezclar(TokensVelmoraTechnology::bordeTarjeta, rojo, t), 1 + 0.4 * t));
    p.drawRoundedRect(caja, 16, 16);
}

// Acts on release and only if the pointer is still inside, so dragging away cancels the click.
void TarjetaAlarma::mouseReleaseEvent(QMouseEvent* evento)
{
    if (_propia && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) &&
        _acciones.editar) {
        // Both are copied because the action may rebuild the list and remove this card. After the
        // call the method returns without touching any member.
        const auto editar = _acciones.editar;
        const AlarmaVelmora alarma = _alarma;
        editar(alarma);
        return;
    }
    QWidget::mouseReleaseEvent(evento);
}

} // namespace PestanaVelmora

using namespace PestanaVelmora;

// A null service means the shared instance. A caller can pass another one, which must live as long
// as the screen uses it.
VelmoraTechnologyScreen::VelmoraTechnologyScreen(std::function<void(qint64)> abrirInstalacion, QWidget* padre,
                                                 AlarmasVelmoraServicio* servicio)
    : PantallaPestana(u"Velmora Intelligence"_s, padre), _abrirInstalacion(std::move(abrirInstalacion)),
      _servicio(servicio ? servicio : &AlarmasVelmoraServicio::instancia()), _nuevaBoton(new VI::BotonNueva)
{
    setObjectName(u"velmoraTechnologyScreen"_s);
    escuchar(false, true, false);
    cuerpo()->setContentsMargins(0, 0, 0, 0);
    // El cuerpo de la base lleva un relleno elástico; aquí el contenido ocupa todo.
    while (cuerpo()->count() > 0)
        delete cuerpo()->takeAt(0);
    // The button is a direct child of the screen and sits in no layout, so it floats over the
    // content and survives the rebuilds.
    _nuevaBoton->setParent(this);
    connect(_nuevaBoton, &QAbstractButton::clicked, this, [this] { nueva(); });
    // From here on, a change in the rules reaches the screen through this signal. The actions
    // below do not edit the list themselves.
    connect(_servicio, &AlarmasVelmoraServicio::reglasCambiadas, this, &VelmoraTechnologyScreen::reconstruir);
    // Has to run before the first build, because construirLista() takes its side margins from
    // _compacta.
    comprobarCompacta();
    reconstruir();
}

// Searches only the current content. Old trees are detached in reconstruir(), so cards waiting to
// be deleted do not turn up here.
QList<TarjetaAlarma*> VelmoraTechnologyScreen::tarjetas() const
{
    return _contenido ? _contenido->findChildren<TarjetaAlarma*>() : QList<TarjetaAlarma*>{};
}

// Returns null if no card has that id, for example while the loading indicator or the empty state
// is shown.
TarjetaAlarma* VelmoraTechnologyScreen::tarjetaDe(qint64 id) const
{
    for (auto* t : tarjetas()) {
        if (t->alarma().id == id)
            return t;
    }
    return nullptr;
}

void VelmoraTechnologyScreen::alRefrescar()
{
    // La base solo llama mientras esta pestaña es la activa.
    _servicio->recargar();
}

void VelmoraTechnologyScreen::comprobarCompacta()
{
    // Looks at the width of the whole window, while the number of columns depends on the width of
    // this tab. The two thresholds can therefore be crossed at different moments.
    const bool compacta = window()->width() < anchoCompacto;
    // Also compares with what the bar really shows, so the bar is set up even if _compacta already
    // holds the right value.
    if (compacta == _compacta && barra()->compacta() == compacta)
        return;
    _compacta = compacta;
    BrandAppBar::Opciones o;
    o.titulo = etiqueta();
    o.compacto = _compacta;
    o.elevacion = 3;
    setBarra(std::move(o));
}

void VelmoraTechnologyScreen::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    // Kept because comprobarCompacta() overwrites _compacta, and the comparison below needs the
    // value from before.
    const bool compactaAntes = _compacta;
    comprobarCompacta();
    const bool dos = width() >= anchoDosColumnas;
    // Rebuilds only when a threshold is crossed and not on each resize step. _dosColumnas is empty
    // during loading and in the empty state, which do not depend on the number of columns.
    if (compactaAntes != _compacta || (_dosColumnas && *_dosColumnas != dos))
        reconstruir();
    colocarBoton();
}

bool VelmoraTechnologyScreen::event(QEvent* evento)
{
    // Un cambio de lo tapado abajo rehace la disposición del cuerpo sin cambiar el tamaño de la pestaña.
    if (evento->type() == QEvent::LayoutRequest)
        colocarBoton();
    return PantallaPestana::event(evento);
}

void VelmoraTechnologyScreen::colocarBoton()
{
    // Por encima de lo que tape el borde de abajo (la barra inferior de la disposición estrecha).
    _nuevaBoton->move(width() - _nuevaBoton->width() - 16,
                      height() - inferiorCubierto() - _nuevaBoton->height() - 16);
    // Content is inserted after the button was created, so the button is brought to the front
    // again to keep it visible and clickable.
    _nuevaBoton->raise();
}

void VelmoraTechnologyScreen::reconstruir()
{
    // Lo desplazado de cada área se conserva al redibujar.
    if (_contenido) {
        // Positions are stored by object name. The one-column and two-column layouts both call
        // their main area "areaAlarmas", so its stored position is shared between them.
        for (auto* area : _contenido->findChildren<QScrollArea*>())
            _desplazamientos[area->objectName()] = area->verticalScrollBar()->value();
        // Fuera del árbol ya: lo viejo no se confunde con lo nuevo hasta que se borre.
        _contenido->hide();
        _contenido->setParent(nullptr);
        // Deletion is deferred because a rebuild may have been started from inside one of these
        // widgets, such as a card's switch, whose code is still running.
        _contenido->deleteLater();
    }
    QWidget* nuevo = nullptr;
    // Cleared first and set again only by construirLista(), so it has a value only while a list is
    // shown.
    _dosColumnas.reset();
    // Loading is checked before emptiness, so that an account whose rules have not arrived yet is
    // not told that it has no alarms.
    if (!_servicio->cargado()) {
        nuevo = new QWidget;
        auto* l = new QVBoxLayout(nuevo);
        auto* indicador = new VI::Cargando;
        indicador->setObjectName(u"cargandoAlarmas"_s);
        l->addWidget(indicador, 1);
    } else if (_servicio->alarmas().isEmpty()) {
        nuevo = construirVacio();
    } else {
        nuevo = construirLista();
    }
    cuerpo()->addWidget(nuevo, 1);
    _contenido = nuevo;
    for (auto* area : nuevo->findChildren<QScrollArea*>()) {
        // An area with no stored position starts at the top.
        const int v = _desplazamientos.value(area->objectName(), 0);
        area->verticalScrollBar()->setValue(v);
    }
    colocarBoton();
}

QWidget* VelmoraTechnologyScreen::construirVacio()
{
    auto* fuera = new QWidget;
    fuera->setObjectName(u"vacioAlarmas"_s);
    auto* l = new QVBoxLayout(fuera);
    auto* carta = new VI::Carta(TokensVelmoraTechnology::bordeSuave, 1);
    carta->setMaximumWidth(520);
    auto* c = new QVBoxLayout(carta);
    c->setContentsMargins(28, 28, 28, 28);
    c->setSpacing(10);
    auto* icono =
        VI::rotulo(QString(QChar(Iconos::monitorCorazon.codigo())), 44, 400, TokensVelmoraTechnology::acento);
    icono->setFont(Iconos::monitorCorazon.fuenteIcono(44));
    icono->setAlignment(Qt::AlignCenter);
    c->addWidget(icono);
    auto* titulo = VI::rotulo(u"Aún no hay alarmas"_s, 18, 700, TokensVelmoraTechnology::tituloActiva);
    titulo->setAlignment(Qt::AlignCenter);
    c->addWidget(titulo);
    auto* texto =
        VI::rotulo(u"Elige una lectura de una instalación y cuándo quieres que te avise:\npor ejemplo, "
                   u"si una temperatura baja de 5 ºC durante 30 minutos."_s,
                   13.5, 400, TokensVelmoraTechnology::nota);
    texto->setObjectName(u"textoVacioAlarmas"_s);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    c->addWidget(texto);
    auto* crear = new VI::BotonRelleno(u"Crear la primera"_s);
    crear->setObjectName(u"crearPrimeraAlarma"_s);
    connect(crear, &QAbstractButton::clicked, this, [this] { nueva(); });
    c->addWidget(crear, 0, Qt::AlignHCenter);
    // The entrance is played once in the life of the screen. Coming back to the empty state later
    // shows the card in place at once.
    const bool visto = _vistas.contains(u"vacio"_s);
    _vistas.insert(u"vacio"_s);
    // Entra una vez en 600 ms subiendo 16 px (la entrada de la posición 4 dura eso; el desplazamiento es
    // casi el mismo).
    auto* entrada = new Entrada(carta, 4, visto);
    // Centrada entre dos huecos y no con una alineación: alineada, la columna le pediría el alto para todo
    // su ancho y le daría el de su ancho preferido, y la explicación, que parte líneas, se cortaba.
    entrada->setMaximumWidth(520);
    entrada->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* centro = new QHBoxLayout;
    centro->addStretch(1);
    // The card takes 10 of 12 parts of the width until it reaches its limit: about 500 px of 600,
    // and no more than 520 px on a wide screen, where the rest goes to the two sides.
    centro->addWidget(entrada, 10);
    centro->addStretch(1);
    // One part of the free height goes above the card and two below, so it sits a little higher
    // than the centre.
    l->addStretch(1);
    l->addLayout(centro);
    l->addStretch(2);
    return fuera;
}

// Call it once per build. It passes the previous count to the label and then replaces it, so a
// second call would find no difference and the fade would be lost.
QWidget* VelmoraTechnologyScreen::construirResumen(int reglas, int disparadas)
{
    auto* fila = new QWidget;
    fila->setObjectName(u"resumenAlarmas"_s);
    auto* l = new QHBoxLayout(fila);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(10);
    auto* numero = VI::rotulo(resumen(reglas), 16, 700, TokensVelmoraTechnology::tituloActiva);
    numero->setObjectName(u"numeroAlarmas"_s);
    l->addWidget(numero);
    l->addWidget(new VI::Avisando(disparadas, _disparadasVistas));
    _disparadasVistas = disparadas;
    l->addStretch(1);
    l->addWidget(VI::rotulo(u"Se comprueban cada 15 min"_s, 12, 400, TokensVelmoraTechnology::nota));
    return fila;
}

QWidget* VelmoraTechnologyScreen::construirColumnaAvisos()
{
    // A local copy for this build. The rows below take what they need from it, and the callbacks
    // keep only values of their own.
    const QList<AvisoAlarmaVelmora> avisos = _servicio->avisos();
    auto* carta =
        new VI::Carta(avisos.isEmpty() ? TokensVelmoraTechnology::bordeSuave
                                       : Tokens::conAlfa(TokensVelmoraTechnology::acento, 0.25).rgba(),
                      1.2);
    carta->setObjectName(u"columnaAvisos"_s);
    auto* c = new QVBoxLayout(carta);
    c->setContentsMargins(14, 12, 14, 14);
    c->setSpacing(8);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(VI::rotulo(u"AVISOS ACTIVOS"_s, 12, 800, TokensVelmoraTechnology::tituloSeccion));
    if (!avisos.isEmpty()) {
        // La cuenta de antes se encoge y la de ahora crece (en 220 ms) cuando cambia.
        auto* p = new ContadorAvisosVelmora(_avisosVistos >= 0 ? _avisosVistos : int(avisos.size()));
        // The counter is built with the earlier number and then given the new one, which is what
        // makes it animate. On the first build both are equal.
        p->setTotal(int(avisos.size()));
        p->setObjectName(u"numeroAvisos"_s);
        cabecera->addWidget(p, 0, Qt::AlignVCenter);
    }
    // Stored even when there are no warnings, so that the next ones count up from 0 instead of
    // appearing as if it were the first build.
    _avisosVistos = int(avisos.size());
    cabecera->addStretch(1);
    c->addLayout(cabecera);
    auto* linea = new QWidget;
    linea->setFixedHeight(1);
    // A plain QWidget does not paint its palette's background unless this is on, and the one-pixel
    // line would be invisible.
    linea->setAutoFillBackground(true);
    QPalette paleta = linea->palette();
    paleta.setColor(QPalette::Window, QColor::fromRgba(TokensVelmoraTechnology::divisor));
    linea->setPalette(paleta);
    c->addWidget(linea);
    if (avisos.isEmpty()) {
        auto* icono = VI::rotulo(QString(QChar(Iconos::checkCirculo.codigo())), 34, 400,
                                 TokensVelmoraTechnology::vigilando);
        icono->setFont(Iconos::checkCirculo.fuenteIcono(34));
        icono->setAlignment(Qt::AlignCenter);
        c->addWidget(icono);
        auto* sin = VI::rotulo(u"Sin avisos activos"_s, 14, 700, TokensVelmoraTechnology::tituloActiva);
        sin->setAlignment(Qt::AlignCenter);
        c->addWidget(sin);
        auto* nota = VI::rotulo(u"Cuando una alarma se cumpla, aparecerá aquí."_s, 12.5, 400,
                                TokensVelmoraTechnology::nota);
        nota->setAlignment(Qt::AlignCenter);
        nota->setWordWrap(true);
        c->addWidget(nota);
        return carta;
    }
    auto* lista = new QVBoxLayout;
    lista->setSpacing(6);
    const auto& nombres = _servicio->nombresInstalaciones();
    for (qsizetype i = 0; i < avisos.size(); ++i) {
        const AvisoAlarmaVelmora& aviso = avisos[i];
        std::function<void()> tocar;
        if (_abrirInstalacion) {
            // The id is copied on its own because the callback runs long after this function and
            // its list are gone. With no function to open installations, tocar stays empty.
            const qint64 instalacion = aviso.estado.instalacion_id;
            tocar = [abrir = _abrirInstalacion, instalacion] { abrir(instalacion); };
        }
        auto* fila =
            new FilaAvisoVelmora(aviso, nombres.value(aviso.estado.instalacion_id), std::move(tocar));
        auto* marco = new VI::Carta(Tokens::conAlfa(TokensVelmoraTechnology::acento, 0.35).rgba(), 1);
        auto* m = new QVBoxLayout(marco);
        m->setContentsMargins(2, 2, 2, 2);
        m->addWidget(fila);
        // One scoped alarm can fire on several units, so the key joins the alarm, the installation
        // and the control, as in "aviso-7-12-Caldera". The control name goes in last, so that a
        // "%1" inside it is not taken for a placeholder.
        const QString clave = u"aviso-%1-%2-%3"_s.arg(aviso.alarma.id)
                                  .arg(aviso.estado.instalacion_id)
                                  .arg(aviso.estado.control_nombre);
        const bool visto = _vistas.contains(clave);
        _vistas.insert(clave);
        // The index doubles as the position in the stagger, so lower rows take longer to settle.
        lista->addWidget(new Entrada(marco, int(i), visto));
    }
    c->addLayout(lista);
    return carta;
}

QWidget* VelmoraTechnologyScreen::construirLista()
{
    const auto& alarmas = _servicio->alarmas();
    // The current user's id splits the alarms: those that the user created can be edited, paused
    // and deleted, while the rest can only be declined.
    const QString yo = _servicio->usuario().value_or(QString());
    QList<AlarmaVelmora> propias;
    QList<AlarmaVelmora> otras;
    int disparadas = 0;
    for (const auto& a : alarmas) {
        (a.creador_id == yo ? propias : otras) << a;
        // Counts alarms and not units: a scoped alarm that has fired on four units adds one here,
        // although it may add several rows to the column of warnings.
        if (a.disparada())
            ++disparadas;
    }
    const bool dos = width() >= anchoDosColumnas;
    _dosColumnas = dos;
    const int lado = _compacta ? 12 : 24;
    // The floating button takes 52 px plus a margin of 16, 68 in all. This larger bottom margin
    // lets the last card scroll clear of it.
    const int abajo = 96;

    TarjetaAlarma::Acciones acciones;
    // The cards keep copies of these callbacks, so each one checks that the screen still exists
    // before using it.
    QPointer<VelmoraTechnologyScreen> yoMismo(this);
    acciones.editar = [yoMismo](const AlarmaVelmora& a) {
        if (yoMismo)
            yoMismo->editar(a);
    };
    acciones.cambiarActiva = [yoMismo](const AlarmaVelmora& a, bool activa) {
        if (yoMismo)
            yoMismo->cambiarActiva(a, activa);
    };
    acciones.borrar = [yoMismo](const AlarmaVelmora& a) {
        if (yoMismo)
            yoMismo->borrar(a);
    };
    acciones.dejarDeRecibir = [yoMismo](const AlarmaVelmora& a) {
        if (yoMismo)
            yoMismo->dejarDeRecibir(a);
    };

    // Fills the given column with both sections. It captures local variables by reference, so it
    // may only be called while this function is running.
    auto secciones = [&](QVBoxLayout* columna) {
        // Shared by the two sections, so the stagger carries on from the first into the second
        // instead of starting again.
        int posicion = 0;
        auto seccion = [&](const QString& titulo, const QList<AlarmaVelmora>& lista, bool propia) {
            // An empty section leaves no heading behind.
            if (lista.isEmpty())
                return;
            auto* t = VI::rotulo(titulo, 12, 800, TokensVelmoraTechnology::tituloSeccion);
            t->setObjectName(u"seccionAlarmas"_s);
            t->setContentsMargins(4, 10, 0, 2);
            columna->addWidget(t);
            for (const auto& a : lista) {
                auto* tarjeta = new TarjetaAlarma(a, propia, _servicio->nombresInstalaciones(), acciones);
                if (const auto antes = _estadosVistos.constFind(a.id); antes != _estadosVistos.cend())
                    tarjeta->venirDe(antes->first, antes->second);
                // Stored only after the card has been given the earlier state. The other way
                // round, each card would be compared with itself and no change would ever be
                // animated.
                _estadosVistos.insert(a.id, {a.disparada(), a.activa});
                const QString clave = u"regla-"_s + QString::number(a.id);
                const bool visto = _vistas.contains(clave);
                _vistas.insert(clave);
                columna->addWidget(new Entrada(tarjeta, posicion++, visto));
            }
        };
        seccion(u"MIS ALARMAS"_s, propias, true);
        seccion(u"ME AVISAN"_s, otras, false);
    };

    auto area = [](const QString& nombre, QWidget* dentro) {
        auto* a = new QScrollArea;
        a->setObjectName(nombre);
        a->setFrameShape(QFrame::NoFrame);
        // Makes the content follow the width of the area. With the horizontal bar turned off,
        // wider content would have no way of being reached.
        a->setWidgetResizable(true);
        a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        a->viewport()->setAutoFillBackground(false);
        AreaTransparente::ponerContenido(a, dentro);
        a->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
        return a;
    };

    auto* raiz = new QWidget;
    raiz->setObjectName(dos ? u"listaAlarmasAncha"_s : u"listaAlarmasEstrecha"_s);
    auto* fuera = new QHBoxLayout(raiz);
    fuera->setContentsMargins(0, 0, 0, 0);
    // In one column the warnings go between the summary and the alarms, inside a single scroll
    // area, so that they are seen before a long list.
    if (!dos) {
        auto* dentro = new QWidget;
        auto* centro = new QHBoxLayout(dentro);
        centro->setContentsMargins(lado, 12, lado, abajo);
        auto* columnaW = new QWidget;
        columnaW->setMaximumWidth(900);
        auto* columna = new QVBoxLayout(columnaW);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(10);
        columna->addWidget(construirResumen(int(alarmas.size()), disparadas));
        columna->addWidget(construirColumnaAvisos());
        secciones(columna);
        columna->addStretch(1);
        centro->addWidget(columnaW, 1, Qt::AlignTop | Qt::AlignHCenter);
        fuera->addWidget(area(u"areaAlarmas"_s, dentro));
        return raiz;
    }
    auto* marco = new QWidget;
    marco->setMaximumWidth(1500);
    auto* dosCol = new QHBoxLayout(marco);
    dosCol->setContentsMargins(0, 0, 0, 0);
    dosCol->setSpacing(0);
    auto* izquierda = new QWidget;
    auto* iz = new QVBoxLayout(izquierda);
    iz->setContentsMargins(lado, 12, 8, abajo);
    iz->setSpacing(10);
    iz->addWidget(construirResumen(int(alarmas.size()), disparadas));
    secciones(iz);
    iz->addStretch(1);
    auto* derecha = new QWidget;
    auto* de = new QVBoxLayout(derecha);
    de->setContentsMargins(8, 12, lado, abajo);
    de->addWidget(construirColumnaAvisos());
    de->addStretch(1);
    // The columns share the width 3 to 2, which at the 1500 px limit is 900 and 600. Each scrolls
    // separately, so the warnings stay in view while the alarms move.
    dosCol->addWidget(area(u"areaAlarmas"_s, izquierda), 3);
    dosCol->addWidget(area(u"areaAvisos"_s, derecha), 2);
    // These stretches have no weight, so the frame takes the width first. Only what exceeds its
    // maximum goes to the two sides, which centres it.
    fuera->addStretch(0);
    fuera->addWidget(marco, 1);
    fuera->addStretch(0);
    return raiz;
}

QCoro::Task<> VelmoraTechnologyScreen::nueva()
{
    // Works on a copy because the editor receives it by move, and the stored dependencies are
    // needed again next time. If they name no service, the editor gets the screen's own.
    DependenciasEditorAlarma d = _dependencias;
    if (!d.servicio)
        d.servicio = _servicio;
    co_await mostrarEditorAlarmaVelmora(this, std::nullopt, std::nullopt, std::move(d));
}

// The alarm is taken by value: the coroutine goes on after its caller has returned, and a
// reference into the card could be left dangling when the card is replaced.
QCoro::Task<> VelmoraTechnologyScreen::editar(AlarmaVelmora alarma)
{
    DependenciasEditorAlarma d = _dependencias;
    if (!d.servicio)
        d.servicio = _servicio;
    co_await mostrarEditorAlarmaVelmora(this, std::move(alarma), std::nullopt, std::move(d));
}

QCoro::Task<> VelmoraTechnologyScreen::borrar(AlarmaVelmora alarma)
{
    // The screen may be destroyed while the coroutine waits. The pointer is therefore checked
    // after each wait, before any member is used.
    QPointer<VelmoraTechnologyScreen> yo(this);
    TextosConfirmar textos{.boton = u"Eliminar"_s,
                           .mensaje = u"Dejará de vigilarse y nadie recibirá más avisos de ella."_s,
                           .titulo = u"Eliminar alarma"_s,
                           .icono = Iconos::borrar,
                           .peligro = true,
                           .subtitulo = alarma.titulo(),
                           .anchoMaximo = 400};
    const bool si = co_await confirmar(this, std::move(textos));
    if (!yo || !si)
        co_return;
    const auto r = co_await _servicio->borrar(alarma);
    // Success needs nothing more here, since the list is redrawn when the service signals that its
    // rules have changed. Only a failure is shown to the user.
    if (!yo || r.ok())
        co_return;
    SnackBarUtils::mostrar(this, u"No se pudo eliminar la alarma: "_s + r.error(),
                           QString(QChar(Iconos::errorContorno.codigo())),
                           QColor::fromRgba(TokensVelmoraTechnology::error));
}

// The counterpart of borrar() for alarms that somebody else created: the card offers it only when
// it is not the user's own. It follows the same steps, with a confirmation that is not marked as
// dangerous.
QCoro::Task<> VelmoraTechnologyScreen::dejarDeRecibir(AlarmaVelmora alarma)
{
    QPointer<VelmoraTechnologyScreen> yo(this);
    TextosConfirmar textos{.boton = u"Dejar de recibir"_s,
                           .mensaje =
                               u"Esta alarma dejará de avisarte y de salir en tu lista. Las demás te "
                               u"seguirán llegando. Para volver a recibirla, pídeselo a quien la creó."_s,
                           .titulo = u"Dejar de recibir avisos"_s,
                           .icono = Iconos::campanaSilenciada,
                           .peligro = false,
                           .subtitulo = alarma.titulo(),
                           .anchoMaximo = 400};
    const bool si = co_await confirmar(this, std::move(textos));
    // Either a closed screen or a declined question ends it here, before the service is asked for
    // anything.
    if (!yo || !si)
        co_return;
    const auto r = co_await _servicio->dejarDeRecibir(alarma);
    if (!yo || r.ok())
        co_return;
    SnackBarUtils::mostrar(this, u"No se pudo dejar de recibir la alarma: "_s + r.error(),
                           QString(QChar(Iconos::errorContorno.codigo())),
                           QColor::fromRgba(TokensVelmoraTechnology::error));
}

// Unlike the other two changes it asks for no confirmation, because the switch itself can undo it.
// The switch has already moved when this starts, so a failure has to move it back.
QCoro::Task<> VelmoraTechnologyScreen::cambiarActiva(AlarmaVelmora alarma, bool activa)
{
    QPointer<VelmoraTechnologyScreen> yo(this);
    // Taken out first because the alarm is moved into the call below and must not be read after
    // that. The card is then looked up by this id, since a rebuild during the wait may have
    // replaced the one that was touched.
    const qint64 id = alarma.id;
    const auto r = co_await _servicio->cambiarActiva(std::move(alarma), activa);
    if (!yo || r.ok())
        co_return;
    // El interruptor vuelve a lo guardado: la lista no ha cambiado.
    if (auto* t = tarjetaDe(id))
        t->restaurarInterruptor();
    // The message is chosen by the requested state and not the current one: a failed switch-on
    // speaks of resuming, a failed switch-off of pausing.
    SnackBarUtils::mostrar(
        this,
        (activa ? u"No se pudo reanudar la alarma: "_s : u"No se pudo pausar la alarma: "_s) + r.error(),
        QString(QChar(Iconos::errorContorno.codigo())), QColor::fromRgba(TokensVelmoraTechnology::error));
}
