#pragma once

#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoDiagrama.h"

#include "app_export.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class Animacion;
class EditorDiagramaController;
class QScrollArea;

namespace Propiedades {
class ListaFilas;
}

// Las operaciones de la pantalla del editor que usan las filas del panel.
struct AccionesPanelPropiedades
{
    // Copia la selección y la pega en todas las demás pantallas, en el mismo sitio (y avisa cuántas).
    std::function<void()> ponerEnTodas;
    // Copia la selección y la pega en las pantallas que elija el usuario.
    std::function<void()> ponerEnElegidas;
};

// La columna derecha del editor: según el controlador, las propiedades de la pantalla (nada seleccionado),
// las de un elemento o las de varios, cortadas en bloques plegables. No guarda nada del documento: cada fila
// edita por el controlador, que avisa, y el panel se reconstruye. La lista lleva una clave (el id del
// elemento, "pantalla_" y el id de la pantalla, o "varios"): mientras no cambia, la lista se pone al día
// en su sitio (un campo con el foco lo conserva); cuando cambia, la nueva entra con un fundido cruzado.
class APP_EXPORT PanelPropiedades : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionFundidoMs = 200;
    // Lo que la lista nueva llega desde la derecha, en fracción de su ancho.
    static constexpr double desplazamientoFundido = 0.03;

    PanelPropiedades(EditorDiagramaController* controlador, AccionesPanelPropiedades acciones = {},
                     QWidget* padre = nullptr);
    ~PanelPropiedades() override;

    // El título del bloque de un elemento según su tipo ("TEXTO", "TUBERÍA" o "FLECHA"...).
    static QString nombreTipo(const ElementoDiagrama& elemento);

    QString clave() const { return _clave; }
    // Cuántas veces se cambió la lista por otra (cambios de clave).
    int fundidos() const { return _fundidos; }
    // Progreso del fundido en curso (1 sin fundido).
    double progresoFundido() const;
    Propiedades::ListaFilas* lista() const { return _lista; }
    // Cuántas veces se reconstruyó desde el controlador.
    int reconstrucciones() const { return _reconstrucciones; }

    // Las listas de cada caso, planas (sin agrupar).
    QList<Propiedades::FilaPropiedades> propiedadesElemento(const PunteroElemento& elemento);
    QList<Propiedades::FilaPropiedades> propiedadesPantalla();
    QList<Propiedades::FilaPropiedades> propiedadesVarios();
    // Las filas del estilo de caja. `cambiar` recibe la función que cambia la caja y si se apunta en el
    // historial; quien llama la aplica a su elemento o a sus elementos.
    using CambioCaja = std::function<void(std::function<EstiloCaja(const EstiloCaja&)>, bool registrar)>;
    QList<Propiedades::FilaPropiedades> propiedadesCaja(const EstiloCaja& caja, CambioCaja cambiar,
                                                        const QString& titulo = QStringLiteral("CAJA"));

    // Vuelve a construir la lista desde el controlador (lo hace solo en cada aviso).
    void reconstruir();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QString clavePara() const;
    void reconstruirUnaVez();
    void cambiarLista(const QList<Propiedades::FilaPropiedades>& filas);
    void pasoFundido();

    QPointer<EditorDiagramaController> _controlador;
    AccionesPanelPropiedades _acciones;
    QScrollArea* _scroll;
    Propiedades::ListaFilas* _lista = nullptr;
    QString _clave;
    bool _primera = true;
    int _fundidos = 0;
    int _reconstrucciones = 0;
    bool _reconstruyendo = false;
    bool _repetir = false;
    // El fundido: la foto de la lista que se va, encima, y la nueva debajo, llegando.
    QWidget* _velo;
    QPixmap _saliente;
    Animacion* _fundido;
};
