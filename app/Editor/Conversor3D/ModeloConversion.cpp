#include "Editor/Conversor3D/ModeloConversion.h"

#include "Diagrama/Formulas/FormatoNumero.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace ModeloConversion {

QString formatearTamano(qint64 bytes)
{
    if (bytes < 1048576)
        return QString::number(std::llround(double(bytes) / 1024)) + u" KB"_s;
    const double mb = double(bytes) / 1048576;
    return textoConUnidad(mb, u"MB", {.decimales = mb < 10 ? 1 : 0});
}

QList<FaseConversion> fasesConversion(bool es3dm, int nivel)
{
    QList<FaseConversion> r{FaseConversion::leyendo};
    if (!es3dm && nivel >= 1)
        r.append(FaseConversion::agrupando);
    if (es3dm)
        r.append({FaseConversion::interpretando, FaseConversion::exportando});
    r.append(FaseConversion::comprimiendo);
    return r;
}

QList<EstadoPaso> estadosPasos(const QList<FaseConversion>& pasos, std::optional<FaseConversion> ultima,
                               bool conResultado)
{
    QList<EstadoPaso> r;
    const qsizetype actual = ultima ? pasos.indexOf(*ultima) : -1;
    for (qsizetype i = 0; i < pasos.size(); ++i) {
        if (conResultado)
            r.append(EstadoPaso::hecho);
        else if (actual < 0)
            r.append(i == 0 ? EstadoPaso::enCurso : EstadoPaso::pendiente);
        else
            r.append(i < actual    ? EstadoPaso::hecho
                     : i == actual ? EstadoPaso::enCurso
                                   : EstadoPaso::pendiente);
    }
    return r;
}

int objetosCapa(const QList<CapaRhino>& capas, int posicion)
{
    const CapaRhino& capa = capas.at(posicion);
    int n = capa.objetos;
    for (const CapaRhino& otra : capas) {
        if (capa.contiene(otra))
            n += otra.objetos;
    }
    return n;
}

QList<int> capasMostradas(const QList<CapaRhino>& capas)
{
    QList<int> r;
    for (int i = 0; i < capas.size(); ++i) {
        if (objetosCapa(capas, i) > 0)
            r.append(i);
    }
    return r;
}

QString cabeceraCapas(const QList<CapaRhino>& capas, const QSet<int>& fuera)
{
    const QList<int> mostradas = capasMostradas(capas);
    int dentro = 0;
    for (int i : mostradas) {
        if (!fuera.contains(capas.at(i).indice))
            ++dentro;
    }
    return u"CAPAS · %1 DE %2"_s.arg(dentro).arg(mostradas.size());
}

QSet<int> alternarCapa(const QList<CapaRhino>& capas, const QSet<int>& fuera, int posicion)
{
    const CapaRhino& capa = capas.at(posicion);
    const QString rama = capa.nombre + u"::"_s;
    const bool sale = !fuera.contains(capa.indice);
    QSet<int> r = fuera;
    for (const CapaRhino& otra : capas) {
        if (otra.indice != capa.indice && !otra.nombre.startsWith(rama))
            continue;
        if (sale)
            r.insert(otra.indice);
        else
            r.remove(otra.indice);
    }
    return r;
}

bool puedeEmpezar(const std::optional<QList<CapaRhino>>& capas, const QSet<int>& fuera)
{
    if (!capas || capas->isEmpty())
        return true;
    for (const CapaRhino& c : *capas) {
        if (!fuera.contains(c.indice))
            return true;
    }
    return false;
}

QString extensionModelo(const QString& nombre)
{
    const qsizetype punto = nombre.lastIndexOf(u'.');
    return punto < 0 ? QString() : nombre.mid(punto + 1).toLower();
}

QString nombreBaseModelo(const QString& nombre)
{
    const qsizetype punto = nombre.lastIndexOf(u'.');
    return punto > 0 ? nombre.left(punto) : nombre;
}

std::optional<ErrorConversion> errorTamanoConvertido(qint64 bytes)
{
    if (bytes <= limiteModelo)
        return std::nullopt;
    return ErrorConversion{u"Incluso comprimido pasa de 50 MB. Prueba con la calidad \"Ligera\"."_s};
}

std::optional<ErrorConversion> errorGltfNoAutonomo(const QByteArray& gltf)
{
    const QJsonObject json = QJsonDocument::fromJson(gltf).object();
    for (const auto& clave : {u"buffers"_s, u"images"_s}) {
        for (const QJsonValue& v : json.value(clave).toArray()) {
            const QJsonValue uri = v.toObject().value(u"uri"_s);
            // Una imagen puede ir en un bufferView (sin uri): está dentro.
            if (uri.isUndefined())
                continue;
            if (!uri.toString().startsWith(u"data:", Qt::CaseInsensitive)) {
                return ErrorConversion{u"Este .gltf usa archivos aparte (\""_s + uri.toString() +
                                       u"\") que no se suben con él: expórtalo como .glb, que lo lleva todo "
                                       u"en un archivo, y súbelo."_s};
            }
        }
    }
    return std::nullopt;
}

} // namespace ModeloConversion
