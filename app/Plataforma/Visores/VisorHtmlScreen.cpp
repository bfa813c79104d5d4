/*
 * Shows one HTML string in a web view, under a bar and over a body of three stacked layers: the
 * page, a spinner and an error panel. The constructor prepares the text, registers it with
 * EsquemaWeb and asks the view to load the resulting address. The outcome reaches alCargar, which
 * leaves Cargando for Listo or goes through fallar to Error, and mostrarEstado swaps the visible
 * layer. The registered address in _url is held until either fallar or the destructor gives it
 * back.
 */
#include "Plataforma/Visores/VisorHtmlScreen.h"
#include "Plataforma/Visores/VolverVisor.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Visores/BarraVisor.h"
#include "Plataforma/Visores/TokensVisores.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcVisorHtml, "VisorHtml")

namespace VisorHtmlInterno {
// These are private-use code points, so they draw as icons only in the font that iconos() selects.
constexpr char16_t glifoVolver = 0xe5c4;
constexpr char16_t glifoLibro = 0xea19;
constexpr char16_t glifoError = 0xe000;
constexpr int altoBarraFina = 52;

// Los enlaces no navegan (salvo las anclas de la misma página) y `window.open` no abre nada.
const QString scriptGuarda =
    uR"(<script>document.addEventListener('click',function(e){var t=e.target;var a=t&&t.closest?t.closest('a[href]'):null;if(!a)return;var h=a.getAttribute('href')||'';if(h.charAt(0)!=='#')e.preventDefault();},true);window.open=function(){return null;};</script>)"_s;

QFont iconos(int px)
{
    QFont f(u"Material Icons Round"_s);
    f.setPixelSize(px);
    return f;
}

// La barra fina de un visor metido en otra pantalla: volver, un libro y el nombre.
class BarraFina : public QWidget
{
public:
    // The label gets no text here: the full name goes into a property, and resizeEvent writes the
    // part that fits once the width is known.
    BarraFina(const QString& nombre, std::function<void()> volver, QWidget* padre)
        : QWidget(padre), _nombre(new QLabel(this))
    {
        using namespace TokensVisores;
        setObjectName(u"barraFinaHtml"_s);
        setFixedHeight(altoBarraFina);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(8, 0, 12, 0);
        fila->setSpacing(8);
        auto* atras = new QToolButton(this);
        atras->setObjectName(u"cerrarVisor"_s);
        atras->setFixedSize(38, 38);
        atras->setFont(iconos(22));
        atras->setText(QString(QChar(glifoVolver)));
        atras->setToolTip(u"Volver"_s);
        atras->setAccessibleName(u"Volver"_s);
        atras->setAutoRaise(true);
        atras->setCursor(Qt::PointingHandCursor);
        atras->setStyleSheet(u"QToolButton { color: "_s + QColor::fromRgba(textoOscuro).name() +
                             u"; border: none; border-radius: 8px; } QToolButton:hover { background: "_s +
                             QColor::fromRgba(fondoNeutro).name() + u"; }"_s);
        connect(atras, &QToolButton::clicked, this, std::move(volver));
        auto* libro = new QLabel(this);
        libro->setFont(iconos(20));
        libro->setText(QString(QChar(glifoLibro)));
        libro->setStyleSheet(u"color: "_s + QColor::fromRgba(rojoMarca).name() + u";"_s);
        QFont letra = _nombre->font();
        letra.setPixelSize(15);
        letra.setWeight(QFont::DemiBold);
        _nombre->setFont(letra);
        _nombre->setObjectName(u"nombreVisorHtml"_s);
        _nombre->setStyleSheet(u"color: "_s + QColor::fromRgba(textoOscuro).name() + u";"_s);
        // Ignored lets the label shrink below the width of its text. Otherwise a long name would
        // impose its own minimum width on the bar and the eliding would have nothing to do.
        _nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The uncut name has to live apart from the label's text, which resizeEvent overwrites.
        // Eliding the already cut text would never bring the letters back when the bar grows.
        _nombre->setProperty("textoCompleto", VisorHtmlScreen::nombreSinExtension(nombre));
        fila->addWidget(atras);
        fila->addWidget(libro);
        fila->addWidget(_nombre, 1);
    }

protected:
    // Qt hands the resize to the layout before this handler, so the label already has its new
    // width when the text is measured.
    void resizeEvent(QResizeEvent*) override
    {
        _nombre->setText(_nombre->fontMetrics().elidedText(_nombre->property("textoCompleto").toString(),
                                                           Qt::ElideRight, std::max(0, _nombre->width())));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(TokensVisores::blanco));
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(TokensVisores::linea));
    }

private:
    QLabel* _nombre;
};

// El indicador que gira mientras el documento carga.
class Carga : public QWidget
{
public:
    explicit Carga(QWidget* padre)
        : QWidget(padre),
          _giro(new Animacion(std::chrono::milliseconds(int(IndicadorCircular::periodoMs)), this))
    {
        setObjectName(u"cargaVisorHtml"_s);
        QObject::connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }

protected:
    // The animation runs only while the layer is visible, so hiding the spinner also ends the
    // repaints it triggers.
    void showEvent(QShowEvent*) override { _giro->repetir(false); }
    void hideEvent(QHideEvent*) override { _giro->detener(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(TokensVisores::blanco));
        p.setRenderHint(QPainter::Antialiasing);
        // A 36 by 36 box centred in the widget, 18 being half its side. The animation value is
        // multiplied by the period below, so 0.5 asks for the drawing at half a turn's time.
        const QRectF caja(QPointF(width() / 2.0 - 18, height() / 2.0 - 18), QSizeF(36, 36));
        IndicadorCircular::pintar(p, caja, 3.5, QColor::fromRgba(TokensVisores::rojoMarca),
                                  _giro->valor() * IndicadorCircular::periodoMs);
    }

private:
    Animacion* _giro;
};

void registrarFallo(const QString& error)
{
    qCDebug(lcVisorHtml).noquote() << u"[VisorHtml] No se pudo mostrar: "_s + error;
}
} // namespace VisorHtmlInterno

// The search runs backwards and ignores case, so an earlier "</body>", for instance inside a
// script's string, is left alone. "<body>a</BODY>" gets the script between "a" and "</BODY>"; a
// fragment with no closing tag gets it at the end.
QString VisorHtmlScreen::documentoPreparado(const QString& html)
{
    const qsizetype p = html.lastIndexOf(u"</body>"_s, -1, Qt::CaseInsensitive);
    if (p < 0)
        return html + VisorHtmlInterno::scriptGuarda;
    return html.left(p) + VisorHtmlInterno::scriptGuarda + html.mid(p);
}

// The pattern is anchored to the end, so one suffix goes at most: "guia.HTML" gives "guia" and
// "a.html.htm" gives "a.html". The expression is static to be compiled once.
QString VisorHtmlScreen::nombreSinExtension(const QString& nombre)
{
    static const QRegularExpression extension(u"\\.html?$"_s, QRegularExpression::CaseInsensitiveOption);
    QString sin = nombre;
    sin.remove(extension);
    return sin;
}

// The initialisers depend on the field order in the class: _cuerpo is declared before the layers
// that take it as parent, and _vistaError before its label. Reordering the fields would hand them
// uninitialised pointers.
VisorHtmlScreen::VisorHtmlScreen(const QString& nombre, const QString& html, std::function<void()> cerrar,
                                 bool barraCompleta, QWidget* padre)
    : QWidget(padre), _cerrar(std::move(cerrar)), _cuerpo(new QWidget(this)),
      _vistaCarga(new VisorHtmlInterno::Carga(_cuerpo)), _vistaError(new QWidget(_cuerpo)),
      _textoError(new QLabel(_vistaError)), _vista(new VistaWeb(_cuerpo)),
      _fundido(new Animacion(250ms, this))
{
    using namespace VisorHtmlInterno;
    using namespace TokensVisores;
    setObjectName(u"visorHtml"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#visorHtml { background: white; }"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    if (barraCompleta)
        columna->addWidget(new BarraVisor(
            nombre, true, [this] { volver(); }, this));
    else
        columna->addWidget(new BarraFina(
            nombre, [this] { volver(); }, this));
    columna->addWidget(_cuerpo, 1);

    // Las tres vistas del cuerpo, una encima de otra.
    auto* capas = new QGridLayout(_cuerpo);
    capas->setContentsMargins(0, 0, 0, 0);
    // The three layers share cell (0, 0), so each gets the whole body and showing another one
    // moves nothing.
    capas->addWidget(_vista, 0, 0);
    capas->addWidget(_vistaCarga, 0, 0);
    capas->addWidget(_vistaError, 0, 0);
    _vistaError->setObjectName(u"errorVisorHtml"_s);
    _vistaError->setAttribute(Qt::WA_StyledBackground);
    _vistaError->setStyleSheet(u"#errorVisorHtml { background: white; }"_s);
    auto* enError = new QVBoxLayout(_vistaError);
    enError->addStretch();
    auto* icono = new QLabel(_vistaError);
    icono->setFont(iconos(48));
    icono->setText(QString(QChar(glifoError)));
    icono->setAlignment(Qt::AlignCenter);
    icono->setStyleSheet(u"color: "_s + QColor::fromRgba(rojoError).name() + u";"_s);
    auto* mensaje = new QLabel(u"No se pudo mostrar el documento."_s, _vistaError);
    mensaje->setObjectName(u"mensajeErrorVisorHtml"_s);
    mensaje->setAlignment(Qt::AlignCenter);
    mensaje->setStyleSheet(u"color: "_s + QColor::fromRgba(textoOscuro).name() + u"; font-size: 15px;"_s);
    _textoError->setObjectName(u"textoErrorVisorHtml"_s);
    _textoError->setAlignment(Qt::AlignCenter);
    _textoError->setWordWrap(true);
    _textoError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _textoError->setStyleSheet(u"color: "_s + QColor::fromRgba(textoGris).name() + u"; font-size: 11px;"_s);
    enError->addWidget(icono);
    enError->addWidget(mensaje);
    enError->addWidget(_textoError);
    enError->addStretch();
    // With these two hidden only the spinner is left, which matches the initial Cargando without a
    // call to mostrarEstado, and so without a fade.
    _vistaError->hide();
    _vista->hide();
    _fundido->setCurva(Curva::salidaCubica());
    connect(_fundido, &Animacion::cambiado, this, [this] {
        if (_opacidad)
            _opacidad->setOpacity(_fundido->valorCurvado());
    });
    connect(_fundido, &Animacion::terminada, this, [this] {
        // Sin efecto al acabar: el texto del error sigue seleccionable y nítido.
        if (_opacidad && _opacidad->parent())
            static_cast<QWidget*>(_opacidad->parent())->setGraphicsEffect(nullptr);
        // Removing an effect from its widget deletes it, so the pointer is dropped here; the
        // handler above tests it before each use.
        _opacidad = nullptr;
    });

    // Servido desde memoria con su origen propio; sin puente, sin navegar fuera de él.
    _vista->fijarSinNavegar(true);
    // Connected before the load is requested, so a result emitted during that call is not lost.
    connect(_vista, &VistaWeb::cargaTerminada, this, &VisorHtmlScreen::alCargar);
    _url = EsquemaWeb::registrarPagina(documentoPreparado(html).toUtf8());
    if (!_vista->mostrarPagina(_url)) {
        // Queued so that the state changes after the constructor has returned and the creator can
        // use the object. With this as context, the call is dropped if the screen is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this] { fallar(u"la vista web no admitió el documento"_s); }, Qt::QueuedConnection);
    }
}

// The view is a child and is destroyed later, by the QWidget destructor, when the members of this
// class are gone. Disconnecting first keeps a late load signal from reaching alCargar. An empty
// _url means fallar already returned the page.
VisorHtmlScreen::~VisorHtmlScreen()
{
    _vista->disconnect(this);
    if (!_url.isEmpty())
        EsquemaWeb::olvidarPagina(_url);
}

QString VisorHtmlScreen::titulo() const
{
    return _vista->vista()->page()->title();
}

// Only the first result counts. Once the state is Listo or Error, later signals are ignored, so a
// late success cannot cover the error panel.
void VisorHtmlScreen::alCargar(bool correcta)
{
    if (_estado != Estado::Cargando)
        return;
    if (!correcta) {
        fallar(u"no se pudo cargar el documento"_s);
        return;
    }
    mostrarEstado(Estado::Listo);
}

// The first error wins and later ones change nothing. The address is cleared right after the page
// is forgotten, which keeps the destructor from forgetting it twice.
void VisorHtmlScreen::fallar(const QString& error)
{
    if (_estado == Estado::Error)
        return;
    VisorHtmlInterno::registrarFallo(error);
    _error = error;
    _textoError->setText(error);
    if (!_url.isEmpty()) {
        EsquemaWeb::olvidarPagina(_url);
        _url.clear();
    }
    mostrarEstado(Estado::Error);
}

// Hides the other layers before showing the new one, so two are never visible together once it
// returns. The casts give the conditional and the list a common QWidget pointer type.
void VisorHtmlScreen::mostrarEstado(Estado estado)
{
    _estado = estado;
    QWidget* entra = estado == Estado::Listo   ? static_cast<QWidget*>(_vista)
                     : estado == Estado::Error ? _vistaError
                                               : _vistaCarga;
    for (QWidget* w : {static_cast<QWidget*>(_vista), _vistaCarga, _vistaError})
        if (w != entra)
            w->hide();
    entra->show();
    entra->raise();
    // La vista web no pasa por un efecto de opacidad (Chromium compone su textura aparte): solo se funden
    // las vistas propias.
    if (entra != _vista) {
        _opacidad = new QGraphicsOpacityEffect(entra);
        // Opacity drops to 0 before the effect is attached, so the layer does not flash fully
        // opaque before the fade. The widget then owns the effect; _opacidad only observes it.
        _opacidad->setOpacity(0);
        entra->setGraphicsEffect(_opacidad);
        _fundido->adelante(0.0);
    }
}

void VisorHtmlScreen::volver()
{
    volverDeVisor(this, _cerrar);
}
