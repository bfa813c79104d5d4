// Las instalaciones con ubicación que ofrece el diálogo del mapa del editor, tal como llegan del backend: la
// primera línea de la entrada es la búsqueda, el resto el JSON de las filas. Nada rompe su lectura ni
// convierte un número que no cabe (UBSan lo diría); el pin de una instalación es el que el documento leería
// de vuelta (sus coordenadas en el rango que guarda, su nombre y su instalación); la búsqueda da, en su
// orden, las que contienen el texto; y encuadrar sus pines da un centro en el mundo y un zoom entre los del
// diálogo, que al aplicar queda entre 0 y 20.
#include "ApoyoFuzz.h"

#include "Editor/Mapa/CuentasMapa.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const char* texto = reinterpret_cast<const char*>(datos);
    const std::size_t salto = std::string_view(texto, n).find('\n');
    if (salto == std::string_view::npos)
        return 0;
    const QString busqueda = QString::fromUtf8(texto, static_cast<qsizetype>(salto));
    const auto filas = LecturaJson::leerEntrada(texto + salto + 1, n - salto - 1);
    if (filas.is_discarded() || !filas.is_array())
        return 0;

    QList<UbicacionInstalacion> todas;
    for (const auto& fila : filas) {
        const auto u = DiagramaRepositorio::_ubicacion(fila);
        if (!u)
            continue;
        FUZZ_COMPROBAR(!fila.contains("baja") || fila["baja"] != true);
        todas.append(*u);
    }

    QList<PinMapa> pines;
    for (const auto& u : todas) {
        const PinMapa pin = EditarMapa::pinDeInstalacion(u);
        FUZZ_COMPROBAR(pin.instalacionId() == u.id);
        FUZZ_COMPROBAR(pin.lat() == std::clamp(pin.lat(), -85.0, 85.0));
        FUZZ_COMPROBAR(pin.lng() == std::clamp(pin.lng(), -180.0, 180.0));
        FUZZ_COMPROBAR(pin.lat() == std::clamp(u.lat, -85.0, 85.0));
        FUZZ_COMPROBAR(pin.lng() == std::clamp(u.lng, -180.0, 180.0));
        FUZZ_COMPROBAR(pin.etiqueta() == u.nombre);
        pines.append(pin);
    }

    const QList<UbicacionInstalacion> buscadas = EditarMapa::instalacionesBuscadas(todas, busqueda);
    const QString q = busqueda.trimmed().toLower();
    qsizetype desde = 0;
    for (const auto& b : buscadas) {
        FUZZ_COMPROBAR(b.nombre.toLower().contains(q));
        while (desde < todas.size() && todas[desde].id != b.id)
            ++desde;
        FUZZ_COMPROBAR(desde < todas.size());
        ++desde;
    }
    if (q.isEmpty())
        FUZZ_COMPROBAR(buscadas.size() == todas.size());

    const auto vista = EditarMapa::_encuadrarTodos(pines, QSizeF(780, 400));
    FUZZ_COMPROBAR(vista.has_value() == !pines.isEmpty());
    if (!vista)
        return 0;
    FUZZ_COMPROBAR(std::isfinite(vista->zoom));
    FUZZ_COMPROBAR(vista->zoom >= EditarMapa::zoomMinimo && vista->zoom <= EditarMapa::zoomUnPin + 1);
    FUZZ_COMPROBAR(std::abs(vista->centro.latitud) <= 90 && std::abs(vista->centro.longitud) <= 180);
    const ResultadoMapa r = EditarMapa::_aplicar(vista->centro, vista->zoom, 1.6, pines);
    FUZZ_COMPROBAR(r.zoom >= 0 && r.zoom <= EditarMapa::zoomGuardadoMaximo);
    FUZZ_COMPROBAR(r.pines.size() == pines.size());
    return 0;
}
