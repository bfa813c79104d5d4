// El aviso de una tanda: sus estados al hacerse, parar una tanda de uno o de varios, los cierres solos
// (6 s, 14 s con fuentes sin incrustar, 1,4 s tras un fallo) sobre el reloj del proyecto, y cerrar antes:
// una sola vez, y ya sin avisar.

#include "RelojFalso.h"

#include "Vivo/Exportar/AvisoExportar.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The tests build notices with the static constructors of AvisoExportar and push them through
// their states by hand, with no exporter or visor. The fake clock is never passed to a notice, so
// it is declared before any is created, and as locals die in reverse order it also outlives them.
// Time then moves by explicit steps, which lets closings several seconds away be checked exactly.
TEST(AvisoExportar, AlHacerseYAlPararse)
{
    RelojFalso reloj;
    std::unique_ptr<AvisoExportar> uno(AvisoExportar::_grabando(1, false, std::nullopt));
    EXPECT_EQ(uno->estado(), EstadoGrabacion::grabando);
    EXPECT_FALSE(uno->esImagen());
    EXPECT_FALSE(uno->cronometro().enMarcha());
    EXPECT_FALSE(uno->cierreProgramado());
    uno->detener();
    EXPECT_TRUE(uno->pararActual());
    // In a batch of one, stopping the current recording leaves nothing else to stop, so pararTodo
    // stays false; the batch of three below sets both.
    EXPECT_FALSE(uno->pararTodo());

    std::unique_ptr<AvisoExportar> tres(AvisoExportar::_grabando(3, true, 10s));
    EXPECT_EQ(tres->tope(), 10s);
    EXPECT_TRUE(tres->mueveVisor());
    tres->detener();
    EXPECT_TRUE(tres->pararActual());
    EXPECT_TRUE(tres->pararTodo());

    std::unique_ptr<AvisoExportar> imagenes(AvisoExportar::_exportando(2, true));
    EXPECT_EQ(imagenes->estado(), EstadoGrabacion::exportando);
    EXPECT_TRUE(imagenes->esImagen());
    EXPECT_TRUE(imagenes->esSvg());
    EXPECT_TRUE(imagenes->mueveVisor());
    imagenes->_cancelar();
    EXPECT_TRUE(imagenes->pararActual());
    EXPECT_TRUE(imagenes->pararTodo());
}

TEST(AvisoExportar, SeCierraSoloEnSuTiempo)
{
    RelojFalso reloj;
    struct Caso
    {
        std::unique_ptr<AvisoExportar> aviso;
        std::chrono::milliseconds cierre;
    };
    std::vector<Caso> casos;
    casos.push_back(
        {std::unique_ptr<AvisoExportar>(AvisoExportar::_guardado({u"/tmp/a.png"_s}, {}, false)), 6000ms});
    casos.push_back(
        {std::unique_ptr<AvisoExportar>(AvisoExportar::_guardado({u"/tmp/a.svg"_s}, {u"Roboto"_s}, true)),
         14000ms});
    auto guardadas = std::unique_ptr<AvisoExportar>(AvisoExportar::_exportando(2, false));
    // Here the notice reaches the saved state from a running export, so the 6 s closing must also
    // be scheduled on that change.
    guardadas->_guardadas({u"/tmp/a.png"_s, u"/tmp/b.png"_s}, u"/tmp"_s);
    casos.push_back({std::move(guardadas), 6000ms});
    auto fallida = std::unique_ptr<AvisoExportar>(AvisoExportar::_grabando(1, false, std::nullopt));
    // Started so that the failure has a running stopwatch to stop.
    fallida->cronometro().iniciar();
    fallida->_fallo();
    EXPECT_EQ(fallida->estado(), EstadoGrabacion::error);
    EXPECT_FALSE(fallida->cronometro().enMarcha());
    casos.push_back({std::move(fallida), 1400ms});
    std::vector<int> cerrados(casos.size(), 0);
    for (std::size_t i = 0; i < casos.size(); ++i)
        casos[i].aviso->fijarAlCerrar([&cerrados, i](AvisoExportar*) { ++cerrados[i]; });
    // The check comes before the advance, so at t exactly t ms have passed: the failed notice must
    // be open at 1300 and closed at 1400.
    for (auto t = 0ms; t <= 15000ms; t += 100ms) {
        for (std::size_t i = 0; i < casos.size(); ++i)
            EXPECT_EQ(casos[i].aviso->cerrado(), t >= casos[i].cierre)
                << i << " a los " << t.count() << " ms";
        reloj.avanzar(100ms);
    }
    // cerrado() stays true after closing, so a repeated callback would show up just in these
    // counts.
    EXPECT_EQ(cerrados, (std::vector<int>{1, 1, 1, 1}));
}

TEST(AvisoExportar, CerrarAntesUnaSolaVezYYaNoAvisa)
{
    RelojFalso reloj;
    std::unique_ptr<AvisoExportar> a(AvisoExportar::_guardado({u"/tmp/a.png"_s}, {}, false));
    int cerrado = 0;
    a->fijarAlCerrar([&](AvisoExportar* aviso) {
        EXPECT_EQ(aviso, a.get());
        ++cerrado;
    });
    QSignalSpy avisos(a.get(), &Notificador::cambiado);
    a->_paso(1, u"Sala"_s);
    EXPECT_EQ(avisos.count(), 1);
    reloj.avanzar(2000ms);
    a->_cerrar();
    EXPECT_EQ(cerrado, 1);
    EXPECT_FALSE(a->cierreProgramado());
    a->_cerrar();
    // This makes 12 s in total, well past the 6 s closing that _cerrar cancelled.
    reloj.avanzar(10000ms);
    EXPECT_EQ(cerrado, 1);
    // Lo que llegue tarde de una tanda que acaba ya no avisa.
    a->_tic();
    a->_paso(2, u"Otra"_s);
    a->_guardadas({u"/tmp/b.png"_s}, std::nullopt);
    // Still the single signal from the first _paso: neither closing nor the late calls added one.
    EXPECT_EQ(avisos.count(), 1);
    EXPECT_FALSE(a->cierreProgramado());
}
