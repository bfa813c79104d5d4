/*
 * Runs the form that uploads a new simulator or edits an existing one; an empty _simulador means
 * upload. The constructor lays out the file row, the fields and the buttons, then elegir() fills
 * _archivo and guardar() sends the result to the repository. Both are coroutines, so after a wait
 * they check a QPointer to the dialog before touching its members. _guardando blocks a second run
 * and, through _actualizar(), locks the controls until the save fails or the dialog closes. A
 * successful save closes with true, which mostrarDialogoSimulador() hands back to its caller.
 */
#include "DialogoSimulador.h"

#include "CatalogoSimuladores.h"
#include "SimuladoresRepositorio.h"

#include "Kit/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "TokensSimuladores.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace DialogoSimuladorInterno {

namespace T = TokensSimuladores;

constexpr IconoMaterial iconoSubir{0xe2c6};
constexpr IconoMaterial iconoHtml{0xeb7e};
constexpr IconoMaterial iconoCarpeta{0xe2c8};

// The pixmap holds 24 × dpr real pixels (36 at a ratio of 1.5) and carries that ratio, so the
// painter still works in 24 logical units and the icon stays sharp on dense screens.
QPixmap icono(IconoMaterial i, QRgb color, double dpr)
{
    QPixmap p(static_cast<int>(24 * dpr), static_cast<int>(24 * dpr));
    p.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined pixels, so it must be cleared before painting.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    i.pintar(pintor, QRectF(0, 0, 24, 24), 22, QColor::fromRgba(color));
    return p;
}

// La fila del archivo: se pulsa para elegir.
class FilaArchivo final : public QWidget
{
public:
    std::function<void()> alPulsar;
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && isEnabled() && alPulsar)
            alPulsar();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::fondoChip));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace DialogoSimuladorInterno

DialogoSimulador::DialogoSimulador(ContextoDialogoEditor dialogo, SimuladoresRepositorio* repositorio,
                                   std::optional<Simulador> simulador, QStringList conocidos,
                                   Fotografo fotografo)
    : _dialogo(dialogo), _repo(repositorio), _simulador(std::move(simulador)),
      _conocidos(std::move(conocidos)), _fotografo(std::move(fotografo))
{
    using namespace DialogoSimuladorInterno;
    const bool nuevo = !_simulador;
    auto* contenido = new QWidget;
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(12);

    auto* fila = new FilaArchivo(contenido);
    fila->setObjectName(u"filaArchivo"_s);
    fila->setCursor(Qt::PointingHandCursor);
    // The returned task is dropped: a QCoro task starts at once and keeps running without its
    // handle.
    fila->alPulsar = [this] { elegir(); };
    _fila = fila;
    auto* capaFila = new QHBoxLayout(fila);
    capaFila->setContentsMargins(14, 10, 14, 10);
    _iconoFila = new QLabel(fila);
    _textoFila = new QLabel(fila);
    _textoFila->setWordWrap(true);
    auto* carpeta = new QLabel(fila);
    carpeta->setPixmap(icono(iconoCarpeta, Tokens::textoSecundarioOpaco, devicePixelRatioF()));
    capaFila->addWidget(_iconoFila);
    capaFila->addWidget(_textoFila, 1);
    capaFila->addWidget(carpeta);
    capa->addWidget(fila);

    _nombre = new QLineEdit(_simulador ? _simulador->nombre : QString());
    capa->addWidget(decoracionCampoEditor(_nombre, u"Nombre"_s));
    _equipo = new QLineEdit(_simulador ? _simulador->equipo : QString());
    capa->addWidget(
        decoracionCampoEditor(_equipo, u"Tipo de equipo"_s, u"Enfriadora, UTA, Rudaro ze revo…"_s));
    _chips = new QWidget(contenido);
    _chips->setObjectName(u"chips"_s);
    // The layout installs itself on _chips; _ponerChips() casts it back to QHBoxLayout, so the
    // type must not change here alone.
    new QHBoxLayout(_chips);
    _chips->layout()->setContentsMargins(0, 0, 0, 0);
    static_cast<QHBoxLayout*>(_chips->layout())->setSpacing(6);
    capa->addWidget(_chips);
    // Fires for typing and for pulsarChip() alike, since setText() also emits textChanged. It is
    // connected after the initial text is set, so the first chips come from the call at the end of
    // the constructor.
    connect(_equipo, &QLineEdit::textChanged, this, [this] { _ponerChips(); });
    _descripcion = new QPlainTextEdit(_simulador ? _simulador->descripcion : QString());
    const QFontMetrics m(_descripcion->font());
    // Two to four text lines plus 12 px: with a line spacing of 16 the field stays between 44 and
    // 76 px.
    _descripcion->setMinimumHeight(m.lineSpacing() * 2 + 12);
    _descripcion->setMaximumHeight(m.lineSpacing() * 4 + 12);
    capa->addWidget(
        decoracionCampoEditor(_descripcion, u"Descripción"_s, u"Qué permite probar y qué diagnostica"_s));
    _error = new QLabel(contenido);
    _error->setObjectName(u"error"_s);
    _error->setWordWrap(true);
    QPalette pal = _error->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(T::acento));
    _error->setPalette(pal);
    _error->hide();
    capa->addWidget(_error);

    // Closes without a value, which mostrarDialogoSimulador() turns into false.
    _cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d = _dialogo] { d.cerrar(); });
    _principal = new BotonDialogoPrincipal(
        nuevo ? u"Subir"_s : u"Guardar"_s, [this] { guardar(); }, IconoMaterial(0xe5ca));
    auto* marco = new MarcoDialogoEditor(
        {.icono = nuevo ? iconoSubir : IconoMaterial(0xe3c9),
         .titulo = nuevo ? u"Subir simulador"_s : u"Editar simulador"_s,
         .subtitulo = nuevo ? u"Un HTML autónomo; lo verán todos los que tengan la pestaña"_s
                            : u"Versión "_s + QString::number(_simulador->version),
         .contenido = contenido,
         .acciones = {_cancelar, _principal},
         .anchoMaximo = 480,
         .peligro = false},
        this);
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(marco);
    // Both calls use labels, _equipo and _chips, so they must stay after those are created.
    _pintarFila();
    _ponerChips();
}

// Goes by the text because isVisible() is also false while the dialog itself is not on screen.
// _fijarError() empties the text when it hides the label, so a cleared error never comes back from
// here.
QString DialogoSimulador::error() const
{
    return _error->isVisible() || !_error->text().isEmpty() ? _error->text() : QString();
}

void DialogoSimulador::_fijarError(std::optional<QString> error)
{
    _error->setText(error.value_or(QString()));
    _error->setVisible(error.has_value());
}

void DialogoSimulador::_pintarFila()
{
    using namespace DialogoSimuladorInterno;
    const double dpr = devicePixelRatioF();
    if (_archivo) {
        _iconoFila->setPixmap(icono(IconoMaterial(0xe86c), T::archivoElegido, dpr));
        // Rounds to the nearest KB: 1536 bytes show as 2 KB, and a file under 512 bytes as 0 KB.
        const qint64 kb = std::llround(static_cast<double>(_archivo->bytes.size()) / 1024.0);
        // QLabel switches to rich text when it detects tags, so the name is escaped; a file called
        // a<b would otherwise be read as markup.
        _textoFila->setText(u"<b>"_s + _archivo->nombre.toHtmlEscaped() + u".html · "_s +
                            QString::number(kb) + u" KB</b>"_s);
    } else {
        _iconoFila->setPixmap(icono(iconoHtml, T::acento, dpr));
        _textoFila->setText(_simulador ? u"Reemplazar el archivo (opcional): sube una versión nueva"_s
                                       : u"Elegir el archivo HTML"_s);
    }
}

QStringList DialogoSimulador::chips() const
{
    return CatalogoSimuladores::sugerencias(_conocidos, _equipo->text());
}

void DialogoSimulador::pulsarChip(const QString& texto)
{
    _equipo->setText(texto);
}

void DialogoSimulador::_ponerChips()
{
    auto* capa = static_cast<QHBoxLayout*>(_chips->layout());
    // takeAt() returns null once the layout is empty. The item and its widget are separate
    // objects, so both are deleted; for the closing stretch widget() is null and that delete does
    // nothing.
    while (QLayoutItem* i = capa->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    const QStringList lista = chips();
    for (const QString& c : lista) {
        auto* b = new QPushButton(c, _chips);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setEnabled(!_guardando);
        connect(b, &QPushButton::clicked, this, [this, c] { pulsarChip(c); });
        capa->addWidget(b);
    }
    capa->addStretch(1);
    _chips->setVisible(!lista.isEmpty());
}

// Brings the controls in line with _guardando and _progreso, so it must be called after changing
// either. While saving, the main button doubles as the progress display.
void DialogoSimulador::_actualizar()
{
    _fila->setEnabled(!_guardando);
    _nombre->setEnabled(!_guardando);
    _equipo->setEnabled(!_guardando);
    _descripcion->setEnabled(!_guardando);
    _chips->setEnabled(!_guardando);
    _cancelar->setEnabled(!_guardando);
    _principal->setEnabled(!_guardando);
    if (_guardando)
        _principal->setText(_progreso.isEmpty() ? u"Guardando…"_s : _progreso);
    else
        _principal->setText(_simulador ? u"Guardar"_s : u"Subir"_s);
    // The button text changed length, so the layout has to ask for its size again.
    _principal->updateGeometry();
}

QCoro::Task<> DialogoSimulador::elegir()
{
    if (_guardando)
        co_return;
    QPointer<DialogoSimulador> yo(this);
    const auto r = co_await elegirArchivoHtml(this);
    if (!yo)
        co_return;
    if (!r.ok()) {
        _fijarError(u"No se pudo usar el archivo: "_s + textoFalloArchivoHtml(r.error()));
        co_return;
    }
    // Success without a file leaves the earlier choice and the message as they were.
    if (!r.valor())
        co_return;
    _archivo = *r.valor();
    _fijarError(std::nullopt);
    // The file name is just a default; a name already typed or loaded is kept.
    if (_nombre->text().trimmed().isEmpty())
        _nombre->setText(_archivo->nombre);
    _pintarFila();
}

QCoro::Task<> DialogoSimulador::guardar()
{
    if (_guardando)
        co_return;
    const QString nombre = _nombre->text().trimmed();
    if (nombre.isEmpty()) {
        _fijarError(u"Ponle un nombre."_s);
        co_return;
    }
    // An upload needs a file. When editing without one, reemplazar() is skipped and editar() alone
    // runs.
    if (!_simulador && !_archivo) {
        _fijarError(u"Elige el archivo HTML del simulador."_s);
        co_return;
    }
    // The dialog can be destroyed during the waits below; yo then turns null, while the local
    // variables live on in the coroutine frame.
    QPointer<DialogoSimulador> yo(this);
    _guardando = true;
    _fijarError(std::nullopt);
    _actualizar();
    const QString descripcion = _descripcion->toPlainText().trimmed();
    const QString equipo = _equipo->text().trimmed();
    std::optional<QByteArray> miniatura;
    // Editing without a new file skips this block, so _progreso stays empty and the button reads
    // "Guardando…".
    if (_archivo) {
        _progreso = u"Haciendo la miniatura…"_s;
        _actualizar();
        const QString html = QString::fromUtf8(_archivo->bytes);
        // An empty result does not stop the save: the optional is passed on to the repository as
        // it is.
        if (_fotografo)
            miniatura = co_await _fotografo(html);
        else
            miniatura = co_await miniaturaHtml(html);
        if (!yo)
            co_return;
        _progreso = u"Subiendo…"_s;
        _actualizar();
    }
    std::optional<QString> fallo;
    if (!_repo) {
        fallo = u"sin conexión con el servidor"_s;
    } else if (!_simulador) {
        // A local copy keeps the bytes alive through the wait even if the dialog and its _archivo
        // are gone.
        const QByteArray bytes = _archivo->bytes;
        const auto r = co_await _repo->subir(bytes, descripcion, equipo, miniatura, nombre);
        if (!r.ok())
            fallo = r.error().texto();
    } else {
        Simulador s = *_simulador;
        if (_archivo) {
            const QByteArray bytes = _archivo->bytes;
            const auto r = co_await _repo->reemplazar(s, bytes, miniatura);
            if (!r.ok()) {
                fallo = r.error().texto();
            } else if (yo) {
                // La versión nueva ya está guardada: otro intento solo repite lo que falte (la edición).
                s = r.valor();
                _simulador = s;
                _archivo.reset();
                _pintarFila();
            }
        }
        // yo is tested before _repo because _repo is a member and disappears with the dialog. s is
        // the version returned by reemplazar() if a file was replaced, otherwise the one being
        // edited.
        if (!fallo && yo && _repo) {
            const auto r = co_await _repo->editar(s, descripcion, equipo, nombre);
            if (!r.ok())
                fallo = r.error().texto();
        }
    }
    if (!yo)
        co_return;
    if (!fallo) {
        _dialogo.cerrar(true);
        co_return;
    }
    // After a failure the fields unlock with their contents intact, so the user can try again.
    // _progreso is cleared first, or the next attempt would start by showing the old step.
    _guardando = false;
    _progreso.clear();
    _actualizar();
    _fijarError(u"No se pudo guardar: "_s + *fallo);
}

QCoro::Task<bool> mostrarDialogoSimulador(QWidget* contexto, SimuladoresRepositorio* repositorio,
                                          std::optional<Simulador> simulador, QStringList conocidos,
                                          DialogoSimulador::Fotografo fotografo)
{
    // repositorio is captured as a raw pointer and becomes a QPointer in the constructor, so it
    // must still be alive when the builder runs.
    const ConstructorDialogoEditor construir = [repositorio, simulador, conocidos,
                                                fotografo](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoSimulador(d, repositorio, simulador, conocidos, fotografo);
        dialogo->setObjectName(u"dialogoSimulador"_s);
        return dialogo;
    };
    const auto r = co_await mostrarDialogoEditor<bool>(contexto, construir);
    co_return r.value_or(false);
}
