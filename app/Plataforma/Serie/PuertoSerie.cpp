/*
 * Lists and describes serial ports and builds the right PuertoSerie for a name. Names come from
 * two sources, libserialport and a process-wide list of extra virtual ports, and the same test on
 * the name decides both the description and the class to create. The extra list is shared state
 * behind a mutex, so it can be replaced from one thread while another reads it.
 */
#include "PuertoSerie.h"

#include "PuertoLibserialport.h"
#include "PuertoPseudoterminal.h"

#include <QMutex>

#include <libserialport.h>

using namespace Qt::StringLiterals;

namespace PuertoSerieInterno {

QMutex cerrojo;
QStringList extra;

bool esPseudoterminal(const QString& nombre)
{
    // Anything under /dev/pts/ counts without being registered, so "/dev/pts/3" passes at once; a
    // name elsewhere counts only while it is in the extra list.
    if (nombre.startsWith(u"/dev/pts/"_s))
        return true;
    const QMutexLocker bloqueo(&cerrojo);
    return extra.contains(nombre);
}

} // namespace PuertoSerieInterno

PuertoSerie::~PuertoSerie() = default;

QStringList puertosSerie()
{
    QStringList nombres;
    sp_port** lista = nullptr;
    if (sp_list_ports(&lista) == SP_OK && lista) {
        // The array ends in a null pointer. Each name is copied into a QString because
        // sp_free_port_list releases the originals.
        for (int i = 0; lista[i] != nullptr; ++i)
            nombres.append(QString::fromLocal8Bit(sp_get_port_name(lista[i])));
        sp_free_port_list(lista);
    }
    // Loops over a copy, so the mutex is not held here. A virtual port that the system already
    // listed is not repeated.
    for (const QString& nombre : puertosSerieExtra()) {
        if (!nombres.contains(nombre))
            nombres.append(nombre);
    }
    return nombres;
}

QString descripcionPuertoSerie(const QString& nombre)
{
    if (PuertoSerieInterno::esPseudoterminal(nombre))
        return u"Puerto virtual "_s % nombre;
    sp_port* puerto = nullptr;
    if (sp_get_port_by_name(nombre.toLocal8Bit().constData(), &puerto) != SP_OK)
        return {};
    // May be null when the system offers no description. The text belongs to the port, so it is
    // copied before sp_free_port.
    const char* descripcion = sp_get_port_description(puerto);
    QString texto = descripcion ? QString::fromLocal8Bit(descripcion) : QString();
    sp_free_port(puerto);
    return texto;
}

std::unique_ptr<PuertoSerie> crearPuertoSerie(const QString& nombre)
{
    if (PuertoSerieInterno::esPseudoterminal(nombre))
        return std::make_unique<PuertoPseudoterminal>(nombre);
    return std::make_unique<PuertoLibserialport>(nombre);
}

void fijarPuertosSerieExtra(QStringList nombres)
{
    // Replaces the whole list rather than adding to it; port objects already created are not
    // affected.
    const QMutexLocker bloqueo(&PuertoSerieInterno::cerrojo);
    PuertoSerieInterno::extra = std::move(nombres);
}

QStringList puertosSerieExtra()
{
    const QMutexLocker bloqueo(&PuertoSerieInterno::cerrojo);
    return PuertoSerieInterno::extra;
}
