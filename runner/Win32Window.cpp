#include "Win32Window.h"

#include "TemaVentana.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace Win32WindowInterno {

int vivas = 0;

} // namespace Win32WindowInterno

// La ventana de primer nivel: pasa cada evento primero a su Win32Window.
class Win32Window::Marco : public QWidget
{
public:
    explicit Marco(Win32Window* dueno) : _dueno(dueno) {}

protected:
    bool event(QEvent* evento) override
    {
        if (_dueno == nullptr)
            return QWidget::event(evento);
        if (_dueno->manejarMensaje(evento))
            return true;
        const bool resultado = QWidget::event(evento);
        if (evento->type() == QEvent::Close && evento->isAccepted())
            _dueno->alCerrarse();
        return resultado;
    }

private:
    friend class Win32Window;
    Win32Window* _dueno;
};

Win32Window::Win32Window()
{
    ++Win32WindowInterno::vivas;
}

Win32Window::~Win32Window()
{
    --Win32WindowInterno::vivas;
    CloseWindow();
}

int Win32Window::vivas()
{
    return Win32WindowInterno::vivas;
}

bool Win32Window::OpenWindow(const QString& titulo, QPoint origen, QSize tamano)
{
    CloseWindow();
    auto* marco = new Marco(this);
    marco->setWindowTitle(titulo);
    marco->setGeometry(QRect(origen, tamano));
    marco->setAttribute(Qt::WA_NativeWindow);
    (void)marco->winId();
    if (marco->windowHandle() == nullptr) {
        delete marco;
        return false;
    }
    _ventana = marco;
    TemaVentana::seguir(marco);
    return alCrear();
}

bool Win32Window::Reveal()
{
    if (!_ventana)
        return false;
    const bool visible = _ventana->isVisible();
    _ventana->showNormal();
    return visible;
}

void Win32Window::CloseWindow()
{
    alDestruir();
    if (_ventana) {
        static_cast<Marco*>(_ventana.data())->_dueno = nullptr;
        delete _ventana.data();
    }
    _ventana = nullptr;
    _contenido = nullptr;
}

void Win32Window::AttachContent(QWidget* contenido)
{
    if (!_ventana || contenido == nullptr)
        return;
    _contenido = contenido;
    contenido->setParent(_ventana);
    contenido->setGeometry(ClientArea());
    contenido->show();
    contenido->setFocus();
}

QRect Win32Window::ClientArea() const
{
    return _ventana ? _ventana->rect() : QRect();
}

bool Win32Window::manejarMensaje(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Resize:
        if (_contenido)
            _contenido->setGeometry(ClientArea());
        return false;
    case QEvent::WindowActivate:
        if (_contenido)
            _contenido->setFocus(Qt::ActiveWindowFocusReason);
        return false;
    default:
        return false;
    }
}

void Win32Window::alCerrarse()
{
    // Cerrada la ventana, se destruye fuera de su propio evento (quien pidió el cierre puede estar aún
    // en la pila): con el bucle terminando, al destruir este objeto; si no, en la próxima vuelta.
    if (_salirAlCerrar) {
        QCoreApplication::exit(0);
        return;
    }
    if (_ventana) {
        static_cast<Marco*>(_ventana.data())->_dueno = nullptr;
        _ventana->deleteLater();
    }
}
