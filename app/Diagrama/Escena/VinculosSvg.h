#pragma once

// Las partes de un SVG a las que se vinculan valores y su reescritura con los valores de ahora: funciones
// puras sobre el texto, sin red ni pintura.

#include "app_export.h"

#include "Diagrama/Documento/TextoConValores.h"
#include "Diagrama/Documento/VinculoSvg.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Parte de un SVG a la que se puede vincular un valor: su id y el nombre de su elemento sin prefijo.
struct APP_EXPORT ParteSvg
{
    QString id;
    QString tipo;

    bool esTexto() const { return tipo == u"text" || tipo == u"tspan"; }
    bool operator==(const ParteSvg&) const = default;
};

using FuncionValorSvg = std::function<std::optional<double>(const ReferenciaParametro& referencia)>;

// Los SVG de la red son XML ajeno: se leen sin procesar su DTD (uno que declara entidades se rechaza, y
// también una referencia a una entidad), con a lo sumo `maximoBytesSvg` y `profundidadMaximaSvg` niveles.
inline constexpr qint64 maximoBytesSvg = qint64(4) * 1024 * 1024;
inline constexpr int profundidadMaximaSvg = 200;
// ¿Es XML bien formado que se puede leer sin riesgo (sin entidades, dentro de los límites)?
APP_EXPORT bool svgAdmisible(const QString& texto);
// Lo mismo sobre los bytes tal como llegaron (la codificación la dice el propio XML).
APP_EXPORT bool svgAdmisible(const QByteArray& bytes);
// Las partes con id, en orden del documento, sin la raíz ni lo que está dentro de definiciones,
// degradados, recortes, máscaras, filtros, patrones, marcadores, símbolos, estilos y metadatos. Vacía
// si el texto no es admisible.
APP_EXPORT QList<ParteSvg> partesDeSvg(const QString& texto);
// El SVG con los vínculos aplicados a los valores de ahora; el texto tal cual sin vínculos o si no es
// admisible.
APP_EXPORT QString aplicarVinculosSvg(const QString& texto, const QList<VinculoSvg>& vinculos,
                                      const FuncionTextoValor& textoValor, const FuncionValorSvg& valor);
