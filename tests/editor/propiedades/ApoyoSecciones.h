#pragma once

// Lo común de las pruebas de las secciones de una gráfica, una leyenda y un historial de alarmas: el panel
// sobre un controlador de verdad, en un navegador como en el editor (los desplegables y el selector de color
// van en su overlay), con el reloj falso, y la búsqueda de sus filas.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Color/SelectorColor.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Propiedades/CamposPropiedades.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Propiedades/PanelPropiedades.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Propiedades/SeccionesPropiedades.h"
#include "Main/Shell/DesplegableEditor.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace ApoyoSecciones {

using namespace std::chrono_literals;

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
