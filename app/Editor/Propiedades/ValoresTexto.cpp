/*
 * Draws and edits the lists of live values tied to an element: those placed inside a text by
 * markers such as {V1}, and those handed to a web page by name. The free functions hold the rules
 * for keys and markers and return new copies. The two editors keep the last entries received in
 * _e, reuse their rows by position, and never edit _e on a click: they build the changed list,
 * hand it to alCambiar and show whatever the next fijar brings. Adding a value waits on a selector
 * in a coroutine, so the editor may be gone when it resumes.
 */
#include "ValoresTexto.h"

#include "CamposPropiedades.h"
#include "FilasTipo.h"

#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace TP = TokensPropiedades;

namespace Propiedades {

namespace {

constexpr IconoMaterial iconoInsertar{0xe145};    // add
constexpr IconoMaterial iconoAnadirDatos{0xe146}; // add_box
constexpr IconoMaterial iconoQuitar{0xe5cd};      // close
constexpr IconoMaterial iconoQuitarTodos{0xe16c}; // delete_sweep

constexpr int altoFilaValor = 44;
// Besides fixing the row height, it is the factor EditorDatosHtml uses to work out the list height
// and the place of its rows, so all data rows must share it: 3 rows take 102 px.
constexpr int altoFilaDato = 34;
constexpr int separacionFilas = 6;

// The pixel size is a whole number, so fractions are rounded: 12.5 gives 13.
QFont monoespaciada(double px, int peso)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(qRound(px));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

// Single source of the marker format, V1 giving {V1}. Inserting, finding and removing compare
// literal text, so they must all go through here.
QString hueco(const QString& clave)
{
    return u"{"_s + clave + u"}"_s;
}

// Un nombre cortado con puntos suspensivos al ancho que tenga la etiqueta.
class NombreCortado final : public QLabel
{
public:
    using QLabel::QLabel;
    // Keeps the whole name apart, because the label's own text is the cut one and could not be
    // widened again.
    void fijarCompleto(const QString& texto)
    {
        _completo = texto;
        cortar();
    }
    QString completo() const { return _completo; }
    // A minimum width of 0 lets the layout narrow the row below the length of the name; with the
    // label's own minimum the text would push back instead of being cut.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QLabel::resizeEvent(evento);
        cortar();
    }

private:
    // Starts from _completo and not from text(), so that letters come back when the label grows.
    void cortar() { setText(fontMetrics().elidedText(_completo, Qt::ElideRight, qMax(0, width()))); }
    QString _completo;
};

// El botón de texto "Ver los n valores", en el acento.
class BotonVerTodos final : public QAbstractButton
{
public:
    explicit BotonVerTodos(QWidget* padre) : QAbstractButton(padre)
    {
        setCursor(Qt::PointingHandCursor);
        // Asks for a repaint when the mouse enters or leaves, which paintEvent needs as it reads
        // underMouse().
        setAttribute(Qt::WA_Hover);
        setFont(Tokens::fuente(12.5, 600));
    }
    // The extra 20 px are the 10 px margins that paintEvent leaves on both sides of the text;
    // change them together.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 20, 30}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(TP::acento, isDown() ? 0.12 : 0.06));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        p.setPen(QColor::fromRgba(TP::acento));
        p.setFont(font());
        p.drawText(QRectF(rect()).adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

// Un widget cuyo contenido se pinta con un borde redondeado del color dado.
void pintarCaja(QWidget& w, QRgb borde)
{
    QPainter p(&w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(borde), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset centres the 1 px line on the outermost pixels; on the bare rectangle
    // half of its width would fall outside the widget.
    p.drawRoundedRect(QRectF(w.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace

// ─── Reglas ─────────────────────────────────────────────────────────────────────────────────────

QString claveLibreValor(const QList<ValorEnTexto>& valores)
{
    QSet<QString> tomadas;
    for (const ValorEnTexto& v : valores)
        tomadas.insert(v.clave());
    // Takes the lowest free number, so gaps are reused: with V1 and V3 taken it returns V2, and
    // with an empty list V1. It ends because the set of taken keys is finite.
    for (int n = 1;; ++n) {
        QString clave = u"V"_s + QString::number(n);
        if (!tomadas.contains(clave))
            return clave;
    }
}

// The braces are part of the search, so V1 is not found in a text that holds just {V10}. Upper and
// lower case count as different.
bool huecoEnTexto(const QString& texto, const QString& clave)
{
    return texto.contains(hueco(clave));
}

// Appends the marker at the end, with a space before it unless the text is empty: "Temp" with V1
// taken becomes "Temp {V2}", and an empty text with no values becomes "{V1}". The text and the
// list come back together because they must change in the same step.
TextoYValores insertarValorTexto(const QString& texto, const QList<ValorEnTexto>& valores,
                                 const ReferenciaParametro& fuente)
{
    const QString clave = claveLibreValor(valores);
    TextoYValores r{texto.isEmpty() ? hueco(clave) : texto + u" "_s + hueco(clave), valores};
    r.valores.append(ValorEnTexto(clave, fuente));
    return r;
}

TextoYValores quitarValorTexto(const QString& texto, const QList<ValorEnTexto>& valores, int posicion)
{
    // A position outside the list gives back the same text and values, so callers with an old
    // index need no check of their own.
    if (posicion < 0 || posicion >= valores.size())
        return {texto, valores};
    const QString marca = hueco(valores[posicion].clave());
    TextoYValores r{texto, valores};
    // The marker goes first with the space before it, then wherever it has none, and all its
    // occurrences go. Thus "a {V1} b" becomes "a b"; in the opposite order both spaces would
    // remain.
    r.texto.remove(u" "_s + marca);
    r.texto.remove(marca);
    r.valores.removeAt(posicion);
    return r;
}

// Adds the chosen sources after the current values, whose keys stay as they are. A source already
// present is skipped, and so is one repeated within the choice, since the set of sources grows
// along the loop.
QList<ValorEnTexto> anadirDatosHtml(const QList<ValorEnTexto>& valores,
                                    const QList<ReferenciaParametro>& elegidas)
{
    QList<ValorEnTexto> r = valores;
    QSet<QString> fuentes;
    QSet<QString> claves;
    for (const ValorEnTexto& v : valores) {
        fuentes.insert(v.fuente().clave());
        claves.insert(v.clave());
    }
    for (const ReferenciaParametro& fuente : elegidas) {
        const QString id = fuente.clave();
        if (fuentes.contains(id))
            continue;
        fuentes.insert(id);
        const QString nombre = fuente.nombre().trimmed();
        // A blank name falls back to V as its base, so a value never ends up with an empty key.
        const QString base = nombre.isEmpty() ? u"V"_s : nombre;
        QString clave = base;
        // Two sources may share a name, but keys must differ: with Temp taken the next one is
        // Temp_2, then Temp_3.
        for (int n = 2; claves.contains(clave); ++n)
            clave = base + u"_"_s + QString::number(n);
        claves.insert(clave);
        r.append(ValorEnTexto(clave, fuente));
    }
    return r;
}

// ─── Fila de un valor del texto ──────────────────────────────────────────────────────────────────

FilaValorTexto::FilaValorTexto(QWidget* padre)
    : QWidget(padre), _marca(Propiedades::etiquetaPanel(monoespaciada(13, 600), TP::acento, this)),
      _nombre(new NombreCortado(this)),
      _decimales(
          new DesplegableEditor(std::optional<int>(-1),
                                QList<OpcionDesplegable<int>>{
                                    {-1, u"Auto"_s}, {0, u"0 dec."_s}, {1, u"1 dec."_s}, {2, u"2 dec."_s}},
                                std::function<void(int)>([this](int v) {
                                    if (!_alDecimales)
                                        return;
                                    // Runs a copy because the call may end in fijar, which
                                    // replaces _alDecimales while it is still running.
                                    const auto alDecimales = _alDecimales;
                                    // The dropdown uses -1 for "Auto"; outside it, automatic is an
                                    // empty optional, and 0 is a real choice of no decimals.
                                    alDecimales(v < 0 ? std::nullopt : std::optional<int>(v));
                                }),
                                u"Elegir…"_s, 96, this)),
      _quitar(new MiniBoton(iconoQuitar, {}, false, this))
{
    setFixedHeight(altoFilaValor);
    _nombre->setFont(Tokens::fuente(12.5));
    QPalette p = _nombre->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(TP::etiqueta));
    _nombre->setPalette(p);
    _quitar->setToolTip(u"Quitar"_s);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(10, 0, 4, 0);
    capa->setSpacing(8);
    capa->addWidget(_marca);
    capa->addWidget(_nombre, 1);
    capa->addWidget(_decimales);
    capa->addWidget(_quitar);
}

// Called again on the same row whenever the entries change, so it refreshes everything that
// depends on the value, callbacks included.
void FilaValorTexto::fijar(const ValorEnTexto& valor, bool enTexto,
                           std::function<void(std::optional<int>)> alDecimales,
                           std::function<void()> alQuitar)
{
    _alDecimales = std::move(alDecimales);
    _marca->setText(hueco(valor.clave()));
    const QString nombre = valor.fuente().nombre().isEmpty() ? u"Parámetro"_s : valor.fuente().nombre();
    static_cast<NombreCortado*>(_nombre)->fijarCompleto(nombre);
    // The tooltip appears just when the marker is missing from the text, the same case in which
    // paintEvent uses the accent border.
    _nombre->setToolTip(enTexto ? QString()
                                : u"No está en el texto: escribe "_s + hueco(valor.clave()) +
                                      u" donde quieras el valor"_s);
    // Leaves the dropdown alone while the decimals are the same and an option is chosen. A value
    // of 3 matches no option, as they go from -1 to 2.
    if (valor.decimales() != _decimalesActuales || _decimales->indiceElegido() < 0) {
        _decimalesActuales = valor.decimales();
        // Unos decimales fuera de las opciones dejan ver "Elegir…".
        _decimales->setValor(std::optional<int>(valor.decimales().value_or(-1)));
    }
    _quitar->fijar(iconoQuitar, std::move(alQuitar));
    // The border is the one painted thing that depends on enTexto, so a repaint is requested just
    // when it changes.
    if (enTexto != _enTexto) {
        _enTexto = enTexto;
        update();
    }
}

void FilaValorTexto::paintEvent(QPaintEvent*)
{
    pintarCaja(*this, _enTexto ? Tokens::bordeClaro : Tokens::conAlfa(TP::acento, 0.5).rgba());
}

// ─── Editor de los valores del texto ─────────────────────────────────────────────────────────────

EditorValoresTexto::EditorValoresTexto(QWidget* padre)
    : QWidget(padre), _capa(new QVBoxLayout(this)), _ayuda(new Ayuda(QString(), this)),
      _insertar(new BotonContorno(iconoInsertar, u"Insertar valor"_s, this))
{
    _capa->setContentsMargins(0, 0, 0, 0);
    _capa->setSpacing(separacionFilas);
    _capa->addWidget(_ayuda);
    _capa->addSpacing(2);
    _capa->addWidget(_insertar);
    _insertar->fijar([this] { anadir(); });
}

QString EditorValoresTexto::ayuda() const
{
    return _ayuda->texto();
}

// Takes the new state whole. _e is replaced before the rows are touched because their callbacks
// read the text and the list from it at the moment of the click, not from copies made here.
void EditorValoresTexto::fijar(EntradasValoresTexto entradas)
{
    _e = std::move(entradas);
    _ayuda->fijarTexto(_e.valores.isEmpty() ? _e.ayudaVacia
                                            : u"Mueve cada {V…} a donde quieras dentro del texto."_s);
    // Las filas se conservan por posición: solo se crean o se van las que sobran.
    while (_filas.size() > _e.valores.size())
        delete _filas.takeLast();
    while (_filas.size() < _e.valores.size()) {
        auto* fila = new FilaValorTexto(this);
        // Index 0 of the layout is the help, so 1 plus the current count puts the new row after
        // the others and before the gap and the button.
        _capa->insertWidget(static_cast<int>(1 + _filas.size()), fila);
        _filas.append(fila);
    }
    // The callbacks hold a guarded pointer, which turns null if the editor is destroyed, and a
    // position, which is checked against the list of that moment.
    QPointer<EditorValoresTexto> yo(this);
    for (int i = 0; i < _e.valores.size(); ++i) {
        const ValorEnTexto& v = _e.valores[i];
        _filas[i]->fijar(
            v, huecoEnTexto(_e.texto, v.clave()),
            [yo, i](std::optional<int> decimales) {
                if (!yo || i >= yo->_e.valores.size() || !yo->_e.alCambiar)
                    return;
                QList<ValorEnTexto> lista = yo->_e.valores;
                // "Auto" arrives as an empty optional and needs the quitarDecimales flag; a
                // number, 0 included, goes in decimales.
                lista[i] = decimales ? lista[i].copyWith({.decimales = *decimales})
                                     : lista[i].copyWith({.quitarDecimales = true});
                // Copied before the call, since the owner may answer with fijar and replace _e,
                // and with it the function being run.
                const auto alCambiar = yo->_e.alCambiar;
                alCambiar(yo->_e.texto, lista);
            },
            [yo, i] {
                if (!yo || !yo->_e.alCambiar)
                    return;
                // The position is not checked here because quitarValorTexto returns everything
                // unchanged when it is out of range.
                const TextoYValores r = quitarValorTexto(yo->_e.texto, yo->_e.valores, i);
                const auto alCambiar = yo->_e.alCambiar;
                alCambiar(r.texto, r.valores);
            });
    }
    // Without a selector there is nothing to choose from, so the button is disabled; anadir checks
    // the same again.
    _insertar->setEnabled(static_cast<bool>(_e.elegirFuente));
}

QCoro::Task<void> EditorValoresTexto::anadir()
{
    if (!_e.elegirFuente)
        co_return;
    QPointer<EditorValoresTexto> yo(this);
    // Lo de ahora: el selector es modal y lo que se añade va sobre el texto y la lista al pedirlo.
    const QString texto = _e.texto;
    const QList<ValorEnTexto> valores = _e.valores;
    const auto alCambiar = _e.alCambiar;
    // The function is copied too: _e may be replaced during the wait, and the selector must live
    // until it finishes.
    const ElegirFuente elegir = _e.elegirFuente;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    // After the wait nothing may touch this before looking at yo. An empty source means nothing
    // was chosen, and then alCambiar is not called.
    if (!yo || !fuente || !alCambiar)
        co_return;
    const TextoYValores r = insertarValorTexto(texto, valores, *fuente);
    alCambiar(r.texto, r.valores);
}

QList<FilaPropiedades> editorValoresTexto(const QString& clave, EntradasValoresTexto entradas)
{
    ConstructorFilas f;
    if (entradas.titulo)
        f.titulo(*entradas.titulo);
    // The first function creates the editor and the second fills it. The second keeps its own
    // entries and passes a copy, so it can run more than once.
    f.anadir<EditorValoresTexto>(
        clave, [] { return new EditorValoresTexto; },
        [entradas = std::move(entradas)](EditorValoresTexto& w) { w.fijar(entradas); });
    return f.tomar();
}

// ─── Fila de un dato de la página ────────────────────────────────────────────────────────────────

FilaDatoHtml::FilaDatoHtml(QWidget* padre)
    : QWidget(padre), _clave(Propiedades::etiquetaPanel(monoespaciada(12.5, 600), TP::acento, this)),
      _equipo(Propiedades::etiquetaPanel(Tokens::fuente(12), TP::secundario, this)),
      _quitar(new MiniBoton(iconoQuitar, {}, false, this))
{
    setFixedHeight(altoFilaDato);
    _quitar->setToolTip(u"Quitar"_s);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(4, 0, 0, 0);
    capa->setSpacing(8);
    capa->addWidget(_clave);
    capa->addWidget(_equipo, 1);
    capa->addWidget(_quitar);
}

void FilaDatoHtml::fijar(const ValorEnTexto& valor, std::function<void()> alQuitar)
{
    _clave->setText(valor.clave());
    _equipo->setText(valor.fuente().equipo());
    // The name of the equipment may be empty; its label is then hidden.
    _equipo->setVisible(!valor.fuente().equipo().isEmpty());
    _quitar->fijar(iconoQuitar, std::move(alQuitar));
}

// ─── Editor de los datos de la página ────────────────────────────────────────────────────────────

EditorDatosHtml::EditorDatosHtml(QWidget* padre)
    : QWidget(padre), _ayuda(new Ayuda(QString(), this)), _lista(new QWidget(this)),
      _verTodos(new BotonVerTodos(this)),
      _anadir(new BotonContorno(iconoAnadirDatos, u"Añadir parámetros"_s, this)),
      _quitarTodos(new MiniBoton(iconoQuitarTodos, {}, false, this)), _pie(new QWidget(this)),
      _anim(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    // The vertical size is fixed to sizeHint, which follows the animated height of the list, so
    // the panel gives the editor exactly what altoNatural computes.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _quitarTodos->setToolTip(u"Quitar todos"_s);
    // Both buttons are created as children of the editor and move here to _pie, whose layout
    // places them; colocar then positions the footer as one block.
    _anadir->setParent(_pie);
    _quitarTodos->setParent(_pie);
    auto* capaPie = new QHBoxLayout(_pie);
    capaPie->setContentsMargins(0, 0, 0, 0);
    capaPie->setSpacing(8);
    capaPie->addWidget(_anadir, 1);
    capaPie->addWidget(_quitarTodos);
    _anim->setCurva(Curva::salidaCubica());
    // Starts with the animation finished, so altoLista gives the target height and not the
    // starting one before any change has been animated.
    _anim->setValor(1);
    connect(_anim, &Animacion::cambiado, this, [this] {
        // Each step needs both calls: colocar moves the children, and updateGeometry makes the
        // parent ask for the new height.
        colocar();
        updateGeometry();
    });
    connect(_verTodos, &QAbstractButton::clicked, this, [this] {
        // It stays true through later calls to fijar, so a list the user has unfolded does not
        // fold again when a value changes.
        _todos = true;
        reconstruir();
    });
    _quitarTodos->fijar(iconoQuitarTodos, [this] {
        if (!_e.alCambiar)
            return;
        const auto alCambiar = _e.alCambiar;
        // An empty list is the way to ask the owner to remove them all; _e keeps the values until
        // fijar arrives.
        alCambiar({});
    });
    _anadir->fijar([this] { elegir(); });
}

QString EditorDatosHtml::ayuda() const
{
    return _ayuda->texto();
}

void EditorDatosHtml::fijar(EntradasDatosHtml entradas)
{
    _e = std::move(entradas);
    const qsizetype n = _e.valores.size();
    _ayuda->fijarTexto(
        n == 0 ? u"La página puede recibir valores del equipo: marca los parámetros (en el selector, «Marcar "
                 u"visibles» coge un equipo entero). Le llegan por su nombre en el cloud, en "
                 u"window.datosDiagrama y con el evento «datosdiagrama». El simulador del Rudaro ze Revo los "
                 u"usa para hacer de espejo del cuadro real."_s
               : u"La página recibe "_s +
                     (n == 1 ? u"este valor"_s : u"estos "_s + QString::number(n) + u" valores"_s) +
                     u" por su nombre cada vez que cambian."_s);
    _anadir->setEnabled(static_cast<bool>(_e.elegirFuentes));
    // Must come before the layout is worked out in reconstruir, and there is nothing to remove
    // with zero values.
    _quitarTodos->setVisible(n > 0);
    reconstruir();
}

// Matches rows to values and decides the height of the list. When folded it shows the first
// filasPlegado values, so row i is still value i of the whole list and its remove button needs no
// translation.
void EditorDatosHtml::reconstruir()
{
    const qsizetype n = _e.valores.size();
    const bool plegada = n > maximoPlegado && !_todos;
    const qsizetype vistas = plegada ? filasPlegado : n;
    // Read before _altoDesde and _altoHasta change: it is the height on screen now, even halfway
    // through an animation, and the next one starts from there without a jump.
    const int antes = altoLista();
    while (_filas.size() > vistas)
        delete _filas.takeLast();
    while (_filas.size() < vistas) {
        auto* fila = new FilaDatoHtml(_lista);
        // A child created after its parent is already on screen stays hidden until it is shown
        // explicitly.
        fila->show();
        _filas.append(fila);
    }
    QPointer<EditorDatosHtml> yo(this);
    for (int i = 0; i < vistas; ++i) {
        _filas[i]->fijar(_e.valores[i], [yo, i] {
            if (!yo || i >= yo->_e.valores.size() || !yo->_e.alCambiar)
                return;
            QList<ValorEnTexto> lista = yo->_e.valores;
            lista.removeAt(i);
            const auto alCambiar = yo->_e.alCambiar;
            alCambiar(lista);
        });
    }
    _verTodos->setText(u"Ver los "_s + QString::number(n) + u" valores"_s);
    _verTodos->setVisible(plegada);
    const int destino = static_cast<int>(vistas) * altoFilaDato;
    // With the same target, as when a value changes but not their number, nothing restarts and an
    // animation under way goes on to its end.
    if (destino != _altoHasta) {
        _altoDesde = antes;
        _altoHasta = destino;
        // While the editor is not visible, or with animations turned off, the list goes straight
        // to its final height.
        if (!Movimiento::instancia().animacionesDesactivadas() && isVisible()) {
            _anim->setValor(0);
            _anim->adelante();
        } else {
            _anim->setValor(1);
        }
    }
    colocar();
    updateGeometry();
}

// Interpolates between the two heights by the eased progress: from 34 to 102 px, at 0.5 it gives
// 68.
int EditorDatosHtml::altoLista() const
{
    const double t = _anim->valorCurvado();
    return qRound(_altoDesde + (_altoHasta - _altoDesde) * t);
}

int EditorDatosHtml::altoListaFinal() const
{
    return _altoHasta;
}

// Adds up the same blocks and gaps that colocar places; a change in one must be made in the other,
// or the footer will be cut or leave a hole.
int EditorDatosHtml::altoNatural(int ancho) const
{
    int alto = _ayuda->heightForWidth(ancho);
    // A widget whose height does not depend on its width answers -1, and then its usual height
    // applies.
    if (alto < 0)
        alto = _ayuda->sizeHint().height();
    alto += separacionFilas + altoLista();
    // Asks whether it would be seen with the editor shown, so the measure is also right before the
    // editor appears on screen.
    if (_verTodos->isVisibleTo(this))
        alto += _verTodos->sizeHint().height();
    alto += separacionFilas + _anadir->sizeHint().height();
    return alto;
}

int EditorDatosHtml::heightForWidth(int ancho) const
{
    return altoNatural(ancho);
}

QSize EditorDatosHtml::sizeHint() const
{
    // The height of the help depends on the width, so until there is a real one it is measured at
    // 240.
    return {240, altoNatural(width() > 0 ? width() : 240)};
}

void EditorDatosHtml::resizeEvent(QResizeEvent*)
{
    // The editor itself has no layout, so a change of size has to place the children by hand.
    colocar();
}

void EditorDatosHtml::colocar()
{
    const int ancho = width();
    int y = 0;
    int altoAyuda = _ayuda->heightForWidth(ancho);
    if (altoAyuda < 0)
        altoAyuda = _ayuda->sizeHint().height();
    _ayuda->setGeometry(0, y, ancho, altoAyuda);
    y += altoAyuda + separacionFilas;
    // La lista a su alto natural dentro de una ventana que crece o mengua: lo que no cabe queda recortado.
    const int alto = altoLista();
    _lista->setGeometry(0, y, ancho, alto);
    // Rows sit at fixed steps inside _lista, whatever its current height: row 2 starts at 68 px.
    // The animation uncovers them without moving them.
    for (int i = 0; i < _filas.size(); ++i)
        _filas[i]->setGeometry(0, i * altoFilaDato, ancho, altoFilaDato);
    y += alto;
    if (_verTodos->isVisibleTo(this)) {
        const int altoVer = _verTodos->sizeHint().height();
        _verTodos->setGeometry(0, y, _verTodos->sizeHint().width(), altoVer);
        y += altoVer;
    }
    y += separacionFilas;
    _pie->setGeometry(0, y, ancho, _anadir->sizeHint().height());
}

QCoro::Task<void> EditorDatosHtml::elegir()
{
    if (!_e.elegirFuentes)
        co_return;
    // As in the editor of text values, whatever is needed after the wait is copied first, because
    // the editor or its entries may have changed by then.
    QPointer<EditorDatosHtml> yo(this);
    const QList<ValorEnTexto> valores = _e.valores;
    const auto alCambiar = _e.alCambiar;
    const ElegirFuentes elegirFuentes = _e.elegirFuentes;
    const std::optional<QList<ReferenciaParametro>> elegidas = co_await elegirFuentes();
    // Cancelling and accepting with nothing marked end alike, with no call to the owner.
    if (!yo || !elegidas || elegidas->isEmpty() || !alCambiar)
        co_return;
    // También cuando todas se saltan: el dueño recibe la lista entera.
    alCambiar(anadirDatosHtml(valores, *elegidas));
}

// Unlike editorValoresTexto, the title is fixed and is always added before the editor.
QList<FilaPropiedades> editorDatosHtml(const QString& clave, EntradasDatosHtml entradas)
{
    ConstructorFilas f;
    f.titulo(u"DATOS EN VIVO"_s);
    f.anadir<EditorDatosHtml>(
        clave, [] { return new EditorDatosHtml; },
        [entradas = std::move(entradas)](EditorDatosHtml& w) { w.fijar(entradas); });
    return f.tomar();
}

} // namespace Propiedades
