/*
 * Draws a published form from its definition and keeps everything the user enters in maps keyed by
 * element id, which outlive the widgets. Building the column reads its starting values from those
 * maps, and each input writes back to them as it changes, so a restore or a discard changes the
 * maps first and then rebuilds. Changes to texts, switches, options and the receiver schedule a
 * delayed draft save; files and signatures stay in memory only. While a send runs, one flag locks
 * the inputs, and while a signature is drawn, the process-wide flag freezes scrolling in and
 * around the form.
 */
#include "FormularioDinamico.h"

#include "CampoFirma.h"
#include "FirmaActivaGlobal.h"
#include "PiezasFormularioDinamico.h"
#include "PiezasServicioTecnico.h"
#include "SelectoresFechaHora.h"
#include "StFormSection.h"
#include "TokensServicioTecnico.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// cargarUsuarios reports a failed load of candidates here, at debug level, and raises no snack bar
// for it.
Q_LOGGING_CATEGORY(registroFormularioDinamico, "FormularioDinamico")

namespace FormularioDinamicoInterno {

namespace T = TokensServicioTecnico;

// Icons used by default. Where a section or an element brings its own icon, value_or gives that
// one preference over these.
constexpr IconoMaterial vistaAgenda{0xe8e9, IconoMaterial::Variante::contorno};
constexpr IconoMaterial textoCorto{0xe261};
constexpr IconoMaterial telefono{0xe0cd};
constexpr IconoMaterial notas{0xe26c};
constexpr IconoMaterial calendario{0xe935};
constexpr IconoMaterial reloj{0xe192};
constexpr IconoMaterial flechaAbajo{0xe5c5};
constexpr IconoMaterial circuloDesplegable{0xe5c6};
constexpr IconoMaterial archivo{0xe24d};
constexpr IconoMaterial clip{0xe226};
constexpr IconoMaterial cerrar{0xe5cd};
constexpr IconoMaterial candadoReloj{0xef57};
constexpr IconoMaterial aviso{0xe002};
constexpr IconoMaterial enviarIcono{0xe163};
constexpr IconoMaterial personasAlt{0xea21};
constexpr IconoMaterial refrescar{0xe5d5};

QString css(QRgb c)
{
    return Tokens::css(c);
}

// rgba() keeps the alpha of the colour. rgb() would return it as opaque, and the half-transparent
// tones made with conAlfa would lose their transparency here.
QString css(const QColor& c)
{
    return Tokens::css(c.rgba());
}

// The label is born without a parent and belongs to nobody until a layout takes it. Word wrap is
// on from the start; a caller that needs a single line, such as the file name row, turns it off
// afterwards.
QLabel* etiqueta(const QString& texto, const QFont& fuente, QRgb color)
{
    auto* l = new QLabel(texto);
    l->setFont(fuente);
    l->setWordWrap(true);
    l->setStyleSheet(u"color: "_s + css(color) + u"; background: transparent;"_s);
    return l;
}

QIcon iconoDe(IconoMaterial icono, int px, QRgb color)
{
    // Twice the pixels with a ratio of 2 keeps the icon sharp on dense screens: for px = 20 the
    // canvas has 40 x 40 real pixels, but the painter still works in 20 x 20 logical units. The
    // transparent fill is needed because a new QPixmap starts with undefined content.
    QPixmap lienzo(px * 2, px * 2);
    lienzo.setDevicePixelRatio(2);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    icono.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    p.end();
    return QIcon(lienzo);
}

// El contorno de las entradas de texto: gris, acento con el foco, rojo con el error; relleno claro.
QString estiloEntrada(const char* clase, bool conError)
{
    // With an error both the resting and the focused border are red, so giving the focus to a
    // wrong field doesn't hide its error. The class name becomes the selector of the three rules,
    // so it must be the Qt class of the widget that gets the style.
    const QString borde = conError ? css(T::error) : css(Tokens::conAlfa(T::negro, 0.15));
    const QString foco = conError ? css(T::error) : css(T::acento);
    const QString c = QString::fromLatin1(clase);
    return c + u" { background: "_s + css(T::fondoCampo) + u"; border: 1px solid "_s + borde +
           u"; border-radius: 12px; padding: 10px 12px; font-size: 14px; color: "_s + css(T::titulo) +
           u"; } "_s + c + u":focus { border: 2px solid "_s + foco + u"; } "_s + c +
           u":disabled { color: "_s + css(T::textoCampo) + u"; }"_s;
}

// The asterisk needs both conditions: the caller asks for it and the element is mandatory. File
// and signature fields ask for it; texts, dates and drop-downs pass false.
QLabel* tituloCampo(const ElementoPublicado& e, bool conAsterisco)
{
    return etiqueta(e.etiqueta + (conAsterisco && e.obligatorio ? u" *"_s : QString()),
                    Tokens::fuente(13, 600), T::titulo);
}

// La regla de las entradas de texto y los desplegables.
QString validarObligatorio(const ElementoPublicado& e, const QString& texto)
{
    // An empty result means valid. Blanks don't count as an answer: "   " in a mandatory field
    // gives the error, while an optional field passes with anything.
    return e.obligatorio && texto.trimmed().isEmpty() ? u"Campo obligatorio"_s : QString();
}

// Fila gris redondeada de un interruptor; un clic en ella (o en el interruptor) lo cambia.
class FilaInterruptor : public QWidget
{
public:
    // The lock comes in as a function and not as a value because the row outlives a change of
    // state: it is asked again at each click, so a send that began after the row was built also
    // blocks it.
    FilaInterruptor(const ElementoPublicado& e, bool valor, std::function<bool()> bloqueada,
                    std::function<void(bool)> alCambiar)
        : _interruptor(new InterruptorFormulario(valor)), _bloqueada(std::move(bloqueada)),
          _alCambiar(std::move(alCambiar))
    {
        setObjectName(u"filaInterruptor"_s);
        setCursor(Qt::PointingHandCursor);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(14, 10, 12, 10);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(etiqueta(e.etiqueta, Tokens::fuente(14, 700), T::titulo));
        if (!e.ayuda.isEmpty())
            textos->addWidget(etiqueta(e.ayuda, Tokens::fuente(12), T::textoCampo));
        fila->addLayout(textos, 1);
        fila->addWidget(_interruptor);
        // The switch lets the mouse through to the row, so mouseReleaseEvent below is the one
        // place that handles a click on either. Without this, the switch would receive the click
        // in place of the row.
        _interruptor->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setConError(bool conError)
    {
        // Only the outline drawn in paintEvent changes, so a repaint is enough and the layout is
        // left alone.
        _conError = conError;
        update();
    }
    InterruptorFormulario* interruptor() const { return _interruptor; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(_conError ? QPen(QColor::fromRgba(T::error), 1.5) : Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::fondoFila));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        // The change happens on release and only inside the row: pressing and dragging out before
        // letting go cancels it, as with a normal button. An empty lock function counts as not
        // locked.
        if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()) ||
            (_bloqueada && _bloqueada()))
            return;
        // The switch is flipped first and its new state is then read back for the callback, so the
        // stored value is the one on screen.
        _interruptor->setEncendido(!_interruptor->encendido());
        if (_alCambiar)
            _alCambiar(_interruptor->encendido());
    }

private:
    InterruptorFormulario* _interruptor;
    std::function<bool()> _bloqueada;
    std::function<void(bool)> _alCambiar;
    bool _conError = false;
};

// El desplegable con la flecha de acento a la derecha.
class DesplegableFormulario : public QComboBox
{
protected:
    // The base class paints first and the arrow goes on top; in the opposite order the background
    // from the style sheet would cover it. The style set in _campoDesplegable removes Qt's own
    // arrow, so the two don't overlap.
    void paintEvent(QPaintEvent* evento) override
    {
        QComboBox::paintEvent(evento);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The arrow box is 24 wide and starts 32 from the right edge, which leaves 8 of margin.
        // Vertically it is centred: in a box 44 high it starts at (44 - 24) / 2 = 10.
        flechaAbajo.pintar(p, QRectF(width() - 32, (height() - 24) / 2.0, 24, 24), 24,
                           isEnabled() ? QColor::fromRgba(T::acento) : Tokens::conAlfa(T::acento, 0.4));
    }
};

// Caja del bloque informativo: el fondo del bloque con un contorno fino oscuro.
class CajaBloque : public QWidget
{
public:
    explicit CajaBloque(QRgb fondo) : _fondo(fondo) { setObjectName(u"bloqueInformativo"_s); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Tokens::conAlfa(T::contornoBloque, 0.7), 1));
        p.setBrush(QColor::fromRgba(_fondo));
        // The half-pixel inset puts the middle of the 1-wide line on the centre of the edge
        // pixels. Drawn on the bare rectangle, half of the line would fall outside the widget and
        // be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    QRgb _fondo;
};

// Lo que rellenará el receptor: caja azul clara con el candado, la etiqueta y la nota.
class CajaReceptor : public QWidget
{
public:
    explicit CajaReceptor(const ElementoPublicado& e)
    {
        // The prefix differs from the "campo_" that campo() looks for, so this box is not found as
        // an editable field. It isn't added to _campos either, and validation passes over what the
        // receiver has to fill in.
        setObjectName(u"campoReceptor_"_s + e.id);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(14, 12, 14, 12);
        fila->setSpacing(12);
        auto* icono = new QLabel(QString(QChar(candadoReloj.codigo())));
        icono->setFont(candadoReloj.fuenteIcono(22));
        icono->setStyleSheet(u"color: "_s + css(T::colaborativo) + u"; background: transparent;"_s);
        fila->addWidget(icono);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(etiqueta(e.etiqueta, Tokens::fuente(14, 600), T::titulo));
        textos->addWidget(etiqueta(u"Lo rellenará el receptor"_s, Tokens::fuente(12), T::colaborativo));
        fila->addLayout(textos, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Tokens::conAlfa(T::colaborativo, 0.35), 1));
        p.setBrush(QColor::fromRgba(T::fondoReceptor));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// La tarjeta blanca de un formulario sin secciones.
class TarjetaVacia : public QWidget
{
public:
    TarjetaVacia()
    {
        setObjectName(u"formularioSinSecciones"_s);
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(20, 24, 20, 24);
        auto* texto = etiqueta(u"Este formulario no tiene secciones configuradas."_s, Tokens::fuente(14),
                               T::textoCampo);
        texto->setAlignment(Qt::AlignCenter);
        columna->addWidget(texto);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Tokens::conAlfa(T::negro, 0.06), 1));
        p.setBrush(QColor::fromRgba(T::blanco));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

// La altura de un texto de varias líneas: entre 3 y 5 líneas.
void ajustarAlto(QPlainTextEdit* caja)
{
    // Adds up the visual lines of each paragraph, wrapped ones included, and then limits the
    // total. Paragraphs of 2, 1 and 1 lines give 4; a single short line is raised to 3, and 9
    // lines are cut to 5, after which the box scrolls inside.
    const int linea = caja->fontMetrics().lineSpacing();
    int lineas = 0;
    // A paragraph that has not been laid out yet can report zero lines, so each one counts as at
    // least 1.
    for (QTextBlock b = caja->document()->begin(); b.isValid(); b = b.next())
        lineas += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    lineas = std::clamp(lineas, 3, 5);
    caja->setFixedHeight(lineas * linea + 24);
}

constexpr IconoMaterial nubeTachada{0xe2c1};
constexpr IconoMaterial historial{0xe889};

// El aviso del borrador: marco teñido del rojo de la marca (más intenso si un envío no acabó), icono, título,
// nota y "Descartar".
class TarjetaAviso : public QWidget
{
public:
    // The lock is fixed when the card is made. That is why a change of the sending state builds a
    // new card through actualizarAviso and doesn't alter the one on display.
    TarjetaAviso(bool envioPendiente, const QString& titulo, const QString& nota, bool bloqueado,
                 std::function<void()> descartar)
        : _fuerte(envioPendiente)
    {
        setObjectName(envioPendiente ? u"avisoEnvioPendiente"_s : u"avisoBorradorRecuperado"_s);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(14, 12, 8, 12);
        fila->setSpacing(12);
        const IconoMaterial icono = envioPendiente ? nubeTachada : historial;
        auto* i = new QLabel(QString(QChar(icono.codigo())));
        i->setFont(icono.fuenteIcono(22));
        i->setStyleSheet(u"color: "_s + css(T::marca) + u"; background: transparent;"_s);
        fila->addWidget(i, 0, Qt::AlignTop);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto* t = etiqueta(titulo, Tokens::fuente(14, 700), T::titulo);
        t->setObjectName(u"tituloAviso"_s);
        textos->addWidget(t);
        auto* n = etiqueta(nota, Tokens::fuente(12), T::textoCampo);
        n->setObjectName(u"notaAviso"_s);
        textos->addWidget(n);
        fila->addLayout(textos, 1);
        auto* boton = new QPushButton(u"Descartar"_s);
        boton->setObjectName(u"descartarBorrador"_s);
        boton->setCursor(Qt::PointingHandCursor);
        boton->setFont(Tokens::fuente(13, 600));
        boton->setFlat(true);
        boton->setEnabled(!bloqueado);
        boton->setStyleSheet(u"QPushButton { color: "_s + css(T::marca) +
                             u"; background: transparent; border: none; padding: 6px 10px; } "
                             u"QPushButton:disabled { color: "_s +
                             css(Tokens::conAlfa(T::marca, 0.4)) + u"; }"_s);
        // The callback runs inside the click of a button that belongs to this card. It must not
        // destroy the card at once, so the function passed by actualizarAviso puts off its work to
        // the next turn of the event loop.
        QObject::connect(boton, &QPushButton::clicked, this,
                         [descartar = std::move(descartar)] { descartar(); });
        fila->addWidget(boton, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // An unfinished send gets the heavier look, with a 1.5 line at 0.45 alpha against a 1 line
        // at 0.2 for a recovered draft. The 0.75 inset below is half of the thicker line, so
        // neither is clipped.
        p.setPen(QPen(Tokens::conAlfa(T::marca, _fuerte ? 0.45 : 0.2), _fuerte ? 1.5 : 1));
        p.setBrush(Tokens::conAlfa(T::marca, _fuerte ? 0.12 : 0.06));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
    }

private:
    bool _fuerte;
};

} // namespace FormularioDinamicoInterno

// --- Archivo elegido ---

std::optional<ArchivoSeleccionado> ArchivoSeleccionado::desdeRuta(const QString& ruta)
{
    // Gives nothing for a folder, a path that doesn't exist or a file without read permission, so
    // whoever holds an ArchivoSeleccionado from here knows the file could be read at that moment.
    const QFileInfo info(ruta);
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    ArchivoSeleccionado a;
    a.nombre = info.fileName();
    a.ruta = info.absoluteFilePath();
    a.tamano = info.size();
    // The extension is what follows the last dot: "informe.final.pdf" gives "pdf". A name without
    // a dot is its own extension, so "LEEME" gives "LEEME", and a name that ends in a dot gives an
    // empty one.
    const auto punto = a.nombre.lastIndexOf(u'.');
    a.extension = punto < 0 ? a.nombre : a.nombre.mid(punto + 1);
    // MatchExtension decides by the name alone and doesn't open the file. A file with the wrong
    // extension therefore gets the type of that extension, and one that isn't recognised gets Qt's
    // generic binary type.
    a.tipoContenido = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
    return a;
}

// --- Formulario ---

FormularioDinamico::FormularioDinamico(const FormularioPublicado& formulario,
                                       FormulariosRepositorio* repositorio, QWidget* padre)
    : QWidget(padre), _repositorio(repositorio), _formulario(formulario), _raiz(new QVBoxLayout(this))
{
    // The column is built before the draft is read, and restoring builds it again if there is
    // something to recover. The candidates load on their own: the draft and the list may be ready
    // in either order, since both ends call _resolverReceptorPendiente.
    setObjectName(u"formularioDinamico"_s);
    setProperty("idFormulario", formulario.id);
    _raiz->setContentsMargins(16, 16, 16, 16);
    _raiz->setSpacing(0);
    connect(&firmaActivaGlobal(), &Notificador::cambiado, this,
            &FormularioDinamico::actualizarDesplazamiento);
    reconstruir();
    if (dosPartes())
        cargarUsuarios();
    _restaurarBorrador();
}

// Only a pending timer leads to a save here, so closing a form that nobody has touched since the
// last save writes nothing.
FormularioDinamico::~FormularioDinamico()
{
    // Un guardado que aún esperaba se hace ahora: cerrar la pantalla no pierde lo último escrito.
    if (_temporizadorBorrador)
        _guardarBorradorAhora(_formulario.id);
    // Un panel de firma que se va con el puntero abajo baja la marca global: este formulario ya no la oye, y
    // deja en paz los desplazables de alrededor.
    disconnect(&firmaActivaGlobal(), nullptr, this, nullptr);
    for (const auto& w : std::as_const(_desplazables))
        if (w)
            w->removeEventFilter(this);
    _limpiarControllers();
}

// The order here matters: save under the old id, empty the state, take the new definition, build,
// and only then look for its draft. With the same id only the definition is swapped; the values
// and the widgets on screen stay, and the new definition shows at the next rebuild.
void FormularioDinamico::setFormulario(const FormularioPublicado& formulario)
{
    if (formulario.id == _formulario.id) {
        _formulario = formulario;
        return;
    }
    // El borrador del formulario que se deja, bajo su id, antes de vaciar lo escrito.
    _guardarBorradorAhora(_formulario.id);
    _horaBorrador.reset();
    _limpiarControllers();
    _interruptores.clear();
    _opciones.clear();
    _archivos.clear();
    _firmas.clear();
    _busqueda.clear();
    _receptor.reset();
    // Un envío que corre sigue con lo suyo (formulario, valores, fila y clave del borrador) y ya no vuelve a
    // esta pantalla: su cuenta de subidas y su bandera se quedan con el formulario que se deja.
    ++_vista;
    // The flag is lowered directly and not through setEnviando, which would re-enable and replace
    // fields of a column that is about to be thrown away. The reconstruir below already builds
    // everything unlocked.
    _enviando = false;
    _adjuntosSubidos.reset();
    _adjuntosTotal.reset();
    _respuestaFallida.reset();
    // Cleared after the save above, because an unresolved receiver is part of the draft of the
    // form that is left.
    _receptorPendiente.clear();
    _formulario = formulario;
    setProperty("idFormulario", formulario.id);
    reconstruir();
    if (dosPartes())
        cargarUsuarios();
    _restaurarBorrador();
}

void FormularioDinamico::_limpiarControllers()
{
    _textos.clear();
}

// --- Borradores ---

void FormularioDinamico::_programarGuardado()
{
    // Aplicar un borrador toca los textos: eso no se vuelve a guardar.
    if (_restaurando)
        return;
    emit cambiado();
    if (_temporizadorBorrador)
        Reloj::actual().cancelar(_temporizadorBorrador);
    _temporizadorBorrador =
        Reloj::actual().programar(std::chrono::milliseconds(esperaGuardadoMs), this, [this] {
            // Zero means that no save is pending. It is set before saving so that
            // _guardarBorradorAhora doesn't try to cancel a timer that has already fired.
            _temporizadorBorrador = 0;
            _guardarBorradorAhora(_formulario.id);
        });
}

// Collects only what a draft can hold, which leaves out files and signatures. It also serves as
// the test for whether the user has begun to fill in the form, so values that amount to nothing
// are skipped.
BorradorLocal FormularioDinamico::_borradorActual() const
{
    BorradorLocal b;
    // Blank texts are dropped, but the others are stored untrimmed, so the user gets back exactly
    // what was typed.
    for (auto it = _textos.cbegin(); it != _textos.cend(); ++it)
        if (!it.value().trimmed().isEmpty())
            b.textos.insert(it.key(), it.value());
    // A switch that is off leaves no entry. Turning one on and off again therefore returns the
    // draft to the same content as before.
    for (auto it = _interruptores.cbegin(); it != _interruptores.cend(); ++it)
        if (it.value())
            b.interruptores.insert(it.key(), true);
    for (auto it = _opciones.cbegin(); it != _opciones.cend(); ++it)
        b.desplegables.insert(it.key(), it.value());
    // The receiver that has been chosen goes first. If the candidates have not arrived yet, the id
    // still waiting is kept, so a save made in the meantime doesn't lose the receiver of the
    // recovered draft.
    if (_receptor)
        b.receptorId = _receptor->id;
    else if (!_receptorPendiente.isEmpty())
        b.receptorId = _receptorPendiente;
    b.respuestaIdFallida = _respuestaFallida;
    return b;
}

// The id says where to save, but the values always come from the current maps. The caller has to
// call this while they still belong to that form, as setFormulario does before it clears them.
void FormularioDinamico::_guardarBorradorAhora(const QString& formularioId)
{
    if (_temporizadorBorrador) {
        Reloj::actual().cancelar(_temporizadorBorrador);
        _temporizadorBorrador = 0;
    }
    // Drafts are kept per user. Without a user id nothing is written, though the pending timer has
    // been cancelled all the same.
    const QString usuario = usuarioId();
    if (!usuario.isEmpty())
        BorradoresFormulario::guardar(usuario, formularioId, _borradorActual());
}

void FormularioDinamico::_restaurarBorrador()
{
    const QString usuario = usuarioId();
    if (usuario.isEmpty())
        return;
    const QString id = _formulario.id;
    const auto borrador = BorradoresFormulario::leer(usuario, id);
    // Quien ya empezó a escribir se queda con lo suyo.
    if (!borrador || _formulario.id != id || !_borradorActual().vacio())
        return;
    // The pointers aim inside _formulario, so the table is only valid while the definition isn't
    // replaced. It is used up within this method.
    QHash<QString, const ElementoPublicado*> elementos;
    for (const auto& s : _formulario.secciones)
        for (const auto& e : s.elementos)
            elementos.insert(e.id, &e);
    // From here until the end, _programarGuardado does nothing. What comes from the draft isn't
    // announced as a change and doesn't start a new save.
    _restaurando = true;
    // Values whose element is no longer in the form are dropped, since no field would show them or
    // let the user remove them.
    for (auto it = borrador->textos.cbegin(); it != borrador->textos.cend(); ++it)
        if (elementos.contains(it.key()))
            _textos.insert(it.key(), it.value());
    for (auto it = borrador->interruptores.cbegin(); it != borrador->interruptores.cend(); ++it)
        if (elementos.contains(it.key()))
            _interruptores.insert(it.key(), it.value());
    for (auto it = borrador->desplegables.cbegin(); it != borrador->desplegables.cend(); ++it) {
        const ElementoPublicado* e = elementos.value(it.key());
        if (!e)
            continue;
        // The same replacement list as in _campoDesplegable, and the two have to agree. A stored
        // choice comes back only if it is still on offer: with "Rojo" in the draft and "Azul" and
        // "Verde" in the form, the field stays unselected.
        const QStringList opciones = e->opciones.isEmpty() ? QStringList{u"Opción"_s} : e->opciones;
        if (opciones.contains(it.value()))
            _opciones.insert(it.key(), it.value());
    }
    // With this id back in place the button offers to retry and the notice speaks of the
    // unfinished send, even after the program has been closed and opened again.
    _respuestaFallida = borrador->respuestaIdFallida;
    _receptorPendiente = borrador->receptorId.value_or(QString());
    // A draft without a saved time counts as saved right now. The value must not stay empty,
    // because actualizarAviso uses it to decide whether there is a notice to show.
    _horaBorrador = borrador->guardadoEn.value_or(Reloj::actual().ahora());
    ++_contadorRestauracion;
    // Comes after the maps are filled, because the fields take their starting value from them when
    // they are created.
    reconstruir();
    _resolverReceptorPendiente();
    _restaurando = false;
}

// Empties the values but doesn't touch the widgets, the notice or the stored draft. The caller
// rebuilds the column if the screen has to show it.
void FormularioDinamico::_limpiarValores()
{
    // The texts keep their keys with an empty value, unlike the other maps, which lose their
    // entries. The draft skips empty texts, so both count as nothing written.
    for (auto it = _textos.begin(); it != _textos.end(); ++it)
        it.value().clear();
    _interruptores.clear();
    _opciones.clear();
    _archivos.clear();
    _firmas.clear();
    _receptor.reset();
    _busqueda.clear();
}

// The pending save is cancelled first; otherwise it could fire after the deletion and write to the
// same draft again.
void FormularioDinamico::_descartarBorrador()
{
    if (_temporizadorBorrador) {
        Reloj::actual().cancelar(_temporizadorBorrador);
        _temporizadorBorrador = 0;
    }
    _limpiarValores();
    _respuestaFallida.reset();
    _receptorPendiente.clear();
    _horaBorrador.reset();
    ++_contadorRestauracion;
    reconstruir();
    const QString usuario = usuarioId();
    if (!usuario.isEmpty())
        BorradoresFormulario::borrar(usuario, _formulario.id);
}

// The maps are copied as they are at this moment. What the user changes later doesn't reach the
// value that was returned.
EnvioFormulario::Valores FormularioDinamico::valores() const
{
    EnvioFormulario::Valores v;
    v.textos = _textos;
    v.interruptores = _interruptores;
    v.opciones = _opciones;
    v.archivos = _archivos;
    v.firmas = _firmas;
    return v;
}

void FormularioDinamico::setTexto(const QString& id, const QString& texto)
{
    // The contains check tells a missing text from an empty one: value() gives an empty string in
    // both cases. Setting "" on an id without an entry therefore still creates it, while repeating
    // a stored text does nothing and schedules no save.
    if (_textos.value(id) == texto && _textos.contains(id))
        return;
    // Stored before the widget is touched. The textChanged handler of the multi-line box compares
    // against the map, finds the same text and stops there, so this change isn't processed twice.
    _textos.insert(id, texto);
    if (QWidget* w = _entradas.value(id)) {
        // setText doesn't emit textEdited, so the typing handler of a plain text field stays quiet
        // here. The date and time boxes listen to textChanged instead and do take note. Comparing
        // first avoids moving the cursor for nothing.
        if (auto* linea = qobject_cast<QLineEdit*>(w); linea && linea->text() != texto) {
            linea->setText(texto);
            linea->deselect();
        } else if (auto* varias = qobject_cast<QPlainTextEdit*>(w);
                   varias && varias->toPlainText() != texto) {
            varias->setPlainText(texto);
        }
    }
    _programarGuardado();
}

// No value means that nothing has been chosen, and is kept apart from a chosen option whose text
// is empty.
std::optional<QString> FormularioDinamico::opcion(const QString& id) const
{
    const auto it = _opciones.constFind(id);
    if (it == _opciones.constEnd())
        return std::nullopt;
    return *it;
}

// Empty when there is no repository. The draft methods take that as the sign to neither read,
// write nor delete.
QString FormularioDinamico::usuarioId() const
{
    return _repositorio ? _repositorio->usuarioId() : QString();
}

// The search covers the current column only, so a field from a column already replaced never
// appears. The result isn't always a CampoValidado: informative blocks carry the same name prefix,
// so know the type of the element before casting.
QWidget* FormularioDinamico::campo(const QString& id) const
{
    return _columna ? _columna->findChild<QWidget*>(u"campo_"_s + id) : nullptr;
}

// Null both when the id isn't on screen and when its field has no signature pad.
CampoFirma* FormularioDinamico::padFirma(const QString& id) const
{
    QWidget* c = campo(id);
    return c ? c->findChild<CampoFirma*>() : nullptr;
}

// Builds the whole column again from _formulario and the value maps. Whoever changes one of them
// in bulk does it first and then calls here; pointers to the old fields are no good afterwards.
void FormularioDinamico::reconstruir()
{
    using namespace FormularioDinamicoInterno;
    // El aviso sigue (con su tarjeta y su animación) en la columna nueva, visible u oculto como estaba.
    bool avisoOculto = true;
    if (_columna) {
        if (_aviso) {
            avisoOculto = _aviso->isHidden();
            // Taken out before the old column is deleted, because a widget takes its children with
            // it when it dies.
            _aviso->setParent(nullptr);
        }
        // Fuera al momento y borrada después: quien llama puede ser una de sus entradas.
        _columna->hide();
        _columna->setParent(nullptr);
        _columna->deleteLater();
    }
    // These lists point at widgets of the old column. They are emptied before building so that no
    // validation or lock reaches a field that is on its way out.
    _campos.clear();
    _entradas.clear();
    _selector = nullptr;
    // A form without sections gets no button, so it stays null there and actualizarBoton leaves at
    // once.
    _botonEnviar = nullptr;
    _columna = new QWidget(this);
    _columna->setObjectName(u"columnaFormulario"_s);
    auto* columna = new QVBoxLayout(_columna);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    _raiz->addWidget(_columna);
    if (!_aviso)
        _aviso = new MarcoAviso;
    columna->addWidget(_aviso);
    // Changing the parent hides a widget, so the earlier state has to be put back by hand. A
    // notice created just now starts hidden, since avisoOculto begins as true.
    _aviso->setVisible(!avisoOculto);
    actualizarAviso();
    if (_formulario.secciones.isEmpty()) {
        columna->addWidget(new TarjetaVacia);
        columna->addStretch(1);
        actualizarDesplazamiento();
        return;
    }
    if (dosPartes()) {
        // The receiver is validated like one more field, under the fixed id "receptor", which
        // elegirReceptor uses to find it. It is built first, so it also goes first when the form
        // is validated.
        auto* campo = new CampoValidado(
            u"receptor"_s, [this] { return _receptor ? QString() : u"Debes seleccionar un receptor"_s; },
            true);
        _selector = new SelectorReceptor(this);
        campo->columna()->addWidget(_selector);
        connect(campo, &CampoValidado::errorCambiado, _selector.data(), &SelectorReceptor::setConError);
        _campos << campo;
        columna->addWidget(campo);
        columna->addSpacing(14);
    }
    for (const SeccionPublicada& s : _formulario.secciones) {
        columna->addWidget(_seccion(s));
        columna->addSpacing(14);
    }
    _botonEnviar = new QPushButton;
    _botonEnviar->setObjectName(u"enviarFormulario"_s);
    _botonEnviar->setFixedHeight(altoBoton);
    _botonEnviar->setCursor(Qt::PointingHandCursor);
    _botonEnviar->setFont(Tokens::fuente(15, 600));
    connect(_botonEnviar, &QPushButton::clicked, this, &FormularioDinamico::alEnviar);
    columna->addWidget(_botonEnviar);
    columna->addStretch(1);
    actualizarBoton();
    // The multi-line boxes scroll too and have just been created. If a signature is being drawn,
    // they have to be held as well.
    actualizarDesplazamiento();
}

QWidget* FormularioDinamico::_seccion(const SeccionPublicada& s)
{
    using namespace FormularioDinamicoInterno;
    QList<QWidget*> hijos;
    if (!s.descripcion.trimmed().isEmpty()) {
        auto* d = etiqueta(s.descripcion.trimmed(), Tokens::fuente(13), T::textoCampo);
        d->setObjectName(u"descripcionSeccion"_s);
        d->setContentsMargins(0, 0, 0, 12);
        hijos << d;
    }
    for (const ElementoPublicado& e : s.elementos) {
        QWidget* w = _campoElemento(e);
        // Each field has a wrapper of its own with a vertical layout. reemplazarCampo relies on
        // this to change one field in its place without touching the rest of the section.
        auto* envoltorio = new QWidget;
        auto* l = new QVBoxLayout(envoltorio);
        l->setContentsMargins(0, 0, 0, 12);
        l->addWidget(w);
        hijos << envoltorio;
    }
    // The section colour is passed on only if the form sets one; otherwise the empty optional
    // leaves the choice to StFormSection.
    auto* seccion = new StFormSection(s.titulo, s.icono.value_or(vistaAgenda), hijos,
                                      s.colorCabecera ? std::optional<QRgb>(*s.colorCabecera) : std::nullopt);
    seccion->setObjectName(u"seccion_"_s + s.id);
    return seccion;
}

QWidget* FormularioDinamico::_campoElemento(const ElementoPublicado& e)
{
    // This goes before the types: in a two-part form, an element that belongs to the receiver
    // shows the waiting box whatever its type. Informative blocks are the exception, as there is
    // nothing to fill in and the sender can read them too.
    if (dosPartes() && e.rellenaPor == u"receptor"_s && e.tipo != u"bloqueInformativo"_s)
        return _campoReceptor(e);
    if (e.tipo == u"fecha"_s)
        return _campoFechaHora(e, true);
    if (e.tipo == u"switchCampo"_s)
        return _campoSwitch(e);
    if (e.tipo == u"archivo"_s)
        return _campoArchivo(e);
    if (e.tipo == u"desplegable"_s)
        return _campoDesplegable(e);
    if (e.tipo == u"bloqueInformativo"_s)
        return _bloqueInformativo(e);
    if (e.tipo == u"descripcion"_s)
        return _campoDescripcion(e);
    if (e.tipo == u"hora"_s)
        return _campoFechaHora(e, false);
    if (e.tipo == u"firma"_s)
        return _campoFirma(e);
    return _campoTexto(e); // "texto", "telefono" y cualquier otro
}

QWidget* FormularioDinamico::_campoReceptor(const ElementoPublicado& e)
{
    return new FormularioDinamicoInterno::CajaReceptor(e);
}

QWidget* FormularioDinamico::_campoTexto(const ElementoPublicado& e)
{
    using namespace FormularioDinamicoInterno;
    const bool esTelefono = e.tipo == u"telefono"_s;
    const QString id = e.id;
    // The element is captured by value. The validator lives as long as the field, and a reference
    // would be left hanging when setFormulario replaces the definition.
    auto* campo = new CampoValidado(
        id, [this, e] { return validarObligatorio(e, texto(e.id)); }, true);
    campo->columna()->addWidget(tituloCampo(e, false));
    auto* caja = new QLineEdit;
    caja->setObjectName(u"entrada"_s);
    caja->setText(_textos.value(id));
    caja->setPlaceholderText(e.ayuda);
    caja->addAction(iconoDe(e.icono.value_or(esTelefono ? telefono : textoCorto), 20, T::acento),
                    QLineEdit::LeadingPosition);
    caja->setInputMethodHints(esTelefono ? Qt::ImhDialableCharactersOnly : Qt::ImhNone);
    caja->setStyleSheet(estiloEntrada("QLineEdit", false));
    caja->setEnabled(!_enviando);
    campo->columna()->addWidget(caja);
    // textEdited fires only when the user types, not on setText, so setTexto can fill the box
    // without passing through here and saves on its own.
    connect(caja, &QLineEdit::textEdited, this, [this, id, campo](const QString& t) {
        _textos.insert(id, t);
        campo->tocado();
        _programarGuardado();
    });
    connect(caja, &QLineEdit::returnPressed, caja, [caja] {
        // Intro pasa a la entrada siguiente.
        for (QWidget* w = caja->nextInFocusChain(); w && w != caja; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    });
    // The sheet is built again in full for each state, since the error colour appears in both the
    // normal and the focused border.
    connect(campo, &CampoValidado::errorCambiado, caja,
            [caja](bool conError) { caja->setStyleSheet(estiloEntrada("QLineEdit", conError)); });
    _entradas.insert(id, caja);
    _campos << campo;
    return campo;
}

QWidget* FormularioDinamico::_campoDescripcion(const ElementoPublicado& e)
{
    using namespace FormularioDinamicoInterno;
    const QString id = e.id;
    auto* campo = new CampoValidado(
        id, [this, e] { return validarObligatorio(e, texto(e.id)); }, true);
    auto* cabecera = new QHBoxLayout;
    auto* icono = new QLabel(QString(QChar(e.icono.value_or(notas).codigo())));
    icono->setFont(e.icono.value_or(notas).fuenteIcono(20));
    icono->setStyleSheet(u"color: "_s + css(T::acento) + u"; background: transparent;"_s);
    cabecera->addWidget(icono);
    cabecera->addWidget(tituloCampo(e, false), 1);
    campo->columna()->addLayout(cabecera);
    auto* caja = new QPlainTextEdit;
    caja->setObjectName(u"entrada"_s);
    caja->setPlainText(_textos.value(id));
    caja->setPlaceholderText(e.ayuda);
    // Tab moves on to the next field, as in the single-line boxes, and is not written into the
    // text.
    caja->setTabChangesFocus(true);
    caja->setStyleSheet(estiloEntrada("QPlainTextEdit", false));
    caja->setEnabled(!_enviando);
    ajustarAlto(caja);
    campo->columna()->addWidget(caja);
    // QPlainTextEdit has no signal for user edits alone, so this one also fires on setPlainText.
    // The height is adjusted in both cases; the comparison with the map then leaves only real
    // edits to be stored and saved.
    connect(caja, &QPlainTextEdit::textChanged, this, [this, id, campo, caja] {
        ajustarAlto(caja);
        if (_textos.value(id) == caja->toPlainText())
            return;
        _textos.insert(id, caja->toPlainText());
        campo->tocado();
        _programarGuardado();
    });
    connect(campo, &CampoValidado::errorCambiado, caja,
            [caja](bool conError) { caja->setStyleSheet(estiloEntrada("QPlainTextEdit", conError)); });
    _entradas.insert(id, caja);
    _campos << campo;
    return campo;
}

QWidget* FormularioDinamico::_campoFechaHora(const ElementoPublicado& e, bool esFecha)
{
    using namespace FormularioDinamicoInterno;
    const QString id = e.id;
    auto* campo = new CampoValidado(
        id, [this, e] { return validarObligatorio(e, texto(e.id)); }, true);
    campo->columna()->addWidget(tituloCampo(e, false));
    auto* caja = new QLineEdit;
    caja->setObjectName(u"entrada"_s);
    // Nothing can be typed here, so the text always has the format of TextoFechaHora. It arrives
    // through setTexto, which is also what schedules the save.
    caja->setReadOnly(true);
    caja->setCursor(Qt::PointingHandCursor);
    caja->setText(_textos.value(id));
    caja->setPlaceholderText(!e.ayuda.isEmpty() ? e.ayuda
                             : esFecha          ? u"Seleccionar fecha"_s
                                                : u"Seleccionar hora"_s);
    caja->addAction(iconoDe(e.icono.value_or(esFecha ? calendario : reloj), 20, T::acento),
                    QLineEdit::LeadingPosition);
    auto* abrir = caja->addAction(iconoDe(flechaAbajo, 20, T::textoCampo), QLineEdit::TrailingPosition);
    caja->setStyleSheet(estiloEntrada("QLineEdit", false));
    caja->setEnabled(!_enviando);
    // eventFilter recognises the box by these properties: idElemento says that it is one of these
    // and whose value it holds, and esFecha which of the two selectors to open.
    caja->setProperty("esFecha", esFecha);
    caja->setProperty("idElemento", id);
    caja->installEventFilter(this);
    campo->columna()->addWidget(caja);
    // The arrow is a small button inside the box and receives its own clicks, which the filter
    // installed on the box doesn't see. Hence this second way to open the selector.
    connect(abrir, &QAction::triggered, this, [this, id, esFecha, caja] {
        if (esFecha)
            _seleccionarFecha(id, caja);
        else
            _seleccionarHora(id, caja);
    });
    // textChanged and not textEdited, because here the text is always set by code.
    connect(caja, &QLineEdit::textChanged, campo, [campo] { campo->tocado(); });
    connect(campo, &CampoValidado::errorCambiado, caja,
            [caja](bool conError) { caja->setStyleSheet(estiloEntrada("QLineEdit", conError)); });
    _entradas.insert(id, caja);
    _campos << campo;
    return campo;
}

void FormularioDinamico::_seleccionarFecha(const QString& id, QWidget* ancla)
{
    // Besides the disabled box, the method itself refuses to open while a send runs, whichever way
    // the call came.
    if (_enviando)
        return;
    QPointer<FormularioDinamico> vivo(this);
    // The instant is turned to local time before taking the day: 23:30 UTC is already 01:30 of the
    // next day at UTC+2, and the date would otherwise be one behind.
    auto* selector = new SelectorFecha(
        Reloj::actual().ahora().toLocalTime().date(),
        [vivo, id](QDate d) {
            if (vivo)
                vivo->setTexto(id, TextoFechaHora::deFecha(d));
        },
        this);
    selector->abrirBajo(ancla ? ancla : this);
}

void FormularioDinamico::_seleccionarHora(const QString& id, QWidget* ancla)
{
    if (_enviando)
        return;
    // The callback keeps a guarded pointer and not this, so a choice that arrives when the form is
    // gone is ignored.
    QPointer<FormularioDinamico> vivo(this);
    auto* selector = new SelectorHora(
        Reloj::actual().ahora().toLocalTime().time(),
        [vivo, id](QTime h) {
            if (vivo)
                vivo->setTexto(id, TextoFechaHora::deHora(h));
        },
        this);
    selector->abrirBajo(ancla ? ancla : this);
}

QWidget* FormularioDinamico::_campoSwitch(const ElementoPublicado& e)
{
    using namespace FormularioDinamicoInterno;
    const QString id = e.id;
    auto* campo = new CampoValidado(
        id, [this, e] { return e.obligatorio && !interruptor(e.id) ? u"Campo obligatorio"_s : QString(); },
        false);
    auto* fila = new FilaInterruptor(
        e, interruptor(id), [this] { return _enviando; },
        [this, id, campo](bool valor) {
            _interruptores.insert(id, valor);
            campo->tocado();
            _programarGuardado();
        });
    campo->columna()->addWidget(fila);
    connect(campo, &CampoValidado::errorCambiado, fila,
            [fila](bool conError) { fila->setConError(conError); });
    _entradas.insert(id, fila);
    _campos << campo;
    return campo;
}

QWidget* FormularioDinamico::_campoDesplegable(const ElementoPublicado& e)
{
    using namespace FormularioDinamicoInterno;
    const QString id = e.id;
    auto* campo = new CampoValidado(
        id, [this, e] { return validarObligatorio(e, opcion(e.id).value_or(QString())); }, true);
    campo->columna()->addWidget(tituloCampo(e, false));
    auto* lista = new DesplegableFormulario;
    lista->setObjectName(u"entrada"_s);
    lista->setCursor(Qt::PointingHandCursor);
    // A drop-down published without options still offers one, so the field can be answered.
    // _restaurarBorrador applies the same replacement when it checks a stored choice.
    const QStringList opciones = e.opciones.isEmpty() ? QStringList{u"Opción"_s} : e.opciones;
    // El punto de acento delante de cada opción.
    QPixmap punto(16, 16);
    // 16 real pixels at ratio 2 are 8 logical ones; the dot takes 6 and leaves 1 on each side.
    punto.setDevicePixelRatio(2);
    punto.fill(Qt::transparent);
    {
        // The block makes the painter end before the pixmap is copied into the icons.
        QPainter p(&punto);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::acento));
        p.drawEllipse(QRectF(1, 1, 6, 6));
    }
    for (const QString& o : opciones)
        lista->addItem(QIcon(punto), o);
    lista->setPlaceholderText(!e.ayuda.isEmpty() ? e.ayuda : u"Selecciona una opción"_s);
    const auto actual = opcion(id);
    // With no choice, or with one that isn't in the list, the index is -1 and the box shows its
    // placeholder, so the first option never looks chosen when nobody has picked it.
    lista->setCurrentIndex(actual ? static_cast<int>(opciones.indexOf(*actual)) : -1);
    lista->setEnabled(!_enviando);
    const auto estilo = [](bool conError) -> QString {
        const QString borde = conError ? css(T::error) : css(Tokens::conAlfa(T::negro, 0.15));
        return u"QComboBox { background: "_s + css(T::fondoCampo) + u"; border: 1px solid "_s + borde +
               u"; border-radius: 12px; padding: 10px 12px; font-size: 14px; color: "_s + css(T::titulo) +
               u"; } QComboBox:focus { border: 2px solid "_s + (conError ? css(T::error) : css(T::acento)) +
               u"; } QComboBox::drop-down { border: none; width: 34px; }"
               u" QComboBox::down-arrow { image: none; }"
               u" QComboBox QAbstractItemView { background: "_s +
               css(T::blanco) + u"; }"_s;
    };
    lista->setStyleSheet(estilo(false));
    auto* fila = new QHBoxLayout;
    fila->setSpacing(8);
    auto* icono = new QLabel(QString(QChar(e.icono.value_or(circuloDesplegable).codigo())));
    icono->setFont(e.icono.value_or(circuloDesplegable).fuenteIcono(20));
    icono->setStyleSheet(u"color: "_s + css(T::acento) + u"; background: transparent;"_s);
    fila->addWidget(icono);
    fila->addWidget(lista, 1);
    campo->columna()->addLayout(fila);
    // activated responds to the user's choice and not to a setCurrentIndex from code, so showing a
    // stored value doesn't count as a change.
    connect(lista, &QComboBox::activated, this, [this, id, campo, lista](int i) {
        if (i < 0)
            return;
        _opciones.insert(id, lista->itemText(i));
        campo->tocado();
        _programarGuardado();
    });
    connect(campo, &CampoValidado::errorCambiado, lista,
            [lista, estilo](bool conError) { lista->setStyleSheet(estilo(conError)); });
    _entradas.insert(id, lista);
    _campos << campo;
    return campo;
}

// The rows, the button text and the lock are fixed when the field is created. Any change to the
// list or to the sending state needs reemplazarCampo to show it.
QWidget* FormularioDinamico::_campoArchivo(const ElementoPublicado& e)
{
    using namespace FormularioDinamicoInterno;
    const QString id = e.id;
    auto* campo = new CampoValidado(
        id,
        [this, e] { return e.obligatorio && archivos(e.id).isEmpty() ? u"Campo obligatorio"_s : QString(); },
        false);
    campo->columna()->addWidget(tituloCampo(e, true));
    if (!e.ayuda.isEmpty())
        campo->columna()->addWidget(etiqueta(e.ayuda, Tokens::fuente(12), T::textoCampo));
    const QList<ArchivoSeleccionado> lista = archivos(id);
    for (int i = 0; i < lista.size(); ++i) {
        auto* fila = new QWidget;
        fila->setObjectName(u"archivoElegido"_s);
        auto* l = new QHBoxLayout(fila);
        l->setContentsMargins(8, 2, 2, 2);
        auto* icono = new QLabel(QString(QChar(archivo.codigo())));
        icono->setFont(archivo.fuenteIcono(18));
        icono->setStyleSheet(u"color: "_s + css(T::textoCampo) + u"; background: transparent;"_s);
        l->addWidget(icono);
        auto* nombre = etiqueta(lista[i].nombre, Tokens::fuente(13), T::titulo);
        // File names stay on one line, unlike the other labels.
        nombre->setWordWrap(false);
        nombre->setObjectName(u"nombreArchivo"_s);
        l->addWidget(nombre, 1);
        // During a send there is no button to remove files, so the list on screen can't be
        // shortened while it is being sent.
        if (!_enviando) {
            auto* quitar = new QToolButton;
            quitar->setObjectName(u"quitarArchivo"_s);
            quitar->setIcon(iconoDe(cerrar, 16, T::textoCampo));
            quitar->setAutoRaise(true);
            quitar->setCursor(Qt::PointingHandCursor);
            l->addWidget(quitar);
            connect(quitar, &QToolButton::clicked, this, [this, id, i] {
                auto lista = _archivos.value(id);
                if (i < lista.size())
                    lista.removeAt(i);
                _archivos.insert(id, lista);
                // La lista se vuelve a pintar sin la fila (que se va con la llamada).
                QMetaObject::invokeMethod(
                    this, [this, id] { reemplazarCampo(id); }, Qt::QueuedConnection);
            });
        }
        campo->columna()->addWidget(fila);
    }
    auto* boton = new QPushButton(lista.isEmpty() ? u"Seleccionar archivos"_s : u"Añadir más archivos"_s);
    boton->setObjectName(u"elegirArchivos"_s);
    boton->setIcon(iconoDe(clip, 18, T::acento));
    boton->setCursor(Qt::PointingHandCursor);
    boton->setEnabled(!_enviando);
    boton->setStyleSheet(u"QPushButton { color: "_s + css(T::acento) +
                         u"; background: transparent; border: 1px solid "_s +
                         css(Tokens::conAlfa(T::acento, 0.5)) +
                         u"; border-radius: 10px; padding: 8px 14px; font-size: 13px; font-weight: 600; }"_s);
    campo->columna()->addWidget(boton, 0, Qt::AlignLeft);
    if (!lista.isEmpty()) {
        // The wording follows the number: 1 gives "1 archivo seleccionado" and 3 gives "3 archivos
        // seleccionados".
        const auto n = lista.size();
        auto* cuenta = etiqueta(QString::number(n) + (n == 1 ? u" archivo"_s : u" archivos"_s) +
                                    (n == 1 ? u" seleccionado"_s : u" seleccionados"_s),
                                Tokens::fuente(12), T::textoCampo);
        cuenta->setObjectName(u"cuentaArchivos"_s);
        campo->columna()->addWidget(cuenta);
    }
    connect(boton, &QPushButton::clicked, this, [this, id] { _seleccionarArchivos(id); });
    // It goes into _campos to be validated but not into _entradas: setEnviando doesn't disable
    // this field, it creates it again.
    _campos << campo;
    return campo;
}

void FormularioDinamico::_seleccionarArchivos(const QString& id)
{
    // _dialogo keeps a second dialog from opening over one that is already up, and during a send
    // none opens at all.
    if (_enviando || _dialogo)
        return;
    auto* dialogo = new QFileDialog(window(), u"Seleccionar archivos"_s,
                                    DialogoArchivos::carpetaInicial(DialogoArchivos::Clase::Documento));
    dialogo->setObjectName(u"dialogoArchivos"_s);
    dialogo->setFileMode(QFileDialog::ExistingFiles);
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    _dialogo = dialogo;
    QPointer<FormularioDinamico> vivo(this);
    // open() below returns at once, so the choice arrives later through this signal. The folder of
    // the first path is enough to remember, since the files picked together come from the same
    // one.
    connect(dialogo, &QFileDialog::filesSelected, this, [vivo, id](const QStringList& rutas) {
        if (!rutas.isEmpty())
            DialogoArchivos::recordar(DialogoArchivos::Clase::Documento, rutas.first());
        if (vivo)
            vivo->anadirArchivos(id, rutas);
    });
    dialogo->open();
}

// Each path is judged separately: one that is rejected doesn't stop the others. With three paths
// of which one is unreadable and another too large, the third is still added.
void FormularioDinamico::anadirArchivos(const QString& id, const QStringList& rutas)
{
    using namespace FormularioDinamicoInterno;
    QList<ArchivoSeleccionado> nuevos;
    for (const QString& ruta : rutas) {
        const auto archivo = ArchivoSeleccionado::desdeRuta(ruta);
        if (!archivo)
            continue; // lo que no se puede leer no se añade
        // The limit itself is allowed; only a larger file is left out, and the user is told which
        // one. An unreadable file is skipped without a message.
        if (archivo->tamano > tamanoMaximoArchivo) {
            SnackBarUtils::mostrar(this, archivo->nombre + u" supera los 10 MB y no se añadirá."_s,
                                   QString(QChar(aviso.codigo())), QColor::fromRgba(T::avisoArchivo));
            continue;
        }
        nuevos << *archivo;
    }
    // Checked first because the operator [] would create an empty entry for the id even with
    // nothing to add.
    if (!nuevos.isEmpty())
        _archivos[id] += nuevos;
    reemplazarCampo(id);
}

// Only for elements of type archivo, since the replacement is always made by _campoArchivo. If the
// field isn't on screen or isn't in the definition, it returns without changing anything.
void FormularioDinamico::reemplazarCampo(const QString& id)
{
    // El campo de archivos se crea otra vez con su lista, en su sitio.
    QWidget* viejo = campo(id);
    if (!viejo)
        return;
    const ElementoPublicado* elemento = nullptr;
    for (const auto& s : _formulario.secciones)
        for (const auto& e : s.elementos)
            if (e.id == id)
                elemento = &e;
    if (!elemento)
        return;
    auto* envoltorio = viejo->parentWidget();
    auto* l = envoltorio ? qobject_cast<QVBoxLayout*>(envoltorio->layout()) : nullptr;
    if (!l)
        return;
    // The error is noted before the change, because the new field starts without one. It is
    // validated again at the end, so adding the missing file removes the error and an empty list
    // keeps it.
    const bool conError = !static_cast<CampoValidado*>(viejo)->error().isEmpty();
    // Must leave the list before it is deleted, or the next validation would call a dead widget.
    // The new field registers itself at the end of _campos, so the order of that list is not the
    // order on screen.
    _campos.removeAll(static_cast<CampoValidado*>(viejo));
    QWidget* nuevo = _campoArchivo(*elemento);
    // replaceWidget hands back the layout item of the old field and the caller has to delete it.
    // The widget itself isn't deleted with it, so it is retired separately below.
    delete l->replaceWidget(viejo, nuevo);
    viejo->hide();
    viejo->setParent(nullptr);
    // Deleted on the next turn of the loop and not here, since the call may come from something
    // inside the old field.
    viejo->deleteLater();
    if (conError)
        static_cast<CampoValidado*>(nuevo)->validar();
    nuevo->show();
}

QWidget* FormularioDinamico::_bloqueInformativo(const ElementoPublicado& e)
{
    using namespace FormularioDinamicoInterno;
    auto* caja = new CajaBloque(e.fondoBloque);
    // Replaces the name given by the constructor, so campo() can find the block by its id. It
    // joins neither _campos nor _entradas: it has no value to validate or to lock.
    caja->setObjectName(u"campo_"_s + e.id);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(14, 12, 14, 12);
    columna->setSpacing(4);
    columna->addWidget(etiqueta(e.etiqueta, Tokens::fuente(15, 800), T::titulo));
    if (!e.ayuda.isEmpty())
        columna->addWidget(etiqueta(e.ayuda, Tokens::fuente(13), T::titulo));
    return caja;
}

QWidget* FormularioDinamico::_campoFirma(const ElementoPublicado& e)
{
    using namespace FormularioDinamicoInterno;
    const QString id = e.id;
    auto* campo = new CampoValidado(
        id,
        [this, e] {
            return e.obligatorio && firma(e.id).isEmpty() ? u"La firma es obligatoria"_s : QString();
        },
        false);
    campo->columna()->addWidget(tituloCampo(e, true));
    if (!e.ayuda.isEmpty())
        campo->columna()->addWidget(etiqueta(e.ayuda, Tokens::fuente(12), T::textoCampo));
    // The pad hands over the drawing as PNG bytes and reports when it is erased. Neither case
    // schedules a save, because the draft doesn't hold signatures. The last argument is the flag
    // that the pad shares with the form, and its change brings actualizarDesplazamiento into play.
    auto* pad = new CampoFirma(
        [this, id, campo](QByteArray png) {
            _firmas.insert(id, std::move(png));
            campo->tocado();
        },
        [this, id, campo] {
            // Lo borrado deja de ser la firma del formulario.
            _firmas.remove(id);
            campo->tocado();
        },
        altoFirma, &firmaActivaGlobal());
    campo->columna()->addWidget(pad);
    _campos << campo;
    return campo;
}

// --- Receptor ---

QList<UsuarioSelector> FormularioDinamico::candidatosFiltrados() const
{
    // Without a search the whole list goes out. Otherwise the text may appear anywhere in the name
    // or the email, in either case: "ana" finds "Mariana" as well as "ANA".
    if (_busqueda.isEmpty())
        return _candidatos;
    const QString b = _busqueda.toLower();
    QList<UsuarioSelector> r;
    for (const auto& u : _candidatos)
        if (u.nombre.toLower().contains(b) || u.email.toLower().contains(b))
            r << u;
    return r;
}

void FormularioDinamico::setBusqueda(const QString& texto)
{
    // Trimmed before comparing, so a space typed after "ana" changes nothing and the list isn't
    // drawn again.
    const QString b = texto.trimmed();
    if (b == _busqueda)
        return;
    _busqueda = b;
    if (_selector)
        _selector->refrescar();
}

// Works whether or not the candidates are loaded: with the list present it is resolved at once,
// and without it the id waits for cargarUsuarios.
void FormularioDinamico::setReceptorPendiente(const QString& id)
{
    _receptorPendiente = id;
    _resolverReceptorPendiente();
}

void FormularioDinamico::elegirReceptor(const std::optional<UsuarioSelector>& usuario)
{
    _receptor = usuario;
    // Removing the receiver also clears the search, so the full list is offered again. The signals
    // of the box are blocked while it is emptied, because the map and the selector are already
    // brought up to date here.
    if (!usuario) {
        _busqueda.clear();
        if (_selector) {
            const QSignalBlocker bloqueo(_selector->cajaBusqueda());
            _selector->cajaBusqueda()->clear();
        }
    }
    if (_selector)
        _selector->refrescar();
    // The field exists only while a two-part form is on screen, so it is looked up by its id and
    // may not be there.
    if (auto* campo = this->campo(u"receptor"_s))
        static_cast<CampoValidado*>(campo)->tocado();
    _programarGuardado();
}

// One load at a time: a call that arrives while another runs returns at once and makes use of that
// one's result. The selector is refreshed before the wait and after it, so it can follow the flag.
QCoro::Task<> FormularioDinamico::cargarUsuarios()
{
    if (_cargandoCandidatos || !_repositorio)
        co_return;
    _cargandoCandidatos = true;
    if (_selector)
        _selector->refrescar();
    QPointer<FormularioDinamico> vivo(this);
    const auto r = co_await _repositorio->candidatosReceptor();
    // The form may have been destroyed during the wait. This check has to come before any use of a
    // member, the flag included.
    if (!vivo)
        co_return;
    if (!r.ok()) {
        qCDebug(registroFormularioDinamico).noquote() << u"ERROR CARGANDO USUARIOS: "_s + r.error().mensaje;
    } else {
        // The user is taken out of the list, so a form can't be sent to oneself. If the load
        // fails, the list from before stays as it was.
        const QString yo = usuarioId();
        QList<UsuarioSelector> lista;
        for (const auto& u : *r)
            if (u.id != yo)
                lista << u;
        _candidatos = std::move(lista);
        _resolverReceptorPendiente();
    }
    // Lowered after a failure as well as after a success; if it stayed up, no later call would
    // load anything.
    _cargandoCandidatos = false;
    if (_selector)
        _selector->refrescar();
}

// Waits while the list is empty. Once there is one, the id is spent whether it appears or not, so
// a person who is no longer a candidate leaves the form without a receiver. It sets _receptor
// directly and not through elegirReceptor, so a recovered receiver isn't taken for a change by the
// user.
void FormularioDinamico::_resolverReceptorPendiente()
{
    if (_receptorPendiente.isEmpty() || _candidatos.isEmpty())
        return;
    for (const auto& u : _candidatos)
        if (u.id == _receptorPendiente)
            _receptor = u;
    _receptorPendiente.clear();
    if (_selector)
        _selector->refrescar();
}

// --- Envío ---

bool FormularioDinamico::validar()
{
    bool valido = true;
    // The call goes before the && so that each field is validated and shows its own error. Written
    // the other way round, the first failure would cut short the rest and the user would find the
    // errors one by one.
    for (CampoValidado* c : std::as_const(_campos))
        valido = c->validar() && valido;
    return valido;
}

void FormularioDinamico::alEnviar()
{
    _enviarFormulario();
}

void FormularioDinamico::setEnviando(bool enviando)
{
    // Repeating the same state does nothing, which avoids creating the file fields again without
    // need.
    if (enviando == _enviando)
        return;
    _enviando = enviando;
    for (auto it = _entradas.cbegin(); it != _entradas.cend(); ++it)
        if (it.value())
            it.value()->setEnabled(!enviando);
    // Los campos de archivos, con su botón apagado y sin los de quitar.
    QStringList archivos;
    for (const auto& s : _formulario.secciones)
        for (const auto& e : s.elementos)
            if (e.tipo == u"archivo"_s)
                archivos << e.id;
    for (const QString& id : archivos)
        reemplazarCampo(id);
    // The button changes its label, icon and lock with the state, and the notice has to be made
    // again so that "Descartar" follows it.
    actualizarBoton();
    actualizarAviso();
}

// Only changes what is on screen and in memory; the id reaches the stored draft at the next save.
void FormularioDinamico::setRespuestaFallida(const std::optional<QString>& id)
{
    _respuestaFallida = id;
    actualizarBoton();
    actualizarAviso();
}

void FormularioDinamico::actualizarAviso()
{
    using namespace FormularioDinamicoInterno;
    if (!_aviso)
        return;
    // Decides in order of weight: an unfinished send goes before a recovered draft, and with
    // neither there is no notice. A card already on display is removed through poner(nullptr);
    // with no card, the frame is simply hidden.
    if (!_respuestaFallida && !_horaBorrador) {
        if (_aviso->tarjeta())
            _aviso->poner(nullptr);
        else
            _aviso->hide();
        return;
    }
    QPointer<FormularioDinamico> vivo(this);
    const auto descartar = [vivo] {
        // Tras el clic: el aviso se rehace al descartar.
        QTimer::singleShot(0, vivo, [vivo] {
            // Checked again because a send may have started between the click and this turn of the
            // loop, and its values must not be emptied under it.
            if (vivo && !vivo->_enviando)
                vivo->_descartarBorrador();
        });
    };
    QWidget* tarjeta = nullptr;
    if (_respuestaFallida)
        tarjeta = new TarjetaAviso(true, u"El último envío no llegó a completarse"_s,
                                   u"Tus datos siguen aquí. Revisa adjuntos y firmas (no se guardan) y pulsa "
                                   u"\"Reintentar envío\"."_s,
                                   _enviando, descartar);
    else
        tarjeta = new TarjetaAviso(false,
                                   u"Borrador recuperado · "_s + BorradoresFormulario::haceCuanto(
                                                                     *_horaBorrador, Reloj::actual().ahora()),
                                   u"Adjuntos y firmas no se guardan en el borrador: vuelve a añadirlos."_s,
                                   _enviando, descartar);
    _aviso->poner(tarjeta);
}

void FormularioDinamico::setProgresoAdjuntos(std::optional<int> subidos, std::optional<int> total)
{
    _adjuntosSubidos = subidos;
    _adjuntosTotal = total;
    actualizarBoton();
}

QString FormularioDinamico::labelBoton() const
{
    // Sending goes before a failed attempt, and that before the kind of form. Up to one attachment
    // says "Enviando..."; with 3 in total and 1 uploaded it says "Subiendo adjuntos 1/3…". A
    // missing uploaded count reads as 0.
    if (_enviando) {
        if (!_adjuntosTotal || *_adjuntosTotal <= 1)
            return u"Enviando..."_s;
        return u"Subiendo adjuntos "_s + QString::number(_adjuntosSubidos.value_or(0)) + u"/"_s +
               QString::number(*_adjuntosTotal) + u"…"_s;
    }
    if (_respuestaFallida)
        return u"Reintentar envío"_s;
    return dosPartes() ? u"Enviar al receptor"_s : u"Enviar formulario"_s;
}

IconoMaterial FormularioDinamico::iconoBoton() const
{
    using namespace FormularioDinamicoInterno;
    // Doesn't look at the sending state, because actualizarBoton leaves out the icon while a send
    // runs.
    if (_respuestaFallida)
        return refrescar;
    return dosPartes() ? personasAlt : enviarIcono;
}

void FormularioDinamico::actualizarBoton()
{
    using namespace FormularioDinamicoInterno;
    if (!_botonEnviar)
        return;
    // Two-part forms use the collaborative colour, the same one that marks the boxes for the
    // receiver.
    const QRgb color = dosPartes() ? T::colaborativo : T::acento;
    _botonEnviar->setText(labelBoton());
    _botonEnviar->setEnabled(!_enviando);
    _botonEnviar->setIcon(_enviando ? QIcon() : iconoDe(iconoBoton(), 20, T::blanco));
    _botonEnviar->setStyleSheet(
        u"QPushButton { color: "_s + css(T::blanco) + u"; background: "_s + css(color) +
        u"; border: none; border-radius: 12px; } QPushButton:disabled { background: "_s +
        css(Tokens::conAlfa(color, 0.45)) + u"; }"_s);
    // Goes out after the button has its final text and state, so whoever listens and asks for
    // labelBoton or iconoBoton gets the values now on display.
    emit botonCambiado();
}

// --- Desplazamiento mientras se firma ---

void FormularioDinamico::actualizarDesplazamiento()
{
    // Mientras se dibuja una firma no se desplaza nada de lo que rodea o contiene al formulario: la rueda se
    // come y la posición de las barras se mantiene.
    for (const auto& w : std::as_const(_desplazables))
        if (w)
            w->removeEventFilter(this);
    // Everything from the previous call is undone first, whatever the flag says. The method can
    // therefore be called as often as needed, and calling it with the flag down simply releases
    // the scrolling.
    _desplazables.clear();
    _posiciones.clear();
    for (const auto& c : std::as_const(_sujeciones))
        disconnect(c);
    _sujeciones.clear();
    if (!firmaActivaGlobal().valor())
        return;
    // Takes both directions: the scrollable boxes inside the form and each scroll area that
    // contains it, up to the window.
    QList<QAbstractScrollArea*> areas = findChildren<QAbstractScrollArea*>();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* a = qobject_cast<QAbstractScrollArea*>(w))
            areas << a;
    for (QAbstractScrollArea* a : areas) {
        // The wheel may land on the content or on either bar, so all three are watched in each
        // area.
        for (QWidget* w :
             {static_cast<QWidget*>(a->viewport()), static_cast<QWidget*>(a->verticalScrollBar()),
              static_cast<QWidget*>(a->horizontalScrollBar())}) {
            w->installEventFilter(this);
            _desplazables << w;
        }
        QScrollBar* barra = a->verticalScrollBar();
        _posiciones.insert(barra, barra->value());
        // Returns the vertical bar to its place when something other than the wheel moves it. With
        // 120 stored and a jump to 180, it is set to 120; that fires the signal again, the values
        // now match and the chain ends there.
        _sujeciones << connect(barra, &QScrollBar::valueChanged, this, [this, barra] {
            if (firmaActivaGlobal().valor() && _posiciones.contains(barra) &&
                barra->value() != _posiciones.value(barra))
                barra->setValue(_posiciones.value(barra));
        });
    }
}

// Serves two kinds of objects: scroll areas while a signature is drawn, and the date and time
// boxes at all times. Returning true keeps the event from reaching them.
bool FormularioDinamico::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Wheel && firmaActivaGlobal().valor() && _desplazables.contains(objeto))
        return true;
    if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease ||
        evento->type() == QEvent::MouseButtonDblClick) {
        auto* caja = qobject_cast<QLineEdit*>(objeto);
        // The property check tells the date and time boxes from any other QLineEdit that may come
        // through this filter.
        if (caja && caja->property("idElemento").isValid()) {
            // Un toque en la caja de fecha u hora abre su selector al soltar, dentro de la caja.
            auto* raton = static_cast<QMouseEvent*>(evento);
            if (evento->type() == QEvent::MouseButtonRelease && raton->button() == Qt::LeftButton &&
                caja->rect().contains(raton->position().toPoint())) {
                const QString id = caja->property("idElemento").toString();
                if (caja->property("esFecha").toBool())
                    _seleccionarFecha(id, caja);
                else
                    _seleccionarHora(id, caja);
            }
            // Press and double click are swallowed too, not only the release, so the box doesn't
            // start selecting text or placing its cursor.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
