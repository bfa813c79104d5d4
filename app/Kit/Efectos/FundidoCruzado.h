#pragma once

#include "app_export.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <chrono>

class Animacion;
class EfectoShell;

// Fundido cruzado de un widget que cambia: la foto de cómo se veía antes queda encima y se desvanece
// (ease-in) mientras el widget, ya cambiado, aparece (ease-out) desde `escalaDesde` de su tamaño y desde
// `deslizarDesde` de su ancho a la derecha de su sitio (una fracción: 0,03 es un 3 %). Con
// «Reducir movimiento» no hace nada. Es hijo del padre del widget y se borra solo al terminar (deleteLater):
// nadie guarda un puntero a él; `de` lo busca entre los hijos de ese padre.
class APP_EXPORT FundidoCruzado final : public QWidget
{
    Q_OBJECT
public:
    // Fotografía `widget` tal como se ve ahora; llámese justo antes de cambiarlo. `sustituto`: el widget
    // que se verá en su lugar si no es el mismo (otra vista del mismo sitio). Nada si no se anima.
    static FundidoCruzado* antesDeCambiar(QWidget* widget, std::chrono::milliseconds duracion,
                                          double escalaDesde = 1.0, double deslizarDesde = 0.0);
    // Pasa el fundido a otro widget del mismo sitio (la vista nueva que sustituye a la fotografiada).
    void seguir(QWidget* nuevo);
    // El fundido en curso sobre `widget`, si lo hay.
    static FundidoCruzado* de(const QWidget* widget);

    double progreso() const;
    // Termina en seguida.
    void terminar();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    FundidoCruzado(QPixmap anterior, QWidget* widget, std::chrono::milliseconds duracion, double escalaDesde,
                   double deslizarDesde);
    void _aplicar();

    QPixmap _anterior;
    QPointer<QWidget> _widget;
    double _escalaDesde;
    double _deslizarDesde;
    Animacion* _anim;
    // Es del widget (setGraphicsEffect), que puede cambiarlo o borrarlo.
    QPointer<EfectoShell> _efecto;
    bool _terminado = false;
};
