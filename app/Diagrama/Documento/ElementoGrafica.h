/*
 * Holds the settings of a chart, drawn either as lines or as a ring, in one class. The options of
 * both forms are stored side by side, so switching the form keeps those of the other. Getters only
 * read; changes go through Cambios and copyWith, which returns a new element and leaves this one
 * untouched.
 */
#pragma once

#include "ElementoDiagrama.h"
#include "EstadoCircular.h"
#include "EstiloTexto.h"
#include "SerieGrafica.h"

#include <chrono>

enum class RangoGraficaDiagrama
{
    unaHora,
    tresHoras,
    doceHoras,
    unDia,
    unaSemana,
    unMes
};
enum class FormaGrafica
{
    lineas,
    circular
};
enum class MedidaCircular
{
    arranques,
    tiempoMarcha
};
enum class RepartoCircular
{
    parametros,
    estados
};

QString etiquetaRangoGrafica(RangoGraficaDiagrama rango);
std::chrono::seconds duracionRangoGrafica(RangoGraficaDiagrama rango);
QString etiquetaMedidaCircular(MedidaCircular medida);

// Gráfica del histórico de uno o más valores: líneas en el tiempo o anillo que reparte el tiempo en
// marcha o los arranques.
class ElementoGrafica final : public ElementoDiagrama
{
public:
    // The text style starts from the base style for charts, not from EstiloTexto's own default, so
    // it is set here instead of beside the other defaults.
    ElementoGrafica() : _estiloTexto(EstiloTexto::baseDe(TipoElemento::grafica)) {}

    QString tipo() const override { return QStringLiteral("grafica"); }
    TipoElemento clase() const override { return TipoElemento::grafica; }

    // The reference points into this element and must not outlive it; copy the list to keep it
    // longer. Copying a QList is cheap, since the data is shared until one side writes.
    const QList<SerieGrafica>& series() const { return _series; }
    RangoGraficaDiagrama rango() const { return _rango; }
    bool area() const { return _area; }
    bool curva() const { return _curva; }
    bool mostrarLeyenda() const { return _mostrarLeyenda; }
    bool mostrarCuadricula() const { return _mostrarCuadricula; }
    bool mostrarEjes() const { return _mostrarEjes; }
    double grosorLinea() const { return _grosorLinea; }
    FormaGrafica forma() const { return _forma; }
    MedidaCircular medida() const { return _medida; }
    RepartoCircular reparto() const { return _reparto; }
    const QList<EstadoCircular>& estadosCircular() const { return _estadosCircular; }
    bool compararAnterior() const { return _compararAnterior; }
    bool semicirculo() const { return _semicirculo; }
    bool filtrosTiempo() const { return _filtrosTiempo; }
    bool barraTiempo() const { return _barraTiempo; }
    bool notas() const { return _notas; }
    const std::optional<QString>& iconoCentro() const { return _iconoCentro; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }

    // The split by states is kept even while the chart is drawn as lines, so both fields are
    // checked: lineas with estados gives false, and so does circular with parametros.
    bool porEstados() const
    {
        return _forma == FormaGrafica::circular && _reparto == RepartoCircular::estados;
    }

    // An empty optional means no change, which differs from a value that happens to be false or
    // empty: area = false switches the area off, and an empty list in series leaves the chart
    // without series.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QList<SerieGrafica>> series{};
        std::optional<RangoGraficaDiagrama> rango{};
        std::optional<bool> area{}, curva{}, mostrarLeyenda{}, mostrarCuadricula{}, mostrarEjes{};
        std::optional<double> grosorLinea{};
        std::optional<FormaGrafica> forma{};
        std::optional<MedidaCircular> medida{};
        std::optional<RepartoCircular> reparto{};
        std::optional<QList<EstadoCircular>> estadosCircular{};
        std::optional<bool> compararAnterior{}, semicirculo{}, filtrosTiempo{}, barraTiempo{}, notas{};
        std::optional<QString> iconoCentro{};
        std::optional<EstiloTexto> estiloTexto{};
        // The icon is optional in the element too, so an empty change cannot stand for no icon;
        // this flag does.
        bool quitarIconoCentro = false;
    };
    std::shared_ptr<const ElementoGrafica> copyWith(const Cambios& c) const;

protected:
    // Changes the shared fields while the result is still a full chart with its own settings
    // carried over.
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QList<SerieGrafica> _series;
    RangoGraficaDiagrama _rango = RangoGraficaDiagrama::unDia;
    bool _area = true;
    bool _curva = true;
    bool _mostrarLeyenda = true;
    bool _mostrarCuadricula = true;
    bool _mostrarEjes = true;
    double _grosorLinea = 4.0;
    FormaGrafica _forma = FormaGrafica::lineas;
    MedidaCircular _medida = MedidaCircular::arranques;
    RepartoCircular _reparto = RepartoCircular::parametros;
    QList<EstadoCircular> _estadosCircular;
    bool _compararAnterior = false;
    bool _semicirculo = false;
    bool _filtrosTiempo = false;
    bool _barraTiempo = false;
    bool _notas = false;
    std::optional<QString> _iconoCentro;
    EstiloTexto _estiloTexto;
};
