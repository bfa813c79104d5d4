#pragma once

#include "ContextoSeccion.h"

#include "Diagrama/Documento/PantallaDiagrama.h"

#include "app_export.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class Animacion;
class QScrollArea;

namespace Propiedades {
class ListaFilas;
} // namespace Propiedades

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

    // El título del bloque de un elemento: el nombre de su tipo en el catálogo, en mayúsculas ("TEXTO",
    // "TUBERÍA"...); "FLECHA" para una flecha y "ELEMENTO" para un tipo que no se conoce.
    static QString nombreTipo(const ElementoDiagrama& elemento);

    QString clave() const { return _clave; }
    // Cuántas veces se cambió la lista por otra (cambios de clave).
    int fundidos() const { return _fundidos; }
    // Progreso del fundido en curso (1 sin fundido).
    double progresoFundido() const;
    Propiedades::ListaFilas* lista() const { return _lista; }
    // Cuántas veces se reconstruyó desde el controlador.
    int reconstrucciones() const { return _reconstrucciones; }

    // Las listas de cada caso y las filas comunes, con el contexto de este panel (ContextoSeccion.h).
    QList<Propiedades::FilaPropiedades> propiedadesElemento(const PunteroElemento& elemento);
    QList<Propiedades::FilaPropiedades> propiedadesPantalla();
    QList<Propiedades::FilaPropiedades> propiedadesVarios();
    QList<Propiedades::FilaPropiedades> propiedadesTransicion();
    using CambioCaja = Propiedades::CambioCaja;
    QList<Propiedades::FilaPropiedades> propiedadesCaja(const EstiloCaja& caja, CambioCaja cambiar,
                                                        const QString& titulo = QStringLiteral("CAJA"));
    QList<Propiedades::FilaPropiedades> propiedadesDeTipo(const PunteroElemento& elemento);
    using CambioEstilo = Propiedades::CambioEstilo;
    QList<Propiedades::FilaPropiedades> propiedadesTipografia(const EstiloTexto& estilo,
                                                              CambioEstilo cambiar);
    static QList<Propiedades::FilaPropiedades>
    seccionTamanos(const QList<Propiedades::FilaPropiedades>& filas);
    Propiedades::FilaPropiedades seccionRellenoFondo();
    Propiedades::FilaPropiedades seccionRellenoContenedor(const ElementoContenedor& contenedor);
    QList<Propiedades::FilaPropiedades> propiedadesVariosEstilo(const QList<PunteroElemento>& seleccionados);
    QList<Propiedades::FilaPropiedades> tamanosVarios(const QList<PunteroElemento>& seleccionados);

    EditorDiagramaController* controlador() const { return _contexto.controlador; }
    const AccionesPanelPropiedades& acciones() const { return _contexto.acciones; }
    // Lo que las secciones ven del panel.
    const Propiedades::ContextoSeccion& contexto() const { return _contexto; }

    // Vuelve a construir la lista desde el controlador (lo hace solo en cada aviso).
    void reconstruir();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QString clavePara() const;
    void reconstruirUnaVez();
    void cambiarLista(const QList<Propiedades::FilaPropiedades>& filas);
    void pasoFundido();

    Propiedades::ContextoSeccion _contexto;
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
