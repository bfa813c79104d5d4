#include "ServicioTecnicoScreen.h"

using namespace Qt::StringLiterals;

ServicioTecnicoScreen::ServicioTecnicoScreen(QWidget* padre) : PantallaPestana(u"Servicio Técnico"_s, padre)
{
    escuchar(false, true, true);
}
