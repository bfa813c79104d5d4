/*
 * Shows the outcome of a bus scan: a count and, below it, either the cards of the devices found or
 * a message for when there are none. EstadoResultados::de takes a snapshot of the controller, and
 * PanelResultados::actualizar turns a snapshot into widgets, keeping the cards by device address
 * in _tarjetas so that they survive between updates. EstadoVacio picks one of three modes from the
 * same snapshot. User actions go the other way as signals, which the panel passes on without
 * calling the controller itself.
 */
#include "PanelResultados.h"

#include "PiezasEscaner.h"
#include "TarjetaDispositivo.h"
#include "TokensEscaner.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/DiagnosticoModbus.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PanelResultadosInterno {

// Indicador circular de progreso sin fin: un arco que gira.
class Ruleta final : public QWidget
{
public:
    explicit Ruleta(QWidget* padre)
        : QWidget(padre), _giro(new Animacion(std::chrono::milliseconds(1100), this))
    {
        setFixedSize(36, 36);
        setObjectName(u"ruletaAutodeteccion"_s);
        // update has several overloads; qOverload<>() picks the one without arguments.
        connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }

protected:
    // The animation is tied to visibility: EstadoVacio shows and hides this widget by mode, and
    // while hidden it asks for no repaints.
    void showEvent(QShowEvent*) override { _giro->repetir(false); }
    void hideEvent(QHideEvent*) override { _giro->detener(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(TokensEscaner::informacion), 3.5, Qt::SolidLine, Qt::RoundCap));
        // The 4 px margin leaves room for half of the 3.5 px pen and its round ends.
        const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
        // drawArc counts in sixteenths of a degree and positive angles go anticlockwise, so the
        // minus sign makes it turn clockwise. With valor() = 0.25 the start is -0.25 x 360 x 16 =
        // -1440, a quarter turn from three o'clock. The arc itself spans 270 degrees and leaves a
        // quarter open.
        const int inicio = static_cast<int>(-_giro->valor() * 360.0 * 16);
        p.drawArc(r, inicio, 270 * 16);
    }

private:
    Animacion* _giro;
};

QLabel* etiqueta(QWidget* padre, const QFont& fuente, QRgb color, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(fuente);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(paleta);
    return l;
}

QString estiloBoton(QRgb fondo, QRgb texto, QRgb borde)
{
    // The hover colour is worked out from fondo by mixing in a little black, so each button
    // darkens from its own colour and needs no second one. The % operator gathers the pieces and
    // builds the string once, on return.
    return u"QPushButton { background: "_s % Tokens::css(fondo) % u"; color: "_s % Tokens::css(texto) %
           u"; border: 1px solid "_s % Tokens::css(borde) %
           u"; border-radius: 10px; padding: 9px 18px; font-weight: 600; }"
           u"QPushButton:hover { background: "_s %
           Tokens::css(Tokens::mezclar(fondo, Tokens::negro, 0.06).rgba()) % u"; }"_s;
}

} // namespace PanelResultadosInterno

EstadoResultados EstadoResultados::de(const ModbusScannerController& c)
{
    // The values are gathered in one object so that the panel and the empty state draw from the
    // same moment of the scan and need no access to the controller.
    EstadoResultados e;
    e.dispositivos = c.dispositivos();
    e.escaneando = c.escaneando();
    e.autodetectando = c.autodetectando();
    // At least one address must have been tried, or the offer would appear before any scan. With 0
    // tried it is false; with 10 tried, no device and nothing running it is true; one device found
    // makes it false again.
    e.ofrecerAutodeteccion =
        !c.escaneando() && !c.autodetectando() && c.direccionesProbadas() >= 1 && c.dispositivos().empty();
    e.comboActual = c.comboActual();
    e.totalCombos = c.totalCombos();
    e.baudProbando = c.baudProbando();
    e.paridadProbando = c.paridadProbando();
    e.direccionAuto = c.direccionAuto();
    return e;
}

// ─── Estado vacío ──────────────────────────────────────────────────────────────────────────────

EstadoVacio::EstadoVacio(QWidget* padre) : QWidget(padre)
{
    using namespace PanelResultadosInterno;
    setObjectName(u"estadoVacio"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(24, 24, 24, 24);
    columna->setSpacing(10);
    // This stretch and the equal one at the end keep the group centred in height, whichever pieces
    // are visible.
    columna->addStretch(1);
    // The spinner and the icon below take turns in the same place: actualizar shows one or the
    // other.
    _ruleta = new Ruleta(this);
    columna->addWidget(_ruleta, 0, Qt::AlignHCenter);
    _icono = new QLabel(this);
    _icono->setFixedSize(56, 56);
    columna->addWidget(_icono, 0, Qt::AlignHCenter);
    _titulo = etiqueta(this, Tokens::fuente(15, 600), TokensEscaner::texto, "tituloVacio");
    columna->addWidget(_titulo);
    _detalle = etiqueta(this, Tokens::fuente(13), TokensEscaner::textoSecundario, "detalleVacio");
    columna->addWidget(_detalle);
    _cancelar = new QPushButton(u"Cancelar"_s, this);
    _cancelar->setCursor(Qt::PointingHandCursor);
    _cancelar->setStyleSheet(
        estiloBoton(TokensEscaner::fondoPanel, TokensEscaner::principal, TokensEscaner::bordeCampo));
    columna->addWidget(_cancelar, 0, Qt::AlignHCenter);
    _autodetectar = new QPushButton(u"Autodetectar baudrate/paridad"_s, this);
    _autodetectar->setObjectName(u"botonAutodetectar"_s);
    _autodetectar->setCursor(Qt::PointingHandCursor);
    _autodetectar->setIcon(
        PiezasEscaner::iconoGlifo(PiezasEscaner::Glifos::autodetectar, 18, TokensEscaner::sobreColor));
    _autodetectar->setStyleSheet(
        estiloBoton(TokensEscaner::informacion, TokensEscaner::sobreColor, TokensEscaner::informacion));
    columna->addWidget(_autodetectar, 0, Qt::AlignHCenter);
    columna->addStretch(1);
    connect(_cancelar, &QPushButton::clicked, this, &EstadoVacio::cancelarAutodeteccion);
    connect(_autodetectar, &QPushButton::clicked, this, &EstadoVacio::autodetectar);
    // Goes last because it touches all the pieces above. It leaves the widget in a definite mode
    // before the first real snapshot arrives.
    actualizar({});
}

void EstadoVacio::actualizar(const EstadoResultados& e)
{
    // The order decides: a running autodetection wins over the offer, and the invitation is what
    // remains. That last mode also covers a scan in progress with no device yet, which is why its
    // title looks at escaneando.
    _modo = e.autodetectando         ? Modo::autodetectando
            : e.ofrecerAutodeteccion ? Modo::oferta
                                     : Modo::invitacion;
    _ruleta->setVisible(_modo == Modo::autodetectando);
    _icono->setVisible(_modo != Modo::autodetectando);
    _cancelar->setVisible(_modo == Modo::autodetectando);
    _autodetectar->setVisible(_modo == Modo::oferta);
    // The plain sensor is left for a scan in progress; at rest or with the offer it is crossed
    // out.
    _tachado = _modo == Modo::oferta || !e.escaneando;
    QPixmap icono = PiezasEscaner::iconoGlifo(_tachado ? PiezasEscaner::Glifos::sensorTachado
                                                       : PiezasEscaner::Glifos::sensor,
                                              56, TokensEscaner::iconoVacio)
                        .pixmap(56, 56);
    _icono->setPixmap(icono);
    switch (_modo) {
    case Modo::autodetectando:
        _titulo->setText(u"Autodetectando baudrate/paridad…"_s);
        // Both optionals are read below, so both must hold a value; until then the detail stays
        // empty. With 19200 bps, address 5 and combination 3 of 12, the text ends in "dirección 5
        // (combinación 3/12)".
        if (e.baudProbando && e.paridadProbando)
            _detalle->setText(u"Probando "_s % QString::number(*e.baudProbando) % u" bps, paridad "_s %
                              Modbus::_nombreParidad(*e.paridadProbando) % u" — dirección "_s %
                              QString::number(e.direccionAuto) % u" (combinación "_s %
                              QString::number(e.comboActual) % u"/"_s % QString::number(e.totalCombos) %
                              u")"_s);
        else
            _detalle->clear();
        break;
    case Modo::invitacion:
        _titulo->setText(e.escaneando ? u"Buscando dispositivos que respondan…"_s
                                      : u"Configura el puerto y pulsa \"Iniciar escaneo\""_s);
        _detalle->clear();
        break;
    case Modo::oferta:
        _titulo->setText(u"No se encontró ningún dispositivo en el rango escaneado."_s);
        _detalle->setText(u"Si no estás seguro del baudrate/paridad del equipo, se pueden probar las "
                          u"combinaciones habituales automáticamente."_s);
        break;
    }
    // An empty label would still take its line and spacing in the column; hidden, it takes none.
    _detalle->setVisible(!_detalle->text().isEmpty());
}

// ─── Panel ─────────────────────────────────────────────────────────────────────────────────────

//  ╭──────────────────────────────────────────╮
//  │ Dispositivos encontrados            (3)  │
//  │ ┃ tarjeta                                │
//  │ ┃ tarjeta            …o el estado vacío  │
//  ╰──────────────────────────────────────────╯
PanelResultados::PanelResultados(QWidget* padre) : QWidget(padre)
{
    setObjectName(u"panelResultados"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(18, 16, 18, 16);
    columna->setSpacing(12);
    auto* cabecera = new QHBoxLayout;
    auto* titulo = new QLabel(u"Dispositivos encontrados"_s, this);
    titulo->setFont(Tokens::fuente(16, 700));
    QPalette paleta = titulo->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensEscaner::titulo));
    titulo->setPalette(paleta);
    _cuenta = new QLabel(u"0"_s, this);
    _cuenta->setObjectName(u"cuentaDispositivos"_s);
    _cuenta->setAlignment(Qt::AlignCenter);
    _cuenta->setMinimumWidth(28);
    _cuenta->setStyleSheet(u"QLabel#cuentaDispositivos { background: "_s %
                           Tokens::css(TokensEscaner::fondoPildora) % u"; color: "_s %
                           Tokens::css(TokensEscaner::principal) %
                           u"; border-radius: 11px; padding: 2px 9px; font-weight: 700; }"_s);
    cabecera->addWidget(titulo);
    cabecera->addStretch(1);
    cabecera->addWidget(_cuenta);
    columna->addLayout(cabecera);

    // One page at a time: the empty state or the list, as actualizar decides.
    _pila = new QStackedLayout;
    columna->addLayout(_pila, 1);
    _vacio = new EstadoVacio(this);
    _pila->addWidget(_vacio);
    _lista = new QScrollArea(this);
    _lista->setObjectName(u"listaDispositivos"_s);
    _lista->setWidgetResizable(true);
    _lista->setFrameShape(QFrame::NoFrame);
    _lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lista->viewport()->setAutoFillBackground(false);
    _contenidoLista = new QWidget;
    _contenidoLista->setAutoFillBackground(false);
    _columnaTarjetas = new QVBoxLayout(_contenidoLista);
    _columnaTarjetas->setContentsMargins(2, 2, 2, 2);
    _columnaTarjetas->setSpacing(10);
    // The stretch stays behind the cards, which are inserted before it, and pushes them to the top
    // when they don't fill the height.
    _columnaTarjetas->addStretch(1);
    _lista->setWidget(_contenidoLista);
    // setWidget lo pone a pintar su fondo: la lista va sobre el blanco del panel.
    _contenidoLista->setAutoFillBackground(false);
    _pila->addWidget(_lista);
    // Signal to signal: the panel passes the requests on, so whoever uses it needs no knowledge of
    // EstadoVacio.
    connect(_vacio, &EstadoVacio::autodetectar, this, &PanelResultados::autodetectar);
    connect(_vacio, &EstadoVacio::cancelarAutodeteccion, this, &PanelResultados::cancelarAutodeteccion);
}

void PanelResultados::actualizar(const EstadoResultados& e)
{
    _cuenta->setText(QString::number(e.dispositivos.size()));
    // Fuera las que ya no están; las demás se conservan y se ponen en el orden de la lista.
    std::map<int, const ModbusDispositivo*> presentes;
    // The pointers lead into e.dispositivos and are good for this call alone. The address is the
    // identity of a device here, so each one is expected once in the list.
    for (const auto& d : e.dispositivos)
        presentes[d.direccion] = &d;
    for (auto it = _tarjetas.begin(); it != _tarjetas.end();) {
        // A card also goes if its QPointer is null, that is, if something else destroyed it;
        // deleting null does nothing. erase returns the next element, so the iterator advances by
        // hand only in the other branch.
        if (!it->second || !presentes.count(it->first)) {
            // Deleting the widget also takes it out of the layout.
            delete it->second.data();
            it = _tarjetas.erase(it);
        } else {
            ++it;
        }
    }
    int posicion = 0;
    for (const auto& d : e.dispositivos) {
        // operator[] adds a null entry for a new address, and the reference lets the card created
        // below be stored straight in the map.
        QPointer<TarjetaDispositivo>& tarjeta = _tarjetas[d.direccion];
        if (!tarjeta) {
            tarjeta = new TarjetaDispositivo(d, _contenidoLista);
            connect(tarjeta, &TarjetaDispositivo::tocada, this, &PanelResultados::abrirMapeado);
        } else {
            tarjeta->setDispositivo(d);
        }
        // Positions before this one are already settled, so moving each card to its place leaves
        // the layout in the order of the list. With cards 1, 5, 9 and a new list 5, 7, cards 1 and
        // 9 go, 5 is already at 0 and stays, and 7, whose indexOf is -1, is inserted at 1.
        if (_columnaTarjetas->indexOf(tarjeta) != posicion) {
            _columnaTarjetas->removeWidget(tarjeta);
            _columnaTarjetas->insertWidget(posicion, tarjeta);
        }
        // Set on each update, for new and kept cards alike, so they come back into use when the
        // scan ends.
        tarjeta->setHabilitada(!e.escaneando);
        ++posicion;
    }
    // Updated even when the list is on view, so its content is current as soon as the devices run
    // out.
    _vacio->actualizar(e);
    // The cast gives both branches of the conditional the common type QWidget*.
    _pila->setCurrentWidget(e.dispositivos.empty() ? static_cast<QWidget*>(_vacio) : _lista);
}

QList<TarjetaDispositivo*> PanelResultados::tarjetas() const
{
    QList<TarjetaDispositivo*> lista;
    // Goes through the layout and not the map, so the result follows the order on screen. The
    // final stretch has no widget: qobject_cast gives null for it and it is skipped.
    for (int i = 0; i < _columnaTarjetas->count(); ++i)
        if (auto* t = qobject_cast<TarjetaDispositivo*>(_columnaTarjetas->itemAt(i)->widget()))
            lista << t;
    return lista;
}

QString PanelResultados::textoCuenta() const
{
    return _cuenta->text();
}

void PanelResultados::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    // The half pixel inwards centres the 1 px border on whole pixels and keeps it inside the
    // widget.
    forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), TokensEscaner::radioPanel,
                         TokensEscaner::radioPanel);
    p.fillPath(forma, QColor::fromRgba(TokensEscaner::fondoPanel));
    p.setPen(QPen(QColor::fromRgba(TokensEscaner::bordePanel), 1));
    p.drawPath(forma);
}
