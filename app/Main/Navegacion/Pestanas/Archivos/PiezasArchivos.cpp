/*
 * Paints the folder cards, their menu, the square buttons and the loading ring by hand with
 * QPainter, and handles their input. Hovering a card starts an Animacion whose cambiado signal
 * requests a repaint, and paintEvent derives colours, shadow and offsets from the value at that
 * moment. The menu is a layer over the navigator: elegir inserts it, places its card and suspends
 * until cerrado arrives, which is emitted only from cerrar. Drawing and hit testing of menu rows
 * both use rectEntrada, so a change there moves the two together.
 */
#include "PiezasArchivos.h"

#include "AlmacenArchivos.h"
#include "TokensArchivos.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace PiezasArchivosInterno {

namespace T = TokensArchivos;

constexpr IconoMaterial grupo{0xe7ef};
constexpr IconoMaterial maletin{0xe8f9};
constexpr IconoMaterial balanza{0xe84f};
constexpr IconoMaterial grafica{0xe26b};
constexpr IconoMaterial documento{0xe873};
constexpr IconoMaterial chevron{0xe5cc};
constexpr IconoMaterial lapiz{0xe3c9};
constexpr IconoMaterial papelera{0xe872};
constexpr int altoEntrada = 44;
constexpr int rellenoMenu = 6;
// Space left between every two menu entries, whether or not a line is drawn in it; tamanoTarjeta
// and rectEntrada must both count it or the last row would not fit the card.
constexpr int altoDivisor = 9;
constexpr double radioTarjeta = 14;
constexpr std::chrono::milliseconds pulsacionLarga{500};

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// fromRgba keeps the alpha byte of the token; building a QColor straight from a QRgb would drop it
// and make translucent shadows and borders opaque.
QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

// Blends each channel linearly, alpha included, and rounds: 0 and 255 at t = 0.5 give 128. Nothing
// clamps t here, so it has to stay between 0 and 1 for the channels to remain valid.
QColor mezcla(QRgb a, QRgb b, double t)
{
    const QColor x = color(a), y = color(b);
    const auto m = [t](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * t)); };
    return QColor(m(x.red(), y.red()), m(x.green(), y.green()), m(x.blue(), y.blue()),
                  m(x.alpha(), y.alpha()));
}

using EntradaMenuCarpeta = PiezasArchivos::EntradaMenu;

// Default entries for the menu, built once on first use. The valor strings are what elegir hands
// back, and paintEvent also looks for "eliminar" to decide where the line goes, so renaming a key
// affects both.
const std::vector<EntradaMenuCarpeta>& entradas()
{
    static const std::vector<EntradaMenuCarpeta> e = {{u"editar"_s, lapiz, u"Editar"_s, false},
                                                      {u"eliminar"_s, papelera, u"Eliminar"_s, true}};
    return e;
}

} // namespace PiezasArchivosInterno

namespace PiezasArchivos {

// Flips first and clamps afterwards. With a window 1000 wide and a menu of 200, a pointer at x =
// 900 would reach 1100, so the menu starts at 700. In a window 300 wide with the pointer at 150,
// the flip gives -50 and the clamp brings it back to 0.
QPointF posicionMenu(QPointF puntero, QSizeF menu, QSizeF ventana)
{
    double x = puntero.x();
    double y = puntero.y();
    if (x + menu.width() > ventana.width())
        x -= menu.width();
    if (y + menu.height() > ventana.height())
        y -= menu.height();
    // Una ventana más pequeña que el menú: pegado arriba a la izquierda antes que fuera de ella.
    x = std::max(0.0, std::min(x, ventana.width() - menu.width()));
    // The inner min can go negative when the menu is taller than the window; the outer max then
    // pins it to 0.
    y = std::max(0.0, std::min(y, ventana.height() - menu.height()));
    return {std::max(0.0, x), std::max(0.0, y)};
}

Tesela teselaDe(int posicion)
{
    using namespace PiezasArchivosInterno;
    static const Tesela teselas[] = {{grupo, T::teselaNaranja},
                                     {maletin, T::teselaAzul},
                                     {balanza, T::teselaVioleta},
                                     {grafica, T::teselaVerde},
                                     {documento, T::teselaRoja}};
    // In C++ the remainder of a negative number is negative, so 5 is added before taking it again:
    // -1 becomes 4, the last tile, and 7 becomes 2.
    return teselas[((posicion % 5) + 5) % 5];
}

// ---------------------------------------------------------------------------------------------
// Tarjeta

TarjetaCarpetaRaiz::TarjetaCarpetaRaiz(json fila, int posicion, QWidget* padre)
    : QWidget(padre), _fila(std::move(fila)), _posicion(posicion),
      _resalte(new Animacion(std::chrono::milliseconds(180), this))
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(nombre());
    // Each step of the animation repaints the card, since paintEvent reads resalte() and keeps no
    // highlight state of its own.
    connect(_resalte, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (conPortada())
        cargarPortada();
}

// A missing, null or non-text "nombre" gives the fallback; an empty string is still text and comes
// back empty.
QString TarjetaCarpetaRaiz::nombre() const
{
    const auto it = _fila.find("nombre");
    return it != _fila.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                : u"Sin nombre"_s;
}

QString TarjetaCarpetaRaiz::descripcion() const
{
    const auto it = _fila.find("descripcion");
    return it != _fila.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                : u"Sin descripción"_s;
}

// The check is case sensitive and looks only at the beginning of the text. It also decides whether
// paintEvent draws the cover frame or the coloured tile.
bool TarjetaCarpetaRaiz::conPortada() const
{
    return AlmacenArchivos::texto(_fila, "imagen").startsWith(u"http"_s);
}

double TarjetaCarpetaRaiz::resalte() const
{
    return _resalte->valorCurvado();
}

// The extra 8 matches the 2 px above and 6 px below that paintEvent leaves around the box: 82 + 24
// + 8 = 114, which makes the box 106 high, exactly the cover and its padding.
QSize TarjetaCarpetaRaiz::sizeHint() const
{
    return {420, ladoPortada + 2 * relleno + 8};
}

// Started from the constructor without being awaited; a QCoro task begins at once and carries on
// after its Task object is dropped. Its only visible effect is a repaint, because paintEvent
// fetches the image from the cache itself.
QCoro::Task<> TarjetaCarpetaRaiz::cargarPortada()
{
    // The card may be destroyed while the download is pending. The guard is checked after co_await
    // before touching any member, and url is a local copy for the same reason.
    QPointer<TarjetaCarpetaRaiz> yo(this);
    const QString url = AlmacenArchivos::texto(_fila, "imagen");
    if (CacheMedios::instancia().imagen(url))
        co_return;
    const bool cargada = co_await CacheMedios::instancia().cargarImagen(url);
    if (yo && cargada)
        update();
}

// Leaving early when nothing changes means encimaCambiado is emitted once per real transition and
// the animation is not restarted.
void TarjetaCarpetaRaiz::fijarEncima(bool encima)
{
    if (_encima == encima)
        return;
    _encima = encima;
    if (encima)
        _resalte->adelante();
    else
        _resalte->atras();
    emit encimaCambiado(encima);
}

void TarjetaCarpetaRaiz::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    fijarEncima(true);
}

void TarjetaCarpetaRaiz::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    fijarEncima(false);
}

void TarjetaCarpetaRaiz::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evento);
    _pulsadoEn = evento->position().toPoint();
    _largaHecha = false;
    // Despite its name, this field is a counter that moves on every left press and release. A
    // press takes 0, its release makes it 1 and the next press 2, so a timer holding 0 finds a
    // different number and does nothing.
    const qint64 marca = ++_pulsadoMs;
    // En una ventana estrecha, una pulsación larga abre el menú donde se pulsó.
    Temporizador::unaVez(PiezasArchivosInterno::pulsacionLarga, this, [this, marca] {
        // The button state is checked as well, because a release that never reaches this widget
        // would leave the counter unchanged.
        if (marca != _pulsadoMs || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        if (window() && window()->width() > 600)
            return;
        // Set before the signal, so the release that ends this long press is not also taken as a
        // click.
        _largaHecha = true;
        emit menuPedido(mapToGlobal(_pulsadoEn));
    });
}

void TarjetaCarpetaRaiz::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(evento);
    // Invalidates the pending long-press timer. The click counts only if the pointer is still
    // inside the card, so dragging out and letting go cancels it.
    ++_pulsadoMs;
    if (!_largaHecha && rect().contains(evento->position().toPoint()))
        emit pulsada();
    _largaHecha = false;
}

void TarjetaCarpetaRaiz::contextMenuEvent(QContextMenuEvent* evento)
{
    // El clic secundario abre el menú en ventanas anchas; en las estrechas, la pulsación larga.
    if (window() && window()->width() <= 600)
        return;
    emit menuPedido(evento->globalPos());
}

void TarjetaCarpetaRaiz::paintEvent(QPaintEvent*)
{
    using namespace PiezasArchivosInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = resalte();
    // The box is smaller than the widget so the shadow has room to be painted; the larger margin
    // is at the bottom, where the shadow is shifted.
    const QRectF caja = QRectF(rect()).adjusted(4, 2, -4, -6);
    EfectoShell::pintarSombra(
        p, caja, radioTarjeta,
        {mezcla(T::sombraTarjeta, T::sombraTarjetaEncima, r), QPointF(0, 2 + 2 * r), 6 + 6 * r, 0});
    QPainterPath forma;
    forma.addRoundedRect(caja, radioTarjeta, radioTarjeta);
    p.fillPath(forma, mezcla(T::fondoTarjeta, T::fondoTarjetaEncima, r));
    p.setPen(QPen(color(T::bordeTarjeta), 1));
    p.drawPath(forma);
    // The accent bar is a plain rectangle clipped to the card's shape so it follows the rounded
    // corners. It fades in with r and is skipped at rest.
    if (r > 0.001) {
        p.save();
        p.setClipPath(forma);
        QColor acento = color(T::acento);
        acento.setAlphaF(static_cast<float>(r));
        p.fillRect(QRectF(caja.left(), caja.top(), 3, caja.height()), acento);
        p.restore();
    }

    const QRectF portada(caja.left() + relleno, caja.center().y() - ladoPortada / 2.0, ladoPortada,
                         ladoPortada);
    QPainterPath marco;
    marco.addRoundedRect(portada, 12, 12);
    p.save();
    p.setClipPath(marco);
    const auto imagen = conPortada()
                            ? CacheMedios::instancia().imagen(AlmacenArchivos::texto(_fila, "imagen"))
                            : std::nullopt;
    // The background fills the frame while the image is not in the cache yet, and stays visible
    // around covers that do not fill the square.
    if (conPortada()) {
        p.fillRect(portada, color(T::fondoPortada));
        if (imagen && !imagen->isNull()) {
            // Encajada en el marco y escalada desde su centro.
            const QSizeF tam = QSizeF(imagen->size()).scaled(portada.size(), Qt::KeepAspectRatio);
            const double escala = AlmacenArchivos::escalaImagen(_fila);
            // A 164 × 82 image first fits as 82 × 41; with a scale of 2 it becomes 164 × 82 around
            // the same centre, and the clip set above cuts what leaves the frame.
            const QSizeF final = tam * escala;
            const QRectF destino(portada.center() - QPointF(final.width() / 2, final.height() / 2), final);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(destino, *imagen);
        }
    } else {
        const Tesela t = teselaDe(_posicion);
        p.fillRect(portada, color(t.color));
        t.icono.pintar(p, portada, 38, color(T::iconoTesela));
    }
    p.restore();

    const double xTexto = portada.right() + 16;
    // The 44 px on the right are kept for the chevron, which starts 40 px from the edge. In a card
    // 420 wide the box ends at 416 and text starts at 114, leaving 258. The max avoids a negative
    // width in very narrow cards.
    const double anchoTexto = std::max(0.0, caja.right() - 44 - xTexto);
    p.setPen(color(T::titulo));
    const QFont fTitulo = fuente(16, QFont::DemiBold);
    p.setFont(fTitulo);
    const QFontMetricsF mt(fTitulo);
    p.drawText(QRectF(xTexto, caja.center().y() - mt.height() - 1, anchoTexto, mt.height()),
               Qt::AlignLeft | Qt::AlignVCenter, mt.elidedText(nombre(), Qt::ElideRight, anchoTexto));
    const QFont fSub = fuente(13);
    p.setFont(fSub);
    p.setPen(color(T::subtitulo));
    const QFontMetricsF ms(fSub);
    p.drawText(QRectF(xTexto, caja.center().y() + 3, anchoTexto, ms.height()),
               Qt::AlignLeft | Qt::AlignVCenter, ms.elidedText(descripcion(), Qt::ElideRight, anchoTexto));

    // The chevron slides up to 3 px to the right as the highlight grows, while its colour moves
    // towards the accent.
    const QRectF flecha(caja.right() - 40 + 3 * r, caja.center().y() - 12, 24, 24);
    chevron.pintar(p, flecha, 24, mezcla(T::chevron, T::acento, r));
}

// ---------------------------------------------------------------------------------------------
// Menú de una tarjeta

MenuCarpeta::MenuCarpeta(QWidget* padre)
    : QWidget(padre), _entrada(new Animacion(std::chrono::milliseconds(150), this))
{
    setObjectName(u"menuCarpeta"_s);
    // Without tracking, move events would arrive only with a button held and rows would not light
    // up on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    _entrada->setCurva(Curva::salidaAtras());
    connect(_entrada, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// With two entries: 12 of padding + 88 of rows + 9 of gap = 109. The formula assumes at least one
// entry, which elegir guarantees by returning early on an empty list.
QSize MenuCarpeta::tamanoTarjeta() const
{
    using namespace PiezasArchivosInterno;
    const int n = static_cast<int>(_entradas.size());
    return {ancho, 2 * rellenoMenu + n * altoEntrada + (n - 1) * altoDivisor};
}

// Rows advance by 53 px, entry plus gap, so the second starts 59 px below the card's top. The
// rectangles are those of the card at full size, even while it is still growing.
QRect MenuCarpeta::rectEntrada(int fila) const
{
    using namespace PiezasArchivosInterno;
    return {_tarjeta.left(), _tarjeta.top() + rellenoMenu + fila * (altoEntrada + altoDivisor),
            _tarjeta.width(), altoEntrada};
}

// Padding and gaps belong to no row and give -1, so a click there leaves the menu open.
int MenuCarpeta::entradaEn(QPoint p) const
{
    for (int i = 0; i < static_cast<int>(_entradas.size()); ++i)
        if (rectEntrada(i).contains(p))
            return i;
    return -1;
}

void MenuCarpeta::colocar(QPoint local)
{
    const QPointF esquina = posicionMenu(local, tamanoTarjeta(), size());
    _tarjeta = QRect(esquina.toPoint(), tamanoTarjeta());
}

QCoro::Task<std::optional<QString>> MenuCarpeta::elegir(QWidget* contexto, QPoint global)
{
    co_return co_await elegir(contexto, global, PiezasArchivosInterno::entradas());
}

// The list is taken by value so it belongs to the coroutine and then to the menu, whatever the
// caller does while this is suspended. An empty result covers no entries, no context or overlay,
// and a dismissed menu.
QCoro::Task<std::optional<QString>> MenuCarpeta::elegir(QWidget* contexto, QPoint global,
                                                        std::vector<EntradaMenu> entradas)
{
    if (entradas.empty())
        co_return std::nullopt;
    Overlay* overlay = contexto ? Overlay::de(contexto) : nullptr;
    if (!overlay)
        co_return std::nullopt;
    QWidget* capa = overlay->navegador();
    auto* menu = new MenuCarpeta(capa);
    menu->_entradas = std::move(entradas);
    overlay->insertar(menu, Overlay::Ajuste::Llenar);
    // Must come after insertar and after _entradas is filled: colocar reads the layer's own size
    // and computes the card's height from the entries.
    menu->colocar(capa->mapFromGlobal(global));
    // Escape reaches keyPressEvent only while the layer has the focus.
    menu->setFocus();
    // Opacity and scale are read from this value, so with animations off it is set to the end
    // directly.
    if (Movimiento::instancia().animacionesDesactivadas())
        menu->_entrada->setValor(1);
    else
        menu->_entrada->adelante();
    // Sin menú (se destruyó abierto), nada elegido.
    const auto valor = co_await esperarSenal(menu, &MenuCarpeta::cerrado);
    co_return valor.value_or(std::nullopt);
}

// Single exit of the menu. The flag keeps a second click or key from emitting cerrado again while
// the widget is still waiting to be removed, and the signal goes out before the removal so elegir
// receives the value rather than the destruction.
void MenuCarpeta::cerrar(std::optional<QString> valor)
{
    if (_cerrado)
        return;
    _cerrado = true;
    hide();
    emit cerrado(std::move(valor));
    if (Overlay* o = Overlay::de(this))
        o->quitar(this);
    else
        deleteLater();
}

void MenuCarpeta::mouseMoveEvent(QMouseEvent* evento)
{
    const int e = entradaEn(evento->position().toPoint());
    if (e != _encima) {
        _encima = e;
        setCursor(e >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void MenuCarpeta::mousePressEvent(QMouseEvent* evento)
{
    const QPoint p = evento->position().toPoint();
    // Any button closes from outside the card, but only the left one chooses an entry inside it.
    if (!_tarjeta.contains(p)) {
        cerrar(std::nullopt);
        return;
    }
    const int e = entradaEn(p);
    if (e >= 0 && evento->button() == Qt::LeftButton)
        cerrar(_entradas[static_cast<std::size_t>(e)].valor);
}

void MenuCarpeta::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape)
        cerrar(std::nullopt);
    else
        QWidget::keyPressEvent(evento);
}

void MenuCarpeta::paintEvent(QPaintEvent*)
{
    using namespace PiezasArchivosInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _entrada->valorCurvado();
    // Opacity uses the raw progress, clamped to its valid range, whereas the scale uses the curved
    // value without a clamp. At t = 0.5 the card is drawn at 0.925 of its size.
    p.setOpacity(std::clamp(_entrada->valor(), 0.0, 1.0));
    // Crece desde su esquina superior izquierda.
    const double escala = 0.85 + 0.15 * t;
    // Moving the origin to the corner, scaling and moving back keeps that corner fixed under the
    // zoom.
    p.translate(_tarjeta.topLeft());
    p.scale(escala, escala);
    p.translate(-_tarjeta.topLeft());
    const QRectF caja(_tarjeta);
    EfectoShell::pintarSombra(p, caja, 12, {color(T::sombraMenu), QPointF(0, 6), 18, 0});
    QPainterPath forma;
    forma.addRoundedRect(caja, 12, 12);
    p.fillPath(forma, color(T::fondoMenu));
    const auto& lista = _entradas;
    for (int i = 0; i < static_cast<int>(lista.size()); ++i) {
        const EntradaMenuCarpeta& e = lista[static_cast<std::size_t>(i)];
        // The painted highlight is inset from the row, but the whole row responds to the pointer.
        const QRectF fila = QRectF(rectEntrada(i)).adjusted(6, 2, -6, -2);
        const bool encima = i == _encima;
        if (encima) {
            QColor fondo = e.peligro ? color(T::peligro) : color(T::filaMenuEncima);
            if (e.peligro)
                fondo.setAlphaF(0.08F);
            QPainterPath f;
            f.addRoundedRect(fila, 8, 8);
            p.fillPath(f, fondo);
        }
        const QRectF tesela(fila.left() + 6, fila.center().y() - 15, 30, 30);
        QPainterPath ft;
        ft.addRoundedRect(tesela, 8, 8);
        QColor fondoTesela = color(encima ? T::teselaMenuEncima : T::teselaMenu);
        if (e.peligro) {
            fondoTesela = color(T::peligro);
            fondoTesela.setAlphaF(encima ? 0.2F : 0.1F);
        }
        p.fillPath(ft, fondoTesela);
        e.icono.pintar(p, tesela, 18, color(e.peligro ? T::peligro : T::iconoMenu));
        p.setFont(fuente(14, QFont::Medium));
        p.setPen(color(e.peligro ? T::peligro : T::textoMenu));
        p.drawText(QRectF(tesela.right() + 12, fila.top(), fila.right() - tesela.right() - 16, fila.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, e.texto);
        // Una línea fina antes de "eliminar" (si no es la primera).
        if (i + 1 < static_cast<int>(lista.size()) &&
            lista[static_cast<std::size_t>(i) + 1].valor == u"eliminar") {
            // QRect::bottom() is the last pixel inside, top + height - 1. With the card at 0 the
            // first row ends at 49 and the line falls at 54, within the gap before the next row at
            // 59.
            const double y = rectEntrada(i).bottom() + altoDivisor / 2.0 + 0.5;
            p.setPen(QPen(color(T::lineaMenu), 1));
            p.drawLine(QPointF(caja.left() + 12, y), QPointF(caja.right() - 12, y));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Botón cuadrado y carga

BotonCuadrado::BotonCuadrado(IconoMaterial icono, const QString& ayuda, QWidget* padre)
    : QAbstractButton(padre), _icono(icono)
{
    setToolTip(ayuda);
    setAccessibleName(ayuda);
    setCursor(Qt::PointingHandCursor);
    // The class is final and the call runs in its own constructor, so it resolves to the 40 × 40
    // declared here.
    setFixedSize(sizeHint());
}

void BotonCuadrado::enterEvent(QEnterEvent* evento)
{
    QAbstractButton::enterEvent(evento);
    _encima = true;
    update();
}

void BotonCuadrado::leaveEvent(QEvent* evento)
{
    QAbstractButton::leaveEvent(evento);
    _encima = false;
    update();
}

void BotonCuadrado::paintEvent(QPaintEvent*)
{
    using namespace PiezasArchivosInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // Being pressed darkens the background even when the pointer is not over it, as with the
    // keyboard; the icon colour follows hover only.
    p.fillPath(forma, color(_encima || isDown() ? T::fondoBotonEncima : T::fondoBoton));
    _icono.pintar(p, QRectF(rect()), 22, color(_encima ? T::titulo : T::iconoBoton));
}

CargandoArchivos::CargandoArchivos(int lado, QWidget* padre)
    : QWidget(padre),
      _giro(new Animacion(std::chrono::milliseconds(static_cast<int>(IndicadorCircular::periodoMs)), this))
{
    setFixedSize(lado, lado);
    // The painter receives elapsed time, valor() times the period, so progress has to be even; one
    // cycle of the animation lasts exactly one period.
    _giro->setCurva(Curva::lineal());
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void CargandoArchivos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(4, 4, -4, -4);
    const QColor c = QColor::fromRgba(TokensArchivos::acento);
    if (Movimiento::instancia().animacionesDesactivadas())
        IndicadorCircular::pintarQuieto(p, caja, 3.5, c);
    else
        IndicadorCircular::pintar(p, caja, 3.5, c, _giro->valor() * IndicadorCircular::periodoMs);
}

// The spin is tied to visibility: it starts here and hideEvent stops it, so a hidden indicator
// requests no repaints. With animations off it never starts and paintEvent draws the still
// version.
void CargandoArchivos::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!Movimiento::instancia().animacionesDesactivadas())
        _giro->repetir(false);
}

void CargandoArchivos::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    _giro->detener();
}

} // namespace PiezasArchivos
