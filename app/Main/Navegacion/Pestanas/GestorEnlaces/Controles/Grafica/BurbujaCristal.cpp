#include "BurbujaCristal.h"

BurbujaCristal::BurbujaCristal(QWidget* hijo, double escala, QWidget* padre)
    : CristalLiquido(hijo, radioPara(escala), rellenoPara(escala).toMargins(), sigmaPara(escala), padre),
      _escala(escala)
{}
