#include "SimuladoresScreen.h"

using namespace Qt::StringLiterals;

SimuladoresScreen::SimuladoresScreen(bool esAdmin, QWidget* padre)
    : PantallaPestana(u"Simuladores"_s, padre), _esAdmin(esAdmin)
{
    escuchar(false, true, true);
}
