#include "ModbusScannerScreen.h"

#include "DialogosArchivoMapeado.h"
#include "LibreriaModbus.h"
#include "VentanaMapeadoController.h"
#include "VentanaMapeadoFlotante.h"

#include "ModbusScannerController.h"
#include "PanelConfiguracion.h"
#include "PanelLibrerias.h"
#include "PanelResultados.h"
#include "PiezasEscaner.h"
#include "TokensEscaner.h"

#include "Kit/Marco/SnackBarUtils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ModbusScannerScreenInterno {

QScrollArea* columnaDesplazable(QWidget* padre, const char* nombre, QVBoxLayout** pila)
{
    auto* s = new QScrollArea(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->setAutoFillBackground(false);
    s->viewport()->setAutoFillBackground(false);
    auto* contenido = new QWidget;
    contenido->setAutoFillBackground(false);
    *pila = new QVBoxLayout(contenido);
    (*pila)->setSpacing(TokensEscaner::margen);
    s->setWidget(contenido);
    // setWidget lo pone a pintar su fondo: la columna va sobre el fondo de la página.
    contenido->setAutoFillBackground(false);
    return s;
}

QString glifo(IconoMaterial icono)
{
    return QString(QChar(icono.codigo()));
}

} // namespace ModbusScannerScreenInterno

const char* const ModbusScannerScreen::propiedadMensajes = "pantallaMensajesEscaner";

ModbusScannerScreen::ModbusScannerScreen(ModbusScannerController* controlador, Anclar anclar,
                                         const GraficasAncladas* ancladas,
                                         std::optional<Readopcion> readopcion,
                                         std::function<void(int)> onReadopcionConsumida, QWidget* padre)
    : PantallaPestana(u"Escáner Modbus"_s, padre), _controlador(controlador), _anclar(std::move(anclar)),
      _ancladas(ancladas), _readopcion(readopcion), _onReadopcionConsumida(std::move(onReadopcionConsumida))
{
    using namespace ModbusScannerScreenInterno;
    while (QLayoutItem* item = cuerpo()->takeAt(0))
        delete item;
    cuerpo()->setContentsMargins(0, 0, 0, 0);

    _area = new QWidget(this);
    _area->setObjectName(u"areaEscaner"_s);
    _area->installEventFilter(this);
    _paginas = new QStackedLayout(_area);
    _paginaAncha = new QWidget(_area);
    auto* filaAncha = new QHBoxLayout(_paginaAncha);
    const int m = TokensEscaner::margen;
    filaAncha->setContentsMargins(m, m, m, m);
    filaAncha->setSpacing(m);
    _columnaIzquierda = columnaDesplazable(_paginaAncha, "columnaIzquierda", &_pilaIzquierda);
    _pilaIzquierda->setContentsMargins(0, 0, 0, 0);
    _columnaIzquierda->setFixedWidth(TokensEscaner::anchoColumna);
    filaAncha->addWidget(_columnaIzquierda);
    _columnaUnica = columnaDesplazable(_area, "columnaUnica", &_pilaUnica);
    _pilaUnica->setContentsMargins(m, m, m, TokensEscaner::margenInferiorEstrecho);
    _paginas->addWidget(_paginaAncha);
    _paginas->addWidget(_columnaUnica);
    cuerpo()->addWidget(_area, 1);

    _configuracion = new PanelConfiguracion(controlador, this);
    _huecoLibrerias = new QWidget(this);
    _huecoLibrerias->setObjectName(u"huecoLibrerias"_s);
    auto* columnaLibrerias = new QVBoxLayout(_huecoLibrerias);
    columnaLibrerias->setContentsMargins(0, 0, 0, 0);
    _librerias = new PanelLibrerias(controlador, _huecoLibrerias);
    columnaLibrerias->addWidget(_librerias);
    connect(_librerias, &PanelLibrerias::abrirLibreria, this, &ModbusScannerScreen::abrirLibreria);
    _resultados = new PanelResultados(this);
    _disponer(true);

    connect(_resultados, &PanelResultados::abrirMapeado, this, &ModbusScannerScreen::abrirMapeado);
    // Mientras no hay un gestor de ventanas, la pantalla abre ella misma las ventanas de mapeado y de
    // librería sobre su área, cada una sobre las anteriores.
    connect(this, &ModbusScannerScreen::abrirMapeado, this, [this](int esclavo) {
        ParametrosVentanaMapeado p;
        p.esclavo = esclavo;
        _abrirVentanaMapeado(std::move(p));
    });
    connect(this, &ModbusScannerScreen::abrirLibreria, this,
            [this](const ModbusLibrary& libreria, int esclavo, int desplazamiento, int baudRate,
                   Paridad paridad) {
                ParametrosVentanaMapeado p;
                p.esclavo = esclavo;
                // Con el desplazamiento, un punto puede caer fuera del bus (antes de 0 o después de 65535):
                // la ventana no lo lee y el mensaje lo cuenta.
                Modbus::PuntosEnBus enBus = Modbus::puntosEnBus(libreria, desplazamiento);
                ModbusLibrary dentro = libreria;
                dentro.puntos = std::move(enBus.puntos);
                if (enBus.fuera > 0)
                    _mostrarError(
                        enBus.fuera == 1
                            ? u"1 punto de %1 queda fuera del bus (0-65535) con el desplazamiento %2 "
                              u"y no se lee"_s.arg(libreria.nombreArchivo)
                                  .arg(desplazamiento)
                            : u"%1 puntos de %2 quedan fuera del bus (0-65535) con el desplazamiento "
                              u"%3 y no se leen"_s.arg(enBus.fuera)
                                  .arg(libreria.nombreArchivo)
                                  .arg(desplazamiento));
                p.libreria = std::move(dentro);
                p.desplazamiento = desplazamiento;
                p.baudRate = baudRate;
                p.paridad = paridad;
                _abrirVentanaMapeado(std::move(p));
            });
    connect(_resultados, &PanelResultados::autodetectar, this, [this] {
        if (_controlador)
            _controlador->iniciarAutodeteccion();
    });
    connect(_resultados, &PanelResultados::cancelarAutodeteccion, this, [this] {
        if (_controlador)
            _controlador->detenerAutodeteccion();
    });
    if (_controlador) {
        // Un mensaje solo se enseña con la pestaña a la vista; si no, se pierde.
        QPointer<ModbusScannerScreen> viva(this);
        _controlador->fijarMostrarError([viva](const QString& t) {
            if (viva && viva->isVisible())
                viva->_mostrarError(t);
        });
        _controlador->fijarMostrarInfo([viva](const QString& t) {
            if (viva && viva->isVisible())
                viva->_mostrarInfo(t);
        });
        // Quién los puso: una pantalla que se va después de que otra nueva los pusiera no se los quita.
        static int serie = 0;
        _serie = ++serie;
        _controlador->setProperty(propiedadMensajes, _serie);
        connect(_controlador, &Notificador::cambiado, this, &ModbusScannerScreen::_reconstruir);
    }
    _reconstruir();
    tomarReadopcion();
}

ModbusScannerScreen::~ModbusScannerScreen()
{
    // Los trabajos siguen; sus mensajes, sin pantalla, se pierden.
    if (_controlador && _controlador->property(propiedadMensajes).toInt() == _serie) {
        _controlador->fijarMostrarError({});
        _controlador->fijarMostrarInfo({});
    }
}

void ModbusScannerScreen::actualizar(std::optional<Readopcion> readopcion,
                                     std::function<void(int)> onReadopcionConsumida)
{
    _readopcion = readopcion;
    _onReadopcionConsumida = std::move(onReadopcionConsumida);
    tomarReadopcion();
}

void ModbusScannerScreen::tomarReadopcion()
{
    // Una gráfica devuelta que no está entre las ventanas abiertas se reabre como ventana flotante.
    if (!_readopcion || !_controlador || _controlador->tieneVentanaGrafica(_readopcion->second))
        return;
    const auto [grafica, id] = *_readopcion;
    _controlador->abrirVentanaGrafica(id, grafica);
    if (_onReadopcionConsumida)
        _onReadopcionConsumida(id);
}

void ModbusScannerScreen::anclarVentana(int idGrafica)
{
    if (!_controlador)
        return;
    GraficaMapeadoController* grafica = _controlador->soltarVentanaGrafica(idGrafica);
    if (grafica && _anclar)
        _anclar(idGrafica, grafica);
}

void ModbusScannerScreen::_reconstruir()
{
    if (!_controlador)
        return;
    _configuracion->actualizar();
    _resultados->actualizar(EstadoResultados::de(*_controlador));
}

bool ModbusScannerScreen::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _area && evento->type() == QEvent::Resize) {
        _disponer(_area->width() >= TokensEscaner::anchoDosColumnas);
        for (VentanaMapeadoFlotante* v : ventanasMapeado())
            v->fijarTamanoArea(_area->size());
    }
    return PantallaPestana::eventFilter(objeto, evento);
}

void ModbusScannerScreen::_disponer(bool dosColumnas)
{
    if (_dispuesta && dosColumnas == _dosColumnas)
        return;
    _dispuesta = true;
    _dosColumnas = dosColumnas;
    for (QVBoxLayout* pila : {_pilaIzquierda, _pilaUnica})
        while (QLayoutItem* item = pila->takeAt(0))
            delete item;
    auto* filaAncha = static_cast<QHBoxLayout*>(_paginaAncha->layout());
    filaAncha->removeWidget(_resultados);
    QVBoxLayout* pila = dosColumnas ? _pilaIzquierda : _pilaUnica;
    QWidget* contenido = (dosColumnas ? _columnaIzquierda : _columnaUnica)->widget();
    _configuracion->setParent(contenido);
    _huecoLibrerias->setParent(contenido);
    pila->addWidget(_configuracion);
    pila->addWidget(_huecoLibrerias);
    if (dosColumnas) {
        pila->addStretch(1);
        _resultados->setParent(_paginaAncha);
        _resultados->setMinimumHeight(0);
        _resultados->setMaximumHeight(QWIDGETSIZE_MAX);
        filaAncha->addWidget(_resultados, 1);
    } else {
        _resultados->setParent(contenido);
        _resultados->setFixedHeight(TokensEscaner::altoResultadosEstrecho);
        pila->addWidget(_resultados);
        pila->addStretch(1);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(_configuracion), _huecoLibrerias, static_cast<QWidget*>(_resultados)})
        w->show();
    _paginas->setCurrentIndex(dosColumnas ? 0 : 1);
}

void ModbusScannerScreen::_mostrarError(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, ModbusScannerScreenInterno::glifo(PiezasEscaner::Glifos::error),
                           QColor::fromRgba(TokensEscaner::error));
}

void ModbusScannerScreen::_mostrarInfo(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, ModbusScannerScreenInterno::glifo(PiezasEscaner::Glifos::exito),
                           QColor::fromRgba(TokensEscaner::exito));
}

QList<VentanaMapeadoFlotante*> ModbusScannerScreen::ventanasMapeado() const
{
    QList<VentanaMapeadoFlotante*> ventanas;
    for (QObject* o : _area->children()) {
        if (auto* v = qobject_cast<VentanaMapeadoFlotante*>(o))
            ventanas.append(v);
    }
    return ventanas;
}

void ModbusScannerScreen::_abrirVentanaMapeado(ParametrosVentanaMapeado p)
{
    if (!_controlador)
        return;
    p.puerto = _controlador->puertoSeleccionado().value_or(QString());
    if (!p.libreria) {
        p.baudRate = _controlador->baudRate();
        p.paridad = _controlador->paridad();
    }
    p.timeoutMs = _controlador->timeoutEscaneo();
    const int abiertas = int(ventanasMapeado().size());
    p.posicion = QPointF(24 + 28 * abiertas, 24 + 28 * abiertas);
    auto* estado = new VentanaMapeadoController(std::move(p), QSizeF(_area->size()));
    auto* ventana = new VentanaMapeadoFlotante(estado, _area->size(), {}, _area);
    estado->setParent(ventana);
    estado->fijarDialogos(Modbus::dialogosArchivoMapeado(this));
    QPointer<VentanaMapeadoFlotante> viva(ventana);
    ventana->onTraerAlFrente = [viva] {
        if (viva)
            viva->raise();
    };
    ventana->onCerrar = [viva] {
        if (viva)
            viva->fijarCerrando(true);
    };
    ventana->onCerrado = [viva] {
        if (viva) {
            // Fuera del área ya (no cuenta entre las abiertas); se borra tras la señal que la avisa.
            viva->hide();
            viva->setParent(nullptr);
            viva->deleteLater();
        }
    };
    ventana->mostrar();
}
