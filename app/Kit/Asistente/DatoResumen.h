#pragma once

#include "app_export.h"

#include <QWidget>

// Una fila de resumen: la etiqueta en una columna de 128 px y el valor en el resto.
class APP_EXPORT DatoResumen : public QWidget
{
    Q_OBJECT
public:
    DatoResumen(QString etiqueta, QString valor, bool vacio = false, bool monoespaciado = false,
                QWidget* padre = nullptr);
};
