#pragma once

#include "app_export.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <vector>

#include <QCoroTask>

class Animacion;

// Logos que se mueven sin fin en la pestaña de inicio: una banda hacia la izquierda (celdas de 140 px),
// una tira vertical hacia arriba (92 px) o la de clientes hacia abajo (130 px). Dos copias seguidas de
// la lista recorren una copia en 20 s; la lista llega de `CarruselService` y el ciclo sigue en su fase.
class APP_EXPORT CarruselLogosInicio : public QWidget
{
    Q_OBJECT
public:
    enum class Forma
    {
        Ninguna,
        Banda,
        Vertical,
        Clientes,
    };

    explicit CarruselLogosInicio(Forma forma, QWidget* padre = nullptr);
    ~CarruselLogosInicio() override;

    // Opacidad con que se dibujan los logos (la banda va al 15 % tras los datos de la empresa).
    void setOpacidad(double opacidad);

    double longitudCopia() const { return double(_imagenes.size()) * longitudCelda(); }
    double longitudCelda() const;
    // Desplazamiento de la tira a la fase t (0..1) del ciclo.
    double desplazamiento(double t) const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QCoro::Task<> pedir();
    QCoro::Task<> cargar(QString url);
    const QImage* imagen(const QString& referencia);
    // Las dos copias de la lista ya escaladas a sus celdas, en una tira que cada fotograma solo desplaza;
    // se rehace al cambiar la lista, un logo o el tamaño.
    const QImage& tira();
    // El desplazamiento de ahora en píxeles de pantalla enteros: sin cambio, no se repinta.
    int desplazamientoEntero() const;
    void alCiclo();
    void actualizarCiclo();

    Forma _forma;
    double _opacidad = 1;
    Animacion* _ciclo;
    QStringList _imagenes;
    QHash<QString, QImage> _cargadas;
    QImage _tira;
    QImage _aparte;            // la tira vertical con la máscara aplicada, del tamaño del carrusel
    std::vector<int> _mascara; // alfa de la máscara por fila (0 a 256)
    int _ultimoDesplazamiento = 0;
};
