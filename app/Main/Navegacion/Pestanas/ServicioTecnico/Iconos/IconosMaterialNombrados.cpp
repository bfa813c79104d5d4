/*
 * Turns the static icon table into ready-made entries, finds an icon from a saved code, and
 * searches the words of each row. The entry list and the code map are built on first use and then
 * stay unchanged, so the spans handed out remain valid. List position i matches table row i, and
 * the search relies on that: it matches words against the rows and returns positions that are then
 * used on the list.
 */
#include "IconosMaterialNombrados.h"

#include "TablaIconosNombrados.h"

#include <QHash>

#include <charconv>

namespace IconosMaterialNombradosInterno {

// Each entry gets a view of its words, not a copy: a row with primera 10 and cuantas 3 sees words
// 10, 11 and 12. Skipping or reordering rows here would break the indices that indicesDe()
// returns.
std::vector<IconoNombrado> construirLista()
{
    const auto filas = TablaIconosNombrados::filas();
    const auto palabras = TablaIconosNombrados::palabras();
    std::vector<IconoNombrado> lista;
    lista.reserve(filas.size());
    for (const auto& fila : filas) {
        const auto variante =
            fila.contorno ? IconoMaterial::Variante::contorno : IconoMaterial::Variante::redondeada;
        lista.push_back(
            {IconoMaterial(fila.glifo, variante), fila.nombre, palabras.subspan(fila.primera, fila.cuantas)});
    }
    return lista;
}

const std::vector<IconoNombrado>& lista()
{
    static const std::vector<IconoNombrado> entradas = construirLista();
    return entradas;
}

// Código guardado → icono; si dos entradas dieran el mismo, queda la primera.
const QHash<qint64, IconoMaterial>& porCodigo()
{
    // Building the map calls lista(), so the list is built first; both function-local statics are
    // initialised once even with several threads.
    static const QHash<qint64, IconoMaterial> mapa = [] {
        QHash<qint64, IconoMaterial> m;
        m.reserve(static_cast<qsizetype>(lista().size()));
        for (const auto& entrada : lista())
            if (!m.contains(entrada.codigo()))
                m.insert(entrada.codigo(), entrada.icono);
        return m;
    }();
    return mapa;
}

} // namespace IconosMaterialNombradosInterno

std::span<const IconoNombrado> IconosMaterialNombrados::iconos()
{
    return IconosMaterialNombradosInterno::lista();
}

// indice must lie between 0 and the number of rows minus one, since a span does not check its
// index.
std::span<const std::string_view> IconosMaterialNombrados::normalizadas(int indice)
{
    const auto& fila = TablaIconosNombrados::filas()[static_cast<std::size_t>(indice)];
    return TablaIconosNombrados::normalizadas().subspan(fila.primera, fila.cuantas);
}

// Accepts the text only if every character is used: "0x1F" gives 31 and "-12" gives -12, while
// "12a", " 5" and "-0x10" give nothing, the last because a sign selects base 10 and reading stops
// at the x. A value too large for qint64 also gives nothing.
std::optional<qint64> IconosMaterialNombrados::leerLiteral(std::string_view texto)
{
    int base = 10;
    bool negativo = false;
    if (texto.size() > 2 && texto[0] == '0' && (texto[1] == 'x' || texto[1] == 'X')) {
        base = 16;
        texto.remove_prefix(2);
    } else if (!texto.empty() && (texto[0] == '+' || texto[0] == '-')) {
        negativo = texto[0] == '-';
        texto.remove_prefix(1);
    }
    if (texto.empty())
        return std::nullopt;
    qint64 valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor, base);
    // from_chars lee su propio signo: tras quitar el nuestro solo quedan cifras.
    if (error != std::errc() || fin != texto.data() + texto.size() || texto[0] == '-' || texto[0] == '+')
        return std::nullopt;
    return negativo ? -valor : valor;
}

std::optional<IconoMaterial> IconosMaterialNombrados::porCodigo(qint64 codigo)
{
    const auto& mapa = IconosMaterialNombradosInterno::porCodigo();
    const auto it = mapa.constFind(codigo);
    if (it == mapa.cend())
        return std::nullopt;
    return *it;
}

std::optional<IconoMaterial> IconosMaterialNombrados::porCodigo(const nlohmann::ordered_json& valor)
{
    if (valor.is_null() || valor.is_discarded())
        return std::nullopt;
    // nlohmann holds non-negative parsed integers as unsigned. One above the qint64 maximum is
    // lowered to that maximum, as a plain cast would turn it negative.
    if (valor.is_number_integer())
        return porCodigo(valor.is_number_unsigned()
                             ? static_cast<qint64>(std::min<std::uint64_t>(
                                   valor.get<std::uint64_t>(), std::numeric_limits<qint64>::max()))
                             : valor.get<qint64>());
    // Lo demás, por su texto: un texto tal cual; un real, un booleano, una lista… por su forma JSON, que
    // nunca es un literal entero.
    const std::string texto = valor.is_string() ? valor.get<std::string>() : valor.dump();
    const auto codigo = leerLiteral(texto);
    return codigo ? porCodigo(*codigo) : std::nullopt;
}

QString IconosMaterialNombrados::_normalizar(const QString& texto)
{
    // Lowercasing first means that the cases below only need the small letters: " Cámara " becomes
    // "camara".
    QString s = texto.toLower();
    for (QChar& c : s) {
        switch (c.unicode()) {
        case u'á':
            c = u'a';
            break;
        case u'é':
            c = u'e';
            break;
        case u'í':
            c = u'i';
            break;
        case u'ó':
            c = u'o';
            break;
        case u'ú':
        case u'ü':
            c = u'u';
            break;
        case u'ñ':
            c = u'n';
            break;
        default:
            break;
        }
    }
    return s.trimmed();
}

std::vector<int> IconosMaterialNombrados::indicesDe(const QString& consulta)
{
    const QByteArray q = _normalizar(consulta).toUtf8();
    const auto filas = TablaIconosNombrados::filas();
    std::vector<int> indices;
    indices.reserve(filas.size());
    if (q.isEmpty()) {
        for (int i = 0; i < static_cast<int>(filas.size()); ++i)
            indices.push_back(i);
        return indices;
    }
    // The view points into the buffer of q, so q has to outlive the loop. A match may fall
    // anywhere in the word: "mar" finds "camara".
    const std::string_view buscada(q.constData(), static_cast<std::size_t>(q.size()));
    const auto normalizadas = TablaIconosNombrados::normalizadas();
    for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
        const auto& fila = filas[static_cast<std::size_t>(i)];
        for (std::size_t p = fila.primera; p < std::size_t{fila.primera} + fila.cuantas; ++p) {
            if (normalizadas[p].find(buscada) != std::string_view::npos) {
                // One matching word is enough; leaving the inner loop after it keeps a row from
                // appearing twice.
                indices.push_back(i);
                break;
            }
        }
    }
    return indices;
}

QList<IconoMaterial> IconosMaterialNombrados::buscar(const QString& consulta)
{
    const auto& entradas = IconosMaterialNombradosInterno::lista();
    QList<IconoMaterial> iconos;
    const auto indices = indicesDe(consulta);
    iconos.reserve(static_cast<qsizetype>(indices.size()));
    for (const int i : indices)
        iconos.append(entradas[static_cast<std::size_t>(i)].icono);
    return iconos;
}
