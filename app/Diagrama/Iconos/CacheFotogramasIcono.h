#pragma once

#include "app_export.h"

#include "EstadoIconoAnimado.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <list>
#include <optional>

// Fotogramas ya pintados de iconos vivos, compartidos entre las vistas: dos vistas de la misma variante,
// al mismo tamaño, en la misma fracción de píxel y con las mismas fases pintan lo mismo, y la segunda
// toma la imagen de la primera y sus fases de después. Guarda también los tramos de capas quietas de cada
// variante, que un fotograma nuevo pone como imagen y solo pinta lo que se mueve. Se suelta lo menos usado
// cuando las imágenes pasan del límite de bytes. Solo hilo de la interfaz.
class APP_EXPORT CacheFotogramasIcono
{
public:
    static constexpr qsizetype limitePorDefecto = qsizetype{8} * 1024 * 1024;

    struct Clave
    {
        // Guarda viva la variante: su dirección no se reutiliza mientras la entrada esté.
        PunteroVariante variante;
        std::optional<QRgb> tinta;
        QSizeF tamano;
        // Del pintor al dispositivo, con el desplazamiento reducido a su fracción de píxel.
        QTransform forma;
        int pistas = 0;
        // Paso del fotograma y fases de antes: lo que mueve las capas.
        double paso = 0;
        QHash<QString, double> fases;
        // Un tramo de capas de arriba sin animaciones, [desde, hasta), pintado solo y sin tinta (sin
        // fases ni paso); -1: el fotograma entero.
        int desde = -1;
        int hasta = -1;
        bool operator==(const Clave& o) const
        {
            return variante == o.variante && tinta == o.tinta && tamano == o.tamano && forma == o.forma &&
                   pistas == o.pistas && paso == o.paso && fases == o.fases && desde == o.desde &&
                   hasta == o.hasta;
        }
    };
    struct Fotograma
    {
        QImage imagen;
        // Esquina de la imagen en píxeles del dispositivo, sin la parte entera del desplazamiento.
        QPoint origen;
        QHash<QString, double> fasesDespues;
    };

    explicit CacheFotogramasIcono(qsizetype limiteBytes = limitePorDefecto) : _limite(limiteBytes) {}
    static CacheFotogramasIcono& compartida();

    // Nula si no está; si está, pasa a ser la más reciente.
    const Fotograma* buscar(const Clave& clave);
    void guardar(Clave clave, Fotograma fotograma);
    void vaciar();
    qsizetype bytes() const { return _bytes; }
    qsizetype entradas() const { return static_cast<qsizetype>(_orden.size()); }
    qsizetype limite() const { return _limite; }

private:
    struct Entrada
    {
        Clave clave;
        Fotograma fotograma;
    };
    friend std::size_t qHash(const Clave& c, std::size_t semilla) noexcept;

    qsizetype _limite;
    qsizetype _bytes = 0;
    // De la más reciente a la más vieja.
    std::list<Entrada> _orden;
    QHash<Clave, std::list<Entrada>::iterator> _indice;
};
