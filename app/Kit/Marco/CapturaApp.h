#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QWidget;

// Captura de toda la aplicación en un fichero que elige el usuario: el límite de la captura de la raíz
// (el marco de inicio de sesión o el principal) pintado a 4 píxeles por píxel lógico como PNG,
// guardado tal cual (".png") o dentro de un SVG del tamaño lógico de la raíz.
namespace CapturaApp {

// Quién da el límite de la captura (la raíz lo fija al construirse); sin él no hay nada que capturar.
APP_EXPORT void setLimite(std::function<QWidget*()> limite);
// Quién pregunta dónde guardar: recibe el nombre sugerido y da la ruta elegida, o nada si se cancela.
// Sin él, el diálogo de guardar del sistema.
APP_EXPORT void setPreguntarDestino(std::function<std::optional<QString>(const QString& sugerido)> preguntar);
// "Captura Velmora 2025-01-15 10.00.00.svg" con la hora local dada.
APP_EXPORT QString nombreSugerido(const QDateTime& hora);
// El SVG de una línea que envuelve el PNG al tamaño lógico dado (ancho y alto con una cifra decimal).
APP_EXPORT QByteArray documentoSvg(const QByteArray& png, QSize tamano);

} // namespace CapturaApp

// La ruta del fichero escrito, o nada si el usuario cancela; el error es su texto.
APP_EXPORT QCoro::Task<Resultado<std::optional<QString>, QString>> capturarAppEnArchivo();
