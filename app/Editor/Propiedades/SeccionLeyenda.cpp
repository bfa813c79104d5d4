/*
 * Builds the property rows of a legend element and turns what the user does in them into writes on
 * the document. `seccionLeyenda` hands the panel one row whose content comes from `filasLeyenda`,
 * and that places one `EditorEntrada` per legend entry, which in turn builds the rows its kind of
 * swatch needs. Data goes down through the `fijar` methods; edits come back up as functions from
 * the old entry or list to the new one, and `cambiar` applies them to the element found by id. An
 * entry's editor works on a snapshot, so its writes go through only while the same entry is still
 * at the same index. The free functions hold the rules on lists and colours, with no widgets
 * involved.
 */
#include "SeccionLeyenda.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EditorEscala.h"
#include "EscrituraElemento.h"
#include "FilaDesplegable.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "MuestraAlAbrir.h"
#include "SeccionIcono.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Tuberias/EntradasTuberias.h"
#include "Editor/Buscar/NombresElementos.h"
#include "Editor/Comun/TokensPropiedades.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "TokensSeccionesPanel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TS = TokensSeccionesPanel;

namespace SeccionLeyendaInterno {

constexpr IconoMaterial glifoAnadir{0xe145};    // add
constexpr IconoMaterial glifoRuta{0xeacd};      // route
constexpr IconoMaterial glifoQuitar{0xe92e};    // delete_outline
constexpr IconoMaterial glifoMenos{0xe15b};     // remove
constexpr IconoMaterial glifoAnimacion{0xe71c}; // animation (sin icono)

using Controlador = QPointer<EditorDiagramaController>;
using Puntero = std::shared_ptr<const ElementoLeyenda>;

// `_cambiar`: la única escritura de la sección.
constexpr Propiedades::EscrituraElemento<ElementoLeyenda> cambiar{};

// `_entrada`: cambia la entrada `antes`, que estaba en `indice` al construirse su editor (o al abrirse el
// selector que contesta ahora). Los selectores son modales, pero el documento puede cambiar mientras están
// abiertos (otra edición por el controlador, deshacer): si en ese índice ya no hay entrada, o hay otra, no se
// escribe nada en lugar de tocar la que no era.
void cambiarEntrada(const Controlador& c, const QString& id, int indice, const EntradaLeyenda& antes,
                    const Propiedades::CambioEntrada& cambio)
{
    // The guard runs inside the write, against the list the element has at that moment. With
    // entries [A, B] and an editor for B at index 1, removing A leaves one entry, so 1 is out of
    // range and `l` comes back as it was. Returning the same pointer is how a change says that
    // there is nothing to write. The test is by equality, so any earlier change to the entry also
    // makes an old callback do nothing.
    cambiar(c, id, [indice, antes, cambio](const Puntero& l) {
        QList<EntradaLeyenda> lista = l->entradas();
        if (indice < 0 || indice >= lista.size() || !(lista[indice] == antes))
            return l;
        lista[indice] = cambio(lista[indice]);
        return l->copyWith({.entradas = lista});
    });
}

// Sibling of `cambiarEntrada` for changes that need the whole list, such as moving or removing.
// `cambio` runs only after the guard has passed, so the index its caller captured is valid in the
// list it receives.
void cambiarLista(const Controlador& c, const QString& id, int indice, const EntradaLeyenda& antes,
                  std::function<QList<EntradaLeyenda>(const QList<EntradaLeyenda>&)> cambio)
{
    cambiar(c, id, [indice, antes, cambio](const Puntero& l) {
        const QList<EntradaLeyenda>& lista = l->entradas();
        if (indice < 0 || indice >= lista.size() || !(lista[indice] == antes))
            return l;
        return l->copyWith({.entradas = cambio(lista)});
    });
}

std::function<void()> empezarGesto(const Controlador& c)
{
    // The returned function keeps its own copy of the `QPointer` and tests it when it runs, since
    // the controller may have been destroyed between building the row and starting the gesture.
    return [c] {
        if (c)
            c->iniciarGesto();
    };
}

} // namespace SeccionLeyendaInterno

namespace SLI = SeccionLeyendaInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

EntradaLeyenda entradaLeyendaNueva(qsizetype cuantas)
{
    // The number is the current count plus one: an empty legend gets "Entrada 1" and one with
    // three entries gets "Entrada 4".
    return EntradaLeyenda().copyWith({.texto = u"Entrada "_s + QString::number(cuantas + 1)});
}

QList<QRgb> coloresEscalaConAnadido(const QList<QRgb>& colores)
{
    // A colour can be added only to a scale of two or three, so the result never passes four.
    // Lists outside that range come back unchanged, which also keeps `r[n - 2]` below within
    // bounds.
    if (colores.size() < 2 || colores.size() >= 4)
        return colores;
    QList<QRgb> r = colores;
    const qsizetype n = r.size();
    // The new colour goes just before the last one, so both ends of the scale stay put: [A, B, C]
    // becomes [A, B, M, C], where M is computed from B and C.
    r.insert(n - 1, colorIntermedio(r[n - 2], r[n - 1]));
    return r;
}

QList<QRgb> coloresEscalaConQuitado(const QList<QRgb>& colores)
{
    // Two colours are the least a scale is cut down to, because it needs both its ends.
    if (colores.size() < 3)
        return colores;
    QList<QRgb> r = colores;
    // Takes out the next to last colour and keeps the ends, so it undoes an addition exactly: [A,
    // M, B] goes back to [A, B].
    r.removeAt(r.size() - 2);
    return r;
}

std::shared_ptr<const ElementoTuberia> tuberiaEnlazada(const EntradaLeyenda& entrada,
                                                       const TuberiasPantalla& tuberias)
{
    // Null has two causes here: the entry has no link, or its link names an id that is not among
    // `tuberias`. `EditorEntrada::filas` treats both alike and offers the manual colour and dash
    // rows.
    if (!entrada.tuberia())
        return nullptr;
    for (const auto& t : tuberias)
        if (t->id() == *entrada.tuberia())
            return t;
    return nullptr;
}

EntradaLeyenda entradaEnlazadaA(const EntradaLeyenda& entrada, const ElementoTuberia& tuberia)
{
    // Besides the id, the entry receives a copy of the fluid colour as it is at the moment of
    // linking, and its own dash setting is cleared.
    return entrada.copyWith({.color = tuberia.colorFluido(), .discontinua = false, .tuberia = tuberia.id()});
}

QList<EntradaLeyenda> entradasMovidas(const QList<EntradaLeyenda>& entradas, int indice, int paso)
{
    // Moving past either end returns the list untouched, so the first entry with `paso` -1 and the
    // last with 1 do nothing.
    const int destino = indice + paso;
    if (indice < 0 || indice >= entradas.size() || destino < 0 || destino >= entradas.size())
        return entradas;
    QList<EntradaLeyenda> r = entradas;
    // `destino` is computed before the entry is taken out and still fits afterwards. In [A, B, C],
    // moving index 0 by 1 leaves [B, C], and inserting at 1 gives [B, A, C]; moving index 1 by 1
    // inserts at the very end.
    const EntradaLeyenda e = r.takeAt(indice);
    r.insert(destino, e);
    return r;
}

TuberiasPantalla tuberiasDePantalla(const PantallaDiagrama& pantalla)
{
    // Keeps the order of the screen's elements, which is also the order of the pipes in the "Como
    // la tubería" list. Elements of other types fail the cast and are skipped.
    TuberiasPantalla r;
    for (const PunteroElemento& e : pantalla.elementos())
        if (auto t = std::dynamic_pointer_cast<const ElementoTuberia>(e))
            r.append(t);
    return r;
}

// ─── BotonIconoEntrada ─────────────────────────────────────────────────────────────────────────

BotonIconoEntrada::BotonIconoEntrada(QWidget* padre)
    : QAbstractButton(padre), _vista(new VistaIcono(22, this))
{
    setFont(Tokens::fuente(13, 600));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // `paintEvent` picks its fill from `underMouse`, so the button has to be repainted when the
    // pointer enters and leaves; this attribute makes Qt do that.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The icon view is a child widget lying on top of the button. Without this it would be the
    // target of clicks made on the icon, in place of the button.
    _vista->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centres the 22 px view in the 40 px height that `sizeHint` gives: (40 - 22) / 2 = 9.
    _vista->move(12, 9);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            // The callback is copied before the call because it may end in a new `fijar`, which
            // replaces `_alPulsar`; running the member itself could destroy the function while it
            // is still executing.
            const auto pulsar = _alPulsar;
            pulsar();
        }
    });
}

void BotonIconoEntrada::fijar(const PunteroIcono& definicion, const VarianteIcono* variante,
                              std::function<void()> alPulsar)
{
    _alPulsar = std::move(alPulsar);
    // Both parts are needed to show an icon. If either is null the button falls back to "Elegir
    // icono" and `paintEvent` draws a glyph where the hidden view would be.
    _conIcono = definicion && variante;
    _vista->setVisible(_conIcono);
    // The view is refilled only when the variant's address changes, so a refresh with the same
    // state does no work there. The view keeps its last variant while hidden, so going back to
    // that one only needs it to be visible.
    if (_conIcono && (_vista->variante() != variante))
        _vista->fijar(definicion, variante, std::nullopt, false);
    const QString texto = _conIcono ? definicion->nombre() : u"Elegir icono"_s;
    if (text() != texto)
        setText(texto);
    update();
}

QSize BotonIconoEntrada::sizeHint() const
{
    // Left margin, icon, gap, text and right margin. The first three add up to 44, the x at which
    // `paintEvent` starts the text, so the two must change together.
    return {12 + 22 + 10 + fontMetrics().horizontalAdvance(text()) + 12, 40};
}

void BotonIconoEntrada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel centres the 1 px pen on the pixel grid; otherwise the antialiased
    // border would blur and be cut at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(TokensPropiedades::bordeBotonContorno), 1));
    p.setBrush(underMouse() || isDown() ? Tokens::conAlfa(TS::acento, 0.06) : QColor(Qt::transparent));
    p.drawRoundedRect(r, 10, 10);
    if (!_conIcono)
        SLI::glifoAnimacion.pintar(p, QRectF(12, (height() - 22) / 2.0, 22, 22), 20,
                                   QColor::fromRgba(TS::acento));
    p.setPen(QColor::fromRgba(_conIcono ? TS::texto : TS::acento));
    p.setFont(font());
    // The text gets what is left after the icon and the right margin, 144 px in a button 200 px
    // wide, and is shortened with an ellipsis if it does not fit.
    const QRectF zona(44, 0, width() - 44 - 12, height());
    p.drawText(zona, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(zona.width())));
}

// ─── FilaColoresEscala ─────────────────────────────────────────────────────────────────────────

FilaColoresEscala::FilaColoresEscala(QWidget* padre)
    : QWidget(padre), _colores(new QWidget(this)), _menos(new MiniBoton(SLI::glifoMenos, {}, false, this)),
      _mas(new MiniBoton(SLI::glifoAnadir, {}, false, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(2);
    // The label must be the first item in the layout, because the next line finds it again as item
    // 0 to set its text. Its stretch of 1 takes the spare width and pushes the swatches and the
    // two buttons to the right.
    capa->addWidget(etiquetaPanel(Tokens::fuente(13), TokensPropiedades::etiqueta, this), 1);
    static_cast<QLabel*>(capa->itemAt(0)->widget())->setText(u"Colores"_s);
    auto* colores = new QHBoxLayout(_colores);
    colores->setContentsMargins(0, 0, 0, 0);
    colores->setSpacing(0);
    capa->addWidget(_colores);
    capa->addWidget(_menos);
    capa->addWidget(_mas);
}

void FilaColoresEscala::fijar(const QList<QRgb>& colores, std::function<void(int, QRgb)> alColor,
                              std::function<void(QList<QRgb>)> alCambiar)
{
    // The list is kept so that the two buttons work out the next scale from the colours last given
    // here, not from those present when their callbacks were made.
    _lista = colores;
    _alCambiar = std::move(alCambiar);
    auto* capa = static_cast<QHBoxLayout*>(_colores->layout());
    // Existing swatches are reused and only the difference is created or removed. Going from four
    // colours to three drops the last widget, and the loop further down then gives every remaining
    // one its colour again.
    QList<MuestraAlAbrir*> muestras = _colores->findChildren<MuestraAlAbrir*>(Qt::FindDirectChildrenOnly);
    while (muestras.size() > colores.size()) {
        MuestraAlAbrir* sobra = muestras.takeLast();
        capa->removeWidget(sobra);
        // `deleteLater` leaves the swatch alive until control is back in the event loop, which
        // matters if this call started in its own callback. Hiding it meanwhile takes it off the
        // screen and out of what `muestras` returns.
        sobra->hide();
        sobra->deleteLater();
    }
    while (muestras.size() < colores.size()) {
        auto* m = new MuestraAlAbrir(26, _colores);
        capa->addWidget(m);
        muestras.append(m);
    }
    // Each swatch is tied to its position through the captured `i`, so a reused widget always
    // reports the index it holds now.
    for (int i = 0; i < colores.size(); ++i)
        muestras[i]->fijar(colores[i], [alColor, i](QRgb color) {
            if (alColor)
                alColor(i, color);
        });
    // Below three colours the button gets an empty function instead of an action. The limit
    // matches the one in `coloresEscalaConQuitado`; if only one of them changes, the button and
    // the rule disagree.
    static_cast<MiniBoton*>(_menos)->fijar(SLI::glifoMenos,
                                           colores.size() >= 3 ? std::function<void()>([this] {
                                               if (_alCambiar)
                                                   _alCambiar(coloresEscalaConQuitado(_lista));
                                           })
                                                               : std::function<void()>());
    // The same pairing holds with `coloresEscalaConAnadido`: at four colours there is no action to
    // run.
    static_cast<MiniBoton*>(_mas)->fijar(SLI::glifoAnadir, colores.size() < 4 ? std::function<void()>([this] {
                                             if (_alCambiar)
                                                 _alCambiar(coloresEscalaConAnadido(_lista));
                                         })
                                                                              : std::function<void()>());
}

QList<QWidget*> FilaColoresEscala::muestras() const
{
    QList<QWidget*> r;
    // A swatch dropped by `fijar` is still a child until it is deleted, so hidden ones are
    // filtered out.
    for (MuestraAlAbrir* m : _colores->findChildren<MuestraAlAbrir*>(Qt::FindDirectChildrenOnly))
        if (!m->isHidden())
            r.append(m);
    return r;
}

QAbstractButton* FilaColoresEscala::menos() const
{
    return _menos;
}

QAbstractButton* FilaColoresEscala::mas() const
{
    return _mas;
}

// ─── ExtremosEscala ────────────────────────────────────────────────────────────────────────────

ExtremosEscala::ExtremosEscala(QWidget* padre)
    : QWidget(padre), _desde(new CampoTexto(u"Desde"_s, QString(), {}, false, false, this)),
      _hasta(new CampoTexto(u"Hasta"_s, QString(), {}, false, false, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    capa->addWidget(_desde, 1);
    capa->addWidget(_hasta, 1);
}

void ExtremosEscala::fijar(const QString& desde, const QString& hasta,
                           std::function<void(const QString&)> alDesde,
                           std::function<void(const QString&)> alHasta)
{
    // Each end has its own callback, so editing one text does not rewrite the other.
    _desde->fijar(desde, std::move(alDesde));
    _hasta->fijar(hasta, std::move(alHasta));
}

// ─── EditorEntrada ─────────────────────────────────────────────────────────────────────────────

EditorEntrada::EditorEntrada(QWidget* padre)
    : QWidget(padre), _subir(new Accion(IconosPanel::subir, u"Subir"_s, {}, false, false, this)),
      _bajar(new Accion(IconosPanel::bajar, u"Bajar"_s, {}, false, false, this)),
      _quitar(new Accion(SLI::glifoQuitar, u"Quitar"_s, {}, false, true, this)), _lista(new ListaFilas(this))
{
    QList<OpcionDesplegable<int>> tipos;
    for (TipoMuestra t : {TipoMuestra::color, TipoMuestra::punto, TipoMuestra::linea, TipoMuestra::icono,
                          TipoMuestra::escala})
        tipos.append({static_cast<int>(t), nombreTipoMuestra(t)});
    // This callback is set once, in the constructor, and reads `_d` when it runs, so it uses
    // whatever the latest `fijar` stored. The enum travels as an `int` and is cast back on the way
    // out; the options come from that same enum, so the cast yields one of its values.
    _tipo = new DesplegableEditor(std::optional<int>(), tipos, std::function<void(int)>([this](int v) {
                                      if (_d.alCambiar)
                                          _d.alCambiar([v](const EntradaLeyenda& e) {
                                              return e.copyWith({.tipo = static_cast<TipoMuestra>(v)});
                                          });
                                  }),
                                  u"Elegir…"_s, 108, this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 10);
    capa->setSpacing(6);
    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(0, 0, 0, 0);
    cabecera->setSpacing(2);
    cabecera->addWidget(_tipo);
    cabecera->addStretch(1);
    cabecera->addWidget(_subir);
    cabecera->addWidget(_bajar);
    cabecera->addWidget(_quitar);
    capa->addLayout(cabecera);
    capa->addWidget(_lista);
}

void EditorEntrada::fijar(Datos datos)
{
    // This has to come first: the buttons below and `filas` all read from `_d`.
    _d = std::move(datos);
    _tipo->setValor(std::optional<int>(static_cast<int>(_d.entrada.tipo())));
    _subir->setEnabled(!_d.primera);
    _bajar->setEnabled(!_d.ultima);
    // Makes the action for one of the move buttons. The function is copied out of `_d` before the
    // call, since moving an entry can lead to another `fijar` that replaces `_d` while it is
    // running.
    const auto mover = [this](int paso) {
        return [this, paso] {
            if (_d.alMover) {
                const auto alMover = _d.alMover;
                alMover(paso);
            }
        };
    };
    // The first entry cannot go up nor the last one down, so those buttons are disabled and also
    // left without a function. An only entry is both first and last and has neither move.
    _subir->fijar(IconosPanel::subir, u"Subir"_s, _d.primera ? std::function<void()>() : mover(-1));
    _bajar->fijar(IconosPanel::bajar, u"Bajar"_s, _d.ultima ? std::function<void()>() : mover(1));
    _quitar->fijar(SLI::glifoQuitar, u"Quitar"_s, _d.alQuitar, false, true);
    _lista->mostrarFilas(filas());
}

QCoro::Task<void> EditorEntrada::_elegirIcono()
{
    // Lo de la entrada tal como está al abrirse: la respuesta va a ella (y solo si sigue en su sitio).
    const std::function<void(CambioEntrada)> alCambiar = _d.alCambiar;
    const std::optional<QString> actual = _d.entrada.icono();
    // While this waits, the rows may be rebuilt and this editor refilled with another entry or
    // destroyed. That is why everything used after it is a local copy and no member is touched.
    const std::optional<QString> elegido = co_await elegirIcono(this, actual);
    if (!elegido || !alCambiar)
        co_return;
    const QString& id = *elegido;
    // The state id belongs to the previous icon, so it is removed together with the change of
    // icon. Picking the same icon again resets its state too.
    alCambiar([id](const EntradaLeyenda& e) { return e.copyWith({.icono = id, .quitarVariante = true}); });
}

QList<FilaPropiedades> EditorEntrada::filas()
{
    const EntradaLeyenda& e = _d.entrada;
    // The row callbacks hold a copy of this function instead of `this`, so they go on pointing at
    // the entry they were built for even after `_d` changes.
    const auto alCambiar = _d.alCambiar;
    // Shortcut for changes that only set fields. `cambios` carries just the fields named at the
    // call, and they are applied to the entry handed over at write time, not to the snapshot `e`.
    const auto escribir = [alCambiar](EntradaLeyenda::Cambios cambios) {
        if (alCambiar)
            alCambiar([cambios](const EntradaLeyenda& x) { return x.copyWith(cambios); });
    };
    // Capturing by reference is valid only because this lambda is called before `filas` returns.
    // The function that outlives it, the one that fills the row, takes the colour and `escribir`
    // by value.
    const auto filaColor = [&](ConstructorFilas& f) {
        f.anadir<Fila>(
            u"entrada_color"_s, [] { return new Fila(u"Color"_s, new MuestraAlAbrir(30)); },
            [color = e.color(), escribir](Fila& w) {
                static_cast<MuestraAlAbrir*>(w.control())->fijar(color, [escribir](QRgb c) {
                    escribir({.color = c});
                });
            });
    };
    ConstructorFilas f;
    f.anadir<CampoTexto>(
        u"entrada_texto"_s, [] { return new CampoTexto(u"Qué significa"_s, QString(), {}, false, false); },
        [texto = e.texto(), escribir](CampoTexto& w) {
            w.fijar(texto, [escribir](const QString& nuevo) { escribir({.texto = nuevo}); });
        });
    switch (e.tipo()) {
    case TipoMuestra::color:
    case TipoMuestra::punto:
        filaColor(f);
        break;
    case TipoMuestra::linea: {
        const auto enlazada = tuberiaEnlazada(e, _d.tuberias);
        // Option 0 means no link and pipe `i` is option `i + 1`. With three pipes and the entry
        // linked to the second, `elegida` is 2, and choosing 2 leads back to `tuberias[1]`.
        QList<OpcionDesplegable<int>> opciones{{0, u"Ninguna"_s}};
        int elegida = 0;
        for (int i = 0; i < _d.tuberias.size(); ++i) {
            opciones.append({i + 1, nombreElemento(*_d.tuberias[i])});
            // Comparing pointers is enough because `tuberiaEnlazada` returns an element of this
            // same list. With no link found nothing matches, and "Ninguna" stays selected.
            if (enlazada == _d.tuberias[i])
                elegida = i + 1;
        }
        // The callback keeps the very list the options were made from, so a chosen number means
        // the pipe the user saw even if the document has changed since.
        const TuberiasPantalla tuberias = _d.tuberias;
        f.anadir<FilaDesplegable>(
            u"entrada_tuberia"_s, [] { return new FilaDesplegable(u"Como la tubería"_s, 150); },
            [opciones, elegida, tuberias, alCambiar](FilaDesplegable& w) {
                w.fijar(opciones, elegida, [tuberias, alCambiar](int v) {
                    if (!alCambiar)
                        return;
                    if (v == 0) {
                        alCambiar(
                            [](const EntradaLeyenda& x) { return x.copyWith({.quitarTuberia = true}); });
                        return;
                    }
                    if (v < 1 || v > tuberias.size())
                        return;
                    const auto& t = tuberias[v - 1];
                    // `t` is captured by value, so the change shares ownership of the pipe and
                    // does not depend on the list staying alive.
                    alCambiar([t](const EntradaLeyenda& x) { return entradaEnlazadaA(x, *t); });
                });
            });
        // A linked entry takes its look from the pipe, so its own colour and dash are offered only
        // when no pipe is found.
        if (!enlazada) {
            filaColor(f);
            f.anadir<Interruptor>(
                u"entrada_discontinua"_s,
                [] { return new Interruptor(u"Línea discontinua (señal, control…)"_s, false, {}); },
                [valor = e.discontinua(), escribir](Interruptor& w) {
                    w.fijar(u"Línea discontinua (señal, control…)"_s, valor,
                            [escribir](bool v) { escribir({.discontinua = v}); });
                });
        }
        break;
    }
    case TipoMuestra::icono: {
        const PunteroIcono definicion = definicionIcono(e.icono());
        const VarianteIcono* variante = definicion ? definicion->variante(e.variante()) : nullptr;
        // The button's callback needs the editor itself to open the selector, so it holds a
        // `QPointer` and does nothing if the editor is gone by then.
        QPointer<EditorEntrada> yo(this);
        f.anadir<BotonIconoEntrada>(
            u"entrada_icono"_s, [] { return new BotonIconoEntrada; },
            [definicion, variante, yo](BotonIconoEntrada& w) {
                w.fijar(definicion, variante, [yo] {
                    if (yo)
                        yo->_elegirIcono();
                });
            });
        // With a single state there is nothing to choose, so the row is left out.
        if (definicion && definicion->variantes().size() > 1) {
            QList<OpcionDesplegable<int>> opciones;
            int elegida = 0;
            const QList<VarianteIcono>& variantes = definicion->variantes();
            for (int i = 0; i < variantes.size(); ++i) {
                opciones.append({i, variantes[i].nombre});
                // Compares addresses, not contents: `variante` points into the definition's own
                // list, and the match gives its position.
                if (&variantes[i] == variante)
                    elegida = i;
            }
            // The ids are copied in the same order as the options, so the callback turns a
            // position into an id without keeping the definition.
            QStringList ids;
            for (const VarianteIcono& v : variantes)
                ids.append(v.id);
            f.anadir<FilaDesplegable>(
                u"entrada_variante"_s, [] { return new FilaDesplegable(u"Estado"_s, 150); },
                [opciones, elegida, ids, escribir](FilaDesplegable& w) {
                    w.fijar(opciones, elegida, [ids, escribir](int v) {
                        if (v >= 0 && v < ids.size())
                            escribir({.variante = ids[v]});
                    });
                });
        }
        break;
    }
    case TipoMuestra::escala:
        f.anadir<FilaColoresEscala>(
            u"entrada_colores"_s, [] { return new FilaColoresEscala; },
            [colores = e.colores(), alCambiar, escribir](FilaColoresEscala& w) {
                w.fijar(
                    colores,
                    [alCambiar](int i, QRgb color) {
                        if (!alCambiar)
                            return;
                        // A swatch changes one colour of the list the entry has at write time, and
                        // an index outside that list leaves the entry as it is. Adding or removing
                        // a colour, by contrast, replaces the whole list.
                        alCambiar([i, color](const EntradaLeyenda& x) {
                            QList<QRgb> lista = x.colores();
                            if (i < 0 || i >= lista.size())
                                return x;
                            lista[i] = color;
                            return x.copyWith({.colores = lista});
                        });
                    },
                    [escribir](QList<QRgb> nuevos) { escribir({.colores = nuevos}); });
            });
        f.anadir<ExtremosEscala>(
            u"entrada_extremos"_s, [] { return new ExtremosEscala; },
            [desde = e.desde(), hasta = e.hasta(), escribir](ExtremosEscala& w) {
                w.fijar(
                    desde, hasta, [escribir](const QString& t) { escribir({.desde = t}); },
                    [escribir](const QString& t) { escribir({.hasta = t}); });
            });
        break;
    }
    return f.tomar();
}

void EditorEntrada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TS::bordeTarjeta), 1));
    p.setBrush(QColor::fromRgba(TS::fondoTarjeta));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ─── La sección ────────────────────────────────────────────────────────────────────────────────

namespace FilasSeccionLeyenda {

QList<FilaPropiedades> filasLeyenda(const SLI::Controlador& c, const SLI::Puntero& l)
{
    using namespace SLI;
    // Callbacks carry the id and not `l`, because `l` is an immutable snapshot; `cambiar` hands
    // each change the element as it is when it is applied.
    const QString id = l->id();
    ConstructorFilas f;

    // LEYENDA
    f.titulo(u"LEYENDA"_s);
    // The same key names the row and accompanies every write of the title. It includes the
    // element's id, so two legends do not share it.
    const QString claveTitulo = u"titulo_leyenda_"_s + id;
    f.anadir<CampoTexto>(
        claveTitulo,
        [] { return new CampoTexto(u"Título (vacío = sin título)"_s, QString(), {}, false, true); },
        [c, id, claveTitulo, titulo = l->titulo()](CampoTexto& w) {
            w.fijar(titulo, [c, id, claveTitulo](const QString& nuevo) {
                cambiar(c, id, {.titulo = nuevo}, claveTitulo);
            });
        });
    f.anadir<Fila>(
        u"ley_columnas"_s, [] { return new Fila(u"Columnas"_s, new Segmentado(QVariant(), {}, {})); },
        [c, id, columnas = l->columnas()](Fila& w) {
            static_cast<Segmentado*>(w.control())
                ->fijar(columnas, {{1, u"1"_s}, {2, u"2"_s}, {3, u"3"_s}, {4, u"4"_s}},
                        [c, id](const QVariant& v) { cambiar(c, id, {.columnas = v.toInt()}); });
        });
    f.anadir<Deslizador>(
        u"ley_tamano"_s, [] { return new Deslizador(u"Tamaño del texto"_s, 0, 0, 1, {}, {}); },
        [c, id, valor = l->tamanoTexto()](Deslizador& w) {
            // The slider moves in decimals between 8 and 60, but the size is rounded before
            // writing: 13.4 is stored as 13.
            w.fijar(
                valor, 8, 60,
                [c, id](double v) { cambiar(c, id, {.tamanoTexto = std::round(v)}, std::nullopt, false); },
                empezarGesto(c));
        });
    f.anadir<FilaColor>(
        u"ley_color_texto"_s, [] { return new FilaColor(u"Color del texto"_s, false, 30); },
        [c, id, color = l->colorTexto()](FilaColor& w) {
            w.fijar(color, [c, id](std::optional<QRgb> elegido) {
                // An answer without a colour is ignored, so the text keeps the one it had.
                if (elegido)
                    cambiar(c, id, {.colorTexto = *elegido});
            });
        });
    f.espacio(16);

    // ENTRADAS
    f.titulo(u"ENTRADAS"_s);
    const QList<EntradaLeyenda>& entradas = l->entradas();
    if (entradas.isEmpty()) {
        f.anadir<Ayuda>(
            u"ley_ayuda_vacia"_s,
            [] { return new Ayuda(u"Añade lo que significa cada color, tubería o icono del diagrama."_s); },
            [](Ayuda&) {});
        f.espacio(6);
    }
    // Read once for all the entries, and also used below to decide whether the fill button
    // appears. Without a controller the list is empty and that button is left out.
    const TuberiasPantalla tuberias = c ? tuberiasDePantalla(c->pantalla()) : TuberiasPantalla();
    for (int i = 0; i < entradas.size(); ++i) {
        // This copy is the snapshot that the three callbacks below compare with the document
        // before they write.
        const EntradaLeyenda entrada = entradas[i];
        const bool primera = i == 0, ultima = i == entradas.size() - 1;
        // The row key is built from the position, not from the entry, so after a move the same key
        // carries different contents.
        f.anadir<EditorEntrada>(
            u"entrada_"_s + id + u'_' + QString::number(i), [] { return new EditorEntrada; },
            [c, id, i, entrada, tuberias, primera, ultima](EditorEntrada& w) {
                w.fijar(
                    {.entrada = entrada,
                     .tuberias = tuberias,
                     .primera = primera,
                     .ultima = ultima,
                     .alCambiar = [c, id, i, entrada](
                                      CambioEntrada cambio) { cambiarEntrada(c, id, i, entrada, cambio); },
                     .alMover =
                         [c, id, i, entrada](int paso) {
                             cambiarLista(c, id, i, entrada, [i, paso](const QList<EntradaLeyenda>& lista) {
                                 return entradasMovidas(lista, i, paso);
                             });
                         },
                     .alQuitar =
                         [c, id, i, entrada] {
                             // The list arrives by value, so the entry can be removed in place
                             // without touching the document's own list. `i` is within range
                             // because `cambiarLista` has already checked it.
                             cambiarLista(c, id, i, entrada, [i](QList<EntradaLeyenda> lista) {
                                 lista.removeAt(i);
                                 return lista;
                             });
                         }});
            });
        f.espacio(8);
    }
    f.anadir<BotonContorno>(
        u"ley_anadir"_s, [] { return new BotonContorno(glifoAnadir, u"Añadir entrada"_s); },
        [c, id](BotonContorno& w) {
            w.fijar([c, id] {
                // Unlike the entry callbacks, this one needs no snapshot: it appends to whatever
                // list exists at the moment of writing, and the number in the new text comes from
                // that same list.
                cambiar(c, id, [](const Puntero& e) {
                    QList<EntradaLeyenda> lista = e->entradas();
                    lista.append(entradaLeyendaNueva(lista.size()));
                    return e->copyWith({.entradas = lista});
                });
            });
        });
    if (!tuberias.isEmpty()) {
        f.espacio(6);
        f.anadir<BotonContorno>(
            u"ley_rellenar"_s, [] { return new BotonContorno(glifoRuta, u"Rellenar con las tuberías"_s); },
            [c, id](BotonContorno& w) {
                w.fijar([c, id] {
                    if (!c)
                        return;
                    // Las de la pantalla en el momento del clic, en lugar de las que había.
                    const QList<EntradaLeyenda> nuevas = entradasDeTuberias(c->pantalla());
                    cambiar(c, id, [nuevas](const Puntero& e) {
                        // If the legend already matches the pipes, the same pointer is returned
                        // and nothing changes.
                        if (e->entradas() == nuevas)
                            return e;
                        // The result replaces the whole list, including entries added by hand,
                        // instead of being merged with it.
                        return e->copyWith({.entradas = nuevas});
                    });
                });
            });
        f.espacio(6);
        f.anadir<Ayuda>(
            u"ley_ayuda_rellenar"_s,
            [] {
                return new Ayuda(
                    u"Una entrada por cada color de fluido (y por cada escala de color) de las "
                    u"tuberías de esta pantalla. Una entrada enlazada a una tubería se pinta como "
                    u"ella: si el fluido cambia de color o deja de correr, la leyenda también."_s);
            },
            [](Ayuda&) {});
    }
    return f.tomar();
}

} // namespace FilasSeccionLeyenda

QList<FilaPropiedades> seccionLeyenda(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    auto l = std::dynamic_pointer_cast<const ElementoLeyenda>(elemento);
    // Any other kind of element, or a null pointer, fails the cast and yields no rows.
    if (!l)
        return {};
    const SLI::Controlador c = contexto.controlador;
    // The function captures `l` by value, which keeps that version of the legend alive for as long
    // as the row may need to build its contents.
    return {
        filaSecciones(u"leyenda_"_s + l->id(), [c, l] { return FilasSeccionLeyenda::filasLeyenda(c, l); })};
}

} // namespace Propiedades
