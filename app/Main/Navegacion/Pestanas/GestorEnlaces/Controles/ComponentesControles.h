#pragma once

#include "app_export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <utility>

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
// tinte rojo detrás que se apaga (1400 ms, curva de salida). En los primeros 320 ms el texto nuevo sube
// desde el 40 % de su alto fundiéndose (salida cúbica) y el anterior se va al revés (curva de entrada).
class APP_EXPORT ValorAnimado : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{1400};
    static constexpr std::chrono::milliseconds duracionCambio{320};
    ValorAnimado(QString texto, QString anterior, Animacion* animacion, QWidget* padre = nullptr);
    const QString& texto() const { return _texto; }
    // Color del texto y opacidad del tinte con la animación en `t`.
    static QColor colorEn(double t);
    static double tinteEn(double t);
    // Del texto nuevo (entrada) y del anterior (salida) con la animación en `t`: opacidad y
    // desplazamiento hacia abajo en fracciones de su alto.
    static std::pair<double, double> entradaEn(double t);
    static std::pair<double, double> salidaEn(double t);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _texto;
    QString _anterior;
    QPointer<Animacion> _anim;
};

// Giro de la flecha de desplegar de una tarjeta (0° plegada, 180° desplegada), que dura más que una
// reconstrucción de la vista: cada cambio de destino es media vuelta de 220 ms con salida cúbica desde
// donde esté.
class APP_EXPORT GiroFlecha : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{220};
    GiroFlecha(bool desplegada, QObject* padre = nullptr);
    void irA(bool desplegada);
    double grados() const;

signals:
    void cambiado();

private:
    Animacion* _tiempo;
    double _desde;
    double _hasta;
};

// Flecha de desplegar de una tarjeta, girada según su giro.
class APP_EXPORT FlechaGiratoria : public QWidget
{
    Q_OBJECT
public:
    FlechaGiratoria(GiroFlecha* giro, QWidget* padre = nullptr);
    double giro() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QPointer<GiroFlecha> _giro;
};
