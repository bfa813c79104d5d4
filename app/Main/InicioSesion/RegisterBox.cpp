/*
 * Lays out the registration form and passes its texts to a RegistroController, which validates
 * them and runs the request. The controller answers through its cambiado signal, and each one
 * makes actualizar() repaint the field errors, the busy state of the button and, once per request,
 * the final message. A successful request also calls the onVolver callback, the same one the link
 * at the bottom uses. The destructor hands the controller over with soltar(), so a request in
 * progress is not cut off by closing the box.
 */
#include "RegisterBox.h"

#include "BotonCarga.h"
#include "CajaTranslucida.h"
#include "CampoLogin.h"
#include "EnlaceLogin.h"
#include "IconosLogin.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Tokens.h"
#include "LogoCarousel.h"
#include "Main/Arranque/TokensLogin.h"
#include "Plataforma/Activos.h"
#include "RegistroController.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace RegisterBoxInterno {

constexpr int relleno = 24;

} // namespace RegisterBoxInterno

// The fields, the button and the link are created without a parent because the translucent panel
// does not exist yet in the initializer list; the body gives them to it. The controller gets a
// null repository, so it creates its own.
RegisterBox::RegisterBox(std::function<void()> onVolver, QWidget* padre)
    : QWidget(padre), _onVolver(std::move(onVolver)), _controlador(new RegistroController(nullptr, this)),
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
    // If the image cannot be loaded the label stays blank, but its fixed 350 x 120 size keeps the
    // rest of the column in place.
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
    // This starting state has to agree with _ocultarPassword, which begins as true; the handler
    // below flips the flag first and then applies it.
    _password->setOculto(true);
    _password->setIconoOjo(IconosLogin::ojoTachado);
    connect(_password, &CampoLogin::ojoPulsado, this, [this] {
        _ocultarPassword = !_ocultarPassword;
        _password->setOculto(_ocultarPassword);
        _password->setIconoOjo(_ocultarPassword ? IconosLogin::ojoTachado : IconosLogin::ojo);
    });

    _boton->setParent(fondo);
    _boton->setTamanoTexto(20);
    // Adds up to 60; the first 20 repeats the text size set just above.
    _boton->setAlto(20 + 2 * 18 + 4);
    _boton->setColorEncima(QColor::fromRgba(TokensLogin::bordeFoco));
    columna->addWidget(_boton);
    connect(_boton, &BotonCarga::pulsado, this, [this] {
        if (!cargando())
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
    connect(_controlador, &RegistroController::cambiado, this, [this] { actualizar(); });
}

RegisterBox::~RegisterBox()
{
    // Runs before QWidget's destructor deletes the children. An idle controller deletes itself
    // here; a busy one drops its parent and so escapes that deletion.
    if (_controlador)
        _controlador->soltar();
}

void RegisterBox::_inputDecoration(CampoLogin* campo)
{
    campo->setBordes(
        {QColor::fromRgba(TokensLogin::bordeReposo), 1.5, QColor::fromRgba(TokensLogin::bordeFoco), 2.0});
}

bool RegisterBox::cargando() const
{
    return _controlador && _controlador->cargando();
}

QCoro::Task<> RegisterBox::register_()
{
    // The texts travel by value, so the request keeps its own copies if the fields change or
    // disappear. QCoro tasks start at once, which lets the button handler discard the returned
    // task.
    return _controlador->registrar(_nombre->texto(), _correo->texto(), _empresa->texto(), _password->texto());
}

// Can run any number of times for the same state: only the outcome message needs protection
// against repeats, and its request number gives it. If request 1 failed and the next press fails
// validation, outcome 1 is still stored, but 1 equals _desenlaceMostrado and nothing is shown
// again.
void RegisterBox::actualizar()
{
    const auto& errores = _controlador->errores();
    _nombre->setError(errores.nombre);
    _correo->setError(errores.correo);
    _empresa->setError(errores.empresa);
    _password->setError(errores.password);
    _boton->setOcupado(_controlador->cargando());

    const auto& desenlace = _controlador->desenlace();
    if (!desenlace || desenlace->solicitud == _desenlaceMostrado)
        return;
    // Recorded before showing anything, so another cambiado arriving meanwhile does not repeat the
    // message.
    _desenlaceMostrado = desenlace->solicitud;
    if (!desenlace->enviada) {
        SnackBarUtils::mostrar(this, desenlace->mensaje, QString(QChar(IconosLogin::bloqueado)),
                               QColor::fromRgba(TokensMensaje::error));
        return;
    }
    SnackBarUtils::mostrar(this, desenlace->mensaje, QString(QChar(IconosLogin::checkCirculo)),
                           QColor::fromRgba(TokensMensaje::exitoVivo));
    // Last step on purpose: the callback may close this box, so no member is touched after it.
    if (_onVolver)
        _onVolver();
}
