// La referencia del arranque: una ventana de Qt Widgets con una etiqueta, que sale en cuanto pinta su
// primer fotograma, como el programa con --salir-tras-primer-fotograma (bench/medir-todo compara el
// tiempo y la memoria máxima de los dos).

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace VentanaMinima {

class SalidaTrasPrimerFotograma final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<QWidget*>(objeto);
            if (widget != nullptr && widget->isWindow()) {
                qApp->removeEventFilter(this);
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

} // namespace VentanaMinima

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    aplicacion.installEventFilter(new VentanaMinima::SalidaTrasPrimerFotograma(&aplicacion));
    QWidget ventana;
    auto* disposicion = new QVBoxLayout(&ventana);
    disposicion->addWidget(new QLabel(QStringLiteral("Velmora"), &ventana));
    ventana.resize(1280, 720);
    ventana.show();
    return aplicacion.exec();
}
