/*
 * Shows a floating glass panel inside its parent, from which the registers of one Modbus slave are
 * scanned, compared and read live. User input goes to the VentanaMapeadoController; its cambiado
 * signal returns through reconstruir, and a single queued reconstruirAhora copies the whole state
 * into the widgets. Those widgets are created once, in construir, and library mode gets fewer of
 * them. Position, opening and closing meet in colocar, which mixes two animations with the drag
 * flag. An owner calls mostrar to open, fijarCerrando(true) to start closing, and hears of the end
 * through onCerrado.
 */
#include "VentanaMapeadoFlotante.h"

#include "FilaRegistro.h"
#include "GraficaMapeadoController.h"
#include "ListaRegistrosMapeado.h"
#include "PiezasEscaner.h"
#include "TokensMapeado.h"
#include "VentanaMapeadoController.h"

#include "Bus/ElementosModbus.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Desenfoque.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStringBuilder>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
// Con nombre propio: en la compilación por lotes una `T` de otro fichero del lote chocaba con esta.
namespace TMapeado = TokensMapeado;

namespace VentanaMapeadoFlotanteInterno {

QIcon icono(IconoMaterial glifo, QRgb color)
{
    return PiezasEscaner::iconoGlifo(glifo, 20, color);
}

// Busy ring that replaces a button's icon. The arc starts at 12 o'clock (90°) and runs 270°
// clockwise, since negative spans go clockwise in Qt, which leaves the upper left quarter open.
// Angles are in sixteenths of a degree.
QIcon iconoAnillo(QRgb color)
{
    QPixmap px(40, 40);
    px.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to QIcon; a pixmap should
        // not be copied while it is still being painted.
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(color), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(6, 6, 28, 28), 90 * 16, -270 * 16);
    }
    // Set after drawing, so the coordinates above are real pixels: 40 px at ratio 2 give a
    // 20-point icon.
    px.setDevicePixelRatio(2);
    QIcon i(px);
    // The button is disabled while the ring shows. Without its own Disabled pixmap, Qt would
    // derive a greyed one and the ring would lose its colour.
    i.addPixmap(px, QIcon::Disabled);
    return i;
}

// The selector carries the object name, so the rule reaches that one button and not its children.
// The name passed here must match the button's objectName, or the style has no effect.
QString estiloBoton(const QString& nombre, QRgb fondo, QRgb texto)
{
    return u"QPushButton#"_s % nombre % u" { background: "_s % Tokens::css(fondo) % u"; color: "_s %
           Tokens::css(texto) %
           u"; border: none; border-radius: 12px; font-weight: 600; font-size: 13px;"
           u" padding: 8px 12px; } QPushButton#"_s %
           nombre % u":disabled { background: "_s % Tokens::css(TMapeado::fondoApagado) % u"; color: "_s %
           Tokens::css(TMapeado::textoApagado) % u"; }"_s;
}

// The radius of 16 is half of the fixed 32, which makes the hover background a circle. The help
// text doubles as accessible name because the button has no text of its own.
QPushButton* botonRedondo(QWidget* padre, const QString& nombre, IconoMaterial glifo, QRgb color,
                          const QString& ayuda)
{
    auto* b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    b->setIcon(icono(glifo, color));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(32, 32);
    b->setCursor(Qt::PointingHandCursor);
    // HexArgb writes the colour as #AARRGGBB and so keeps its alpha; the plain name() would drop
    // it and the hover shade would be opaque.
    b->setStyleSheet(u"QPushButton { border: none; border-radius: 16px; background: transparent; }"
                     u" QPushButton:hover { background: "_s %
                     QColor::fromRgba(TMapeado::sombraPulsable).name(QColor::HexArgb) % u"; }"_s);
    return b;
}

// Status line that starts hidden, so it takes no room in the layout until reconstruirAhora shows
// it. It wraps because the window has a fixed width.
QLabel* linea(QWidget* padre, const QString& nombre, QRgb color, bool negrita = false)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setWordWrap(true);
    l->setStyleSheet(u"color: "_s % Tokens::css(color) % u"; font-size: 12px;"_s %
                     (negrita ? u" font-weight: 600;"_s : QString()));
    l->setVisible(false);
    return l;
}

} // namespace VentanaMapeadoFlotanteInterno

// The order matters: construir needs the animations and _estado, the signals are connected once
// the widgets they touch exist, and the closing reconstruirAhora fills those widgets at once
// instead of waiting for the event loop.
VentanaMapeadoFlotante::VentanaMapeadoFlotante(
    VentanaMapeadoController* estado, QSize tamanoArea,
    std::function<GraficaMapeadoController*(int)> controladorGraficaDe, QWidget* padre)
    : QWidget(padre), _estado(estado), _tamanoArea(tamanoArea),
      _controladorGraficaDe(std::move(controladorGraficaDe)),
      _movimiento(new Animacion(TMapeado::movimiento, this)),
      _aparicion(new Animacion(TMapeado::aparicion, this)), _entradaChip(new Animacion(TMapeado::chip, this)),
      _efecto(new EfectoShell(this))
{
    setObjectName(u"ventana-mapeado-"_s + QString::number(_estado->parametros().esclavo));
    setFixedSize(TMapeado::ancho, TMapeado::alto);
    setCursor(Qt::OpenHandCursor);
    _aparicion->setDuracionInversa(TMapeado::cierre);
    _aparicion->setCurva(Curva::salidaAtras());
    _aparicion->setCurvaInversa(Curva::entradaCubica());
    _movimiento->setCurva(Curva::salidaCubica());
    _entradaChip->setCurva(Curva::salidaAtras());
    _efecto->setMargen(12);
    setGraphicsEffect(_efecto);
    construir();
    connect(_aparicion, &Animacion::cambiado, this, &VentanaMapeadoFlotante::colocar);
    connect(_movimiento, &Animacion::cambiado, this, &VentanaMapeadoFlotante::colocar);
    // The animation serves both opening and closing, so _cerrando decides whether its end is
    // reported to the owner.
    connect(_aparicion, &Animacion::terminada, this, [this] {
        if (_cerrando && onCerrado)
            onCerrado();
    });
    connect(_entradaChip, &Animacion::cambiado, this, [this] {
        if (auto* ef = qobject_cast<EfectoShell*>(_chip->graphicsEffect())) {
            const double v = _entradaChip->valorCurvado();
            // Opacity is clamped because the curved value may pass 1, while the scale is left free
            // to show that overshoot: v = 0 gives 0.85, v = 1 gives 1.0 and v = 1.1 gives 1.015.
            ef->setOpacidad(std::clamp(v, 0.0, 1.0));
            ef->setEscala(0.85 + 0.15 * v);
        }
    });
    connect(_estado, &Notificador::cambiado, this, &VentanaMapeadoFlotante::reconstruir);
    _posicion = VentanaMapeadoController::acotar(_estado->posicionInicial(), QSizeF(_tamanoArea));
    // Start and target are equal, so colocar gives the same place before any movement has begun.
    _desdeMovimiento = _posicion;
    reconstruirAhora();
}

VentanaMapeadoFlotante::~VentanaMapeadoFlotante() = default;

// With a library the text is its file name followed by the slave, otherwise "Mapeado — esclavo 3"
// for slave 3.
QString VentanaMapeadoFlotante::titulo() const
{
    const auto& p = _estado->parametros();
    if (p.libreria)
        return p.libreria->nombreArchivo % u" — esclavo "_s % QString::number(p.esclavo);
    return u"Mapeado — esclavo "_s + QString::number(p.esclavo);
}

// Types count from 1 and the list from 0, so type 3 is _tipos[2]. Anything outside the list gives
// nullptr, and in library mode that is every type, because the list stays empty.
QPushButton* VentanaMapeadoFlotante::botonTipo(int tipo) const
{
    return tipo >= 1 && tipo <= _tipos.size() ? _tipos[tipo - 1] : nullptr;
}

// Runs once, from the constructor. In library mode _comparar, _exportar, _escanear, _inicio, _fin
// and the type buttons are not created. _comparar and _exportar exist together, as do _inicio and
// _fin, and reconstruirAhora relies on that by testing just the first of each pair.
void VentanaMapeadoFlotante::construir()
{
    using namespace VentanaMapeadoFlotanteInterno;
    const bool libreria = _estado->esModoLibreria();
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(16, 12, 12, 12);
    columna->setSpacing(10);

    // Cabecera.
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(6);
    auto* iconoTitulo = new QLabel(this);
    iconoTitulo->setPixmap(icono(TMapeado::tabla, TMapeado::rojo).pixmap(20, 20));
    cabecera->addWidget(iconoTitulo);
    _titulo = new TextoConElipsis(this);
    _titulo->setObjectName(u"tituloMapeado"_s);
    _titulo->setFont(Tokens::fuente(13.5, 700));
    _titulo->setStyleSheet(u"color: "_s % Tokens::css(TMapeado::texto) % u";"_s);
    // With an Ignored width the layout does not ask for room for the full text, so a long file
    // name cannot push the buttons out. The tooltip holds the whole title.
    _titulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _titulo->setToolTip(titulo());
    cabecera->addWidget(_titulo, 1);
    if (!libreria) {
        _comparar = botonRedondo(this, u"compararExcel"_s, TMapeado::subir, TMapeado::azul,
                                 u"Comparar con un Excel subido"_s);
        _exportar =
            botonRedondo(this, u"exportarExcel"_s, TMapeado::bajar, TMapeado::verde, u"Exportar a Excel"_s);
        connect(_comparar, &QPushButton::clicked, this, [this] {
            if (_estado)
                _estado->importarYCompararExcel();
        });
        connect(_exportar, &QPushButton::clicked, this, [this] {
            if (_estado)
                _estado->exportarAExcel();
        });
        cabecera->addWidget(_comparar);
        cabecera->addWidget(_exportar);
    }
    auto* cerrar = botonRedondo(this, u"cerrarMapeado"_s, TMapeado::cruz, TMapeado::gris, u"Cerrar"_s);
    connect(cerrar, &QPushButton::clicked, this, [this] {
        if (onCerrar)
            onCerrar();
    });
    _cerrar = cerrar;
    cabecera->addWidget(cerrar);
    columna->addLayout(cabecera);

    // Chip de la comparación.
    _chip = new QWidget(this);
    _chip->setObjectName(u"chipComparacion"_s);
    _chip->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps this background off the label and the button inside the chip.
    _chip->setStyleSheet(u"QWidget#chipComparacion { background: "_s %
                         QColor::fromRgba(TMapeado::azul).lighter(185).name() %
                         u"; border-radius: 12px; }"_s);
    auto* chipFila = new QHBoxLayout(_chip);
    chipFila->setContentsMargins(10, 3, 4, 3);
    _textoChip = new TextoConElipsis(_chip);
    _textoChip->setStyleSheet(u"color: "_s % Tokens::css(TMapeado::azul) %
                              u"; font-size: 12px; font-weight: 600;"_s);
    _textoChip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    chipFila->addWidget(_textoChip, 1);
    auto* quitar = botonRedondo(_chip, u"quitarComparacion"_s, TMapeado::cruz, TMapeado::azul,
                                u"Quitar la comparación"_s);
    quitar->setFixedSize(22, 22);
    quitar->setIconSize(QSize(14, 14));
    connect(quitar, &QPushButton::clicked, this, [this] {
        if (_estado)
            _estado->quitarComparacion();
    });
    _quitarChip = quitar;
    chipFila->addWidget(quitar);
    // The chip has its own effect, apart from the window's. The _entradaChip handler in the
    // constructor finds it through graphicsEffect() and changes its opacity and scale.
    _chip->setGraphicsEffect(new EfectoShell(_chip));
    _chip->setVisible(false);
    columna->addWidget(_chip);

    if (!libreria) {
        auto* pista = new QLabel(
            u"Por defecto escanea los 4 tipos en todo el rango posible (0-65535). Puedes acotarlo abajo."_s,
            this);
        pista->setWordWrap(true);
        pista->setStyleSheet(u"color: "_s % Tokens::css(TMapeado::textoTenue) % u"; font-size: 12px;"_s);
        columna->addWidget(pista);
        auto* tipos = new QHBoxLayout;
        tipos->setSpacing(8);
        const IconoMaterial iconos[] = {TMapeado::interruptor, TMapeado::entrada, TMapeado::registro,
                                        TMapeado::sensor};
        const QString nombres[] = {u"Coils"_s, u"Discretas"_s, u"Holding"_s, u"Input"_s};
        // t is the type number given to the controller: 1 Coils, 2 Discretas, 3 Holding, 4 Input.
        // Both arrays above follow that order, and so does the icon choice in reconstruirAhora;
        // change them together.
        for (int t = 1; t <= 4; ++t) {
            auto* b = new QPushButton(nombres[t - 1], this);
            b->setObjectName(u"tipo"_s + QString::number(t));
            b->setAccessibleName(nombres[t - 1]);
            b->setCheckable(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setIcon(icono(iconos[t - 1], TMapeado::gris));
            b->setIconSize(QSize(18, 18));
            b->setMinimumHeight(40);
            b->setStyleSheet(u"QPushButton { border: 1px solid "_s % Tokens::css(TMapeado::bordeCampo) %
                             u"; border-radius: 10px; background: "_s % Tokens::css(TMapeado::fondoFila) %
                             u"; color: "_s % Tokens::css(TMapeado::texto) %
                             u"; font-size: 12px; font-weight: 600; }"
                             u" QPushButton:checked { background: "_s %
                             Tokens::css(TMapeado::rojo) % u"; color: "_s %
                             Tokens::css(TMapeado::sobreColor) % u"; border-color: "_s %
                             Tokens::css(TMapeado::rojo) % u"; }"_s);
            connect(b, &QPushButton::clicked, this, [this, t] {
                if (_estado)
                    _estado->alternarTipo(t);
                // A checkable button flips itself when clicked. Rebuilding right away sets it back
                // to what the controller holds, even if the controller left the selection
                // unchanged and sent no notice.
                reconstruirAhora();
            });
            tipos->addWidget(b, 1);
            _tipos.append(b);
        }
        columna->addLayout(tipos);
        auto* rango = new QHBoxLayout;
        rango->setSpacing(10);
        // Builds a label with its field below and adds both to the row. It is used only within
        // this function, so capturing the local rango is enough.
        const auto campo = [this, rango](const QString& etiqueta, IconoMaterial glifo,
                                         const QString& nombre) {
            auto* caja = new QVBoxLayout;
            caja->setSpacing(2);
            auto* rotulo = new QLabel(etiqueta, this);
            rotulo->setStyleSheet(u"color: "_s % Tokens::css(TMapeado::textoTenue) % u"; font-size: 11px;"_s);
            caja->addWidget(rotulo);
            auto* c = new QLineEdit(this);
            c->setObjectName(nombre);
            c->setAccessibleName(etiqueta);
            c->addAction(icono(glifo, TMapeado::gris), QLineEdit::LeadingPosition);
            c->setStyleSheet(u"QLineEdit { background: "_s % Tokens::css(TMapeado::fondoCampo) %
                             u"; border: 1px solid "_s % Tokens::css(TMapeado::bordeCampo) %
                             u"; border-radius: 10px; padding: 6px; font-size: 13px; }"
                             u" QLineEdit:disabled { color: "_s %
                             Tokens::css(TMapeado::textoApagado) % u"; }"_s);
            caja->addWidget(c);
            rango->addLayout(caja, 1);
            return c;
        };
        _inicio = campo(u"Dirección inicial"_s, TMapeado::desde, u"direccionInicial"_s);
        _fin = campo(u"Dirección final"_s, TMapeado::hasta, u"direccionFinal"_s);
        _inicio->setText(_estado->inicioCtrl());
        _fin->setText(_estado->finCtrl());
        // textEdited fires for typing but not for setText, so when reconstruirAhora writes the
        // controller's text into the field, it does not travel back to the controller.
        connect(_inicio, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (_estado)
                _estado->fijarInicioCtrl(t);
        });
        connect(_fin, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (_estado)
                _estado->fijarFinCtrl(t);
        });
        columna->addLayout(rango);
    }

    // Acciones.
    auto* acciones = new QHBoxLayout;
    acciones->setSpacing(8);
    if (!libreria) {
        _escanear = new QPushButton(this);
        _escanear->setObjectName(u"leerRegistros"_s);
        _escanear->setCursor(Qt::PointingHandCursor);
        _escanear->setIconSize(QSize(20, 20));
        _escanear->setMinimumHeight(42);
        // One button starts and stops. The state is read at the time of the click and not from the
        // button's text, which may lag behind until the queued rebuild runs.
        connect(_escanear, &QPushButton::clicked, this, [this] {
            if (!_estado)
                return;
            if (_estado->escaneando())
                _estado->detener();
            else
                _estado->iniciar();
        });
        acciones->addWidget(_escanear, 1);
    }
    _vivo = new QPushButton(this);
    _vivo->setObjectName(u"botonVivo"_s);
    _vivo->setCursor(Qt::PointingHandCursor);
    _vivo->setIconSize(QSize(18, 18));
    _vivo->setMinimumHeight(42);
    auto* dentroVivo = new QHBoxLayout(_vivo);
    dentroVivo->setContentsMargins(14, 0, 0, 0);
    _puntoVivo = new PuntoPulsante(_vivo);
    // Lets clicks on the dot through to the button beneath it.
    _puntoVivo->setAttribute(Qt::WA_TransparentForMouseEvents);
    dentroVivo->addWidget(_puntoVivo, 0, Qt::AlignVCenter);
    dentroVivo->addStretch(1);
    connect(_vivo, &QPushButton::clicked, this, [this] {
        if (_estado)
            _estado->alternarVivo();
    });
    // In library mode there is no scan button, so this one stretches to fill the row.
    acciones->addWidget(_vivo, libreria ? 1 : 0);
    columna->addLayout(acciones);

    // Estado.
    _verificando = linea(this, u"lineaVerificando"_s, TMapeado::textoTenue);
    _verificada = linea(this, u"lineaVerificada"_s, TMapeado::texto);
    _error = linea(this, u"lineaError"_s, TMapeado::rojo);
    _leyendo = linea(this, u"lineaLeyendo"_s, TMapeado::textoTenue);
    _enVivo = linea(this, u"lineaVivo"_s, TMapeado::verde, true);
    for (QLabel* l : {_verificando, _verificada, _error, _leyendo, _enVivo})
        columna->addWidget(l);

    auto* divisor = new QFrame(this);
    divisor->setFrameShape(QFrame::HLine);
    divisor->setStyleSheet(u"color: "_s % Tokens::css(TMapeado::bordeCampo) % u";"_s);
    // childAt skips widgets that are transparent to the mouse, so a press on the divider counts as
    // bare background and can drag the window.
    divisor->setAttribute(Qt::WA_TransparentForMouseEvents);
    columna->addWidget(divisor);

    const int esclavo = _estado->parametros().esclavo;
    _lista = new ListaRegistrosMapeado(
        _estado,
        [this, esclavo]() -> GraficaMapeadoController* {
            return _controladorGraficaDe ? _controladorGraficaDe(esclavo) : nullptr;
        },
        this);
    _lista->onAgregarSerie = [this](int tipo, int direccion, int mascara, std::optional<QString> etiqueta,
                                    QPoint p) {
        if (onAgregarSerie)
            onAgregarSerie(tipo, direccion, mascara, std::move(etiqueta), p);
    };
    columna->addWidget(_lista, 1);
}

// An active comparison locks live mode. reconstruirAhora applies the same condition to disable the
// button and show the padlock.
bool VentanaMapeadoFlotante::vivoConCandado() const
{
    return _estado && _estado->comparacion().has_value();
}

// Uses isHidden, not isVisible: a line that has been set visible is listed even while the window
// itself is not on screen.
QStringList VentanaMapeadoFlotante::lineasEstado() const
{
    QStringList textos;
    for (QLabel* l : {_verificando, _verificada, _error, _leyendo, _enVivo}) {
        if (!l->isHidden())
            textos << l->text();
    }
    return textos;
}

// The flag merges notices: if 200 arrive before the event loop turns, the first queues a rebuild
// and the other 199 return. Qt drops the queued call if the window is destroyed first.
void VentanaMapeadoFlotante::reconstruir()
{
    // Un barrido manda muchos avisos seguidos: se dibuja una vez, tras los que esperan.
    if (_reconstruccionPendiente)
        return;
    _reconstruccionPendiente = true;
    QMetaObject::invokeMethod(this, &VentanaMapeadoFlotante::reconstruirAhora, Qt::QueuedConnection);
}

// Copies the controller's full state into the widgets without tracking what changed, so it can be
// repeated at any time and can be called directly when the result is needed at once.
void VentanaMapeadoFlotante::reconstruirAhora()
{
    using namespace VentanaMapeadoFlotanteInterno;
    // Cleared before any work, so a notice that arrives during the rebuild queues another one
    // instead of being lost.
    _reconstruccionPendiente = false;
    if (!_estado)
        return;
    VentanaMapeadoController& e = *_estado;
    const bool libreria = e.esModoLibreria();
    // Both a scan and live reading lock the address range, since each is working on the registers
    // meanwhile.
    const bool ocupado = e.escaneando() || e.enVivo();
    _titulo->setText(titulo());

    if (_comparar) {
        // Mientras trabajan, un anillo en lugar de su icono.
        _comparar->setEnabled(!e.importando());
        _comparar->setIcon(e.importando() ? iconoAnillo(TMapeado::azul)
                                          : icono(TMapeado::subir, TMapeado::azul));
        _exportar->setEnabled(!e.exportando());
        _exportar->setIcon(e.exportando() ? iconoAnillo(TMapeado::verde)
                                          : icono(TMapeado::bajar, TMapeado::verde));
    }
    const bool hayChip = e.comparacion().has_value();
    if (hayChip) {
        const QString archivo = e.archivoComparacion().value_or(QString());
        _textoChip->setText(u"Comparando con "_s + archivo);
        _textoChip->setToolTip(u"Comparando con "_s + archivo);
        // The entrance plays only when the file name changes; otherwise each rebuild would restart
        // it. An empty optional differs from any string, so the first comparison animates even if
        // its name is missing.
        if (_archivoChip != archivo) {
            _archivoChip = archivo;
            _entradaChip->adelante(0.0);
        }
    } else {
        // Forgetting the name makes the chip animate again if the same file is compared later.
        _archivoChip.reset();
    }
    _chip->setVisible(hayChip && !libreria);

    for (int t = 1; t <= _tipos.size(); ++t) {
        // setChecked does not emit clicked, so this does not toggle the type in the controller
        // again.
        _tipos[t - 1]->setChecked(e.tiposSeleccionados().count(t) > 0);
        _tipos[t - 1]->setIcon(
            icono(t == 1   ? TMapeado::interruptor
                  : t == 2 ? TMapeado::entrada
                  : t == 3 ? TMapeado::registro
                           : TMapeado::sensor,
                  e.tiposSeleccionados().count(t) > 0 ? TMapeado::sobreColor : TMapeado::gris));
    }
    if (_inicio) {
        _inicio->setEnabled(!ocupado);
        _fin->setEnabled(!ocupado);
        // Written only when different, because setText moves the cursor to the end and would
        // disturb someone typing in the middle of the number.
        if (_inicio->text() != e.inicioCtrl())
            _inicio->setText(e.inicioCtrl());
        if (_fin->text() != e.finCtrl())
            _fin->setText(e.finCtrl());
    }
    if (_escanear) {
        const bool detener = e.escaneando();
        _escanear->setText(detener ? u"Detener"_s : u"Leer registros"_s);
        _escanear->setIcon(icono(detener ? TMapeado::parar : TMapeado::reproducir, TMapeado::sobreColor));
        _escanear->setStyleSheet(estiloBoton(
            u"leerRegistros"_s, detener ? TMapeado::grisOscuro : TMapeado::rojo, TMapeado::sobreColor));
        // Disabled in live mode but not during a scan, when the same button is what stops it.
        _escanear->setEnabled(!e.enVivo());
    }

    // An address may be present without a value, held as monostate. Those do not count, so a scan
    // in which nothing answered leaves hayValor false.
    const bool hayValor = std::any_of(e.valores().begin(), e.valores().end(), [](const auto& v) {
        return !std::holds_alternative<std::monostate>(v.second);
    });
    const bool candado = e.comparacion().has_value();
    // While already live, the first term in the brackets keeps the button enabled so that it can
    // be switched off. Otherwise a library is enough, or at least one value read: in manual mode,
    // ten addresses all at monostate keep it disabled and one real value enables it.
    const bool puedeVivo =
        !e.escaneando() && !e.verificando() && !candado && (e.enVivo() || libreria || hayValor);
    _vivo->setEnabled(puedeVivo);
    _vivo->setText(e.enVivo() ? u"En vivo"_s : u"Vivo"_s);
    _puntoVivo->setVisible(e.enVivo() && !candado);
    if (candado)
        _vivo->setIcon(icono(TMapeado::candado, TMapeado::textoApagado));
    else if (e.enVivo())
        _vivo->setIcon(icono(TMapeado::emision, Qt::transparent));
    else
        _vivo->setIcon(icono(TMapeado::emision, puedeVivo ? TMapeado::sobreColor : TMapeado::textoApagado));
    _vivo->setStyleSheet(
        estiloBoton(u"botonVivo"_s, e.enVivo() ? TMapeado::verde : TMapeado::gris, TMapeado::sobreColor) %
        u" QPushButton#botonVivo { padding-left: 16px; padding-right: 16px; }"_s);
    // The tests below go from the most pressing reason to the least: a check in progress hides the
    // padlock message, and that one hides the advice to read first.
    QString ayuda = u"Releer sin parar las direcciones ya encontradas"_s;
    if (e.verificando())
        ayuda = u"Comprobando qué direcciones de la librería responden…"_s;
    else if (candado)
        ayuda = u"Quita la comparación para poder usar el modo en vivo"_s;
    else if (!libreria && !hayValor)
        ayuda = u"Primero haz una lectura para tener direcciones que vigilar"_s;
    _vivo->setToolTip(ayuda);

    _verificando->setVisible(e.verificando());
    _verificando->setText(u"Comprobando qué direcciones responden… "_s % QString::number(e.verificadas()) %
                          u" / "_s % QString::number(e.totalVerificar()));
    // A new check hides the earlier result, so progress and summary are not shown together.
    _verificada->setVisible(e.verificada() && !e.verificando());
    _verificada->setText(QString::number(e.encontradas()) % u" de "_s % QString::number(e.totalVerificar()) %
                         u" direcciones de la librería encontradas en este equipo"_s);
    _error->setVisible(e.error().has_value());
    _error->setText(e.error().value_or(QString()));
    _leyendo->setVisible(e.escaneando());
    _leyendo->setText(u"Leyendo "_s % Modbus::_nombreTipo(e.tipoActual()) % u" #"_s %
                      QString::number(e.direccionActual()) % u"…"_s);
    _enVivo->setVisible(e.enVivo());
    _enVivo->setText(u"En vivo — releyendo sin parar las direcciones encontradas"_s);

    // Con la gráfica del esclavo, la lista sigue sus series (las marcas y colores de las filas).
    GraficaMapeadoController* grafica =
        _controladorGraficaDe ? _controladorGraficaDe(e.parametros().esclavo) : nullptr;
    // Rebuilds are frequent, so the signal is connected only when the chart controller changes.
    // Connecting each time would pile up connections, and one chart notice would call reconstruir
    // many times.
    if (grafica != _graficaSeguida) {
        // Drops all connections from the previous chart controller to this window, so it no longer
        // causes rebuilds.
        if (_graficaSeguida)
            disconnect(_graficaSeguida, nullptr, this, nullptr);
        _graficaSeguida = grafica;
        if (grafica)
            connect(grafica, &GraficaMapeadoController::cambiado, this, &VentanaMapeadoFlotante::reconstruir);
    }
    // The list is refreshed before the filters are placed, so any row widgets created in that step
    // are covered too.
    _lista->refrescar();
    ponerFiltros();
}

// Walks all descendants, not just direct children. The property marks those already handled, so
// calling it again after each rebuild only touches new widgets.
void VentanaMapeadoFlotante::ponerFiltros()
{
    // Cualquier pulsación, también en un control o en una fila, la trae antes al frente.
    for (QWidget* hijo : findChildren<QWidget*>()) {
        if (!hijo->property("filtroMapeado").toBool()) {
            hijo->setProperty("filtroMapeado", true);
            hijo->installEventFilter(this);
        }
    }
}

// Only watches: the base class returns false, so the event still reaches its widget and buttons
// work as usual.
bool VentanaMapeadoFlotante::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress && onTraerAlFrente)
        onTraerAlFrente();
    // ChildAdded arrives while the child may still be under construction, so the search is queued
    // until it is complete.
    if (evento->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &VentanaMapeadoFlotante::ponerFiltros, Qt::QueuedConnection);
    return QWidget::eventFilter(objeto, evento);
}

// A smaller area may leave the window outside, so its position is limited again. Setting start and
// target equal also makes a movement in progress jump to the new place, since interpolating
// between equal points gives that point.
void VentanaMapeadoFlotante::fijarTamanoArea(QSize tamano)
{
    _tamanoArea = tamano;
    _posicion = VentanaMapeadoController::acotar(_posicion, QSizeF(_tamanoArea));
    _desdeMovimiento = _posicion;
    colocar();
}

// show comes first because capturarFondo does nothing on an invisible window. raise comes before
// the capture so that all the siblings count as lying below and appear in the glass.
void VentanaMapeadoFlotante::mostrar()
{
    show();
    raise();
    capturarFondo();
    // Starts from 0, and colocar then applies that first value at once, so the panel does not
    // flash at full size.
    _aparicion->adelante(0.0);
    colocar();
}

// Only the first true starts the closing animation; repeating it does not restart it. Passing
// false just clears the flag, after which the end of the animation no longer calls onCerrado.
void VentanaMapeadoFlotante::fijarCerrando(bool cerrando)
{
    if (cerrando && !_cerrando) {
        _cerrando = true;
        _aparicion->atras();
        return;
    }
    _cerrando = cerrando;
}

// Single place that turns the animations into position, opacity and scale. _posicion is the target
// and pos() what is on screen: from (100, 50) to (140, 50) with m = 0.5 the window is at (120,
// 50).
void VentanaMapeadoFlotante::colocar()
{
    const double m = std::clamp(_movimiento->valorCurvado(), 0.0, 1.0);
    const bool moviendo = _movimiento->estado() == Animacion::Estado::Adelante;
    const QPointF esquina = moviendo ? _desdeMovimiento + (_posicion - _desdeMovimiento) * m : _posicion;
    move(esquina.toPoint());
    const double v = _aparicion->valorCurvado();
    _efecto->setOpacidad(std::clamp(v, 0.0, 1.0));
    // Opening goes from 0.9 at v = 0 to 1.0 at v = 1, and dragging multiplies by 1.015 so the
    // panel looks slightly lifted.
    _efecto->setEscala((0.9 + 0.1 * v) * (_arrastrando ? 1.015 : 1.0), QPointF(0, 0));
}

void VentanaMapeadoFlotante::moverPosicion(QPointF delta)
{
    // Starts from where the window is now, not from the old target, so a new step during the
    // animation does not jump. With the window at x = 100, a target of 110 and a delta of 5, it
    // moves from 100 towards 115.
    _desdeMovimiento = pos();
    _posicion = VentanaMapeadoController::acotar(_posicion + delta, QSizeF(_tamanoArea));
    _movimiento->adelante(0.0);
    colocar();
}

void VentanaMapeadoFlotante::terminarArrastre()
{
    // Cleared before colocar, which would otherwise keep the enlarged drag scale.
    _arrastrando = false;
    _ultimoPuntero.reset();
    setCursor(Qt::OpenHandCursor);
    colocar();
    // The glass is a still image of the old place, so it is taken again where the window has been
    // dropped.
    capturarFondo();
}

// A press only records the pointer; the drag begins in mouseMoveEvent. A press that rises from a
// child has already passed through eventFilter, so onTraerAlFrente can run twice for one click and
// must tolerate it.
void VentanaMapeadoFlotante::mousePressEvent(QMouseEvent* evento)
{
    if (onTraerAlFrente)
        onTraerAlFrente();
    // Solo el fondo desnudo arrastra: una pulsación que sube desde un texto o un control no.
    if (evento->button() != Qt::LeftButton || childAt(evento->position().toPoint()) != nullptr)
        return;
    _ultimoPuntero = evento->globalPosition();
}

void VentanaMapeadoFlotante::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_ultimoPuntero)
        return;
    const QPointF delta = evento->globalPosition() - *_ultimoPuntero;
    if (!_arrastrando) {
        // Until the threshold is passed _ultimoPuntero stays at the press point, so nothing is
        // lost: with a threshold of 10, moves to 4 and then 11 shift the window by 11, not by 7.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        _arrastrando = true;
        setCursor(Qt::ClosedHandCursor);
    }
    _ultimoPuntero = evento->globalPosition();
    moverPosicion(delta);
}

void VentanaMapeadoFlotante::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // Kept before resetting, so a simple click without movement does not trigger a new capture.
    const bool arrastraba = _arrastrando;
    _ultimoPuntero.reset();
    if (arrastraba)
        terminarArrastre();
}

void VentanaMapeadoFlotante::capturarFondo()
{
    // Lo que hay debajo del panel (el área y los hermanos que quedan bajo él), desenfocado: el cristal
    // esmerilado. Se toma con un margen que luego se recorta, para que el borde no se aclare.
    QWidget* padre = parentWidget();
    if (!padre || !isVisible())
        return;
    constexpr int margen = 48;
    const double dpr = devicePixelRatioF();
    // Uses the target _posicion and not pos(), because after a drag the animation may still be on
    // its way there.
    const QRect zona = QRect(_posicion.toPoint(), size()).adjusted(-margen, -margen, margen, margen);
    // The image is in real pixels: at ratio 2, a panel of width w takes (w + 96) × 2. The device
    // ratio set next lets the painter work in window units.
    QImage imagen(zona.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(dpr);
    imagen.fill(padre->palette().color(QPalette::Window));
    {
        QPainter p(&imagen);
        padre->render(&p, -zona.topLeft(), QRegion(zona), QWidget::DrawWindowBackground);
        // Siblings are stored from bottom to top, so stopping at this window leaves out both
        // itself and whatever covers it.
        for (QObject* o : padre->children()) {
            if (o == this)
                break;
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !w->isVisible() || !w->geometry().intersects(zona))
                continue;
            // Moves the sibling into image coordinates: for a window at (100, 100) the zone starts
            // at (52, 52), and a sibling at (60, 80) is drawn at (8, 28).
            w->render(&p, w->pos() - zona.topLeft(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    // The radius grows with the screen ratio, 14 at ratio 1 and 28 at ratio 2, so the blur looks
    // equally strong on both.
    const QImage borrosa = Desenfoque::aplicar(imagen, 14 * dpr);
    _fondo = borrosa.copy(QRect(QPoint(margen, margen) * dpr, size() * dpr));
    _fondo.setDevicePixelRatio(dpr);
    update();
}

void VentanaMapeadoFlotante::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a unit so that the 1-wide outline falls within the widget and is not cut at
    // its edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath forma;
    forma.addRoundedRect(r, 18, 18);
    // The flag keeps repeated paints from queuing more captures while there is no image yet. The
    // capture is queued because it renders other widgets, which should not happen inside a paint
    // event.
    if (_fondo.isNull() && !_fondoPedido) {
        // La primera vez que se pinta ya se ve: se toma lo que tiene debajo.
        _fondoPedido = true;
        QMetaObject::invokeMethod(this, &VentanaMapeadoFlotante::capturarFondo, Qt::QueuedConnection);
    }
    if (!_fondo.isNull()) {
        p.save();
        // The clip rounds the corners of the square image. save and restore confine it to the
        // image, so the outlines below are drawn whole.
        p.setClipPath(forma);
        p.drawImage(QPointF(0, 0), _fondo);
        p.restore();
    }
    p.setPen(QPen(QColor::fromRgba(TMapeado::bordePanel), 1));
    // The panel colour goes over the glass, so its alpha decides how much of the blurred
    // background shows. The second outline follows the same path and lands on top of the first.
    p.setBrush(QColor::fromRgba(TMapeado::panel));
    p.drawPath(forma);
    p.setPen(QPen(QColor::fromRgba(TMapeado::bordeExterior), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);
}
