// Ventana de prueba del panel de propiedades con un elemento de imagen, para mirarla bajo X mientras la
// página del editor no lo monta: una foto servida por un servidor local con un recorte, espejo, color y la
// lupa, y dos reglas de un valor cuya prueba (1) cumple la segunda. Escribe en la salida dónde quedan en la
// pantalla la ficha "Recortado" y el bloque de reglas, para pulsarlos con xdotool.

#include "ServidorFijoPrueba.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <iostream>

using namespace Qt::StringLiterals;

namespace AnfitrionImagen {

// Un paisaje de 1600 × 900: cielo en degradado, sol, colinas y una casa, para ver recortes y espejos.
QByteArray foto()
{
    QImage imagen(1600, 900, QImage::Format_RGB32);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cielo(0, 0, 0, 900);
    cielo.setColorAt(0, QColor(40, 110, 200));
    cielo.setColorAt(1, QColor(250, 200, 140));
    p.fillRect(imagen.rect(), cielo);
    p.setBrush(QColor(255, 220, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(1250, 220), 110, 110);
    p.setBrush(QColor(60, 140, 70));
    p.drawEllipse(QRectF(-300, 560, 1300, 700));
    p.setBrush(QColor(40, 110, 55));
    p.drawEllipse(QRectF(700, 600, 1300, 700));
    p.setBrush(QColor(190, 60, 40));
    p.drawRect(QRectF(320, 470, 260, 200));
    p.setBrush(QColor(110, 40, 30));
    p.drawPolygon(QPolygonF({QPointF(300, 470), QPointF(450, 360), QPointF(600, 470)}));
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return bytes;
}

} // namespace AnfitrionImagen

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ServidorFijoPrueba servidor;
    servidor.responder(200, AnfitrionImagen::foto(), "image/png");
    const std::string url = servidor.url().toString().toStdString() + "/paisaje.png";
    const std::string texto =
        R"({"version":1,"pantallaInicialId":"p1","pantallas":[{"id":"p1","nombre":"Sala","elementos":[)"
        R"({"id":"I","tipo":"imagen","marco":{"x":10,"y":10,"ancho":320,"alto":200},"url":")" +
        url +
        R"(","efectos":{"recorte":{"izquierda":0.1,"arriba":0.2,"derecha":0.7,"abajo":0.9,"proporcion":1.7777777777777777},)"
        R"("voltearHorizontal":true,"saturacion":0.4,"brillo":0.1,"alPasar":"lupa","aumento":2},)"
        R"("reglaParametro":{"controlUuid":"ctrl-a","parametroId":3,"nombre":"Estado de la bomba","equipo":"Bomba 1"},)"
        R"("reglas":[{"operador":"igual","valor":0,"url":")" +
        url + R"("},{"operador":"mayorIgual","valor":1,"url":")" + url + R"("}]}]}]})";
    const auto documento = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    if (!documento.ok())
        return 1;
    EditorDiagramaController controlador(documento.valor());
    controlador.seleccionar(u"I"_s);
    controlador.fijarValorPrueba(ReferenciaParametro::deParametro(u"ctrl-a"_s, 3).clave(), 1);
    AccionesPanelPropiedades acciones;
    acciones.elegirFuente = []() -> QCoro::Task<std::optional<ReferenciaParametro>> {
        co_return std::nullopt;
    };
    acciones.subirImagen = []() -> QCoro::Task<std::optional<ImagenSubida>> { co_return std::nullopt; };

    Navegador navegador;
    auto* pagina = new QWidget;
    auto* capa = new QHBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addStretch(1);
    auto* panel = new PanelPropiedades(&controlador, std::move(acciones));
    panel->setFixedWidth(380);
    capa->addWidget(panel);
    navegador.empujar(pagina, Transicion::ninguna());
    navegador.resize(1200, 980);
    navegador.move(0, 0);
    navegador.show();
    const bool reglas = argc > 1 && QByteArray(argv[1]) == "reglas";
    QTimer::singleShot(800, panel, [panel, reglas] {
        auto* area = panel->findChild<QScrollArea*>();
        if (reglas && area)
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QTimer::singleShot(300, panel, [panel] {
            for (auto* fichas : panel->findChildren<Propiedades::FichasRetoque*>()) {
                const QPoint centro =
                    fichas->botones()[0]->mapToGlobal(fichas->botones()[0]->rect().center());
                std::cout << "recortar " << centro.x() << " " << centro.y() << std::endl;
            }
        });
    });
    return app.exec();
}
