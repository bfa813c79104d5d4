/*
 * Joins the search field, the sections, the card grid and the foot into one panel, with the state
 * kept here and pushed to the children. Typing or choosing a section changes _consulta or _seccion
 * and ends in reconstruir, which recomputes _visibles and refreshes the children from it. Moving
 * the highlight takes a shorter path through fijarResaltado, which touches the grid and the foot.
 * _visibles holds positions in _herramientas, while _resaltado and the indices coming from the
 * grid are positions in _visibles. Resizing goes through colocar and leaves the selection alone.
 */
#include "PanelInsertar.h"

#include "CuadriculaInsertar.h"
#include "PiezasInsertar.h"
#include "SeccionesInsertar.h"

#include "Diagrama/Escena/FundidoSeguro.h"
#include "Editor/Comun/NormalizarBusqueda.h"
#include "Editor/Comun/PiezasPanelEditor.h"
#include "Editor/Comun/TokensInsertar.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using namespace MenuInsertar;
namespace TI = TokensInsertar;

namespace PanelInsertarInterno {

constexpr IconoMaterial aspa{0xe5cd};      // close
constexpr IconoMaterial todo{0xe5c3};      // apps
constexpr IconoMaterial historial{0xe889}; // history

// Cabecera: relleno 18 a la izquierda, 16 arriba, 12 a la derecha y 10 abajo; el campo y el botón de 48.
constexpr int cabeceraIzquierda = 18;
constexpr int cabeceraArriba = 16;
constexpr int cabeceraDerecha = 12;
constexpr int altoCampo = CampoBusquedaPanel::alto;
constexpr int altoCabecera = cabeceraArriba + altoCampo + 10;
constexpr int ladoBoton = 48;
constexpr int altoPie = 58;
constexpr int margenPie = 18;

qint64 ahora()
{
    // The foot's fade is started, checked and painted with this one clock, so its times can be
    // compared with each other.
    return Reloj::actual().monotonoMs().count();
}

// Una fila del pie: la ilustración en reposo (30), el nombre en negrita con la descripción en gris en una
// línea que se corta, el atajo con "atajo" si lo hay, e "Intro" con "insertar". Su clave es la generación
// del pie: cada herramienta nueva es otra vista para el fundido.
class FilaPie final : public NodoDiagrama
{
public:
    FilaPie(const HerramientaInsertar& herramienta, QSizeF tamano, int generacion)
        : NodoDiagrama(QRectF(QPointF(), tamano)), _herramienta(herramienta),
          _vista(dibujoHerramienta(herramienta, false, 30))
    {
        clave = QString::number(generacion);
    }
    QString claseVista() const override { return QStringLiteral("filaPieInsertar"); }
    bool animado(qint64 ahoraMs) const override { return _vista->animada(ahoraMs); }
    QString texto() const { return _herramienta.nombre + u"  "_s + _herramienta.descripcion; }

    // Lays the row out from both ends: the illustration on the left, the keys from the right edge
    // inwards, and the name with its description in whatever is left between them.
    void pintar(QPainter& p, const ContextoPintura& c) override
    {
        p.setRenderHint(QPainter::Antialiasing);
        const double alto = _rect.height();
        const double medio = alto / 2;
        _vista->pintar(p, {0, medio - 15}, c.tiempoMs);
        const QFont fuentePequena = Tokens::fuente(11);
        const QFontMetricsF m(fuentePequena);
        double derecha = _rect.width();
        // De derecha a izquierda: "insertar" con su tecla y el atajo con "atajo".
        const auto tecla = [&](const QString& texto, const QString& que) {
            const double w = m.horizontalAdvance(que);
            p.setFont(fuentePequena);
            p.setPen(QColor::fromRgba(TI::tenue));
            p.drawText(QRectF(derecha - w, 0, w + 1, alto), Qt::AlignVCenter | Qt::AlignLeft, que);
            const QSizeF t = PiezasInsertar::tamanoTecla(texto);
            // derecha is the free right edge and ends at the left side of the key just placed.
            // With derecha at 400, a 45 wide label and a 35 wide key, it becomes 400 - 45 - 4 - 35
            // = 316, and the next pair starts from there.
            derecha -= w + 4 + t.width();
            PiezasInsertar::pintarTecla(p, {derecha, medio - t.height() / 2}, texto);
        };
        tecla(u"Intro"_s, u"insertar"_s);
        if (_herramienta.atajo) {
            derecha -= 12;
            tecla(*_herramienta.atajo, u"atajo"_s);
        }
        derecha -= 10;
        // The text starts at 40, the 30 of the illustration plus a gap of 10. In a narrow foot the
        // keys can reach past that point, and the maximum keeps the width from going negative.
        const QRectF zona(40, 0, std::max(0.0, derecha - 40), alto);
        const QFont negrita = Tokens::fuente(12.5, 700);
        const QFont normal = Tokens::fuente(12.5);
        const QString nombre = _herramienta.nombre + u"  "_s;
        const QFontMetricsF mn(negrita);
        const double anchoNombre = mn.horizontalAdvance(nombre);
        p.setFont(negrita);
        p.setPen(QColor::fromRgba(TI::texto));
        p.drawText(zona, Qt::AlignVCenter | Qt::AlignLeft,
                   mn.elidedText(nombre, Qt::ElideRight, zona.width()));
        // The description begins where the name ends, and the two spaces added to the name form
        // the gap. With a zone of 300 and a name of 120 it gets 180; a name that fills the zone
        // leaves it out altogether.
        if (anchoNombre < zona.width()) {
            const QRectF resto = zona.adjusted(anchoNombre, 0, 0, 0);
            p.setFont(normal);
            p.setPen(QColor::fromRgba(TI::secundario));
            p.drawText(
                resto, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetricsF(normal).elidedText(_herramienta.descripcion, Qt::ElideRight, resto.width()));
        }
    }

private:
    HerramientaInsertar _herramienta;
    std::unique_ptr<VistaHerramienta> _vista;
};

// El pie: 58 de alto, la herramienta resaltada en un fundido cruzado de 160 ms (lineal) cada vez que cambia.
// Su fondo y su línea los pinta el panel.
class Pie final : public QWidget
{
public:
    explicit Pie(QWidget* padre)
        : QWidget(padre), _fundido(QRectF(), 160, Curva::lineal(), Curva::lineal()),
          _ticker(new TickerFotogramas(this))
    {
        connect(_ticker, &TickerFotogramas::fotograma, this, [this] {
            // Repainting before the check means the tick that finds the fade finished still asks
            // for a last frame in its final state.
            update();
            if (!_fundido.animado(ahora()))
                _ticker->detener();
        });
    }

    // Starts a fade only when the id changes, so a rebuild that leaves the same tool highlighted
    // does not make the foot flicker. A null pointer fades to an empty foot, and null after null
    // changes nothing.
    void fijar(const HerramientaInsertar* herramienta)
    {
        const std::optional<QString> id = herramienta ? std::optional(_idDe(*herramienta)) : std::nullopt;
        if (id == _id)
            return;
        _id = id;
        ++_generacion;
        const qint64 t = ahora();
        std::unique_ptr<NodoDiagrama> fila;
        // Cleared before the old row is handed over to the fade's control, so texto and
        // resizeEvent see either the new row or none.
        _fila = nullptr;
        if (herramienta) {
            // The row keeps its own copy of the tool, so the pointer received need not outlive
            // this call. Its size is the current one, and resizeEvent corrects it later.
            auto nueva = std::make_unique<FilaPie>(*herramienta, caja().size(), _generacion);
            _fila = nueva.get();
            fila = std::move(nueva);
        }
        _fundido.mostrar(std::move(fila), t);
        if (_fundido.animado(t))
            _ticker->iniciar();
        update();
    }
    QString texto() const { return _fila ? _fila->texto() : QString(); }
    int generacion() const { return _generacion; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        _fundido.fijarRect(caja());
        if (_fila)
            _fila->fijarRect(QRectF(QPointF(), caja().size()));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.translate(caja().topLeft());
        ContextoPintura c;
        c.tiempoMs = ahora();
        _fundido.pintar(p, c);
    }

private:
    QRectF caja() const { return QRectF(margenPie, 0, std::max(0, width() - 2 * margenPie), height()); }

    FundidoSeguro _fundido;
    TickerFotogramas* _ticker;
    std::optional<QString> _id;
    // Not owned: fijar moves the row into _fundido and keeps this pointer for reading the text and
    // resizing.
    FilaPie* _fila = nullptr;
    int _generacion = 0;
};

} // namespace PanelInsertarInterno

// Builds the children, connects them and fills them with a first reconstruir, so the grid,
// sections and foot have content before the panel is shown. The full layout waits for resizeEvent.
// Either callback may be empty, as both are tested before being called.
PanelInsertar::PanelInsertar(QList<HerramientaInsertar> herramientas,
                             std::function<void(const HerramientaInsertar&)> alElegir,
                             std::function<void()> alCerrar, QWidget* padre)
    : QWidget(padre), _herramientas(std::move(herramientas)), _alElegir(std::move(alElegir)),
      _alCerrar(std::move(alCerrar)),
      _campo(new CampoBusquedaPanel(u"insertar_busqueda"_s, u"Buscar qué insertar"_s,
                                    u"Buscar qué insertar…"_s, this)),
      _cerrar(new BotonGlifoPanel(PanelInsertarInterno::aspa, 24, TI::secundario, u"Cerrar (Esc)"_s, this)),
      _lateral(new LateralInsertar([this](const QString& s) { irA(s); }, this)),
      _fichas(new FichasInsertar([this](const QString& s) { irA(s); }, this)), _area(new QScrollArea(this)),
      _cuadricula(new CuadriculaInsertar), _pie(new PanelInsertarInterno::Pie(this))
{
    setObjectName(u"panelInsertar"_s);
    QLineEdit* campo = _campo->texto();
    campo->installEventFilter(this);
    connect(campo, &QLineEdit::textChanged, this, &PanelInsertar::alCambiarTexto);
    connect(_cerrar, &QAbstractButton::clicked, this, [this] {
        if (_alCerrar)
            _alCerrar();
    });
    _area->setFrameShape(QFrame::NoFrame);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Switching the inner bar off hides it but does not stop it working: it still holds the range
    // and position of the scroll, which _barra mirrors.
    _area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid decides its own size in colocar, so the area must not stretch it to fit.
    _area->setWidgetResizable(false);
    // Lets the background drawn in paintEvent show through behind the cards.
    _area->viewport()->setAutoFillBackground(false);
    // The area takes ownership of the grid here, which is why the grid was created without a
    // parent.
    _area->setWidget(_cuadricula);
    // La barra de desplazamiento va encima de la cuadrícula, sin quitarle ancho (las columnas salen del
    // ancho entero del área).
    _barra = new QScrollBar(Qt::Vertical, _area);
    _barra->hide();
    QScrollBar* interna = _area->verticalScrollBar();
    connect(interna, &QScrollBar::rangeChanged, _barra, [this](int minimo, int maximo) {
        _barra->setRange(minimo, maximo);
        _barra->setPageStep(_area->viewport()->height());
        _barra->setVisible(maximo > minimo);
    });
    // The two bars drive each other. This does not loop, because a QScrollBar emits valueChanged
    // only when its value really changes.
    connect(interna, &QScrollBar::valueChanged, _barra, &QScrollBar::setValue);
    connect(_barra, &QScrollBar::valueChanged, interna, &QScrollBar::setValue);
    // The pointer and the arrow keys share fijarResaltado, so there is a single highlight
    // whichever moved it last.
    connect(_cuadricula, &CuadriculaInsertar::encima, this, &PanelInsertar::fijarResaltado);
    connect(_cuadricula, &CuadriculaInsertar::pulsada, this, &PanelInsertar::elegir);
    reconstruir();
}

PanelInsertar::~PanelInsertar() = default;

QLineEdit* PanelInsertar::busqueda() const
{
    return _campo->texto();
}

QWidget* PanelInsertar::botonCerrar() const
{
    return _cerrar;
}

bool PanelInsertar::lateralVisible() const
{
    return width() >= anchoConLateral;
}

QString PanelInsertar::textoPie() const
{
    return _pie->texto();
}

int PanelInsertar::generacionPie() const
{
    return _pie->generacion();
}

QString PanelInsertar::textoVacio() const
{
    if (!_visibles.isEmpty())
        return {};
    // Quotes the text as typed, not the normalised _consulta, so users recognise what they wrote.
    return _consulta.isEmpty() ? u"Aquí saldrá lo que insertes"_s
                               : u"Sin resultados para «"_s + busqueda()->text().trimmed() + u"»"_s;
}

// Leaves _seccion untouched, so emptying the field brings back the section that was open before
// the search.
void PanelInsertar::alCambiarTexto(const QString& texto)
{
    _consulta = BusquedaEditor::_normalizar(texto.trimmed());
    _resaltado = 0;
    reconstruir();
}

void PanelInsertar::confirmar()
{
    if (_visibles.isEmpty())
        return;
    elegir(std::clamp(_resaltado, 0, static_cast<int>(_visibles.size()) - 1));
}

// Takes a position in _visibles and ignores one out of range, or a tool without an action. With
// _visibles = {3, 7}, index 1 picks _herramientas[7]. It neither closes the panel nor records the
// choice as recent; what follows belongs to _alElegir.
void PanelInsertar::elegir(int indice)
{
    if (indice < 0 || indice >= _visibles.size())
        return;
    const HerramientaInsertar& h = _herramientas[_visibles[indice]];
    if (h.activa() && _alElegir)
        _alElegir(h);
}

void PanelInsertar::mover(int paso)
{
    if (_visibles.isEmpty())
        return;
    // Stops at the ends instead of wrapping: with 5 visible tools and the highlight on 3, a step
    // of 4 lands on 4.
    fijarResaltado(std::clamp(_resaltado + paso, 0, static_cast<int>(_visibles.size()) - 1));
}

// The index is not checked here, and actualizarPie uses it to read _visibles, so callers must pass
// a valid position. The early return spares the work when the pointer stays on the highlighted
// card.
void PanelInsertar::fijarResaltado(int indice)
{
    if (indice == _resaltado)
        return;
    _resaltado = indice;
    _cuadricula->fijarResaltado(indice);
    actualizarPie();
}

void PanelInsertar::irA(const QString& seccion)
{
    _seccion = seccion;
    _resaltado = 0;
    if (!_consulta.isEmpty()) {
        {
            // Without the blocker, clear would emit textChanged and run alCambiarTexto, rebuilding
            // everything once more. Since that slot is skipped, _consulta has to be emptied and
            // the field refreshed by hand below.
            const QSignalBlocker bloqueo(busqueda());
            busqueda()->clear();
        }
        _consulta.clear();
        _campo->refrescar();
    }
    reconstruir();
    // Done after the rebuild, so the new section opens at its top rather than at the scroll
    // position of the previous one.
    _area->verticalScrollBar()->setValue(0);
}

bool PanelInsertar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Las teclas del panel llegan antes que las del campo (también al repetirse); las de soltar, las demás
    // teclas y las flechas de lado con texto (mueven el cursor) siguen al campo.
    if (objeto != busqueda() || evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    // A true result stops the key here and a false one lets it go on to the field. _columnas is
    // the count from the last layout, so it matches the grid on screen.
    return teclaTarjetas(
        *static_cast<const QKeyEvent*>(evento), busqueda()->text().isEmpty(), _columnas,
        {.mover = [this](int paso) { mover(paso); },
         .seccionVecina = [this](bool adelante) { irA(seccionVecina(_herramientas, _seccion, adelante)); },
         .confirmar = [this] { confirmar(); },
         .cerrar =
             [this] {
                 if (_alCerrar)
                     _alCerrar();
             }});
}

// The order matters: _visibles comes first because the empty message, the foot and the grid are
// derived from it, then the highlight is brought into range, and the layout goes last because it
// needs the new cards.
void PanelInsertar::reconstruir()
{
    _visibles = MenuInsertar::_visibles(_herramientas, _consulta, _seccion);
    // With nothing visible this also gives 0, which is then not a valid position; that is why the
    // other methods test _visibles.isEmpty() before indexing.
    if (_resaltado >= _visibles.size())
        _resaltado = 0;
    _agrupada = _consulta.isEmpty() && _seccion == seccionTodas;
    QList<HerramientaInsertar> visibles;
    visibles.reserve(_visibles.size());
    // Copied in the order of _visibles, so that card i of the grid is _visibles[i], which elegir
    // and actualizarPie rely on.
    for (int i : std::as_const(_visibles))
        visibles.append(_herramientas[i]);
    _cuadricula->fijar(visibles, _resaltado, _agrupada ? _categorias(_herramientas) : QStringList());
    _cuadricula->fijarVacio(textoVacio());
    rehacerSecciones();
    actualizarPie();
    colocarCuadricula();
}

void PanelInsertar::actualizarPie()
{
    _pie->fijar(_visibles.isEmpty() ? nullptr : &_herramientas[_visibles[_resaltado]]);
}

void PanelInsertar::rehacerSecciones()
{
    using namespace PanelInsertarInterno;
    const QStringList categorias = _categorias(_herramientas);
    const bool sinConsulta = _consulta.isEmpty();
    // A search covers all sections, so while there is a query none of them is marked as current.
    const auto actual = [&](const QString& s) { return sinConsulta && _seccion == s; };
    QList<LateralInsertar::Seccion> arriba{
        {seccionTodas, todo, false, u"Todo"_s, static_cast<int>(_herramientas.size()), actual(seccionTodas)}};
    // Counts the recents that exist in this panel's list, not the ids stored for the process,
    // which may come from another menu.
    const int recientes = static_cast<int>(_recientesVisibles(_herramientas).size());
    if (recientes > 0)
        arriba.append(
            {seccionRecientes, historial, false, u"Recientes"_s, recientes, actual(seccionRecientes)});
    QList<LateralInsertar::Seccion> secciones;
    for (const QString& c : categorias) {
        int cuenta = 0;
        for (const HerramientaInsertar& h : std::as_const(_herramientas))
            if (h.categoria == c && _coincide(h, _consulta))
                ++cuenta;
        const auto [icono, contorno] = PiezasInsertar::_iconoCategoria(c);
        secciones.append({c, icono, contorno, c, cuenta, actual(c)});
    }
    _lateral->fijar(arriba, secciones);
    QList<FichasInsertar::Ficha> fichas{{seccionTodas, u"Todo"_s, actual(seccionTodas)}};
    // Same condition and order as ordenSecciones, so the chips line up with the sections Tab goes
    // through.
    if (!_recientes().isEmpty())
        fichas.append({seccionRecientes, u"Recientes"_s, actual(seccionRecientes)});
    for (const QString& c : categorias)
        fichas.append({c, c, actual(c)});
    _fichas->fijar(fichas);
}

// The sidebar and the chips are alternatives: a wide panel moves everything else right by the
// sidebar's width, a narrow one puts the chips between the header and the grid.
void PanelInsertar::colocar()
{
    using namespace PanelInsertarInterno;
    const bool ancho = lateralVisible();
    _lateral->setVisible(ancho);
    _fichas->setVisible(!ancho);
    const int x0 = ancho ? LateralInsertar::ancho : 0;
    const int w = width() - x0;
    _lateral->setGeometry(0, 0, LateralInsertar::ancho, height());
    // The field gets what is left after both margins, a gap of 6 and the button: for w = 600, 600
    // - 18 - 12 - 6 - 48 = 516.
    _campo->setGeometry(x0 + cabeceraIzquierda, cabeceraArriba,
                        std::max(0, w - cabeceraIzquierda - cabeceraDerecha - 6 - ladoBoton), altoCampo);
    _cerrar->setGeometry(x0 + w - cabeceraDerecha - ladoBoton, cabeceraArriba, ladoBoton, altoCampo);
    int y = altoCabecera;
    if (!ancho) {
        _fichas->setGeometry(0, y, w, FichasInsertar::alto);
        _fichas->fijar(_fichas->fichas());
        y += FichasInsertar::alto;
    }
    _pie->setGeometry(x0, height() - altoPie, w, altoPie);
    _area->setGeometry(x0, y, w, std::max(0, height() - altoPie - y));
    // Must come after the area's setGeometry, whose size decides the columns.
    colocarCuadricula();
}

void PanelInsertar::colocarCuadricula()
{
    // El área no tiene marco ni barras propias: su visor es tan grande como ella (y se sabe ya antes de que
    // el visor reciba su tamaño, con el panel aún sin mostrar).
    const QSize vista = _area->size();
    _columnas = _cuadricula->colocar(vista.width(), vista.height());
    const int ancho = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, _barra);
    _barra->setGeometry(_area->width() - ancho, 0, ancho, _area->height());
    // Set here as well as in the rangeChanged handler, because that signal is not emitted when the
    // height changes but the range stays the same.
    _barra->setPageStep(vista.height());
}

void PanelInsertar::resizeEvent(QResizeEvent*)
{
    colocar();
}

void PanelInsertar::paintEvent(QPaintEvent*)
{
    using namespace PanelInsertarInterno;
    // El panel entero es una forma redondeada: la barra lateral y el pie se rellenan dentro de ella.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), radio, radio);
    p.fillPath(forma, QColor::fromRgba(TI::panel));
    const bool ancho = lateralVisible();
    const int x0 = ancho ? LateralInsertar::ancho : 0;
    if (ancho) {
        QPainterPath lateral;
        lateral.addRect(0, 0, LateralInsertar::ancho, height());
        // Intersecting with the rounded shape keeps the panel's corners round; a plain rectangle
        // would paint over them. The foot does the same below.
        p.fillPath(forma.intersected(lateral), QColor::fromRgba(TI::lateral));
        p.fillRect(QRectF(LateralInsertar::ancho - 1, 0, 1, height()), QColor::fromRgba(TI::lineaLateral));
    }
    QPainterPath pie;
    // Starts at x0, so the sidebar runs the full height and the foot begins to its right.
    pie.addRect(x0, height() - altoPie, width() - x0, altoPie);
    p.fillPath(forma.intersected(pie), QColor::fromRgba(TI::pie));
    p.fillRect(QRectF(x0, height() - altoPie, width() - x0, 1), QColor::fromRgba(TI::lineaPie));
}
