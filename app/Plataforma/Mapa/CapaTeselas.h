#pragma once

#include "app_export.h"

#include "Mercator.h"
#include "PlantillaTeselas.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>

#include <QCoroTask>

#include <chrono>
#include <vector>

class QPainter;

// Las teselas ráster de un mapa, sin widget: las pide por la plantilla de URL a través de la caché de
// disco compartida (`CacheMedios`), con un anillo de teselas de margen alrededor de lo visible, las guarda
// decodificadas y las pinta con un fundido de entrada de 100 ms. Una tesela que falla no se vuelve a
// pedir hasta pasados `esperaReintento` (ni en cada pintura ni en cada paso de un arrastre). Nunca escribe
// una URL de tesela en el registro: llevan la clave del servicio.
class APP_EXPORT CapaTeselas : public QObject
{
    Q_OBJECT
public:
    struct Tesela
    {
        int z = 0;
        int x = 0;
        int y = 0;
        bool operator==(const Tesela&) const = default;
    };

    static constexpr std::chrono::milliseconds fundido{100};
    static constexpr std::chrono::milliseconds esperaReintento{30000};
    static constexpr int margenTeselas = 1;
    static constexpr int maxTeselasGuardadas = 192;
    // Las teselas "@2x" tienen 512 píxeles de lado; el doble de margen.
    static constexpr int ladoMaximoTesela = 1024;

    explicit CapaTeselas(QObject* padre = nullptr);
    ~CapaTeselas() override;

    void setPlantilla(PlantillaTeselas plantilla);
    bool vacia() const { return _plantilla.vacia(); }

    // Pide las teselas que faltan para una vista de ese tamaño (más el margen).
    void pedir(const PosicionGeo& centro, double zoom, const QSizeF& tamano);
    // Pinta las ya cargadas de esa vista en (0, 0, tamano); verdadero si alguna aún está entrando.
    bool pintar(QPainter& pintor, const PosicionGeo& centro, double zoom, const QSizeF& tamano) const;

    // Las teselas que cubren una vista de ese tamaño con el margen dado, de la fila de arriba a la de
    // abajo: el zoom de las teselas es el entero más cercano.
    static std::vector<Tesela> teselasVisibles(const PosicionGeo& centro, double zoom, const QSizeF& tamano,
                                               int margen = margenTeselas);
    // Una tesela tal como llega del servidor: su imagen, o nula si no se decodifica o si algún lado pasa
    // de `ladoMaximoTesela` (se mira antes de decodificar: la capa guarda hasta `maxTeselasGuardadas`, y
    // una imagen enorme en cada una agotaría la memoria).
    static QImage decodificar(const QByteArray& bytes);

    int cargadas() const { return int(_teselas.size()); }
    // Pedidas que aún no llegaron.
    int enCurso() const { return int(_pedidas.size()); }

signals:
    // Llegó una tesela (hay que volver a pintar).
    void llegada();

private:
    struct Cargada
    {
        QImage imagen;
        std::chrono::milliseconds desde{0};
    };
    static QString clave(const Tesela& t);
    QCoro::Task<> cargar(Tesela tesela, QString url);

    PlantillaTeselas _plantilla;
    QCache<QString, Cargada> _teselas;
    QSet<QString> _pedidas;
    // Cuándo falló cada tesela que no llegó.
    QHash<QString, std::chrono::milliseconds> _fallidas;
    // Cambia con la plantilla: las respuestas de la anterior se descartan.
    quint64 _generacion = 0;
};
