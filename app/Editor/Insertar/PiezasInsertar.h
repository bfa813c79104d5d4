#pragma once

#include "app_export.h"

#include "HerramientaInsertar.h"

#include "Diagrama/Iconos/DefinicionIcono.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>

class IconoVivo;
class QPainter;

// Piezas pequeñas del menú de insertar que usan también su botón y el selector de iconos.
namespace PiezasInsertar {

// La tecla de teclado: un texto corto en una tecla blanca (al menos 20 de ancho, relleno 5 × 1, borde de
// 1 px, radio 5 y una sombra dura de 1 px debajo). Su tamaño y su pintura con la esquina en `origen`.
APP_EXPORT QSizeF tamanoTecla(const QString& texto);
APP_EXPORT void pintarTecla(QPainter& pintor, QPointF origen, const QString& texto);

// El glifo de una categoría por su texto normalizado: "basicos", "datos en vivo", "formas" y
// "reutilizar" tienen el suyo; las demás, una carpeta. `contorno` dice si va en su forma de contorno.
struct IconoCategoria
{
    IconoMaterial icono;
    bool contorno = false;
};
APP_EXPORT IconoCategoria _iconoCategoria(const QString& categoria);

} // namespace PiezasInsertar

// La ilustración de una herramienta (`dibujoHerramienta`): su definición de `ilustracionInsertar` en el
// estado "activa" o "reposo", en un icono vivo del tamaño dado (quieto si se pide); sin dibujo, su glifo a
// media escala en el acento. Al cambiar de estado, el icono vivo mezcla el uno con el otro.
class APP_EXPORT VistaHerramienta
{
public:
    VistaHerramienta(const HerramientaInsertar& herramienta, bool activa, double tamano, bool quieta,
                     qint64 ahoraMs);
    ~VistaHerramienta();

    void fijar(bool activa, bool quieta, qint64 ahoraMs);
    // Pinta el cuadrado de su tamaño con la esquina en `esquina`.
    void pintar(QPainter& pintor, QPointF esquina, qint64 ahoraMs);
    // ¿Se mueve o mezcla en ese instante (hay que pintarla en cada fotograma)?
    bool animada(qint64 ahoraMs) const;

    bool conDibujo() const { return static_cast<bool>(_vivo); }
    bool activa() const { return _activa; }
    bool quieta() const { return _quieta; }
    double tamano() const { return _tamano; }
    const IconoVivo* icono() const { return _vivo.get(); }

private:
    PunteroIcono _definicion;
    std::unique_ptr<IconoVivo> _vivo;
    IconoMaterial _glifo;
    QImage _glifoPintado;
    double _tamano;
    bool _activa;
    bool _quieta;
};

APP_EXPORT std::unique_ptr<VistaHerramienta>
dibujoHerramienta(const HerramientaInsertar& herramienta, bool activa, double tamano, bool quieta = false);
