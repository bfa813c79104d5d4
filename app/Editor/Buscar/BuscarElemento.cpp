/*
 * Finds diagram elements by the words typed and lets the user pick one in a dialog.
 * `buscarEnDiagrama` walks the document on each call, while `IndiceBusqueda` lays out the same
 * order once and narrows it from query to query. In the dialog, a change in the field runs
 * `rehacer`, which asks the index, stores the results and lends the list a pointer to them. The
 * list paints rows and reports the mouse through `encima` and `elegida`; the dialog decides which
 * row is highlighted and closes with the chosen one. `buscarElemento` wraps the dialog in a
 * coroutine that returns the choice.
 */
#include "BuscarElemento.h"

#include "BuscadorElemento.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace BuscarElementoInterno {

// Los colores del buscador, de las fichas del kit del editor.
namespace Colores {
inline constexpr QRgb acento = TokensKitEditor::acento;
inline constexpr double alfaResaltada = 0.08;
inline constexpr QRgb texto = TokensKitEditor::titulo;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb fondoFicha = TokensKitEditor::rellenoCampo;
} // namespace Colores

constexpr IconoMaterial lupa(0xe8b6);
constexpr int radioFila = 10;
constexpr double margenFila = 12;
// Limit for the whole screen chip, padding included: its text is elided at 170 - 16 = 154.
constexpr double anchoMaximoFicha = 170;

// The label starts without a parent, so the caller has to put it in a layout, which gives it an
// owner.
QLabel* etiquetaNota(const QString& nombre, double tamano)
{
    auto* l = new QLabel;
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFont(Tokens::fuente(tamano));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(Colores::gris));
    l->setPalette(p);
    return l;
}

// La lupa al principio del campo, redondeada y de 18. El campo pinta sus iconos en el lado del icono pequeño
// del estilo (16): el glifo de 18 cabe en él, porque su dibujo deja margen dentro de su cuadro.
QIcon iconoLupa()
{
    constexpr int lado = 16;
    // The bitmap is 32 x 32 real pixels. With the ratio set to 2 before the painter opens, the
    // drawing below works in 16 x 16 logical units and stays sharp on dense screens.
    QPixmap imagen(QSize(lado, lado) * 2);
    imagen.setDevicePixelRatio(2);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    lupa.pintar(p, QRectF(0, 0, lado, lado), 18, QColor::fromRgba(TokensKitEditor::iconoCampo));
    return QIcon(imagen);
}

} // namespace BuscarElementoInterno

// The query is split once, then each element's normalized text is tested against all the words.
// The results carry their own copy of the screen, so they do not point into `documento`.
QList<ResultadoBusqueda> buscarEnDiagrama(const Diagrama& documento, QStringView consulta,
                                          const QString& pantallaActual)
{
    const QStringList palabras = palabrasBusqueda(consulta);
    const QList<PantallaDiagrama>& pantallas = documento.pantallas();
    // Order in which screens are visited. With three screens and the third one current it becomes
    // 2, 0, 1; if no id matches `pantallaActual`, the first loop adds nothing and document order
    // remains.
    QList<int> orden;
    orden.reserve(pantallas.size());
    for (int i = 0; i < pantallas.size(); ++i)
        if (pantallas[i].id() == pantallaActual) {
            orden.append(i);
            break;
        }
    for (int i = 0; i < pantallas.size(); ++i)
        if (orden.isEmpty() || i != orden.first())
            orden.append(i);

    QList<ResultadoBusqueda> r;
    // Holds the text cache lock for the whole walk. Nothing inside the loop may call
    // `textoBuscable` or `olvidarTextosBuscables`, which take the same lock and would block this
    // thread forever.
    LectorTextosBuscables textos;
    for (const int i : orden) {
        const PantallaDiagrama& pantalla = pantallas[i];
        const QList<PunteroElemento>& elementos = pantalla.elementos();
        // Backwards because later elements are drawn on top, and the topmost has to come first.
        // The index must be signed: with an empty list it starts at -1 and the loop does not run.
        for (qsizetype j = elementos.size() - 1; j >= 0; --j) {
            const PunteroElemento& e = elementos[j];
            if (e->clase() == TipoElemento::desconocido)
                continue;
            if (casaConPalabras(textos.texto(e), palabras))
                r.append({e, pantalla});
        }
    }
    return r;
}

namespace BuscarElementoInterno {

// ¿Todo lo que casa con `nuevas` casa también con `viejas`? Sí si cada palabra vieja está dentro de
// alguna nueva (un texto que contiene la nueva contiene la vieja).
bool refina(const QStringList& nuevas, const QStringList& viejas)
{
    // With no old words the answer is yes, since that search let everything through. "bom"
    // followed by "bomba 2" refines; "bomba" followed by "bomb" does not, because the shorter word
    // can match more texts.
    for (const QString& v : viejas)
        if (std::none_of(nuevas.begin(), nuevas.end(), [&](const QString& n) { return n.contains(v); }))
            return false;
    return true;
}

} // namespace BuscarElementoInterno

// The position of an entry in `_entradas` is its place in the results, so the order fixed here has
// to be the one `buscarEnDiagrama` produces. Searches only filter and never sort.
IndiceBusqueda::IndiceBusqueda(Diagrama documento, const QString& pantallaActual)
    : _documento(std::move(documento))
{
    const QList<PantallaDiagrama>& pantallas = _documento.pantallas();
    QList<int> orden;
    for (int i = 0; i < pantallas.size(); ++i)
        if (pantallas[i].id() == pantallaActual) {
            orden.append(i);
            break;
        }
    for (int i = 0; i < pantallas.size(); ++i)
        if (orden.isEmpty() || i != orden.first())
            orden.append(i);
    // Upper bound for the reserve: elements of unknown type are counted here but skipped below.
    qsizetype total = 0;
    for (const PantallaDiagrama& p : pantallas)
        total += p.elementos().size();
    _entradas.reserve(static_cast<std::size_t>(total));
    // The lock is needed only while the index is built. Each entry keeps its own `QString`, so
    // later searches do not touch the shared cache, and emptying that cache leaves this index as
    // it was.
    LectorTextosBuscables textos;
    for (const int i : orden) {
        const QList<PunteroElemento>& elementos = pantallas[i].elementos();
        for (qsizetype j = elementos.size() - 1; j >= 0; --j) {
            const PunteroElemento& e = elementos[j];
            if (e->clase() != TipoElemento::desconocido)
                _entradas.push_back({e, i, textos.texto(e)});
        }
    }
}

// Gathers entry numbers first and turns them into results at the end, so that the numbers can be
// kept for narrowing the next search. Calling it changes that memory, which is why it is not
// const.
QList<ResultadoBusqueda> IndiceBusqueda::buscar(QStringView consulta)
{
    QStringList palabras = palabrasBusqueda(consulta);
    std::vector<int> encontrados;
    const auto mirar = [&](int i) {
        if (casaConPalabras(_entradas[static_cast<std::size_t>(i)].texto, palabras))
            encontrados.push_back(i);
    };
    // The optional tells "no search yet" from "the last search had no words". In the first case
    // `_anteriores` is empty without meaning that nothing matched, so everything has to be looked
    // at. When narrowing, the numbers in `_anteriores` are already ascending, so the result order
    // is the same as in a full pass.
    if (_palabrasAnteriores && BuscarElementoInterno::refina(palabras, *_palabrasAnteriores)) {
        encontrados.reserve(_anteriores.size());
        for (const int i : _anteriores)
            mirar(i);
    } else {
        for (int i = 0; i < static_cast<int>(_entradas.size()); ++i)
            mirar(i);
    }
    QList<ResultadoBusqueda> r;
    r.reserve(static_cast<qsizetype>(encontrados.size()));
    const QList<PantallaDiagrama>& pantallas = _documento.pantallas();
    for (const int i : encontrados) {
        const Entrada& e = _entradas[static_cast<std::size_t>(i)];
        // `pantalla` is an index into the screens of `_documento`, which must therefore stay
        // unchanged while the index lives.
        r.append({e.elemento, pantallas[e.pantalla]});
    }
    // Words and matches are replaced together, since `_anteriores` only makes sense for these
    // exact words. It comes last because `mirar` reads `palabras` by reference.
    _palabrasAnteriores = std::move(palabras);
    _anteriores = std::move(encontrados);
    return r;
}

// --- Lista -----------------------------------------------------------------------------------------------

ListaResultadosBusqueda::ListaResultadosBusqueda(QWidget* padre)
    : QWidget(padre), _cambio(new Animacion(120ms, this))
{
    setObjectName(u"listaResultados"_s);
    // Without tracking, Qt sends move events only while a button is pressed, and hovering would
    // not highlight rows.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    _cambio->setValor(1);
    connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// Keeps the pointer without owning it: the list of results must outlive this widget or be replaced
// by another call. Call it again whenever the contents change, because the height and the
// highlight belong to the old rows. Null counts as an empty list.
void ListaResultadosBusqueda::ponerResultados(const QList<ResultadoBusqueda>* resultados)
{
    _resultados = resultados;
    // Row numbers from the previous results mean nothing in the new ones. Clearing both also makes
    // the next `resaltar` skip the fade.
    _anterior = -1;
    _resaltada = -1;
    _cambio->setValor(1);
    const int n = _resultados ? static_cast<int>(_resultados->size()) : 0;
    setFixedHeight(n * altoFila);
    update();
}

void ListaResultadosBusqueda::resaltar(int indice)
{
    // Repeating the current row must not restart the animation or turn the row into its own
    // `_anterior`.
    if (indice == _resaltada)
        return;
    _anterior = _resaltada;
    _resaltada = indice;
    // La primera fila de una lista nueva aparece ya resaltada; los cambios después, en 120 ms.
    if (_anterior < 0)
        _cambio->setValor(1);
    else {
        _cambio->setValor(0);
        _cambio->adelante();
    }
    update();
}

double ListaResultadosBusqueda::cambio() const
{
    return _cambio->valor();
}

// Returns -1 outside the rows, including the space below the last one.
int ListaResultadosBusqueda::filaEn(QPoint punto) const
{
    const int n = _resultados ? static_cast<int>(_resultados->size()) : 0;
    // Negative heights are rejected before dividing: integer division rounds towards zero, so a
    // point just above the widget would otherwise count as row 0.
    if (punto.y() < 0 || punto.x() < 0 || punto.x() >= width())
        return -1;
    const int i = punto.y() / altoFila;
    return i < n ? i : -1;
}

QRect ListaResultadosBusqueda::rectFila(int indice) const
{
    return {0, indice * altoFila, width(), altoFila};
}

QSize ListaResultadosBusqueda::sizeHint() const
{
    return {static_cast<int>(BuscadorElemento::anchoDialogo) - 44, height()};
}

void ListaResultadosBusqueda::paintEvent(QPaintEvent* evento)
{
    namespace C = BuscarElementoInterno::Colores;
    using namespace BuscarElementoInterno;
    if (!_resultados || _resultados->isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont fuenteNombre = Tokens::fuente(13.5, 500);
    const QFont fuenteFicha = Tokens::fuente(11.5, 500);
    const QFontMetricsF mn(fuenteNombre);
    const QFontMetricsF mf(fuenteFicha);
    const int n = static_cast<int>(_resultados->size());
    // Only the rows touched by the exposed rectangle are painted, so a long result list costs no
    // more than the visible part.
    const int primera = std::max(0, evento->rect().top() / altoFila);
    const int ultima = std::min(n - 1, evento->rect().bottom() / altoFila);
    const double t = _cambio->valorCurvado();
    for (int i = primera; i <= ultima; ++i) {
        const ResultadoBusqueda& r = (*_resultados)[i];
        const QRectF fila = QRectF(rectFila(i));
        // Cuánto está resaltada: la nueva entra y la anterior sale a la vez.
        const double nivel = i == _resaltada ? t : (i == _anterior ? 1 - t : 0);
        // During a change with t = 0.3 the new row has level 0.3 and the old one 0.7. An
        // `_anterior` of -1 matches no row, so nothing fades out the first time.
        if (nivel > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(C::acento, C::alfaResaltada * nivel));
            p.drawRoundedRect(fila.adjusted(0, 1, 0, -1), radioFila, radioFila);
        }
        const IconoElemento icono = iconoElemento(*r.elemento);
        const QColor colorIcono = Tokens::mezclar(C::gris, C::acento, nivel);
        icono.glifo.pintar(p, QRectF(fila.left() + margenFila, fila.top(), tamanoIcono, fila.height()),
                           tamanoIcono, colorIcono, !icono.contorno);

        // La ficha de la pantalla, a la derecha; el nombre ocupa lo que queda.
        const QString pantalla = mf.elidedText(r.pantalla.nombre(), Qt::ElideRight, anchoMaximoFicha - 16);
        // The chip is measured after eliding, so it fits short names: 60 of text gives a chip of
        // 76.
        const double anchoFicha = mf.horizontalAdvance(pantalla) + 16;
        const QRectF ficha(fila.right() - margenFila - anchoFicha, fila.center().y() - 11, anchoFicha, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(C::fondoFicha));
        p.drawRoundedRect(ficha, 8, 8);
        p.setFont(fuenteFicha);
        p.setPen(QColor::fromRgba(C::gris));
        p.drawText(ficha, Qt::AlignCenter, pantalla);

        const double x = fila.left() + margenFila + tamanoIcono + 12;
        // Depends on the chip already being placed: the name gets the space between the icon and
        // the chip, less a gap of 10, and is elided there so that it never runs under the chip.
        const double ancho = ficha.left() - 10 - x;
        p.setFont(fuenteNombre);
        p.setPen(QColor::fromRgba(C::texto));
        p.drawText(QRectF(x, fila.top(), ancho, fila.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   mn.elidedText(nombreElemento(*r.elemento), Qt::ElideRight, ancho));
    }
}

// Only announces the row. The highlight changes when the dialog answers by calling `resaltar`,
// which keeps mouse and keyboard on the same row.
void ListaResultadosBusqueda::mouseMoveEvent(QMouseEvent* evento)
{
    const int i = filaEn(evento->position().toPoint());
    // Moving within the highlighted row emits nothing, which spares the dialog a call for each
    // pixel.
    if (i >= 0 && i != _resaltada)
        emit encima(i);
    QWidget::mouseMoveEvent(evento);
}

void ListaResultadosBusqueda::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton) {
        const int i = filaEn(evento->position().toPoint());
        if (i >= 0) {
            // The dialog closes in answer to this signal, so nothing of this widget is used after
            // emitting it.
            emit elegida(i);
            return;
        }
    }
    QWidget::mouseReleaseEvent(evento);
}

// --- Buscador --------------------------------------------------------------------------------------------

BuscadorElemento::BuscadorElemento(ContextoDialogoEditor dialogo, Diagrama documento,
                                   const QString& pantallaActual, QWidget* padre)
    : QWidget(padre), _dialogo(dialogo), _indice(std::move(documento), pantallaActual)
{
    using namespace BuscarElementoInterno;
    // The pieces are built in dependency order: the field, the stack with its notes and list, and
    // then the frame that takes `cuerpo`. The first `rehacer` needs all of them.
    setObjectName(u"buscadorElemento"_s);
    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);

    _campo = new QLineEdit;
    _campo->setObjectName(u"campoBuscar"_s);
    _campo->addAction(iconoLupa(), QLineEdit::LeadingPosition);
    // The field has the focus while typing, so the arrow keys reach it first. The filter lets
    // `eventFilter` turn them into row changes.
    _campo->installEventFilter(this);
    columna->addWidget(decoracionCampoEditor(_campo, u"Buscar"_s, u"temperatura, bomba 2, alarma…"_s));
    connect(_campo, &QLineEdit::textChanged, this, [this] {
        // New text means new results, so the highlight goes back to the first row before they are
        // rebuilt.
        _resaltado = 0;
        rehacer();
    });
    connect(_campo, &QLineEdit::returnPressed, this, [this] {
        // `_resaltado` stays 0 when there are no results, so the number alone does not show that a
        // row exists.
        if (!_resultados.isEmpty())
            elegir(_resaltado);
    });

    _pila = new QStackedWidget;
    _pila->setObjectName(u"resultadosBuscar"_s);
    // Fixed height, so the dialog does not change size when it switches between notes and results.
    _pila->setFixedHeight(altoResultados);

    // Page 0 of the stack has to be the notes and page 1 the results: `rehacer`, `nota` and
    // `pistaTeclas` use those numbers.
    auto* notas = new QWidget;
    auto* l = new QVBoxLayout(notas);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    l->addStretch();
    _nota = etiquetaNota(u"notaBuscar"_s, 13);
    _pista = etiquetaNota(u"pistaBuscar"_s, 12);
    l->addWidget(_nota);
    l->addWidget(_pista);
    l->addStretch();
    _pila->addWidget(notas);

    _area = new QScrollArea;
    _area->setObjectName(u"areaResultados"_s);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setWidgetResizable(true);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista = new ListaResultadosBusqueda;
    _area->setWidget(_lista);
    _area->viewport()->setAutoFillBackground(false);
    _lista->setAutoFillBackground(false);
    _pila->addWidget(_area);
    connect(_lista, &ListaResultadosBusqueda::encima, this, [this](int i) { resaltar(i); });
    connect(_lista, &ListaResultadosBusqueda::elegida, this, [this](int i) { elegir(i); });
    columna->addWidget(_pila);

    auto* cerrar = new BotonDialogoSecundario(u"Cerrar"_s, [dialogo] { dialogo.cerrar(); });
    cerrar->setObjectName(u"cerrarBuscar"_s);
    auto* marco = new MarcoDialogoEditor(
        {.icono = lupa,
         .titulo = u"Buscar en el diagrama"_s,
         .subtitulo = u"Por nombre, texto, parámetro o equipo, en todas las pantallas"_s,
         .contenido = cuerpo,
         .acciones = {cerrar},
         .anchoMaximo = anchoDialogo,
         .peligro = false});
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(marco);

    // El navegador da el foco al diálogo al acabar de entrar: que llegue al campo.
    if (dialogo.widget())
        dialogo.widget()->setFocusProxy(_campo);
    // Waits for a turn of the event loop so that construction is over. With `_campo` as context,
    // the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, _campo, [campo = _campo] { campo->setFocus(Qt::OtherFocusReason); });
    // Sets the opening state: an empty field shows the invitation to type and the hint about the
    // keys.
    rehacer();
}

// Empty while results are showing, because the label keeps its last text even when its page is not
// on view.
QString BuscadorElemento::nota() const
{
    return _pila->currentIndex() == 0 ? _nota->text() : QString();
}

QString BuscadorElemento::pistaTeclas() const
{
    // `isHidden` looks only at the explicit `hide` made in `rehacer`. `isVisible` would also be
    // false while the dialog itself is not on screen yet.
    return _pila->currentIndex() == 0 && !_pista->isHidden() ? _pista->text() : QString();
}

// The single place where results change. It leaves `_resultados`, the stack page, the notes and
// the list in agreement.
void BuscadorElemento::rehacer()
{
    const QString consulta = _campo->text();
    // A blank query has to be caught here: it yields no words, and a search without words returns
    // every element. The index is not consulted, so it keeps its last words for the next search.
    if (consulta.trimmed().isEmpty()) {
        _resultados.clear();
        _nota->setText(u"Escribe para buscar."_s);
        _pista->setText(u"↑ ↓ para moverte, Intro para ir."_s);
        _pista->show();
    } else {
        _resultados = _indice.buscar(consulta);
        _nota->setText(u"Nada coincide."_s);
        _pista->hide();
    }
    if (_resaltado >= _resultados.size())
        _resaltado = 0;
    // The list holds the address of the member itself. It must be told after each change, so that
    // its height and rows match before the next paint.
    _lista->ponerResultados(&_resultados);
    _pila->setCurrentIndex(_resultados.isEmpty() ? 0 : 1);
    if (!_resultados.isEmpty()) {
        _lista->resaltar(_resaltado);
        // A new list starts at the top, where the highlighted first row is.
        _area->verticalScrollBar()->setValue(0);
    }
}

// Common path for arrows and mouse. Numbers outside the results are ignored, and the row is stored
// here as well as in the list because Enter reads `_resaltado`.
void BuscadorElemento::resaltar(int indice)
{
    if (indice < 0 || indice >= _resultados.size())
        return;
    _resaltado = indice;
    _lista->resaltar(indice);
    const QRect fila = _lista->rectFila(indice);
    // Half a row of margin around the row's centre brings the whole row into view, not just its
    // middle.
    _area->ensureVisible(fila.center().x(), fila.center().y(), 0, ListaResultadosBusqueda::altoFila / 2);
}

void BuscadorElemento::elegir(int indice)
{
    if (indice < 0 || indice >= _resultados.size())
        return;
    _dialogo.cerrar(_resultados[indice]);
}

// Only the arrows are consumed, and only when there are rows to move through; other keys continue
// to the field, so typing and Enter work as usual.
bool BuscadorElemento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _campo && evento->type() == QEvent::KeyPress && !_resultados.isEmpty()) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const int n = static_cast<int>(_resultados.size());
        if (tecla == Qt::Key_Down) {
            // Wraps at both ends. With 3 rows, down from row 2 gives 3 % 3 = 0, and up from row 0
            // gives (0 + 3 - 1) % 3 = 2; adding `n` avoids a negative remainder.
            resaltar((_resaltado + 1) % n);
            return true;
        }
        if (tecla == Qt::Key_Up) {
            resaltar((_resaltado + n - 1) % n);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

QCoro::Task<std::optional<ResultadoBusqueda>> buscarElemento(QWidget* contexto, const Diagrama& documento,
                                                             QString pantallaActual)
{
    // El documento y la pantalla van copiados al constructor: quien llama puede soltarlos mientras espera.
    auto constructor = [documento,
                        pantallaActual = std::move(pantallaActual)](ContextoDialogoEditor d) -> QWidget* {
        return new BuscadorElemento(d, documento, pantallaActual);
    };
    // A `QCoro::Task` starts running as soon as it is called, so the copies above are made before
    // the first suspension, while the reference to the document is still valid.
    co_return co_await mostrarDialogoEditor<ResultadoBusqueda>(contexto, std::move(constructor));
}
