/*
 * Runs the panel where Modbus libraries are imported from .xlsx books, listed, picked and opened
 * for one slave. A drop or the file dialog leads to procesarArchivo, which reads the file, parses
 * it on a worker thread, stores the result, puts it first in _historial and selects it.
 * _seleccionada drives the form: it is open while a library is held, and confirmarAplicar empties
 * it and emits abrirLibreria. After a change to the history or the selection two calls are needed:
 * refrescarHistorial rebuilds the cards and refrescar brings the other widgets in line with the
 * fields.
 */
#include "PanelLibrerias.h"

#include "ModbusScannerController.h"
#include "TokensLibrerias.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/AnilloProgresoPainter.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include <QCoroFuture>

using namespace Qt::StringLiterals;
namespace TLib = TokensLibrerias;

namespace PanelLibreriasInterno {

constexpr IconoMaterial iconoLibreria{u'\ue02f'};  // library_books
constexpr IconoMaterial iconoSubir{u'\ue2c6'};     // cloud_upload
constexpr IconoMaterial iconoDocumento{u'\ue873'}; // description
constexpr IconoMaterial iconoBorrar{u'\ue872'};    // delete
// Kept as strings and not as IconoMaterial because feedback hands them to SnackBarUtils as text.
const QString glifoError = u"\ue000"_s;            // error
const QString glifoHecho = u"\ue86c"_s;            // check_circle

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// Lo que se lee en el trabajador: los bytes y el nombre del archivo.
struct EntradaParseo
{
    QByteArray bytes;
    QString nombreArchivo;
    // Taken from Reloj before the worker starts, so the parser receives its time instead of having
    // to ask for it on another thread.
    QDateTime ahora;
};

// La entrada del trabajador: lo que da `parsearLibreriaExcel` con esos bytes y ese nombre.
Resultado<ModbusLibrary, ErrorXlsx> parsearLibreriaCompute(const EntradaParseo& entrada)
{
    // Runs on a pool thread. It is given nothing of the panel, which may change or be destroyed
    // meanwhile.
    return Modbus::parsearLibreriaExcel(entrada.bytes, entrada.nombreArchivo, entrada.ahora);
}

// La zona donde se sueltan los libros, que también es un botón.
class ZonaSoltar : public QWidget
{
public:
    // The panel is both parent and source of state: the zone asks procesando() at each paint and
    // click and keeps no copy, so it has to be repainted when that value changes; refrescar does
    // it.
    ZonaSoltar(PanelLibrerias* panel, Animacion* arrastre)
        : QWidget(panel), _panel(panel), _arrastre(arrastre)
    {
        setAcceptDrops(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(84);
        setObjectName(u"zonaSoltarLibreria"_s);
        connect(arrastre, &Animacion::cambiado, this, [this] { update(); });
    }
    // The drag events call it without a check, so it must be set before the zone can receive one;
    // the panel's constructor does so right after creating the zone.
    std::function<void(bool)> alArrastrar;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        // Unless the enter event is accepted, Qt sends this widget no move or drop, so this one
        // test filters what carries no URLs and the other handlers need not repeat it.
        if (!e->mimeData()->hasUrls())
            return;
        e->acceptProposedAction();
        alArrastrar(true);
    }
    void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
    void dragLeaveEvent(QDragLeaveEvent*) override { alArrastrar(false); }
    void dropEvent(QDropEvent* e) override
    {
        // Qt sends no leave event after a drop, so without this call the highlight would stay on.
        alArrastrar(false);
        e->acceptProposedAction();
        _panel->soltarArchivos(e->mimeData()->urls());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release has to end inside the zone: pressing, moving out and letting go cancels the
        // click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) &&
            !_panel->procesando())
            _panel->elegirArchivo();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // t is 0 at rest and 1 with a drag above; border width, border colour and fill are all
        // blended with it.
        const double t = _arrastre->valorCurvado();
        const double ancho = TLib::bordeZonaReposo + (TLib::bordeZonaEncima - TLib::bordeZonaReposo) * t;
        // The pen is centred on the outline, so the box shrinks by half its width on each side;
        // otherwise a 2 px border would lose 1 px outside the widget.
        const QRectF caja = QRectF(rect()).adjusted(ancho / 2, ancho / 2, -ancho / 2, -ancho / 2);
        const QColor fondo = Tokens::mezclar(TLib::fondoZona, TLib::fondoZonaEncima, t);
        p.setPen(QPen(Tokens::mezclar(TLib::borde, TLib::marca, t), ancho));
        p.setBrush(fondo);
        p.drawRoundedRect(caja, TLib::radioZona, TLib::radioZona);
        const QString texto = _panel->procesando() ? u"Leyendo librería…"_s
                                                   : u"Suelta una librería Excel, o pulsa para elegir"_s;
        const QFont f = fuente(13, QFont::Medium);
        const int anchoTexto = QFontMetrics(f).horizontalAdvance(texto);
        const int lado = 22;
        // Icon, 10 px gap and text are centred as one block. With a width of 300 and a text of
        // 200, x0 = (300 - 200 - 22 - 10) / 2 = 34; the text runs from 66 to 266 and leaves 34 px
        // on the right too.
        const int x0 = (width() - anchoTexto - lado - 10) / 2;
        const QRectF icono(x0, (height() - lado) / 2.0, lado, lado);
        if (_panel->procesando()) {
            // A 16 px ring in the 22 px box leaves 3 px on each side. save and restore keep this
            // shift away from the text drawn below.
            p.save();
            p.translate(icono.topLeft() + QPointF(3, 3));
            AnilloProgresoPainter(0.3, QColor::fromRgba(TLib::marca)).pintar(p, QSizeF(lado - 6, lado - 6));
            p.restore();
        } else {
            // Unlike the border, the icon's colour is not blended: it switches once the animation
            // passes the middle.
            iconoSubir.pintar(p, icono, lado, QColor::fromRgba(t > 0.5 ? TLib::marca : TLib::icono));
        }
        p.setFont(f);
        p.setPen(QColor::fromRgba(TLib::texto));
        p.drawText(QRectF(icono.right() + 10, 0, anchoTexto + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   texto);
    }

private:
    PanelLibrerias* _panel;
    Animacion* _arrastre;
};

// Un anillo pequeño mientras se lee el historial.
class Anillo : public QWidget
{
public:
    explicit Anillo(QWidget* padre) : QWidget(padre) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        AnilloProgresoPainter(0.3, QColor::fromRgba(TLib::marca)).pintar(p, size());
    }
};

QLabel* etiqueta(const QString& texto, const QFont& f, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(f);
    // File names end up in these labels: as plain text, a name with < or & is shown as it is and
    // not read as rich text.
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

// The 9600 that seleccionar falls back on is in this list, so the dropdown has an entry for it.
const QList<int> velocidades{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

} // namespace PanelLibreriasInterno

// --- Tarjeta del historial ---

TarjetaHistorialLibreria::TarjetaHistorialLibreria(const ModbusLibrary& libreria, bool seleccionada,
                                                   std::function<void()> alTocar,
                                                   std::function<void()> alBorrar, QWidget* padre)
    : QWidget(padre), _nombre(libreria.nombreArchivo), _puntos(static_cast<int>(libreria.puntos.size())),
      _fecha(libreria.fechaImportacion), _seleccionada(seleccionada), _alTocar(std::move(alTocar)),
      _alBorrar(std::move(alBorrar))
{
    setCursor(Qt::PointingHandCursor);
    // The fixed policy makes the layout respect the 52 px of sizeHint, which refrescarHistorial
    // counts on to work out the height of the list.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TarjetaHistorialLibreria::linea() const
{
    return QString::number(_puntos) + u" puntos · "_s + _fecha.toString(u"dd/MM/yyyy"_s);
}

QRect TarjetaHistorialLibreria::zonaBorrar() const
{
    // Shared by the painting and the click test, so the icon and its active area can't drift
    // apart. In a card of 240 x 52 it starts at (200, 10) and leaves 8 px free on the right.
    return QRect(width() - 40, (height() - 32) / 2, 32, 32);
}

QSize TarjetaHistorialLibreria::sizeHint() const
{
    // The 52 is repeated as a literal in refrescarHistorial: change both together.
    return {240, 52};
}

void TarjetaHistorialLibreria::paintEvent(QPaintEvent*)
{
    using namespace PanelLibreriasInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1 px border on whole pixels instead of spreading it over two.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(_seleccionada ? Tokens::conAlfa(TLib::marca, 0.5) : QColor::fromRgba(TLib::borde), 1));
    p.setBrush(_seleccionada ? Tokens::conAlfa(TLib::marca, 0.08) : QColor::fromRgba(TLib::fondo));
    p.drawRoundedRect(caja, TLib::radioTarjeta, TLib::radioTarjeta);
    iconoDocumento.pintar(p, QRectF(10, (height() - 22) / 2.0, 22, 22), 22,
                          QColor::fromRgba(_seleccionada ? TLib::marca : TLib::icono));
    const int x = 42;
    // Both texts run from x = 42 to 6 px before the delete area. In a 240 px card that is 200 - 42
    // - 6 = 152 px; longer text ends in an ellipsis instead of running under the icon.
    const int ancho = zonaBorrar().left() - x - 6;
    const QFont negrita = fuente(13, QFont::Bold);
    p.setFont(negrita);
    p.setPen(QColor::fromRgba(TLib::titulo));
    p.drawText(QRect(x, 8, ancho, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(negrita).elidedText(_nombre, Qt::ElideRight, ancho));
    const QFont pequena = fuente(11.5);
    p.setFont(pequena);
    p.setPen(QColor::fromRgba(TLib::secundario));
    p.drawText(QRect(x, 27, ancho, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(pequena).elidedText(linea(), Qt::ElideRight, ancho));
    iconoBorrar.pintar(p, zonaBorrar(), 20, QColor::fromRgba(TLib::icono));
}

void TarjetaHistorialLibreria::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()))
        return;
    // Lo que se llama puede quitar esta tarjeta: se copia antes.
    auto accion = zonaBorrar().contains(evento->position().toPoint()) ? _alBorrar : _alTocar;
    // The action may destroy this card, as seleccionar rebuilds the whole list, so no member can
    // be touched after the call. The local copy also keeps alive the library captured in the
    // lambda, which seleccionar receives by reference.
    if (accion)
        accion();
}

// --- Panel ---

PanelLibrerias::PanelLibrerias(ModbusScannerController* controlador, QWidget* padre)
    : QWidget(padre), _controlador(controlador)
{
    using namespace PanelLibreriasInterno;
    setObjectName(u"panelLibrerias"_s);
    _columna = new QVBoxLayout(this);
    _columna->setContentsMargins(TLib::relleno, TLib::relleno, TLib::relleno, TLib::relleno);
    _columna->setSpacing(12);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    auto* icono = new QLabel(QString(QChar(iconoLibreria.codigo())), this);
    icono->setFont(IconoMaterial::fuente(22));
    QPalette pal = icono->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(TLib::marca));
    icono->setPalette(pal);
    cabecera->addWidget(icono);
    cabecera->addWidget(etiqueta(u"Librería Modbus"_s, fuente(15, QFont::Bold), TLib::titulo, this));
    cabecera->addStretch();
    _columna->addLayout(cabecera);

    // Must exist before the zone, whose constructor connects to it.
    _animArrastre = new Animacion(TLib::arrastre, this);
    auto* zona = new ZonaSoltar(this, _animArrastre);
    zona->alArrastrar = [this](bool a) { fijarArrastrando(a); };
    _zona = zona;
    _columna->addWidget(_zona);

    // El formulario de la librería elegida.
    _formulario = new QWidget(this);
    _formulario->setObjectName(u"formularioLibreria"_s);
    auto* f = new QVBoxLayout(_formulario);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(8);
    _titulo = etiqueta(QString(), fuente(14, QFont::Bold), TLib::titulo, _formulario);
    _titulo->setWordWrap(true);
    f->addWidget(_titulo);
    _lineaPuntos = etiqueta(QString(), fuente(12.5), TLib::texto, _formulario);
    _lineaPuntos->setWordWrap(true);
    f->addWidget(_lineaPuntos);
    auto* campos = new QHBoxLayout;
    campos->setSpacing(8);
    _esclavo = new QLineEdit(u"1"_s);
    _esclavo->setObjectName(u"campoEsclavo"_s);
    // Input hints guide virtual keyboards and validate nothing; confirmarAplicar does the
    // checking.
    _esclavo->setInputMethodHints(Qt::ImhDigitsOnly);
    _desplazamiento = new QLineEdit(u"0"_s);
    _desplazamiento->setObjectName(u"campoDesplazamiento"_s);
    _desplazamiento->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    campos->addWidget(decoracionCampoEditor(_esclavo, u"Esclavo"_s));
    campos->addWidget(decoracionCampoEditor(_desplazamiento, u"Desplazamiento"_s));
    f->addLayout(campos);
    auto* linea = new QHBoxLayout;
    linea->setSpacing(8);
    QList<OpcionDesplegable<int>> opcionesBaudios;
    for (int v : velocidades)
        opcionesBaudios.append({v, QString::number(v) + u" bps"_s, {}, {}});
    // Starts without a value: seleccionar fills it in. The callback reads _baudios when it runs,
    // not when it is created, which is why it can name the pointer being assigned here.
    _baudios =
        new DesplegableEditor(std::optional<int>(), opcionesBaudios, std::function<void(int)>([this](int v) {
                                  _baudRate = v;
                                  _baudios->setValor(std::optional<int>(v));
                              }),
                              u"Baudrate"_s);
    _baudios->setObjectName(u"desplegableBaudrate"_s);
    // The dropdown works with int, so each Paridad travels as its number and the callback casts it
    // back.
    QList<OpcionDesplegable<int>> opcionesParidad{{static_cast<int>(Paridad::ninguna), u"Ninguna"_s, {}, {}},
                                                  {static_cast<int>(Paridad::par), u"Par"_s, {}, {}},
                                                  {static_cast<int>(Paridad::impar), u"Impar"_s, {}, {}}};
    _paridades =
        new DesplegableEditor(std::optional<int>(), opcionesParidad, std::function<void(int)>([this](int v) {
                                  _paridad = static_cast<Paridad>(v);
                                  _paridades->setValor(std::optional<int>(v));
                              }),
                              u"Paridad"_s);
    _paridades->setObjectName(u"desplegableParidad"_s);
    linea->addWidget(_baudios, 1);
    linea->addWidget(_paridades, 1);
    f->addLayout(linea);
    _error = etiqueta(QString(), fuente(12.5, QFont::Medium), TLib::marca, _formulario);
    _error->setWordWrap(true);
    f->addWidget(_error);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    _cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [this] { cancelarSeleccion(); });
    _abrir = new BotonDialogoPrincipal(u"Abrir"_s, [this] { confirmarAplicar(); });
    // El botón principal se rellena del resaltado de su paleta: aquí, la marca.
    QPalette marca = _abrir->palette();
    marca.setColor(QPalette::Highlight, QColor::fromRgba(TLib::marca));
    _abrir->setPalette(marca);
    botones->addWidget(_cancelar);
    botones->addWidget(_abrir);
    f->addLayout(botones);
    _columna->addWidget(_formulario);
    // Closed in two ways: hidden, so that it takes no room in the column, and with zero height, so
    // that the first opening grows from nothing.
    _formulario->setVisible(false);
    _formulario->setMaximumHeight(0);
    // Al aparecer y al irse, su alto crece o mengua con la curva y el panel con él.
    _animFormulario = new Animacion(TLib::formulario, this);
    _animFormulario->setCurva(Curva::salidaCubica());
    connect(_animFormulario, &Animacion::cambiado, this, [this] {
        // The form is revealed by raising its maximum height. If sizeHint asks for 200 px, t =
        // 0.333 gives ceil(66.6) = 67. At 1 the limit is lifted altogether, so that a wrapped
        // title or the error line can still make the form taller.
        const double t = _animFormulario->valorCurvado();
        _formulario->setMaximumHeight(t >= 1 ? QWIDGETSIZE_MAX
                                             : int(std::ceil(_formulario->sizeHint().height() * t)));
    });
    connect(_animFormulario, &Animacion::terminada, this, [this] {
        // The selection is looked at again at the end: if a library is chosen by then, the form
        // must stay visible.
        if (!_seleccionada) {
            _formulario->setVisible(false);
            _formulario->setMaximumHeight(0);
        }
    });

    _anillo = new Anillo(this);
    _columna->addWidget(_anillo, 0, Qt::AlignHCenter);

    _lista = new QScrollArea(this);
    _lista->setFrameShape(QFrame::NoFrame);
    _lista->setWidgetResizable(true);
    _lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista->setMaximumHeight(TLib::altoMaximoHistorial);
    _lista->viewport()->setAutoFillBackground(false);
    _contenidoLista = new QWidget;
    auto* l = new QVBoxLayout(_contenidoLista);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(TLib::separacionHistorial);
    AreaTransparente::ponerContenido(_lista, _contenidoLista);
    _columna->addWidget(_lista);
    // En un alto mayor que el suyo, lo que sobra queda debajo.
    _columna->addStretch();
    // Goes last because it touches the form, the error, the list, the ring and the zone, which
    // must all exist.
    refrescar();
}

PanelLibrerias::~PanelLibrerias() = default;

QString PanelLibrerias::textoEsclavo() const
{
    return _esclavo->text();
}

QString PanelLibrerias::textoDesplazamiento() const
{
    return _desplazamiento->text();
}

std::vector<TarjetaHistorialLibreria*> PanelLibrerias::tarjetas() const
{
    // The cards are direct children of _contenidoLista and come in order of creation, which is
    // that of _historial. The pointers last until the next refrescarHistorial, which deletes the
    // cards.
    std::vector<TarjetaHistorialLibreria*> r;
    for (auto* t :
         _contenidoLista->findChildren<TarjetaHistorialLibreria*>(QString(), Qt::FindDirectChildrenOnly))
        r.push_back(t);
    return r;
}

void PanelLibrerias::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Reading waits until the panel is first shown. Qt sends a show event each time it reappears,
    // and the flag keeps the later ones from reading again and replacing _historial.
    if (!_historialPedido) {
        _historialPedido = true;
        cargarHistorial();
    }
}

void PanelLibrerias::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TLib::borde), 1));
    p.setBrush(QColor::fromRgba(TLib::fondo));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), TLib::radio, TLib::radio);
}

void PanelLibrerias::cargarHistorial()
{
    // If reading fails, _historial keeps what it had and the ring goes away just the same, because
    // the loading flag drops in both cases.
    auto r = Modbus::cargarHistorialLibrerias();
    if (r)
        _historial = std::move(r).valor();
    _cargandoHistorial = false;
    refrescarHistorial();
    refrescar();
}

void PanelLibrerias::fijarArrastrando(bool arrastrando)
{
    // A repeated value neither restarts the animation nor emits cambiado.
    if (arrastrando == _arrastrando)
        return;
    _arrastrando = arrastrando;
    if (arrastrando)
        _animArrastre->adelante();
    else
        _animArrastre->atras();
    emit cambiado();
}

void PanelLibrerias::soltarArchivos(const QList<QUrl>& urls)
{
    // A URL that is not a local file gives an empty path, which procesarArchivo turns away at the
    // extension test. Discarding the task does not cancel the import: a QCoro task starts at once
    // and goes on by itself.
    if (urls.isEmpty() || _procesando)
        return;
    (void)procesarArchivo(urls.first().toLocalFile());
}

void PanelLibrerias::elegirArchivo()
{
    // _dialogo is a QPointer: it becomes null when the closed dialog is destroyed, and that lets
    // the next click open another. Until then a second click does nothing.
    if (_procesando || _dialogo)
        return;
    // Sin bucle propio: la ventana sigue viva (el escaneo, las animaciones) mientras se elige.
    auto* dialogo = new QFileDialog(window(), QString(),
                                    DialogoArchivos::carpetaInicial(DialogoArchivos::Clase::Documento),
                                    u"Excel (*.xlsx)"_s);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setFileMode(QFileDialog::ExistingFile);
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    _dialogo = dialogo;
    // With this as context the connection ends with the panel, even though the dialog hangs from
    // the window and may outlive it.
    connect(dialogo, &QFileDialog::fileSelected, this, [this](const QString& ruta) {
        DialogoArchivos::recordar(DialogoArchivos::Clase::Documento, ruta);
        if (!ruta.isEmpty())
            (void)procesarArchivo(ruta);
    });
    dialogo->open();
}

QCoro::Task<> PanelLibrerias::procesarArchivo(QString ruta)
{
    using namespace PanelLibreriasInterno;
    // The flag stays up during the whole wait below, not just while this code is running, and it
    // is lowered on each path that ends with the panel alive.
    if (_procesando)
        co_return;
    // The lowercase copy serves the test alone: LIBRO.XLSX passes and ruta keeps its case for
    // opening the file.
    if (!ruta.toLower().endsWith(u".xlsx"_s)) {
        feedback(u"Solo se admiten archivos .xlsx"_s, true);
        co_return;
    }
    _procesando = true;
    refrescar();
    // Taken before the wait. It lives in the coroutine, which can outlast the panel, and it turns
    // null if the panel is destroyed.
    QPointer<PanelLibrerias> vivo(this);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        feedback(u"Error al leer la librería: "_s + archivo.errorString(), true);
        _procesando = false;
        refrescar();
        co_return;
    }
    // The file is read here, before the worker starts; bytes, name and time are then moved into
    // the lambda, so the two threads share no data of the panel.
    EntradaParseo entrada{archivo.readAll(), Modbus::nombreArchivoDeRuta(ruta), Reloj::actual().ahora()};
    archivo.close();
    auto trabajo =
        QtConcurrent::run([entrada = std::move(entrada)] { return parsearLibreriaCompute(entrada); });
    // The coroutine stops here and gives control back to the event loop. It resumes on this same
    // thread once the parsing is done, so the code below can use widgets.
    auto resultado = co_await std::move(trabajo);
    // Has to be the first step after the wait: until it passes, no member may be read.
    if (!vivo) {
        // El panel se fue durante la lectura: la librería se guarda igual, sin enseñarla.
        if (resultado && !resultado.valor().puntos.empty())
            (void)Modbus::guardarLibreriaEnHistorial(resultado.valor());
        co_return;
    }
    if (!resultado) {
        feedback(u"Error al leer la librería: "_s + resultado.error().mensaje, true);
    } else if (resultado.valor().puntos.empty()) {
        // A book that parses without a single point is refused as well: nothing is stored, listed
        // or selected.
        feedback(u"No se reconoció ningún punto válido en ese archivo"_s, true);
    } else {
        ModbusLibrary libreria = std::move(resultado).valor();
        // Stored first and listed afterwards, so that a library that could not be stored gets no
        // card in the history.
        const auto guardada = Modbus::guardarLibreriaEnHistorial(libreria);
        if (!guardada) {
            feedback(u"Error al leer la librería: "_s + guardada.error().mensaje, true);
        } else {
            _historial.insert(_historial.begin(), libreria);
            const QString puntos = QString::number(libreria.puntos.size());
            // 40 points and 3 unrecognised rows give "40 puntos importados (3 filas no
            // reconocidas)". QString(...) gives both branches one type, also where + is set up to
            // yield a string builder.
            feedback(libreria.filasNoReconocidas == 0 ? QString(puntos + u" puntos importados"_s)
                                                      : QString(puntos + u" puntos importados ("_s +
                                                                QString::number(libreria.filasNoReconocidas) +
                                                                u" filas no reconocidas)"_s),
                     false);
            refrescarHistorial();
            seleccionar(libreria);
        }
    }
    // Lowered before refrescar, which repaints the zone, whose text and ring depend on it.
    _procesando = false;
    refrescar();
}

void PanelLibrerias::seleccionar(const ModbusLibrary& libreria)
{
    _seleccionada = libreria;
    _errorFormulario.reset();
    // Slave and offset start over with each choice, while speed and parity keep their last value
    // from one library to the next.
    _esclavo->setText(u"1"_s);
    _desplazamiento->setText(u"0"_s);
    // La línea serie del escáner, una sola vez.
    if (!_baudRate)
        _baudRate = _controlador ? _controlador->baudRate() : 9600;
    if (!_paridad)
        _paridad = _controlador ? _controlador->paridad() : Paridad::ninguna;
    _baudios->setValor(std::optional<int>(*_baudRate));
    _paridades->setValor(std::optional<int>(static_cast<int>(*_paridad)));
    refrescarHistorial();
    refrescar();
}

void PanelLibrerias::cancelarSeleccion()
{
    _seleccionada.reset();
    _errorFormulario.reset();
    refrescarHistorial();
    refrescar();
}

void PanelLibrerias::confirmarAplicar()
{
    if (!_seleccionada)
        return;
    bool okEsclavo = false;
    bool okDesplazamiento = false;
    // The whole text must be a decimal number: " 17 " is valid after trimming, while "0x11" or an
    // empty field is not.
    const int esclavo = _esclavo->text().trimmed().toInt(&okEsclavo, 10);
    const int desplazamiento = _desplazamiento->text().trimmed().toInt(&okDesplazamiento, 10);
    // Modbus gives single slaves the addresses 1 to 247, so 0 and 248 are both refused. The offset
    // may be any int, negative too. On an error the selection is kept and the form stays open for
    // correction.
    if (!okEsclavo || esclavo < 1 || esclavo > 247 || !okDesplazamiento) {
        _errorFormulario = u"Revisa el esclavo (1-247) y el desplazamiento"_s;
        refrescar();
        return;
    }
    // Copied before the reset, since the signal needs it. The signal goes last, with the panel's
    // state already settled, so a slot that looks at the panel finds no selection.
    const ModbusLibrary libreria = *_seleccionada;
    _seleccionada.reset();
    refrescarHistorial();
    refrescar();
    // The fallbacks are a backstop: a selection comes from seleccionar alone, which fills both
    // values.
    emit abrirLibreria(libreria, esclavo, desplazamiento, _baudRate.value_or(9600),
                       _paridad.value_or(Paridad::ninguna));
}

void PanelLibrerias::eliminarDeHistorial(const QString& clave)
{
    // clave is used again after the erase, so it must not refer to a string inside _historial or
    // _seleccionada; the card's lambda passes its own copy.
    std::erase_if(_historial, [&](const ModbusLibrary& l) { return l.clave == clave; });
    if (_seleccionada && _seleccionada->clave == clave)
        _seleccionada.reset();
    refrescarHistorial();
    refrescar();
    (void)Modbus::eliminarLibreriaDeHistorial(clave);
}

void PanelLibrerias::feedback(const QString& mensaje, bool esError)
{
    using namespace PanelLibreriasInterno;
    // With the panel hidden the message is dropped, not kept for later.
    if (!isVisible())
        return;
    SnackBarUtils::mostrar(this, mensaje, esError ? glifoError : glifoHecho,
                           QColor::fromRgba(esError ? TLib::marca : TLib::exito));
}

void PanelLibrerias::refrescarHistorial()
{
    // tarjetas() returns a separate vector, so deleting the children does not disturb the loop.
    for (auto* t : tarjetas())
        delete t;
    auto* l = static_cast<QVBoxLayout*>(_contenidoLista->layout());
    for (const ModbusLibrary& libreria : _historial) {
        const QString clave = libreria.clave;
        // The chosen card is recognised by its key. Both actions capture copies and so do not
        // depend on the entries of _historial, which may move or go before the click. With this as
        // context, a queued deletion is discarded if the panel is destroyed first.
        auto* t = new TarjetaHistorialLibreria(
            libreria, _seleccionada && _seleccionada->clave == clave,
            [this, libreria] { seleccionar(libreria); },
            [this, clave] {
                // Borrar quita la tarjeta que llama: después de su evento.
                QMetaObject::invokeMethod(
                    this, [this, clave] { eliminarDeHistorial(clave); }, Qt::QueuedConnection);
            },
            _contenidoLista);
        l->addWidget(t);
    }
    const int n = static_cast<int>(_historial.size());
    // n cards and n - 1 gaps: three cards with a gap of 8 would need 156 + 16 = 172 px. std::max
    // keeps an empty history at 0 instead of a negative height. Beyond the maximum, the area
    // scrolls.
    const int alto = n * 52 + std::max(0, n - 1) * TLib::separacionHistorial;
    _lista->setFixedHeight(std::min(alto, TLib::altoMaximoHistorial));
}

void PanelLibrerias::refrescar()
{
    // The texts change only while there is a selection, so a closing form goes on showing the last
    // library instead of going blank.
    if (_seleccionada) {
        _titulo->setText(u"Aplicar \""_s + _seleccionada->nombreArchivo + u"\""_s);
        _lineaPuntos->setText(QString::number(_seleccionada->puntos.size()) +
                              u" puntos conocidos. Indica a qué esclavo apuntar."_s);
    }
    // A value below 1 also covers a form that is halfway closed and must open again. One that is
    // fully open is left alone, so repeated calls restart nothing.
    if (_seleccionada && (!_formulario->isVisible() || _animFormulario->valor() < 1)) {
        _formulario->setVisible(true);
        _animFormulario->adelante();
    } else if (!_seleccionada && _formulario->isVisible() && _animFormulario->valor() > 0) {
        // The form is not hidden here: it has to stay visible while it shrinks, and the handler of
        // terminada hides it.
        _animFormulario->atras();
    }
    _error->setText(_errorFormulario.value_or(QString()));
    _error->setVisible(_errorFormulario.has_value());
    _lista->setVisible(!_historial.empty());
    // With an empty history the ring shows until cargarHistorial has run; after that, neither ring
    // nor list is seen.
    _anillo->setVisible(_historial.empty() && _cargandoHistorial);
    _zona->update();
    emit cambiado();
}
