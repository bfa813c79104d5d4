/*
 * Draws the bin of deleted files as a dialog card with a fixed header and one of three pages:
 * spinner, empty notice or scrolling list. The controller owns the data; its `cambiado` signal
 * rebuilds the whole list, so row widgets keep no state of their own. A click on a row starts a
 * coroutine that asks for confirmation, marks the row busy, calls the controller, clears the mark
 * and reports the outcome in a snack bar. Because a rebuild destroys the rows, those coroutines
 * work with the file's id and never with a row widget.
 */
#include "PapeleraArchivosScreen.h"

#include "DialogosArchivos.h"
#include "PiezasArchivos.h"
#include "ReglasAdminArchivos.h"
#include "TokensAdminArchivos.h"

#include "Main/Navegacion/Pestanas/Archivos/AvisoQrDependientes.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
namespace RAdm = ReglasAdminArchivos;
namespace TAdm = TokensAdminArchivos;

namespace PapeleraArchivosScreenInterno {

// `fromRgba` keeps the alpha byte, which the plain QColor constructor from a QRgb would drop.
QColor colorPapelera(QRgb c)
{
    return QColor::fromRgba(c);
}

// Sizes are whole pixels and the fraction is cut, not rounded: the 11.5 asked for by the
// missing-folder note gives 11.
QFont fuentePapelera(double px, int peso = QFont::Normal)
{
    QFont f;
    f.setPixelSize(static_cast<int>(px));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

// Acción de una fila: icono y texto; se tiñe bajo el puntero.
class AccionPapelera final : public QAbstractButton
{
public:
    // WA_Hover makes the button repaint when the pointer enters or leaves; `paintEvent` reads
    // `underMouse()`, so without it the tint could stay stale.
    AccionPapelera(const QString& texto, IconoMaterial icono, QRgb tinta, QWidget* padre)
        : QAbstractButton(padre), _icono(icono), _tinta(tinta)
    {
        setText(texto);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    // Used by the row buttons; the header's close button overrides it with a fixed 28 by 28.
    QSize sizeHint() const override { return {104, 28}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tinta = colorPapelera(_tinta);
        QColor fondo = tinta;
        fondo.setAlphaF(underMouse() ? 0.16 : 0.08);
        // The half-pixel inset centres the 1-pixel hover outline inside the widget, so its outer
        // half is not cut off at the edges. The radius is half the height, which gives fully round
        // ends.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(underMouse() ? QPen(tinta, 1) : Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        _icono.pintar(p, QRectF(8, 0, 18, height()), 15, tinta);
        p.setPen(tinta);
        p.setFont(fuentePapelera(12, QFont::DemiBold));
        // The icon's box spans x 8 to 26 and the text starts at 28. At the hinted width of 104 the
        // text has 72 pixels and ends at 100, leaving 4 free on the right.
        p.drawText(QRectF(28, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    IconoMaterial _icono;
    QRgb _tinta;
};

// La píldora de la cuenta atrás.
class CuentaPapelera final : public QWidget
{
public:
    CuentaPapelera(RAdm::Cuenta cuenta, QWidget* padre) : QWidget(padre), _cuenta(std::move(cuenta))
    {
        setObjectName(u"cuentaPapelera"_s);
        setToolTip(_cuenta.texto);
        // Measured with the same font that `paintEvent` uses, so the text fits on one line. The
        // extra 18 leaves about 9 pixels on each side: a text 50 wide gives a pill 68 wide.
        setFixedSize(QFontMetrics(fuentePapelera(11, QFont::DemiBold)).horizontalAdvance(_cuenta.texto) + 18,
                     20);
    }
    const RAdm::Cuenta& cuenta() const { return _cuenta; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Background and text colour both follow `urgente`, so they have to be switched together.
        p.setBrush(colorPapelera(_cuenta.urgente ? TAdm::fondoUrgente : TAdm::fondoNormal));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        p.setPen(colorPapelera(_cuenta.urgente ? TAdm::urgente : TAdm::normal));
        p.setFont(fuentePapelera(11, QFont::DemiBold));
        p.drawText(rect(), Qt::AlignCenter, _cuenta.texto);
    }

private:
    RAdm::Cuenta _cuenta;
};

// La tesela del tipo de archivo.
class TeselaPapelera final : public QWidget
{
public:
    // The style is worked out from the file name once, here; painting only reads it.
    TeselaPapelera(const QString& nombre, QWidget* padre)
        : QWidget(padre), _estilo(RAdm::estilo(RAdm::categoria(nombre)))
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colorPapelera(_estilo.tesela));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        _estilo.icono.pintar(p, QRectF(rect()), 21, colorPapelera(_estilo.color));
    }

private:
    RAdm::EstiloCategoria _estilo;
};

// Colours the text through the palette's WindowText role, on a copy of the label's own palette, so
// its other roles stay unchanged.
QLabel* rotuloPapelera(const QString& texto, double px, QRgb tinta, QWidget* padre, int peso = QFont::Normal)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuentePapelera(px, peso));
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, colorPapelera(tinta));
    l->setPalette(paleta);
    return l;
}

} // namespace PapeleraArchivosScreenInterno

PapeleraArchivosScreen::PapeleraArchivosScreen(AdminArchivosRepositorio* repositorio, QWidget* padre)
    : QWidget(padre), _controlador(new PapeleraArchivosController(repositorio, this))
{
    using namespace PapeleraArchivosScreenInterno;
    setObjectName(u"papeleraArchivos"_s);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 12);
    capa->setSpacing(0);
    auto* cabecera = new QWidget(this);
    cabecera->setFixedHeight(68);
    auto* capaCabecera = new QHBoxLayout(cabecera);
    capaCabecera->setContentsMargins(20, 0, 14, 0);
    auto* icono = rotuloPapelera(QString(QChar(0xe872)), 22, TAdm::textoCabecera, cabecera);
    // Replaces the text font set by `rotuloPapelera`: the character is a private-use code point
    // that only the icon font draws as the intended symbol.
    icono->setFont(IconoMaterial::fuente(22));
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(
        rotuloPapelera(u"Papelera de archivos"_s, 16, TAdm::textoCabecera, cabecera, QFont::Bold));
    textos->addWidget(
        rotuloPapelera(u"Se eliminan definitivamente a los 15 días"_s, 12, TAdm::textoCabecera, cabecera));
    // Reuses the row button with no text; at 28 by 28 only the icon has room.
    auto* cerrar = new AccionPapelera(QString(), IconoMaterial(0xe5cd), TAdm::textoCabecera, cabecera);
    cerrar->setObjectName(u"cerrarPapelera"_s);
    cerrar->setFixedSize(28, 28);
    connect(cerrar, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this); });
    capaCabecera->addWidget(icono);
    capaCabecera->addSpacing(10);
    capaCabecera->addLayout(textos, 1);
    capaCabecera->addWidget(cerrar);
    capa->addWidget(cabecera);

    auto* zona = new QWidget(this);
    // The stack shows one page at a time; `_reconstruir` picks which.
    _pila = new QStackedLayout(zona);
    _cargando = new QWidget(zona);
    auto* capaCargando = new QVBoxLayout(_cargando);
    capaCargando->addWidget(new PiezasArchivos::CargandoArchivos(40, _cargando), 0, Qt::AlignCenter);
    _vacia = new QWidget(zona);
    _vacia->setObjectName(u"papeleraVacia"_s);
    auto* capaVacia = new QVBoxLayout(_vacia);
    capaVacia->setAlignment(Qt::AlignCenter);
    auto* vacioIcono = rotuloPapelera(QString(QChar(0xe92b)), 44, TAdm::iconoSuave, _vacia);
    vacioIcono->setFont(IconoMaterial::fuente(44));
    vacioIcono->setAlignment(Qt::AlignCenter);
    capaVacia->addWidget(vacioIcono);
    auto* vacioTitulo =
        rotuloPapelera(u"La papelera está vacía"_s, 15, TAdm::nombre, _vacia, QFont::DemiBold);
    vacioTitulo->setAlignment(Qt::AlignCenter);
    capaVacia->addWidget(vacioTitulo);
    auto* vacioTexto = rotuloPapelera(u"Los archivos que elimines aparecerán aquí"_s, 12, TAdm::ruta, _vacia);
    vacioTexto->setAlignment(Qt::AlignCenter);
    capaVacia->addWidget(vacioTexto);
    _area = new QScrollArea(zona);
    _area->setFrameShape(QFrame::NoFrame);
    // Lets the column take the width of the viewport, so rows stretch with the dialog, while its
    // height follows the content and scrolls.
    _area->setWidgetResizable(true);
    _columna = new QWidget(_area);
    _capaColumna = new QVBoxLayout(_columna);
    _capaColumna->setContentsMargins(0, 0, 0, 0);
    _capaColumna->setSpacing(0);
    _area->setWidget(_columna);
    _pila->addWidget(_cargando);
    _pila->addWidget(_vacia);
    _pila->addWidget(_area);
    capa->addWidget(zona, 1);
    // Connected before the load starts, so that the load's own signals already redraw the list.
    connect(_controlador, &PapeleraArchivosController::cambiado, this, &PapeleraArchivosScreen::_reconstruir);
    // The controller starts out as loading, so this first pass shows the spinner before any data
    // exists.
    _reconstruir();
    // The task runs on its own; its results arrive through the signal and the snack bars, so
    // nothing is left to do when it ends.
    QCoro::connect(cargar(), this, [] {});
}

// Fits the dialog to the window, with smaller margins below 700 wide. A 1280 by 720 window gives a
// height of min(612, 672) = 612. The margin only decides the height in low windows: at 300 high
// and the wide margins, min(255, 252) = 252.
QSize PapeleraArchivosScreen::tamanoDialogo(QSize ventana)
{
    using namespace PapeleraArchivosScreenInterno;
    const bool estrecha = ventana.width() < 700;
    const int margenX = estrecha ? 10 : 24;
    const int margenY = estrecha ? 16 : 24;
    return {std::min(anchoMaximo, ventana.width() - 2 * margenX),
            std::min(static_cast<int>(ventana.height() * 0.85), ventana.height() - 2 * margenY)};
}

QWidget* PapeleraArchivosScreen::filaDe(const QString& id) const
{
    using namespace PapeleraArchivosScreenInterno;
    // The list mixes rows and separators. Separators carry no `idArchivo`, so a real id only
    // matches a row. The result is valid until the next rebuild.
    for (const auto& f : _filas)
        if (f && f->property("idArchivo").toString() == id)
            return f;
    return nullptr;
}

// Null if the row is not listed, is busy or has lost its folder, since the button is not created
// in those cases.
QAbstractButton* PapeleraArchivosScreen::botonRestaurar(const QString& id) const
{
    using namespace PapeleraArchivosScreenInterno;
    auto* f = filaDe(id);
    return f ? f->findChild<QAbstractButton*>(u"restaurarPapelera"_s) : nullptr;
}

// Null if the row is not listed or is busy; a missing folder does not remove this button.
QAbstractButton* PapeleraArchivosScreen::botonEliminar(const QString& id) const
{
    using namespace PapeleraArchivosScreenInterno;
    auto* f = filaDe(id);
    return f ? f->findChild<QAbstractButton*>(u"eliminarPapelera"_s) : nullptr;
}

// Rebuilds the list from the controller's current state. It runs on each `cambiado`, so pointers
// to rows or their buttons obtained earlier are no longer valid afterwards.
void PapeleraArchivosScreen::_reconstruir()
{
    using namespace PapeleraArchivosScreenInterno;
    const auto* c = _controlador;
    // Deleting a widget also takes it out of the layout. The QPointer reads as null if the widget
    // is already gone, and deleting null does nothing.
    for (const auto& f : _filas)
        delete f.data();
    _filas.clear();
    // What remains is mainly the stretch added at the end of the previous pass; left in place,
    // stretches would pile up and the new rows would land below them.
    while (auto* item = _capaColumna->takeAt(0))
        delete item;
    // Read once, so the ages and countdowns in the list are all measured from the same instant.
    const QDateTime ahora = Reloj::actual().ahora();
    for (const json& fila : c->filas()) {
        const QString id = AlmacenArchivos::texto(fila, "id");
        const QString nombre = AlmacenArchivos::texto(fila, "nombre");
        auto* w = new QWidget(_columna);
        w->setObjectName(u"filaPapelera"_s);
        w->setProperty("idArchivo", id);
        auto* capa = new QHBoxLayout(w);
        capa->setContentsMargins(18, 12, 18, 12);
        capa->setSpacing(12);
        capa->addWidget(new TeselaPapelera(nombre, w), 0, Qt::AlignTop);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(3);
        auto* titulo =
            rotuloPapelera(nombre.isEmpty() ? u"Sin nombre"_s : nombre, 14, TAdm::nombre, w, QFont::DemiBold);
        titulo->setObjectName(u"nombrePapelera"_s);
        titulo->setMinimumWidth(40);
        // Ignored makes the layout disregard the title's natural width, so a long name cannot
        // widen the row and push the buttons out; it can shrink down to 40 pixels.
        titulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        textos->addWidget(titulo);
        const QString ruta = AlmacenArchivos::texto(fila, "ruta_eliminada");
        textos->addWidget(rotuloPapelera((ruta.isEmpty() ? u"Carpeta raíz"_s : ruta), 12, TAdm::ruta, w));
        auto* linea = new QHBoxLayout;
        linea->setSpacing(8);
        const auto borrado = RAdm::leerHora(AlmacenArchivos::texto(fila, "eliminado_en"));
        // Without a readable time neither the age nor the countdown can be computed, so the pill
        // is left out and a fixed text takes its place. An unknown user only drops the "por" part.
        if (borrado) {
            const QString quien = c->nombreUsuario(fila);
            linea->addWidget(rotuloPapelera(u"Eliminado "_s + RAdm::tiempoDesde(*borrado, ahora) +
                                                (quien.isEmpty() ? QString() : u" · por "_s + quien),
                                            12, TAdm::ruta, w));
            linea->addWidget(new CuentaPapelera(RAdm::diasRestantes(*borrado, ahora), w));
        } else {
            linea->addWidget(rotuloPapelera(u"Fecha de eliminación desconocida"_s, 12, TAdm::ruta, w));
        }
        linea->addStretch(1);
        textos->addLayout(linea);
        // The same condition removes the restore button below, so this note explains why it is
        // absent.
        if (!c->carpetaExiste(fila)) {
            auto* nota =
                rotuloPapelera(u"La carpeta original ya no existe: solo se puede eliminar definitivamente"_s,
                               11.5, TAdm::urgente, w);
            nota->setWordWrap(true);
            textos->addWidget(nota);
        }
        capa->addLayout(textos, 1);
        auto* acciones = new QVBoxLayout;
        acciones->setSpacing(6);
        // A busy row shows a spinner in place of its buttons, so a second action cannot be started
        // from it while the first runs.
        if (c->ocupada(id)) {
            acciones->addWidget(new PiezasArchivos::CargandoArchivos(22, w), 0, Qt::AlignCenter);
        } else {
            if (c->carpetaExiste(fila)) {
                auto* restaurar =
                    new AccionPapelera(u"Restaurar"_s, IconoMaterial(0xe8b3), TAdm::restaurar, w);
                restaurar->setObjectName(u"restaurarPapelera"_s);
                // The id is captured by value because the row, its button and the loop variables
                // are gone or replaced by the time the task goes on.
                connect(restaurar, &QAbstractButton::clicked, this,
                        [this, id] { QCoro::connect(this->restaurar(id), this, [] {}); });
                acciones->addWidget(restaurar);
            }
            auto* eliminar = new AccionPapelera(u"Eliminar"_s, IconoMaterial(0xe872), TAdm::eliminar, w);
            eliminar->setObjectName(u"eliminarPapelera"_s);
            connect(eliminar, &QAbstractButton::clicked, this,
                    [this, id] { QCoro::connect(eliminarDefinitivo(id), this, [] {}); });
            acciones->addWidget(eliminar);
        }
        capa->addLayout(acciones);
        _capaColumna->addWidget(w);
        auto* separador = new QWidget(_columna);
        separador->setFixedHeight(1);
        separador->setAutoFillBackground(true);
        QPalette pl = separador->palette();
        pl.setColor(QPalette::Window, colorPapelera(TAdm::linea));
        separador->setPalette(pl);
        _capaColumna->addWidget(separador);
        // Both widgets are recorded so that the next pass deletes the line along with its row.
        _filas.append(w);
        _filas.append(separador);
    }
    // Takes up the spare height, keeping a short list at the top instead of spread over the area.
    _capaColumna->addStretch(1);
    // Loading comes first, so a reload shows the spinner even if rows from the previous read are
    // still held.
    _pila->setCurrentWidget(c->cargando()          ? _cargando
                            : c->filas().isEmpty() ? _vacia
                                                   : static_cast<QWidget*>(_area));
    // Emitted last, once the rows exist and the page is chosen, so a listener can look up the new
    // buttons.
    emit vistaCambiada();
}

void PapeleraArchivosScreen::paintEvent(QPaintEvent*)
{
    using namespace PapeleraArchivosScreenInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tarjeta;
    tarjeta.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(tarjeta, colorPapelera(TAdm::fondoPanel));
    // The clip gives the header band the card's rounded top corners; its 68 pixels must match the
    // fixed height of the header widget set in the constructor.
    p.setClipPath(tarjeta);
    p.fillRect(QRect(0, 0, width(), 68), colorPapelera(TAdm::cabecera));
}

QCoro::Task<> PapeleraArchivosScreen::cargar()
{
    using namespace PapeleraArchivosScreenInterno;
    QPointer<PapeleraArchivosScreen> yo(this);
    const auto aviso = co_await _controlador->cargar();
    if (!yo)
        co_return;
    if (aviso.error)
        SnackBarUtils::mostrar(this, u"Error cargando la papelera: "_s + *aviso.error, u"\ue14b"_s,
                               colorPapelera(TAdm::error));
    // Not an alternative to the error above: if the purge works and the read then fails, both
    // messages are shown. The purge has already happened, so its count is still worth reporting.
    if (aviso.purgados > 0)
        SnackBarUtils::mostrar(this, RAdm::mensajePurga(static_cast<int>(aviso.purgados)), u"\uea4c"_s,
                               colorPapelera(TAdm::aviso));
}

// Tras cada espera comprueba que la papelera sigue abierta; la marca de la fila se quita en todo caso.
QCoro::Task<> PapeleraArchivosScreen::restaurar(QString id)
{
    using namespace PapeleraArchivosScreenInterno;
    QPointer<PapeleraArchivosScreen> yo(this);
    const json* f = _controlador->fila(id);
    // Checked again here, as this method can be called without going through the button, which
    // only exists when the folder does.
    if (!f || !_controlador->carpetaExiste(*f))
        co_return;
    // The name and the question are copied out of the row now; `f` is not used after the first
    // wait, when the list may have changed.
    const QString nombre = AlmacenArchivos::texto(*f, "nombre");
    const QString pregunta = u"¿Restaurar \""_s + (nombre.isEmpty() ? u"este archivo"_s : nombre) +
                             u"\" a \""_s + _controlador->nombreCarpeta(*f) + u"\"?"_s;
    const QString boton = u"Restaurar"_s;
    const bool si = co_await DialogosArchivos::confirmar(this, pregunta, boton, false);
    if (!yo || !si)
        co_return;
    // Marked only after the user accepts, so cancelling leaves the row as it was. The mark emits
    // `cambiado`, which swaps the buttons for the spinner.
    _controlador->marcarOcupada(id, true);
    const auto fallo = co_await _controlador->restaurar(id);
    if (!yo)
        co_return;
    // On success the controller has already removed the row, so this only clears the id from the
    // set; on failure the row is still listed and gets its buttons back.
    _controlador->marcarOcupada(id, false);
    if (fallo)
        SnackBarUtils::mostrar(this, u"Error restaurando: "_s + *fallo, u"\ue14b"_s,
                               colorPapelera(TAdm::error));
    else
        SnackBarUtils::mostrar(this, u"Archivo restaurado"_s, u"\ue86c"_s, colorPapelera(TAdm::exito));
}

// Tras cada espera comprueba que la papelera sigue abierta; la marca de la fila se quita en todo caso.
QCoro::Task<> PapeleraArchivosScreen::eliminarDefinitivo(QString id)
{
    using namespace PapeleraArchivosScreenInterno;
    QPointer<PapeleraArchivosScreen> yo(this);
    const json* f = _controlador->fila(id);
    if (!f)
        co_return;
    const QString nombre = AlmacenArchivos::texto(*f, "nombre");
    // La pregunta, hecha antes de esperar: g++ 12 destruye dos veces un temporal dentro de un co_await.
    const QString pregunta = u"¿Eliminar definitivamente \""_s +
                             (nombre.isEmpty() ? u"este archivo"_s : nombre) +
                             u"\"? Esta acción no se puede deshacer."_s;
    const QString boton = u"Eliminar definitivamente"_s;
    const bool si = co_await DialogosArchivos::confirmar(this, pregunta, boton);
    if (!yo || !si)
        co_return;
    // The first list carries this file's id as a number, so "42" becomes 42; the second stays
    // empty, as a single file is being deleted.
    const ObjetosQr objetos{{id.toLongLong()}, {}};
    // A second question, asked after the first and before anything is marked or deleted: refusing
    // either one leaves the row untouched.
    const bool seguir = co_await confirmarBorradoConQr(this, objetos);
    if (!yo || !seguir)
        co_return;
    _controlador->marcarOcupada(id, true);
    // The row leaves the list only if this succeeds; on failure it stays and the returned text
    // goes into the snack bar.
    const auto fallo = co_await _controlador->eliminarDefinitivo(id);
    if (!yo)
        co_return;
    _controlador->marcarOcupada(id, false);
    if (fallo)
        SnackBarUtils::mostrar(this, u"Error eliminando: "_s + *fallo, u"\ue14b"_s,
                               colorPapelera(TAdm::error));
    else
        SnackBarUtils::mostrar(this, u"Archivo eliminado definitivamente"_s, u"\ue86c"_s,
                               colorPapelera(TAdm::exito));
}

// Ends when the wait on the dialog does, so a caller can wait for it before going on.
QCoro::Task<> mostrarPapeleraArchivos(QWidget* contexto, AdminArchivosRepositorio* repositorio)
{
    using namespace PapeleraArchivosScreenInterno;
    // With no context there is no window to measure, so 1280 by 720 is assumed, which gives a
    // dialog 612 high.
    const QSize ventana = contexto && contexto->window() ? contexto->window()->size() : QSize(1280, 720);
    auto* papelera = new PapeleraArchivosScreen(repositorio);
    OpcionesModal opciones;
    opciones.colorBarrera = QColor::fromRgba(TAdm::barrera);
    // The size is computed once, from the window as it is on opening; later changes to the window
    // are not followed here.
    opciones.tamano = PapeleraArchivosScreen::tamanoDialogo(ventana);
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.transicion = Transicion::fundido(std::chrono::milliseconds(320));
    co_await Dialogos::mostrar(contexto, papelera, std::move(opciones));
}
