#pragma once

#include "ControladorHojas.h"
#include "DeslizarHojas.h"
#include "EstadoContenedores.h"
#include "VelocidadPuntero.h"

#include "Diagrama/Escena/AmbitoEscena.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContenedorRedondo;
class EscenaDiagrama;
class TiraPestanas;
class VivoEnContenedor;

// Los contenedores vivos de una pantalla pintada: crea el estado compartido (`EstadoContenedores`) al
// construirse la escena y lo suelta con ella; decide la hoja que se ve de cada contenedor con el
// controlador de hojas del visor (sin él, la primera visible), pone las vistas de anillo y de fondo,
// las tiras de pestañas y lo que envuelve a los elementos de los huecos, da los pasos del reloj a los
// anillos y reparte los gestos: arrastrar un anillo (o un elemento que lo sigue) y deslizar entre hojas
// con el dedo o el lápiz. `vivo` (solo en el visor) enciende giros, arrastres y efectos al pasar.
class AmbitoContenedores final : public AmbitoEscena
{
public:
    // Holgura del arrastre de un anillo: con el ratón y con el dedo, en píxeles lógicos.
    static constexpr double holguraRaton = 2;
    static constexpr double holguraTactil = 36;

    AmbitoContenedores(EscenaDiagrama& escena, QPointer<ControladorHojas> hojas);
    ~AmbitoContenedores() override;

    // La función que el contexto da a la escena; `hojas` puede ser nulo.
    static std::function<std::unique_ptr<AmbitoEscena>(EscenaDiagrama&)>
    fabrica(QPointer<ControladorHojas> hojas);
    // El de esa escena, o nulo.
    static AmbitoContenedores* de(const EscenaDiagrama& escena);

    EstadoContenedores& estado() { return _estado; }
    bool vivo() const { return _vivo; }
    // Hoja que se muestra ahora de ese contenedor (0 si no tiene hojas).
    int mostrada(const QString& contenedor) const;
    ContenedorRedondo* anillo(const QString& contenedor) const;

    int hojaMostrada(const std::shared_ptr<const ElementoContenedor>& contenedor,
                     const QList<int>& visibles) override;
    std::unique_ptr<NodoDiagrama> vistaContenedor(const std::shared_ptr<const ElementoContenedor>& c,
                                                  qint64 ahoraMs) override;
    std::unique_ptr<NodoDiagrama> tira(const std::shared_ptr<const ElementoContenedor>& c,
                                       const QList<int>& visibles, int mostrada) override;
    void enHueco(ElementoDiagramaWidget& nodo, const std::shared_ptr<const ElementoContenedor>& c,
                 qint64 ahoraMs) override;
    void valoresCambiados(qint64 ahoraMs) override;
    void avanzar(qint64 ahoraMs) override;
    bool enMovimiento(qint64 ahoraMs) const override;
    bool puntero(const PunteroEscena& evento) override;

private:
    struct ConHojas
    {
        std::shared_ptr<const ElementoContenedor> contenedor;
        QList<int> visibles;
        int mostrada = 0;
        TiraPestanas* tira = nullptr;
        // Los elementos de sus huecos y la hoja de cada uno.
        std::vector<std::pair<VivoEnContenedor*, int>> elementos;
    };
    struct GiroEnCurso
    {
        ControlGiro* control = nullptr;
        QPointF centro;
        QPointF inicio;
        QPointF ultima;
        bool empezado = false;
        bool tactil = false;
        VelocidadPuntero velocidad;
    };
    struct DeslizarEnCurso
    {
        QString contenedor;
        DeslizarHojas detector;
        double extension = 0;
        VelocidadPuntero velocidad;
    };

    int elegirMostrada(const ConHojas& c) const;
    // Tras otra hoja mostrada o visibles: anima los elementos y mueve la tira.
    void aplicar(ConHojas& c, qint64 ahoraMs);
    void hojasCambiaron();
    qint64 ahora() const;
    void empezarGestos(const PunteroEscena& e);

    EscenaDiagrama& _escena;
    QPointer<ControladorHojas> _hojas;
    bool _vivo;
    EstadoContenedores _estado;
    QHash<QString, ConHojas> _conHojas;
    std::vector<ContenedorRedondo*> _anillos;
    std::optional<GiroEnCurso> _giro;
    std::optional<DeslizarEnCurso> _deslizar;
    QObject _escucha;
};
