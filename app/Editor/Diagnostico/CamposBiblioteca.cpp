/*
 * Wraps Qt's text editors and the dropdown so that each one starts from a value and reports edits
 * through a callback. Starting values are written before the change signals are connected, so
 * building a field never counts as an edit. Number fields report an empty optional when the text
 * yields no number, and the receiver decides what that means. Valor picks between a number field
 * and a dropdown from the options it gets, and both forms report through the same callback.
 */
#include "CamposBiblioteca.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Editor/Pantallas/PiezasEleccion.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "TokensBibliotecaDiagnosticos.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticos {

// ── Campos ──

CampoLinea::CampoLinea(QString etiquetaCampo, QString valor, std::function<void(QString)> alCambiar,
                       int lineas, QWidget* padre)
    : QWidget(padre), _alCambiar(std::move(alCambiar)), _lineas(std::max(1, lineas))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    QWidget* campo = nullptr;
    if (_lineas == 1) {
        _linea = new QLineEdit(valor);
        _linea->setFont(Tokens::fuente(14));
        connect(_linea, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (_alCambiar)
                _alCambiar(t);
        });
        campo = _linea;
    } else {
        _varias = new QPlainTextEdit(valor);
        _ultimo = valor;
        _varias->setFont(Tokens::fuente(14));
        _varias->setTabChangesFocus(true);
        _varias->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // textChanged también salta con cambios de formato del documento (la decoración pone sus márgenes):
        // solo se avisa cuando cambia el texto.
        connect(_varias, &QPlainTextEdit::textChanged, this, [this] {
            // The height is adjusted before the comparison, so it is brought up to date even when
            // the text turns out to be the same.
            _ajustarAlto();
            const QString t = _varias->toPlainText();
            if (t == _ultimo)
                return;
            _ultimo = t;
            if (_alCambiar)
                _alCambiar(t);
        });
        campo = _varias;
        _ajustarAlto();
    }
    l->addWidget(decoracionCampoEditor(campo, std::move(etiquetaCampo)));
}

void CampoLinea::ponerValor(const QString& valor)
{
    if (valor == texto())
        return;
    // Blocking the signal keeps a value set from code from being reported as a user edit. It also
    // silences the handler that tracks _ultimo and the height, which is why the multi-line branch
    // does both by hand.
    const QSignalBlocker bloqueo(editor());
    if (_linea)
        _linea->setText(valor);
    else {
        _ultimo = valor;
        _varias->setPlainText(valor);
        _ajustarAlto();
    }
}

QString CampoLinea::texto() const
{
    return _linea ? _linea->text() : _varias->toPlainText();
}

QWidget* CampoLinea::editor() const
{
    // One of the two pointers is set, depending on _lineas. The cast gives both branches of the
    // conditional a common type.
    return _linea ? static_cast<QWidget*>(_linea) : _varias;
}

void CampoLinea::_ajustarAlto()
{
    if (!_varias)
        return;
    const QFontMetricsF m(_varias->font());
    int lineas = 0;
    // Counts wrapped rows, not just paragraphs. A block whose layout has no rows yet counts as
    // one.
    for (QTextBlock b = _varias->document()->begin(); b.isValid(); b = b.next())
        lineas += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    lineas = std::clamp(lineas, _lineas, 5);
    // For 3 rows with a line spacing of 20 and a document margin of 4 this gives 3 * 20 + 2 * 4 +
    // 4 = 72.
    _varias->setFixedHeight(qCeil(lineas * m.lineSpacing() + 2 * _varias->document()->documentMargin() + 4));
}

CampoNumero::CampoNumero(std::optional<double> valor, std::function<void(std::optional<Numero>)> alCambiar,
                         int ancho, QWidget* padre)
    : QWidget(padre)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    _campo = new QLineEdit(valor ? formatearNumero(*valor) : QString());
    _campo->setObjectName(u"campoNumero"_s);
    _campo->setAlignment(Qt::AlignCenter);
    _campo->setFont(Tokens::fuente(14));
    // This is only a hint for on-screen keyboards and the like. Letters can still be typed, and
    // numeroDeTexto has to cope with them.
    _campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(_campo, &QLineEdit::textChanged, this, [f = std::move(alCambiar)](const QString& t) {
        if (f)
            f(EdicionDiagnostico::numeroDeTexto(t));
    });
    // La decoración sin etiqueta: solo el relleno y el borde del foco.
    l->addWidget(decoracionCampoEditor(_campo, QString()));
    setFixedWidth(ancho);
}

Valor::Valor(std::optional<double> valor, OpcionesDiagnostico opciones,
             std::function<void(std::optional<Numero>)> alCambiar, QWidget* padre)
    : QWidget(padre)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (opciones.isEmpty()) {
        _numero = new CampoNumero(valor, std::move(alCambiar), 90);
        l->addWidget(_numero);
        return;
    }
    _entradas = EdicionDiagnostico::entradasValor(valor, opciones);
    QList<OpcionDesplegable<int>> entradas;
    for (int i = 0; i < _entradas.size(); ++i)
        entradas.append({i, _entradas[i].etiqueta});
    // The dropdown works with positions in _entradas. A negative position means that no entry
    // matches, and the placeholder text is shown.
    const int elegida = EdicionDiagnostico::entradaElegida(_entradas, valor);
    auto valores = _entradas;
    _desplegable =
        new DesplegableEditor(elegida >= 0 ? std::optional<int>(elegida) : std::nullopt, entradas,
                              std::function<void(int)>([this, valores, f = std::move(alCambiar)](int i) {
                                  if (i < 0 || i >= valores.size())
                                      return;
                                  // The dropdown shows the new choice before f runs, because f may
                                  // replace the row that holds this widget, as FilaCondicion's
                                  // callback does.
                                  if (_desplegable)
                                      _desplegable->setValor<int>(i);
                                  if (f)
                                      f(valores[i].valor);
                              }),
                              u"Sin valor"_s, 200);
    l->addWidget(_desplegable);
}

} // namespace BibliotecaDiagnosticos
