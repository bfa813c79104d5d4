#pragma once

#include "app_export.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Tipos de letra de la aplicación, registrados una vez al arrancar con `registrar`.
//
// - Roboto, Inter, Open Sans y Lato: paquetes de fuentes de Debian (fontconfig los encuentra).
// - Montserrat, Poppins, Oswald, Orbitron, Share Tech Mono y Roboto Mono (los textos del diagrama): sus
//   caras normal, negrita y cursiva, las que existen, de los paquetes @fontsource (OFL) del registro npm
//   que baja scripts/instalar-fuentes a data/assets/fuentes/.
// - Iconos "Material Icons Round" y "Material Icons Outlined": de los paquetes de fuentes, con su licencia,
//   del registro npm que baja scripts/instalar-fuentes a data/assets/fuentes/.
// - "Boogaloo" (títulos de las tarjetas de enlaces): del paquete @fontsource/boogaloo (OFL) del
//   registro npm, por el mismo camino; si falta, Qt la sustituye por Roboto.
// - "Futura Bold Condensed BT" es comercial: se dibuja con Roboto Condensed en negrita, la
//   condensada libre más cercana, registrada como sustituta de ese nombre.
namespace Fuentes {

inline constexpr char16_t familiaRoboto[] = u"Roboto";
inline constexpr char16_t familiaInter[] = u"Inter";
inline constexpr char16_t familiaIconos[] = u"Material Icons Round";
inline constexpr char16_t familiaIconosContorno[] = u"Material Icons Outlined";
inline constexpr char16_t familiaBoogaloo[] = u"Boogaloo";
inline constexpr char16_t familiaFutura[] = u"Futura Bold Condensed BT";
inline constexpr char16_t familiaSustitutaFutura[] = u"Roboto Condensed";

// Las familias que puede nombrar un texto del diagrama, en el orden en que el editor las ofrece.
APP_EXPORT const QStringList& familiasDiagrama();

// Carga los ficheros de data/assets/fuentes y fija las sustituciones. Devuelve las familias que
// faltan (vacío si está todo); cada falta se anota en el registro de depuración. Repetirla no hace
// nada más.
APP_EXPORT QStringList registrar();

// Las carpetas de data/assets/fuentes que no se cargan al arrancar: las familias de la tarjeta de
// presentación, que dibuja su página web (las sirve el esquema propio) y que solo su editor enseña en la
// aplicación; las carga al abrirse con `registrarFamilias`. La Inter de npm no se carga nunca: la de la
// aplicación es la de Debian, y dos caras de la misma familia cambiarían el texto de los diagramas.
APP_EXPORT const QStringList& carpetasBajoDemanda();
// Carga una vez las caras de las familias dadas que están en esas carpetas (la de "Space Grotesk" es
// "space-grotesk"). Las caras estáticas de @fontsource llevan a veces en su tabla de nombres la familia de
// la primera instancia de la variable ("Space Grotesk Light"): el nombre pedido se sustituye por ese.
APP_EXPORT void registrarFamilias(const QStringList& familias);

// Tipo de letra de `familia` a `tamanoPx` píxeles con `peso`. Con la familia "Futura Bold
// Condensed BT" da su sustituta, siempre en negrita (el único peso de esa cara).
APP_EXPORT QFont fuente(const QString& familia, double tamanoPx, QFont::Weight peso = QFont::Normal,
                        bool cursiva = false);

} // namespace Fuentes
