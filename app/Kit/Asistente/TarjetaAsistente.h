#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QLabel;
class QVBoxLayout;

// Tarjeta blanca de contenido de los asistentes, con cabecera opcional (icono, título, contador y
// "Editar") y sus hijos en columna.
class APP_EXPORT TarjetaAsistente : public QWidget
{
    Q_OBJECT
public:
    TarjetaAsistente(std::optional<QString> titulo, std::optional<IconoMaterial> icono,
                     std::optional<int> contador, std::function<void()> onEditar, QList<QWidget*> hijos,
                     QMargins margenInterior = QMargins(16, 16, 16, 16), QWidget* padre = nullptr);

    void setContador(std::optional<int> contador);
    // Márgenes con que quedan colocados los hijos.
    QMargins margenesHijos() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QVBoxLayout* _hijos;
    QWidget* _pildora = nullptr;
    QWidget* _hueco = nullptr;
    std::optional<int> _contador;
    Animacion* _pop;
};
