/*
 * Builds the password reset form and keeps it in line with the step held by a
 * RestablecerController. The box stores no step of its own: buttons and links call the controller,
 * the controller emits cambiado, and actualizar() derives texts, locks, visible sections and
 * borders from it again. A single main button serves the three steps, and its action is chosen
 * when it is pressed. The content lives in a scroll area, and an event filter on it makes the box
 * ask for a new height when sections open or close. Notices are numbered so that each is shown
 * once, and the one for a changed password also leaves the box through the callback.
 */
#include "ResetPasswordBox.h"

#include "BotonCarga.h"
#include "CajaTranslucida.h"
#include "CampoLogin.h"
#include "EnlaceLogin.h"
#include "GlifoLogin.h"
#include "IconosLogin.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/TokensLogin.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "SeccionCreciente.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace ResetPasswordBoxInterno {

constexpr int relleno = 24;

// The family name is stored as UTF-16 text, hence the conversion before asking for the font.
QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// Shared by the four fields of the box so that their resting and focused borders stay alike.
CampoLogin::Bordes bordes()
{
    return {QColor::fromRgba(TokensLogin::bordeReposo), 1.5, QColor::fromRgba(TokensLogin::bordeFoco), 2.0};
}

// Flat text link for the secondary actions, without underline; the caller places it in a layout
// and connects it.
EnlaceLogin* botonTexto(const QString& texto, QColor color, QWidget* padre)
{
    auto* boton = new EnlaceLogin(texto, std::move(color), 13, QFont::Medium, padre);
    boton->setSubrayado(false);
    return boton;
}

} // namespace ResetPasswordBoxInterno

// The order of the body matters: _camposContrasena() has to create _nueva and _confirmar before
// the loop that connects the four fields, and the content is handed to the scroll area once its
// layout is filled. The closing actualizar() needs all the widgets to exist.
ResetPasswordBox::ResetPasswordBox(std::function<void()> onVolver, QWidget* padre)
    : QWidget(padre), _onVolver(std::move(onVolver)), _controlador(new RestablecerController(nullptr, this)),
      _correo(new CampoLogin(IconosLogin::correoAlt, QString())), _codigo(new CampoLogin(0, QString()))
{
    // La caja se desplaza por dentro cuando la ventana es demasiado baja.
    auto* marco = new CajaTranslucida(this);
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(marco);
    auto* interior = new QVBoxLayout(marco);
    // These 3 pixels per side are counted again in the inner margin below and in sizeHint();
    // change the three together.
    interior->setContentsMargins(3, 3, 3, 3);
    _desplazamiento = new QScrollArea(marco);
    _desplazamiento->setFrameShape(QFrame::NoFrame);
    _desplazamiento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the width of the viewport, so the wrapped texts reflow; with the
    // horizontal bar off there would be no other way to reach text that is cut.
    _desplazamiento->setWidgetResizable(true);
    // Left unpainted so that the translucent panel behind shows through.
    _desplazamiento->viewport()->setAutoFillBackground(false);
    interior->addWidget(_desplazamiento);
    // Created without a parent because setWidget(), near the end, takes ownership of it.
    auto* fondo = new QWidget;
    _contenido = fondo;
    auto* columna = new QVBoxLayout(fondo);
    // The outer layout already leaves 3 pixels, so 24 - 3 = 21 here gives 24 from the edge of the
    // panel to the content.
    const int relleno = ResetPasswordBoxInterno::relleno - 3;
    columna->setContentsMargins(relleno, relleno, relleno, relleno);
    columna->setSpacing(0);

    // Cabecera: volver, título y la línea del paso.
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(12);
    auto* atras = new GlifoLogin(IconosLogin::flechaAtras, 18, QColor::fromRgba(TokensLogin::tintaVolver),
                                 QSize(36, 36), fondo);
    atras->setFondo(QColor::fromRgba(TokensLogin::fondoControl), QColor::fromRgba(TokensLogin::bordeControl),
                    1.0, 8);
    atras->setPulsable(true);
    connect(atras, &GlifoLogin::pulsado, this, [this] {
        // Calling an empty std::function throws, so a box built without a callback simply ignores
        // the press.
        if (_onVolver)
            _onVolver();
    });
    cabecera->addWidget(atras, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* titulo = new QLabel(u"Restablecer contraseña"_s, fondo);
    titulo->setFont(ResetPasswordBoxInterno::fuente(18, QFont::Bold));
    titulo->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoFuerte) + u"; background: transparent;"_s);
    textos->addWidget(titulo);
    _subtitulo = new QLabel(fondo);
    // The subtitle changes with the step and its sentences differ in length, so it may need more
    // than one line.
    _subtitulo->setWordWrap(true);
    _subtitulo->setFont(ResetPasswordBoxInterno::fuente(13));
    _subtitulo->setStyleSheet(u"color: "_s + Tokens::css(TokensLogin::tintaSecundaria) +
                              u"; background: transparent;"_s);
    textos->addWidget(_subtitulo);
    cabecera->addLayout(textos, 1);
    columna->addLayout(cabecera);
    columna->addSpacing(18);

    auto* icono = new GlifoLogin(IconosLogin::candadoReinicio, 30, QColor::fromRgba(Tokens::rojoMarca),
                                 QSize(64, 64), fondo);
    icono->setFondo(Tokens::conAlfa(Tokens::rojoMarca, 0.10), Tokens::conAlfa(Tokens::rojoMarca, 0.6), 1.0);
    columna->addWidget(icono, 0, Qt::AlignHCenter);
    columna->addSpacing(18);

    columna->addWidget(_label(u"CORREO ELECTRÓNICO"_s));
    columna->addSpacing(6);
    _correo->setParent(fondo);
    _correo->setBordes(ResetPasswordBoxInterno::bordes());
    _correo->setPista(u"tucorreo@empresa.com"_s);
    // Only a hint for input methods such as on-screen keyboards; it does not filter the text. The
    // address is checked in enviarCodigo().
    _correo->edicion()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    columna->addWidget(_correo);

    // Código: aparece creciendo desde el paso del código.
    auto* bloqueCodigo = new QWidget;
    auto* columnaCodigo = new QVBoxLayout(bloqueCodigo);
    // The gap of 16 above belongs to the block and not to the main column, so it appears and
    // disappears with the section.
    columnaCodigo->setContentsMargins(0, 16, 0, 0);
    columnaCodigo->setSpacing(6);
    columnaCodigo->addWidget(_label(u"CÓDIGO DE 6 DÍGITOS"_s));
    _codigo->setParent(bloqueCodigo);
    _codigo->setBordes(ResetPasswordBoxInterno::bordes());
    QFont fuenteCodigo = ResetPasswordBoxInterno::fuente(26, QFont::Bold);
    fuenteCodigo.setLetterSpacing(QFont::AbsoluteSpacing, 12);
    _codigo->edicion()->setFont(fuenteCodigo);
    _codigo->edicion()->setAlignment(Qt::AlignCenter);
    // Matches verificarCodigo(), which accepts exactly 6 characters after trimming; a shorter text
    // can still be typed and is rejected there.
    _codigo->edicion()->setMaxLength(6);
    _codigo->edicion()->setInputMethodHints(Qt::ImhDigitsOnly);
    _codigo->edicion()->setStyleSheet(u"QLineEdit { background: transparent; color: "_s +
                                      Tokens::css(Tokens::rojoMarca) + u"; }"_s);
    QPalette paleta = _codigo->edicion()->palette();
    // The placeholder has its own palette role, which lets the dots differ from the red of the
    // typed digits.
    paleta.setColor(QPalette::PlaceholderText, QColor::fromRgba(TokensLogin::textoMarcador));
    _codigo->edicion()->setPalette(paleta);
    _codigo->setPista(u"······"_s);
    columnaCodigo->addWidget(_codigo);
    _seccionCodigo = new SeccionCreciente(bloqueCodigo, fondo);
    columna->addWidget(_seccionCodigo);

    // Línea de error.
    _lineaError = new QWidget(fondo);
    auto* filaError = new QHBoxLayout(_lineaError);
    // The space above the message is inside the row: a hidden widget takes no room in a box
    // layout, so no gap remains when there is no error.
    filaError->setContentsMargins(0, 10, 0, 0);
    filaError->setSpacing(6);
    filaError->addWidget(new GlifoLogin(IconosLogin::error, 16, QColor::fromRgba(Tokens::rojoMarca),
                                        QSize(18, 18), _lineaError));
    _textoError = new QLabel(_lineaError);
    _textoError->setWordWrap(true);
    _textoError->setFont(ResetPasswordBoxInterno::fuente(12));
    _textoError->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) +
                               u"; background: transparent;"_s);
    filaError->addWidget(_textoError, 1);
    _lineaError->hide();
    columna->addWidget(_lineaError);

    // This call also assigns _nueva and _confirmar, which are null until it runs.
    _seccionContrasena = new SeccionCreciente(_camposContrasena(), fondo);
    columna->addWidget(_seccionContrasena);

    columna->addSpacing(20);
    _boton = new BotonCarga(u"Enviar código"_s, fondo);
    _boton->setTamanoTexto(16);
    _boton->setAlto(48);
    _boton->setRadio(6);
    columna->addWidget(_boton);
    // The handler is the same in the three steps; alPulsarPrincipal() looks at the current one.
    connect(_boton, &BotonCarga::pulsado, this, [this] { alPulsarPrincipal(); });

    columna->addSpacing(6);
    _corregirCodigo = ResetPasswordBoxInterno::botonTexto(
        u"Corregir código"_s, QColor::fromRgba(TokensLogin::tintaSecundaria), fondo);
    columna->addWidget(_corregirCodigo, 0, Qt::AlignHCenter);
    connect(_corregirCodigo, &EnlaceLogin::pulsado, this, [this] {
        // Goes back to the code step with the typed code kept, ready to be edited. Both passwords
        // are emptied so they have to be entered again after the next verification.
        _controlador->corregirCodigo();
        _nueva->setTexto(QString());
        _confirmar->setTexto(QString());
    });

    // A container for the two links and the dot between them, so actualizar() shows or hides the
    // row with one call.
    _filaCodigo = new QWidget(fondo);
    auto* filaCodigo = new QHBoxLayout(_filaCodigo);
    filaCodigo->setContentsMargins(0, 0, 0, 0);
    filaCodigo->setSpacing(4);
    filaCodigo->addStretch(1);
    _reenviar = ResetPasswordBoxInterno::botonTexto(u"Reenviar código"_s, QColor::fromRgba(Tokens::rojoMarca),
                                                    _filaCodigo);
    filaCodigo->addWidget(_reenviar);
    auto* punto = new QLabel(u"·"_s, _filaCodigo);
    punto->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoLeyenda) + u"; background: transparent;"_s);
    filaCodigo->addWidget(punto);
    _cambiarCorreo = ResetPasswordBoxInterno::botonTexto(u"Cambiar correo"_s,
                                                         QColor::fromRgba(Tokens::rojoMarca), _filaCodigo);
    filaCodigo->addWidget(_cambiarCorreo);
    filaCodigo->addStretch(1);
    columna->addWidget(_filaCodigo);
    connect(_reenviar, &EnlaceLogin::pulsado, this, [this] {
        // enviarCodigo() starts a request on each call with a valid address, so repeated presses
        // are stopped here while one is in progress.
        if (!_controlador->enviando())
            _enviarCodigo();
    });
    connect(_cambiarCorreo, &EnlaceLogin::pulsado, this, [this] {
        _controlador->cambiarCorreo();
        // The typed code belonged to the previous address.
        _codigo->setTexto(QString());
    });

    columna->addSpacing(10);
    _volver = new EnlaceLogin(u"Volver al inicio de sesión"_s, QColor::fromRgba(TokensLogin::tintaVolver), 13,
                              QFont::Medium, fondo);
    columna->addWidget(_volver, 0, Qt::AlignHCenter);
    connect(_volver, &EnlaceLogin::pulsado, this, [this] {
        if (_onVolver)
            _onVolver();
    });
    columna->addStretch(1);
    // The scroll area takes ownership of the content here. Qt asks for the widget's layout to be
    // in place before this call.
    _desplazamiento->setWidget(fondo);
    fondo->setAutoFillBackground(false); // setWidget lo pone
    // Lets eventFilter() hear the layout requests of the content.
    fondo->installEventFilter(this);

    // Typing in a field removes the error on display. borrarError() emits nothing when there is
    // none, so ordinary typing does not repaint the box.
    for (CampoLogin* campo : {_correo, _codigo, _nueva, _confirmar})
        connect(campo, &CampoLogin::textoCambiado, _controlador, &RestablecerController::borrarError);
    connect(_controlador, &RestablecerController::cambiado, this, [this] { actualizar(); });
    // The controller only signals changes, so the first state has to be applied by hand.
    actualizar();
}

// The controller is a child of the box and dies with it. A request waiting at that moment finds
// its QPointer null when it resumes and ends without touching anything.
ResetPasswordBox::~ResetPasswordBox() = default;

// Fixed width, with the height taken from the content plus the 3 pixels above and 3 below: a
// content of 500 gives 506. Asking the content itself, and not the scroll area, is what lets the
// box grow with it.
QSize ResetPasswordBox::sizeHint() const
{
    return QSize(ancho, _contenido->sizeHint().height() + 6);
}

// Cuando el contenido cambia de alto (secciones que crecen, la línea de error), la caja también.
bool ResetPasswordBox::eventFilter(QObject* objeto, QEvent* evento)
{
    // Qt sends LayoutRequest to a widget whose layout has to be redone. updateGeometry() then
    // makes the layout around the box ask for sizeHint() again. The event is not consumed, so the
    // content still processes it.
    if (objeto == _contenido && evento->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(objeto, evento);
}

// The label has no parent on return; the layout it is added to gives it one.
QLabel* ResetPasswordBox::_label(const QString& texto)
{
    auto* etiqueta = new QLabel(texto);
    QFont f = ResetPasswordBoxInterno::fuente(11, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    etiqueta->setFont(f);
    etiqueta->setStyleSheet(u"color: "_s + Tokens::css(TokensLogin::tintaEtiqueta) +
                            u"; background: transparent;"_s);
    return etiqueta;
}

// Builds the block of the last step and, as a side effect, sets _nueva and _confirmar. The
// constructor calls it once; a second call would leave both pointers on new fields without the
// connections made there.
QWidget* ResetPasswordBox::_camposContrasena()
{
    auto* bloque = new QWidget;
    auto* columna = new QVBoxLayout(bloque);
    columna->setContentsMargins(0, 16, 0, 0);
    columna->setSpacing(6);

    auto* aviso = new QWidget(bloque);
    aviso->setStyleSheet(u"background: "_s + Tokens::css(TokensLogin::fondoAviso) +
                         u"; border-radius: 8px;"_s);
    // Makes Qt paint the style sheet background on this plain QWidget.
    aviso->setAttribute(Qt::WA_StyledBackground);
    auto* filaAviso = new QHBoxLayout(aviso);
    filaAviso->setContentsMargins(12, 10, 12, 10);
    filaAviso->setSpacing(8);
    filaAviso->addWidget(new GlifoLogin(IconosLogin::checkCirculo, 18, QColor::fromRgba(TokensMensaje::exito),
                                        QSize(20, 20), aviso));
    auto* textoAviso = new QLabel(u"Código verificado. Elige tu nueva contraseña."_s, aviso);
    textoAviso->setFont(ResetPasswordBoxInterno::fuente(12, QFont::Medium));
    // The style sheet of the notice has no selector, so it also reaches its children; the
    // transparent background keeps the label from painting its own box over it.
    textoAviso->setStyleSheet(u"color: "_s + Tokens::css(TokensMensaje::exito) +
                              u"; background: transparent;"_s);
    filaAviso->addWidget(textoAviso, 1);
    columna->addWidget(aviso);
    columna->addSpacing(10);

    // Makes a hidden password field with its own eye button. The handler keeps the address of the
    // flag it receives, so that flag has to outlive the field; both callers pass members of the
    // box. On the first press the flag goes from false to true, the text becomes visible and the
    // icon changes to the crossed eye.
    auto campo = [this, bloque](const QString& pista, bool* ver) {
        auto* c = new CampoLogin(IconosLogin::candado, QString(), bloque);
        c->setBordes(ResetPasswordBoxInterno::bordes());
        c->setPista(pista);
        c->setOculto(true);
        c->setIconoOjo(IconosLogin::ojo);
        connect(c, &CampoLogin::ojoPulsado, this, [c, ver] {
            *ver = !*ver;
            c->setOculto(!*ver);
            c->setIconoOjo(*ver ? IconosLogin::ojoTachado : IconosLogin::ojo);
        });
        return c;
    };
    columna->addWidget(_label(u"NUEVA CONTRASEÑA"_s));
    _nueva = campo(u"Mínimo 6 caracteres"_s, &_verNueva);
    columna->addWidget(_nueva);
    columna->addSpacing(10);
    columna->addWidget(_label(u"CONFIRMAR CONTRASEÑA"_s));
    _confirmar = campo(u"Repite la contraseña"_s, &_verConfirmar);
    columna->addWidget(_confirmar);
    return bloque;
}

// A step added to the enum without a case here would fall through to the empty text at the end.
QString ResetPasswordBox::subtitulo() const
{
    switch (paso()) {
    case Paso::correo:
        return u"Escribe tu correo y te enviaremos un código para restablecer tu contraseña."_s;
    case Paso::codigo:
        return u"Introduce el código de 6 dígitos que te hemos enviado."_s;
    case Paso::contrasena:
        return u"Elige tu nueva contraseña."_s;
    }
    return {};
}

// Applies the whole state of the controller and can be repeated without harm. The order at the end
// matters: widgets first, then the notice, and the callback last.
void ResetPasswordBox::actualizar()
{
    const Paso p = paso();
    _subtitulo->setText(subtitulo());
    // Locked after the first step because the later requests read the address from this field
    // again; it must remain the one that received the code.
    _correo->setEditable(p == Paso::correo);
    _codigo->setEditable(p == Paso::codigo);
    // The code section stays open in the password step, with its field locked, while the password
    // section opens only in the last one.
    _seccionCodigo->mostrar(p != Paso::correo);
    _seccionContrasena->mostrar(p == Paso::contrasena);
    // Checked before the error: in the last step the code is already accepted, so an error about
    // the passwords does not turn its border full red.
    if (p == Paso::contrasena)
        _codigo->setBordeForzado(Tokens::conAlfa(Tokens::rojoMarca, 0.35), 1.5);
    else if (p == Paso::codigo && error())
        _codigo->setBordeForzado(QColor::fromRgba(Tokens::rojoMarca), 1.5); // _errorBorder
    else
        _codigo->setBordeForzado(QColor(), 0);
    _lineaError->setVisible(error().has_value());
    _textoError->setText(error().value_or(QString()));
    _boton->setTexto(p == Paso::correo   ? u"Enviar código"_s
                     : p == Paso::codigo ? u"Continuar"_s
                                         : u"Cambiar contraseña"_s);
    _boton->setOcupado(ocupada());
    _corregirCodigo->setVisible(p == Paso::contrasena);
    _filaCodigo->setVisible(p == Paso::codigo);
    _reenviar->setActivo(!_controlador->enviando());

    const auto& aviso = _controlador->aviso();
    // The controller keeps its last notice, so it is still there on later changes. With notice 1
    // shown, clearing an error calls this again and stops here; a resent code brings notice 2,
    // which is shown.
    if (!aviso || aviso->numero == _avisoMostrado)
        return;
    // Noted before showing it, so a nested update does not show it twice.
    _avisoMostrado = aviso->numero;
    const bool cambiada = aviso->tipo == RestablecerController::Aviso::Tipo::ContrasenaCambiada;
    SnackBarUtils::mostrar(this, aviso->texto,
                           QString(QChar(cambiada ? IconosLogin::checkCirculo : IconosLogin::correoLeido)),
                           QColor::fromRgba(TokensMensaje::exitoClaro));
    // The callback may close the box, so nothing follows it.
    if (cambiada && _onVolver)
        _onVolver();
}

void ResetPasswordBox::alPulsarPrincipal()
{
    // Ignores presses while the controller is busy, so the main button does not start a second
    // request over the first.
    if (ocupada())
        return;
    switch (paso()) {
    case Paso::correo:
        _enviarCodigo();
        break;
    case Paso::codigo:
        _verificarCodigo();
        break;
    case Paso::contrasena:
        _cambiarContrasena();
        break;
    }
}

// Used by both the main button and the resend link, always with the address in the field at that
// moment.
QCoro::Task<> ResetPasswordBox::_enviarCodigo()
{
    return _controlador->enviarCodigo(_correo->texto());
}

QCoro::Task<> ResetPasswordBox::_verificarCodigo()
{
    return _controlador->verificarCodigo(_correo->texto(), _codigo->texto());
}

// The code goes along again with the new password, which is why its field keeps its text after
// being verified.
QCoro::Task<> ResetPasswordBox::_cambiarContrasena()
{
    return _controlador->cambiarContrasena(_correo->texto(), _codigo->texto(), _nueva->texto(),
                                           _confirmar->texto());
}
