#pragma once

#include "AplicarEstados.h"
#include "NodoDiagrama.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Visor3D/Visor3D.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class Capa3D;

// Vista de un elemento 3D. Sin URL o bajo medios quietos, el marcador quieto del modelo. Si no, sobre el
// lienzo que lo pinta se pone una capa (un widget hijo del lienzo, colocado con la transformación del
// árbol) con el visor web del modelo y, en el visor interactivo, el botón de recorrido y los de las
// vistas guardadas; fuera de un lienzo (exportar, miniaturas) se pinta la última imagen de esa vista o,
// sin ella, el marcador.
class Modelo3DDiagrama final : public NodoDiagrama
{
public:
    struct Entradas
    {
        std::shared_ptr<const Elemento3D> elemento;
        // Nula: no se puede tocar.
        std::function<void()> alTocar;
        std::function<void(const AperturaRecorrido& apertura)> abrirRecorrido;
        bool interactivo = false;
        QHash<QString, IconoPunto3D> iconos;
        QHash<QString, QString> textos;
        QHash<QString, QString> colores;
        bool contextoInteractivo = false;
    };

    Modelo3DDiagrama(QRectF rect, Entradas entradas, const ContextoDiagrama& contexto);
    ~Modelo3DDiagrama() override;

    // Lado de los botones: el menor de ancho y alto / 24, entre 14 y 28.
    static double tamanoBoton(QSizeF tamano);

    bool conMarcador() const { return _marcador; }
    // Se ofrece el recorrido y los botones de las vistas guardadas.
    bool conRecorrido() const;
    bool conVistas() const;
    const QString& vistaMostrada() const { return _vistaMostrada; }
    void mostrarVista(const QString& id);
    Visor3DController* controlador() const { return _controlador.get(); }
    // La capa sobre el lienzo (nula hasta que un lienzo la pinta).
    QWidget* capa() const;
    // Toque en el visor: pulsado 140 ms (el visor baja a 0.6 de opacidad) y la acción al momento.
    void tocado();
    bool pulsado() const { return _pulsado; }
    double opacidadVisor() const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    QString claseVista() const override { return QStringLiteral("modelo3d"); }

private:
    void recorrer();

    Entradas _e;
    bool _marcador;
    std::unique_ptr<Visor3DController> _controlador;
    QString _vistaMostrada;
    bool _pulsado = false;
    QPointer<Capa3D> _capa;
    std::shared_ptr<bool> _vivo = std::make_shared<bool>(true);
};

// Id de la pieza → "#rrggbb" (más "aa" si no es opaco) de las piezas con fuente, valor y color; vacío
// sin piezas o sin consulta de valores.
QHash<QString, QString> coloresPiezas(const Elemento3D& elemento, const ConsultaValor& valor);
// Id del punto → texto del contexto para su fuente ("—" si no hay); sin entrada los puntos sin fuente.
QHash<QString, QString> textosPuntos3D(const Elemento3D& elemento, const ContextoDiagrama& contexto);

struct DatosModelo3D
{
    QHash<QString, QString> coloresPiezas;
    QList<PuntoVisor3D> puntos;
};
DatosModelo3D datosModelo3D(const Elemento3D& elemento, const ContextoDiagrama& contexto);

std::unique_ptr<NodoDiagrama> vista3D(const PunteroElemento& elemento, const ContextoDiagrama& contexto);
