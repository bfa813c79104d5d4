/*
 * Builds the panel rows that let an image element swap its picture according to a parameter's
 * value. A section keeps only its inputs and two row layouts: one to choose the parameter, and one
 * with the source, the ordered rule cards, the main image and a test field. Edits travel from a
 * card through callbacks to the section, which rewrites the element by its id through the
 * controller; the rows are rebuilt when the section is given new inputs. Choosing a parameter or
 * an image suspends a coroutine, so what is needed afterwards is copied or guarded before the
 * wait.
 */
#include "SeccionReglas.h"

#include "CamposPropiedades.h"
#include "FilasTipo.h"
#include "SeccionEfectosImagen.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Formulas/ResolutorValores.h"
#include "Editor/Medios/TokensMediosPanel.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TM = TokensMediosPanel;

namespace SeccionReglasInterno {

constexpr IconoMaterial glifoMedidorSR{0xe9e4}; // speed
constexpr IconoMaterial glifoFuncionSR{0xf866}; // functions
constexpr IconoMaterial glifoCambiarSR{0xe8d4}; // swap_horiz
constexpr IconoMaterial glifoQuitarSR{0xe872};  // delete
constexpr IconoMaterial glifoAnadirSR{0xe145};  // add
constexpr IconoMaterial glifoArribaSR{0xe5ce};  // expand_less
constexpr IconoMaterial glifoAbajoSR{0xe5cf};   // expand_more
constexpr IconoMaterial glifoCerrarSR{0xe5cd};  // close
constexpr IconoMaterial glifoElegirSR{0xe157};  // link

// Shared by the rule cards and the main image row, so when the highlight passes from one to the
// other both fades take the same time.
constexpr std::chrono::milliseconds duracionMarcaSR{180};

// Whole values become integers and the rest stay real: 3.0 gives the integer 3, 3.5 stays 3.5. The
// isfinite test and the 9e15 limit come before the cast, because casting NaN, infinity or a value
// beyond the qint64 range is undefined.
Numero numeroDeSR(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9e15)
        return Numero::entero(static_cast<qint64>(v));
    return Numero::real(v);
}

// The order here is the order of the operator drop-down in each card. The list is built on the
// first call and shared from then on.
const QList<OperadorRegla>& operadoresSR()
{
    static const QList<OperadorRegla> lista{
        OperadorRegla::igual, OperadorRegla::distinto,   OperadorRegla::mayor, OperadorRegla::mayorIgual,
        OperadorRegla::menor, OperadorRegla::menorIgual, OperadorRegla::entre};
    return lista;
}

// Grey help line that wraps to the panel width. Plain text format stops Qt from interpreting the
// string as rich text.
class LineaGrisSR : public QLabel
{
public:
    explicit LineaGrisSR(QWidget* padre = nullptr) : QLabel(padre)
    {
        setFont(Tokens::fuente(12));
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        Propiedades::colorEtiqueta(this, TM::gris);
    }
};

} // namespace SeccionReglasInterno

namespace SRG = SeccionReglasInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

ReglaImagen reglaImagenNueva(const QList<ReglaImagen>& reglas, const QString& url)
{
    // The new rule continues from the last one in the list, not from the largest value: an empty
    // list gives 0, a last value of 2.7 gives floor 2 + 1 = 3, and values 5, 1 give 2.
    const Numero valor =
        reglas.isEmpty() ? Numero::entero(0)
                         : Numero::entero(static_cast<qint64>(std::floor(reglas.last().valor().valor())) + 1);
    return ReglaImagen(OperadorRegla::igual, valor, std::nullopt, url);
}

// Returns the rule with another operator, making sure that `entre` has an upper limit to work
// with.
ReglaImagen conOperadorImagen(const ReglaImagen& regla, OperadorRegla operador)
{
    // Only a missing second value is filled in, ten above the first: a rule for 5 becomes the
    // range 5 to 15. A second value that already exists is left as it is.
    if (operador == OperadorRegla::entre && !regla.valor2())
        return regla.copyWith({.operador = operador, .valor2 = SRG::numeroDeSR(regla.valor().valor() + 10)});
    return regla.copyWith({.operador = operador});
}

// Moves one rule by `d` places. The order matters because the first rule that holds is the one
// applied. An index outside the list returns it unchanged.
QList<ReglaImagen> moverRegla(QList<ReglaImagen> reglas, int indice, int d)
{
    if (indice < 0 || indice >= reglas.size())
        return reglas;
    const ReglaImagen regla = reglas.takeAt(indice);
    // The limit is the size after taking the rule out, so the end of the list is a valid target.
    // With A, B, C, moving A by 1 leaves B, C and inserts at 1: B, A, C. Moving C by 1 asks for 3,
    // is clamped to 2, and C stays last.
    reglas.insert(std::clamp(indice + d, 0, static_cast<int>(reglas.size())), regla);
    return reglas;
}

// Gives the zero-based position of the rule that applies to the value, or nothing when there is no
// value or no rule matches. The matching itself is left to the element.
std::optional<int> reglaActiva(const ElementoImagen& elemento, std::optional<double> valor)
{
    if (!valor)
        return std::nullopt;
    const ReglaImagen* regla = elemento.reglaPara(valor);
    if (!regla)
        return std::nullopt;
    // The position is the distance from the start of the list, which relies on reglaPara returning
    // a pointer to an item of that same list and not to a copy.
    const int i = static_cast<int>(regla - elemento.reglas().constData());
    if (i < 0 || i >= elemento.reglas().size())
        return std::nullopt;
    return i;
}

// Three outcomes: no text without a test value, the main image when there is a value but no active
// rule, and otherwise the rule's number counted from 1, so position 0 reads "Se cumple la regla
// 1".
std::optional<QString> resultadoPruebaReglas(std::optional<double> valor, std::optional<int> activa)
{
    if (!valor)
        return std::nullopt;
    if (!activa)
        return u"Se ve la imagen principal"_s;
    return u"Se cumple la regla "_s + QString::number(*activa + 1);
}

// ─── TarjetaRegla ──────────────────────────────────────────────────────────────────────────────

TarjetaRegla::TarjetaRegla(QWidget* padre)
    : QWidget(padre), _miniatura(new MiniaturaMedio(this)),
      _numero(etiquetaPanel(Tokens::fuente(10.5), TM::gris, this)),
      _valor(new CampoNumero(u"Valor"_s, 0, {})), _desde(new CampoNumero(u"Desde"_s, 0, {})),
      _hasta(new CampoNumero(u"Hasta"_s, 0, {})),
      _orden(this, {SRG::glifoArribaSR, SRG::glifoAbajoSR, SRG::glifoCerrarSR}, u"Quitar la regla"_s),
      _marca(new Animacion(SRG::duracionMarcaSR, this))
{
    // The drop-down works with ints, so each operator is stored as its enum value and cast back
    // when chosen.
    QList<OpcionDesplegable<int>> opciones;
    for (OperadorRegla o : SRG::operadoresSR())
        opciones.append({static_cast<int>(o), simboloOperador(o) + u"  "_s + etiquetaOperador(o)});
    // The callback reads `_regla` at the moment of choosing, so it can be connected once here and
    // still act on the rule that the latest fijar left. Going through conOperadorImagen gives
    // `entre` its second value.
    _operador = new DesplegableEditor(std::optional<int>(), opciones, std::function<void(int)>([this](int o) {
                                          cambiar(conOperadorImagen(_regla, static_cast<OperadorRegla>(o)));
                                      }),
                                      u"Elegir…"_s, std::nullopt, this);
    // The three fields are created without a parent, so the card takes ownership of them here.
    _valor->setParent(this);
    _desde->setParent(this);
    _hasta->setParent(this);

    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(4);
    izquierda->addWidget(_miniatura, 0, Qt::AlignHCenter);
    izquierda->addWidget(_numero, 0, Qt::AlignHCenter);
    izquierda->addStretch(1);

    auto* numeros = new QHBoxLayout;
    numeros->setSpacing(8);
    numeros->addWidget(_valor, 1);
    numeros->addWidget(_desde, 1);
    numeros->addWidget(_hasta, 1);
    auto* medio = new QVBoxLayout;
    medio->setSpacing(8);
    medio->addWidget(_operador);
    medio->addLayout(numeros);

    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    derecha->addWidget(_orden.subir());
    derecha->addWidget(_orden.bajar());
    derecha->addWidget(_orden.quitar());
    derecha->addStretch(1);

    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(10, 10, 6, 10);
    capa->setSpacing(10);
    capa->addLayout(izquierda);
    capa->addLayout(medio, 1);
    capa->addLayout(derecha);
    // Each animation step asks for a repaint, since paintEvent reads the animation's progress.
    // qOverload picks the update() without arguments.
    connect(_marca, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void TarjetaRegla::cambiar(const ReglaImagen& regla)
{
    if (!_alCambiar)
        return;
    // The call is made on a local copy because it can lead to a new fijar, which replaces
    // `_alCambiar`; the function being run must not be destroyed halfway.
    const auto alCambiar = _alCambiar;
    alCambiar(regla);
}

// Loads a rule into the existing widgets, so the card can be refilled for another rule or
// position. The card never edits the element: it hands a whole modified rule to `alCambiar` and
// waits for the next fijar.
void TarjetaRegla::fijar(const ReglaImagen& regla, int indice, int total, bool activa,
                         std::function<void(ReglaImagen)> alCambiar, std::function<void()> alCambiarImagen,
                         std::function<void(int)> alMover, std::function<void()> alQuitar)
{
    _regla = regla;
    _alCambiar = std::move(alCambiar);
    _miniatura->fijar(regla.url(), std::move(alCambiarImagen));
    _numero->setText(u"Regla "_s + QString::number(indice + 1));
    _operador->setValor(std::optional<int>(static_cast<int>(regla.operador())));
    const bool entre = regla.operador() == OperadorRegla::entre;
    // "Desde" y "Hasta" para `entre`, "Valor" para los demás.
    _valor->setVisible(!entre);
    _desde->setVisible(entre);
    _hasta->setVisible(entre);
    // Starts from the rule held when the number is confirmed, and changes only its first value.
    // "Valor" and "Desde" share it because both edit that same number; only one of them is
    // visible.
    const auto confirmarValor = [this](double v) { cambiar(_regla.copyWith({.valor = SRG::numeroDeSR(v)})); };
    _valor->fijar(regla.valor().valor(), confirmarValor);
    _desde->fijar(regla.valor().valor(), confirmarValor);
    // Without a second value the field shows the first one. That is display only: nothing is
    // stored in the rule until the user confirms a number.
    _hasta->fijar(regla.valor2() ? regla.valor2()->valor() : regla.valor().valor(),
                  [this](double v) { cambiar(_regla.copyWith({.valor2 = SRG::numeroDeSR(v)})); });
    _orden.fijar(indice, total, std::move(alMover), std::move(alQuitar));
    // The animation starts only when the state flips. fijar also runs after edits that leave the
    // active rule the same, and those must not replay the fade.
    if (activa != _activa) {
        _activa = activa;
        if (activa)
            _marca->adelante();
        else
            _marca->atras();
    }
}

void TarjetaRegla::paintEvent(QPaintEvent*)
{
    // Progress drives tint, border colour and border width together: at 0 the card is white with a
    // border of 1, at 0.5 the width is 1.2, and at 1 it is 1.4 in the accent colour.
    const double m = _marca->valorCurvado();
    Propiedades::pintarTarjetaRegla(
        this, {QColor::fromRgba(TM::blanco), Tokens::conAlfa(TM::acento, TM::alfaTarjetaActiva * m)},
        Tokens::mezclar(TM::bordeTarjeta, TM::acento, m), 1 + 0.4 * m);
}

// ─── CajaFuenteReglas ──────────────────────────────────────────────────────────────────────────

CajaFuenteReglas::CajaFuenteReglas(QWidget* padre)
    : QWidget(padre), _tipo(new QLabel(this)), _equipo(etiquetaPanel(Tokens::fuente(11.5), TM::gris, this)),
      _nombre(etiquetaPanel(Tokens::fuente(13, 600), TM::texto, this)),
      _cambiar(new BotonTextoPanel(SRG::glifoCambiarSR, u"Cambiar parámetro"_s, TM::acento, this)),
      _quitar(new BotonTextoPanel(SRG::glifoQuitarSR, u"Quitar las reglas"_s, TM::acento, this))
{
    // Matches the 20 by 20 icon that fijar draws.
    _tipo->setFixedSize(20, 20);
    _nombre->setWordWrap(true);
    // Connected once; the click looks up the current `_alCambiar` and calls a copy of it, because
    // the action may refill this box and replace the stored function while it runs.
    _cambiar->fijar([this] {
        if (_alCambiar) {
            const auto c = _alCambiar;
            c();
        }
    });
    _quitar->fijar([this] {
        if (_alQuitar) {
            const auto q = _alQuitar;
            q();
        }
    });
    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    textos->addWidget(_equipo);
    textos->addWidget(_nombre);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(10);
    arriba->addWidget(_tipo, 0, Qt::AlignTop);
    arriba->addLayout(textos, 1);
    auto* acciones = new QHBoxLayout;
    acciones->setSpacing(4);
    acciones->addWidget(_cambiar);
    acciones->addWidget(_quitar);
    acciones->addStretch(1);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(12, 10, 8, 8);
    capa->setSpacing(6);
    capa->addLayout(arriba);
    capa->addLayout(acciones);
}

void CajaFuenteReglas::fijar(const ReferenciaParametro& fuente, std::function<void()> cambiar,
                             std::function<void()> quitar)
{
    _alCambiar = std::move(cambiar);
    _alQuitar = std::move(quitar);
    // An empty function means that no parameter can be chosen here, so the button is disabled
    // instead of doing nothing when clicked.
    _cambiar->setEnabled(static_cast<bool>(_alCambiar));
    const qreal escala = devicePixelRatioF();
    // The pixmap is sized in device pixels and then told its ratio, so the icon stays sharp while
    // the drawing below still uses 20 by 20 units. At a scale of 1.5 it holds 30 by 30 pixels.
    QPixmap px(QSize(20, 20) * escala);
    px.setDevicePixelRatio(escala);
    // A new QPixmap has undefined contents, so it must be cleared before painting a glyph that
    // does not cover it all.
    px.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        (fuente.esCalculado() ? SRG::glifoFuncionSR : SRG::glifoMedidorSR)
            .pintar(p, QRectF(0, 0, 20, 20), 20, QColor::fromRgba(TM::acento));
    }
    _tipo->setPixmap(px);
    _equipo->setText(fuente.equipo());
    _equipo->setVisible(!fuente.equipo().isEmpty());
    // A source without a name is shown by its id, for example "Parámetro 12".
    _nombre->setText(fuente.nombre().isEmpty() ? u"Parámetro "_s + QString::number(fuente.parametroId())
                                               : fuente.nombre());
}

void CajaFuenteReglas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TM::cajaFuente));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

// ─── FilaImagenPrincipal ───────────────────────────────────────────────────────────────────────

FilaImagenPrincipal::FilaImagenPrincipal(QWidget* padre)
    : QWidget(padre), _miniatura(new MiniaturaMedio(this)), _marca(new Animacion(SRG::duracionMarcaSR, this))
{
    auto* texto = new SRG::LineaGrisSR(this);
    texto->setText(u"Si no se cumple ninguna: la imagen principal"_s);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);
    capa->setSpacing(10);
    capa->addWidget(_miniatura);
    capa->addWidget(texto, 1);
    connect(_marca, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void FilaImagenPrincipal::fijar(const QString& url, bool seVe)
{
    // The empty function leaves this thumbnail without an action for changing the image; this row
    // only shows which one is used when no rule holds.
    _miniatura->fijar(url, {});
    // As in the rule card, only a change of state starts the fade.
    if (seVe != _seVe) {
        _seVe = seVe;
        if (seVe)
            _marca->adelante();
        else
            _marca->atras();
    }
}

void FilaImagenPrincipal::paintEvent(QPaintEvent*)
{
    const double m = _marca->valorCurvado();
    // Same border as the active rule card, but the background stays white, without the accent
    // tint.
    Propiedades::pintarTarjetaRegla(this, {QColor::fromRgba(TM::blanco)},
                                    Tokens::mezclar(TM::bordeTarjeta, TM::acento, m), 1 + 0.4 * m);
}

// ─── SeccionReglas ─────────────────────────────────────────────────────────────────────────────

SeccionReglas::SeccionReglas(QWidget* padre) : QWidget(padre), _lista(new ListaFilas(this))
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_lista);
}

void SeccionReglas::fijar(EntradasReglas entradas)
{
    // The inputs must be stored first, because filas() reads them from `_e`.
    _e = std::move(entradas);
    _lista->mostrarFilas(filas());
}

// The single path by which this section edits the element. `cambio` receives the element that the
// controller hands over, not the one kept in `_e`, which only supplies the id; so each change must
// work from its argument.
void SeccionReglas::aplicar(
    std::function<std::shared_ptr<const ElementoImagen>(const ElementoImagen&)> cambio)
{
    if (!_e.controlador || !_e.elemento)
        return;
    Edicion::actualizarElemento(*_e.controlador, _e.elemento->id(),
                                [cambio](const PunteroElemento& e) -> PunteroElemento {
                                    // An element that is not an image goes back untouched.
                                    auto imagen = std::dynamic_pointer_cast<const ElementoImagen>(e);
                                    return imagen ? PunteroElemento(cambio(*imagen)) : e;
                                });
}

// Waits for the user to choose a parameter and then sets it as the source of the rules. It serves
// both the first choice and a later change of parameter.
QCoro::Task<void> SeccionReglas::_elegirParametro()
{
    if (!_e.elegirFuente)
        co_return;
    // The section can be destroyed while the chooser is open, so after the wait `yo` is checked
    // before any member is touched.
    QPointer<SeccionReglas> yo(this);
    // This copy lives in the coroutine, so a fijar that replaces `_e` during the wait does not
    // destroy the function being awaited.
    const ElegirFuente elegir = _e.elegirFuente;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    if (!yo || !fuente)
        co_return;
    const ReferenciaParametro& f = *fuente;
    // `f` is a reference, but capturing it by value copies the parameter into the change, which
    // then does not depend on this coroutine.
    aplicar([f](const ElementoImagen& e) { return e.copyWith({.reglaParametro = f}); });
}

// The image comes first: no rule is added if the upload gives no address. The same guard and local
// copy as in _elegirParametro cover the wait.
QCoro::Task<void> SeccionReglas::_anadirRegla()
{
    if (!_e.subirImagen)
        co_return;
    QPointer<SeccionReglas> yo(this);
    const SubirImagenPanel subir = _e.subirImagen;
    const std::optional<QString> url = co_await subir();
    if (!yo || !url)
        co_return;
    const QString& u = *url;
    aplicar([u](const ElementoImagen& e) {
        QList<ReglaImagen> reglas = e.reglas();
        // The new rule's value is worked out inside the change, from the list as it is then, not
        // as it was before the upload.
        reglas.append(reglaImagenNueva(reglas, u));
        return e.copyWith({.reglas = reglas});
    });
}

QCoro::Task<void> SeccionReglas::_cambiarImagen(int indice)
{
    if (!_e.subirImagen)
        co_return;
    QPointer<SeccionReglas> yo(this);
    const SubirImagenPanel subir = _e.subirImagen;
    const std::optional<QString> url = co_await subir();
    if (!yo || !url)
        co_return;
    const QString& u = *url;
    aplicar([u, indice](const ElementoImagen& e) {
        QList<ReglaImagen> reglas = e.reglas();
        // The index was taken before the upload and the list may have become shorter since, so it
        // is checked against the current one; out of range, an unmodified copy is returned.
        if (indice < 0 || indice >= reglas.size())
            return e.copyWith({});
        reglas[indice] = reglas[indice].copyWith({.url = u});
        return e.copyWith({.reglas = reglas});
    });
}

// Replaces the whole rule at that position with the one the card built, so the card must pass on
// the fields it did not edit.
void SeccionReglas::_cambiarRegla(int indice, const ReglaImagen& regla)
{
    aplicar([indice, regla](const ElementoImagen& e) {
        QList<ReglaImagen> reglas = e.reglas();
        if (indice < 0 || indice >= reglas.size())
            return e.copyWith({});
        reglas[indice] = regla;
        return e.copyWith({.reglas = reglas});
    });
}

void SeccionReglas::_moverRegla(int indice, int d)
{
    aplicar([indice, d](const ElementoImagen& e) {
        return e.copyWith({.reglas = moverRegla(e.reglas(), indice, d)});
    });
}

void SeccionReglas::_quitarRegla(int indice)
{
    aplicar([indice](const ElementoImagen& e) {
        QList<ReglaImagen> reglas = e.reglas();
        if (indice >= 0 && indice < reglas.size())
            reglas.removeAt(indice);
        return e.copyWith({.reglas = reglas});
    });
}

void SeccionReglas::_quitarReglas()
{
    aplicar([](const ElementoImagen& e) { return e.copyWith({.quitarReglas = true}); });
}

// Describes the rows for the current inputs. The callbacks below can outlive this call, so they
// hold a QPointer to the section and their own copies of what they need.
QList<FilaPropiedades> SeccionReglas::filas()
{
    ConstructorFilas f;
    if (!_e.elemento)
        return f.tomar();
    QPointer<SeccionReglas> yo(this);
    const std::shared_ptr<const ElementoImagen> elemento = _e.elemento;
    const bool conSelector = static_cast<bool>(_e.elegirFuente);
    const bool conSubida = static_cast<bool>(_e.subirImagen);
    f.titulo(u"REGLAS SEGÚN UN PARÁMETRO"_s);
    // Without a parameter there is nothing to compare, so the section ends after the help text and
    // the button to choose one.
    if (!elemento->reglaParametro()) {
        f.anadir<QLabel>(
            u"reglas_ayuda"_s, [] { return new SRG::LineaGrisSR; },
            [](QLabel& w) {
                w.setText(
                    u"Cambia lo que se ve según el valor de un parámetro: por ejemplo, 0 = parado, 1 = en "
                    u"marcha, más de 10 = alarma."_s);
            });
        f.espacio(8);
        f.anadir<BotonContorno>(
            u"reglas_elegir"_s, [] { return new BotonContorno(SRG::glifoElegirSR, u"Elegir parámetro"_s); },
            [yo, conSelector](BotonContorno& w) {
                w.setEnabled(conSelector);
                w.fijar([yo] {
                    if (yo)
                        yo->_elegirParametro();
                });
            });
        return f.tomar();
    }

    const ReferenciaParametro fuente = *elemento->reglaParametro();
    // The active rule is judged with the test value stored for this parameter. Without a
    // controller or a test value, `v` stays empty and no rule is marked.
    std::optional<double> v;
    if (_e.controlador)
        v = _e.controlador->pruebas().valoresPrueba().valor(fuente);
    const std::optional<int> activa = reglaActiva(*elemento, v);

    f.anadir<CajaFuenteReglas>(
        u"reglas_fuente"_s, [] { return new CajaFuenteReglas; },
        [yo, fuente, conSelector](CajaFuenteReglas& w) {
            std::function<void()> cambiar;
            // If there is no chooser, `cambiar` stays empty and the box disables its button.
            if (conSelector)
                cambiar = [yo] {
                    if (yo)
                        yo->_elegirParametro();
                };
            w.fijar(fuente, cambiar, [yo] {
                if (yo)
                    yo->_quitarReglas();
            });
        });
    f.espacio(8);
    f.anadir<QLabel>(
        u"reglas_primera"_s, [] { return new SRG::LineaGrisSR; },
        [](QLabel& w) { w.setText(u"Se aplica la primera regla que se cumpla."_s); });
    const int total = static_cast<int>(elemento->reglas().size());
    for (int i = 0; i < total; ++i) {
        f.espacio(8);
        // The key combines the element's id and the position, not the rule's contents: after a
        // move the same keys remain and each card receives the rule now at its position.
        f.anadir<TarjetaRegla>(
            u"regla_"_s + elemento->id() + u"_"_s + QString::number(i), [] { return new TarjetaRegla; },
            [yo, elemento, i, total, activa, conSubida](TarjetaRegla& w) {
                std::function<void()> cambiarImagen;
                if (conSubida)
                    cambiarImagen = [yo, i] {
                        if (yo)
                            yo->_cambiarImagen(i);
                    };
                // Comparing the optional with `i` is false when it is empty, so no card is
                // highlighted without an active rule.
                w.fijar(
                    elemento->reglas()[i], i, total, activa == i,
                    [yo, i](ReglaImagen regla) {
                        if (yo)
                            yo->_cambiarRegla(i, regla);
                    },
                    cambiarImagen,
                    [yo, i](int d) {
                        if (yo)
                            yo->_moverRegla(i, d);
                    },
                    [yo, i] {
                        if (yo)
                            yo->_quitarRegla(i);
                    });
            });
    }
    f.espacio(10);
    f.anadir<BotonContorno>(
        u"reglas_anadir"_s, [] { return new BotonContorno(SRG::glifoAnadirSR, u"Añadir regla"_s); },
        [yo, conSubida](BotonContorno& w) {
            w.setEnabled(conSubida);
            w.fijar([yo] {
                if (yo)
                    yo->_anadirRegla();
            });
        });
    f.espacio(10);
    // The main image is highlighted only when a value is being tested and no rule holds; without a
    // value, neither it nor any card is.
    const bool principalSeVe = v.has_value() && !activa;
    f.anadir<FilaImagenPrincipal>(
        u"reglas_principal"_s, [] { return new FilaImagenPrincipal; },
        [url = elemento->url(), principalSeVe](FilaImagenPrincipal& w) { w.fijar(url, principalSeVe); });
    f.espacio(10);
    const QString clave = fuente.clave();
    const std::optional<QString> resultado = resultadoPruebaReglas(v, activa);
    const QPointer<EditorDiagramaController> c = _e.controlador;
    // The stored value is given only when the field is created. Later updates pass just the
    // callback and the result text.
    f.anadir<CampoPrueba>(
        u"prueba_"_s + elemento->id(), [v] { return new CampoPrueba(u"Probar con valor"_s, v, {}); },
        [c, clave, resultado](CampoPrueba& w) {
            w.fijar(
                [c, clave](std::optional<double> valor) {
                    // Test values go to the controller's test store under the parameter's key and
                    // not through aplicar, so trying a number does not edit the element.
                    if (c)
                        c->pruebas().fijarValorPrueba(clave, valor);
                },
                resultado);
        });
    return f.tomar();
}

FilaPropiedades seccionReglas(const QString& clave, EntradasReglas entradas)
{
    // The row owns a copy of the inputs, and each update passes another copy to the section, so
    // the function can run more than once.
    FilaPropiedades f = ConstructorFilas::fila<SeccionReglas>(
        clave, [] { return new SeccionReglas; },
        [entradas = std::move(entradas)](SeccionReglas& w) { w.fijar(entradas); });
    f.clase = FilaPropiedades::Clase::ConSecciones;
    return f;
}

} // namespace Propiedades
