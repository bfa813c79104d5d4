#include "InstalacionesScreen.h"

using namespace Qt::StringLiterals;

InstalacionesScreen::InstalacionesScreen(bool esAdmin, QWidget* padre)
    : PantallaPestana(u"Planificación"_s, padre), _esAdmin(esAdmin)
{
    escuchar(true, true, true);
}
