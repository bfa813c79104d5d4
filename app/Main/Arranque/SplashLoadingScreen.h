#pragma once

#include "app_export.h"

#include "Kit/Pintores/ParticlesPainter.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <chrono>

class TickerFotogramas;

// Pantalla de carga mientras la raíz comprueba la conexión e inicia el backend: el logo entra
// creciendo y aparece, luego respira; debajo, tres puntos rojos que laten; detrás, partículas grises
// que bajan sobre un fondo claro. Sin texto ni controles. Las medidas siguen el lado corto.
//
//   ┌──────────────────────────────┐
//   │  ·      ·     ·    ·     ·   │  partículas (todo el fondo)
//   │        ┌──────────┐          │
//   │        │   logo   │          │  ancho 0,52 s (130…280)
//   │        └──────────┘          │  hueco 0,075 s (20…34)
//   │           ●  ●  ●            │  puntos 0,026 s (7…11), 0,014 s (4…6) a cada lado
//   └──────────────────────────────┘
class APP_EXPORT SplashLoadingScreen : public QWidget
{
    Q_OBJECT
public:
    struct Medidas
    {
        qreal ladoCorto = 0;
        qreal anchoLogo = 0;
        qreal separacion = 0;
        qreal diametroPunto = 0;
        qreal espacioPunto = 0;
    };

    // Valores de las cuatro animaciones en un instante desde su arranque.
    struct Fotograma
    {
        qreal escalaLogo = 0;      // 0,82 → 1, con rebote
        qreal opacidadLogo = 0;    // 0 → 1 en el primer 70 %
        qreal escalaRespiro = 1;   // 1 → 1,035 y vuelta, 1900 ms cada tramo
        qreal valorPuntos = 0;     // 0 → 1 cada 1300 ms
        qreal valorParticulas = 0; // 0 → 1 cada 22 s
    };

    explicit SplashLoadingScreen(QWidget* padre = nullptr);
    ~SplashLoadingScreen() override;

    static Medidas medidasPara(QSizeF tamano);
    static Fotograma fotogramaEn(std::chrono::milliseconds transcurrido);
    // Nivel (0 a 1) del punto `indice` con el valor de su animación.
    static qreal nivelPunto(int indice, qreal valor);
    // Partículas para una ventana de `tamano`: siempre las mismas (semilla fija 7).
    static std::vector<Particula> crearParticulas(QSizeF tamano);

    Fotograma fotograma() const;
    // Vacío hasta que la pantalla recibe su primer tamaño.
    ListaParticulas particulas() const { return _particulas; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void prepararLogo();

    TickerFotogramas* _fotogramas;
    std::chrono::milliseconds _inicio{0};
    ListaParticulas _particulas;
    QImage _imagenLogo;
    QPixmap _logoEscalado;
    Medidas _medidas;
};
