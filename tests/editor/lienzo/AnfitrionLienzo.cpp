// Ventana de prueba del lienzo del editor sobre la pantalla de muestra (la de los bancos), para mirarlo bajo
// X mientras la página del editor no existe. Con un argumento deja el lienzo a media acción, con eventos del
// puntero de verdad:
//   seleccion  varias tarjetas seleccionadas (contorno discontinuo y anillos)
//   banda      la banda de selección a medio arrastrar
//   guias      un arrastre con el imán mostrando guías
//   tamano     un redimensionado con su etiqueta de tamaño
// Sin argumento, el lienzo quieto para usarlo a mano.

#include "PantallaEdicion.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Lienzo/LienzoEditor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

namespace AnfitrionLienzo {

void enviar(QWidget* w, QEvent::Type tipo, QPointF local, Qt::MouseButtons botones,
            Qt::KeyboardModifiers m = {})
{
    QMouseEvent e(tipo, local, w->mapToGlobal(local),
                  tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, botones, m);
    QApplication::sendEvent(w, &e);
}

// Pulsa en `desde` y mueve hasta `hasta` sin soltar.
void aMedias(ContenidoLienzo* c, QPointF desde, QPointF hasta, Qt::KeyboardModifiers m = {})
{
    const auto en = [c](QPointF p) { return c->hoja().topLeft() + p * c->escala(); };
    enviar(c, QEvent::MouseButtonPress, en(desde), Qt::LeftButton, m);
    for (int i = 1; i <= 10; ++i) {
        enviar(c, QEvent::MouseMove, en(desde + (hasta - desde) * i / 10), Qt::LeftButton, m);
        c->aplicarPendiente();
    }
}

} // namespace AnfitrionLienzo

int main(int argc, char** argv)
{
    using namespace AnfitrionLienzo;
    QApplication app(argc, argv);
    const QString accion = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    EditorDiagramaController controller(PantallaEdicion::documento());
    LienzoEditor lienzo(&controller);
    lienzo.resize(1400, 820);
    lienzo.show();
    QTimer::singleShot(400, &lienzo, [&] {
        ContenidoLienzo* c = lienzo.contenido();
        QList<PunteroElemento> tarjetas;
        for (const PunteroElemento& e : controller.pantalla().elementos())
            if (e->clase() == TipoElemento::tarjeta && !e->enContenedor())
                tarjetas.append(e);
        if (tarjetas.size() < 6)
            return;
        if (accion == QLatin1String("seleccion")) {
            QStringList ids;
            for (int i = 0; i < 6; ++i)
                ids.append(tarjetas[i]->id());
            controller.seleccionarVarios(ids);
        } else if (accion == QLatin1String("banda")) {
            // Desde el hueco entre las dos gráficas, que es fondo.
            aMedias(c, {1545, 150}, {900, 600}, Qt::NoModifier);
        } else if (accion == QLatin1String("guias")) {
            const PunteroElemento t = tarjetas[3];
            controller.seleccionar(t->id());
            const QPointF centro = t->marco().rect().center();
            aMedias(c, centro,
                    centro + QPointF(-tarjetas[3]->marco().x() + tarjetas[0]->marco().x() + 3, 60));
        } else if (accion == QLatin1String("tamano")) {
            const PunteroElemento t = tarjetas[2];
            controller.seleccionar(t->id());
            const QPointF esquina = t->marco().rect().bottomRight();
            aMedias(c, esquina, esquina + QPointF(90, 40), Qt::AltModifier);
        }
        c->fotograma();
    });
    return app.exec();
}
