#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QString>

class QPainter;

// Medidas de una línea de texto en unidades de diseño.
struct MedidaTexto
{
    double ancho = 0;
    double ascenso = 0;
    double descenso = 0;
    double alto() const { return ascenso + descenso; }
};

// Caché de las líneas de texto de la escena: medidas por texto y tipo de letra, e imágenes ya pintadas
// por texto, tipo, color y escala, compartidas entre los nodos (dos etiquetas con "21.5" usan la
// misma). Solo hilo de la interfaz.
class CacheTextos
{
public:
    static CacheTextos& instancia();

    MedidaTexto medida(const QString& texto, const QFont& fuente);
    // Pinta la línea con su inicio de base en `base` (coordenadas del pintor). Sin giro en el pintor usa
    // la imagen de la caché en una posición redondeada del dispositivo; si no, drawText.
    void pintar(QPainter& pintor, QPointF base, const QString& texto, const QFont& fuente, QRgb color);
    void vaciar();
    qsizetype imagenes() const { return _imagenes.size(); }

private:
    struct Imagen
    {
        QImage imagen;
        // De la imagen al inicio de la base, en píxeles.
        QPointF base;
    };
    static constexpr qsizetype maximo = 8000;

    // Tipo de letra por su huella, color y escala en milésimas.
    struct Clave
    {
        std::size_t fuente = 0;
        QRgb color = 0;
        qint64 escala = 0;
        QString texto;
        bool operator==(const Clave&) const = default;
    };
    friend std::size_t qHash(const Clave& c, std::size_t semilla) noexcept
    {
        return qHashMulti(semilla, c.fuente, c.color, c.escala, c.texto);
    }

    QHash<Clave, MedidaTexto> _medidas;
    QHash<Clave, Imagen> _imagenes;
};
