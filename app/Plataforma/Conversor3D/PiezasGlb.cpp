#include "PiezasGlb.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <cstring>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace Conversor3D {

namespace {

constexpr int cabeceraGlb = 20;
constexpr int profundidadMaxima = 64;
constexpr int nivelesMaximos = 12;
constexpr int nombresPorNivel = 4;
constexpr int piezasRecomendadas = 120;

quint32 u32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

QList<NivelPiezas> leerArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = archivo.read(cabeceraGlb);
    if (bytes.size() < cabeceraGlb)
        return {};
    const quint32 largo = u32(bytes.constData() + 12);
    if (largo > maxJsonGlb)
        return {};
    bytes += archivo.read(largo);
    const auto json = leerJsonGlb(bytes);
    return json ? nivelesPiezasGlb(*json) : QList<NivelPiezas>{};
}

// El recorrido de un árbol de nodos de glTF, que puede venir mal formado (índices fuera, ciclos).
class Arbol
{
public:
    explicit Arbol(const nlohmann::ordered_json& nodos) : _nodos(nodos), _memo(nodos.size(), Memo::sinJuzgar)
    {}

    bool tieneMalla(std::int64_t indice, int profundidad)
    {
        if (!valido(indice) || profundidad > profundidadMaxima)
            return false;
        auto& memo = _memo[std::size_t(indice)];
        if (memo != Memo::sinJuzgar)
            return memo == Memo::si;
        // Mientras se juzga cuenta como sin malla: un ciclo que vuelve a él no lo recorre otra vez.
        memo = Memo::no;
        bool si = mallaPropia(indice);
        if (!si) {
            for (const auto h : hijosDe(indice)) {
                if (tieneMalla(h, profundidad + 1)) {
                    si = true;
                    break;
                }
            }
        }
        _memo[std::size_t(indice)] = si ? Memo::si : Memo::no;
        return si;
    }

    bool mallaPropia(std::int64_t indice) const
    {
        if (!valido(indice))
            return false;
        const auto& nodo = _nodos[std::size_t(indice)];
        if (!nodo.is_object())
            return false;
        const auto malla = nodo.find("mesh");
        return malla != nodo.end() && malla->is_number_integer();
    }

    std::vector<std::int64_t> hijosDe(std::int64_t indice) const
    {
        std::vector<std::int64_t> hijos;
        if (!valido(indice))
            return hijos;
        const auto& nodo = _nodos[std::size_t(indice)];
        if (!nodo.is_object())
            return hijos;
        const auto lista = nodo.find("children");
        if (lista == nodo.end() || !lista->is_array())
            return hijos;
        for (const auto& h : *lista) {
            if (h.is_number_integer())
                hijos.push_back(h.get<std::int64_t>());
        }
        return hijos;
    }

    QString nombreDe(std::int64_t indice) const
    {
        if (valido(indice)) {
            const auto& nodo = _nodos[std::size_t(indice)];
            if (nodo.is_object()) {
                const auto nombre = nodo.find("name");
                if (nombre != nodo.end() && nombre->is_string()) {
                    const auto& s = nombre->get_ref<const std::string&>();
                    const QString limpio = QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed();
                    if (!limpio.isEmpty())
                        return limpio;
                }
            }
        }
        return u"Nodo "_s + QString::number(indice);
    }

private:
    enum class Memo : unsigned char
    {
        sinJuzgar,
        no,
        si
    };

    bool valido(std::int64_t indice) const { return indice >= 0 && std::uint64_t(indice) < _nodos.size(); }

    const nlohmann::ordered_json& _nodos;
    std::vector<Memo> _memo;
};

} // namespace

QCoro::Task<QList<NivelPiezas>> nivelesPiezasArchivo(QString ruta)
{
    // Hasta 64 MiB de JSON: fuera del hilo de la interfaz.
    co_return co_await QtConcurrent::run(&leerArchivo, ruta);
}

std::optional<nlohmann::ordered_json> leerJsonGlb(const QByteArray& bytes)
{
    if (bytes.size() < cabeceraGlb)
        return std::nullopt;
    const char* d = bytes.constData();
    if (std::memcmp(d, "glTF", 4) != 0 || std::memcmp(d + 16, "JSON", 4) != 0)
        return std::nullopt;
    const quint64 largo = u32(d + 12);
    if (quint64(bytes.size()) < cabeceraGlb + largo)
        return std::nullopt;
    const char* inicio = d + cabeceraGlb;
    // Texto UTF-8 que no lo es, o JSON que no es un objeto: nada.
    // Con los límites de todo JSON de fuera: un trozo muy anidado agotaría la pila al leerlo o al copiarlo.
    auto json = LecturaJson::leerEntrada(inicio, std::size_t(largo));
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

QList<NivelPiezas> nivelesPiezasGlb(const nlohmann::ordered_json& json)
{
    if (!json.is_object())
        return {};
    const auto nodos = json.find("nodes");
    const auto escenas = json.find("scenes");
    if (nodos == json.end() || !nodos->is_array() || escenas == json.end() || !escenas->is_array() ||
        escenas->empty())
        return {};
    std::int64_t posicion = 0;
    if (const auto escena = json.find("scene"); escena != json.end() && escena->is_number_integer())
        posicion = escena->get<std::int64_t>();
    if (posicion < 0 || std::uint64_t(posicion) >= escenas->size())
        return {};
    const auto& escena = (*escenas)[std::size_t(posicion)];

    Arbol arbol(*nodos);
    std::vector<std::int64_t> actuales;
    if (escena.is_object()) {
        if (const auto raices = escena.find("nodes"); raices != escena.end() && raices->is_array()) {
            for (const auto& r : *raices) {
                if (r.is_number_integer() && arbol.tieneMalla(r.get<std::int64_t>(), 0))
                    actuales.push_back(r.get<std::int64_t>());
            }
        }
    }

    QList<NivelPiezas> niveles;
    for (int nivel = 1; nivel <= nivelesMaximos && !actuales.empty(); ++nivel) {
        // Solo los niveles con más piezas que el de encima: un nodo hijo de dos nodos es una pieza una vez, y
        // su nivel puede tener menos que el anterior (quien elige el recomendado cuenta con que crecen).
        if (niveles.isEmpty() || std::size_t(niveles.last().piezas) < actuales.size()) {
            NivelPiezas n;
            n.nivel = nivel;
            n.piezas = int(actuales.size());
            for (std::size_t i = 0; i < actuales.size() && i < std::size_t(nombresPorNivel); ++i)
                n.nombres.append(arbol.nombreDe(actuales[i]));
            niveles.append(std::move(n));
        }
        std::vector<std::int64_t> siguientes;
        // Un nodo es una pieza una sola vez por nivel: en un árbol bien formado no tiene dos padres, y en
        // uno con ciclos las piezas no se multiplican de nivel en nivel.
        std::vector<bool> puesto(nodos->size(), false);
        const auto poner = [&](std::int64_t n) {
            if (!puesto[std::size_t(n)]) {
                puesto[std::size_t(n)] = true;
                siguientes.push_back(n);
            }
        };
        for (const auto pieza : actuales) {
            std::vector<std::int64_t> conMalla;
            // Los hijos están un nivel por debajo de la pieza; la profundidad solo acota los ciclos y cada
            // nodo ya quedó juzgado en la primera pasada.
            for (const auto h : arbol.hijosDe(pieza)) {
                if (arbol.tieneMalla(h, nivel))
                    conMalla.push_back(h);
            }
            if (conMalla.empty() || arbol.mallaPropia(pieza)) {
                poner(pieza);
            } else {
                for (const auto h : conMalla)
                    poner(h);
            }
        }
        if (siguientes.size() == actuales.size())
            break;
        actuales = std::move(siguientes);
    }
    return niveles;
}

std::optional<NivelPiezas> nivelRecomendado(const QList<NivelPiezas>& niveles)
{
    if (niveles.isEmpty())
        return std::nullopt;
    std::optional<NivelPiezas> elegido;
    for (const auto& n : niveles) {
        if (n.piezas <= piezasRecomendadas)
            elegido = n;
    }
    return elegido ? elegido : niveles.first();
}

} // namespace Conversor3D
