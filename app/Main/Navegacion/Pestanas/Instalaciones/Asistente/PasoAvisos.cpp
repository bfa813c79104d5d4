/*
 * Lets the user choose who is mailed for each kind of alarm, how long to wait first and whether
 * the resolution is mailed too, then send a trial or copy the setup to other installations. The
 * settings live in the screen's shared state and the rows keep just a key into it: a click edits
 * the state and asks the screen to refresh, which brings rows, counters and buttons up to date. A
 * signature decides between updating in place and rebuilding. The dialogs hand back their result
 * through coroutines, and after a wait the step checks that the screen still exists before
 * touching it.
 */
#include "PasoAvisos.h"

#include "PasoAccesos.h"
#include "PasoPlanificacion.h"
#include "TarjetaFormController.h"
#include "TarjetaFormScreen.h"
#include "TokensAsistenteInstalacion.h"

#include "Kit/Asistente/NotaAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Dialogos.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
namespace TokensAI = TokensAsistenteInstalacion;

// ── Reglas ────────────────────────────────────────────────────────────────────────────────────────────

namespace ReglasAvisos {

// Waits on offer, in minutes and in the order the chips are laid out. A value added here gets its
// own chip with no other change. A stored wait that is not in the list, say 45, simply leaves
// every chip unselected, because the chips compare for equality.
const QList<int>& esperas()
{
    static const QList<int> lista{0, 15, 30, 60, 120, 240, 480, 1440};
    return lista;
}

// Only 1 takes the singular, so zero reads "0 destinatarios". The summary of a row and the
// question before the trial both use it, which keeps their wording the same.
QString destinatarios(int cuenta)
{
    return cuenta == 1 ? u"1 destinatario"_s : QString::number(cuenta) + u" destinatarios"_s;
}

// Builds the one-line state of a row from up to three parts joined by a middle dot: recipients,
// wait and, if set, the resolution. Users and external addresses are added together, so 2 users
// and 1 address read "3 destinatarios". An inactive warning stops at "Sin correo" and hides its
// wait.
QString resumen(const AvisoCorreo& aviso)
{
    if (!aviso.activo())
        return u"Sin correo"_s;
    QStringList partes{destinatarios(static_cast<int>(aviso.usuarios.size() + aviso.correos.size())),
                       textoEspera(aviso.esperaMin).toLower()};
    if (aviso.avisarResuelta)
        partes << u"y al resolverse"_s;
    return partes.join(u" · "_s);
}

// All or nothing: either every piece is valid and comes back in the order typed, or the error is
// set and the list is empty. Callers therefore have to look at the error before using the
// addresses.
Direcciones leerDirecciones(const QString& texto)
{
    // Commas, semicolons and any white space separate, and a run of them counts as one, so "uno,
    // dos;tres" gives three pieces. Being static, the expression is compiled once.
    static const QRegularExpression separador(u"[,;\\s]+"_s);
    Direcciones d;
    for (const QString& parte : texto.split(separador)) {
        const QString t = parte.trimmed();
        // A separator at the start or end of the text makes split() return an empty piece, which
        // must be dropped here or it would be reported as an invalid address.
        if (!t.isEmpty())
            d.correos << t;
    }
    if (d.correos.isEmpty()) {
        d.error = u"Escribe al menos un correo"_s;
        return d;
    }
    // Stops at the first address that fails and names it in the message. The good ones read before
    // it are cleared too, so a half-valid text adds nothing.
    for (const QString& c : d.correos)
        if (!esCorreoValido(c)) {
            d.error = u"No es un correo válido: "_s + c;
            d.correos.clear();
            return d;
        }
    return d;
}

// Appends the addresses that are not in the warning yet, trimmed and in lower case. Lowering
// before the search makes two spellings that differ just in capitals count as one, also within the
// same batch, because each is added before the next is looked up.
void anadirCorreos(AvisoCorreo& aviso, const QStringList& correos)
{
    for (const QString& c : correos) {
        const QString limpio = c.trimmed().toLower();
        if (!aviso.correos.contains(limpio))
            aviso.correos << limpio;
    }
}

// Counts the active warnings of the standard types, matching by key with no rule id. Warnings tied
// to a Velmora rule carry an id in their key and are counted apart, in _actualizar().
int estandarActivos(const QList<AvisoCorreo>& avisos)
{
    int n = 0;
    for (const TipoAvisoCorreo& t : tiposAvisoCorreo())
        for (const AvisoCorreo& a : avisos)
            if (a.clave() == AvisoCorreo::claveDe(QString::fromUtf16(t.tipo), std::nullopt) && a.activo())
                ++n;
    return n;
}

// The condition followed by what it applies to: "por modelo" when the rule has a scope, otherwise
// the name of its control.
QString subtituloRegla(const AlarmaVelmora& regla)
{
    return regla.condicionTexto() + (regla.ambito ? u" · por modelo"_s : u" · "_s + regla.control_nombre);
}

// Explains what the trial would send, from the same list that enables the button. With three
// warnings, two of which also mail the resolution, the text shows (3) and then (2). With none of
// those the second clause is left out, and an empty list asks for a recipient instead.
QString textoPrueba(const QList<EstadoTarjetaForm::AvisoPrueba>& lista)
{
    if (lista.isEmpty())
        return u"Asigna algún destinatario para poder mandar una prueba."_s;
    const auto resueltas =
        std::count_if(lista.begin(), lista.end(),
                      [](const EstadoTarjetaForm::AvisoPrueba& p) { return p.aviso.avisarResuelta; });
    QString t = u"Manda ahora un correo de ejemplo de cada tipo con destinatarios ("_s +
                QString::number(lista.size()) + u")"_s;
    if (resueltas > 0)
        t += u", y el de «resuelta» donde está activado ("_s + QString::number(resueltas) + u")"_s;
    return t + u". Usa lo que hay en pantalla, aunque no esté guardado, y va marcado como prueba."_s;
}

QString preguntaPrueba(int cuenta)
{
    return u"Se mandará un correo de prueba a "_s + destinatarios(cuenta) +
           u" con un aviso de ejemplo de cada tipo que tengan asignado. Las alarmas y los avisos de Velmora "
           u"Intelligence llegan en correos separados."_s;
}

// One failure is enough to switch to the mixed wording: 3 sent and 1 failed reads "Enviados 3,
// fallaron 1". Without failures, 1 takes the singular and any other number, zero included, the
// plural.
QString resultadoPrueba(int correos, int fallidos)
{
    if (fallidos > 0)
        return u"Enviados "_s + QString::number(correos) + u", fallaron "_s + QString::number(fallidos);
    return correos == 1 ? u"Correo de prueba enviado"_s
                        : QString::number(correos) + u" correos de prueba enviados"_s;
}

} // namespace ReglasAvisos

namespace PasoAvisosInterno {

constexpr QRgb marca = TokensAI::marca;
constexpr QRgb gris = Tokens::textoTenue;

// Base of nearly all the labels here. The label has no parent, so whoever calls it must put it in
// a layout, which then owns it, or delete it. Pass ajustar as false for texts that must stay on
// one line.
QLabel* texto(const QString& t, double px, QRgb color, int peso = 400, bool ajustar = true)
{
    auto* l = new QLabel(t);
    l->setFont(Tokens::fuente(px, peso));
    // Names of users, installations and rules end up in these labels. Plain text keeps Qt from
    // guessing that one with angle brackets is rich text and rendering it as such.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(Tokens::css(color)));
    l->setWordWrap(ajustar);
    return l;
}

QLabel* glifo(int codigo, int px, QRgb color)
{
    auto* l = new QLabel(QString(QChar(codigo)));
    l->setFont(IconoMaterial::fuente(px));
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(Tokens::css(color)));
    // Clicks on the icon go through to the widget below, so the icon does not leave a dead spot on
    // a row that can be pressed.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

void mensaje(QWidget* contexto, const QString& t, int icono, QRgb fondo)
{
    SnackBarUtils::mostrar(contexto, t, QString(QChar(icono)), QColor::fromRgba(fondo));
}

// Etiqueta de sección: pequeña, en negrita, mayúsculas espaciadas en gris.
QLabel* etiqueta(const QString& t)
{
    auto* l = texto(t, 11, gris, 700, false);
    QFont f = l->font();
    // The font has to be copied, changed and set again, since font() hands out a read-only
    // reference.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    l->setFont(f);
    return l;
}

// Botón pequeño de texto en el color de acento con su icono.
class BotonPequeno : public QAbstractButton
{
public:
    BotonPequeno(const QString& t, int icono, QWidget* padre = nullptr)
        : QAbstractButton(padre), _icono(icono)
    {
        setText(t);
        setCursor(Qt::PointingHandCursor);
        // Without the hover attribute entering or leaving with the mouse would not repaint the
        // button, and the tint that paintEvent() picks with underMouse() would lag behind.
        setAttribute(Qt::WA_Hover);
        setFont(Tokens::fuente(12.5, 600));
    }
    // The text is drawn from x = 32 and keeps 10 px free on the right, which makes 42; the other 2
    // px are slack so that rounding does not clip the last letter. Change this together with the
    // offsets in paintEvent().
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 44, 32}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A 1 px line is centred on its path, so the box shrinks by half a pixel on each side. At
        // full size the outer half of the border would fall outside the widget and be cut.
        const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(Tokens::conAlfa(marca, 0.35), 1));
        p.setBrush(underMouse() ? Tokens::conAlfa(marca, 0.08) : Tokens::conAlfa(marca, 0.03));
        p.drawRoundedRect(caja, 10, 10);
        p.setPen(QColor::fromRgba(marca));
        p.setFont(IconoMaterial::fuente(16));
        p.drawText(QRectF(10, 0, 18, height()), Qt::AlignCenter, QString(QChar(_icono)));
        p.setFont(font());
        p.drawText(rect().adjusted(32, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    int _icono;
};

// Chip de una espera: elegido, texto de acento sobre un tinte con borde de acento al 55 % (180 ms).
class ChipEspera : public QAbstractButton
{
public:
    // The animation starts at its final value, so a chip that is created already chosen shows up
    // that way instead of fading in.
    ChipEspera(int minutos, bool elegido) : _anim(new Animacion(180ms, this))
    {
        setObjectName(u"espera:"_s + QString::number(minutos));
        setText(textoEspera(minutos));
        setCheckable(true);
        setChecked(elegido);
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(12, 600));
        _anim->setValor(elegido ? 1 : 0);
        connect(_anim, &Animacion::cambiado, this, [this] { update(); });
        // El estado lo pone el paso al cambiar la espera, no el clic.
        connect(this, &QAbstractButton::clicked, this, [this] { setChecked(!isChecked()); });
    }
    // Called on each refresh with the state's value. It returns when nothing changes; otherwise
    // every refresh would start the animation again on all the chips. The move from one wait to
    // another is two calls, one chip going forward and another back.
    void setElegido(bool elegido)
    {
        if (elegido == isChecked())
            return;
        setChecked(elegido);
        elegido ? _anim->adelante() : _anim->atras();
    }
    // The text is centred when painted, so the 26 px are 13 on each side.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 26, 30}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = _anim->valorCurvado();
        const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(Tokens::mezclar(Tokens::bordeClaro, Tokens::conAlfa(marca, 0.55).rgba(), t), 1));
        p.setBrush(Tokens::mezclar(Tokens::blanco, Tokens::conAlfa(marca, 0.08).rgba(), t));
        p.drawRoundedRect(caja, height() / 2.0, height() / 2.0);
        p.setPen(Tokens::mezclar(Tokens::textoMedio, marca, t));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    Animacion* _anim;
};

// Texto de una línea que, si no cabe, se corta con puntos suspensivos.
class LineaElidida : public QLabel
{
public:
    LineaElidida(const QString& t, double px, QRgb color, int peso) : QLabel(t), _color(color)
    {
        setFont(Tokens::fuente(px, peso));
        // With the horizontal policy on Ignored the length of the text does not count for the
        // layout: a long title is cut to the width available instead of widening the row. text()
        // still returns it whole, as only the painting shortens it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(QColor::fromRgba(_color));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }

private:
    QRgb _color;
};

// Resumen de una fila: cambia su texto fundiendo el anterior con el nuevo en 180 ms.
class ResumenAviso : public QLabel
{
public:
    // The value starts at 1, the end of the fade, so the first text is painted solid.
    ResumenAviso() : _anim(new Animacion(180ms, this))
    {
        setObjectName(u"resumenAviso"_s);
        setFont(Tokens::fuente(12.5, 600));
        _anim->setValor(1);
        connect(_anim, &Animacion::cambiado, this, [this] { update(); });
    }
    // Starts a fade only when there was a text and it is a different one: the first call and a
    // change of colour alone are applied at once. The old text and colour have to be saved before
    // they are overwritten, as paintEvent() needs both pairs. If a new text arrives in mid-fade,
    // the one that was coming in becomes the one going out.
    void poner(const QString& t, QRgb color)
    {
        const bool cambia = !text().isEmpty() && t != text();
        if (cambia) {
            _anterior = text();
            _colorAnterior = _color;
            _anim->setValor(0);
            _anim->adelante();
        }
        _color = color;
        setText(t);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        const double t = _anim->valorCurvado();
        const QString elidido = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        // Both texts are painted in the same place with opacities that add up to 1: at t = 0.25
        // the old one has 75 % and the new one 25 %. Once t reaches 1 the old one is skipped.
        if (t < 1 && !_anterior.isEmpty()) {
            p.setPen(Tokens::conAlfa(_colorAnterior, 1 - t));
            p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(_anterior, Qt::ElideRight, width()));
        }
        p.setPen(Tokens::conAlfa(_color, t));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, elidido);
    }

private:
    Animacion* _anim;
    QString _anterior;
    QRgb _color = gris;
    QRgb _colorAnterior = gris;
};

// Flecha que da media vuelta al abrirse la fila (220 ms).
class Flecha : public QWidget
{
public:
    explicit Flecha(bool abierta) : _anim(new Animacion(220ms, this))
    {
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        _anim->setValor(abierta ? 1 : 0);
        connect(_anim, &Animacion::cambiado, this, [this] { update(); });
    }
    // Compares with its own flag and not with the animation, so repeated refreshes during the turn
    // leave it running.
    void setAbierta(bool abierta)
    {
        if (abierta == _abierta)
            return;
        _abierta = abierta;
        abierta ? _anim->adelante() : _anim->atras();
    }
    // Sets flag and angle together without a turn. The constructor places just the angle and
    // leaves the flag at false, so a row born open needs this call; without it, the next
    // setAbierta(true) would see a change that did not happen.
    void setInicial(bool abierta)
    {
        _abierta = abierta;
        _anim->setValor(abierta ? 1 : 0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moving the origin to the centre and back makes the arrow turn about its own middle. With
        // rotate() alone it would swing around the top left corner and leave the widget.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(180 * _anim->valorCurvado());
        p.translate(-width() / 2.0, -height() / 2.0);
        p.setPen(QColor::fromRgba(gris));
        p.setFont(IconoMaterial::fuente(22));
        p.drawText(rect(), Qt::AlignCenter, QString(QChar(0xe5cf)));
    }

private:
    Animacion* _anim;
    bool _abierta = false;
};

// El cuadro de 34 px con el icono de la fila, del color de su estado.
class CuadroIcono : public QWidget
{
public:
    explicit CuadroIcono(int icono) : _icono(icono)
    {
        setFixedSize(34, 34);
        setAttribute(Qt::WA_TransparentForMouseEvents);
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
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(_color, 0.1));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        p.setPen(QColor::fromRgba(_color));
        p.setFont(IconoMaterial::fuente(19));
        p.drawText(rect(), Qt::AlignCenter, QString(QChar(_icono)));
    }

private:
    int _icono;
    QRgb _color = gris;
};

// Chip de un destinatario: el avatar del usuario o la insignia de la arroba, el texto (hasta 220 px) y
// el aspa que lo quita.
class ChipDestinatario : public QWidget
{
public:
    // Recipients are identified by the object name, with a prefix given by the caller for users or
    // external addresses. The chip does not touch the state: the cross calls the function it was
    // given, and the chip goes away when the row rebuilds its body.
    ChipDestinatario(const QString& clave, QWidget* insignia, const QString& t, const QString& ayuda,
                     std::function<void()> quitar)
    {
        setObjectName(clave);
        setToolTip(ayuda);
        setAttribute(Qt::WA_StyledBackground);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(4, 3, 4, 3);
        h->setSpacing(6);
        h->addWidget(insignia);
        // The label is created empty because its own font metrics are needed to shorten the text
        // to 220 px. The whole text stays reachable as the accessible name.
        auto* l = texto(QString(), 12.5, Tokens::textoFuerte, 500, false);
        l->setText(l->fontMetrics().elidedText(t, Qt::ElideRight, 220));
        l->setAccessibleName(t);
        h->addWidget(l);
        auto* aspa = new QPushButton(QString(QChar(0xe5cd)));
        aspa->setObjectName(u"quitarDestinatario"_s);
        aspa->setFlat(true);
        aspa->setCursor(Qt::PointingHandCursor);
        aspa->setFont(IconoMaterial::fuente(15));
        aspa->setFixedSize(22, 22);
        aspa->setStyleSheet(
            u"QPushButton { color: %1; border: none; background: transparent; }"_s.arg(Tokens::css(gris)));
        connect(aspa, &QPushButton::clicked, this, [quitar = std::move(quitar)] { quitar(); });
        h->addWidget(aspa);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(Tokens::bordeClaro), 1));
        p.setBrush(QColor::fromRgba(Tokens::superficieSuave));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    }
};

// Disposición que coloca sus hijos en filas y salta de línea cuando no caben.
class Envoltura : public QWidget
{
public:
    // Add the children before the container is on screen: setParent() hides a widget, and one
    // added to a parent that is already visible would need its own show().
    void anadir(QWidget* w)
    {
        w->setParent(this);
        _hijos << w;
        updateGeometry();
    }
    // The height depends on the width, since a narrower box needs more lines. Announcing it lets
    // the surrounding layout ask heightForWidth() and reserve the right room.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return colocar(ancho, false); }
    QSize sizeHint() const override { return {400, colocar(400, false)}; }
    QSize minimumSizeHint() const override { return {100, colocar(width() > 0 ? width() : 400, false)}; }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(width(), true); }

private:
    // One routine both measures and places, so the height announced and the real one cannot drift
    // apart; mover tells whether the children are moved. With a width of 200 and three chips of 90
    // by 30, the first two sit at x = 0 and 96, the third would end at 282 and drops to y = 36,
    // and the result is 66.
    int colocar(int ancho, bool mover) const
    {
        int x = 0, y = 0, alto = 0;
        for (QWidget* w : _hijos) {
            const QSize s = w->sizeHint();
            // The x > 0 condition keeps a child that is wider than the box on its line. Without
            // it, such a child would start a new line even when it is the first and leave an empty
            // gap above. When placed it is narrowed to the width of the box.
            if (x > 0 && x + s.width() > ancho) {
                x = 0;
                y += alto + 6;
                alto = 0;
            }
            if (mover)
                w->setGeometry(x, y, std::min(s.width(), ancho), s.height());
            x += s.width() + 6;
            alto = std::max(alto, s.height());
        }
        return y + alto;
    }
    QList<QWidget*> _hijos;
};

// Una fila de aviso: la cabecera (icono, título, subtítulo, resumen, flecha) que la abre y la cierra, y el
// cuerpo con los destinatarios, la espera y el aviso al resolverse, que crece y encoge en 260 ms.
class FilaAvisoCorreo : public QWidget
{
public:
    // The row is built for a key, and takes from the state whether it starts open. The body exists
    // just while the row is open or closing, which keeps closed rows light.
    FilaAvisoCorreo(PasoAvisos* paso, TarjetaFormScreen* a, QString clave, QString titulo,
                    std::optional<QString> subtitulo, int icono)
        : _paso(paso), _a(a), _clave(std::move(clave)), _altura(new Animacion(260ms, this))
    {
        setObjectName(u"aviso:"_s + _clave);
        _altura->setCurva(Curva::salidaCubica());
        _altura->setCurvaInversa(Curva::salidaCubica());
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(12, 10, 12, 10);
        col->setSpacing(0);
        _cabecera = new QWidget;
        _cabecera->setObjectName(u"cabeceraAviso"_s);
        _cabecera->setCursor(Qt::PointingHandCursor);
        // The filter on the header receives the clicks on its labels as well: plain labels ignore
        // the mouse and the event climbs to the header, while the icon box and the arrow let it
        // through.
        _cabecera->installEventFilter(this);
        auto* h = new QHBoxLayout(_cabecera);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(10);
        _cuadro = new CuadroIcono(icono);
        h->addWidget(_cuadro);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        auto* t = new LineaElidida(titulo, 13.5, Tokens::textoFuerte, 600);
        t->setObjectName(u"tituloAviso"_s);
        _titulo = titulo;
        textos->addWidget(t);
        if (subtitulo)
            textos->addWidget(new LineaElidida(*subtitulo, 12, gris, 400));
        _resumen = new ResumenAviso;
        _resumen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        textos->addWidget(_resumen);
        h->addLayout(textos, 1);
        _flecha = new Flecha(abierta());
        h->addWidget(_flecha);
        col->addWidget(_cabecera);
        _caja = new QWidget;
        _cajaCol = new QVBoxLayout(_caja);
        _cajaCol->setContentsMargins(0, 0, 0, 0);
        col->addWidget(_caja);
        connect(_altura, &Animacion::cambiado, this, [this] { ajustarAltura(); });
        // When the closing ends the body is discarded. The state is asked again at that moment
        // because the user may have opened the row anew, and then the body has to stay.
        connect(_altura, &Animacion::terminada, this, [this] {
            if (!abierta())
                quitarCuerpo();
            ajustarAltura();
        });
        _flecha->setInicial(abierta());
        if (abierta()) {
            // A row that starts open gets its body first and then the animation at 1, so that it
            // appears at full height without growing.
            ponerCuerpo();
            _altura->setValor(1);
        } else {
            _altura->setValor(0);
        }
        ajustarAltura();
        actualizar();
    }

    // Looks the warning up each time instead of keeping the pointer, because the list in the state
    // can change between two calls. It can return null, and the methods here check for that before
    // using it.
    AvisoCorreo* aviso() const { return _a->estado().avisoPorClave(_clave); }
    bool abierta() const { return _a->estado().avisoAbierto == _clave; }

    // Brings the row in line with the state, whatever changed it. It can be called as often as
    // wanted: colour, summary and arrow ignore or absorb repeated values, and the branches below
    // act on the body according to whether it should be open and whether it exists.
    void actualizar()
    {
        const AvisoCorreo* av = aviso();
        if (!av)
            return;
        const bool activo = av->activo();
        _cuadro->setColor(activo ? marca : gris);
        _resumen->poner(ReglasAvisos::resumen(*av), activo ? marca : gris);
        _activo = activo;
        const bool ab = abierta();
        _flecha->setAbierta(ab);
        // Opening: the body has to exist before the animation starts, since ajustarAltura() takes
        // from it the height to grow to.
        if (ab && !_cuerpo) {
            ponerCuerpo();
            // Closing: the body stays in place while it shrinks and the end of the animation
            // removes it. The conditions on state and value avoid starting again a closing that is
            // already under way.
            _altura->adelante();
        } else if (!ab && _cuerpo && _altura->estado() != Animacion::Estado::Atras && _altura->valor() > 0) {
            _altura->atras();
        } else if (ab && _cuerpo) {
            // Already open: a change of recipients rebuilds the body, while a change of wait or
            // switch is applied to the existing widgets so that they can animate.
            if (_firmaCuerpo != firmaCuerpo())
                ponerCuerpo();
            else
                pintarCuerpo();
            // Opened again before it had finished closing: the animation turns round from the
            // height it has at that point.
            if (_altura->estado() == Animacion::Estado::Atras)
                _altura->adelante();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(_activo ? Tokens::conAlfa(marca, 0.35) : QColor::fromRgba(Tokens::bordeClaro), 1));
        p.setBrush(abierta() ? Tokens::mezclar(Tokens::blanco, marca, 0.025)
                             : QColor::fromRgba(Tokens::blanco));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == _cabecera && e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                // The state holds a single open key, so opening a row replaces the previous one
                // and the refresh makes that other row close by itself. Pressing the open row
                // clears the key and leaves all of them closed.
                auto& abiertoAhora = _a->estado().avisoAbierto;
                if (abiertoAhora == _clave)
                    abiertoAhora.reset();
                else
                    abiertoAhora = _clave;
                _a->refrescar();
                return true;
            }
        }
        return QWidget::eventFilter(o, e);
    }

private:
    // Covers the recipients alone, as they are what forces new chips to be made. Users 7 and 9
    // without external addresses give "7,9|". Wait and resolution are left out on purpose: with
    // them in, each click on a chip would rebuild the body and lose its animation.
    QString firmaCuerpo() const
    {
        const AvisoCorreo* av = aviso();
        if (!av)
            return {};
        return av->usuarios.join(u',') + u'|' + av->correos.join(u',');
    }

    // Turns the progress of the animation into the height of the box. It runs on each step and
    // also after the body is created or removed, because without a body the box must measure 0.
    void ajustarAltura()
    {
        if (!_cuerpo) {
            _caja->setFixedHeight(0);
            return;
        }
        const double t = _altura->valorCurvado();
        // The fixed limits are lifted at the end so that the box follows its content, for instance
        // when the window narrows and the chips need another line. Checking animando() too avoids
        // releasing the height when the curve touches 1 before the end.
        if (t >= 1 && !_altura->animando()) {
            // Abierta del todo: la altura que pida su contenido.
            _caja->setMinimumHeight(0);
            _caja->setMaximumHeight(QWIDGETSIZE_MAX);
            return;
        }
        // The chips wrap, so the real height depends on the width of the box; before the first
        // layout there is no width and the size hint is used. With a body of 300 px and t = 0.5
        // the box measures 150.
        const int alto = _cuerpo->hasHeightForWidth() && _caja->width() > 0
                             ? _cuerpo->heightForWidth(_caja->width())
                             : _cuerpo->sizeHint().height();
        _caja->setFixedHeight(qRound(alto * std::clamp(t, 0.0, 1.0)));
    }

    // Hides at once and deletes later. The call often comes from a button inside this very body,
    // such as a chip's cross, and deleting it on the spot would destroy the sender in the middle
    // of its signal. The chip list is emptied here because its pointers are plain ones.
    void quitarCuerpo()
    {
        if (!_cuerpo)
            return;
        _cuerpo->hide();
        _cuerpo->deleteLater();
        _cuerpo = nullptr;
        _chips.clear();
        _interruptor = nullptr;
    }

    // Creates the body from scratch from the current warning and replaces the previous one. The
    // signature is stored first, so the next actualizar() compares against what is really shown.
    void ponerCuerpo()
    {
        quitarCuerpo();
        AvisoCorreo* av = aviso();
        if (!av)
            return;
        _firmaCuerpo = firmaCuerpo();
        _cuerpo = new QWidget;
        _cuerpo->setObjectName(u"cuerpoAviso"_s);
        auto* col = new QVBoxLayout(_cuerpo);
        col->setContentsMargins(0, 10, 0, 4);
        col->setSpacing(8);
        auto* divisor = new QWidget;
        divisor->setFixedHeight(1);
        divisor->setStyleSheet(u"background: %1;"_s.arg(Tokens::css(Tokens::bordeClaro)));
        col->addWidget(divisor);
        col->addWidget(etiqueta(u"DESTINATARIOS"_s));
        if (!av->activo())
            col->addWidget(texto(u"Nadie recibe correo de este tipo."_s, 12.5, gris));
        auto* chips = new Envoltura;
        const QString clave = _clave;
        TarjetaFormScreen* a = _a;
        for (const QString& id : av->usuarios) {
            const auto fila = a->estado().usuarioAviso(id);
            const QString nombre =
                fila ? FilasBackend::textoComoSea(*fila, "nombre").value_or(QString()) : QString();
            const QString email =
                fila ? FilasBackend::textoComoSea(*fila, "email").value_or(QString()) : QString();
            // First the name, then the email and finally a generic word, so that a user who is no
            // longer in the list, or has no data, still gets a chip that can be removed.
            const QString visto = !nombre.isEmpty() ? nombre : !email.isEmpty() ? email : u"Usuario"_s;
            auto* avatar = new AvatarAcceso(
                visto, fila ? FilasBackend::textoComoSea(*fila, "imagen").value_or(QString()) : QString(),
                22);
            // Key and id are captured by value and the warning is looked up on click, when the
            // list may be a different one. Removing the recipient changes the signature, and the
            // refresh rebuilds the body without this chip.
            chips->anadir(new ChipDestinatario(u"u:"_s + id, avatar, visto, email, [a, clave, id] {
                if (AvisoCorreo* x = a->estado().avisoPorClave(clave)) {
                    x->usuarios.removeOne(id);
                    a->refrescar();
                }
            }));
        }
        // External addresses go after the users and carry the "c:" prefix where users have "u:",
        // so that the same text in both lists does not give two chips the same name.
        for (const QString& correo : av->correos) {
            auto* arroba = glifo(0xe0e6, 14, marca);
            arroba->setFixedSize(22, 22);
            arroba->setAlignment(Qt::AlignCenter);
            arroba->setStyleSheet(u"color: %1; background: %2; border-radius: 11px;"_s.arg(
                Tokens::css(marca), Tokens::css(Tokens::conAlfa(marca, 0.1).rgba())));
            chips->anadir(new ChipDestinatario(u"c:"_s + correo, arroba, correo, u"Correo externo"_s,
                                               [a, clave, correo] {
                                                   if (AvisoCorreo* x = a->estado().avisoPorClave(clave)) {
                                                       x->correos.removeOne(correo);
                                                       a->refrescar();
                                                   }
                                               }));
        }
        // With nobody to show, the container never enters a layout and therefore has no owner, so
        // it has to be freed here.
        if (av->activo())
            col->addWidget(chips);
        else
            chips->deleteLater();
        auto* botones = new QHBoxLayout;
        botones->setSpacing(8);
        // The buttons start coroutines of the step, and the weak pointer turns the click into
        // nothing if the step has already been destroyed.
        QPointer<PasoAvisos> paso(_paso);
        auto* usuarios = new BotonPequeno(u"Añadir usuarios"_s, 0xe7fe);
        usuarios->setObjectName(u"anadirUsuariosAviso"_s);
        connect(usuarios, &QAbstractButton::clicked, this, [paso, clave] {
            if (paso)
                paso->anadirUsuariosAviso(clave);
        });
        auto* correo = new BotonPequeno(u"Añadir correo externo"_s, 0xe0e6);
        correo->setObjectName(u"anadirCorreoAviso"_s);
        connect(correo, &QAbstractButton::clicked, this, [paso, clave] {
            if (paso)
                paso->anadirCorreoAviso(clave);
        });
        botones->addWidget(usuarios);
        botones->addWidget(correo);
        botones->addStretch(1);
        col->addLayout(botones);
        col->addSpacing(4);
        col->addWidget(etiqueta(u"ESPERAR ANTES DE MANDARLO"_s));
        auto* esperas = new Envoltura;
        for (int minutos : ReglasAvisos::esperas()) {
            auto* chip = new ChipEspera(minutos, av->esperaMin == minutos);
            // This slot is connected after the one in the chip's constructor, and Qt calls them in
            // that order: first the chip undoes the mark that the click gave it, then the wait is
            // stored and the refresh marks the right one. Pressing the chosen chip thus leaves it
            // chosen.
            connect(chip, &QAbstractButton::clicked, this, [a, clave, minutos] {
                if (AvisoCorreo* x = a->estado().avisoPorClave(clave)) {
                    x->esperaMin = minutos;
                    a->refrescar();
                }
            });
            _chips.append({minutos, chip});
            esperas->anadir(chip);
        }
        col->addWidget(esperas);
        col->addWidget(texto(u"Si se resuelve antes de la espera, no sale ningún correo."_s, 12, gris));
        auto* linea = new QWidget;
        linea->setObjectName(u"lineaResuelta"_s);
        linea->setCursor(Qt::PointingHandCursor);
        auto* hl = new QHBoxLayout(linea);
        hl->setContentsMargins(0, 4, 0, 0);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        textos->addWidget(texto(u"Avisar también cuando se resuelva"_s, 13, Tokens::textoFuerte, 600));
        textos->addWidget(texto(u"Un correo de confirmación, solo si antes se avisó."_s, 12, gris));
        hl->addLayout(textos, 1);
        auto* interruptor = new InterruptorTarjetaForm(marca);
        _interruptor = interruptor;
        interruptor->setObjectName(u"avisarResuelta"_s);
        interruptor->setChecked(av->avisarResuelta);
        // The comparison cuts the loop between switch and state. A click changes the state and
        // refreshes; when pintarCuerpo() sets the switch from the state, toggled arrives with the
        // value already stored and nothing else happens.
        connect(interruptor, &QAbstractButton::toggled, this, [a, clave](bool si) {
            if (AvisoCorreo* x = a->estado().avisoPorClave(clave); x && x->avisarResuelta != si) {
                x->avisarResuelta = si;
                a->refrescar();
            }
        });
        hl->addWidget(interruptor, 0, Qt::AlignVCenter);
        // The filter belongs to the line and goes with it. A click on the switch itself is handled
        // by the switch and does not reach the line, so it is not toggled twice.
        linea->installEventFilter(new FiltroLinea(interruptor, linea));
        col->addWidget(linea);
        _cajaCol->addWidget(_cuerpo);
        _cuerpo->show();
        ajustarAltura();
    }

    // Updates wait and switch without creating widgets, which is what lets the chips animate.
    // Recipients are not covered: actualizar() calls this only when their signature is the same.
    void pintarCuerpo()
    {
        const AvisoCorreo* av = aviso();
        if (!av)
            return;
        for (const auto& [minutos, chip] : _chips)
            chip->setElegido(av->esperaMin == minutos);
        if (_interruptor && _interruptor->isChecked() != av->avisarResuelta)
            _interruptor->setChecked(av->avisarResuelta);
    }

    // Un clic en cualquier sitio de la línea del interruptor lo cambia.
    class FiltroLinea : public QObject
    {
    public:
        FiltroLinea(QAbstractButton* interruptor, QObject* padre) : QObject(padre), _interruptor(interruptor)
        {}

    protected:
        // Consumes the release with the left button and lets any other event go on. The weak
        // pointer covers the case of the switch being destroyed before the line.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonRelease && _interruptor &&
                static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                _interruptor->toggle();
                return true;
            }
            return false;
        }

    private:
        QPointer<QAbstractButton> _interruptor;
    };

    PasoAvisos* _paso;
    TarjetaFormScreen* _a;
    QString _clave;
    QString _titulo;
    Animacion* _altura;
    QWidget* _cabecera;
    CuadroIcono* _cuadro;
    ResumenAviso* _resumen;
    Flecha* _flecha;
    QWidget* _caja;
    QVBoxLayout* _cajaCol;
    QWidget* _cuerpo = nullptr;
    QString _firmaCuerpo;
    QList<std::pair<int, ChipEspera*>> _chips;
    QPointer<InterruptorTarjetaForm> _interruptor;
    bool _activo = false;
};

// La nota de arriba: sin identificador del cloud, en ámbar; con él, la revisión cada 15 minutos en gris.
QWidget* avisoQuinceMinutos(bool sinCloud)
{
    auto* w = new QWidget;
    w->setObjectName(sinCloud ? u"avisoSinCloud"_s : u"avisoQuinceMinutos"_s);
    w->setAttribute(Qt::WA_StyledBackground);
    const QRgb tinta = sinCloud ? TokensAI::avisoAmbar : gris;
    // The selector uses the object name so that background and border apply to the box and not to
    // the icon and the label inside it. The name has to be set before this line.
    w->setStyleSheet(u"#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        w->objectName(), Tokens::css(sinCloud ? TokensAI::fondoAvisoAmbar : Tokens::superficieSuave),
        Tokens::css(sinCloud ? TokensAI::bordeAvisoAmbar : Tokens::bordeClaro)));
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    h->addWidget(glifo(sinCloud ? 0xe2c1 : 0xe8b5, 20, tinta), 0, Qt::AlignTop);
    auto* l =
        texto(sinCloud ? u"Esta instalación no tiene identificador en cloud: no se vigila y no saldrá ningún "
                         u"correo hasta que se vincule (paso Datos generales)."_s
                       : u"Las instalaciones se revisan cada 15 minutos: un correo puede llegar hasta 15 "
                         u"minutos después de la espera que elijas."_s,
              12.5, tinta);
    h->addWidget(l, 1);
    return w;
}

// Arco que gira: grande del color de acento mientras se cargan los avisos, pequeño y blanco en el botón.
class Giro : public QWidget
{
public:
    Giro(int lado, QRgb color, double grosor)
        : _lado(lado), _color(color), _grosor(grosor), _anim(new Animacion(1000ms, this))
    {
        connect(_anim, &Animacion::cambiado, this, [this] { update(); });
        _anim->repetir(false);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(_color), _grosor, Qt::SolidLine, Qt::RoundCap));
        const QRectF arco(width() / 2.0 - _lado / 2.0, height() / 2.0 - _lado / 2.0, _lado, _lado);
        // Qt measures angles in sixteenths of a degree and counts them anticlockwise, hence the 16
        // and the minus sign to turn clockwise. The arc covers 270 degrees; at a quarter of the
        // cycle the start is -90 degrees, that is, -1440.
        p.drawArc(arco, qRound(-_anim->valor() * 360 * 16), 270 * 16);
    }

private:
    int _lado;
    QRgb _color;
    double _grosor;
    Animacion* _anim;
};

// El botón de la prueba: lleno del color de acento, al 35 % sin poder pulsarse y con un giro blanco
// mientras se envía.
class BotonPrueba : public QAbstractButton
{
public:
    BotonPrueba()
    {
        setObjectName(u"enviarPruebaAvisos"_s);
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(14, 600));
        setAttribute(Qt::WA_Hover);
        _giro = new Giro(14, Tokens::blanco, 2);
        _giro->setParent(this);
        _giro->setFixedSize(18, 18);
        _giro->hide();
    }
    // Changes label and spinner but not whether the button can be pressed; _actualizar() decides
    // that right after, since it also depends on there being something to send.
    void setEnviando(bool enviando)
    {
        _enviando = enviando;
        setText(enviando ? u"Enviando…"_s : u"Enviar correos de prueba"_s);
        _giro->setVisible(enviando);
        update();
    }
    // Of the 64 px, 26 are the icon of 18 with its gap of 8, and the remaining 38 are split as 19
    // on each side.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 64, 42}; }

protected:
    void resizeEvent(QResizeEvent*) override { colocarGiro(); }
    void paintEvent(QPaintEvent*) override
    {
        // The label changes when sending starts and ends, and that can happen without a resize.
        // Placing the spinner here too keeps it lined up with the text.
        colocarGiro();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fondo = !isEnabled()   ? Tokens::conAlfa(marca, 0.35)
                             : underMouse() ? Tokens::mezclar(marca, Tokens::negro, 0.08)
                                            : QColor::fromRgba(marca);
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        p.setPen(QColor::fromRgba(Tokens::blanco));
        // Icon and text are centred as one block. In a button 220 px wide with a text of 120, the
        // block measures 146, the icon starts at x = 37 and the text at 63. While sending, the
        // icon's place is left for the spinner, which colocarGiro() puts with the same sum.
        const int ancho = fontMetrics().horizontalAdvance(text()) + 26;
        const int x = (width() - ancho) / 2;
        if (!_enviando) {
            p.setFont(IconoMaterial::fuente(18));
            p.drawText(QRect(x, 0, 18, height()), Qt::AlignCenter, QString(QChar(0xe163)));
        }
        p.setFont(font());
        p.drawText(QRect(x + 26, 0, width() - x - 26, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    void colocarGiro()
    {
        const int ancho = fontMetrics().horizontalAdvance(text()) + 26;
        _giro->move((width() - ancho) / 2, (height() - 18) / 2);
    }
    Giro* _giro;
    bool _enviando = false;
};

// Marca redonda de 22 px de la copia: llena del color de acento con su tilde blanca, o blanca con borde gris.
class Marca : public QWidget
{
public:
    explicit Marca(bool elegida) : _anim(new Animacion(180ms, this))
    {
        setFixedSize(22, 22);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        _anim->setValor(elegida ? 1 : 0);
        _elegida = elegida;
        connect(_anim, &Animacion::cambiado, this, [this] { update(); });
    }
    void setElegida(bool elegida)
    {
        if (elegida == _elegida)
            return;
        _elegida = elegida;
        elegida ? _anim->adelante() : _anim->atras();
    }
    bool elegida() const { return _elegida; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = _anim->valorCurvado();
        // The inset is half of the 1.5 px pen, so that the whole ring falls inside the widget.
        const QRectF c = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(QPen(Tokens::mezclar(Tokens::grisDeshabilitado, marca, t), 1.5));
        p.setBrush(Tokens::mezclar(Tokens::blanco, marca, t));
        p.drawEllipse(c);
        if (t > 0) {
            p.setPen(Tokens::conAlfa(Tokens::blanco, t));
            p.setFont(IconoMaterial::fuente(14));
            p.drawText(rect(), Qt::AlignCenter, QString(QChar(0xe5ca)));
        }
    }

private:
    Animacion* _anim;
    bool _elegida;
};

// Un modo de la copia: título en negrita y detalle; elegido, tinte de acento al 7 % y borde al 55 %.
class OpcionModo : public QAbstractButton
{
public:
    OpcionModo(const QString& titulo, const QString& detalle, bool elegido)
        : _detalle(detalle), _anim(new Animacion(180ms, this))
    {
        setText(titulo);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(58);
        _elegido = elegido;
        _anim->setValor(elegido ? 1 : 0);
        connect(_anim, &Animacion::cambiado, this, [this] { update(); });
    }
    // Both modes get this call on each refresh of the header with opposite values, so the one that
    // does not change has to return without touching its animation.
    void setElegido(bool elegido)
    {
        if (elegido == _elegido)
            return;
        _elegido = elegido;
        elegido ? _anim->adelante() : _anim->atras();
    }
    QSize sizeHint() const override { return {200, 58}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = _anim->valorCurvado();
        p.setPen(QPen(Tokens::mezclar(Tokens::bordeClaro, Tokens::conAlfa(marca, 0.55).rgba(), t), 1));
        p.setBrush(Tokens::mezclar(Tokens::blanco, Tokens::conAlfa(marca, 0.07).rgba(), t));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.setPen(Tokens::mezclar(Tokens::textoFuerte, marca, t));
        p.setFont(Tokens::fuente(13.5, 700));
        p.drawText(QRect(12, 8, width() - 24, 22), Qt::AlignLeft | Qt::AlignVCenter, text());
        p.setPen(QColor::fromRgba(gris));
        p.setFont(Tokens::fuente(12));
        p.drawText(QRect(12, 30, width() - 24, 20), Qt::AlignLeft | Qt::AlignVCenter, _detalle);
    }

private:
    QString _detalle;
    Animacion* _anim;
    bool _elegido;
};

// La línea de una instalación de la copia (o la de elegir todas): su marca y sus textos; un clic la cambia.
class LineaCopia : public QWidget
{
public:
    // Creates just the mark; the caller adds the texts through fila(). The tint starts at its
    // final value so that rows rebuilt by a search do not fade in again.
    LineaCopia(const QString& nombre, bool elegida, std::function<void()> alPulsar)
        : _alPulsar(std::move(alPulsar)), _tinte(new Animacion(160ms, this))
    {
        setObjectName(nombre);
        setCursor(Qt::PointingHandCursor);
        _marca = new Marca(elegida);
        _tinte->setValor(elegida ? 1 : 0);
        connect(_tinte, &Animacion::cambiado, this, [this] { update(); });
        _fila = new QHBoxLayout(this);
        _fila->setContentsMargins(10, 8, 10, 8);
        _fila->setSpacing(10);
        _fila->addWidget(_marca, 0, Qt::AlignVCenter);
    }
    QHBoxLayout* fila() const { return _fila; }
    Marca* marcaDe() const { return _marca; }
    // Elegida: su marca y el tinte de la línea cambian animados.
    void setElegida(bool elegida)
    {
        if (elegida == _marca->elegida())
            return;
        _marca->setElegida(elegida);
        elegida ? _tinte->adelante() : _tinte->atras();
    }
    // The line for choosing all turns the tint off, as it is a command and not one more
    // installation of the list.
    void setTenida(bool tenida) { _tenida = tenida; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!_tenida)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(marca, 0.07 * _tinte->valorCurvado()));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt sends the release to the widget that received the press, even if the cursor has moved
        // away. Checking the position lets the user change their mind by dragging out of the line
        // before letting go.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _alPulsar)
            _alPulsar();
    }

private:
    std::function<void()> _alPulsar;
    Animacion* _tinte;
    Marca* _marca;
    QHBoxLayout* _fila;
    bool _tenida = true;
};

QString textoFila(const Json& fila, const char* clave)
{
    return FilasBackend::textoComoSea(fila, clave).value_or(QString());
}

// Returns 0 when the row is not an object, has no id or the id cannot be read as an integer.
// contains() has to come first: on a constant nlohmann object, asking with [] for a missing key is
// not allowed.
qint64 idDe(const Json& fila)
{
    return FilasBackend::entero64(fila.is_object() && fila.contains("id") ? fila["id"] : Json()).value_or(0);
}

// Botón lleno de los diálogos: acento con texto blanco, gris sin poder pulsarse.
QPushButton* botonLleno(const QString& nombre)
{
    auto* b = new QPushButton;
    b->setObjectName(nombre);
    b->setMinimumHeight(44);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(Tokens::fuente(14, 700));
    return b;
}

void pintarLleno(QPushButton* b, bool activo)
{
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px; "
                     u"padding: 0 16px; }"_s.arg(Tokens::css(activo ? marca : Tokens::grisDeshabilitado),
                                                 Tokens::css(Tokens::blanco)));
}

// Both dialogs paint their own white card with rounded corners from their paintEvent(), so the
// shape is changed in one place.
void pintarDialogo(QWidget* w)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(QRectF(w->rect()), 20, 20);
}

} // namespace PasoAvisosInterno

// ── Diálogo de las direcciones ────────────────────────────────────────────────────────────────────────

DialogoCorreosAviso::DialogoCorreosAviso(QWidget* padre) : QWidget(padre)
{
    using namespace PasoAvisosInterno;
    setObjectName(u"dialogoCorreosAviso"_s);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 18, 22, 16);
    col->setSpacing(10);
    col->addWidget(texto(u"Añadir correo externo"_s, 17, Tokens::textoFuerte, 700));
    auto* explicacion =
        texto(u"Para gente sin cuenta en la app, como el mantenedor del cliente. Puedes poner "
              u"varios separados por comas."_s,
              13, gris);
    explicacion->setFixedWidth(400);
    col->addWidget(explicacion);
    _campo = new QLineEdit;
    _campo->setObjectName(u"campoCorreosAviso"_s);
    _campo->setPlaceholderText(u"mantenimiento@cliente.es"_s);
    _campo->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _campo->setFont(Tokens::fuente(14));
    _campo->setFixedWidth(400);
    _campo->setMinimumHeight(40);
    _campo->setStyleSheet(
        u"QLineEdit { background: %1; border: 1px solid %2; border-radius: 10px; padding: 0 10px; "
        u"color: %3; }"_s.arg(Tokens::css(Tokens::superficieSuave), Tokens::css(Tokens::bordeClaro),
                              Tokens::css(Tokens::textoFuerte)));
    // The message is hidden as soon as the user types. textEdited is not emitted for changes made
    // by code, so filling in the field from outside leaves the message as it is.
    connect(_campo, &QLineEdit::textEdited, this, [this] {
        if (!_error->isHidden())
            _error->hide();
    });
    connect(_campo, &QLineEdit::returnPressed, this, [this] { aceptar(); });
    col->addWidget(_campo);
    _error = texto(QString(), 12, TokensAI::errorCampo);
    _error->setObjectName(u"errorCorreosAviso"_s);
    _error->setFixedWidth(400);
    _error->hide();
    col->addWidget(_error);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new QPushButton(u"Cancelar"_s);
    cancelar->setObjectName(u"cancelarCorreosAviso"_s);
    cancelar->setFlat(true);
    cancelar->setCursor(Qt::PointingHandCursor);
    cancelar->setFont(Tokens::fuente(14, 600));
    cancelar->setMinimumHeight(40);
    cancelar->setStyleSheet(
        u"QPushButton { color: %1; border: none; padding: 0 14px; }"_s.arg(Tokens::css(Tokens::textoMedio)));
    // Cancelling closes with an empty QVariant, where accepting closes with the list of addresses;
    // that is how the caller tells the two apart.
    connect(cancelar, &QPushButton::clicked, this, [this] { Dialogos::cerrar(this, QVariant()); });
    auto* anadir = botonLleno(u"anadirCorreosAviso"_s);
    anadir->setText(u"Añadir"_s);
    anadir->setMinimumHeight(40);
    pintarLleno(anadir, true);
    connect(anadir, &QPushButton::clicked, this, [this] { aceptar(); });
    botones->addWidget(cancelar);
    botones->addWidget(anadir);
    col->addLayout(botones);
    setFocusProxy(_campo);
}

// Looks at isHidden() and not at isVisible(): the latter is also false while the dialog itself is
// not on screen, and the message would seem not to exist.
QString DialogoCorreosAviso::error() const
{
    return _error->isHidden() ? QString() : _error->text();
}

// Both Enter in the field and the button end here. With an error the dialog stays open and keeps
// the text so that it can be corrected; otherwise it closes with the addresses as typed, and
// anadirCorreos() puts them in lower case and drops the repeated ones.
void DialogoCorreosAviso::aceptar()
{
    const auto d = ReglasAvisos::leerDirecciones(_campo->text());
    if (d.error) {
        _error->setText(*d.error);
        _error->show();
        return;
    }
    Dialogos::cerrar(this, QVariant(d.correos));
}

void DialogoCorreosAviso::paintEvent(QPaintEvent*)
{
    PasoAvisosInterno::pintarDialogo(this);
}

// The focus is requested once the base class has handled the event, so that the user can type as
// soon as the dialog appears.
void DialogoCorreosAviso::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    _campo->setFocus();
}

QCoro::Task<std::optional<QStringList>> DialogoCorreosAviso::elegirEn(QWidget* contexto)
{
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    auto* dialogo = new DialogoCorreosAviso;
    co_return co_await Dialogos::mostrarComo<QStringList>(contexto, dialogo, opciones, true);
}

// ── Diálogo de la copia ───────────────────────────────────────────────────────────────────────────────

DialogoCopiarAvisos::DialogoCopiarAvisos(QList<Json> ofrecidas, int origenActivos, QWidget* padre)
    : QWidget(padre), _ofrecidas(std::move(ofrecidas)), _origen(origenActivos)
{
    using namespace PasoAvisosInterno;
    setObjectName(u"dialogoCopiarAvisos"_s);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(10);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(texto(u"Aplicar avisos a otras instalaciones"_s, 17, Tokens::textoFuerte, 700), 1);
    auto* cerrar = new QPushButton(QString(QChar(0xe5cd)));
    cerrar->setObjectName(u"cerrarCopiarAvisos"_s);
    cerrar->setFlat(true);
    cerrar->setFont(IconoMaterial::fuente(20));
    cerrar->setCursor(Qt::PointingHandCursor);
    connect(cerrar, &QPushButton::clicked, this, [this] { Dialogos::cerrar(this, QVariant()); });
    cabecera->addWidget(cerrar);
    col->addLayout(cabecera);
    col->addWidget(texto(u"Se copia lo que hay en pantalla de las alarmas y la desconexión. Los avisos de "
                         u"Velmora Intelligence no se copian: son de cada instalación."_s,
                         13, gris));
    auto* modos = new QHBoxLayout;
    modos->setSpacing(8);
    auto* reemplazar = new OpcionModo(u"Reemplazar"_s, u"Quedan igual que esta"_s, true);
    reemplazar->setObjectName(u"modoReemplazar"_s);
    auto* sumar = new OpcionModo(u"Añadir destinatarios"_s, u"Se suman a los que ya tengan"_s, false);
    sumar->setObjectName(u"modoAnadir"_s);
    connect(reemplazar, &QAbstractButton::clicked, this, [this] { setReemplazar(true); });
    connect(sumar, &QAbstractButton::clicked, this, [this] { setReemplazar(false); });
    // The order matters: _pintarCabecera() takes position 0 as replacing and 1 as adding, and
    // converts both to OpcionModo without checking.
    _modos = {reemplazar, sumar};
    modos->addWidget(reemplazar, 1);
    modos->addWidget(sumar, 1);
    col->addLayout(modos);
    auto* advertencia =
        texto(u"Esta instalación no tiene destinatarios: reemplazar quitará los avisos de alarmas "
              u"de las que elijas."_s,
              12.5, TokensAI::avisoAmbar, 600);
    advertencia->setObjectName(u"advertenciaCopiarAvisos"_s);
    _advertencia = advertencia;
    col->addWidget(_advertencia);
    auto* caja = new QWidget;
    caja->setObjectName(u"cajaBuscadorCopia"_s);
    caja->setAttribute(Qt::WA_StyledBackground);
    caja->setStyleSheet(
        u"#cajaBuscadorCopia { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            Tokens::css(Tokens::superficieSuave), Tokens::css(Tokens::bordeClaro)));
    auto* hb = new QHBoxLayout(caja);
    hb->setContentsMargins(12, 6, 12, 6);
    hb->setSpacing(8);
    hb->addWidget(glifo(0xe8b6, 20, gris));
    _buscador = new QLineEdit;
    _buscador->setObjectName(u"buscadorCopiarAvisos"_s);
    _buscador->setPlaceholderText(u"Buscar por instalación o cliente…"_s);
    _buscador->setFont(Tokens::fuente(13.5));
    _buscador->setFrame(false);
    connect(_buscador, &QLineEdit::textChanged, this, [this](const QString& t) { setBusqueda(t); });
    hb->addWidget(_buscador, 1);
    col->addWidget(caja);
    // It acts on what the search leaves in view, not on all the installations, and its text says
    // which of the two cases applies.
    auto* todas = new LineaCopia(u"seleccionarTodasCopia"_s, false, [this] { alternarVisibles(); });
    todas->setTenida(false);
    auto* textoTodas = texto(QString(), 13, Tokens::textoMedio, 600, false);
    textoTodas->setObjectName(u"textoTodasCopia"_s);
    todas->fila()->addWidget(textoTodas, 1);
    _todas = todas;
    col->addWidget(_todas);
    auto* divisor = new QWidget;
    divisor->setFixedHeight(1);
    divisor->setStyleSheet(u"background: %1;"_s.arg(Tokens::css(Tokens::bordeClaro)));
    col->addWidget(divisor);
    auto* vista = new QScrollArea;
    vista->setObjectName(u"listaCopiarAvisos"_s);
    vista->setWidgetResizable(true);
    vista->setFrameShape(QFrame::NoFrame);
    auto* interior = new QWidget;
    _lista = new QVBoxLayout(interior);
    _lista->setContentsMargins(0, 0, 0, 0);
    _lista->setSpacing(2);
    vista->setWidget(interior);
    vista->viewport()->setAutoFillBackground(false);
    interior->setAutoFillBackground(false);
    col->addWidget(vista, 1);
    auto* boton = botonLleno(u"botonCopiarAvisos"_s);
    connect(boton, &QPushButton::clicked, this, [this] {
        // The dialog does not close without a selection. What it returns is a map with the ids and
        // the mode, which elegirEn() reads back with the same two keys, so they have to be changed
        // in both places.
        if (_seleccion.isEmpty())
            return;
        QVariantList ids;
        for (qint64 id : _seleccion)
            ids << id;
        Dialogos::cerrar(this, QVariant(QVariantMap{{u"ids"_s, ids}, {u"reemplazar"_s, _reemplazar}}));
    });
    _boton = boton;
    col->addWidget(_boton);
    _rellenar();
}

// Filters by name and client, keeping the order received. Header, list and select-all line all use
// it, so the three agree on what is in view. An empty search, or one with just spaces, returns
// everything.
QList<Json> DialogoCopiarAvisos::visibles() const
{
    using PasoAvisosInterno::textoFila;
    const QString q = RegistrosGestor::normalizar(_busqueda.trimmed());
    if (q.isEmpty())
        return _ofrecidas;
    // The index is built on the first real search and reused on each key press, since normalising
    // all the rows every time would be wasteful. Query and rows go through the same normaliser;
    // otherwise they could not be compared.
    if (!_indice) {
        _indice.emplace();
        for (const Json& f : _ofrecidas)
            _indice->insert(
                PasoAvisosInterno::idDe(f),
                RegistrosGestor::normalizar(textoFila(f, "nombre") + u' ' + textoFila(f, "cliente")));
    }
    QList<Json> lista;
    for (const Json& f : _ofrecidas)
        if (_indice->value(PasoAvisosInterno::idDe(f)).contains(q))
            lista << f;
    return lista;
}

// Works both from the field and from code. When it comes from code, setText() triggers textChanged
// and this method runs again with the same text; the comparison then finds them equal and the
// recursion stops there.
void DialogoCopiarAvisos::setBusqueda(const QString& t)
{
    _busqueda = t;
    if (_buscador->text() != t)
        _buscador->setText(t);
    _rellenar();
}

// removeOne() says whether the id was there: if it was, it is now out, and if not it is added. The
// selection therefore has no repeated ids and keeps the order of the clicks.
void DialogoCopiarAvisos::alternar(qint64 id)
{
    if (!_seleccion.removeOne(id))
        _seleccion << id;
    _rellenar();
}

// With 1, 2 and 3 in view and just 2 chosen, the first press adds 1 and 3, and the second removes
// all three. Installations chosen before and hidden by the search stay chosen, which lets the user
// add up several searches.
void DialogoCopiarAvisos::alternarVisibles()
{
    const auto lista = visibles();
    if (lista.isEmpty())
        return;
    const bool todas = std::all_of(lista.begin(), lista.end(), [this](const Json& f) {
        return _seleccion.contains(PasoAvisosInterno::idDe(f));
    });
    for (const Json& f : lista) {
        const qint64 id = PasoAvisosInterno::idDe(f);
        if (todas)
            _seleccion.removeOne(id);
        else if (!_seleccion.contains(id))
            _seleccion << id;
    }
    _rellenar();
}

void DialogoCopiarAvisos::setReemplazar(bool reemplazar)
{
    _reemplazar = reemplazar;
    _rellenar();
}

QString DialogoCopiarAvisos::textoTodas() const
{
    const QString n = QString::number(visibles().size());
    return _busqueda.trimmed().isEmpty() ? u"Seleccionar todas ("_s + n + u")"_s
                                         : u"Seleccionar las que coinciden ("_s + n + u")"_s;
}

// Counts the whole selection, including what the current search hides, because that is what will
// be applied.
QString DialogoCopiarAvisos::textoBoton() const
{
    const auto n = _seleccion.size();
    if (n == 0)
        return u"Elige una o varias instalaciones"_s;
    return n == 1 ? u"Aplicar a 1 instalación"_s : u"Aplicar a "_s + QString::number(n) + u" instalaciones"_s;
}

// Replacing from an installation with no active warnings would empty the chosen ones, so the
// warning is shown just for that combination. Adding cannot remove anything and does not need it.
bool DialogoCopiarAvisos::conAdvertencia() const
{
    return _reemplazar && _origen == 0;
}

void DialogoCopiarAvisos::_pintarCabecera()
{
    using namespace PasoAvisosInterno;
    static_cast<OpcionModo*>(_modos[0])->setElegido(_reemplazar);
    static_cast<OpcionModo*>(_modos[1])->setElegido(!_reemplazar);
    _advertencia->setVisible(conAdvertencia());
    const auto lista = visibles();
    // The check for an empty list is needed because all_of is true when there are no elements, and
    // the mark would light up on a search without results.
    const bool todas = !lista.isEmpty() && std::all_of(lista.begin(), lista.end(), [this](const Json& f) {
        return _seleccion.contains(idDe(f));
    });
    auto* linea = static_cast<LineaCopia*>(_todas);
    // Changes just the mark of the line: it has no tint, so there is nothing else to animate.
    linea->marcaDe()->setElegida(todas);
    linea->findChild<QLabel*>(u"textoTodasCopia"_s)->setText(textoTodas());
    auto* boton = static_cast<QPushButton*>(_boton);
    boton->setText(textoBoton());
    boton->setEnabled(!_seleccion.isEmpty());
    pintarLleno(boton, !_seleccion.isEmpty());
}

// Brings header and list up to date after any change of search, selection or mode. The header is
// painted always; the rows are rebuilt only if the ids in view are others.
void DialogoCopiarAvisos::_rellenar()
{
    using namespace PasoAvisosInterno;
    _pintarCabecera();
    const auto lista = visibles();
    // Las líneas que ya están cambian en su sitio (su marca y su tinte se animan); solo se rehace la lista
    // cuando cambia lo que se ve.
    QList<qint64> ids;
    for (const Json& f : lista)
        ids << idDe(f);
    // The count covers the first fill with nothing to offer: the ids, empty, match the ones
    // stored, also empty, and without this condition the text for no results would not be created.
    if (ids == _idsVistos && _lista->count() > 0) {
        // The list also holds the final stretch, which has no widget, and perhaps the text for no
        // results. The dynamic_cast skips both.
        for (int i = 0; i < _lista->count(); ++i)
            if (auto* l = dynamic_cast<LineaCopia*>(_lista->itemAt(i)->widget())) {
                const qint64 id = l->property("instalacion").toLongLong();
                l->setElegida(_seleccion.contains(id));
            }
        return;
    }
    _idsVistos = ids;
    // takeAt() hands over the layout item, which has to be deleted by hand, but not its widget.
    // The widget is hidden at once, so that it does not overlap the new rows, and deleted later in
    // case it is the one whose click brought us here.
    while (QLayoutItem* item = _lista->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (lista.isEmpty()) {
        auto* vacio = texto(u"No hay instalaciones que coincidan"_s, 13, gris);
        vacio->setObjectName(u"sinInstalacionesCopia"_s);
        vacio->setAlignment(Qt::AlignCenter);
        _lista->addWidget(vacio);
    }
    for (const Json& f : lista) {
        const qint64 id = idDe(f);
        auto* l = new LineaCopia(u"copia:"_s + QString::number(id), _seleccion.contains(id),
                                 [this, id] { alternar(id); });
        // The id travels with the row so that the in-place update can find out which installation
        // it belongs to without depending on the position.
        l->setProperty("instalacion", id);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        const QString nombre = textoFila(f, "nombre");
        textos->addWidget(
            texto(nombre.isEmpty() ? u"Instalación"_s : nombre, 13.5, Tokens::textoFuerte, 600));
        QStringList detalle;
        if (const QString c = textoFila(f, "cliente"); !c.isEmpty())
            detalle << c;
        if (textoFila(f, "cloud_dravium_uuid").isEmpty())
            detalle << u"sin vincular al cloud"_s;
        if (!detalle.isEmpty())
            textos->addWidget(texto(detalle.join(u" · "_s), 12, gris));
        l->fila()->addLayout(textos, 1);
        // The mark and the texts let the mouse through so that the whole row answers to the click.
        // It has to be done once all the children are in, as later ones would not be covered.
        for (QWidget* w : l->findChildren<QWidget*>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        _lista->addWidget(l);
    }
    // The stretch pushes the rows up when there are few. It is added on each rebuild because the
    // emptying above takes it away too.
    _lista->addStretch(1);
}

void DialogoCopiarAvisos::paintEvent(QPaintEvent*)
{
    PasoAvisosInterno::pintarDialogo(this);
}

QCoro::Task<std::optional<DialogoCopiarAvisos::Eleccion>>
DialogoCopiarAvisos::elegirEn(QWidget* contexto, QList<Json> ofrecidas, int origenActivos)
{
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    const QWidget* ventana = contexto ? contexto->window() : nullptr;
    // At most 680 px high and 85 % of the window, and at most 500 wide with 16 px free on each
    // side. A window of 480 by 700 gives 448 by 595. All this is worked out before the wait, while
    // the window is certain to be there.
    const int alto = ventana ? std::min(680, qRound(ventana->height() * 0.85)) : 680;
    opciones.tamano = QSize(ventana ? std::min(500, ventana->width() - 32) : 500, alto);
    auto* dialogo = new DialogoCopiarAvisos(std::move(ofrecidas), origenActivos);
    const auto r = co_await Dialogos::mostrarComo<QVariantMap>(contexto, dialogo, opciones, true);
    // Closing without choosing gives no value, which is different from a choice with an empty
    // list; the caller covers both.
    if (!r)
        co_return std::nullopt;
    Eleccion e;
    for (const QVariant& v : r->value(u"ids"_s).toList())
        e.instalaciones << v.toLongLong();
    e.reemplazar = r->value(u"reemplazar"_s).toBool();
    co_return e;
}

// ── El paso ───────────────────────────────────────────────────────────────────────────────────────────

PasoAvisos::PasoAvisos(TarjetaFormScreen* asistente) : PasoTarjetaWidget(asistente, Paso::avisos)
{
    // The stretch goes in before the first build, and _construir() then inserts the content at
    // position 1 of the column. Anything else added to the column has to respect that position.
    columna()->addStretch(1);
    _construir();
}

// Sums up what decides which widgets the step has. Loaded, editing, with cloud identifier and with
// rules 4 and 9, it gives "0,1,1,0,4,9". Whatever _construir() reads and _actualizar() does not
// repaint has to be in here, or a change in it would not be seen.
QString PasoAvisos::_firma() const
{
    const auto& e = estado();
    QStringList partes{QString::number(e.cargandoAvisos), QString::number(e.avisosCargados),
                       QString::number(e.editando()), QString::number(e.cloud.trimmed().isEmpty())};
    for (const AlarmaVelmora& r : e.alarmasVelmora)
        partes << QString::number(r.id);
    return partes.join(u',');
}

// Entry point of the screen's refreshes. While the signature is the same the widgets are kept, so
// the open row, its animation and the focus survive each click.
void PasoAvisos::refrescar()
{
    if (_firma() != _firmaHecha)
        _construir();
    else
        _actualizar();
}

void PasoAvisos::_actualizar()
{
    using namespace PasoAvisosInterno;
    if (!_cuerpo)
        return;
    auto& e = estado();
    for (const QPointer<QWidget>& fila : _filas)
        if (fila)
            static_cast<FilaAvisoCorreo*>(fila.data())->actualizar();
    if (_tarjetaEstandar) {
        const int n = ReglasAvisos::estandarActivos(e.avisosCorreo);
        // With zero active the counter is removed rather than showing a 0.
        _tarjetaEstandar->setContador(n ? std::optional<int>(n) : std::nullopt);
    }
    if (_tarjetaVelmora) {
        // Walks the rules on screen and looks for the warning of each, so a warning whose rule is
        // no longer listed does not count.
        int n = 0;
        for (const AlarmaVelmora& r : e.alarmasVelmora)
            if (const AvisoCorreo* a = e.avisoPorClave(AvisoCorreo::claveDe(u"velmora"_s, r.id));
                a && a->activo())
                ++n;
        _tarjetaVelmora->setContador(n ? std::optional<int>(n) : std::nullopt);
    }
    const auto prueba = e.avisosParaPrueba();
    if (_textoPrueba)
        _textoPrueba->setText(ReglasAvisos::textoPrueba(prueba));
    if (auto* b = static_cast<BotonPrueba*>(_botonPrueba.data())) {
        b->setEnviando(e.enviandoPrueba);
        // The trial needs some warning with recipients and no other trial on its way; this second
        // condition also keeps the button off during the whole request.
        b->setEnabled(!prueba.isEmpty() && !e.enviandoPrueba);
    }
}

// Throws away the content and creates the one for the current situation: loading, failed or the
// full step. The first two leave early, without rows or cards, and a later change in the state
// brings a new signature and another build.
void PasoAvisos::_construir()
{
    using namespace PasoAvisosInterno;
    // Stored before anything else so that it holds for the early exits too; without it, each
    // refresh while loading would create the spinner again.
    _firmaHecha = _firma();
    if (_cuerpo) {
        // Deferred deletion, since the rebuild can start from a button in this same content, such
        // as the one for trying again.
        _cuerpo->hide();
        _cuerpo->deleteLater();
    }
    // The old rows live on until the deferred deletion, so their pointers are still valid. If they
    // were not taken out of the list, _actualizar() would keep working on rows that are already
    // hidden.
    _filas.clear();
    _cuerpo = new QWidget;
    auto* col = new QVBoxLayout(_cuerpo);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    columna()->insertWidget(1, _cuerpo);
    auto& e = estado();
    TarjetaFormScreen* a = _asistente;
    if (e.cargandoAvisos) {
        auto* cargando = new Giro(28, marca, 3);
        cargando->setObjectName(u"cargandoAvisos"_s);
        cargando->setFixedHeight(120);
        col->addWidget(cargando);
        return;
    }
    if (!e.avisosCargados) {
        auto* bloque = bloqueVacioAsistente(IconoMaterial(0xe2c1), u"Los avisos no se tocarán al guardar."_s,
                                            u"No se pudieron cargar los avisos"_s);
        auto* reintentar = new QPushButton(QString(QChar(0xe5d5)) + u"  Reintentar"_s);
        reintentar->setObjectName(u"reintentarAvisos"_s);
        reintentar->setFlat(true);
        reintentar->setCursor(Qt::PointingHandCursor);
        reintentar->setStyleSheet(
            u"QPushButton { color: %1; border: none; font-weight: 600; }"_s.arg(Tokens::css(marca)));
        // The controller can go before the button is pressed, hence the weak pointer. Loading
        // again changes the state, and the refresh replaces this block with whatever applies.
        QPointer<TarjetaFormController> c(a->controlador());
        connect(reintentar, &QPushButton::clicked, this, [c] {
            if (c)
                c->cargarAvisos();
        });
        col->addWidget(
            new TarjetaAsistente(std::nullopt, std::nullopt, std::nullopt, {}, {bloque, reintentar}));
        return;
    }

    col->addWidget(avisoQuinceMinutos(e.cloud.trimmed().isEmpty()));

    QList<QWidget*> estandar{
        texto(u"Elige a quién le llega un correo con cada tipo de alarma de la instalación, "
              u"cuánto esperar antes de mandarlo y si se avisa también cuando se resuelve."_s,
              13, gris)};
    for (const TipoAvisoCorreo& t : tiposAvisoCorreo()) {
        const QString tipo = QString::fromUtf16(t.tipo);
        // The row receives the key and from then on finds its warning with it, which is why it
        // does not matter if the list is rearranged afterwards.
        const QString clave = e.avisoDe(tipo).clave();
        const bool sinConexion = tipo == u"sin_conexion"_s;
        auto* fila = new FilaAvisoCorreo(
            this, a, clave, QString::fromUtf16(t.etiqueta),
            sinConexion ? std::optional<QString>(u"Cuando un equipo deja de comunicar con el cloud"_s)
                        : std::nullopt,
            sinConexion ? 0xe648 : 0xe002);
        _filas << fila;
        estandar << new AparicionSuave(fila);
        estandar.last()->setObjectName(u"aparicion:"_s + clave);
    }
    QPointer<PasoAvisos> yo(this);
    auto* copiar = new BotonPequeno(u"Aplicar a otras instalaciones…"_s, 0xe14d);
    copiar->setObjectName(u"aplicarAvisosOtras"_s);
    connect(copiar, &QAbstractButton::clicked, this, [yo] {
        if (yo)
            yo->aplicarAvisosAOtras();
    });
    auto* lineaCopiar = new QWidget;
    auto* hc = new QHBoxLayout(lineaCopiar);
    hc->setContentsMargins(0, 0, 0, 0);
    hc->addWidget(copiar);
    hc->addStretch(1);
    estandar << lineaCopiar;
    _tarjetaEstandar = new TarjetaAsistente(u"Alarmas del cloud y desconexión"_s, IconoMaterial(0xe7f7),
                                            std::nullopt, {}, estandar);
    _tarjetaEstandar->setObjectName(u"tarjetaAvisosCloud"_s);
    col->addWidget(_tarjetaEstandar);

    QList<QWidget*> velmora;
    if (!e.editando()) {
        velmora << bloqueVacioAsistente(
            IconoMaterial(0xeaa2),
            u"Las alarmas de Velmora se crean sobre una instalación que ya existe. Créala "
            u"y vuelve a editarla para elegir a quién avisan por correo."_s,
            u"Disponibles tras crear la instalación"_s);
    } else if (e.alarmasVelmora.isEmpty()) {
        velmora << bloqueVacioAsistente(
            IconoMaterial(0xeaa2),
            u"Se crean en Herramientas → Velmora Intelligence. Las que vigilen esta "
            u"instalación aparecerán aquí."_s,
            u"Esta instalación no tiene alarmas de Velmora"_s);
    } else {
        velmora << texto(
            u"Las alarmas propias que vigilan esta instalación. El correo sale cuando la alarma salta "
            u"(ya ha pasado su «durante») más la espera que pongas aquí."_s,
            13, gris);
        for (const AlarmaVelmora& r : e.alarmasVelmora) {
            const QString clave = e.avisoDe(u"velmora"_s, r.id).clave();
            auto* fila =
                new FilaAvisoCorreo(this, a, clave, r.titulo(), ReglasAvisos::subtituloRegla(r), 0xeaa2);
            _filas << fila;
            velmora << new AparicionSuave(fila);
            velmora.last()->setObjectName(u"aparicion:"_s + clave);
        }
    }
    _tarjetaVelmora = new TarjetaAsistente(u"Alarmas de Velmora Intelligence"_s, IconoMaterial(0xeaa2),
                                           std::nullopt, {}, velmora);
    _tarjetaVelmora->setObjectName(u"tarjetaAvisosVelmora"_s);
    col->addWidget(_tarjetaVelmora);

    auto* textoPrueba = texto(QString(), 13, gris);
    textoPrueba->setObjectName(u"textoPruebaAvisos"_s);
    _textoPrueba = textoPrueba;
    auto* boton = new BotonPrueba;
    connect(boton, &QAbstractButton::clicked, this, [yo] {
        if (yo)
            yo->enviarPruebaAvisos();
    });
    _botonPrueba = boton;
    auto* lineaBoton = new QWidget;
    auto* hb = new QHBoxLayout(lineaBoton);
    hb->setContentsMargins(0, 0, 0, 0);
    hb->addWidget(boton);
    hb->addStretch(1);
    auto* tarjetaPrueba = new TarjetaAsistente(u"Probar los correos"_s, IconoMaterial(0xe163), std::nullopt,
                                               {}, {textoPrueba, lineaBoton});
    tarjetaPrueba->setObjectName(u"tarjetaPruebaAvisos"_s);
    col->addWidget(tarjetaPrueba);
    col->addWidget(
        new NotaAsistente(IconoMaterial(0xe0e6),
                          u"Cada destinatario recibe en cada pasada un correo con las alarmas y, aparte, "
                          u"otro con los avisos de Velmora Intelligence, aunque salten varios a la vez."_s));
    // The cards and the trial button are created without counters, text or state, and this call
    // fills them in. It thus shares one path with the refreshes and the two cannot differ.
    _actualizar();
}

// The key is taken by value because the coroutine outlives the click that starts it, and a
// reference would be left hanging at the first wait.
QCoro::Task<> PasoAvisos::anadirUsuariosAviso(QString clave)
{
    using namespace PasoAvisosInterno;
    QPointer<PasoAvisos> yo(this);
    QPointer<TarjetaFormScreen> a(_asistente);
    auto usuarios = co_await a->controlador()->cargarUsuariosAvisos();
    // The user can leave the step while the request is on its way. Everything used after a
    // co_await goes through weak pointers checked again.
    if (!yo || !a)
        co_return;
    if (!usuarios.ok()) {
        mensaje(a, u"No se pudieron cargar los usuarios"_s, 0xe000, TokensAI::mensajeError);
        co_return;
    }
    // This pointer serves just to filter out those who are already recipients, and is not used
    // after the next wait, during which the list could change.
    const AvisoCorreo* aviso = a->estado().avisoPorClave(clave);
    if (!aviso)
        co_return;
    QList<Json> ofrecidos;
    for (const Json& u : usuarios.valor())
        if (!aviso->usuarios.contains(textoFila(u, "id")))
            ofrecidos << u;
    const auto elegidos =
        co_await PickerUsuariosDialog::elegirEn(a, ofrecidos, u"Avisar por correo a…"_s, [](int n) {
            return n == 1 ? u"Avisar a 1 usuario"_s : u"Avisar a "_s + QString::number(n) + u" usuarios"_s;
        });
    if (!a || !elegidos || elegidos->isEmpty())
        co_return;
    // The warning is looked up again once the selector closes, and each user is checked before
    // being added, so neither a vanished warning nor a repeated user causes trouble.
    if (AvisoCorreo* x = a->estado().avisoPorClave(clave)) {
        for (const Json& u : *elegidos)
            if (const QString id = textoFila(u, "id"); !x->usuarios.contains(id))
                x->usuarios << id;
        a->refrescar();
    }
}

// Same pattern as with the users, but without a request first. The dialog has already validated
// the addresses, and anadirCorreos() takes care of the repeated ones.
QCoro::Task<> PasoAvisos::anadirCorreoAviso(QString clave)
{
    QPointer<TarjetaFormScreen> a(_asistente);
    const auto correos = co_await DialogoCorreosAviso::elegirEn(a);
    if (!a || !correos || correos->isEmpty())
        co_return;
    if (AvisoCorreo* x = a->estado().avisoPorClave(clave)) {
        ReglasAvisos::anadirCorreos(*x, *correos);
        a->refrescar();
    }
}

// Three waits in a row: list of installations, choice and sending. What is copied is what is on
// screen, saved or not.
QCoro::Task<> PasoAvisos::aplicarAvisosAOtras()
{
    using namespace PasoAvisosInterno;
    QPointer<TarjetaFormScreen> a(_asistente);
    QPointer<ClienteBackend> cliente(a->controlador()->cliente());
    auto filas = co_await AvisosCorreo::instalacionesParaAvisos(cliente);
    if (!a)
        co_return;
    if (!filas.ok()) {
        mensaje(a, u"No se pudieron cargar las instalaciones"_s, 0xe000, TokensAI::mensajeError);
        co_return;
    }
    // The installation being edited is left out, as copying it onto itself makes no sense. A new
    // one has no id yet and then all are offered.
    const auto propia = a->estado().editar() ? a->estado().editar()->id() : std::nullopt;
    QList<Json> ofrecidas;
    for (const Json& f : filas.valor())
        if (!propia || idDe(f) != *propia)
            ofrecidas << f;
    // Counts the active warnings that are not Velmora's, the only ones the copy is about. If the
    // result is 0, the dialog warns that replacing would leave the others without recipients.
    int origen = 0;
    for (const AvisoCorreo& x : a->estado().avisosCorreo)
        if (x.tipo != u"velmora"_s && x.activo())
            ++origen;
    const auto eleccion = co_await DialogoCopiarAvisos::elegirEn(a, ofrecidas, origen);
    if (!a || !eleccion || eleccion->instalaciones.isEmpty())
        co_return;
    const int cuantas = static_cast<int>(eleccion->instalaciones.size());
    // A copy is taken before the request, so edits made on screen during the wait do not alter
    // what is sent.
    const QList<AvisoCorreo> avisos = a->estado().avisosCorreo;
    auto r = co_await AvisosCorreo::aplicarAvisosAInstalaciones(cliente, eleccion->instalaciones, avisos,
                                                                eleccion->reemplazar);
    if (!r.ok()) {
        // The failure goes to the log even if the screen has been closed; the message on screen
        // needs it to be open.
        qDebug().noquote() << u"[TarjetaForm] Error copiando avisos: "_s + r.error().texto();
        if (a)
            mensaje(a, u"No se pudieron aplicar los avisos"_s, 0xe000, TokensAI::mensajeError);
        co_return;
    }
    if (a)
        mensaje(a,
                cuantas == 1 ? u"Avisos aplicados a 1 instalación"_s
                             : u"Avisos aplicados a "_s + QString::number(cuantas) + u" instalaciones"_s,
                0xe86c, TokensAI::mensajeExito);
}

// Asks, sends and reports the result, with a flag in the state that marks the trial as under way.
// The flag lives in the state and not in the button because a rebuild replaces the button.
QCoro::Task<> PasoAvisos::enviarPruebaAvisos()
{
    using namespace PasoAvisosInterno;
    QPointer<TarjetaFormScreen> a(_asistente);
    // This reference is good until the first wait; from there on the state is reached through the
    // weak pointer, once checked.
    auto& e = estado();
    if (e.enviandoPrueba)
        co_return;
    // The list is fixed before asking, so what is sent is what the question described.
    const auto lista = e.avisosParaPrueba();
    if (lista.isEmpty())
        co_return;
    TarjetaFormScreen::Pregunta pregunta{
        u"Enviar"_s, ReglasAvisos::preguntaPrueba(EstadoTarjetaForm::destinatariosDistintos(lista)),
        u"Enviar correos de prueba"_s, false};
    const bool si = co_await a->confirmar(std::move(pregunta));
    if (!a || !si)
        co_return;
    // Raised after the confirmation, so cancelling leaves nothing to undo. The refresh that
    // follows turns on the spinner and blocks the button.
    a->estado().enviandoPrueba = true;
    a->refrescar();
    auto cuerpo = a->estado().cuerpoPrueba(lista);
    auto r = co_await a->controlador()->enviarPruebaAvisos(std::move(cuerpo));
    if (!a)
        co_return;
    if (r.ok()) {
        const auto [correos, fallidos] = r.valor();
        // A single failure changes icon and colour to the partial ones, even if other mails did go
        // out.
        mensaje(a, ReglasAvisos::resultadoPrueba(correos, fallidos), fallidos > 0 ? 0xe002 : 0xf18c,
                fallidos > 0 ? TokensAI::mensajeParcial : TokensAI::mensajeExito);
    } else {
        qDebug().noquote() << u"[TarjetaForm] Error en la prueba de avisos: "_s + r.error().texto();
        mensaje(a, u"No se pudieron enviar los correos de prueba"_s, 0xe000, TokensAI::mensajeError);
    }
    // Success and failure both pass through here. A return added above without lowering the flag
    // would leave the button blocked in "Enviando…".
    a->estado().enviandoPrueba = false;
    a->refrescar();
}
