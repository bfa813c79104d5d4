#pragma once

#include "app_export.h"

#include "Kit/Flotantes/MenuEmergenteShell.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// Botón de tres puntos de las cabeceras flotantes que abre, justo debajo, un menú de más opciones.
class APP_EXPORT MenuAccionesAsistente : public QWidget
{
    Q_OBJECT
public:
    using Opciones = std::function<std::vector<MenuEmergenteShell::Opcion>()>;

    MenuAccionesAsistente(Opciones opciones, std::function<void(const QString&)> alElegir,
                          QWidget* padre = nullptr);

    // Abre el menú (lo que hace un clic); devuelve el menú abierto.
    MenuEmergenteShell* abrirMenu();

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Opciones _opciones;
    std::function<void(const QString&)> _alElegir;
    QPointer<MenuEmergenteShell> _menu;
};

// Contenido de una entrada del menú: el icono a 19 px y, a 10 px, el texto a 13,5 px, en `color`.
APP_EXPORT MenuEmergenteShell::Contenido itemMenuAsistente(IconoMaterial icono, QString texto, QColor color);
