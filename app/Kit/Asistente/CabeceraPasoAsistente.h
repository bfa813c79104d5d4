#pragma once

#include "app_export.h"

#include "PasoAsistente.h"

#include <QWidget>

// Cabecera del paso en curso: el icono del paso en un cuadrado con degradado, "PASO n DE total",
// el título y el subtítulo.
class APP_EXPORT CabeceraPasoAsistente : public QWidget
{
    Q_OBJECT
public:
    CabeceraPasoAsistente(PasoAsistente paso, int numero, int total, QWidget* padre = nullptr);

    // Texto de la línea de posición ("PASO 2 DE 8").
    static QString textoPosicion(int numero, int total);
};
