#pragma once

#include "app_export.h"

#include "ColumnaIzquierda.h"

#include "Editor/Pantallas/PanelPantallas.h"
#include "Editor/Propiedades/PanelPropiedades.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class EditorDiagramaController;
class LienzoEditor;
class QKeyEvent;

namespace EditorPagina {

// La columna izquierda: las pestañas arriba (a 10 px de arriba y de los lados) y, debajo, el panel de
// pantallas o el de plantillas, con un fundido cruzado de 200 ms al cambiar de pestaña. Blanca, con un
// borde de 1 px a la derecha.
class APP_EXPORT ColumnaIzquierda : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionFundidoMs = 200;

    ColumnaIzquierda(PanelPantallas* pantallas, QWidget* plantillas, QWidget* padre = nullptr);
    void fijar(Pestana pestana, bool animar);
    Pestana pestana() const { return _pestanas->actual(); }
    PestanasIzquierda* pestanas() const { return _pestanas; }
    PanelPantallas* panelPantallas() const { return _pantallas; }
    QWidget* panelPlantillas() const { return _plantillas; }
    // El panel a la vista.
    QWidget* panelVisible() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _colocar();

    PestanasIzquierda* _pestanas;
    QWidget* _hueco;
    PanelPantallas* _pantallas;
    QWidget* _plantillas;
};

// La columna derecha: el sitio del aviso de los equipos por reasignar (vacío hasta que llegue) y el panel de
// propiedades debajo. Blanca, con un borde de 1 px a la izquierda.
class APP_EXPORT ColumnaDerecha : public QWidget
{
    Q_OBJECT
public:
    ColumnaDerecha(PanelPropiedades* panel, QWidget* padre = nullptr);
    QWidget* sitioAviso() const { return _aviso; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    // El aviso cambia de alto (su animación): el panel se vuelve a colocar debajo.
    bool event(QEvent* evento) override;

private:
    void _colocar();

    QWidget* _aviso;
    PanelPropiedades* _panel;
};

// El cuerpo del editor, según el ancho W que le queda: desde 980 la columna izquierda (del ancho dado) y su
// tirador; el lienzo con el resto; a la derecha las propiedades, 310 de ancho desde 1200 y 270 por debajo.
// Es el nodo de foco "editor_diagrama": lo pide al mostrarse la primera vez, y las teclas que el control
// con el foco no usa le llegan (`alPulsarTecla`).
class APP_EXPORT CuerpoEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoConColumna = 980;
    static constexpr int anchoPanelAncho = 1200;
    static constexpr int panelAncho = 310;
    static constexpr int panelEstrecho = 270;

    CuerpoEditor(EditorDiagramaController* controlador, AccionesPanelPropiedades acciones,
                 PanelPantallas::AccionPantalla alGuardarPlantilla,
                 PanelPantallas::AccionPantalla alReasignar, double anchoIzquierda, Pestana pestana,
                 QWidget* padre = nullptr);
    ~CuerpoEditor() override;

    EditorDiagramaController* controlador() const { return _controlador; }
    LienzoEditor* lienzo() const { return _lienzo; }
    PanelPropiedades* panel() const { return _panel; }
    ColumnaIzquierda* columnaIzquierda() const { return _izquierda; }
    ColumnaDerecha* columnaDerecha() const { return _derecha; }
    TiradorAncho* tirador() const { return _tirador; }
    bool conColumnaIzquierda() const { return width() >= anchoConColumna; }

    void fijarAnchoIzquierda(double ancho);
    double anchoIzquierda() const { return _anchoIzquierda; }
    void fijarPestana(Pestana pestana, bool animar = true);

    // El manejador de las teclas del editor: verdadero si la usó.
    std::function<bool(QKeyEvent*)> alPulsarTecla;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _colocar();
    bool _tecla(QKeyEvent* evento);

    QPointer<EditorDiagramaController> _controlador;
    ColumnaIzquierda* _izquierda;
    TiradorAncho* _tirador;
    LienzoEditor* _lienzo;
    PanelPropiedades* _panel;
    ColumnaDerecha* _derecha;
    double _anchoIzquierda;
    bool _enfocado = false;
};

} // namespace EditorPagina
