#pragma once

#include "app_export.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "Plataforma/Toolkit/Curva.h"

#include <chrono>
#include <utility>

class Animacion;
class EfectoShell;

// Con «Reducir movimiento» (o la preferencia del sistema) nada de la pestaña se anima.
APP_EXPORT bool movimientoActivo();
// Arranca `animacion` desde 0 o, sin movimiento, la deja en su fin.
APP_EXPORT void arrancarDesdeCero(Animacion* animacion);
// Lleva `animacion` hasta `destino` en `duracion` o, sin movimiento, la deja allí.
APP_EXPORT void moverA(Animacion* animacion, double destino, std::chrono::milliseconds duracion);

// Texto de una línea que, falto de sitio, se corta con puntos suspensivos al final. `text()` sigue siendo
// el texto entero; lo que se pinta es `textoVisible()`.
class APP_EXPORT TextoRecortado : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    QString textoVisible() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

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
// es cero, se funde al llegar la animación (curvada, o en su tiempo si `lineal`) a esa fracción.
class APP_EXPORT SalidaMenguante : public QWidget
{
    Q_OBJECT
public:
    SalidaMenguante(QPixmap imagen, Animacion* animacion, double fundido, QWidget* padre = nullptr,
                    bool lineal = false);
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
    bool _lineal;
};

// Hace crecer `vista` desde arriba siguiendo `animacion` (su alto máximo va de 0 al de su sugerencia) y,
// si `fundido` no es cero, la funde hasta que la animación (curvada, o en su tiempo si `lineal`) llega a esa
// fracción. Al acabar la deja libre.
APP_EXPORT void crecerDesdeArriba(QWidget* vista, Animacion* animacion, double fundido = 0,
                                  bool lineal = false);

// Relevo de una vista por otra cuando cambia su estado: la nueva entra fundiéndose (subiendo desde
// `subida` de su alto y creciendo desde `escalaDesde`) mientras la anterior, una imagen fija, se va al
// revés; las dos alineadas a `alineacion`. Mientras dura, ocupa lo que la mayor de las dos. La animación
// puede ser de quien la crea (dura más que el relevo: la pestaña se reconstruye) o del propio relevo.
// Sin animaciones («Reducir movimiento») el cambio es inmediato.
class APP_EXPORT Relevo : public QWidget
{
    Q_OBJECT
public:
    struct Estilo
    {
        std::chrono::milliseconds duracion{220};
        Curva curva = Curva::lineal();
        double subida = 0;
        double escalaDesde = 1;
        Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    };
    struct Pose
    {
        double opacidad = 1;
        double abajo = 0; // fracción del alto, hacia abajo
        double escala = 1;
        bool operator==(const Pose&) const = default;
    };

    Relevo(Estilo estilo, Animacion* animacion = nullptr, QWidget* padre = nullptr);

    // Pone `vista` (nula: nada) con su estado. Si el estado cambia respecto del que se veía aquí o, con
    // `previo`, en el relevo de la construcción anterior, lo que se veía se va y la nueva entra.
    void poner(QWidget* vista, const QString& estado, Relevo* previo = nullptr);

    QWidget* vista() const { return _vista; }
    const QString& estado() const { return _estado; }
    bool relevando() const;
    // Si hay una imagen de lo anterior que se va.
    bool conAnterior() const { return !_anterior.isNull(); }
    // Progreso curvado del relevo en curso (1 sin ninguno).
    double progreso() const;
    // De la vista que entra y de la imagen que se va con el progreso (curvado) `v`.
    static Pose entradaEn(const Estilo& estilo, double v);
    static Pose salidaEn(const Estilo& estilo, double v);
    Pose entrada() const { return entradaEn(_estilo, progreso()); }
    Pose salida() const { return salidaEn(_estilo, progreso()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();
    QRect cajaPara(QSize tamano) const;

    Estilo _estilo;
    QPointer<Animacion> _anim;
    QPointer<QWidget> _vista;
    QPointer<EfectoShell> _efecto;
    QPixmap _anterior;
    QString _estado;
    bool _conEstado = false;
};
