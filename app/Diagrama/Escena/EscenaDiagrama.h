#pragma once

#include "AmbitoEscena.h"
#include "AnimacionesElemento.h"
#include "ContextoDiagrama.h"
#include "ContextoPintura.h"
#include "LimiteElemento.h"
#include "NodoDiagrama.h"
#include "RejillaAciertos.h"

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class ElementoContenedor;

// Escena de una pantalla: el árbol retenido de sus nodos (fondo, un nodo por elemento conocido en el
// orden del documento y la tira de pestañas tras cada contenedor con hojas), sus capas y la política
// de fotogramas. El fondo y los nodos quietos que no tapan nada vivo se aplanan en una capa opaca; los
// vivos (y los quietos que quedan encima de uno vivo) se pintan sobre ella desde sus cachés.
//
// Política: nada sucio, nada que pintar; sucio por debajo del 40 % de la vista (y no más de
// `limiteRectangulos`), una lista unida de rectángulos, cada uno con un recorte rectangular simple; si
// no, todo desde las cachés.
//
// Lo que solo se mueve con el puntero (una tarjeta, `vivoEnReposo` falso) queda en reposo en la capa de
// fondo; mientras está despierto (`despierto`) sube encima, con lo quieto que lo tapa, y la escena
// vuelve a pintar su rectángulo de la capa de fondo al subir y al volver a reposo.
//
// Lo que se mueve solo dentro de un nodo quieto (el flujo de una tubería, `zonasMovimiento`) no lo
// saca de la capa de fondo: su cuerpo queda en ella y la capa en movimiento se pinta encima, en su
// lugar del orden, una vez por rectángulo que se repinta. Donde un nodo posterior de la capa de fondo tapa
// una zona, un parche guarda lo de debajo (la capa hasta ese nodo) y lo de encima (los nodos posteriores
// solos): debajo, el flujo y encima, como en una pintura en orden. Cada fotograma ensucia solo esas zonas,
// tiras finas sin unir (dos tramos que se cruzan no hacen un rectángulo grande).
class EscenaDiagrama
{
public:
    static constexpr double limiteCobertura = 0.4;
    // Cada rectángulo cuesta su paso por lo que hay encima de la capa de fondo: con muchos (las tiras
    // del flujo de decenas de tuberías con sus saltos) sale más caro que pintarlo todo desde las cachés.
    static constexpr qsizetype limiteRectangulos = 300;
    // Píxeles de más que puede cubrir un parche al juntar vecinos.
    static constexpr double holguraParches = 384;

    struct Plan
    {
        enum class Tipo
        {
            nada,
            rectangulos,
            completo
        };
        Tipo tipo = Tipo::nada;
        QList<QRect> rectangulos;
    };

    // `contexto` se copia: sus consultas se vuelven a hacer en cada `valoresCambiados`.
    EscenaDiagrama(PantallaDiagrama pantalla, ContextoDiagrama contexto, qint64 ahoraMs = 0);
    ~EscenaDiagrama();
    EscenaDiagrama(const EscenaDiagrama&) = delete;
    EscenaDiagrama& operator=(const EscenaDiagrama&) = delete;

    const PantallaDiagrama& pantalla() const { return _pantalla; }
    const ContextoDiagrama& contexto() const { return _contexto; }
    QSizeF tamano() const { return _pantalla.tamano(); }
    // Lo que queda fuera de la pantalla ajustada a la vista (y el píxel que su borde cubre a medias)
    // lleva el color de fondo, opaco: sin línea oscura en los bordes.
    QColor colorMargen() const { return QColor::fromRgb(_pantalla.fondo().color()); }

    // Tamaño del dispositivo en píxeles y paso de unidades de diseño a él. Con otra escala las cachés
    // se rehacen; mientras tanto, con presupuesto, se pintan las viejas escaladas.
    void fijarVista(QSize dispositivo, const QTransform& base);
    QSize dispositivo() const { return _dispositivo; }
    const QTransform& base() const { return _base; }
    // Tiempo máximo por fotograma para rehacer cachés (0: sin límite, lo que pide exportar).
    void fijarPresupuestoMs(double ms) { _presupuesto.limiteNs = static_cast<qint64>(ms * 1e6); }

    // Los valores vivos cambiaron: los nodos que se ven distintos quedan sucios.
    void valoresCambiados(qint64 ahoraMs);
    // Cambió algo de fuera que todos los nodos leen (el registro de iconos, reducir movimiento): se
    // releen todos, se vuelven a clasificar y se repinta todo.
    void ambienteCambiado(qint64 ahoraMs);
    // La fase del visor (salida, retraso de la entrada): los elementos entran y salen animados.
    void fijarFase(const FaseAnimaciones& fase, qint64 ahoraMs);
    const std::optional<FaseAnimaciones>& fase() const { return _fase; }
    // Otra instantánea de la misma pantalla (el editor, tras cada edición). Cada nodo cuyo objeto de
    // elemento no cambió sigue siendo el mismo, con sus cachés; solo los elementos nuevos o sustituidos
    // tienen nodo nuevo y los quitados se van. Se ensucian sus rectángulos de antes y de después y solo esos
    // se vuelven a pintar en la capa de fondo. Un elemento levantado que solo cambió de sitio conserva su
    // nodo (`ElementoDiagramaWidget::trasladar`). Con contenedores vivos se construye de nuevo.
    void actualizarPantalla(PantallaDiagrama pantalla, qint64 ahoraMs);
    // Los elementos de esos ids (los que arrastra un gesto del editor) se pintan encima de la capa de
    // fondo desde sus cachés, y con ellos los nodos que se hacen nuevos mientras dura (las tuberías que el
    // arrastre vuelve a trazar): un paso del arrastre solo repinta sus rectángulos de antes y de después.
    // Vacío: todo vuelve a su sitio.
    void fijarLevantados(QSet<QString> ids, qint64 ahoraMs);
    const QSet<QString>& levantados() const { return _levantados; }
    // Alguna envoltura cambió de capa (`EnvolturaElemento::encima`, una animación de hoja que empieza o
    // acaba): se vuelve a clasificar y se rehace en la capa de fondo lo que cambió de capa. Lo de las claves
    // de `repintar` (una envoltura que cambió de aspecto sin animarse) se vuelve a pintar donde esté.
    void vidaCambiada(qint64 ahoraMs, const QSet<QString>& repintar = {});

    // Opacidad y escala (alrededor del centro de su caja) con las que se pinta lo de esa clave, encima de
    // la capa de fondo: un elemento que se aleja hacia otra pantalla. Mientras tiene uno, su nodo va encima;
    // con opacidad 1 y escala 1 vuelve a ser como siempre. La escala no pasa de `escalaMaximaAspecto`: lo
    // que puede cubrir se reserva con ella, y cambiar el aspecto solo repinta ese rectángulo.
    static constexpr double escalaMaximaAspecto = 1.1;
    struct AspectoNodo
    {
        double opacidad = 1;
        double escala = 1;
    };
    // Todos a la vez (lo que no está, como siempre).
    void fijarAspectos(QHash<QString, AspectoNodo> aspectos, qint64 ahoraMs);
    std::optional<AspectoNodo> aspecto(const QString& clave) const;
    // Un fotograma del reloj: los nodos en movimiento quedan sucios.
    void avanzar(qint64 ahoraMs);
    bool enMovimiento(qint64 ahoraMs) const;
    void ensuciarTodo() { _todoSucio = true; }
    // A quien avisar cuando un nodo pide otra pintura fuera de un fotograma (un medio que llegó).
    void fijarAlRepintar(std::function<void()> aviso) { _alRepintar = std::move(aviso); }
    // El lienzo que la muestra: las vistas web de sus elementos van encima de él.
    void fijarAnfitrion(QWidget* lienzo) { _anfitrion = lienzo; }
    // De los píxeles de la vista a los del lienzo anfitrión, si la vista no se pinta en su origen.
    void fijarHaciaAnfitrion(const QTransform& t) { _haciaAnfitrion = t; }

    Plan plan() const;
    // Pinta el plan en el pintor del dispositivo (sin transformación) y deja limpio lo pintado.
    void pintar(QPainter& pintor, const Plan& plan, qint64 ahoraMs);
    void pintarCompleto(QPainter& pintor, qint64 ahoraMs)
    {
        pintar(pintor, Plan{Plan::Tipo::completo, {}}, ahoraMs);
    }
    // Sin cachés, con el texto como texto; el pintor ya lleva a unidades de diseño de la pantalla.
    void pintarVectorial(QPainter& pintor, qint64 ahoraMs);

    const LimitesPintados& limites() const { return _limites; }
    // Lo que pintó la parte de ese nombre (un elemento, "__fondo" o la tira "__pestanas_<id>"), solo,
    // limitado a su rectángulo pintado y a `escala` píxeles por unidad de diseño; nula si no hay ninguna.
    QImage capturar(const QString& nombre, double escala, qint64 ahoraMs);
    // Lo mismo en las coordenadas propias de esa parte (buscada también entre los hijos): el área `area`
    // de su caja (con margen para la sombra) a `escala` píxeles por unidad; nula si no la hay.
    QImage capturarPropio(const QString& nombre, const QRectF& area, double escala, qint64 ahoraMs);
    // La pantalla entera pintada de nuevo (sin cachés) solo en esa región, a `escala`.
    QImage capturarRegion(const QRectF& region, double escala, qint64 ahoraMs);
    // La parte de ese nombre se ve en ese instante: ni ella ni lo que la contiene está oculto o del todo
    // transparente. Falso si no hay ninguna.
    bool seVe(const QString& nombre, qint64 ahoraMs) const;
    // Nodo de encima que toma el puntero en ese punto de la pantalla (unidades de diseño), o nulo.
    NodoDiagrama* nodoEn(QPointF punto) const;
    NodoDiagrama* nodo(const QString& clave) const;
    // La rueda en ese punto se queda en un nodo (o en uno de sus hijos) y no llega al visor.
    bool capturaRuedaEn(QPointF punto) const;
    const std::vector<std::unique_ptr<NodoDiagrama>>& nodos() const { return _nodos; }
    // Lo que añaden los contenedores vivos, o nulo (el contexto no da su función).
    AmbitoEscena* ambito() const { return _ambito.get(); }
    // Nodo pulsable bajo el puntero y el que se está pulsando: cada uno anima su escala.
    void fijarEncima(NodoDiagrama* nodo, qint64 ahoraMs);
    NodoDiagrama* encima() const { return _encima; }
    void fijarPulsado(NodoDiagrama* nodo, qint64 ahoraMs);
    NodoDiagrama* pulsado() const { return _pulsado; }
    QRect rectDispositivo(const NodoDiagrama& nodo) const;
    // Nodos que se pintan encima de la capa de fondo (vivos o sobre algo vivo).
    int nodosEncima() const { return static_cast<int>(_encimaDeBase.size()); }
    // Se pinta ahora encima de la capa de fondo.
    bool encimaDeBase(const NodoDiagrama& nodo) const;
    // La capa de fondo en píxeles del dispositivo (nula mientras se hace).
    const QImage& capaFondo() const { return _capaBase; }

private:
    // `reutilizar` da el nodo de antes para ese elemento (o nulo: se hace uno nuevo).
    using Reutilizar = std::function<std::unique_ptr<NodoDiagrama>(const PunteroElemento& elemento)>;
    using ReutilizarTira = std::function<std::unique_ptr<NodoDiagrama>(const ElementoContenedor& contenedor)>;
    void construir(qint64 ahoraMs, const Reutilizar& reutilizar = {}, const ReutilizarTira& tira = {});
    void rehacerRejilla();
    // `conservar`: los mismos nodos (o, con `iguales`, los marcados como sin cambios, con sus parches ya
    // llevados a sus índices nuevos) y `tocados` los rectángulos de antes de lo que cambió o se fue y estaba
    // en la capa de fondo; lo tapado de un flujo cuyas zonas no tocan nada de eso, ni lo nuevo de la capa de
    // fondo ni lo que cambió de capa, se queda como estaba (solo la capa de fondo tapa), y de los demás se
    // conserva lo que no toca `_cambiados`.
    void clasificar(bool conservar = false, const std::vector<bool>* iguales = nullptr,
                    const QList<QRect>* tocados = nullptr);
    // Despertó o volvió a reposo algún nodo: se reclasifica y se rehace su rectángulo de la capa.
    void recolocar(qint64 ahoraMs);
    // Vuelve a pintar esos rectángulos de la capa de fondo (y la parte de debajo de sus parches).
    void rehacerBaseEn(const QList<QRect>& rects, qint64 ahoraMs);
    void ensuciar(const QRect& rect);
    // Sigue pintando la capa de fondo nueva mientras quede presupuesto; verdadero si la acabó.
    bool avanzarBase(qint64 ahoraMs);
    ContextoPintura contextoPintura(qint64 ahoraMs);
    void pintarNodo(QPainter& pintor, NodoDiagrama& nodo, const ContextoPintura& contexto) const;
    // Con su aspecto (`fijarAspecto`), si lo tiene.
    void pintarNodoConAspecto(QPainter& pintor, NodoDiagrama& nodo, const QTransform& base,
                              const ContextoPintura& contexto) const;
    // Lo que puede cubrir, en la pantalla, contando la escala máxima de un aspecto.
    QRectF alcanceDe(const NodoDiagrama& nodo) const;
    void pintarMovimientoNodo(QPainter& pintor, NodoDiagrama& nodo, const ContextoPintura& contexto) const;
    struct Parche
    {
        QRect rect;
        // La capa de fondo hasta el nodo del flujo y los nodos posteriores de la capa solos.
        QImage debajo;
        QImage encima;
    };
    // Lo que tapan los nodos posteriores de la capa de fondo en las zonas en movimiento del nodo `i`: sus
    // parches (sin solaparse) y los trozos de las zonas que nada tapa.
    struct Tapado
    {
        std::vector<Parche> parches;
        std::vector<QRect> libres;
    };
    Tapado tapadoDe(std::size_t i) const;
    void hacerEncima(std::size_t i, Parche& parche, const ContextoPintura& contexto);
    void pintarZonasMovimiento(QPainter& pintor, std::size_t i, const QRect& rect, const ContextoPintura& c);

    PantallaDiagrama _pantalla;
    ContextoDiagrama _contexto;
    // Antes que los nodos: se suelta después de ellos.
    std::unique_ptr<AmbitoEscena> _ambito;
    std::vector<std::unique_ptr<NodoDiagrama>> _nodos;
    std::vector<bool> _vivo;
    std::vector<bool> _arriba;
    // Levantados por un gesto del editor (vacío en el visor).
    QSet<QString> _levantados;
    // Lo de la capa de fondo pintado durante el gesto desde las cachés de los nodos: al acabar se pinta
    // directo, como lo pintaría una escena nueva.
    QList<QRect> _baseDesdeCaches;
    std::vector<bool> _levantado;
    QHash<QString, AspectoNodo> _aspectos;
    std::vector<int> _encimaDeBase;
    // Por nodo de encima, si seguía en movimiento tras su última pintura.
    std::vector<bool> _animadoAntes;
    // Lo que se pinta sobre la capa de fondo, en el orden del documento: nodos enteros (los de
    // `_encimaDeBase`) y capas en movimiento de nodos que siguen en la capa de fondo.
    struct CapaEncima
    {
        int indice = 0;
        bool soloMovimiento = false;
    };
    std::vector<CapaEncima> _capasEncima;
    // Por nodo, en el dispositivo: sus zonas en movimiento, sus zonas pintadas (vacías: su rectángulo)
    // y, si su capa en movimiento va aparte, sus parches.
    std::vector<QRect> _rectsExactos;
    std::vector<QList<QRect>> _zonasMovimiento;
    std::vector<QList<QRect>> _zonasPintadas;
    // Por nodo con capa en movimiento aparte, los parches de sus zonas y los trozos que nada tapa (lo que
    // se pinta mientras no hay capa de fondo al día).
    std::vector<std::vector<Parche>> _parches;
    std::vector<std::vector<QRect>> _libres;
    // Lo que solo vive con el puntero y si ahora está despierto.
    std::vector<int> _despertables;
    std::vector<bool> _despierto;
    QList<QRect> _cambiados;
    std::vector<int> _conMovimiento;
    QList<QRect> _suciosMovimiento;
    std::vector<QRect> _rectsDispositivo;
    RejillaAciertos _rejilla;

    QSize _dispositivo;
    QTransform _base;
    QImage _capaBase;
    bool _baseValida = false;
    // Capa en construcción tras cambiar de escala y el nodo por el que va.
    QImage _baseNueva;
    std::size_t _siguienteBase = 0;
    QImage _baseVieja;
    QTransform _transformacionVieja;

    QList<QRect> _sucios;
    bool _todoSucio = true;
    NodoDiagrama* _encima = nullptr;
    NodoDiagrama* _pulsado = nullptr;
    LimitesPintados _limites;
    PresupuestoCaches _presupuesto;
    // Un nodo cambió de aspecto o de vida por su cuenta: en el próximo fotograma se reclasifica y se
    // rehace la capa de fondo.
    bool _reclasificar = false;
    std::function<void()> _alRepintar;
    QWidget* _anfitrion = nullptr;
    QTransform _haciaAnfitrion;
    std::optional<FaseAnimaciones> _fase;
    // La hora del último `avanzar`.
    qint64 _ultimoAvanceMs = -1;
};
