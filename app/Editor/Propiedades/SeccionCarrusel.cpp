/*
 * Builds the property panel rows for editing an image carousel: its pictures, movement, look and
 * behaviour in the diagram. seccionCarrusel checks the element's type and returns a single row
 * whose builder runs filasImagenes, filasMovimiento and filasAspecto in turn over one
 * ConstructorFilas. Controls show values read from an element snapshot and write through cambiar,
 * using the controller and the element's id. Image uploads are the one asynchronous path: they
 * wait for the result and then append to the list. Rounding, file naming and reordering are plain
 * functions that need no widget.
 */
#include "SeccionCarrusel.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EscrituraElemento.h"
#include "FilaDesplegable.h"
#include "FilasTipo.h"
#include "SeccionesPropiedades.h"
#include "VistaImagen.h"

#include "Diagrama/Documento/ElementoCarrusel.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Kit/Tokens.h"
#include "TokensCarruselPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TCar = TokensCarruselPanel;

namespace SeccionCarruselInterno {

// Code points in the Material icon font, named by role. Two arrows appear twice, so the order
// buttons and the direction menu can change icon independently.
constexpr IconoMaterial glifoAntes{0xe5d8};      // arrow_upward
constexpr IconoMaterial glifoDespues{0xe5db};    // arrow_downward
constexpr IconoMaterial glifoQuitar{0xe872};     // delete
constexpr IconoMaterial glifoAnadirFoto{0xe439}; // add_photo_alternate
constexpr IconoMaterial glifoHorizontal{0xe8d4}; // swap_horiz
constexpr IconoMaterial glifoVertical{0xe8d5};   // swap_vert
constexpr IconoMaterial glifoIzquierda{0xe5c4};  // arrow_back
constexpr IconoMaterial glifoDerecha{0xe5c8};    // arrow_forward
constexpr IconoMaterial glifoArriba{0xe5d8};     // arrow_upward
constexpr IconoMaterial glifoAbajo{0xe5db};      // arrow_downward
constexpr IconoMaterial glifoContinuo{0xeb3d};   // all_inclusive
constexpr IconoMaterial glifoPasos{0xe044};      // skip_next

using Controlador = QPointer<EditorDiagramaController>;
using Puntero = std::shared_ptr<const ElementoCarrusel>;

// `_cambiar`: la única escritura de la sección, sin clave de agrupar.
constexpr Propiedades::EscrituraElemento<ElementoCarrusel> cambiar{};

// `_imagenes`: la lista nueva, un paso.
void ponerImagenes(const Controlador& c, const QString& id, const QStringList& imagenes)
{
    // Replaces the whole list, so callers must pass every image that should remain, not just the
    // changed one.
    cambiar(c, id, {.imagenes = imagenes});
}

// "Añadir imágenes": lo subido, en el orden en que vuelve, tras las que ya hay entonces.
QCoro::Task<void> subirYAnadir(Controlador c, QString id,
                               std::function<QCoro::Task<std::optional<QList<ImagenSubida>>>()> subir)
{
    // The parameters are taken by value because the coroutine suspends here: references to the
    // caller's data could dangle by the time it resumes.
    const std::optional<QList<ImagenSubida>> subidas = co_await subir();
    // The controller may have been destroyed during the wait, which leaves the QPointer null. With
    // no result or an empty list nothing is written.
    if (!c || !subidas || subidas->isEmpty())
        co_return;
    QStringList nuevas;
    for (const ImagenSubida& s : *subidas)
        nuevas.append(s.url);
    // Uses the function form of cambiar so the sum starts from the element it receives, not from a
    // list captured before the upload. With A and B present and C and D uploaded, the result is A,
    // B, C, D.
    cambiar(c, id, [nuevas](const Puntero& k) { return k->copyWith({.imagenes = k->imagenes() + nuevas}); });
}

// The label is created without a parent, so whoever receives it must place it in a widget that
// will own it.
QLabel* lineaGris(const QString& texto)
{
    auto* l = Propiedades::etiquetaPanel(Tokens::fuente(12), TCar::gris);
    l->setWordWrap(true);
    l->setText(texto);
    return l;
}

} // namespace SeccionCarruselInterno

namespace SCarI = SeccionCarruselInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

double pausaCarrusel(double valor)
{
    // Rounds to the nearest half second by doubling, rounding and halving: 3.3 gives 6.6, then 7,
    // then 3.5; 3.2 gives 6.4, then 6, then 3.
    return std::round(valor * 2) / 2;
}

// Rounds to the nearest integer, with halves away from zero: 2.4 gives 2 and 2.5 gives 3. No
// limits are applied here; the slider's range sets them.
int visiblesCarrusel(double valor)
{
    return static_cast<int>(std::lround(valor));
}

// Gets a readable name from the last non-empty path segment, ignoring the query:
// "fotos/planta%20norte.jpg?v=2" gives "planta norte.jpg". If the address is invalid or has no
// path segments, the whole address is decoded and returned.
QString nombreDeDireccion(const QString& direccion)
{
    const auto decodificar = [](const QString& texto) { return QUrl::fromPercentEncoding(texto.toUtf8()); };
    // Tolerante: un "%" que no empieza un escape se lee como un "%" escrito y así se enseña.
    const QUrl url(direccion, QUrl::TolerantMode);
    if (!url.isValid())
        return decodificar(direccion);
    // Splits while still encoded, so an escaped slash inside a name does not count as a separator:
    // "a/b%2Fc.png" yields the segment "b%2Fc.png", later shown as "b/c.png". Decoding first would
    // leave only "c.png".
    const QStringList tramos = url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    if (tramos.isEmpty())
        return decodificar(direccion);
    return decodificar(tramos.last());
}

// Works on its own copy of the list; `hasta` is the final position of the image, counted after it
// has been taken out. Moving 0 to 2 in A, B, C gives B, C, A.
QStringList moverImagen(QStringList imagenes, int desde, int hasta)
{
    // An index out of range returns the list unchanged. The check also keeps the insertion valid:
    // once one image is out, `hasta` is at most the new size.
    if (desde < 0 || desde >= imagenes.size() || hasta < 0 || hasta >= imagenes.size())
        return imagenes;
    const QString d = imagenes.takeAt(desde);
    imagenes.insert(hasta, d);
    return imagenes;
}

// ─── FilaImagenCarrusel ────────────────────────────────────────────────────────────────────────

FilaImagenCarrusel::FilaImagenCarrusel(QWidget* padre)
    : QWidget(padre), _miniatura(new LienzoMedio(this)),
      _texto(etiquetaPanel(Tokens::fuente(13), TCar::texto, this)),
      _antes(new Accion(SCarI::glifoAntes, u"Antes"_s, {}, false, false, this)),
      _despues(new Accion(SCarI::glifoDespues, u"Después"_s, {}, false, false, this)),
      _quitar(new Accion(SCarI::glifoQuitar, u"Quitar"_s, {}, false, true, this))
{
    _miniatura->setFixedSize(44, 44);
    _miniatura->fijarRadio(8);
    // The layout ignores the text's preferred width, so a long file name cannot push the buttons
    // out; the label gets the space left over and cortar fits the text to it.
    _texto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _texto->setMinimumWidth(20);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(6, 6, 4, 6);
    capa->setSpacing(8);
    capa->addWidget(_miniatura);
    capa->addWidget(_texto, 1);
    capa->addWidget(_antes);
    capa->addWidget(_despues);
    capa->addWidget(_quitar);
}

// Puts new data into an existing row. An empty `antes` or `despues` means there is no move that
// way and disables its button; `numero` is the position shown, counted from 1.
void FilaImagenCarrusel::fijar(const QString& direccion, int numero, std::function<void()> antes,
                               std::function<void()> despues, std::function<void()> quitar)
{
    _miniatura->fijar(direccion, AjusteImagen::cubrir, {}, false, CalidadFiltro::baja);
    _textoCompleto = QString::number(numero) + u" · "_s + nombreDeDireccion(direccion);
    _texto->setToolTip(_textoCompleto);
    // Both functions must be tested before the std::move calls below, since a moved-from
    // std::function has no guaranteed content.
    _antes->setEnabled(static_cast<bool>(antes));
    _despues->setEnabled(static_cast<bool>(despues));
    _antes->fijar(SCarI::glifoAntes, u"Antes"_s, std::move(antes));
    _despues->fijar(SCarI::glifoDespues, u"Después"_s, std::move(despues));
    _quitar->fijar(SCarI::glifoQuitar, u"Quitar"_s, std::move(quitar), false, true);
    // The label still holds the previous text until this call, which fits the new one to the
    // current width.
    cortar();
}

// Starts from _textoCompleto, not from the label's text, which may already be cut; that way the
// name grows back when the row widens.
void FilaImagenCarrusel::cortar()
{
    const QString corto = _texto->fontMetrics().elidedText(_textoCompleto, Qt::ElideRight, _texto->width());
    // Skips identical text because setText can ask for a new layout, and this also runs on every
    // resize.
    if (_texto->text() != corto)
        _texto->setText(corto);
}

void FilaImagenCarrusel::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    cortar();
}

// Qt paints a parent before its child widgets, so both rectangles end up beneath the thumbnail,
// the text and the buttons.
void FilaImagenCarrusel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TCar::fondoFila));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    // El fondo blanco de la miniatura, bajo el medio.
    p.setBrush(QColor::fromRgba(TCar::fondoMiniatura));
    // The position comes from the thumbnail's geometry and follows the layout. The radius of 8
    // matches fijarRadio in the constructor; change both together or the corners will not line up.
    p.drawRoundedRect(QRectF(_miniatura->geometry()), 8, 8);
}

// ─── La sección ────────────────────────────────────────────────────────────────────────────────

namespace FilasSeccionCarrusel {

// Un deslizador: el valor del campo limitado a lo que enseña; cada movimiento sin apuntar.
void deslizador(ConstructorFilas& f, const SCarI::Controlador& c, const QString& clave,
                const QString& etiqueta, double valor, double minimo, double maximo,
                std::function<void(double)> alMover, const QString& sufijo = {})
{
    // Limits only what is shown; nothing is written here. A stored speed of 500 in a range of 10
    // to 400 appears as 400.
    const double visto = std::clamp(valor, minimo, maximo);
    // The slider receives this next to `alMover` to open a gesture on the controller, whose life
    // is checked because the callback may run after it has gone.
    const auto empezar = [c] {
        if (c)
            c->iniciarGesto();
    };
    // The widget is created with placeholder numbers; the real value, range and callbacks arrive
    // through fijar in the second function, so anything that depends on the element belongs there.
    f.anadir<Deslizador>(
        clave, [etiqueta] { return new Deslizador(etiqueta, 0, 0, 1, {}, {}); },
        [visto, minimo, maximo, alMover, empezar, sufijo](Deslizador& w) {
            w.fijar(visto, minimo, maximo, alMover, empezar, sufijo);
        });
}

// Like deslizador, but for on/off values: no gesture is opened, and the `false` at creation is
// only a placeholder until fijar sets `valor`.
void interruptor(ConstructorFilas& f, const QString& clave, const QString& etiqueta, bool valor,
                 std::function<void(bool)> alCambiar)
{
    f.anadir<Interruptor>(
        clave, [etiqueta] { return new Interruptor(etiqueta, false, {}); },
        [etiqueta, valor, alCambiar](Interruptor& w) { w.fijar(etiqueta, valor, alCambiar); });
}

// "IMÁGENES": cada una con su orden y "Añadir imágenes".
void filasImagenes(ConstructorFilas& f, const ContextoSeccion& contexto, const SCarI::Puntero& k)
{
    using namespace SCarI;
    // The controller, id, upload function and image list are copied out so that the callbacks
    // below do not depend on references to `contexto` or `k`.
    const Controlador c = contexto.controlador;
    const QString id = k->id();
    const auto subirImagenes = contexto.acciones.subirImagenes;
    const QStringList imagenes = k->imagenes();
    f.titulo(u"IMÁGENES"_s);
    if (imagenes.isEmpty())
        f.anadir<QLabel>(
            u"car_bucle"_s, [] { return lineaGris(u"Pasan en bucle, en este orden."_s); }, [](QLabel&) {});
    for (int i = 0; i < imagenes.size(); ++i) {
        const QString& direccion = imagenes[i];
        std::function<void()> antes, despues;
        // The first image gets no `antes` and the last no `despues`, so a lone image has both
        // buttons disabled. List and index are captured together, so `i` refers to the same image
        // when the button is pressed.
        if (i > 0)
            antes = [c, id, imagenes, i] { ponerImagenes(c, id, moverImagen(imagenes, i, i - 1)); };
        if (i < imagenes.size() - 1)
            despues = [c, id, imagenes, i] { ponerImagenes(c, id, moverImagen(imagenes, i, i + 1)); };
        // Removes by position, not by address: if the same picture appears twice, only the one in
        // this row goes.
        const auto quitar = [c, id, imagenes, i] {
            QStringList sin = imagenes;
            sin.removeAt(i);
            ponerImagenes(c, id, sin);
        };
        f.espacio(6);
        // The key joins position and address. The position tells apart two rows with the same
        // picture, and the address gives a new key when another picture takes that place.
        f.anadir<FilaImagenCarrusel>(
            u"img_"_s + id + u"_"_s + QString::number(i) + u"_"_s + direccion,
            [] { return new FilaImagenCarrusel; },
            [direccion, i, antes, despues, quitar](FilaImagenCarrusel& w) {
                w.fijar(direccion, i + 1, antes, despues, quitar);
            });
    }
    f.espacio(8);
    f.anadir<BotonContorno>(
        u"car_anadir"_s, [] { return new BotonContorno(glifoAnadirFoto, u"Añadir imágenes"_s); },
        [c, id, subirImagenes](BotonContorno& w) {
            // Without an upload function the button is disabled; the check inside the callback
            // also avoids calling an empty std::function, which would throw.
            w.setEnabled(static_cast<bool>(subirImagenes));
            w.fijar([c, id, subirImagenes] {
                if (subirImagenes)
                    subirYAnadir(c, id, subirImagenes);
            });
        });
    f.espacio(4);
    f.anadir<QLabel>(
        u"car_varias"_s, [] { return lineaGris(u"Puedes elegir varias a la vez (Ctrl o Mayús)."_s); },
        [](QLabel&) {});
    f.espacio(16);
}

// "MOVIMIENTO": la forma, la dirección, el sentido, el modo y su velocidad o su pausa.
void filasMovimiento(ConstructorFilas& f, const ContextoSeccion& contexto, const SCarI::Puntero& k)
{
    using namespace SCarI;
    const Controlador c = contexto.controlador;
    const QString id = k->id();
    const bool anillo = k->forma() == FormaCarrusel::circular;
    f.titulo(u"MOVIMIENTO"_s);
    f.anadir<Fila>(
        u"car_forma"_s, [] { return new Fila(u"Forma"_s, new Segmentado(QVariant(), {}, {})); },
        [c, id, forma = k->forma()](Fila& w) {
            // The cast is valid only because the creation function above puts a Segmentado inside
            // the Fila. If that control changes type, this line must change too.
            static_cast<Segmentado*>(w.control())
                ->fijar(static_cast<int>(forma),
                        {{static_cast<int>(FormaCarrusel::cinta), nombreFormaCarrusel(FormaCarrusel::cinta)},
                         {static_cast<int>(FormaCarrusel::circular),
                          nombreFormaCarrusel(FormaCarrusel::circular)}},
                        [c, id](const QVariant& v) {
                            cambiar(c, id, {.forma = static_cast<FormaCarrusel>(v.toInt())});
                        });
        });
    if (anillo) {
        f.espacio(6);
        f.anadir<Ayuda>(
            u"car_ayuda_anillo"_s,
            [] {
                return new Ayuda(
                    u"Las imágenes giran en un anillo: la de delante grande y las de atrás más "
                    u"pequeñas. En el diagrama, tocar una la trae al frente. Una versión anterior "
                    u"de la app lo enseña en fila."_s);
            },
            [](Ayuda&) {});
    }
    f.espacio(8);
    f.anadir<FilaDesplegable>(
        u"car_eje"_s, [] { return new FilaDesplegable(u"Dirección"_s, 150); },
        [c, id, eje = k->eje()](FilaDesplegable& w) {
            w.fijar({{static_cast<int>(EjeCarrusel::horizontal), nombreEjeCarrusel(EjeCarrusel::horizontal),
                      glifoHorizontal},
                     {static_cast<int>(EjeCarrusel::vertical), nombreEjeCarrusel(EjeCarrusel::vertical),
                      glifoVertical}},
                    static_cast<int>(eje),
                    [c, id](int v) { cambiar(c, id, {.eje = static_cast<EjeCarrusel>(v)}); });
        });
    f.anadir<FilaDesplegable>(
        u"car_sentido"_s, [] { return new FilaDesplegable(u"Sentido"_s, 170); },
        [c, id, eje = k->eje(), sentido = k->sentido()](FilaDesplegable& w) {
            // The stored direction is the same on both axes; only its label and arrow change.
            // `adelante` shows a left arrow when horizontal and an up arrow when vertical.
            const bool vertical = eje == EjeCarrusel::vertical;
            w.fijar({{static_cast<int>(SentidoCarrusel::adelante),
                      etiquetaSentidoCarrusel(SentidoCarrusel::adelante, eje),
                      vertical ? glifoArriba : glifoIzquierda},
                     {static_cast<int>(SentidoCarrusel::atras),
                      etiquetaSentidoCarrusel(SentidoCarrusel::atras, eje),
                      vertical ? glifoAbajo : glifoDerecha}},
                    static_cast<int>(sentido),
                    [c, id](int v) { cambiar(c, id, {.sentido = static_cast<SentidoCarrusel>(v)}); });
        });
    f.anadir<FilaDesplegable>(
        u"car_modo"_s, [] { return new FilaDesplegable(u"Modo"_s, 170); },
        [c, id, modo = k->modo()](FilaDesplegable& w) {
            w.fijar({{static_cast<int>(ModoCarrusel::continuo), nombreModoCarrusel(ModoCarrusel::continuo),
                      glifoContinuo},
                     {static_cast<int>(ModoCarrusel::pasos), nombreModoCarrusel(ModoCarrusel::pasos),
                      glifoPasos}},
                    static_cast<int>(modo),
                    [c, id](int v) { cambiar(c, id, {.modo = static_cast<ModoCarrusel>(v)}); });
        });
    // Only the slider that suits the mode is shown. Changing mode writes just the mode, so the
    // other value stays in the element and reappears on switching back. Speed is rounded to whole
    // numbers and pause to half seconds: 1.3 becomes 1.5.
    if (k->modo() == ModoCarrusel::continuo)
        deslizador(f, c, u"car_velocidad"_s, u"Velocidad"_s, k->velocidad(), 10, 400,
                   [c, id](double v) { cambiar(c, id, {.velocidad = std::round(v)}, false); });
    else
        deslizador(f, c, u"car_pausa"_s, u"Pausa (s)"_s, k->pausa(), 1, 15,
                   [c, id](double v) { cambiar(c, id, {.pausa = pausaCarrusel(v)}, false); });
    f.espacio(16);
}

// "ASPECTO" de la cinta o del anillo y "EN EL DIAGRAMA".
void filasAspecto(ConstructorFilas& f, const ContextoSeccion& contexto, const SCarI::Puntero& k)
{
    using namespace SCarI;
    const Controlador c = contexto.controlador;
    const QString id = k->id();
    const bool anillo = k->forma() == FormaCarrusel::circular;
    f.titulo(u"ASPECTO"_s);
    // Undoes the `* 100` used to show the fractions: 0.85 is seen as 85, and moving to 87.4 stores
    // 0.87. The ranges of the sliders that use it are therefore percentages.
    const auto porcentaje = [](double v) { return std::round(v) / 100.0; };
    // Strip and ring have different controls but share `tamanoImagenes`, with different ranges. A
    // size of 1.6 set in the ring shows as 100% in the strip and stays at 1.6 until that slider is
    // moved.
    if (!anillo) {
        deslizador(f, c, u"car_visibles"_s, u"A la vista"_s, k->visibles(), 1, 8,
                   [c, id](double v) { cambiar(c, id, {.visibles = visiblesCarrusel(v)}, false); });
        deslizador(f, c, u"car_separacion"_s, u"Separación"_s, k->separacion(), 0, 200,
                   [c, id](double v) { cambiar(c, id, {.separacion = std::round(v)}, false); });
        deslizador(
            f, c, u"car_alto"_s, u"Alto"_s, k->tamanoImagenes() * 100, 30, 100,
            [c, id, porcentaje](double v) { cambiar(c, id, {.tamanoImagenes = porcentaje(v)}, false); },
            u"%"_s);
    } else {
        deslizador(
            f, c, u"car_tamano"_s, u"Tamaño"_s, k->tamanoImagenes() * 100, 40, 200,
            [c, id, porcentaje](double v) { cambiar(c, id, {.tamanoImagenes = porcentaje(v)}, false); },
            u"%"_s);
        // Has the same label as the strip's separation but writes `aperturaAnillo`, so adjusting
        // one shape leaves the other's spacing alone.
        deslizador(
            f, c, u"car_apertura"_s, u"Separación"_s, k->aperturaAnillo() * 100, 30, 160,
            [c, id, porcentaje](double v) { cambiar(c, id, {.aperturaAnillo = porcentaje(v)}, false); },
            u"%"_s);
        deslizador(
            f, c, u"car_fondo"_s, u"Las de atrás"_s, k->fondoAnillo() * 100, 10, 100,
            [c, id, porcentaje](double v) { cambiar(c, id, {.fondoAnillo = porcentaje(v)}, false); }, u"%"_s);
        deslizador(
            f, c, u"car_inclinacion"_s, u"Inclinación"_s, k->inclinacionAnillo() * 100, 0, 160,
            [c, id, porcentaje](double v) { cambiar(c, id, {.inclinacionAnillo = porcentaje(v)}, false); },
            u"%"_s);
        f.espacio(6);
        f.anadir<Ayuda>(
            u"car_ayuda_aspecto"_s,
            [] {
                return new Ayuda(
                    u"Tamaño: el de la imagen de delante. Separación: lo abierto que está el anillo. "
                    u"Las de atrás: lo que encogen al alejarse. Inclinación: cuánto asoman por "
                    u"encima (0 = todas en línea)."_s);
            },
            [](Ayuda&) {});
    }
    f.espacio(8);
    f.anadir<FilaDesplegable>(
        u"car_encaje"_s, [] { return new FilaDesplegable(u"Encaje"_s, 150); },
        [c, id, ajuste = k->ajuste()](FilaDesplegable& w) {
            w.fijar({{static_cast<int>(AjusteImagen::contener), u"Entera"_s},
                     {static_cast<int>(AjusteImagen::cubrir), u"Rellenar"_s},
                     {static_cast<int>(AjusteImagen::estirar), u"Estirar"_s}},
                    static_cast<int>(ajuste),
                    [c, id](int v) { cambiar(c, id, {.ajuste = static_cast<AjusteImagen>(v)}); });
        });
    // Only the strip offers this switch. In the ring the stored value is left untouched and shows
    // again on returning to the strip.
    if (!anillo)
        interruptor(f, u"car_difuminar"_s, u"Bordes difuminados"_s, k->difuminar(),
                    [c, id](bool v) { cambiar(c, id, {.difuminar = v}); });
    f.espacio(16);

    // EN EL DIAGRAMA
    f.titulo(u"EN EL DIAGRAMA"_s);
    // These two switches are added for both shapes, outside the branches above.
    interruptor(f, u"car_pausa_pasar"_s, u"Pausa con el ratón encima o el dedo"_s, k->pausaAlPasar(),
                [c, id](bool v) { cambiar(c, id, {.pausaAlPasar = v}); });
    interruptor(f, u"car_arrastrable"_s, u"Se puede arrastrar"_s, k->arrastrable(),
                [c, id](bool v) { cambiar(c, id, {.arrastrable = v}); });
}

QList<FilaPropiedades> filasCarrusel(const ContextoSeccion& contexto, const SCarI::Puntero& k)
{
    // All three functions add to the same builder, so the order of the calls is the order of the
    // blocks.
    ConstructorFilas f;
    filasImagenes(f, contexto, k);
    filasMovimiento(f, contexto, k);
    filasAspecto(f, contexto, k);
    return f.tomar();
}

} // namespace FilasSeccionCarrusel

QList<FilaPropiedades> seccionCarrusel(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    // A null element or one of another type fails the cast and yields no rows.
    auto k = std::dynamic_pointer_cast<const ElementoCarrusel>(elemento);
    if (!k)
        return {};
    // The builder captures the context by copy and the element by shared pointer, so both remain
    // available whenever it runs. The id in the key sets one carousel's section apart from
    // another's.
    return {filaSecciones(u"carrusel_"_s + k->id(), [contexto, k]() -> QList<FilaPropiedades> {
        return FilasSeccionCarrusel::filasCarrusel(contexto, k);
    })};
}

} // namespace Propiedades
