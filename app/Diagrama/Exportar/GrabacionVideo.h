#pragma once

#include "RelojGrabacion.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class PantallaDiagramaWidget;

// Lo que sale mal en una grabación: el programa no tiene grabador, el grabador contestó con un error (su
// mensaje, que puede faltar) u otra cosa (el texto).
struct FalloGrabacion
{
    enum class Tipo
    {
        sinGrabador,
        grabador,
        otro
    };
    Tipo tipo = Tipo::otro;
    QString mensaje;
};

// Un vídeo: dónde, a qué escala del lienzo, cuánto como mucho y, con varias pantallas en uno, cada cuánto
// se pasa a la siguiente (`alTramo` recibe el índice del tramo que empieza).
struct PeticionGrabacion
{
    QString ruta;
    double escala = 1;
    std::optional<std::chrono::milliseconds> tope;
    std::optional<std::chrono::milliseconds> tramo;
    std::function<void(int)> alTramo;
};

// Lo que la grabación pregunta y cuenta a quien la lleva: si hay que acabar, cada fotograma nuevo y el
// cierre del fichero (verdadero al empezar a cerrarlo, falso al acabar).
struct AvisosGrabacion
{
    std::function<bool()> parar;
    std::function<void()> fotograma;
    std::function<void(bool)> cerrando;
};

namespace GrabacionVideo {

inline constexpr const char16_t* canal = u"velmora/grabador_mp4";

// Graba un fichero con lo que pinta el lienzo (que ya captura a la escala del vídeo), por el canal del
// grabador del programa: "iniciar" con el primer fotograma; luego un fotograma por hueco de 1/30 s del
// reloj, pintado a la hora de su hueco y mandado una vez con las veces que cubre, con uno como mucho en
// camino; "terminar" al acabar (tope, parar o lienzo que se va), o "cancelar" tras un fallo posterior a
// "iniciar". El reloj lo pone a 0 y lo arranca cuando el grabador ha abierto el fichero; tiene que vivir
// hasta que acabe. Reanuda en el hilo de la interfaz; tras cada espera mira el lienzo con su QPointer.
QCoro::Task<std::optional<FalloGrabacion>> grabar(QPointer<PantallaDiagramaWidget> lienzo,
                                                  RelojGrabacion* reloj, PeticionGrabacion peticion,
                                                  AvisosGrabacion avisos);

// Los píxeles de una imagen del lienzo como RGBA (4 bytes por píxel, filas de arriba abajo, sin relleno),
// en `destino` (se reutiliza si nadie más lo comparte). Lo traslúcido va premultiplicado: sobre negro.
void rgba(const QImage& imagen, QByteArray& destino);

} // namespace GrabacionVideo
