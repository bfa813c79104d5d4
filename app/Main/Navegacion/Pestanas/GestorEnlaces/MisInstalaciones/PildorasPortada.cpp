/*
 * Shows a card's chosen values as a column of glass pills and offers the dialog that picks the
 * icon of one value. The column looks up each reading by the value's key, builds one pill per
 * value and slides it in; later readings are pushed into the same pills by position, so nothing is
 * rebuilt or animated again. A reading that is absent is kept apart from a reading of zero all the
 * way down to text, icon state and colours. The dialog is a coroutine that turns the index of the
 * clicked cell back into an icon type.
 */
#include "PildorasPortada.h"

#include "Kit/Efectos/FundidoCruzado.h"

#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "TokensGestorEnlaces.h"
#include "Vivo/Controles/Iconos/IconoParametroAnimado.h"

#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PildorasPortadaInterno {

// Entrada de una píldora: opacidad y desplazamiento horizontal al pintar.
class EfectoEntrada final : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;
    void setProgreso(double t)
    {
        _t = t;
        update();
    }

protected:
    // With progress t the picture is drawn at t times the painter's opacity and 12·(1−t) pixels to
    // the right: t = 0.25 gives a quarter of the opacity and a 9 pixel shift, t = 1 the widget in
    // its place.
    void draw(QPainter* pintor) override
    {
        // Por su foto, como los demás efectos: dibujar la fuente con el pintor dentro de otro efecto (la
        // rejilla o el fundido del cuerpo) la pinta también en el dispositivo de fuera, desplazada.
        QPoint origen;
        const QPixmap foto = sourcePixmap(Qt::LogicalCoordinates, &origen, QGraphicsEffect::NoPad);
        if (foto.isNull())
            return;
        pintor->save();
        // Multiplied and not replaced, so an opacity already set on the painter still counts.
        pintor->setOpacity(pintor->opacity() * _t);
        pintor->translate(12.0 * (1.0 - _t), 0);
        pintor->drawPixmap(origen, foto);
        pintor->restore();
    }
    // Reserves on the right the largest shift, the 12 pixels of t = 0. Without it the displaced
    // picture would be cut off and its trail not repainted. Change it together with the 12.0 in
    // draw().
    QRectF boundingRectFor(const QRectF& rect) const override { return rect.adjusted(0, 0, 12, 0); }

private:
    // Starting at 0 keeps the pill invisible until the animation reports its first step.
    double _t = 0;
};

// Sin rasgos OpenType en esta versión de Qt: las cifras tabulares se piden solo por la fuente.
QFont fuente(double tamano, int peso, bool tabular)
{
    Q_UNUSED(tabular)
    QFont f;
    // Pixel sizes are whole numbers, so fractional requests are rounded: 9.5 becomes 10 and 11.5
    // becomes 12.
    f.setPixelSize(qRound(tamano));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

// Celda del diálogo de iconos: caja de esquinas 14 con el icono (quieto salvo bajo el puntero) y la
// etiqueta.
class CeldaIcono final : public QWidget
{
public:
    CeldaIcono(std::optional<TipoIcono> tipo, QString etiqueta, bool seleccionada,
               std::function<void()> alPulsar, QWidget* padre)
        : QWidget(padre), _tipo(tipo), _seleccionada(seleccionada), _alPulsar(std::move(alPulsar))
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumSize(80, 84);
        setMaximumWidth(96);
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(6, 10, 6, 8);
        columna->setSpacing(6);
        columna->addStretch(1);
        if (tipo) {
            // colorIcono() reads _seleccionada and _encima, both already initialised before the
            // constructor body runs. The fixed phase 0.25 is the resting pose that ponerEncima()
            // restores when the pointer leaves.
            _icono = new IconoParametroAnimado(*tipo, 28, colorIcono(), std::nullopt, 0.25, this);
            columna->addWidget(_icono, 0, Qt::AlignHCenter);
        } else {
            auto* bloqueo = new QLabel(u"\ue14b"_s, this);
            bloqueo->setFont(IconoMaterial::fuente(26));
            bloqueo->setStyleSheet(
                u"color: %1"_s.arg(QColor::fromRgba(TokensGestorEnlaces::textoSinDato).name()));
            columna->addWidget(bloqueo, 0, Qt::AlignHCenter);
        }
        _etiqueta = new QLabel(etiqueta, this);
        _etiqueta->setFont(fuente(11, 600, false));
        _etiqueta->setAlignment(Qt::AlignHCenter);
        _etiqueta->setStyleSheet(u"color: %1"_s.arg(
            QColor::fromRgba(_seleccionada ? Tokens::rojoMarca : TokensGestorEnlaces::etiquetaCelda).name()));
        columna->addWidget(_etiqueta);
        columna->addStretch(1);
    }

protected:
    void enterEvent(QEnterEvent*) override { ponerEncima(true); }
    void leaveEvent(QEvent*) override { ponerEncima(false); }
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        // The release must fall inside the cell, so dragging off it before letting go chooses
        // nothing.
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
            _alPulsar();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRgb relleno = _seleccionada
                                 ? TokensGestorEnlaces::celdaSeleccionada
                                 : (_encima ? TokensGestorEnlaces::celdaEncima : TokensGestorEnlaces::celda);
        // The outline is drawn centred on its path, so the rectangle below is inset by half its
        // width (0.8 for 1.6) to keep the whole stroke inside the widget.
        const double ancho = _seleccionada ? 1.6 : 1.0;
        p.setPen(QPen(QColor::fromRgba(_seleccionada ? Tokens::rojoMarca : TokensGestorEnlaces::bordeCelda),
                      ancho));
        p.setBrush(QColor::fromRgba(relleno));
        p.drawRoundedRect(QRectF(rect()).adjusted(ancho / 2, ancho / 2, -ancho / 2, -ancho / 2), 14, 14);
    }

private:
    QColor colorIcono() const
    {
        return QColor::fromRgba(_seleccionada || _encima ? Tokens::rojoMarca
                                                         : TokensGestorEnlaces::iconoCelda);
    }
    void ponerEncima(bool encima)
    {
        _encima = encima;
        if (_icono) {
            _icono->setColor(colorIcono());
            // No phase while hovered lets the icon move; the fixed one holds it still.
            _icono->setFase(encima ? std::nullopt : std::optional<double>(0.25));
        }
        update();
    }

    std::optional<TipoIcono> _tipo;
    bool _seleccionada;
    bool _encima = false;
    std::function<void()> _alPulsar;
    // Stays null in the cell without a type, which shows a plain glyph label, hence the check in
    // ponerEncima().
    IconoParametroAnimado* _icono = nullptr;
    QLabel* _etiqueta = nullptr;
};

} // namespace PildorasPortadaInterno

PildoraValorPortada::PildoraValorPortada(QString nombre, QString texto, bool sinDato, bool compacto,
                                         std::optional<TipoIcono> icono, std::optional<bool> encendido,
                                         QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _sinDato(sinDato), _compacto(compacto)
{
    auto* contenido = new QWidget;
    auto* fila = new QHBoxLayout(contenido);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(compacto ? 4 : 6);
    if (icono) {
        // The colour is left invalid here because setLectura(), at the end of the constructor,
        // sets the real one through _pintarColores().
        _icono = new IconoParametroAnimado(*icono, compacto ? 14 : 18, QColor(), encendido, std::nullopt,
                                           contenido);
        fila->addWidget(_icono, 0, Qt::AlignVCenter);
    }
    auto* columna = new QVBoxLayout;
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // Los textos se acortan al ancho que tiene la píldora, que la columna puede estrechar más que el máximo.
    _etiquetaTexto = new EtiquetaAcortada(contenido);
    _etiquetaTexto->setFont(PildorasPortadaInterno::fuente(compacto ? 11.5 : 13, 800, true));
    _etiquetaTexto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    columna->addWidget(_etiquetaTexto);
    if (!compacto) {
        // A compact pill has no name label, so this pointer stays null and the name can be read
        // only in the tooltip.
        _etiquetaNombre = new EtiquetaAcortada(contenido);
        _etiquetaNombre->setFont(PildorasPortadaInterno::fuente(9.5, 600, false));
        _etiquetaNombre->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        _etiquetaNombre->setStyleSheet(
            u"color: %1"_s.arg(QColor::fromRgba(TokensGestorEnlaces::nombreValor).name()));
        columna->addWidget(_etiquetaNombre);
    }
    fila->addLayout(columna, 1);
    const QMargins relleno = compacto ? QMargins(8, 4, 8, 4) : QMargins(10, 5, 10, 5);
    auto* cristal = new CristalLiquido(contenido, 12, relleno, 10, this);
    cristal->setTamanoMaximo(QSize(anchoMaximo, QWIDGETSIZE_MAX));
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(cristal);
    // The glass itself is limited to anchoMaximo; the pill needs the shadow margin on both sides
    // as well, rounded up so that a fractional margin doesn't take space from the glass.
    setMaximumWidth(anchoMaximo + 2 * qCeil(CristalLiquido::margenSombra(12)));
    setToolTip(nombre);
    if (_etiquetaNombre)
        _etiquetaNombre->setText(nombre);
    // Goes last because it uses the labels and icon created above. _texto already holds this same
    // text, so setLectura() sees no change and starts no crossfade on creation.
    setLectura(_texto, sinDato, encendido);
}

// Updates the pill in place. The crossfade has to be requested while the label still shows the old
// text, and the comparison needs the old _texto, so both come before the assignment. A repeated
// text starts no fade, though icon state and colours are still refreshed.
void PildoraValorPortada::setLectura(QString texto, bool sinDato, std::optional<bool> encendido)
{
    // Un texto nuevo se funde con el anterior en 250 ms.
    if (texto != _texto)
        FundidoCruzado::antesDeCambiar(_etiquetaTexto, std::chrono::milliseconds(250));
    _texto = std::move(texto);
    _sinDato = sinDato;
    _etiquetaTexto->setText(_texto);
    if (_icono)
        _icono->setEncendido(encendido);
    // Reads _sinDato, so it must come after that field is stored.
    _pintarColores();
}

void PildoraValorPortada::_pintarColores()
{
    // name() yields #rrggbb without alpha, so a translucent token would appear opaque here.
    _etiquetaTexto->setStyleSheet(u"color: %1"_s.arg(
        QColor::fromRgba(_sinDato ? TokensGestorEnlaces::textoSinDato : TokensGestorEnlaces::textoValor)
            .name()));
    if (_icono)
        _icono->setColor(QColor::fromRgba(_sinDato ? TokensGestorEnlaces::iconoSinDato : Tokens::rojoMarca));
}

ValoresPortada::ValoresPortada(QList<ValorPortada> valores, QHash<QString, double> lecturas, bool compacto,
                               QWidget* padre)
    : QWidget(padre), _valores(std::move(valores))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(separacion(compacto));
    for (int i = 0; i < _valores.size(); ++i) {
        const ValorPortada& v = _valores[i];
        // A key missing from the readings gives an empty optional, not 0, and the pill then shows
        // its no-data look.
        const auto it = lecturas.constFind(v.claveValor());
        const std::optional<double> numero =
            it != lecturas.constEnd() ? std::optional<double>(*it) : std::nullopt;
        // Three states: 0.0 is off, any other number such as 21.5 is on, and no reading leaves the
        // state unknown.
        const std::optional<bool> encendido = numero ? std::optional<bool>(*numero != 0.0) : std::nullopt;
        auto* pildora = new PildoraValorPortada(v.nombre, v.texto(numero), !numero, compacto, v.tipoIcono(),
                                                encendido, this);
        columna->addWidget(pildora, 0, Qt::AlignRight);
        _pildoras.append(pildora);
        // setGraphicsEffect() hands ownership of the effect to the pill.
        auto* efecto = new PildorasPortadaInterno::EfectoEntrada(pildora);
        pildora->setGraphicsEffect(efecto);
        auto* entrada = new Animacion(duracionEntrada(i), pildora);
        entrada->setCurva(Curva::salidaCubica());
        connect(entrada, &Animacion::cambiado, pildora,
                [efecto, entrada] { efecto->setProgreso(entrada->valorCurvado()); });
        // Removing the effect once the entry ends spares the pill from being drawn through a
        // pixmap from then on. Qt deletes the effect here, so the pointer captured by the lambda
        // above is valid only until this point and the animation must not be run again.
        connect(entrada, &Animacion::terminada, pildora, [pildora] { pildora->setGraphicsEffect(nullptr); });
        entrada->adelante();
    }
    // Takes up the spare height below, so the pills stay together at the top.
    columna->addStretch(1);
}

// All the entries start at once and the stagger comes from their length: pills 0, 1 and 2 take
// 380, 450 and 520 ms, so each one settles 70 ms after the previous.
std::chrono::milliseconds ValoresPortada::duracionEntrada(int indice)
{
    return std::chrono::milliseconds(380 + 70 * indice);
}

// Pairs values and pills by index, which holds because the constructor appends one pill per value
// in the same order. A value whose key is missing from the new readings goes back to no data
// instead of keeping its last number.
void ValoresPortada::setLecturas(const QHash<QString, double>& lecturas)
{
    for (int i = 0; i < _valores.size() && i < _pildoras.size(); ++i) {
        const auto it = lecturas.constFind(_valores[i].claveValor());
        const std::optional<double> numero =
            it != lecturas.constEnd() ? std::optional<double>(*it) : std::nullopt;
        _pildoras[i]->setLectura(_valores[i].texto(numero), !numero,
                                 numero ? std::optional<bool>(*numero != 0.0) : std::nullopt);
    }
}

QString etiquetaTipoIcono(TipoIcono tipo)
{
    // The position in this list is the type's indice(), so a new type needs its label at the
    // matching place. An index beyond the list gives an empty string through value().
    static const QStringList etiquetas{
        u"Temperatura"_s, u"Presión"_s,     u"Humedad"_s,     u"Compresor"_s,     u"Bomba"_s,
        u"Válvula"_s,     u"Resistencia"_s, u"Relé"_s,        u"Ventilador"_s,    u"Frío"_s,
        u"Calor"_s,       u"Automático"_s,  u"Modo"_s,        u"Encender"_s,      u"Apagar"_s,
        u"Reposo"_s,      u"Estado"_s,      u"Aviso"_s,       u"Alarma"_s,        u"Silenciar"_s,
        u"Reset"_s,       u"Bloquear"_s,    u"Desbloquear"_s, u"Comunicación"_s,  u"Conexión"_s,
        u"Sensor"_s,      u"Información"_s, u"Comando"_s,     u"Configuración"_s, u"Genérico"_s};
    return etiquetas.value(tipo.indice());
}

// Puts the suggested type first and skips it later so that it doesn't appear twice: with types A,
// B, C, D and C suggested, the result is C, A, B, D. Without a suggestion the usual order is kept.
QList<TipoIcono> tiposDialogoIcono(std::optional<TipoIcono> sugerido)
{
    QList<TipoIcono> tipos;
    if (sugerido)
        tipos.append(*sugerido);
    for (const TipoIcono& t : TipoIcono::valores())
        if (!sugerido || t != *sugerido)
            tipos.append(t);
    return tipos;
}

// The result has two levels: an empty outer optional means the dialog was closed without choosing,
// so the caller should leave the icon alone, while an EleccionIconoValor holding nothing means
// that "Sin icono" was chosen.
QCoro::Task<std::optional<EleccionIconoValor>>
elegirIconoValor(QWidget* contexto, std::optional<TipoIcono> actual, std::optional<TipoIcono> sugerido)
{
    auto* dialogo = new QWidget;
    dialogo->setObjectName(u"dialogoIconoValor"_s);
    dialogo->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the white background and the rounded corners from being
    // inherited by the child widgets.
    dialogo->setStyleSheet(u"#dialogoIconoValor { background: white; border-radius: 22px; }"_s);
    auto* columna = new QVBoxLayout(dialogo);
    columna->setContentsMargins(20, 18, 20, 14);
    columna->setSpacing(0);
    auto* titulo = new QLabel(u"Icono del valor"_s, dialogo);
    titulo->setFont(PildorasPortadaInterno::fuente(17, 800, false));
    columna->addWidget(titulo);
    columna->addSpacing(2);
    auto* pista = new QLabel(u"Se ve a la izquierda del dato, en la portada."_s, dialogo);
    pista->setFont(PildorasPortadaInterno::fuente(12.5, 400, false));
    pista->setStyleSheet(u"color: %1"_s.arg(QColor::fromRgba(TokensGestorEnlaces::pistaDialogo).name()));
    columna->addWidget(pista);
    columna->addSpacing(14);
    auto* desplazable = new QScrollArea(dialogo);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    auto* rejillaWidget = new QWidget;
    auto* rejilla = new QGridLayout(rejillaWidget);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setSpacing(8);
    constexpr int columnas = 4;
    int n = 0;
    auto anadir = [&](QWidget* celda) {
        // Fills row by row: with four columns, cell 5 goes to row 1, column 1, counting from zero.
        rejilla->addWidget(celda, n / columnas, n % columnas);
        ++n;
    };
    // The cell without an icon closes with -1, which can't clash with the index of a type. It is
    // highlighted when the value has no icon at present.
    anadir(new PildorasPortadaInterno::CeldaIcono(
        std::nullopt, u"Sin icono"_s, !actual,
        [dialogo] { Dialogos::cerrar(dialogo, QVariant::fromValue(-1)); }, rejillaWidget));
    for (const TipoIcono& t : tiposDialogoIcono(sugerido)) {
        const QString etiqueta = sugerido && t == *sugerido ? u"Sugerido"_s : etiquetaTipoIcono(t);
        // The dialog's result travels as an int inside a QVariant, so the cell captures the index
        // and not the type.
        const int indice = t.indice();
        anadir(new PildorasPortadaInterno::CeldaIcono(
            t, etiqueta, actual && *actual == t,
            [dialogo, indice] { Dialogos::cerrar(dialogo, QVariant::fromValue(indice)); }, rejillaWidget));
    }
    desplazable->setWidget(rejillaWidget);
    columna->addWidget(desplazable, 1);
    columna->addSpacing(8);
    auto* cancelar = new QPushButton(u"Cancelar"_s, dialogo);
    cancelar->setFlat(true);
    // Closes without a value, which ends below as "nothing chosen" and not as "no icon".
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, [dialogo] { Dialogos::cerrar(dialogo); });
    columna->addWidget(cancelar, 0, Qt::AlignRight);
    OpcionesModal opciones;
    opciones.cerrarAlPulsarFuera = true;
    QSize tamano(460, 560);
    // Each side takes the smaller of the two sizes: in a 400×800 window the dialog measures
    // 352×560. Without a context widget it stays at 460×560.
    if (contexto && contexto->window())
        tamano = tamano.boundedTo(contexto->window()->size() - QSize(48, 48));
    opciones.tamano = tamano;
    // The coroutine is suspended here until the dialog closes. After it only the returned value is
    // used, because the dialog and the context widget may no longer exist.
    const auto valor = co_await Dialogos::mostrarComo<int>(contexto, dialogo, opciones);
    if (!valor)
        co_return std::nullopt;
    // Covers the -1 of "Sin icono" and also keeps any index outside the list from reaching the
    // lookup below.
    if (*valor < 0 || *valor >= TipoIcono::valores().size())
        co_return EleccionIconoValor{std::nullopt};
    // Relies on indice() being the type's position in valores().
    co_return EleccionIconoValor{TipoIcono::valores()[*valor]};
}
