#pragma once

// Lo que decide el diálogo "Mapa y pines", sin widgets: sus medidas y zooms, los pines nuevos, la búsqueda de
// instalaciones con ubicación y lo que devuelve al aplicar.

#include "app_export.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Documento/ElementoMapa.h"

#include "Plataforma/Mapa/Mercator.h"

#include <QList>
#include <QMetaType>
#include <QSizeF>
#include <QString>

#include <optional>

// Lo que responde el diálogo al aplicar.
struct ResultadoMapa
{
    double lat = 0;
    double lng = 0;
    QList<PinMapa> pines;
    double zoom = 0;
};
Q_DECLARE_METATYPE(ResultadoMapa)

namespace EditarMapa {

inline constexpr double zoomMinimo = 2;
inline constexpr double zoomMaximo = 18;
inline constexpr double zoomGuardadoMaximo = 20;
inline constexpr double zoomInstalacion = 12;
inline constexpr double zoomUnPin = 14;
inline constexpr double zoomMaximoEncuadre = 15;
inline constexpr double margenEncuadre = 60;
inline constexpr int anchoColumna = 310;
inline constexpr double anchoMaximoDialogo = 1160;

// El ancho interior del elemento: su marco menos dos veces el relleno de su caja, al menos 1.
APP_EXPORT double _anchoLienzo(const ElementoMapa& elemento);
// El ancho del área del mapa en el diálogo dividido por el interior del elemento.
APP_EXPORT double escala(double anchoArea, const ElementoMapa& elemento);
// Las proporciones del área: ancho del marco / max(alto, 1), entre 0,3 y 4.
APP_EXPORT double proporcion(const ElementoMapa& elemento);
// El alto del contenido en una ventana de ese alto: alto − 260, entre 320 y 620.
APP_EXPORT int altoContenido(int altoVentana);
// El zoom con el que abre el mapa del diálogo: el guardado más log2(escala).
APP_EXPORT double zoomInicial(const ElementoMapa& elemento, double escala);
// Lo que devuelve "Aplicar": el centro del mapa, los pines y su zoom menos log2(escala), entre 0 y 20.
APP_EXPORT ResultadoMapa _aplicar(const PosicionGeo& centro, double zoomMapa, double escala,
                                  QList<PinMapa> pines);
// Adónde lleva "Encuadrar todos los pines" un mapa de ese tamaño: nada sin pines; uno, a él con zoom 14;
// varios, a su caja con 60 de margen y zoom de 15 como mucho.
APP_EXPORT std::optional<VistaGeo> _encuadrarTodos(const QList<PinMapa>& pines, const QSizeF& area);
// El pin de un clic en el mapa: "Punto " y el número que tendrá, rojo, sin icono ni instalación.
APP_EXPORT PinMapa pinEnPunto(const QList<PinMapa>& pines, const PosicionGeo& posicion);
// El pin de una instalación elegida: su nombre, su ubicación en el rango que guarda el documento (latitud
// entre −85 y 85, longitud entre −180 y 180) y su id.
APP_EXPORT PinMapa pinDeInstalacion(const UbicacionInstalacion& instalacion);
// Las que casan con la búsqueda (recortada, sin distinguir mayúsculas), en su orden.
APP_EXPORT QList<UbicacionInstalacion> instalacionesBuscadas(const QList<UbicacionInstalacion>& todas,
                                                             const QString& busqueda);
// El icono elegido para un pin: el id nuevo, no fijo, sin reglas, con la fuente del que tenía.
APP_EXPORT IconoAsignado iconoNuevo(const QString& id, const std::optional<IconoAsignado>& anterior);
// El recuento de alarmas de la instalación del pin (ninguna instalación en un pin libre).
APP_EXPORT ReferenciaParametro referenciaAlarmas(const PinMapa& pin);
// El texto del botón del estado: "Estado según…", "Estado: alarmas activas" o "Estado: " y el nombre.
APP_EXPORT QString textoEstado(const std::optional<ReferenciaParametro>& fuente);
// En la lista, `pin` en lugar del pin de su id; los demás y el orden, igual.
APP_EXPORT QList<PinMapa> _cambiar(const QList<PinMapa>& pines, const PinMapa& pin);

} // namespace EditarMapa
