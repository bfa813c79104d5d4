#pragma once

#include "ContextoDiagrama.h"
#include "LimiteElemento.h"

#include <QTransform>

class PantallaDiagrama;
class QImage;
class QWidget;

// Adónde va una pintura: la de trama (pantalla, PNG, fotogramas de MP4) usa las cachés; la vectorial
// (SVG, impresión) no usa ninguna, deja el texto como texto y pinta cada vez desde el documento.
enum class DestinoPintura
{
    trama,
    vectorial
};

// Presupuesto de rehacer cachés en un fotograma (texto nuevo, otra escala): lo que no cabe sigue con
// su caché vieja y se rehace en los siguientes. Sin límite (exportar) se rehace todo.
struct PresupuestoCaches
{
    qint64 limiteNs = 0;
    qint64 gastadoNs = 0;
    bool queda() const { return limiteNs <= 0 || gastadoNs < limiteNs; }
};

// Contexto de una pintura de la escena: el del diagrama, la hora del reloj del proyecto (siempre
// inyectada, así un fotograma en t es idéntico a pintar de nuevo en t), el destino y la
// transformación de unidades de diseño de la pantalla al dispositivo.
struct ContextoPintura
{
    const ContextoDiagrama* diagrama = nullptr;
    qint64 tiempoMs = 0;
    DestinoPintura destino = DestinoPintura::trama;
    QTransform base;
    QTransform baseInversa;
    // Donde se anotan los límites pintados; nada en el editor y las miniaturas.
    LimitesPintados* limites = nullptr;
    // Nada: sin límite.
    PresupuestoCaches* presupuesto = nullptr;
    // De trama pero sin cachés propias de los nodos (la capa de fondo ya es una caché).
    bool sinCaches = false;
    // La capa en movimiento de cada nodo (`zonasMovimiento`) se pinta aparte: `pintar` la deja fuera.
    bool sinMovimiento = false;
    // El lienzo que muestra la pintura, donde van las vistas web de los elementos; nulo al exportar y en
    // miniaturas y capturas.
    QWidget* anfitrion = nullptr;
    // De los píxeles del dispositivo del pintor a los del lienzo: la identidad salvo cuando un nodo se
    // pinta en una imagen propia que luego lleva al lienzo (una tarjeta levantada), así lo que pone
    // widgets sobre el lienzo los coloca donde se verá.
    QTransform haciaLienzo;
    // La pantalla que se está pintando (`PantallaEnCurso`); nula fuera de una escena.
    const PantallaDiagrama* pantalla = nullptr;
    // La capa de fondo de la escena ya hecha (píxeles del dispositivo): lo que hay detrás de los nodos
    // que se pintan encima; nula si no la hay o se está haciendo.
    const QImage* capaFondo = nullptr;

    bool vectorial() const { return destino == DestinoPintura::vectorial; }
    bool directo() const { return vectorial() || sinCaches; }
};
