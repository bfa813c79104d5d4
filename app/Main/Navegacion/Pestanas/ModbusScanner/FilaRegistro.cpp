#include "FilaRegistro.h"

#include "TokensMapeado.h"
#include "VentanaGraficaFlotante.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStringBuilder>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;
namespace T = TokensMapeado;

// --- Textos ---

std::optional<int> FilaRegistroTexto::mascaraDeTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    int mascara = 0;
    if (t.startsWith(u"0x"_s, Qt::CaseInsensitive))
        mascara = t.mid(2).toInt(&ok, 16);
    else
        mascara = t.toInt(&ok, 10);
    if (!ok || mascara == 0)
        return std::nullopt;
    return mascara;
}

QString FilaRegistroTexto::mascaraATexto(std::optional<int> mascara)
{
    if (!mascara || *mascara == 0)
        return QString();
    return u"0x"_s + QString::number(*mascara, 16).toUpper();
}

double FilaRegistroTexto::multiplicadorDeTexto(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 1.0;
}

std::optional<qint64> FilaRegistroTexto::enteroTecleado(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(u"0x"_s, Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

bool FilaRegistroTexto::cabeEnRegistro(qint64 valor)
{
    return valor >= 0 && valor <= 65535;
}

QString FilaRegistroTexto::nombreCortoCategoria(const QString& c)
{
    if (c == u"COMMAND"_s)
        return u"COMANDO"_s;
    if (c == u"ALARM"_s)
        return u"ALARMA"_s;
    if (c == u"SET_POINT"_s)
        return u"CONSIGNA"_s;
    if (c == u"STATUS"_s)
        return u"ESTADO"_s;
    if (c == u"ANALOG_INPUT"_s)
        return u"ANALÓGICA"_s;
    if (c == u"CONFIG_PARAMETER"_s)
        return u"PARÁMETRO"_s;
    return c;
}

QRgb FilaRegistroTexto::colorCategoria(const QString& c)
{
    if (c == u"COMMAND"_s)
        return T::categoriaComando;
    if (c == u"ALARM"_s)
        return T::categoriaAlarma;
    if (c == u"SET_POINT"_s)
        return T::categoriaConsigna;
    if (c == u"STATUS"_s)
        return T::categoriaEstado;
    if (c == u"ANALOG_INPUT"_s)
        return T::categoriaAnalogica;
    if (c == u"CONFIG_PARAMETER"_s)
        return T::categoriaParametro;
    return T::categoriaOtra;
}

std::optional<QRgb> FilaRegistroTexto::colorEstadoComparacion(std::optional<EstadoComparacion> estado)
{
    if (!estado)
        return std::nullopt;
    switch (*estado) {
    case EstadoComparacion::igual:
        return T::comparacionIgual;
    case EstadoComparacion::diferente:
        return T::comparacionDiferente;
    case EstadoComparacion::soloEnActual:
        return T::comparacionNueva;
    case EstadoComparacion::faltaEnActual:
        return T::comparacionFalta;
    }
    return std::nullopt;
}

FilaRegistroTexto::TextoValor
FilaRegistroTexto::textoValor(const ValorModbus& valor, bool esRegistro, int direccion,
                              const std::optional<Interpretacion>& interpretacion,
                              std::optional<int> valorSiguiente, std::optional<EstadoComparacion> comparacion,
                              const LibraryPoint* punto)
{
    if (std::holds_alternative<std::monostate>(valor))
        return {comparacion == EstadoComparacion::faltaEnActual ? u"no encontrado en este escaneo"_s
                                                                : u"— sin dato —"_s,
                {},
                false};
    if (const bool* b = std::get_if<bool>(&valor)) {
        if (punto && punto->opciones) {
            for (const LibraryCommandOption& o : *punto->opciones) {
                if (std::visit([](auto n) { return n != 0; }, o.valor) == *b)
                    return {o.etiqueta, {}, true};
            }
        }
        return {*b ? u"ON (1)"_s : u"OFF (0)"_s, {}, true};
    }
    const int crudo = std::get<int>(valor);
    if (!interpretacion || !esRegistro)
        return {QString::number(crudo), {}, true};
    const auto numero = Modbus::_valorInterpretado(
        *interpretacion, crudo, interpretacion->bits == 32 ? valorSiguiente : std::optional<int>());
    if (!numero)
        return {u"esperando #"_s % QString::number(direccion + 1) % u"…"_s, {}, true};
    return {Modbus::_formatearNumero(*numero), interpretacion->unidad, true};
}

// --- Texto cortado, rótulo de categoría y marca de comparación ---

QSize TextoConElipsis::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(u"…"_s) + contentsMargins().left() + contentsMargins().right(),
            QLabel::minimumSizeHint().height()};
}

void TextoConElipsis::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    p.drawText(r, int(alignment() | Qt::TextSingleLine),
               fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

BadgeCategoriaLibreria::BadgeCategoriaLibreria(const QString& categoria, QWidget* padre)
    : QLabel(FilaRegistroTexto::nombreCortoCategoria(categoria), padre)
{
    setObjectName(u"categoriaLibreria"_s);
    const QColor color = QColor::fromRgba(FilaRegistroTexto::colorCategoria(categoria));
    QColor tinte = color;
    tinte.setAlphaF(0.14);
    setStyleSheet(u"QLabel#categoriaLibreria { color: "_s % color.name() % u"; background: "_s %
                  tinte.name(QColor::HexArgb) %
                  u"; border-radius: 6px; padding: 2px 6px; font-size: 10px;"
                  u" font-weight: 700; }"_s);
}

IndicadorComparacion::IndicadorComparacion(QWidget* padre)
    : QWidget(padre), _entrada(new Animacion(T::chip, this))
{
    _entrada->setCurva(Curva::salidaAtras());
    connect(_entrada, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IndicadorComparacion::fijar(std::optional<EstadoComparacion> estado)
{
    if (estado == _estado)
        return;
    const bool habia = _estado.has_value();
    _estado = estado;
    updateGeometry();
    setVisible(_estado.has_value());
    if (_estado && habia)
        _entrada->adelante(0.0);
    update();
}

QSize IndicadorComparacion::sizeHint() const
{
    return _estado ? QSize(22, 22) : QSize(0, 0);
}

void IndicadorComparacion::paintEvent(QPaintEvent*)
{
    const auto color = FilaRegistroTexto::colorEstadoComparacion(_estado);
    if (!color)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double escala =
        (_entrada->estado() == Animacion::Estado::Adelante) ? _entrada->valorCurvado() : 1.0;
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(escala, escala);
    p.translate(-width() / 2.0, -height() / 2.0);
    const QColor c = QColor::fromRgba(*color);
    const QRectF r(rect());
    switch (*_estado) {
    case EstadoComparacion::igual:
        T::hecho.pintar(p, r, 18, c);
        break;
    case EstadoComparacion::diferente:
        T::sincronizar.pintar(p, r, 18, c);
        break;
    case EstadoComparacion::soloEnActual:
        T::nuevo.pintar(p, r, 20, c);
        break;
    case EstadoComparacion::faltaEnActual:
        T::menosCirculo.pintar(p, r, 18, c);
        break;
    }
}

// --- Fila ---

namespace FilaRegistroInterno {

QString estiloCampo()
{
    return u"QLineEdit { background: "_s % Tokens::css(T::fondoCampo) % u"; border: 1px solid "_s %
           Tokens::css(T::bordeCampo) %
           u"; border-radius: 6px; padding: 2px 6px; font-size: 12px; }"
           u"QLineEdit[error=\"true\"] { border: 1px solid "_s %
           Tokens::css(T::rojo) % u"; }"_s;
}

QPushButton* botonIcono(QWidget* padre, IconoMaterial icono, QRgb color, const QString& nombre)
{
    auto* b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setAccessibleName(nombre);
    QPixmap px(36, 36);
    px.fill(Qt::transparent);
    {
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        icono.pintar(p, QRectF(0, 0, 36, 36), 32, QColor::fromRgba(color));
    }
    px.setDevicePixelRatio(2);
    b->setIcon(QIcon(px));
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(24, 24);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { border: none; background: transparent; }"_s);
    return b;
}

class Dibujo final : public QWidget
{
public:
    Dibujo(QWidget* padre, std::function<void(QPainter&, QRectF)> pintar)
        : QWidget(padre), _pintar(std::move(pintar))
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        _pintar(p, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, QRectF)> _pintar;
};

// La flecha y el texto del valor; un toque escribe (o abre el campo) cuando la fila lo permite.
class ValorTocable final : public QWidget
{
public:
    explicit ValorTocable(QWidget* padre) : QWidget(padre) { setObjectName(u"valorFila"_s); }
    std::function<void()> alTocar;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alTocar)
            alTocar();
        e->accept();
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

class CampoValor final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> alEscape;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && alEscape) {
            alEscape();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

} // namespace FilaRegistroInterno

FilaRegistro::FilaRegistro(QWidget* padre)
    : QWidget(padre), _linea(new QHBoxLayout), _etiqueta(new EtiquetaDireccion(this)),
      _indicador(new IndicadorComparacion(this)), _zonaValor(new QWidget(this)), _tira(new QWidget(this)),
      _animTira(new Animacion(T::tira, this))
{
    setObjectName(u"filaRegistro"_s);
    setAttribute(Qt::WA_Hover);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    _linea->setContentsMargins(10, 4, 10, 4);
    _linea->setSpacing(8);
    auto* principal = new QWidget(this);
    principal->setFixedHeight(T::altoFila);
    principal->setLayout(_linea);
    principal->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    columna->addWidget(principal);
    columna->addWidget(_tira);
    _tira->setObjectName(u"tiraInterpretacion"_s);
    _tira->setVisible(false);
    _tira->setMaximumHeight(0);
    auto* zona = new QHBoxLayout(_zonaValor);
    zona->setContentsMargins(0, 0, 0, 0);
    zona->setSpacing(4);
    _animTira->setCurva(Curva::salidaCubica());
    _animTira->setCurvaInversa(Curva::entradaCubica());
    connect(_animTira, &Animacion::cambiado, this, [this] {
        const double v = std::clamp(_animTira->valorCurvado(), 0.0, 1.0);
        _tira->setMaximumHeight(int(std::round(T::altoTira * v)));
        _tira->setVisible(v > 0);
        updateGeometry();
        if (alCambiarAlto)
            alCambiarAlto();
    });
    _etiqueta->alArrastrarAGrafica = [this](QPoint punto) {
        if (alArrastrarAGrafica)
            alArrastrarAGrafica(punto);
    };
}

FilaRegistro::~FilaRegistro()
{
    if (_temporizador)
        Reloj::actual().cancelar(*_temporizador);
}

QString FilaRegistro::identidad(int tipo, int direccion, const std::optional<Interpretacion>& interpretacion)
{
    const int mascara = interpretacion && interpretacion->mascara ? *interpretacion->mascara : 0;
    return QString::number(tipo) % u"-"_s % QString::number(direccion) % u"-"_s % QString::number(mascara);
}

int FilaRegistro::altoDeseado() const
{
    const double v = std::clamp(_animTira->valorCurvado(), 0.0, 1.0);
    const bool quieta =
        _animTira->estado() != Animacion::Estado::Adelante && _animTira->estado() != Animacion::Estado::Atras;
    return T::altoFila + int(std::round(T::altoTira * (quieta ? (_editorAbierto ? 1.0 : 0.0) : v)));
}

void FilaRegistro::fijar(const EntradasFilaRegistro& entradas)
{
    _e = entradas;
    const QString clavePunto =
        _e.puntoLibreria ? _e.puntoLibreria->categoria + u"|"_s + _e.puntoLibreria->nombre : QString();
    if (!_puntoMostrado || *_puntoMostrado != clavePunto) {
        _puntoMostrado = clavePunto;
        // Rehace el principio de la línea: categoría y nombre en una librería, la dirección, hueco, la marca.
        while (_linea->count() > 0) {
            QLayoutItem* item = _linea->takeAt(0);
            delete item;
        }
        delete _badge;
        _badge = nullptr;
        delete _nombre;
        _nombre = nullptr;
        if (_e.puntoLibreria) {
            _badge = new BadgeCategoriaLibreria(_e.puntoLibreria->categoria, this);
            _linea->addWidget(_badge);
            _nombre = new TextoConElipsis(this);
            _nombre->setObjectName(u"nombrePunto"_s);
            _nombre->setStyleSheet(u"color: "_s % Tokens::css(T::texto) % u"; font-size: 12px;"_s);
            _nombre->setMinimumWidth(40);
            _nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            _nombre->setAttribute(Qt::WA_TransparentForMouseEvents);
            _linea->addWidget(_nombre, 1);
            _linea->addWidget(_etiqueta);
        } else {
            _linea->addWidget(_etiqueta);
            _linea->addStretch(1);
        }
        _linea->addWidget(_indicador);
        _linea->addWidget(_zonaValor);
    }
    if (_nombre) {
        const QString nombre = _e.puntoLibreria->nombre;
        _nombre->setToolTip(nombre);
        _nombre->setText(nombre);
    }
    _etiqueta->fijar(_e.direccion, !std::holds_alternative<std::monostate>(_e.valor), _e.enGrafica,
                     _e.colorGrafica);
    _indicador->fijar(_e.estadoComparacion);
    if (!_e.esRegistro && _editorAbierto) {
        _editorAbierto = false;
        _animTira->atras(0.0);
    }
    construirValor();
    if (_editorAbierto)
        actualizarTira();
    update();
}

QString FilaRegistro::textoMostrado() const
{
    const std::optional<Interpretacion> i = _editorAbierto ? std::optional(borrador()) : _e.interpretacion;
    const auto t =
        FilaRegistroTexto::textoValor(_e.valor, _e.esRegistro, _e.direccion, i, _e.valorSiguiente,
                                      _e.estadoComparacion, _e.puntoLibreria ? &*_e.puntoLibreria : nullptr);
    return t.unidad.isEmpty() ? t.texto : t.texto % u" "_s % t.unidad;
}

void FilaRegistro::construirValor()
{
    using namespace FilaRegistroInterno;
    auto* zona = static_cast<QHBoxLayout*>(_zonaValor->layout());
    // El campo que se está tecleando sigue vivo mientras se teclea: solo se rehace al cambiar de estado.
    if (_estadoEscritura == EstadoEscritura::inactivo && _editando && _campo)
        return;
    // Con cada mensaje en vivo solo cambia el texto: se cambia en su sitio, sin rehacer lo que se toca (una
    // pulsación a medias no pierde su widget).
    const std::optional<Interpretacion> interpretacionVista =
        _editorAbierto ? std::optional(borrador()) : _e.interpretacion;
    const auto tv = FilaRegistroTexto::textoValor(_e.valor, _e.esRegistro, _e.direccion, interpretacionVista,
                                                  _e.valorSiguiente, _e.estadoComparacion,
                                                  _e.puntoLibreria ? &*_e.puntoLibreria : nullptr);
    const bool tocableAhora = _e.escribible && tv.conValor;
    const QString forma = QString::number(int(_estadoEscritura)) % u"|"_s % QString::number(int(_editando)) %
                          u"|"_s % QString::number(int(tocableAhora)) % u"|"_s %
                          QString::number(int(tv.conValor)) % u"|"_s % QString::number(_e.tipo);
    if (forma == _formaValor && !_editando && _estadoEscritura == EstadoEscritura::inactivo) {
        if (_textoValor) {
            _textoValor->setText(tv.unidad.isEmpty() ? tv.texto : tv.texto % u" "_s % tv.unidad);
            return;
        }
    }
    _formaValor = forma;
    _textoValor = nullptr;
    while (QLayoutItem* item = zona->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Fuera de la vista ya; se borra después, por si la pulsación que lo cambia es suya.
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();
        }
        delete item;
    }
    _campo = nullptr;
    switch (_estadoEscritura) {
    case EstadoEscritura::inactivo:
        if (_editando) {
            auto* campo = new CampoValor(_edicionCtrl, _zonaValor);
            campo->setObjectName(u"campoEscritura"_s);
            campo->setAccessibleName(u"Valor a escribir"_s);
            campo->setFixedWidth(96);
            campo->setStyleSheet(estiloCampo());
            campo->setProperty("error", _campoEnError);
            campo->alEscape = [this] { cancelarEdicion(); };
            connect(campo, &QLineEdit::textEdited, this, [this, campo](const QString& t) {
                _edicionCtrl = t;
                if (_campoEnError) {
                    _campoEnError = false;
                    campo->setProperty("error", false);
                    campo->style()->unpolish(campo);
                    campo->style()->polish(campo);
                }
            });
            connect(campo, &QLineEdit::returnPressed, this, &FilaRegistro::aceptarCampo);
            zona->addWidget(campo);
            auto* ok = botonIcono(_zonaValor, T::hecho, T::verde, u"confirmarEscritura"_s);
            connect(ok, &QPushButton::clicked, this, &FilaRegistro::aceptarCampo);
            zona->addWidget(ok);
            auto* cerrar = botonIcono(_zonaValor, T::cruz, T::gris, u"cancelarEscritura"_s);
            connect(cerrar, &QPushButton::clicked, this, &FilaRegistro::cancelarEdicion);
            zona->addWidget(cerrar);
            _campo = campo;
            campo->setFocus(Qt::OtherFocusReason);
        } else {
            const std::optional<Interpretacion> i =
                _editorAbierto ? std::optional(borrador()) : _e.interpretacion;
            const auto t = FilaRegistroTexto::textoValor(_e.valor, _e.esRegistro, _e.direccion, i,
                                                         _e.valorSiguiente, _e.estadoComparacion,
                                                         _e.puntoLibreria ? &*_e.puntoLibreria : nullptr);
            auto* valor = new ValorTocable(_zonaValor);
            auto* fila = new QHBoxLayout(valor);
            fila->setContentsMargins(0, 0, 0, 0);
            fila->setSpacing(4);
            const bool tocable = _e.escribible && t.conValor;
            if (tocable) {
                fila->addWidget(new Dibujo(valor, [](QPainter& p, QRectF r) {
                    T::flecha.pintar(p, r, 12, QColor::fromRgba(T::rojo));
                }));
                valor->setCursor(Qt::PointingHandCursor);
                valor->setToolTip(_e.tipo == 1 ? u"Cambiar"_s : u"Escribir"_s);
                valor->alTocar = [this] {
                    if (_e.tipo == 1 && std::holds_alternative<bool>(_e.valor))
                        confirmarEscritura(!std::get<bool>(_e.valor));
                    else
                        iniciarEdicion();
                };
            }
            auto* texto = new QLabel(valor);
            texto->setObjectName(u"textoValor"_s);
            texto->setText(t.unidad.isEmpty() ? t.texto : t.texto % u" "_s % t.unidad);
            texto->setStyleSheet(u"color: "_s % Tokens::css(t.conValor ? T::texto : T::textoApagado) %
                                 u"; font-size: 13px; font-weight: 600;"_s);
            texto->setAttribute(Qt::WA_TransparentForMouseEvents);
            fila->addWidget(texto);
            _textoValor = texto;
            if (!tocable)
                valor->setAttribute(Qt::WA_TransparentForMouseEvents);
            zona->addWidget(valor);
        }
        break;
    case EstadoEscritura::escribiendo: {
        auto* anillo = new Dibujo(_zonaValor, [](QPainter& p, QRectF r) {
            p.setPen(QPen(QColor::fromRgba(T::rojo), 2));
            p.drawArc(r.adjusted(3, 3, -3, -3), 90 * 16, -270 * 16);
        });
        anillo->setObjectName(u"escribiendo"_s);
        zona->addWidget(anillo);
        break;
    }
    case EstadoEscritura::exito:
    case EstadoEscritura::error: {
        const bool exito = _estadoEscritura == EstadoEscritura::exito;
        auto* marca = new Dibujo(_zonaValor, [exito](QPainter& p, QRectF r) {
            (exito ? T::hecho : T::fallo).pintar(p, r, 18, QColor::fromRgba(exito ? T::verde : T::rojo));
        });
        marca->setObjectName(exito ? u"escrituraHecha"_s : u"escrituraFallida"_s);
        zona->addWidget(marca);
        break;
    }
    }
}

void FilaRegistro::iniciarEdicion()
{
    if (_estadoEscritura == EstadoEscritura::escribiendo)
        return;
    if (_temporizador) {
        Reloj::actual().cancelar(*_temporizador);
        _temporizador.reset();
    }
    _edicionCtrl =
        std::holds_alternative<int>(_e.valor) ? QString::number(std::get<int>(_e.valor)) : QString();
    _editando = true;
    _campoEnError = false;
    _estadoEscritura = EstadoEscritura::inactivo;
    construirValor();
}

void FilaRegistro::aceptarCampo()
{
    if (!_editando)
        return;
    const auto v = FilaRegistroTexto::enteroTecleado(_campo ? _campo->text() : _edicionCtrl);
    if (!v)
        return;
    // Un registro solo lleva 16 bits: un número que no cabe no se manda y el campo queda marcado.
    if (_e.tipo >= 3 && !FilaRegistroTexto::cabeEnRegistro(*v)) {
        _campoEnError = true;
        if (_campo) {
            _campo->setProperty("error", true);
            _campo->setToolTip(u"Fuera de rango (0-65535)"_s);
            _campo->style()->unpolish(_campo);
            _campo->style()->polish(_campo);
        }
        return;
    }
    confirmarEscritura(*v);
}

void FilaRegistro::confirmarEscritura(ValorEscritura valor)
{
    _editando = false;
    _campoEnError = false;
    _estadoEscritura = EstadoEscritura::escribiendo;
    _campo = nullptr;
    construirValor();
    if (!alEscribir) {
        _estadoEscritura = EstadoEscritura::inactivo;
        construirValor();
        return;
    }
    QPointer<FilaRegistro> viva(this);
    [](QPointer<FilaRegistro> fila, QCoro::Task<bool> tarea) -> QCoro::Task<> {
        const bool ok = co_await std::move(tarea);
        if (!fila)
            co_return;
        fila->_estadoEscritura = ok ? EstadoEscritura::exito : EstadoEscritura::error;
        if (fila->_temporizador)
            Reloj::actual().cancelar(*fila->_temporizador);
        FilaRegistro* f = fila;
        fila->_temporizador = Reloj::actual().programar(T::marcaEscritura, f, [fila] {
            if (!fila)
                return;
            fila->_temporizador.reset();
            fila->_estadoEscritura = EstadoEscritura::inactivo;
            fila->construirValor();
        });
        fila->construirValor();
    }(viva, alEscribir(valor));
}

void FilaRegistro::cancelarEdicion()
{
    _editando = false;
    _campoEnError = false;
    _campo = nullptr;
    construirValor();
}

// --- Tira de interpretación ---

void FilaRegistro::tomarEditorDeInterpretacion()
{
    if (_editorTomado)
        return;
    _editorTomado = true;
    const Interpretacion i = _e.interpretacion.value_or(Interpretacion{});
    _conSigno = i.conSigno;
    _bits = i.bits == 32 ? 32 : 16;
    _esFloat = i.esFloat;
    construirTira();
    _multCtrl->setText(_e.interpretacion ? Modbus::_formatearNumero(i.multiplicador) : u"1"_s);
    _unidadCtrl->setText(i.unidad);
    _maskCtrl->setText(FilaRegistroTexto::mascaraATexto(i.mascara));
}

void FilaRegistro::construirTira()
{
    using namespace FilaRegistroInterno;
    auto* fila = new QHBoxLayout(_tira);
    fila->setContentsMargins(10, 4, 10, 8);
    fila->setSpacing(6);
    const auto chip = [this, fila](const QString& texto, std::function<void()> tocar) {
        auto* b = new QPushButton(texto, _tira);
        b->setObjectName(u"chip"_s);
        b->setAccessibleName(texto);
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(u"QPushButton#chip { border: 1px solid "_s % Tokens::css(T::bordeCampo) %
                         u"; border-radius: 10px; padding: 3px 8px; font-size: 11px; background: "_s %
                         Tokens::css(T::fondoFila) % u"; color: "_s % Tokens::css(T::texto) %
                         u"; } QPushButton#chip:checked { background: "_s % Tokens::css(T::rojo) %
                         u"; color: "_s % Tokens::css(T::sobreColor) % u"; border-color: "_s %
                         Tokens::css(T::rojo) % u"; }"_s);
        connect(b, &QPushButton::clicked, this, [this, tocar] { actualizar(tocar); });
        fila->addWidget(b);
        _chips.append(b);
        return b;
    };
    chip(u"Con signo"_s, [this] { _conSigno = !_conSigno; });
    chip(u"16 bits"_s, [this] { _bits = 16; });
    chip(u"32 bits"_s, [this] { _bits = 32; });
    chip(u"Decimal"_s, [this] { _esFloat = !_esFloat; });
    const auto campo = [this, fila](const QString& pista, int ancho) {
        auto* c = new QLineEdit(_tira);
        c->setPlaceholderText(pista);
        c->setAccessibleName(pista);
        c->setObjectName(u"campoTira"_s);
        c->setFixedWidth(ancho);
        c->setStyleSheet(estiloCampo());
        connect(c, &QLineEdit::textEdited, this, [this] { actualizar({}); });
        fila->addWidget(c);
        return c;
    };
    _multCtrl = campo(u"Offset"_s, 64);
    _unidadCtrl = campo(u"Unidad"_s, 56);
    _maskCtrl = campo(u"Máscara (0xFF)"_s, 96);
    fila->addStretch(1);
}

void FilaRegistro::actualizarTira()
{
    if (_chips.size() < 4)
        return;
    _chips[0]->setChecked(_conSigno);
    _chips[1]->setChecked(_bits == 16);
    _chips[2]->setChecked(_bits == 32);
    _chips[3]->setChecked(_esFloat);
    _chips[3]->setVisible(_bits == 32);
    _maskCtrl->setVisible(_bits == 16);
}

Interpretacion FilaRegistro::borrador() const
{
    Interpretacion i;
    i.conSigno = _conSigno;
    i.bits = _bits;
    i.esFloat = _bits == 32 && _esFloat;
    i.multiplicador = _multCtrl ? FilaRegistroTexto::multiplicadorDeTexto(_multCtrl->text()) : 1.0;
    i.unidad = _unidadCtrl ? _unidadCtrl->text().trimmed() : QString();
    if (_bits != 32 && _maskCtrl)
        i.mascara = FilaRegistroTexto::mascaraDeTexto(_maskCtrl->text());
    // Lo que la tira no enseña se guarda como estaba.
    if (_e.interpretacion)
        i.suma = _e.interpretacion->suma;
    return i;
}

void FilaRegistro::actualizar(const std::function<void()>& cambio)
{
    if (cambio)
        cambio();
    actualizarTira();
    construirValor();
    if (alCambiarInterpretacion)
        alCambiarInterpretacion(borrador());
}

void FilaRegistro::alternarEditor()
{
    if (!_e.esRegistro)
        return;
    tomarEditorDeInterpretacion();
    _editorAbierto = !_editorAbierto;
    actualizarTira();
    if (_editorAbierto) {
        _tira->setVisible(true);
        _animTira->adelante();
    } else {
        _animTira->atras();
    }
    construirValor();
    if (alCambiarAlto)
        alCambiarAlto();
}

void FilaRegistro::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && evento->position().y() < T::altoFila)
        alternarEditor();
}

void FilaRegistro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(0, 0, width(), T::altoFila).adjusted(2, 1, -2, -1);
    QColor fondo = QColor::fromRgba(T::fondoFila);
    fondo.setAlphaF(float(_e.opacidadFondo));
    QPen borde(Qt::NoPen);
    if (const auto c = FilaRegistroTexto::colorEstadoComparacion(_e.estadoComparacion)) {
        QColor tinte = QColor::fromRgba(*c);
        tinte.setAlphaF(0.08);
        p.setBrush(fondo);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r, 8, 8);
        fondo = tinte;
        QColor b = QColor::fromRgba(*c);
        b.setAlphaF(0.35);
        borde = QPen(b, 1);
    }
    p.setBrush(fondo);
    p.setPen(borde);
    p.drawRoundedRect(r, 8, 8);
}
