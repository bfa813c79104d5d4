// Proceso auxiliar de las pruebas de plataforma.
//   escribir-caja <carpeta> <nombre>: escribe sin fin en la caja y anota en la salida cada
//     escritura terminada ("hecho <i>"); la prueba lo mata en cualquier momento.
//   escribir-credencial <servicio> <nombre>: intenta guardar un secreto; sale con 0 si se guardó,
//     3 si el almacén devolvió un fallo.

#include "Esperar.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"

#include <QCoreApplication>

#include <QCoroTask>

#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace AyudantePlataforma {

// Valor de la escritura i: su tamaño varía para que las compactaciones caigan en cualquier parte.
nlohmann::ordered_json valor(qint64 i)
{
    return {{"i", i}, {"relleno", std::string(static_cast<std::size_t>(100 + (i * 7919) % 20000), 'x')}};
}

int escribirCaja(const QString& carpeta, const QString& nombre)
{
    AlmacenCajas almacen(carpeta);
    auto caja = almacen.abrir(nombre);
    if (!caja) {
        std::fprintf(stdout, "error %s\n", qPrintable(caja.error().mensaje));
        return 2;
    }
    qint64 i = (*caja)->obtenerO(u"siguiente"_s, 0).get<qint64>();
    for (;; ++i) {
        // Se sobrescriben unas pocas claves para que el diario crezca y se compacte.
        if (!(*caja)->poner(u"k%1"_s.arg(i % 50), valor(i)) || !(*caja)->poner(u"siguiente"_s, i + 1))
            return 2;
        std::fprintf(stdout, "hecho %lld\n", static_cast<long long>(i));
        std::fflush(stdout);
    }
}

int escribirCredencial(const QString& servicio, const QString& nombre)
{
    AlmacenCredenciales::setServicio(servicio);
    const auto r = esperar(AlmacenCredenciales::escribir(nombre, QByteArrayLiteral("secreto")));
    if (r.ok()) {
        std::fprintf(stdout, "guardado\n");
        return 0;
    }
    std::fprintf(stdout, "fallo %d %s\n", static_cast<int>(r.error().tipo), qPrintable(r.error().mensaje));
    return 3;
}

} // namespace AyudantePlataforma

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() == 4 && args[1] == u"escribir-caja"_s)
        return AyudantePlataforma::escribirCaja(args[2], args[3]);
    if (args.size() == 4 && args[1] == u"escribir-credencial"_s)
        return AyudantePlataforma::escribirCredencial(args[2], args[3]);
    std::fprintf(stderr, "uso: ayudante_plataforma escribir-caja|escribir-credencial ...\n");
    return 1;
}
