/*
 * Shows an export batch over the viewer as a dark pill with an indicator, a text and buttons, plus
 * a white flash. The layer listens to the exporter and, when the current notice changes, swaps
 * pills: the old one fades out while the new one drops in. A pill listens to its own notice, works
 * out its text and width at each change and rebuilds its buttons only when the state or the counts
 * change. When its width changes it tells the layer, which centres it again and updates the mask
 * that leaves the rest of the viewer free. The buttons act by calling the notice.
 */
#include "AvisoGrabacion.h"

#include "AvisoExportar.h"
#include "ExportadorDiagrama.h"
#include "PiezasDialogoExportar.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/ValorObservable.h"
#include "TokensExportar.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace AvisoGrabacionInterno {

namespace E = TokensExportar;

constexpr int alto = 45;
constexpr int rellenoIzquierda = 14;
constexpr int relleno = 6;
constexpr int separacionTexto = 10;
constexpr int separacionBotones = 8;
constexpr int altoBoton = 29;
// Room for the shadow around the pill. The shadow effect and the layer's mask both use it; a
// smaller value in the mask would cut the shadow.
constexpr double margenSombra = 14;

QFont fuenteTexto()
{
    return Tokens::fuente(13, 600);
}

QColor blanco(double alfa)
{
    return Tokens::conAlfa(E::blanco, alfa);
}

// The states in which the batch still has work to do. The layer relies on this to decide whether
// the shield stays up.
bool enCurso(const AvisoExportar& a)
{
    return a.estado() == EstadoGrabacion::grabando || a.estado() == EstadoGrabacion::exportando ||
           a.estado() == EstadoGrabacion::cerrando;
}

// Un arco de `fraccion` de vuelta desde arriba, en el sentido de las agujas, sobre su pista.
void anillo(QPainter& p, const QRectF& caja, double grosor, const QColor& pista, const QColor& color,
            double fraccion)
{
    // Qt draws a stroke centred on its path, so the box shrinks by half the thickness to keep the
    // ring inside it.
    const QRectF r = caja.adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pista, grosor));
    p.drawEllipse(r);
    const double f = std::clamp(fraccion, 0.0, 1.0);
    if (f <= 0)
        return;
    QPen lapiz(color, grosor);
    lapiz.setCapStyle(Qt::FlatCap);
    p.setPen(lapiz);
    // Angles go in sixteenths of a degree, from 90 degrees (the top), and a negative span runs
    // clockwise. A fraction of 0.25 gives a span of -1440, which is a quarter turn.
    p.drawArc(r, 90 * 16, -qRound(f * 360 * 16));
}

} // namespace AvisoGrabacionInterno

// ─── Textos ──────────────────────────────────────────────────────────────────────────────────

namespace TextosPastilla {

QString reloj(std::chrono::milliseconds duracion)
{
    // Negative durations count as zero and fractions of a second are dropped: 65,999 ms gives
    // "1:05". There is no hours part, so one hour reads "60:00".
    const qint64 s = std::max<qint64>(0, duracion.count()) / 1000;
    return QString::number(s / 60) + u':' + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString paso(const AvisoExportar& aviso)
{
    // With three files, index 0 and a screen called Planta this gives "1 de 3 · Planta". A single
    // file leaves out the count, and without a name either the result is empty.
    QStringList partes;
    if (aviso.total() >= 2)
        partes.append(QString::number(aviso.indice() + 1) + u" de "_s + QString::number(aviso.total()));
    if (aviso.nombrePantalla())
        partes.append(*aviso.nombrePantalla());
    return partes.join(u" · "_s);
}

QString texto(const AvisoExportar& aviso)
{
    const int n = static_cast<int>(aviso.rutas().size());
    switch (aviso.estado()) {
    case EstadoGrabacion::exportando:
        return u"Exportando "_s + paso(aviso);
    case EstadoGrabacion::grabando: {
        if (aviso.preparando())
            return u"Preparando "_s + paso(aviso);
        QStringList partes{u"Grabando"_s};
        const QString p = paso(aviso);
        // For a single recording that does not move the viewer the screen name is left out, since
        // it is the one already in view.
        if (!p.isEmpty() && (aviso.total() > 1 || aviso.mueveVisor()))
            partes.append(p);
        QString r = reloj(aviso.transcurrido());
        // With a limit of one minute, twelve seconds in, the clock reads "0:12 / 1:00".
        if (aviso.tope())
            r += u" / "_s + reloj(*aviso.tope());
        partes.append(r);
        return partes.join(u"  ·  "_s);
    }
    case EstadoGrabacion::cerrando:
        return u"Guardando el vídeo…"_s;
    case EstadoGrabacion::guardada:
        if (aviso.esSvg())
            return n == 1 ? u"SVG guardado"_s : QString(QString::number(n) + u" SVG guardados"_s);
        if (aviso.esImagen())
            return n == 1 ? u"Imagen guardada"_s : QString(QString::number(n) + u" imágenes guardadas"_s);
        return n == 1 ? u"Vídeo guardado"_s : QString(QString::number(n) + u" vídeos guardados"_s);
    case EstadoGrabacion::error:
        return aviso.esImagen() ? u"No se pudo exportar"_s : u"No se pudo grabar"_s;
    }
    return {};
}

QString fuentes(int n)
{
    return n == 1 ? u"1 fuente sin incrustar"_s : QString(QString::number(n) + u" fuentes sin incrustar"_s);
}

QString ayudaFuentes(const QStringList& nombres)
{
    const bool una = nombres.size() == 1;
    return (una ? u"Esta fuente no va"_s : u"Estas fuentes no van"_s) + u" dentro del SVG: "_s +
           nombres.join(u", "_s) + u".\nEn un equipo que no "_s + (una ? u"la"_s : u"las"_s) +
           u" tenga instalada"_s + (una ? QString() : u"s"_s) + u", esos textos saldrán con otra letra."_s;
}

} // namespace TextosPastilla

// ─── Botón ───────────────────────────────────────────────────────────────────────────────────

BotonPastilla::BotonPastilla(Tipo tipo, char16_t icono, QString texto, QWidget* padre)
    : QAbstractButton(padre), _tipo(tipo), _icono(icono)
{
    setText(texto);
    setAccessibleName(texto);
    setCursor(Qt::PointingHandCursor);
    // A click on the pill leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

QSize BotonPastilla::sizeHint() const
{
    using namespace AvisoGrabacionInterno;
    switch (_tipo) {
    case Tipo::Icono:
        return QSize(altoBoton, altoBoton);
    case Tipo::Fuentes: {
        const QFontMetricsF m(Tokens::fuente(12, 600));
        // Padding, icon, gap, text and padding again. paintEvent places the icon and the text with
        // these same numbers and the same font, so a change here has to be made there too, or the
        // text gets cut.
        return QSize(qCeil(9 + 15 + 6 + m.horizontalAdvance(text()) + 9),
                     qCeil(std::max(15.0, m.height()) + 10));
    }
    case Tipo::Texto:
        break;
    }
    const QFontMetricsF m(Tokens::fuente(12.5, 600));
    // A text 50 wide gives 12 + 16 + 6 + 50 + 12 = 96. As in the case above, the sums must match
    // those in paintEvent.
    return QSize(qCeil(12 + 16 + 6 + m.horizontalAdvance(text()) + 12), altoBoton);
}

void BotonPastilla::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void BotonPastilla::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

void BotonPastilla::paintEvent(QPaintEvent*)
{
    using namespace AvisoGrabacionInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(rect());
    const double radio = caja.height() / 2;
    if (_tipo == Tipo::Fuentes) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(E::fondoFuentes));
        p.drawRoundedRect(caja, std::min(20.0, radio), std::min(20.0, radio));
        IconoMaterial(_icono).pintar(p, QRectF(9, (caja.height() - 15) / 2, 15, 15), 15,
                                     QColor::fromRgba(E::iconoFuentes));
        p.setFont(Tokens::fuente(12, 600));
        p.setPen(QColor::fromRgba(E::textoFuentes));
        p.drawText(caja.adjusted(9 + 15 + 6, 0, -9, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        return;
    }
    // The veil adds to the base alpha of the button; being pressed wins over being under the
    // pointer.
    const double velo = E::alfaBotonPildora + (isDown() ? 0.10 : _encima ? 0.05 : 0.0);
    if (_tipo == Tipo::Icono) {
        // An icon button has no background at rest: the disc appears only under the pointer or
        // while pressed, drawn 2 pixels inside the box.
        if (_encima || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(blanco(velo));
            p.drawEllipse(caja.adjusted(2, 2, -2, -2));
        }
        IconoMaterial(_icono).pintar(p, QRectF((caja.width() - 16) / 2, (caja.height() - 16) / 2, 16, 16), 16,
                                     blanco(0.7));
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(blanco(velo));
    p.drawRoundedRect(caja, radio, radio);
    IconoMaterial(_icono).pintar(p, QRectF(12, (caja.height() - 16) / 2, 16, 16), 16,
                                 QColor::fromRgba(E::blanco));
    p.setFont(Tokens::fuente(12.5, 600));
    p.setPen(QColor::fromRgba(E::blanco));
    p.drawText(caja.adjusted(12 + 16 + 6, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ─── Píldora ─────────────────────────────────────────────────────────────────────────────────

PastillaGrabacion::PastillaGrabacion(AvisoExportar* aviso, QWidget* padre)
    : QWidget(padre), _aviso(aviso), _ancho(new Animacion(std::chrono::milliseconds(260), this))
{
    setObjectName(u"pastillaGrabacion"_s);
    _ancho->setCurva(Curva::salidaCubica());
    connect(_ancho, &Animacion::cambiado, this, [this] {
        const double t = _ancho->valorCurvado();
        // Going from 200 to 300, a curved progress of 0.5 gives 250. The signal that follows lets
        // the layer keep the pill centred at each step.
        setFixedWidth(qRound(_anchoDesde + (_anchoHasta - _anchoDesde) * t));
        emit tamanoCambiado();
    });
    setFixedHeight(AvisoGrabacionInterno::alto);
    if (_aviso)
        connect(_aviso, &Notificador::cambiado, this, [this] { refrescar(); });
    // The first refresh makes the buttons and leaves the target width in _anchoHasta, which the
    // next line applies at once. The order matters: before it there is no measured width to set.
    refrescar();
    setFixedWidth(_anchoHasta);
}

AvisoExportar* PastillaGrabacion::aviso() const
{
    return _aviso;
}

QSize PastillaGrabacion::sizeHint() const
{
    return QSize(width(), AvisoGrabacionInterno::alto);
}

QString PastillaGrabacion::firma() const
{
    if (!_aviso)
        return {};
    // Sums up what decides the set of buttons: the state, the number of files and the number of
    // fonts. Two saved files with one font not embedded give "3|2|1". The clock and the step stay
    // out, so a tick does not replace a button that is being pressed.
    return QString::number(static_cast<int>(_aviso->estado())) + u'|' +
           QString::number(_aviso->rutas().size()) + u'|' + QString::number(_aviso->sinIncrustar().size());
}

int PastillaGrabacion::anchoIndicador() const
{
    if (!_aviso)
        return 0;
    const EstadoGrabacion e = _aviso->estado();
    // The result icons are drawn larger than the ring and the dot. refrescar and paintEvent both
    // ask here, so the measured width and the painted layout agree.
    return e == EstadoGrabacion::guardada || e == EstadoGrabacion::error ? 18 : 14;
}

void PastillaGrabacion::refrescar()
{
    using namespace AvisoGrabacionInterno;
    if (!_aviso)
        return;
    AvisoExportar& a = *_aviso;
    _texto = TextosPastilla::texto(a);
    // El latido, solo mientras hay algo que se mueve (el punto de grabar o el giro de espera).
    const bool mueve = a.estado() == EstadoGrabacion::grabando || a.estado() == EstadoGrabacion::cerrando;
    // The pulse is created the first time it is needed and then kept, so notices that never record
    // or close a video do without it.
    if (mueve && !_latido) {
        _latido = new Animacion(std::chrono::milliseconds(1100), this);
        _latido->setCurva(Curva::entradaSalida());
        connect(_latido, &Animacion::cambiado, this, [this] { update(); });
    }
    if (_latido) {
        // refrescar runs at each tick of the notice, so the pulse is started or stopped only when
        // it is not already as it should be.
        if (mueve && !_latido->animando())
            _latido->repetir(true);
        else if (!mueve && _latido->animando())
            _latido->detener();
    }
    const QString f = firma();
    if (f != _firma) {
        _firma = f;
        qDeleteAll(_botones);
        _botones.clear();
        // The button actions hold a weak pointer, because the notice can be destroyed while its
        // pill is still fading out.
        QPointer<AvisoExportar> aviso = _aviso;
        _separaciones.clear();
        // `antes`: lo que lo separa del botón anterior.
        const auto boton = [this](BotonPastilla::Tipo tipo, IconoMaterial icono, const QString& texto,
                                  std::function<void()> accion, int antes = 0) {
            auto* b = new BotonPastilla(tipo, icono.codigo(), texto, this);
            connect(b, &QAbstractButton::clicked, this, std::move(accion));
            // A child created after its parent is on screen stays hidden until it is shown
            // explicitly.
            b->show();
            _botones.append(b);
            // The list runs parallel to _botones. The first button gets 0 whatever it asked for,
            // as its distance to the text is added on its own: "Mostrar" keeps its 6 only when the
            // fonts label comes before it.
            _separaciones.append(_botones.size() > 1 ? antes : 0);
            return b;
        };
        switch (a.estado()) {
        case EstadoGrabacion::exportando:
            boton(BotonPastilla::Tipo::Texto, IconosExportar::cerrar, u"Cancelar"_s, [aviso] {
                if (aviso)
                    aviso->_cancelar();
            });
            break;
        case EstadoGrabacion::grabando:
            boton(BotonPastilla::Tipo::Texto, IconosExportar::parar, u"Detener"_s, [aviso] {
                if (aviso)
                    aviso->detener();
            });
            break;
        case EstadoGrabacion::guardada: {
            if (!a.sinIncrustar().isEmpty()) {
                QStringList nombres = a.sinIncrustar().values();
                // A QSet has no fixed order; sorting keeps the names of the tooltip in the same
                // order every time.
                nombres.sort();
                auto* b = boton(BotonPastilla::Tipo::Fuentes, IconosExportar::sinFuente,
                                TextosPastilla::fuentes(static_cast<int>(nombres.size())), [] {});
                b->setToolTip(TextosPastilla::ayudaFuentes(nombres));
                // This button only informs: its action is empty, it has a tooltip, and the arrow
                // replaces the hand that the constructor sets.
                b->setCursor(Qt::ArrowCursor);
            }
            boton(
                BotonPastilla::Tipo::Texto, IconosExportar::carpeta, u"Mostrar"_s,
                [aviso] {
                    if (!aviso)
                        return;
                    aviso->mostrarEnCarpeta();
                    // Closing comes last because it runs the notice's closing action, after which
                    // the notice may no longer be there to use.
                    aviso->_cerrar();
                },
                6);
            // "Abrir" is offered only for a single file, as abrir opens just the first one.
            if (a.rutas().size() == 1)
                boton(
                    BotonPastilla::Tipo::Texto,
                    a.esImagen() ? IconosExportar::imagen : IconosExportar::reproducir, u"Abrir"_s,
                    [aviso] {
                        if (!aviso)
                            return;
                        aviso->abrir();
                        aviso->_cerrar();
                    },
                    2);
            auto* cerrar = boton(BotonPastilla::Tipo::Icono, IconosExportar::cerrar, u"Cerrar"_s, [aviso] {
                if (aviso)
                    aviso->_cerrar();
            });
            cerrar->setToolTip(u"Cerrar"_s);
            break;
        }
        case EstadoGrabacion::cerrando:
        case EstadoGrabacion::error:
            break;
        }
    }
    // El ancho del contenido, hasta el máximo.
    int ancho = rellenoIzquierda + anchoIndicador() + separacionTexto +
                qCeil(QFontMetricsF(fuenteTexto()).horizontalAdvance(_texto)) + relleno;
    // With an indicator of 18 and a text of 100 the width so far is 14 + 18 + 10 + 100 + 6 = 148;
    // one button 80 wide brings it to 236.
    if (!_botones.isEmpty()) {
        ancho += separacionBotones;
        for (qsizetype i = 0; i < _botones.size(); ++i)
            ancho += _botones[i]->sizeHint().width() + _separaciones[i];
    }
    // When the limit applies, it is the text that gives way: the buttons keep their size and
    // paintEvent elides the text before the first of them.
    ancho = std::min(ancho, anchoMaximo);
    if (ancho != _anchoHasta) {
        // The animation starts from the width on screen, even halfway through an earlier one, so a
        // new target causes no jump. Without an earlier target, start and end are equal and the
        // width is set directly.
        _anchoDesde = width() > 0 && _anchoHasta > 0 ? width() : ancho;
        _anchoHasta = ancho;
        if (_anchoDesde != _anchoHasta)
            _ancho->adelante(0.0);
        else
            setFixedWidth(ancho);
        emit tamanoCambiado();
    }
    // Needed even if the width stays the same: the buttons may be new, and then no resize event
    // would place them.
    colocar();
    update();
}

void PastillaGrabacion::colocar()
{
    using namespace AvisoGrabacionInterno;
    // Goes from right to left, so the buttons stay against the right end while the width is
    // animated. In a pill 300 wide, buttons of 80 and 29 with no gap land at x 185 and 265.
    int x = width() - relleno;
    for (qsizetype i = _botones.size() - 1; i >= 0; --i) {
        const QSize s = _botones[i]->sizeHint();
        x -= s.width();
        _botones[i]->setGeometry(x, (height() - s.height()) / 2, s.width(), s.height());
        x -= _separaciones.value(i);
    }
}

void PastillaGrabacion::resizeEvent(QResizeEvent*)
{
    colocar();
}

void PastillaGrabacion::pintarIndicador(QPainter& p, const QRectF& caja) const
{
    using namespace AvisoGrabacionInterno;
    // The notice is used here without a check; paintEvent calls this only after making sure there
    // is one.
    const AvisoExportar& a = *_aviso;
    const double ms = static_cast<double>(Reloj::actual().monotonoMs().count());
    switch (a.estado()) {
    case EstadoGrabacion::exportando:
        // The file in progress counts as half done: at index 1 of 4 the ring shows (1 + 0.5) / 4 =
        // 0.375, and a single image stays at half. The lower bound of 1 avoids dividing by zero.
        anillo(p, caja, 2, blanco(0.3), QColor::fromRgba(E::blanco),
               (a.indice() + 0.5) / std::max(1, a.total()));
        return;
    case EstadoGrabacion::cerrando:
        IndicadorCircular::pintar(p, caja, 2, QColor::fromRgba(E::blanco), ms);
        return;
    case EstadoGrabacion::grabando: {
        if (a.preparando()) {
            IndicadorCircular::pintar(p, caja, 2, QColor::fromRgba(E::blanco), ms);
            return;
        }
        // With a time limit, a ring around the dot shows the share used: 15 s of 60 s is a quarter
        // turn. Past the limit anillo keeps it full.
        if (a.tope() && a.tope()->count() > 0)
            anillo(p, caja, 1.6, blanco(0.18), blanco(0.85),
                   static_cast<double>(a.transcurrido().count()) / static_cast<double>(a.tope()->count()));
        const double t = _latido ? _latido->valorCurvado() : 0.0;
        // The dot grows from 7 to 9 pixels with the pulse while its colour moves between the two
        // tones.
        const double d = 7 + 2 * t;
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::mezclar(E::grabandoClaro, E::acento, t));
        p.drawEllipse(QRectF(caja.center() - QPointF(d / 2, d / 2), QSizeF(d, d)));
        return;
    }
    case EstadoGrabacion::guardada:
        IconosExportar::guardado.pintar(p, caja, 18, QColor::fromRgba(E::guardado));
        return;
    case EstadoGrabacion::error:
        IconosExportar::error.pintar(p, caja, 18, QColor::fromRgba(E::blanco));
        return;
    }
}

//   ╭─ 14 ─[●]─ 10 ─ texto (13, negrita, elipsis) ─ 8 ─ [botones] ─ 6 ─╮   oscura, radio 40, alto 45
void PastillaGrabacion::paintEvent(QPaintEvent*)
{
    using namespace AvisoGrabacionInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(rect());
    // Half the height is the most a round end can take: at a height of 45 the radius is 22.5, not
    // 40.
    const double radio = std::min(40.0, caja.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(E::pildora));
    p.drawRoundedRect(caja, radio, radio);
    if (!_aviso)
        return;
    const int ai = anchoIndicador();
    const QRectF indicador(rellenoIzquierda, (caja.height() - ai) / 2, ai, ai);
    pintarIndicador(p, indicador);
    const double x = indicador.right() + separacionTexto;
    double fin = caja.width() - relleno;
    // The text ends where the first button really is, so while the width is animated it shrinks or
    // grows with the space left between the two.
    if (!_botones.isEmpty())
        fin = _botones.first()->geometry().left() - separacionBotones;
    const QFont f = fuenteTexto();
    p.setFont(f);
    p.setPen(QColor::fromRgba(E::blanco));
    // The width does not go below zero when the pill is momentarily too narrow for the indicator
    // and the buttons.
    const QRectF zona(x, 8, std::max(0.0, fin - x), caja.height() - 16);
    p.drawText(zona, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(_texto, Qt::ElideRight, zona.width()));
}

// ─── Destello ────────────────────────────────────────────────────────────────────────────────

DestelloExportar::DestelloExportar(ValorObservable<int>* contador, QWidget* padre)
    : QWidget(padre), _anim(new Animacion(std::chrono::milliseconds(520), this))
{
    setObjectName(u"destelloExportar"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _anim->setCurva(Curva::salidaCubica());
    // Starts at the end of the animation, where the opacity is zero, so there is no flash on
    // creation. Each change of the counter sends it back to 0 and lets it fade again.
    _anim->setValor(1);
    connect(_anim, &Animacion::cambiado, this, [this] { update(); });
    connect(contador, &Notificador::cambiado, this, [this] { _anim->adelante(0.0); });
}

double DestelloExportar::opacidad() const
{
    // Strongest at the start and zero at the end, following the curve.
    return TokensExportar::alfaDestello * (1.0 - _anim->valorCurvado());
}

void DestelloExportar::paintEvent(QPaintEvent*)
{
    const double o = opacidad();
    if (o <= 0.001)
        return;
    QPainter p(this);
    p.fillRect(rect(), Tokens::conAlfa(TokensExportar::blanco, o));
}

// ─── Capa ────────────────────────────────────────────────────────────────────────────────────

AvisoGrabacion::AvisoGrabacion(ExportadorDiagrama* exportador, QWidget* visor)
    : QWidget(visor), _exportador(exportador), _entrada(new Animacion(std::chrono::milliseconds(320), this)),
      _salida(new Animacion(std::chrono::milliseconds(320), this))
{
    setObjectName(u"avisoGrabacion"_s);
    // The flash is a child of the viewer and not of this layer, so the mask and hide() used here
    // do not affect it. For the same reason the destructor has to delete it.
    _destello = new DestelloExportar(&exportador->destellos(), visor);
    _entrada->setCurva(Curva::salidaAtras());
    _salida->setCurva(Curva::entradaCubica());
    connect(_entrada, &Animacion::cambiado, this, [this] { colocarPastillas(); });
    connect(_salida, &Animacion::cambiado, this, [this] { colocarPastillas(); });
    connect(_salida, &Animacion::terminada, this, [this] {
        if (_saliente)
            _saliente->deleteLater();
        // Cleared before placing the pills, so the mask is worked out again without the one that
        // has just gone.
        _saliente = nullptr;
        colocarPastillas();
    });
    // The layer listens to the exporter, not to the notice: the shield and the swap of pills are
    // looked at again only when the exporter notifies.
    connect(exportador, &Notificador::cambiado, this, [this] { refrescar(); });
    refrescar();
}

AvisoGrabacion::~AvisoGrabacion()
{
    delete _destello;
}

void AvisoGrabacion::colocar(const QRect& area)
{
    setGeometry(area);
    if (_destello)
        _destello->setGeometry(area);
    colocarPastillas();
}

void AvisoGrabacion::subir()
{
    // The order matters: the flash goes up first and this layer after it, so the pill stays above
    // the flash.
    if (_destello)
        _destello->raise();
    raise();
}

void AvisoGrabacion::refrescar()
{
    using namespace AvisoGrabacionInterno;
    AvisoExportar* aviso = _exportador ? _exportador->aviso() : nullptr;
    // While a running batch moves the viewer, the layer covers it whole so that the user cannot
    // move it at the same time.
    _escudo = aviso && aviso->mueveVisor() && enCurso(*aviso);
    // With the same notice the pill stays and refreshes itself; only a different notice, or none,
    // starts a swap.
    if ((_actual ? _actual->aviso() : nullptr) != aviso) {
        // La que había se va (la que ya se iba, en el acto).
        delete _saliente.data();
        // At most two pills exist at a time, the current one and the one leaving.
        _saliente = _actual;
        _actual = nullptr;
        if (_saliente)
            _salida->adelante(0.0);
        if (aviso) {
            _actual = new PastillaGrabacion(aviso, this);
            auto* efecto = new EfectoShell(_actual);
            efecto->setSombras({{QColor::fromRgba(E::sombraPildora), QPointF(0, 3), 12, 0}});
            // The same margin that actualizarMascara adds around the pill.
            efecto->setMargen(margenSombra);
            // La sombra y el recorte con la forma de la píldora (extremos redondos).
            efecto->setRadioRecorte(alto / 2.0);
            _actual->setGraphicsEffect(efecto);
            connect(_actual, &PastillaGrabacion::tamanoCambiado, this, [this] { colocarPastillas(); });
            _actual->show();
            _entrada->adelante(0.0);
        }
    }
    colocarPastillas();
}

void AvisoGrabacion::colocarPastillas()
{
    using namespace AvisoGrabacionInterno;
    const auto situar = [this](PastillaGrabacion* p, double t, bool entra) {
        if (!p)
            return;
        const double h = p->height();
        // The new pill comes down from above: with a height of 45 it starts 27 pixels higher and
        // reaches its place at progress 1. The one leaving fades without moving.
        const double dy = entra ? -0.6 * h * (1 - t) : 0.0;
        p->move((width() - p->width()) / 2, qRound(margenArriba + dy));
        // The opacity is clamped because an entry curve that overshoots goes past 1; the position
        // does use the overshoot, as a small bounce.
        if (auto* e = qobject_cast<EfectoShell*>(p->graphicsEffect()))
            e->setOpacidad(std::clamp(entra ? t : 1 - t, 0.0, 1.0));
    };
    situar(_actual, _entrada->valorCurvado(), true);
    situar(_saliente, _salida->valorCurvado(), false);
    // La zona que toma el puntero (y se pinta) sigue a las píldoras mientras entran y salen.
    actualizarMascara();
}

void AvisoGrabacion::actualizarMascara()
{
    using namespace AvisoGrabacionInterno;
    // Without a mask the layer takes the pointer over its whole area, and the handlers below keep
    // those events.
    if (_escudo) {
        clearMask();
        show();
        return;
    }
    QRegion region;
    // The region covers both pills with their shadows: one of 300 by 45 takes 328 by 73. Outside
    // it, clicks reach the viewer.
    for (PastillaGrabacion* p : {_actual.data(), _saliente.data()})
        if (p)
            region += p->geometry().adjusted(-margenSombra, -margenSombra, margenSombra, margenSombra);
    // With no pill and no shield the layer hides; it is shown again as soon as either returns.
    if (region.isEmpty()) {
        hide();
        return;
    }
    setMask(region);
    show();
}

// El escudo se queda con el puntero (fuera de la píldora solo llega con el escudo puesto).
void AvisoGrabacion::mousePressEvent(QMouseEvent* evento)
{
    // An event that is not accepted climbs to the parent widget, which here is the viewer.
    evento->accept();
}

void AvisoGrabacion::mouseReleaseEvent(QMouseEvent* evento)
{
    evento->accept();
}

void AvisoGrabacion::mouseDoubleClickEvent(QMouseEvent* evento)
{
    evento->accept();
}

void AvisoGrabacion::wheelEvent(QWheelEvent* evento)
{
    // The wheel would also climb to the viewer and act on it while the batch is in control.
    evento->accept();
}
