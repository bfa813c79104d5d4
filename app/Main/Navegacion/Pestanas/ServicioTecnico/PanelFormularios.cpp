/*
 * Draws the list of forms: a header with a counter and a refresh button, a search box, and one
 * custom-painted tile per form. mostrar() stores the new state and the search box stores its text;
 * both end in reconstruir(), which decides what is visible and replaces the tiles. A click travels
 * back as a position: the tile emits tocado and the panel emits seleccionar with the index in
 * _formularios, not in the filtered list. Each tile runs its own animations and repaints as they
 * change.
 */
#include "PanelFormularios.h"

#include "PiezasServicioTecnico.h"
#include "ServicioTecnicoController.h"
#include "TokensServicioTecnico.h"

#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PanelFormulariosInterno {

// fromRgba keeps the alpha of the token; the QColor constructor that takes a QRgb would ignore it.
QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

constexpr IconoMaterial notaEditar{0xe745};
constexpr IconoMaterial refrescar{0xe5d5};
constexpr IconoMaterial buscar{0xe8b6};
constexpr IconoMaterial limpiar{0xe14c};
constexpr IconoMaterial formularioDinamico{0xf1bf};
constexpr int margenTile = 10;
constexpr int ladoIcono = 40;

// The glyph is drawn as text in the icon font, so the help text is also set as the accessible
// name; otherwise a screen reader would only get the glyph character.
QToolButton* botonIcono(IconoMaterial icono, const QString& ayuda, QRgb tinta, QWidget* padre)
{
    auto* b = new QToolButton(padre);
    b->setText(QString(QChar(icono.codigo())));
    b->setFont(icono.fuenteIcono(20));
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QToolButton { color: "_s + Tokens::css(tinta) + u"; border: none; padding: 4px; }"_s);
    return b;
}

// Las líneas del nombre en un ancho, como mucho dos (la segunda con puntos suspensivos si no cabe).
QStringList lineasNombre(const QString& nombre, const QFont& fuente, int ancho)
{
    QStringList lineas;
    QTextLayout capa(nombre, fuente);
    capa.beginLayout();
    int leido = 0;
    for (int i = 0; i < 2; ++i) {
        QTextLine linea = capa.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(ancho);
        leido = linea.textStart() + linea.textLength();
        // Text left over after the second line is elided from where that line starts, so the
        // ellipsis stands for the rest of the name. A complete line is trimmed because its length
        // includes the space where it was broken.
        if (i == 1 && leido < nombre.size())
            lineas << QFontMetrics(fuente).elidedText(nombre.mid(linea.textStart()), Qt::ElideRight, ancho);
        else
            lineas << nombre.mid(linea.textStart(), linea.textLength()).trimmed();
    }
    capa.endLayout();
    return lineas;
}

} // namespace PanelFormulariosInterno

// --- Tile ---

TileFormulario::TileFormulario(const FormularioPublicado& f, IconoMaterial icono, bool actual,
                               bool conBorrador, int posicionEntrada, QWidget* padre)
    : QWidget(padre), _id(f.id), _nombre(f.nombre), _resumen(ResumenFormulario::deLista(f)), _icono(icono),
      _actual(actual), _conBorrador(conBorrador), _colaborativo(f.flujoColaborativo),
      _acento(new Animacion(std::chrono::milliseconds(240), this)),
      _encima(new Animacion(std::chrono::milliseconds(200), this)),
      _entrada(new Animacion(std::chrono::milliseconds(320), this))
{
    setObjectName(u"tileFormulario"_s);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(_nombre);
    for (auto* a : {_acento, _encima, _entrada})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _acento->setCurva(Curva::salidaCubica());
    // A negative position means that this form was already on show, so the tile starts at its
    // final value and showEvent() does not animate its entry.
    if (posicionEntrada < 0) {
        _entrado = true;
        _entrada->setValor(1);
    } else {
        // El retraso por posición (60 ms cada una, hasta la décima) va dentro de la misma animación.
        const int p = std::clamp(posicionEntrada, 0, 10);
        const int retrasoMs = 60 * p;
        // For position 3 the delay is 180 ms and the total 500 ms, so the interval starts at
        // 180/500 = 0.36 and leaves 320 ms for the movement. From position 10 on the delay stays
        // at 600 ms.
        _entrada->setDuracion(std::chrono::milliseconds(retrasoMs + 320));
        _entrada->setCurva(
            Curva::intervalo(double(retrasoMs) / (retrasoMs + 320), 1.0, Curva::salidaCubica()));
    }
    if (_colaborativo) {
        _chip = new ChipColaborativo(true, this);
    }
}

QSize TileFormulario::sizeHint() const
{
    return {PanelFormularios::ancho - 20, heightForWidth(PanelFormularios::ancho - 20)};
}

int TileFormulario::heightForWidth(int ancho) const
{
    using namespace PanelFormulariosInterno;
    // This must subtract the same amounts as anchoTexto in paintEvent(), or the name would be
    // measured and drawn with different line breaks. At a width of 300 the text gets 228 pixels,
    // 204 with a draft mark and 170 with the chip as well.
    const int texto = ancho - margenTile * 2 - ladoIcono - 12 - (_conBorrador ? 24 : 0) - (_chip ? 34 : 0);
    const auto lineas = lineasNombre(_nombre, Tokens::fuente(14, _actual ? 700 : 500), std::max(40, texto));
    // One line of name needs 37 pixels with the summary, less than the 40 of the icon, so the
    // height is 16 + 40 + 4 = 60. Two lines need 56 and give 76.
    return 16 + std::max<int>(ladoIcono, static_cast<int>(lineas.size()) * 19 + 18) + 4;
}

// The 22-pixel square ends at the margin, or where the space for the chip begins; the text leaves
// 24 for it, which gives a gap of 2. Painting and the tooltip both use this rectangle, so the help
// shows exactly over the drawn mark.
QRect TileFormulario::rectoBorrador() const
{
    const int derecha = width() - PanelFormulariosInterno::margenTile - (_chip ? 34 : 0);
    return {derecha - 22, (height() - 22) / 2, 22, 22};
}

void TileFormulario::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The chip is in no layout, so it is placed by hand, here and on each resize.
    if (_chip)
        _chip->move(width() - PanelFormulariosInterno::margenTile - _chip->sizeHint().width(),
                    (height() - _chip->sizeHint().height()) / 2);
    // The accent bar grows when the tile is first shown; the test of the value keeps a later show
    // from starting it again.
    if (_actual && _acento->valor() == 0)
        _acento->adelante();
    if (!_entrado) {
        // Set before starting, so that hiding and showing the list again does not repeat the
        // entry.
        _entrado = true;
        _entrada->adelante(0.0);
    }
}

bool TileFormulario::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip && _conBorrador) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (rectoBorrador().contains(ayuda->pos())) {
            QToolTip::showText(ayuda->globalPos(), u"Tienes un borrador sin enviar"_s, this);
            return true;
        }
        QToolTip::hideText();
        evento->ignore();
        return true;
    }
    if (evento->type() == QEvent::Resize && _chip)
        _chip->move(width() - PanelFormulariosInterno::margenTile - _chip->sizeHint().width(),
                    (height() - _chip->sizeHint().height()) / 2);
    return QWidget::event(evento);
}

void TileFormulario::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    _encima->adelante();
}

void TileFormulario::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    _encima->atras();
}

void TileFormulario::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit tocado();
}

void TileFormulario::paintEvent(QPaintEvent*)
{
    using namespace PanelFormulariosInterno;
    namespace T = TokensServicioTecnico;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double entrada = _entrada->valorCurvado();
    // Opacity and shift share one value: at 0.25 the tile is a quarter opaque and 10.5 pixels to
    // the left, and at 1 it is in place. Both are set before any drawing, so they apply to all
    // that this painter draws.
    p.setOpacity(entrada);
    p.translate(-14.0 * (1.0 - entrada), 0);
    const QRectF caja = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Fondo: tinte de acento si es el actual; gris claro bajo el puntero.
    QColor fondo = color(T::acentoSuave);
    if (!_actual) {
        // The hover value replaces the alpha, so at 0 the background is fully transparent.
        fondo = color(T::fondoEncima);
        fondo.setAlphaF(static_cast<float>(_encima->valor()));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(caja, 12, 12);
    const double acento = _actual ? _acento->valorCurvado() : 0.0;
    if (acento > 0) {
        // The bar grows from the middle: in a tile 60 high, caja is 56 high, the full bar is 32
        // and at half progress it is 16.
        const double alto = (caja.height() - 24) * acento;
        p.setBrush(color(T::acento));
        p.drawRoundedRect(QRectF(caja.left() + 2, caja.center().y() - alto / 2, 4, alto), 2, 2);
    }
    const QRectF cuadro(margenTile, (height() - ladoIcono) / 2.0, ladoIcono, ladoIcono);
    p.setBrush(color(_actual ? T::acento : T::acentoSuave));
    p.drawRoundedRect(cuadro, 10, 10);
    _icono.pintar(p, cuadro, 22, color(_actual ? T::iconoBlanco : T::acento));
    const int xTexto = margenTile + ladoIcono + 12;
    const int anchoTexto =
        std::max(40, width() - xTexto - margenTile - (_conBorrador ? 24 : 0) - (_chip ? 34 : 0));
    const QFont fNombre = Tokens::fuente(14, _actual ? 700 : 500);
    const auto lineas = lineasNombre(_nombre, fNombre, anchoTexto);
    // Name and summary are centred as one block, 19 pixels per name line and 18 for the summary,
    // the same figures as in heightForWidth(). After the loop, y is left at the top of the
    // summary.
    const double altoBloque = static_cast<double>(lineas.size()) * 19 + 18;
    double y = (height() - altoBloque) / 2.0;
    p.setFont(fNombre);
    p.setPen(color(T::titulo));
    for (const auto& l : lineas) {
        p.drawText(QRectF(xTexto, y, anchoTexto, 19), Qt::AlignVCenter | Qt::AlignLeft, l);
        y += 19;
    }
    const QFont fResumen = Tokens::fuente(12);
    p.setFont(fResumen);
    p.setPen(color(T::resumen));
    p.drawText(QRectF(xTexto, y, anchoTexto, 18), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(fResumen).elidedText(_resumen, Qt::ElideRight, anchoTexto));
    if (_conBorrador)
        notaEditar.pintar(p, QRectF(rectoBorrador()), 18, color(T::acento));
}

// --- Panel ---

PanelFormularios::PanelFormularios(QWidget* padre)
    : QWidget(padre), _total(new QLabel), _fundidoTotal(new Animacion(std::chrono::milliseconds(200), this)),
      _marcoCaja(new QWidget), _caja(new QLineEdit), _desplazable(new QScrollArea), _contenido(new QWidget),
      _columna(new QVBoxLayout(_contenido)), _esqueleto(new EsqueletoLista), _vacio(new QWidget),
      _vacioTitulo(new QLabel), _vacioTexto(new QLabel)
{
    using namespace PanelFormulariosInterno;
    namespace T = TokensServicioTecnico;
    setObjectName(u"panelFormularios"_s);
    setFixedWidth(ancho);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(12, 12, 12, 12);
    raiz->setSpacing(10);

    auto* cabecera = new QHBoxLayout;
    auto* titulo = new QLabel(u"Formularios"_s);
    titulo->setFont(Tokens::fuente(16, 700));
    titulo->setStyleSheet(u"color: "_s + Tokens::css(T::titulo) + u";"_s);
    cabecera->addWidget(titulo);
    _total->setObjectName(u"totalFormularios"_s);
    _total->setFont(Tokens::fuente(12, 700));
    _total->setAlignment(Qt::AlignCenter);
    _total->setStyleSheet(u"color: "_s + Tokens::css(T::contador) + u"; background: "_s +
                          Tokens::css(T::contadorFondo) + u"; border-radius: 10px; padding: 1px 8px;"_s);
    cabecera->addWidget(_total);
    cabecera->addStretch(1);
    _refrescar = botonIcono(refrescar, u"Actualizar"_s, T::resumen, this);
    _refrescar->setObjectName(u"refrescarFormularios"_s);
    cabecera->addWidget(_refrescar);
    raiz->addLayout(cabecera);
    connect(_refrescar, &QToolButton::clicked, this, &PanelFormularios::recargar);
    // The colours live in the style sheet, so each step writes the sheet again with the new alpha.
    // HexArgb keeps the alpha in the text; the default name() would leave it out.
    connect(_fundidoTotal, &Animacion::cambiado, this, [this](double) {
        QColor c = QColor::fromRgba(TokensServicioTecnico::contador);
        c.setAlphaF(static_cast<float>(_fundidoTotal->valorCurvado()));
        QColor f = QColor::fromRgba(TokensServicioTecnico::contadorFondo);
        f.setAlphaF(static_cast<float>(_fundidoTotal->valorCurvado()));
        _total->setStyleSheet(u"color: "_s + c.name(QColor::HexArgb) + u"; background: "_s +
                              f.name(QColor::HexArgb) + u"; border-radius: 10px; padding: 1px 8px;"_s);
    });

    _marcoCaja->setObjectName(u"marcoBusqueda"_s);
    _marcoCaja->setStyleSheet(u"#marcoBusqueda { background: "_s + Tokens::css(T::fondoBusqueda) +
                              u"; border: 1px solid "_s + Tokens::css(T::bordeBusqueda) +
                              u"; border-radius: 12px; }"_s);
    auto* filaCaja = new QHBoxLayout(_marcoCaja);
    filaCaja->setContentsMargins(8, 2, 4, 2);
    auto* lupa = new QLabel(QString(QChar(buscar.codigo())));
    lupa->setFont(buscar.fuenteIcono(20));
    lupa->setStyleSheet(u"color: "_s + Tokens::css(T::resumen) + u";"_s);
    filaCaja->addWidget(lupa);
    _caja->setObjectName(u"busquedaFormularios"_s);
    _caja->setPlaceholderText(u"Buscar formulario..."_s);
    _caja->setFrame(false);
    _caja->setFont(Tokens::fuente(14));
    _caja->setStyleSheet(u"background: transparent;"_s);
    filaCaja->addWidget(_caja, 1);
    _limpiar = botonIcono(limpiar, u"Limpiar"_s, T::resumen, _marcoCaja);
    _limpiar->setObjectName(u"limpiarBusqueda"_s);
    _limpiar->hide();
    filaCaja->addWidget(_limpiar);
    raiz->addWidget(_marcoCaja);
    // Search changes come through this signal, whether typed, cleared with the button or set by
    // setBusqueda(), so _busqueda, the clear button and the tiles stay in step.
    connect(_caja, &QLineEdit::textChanged, this, [this](const QString& t) {
        _busqueda = t;
        _limpiar->setVisible(!t.isEmpty());
        reconstruir();
    });
    connect(_limpiar, &QToolButton::clicked, this, [this] { _caja->clear(); });

    raiz->addWidget(_esqueleto, 1);

    auto* columnaVacio = new QVBoxLayout(_vacio);
    // With one part of stretch above and two below, the message sits above the middle, with a
    // third of the spare height over it.
    columnaVacio->addStretch(1);
    auto* iconoVacio = new QLabel(QString(QChar(formularioDinamico.codigo())));
    iconoVacio->setFont(formularioDinamico.fuenteIcono(48));
    iconoVacio->setAlignment(Qt::AlignCenter);
    iconoVacio->setStyleSheet(u"color: "_s + Tokens::css(T::iconoVacio) + u";"_s);
    columnaVacio->addWidget(iconoVacio);
    _vacioTitulo->setObjectName(u"tituloVacio"_s);
    _vacioTitulo->setFont(Tokens::fuente(15, 600));
    _vacioTitulo->setAlignment(Qt::AlignCenter);
    _vacioTitulo->setStyleSheet(u"color: "_s + Tokens::css(T::titulo) + u";"_s);
    columnaVacio->addWidget(_vacioTitulo);
    _vacioTexto->setObjectName(u"textoVacio"_s);
    _vacioTexto->setFont(Tokens::fuente(13));
    _vacioTexto->setAlignment(Qt::AlignCenter);
    _vacioTexto->setWordWrap(true);
    _vacioTexto->setStyleSheet(u"color: "_s + Tokens::css(T::textoVacio) + u";"_s);
    columnaVacio->addWidget(_vacioTexto);
    columnaVacio->addStretch(2);
    raiz->addWidget(_vacio, 1);

    _desplazable->setObjectName(u"listaFormularios"_s);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setWidgetResizable(true);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _desplazable->viewport()->setAutoFillBackground(false);
    _desplazable->setStyleSheet(
        u"QScrollArea { background: transparent; } #contenidoFormularios { background: transparent; }"_s);
    _contenido->setObjectName(u"contenidoFormularios"_s);
    _columna->setContentsMargins(0, 0, 0, 0);
    _columna->setSpacing(4);
    // This stretch stays the last item of the column and pushes the tiles to the top;
    // reconstruir() inserts before it.
    _columna->addStretch(1);
    AreaTransparente::ponerContenido(_desplazable, _contenido);
    raiz->addWidget(_desplazable, 1);
    reconstruir();
}

void PanelFormularios::mostrar(const QList<FormularioPublicado>& formularios, bool cargando,
                               const QString& idActual, const QSet<QString>& conBorrador,
                               const std::function<IconoMaterial(const FormularioPublicado&)>& icono)
{
    // Equal data leaves the tiles alone, which keeps their hover state and running animations. The
    // icon function takes no part in the test, as std::function offers no equality between two
    // functions.
    if (formularios == _formularios && cargando == _cargando && idActual == _idActual &&
        conBorrador == _conBorrador)
        return;
    // Has to be worked out before the members are overwritten. The counter fades in when loading
    // ends or when the number of forms changes, and not when loading begins.
    const bool totalCambia = cargando != _cargando || formularios.size() != _formularios.size();
    _formularios = formularios;
    _cargando = cargando;
    _idActual = idActual;
    _conBorrador = conBorrador;
    _icono = icono;
    if (totalCambia && !cargando)
        _fundidoTotal->adelante(0.0);
    reconstruir();
}

void PanelFormularios::setBusqueda(const QString& texto)
{
    _caja->setText(texto);
}

QList<TileFormulario*> PanelFormularios::tiles() const
{
    return _contenido->findChildren<TileFormulario*>(Qt::FindDirectChildrenOnly);
}

void PanelFormularios::reconstruir()
{
    _total->setText(QString::number(_formularios.size()));
    _total->setVisible(!_cargando);
    _refrescar->setEnabled(!_cargando);
    _marcoCaja->setVisible(!_cargando && _formularios.size() >= minimoParaBuscar);
    // Of the skeleton, the empty message and the scroll area, exactly one is visible at a time,
    // since all three share the same place in the panel.
    _esqueleto->setVisible(_cargando);
    const auto posiciones = ServicioTecnicoController::coincidencias(_formularios, _busqueda);
    const bool sinFormularios = !_cargando && _formularios.isEmpty();
    const bool sinResultados = !_cargando && !_formularios.isEmpty() && posiciones.isEmpty();
    _vacio->setVisible(sinFormularios || sinResultados);
    if (sinFormularios) {
        _vacioTitulo->setText(u"No hay formularios creados"_s);
        _vacioTexto->setText(u"Crea y guarda formularios desde \"Editar\"."_s);
    } else if (sinResultados) {
        _vacioTitulo->setText(u"Sin resultados"_s);
        _vacioTexto->setText(u"Ningún formulario contiene \""_s + _busqueda + u"\"."_s);
    }
    _desplazable->setVisible(!_cargando && !posiciones.isEmpty());

    // Los que ya entraron no vuelven a entrar al reconstruir.
    QSet<QString> entrados;
    for (auto* t : tiles()) {
        entrados.insert(t->idFormulario());
        _columna->removeWidget(t);
        t->hide();
        t->setParent(nullptr);
        // A rebuild can be set off by a handler of seleccionar while the clicked tile is still
        // emitting tocado, so the deletion waits for the event loop.
        t->deleteLater();
    }
    // No tiles remain while loading, so none count as already shown afterwards and the whole list
    // enters again when the data arrives.
    if (_cargando)
        return;
    // Counts places in the filtered list and sets the delay, while i is the index in the full
    // list. With two tiles already shown, a new third one gets orden 2 and waits 120 ms.
    int orden = 0;
    for (const int i : posiciones) {
        const auto& f = _formularios[i];
        const IconoMaterial icono = _icono ? _icono(f) : IconoMaterial{};
        auto* tile = new TileFormulario(f, icono, f.id == _idActual, _conBorrador.contains(f.id),
                                        entrados.contains(f.id) ? -1 : orden, _contenido);
        // Capturing the index is enough because every change of _formularios replaces the tiles.
        connect(tile, &TileFormulario::tocado, this, [this, i] { emit seleccionar(i); });
        _columna->insertWidget(_columna->count() - 1, tile);
        ++orden;
    }
}
