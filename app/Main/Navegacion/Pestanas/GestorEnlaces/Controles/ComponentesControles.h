#pragma once

#include "app_export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

class Animacion;

// Piezas animadas de la pestaña de controles. Sus animaciones son de la pestaña (duran más que una
// reconstrucción de la vista); estas vistas solo las siguen.

// Sacudida de una tarjeta: su hijo se mueve de lado 7·sen(5πt)·(1 − t)² con la animación en t.
class APP_EXPORT Sacudida : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{460};
    explicit Sacudida(QWidget* padre = nullptr);
    void seguir(Animacion* animacion);
    double desplazamiento() const;
    static double desplazamientoEn(double t);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();
    QPointer<Animacion> _anim;
};

// Valor de una fila: negrita a la derecha; al cambiar pasa del rojo de marca al gris oscuro con un
// tinte rojo detrás que se apaga (1400 ms, curva de salida).
class APP_EXPORT ValorAnimado : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{1400};
    ValorAnimado(QString texto, Animacion* animacion, QWidget* padre = nullptr);
    const QString& texto() const { return _texto; }
    // Color del texto y opacidad del tinte con la animación en `t`.
    static QColor colorEn(double t);
    static double tinteEn(double t);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _texto;
    QPointer<Animacion> _anim;
};
