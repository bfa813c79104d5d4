/*
 * Shows a condition as a small form and turns edits into new conditions. `fijar` keeps the inputs
 * in `_e` and fills the child widgets from them; an edit runs the other way, building a whole
 * condition from `_e.condicion` and passing it to `_e.alCambiar`. The form does not write the
 * result back into `_e`, so the owner has to call `fijar` again for the form to follow. The free
 * functions hold the rules for operators, results and numbers without touching a widget.
 */
#include "ReglaHoja.h"

#include "CamposPropiedades.h"

#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "TokensSeccionesPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TS = TokensSeccionesPanel;

namespace ReglaHojaInterno {

constexpr int anchoBarra = 3;

// The order here is the order of the options in the dropdown.
const QList<OperadorRegla>& operadores()
{
    static const QList<OperadorRegla> lista{
        OperadorRegla::igual, OperadorRegla::distinto,   OperadorRegla::mayor, OperadorRegla::mayorIgual,
        OperadorRegla::menor, OperadorRegla::menorIgual, OperadorRegla::entre};
    return lista;
}

QString nombreFuente(const ReferenciaParametro& fuente)
{
    return fuente.nombre().isEmpty() ? u"Parámetro"_s : fuente.nombre();
}

// Pide otra fuente y, si se elige, entrega la condición con ella. Reanuda en el hilo de la interfaz; tras la
// espera mira que el editor siga vivo.
QCoro::Task<> cambiarFuente(QPointer<QWidget> editor, Propiedades::ElegirFuente elegir,
                            CondicionHoja condicion,
                            std::function<void(std::optional<CondicionHoja>)> alCambiar)
{
    if (!elegir)
        co_return;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    // The wait can outlast the editor: the QPointer is then null and the choice is dropped, as it
    // is when nothing was chosen. The parameters are taken by value because references could
    // dangle by the time the coroutine resumes.
    if (!fuente || !editor || !alCambiar)
        co_return;
    alCambiar(condicion.copyWith({.fuente = *fuente}));
}

} // namespace ReglaHojaInterno

namespace RHI = ReglaHojaInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

Numero numeroEscrito(double v)
{
    // Below 9e15 a double still holds whole numbers exactly (the limit is 2^53, about 9.007e15)
    // and the cast to qint64 is well defined. So 3.0 becomes the integer 3, while 2.5, 1e16,
    // infinity and NaN stay real.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9e15)
        return Numero::entero(static_cast<qint64>(v));
    return Numero::real(v);
}

CondicionHoja condicionConOperador(const CondicionHoja& condicion, OperadorRegla operador)
{
    // Going from "greater than 3" to `entre` gives 3 to 13. A condition that already runs from 3
    // to 20 keeps its 20.
    if (operador == OperadorRegla::entre)
        return condicion.copyWith(
            {.operador = operador,
             .valor2 = condicion.valor2().value_or(numeroEscrito(condicion.valor().valor() + 10))});
    // Leaving `.valor2` out of the changes would not ask for its removal, hence the separate flag.
    return condicion.copyWith({.operador = operador, .quitarValor2 = true});
}

std::optional<QString> resultadoCondicion(const CondicionHoja& condicion, std::optional<double> valor,
                                          const QString& siCumple, const QString& siNoCumple)
{
    // Without a value there is no verdict, which differs from "not met".
    if (!valor)
        return std::nullopt;
    return condicion.cumple(valor) ? siCumple : siNoCumple;
}

// ─── NombreFuenteRegla ─────────────────────────────────────────────────────────────────────────

NombreFuenteRegla::NombreFuenteRegla(QWidget* padre) : QAbstractButton(padre)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(Tokens::fuente(12.5, 600));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize NombreFuenteRegla::sizeHint() const
{
    // The 6 extra pixels make room for the dots: they are painted at ascent + 4, under the text.
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 2, fm.height() + 6};
}

QSize NombreFuenteRegla::minimumSizeHint() const
{
    // Lets the layout squeeze the name below its text width; `paintEvent` then shortens it with an
    // ellipsis.
    return {30, sizeHint().height()};
}

void NombreFuenteRegla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const QString visto = fm.elidedText(text(), Qt::ElideRight, width());
    p.setFont(font());
    p.setPen(QColor::fromRgba(TS::texto));
    const int base = fm.ascent() + 1;
    p.drawText(0, base, visto);
    // El subrayado de puntos, un píxel por debajo de la línea de base.
    const int y = base + 3;
    // Measured on the shortened text, so the dots end where the visible name ends. For 10 px they
    // fall at x = 0, 3, 6 and 9.
    const int fin = std::min(width(), fm.horizontalAdvance(visto));
    for (int x = 0; x < fin; x += 3)
        p.fillRect(x, y, 1, 1, QColor::fromRgba(underMouse() ? TS::acento : TS::gris));
}

// ─── ReglaHoja ─────────────────────────────────────────────────────────────────────────────────

ReglaHoja::ReglaHoja(QWidget* padre)
    : QWidget(padre), _prefijo(etiquetaPanel(Tokens::fuente(11.5), TS::gris, this)),
      _fuente(new NombreFuenteRegla(this)),
      _quitar(new Accion(IconosPanel::cerrar, QString(), {}, true, true, this)),
      _valor(new CampoNumero(u"Valor"_s, 0, {})), _desde(new CampoNumero(u"Desde"_s, 0, {})),
      _hasta(new CampoNumero(u"Hasta"_s, 0, {})),
      _irAElla(new Interruptor(u"Pasar a ella al cumplirse"_s, false, {})), _sitioPrueba(new QWidget(this))
{
    QList<OpcionDesplegable<int>> opciones;
    for (OperadorRegla o : RHI::operadores())
        opciones.append({static_cast<int>(o), simboloOperador(o) + u"  "_s + etiquetaOperador(o)});
    // Starts with no operator selected; `fijar` sets it. Operators travel through the dropdown as
    // integers and are cast back here.
    _operador =
        new DesplegableEditor(std::optional<int>(), opciones, std::function<void(int)>([this](int o) {
                                  cambiar(condicionConOperador(_e.condicion, static_cast<OperadorRegla>(o)));
                              }),
                              u"Elegir…"_s, std::nullopt, this);
    _valor->setParent(this);
    _desde->setParent(this);
    _hasta->setParent(this);
    _irAElla->setParent(this);
    // Reads `_e` at the moment of the click, so one connection serves whatever inputs `fijar`
    // brings later. The task goes on by itself after the returned object is dropped.
    connect(_fuente, &QAbstractButton::clicked, this, [this] {
        RHI::cambiarFuente(QPointer<QWidget>(this), _e.elegirFuente, _e.condicion, _e.alCambiar);
    });

    auto* capa = new QVBoxLayout(this);
    // The left margin is 3 + 10 = 13 px, which keeps the children off the accent bar painted along
    // the edge.
    capa->setContentsMargins(RHI::anchoBarra + 10, 8, 6, 10);
    capa->setSpacing(8);
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(6);
    cabecera->addWidget(_prefijo);
    cabecera->addWidget(_fuente, 1);
    cabecera->addWidget(_quitar);
    capa->addLayout(cabecera);
    // Las partes de la línea (5 el operador, 3 cada número) sin mirar lo que cada uno pediría.
    for (QWidget* w : {static_cast<QWidget*>(_operador), static_cast<QWidget*>(_valor),
                       static_cast<QWidget*>(_desde), static_cast<QWidget*>(_hasta)})
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
    auto* comparacion = new QHBoxLayout;
    comparacion->setSpacing(8);
    // Hidden fields take no share: the operator gets 5/8 of the free width beside "Valor", and
    // 5/11 beside "Desde" and "Hasta".
    comparacion->addWidget(_operador, 5);
    comparacion->addWidget(_valor, 3);
    comparacion->addWidget(_desde, 3);
    comparacion->addWidget(_hasta, 3);
    capa->addLayout(comparacion);
    capa->addWidget(_irAElla);
    // Left empty here; `fijar` puts the test field into this layout when it is needed.
    auto* prueba = new QVBoxLayout(_sitioPrueba);
    prueba->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_sitioPrueba);
}

void ReglaHoja::cambiar(const std::optional<CondicionHoja>& nueva)
{
    if (!_e.alCambiar)
        return;
    // Runs a copy because the receiver may call `fijar` on this same form, which replaces `_e` and
    // would destroy the function while it is still running.
    const auto alCambiar = _e.alCambiar;
    alCambiar(nueva);
}

void ReglaHoja::fijar(EntradasReglaHoja entradas)
{
    _e = std::move(entradas);
    // This reference points into `_e`, so it has to be taken after the move above.
    const CondicionHoja& c = _e.condicion;
    if (_prefijo->text() != _e.prefijo)
        _prefijo->setText(_e.prefijo);
    const QString nombre = RHI::nombreFuente(c.fuente());
    if (_fuente->text() != nombre) {
        _fuente->setText(nombre);
        // The size hint depends on the text, so the layout must be told to ask for it again.
        _fuente->updateGeometry();
        _fuente->update();
    }
    _fuente->setEnabled(static_cast<bool>(_e.elegirFuente));
    _quitar->fijar(
        IconosPanel::cerrar, _e.ayudaQuitar, [this] { cambiar(std::nullopt); }, true, true);
    _operador->setValor(std::optional<int>(static_cast<int>(c.operador())));

    const bool entre = c.operador() == OperadorRegla::entre;
    // Shared by "Valor" and "Desde", since both edit the first value. It starts from the condition
    // held in `_e` when the edit is confirmed, not from the one present when the lambda was made.
    const auto confirmarValor = [this](double v) {
        cambiar(_e.condicion.copyWith({.valor = numeroEscrito(v)}));
    };
    _valor->setVisible(!entre);
    _desde->setVisible(entre);
    _hasta->setVisible(entre);
    _valor->fijar(c.valor().valor(), confirmarValor);
    _desde->fijar(c.valor().valor(), confirmarValor);
    // Without a second value the field shows the first one; the condition itself is not altered
    // until the user confirms a number.
    _hasta->fijar(c.valor2() ? c.valor2()->valor() : c.valor().valor(),
                  [this](double v) { cambiar(_e.condicion.copyWith({.valor2 = numeroEscrito(v)})); });

    _irAElla->setVisible(_e.conIrAElla);
    _irAElla->fijar(u"Pasar a ella al cumplirse"_s, c.irAElla(),
                    [this](bool v) { cambiar(_e.condicion.copyWith({.irAElla = v})); });

    const QString clave = u"prueba_hoja_"_s + c.fuente().clave();
    // The field goes away when testing is no longer offered or the source is another one, so text
    // typed for one source is not left under the next.
    if (!_e.alProbar || clave != _clavePrueba) {
        if (_prueba) {
            // Hidden at once because `deleteLater` waits for the event loop. The deferred deletion
            // also matters if this call comes from the field's own callback. Clearing the pointer
            // lets the block below build a new field.
            _prueba->hide();
            _prueba->deleteLater();
            _prueba = nullptr;
        }
        _clavePrueba.clear();
    }
    const std::optional<QString> resultado = resultadoCondicion(c, _e.valor, _e.siCumple, _e.siNoCumple);
    const auto probar = [this](std::optional<double> v) {
        if (_e.alProbar) {
            const auto alProbar = _e.alProbar;
            alProbar(v);
        }
    };
    // The test value is handed over at creation; later calls refresh just the callback and the
    // result, without passing `_e.valor` again.
    if (_e.alProbar && !_prueba) {
        _prueba = new CampoPrueba(u"Probar con valor"_s, _e.valor, probar, resultado, _sitioPrueba);
        _prueba->setObjectName(clave);
        _sitioPrueba->layout()->addWidget(_prueba);
        _clavePrueba = clave;
    }
    if (_prueba)
        _prueba->fijar(probar, resultado);
    // An empty but visible container would still take the column's 8 px spacing.
    _sitioPrueba->setVisible(_prueba != nullptr);
}

void ReglaHoja::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TS::fondoRegla));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setBrush(QColor::fromRgba(TS::acento));
    // A radius of 1.5 is half the 3 px width, so the bar ends in round caps.
    p.drawRoundedRect(QRectF(0, 0, RHI::anchoBarra, height()), 1.5, 1.5);
}

} // namespace Propiedades
