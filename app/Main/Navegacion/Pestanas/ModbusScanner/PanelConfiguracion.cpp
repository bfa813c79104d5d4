#include "PanelConfiguracion.h"

#include "ModbusScannerController.h"
#include "PiezasEscaner.h"
#include "TokensEscaner.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Efectos/TextoFundido.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PanelConfiguracionInterno {

// Desplegable con la flecha de la casa: gris apagado cuando no se puede tocar.
class Desplegable final : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* evento) override
    {
        QComboBox::paintEvent(evento);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        flecha.pintar(p, QRectF(width() - 28, 0, 24, height()), 22,
                      QColor::fromRgba(isEnabled() ? TokensEscaner::icono : TokensEscaner::iconoApagado));
    }

private:
    static constexpr IconoMaterial flecha{0xe5cf};
};

constexpr int velocidades[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Icono en un cuadrado redondeado pequeño y el título en negrita.
QWidget* seccionTitulo(QWidget* padre, IconoMaterial icono, const QString& texto)
{
    auto* fila = new QWidget(padre);
    auto* l = new QHBoxLayout(fila);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto* cuadro = new QLabel(fila);
    cuadro->setFixedSize(30, 30);
    cuadro->setAlignment(Qt::AlignCenter);
    cuadro->setObjectName(u"iconoSeccion"_s);
    cuadro->setStyleSheet(u"QLabel#iconoSeccion { background: "_s %
                          Tokens::css(TokensEscaner::fondoTituloIcono) % u"; border-radius: 8px; }"_s);
    cuadro->setPixmap(PiezasEscaner::iconoGlifo(icono, 18, TokensEscaner::principal).pixmap(18, 18));
    auto* titulo = new QLabel(texto, fila);
    titulo->setFont(Tokens::fuente(15, 700));
    QPalette paleta = titulo->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensEscaner::titulo));
    titulo->setPalette(paleta);
    l->addWidget(cuadro);
    l->addWidget(titulo, 1);
    return fila;
}

// El aspecto común de los campos: relleno, denso, con el borde resaltado al tener el foco.
QString estiloCampos()
{
    const QString borde = Tokens::css(TokensEscaner::bordeCampo);
    return u"QLineEdit, QComboBox { background: "_s % Tokens::css(TokensEscaner::fondoCampo) %
           u"; border: 1px solid "_s % borde % u"; border-radius: "_s %
           QString::number(TokensEscaner::radioCampo) %
           u"px; padding: 6px 10px; min-height: 22px; color: "_s % Tokens::css(TokensEscaner::texto) %
           u"; }"
           u"QComboBox { padding-right: 30px; } QComboBox::drop-down { border: none; width: 26px; }"
           u"QLineEdit:focus, QComboBox:focus { border: 1.5px solid "_s %
           Tokens::css(TokensEscaner::principal) %
           u"; }"
           u"QLineEdit:disabled, QComboBox:disabled { background: "_s %
           Tokens::css(TokensEscaner::fondoApagado) % u"; color: "_s %
           Tokens::css(TokensEscaner::textoApagado) % u"; }"_s;
}

// Un campo con su etiqueta y su icono encima.
QWidget* conEtiqueta(QWidget* padre, IconoMaterial icono, const QString& etiqueta, QWidget* campo)
{
    auto* caja = new QWidget(padre);
    auto* l = new QVBoxLayout(caja);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(6);
    auto* ic = new QLabel(caja);
    ic->setPixmap(PiezasEscaner::iconoGlifo(icono, 14, TokensEscaner::icono).pixmap(14, 14));
    auto* texto = new QLabel(etiqueta, caja);
    texto->setFont(Tokens::fuente(12, 500));
    QPalette paleta = texto->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensEscaner::textoSecundario));
    texto->setPalette(paleta);
    fila->addWidget(ic);
    fila->addWidget(texto, 1);
    l->addLayout(fila);
    l->addWidget(campo);
    campo->setAccessibleName(etiqueta);
    return caja;
}

QLineEdit* campoNumerico(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    // Teclado numérico; el texto se valida al arrancar un trabajo.
    e->setInputMethodHints(Qt::ImhDigitsOnly);
    return e;
}

void ponerTexto(QLineEdit* campo, const QString& texto)
{
    if (campo->text() != texto)
        campo->setText(texto);
}

} // namespace PanelConfiguracionInterno

//  ╭──────────────────────────────────────╮
//  │ [usb] Puerto y conexión              │
//  │ Puerto COM [................▾] (⟳)   │
//  │ Baudrate   [............▾]           │
//  │ Paridad    [............▾]           │
//  │ [#] Rango de direcciones esclavo     │
//  │ Desde [....]   Hasta [....]          │
//  │ Timeout por dirección (ms) [....]    │
//  │ [ Iniciar escaneo                 ]  │
//  │ (!) error                            │
//  │ Probando dirección 7 · 6 / 247       │
//  │ ▬▬▬▬▬▬▬▬────────────────────         │
//  ╰──────────────────────────────────────╯
PanelConfiguracion::PanelConfiguracion(ModbusScannerController* controlador, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _fundidoError(new Animacion(TokensEscaner::fundido, this)),
      _animBarra(new Animacion(TokensEscaner::barraProgreso, this)),
      _altoProgreso(new Animacion(TokensEscaner::fundido, this))
{
    using namespace PanelConfiguracionInterno;
    setObjectName(u"panelConfiguracion"_s);
    setStyleSheet(estiloCampos());
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(18, 16, 18, 18);
    columna->setSpacing(12);

    columna->addWidget(seccionTitulo(this, PiezasEscaner::Glifos::usb, u"Puerto y conexión"_s));
    auto* filaPuerto = new QHBoxLayout;
    filaPuerto->setSpacing(8);
    _puerto = new Desplegable(this);
    _puerto->setObjectName(u"puertoCom"_s);
    _puerto->setPlaceholderText(u"Sin puertos detectados"_s);
    _puerto->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _puerto->setMinimumContentsLength(8);
    _puerto->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    filaPuerto->addWidget(conEtiqueta(this, PiezasEscaner::Glifos::usb, u"Puerto COM"_s, _puerto), 1);
    _refrescar = new QToolButton(this);
    _refrescar->setObjectName(u"actualizarPuertos"_s);
    _refrescar->setToolTip(u"Actualizar puertos"_s);
    _refrescar->setAccessibleName(u"Actualizar puertos"_s);
    _refrescar->setIcon(
        PiezasEscaner::iconoGlifo(PiezasEscaner::Glifos::refrescar, 20, TokensEscaner::icono));
    _refrescar->setIconSize(QSize(20, 20));
    _refrescar->setFixedSize(36, 36);
    _refrescar->setAutoRaise(true);
    _refrescar->setCursor(Qt::PointingHandCursor);
    filaPuerto->addWidget(_refrescar, 0, Qt::AlignBottom);
    columna->addLayout(filaPuerto);

    _baud = new Desplegable(this);
    _baud->setObjectName(u"baudrate"_s);
    for (const int v : velocidades)
        _baud->addItem(QString::number(v) % u" bps"_s, v);
    columna->addWidget(conEtiqueta(this, PiezasEscaner::Glifos::velocidad, u"Baudrate"_s, _baud));
    _paridad = new Desplegable(this);
    _paridad->setObjectName(u"paridad"_s);
    _paridad->addItem(u"Ninguna"_s, static_cast<int>(Paridad::ninguna));
    _paridad->addItem(u"Par"_s, static_cast<int>(Paridad::par));
    _paridad->addItem(u"Impar"_s, static_cast<int>(Paridad::impar));
    columna->addWidget(conEtiqueta(this, PiezasEscaner::Glifos::paridad, u"Paridad"_s, _paridad));

    columna->addSpacing(4);
    columna->addWidget(seccionTitulo(this, PiezasEscaner::Glifos::rango, u"Rango de direcciones esclavo"_s));
    auto* filaRango = new QHBoxLayout;
    filaRango->setSpacing(10);
    _desde = campoNumerico(this, "desde");
    _hasta = campoNumerico(this, "hasta");
    filaRango->addWidget(conEtiqueta(this, PiezasEscaner::Glifos::desde, u"Desde"_s, _desde), 1);
    filaRango->addWidget(conEtiqueta(this, PiezasEscaner::Glifos::hasta, u"Hasta"_s, _hasta), 1);
    columna->addLayout(filaRango);
    _timeout = campoNumerico(this, "timeout");
    columna->addWidget(
        conEtiqueta(this, PiezasEscaner::Glifos::reloj, u"Timeout por dirección (ms)"_s, _timeout));

    columna->addSpacing(4);
    _principal = new QPushButton(this);
    _principal->setObjectName(u"botonEscaneo"_s);
    _principal->setCursor(Qt::PointingHandCursor);
    _principal->setIconSize(QSize(20, 20));
    _principal->setMinimumHeight(44);
    _principal->setStyleSheet(
        u"QPushButton#botonEscaneo { background: "_s % Tokens::css(TokensEscaner::principal) %
        u"; color: "_s % Tokens::css(TokensEscaner::sobreColor) %
        u"; border: none; border-radius: 12px; font-weight: 600; font-size: 14px; padding: 10px; }"
        u"QPushButton#botonEscaneo:disabled { background: "_s %
        Tokens::css(TokensEscaner::fondoApagado) % u"; color: "_s % Tokens::css(TokensEscaner::textoApagado) %
        u"; }"_s);
    columna->addWidget(_principal);

    _cajaError = new QWidget(this);
    _cajaError->setObjectName(u"cajaErrorConexion"_s);
    _cajaError->setAttribute(Qt::WA_StyledBackground);
    _cajaError->setStyleSheet(u"QWidget#cajaErrorConexion { background: "_s %
                              Tokens::css(TokensEscaner::fondoError) % u"; border: 1px solid "_s %
                              Tokens::css(Tokens::conAlfa(TokensEscaner::error, 0.35).rgba()) %
                              u"; border-radius: 10px; }"_s);
    auto* filaError = new QHBoxLayout(_cajaError);
    filaError->setContentsMargins(12, 10, 12, 10);
    filaError->setSpacing(10);
    auto* iconoError = new QLabel(_cajaError);
    iconoError->setPixmap(
        PiezasEscaner::iconoGlifo(PiezasEscaner::Glifos::error, 20, TokensEscaner::error).pixmap(20, 20));
    filaError->addWidget(iconoError, 0, Qt::AlignTop);
    _textoError = new QLabel(_cajaError);
    _textoError->setObjectName(u"errorConexion"_s);
    _textoError->setWordWrap(true);
    _textoError->setFont(Tokens::fuente(13, 500));
    QPalette paletaError = _textoError->palette();
    paletaError.setColor(QPalette::WindowText, QColor::fromRgba(TokensEscaner::error));
    _textoError->setPalette(paletaError);
    filaError->addWidget(_textoError, 1);
    _efectoError = new EfectoShell(_cajaError);
    _cajaError->setGraphicsEffect(_efectoError);
    _cajaError->hide();
    columna->addWidget(_cajaError);

    _progreso = new QWidget(this);
    _progreso->setObjectName(u"progresoEscaneo"_s);
    auto* columnaProgreso = new QVBoxLayout(_progreso);
    columnaProgreso->setContentsMargins(0, 2, 0, 0);
    columnaProgreso->setSpacing(8);
    _lineaProgreso =
        new TextoFundido(QString(), Tokens::fuente(13, 500), QColor::fromRgba(TokensEscaner::textoSecundario),
                         static_cast<int>(TokensEscaner::fundidoProgreso.count()), _progreso);
    _lineaProgreso->setObjectName(u"lineaProgreso"_s);
    columnaProgreso->addWidget(_lineaProgreso);
    _barra = new QProgressBar(_progreso);
    _barra->setObjectName(u"barraProgreso"_s);
    _barra->setRange(0, 1000);
    _barra->setTextVisible(false);
    _barra->setFixedHeight(TokensEscaner::altoBarra);
    _barra->setStyleSheet(u"QProgressBar { background: "_s % Tokens::css(TokensEscaner::pistaProgreso) %
                          u"; border: none; border-radius: 4px; } QProgressBar::chunk { background: "_s %
                          Tokens::css(TokensEscaner::principal) % u"; border-radius: 4px; }"_s);
    columnaProgreso->addWidget(_barra);
    _progreso->setMaximumHeight(0);
    _progreso->hide();
    columna->addWidget(_progreso);

    connect(_refrescar, &QToolButton::clicked, this, [this] {
        if (_controlador)
            _controlador->actualizarPuertos();
    });
    connect(_puerto, &QComboBox::activated, this, [this](int i) {
        if (_controlador)
            _controlador->seleccionarPuerto(_puerto->itemData(i).toString());
    });
    connect(_baud, &QComboBox::activated, this, [this](int i) {
        if (_controlador)
            _controlador->seleccionarBaudRate(_baud->itemData(i).toInt());
    });
    connect(_paridad, &QComboBox::activated, this, [this](int i) {
        if (_controlador)
            _controlador->seleccionarParidad(static_cast<Paridad>(_paridad->itemData(i).toInt()));
    });
    connect(_desde, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (_controlador)
            _controlador->fijarDesdeCtrl(t);
    });
    connect(_hasta, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (_controlador)
            _controlador->fijarHastaCtrl(t);
    });
    connect(_timeout, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (_controlador)
            _controlador->fijarTimeoutCtrl(t);
    });
    connect(_principal, &QPushButton::clicked, this, [this] {
        if (!_controlador)
            return;
        if (_controlador->escaneando())
            _controlador->detenerEscaneo();
        else
            _controlador->iniciarEscaneo();
    });
    connect(_fundidoError, &Animacion::cambiado, this,
            [this] { _efectoError->setOpacidad(_fundidoError->valorCurvado()); });
    connect(_fundidoError, &Animacion::terminada, this, [this] {
        if (!_errorMostrado)
            _cajaError->hide();
    });
    connect(_animBarra, &Animacion::cambiado, this, [this] {
        const double v = _desdeBarra + (_destinoBarra - _desdeBarra) * _animBarra->valorCurvado();
        _barra->setValue(qRound(v * 1000));
    });
    _altoProgreso->setCurva(Curva::salida());
    connect(_altoProgreso, &Animacion::cambiado, this, &PanelConfiguracion::_aplicarAltoProgreso);
    connect(_altoProgreso, &Animacion::terminada, this, [this] {
        if (!_escaneandoMostrado)
            _progreso->hide();
    });
    actualizar();
}

void PanelConfiguracion::actualizar()
{
    using PanelConfiguracionInterno::ponerTexto;
    if (!_controlador)
        return;
    const ModbusScannerController& c = *_controlador;
    const bool ocupado = c.ocupado();
    _actualizarPuertos();
    _baud->setCurrentIndex(_baud->findData(c.baudRate()));
    _paridad->setCurrentIndex(_paridad->findData(static_cast<int>(c.paridad())));
    for (QWidget* w :
         {static_cast<QWidget*>(_puerto), static_cast<QWidget*>(_refrescar), static_cast<QWidget*>(_baud),
          static_cast<QWidget*>(_paridad), static_cast<QWidget*>(_desde), static_cast<QWidget*>(_hasta),
          static_cast<QWidget*>(_timeout)})
        w->setEnabled(!ocupado);
    ponerTexto(_desde, c.desdeCtrl());
    ponerTexto(_hasta, c.hastaCtrl());
    ponerTexto(_timeout, c.timeoutCtrl());

    const QString etiqueta = c.escaneando() ? u"Detener escaneo"_s : u"Iniciar escaneo"_s;
    if (_principal->text() != etiqueta) {
        if (!_principal->text().isEmpty() && _principal->isVisible())
            FundidoCruzado::antesDeCambiar(_principal, TokensEscaner::fundido);
        _principal->setText(etiqueta);
        _principal->setIcon(PiezasEscaner::iconoGlifo(c.escaneando() ? PiezasEscaner::Glifos::parar
                                                                     : PiezasEscaner::Glifos::buscar,
                                                      20, TokensEscaner::sobreColor));
    }
    _principal->setEnabled(!c.autodetectando());
    _actualizarError();
    _actualizarProgreso();
}

void PanelConfiguracion::_actualizarPuertos()
{
    const ModbusScannerController& c = *_controlador;
    if (_puertosMostrados != c.puertos()) {
        _puertosMostrados = c.puertos();
        _puerto->clear();
        for (const QString& p : c.puertos()) {
            const QString texto = c.descripcionPuerto(p);
            _puerto->addItem(texto, p);
            _puerto->setItemData(_puerto->count() - 1, texto, Qt::ToolTipRole);
        }
    }
    const int indice = c.puertoSeleccionado() ? _puerto->findData(*c.puertoSeleccionado()) : -1;
    _puerto->setCurrentIndex(indice);
}

void PanelConfiguracion::_actualizarError()
{
    const std::optional<QString>& error = _controlador->errorConexion();
    if (error == _errorMostrado)
        return;
    const bool habia = _errorMostrado.has_value();
    _errorMostrado = error;
    if (error) {
        if (habia && _cajaError->isVisible()) {
            // Un texto nuevo sustituye al anterior con el mismo fundido.
            FundidoCruzado::antesDeCambiar(_cajaError, TokensEscaner::fundido);
            _textoError->setText(*error);
            return;
        }
        _textoError->setText(*error);
        _cajaError->show();
        _fundidoError->adelante();
    } else {
        _fundidoError->atras();
    }
}

void PanelConfiguracion::_actualizarProgreso()
{
    const ModbusScannerController& c = *_controlador;
    if (c.escaneando() != _escaneandoMostrado) {
        _escaneandoMostrado = c.escaneando();
        if (_escaneandoMostrado) {
            _probadasMostradas = -1;
            _barra->setValue(0);
            _desdeBarra = _destinoBarra = 0;
            _progreso->show();
            _altoProgreso->adelante();
        } else {
            _altoProgreso->atras();
        }
    }
    if (!_escaneandoMostrado)
        return;
    const QString linea = u"Probando dirección "_s % QString::number(c.direccionActual()) % u" · "_s %
                          QString::number(c.direccionesProbadas()) % u" / "_s %
                          QString::number(c.totalDirecciones());
    if (_probadasMostradas != c.direccionesProbadas()) {
        _probadasMostradas = c.direccionesProbadas();
        const double destino = c.totalDirecciones() > 0
                                   ? static_cast<double>(c.direccionesProbadas()) / c.totalDirecciones()
                                   : 0.0;
        if (destino != _destinoBarra) {
            _desdeBarra = _barra->value() / 1000.0;
            _destinoBarra = destino;
            _animBarra->adelante(0.0);
        }
    }
    _lineaProgreso->setTexto(linea);
    _lineaProgreso->setAccessibleName(linea);
}

void PanelConfiguracion::_aplicarAltoProgreso()
{
    const int alto = _progreso->layout()->sizeHint().height();
    _progreso->setMaximumHeight(qRound(alto * _altoProgreso->valorCurvado()));
}

QString PanelConfiguracion::textoError() const
{
    return _cajaError->isVisibleTo(this) && _errorMostrado ? _textoError->text() : QString();
}

bool PanelConfiguracion::progresoVisible() const
{
    return _escaneandoMostrado && _progreso->isVisibleTo(this);
}

QString PanelConfiguracion::textoProgreso() const
{
    return _lineaProgreso->texto();
}

void PanelConfiguracion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), TokensEscaner::radioPanel,
                         TokensEscaner::radioPanel);
    p.fillPath(forma, QColor::fromRgba(TokensEscaner::fondoPanel));
    p.setPen(QPen(QColor::fromRgba(TokensEscaner::bordePanel), 1));
    p.drawPath(forma);
}
