// Textos de la red (los SVG con partes vinculadas) tal como los decodifica la caché de medios, con el
// tipo de contenido que declaró la respuesta: la primera línea de la entrada es ese tipo, el resto el
// cuerpo. Nada rompe la decodificación; sin charset en la respuesta, el texto dice lo mismo que el XML
// leído de sus propios bytes (la marca de orden de bytes, la forma del "<" inicial y la declaración de
// codificación mandan); y un cuerpo UTF-8 válido sin otra codificación declarada se lee tal cual.
#include "ApoyoFuzz.h"

#include "Plataforma/Medios/CacheMedios.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace FuzzTextoMediosInterno {

// Las piezas del XML hasta el final o el primer error; nada si hubo error.
std::optional<QStringList> piezas(QXmlStreamReader& xml)
{
    QStringList r;
    while (!xml.atEnd()) {
        const auto tipo = xml.readNext();
        if (tipo == QXmlStreamReader::StartDocument)
            continue;
        QString pieza =
            QString::number(int(tipo)) + u'|' + xml.name().toString() + u'|' + xml.text().toString();
        for (const auto& a : xml.attributes())
            pieza += u'|' + a.qualifiedName().toString() + u'=' + a.value().toString();
        r << pieza;
    }
    if (xml.hasError())
        return std::nullopt;
    return r;
}

bool conMarca(const QByteArray& b)
{
    return b.startsWith("\xEF\xBB\xBF") || b.startsWith("\xFE\xFF") || b.startsWith("\xFF\xFE");
}

} // namespace FuzzTextoMediosInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace FuzzTextoMediosInterno;
    const QByteArray entrada(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    const qsizetype salto = entrada.indexOf('\n');
    if (salto < 0)
        return 0;
    const QByteArray tipo = entrada.left(salto);
    const QByteArray cuerpo = entrada.mid(salto + 1);
    const QString texto = CacheMedios::decodificarTexto(cuerpo, tipo);
    if (tipo.toLower().contains("charset="))
        return 0;

    QXmlStreamReader deBytes(cuerpo);
    const auto esperadas = piezas(deBytes);
    // Con bytes que no son de su codificación (un sustituto UTF-16 suelto) el texto lleva U+FFFD o el
    // sustituto suelto y el lector de XML sobre los bytes hace otra cosa: ahí solo vale que nada rompa.
    if (esperadas && texto.isValidUtf16() && !texto.contains(QChar::ReplacementCharacter)) {
        QXmlStreamReader deTexto(texto);
        FUZZ_COMPROBAR(piezas(deTexto) == esperadas);
    }

    QXmlStreamReader declaracion(cuerpo);
    declaracion.readNext();
    // Sin NUL: un "<" en UTF-16 o UTF-32 los lleva.
    if (declaracion.documentEncoding().isEmpty() && !conMarca(cuerpo) && !cuerpo.contains('\0')) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString comoUtf8 = utf8(cuerpo);
        if (!utf8.hasError())
            FUZZ_COMPROBAR(texto == comoUtf8);
    }
    return 0;
}
