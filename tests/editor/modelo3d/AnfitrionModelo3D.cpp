// Ventana de prueba de los diálogos que preparan un modelo 3D, para mirarlos bajo X (no es una prueba):
//   velmora_anfitrion_modelo3d puntos|pieza|vista|vistas|entrada|paradas DIRECCION
// abre ese diálogo sobre el modelo de DIRECCION (un GLB o glTF que la vista web pueda leer, por ejemplo el
// edificio de tests/editor/modelo3d/modelos.mjs subido al almacenamiento público de la demostración) con
// una parada, un punto con valor y la entrada en el centro del edificio, y escribe en la salida lo que
// devuelve.

#include "Diagrama/Visor3D/PuntosModelo3D.h"
#include "Editor/Modelo3D/DialogoPuntos3D.h"
#include "Editor/Modelo3D/DialogosModelo3D.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace AnfitrionModelo3D {

QCoro::Task<> abrir(QWidget* pagina, QString dialogo, Elemento3D elemento)
{
    QTextStream salida(stdout);
    if (dialogo == u"pieza") {
        const auto p = co_await elegirPieza3D(pagina, elemento.url());
        salida << (p ? u"pieza: "_s + *p : u"cancelado"_s) << Qt::endl;
    } else if (dialogo == u"vistas") {
        const auto v = co_await editarVistas3D(pagina, elemento);
        if (!v) {
            salida << u"cancelado"_s << Qt::endl;
        } else {
            for (const VistaCamara& x : v->vistas)
                salida << u"vista: "_s << x.nombre() << (v->inicial == x.id() ? u" (inicial)"_s : QString())
                       << Qt::endl;
        }
    } else if (dialogo == u"vista") {
        const auto v = co_await elegirVistaInicial3D(pagina, elemento);
        salida << (v ? u"vista: "_s + v->nombre() + u" "_s + v->orbita() : u"cancelado"_s) << Qt::endl;
    } else if (dialogo == u"entrada") {
        const auto e = co_await elegirEntradaRecorrido(pagina, elemento);
        salida << (e ? u"entrada: %1 %2 %3 rumbo %4"_s.arg(e->posicion()[0])
                           .arg(e->posicion()[1])
                           .arg(e->posicion()[2])
                           .arg(e->rumbo())
                     : u"cancelado"_s)
               << Qt::endl;
    } else if (dialogo == u"paradas") {
        const auto l = co_await editarParadasRecorrido(pagina, elemento);
        if (!l)
            salida << u"cancelado"_s << Qt::endl;
        else
            for (const ParadaRecorrido& p : *l)
                salida << u"parada: "_s << p.nombre() << Qt::endl;
    } else {
        auto fuente = []() -> QCoro::Task<std::optional<ReferenciaParametro>> {
            co_return ReferenciaParametro::deParametro(u"c-1"_s, 7, u"Presión de alta"_s);
        };
        auto prueba = [](const ReferenciaParametro&, std::optional<int>) -> std::optional<QString> {
            return u"12,5 bar"_s;
        };
        const auto l = co_await editarPuntosModelo3D(pagina, fuente, elemento, prueba);
        if (!l)
            salida << u"cancelado"_s << Qt::endl;
        else
            for (const PuntoModelo3D& p : *l)
                salida << u"punto: "_s << p.etiqueta() << Qt::endl;
    }
    QCoreApplication::quit();
}

} // namespace AnfitrionModelo3D

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr,
                     "uso: velmora_anfitrion_modelo3d puntos|pieza|vista|vistas|entrada|paradas DIRECCION\n");
        return 2;
    }
    const QString dialogo = QString::fromLocal8Bit(argv[1]);
    Elemento3D base;
    const auto elemento = base.copyWith(
        {.url = QString::fromLocal8Bit(argv[2]),
         .puntos = QList<PuntoModelo3D>{PuntoModelo3D(u"p1"_s, {0, 3, -2.8}, {0, 0, 1}, u"Punto 1"_s)},
         .entrada = EntradaRecorrido({0, 1.6, 0}, M_PI / 2, 0),
         .paradas = QList<ParadaRecorrido>{
             ParadaRecorrido(u"s1"_s, u"Sala"_s, EntradaRecorrido({1.5, 1.6, -1.5}, 0.3, -0.1))}});
    Navegador navegador;
    auto* pagina = new QWidget;
    navegador.empujar(pagina);
    navegador.resize(1300, 860);
    navegador.show();
    QTimer::singleShot(300, pagina,
                       [pagina, dialogo, elemento] { AnfitrionModelo3D::abrir(pagina, dialogo, *elemento); });
    return QApplication::exec();
}
