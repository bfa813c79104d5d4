/*
 * Builds the form that edits one ficha: a name field and a card per rule, each card holding
 * condition rows, diagnosis fields, solution steps and a tester. Every level works on its own copy
 * of the data. An edit goes up from a row through TarjetaRegla::_cambiar to EditorFicha, which
 * hands a function over the ficha to _operaciones.editar. Data comes back down through the
 * ponerFicha and ponerRegla methods, which do nothing when the incoming value equals the copy. For
 * that reason a rule's copies are updated before its change is reported, or the echo of an edit
 * would rebuild the field being typed in.
 */
#include "EditorFicha.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensBibliotecaDiagnosticos.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticos {

inline namespace EditorFichaInterno {

namespace TE = TokensBibliotecaDiagnosticos;
namespace IE = IconosBiblioteca;
using namespace EdicionDiagnostico;

// The label has no parent yet. It is owned once the caller adds it to a layout that belongs to a
// widget.
QLabel* textoEditor(const QString& t, double px, QRgb color, int peso = 400)
{
    auto* l = new QLabel(t);
    l->setFont(Tokens::fuente(px, peso));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
    return l;
}

void colorTextoEditor(QLabel* l, QRgb color)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
}

// Un glifo como etiqueta (también los de fuera del plano básico).
class GlifoEditor final : public QWidget
{
public:
    GlifoEditor(char32_t codigo, double px, QRgb color, QString descripcion = {})
        : _codigo(codigo), _px(px), _color(color)
    {
        // The 4 extra pixels leave a margin of 2 on each side of the glyph.
        setFixedSize(qCeil(px) + 4, qCeil(px) + 4);
        if (!descripcion.isEmpty())
            setToolTip(descripcion);
    }
    void poner(char32_t codigo, QRgb color)
    {
        _codigo = codigo;
        _color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        pintarGlifo(p, QRectF(rect()), _codigo, _px, QColor::fromRgba(_color));
    }

private:
    char32_t _codigo;
    double _px;
    QRgb _color;
};

// Disposición que pone sus piezas en fila y pasa a la línea siguiente cuando no caben.
class CapaFlujo final : public QLayout
{
public:
    explicit CapaFlujo(QWidget* padre, int separacion = 8) : QLayout(padre), _sep(separacion)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    // Deletes the layout items, which QLayout leaves to its subclasses. The widgets inside belong
    // to their parent widget and are not deleted here.
    ~CapaFlujo() override
    {
        while (QLayoutItem* i = takeAt(0))
            delete i;
    }
    void addItem(QLayoutItem* item) override { _items.append(item); }
    int count() const override { return static_cast<int>(_items.size()); }
    QLayoutItem* itemAt(int i) const override { return _items.value(i); }
    // Hands ownership of the item to the caller. An index out of range gives null, which is also
    // what ends the loop in the destructor.
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < _items.size() ? _items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // Makes the parent layout ask heightForWidth, so a row becomes taller when a narrower window
    // wraps its pieces onto more lines.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return colocar(QRect(0, 0, ancho, 0), true); }
    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        colocar(r, false);
    }
    QSize sizeHint() const override { return minimumSize(); }
    // The minimum is the widest and the tallest piece, not their sum, because in the narrowest
    // case each piece stands on a line of its own.
    QSize minimumSize() const override
    {
        QSize s;
        for (QLayoutItem* i : _items)
            s = s.expandedTo(i->minimumSize());
        const QMargins m = contentsMargins();
        return s + QSize(m.left() + m.right(), m.top() + m.bottom());
    }

private:
    // Does both jobs of the layout, so the measured height and the real placement cannot differ:
    // with soloMedir it only computes the height, without it it also moves the pieces. It works in
    // two passes, first splitting the pieces into lines and then placing them.
    int colocar(const QRect& r, bool soloMedir) const
    {
        const QMargins m = contentsMargins();
        const QRect zona = r.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
        int x = zona.x(), y = zona.y(), alto = 0;
        // Primero se miden las líneas para centrar cada pieza en la altura de la suya.
        QList<QList<QLayoutItem*>> lineas(1);
        QList<int> altos(1, 0);
        for (QLayoutItem* i : _items) {
            if (i->isEmpty())
                continue;
            const QSize s = i->sizeHint();
            // QRect::right() is left + width - 1, hence the + 1. With a zone 300 wide, a gap of 8
            // and three pieces of 120, the third would start at 256 and end at 376, so it opens a
            // new line. A piece wider than the zone stays on its line if it is the first there,
            // which avoids adding empty lines.
            if (x + s.width() > zona.right() + 1 && !lineas.last().isEmpty()) {
                lineas.append(QList<QLayoutItem*>());
                altos.append(0);
                x = zona.x();
            }
            lineas.last().append(i);
            altos.last() = std::max(altos.last(), s.height());
            x += s.width() + _sep;
        }
        for (int n = 0; n < lineas.size(); ++n) {
            x = zona.x();
            for (QLayoutItem* i : lineas[n]) {
                const QSize s = i->sizeHint();
                if (!soloMedir)
                    i->setGeometry(QRect(QPoint(x, y + (altos[n] - s.height()) / 2),
                                         QSize(std::min(s.width(), zona.width()), s.height())));
                x += s.width() + _sep;
            }
            // The gap is added between lines but not after the last one. Lines of 24 and 30 with a
            // gap of 8 give 62, plus the vertical margins.
            y += altos[n] + (n + 1 < lineas.size() ? _sep : 0);
            alto = y - zona.y();
        }
        return alto + m.top() + m.bottom();
    }

    QList<QLayoutItem*> _items;
    int _sep;
};

// Un nombre en negrita y subrayado que se pulsa.
class EnlaceEditor final : public QLabel
{
public:
    EnlaceEditor(const QString& t, int anchoMaximo, std::function<void()> alPulsar, QString descripcion)
        : QLabel(t), _alPulsar(std::move(alPulsar))
    {
        QFont f = Tokens::fuente(13.5, 700);
        f.setUnderline(true);
        setFont(f);
        // En dos líneas solo si no cabe en una del ancho máximo (una etiqueta que parte pide poco ancho).
        setWordWrap(QFontMetrics(f).horizontalAdvance(t) > anchoMaximo);
        setMaximumWidth(anchoMaximo);
        setCursor(Qt::PointingHandCursor);
        setToolTip(descripcion);
        colorTextoEditor(this, TE::texto);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && _alPulsar)
            _alPulsar();
    }

private:
    std::function<void()> _alPulsar;
};

QList<OpcionDesplegable<int>> opcionesVentana()
{
    QList<OpcionDesplegable<int>> r;
    for (const int m : ventanasDiagnostico)
        r.append(OpcionDesplegable<int>{m, textoVentana(m), m == 0 ? IE::rayo : IE::historia});
    return r;
}

QList<OpcionDesplegable<OperadorRegla>> opcionesOperador()
{
    QList<OpcionDesplegable<OperadorRegla>> r;
    for (const OperadorRegla o :
         {OperadorRegla::igual, OperadorRegla::distinto, OperadorRegla::mayor, OperadorRegla::mayorIgual,
          OperadorRegla::menor, OperadorRegla::menorIgual, OperadorRegla::entre})
        r.append(OpcionDesplegable<OperadorRegla>{o, simboloOperador(o) + u"  "_s + etiquetaOperador(o)});
    return r;
}

} // namespace EditorFichaInterno

// ── La fila de una condición ──

FilaCondicion::FilaCondicion(CondicionDiagnostico condicion, Acciones acciones, QWidget* padre)
    : QWidget(padre), _condicion(std::move(condicion)), _acciones(std::move(acciones))
{
    // The row keeps its own copy of the condition and reports the whole condition on each edit.
    // Which controls it has depends on the type, the operator and the options at construction
    // time, so a change in any of these needs a new row.
    setObjectName(u"filaCondicion"_s);
    auto* capa = new CapaFlujo(this, 8);
    capa->setContentsMargins(10, 8, 10, 8);
    const bool alarma = _condicion.tipo == TipoCondicion::alarma;
    capa->addWidget(alarma
                        ? new GlifoEditor(Iconos::campanaSonando.codigo(), 18, TE::acento, u"Alarma activa"_s)
                        : new GlifoEditor(IE::gauge.codigo(), 18, TE::gris, u"Valor del parámetro"_s));
    // The link and its swap icon share one widget, so the flow layout cannot put them on different
    // lines.
    auto* nombre = new QWidget;
    auto* ln = new QHBoxLayout(nombre);
    ln->setContentsMargins(0, 0, 0, 0);
    ln->setSpacing(4);
    auto* enlace = new EnlaceEditor(
        nombreCondicion(_condicion), 240,
        [this] {
            if (_acciones.alCambiarParametro)
                _acciones.alCambiarParametro();
        },
        u"Cambiar de parámetro"_s);
    enlace->setObjectName(u"nombreCondicion"_s);
    ln->addWidget(enlace);
    ln->addWidget(new GlifoEditor(IE::intercambiar.codigo(), 14, TE::gris, u"Cambiar de parámetro"_s));
    capa->addWidget(nombre);
    // The second argument tells TarjetaRegla whether to rebuild its body. Typed text and numbers
    // pass false, because a rebuild would replace the field in use and lose the focus and the
    // cursor.
    const auto cambiar = [this](CondicionDiagnostico c, bool estructura) {
        if (_acciones.alCambiar)
            _acciones.alCambiar(std::move(c), estructura);
    };
    if (alarma) {
        capa->addWidget(textoEditor(u"activa durante más de"_s, 13, TE::texto));
        auto* minutos = new CampoNumero(_condicion.minutos, [this, cambiar](std::optional<Numero> n) {
            // The copy is updated first, so that a later edit of another control in this row
            // reports the new minutes as well.
            _condicion.minutos = minutosDe(n);
            cambiar(_condicion, false);
        });
        minutos->setObjectName(u"minutos"_s);
        capa->addWidget(minutos);
        capa->addWidget(textoEditor(u"min"_s, 13, TE::texto));
    } else {
        auto* operador =
            new DesplegableEditor(std::optional<OperadorRegla>(_condicion.operador), opcionesOperador(),
                                  std::function<void(OperadorRegla)>([this, cambiar](OperadorRegla o) {
                                      // The result is not stored in _condicion, because the
                                      // structural change replaces this row. The rebuild is what
                                      // adds or removes the second value field of the operator
                                      // entre.
                                      cambiar(conOperador(_condicion, o), true);
                                  }),
                                  u"Elegir…"_s, 150);
        operador->setObjectName(u"operador"_s);
        capa->addWidget(operador);
        auto* valor = new Valor(_condicion.valor.valor(), _condicion.opciones,
                                [this, cambiar](std::optional<Numero> n) {
                                    // Clearing the field stores 0 in the condition while the field
                                    // itself stays empty, since nothing is written back to it.
                                    // With options the control is a dropdown, where no typing can
                                    // be interrupted, and the change is passed as structural.
                                    _condicion.valor = n.value_or(Numero::entero(0));
                                    cambiar(_condicion, !_condicion.opciones.isEmpty());
                                });
        valor->setObjectName(u"valor"_s);
        capa->addWidget(valor);
        if (_condicion.operador == OperadorRegla::entre) {
            capa->addWidget(textoEditor(u"y"_s, 13, TE::texto));
            // Without a second value the field starts with the first one: a condition with valor
            // 40 and no valor2 shows 40 in both. Only an edit of this field stores valor2.
            auto* valor2 = new Valor(_condicion.valor2.value_or(_condicion.valor).valor(),
                                     _condicion.opciones, [this, cambiar](std::optional<Numero> n) {
                                         _condicion.valor2 = n.value_or(Numero::entero(0));
                                         cambiar(_condicion, !_condicion.opciones.isEmpty());
                                     });
            valor2->setObjectName(u"valor2"_s);
            capa->addWidget(valor2);
        }
        // Options have labels of their own, so the unit is shown only beside a number field.
        if (!_condicion.unidad.isEmpty() && _condicion.opciones.isEmpty())
            capa->addWidget(textoEditor(_condicion.unidad, 13, TE::gris));
    }
    auto* ventana = new DesplegableEditor(std::optional<int>(_condicion.ventana), opcionesVentana(),
                                          std::function<void(int)>([this, cambiar](int m) {
                                              // The time window is offered for alarms and for
                                              // values alike, so it lies outside the branch above.
                                              _condicion.ventana = m;
                                              cambiar(_condicion, true);
                                          }),
                                          u"Elegir…"_s, 190);
    ventana->setObjectName(u"ventana"_s);
    capa->addWidget(ventana);
    auto* quitar = new BotonIcono(
        Iconos::cerrar, u"Quitar condición"_s,
        [this] {
            if (_acciones.alBorrar)
                _acciones.alBorrar();
        },
        TE::gris);
    quitar->setObjectName(u"quitarCondicion"_s);
    capa->addWidget(quitar);
}

void FilaCondicion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(fondo, QColor::fromRgba(TE::fondoCondicion));
}

// ── La fila de un paso ──

inline namespace EditorFichaInterno {

class NumeroPaso final : public QWidget
{
public:
    NumeroPaso(int n, QRgb color) : _n(n), _color(color) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(_color, 0.15));
        p.drawEllipse(QRectF(rect()));
        p.setPen(QColor::fromRgba(_color));
        p.setFont(Tokens::fuente(12, 700));
        p.drawText(rect(), Qt::AlignCenter, QString::number(_n));
    }

private:
    int _n;
    QRgb _color;
};

class CajaCambio final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath fondo;
        fondo.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(fondo, QColor::fromRgba(TE::fondoCambio));
    }
};

} // namespace EditorFichaInterno

// Shows one step, with its text and, if it has one, the configuration change in a box below. The
// number and the colour are fixed at construction, so moving steps or changing the gravity
// requires new rows, which TarjetaRegla gets by treating those edits as structural.
FilaSolucion::FilaSolucion(int numero, QRgb color, SolucionDiagnostico paso, Acciones acciones,
                           QWidget* padre)
    : QWidget(padre), _paso(std::move(paso)), _acciones(std::move(acciones))
{
    setObjectName(u"filaSolucion"_s);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    fila->addWidget(new NumeroPaso(numero, color), 0, Qt::AlignTop);
    auto* centro = new QVBoxLayout;
    centro->setSpacing(6);
    QString etiqueta = u"Paso "_s + QString::number(numero);
    if (_paso.cambio)
        etiqueta += u" (opcional: «"_s + _paso.cambio->descripcion() + u"»)"_s;
    auto* campo = new CampoLinea(etiqueta, _paso.texto, [this](QString t) {
        // Stored in _paso before reporting, so that a later edit of the change value sends the
        // current text along with it.
        _paso.texto = std::move(t);
        if (_acciones.alCambiar)
            _acciones.alCambiar(_paso, false);
    });
    campo->setObjectName(u"textoPaso"_s);
    centro->addWidget(campo);
    if (_paso.cambio) {
        auto* caja = new CajaCambio;
        caja->setObjectName(u"cajaCambio"_s);
        auto* capa = new CapaFlujo(caja, 8);
        capa->setContentsMargins(10, 8, 10, 8);
        capa->addWidget(new GlifoEditor(IE::ajuste.codigo(), 18, TE::iconoCambio));
        auto* nombre = textoEditor(_paso.cambio->nombre.isEmpty() ? u"Parámetro"_s : _paso.cambio->nombre,
                                   13.5, TE::texto, 700);
        nombre->setWordWrap(true);
        nombre->setMaximumWidth(260);
        capa->addWidget(nombre);
        capa->addWidget(textoEditor(u"poner en"_s, 13, TE::texto));
        auto* valor =
            new Valor(_paso.cambio->valor.valor(), _paso.cambio->opciones, [this](std::optional<Numero> n) {
                // The box exists only when the step has a change, so cambio can be dereferenced
                // here. An empty number field counts as 0, as in the condition rows.
                _paso.cambio = _paso.cambio->conValor(n.value_or(Numero::entero(0)));
                if (_acciones.alCambiar)
                    _acciones.alCambiar(_paso, !_paso.cambio->opciones.isEmpty());
            });
        valor->setObjectName(u"valorCambio"_s);
        capa->addWidget(valor);
        if (!_paso.cambio->unidad.isEmpty() && _paso.cambio->opciones.isEmpty())
            capa->addWidget(textoEditor(_paso.cambio->unidad, 13, TE::gris));
        capa->addWidget(new BotonIcono(
            IE::intercambiar, u"Otro parámetro"_s,
            [this] {
                if (_acciones.alElegirCambio)
                    _acciones.alElegirCambio();
            },
            TE::gris));
        auto* quitar = new BotonIcono(
            Iconos::cerrar, u"Quitar el cambio (queda solo el texto)"_s,
            [this] {
                // Works on a copy and keeps the text of the step. _paso can stay as it is because
                // the structural change replaces this row.
                SolucionDiagnostico s = _paso;
                s.cambio.reset();
                if (_acciones.alCambiar)
                    _acciones.alCambiar(s, true);
            },
            TE::gris);
        quitar->setObjectName(u"quitarCambio"_s);
        capa->addWidget(quitar);
        centro->addWidget(caja);
    }
    fila->addLayout(centro, 1);
    // A step has at most one change, so the button to add one appears only while there is none.
    // Once there is, the swap button in the box calls the same action.
    if (!_paso.cambio) {
        auto* anadir = new BotonIcono(
            IE::ajuste, u"Añadir un cambio de configuración a este paso"_s,
            [this] {
                if (_acciones.alElegirCambio)
                    _acciones.alElegirCambio();
            },
            TE::gris);
        fila->addWidget(anadir, 0, Qt::AlignTop);
    }
    // Left empty when there is no alSubir, which makes BotonIcono disable itself. TarjetaRegla
    // uses this for the first step, which has nothing above it.
    std::function<void()> subir;
    if (_acciones.alSubir)
        subir = [this] { _acciones.alSubir(); };
    auto* botonSubir = new BotonIcono(IE::subir, u"Subir"_s, subir, TE::gris);
    botonSubir->setObjectName(u"subirPaso"_s);
    fila->addWidget(botonSubir, 0, Qt::AlignTop);
    auto* quitar = new BotonIcono(
        Iconos::cerrar, u"Quitar paso"_s,
        [this] {
            if (_acciones.alBorrar)
                _acciones.alBorrar();
        },
        TE::gris);
    quitar->setObjectName(u"quitarPaso"_s);
    fila->addWidget(quitar, 0, Qt::AlignTop);
}

// ── El probador ──

Probador::Probador(ReglaDiagnostico regla, QWidget* padre) : QWidget(padre), _regla(std::move(regla))
{
    // Builds the closed tester. The evidence label is created before the first evaluation, which
    // writes to it, and the rows are inserted above it later.
    setObjectName(u"probador"_s);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 8, 12, 10);
    l->setSpacing(8);
    auto* cabecera = new QWidget;
    cabecera->setObjectName(u"cabeceraProbador"_s);
    cabecera->setCursor(Qt::PointingHandCursor);
    auto* lc = new QHBoxLayout(cabecera);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(8);
    lc->addWidget(new GlifoEditor(IE::matraz.codigo(), 18, TE::gris));
    lc->addWidget(textoEditor(u"Probar la regla con valores inventados"_s, 13, TE::texto, 600));
    lc->addStretch(1);
    _insignia = new InsigniaResultado(false);
    lc->addWidget(_insignia);
    _flecha = new FlechaDesplegar(20, TE::gris);
    _flecha->setObjectName(u"flechaProbador"_s);
    _flecha->fijar(false);
    lc->addWidget(_flecha);
    _cabecera = cabecera;
    l->addWidget(cabecera);
    _cuerpo = new QWidget;
    _capaFilas = new QVBoxLayout(_cuerpo);
    _capaFilas->setContentsMargins(0, 0, 0, 0);
    _capaFilas->setSpacing(6);
    _evidencias = textoEditor(QString(), 12.5, TE::texto);
    _evidencias->setObjectName(u"evidencias"_s);
    _evidencias->setWordWrap(true);
    _capaFilas->addWidget(_evidencias);
    l->addWidget(_cuerpo);
    _despliegue = new Desplegado(std::chrono::milliseconds(240), this);
    // Sets the closed state directly, with no animation.
    _despliegue->poner(_cuerpo, false);
    _reconstruirFilas();
    _evaluar();
}

// _abierto has to change before _evaluar runs, because the visibility of the result badge depends
// on it.
void Probador::alternar()
{
    _abierto = !_abierto;
    _despliegue->animar(_abierto);
    _flecha->fijar(_abierto);
    _evaluar();
}

// The labels in the header do not handle presses, so these travel up to this widget with the
// position mapped to it. The press is accepted here, so it does not go on to the card around the
// tester.
void Probador::mousePressEvent(QMouseEvent* e)
{
    // El encabezado se pulsa entero.
    if (e->button() == Qt::LeftButton && _cabecera->geometry().contains(e->position().toPoint())) {
        alternar();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void Probador::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(fondo, QColor::fromRgba(Tokens::superficieSuave));
    p.setPen(QPen(QColor::fromRgba(TE::borde), 1));
    p.drawPath(fondo);
}

// Called by the card after each change to its rule. The rows are rebuilt only if their signature
// differs, but the result is computed every time, since a new threshold can alter it without
// altering any row.
void Probador::ponerRegla(const ReglaDiagnostico& regla)
{
    if (regla == _regla)
        return;
    _regla = regla;
    _reconstruirFilas();
    _evaluar();
}

// Removing the entry is different from storing 0: an empty field means the parameter has no value
// at all in the test. The invented values are keyed by parameter and not by row, so they survive a
// rebuild of the rows, and even the removal and return of a condition.
void Probador::ponerValor(qint64 lp, std::optional<double> valor)
{
    if (valor)
        _valores.insert(lp, *valor);
    else
        _valores.remove(lp);
    _evaluar();
}

void Probador::ponerAlarma(qint64 lp, bool encendida)
{
    if (encendida)
        _alarmas.insert(lp);
    else
        _alarmas.remove(lp);
    _evaluar();
}

// The tester evaluates a single rule, so the first result is the one that matters. An empty result
// means that the rule does not fire.
QStringList Probador::evidencias() const
{
    return _resultado.isEmpty() ? QStringList() : _resultado.first().evidencias;
}

QList<qint64> Probador::parametros() const
{
    QList<qint64> r;
    for (const FilaProbador& f : filasProbador(_regla))
        r << f.libraryParameter;
    return r;
}

void Probador::_reconstruirFilas()
{
    // Solo cuando cambian las filas (parámetro, tipo, nombre, opciones o unidad): un campo que se está
    // tecleando no se rehace.
    QString firma;
    const auto filas = filasProbador(_regla);
    for (const FilaProbador& f : filas) {
        // A tester row refers to its condition by index, so the rows have to be computed from the
        // same _regla that is read here.
        const CondicionDiagnostico& c = _regla.condiciones[f.condicion];
        // The operator and the threshold are left out of the signature on purpose: typing a new
        // threshold in the card must not rebuild the tester's fields. The options go in as JSON
        // text so that a change in any label or value counts.
        firma += QString::number(f.libraryParameter) + u'|' + QString::number(static_cast<int>(c.tipo)) +
                 u'|' + c.nombre + u'|' + c.unidad + u'|' +
                 QString::fromStdString(ModeloDiagnosticoJson::opcionesAJson(c.opciones).dump()) + u'\n';
    }
    if (_regla.condiciones.isEmpty())
        firma = u"vacía"_s;
    // The check on _filas lets the first call through, when nothing has been built yet.
    if (firma == _firmaFilas && _filas)
        return;
    _firmaFilas = firma;
    if (_filas) {
        // Deletion waits for the event loop, so the old rows are hidden at once to keep them from
        // showing together with the new ones.
        _filas->hide();
        _filas->deleteLater();
    }
    auto* filasW = new QWidget;
    filasW->setObjectName(u"filasProbador"_s);
    _filas = filasW;
    auto* l = new QVBoxLayout(filasW);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    if (_regla.condiciones.isEmpty())
        l->addWidget(textoEditor(u"Añade condiciones para poder probarla."_s, 12.5, TE::gris));
    for (const FilaProbador& f : filas) {
        const CondicionDiagnostico& c = _regla.condiciones[f.condicion];
        const qint64 lp = f.libraryParameter;
        auto* fila = new QWidget;
        fila->setObjectName(u"filaProbador_"_s + QString::number(lp));
        auto* lf = new QHBoxLayout(fila);
        lf->setContentsMargins(0, 0, 0, 0);
        lf->setSpacing(8);
        auto* nombre = textoEditor(c.nombre.isEmpty() ? u"Parámetro "_s + QString::number(lp) : c.nombre, 13,
                                   TE::texto, 600);
        nombre->setMinimumWidth(160);
        lf->addWidget(nombre);
        if (c.tipo == TipoCondicion::alarma) {
            lf->addWidget(textoEditor(u"Alarma activa"_s, 13, TE::gris));
            // The switch starts from the remembered alarm state, so rebuilding the rows does not
            // turn it off.
            auto* sw = new Interruptor(_alarmas.contains(lp), [this, lp](bool si) { ponerAlarma(lp, si); });
            sw->setObjectName(u"alarmaProbador"_s);
            lf->addWidget(sw);
        } else {
            // A parameter with no stored value gives an empty field, not a 0.
            const std::optional<double> v =
                _valores.contains(lp) ? std::optional<double>(_valores.value(lp)) : std::nullopt;
            auto* valor = new Valor(v, c.opciones, [this, lp](std::optional<Numero> n) {
                ponerValor(lp, n ? std::optional<double>(n->valor()) : std::nullopt);
            });
            valor->setObjectName(u"valorProbador"_s);
            lf->addWidget(valor);
            if (!c.unidad.isEmpty() && c.opciones.isEmpty())
                lf->addWidget(textoEditor(c.unidad, 13, TE::gris));
        }
        lf->addStretch(1);
        l->addWidget(fila);
    }
    // Position 0 keeps the rows above the evidence label, which was added in the constructor.
    _capaFilas->insertWidget(0, filasW);
}

// Recomputes the result from the rule, the invented values and the alarms that are on, and then
// refreshes the badge and the evidence lines. It is cheap to call after any change, as it touches
// no input field.
void Probador::_evaluar()
{
    _resultado = probar(_regla, _valores, _alarmas, Reloj::actual().ahora().toUTC());
    _insignia->ponerSalta(!_resultado.isEmpty());
    // The badge would say nothing useful in a closed tester or for a rule without conditions, so
    // it is hidden in both cases.
    _insignia->setVisible(_abierto && !_regla.condiciones.isEmpty());
    QStringList lineas;
    for (const QString& e : evidencias())
        lineas << u"• "_s + e;
    _evidencias->setText(lineas.join(u'\n'));
    _evidencias->setVisible(!lineas.isEmpty());
}

// ── La tarjeta de una regla ──

TarjetaRegla::TarjetaRegla(ReglaDiagnostico regla, OperacionesFicha operaciones,
                           std::function<void(ReglaDiagnostico)> alCambiar, std::function<void()> alBorrar,
                           bool abierta, QWidget* padre)
    : QWidget(padre), _regla(std::move(regla)), _operaciones(std::move(operaciones)),
      _alCambiar(std::move(alCambiar)), _alBorrar(std::move(alBorrar)), _abierta(abierta)
{
    // The header is built once and later refreshed in place, while the body is rebuilt on
    // structural changes. The title and the summary start empty because _actualizarCabecera fills
    // them at the end.
    setObjectName(u"tarjetaRegla_"_s + _regla.id);
    _capa = new QVBoxLayout(this);
    _capa->setContentsMargins(14, 10, 14, 12);
    _capa->setSpacing(10);
    _cabecera = new QWidget;
    _cabecera->setObjectName(u"cabeceraRegla"_s);
    _cabecera->setCursor(Qt::PointingHandCursor);
    auto* lc = new QHBoxLayout(_cabecera);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(10);
    auto* gravedad = new GlifoEditor(glifoGravedad(_regla.gravedad), 22, colorGravedad(_regla.gravedad));
    // Se busca por su nombre: sin Q_OBJECT, findChild<GlifoEditor*> da cualquier widget hijo.
    gravedad->setObjectName(u"glifoGravedad"_s);
    lc->addWidget(gravedad);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    _titulo = textoEditor(QString(), 14.5, TE::texto, 700);
    _titulo->setObjectName(u"tituloRegla"_s);
    _resumen = textoEditor(QString(), 12, TE::gris);
    _resumen->setObjectName(u"resumenRegla"_s);
    _resumen->setMinimumWidth(50);
    // An ignored horizontal policy lets the layout shrink the label below its text, so a long
    // summary does not widen the card. The full text is available as a tooltip.
    _resumen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textos->addWidget(_titulo);
    textos->addWidget(_resumen);
    lc->addLayout(textos, 1);
    // Not structural, since the switch lives in the header and the body does not depend on it.
    _activa = new Interruptor(_regla.activa, [this](bool si) {
        ReglaDiagnostico r = _regla;
        r.activa = si;
        _cambiar(r, false);
    });
    _activa->setObjectName(u"activaRegla"_s);
    lc->addWidget(_activa);
    _flecha = new FlechaDesplegar(22, TE::gris);
    _flecha->setObjectName(u"flechaRegla"_s);
    lc->addWidget(_flecha);
    _capa->addWidget(_cabecera);
    // Has to exist before _reconstruirCuerpo, which puts it into the body. It is created once per
    // card, so its values last as long as the card does.
    _probador = new Probador(_regla);
    _despliegue = new Desplegado(std::chrono::milliseconds(240), this);
    _reconstruirCuerpo();
    _actualizarCabecera();
}

TarjetaRegla::~TarjetaRegla() = default;

QString TarjetaRegla::resumen() const
{
    return resumenRegla(_regla);
}

// Being open is a state of the card alone. It is not part of the rule, so toggling does not report
// a change.
void TarjetaRegla::alternar()
{
    _abierta = !_abierta;
    _despliegue->animar(_abierta);
    _actualizarCabecera();
    update();
}

// Only presses on the header toggle the card. The switch in the header is a button and takes its
// own presses, so turning a rule on or off does not open or close the card.
void TarjetaRegla::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && _cabecera->geometry().contains(e->position().toPoint()))
        alternar();
    QWidget::mousePressEvent(e);
}

void TarjetaRegla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins leave room for the shadow: the box ends 5 pixels above the bottom edge and the
    // shadow, moved down by 3, ends 2 above it.
    const QRectF caja = QRectF(rect()).adjusted(3, 2, -3, -5);
    if (_abierta) {
        QPainterPath sombra;
        sombra.addRoundedRect(caja.translated(0, 3), 14, 14);
        p.fillPath(sombra, QColor::fromRgba(TE::sombraTarjeta));
    }
    QPainterPath forma;
    forma.addRoundedRect(caja, 14, 14);
    p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
    p.setPen(QPen(_abierta ? Tokens::conAlfa(colorGravedad(_regla.gravedad), TE::alfaBordeAbierta)
                           : QColor::fromRgba(TE::borde),
                  _abierta ? 1.4 : 1));
    p.drawPath(forma);
}

// The way in for data from outside. It does not call _alCambiar, so it cannot start a loop with
// the owner. The early return matters because the owner hands every card its rule on each
// reconciliation, and without it each pass would rebuild the fields.
void TarjetaRegla::ponerRegla(const ReglaDiagnostico& regla)
{
    if (regla == _regla)
        return;
    _regla = regla;
    _reconstruirCuerpo();
    _actualizarCabecera();
    _probador->ponerRegla(_regla);
}

// The single way out for edits made in the card. The rule is stored first, since the header, the
// body and the tester are all refreshed from it, and the owner is told last, when the card is
// already consistent. If the owner answers with the same rule, ponerRegla finds it equal and
// stops.
void TarjetaRegla::_cambiar(ReglaDiagnostico regla, bool estructura)
{
    _regla = std::move(regla);
    _actualizarCabecera();
    if (estructura)
        _reconstruirCuerpo();
    _probador->ponerRegla(_regla);
    if (_alCambiar)
        _alCambiar(_regla);
}

void TarjetaRegla::_actualizarCabecera()
{
    if (auto* g = _cabecera->findChild<GlifoEditor*>(u"glifoGravedad"_s))
        g->poner(glifoGravedad(_regla.gravedad), colorGravedad(_regla.gravedad));
    _titulo->setText(_regla.titulo.isEmpty() ? u"Sin título"_s : _regla.titulo);
    colorTextoEditor(_titulo, _regla.activa ? TE::texto : TE::apagado);
    _resumen->setText(resumenRegla(_regla));
    _resumen->setToolTip(_resumen->text());
    {
        // Without the blocker, setting the switch from code would emit toggled and report as an
        // edit something the user did not do, for example when ponerRegla brings a rule with
        // another active state.
        const QSignalBlocker b(_activa);
        _activa->setChecked(_regla.activa);
    }
    _activa->setToolTip(_regla.activa ? u"Activa"_s : u"Apagada"_s);
    _flecha->fijar(_abierta);
    update();
}

// 1. Si…: las condiciones y cómo se juntan.
void TarjetaRegla::_cuerpoCondiciones(QVBoxLayout* l)
{
    // 1. Si…
    auto* anadirCondicion = new BotonTexto(
        Iconos::anadir, u"Condición"_s, [this] { _anadirCondicion(); }, TE::acento);
    anadirCondicion->setObjectName(u"anadirCondicion"_s);
    l->addWidget(new Seccion(1, u"Si…"_s, {anadirCondicion}));
    // With one condition or none, all and any mean the same, so the choice is not offered. Adding
    // or removing a condition is structural, which makes this control appear or disappear at the
    // right moment.
    if (_regla.condiciones.size() >= 2) {
        QList<OpcionDesplegable<ModoCondiciones>> modos;
        for (const ModoCondiciones m : {ModoCondiciones::todas, ModoCondiciones::alguna})
            modos.append(OpcionDesplegable<ModoCondiciones>{m, etiquetaModo(m)});
        auto* modo = new DesplegableEditor(std::optional<ModoCondiciones>(_regla.modo), modos,
                                           std::function<void(ModoCondiciones)>([this](ModoCondiciones m) {
                                               ReglaDiagnostico r = _regla;
                                               r.modo = m;
                                               _cambiar(r, true);
                                           }),
                                           u"Elegir…"_s, 220);
        modo->setObjectName(u"modo"_s);
        l->addWidget(modo, 0, Qt::AlignLeft);
    }
    if (_regla.condiciones.isEmpty())
        l->addWidget(
            textoEditor(u"Añade una alarma del equipo o un parámetro con su valor."_s, 12.5, TE::gris));
    for (int i = 0; i < _regla.condiciones.size(); ++i) {
        auto* fila = new FilaCondicion(_regla.condiciones[i],
                                       {.alCambiar =
                                            [this, i](CondicionDiagnostico c, bool estructura) {
                                                // The callbacks hold a position, not the condition
                                                // itself. Replaced rows live on until the event loop
                                                // deletes them, so the position is checked against
                                                // the current list before it is used.
                                                if (i >= _regla.condiciones.size())
                                                    return;
                                                ReglaDiagnostico r = _regla;
                                                r.condiciones[i] = std::move(c);
                                                _cambiar(r, estructura);
                                            },
                                        .alBorrar =
                                            [this, i] {
                                                if (i >= _regla.condiciones.size())
                                                    return;
                                                ReglaDiagnostico r = _regla;
                                                // Removing position 1 from three conditions moves
                                                // the third one to position 1. The structural change
                                                // rebuilds the rows, so each callback again holds
                                                // the right position.
                                                r.condiciones.removeAt(i);
                                                _cambiar(r, true);
                                            },
                                        .alCambiarParametro = [this, i] { _cambiarParametro(i); }});
        l->addWidget(fila);
    }
}

// 2. Probablemente es…: el diagnóstico, su certeza, su gravedad y la causa.
void TarjetaRegla::_cuerpoDiagnostico(QVBoxLayout* l)
{
    // 2. Probablemente es…
    l->addWidget(new Seccion(2, u"Probablemente es…"_s));
    auto* titulo =
        new CampoLinea(u"Diagnóstico (p. ej. «Seguramente caudal bajo»)"_s, _regla.titulo, [this](QString t) {
            // Each callback starts from the current _regla and changes a single field, so edits
            // made elsewhere in the card are kept. This one is not structural, because the user is
            // typing here.
            ReglaDiagnostico r = _regla;
            r.titulo = std::move(t);
            _cambiar(r, false);
        });
    titulo->setObjectName(u"tituloDiagnostico"_s);
    l->addWidget(titulo);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(8);
    fila->addWidget(textoEditor(u"Certeza"_s, 13, TE::texto));
    QList<OpcionDesplegable<CertezaDiagnostico>> certezas;
    for (const CertezaDiagnostico c :
         {CertezaDiagnostico::seguro, CertezaDiagnostico::probable, CertezaDiagnostico::posible})
        certezas.append(OpcionDesplegable<CertezaDiagnostico>{c, etiquetaCerteza(c)});
    auto* certeza =
        new DesplegableEditor(std::optional<CertezaDiagnostico>(_regla.certeza), certezas,
                              std::function<void(CertezaDiagnostico)>([this](CertezaDiagnostico c) {
                                  ReglaDiagnostico r = _regla;
                                  r.certeza = c;
                                  _cambiar(r, true);
                              }),
                              u"Elegir…"_s, 150);
    certeza->setObjectName(u"certeza"_s);
    fila->addWidget(certeza);
    fila->addSpacing(12);
    fila->addWidget(textoEditor(u"Gravedad"_s, 13, TE::texto));
    QList<OpcionDesplegable<GravedadDiagnostico>> gravedades;
    for (const GravedadDiagnostico g :
         {GravedadDiagnostico::info, GravedadDiagnostico::aviso, GravedadDiagnostico::critico}) {
        QFont f = Tokens::fuente(13);
        // The icon is built from a single 16-bit unit, which cannot hold a code above 0xFFFF, so
        // such a glyph is replaced by one that fits.
        gravedades.append(OpcionDesplegable<GravedadDiagnostico>{
            g, etiquetaGravedad(g),
            glifoGravedad(g) <= 0xFFFF ? IconoMaterial(static_cast<char16_t>(glifoGravedad(g)))
                                       : IconoMaterial(0xe002),
            f});
    }
    auto* gravedad =
        new DesplegableEditor(std::optional<GravedadDiagnostico>(_regla.gravedad), gravedades,
                              std::function<void(GravedadDiagnostico)>([this](GravedadDiagnostico g) {
                                  ReglaDiagnostico r = _regla;
                                  r.gravedad = g;
                                  // Structural because the step numbers below are painted in the
                                  // colour of the gravity and take it only at construction.
                                  _cambiar(r, true);
                              }),
                              u"Elegir…"_s, 170);
    gravedad->setObjectName(u"gravedad"_s);
    fila->addWidget(gravedad);
    fila->addStretch(1);
    l->addLayout(fila);
    auto* causa = new CampoLinea(
        u"Causa probable (opcional)"_s, _regla.causa,
        [this](QString t) {
            ReglaDiagnostico r = _regla;
            r.causa = std::move(t);
            _cambiar(r, false);
        },
        2);
    causa->setObjectName(u"causa"_s);
    l->addWidget(causa);
}

// 3. Soluciones posibles: los pasos, cada uno con su número del color de la gravedad.
void TarjetaRegla::_cuerpoSoluciones(QVBoxLayout* l)
{
    const QRgb color = colorGravedad(_regla.gravedad);
    // 3. Soluciones posibles
    auto* paso = new BotonTexto(
        Iconos::anadir, u"Paso"_s,
        [this] {
            ReglaDiagnostico r = _regla;
            // The new step is empty, with neither text nor change, and goes last. Both are filled
            // in afterwards from its row.
            r.soluciones.append(SolucionDiagnostico{});
            _cambiar(r, true);
        },
        TE::acento);
    paso->setObjectName(u"anadirPaso"_s);
    auto* pasoCambio = new BotonTexto(
        IE::ajuste, u"Cambio de configuración"_s, [this] { _anadirPasoCambio(); }, TE::acento);
    pasoCambio->setObjectName(u"anadirPasoCambio"_s);
    l->addWidget(new Seccion(3, u"Soluciones posibles"_s, {paso, pasoCambio}));
    for (int i = 0; i < _regla.soluciones.size(); ++i) {
        FilaSolucion::Acciones acciones{.alCambiar =
                                            [this, i](SolucionDiagnostico s, bool estructura) {
                                                if (i >= _regla.soluciones.size())
                                                    return;
                                                ReglaDiagnostico r = _regla;
                                                r.soluciones[i] = std::move(s);
                                                _cambiar(r, estructura);
                                            },
                                        .alElegirCambio = [this, i] { _elegirCambioDe(i); },
                                        .alSubir = {},
                                        .alBorrar =
                                            [this, i] {
                                                if (i >= _regla.soluciones.size())
                                                    return;
                                                ReglaDiagnostico r = _regla;
                                                r.soluciones.removeAt(i);
                                                _cambiar(r, true);
                                            }};
        // Only steps after the first get this action. The row with i = 0, shown as step 1, is left
        // without it and its button is disabled.
        if (i > 0)
            acciones.alSubir = [this, i] {
                ReglaDiagnostico r = _regla;
                r.soluciones = subirPaso(r.soluciones, i);
                _cambiar(r, true);
            };
        l->addWidget(new FilaSolucion(i + 1, color, _regla.soluciones[i], std::move(acciones)));
    }
}

// Replaces everything below the header with new widgets made from _regla. It discards focus and
// cursor, so it is kept for changes that add, remove or restyle controls.
void TarjetaRegla::_reconstruirCuerpo()
{
    // El probador pasa al cuerpo nuevo (con su estado) antes de que el viejo se borre.
    if (_cuerpo) {
        // The call often comes from a signal of a control inside this same body, such as a
        // dropdown or a delete button. Deleting the body right away would destroy the sender while
        // its signal is still being handled.
        _cuerpo->hide();
        _cuerpo->deleteLater();
    }
    auto* cuerpo = new QWidget;
    cuerpo->setObjectName(u"cuerpoRegla"_s);
    _cuerpo = cuerpo;
    auto* l = new QVBoxLayout(cuerpo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);

    _cuerpoCondiciones(l);
    _cuerpoDiagnostico(l);
    _cuerpoSoluciones(l);
    // Adding the tester to the new layout moves it out of the old body, so it is no longer a child
    // there when that body is deleted.
    l->addWidget(_probador);
    auto* borrar = new BotonTexto(
        Iconos::borrar, u"Borrar regla"_s,
        [this] {
            if (_alBorrar)
                _alBorrar();
        },
        TE::acento);
    borrar->setObjectName(u"borrarRegla"_s);
    l->addWidget(borrar, 0, Qt::AlignRight);
    _capa->addWidget(cuerpo);
    // The new body takes over the current state without animation, so an edit in an open card does
    // not make it fold and unfold.
    _despliegue->poner(cuerpo, _abierta);
}

// Waits for the user to choose a parameter, and the card may be destroyed meanwhile, for instance
// if its rule goes away. After the wait the card is reached only through the guarded pointer.
// Cancelling the choice leaves the rule untouched.
QCoro::Task<> TarjetaRegla::_anadirCondicion()
{
    QPointer<TarjetaRegla> yo(this);
    if (!_operaciones.elegirParametro)
        co_return;
    auto eleccion = _operaciones.elegirParametro(false);
    const auto p = co_await std::move(eleccion);
    if (!yo || !p)
        co_return;
    // The rule is read after the wait and not before, so that changes made during the choice are
    // not overwritten.
    ReglaDiagnostico r = yo->_regla;
    r.condiciones.append(condicionDe(*p, opcionesDe(*p)));
    yo->_cambiar(r, true);
}

// Same pattern as _anadirCondicion, but it replaces the condition at a position instead of adding
// one.
QCoro::Task<> TarjetaRegla::_cambiarParametro(int i)
{
    QPointer<TarjetaRegla> yo(this);
    if (!_operaciones.elegirParametro)
        co_return;
    auto eleccion = _operaciones.elegirParametro(false);
    const auto p = co_await std::move(eleccion);
    // The list may have become shorter during the wait, so the position is checked here and not at
    // the start.
    if (!yo || !p || i >= yo->_regla.condiciones.size())
        co_return;
    ReglaDiagnostico r = yo->_regla;
    r.condiciones[i] = conParametro(r.condiciones[i], *p, opcionesDe(*p));
    yo->_cambiar(r, true);
}

// Asks for a parameter with true, where the conditions ask with false, and turns the choice into a
// change. It touches no member after the wait, so it needs no guard of its own, but its callers do
// have to check that the card still exists.
QCoro::Task<std::optional<CambioConfiguracion>> TarjetaRegla::_elegirCambio()
{
    if (!_operaciones.elegirParametro)
        co_return std::nullopt;
    auto eleccion = _operaciones.elegirParametro(true);
    const auto p = co_await std::move(eleccion);
    if (!p)
        co_return std::nullopt;
    co_return cambioDe(*p, opcionesDe(*p));
}

// The step is created only once a parameter has been chosen, so cancelling does not leave an empty
// step behind.
QCoro::Task<> TarjetaRegla::_anadirPasoCambio()
{
    QPointer<TarjetaRegla> yo(this);
    auto eleccion = _elegirCambio();
    const auto cambio = co_await std::move(eleccion);
    if (!yo || !cambio)
        co_return;
    ReglaDiagnostico r = yo->_regla;
    r.soluciones.append(SolucionDiagnostico{.texto = {}, .cambio = *cambio});
    yo->_cambiar(r, true);
}

// Serves both to add a change to a step that has none and to replace an existing one. Only cambio
// is assigned, so the text of the step is kept.
QCoro::Task<> TarjetaRegla::_elegirCambioDe(int i)
{
    QPointer<TarjetaRegla> yo(this);
    auto eleccion = _elegirCambio();
    const auto cambio = co_await std::move(eleccion);
    if (!yo || !cambio || i >= yo->_regla.soluciones.size())
        co_return;
    ReglaDiagnostico r = yo->_regla;
    r.soluciones[i].cambio = *cambio;
    yo->_cambiar(r, true);
}

// ── El editor de la ficha ──

EditorFicha::EditorFicha(FichaDiagnostico ficha, OperacionesFicha operaciones, QWidget* padre)
    : QWidget(padre), _ficha(std::move(ficha)), _operaciones(std::move(operaciones))
{
    // The fixed parts are built once here and the cards are left to _reconciliar, which runs last
    // because it needs the rules heading and the card layout.
    setObjectName(u"editorFicha"_s);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 4, 20, 20);
    l->setSpacing(12);
    _nombre = new CampoLinea(u"Nombre del modelo"_s, _ficha.nombre, [this](QString t) {
        // The edit is passed as a function that changes the name in whatever ficha it receives, so
        // it does not overwrite rules with an older copy. _ficha itself takes the new name when
        // ponerFicha brings it back.
        if (_operaciones.editar)
            _operaciones.editar([t](const FichaDiagnostico& f) {
                FichaDiagnostico n = f;
                n.nombre = t;
                return n;
            });
    });
    _nombre->setObjectName(u"nombreFicha"_s);
    l->addWidget(_nombre);
    auto* info = new QHBoxLayout;
    info->setSpacing(6);
    info->addWidget(new GlifoEditor(IE::info.codigo(), 16, TE::gris), 0, Qt::AlignTop);
    auto* linea =
        textoEditor(u"Los parámetros se eligen de los equipos de este modelo: lecturas, estados, consignas, "
                    u"configuración y alarmas."_s,
                    12.5, TE::gris);
    linea->setWordWrap(true);
    info->addWidget(linea, 1);
    l->addLayout(info);
    auto* cabecera = new QHBoxLayout;
    _cabeceraReglas = textoEditor(QString(), 11.5, TE::gris, 700);
    _cabeceraReglas->setObjectName(u"cabeceraReglas"_s);
    cabecera->addWidget(_cabeceraReglas);
    cabecera->addStretch(1);
    auto* anadir = new BotonTexto(
        Iconos::anadir, u"Añadir regla"_s, [this] { anadirRegla(); }, TE::acento);
    anadir->setObjectName(u"anadirRegla"_s);
    cabecera->addWidget(anadir);
    l->addLayout(cabecera);
    _capaTarjetas = new QVBoxLayout;
    _capaTarjetas->setSpacing(8);
    l->addLayout(_capaTarjetas);
    l->addStretch(1);
    _reconciliar();
}

// Skips cards that have already been destroyed, whose guarded pointers are null.
QList<TarjetaRegla*> EditorFicha::tarjetas() const
{
    QList<TarjetaRegla*> r;
    for (const auto& t : _tarjetas)
        if (t)
            r << t;
    return r;
}

// Brings the form up to date with a ficha from outside without rebuilding it. When the change
// comes from the name field itself, ponerValor finds the same text and leaves the cursor alone.
void EditorFicha::ponerFicha(const FichaDiagnostico& ficha)
{
    if (ficha == _ficha)
        return;
    _ficha = ficha;
    _nombre->ponerValor(_ficha.nombre);
    _reconciliar();
}

void EditorFicha::anadirRegla()
{
    QList<ReglaDiagnostico> reglas = _ficha.reglas;
    // The new rule is given its ordinal: with 3 rules already there, nuevaRegla gets 4.
    reglas.append(nuevaRegla(static_cast<int>(reglas.size()) + 1));
    _reglas(std::move(reglas));
}

// Used when the list gains or loses rules. The cards are reconciled before the change is reported,
// so a ponerFicha that brings back the same ficha has nothing left to do.
void EditorFicha::_reglas(QList<ReglaDiagnostico> reglas)
{
    _ficha.reglas = reglas;
    _reconciliar();
    if (_operaciones.editar)
        _operaciones.editar([reglas = std::move(reglas)](const FichaDiagnostico& f) {
            FichaDiagnostico n = f;
            n.reglas = reglas;
            return n;
        });
}

// Matches the cards to the rules in _ficha by id: it reuses the cards that still have a rule,
// creates the missing ones and discards the rest. Ids have to be unique within the ficha, since an
// edit or a deletion applies to each rule with the given id.
void EditorFicha::_reconciliar()
{
    _cabeceraReglas->setText(u"REGLAS ("_s + QString::number(_ficha.reglas.size()) + u")"_s);
    if (_ficha.reglas.isEmpty() && !_vacio) {
        _vacio = new Vacio(IE::regla,
                           u"Una regla dice: si pasa esto (alarmas, valores), probablemente es esto, y se "
                           u"arregla así."_s);
        _capaTarjetas->insertWidget(0, _vacio);
    } else if (!_ficha.reglas.isEmpty() && _vacio) {
        // The notice is hidden at once because its deletion waits for the event loop, and the
        // pointer is cleared so that a later empty list creates a new one.
        _vacio->hide();
        _vacio->deleteLater();
        _vacio = nullptr;
    }
    // Las tarjetas van por el id de su regla: una que sigue conserva su estado (abierta, probador).
    QHash<QString, TarjetaRegla*> porId;
    for (const auto& t : std::as_const(_tarjetas))
        if (t)
            porId.insert(t->regla().id, t);
    QList<QPointer<TarjetaRegla>> nuevas;
    // A new card starts open only if its rule is the only one. The first rule added to an empty
    // ficha opens ready to be filled in, and a second one arrives closed, while the first card
    // keeps the state it had.
    const bool unaSola = _ficha.reglas.size() == 1;
    for (const ReglaDiagnostico& r : std::as_const(_ficha.reglas)) {
        // Taking the card out of the map is what marks it as still in use. Whatever remains after
        // the loop has lost its rule.
        TarjetaRegla* t = porId.take(r.id);
        if (t) {
            t->ponerRegla(r);
        } else {
            // The callbacks below outlive this loop, so they keep a copy of the id instead of a
            // reference to r. An id also stays valid when rules are added or removed, which a
            // position would not.
            const QString id = r.id;
            t = new TarjetaRegla(
                r, _operaciones,
                [this, id](ReglaDiagnostico cambiada) {
                    QList<ReglaDiagnostico> reglas = _ficha.reglas;
                    for (ReglaDiagnostico& x : reglas)
                        if (x.id == id)
                            x = cambiada;
                    // Goes straight to editar instead of through _reglas: the card already shows
                    // its own change and the set of rules is the same, so there is nothing to
                    // reconcile.
                    _ficha.reglas = reglas;
                    if (_operaciones.editar)
                        _operaciones.editar([reglas](const FichaDiagnostico& f) {
                            FichaDiagnostico n = f;
                            n.reglas = reglas;
                            return n;
                        });
                },
                [this, id] {
                    QList<ReglaDiagnostico> reglas = _ficha.reglas;
                    reglas.removeIf([&](const ReglaDiagnostico& x) { return x.id == id; });
                    // Here the set of rules does change, so _reglas is used and its reconciliation
                    // removes the card.
                    _reglas(std::move(reglas));
                },
                unaSola);
        }
        nuevas.append(t);
    }
    // These cards may include the one whose delete button is being clicked right now, so they are
    // hidden and deleted later rather than on the spot.
    for (TarjetaRegla* t : std::as_const(porId)) {
        t->hide();
        t->deleteLater();
    }
    _tarjetas = nuevas;
    const int base = _vacio ? 1 : 0;
    // Inserting a card that is already in the layout moves it. Going from first to last fixes one
    // position at a time, so the cards end up in the order of the rules, with any discarded ones
    // after them.
    for (int i = 0; i < _tarjetas.size(); ++i)
        _capaTarjetas->insertWidget(base + i, _tarjetas[i]);
}

} // namespace BibliotecaDiagnosticos
