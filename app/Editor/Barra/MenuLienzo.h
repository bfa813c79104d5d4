#pragma once

#include "app_export.h"

#include "PiezasBarra.h"

#include <QPointer>

class EditorDiagramaController;
class QMenu;

// `_MenuLienzo`: el botón "Guías y cuadrícula" y su menú, que se abre debajo, sobre los ajustes del lienzo
// compartidos por todos los editores del proceso: las guías inteligentes, la cuadrícula y su paso (10, 20,
// 40 u 80). Elegir un paso enciende la cuadrícula. Tras cada elección el controlador avisa (el lienzo
// repinta). El icono es el de la cuadrícula encendida o apagada, gris oscuro si hay guías o cuadrícula y
// gris claro sin ninguna de las dos.
class APP_EXPORT MenuLienzo final : public BotonIconoBarra
{
    Q_OBJECT
public:
    static constexpr int pasos[] = {10, 20, 40, 80};

    explicit MenuLienzo(EditorDiagramaController* controlador, QWidget* padre = nullptr);
    ~MenuLienzo() override;

    void fijarControlador(EditorDiagramaController* controlador);
    // El icono y su color, de los ajustes de ahora.
    void actualizar();
    // Abre el menú con sus entradas de ahora (las marcas de los ajustes); ya abierto, nada.
    void abrir();
    // El menú abierto, o nulo.
    QMenu* menu() const { return _menu; }
    // Lo que hace elegir la entrada de ese valor ("guias", "cuadricula" o un paso).
    void elegir(const QString& valor);

private:
    QPointer<EditorDiagramaController> _controlador;
    QPointer<QMenu> _menu;
};
