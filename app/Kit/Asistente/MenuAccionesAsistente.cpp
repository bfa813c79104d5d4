/*
 * Paints an icon button whose left click opens a popup menu and passes the chosen value to a
 * callback. The entries come from another callback when a new popup is built, so they can differ
 * from one opening to the next.
 */
#include "MenuAccionesAsistente.h"

#include "Kit/Tokens.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

MenuEmergenteShell::Contenido itemMenuAsistente(IconoMaterial icono, QString texto, QColor color)
{
    return {icono, std::move(texto), color, color, 500, true};
}

MenuAccionesAsistente::MenuAccionesAsistente(Opciones opciones, std::function<void(const QString&)> alElegir,
                                             QWidget* padre)
    : QWidget(padre), _opciones(std::move(opciones)), _alElegir(std::move(alElegir))
{
    setFixedSize(40, 40);
    setToolTip(u"Más opciones"_s);
    setCursor(Qt::PointingHandCursor);
}

MenuEmergenteShell* MenuAccionesAsistente::abrirMenu()
{
    // _menu is a QPointer and turns null by itself once the popup is destroyed. While the popup
    // exists, a further call returns it instead of creating a second one.
    if (_menu)
        return _menu;
    MenuEmergenteShell::Estilo estilo;
    estilo.radio = 14;
    _menu = new MenuEmergenteShell(_opciones ? _opciones() : std::vector<MenuEmergenteShell::Opcion>{},
                                   estilo, this);
    connect(_menu, &MenuEmergenteShell::cerrado, this, [this](const std::optional<QString>& valor) {
        // An empty valor means nothing was chosen, so the callback is not run.
        if (valor && _alElegir)
            _alElegir(*valor);
    });
    _menu->abrir(mapToGlobal(QPoint(0, height())), MenuEmergenteShell::Anclaje::ArribaIzquierda);
    return _menu;
}

void MenuAccionesAsistente::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        abrirMenu();
}

void MenuAccionesAsistente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Iconos::masHorizontal.pintar(p, QRectF(rect()), 22, QColor::fromRgba(Tokens::textoTenue));
}
