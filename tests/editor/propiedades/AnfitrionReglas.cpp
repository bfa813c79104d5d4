// Ventana de prueba del panel de propiedades con las reglas de un elemento, para mirarla bajo X mientras la
// página del editor no lo monta: un texto con dos reglas de la misma temperatura y el valor de prueba 30,
// con el que se cumple la segunda (mayor que 25) y no la primera (menor que 5).

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/PanelPropiedades.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto documento = Diagrama::desdeTexto(
        R"({"version":1,"pantallaInicialId":"p1","pantallas":[{"id":"p1","nombre":"Sala","elementos":[)"
        R"({"id":"T","tipo":"texto","marco":{"x":10,"y":10,"ancho":160,"alto":40},"texto":"Cámara 1"}]}]})");
    if (!documento.ok())
        return 1;
    EditorDiagramaController controlador(documento.valor());
    const auto temperatura = ReferenciaParametro::deParametro(u"ctrl-a"_s, 1, u"Temperatura cámara"_s);
    const QList<EstadoElemento> estados{EstadoElemento().copyWith({.fuente = temperatura,
                                                                   .operador = OperadorRegla::menor,
                                                                   .valor = Numero::entero(5),
                                                                   .relleno = 0xFFE3F2FD}),
                                        EstadoElemento().copyWith({.fuente = temperatura,
                                                                   .operador = OperadorRegla::mayor,
                                                                   .valor = Numero::entero(25),
                                                                   .parpadear = true,
                                                                   .bordeColor = 0xFFBE2918,
                                                                   .opacidad = 0.8})};
    controlador.actualizarElemento(u"T"_s,
                                   [estados](const PunteroElemento& e) { return e->conEstados(estados); });
    controlador.seleccionar(u"T"_s);
    controlador.fijarValorPrueba(temperatura.clave(), 30);
    AccionesPanelPropiedades acciones;
    acciones.elegirFuente = []() -> QCoro::Task<std::optional<ReferenciaParametro>> {
        co_return std::nullopt;
    };
    PanelPropiedades panel(&controlador, std::move(acciones));
    panel.resize(360, 1000);
    panel.show();
    // Las reglas, abajo del todo: se baja hasta ellas.
    QTimer::singleShot(500, &panel, [&panel] {
        if (auto* area = panel.findChild<QScrollArea*>())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() - 330);
    });
    return app.exec();
}
