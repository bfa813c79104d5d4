#pragma once

// La otra instalación en el selector: la pastilla "Otras instalaciones" de la cabecera y la franja de la
// instalación de la que se lista.

#include "app_export.h"

#include "BotonesSelector.h"
#include "CatalogoSelector.h"
#include "IconosSelector.h"

#include <QWidget>

#include <functional>
#include <optional>

class Animacion;

namespace SelectorParametros {

// La pastilla "Otras instalaciones" de la cabecera.
class APP_EXPORT BotonOtrasInstalaciones : public QWidget
{
    Q_OBJECT
public:
    explicit BotonOtrasInstalaciones(std::function<void()> alPulsar, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    std::function<void()> _alPulsar;
    Animacion* _encima;
};

// La franja "De otra instalación: …" con "Volver a esta instalación"; crece y mengua en 220 ms.
class APP_EXPORT FranjaOrigen : public QWidget
{
    Q_OBJECT
public:
    explicit FranjaOrigen(std::function<void()> alVolver, QWidget* padre = nullptr);
    void setOrigen(std::optional<ReferenciaInstalacion> origen);
    const std::optional<ReferenciaInstalacion>& origen() const { return _origen; }
    QAbstractButton* volver() const { return _volver; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    std::optional<ReferenciaInstalacion> _origen;
    QString _nombre;
    BotonTextoSelector* _volver;
    Animacion* _alto;
};

} // namespace SelectorParametros
