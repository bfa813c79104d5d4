#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QEvent;

// Ventana principal nativa del programa: una ventana de primer nivel (un QWidget) creada oculta en
// una posición y un tamaño lógicos, que Qt escala por la pantalla; su único hijo es el contenido, que
// la llena y recibe el foco. Al destruirse termina el bucle de eventos si se pidió.
class Win32Window
{
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Crea la ventana (oculta); falso si no se pudo o si `alCrear` falla.
    bool OpenWindow(const QString& titulo, QPoint origen, QSize tamano);
    // La muestra en su estado normal; dice si ya era visible.
    bool Reveal();
    // Corre `alDestruir` y destruye la ventana si aún existe.
    void CloseWindow();
    // Pone `contenido` como hijo que llena la ventana y le da el foco.
    void AttachContent(QWidget* contenido);
    QRect ClientArea() const;
    void SetQuitWhenClosed(bool salir) { _salirAlCerrar = salir; }

    QWidget* ventana() const { return _ventana; }
    QWidget* contenido() const { return _contenido; }

    // Objetos Win32Window vivos en el proceso.
    static int vivas();

protected:
    // Un evento de la ventana; verdadero si queda atendido y no sigue su curso normal.
    virtual bool manejarMensaje(QEvent* evento);
    virtual bool alCrear() { return true; }
    virtual void alDestruir() {}

private:
    class Marco;
    friend class Marco;
    void alCerrarse();

    bool _salirAlCerrar = false;
    QPointer<QWidget> _ventana;
    QPointer<QWidget> _contenido;
};
