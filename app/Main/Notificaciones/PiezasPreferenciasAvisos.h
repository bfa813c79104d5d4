#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QTime>
#include <QWidget>

#include <functional>
#include <utility>

class Animacion;
class QLabel;

// Las piezas de la pantalla de preferencias de avisos: el interruptor con su icono y sus textos, la píldora
// de una gravedad, el selector de espera, el botón de una hora y el envoltorio que aparece y desaparece
// cambiando de alto.

// El interruptor pintado, al 80 % de su tamaño normal: rojo encendido, gris apagado; el pomo se desliza.
class APP_EXPORT InterruptorAvisos : public QAbstractButton
{
    Q_OBJECT
public:
    explicit InterruptorAvisos(QWidget* padre = nullptr);
    void setEncendido(bool encendido);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Animacion* _pomo;
};

// Una fila con el icono (rojo encendido, gris apagado), el título, el subtítulo gris y el interruptor.
// Cambiarlo llama a la acción con el valor nuevo; la fila enseña el valor que le da `setValor`.
class APP_EXPORT FilaInterruptor : public QWidget
{
    Q_OBJECT
public:
    FilaInterruptor(IconoMaterial icono, QString titulo, QString subtitulo, bool valor,
                    std::function<void(bool)> alCambiar, QWidget* padre = nullptr);
    void setValor(bool valor);
    void setSubtitulo(const QString& subtitulo);
    bool valor() const { return _valor; }
    InterruptorAvisos* interruptor() const { return _interruptor; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _valor;
    QWidget* _hueco;
    QLabel* _subtitulo;
    InterruptorAvisos* _interruptor;
    std::function<void(bool)> _alCambiar;
};

// La píldora de una gravedad: roja con una marca blanca delante de la etiqueta elegida, gris si no.
class APP_EXPORT ChipSeveridad : public QAbstractButton
{
    Q_OBJECT
public:
    ChipSeveridad(QString codigo, QString etiqueta, QWidget* padre = nullptr);
    const QString& codigo() const { return _codigo; }
    void setElegido(bool elegido);
    bool elegido() const { return _elegido; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _codigo;
    bool _elegido = false;
    Animacion* _cambio;
};

// Las seis esperas en una barra de partes iguales, con una píldora roja bajo la elegida que se desliza a la
// nueva (320 ms, salida con rebote) y su etiqueta en blanco. Un valor que no es ninguna deja la píldora bajo
// la primera sin etiqueta blanca.
class APP_EXPORT BarraEsperas : public QWidget
{
    Q_OBJECT
public:
    using Opciones = QList<std::pair<int, QString>>;
    BarraEsperas(Opciones opciones, int minutos, std::function<void(int)> alElegir, QWidget* padre = nullptr);
    void setMinutos(int minutos);
    int minutos() const { return _minutos; }
    // El rectángulo de la parte de esa posición.
    QRect parte(int posicion) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    int indiceDe(int minutos) const;

    Opciones _opciones;
    int _minutos;
    std::function<void(int)> _alElegir;
    Animacion* _pildora;
    double _desde = 0;
    double _hasta = 0;
};

// Un selector de espera: el icono rojo, el título y el subtítulo gris, y la barra debajo.
class APP_EXPORT SelectorEspera : public QWidget
{
    Q_OBJECT
public:
    SelectorEspera(IconoMaterial icono, QString titulo, QString subtitulo, int minutos,
                   BarraEsperas::Opciones opciones, std::function<void(int)> alElegir,
                   QWidget* padre = nullptr);
    BarraEsperas* barra() const { return _barra; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    QWidget* _hueco;
    BarraEsperas* _barra;
};

// El botón de una hora: con borde, un reloj, la etiqueta gris y la hora "HH:MM" en negrita a la derecha. Al
// pulsarlo pide otra hora en un diálogo de 24 horas; la elegida va a la acción, cancelar no cambia nada.
class APP_EXPORT BotonHora : public QAbstractButton
{
    Q_OBJECT
public:
    BotonHora(QString etiqueta, QTime hora, std::function<void(QTime)> alElegir, QWidget* padre = nullptr);
    void setHora(QTime hora);
    QTime hora() const { return _hora; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void elegir();

    QString _etiqueta;
    QTime _hora;
    std::function<void(QTime)> _alElegir;
};

// El diálogo de una hora del día: un campo de 24 horas con la hora dada, "Cancelar" y "Aceptar" (que cierra
// el diálogo con la hora como QTime).
class APP_EXPORT DialogoHora : public QWidget
{
    Q_OBJECT
public:
    DialogoHora(QString titulo, QTime hora, QWidget* padre = nullptr);
    class QTimeEdit* campo() const { return _campo; }
    QAbstractButton* aceptar() const { return _aceptar; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    class QTimeEdit* _campo;
    QAbstractButton* _aceptar;
};

// Enseña u oculta su hijo cambiando de alto en `duracion` (y al ocultarse lo deja a cero de alto).
class APP_EXPORT PlegableAvisos : public QWidget
{
    Q_OBJECT
public:
    PlegableAvisos(QWidget* hijo, bool abierto, int duracionMs, QWidget* padre = nullptr);
    void setAbierto(bool abierto);
    bool abierto() const { return _abierto; }
    QWidget* hijo() const { return _hijo; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    int altoHijo() const;

    QPointer<QWidget> _hijo;
    bool _abierto;
    Animacion* _alto;
};

// El círculo rojo de "cargando", girando con los fotogramas del reloj del proyecto.
class APP_EXPORT CirculoCargandoAvisos : public QWidget
{
    Q_OBJECT
public:
    explicit CirculoCargandoAvisos(QWidget* padre = nullptr);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    Animacion* _giro;
};
