/*
 * Builds the property panel for a 3D model: file, movement, start view, walkthrough, information
 * points, coloured pieces and camera views. `propiedadesModelo3D` assembles the rows, adding the
 * blocks of the other row builders, and each row captures the controller, the id and the values it
 * shows. Simple controls write at once through `cambiar`; the buttons start coroutines that copy
 * what they need, wait for a dialog and write only if it answers. Piece edits work on the list
 * stored at the moment of writing, not on the one the row was built from.
 */
#include "SeccionModelo3D.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EscrituraElemento.h"
#include "FilasElemento.h"
#include "FilasSencillas.h"
#include "FilasTipo.h"
#include "SeccionCarrusel.h"
#include "SeccionEfectosImagen.h"
#include "SeccionRelleno.h"
#include "SeccionVinculosSvg.h"

#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Visor3D/PuntosModelo3D.h"
#include "Kit/Tokens.h"
#include "TokensTarjetaPanel.h"
#include "TokensVinculosPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TTar = TokensTarjetaPanel;

namespace SeccionModelo3DInterno {

constexpr IconoMaterial glifo3D{0xe84d};       // 3d_rotation
constexpr IconoMaterial glifoEncuadre{0xe3c2}; // crop_free
constexpr IconoMaterial glifoCruz{0xe5cd};     // close
constexpr IconoMaterial glifoBandera{0xe153};  // flag
constexpr IconoMaterial glifoLugar{0xe55f};    // place
constexpr IconoMaterial glifoNinguno{0};
constexpr IconoMaterial glifoPunto{0xe55b};  // pin_drop
constexpr IconoMaterial glifoPieza{0xe3b7};  // palette
constexpr IconoMaterial glifoVistas{0xe412}; // photo_camera

constexpr int maximoEtiquetas = 4;
// Icon size relative to point size while the model has no icon size of its own: points of 15 give
// icons of 39, and points of 20 give 52.
constexpr double factorIconos = 2.6;

constexpr double minimoVisita = 2;
constexpr double maximoVisita = 60;

using Controlador = QPointer<EditorDiagramaController>;
using Propiedades::ContextoSeccion;

// `cambiar`: el modelo guardado con los cambios, como un paso del historial salvo que se diga otra cosa.
constexpr Propiedades::EscrituraElemento<Elemento3D> cambiar{};

// Cada diálogo que no contesta deja el modelo como estaba.
QCoro::Task<> elegirArchivo(Controlador c, QString id, Propiedades::ElegirModelo3D elegir)
{
    // The parameters are taken by value because the coroutine outlives the click that started it:
    // a reference to something in the caller could be dangling once the dialog answers.
    auto galeria = elegir();
    const std::optional<QString> url = co_await std::move(galeria);
    if (url)
        cambiar(c, id, {.url = *url});
}

// Choosing a framing by hand also drops the named start view. `textoVistaInicial3D` looks at the
// named one first, so an id left in place would hide the framing just chosen.
QCoro::Task<> elegirVista(Controlador c, Elemento3D modelo, Propiedades::ElegirVistaInicial3D elegir)
{
    // The id is copied before the model is moved into the dialog; reading it from `modelo`
    // afterwards would read a moved-from object.
    const QString id = modelo.id();
    auto dialogo = elegir(std::move(modelo));
    const std::optional<VistaCamara> vista = co_await std::move(dialogo);
    if (vista)
        cambiar(c, id, {.encuadre = *vista, .quitarVistaInicial = true});
}

QCoro::Task<> elegirEntrada(Controlador c, Elemento3D modelo, Propiedades::ElegirEntradaRecorrido elegir)
{
    const QString id = modelo.id();
    auto dialogo = elegir(std::move(modelo));
    const std::optional<EntradaRecorrido> entrada = co_await std::move(dialogo);
    if (entrada)
        cambiar(c, id, {.entrada = *entrada});
}

// A cancelled dialog and an emptied list are different answers: no value leaves the stops alone,
// while an empty list is written and removes them all.
QCoro::Task<> editarParadas(Controlador c, Elemento3D modelo, Propiedades::EditarParadasRecorrido editar)
{
    const QString id = modelo.id();
    auto dialogo = editar(std::move(modelo));
    const std::optional<QList<ParadaRecorrido>> paradas = co_await std::move(dialogo);
    if (paradas)
        cambiar(c, id, {.paradas = *paradas});
}

// The glyph is drawn as text in the icon font. One QChar holds a single UTF-16 unit, so the code
// has to fit in 16 bits, as the glyph codes above do.
void ponerGlifo(QLabel* etiqueta, IconoMaterial icono, QRgb color)
{
    etiqueta->setFont(IconoMaterial::fuente(20));
    etiqueta->setText(QString(QChar(icono.codigo())));
    Propiedades::colorEtiqueta(etiqueta, color);
}

// Lo que se abre con "Recorrer por dentro": dónde se abre, la entrada, las paradas y la visita, el plano y
// el sombreado.
QList<Propiedades::FilaPropiedades> filasRecorrido(const ContextoSeccion& contexto,
                                                   const std::shared_ptr<const Elemento3D>& modelo)
{
    using namespace Propiedades;
    const Controlador c = contexto.controlador;
    const QString id = modelo->id();
    // Without a file there is nothing to place an entrance or stops in: the two boxes below are
    // greyed and get no `pulsar`, which leaves their buttons disabled.
    const bool conArchivo = !modelo->url().isEmpty();
    ConstructorFilas f;
    f.anadir<Fila>(
        u"modelo3d_abrir_en"_s, [] { return new Fila(u"Abrir en"_s, new Segmentado(QVariant(), {}, {})); },
        [c, id, completo = modelo->recorridoCompleto()](Fila& w) {
            // The cast relies on the factory just above, which puts a Segmentado in the row.
            // Changing the control there means changing this line too.
            static_cast<Segmentado*>(w.control())
                ->fijar(completo, {{false, u"Su espacio"_s}, {true, u"Todo el diagrama"_s}},
                        [c, id](const QVariant& v) { cambiar(c, id, {.recorridoCompleto = v.toBool()}); });
        });
    f.espacio(8);
    // The function is copied out of `contexto`, which is only a reference here; the row's lambda
    // runs later and must not depend on it.
    const ElegirEntradaRecorrido elegirEntradaFn = contexto.acciones.elegirEntradaRecorrido;
    f.anadir<CajaModelo3D>(
        u"modelo3d_entrada"_s, [] { return new CajaModelo3D; },
        [c, modelo, conArchivo, elegirEntradaFn](CajaModelo3D& w) {
            const QString id = modelo->id();
            EntradasCajaModelo3D e{.icono = glifoBandera,
                                   .texto = modelo->entrada() ? u"Entrada elegida"_s
                                                              : u"Entrada: centro del modelo"_s,
                                   .activo = conArchivo,
                                   .boton = u"Elegir"_s};
            // The cross appears only when there is an entrance to remove, since
            // `CajaModelo3D::fijar` hides it when `quitar` is empty. Removing uses its own flag,
            // because a change without `.entrada` says nothing about the entrance.
            if (modelo->entrada()) {
                e.quitar = [c, id] { cambiar(c, id, {.quitarEntrada = true}); };
                e.ayudaQuitar = u"Volver al centro del modelo"_s;
            }
            if (conArchivo && elegirEntradaFn)
                e.pulsar = [c, modelo, elegirEntradaFn] { elegirEntrada(c, *modelo, elegirEntradaFn); };
            w.fijar(std::move(e));
        });
    f.espacio(8);
    const EditarParadasRecorrido editarParadasFn = contexto.acciones.editarParadasRecorrido;
    f.anadir<CajaModelo3D>(
        u"modelo3d_paradas"_s, [] { return new CajaModelo3D; },
        [c, modelo, conArchivo, editarParadasFn](CajaModelo3D& w) {
            EntradasCajaModelo3D e{.icono = glifoLugar,
                                   .texto = textoParadasRecorrido(modelo->paradas().size()),
                                   .activo = conArchivo,
                                   .boton = u"Editar"_s};
            if (conArchivo && editarParadasFn)
                e.pulsar = [c, modelo, editarParadasFn] { editarParadas(c, *modelo, editarParadasFn); };
            w.fijar(std::move(e));
        });
    // La visita, solo con dos paradas o más: un arrastre es un paso, en segundos enteros.
    f.anadir<BloqueAnimado>(
        u"modelo3d_bloque_visita"_s, [] { return new BloqueAnimado; },
        [c, id, paradas = modelo->paradas().size(), segundos = modelo->segundosParada()](BloqueAnimado& b) {
            // The block itself is always in the list, and only its content varies. With zero or
            // one stop it is given an empty list, so the slider goes away without the row's key
            // changing.
            ConstructorFilas v;
            if (paradas >= 2) {
                v.espacio(8);
                v.anadir<Deslizador>(
                    u"modelo3d_visita"_s,
                    [] {
                        return new Deslizador(u"Visita: en cada parada"_s, minimoVisita, minimoVisita,
                                              maximoVisita, {}, {}, u" s"_s);
                    },
                    [c, id, segundos](Deslizador& w) {
                        // The seconds are rounded on writing, so 7.4 is stored as 7. The start
                        // callback opens the gesture that groups the values of one drag, and
                        // checks the controller because it may be gone by then.
                        w.fijar(
                            segundos, minimoVisita, maximoVisita,
                            [c, id](double s) { cambiar(c, id, {.segundosParada = std::round(s)}, false); },
                            [c] {
                                if (c)
                                    c->iniciarGesto();
                            },
                            u" s"_s);
                    });
            }
            b.mostrar(v.tomar());
        });
    f.espacio(8);
    filaInterruptor(f, u"modelo3d_minimapa"_s, u"Plano en planta"_s, modelo->minimapa(),
                    [c, id](bool v) { cambiar(c, id, {.minimapa = v}); });
    filaInterruptor(f, u"modelo3d_sombreado"_s, u"Sombreado ambiental"_s, modelo->sombreado(),
                    [c, id](bool v) { cambiar(c, id, {.sombreado = v}); });
    return f.tomar();
}

// Rows are refreshed with each new state of the element; the comparison leaves the label untouched
// when its summary is the same.
void resumen(Propiedades::ConstructorFilas& f, const QString& clave, const QString& texto)
{
    f.anadir<QLabel>(
        clave, [] { return Propiedades::lineaResumen(); },
        [texto](QLabel& l) {
            if (l.text() != texto)
                l.setText(texto);
        });
}

// Un botón de contorno: cambiar de texto cambia de clave (el botón se hace de nuevo con el texto nuevo).
void botonContorno(Propiedades::ConstructorFilas& f, const QString& clave, IconoMaterial icono,
                   const QString& texto, std::function<void()> alPulsar)
{
    // The key joins the given one and the text: "puntos3d_editar_Colocar puntos" turns into
    // "puntos3d_editar_Editar puntos" when the first point is placed.
    f.anadir<Propiedades::BotonContorno>(
        clave + u"_"_s + texto, [icono, texto] { return new Propiedades::BotonContorno(icono, texto); },
        [alPulsar](Propiedades::BotonContorno& b) {
            b.fijar(alPulsar);
            // An empty function means the action is not available, and the button is shown
            // disabled instead of being left out.
            b.setEnabled(static_cast<bool>(alPulsar));
        });
}

// Waits for the points dialog and writes the whole list it returns. As with the stops, an empty
// list is an answer and clears the points.
QCoro::Task<> editarPuntos(Controlador c, Elemento3D modelo, Propiedades::EditarPuntosModelo3D editar)
{
    const QString id = modelo.id();
    // The dialog gets a way to ask for test values rather than a copy of them, so what it shows
    // can follow them while it is open. The captured QPointer makes it answer with no text once
    // the controller has gone.
    Propiedades::TextoPrueba3D textoPrueba = [c](const ReferenciaParametro& r, std::optional<int> decimales) {
        return c ? c->pruebas().textoPrueba(r, decimales) : std::optional<QString>();
    };
    auto dialogo = editar(std::move(modelo), std::move(textoPrueba));
    const std::optional<QList<PuntoModelo3D>> puntos = co_await std::move(dialogo);
    if (puntos)
        cambiar(c, id, {.puntos = *puntos});
}

// `_anadirPieza`: la pieza y luego su fuente; sin una de las dos no se añade nada.
QCoro::Task<> anadirPieza(Controlador c, QString id, QString url, Propiedades::ElegirPieza3D elegirPieza,
                          Propiedades::ElegirFuente elegirFuente)
{
    // The url goes along because the piece is chosen from that model's file. The source is asked
    // for only after a piece has been picked.
    auto pregunta = elegirPieza(url);
    const std::optional<QString> pieza = co_await std::move(pregunta);
    if (!pieza)
        co_return;
    auto fuenteElegida = elegirFuente();
    const std::optional<ReferenciaParametro> fuente = co_await std::move(fuenteElegida);
    // Two dialogs have passed since the click, and `*c` is dereferenced below, so the controller
    // is checked here as well as the answer.
    if (!fuente || !c)
        co_return;
    const VinculoSvg nueva = Propiedades::piezaNueva3D(*pieza, *fuente);
    // The new piece is appended to the element as it is now, not to the model seen when the button
    // was pressed, so pieces changed while the dialogs were open are kept. An element that is not
    // a 3D model is returned as it came.
    Edicion::actualizarElemento(*c, id, [nueva](const PunteroElemento& e) -> PunteroElemento {
        auto modelo = std::dynamic_pointer_cast<const Elemento3D>(e);
        if (!modelo)
            return e;
        QList<VinculoSvg> piezas = modelo->piezas();
        piezas.append(nueva);
        return modelo->copyWith({.piezas = piezas});
    });
}

// La pieza `indice` de la lista de ahora cambiada por `cambio` (quitada si da ninguna).
void cambiarPieza(const Controlador& c, const QString& id, int indice,
                  std::function<std::optional<VinculoSvg>(const VinculoSvg&)> cambio)
{
    if (!c)
        return;
    // The index is checked inside the update, against the current list: with three pieces, 0 to 2
    // are accepted and 3 returns the element unchanged. This matters because the index was
    // captured when the row was built.
    Edicion::actualizarElemento(*c, id, [indice, cambio](const PunteroElemento& e) -> PunteroElemento {
        auto modelo = std::dynamic_pointer_cast<const Elemento3D>(e);
        if (!modelo || indice < 0 || indice >= modelo->piezas().size())
            return e;
        QList<VinculoSvg> piezas = modelo->piezas();
        // Replacing and removing share this path: a value takes the piece's place, and no value
        // takes it out, moving the later ones down one position.
        if (const std::optional<VinculoSvg> nueva = cambio(piezas[indice]))
            piezas[indice] = *nueva;
        else
            piezas.removeAt(indice);
        return modelo->copyWith({.piezas = piezas});
    });
}

QCoro::Task<> fuenteDePieza(Controlador c, QString id, int indice, Propiedades::ElegirFuente elegirFuente)
{
    auto pregunta = elegirFuente();
    const std::optional<ReferenciaParametro> fuente = co_await std::move(pregunta);
    if (!fuente)
        co_return;
    // Only the source is replaced, on a copy of the piece as it is now, so its mode, rules and
    // scale survive.
    cambiarPieza(c, id, indice, [nueva = *fuente](const VinculoSvg& v) -> std::optional<VinculoSvg> {
        return v.copyWith({.fuente = nueva});
    });
}

// The dialog returns the views and the chosen start view together, and both are written in one
// change so that the start id never refers to a list not yet stored.
QCoro::Task<> editarVistas(Controlador c, Elemento3D modelo, Propiedades::EditarVistas3D editar)
{
    const QString id = modelo.id();
    auto dialogo = editar(std::move(modelo));
    const std::optional<VistasEditadas3D> r = co_await std::move(dialogo);
    if (!r)
        co_return;
    Elemento3D::Cambios cambios{.vistas = r->vistas};
    // Having no start view must be written explicitly: leaving `vistaInicial` unset is not a
    // request to remove it, so a previous id would stay.
    if (r->inicial)
        cambios.vistaInicial = *r->inicial;
    else
        cambios.quitarVistaInicial = true;
    cambiar(c, id, cambios);
}

} // namespace SeccionModelo3DInterno

namespace Propiedades {

namespace SM3 = SeccionModelo3DInterno;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

QString nombreArchivoModelo3D(const QString& url)
{
    return url.isEmpty() ? u"Sin archivo"_s : nombreDeDireccion(url);
}

// The named start view goes first, then the framing, then automatic. An id that matches none of
// the stored views is not an error; it falls through to the next case.
QString textoVistaInicial3D(const Elemento3D& modelo)
{
    if (modelo.vistaInicial())
        for (const VistaCamara& v : modelo.vistas())
            if (v.id() == *modelo.vistaInicial())
                return u"Vista inicial: «"_s + v.nombre() + u"»"_s;
    if (modelo.encuadre())
        return u"Vista inicial elegida"_s;
    return u"Vista inicial: automática"_s;
}

QString textoParadasRecorrido(qsizetype paradas)
{
    if (paradas == 0)
        return u"Sin paradas"_s;
    if (paradas == 1)
        return u"1 parada"_s;
    return QString::number(paradas) + u" paradas"_s;
}

// Five points labelled A, blank, C, D and E give "5 puntos: A, ·, C, D…". The dot holds the place
// of a blank label, and the ellipsis appears only from the fifth point on.
QString resumenPuntos3D(const QList<PuntoModelo3D>& puntos)
{
    if (puntos.isEmpty())
        return u"Etiquetas pegadas a una pieza del modelo, con su valor en vivo, que giran con él."_s;
    const auto n = puntos.size();
    QStringList etiquetas;
    for (qsizetype i = 0; i < std::min<qsizetype>(n, SM3::maximoEtiquetas); ++i)
        etiquetas << (puntos[i].etiqueta().trimmed().isEmpty() ? u"·"_s : puntos[i].etiqueta());
    return QString::number(n) + u" punto"_s + (n == 1 ? QString() : u"s"_s) + u": "_s +
           etiquetas.join(u", "_s) + (n > SM3::maximoEtiquetas ? u"…"_s : QString());
}

// Unlike the points, every view is named, without a limit. Two views starting at the second read
// "2 vistas: Frontal, Bombas · empieza en «Bombas»". With no views the invitation is returned
// before the start view is looked at.
QString resumenVistas3D(const Elemento3D& modelo)
{
    const QList<VistaCamara>& vistas = modelo.vistas();
    if (vistas.isEmpty())
        return u"Encuadres guardados (frontal, detalle de bombas…) que en el diagrama salen como botones "
               u"sobre el modelo."_s;
    QStringList nombres;
    for (const VistaCamara& v : vistas)
        nombres << v.nombre();
    QString r = QString::number(vistas.size()) + u" vista"_s + (vistas.size() == 1 ? QString() : u"s"_s) +
                u": "_s + nombres.join(u", "_s);
    if (const std::optional<VistaCamara> inicio = modelo.vistaDeInicio())
        r += u" · empieza en «"_s + inicio->nombre() + u"»"_s;
    return r;
}

// A new piece is usable from the start: it is in colour mode, with one rule for a value equal to 1
// and a colour scale from 0 to 60. Both are filled in, so there is something to edit for on/off
// signals and for continuous ones.
VinculoSvg piezaNueva3D(const QString& pieza, const ReferenciaParametro& fuente)
{
    return VinculoSvg(pieza).copyWith(
        {.fuente = fuente,
         .modo = ModoVinculoSvg::color,
         .reglas = QList{ReglaVinculoSvg(OperadorRegla::igual, Numero::entero(1), std::nullopt,
                                         TokensVinculosPanel::reglaPieza3D)},
         .escala = EscalaColor(0, 60,
                               QList<QRgb>(std::begin(TokensVinculosPanel::escalaPieza3D),
                                           std::end(TokensVinculosPanel::escalaPieza3D)))});
}

// ─── CajaModelo3D ──────────────────────────────────────────────────────────────────────────────

CajaModelo3D::CajaModelo3D(QWidget* padre)
    : QWidget(padre), _icono(new QLabel(this)),
      _texto(etiquetaPanel(Tokens::fuente(13, 500), TTar::texto, this)),
      _quitar(new Accion(SM3::glifoCruz, QString(), {}, false, false, this)),
      _boton(new BotonTextoPanel(SM3::glifoNinguno, QString(), TTar::acento, this))
{
    // The label ignores its text's natural width; otherwise a long file name would push the box
    // wider instead of being cut by `cortar`.
    _texto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _texto->setMinimumWidth(20);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(10, 6, 6, 6);
    capa->setSpacing(8);
    capa->addWidget(_icono);
    capa->addWidget(_texto, 1);
    capa->addWidget(_quitar);
    capa->addWidget(_boton);
    // This handler is set once and reads `_e` at the moment of the click, so later calls to
    // `fijar` need not set it again. The function is copied first because running it may refresh
    // the row and replace `_e.pulsar` while it is still executing.
    _boton->fijar([this] {
        if (_e.pulsar) {
            const auto p = _e.pulsar;
            p();
        }
    });
    _quitar->setVisible(false);
}

void CajaModelo3D::fijar(EntradasCajaModelo3D entradas)
{
    // The old button text is saved before `_e` is overwritten; it is what allows the text and
    // geometry to be touched only on a real change.
    const QString botonAntes = _e.boton;
    _e = std::move(entradas);
    SM3::ponerGlifo(_icono, _e.icono, _e.activo ? TTar::acento : TTar::gris);
    // The tooltip carries the whole text, since the visible one may be cut. `cortar` reads `_e`,
    // so it has to come after the assignment above.
    _texto->setToolTip(_e.texto);
    cortar();
    _quitar->setVisible(static_cast<bool>(_e.quitar));
    // As with the main button, the function is copied before the call, because removing can bring
    // a new `fijar` that replaces it.
    _quitar->fijar(SM3::glifoCruz, _e.ayudaQuitar, [this] {
        if (_e.quitar) {
            const auto q = _e.quitar;
            q();
        }
    });
    if (_e.boton != botonAntes) {
        _boton->setText(_e.boton);
        _boton->updateGeometry();
    }
    _boton->setEnabled(static_cast<bool>(_e.pulsar));
    // The help for the button is shown only while it is disabled, as the reason why it cannot be
    // pressed.
    _boton->setToolTip(_e.pulsar ? QString() : _e.ayudaBoton);
}

// The cut starts from the full text in `_e`, never from what the label shows; that way widening
// the panel brings back the letters a narrower width had removed. The floor of 20 matches the
// label's minimum width.
void CajaModelo3D::cortar()
{
    _texto->setText(
        _texto->fontMetrics().elidedText(_e.texto, Qt::ElideRight, std::max(20, _texto->width())));
}

void CajaModelo3D::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    cortar();
}

void CajaModelo3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TTar::fondoFila));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

// ─── Las secciones de puntos, piezas y vistas ──────────────────────────────────────────────────

QList<FilaPropiedades> seccionPuntos3D(const ContextoSeccion& contexto,
                                       const std::shared_ptr<const Elemento3D>& modelo)
{
    using namespace SM3;
    const Controlador c = contexto.controlador;
    const QString id = modelo->id();
    ConstructorFilas f;
    f.titulo(u"PUNTOS DE INFORMACIÓN"_s);
    // For a file that does not admit points the section is just the title and this notice; none of
    // the point controls are built.
    if (!admitePuntos3D(modelo->url())) {
        filaAyuda(f, u"puntos3d_glb"_s,
                  u"Los puntos de información necesitan un modelo GLB. Vuelve a subir el .3dm "
                  u"con «Cambiar»: la app lo convierte."_s);
        return f.tomar();
    }
    const QList<PuntoModelo3D>& puntos = modelo->puntos();
    resumen(f, u"puntos3d_resumen"_s, resumenPuntos3D(puntos));
    f.espacio(10);
    const EditarPuntosModelo3D editar = contexto.acciones.editarPuntosModelo3D;
    std::function<void()> abrir;
    // Without an editor `abrir` stays empty, and `botonContorno` turns that into a disabled
    // button.
    if (editar)
        abrir = [c, modelo, editar] { editarPuntos(c, *modelo, editar); };
    botonContorno(f, u"puntos3d_editar"_s, glifoPunto,
                  puntos.isEmpty() ? u"Colocar puntos"_s : u"Editar puntos"_s, abrir);
    // Colour and sizes have nothing to act on without points, so the section ends at the button.
    if (puntos.isEmpty())
        return f.tomar();
    f.espacio(10);
    f.anadir<FilaColor>(
        u"puntos3d_color"_s, [] { return new FilaColor(u"Color de los puntos"_s, false, 30); },
        [c, id, color = modelo->colorPuntos()](FilaColor& w) {
            // The row can report no colour; that is ignored and the stored colour stays.
            w.fijar(color, [c, id](std::optional<QRgb> nuevo) {
                if (nuevo)
                    cambiar(c, id, {.colorPuntos = *nuevo});
            });
        });
    // Shared by the size sliders below: it opens the gesture, and their writes pass `false` so
    // that they add no steps of their own.
    const auto empezar = [c] {
        if (c)
            c->iniciarGesto();
    };
    f.anadir<Deslizador>(
        u"puntos3d_tamano"_s, [] { return new Deslizador(u"Tamaño"_s, 15, 8, 40, {}, {}); },
        [c, id, empezar, tamano = modelo->tamanoPuntos()](Deslizador& w) {
            w.fijar(
                tamano, 8, 40, [c, id](double v) { cambiar(c, id, {.tamanoPuntos = std::round(v)}, false); },
                empezar);
        });
    const bool conIconos = std::any_of(puntos.begin(), puntos.end(),
                                       [](const PuntoModelo3D& p) { return p.icono().has_value(); });
    // This slider appears when at least one point has an icon. Until it is moved it follows the
    // point size through `factorIconos`; the first move stores a size of its own, and from then on
    // the two are independent.
    if (conIconos)
        f.anadir<Deslizador>(
            u"puntos3d_tamano_iconos"_s,
            [] { return new Deslizador(u"Tamaño iconos"_s, 39, 16, 160, {}, {}); },
            [c, id, empezar,
             tamano = modelo->tamanoIconos().value_or(factorIconos * modelo->tamanoPuntos())](Deslizador& w) {
                w.fijar(
                    tamano, 16, 160,
                    [c, id](double v) { cambiar(c, id, {.tamanoIconos = std::round(v)}, false); }, empezar);
            });
    return f.tomar();
}

QList<FilaPropiedades> seccionPiezasVistas3D(const ContextoSeccion& contexto,
                                             const std::shared_ptr<const Elemento3D>& modelo)
{
    using namespace SM3;
    const Controlador c = contexto.controlador;
    const QString id = modelo->id();
    const ElegirFuente elegirFuente = contexto.acciones.elegirFuente;
    const QList<VinculoSvg>& piezas = modelo->piezas();
    ConstructorFilas f;

    // COLOREAR PIEZAS
    f.titulo(u"COLOREAR PIEZAS"_s);
    if (piezas.isEmpty())
        filaAyuda(f, u"piezas3d_ayuda"_s,
                  u"Una pieza del modelo cambia de color según un valor: la tubería caliente en "
                  u"rojo, la bomba en verde cuando va."_s);
    for (int i = 0; i < piezas.size(); ++i) {
        const VinculoSvg& pieza = piezas[i];
        // The card also shows the test value of its source. It stays empty when there is no
        // controller or the piece has no source.
        std::optional<double> valor;
        if (c && pieza.fuente())
            valor = c->pruebas().valoresPrueba().valor(*pieza.fuente());
        // The card's callbacks refer to the piece by position and go through `cambiarPieza`: an
        // edit returns the new link, removing returns nothing. Without a source chooser
        // `alCambiarFuente` is an empty function.
        EntradasTarjetaVinculo e{
            .vinculo = pieza,
            .parte = std::nullopt,
            .valor = valor,
            .alCambiar =
                [c, id, i](const VinculoSvg& nueva) {
                    cambiarPieza(c, id, i,
                                 [nueva](const VinculoSvg&) -> std::optional<VinculoSvg> { return nueva; });
                },
            .alCambiarFuente = elegirFuente ? std::function<void()>([c, id, i, elegirFuente] {
                fuenteDePieza(c, id, i, elegirFuente);
            })
                                            : std::function<void()>(),
            .alQuitar =
                [c, id, i] {
                    cambiarPieza(c, id, i,
                                 [](const VinculoSvg&) -> std::optional<VinculoSvg> { return std::nullopt; });
                },
            .variante3D = true};
        f.espacio(8);
        // The key uses the position, not the piece: after removing piece 0, the former piece 1
        // takes key 0 and that card is filled again with its data.
        f.anadir<TarjetaVinculo>(
            u"pieza_"_s + id + u"_"_s + QString::number(i), [] { return new TarjetaVinculo; },
            [e](TarjetaVinculo& w) { w.fijar(e); });
    }
    f.espacio(10);
    const ElegirPieza3D elegirPieza = contexto.acciones.elegirPieza3D;
    std::function<void()> anadir;
    // Adding asks for a piece and then a source, so the button works only if both choosers exist.
    if (elegirPieza && elegirFuente)
        anadir = [c, id, url = modelo->url(), elegirPieza, elegirFuente] {
            anadirPieza(c, id, url, elegirPieza, elegirFuente);
        };
    botonContorno(f, u"piezas3d_anadir"_s, glifoPieza, u"Elegir pieza"_s, anadir);
    camposPruebaVinculos(f, c, u"prueba_pieza_"_s + id + u"_"_s, piezas, true);
    f.espacio(16);

    // VISTAS DE CÁMARA
    f.titulo(u"VISTAS DE CÁMARA"_s);
    resumen(f, u"vistas3d_resumen"_s, resumenVistas3D(*modelo));
    f.espacio(10);
    const EditarVistas3D editar = contexto.acciones.editarVistas3D;
    std::function<void()> abrir;
    if (editar)
        abrir = [c, modelo, editar] { editarVistas(c, *modelo, editar); };
    const bool conVistas = !modelo->vistas().isEmpty();
    botonContorno(f, u"vistas3d_editar"_s, glifoVistas, conVistas ? u"Editar vistas"_s : u"Guardar vistas"_s,
                  abrir);
    // The switch for the view buttons makes sense only when there are views to show.
    if (conVistas) {
        f.espacio(8);
        filaInterruptor(f, u"vistas3d_botones"_s, u"Botones de las vistas en el diagrama"_s,
                        modelo->mostrarVistas(), [c, id](bool v) { cambiar(c, id, {.mostrarVistas = v}); });
    }
    return f.tomar();
}

// ─── Las filas ─────────────────────────────────────────────────────────────────────────────────

QList<FilaPropiedades> propiedadesModelo3D(const ContextoSeccion& contexto, const PunteroElemento& elemento,
                                           FilaPropiedades alPulsar)
{
    using namespace SM3;
    const auto modelo = std::dynamic_pointer_cast<const Elemento3D>(elemento);
    // Any other kind of element gives no rows at all.
    if (!modelo)
        return {};
    const Controlador c = contexto.controlador;
    const QString id = modelo->id();
    const bool conArchivo = !modelo->url().isEmpty();
    ConstructorFilas f;

    // ARCHIVO
    f.titulo(u"ARCHIVO"_s);
    const ElegirModelo3D elegirModelo = contexto.acciones.elegirModelo3D;
    // This box is greyed without a file, yet its button still works, since this is where the first
    // file is chosen. It depends only on having a model chooser; without one, `ayudaBoton` gives
    // the reason.
    f.anadir<CajaModelo3D>(
        u"modelo3d_archivo"_s, [] { return new CajaModelo3D; },
        [c, id, elegirModelo, url = modelo->url()](CajaModelo3D& w) {
            EntradasCajaModelo3D e{.icono = glifo3D,
                                   .texto = nombreArchivoModelo3D(url),
                                   .activo = !url.isEmpty(),
                                   .boton = u"Cambiar"_s,
                                   .ayudaBoton = QString::fromUtf8(sinBibliotecaModelos3D)};
            if (elegirModelo)
                e.pulsar = [c, id, elegirModelo] { elegirArchivo(c, id, elegirModelo); };
            w.fijar(std::move(e));
        });
    f.espacio(16);

    // MOVIMIENTO
    f.titulo(u"MOVIMIENTO"_s);
    filaInterruptor(f, u"modelo3d_girar"_s, u"Girar solo"_s, modelo->autoRotar(),
                    [c, id](bool v) { cambiar(c, id, {.autoRotar = v}); });
    filaInterruptor(f, u"modelo3d_interactivo"_s, u"Girar con el ratón o el dedo"_s, modelo->interactivo(),
                    [c, id](bool v) { cambiar(c, id, {.interactivo = v}); });
    f.espacio(8);
    const ElegirVistaInicial3D elegirVistaFn = contexto.acciones.elegirVistaInicial3D;
    f.anadir<CajaModelo3D>(
        u"modelo3d_vista"_s, [] { return new CajaModelo3D; },
        [c, modelo, conArchivo, elegirVistaFn](CajaModelo3D& w) {
            const QString id = modelo->id();
            EntradasCajaModelo3D e{.icono = glifoEncuadre,
                                   .texto = textoVistaInicial3D(*modelo),
                                   .activo = conArchivo,
                                   .boton = u"Elegir"_s};
            // The start may come from a named view or from a framing, so the cross clears both.
            // Clearing only the named view would let a stored framing take over instead of
            // returning to automatic.
            if (modelo->vistaDeInicio()) {
                e.quitar = [c, id] { cambiar(c, id, {.quitarVistaInicial = true, .quitarEncuadre = true}); };
                e.ayudaQuitar = u"Volver al encuadre automático"_s;
            }
            if (conArchivo && elegirVistaFn)
                e.pulsar = [c, modelo, elegirVistaFn] { elegirVista(c, *modelo, elegirVistaFn); };
            w.fijar(std::move(e));
        });
    f.espacio(8);
    filaAyuda(f, u"modelo3d_ayuda_editor"_s,
              u"En el editor el modelo no responde al ratón, para poder moverlo; pruébalo en la "
              u"vista previa. En las miniaturas se ve un icono."_s);
    f.espacio(16);

    // AL PULSAR
    f.anadir(std::move(alPulsar));
    f.espacio(16);

    // RECORRIDO
    f.titulo(u"RECORRIDO"_s);
    filaInterruptor(f, u"modelo3d_recorrible"_s, u"Recorrer por dentro"_s, modelo->recorrible(),
                    [c, id](bool v) { cambiar(c, id, {.recorrible = v}); });
    // The inner rows are built only when the walkthrough is on. The block receives the empty list
    // too, which is how it closes when the switch is turned off.
    QList<FilaPropiedades> recorrido;
    if (modelo->recorrible())
        recorrido = filasRecorrido(contexto, modelo);
    f.anadir<BloqueAnimado>(
        u"modelo3d_bloque_recorrido"_s, [] { return new BloqueAnimado; },
        [recorrido](BloqueAnimado& b) { b.mostrar(recorrido); });
    f.espacio(8);
    filaAyuda(f, u"modelo3d_ayuda_recorrido"_s,
              u"En el visor sale un botón «Recorrer» para andar por dentro del modelo en primera "
              u"persona. Las medidas se toman en metros: los modelos convertidos desde Rhino ya "
              u"lo están."_s);

    // Los puntos siempre; las piezas y las vistas, no para un .3dm.
    f.espacio(16);
    f.anadir(seccionPuntos3D(contexto, modelo));
    // The same test that reduces the points section to a notice leaves out pieces and views
    // together with the gap before them.
    if (admitePuntos3D(modelo->url())) {
        f.espacio(16);
        f.anadir(seccionPiezasVistas3D(contexto, modelo));
    }
    return f.tomar();
}

} // namespace Propiedades
