#pragma once

#include "app_export.h"

#include "Kit/Efectos/CristalLiquido.h"

#include <QMarginsF>

// Burbuja de cristal que lleva la etiqueta de valor de una gráfica: un cristal líquido de radio
// 12·escala, relleno 10·escala a los lados y 6·escala arriba y abajo, y desenfoque 10·escala.
class APP_EXPORT BurbujaCristal : public CristalLiquido
{
    Q_OBJECT
public:
    BurbujaCristal(QWidget* hijo, double escala = 1.0, QWidget* padre = nullptr);

    double escala() const { return _escala; }

    static double radioPara(double escala) { return 12 * escala; }
    static QMarginsF rellenoPara(double escala) { return {10 * escala, 6 * escala, 10 * escala, 6 * escala}; }
    static double sigmaPara(double escala) { return 10 * escala; }

private:
    double _escala;
};
