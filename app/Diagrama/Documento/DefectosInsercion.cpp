/*
 * Creates the elements a user inserts and works out where they go. A table ties each type and
 * variant to a size, a box, a text style and a function that fills in the type's own data.
 * `nuevoElemento` prepares the common fields from a row and a frame, then calls that function,
 * which copies a default element with its starting values. The remaining functions pick rows,
 * cycle colours and compute frames for models, containers and legends; they keep no state beyond
 * the constant tables.
 */
#include "DefectosInsercion.h"

#include "ColorDocumentoPorDefecto.h"
#include "ElementoAjustes.h"
#include "ElementoAlarmas.h"
#include "ElementoBoton.h"
#include "ElementoCarrusel.h"
#include "ElementoConexion.h"
#include "ElementoDiagnostico.h"
#include "ElementoGrafica.h"
#include "ElementoHtml.h"
#include "ElementoIcono.h"
#include "ElementoImagen.h"
#include "ElementoLeyenda.h"
#include "ElementoMapa.h"
#include "ElementoParametro.h"
#include "ElementoTarjeta.h"
#include "ElementoTexto.h"
#include "ElementoTiempo.h"
#include "ElementoVencimiento.h"
#include "IdDiagrama.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace DefectosInsercionInterno {

using Comunes = ElementoDiagrama::CambiosComunes;
using Estilo = std::optional<EstiloTexto>;
using H = AlineacionHorizontal;
using V = AlineacionVertical;

constexpr QRgb blanco = 0xFFFFFFFF;
// The boxes below that take this border colour have border width 0, so it does not show until
// someone gives the border a width.
constexpr QRgb gris = 0xFF9E9E9E;
constexpr QRgb acento = colorDocumentoPorDefecto;

// relleno (nada: sin relleno) / borde color, ancho / radio / sombra / padding; opacidad 1 siempre.
EstiloCaja caja(std::optional<QRgb> relleno, QRgb borde, double ancho, double radio, double sombra,
                double padding)
{
    // An absent fill is sent as `quitarRelleno`, because an empty `relleno` in a set of changes
    // reads as "not mentioned". Exactly one of the two is in force on each call.
    EstiloCaja::Cambios c{.relleno = relleno,
                          .quitarRelleno = !relleno,
                          .bordeColor = borde,
                          .bordeAncho = ancho,
                          .radio = radio,
                          .sombra = sombra,
                          .opacidad = 1.0,
                          .padding = padding};
    return EstiloCaja().copyWith(c);
}
EstiloCaja sinCaja()
{
    // No fill, border, radius, shadow or padding: the content is all that is seen. Rows for text,
    // images, 3D models and icons use it.
    return caja(std::nullopt, gris, 0, 0, 0, 0);
}
EstiloTexto estilo(double tamano, QRgb color, bool negrita, H h, V v = V::centro)
{
    // Callers in this file leave the vertical alignment at its default, so new texts start centred
    // in height whatever their horizontal alignment.
    return EstiloTexto(tamano, color, negrita, false, h, v);
}
// La caja y el estilo de los paneles de datos (alarmas, diagnóstico, conexión, ajustes, tiempo...).
EstiloCaja cajaPanel(double radio, double padding)
{
    // Only the radius and the padding vary between panels. The map passes padding 0 so that it
    // fills its box up to the edge, while most panels pass 20.
    return caja(blanco, gris, 0, radio, 3, padding);
}
EstiloTexto estiloPanel()
{
    return estilo(22, 0xFF303030, false, H::izquierda);
}
EstiloTexto estiloValor()
{
    return estilo(40, 0xFF212121, false, H::centro);
}
EstiloTexto estiloComando()
{
    return estilo(40, blanco, true, H::centro);
}

// ── Los datos fijos de cada tipo ──

PunteroElemento datosTexto(const Comunes& c, const Estilo& e)
{
    // The starting values are spelled out instead of being left to the default constructor, so a
    // change in the class defaults does not alter what these keys hold on insertion. Designated
    // initialisers must follow the declaration order of the changes struct: a new field goes in
    // its place, not simply at the end.
    return ElementoTexto().copyWith(
        {.comunes = c, .texto = u"Texto"_s, .estiloTexto = e, .valores = QList<ValorEnTexto>{}});
}

// The style parameter has no name because the type takes none. It stays in the signature since the
// table stores all these functions under one pointer type, and the row passes `std::nullopt` for
// it.
PunteroElemento datosImagen(const Comunes& c, const Estilo&)
{
    return ElementoImagen().copyWith({.comunes = c,
                                      .url = QString(),
                                      .ajuste = AjusteImagen::contener,
                                      .reglas = QList<ReglaImagen>{},
                                      .vinculos = QList<VinculoSvg>{},
                                      .efectos = EfectosImagen()});
}

PunteroElemento datosCarrusel(const Comunes& c, const Estilo&)
{
    return ElementoCarrusel().copyWith({.comunes = c,
                                        .imagenes = QStringList{},
                                        .eje = EjeCarrusel::horizontal,
                                        .sentido = SentidoCarrusel::adelante,
                                        .modo = ModoCarrusel::continuo,
                                        .velocidad = 80,
                                        .pausa = 3,
                                        .visibles = 3,
                                        .separacion = 24,
                                        .ajuste = AjusteImagen::contener,
                                        .difuminar = true,
                                        .pausaAlPasar = true,
                                        .arrastrable = true,
                                        .forma = FormaCarrusel::cinta,
                                        .tamanoImagenes = 1,
                                        .aperturaAnillo = 1,
                                        .fondoAnillo = 0.32,
                                        .inclinacionAnillo = 1});
}

PunteroElemento datosModelo3D(const Comunes& c, const Estilo&)
{
    // The model's `url` is not set here. `colocarModelos3D` adds it afterwards with a second
    // `copyWith`, so an element taken straight from `nuevoElemento` has no model chosen by this
    // function.
    return Elemento3D().copyWith({.comunes = c,
                                  .autoRotar = true,
                                  .interactivo = true,
                                  .puntos = QList<PuntoModelo3D>{},
                                  .colorPuntos = acento,
                                  .tamanoPuntos = 15,
                                  .piezas = QList<VinculoSvg>{},
                                  .vistas = QList<VistaCamara>{},
                                  .mostrarVistas = true,
                                  .recorrible = false,
                                  .recorridoCompleto = false,
                                  .paradas = QList<ParadaRecorrido>{},
                                  .segundosParada = 6,
                                  .minimapa = true,
                                  .sombreado = true});
}

PunteroElemento datosHtml(const Comunes& c, const Estilo&)
{
    return ElementoHtml().copyWith({.comunes = c,
                                    .interactivo = true,
                                    .zoom = 1,
                                    .transparente = false,
                                    .datos = QList<ValorEnTexto>{},
                                    .permitirEscritura = false});
}

PunteroElemento datosBoton(const Comunes& c, const Estilo& e)
{
    // The action carries just its kind, with no destination screen given at this point. A card, in
    // contrast, starts with no action at all.
    return ElementoBoton().copyWith({.comunes = c,
                                     .texto = u"Botón"_s,
                                     .accion = AccionBoton(TipoAccionBoton::irAPantalla),
                                     .estiloTexto = e,
                                     .mostrarTexto = true});
}

PunteroElemento datosTarjeta(const Comunes& c, const Estilo& e)
{
    // Each card gets this same blue, which is also entry 0 of `paletaTarjetas`. The alternation
    // offered by `colorTarjeta` is not applied here, so whoever wants it sets `color` on the
    // result.
    return ElementoTarjeta().copyWith({.comunes = c,
                                       .titulo = u"Título"_s,
                                       .descripcion = u"Descripción breve de la opción."_s,
                                       .estilo = EstiloTarjeta::ola,
                                       .efecto = EfectoTarjeta::inclinar,
                                       .centro = CentroTarjeta::imagen,
                                       .imagen = QString(),
                                       .ajuste = AjusteImagen::contener,
                                       .modelo3D = QString(),
                                       .autoRotar = true,
                                       .iconoPlano = false,
                                       .color = 0xFF1E6FD9,
                                       .estiloTexto = e,
                                       .mostrarFlecha = true,
                                       .animarAlPasar = true,
                                       .quitarAccion = true});
}

// Shared by the plain value, the command and the calculated variants; write permission is the only
// datum that changes. No parameter is bound yet: the control is empty and the id is 0.
// `quitarCalculado` applies to the calculated variant too, since its row uses `datosValor`, so the
// calculation has to be put on the created element.
PunteroElemento datosParametro(const Comunes& c, const Estilo& e, bool escritura)
{
    return ElementoParametro().copyWith({.comunes = c,
                                         .controlUuid = QString(),
                                         .parametroId = 0,
                                         .nombre = QString(),
                                         .equipo = QString(),
                                         .categoria = QString(),
                                         .mostrarEtiqueta = true,
                                         .mostrarUnidad = true,
                                         .permitirEscritura = escritura,
                                         .estiloTexto = e,
                                         .vista = VistaParametro::enLinea,
                                         .unidad = QString(),
                                         .quitarCalculado = true});
}
PunteroElemento datosValor(const Comunes& c, const Estilo& e)
{
    return datosParametro(c, e, false);
}
PunteroElemento datosComando(const Comunes& c, const Estilo& e)
{
    return datosParametro(c, e, true);
}

// The settings for lines and for the circular form are both filled in whichever `forma` is asked
// for, so a chart that later changes form already has these values in place.
PunteroElemento datosGrafica(const Comunes& c, const Estilo& e, FormaGrafica forma)
{
    return ElementoGrafica().copyWith({.comunes = c,
                                       .series = QList<SerieGrafica>{},
                                       .rango = RangoGraficaDiagrama::unDia,
                                       .area = true,
                                       .curva = true,
                                       .mostrarLeyenda = true,
                                       .mostrarCuadricula = true,
                                       .mostrarEjes = true,
                                       .grosorLinea = 4,
                                       .forma = forma,
                                       .medida = MedidaCircular::arranques,
                                       .reparto = RepartoCircular::parametros,
                                       .estadosCircular = QList<EstadoCircular>{},
                                       .compararAnterior = false,
                                       .semicirculo = false,
                                       .filtrosTiempo = false,
                                       .barraTiempo = false,
                                       .notas = false,
                                       .estiloTexto = e});
}
PunteroElemento datosLineas(const Comunes& c, const Estilo& e)
{
    return datosGrafica(c, e, FormaGrafica::lineas);
}
PunteroElemento datosCircular(const Comunes& c, const Estilo& e)
{
    return datosGrafica(c, e, FormaGrafica::circular);
}

PunteroElemento datosAlarmas(const Comunes& c, const Estilo& e)
{
    return ElementoAlarmas().copyWith({.comunes = c,
                                       .equipo = QString(),
                                       .otrosEquipos = QList<EquipoAlarmas>{},
                                       .severidades = QStringList{},
                                       .rango = RangoAlarmasDiagrama::sieteDias,
                                       .soloEnCurso = false,
                                       .filtrosVisibles = true,
                                       .titulo = u"Historial de alarmas"_s,
                                       .estiloTexto = e});
}

PunteroElemento datosMapa(const Comunes& c, const Estilo&)
{
    // The starting coordinates are written again in `datosTiempo`. There is no shared constant, so
    // moving the default place means changing both.
    return ElementoMapa().copyWith({.comunes = c,
                                    .pines = QList<PinMapa>{},
                                    .lat = 40.2,
                                    .lng = -3.7,
                                    .zoom = 5.6,
                                    .interactivo = true,
                                    .mostrarEtiquetas = true,
                                    .tamanoPines = 56});
}

PunteroElemento datosDiagnostico(const Comunes& c, const Estilo& e)
{
    return ElementoDiagnostico().copyWith({.comunes = c,
                                           .equipo = QString(),
                                           .titulo = u"Autodiagnóstico"_s,
                                           .mostrarCorrecto = true,
                                           .estiloTexto = e});
}

PunteroElemento datosConexion(const Comunes& c, const Estilo& e)
{
    return ElementoConexion().copyWith({.comunes = c,
                                        .equipo = QString(),
                                        .titulo = u"Conexión"_s,
                                        .aspecto = AspectoConexion::cadena,
                                        .botonComprobar = true,
                                        .diasHistorial = 7,
                                        .estiloTexto = e});
}

PunteroElemento datosAjustes(const Comunes& c, const Estilo& e)
{
    return ElementoAjustes().copyWith({.comunes = c,
                                       .equipos = QList<EquipoAlarmas>{},
                                       .titulo = u"Ajustes"_s,
                                       .configuracion = true,
                                       .consignas = false,
                                       .comandos = false,
                                       .buscador = true,
                                       .estiloTexto = e});
}

PunteroElemento datosTiempo(const Comunes& c, const Estilo& e)
{
    return ElementoTiempo().copyWith({.comunes = c,
                                      .lat = 40.2,
                                      .lng = -3.7,
                                      .lugar = QString(),
                                      .titulo = u"Exterior"_s,
                                      .aspecto = AspectoTiempo::completo,
                                      .mostrarHoras = true,
                                      .mostrarDias = true,
                                      .mostrarAvisos = true,
                                      .detalleAlPulsar = true,
                                      .estiloTexto = e,
                                      .quitarInterior = true});
}

PunteroElemento datosVencimiento(const Comunes& c, const Estilo& e)
{
    return ElementoVencimiento().copyWith({.comunes = c,
                                           .que = QueVence::ambos,
                                           .aspecto = AspectoVencimiento::tarjeta,
                                           .titulo = QString(),
                                           .diasAviso = 30,
                                           .mostrarFecha = true,
                                           .estiloTexto = e});
}

PunteroElemento datosIcono(const Comunes& c, const Estilo&)
{
    return ElementoIcono().copyWith({.comunes = c, .icono = IconoAsignado()});
}

PunteroElemento datosContenedor(const Comunes& c, const Estilo&)
{
    // The 6 cells match the count `contenedorAlrededor` proposes when nothing is selected; keep
    // the two equal. `nuevoContenedor` replaces this sheet with one of the requested size.
    return ElementoContenedor().copyWith({.comunes = c,
                                          .hojas = QList<HojaContenedor>{HojaContenedor(u"Hoja 1"_s, 6)},
                                          .separacion = 20,
                                          .margen = 24,
                                          .posicionPestanas = PosicionPestanas::abajo,
                                          .tamanoPestanas = 22,
                                          .quitarColorPestanas = true,
                                          .transicionHojas = TransicionHojas::deslizar,
                                          .velocidadHojas = VelocidadAnimacion::normal,
                                          .forma = FormaContenedor::rejilla,
                                          .huecoCentral = false,
                                          .grosorDonut = 0.45,
                                          .movimiento = MovimientoContenedor::fijo,
                                          .velocidadGiro = 12,
                                          .giroHorario = true,
                                          .encajar = true,
                                          .pausarAlPasar = true,
                                          .destacarArriba = false,
                                          .textoCentro = QString(),
                                          .efectoHover = EfectoHoverContenedor::ninguno,
                                          .intensidadHover = 0.5,
                                          .tamanoHuecos = 1,
                                          .quitarDegradado = true,
                                          .quitarPatron = true});
}

PunteroElemento datosForma(const Comunes& c, const Estilo&, FiguraForma figura)
{
    // The four figure functions below differ only in `figura`. Size, fill and border come from the
    // row, which is why the line's row has no fill and a frame only 24 high.
    return ElementoForma().copyWith(
        {.comunes = c, .figura = figura, .quitarDegradado = true, .quitarPatron = true});
}
PunteroElemento datosFigura(const Comunes& c, const Estilo& e)
{
    return datosForma(c, e, FiguraForma::elipse);
}
PunteroElemento datosLinea(const Comunes& c, const Estilo& e)
{
    return datosForma(c, e, FiguraForma::linea);
}
PunteroElemento datosFlecha(const Comunes& c, const Estilo& e)
{
    return datosForma(c, e, FiguraForma::flecha);
}
PunteroElemento datosRectangulo(const Comunes& c, const Estilo& e)
{
    return datosForma(c, e, FiguraForma::rectangulo);
}

PunteroElemento datosLeyenda(const Comunes& c, const Estilo&)
{
    // Text size and colour are fields of the legend itself, so the row gives no text style. It
    // starts without entries; `entradasLeyendaMuestra` supplies sample ones for whoever wants
    // them.
    return ElementoLeyenda().copyWith({.comunes = c,
                                       .titulo = u"Leyenda"_s,
                                       .entradas = QList<EntradaLeyenda>{},
                                       .columnas = 1,
                                       .tamanoTexto = 18,
                                       .colorTexto = 0xFF303030});
}

} // namespace DefectosInsercionInterno

namespace Insercion {

// The columns are type, variant, width, height, box, text style and data function. A size of 0
// means the row has no size to offer and the caller must work one out: images and 3D models give
// neither side, and the legend gives only its width. Each type listed has a `normal` row, which
// `tipoInsercion` needs as its fallback.
std::span<const TipoInsercion> tiposInsercion()
{
    namespace I = DefectosInsercionInterno;
    using T = TipoElemento;
    using Var = VarianteInsercion;
    using I::H;
    // Built on the first call and kept until the program ends, so the span returned here and the
    // row pointers taken from it stay valid. Being local to the function, it does not depend on
    // the order in which other files initialise their globals.
    static const TipoInsercion filas[] = {
        {T::texto, Var::normal, 600, 120, I::sinCaja(), I::estilo(56, 0xFF212121, false, H::centro),
         &I::datosTexto},
        {T::imagen, Var::normal, 0, 0, I::sinCaja(), std::nullopt, &I::datosImagen},
        {T::carrusel, Var::normal, 1200, 320, I::caja(I::blanco, I::gris, 0, 20, 3, 16), std::nullopt,
         &I::datosCarrusel},
        {T::modelo3d, Var::normal, 0, 0, I::sinCaja(), std::nullopt, &I::datosModelo3D},
        {T::html, Var::normal, 960, 600, I::caja(std::nullopt, I::gris, 0, 16, 0, 0), std::nullopt,
         &I::datosHtml},
        {T::boton, Var::normal, 360, 110, I::caja(I::acento, I::gris, 0, 16, 4, 0), I::estiloComando(),
         &I::datosBoton},
        {T::tarjeta, Var::normal, 340, 560, I::caja(I::blanco, I::gris, 0, 22, 4, 0),
         I::estilo(40, 0xFF14254A, true, H::izquierda), &I::datosTarjeta},
        {T::parametro, Var::normal, anchoParametro, altoParametro, I::caja(I::blanco, I::gris, 0, 16, 3, 16),
         I::estiloValor(), &I::datosValor},
        {T::parametro, Var::comando, anchoComando, altoParametro, I::caja(I::acento, I::gris, 0, 16, 4, 0),
         I::estiloComando(), &I::datosComando},
        {T::parametro, Var::calculado, anchoParametro, altoParametro,
         I::caja(I::blanco, I::gris, 0, 16, 3, 16), I::estiloValor(), &I::datosValor},
        {T::grafica, Var::normal, 1000, 520, I::caja(I::blanco, I::gris, 0, 20, 3, 24),
         I::estilo(22, 0xFF424242, false, H::izquierda), &I::datosLineas},
        {T::grafica, Var::circular, 760, 520, I::caja(I::blanco, I::gris, 0, 20, 3, 24),
         I::estilo(22, 0xFF424242, false, H::izquierda), &I::datosCircular},
        {T::alarmas, Var::normal, 900, 560, I::cajaPanel(20, 20), I::estiloPanel(), &I::datosAlarmas},
        {T::mapa, Var::normal, 900, 560, I::cajaPanel(20, 0), std::nullopt, &I::datosMapa},
        {T::diagnostico, Var::normal, 900, 620, I::cajaPanel(20, 20), I::estiloPanel(), &I::datosDiagnostico},
        {T::conexion, Var::normal, 820, 440, I::cajaPanel(20, 20), I::estiloPanel(), &I::datosConexion},
        {T::ajustes, Var::normal, 760, 820, I::cajaPanel(20, 20), I::estiloPanel(), &I::datosAjustes},
        {T::tiempo, Var::normal, 860, 620, I::cajaPanel(20, 20), I::estiloPanel(), &I::datosTiempo},
        {T::vencimiento, Var::normal, 900, 330, I::cajaPanel(20, 22), I::estiloPanel(), &I::datosVencimiento},
        {T::icono, Var::normal, 200, 200, I::sinCaja(), std::nullopt, &I::datosIcono},
        {T::contenedor, Var::normal, 1100, 600, I::caja(0xFFF4F4F6, 0xFFE2E2E6, 1, 24, 0, 0), std::nullopt,
         &I::datosContenedor},
        {T::forma, Var::normal, 220, 220, I::caja(0xFFD6E4F0, 0xFF5B7FA6, 3, 0, 0, 0), std::nullopt,
         &I::datosFigura},
        {T::forma, Var::linea, 360, 24, I::caja(std::nullopt, 0xFF3A3F4A, 6, 0, 0, 0), std::nullopt,
         &I::datosLinea},
        {T::forma, Var::flecha, 280, 160, I::caja(0xFFD6E4F0, 0xFF5B7FA6, 3, 0, 0, 0), std::nullopt,
         &I::datosFlecha},
        {T::forma, Var::rectangulo, 320, 200, I::caja(0xFFD6E4F0, 0xFF5B7FA6, 3, 0, 0, 0), std::nullopt,
         &I::datosRectangulo},
        {T::leyenda, Var::normal, anchoLeyenda, 0, I::caja(I::blanco, 0xFFE2E2E6, 1, 18, 3, 18), std::nullopt,
         &I::datosLeyenda},
    };
    return filas;
}

// An exact match wins wherever it stands in the table. Otherwise the type's `normal` row is
// returned: asking for a map with the `comando` variant gives the ordinary map row. A type with no
// rows gives null, so callers that dereference the result directly rely on their type being
// listed.
const TipoInsercion* tipoInsercion(TipoElemento tipo, VarianteInsercion variante)
{
    const TipoInsercion* normal = nullptr;
    for (const TipoInsercion& f : tiposInsercion()) {
        if (f.tipo != tipo)
            continue;
        if (f.variante == variante)
            return &f;
        if (f.variante == VarianteInsercion::normal)
            normal = &f;
    }
    return normal;
}

const TipoInsercion& filaFigura(FiguraForma figura)
{
    // The ellipse and any figure not named here share the `normal` row. That row's data function
    // sets `elipse`, so for another figure the row gives the size and box, and the figure must be
    // set on the element.
    const VarianteInsercion v = figura == FiguraForma::linea        ? VarianteInsercion::linea
                                : figura == FiguraForma::flecha     ? VarianteInsercion::flecha
                                : figura == FiguraForma::rectangulo ? VarianteInsercion::rectangulo
                                                                    : VarianteInsercion::normal;
    // Not checked for null: this holds as long as `forma` keeps its `normal` row in the table.
    return *tipoInsercion(TipoElemento::forma, v);
}

// The size comes from `marco`, not from the row's width and height, so rows with a 0 there need a
// real frame from the caller. Position and size are kept, but any turn in the frame is replaced by
// 0.
PunteroElemento nuevoElemento(const TipoInsercion& fila, const Marco& marco)
{
    ElementoDiagrama::CambiosComunes c;
    // A new id on each call, so two elements made from the same row are told apart.
    c.id = nuevoIdDiagrama();
    c.marco = Marco(marco.x(), marco.y(), marco.ancho(), marco.alto(), 0);
    c.caja = fila.caja;
    c.bloqueado = false;
    c.estados = QList<EstadoElemento>{};
    c.nombreCapa = QString();
    // These flags state explicitly that the element starts outside any group or container cell and
    // with no animations. Placing it in a cell is a later step on the finished element.
    c.quitarGrupo = true;
    c.quitarContenedor = true;
    c.quitarAnimEntrada = true;
    c.quitarAnimSalida = true;
    c.quitarAnimContinua = true;
    // The data function gets the common fields already complete and applies them together with the
    // type's own in a single copy.
    return fila.datos(c, fila.estiloTexto);
}

// On a 1920 × 1080 screen, 600 × 120 lands at (660, 480). Something wider than the screen gets a
// negative x and sticks out equally on both sides: 1200 on 1000 gives −100. Rounding touches only
// the position, so a width of 361 on 1920 starts at 780 instead of 779.5.
Marco marcoCentrado(double ancho, double alto, QSizeF pantalla, bool redondear)
{
    double x = (pantalla.width() - ancho) / 2;
    double y = (pantalla.height() - alto) / 2;
    if (redondear) {
        x = std::round(x);
        y = std::round(y);
    }
    return Marco(x, y, ancho, alto);
}

// The order matters, because `colorTarjeta` picks by position: inserting or moving an entry
// changes the colour given for the same number. The list is static, so the reference returned
// stays valid.
const QList<ColorNombrado>& paletaTarjetas()
{
    static const QList<ColorNombrado> paleta{
        {u"Azul"_s, 0xFF1E6FD9},    {u"Verde azulado"_s, 0xFF1A9E8F}, {u"Azul marino"_s, 0xFF1846B8},
        {u"Naranja"_s, 0xFFF08A24}, {u"Morado"_s, 0xFF7A4FD6},        {u"Rojo"_s, colorDocumentoPorDefecto},
        {u"Verde"_s, 0xFF3F9A3A},   {u"Gris"_s, 0xFF5B6675},
    };
    return paleta;
}

QRgb colorTarjeta(int tarjetas)
{
    const auto& p = paletaTarjetas();
    const int n = int(p.size());
    // The second remainder keeps the index in range for negative numbers, as `%` in C++ keeps the
    // sign of the dividend. With 8 colours, 9 gives index 1 and −1 gives ((−1) + 8) % 8 = 7, the
    // last one.
    return p[((tarjetas % n) + n) % n].color;
}

QRgb colorSerie(int i)
{
    static constexpr QRgb serie[] = {
        colorDocumentoPorDefecto, 0xFF37474F, 0xFF1E88E5, 0xFF43A047, 0xFFF9A825, 0xFF8E24AA};
    // The 6 is the length of the array above and must change with it. Series 0 to 5 take the
    // colours in order and series 6 starts again at the first.
    return serie[((i % 6) + 6) % 6];
}

// Lays the models out in a single centred row, one element per url and in the same order. All
// share one size, worked out from the space left after the margins and the gaps.
QList<std::shared_ptr<const Elemento3D>> colocarModelos3D(const QStringList& urls, QSizeF pantalla)
{
    QList<std::shared_ptr<const Elemento3D>> r;
    const int n = int(urls.size());
    // Leaves before the width below is divided by `n`.
    if (n == 0)
        return r;
    const double W = pantalla.width();
    const double H = pantalla.height();
    // Each model gets an equal share of the row, held between 160 and 640. The height is three
    // quarters of the width: 640 gives 480, and 160 gives 120.
    const double ancho =
        std::floor(std::clamp((W - 2 * margenModelos - (n - 1) * separacionModelos) / n, 160.0, 640.0));
    const double alto = std::floor(0.75 * ancho);
    // With so many models that even 160 each does not fit, the centred start would be negative; it
    // is held at 0 and the row runs past the right edge. The inner `max` keeps the upper bound
    // from falling below the lower one, which `std::clamp` requires.
    const double x0 = std::clamp((W - (n * ancho + (n - 1) * separacionModelos)) / 2, 0.0, std::max(0.0, W));
    const double y = std::round((H - alto) / 2);
    const TipoInsercion& fila = *tipoInsercion(TipoElemento::modelo3d);
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double x = std::round(x0 + i * (ancho + separacionModelos));
        // The cast is valid because the data function of the `modelo3d` row builds an
        // `Elemento3D`. Pointing that row at another class would break it without a compile error.
        auto base = std::static_pointer_cast<const Elemento3D>(nuevoElemento(fila, Marco(x, y, ancho, alto)));
        r.append(base->copyWith({.url = urls[i]}));
    }
    return r;
}

// Proposes a frame, a cell count and the ids to place, without creating or changing any element.
// `nuevoContenedor` takes the first two as its arguments.
ContenedorPropuesto contenedorAlrededor(const QList<PunteroElemento>& seleccionados, QSizeF pantalla)
{
    const double W = pantalla.width();
    const double H = pantalla.height();
    QList<PunteroElemento> candidatos;
    // Null entries, containers and elements already in a cell are left out, so the proposal
    // neither nests containers nor takes members from another one. A selection made up only of
    // these is treated as an empty one.
    for (const PunteroElemento& e : seleccionados)
        if (e && e->clase() != TipoElemento::contenedor && !e->enContenedor())
            candidatos.append(e);
    // Orden de lectura: más de 40 de diferencia arriba decide la altura; si no, la izquierda.
    std::stable_sort(candidatos.begin(), candidatos.end(),
                     [](const PunteroElemento& a, const PunteroElemento& b) {
                         const double dy = a->marco().y() - b->marco().y();
                         if (std::abs(dy) > 40)
                             return dy < 0;
                         return a->marco().x() < b->marco().x();
                     });
    ContenedorPropuesto r;
    // With no candidates the proposal is the row's own size, centred: 1100 × 600 on a 1920 × 1080
    // screen starts at (410, 240). `ids` stays empty.
    if (candidatos.isEmpty()) {
        const TipoInsercion& fila = *tipoInsercion(TipoElemento::contenedor);
        r.marco = Marco(W / 2 - fila.ancho / 2, H / 2 - fila.alto / 2, fila.ancho, fila.alto);
        r.huecos = 6;
        return r;
    }
    QRectF union_;
    for (const PunteroElemento& e : candidatos) {
        // A fresh `QRectF` has zero width and height, which is how the first frame is recognised.
        // The ids are added in the sorted order, the same one the candidates are walked in.
        union_ = union_.isNull() ? e->marco().rect() : union_.united(e->marco().rect());
        r.ids.append(e->id());
    }
    // Adds 24 on each side, so a union of 300 × 100 at (50, 50) becomes 348 × 148 at (26, 26). The
    // minimums below then raise it to 400 × 200.
    union_.adjust(-24, -24, 24, 24);
    // The screen limit is applied last and wins over the minimum: on a screen 300 wide the
    // container is 300 wide, not 400.
    const double ancho = std::min(W, std::max(400.0, union_.width()));
    const double alto = std::min(H, std::max(200.0, union_.height()));
    // Moves the frame back inside instead of cutting it. With W = 1920, a left edge at 1700 and a
    // width of 400, x becomes 1520.
    const double x = std::clamp(union_.left(), 0.0, std::max(0.0, W - ancho));
    const double y = std::clamp(union_.top(), 0.0, std::max(0.0, H - alto));
    r.marco = Marco(x, y, ancho, alto);
    r.huecos = int(candidatos.size());
    return r;
}

// Goes through the same table row as any other container and then swaps its only sheet for one
// with `huecos` cells, leaving the remaining defaults as they were.
std::shared_ptr<const ElementoContenedor> nuevoContenedor(const Marco& marco, int huecos)
{
    // Position and size are rounded separately, so the right edge can move: x 10.5 and width 100.5
    // end at 111 before rounding and at 112 after, from 11 and 101.
    const Marco redondo(std::round(marco.x()), std::round(marco.y()), std::round(marco.ancho()),
                        std::round(marco.alto()));
    auto base = std::static_pointer_cast<const ElementoContenedor>(
        nuevoElemento(*tipoInsercion(TipoElemento::contenedor), redondo));
    return std::static_pointer_cast<const ElementoContenedor>(
        base->copyWith({.hojas = QList<HojaContenedor>{HojaContenedor(u"Hoja 1"_s, huecos)}}));
}

QList<EntradaLeyenda> entradasLeyendaMuestra()
{
    // The samples differ only in kind, text and colour. The other fields are given the same values
    // here, whether or not the kind makes use of them.
    const auto entrada = [](TipoMuestra tipo, const QString& texto, QRgb color) {
        return EntradaLeyenda().copyWith({.tipo = tipo,
                                          .texto = texto,
                                          .color = color,
                                          .discontinua = false,
                                          .colores = QList<QRgb>{0xFF2B7FD8, 0xFFE53935},
                                          .desde = QString(),
                                          .hasta = QString(),
                                          .quitarTuberia = true,
                                          .quitarVariante = true});
    };
    return {entrada(TipoMuestra::linea, u"Agua fría"_s, 0xFF4FA9DE),
            entrada(TipoMuestra::linea, u"Agua caliente"_s, 0xFFE53935),
            entrada(TipoMuestra::punto, u"En marcha"_s, 0xFF43A047)};
}

QRgb colorPinInstalacion()
{
    // The same constant opens `coloresPinMapa`, so this pin colour matches the first one offered
    // there.
    return colorDocumentoPorDefecto;
}

Marco marcoLeyenda(int entradas, QSizeF pantalla)
{
    // Supplies the height that the legend's row leaves at 0: 40 per entry plus 90 that do not
    // depend on them. Three entries give 210 and none gives 90. The frame hangs from the bottom
    // right corner, so a longer legend grows upwards.
    const double alto = 40.0 * entradas + 90;
    return Marco(pantalla.width() - anchoLeyenda - margenLeyenda, pantalla.height() - alto - margenLeyenda,
                 anchoLeyenda, alto);
}

// Takes the first screen, in diagram order, that is not the one being edited. There is none when
// the edited screen is the only one or the diagram is empty. If `editada` matches no screen, the
// first of all is returned.
std::optional<PantallaDiagrama> pantallaDestino(const Diagrama& diagrama, const QString& editada)
{
    for (const PantallaDiagrama& p : diagrama.pantallas())
        if (p.id() != editada)
            return p;
    return std::nullopt;
}

} // namespace Insercion
