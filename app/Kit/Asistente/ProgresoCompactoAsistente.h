#pragma once

#include "app_export.h"

#include "PasoAsistente.h"

#include <QWidget>

#include <functional>
#include <vector>

class Animacion;
class TextoFundido;

// Tira compacta de progreso de los asistentes estrechos: el paso en curso con su icono y "n / total",
// y debajo un segmento pulsable por paso.
class APP_EXPORT ProgresoCompactoAsistente : public QWidget
{
    Q_OBJECT
public:
    ProgresoCompactoAsistente(std::vector<PasoAsistente> pasos, int indiceActual,
                              std::function<bool(int)> tieneError, std::function<void(int)> onIrA,
                              QWidget* padre = nullptr);

    void actualizar(int indiceActual, std::function<bool(int)> tieneError);
    // Rectángulo del segmento de un paso, en coordenadas del widget.
    QRectF rectSegmento(int posicion) const;
    QString textoPosicion() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    std::vector<PasoAsistente> _pasos;
    int _indiceActual;
    int _indiceAnterior;
    std::function<bool(int)> _tieneError;
    std::function<void(int)> _onIrA;
    TextoFundido* _titulo;
    Animacion* _alto;
};
