// Ventana de prueba de la reasignación de equipos, para mirarla bajo X (no es una prueba). Con el simulador
// del cloud de la demostración en marcha (lo arranca ella):
//   dialogo  el diálogo "Reasignar equipos" con una plantilla de Las Arenas llevada a Los Pinos: una fila
//            completa, una parcial y una sin asignar, con su resumen
//   lienzo   el lienzo con un elemento que apunta a otra instalación y un botón sin destino, la píldora de
//            la barra encima y el aviso del panel a la derecha

#include "NubePrueba.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Reasignar/AvisosReasignar.h"
#include "Editor/Reasignar/ReasignarEquipos.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace AnfitrionReasignar {

const char* const plantilla = R"({"elementos": [
  {"controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 1, "equipo": "Central frigorífica"},
  {"controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 8, "equipo": "Central frigorífica"},
  {"controlUuid": "c0a80001-0001-4000-8000-000000000102", "parametroId": 11, "equipo": "Mural de lácteos"},
  {"controlUuid": "c0a80002-0002-4000-8000-000000000201", "parametroId": 21, "equipo": "Enfriadora"}]})";

const char* const documento = R"({"version": 1, "pantallaInicialId": "p1", "pantallas": [
  {"id": "p1", "nombre": "Sala", "tamano": {"ancho": 1200, "alto": 700}, "elementos": [
    {"id": "t", "tipo": "texto", "marco": {"x": 120, "y": 140, "ancho": 320, "alto": 120}, "radio": 18, "texto": "{a} {b}",
     "valores": [{"clave": "a", "fuente": {"controlUuid": "fuera", "parametroId": 1}},
                 {"clave": "b", "fuente": {"controlUuid": "fuera", "parametroId": 2}}]},
    {"id": "b", "tipo": "boton", "marco": {"x": 620, "y": 160, "ancho": 220, "alto": 70}, "texto": "Ir a cámaras",
     "accion": {"tipo": "irAPantalla", "pantallaId": "borrada"}},
    {"id": "ok", "tipo": "texto", "marco": {"x": 120, "y": 420, "ancho": 320, "alto": 90}, "texto": "Sin aviso"}]}]})";

} // namespace AnfitrionReasignar

int main(int argc, char** argv)
{
    using namespace AnfitrionReasignar;
    QApplication app(argc, argv);
    const QString accion = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"dialogo"_s;
    NubePrueba nube(QStringLiteral(VELMORA_RAIZ_FUENTES) + u"/devstack/nube/dispositivos.json"_s);
    DraviumCliente::setUrlBase(nube.url());

    Navegador navegador;
    auto* pagina = new QWidget;
    navegador.empujar(pagina);
    navegador.resize(1400, 860);
    navegador.show();

    EditorDiagramaController controller(Diagrama::desdeJson(Json::parse(documento)));
    if (accion == u"lienzo"_s) {
        auto* columna = new QVBoxLayout(pagina);
        auto* barra = new QHBoxLayout;
        auto* pildora = new AvisoSinReasignar({}, {});
        barra->addStretch();
        barra->addWidget(pildora);
        columna->addLayout(barra);
        auto* cuerpo = new QHBoxLayout;
        auto* lienzo = new LienzoEditor(&controller);
        cuerpo->addWidget(lienzo, 1);
        auto* panel = new QWidget;
        panel->setFixedWidth(320);
        auto* lateral = new QVBoxLayout(panel);
        auto* aviso = new AvisoPanelSinReasignar({});
        lateral->addWidget(aviso);
        lateral->addStretch();
        cuerpo->addWidget(panel);
        columna->addLayout(cuerpo, 1);
        controller.fijarCatalogo(CatalogoInstalacion{});
        QTimer::singleShot(300, pagina, [pildora, aviso, &controller] {
            pildora->poner(static_cast<int>(controller.elementosPendientes().size()),
                           controller.calculadosPendientes(), false);
            aviso->poner(controller.pendientesDe(controller.pantalla().elementos().first()));
        });
    } else {
        OpcionesReasignar o;
        o.cloudOrigen = u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s;
        QTimer::singleShot(300, pagina, [pagina, o] {
            reasignarEquipos(pagina, {}, u"7c1e4a52-0003-4b8e-9a10-5f3c2d1e0003"_s, Json::parse(plantilla),
                             u"Cancelar"_s, u"nube-token-admin"_s, o);
        });
    }
    return QApplication::exec();
}
