/*
 * Builds the two rows of filter segments from what the controller says is visible, and cross-fades
 * the highlight when the active segment changes. FiltrosControles reads the controller's filters
 * once, in its constructor, and afterwards just emits tipoElegido or equipoElegido; it changes no
 * filter itself. Because the widgets are built anew for a new state, the fade lives in
 * FundidoFiltros, which remembers the active and previous segment of a group by name. Construction
 * calls seguir to record the active name, and the segments then ask enfasis for their share
 * whenever they paint.
 */
#include "FiltrosControles.h"

#include "PiezasControlesTab.h"

#include "Vivo/Controles/ComponentesControles.h"
#include "Vivo/Controles/ControlesController.h"

#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Vivo/Controles/TokensControles.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace FiltrosControlesInterno {

// Small heading placed beside or above a strip: icon, text, and a stretch that keeps both to the
// left when the row is given more width.
QWidget* etiquetaFiltro(const QString& texto, IconoMaterial icono, QWidget* padre)
{
    using namespace PiezasControlesTab;
    auto* w = new QWidget(padre);
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(5);
    fila->addWidget(glifo(icono, 14, Tokens::rojoMarca, w));
    fila->addWidget(
        PiezasControlesTab::texto(texto, Tokens::fuente(10.5, 700, 0.8), TokensControles::gris, w));
    fila->addStretch(1);
    return w;
}

} // namespace FiltrosControlesInterno

// ─── Fundido ────────────────────────────────────────────────────────────────────────────────────

Animacion* FundidoFiltros::seguir(const QString& grupo, const QString& activo)
{
    // operator[] creates an empty entry the first time a group is seen, and the null anim marks
    // that case.
    Fundido& f = _grupos[grupo];
    if (!f.anim) {
        f.anim = new Animacion(PiezasControlesTab::fundidoFiltro, this);
        // A group seen for the first time starts with its fade finished, so the active segment
        // appears at full strength instead of fading in.
        f.anim->setValor(1);
    } else if (f.activo != activo) {
        // The old name has to be saved before activo is overwritten below. Following the same name
        // again changes nothing, so a rebuild in mid-fade lets the running animation go on.
        f.anterior = f.activo;
        arrancarDesdeCero(f.anim);
    }
    f.activo = activo;
    return f.anim;
}

// Shares one animation value between two segments. With the value at 0.3, the active segment gets
// 0.3, the previous one 0.7 and the others 0. An unknown group gives 0 as well.
double FundidoFiltros::enfasis(const QString& grupo, const QString& segmento) const
{
    const auto it = _grupos.constFind(grupo);
    if (it == _grupos.cend())
        return 0;
    // The clamp keeps a value outside 0..1 from giving the outgoing segment a negative share.
    const double v = it->anim ? std::clamp(it->anim->valor(), 0.0, 1.0) : 1.0;
    if (segmento == it->activo)
        return v;
    return segmento == it->anterior ? 1 - v : 0;
}

// ─── Segmento ───────────────────────────────────────────────────────────────────────────────────

SegmentoFiltro::SegmentoFiltro(const QString& etiqueta, bool activo, const QString& nombre,
                               std::function<double()> enfasis, Animacion* anim)
    : QPushButton(etiqueta), _enfasis(std::move(enfasis))
{
    setObjectName(nombre);
    setProperty("activo", activo);
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(12.5, activo ? 700 : 500));
    setAccessibleName(etiqueta);
    // The segment stores no fade value: a change in the animation just schedules a repaint, and
    // paintEvent asks for the current emphasis.
    if (anim)
        connect(anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

double SegmentoFiltro::enfasis() const
{
    // An empty function counts as inactive instead of being called, which would throw.
    return std::clamp(_enfasis ? _enfasis() : 0.0, 0.0, 1.0);
}

QSize SegmentoFiltro::sizeHint() const
{
    // Con la letra en negrita, para que el cambio no mueva a los vecinos.
    const QFontMetrics m(Tokens::fuente(12.5, 700));
    return {m.horizontalAdvance(text()) + 24, m.height() + 12};
}

void SegmentoFiltro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = enfasis();
    // At zero emphasis no pill is drawn. Above that, the alpha of border and fill grows with it:
    // at 0.5 they are 0.125 and 0.05.
    if (e > 0) {
        p.setPen(QPen(Tokens::conAlfa(Tokens::rojoMarca, 0.25 * e), 1));
        p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.10 * e));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    }
    // A font weight cannot be blended smoothly here, so it switches at the halfway point while the
    // colour moves continuously from grey to red.
    p.setFont(Tokens::fuente(12.5, e >= 0.5 ? 700 : 500));
    p.setPen(Tokens::mezclar(TokensControles::gris, Tokens::rojoMarca, e));
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ─── Filtros ────────────────────────────────────────────────────────────────────────────────────

FiltrosControles::FiltrosControles(const ControlesTabController& estado, FundidoFiltros* fundido, bool movil,
                                   int anchoVentana, QWidget* padre)
    : QWidget(padre)
{
    using namespace FiltrosControlesInterno;
    using namespace PiezasControlesTab;
    using FiltroTipo = ControlesTabController::FiltroTipo;
    setObjectName(u"filtrosControles"_s);
    QList<QWidget*> grupos;
    // Wraps a heading and its segments into one group and adds it to grupos. The groups are laid
    // out at the end, once their widths can be summed.
    auto grupo = [&](const QString& nombre, const QString& etiqueta, IconoMaterial icono,
                     const QList<QPushButton*>& segmentos) {
        auto* g = new QWidget(this);
        g->setObjectName(nombre);
        auto* c = new QBoxLayout(movil ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, g);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(movil ? 6 : 10);
        c->addWidget(etiquetaFiltro(etiqueta, icono, g), 0, movil ? Qt::Alignment() : Qt::AlignVCenter);
        auto* interior = new QWidget;
        auto* fila = new QHBoxLayout(interior);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(2);
        for (auto* s : segmentos) {
            s->setParent(interior);
            fila->addWidget(s, movil ? 1 : 0);
        }
        // Sin desenfoque del fondo: detrás de las tiras solo está el fondo liso de la pestaña, y copiar lo de
        // detrás mientras se pinta la lista obliga a repintarla dentro de su propio pintado.
        auto* tira = new CristalLiquido(interior, 12, QMargins(4, 4, 4, 4), 0, g);
        c->addWidget(tira, movil ? 1 : 0);
        grupos.append(g);
    };
    // The segments' functions hold a guarded pointer, so a repaint after the fade object is gone
    // yields 0 instead of reading freed memory.
    const QPointer<FundidoFiltros> f(fundido);
    const auto segmento = [f](const QString& grupo_, const QString& etiqueta, bool activo,
                              const QString& nombre, Animacion* anim) {
        return new SegmentoFiltro(
            etiqueta, activo, nombre, [f, grupo_, nombre] { return f ? f->enfasis(grupo_, nombre) : 0.0; },
            anim);
    };
    if (estado.mostrarFiltroTipo()) {
        // The name given to seguir must be built exactly like the segment's object name below,
        // because enfasis compares the two strings. If they differ, no segment is highlighted.
        Animacion* anim = fundido->seguir(
            u"tipo"_s, u"filtroTipo_"_s + ControlesTabController::etiqueta(estado.filtroTipo()));
        QList<QPushButton*> segmentos;
        for (auto tipo :
             {FiltroTipo::todos, FiltroTipo::consignas, FiltroTipo::comandos, FiltroTipo::lecturas}) {
            // A type with nothing to show gets no segment.
            if (!estado.tipoDisponible(tipo))
                continue;
            const QString etiqueta = ControlesTabController::etiqueta(tipo);
            auto* s =
                segmento(u"tipo"_s, etiqueta, tipo == estado.filtroTipo(), u"filtroTipo_"_s + etiqueta, anim);
            connect(s, &QPushButton::clicked, this, [this, tipo] { emit tipoElegido(tipo); });
            segmentos.append(s);
        }
        grupo(u"grupoTipo"_s, u"TIPO"_s, iconoCategoria, segmentos);
    }
    if (estado.mostrarFiltroEquipo()) {
        const auto& filtroEquipo = estado.filtroEquipo();
        // With no equipment chosen the active name is "filtroEquipo_todos", the same name as the
        // first segment.
        Animacion* anim =
            fundido->seguir(u"equipo"_s, u"filtroEquipo_"_s + (filtroEquipo ? *filtroEquipo : u"todos"_s));
        QList<QPushButton*> segmentos;
        auto* todos = segmento(u"equipo"_s, u"Todos"_s, !filtroEquipo, u"filtroEquipo_todos"_s, anim);
        connect(todos, &QPushButton::clicked, this, [this] { emit equipoElegido(std::nullopt); });
        segmentos.append(todos);
        for (const auto& c : estado.controles()->controles()) {
            auto* s =
                segmento(u"equipo"_s, c.nombre, filtroEquipo == c.uuid, u"filtroEquipo_"_s + c.uuid, anim);
            connect(s, &QPushButton::clicked, this, [this, uuid = c.uuid] { emit equipoElegido(uuid); });
            segmentos.append(s);
        }
        grupo(u"grupoEquipo"_s, u"EQUIPO"_s, iconoPlaca, segmentos);
    }
    // Ancho: los grupos en una línea (20 entre ellos) si caben; si no, uno bajo otro (12). Estrecho:
    // apilados a 14, cada tira a todo el ancho.
    int anchoLinea = 0;
    for (auto* g : grupos)
        anchoLinea += g->sizeHint().width();
    anchoLinea += 20 * std::max<int>(0, static_cast<int>(grupos.size()) - 1);
    // Side margins of 24, or 16 in the narrow layout, are taken off both sides. In a 1000 wide
    // window 952 remain, so groups of 400 and 500 need 920 with the gap and share a line; at 960
    // just 912 remain and they are stacked.
    const int disponible = std::max(0, anchoVentana - 2 * (movil ? 16 : 24));
    const bool enLinea = !movil && anchoLinea <= disponible;
    auto* disposicion = new QBoxLayout(enLinea ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(enLinea ? 20 : (movil ? 14 : 12));
    for (auto* g : grupos)
        disposicion->addWidget(g, 0, movil ? Qt::Alignment() : Qt::AlignLeft);
    // The stretch takes the leftover width, so the groups stay together on the left.
    if (enLinea)
        disposicion->addStretch(1);
    // Exposes the chosen layout as a property, readable from outside without measuring again.
    setProperty("enLinea", enLinea);
}
