#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class Animacion;
class EfectoShell;

// Un botón de la barra que entra y sale fundiéndose y escalando con un ease que rebasa (260 ms). La
// barra se rehace a cada cambio: la nueva envoltura sigue desde el progreso de la anterior (`desde`;
// nada: se pone en su sitio sin animar). Al terminar de salir se oculta y deja su hueco.
class APP_EXPORT AparicionEscalada : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 260;

    AparicionEscalada(QWidget* hijo, bool mostrar, std::optional<double> desde, QWidget* padre = nullptr);

    QWidget* hijo() const { return _hijo; }
    bool mostrar() const { return _mostrar; }
    // Progreso lineal (0 fuera, 1 dentro) y la escala que resulta de la curva.
    double progreso() const;
    double escala() const;

private:
    void aplicar();

    QWidget* _hijo;
    bool _mostrar;
    Animacion* _anim;
    // Es de `_hijo` (setGraphicsEffect), que lo borra si otro pone el suyo.
    QPointer<EfectoShell> _efecto;
};
