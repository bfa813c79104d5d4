/*
 * Shows the version history as a card and runs the actions on each version: reading its notes,
 * attaching, viewing, exporting or removing its manual, and deleting it. What is on screen is
 * rebuilt by _dibujar from _versiones, _filtro, _error, _cargando and _ocupadas, so code here
 * changes that state first and then redraws. Data comes in through recargar, started by the
 * constructor and again by each shared change signal; a successful write raises that signal in the
 * repository, so the actions do not edit _versiones themselves. The actions are coroutines that
 * may outlive the card, which is why they hold a QPointer to it and test it after waiting.
 */
#include "HistorialVersiones.h"

#include "ManualesVersion.h"
#include "ReglasActualizaciones.h"
#include "TokensActualizaciones.h"

#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Marco/EtiquetaAcortada.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace TA = TokensActualizaciones;

namespace HistorialVersionesInternoUi {

// Chip del filtro del historial: relleno rojo con letra blanca si está elegido, gris claro con letra gris si
// no; el paso de uno a otro se anima.
class ChipFiltroHistorial final : public QPushButton
{
public:
    ChipFiltroHistorial(const QString& texto, QWidget* padre)
        : QPushButton(texto, padre), _elegido(new Animacion(HistorialVersiones::duracionChips, this))
    {
        setFlat(true);
        // An animation step only asks for a repaint; paintEvent then reads the current value, so
        // the drawing has no other state to keep in step.
        connect(_elegido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    // _destino is the logical state and _elegido the position being drawn, between 0 and 1. The
    // early return matters because _dibujar calls this for each chip on every redraw: an unchanged
    // chip must not restart its animation.
    void setElegido(bool si)
    {
        if (si == _destino)
            return;
        _destino = si;
        // A dynamic property, so the state can be read through a plain QPushButton pointer, which
        // is what chip() hands out.
        setProperty("elegido", si);
        // Antes de verse (o con «Reducir movimiento»), sin animar.
        if (isVisible() && !Movimiento::instancia().animacionesDesactivadas())
            _elegido->animarHasta(si ? 1.0 : 0.0);
        else
            _elegido->setValor(si ? 1.0 : 0.0);
    }
    // 24 px of width beyond the text leaves 12 px on each side, as paintEvent centres it. The size
    // depends on the font, so it follows a later setFont.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 24, 26}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The same t drives fill and letter, so both cross over together: 0 is the unchosen look,
        // 1 the chosen one and 0.5 halfway.
        const double t = _elegido->valor();
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::mezclar(TA::fondoCampo, TA::acento, t));
        // The half-pixel inset keeps the antialiased edge inside the widget. At the hinted height
        // of 26 the shape is 25 px tall, so a radius of 12 makes the ends almost semicircular.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(r, 12, 12);
        p.setPen(Tokens::mezclar(TA::leyenda, Tokens::blanco, t));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    Animacion* _elegido;
    bool _destino = false;
};

// Gives the #rrggbb form that the style sheets here are built with. The alpha part is dropped, so
// a translucent colour would come out opaque.
QString hex(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexRgb);
}

// Anchos fijos de las columnas; las notas se reparten el resto (3 y 2 partes).
constexpr int anchoVersion = 92;
constexpr int anchoCanal = 92;
constexpr int anchoFecha = 150;
constexpr int hueco = 16;
constexpr int anchoManual = 210;
constexpr int anchoAcciones = 52;

// A width of 0 means no fixed width: the cell is then sized by the stretch factors or by the width
// that columnas sets.
QLabel* celda(const QString& texto, int ancho, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(13));
    if (ancho > 0)
        l->setFixedWidth(ancho);
    return l;
}

// The header and the rows both go through here, which is what keeps their columns aligned. With
// the table at its minimum of 940 px, the side margins take 24, the fixed columns 92 + 92 + 150 +
// 210 + 52 = 596 and the two gaps 32. At most 288 px remain, less the layout's own spacing, for
// the two notes columns to share 3 to 2.
void columnas(QHBoxLayout* capa, QWidget* version, QWidget* canal, QWidget* fecha, QWidget* notas,
              QWidget* notasAdmin, QWidget* manual, QWidget* acciones)
{
    capa->addWidget(version);
    capa->addWidget(canal);
    capa->addWidget(fecha);
    capa->addWidget(notas, 3);
    capa->addSpacing(hueco);
    capa->addWidget(notasAdmin, 2);
    capa->addSpacing(hueco);
    manual->setFixedWidth(anchoManual);
    capa->addWidget(manual);
    acciones->setFixedWidth(anchoAcciones);
    capa->addWidget(acciones);
}

} // namespace HistorialVersionesInternoUi

HistorialVersiones::HistorialVersiones(ClienteBackend* cliente, QWidget* padre)
    : QWidget(padre), _repo(cliente)
{
    using namespace HistorialVersionesInternoUi;
    setObjectName(u"historialVersiones"_s);
    // A QWidget subclass does not paint a style sheet background or border without this attribute.
    // The rule below selects by object name, so the border is not repeated on the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#historialVersiones{background:%1;border:1px solid %2;border-radius:14px}"_s.arg(
        hex(TA::tarjeta), hex(TA::bordeTarjeta)));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(18, 16, 18, 16);
    capa->setSpacing(8);
    auto* cabecera = new QHBoxLayout;
    auto* titulo =
        new QLabel(u"<span style='font-family:\"Material Icons Round\";font-size:18px'>\ue889</span>"
                   "&nbsp;<b style='font-size:15px'>Historial de versiones</b>"_s,
                   this);
    titulo->setFont(Tokens::fuente(15));
    cabecera->addWidget(titulo);
    _cuenta = new QLabel(this);
    _cuenta->setObjectName(u"cuentaHistorial"_s);
    _cuenta->setFont(Tokens::fuente(13));
    _cuenta->setStyleSheet(u"color:%1"_s.arg(hex(TA::leyenda)));
    cabecera->addWidget(_cuenta);
    cabecera->addStretch(1);
    // Each label is paired with the channel it filters by, and no value means no filter. _dibujar
    // finds the chosen chip by lowercasing its label, so a label must lowercase to exactly its
    // channel: "Beta" to "beta".
    const std::vector<std::pair<QString, std::optional<QString>>> chips{
        {u"Todas"_s, std::nullopt}, {u"Estable"_s, u"estable"_s}, {u"Beta"_s, u"beta"_s}};
    for (const auto& [texto, valor] : chips) {
        auto* b = new HistorialVersionesInternoUi::ChipFiltroHistorial(texto, this);
        b->setObjectName(u"chip"_s + texto);
        b->setFont(Tokens::fuente(13));
        b->setCursor(Qt::PointingHandCursor);
        // The handler needs its own copy, since chips is local to the constructor and the click
        // comes long after it has ended.
        const std::optional<QString> v = valor;
        connect(b, &QPushButton::clicked, this, [this, v] { filtrar(v); });
        cabecera->addWidget(b);
        _chips.push_back(b);
    }
    capa->addLayout(cabecera);
    auto* explicacion = new QLabel(
        u"Cada vez que se guarda un canal, su versión queda aquí con sus notas y el manual adjunto."_s, this);
    explicacion->setFont(Tokens::fuente(12));
    explicacion->setStyleSheet(u"color:%1"_s.arg(hex(TA::leyenda)));
    explicacion->setWordWrap(true);
    capa->addWidget(explicacion);
    _cuerpo = new QVBoxLayout;
    capa->addLayout(_cuerpo);
    // The task that recargar returns is dropped here, but the coroutine keeps running; the
    // QPointer inside it covers a card destroyed meanwhile. Using this as context ends the
    // connection along with the card.
    connect(&HistorialVersionesRepositorio::cambios(), &CambiosHistorial::cambiado, this,
            [this] { recargar(); });
    // Draws once before loading: _cargando starts as true, so the progress bar is in place while
    // the first listing is awaited. _cuerpo, _cuenta and the chips must exist by now, because
    // _dibujar uses them all.
    _dibujar();
    recargar();
}

// Matches the exact visible label, capitals included, and gives nullptr when no chip has it.
QPushButton* HistorialVersiones::chip(const QString& texto) const
{
    for (auto* b : _chips)
        if (b->text() == texto)
            return b;
    return nullptr;
}

// Returns copies, so the result stays valid if a reload replaces _versiones. The channel
// comparison is exact and the order of _versiones is kept.
std::vector<VersionPublicada> HistorialVersiones::visibles() const
{
    std::vector<VersionPublicada> r;
    for (const auto& v : _versiones)
        if (!_filtro || v.canal == *_filtro)
            r.push_back(v);
    return r;
}

// Filtering works on the versions already loaded: it redraws and asks the server for nothing.
void HistorialVersiones::filtrar(std::optional<QString> canal)
{
    _filtro = std::move(canal);
    _dibujar();
}

// Without a manual the list has four items (notes, attach, separator, delete); with one it has
// five, as "Quitar el manual" is added and attaching becomes changing. _menu picks the action by
// comparing these texts, so a reworded entry must be changed there too.
QStringList HistorialVersiones::entradasMenu(const VersionPublicada& v)
{
    QStringList r{u"Ver las notas enteras"_s, v.manualNombre ? u"Cambiar el manual"_s : u"Adjuntar manual"_s};
    if (v.manualNombre)
        r << u"Quitar el manual"_s;
    r << QString() << u"Borrar del historial"_s;
    return r;
}

// Gives nullptr for an id that is not drawn, for instance one hidden by the filter. The pointer is
// good only until the next _dibujar, which discards the rows.
QWidget* HistorialVersiones::fila(qint64 id) const
{
    return _filas.value(id);
}

// Does not set _cargando back to true, so during later reloads the current rows stay on screen
// instead of giving way to the progress bar.
QCoro::Task<> HistorialVersiones::recargar()
{
    // Destroying the card does not stop the coroutine, so no member may be touched after the wait
    // until vivo has been tested.
    QPointer<HistorialVersiones> vivo(this);
    auto r = co_await _repo.listar();
    if (!vivo)
        co_return;
    if (r.ok()) {
        // A good answer also clears an earlier error. A failed one leaves _versiones as it was,
        // but _dibujar looks at _error first, so the message is shown instead of the old rows.
        _versiones = std::move(r).valor();
        _error.reset();
    } else {
        _error = r.error().texto();
    }
    _cargando = false;
    _dibujar();
}

// Empties the body and fills it with exactly one of four contents, tested in this order: loading,
// error, empty list, table. The order matters because the list is also empty while loading and may
// be stale after an error.
void HistorialVersiones::_dibujar()
{
    using namespace HistorialVersionesInternoUi;
    for (auto* b : _chips) {
        const bool elegido =
            (b->text() == u"Todas"_s && !_filtro) || (_filtro && b->text().toLower() == *_filtro);
        static_cast<ChipFiltroHistorial*>(b)->setElegido(elegido);
    }
    // Lo viejo se va después (un botón suyo puede estar emitiendo su pulsación).
    while (QLayoutItem* item = _cuerpo->takeAt(0)) {
        // Deletion waits for the event loop, so the widget is hidden now; otherwise it would stay
        // visible over the new content until then. Deleting the scroll area takes its table and
        // rows with it.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item, which does not own its widget, so the two are
        // released separately.
        delete item;
    }
    // These pointers refer to widgets now due for deletion, so they are cleared before anything
    // new is built.
    _filas.clear();
    _tabla = nullptr;
    const auto lista = visibles();
    // Counts the versions that pass the filter, not all those loaded, and stays blank while
    // loading or after an error rather than showing a misleading 0.
    _cuenta->setText(!_cargando && !_error ? QString::number(lista.size()) : QString());
    if (_cargando) {
        auto* barra = new QProgressBar(this);
        // A range of 0 to 0 makes the bar a busy indicator with no percentage.
        barra->setRange(0, 0);
        barra->setTextVisible(false);
        barra->setFixedHeight(4);
        _cuerpo->addWidget(barra);
    } else if (_error) {
        auto* l = new QLabel(u"No se pudo cargar el historial: "_s + *_error, this);
        l->setFont(Tokens::fuente(13));
        l->setStyleSheet(u"color:%1"_s.arg(hex(TA::error)));
        l->setWordWrap(true);
        _cuerpo->addWidget(l);
    } else if (lista.empty()) {
        auto* l = new QLabel(u"Todavía no hay versiones en el historial."_s, this);
        l->setFont(Tokens::fuente(13));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(u"color:%1;padding:18px"_s.arg(hex(TA::leyenda)));
        _cuerpo->addWidget(l);
    } else {
        auto* desplazable = new QScrollArea(this);
        desplazable->setFrameShape(QFrame::NoFrame);
        // The table widens with the card, and its minimum width makes it scroll sideways on a
        // narrower one. Vertically it never scrolls: the bar is off and the height is fixed below
        // to fit the rows.
        desplazable->setWidgetResizable(true);
        desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _tabla = new QWidget;
        _tabla->setObjectName(u"tablaHistorial"_s);
        _tabla->setMinimumWidth(anchoMinimoTabla);
        auto* capa = new QVBoxLayout(_tabla);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(0);
        auto* cab = new QWidget(_tabla);
        cab->setAttribute(Qt::WA_StyledBackground);
        cab->setStyleSheet(u"background:%1;color:%2"_s.arg(hex(TA::franjaCabecera), hex(TA::leyenda)));
        auto* capaCab = new QHBoxLayout(cab);
        capaCab->setContentsMargins(12, 6, 12, 6);
        columnas(capaCab, celda(u"VERSIÓN"_s, anchoVersion, cab), celda(u"CANAL"_s, anchoCanal, cab),
                 celda(u"PUBLICADA"_s, anchoFecha, cab), celda(u"NOTAS DE LA VERSIÓN"_s, 0, cab),
                 celda(u"NOTAS PARA ADMINISTRADORES"_s, 0, cab), celda(u"MANUAL"_s, 0, cab),
                 celda({}, 0, cab));
        // Los títulos de las columnas, pequeños y en seminegrita.
        for (QLabel* t : cab->findChildren<QLabel*>())
            t->setFont(Tokens::fuente(10, 600));
        capa->addWidget(cab);
        for (std::size_t i = 0; i < lista.size(); ++i) {
            // The last row is told so that it leaves out its bottom border: with 3 versions that
            // is i = 2, as 2 + 1 == 3.
            QWidget* f = _fila(lista[i], i + 1 == lista.size());
            _filas.insert(lista[i].id, f);
            capa->addWidget(f);
        }
        // The scroll area takes ownership of the table, which was created without a parent. The
        // layout and rows go in first because the size hint read next is computed from them; the
        // 14 px added leave space for the horizontal scroll bar.
        desplazable->setWidget(_tabla);
        desplazable->setFixedHeight(_tabla->sizeHint().height() + 14);
        _cuerpo->addWidget(desplazable);
    }
    // Sent after every redraw, whichever content was drawn, once tabla() and fila() give the new
    // widgets.
    emit dibujado();
}

// v refers to an element of a list local to _dibujar, so the click handlers below capture it by
// value; a reference would dangle as soon as the drawing ended.
QWidget* HistorialVersiones::_fila(const VersionPublicada& v, bool ultima)
{
    using namespace HistorialVersionesInternoUi;
    auto* f = new QWidget(_tabla);
    f->setObjectName(u"filaVersion"_s);
    f->setAttribute(Qt::WA_StyledBackground);
    f->setAttribute(Qt::WA_Hover);
    // The inner arg is resolved before the outer one, so its %1 takes the border colour and does
    // not clash with the outer %1. The hover rule relies on the WA_Hover attribute set above.
    f->setStyleSheet(u"#filaVersion{background:white;%1}#filaVersion:hover{background:%2}"_s.arg(
        ultima ? QString() : u"border-bottom:1px solid %1;"_s.arg(hex(TA::bordeTarjeta)),
        hex(TA::filaEncima)));
    auto* capa = new QHBoxLayout(f);
    capa->setContentsMargins(12, 8, 12, 8);
    // The version is placed inside HTML, so it is escaped: a "<" in it would otherwise be taken as
    // the start of a tag.
    auto* version = celda(u"<b>"_s + v.version.toHtmlEscaped() + u"</b>"_s, anchoVersion, f);
    auto* canal = celda(v.esBeta() ? u"Beta"_s : u"Estable"_s, anchoCanal, f);
    canal->setStyleSheet(v.esBeta() ? u"color:%1"_s.arg(hex(TA::leyenda))
                                    : u"color:%1"_s.arg(hex(TA::acento)));
    auto* fecha = celda(ReglasActualizaciones::fechaPublicada(v.publicadoEn), anchoFecha, f);
    // Builds either notes cell. Capturing v by reference works here because the lambda is called
    // only before _fila returns.
    auto notasCelda = [this, f, &v](const QString& texto) {
        const QString t = texto.trimmed();
        auto* l = new QLabel(t.isEmpty() ? u"—"_s : t, f);
        l->setFont(Tokens::fuente(13));
        l->setWordWrap(true);
        // Limits the cell to two lines: with a line spacing of 17 px that is 17 * 2 + 2 = 36.
        // Longer notes are cut off, and the tooltip and the click give the full text.
        l->setMaximumHeight(l->fontMetrics().lineSpacing() * 2 + 2);
        if (t.isEmpty()) {
            l->setStyleSheet(u"color:%1"_s.arg(hex(TA::vacio)));
        } else {
            l->setCursor(Qt::PointingHandCursor);
            l->setToolTip(t);
            // QLabel has no click signal, so the card filters its events. The label carries the id
            // rather than a pointer, and eventFilter looks it up in the current _versiones. Empty
            // notes get no filter, so their dash does not react.
            l->installEventFilter(this);
            l->setProperty("notasDe", QVariant::fromValue<qlonglong>(v.id));
        }
        return l;
    };
    auto* notas = notasCelda(v.notas);
    auto* notasAdmin = notasCelda(v.notasAdmin);
    auto* manual = new QWidget(f);
    auto* capaManual = new QHBoxLayout(manual);
    capaManual->setContentsMargins(0, 0, 0, 0);
    // While an operation on this version is running, its manual buttons are disabled and a busy
    // bar replaces the menu, so no second one can be started from the row.
    const bool ocupada = _ocupadas.contains(v.id);
    if (!v.manualNombre) {
        auto* adjuntarBoton = new QPushButton(u"Adjuntar"_s, manual);
        adjuntarBoton->setObjectName(u"adjuntar"_s);
        adjuntarBoton->setFont(Tokens::fuente(13));
        adjuntarBoton->setEnabled(!ocupada);
        connect(adjuntarBoton, &QPushButton::clicked, this, [this, v] { adjuntar(v); });
        capaManual->addWidget(adjuntarBoton);
    } else {
        auto* ver = new QToolButton(manual);
        ver->setObjectName(u"verManual"_s);
        ver->setText(u"\ue8f4"_s);
        ver->setToolTip(u"Ver el manual"_s);
        ver->setEnabled(!ocupada);
        connect(ver, &QToolButton::clicked, this, [this, v] { verManual(v); });
        auto* exportarBoton = new QToolButton(manual);
        exportarBoton->setObjectName(u"exportarManual"_s);
        exportarBoton->setText(u"\uf090"_s);
        exportarBoton->setToolTip(u"Exportar HTML"_s);
        exportarBoton->setEnabled(!ocupada);
        connect(exportarBoton, &QToolButton::clicked, this, [this, v] { exportar(v); });
        // Both texts are private-use characters, which need the icon font to show as icons.
        for (auto* b : {ver, exportarBoton})
            b->setFont(IconoMaterial::fuente(16));
        capaManual->addWidget(ver);
        capaManual->addWidget(exportarBoton);
        // En su columna fija, un nombre largo se acorta con "…" (entero en la ayuda).
        auto* nombre = new EtiquetaAcortada(*v.manualNombre, manual);
        nombre->setFont(Tokens::fuente(13));
        nombre->setToolTip(*v.manualNombre);
        nombre->setStyleSheet(u"color:%1"_s.arg(hex(TA::leyenda)));
        capaManual->addWidget(nombre, 1);
    }
    QWidget* acciones = nullptr;
    if (ocupada) {
        auto* barra = new QProgressBar(f);
        barra->setRange(0, 0);
        barra->setTextVisible(false);
        barra->setFixedHeight(4);
        acciones = barra;
    } else {
        auto* mas = new QToolButton(f);
        mas->setObjectName(u"menuFila"_s);
        mas->setFont(Tokens::fuente(15, 700));
        mas->setText(u"⋮"_s);
        mas->setToolTip(u"Más"_s);
        connect(mas, &QToolButton::clicked, this, [this, v, mas] { _menu(v, mas); });
        acciones = mas;
    }
    columnas(capa, version, canal, fecha, notas, notasAdmin, manual, acciones);
    return f;
}

// Acts on the release of any mouse button over a notes label. If a reload has removed that id from
// _versiones, nothing opens and the event follows its normal course.
bool HistorialVersiones::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && objeto->property("notasDe").isValid()) {
        const qint64 id = objeto->property("notasDe").toLongLong();
        for (const auto& v : _versiones)
            if (v.id == id) {
                verNotas(v);
                return true;
            }
    }
    return QWidget::eventFilter(objeto, evento);
}

void HistorialVersiones::_menu(const VersionPublicada& v, QWidget* ancla)
{
    // The parent is the card and not the button, so a redraw that deletes the button does not take
    // the open menu with it.
    auto* menu = new QMenu(this);
    menu->setObjectName(u"menuVersion"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Una ventana aparte no hereda la letra de la pantalla.
    menu->setFont(Tokens::fuente(13));
    const QStringList entradas = entradasMenu(v);
    for (const QString& e : entradas) {
        if (e.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(e);
        // popup returns at once, so each entry keeps its own copies of the version and the text.
        // The last branch serves both "Adjuntar manual" and "Cambiar el manual", since saving a
        // manual overwrites the previous one.
        connect(a, &QAction::triggered, this, [this, v, e] {
            if (e == u"Ver las notas enteras"_s)
                verNotas(v);
            else if (e == u"Quitar el manual"_s)
                quitarManual(v);
            else if (e == u"Borrar del historial"_s)
                borrar(v);
            else
                adjuntar(v);
        });
    }
    // Opens at the lower left corner of the button, converted to screen coordinates because the
    // menu is a window of its own.
    menu->popup(ancla->mapToGlobal(QPoint(0, ancla->height())));
}

// open() does not wait for the dialog to close. That is why v can be a reference: the labels take
// their texts while the dialog is being built, and nothing reads v later.
void HistorialVersiones::verNotas(const VersionPublicada& v)
{
    auto* dialogo = new QDialog(this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowTitle(u"Notas de la "_s + v.version + u" · "_s +
                            (v.esBeta() ? u"Beta"_s : u"Estable"_s));
    dialogo->setMaximumWidth(560);
    dialogo->setFont(Tokens::fuente(13));
    auto* capa = new QVBoxLayout(dialogo);
    for (const auto& [titulo, texto] : {std::pair{u"NOTAS DE LA VERSIÓN"_s, v.notas},
                                        std::pair{u"NOTAS PARA ADMINISTRADORES"_s, v.notasAdmin}}) {
        auto* t = new QLabel(titulo, dialogo);
        t->setFont(Tokens::fuente(10, 600));
        t->setStyleSheet(u"color:%1"_s.arg(QColor::fromRgba(TA::leyenda).name()));
        capa->addWidget(t);
        // Notes made only of blanks count as empty and show a dash, so both headings always have
        // something below them.
        auto* cuerpo = new QLabel(texto.trimmed().isEmpty() ? u"—"_s : texto, dialogo);
        cuerpo->setFont(Tokens::fuente(13));
        cuerpo->setWordWrap(true);
        cuerpo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        capa->addWidget(cuerpo);
    }
    auto* cerrar = new QPushButton(u"Cerrar"_s, dialogo);
    cerrar->setFont(Tokens::fuente(13));
    connect(cerrar, &QPushButton::clicked, dialogo, &QDialog::close);
    capa->addWidget(cerrar, 0, Qt::AlignRight);
    dialogo->open();
}

// v is taken by value so that the copy lives in the coroutine; the caller's object may be gone
// before the server answers.
QCoro::Task<> HistorialVersiones::adjuntar(VersionPublicada v)
{
    QPointer<HistorialVersiones> vivo(this);
    auto manual = ManualesVersion::elegirManual(this);
    if (!manual || !vivo)
        co_return;
    // Marked only once a document has been chosen, so cancelling leaves the row untouched. The
    // redraw is what makes the mark visible.
    _ocupadas.insert(v.id);
    _dibujar();
    auto r = co_await _repo.ponerManual(v.id, std::move(manual));
    if (!vivo)
        co_return;
    if (!r.ok())
        ManualesVersion::avisar(this, u"No se pudo guardar el manual: "_s + r.error().texto());
    // Reached after success and failure alike, or the row would stay blocked. On success the
    // repository has already signalled the change, and the new manual name appears when that
    // reload ends.
    _ocupadas.remove(v.id);
    _dibujar();
}

// Common path for viewing and exporting. The listing brings only the manual's name, so the
// document itself is requested here each time.
QCoro::Task<> HistorialVersiones::_conManual(VersionPublicada v, bool exportarlo)
{
    QPointer<HistorialVersiones> vivo(this);
    _ocupadas.insert(v.id);
    _dibujar();
    auto r = co_await _repo.manual(v.id);
    if (!vivo)
        co_return;
    // Three results are told apart: the request failed, it worked but there is no document, or
    // there is one. The second can happen when the manual was removed after this row was drawn. An
    // export without a stored name falls back to "Novedades " plus the version.
    if (!r.ok())
        ManualesVersion::avisar(this, u"No se pudo leer el manual: "_s + r.error().texto());
    else if (!r.valor())
        ManualesVersion::avisar(this, u"Esta versión no tiene manual."_s);
    else if (exportarlo)
        ManualesVersion::exportarManual(this, *r.valor(),
                                        v.manualNombre.value_or(u"Novedades "_s + v.version));
    else
        ManualesVersion::verManual(this, *r.valor(), u"Novedades "_s + v.version);
    if (!vivo)
        co_return;
    _ocupadas.remove(v.id);
    _dibujar();
}

QCoro::Task<> HistorialVersiones::verManual(VersionPublicada v)
{
    co_await _conManual(std::move(v), false);
}

QCoro::Task<> HistorialVersiones::exportar(VersionPublicada v)
{
    co_await _conManual(std::move(v), true);
}

// The list is not touched on success: the repository's change signal triggers the reload that
// redraws the row without its manual.
QCoro::Task<> HistorialVersiones::quitarManual(VersionPublicada v)
{
    QPointer<HistorialVersiones> vivo(this);
    TextosConfirmar textos{.boton = u"Quitar"_s,
                           .mensaje = u"Se borra el documento adjunto. La versión sigue en el historial."_s,
                           .titulo = u"¿Quitar el manual de la "_s + v.version + u"?"_s};
    const bool si = co_await confirmar(this, std::move(textos));
    // vivo is tested before the next step because _repo is a member and would be gone with the
    // card.
    if (!si || !vivo)
        co_return;
    // No value tells ponerManual to clear both the document and its name.
    auto r = co_await _repo.ponerManual(v.id, std::nullopt);
    if (vivo && !r.ok())
        ManualesVersion::avisar(this, u"No se pudo quitar: "_s + r.error().texto());
}

// Follows the same steps as quitarManual, but removes the whole entry; the row disappears with the
// reload that the repository's signal sets off.
QCoro::Task<> HistorialVersiones::borrar(VersionPublicada v)
{
    QPointer<HistorialVersiones> vivo(this);
    TextosConfirmar textos{
        .boton = u"Borrar"_s,
        .mensaje =
            u"Se borran sus notas y su manual. No cambia lo publicado ni lo que reciben los usuarios."_s,
        .titulo = u"¿Borrar la "_s + v.version + u" del historial?"_s};
    const bool si = co_await confirmar(this, std::move(textos));
    if (!si || !vivo)
        co_return;
    auto r = co_await _repo.borrar(v.id);
    // If the card was closed during the wait, the deletion has still been requested; only the
    // error message is skipped.
    if (vivo && !r.ok())
        ManualesVersion::avisar(this, u"No se pudo borrar: "_s + r.error().texto());
}
