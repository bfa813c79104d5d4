/*
 * Builds the property rows for the diagram's calculated values and runs the two coroutines behind
 * their buttons. `filas()` reads the values and test results from the controller and describes
 * each row with two lambdas, one that creates the widget and one that fills it. The cards and
 * buttons keep nothing but callbacks, so a click travels through them to `editar()` or `borrar()`,
 * which ask through a dialog when needed and then change the diagram through the controller.
 * Controller and widgets are held in `QPointer`, and the controller is tested again after a wait,
 * because the editor may close meanwhile.
 */
#include "CalculadosSeccion.h"

#include "CamposPropiedades.h"
#include "FilasTipo.h"
#include "ProporcionSeccion.h"

#include "Diagrama/Edicion/ComandosValores.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Formulas/FormatoNumero.h"
#include "Editor/Calculado/DialogoCalculado.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Tokens.h"
#include "TokensPantallaPropiedades.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TPP = TokensPantallaPropiedades;

namespace CalculadosSeccionInterno {

constexpr IconoMaterial funcion{0xe24a};  // functions
constexpr IconoMaterial lapiz{0xe3c9};    // edit
constexpr IconoMaterial papelera{0xe92e}; // delete_outline
constexpr IconoMaterial mas{0xe145};      // add
constexpr IconoMaterial matraz{0xea4b};   // science

const QString ayuda =
    u"Valores que salen de una fórmula (salto térmico, sumas, alarmas propias…). Se usan en todo el diagrama."_s;

} // namespace CalculadosSeccionInterno

namespace CSI = CalculadosSeccionInterno;

namespace Propiedades {

// ─── Tarjeta ────────────────────────────────────────────────────────────────────────────────────

TarjetaCalculado::TarjetaCalculado(QWidget* padre)
    : QWidget(padre), _nombre(etiquetaPanel(Tokens::fuente(13.5, 700), TPP::nombreCalculado, this)),
      _formula(etiquetaPanel(QFont(), TPP::formulaCalculado, this)),
      _resultado(etiquetaPanel(Tokens::fuente(12.5, 700), TPP::resultadoCalculado, this)),
      _editar(new Accion(CSI::lapiz, u"Editar"_s, {}, false, false, this)),
      _borrar(new Accion(CSI::papelera, u"Borrar"_s, {}, false, true, this))
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    _formula->setFont(mono);
    _formula->setTextFormat(Qt::PlainText);
    _nombre->setTextFormat(Qt::PlainText);
    _resultado->setTextFormat(Qt::PlainText);
    _formula->setMinimumWidth(0);
    // Ignoring the text's own width keeps a long formula from widening the card: the layout gives
    // the label what is left and `cortarFormula()` shortens the text to that.
    _formula->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(12, 10, 6, 10);
    capa->setSpacing(10);
    // Reserves the strip where `paintEvent()` draws the function sign: the left margin ends at 12,
    // the sign covers 12 to 30 and the texts start at 32.
    capa->addSpacing(20);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(_nombre);
    textos->addWidget(_formula);
    textos->addWidget(_resultado);
    capa->addLayout(textos, 1);
    capa->addWidget(_editar, 0, Qt::AlignVCenter);
    capa->addWidget(_borrar, 0, Qt::AlignVCenter);
    // Hidden until `fijar()` brings a result; `resultado()` reads this same hidden state.
    _resultado->hide();
    // These callbacks are set once and look up `_alEditar` or `_alBorrar` at the click, so
    // `fijar()` can refresh a card by swapping the two members.
    _editar->fijar(CSI::lapiz, u"Editar"_s, [this] {
        if (_alEditar) {
            // The copy keeps the function alive while it runs, since its work may lead to a new
            // `fijar()` that replaces the member.
            const auto f = _alEditar;
            f();
        }
    });
    _borrar->fijar(
        CSI::papelera, u"Borrar"_s,
        [this] {
            if (_alBorrar) {
                const auto f = _alBorrar;
                f();
            }
        },
        false, true);
}

void TarjetaCalculado::fijar(const ParametroCalculado& calculado, const std::optional<QString>& resultado,
                             std::function<void()> editar, std::function<void()> borrar)
{
    _alEditar = std::move(editar);
    _alBorrar = std::move(borrar);
    if (_nombre->text() != calculado.nombre())
        _nombre->setText(calculado.nombre());
    // Compares with the whole formula and not with the label, whose text may be cut.
    if (_formulaEntera != calculado.expresion()) {
        _formulaEntera = calculado.expresion();
        cortarFormula();
    }
    if (resultado) {
        if (_resultado->text() != *resultado)
            _resultado->setText(*resultado);
        _resultado->show();
    } else {
        _resultado->hide();
    }
}

QString TarjetaCalculado::nombre() const
{
    return _nombre->text();
}

std::optional<QString> TarjetaCalculado::resultado() const
{
    // `isHidden()` is about an explicit `hide()`, so a result already set counts even while the
    // panel itself is not yet on screen.
    if (_resultado->isHidden())
        return std::nullopt;
    return _resultado->text();
}

void TarjetaCalculado::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    cortarFormula();
}

// Before the first layout the label may have no width, and then the full text is set. The tooltip
// carries the whole formula in both cases.
void TarjetaCalculado::cortarFormula()
{
    const int ancho = std::max(0, _formula->width());
    _formula->setText(ancho > 0 ? _formula->fontMetrics().elidedText(_formulaEntera, Qt::ElideRight, ancho)
                                : _formulaEntera);
    _formula->setToolTip(_formulaEntera);
}

void TarjetaCalculado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TPP::bordeCalculado), 1));
    p.setBrush(QColor::fromRgba(TPP::fondoCalculado));
    // Moving the edges in by half a pixel centres the 1 px pen on the pixels and keeps the border
    // inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // The sign follows the middle of the name's line, not of the card, so it stays put when the
    // result line appears below.
    const QRect n = _nombre->geometry();
    CSI::funcion.pintar(p, QRectF(12, n.center().y() - 9, 18, 18), 18, QColor::fromRgba(TPP::iconoCalculado));
}

// ─── Botón de texto ─────────────────────────────────────────────────────────────────────────────

BotonTextoIcono::BotonTextoIcono(IconoMaterial icono, QString texto, QWidget* padre)
    : QAbstractButton(padre), _icono(icono)
{
    setText(texto);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves, which the veil drawn under
    // `underMouse()` depends on.
    setAttribute(Qt::WA_Hover);
    setFont(Tokens::fuente(12.5, 600));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            const auto pulsar = _alPulsar;
            pulsar();
        }
    });
}

QSize BotonTextoIcono::sizeHint() const
{
    // Left margin, icon, gap, text and right margin. The first three add up to 32, the x where
    // `paintEvent()` starts the text, so the two must change together.
    return {10 + 16 + 6 + fontMetrics().horizontalAdvance(text()) + 10, 32};
}

void BotonTextoIcono::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TPP::acento, 0.08));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QColor color = QColor::fromRgba(TPP::acento);
    _icono.pintar(p, QRectF(10, (height() - 16) / 2.0, 16, 16), 16, color);
    p.setPen(color);
    p.setFont(font());
    p.drawText(QRectF(32, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ─── La sección ─────────────────────────────────────────────────────────────────────────────────

SeccionCalculados::SeccionCalculados(EditorDiagramaController* controlador, ElegirFuente elegirFuente)
    : _controlador(controlador), _elegirFuente(std::move(elegirFuente))
{}

std::optional<QString> SeccionCalculados::textoResultado(const ParametroCalculado& calculado,
                                                         std::optional<double> valor)
{
    // No value means no text, and the card then hides its result line.
    if (!valor)
        return std::nullopt;
    return u"= "_s + textoConUnidad(*valor, calculado.unidad(), formatoConPunto(calculado.decimales()));
}

QString SeccionCalculados::tituloBorrar(const QString& nombre)
{
    return u"¿Borrar \""_s + nombre + u"\"?"_s;
}

QString SeccionCalculados::mensajeBorrar(int usos)
{
    // Picks singular or plural: 1 gives "Lo usa 1 elemento: se quedará sin valor." and 3 gives "Lo
    // usan 3 elementos: se quedarán sin valor."
    const bool varios = usos != 1;
    return u"Lo usa"_s + (varios ? u"n"_s : QString()) + u' ' + QString::number(usos) + u" elemento"_s +
           (varios ? u"s"_s : QString()) + u": se quedará"_s + (varios ? u"n"_s : QString()) +
           u" sin valor."_s;
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references to the caller's data could dangle by then. An empty `calculado` asks for a new one.
QCoro::Task<> SeccionCalculados::editar(QPointer<EditorDiagramaController> controlador,
                                        ElegirFuente elegirFuente, QPointer<QWidget> contexto,
                                        std::optional<ParametroCalculado> calculado)
{
    if (!controlador || !contexto)
        co_return;
    // Without a source chooser the dialog still gets a callable one, which answers that nothing
    // was chosen.
    ElegirFuenteCalculado fuente =
        elegirFuente ? ElegirFuenteCalculado(elegirFuente)
                     : ElegirFuenteCalculado([]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
                           co_return std::nullopt;
                       });
    // Nada temporal dentro de `co_await` (GCC 12 destruye dos veces los temporales de sus argumentos).
    auto dialogo =
        editarParametroCalculado(contexto, std::move(fuente), pruebasDelEditor(controlador), calculado);
    // An empty answer leaves the diagram as it was.
    const std::optional<ParametroCalculado> nuevo = co_await std::move(dialogo);
    // El editor pudo cerrarse mientras tanto.
    if (nuevo && controlador)
        controlador->aplicar(Edicion::guardarCalculado(controlador->estado(), *nuevo));
}

QCoro::Task<> SeccionCalculados::borrar(QPointer<EditorDiagramaController> controlador,
                                        QPointer<QWidget> contexto, ParametroCalculado calculado)
{
    if (!controlador)
        co_return;
    // The uses decide the path: with 0 the value is deleted at once, with 1 or more the user is
    // asked first.
    const int usos = Edicion::usosDeCalculado(*controlador->diagrama(), calculado.id());
    if (usos > 0) {
        // The widget is needed just for the question, so an unused value can be deleted even when
        // it has gone.
        if (!contexto)
            co_return;
        // Nada temporal dentro de `co_await`: GCC 12 destruye dos veces los temporales de sus argumentos.
        TextosConfirmar textos{
            .boton = u"Borrar"_s, .mensaje = mensajeBorrar(usos), .titulo = tituloBorrar(calculado.nombre())};
        auto pregunta = confirmar(contexto, std::move(textos));
        const bool si = co_await std::move(pregunta);
        // Both a refusal and a controller that disappeared during the question end here, before
        // the pointer is used below.
        if (!si || !controlador)
            co_return;
    }
    controlador->pruebas().borrarCalculado(calculado.id());
}

QList<FilaPropiedades> SeccionCalculados::filas() const
{
    ConstructorFilas f;
    const QPointer<EditorDiagramaController> c = _controlador;
    if (!c)
        return {};
    // The lambdas below capture copies like this one and never `this`, so the rows can outlive the
    // `SeccionCalculados` that made them.
    const ElegirFuente fuente = _elegirFuente;
    f.titulo(u"PARÁMETROS CALCULADOS"_s);
    f.anadir<Ayuda>(
        u"calculados_ayuda"_s, [] { return new Ayuda(QString()); },
        [](Ayuda& w) { w.fijarTexto(CSI::ayuda); });
    const QList<ParametroCalculado> calculados = c->diagrama()->calculados();
    const ResolutorValores pruebas = c->pruebas().valoresPrueba();
    for (const ParametroCalculado& calc : calculados) {
        // With no test values set, the result is empty and the card shows just name and formula.
        const std::optional<QString> resultado =
            c->pruebas().hayPruebas() ? textoResultado(calc, pruebas.valor(calc.referencia())) : std::nullopt;
        f.espacio(8);
        f.anadir<TarjetaCalculado>(
            u"calculado_"_s + calc.id(), [] { return new TarjetaCalculado; },
            [c, fuente, calc, resultado](TarjetaCalculado& w) {
                // The card stores these callbacks itself, and a dialog started from them may
                // outlast it; a guarded pointer turns null instead of dangling.
                const QPointer<QWidget> contexto(&w);
                w.fijar(
                    calc, resultado, [c, fuente, contexto, calc] { editar(c, fuente, contexto, calc); },
                    [c, contexto, calc] { borrar(c, contexto, calc); });
            });
    }
    f.espacio(10);
    f.anadir<BotonContorno>(
        u"calculados_nuevo"_s, [] { return new BotonContorno(CSI::mas, u"Nuevo cálculo"_s); },
        [c, fuente](BotonContorno& w) {
            const QPointer<QWidget> contexto(&w);
            w.fijar([c, fuente, contexto] { editar(c, fuente, contexto, std::nullopt); });
        });
    f.anadir<PlegadoAnimado>(
        u"calculados_quitar_pruebas"_s,
        [] {
            auto* marco = new QWidget;
            auto* capa = new QVBoxLayout(marco);
            capa->setContentsMargins(0, 6, 0, 0);
            auto* boton = new BotonTextoIcono(CSI::matraz, u"Quitar todos los valores de prueba"_s, marco);
            boton->setObjectName(u"quitarPruebas"_s);
            capa->addWidget(boton, 0, Qt::AlignLeft);
            return new PlegadoAnimado(marco, nullptr, 200ms);
        },
        [c](PlegadoAnimado& w) {
            // The creation lambda returns the folding wrapper alone, so the button inside is found
            // again by its type on each refresh.
            if (auto* boton = w.contenido()->findChild<BotonTextoIcono*>())
                boton->fijar([c] {
                    if (c)
                        c->pruebas().quitarPruebas();
                });
            // The row is present even with no test values and merely folds, which lets it open and
            // close with its animation.
            w.mostrar(c && c->pruebas().hayPruebas());
        });
    return f.tomar();
}

} // namespace Propiedades
