/*
 * Builds a card that lets the user change how often a summary email goes out, edit its recipients
 * and send it at once, with all reading and writing done through the repository. The constructor
 * creates the widgets, starts a one-second ticker and launches the load, which swaps the loading
 * page for the content when it finishes. User actions run as coroutines that set a busy flag,
 * repaint, wait for the repository and repaint again. The loaded interval and last send date feed
 * the countdown, and the recipient list is the source from which the rows are rebuilt. The card is
 * sized from its content, so painting, placement and outside clicks share one rectangle.
 */
#include "NotificacionesConfigDialog.h"

#include "PiezasNotificaciones.h"
#include "TokensNotificaciones.h"

#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Main/Compartido/CorreoValido.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace NotificacionesConfigDialogInterno {

namespace T = TokensNotificaciones;
using namespace PiezasNotificaciones;
using Json = nlohmann::ordered_json;

// Sitio de la sombra alrededor de la tarjeta, su radio y su difuminado.
constexpr int margenSombra = NotificacionesConfigDialog::margenSombra;
constexpr double radioTarjeta = 18;
constexpr double difuminadoSombra = 14;
// Lo que ocupa la tarjeta mientras carga.
constexpr int altoCarga = 200;

constexpr IconoMaterial iconoCorreo{0xe158};
constexpr IconoMaterial iconoCerrar{0xe5cd};
constexpr IconoMaterial iconoTemporizador{0xe425};
constexpr IconoMaterial iconoEnviar{0xe163};
constexpr IconoMaterial iconoArroba{0xe0e6};

// These go to the snack bar as one-character strings, unlike the constants above, which the icon
// helpers take as IconoMaterial.
const QString glifoError = QString(QChar(0xe000));
const QString glifoOk = QString(QChar(0xe86c));
const QString glifoInfo = QString(QChar(0xe88e));

QWidget* divisor()
{
    auto* d = new QWidget;
    d->setFixedHeight(1);
    d->setAutoFillBackground(true);
    QPalette pal = d->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(T::divisor));
    d->setPalette(pal);
    return d;
}

// QColor::name() gives #RRGGBB without alpha, so the colours enter the style sheet as opaque
// whatever alpha the token carries. The border colour changes on focus, but its width does not, so
// the text does not shift.
QString estiloCampo()
{
    return u"QLineEdit { background: %1; border: 1px solid %2; border-radius: 10px; padding: 0 10px; color: "
           u"%3; }"
           u"QLineEdit:focus { border-color: %4; }"_s.arg(
               QColor::fromRgba(T::cajaEstados).name(), QColor::fromRgba(T::borde).name(),
               QColor::fromRgba(T::textoFuerte).name(), QColor::fromRgba(T::marca).name());
}

// Un botón con su girador encima, a la izquierda del texto, mientras su operación corre.
Girador* giradorEn(QPushButton* boton, QRgb color)
{
    // The spinner is a child of the button and dies with it. Its vertical position is computed
    // once from the height the button has now, so that height must be settled before this call: a
    // 40 px button puts it at y = 12.
    auto* g = new Girador(16, color, boton);
    g->move(10, (boton->height() - 16) / 2);
    g->hide();
    return g;
}

} // namespace NotificacionesConfigDialogInterno

// The order matters: page 0 is the loading view and page 1 the content, and _cargarDatos switches
// to index 1. The fields, the rows layout and the floating bar must exist before the load starts,
// because a QCoro task runs at once up to its first wait and then writes to them.
NotificacionesConfigDialog::NotificacionesConfigDialog(NotificacionesRepositorio* repositorio, QWidget* padre)
    : QWidget(padre), _repositorio(repositorio), _ticker(new Temporizador(this))
{
    using namespace NotificacionesConfigDialogInterno;
    setObjectName(u"notificacionesConfigDialog"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    // La tarjeta blanca la pinta el diálogo, centrada en su sitio y del alto de lo que lleva (como mucho el
    // sitio entero); alrededor queda el de su sombra.
    _pila = new QStackedWidget(this);
    auto* carga = new QWidget;
    carga->setFixedHeight(altoCarga);
    auto* vc = new QVBoxLayout(carga);
    vc->addWidget(new Girador(28, T::marca), 0, Qt::AlignCenter);
    _pila->addWidget(carga);
    _area = new QScrollArea;
    _area->setObjectName(u"contenidoConfig"_s);
    AreaTransparente::preparar(_area);
    _contenido = _construirContenido();
    AreaTransparente::ponerContenido(_area, _contenido);
    // The filter reports layout changes of the content, which is how the card learns that its
    // height has to be measured again.
    _contenido->installEventFilter(this);
    _pila->addWidget(_area);
    // La barra flota sobre el margen derecho, lejos de las esquinas redondeadas.
    _barra = AreaTransparente::barraFlotante(_area, this);

    _ticker->setIntervalo(1s);
    connect(_ticker, &Temporizador::disparado, this, [this] { _tic(); });
    _ticker->iniciar();
    _cargarDatos();
}

NotificacionesConfigDialog::~NotificacionesConfigDialog()
{
    // The ticker is a child object, so Qt destroys it only after this class's own members are
    // gone. Stopping it first keeps a tick from reading them.
    _ticker->detener();
}

std::optional<std::chrono::seconds>
NotificacionesConfigDialog::_tiempoRestante(const std::optional<QDateTime>& ultimoEnvio,
                                            qint64 intervaloHoras, const QDateTime& ahora)
{
    if (!ultimoEnvio)
        return std::nullopt;
    // A send at 10:00 with 24 hours, seen at 09:00 the next day, leaves 3600 seconds. Seen at
    // 11:00 the difference is -3600, and the result stays at 0.
    const qint64 s = ahora.secsTo(ultimoEnvio->addSecs(intervaloHoras * 3600));
    return std::chrono::seconds(std::max<qint64>(s, 0));
}

// Shows at most the two largest units, cutting off the rest: 90061 s gives "1d 1h", 3661 s "1h
// 1m", 125 s "2m 5s" and 45 s "45s". Five seconds or fewer become "en breve", which also covers a
// send that is already due.
QString NotificacionesConfigDialog::_textoCuentaAtras(const std::optional<std::chrono::seconds>& restante)
{
    if (!restante)
        return u"en cuanto pase el primer chequeo (≤15 min)"_s;
    const qint64 s = restante->count();
    if (s <= 5)
        return u"en breve"_s;
    const qint64 dias = s / 86400;
    const qint64 horas = (s % 86400) / 3600;
    const qint64 minutos = (s % 3600) / 60;
    const qint64 segundos = s % 60;
    if (dias > 0)
        return QString::number(dias) + u"d "_s + QString::number(horas) + u"h"_s;
    if (horas > 0)
        return QString::number(horas) + u"h "_s + QString::number(minutos) + u"m"_s;
    if (minutos < 1)
        return QString::number(segundos) + u"s"_s;
    return QString::number(minutos) + u"m "_s + QString::number(segundos) + u"s"_s;
}

qint64 NotificacionesConfigDialog::diasDeHoras(qint64 horas)
{
    // 36 hours are 1.5 days and show as 2; 30 hours are 1.25 and show as 1. Zero or negative hours
    // are raised to 1, so the field starts from a value that leerDias accepts. The conversion is
    // for display only: the countdown keeps the exact hours.
    return std::clamp<qint64>(std::llround(static_cast<double>(horas) / 24.0), 1, 999999);
}

std::optional<qint64> NotificacionesConfigDialog::leerDias(const QString& texto)
{
    bool ok = false;
    // The whole text must be a number: " 7 " gives 7, while "2.5", "7d" and an empty field leave
    // ok false and give no value.
    const qint64 dias = texto.trimmed().toLongLong(&ok);
    // Más días de los que caben en horas no es un número de días.
    if (!ok || dias <= 0 || dias > std::numeric_limits<qint64>::max() / 24)
        return std::nullopt;
    return dias;
}

// Checks run from general to specific: "ok" first, then "sent", then the count. A reply with ok
// and sent true and pendientes 1 gives "Correo enviado (1 pendiente)"; with 3 it uses the plural,
// and without a whole number it says "0 pendientes".
NotificacionesConfigDialog::Mensaje NotificacionesConfigDialog::mensajeEnvio(const nlohmann::ordered_json& r)
{
    // A missing key or a value that is not a boolean counts as false, so a malformed reply ends in
    // a message instead of a type exception. The string "true" is therefore not true here.
    const auto verdadero = [&r](const char* clave) {
        const auto it = r.find(clave);
        return it != r.end() && it->is_boolean() && it->get<bool>();
    };
    if (!verdadero("ok")) {
        const auto e = r.find("error");
        const QString error =
            e != r.end() && e->is_string() ? QString::fromStdString(e->get<std::string>()) : u"desconocido"_s;
        return {u"Error: "_s + error, Tono::Error};
    }
    if (!verdadero("sent"))
        return {u"No se envió: revisa que haya emails configurados"_s, Tono::Aviso};
    const auto p = r.find("pendientes");
    const qint64 n = p != r.end() && p->is_number_integer() ? p->get<qint64>() : 0;
    return {u"Correo enviado ("_s + QString::number(n) + u" pendiente"_s + (n == 1 ? QString() : u"s"_s) +
                u")"_s,
            Tono::Exito};
}

QString NotificacionesConfigDialog::textoCuentaAtras() const
{
    // The remaining time is worked out from the clock on each call, not decremented, so late or
    // missed ticks do not add up to an error.
    return _textoCuentaAtras(_tiempoRestante(_ultimoEnvio, _intervaloHoras, Reloj::actual().ahora()));
}

// Besides the ticker, the load and the interval save call this, so their new values show without
// waiting up to a second.
void NotificacionesConfigDialog::_tic()
{
    if (_cuentaAtras)
        _cuentaAtras->setText(u"Próximo envío automático: "_s + textoCuentaAtras());
}

// Aviso and Ninguno share the informational look; the other two tones have their own glyph and
// colour.
void NotificacionesConfigDialog::_mostrar(const Mensaje& m)
{
    using namespace NotificacionesConfigDialogInterno;
    switch (m.tono) {
    case Tono::Error:
        SnackBarUtils::mostrar(this, m.texto, glifoError, QColor::fromRgba(T::mensajeError));
        break;
    case Tono::Exito:
        SnackBarUtils::mostrar(this, m.texto, glifoOk, QColor::fromRgba(T::mensajeExito));
        break;
    case Tono::Aviso:
    case Tono::Ninguno:
        SnackBarUtils::mostrar(this, m.texto, glifoInfo, QColor::fromRgba(T::mensajeParcial));
        break;
    }
}

// Reanuda tras las dos lecturas solo si el diálogo vive.
QCoro::Task<> NotificacionesConfigDialog::_cargarDatos()
{
    // Closing the dialog does not cancel the coroutine, so `this` may be gone when a wait ends.
    // The QPointer lives in the coroutine frame, can still be read then, and turns null with the
    // dialog. It has to be checked after each co_await, before touching a member; the other
    // coroutines here follow the same rule.
    QPointer<NotificacionesConfigDialog> vivo(this);
    if (!_repositorio)
        co_return;
    auto r = co_await _repositorio->cargarConfig();
    if (!vivo)
        co_return;
    if (r.ok()) {
        const ConfigPlanificacion& c = r.valor();
        // A configuration without an interval counts as 24 hours, the same value the member starts
        // with.
        _intervaloHoras = c.intervaloHoras.value_or(24);
        _dias->setText(QString::number(diasDeHoras(_intervaloHoras)));
        _ultimoEnvio = c.ultimoEnvio;
        _destinatarios = c.destinatarios;
    } else {
        qDebug().noquote() << u"❌ Error cargando config notificaciones planificación: "_s + r.error().texto();
    }
    // Reached on failure too: the content then opens with the 24-hour default, an empty days field
    // and no recipients. The flag must drop before _colocar, because tarjeta() returns the fixed
    // loading height while it is set.
    _cargando = false;
    _pintarDestinatarios();
    _tic();
    _pila->setCurrentIndex(1);
    _colocar();
}

// Reanuda tras la escritura solo si el diálogo vive.
QCoro::Task<> NotificacionesConfigDialog::_guardarIntervalo()
{
    // The text is read before the wait, so what the user types during the save does not alter the
    // value being written.
    const auto dias = leerDias(_dias->text());
    if (!dias) {
        _mostrar({u"Introduce un número de días válido"_s, Tono::Error});
        co_return;
    }
    // Disabling the button is not enough, because Enter in the field also lands here; the flag is
    // what stops a second save from overlapping the first.
    if (_guardando || !_repositorio)
        co_return;
    const qint64 horas = *dias * 24;
    QPointer<NotificacionesConfigDialog> vivo(this);
    _guardando = true;
    _pintarBotones();
    auto r = co_await _repositorio->guardarIntervalo(horas);
    if (!vivo)
        co_return;
    if (r.ok()) {
        // The member changes only once the write has succeeded, so after a failure the countdown
        // keeps following the previous interval. The _tic call at the end shows the new one at
        // once.
        _intervaloHoras = horas;
        _mostrar({u"Intervalo actualizado"_s, Tono::Exito});
    } else {
        _mostrar({u"Error al guardar: "_s + r.error().texto(), Tono::Error});
    }
    _guardando = false;
    _pintarBotones();
    _tic();
}

// Reanuda tras el alta y tras la relectura solo si el diálogo vive.
QCoro::Task<> NotificacionesConfigDialog::_agregarEmail()
{
    const QString email = _correo->text().trimmed();
    if (email.isEmpty() || !esCorreoValido(email)) {
        _mostrar({u"Introduce un email válido"_s, Tono::Error});
        co_return;
    }
    if (_anadiendo || !_repositorio)
        co_return;
    QPointer<NotificacionesConfigDialog> vivo(this);
    _anadiendo = true;
    _pintarBotones();
    auto r = co_await _repositorio->agregarDestinatario(email);
    if (!vivo)
        co_return;
    if (r.ok()) {
        // The field is emptied only after a successful add, so a rejected address stays there to
        // be corrected.
        _correo->clear();
        // The list is read again instead of appending the typed address, since a row needs the id
        // that deletion uses. If this read fails, the previous list stays in place.
        auto lista = co_await _repositorio->destinatarios();
        if (!vivo)
            co_return;
        if (lista.ok())
            _destinatarios = std::move(lista).valor();
        _pintarDestinatarios();
    } else {
        _mostrar({u"No se pudo añadir (¿ya existe?)"_s, Tono::Error});
    }
    _anadiendo = false;
    _pintarBotones();
}

// Reanuda tras el borrado solo si el diálogo vive; si falla, la fila se queda sin decir nada.
QCoro::Task<> NotificacionesConfigDialog::_eliminarEmail(qint64 id)
{
    // Deletions are tracked by id, not with a single flag, so different rows can be deleted at the
    // same time while a repeat on the same row is ignored.
    if (_borrando.contains(id) || !_repositorio)
        co_return;
    QPointer<NotificacionesConfigDialog> vivo(this);
    _borrando.insert(id);
    _pintarDestinatarios();
    auto r = co_await _repositorio->eliminarDestinatario(id);
    if (!vivo)
        co_return;
    // Removal goes by id and not by position, because an add or another deletion may have changed
    // the list during the wait.
    if (r.ok())
        _destinatarios.removeIf([id](const DestinatarioPlanificacion& d) { return d.id == id; });
    // The id is released on failure as well, and the repaint then replaces the row's spinner with
    // its remove button again.
    _borrando.remove(id);
    _pintarDestinatarios();
}

// Reanuda tras la función solo si el diálogo vive.
QCoro::Task<> NotificacionesConfigDialog::_enviarAhora()
{
    if (_enviando || !_repositorio)
        co_return;
    QPointer<NotificacionesConfigDialog> vivo(this);
    _enviando = true;
    _pintarBotones();
    auto r = co_await _repositorio->enviarAhora();
    if (!vivo)
        co_return;
    // ok() here covers only the call itself. The reply can still report an error or that nothing
    // was sent, and mensajeEnvio sorts that out.
    if (r.ok())
        _mostrar(mensajeEnvio(r.valor()));
    else
        _mostrar({u"Error al enviar: "_s + r.error().texto(), Tono::Error});
    _enviando = false;
    _pintarBotones();
}

// Creates the widgets that the painting methods and coroutines use through member pointers, so it
// has to run before any of them. It leaves the rows layout empty; _pintarDestinatarios fills it.
QWidget* NotificacionesConfigDialog::_construirContenido()
{
    using namespace NotificacionesConfigDialogInterno;
    auto* contenido = new QWidget;
    contenido->setAutoFillBackground(false);
    auto* v = new QVBoxLayout(contenido);
    v->setContentsMargins(20, 20, 20, 20);
    v->setSpacing(10);

    // Cabecera.
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(12);
    auto* sobre = icono(iconoCorreo, 20, T::marca);
    sobre->setFixedSize(38, 38);
    sobre->setStyleSheet(
        u"background: %1; border-radius: 10px;"_s.arg(QColor::fromRgba(T::correoFondo).name()));
    cabecera->addWidget(sobre);
    cabecera->addWidget(texto(u"Avisos por email"_s, 17, T::textoFuerte, QFont::Bold), 1);
    auto* cerrar = new QPushButton;
    cerrar->setObjectName(u"cerrarConfig"_s);
    cerrar->setToolTip(u"Cerrar"_s);
    cerrar->setAccessibleName(u"Cerrar"_s);
    cerrar->setIcon(iconoBoton(iconoCerrar, 20, T::etiquetaFila));
    cerrar->setFixedSize(36, 36);
    cerrar->setFlat(true);
    cerrar->setCursor(Qt::PointingHandCursor);
    connect(cerrar, &QPushButton::clicked, this, [this] { Dialogos::cerrar(this); });
    cabecera->addWidget(cerrar);
    v->addLayout(cabecera);

    auto* explicacion =
        texto(u"Reenvía por email, cada cierto tiempo, la lista de instalaciones con garantía o "
              u"mantenimiento caducados que aún no se han marcado como vistas."_s,
              12.5, T::textoGris);
    explicacion->setWordWrap(true);
    v->addWidget(explicacion);
    v->addSpacing(4);

    // Intervalo.
    v->addWidget(texto(u"Cada cuántos días"_s, 13, T::textoFuerte, QFont::DemiBold));
    auto* filaDias = new QHBoxLayout;
    filaDias->setSpacing(10);
    _dias = new QLineEdit;
    _dias->setObjectName(u"campoDias"_s);
    _dias->setFixedSize(100, 40);
    // This is only a hint for on-screen keyboards and does not restrict what is typed; leerDias
    // does the real check.
    _dias->setInputMethodHints(Qt::ImhDigitsOnly);
    _dias->setStyleSheet(estiloCampo());
    auto* sufijo = texto(u"d"_s, 13, T::textoGris, QFont::Normal, _dias);
    // The suffix sits on top of the field, from x = 78 to 92 of its 100 px. The 16 px right text
    // margin set below keeps the digits from running under it.
    sufijo->setGeometry(100 - 22, 0, 14, 40);
    _dias->setTextMargins(0, 0, 16, 0);
    filaDias->addWidget(_dias);
    _guardar = botonLleno(u"Guardar"_s);
    _guardar->setObjectName(u"guardarIntervalo"_s);
    _giroGuardar = giradorEn(_guardar, T::blanco);
    connect(_guardar, &QPushButton::clicked, this, [this] { _guardarIntervalo(); });
    connect(_dias, &QLineEdit::returnPressed, this, [this] { _guardarIntervalo(); });
    filaDias->addWidget(_guardar);
    filaDias->addStretch();
    v->addLayout(filaDias);

    auto* filaCuenta = new QHBoxLayout;
    filaCuenta->setSpacing(4);
    filaCuenta->addWidget(icono(iconoTemporizador, 13, T::textoGris));
    _cuentaAtras = texto(QString(), 11.5, T::textoGris);
    _cuentaAtras->setObjectName(u"cuentaAtras"_s);
    // En un diálogo estrecho la cuenta atrás pasa a dos líneas en lugar de ensanchar el contenido.
    _cuentaAtras->setWordWrap(true);
    filaCuenta->addWidget(_cuentaAtras, 1);
    v->addLayout(filaCuenta);

    v->addSpacing(6);
    v->addWidget(divisor());
    v->addSpacing(6);

    // Destinatarios.
    v->addWidget(texto(u"Destinatarios"_s, 13, T::textoFuerte, QFont::DemiBold));
    auto* filaCorreo = new QHBoxLayout;
    filaCorreo->setSpacing(10);
    _correo = new QLineEdit;
    _correo->setObjectName(u"campoCorreo"_s);
    _correo->setFixedHeight(40);
    _correo->setPlaceholderText(u"tecnico@empresa.com"_s);
    _correo->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _correo->setStyleSheet(estiloCampo());
    _correo->addAction(iconoBoton(iconoArroba, 18, T::textoGris), QLineEdit::LeadingPosition);
    connect(_correo, &QLineEdit::returnPressed, this, [this] { _agregarEmail(); });
    filaCorreo->addWidget(_correo, 1);
    _anadir = botonLleno(u"Añadir"_s);
    _anadir->setObjectName(u"anadirCorreo"_s);
    _giroAnadir = giradorEn(_anadir, T::blanco);
    connect(_anadir, &QPushButton::clicked, this, [this] { _agregarEmail(); });
    filaCorreo->addWidget(_anadir);
    v->addLayout(filaCorreo);
    auto* lista = new QWidget;
    lista->setObjectName(u"listaDestinatarios"_s);
    _filas = new QVBoxLayout(lista);
    _filas->setContentsMargins(0, 2, 0, 2);
    _filas->setSpacing(6);
    v->addWidget(lista);

    v->addSpacing(6);
    v->addWidget(divisor());
    v->addSpacing(6);

    // Envío manual.
    v->addWidget(texto(u"Envío manual"_s, 13, T::textoFuerte, QFont::DemiBold));
    auto* manual =
        texto(u"Envía el resumen actual ahora mismo, sin esperar al intervalo."_s, 12, T::textoGris);
    manual->setWordWrap(true);
    v->addWidget(manual);
    _enviar = botonBorde(u"Enviar ahora"_s);
    _enviar->setObjectName(u"enviarAhora"_s);
    _enviar->setIcon(iconoBoton(iconoEnviar, 18, T::marca));
    _giroEnviar = giradorEn(_enviar, T::marca);
    connect(_enviar, &QPushButton::clicked, this, [this] { _enviarAhora(); });
    v->addWidget(_enviar);
    v->addStretch();
    return contenido;
}

void NotificacionesConfigDialog::_pintarDestinatarios()
{
    using namespace NotificacionesConfigDialogInterno;
    // takeAt hands over the layout item, which must be deleted here, but its widget is a separate
    // object. The widget is deleted later because this can run inside the click of a button in
    // that very row, and destroying the sender mid-signal would crash. Hiding it first keeps the
    // old row from showing until then.
    while (QLayoutItem* item = _filas->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (_destinatarios.isEmpty()) {
        auto* nada = texto(u"No hay destinatarios configurados"_s, 13, T::textoGris);
        nada->setObjectName(u"sinDestinatarios"_s);
        _filas->addWidget(nada);
        return;
    }
    for (const DestinatarioPlanificacion& d : _destinatarios) {
        auto* fila = new QWidget;
        fila->setObjectName(u"destinatario"_s);
        fila->setAccessibleName(d.email);
        fila->setAttribute(Qt::WA_StyledBackground);
        // The selector by object name limits the background and rounding to the row; a bare
        // declaration would also reach the label and the button inside it.
        fila->setStyleSheet(u"#destinatario { background: %1; border-radius: 10px; }"_s.arg(
            QColor::fromRgba(T::cajaDestinatario).name()));
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(12, 6, 6, 6);
        auto* correo = new EtiquetaCortada(d.email, fuente(13), T::textoFuerte);
        correo->setObjectName(u"correoDestinatario"_s);
        correo->setToolTip(d.email);
        h->addWidget(correo, 1);
        if (_borrando.contains(d.id)) {
            auto* g = new Girador(16, T::quitar);
            h->addWidget(g);
            h->addSpacing(8);
        } else {
            auto* quitar = new QPushButton;
            quitar->setObjectName(u"quitarDestinatario"_s);
            quitar->setAccessibleName(u"Quitar "_s + d.email);
            quitar->setIcon(iconoBoton(iconoCerrar, 16, T::quitar));
            quitar->setFixedSize(28, 28);
            quitar->setFlat(true);
            quitar->setCursor(Qt::PointingHandCursor);
            // The id is copied because d refers to a list element that may no longer exist when
            // the button is clicked.
            const qint64 id = d.id;
            connect(quitar, &QPushButton::clicked, this, [this, id] { _eliminarEmail(id); });
            h->addWidget(quitar);
        }
        _filas->addWidget(fila);
    }
}

// Derives buttons and spinners entirely from the three busy flags, so the coroutines call it after
// changing a flag and never touch the buttons themselves.
void NotificacionesConfigDialog::_pintarBotones()
{
    _guardar->setEnabled(!_guardando);
    _giroGuardar->setVisible(_guardando);
    _anadir->setEnabled(!_anadiendo);
    _giroAnadir->setVisible(_anadiendo);
    _enviar->setEnabled(!_enviando);
    _giroEnviar->setVisible(_enviando);
    _enviar->setText(_enviando ? u"Enviando..."_s : u"Enviar ahora"_s);
}

QRect NotificacionesConfigDialog::tarjeta() const
{
    using namespace NotificacionesConfigDialogInterno;
    // For a 452 x 600 dialog the space inside the shadow is 420 x 568. Content 380 px high gives a
    // 420 x 380 card with 94 px free above and below; content of 700 px is cut to 568 and scrolls.
    const QRect sitio = rect().adjusted(margenSombra, margenSombra, -margenSombra, -margenSombra);
    int alto = altoCarga;
    if (!_cargando) {
        const QLayout* l = _contenido->layout();
        // Wrapped labels get taller as the card gets narrower, so the height is asked for the
        // actual width; the plain size hint would not take that width into account.
        alto = l->hasHeightForWidth() ? l->totalHeightForWidth(sitio.width()) : l->totalSizeHint().height();
    }
    QRect r(0, 0, sitio.width(), std::min(alto, sitio.height()));
    r.moveCenter(sitio.center());
    return r;
}

void NotificacionesConfigDialog::_colocar()
{
    using namespace NotificacionesConfigDialogInterno;
    const QRect r = tarjeta();
    // Moving the stack can trigger further layout requests that lead back here. Stopping when the
    // rectangle is unchanged ends that cycle and saves repaints.
    if (r == _pila->geometry())
        return;
    _pila->setGeometry(r);
    const int ancho = _barra->sizeHint().width();
    const int margen = static_cast<int>(radioTarjeta / 2);
    // The bar is shortened by half the corner radius at both ends, 9 px each, so a 380 px card
    // gets a 362 px bar. The lower bound of 0 avoids a negative height on a very short card.
    _barra->setGeometry(r.right() - ancho - 3, r.top() + margen, ancho, std::max(0, r.height() - 2 * margen));
    // The floating bar is separate from the area's own, so its page step is copied once the new
    // geometry has been set.
    _barra->setPageStep(_area->verticalScrollBar()->pageStep());
    // The bar and the stack are siblings, so it is raised to stay visible and clickable above the
    // content.
    _barra->raise();
    // The card and its shadow are painted by the dialog itself, and moving the stack alone would
    // not redraw their new outline.
    update();
}

void NotificacionesConfigDialog::resizeEvent(QResizeEvent*)
{
    _colocar();
}

// The measurement is queued so that the content's layout handles the request first; measuring
// right here could return the old height. Using the dialog as context drops the pending call if it
// is destroyed. The event is only observed and goes on to the content.
bool NotificacionesConfigDialog::eventFilter(QObject* objeto, QEvent* evento)
{
    // Una fila que entra o sale cambia el alto de la tarjeta.
    if (objeto == _contenido && evento->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(
            this, [this] { _colocar(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(objeto, evento);
}

// Presses on the card's blank areas also arrive here and do nothing. The base handler is not
// called, so they stay accepted and do not pass to the widget behind.
void NotificacionesConfigDialog::mousePressEvent(QMouseEvent* evento)
{
    // Lo que rodea la tarjeta (la sombra) es barrera.
    if (!tarjeta().contains(evento->position().toPoint()))
        Dialogos::cerrar(this);
}

void NotificacionesConfigDialog::paintEvent(QPaintEvent*)
{
    using namespace NotificacionesConfigDialogInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Uses the same rectangle as _colocar, so the painted card and the stack coincide. The shadow
    // goes first, shifted 4 px down, and the white card covers its centre; the child widgets are
    // drawn on top afterwards.
    const QRectF r(tarjeta());
    SombraHorneada::pintar(p, r.translated(0, 4), radioTarjeta, difuminadoSombra,
                           QColor::fromRgba(T::sombraDialogo));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::blanco));
    p.drawRoundedRect(r, radioTarjeta, radioTarjeta);
}
