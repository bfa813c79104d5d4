/*
 * Turns live values into drawing decisions for a diagram: whether a pipe flows, which way, in what
 * colour and how fast, plus the reference, unit text and font of its labels. The pipe functions
 * read their number through one helper, `de`, which gives nothing when there is no source, no
 * query or no reading, and each caller deals with that case. The only state kept between calls is
 * the font cache.
 */
#include "ValoresElemento.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QHash>

#include <cmath>

ReferenciaParametro referenciaDeParametro(const ElementoParametro& elemento)
{
    if (elemento.calculadoId())
        return ReferenciaParametro::deCalculado(*elemento.calculadoId(), elemento.nombre());
    return ReferenciaParametro::deParametro(elemento.controlUuid(), elemento.parametroId(), elemento.nombre(),
                                            elemento.equipo());
}

QString conUnidadGuardada(const ElementoParametro& elemento, const QString& texto)
{
    if (elemento.calculadoId() || !elemento.mostrarUnidad() || elemento.unidad().isEmpty())
        return texto;
    // The space belongs to the suffix: with unit "bar", "12" becomes "12 bar" and "12 bar" stays
    // as it is.
    const QString sufijo = u' ' + elemento.unidad();
    return texto.endsWith(sufijo) ? texto : texto + sufijo;
}

namespace ValoresElementoInterno {

std::optional<double> de(const std::optional<ReferenciaParametro>& referencia, const ConsultaValor& valor)
{
    if (!referencia || !valor)
        return std::nullopt;
    return valor(*referencia);
}

} // namespace ValoresElementoInterno

bool tuberiaFluye(const ElementoTuberia& tuberia, const ConsultaValor& valor)
{
    switch (tuberia.flujo()) {
    case FlujoTuberia::siempre:
        return true;
    case FlujoTuberia::nunca:
        return false;
    case FlujoTuberia::segunParametro:
        break;
    }
    const auto v = ValoresElementoInterno::de(tuberia.fuenteFlujo(), valor);
    // No reading means no flow. The sign does not count: −5 flows, while 0.001 itself does not.
    return v && std::abs(*v) > 0.001;
}

bool tuberiaAlReves(const ElementoTuberia& tuberia, const ConsultaValor& valor)
{
    bool condicion = false;
    if (tuberia.alRevesSi()) {
        const auto v = ValoresElementoInterno::de(tuberia.alRevesSi()->fuente(), valor);
        condicion = tuberia.alRevesSi()->cumple(v);
    }
    // Works as an exclusive or: a condition that holds on a pipe already inverted puts it back in
    // its forward direction.
    return condicion != tuberia.invertir();
}

QRgb colorFluidoTuberia(const ElementoTuberia& tuberia, const ConsultaValor& valor)
{
    const auto v = ValoresElementoInterno::de(tuberia.fuenteColor(), valor);
    return v ? tuberia.escalaColor().color(*v) : tuberia.colorFluido();
}

double factorVelocidadTuberia(const ElementoTuberia& tuberia, const ConsultaValor& valor)
{
    const auto v = ValoresElementoInterno::de(tuberia.fuenteVelocidad(), valor);
    // Without a reading the pipe runs at normal speed; the test for zero also protects the
    // division below.
    if (!v || tuberia.valorVelocidadMax() == 0)
        return 1;
    // With a maximum of 50, 25 gives 0.5, −10 gives −0.2, 150 is cut to 2, and 0.5 gives 0.01,
    // which the next line turns into 0.
    const double f = std::clamp(*v / tuberia.valorVelocidadMax(), -2.0, 2.0);
    return std::abs(f) < 0.02 ? 0 : f;
}

EstiloTextoPintado estiloTextoDiagrama(const EstiloTexto& estilo)
{
    const QString familia = estilo.fuente() && !estilo.fuente()->isEmpty()
                                ? *estilo.fuente()
                                : QString::fromUtf16(Fuentes::familiaRoboto);
    // Los tipos de letra se recuerdan: repintar una etiqueta no los vuelve a hacer (solo hilo de la
    // interfaz). Clave: familia y tamaño en milésimas con negrita y cursiva en los dos bits bajos.
    static QHash<std::pair<QString, qint64>, QFont> fuentes;
    // Size 12.5 in bold italic gives 12500 * 4 + 2 + 1 = 50003; the factor 4 leaves the two low
    // bits free for the flags.
    const std::pair<QString, qint64> clave{familia, std::llround(estilo.tamano() * 1000) * 4 +
                                                        qint64{estilo.negrita()} * 2 +
                                                        qint64{estilo.cursiva()}};
    auto it = fuentes.find(clave);
    if (it == fuentes.end())
        it = fuentes.insert(clave, Fuentes::fuente(familia, std::max(1.0, estilo.tamano()),
                                                   estilo.negrita() ? QFont::Bold : QFont::Normal,
                                                   estilo.cursiva()));
    EstiloTextoPintado r;
    r.fuente = *it;
    r.color = QColor::fromRgba(estilo.color());
    r.altoLinea = 1.2 * estilo.tamano();
    return r;
}
