// Ventana de prueba de la sección de un mapa y de "Mapa y pines" sobre el servidor de teselas del devstack,
// para mirarlos bajo X: un mapa de cuatro pines (dos con icono, uno de una instalación) en el panel de
// propiedades. Con el argumento "dialogo" abre el diálogo desde la sección; sin él, solo la sección. Se
// cierra sola a los 20 s.

#include "TeselasPrueba.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Mapa/CapaTeselasMapa.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"

#include "Plataforma/Toolkit/Navegador.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool dialogo = argc > 1 && QString::fromLocal8Bit(argv[1]) == u"dialogo"_s;
    TeselasPrueba teselas;
    fijarPlantillaTeselasMapa(teselas.plantilla());

    const QString otro = iconosSeleccionables().size() > 5 ? iconosSeleccionables()[5]->id() : u"bomba"_s;
    const QByteArray json =
        R"({"version":1,"pantallaInicialId":"p1","pantallas":[{"id":"p1","nombre":"Sala","elementos":[)"
        R"({"id":"m1","tipo":"mapa","marco":{"x":20,"y":20,"ancho":720,"alto":400},"lat":41.392,"lng":2.165,)"
        R"("zoom":13.2,"tamanoPines":52,"pines":[)"
        R"({"id":"a","lat":41.3985,"lng":2.1600,"etiqueta":"Sede central","instalacionId":12,)"
        R"("icono":{"icono":"bomba","fuente":{"alarmas":true,"nombre":"Alarmas","instalacionId":12}}},)"
        R"({"id":"b","lat":41.3870,"lng":2.1700,"etiqueta":"Cámara 2","icono":{"icono":")" +
        otro.toUtf8() +
        R"("}},)"
        R"({"id":"c","lat":41.3900,"lng":2.1480,"etiqueta":"Punto 3","color":4280184793},)"
        R"({"id":"d","lat":41.3820,"lng":2.1820,"etiqueta":"","color":4281245275}]}]}]})";
    auto leido = Diagrama::desdeTexto(QByteArrayView(json));
    if (!leido.ok())
        return 2;
    EditorDiagramaController controlador(leido.valor());
    controlador.seleccionar(u"m1"_s);

    Navegador navegador;
    auto* pagina = new QWidget;
    auto* capa = new QHBoxLayout(pagina);
    capa->addStretch(1);
    auto* panel = new PanelPropiedades(&controlador, {}, pagina);
    panel->setFixedWidth(340);
    capa->addWidget(panel);
    navegador.empujar(pagina);
    navegador.resize(1500, 950);
    navegador.show();
    if (dialogo)
        QTimer::singleShot(600, &navegador, [panel] {
            for (auto* lista : panel->findChildren<Propiedades::ListaFilas*>())
                if (auto* b = qobject_cast<Propiedades::BotonContorno*>(lista->widget(u"mapa_editar"_s)))
                    b->click();
        });
    QTimer::singleShot(20000, &app, &QApplication::quit);
    return app.exec();
}
