// Las entradas de la caja "offline_files" (las copias locales de archivos) tal como las lee la pantalla
// sin conexión: ninguna rompe su lectura; cada orden deja la lista ordenada por su criterio y el filtro
// solo deja lo que pide; el total de tamaños no es menor que ninguno de ellos; los textos de tamaño y
// fecha nunca salen vacíos, y una fecha de hace más de una semana se escribe como fecha.
#include "ApoyoFuzz.h"

#include "Main/Arranque/ArchivosOffline.h"
#include "Plataforma/Backend/LecturaJson.h"

namespace FuzzArchivosOfflineInterno {

using namespace ArchivosOffline;

void comprobarOrden(const std::vector<Archivo>& lista, Orden orden)
{
    for (std::size_t i = 1; i < lista.size(); ++i) {
        const Archivo& x = lista[i - 1];
        const Archivo& y = lista[i];
        switch (orden) {
        case Orden::recientes:
            FUZZ_COMPROBAR(x.fecha || !y.fecha);
            if (x.fecha && y.fecha)
                FUZZ_COMPROBAR(!(*x.fecha < *y.fecha));
            break;
        case Orden::nombre:
            FUZZ_COMPROBAR(QString::compare(x.nombre, y.nombre, Qt::CaseInsensitive) <= 0);
            break;
        case Orden::tamano:
            FUZZ_COMPROBAR(x.tamano.value_or(0) >= y.tamano.value_or(0));
            break;
        }
    }
}

} // namespace FuzzArchivosOfflineInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace FuzzArchivosOfflineInterno;
    const auto caja = LecturaJson::leerEntrada(reinterpret_cast<const char*>(datos), n);
    if (caja.is_discarded() || !(caja.is_object() || caja.is_array()))
        return 0;
    std::vector<Archivo> todos;
    qint64 indice = 0;
    for (auto it = caja.begin(); it != caja.end(); ++it, ++indice) {
        const ClaveCaja clave =
            caja.is_object() ? ClaveCaja(QString::fromStdString(it.key())) : ClaveCaja(indice);
        if (auto a = Archivo::deEntrada(clave, it.value())) {
            FUZZ_COMPROBAR(a->tipo == tipoDe(a->nombre) && !a->presente);
            todos.push_back(std::move(*a));
        } else {
            FUZZ_COMPROBAR(!it.value().is_object());
        }
    }
    const QDateTime ahora(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
    const qint64 total = tamanoTotal(todos);
    for (const Archivo& a : todos) {
        if (a.tamano && *a.tamano > 0)
            FUZZ_COMPROBAR(total >= *a.tamano);
        FUZZ_COMPROBAR(!formatearTamano(a.tamano).isEmpty());
        const QString fecha = formatearFecha(a.fecha, ahora);
        FUZZ_COMPROBAR(!fecha.isEmpty());
        if (a.fecha && a.fecha->isValid() && *a.fecha < ahora.addDays(-8))
            FUZZ_COMPROBAR(fecha.count(u'/') == 2);
        (void)a.extension();
    }
    (void)formatearTamano(total);
    const QString consulta = todos.empty() ? QString() : todos.front().nombre.left(2).toLower();
    for (const Tipo filtro : tipos)
        for (const Orden orden : ordenes)
            for (const QString& c : {QString(), consulta}) {
                const auto lista = visibles(todos, filtro, orden, c);
                FUZZ_COMPROBAR(lista.size() <= todos.size());
                for (const Archivo& a : lista) {
                    FUZZ_COMPROBAR(filtro == Tipo::todos || a.tipo == filtro);
                    FUZZ_COMPROBAR(c.isEmpty() || a.nombre.toLower().contains(c));
                }
                comprobarOrden(lista, orden);
            }
    return 0;
}
