#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Una herramienta que se puede insertar en una pantalla. La construye la pantalla del editor, que pone
// su acción; el menú de insertar solo dice cuál se eligió. Sin acción se muestra desactivada.
struct APP_EXPORT HerramientaInsertar
{
    // Título de la tarjeta y parte en negrita del pie; forma parte del id.
    QString nombre;
    // Parte gris del pie.
    QString descripcion;
    // Se muestra en lugar de la ilustración cuando su clave no tiene dibujo.
    IconoMaterial icono;
    // Sección de la herramienta; forma parte del id.
    QString categoria;
    // Lo que hace elegirla; vacía: desactivada.
    std::function<void()> accion;
    // Tecla directa del editor (por lo general una letra), que se muestra como tecla.
    std::optional<QString> atajo;
    // Palabras de más que casan con la búsqueda.
    QStringList palabras;
    // Clave de su ilustración ("texto", "figura_estrella"...).
    QString ilustracion;

    bool activa() const { return static_cast<bool>(accion); }
};

namespace MenuInsertar {

inline constexpr int maximoRecientes = 6;
inline const QString seccionTodas = QStringLiteral("__todas__");
inline const QString seccionRecientes = QStringLiteral("__recientes__");

// "Categoría/Nombre": dos herramientas con la misma categoría y el mismo nombre comparten id.
APP_EXPORT QString _idDe(const HerramientaInsertar& herramienta);

// Ids de las herramientas elegidas en este proceso, la más reciente primero (a lo sumo 6). Compartida por
// todos los menús de insertar; nunca se guarda.
APP_EXPORT const QStringList& _recientes();
// La elección de una herramienta: su id pasa al principio y sobra el sexto siguiente.
APP_EXPORT void anotarReciente(const HerramientaInsertar& herramienta);
// Vacía la lista (solo para empezar limpio en las pruebas).
APP_EXPORT void olvidarRecientes();

// Las categorías distintas en el orden en que aparecen por primera vez.
APP_EXPORT QStringList _categorias(const QList<HerramientaInsertar>& herramientas);
// ¿Casa con la consulta ya normalizada? Nombre, descripción, categoría y palabras, normalizados; con la
// consulta vacía, todas.
APP_EXPORT bool _coincide(const HerramientaInsertar& herramienta, const QString& consulta);
// Por cada id reciente, la primera herramienta con él (los ids sin herramienta se saltan).
APP_EXPORT QList<int> _recientesVisibles(const QList<HerramientaInsertar>& herramientas);
// Índices de las herramientas visibles: con consulta, las que casan (sea cual sea la sección); si no, las
// de la sección.
APP_EXPORT QList<int> _visibles(const QList<HerramientaInsertar>& herramientas, const QString& consulta,
                                const QString& seccion);
// Las secciones que recorre Tab: todas, las recientes si la lista no está vacía y las categorías.
APP_EXPORT QStringList ordenSecciones(const QList<HerramientaInsertar>& herramientas);
// La sección siguiente (o anterior) a `actual` en ese orden, dando la vuelta en los dos extremos; una
// sección que no está cuenta como la posición −1.
APP_EXPORT QString seccionVecina(const QList<HerramientaInsertar>& herramientas, const QString& actual,
                                 bool adelante);
// Columnas de la cuadrícula para su ancho (al menos 1) y el ancho de cada tarjeta.
APP_EXPORT int columnasPara(double ancho);
APP_EXPORT double anchoTarjeta(double ancho, int columnas);

} // namespace MenuInsertar
