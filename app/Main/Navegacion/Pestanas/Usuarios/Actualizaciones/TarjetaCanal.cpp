/*
 * Builds and drives the card of one release channel, where labels and buttons are redrawn from a
 * few member variables. The longer actions are coroutines that set a busy flag, call _refrescar,
 * await the backend and refresh again when it answers. The constructor builds the widgets, paints
 * the state and only then starts loading, because both later steps use those widgets. An installer
 * goes through two stages: subirInstalador leaves it provisional, and guardar publishes it and
 * then records the version in the history. Each coroutine holds a QPointer to the card and stops
 * if the card was destroyed while it waited.
 */
#include "TarjetaCanal.h"

#include "ManualesVersion.h"
#include "ReglasActualizaciones.h"
#include "TokensActualizaciones.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Registro.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace TA = TokensActualizaciones;

Q_LOGGING_CATEGORY(lcGestionActualizaciones, "GestionActualizaciones")

namespace TarjetaCanalInterno {

// Drops the alpha channel, so a half-transparent red, qRgba(255, 0, 0, 128), comes out as the
// opaque "#ff0000".
QString hex(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexRgb);
}

QLabel* leyenda(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(10, 600, 0.5));
    l->setStyleSheet(u"color:%1;"_s.arg(hex(TA::leyenda)));
    return l;
}

// Bare declarations without a selector: each caller wraps them in its own QLineEdit{...} or
// QPlainTextEdit{...} block.
QString estiloCampo()
{
    return u"background:%1; border:none; border-radius:8px; padding:6px 8px;"_s.arg(hex(TA::fondoCampo));
}

QPlainTextEdit* areaTexto(QWidget* padre)
{
    auto* a = new QPlainTextEdit(padre);
    a->setFont(Tokens::fuente(13));
    a->setStyleSheet(u"QPlainTextEdit{"_s + estiloCampo() + u"}"_s);
    // The height follows the font: three lines plus 18 pixels, so a line spacing of 17 gives 69.
    // Longer text scrolls inside the box.
    a->setFixedHeight(QFontMetrics(a->font()).lineSpacing() * 3 + 18);
    // Tab moves on to the next field instead of inserting a tab character in the notes.
    a->setTabChangesFocus(true);
    return a;
}

QPushButton* boton(const QString& texto, bool principal, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(Tokens::fuente(13, principal ? 600 : 400));
    // Both styles end up with the same vertical inset: 7px of padding without a border, or 6px
    // plus the 1px border. The disabled colours are spelled out because the style sheet replaces
    // the native look.
    b->setStyleSheet(principal
                         ? u"QPushButton{background:%1;color:white;border:none;border-radius:8px;"
                           "padding:7px 16px}QPushButton:disabled{background:%2}"_s.arg(
                               hex(TA::acento), QColor::fromRgba(TA::acento).lighter(160).name())
                         : u"QPushButton{background:white;color:%1;border:1px solid %1;border-radius:8px;"
                           "padding:6px 12px}QPushButton:disabled{color:%2;border-color:%2}"_s.arg(
                               hex(TA::acento), hex(TA::leyenda)));
    return b;
}

} // namespace TarjetaCanalInterno

TarjetaCanal::TarjetaCanal(ClienteBackend* cliente, Canal canal, QWidget* padre)
    : QWidget(padre), _canal(std::move(canal)), _cliente(cliente),
      _publicador(new PublicadorInstalador(cliente, this))
{
    // The style sheet below selects by this name, so the border and background stay on the card
    // and do not cascade to its children. Both strings must keep the same prefix.
    setObjectName(u"tarjetaCanal_"_s + _canal.codigo);
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#tarjetaCanal_%1{background:%2;border:1px solid %3;border-radius:14px}"_s.arg(
        _canal.codigo, TarjetaCanalInterno::hex(TA::tarjeta), TarjetaCanalInterno::hex(TA::bordeTarjeta)));
    _construir();
    _refrescar();
    // Nobody awaits the task: it runs at once up to its first suspension and goes on from the
    // event loop. Dropping the returned Task does not cancel it.
    cargar();
}

TarjetaCanal::~TarjetaCanal()
{
    // Subido y nunca publicado: no lo publicará nadie. A media publicación es el publicador (que se va con
    // la tarjeta) quien deja el canal entero y borra lo que sobra.
    if (_provisional && !_guardando) {
        // The destructor cannot wait, so the deletion is started and its result ignored. It uses
        // the static function with the client because _publicador goes away with the card.
        [[maybe_unused]] auto borrado = PublicadorInstalador::descartar(_cliente, *_provisional);
    }
}

HistorialVersionesRepositorio& TarjetaCanal::historial()
{
    // Created on first use and then kept, so the returned reference stays valid as long as the
    // card does.
    if (!_historial)
        _historial.emplace(_cliente);
    return *_historial;
}

void TarjetaCanal::_construir()
{
    using namespace TarjetaCanalInterno;
    // _refrescar selects the pages by index: the loading page must be added first (0) and the form
    // second (1).
    _pila = new QStackedLayout(this);
    auto* cargandoVista = new QWidget(this);
    auto* capaCargando = new QVBoxLayout(cargandoVista);
    auto* indicador = new QProgressBar(cargandoVista);
    // An empty range turns the bar into a busy indicator with no percentage.
    indicador->setRange(0, 0);
    indicador->setTextVisible(false);
    indicador->setFixedHeight(4);
    capaCargando->addStretch(1);
    capaCargando->addWidget(indicador);
    capaCargando->addStretch(1);
    cargandoVista->setMinimumHeight(160);
    _pila->addWidget(cargandoVista);

    auto* cuerpo = new QWidget(this);
    auto* capa = new QVBoxLayout(cuerpo);
    capa->setContentsMargins(18, 16, 18, 16);
    capa->setSpacing(6);
    // The icon is a character of the icon font set inside rich text; any channel code other than
    // "beta" gets the second one.
    auto* cabecera = new QLabel(
        u"<span style='color:%1;font-family:\"Material Icons Round\";font-size:20px'>%2</span>"
        "&nbsp;<b style='font-size:16px'>%3</b>"_s.arg(
            hex(TA::acento), _canal.codigo == u"beta"_s ? u"\uea4b"_s : u"\uef76"_s, _canal.etiqueta),
        cuerpo);
    cabecera->setFont(Tokens::fuente(16));
    capa->addWidget(cabecera);
    capa->addSpacing(6);
    capa->addWidget(leyenda(u"VERSIÓN"_s, cuerpo));
    _version = new QLineEdit(cuerpo);
    _version->setObjectName(u"version"_s);
    _version->setPlaceholderText(u"2.3.0"_s);
    _version->setFont(Tokens::fuente(13));
    _version->setStyleSheet(u"QLineEdit{"_s + estiloCampo() + u"}"_s);
    capa->addWidget(_version);
    // textEdited fires for typing only, not for setText. That is why cargar, which fills this
    // field by code, calls cargarManual itself.
    connect(_version, &QLineEdit::textEdited, this, [this] {
        // Un nombre guardado de otra versión no se queda mientras responde la búsqueda nueva.
        _manualGuardado.reset();
        _refrescar();
        cargarManual();
    });
    capa->addWidget(leyenda(u"NOTAS DE LA VERSIÓN"_s, cuerpo));
    _notas = areaTexto(cuerpo);
    capa->addWidget(_notas);
    capa->addWidget(leyenda(u"NOTAS SOLO PARA ADMINISTRADORES"_s, cuerpo));
    _notasAdmin = areaTexto(cuerpo);
    capa->addWidget(_notasAdmin);

    capa->addSpacing(4);
    capa->addWidget(leyenda(u"MANUAL DE LA VERSIÓN (HTML)"_s, cuerpo));
    _estadoManual = new QLabel(cuerpo);
    _estadoManual->setFont(Tokens::fuente(12));
    _estadoManual->setWordWrap(true);
    capa->addWidget(_estadoManual);
    auto* filaManual = new QHBoxLayout;
    _elegirManualBoton = boton(u"Adjuntar manual"_s, false, cuerpo);
    _verManualBoton = boton(u"Ver"_s, false, cuerpo);
    _descartar = boton(u"Descartar"_s, false, cuerpo);
    filaManual->addWidget(_elegirManualBoton);
    filaManual->addWidget(_verManualBoton);
    filaManual->addWidget(_descartar);
    filaManual->addStretch(1);
    capa->addLayout(filaManual);
    connect(_elegirManualBoton, &QPushButton::clicked, this, [this] { elegirManual(); });
    connect(_verManualBoton, &QPushButton::clicked, this, [this] { verManual(); });
    connect(_descartar, &QPushButton::clicked, this, [this] { descartarManual(); });

    capa->addSpacing(4);
    capa->addWidget(leyenda(u"INSTALADOR"_s, cuerpo));
    _instalador = new QLabel(cuerpo);
    _instalador->setFont(Tokens::fuente(12));
    _instalador->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Una línea: lo que no cabe se corta (la dirección entera va en la ayuda).
    _instalador->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    capa->addWidget(_instalador);
    auto* filaSubida = new QHBoxLayout;
    _subir = boton(u"Subir instalador (.exe)"_s, false, cuerpo);
    _progreso = new QProgressBar(cuerpo);
    // Progress is counted in thousandths; the callback in subirInstalador scales to this same
    // range.
    _progreso->setRange(0, 1000);
    _progreso->setTextVisible(false);
    _progreso->setFixedHeight(6);
    _cancelarSubida = boton(u"Cancelar"_s, false, cuerpo);
    filaSubida->addWidget(_subir);
    filaSubida->addWidget(_progreso, 1);
    filaSubida->addWidget(_cancelarSubida);
    filaSubida->addStretch(0);
    capa->addLayout(filaSubida);
    // Called without a path, subirInstalador opens the file dialog.
    connect(_subir, &QPushButton::clicked, this, [this] { subirInstalador(); });
    connect(_cancelarSubida, &QPushButton::clicked, _publicador, &PublicadorInstalador::cancelar);

    capa->addSpacing(4);
    capa->addWidget(leyenda(u"ENVIAR A UN EQUIPO NUEVO"_s, cuerpo));
    auto* explicacion =
        new QLabel(u"Manda por correo el enlace de descarga del instalador ya publicado en este "
                   "canal — no hace falta moverlo a mano."_s,
                   cuerpo);
    explicacion->setWordWrap(true);
    explicacion->setFont(Tokens::fuente(11));
    explicacion->setStyleSheet(u"color:%1"_s.arg(hex(TA::leyenda)));
    capa->addWidget(explicacion);
    auto* filaCorreo = new QHBoxLayout;
    _email = new QLineEdit(cuerpo);
    _email->setObjectName(u"email"_s);
    _email->setPlaceholderText(u"tecnico@empresa.com"_s);
    _email->setFont(Tokens::fuente(13));
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _email->setStyleSheet(u"QLineEdit{"_s + estiloCampo() + u"}"_s);
    _enviar = boton(u"Enviar"_s, false, cuerpo);
    filaCorreo->addWidget(_email, 1);
    filaCorreo->addWidget(_enviar);
    capa->addLayout(filaCorreo);
    connect(_enviar, &QPushButton::clicked, this, [this] { enviarPorCorreo(); });
    // Enter in the field does not go through the button, so disabling the button would not stop a
    // second send; the flag does.
    connect(_email, &QLineEdit::returnPressed, this, [this] {
        if (!_enviando)
            enviarPorCorreo();
    });

    capa->addSpacing(8);
    auto* filaGuardar = new QHBoxLayout;
    filaGuardar->addStretch(1);
    _guardar = boton(u"Guardar"_s, true, cuerpo);
    filaGuardar->addWidget(_guardar);
    capa->addLayout(filaGuardar);
    connect(_guardar, &QPushButton::clicked, this, [this] { guardar(); });
    _pila->addWidget(cuerpo);
}

// The one place that turns state into widgets. Whoever changes a flag, the URL or a manual must
// call it afterwards, or the card keeps showing the old state. It emits estadoCambiado on each
// call, even when nothing visible changed.
void TarjetaCanal::_refrescar()
{
    using namespace TarjetaCanalInterno;
    _pila->setCurrentIndex(_cargando ? 0 : 1);
    // A manual chosen but not yet saved hides the name of the stored one.
    const std::optional<QString> nombre =
        _manualPendiente ? std::optional<QString>(_manualPendiente->nombre) : _manualGuardado;
    QString estado;
    if (!nombre)
        estado = u"Sin manual. Es opcional: también se puede adjuntar después, desde el historial."_s;
    else if (_manualPendiente)
        estado = nombre->toHtmlEscaped() + u" · se guarda al pulsar Guardar"_s;
    else
        estado = nombre->toHtmlEscaped();
    const QString color = u"color:%1"_s.arg(hex(_manualPendiente ? TA::acento : TA::leyenda));
    // Most refreshes have nothing to do with the manual, so text and colour are compared first and
    // the fade runs only on a real change. The fade is asked for before setText, while the label
    // still shows the old line.
    if (estado != _estadoManual->text() || color != _estadoManual->styleSheet()) {
        // La línea que cambia funde la de antes con la nueva (nada la primera vez, aún sin pintar).
        if (_estadoManual->isVisible() && !_estadoManual->text().isEmpty())
            FundidoCruzado::antesDeCambiar(_estadoManual, TarjetaCanal::duracionEstadoManual);
        _estadoManual->setText(estado);
        _estadoManual->setStyleSheet(color);
    }
    _elegirManualBoton->setText(nombre ? u"Cambiar"_s : u"Adjuntar manual"_s);
    _verManualBoton->setVisible(nombre.has_value());
    // Discarding applies to the pending manual only; one already stored can be viewed or replaced
    // here, not removed.
    _descartar->setVisible(_manualPendiente.has_value());

    // A provisional installer takes precedence over the published address, since it is what the
    // next Guardar will publish.
    QString instalador;
    if (_provisional)
        instalador = _nombreProvisional + u" · comprobado y subido; se publica al pulsar Guardar"_s;
    else if (_url && !_url->isEmpty())
        instalador = *_url;
    else
        instalador = u"Todavía no se ha subido ningún instalador."_s;
    _instalador->setText(instalador);
    _instalador->setToolTip(instalador);
    _instalador->setStyleSheet(u"color:%1"_s.arg(hex(_provisional ? TA::acento : TA::titulo)));
    _subir->setText(_subiendo ? u"Subiendo..."_s : u"Subir instalador (.exe)"_s);
    _subir->setEnabled(!_subiendo);
    _progreso->setVisible(_subiendo);
    _cancelarSubida->setVisible(_subiendo);
    _enviar->setText(_enviando ? u"Enviando..."_s : u"Enviar"_s);
    _enviar->setEnabled(!_enviando);
    _guardar->setText(_guardando ? u"Guardando..."_s : u"Guardar"_s);
    // Saving waits for a running upload to end: _provisional is filled only then, and saving
    // earlier would publish the previous installer.
    _guardar->setEnabled(!_guardando && !_subiendo);
    emit estadoCambiado();
}

void TarjetaCanal::_avisar(const QString& texto)
{
    ManualesVersion::avisar(this, texto);
}

void TarjetaCanal::_avisarOk(const QString& texto)
{
    ManualesVersion::avisarOk(this, texto);
}

QCoro::Task<> TarjetaCanal::cargar()
{
    QPointer<TarjetaCanal> vivo(this);
    if (!_cliente)
        co_return;
    auto r = co_await _cliente->desde(u"app_versiones"_s)
                 .select(u"version, url, release_notes, admin_release_notes"_s)
                 .eq(u"canal"_s, _canal.codigo)
                 .quizaUnico()
                 .ejecutar();
    if (!vivo)
        co_return;
    // There are three outcomes: a row fills the form, a successful answer without a row leaves it
    // blank with no message, and a failure shows a warning.
    if (r.ok() && r.valor().datos.is_object()) {
        const auto& fila = r.valor().datos;
        _version->setText(FilasBackend::textoDe(fila, "version").value_or(QString()));
        // Kept as an optional, unlike the texts; guardar and enviarPorCorreo treat an absent
        // address and an empty one alike.
        _url = FilasBackend::textoDe(fila, "url");
        _notas->setPlainText(FilasBackend::textoDe(fila, "release_notes").value_or(QString()));
        _notasAdmin->setPlainText(FilasBackend::textoDe(fila, "admin_release_notes").value_or(QString()));
    } else if (!r.ok()) {
        _avisar(u"No se pudo cargar el canal "_s + _canal.etiqueta + u": "_s + r.error().texto());
    }
    // Reached after a failed load too, so the form opens and can be filled in by hand.
    _cargando = false;
    _refrescar();
    co_await cargarManual();
}

QCoro::Task<> TarjetaCanal::cargarManual()
{
    QPointer<TarjetaCanal> vivo(this);
    // The version is copied before waiting; it is both the key of the query and what the answer is
    // later checked against.
    const QString v = _version->text().trimmed();
    if (!ReglasActualizaciones::versionValida(v))
        co_return;
    auto r = co_await historial().de(_canal.codigo, v);
    if (!vivo)
        co_return;
    if (!r.ok()) {
        // Goes to the log and not to a warning, because this runs on each edit of the version and
        // would interrupt the typing.
        Registro::depurar(lcGestionActualizaciones, u"Historial no disponible: "_s + r.error().texto());
        co_return;
    }
    // Una respuesta para una versión que ya no es la del campo no vale.
    if (_version->text().trimmed() != v)
        co_return;
    // A version missing from the history and one recorded without a manual both end as "no
    // manual".
    _manualGuardado = r.valor() ? r.valor()->manualNombre : std::nullopt;
    _refrescar();
}

QCoro::Task<> TarjetaCanal::subirInstalador(std::optional<QString> ruta)
{
    QPointer<TarjetaCanal> vivo(this);
    if (_subiendo)
        co_return;
    if (!ruta)
        ruta = ManualesVersion::elegirFichero(this, u"Elegir el instalador"_s, u"Instalador (*.exe)"_s);
    // The card may have gone while the dialog was open, so this is checked before touching any
    // member. Cancelling leaves everything as it was.
    if (!ruta || !vivo)
        co_return;
    _subiendo = true;
    _progreso->setValue(0);
    _refrescar();
    // The callback holds the bar through a QPointer and not the card, so a late progress report
    // finds null and does nothing.
    QPointer<QProgressBar> barra(_progreso);
    // An unknown total of zero is skipped to avoid dividing by it. With 5,000,000 of 20,000,000
    // bytes sent, the bar goes to 250 out of 1000.
    PublicadorInstalador::Progreso avance = [barra](qint64 enviados, qint64 total) {
        if (barra && total > 0)
            barra->setValue(static_cast<int>(enviados * 1000 / total));
    };
    auto r = co_await _publicador->subirProvisional(*ruta, _canal.objeto, std::move(avance));
    if (!vivo)
        co_return;
    _subiendo = false;
    // The earlier provisional object is discarded only once the new upload has succeeded; a failed
    // or cancelled upload leaves it ready to publish.
    if (r.ok()) {
        // El elegido antes y no publicado deja su sitio al nuevo.
        if (_provisional) {
            [[maybe_unused]] auto borrado = PublicadorInstalador::descartar(_cliente, *_provisional);
        }
        _provisional = r.valor();
        // Only for display; the publisher works with the contents of _provisional.
        _nombreProvisional = QFileInfo(*ruta).fileName();
        _avisarOk(u"Instalador subido"_s);
    } else {
        _avisar(u"No se pudo subir el instalador: "_s + r.error());
    }
    _refrescar();
}

QCoro::Task<> TarjetaCanal::guardar()
{
    QPointer<TarjetaCanal> vivo(this);
    if (_guardando)
        co_return;
    // This trimmed copy is used for the publication and for the history, so editing the field
    // meanwhile cannot make the two differ.
    const QString v = _version->text().trimmed();
    if (!ReglasActualizaciones::versionValida(v)) {
        _avisar(u"La versión debe ser solo números y puntos (ej. 2.3.0): un sufijo como \"-beta\" rompe la "
                "comparación al comprobar actualizaciones."_s);
        co_return;
    }
    // A channel that already has an address can be saved without a new installer, for example to
    // change only its notes.
    if (!_provisional && (!_url || _url->isEmpty())) {
        _avisar(u"Sube antes el instalador de este canal."_s);
        co_return;
    }
    // From here on the destructor leaves the provisional object alone, because the publisher is
    // working with it.
    _guardando = true;
    _refrescar();
    // The notes are read once, before the first wait, so the published text and the history entry
    // are the same.
    const QString notas = _notas->toPlainText().trimmed();
    const QString notasAdmin = _notasAdmin->toPlainText().trimmed();
    PublicacionCanal p{_canal.codigo, _canal.objeto, v,           _url.value_or(QString()),
                       notas,         notasAdmin,    _provisional};
    auto publicado = co_await _publicador->publicar(p);
    if (!vivo)
        co_return;
    // _provisional is kept on failure, so Guardar can be pressed again without repeating the
    // upload.
    if (!publicado.ok()) {
        _avisar(u"No se pudo guardar: "_s + publicado.error());
        _guardando = false;
        _refrescar();
        co_return;
    }
    // The state moves to "published" before the history is written. If _provisional stayed set and
    // that write failed, the next save would publish it again and the destructor would discard it.
    _url = publicado.valor().url;
    _provisional.reset();
    _avisarOk(u"Canal "_s + _canal.etiqueta + u" publicado"_s);
    _refrescar();
    const std::optional<ManualVersion> pendiente = _manualPendiente;
    auto apuntado =
        co_await historial().apuntar(_canal.codigo, v, publicado.valor().url, notas, notasAdmin, pendiente);
    if (!vivo)
        co_return;
    // The pending manual is dropped only when the history has accepted it. On failure the channel
    // stays published, and another Guardar tries the history again with the same manual.
    if (apuntado.ok()) {
        if (pendiente)
            _manualGuardado = pendiente->nombre;
        _manualPendiente.reset();
    } else {
        _avisar(u"Canal "_s + _canal.etiqueta + u" publicado, pero no se pudo guardar en el historial: "_s +
                apuntado.error().texto());
    }
    // Released only now so that a second save cannot start while the history is being written.
    _guardando = false;
    _refrescar();
}

void TarjetaCanal::elegirManual()
{
    QPointer<TarjetaCanal> vivo(this);
    // Closing the dialog without a manual keeps the one that was pending.
    auto manual = ManualesVersion::elegirManual(this);
    if (!manual || !vivo)
        return;
    _manualPendiente = std::move(manual);
    _refrescar();
}

void TarjetaCanal::descartarManual()
{
    // The status line falls back to the stored manual, if this version has one.
    _manualPendiente.reset();
    _refrescar();
}

QCoro::Task<> TarjetaCanal::verManual()
{
    QPointer<TarjetaCanal> vivo(this);
    const QString v = _version->text().trimmed();
    std::optional<QString> html;
    // A pending manual is shown from memory. A stored one takes two reads: the history row by
    // channel and version, then the HTML by the id of that row.
    if (_manualPendiente) {
        html = _manualPendiente->html;
    } else {
        auto fila = co_await historial().de(_canal.codigo, v);
        if (!vivo)
            co_return;
        if (!fila.ok()) {
            _avisar(u"No se pudo leer el manual: "_s + fila.error().texto());
            co_return;
        }
        if (fila.valor()) {
            auto m = co_await historial().manual(fila.valor()->id);
            if (!vivo)
                co_return;
            if (!m.ok()) {
                _avisar(u"No se pudo leer el manual: "_s + m.error().texto());
                co_return;
            }
            html = m.valor();
        }
    }
    // With no history row or no stored HTML there is nothing to open, and the call ends without a
    // message.
    if (html)
        ManualesVersion::verManual(this, *html, u"Novedades "_s + v);
}

QCoro::Task<> TarjetaCanal::enviarPorCorreo()
{
    QPointer<TarjetaCanal> vivo(this);
    if (_enviando)
        co_return;
    const QString email = _email->text().trimmed();
    if (email.isEmpty() || !ReglasActualizaciones::emailValido(email)) {
        _avisar(u"Escribe un correo electrónico válido."_s);
        co_return;
    }
    // An uploaded but unpublished installer does not count: only a published address sets _url.
    if (!_url || _url->isEmpty()) {
        _avisar(u"Publica antes un instalador en este canal."_s);
        co_return;
    }
    _enviando = true;
    _refrescar();
    // Only the recipient and the channel code are passed on, not the address held by the card.
    auto r = co_await _publicador->enviarPorCorreo(email, _canal.codigo);
    if (!vivo)
        co_return;
    if (r.ok()) {
        // The field is cleared on success only, so after a failure the same address can be sent
        // again.
        _avisarOk(u"Instalador enviado a "_s + email);
        _email->clear();
    } else {
        _avisar(r.error());
    }
    _enviando = false;
    _refrescar();
}
