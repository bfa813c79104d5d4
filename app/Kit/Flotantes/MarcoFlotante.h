#pragma once

#include "app_export.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class EfectoShell;

// Marco de una ventana flotante: la dimensiona según la pantalla, la centra en la zona segura,
// le da esquinas redondeadas y sombra y recorta a ella su contenido (que pinta su propio fondo).
class APP_EXPORT MarcoFlotante : public QWidget
{
    Q_OBJECT
public:
    struct Medidas
    {
        QRectF ventana;
        double radio = 0;
        double margen = 0;
    };

    MarcoFlotante(QWidget* contenido, bool estrecho, std::optional<QSizeF> tamano, QWidget* padre = nullptr);

    // Medidas de la ventana en una pantalla de `pantalla` con los márgenes seguros `seguros`.
    static Medidas medir(QSizeF pantalla, QMarginsF seguros, bool estrecho, std::optional<QSizeF> tamano);

    QWidget* contenido() const { return _contenido; }
    // El marco ocupa todo su anfitrión; un clic fuera de la ventana llama a esta acción, si la hay.
    void setAlPulsarFuera(std::function<void()> accion) { _alPulsarFuera = std::move(accion); }
    QSize sizeHint() const override { return {16777215, 16777215}; }
    Medidas medidas() const;
    void setSeguros(QMarginsF seguros);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    void colocar();

    QPointer<QWidget> _contenido;
    bool _estrecho;
    std::optional<QSizeF> _tamano;
    QMarginsF _seguros;
    // Es de `_contenido` (setGraphicsEffect), que lo borra si otro pone el suyo.
    QPointer<EfectoShell> _efecto;
    std::function<void()> _alPulsarFuera;
};
