#pragma once

#include "app_export.h"

#include <QHash>
#include <QImage>
#include <QRgb>

#include <list>

// Tiras de guiones del flujo de las tuberías: en un tramo recto horizontal o vertical los guiones son
// rectángulos iguales a paso fijo, así que una tira con los guiones de un tramo, hecha una vez por
// fracción de píxel (dieciseisavos) en que empieza el dibujo, sirve en cada fotograma: se pone corrida
// los píxeles enteros de la fase. La clave es lo que se ve en el dispositivo (color, paso, largo y
// grueso del guion, la fracción de píxel del borde de la banda y la del dibujo), no la tubería: todos
// los tramos del mismo aspecto comparten la suya, la más larga que se ha pedido. Se suelta lo menos
// usado al pasar del límite de bytes. Solo hilo de la interfaz.
class APP_EXPORT TirasFlujo
{
public:
    static constexpr qsizetype limitePorDefecto = qsizetype{8} * 1024 * 1024;
    static constexpr int fracciones = 16;

    // Medidas en píxeles del dispositivo, en enteros para que el mismo aspecto dé la misma clave.
    struct Clave
    {
        // Los guiones corren de arriba abajo (la tira es una columna) o de izquierda a derecha.
        bool vertical = false;
        // Sin premultiplicar, con su alfa.
        QRgb color = 0;
        // Paso y largo del guion a lo largo, en 1/4096 de píxel.
        qint64 periodo = 0;
        qint64 guion = 0;
        // La banda de través: dónde empieza dentro de su primer píxel (1/1024) y su grueso (1/4096).
        int arriba = 0;
        qint64 grueso = 0;
        // Dónde empieza el primer guion dentro de su píxel, en dieciseisavos (0..15).
        int fraccion = 0;
        bool operator==(const Clave&) const = default;
    };

    static Clave clave(bool vertical, QRgb color, double periodo, double guion, double arriba, double grueso,
                       int fraccion);

    explicit TirasFlujo(qsizetype limiteBytes = limitePorDefecto) : _limite(limiteBytes) {}
    static TirasFlujo& compartidas();

    // La tira de esa clave con al menos `largo` píxeles a lo largo: guiones desde la fracción de la
    // clave, cada `periodo`, en la banda de través (tantos píxeles como toque). Nula si no cabe.
    const QImage* tira(const Clave& clave, int largo);
    void vaciar();
    qsizetype bytes() const { return _bytes; }
    qsizetype entradas() const { return static_cast<qsizetype>(_orden.size()); }
    // Veces que se pintó una tira (nueva o más larga).
    qsizetype hechas() const { return _hechas; }

private:
    struct Entrada
    {
        Clave clave;
        QImage imagen;
    };
    friend std::size_t qHash(const Clave& c, std::size_t semilla) noexcept;
    static QImage pintarTira(const Clave& clave, int largo);

    qsizetype _limite;
    qsizetype _bytes = 0;
    qsizetype _hechas = 0;
    std::list<Entrada> _orden;
    QHash<Clave, std::list<Entrada>::iterator> _indice;
};
