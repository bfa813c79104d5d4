#pragma once

#include "app_export.h"

#include <QColor>
#include <QWidget>

// Pastilla de texto corto: el texto en `color`, 10 px, peso 700, sobre el mismo color al 10 %.
class APP_EXPORT PastillaAsistente : public QWidget
{
    Q_OBJECT
public:
    PastillaAsistente(QString texto, QColor color, QWidget* padre = nullptr);

    void setTexto(const QString& texto);
    const QString& texto() const { return _texto; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _texto;
    QColor _color;
};
