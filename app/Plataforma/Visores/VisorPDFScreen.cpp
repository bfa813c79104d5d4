/*
 * Shows a PDF held in memory as a white card with a column of pages, under a top bar, with a
 * floating zoom chip, a page pill for narrow windows and a search bar that slides in. The bytes
 * are read through a buffer into the PDF document, and once loading ends alCargar hands that
 * document to the column or shows an error there. The column decides the current page: buttons and
 * keys ask it to move, and its signals bring the new page and zoom back here. State changes end in
 * refrescar, which rewrites texts and visibility and then calls colocar to place the widgets. A
 * search replaces the previous one, and a generation counter keeps late timers from speaking for
 * an older search.
 */
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "Plataforma/Visores/VolverVisor.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Plataforma/Visores/AvisosVisor.h"
#include "Plataforma/Visores/BusquedaPdf.h"
#include "Plataforma/Visores/ColumnaPaginasPdf.h"
#include "Plataforma/Visores/TokensVisores.h"

#include <QBuffer>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VisorPDFScreenInterno {
// These code points lie in Unicode's private use area, so they only draw an icon with the font set
// by iconos; in another font they show nothing useful.
constexpr char16_t glifoVolver = 0xe5c4;
constexpr char16_t glifoPrimera = 0xe5dc;
constexpr char16_t glifoAnterior = 0xe5cb;
constexpr char16_t glifoSiguiente = 0xe5cc;
constexpr char16_t glifoUltima = 0xe5dd;
constexpr char16_t glifoBuscar = 0xe8b6;
constexpr char16_t glifoArriba = 0xe316;
constexpr char16_t glifoAbajo = 0xe313;
constexpr char16_t glifoCerrar = 0xe5cd;
constexpr char16_t glifoMenos = 0xe15b;
constexpr char16_t glifoMas = 0xe145;
constexpr int altoBarra = 60;
constexpr int altoBarraCompacta = 56;
// Both the height of the search bar and, negated, its closed position in colocar, so the closed
// bar always ends exactly at the top edge.
constexpr int altoBusqueda = 48;
constexpr auto duracionBusqueda = 280ms;
// Shorter than the 280 ms slide: on opening the bar is fully opaque with 80 ms of movement left,
// and on closing it starts to fade only after those first 80 ms.
constexpr double fundidoBusquedaMs = 200;
// How long a search may stay without a first result before the user is told that nothing was
// found.
constexpr auto esperaBusqueda = 5s;
constexpr double radioTarjeta = 16;

QFont iconos(int px)
{
    QFont f(u"Material Icons Round"_s);
    f.setPixelSize(px);
    return f;
}

// Gives the colour as #AARRGGBB, a form Qt style sheets accept, so the alpha survives: 0x80FF0000
// becomes "#80ff0000".
QString color(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexArgb);
}

// Un fondo redondeado de un color (la ficha de la ampliación, la píldora de la página, la barra de búsqueda).
class FondoRedondeado : public QWidget
{
public:
    FondoRedondeado(QRgb fondo, double radio, QWidget* padre) : QWidget(padre), _fondo(fondo), _radio(radio)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_fondo));
        // The radius never exceeds half the height, so a low widget ends in round caps instead of
        // distorted corners. The search bar, 48 high with radius 14, keeps its 14; a widget 30
        // high with radius 20 would get 15.
        p.drawRoundedRect(QRectF(rect()), std::min(_radio, height() / 2.0), std::min(_radio, height() / 2.0));
    }

private:
    QRgb _fondo;
    double _radio;
};

// El indicador que gira mientras la búsqueda no ha dado nada, con los fotogramas del reloj del proyecto.
class IndicadorGiro : public QWidget
{
public:
    explicit IndicadorGiro(QWidget* padre) : QWidget(padre), _giro(new Animacion(1333ms, this))
    {
        setFixedSize(18, 18);
        QObject::connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }

protected:
    // The animation runs only between show and hide, so refrescar controls it just by changing
    // visibility and a hidden indicator asks for no repaints.
    void showEvent(QShowEvent*) override { _giro->repetir(false); }
    void hideEvent(QHideEvent*) override { _giro->detener(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The animation value is a fraction of a turn, while the painter is given a time in
        // milliseconds, hence the product with periodoMs.
        IndicadorCircular::pintar(p, QRectF(rect()).adjusted(1, 1, -1, -1), 2,
                                  QColor::fromRgba(TokensVisores::rojoMarca),
                                  _giro->valor() * IndicadorCircular::periodoMs);
    }

private:
    Animacion* _giro;
};
} // namespace VisorPDFScreenInterno

// Builds all the widgets, connects them and only then starts loading, so that a load finishing at
// once finds every widget and signal ready. The buffer does not copy the bytes: it points at
// _bytes, which must stay alive and unchanged while the document is open. The search starts as an
// object with no document and no text, to be replaced by the first real one.
VisorPDFScreen::VisorPDFScreen(QByteArray bytes, const QString& nombre, std::function<void()> cerrar,
                               QWidget* padre)
    : QWidget(padre), _bytes(std::move(bytes)), _buffer(new QBuffer(&_bytes, this)),
      _documento(new QPdfDocument(this)), _cerrar(std::move(cerrar)), _tarjeta(new QWidget(this)),
      _columna(new ColumnaPaginasPdf(_tarjeta)), _barra(new QWidget(this)), _titulo(new QLabel(_barra)),
      _subtitulo(new QLabel(_barra)), _campoPagina(new QLineEdit(_barra)),
      _barraBusqueda(new VisorPDFScreenInterno::FondoRedondeado(TokensVisores::blanco, 14, this)),
      _opacidadBusqueda(new QGraphicsOpacityEffect(_barraBusqueda)),
      _campoBusqueda(new QLineEdit(_barraBusqueda)),
      _indicadorBusqueda(new VisorPDFScreenInterno::IndicadorGiro(_barraBusqueda)),
      _contador(new QLabel(_barraBusqueda)),
      _chip(new VisorPDFScreenInterno::FondoRedondeado(TokensVisores::chipOscuro, 20, this)),
      _porcentaje(new QLabel(_chip)), _pildora(new QLabel(this)),
      _animacionBusqueda(new Animacion(VisorPDFScreenInterno::duracionBusqueda, this)),
      _busqueda(new BusquedaPdf(nullptr, {}, this))
{
    using namespace VisorPDFScreenInterno;
    using namespace TokensVisores;
    setObjectName(u"visorPdf"_s);
    setFocusPolicy(Qt::StrongFocus);

    // La tarjeta con la columna de páginas (su sombra la pinta la pantalla).
    _tarjeta->setObjectName(u"tarjetaPdf"_s);
    auto* enTarjeta = new QVBoxLayout(_tarjeta);
    // The inset keeps the square column inside the rounded card that paintEvent draws behind it:
    // its corner at (6, 6) is about 14.1 from the arc centre at (16, 16), within the radius of 16.
    enTarjeta->setContentsMargins(6, 6, 6, 6);
    enTarjeta->addWidget(_columna);

    // La barra de arriba.
    _barra->setObjectName(u"barraSuperiorPdf"_s);
    _barra->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name limits the background to the bar; without it the rule would also
    // reach its labels and buttons.
    _barra->setStyleSheet(u"#barraSuperiorPdf { background: "_s + color(barraOscura) + u"; }"_s);
    auto* fila = new QHBoxLayout(_barra);
    fila->setContentsMargins(8, 0, 12, 0);
    fila->setSpacing(4);
    QToolButton* atras = botonBarra(glifoVolver, u"Volver"_s, u"cerrarVisor"_s, _barra);
    connect(atras, &QToolButton::clicked, this, &VisorPDFScreen::volver);
    fila->addWidget(atras);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(0);
    textos->setContentsMargins(4, 0, 8, 0);
    QFont letraTitulo = font();
    letraTitulo.setPixelSize(16);
    letraTitulo.setWeight(QFont::DemiBold);
    _titulo->setFont(letraTitulo);
    _titulo->setObjectName(u"tituloPdf"_s);
    _titulo->setStyleSheet(u"color: "_s + color(blanco) + u";"_s);
    // With an ignored width hint, a long file name cannot widen the bar or push the buttons out;
    // the layout gives the label what is left and refrescar elides the text to it.
    _titulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _titulo->setMinimumWidth(0);
    _titulo->setText(nombre);
    // Keeps the whole name apart from the visible text. refrescar overwrites the label with an
    // elided version, and eliding that again could not bring back the lost letters when the window
    // widens.
    _titulo->setProperty("textoCompleto", nombre);
    QFont letraSub = font();
    letraSub.setPixelSize(12);
    _subtitulo->setFont(letraSub);
    _subtitulo->setObjectName(u"subtituloPdf"_s);
    _subtitulo->setStyleSheet(u"color: "_s + color(blanco) + u"; opacity: 0.7;"_s);
    _subtitulo->hide();
    textos->addStretch();
    textos->addWidget(_titulo);
    textos->addWidget(_subtitulo);
    textos->addStretch();
    fila->addLayout(textos, 1);
    _primera = botonBarra(glifoPrimera, u"Primera página"_s, u"primeraPagina"_s, _barra);
    _anterior = botonBarra(glifoAnterior, u"Página anterior"_s, u"paginaAnterior"_s, _barra);
    _siguiente = botonBarra(glifoSiguiente, u"Página siguiente"_s, u"paginaSiguiente"_s, _barra);
    _ultima = botonBarra(glifoUltima, u"Última página"_s, u"ultimaPagina"_s, _barra);
    connect(_primera, &QToolButton::clicked, this, &VisorPDFScreen::primeraPagina);
    connect(_anterior, &QToolButton::clicked, this, &VisorPDFScreen::paginaAnterior);
    connect(_siguiente, &QToolButton::clicked, this, &VisorPDFScreen::paginaSiguiente);
    connect(_ultima, &QToolButton::clicked, this, &VisorPDFScreen::ultimaPagina);
    _campoPagina->setObjectName(u"campoPagina"_s);
    _campoPagina->setAlignment(Qt::AlignCenter);
    _campoPagina->setFixedSize(56, 32);
    // Only a hint for on-screen keyboards; other characters can still be typed, which is why
    // irAPagina checks the text.
    _campoPagina->setInputMethodHints(Qt::ImhDigitsOnly);
    _campoPagina->setStyleSheet(u"QLineEdit { background: "_s + color(blanco) + u"; color: "_s +
                                color(textoOscuro) +
                                u"; border: none; border-radius: 8px; font-size: 14px; }"_s);
    connect(_campoPagina, &QLineEdit::returnPressed, this, &VisorPDFScreen::irAPagina);
    fila->addWidget(_primera);
    fila->addWidget(_anterior);
    fila->addWidget(_campoPagina);
    fila->addWidget(_siguiente);
    fila->addWidget(_ultima);
    fila->addSpacing(8);
    _botonBuscar = botonBarra(glifoBuscar, u"Buscar texto"_s, u"buscarTexto"_s, _barra);
    _botonBuscar->setStyleSheet(u"QToolButton { color: "_s + color(blanco) + u"; background: "_s +
                                color(rojoMarca) + u"; border: none; border-radius: 8px; padding: 4px; }"_s);
    connect(_botonBuscar, &QToolButton::clicked, this, &VisorPDFScreen::abrirBusqueda);
    fila->addWidget(_botonBuscar);

    // La barra de búsqueda: fuera de la vista y transparente mientras está cerrada.
    _barraBusqueda->setObjectName(u"barraBusquedaPdf"_s);
    // The effect becomes the property of the bar, and its opacity covers the children too, so
    // colocar fades the whole bar through this one object.
    _barraBusqueda->setGraphicsEffect(_opacidadBusqueda);
    _opacidadBusqueda->setOpacity(0);
    _barraBusqueda->hide();
    auto* filaBusqueda = new QHBoxLayout(_barraBusqueda);
    filaBusqueda->setContentsMargins(14, 0, 8, 0);
    filaBusqueda->setSpacing(6);
    auto* lupa = new QLabel(_barraBusqueda);
    lupa->setFont(iconos(20));
    lupa->setText(QString(QChar(glifoBuscar)));
    lupa->setStyleSheet(u"color: "_s + color(textoGris) + u";"_s);
    filaBusqueda->addWidget(lupa);
    _campoBusqueda->setObjectName(u"campoBusquedaPdf"_s);
    _campoBusqueda->setPlaceholderText(u"Buscar en el documento..."_s);
    _campoBusqueda->setFrame(false);
    _campoBusqueda->setStyleSheet(u"QLineEdit { background: transparent; color: "_s + color(textoOscuro) +
                                  u"; font-size: 14px; }"_s);
    // The search starts with Enter, not on each keystroke, since every start discards the previous
    // search and creates a new one.
    connect(_campoBusqueda, &QLineEdit::returnPressed, this, &VisorPDFScreen::buscarTexto);
    filaBusqueda->addWidget(_campoBusqueda, 1);
    _indicadorBusqueda->setObjectName(u"indicadorBusquedaPdf"_s);
    _indicadorBusqueda->hide();
    filaBusqueda->addWidget(_indicadorBusqueda);
    _contador->setObjectName(u"contadorBusquedaPdf"_s);
    _contador->setStyleSheet(
        u"QLabel { color: "_s + color(blanco) + u"; background: "_s + color(rojoMarca) +
        u"; border-radius: 10px; padding: 2px 10px; font-size: 12px; font-weight: 600; }"_s);
    _contador->hide();
    filaBusqueda->addWidget(_contador);
    // Makes a button and appends it to the row at once, so the order of the calls below, with the
    // divider between them, is the order on screen.
    const auto botonBusqueda = [this, filaBusqueda](char16_t glifo, const QString& nombreBoton,
                                                    const QString& objeto) {
        auto* b = new QToolButton(_barraBusqueda);
        b->setFont(iconos(22));
        b->setText(QString(QChar(glifo)));
        b->setToolTip(nombreBoton);
        b->setAccessibleName(nombreBoton);
        b->setObjectName(objeto);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(u"QToolButton { color: "_s + color(textoOscuro) +
                         u"; border: none; padding: 2px; }"_s);
        filaBusqueda->addWidget(b);
        return b;
    };
    connect(botonBusqueda(glifoArriba, u"Anterior"_s, u"buscarAnterior"_s), &QToolButton::clicked, this,
            &VisorPDFScreen::buscarAnterior);
    connect(botonBusqueda(glifoAbajo, u"Siguiente"_s, u"buscarSiguiente"_s), &QToolButton::clicked, this,
            &VisorPDFScreen::buscarSiguiente);
    auto* divisor = new QWidget(_barraBusqueda);
    divisor->setFixedSize(1, 24);
    divisor->setAttribute(Qt::WA_StyledBackground);
    divisor->setStyleSheet(u"background: "_s + color(linea) + u";"_s);
    filaBusqueda->addWidget(divisor);
    connect(botonBusqueda(glifoCerrar, u"Cerrar"_s, u"cerrarBusquedaPdf"_s), &QToolButton::clicked, this,
            &VisorPDFScreen::cerrarBusqueda);
    _animacionBusqueda->setCurva(Curva::salidaCubica());
    _animacionBusqueda->setCurvaInversa(Curva::salidaCubica());
    // Each animation step goes straight to colocar, because only position and opacity change; the
    // texts do not need the rest of refrescar.
    connect(_animacionBusqueda, &Animacion::cambiado, this, &VisorPDFScreen::colocar);
    // The end of the animation is signalled without saying its direction, so the flag tells them
    // apart: the bar is hidden only if it is still closed. Hiding it in cerrarBusqueda instead
    // would cut off the slide out.
    connect(_animacionBusqueda, &Animacion::terminada, this, [this] {
        if (!_busquedaAbierta)
            _barraBusqueda->hide();
    });

    // La ficha de la ampliación.
    _chip->setObjectName(u"fichaZoomPdf"_s);
    auto* filaChip = new QHBoxLayout(_chip);
    filaChip->setContentsMargins(6, 2, 6, 2);
    filaChip->setSpacing(2);
    QToolButton* menos = botonBarra(glifoMenos, u"Reducir zoom"_s, u"reducirZoom"_s, _chip);
    QToolButton* mas = botonBarra(glifoMas, u"Aumentar zoom"_s, u"aumentarZoom"_s, _chip);
    connect(menos, &QToolButton::clicked, this, &VisorPDFScreen::reducirZoom);
    connect(mas, &QToolButton::clicked, this, &VisorPDFScreen::aumentarZoom);
    _porcentaje->setObjectName(u"porcentajeZoomPdf"_s);
    _porcentaje->setToolTip(u"Doble tap → 100%"_s);
    _porcentaje->setAlignment(Qt::AlignCenter);
    _porcentaje->setMinimumWidth(52);
    _porcentaje->setStyleSheet(u"color: "_s + color(blanco) + u"; font-size: 14px; font-weight: 600;"_s);
    // A label has no double click signal, so eventFilter catches the event and returns the zoom to
    // 100%.
    _porcentaje->installEventFilter(this);
    filaChip->addWidget(menos);
    filaChip->addWidget(_porcentaje);
    filaChip->addWidget(mas);

    _pildora->setObjectName(u"pildoraPaginaPdf"_s);
    _pildora->setAlignment(Qt::AlignCenter);
    _pildora->setStyleSheet(
        u"QLabel { color: "_s + color(blanco) + u"; background: "_s + color(chipOscuro) +
        u"; border-radius: 14px; padding: 4px 14px; font-size: 13px; font-weight: 600; }"_s);
    _pildora->hide();

    // Teclas: en cualquier parte del visor, salvo lo que un campo de texto toma para sí.
    const auto atajo = [this](QKeySequence tecla, void (VisorPDFScreen::*operacion)()) {
        auto* a = new QShortcut(tecla, this);
        a->setContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QShortcut::activated, this, operacion);
    };
    atajo(QKeySequence(Qt::Key_Left), &VisorPDFScreen::paginaAnterior);
    atajo(QKeySequence(Qt::Key_Right), &VisorPDFScreen::paginaSiguiente);
    atajo(QKeySequence(Qt::Key_Home), &VisorPDFScreen::primeraPagina);
    atajo(QKeySequence(Qt::Key_End), &VisorPDFScreen::ultimaPagina);
    atajo(QKeySequence(Qt::Key_Plus), &VisorPDFScreen::aumentarZoom);
    // On keyboards where plus is Shift and equals, this allows zooming in without Shift. The
    // keypad versions are registered apart because Qt marks those keys with their own modifier.
    atajo(QKeySequence(Qt::Key_Equal), &VisorPDFScreen::aumentarZoom);
    atajo(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), &VisorPDFScreen::aumentarZoom);
    atajo(QKeySequence(Qt::Key_Minus), &VisorPDFScreen::reducirZoom);
    atajo(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), &VisorPDFScreen::reducirZoom);

    connect(_columna, &ColumnaPaginasPdf::paginaCambiada, this, &VisorPDFScreen::alCambiarPagina);
    // Zoom changes that start in the column are only copied here. Going through aplicarZoom would
    // send the value back to the column that has just reported it.
    connect(_columna, &ColumnaPaginasPdf::zoomCambiado, this, [this](double zoom) {
        _zoom = zoom;
        refrescar();
    });
    // Intermediate states such as loading are ignored; only a final success or failure reaches
    // alCargar.
    connect(_documento, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status estado) {
        if (estado == QPdfDocument::Status::Ready || estado == QPdfDocument::Status::Error)
            alCargar();
    });
    _buffer->open(QIODevice::ReadOnly);
    _documento->load(_buffer);
    // Covers a document already in a final state whose signal had no effect here. A handled
    // success leaves _paginas above 0 and a handled failure leaves a message in the column, so
    // either one prevents a second alCargar.
    if (_paginas == 0 && _columna->mensaje().isEmpty() &&
        (_documento->status() == QPdfDocument::Status::Ready ||
         _documento->status() == QPdfDocument::Status::Error))
        alCargar();
    refrescar();
    setFocusProxy(_columna);
}

// Undoes the links by hand because the child objects outlive this body: Qt deletes them in the
// base destructor, after members such as _bytes are gone. The search can no longer call this
// screen, the column lets go of the search and the document, and the document is closed while the
// bytes behind its buffer still exist.
VisorPDFScreen::~VisorPDFScreen()
{
    if (_busqueda)
        _busqueda->disconnect(this);
    _columna->setBusqueda(nullptr);
    _columna->setDocumento(nullptr);
    _documento->close();
}

QToolButton* VisorPDFScreen::botonBarra(char16_t glifo, const QString& nombre, const QString& objeto,
                                        QWidget* padre)
{
    using namespace VisorPDFScreenInterno;
    auto* b = new QToolButton(padre);
    b->setFont(iconos(24));
    b->setText(QString(QChar(glifo)));
    b->setToolTip(nombre);
    // The visible text is an icon code point, which a screen reader cannot read, so the name is
    // given separately.
    b->setAccessibleName(nombre);
    b->setObjectName(objeto);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QToolButton { color: "_s + color(TokensVisores::blanco) +
                     u"; border: none; padding: 4px; }"_s);
    return b;
}

BusquedaPdf* VisorPDFScreen::busqueda() const
{
    return _busqueda;
}

bool VisorPDFScreen::compacto() const
{
    // The limit itself counts as wide. The result depends on the current width, so it is asked
    // again on each refresh and not stored.
    return width() < anchoCompacto;
}

// Turns the final state of the load into what the user sees. A document that opens but has no
// pages takes the failure branch as well, so _paginas above 0 means there is something to
// navigate, and the other methods rely on that.
void VisorPDFScreen::alCargar()
{
    if (_documento->status() == QPdfDocument::Status::Ready && _documento->pageCount() > 0) {
        // On the first load _paginas is still 0 here, so a page signal sent while the column takes
        // the document is dropped by alCambiarPagina, and the lines below set page 1 themselves.
        _columna->setDocumento(_documento);
        _paginas = _documento->pageCount();
        _paginaActual = 1;
        _campoPagina->setText(u"1"_s);
    } else {
        _paginas = 0;
        _columna->setDocumento(nullptr);
        _columna->setMensaje(
            _documento->error() == QPdfDocument::Error::IncorrectPassword
                ? u"Este documento está protegido con contraseña y no se puede mostrar."_s
                : u"No se pudo abrir el documento: el archivo está dañado o no es un PDF."_s);
    }
    refrescar();
}

// The place where navigation comes back: the buttons, the keys and the page field only ask the
// column, and _paginaActual changes when it answers. Pages count from 1, so 0 or less is ignored,
// as is any signal without a loaded document.
void VisorPDFScreen::alCambiarPagina(int pagina)
{
    if (_paginas == 0 || pagina < 1)
        return;
    _paginaActual = pagina;
    _campoPagina->setText(QString::number(pagina));
    refrescar();
}

void VisorPDFScreen::primeraPagina()
{
    if (_paginas > 0)
        _columna->irAPagina(1);
}

void VisorPDFScreen::paginaAnterior()
{
    if (_paginaActual > 1)
        _columna->paginaAnterior();
}

void VisorPDFScreen::paginaSiguiente()
{
    // On the last page nothing is sent to the column: at 10 of 10, 10 < 10 is false.
    if (_paginaActual < _paginas)
        _columna->paginaSiguiente();
}

void VisorPDFScreen::ultimaPagina()
{
    if (_paginas > 0)
        _columna->irAPagina(_paginas);
}

// Accepts whole numbers from 1 to the page count, with spaces around them allowed. In a document
// of 10 pages " 3 " goes to page 3, while "0", "11", "abc" or an empty field give the warning and
// leave the view where it was. With no document loaded every number is rejected.
void VisorPDFScreen::irAPagina()
{
    bool ok = false;
    const int pagina = _campoPagina->text().trimmed().toInt(&ok);
    if (!ok || pagina < 1 || pagina > _paginas) {
        AvisosVisor::error(this, u"Número de página inválido"_s);
        return;
    }
    _columna->irAPagina(pagina);
}

// The common path of the buttons, the keys and the reset. The value is limited before it is stored
// and sent, so repeated steps at either end stay at the limit and the column and the percentage
// agree.
void VisorPDFScreen::aplicarZoom(double zoom)
{
    _zoom = std::clamp(zoom, zoomMinimo, zoomMaximo);
    _columna->setZoom(_zoom);
    refrescar();
}

void VisorPDFScreen::aumentarZoom()
{
    aplicarZoom(_zoom + pasoZoom);
}

void VisorPDFScreen::reducirZoom()
{
    aplicarZoom(_zoom - pasoZoom);
}

void VisorPDFScreen::resetZoom()
{
    aplicarZoom(1.0);
}

// Can be called with the bar already open: it then only returns the focus to the field, without
// restarting the animation. The bar has to be shown before the animation starts, since a hidden
// widget would slide in unseen.
void VisorPDFScreen::abrirBusqueda()
{
    if (!_busquedaAbierta) {
        _busquedaAbierta = true;
        _barraBusqueda->show();
        _barraBusqueda->raise();
        _animacionBusqueda->adelante();
    }
    _campoBusqueda->setFocus(Qt::OtherFocusReason);
    refrescar();
}

// Replaces the current search with one for the trimmed text; blank text leaves the earlier search
// and its results as they are. The outcome arrives in one of three ways: results present on
// creation, the cambiado signal, or the wait running out.
void VisorPDFScreen::buscarTexto()
{
    using namespace VisorPDFScreenInterno;
    const QString texto = _campoBusqueda->text().trimmed();
    if (texto.isEmpty())
        return;
    if (_busqueda) {
        _busqueda->disconnect(this);
        _busqueda->limpiar();
        // Deletion is deferred because the column is not given the new search until setBusqueda
        // below; deleting at once would leave it for a moment with a pointer to a dead object.
        // Disconnecting first keeps the changes made by limpiar from being taken as news of the
        // new search.
        _busqueda->deleteLater();
    }
    _buscando = true;
    // Without a loaded document the search gets a null pointer and the usual path goes on.
    _busqueda = new BusquedaPdf(_paginas > 0 ? _documento : nullptr, texto, this);
    _columna->setBusqueda(_busqueda);
    connect(_busqueda, &BusquedaPdf::cambiado, this, &VisorPDFScreen::alCambiarResultado);
    // The signal is connected after the object is built, so results found during construction
    // would not be announced; they are looked for directly.
    if (_busqueda->hayResultados()) {
        _buscando = false;
        mostrarSiVacio();
    } else {
        // Each wait remembers its own number. If one search takes number 1 and another starts 3 s
        // later with number 2, the first timer fires at 5 s, sees 1 against 2 and does nothing;
        // the second decides at 8 s.
        const quint64 generacion = ++_generacionBusqueda;
        QPointer<VisorPDFScreen> vivo(this);
        Temporizador::unaVez(esperaBusqueda, this, [this, vivo, generacion] {
            if (!vivo || generacion != _generacionBusqueda || !_buscando)
                return;
            _buscando = false;
            mostrarSiVacio();
            refrescar();
        });
    }
    refrescar();
}

void VisorPDFScreen::alCambiarResultado()
{
    // The flag is read before it is cleared below, so only the first signal of a search can move
    // the view; later ones update the counter without pulling the user away from the page being
    // read.
    const bool primera = _buscando && _busqueda && _busqueda->hayResultados();
    _buscando = false;
    // La primera coincidencia que llega se pone a la vista.
    if (primera)
        _columna->mostrarActual();
    refrescar();
}

void VisorPDFScreen::mostrarSiVacio()
{
    if (!_busqueda || _busqueda->total() == 0)
        AvisosVisor::error(this, u"No se encontraron resultados"_s);
}

void VisorPDFScreen::buscarSiguiente()
{
    if (!_busqueda || !_busqueda->hayResultados())
        return;
    // The search moves its position first and the column then shows whatever is current; in the
    // reverse order the view would stay on the previous match.
    _busqueda->siguiente();
    _columna->mostrarActual();
}

void VisorPDFScreen::buscarAnterior()
{
    if (!_busqueda || !_busqueda->hayResultados())
        return;
    _busqueda->anterior();
    _columna->mostrarActual();
}

// Cancels whatever the search has pending and returns the focus to the column. The emptied search
// object stays until the next buscarTexto or the destructor, so _busqueda can still be queried.
void VisorPDFScreen::cerrarBusqueda()
{
    if (_busqueda) {
        _busqueda->disconnect(this);
        _busqueda->limpiar();
    }
    // Makes a wait already running stale, so no "not found" notice appears after the bar is
    // closed.
    ++_generacionBusqueda;
    if (_busquedaAbierta) {
        // The flag changes before the animation starts, because the handler of its end reads it to
        // decide whether to hide the bar.
        _busquedaAbierta = false;
        _animacionBusqueda->atras();
    }
    _buscando = false;
    _campoBusqueda->clear();
    _columna->setFocus(Qt::OtherFocusReason);
    refrescar();
}

QString VisorPDFScreen::resultadoTexto() const
{
    if (!_busqueda || !_busqueda->hayResultados() || _busqueda->total() == 0)
        return u"0 / 0"_s;
    return QString::number(_busqueda->posicion()) + u" / "_s + QString::number(_busqueda->total());
}

void VisorPDFScreen::volver()
{
    volverDeVisor(this, _cerrar);
}

// Brings every text and visibility in line with the current state, so callers change their fields
// first and call this last. In compact width the four navigation buttons give way to the page
// pill.
void VisorPDFScreen::refrescar()
{
    const bool estrecho = compacto();
    for (QToolButton* b : {_primera, _anterior, _siguiente, _ultima})
        b->setVisible(!estrecho);
    _botonBuscar->setVisible(!_busquedaAbierta);
    _subtitulo->setVisible(_paginas > 0);
    if (_paginas > 0)
        _subtitulo->setText(QString::number(_paginaActual) + u" de "_s + QString::number(_paginas) +
                            u" páginas"_s);
    QFont letraTitulo = _titulo->font();
    letraTitulo.setPixelSize(estrecho ? 14 : 16);
    _titulo->setFont(letraTitulo);
    _titulo->setText(_titulo->fontMetrics().elidedText(_titulo->property("textoCompleto").toString(),
                                                       Qt::ElideRight, std::max(0, _titulo->width())));
    // Rounds because the product may fall just short: 1.15 * 100 is 114.999… in floating point and
    // plain truncation would show 114%.
    _porcentaje->setText(QString::number(std::lround(_zoom * 100)) + u"%"_s);
    _indicadorBusqueda->setVisible(_buscando);
    const QString contador = resultadoTexto();
    _contador->setText(contador);
    _contador->setVisible(!_buscando && contador != u"0 / 0"_s);
    _pildora->setVisible(estrecho && _paginas > 0);
    _pildora->setText(QString::number(_paginaActual) + u" / "_s + QString::number(_paginas));
    // Goes last because colocar sizes the chip and the pill from their size hints, which depend on
    // the texts just set.
    colocar();
}

// Places everything by hand from the window size and the animation progress. It runs on each
// refresh and on each step of the search animation, so it must not change texts or start
// animations.
void VisorPDFScreen::colocar()
{
    using namespace VisorPDFScreenInterno;
    const bool estrecho = compacto();
    const int w = width();
    const int h = height();
    const int alto = estrecho ? altoBarraCompacta : altoBarra;
    _barra->setGeometry(0, 0, w, alto);
    // Márgenes de la tarjeta: una parte del ancho, sin dejarla por debajo de 260 si cabe.
    double lado = w * (estrecho ? 0.08 : 0.3);
    // Under the 0.3 share, a width of 1000 gives margins of 300 and a card of 400; a width of 600
    // gives 180, cut to 170 so that the card keeps 260.
    lado = std::min(lado, (w - 260) / 2.0);
    // Below 260 the previous line goes negative, and this brings it back to 0 so the card takes
    // the full width. The inner maximum keeps the upper limit from falling under the lower one,
    // which std::clamp does not allow.
    lado = std::clamp(lado, 0.0, std::max(0.0, w / 2.0 - 1));
    const int arriba = estrecho ? 100 : 90;
    const int abajo = 80;
    const int izquierda = static_cast<int>(std::lround(lado));
    _tarjeta->setGeometry(izquierda, arriba, std::max(0, w - 2 * izquierda), std::max(0, h - arriba - abajo));
    // La barra de búsqueda baja desde encima del borde y se funde al abrirse; al cerrar, lo contrario.
    const int lateral = estrecho ? 8 : 80;
    const double t = _animacionBusqueda->valorCurvado();
    const double cerrada = -altoBusqueda;
    const double abierta = alto + 10;
    // With the 60 bar the path goes from -48 to 70: at half of the curved progress the bar is at
    // 11.
    const int y = static_cast<int>(std::lround(cerrada + (abierta - cerrada) * t));
    _barraBusqueda->setGeometry(lateral, y, std::max(0, w - 2 * lateral), altoBusqueda);
    // The fade uses the uncurved progress turned into milliseconds: at 0.5, 140 of the 280 ms have
    // passed and the opacity is 140 / 200 = 0.7.
    const double lineal =
        _animacionBusqueda->valor() * std::chrono::duration<double, std::milli>(duracionBusqueda).count();
    _opacidadBusqueda->setOpacity(std::clamp(lineal / fundidoBusquedaMs, 0.0, 1.0));
    const QSize chip = _chip->sizeHint();
    _chip->setGeometry(w - chip.width() - 16, h - chip.height() - 16, chip.width(), chip.height());
    const QSize pildora = _pildora->sizeHint();
    _pildora->setGeometry((w - pildora.width()) / 2, h - pildora.height() - 22, pildora.width(),
                          pildora.height());
    // These three overlap the card, so they are raised above their siblings, the pill last and
    // therefore on top.
    _barraBusqueda->raise();
    _chip->raise();
    _pildora->raise();
    // The shadow and the white card are painted by the screen itself from the geometry of
    // _tarjeta, so they must be redrawn when it moves.
    update();
}

void VisorPDFScreen::resizeEvent(QResizeEvent*)
{
    // A full refresh and not just colocar, since a new width can cross the compact limit and
    // changes how much of the title fits.
    refrescar();
}

void VisorPDFScreen::paintEvent(QPaintEvent*)
{
    using namespace TokensVisores;
    using namespace VisorPDFScreenInterno;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(fondoNeutro));
    // Sombra suave de la tarjeta: capas que se abren hacia fuera, y la tarjeta blanca redondeada.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF tarjeta = _tarjeta->geometry();
    // From the widest layer to the narrowest, all shifted 3 down: layer 6 reaches 3 above the
    // card, 6 to the sides and 9 below. The layers overlap near the card, so a translucent colour
    // grows denser there, and the radius grows with each layer to follow the corners.
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor::fromRgba(sombra));
        p.drawRoundedRect(tarjeta.adjusted(-i, -i + 3, i, i + 3), radioTarjeta + i, radioTarjeta + i);
    }
    p.setBrush(QColor::fromRgba(blanco));
    p.drawRoundedRect(tarjeta, radioTarjeta, radioTarjeta);
}

bool VisorPDFScreen::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _porcentaje && evento->type() == QEvent::MouseButtonDblClick) {
        resetZoom();
        // The double click ends here; everything else, including single clicks on the label,
        // follows its normal course.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
