#include "NormalizarBusqueda.h"

namespace {

// Letras latinas que la descomposición deja enteras (ya en minúscula) y su forma llana.
QStringView sinDescomponer(char16_t c)
{
    switch (c) {
    case u'ø':
        return u"o";
    case u'æ':
        return u"ae";
    case u'œ':
        return u"oe";
    case u'ß':
    case u'ẞ':
        return u"ss";
    case u'đ':
    case u'ð':
        return u"d";
    case u'ħ':
        return u"h";
    case u'ı':
        return u"i";
    case u'ł':
        return u"l";
    case u'ŧ':
        return u"t";
    case u'þ':
        return u"th";
    case u'ƀ':
        return u"b";
    case u'ƈ':
        return u"c";
    case u'ɨ':
        return u"i";
    case u'ŋ':
        return u"n";
    case u'ĸ':
        return u"k";
    case u'ſ':
        return u"s";
    default:
        return {};
    }
}

bool marcaCombinante(char16_t c)
{
    return c >= 0x0300 && c <= 0x036F;
}

} // namespace

namespace BusquedaEditor {

QString _normalizar(QStringView texto)
{
    // Minúsculas antes y después de descomponer: la compatibilidad convierte letras en círculo o de ancho
    // completo en su letra llana, que puede ser mayúscula (Ⓐ da A).
    const QString descompuesto =
        texto.toString().toLower().normalized(QString::NormalizationForm_KD).toLower();
    QString resultado;
    resultado.reserve(descompuesto.size());
    for (const QChar c : descompuesto) {
        const char16_t u = c.unicode();
        if (marcaCombinante(u))
            continue;
        if (const QStringView llana = sinDescomponer(u); !llana.isEmpty()) {
            resultado += llana;
            continue;
        }
        resultado += c;
    }
    // Lo que no era latino y se descompuso vuelve a su forma compuesta.
    return resultado.normalized(QString::NormalizationForm_C);
}

} // namespace BusquedaEditor
