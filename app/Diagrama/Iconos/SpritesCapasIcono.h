#pragma once

#include "app_export.h"

#include "CapaIcono.h"

#include <QHash>
#include <QImage>
#include <QPoint>

#include <list>

// Imágenes de capas de iconos vivos que solo se mueven enteras (giran, se desplazan, laten o se
// desvanecen y su contenido no cambia): cada capa se pinta una vez por escala (píxeles del
// dispositivo por unidad de la capa, que ya lleva el tamaño y la razón de píxeles) y pistas de
// pintura, y cada fotograma la pone girada o desplazada. La entrada guarda viva la capa: su
// dirección no se reutiliza mientras esté. Se suelta lo menos usado al pasar del límite de bytes.
// Solo hilo de la interfaz.
class APP_EXPORT SpritesCapasIcono
{
public:
    static constexpr qsizetype limitePorDefecto = qsizetype{8} * 1024 * 1024;

    struct Clave
    {
        PunteroCapa capa;
        // La escala en 1/64 de píxel por unidad.
        int escala = 0;
        int pistas = 0;
        // Para ponerla sin girar ni escalar, píxel a píxel: la fracción de píxel en que cae el (0, 0) de
        // la capa, en dieciseisavos (x + 16 y); -1: se pone transformada, con filtro.
        int fraccion = -1;
        bool operator==(const Clave& o) const
        {
            return capa == o.capa && escala == o.escala && pistas == o.pistas && fraccion == o.fraccion;
        }
    };
    struct Sprite
    {
        // La capa a `escala` píxeles por unidad, recortada a lo que pinta con un píxel transparente de
        // margen; nula si no pinta nada.
        QImage imagen;
        double escala = 0;
        // El píxel de la imagen donde empieza el (0, 0) de la capa (más la fracción de la clave).
        QPoint origen;
    };

    explicit SpritesCapasIcono(qsizetype limiteBytes = limitePorDefecto) : _limite(limiteBytes) {}
    static SpritesCapasIcono& compartidos();

    static int escalaClave(double pixelesPorUnidad);

    // Nula si no está; si está, pasa a ser la más reciente.
    const Sprite* buscar(const Clave& clave);
    const Sprite* guardar(Clave clave, Sprite sprite);
    void vaciar();
    qsizetype bytes() const { return _bytes; }
    qsizetype entradas() const { return static_cast<qsizetype>(_orden.size()); }
    // Veces que se pintó una capa nueva (para saber si un fotograma la reutiliza).
    qsizetype hechos() const { return _hechos; }

private:
    struct Entrada
    {
        Clave clave;
        Sprite sprite;
    };
    friend std::size_t qHash(const Clave& c, std::size_t semilla) noexcept;

    qsizetype _limite;
    qsizetype _bytes = 0;
    qsizetype _hechos = 0;
    std::list<Entrada> _orden;
    QHash<Clave, std::list<Entrada>::iterator> _indice;
};
