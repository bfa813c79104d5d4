#include "DialogoContrasena.h"

#include "IntentosContrasena.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DialogoContrasenaInterno {

constexpr int ancho = 380;
constexpr char16_t candadoCerrado = 0xe897;
constexpr char16_t candadoAbierto = 0xe898;
constexpr char16_t ojoVer = 0xe8f4;
constexpr char16_t ojoOcultar = 0xe8f5;
constexpr char16_t temporizador = 0xe425;

QLabel* glifo(char16_t codigo, double px, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(QString(QChar(codigo)), padre);
    l->setFont(IconoMaterial::fuente(px));
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u";"_s);
    return l;
}

} // namespace DialogoContrasenaInterno

QString DialogoContrasena::subtitulo(const std::optional<QString>& nombre, bool paraAbrir)
{
    if (!nombre)
        return u"Este botón está protegido"_s;
    return (paraAbrir ? u"Para abrir «"_s : u"Para entrar en «"_s) + *nombre + u"»"_s;
}

DialogoContrasena::DialogoContrasena(ContrasenaBoton contrasena, std::optional<QString> nombre,
                                     bool paraAbrir, IntentosContrasena* intentos, QWidget* padre)
    : QWidget(padre), _contrasena(std::move(contrasena)),
      _intentos(intentos ? intentos : &IntentosContrasena::global()), _clave(_contrasena.huella()),
      _cuenta(new Temporizador(this)), _temblor(new Animacion(420ms, this))
{
    using namespace DialogoContrasenaInterno;
    setObjectName(u"dialogoContrasena"_s);
    setFixedWidth(ancho);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(24, 22, 24, 18);
    columna->setSpacing(6);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(12);
    auto* icono = glifo(candadoCerrado, 22, Tokens::rojoMarca, this);
    icono->setFixedSize(40, 40);
    icono->setAlignment(Qt::AlignCenter);
    icono->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u"; background: "_s +
                         Tokens::css(Tokens::rojoMarcaSuave) + u"; border-radius: 12px;"_s);
    cabecera->addWidget(icono);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* titulo = new QLabel(u"Contraseña"_s, this);
    titulo->setFont(Tokens::fuente(17, 700));
    auto* sub = new QLabel(subtitulo(nombre, paraAbrir), this);
    sub->setObjectName(u"subtituloContrasena"_s);
    sub->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoCuerpo) + u";"_s);
    textos->addWidget(titulo);
    textos->addWidget(sub);
    cabecera->addLayout(textos, 1);
    columna->addLayout(cabecera);
    columna->addSpacing(10);

    // Lo que tiembla: el campo, su error y la fila de espera.
    _contenido = new QWidget(this);
    auto* dentro = new QVBoxLayout(_contenido);
    dentro->setContentsMargins(0, 0, 0, 0);
    dentro->setSpacing(4);
    auto* filaCampo = new QHBoxLayout;
    _campo = new QLineEdit(_contenido);
    _campo->setObjectName(u"campoContrasena"_s);
    _campo->setPlaceholderText(u"Contraseña"_s);
    _campo->setEchoMode(QLineEdit::Password);
    _campo->setMinimumHeight(40);
    filaCampo->addWidget(_campo, 1);
    _ojo = new QToolButton(_contenido);
    _ojo->setObjectName(u"ojoContrasena"_s);
    _ojo->setFont(IconoMaterial::fuente(20));
    _ojo->setAutoRaise(true);
    filaCampo->addWidget(_ojo);
    dentro->addLayout(filaCampo);
    _etiquetaError = new QLabel(u"Contraseña incorrecta"_s, _contenido);
    _etiquetaError->setObjectName(u"errorContrasena"_s);
    _etiquetaError->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u";"_s);
    dentro->addWidget(_etiquetaError);
    _filaEspera = new QWidget(_contenido);
    auto* espera = new QHBoxLayout(_filaEspera);
    espera->setContentsMargins(0, 10, 0, 0);
    espera->setSpacing(6);
    espera->addWidget(glifo(temporizador, 16, Tokens::rojoMarca, _filaEspera));
    _textoEspera = new QLabel(_filaEspera);
    _textoEspera->setObjectName(u"esperaContrasena"_s);
    _textoEspera->setFont(Tokens::fuente(12.5));
    _textoEspera->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u";"_s);
    espera->addWidget(_textoEspera, 1);
    dentro->addWidget(_filaEspera);
    // El diálogo mide desde el principio con el error y la fila de espera, aunque estén ocultos.
    for (QWidget* w : {static_cast<QWidget*>(_etiquetaError), _filaEspera}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
    columna->addWidget(_contenido);

    columna->addSpacing(12);
    auto* acciones = new QHBoxLayout;
    acciones->addStretch(1);
    auto* cancelar = new QPushButton(u"Cancelar"_s, this);
    cancelar->setObjectName(u"cancelarContrasena"_s);
    cancelar->setFlat(true);
    _entrar = new QPushButton(QString(QChar(candadoAbierto)) + u"  Entrar"_s, this);
    _entrar->setObjectName(u"entrarContrasena"_s);
    _entrar->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(Tokens::rojoMarca) + u"; color: "_s +
                           Tokens::css(Tokens::blanco) +
                           u"; border: none; border-radius: 10px; padding: 8px 18px; font-weight: 600; }"_s
                           u"QPushButton:disabled { background: "_s +
                           Tokens::css(Tokens::bordeTarjeta) + u"; }"_s);
    acciones->addWidget(cancelar);
    acciones->addWidget(_entrar);
    columna->addLayout(acciones);

    connect(cancelar, &QPushButton::clicked, this, [this] { terminar(false); });
    connect(_entrar, &QPushButton::clicked, this, [this] { probar(); });
    connect(_campo, &QLineEdit::returnPressed, this, [this] { probar(); });
    connect(_campo, &QLineEdit::textChanged, this, [this] {
        if (_error) {
            _error = false;
            refrescar();
        }
    });
    connect(_ojo, &QToolButton::clicked, this, [this] {
        _visible = !_visible;
        refrescar();
    });
    connect(_temblor, &Animacion::cambiado, this, [this](double t) {
        const double x = std::sin(std::numbers::pi * t * 6) * 10 * (1 - t);
        _contenido->setContentsMargins(std::max(0, static_cast<int>(std::lround(x))), 0,
                                       std::max(0, static_cast<int>(std::lround(-x))), 0);
    });
    _cuenta->setIntervalo(1000ms);
    connect(_cuenta, &Temporizador::disparado, this, [this] { alTic(); });

    if (_intentos->espera(_clave) > 0)
        contar();
    refrescar();
    _campo->setFocus();
}

DialogoContrasena::~DialogoContrasena() = default;

bool DialogoContrasena::cerrado() const
{
    return _intentos->espera(_clave) > 0;
}

QString DialogoContrasena::textoError() const
{
    return _error && !cerrado() ? _etiquetaError->text() : QString();
}

QString DialogoContrasena::textoEspera() const
{
    return cerrado() ? _textoEspera->text() : QString();
}

void DialogoContrasena::refrescar()
{
    using namespace DialogoContrasenaInterno;
    const int segundos = _intentos->espera(_clave);
    const bool bloqueado = segundos > 0;
    _campo->setEchoMode(_visible ? QLineEdit::Normal : QLineEdit::Password);
    _ojo->setText(QString(QChar(_visible ? ojoOcultar : ojoVer)));
    _ojo->setToolTip(_visible ? u"Ocultar"_s : u"Ver"_s);
    _etiquetaError->setVisible(_error && !bloqueado);
    _filaEspera->setVisible(bloqueado);
    _textoEspera->setText(u"Demasiados intentos. Prueba otra vez en "_s + QString::number(segundos) +
                          u" s."_s);
    _campo->setEnabled(!bloqueado);
    _entrar->setEnabled(!bloqueado);
}

// NOTA: es un cerrojo de la interfaz, no una barrera de seguridad: la huella salada va en el propio
// documento, así que quien lo lea puede probar contraseñas fuera de la aplicación sin límite.
void DialogoContrasena::probar()
{
    if (_intentos->espera(_clave) >= 1 || _campo->text().isEmpty())
        return;
    if (_contrasena.comprueba(_campo->text())) {
        _intentos->olvidar(_clave);
        terminar(true);
        return;
    }
    if (_intentos->fallar(_clave))
        contar();
    _error = true;
    // Vaciar el campo no borra el error que se acaba de poner.
    {
        const QSignalBlocker bloqueo(_campo);
        _campo->clear();
    }
    refrescar();
    _temblor->setValor(0);
    _temblor->adelante();
    _campo->setFocus();
}

void DialogoContrasena::contar()
{
    _cuenta->detener();
    _cuenta->iniciar();
}

void DialogoContrasena::alTic()
{
    if (_intentos->espera(_clave) > 0) {
        refrescar();
        return;
    }
    _cuenta->detener();
    _intentos->olvidar(_clave);
    _error = false;
    refrescar();
    _campo->setFocus();
}

void DialogoContrasena::terminar(bool resultado)
{
    _cuenta->detener();
    if (!Dialogos::cerrar(this, resultado))
        hide();
}

void DialogoContrasena::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 20, 20);
    p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
}

QCoro::Task<bool> pedirContrasenaBoton(QWidget* contexto, ContrasenaBoton contrasena,
                                       std::optional<QString> nombre, bool paraAbrir)
{
    auto* dialogo = new DialogoContrasena(std::move(contrasena), std::move(nombre), paraAbrir);
    OpcionesModal opciones;
    opciones.colorBarrera = Tokens::conAlfa(Tokens::negro, 0.45);
    opciones.cerrarAlPulsarFuera = true;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    const auto resultado = co_await Dialogos::mostrarComo<bool>(contexto, dialogo, opciones);
    co_return resultado.value_or(false);
}
