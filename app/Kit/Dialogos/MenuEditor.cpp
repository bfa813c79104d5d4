/*
 * Gives QMenu the editor's look through one shared proxy style, which measures and paints the
 * rows, the card and its shadow. A menu gets it either directly from `aplicarTemaMenuEditor`, or
 * by descending from a widget marked by `temaMenusEditor`, which installs an application-wide
 * event filter that themes such menus when they are polished. State travels in dynamic properties:
 * marks on the root and on each themed menu, and the icon code and danger flag on each action,
 * which the style reads back while painting. The menu window is larger than the visible card by
 * the shadow margin, so sizes, painting and position must all use the same margin.
 */
#include "MenuEditor.h"

#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Marco/TokensEstiloQt.h"
#include "Kit/Tokens.h"
#include "TokensKitEditor.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace MenuEditorInterno {

// The first mark goes on a widget whose descendant menus should be themed. The second goes on each
// menu already themed: it prevents theming twice and tells the filter which windows to shift.
constexpr char marcaRaiz[] = "velmoraTemaMenusEditor";
constexpr char marcaMenu[] = "velmoraMenuEditor";
constexpr double radio = 12;
constexpr int relleno = 6;
constexpr double elevacion = 10;
// Sitio alrededor de la superficie para su sombra (la ventana del menú es transparente ahí).
constexpr int margenSombra = 16;
constexpr int altoFila = 38;
constexpr int rellenoFila = 12;
constexpr double tamanoIcono = 18;
constexpr int separacionIcono = 12;
constexpr double tamanoTexto = 13.5;
constexpr double radioFila = 8;
constexpr int altoSeparador = 9;

QFont fuenteMenu()
{
    return Tokens::fuente(tamanoTexto);
}

// The style option does not carry the QAction, so it is looked up by the centre of the row being
// painted. The result is null when the widget is not a QMenu, and callers must allow for that.
const QAction* accionDe(const QStyleOption* opcion, const QWidget* widget)
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    return menu && opcion ? menu->actionAt(opcion->rect.center()) : nullptr;
}

// El estilo de los menús del editor, sobre el de la aplicación: pinta la superficie con su sombra y las
// filas; lo demás lo deja a su base.
class EstiloMenusEditor final : public QProxyStyle
{
public:
    // A QProxyStyle takes ownership of a base style passed to it. None is passed, so the
    // application's style keeps its own owner.
    EstiloMenusEditor() : QProxyStyle(nullptr) {}

    int pixelMetric(PixelMetric metrica, const QStyleOption* opcion, const QWidget* widget) const override
    {
        switch (metrica) {
        case PM_MenuPanelWidth:
            return 0;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            // Rows start 22 px inside the window on both axes: 16 for the shadow and 6 of padding
            // within the card. The panel width above is 0 so that nothing is added to this.
            return relleno + margenSombra;
        case PM_SmallIconSize:
            return static_cast<int>(tamanoIcono);
        default:
            return QProxyStyle::pixelMetric(metrica, opcion, widget);
        }
    }

    QSize sizeFromContents(ContentsType tipo, const QStyleOption* opcion, const QSize& tamano,
                           const QWidget* widget) const override
    {
        if (tipo != CT_MenuItem)
            return QProxyStyle::sizeFromContents(tipo, opcion, tamano, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opcion);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
            return QSize(tamano.width(), altoSeparador);
        const QFontMetricsF m(fuenteMenu());
        QString texto = item ? item->text : QString();
        // Qt passes the shortcut in the same string, after a tab. Without a tab the index is -1,
        // and `left(-1)` returns the whole text.
        const qsizetype tab = texto.indexOf(u'\t');
        const QString atajo = tab >= 0 ? texto.mid(tab + 1) : QString();
        texto = texto.left(tab);
        // The icon space is reserved even in rows without an icon, so all texts line up. A text of
        // 100 needs 24 + 18 + 12 + 100 = 154, and a shortcut of 40 raises it to 218. These amounts
        // must match those subtracted in `drawControl`, or the text would be cut.
        double ancho = 2 * rellenoFila + tamanoIcono + separacionIcono + m.horizontalAdvance(texto);
        if (!atajo.isEmpty())
            ancho += 24 + m.horizontalAdvance(atajo);
        if (item && item->menuItemType == QStyleOptionMenuItem::SubMenu)
            ancho += 24;
        // Rounded up so that a fraction of a pixel does not elide the text. A text of 50 needs 104
        // and gets the minimum of 140.
        return QSize(std::max(qCeil(ancho), 140), altoFila);
    }

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* p,
                       const QWidget* widget) const override
    {
        if (elemento == PE_PanelMenu || elemento == PE_FrameMenu) {
            // The panel already paints the whole surface; a frame from the base style would run
            // around the window's edge, outside the shadow.
            if (elemento == PE_FrameMenu)
                return;
            const QRectF superficie =
                QRectF(opcion->rect).adjusted(margenSombra, margenSombra, -margenSombra, -margenSombra);
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            // In Source mode the transparent fill replaces the pixels; in the normal mode it would
            // change nothing. The mode is restored before the shadow and the card, which must
            // blend, and the card goes last to cover the shadow beneath it.
            p->setCompositionMode(QPainter::CompositionMode_Source);
            p->fillRect(opcion->rect, Qt::transparent);
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
            SombraHorneada::pintarElevacion(*p, superficie, radio, elevacion,
                                            QColor::fromRgba(TokensKitEditor::sombraLista));
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgba(TokensKitEditor::tarjeta));
            p->drawRoundedRect(superficie, radio, radio);
            p->restore();
            return;
        }
        QProxyStyle::drawPrimitive(elemento, opcion, p, widget);
    }

    void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* p,
                     const QWidget* widget) const override
    {
        // The panel has already painted this zone, and a fill from the base style could cover the
        // card or its shadow.
        if (elemento == CE_MenuEmptyArea)
            return;
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opcion);
        if (elemento != CE_MenuItem || !item) {
            QProxyStyle::drawControl(elemento, opcion, p, widget);
            return;
        }
        using namespace Tokens;
        using namespace TokensKitEditor;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF fila(item->rect);
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            p->fillRect(
                QRectF(fila.left() + rellenoFila, fila.center().y(), fila.width() - 2 * rellenoFila, 1),
                QColor::fromRgba(bordeClaro));
            p->restore();
            return;
        }
        const bool habilitado = item->state & State_Enabled;
        // A disabled row is not highlighted, even when it is the selected one.
        if (habilitado && (item->state & State_Selected)) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgba(filaEncima));
            p->drawRoundedRect(fila, radioFila, radioFila);
        }
        const QAction* accion = accionDe(opcion, widget);
        const bool peligro = accion && accion->property(propiedadPeligroMenuEditor).toBool();
        QColor colorIcono = QColor::fromRgba(peligro ? acento : iconoOpcion);
        QColor colorTexto = QColor::fromRgba(peligro ? acento : titulo);
        // Applied after the danger colour is chosen, so a disabled dangerous row keeps its accent,
        // only fainter.
        if (!habilitado) {
            colorIcono = conAlfa(colorIcono.rgba(), TokensEstiloQt::opacidadApagado);
            colorTexto = conAlfa(colorTexto.rgba(), TokensEstiloQt::opacidadApagado);
        }
        const QRectF zonaIcono(fila.left() + rellenoFila, fila.center().y() - tamanoIcono / 2, tamanoIcono,
                               tamanoIcono);
        const auto codigo = accion ? accion->property(propiedadIconoMenuEditor).toUInt() : 0u;
        // The three marks share one slot, in this order: the action's icon code, its QIcon, the
        // check. A checked item that has an icon therefore shows no check. A missing property
        // reads as 0 and falls through to the next case.
        if (codigo != 0)
            IconoMaterial(static_cast<char16_t>(codigo)).pintar(*p, zonaIcono, tamanoIcono, colorIcono);
        else if (!item->icon.isNull())
            item->icon.paint(p, zonaIcono.toAlignedRect());
        else if (item->checked)
            Iconos::check.pintar(*p, zonaIcono, tamanoIcono, colorIcono);
        QString texto = item->text;
        const qsizetype tab = texto.indexOf(u'\t');
        const QString atajo = tab >= 0 ? texto.mid(tab + 1) : QString();
        texto = texto.left(tab);
        const QFont f = fuenteMenu();
        const QFontMetricsF m(f);
        p->setFont(f);
        // Right limit of the text, moved left by whatever is drawn after it. In a row 200 wide it
        // starts at 188, and a shortcut of 40 lowers it to 124. The text starts at 12 + 18 + 12 =
        // 42, which leaves it 82, just what `sizeFromContents` had counted.
        double derecha = fila.right() - rellenoFila;
        if (!atajo.isEmpty()) {
            p->setPen(QColor::fromRgba(subtitulo));
            p->drawText(QRectF(fila.left(), fila.top(), derecha - fila.left(), fila.height()),
                        Qt::AlignRight | Qt::AlignVCenter, atajo);
            derecha -= m.horizontalAdvance(atajo) + 24;
        }
        if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
            // The arrow is 18 wide and the text gives up 24, so 6 px remain between them.
            Iconos::chevronDerecha.pintar(
                *p, QRectF(fila.right() - rellenoFila - 18, fila.center().y() - 9, 18, 18), 18, colorIcono);
            derecha -= 24;
        }
        const double x = zonaIcono.right() + separacionIcono;
        const QRectF zonaTexto(x, fila.top(), std::max(0.0, derecha - x), fila.height());
        p->setPen(colorTexto);
        // The mnemonic marks are removed because `drawText`, without its mnemonic flag, would show
        // each & as a character.
        p->drawText(zonaTexto, Qt::AlignLeft | Qt::AlignVCenter,
                    m.elidedText(QString(texto).remove(u'&'), Qt::ElideRight, zonaTexto.width()));
        p->restore();
    }

    int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* retorno) const override
    {
        // No window mask: the transparent window already gives smooth corners, and a mask could
        // clip the shadow.
        if (pista == SH_Menu_Mask)
            return 0;
        return QProxyStyle::styleHint(pista, opcion, widget, retorno);
    }
};

// `QWidget::setStyle` does not take ownership, so one instance serves all the menus and belongs to
// the application. When that is destroyed the QPointer becomes null, and no dangling pointer is
// returned.
EstiloMenusEditor* estilo()
{
    // Vive lo que la aplicación; se crea con el primer menú que lo usa.
    static QPointer<EstiloMenusEditor> unico;
    if (!unico) {
        unico = new EstiloMenusEditor;
        unico->setParent(qApp);
    }
    return unico;
}

// The search starts at the parent, so a mark on `w` itself does not count, and a menu without a
// parent is not found.
bool bajoRaizConTema(const QWidget* w)
{
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (p->property(marcaRaiz).toBool())
            return true;
    return false;
}

// Pone el tema a los menús del árbol marcado al pulirse (antes de crear su ventana) y mueve la ventana
// el margen de la sombra para que la superficie quede donde Qt puso el menú.
class VigilanteMenus final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const auto tipo = evento->type();
        // The filter sees the events of every object in the application, so the rest are dropped
        // before any cast. It returns false on all paths: it observes and does not consume
        // anything.
        if (tipo != QEvent::Polish && tipo != QEvent::Show)
            return false;
        auto* menu = qobject_cast<QMenu*>(objeto);
        if (!menu)
            return false;
        if (tipo == QEvent::Polish && !menu->property(marcaMenu).toBool() && bajoRaizConTema(menu))
            aplicarTemaMenuEditor(menu);
        else if (tipo == QEvent::Show && menu->property(marcaMenu).toBool())
            menu->move(menu->pos() - QPoint(margenSombra, margenSombra));
        return false;
    }
};

// Installs the filter just once per application. With two, a menu would be shifted twice, 32 px
// instead of 16.
void vigilar()
{
    static QPointer<VigilanteMenus> vigilante;
    if (vigilante)
        return;
    vigilante = new VigilanteMenus(qApp);
    qApp->installEventFilter(vigilante);
}

} // namespace MenuEditorInterno

// `valor` is kept in the action's `data()`, where the caller can read it from the chosen action.
// The icon is stored as a number and not as a QIcon, so that the style can paint it in the row's
// colour. The action belongs to `padre`.
QAction* crearItemMenuEditor(QVariant valor, IconoMaterial icono, const QString& texto, bool peligro,
                             QObject* padre)
{
    auto* accion = new QAction(texto, padre);
    accion->setData(std::move(valor));
    accion->setProperty(propiedadIconoMenuEditor, static_cast<uint>(icono.codigo()));
    accion->setProperty(propiedadPeligroMenuEditor, peligro);
    accion->setIconVisibleInMenu(true);
    return accion;
}

// Themes nothing at once: it marks the root, and each descendant menu is themed when it is
// polished. Menus polished before this call are not reached. A null root is ignored.
void temaMenusEditor(QWidget* raiz)
{
    using namespace MenuEditorInterno;
    if (!raiz)
        return;
    raiz->setProperty(marcaRaiz, true);
    vigilar();
}

// Call it before the menu is shown: changing the flags hides a visible widget, and transparency
// must be set before the native window exists. Its loop reaches the submenus present at that
// moment, not those added later.
void aplicarTemaMenuEditor(QMenu* menu)
{
    using namespace MenuEditorInterno;
    if (!menu || menu->property(marcaMenu).toBool())
        return;
    // The mark goes first, so that if the calls below or a submenu lead back to this menu, the
    // check above stops the repetition.
    menu->setProperty(marcaMenu, true);
    // The system's frame and shadow would follow the window's rectangle, including the transparent
    // margin, and not the rounded card.
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setStyle(estilo());
    menu->setFont(fuenteMenu());
    // These colours serve whatever the base style still paints; the rows take theirs directly from
    // the tokens.
    QPalette paleta = menu->palette();
    paleta.setColor(QPalette::Window, QColor::fromRgba(TokensKitEditor::tarjeta));
    paleta.setColor(QPalette::Base, QColor::fromRgba(TokensKitEditor::tarjeta));
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensKitEditor::titulo));
    paleta.setColor(QPalette::Text, QColor::fromRgba(TokensKitEditor::titulo));
    paleta.setColor(QPalette::ButtonText, QColor::fromRgba(TokensKitEditor::titulo));
    menu->setPalette(paleta);
    // Sus submenús, también.
    for (QAction* a : menu->actions())
        if (a->menu())
            aplicarTemaMenuEditor(a->menu());
}

// A null menu gives false. True means the theme was applied, not just that the menu hangs from a
// marked root.
bool tieneTemaMenuEditor(const QMenu* menu)
{
    return menu && menu->property(MenuEditorInterno::marcaMenu).toBool();
}
