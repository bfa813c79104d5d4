#pragma once

#include "app_export.h"

#include <QString>
#include <QWidget>

// Pantalla sencilla que ocupa el sitio de una que todavía no existe (sin conexión, inicio de sesión,
// principal): su nombre y una línea que la describe.
class APP_EXPORT PantallaProvisional : public QWidget
{
    Q_OBJECT
public:
    PantallaProvisional(const QString& titulo, const QString& detalle, QWidget* padre = nullptr);

    QString titulo() const { return _titulo; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _titulo;
};
