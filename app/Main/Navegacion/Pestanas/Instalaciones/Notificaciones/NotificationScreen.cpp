/*
 * Shows a card for each installation whose coverage differs from the last acknowledged one, and
 * lets the user acknowledge it. The data goes one way: _tarjetas is filtered into _tarjetasCambio,
 * and _reconstruir derives the header, the count, the cards and the visible page from that list.
 * So _actualizarTarjetasCambio has to run before _reconstruir whenever a card changes. A click on
 * a card starts _confirmarCambio, which records the id in _confirmando while the repository
 * writes, and rebuilds before and after. Cards are not updated in place; they are replaced.
 * Coroutines check that the screen still exists after awaiting the repository.
 */
#include "NotificationScreen.h"

#include "NotificacionesConfigDialog.h"
#include "NotificacionesRepositorio.h"
#include "PiezasNotificaciones.h"
#include "TokensNotificaciones.h"

#include "Kit/Efectos/AparicionSuave.h"
#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace NotificationScreenInterno {

namespace T = TokensNotificaciones;

constexpr IconoMaterial iconoAjustes{0xe8b8};
constexpr IconoMaterial iconoCampana{0xe7f4};
constexpr IconoMaterial iconoCampanaTachada{0xe7f6};
constexpr IconoMaterial iconoReloj{0xe192};
constexpr IconoMaterial iconoFlecha{0xe5c8};
constexpr IconoMaterial iconoVisto{0xe86c};
constexpr IconoMaterial iconoGarantia{0xe8e8};
constexpr IconoMaterial iconoMantenimiento{0xe869};

using namespace PiezasNotificaciones;

// Píldora del estado: punto y rótulo en el color fuerte sobre el pálido, borde del fuerte al 28 %.
class ChipEstado : public QWidget
{
public:
    // The size is fixed here from the text: its width, the dot, a gap of 6 and 9 px of padding at
    // each side. A compact chip is therefore the text plus 5 + 6 + 18 = 29 px wide. paintEvent
    // repeats the same font and numbers, so a change in one place must be made in the other or the
    // label is cut.
    ChipEstado(const QString& clave, bool compacto, QWidget* padre = nullptr)
        : QWidget(padre), _etiqueta(NotificationScreen::_etiquetaEstado(clave)), _compacto(compacto)
    {
        std::tie(_color, _palido) = NotificationScreen::coloresEstado(clave);
        setObjectName(compacto ? u"chipCompacto"_s : u"chipEstado"_s);
        setAccessibleName(_etiqueta);
        const QFontMetrics fm(fuente(_compacto ? 10 : 11, QFont::DemiBold));
        const int punto = _compacto ? 5 : 6;
        setFixedSize(fm.horizontalAdvance(_etiqueta) + punto + 6 + 2 * 9, fm.height() + (_compacto ? 6 : 8));
    }
    const QString& etiqueta() const { return _etiqueta; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1 px border on the pixels, which keeps it sharp and
        // inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(Tokens::conAlfa(_color, 0.28), 1));
        p.setBrush(QColor::fromRgba(_palido));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const int punto = _compacto ? 5 : 6;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_color));
        p.drawEllipse(QRectF(9, (height() - punto) / 2.0, punto, punto));
        p.setPen(QColor::fromRgba(_color));
        p.setFont(fuente(_compacto ? 10 : 11, QFont::DemiBold));
        // The text starts after the padding, the dot and the gap: at 20 px in a compact chip and
        // 21 in a normal one.
        p.drawText(QRectF(9 + punto + 6, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, _etiqueta);
    }

private:
    QString _etiqueta;
    bool _compacto;
    QRgb _color = 0;
    QRgb _palido = 0;
};

// Una fila del cambio: icono, "Etiqueta: " y el paso de un estado a otro.
QWidget* filaCambio(IconoMaterial i, const QString& etiqueta, const QString& cambio, bool activaAhora)
{
    // The colour follows the state of now, not the direction of the change: coverage that is
    // active again gets the active colour in the whole row.
    const QRgb color = activaAhora ? T::coberturaActiva : T::coberturaAcabada;
    auto* fila = new QWidget;
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    h->addWidget(icono(i, 15, color));
    h->addWidget(texto(etiqueta + u": "_s, 13, T::etiquetaFila, QFont::DemiBold));
    auto* t = texto(cambio, 13, color, QFont::Medium);
    t->setObjectName(u"textoCambio"_s);
    h->addWidget(t);
    h->addStretch();
    return fila;
}

// La tarjeta de un aviso: franja del estado de ahora, nombre y chip, cuándo, de qué estado a cuál, las
// filas de lo que cambió y "Marcar como visto".
//
//   ┌════════════════════════════════════┐  franja de 4 px
//   │ Nombre                     (chip)  │
//   │ ◷ hace 2 meses                     │
//   │ ┌ (previo) → (actual) ───────────┐ │
//   │ ⛨ Garantía: Activa → Expirada      │
//   │ [  ✓ Marcar como visto           ] │
//   └────────────────────────────────────┘
class TarjetaAviso : public QWidget
{
public:
    // The card is a snapshot: it reads the installation and the confirmando flag once, here. To
    // show another state, _buildList has to create a new card.
    TarjetaAviso(const Tarjeta& tarjeta, bool confirmando, std::function<void()> confirmar,
                 QWidget* padre = nullptr)
        : QWidget(padre)
    {
        setObjectName(u"tarjetaAviso"_s);
        const QString actual = tarjeta.estadoActual();
        const QString previo = NotificationScreen::estadoAnterior(tarjeta);
        // Only the strong colour is kept. It tints the strip, the border, the shadow, the arrow
        // and the button, so the whole card speaks of the current state.
        _color = NotificationScreen::coloresEstado(actual).first;
        auto* v = new QVBoxLayout(this);
        // The extra 4 px at the top are the strip that paintEvent draws; without them the content
        // would sit closer to it than to the other edges.
        v->setContentsMargins(16, 4 + 14, 16, 14);
        v->setSpacing(10);

        auto* titulo = new QHBoxLayout;
        auto* nombre = new EtiquetaCortada(tarjeta.nombre(), fuente(16, QFont::DemiBold), T::textoFuerte);
        nombre->setObjectName(u"nombreAviso"_s);
        titulo->addWidget(nombre, 1);
        titulo->addWidget(new ChipEstado(actual, false));
        v->addLayout(titulo);

        if (const auto fecha = NotificationScreen::_fechaDelCambio(tarjeta)) {
            auto* h = new QHBoxLayout;
            h->setSpacing(4);
            h->addWidget(icono(iconoReloj, 13, T::textoGris));
            auto* hace = texto(NotificationScreen::_tiempoDesde(*fecha), 12, T::textoGris);
            hace->setObjectName(u"tiempoDesde"_s);
            h->addWidget(hace);
            h->addStretch();
            v->addLayout(h);
        } else {
            // With no date the line is left out and only a little space remains, so no empty clock
            // row appears.
            v->addSpacing(4);
        }

        auto* caja = new QWidget;
        caja->setObjectName(u"cajaEstados"_s);
        caja->setAutoFillBackground(true);
        QPalette pal = caja->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(T::cajaEstados));
        caja->setPalette(pal);
        auto* hc = new QHBoxLayout(caja);
        hc->setContentsMargins(10, 8, 10, 8);
        hc->setSpacing(8);
        hc->addWidget(new ChipEstado(previo, true));
        // The icon is created with colour 0 and gets its real one through the palette, because
        // that one is translucent.
        auto* flecha = icono(iconoFlecha, 16, 0);
        QPalette pf = flecha->palette();
        pf.setColor(QPalette::WindowText, Tokens::conAlfa(_color, 0.7));
        flecha->setPalette(pf);
        hc->addWidget(flecha);
        hc->addWidget(new ChipEstado(actual, true));
        hc->addStretch();
        v->addWidget(caja);

        const bool garantia = tarjeta.garantiaActiva();
        const bool mantenimiento = tarjeta.mantenimientoActivo();
        // A row appears only for the coverage that changed. Since the two values differ, the old
        // one alone gives the direction: garantiaanterior true with the warranty now inactive
        // reads "Activa → Expirada" in the finished colour. If both changed, there are two rows.
        if (tarjeta.garantiaanterior() != garantia)
            v->addWidget(filaCambio(
                iconoGarantia, u"Garantía"_s,
                tarjeta.garantiaanterior() ? u"Activa → Expirada"_s : u"Expirada → Activa"_s, garantia));
        if (tarjeta.mantenimientoanterior() != mantenimiento)
            v->addWidget(
                filaCambio(iconoMantenimiento, u"Mantenimiento"_s,
                           tarjeta.mantenimientoanterior() ? u"Activo → Expirado"_s : u"Expirado → Activo"_s,
                           mantenimiento));

        auto* boton = new QPushButton(confirmando ? u"Confirmando..."_s : u"Marcar como visto"_s);
        boton->setObjectName(u"marcarVisto"_s);
        boton->setFixedHeight(42);
        // While the write is pending the button is disabled and its label says so;
        // _confirmarCambio also rejects a repeated id by itself.
        boton->setEnabled(!confirmando);
        boton->setCursor(Qt::PointingHandCursor);
        boton->setFont(fuente(13.5, QFont::DemiBold));
        // The translucent colours are written with HexArgb because plain name() drops the alpha,
        // and the border and hover would come out opaque.
        boton->setStyleSheet(
            u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; }"
            u"QPushButton:hover { background: %4; }"
            u"QPushButton:disabled { color: %5; }"_s.arg(
                QColor::fromRgba(T::blanco).name(), QColor::fromRgba(_color).name(),
                Tokens::conAlfa(_color, 0.5).name(QColor::HexArgb),
                Tokens::conAlfa(_color, 0.06).name(QColor::HexArgb), QColor::fromRgba(T::textoGris).name()));
        if (!confirmando)
            boton->setIcon(iconoBoton(iconoVisto, 18, _color));
        // The callback is copied into the connection, so it lives as long as the button and does
        // not depend on the constructor's argument.
        QObject::connect(boton, &QPushButton::clicked, this, [confirmar] { confirmar(); });
        v->addWidget(boton);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The rectangle stops 2 px above the bottom edge, and the shadow is the same shape moved 2
        // px down, so it ends exactly at the edge of the widget.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(_color, 0.08));
        p.drawRoundedRect(r.translated(0, 2), 14, 14);
        QPainterPath forma;
        forma.addRoundedRect(r, 14, 14);
        p.setBrush(QColor::fromRgba(T::blanco));
        p.setPen(QPen(Tokens::conAlfa(_color, 0.2), 1));
        p.drawPath(forma);
        // The clip makes the straight 4 px strip follow the rounded corners. It is set after the
        // border is drawn so that the outer half of the border is not cut off.
        p.setClipPath(forma);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 4), QColor::fromRgba(_color));
    }

private:
    QRgb _color = 0;
};

// Caja blanca de esquinas redondeadas (la de la cabecera).
class CajaBlanca : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::blanco));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};

// La entrada de las tarjetas la primera vez: una tras otra, 35 ms entre dos y como mucho 350.
int retrasoEntradaMs(int posicion)
{
    // Position 0 enters at once, position 3 after 105 ms, and from position 10 on all wait 350 ms,
    // so a long list does not take longer to start.
    return std::min(35 * posicion, 350);
}

// La cabecera con el hueco que la separa de la lista: aparece y se va fundiéndose en 200 ms mientras su alto
// crece o se pliega en 250 ms (lo de debajo sube o baja con él).
class CabeceraPlegable : public QWidget
{
public:
    // Two animations run from 0 to 1: one drives the height and the other the opacity. It starts
    // unfolded, with both at 1, and it takes the given header as its child.
    CabeceraPlegable(QWidget* cabecera, int hueco, QWidget* padre = nullptr)
        : QWidget(padre), _cabecera(cabecera), _hueco(hueco), _alto(new Animacion(250ms, this)),
          _opacidad(new Animacion(200ms, this)), _efecto(new EfectoShell(this))
    {
        _cabecera->setParent(this);
        _cabecera->setGraphicsEffect(_efecto);
        _alto->setCurva(Curva::rapidaSalidaLenta());
        _alto->setValor(1);
        _opacidad->setValor(1);
        connect(_alto, &Animacion::cambiado, this, [this] { aplicar(); });
        connect(_opacidad, &Animacion::cambiado, this, [this] { aplicar(); });
        // The widget is hidden only when the folding has ended at 0. Hiding it at the start would
        // remove it from the layout at once and nothing would be seen of the animation.
        connect(_alto, &Animacion::terminada, this, [this] { setVisible(_alto->valor() > 0); });
    }

    // A la vista o no; sin animar si la pantalla aún no se ve o el movimiento está reducido.
    void mostrar(bool visible)
    {
        const double destino = visible ? 1 : 0;
        // Rebuilding the screen calls this each time, so asking for the state already reached must
        // do nothing. While an animation is running the request goes on, which lets it turn round
        // halfway.
        if (_alto->valor() == destino && !_alto->animando())
            return;
        // isVisible() is also false while the screen has not been shown yet. A screen created
        // without cards therefore comes through here and opens already folded, with no animation.
        if (!isVisible() && !visible) {
            _alto->setValor(0);
            _opacidad->setValor(0);
            hide();
            aplicar();
            return;
        }
        if (!parentWidget() || !parentWidget()->isVisible() ||
            Movimiento::instancia().animacionesDesactivadas()) {
            _alto->setValor(destino);
            _opacidad->setValor(destino);
            setVisible(visible);
            aplicar();
            return;
        }
        // A folded header is hidden, so it has to be shown before its height grows. When folding
        // it is already visible and this changes nothing.
        show();
        if (visible) {
            _alto->adelante();
            _opacidad->adelante();
        } else {
            _alto->atras();
            _opacidad->atras();
        }
        aplicar();
    }
    bool animando() const { return _alto->animando() || _opacidad->animando(); }

    QSize sizeHint() const override
    {
        const QSize h = _cabecera->sizeHint();
        // The gap folds together with the header, so nothing is left of it at 0. With a header of
        // 60 px, a gap of 12 and a curve value of 0.5, the height asked for is 36.
        return {h.width(), static_cast<int>(std::lround((h.height() + _hueco) * _alto->valorCurvado()))};
    }
    // The minimum height equals the requested one, so the column cannot squeeze the header when
    // space is short; the width is left free.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    bool event(QEvent* evento) override
    {
        // El alto pedido de la cabecera (su cuenta cambia) sube hasta la columna.
        if (evento->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(evento);
    }
    void resizeEvent(QResizeEvent*) override { colocar(); }

private:
    void aplicar()
    {
        // The clamp keeps the opacity within 0 and 1 whatever the curve returns.
        _efecto->setOpacidad(std::clamp(_opacidad->valorCurvado(), 0.0, 1.0));
        // This makes the parent layout ask for sizeHint again; without it the height would stay
        // still while the animation advances.
        updateGeometry();
        colocar();
    }
    // La cabecera con su alto entero, arriba: lo que no cabe aún queda recortado.
    void colocar() { _cabecera->setGeometry(0, 0, width(), _cabecera->sizeHint().height()); }

    QWidget* _cabecera;
    int _hueco;
    Animacion* _alto;
    Animacion* _opacidad;
    EfectoShell* _efecto;
};

// Empties the layout, which does not own its widgets, so items and widgets are released
// separately. The widgets use deleteLater because the rebuild can start from the click of a button
// inside one of them, and deleting that button during its own signal would crash. They are hidden
// first, since they would otherwise stay on view until the event loop deletes them. Nested layouts
// are not handled: the list has only widgets and a final stretch.
void limpiar(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace NotificationScreenInterno

// esAdmin has three cases: true or false is taken as given and nothing is asked; empty means
// unknown, so the email button starts hidden and the role is read from the backend.
NotificationScreen::NotificationScreen(QList<Tarjeta> tarjetas, NotificacionesRepositorio* repositorio,
                                       std::optional<bool> esAdmin, QWidget* padre)
    : QWidget(padre), _tarjetas(std::move(tarjetas)), _repositorio(repositorio),
      _esAdmin(esAdmin.value_or(false))
{
    using namespace NotificationScreenInterno;
    setObjectName(u"notificationScreen"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(T::fondo));
    setPalette(pal);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    // Los huecos van con lo que separan: el del botón con él, el de la cabecera con ella.
    v->setSpacing(0);

    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(0, 0, 0, 12);
    fila->addStretch();
    _botonCorreo = new QPushButton(u"Avisos por email"_s, this);
    _botonCorreo->setObjectName(u"avisosPorEmail"_s);
    _botonCorreo->setIcon(iconoBoton(iconoAjustes, 18, T::marca));
    _botonCorreo->setFlat(true);
    _botonCorreo->setCursor(Qt::PointingHandCursor);
    _botonCorreo->setFont(fuente(13.5, QFont::DemiBold));
    _botonCorreo->setStyleSheet(
        u"QPushButton { color: %1; border: none; padding: 6px 10px; }"
        u"QPushButton:hover { background: %2; border-radius: 8px; }"_s.arg(
            QColor::fromRgba(T::marca).name(), Tokens::conAlfa(T::marca, 0.08).name(QColor::HexArgb)));
    _botonCorreo->setVisible(_esAdmin);
    connect(_botonCorreo, &QPushButton::clicked, this, [this] { _abrirConfiguracion(); });
    fila->addWidget(_botonCorreo);
    v->addLayout(fila);

    // _buildHeader also creates _cuenta, which _reconstruir writes to, so the header must exist
    // before the first rebuild.
    _cabecera = new CabeceraPlegable(_buildHeader(), 12, this);
    v->addWidget(_cabecera);

    _pila = new QStackedWidget(this);
    auto* desplazable = new QScrollArea;
    desplazable->setObjectName(u"listaAvisos"_s);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->viewport()->setAutoFillBackground(false);
    _lista = new QWidget;
    _filas = new QVBoxLayout(_lista);
    _filas->setContentsMargins(0, 0, 0, 0);
    _filas->setSpacing(10);
    desplazable->setWidget(_lista);
    // setWidget le pone fondo: la lista deja ver el gris de la pantalla.
    _lista->setAutoFillBackground(false);
    // The order of the pages matters: _reconstruir selects the list as 0 and the empty state as 1.
    _pila->addWidget(desplazable);
    _pila->addWidget(_buildEmptyState());
    v->addWidget(_pila, 1);

    // These two come after all the widgets are created, because the rebuild uses the header, the
    // count, the list layout and the stack.
    _actualizarTarjetasCambio();
    _reconstruir();
    if (!esAdmin)
        _cargarEsAdmin();
}

// Turns the two acknowledged flags into a state key. Both flags together are tested first;
// otherwise the warranty test would also catch that case and "Verde" would never be returned.
QString NotificationScreen::estadoAnterior(const Tarjeta& t)
{
    if (t.garantiaanterior() && t.mantenimientoanterior())
        return u"Verde"_s;
    if (t.garantiaanterior())
        return u"Amarillo"_s;
    if (t.mantenimientoanterior())
        return u"Azul"_s;
    return u"Rojo"_s;
}

QString NotificationScreen::_etiquetaEstado(const QString& clave)
{
    if (clave == u"Verde"_s)
        return u"Garantía + Mant."_s;
    if (clave == u"Amarillo"_s)
        return u"Solo garantía"_s;
    if (clave == u"Azul"_s)
        return u"Solo mant."_s;
    if (clave == u"Rojo"_s)
        return u"Sin cobertura"_s;
    // An unknown key is shown as it is, and coloresEstado gives it neutral colours of its own, so
    // a new state still produces a chip.
    return clave;
}

// The pair is the strong colour first and the pale one second. ChipEstado unpacks it in that order
// and the card takes only the first.
std::pair<QRgb, QRgb> NotificationScreen::coloresEstado(const QString& clave)
{
    using namespace NotificationScreenInterno;
    if (clave == u"Verde"_s)
        return {T::verde, T::verdePalido};
    if (clave == u"Amarillo"_s)
        return {T::amarillo, T::amarilloPalido};
    if (clave == u"Azul"_s)
        return {T::azul, T::azulPalido};
    if (clave == u"Rojo"_s)
        return {T::rojo, T::rojoPalido};
    return {T::otro, T::otroPalido};
}

// Takes the end date of each coverage that changed and keeps the later one. If the warranty ended
// on 10 March and the maintenance on 2 May, and both changed, the result is 2 May; if only the
// warranty changed, the maintenance date is ignored. With no change there is no date.
std::optional<QDateTime> NotificationScreen::_fechaDelCambio(const Tarjeta& t)
{
    std::optional<QDateTime> fecha;
    if (t.garantiaanterior() != t.garantiaActiva())
        fecha = t.finGarantia();
    if (t.mantenimientoanterior() != t.mantenimientoActivo()) {
        const QDateTime fin = t.finMantenimiento();
        if (!fecha || fin > *fecha)
            fecha = fin;
    }
    return fecha;
}

QString NotificationScreen::_tiempoDesde(const QDateTime& momento)
{
    // The time comes from Reloj and not from the system directly. A moment still in the future
    // gives a negative count and falls into the first case, "hace un momento".
    const qint64 s = momento.secsTo(Reloj::actual().ahora());
    const auto plural = [](qint64 n, const QString& uno, const QString& varios) -> QString {
        return u"hace "_s + QString::number(n) + (n == 1 ? uno : varios);
    };
    if (s < 60)
        return u"hace un momento"_s;
    if (s < 3600)
        return u"hace "_s + QString::number(s / 60) + u" min"_s;
    if (s < 86400)
        return u"hace "_s + QString::number(s / 3600) + u" h"_s;
    // From here on whole days are counted and the divisions drop the remainder: 10 days are "hace
    // 1 sem", 29 are "hace 4 sems" and 45 are "hace 1 mes".
    const qint64 d = s / 86400;
    if (d < 7)
        return plural(d, u" día"_s, u" días"_s);
    if (d < 30)
        return plural(d / 7, u" sem"_s, u" sems"_s);
    // Years are tested before months, or 400 days would read "hace 13 meses" and not "hace 1 año".
    // Months count as 30 days, so 364 days still give "hace 12 meses".
    if (d >= 365)
        return plural(d / 365, u" año"_s, u" años"_s);
    return plural(d / 30, u" mes"_s, u" meses"_s);
}

QString NotificationScreen::textoCuenta(qsizetype n)
{
    // Both words take the same ending: 1 gives "1 cambio pendiente", while 0 and 3 give "0 cambios
    // pendientes" and "3 cambios pendientes".
    const QString s = n == 1 ? QString() : u"s"_s;
    return QString::number(n) + u" cambio"_s + s + u" pendiente"_s + s;
}

void NotificationScreen::_actualizarTarjetasCambio()
{
    // The list is made again from _tarjetas each time, keeping its order, so calling this twice
    // does not duplicate cards.
    _tarjetasCambio.clear();
    for (const Tarjeta& t : _tarjetas)
        if (t.cambioEstado())
            _tarjetasCambio.append(t);
}

// Reanuda tras la lectura del rol solo si la pantalla vive.
QCoro::Task<> NotificationScreen::_cargarEsAdmin()
{
    // The screen can be destroyed while the request is pending. The pointer lives in the coroutine
    // frame, so it can be checked afterwards without touching any member.
    QPointer<NotificationScreen> vivo(this);
    if (!_repositorio)
        co_return;
    auto r = co_await _repositorio->esAdmin();
    if (!vivo)
        co_return;
    // If the role cannot be read the button stays hidden; the failure is only logged.
    if (!r.ok()) {
        qDebug().noquote() << u"[NotificationScreen] Error comprobando rol de usuario: "_s +
                                  r.error().texto();
        co_return;
    }
    _esAdmin = r.valor();
    _botonCorreo->setVisible(_esAdmin);
}

// Reanuda tras la escritura solo si la pantalla vive; guardado o no, la tarjeta sale de la lista.
QCoro::Task<> NotificationScreen::_confirmarCambio(Tarjeta tarjeta)
{
    // Without an id there is no row to write to, and an id already in _confirmando has a write on
    // its way, so both cases end here with nothing changed.
    if (!tarjeta.id() || _confirmando.contains(*tarjeta.id()))
        co_return;
    const qint64 id = *tarjeta.id();
    QPointer<NotificationScreen> vivo(this);
    // The id goes in before the rebuild so that the new card is drawn with its button disabled.
    // That rebuild also discards the card that was clicked; the coroutine goes on because it
    // received the installation by value.
    _confirmando.insert(id);
    _reconstruir();
    // This comes before the write because the flags sent to the repository are read from the
    // installation after it.
    tarjeta.confirmarCambio();
    // Without a repository nothing is written, but the steps below still run, so the id does not
    // stay marked as pending.
    if (_repositorio) {
        auto r = co_await _repositorio->guardarAcuse(id, tarjeta.garantiaanterior(),
                                                     tarjeta.mantenimientoanterior());
        if (!vivo)
            co_return;
        if (!r.ok())
            qDebug().noquote() << u"[NotificationScreen] Error actualizando tarjeta: "_s + r.error().texto();
    }
    // The id must leave the set before the last rebuild, or a card with that id would be drawn as
    // still confirming.
    _confirmando.remove(id);
    _actualizarTarjetasCambio();
    _reconstruir(true);
    // Emitted last, with the list already rebuilt: listeners find the new state, and nothing here
    // uses the screen afterwards.
    emit cambiado();
}

// Reanuda al cerrarse el diálogo.
QCoro::Task<> NotificationScreen::_abrirConfiguracion()
{
    using namespace NotificationScreenInterno;
    OpcionesModal opciones;
    opciones.colorBarrera = Tokens::conAlfa(T::barrera, 0.54);
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.cerrarAlPulsarFuera = true;
    // La tarjeta a 20 px de los lados y 24 de arriba y abajo, como mucho 460 × 640; más el sitio de su
    // sombra.
    const QSize sitio = window()->size();
    const int sombra = 2 * NotificacionesConfigDialog::margenSombra;
    // In a 400 × 900 window the card gets min(460, 360) = 360 by min(640, 852) = 640, and the
    // shadow margin of both sides is added to each dimension.
    opciones.tamano =
        QSize(std::min(460, sitio.width() - 40) + sombra, std::min(640, sitio.height() - 48) + sombra);
    auto* dialogo = new NotificacionesConfigDialog(_repositorio);
    co_await Dialogos::mostrar(this, dialogo, std::move(opciones));
}

QWidget* NotificationScreen::_buildHeader()
{
    using namespace NotificationScreenInterno;
    auto* caja = new CajaBlanca;
    caja->setObjectName(u"cabeceraAvisos"_s);
    auto* h = new QHBoxLayout(caja);
    h->setContentsMargins(16, 14, 16, 14);
    h->setSpacing(12);
    auto* campana = icono(iconoCampana, 22, T::marca);
    campana->setFixedSize(40, 40);
    campana->setAutoFillBackground(true);
    QPalette pc = campana->palette();
    pc.setColor(QPalette::Window, QColor::fromRgba(T::campanaFondo));
    campana->setPalette(pc);
    h->addWidget(campana);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    // It is created empty; _reconstruir writes the text each time the number of changes may have
    // varied.
    _cuenta = texto(QString(), 15, T::textoFuerte, QFont::DemiBold);
    _cuenta->setObjectName(u"cuentaAvisos"_s);
    textos->addWidget(_cuenta);
    textos->addWidget(texto(u"Revisa y confirma los cambios de estado"_s, 12.5, T::textoGris));
    h->addLayout(textos, 1);
    return caja;
}

QWidget* NotificationScreen::_buildEmptyState()
{
    using namespace NotificationScreenInterno;
    auto* vacio = new QWidget;
    vacio->setObjectName(u"estadoVacio"_s);
    auto* v = new QVBoxLayout(vacio);
    // This stretch and the one at the end share the free height, which keeps the message centred
    // vertically.
    v->addStretch();
    auto* circulo = icono(iconoCampanaTachada, 36, T::iconoVacio);
    circulo->setFixedSize(80, 80);
    // The radius is half of the fixed 80 px side, which turns the square label into a circle; the
    // two must change together.
    circulo->setStyleSheet(u"background: %1; border-radius: 40px;"_s.arg(QColor::fromRgba(T::blanco).name()));
    v->addWidget(circulo, 0, Qt::AlignHCenter);
    v->addSpacing(12);
    v->addWidget(texto(u"Todo al día"_s, 18, T::textoFuerte, QFont::DemiBold), 0, Qt::AlignHCenter);
    auto* explicacion =
        texto(u"No hay cambios de garantía o mantenimiento pendientes de revisar."_s, 14, T::textoGris);
    explicacion->setAlignment(Qt::AlignCenter);
    explicacion->setWordWrap(true);
    v->addWidget(explicacion);
    v->addStretch();
    return vacio;
}

void NotificationScreen::_buildList()
{
    using namespace NotificationScreenInterno;
    // The final stretch is removed here along with the cards, which is why it is added again after
    // each loop.
    limpiar(_filas);
    int posicion = 0;
    for (const Tarjeta& t : _tarjetasCambio) {
        // Other cards can be rebuilt while one is being written, so the pending state is read
        // again from _confirmando and not from the old card.
        const bool ocupado = t.id() && _confirmando.contains(*t.id());
        // The installation is captured by value: _tarjetasCambio is cleared and refilled while
        // this card may still exist, and a reference into it would dangle.
        auto* tarjeta = new TarjetaAviso(t, ocupado, [this, t] { _confirmarCambio(t); });
        // La primera vez entran una tras otra; después la lista se rehace sin repetir la entrada.
        if (_entradaHecha)
            _filas->addWidget(tarjeta);
        else
            _filas->addWidget(new AparicionSuave(tarjeta, retrasoEntradaMs(posicion++)));
    }
    _filas->addStretch();
    // It is set even if the first list had no cards, so the staggered entrance belongs to the
    // first build alone.
    _entradaHecha = true;
}

// saleUna tells that a card has just been confirmed, which allows the cross-fade even though the
// list page stays in view. If it was the last card, the page changes and the fade happens for that
// reason.
void NotificationScreen::_reconstruir(bool saleUna)
{
    using namespace NotificationScreenInterno;
    const bool hay = !_tarjetasCambio.isEmpty();
    const int indice = hay ? 0 : 1;
    // La lista y el vacío se cruzan en 250 ms; una tarjeta que sale de la lista, igual.
    if (isVisible() && (indice != _pila->currentIndex() || (saleUna && hay)))
        FundidoCruzado::antesDeCambiar(_pila, 250ms);
    // The cast holds because the constructor assigns _cabecera a CabeceraPlegable, and that type
    // is private to this source.
    static_cast<CabeceraPlegable*>(_cabecera)->mostrar(hay);
    _cuenta->setText(textoCuenta(_tarjetasCambio.size()));
    // The cross-fade has to be requested before this point, while the old cards and the old page
    // are still in place.
    _buildList();
    _pila->setCurrentIndex(indice);
}

bool NotificationScreen::animando() const
{
    using namespace NotificationScreenInterno;
    // True while the header folds or fades, or while the stack is cross-fading; the staggered
    // entrance of the cards is not counted.
    return static_cast<CabeceraPlegable*>(_cabecera)->animando() || FundidoCruzado::de(_pila) != nullptr;
}
