#include "UsuariosScreen.h"

using namespace Qt::StringLiterals;

UsuariosScreen::UsuariosScreen(Personificar personificar, QString usuarioId, bool esAdmin, QWidget* padre)
    : PantallaPestana(u"Usuarios y Configuración"_s, padre), _personificar(std::move(personificar)),
      _usuarioId(std::move(usuarioId)), _esAdmin(esAdmin)
{
    escuchar(true, true, true);
}
