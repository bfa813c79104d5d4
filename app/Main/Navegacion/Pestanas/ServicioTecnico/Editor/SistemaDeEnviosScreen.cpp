/*
 * Runs the form builder screen: it loads the forms, lets the user edit the chosen one across three
 * tabs and writes forms, order and recipients through the repository. _formularios is the working
 * copy, from which _actual() picks by _seleccionadoId, and _guardados holds the copies that
 * unsaved changes are measured against. Operations alter this state and call reconstruir(), which
 * hands it to the widgets and emits cambiado. Repository calls are awaited in coroutines that look
 * at a QPointer afterwards, because the screen may be gone by then. _guardando bars a second save,
 * deletion or recipient change while one is running.
 */
#include "SistemaDeEnviosScreen.h"

#include "TabCampos.h"
#include "TabDestinatarios.h"
#include "TabFormulario.h"
#include "TokensConstructor.h"

#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/RutasObjeto.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Repository failures are written here at debug level with their full error text; where the user
// is told as well, it is with a short snack.
Q_LOGGING_CATEGORY(registroConstructor, "SistemaDeEnviosScreen")

namespace SistemaDeEnviosInterno {

namespace T = TokensConstructor;

constexpr IconoMaterial formularioIcono{0xe873};
constexpr IconoMaterial disposicion{0xe9e9};
constexpr IconoMaterial arroba{0xe0e6};
constexpr IconoMaterial ordenar{0xe164};
constexpr IconoMaterial asa{0xe945};
constexpr IconoMaterial lupa{0xe8b6};
constexpr IconoMaterial errorIcono{0xe000};

// The result is plain text, so a label showing it must use IconoMaterial::fuente, as the heading
// of the reorder sheet does.
QString glifo(IconoMaterial icono)
{
    return QString(QChar(icono.codigo()));
}

// The pixmap has twice the pixels and a ratio of 2, so the callers keep giving sizes in layout
// units.
QIcon iconoDe(IconoMaterial icono, int px, QRgb color)
{
    QPixmap lienzo(px * 2, px * 2);
    lienzo.setDevicePixelRatio(2);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    icono.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
    p.end();
    return QIcon(lienzo);
}

bool emailValido(const QString& email)
{
    static const QRegularExpression patron(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return patron.match(email).hasMatch();
}

QString normalizar(const QString& email)
{
    return email.trimmed().toLower();
}

QLabel* pildora(QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setFont(Tokens::fuente(11, 700));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(20);
    l->setStyleSheet(u"color: "_s + Tokens::css(T::blanco) + u"; background: "_s + Tokens::css(T::acento) +
                     u"; border-radius: 9px; padding: 1px 6px;"_s);
    return l;
}

// A filled button is white on the accent and the other kind accent on white. The disabled colours
// are part of the same style sheet, so callers only need setEnabled.
QPushButton* boton(const QString& texto, const QString& nombre, bool relleno)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(40);
    const QRgb fondo = relleno ? T::acento : T::blanco;
    const QRgb texto_ = relleno ? T::blanco : T::acento;
    b->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(fondo) + u"; color: "_s +
                     Tokens::css(texto_) + u"; border: 1px solid "_s + Tokens::css(T::acento) +
                     u"; border-radius: 10px; padding: 0 16px; font-weight: 600; }"
                     u" QPushButton:disabled { background: "_s +
                     Tokens::css(relleno ? Tokens::conAlfa(T::acento, 0.45).rgba() : T::fondoInactivo) +
                     u"; color: "_s + Tokens::css(relleno ? T::blanco : T::tenue) + u"; border-color: "_s +
                     Tokens::css(T::bordeControl) + u"; }"_s);
    return b;
}

// Una tarjeta de la hoja de reordenar: la posición en un cuadrado teñido, el nombre y el asa.
class TarjetaOrden : public QWidget
{
public:
    TarjetaOrden(int posicion, QString nombre, QWidget* padre = nullptr)
        : QWidget(padre), _posicion(posicion), _nombre(std::move(nombre))
    {
        setCursor(Qt::OpenHandCursor);
        setAccessibleName(_nombre);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath camino;
        camino.addRoundedRect(r, 12, 12);
        p.fillPath(camino, QColor::fromRgba(T::blanco));
        p.setPen(QPen(QColor::fromRgba(T::borde), 1));
        p.drawPath(camino);
        const QRectF cuadro(12, (height() - 30) / 2.0, 30, 30);
        QPainterPath c;
        c.addRoundedRect(cuadro, 8, 8);
        p.fillPath(c, QColor::fromRgba(T::acentoSuave));
        p.setPen(QColor::fromRgba(T::acento));
        p.setFont(Tokens::fuente(13, 700));
        p.drawText(cuadro, Qt::AlignCenter, QString::number(_posicion));
        p.setPen(QColor::fromRgba(T::titulo));
        p.setFont(Tokens::fuente(14, 600));
        // The text starts at 54, which is the margin of 12, the square of 30 and a gap of 12, and
        // stops 44 short of the right edge. At a width of 400 it ends at 356 and the handle starts
        // at 360. Longer names are cut with an ellipsis.
        const QRectF texto(54, 0, width() - 54 - 44, height());
        p.drawText(
            texto, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(p.font()).elidedText(_nombre, Qt::ElideRight, static_cast<int>(texto.width())));
        asa.pintar(p, QRectF(width() - 40, 0, 28, height()), 22, QColor::fromRgba(T::tenue));
    }

public:
    // Lets a card that already exists take its new number after a drag, repainting only if the
    // number really changed.
    void setPosicion(int posicion)
    {
        if (posicion != _posicion) {
            _posicion = posicion;
            update();
        }
    }

private:
    int _posicion;
    QString _nombre;
};

// La rejilla de iconos del selector: 8 celdas cuadradas por fila, 4 de separación, el icono a 22; la del
// icono inicial, resaltada.
class RejillaIconos : public QWidget
{
public:
    static constexpr int columnas = 8;
    static constexpr int separacion = 4;

    RejillaIconos(std::optional<IconoMaterial> inicial, std::function<void(IconoMaterial)> alElegir,
                  QWidget* padre = nullptr)
        : QWidget(padre), _inicial(inicial), _alElegir(std::move(alElegir))
    {
        setObjectName(u"rejillaIconos"_s);
        setMouseTracking(true);
    }
    void setIconos(QList<IconoMaterial> iconos)
    {
        _iconos = std::move(iconos);
        updateGeometry();
        // The scroll area resizes this widget to its viewport but not below its minimum height, so
        // it is this minimum that makes the rows scroll. It has to be worked out again whenever
        // the icons or the width change.
        setMinimumHeight(alto(width()));
        update();
    }
    const QList<IconoMaterial>& iconos() const { return _iconos; }
    double lado(int ancho) const
    {
        // The width less the 7 gaps, shared among 8 cells: 412 gives (412 - 28) / 8 = 48. The
        // lower limit of 1 covers widths of 28 or less, which would otherwise give a zero or
        // negative side.
        return std::max(1.0, (ancho - separacion * (columnas - 1)) / double(columnas));
    }
    int alto(int ancho) const
    {
        // Rounds up to whole rows, so 20 icons need 3. With a side of 48 the height is 3 * 52 =
        // 156, including the gap below the last row.
        const int filas = static_cast<int>((_iconos.size() + columnas - 1) / columnas);
        return static_cast<int>(filas * (lado(ancho) + separacion));
    }
    // Painting and clicks both use this rectangle, so they cannot disagree. With a side of 48,
    // icon 10 is in row 1 and column 2, at x 104 and y 52.
    QRectF celda(int i) const
    {
        const double l = lado(width());
        const int fila = i / columnas;
        const int columna = i % columnas;
        return {columna * (l + separacion), fila * (l + separacion), l, l};
    }

protected:
    void resizeEvent(QResizeEvent*) override { setMinimumHeight(alto(width())); }
    void paintEvent(QPaintEvent* evento) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < _iconos.size(); ++i) {
            const QRectF c = celda(i);
            // Inside the scroll area only a strip of the grid is usually exposed, so cells outside
            // the area to repaint are skipped.
            if (!c.intersects(evento->rect()))
                continue;
            // Icons are compared by code, so the initial icon is found whichever search produced
            // the list.
            const bool marcado = _inicial && _inicial->codigo() == _iconos[i].codigo();
            QPainterPath camino;
            camino.addRoundedRect(c.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            p.fillPath(camino, marcado ? Tokens::conAlfa(T::acento, 0.12) : QColor::fromRgba(T::fondoVacio));
            p.setPen(
                QPen(marcado ? QColor::fromRgba(T::acento) : QColor::fromRgba(T::borde), marcado ? 1.5 : 1));
            p.drawPath(camino);
            _iconos[i].pintar(p, c, 22, QColor::fromRgba(marcado ? T::acento : T::titulo));
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        for (int i = 0; i < _iconos.size(); ++i)
            if (celda(i).contains(e->position())) {
                _alElegir(_iconos[i]);
                // One release picks one icon. In HojaIconos the callback closes the sheet, so
                // nothing else is done with the grid after it.
                return;
            }
    }

private:
    std::optional<IconoMaterial> _inicial;
    std::function<void(IconoMaterial)> _alElegir;
    QList<IconoMaterial> _iconos;
};

// El fondo blanco de una hoja que sube desde abajo, con su barra de arrastre.
void pintarHoja(QWidget* w)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath camino;
    camino.addRoundedRect(QRectF(w->rect()), 20, 20);
    p.fillPath(camino, QColor::fromRgba(T::blanco));
    p.fillRect(QRectF(w->width() / 2.0 - 20, 10, 40, 4), QColor::fromRgba(T::bordeControl));
}

// The icon picker: a search box above the grid. It closes itself with the chosen icon's stored
// code as an int in a QVariant, which selectorIcono turns back into an icon.
class HojaIconos : public QWidget
{
public:
    explicit HojaIconos(std::optional<IconoMaterial> inicial, QWidget* padre = nullptr) : QWidget(padre)
    {
        setObjectName(u"selectorIcono"_s);
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(16, 26, 16, 16);
        columna->setSpacing(12);
        _busqueda = new QLineEdit;
        _busqueda->setObjectName(u"busquedaIcono"_s);
        _busqueda->setPlaceholderText(u"Buscar icono…"_s);
        _busqueda->addAction(iconoDe(lupa, 18, T::tenue), QLineEdit::LeadingPosition);
        _busqueda->setStyleSheet(u"QLineEdit { border: 1px solid "_s + Tokens::css(T::bordeControl) +
                                 u"; border-radius: 12px; padding: 8px; }"_s);
        columna->addWidget(_busqueda);
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        _rejilla = new RejillaIconos(
            inicial, [this](IconoMaterial i) { Dialogos::cerrar(this, QVariant(i.codigoGuardado())); });
        area->setWidget(_rejilla);
        columna->addWidget(area, 1);
        _vacio = new QLabel(u"Sin resultados"_s);
        _vacio->setObjectName(u"sinResultadosIcono"_s);
        _vacio->setAlignment(Qt::AlignCenter);
        _vacio->setStyleSheet(u"color: "_s + Tokens::css(T::tenue) + u";"_s);
        columna->addWidget(_vacio);
        connect(_busqueda, &QLineEdit::textChanged, this, [this](const QString& t) { buscar(t); });
        // Fills the grid for an empty search. It has to come after _rejilla and _vacio are
        // created, because buscar uses both.
        buscar({});
        // Put off until the event loop runs again, when the sheet has had the chance to be shown.
        // The search box is the timer's context, so nothing runs if it is destroyed first.
        QTimer::singleShot(0, _busqueda, [b = _busqueda] { b->setFocus(); });
    }

protected:
    void paintEvent(QPaintEvent*) override { pintarHoja(this); }

private:
    void buscar(const QString& texto)
    {
        _rejilla->setIconos(IconosMaterialNombrados::buscar(texto));
        _vacio->setVisible(_rejilla->iconos().isEmpty());
    }

    QLineEdit* _busqueda;
    RejillaIconos* _rejilla;
    QLabel* _vacio;
};

// A task that finishes at once, for the branch of mostrarReordenacion that must return something
// to await although the screen no longer exists.
QCoro::Task<> nadaQueEsperar()
{
    co_return;
}

OpcionesModal opcionesHoja(QWidget* contexto, double fraccionAlto)
{
    OpcionesModal o;
    // Without a window to measure, 1280 by 720 stands in for it. The width stops at 760 and the
    // height is a fraction of the window's: a window of 1000 by 800 with 0.75 gives a sheet of 760
    // by 600.
    const QSize ventana = contexto && contexto->window() ? contexto->window()->size() : QSize(1280, 720);
    o.tamano = QSize(std::min(ventana.width(), 760), static_cast<int>(ventana.height() * fraccionAlto));
    o.etiquetaBarrera = u"Cerrar"_s;
    o.transicion = Transicion::deslizar(250ms, QPointF(0, 1), Curva::salidaCubica());
    return o;
}

} // namespace SistemaDeEnviosInterno

// ---------------------------------------------------------------------------------------------------------
// La hoja de reordenar.

ReordenarFormulariosSheet::ReordenarFormulariosSheet(
    QList<FormularioBuilderData> formularios,
    std::function<QCoro::Task<>(QList<FormularioBuilderData>)> guardarOrden, QWidget* padre)
    : QWidget(padre), _lista(std::move(formularios)), _guardarOrden(std::move(guardarOrden)),
      _rejilla(nullptr), _guardar(nullptr), _anillo(nullptr)
{
    using namespace SistemaDeEnviosInterno;
    // The sheet keeps its own copy of the forms in _lista, and dragging changes only that copy.
    // The screen's order stays as it is until the user saves, so closing the sheet any other way
    // discards the new order.
    setObjectName(u"hojaReordenar"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(16, 26, 16, 0);
    columna->setSpacing(12);
    auto* cabecera = new QHBoxLayout;
    auto* icono = new QLabel(glifo(ordenar));
    icono->setFont(IconoMaterial::fuente(24));
    icono->setStyleSheet(u"color: "_s + Tokens::css(T::acento) + u";"_s);
    cabecera->addWidget(icono);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* titulo = new QLabel(u"Reordenar formularios"_s);
    titulo->setFont(Tokens::fuente(17, 700));
    titulo->setStyleSheet(u"color: "_s + Tokens::css(T::titulo) + u";"_s);
    auto* linea = new QLabel(u"Arrastra para cambiar el orden"_s);
    linea->setFont(Tokens::fuente(13));
    linea->setStyleSheet(u"color: "_s + Tokens::css(T::texto) + u";"_s);
    textos->addWidget(titulo);
    textos->addWidget(linea);
    cabecera->addLayout(textos, 1);
    _guardar = boton(u"Guardar"_s, u"botonGuardarOrden"_s, true);
    _anillo = new AnilloConstructor(22, T::acento);
    _anillo->hide();
    cabecera->addWidget(_anillo);
    cabecera->addWidget(_guardar);
    columna->addLayout(cabecera);
    GridReordenable::Opciones o;
    o.anchoMaximoCelda = 4000;
    o.altoCelda = 56;
    o.espaciado = 8;
    o.margenes = QMarginsF(0, 4, 0, 16);
    _rejilla = new GridReordenable(o, {});
    _rejilla->setObjectName(u"rejillaOrden"_s);
    columna->addWidget(_rejilla, 1);
    connect(_guardar, &QPushButton::clicked, this, [this] { _alGuardar(); });
    // Comes last because it hands the cards to _rejilla, which has to exist by then.
    reconstruir();
}

void ReordenarFormulariosSheet::reconstruir()
{
    using namespace SistemaDeEnviosInterno;
    // actualizar is given a complete set of options, so the measures of the constructor are
    // repeated here; change them in both places.
    GridReordenable::Opciones o;
    o.anchoMaximoCelda = 4000;
    o.altoCelda = 56;
    o.espaciado = 8;
    o.margenes = QMarginsF(0, 4, 0, 16);
    // Cada tarjeta se hace una vez y conserva su identidad; tras un arrastre solo cambia su número.
    QList<GridReordenable::Item> items;
    for (int i = 0; i < _lista.size(); ++i) {
        o.secciones.insert(_lista[i].id, 1);
        // The map is keyed by form id and holds QPointers, so a card destroyed elsewhere reads as
        // null and is made again instead of being used after its end.
        QPointer<QWidget>& hecha = _tarjetas[_lista[i].id];
        if (!hecha) {
            auto* t = new TarjetaOrden(i + 1, SistemaDeEnviosScreen::_nombreVisible(_lista[i]));
            t->setObjectName(u"tarjetaOrden"_s);
            t->setProperty("idFormulario", _lista[i].id);
            hecha = t;
        }
        static_cast<TarjetaOrden*>(hecha.data())->setPosicion(i + 1);
        items << GridReordenable::Item{_lista[i].id, hecha.data()};
    }
    // Arrastrar mueve la tarjeta en la copia de la hoja (quitarla de su sitio y ponerla en el nuevo).
    o.onReordenar = [this](const QStringList& orden) {
        // The grid only reports ids, so the data is looked up in _lista in the new order: from A,
        // B, C, the ids C, A, B give the three forms in that order.
        QList<FormularioBuilderData> nueva;
        for (const auto& id : orden)
            for (const auto& f : std::as_const(_lista))
                if (f.id == id) {
                    nueva << f;
                    break;
                }
        // If an id had no match the new list would be shorter, and accepting it would lose a form,
        // so the old order stays.
        if (nueva.size() != _lista.size())
            return;
        _lista = std::move(nueva);
        // Rebuilding hands the grid new options, this callback among them, so it waits until the
        // callback has returned. With the sheet as context, nothing runs once the sheet is gone.
        QTimer::singleShot(0, this, [this] { reconstruir(); });
    };
    _rejilla->actualizar(std::move(o), std::move(items));
}

QCoro::Task<> ReordenarFormulariosSheet::_alGuardar()
{
    // A second click while the order is being written does nothing; the button also gives way to
    // the spinner.
    if (_guardando)
        co_return;
    _guardando = true;
    _guardar->hide();
    _anillo->show();
    QPointer<ReordenarFormulariosSheet> vivo(this);
    co_await _guardarOrden(_lista);
    // The sheet may have been closed and destroyed during the write, so no member is touched
    // before this check.
    if (!vivo)
        co_return;
    // Closes whether or not the write worked: _guardarOrden on the screen reports a failure and
    // puts the old order back by itself.
    Dialogos::cerrar(this, QVariant(true));
}

void ReordenarFormulariosSheet::paintEvent(QPaintEvent*)
{
    SistemaDeEnviosInterno::pintarHoja(this);
}

// ---------------------------------------------------------------------------------------------------------
// El constructor.

SistemaDeEnviosScreen::SistemaDeEnviosScreen(ConstructorFormulariosRepositorio* repositorio, MarcoCampo marco,
                                             QWidget* padre)
    : QWidget(padre), _nombreCtrl(new QLineEdit), _nuevoCorreoCtrl(new QLineEdit),
      _edicionCorreoCtrl(new QLineEdit), _repositorio(repositorio), _formularios(formulariosIniciales())
{
    // The order of the steps below matters: the starting forms are recorded, the widgets built and
    // the first state shown, and only then does loading begin. The repository must not be null,
    // since its parent is read right away.
    setObjectName(u"sistemaDeEnvios"_s);
    // Un repositorio sin dueño es de la pantalla.
    if (!_repositorio->parent())
        _repositorio->setParent(this);
    // The starting forms count as stored, so leaving before anything is edited asks no question.
    for (const auto& f : std::as_const(_formularios))
        _guardados.insert(f.id, f);
    // Creates the widgets that reconstruir() uses without checking them, so it has to run first.
    construir(marco);
    _nombreCtrl->setText(_actual().nombre);
    reconstruir();
    // Not awaited: the coroutine runs up to its first wait and the constructor goes on, leaving
    // the starting forms on screen until the answer arrives.
    _cargarFormularios();
}

SistemaDeEnviosScreen::~SistemaDeEnviosScreen() = default;

// Falls back to the first form if the selected id is not in the list, so _formularios must never
// be empty: loading replaces it only with a non-empty answer, and deleting the last form adds a
// base one. The reference points into the list, so don't keep it across a wait or a change to the
// list.
FormularioBuilderData& SistemaDeEnviosScreen::_actual()
{
    for (auto& f : _formularios)
        if (f.id == _seleccionadoId)
            return f;
    return _formularios.first();
}

QString SistemaDeEnviosScreen::_nombreVisible(const FormularioBuilderData& formulario)
{
    // A name made only of spaces counts as empty here, just as it does in guardar.
    const QString n = formulario.nombre.trimmed();
    return n.isEmpty() ? u"Sin nombre"_s : n;
}

int SistemaDeEnviosScreen::_totalCampos() const
{
    int n = 0;
    // _actual() exists only in a non-const form; the cast is there to call it, and the form is
    // only read. Informative blocks are left out of the count: two sections of three elements with
    // one block among them give 5.
    const auto& actual = const_cast<SistemaDeEnviosScreen*>(this)->_actual();
    for (const auto& s : actual.secciones)
        for (const auto& e : s.elementos)
            if (e.tipo != ElementoTipo::bloqueInformativo)
                ++n;
    return n;
}

const QList<std::pair<QString, QString>>& SistemaDeEnviosScreen::_ddItems()
{
    QStringList ids;
    for (const auto& f : std::as_const(_formularios))
        ids << f.id;
    // The key is the ids in their order, such as "a,b", so creating, deleting or moving a form
    // makes a new list. _cargarFormularios resets the cache as well, since a load can bring the
    // same ids with other names.
    const QString clave = ids.join(u',');
    if (_ddCache && _ddClave == clave)
        return *_ddCache;
    QList<std::pair<QString, QString>> items;
    for (const auto& f : std::as_const(_formularios))
        items.append({f.id, _nombreVisible(f)});
    _ddCache = std::move(items);
    _ddClave = clave;
    return *_ddCache;
}

// Compares each form in memory with its copy in _guardados, and a form without a copy counts as
// changed. The order of the list is not looked at, because the reorder sheet writes it separately.
bool SistemaDeEnviosScreen::hayCambiosSinGuardar() const
{
    for (const auto& f : _formularios) {
        const auto it = _guardados.constFind(f.id);
        if (it == _guardados.constEnd() || !(*it == f))
            return true;
    }
    return false;
}

// Keeps three records in step for a form loaded or saved: the copy that changes are measured
// against, the mark that guardar sends to detect someone else's write, and the id as taken.
void SistemaDeEnviosScreen::_recordarGuardado(const FormularioBuilderData& formulario,
                                              const QString& actualizadoEn)
{
    _guardados.insert(formulario.id, formulario);
    _actualizadoEn.insert(formulario.id, actualizadoEn);
    _idsTabla.insert(formulario.id);
}

void SistemaDeEnviosScreen::_snackOk(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, SistemaDeEnviosInterno::glifo(Iconos::checkCirculo),
                           QColor::fromRgba(TokensConstructor::mensajeOk));
}

void SistemaDeEnviosScreen::_snackError(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, SistemaDeEnviosInterno::glifo(SistemaDeEnviosInterno::errorIcono),
                           QColor::fromRgba(TokensConstructor::mensajeError));
}

QCoro::Task<> SistemaDeEnviosScreen::_cargarFormularios()
{
    QPointer<SistemaDeEnviosScreen> vivo(this);
    _cargandoFormularios = true;
    // Started before the forms are awaited, so the two reads can overlap instead of running one
    // after the other.
    auto ids = _repositorio->idsEnTabla();
    const auto r = co_await _repositorio->formulariosActivos();
    const auto rIds = co_await std::move(ids);
    if (!vivo)
        co_return;
    // This read may fail without stopping the load; the ids known so far stay in the set.
    if (rIds.ok())
        for (const auto& id : rIds.valor())
            _idsTabla.insert(id);
    if (!r.ok()) {
        qCDebug(registroConstructor).noquote() << u"ERROR CARGANDO FORMULARIOS: "_s + r.error().texto();
    } else if (!r->isEmpty()) {
        // Reached only with at least one form. After an error or an empty answer the starting
        // forms stay, so there is always something to select.
        _formularios.clear();
        _guardados.clear();
        _actualizadoEn.clear();
        for (const auto& c : r.valor()) {
            _formularios << c.datos;
            _recordarGuardado(c.datos, c.actualizadoEn);
        }
        // The earlier selection may not be among the loaded forms, so the first one is selected
        // and the name box follows it.
        _seleccionadoId = _formularios.first().id;
        _nombreCtrl->setText(_formularios.first().nombre);
        _ddCache.reset();
    }
    _cargandoFormularios = false;
    reconstruir();
    co_await _cargarCorreos();
}

QCoro::Task<> SistemaDeEnviosScreen::_cargarCorreos()
{
    QPointer<SistemaDeEnviosScreen> vivo(this);
    // Each load takes the next number. If form A starts load 1 and the user moves to B, which
    // starts load 2, a late answer to load 1 no longer matches and cannot fill B's list with A's
    // recipients.
    const quint64 carga = ++_cargaCorreos;
    const QString formulario = _actual().id;
    _cargandoCorreos = true;
    reconstruir();
    const auto r = co_await _repositorio->destinatarios(formulario);
    // La respuesta de una carga que otra más nueva dejó atrás (otro formulario, otra carga) no cuenta.
    if (!vivo || carga != _cargaCorreos)
        co_return;
    if (!r.ok()) {
        // Only the newest load gets this far, so it alone ends the loading state; one left behind
        // returns earlier and leaves that to its successor.
        qCDebug(registroConstructor).noquote() << u"ERROR CARGANDO DESTINATARIOS: "_s + r.error().texto();
        _cargandoCorreos = false;
        reconstruir();
        _snackError(u"Error al cargar los destinatarios"_s);
        co_return;
    }
    // Replaced only once the answer is good, so after a failure the list stays as it was before
    // the load.
    _correos.clear();
    _correosActivos.clear();
    _correosEliminando.clear();
    _correoEditando.reset();
    for (const auto& fila : r.valor()) {
        // Stored addresses are normalised like typed ones, and rows left empty are dropped. Active
        // addresses also go into _correosActivos, which the rule of keeping one active address
        // counts.
        const QString email = SistemaDeEnviosInterno::normalizar(fila.email);
        if (email.isEmpty())
            continue;
        _correos << email;
        if (fila.activo)
            _correosActivos.insert(email);
    }
    _cargandoCorreos = false;
    reconstruir();
}

// Empties the recipients and both text boxes when the form changes. It must run before
// _cargarCorreos, which keeps the old list until its answer arrives and would show the previous
// form's recipients meanwhile.
void SistemaDeEnviosScreen::_resetCorreos()
{
    _nuevoCorreoCtrl->clear();
    _edicionCorreoCtrl->clear();
    _correoEditando.reset();
    _correos.clear();
    _correosActivos.clear();
    _correosEliminando.clear();
}

void SistemaDeEnviosScreen::cambiarFormulario(const std::optional<QString>& id)
{
    // No id, the id already selected and, below, an id that is not in the list all leave
    // everything untouched, text in progress included.
    if (!id || *id == _seleccionadoId)
        return;
    bool existe = false;
    for (const auto& f : std::as_const(_formularios))
        existe = existe || f.id == *id;
    if (!existe)
        return;
    _seleccionadoId = *id;
    // setText does not emit textEdited, so filling the box is not taken for an edit of the name.
    _nombreCtrl->setText(_actual().nombre);
    _resetCorreos();
    reconstruir();
    _cargarCorreos();
}

QCoro::Task<> SistemaDeEnviosScreen::crearFormulario()
{
    QPointer<SistemaDeEnviosScreen> vivo(this);
    // El id no puede ser el de ninguna fila de la tabla, tampoco de una inactiva: se vuelven a leer los ids
    // (sin respuesta, los de la última lectura).
    const auto r = co_await _repositorio->idsEnTabla();
    if (!vivo)
        co_return;
    if (r.ok())
        for (const auto& id : r.valor())
            _idsTabla.insert(id);
    QList<FormularioBuilderData> ocupados = _formularios;
    // _idUnico takes a list of forms, so each id from the table is wrapped in an otherwise empty
    // form and added to those in memory.
    for (const auto& id : std::as_const(_idsTabla))
        ocupados << FormularioBuilderData(id, {}, {});
    auto nuevo = crearFormularioBase(SistemaDeEnviosFormato::_idUnico(ocupados), u"Nuevo formulario"_s);
    // It gets no entry in _actualizadoEn, which is how guardar knows that it has to be inserted
    // and not updated.
    _formularios << nuevo;
    // Recién creado no tiene nada que perder: pregunta al salir cuando se cambie algo.
    _guardados.insert(nuevo.id, nuevo);
    _seleccionadoId = nuevo.id;
    _nombreCtrl->setText(nuevo.nombre);
    _ddCache.reset();
    _resetCorreos();
    reconstruir();
    // Started without waiting, so the confirmation appears while the recipients are still loading.
    _cargarCorreos();
    _snackOk(u"Formulario creado. Pulsa Guardar para guardarlo."_s);
}

QCoro::Task<bool> SistemaDeEnviosScreen::_dialogo(const QString& mensaje)
{
    TextosConfirmar textos{
        .boton = u"Eliminar"_s, .mensaje = mensaje, .titulo = u"Eliminar formulario"_s, .anchoMaximo = 360};
    co_return co_await confirmar(this, std::move(textos));
}

QCoro::Task<> SistemaDeEnviosScreen::eliminarFormulario()
{
    if (_guardando)
        co_return;
    QPointer<SistemaDeEnviosScreen> vivo(this);
    const QString mensaje = u"¿Seguro que quieres eliminar \""_s + _nombreVisible(_actual()) +
                            u"\"?\nEsta acción no se puede deshacer."_s;
    const bool si = co_await _dialogo(mensaje);
    // The dialog can stay open for a while, so the screen and _guardando are checked again:
    // another write may have begun since the first check.
    if (!vivo || !si || _guardando)
        co_return;
    const QString id = _actual().id;
    // Raised before the write and followed by a rebuild, which disables the form buttons until the
    // answer comes.
    _guardando = true;
    reconstruir();
    const auto r = co_await _repositorio->eliminar(id);
    if (!vivo)
        co_return;
    if (!r.ok()) {
        qCDebug(registroConstructor).noquote() << u"ERROR ELIMINANDO FORMULARIO: "_s + r.error().texto();
        _snackError(u"Error al eliminar el formulario"_s);
    } else {
        _formularios.removeIf([&](const FormularioBuilderData& f) { return f.id == id; });
        _guardados.remove(id);
        _actualizadoEn.remove(id);
        // The id of a deleted form stays taken, so a form created later cannot be given it;
        // guardar tells of an inactive row as a conflict.
        _idsTabla.insert(id);
        // Deleting the last form puts a base one in its place, because _actual() needs at least
        // one. Its id avoids those in _idsTabla, including the one just deleted.
        if (_formularios.isEmpty()) {
            QList<FormularioBuilderData> ocupados;
            for (const auto& i : std::as_const(_idsTabla))
                ocupados << FormularioBuilderData(i, {}, {});
            _formularios << crearFormularioBase(SistemaDeEnviosFormato::_idUnico(ocupados),
                                                u"Nuevo formulario"_s);
            // El de base que queda no es un cambio de nadie.
            _guardados.insert(_formularios.first().id, _formularios.first());
        }
        _seleccionadoId = _formularios.first().id;
        _nombreCtrl->setText(_formularios.first().nombre);
        _ddCache.reset();
        _resetCorreos();
        _guardando = false;
        reconstruir();
        _cargarCorreos();
        _snackOk(u"Formulario eliminado"_s);
    }
    _guardando = false;
    reconstruir();
}

// The inactive row comes first because its advice differs: a new form is needed. Otherwise the
// text adapts to what is known, so without a name it says "Otro administrador" and without a valid
// time it leaves the date out. The time is shown in local time.
QString SistemaDeEnviosScreen::mensajeConflicto(const ConflictoGuardado& c)
{
    if (c.filaInactiva)
        return u"Ese id es de un formulario eliminado: crea un formulario nuevo. Tus cambios siguen aquí."_s;
    const QString quien = c.quien.isEmpty() ? u"Otro administrador"_s : c.quien;
    QString cuando;
    if (c.cuando.isValid()) {
        const QDateTime local = c.cuando.toLocalTime();
        cuando = u" el "_s + local.toString(u"dd/MM/yyyy"_s) + u" a las "_s + local.toString(u"HH:mm"_s);
    }
    return quien + u" guardó este formulario"_s + cuando +
           u" después de que lo abrieras. No se ha guardado; tus cambios siguen aquí."_s;
}

QCoro::Task<> SistemaDeEnviosScreen::guardar()
{
    if (_guardando)
        co_return;
    QPointer<SistemaDeEnviosScreen> vivo(this);
    // A copy is sent, with its name trimmed. The form in memory takes the trimmed name only after
    // the save succeeds, so a failed one leaves the text as typed.
    FormularioBuilderData formulario = _actual();
    const QString nombre = formulario.nombre.trimmed();
    if (nombre.isEmpty()) {
        _snackError(u"Introduce un nombre"_s);
        co_return;
    }
    formulario.nombre = nombre;
    _guardando = true;
    reconstruir();
    // Un formulario cargado se guarda solo si nadie lo cambió desde su carga; uno que no vino de la tabla se
    // inserta, y se rechaza si su id ya tiene fila (también inactiva).
    const auto it = _actualizadoEn.constFind(formulario.id);
    std::optional<QString> cargado;
    // The value is copied out of the map before the wait, since the iterator may not survive
    // changes made to the map in the meantime.
    if (it != _actualizadoEn.constEnd() && !it->isEmpty())
        cargado = *it;
    const auto r = co_await _repositorio->guardar(formulario, cargado);
    if (!vivo)
        co_return;
    if (r.error) {
        qCDebug(registroConstructor).noquote() << u"ERROR GUARDANDO: "_s + r.error->texto();
        _snackError(u"Error al guardar el formulario"_s);
    } else if (r.conflicto) {
        // Neither a conflict nor an error touches _guardados, so the form still counts as changed
        // and can be saved again.
        qCDebug(registroConstructor).noquote() << u"GUARDADO RECHAZADO: "_s + formulario.id;
        _snackError(mensajeConflicto(*r.conflicto));
    } else {
        // El logo que el formulario guardado ya no nombra se borra del cubo (solo uno de su carpeta de
        // logos).
        const QString logoAnterior = _guardados.value(formulario.id).pdfEstilo.logoPath;
        // The closing slash matters: for id "abc_1" the folder is "logos/abc_1/", which does not
        // match a path under "logos/abc_12/".
        if (!logoAnterior.isEmpty() && logoAnterior != formulario.pdfEstilo.logoPath &&
            logoAnterior.startsWith(u"logos/"_s + RutasObjeto::tramo(formulario.id) + u'/'))
            _borrarLogo(logoAnterior);
        // Looked up again by id, because forms may have been added or moved while the save was
        // under way.
        for (auto& f : _formularios)
            if (f.id == formulario.id) {
                f.nombre = nombre;
                _recordarGuardado(f, r.actualizadoEn.value_or(QString()));
            }
        // The user may have moved to another form during the save, and the name box then belongs
        // to that one.
        if (_actual().id == formulario.id)
            _nombreCtrl->setText(nombre);
        _snackOk(u"✓ Formulario guardado correctamente"_s);
    }
    _guardando = false;
    reconstruir();
}

// Takes the path by value because guardar does not wait for it: the coroutine needs its own copy
// after guardar has ended. After the wait it uses nothing of the screen, only the result, so it
// needs no check that the screen is alive. A failure is just logged, as the form itself is already
// saved.
QCoro::Task<> SistemaDeEnviosScreen::_borrarLogo(QString ruta)
{
    QPointer<ConstructorFormulariosRepositorio> repositorio = _repositorio;
    if (!repositorio)
        co_return;
    const auto r = co_await repositorio->borrarLogo(ruta);
    if (!r.ok())
        qCDebug(registroConstructor).noquote()
            << u"Aviso: no se pudo borrar el logo anterior: "_s + r.error().texto();
}

// Stores each keystroke as typed, spaces included, and does not rebuild; trimming is left to
// guardar.
void SistemaDeEnviosScreen::cambiarNombre(const QString& texto)
{
    _actual().nombre = texto;
}

void SistemaDeEnviosScreen::refrescar()
{
    reconstruir();
}

void SistemaDeEnviosScreen::agregarSeccion()
{
    SeccionFormulario s;
    s.id = nuevoId(u"seccion"_s);
    s.titulo = u"Nueva sección"_s;
    _actual().secciones << s;
    reconstruir();
}

void SistemaDeEnviosScreen::eliminarSeccion(const QString& idSeccion)
{
    auto& secciones = _actual().secciones;
    // A form keeps at least one section, so the last one cannot be removed.
    if (secciones.size() == 1) {
        _snackError(u"Debe quedar al menos una sección"_s);
        return;
    }
    secciones.removeIf([&](const SeccionFormulario& s) { return s.id == idSeccion; });
    reconstruir();
}

void SistemaDeEnviosScreen::reordenarSecciones(int anterior, int nuevo)
{
    auto& secciones = _actual().secciones;
    if (anterior < 0 || anterior >= secciones.size())
        return;
    // The section is taken out first, so nuevo counts positions without it: in A, B, C, moving 0
    // to 2 gives B, C, A. The clamp also uses the shortened list, whose size is the last valid
    // place to insert.
    auto s = secciones.takeAt(anterior);
    secciones.insert(std::clamp<qsizetype>(nuevo, 0, secciones.size()), s);
    reconstruir();
}

void SistemaDeEnviosScreen::agregarElemento(const QString& idSeccion, ElementoTipo tipo)
{
    for (auto& s : _actual().secciones) {
        if (s.id != idSeccion)
            continue;
        ElementoFormulario e;
        e.id = nuevoId(u"elemento"_s);
        e.tipo = tipo;
        e.etiqueta = etiquetaInicial(tipo);
        e.ayuda = tipo == ElementoTipo::bloqueInformativo ? u"Texto informativo."_s : QString();
        // Questions start as required and filled in by the issuer; an informative block asks for
        // nothing, so it is not required and starts with a sample text instead.
        e.obligatorio = tipo != ElementoTipo::bloqueInformativo;
        // The same value as the first colour of PaletasConstructor::cabeceras; a row of swatches
        // marks a colour only when it matches exactly.
        e.fondoBloque = 0xFFFFF3CCu;
        // A drop-down starts with two options, so the user has something to edit from the
        // beginning.
        if (tipo == ElementoTipo::desplegable)
            e.opciones = {u"Opción 1"_s, u"Opción 2"_s};
        e.rellenaPor = RellenaPor::emisor;
        s.elementos << e;
        break;
    }
    reconstruir();
}

void SistemaDeEnviosScreen::eliminarElemento(const QString& idSeccion, const QString& idElemento)
{
    for (auto& s : _actual().secciones)
        if (s.id == idSeccion)
            s.elementos.removeIf([&](const ElementoFormulario& e) { return e.id == idElemento; });
    reconstruir();
}

void SistemaDeEnviosScreen::reordenarElementos(const QString& idSeccion, int anterior, int nuevo)
{
    for (auto& s : _actual().secciones) {
        if (s.id != idSeccion || anterior < 0 || anterior >= s.elementos.size())
            continue;
        // Same rule as for sections: the position counts the list without the moved element. An
        // index out of range moves nothing, and the screen is rebuilt all the same.
        auto e = s.elementos.takeAt(anterior);
        s.elementos.insert(std::clamp<qsizetype>(nuevo, 0, s.elementos.size()), e);
    }
    reconstruir();
}

QCoro::Task<> SistemaDeEnviosScreen::selectorIcono(std::optional<IconoMaterial> inicial,
                                                   std::function<void(IconoMaterial)> onSel)
{
    using namespace SistemaDeEnviosInterno;
    QPointer<SistemaDeEnviosScreen> vivo(this);
    auto* hoja = new HojaIconos(inicial);
    const auto valor = co_await Dialogos::mostrar(this, hoja, opcionesHoja(this, 0.75));
    // Closing the sheet without choosing gives no value, or one that is not a number, and the icon
    // then stays as it was.
    if (!vivo || !valor || !valor->canConvert<int>())
        co_return;
    const IconoMaterial icono = IconoMaterial::desdeCodigoGuardado(valor->toInt());
    // A stored code that does not yield a valid icon is dropped here, so onSel only receives valid
    // ones.
    if (icono.valido() && onSel)
        onSel(icono);
}

QCoro::Task<> SistemaDeEnviosScreen::agregarCorreo()
{
    const QString email = SistemaDeEnviosInterno::normalizar(_nuevoCorreoCtrl->text());
    if (email.isEmpty() || _guardando)
        co_return;
    if (!SistemaDeEnviosInterno::emailValido(email)) {
        _snackError(u"Correo no válido"_s);
        co_return;
    }
    if (_correos.contains(email)) {
        _snackError(u"Ese correo ya existe"_s);
        co_return;
    }
    QPointer<SistemaDeEnviosScreen> vivo(this);
    // The id is fixed before the wait, since the user can change forms during it.
    const QString formulario = _actual().id;
    _guardando = true;
    reconstruir();
    const auto r = co_await _repositorio->agregarDestinatario(formulario, email);
    if (!vivo)
        co_return;
    if (r.ok()) {
        // The address was written for the earlier form, so it goes into the visible list only if
        // that form is still selected. New addresses go on top and are active.
        if (_actual().id == formulario) {
            _correos.prepend(email);
            _correosActivos.insert(email);
        }
        _nuevoCorreoCtrl->clear();
        _snackOk(u"Correo añadido"_s);
    } else {
        qCDebug(registroConstructor).noquote() << u"ERROR AÑADIENDO CORREO: "_s + r.error().texto();
        // The typed address stays in its box after a failure, ready for another try.
        _snackError(u"Error al añadir el correo"_s);
    }
    _guardando = false;
    reconstruir();
}

void SistemaDeEnviosScreen::empezarEdicionCorreo(const QString& email)
{
    if (_guardando)
        return;
    _correoEditando = email;
    _edicionCorreoCtrl->setText(email);
    reconstruir();
    // Focus waits for the next turn of the event loop, once the rebuild has placed the box. By
    // then the edit may have been cancelled, hence the check on _correoEditando and on visibility.
    QTimer::singleShot(0, this, [this] {
        if (_correoEditando && _edicionCorreoCtrl->isVisible())
            _edicionCorreoCtrl->setFocus(Qt::OtherFocusReason);
    });
}

void SistemaDeEnviosScreen::cancelarEdicionCorreo()
{
    _correoEditando.reset();
    _edicionCorreoCtrl->clear();
    reconstruir();
}

// The address is taken by value: the coroutine keeps its own copy, so it does not depend on the
// caller's string lasting beyond the first wait.
QCoro::Task<> SistemaDeEnviosScreen::guardarEdicionCorreo(QString anterior)
{
    if (_guardando)
        co_return;
    const QString email = SistemaDeEnviosInterno::normalizar(_edicionCorreoCtrl->text());
    // An empty box or an unchanged address ends the edit without writing. The second case has to
    // come before the duplicate check, which would find the address itself in the list.
    if (email.isEmpty() || email == anterior) {
        cancelarEdicionCorreo();
        co_return;
    }
    if (!SistemaDeEnviosInterno::emailValido(email)) {
        _snackError(u"Correo no válido"_s);
        co_return;
    }
    if (_correos.contains(email)) {
        _snackError(u"Ese correo ya existe"_s);
        co_return;
    }
    QPointer<SistemaDeEnviosScreen> vivo(this);
    // Remembered before the write, so the new address is sent with the state of the old one: an
    // inactive recipient stays inactive after a correction.
    const bool activo = _correosActivos.contains(anterior);
    const QString formulario = _actual().id;
    _guardando = true;
    reconstruir();
    const auto r = co_await _repositorio->cambiarDestinatario(formulario, anterior, email, activo);
    if (!vivo)
        co_return;
    if (r.ok()) {
        const auto i = _correos.indexOf(anterior);
        // Replaced at its own index, so the corrected address keeps its place in the list.
        if (i >= 0)
            _correos[i] = email;
        _correosActivos.remove(anterior);
        if (activo)
            _correosActivos.insert(email);
        _correoEditando.reset();
        _edicionCorreoCtrl->clear();
        _snackOk(u"Correo actualizado"_s);
    } else {
        qCDebug(registroConstructor).noquote() << u"ERROR EDITANDO CORREO: "_s + r.error().texto();
        // The edit stays open after a failure, with the text as typed.
        _snackError(u"Error al editar el correo"_s);
    }
    _guardando = false;
    reconstruir();
}

QCoro::Task<> SistemaDeEnviosScreen::cambiarActivo(QString email, bool activo)
{
    if (_guardando)
        co_return;
    // Only switching off the single active address is refused. With two active, either can be
    // switched off, and switching one on is always allowed.
    if (!activo && _correosActivos.size() == 1 && _correosActivos.contains(email)) {
        _snackError(u"Debe quedar al menos un correo activo"_s);
        // Nothing changed in the sets, but the rebuild passes them to the tab again so that it
        // shows the address as still active.
        reconstruir();
        co_return;
    }
    QPointer<SistemaDeEnviosScreen> vivo(this);
    _guardando = true;
    reconstruir();
    const auto r = co_await _repositorio->cambiarActivo(_actual().id, email, activo);
    if (!vivo)
        co_return;
    if (r.ok()) {
        // The set changes only after the repository accepts, so a failure needs nothing undone;
        // the rebuild at the end shows the earlier state.
        if (activo)
            _correosActivos.insert(email);
        else
            _correosActivos.remove(email);
    } else {
        qCDebug(registroConstructor).noquote() << u"ERROR ACTUALIZANDO CORREO: "_s + r.error().texto();
        _snackError(u"Error al actualizar el correo"_s);
    }
    _guardando = false;
    reconstruir();
}

QCoro::Task<> SistemaDeEnviosScreen::eliminarCorreo(QString email)
{
    if (_guardando)
        co_return;
    // Borrar el único activo dejaría un formulario que no avisa a nadie, como desactivarlo.
    if (_correosActivos.size() == 1 && _correosActivos.contains(email)) {
        _snackError(u"Debe quedar al menos un correo activo"_s);
        co_return;
    }
    QPointer<SistemaDeEnviosScreen> vivo(this);
    const QString formulario = _actual().id;
    _guardando = true;
    // While the address is in this set the tab receives it as being deleted, though it is still in
    // _correos; it leaves the list only when the repository confirms.
    _correosEliminando.insert(email);
    // An edit of the row being deleted is closed, or it could go on over an address that is about
    // to disappear.
    if (_correoEditando == email) {
        _correoEditando.reset();
        _edicionCorreoCtrl->clear();
    }
    reconstruir();
    // La fila se funde antes de que salga la escritura.
    co_await Reloj::actual().esperar(esperaBorrado);
    // There are two waits, the pause and the write, and the screen can vanish during either, so
    // each has its own check.
    if (!vivo)
        co_return;
    const auto r = co_await _repositorio->borrarDestinatario(formulario, email);
    if (!vivo)
        co_return;
    if (r.ok()) {
        _correos.removeAll(email);
        _correosActivos.remove(email);
        _correosEliminando.remove(email);
        _snackOk(u"Correo eliminado"_s);
    } else {
        qCDebug(registroConstructor).noquote() << u"ERROR ELIMINANDO CORREO: "_s + r.error().texto();
        // Taking it out of the set is enough to bring the row back, since the address never left
        // _correos.
        _correosEliminando.remove(email);
        _snackError(u"Error al eliminar el correo"_s);
    }
    _guardando = false;
    reconstruir();
}

QCoro::Task<> SistemaDeEnviosScreen::mostrarReordenacion()
{
    using namespace SistemaDeEnviosInterno;
    QPointer<SistemaDeEnviosScreen> vivo(this);
    // La hoja guarda con el constructor mientras viva; sin él, no hay nada que esperar.
    auto* hoja = new ReordenarFormulariosSheet(_formularios, [vivo](QList<FormularioBuilderData> lista) {
        return vivo ? vivo->_guardarOrden(std::move(lista)) : nadaQueEsperar();
    });
    co_await Dialogos::mostrar(this, hoja, opcionesHoja(this, 0.65));
}

QCoro::Task<> SistemaDeEnviosScreen::_guardarOrden(QList<FormularioBuilderData> lista)
{
    QPointer<SistemaDeEnviosScreen> vivo(this);
    // La lista de la hoja es una copia de cuando se abrió: se toman de ella el orden y, de la memoria, lo
    // que se editó mientras tanto.
    QList<FormularioBuilderData> anterior = _formularios;
    // With A, B, C in memory and C, A from the sheet, the result is C, A, B: the sheet's order
    // first, then any form the sheet did not know, such as one created while it was open. A form
    // deleted in the meantime is left out.
    QList<FormularioBuilderData> nueva;
    QStringList ids;
    for (const auto& f : lista)
        for (const auto& actual : std::as_const(_formularios))
            if (actual.id == f.id) {
                nueva << actual;
                ids << f.id;
                break;
            }
    for (const auto& actual : std::as_const(_formularios))
        if (!ids.contains(actual.id)) {
            nueva << actual;
            ids << actual.id;
        }
    // Shown before the write is confirmed, so the new order is visible at once. The selection is
    // kept by id and does not move with the positions.
    _formularios = nueva;
    _ddCache.reset();
    reconstruir();
    const auto r = co_await _repositorio->ordenar(ids);
    if (!vivo)
        co_return;
    if (!r.ok()) {
        qCDebug(registroConstructor).noquote()
            << u"ERROR GUARDANDO ORDEN FORMULARIOS: "_s + r.error().texto();
        // Nada se escribió: vuelve el orden de antes (con lo editado mientras tanto).
        QList<FormularioBuilderData> vuelta;
        for (const auto& f : std::as_const(anterior))
            for (const auto& actual : std::as_const(_formularios))
                if (actual.id == f.id) {
                    vuelta << actual;
                    break;
                }
        _formularios = vuelta;
        _ddCache.reset();
        reconstruir();
        _snackError(u"Error al guardar el orden"_s);
    }
}

// The answer is true if the user may leave: straight away when nothing is unsaved, otherwise as
// the dialog decides. It saves nothing itself.
QCoro::Task<bool> SistemaDeEnviosScreen::confirmarSalida()
{
    if (!hayCambiosSinGuardar())
        co_return true;
    TextosConfirmar textos{.boton = u"Salir sin guardar"_s,
                           .mensaje =
                               u"Hay cambios sin guardar en los formularios. Si sales ahora, se perderán."_s,
                           .titulo = u"¿Salir sin guardar?"_s,
                           .icono = Iconos::errorContorno,
                           .anchoMaximo = 360};
    co_return co_await confirmar(this, std::move(textos));
}

void SistemaDeEnviosScreen::construir(const MarcoCampo& marco)
{
    using namespace SistemaDeEnviosInterno;
    // Everything hangs from this inner widget, which resizeEvent centres and limits in width,
    // while the screen paints the background around it.
    _contenido = new QWidget(this);
    _contenido->setObjectName(u"contenidoConstructor"_s);
    auto* columna = new QVBoxLayout(_contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* franja = new QWidget;
    franja->setObjectName(u"franjaPestanas"_s);
    franja->setAttribute(Qt::WA_StyledBackground);
    franja->setStyleSheet(u"#franjaPestanas { background: "_s + Tokens::css(T::blanco) + u"; }"_s);
    auto* enFranja = new QHBoxLayout(franja);
    enFranja->setContentsMargins(8, 0, 8, 0);
    _barra = new QTabBar;
    _barra->setObjectName(u"pestanasConstructor"_s);
    _barra->setExpanding(true);
    _barra->setDrawBase(false);
    _barra->setIconSize(QSize(18, 18));
    // The order of these tabs must match the order in which the pages are added to _paginas,
    // because the bar's index selects the page directly. Positions 1 and 2 are also used to place
    // the counters, here and in reconstruir.
    _barra->addTab(iconoDe(Iconos::ajustes, 18, T::acento), u"Formulario"_s);
    _barra->addTab(iconoDe(disposicion, 18, T::acento), u"Campos"_s);
    _barra->addTab(iconoDe(arroba, 18, T::acento), u"Destinatarios"_s);
    _barra->setStyleSheet(u"QTabBar::tab { height: 46px; padding: 0 18px; color: "_s + Tokens::css(T::texto) +
                          u"; border: none; border-bottom: 3px solid transparent; font-weight: 600; }"
                          u" QTabBar::tab:selected { color: "_s +
                          Tokens::css(T::acento) + u"; border-bottom: 3px solid "_s + Tokens::css(T::acento) +
                          u"; }"_s);
    _pildoraCampos = pildora(nullptr);
    _pildoraCampos->setObjectName(u"pildoraCampos"_s);
    _pildoraCorreos = pildora(nullptr);
    _pildoraCorreos->setObjectName(u"pildoraCorreos"_s);
    // The counters are created without a parent; the bar adopts them here.
    _barra->setTabButton(1, QTabBar::RightSide, _pildoraCampos);
    _barra->setTabButton(2, QTabBar::RightSide, _pildoraCorreos);
    enFranja->addWidget(_barra);
    columna->addWidget(franja);

    _paginas = new QStackedWidget;
    // La pestaña del formulario: el desplegable, el nombre y los botones son del constructor, que los
    // mantiene.
    _desplegable = new QComboBox;
    _desplegable->setObjectName(u"desplegableFormularios"_s);
    _desplegable->setMinimumHeight(40);
    _botonNuevo = boton(u"Nuevo"_s, u"botonNuevoFormulario"_s, false);
    _botonGuardar = boton(u"Guardar"_s, u"botonGuardarFormulario"_s, true);
    _botonEliminar = boton(u"Eliminar"_s, u"botonEliminarFormulario"_s, false);
    _nombreCtrl->setObjectName(u"nombreFormulario"_s);
    _nombreCtrl->setMinimumHeight(40);
    _nombreCtrl->setStyleSheet(u"QLineEdit { background: "_s + Tokens::css(T::blanco) +
                               u"; border: 1px solid "_s + Tokens::css(T::bordeControl) +
                               u"; border-radius: 10px; padding: 0 10px; }"_s);
    // The tab receives widgets that the screen goes on handling, plus functions to reach its data.
    // actual is a function and not a fixed reference because the selected form and the list itself
    // change over time.
    _tabFormulario = new TabFormulario(EntradasTabFormulario{
        .desplegable = _desplegable,
        .nombreCtrl = _nombreCtrl,
        .guardar = _botonGuardar,
        .nuevo = _botonNuevo,
        .eliminar = _botonEliminar,
        .actual = [this]() -> FormularioBuilderData& { return _actual(); },
        .refrescar = [this] { refrescar(); },
        .repositorio = _repositorio,
    });
    _paginas->addWidget(_tabFormulario);
    _tabCampos = new TabCampos(OperacionesCampos{
        .actual = [this]() -> FormularioBuilderData& { return _actual(); },
        .agregarSeccion = [this] { agregarSeccion(); },
        .eliminarSeccion = [this](const QString& s) { eliminarSeccion(s); },
        .reordenarSecciones = [this](int a, int n) { reordenarSecciones(a, n); },
        .agregarElemento = [this](const QString& s, ElementoTipo t) { agregarElemento(s, t); },
        .eliminarElemento = [this](const QString& s, const QString& e) { eliminarElemento(s, e); },
        .reordenarElementos = [this](const QString& s, int a, int n) { reordenarElementos(s, a, n); },
        .selectorIcono =
            [this](std::optional<IconoMaterial> inicial, std::function<void(IconoMaterial)> onSel) {
                selectorIcono(inicial, std::move(onSel));
            },
        .refrescar = [this] { refrescar(); },
    });
    _paginas->addWidget(_tabCampos);
    constexpr IconoMaterial iconoCorreo{0xe0be};
    const QString etiquetaCorreo = u"Añadir correo destinatario"_s;
    // The caller can supply its own frame for the address box. If there is no function, or it
    // returns null, the plain line edit is used with a placeholder and an icon.
    QWidget* campoAnadir = marco ? marco(_nuevoCorreoCtrl, etiquetaCorreo, iconoCorreo) : nullptr;
    if (!campoAnadir) {
        _nuevoCorreoCtrl->setPlaceholderText(etiquetaCorreo);
        _nuevoCorreoCtrl->addAction(iconoDe(iconoCorreo, 18, T::tenue), QLineEdit::LeadingPosition);
        campoAnadir = _nuevoCorreoCtrl;
    }
    _tabDestinatarios = new TabDestinatarios(
        campoAnadir, _edicionCorreoCtrl,
        OperacionesDestinatarios{
            .agregarCorreo = [this] { agregarCorreo(); },
            .eliminarCorreo = [this](const QString& e) { eliminarCorreo(e); },
            .cambiarActivo = [this](const QString& e, bool a) { cambiarActivo(e, a); },
            .guardarEdicionCorreo = [this](const QString& e) { guardarEdicionCorreo(e); },
            .empezarEdicionCorreo = [this](const QString& e) { empezarEdicionCorreo(e); },
            .cancelarEdicionCorreo = [this] { cancelarEdicionCorreo(); },
        });
    _paginas->addWidget(_tabDestinatarios);
    columna->addWidget(_paginas, 1);

    connect(_barra, &QTabBar::currentChanged, _paginas, &QStackedWidget::setCurrentIndex);
    // textEdited fires only when the user types. With textChanged, each setText made on changing
    // forms would come back as an edit of the name.
    connect(_nombreCtrl, &QLineEdit::textEdited, this, [this](const QString& t) { cambiarNombre(t); });
    // activated fires only on a choice by the user, so the index set in reconstruir does not
    // change the form again.
    connect(_desplegable, &QComboBox::activated, this,
            [this](int i) { cambiarFormulario(_desplegable->itemData(i).toString()); });
    connect(_botonNuevo, &QPushButton::clicked, this, [this] { crearFormulario(); });
    connect(_botonGuardar, &QPushButton::clicked, this, [this] { guardar(); });
    connect(_botonEliminar, &QPushButton::clicked, this, [this] { eliminarFormulario(); });
}

// The single place where state reaches the widgets. It may be called at any time after construir
// and as often as needed, so operations change their data first and call it afterwards, twice if
// they show a wait in between.
void SistemaDeEnviosScreen::reconstruir()
{
    const int campos = _totalCampos();
    // Una píldora que cambia de ancho (9 → 10) vuelve a ponerse en su pestaña: la barra solo mide sus
    // botones al ponerlos.
    const auto ponerPildora = [this](int pestana, QLabel* pildora, const QString& texto) {
        if (pildora->text() == texto)
            return;
        const QSize antes = pildora->sizeHint();
        pildora->setText(texto);
        if (pildora->sizeHint() != antes) {
            pildora->resize(pildora->sizeHint());
            _barra->setTabButton(pestana, QTabBar::RightSide, nullptr);
            _barra->setTabButton(pestana, QTabBar::RightSide, pildora);
        }
    };
    ponerPildora(1, _pildoraCampos, QString::number(campos));
    ponerPildora(2, _pildoraCorreos, QString::number(_correos.size()));
    // Must come after ponerPildora: putting the counter back as a tab button shows it, even if it
    // has no recipients to count.
    _pildoraCorreos->setVisible(!_correos.isEmpty());
    {
        // Clearing and refilling moves the current index several times; with signals blocked,
        // nobody sees those passing values.
        const QSignalBlocker bloqueo(_desplegable);
        const auto& items = _ddItems();
        // The list is refilled only if some id or name differs from what the box already has, so
        // an ordinary rebuild leaves its items alone.
        bool iguales = _desplegable->count() == items.size();
        for (int i = 0; iguales && i < items.size(); ++i)
            iguales = _desplegable->itemData(i).toString() == items[i].first &&
                      _desplegable->itemText(i) == items[i].second;
        if (!iguales) {
            _desplegable->clear();
            for (const auto& [id, nombre] : items)
                _desplegable->addItem(SistemaDeEnviosInterno::iconoDe(SistemaDeEnviosInterno::formularioIcono,
                                                                      18, TokensConstructor::acento),
                                      nombre, id);
        }
        // Found by id and not by position, so it is right after a reorder as well.
        _desplegable->setCurrentIndex(_desplegable->findData(_actual().id));
    }
    _desplegable->setEnabled(!_guardando);
    _botonNuevo->setEnabled(!_guardando);
    _botonEliminar->setEnabled(!_guardando);
    _botonGuardar->setEnabled(!_guardando);
    _botonGuardar->setText(_guardando ? u"Guardando…"_s : u"Guardar"_s);
    _tabFormulario->actualizar();
    _tabCampos->actualizar();
    // The tab gets the recipient state as a whole, busy flags included, so it can draw each row
    // without asking the screen.
    _tabDestinatarios->actualizar(DatosDestinatarios{.correos = _correos,
                                                     .activos = _correosActivos,
                                                     .eliminando = _correosEliminando,
                                                     .editando = _correoEditando,
                                                     .cargando = _cargandoCorreos,
                                                     .guardando = _guardando});
    emit cambiado();
}

void SistemaDeEnviosScreen::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    const int ancho = std::min(width(), anchoMaximo);
    // Centres the content and leaves the rest as equal margins: a screen 300 wider than
    // anchoMaximo has 150 on each side, and a narrower one gives it the full width.
    _contenido->setGeometry((width() - ancho) / 2, 0, ancho, height());
}

void SistemaDeEnviosScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(TokensConstructor::fondoPagina));
}
