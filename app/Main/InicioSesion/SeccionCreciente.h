#pragma once

#include "app_export.h"

#include <QWidget>

class Animacion;

// Contenedor que aparece creciendo hasta la altura de su contenido (y desaparece encogiendo), con
// el contenido recortado mientras tanto.
class APP_EXPORT SeccionCreciente : public QWidget
{
    Q_OBJECT
public:
    SeccionCreciente(QWidget* contenido, QWidget* padre = nullptr);

    void mostrar(bool visible, bool animar = true);
    bool abierta() const { return _abierta; }
    QWidget* contenido() const { return _contenido; }
    double valor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void ajustar();

    QWidget* _contenido;
    Animacion* _crecer;
    bool _abierta = false;
};
