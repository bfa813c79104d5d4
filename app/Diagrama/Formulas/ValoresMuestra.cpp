#include "ValoresMuestra.h"

#include "FormatoNumero.h"

using namespace Qt::StringLiterals;

void ValoresMuestra::fijarParametro(const QString& controlUuid, qint64 parametroId,
                                    std::optional<double> valor, QString unidad,
                                    QList<std::pair<double, QString>> etiquetas)
{
    _entradas.insert(ReferenciaParametro::deParametro(controlUuid, parametroId).clave(),
                     Entrada{valor, std::move(unidad), std::nullopt, std::move(etiquetas)});
}

void ValoresMuestra::fijarCalculado(const QString& calculadoId, std::optional<double> valor, QString unidad,
                                    std::optional<int> decimales)
{
    _entradas.insert(ReferenciaParametro::deCalculado(calculadoId).clave(),
                     Entrada{valor, std::move(unidad), decimales, {}});
}

void ValoresMuestra::fijarAlarmas(std::optional<qint64> instalacionId, int activas)
{
    _entradas.insert(ReferenciaParametro::deAlarmas(instalacionId).clave(),
                     Entrada{static_cast<double>(activas), {}, std::nullopt, {}});
}

std::optional<double> ValoresMuestra::valor(const ReferenciaParametro& referencia) const
{
    const auto it = _entradas.constFind(referencia.clave());
    return it == _entradas.constEnd() ? std::nullopt : it->valor;
}

std::optional<QString> ValoresMuestra::texto(const ReferenciaParametro& referencia,
                                             std::optional<int> decimales, bool conUnidad) const
{
    const auto it = _entradas.constFind(referencia.clave());
    if (it == _entradas.constEnd() || !it->valor)
        return std::nullopt;
    const double v = *it->valor;
    if (referencia.esAlarmas()) {
        const auto n = static_cast<qint64>(v);
        if (n == 0)
            return u"Sin alarmas"_s;
        if (n == 1)
            return u"1 alarma"_s;
        return QString::number(n) + u" alarmas"_s;
    }
    if (referencia.esDelCloud()) {
        for (const auto& [valorEtiqueta, etiqueta] : it->etiquetas)
            if (valorEtiqueta == v)
                return etiqueta;
    }
    const std::optional<int> d = referencia.esCalculado() && !decimales ? it->decimales : decimales;
    return textoConUnidad(v, conUnidad ? QStringView(it->unidad) : QStringView(), formatoConPunto(d));
}
