// Escribir 200 caracteres en la etiqueta de un campo de un formulario de 12 secciones y 120 campos en la
// pestaña de campos del constructor (sin pantalla, con el reloj simulado avanzado entre teclas para que
// llegue cada repintado de la tarjeta), frente a escribir lo mismo en un QLineEdit solo en su ventana.
// Objetivo: como mucho 1,5 veces el campo solo, porque solo se repinta la tarjeta que se edita.

#include "RelojFalso.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/TabCampos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace BenchConstructorCamposInterno {

FormularioBuilderData formulario()
{
    FormularioBuilderData f(u"bench"_s, u"Banco"_s, {});
    const auto tipos = tiposElemento();
    for (int s = 0; s < 12; ++s) {
        SeccionFormulario sec;
        sec.id = u"s%1"_s.arg(s);
        sec.titulo = u"Sección %1"_s.arg(s);
        for (int e = 0; e < 10; ++e) {
            ElementoFormulario el;
            el.id = u"e%1_%2"_s.arg(s).arg(e);
            el.tipo = tipos[static_cast<std::size_t>((s + e) % static_cast<int>(tipos.size()))].tipo;
            el.etiqueta = etiquetaInicial(el.tipo);
            el.obligatorio = true;
            if (el.tipo == ElementoTipo::desplegable)
                el.opciones = {u"A"_s, u"B"_s};
            sec.elementos << el;
        }
        f.secciones << sec;
    }
    return f;
}

const QString texto = QString(200, u'x');

void teclear(QLineEdit* linea, RelojFalso& reloj)
{
    for (const QChar c : texto) {
        QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString(c));
        QApplication::sendEvent(linea, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QString(c));
        QApplication::sendEvent(linea, &soltada);
        reloj.avanzar(300ms);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace BenchConstructorCamposInterno

static void EscribirEnEtiquetaDelConstructor(benchmark::State& estado)
{
    using namespace BenchConstructorCamposInterno;
    RelojFalso reloj;
    FormularioBuilderData f = formulario();
    OperacionesCampos op;
    op.actual = [&f]() -> FormularioBuilderData& { return f; };
    op.refrescar = [] {};
    TabCampos tab(op);
    tab.resize(1100, 900);
    tab.show();
    tab.actualizar();
    QCoreApplication::processEvents();
    TarjetaElemento* t = tab.tarjetaElemento(u"e0_0"_s);
    QLineEdit* linea = t ? t->entradaEtiqueta() : nullptr;
    if (!linea) {
        estado.SkipWithError("sin la tarjeta del primer campo");
        return;
    }
    linea->setFocus();
    for (auto _ : estado) {
        linea->clear();
        QCoreApplication::processEvents();
        teclear(linea, reloj);
    }
}
BENCHMARK(EscribirEnEtiquetaDelConstructor)->Unit(benchmark::kMillisecond);

static void EscribirEnCampoSolo(benchmark::State& estado)
{
    using namespace BenchConstructorCamposInterno;
    RelojFalso reloj;
    QWidget ventana;
    ventana.resize(1100, 900);
    auto* linea = new QLineEdit(&ventana);
    linea->setGeometry(16, 16, 500, 38);
    ventana.show();
    QCoreApplication::processEvents();
    linea->setFocus();
    for (auto _ : estado) {
        linea->clear();
        QCoreApplication::processEvents();
        teclear(linea, reloj);
    }
}
BENCHMARK(EscribirEnCampoSolo)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
