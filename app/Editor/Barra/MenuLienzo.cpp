/*
 * A toolbar button whose menu switches the smart guides and the grid and picks the grid step. The
 * settings live in the shared AjustesLienzo instance and are read afresh each time, so the button
 * keeps no copy of them. abrir gives each choice a string as its data, elegir turns that string
 * back into a change, and actualizar then repaints the icon.
 */
#include "MenuLienzo.h"

#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "TokensBarra.h"

#include <QMenu>

using namespace Qt::StringLiterals;

MenuLienzo::MenuLienzo(EditorDiagramaController* controlador, QWidget* padre)
    : BotonIconoBarra(IconosBarra::cuadricula, u"Guías y cuadrícula"_s, padre), _controlador(controlador)
{
    setObjectName(u"menuLienzo"_s);
    connect(this, &QAbstractButton::clicked, this, &MenuLienzo::abrir);
    actualizar();
}

MenuLienzo::~MenuLienzo() = default;

void MenuLienzo::fijarControlador(EditorDiagramaController* controlador)
{
    _controlador = controlador;
    actualizar();
}

void MenuLienzo::actualizar()
{
    AjustesLienzo& ajustes = AjustesLienzo::instancia();
    namespace T = TokensBarra;
    const bool cuadricula = ajustes.cuadriculaActiva();
    // The icon follows the grid alone, but the tone dims only with both off: with guides on and no
    // grid, the crossed icon keeps the normal tone.
    fijarIcono(cuadricula ? IconosBarra::cuadricula : IconosBarra::sinCuadricula,
               cuadricula || ajustes.guiasActivas() ? T::icono : T::iconoTenue);
}

void MenuLienzo::abrir()
{
    AjustesLienzo& ajustes = AjustesLienzo::instancia();
    // One menu at a time: a click with a menu still recorded opens no other.
    if (_menu)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(u"menuGuiasCuadricula"_s);
    // Closing destroys the menu; the next opening builds another, with its marks taken from the
    // current settings.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    aplicarTemaMenuEditor(menu);
    const auto entrada = [menu](const QString& texto, const QString& valor, bool marcada) {
        QAction* a = menu->addAction(texto);
        a->setData(valor);
        a->setCheckable(true);
        a->setChecked(marcada);
        return a;
    };
    // Disabled, so it cannot be triggered and its missing data never reaches elegir.
    const auto nota = [menu](const QString& texto) { menu->addAction(texto)->setEnabled(false); };
    const bool cuadricula = ajustes.cuadriculaActiva();
    entrada(u"Guías inteligentes"_s, u"guias"_s, ajustes.guiasActivas());
    entrada(u"Cuadrícula"_s, u"cuadricula"_s, cuadricula);
    menu->addSeparator();
    nota(u"TAMAÑO DE CUADRÍCULA"_s);
    // No step is marked while the grid is off, even though one is still stored.
    for (int paso : pasos)
        entrada(QString::number(paso) + u" px"_s, QString::number(paso),
                cuadricula && ajustes.pasoCuadricula() == paso);
    menu->addSeparator();
    nota(u"Mantén Alt al arrastrar para moverlo libre."_s);
    QPointer<MenuLienzo> yo(this);
    connect(menu, &QMenu::triggered, this, [yo](QAction* a) {
        if (yo)
            yo->elegir(a->data().toString());
    });
    _menu = menu;
    // popup returns at once, so the choice arrives later through triggered. The menu opens from
    // the bottom left corner of the button.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void MenuLienzo::elegir(const QString& valor)
{
    AjustesLienzo& ajustes = AjustesLienzo::instancia();
    if (valor == u"guias"_s) {
        ajustes.fijarGuiasActivas(!ajustes.guiasActivas());
    } else if (valor == u"cuadricula"_s) {
        ajustes.fijarCuadriculaActiva(!ajustes.cuadriculaActiva());
    } else {
        // The rest are steps as text: "20" gives 20, and anything that is not a number is dropped
        // before touching a setting.
        bool ok = false;
        const int paso = valor.toInt(&ok);
        if (!ok)
            return;
        // Choosing a step also turns the grid on.
        ajustes.fijarCuadriculaActiva(true);
        if (_controlador) {
            _controlador->fijarPasoCuadricula(paso);
            actualizar();
            // Leaves here so that the controller is not given the step a second time below.
            return;
        }
    }
    // El paso de siempre, otra vez: no cambia nada y el controlador avisa a los suyos.
    if (_controlador)
        _controlador->fijarPasoCuadricula(ajustes.pasoCuadricula());
    actualizar();
}
