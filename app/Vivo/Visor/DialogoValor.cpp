#include "DialogoValor.h"

#include "PiezasDialogoValor.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Diagrama/Formulas/TextoValorParametro.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Vivo/Controles/TokensEscritura.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace DialogoValorInterno {

constexpr double umbralNuevo = 0.0001;
constexpr int maximoDivisiones = 2000;
// Posiciones de una barra continua.
constexpr int posicionesContinua = 1000000;
constexpr IconoMaterial menos{0xe15b};
constexpr IconoMaterial mas{0xe145};
constexpr IconoMaterial iconoError{0xe000};

QString estiloPastilla(QRgb texto, const QColor& fondo)
{
    return u"color: "_s + Tokens::css(texto) + u"; background: "_s + Tokens::css(fondo.rgba()) +
           u"; border-radius: 14px; padding: 6px 12px;"_s;
}

QString pastilla(const QString& titulo, const QString& valor)
{
    return titulo.toHtmlEscaped() + u"&nbsp;&nbsp;<b>"_s + valor.toHtmlEscaped() + u"</b>"_s;
}

} // namespace DialogoValorInterno

QList<std::pair<double, QString>> opcionesDeParametro(const ParametroControl& parametro)
{
    QList<std::pair<double, QString>> opciones;
    for (const auto& m : parametro.metadatos) {
        if (m.valores.isEmpty())
            continue;
        const double v = m.valores.first();
        if (parametro.tieneRango() && (v < *parametro.minimo || v > *parametro.maximo))
            continue;
        const bool repetido =
            std::any_of(opciones.cbegin(), opciones.cend(), [v](const auto& o) { return o.first == v; });
        if (!repetido)
            opciones.append({v, m.etiqueta});
    }
    return opciones;
}

double pasoDeDecimales(std::optional<int> decimales)
{
    if (!decimales || *decimales <= 0)
        return 1;
    return std::pow(10.0, -*decimales);
}

std::optional<double> leerCampoValor(const QString& texto)
{
    QString limpio = texto.trimmed();
    limpio.replace(u',', u'.');
    if (limpio.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = limpio.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> divisionesBarra(const ParametroControl& parametro, double paso)
{
    if (!parametro.tieneRango() || paso <= 0)
        return std::nullopt;
    const double n = std::round((*parametro.maximo - *parametro.minimo) / paso);
    if (n < 1 || n > DialogoValorInterno::maximoDivisiones)
        return std::nullopt;
    return static_cast<int>(n);
}

DialogoValor::DialogoValor(QString titulo, QString subtitulo, ParametroControl parametro,
                           std::optional<int> decimales, QWidget* padre)
    : MarcoEscritura(ancho, padre), _parametro(std::move(parametro)), _decimales(decimales),
      _paso(pasoDeDecimales(decimales)), _opciones(opcionesDeParametro(_parametro)),
      _espera(new Temporizador(this)), _repeticion(new Temporizador(this)),
      _temblor(new Animacion(std::chrono::milliseconds(420), this))
{
    using namespace DialogoValorInterno;
    setObjectName(u"dialogoValor"_s);
    QVBoxLayout* col = columna();
    const bool configuracion = _parametro.categoria == CategoriaParametro::configuracion;
    col->addWidget(new CabeceraEscritura(configuracion ? DialogosEscritura::iconoEngranaje
                                                       : DialogosEscritura::iconoAjustes,
                                         titulo, subtitulo, this));

    // Línea del cambio: "Ahora" y, con un valor nuevo válido, la flecha y "Nuevo".
    auto* cambio = new QHBoxLayout;
    cambio->setSpacing(8);
    _ahora = new QLabel(this);
    _ahora->setObjectName(u"pastillaAhora"_s);
    _ahora->setTextFormat(Qt::RichText);
    _ahora->setStyleSheet(
        estiloPastilla(TokensEscritura::textoPlano, QColor::fromRgba(TokensEscritura::fondoPlano)));
    _ahora->setText(
        pastilla(u"Ahora"_s, textoValorParametro(_parametro, _parametro.valor, true, _decimales)));
    // La flecha y "Nuevo" entran y salen juntas.
    auto* conNuevo = new QWidget;
    auto* filaNuevo = new QHBoxLayout(conNuevo);
    filaNuevo->setContentsMargins(0, 0, 0, 0);
    filaNuevo->setSpacing(8);
    auto* flecha = new QLabel(QString(QChar(DialogosEscritura::iconoFlecha.codigo())), conNuevo);
    flecha->setFont(IconoMaterial::fuente(18));
    _nuevo = new QLabel(conNuevo);
    _nuevo->setObjectName(u"pastillaNuevo"_s);
    _nuevo->setTextFormat(Qt::RichText);
    _nuevo->setStyleSheet(estiloPastilla(Tokens::rojoMarca, Tokens::conAlfa(Tokens::rojoMarca, 0.08)));
    filaNuevo->addWidget(flecha);
    filaNuevo->addWidget(_nuevo);
    _cambioNuevo = new EntradaDeslizada(conNuevo, this);
    cambio->addWidget(_ahora);
    cambio->addWidget(_cambioNuevo);
    cambio->addStretch(1);
    col->addLayout(cambio);

    _entrada = new QWidget(this);
    auto* entrada = new QVBoxLayout(_entrada);
    entrada->setContentsMargins(0, 0, 0, 0);
    entrada->setSpacing(8);
    if (esDeOpciones()) {
        _elegida = _parametro.valor;
        for (const auto& [valor, etiqueta] : _opciones) {
            const bool actual = _parametro.valor && std::abs(*_parametro.valor - valor) < umbralNuevo;
            auto* tarjeta = new TarjetaOpcionValor(etiqueta, actual, valor, _entrada);
            tarjeta->fijarElegida(_elegida && valor == *_elegida, false);
            connect(tarjeta, &QAbstractButton::clicked, this, [this, v = valor] { elegir(v); });
            _tarjetas.append(tarjeta);
            entrada->addWidget(tarjeta);
        }
    } else {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(10);
        _menos = new BotonPasoValor(QChar(menos.codigo()), _entrada);
        _menos->setObjectName(u"pasoMenos"_s);
        _mas = new BotonPasoValor(QChar(mas.codigo()), _entrada);
        _mas->setObjectName(u"pasoMas"_s);
        _campo = new QLineEdit(_entrada);
        _campo->setObjectName(u"campoValor"_s);
        _campo->setAlignment(Qt::AlignCenter);
        _campo->setMinimumHeight(48);
        QFont f = Tokens::fuente(26, 600);
        f.setStyleHint(QFont::Monospace);
        _campo->setFont(f);
        _campo->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[-0-9.,]*"_s), _campo));
        _campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        if (_parametro.valor)
            _campo->setText(formatearNumero(*_parametro.valor, _decimales));
        fila->addWidget(_menos);
        fila->addWidget(_campo, 1);
        if (!_parametro.unidad.isEmpty()) {
            auto* unidad = new QLabel(_parametro.unidad, _entrada);
            unidad->setFont(Tokens::fuente(16, 500));
            fila->addWidget(unidad);
        }
        fila->addWidget(_mas);
        entrada->addLayout(fila);
        if (_parametro.tieneRango()) {
            _barra = new QSlider(Qt::Horizontal, _entrada);
            _barra->setObjectName(u"barraValor"_s);
            const auto divisiones = divisionesBarra(_parametro, _paso);
            _barra->setRange(0, divisiones.value_or(posicionesContinua));
            entrada->addWidget(_barra);
            auto* extremos = new QHBoxLayout;
            auto* minimo = new QLabel(textoValorParametro(_parametro, _parametro.minimo, true, _decimales));
            auto* maximo = new QLabel(textoValorParametro(_parametro, _parametro.maximo, true, _decimales));
            for (QLabel* l : {minimo, maximo})
                l->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoSecundario) + u";"_s);
            extremos->addWidget(minimo);
            extremos->addStretch(1);
            extremos->addWidget(maximo);
            entrada->addLayout(extremos);
            connect(_barra, &QSlider::valueChanged, this, [this](int i) {
                if (_fijando)
                    return;
                const double min = *_parametro.minimo;
                const double max = *_parametro.maximo;
                const double posicion = min + (max - min) * i / _barra->maximum();
                _fijarValor(std::round(posicion / _paso) * _paso);
            });
        }
        connect(_campo, &QLineEdit::textEdited, this, [this] {
            _error.reset();
            _refrescar();
        });
        connect(_campo, &QLineEdit::returnPressed, this, [this] { aceptar(); });
        connect(_menos, &QAbstractButton::pressed, this, [this] { pulsarPaso(-1); });
        connect(_mas, &QAbstractButton::pressed, this, [this] { pulsarPaso(1); });
        connect(_menos, &QAbstractButton::released, this, [this] { soltarPaso(); });
        connect(_mas, &QAbstractButton::released, this, [this] { soltarPaso(); });
    }
    col->addWidget(_entrada);

    _mensaje = new MensajeFundido(this);
    _mensaje->setObjectName(u"mensajeValor"_s);
    col->addWidget(_mensaje);
    col->addWidget(new BotonesEscritura(
        u"Continuar"_s, DialogosEscritura::iconoFlecha, [this] { cancelar(); }, [this] { aceptar(); }, this));

    _espera->setUnaVez(true);
    connect(_espera, &Temporizador::disparado, this, [this] {
        if (_signoPulsado != 0)
            _repeticion->iniciar(periodoRepeticion);
    });
    connect(_repeticion, &Temporizador::disparado, this, [this] {
        if (_signoPulsado != 0)
            _dar(_signoPulsado);
        else
            _repeticion->detener();
    });
    connect(_temblor, &Animacion::cambiado, this, [this](double t) {
        const double x = std::sin(6 * std::numbers::pi * t) * 9 * (1 - t);
        const int px = static_cast<int>(std::lround(x));
        _entrada->setContentsMargins(std::max(0, px), 0, std::max(0, -px), 0);
    });
    _refrescar();
    _mensaje->terminar();
    if (_campo)
        _campo->setFocus();
}

DialogoValor::~DialogoValor()
{
    _espera->detener();
    _repeticion->detener();
}

double DialogoValor::_base() const
{
    if (_campo)
        if (const auto v = leerCampoValor(_campo->text()))
            return *v;
    if (_parametro.valor)
        return *_parametro.valor;
    if (_parametro.minimo)
        return *_parametro.minimo;
    return 0;
}

std::optional<double> DialogoValor::valorNuevo() const
{
    if (esDeOpciones())
        return _elegida;
    return _campo ? leerCampoValor(_campo->text()) : std::nullopt;
}

std::optional<QString> DialogoValor::textoNuevo() const
{
    const auto v = valorNuevo();
    if (!v || !_parametro.dentroDeRango(*v))
        return std::nullopt;
    if (_parametro.valor && std::abs(*_parametro.valor - *v) <= DialogoValorInterno::umbralNuevo)
        return std::nullopt;
    return textoValorParametro(_parametro, v, true, _decimales);
}

QString DialogoValor::textoMensaje() const
{
    if (_error)
        return *_error;
    if (!_parametro.tieneRango() || esDeOpciones())
        return _parametro.rangoTexto();
    return {};
}

void DialogoValor::_fijarValor(double valor)
{
    if (_parametro.tieneRango())
        valor = std::clamp(valor, *_parametro.minimo, *_parametro.maximo);
    if (_campo)
        _campo->setText(formatearNumero(valor, _decimales));
    _error.reset();
    _refrescar();
}

void DialogoValor::_dar(int signo)
{
    _fijarValor(_base() + signo * _paso);
}

void DialogoValor::pulsarPaso(int signo)
{
    if (esDeOpciones() || signo == 0)
        return;
    _signoPulsado = signo > 0 ? 1 : -1;
    _repeticion->detener();
    _espera->detener();
    _dar(_signoPulsado);
    _espera->iniciar(esperaRepeticion);
    _refrescar();
}

void DialogoValor::soltarPaso()
{
    _signoPulsado = 0;
    _espera->detener();
    _repeticion->detener();
    _refrescar();
}

void DialogoValor::elegir(double valor)
{
    _elegida = valor;
    _error.reset();
    _refrescar();
}

void DialogoValor::_fallar(const QString& texto)
{
    _error = texto;
    ++_fallos;
    _temblor->setValor(0);
    _temblor->adelante();
    _refrescar();
}

void DialogoValor::aceptar()
{
    const auto v = valorNuevo();
    if (!v) {
        _fallar(esDeOpciones() ? u"Elige una opción"_s : u"Escribe un número válido"_s);
        return;
    }
    if (!_parametro.dentroDeRango(*v)) {
        _fallar(u"Fuera de rango. "_s + _parametro.rangoTexto());
        return;
    }
    soltarPaso();
    emit aceptado(*v);
    Dialogos::cerrar(this, QVariant(*v));
}

void DialogoValor::cancelar()
{
    soltarPaso();
    Dialogos::cerrar(this, std::nullopt);
}

void DialogoValor::_refrescar()
{
    using namespace DialogoValorInterno;
    const auto nuevo = textoNuevo();
    if (nuevo)
        _nuevo->setText(pastilla(u"Nuevo"_s, *nuevo));
    _cambioNuevo->mostrar(nuevo.has_value());
    const QString mensaje = textoMensaje();
    QFont f = Tokens::fuente(13);
    if (_error)
        f.setFamilies({f.family(), IconoMaterial::fuente(13).family()});
    _mensaje->fijar(_error ? QString(QChar(iconoError.codigo())) + u" "_s + mensaje : mensaje,
                    _error ? Tokens::rojoMarca : Tokens::textoSecundario, f);
    if (_campo) {
        _campo->setStyleSheet(
            u"QLineEdit { border: 1px solid "_s +
            Tokens::css(_error ? Tokens::conAlfa(Tokens::rojoMarca, 0.6).rgba() : Tokens::bordeTarjeta) +
            u"; border-radius: 12px; background: "_s + Tokens::css(Tokens::blanco) + u"; }"_s);
    }
    if (_barra) {
        const double min = *_parametro.minimo;
        const double max = *_parametro.maximo;
        double v = _campo ? leerCampoValor(_campo->text()).value_or(_parametro.valor.value_or(min))
                          : _parametro.valor.value_or(min);
        v = std::clamp(v, min, max);
        _fijando = true;
        _barra->setValue(static_cast<int>(std::lround((v - min) / (max - min) * _barra->maximum())));
        _fijando = false;
    }
    for (TarjetaOpcionValor* t : _tarjetas)
        t->fijarElegida(_elegida && t->valor() == *_elegida);
}

QCoro::Task<std::optional<double>> pedirValorParametro(QWidget* contexto, std::optional<int> decimales,
                                                       QString equipo, ParametroControl parametro,
                                                       QString titulo)
{
    auto* dialogo = new DialogoValor(std::move(titulo), std::move(equipo), std::move(parametro), decimales);
    const auto resultado = co_await mostrarDialogoEscritura(contexto, dialogo);
    if (!resultado || !resultado->canConvert<double>())
        co_return std::nullopt;
    co_return resultado->toDouble();
}
