#pragma once

#include "app_export.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// Barra de título de los visores de documentos: completa (56 de alto, flecha de volver y el nombre) o
// fina (36, el nombre y un botón de cerrar).
class APP_EXPORT BarraVisor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int altoCompleta = 56;
    static constexpr int altoFina = 36;

    BarraVisor(const QString& nombre, bool completa, std::function<void()> cerrar, QWidget* padre = nullptr);

    QToolButton* boton() const { return _boton; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // Pone el nombre acortado con puntos suspensivos al ancho que le queda.
    void _ponerNombre();

    bool _completa;
    QString _textoNombre;
    QLabel* _nombre;
    QToolButton* _boton;
};
