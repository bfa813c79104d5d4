#include "VelmoraTechnologyScreen.h"

using namespace Qt::StringLiterals;

VelmoraTechnologyScreen::VelmoraTechnologyScreen(std::function<void(qint64)> abrirInstalacion, QWidget* padre)
    : PantallaPestana(u"Velmora Intelligence"_s, padre), _abrirInstalacion(std::move(abrirInstalacion))
{
    escuchar(false, true, false);
}
