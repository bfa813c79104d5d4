#pragma once

#include "app_export.h"

class QProgressBar;
class QVBoxLayout;
class QWidget;

// La barra de espera de una vista que todavía carga: indeterminada, sin texto, de 160 × 4.
APP_EXPORT QProgressBar* barraCarga(QWidget* padre);

// La misma barra en medio de `columna`, entre dos estiramientos, centrada a lo ancho.
APP_EXPORT QProgressBar* ponerBarraCargaCentrada(QVBoxLayout* columna, QWidget* padre);
