#include "GestorEnlacesScreen.h"

using namespace Qt::StringLiterals;

GestorEnlacesScreen::GestorEnlacesScreen(QString usuarioId, bool esAdmin, std::optional<qint64> enlaceAAbrir,
                                         std::function<void()> alAbrirEnlace, QWidget* padre)
    : PantallaPestana(u"Mis Instalaciones"_s, padre), _usuarioId(std::move(usuarioId)), _esAdmin(esAdmin),
      _enlaceAAbrir(enlaceAAbrir), _alAbrirEnlace(std::move(alAbrirEnlace))
{
    escuchar(true, true, true);
}

void GestorEnlacesScreen::actualizar(std::optional<qint64> enlaceAAbrir, std::function<void()> alAbrirEnlace)
{
    _enlaceAAbrir = enlaceAAbrir;
    _alAbrirEnlace = std::move(alAbrirEnlace);
}

void GestorEnlacesScreen::enlaceAbierto()
{
    if (_alAbrirEnlace)
        _alAbrirEnlace();
}
