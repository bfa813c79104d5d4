#pragma once

// Los botones del selector: de texto con icono y redondos de un icono.

#include "app_export.h"

#include "IconosSelector.h"

#include <QAbstractButton>

#include <functional>

namespace SelectorParametros {

// Botón de texto con icono, relleno en el acento (los de los mensajes) o plano (los del pie y la franja).
class APP_EXPORT BotonTextoSelector : public QAbstractButton
{
    Q_OBJECT
public:
    BotonTextoSelector(QString texto, IconoMaterial icono, bool relleno, std::function<void()> alPulsar,
                       QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _relleno;
    bool _encima = false;
};

// Botón redondo de un icono con su ayuda (refrescar, cerrar).
class APP_EXPORT BotonIconoSelector : public QAbstractButton
{
    Q_OBJECT
public:
    BotonIconoSelector(IconoMaterial icono, QString ayuda, std::function<void()> alPulsar,
                       QWidget* padre = nullptr);
    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _encima = false;
};

} // namespace SelectorParametros
