#pragma once

#include "app_export.h"

#include <QLabel>

// Etiqueta de una línea que acorta con "…" lo que no le cabe al ancho que tiene ahora (el que le deja su
// disposición, no uno fijado de antemano), con su alineación y su color. `text()` es el texto entero.
class APP_EXPORT EtiquetaAcortada : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Puede estrecharse hasta nada: lo que no quepa se acorta.
    QSize minimumSizeHint() const override;
    // El texto que se ve al ancho de ahora.
    QString textoVisible() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
};
