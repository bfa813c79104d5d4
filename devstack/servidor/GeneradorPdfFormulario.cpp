// El PDF de una respuesta procesada: superficie PDF de cairo y texto de Pango sobre ella.

#include "GeneradorPdfFormulario.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace GeneradorPdfInterno {

// Measures are in PDF points with the origin at the top left. Both side margins together take 80
// points of the page width, and the footer strip sits inside the bottom margin.
constexpr double margen = 40.0;
constexpr double altoBanda = 104.0;
constexpr double altoPie = 34.0;
constexpr double anchoLogo = 120.0;
constexpr double altoLogo = 64.0;
constexpr double anchoFirma = 240.0;
constexpr double altoFirma = 90.0;
// Una imagen más grande no se decodifica (una firma o un logo de verdad no pasan de esto).
constexpr std::uint32_t ladoMaximoImagen = 4096;

// Colours are packed as 0xAARRGGBB and split by fuente(). For 0xFF64748B it passes alpha 255/255 =
// 1.0, red 100/255, green 116/255 and blue 139/255.
constexpr std::uint32_t colorTexto = 0xFF1E293Bu;
constexpr std::uint32_t colorEtiqueta = 0xFF64748Bu;
constexpr std::uint32_t colorRaya = 0xFFE2E8F0u;
constexpr std::uint32_t colorCaja = 0xFFF1F5F9u;
constexpr std::uint32_t colorBlanco = 0xFFFFFFFFu;

void fuente(cairo_t* cr, std::uint32_t argb)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0);
}

// cairo calls this with successive chunks of the PDF, so it appends rather than assigns. The
// string behind `destino` has to stay alive until the surface is finished, because finishing still
// writes.
cairo_status_t escribir(void* destino, const unsigned char* datos, unsigned int n)
{
    static_cast<std::string*>(destino)->append(reinterpret_cast<const char*>(datos), n);
    return CAIRO_STATUS_SUCCESS;
}

// Read cursor over PNG bytes owned by someone else; the string must outlive the decoding call that
// uses it.
struct LecturaPng
{
    const std::string* bytes;
    std::size_t posicion = 0;
};

cairo_status_t leerPng(void* origen, unsigned char* datos, unsigned int n)
{
    auto* l = static_cast<LecturaPng*>(origen);
    // `posicion` advances only after this check, so it never exceeds the size and the subtraction
    // cannot wrap. Comparing what remains also avoids an overflow in `posicion + n`.
    if (l->bytes->size() - l->posicion < n)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(datos, l->bytes->data() + l->posicion, n);
    l->posicion += n;
    return CAIRO_STATUS_SUCCESS;
}

using Superficie = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// La imagen de unos bytes PNG, o nada si no lo son o si es demasiado grande (se mira la cabecera IHDR antes
// de decodificar).
Superficie imagenPng(const std::string& bytes)
{
    Superficie nada(nullptr, &cairo_surface_destroy);
    static const unsigned char firmaPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the 8 of the signature plus the whole IHDR chunk: 4 of length, 4 of type, 13 of
    // data and 4 of CRC. Once this passes, the reads at offsets 16 to 23 are within the string.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), firmaPng, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return nada;
    // PNG stores integers with the high byte first. Going through unsigned char stops bytes above
    // 0x7F from being sign-extended. Bytes 00 00 01 2C give 300.
    const auto entero = [&bytes](std::size_t p) {
        return (std::uint32_t(static_cast<unsigned char>(bytes[p])) << 24) |
               (std::uint32_t(static_cast<unsigned char>(bytes[p + 1])) << 16) |
               (std::uint32_t(static_cast<unsigned char>(bytes[p + 2])) << 8) |
               std::uint32_t(static_cast<unsigned char>(bytes[p + 3]));
    };
    const std::uint32_t ancho = entero(16);
    const std::uint32_t alto = entero(20);
    // Rejecting zero here also protects the callers, which divide by the width and height to get a
    // scale. At 4 bytes per pixel the largest accepted image takes 4096 * 4096 * 4 bytes, that is
    // 64 MiB.
    if (ancho == 0 || alto == 0 || ancho > ladoMaximoImagen || alto > ladoMaximoImagen)
        return nada;
    LecturaPng lectura{&bytes};
    Superficie s(cairo_image_surface_create_from_png_stream(&leerPng, &lectura), &cairo_surface_destroy);
    // cairo reports a failed decode through the status of the surface it returns, not through a
    // null pointer, so both are checked. The failed surface is still released by `s`.
    if (!s || cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        return nada;
    return s;
}

// Pinta la imagen con su esquina en (x, y) a la escala `escala`. Solo va al PDF el recuadro de sus píxeles no
// transparentes (lo de fuera no pinta nada): el lienzo de una firma es casi todo transparente y el PDF
// comprime cada píxel que se incrusta, lo más caro del documento.
void pintarImagen(cairo_t* cr, cairo_surface_t* imagen, double x, double y, double escala)
{
    // Pending drawing has to reach the pixel buffer before it is read directly.
    cairo_surface_flush(imagen);
    const int ancho = cairo_image_surface_get_width(imagen);
    const int alto = cairo_image_surface_get_height(imagen);
    const int paso = cairo_image_surface_get_stride(imagen);
    const unsigned char* datos = cairo_image_surface_get_data(imagen);
    // The box is half open: x1 and y1 are one past the last pixel. It starts as the full image,
    // and stays so for formats other than ARGB32, whose pixels are not scanned.
    int x0 = 0;
    int y0 = 0;
    int x1 = ancho;
    int y1 = alto;
    if (datos && cairo_image_surface_get_format(imagen) == CAIRO_FORMAT_ARGB32) {
        // An inverted box lets the first row with ink set every edge through min and max. If no
        // row has any, it stays inverted and the check after the loop catches it.
        x0 = ancho;
        y0 = alto;
        x1 = 0;
        y1 = 0;
        for (int fy = 0; fy < alto; ++fy) {
            const unsigned char* fila = datos + static_cast<std::ptrdiff_t>(fy) * paso;
            int primera = -1;
            int ultima = -1;
            for (int fx = 0; fx < ancho; ++fx) {
                // ARGB32 pixels are 32-bit values in the machine's own byte order, so reading a
                // whole integer puts alpha in the top 8 bits on any machine.
                std::uint32_t pixel;
                std::memcpy(&pixel, fila + static_cast<std::ptrdiff_t>(fx) * 4, 4);
                if (pixel >> 24) {
                    if (primera < 0)
                        primera = fx;
                    ultima = fx;
                }
            }
            // Blank rows leave the box alone. Rows go downwards, so the last one with ink fixes
            // y1. In a 600x200 canvas with ink in columns 100 to 399 and rows 50 to 149, the box
            // ends as x 100 to 400 and y 50 to 150: 30000 pixels out of 120000.
            if (primera < 0)
                continue;
            x0 = std::min(x0, primera);
            x1 = std::max(x1, ultima + 1);
            y0 = std::min(y0, fy);
            y1 = fy + 1;
        }
        if (x1 <= x0 || y1 <= y0)
            return; // toda transparente: no pinta nada
    }
    cairo_surface_t* fuenteImagen = imagen;
    Superficie recorte(nullptr, &cairo_surface_destroy);
    // Only an ARGB32 image can get here with a reduced box, which is why the copy below can count
    // on 4 bytes per pixel.
    if (x0 > 0 || y0 > 0 || x1 < ancho || y1 < alto) {
        recorte.reset(cairo_image_surface_create(cairo_image_surface_get_format(imagen), x1 - x0, y1 - y0));
        if (cairo_surface_status(recorte.get()) == CAIRO_STATUS_SUCCESS) {
            unsigned char* destino = cairo_image_surface_get_data(recorte.get());
            const int pasoDestino = cairo_image_surface_get_stride(recorte.get());
            // Copied row by row because each surface has its own stride, and the crop's is
            // normally shorter than the original's.
            for (int fy = y0; fy < y1; ++fy)
                std::memcpy(destino + static_cast<std::ptrdiff_t>(fy - y0) * pasoDestino,
                            datos + static_cast<std::ptrdiff_t>(fy) * paso +
                                static_cast<std::ptrdiff_t>(x0) * 4,
                            static_cast<std::size_t>(x1 - x0) * 4);
            // cairo must be told that the buffer was written behind its back, or it may go on
            // using stale contents.
            cairo_surface_mark_dirty(recorte.get());
            fuenteImagen = recorte.get();
        } else {
            // Without memory for the crop the whole image is painted, so its offset must go back
            // to zero or it would be drawn displaced.
            x0 = 0;
            y0 = 0;
        }
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, escala, escala);
    // The offset is in image pixels because the scale is already applied, which leaves the ink
    // where the full image would have had it. With x0 = 100 and a scale of 0.4, the crop starts 40
    // points to the right of `x`.
    cairo_set_source_surface(cr, fuenteImagen, x0, y0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Texto UTF-8 válido para Pango (lo que no lo es se cambia por el carácter de sustitución).
std::string utf8(const std::string& t)
{
    if (g_utf8_validate(t.data(), static_cast<gssize>(t.size()), nullptr))
        return t;
    // GLib allocates the repaired copy, so it is copied into a std::string and then released with
    // g_free.
    gchar* valido = g_utf8_make_valid(t.data(), static_cast<gssize>(t.size()));
    std::string r(valido);
    g_free(valido);
    return r;
}

// Returns a pointer into `j`, valid only while `j` lives unchanged. It gives null both for a
// missing key and for a value that is not an object, so callers can chain lookups without checking
// the type first.
const Json* campo(const Json& j, const char* clave)
{
    if (!j.is_object())
        return nullptr;
    const auto it = j.find(clave);
    return it == j.end() ? nullptr : &*it;
}

// The default covers a missing key and a value of another type, but not an empty string: {"tipo":
// 5} yields the default, {"tipo": ""} yields "".
std::string texto(const Json& j, const char* clave, const std::string& omision = {})
{
    const Json* v = campo(j, clave);
    return v && v->is_string() ? v->get<std::string>() : omision;
}

struct Estilo
{
    double tamano;
    bool negrita;
};

constexpr Estilo estiloTitulo{18, true};
constexpr Estilo estiloEmpresa{8.5, true};
constexpr Estilo estiloSubtitulo{10, false};
constexpr Estilo estiloSeccion{13, true};
constexpr Estilo estiloEtiqueta{8.5, true};
constexpr Estilo estiloValor{10, false};
constexpr Estilo estiloPie{8, false};

// El contexto de Pango de cada hilo, el mismo para todos sus documentos: con él se quedan las fuentes ya
// cargadas y lo ya maquetado por HarfBuzz (uno nuevo por documento rehacía todo eso cada vez). Un punto de
// fuente es un punto de la página, sin ajuste a la rejilla de píxeles (es un PDF).
PangoContext* contextoDelHilo()
{
    struct Contexto
    {
        Contexto()
        {
            contexto = pango_font_map_create_context(pango_cairo_font_map_get_default());
            pango_cairo_context_set_resolution(contexto, 72.0);
            cairo_font_options_t* opciones = cairo_font_options_create();
            cairo_font_options_set_hint_style(opciones, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(opciones, CAIRO_HINT_METRICS_OFF);
            pango_cairo_context_set_font_options(contexto, opciones);
            cairo_font_options_destroy(opciones);
        }
        ~Contexto() { g_object_unref(contexto); }
        PangoContext* contexto = nullptr;
    };
    // Built on the first call in each thread and released when that thread ends. Callers borrow
    // the pointer and must not unref it or pass it to another thread.
    thread_local Contexto c;
    return c.contexto;
}

// Un documento en marcha: la página, la posición de escritura y el pie de cada página.
class Documento
{
public:
    // Keeps references to `cr` and `datos` without owning them, so both must outlive the object.
    // Drawing starts on page 1, which cairo already has open.
    Documento(cairo_t* cr, const DatosPdfFormulario& datos) : _cr(cr), _datos(datos)
    {
        _contexto = contextoDelHilo();
        _fuente = pango_font_description_new();
        pango_font_description_set_family(_fuente, GeneradorPdf::familia);
    }
    ~Documento() { pango_font_description_free(_fuente); }
    // A copy would free the same font description twice.
    Documento(const Documento&) = delete;
    Documento& operator=(const Documento&) = delete;

    // Returns a new layout that the caller must release with g_object_unref. The shared `_fuente`
    // can be altered on every call because Pango copies the description into the layout. Sizes go
    // in units of 1/1024 of a point: 8.5 becomes 8704.
    PangoLayout* maquetar(const std::string& t, Estilo e, double ancho, bool unaLinea = false)
    {
        PangoLayout* l = pango_layout_new(_contexto);
        pango_font_description_set_size(_fuente, static_cast<gint>(e.tamano * PANGO_SCALE));
        pango_font_description_set_weight(_fuente, e.negrita ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(l, _fuente);
        pango_layout_set_width(l, static_cast<int>(ancho * PANGO_SCALE));
        if (unaLinea) {
            // With a single line, text that is too wide ends in an ellipsis and line breaks do not
            // start a new paragraph. Otherwise it wraps at words, and inside a word only when the
            // word alone does not fit.
            pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
            pango_layout_set_single_paragraph_mode(l, TRUE);
        } else {
            pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        }
        const std::string valido = utf8(t);
        pango_layout_set_text(l, valido.c_str(), static_cast<int>(valido.size()));
        return l;
    }

    static double alto(PangoLayout* l)
    {
        int w = 0;
        int h = 0;
        pango_layout_get_size(l, &w, &h);
        return h / double(PANGO_SCALE);
    }

    // Lower limit for the flowing content: 74 points above the page edge, 40 of margin and 34 of
    // footer.
    double fondo() const { return GeneradorPdf::altoPagina - margen - altoPie; }

    // Deja sitio para `alto` puntos seguidos; si no caben en lo que queda, página nueva.
    void reservar(double altoBloque)
    {
        // On a page 842 points high the limit is 768: with `_y` at 740, a block of 43 would reach
        // 783 and goes to the next page. The second condition stops a block taller than a page
        // from leaving a blank page when the position is already at the top.
        if (_y + altoBloque > fondo() && _y > margen + 0.5)
            nuevaPagina();
    }

    void nuevaPagina()
    {
        // The footer goes first, since it must land on the page being closed and print its number.
        // Later pages start at the margin, without the coloured band, which only cabecera() draws.
        pie();
        cairo_show_page(_cr);
        ++_pagina;
        _y = margen;
    }

    // Un texto a todo lo ancho en la posición de escritura, línea a línea: cada línea que no cabe pasa a la
    // página siguiente (las métricas de cada línea son las de Pango).
    void parrafo(const std::string& t, Estilo e, std::uint32_t color, double x, double ancho)
    {
        PangoLayout* l = maquetar(t, e, ancho);
        parrafo(l, color, x);
        g_object_unref(l);
    }

    // Lo mismo con un texto ya maquetado (el que se midió antes no se maqueta dos veces).
    void parrafo(PangoLayout* l, std::uint32_t color, double x)
    {
        PangoLayoutIter* it = pango_layout_get_iter(l);
        double origen = _y; // la y de la página en la que cae el alto 0 de la maquetación
        // A layout has at least one line, even with empty text, so the body can run before asking
        // for the next one.
        do {
            PangoRectangle logico;
            pango_layout_iter_get_line_extents(it, nullptr, &logico);
            const double arriba = logico.y / double(PANGO_SCALE);
            const double abajo = (logico.y + logico.height) / double(PANGO_SCALE);
            // A line already at the top of the page is drawn even if it does not fit, because
            // moving it again would gain nothing.
            if (origen + abajo > fondo() && origen + arriba > margen + 0.5) {
                nuevaPagina();
                // Line positions keep counting from the start of the layout, so the origin is
                // shifted to bring this line to the top. If it begins at 28 and the new page at
                // 40, the origin becomes 12 and the line falls at 12 + 28 = 40.
                origen = _y - arriba;
            }
            const double base = pango_layout_iter_get_baseline(it) / double(PANGO_SCALE);
            fuente(_cr, color);
            // Drawing a single line takes the baseline as its reference, whereas a whole layout is
            // placed by its top left corner.
            cairo_move_to(_cr, x + logico.x / double(PANGO_SCALE), origen + base);
            pango_cairo_show_layout_line(_cr, pango_layout_iter_get_line_readonly(it));
            // Updated on each line, so that nuevaPagina() can reset it midway and the caller finds
            // it just below the last line drawn.
            _y = origen + abajo;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
    }

    // Un texto en un sitio fijo (cabecera, pie): sin saltos de página.
    double fijo(const std::string& t, Estilo e, std::uint32_t color, double x, double y, double ancho,
                bool unaLinea, PangoAlignment alineado = PANGO_ALIGN_LEFT)
    {
        PangoLayout* l = maquetar(t, e, ancho, unaLinea);
        const double h = fijo(l, color, x, y, alineado);
        g_object_unref(l);
        return h;
    }

    // Draws at the given point and returns the height so the caller can stack texts. It neither
    // reads nor moves `_y`. The layout still belongs to the caller.
    double fijo(PangoLayout* l, std::uint32_t color, double x, double y,
                PangoAlignment alineado = PANGO_ALIGN_LEFT)
    {
        pango_layout_set_alignment(l, alineado);
        fuente(_cr, color);
        cairo_move_to(_cr, x, y);
        pango_cairo_show_layout(_cr, l);
        return alto(l);
    }

    void cabecera()
    {
        const EstiloPdfFormulario& estilo = _datos.estilo;
        fuente(_cr, estilo.colorCabecera);
        cairo_rectangle(_cr, 0, 0, GeneradorPdf::anchoPagina, altoBanda);
        cairo_fill(_cr);
        // The logo's space plus 16 points of gap is set aside even when there is no logo, so the
        // text column keeps its width.
        const double anchoTexto = GeneradorPdf::anchoPagina - 2 * margen - anchoLogo - 16;
        double y = 18;
        if (!estilo.nombreEmpresa.empty()) {
            // g_utf8_strup needs valid UTF-8, hence the pass through utf8(). The result is
            // released only after fijo() has made its own copy.
            gchar* mayusculas = g_utf8_strup(utf8(estilo.nombreEmpresa).c_str(), -1);
            y += fijo(mayusculas, estiloEmpresa, colorBlanco, margen, y, anchoTexto, true) + 2;
            g_free(mayusculas);
        }
        {
            PangoLayout* l = maquetar(titulo(), estiloTitulo, anchoTexto);
            pango_layout_set_height(l, -2); // a lo sumo dos líneas
            pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
            fuente(_cr, colorBlanco);
            cairo_move_to(_cr, margen, y);
            pango_cairo_show_layout(_cr, l);
            y += alto(l) + 2;
            g_object_unref(l);
        }
        if (!estilo.subtitulo.empty())
            y += fijo(estilo.subtitulo, estiloSubtitulo, colorBlanco, margen, y, anchoTexto, true) + 2;
        fijo(_datos.fecha, estiloPie, colorBlanco, margen, y, anchoTexto, true);
        // Missing or unreadable logo bytes give a null surface and the band simply goes without a
        // logo.
        if (const Superficie logo = imagenPng(_datos.logo)) {
            const double w = cairo_image_surface_get_width(logo.get());
            const double h = cairo_image_surface_get_height(logo.get());
            // The smaller ratio keeps the proportions inside the 120x64 box, and a small logo is
            // enlarged to fill it. A 300x100 one gets min(0.4, 0.64) = 0.4, is drawn at 120x40 and
            // sits at y = (104 - 40) / 2 = 32.
            const double s = std::min(anchoLogo / w, altoLogo / h);
            const double x = GeneradorPdf::anchoPagina - margen - w * s;
            const double yl = (altoBanda - h * s) / 2;
            pintarImagen(_cr, logo.get(), x, yl, s);
        }
        _y = altoBanda + 20;
    }

    void datosControl()
    {
        const double ancho = GeneradorPdf::anchoPagina - 2 * margen;
        const std::string lineas = "Formulario: " + titulo() + "\nFecha: " + _datos.fecha;
        PangoLayout* l = maquetar(lineas, estiloValor, ancho - 24);
        // The text is measured before painting because the box has to go underneath it. The 24
        // points above hold the label and the 14 below are padding: 30 points of text make a box
        // of 68.
        const double h = alto(l) + 24 + 14;
        fuente(_cr, colorCaja);
        cairo_rectangle(_cr, margen, _y, ancho, h);
        cairo_fill(_cr);
        const double y0 = _y;
        fijo("Datos de control", estiloEtiqueta, colorEtiqueta, margen + 12, y0 + 10, ancho - 24, true);
        fijo(l, colorTexto, margen + 12, y0 + 24);
        g_object_unref(l);
        _y = y0 + h + 18;
    }

    void tituloSeccion(const std::string& t)
    {
        const double ancho = GeneradorPdf::anchoPagina - 2 * margen;
        PangoLayout* l = maquetar(t, estiloSeccion, ancho);
        const double h = alto(l);
        // El título no se queda solo al final de una página: con él, sitio para una línea de campo.
        reservar(h + 40);
        _y += 4;
        parrafo(l, _datos.estilo.colorSeccion, margen);
        g_object_unref(l);
        _y += 3;
        fuente(_cr, colorRaya);
        cairo_rectangle(_cr, margen, _y, ancho, 0.8);
        cairo_fill(_cr);
        _y += 9;
    }

    // `firma` holds PNG bytes, or is null for an ordinary answer. If the bytes do not decode,
    // `valor` is written instead, so the answer never loses its line.
    void respuesta(const std::string& etiqueta, const std::string& valor, const std::string* firma)
    {
        const double ancho = GeneradorPdf::anchoPagina - 2 * margen;
        // Keeps the label together with the start of its answer instead of leaving it alone at the
        // foot of a page.
        reservar(26);
        parrafo(etiqueta, estiloEtiqueta, colorEtiqueta, margen, ancho);
        _y += 2;
        Superficie imagen(nullptr, &cairo_surface_destroy);
        if (firma)
            imagen = imagenPng(*firma);
        if (imagen) {
            const double w = cairo_image_surface_get_width(imagen.get());
            const double h = cairo_image_surface_get_height(imagen.get());
            // The 1.0 prevents small signatures from being enlarged, unlike the logo. A 600x200
            // canvas gets min(0.4, 0.45, 1.0) = 0.4 and takes 240x80 points.
            const double s = std::min({anchoFirma / w, altoFirma / h, 1.0});
            // An image cannot be split between pages as a paragraph can, so all its height is
            // reserved before painting.
            reservar(h * s + 10);
            pintarImagen(_cr, imagen.get(), margen, _y, s);
            _y += h * s;
        } else {
            parrafo(valor, estiloValor, colorTexto, margen, ancho);
        }
        _y += 10;
    }

    // Draws below fondo(), in the strip the content never counts on, and leaves `_y` alone. The
    // rule falls 12 points under that limit and the texts 8 points further down.
    void pie()
    {
        const double ancho = GeneradorPdf::anchoPagina - 2 * margen;
        const double y = GeneradorPdf::altoPagina - margen - altoPie + 12;
        fuente(_cr, colorRaya);
        cairo_rectangle(_cr, margen, y, ancho, 0.8);
        cairo_fill(_cr);
        const std::string derecha =
            "Resp. ID: " + _datos.respuestaId + "  \u2022  Página " + std::to_string(_pagina);
        PangoLayout* l = maquetar(derecha, estiloPie, ancho / 2, true);
        // Alineado antes de medir: cambiarlo después lo volvería a maquetar entero.
        pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT);
        int wd = 0;
        int hd = 0;
        // The real width of the right-hand text decides how much is left for the configurable one,
        // with 16 points between them. Whatever does not fit is cut with an ellipsis.
        pango_layout_get_pixel_size(l, &wd, &hd);
        if (!_datos.estilo.textoPie.empty())
            fijo(_datos.estilo.textoPie, estiloPie, colorEtiqueta, margen, y + 8, ancho - wd - 16, true);
        // The layout is half the usable width and starts at its middle, so right alignment makes
        // it end exactly at the right margin.
        fijo(l, colorEtiqueta, margen + ancho / 2, y + 8, PANGO_ALIGN_RIGHT);
        g_object_unref(l);
    }

    std::string titulo() const
    {
        return _datos.formularioNombre.empty() ? std::string("Formulario") : _datos.formularioNombre;
    }

private:
    cairo_t* _cr;
    const DatosPdfFormulario& _datos;
    PangoContext* _contexto = nullptr;
    PangoFontDescription* _fuente = nullptr;
    double _y = margen;
    int _pagina = 1;
};

// El texto de una respuesta según su tipo.
std::string textoRespuesta(const std::string& tipo, const Json& valor)
{
    // Checked before the type, so a boolean reads as yes or no whatever `tipo` says.
    if (valor.is_boolean())
        return valor.get<bool>() ? "Sí" : "No";
    // Arrays of any type are listed here, one entry per line, and the entries without text are
    // skipped. Names "a.pdf", "" and "c.pdf" give two lines. An empty array, or an "archivo" whose
    // value is not an array, gives the no-files text.
    if (tipo == "archivo" || valor.is_array()) {
        std::string nombres;
        if (valor.is_array())
            for (const Json& a : valor) {
                const std::string n = a.is_object() ? texto(a, "nombre") : EstiloPdf::textoDe(a);
                if (!n.empty())
                    nombres += (nombres.empty() ? "" : "\n") + n;
            }
        return nombres.empty() ? std::string("Sin archivos") : nombres;
    }
    // This is what gets printed when no signature image can be drawn for the field.
    if (tipo == "firma")
        return valor.is_null() ? "Sin firma" : "Firma adjunta";
    const std::string t = EstiloPdf::textoDe(valor);
    return t.empty() ? std::string("\u2014") : t;
}

} // namespace GeneradorPdfInterno

namespace GeneradorPdf {

std::string generar(const DatosPdfFormulario& datos)
{
    using namespace GeneradorPdfInterno;
    // Declared before the surface because escribir() appends to it until the surface is finished.
    std::string salida;
    cairo_surface_t* superficie =
        cairo_pdf_surface_create_for_stream(&escribir, &salida, anchoPagina, altoPagina);
    cairo_pdf_surface_set_metadata(
        superficie, CAIRO_PDF_METADATA_TITLE,
        utf8(datos.formularioNombre.empty() ? "Formulario" : datos.formularioNombre).c_str());
    cairo_t* cr = cairo_create(superficie);
    {
        // The inner block destroys the document before the cairo context it draws with.
        Documento doc(cr, datos);
        doc.cabecera();
        doc.datosControl();
        // Ids already handled. The first pass fills it and the second uses it to write only what
        // is left over.
        std::set<std::string> vistos;
        // Looks in `respuestas` first, so if both objects hold the same id, that one wins. Null
        // means the field was not answered.
        const auto entrada = [&datos](const std::string& id) -> const Json* {
            for (const Json* o : {&datos.respuestas, &datos.respuestasReceptor})
                if (const Json* e = campo(*o, id.c_str()))
                    return e;
            return nullptr;
        };
        const auto escribirRespuesta = [&](const std::string& id, const std::string& etiqueta,
                                           const std::string& tipo, const Json* e) {
            // A shared null value lets `v` always refer to something: an unanswered field follows
            // the same path and comes out as a dash, or as the missing signature text.
            static const Json nulo;
            const Json* valor = e ? campo(*e, "valor") : nullptr;
            const Json& v = valor ? *valor : nulo;
            const auto f = datos.firmas.find(id);
            // The image is used only if the field is a signature, its value is a string and there
            // are bytes stored under its id. The pointer passed on refers to the entry inside
            // `datos.firmas`.
            const bool conFirma = tipo == "firma" && v.is_string() && f != datos.firmas.end();
            doc.respuesta(etiqueta, textoRespuesta(tipo, v), conFirma ? &f->second : nullptr);
        };
        // Las secciones de la estructura, en su orden, con las respuestas de las dos partes.
        if (const Json* secciones = campo(datos.estructura, "secciones"); secciones && secciones->is_array())
            for (const Json& s : *secciones) {
                const Json* elementos = campo(s, "elementos");
                // Fields are gathered before writing anything, so a section holding only
                // informative blocks does not leave a heading with nothing under it.
                std::vector<const Json*> campos;
                if (elementos && elementos->is_array())
                    for (const Json& e : *elementos)
                        if (texto(e, "tipo", "texto") != "bloqueInformativo")
                            campos.push_back(&e);
                if (campos.empty())
                    continue;
                doc.tituloSeccion(texto(s, "titulo", "Sección"));
                for (const Json* e : campos) {
                    const std::string id = texto(*e, "id");
                    // Marked even when there is no answer: the field has already been printed with
                    // its placeholder.
                    vistos.insert(id);
                    escribirRespuesta(id, texto(*e, "etiqueta", "Campo"), texto(*e, "tipo", "texto"),
                                      entrada(id));
                }
            }
        // Lo respondido que la estructura ya no tiene (se cambió el formulario): al final, por su sección.
        std::string seccionActual;
        // Needed because an empty section title equals the initial `seccionActual`; without this
        // flag the first group would get no heading.
        bool primera = true;
        for (const Json* o : {&datos.respuestas, &datos.respuestasReceptor}) {
            if (!o->is_object())
                continue;
            for (const auto& [id, e] : o->items()) {
                // Also skips an id repeated in the second object once the first has supplied it.
                // Entries that are not objects are passed over without being marked.
                if (vistos.count(id) || !e.is_object())
                    continue;
                vistos.insert(id);
                const std::string seccion = texto(e, "seccion_titulo", "Otras respuestas");
                // Compares only with the previous entry, so sections arriving as A, B, A produce
                // three headings.
                if (primera || seccion != seccionActual)
                    doc.tituloSeccion(seccion);
                primera = false;
                seccionActual = seccion;
                escribirRespuesta(id, texto(e, "campo_etiqueta", id), texto(e, "tipo", "texto"), &e);
            }
        }
        // nuevaPagina() puts the footer on each page it closes; the last one is closed by
        // finishing the surface, so its footer is drawn here.
        doc.pie();
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF through escribir(). The status is read afterwards to
    // include errors from that stage, and before releasing the surface. On failure an empty string
    // is returned, not a truncated PDF.
    cairo_surface_finish(superficie);
    const bool bien = cairo_surface_status(superficie) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(superficie);
    return bien ? salida : std::string();
}

std::string documentoMinimo(const std::string& linea)
{
    using namespace GeneradorPdfInterno;
    std::string salida;
    cairo_surface_t* superficie =
        cairo_pdf_surface_create_for_stream(&escribir, &salida, anchoPagina, altoPagina);
    cairo_t* cr = cairo_create(superficie);
    {
        // Declared before the document, which keeps a reference to it. Only fijo() is used, so
        // none of these fields reach the page: no header, no footer, just one line at the margin,
        // cut with an ellipsis if too long.
        DatosPdfFormulario vacio;
        Documento doc(cr, vacio);
        doc.fijo(linea, estiloValor, colorTexto, margen, margen, anchoPagina - 2 * margen, true);
    }
    cairo_destroy(cr);
    cairo_surface_finish(superficie);
    const bool bien = cairo_surface_status(superficie) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(superficie);
    return bien ? salida : std::string();
}

} // namespace GeneradorPdf
