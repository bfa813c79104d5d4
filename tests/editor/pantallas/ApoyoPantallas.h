#pragma once

// Lo común de las pruebas del panel de pantallas y de los selectores: una página con un navegador (donde
// se abren los diálogos del kit del editor) en el reloj falso, y cómo encontrar y responder el diálogo
// abierto.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace ApoyoPantallas {

using namespace std::chrono_literals;

// Lo que devuelve una corrutina que sigue abierta: compartido, porque un diálogo abierto al acabar la
// prueba reanuda más tarde, al destruirse su navegador.
template <typename T> struct Respuesta
{
    bool terminada = false;
    T valor{};
};

template <typename T> QCoro::Task<> esperarEn(QCoro::Task<T> tarea, std::shared_ptr<Respuesta<T>> r)
{
    r->valor = co_await std::move(tarea);
    r->terminada = true;
}

template <typename T> std::shared_ptr<Respuesta<T>> lanzar(QCoro::Task<T> tarea)
{
    auto r = std::make_shared<Respuesta<T>>();
    esperarEn(std::move(tarea), r);
    return r;
}

// Una página en un navegador de 1000 × 720 con el reloj falso.
class ConNavegador
{
public:
    ConNavegador() : pagina(new QWidget) {}

    void montar(QSize tamano = QSize(1000, 720))
    {
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, tamano);
        avanzar(400ms);
    }
    void avanzar(std::chrono::milliseconds ms)
    {
        reloj.avanzar(ms);
        QApplication::processEvents();
    }
    // El diálogo abierto arriba, o nulo.
    QWidget* dialogo() const
    {
        Ruta* r = navegador.rutaSuperior();
        return r && r->esModal() ? r->pagina() : nullptr;
    }
    MarcoDialogoEditor* marco() const
    {
        return dialogo() ? dialogo()->findChild<MarcoDialogoEditor*>() : nullptr;
    }
    template <typename W = QWidget> W* enDialogo(const QString& nombre) const
    {
        return dialogo() ? dialogo()->findChild<W*>(nombre) : nullptr;
    }
    void pulsar(const QString& nombre)
    {
        auto* b = enDialogo<QAbstractButton>(nombre);
        ASSERT_TRUE(b) << nombre.toStdString();
        UtilWidgets::clic(b);
        avanzar(300ms);
    }
    // Un clic en la barrera, fuera de la tarjeta.
    void clicFuera()
    {
        QWidget* barrera = navegador.childAt(QPoint(4, 4));
        ASSERT_TRUE(barrera);
        UtilWidgets::clic(barrera, QPoint(4, 4));
        avanzar(300ms);
    }

    RelojFalso reloj;
    Navegador navegador;
    QWidget* pagina;
};

} // namespace ApoyoPantallas
