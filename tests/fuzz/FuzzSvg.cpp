// SVG descargados por URL con partes vinculadas: ningún texto rompe la lectura; lo reescrito vuelve a
// ser admisible, conserva sus partes y una segunda pasada no lo cambia.
#include "ApoyoFuzz.h"

#include "Diagrama/Escena/VinculosSvg.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    const QString texto = QString::fromUtf8(bytes);
    (void)svgAdmisible(bytes);
    const QList<ParteSvg> partes = partesDeSvg(texto);
    if (!svgAdmisible(texto)) {
        FUZZ_COMPROBAR(partes.isEmpty());
        return 0;
    }
    // Un vínculo de color que siempre se cumple en cada parte, y uno de texto en la primera de texto.
    QList<VinculoSvg> vinculos;
    const auto fuente = ReferenciaParametro::deCalculado(QStringLiteral("f"));
    for (const ParteSvg& p : partes)
        vinculos.append(VinculoSvg(p.id).copyWith(
            {.fuente = fuente,
             .reglas = QList<ReglaVinculoSvg>{
                 ReglaVinculoSvg(OperadorRegla::mayor, Numero::entero(0), std::nullopt, 0xFF43A047)}}));
    const FuncionValorSvg valor = [](const ReferenciaParametro&) -> std::optional<double> { return 1.0; };
    const QString una = aplicarVinculosSvg(texto, vinculos, {}, valor);
    FUZZ_COMPROBAR(svgAdmisible(una));
    FUZZ_COMPROBAR(partesDeSvg(una) == partes);
    FUZZ_COMPROBAR(aplicarVinculosSvg(una, vinculos, {}, valor) == una);
    return 0;
}
