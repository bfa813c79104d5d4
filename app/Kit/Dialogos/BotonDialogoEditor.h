#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>

#include <functional>

// Botones de la fila de un diálogo del editor. Un botón sin acción se ve deshabilitado y no hace nada;
// no tienen estado de espera propio (quien lo necesite deshabilita el botón o cambia su diálogo).
class APP_EXPORT BotonDialogoEditor : public QAbstractButton
{
    Q_OBJECT
public:
    std::function<void()> alPulsar() const { return _alPulsar; }

protected:
    BotonDialogoEditor(QString texto, std::function<void()> alPulsar, QWidget* padre);
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    // Velo del color del texto bajo el puntero (0) o pulsado (más fuerte).
    double velo() const;

    std::function<void()> _alPulsar;
    bool _encima = false;
};

// Texto gris (Tokens::textoSecundarioOpaco), relleno 16 × 14, radio 10; habilitado exactamente cuando tiene
// acción.
class APP_EXPORT BotonDialogoSecundario final : public BotonDialogoEditor
{
    Q_OBJECT
public:
    explicit BotonDialogoSecundario(QString texto, std::function<void()> alPulsar = {},
                                    QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// Relleno en el color primario del tema de la aplicación (el resaltado de su paleta), texto blanco con el
// icono de 18 delante si lo hay; relleno 18 × 14, radio 10. Sin acción, deshabilitado y con el acento al
// 40 % de fondo.
class APP_EXPORT BotonDialogoPrincipal final : public BotonDialogoEditor
{
    Q_OBJECT
public:
    explicit BotonDialogoPrincipal(QString texto, std::function<void()> alPulsar = {},
                                   IconoMaterial icono = {}, QWidget* padre = nullptr);
    IconoMaterial icono() const { return _icono; }
    // El fondo con que se pinta ahora.
    QColor colorFondo() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
};
