#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

class Animacion;

// Zona de páginas de la disposición ancha: muestra solo la página en curso y la cambia con un
// deslizamiento vertical de 300 ms (la nueva entra desde abajo si va más adelante, desde arriba si
// no, y la anterior sale al revés). Una sombra de 14 px cae sobre su borde izquierdo.
class APP_EXPORT AreaPaginas : public QWidget
{
    Q_OBJECT
public:
    explicit AreaPaginas(QWidget* padre = nullptr);

    // Muestra `pagina` (pasa a ser su dueña). `haciaAdelante`: entra desde abajo.
    void mostrar(QWidget* pagina, bool haciaAdelante, bool animar);
    // Quita la página sin mostrar otra.
    void vaciar();
    // Saca la página en curso sin destruirla (pasa a la otra disposición); la que salía se va.
    QWidget* soltar();
    QWidget* pagina() const { return _actual; }
    bool enTransicion() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void colocar();

    QPointer<QWidget> _actual;
    QPointer<QWidget> _saliente;
    bool _haciaAdelante = true;
    Animacion* _cambio;
    QWidget* _sombra;
};
