#pragma once

#include "app_export.h"

#include <QPixmap>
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

// Lo que desaparece de una tarjeta al reconstruirla (el cuerpo, el aviso, el panel de edición): su imagen
// congelada, pegada arriba, que encoge su alto hasta nada con la animación de la pestaña y, si `fundido` no
// es cero, se funde al llegar la animación (curvada) a esa fracción.
class APP_EXPORT SalidaMenguante : public QWidget
{
    Q_OBJECT
public:
    SalidaMenguante(QPixmap imagen, Animacion* animacion, double fundido, QWidget* padre = nullptr);
    // Alto y opacidad que quedan con la animación (curvada) en `v`.
    int altoEn(double v) const;
    double opacidad() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    double progreso() const;
    QPixmap _imagen;
    QPointer<Animacion> _anim;
    double _fundido;
};

// Hace crecer `vista` desde arriba siguiendo `animacion` (su alto máximo va de 0 al de su sugerencia) y,
// si `fundido` no es cero, la funde hasta que la animación (curvada) llega a esa fracción. Al acabar la deja
// libre.
APP_EXPORT void crecerDesdeArriba(QWidget* vista, Animacion* animacion, double fundido = 0);
