#pragma once

#include "app_export.h"

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class EditorDiagramaController;
class QMenu;
class TarjetaPantalla;

namespace PanelPantallasInterno {
class ListaPantallas;
}

// La columna izquierda del editor con su pestaña de pantallas: las pantallas del diagrama como tarjetas
// con su miniatura viva, cuál se edita y cuál es la inicial, y todo lo que se hace con una pantalla
// entera (añadir, reordenar arrastrando, renombrar, guardar como plantilla, reasignar equipos, duplicar,
// hacerla inicial y eliminarla). Es también donde se sueltan los elementos arrastrados en el lienzo: la
// tarjeta a la que apunta el arrastre invita con "Mover aquí" y destella al llegarle los elementos. No
// guarda nada del documento: todo cambio va al controlador, que avisa, y el panel se pone al día.
class APP_EXPORT PanelPantallas : public QWidget
{
    Q_OBJECT
public:
    using AccionPantalla = std::function<void(const PantallaDiagrama&)>;

    static constexpr int separacion = 10;
    static constexpr int margen = 12;

    // `alGuardarPlantilla` y `alReasignar` son las de la pantalla del editor.
    PanelPantallas(EditorDiagramaController* controlador, AccionPantalla alGuardarPlantilla,
                   AccionPantalla alReasignar, QWidget* padre = nullptr);
    ~PanelPantallas() override;

    // Las tarjetas en el orden del documento.
    QList<TarjetaPantalla*> tarjetas() const;
    TarjetaPantalla* tarjeta(const QString& id) const;
    QWidget* botonAnadir() const { return _anadir; }
    // El widget que pinta las tarjetas y recibe el puntero.
    QWidget* lista() const;

    // Abre el menú de la tarjeta bajo su botón de opciones (sin esperar: la entrada elegida actúa).
    QMenu* abrirMenu(const QString& id);
    // Lo que hace la entrada `valor` del menú de esa pantalla.
    void ejecutar(const QString& id, const QString& valor);

    // Vuelve a leer el controlador (lo hace solo en cada aviso).
    void reconstruir();

private:
    QCoro::Task<> renombrar(QString id);
    QCoro::Task<> borrar(QString id);

    QPointer<EditorDiagramaController> _controlador;
    AccionPantalla _alGuardarPlantilla;
    AccionPantalla _alReasignar;
    QWidget* _anadir;
    PanelPantallasInterno::ListaPantallas* _lista;
};
