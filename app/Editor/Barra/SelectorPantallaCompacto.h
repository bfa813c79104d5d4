#pragma once

#include "app_export.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class BotonIconoBarra;
class DesplegableEditor;
class EditorDiagramaController;
class QHBoxLayout;

// `_SelectorPantallaCompacto`, el de una ventana estrecha: un desplegable de 170 ("Elegir…") con las
// pantallas del documento en su orden (la casa en la inicial, un marco apaisado en las demás) y la actual
// elegida, que va a la elegida; a 4, el botón "Nueva pantalla", que añade una.
class APP_EXPORT SelectorPantallaCompacto final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 170;

    explicit SelectorPantallaCompacto(EditorDiagramaController* controlador, QWidget* padre = nullptr);

    void fijarControlador(EditorDiagramaController* controlador);
    // Las pantallas y la actual, del documento de ahora (la lista solo se rehace si cambió).
    void actualizar();
    DesplegableEditor* desplegable() const { return _desplegable; }
    BotonIconoBarra* nueva() const { return _nueva; }

private:
    QPointer<EditorDiagramaController> _controlador;
    QHBoxLayout* _fila;
    DesplegableEditor* _desplegable = nullptr;
    BotonIconoBarra* _nueva;
    // Lo que enseña la lista: ids, nombres y la inicial.
    QStringList _firma;
};
