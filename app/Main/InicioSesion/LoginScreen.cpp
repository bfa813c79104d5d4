/*
 * Shows the sign-in page: a centred box that slides between login, registration and password
 * reset, with a floating list of saved accounts. The controller drives the form: _login() hands it
 * the texts, and its cambiado signal brings actualizar(), which shows field errors and handles
 * each outcome once. Box positions come from colocarCajas(), run on resize, on layout requests and
 * on each animation step. The account list lives in the root navigator's overlay, not in this
 * widget, so colocarLista() must follow the field and leaving the screen must remove the list.
 */
#include "LoginScreen.h"

#include "BotonCarga.h"
#include "CajaTranslucida.h"
#include "CampoLogin.h"
#include "CredentialsStorage.h"
#include "CuentasGuardadasOverlay.h"
#include "EnlaceLogin.h"
#include "IconosLogin.h"
#include "InicioSesionController.h"
#include "Kit/Marco/FabricaPrincipal.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Tokens.h"
#include "LogoCarousel.h"
#include "Main/Arranque/TokensLogin.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "RegisterBox.h"
#include "ResetPasswordBox.h"
#include "SaveCredentialsCard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace LoginScreenInterno {

constexpr int rellenoCaja = 24;
constexpr int margenVentana = 20;

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

QLabel* imagenActivo(const QString& activo, QSize tamano, QWidget* padre)
{
    auto* etiqueta = new QLabel(padre);
    etiqueta->setFixedSize(tamano);
    etiqueta->setAlignment(Qt::AlignCenter);
    const QPixmap imagen(Activos::ruta(activo));
    if (!imagen.isNull()) {
        // Scaled in device pixels and then tagged with the ratio, to stay sharp: a 300 × 150 label
        // at ratio 2 gets an image fitted into 600 × 300 pixels, drawn within 300 × 150.
        const qreal escala = padre ? padre->devicePixelRatioF() : 1.0;
        QPixmap ajustada = imagen.scaled(tamano * escala, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        ajustada.setDevicePixelRatio(escala);
        etiqueta->setPixmap(ajustada);
    }
    return etiqueta;
}

} // namespace LoginScreenInterno

LoginScreen::LoginScreen(QWidget* padre)
    : QWidget(padre), _controlador(new InicioSesionController(nullptr, this)),
      _cambio(new Animacion(700ms, this))
{
    // paintEvent covers the whole area, so Qt need not erase it first; a paintEvent that left gaps
    // would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(_controlador, &InicioSesionController::cambiado, this, [this] { actualizar(); });
    // The box creates the fields that actualizar() and colocarCajas() dereference, so it is built
    // before either can run.
    _cajaLogin = _loginBox();
    _caja = _cajaLogin;
    connect(_cambio, &Animacion::cambiado, this, [this] { colocarCajas(); });
    connect(_cambio, &Animacion::terminada, this, [this] {
        if (_saliente) {
            // The login box is kept and reused, with its texts; the other boxes are created on
            // each visit and so are destroyed.
            if (_saliente == _cajaLogin)
                _saliente->hide();
            else
                _saliente->deleteLater();
        }
        _saliente = nullptr;
        colocarCajas();
    });
    colocarCajas();
    _cargarCuentasGuardadas();
}

LoginScreen::~LoginScreen()
{
    // The list belongs to the navigator's overlay and could outlive the screen, so it is removed
    // at once, without the closing animation.
    escucharPulsacionesFuera(false);
    _cerrarSugerenciasInmediato();
}

bool LoginScreen::enTransicion() const
{
    return _cambio->animando();
}

bool LoginScreen::ocupado() const
{
    return _controlador->ocupado();
}

// ── Caja de inicio de sesión ─────────────────────────────────────────────────────────────────

QWidget* LoginScreen::_loginBox()
{
    auto* caja = new CajaTranslucida(this);
    auto* columna = new QVBoxLayout(caja);
    const int relleno = LoginScreenInterno::rellenoCaja;
    columna->setContentsMargins(relleno, relleno, relleno, relleno);
    columna->setSpacing(0);
    columna->addWidget(LoginScreenInterno::imagenActivo(u"lib/assets/logo8.png"_s, QSize(300, 150), caja), 0,
                       Qt::AlignHCenter);
    columna->addSpacing(20);
    columna->addWidget(new LogoCarousel(130, 55, caja));
    columna->addSpacing(20);

    // El formulario se desplaza cuando la ventana es demasiado baja.
    _desplazamiento = new QScrollArea(caja);
    _desplazamiento->setFrameShape(QFrame::NoFrame);
    _desplazamiento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _desplazamiento->setWidgetResizable(true);
    // The scroll area, its viewport and the form stay unfilled, so the translucent box shows
    // through.
    _desplazamiento->setAttribute(Qt::WA_NoSystemBackground);
    _desplazamiento->viewport()->setAutoFillBackground(false);
    auto* formulario = new QWidget;
    formulario->setAutoFillBackground(false);
    auto* filas = new QVBoxLayout(formulario);
    filas->setContentsMargins(0, 4, 0, 0);
    filas->setSpacing(0);

    _correo = new CampoLogin(IconosLogin::correo, u"Correo"_s, formulario);
    _correo->edicion()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    filas->addWidget(_correo);
    filas->addSpacing(20);
    _contrasena = new CampoLogin(IconosLogin::candado, u"Contraseña"_s, formulario);
    _contrasena->setOculto(true);
    _contrasena->setIconoOjo(IconosLogin::ojoTachado);
    filas->addWidget(_contrasena);
    connect(_contrasena, &CampoLogin::ojoPulsado, this, [this] {
        _passwordHidden = !_passwordHidden;
        _contrasena->setOculto(_passwordHidden);
        _contrasena->setIconoOjo(_passwordHidden ? IconosLogin::ojoTachado : IconosLogin::ojo);
    });
    for (CampoLogin* campo : {_correo, _contrasena}) {
        // Both the field and its inner editor are watched: keys and focus arrive at the editor,
        // while moves and resizes are read from the field.
        campo->installEventFilter(this);
        campo->edicion()->installEventFilter(this);
    }
    connect(_correo, &CampoLogin::textoCambiado, this, [this] { _filtrarSugerencias(); });

    filas->addSpacing(8);
    _enlaceOlvido = new EnlaceLogin(u"¿Olvidaste tu contraseña?"_s, QColor::fromRgba(Tokens::rojoMarca), 12,
                                    QFont::DemiBold, formulario);
    filas->addWidget(_enlaceOlvido, 0, Qt::AlignRight);
    connect(_enlaceOlvido, &EnlaceLogin::pulsado, this, [this] { setVista(LoginView::resetPassword); });

    filas->addSpacing(22);
    _boton = new BotonCarga(u"Iniciar sesión"_s, formulario);
    _boton->setTamanoTexto(20);
    filas->addWidget(_boton);
    connect(_boton, &BotonCarga::pulsado, this, [this] {
        // Checked here although entrar() also refuses a second attempt, because entrar() would
        // first recompute the field errors.
        if (!ocupado())
            _login();
    });

    filas->addSpacing(10);
    auto* linea = new QWidget(formulario);
    auto* lineaFila = new QHBoxLayout(linea);
    lineaFila->setContentsMargins(0, 0, 0, 0);
    lineaFila->setSpacing(0);
    lineaFila->addStretch(1);
    auto* pregunta = new QLabel(u"¿No tienes cuenta? "_s, linea);
    pregunta->setFont(LoginScreenInterno::fuente(12));
    pregunta->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoFuerte) +
                            u"; background: transparent;"_s);
    lineaFila->addWidget(pregunta);
    _enlaceRegistro =
        new EnlaceLogin(u"Regístrate."_s, QColor::fromRgba(TokensLogin::enlace), 12, QFont::Bold, linea);
    lineaFila->addWidget(_enlaceRegistro);
    lineaFila->addStretch(1);
    filas->addWidget(linea);
    connect(_enlaceRegistro, &EnlaceLogin::pulsado, this, [this] { setVista(LoginView::register_); });
    filas->addStretch(1);

    _desplazamiento->setWidget(formulario);
    formulario->setAutoFillBackground(false); // setWidget lo pone
    columna->addWidget(_desplazamiento, 1);
    // The list is not a child of the scroll area, so scrolling has to move or hide it explicitly.
    connect(_desplazamiento->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { colocarLista(); });
    return caja;
}

// ── Cambio de vista ──────────────────────────────────────────────────────────────────────────

void LoginScreen::setVista(LoginView vista)
{
    if (vista == _vista)
        return;
    // The list hangs from a field of the box that may be about to leave.
    _cerrarSugerenciasInmediato();
    // Un cambio a medias termina en el acto: la caja que salía desaparece ya.
    if (_saliente) {
        if (_saliente == _cajaLogin)
            _saliente->hide();
        else
            _saliente->deleteLater();
    }
    _saliente = _caja;
    // The direction follows the view being left, so it is read before _vista changes: the login
    // box goes up and the others go down.
    _finSaliente = _vista == LoginView::login ? -1.5 : 2.0;
    _vista = vista;
    // The new box keeps this callback, so it holds a guarded pointer and does nothing once the
    // screen is gone.
    QPointer<LoginScreen> vivo(this);
    auto volver = [vivo] {
        if (vivo)
            vivo->setVista(LoginView::login);
    };
    switch (vista) {
    case LoginView::login:
        _caja = _cajaLogin;
        _cajaLogin->show();
        // The offsets are multiples of the box height: a 400 px login box starts 600 px above its
        // place, while a registration box of the same height starts 800 px below.
        _inicioEntrante = -1.5;
        break;
    case LoginView::register_:
        _caja = new RegisterBox(volver, this);
        _inicioEntrante = 2.0;
        break;
    case LoginView::resetPassword:
        _caja = new ResetPasswordBox(volver, this);
        _inicioEntrante = 2.0;
        break;
    }
    _caja->show();
    _caja->raise();
    // The value goes back to 0 before colocarCajas(), so that the entering box is not first placed
    // at its final position.
    _cambio->setValor(0.0);
    _cambio->adelante(0.0);
    colocarCajas();
}

// La caja centrada en la ventana, tan alta como pide (o como quepa); durante un cambio la que
// entra baja o sube hasta su sitio (salida suave) y la que sale se va (entrada suave).
void LoginScreen::colocarCajas()
{
    // A 1000 × 700 window leaves a 960 × 660 zone; a box asking for 500 px of height sits at y =
    // 100, and one asking for 800 is cut to 660 at y = 20.
    const QRect zona =
        rect().adjusted(LoginScreenInterno::margenVentana, LoginScreenInterno::margenVentana,
                        -LoginScreenInterno::margenVentana, -LoginScreenInterno::margenVentana);
    auto geometria = [this, &zona](QWidget* caja) {
        int ancho = std::min(anchoMaximoCaja, zona.width());
        if (qobject_cast<RegisterBox*>(caja))
            ancho = std::min(RegisterBox::lado, zona.width());
        // For the login box, the scroll area's own hint is swapped for the form's: a box hint of
        // 450 that counts 200 for the scroll area, with a 330 px form, gives 580.
        int natural = caja->sizeHint().height();
        // La zona desplazable del formulario pide lo que mide el formulario entero.
        if (caja == _cajaLogin && _desplazamiento->widget())
            natural += _desplazamiento->widget()->sizeHint().height() - _desplazamiento->sizeHint().height();
        const int alto = std::min(natural, zona.height());
        return QRect(zona.left() + (zona.width() - ancho) / 2, zona.top() + (zona.height() - alto) / 2, ancho,
                     alto);
    };
    const bool cambiando = _cambio->animando() && _saliente;
    // Without a change in progress t is 1, the end of the entry, so the box rests in its centred
    // place.
    const double t = cambiando ? _cambio->valor() : 1.0;
    if (_caja) {
        QRect g = geometria(_caja);
        const double desplazamiento = _inicioEntrante * (1.0 - Curva::salida()(t));
        g.translate(0, static_cast<int>(std::lround(desplazamiento * g.height())));
        _caja->setGeometry(g);
    }
    if (_saliente) {
        QRect g = geometria(_saliente);
        const double desplazamiento = _finSaliente * Curva::entrada()(t);
        g.translate(0, static_cast<int>(std::lround(desplazamiento * g.height())));
        _saliente->setGeometry(g);
    }
    // The list goes last: it is placed relative to fields whose position may have just changed.
    colocarLista();
}

void LoginScreen::resizeEvent(QResizeEvent*)
{
    colocarCajas();
}

// Una caja que cambia de alto (secciones que crecen, errores bajo los campos) avisa aquí.
bool LoginScreen::event(QEvent* evento)
{
    // The boxes are placed with setGeometry and not by a layout, so their size hints must be read
    // again here; the event still goes on to QWidget.
    if (evento->type() == QEvent::LayoutRequest)
        colocarCajas();
    return QWidget::event(evento);
}

// Fondo que cubre toda la pantalla y una sombra de 60 px en cada borde (negro a 102 → transparente).
void LoginScreen::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    // Loaded at the first paint and shared by all instances for the life of the program.
    static const QImage fondo(Activos::ruta(u"lib/assets/fondo_blanco.jpg"_s));
    if (fondo.isNull()) {
        pintor.fillRect(rect(), QColor::fromRgba(Tokens::blanco));
    } else {
        // The image covers the window and the excess is cut equally: 1600 × 900 in a 1000 × 1000
        // window grows to about 1778 × 1000 and starts at x ≈ -389.
        const QSizeF cubierto = QSizeF(fondo.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF destino(QPointF((width() - cubierto.width()) / 2, (height() - cubierto.height()) / 2),
                             cubierto);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawImage(destino, fondo);
    }
    auto sombra = [&pintor](QRectF zona, QPointF desde, QPointF hasta) {
        QLinearGradient g(desde, hasta);
        g.setColorAt(0, QColor::fromRgba(TokensLogin::sombraFondo));
        g.setColorAt(1, QColor::fromRgba(Tokens::transparente));
        pintor.fillRect(zona, g);
    };
    const double w = width(), h = height(), s = sombraBorde;
    sombra(QRectF(0, 0, w, s), QPointF(0, 0), QPointF(0, s));
    sombra(QRectF(0, h - s, w, s), QPointF(0, h), QPointF(0, h - s));
    sombra(QRectF(0, 0, s, h), QPointF(0, 0), QPointF(s, 0));
    sombra(QRectF(w - s, 0, s, h), QPointF(w, 0), QPointF(w - s, 0));
}

// ── Inicio de sesión ─────────────────────────────────────────────────────────────────────────

// Errores bajo los campos, el botón y, una vez por intento, su final: el aviso o la entrada con la
// oferta de guardar la cuenta.
void LoginScreen::actualizar()
{
    _correo->setError(_controlador->errorCorreo());
    _contrasena->setError(_controlador->errorContrasena());
    _boton->setOcupado(_controlador->ocupado());
    // An error text can change the height the box asks for, so it is placed again.
    colocarCajas();
    const auto& desenlace = _controlador->desenlace();
    // Pressing the button with an empty field signals without clearing the last outcome, so the
    // attempt number keeps that old notice from appearing again.
    if (!desenlace || desenlace->intento == _intentoAtendido)
        return;
    // Marked before acting, so a nested cambiado during the handling does not repeat it.
    _intentoAtendido = desenlace->intento;
    switch (desenlace->tipo) {
    case InicioSesionController::Desenlace::Tipo::Error:
        mostrarError(desenlace->mensaje);
        break;
    case InicioSesionController::Desenlace::Tipo::Pendiente:
        mostrarPendiente(desenlace->mensaje);
        break;
    case InicioSesionController::Desenlace::Tipo::Dentro:
        // The offer is made first, while this screen is still in the navigator.
        if (desenlace->ofrecerGuardar)
            showSaveCredentialsPrompt(this, desenlace->email, desenlace->password, desenlace->perfil.nombre,
                                      desenlace->perfil.imagen);
        // Stays last: it replaces the routes, this screen's included, and desenlace refers to data
        // owned by the screen's controller.
        irAPrincipal();
        break;
    }
}

void LoginScreen::mostrarError(const QString& mensaje)
{
    SnackBarUtils::mostrar(this, mensaje, QString(QChar(IconosLogin::bloqueado)),
                           QColor::fromRgba(TokensMensaje::error));
}

void LoginScreen::mostrarPendiente(const QString& mensaje)
{
    SnackBarUtils::mostrar(this, mensaje, QString(QChar(IconosLogin::relojArena)),
                           QColor::fromRgba(TokensMensaje::aviso));
}

QCoro::Task<> LoginScreen::_login()
{
    return _controlador->entrar(_correo->texto(), _contrasena->texto());
}

void LoginScreen::irAPrincipal()
{
    _cerrarSugerenciasInmediato();
    const FabricaPrincipal* fabrica = FabricaPrincipal::de(this);
    const auto& porDefecto = FabricaPrincipal::porDefecto();
    QWidget* principal = fabrica ? fabrica->crearPrincipal() : porDefecto ? porDefecto() : nullptr;
    Navegador* navegador = Navegador::de(this);
    // Without a navigator nobody would own the new page, so it is deleted here; deleting null does
    // nothing.
    if (!principal || !navegador) {
        delete principal;
        return;
    }
    navegador->reemplazarTodas(principal, Transicion::fundidoEscala(700ms, 0.95, Curva::entradaSalida()));
}

// ── Cuentas guardadas ────────────────────────────────────────────────────────────────────────

QCoro::Task<> LoginScreen::_cargarCuentasGuardadas()
{
    QPointer<LoginScreen> vivo(this);
    auto cuentas = co_await CredentialsStorage::listAccounts();
    if (!vivo)
        co_return;
    _cuentas = std::move(cuentas);
    _cuentasCargadas = true;
    // Matters after a removal, when the list can still be open and must drop the deleted row.
    _filtrarSugerencias();
}

QList<CuentaGuardada> LoginScreen::_cuentasFiltradas() const
{
    const QString buscado = _correo ? _correo->texto().trimmed() : QString();
    if (buscado.isEmpty())
        return _cuentas;
    QList<CuentaGuardada> casan;
    for (const CuentaGuardada& cuenta : _cuentas) {
        // Only beginnings match, ignoring case: "cu" finds the name "Cuenta Uno" but "uno" does
        // not. The name is trimmed first, and an account without one can match only by its
        // address.
        if (cuenta.email.startsWith(buscado, Qt::CaseInsensitive) ||
            (cuenta.nombre && cuenta.nombre->trimmed().startsWith(buscado, Qt::CaseInsensitive)))
            casan.append(cuenta);
    }
    return casan;
}

// Lo que se escribe en "Correo" filtra la lista abierta; sin ninguna cuenta que case, se cierra (y
// nada queda delante de lo que se está escribiendo).
void LoginScreen::_filtrarSugerencias()
{
    if (!_listaAbierta)
        return;
    QList<CuentaGuardada> casan = _cuentasFiltradas();
    if (casan.isEmpty()) {
        _enLista.clear();
        _cerrarSugerencias();
        return;
    }
    // A highlight index means nothing in a different list, so it goes back to -1, no row; an
    // unchanged list keeps it.
    if (casan != _enLista)
        _indiceResaltado = -1;
    _enLista = std::move(casan);
    _listaAbierta->actualizar(_enLista, _indiceResaltado);
    colocarLista();
}

void LoginScreen::_mostrarSugerenciasCuentas(CampoLogin* campo)
{
    _cerrarSugerenciasInmediato();
    _enLista = _cuentasFiltradas();
    if (_enLista.isEmpty())
        return;
    Navegador* navegador = Navegador::raizDe(this);
    if (!navegador)
        return;
    _indiceResaltado = -1;
    const double ancho = campo->width() > 0 ? campo->width() : 300;
    // Both callbacks hold a guarded pointer, since the list lives in the overlay and not inside
    // this screen.
    QPointer<LoginScreen> vivo(this);
    auto* lista = new CuentasGuardadasOverlay(
        ancho, _enLista, _indiceResaltado,
        [vivo](QString email, QString password) {
            if (vivo)
                vivo->_elegirCuenta(email, password);
        },
        [vivo](QString email) {
            if (vivo)
                vivo->_quitarCuenta(std::move(email));
        });
    _listaAbierta = lista;
    _campoLista = campo;
    navegador->overlay()->insertar(lista, Overlay::Ajuste::Libre);
    colocarLista();
    escucharPulsacionesFuera(true);
}

// Con su borde izquierdo en el del campo y a 4 px de él, nunca sobre la contraseña: encima de
// "Correo" si cabe en la ventana, si no bajo la contraseña. Oculta mientras el campo no se ve.
void LoginScreen::colocarLista()
{
    if (!_listaAbierta || !_campoLista)
        return;
    Navegador* navegador = Navegador::raizDe(this);
    if (!navegador)
        return;
    // A field scrolled out of the viewport still counts as visible for Qt, but its visible region
    // is empty.
    const bool seVe = _campoLista->isVisible() && !_campoLista->visibleRegion().isEmpty();
    const QPoint origen = _campoLista->mapTo(navegador, QPoint(0, 0));
    // The card's rectangle within the list widget; the positions below subtract its offsets so
    // that the card, not the widget, lines up.
    const QRect tarjeta = _listaAbierta->dropdown()->tarjeta();
    const int x = origen.x() - tarjeta.left();
    // bottom() is one less than top plus height, hence the extra 1. With the field at y 300 and a
    // card with top 8 and height 120, bottom is 127 and the result 168, so the card spans 176 to
    // 296, 4 px above the field.
    const int arriba = origen.y() - 4 - tarjeta.bottom() - 1;
    if (arriba + tarjeta.top() >= 0) {
        _listaAbierta->move(x, arriba);
    } else {
        // With the field at y 100 the same card would start at -24, so it goes under the password
        // instead: a password field at 176, 56 px high, gives y 228, and the card starts at 236.
        const QPoint bajo = _contrasena->mapTo(navegador, QPoint(0, 0));
        const int alto = _contrasena->height() > 0 ? _contrasena->height() : 56;
        _listaAbierta->move(x, bajo.y() + alto + 4 - tarjeta.top());
    }
    _listaAbierta->setVisible(seVe);
}

void LoginScreen::_elegirCuenta(const QString& email, const QString& password)
{
    // Only fills the fields; signing in still takes the button or another Enter.
    _correo->setTexto(email);
    _contrasena->setTexto(password);
    _cerrarSugerencias();
}

// Reanuda tras el llavero y tras releer las cuentas; cada vez comprueba que la pantalla sigue.
QCoro::Task<> LoginScreen::_quitarCuenta(QString email)
{
    QPointer<LoginScreen> vivo(this);
    // The result is not used: the reload below shows what the storage holds, whether or not the
    // removal worked.
    const auto quitada = co_await CredentialsStorage::removeAccount(email);
    (void)quitada;
    if (!vivo)
        co_return;
    co_await _cargarCuentasGuardadas();
    if (!vivo)
        co_return;
    co_await _cerrarSugerencias();
}

// Reanuda al terminar la animación de cierre de la lista; no toca miembros después de esperar.
QCoro::Task<> LoginScreen::_cerrarSugerencias()
{
    if (!_listaAbierta)
        co_return;
    QPointer<CuentasGuardadasOverlay> lista = _listaAbierta;
    // Forgotten before the wait: a second call finds nothing to close, and a new list can open
    // while this one is still closing.
    _listaAbierta = nullptr;
    _campoLista = nullptr;
    escucharPulsacionesFuera(false);
    co_await lista->cerrar();
    if (lista) {
        if (Overlay* capa = Overlay::de(lista))
            capa->quitar(lista);
        else
            lista->deleteLater();
    }
}

void LoginScreen::_cerrarSugerenciasInmediato()
{
    escucharPulsacionesFuera(false);
    if (_listaAbierta) {
        QWidget* lista = _listaAbierta;
        _listaAbierta = nullptr;
        lista->hide();
        if (Overlay* capa = Overlay::de(lista))
            capa->quitar(lista);
        else
            lista->deleteLater();
    }
    _campoLista = nullptr;
}

// Mientras la lista está abierta, una pulsación fuera de ella la cierra; la pulsación sigue su
// camino hasta lo que haya debajo.
void LoginScreen::escucharPulsacionesFuera(bool escuchar)
{
    // Repeated calls with the same value do nothing, so installing and removing stay paired; qApp
    // is null once the application object is gone.
    if (escuchar == _escuchandoFuera || !qApp)
        return;
    _escuchandoFuera = escuchar;
    if (escuchar)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// Flechas e Intro sobre la lista abierta; Escape la cierra. Intro (también el del teclado numérico)
// sin cuenta resaltada envía el formulario como el botón: nada mientras hay un intento en curso.
bool LoginScreen::_manejarTeclaCampoCuenta(QKeyEvent* evento)
{
    const int tecla = evento->key();
    const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const bool abierta = _listaAbierta && !_enLista.isEmpty();
    const int n = static_cast<int>(_enLista.size());
    if (abierta && (tecla == Qt::Key_Down || tecla == Qt::Key_Up)) {
        const int paso = tecla == Qt::Key_Down ? 1 : -1;
        // From -1 both arrows go to row 0, and with 3 rows Down at row 2 stays at 2, with no wrap.
        // abierta guarantees at least one row, which clamp needs for a valid range.
        _indiceResaltado = std::clamp(_indiceResaltado + paso, 0, n - 1);
        _listaAbierta->actualizar(_enLista, _indiceResaltado);
        return true;
    }
    if (abierta && tecla == Qt::Key_Escape) {
        _cerrarSugerencias();
        return true;
    }
    if (intro && abierta && _indiceResaltado >= 0 && _indiceResaltado < n) {
        // A copy, because filling the fields can lead to _filtrarSugerencias() replacing _enLista.
        const CuentaGuardada cuenta = _enLista[_indiceResaltado];
        _elegirCuenta(cuenta.email, cuenta.password);
        return true;
    }
    if (intro) {
        // Repeats from a held key are swallowed, so a single long press cannot send the form again
        // and again.
        if (evento->isAutoRepeat())
            return true;
        _cerrarSugerencias();
        if (!ocupado())
            _login();
        return true;
    }
    return false;
}

bool LoginScreen::eventFilter(QObject* objeto, QEvent* evento)
{
    // The same method serves as application filter and as the fields' own filter, and Qt runs the
    // application's first. So a press on "Correo" outside an open list closes that list in the
    // first pass and opens a fresh one in the second.
    const auto tipo = evento->type();
    if (_escuchandoFuera && tipo == QEvent::MouseButtonPress && objeto->isWidgetType()) {
        // El filtro de la aplicación ve la pulsación otra vez por cada padre al que se propaga:
        // cuenta solo la primera.
        auto* raton = static_cast<QMouseEvent*>(evento);
        if (raton->timestamp() != _ultimaPulsacion) {
            _ultimaPulsacion = raton->timestamp();
            QWidget* lista = _listaAbierta;
            const QPoint global = raton->globalPosition().toPoint();
            const bool dentro =
                lista && lista->isVisible() && lista->rect().contains(lista->mapFromGlobal(global));
            if (!dentro) {
                _cerrarSugerencias();
                return false;
            }
        }
    }
    for (CampoLogin* campo : {_correo, _contrasena}) {
        if (!campo || (objeto != campo && objeto != campo->edicion()))
            continue;
        // La lista es de "Correo": la contraseña no la abre, y cuando el foco pasa a ella se cierra,
        // así que lo que se teclea allí nunca cae en una cuenta que no se eligió.
        if (campo == _contrasena && objeto == campo->edicion() && tipo == QEvent::FocusIn) {
            _cerrarSugerencias();
            return false;
        }
        if (campo == _correo && tipo == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            _mostrarSugerenciasCuentas(campo);
            // The press is not consumed, so the editor still takes the focus and places its
            // cursor.
            return false;
        }
        // A handled key returns true and stops there, before the editor or a second filter pass
        // can see it.
        if (objeto == campo->edicion() && tipo == QEvent::KeyPress)
            return _manejarTeclaCampoCuenta(static_cast<QKeyEvent*>(evento));
        if (objeto == campo && (tipo == QEvent::Move || tipo == QEvent::Resize))
            colocarLista();
    }
    return QWidget::eventFilter(objeto, evento);
}
