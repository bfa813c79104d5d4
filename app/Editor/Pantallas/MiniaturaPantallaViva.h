#pragma once

#include "app_export.h"

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <chrono>
#include <functional>
#include <memory>

class EscenaDiagrama;
class QPainter;

// La miniatura viva de la tarjeta de una pantalla: la pantalla dibujada con el contexto quieto del
// editor (sin valores, sin interacción, medios quietos), ajustada a su caja y guardada en una imagen
// propia, de modo que las animaciones de la tarjeta solo la copian. Mientras se edita la pantalla se
// rehace como mucho cada `intervalo` (en el reloj del proyecto) y siempre una vez tras el último cambio;
// una pantalla que llega igual a la que se ve (la misma instantánea) no rehace nada. La escena de la
// miniatura se conserva entre instantáneas: al rehacerla solo se vuelven a pintar en la imagen los
// rectángulos de los elementos que cambiaron (la pantalla de muestra entera cuesta decenas de ms; un
// elemento movido, uno o dos).
class APP_EXPORT MiniaturaPantallaViva : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds intervalo{250};

    // `alCambiar`: la imagen es otra y hay que repintarla.
    MiniaturaPantallaViva(const PantallaDiagrama& pantalla, std::function<void()> alCambiar,
                          QObject* padre = nullptr);
    ~MiniaturaPantallaViva() override;

    // La pantalla que tiene ahora la tarjeta.
    void poner(const PantallaDiagrama& pantalla);
    // La que se ve (la última reconstruida).
    const PantallaDiagrama& mostrada() const { return _mostrada; }
    // Veces que se reconstruyó desde que se creó (la primera, al crearse).
    int reconstrucciones() const { return _reconstrucciones; }
    bool pendiente() const { return _temporizador != 0; }

    // La imagen de la pantalla mostrada en `caja` (píxeles lógicos, con la escala del dispositivo); se
    // dibuja cuando cambió la pantalla o el tamaño, y si no se copia la guardada.
    void pintar(QPainter& pintor, const QRectF& caja, double escalaDispositivo);
    // Pintadas de verdad en la imagen, enteras o de rectángulos sucios (las copias no cuentan).
    int dibujos() const { return _dibujos; }

    // La misma instantánea de lo que pinta una miniatura: lista de elementos compartida, fondo y tamaño.
    static bool misma(const PantallaDiagrama& a, const PantallaDiagrama& b);

private:
    void reconstruir();

    PantallaDiagrama _mostrada;
    PantallaDiagrama _ultima;
    std::function<void()> _alCambiar;
    std::chrono::milliseconds _desde{0};
    quint64 _temporizador = 0;
    int _reconstrucciones = 0;
    int _dibujos = 0;
    std::unique_ptr<EscenaDiagrama> _escena;
    QImage _imagen;
};
