#pragma once

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/VistaCamara.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QPainter;
class QWebEnginePage;
class VistaWeb;

// Icono de un punto del modelo: su clave y su SVG.
struct IconoPunto3D
{
    QString clave;
    QString svg;
};

// Un punto tal como lo recibe el visor: el del documento con su texto vivo y su icono.
struct PuntoVisor3D
{
    QString id;
    Vector3 posicion;
    Vector3 normal;
    QString etiqueta;
    // "—" con fuente y sin texto; nada sin fuente.
    std::optional<QString> texto;
    std::optional<IconoPunto3D> icono;
};

QList<PuntoVisor3D> puntosVisor3D(const Elemento3D& elemento, const QHash<QString, QString>& textos,
                                  const QHash<QString, IconoPunto3D>& iconos);

// Lo que pide el visor de una página 3D. La página expone `window.visor3d` con `capturar()` (que da
// {orbita, objetivo, campo}), `girarSolo(bool)` e `irA(orbita, objetivo, campo)`; sin página adjunta,
// capturar da nada y lo demás no hace nada.
class Visor3DControlador : public QObject
{
    Q_OBJECT
public:
    static constexpr int limiteCapturaMs = 3000;

    using QObject::QObject;

    void adjuntar(QWebEnginePage* pagina);
    bool adjuntada() const { return _pagina != nullptr; }

    // La cámara de la página, o nada si no hay página o no contesta en 3 s.
    QCoro::Task<std::optional<VistaCamara>> capturar();
    void girarSolo(bool girar);
    void irA(const VistaCamara& vista);

private:
    QWebEnginePage* pagina() const;

    QPointer<QObject> _pagina;
};

// Las opciones del visor de un elemento del diagrama.
struct OpcionesVisor3D
{
    QString url;
    bool autoRotar = true;
    bool interactivo = true;
    QList<PuntoVisor3D> puntos;
    QRgb colorPuntos = 0;
    double tamanoPuntos = 15;
    std::optional<double> tamanoIconos;
    // Id de la pieza SVG → color en texto ("#rrggbb" o "#rrggbbaa").
    QHash<QString, QString> coloresPiezas;
    std::optional<VistaCamara> vistaInicio;
    std::function<void()> alTocar;
};

// El marcador quieto de un modelo 3D (sin indicador de carga): área tenue con el dibujo de un cubo.
void pintarModelo3DMarcador(QPainter& pintor, QSizeF tamano);

// Vista de un modelo 3D: la página del visor en una vista web del perfil endurecido. La página la genera
// el generador que se instala (`fijarGenerador`); sin él, o hasta que carga, no pinta nada y deja ver lo
// que hay debajo (en el diagrama, el marcador quieto que pinta la escena).
class Visor3D : public QWidget
{
    Q_OBJECT
public:
    using Generador = std::function<QString(const OpcionesVisor3D& opciones)>;

    Visor3D(OpcionesVisor3D opciones, Visor3DControlador* controlador, QWidget* padre = nullptr);
    ~Visor3D() override;

    static void fijarGenerador(Generador generador, QUrl base);
    static bool hayGenerador();

    const OpcionesVisor3D& opciones() const { return _opciones; }
    VistaWeb* web() const { return _web; }
    // Opacidad de la página (la del modelo pulsado); se aplica también a la que cargue después.
    void fijarOpacidad(double opacidad);
    double opacidad() const { return _opacidad; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    OpcionesVisor3D _opciones;
    QPointer<Visor3DControlador> _controlador;
    VistaWeb* _web = nullptr;
    double _opacidad = 1;

    void aplicarOpacidad();
};
