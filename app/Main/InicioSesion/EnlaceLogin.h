/*
 * Clickable text widget that takes its size from its font and stays visible, but dimmed and
 * unresponsive, while inactive.
 */
#pragma once

#include "app_export.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// Enlace de texto subrayado que se puede pulsar.
class APP_EXPORT EnlaceLogin : public QWidget
{
    Q_OBJECT
public:
    EnlaceLogin(QString texto, QColor color, double tamanoPx, int peso, QWidget* padre = nullptr);

    QString texto() const { return _texto; }
    // Sin subrayado: un botón de texto.
    void setSubrayado(bool subrayado);
    void setActivo(bool activo);
    bool activo() const { return _activo; }
    QSize sizeHint() const override;

signals:
    void pulsado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    // Rebuilt on each call from the size, weight and underline, so a changed underline leaves no
    // cached font to refresh.
    QFont fuente() const;

    QString _texto;
    QColor _color;
    double _tamano;
    int _peso;
    bool _subrayado = true;
    bool _activo = true;
};
