#include "InicioScreenResponsive.h"

using namespace Qt::StringLiterals;

InicioScreenResponsive::InicioScreenResponsive(std::optional<QStringList> instalacionesVisiblesIds,
                                               std::function<void(qint64)> alAbrirInstalacion, QWidget* padre)
    : PantallaPestana(u"Inicio"_s, padre), _instalacionesVisiblesIds(std::move(instalacionesVisiblesIds)),
      _alAbrirInstalacion(std::move(alAbrirInstalacion))
{}
