#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAction>
#include <QVariant>

class QMenu;
class QWidget;

// Entradas y tema de los menús emergentes del editor. Todo `QMenu` que se abra dentro de un árbol al que
// se aplicó `temaMenusEditor` (o al que se aplicó directamente `aplicarTemaMenuEditor`) tiene la misma
// superficie, forma y texto: blanca, radio 12, relleno 6, elevación 10 con sombra negra al 38 %, sin
// tinte, texto de 13,5 en titulo; el menú de un botón se abre bajo el botón (lo que ya hace Qt).
//
//   ╭─────────────────────────╮
//   │  ✎   Renombrar          │  filas de 38: relleno 12, icono de 18 (textoSecundarioOpaco), 12, texto de
//   13,5 │  ⧉   Duplicar           │  (titulo) cortado con puntos suspensivos
//   │  🗑   Eliminar           │  ← `peligro`: icono y texto en `Tokens::rojoMarca`
//   ╰─────────────────────────╯
//
// La entrada es una QAction normal: `QMenu::exec` devuelve la elegida y su valor va en `data()`.

// Propiedades de la acción que lee el tema (el glifo y si es peligrosa).
inline constexpr char propiedadIconoMenuEditor[] = "velmoraIconoMenu";
inline constexpr char propiedadPeligroMenuEditor[] = "velmoraPeligroMenu";

APP_EXPORT QAction* crearItemMenuEditor(QVariant valor, IconoMaterial icono, const QString& texto,
                                        bool peligro, QObject* padre);

// Una entrada de menú contextual del editor cuyo valor (`data()`) es `valor`.
template <typename T>
QAction* itemMenuEditor(T valor, IconoMaterial icono, const QString& texto, bool peligro = false,
                        QObject* padre = nullptr)
{
    return crearItemMenuEditor(QVariant::fromValue(std::move(valor)), icono, texto, peligro, padre);
}

// Aplica el tema de menús del editor a todo menú que se abra en adelante bajo `raiz` (el menú tiene a
// `raiz` entre sus padres). El resto del aspecto de `raiz` no cambia.
APP_EXPORT void temaMenusEditor(QWidget* raiz);
// Aplica el tema a un menú concreto (uno sin padre en el árbol del editor).
APP_EXPORT void aplicarTemaMenuEditor(QMenu* menu);
// El menú lleva el tema del editor.
APP_EXPORT bool tieneTemaMenuEditor(const QMenu* menu);
