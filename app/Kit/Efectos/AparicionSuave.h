#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

class Animacion;
class EfectoShell;

// Muestra su hijo con una entrada suave: en 380 ms (ease-out cúbica) pasa de transparente a opaco
// mientras sube desde el 8 % de su alto por debajo de su sitio. Empieza tras `retrasoMs`, y solo
// si sigue a la vista entonces. Al acabar, el hijo queda sin efecto.
class APP_EXPORT AparicionSuave : public QWidget
{
    Q_OBJECT
public:
    explicit AparicionSuave(QWidget* hijo, int retrasoMs = 0, QWidget* padre = nullptr);

    QWidget* hijo() const { return _hijo; }
    bool empezada() const { return _empezada; }
    double progreso() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;

protected:
    bool event(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void empezar();
    void aplicar();

    QPointer<QWidget> _hijo;
    Animacion* _anim;
    // Es de `_hijo` (setGraphicsEffect), que lo borra si otro pone el suyo.
    QPointer<EfectoShell> _efecto;
    bool _empezada = false;
};
