#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QWidget>

// Línea de pista de los asistentes: un icono y un texto gris que se parte en varias líneas.
class APP_EXPORT NotaAsistente : public QWidget
{
    Q_OBJECT
public:
    NotaAsistente(IconoMaterial icono, QString texto, QWidget* padre = nullptr);
};
