#pragma once

#include "app_export.h"

#include <QList>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

class Animacion;
class QScrollArea;
class QVBoxLayout;

// Contenido del paso en curso: una columna de hasta 760 px centrada en una vista desplazable. Al
// cambiar de paso, el contenido nuevo entra deslizándose desde el lado de la marcha mientras el
// anterior sale por el otro, en 340 ms.
class APP_EXPORT ContenidoPasoAsistente : public QWidget
{
    Q_OBJECT
public:
    ContenidoPasoAsistente(QVariant paso, int direccion, QList<QWidget*> hijos, QWidget* padre = nullptr);

    // Nuevo paso (o el mismo con otros hijos, que se cambian sin transición).
    void actualizar(QVariant paso, int direccion, QList<QWidget*> hijos);

    const QVariant& paso() const { return _paso; }
    bool enTransicion() const;
    QScrollArea* vista() const { return _vista; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void poner(QList<QWidget*> hijos);
    void aplicar();
    // Lo que se ve ahora de la columna dentro de la vista.
    QPixmap capturar() const;

    QVariant _paso;
    int _direccion;
    QScrollArea* _vista;
    QWidget* _columna = nullptr;
    QPixmap _saliente;
    QPixmap _entrante;
    Animacion* _cambio;
};
