#pragma once

// Lo común de las pruebas de las secciones del panel de propiedades: el panel sobre un controlador de verdad,
// en un navegador como en el editor (los desplegables y el selector de color van en su overlay) o solo en su
// ventana, con el reloj falso, y la búsqueda de sus filas; el elemento de prueba de una sección y el arrastre
// de la barra de un deslizador.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Color/SelectorColor.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>

namespace ApoyoSecciones {

using namespace std::chrono_literals;

// El elemento «E» de ese tipo en (10, 10), de 300 × 200, con `resto` (sus demás campos, cada uno tras una
// coma).
inline std::string elementoE(const std::string& tipo, const std::string& resto)
{
    return R"({"id":"E","tipo":")" + tipo + R"(","marco":{"x":10,"y":10,"ancho":300,"alto":200})" + resto +
           "}";
}

// Arrastra el pulgar de la barra desde `desde` hacia la derecha, a pasos de 7, hasta `margen` del final, y lo
// suelta donde llega.
inline void arrastrarBarra(Propiedades::BarraDeslizador* barra, int desde, int margen)
{
    const int y = barra->height() / 2;
    int x = desde;
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(x, y));
    for (; x < barra->width() - margen; x += 7)
        QTest::mouseMove(barra, QPoint(x, y));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(x, y));
}

// El panel solo en su ventana, sobre un controlador de verdad, con el reloj falso.
class PanelSolo : public ApoyoPanel::ConCajaTemporal
{
protected:
    // La pantalla "p1" con ese elemento, `id` elegido y su panel con esas acciones, en una ventana de
    // `tamano`.
    void montarPanel(const std::string& elemento, const QString& id, AccionesPanelPropiedades acciones,
                     QSize tamano)
    {
        panel.reset();
        c = std::make_unique<EditorDiagramaController>(
            ApoyoEdicion::leer(ApoyoEdicion::documento(ApoyoEdicion::pantalla("p1", "Sala", elemento))));
        c->seleccionar(id);
        panel = std::make_unique<PanelPropiedades>(c.get(), std::move(acciones));
        UtilWidgets::mostrar(panel.get(), tamano);
        QApplication::setActiveWindow(panel.get());
        pasar(400ms);
    }
    void TearDown() override
    {
        panel.reset();
        UtilWidgets::procesar();
    }
    // Fotograma a fotograma, con lo pendiente atendido en cada uno.
    void pasar(std::chrono::milliseconds ms)
    {
        for (; ms > 0ms; ms -= std::min(ms, 16ms)) {
            reloj.saltar(std::min(ms, 16ms));
            UtilWidgets::procesar();
        }
    }
    // Las filas que salieron de la lista se borran más tarde: antes de buscar, fuera.
    template <class W = QWidget> W* fila(const QString& clave)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ApoyoPanel::fila<W>(panel->lista(), clave);
    }

    RelojFalso reloj;
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<PanelPropiedades> panel;
};

class PanelEnNavegador : public ApoyoPanel::ConCajaTemporal
{
protected:
    ~PanelEnNavegador() override { cerrar(); }
    // La pantalla "p1" con esos elementos, el elemento `id` elegido y su panel.
    void abrir(const std::string& elementos, const QString& id, AccionesPanelPropiedades acciones = {})
    {
        cerrar();
        c = std::make_unique<EditorDiagramaController>(
            ApoyoEdicion::leer(ApoyoEdicion::documento(ApoyoEdicion::pantalla("p1", "Sala", elementos))));
        navegador = std::make_unique<Navegador>();
        auto* pagina = new QWidget;
        auto* capa = new QVBoxLayout(pagina);
        capa->setContentsMargins(0, 0, 0, 0);
        panel = new PanelPropiedades(c.get(), std::move(acciones));
        capa->addWidget(panel);
        navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), QSize(380, 2400));
        QApplication::setActiveWindow(navegador.get());
        c->seleccionar(id);
        _id = id;
        pasar(300ms);
    }
    void cerrar()
    {
        navegador.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.reset();
    }
    // Fotograma a fotograma, para que las animaciones lleguen a su fin.
    void pasar(std::chrono::milliseconds ms)
    {
        for (; ms > 0ms; ms -= std::min(ms, 16ms))
            reloj.saltar(std::min(ms, 16ms));
        UtilWidgets::procesar();
    }
    // Las filas que salieron de la lista se borran más tarde: antes de buscar, fuera.
    template <class W = QWidget> W* fila(const QString& clave)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ApoyoPanel::fila<W>(panel->lista(), clave);
    }
    bool se(const QString& clave) { return fila(clave) != nullptr; }
    // Hay un bloque con ese título (también dentro de una sección con bloques propios).
    bool bloque(const QString& titulo)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* s : panel->findChildren<Propiedades::SeccionDesplegable*>())
            if (s->titulo() == titulo)
                return true;
        return false;
    }
    template <class E> std::shared_ptr<const E> el()
    {
        return std::dynamic_pointer_cast<const E>(ApoyoEdicion::buscar(c->pantalla(), _id));
    }
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        ASSERT_TRUE(w);
        UtilWidgets::clic(w, punto);
        pasar(50ms);
    }
    // El selector de color abierto, o nulo.
    SelectorColorDialog* selectorColor()
    {
        return navegador ? navegador->findChild<SelectorColorDialog*>() : nullptr;
    }
    // Abre la lista del desplegable y elige la opción `indice`.
    void elegirEn(DesplegableEditor* d, int indice)
    {
        ASSERT_TRUE(d);
        d->abrir();
        pasar(250ms);
        d->elegir(indice);
        pasar(250ms);
    }
    // Escribe en la línea y confirma con Intro.
    void escribir(QLineEdit* linea, const QString& texto)
    {
        ASSERT_TRUE(linea);
        linea->setFocus();
        linea->selectAll();
        QTest::keyClicks(linea, texto);
        QTest::keyClick(linea, Qt::Key_Return);
        pasar(50ms);
    }

    RelojFalso reloj;
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<Navegador> navegador;
    PanelPropiedades* panel = nullptr;
    QString _id;
};

} // namespace ApoyoSecciones
