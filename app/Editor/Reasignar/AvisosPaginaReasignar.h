#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class AvisoPanelSinReasignar;
class AvisoSinReasignar;
class EditorDiagramaController;
class SesionEdicionDiagrama;

// Pone en la página del editor lo que enseña las referencias pendientes: la píldora en el sitio de la
// barra y el aviso en el sitio de encima del panel de propiedades. Vuelve a contar cuando avisa el
// controlador (documento, selección o catálogo) y cuando la ventana cruza los 1500 px; pulsar la píldora o
// el botón del aviso reasigna todo el documento y la flecha va al siguiente elemento pendiente.
class APP_EXPORT AvisosPaginaReasignar : public QObject
{
    Q_OBJECT
public:
    AvisosPaginaReasignar(QWidget* pagina, SesionEdicionDiagrama* sesion,
                          EditorDiagramaController* controlador, QWidget* lugarBarra, QWidget* sitioPanel,
                          std::function<void()> alSiguiente);
    ~AvisosPaginaReasignar() override;

    AvisoSinReasignar* pildora() const;
    AvisoPanelSinReasignar* avisoPanel() const;
    // Vuelve a contar y a poner los dos avisos.
    void actualizar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<QWidget> _pagina;
    QPointer<SesionEdicionDiagrama> _sesion;
    QPointer<EditorDiagramaController> _controlador;
    QPointer<QWidget> _ventana;
    QPointer<AvisoSinReasignar> _pildora;
    QPointer<AvisoPanelSinReasignar> _panel;
    bool _compacto = false;
};
