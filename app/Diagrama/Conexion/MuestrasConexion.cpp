#include "MuestrasConexion.h"

void MuestrasConexion::anadirCloud(Muestra muestra)
{
    cloud.append(muestra);
    if (cloud.size() > maximo)
        cloud.removeFirst();
}

void MuestrasConexion::anadirEquipo(const QString& uuid, Muestra muestra)
{
    QList<Muestra>& lista = equipos[uuid];
    lista.append(muestra);
    if (lista.size() > maximo)
        lista.removeFirst();
}

void MuestrasConexion::vaciar()
{
    cloud.clear();
    equipos.clear();
}
