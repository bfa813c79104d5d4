#pragma once

#include "Esperar.h"

#include <QString>
#include <QVariant>
#include <QWebEnginePage>

#include <memory>
#include <optional>

// Lo que da una expresión en una página web: la pide y espera su respuesta hasta `plazoMs`; nada si no
// llega a tiempo. La respuesta va a un estado compartido: si llega después de rendirse la espera, no
// escribe en una pila que ya no es la suya.
inline std::optional<QVariant> enPaginaWeb(QWebEnginePage* pagina, const QString& expresion, int plazoMs)
{
    auto respuesta = std::make_shared<std::optional<QVariant>>();
    pagina->runJavaScript(expresion, [respuesta](const QVariant& v) { *respuesta = v; });
    esperarQue([&] { return respuesta->has_value(); }, plazoMs);
    return *respuesta;
}
