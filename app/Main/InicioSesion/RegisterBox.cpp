#include "RegisterBox.h"

#include "BotonCarga.h"
#include "CajaTranslucida.h"
#include "CampoLogin.h"
#include "EnlaceLogin.h"
#include "IconosLogin.h"
#include "LogoCarousel.h"
#include "Main/Shell/SnackBarUtils.h"
#include "Main/Shell/Tokens.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Sistema/HashContrasena.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace RegisterBoxInterno {

constexpr int relleno = 24;

// Fallo de un paso: el texto que sigue a "Error: ".
using Paso = Resultado<Nada, QString>;

QString textoError(const ErrorBackend& error)
{
    return error.mensaje.isEmpty() ? error.texto() : error.mensaje;
}

Resultado<bool, QString> booleanoDe(const ResultadoBackend<RespuestaBackend>& r, const QString& funcion)
{
    if (!r.ok())
        return textoError(r.error());
    if (!r.valor().datos.is_boolean())
        return QString(u"respuesta no válida de "_s + funcion);
    return r.valor().datos.get<bool>();
}

// Fecha y hora local ISO 8601 sin zona, al milisegundo.
QString fechaSolicitud()
{
    return Reloj::actual().ahora().toLocalTime().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
}

} // namespace RegisterBoxInterno

RegisterBox::RegisterBox(std::function<void()> onVolver, QWidget* padre)
    : QWidget(padre), _onVolver(std::move(onVolver)),
      _nombre(new CampoLogin(IconosLogin::persona, u"Nombre"_s)),
      _correo(new CampoLogin(IconosLogin::correoAlt, u"Correo"_s)),
      _empresa(new CampoLogin(IconosLogin::empresa, u"Empresa"_s)),
      _password(new CampoLogin(IconosLogin::candado, u"Contraseña"_s)),
      _boton(new BotonCarga(u"Registrarse"_s)),
      _volver(new EnlaceLogin(u"Volver al login"_s, QColor::fromRgba(Tokens::negro), 14, QFont::Medium))
{
    auto* fondo = new CajaTranslucida(this);
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(fondo);
    auto* columna = new QVBoxLayout(fondo);
    const int relleno = RegisterBoxInterno::relleno;
    columna->setContentsMargins(relleno, relleno, relleno, relleno);
    columna->setSpacing(0);

    auto* logo = new QLabel(fondo);
    logo->setFixedSize(350, 120);
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap imagen(Activos::ruta(u"lib/assets/logo8.png"_s));
    if (!imagen.isNull())
        logo->setPixmap(imagen.scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    columna->addWidget(logo, 0, Qt::AlignHCenter);
    columna->addSpacing(40);
    columna->addWidget(new LogoCarousel(160, 53, fondo));
    columna->addSpacing(60);

    for (CampoLogin* campo : {_nombre, _correo, _empresa, _password}) {
        campo->setParent(fondo);
        _inputDecoration(campo);
    }
    _correo->edicion()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    columna->addWidget(_nombre);
    columna->addSpacing(20);
    columna->addWidget(_correo);
    columna->addSpacing(20);
    columna->addWidget(_empresa);
    columna->addSpacing(20);
    columna->addWidget(_password);
    columna->addSpacing(30);
    _password->setOculto(true);
    _password->setIconoOjo(IconosLogin::ojoTachado);
    connect(_password, &CampoLogin::ojoPulsado, this, [this] {
        _ocultarPassword = !_ocultarPassword;
        _password->setOculto(_ocultarPassword);
        _password->setIconoOjo(_ocultarPassword ? IconosLogin::ojoTachado : IconosLogin::ojo);
    });

    _boton->setParent(fondo);
    _boton->setTamanoTexto(20);
    _boton->setAlto(20 + 2 * 18 + 4);
    _boton->setColorEncima(QColor::fromRgba(Tokens::Login::bordeFoco));
    columna->addWidget(_boton);
    connect(_boton, &BotonCarga::pulsado, this, [this] {
        if (!_cargando)
            register_();
    });
    columna->addSpacing(10);
    _volver->setParent(fondo);
    _volver->setSubrayado(false);
    columna->addWidget(_volver, 0, Qt::AlignHCenter);
    connect(_volver, &EnlaceLogin::pulsado, this, [this] {
        if (_onVolver)
            _onVolver();
    });
    columna->addStretch(1);
}

RegisterBox::~RegisterBox() = default;

void RegisterBox::_inputDecoration(CampoLogin* campo)
{
    campo->setBordes(
        {QColor::fromRgba(Tokens::Login::bordeReposo), 1.5, QColor::fromRgba(Tokens::Login::bordeFoco), 2.0});
}

void RegisterBox::setCargando(bool cargando)
{
    _cargando = cargando;
    _boton->setOcupado(cargando);
}

// Reglas al pulsar "Registrarse". La longitud de la contraseña se cuenta sin los blancos de los
// extremos, como se guardará y como la enviará el inicio de sesión.
bool RegisterBox::validar()
{
    _nombre->setError(_nombre->texto().isEmpty() ? u"Ingresa tu nombre"_s : QString());
    _correo->setError(_correo->texto().isEmpty() ? u"Ingresa tu correo"_s : QString());
    _empresa->setError(_empresa->texto().isEmpty() ? u"Ingresa tu empresa"_s : QString());
    _password->setError(_password->texto().trimmed().size() < 6 ? u"Mínimo 6 caracteres"_s : QString());
    for (CampoLogin* campo : {_nombre, _correo, _empresa, _password}) {
        if (!campo->error().isEmpty())
            return false;
    }
    return true;
}

QCoro::Task<> RegisterBox::register_()
{
    if (_cargando || !validar())
        co_return;
    setCargando(true);
    QPointer<RegisterBox> vivo(this);
    const QString nombre = _nombre->texto().trimmed();
    const QString email = _correo->texto().trimmed();
    const QString empresa = _empresa->texto().trimmed();
    QString password = _password->texto().trimmed();
    QPointer<ClienteBackend> cliente(ClienteBackend::instancia());

    nlohmann::ordered_json porCorreo = nlohmann::ordered_json::object();
    porCorreo["p_email"] = email.toStdString();
    RegisterBoxInterno::Paso paso(Nada{});
    if (!cliente) {
        paso = RegisterBoxInterno::Paso(u"el backend no está inicializado"_s);
    } else {
        const auto respuesta = co_await cliente->rpc(u"existe_peticion_pendiente"_s, porCorreo);
        const auto pendiente = RegisterBoxInterno::booleanoDe(respuesta, u"existe_peticion_pendiente"_s);
        if (!pendiente.ok())
            paso = RegisterBoxInterno::Paso(pendiente.error());
        else if (pendiente.valor())
            paso = RegisterBoxInterno::Paso(u"Ya existe una solicitud pendiente con este correo."_s);
    }
    if (paso.ok() && cliente) {
        const auto respuesta = co_await cliente->rpc(u"email_ya_registrado"_s, porCorreo);
        const auto registrado = RegisterBoxInterno::booleanoDe(respuesta, u"email_ya_registrado"_s);
        if (!registrado.ok())
            paso = RegisterBoxInterno::Paso(registrado.error());
        else if (registrado.valor())
            paso = RegisterBoxInterno::Paso(u"Este correo ya está registrado."_s);
    }
    if (paso.ok() && cliente) {
        const auto hash = HashContrasena::bcrypt(password);
        password.fill(u'\0');
        if (!hash) {
            paso = RegisterBoxInterno::Paso(u"no se pudo proteger la contraseña"_s);
        } else {
            nlohmann::ordered_json fila = nlohmann::ordered_json::object();
            fila["nombre"] = nombre.toStdString();
            fila["email"] = email.toStdString();
            fila["empresa"] = empresa.toStdString();
            fila["password"] = hash->toStdString();
            fila["estado"] = "pendiente";
            fila["fecha_solicitud"] = RegisterBoxInterno::fechaSolicitud().toStdString();
            const auto insertado = co_await cliente->desde(u"usuarios_peticion"_s).insertar(fila).ejecutar();
            if (!insertado.ok())
                paso = RegisterBoxInterno::Paso(RegisterBoxInterno::textoError(insertado.error()));
        }
    }
    if (paso.ok() && cliente) {
        nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
        cuerpo["nombre"] = nombre.toStdString();
        cuerpo["email"] = email.toStdString();
        cuerpo["empresa"] = empresa.toStdString();
        const auto enviado = co_await cliente->invocar(u"enviar-email-confirmacion"_s, cuerpo);
        if (!enviado.ok())
            paso = RegisterBoxInterno::Paso(RegisterBoxInterno::textoError(enviado.error()));
    }
    if (paso.ok() && !cliente)
        paso = RegisterBoxInterno::Paso(u"el backend no está disponible"_s);

    if (!vivo)
        co_return;
    setCargando(false);
    if (!paso.ok()) {
        SnackBarUtils::mostrar(this, u"Error: "_s + paso.error(), QString(QChar(IconosLogin::bloqueado)),
                               QColor::fromRgba(Tokens::Mensaje::error));
        co_return;
    }
    SnackBarUtils::mostrar(this, u"Solicitud enviada. Espera a que el administrador valide tu cuenta."_s,
                           QString(QChar(IconosLogin::checkCirculo)),
                           QColor::fromRgba(Tokens::Mensaje::exitoVivo));
    if (_onVolver)
        _onVolver();
}
