#include "HoraServidor.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <QLocale>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace HoraServidorInterno {

std::optional<std::chrono::milliseconds>& desfase()
{
    static std::optional<std::chrono::milliseconds> d;
    return d;
}

} // namespace HoraServidorInterno

std::optional<QDateTime> HoraServidor::leer(const QByteArray& fecha)
{
    const QString t = QString::fromLatin1(fecha).trimmed();
    if (!t.endsWith(u" GMT"_s))
        return std::nullopt;
    QDateTime h = QLocale::c().toDateTime(t.chopped(4), u"ddd, dd MMM yyyy hh:mm:ss"_s);
    if (!h.isValid())
        return std::nullopt;
    h.setTimeZone(QTimeZone::utc());
    return h;
}

void HoraServidor::anotar(const QByteArray& fecha)
{
    const auto h = leer(fecha);
    if (!h)
        return;
    HoraServidorInterno::desfase() = std::chrono::milliseconds(Reloj::actual().ahora().msecsTo(*h));
}

std::optional<std::chrono::milliseconds> HoraServidor::desfase()
{
    return HoraServidorInterno::desfase();
}

QDateTime HoraServidor::ahora()
{
    const QDateTime local = Reloj::actual().ahora();
    const auto d = HoraServidorInterno::desfase();
    return d ? local.addMSecs(d->count()) : local;
}

void HoraServidor::olvidar()
{
    HoraServidorInterno::desfase().reset();
}
