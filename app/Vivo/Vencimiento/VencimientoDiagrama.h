#pragma once

#include "app_export.h"

#include "ModeloVencimiento.h"

#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/NodoDiagrama.h"

#include <QDateTime>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class PlanificacionEnlace;
class Temporizador;

// El elemento de vencimiento en la escena: los plazos de la ficha de la instalación del enlace (la de la
// planificación del visor que lo rodea) como tarjeta, anillo, cuenta atrás o una línea. Sin planificación
// alrededor, o con `muestra` (las vistas previas del selector de aspecto), la instalación de ejemplo.
// Redibuja cada 30 s, o cada segundo en la cuenta atrás; solo el latido del icono de un plazo vencido y las
// cifras que cambian en la cuenta atrás se mueven entre ticks.
class APP_EXPORT VencimientoDiagrama final : public NodoDiagrama
{
public:
    VencimientoDiagrama(std::shared_ptr<const ElementoVencimiento> elemento, bool muestra);
    ~VencimientoDiagrama() override;

    // La de la fila del tipo en la escena: busca la planificación al pintarse.
    static std::unique_ptr<NodoDiagrama> deEscena(const PunteroElemento& elemento,
                                                  const ContextoDiagrama& contexto);

    // La vista previa de un aspecto en el selector de aspecto: una copia del registro con ese aspecto y, si
    // muestra los dos plazos, solo el mantenimiento (una ficha por tarjeta), siempre con la muestra.
    static std::unique_ptr<VencimientoDiagrama> vistaPrevia(const ElementoVencimiento& elemento,
                                                            AspectoVencimiento aspecto);

    const ElementoVencimiento& elemento() const { return *_elemento; }
    // Otro registro: con otro aspecto, el tick vuelve a empezar con su periodo; si no, solo redibuja.
    void fijarElemento(std::shared_ptr<const ElementoVencimiento> elemento);
    // Toma la planificación de la vista que lo rodea (nula: ninguna); la asegura y escucha sus avisos.
    void fijarPlanificacion(PlanificacionEnlace* planificacion);

    // 1 s en la cuenta atrás, 30 s en los demás aspectos.
    std::chrono::milliseconds periodoTick() const;
    bool tickActivo() const;
    // El instante de los plazos: el del reloj del proyecto en el primer uso y en cada tick.
    QDateTime ahora() const;
    // Los plazos que muestra ahora; vacío mientras espera la ficha.
    QList<Vencimiento> vencimientos() const;
    // Espera la primera lectura (carga) o falló sin ficha.
    bool cargando() const;
    bool sinFicha() const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return true; }
    bool animado(qint64 ahoraMs) const override;
    // El latido de los iconos vencidos y las casillas de la cuenta atrás: lo único que se pinta en cada
    // fotograma; lo demás espera al tick.
    QList<QRectF> zonasMovimiento() const override;
    bool avanzarMovimiento(qint64 ahoraMs) override;
    void pintarMovimiento(QPainter& pintor, const ContextoPintura& contexto) override;
    QString claseVista() const override { return QStringLiteral("vencimiento"); }

    // Lo que se mueve una cifra de la cuenta atrás y el latido, lo que tardan los colores del chip en
    // pasar a los de otra fase y el fundido entre la carga y el fallo: en ms.
    static constexpr qint64 msEntradaCifra = 280;
    static constexpr qint64 msLatido = 1400;
    static constexpr qint64 msColorChip = 300;
    static constexpr qint64 msFundidoEspera = 250;

private:
    struct Transicion
    {
        double desde = 0;
        double hasta = 0;
        qint64 inicioMs = -1;
        double en(qint64 ahoraMs, qint64 duracionMs) const;
    };
    struct Cifra
    {
        int anterior = -1;
        int actual = -1;
        qint64 cambioMs = -1;
    };
    struct ColorChip
    {
        QColor desde;
        QColor hasta;
        qint64 inicioMs = -1;
        QColor en(qint64 ahoraMs) const;
    };
    // La espera sin ficha: la carga o el fallo, y la que se funde con ella al cambiar.
    enum class Espera
    {
        ninguna,
        carga,
        fallo
    };
    struct FundidoEspera
    {
        Espera actual = Espera::ninguna;
        Espera anterior = Espera::ninguna;
        qint64 cambioMs = -1;
    };
    friend struct PintorVencimiento;

    // Qué pinta una pasada: todo, lo quieto (sin lo que se mueve en las zonas dadas a la escena) o solo
    // lo que se mueve.
    enum class Capa
    {
        todo,
        quieta,
        movil
    };
    void _pintar(QPainter& pintor, const ContextoPintura& contexto, Capa capa);
    std::optional<Tarjeta> _ficha() const;
    void _reiniciarTick();
    void _tick();

    std::shared_ptr<const ElementoVencimiento> _elemento;
    bool _muestra;
    mutable std::optional<QDateTime> _ahora;
    QPointer<PlanificacionEnlace> _planificacion;
    std::unique_ptr<QObject> _vigia;
    Temporizador* _temporizador = nullptr;
    std::function<void()> _repintar;
    bool _quieto = false;
    // Estado de las animaciones, por plazo (0 garantía, 1 mantenimiento) y casilla.
    std::map<int, Transicion> _barras;
    std::map<int, Cifra> _cifras;
    std::map<int, ColorChip> _chips;
    FundidoEspera _espera;
    bool _conLatido = false;
    // Las zonas que se dieron a la escena (coordenadas propias), y las que la última pasada encontró.
    mutable QList<QRectF> _zonasDadas;
    QList<QRectF> _zonasVistas;
};
