#pragma once

#include "NodoDiagrama.h"

#include "Diagrama/Documento/IconoAsignado.h"
#include "Diagrama/Iconos/EstadoIconoAnimado.h"

#include <QRgb>

#include <optional>

class RegistroIconos;

// Vista viva de una variante de icono: con `tamano`, un cuadrado de ese lado centrado; sin él, el
// mayor cuadrado centrado en su caja. Avanza con los fotogramas del lienzo de su vista (a lo sumo uno
// cada 13 ms) mientras la variante se anima o dura un morfo, y pinta la mezcla de variantes.
class IconoVivo final : public NodoDiagrama
{
public:
    struct Entrada
    {
        PunteroVariante variante;
        // Quieta: sin reloj ni morfo (miniaturas, capturas).
        bool quieta = false;
        std::optional<double> tamano;
        std::optional<QString> icono;
        std::optional<QRgb> color;
    };

    IconoVivo(Entrada entrada, qint64 ahoraMs);

    void fijar(Entrada entrada, qint64 ahoraMs);
    const Entrada& entrada() const { return _entrada; }
    const EstadoIconoAnimado& estado() const { return _estado; }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    // Relee el ambiente (reducir movimiento).
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override;
    // Mientras corre su reloj se repinta en cada fotograma; los pasos de menos de 13 ms no cambian
    // su tiempo.
    bool animado(qint64) const override { return _estado.corriendo(); }
    QString claseVista() const override { return QStringLiteral("iconoVivo"); }

private:
    QRectF cuadrado() const;

    Entrada _entrada;
    EstadoIconoAnimado _estado;
};

// Vista de un icono asignado a un elemento: elige la variante del valor vivo en el registro de
// iconos y la muestra con `IconoVivo`; con un id desconocido es una caja vacía. Se rehace cuando el
// registro cambia (una definición que no cambió conserva su objeto y no empieza ningún morfo).
class IconoAsignadoWidget final : public NodoDiagrama
{
public:
    IconoAsignadoWidget(IconoAsignado icono, std::optional<double> valor, std::optional<double> tamano,
                        bool quieta, qint64 ahoraMs, const RegistroIconos* registro = nullptr);

    // Otra asignación o valor; verdadero si cambia lo que se ve.
    bool fijar(IconoAsignado icono, std::optional<double> valor, qint64 ahoraMs);
    // Nula sin variante.
    IconoVivo* vista() const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    QString claseVista() const override { return QStringLiteral("iconoAsignado"); }

private:
    bool reconstruir(qint64 ahoraMs);
    const RegistroIconos& registro() const;

    IconoAsignado _icono;
    std::optional<double> _valor;
    std::optional<double> _tamano;
    bool _quieta;
    const RegistroIconos* _registro;
};
