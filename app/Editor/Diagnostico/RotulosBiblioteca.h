#pragma once

// Los rótulos de la biblioteca de diagnósticos y de su probador: la cabecera numerada de una sección, el
// aviso de vacío y la insignia del resultado.

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace BibliotecaDiagnosticos {

// Cabecera de sección: disco rojo con el número, título en negrita y, a la derecha, un control.
class APP_EXPORT Seccion final : public QWidget
{
    Q_OBJECT
public:
    Seccion(int numero, QString titulo, QList<QWidget*> finales = {}, QWidget* padre = nullptr);
};

// Aviso de vacío: icono grande gris claro y el texto centrado debajo.
class APP_EXPORT Vacio final : public QWidget
{
    Q_OBJECT
public:
    Vacio(IconoMaterial icono, QString texto, QWidget* padre = nullptr);
    QString texto() const;

private:
    QLabel* _texto;
};

// La insignia del probador: "Saltaría" (rayo, rojo) o "No salta" (marca, verde).
class APP_EXPORT InsigniaResultado final : public QWidget
{
    Q_OBJECT
public:
    explicit InsigniaResultado(bool salta, QWidget* padre = nullptr);
    void ponerSalta(bool salta);
    bool salta() const { return _salta; }
    QString texto() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _salta;
};

} // namespace BibliotecaDiagnosticos
