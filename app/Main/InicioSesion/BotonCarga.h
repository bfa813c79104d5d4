#pragma once

#include "app_export.h"

#include <QColor>
#include <QString>
#include <QWidget>

class Animacion;

// Botón principal de las cajas de inicio de sesión: texto blanco sobre rojo de marca; mientras
// está ocupado no responde y muestra un círculo de progreso en lugar del texto (200 ms de fundido).
class APP_EXPORT BotonCarga : public QWidget
{
    Q_OBJECT
public:
    BotonCarga(QString texto, QWidget* padre = nullptr);

    QString texto() const { return _texto; }
    void setTexto(const QString& texto);
    bool ocupado() const { return _ocupado; }
    void setOcupado(bool ocupado);
    void setTamanoTexto(double px);
    void setRadio(double radio);
    // Color bajo el puntero (sin valor: el mismo).
    void setColorEncima(QColor color);
    void setAlto(int alto);
    // Valor del fundido: 0 texto, 1 progreso.
    double fundido() const;

    QSize sizeHint() const override;

signals:
    void pulsado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QString _texto;
    bool _ocupado = false;
    bool _encima = false;
    bool _apretado = false;
    double _tamanoTexto = 20;
    double _radio = 6;
    int _alto = 54;
    QColor _colorEncima;
    Animacion* _fundido;
    Animacion* _giro;
};
