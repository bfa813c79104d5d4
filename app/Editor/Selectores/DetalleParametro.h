#pragma once

// El detalle del parámetro elegido en el pie del selector y el texto de su valor actual.

#include "app_export.h"

#include "CatalogoSelector.h"
#include "IconosSelector.h"

#include <QWidget>

#include <optional>

namespace SelectorParametros {

// El detalle del parámetro elegido en el pie (variante de uno).
class APP_EXPORT DetalleParametro : public QWidget
{
    Q_OBJECT
public:
    DetalleParametro(FilaSelector fila, std::optional<ParametroControl> lectura, QWidget* padre = nullptr);
    QString nombre() const { return _fila.parametro.nombre; }
    // La línea de partes unidas por "  ·  ".
    QString linea() const { return _linea; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    FilaSelector _fila;
    QString _linea;
};

// El texto del valor actual de un parámetro tal como lo enseñan la fila y el detalle: nada sin lectura
// o en un comando.
APP_EXPORT std::optional<QString> textoValorActual(const ParametroControl& parametro,
                                                   const std::optional<ParametroControl>& lectura);

} // namespace SelectorParametros
