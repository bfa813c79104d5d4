#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

// Cuerpo de un asistente: desde 820 px de ancho, el riel de pasos y el contenido lado a lado con la
// barra inferior debajo; más estrecho, la tira compacta de progreso arriba, el contenido y la barra.
// El riel y la tira nunca se ven a la vez.
class APP_EXPORT CuerpoAsistente : public QWidget
{
    Q_OBJECT
public:
    CuerpoAsistente(QWidget* rail, QWidget* progresoCompacto, QWidget* contenido, QWidget* barraInferior,
                    QWidget* padre = nullptr);

    bool muestraRail() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();

    QPointer<QWidget> _rail;
    QPointer<QWidget> _compacto;
    QPointer<QWidget> _contenido;
    QPointer<QWidget> _barra;
};
