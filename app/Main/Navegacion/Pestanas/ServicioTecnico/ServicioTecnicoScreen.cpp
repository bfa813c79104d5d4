/*
 * Draws the service tab in two arrangements, a column with a wheel and a pair of panes with a
 * list, which share one form body moved between them by width. The controller holds the state: its
 * cambiado signal runs alCambiar(), which hands the state to both arrangements and the bar, while
 * choices in the wheel or list go back to the controller. When code moves the wheel, its signals
 * are blocked so that the call does not return as a choice. A layer can slide over both, and
 * closing it reloads the forms and the pending total.
 */
#include "ServicioTecnicoScreen.h"

#include "Editor/SistemaDeEnviosScreen.h"

#include "FabricaPendientes.h"
#include "FormularioDinamico.h"
#include "FormulariosRepositorio.h"
#include "PanelFormularios.h"
#include "PiezasServicioTecnico.h"
#include "SelectorRueda.h"
#include "ServicioTecnicoController.h"
#include "StFormField.h"
#include "TokensServicioTecnico.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ServicioTecnicoScreenInterno {

constexpr IconoMaterial bandeja{0xe156};
constexpr IconoMaterial notaEditar{0xe745};
constexpr IconoMaterial ordenar{0xe164};
constexpr IconoMaterial refrescar{0xe5d5};
constexpr IconoMaterial formularioDinamico{0xf1bf};
constexpr IconoMaterial error{0xe000};

QString css(QRgb c)
{
    return Tokens::css(c);
}

QLabel* nuevaEtiqueta(const QString& texto, const QFont& fuente, QRgb color, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente);
    l->setStyleSheet(u"color: "_s + css(color) + u"; background: transparent;"_s);
    return l;
}

// The icon is plain text: its code as one character in the icon's own font, so text and font must
// be changed together, as actualizarCompacta() does.
QLabel* glifo(IconoMaterial icono, double tamano, QRgb color)
{
    auto* l = new QLabel(QString(QChar(icono.codigo())));
    l->setFont(icono.fuenteIcono(tamano));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(u"color: "_s + css(color) + u"; background: transparent;"_s);
    return l;
}

// TarjetaServicio blanca redondeada con su sombra corta.
class TarjetaServicio : public QWidget
{
public:
    explicit TarjetaServicio(QWidget* padre = nullptr, double opacidad = 1.0)
        : QWidget(padre), _opacidad(opacidad)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        namespace T = TokensServicioTecnico;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the shadow: in a widget 100 high the card runs from 1 to 98
        // and its shadow, moved down 1.5, ends at 99.5.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::sombraTarjeta));
        p.drawRoundedRect(r.translated(0, 1.5), 16, 16);
        QColor fondo = QColor::fromRgba(T::fondoTarjeta);
        fondo.setAlphaF(static_cast<float>(_opacidad));
        p.setBrush(fondo);
        p.setPen(QPen(QColor::fromRgba(T::bordeTarjeta), 1));
        p.drawRoundedRect(r, 16, 16);
    }

private:
    double _opacidad;
};

// La capa que cubre la pestaña mientras está abierta: fondo de página y sombra en su borde izquierdo.
class Capa : public QWidget
{
public:
    explicit Capa(QWidget* padre) : QWidget(padre) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        namespace T = TokensServicioTecnico;
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(T::fondoCapa));
        QLinearGradient sombra(0, 0, 8, 0);
        sombra.setColorAt(0, QColor::fromRgba(T::sombraCapa));
        sombra.setColorAt(1, Qt::transparent);
        p.fillRect(QRect(0, 0, 8, height()), sombra);
    }
};

} // namespace ServicioTecnicoScreenInterno

// El cuerpo del formulario: el círculo mientras carga, el texto sin formulario o la tarjeta con el sitio del
// formulario que se rellena. Al cambiar de formulario la tarjeta nueva sube desde el 1,5 % de su alto.
class CuerpoFormularioServicio : public QWidget
{
public:
    explicit CuerpoFormularioServicio(FormulariosRepositorio* repositorio, QWidget* padre = nullptr)
        : QWidget(padre), _repositorio(repositorio),
          _subida(new Animacion(std::chrono::milliseconds(280), this))
    {
        using namespace ServicioTecnicoScreenInterno;
        namespace T = TokensServicioTecnico;
        setObjectName(u"cuerpoFormulario"_s);
        _cargando = new CargandoFormularios(36, this);
        _sinFormulario =
            nuevaEtiqueta(u"No hay ningún formulario disponible."_s, Tokens::fuente(14), T::textoVacio, this);
        _sinFormulario->setObjectName(u"sinFormulario"_s);
        _sinFormulario->setAlignment(Qt::AlignCenter);
        _subida->setCurva(Curva::salidaCubica());
        _subida->setValor(1);
        connect(_subida, &Animacion::cambiado, this, [this](double) { colocar(); });
    }

    // Brings the body in line with the controller. The card is rebuilt only when the id changes;
    // with the same id the existing form just receives the new data. Loading counts as having no
    // id, so the start of a reload removes the card and its end builds a new one that rises again.
    void mostrar(bool cargando, const FormularioPublicado* formulario)
    {
        using namespace ServicioTecnicoScreenInterno;
        _cargando->setVisible(cargando);
        _sinFormulario->setVisible(!cargando && !formulario);
        const QString id = !cargando && formulario ? formulario->id : QString();
        if (id != _id || (!formulario && _tarjeta)) {
            _id = id;
            // _formulario is a QPointer, so it turns null if the form goes with the card; the
            // branch below tests it before use.
            delete _tarjeta;
            _tarjeta = nullptr;
            if (!cargando && formulario) {
                _tarjeta = new TarjetaServicio(this, 0.96);
                _tarjeta->setObjectName(u"tarjetaFormulario"_s);
                auto* columna = new QVBoxLayout(_tarjeta);
                columna->setContentsMargins(4, 4, 4, 4);
                auto* desplazable = new QScrollArea;
                desplazable->setFrameShape(QFrame::NoFrame);
                desplazable->setWidgetResizable(true);
                // The viewport must not paint a background of its own, or it would hide the
                // translucent card.
                desplazable->viewport()->setAutoFillBackground(false);
                desplazable->setObjectName(u"desplazableFormulario"_s);
                desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                desplazable->setStyleSheet(
                    u"QScrollArea { background: transparent; } #formularioDinamico { background: transparent; }"_s);
                _formulario = new FormularioDinamico(*formulario, _repositorio);
                AreaTransparente::ponerContenido(desplazable, _formulario);
                columna->addWidget(desplazable);
                // A child added to a parent already on screen stays hidden until shown.
                _tarjeta->show();
                _subida->adelante(0.0);
            }
        } else if (_formulario && formulario) {
            _formulario->setFormulario(*formulario);
        }
        colocar();
    }
    QWidget* tarjeta() const { return _tarjeta; }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(); }

private:
    void colocar()
    {
        // One third down the free height, never closer than 24 to the top: a circle 36 high sits
        // at 188 in a body of 600 and at 24 in one of 60.
        _cargando->move((width() - _cargando->width()) / 2,
                        std::max(24, (height() - _cargando->height()) / 3));
        _sinFormulario->setGeometry(0, 0, width(), std::max(80, height() / 2));
        if (_tarjeta) {
            const double v = _subida->valorCurvado();
            // For a height of 800 the card starts 12 pixels low (800 * 0.015) and reaches 0 as v
            // goes to 1; it keeps its full height, so its lower edge is cut off meanwhile.
            _tarjeta->setGeometry(0, static_cast<int>(std::lround(height() * 0.015 * (1.0 - v))), width(),
                                  height());
        }
    }

    FormulariosRepositorio* _repositorio;
    QPointer<FormularioDinamico> _formulario;
    Animacion* _subida;
    CargandoFormularios* _cargando;
    QLabel* _sinFormulario;
    QWidget* _tarjeta = nullptr;
    QString _id;
};

// Builds both arrangements up front; switching later changes only their visibility and the parent
// of the form body. repositorio must not be null, as it is used at once.
ServicioTecnicoScreen::ServicioTecnicoScreen(FormulariosRepositorio* repositorio, QWidget* padre)
    : PantallaPestana(u"Servicio Técnico"_s, padre), _repositorio(repositorio),
      _controlador(new ServicioTecnicoController(_repositorio, this)), _contenedor(new QWidget),
      _deslizar(new Animacion(std::chrono::milliseconds(400), this))
{
    using namespace ServicioTecnicoScreenInterno;
    namespace T = TokensServicioTecnico;
    // A repository without a parent is adopted and dies with the screen; one with a parent stays
    // its owner's.
    if (!_repositorio->parent())
        _repositorio->setParent(this);
    escuchar(false, true, true);
    cuerpo()->setContentsMargins(0, 0, 0, 0);
    // Empties the inherited layout; deleting a layout item does not delete the widget it holds.
    while (cuerpo()->count() > 0)
        delete cuerpo()->takeAt(0);
    cuerpo()->addWidget(_contenedor, 1);
    _contenedor->setObjectName(u"contenedorServicioTecnico"_s);
    _contenedor->installEventFilter(this);

    // Compacta: la tarjeta del selector sobre el cuerpo, en una columna de hasta 720.
    _compacta = new QWidget(_contenedor);
    _compacta->setObjectName(u"vistaCompacta"_s);
    auto* columnaCompacta = new QVBoxLayout(_compacta);
    columnaCompacta->setContentsMargins(16, 16, 16, 16);
    columnaCompacta->setSpacing(12);
    _tarjetaSelector = new TarjetaServicio;
    _tarjetaSelector->setObjectName(u"tarjetaSelector"_s);
    auto* columnaSelector = new QVBoxLayout(_tarjetaSelector);
    columnaSelector->setContentsMargins(14, 12, 14, 10);
    _filaActual = new QWidget;
    auto* fila = new QHBoxLayout(_filaActual);
    fila->setContentsMargins(0, 0, 0, 0);
    _iconoActual = glifo(formularioDinamico, 22, T::acento);
    fila->addWidget(_iconoActual);
    _nombreActual = nuevaEtiqueta(QString(), Tokens::fuente(15, 700), T::titulo);
    _nombreActual->setObjectName(u"nombreActual"_s);
    // Ignored lets the label shrink below its text, so a long name cannot widen the card;
    // actualizarCompacta() shortens the text to the width given.
    _nombreActual->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fila->addWidget(_nombreActual, 1);
    _pistaDeslizar = nuevaEtiqueta(u"Desliza para cambiar"_s, Tokens::fuente(12), T::pista);
    _pistaDeslizar->setObjectName(u"pistaDeslizar"_s);
    fila->addWidget(_pistaDeslizar);
    _chipActual = new ChipColaborativo(false);
    fila->addWidget(_chipActual);
    columnaSelector->addWidget(_filaActual);
    _rueda = new SelectorRueda;
    columnaSelector->addWidget(_rueda);
    _cargandoCompacta = new QWidget;
    auto* filaCargando = new QHBoxLayout(_cargandoCompacta);
    filaCargando->addStretch(1);
    filaCargando->addWidget(new CargandoFormularios(20));
    filaCargando->addWidget(nuevaEtiqueta(u"Cargando formularios..."_s, Tokens::fuente(13), T::resumen));
    filaCargando->addStretch(1);
    columnaSelector->addWidget(_cargandoCompacta);
    _vacioCompacta = new QWidget;
    _vacioCompacta->setObjectName(u"vacioCompacta"_s);
    auto* columnaVacio = new QVBoxLayout(_vacioCompacta);
    columnaVacio->addWidget(glifo(formularioDinamico, 40, T::iconoVacio));
    auto* tituloVacio = nuevaEtiqueta(u"No hay formularios creados"_s, Tokens::fuente(15, 600), T::titulo);
    tituloVacio->setAlignment(Qt::AlignCenter);
    columnaVacio->addWidget(tituloVacio);
    auto* textoVacio = nuevaEtiqueta(u"Crea y guarda formularios desde el panel de pedidos."_s,
                                     Tokens::fuente(13), T::textoVacio);
    textoVacio->setAlignment(Qt::AlignCenter);
    textoVacio->setWordWrap(true);
    columnaVacio->addWidget(textoVacio);
    auto* actualizar = new QPushButton(QString(QChar(refrescar.codigo())) + u"  Actualizar"_s);
    actualizar->setObjectName(u"actualizarCompacta"_s);
    QFont fBoton = Tokens::fuente(13, 600);
    // The text font comes first and the icon font second, so letters and icon can share one button
    // label.
    fBoton.setFamilies({fBoton.family(), IconoMaterial::fuente(16).family()});
    actualizar->setFont(fBoton);
    actualizar->setCursor(Qt::PointingHandCursor);
    actualizar->setStyleSheet(u"QPushButton { color: "_s + css(T::acento) +
                              u"; background: transparent; border: 1px solid "_s + css(T::acento) +
                              u"; border-radius: 10px; padding: 6px 14px; }"_s);
    auto* filaBoton = new QHBoxLayout;
    filaBoton->addStretch(1);
    filaBoton->addWidget(actualizar);
    filaBoton->addStretch(1);
    columnaVacio->addLayout(filaBoton);
    columnaSelector->addWidget(_vacioCompacta);
    columnaCompacta->addWidget(_tarjetaSelector);
    connect(actualizar, &QPushButton::clicked, _controlador, &ServicioTecnicoController::cargarFormularios);
    // The wheel talks to the controller directly, not through _seleccionar(), because it already
    // stands on the chosen form.
    connect(_rueda, &SelectorRueda::elegido, _controlador, &ServicioTecnicoController::seleccionar);

    // Dos paneles: la lista a la izquierda y, a la derecha, la cabecera sobre el cuerpo.
    _dosPanelesVista = new QWidget(_contenedor);
    _dosPanelesVista->setObjectName(u"vistaDosPaneles"_s);
    auto* filaPaneles = new QHBoxLayout(_dosPanelesVista);
    filaPaneles->setContentsMargins(16, 16, 16, 16);
    filaPaneles->setSpacing(16);
    _panel = new PanelFormularios;
    auto* tarjetaPanel = new TarjetaServicio;
    auto* columnaPanel = new QVBoxLayout(tarjetaPanel);
    columnaPanel->setContentsMargins(0, 0, 0, 0);
    columnaPanel->addWidget(_panel);
    // La tarjeta mide lo que la lista; lo que sobra a la derecha del formulario, a su ancho máximo, queda
    // vacío.
    tarjetaPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    filaPaneles->addWidget(tarjetaPanel);
    _columnaDerecha = new QWidget;
    _columnaDerecha->setMaximumWidth(anchoMaximoFormulario);
    auto* columnaDerecha = new QVBoxLayout(_columnaDerecha);
    columnaDerecha->setContentsMargins(0, 0, 0, 0);
    columnaDerecha->setSpacing(12);
    _cabecera = new CabeceraFormulario;
    columnaDerecha->addWidget(_cabecera);
    // Aligned to the top, the column would take only its preferred height; colocar() sets the
    // height to fill the pane.
    filaPaneles->addWidget(_columnaDerecha, 1, Qt::AlignTop);
    filaPaneles->addStretch(0);
    connect(_panel, &PanelFormularios::seleccionar, this, &ServicioTecnicoScreen::_seleccionar);
    connect(_panel, &PanelFormularios::recargar, _controlador, &ServicioTecnicoController::cargarFormularios);

    // It has no parent yet; that is how actualizarDisposicion() recognises the first placement.
    _cuerpoFormulario = new CuerpoFormularioServicio(_repositorio);

    _deslizar->setCurva(Curva::entradaSalidaCubica());
    connect(_deslizar, &Animacion::cambiado, this, [this](double) { colocar(); });
    connect(_controlador, &ServicioTecnicoController::cambiado, this, &ServicioTecnicoScreen::alCambiar);
    connect(_controlador, &ServicioTecnicoController::cargaFallida, this, [this](const QString& mensaje) {
        SnackBarUtils::mostrar(this, mensaje, QString(QChar(ServicioTecnicoScreenInterno::error.codigo())),
                               QColor::fromRgba(TokensServicioTecnico::error));
    });
    // Order matters: the body gets a place, the initial state is drawn, and only then do the loads
    // start. They can emit cambiado before returning, for example when there is no user, so the
    // connections above must already exist.
    actualizarDisposicion();
    alCambiar();
    _controlador->iniciar();
}

// Hands over the whole state on any controller change, whichever part changed. It can run inside a
// wheel movement, since the wheel's choice makes the controller emit, so the wheel must be left
// alone unless its names differ or it is hidden.
void ServicioTecnicoScreen::alCambiar()
{
    const auto* actual = _controlador->formularioActual();
    const bool cargando = _controlador->cargando();
    const auto& formularios = _controlador->formularios();
    _panel->mostrar(formularios, cargando, actual ? actual->id : QString(), _controlador->conBorrador(),
                    &ServicioTecnicoController::iconoFormulario);
    // During a reload actual can still be the previous form, so loading is tested as well.
    _cabecera->setVisible(actual != nullptr && !cargando);
    if (actual)
        _cabecera->setFormulario(*actual, ServicioTecnicoController::iconoFormulario(*actual));
    _cuerpoFormulario->mostrar(cargando, actual);
    QStringList nombres;
    for (const auto& f : formularios)
        nombres << f.nombre;
    if (nombres != _rueda->elementos()) {
        // La lista nueva: la rueda, sin animar y sin avisar, en el elegido.
        const QSignalBlocker bloqueo(_rueda);
        _rueda->setElementos(nombres);
        _rueda->irA(_controlador->seleccionado());
    } else if (!_rueda->isVisible() && _rueda->actual() != _controlador->seleccionado()) {
        // A hidden wheel is moved to the selection at once; a visible one may be in the middle of
        // a drag or animation.
        const QSignalBlocker bloqueo(_rueda);
        _rueda->irA(_controlador->seleccionado());
    }
    actualizarCompacta();
    actualizarBarra();
    // The button is absent while a layer is open. This goes after actualizarBarra(), which can
    // replace it.
    if (_botonPendientes)
        _botonPendientes->setPendientes(_controlador->totalPendientes());
}

void ServicioTecnicoScreen::actualizarCompacta()
{
    const auto* actual = _controlador->formularioActual();
    const bool cargando = _controlador->cargando();
    const bool hay = !cargando && actual;
    _cargandoCompacta->setVisible(cargando);
    _vacioCompacta->setVisible(!cargando && !actual);
    _filaActual->setVisible(hay);
    _rueda->setVisible(hay);
    if (!hay)
        return;
    const IconoMaterial icono = ServicioTecnicoController::iconoFormulario(*actual);
    _iconoActual->setText(QString(QChar(icono.codigo())));
    _iconoActual->setFont(icono.fuenteIcono(22));
    // The text is shortened to the label's present width, so this method also runs when the
    // container is resized. The floor of 40 covers a label that has hardly any width yet; the
    // tooltip keeps the full name.
    _nombreActual->setText(
        QFontMetrics(_nombreActual->font())
            .elidedText(actual->nombre, Qt::ElideRight, std::max(40, _nombreActual->width())));
    _nombreActual->setToolTip(actual->nombre);
    _pistaDeslizar->setVisible(!actual->flujoColaborativo);
    _chipActual->setVisible(actual->flujoColaborativo);
}

void ServicioTecnicoScreen::actualizarBarra()
{
    using namespace ServicioTecnicoScreenInterno;
    const auto overlay = _controlador->overlay();
    const bool compacto = window()->width() < anchoBarraCompacta;
    const bool editar = !_controlador->comprobandoAdmin() && _controlador->esAdmin();
    // The key joins what the bar depends on: no layer, wide and administrator gives 0ae; narrow
    // and not administrator gives 0c-. With the same key the bar is kept, which matters because
    // this runs on controller changes and on resizes.
    const QString clave = QString::number(static_cast<int>(overlay)) + (compacto ? u"c"_s : u"a"_s) +
                          (editar ? u"e"_s : u"-"_s);
    if (clave == _claveBarra)
        return;
    _claveBarra = clave;
    BrandAppBar::Opciones o;
    o.titulo = overlay == ServicioTecnicoController::OverlayPantalla::pedidos ? u"Pedidos"_s
               : overlay == ServicioTecnicoController::OverlayPantalla::pendientes
                   ? u"Formularios pendientes"_s
                   : u"Servicio Técnico"_s;
    o.compacto = compacto;
    o.elevacion = 3;
    o.mostrarAtras = overlay != ServicioTecnicoController::OverlayPantalla::ninguna;
    o.alVolver = [this] { _volverFormulario(); };
    _botonPendientes = nullptr;
    if (overlay == ServicioTecnicoController::OverlayPantalla::ninguna) {
        auto* pendientes = new BotonBarraServicio(bandeja, u"Formularios pendientes"_s);
        pendientes->setObjectName(u"botonPendientes"_s);
        // A resize can rebuild the bar without alCambiar(), so a new button takes the total here.
        pendientes->setPendientes(_controlador->totalPendientes());
        connect(pendientes, &QToolButton::clicked, this, [this] {
            _abrirOverlay(static_cast<int>(ServicioTecnicoController::OverlayPantalla::pendientes));
        });
        o.acciones << pendientes;
        _botonPendientes = pendientes;
        if (editar) {
            auto* b = new BotonBarraServicio(notaEditar, u"Editar"_s);
            b->setObjectName(u"botonEditar"_s);
            connect(b, &QToolButton::clicked, this, [this] {
                _abrirOverlay(static_cast<int>(ServicioTecnicoController::OverlayPantalla::pedidos));
            });
            o.acciones << b;
        }
    } else if (overlay == ServicioTecnicoController::OverlayPantalla::pedidos) {
        // Pide al constructor su reordenación.
        auto* b = new BotonBarraServicio(ordenar, u"Reordenar formularios"_s);
        b->setObjectName(u"botonReordenar"_s);
        connect(b, &QToolButton::clicked, this, [this] {
            if (auto* constructor = _capa ? _capa->findChild<SistemaDeEnviosScreen*>() : nullptr)
                constructor->mostrarReordenacion();
        });
        o.acciones << b;
    }
    setBarra(std::move(o));
}

void ServicioTecnicoScreen::actualizarDisposicion()
{
    const bool dos = _contenedor->width() >= anchoDosPaneles;
    // The body moves only when the arrangement changes or it has never been placed. Moving the
    // same widget, instead of making another, keeps the form and its contents.
    if (dos != _dosPaneles || !_cuerpoFormulario->parentWidget()) {
        _dosPaneles = dos;
        // The cast holds because the constructor gives both widgets a QVBoxLayout.
        auto* destino = static_cast<QVBoxLayout*>(dos ? _columnaDerecha->layout() : _compacta->layout());
        destino->addWidget(_cuerpoFormulario, 1);
        // Qt hides a widget when its parent changes.
        _cuerpoFormulario->show();
        if (!dos) {
            // La rueda vuelve al formulario que se eligió en la lista.
            const QSignalBlocker bloqueo(_rueda);
            _rueda->irA(_controlador->seleccionado());
        }
    }
    _compacta->setVisible(!dos);
    _dosPanelesVista->setVisible(dos);
    colocar();
}

void ServicioTecnicoScreen::colocar()
{
    const QRect r = _contenedor->rect();
    if (_dosPaneles) {
        _dosPanelesVista->setGeometry(r);
        // 32 is the upper and lower margin of the pane row, 16 each: a container 700 high gives a
        // column of 668.
        _columnaDerecha->setFixedHeight(std::max(0, r.height() - 32));
    } else {
        const int ancho = std::min(r.width(), anchoMaximoCompacta);
        _compacta->setGeometry(r.x() + (r.width() - ancho) / 2, r.y(), ancho, r.height());
    }
    if (_capa) {
        const double v = _deslizar->valorCurvado();
        // v goes from 0, just outside the right edge, to 1, covering the container: at 1000 wide,
        // v = 0.25 puts the left side at 750.
        _capa->setGeometry(static_cast<int>(std::lround(r.width() * (1.0 - v))), 0, r.width(), r.height());
        _capa->raise();
    }
}

void ServicioTecnicoScreen::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    actualizarBarra();
}

// El cuerpo elige su disposición por el ancho que recibe, cuando lo recibe.
bool ServicioTecnicoScreen::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _contenedor && evento->type() == QEvent::Resize) {
        actualizarDisposicion();
        actualizarCompacta();
    }
    return PantallaPestana::eventFilter(objeto, evento);
}

void ServicioTecnicoScreen::_seleccionar(int posicion)
{
    if (!_controlador->seleccionar(posicion))
        return;
    // The controller already holds the new position, so the wheel follows with its signals blocked
    // for this call. A choice in the list comes while the compact view is hidden, and the wheel
    // then jumps without animation.
    const QSignalBlocker bloqueo(_rueda);
    if (_rueda->isVisible())
        _rueda->animarA(posicion, std::chrono::milliseconds(260));
    else
        _rueda->irA(posicion);
}

// Opens one layer at a time: while one is open, or still sliding out, the request is ignored,
// because the overlay state is cleared only when the exit ends. tipo must be a value of
// OverlayPantalla.
void ServicioTecnicoScreen::_abrirOverlay(int tipo)
{
    if (_controlador->overlay() != ServicioTecnicoController::OverlayPantalla::ninguna)
        return;
    const auto overlay = static_cast<ServicioTecnicoController::OverlayPantalla>(tipo);
    // The slide is set to its start before the layer exists, so the first colocar() puts it
    // outside the right edge and it does not flash over the page.
    _deslizar->setValor(0);
    delete _capa;
    auto* capa = new ServicioTecnicoScreenInterno::Capa(_contenedor);
    capa->setObjectName(overlay == ServicioTecnicoController::OverlayPantalla::pedidos ? u"capaPedidos"_s
                                                                                       : u"capaPendientes"_s);
    _capa = capa;
    if (overlay == ServicioTecnicoController::OverlayPantalla::pedidos) {
        auto* enCapa = new QVBoxLayout(capa);
        enCapa->setContentsMargins(0, 0, 0, 0);
        // El campo de añadir un destinatario lleva el marco de los campos de los formularios.
        auto* constructor = new SistemaDeEnviosScreen(
            new ConstructorFormulariosRepositorio(_repositorio->cliente()),
            [](QLineEdit* controlador, const QString& etiqueta, IconoMaterial icono) -> QWidget* {
                return new StFormField(controlador, etiqueta, icono);
            },
            capa);
        enCapa->addWidget(constructor);
    } else if (const FabricaPendientes::Fabrica& fabrica = FabricaPendientes::actual()) {
        // Without a registered factory this branch is skipped and the layer opens empty.
        auto* enCapa = new QVBoxLayout(capa);
        enCapa->setContentsMargins(0, 0, 0, 0);
        // The callback leaves this object's control, so it holds a QPointer and does nothing once
        // the controller is gone.
        QPointer<ServicioTecnicoController> controlador(_controlador);
        QWidget* pendientes = fabrica(
            _repositorio->cliente(),
            [controlador] {
                if (controlador)
                    controlador->cargarTotalPendientes();
            },
            capa);
        enCapa->addWidget(pendientes);
    }
    colocar();
    capa->show();
    // Done with _capa already filled: the change of state rebuilds the bar, whose buttons and back
    // action work on the layer.
    _controlador->setOverlay(overlay);
    _deslizar->adelante();
}

void ServicioTecnicoScreen::_volverFormulario()
{
    // Ignored with no layer or with the exit already running; a second exit would add a second
    // handler in _cerrarCapa().
    if (_controlador->overlay() == ServicioTecnicoController::OverlayPantalla::ninguna ||
        _deslizar->estado() == Animacion::Estado::Atras)
        return;
    // Con cambios sin guardar en el constructor, primero la pregunta; la capa sale solo si se acepta.
    if (auto* constructor = _capa ? _capa->findChild<SistemaDeEnviosScreen*>() : nullptr;
        constructor && constructor->hayCambiosSinGuardar()) {
        if (_preguntandoSalida)
            return;
        _preguntandoSalida = true;
        // The lambda captures nothing because the lambda object is gone after the call, while the
        // coroutine goes on; its parameters are copied into the coroutine and last. They are
        // QPointers, since the screen or the layer can disappear during the question.
        [](QPointer<ServicioTecnicoScreen> pantalla, QPointer<SistemaDeEnviosScreen> c) -> QCoro::Task<> {
            const bool salir = co_await c->confirmarSalida();
            if (!pantalla)
                co_return;
            // Also reset when the answer is no, so the next attempt asks again.
            pantalla->_preguntandoSalida = false;
            if (salir && c)
                pantalla->_cerrarCapa();
        }(this, constructor);
        return;
    }
    _cerrarCapa();
}

void ServicioTecnicoScreen::_cerrarCapa()
{
    // Al acabar de salir la capa: sin capa, y los formularios y los pendientes de nuevo (lo guardado en el
    // constructor o completado en los recibidos se ve en seguida).
    auto cerrar = [this] {
        // The layer goes before the state changes, because setOverlay() emits cambiado and the
        // views are then redrawn without it.
        delete _capa;
        _controlador->setOverlay(ServicioTecnicoController::OverlayPantalla::ninguna);
        _controlador->cargarFormularios();
        _controlador->cargarTotalPendientes();
    };
    // The handler must disconnect itself, but its connection exists only once connect() has
    // returned; the shared pointer is filled then and outlives this method.
    auto conexion = std::make_shared<QMetaObject::Connection>();
    // Shared by the handler and the check below, so the closing runs once whichever comes first.
    auto hecho = std::make_shared<bool>(false);
    *conexion = connect(_deslizar, &Animacion::terminada, this, [conexion, hecho, cerrar] {
        // _deslizar also brings in the next layer, so a handler left connected would react to that
        // run too.
        QObject::disconnect(*conexion);
        if (!std::exchange(*hecho, true))
            cerrar();
    });
    _deslizar->atras();
    // Sin animaciones (o ya en el origen) no hay recorrido que acabe.
    if (!*hecho && !_deslizar->animando()) {
        QObject::disconnect(*conexion);
        *hecho = true;
        cerrar();
    }
}

void ServicioTecnicoScreen::alRefrescar()
{
    // Nothing to reload with a layer open: closing it asks for the forms and the total anyway.
    if (_controlador->overlay() != ServicioTecnicoController::OverlayPantalla::ninguna)
        return;
    _controlador->cargarFormularios();
    _controlador->cargarTotalPendientes();
}

void ServicioTecnicoScreen::alVolverRaiz()
{
    // Returning to the root acts as the back button, including the question about unsaved changes.
    _volverFormulario();
}
