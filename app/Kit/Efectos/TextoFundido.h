#pragma once

#include "app_export.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class Animacion;

// Una línea de texto con elipsis que, al cambiar, funde el texto anterior con el nuevo.
class APP_EXPORT TextoFundido : public QWidget
{
    Q_OBJECT
public:
    TextoFundido(QString texto, QFont fuente, QColor color, int duracionMs, QWidget* padre = nullptr);

    void setTexto(const QString& texto);
    const QString& texto() const { return _texto; }
    void setColor(const QColor& color);
    void setFuente(const QFont& fuente);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _texto;
    QString _anterior;
    QFont _fuente;
    QColor _color;
    Animacion* _fundido;
};
