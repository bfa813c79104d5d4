/*
 * Builds the dialogs of an editing session (publication note, overwrite warning, exit question,
 * version history) and offers each as a coroutine that yields the user's answer. The builders in
 * the inner namespace return the dialog's widget and close it through their ContextoDialogoEditor,
 * whose value becomes the result of the co_await. The history opens while its list is still
 * loading: entregar awaits the list and hands it to CuerpoVersiones, where choosing a card
 * refreshes the thumbnail and the count. preguntasDeDialogos gathers all this into the set of
 * callbacks that a session uses to ask and notify.
 */
#include "DialogosSesion.h"

#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Editor/Pantallas/PiezasEleccion.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Dialogos/TokensPantallasEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensSesionEditor.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace DialogosSesionInterno {

inline constexpr IconoMaterial publicar{0xe255};
inline constexpr IconoMaterial historial{0xe889};
inline constexpr IconoMaterial grupo{0xe7ef};
inline constexpr IconoMaterial notaEditar{0xe745};
inline constexpr IconoMaterial restaurar{0xe8b3};
inline constexpr IconoMaterial errorRedondo{0xe001};
inline constexpr IconoMaterial hecho{0xe86c};
inline constexpr IconoMaterial reproducir{0xe037};
inline constexpr IconoMaterial cerrarIcono{0xe5cd};

// Lo que tardan los cambios del historial: el color de una ficha al elegirla y el fundido de la miniatura.
constexpr std::chrono::milliseconds cambioFicha{140};
constexpr std::chrono::milliseconds fundidoMiniatura{200};

// Word wrap is on by default, so a caller that needs a single line, such as the "Actual" mark, has
// to turn it off. The label is created without a parent and the caller must place it.
QLabel* texto(const QString& t, double px, QRgb color, int peso = 400)
{
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    l->setFont(Tokens::fuente(px, peso));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
    return l;
}

// El campo de la nota: de 2 a 3 líneas, Intro empieza otra línea, con el foco al abrirse.
class CampoNota final : public QPlainTextEdit
{
public:
    CampoNota()
    {
        setObjectName(u"campoNotaPublicacion"_s);
        setFont(Tokens::fuente(14));
        setPlaceholderText(u"Añadida la pantalla de la bomba 2"_s);
        setFrameShape(QFrame::NoFrame);
        // Tab moves on to the next control instead of writing a tab character into the note.
        setTabChangesFocus(true);
        const int linea = fontMetrics().lineSpacing();
        // The 12 extra pixels leave room around the text. With a line spacing of 17 the field goes
        // from 2 * 17 + 12 = 46 to 3 * 17 + 12 = 63 pixels high.
        setMinimumHeight(2 * linea + 12);
        setMaximumHeight(3 * linea + 12);
        // The field is not yet inside the dialog while it is being constructed, so the focus is
        // requested on the next pass of the event loop. With this as context, the request is
        // dropped if the field dies first.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
};

// Publicar closes with the trimmed text, which may be empty because the note is optional, while
// Cancelar closes with no value at all.
QWidget* construirNota(ContextoDialogoEditor d)
{
    auto* campo = new CampoNota;
    // The button's action may outlive the field, so it holds a guarded pointer and does nothing
    // once the field is gone.
    QPointer<QPlainTextEdit> vivo(campo);
    // Focus given to the dialog's own widget is passed on to the note field.
    if (d.widget())
        d.widget()->setFocusProxy(campo);
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
    cancelar->setObjectName(u"cancelarNotaPublicacion"_s);
    auto* aceptar = new BotonDialogoPrincipal(
        u"Publicar"_s,
        [d, vivo] {
            if (vivo)
                d.cerrar(vivo->toPlainText().trimmed());
        },
        publicar);
    aceptar->setObjectName(u"publicarNotaPublicacion"_s);
    return new MarcoDialogoEditor(
        {.icono = publicar,
         .titulo = u"Publicar el diagrama"_s,
         .subtitulo = u"Todos los usuarios verán esta versión"_s,
         .contenido = decoracionCampoEditor(campo, u"¿Qué ha cambiado? (opcional)"_s,
                                            u"Añadida la pantalla de la bomba 2"_s),
         .acciones = {cancelar, aceptar},
         .anchoMaximo = 400,
         .peligro = false});
}

// Closes with true to publish over the other person's version and with false to stop. The subtitle
// says who published and when.
QWidget* construirPisar(ContextoDialogoEditor d, const PublicacionAjena& ajena)
{
    auto* cuerpo =
        texto(u"Si publicas ahora, lo tuyo sustituye a lo que publicó y sus cambios dejan de verse (seguirán "
              u"en el historial de versiones, para recuperarlos si hace falta)."_s,
              14, TokensPantallasEditor::mensaje);
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); });
    cancelar->setObjectName(u"cancelarPisar"_s);
    auto* seguir = new BotonDialogoPrincipal(
        u"Publicar igualmente"_s, [d] { d.cerrar(true); }, publicar);
    seguir->setObjectName(u"publicarIgualmente"_s);
    return new MarcoDialogoEditor({.icono = grupo,
                                   .titulo = u"Alguien ha publicado mientras editabas"_s,
                                   .subtitulo = DialogosSesion::subtituloPisar(ajena),
                                   .contenido = cuerpo,
                                   .acciones = {cancelar, seguir},
                                   .anchoMaximo = 460,
                                   .peligro = true});
}

// The closing value is a contract with whoever awaits preguntarSalirEditor: "salir" leaves with
// the draft kept, "publicar" asks for publication, and no value means to go on editing.
QWidget* construirSalir(ContextoDialogoEditor d)
{
    auto* cuerpo =
        texto(u"Tus cambios quedan guardados como borrador: los recuperarás al volver a abrir el editor."_s,
              14, TokensPantallasEditor::mensaje);
    auto* seguir = new BotonDialogoSecundario(u"Seguir editando"_s, [d] { d.cerrar(); });
    seguir->setObjectName(u"seguirEditando"_s);
    auto* salir = new BotonDialogoSecundario(u"Salir sin publicar"_s, [d] { d.cerrar(u"salir"_s); });
    salir->setObjectName(u"salirSinPublicar"_s);
    auto* publicarBoton = new BotonDialogoPrincipal(
        u"Publicar"_s, [d] { d.cerrar(u"publicar"_s); }, publicar);
    publicarBoton->setObjectName(u"publicarAlSalir"_s);
    return new MarcoDialogoEditor({.icono = notaEditar,
                                   .titulo = u"Cambios sin publicar"_s,
                                   .subtitulo = u"Los usuarios siguen viendo la versión anterior"_s,
                                   .contenido = cuerpo,
                                   .acciones = {seguir, salir, publicarBoton},
                                   .anchoMaximo = 520,
                                   .peligro = false});
}

// Una versión de la lista: fecha, "Actual" en la primera, autor y nota; se elige con un clic. Sus colores
// pasan de los de sin elegir a los de elegida (y al revés) en 140 ms.
class FichaVersion final : public QWidget
{
public:
    FichaVersion(const VersionDiagrama& v, bool actual, std::function<void()> alElegir)
        : _alElegir(std::move(alElegir)), _eleccion(new Animacion(cambioFicha, this))
    {
        setCursor(Qt::PointingHandCursor);
        // The card has no colour state of its own: each step of the animation requests a repaint
        // and paintEvent reads the current value.
        QObject::connect(_eleccion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(10, 10, 10, 10);
        columna->setSpacing(3);
        auto* fila = new QHBoxLayout;
        fila->setSpacing(6);
        // The locale is fixed, so month names come out in Spanish like the rest of the dialog,
        // whatever the system's language.
        const QLocale es(QLocale::Spanish, QLocale::Spain);
        fila->addWidget(
            texto(es.toString(v.publicadoEn, u"d MMM yyyy '·' HH:mm"_s), 13, TokensSesionEditor::texto, 600));
        if (actual) {
            auto* marca = texto(u"Actual"_s, 10.5, TokensSesionEditor::exito, 600);
            marca->setObjectName(u"marcaActual"_s);
            marca->setWordWrap(false);
            marca->setAutoFillBackground(true);
            QPalette p = marca->palette();
            p.setColor(QPalette::Window, QColor::fromRgba(TokensSesionEditor::fondoActual));
            marca->setPalette(p);
            marca->setContentsMargins(6, 1, 6, 1);
            fila->addWidget(marca);
        }
        fila->addStretch();
        columna->addLayout(fila);
        if (!v.autor.isEmpty())
            columna->addWidget(texto(v.autor, 11.5, TokensSesionEditor::gris));
        if (!v.nota.isEmpty()) {
            auto* nota = texto(v.nota, 12, TokensSesionEditor::texto);
            // A long note is cut at two lines to keep the cards short: with a line spacing of 15
            // the limit is 2 * 15 + 2 = 32 pixels.
            nota->setMaximumHeight(2 * nota->fontMetrics().lineSpacing() + 2);
            columna->addWidget(nota);
        }
    }

    // La primera vez (al abrirse el historial), y con «Reducir movimiento», sin transición.
    void elegida(bool si)
    {
        // CuerpoVersiones::elegir tells every card its state on each choice, so cards that do not
        // change must leave here without starting a transition.
        if (si == _elegida)
            return;
        _elegida = si;
        // Jumping straight to the final value covers the first selection. The explicit update
        // makes sure the card is repainted in its new state.
        if (!_mostrada || Movimiento::instancia().animacionesDesactivadas()) {
            _eleccion->setValor(si ? 1.0 : 0.0);
            update();
        } else if (si) {
            _eleccion->adelante();
        } else {
            _eleccion->atras();
        }
    }
    // To be called after the initial selection has been applied; from then on, changes of
    // selection are animated.
    void mostrada() { _mostrada = true; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel of inset centres the 1-pixel border on whole pixels and keeps it from being
        // clipped at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double t = _eleccion->valor();
        const QRgb acento = TokensSesionEditor::acento;
        // Both colours follow the same progress: halfway, with t = 0.5, the background has an
        // alpha of 0.04 and the border is an even mix of its two ends.
        const QColor fondo = Tokens::conAlfa(acento, 0.08 * t);
        const QColor borde =
            Tokens::mezclar(TokensSesionEditor::bordeVersion, Tokens::conAlfa(acento, 0.5).rgba(), t);
        p.setBrush(fondo);
        p.setPen(QPen(borde, 1));
        p.drawRoundedRect(r, 10, 10);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The choice is made on release and only inside the card, so pressing and then dragging
        // out of it cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _alElegir)
            _alElegir();
    }

private:
    std::function<void()> _alElegir;
    // 0 sin elegir, 1 elegida; lineal.
    Animacion* _eleccion;
    bool _elegida = false;
    bool _mostrada = false;
};

// La caja 16:9 con la pantalla de inicio de la versión elegida; al cambiar de versión, la miniatura
// anterior se funde en la nueva en 200 ms.
class MiniaturaVersion final : public QWidget
{
public:
    MiniaturaVersion() : _fundido(new Animacion(fundidoMiniatura, this))
    {
        QObject::connect(_fundido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        // Once the fade is over the previous layer is dropped, which frees its image and makes
        // paintEvent draw the current one at full opacity.
        QObject::connect(_fundido, &Animacion::terminada, this, [this] {
            _anterior.reset();
            update();
        });
    }

    // Shows the initial screen of the document. With fundir the current layer becomes the previous
    // one, as long as the widget is visible and animations are on; otherwise the change is
    // immediate. A change in the middle of a fade starts a new one from the version chosen last
    // and discards the older layer.
    void poner(const Diagrama& d, bool fundir)
    {
        const auto* inicial = d.pantallaInicial();
        if (fundir && isVisible() && !Movimiento::instancia().animacionesDesactivadas()) {
            // This has to happen before _actual is replaced below, or there would be nothing left
            // to fade from.
            _anterior = std::move(_actual);
            _fundido->setValor(0.0);
            _fundido->adelante();
        } else {
            _anterior.reset();
            _fundido->setValor(1.0);
        }
        // The layer keeps its own copy of the screen, because the image is rendered later, in
        // paintEvent, and again after a change of size. A document with no initial screen leaves
        // the layer empty and just the box is painted.
        _actual = Capa{inicial ? std::optional<PantallaDiagrama>(*inicial) : std::nullopt, {}};
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The largest 16:9 box that fits, centred. In 400 x 300 the width rules: 400 x 225, with
        // 37.5 above and below. In 800 x 300 the first attempt would be 450 high, so the height
        // rules: about 533 x 300, with some 133 at each side.
        QSizeF caja(width(), width() * 9.0 / 16.0);
        if (caja.height() > height())
            caja = QSizeF(height() * 16.0 / 9.0, height());
        const QRectF r(QPointF((width() - caja.width()) / 2, (height() - caja.height()) / 2), caja);
        QPainterPath borde;
        borde.addRoundedRect(r, 12, 12);
        p.fillPath(borde, QColor::fromRgba(TokensSesionEditor::cajaMiniatura));
        p.setClipPath(borde);
        // The two opacities add up to 1: at t = 0.25 the previous thumbnail is painted at 0.75 and
        // the new one over it at 0.25. With no previous layer the value of t is ignored.
        const double t = _fundido->valor();
        if (_anterior)
            pintarCapa(p, *_anterior, r, 1.0 - t);
        pintarCapa(p, _actual, r, _anterior ? t : 1.0);
    }

private:
    struct Capa
    {
        std::optional<PantallaDiagrama> pantalla;
        QImage imagen;
    };
    void pintarCapa(QPainter& p, Capa& capa, const QRectF& r, double opacidad)
    {
        if (!capa.pantalla || opacidad <= 0)
            return;
        const double escala = devicePixelRatioF();
        const QSize px = (r.size() * escala).toSize();
        // Rendering is kept out of the animation: the image is reused while its size in real
        // pixels stays the same, and redone when the widget or the screen's scale changes. A box
        // of 320 x 180 at a scale of 1.5 needs an image of 480 x 270.
        if (capa.imagen.size() != px) {
            capa.imagen = miniaturaPantalla(*capa.pantalla, px);
            // Without this ratio, drawImage would take real pixels for logical ones and paint the
            // image too large on a scaled screen.
            capa.imagen.setDevicePixelRatio(escala);
        }
        p.setOpacity(opacidad);
        p.drawImage(r.topLeft(), capa.imagen);
        p.setOpacity(1.0);
    }

    Capa _actual;
    std::optional<Capa> _anterior;
    // Lineal, de la miniatura anterior (0) a la nueva (1).
    Animacion* _fundido;
};

// El botón con borde de "Verla": texto gris oscuro y el icono delante, sobre blanco.
class BotonVerla final : public QAbstractButton
{
public:
    explicit BotonVerla(std::function<void()> alPulsar)
    {
        setText(u"Verla"_s);
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(14, 600));
        // The callback is invoked without checking it, so it must not be empty.
        QObject::connect(this, &QAbstractButton::clicked, this, [f = std::move(alPulsar)] { f(); });
    }
    QSize sizeHint() const override
    {
        const QFontMetrics m(font());
        // Icon of 18, gap of 8, text and 36 of side margins. A text 40 wide and 20 high gives 102
        // x 48. The first two figures must match those in paintEvent.
        return {m.horizontalAdvance(text()) + 18 + 8 + 36, m.height() + 28};
    }

protected:
    void enterEvent(QEnterEvent*) override
    {
        _encima = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        _encima = false;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QRgb color = TokensSesionEditor::botonVerla;
        // Pressed wins over hovered, and counts even without the pointer on top, as when the
        // button is pressed from the keyboard.
        p.setBrush(_encima || isDown() ? Tokens::conAlfa(color, isDown() ? 0.10 : 0.05)
                                       : QColor(Qt::transparent));
        p.setPen(QPen(QColor::fromRgba(TokensSesionEditor::bordeVerla), 1));
        p.drawRoundedRect(r, 10, 10);
        const QFontMetricsF m(font());
        const double ancho = 18 + 8 + m.horizontalAdvance(text());
        // Icon and text are centred as a single block: in a button 200 wide with a text of 40, the
        // block measures 66, the icon starts at 67 and the text at 93, which is x + 26.
        const double x = (width() - ancho) / 2;
        reproducir.pintar(p, QRectF(x, (height() - 18) / 2.0, 18, 18), 18, QColor::fromRgba(color));
        p.setPen(QColor::fromRgba(color));
        p.setFont(font());
        p.drawText(QRectF(x + 26, 0, width() - x - 26, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    bool _encima = false;
};

// El botón redondo de cerrar la vista entera: aspa blanca sobre blanco al 24 %.
class BotonCerrarVista final : public QAbstractButton
{
public:
    explicit BotonCerrarVista(QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(u"cerrarVistaVersion"_s);
        setToolTip(u"Cerrar"_s);
        setAccessibleName(u"Cerrar"_s);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::blanco, isDown() ? 0.34 : 0.24));
        p.drawEllipse(QRectF(rect()));
        cerrarIcono.pintar(p, QRectF(rect()), 22, QColor::fromRgba(Tokens::blanco));
    }
};

// La vista entera de una versión: el visor del diagrama, sin datos vivos y sobre negro, a toda la
// ventana, con el botón de cerrar arriba a la derecha.
class VistaVersion final : public QWidget
{
public:
    explicit VistaVersion(const Diagrama& documento)
    {
        setObjectName(u"vistaVersion"_s);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(Tokens::negro));
        setPalette(pal);
        // The viewer gets the document and a black background that matches the window's, so no
        // edge shows between them.
        DiagramaVisor::Parametros parametros;
        parametros.diagrama = documento;
        parametros.fondo = QColor::fromRgba(Tokens::negro);
        _visor = new DiagramaVisor(std::move(parametros), this);
        _visor->setObjectName(u"visorVersion"_s);
        _cerrar = new BotonCerrarVista(this);
        QObject::connect(_cerrar, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this); });
    }
    // Toda la ventana: el navegador la recorta a su tamaño.
    QSize sizeHint() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        _visor->setGeometry(rect());
        // 12 pixels from the top and right edges: in a window 1000 wide the 40-pixel button goes
        // at x = 948.
        _cerrar->move(width() - 12 - _cerrar->width(), 12);
        // The viewer fills the whole area, so the button must stay above it to be seen and receive
        // clicks.
        _cerrar->raise();
    }

private:
    DiagramaVisor* _visor;
    BotonCerrarVista* _cerrar;
};

// The document is taken by value, so the coroutine owns its copy while the view is open, whatever
// happens to the history behind it. The "Verla" button starts it without awaiting it. If the
// origin widget no longer exists, nothing opens.
QCoro::Task<> verEntera(QPointer<QWidget> desde, Diagrama documento)
{
    if (!desde)
        co_return;
    OpcionesModal opciones;
    opciones.colorBarrera = QColor::fromRgba(TokensSesionEditor::barreraVista);
    opciones.transicion = Transicion::ninguna();
    // With no transition the view appears at once. It fills the window, so there is no outside to
    // click on, and it is closed with its button or with Escape.
    opciones.cerrarAlPulsarFuera = false;
    opciones.cerrarConEscape = true;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.tamano = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    co_await Dialogos::mostrar(desde, new VistaVersion(documento), std::move(opciones), true);
}

// El cuerpo del historial: sigue la lista pendiente (carga, fallo, vacía, o las dos columnas).
class CuerpoVersiones final : public QWidget
{
public:
    explicit CuerpoVersiones(ContextoDialogoEditor d) : _d(d)
    {
        setObjectName(u"cuerpoVersiones"_s);
        // The fixed height keeps the dialog from jumping when the spinner gives way to a message
        // or to the two columns.
        setFixedHeight(440);
        _capa = new QVBoxLayout(this);
        _capa->setContentsMargins(0, 0, 0, 0);
        auto* girador = new GiradorEleccion;
        _capa->addWidget(girador, 0, Qt::AlignCenter);
    }

    // Replaces the spinner with the outcome of the load: a message if it failed, another if the
    // list is empty, or the cards beside the thumbnail. Meant to be called once, as entregar does.
    void poner(const ResultadoBackend<QList<VersionDiagrama>>& r)
    {
        if (!r.ok())
            return mostrarTexto(u"No se pudo cargar el historial."_s);
        if (r.valor().isEmpty())
            return mostrarTexto(u"Todavía no se ha publicado ninguna versión."_s);
        // The cards and both buttons refer to versions by their index in this copy, so it must not
        // be reordered or shortened once they exist.
        _versiones = r.valor();
        limpiar();
        auto* fila = new QHBoxLayout;
        fila->setSpacing(16);
        auto* lista = new QWidget;
        auto* columnaLista = new QVBoxLayout(lista);
        columnaLista->setContentsMargins(0, 0, 0, 0);
        columnaLista->setSpacing(4);
        for (qsizetype i = 0; i < _versiones.size(); ++i) {
            // The first version is the one marked as "Actual", so the list has to arrive with the
            // current version at the front.
            auto* ficha = new FichaVersion(_versiones[i], i == 0, [this, i] { elegir(i); });
            ficha->setObjectName(u"versionDiagrama"_s);
            _fichas.append(ficha);
            columnaLista->addWidget(ficha);
        }
        columnaLista->addStretch();
        auto* area = new QScrollArea;
        area->setWidget(lista);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        // Sobre el blanco de la tarjeta, sin el fondo de la ventana.
        area->viewport()->setAutoFillBackground(false);
        // It has to come after setWidget, because QScrollArea turns the background fill on for the
        // widget it receives.
        lista->setAutoFillBackground(false);
        area->setFixedWidth(280);
        fila->addWidget(area);
        auto* derecha = new QVBoxLayout;
        derecha->setSpacing(8);
        _miniatura = new MiniaturaVersion;
        _miniatura->setObjectName(u"miniaturaVersion"_s);
        _miniatura->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        derecha->addWidget(_miniatura, 1);
        _recuento = texto({}, 12, TokensSesionEditor::gris);
        _recuento->setObjectName(u"recuentoVersion"_s);
        _recuento->setAlignment(Qt::AlignHCenter);
        derecha->addWidget(_recuento);
        derecha->addSpacing(2);
        auto* botones = new QHBoxLayout;
        botones->setSpacing(8);
        // The selection is read when the button is clicked, not when it is built, so the version
        // opened is the one chosen at that moment.
        auto* verla =
            new BotonVerla([this] { verEntera(QPointer<QWidget>(this), _versiones[_elegida].contenido); });
        verla->setObjectName(u"verVersion"_s);
        // The dialog's result travels as the document's serialized text, which
        // elegirVersionDiagrama reads back into a Diagrama.
        auto* restaurarBoton = new BotonDialogoPrincipal(
            u"Restaurar"_s,
            [this] { _d.cerrar(QVariant::fromValue(_versiones[_elegida].contenido.aTexto())); }, restaurar);
        restaurarBoton->setObjectName(u"restaurarVersion"_s);
        for (QWidget* b : {static_cast<QWidget*>(verla), static_cast<QWidget*>(restaurarBoton)}) {
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            botones->addWidget(b, 1);
        }
        derecha->addLayout(botones);
        fila->addLayout(derecha, 1);
        _capa->addLayout(fila);
        // It needs the cards, the thumbnail and the count label already built. As _elegida is
        // already 0, the thumbnail is set without a fade, and marking the cards as shown
        // afterwards spares the first one its transition too.
        elegir(0);
        for (FichaVersion* f : _fichas)
            f->mostrada();
    }

    qsizetype elegida() const { return _elegida; }

private:
    void limpiar()
    {
        // takeAt hands over the layout item, which is deleted here, but not the widget it refers
        // to. That one is deleted later, so meanwhile it is hidden and loses its name: it is
        // neither seen next to the new content nor found by a search by object name.
        while (auto* item = _capa->takeAt(0)) {
            if (auto* w = item->widget()) {
                w->hide();
                w->setObjectName({});
                w->deleteLater();
            }
            delete item;
        }
    }
    void mostrarTexto(const QString& t)
    {
        limpiar();
        auto* l = texto(t, 13, TokensSesionEditor::gris);
        l->setObjectName(u"estadoVersiones"_s);
        l->setAlignment(Qt::AlignCenter);
        _capa->addWidget(l);
    }
    void elegir(qsizetype i)
    {
        // A fade needs a real change: going from version 0 to 2 gives true, and clicking on 2
        // again gives false, so the same thumbnail does not fade into itself. It must be worked
        // out before _elegida is overwritten.
        const bool cambia = _miniatura && i != _elegida;
        _elegida = i;
        for (qsizetype j = 0; j < _fichas.size(); ++j)
            _fichas[j]->elegida(j == i);
        _miniatura->poner(_versiones[i].contenido, cambia);
        _recuento->setText(DialogosSesion::recuentoVersion(_versiones[i].contenido));
    }

    ContextoDialogoEditor _d;
    QVBoxLayout* _capa;
    QList<VersionDiagrama> _versiones;
    QList<FichaVersion*> _fichas;
    MiniaturaVersion* _miniatura = nullptr;
    QLabel* _recuento = nullptr;
    qsizetype _elegida = 0;
};

// Awaits the list on its own, without holding up the dialog. The user may close the history while
// it loads, so the body is checked after the wait and a late result is discarded.
QCoro::Task<> entregar(QPointer<CuerpoVersiones> cuerpo,
                       QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> tarea)
{
    auto r = co_await std::move(tarea);
    if (cuerpo)
        cuerpo->poner(r);
}

// A QCoro task can be moved but not copied. Keeping it behind a shared pointer lets the returned
// builder be copied.
ConstructorDialogoEditor
constructorVersiones(std::shared_ptr<QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>>> tarea)
{
    return [tarea](ContextoDialogoEditor d) -> QWidget* {
        auto* cuerpo = new CuerpoVersiones(d);
        // The task is moved out of the shared pointer, so the builder serves for opening a single
        // dialog. Without a task the spinner simply stays.
        if (tarea)
            entregar(QPointer<CuerpoVersiones>(cuerpo), std::move(*tarea));
        auto* cerrar = new BotonDialogoSecundario(u"Cerrar"_s, [d] { d.cerrar(); });
        cerrar->setObjectName(u"cerrarVersiones"_s);
        return new MarcoDialogoEditor({.icono = historial,
                                       .titulo = u"Historial de versiones"_s,
                                       .subtitulo = u"Cada vez que se publica queda una copia"_s,
                                       .contenido = cuerpo,
                                       .acciones = {cerrar},
                                       .anchoMaximo = 760,
                                       .peligro = false});
    };
}

ConstructorDialogoEditor constructorPisar(PublicacionAjena ajena)
{
    // The builder keeps its own copy of the publication's data, since it runs after this function
    // has returned.
    return [ajena = std::move(ajena)](ContextoDialogoEditor d) { return construirPisar(d, ajena); };
}

} // namespace DialogosSesionInterno

QString DialogosSesion::subtituloPisar(const PublicacionAjena& ajena)
{
    // Without a name and with a local time of 09:05, the result is "Otra persona publicó cambios a
    // las 09:05". The time is converted to the user's zone before it is formatted.
    const auto nombre = ajena.nombre.value_or(u"Otra persona"_s);
    return nombre + u" publicó cambios a las "_s + ajena.fecha.toLocalTime().toString(u"HH:mm"_s);
}

QString DialogosSesion::recuentoVersion(const Diagrama& documento)
{
    // Elements are added up over all the screens: two screens with 3 and 4 elements give "2
    // pantallas · 7 elementos". The plural "s" is left out for exactly one screen, so zero gives
    // "0 pantallas".
    qsizetype elementos = 0;
    for (const auto& p : documento.pantallas())
        elementos += p.elementos().size();
    const auto n = documento.pantallas().size();
    return QString::number(n) + u" pantalla"_s + (n == 1 ? QString() : u"s"_s) + u" · "_s +
           QString::number(elementos) + u" elementos"_s;
}

QCoro::Task<std::optional<QString>> pedirNotaPublicacion(QWidget* contexto)
{
    ConstructorDialogoEditor constructor = &DialogosSesionInterno::construirNota;
    co_return co_await mostrarDialogoEditor<QString>(contexto, std::move(constructor));
}

QCoro::Task<bool> confirmarPisarPublicacion(QWidget* contexto, PublicacionAjena ajena)
{
    auto constructor = DialogosSesionInterno::constructorPisar(std::move(ajena));
    const auto r = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    // Closing the dialog without answering counts as a no: publishing over someone else's work
    // needs an explicit yes.
    co_return r.value_or(false);
}

QCoro::Task<std::optional<QString>> preguntarSalirEditor(QWidget* contexto)
{
    ConstructorDialogoEditor constructor = &DialogosSesionInterno::construirSalir;
    co_return co_await mostrarDialogoEditor<QString>(contexto, std::move(constructor));
}

// Opens the history at once, with the list still on its way, and returns the document of the
// version to restore. The result is empty both when the dialog is closed without choosing and when
// the chosen text cannot be read, so the caller cannot tell the two apart.
QCoro::Task<std::optional<Diagrama>>
elegirVersionDiagrama(QWidget* contexto, QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> versiones)
{
    auto tarea =
        std::make_shared<QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>>>(std::move(versiones));
    auto constructor = DialogosSesionInterno::constructorVersiones(tarea);
    const auto texto = co_await mostrarDialogoEditor<QByteArray>(contexto, std::move(constructor));
    if (!texto)
        co_return std::nullopt;
    auto leido = Diagrama::desdeTexto(*texto);
    if (!leido.ok())
        co_return std::nullopt;
    co_return leido.valor();
}

PreguntasSesionEdicion preguntasDeDialogos(QWidget* contexto, std::function<void(bool)> cerrar)
{
    using namespace DialogosSesionInterno;
    // The callbacks may be called after the widget has been destroyed, so each one captures a
    // guarded pointer instead of the raw one. The two notices check it and are skipped if it is
    // gone.
    QPointer<QWidget> vivo(contexto);
    PreguntasSesionEdicion p;
    p.confirmarPisarPublicacion = [vivo](PublicacionAjena a) {
        return confirmarPisarPublicacion(vivo, std::move(a));
    };
    p.pedirNotaPublicacion = [vivo] { return pedirNotaPublicacion(vivo); };
    p.preguntarSalir = [vivo] { return preguntarSalirEditor(vivo); };
    p.confirmarDescartar = [vivo] {
        return confirmar(
            vivo,
            {.boton = u"Descartar"_s,
             .mensaje = u"Se pierden los cambios sin publicar y vuelves a la versión que ven los usuarios."_s,
             .titulo = u"¿Descartar el borrador?"_s});
    };
    p.elegirVersion = [vivo](QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> t) {
        return elegirVersionDiagrama(vivo, std::move(t));
    };
    p.avisarError = [vivo](QString t) {
        // The icon is passed as a string with a single character, the one for its code in the icon
        // font. avisarExito does the same with its own icon and colour.
        if (vivo)
            SnackBarUtils::mostrar(vivo, t, QString(QChar(errorRedondo.codigo())),
                                   QColor::fromRgba(TokensSesionEditor::acento));
    };
    p.avisarExito = [vivo](QString t) {
        if (vivo)
            SnackBarUtils::mostrar(vivo, t, QString(QChar(hecho.codigo())),
                                   QColor::fromRgba(TokensSesionEditor::exito));
    };
    // Closing the editor is not a dialog: the caller's function is passed on as it came.
    p.cerrar = std::move(cerrar);
    return p;
}
