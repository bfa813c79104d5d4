/*
 * Builds the editor's top bar once and then only shows, hides, enables or refills its pieces.
 * Signals from the session and its controller, zoom requests and window changes lead to
 * actualizar(), which reads the current state again instead of keeping a copy. Clicks go the other
 * way, to the page's callbacks, the controller or the session. The session, the controller and the
 * watched window are held through QPointer because they can disappear before the bar does. Layout
 * follows the width of the window, not that of the bar.
 */
#include "BarraEditor.h"

#include "BotonGuardar.h"
#include "EstadoGuardado.h"
#include "MenuLienzo.h"
#include "OtrosEditando.h"
#include "PiezasBarra.h"
#include "SelectorPantallaCompacto.h"
#include "TokensBarra.h"
#include "VistaPrevia.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Insertar/BotonInsertar.h"
#include "Editor/Sesion/PresenciaEdicion.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

// El bloque del título: "Editor de diagrama" pequeño y gris sobre el título del enlace en negrita, en una
// línea cortada con puntos suspensivos. Se lleva el ancho que sobra.
class TituloBarra final : public QWidget
{
public:
    explicit TituloBarra(QString titulo, QWidget* padre = nullptr)
        : QWidget(padre), _titulo(std::move(titulo))
    {
        setObjectName(u"tituloBarraEditor"_s);
        // The painted title may be cut short, so the tooltip keeps the full text within reach.
        setToolTip(_titulo);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    const QString& titulo() const { return _titulo; }
    QSize sizeHint() const override { return {160, 40}; }
    // The small minimum width lets the title give way before the buttons when space runs out.
    QSize minimumSizeHint() const override { return {24, 40}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QFont pequena = Tokens::fuente(11.5);
        const QFont grande = Tokens::fuente(15, 700);
        const double alto1 = QFontMetricsF(pequena).height();
        const double alto2 = QFontMetricsF(grande).height();
        // Centres both lines as one block by splitting the height left over equally above and
        // below.
        const double y = (height() - alto1 - alto2) / 2;
        p.setFont(pequena);
        p.setPen(QColor::fromRgba(TokensBarra::antetitulo));
        p.drawText(QRectF(0, y, width(), alto1), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(pequena).elidedText(u"Editor de diagrama"_s, Qt::ElideRight, width()));
        p.setFont(grande);
        p.setPen(QColor::fromRgba(TokensBarra::titulo));
        p.drawText(QRectF(0, y + alto1, width(), alto2), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(grande).elidedText(_titulo, Qt::ElideRight, width()));
    }

private:
    QString _titulo;
};

// Lower bounds are inclusive: 979 is estrecha, 980 and 1499 are media, 1500 is ancha.
BarraEditor::ClaseAncho BarraEditor::claseDe(int anchoVentana)
{
    if (anchoVentana < anchoMedio)
        return ClaseAncho::estrecha;
    if (anchoVentana < anchoAncho)
        return ClaseAncho::media;
    return ClaseAncho::ancha;
}

BarraEditor::BarraEditor(SesionEdicionDiagrama* sesion, QPointer<PresenciaEdicion> presencia, QString titulo,
                         AccionesBarra acciones, QWidget* padre)
    : QWidget(padre), _sesion(sesion), _titulo(std::move(titulo)), _acciones(std::move(acciones)),
      _fila(new QHBoxLayout(this))
{
    setObjectName(u"barraEditor"_s);
    setFixedHeight(alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _fila->setContentsMargins(8, 0, 12, 0);
    _fila->setSpacing(2);
    // Callbacks capture this guarded pointer and test it before use, so one that outlives the bar
    // does nothing.
    QPointer<BarraEditor> yo(this);
    // Un botón de icono que llama a `accion` con la barra viva.
    const auto boton = [this, yo](IconoMaterial icono, const QString& consejo, const QString& nombre,
                                  std::function<void(BarraEditor&)> accion) {
        auto* b = new BotonIconoBarra(icono, consejo, this);
        b->setObjectName(nombre);
        connect(b, &QAbstractButton::clicked, this, [yo, accion] {
            if (yo)
                accion(*yo);
        });
        return b;
    };
    _salir = boton(IconosBarra::atras, u"Salir del editor"_s, u"salirEditor"_s, [](BarraEditor& b) {
        // Calling an empty std::function throws, so each page callback is tested first and an
        // unset one leaves its button without effect.
        if (b._acciones.salir)
            b._acciones.salir();
    });
    _fila->addWidget(_salir);
    _fila->addSpacing(4);
    _tituloBloque = new TituloBarra(_titulo, this);
    // The stretch factor of 1 hands the spare width to the title, which pushes the other pieces to
    // the right.
    _fila->addWidget(_tituloBloque, 1);
    _lugarAviso = new QWidget(this);
    _lugarAviso->setObjectName(u"lugarAvisoReasignar"_s);
    auto* lugar = new QHBoxLayout(_lugarAviso);
    lugar->setContentsMargins(0, 0, 0, 0);
    _fila->addWidget(_lugarAviso);
    // Starts without a controller; _conectarControlador() supplies it, and does the same for the
    // canvas menu.
    _selector = new SelectorPantallaCompacto(nullptr, this);
    _fila->addWidget(_selector);
    _fila->addSpacing(6);
    // Created with no tools; the first actualizar() fills them in.
    _insertar = new BotonInsertar({}, false, this);
    _insertar->setObjectName(u"botonInsertar"_s);
    _fila->addWidget(_insertar);
    _separadorInsertar = new SeparadorBarra(this);
    _fila->addWidget(_separadorInsertar);
    _deshacer = boton(IconosBarra::deshacer, u"Deshacer (Ctrl+Z)"_s, u"deshacer"_s, [](BarraEditor& b) {
        if (b._controlador)
            b._controlador->deshacer();
    });
    _fila->addWidget(_deshacer);
    _rehacer = boton(IconosBarra::rehacer, u"Rehacer (Ctrl+Y)"_s, u"rehacer"_s, [](BarraEditor& b) {
        if (b._controlador)
            b._controlador->rehacer();
    });
    _fila->addWidget(_rehacer);
    _separadorHistoria = new SeparadorBarra(this);
    _fila->addWidget(_separadorHistoria);
    // Zooming out divides by the same step that zooming in multiplies by, so one click undoes the
    // other unless a limit cuts in.
    _alejar = boton(IconosBarra::menos, u"Alejar"_s, u"alejar"_s,
                    [](BarraEditor& b) { b._zoomA(b._zoom() / ZoomEditor::paso); });
    _fila->addWidget(_alejar);
    _cajaZoom = new CajaZoom(this);
    _cajaZoom->setObjectName(u"cajaZoom"_s);
    // Clicking the percentage returns to a zoom of 1.0.
    connect(_cajaZoom, &QAbstractButton::clicked, this, [yo] {
        if (yo)
            yo->_zoomA(1.0);
    });
    _fila->addWidget(_cajaZoom);
    _acercar = boton(IconosBarra::mas, u"Acercar"_s, u"acercar"_s,
                     [](BarraEditor& b) { b._zoomA(b._zoom() * ZoomEditor::paso); });
    _fila->addWidget(_acercar);
    _menuLienzo = new MenuLienzo(nullptr, this);
    _fila->addWidget(_menuLienzo);
    _buscar = boton(IconosBarra::buscar, u"Buscar en el diagrama (Ctrl+F)"_s, u"buscarDiagrama"_s,
                    [](BarraEditor& b) {
                        if (b._acciones.buscar)
                            b._acciones.buscar();
                    });
    _fila->addWidget(_buscar);
    _separadorExportar = new SeparadorBarra(this);
    _fila->addWidget(_separadorExportar);
    // Export and preview open through the same function; only the boolean argument differs.
    _exportar =
        boton(IconosBarra::compartir, u"Exportar pantalla (imagen o vídeo)"_s, u"exportarPantalla"_s,
              [](BarraEditor& b) { vistaPreviaEditor(&b, b._controlador, true, b._archivosVista()); });
    _fila->addWidget(_exportar);
    _vistaPreviaIcono =
        boton(IconosBarra::reproducir, u"Vista previa"_s, u"vistaPreviaIcono"_s,
              [](BarraEditor& b) { vistaPreviaEditor(&b, b._controlador, false, b._archivosVista()); });
    _fila->addWidget(_vistaPreviaIcono);
    // Text version of the preview button for wide windows; actualizar() shows either this or the
    // icon, not both.
    _vistaPreviaTexto =
        new BotonTextoBarra(IconosBarra::reproducir, u"Vista previa"_s, TokensBarra::icono, this);
    _vistaPreviaTexto->setObjectName(u"vistaPreviaTexto"_s);
    connect(_vistaPreviaTexto, &QAbstractButton::clicked, this, [yo] {
        if (yo)
            vistaPreviaEditor(yo, yo->_controlador, false, yo->_archivosVista());
    });
    _fila->addWidget(_vistaPreviaTexto);
    _historial = boton(IconosBarra::historial, u"Historial de versiones"_s, u"historialVersiones"_s,
                       [](BarraEditor& b) {
                           if (b._sesion)
                               b._sesion->verVersiones();
                       });
    _fila->addWidget(_historial);
    _fila->addSpacing(6);
    _estado = new EstadoGuardado([yo] {
        if (yo && yo->_sesion)
            yo->_sesion->guardarBorrador();
    });
    // The constructor received only a callback, so the parent is set here, which gives the bar
    // ownership.
    _estado->setParent(this);
    _fila->addWidget(_estado);
    _fila->addSpacing(10);
    _guardar = new BotonGuardar([yo] {
        if (yo && yo->_sesion)
            yo->_sesion->guardar();
    });
    _guardar->setParent(this);
    _fila->addWidget(_guardar);
    if (_sesion)
        connect(_sesion, &SesionEdicionDiagrama::cambiado, this, &BarraEditor::actualizar);
    fijarPresencia(std::move(presencia));
    // Must come after every piece exists: actualizar() returns early until this is set, and it
    // dereferences pointers that have no initial value. The call that follows does the first real
    // fill.
    _hecha = true;
    actualizar();
}

BarraEditor::~BarraEditor() = default;

void BarraEditor::fijarPresencia(QPointer<PresenciaEdicion> presencia)
{
    // The same presence with its badge already built needs no work; without a badge, the code goes
    // on to create one.
    if (presencia == _presencia && _otros)
        return;
    _presencia = std::move(presencia);
    if (_otros) {
        // Leaves the layout at once, while deleteLater() postpones destruction until control is
        // back in the event loop, in case the badge is still handling an event.
        _fila->removeWidget(_otros);
        _otros->deleteLater();
        _otros = nullptr;
    }
    if (!_presencia)
        return;
    _otros = new OtrosEditando(_presencia, this);
    // Inserted by position relative to the title, because the presence can arrive after the rest
    // of the row is in place.
    _fila->insertWidget(_fila->indexOf(_tituloBloque) + 1, _otros);
}

// Follows the session's current controller, which may change or be null. Does nothing when it is
// the same one, so repeated refreshes do not pile up connections.
void BarraEditor::_conectarControlador()
{
    EditorDiagramaController* actual = _sesion ? _sesion->controlador() : nullptr;
    if (actual == _controlador)
        return;
    // Drops every connection from the old controller to the bar; otherwise its changes would keep
    // refreshing a bar that now shows another one.
    if (_controlador)
        disconnect(_controlador, nullptr, this, nullptr);
    _controlador = actual;
    if (_controlador)
        connect(_controlador, &EditorDiagramaController::cambiado, this, &BarraEditor::actualizar);
    _selector->fijarControlador(_controlador);
    _menuLienzo->fijarControlador(_controlador);
}

double BarraEditor::_zoom() const
{
    return _acciones.zoom ? _acciones.zoom() : 1.0;
}

// Asks the page for a zoom within limits and then refreshes. The bar stores no zoom, so the label
// shows what the page reports afterwards, which may differ from the request.
void BarraEditor::_zoomA(double zoom)
{
    if (_acciones.zoomA)
        _acciones.zoomA(ZoomEditor::acotado(zoom));
    actualizar();
}

void BarraEditor::actualizar()
{
    if (!_hecha)
        return;
    // Goes first because the tools, the selector and the undo state below all depend on the
    // current controller.
    _conectarControlador();
    // Before a window is being watched, falls back to the one that contains the bar now.
    const int anchoVentana = _ventana ? _ventana->width() : window()->width();
    _clase = claseDe(anchoVentana);
    const bool estrecha = _clase == ClaseAncho::estrecha;
    const bool ancha = _clase == ClaseAncho::ancha;
    const bool borradores = _sesion && _sesion->borradoresDisponibles();
    const bool subiendo = _acciones.subiendo && _acciones.subiendo();

    // This method runs on every change of the diagram, so the tools are rebuilt only the first
    // time or when the controller or the upload state differs from the last build.
    if (!_herramientasHechas || _controladorHerramientas != _controlador ||
        _subiendoHerramientas != subiendo) {
        _herramientasHechas = true;
        _controladorHerramientas = _controlador;
        _subiendoHerramientas = subiendo;
        _insertar->fijarHerramientas(
            HerramientasEditor::herramientas(_acciones.insertar, _controlador, subiendo));
    }
    _insertar->fijarCompacto(estrecha);

    _selector->setVisible(estrecha && _controlador);
    if (estrecha)
        _selector->actualizar();
    _deshacer->setEnabled(_controlador && _controlador->puedeDeshacer());
    _rehacer->setEnabled(_controlador && _controlador->puedeRehacer());
    // Narrow windows lose the two zoom buttons but keep the percentage box, so returning to 1.0
    // remains possible.
    _alejar->setVisible(!estrecha);
    _acercar->setVisible(!estrecha);
    _cajaZoom->setText(ZoomEditor::etiqueta(_zoom()));
    _menuLienzo->actualizar();
    _separadorExportar->setVisible(!estrecha);
    _exportar->setVisible(!estrecha);
    _vistaPreviaIcono->setVisible(!ancha);
    _vistaPreviaTexto->setVisible(ancha);
    // With drafts available, history appears from 980 and the save status only from 1500: at 1200
    // the history button shows alone.
    _historial->setVisible(borradores && !estrecha);
    _estado->setVisible(borradores && ancha);
    if (_sesion)
        _estado->fijar(filaEstadoGuardado(_sesion->estadoBorrador(), _sesion->hayCambiosSinPublicar(),
                                          _sesion->horaBorrador()));
    _guardar->fijar(_sesion && _sesion->publicando(), _sesion && _sesion->hayCambiosSinPublicar(),
                    borradores);
}

void BarraEditor::abrirInsertar()
{
    _insertar->abrir();
}

QSize BarraEditor::sizeHint() const
{
    // The width comes from the layout, while the height stays at the fixed value whatever the
    // pieces ask for.
    return {QWidget::sizeHint().width(), alto};
}

void BarraEditor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(TokensBarra::fondo));
}

// Moves the event filter to the window that now contains the bar, removing it from the previous
// one so that its resizes no longer count. A bar that is its own window installs no filter on
// itself.
void BarraEditor::_vigilarVentana()
{
    QWidget* ventana = window();
    if (ventana == _ventana)
        return;
    if (_ventana)
        _ventana->removeEventFilter(this);
    _ventana = ventana;
    if (_ventana && _ventana != this)
        _ventana->installEventFilter(this);
}

bool BarraEditor::eventFilter(QObject* objeto, QEvent* evento)
{
    // Refreshes only when a resize crosses a width class: 1200 to 1300 does nothing, 1200 to 979
    // does. The event still goes on to the window.
    if (objeto == _ventana && evento->type() == QEvent::Resize && claseDe(_ventana->width()) != _clase)
        actualizar();
    return QWidget::eventFilter(objeto, evento);
}

void BarraEditor::showEvent(QShowEvent* e)
{
    // The window may have changed while the bar was hidden, so it is looked up again before its
    // width is read.
    _vigilarVentana();
    actualizar();
    QWidget::showEvent(e);
}

bool BarraEditor::event(QEvent* evento)
{
    // Qt sends this event only to the widget whose own parent changed; when an ancestor moves
    // instead, showEvent() catches up the next time the bar is shown.
    if (evento->type() == QEvent::ParentChange) {
        _vigilarVentana();
        actualizar();
    }
    return QWidget::event(evento);
}
