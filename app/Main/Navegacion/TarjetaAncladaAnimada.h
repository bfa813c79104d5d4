#pragma once

#include "app_export.h"

#include <QWidget>

#include <functional>

class Animacion;
class EfectoShell;

// Envoltura animada de una gráfica anclada: entra creciendo desde abajo (420 ms) y, cuando pasa a
// cerrarse, sale encogiendo (260 ms) y avisa al terminar.
class APP_EXPORT TarjetaAncladaAnimada : public QWidget
{
    Q_OBJECT
public:
    TarjetaAncladaAnimada(QWidget* contenido, bool cerrando, std::function<void()> alTerminar,
                          QWidget* padre = nullptr);

    void setCerrando(bool cerrando);
    bool cerrando() const { return _cerrando; }
    QWidget* contenido() const { return _contenido; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void aplicar();

    QWidget* _contenido;
    bool _cerrando;
    std::function<void()> _alTerminar;
    Animacion* _ctrl;
    EfectoShell* _efecto;
};
