#include "AjustesScreen.h"

using namespace Qt::StringLiterals;

AjustesScreen::AjustesScreen(bool personificando, std::function<void()> onSalirPersonificacion,
                             QWidget* padre)
    : PantallaPestana(u"Ajustes"_s, padre), _personificando(personificando),
      _onSalirPersonificacion(std::move(onSalirPersonificacion))
{}
