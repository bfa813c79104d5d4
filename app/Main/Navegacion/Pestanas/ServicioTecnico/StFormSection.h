#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

// La tarjeta de una sección de formulario: blanca, esquinas de 14, contorno y sombra tenues, y 16 libres
// debajo. La cabecera (icono de acento y título) se rellena con el color de cabecera, con una línea inferior
// de ese color al 40 %; sin color es transparente y sin línea. Los hijos, a todo el ancho, debajo.
//
//   ┌─────────────────────────┐
//   │ ▣ Título                │  cabecera
//   ├─────────────────────────┤
//   │ hijos                   │
//   └─────────────────────────┘
class APP_EXPORT StFormSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int radio = 14;
    static constexpr int altoCabecera = 48;
    static constexpr int espacioDebajo = 16;

    StFormSection(const QString& titulo, IconoMaterial icono, const QList<QWidget*>& hijos,
                  std::optional<QRgb> colorCabecera, QWidget* padre = nullptr);

    const QString& titulo() const { return _titulo; }
    std::optional<QRgb> colorCabecera() const { return _colorCabecera; }
    // Los hijos van aquí.
    QVBoxLayout* contenido() const { return _contenido; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _titulo;
    IconoMaterial _icono;
    std::optional<QRgb> _colorCabecera;
    QVBoxLayout* _contenido;
};
