#pragma once

// La ventana de prueba propia de los recorridos que no abren la aplicación: un navegador con la página que
// se prueba, bajo el Xvfb de las pruebas con las animaciones puestas y el reloj del proyecto falso, y lo
// que hace una persona sobre ella (el puntero que se mueve y pulsa sobre lo que se ve, las teclas a la
// ventana) con la comprobación de que lo que enseña es lo que pinta de nuevo el mismo estado.

#include "Fotogramas.h"
#include "RelojFalso.h"

#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>

class VentanaRecorrido : public testing::Test
{
protected:
    // Abre la ventana con la página que hace `crear` (ya con el reloj falso puesto) en su navegador, que se
    // queda con ella, y deja pasar `asentar` de reloj. Úsese con ASSERT_NO_FATAL_FAILURE.
    void abrirVentana(const std::function<QWidget*()>& crear, const QString& titulo, QSize tamano,
                      std::chrono::milliseconds asentar = std::chrono::milliseconds(600))
    {
        ASSERT_NO_FATAL_FAILURE(Fotogramas::prepararVentanaDePrueba());
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        _ventana = std::make_unique<Navegador>();
        _ventana->setWindowTitle(titulo);
        _ventana->empujar(crear());
        _ventana->setGeometry(QRect(QPoint(10, 10), tamano));
        _ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_ventana.get()));
        Fotogramas::comprobarPunteroFuera(_ventana.get());
        _ventana->activateWindow();
        (void)QTest::qWaitForWindowActive(_ventana.get(), 2000);
        avanzar(asentar);
    }

    // Con un fallo, la captura de cómo quedó; después cierra lo abierto encima y la ventana.
    void TearDown() override
    {
        if (!_ventana)
            return;
        if (HasFailure())
            captura(QStringLiteral("fallo"));
        while (_ventana->puedeSacar()) {
            _ventana->sacar();
            avanzar(std::chrono::milliseconds(400));
        }
        _ventana.reset();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    Navegador* ventana() const { return _ventana.get(); }

    // Fotograma a fotograma (16 ms), con el reloj del proyecto.
    void avanzar(std::chrono::milliseconds ms)
    {
        for (auto hecho = std::chrono::milliseconds(0); hecho < ms; hecho += std::chrono::milliseconds(16)) {
            _reloj->saltar(std::chrono::milliseconds(16));
            QCoreApplication::processEvents();
        }
    }
    // Atiende la ventana fotograma a fotograma hasta que se cumpla (o `limiteMs` de tiempo real; sin él,
    // `limiteHastaMs`).
    bool hasta(const std::function<bool()>& condicion, int limiteMs)
    {
        QElapsedTimer t;
        t.start();
        while (!condicion() && t.elapsed() < limiteMs) {
            avanzar(std::chrono::milliseconds(16));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return condicion();
    }
    bool hasta(const std::function<bool()>& condicion) { return hasta(condicion, limiteHastaMs); }
    // Cada carácter (latino) a la ventana, con `pausa` entre uno y otro.
    void teclear(const QString& texto, std::chrono::milliseconds pausa = std::chrono::milliseconds(16))
    {
        for (QChar c : texto) {
            QTest::keyClick(ventana()->windowHandle(), c.toLatin1());
            avanzar(pausa);
        }
    }
    void tecla(Qt::Key k, std::chrono::milliseconds pausa = std::chrono::milliseconds(32))
    {
        QTest::keyClick(ventana()->windowHandle(), k);
        avanzar(pausa);
    }
    // El punto de `w` (su centro sin él) en la ventana, comprobando que es `w` lo que está bajo él.
    QPoint enVentana(QWidget* w, QPoint punto = QPoint(-1, -1)) const
    {
        if (punto.x() < 0)
            punto = w->rect().center();
        const QPoint p = w->mapTo(ventana(), punto);
        QWidget* bajo = ventana()->childAt(p);
        EXPECT_TRUE(bajo == w || (bajo && w->isAncestorOf(bajo)))
            << "bajo el puntero está " << (bajo ? bajo->metaObject()->className() : "nada");
        return p;
    }
    void mover(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        QTest::mouseMove(ventana()->windowHandle(), enVentana(w, punto));
        avanzar(std::chrono::milliseconds(48));
    }
    // Mueve el puntero y pulsa sobre `w` (en su centro o en `punto`).
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        const QPoint p = enVentana(w, punto);
        QTest::mouseMove(ventana()->windowHandle(), p);
        avanzar(std::chrono::milliseconds(48));
        QTest::mouseClick(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        avanzar(std::chrono::milliseconds(48));
    }

    // La página de la ruta modal de arriba (un diálogo), o nula.
    QWidget* dialogo() const
    {
        Ruta* r = _ventana->rutaSuperior();
        return r && r->esModal() ? r->pagina() : nullptr;
    }

    void comprobarFotograma(const QString& nombre) { Fotogramas::comprobarVentana(_ventana.get(), nombre); }
    void captura(const QString& nombre) { Fotogramas::capturaVentana(_ventana.get(), nombre); }

    // Lo que espera `hasta` sin otro límite, en ms de tiempo real.
    int limiteHastaMs = 10000;

private:
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<Navegador> _ventana;
};
