/*
 * Builds new diagram elements, ready to insert, from what the user chose in a selector. Each
 * operation takes a row from the table of insertable types, turns it into a default element with a
 * frame on the screen, and then replaces through copyWith the fields the choice determines. Where
 * the choice is optional and absent, the element generally goes out with its row's defaults. The
 * functions keep no state between calls and do not add the result to the diagram; that is left to
 * the caller.
 */
#include "ColocacionInsercion.h"

#include "Diagrama/Documento/ElementoAjustes.h"
#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoCarrusel.h"
#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoDiagnostico.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoLeyenda.h"
#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Tuberias/EntradasTuberias.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Insercion {

// Works out the grid first (rows that fit, columns needed, top-left corner) and then places each
// choice from its index alone, so the result has the same order and length as the input.
QList<std::shared_ptr<const ElementoParametro>>
colocarParametros(const QList<SelectorParametros::EleccionParametro>& elecciones, QSizeF pantalla)
{
    QList<std::shared_ptr<const ElementoParametro>> r;
    const int n = int(elecciones.size());
    // No choices means an empty list, and the grid arithmetic below can count on at least one
    // element.
    if (n == 0)
        return r;
    const double W = pantalla.width();
    const double H = pantalla.height();
    const double paso = altoParametro + pasoParametros;
    // A column of n rows has n - 1 gaps, so one gap is added to the free height and each row then
    // costs exactly one step. The minimum of 1 keeps a very short screen from giving zero rows,
    // which would divide by zero below.
    const int filas = std::max(1, int(std::floor((H - 2 * margenParametros + pasoParametros) / paso)));
    // Integer division rounded up: 7 choices with 3 rows give (7 + 2) / 3 = 3 columns, the last
    // holding a single element.
    const int columnas = (n + filas - 1) / filas;
    // Centres the whole block of columns. When it is wider than the screen the difference is
    // negative, so it starts at 0 and overflows to the right instead of losing its first column on
    // the left.
    const double x0 = std::max(0.0, (W - (columnas * anchoParametro + (columnas - 1) * pasoParametros)) / 2);
    // With fewer choices than rows, just the occupied rows count for the vertical centring. Once a
    // column is full this equals the row count, and a shorter last column still starts at the same
    // top.
    const int enUso = std::min(n, filas);
    const double y0 = (H - (enUso * altoParametro + (enUso - 1) * pasoParametros)) / 2;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        const auto& e = elecciones[i];
        const bool comando = e.parametro.categoria == CategoriaParametro::comando;
        const TipoInsercion& fila = *tipoInsercion(
            TipoElemento::parametro, comando ? VarianteInsercion::comando : VarianteInsercion::normal);
        // Columns fill from top to bottom: with 3 rows, index 5 falls in column 1, row 2.
        const int c = i / filas;
        const int f = i % filas;
        // The cell has the common parameter width, but a command's row may have another one, so
        // the element is centred within its cell and columns stay aligned when both kinds are
        // mixed.
        const double x =
            std::round(x0 + c * (anchoParametro + pasoParametros) + (anchoParametro - fila.ancho) / 2);
        const double y = std::round(y0 + f * paso);
        auto base = std::static_pointer_cast<const ElementoParametro>(
            nuevoElemento(fila, Marco(x, y, fila.ancho, fila.alto)));
        r.append(base->copyWith({.controlUuid = e.control.uuid,
                                 .parametroId = e.parametro.id,
                                 .nombre = e.parametro.nombre,
                                 .equipo = e.control.nombre,
                                 .categoria = e.parametro.categoria.codigoCloud(),
                                 .unidad = e.parametro.unidad}));
    }
    return r;
}

QList<EntradaLeyenda> entradasLeyenda(const PantallaDiagrama& pantalla)
{
    QList<EntradaLeyenda> r = entradasDeTuberias(pantalla);
    return r.isEmpty() ? entradasLeyendaMuestra() : r;
}

// ── Los elementos de cada operación ──

namespace {
// The lookup is dereferenced at once, so the table must have a row for each type and variant
// requested here.
const TipoInsercion& fila(TipoElemento tipo, VarianteInsercion v = VarianteInsercion::normal)
{
    return *tipoInsercion(tipo, v);
}
PunteroElemento centrado(const TipoInsercion& f, QSizeF pantalla, bool redondear = false)
{
    return nuevoElemento(f, marcoCentrado(f.ancho, f.alto, pantalla, redondear));
}
// The cast is not checked at run time: T must be the class that matches the type of the row the
// element was made from.
template <typename T> std::shared_ptr<const T> como(const PunteroElemento& e)
{
    return std::static_pointer_cast<const T>(e);
}
} // namespace

PunteroElemento texto(QSizeF pantalla)
{
    return centrado(fila(TipoElemento::texto), pantalla);
}

// When there is a destination screen, the button takes its name as text and navigates to it;
// otherwise it keeps the row's text and action.
PunteroElemento boton(const Diagrama& diagrama, const QString& editada, QSizeF pantalla)
{
    auto e = como<ElementoBoton>(centrado(fila(TipoElemento::boton), pantalla));
    const auto destino = pantallaDestino(diagrama, editada);
    if (!destino)
        return e;
    return e->copyWith(
        {.texto = destino->nombre(), .accion = AccionBoton(TipoAccionBoton::irAPantalla, destino->id())});
}

PunteroElemento tarjeta(const Diagrama& diagrama, const QString& editada, QSizeF pantalla)
{
    // Counts the cards already on the edited screen, skipping null entries, to choose the new
    // one's colour: with two cards there, it gets colorTarjeta(2). An id with no screen counts as
    // zero.
    int tarjetas = 0;
    if (const PantallaDiagrama* p = diagrama.pantalla(editada))
        for (const PunteroElemento& x : p->elementos())
            tarjetas += x && x->clase() == TipoElemento::tarjeta;
    auto e = como<ElementoTarjeta>(centrado(fila(TipoElemento::tarjeta), pantalla));
    ElementoTarjeta::Cambios c{.color = colorTarjeta(tarjetas)};
    if (const auto destino = pantallaDestino(diagrama, editada)) {
        c.titulo = destino->nombre();
        c.accion = AccionBoton(TipoAccionBoton::irAPantalla, destino->id());
    }
    return e->copyWith(c);
}

PunteroElemento imagen(const ImagenSubida& subida, QSizeF pantalla)
{
    // Nunca se agranda: el lado mayor, como mucho 640.
    const double w0 = subida.tamano.width();
    const double h0 = subida.tamano.height();
    const double lado = std::max(w0, h0);
    // A 1280 × 960 image gets a scale of 0.5 and a 640 × 480 frame; a 300 × 200 one stays as it
    // is. A size of zero uses 1 to avoid the division.
    const double s = lado > 0 ? std::min(1.0, 640 / lado) : 1.0;
    const TipoInsercion& f = fila(TipoElemento::imagen);
    auto e = como<ElementoImagen>(
        nuevoElemento(f, marcoCentrado(std::round(w0 * s), std::round(h0 * s), pantalla, true)));
    return e->copyWith({.url = subida.url});
}

// Keeps the upload order. Unlike a single image, the frame comes from the row and ignores the
// sizes of the images.
PunteroElemento carrusel(const QList<ImagenSubida>& subidas, QSizeF pantalla)
{
    QStringList urls;
    for (const ImagenSubida& s : subidas)
        urls.append(s.url);
    return como<ElementoCarrusel>(centrado(fila(TipoElemento::carrusel), pantalla))
        ->copyWith({.imagenes = urls});
}

PunteroElemento calculado(const ParametroCalculado& calculado, QSizeF pantalla)
{
    return como<ElementoParametro>(
               centrado(fila(TipoElemento::parametro, VarianteInsercion::calculado), pantalla))
        ->copyWith({.nombre = calculado.nombre(), .calculadoId = calculado.id()});
}

// Series colours follow the position in the selection. The shape serves just to pick the row:
// circular has its own, and any other shape uses the normal one.
PunteroElemento grafica(const QList<SelectorParametros::EleccionParametro>& elecciones, FormaGrafica forma,
                        QSizeF pantalla)
{
    QList<SerieGrafica> series;
    for (int i = 0; i < elecciones.size(); ++i) {
        const auto& e = elecciones[i];
        series.append(SerieGrafica(ReferenciaParametro::deParametro(e.control.uuid, e.parametro.id,
                                                                    e.parametro.nombre, e.control.nombre),
                                   colorSerie(i)));
    }
    const auto v = forma == FormaGrafica::circular ? VarianteInsercion::circular : VarianteInsercion::normal;
    return como<ElementoGrafica>(centrado(fila(TipoElemento::grafica, v), pantalla))
        ->copyWith({.series = series});
}

// Without a uuid the choice is not one specific device, so neither the uuid nor the name is
// copied.
PunteroElemento alarmas(const EquipoElegido& equipo, QSizeF pantalla)
{
    auto e = como<ElementoAlarmas>(centrado(fila(TipoElemento::alarmas), pantalla));
    if (!equipo.uuid)
        return e;
    return e->copyWith({.controlUuid = *equipo.uuid, .equipo = equipo.nombre});
}

PunteroElemento diagnostico(const EquipoElegido& equipo, QSizeF pantalla)
{
    auto e = como<ElementoDiagnostico>(centrado(fila(TipoElemento::diagnostico), pantalla));
    if (!equipo.uuid)
        return e;
    return e->copyWith({.controlUuid = *equipo.uuid, .equipo = equipo.nombre});
}

PunteroElemento conexion(const EquipoElegido& equipo, QSizeF pantalla)
{
    auto e = como<ElementoConexion>(centrado(fila(TipoElemento::conexion), pantalla));
    if (!equipo.uuid)
        return e;
    return e->copyWith({.controlUuid = *equipo.uuid, .equipo = equipo.nombre});
}

PunteroElemento ajustes(const EquipoElegido& equipo, QSizeF pantalla)
{
    // This operation has no default form to fall back on, so the caller must check for null before
    // using the result.
    if (!equipo.uuid)
        return nullptr;
    return como<ElementoAjustes>(centrado(fila(TipoElemento::ajustes), pantalla))
        ->copyWith({.equipos = QList<EquipoAlarmas>{EquipoAlarmas{*equipo.uuid, equipo.nombre}}});
}

PunteroElemento mapa(const std::optional<UbicacionInstalacion>& ubicacion, QSizeF pantalla)
{
    auto e = como<ElementoMapa>(centrado(fila(TipoElemento::mapa), pantalla));
    if (!ubicacion)
        return e;
    // The pin gets a fresh id of its own and also carries the installation's id. The map is
    // centred on the same coordinates, so the pin starts in the middle of the view.
    const PinMapa pin(nuevoIdDiagrama(), ubicacion->lat, ubicacion->lng, ubicacion->nombre, std::nullopt,
                      colorPinInstalacion(), ubicacion->id);
    return e->copyWith(
        {.pines = QList<PinMapa>{pin}, .lat = ubicacion->lat, .lng = ubicacion->lng, .zoom = 13});
}

PunteroElemento tiempo(const std::optional<UbicacionInstalacion>& ubicacion, QSizeF pantalla)
{
    auto e = como<ElementoTiempo>(centrado(fila(TipoElemento::tiempo), pantalla));
    if (!ubicacion)
        return e;
    return e->copyWith({.lat = ubicacion->lat, .lng = ubicacion->lng, .lugar = ubicacion->nombre});
}

PunteroElemento vencimiento(QSizeF pantalla)
{
    return centrado(fila(TipoElemento::vencimiento), pantalla);
}

PunteroElemento icono(const QString& iconoId, QSizeF pantalla)
{
    return como<ElementoIcono>(centrado(fila(TipoElemento::icono), pantalla))
        ->copyWith({.icono = IconoAsignado(iconoId)});
}

PunteroElemento html(const QString& htmlId, const QString& ruta, const QString& nombre, QSizeF pantalla)
{
    return como<ElementoHtml>(centrado(fila(TipoElemento::html), pantalla))
        ->copyWith({.htmlId = htmlId, .ruta = ruta, .nombre = nombre});
}

PunteroElemento forma(FiguraForma figura, QSizeF pantalla)
{
    return como<ElementoForma>(centrado(filaFigura(figura), pantalla, true))->copyWith({.figura = figura});
}

PunteroElemento leyenda(const PantallaDiagrama& pantallaDiagrama, QSizeF pantalla)
{
    // Computed once and used for both the frame and the content, so the legend's size matches the
    // number of entries it holds.
    const QList<EntradaLeyenda> entradas = entradasLeyenda(pantallaDiagrama);
    return como<ElementoLeyenda>(
               nuevoElemento(fila(TipoElemento::leyenda), marcoLeyenda(int(entradas.size()), pantalla)))
        ->copyWith({.entradas = entradas});
}

} // namespace Insercion
