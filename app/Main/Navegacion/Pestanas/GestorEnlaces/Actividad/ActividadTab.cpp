/*
 * Shows an installation's activity as a scrollable page with filter chips on top and rows grouped
 * by day below. Each `cambiado()` from the controller rebuilds the whole page from the
 * controller's state; clicks go back to the controller as filter changes or reloads, which emit
 * the signal again. What must outlive a rebuild is kept in the tab: the chosen time chip, the ids
 * already shown, the last content key and the scroll position. Nearing the bottom asks the
 * controller for the next page. Without a controller the tab stays on its loading card.
 */
#include "ActividadTab.h"

#include "ActividadController.h"
#include "TextosActividad.h"

#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/FlujoChips.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/SelectorRango.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/TokensAlarmasActividad.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/PuntosCarga.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/TokensDetalle.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ActividadTabInterno {

namespace T = TokensAlarmasActividad;
constexpr IconoMaterial filtroQuitar{0xeb32};
constexpr IconoMaterial persona{0xe7ff};
constexpr IconoMaterial expandir{0xe5cf};
constexpr IconoMaterial rango{0xe916};
constexpr IconoMaterial refrescar{0xe5d5};
// Distance in pixels from the bottom of the scroll range at which the next page is requested.
constexpr int margenPaginado = 400;

// `clave` identifies the chip in `_preset` and in its object name; an empty `lapso` means no lower
// time limit. The custom range uses the key "rango", which is not in this table, so it is handled
// apart.
struct PresetTiempo
{
    const char* clave;
    const char* etiqueta;
    std::optional<std::chrono::hours> lapso;
};

constexpr std::array<PresetTiempo, 4> presets{{
    {"todo", "Siempre", std::nullopt},
    {"24h", "Últimas 24 h", std::chrono::hours(24)},
    {"7d", "7 días", std::chrono::hours(24 * 7)},
    {"30d", "30 días", std::chrono::hours(24 * 30)},
}};

// A fixed locale keeps day and month names in Spanish whatever the system language is.
QLocale espanol()
{
    return QLocale(QLocale::Spanish, QLocale::Spain);
}

QLabel* texto(const QString& t, double px, int peso, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setFont(Tokens::fuente(px, peso));
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u";"_s);
    return l;
}

// The icon goes in as a character of the text, so the widget must use `fuenteConIconos()` or the
// glyph will be missing.
QString conIcono(IconoMaterial icono, const QString& t)
{
    return QString(QChar(icono.codigo())) + u"  "_s + t;
}

QFont fuenteConIconos(double px, int peso)
{
    QFont f = Tokens::fuente(px, peso);
    // Qt looks for each character in the families in order: letters come from the text font and
    // icon code points fall through to the icon font.
    f.setFamilies({f.family(), IconoMaterial::fuente(px).family()});
    return f;
}

// Tarjeta blanca de una fila, con borde claro y sombra suave.
class TarjetaFila : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        // The half pixel centres the 1 px border on the pixel grid. The extra pixel at the bottom
        // leaves room for the shadow: in a card 100 px high the shape ends at 98.5 and the shadow
        // at 99.5.
        forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5), 10, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::sombraCercana));
        p.drawPath(forma.translated(0, 1));
        // Painted over the shadow, so only the strip that sticks out below the card remains
        // visible.
        p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
        p.setPen(QPen(QColor::fromRgba(TokensDetalle::bordeTarjeta), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(forma);
    }
};

// Disco del icono de una fila.
class IconoFila : public QWidget
{
public:
    IconoFila(IconoFrase icono, bool escritura, QWidget* padre)
        : QWidget(padre), _icono(icono), _escritura(escritura)
    {
        setFixedSize(34, 34);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Rows marked as writes get a red glyph on an 8 % tint of the same red; the others use the
        // grey pair.
        p.setBrush(_escritura ? Tokens::conAlfa(Tokens::rojoMarca, 0.08) : QColor::fromRgba(T::fondoIcono));
        p.drawEllipse(QRectF(rect()));
        _icono.glifo.pintar(p, QRectF(rect()), 18,
                            QColor::fromRgba(_escritura ? Tokens::rojoMarca : TokensDetalle::grisTexto),
                            !_icono.contorno);
    }

private:
    IconoFrase _icono;
    bool _escritura;
};

} // namespace ActividadTabInterno

// Wraps a row so that it can fade in and slide up after a delay. The layout makes the wrapper the
// parent of `hijo`, so the row is destroyed with it.
EntradaAnimada::EntradaAnimada(QWidget* hijo, bool animar, std::chrono::milliseconds retraso, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _anim(new Animacion(duracion, this))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hijo);
    _anim->setCurva(Curva::salidaCubica());
    // The row goes straight to its final state: no opacity effect is installed and no timer is
    // started, so rows already seen cost nothing extra on a rebuild.
    if (!animar || Movimiento::instancia().animacionesDesactivadas()) {
        _anim->setValor(1);
        return;
    }
    auto* efecto = new QGraphicsOpacityEffect(this);
    efecto->setOpacity(0);
    // The child takes ownership of the effect; setting a null effect later deletes it.
    _hijo->setGraphicsEffect(efecto);
    connect(_anim, &Animacion::cambiado, this, [this] { aplicar(); });
    // With the effect gone the row paints directly again instead of through an offscreen image.
    connect(_anim, &Animacion::terminada, this, [this] { _hijo->setGraphicsEffect(nullptr); });
    // Applies the starting state now, so the row is already transparent and displaced while it
    // waits for its delay.
    aplicar();
    QPointer<EntradaAnimada> vivo(this);
    Temporizador::unaVez(retraso, this, [vivo] {
        // Una fila que ya salió de la pantalla no se anima.
        if (!vivo)
            return;
        // `visibleRegion()` is empty for a row scrolled out of the viewport even though
        // `isVisible()` is still true, so both are checked.
        if (!vivo->isVisible() || vivo->visibleRegion().isEmpty()) {
            vivo->_anim->setValor(1);
            vivo->_hijo->setGraphicsEffect(nullptr);
            // The effect no longer exists at this point, so this call only puts the margins in
            // their final position.
            vivo->aplicar();
            return;
        }
        vivo->_anim->adelante();
    });
}

double EntradaAnimada::progreso() const
{
    return Curva::salidaCubica()(_anim->valor());
}

bool EntradaAnimada::animando() const
{
    return _anim->animando();
}

void EntradaAnimada::aplicar()
{
    const double t = progreso();
    // The cast gives null once the effect has been removed, and then only the margins are updated.
    if (auto* efecto = qobject_cast<QGraphicsOpacityEffect*>(_hijo->graphicsEffect()))
        efecto->setOpacity(t);
    // The top margin shrinks from 10 px to 0 as progress reaches 1, which moves the row up into
    // place; at 0.5 it is 5 px.
    layout()->setContentsMargins(0, qRound(10 * (1 - t)), 0, -qRound(10 * (1 - t)));
}

ActividadTab::ActividadTab(ActividadController* controlador, bool esAdmin, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _esAdmin(esAdmin), _desplazable(new QScrollArea(this))
{
    setObjectName(u"actividadTab"_s);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(_desplazable);
    _desplazable->setWidgetResizable(true);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(_desplazable->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { _alDesplazar(); });
    // The range also changes without scrolling, for example when a new page is set or the window
    // grows. Content too short to scroll would otherwise never ask for its next page.
    connect(_desplazable->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { _alDesplazar(); });
    if (controlador)
        connect(controlador, &ActividadController::cambiado, this, &ActividadTab::_reconstruir);
    // Builds the first page at once, since the controller may have loaded before this tab was
    // connected.
    _reconstruir();
}

QString ActividadTab::cabeceraDia(const QDate& dia, const QDate& hoy)
{
    if (dia == hoy)
        return u"HOY"_s;
    // Tested before the year: on 1 January, 31 December still reads AYER. On 2 January that same
    // day is written in full with its year, because the years differ.
    if (dia == hoy.addDays(-1))
        return u"AYER"_s;
    const QString patron =
        dia.year() == hoy.year() ? u"dddd, d 'de' MMMM"_s : u"dddd, d 'de' MMMM 'de' yyyy"_s;
    return ActividadTabInterno::espanol().toString(dia, patron).toUpper();
}

// Both ends are needed, otherwise the generic label is returned. Dates are converted to local time
// and shown without the year, as in "03/05 – 10/05".
QString ActividadTab::etiquetaRango(const std::optional<QDateTime>& desde,
                                    const std::optional<QDateTime>& hasta)
{
    if (!desde || !hasta)
        return u"Personalizado"_s;
    const QLocale l = ActividadTabInterno::espanol();
    return l.toString(desde->toLocalTime().date(), u"dd/MM"_s) + u" – "_s +
           l.toString(hasta->toLocalTime().date(), u"dd/MM"_s);
}

// Names what the content area shows, and a change of key triggers the fade in `_reconstruir()`.
// The load counter makes each successful refresh a new key, while appending a page keeps the key
// and so does not fade.
QString ActividadTab::claveContenido() const
{
    if (!_controlador || !_controlador->cargado())
        return u"cargando"_s;
    // An error replaces the content only when there are no rows; after a failed refresh the rows
    // already loaded stay on screen.
    if (_controlador->error() && _controlador->entradas().isEmpty())
        return u"error"_s;
    if (_controlador->entradas().isEmpty())
        return u"vacio_"_s + QString::number(_controlador->cargas());
    return u"lista_"_s + QString::number(_controlador->cargas());
}

void ActividadTab::elegirPreset(const QString& clave)
{
    if (!_controlador)
        return;
    // Set before filtering, because `filtrar()` emits `cambiado()` before its first wait and the
    // rebuild reads `_preset` to mark the chip.
    _preset = clave;
    std::optional<QDateTime> desde;
    for (const auto& p : ActividadTabInterno::presets)
        if (clave == QLatin1String(p.clave) && p.lapso)
            desde = Reloj::actual().ahora().addSecs(
                -std::chrono::duration_cast<std::chrono::seconds>(*p.lapso).count());
    // Empty values still count as given here, so they clear the limits left by an earlier range.
    // Category and user are not mentioned and stay as they are.
    auto t = _controlador->filtrar({.desde = desde, .hasta = std::optional<QDateTime>()});
    Q_UNUSED(t);
}

QCoro::Task<> ActividadTab::elegirRango()
{
    if (!_controlador)
        co_return;
    std::optional<RangoFechas> inicial;
    // The selector starts from the current dates only if they came from it; the presets set no end
    // date.
    if (_preset == u"rango"_s && _controlador->desde() && _controlador->hasta())
        inicial = RangoFechas{*_controlador->desde(), *_controlador->hasta()};
    QPointer<ActividadTab> vivo(this);
    const QDateTime hoy = Reloj::actual().ahora().toLocalTime();
    const auto rango = co_await mostrarSelectorRango(this, inicial, QDate(2020, 1, 1).startOfDay(),
                                                     u"Rango de actividad"_s, hoy);
    // The tab or its controller may have been destroyed while the selector was open. Without a
    // chosen range the previous filter and chip remain, since nothing has been changed yet.
    if (!vivo || !rango || !vivo->_controlador)
        co_return;
    _preset = u"rango"_s;
    // Widens the choice to whole local days, so picking the same day twice covers it from 00:00:00
    // to 23:59:59.
    const QDateTime desde(rango->inicio.date(), QTime(0, 0, 0));
    const QDateTime hasta(rango->fin.date(), QTime(23, 59, 59));
    // Con nombre antes de la espera: GCC 12 destruye dos veces un agregado o una lambda con capturas que se
    // crean en la expresión de un co_await.
    FiltroActividad filtro{.desde = desde, .hasta = hasta};
    co_await _controlador->filtrar(std::move(filtro));
}

void ActividadTab::quitarFiltros()
{
    if (!_controlador)
        return;
    // The time chip is marked from `_preset` and not from the controller's dates, so both have to
    // be reset together.
    _preset = u"todo"_s;
    auto t = _controlador->filtrar({.categoria = CategoriaActividad::todas,
                                    .usuario = std::optional<QString>(),
                                    .desde = std::optional<QDateTime>(),
                                    .hasta = std::optional<QDateTime>()});
    Q_UNUSED(t);
}

void ActividadTab::elegirUsuario(const QString& nombre)
{
    if (!_controlador)
        return;
    // An empty name stands for all users: the optional stays empty and `filtrar()` removes the
    // user filter.
    std::optional<QString> usuario;
    if (!nombre.isEmpty())
        usuario = nombre;
    auto t = _controlador->filtrar({.usuario = usuario});
    Q_UNUSED(t);
}

void ActividadTab::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Rebuilds only when the window crosses the narrow limit, not at every step of a resize.
    // `_reconstruir()` updates `_estrecha`, which makes the condition false again.
    if ((window()->width() < Tokens::anchoEstrecho) != _estrecha)
        _reconstruir();
}

void ActividadTab::_alDesplazar()
{
    const QScrollBar* barra = _desplazable->verticalScrollBar();
    // With a maximum of 2000, a value of 1601 leaves 399 px and asks for more, while 1600 does
    // not. The signals can repeat freely, since `cargarMas()` returns at once if a load is running
    // or nothing is left.
    if (_controlador && barra->maximum() - barra->value() < ActividadTabInterno::margenPaginado) {
        auto t = _controlador->cargarMas();
        Q_UNUSED(t);
    }
}

// Replaces the whole page instead of updating widgets in place. `_mostradas` keeps rows from
// animating again, and the content key decides whether the change fades.
void ActividadTab::_reconstruir()
{
    // Read before the old page is taken out, because the swap can move the scroll bar.
    const int desplazamiento = _desplazable->verticalScrollBar()->value();
    _estrecha = window()->width() < Tokens::anchoEstrecho;
    const int margen = _estrecha ? 16 : 24;
    auto* pagina = new QWidget;
    pagina->setObjectName(u"paginaActividad"_s);
    auto* col = new QVBoxLayout(pagina);
    col->setContentsMargins(margen, margen, margen, margen);
    col->setSpacing(0);
    col->addWidget(_cabecera());
    col->addSpacing(16);
    const QString clave = claveContenido();
    QWidget* contenido = _contenido();
    col->addWidget(contenido);
    // Un contenido de otra clave entra fundiéndose (260 ms).
    if (clave != _claveMostrada && !_claveMostrada.isEmpty() &&
        !Movimiento::instancia().animacionesDesactivadas()) {
        auto* efecto = new QGraphicsOpacityEffect(contenido);
        efecto->setOpacity(0);
        contenido->setGraphicsEffect(efecto);
        auto* fundido = new Animacion(std::chrono::milliseconds(260), contenido);
        fundido->setCurva(Curva::salidaCubica());
        // The effect is the context object, so the connection disappears with it and the lambda
        // never touches a deleted effect.
        connect(fundido, &Animacion::cambiado, efecto,
                [efecto, fundido] { efecto->setOpacity(fundido->valorCurvado()); });
        connect(fundido, &Animacion::terminada, contenido,
                [contenido] { contenido->setGraphicsEffect(nullptr); });
        fundido->adelante();
    }
    _claveMostrada = clave;
    col->addStretch(1);
    // La página vieja puede estar atendiendo el toque que reconstruye: sale del árbol ya y se borra
    // después.
    if (QWidget* vieja = _desplazable->takeWidget()) {
        vieja->hide();
        vieja->deleteLater();
    }
    // The scroll area takes ownership of the page, and with it of every widget built for it.
    _desplazable->setWidget(pagina);
    _pagina = pagina;
    // Puts the reader back where they were; the scroll bar clamps the value to its current range
    // if the new page is shorter.
    _desplazable->verticalScrollBar()->setValue(desplazamiento);
}

// Builds the title row, the category chips and the user and time filters. Everything is created
// again on each rebuild, so the marked chips follow the current filters without separate updating.
QWidget* ActividadTab::_cabecera()
{
    using namespace ActividadTabInterno;
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<ActividadTab> vivo(this);
    auto* fila = new QHBoxLayout;
    fila->addWidget(texto(u"Actividad"_s, 20, 700, T::casiNegro, w));
    fila->addStretch(1);
    // The button exists only while some filter is active; clearing the filters rebuilds the header
    // without it.
    if (_controlador && _controlador->hayFiltros()) {
        auto* quitar = new QPushButton(conIcono(filtroQuitar, u"Quitar filtros"_s), w);
        quitar->setObjectName(u"quitarFiltros"_s);
        quitar->setFont(fuenteConIconos(12, 500));
        quitar->setCursor(Qt::PointingHandCursor);
        quitar->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(TokensDetalle::grisTexto) +
                              u"; background: transparent; border: none; padding: 4px 6px; }"_s);
        connect(quitar, &QPushButton::clicked, this, [vivo] {
            if (vivo)
                vivo->quitarFiltros();
        });
        fila->addWidget(quitar);
    }
    auto* actualizar = new QPushButton(QString(QChar(refrescar.codigo())), w);
    actualizar->setObjectName(u"refrescarActividad"_s);
    actualizar->setToolTip(u"Actualizar"_s);
    actualizar->setFont(IconoMaterial::fuente(20));
    actualizar->setCursor(Qt::PointingHandCursor);
    actualizar->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(Tokens::rojoMarca) +
                              u"; background: transparent; border: none; padding: 4px; }"_s);
    connect(actualizar, &QPushButton::clicked, this, [vivo] {
        if (vivo && vivo->_controlador) {
            auto t = vivo->_controlador->refrescar();
            Q_UNUSED(t);
        }
    });
    fila->addWidget(actualizar);
    col->addLayout(fila);
    auto* sub = texto(u"Todos los cambios hechos en esta instalación, del más reciente al más antiguo."_s, 13,
                      400, TokensDetalle::grisTexto, w);
    sub->setWordWrap(true);
    col->addWidget(sub);
    col->addSpacing(14);

    auto* categorias = new QWidget(w);
    auto* flujo = new FlujoChips(8, 8, categorias);
    for (CategoriaActividad c : CategoriaActividad::valores()) {
        auto* chip = chipFiltro(c.etiqueta(), _controlador && _controlador->categoria() == c, [vivo, c] {
            if (vivo && vivo->_controlador) {
                // Sends the category alone, so the user and the dates already chosen are kept.
                auto t = vivo->_controlador->filtrar({.categoria = c});
                Q_UNUSED(t);
            }
        });
        // The name carries the enum's number, "categoria_0" for `todas`, so reordering the enum
        // changes these object names.
        chip->setObjectName(u"categoria_"_s +
                            QString::number(static_cast<int>(CategoriaActividad::Valor(c))));
        flujo->addWidget(chip);
    }
    col->addWidget(categorias);
    col->addSpacing(10);

    auto* tiempo = new QWidget(w);
    auto* flujoTiempo = new FlujoChips(8, 8, tiempo);
    auto* usuario = new QToolButton(tiempo);
    usuario->setObjectName(u"filtroUsuario"_s);
    usuario->setToolTip(u"Filtrar por usuario"_s);
    usuario->setPopupMode(QToolButton::InstantPopup);
    const bool conUsuario = _controlador && _controlador->usuario();
    const QString nombre = conUsuario ? *_controlador->usuario() : u"Todos los usuarios"_s;
    // Cuts long names to 160 px so that one user cannot stretch the button across the row. Only
    // the button text is shortened; the menu shows the full name.
    const QString recortado = QFontMetrics(Tokens::fuente(12, 600)).elidedText(nombre, Qt::ElideRight, 160);
    usuario->setText(QString(QChar(persona.codigo())) + u" "_s + recortado + u" "_s +
                     QString(QChar(expandir.codigo())));
    usuario->setFont(fuenteConIconos(12, 600));
    usuario->setStyleSheet(u"QToolButton { background: "_s +
                           Tokens::css(conUsuario ? Tokens::rojoMarca : TokensDetalle::rellenoGris) +
                           u"; color: "_s +
                           Tokens::css(conUsuario ? Tokens::blanco : TokensDetalle::grisTexto) +
                           u"; border: none; border-radius: 16px; padding: 6px 12px; }"_s +
                           u" QToolButton::menu-indicator { image: none; width: 0; }"_s);
    auto* menu = new QMenu(usuario);
    // Capturing by reference is enough here because the lambda is used only within this function.
    // The click handler inside runs later, so it copies `valor`.
    auto anadir = [&](const QString& etiqueta, const QString& valor, bool elegido) {
        QAction* a = menu->addAction(elegido ? u"✓ "_s + etiqueta : etiqueta);
        if (elegido) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        connect(a, &QAction::triggered, this, [vivo, valor] {
            if (vivo)
                vivo->elegirUsuario(valor);
        });
    };
    // The null string reaches `elegirUsuario()` as an empty name, which removes the filter.
    anadir(u"Todos los usuarios"_s, QString(), !conUsuario);
    if (_controlador && !_controlador->usuarios().isEmpty()) {
        menu->addSeparator();
        // The names come from the last successful refresh. If the active user is not among them no
        // entry is ticked, but the button still shows the name.
        for (const QString& n : _controlador->usuarios())
            anadir(n, n, conUsuario && *_controlador->usuario() == n);
    }
    usuario->setMenu(menu);
    flujoTiempo->addWidget(usuario);
    for (const auto& p : presets) {
        const QString clave = QString::fromLatin1(p.clave);
        // `clave` is copied into the handler because the loop variable is gone by the time of the
        // click.
        auto* chip = chipFiltro(QString::fromUtf8(p.etiqueta), _preset == clave, [vivo, clave] {
            if (vivo)
                vivo->elegirPreset(clave);
        });
        chip->setObjectName(u"tiempo_"_s + clave);
        flujoTiempo->addWidget(chip);
    }
    auto* personal = chipFiltro(
        _preset == u"rango"_s && _controlador ? etiquetaRango(_controlador->desde(), _controlador->hasta())
                                              : u"Personalizado"_s,
        _preset == u"rango"_s,
        [vivo] {
            if (vivo) {
                auto t = vivo->elegirRango();
                Q_UNUSED(t);
            }
        },
        TokensDetalle::acento, rango);
    personal->setObjectName(u"tiempo_rango"_s);
    flujoTiempo->addWidget(personal);
    col->addWidget(tiempo);
    return w;
}

// Chooses the content from the same key that `_reconstruir()` compares, so what is shown and the
// decision to fade agree.
QWidget* ActividadTab::_contenido()
{
    using namespace ActividadTabInterno;
    const QString clave = claveContenido();
    if (clave == u"cargando"_s)
        return tarjetaCargando();
    QPointer<ActividadTab> vivo(this);
    if (clave == u"error"_s) {
        auto* tarjeta = new TarjetaFila;
        tarjeta->setObjectName(u"errorActividad"_s);
        auto* c = new QVBoxLayout(tarjeta);
        c->setContentsMargins(24, 32, 24, 32);
        c->setSpacing(10);
        auto* t = texto(u"No se pudo cargar la actividad."_s, 14, 400, TokensDetalle::grisTexto, tarjeta);
        t->setAlignment(Qt::AlignCenter);
        c->addWidget(t);
        auto* reintentar = new QPushButton(u"Reintentar"_s, tarjeta);
        reintentar->setObjectName(u"reintentarActividad"_s);
        reintentar->setFont(Tokens::fuente(13, 600));
        reintentar->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(Tokens::rojoMarca) +
                                  u"; background: transparent; border: none; }"_s);
        connect(reintentar, &QPushButton::clicked, this, [vivo] {
            if (vivo && vivo->_controlador) {
                // The failed load already set `cargado`, so the error card stays until the new
                // attempt replaces it.
                auto r = vivo->_controlador->refrescar();
                Q_UNUSED(r);
            }
        });
        c->addWidget(reintentar, 0, Qt::AlignHCenter);
        return tarjeta;
    }
    // The controller cannot be null from here on, since a null one gives the key "cargando" and
    // has already returned.
    if (clave.startsWith(u"vacio_"_s))
        return tarjetaMensaje(_controlador->hayFiltros()
                                  ? u"No hay actividad para estos filtros."_s
                                  : u"Todavía no hay cambios registrados en esta instalación."_s);
    auto* lista = new QWidget;
    lista->setObjectName(u"listaActividad"_s);
    auto* col = new QVBoxLayout(lista);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const QDate hoy = Reloj::actual().ahora().toLocalTime().date();
    // A header is added whenever the day differs from the previous row's. This relies on the rows
    // arriving in date order; a day split in two would get two headers.
    std::optional<QDate> diaAnterior;
    int animadas = 0;
    bool primero = true;
    for (const EntradaActividad& e : _controlador->entradas()) {
        // Grouping uses the local day, so a row stored at 23:30 UTC falls under the next day where
        // local time is an hour ahead.
        const QDate dia = e.creadoEn.toLocalTime().date();
        if (!diaAnterior || *diaAnterior != dia) {
            if (!primero)
                col->addSpacing(10);
            auto* cab = texto(cabeceraDia(dia, hoy), 11, 700, Tokens::textoApagado, lista);
            cab->setObjectName(u"cabeceraDia"_s);
            col->addWidget(cab);
            col->addSpacing(6);
            diaAnterior = dia;
        }
        primero = false;
        // `_mostradas` survives rebuilds, so a row animates only the first time its id is shown,
        // even if a filter hides it and brings it back.
        const bool nueva = !_mostradas.contains(e.id);
        _mostradas.insert(e.id);
        std::chrono::milliseconds retraso{0};
        if (nueva) {
            // New rows enter one after another: the first waits 0 steps, the second 1, and so on
            // up to `maximoPasos`, so a long page does not keep its last rows waiting.
            retraso = EntradaAnimada::pasoRetraso * std::min(animadas, EntradaAnimada::maximoPasos);
            ++animadas;
        }
        col->addWidget(new EntradaAnimada(_fila(e), nueva, retraso, lista));
        col->addSpacing(8);
    }
    _animadasUltimaVez = animadas;
    if (_controlador->cargandoMas()) {
        col->addWidget(new PuntosCarga(lista), 0, Qt::AlignHCenter);
    } else if (!_controlador->hayMas() && _controlador->entradas().size() > 8) {
        auto* fin = texto(u"No hay más actividad"_s, 12, 500, Tokens::textoApagado, lista);
        fin->setObjectName(u"finActividad"_s);
        col->addWidget(fin, 0, Qt::AlignHCenter);
    }
    return lista;
}

// Turns an entry into a card: `redactar()` supplies the icon, the sentence in parts, the details
// and the control name, and this method only lays them out.
QWidget* ActividadTab::_fila(const EntradaActividad& e)
{
    using namespace ActividadTabInterno;
    const FraseActividad frase = redactar(e);
    auto* tarjeta = new TarjetaFila;
    tarjeta->setObjectName(u"filaActividad_"_s + QString::number(e.id));
    auto* fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(14, 12, 14, 12);
    fila->setSpacing(12);
    fila->addWidget(new IconoFila(frase.icono, frase.escritura, tarjeta), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(4);
    QString html;
    for (const auto& parte : frase.partes) {
        // The label renders rich text, so the data is escaped before the tags are added. A name
        // such as "A<B" becomes "A&lt;B" and is shown literally.
        const QString t = parte.texto.toHtmlEscaped();
        html += parte.destacado
                    ? u"<b style=\"color:"_s + Tokens::css(T::casiNegro) + u"\">"_s + t + u"</b>"_s
                    : t;
    }
    auto* oracion = new QLabel(html, tarjeta);
    oracion->setObjectName(u"frase"_s);
    oracion->setTextFormat(Qt::RichText);
    oracion->setWordWrap(true);
    oracion->setFont(Tokens::fuente(13.5));
    oracion->setStyleSheet(u"color: "_s + Tokens::css(T::textoFila) + u";"_s);
    col->addWidget(oracion);
    for (const auto& [etiqueta, valor] : frase.detalles) {
        auto* d =
            new QLabel(u"<span style=\"font-weight:600\">"_s + QString(etiqueta + u": "_s).toHtmlEscaped() +
                           u"</span>"_s + valor.toHtmlEscaped(),
                       tarjeta);
        d->setTextFormat(Qt::RichText);
        d->setWordWrap(true);
        d->setFont(Tokens::fuente(12.5));
        d->setStyleSheet(u"color: "_s + Tokens::css(T::textoFila) + u";"_s);
        col->addWidget(d);
    }
    auto* pie = new QHBoxLayout;
    pie->setSpacing(8);
    QString linea = espanol().toString(e.creadoEn.toLocalTime(), u"dd/MM/yyyy HH:mm"_s);
    // A missing or blank control name leaves the date alone; otherwise the line reads name, " · ",
    // date.
    if (frase.control && !frase.control->trimmed().isEmpty())
        linea = *frase.control + u" · "_s + linea;
    auto* fecha = texto(linea, 12, 400, Tokens::textoApagado, tarjeta);
    fecha->setObjectName(u"lineaFecha"_s);
    fecha->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // An explicit minimum replaces the one taken from the text, so a long control name does not
    // force the card to be wider than the page.
    fecha->setMinimumWidth(40);
    pie->addWidget(fecha);
    // The tag needs both conditions: the viewer is an administrator and so is the user who made
    // the change.
    if (_esAdmin && e.usuarioEsAdmin) {
        auto* admin = etiquetaEstado(u"Admin"_s, QColor::fromRgba(TokensDetalle::grisTexto), tarjeta);
        admin->setToolTip(u"Solo lo ven los administradores"_s);
        admin->setObjectName(u"etiquetaAdmin"_s);
        pie->addWidget(admin);
    }
    pie->addStretch(1);
    col->addLayout(pie);
    // The stretch gives the text column all the width left over by the fixed 34 px icon.
    fila->addLayout(col, 1);
    return tarjeta;
}
