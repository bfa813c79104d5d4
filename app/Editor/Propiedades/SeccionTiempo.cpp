/*
 * Builds the property panel rows for three kinds of diagram element: the weather, a due date and
 * the connection state. Each section function copies what it needs out of the context and passes a
 * builder to `seccionDelTipo`, which hands it the element in its own type. The builder reads that
 * element and adds rows, giving for each widget a key, a factory for a bare widget and a filler
 * that sets its values and handlers. Handlers write through `cambiarCampos` with the element's id
 * and a weak pointer to the controller. Choices that need an answer from elsewhere run as
 * coroutines and check their pointers again before writing.
 */
#include "SeccionTiempo.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "ElegirFuente.h"
#include "EscrituraElemento.h"
#include "FilasElemento.h"
#include "FilasSencillas.h"
#include "FilasTipo.h"
#include "SeccionAlarmas.h"
#include "SeccionEfectosImagen.h"
#include "SeccionesPropiedades.h"
#include "SelectorAspecto.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Tokens.h"
#include "TokensSeccionesPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TS = TokensSeccionesPanel;

namespace SeccionTiempoInterno {

constexpr IconoMaterial glifoLugar{0xe55f};     // place
constexpr IconoMaterial glifoUbicacion{0xe55c}; // my_location
constexpr IconoMaterial glifoCasa{0xe88a};      // home
constexpr IconoMaterial glifoQuitar{0xe5cd};    // close
constexpr IconoMaterial glifoCambiar{0xe8d4};   // swap_horiz
constexpr QRgb grisDetalle = TS::detalleResumen;

const QString sinUbicacion =
    u"La instalación no tiene ubicación: ponla en su ficha o escribe las coordenadas aquí."_s;

using Controlador = QPointer<EditorDiagramaController>;

// `_cambiar` de las tres, cada una con el tipo de su elemento: la única escritura de cada sección.
template <class E> constexpr Propiedades::EscrituraElemento<E> cambiarCampos{};

// "Usar la de la instalación": las tres cosas en un paso; sin ubicación, el aviso; si falla la consulta,
// nada. Si la sección ya no está a la vista cuando llega la respuesta, tampoco.
QCoro::Task<> usarUbicacion(Controlador c, QString id, Propiedades::PedirUbicacionInstalacion pedir,
                            QPointer<QWidget> boton)
{
    // With no callback there is nothing to await, so the coroutine ends at once. The row disables
    // its button in the same case.
    if (!pedir)
        co_return;
    // The parameters are taken by value because the coroutine frame must own them while it is
    // suspended. The handler that started it can be replaced by a refill of the row in the
    // meantime, and references to its captures would then dangle.
    const ResultadoBackend<std::optional<UbicacionInstalacion>> r = co_await pedir();
    // A QPointer turns null when its object is destroyed, so `boton` tells whether the row still
    // exists and `c` whether there is still an editor to write to. Both need checking after the
    // await, since either can go while the answer is on its way.
    if (!boton || !c || !r.ok())
        co_return;
    const std::optional<UbicacionInstalacion>& u = r.valor();
    // An answer that arrived well but holds no location is not a failure: only this case shows the
    // message, on the button that asked for it.
    if (!u) {
        SnackBarUtils::mostrar(boton, sinUbicacion, QString(),
                               QColor::fromRgba(TokensMensaje::fondoPorDefecto), 4000ms);
        co_return;
    }
    // One `Cambios` carries the three fields, so name and coordinates cannot end up half updated.
    // The new coordinates also change the key of the latitude and longitude row.
    cambiarCampos<ElementoTiempo>(c, id, {.lat = u->lat, .lng = u->lng, .lugar = u->nombre});
}

// Asks for a parameter and stores it as the indoor value to compare with. Unlike `usarUbicacion`,
// it needs only the controller to be alive afterwards: the choice is written even if the row that
// opened the picker has gone.
QCoro::Task<> elegirInterior(Controlador c, QString id, Propiedades::ElegirFuente elegir)
{
    if (!elegir)
        co_return;
    const std::optional<ReferenciaParametro> ref = co_await elegir();
    // An empty result means nothing was chosen. A reference to alarms is dropped as well, so in
    // both cases the element keeps the indoor value it had.
    if (!ref || !c || ref->esAlarmas())
        co_return;
    cambiarCampos<ElementoTiempo>(c, id, {.interior = *ref});
}

// Asks which equipment the connection block checks and writes the choice. No result at all leaves
// the element as it is, which differs from a result without a uuid.
QCoro::Task<> elegirEquipoConexion(Controlador c, QString id, Propiedades::ElegirEquipo elegir)
{
    if (!elegir)
        co_return;
    const std::optional<EquipoElegido> elegido = co_await elegir();
    if (!elegido || !c)
        co_return;
    if (!elegido->uuid || elegido->uuid->isEmpty())
        cambiarCampos<ElementoConexion>(c, id, {.todosLosEquipos = true});
    else
        cambiarCampos<ElementoConexion>(c, id, {.controlUuid = *elegido->uuid, .equipo = elegido->nombre});
}

// Un interruptor con su clave que escribe un solo campo.
template <class E>
void interruptor(Propiedades::ConstructorFilas& f, const Controlador& c, const QString& id,
                 const QString& clave, const QString& etiqueta, bool valor,
                 std::function<typename E::Cambios(bool)> cambios)
{
    using Propiedades::Interruptor;
    // The factory leaves the switch off and without a handler; the filler then gives it the real
    // value and handler, so a refill with the same key brings both up to date. `cambios` turns the
    // new state into the one field to write. `E` cannot be deduced from a lambda, which is why the
    // calls name it.
    f.anadir<Interruptor>(
        clave, [etiqueta] { return new Interruptor(etiqueta, false, {}); },
        [c, id, etiqueta, valor, cambios](Interruptor& w) {
            w.fijar(etiqueta, valor, [c, id, cambios](bool v) { cambiarCampos<E>(c, id, cambios(v)); });
        });
}

// Un segmentado en una fila con etiqueta.
void segmentado(Propiedades::ConstructorFilas& f, const QString& clave, const QString& etiqueta, int valor,
                const QList<Propiedades::Segmentado::Opcion>& opciones, std::function<void(int)> alElegir)
{
    using Propiedades::Fila;
    using Propiedades::Segmentado;
    // The factory puts an empty `Segmentado` inside the `Fila`, and the filler relies on it when
    // it casts `control()` with no check. Changing the control made here means changing that cast
    // too. The options carry ints, so the QVariant that comes back from a click is read with
    // `toInt()`.
    f.anadir<Fila>(
        clave, [etiqueta] { return new Fila(etiqueta, new Segmentado(QVariant(), {}, {})); },
        [etiqueta, valor, opciones, alElegir](Fila& w) {
            w.fijarEtiqueta(etiqueta);
            static_cast<Segmentado*>(w.control())->fijar(valor, opciones, [alElegir](const QVariant& v) {
                alElegir(v.toInt());
            });
        });
}

} // namespace SeccionTiempoInterno

namespace STI = SeccionTiempoInterno;

namespace Propiedades {

// Four fixed decimals with a decimal comma: 40.41678 gives "40,4168" and -3.7 gives "-3,7000".
// `QString::number` ignores the system locale, so there is one point to replace and no thousands
// separators.
QString coordenadaTiempo(double grados)
{
    return QString::number(grados, 'f', 4).replace(u'.', u',');
}

// Limits a typed latitude to the range from -90 to 90: 95 becomes 90.
double latitudEscrita(double grados)
{
    return std::clamp(grados, -90.0, 90.0);
}

// Limits a typed longitude to the range from -180 to 180. It cuts and does not wrap around the
// globe: 190 becomes 180, not -170.
double longitudEscrita(double grados)
{
    return std::clamp(grados, -180.0, 180.0);
}

// Gives the position of a number of days among 15, 30 and 60, or -1 if it is none of them: 30
// gives 1 and 45 gives -1. The "En ámbar desde" row of `filasVencimiento` offers the same days in
// the same order, so the two lists have to change together, along with the loop limit.
int opcionDiasAviso(int dias)
{
    const int opciones[] = {15, 30, 60};
    for (int i = 0; i < 3; ++i)
        if (opciones[i] == dias)
            return i;
    return -1;
}

// The same for the outage period, with 1, 7 and 30 days: 7 gives 1 and 15 gives -1. The first
// option is stored as 1 day although its row calls it "24 h".
int opcionDiasHistorial(int dias)
{
    const int opciones[] = {1, 7, 30};
    for (int i = 0; i < 3; ++i)
        if (opciones[i] == dias)
            return i;
    return -1;
}

// ─── CajaResumen ───────────────────────────────────────────────────────────────────────────────

CajaResumen::CajaResumen(QList<QWidget*> controles, QWidget* padre)
    : CajaIconoPanel(padre), _texto(etiquetaPanel(Tokens::fuente(13.5, 600), TS::texto, this)),
      _detalle(etiquetaPanel(Tokens::fuente(11.5), STI::grisDetalle, this)), _controles(std::move(controles))
{
    auto* capa = new QHBoxLayout(this);
    // The left margin adds up to 40 and keeps the text clear of the icon, which is set through
    // `fijarIcono` and takes no place in this layout.
    capa->setContentsMargins(12 + 18 + 10, 6, 6, 6);
    capa->setSpacing(6);
    auto* textos = new QVBoxLayout;
    textos->setContentsMargins(0, 0, 0, 0);
    textos->setSpacing(2);
    textos->addWidget(_texto);
    textos->addWidget(_detalle);
    capa->addLayout(textos, 1);
    // The controls arrive without a parent, so the box adopts them and deletes them with itself.
    // `_controles` keeps them in the order given, and fillers find them by index.
    for (QWidget* w : _controles) {
        w->setParent(this);
        capa->addWidget(w, 0, Qt::AlignVCenter);
    }
    _texto->setWordWrap(true);
    _texto->setMinimumWidth(20);
    // With the horizontal policy set to Ignored, a long text cannot widen the panel: the label
    // takes the width the layout leaves it, and `cortar` fits the text to that width.
    _texto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _detalle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The detail line starts hidden and shows only when `fijar` receives a detail that is not
    // empty, so a box without one keeps no gap for it.
    _detalle->hide();
    setMinimumHeight(46);
}

// Keeps the whole text apart from what the label shows. `cortar` starts from `_textoCompleto`, so
// it has to be set before the call, and a text already shortened is never shortened again. The
// tooltip gives the whole text when the label cannot.
void CajaResumen::fijar(IconoMaterial icono, const QString& texto, const QString& detalle)
{
    fijarIcono(icono);
    _textoCompleto = texto;
    _texto->setToolTip(texto);
    _detalle->setText(detalle);
    _detalle->setVisible(!detalle.isEmpty());
    cortar();
}

QString CajaResumen::detalle() const
{
    return _detalle->text();
}

// Hasta dos líneas: lo que no cabe acaba en puntos.
void CajaResumen::cortar()
{
    const QFontMetrics m(_texto->font());
    // The label may have no width before its first layout; at least 1 keeps the measuring
    // rectangle valid.
    const int ancho = std::max(1, _texto->width());
    QString corto = _textoCompleto;
    // The height of 10000 is just room enough to wrap freely, so the result tells how many lines
    // the text needs. With a line spacing of 18 the limit is 36: a text that wraps into three
    // lines measures about 54 and gets cut.
    if (m.boundingRect(QRect(0, 0, ancho, 10000), Qt::TextWordWrap, corto).height() > 2 * m.lineSpacing()) {
        // Drops one character at a time, measuring with the ellipsis included so that adding it
        // cannot start a third line. It stops at one character, so the loop ends even when the
        // width is too small for anything.
        while (corto.size() > 1 &&
               m.boundingRect(QRect(0, 0, ancho, 10000), Qt::TextWordWrap, corto + u"…"_s).height() >
                   2 * m.lineSpacing())
            corto.chop(1);
        // Trimming removes a space left just before the ellipsis. It can only shorten the text, so
        // what was measured still fits.
        corto = corto.trimmed() + u"…"_s;
    }
    // Setting the text of a QLabel can bring a new layout pass, so it is left alone when the cut
    // comes out the same.
    if (_texto->text() != corto)
        _texto->setText(corto);
}

// ─── El tiempo ─────────────────────────────────────────────────────────────────────────────────

namespace FilasSeccionTiempo {

using namespace STI;
using Puntero = std::shared_ptr<const ElementoTiempo>;

// The set of rows depends on the element: its aspect decides which switches exist, and having an
// indoor value decides between a button and a summary box. The fillers capture copies of the
// values, so they do not depend on this function's locals once it returns.
QList<FilaPropiedades> filasTiempo(const Controlador& c, const Puntero& t, const ElegirFuente& elegirFuente,
                                   const PedirUbicacionInstalacion& ubicacion)
{
    const QString id = t->id();
    ConstructorFilas f;
    f.titulo(u"UBICACIÓN"_s);
    f.anadir<CajaResumen>(
        u"tiempo_lugar"_s, [] { return new CajaResumen(); },
        [lugar = t->lugar(), lat = t->lat(), lng = t->lng()](CajaResumen& w) {
            w.fijar(glifoLugar, lugar.isEmpty() ? u"Sin nombre"_s : lugar,
                    coordenadaTiempo(lat) + u", "_s + coordenadaTiempo(lng));
        });
    f.espacio(8);
    f.anadir<BotonContorno>(
        u"tiempo_instalacion"_s,
        [] { return new BotonContorno(glifoUbicacion, u"Usar la de la instalación"_s); },
        [c, id, ubicacion](BotonContorno& w) {
            w.setEnabled(static_cast<bool>(ubicacion));
            // The handler holds the button weakly because the query can outlast it;
            // `usarUbicacion` checks this pointer when the answer comes.
            QPointer<QWidget> boton(&w);
            w.fijar([c, id, ubicacion, boton] { usarUbicacion(c, id, ubicacion, boton); });
        });
    f.espacio(10);
    // The id in the key gives each element a name field of its own, so text being typed for one
    // does not turn up in another's.
    f.anadir<CampoTexto>(
        u"lugar_tiempo_"_s + id,
        [] { return new CampoTexto(u"Nombre del sitio"_s, QString(), {}, false, true); },
        [c, id, lugar = t->lugar()](CampoTexto& w) {
            w.fijar(lugar, [c, id](const QString& nuevo) {
                cambiarCampos<ElementoTiempo>(c, id, {.lugar = nuevo}, u"lugar_"_s + id);
            });
        });
    f.espacio(8);
    // Las claves llevan las coordenadas: un cambio desde fuera trae campos nuevos con lo nuevo.
    f.anadir<ParCamposNumero>(
        u"lat_"_s + id + u"_"_s + QString::number(t->lat(), 'g', QLocale::FloatingPointShortest) +
            u"|lng_"_s + id + u"_"_s + QString::number(t->lng(), 'g', QLocale::FloatingPointShortest),
        [] { return new ParCamposNumero(u"Latitud"_s, u"Longitud"_s); },
        [c, id, lat = t->lat(), lng = t->lng()](ParCamposNumero& w) {
            // Each field writes only its own coordinate, already limited: typing 95 as latitude
            // stores 90. The shortest exact format in the key gives different doubles different
            // keys, even when they differ far beyond the four decimals shown in the summary.
            w.izquierdo()->fijar(
                lat, [c, id](double v) { cambiarCampos<ElementoTiempo>(c, id, {.lat = latitudEscrita(v)}); },
                std::nullopt);
            w.derecho()->fijar(
                lng, [c, id](double v) { cambiarCampos<ElementoTiempo>(c, id, {.lng = longitudEscrita(v)}); },
                std::nullopt);
        });
    f.espacio(16);
    f.titulo(u"ASPECTO"_s);
    f.anadir<SelectorAspecto>(
        u"tiempo_aspecto"_s, [] { return new SelectorAspecto(); },
        [c, id, t](SelectorAspecto& w) {
            fijarSelectorAspecto(w, t, std::function<void(AspectoTiempo)>([c, id](AspectoTiempo a) {
                                     cambiarCampos<ElementoTiempo>(c, id, {.aspecto = a});
                                 }));
        });
    f.espacio(10);
    f.anadir<CampoTexto>(
        u"titulo_tiempo_"_s + id, [] { return new CampoTexto(u"Título"_s, QString(), {}, false, true); },
        [c, id, titulo = t->titulo()](CampoTexto& w) {
            w.fijar(titulo, [c, id](const QString& nuevo) {
                cambiarCampos<ElementoTiempo>(c, id, {.titulo = nuevo}, u"titulo_"_s + id);
            });
        });
    const AspectoTiempo aspecto = t->aspecto();
    // Only the full aspect offers the hours and days switches, and only the compact and icon ones
    // offer the detail sheet. Leaving a switch out writes nothing, so its stored value is still
    // there when the aspect comes back.
    if (aspecto == AspectoTiempo::completo) {
        interruptor<ElementoTiempo>(f, c, id, u"tiempo_horas"_s, u"Próximas horas"_s, t->mostrarHoras(),
                                    [](bool v) { return ElementoTiempo::Cambios{.mostrarHoras = v}; });
        interruptor<ElementoTiempo>(f, c, id, u"tiempo_dias"_s, u"Próximos días"_s, t->mostrarDias(),
                                    [](bool v) { return ElementoTiempo::Cambios{.mostrarDias = v}; });
    }
    if (aspecto == AspectoTiempo::compacto || aspecto == AspectoTiempo::icono)
        interruptor<ElementoTiempo>(f, c, id, u"tiempo_detalle"_s,
                                    u"Al pulsarlo, ficha con todo el detalle"_s, t->detalleAlPulsar(),
                                    [](bool v) { return ElementoTiempo::Cambios{.detalleAlPulsar = v}; });
    interruptor<ElementoTiempo>(f, c, id, u"tiempo_avisos"_s,
                                u"Avisos (calor, helada, humedad, viento, lluvia)"_s, t->mostrarAvisos(),
                                [](bool v) { return ElementoTiempo::Cambios{.mostrarAvisos = v}; });
    f.espacio(16);
    f.titulo(u"COMPARAR CON EL INTERIOR"_s);
    // The two branches use different keys because they hold different widgets: choosing or
    // removing the indoor value swaps one row for the other.
    if (!t->interior()) {
        f.anadir<BotonContorno>(
            u"tiempo_elegir_interior"_s,
            [] { return new BotonContorno(glifoCasa, u"Elegir un valor de dentro"_s); },
            [c, id, elegirFuente](BotonContorno& w) {
                w.setEnabled(static_cast<bool>(elegirFuente));
                w.fijar([c, id, elegirFuente] { elegirInterior(c, id, elegirFuente); });
            });
    } else {
        // This reference points into the element, so the filler captures the finished `texto` and
        // not `ref`. With a name "Temperatura" and an equipment "Cámara 1" the text is
        // "Temperatura · Cámara 1"; without equipment it is the name alone.
        const ReferenciaParametro& ref = *t->interior();
        const QString texto = ref.equipo().isEmpty() ? ref.nombre() : ref.nombre() + u" · "_s + ref.equipo();
        f.anadir<CajaResumen>(
            u"tiempo_interior"_s,
            [] {
                auto* quitar = new MiniBoton(glifoQuitar, {});
                quitar->setToolTip(u"Quitar"_s);
                return new CajaResumen({new BotonTextoPanel(glifoCambiar, u"Cambiar"_s, TS::acento), quitar});
            },
            [c, id, texto, elegirFuente](CajaResumen& w) {
                w.fijar(glifoCasa, texto);
                // These casts by position depend on the order in the factory just before: the
                // change button is 0 and the remove button is 1. Reordering them there without
                // doing it here would cast to the wrong type.
                auto* cambiarValor = static_cast<BotonTextoPanel*>(w.controles()[0]);
                cambiarValor->setEnabled(static_cast<bool>(elegirFuente));
                cambiarValor->fijar([c, id, elegirFuente] { elegirInterior(c, id, elegirFuente); });
                static_cast<MiniBoton*>(w.controles()[1])->fijar(glifoQuitar, [c, id] {
                    // Removing has a flag of its own because leaving `interior` out is what the
                    // other rows do when they write their fields, and that must not clear it.
                    cambiarCampos<ElementoTiempo>(c, id, {.quitarInterior = true});
                });
            });
    }
    f.espacio(8);
    filaAyuda(f, u"tiempo_ayuda_interior"_s,
              u"Por ejemplo, la temperatura de una cámara: se ve junto a la de fuera, con la "
              u"diferencia entre las dos."_s);
    f.espacio(16);
    f.titulo(u"DATOS"_s);
    filaAyuda(f, u"tiempo_ayuda_datos"_s,
              u"Previsión de MET Norway (instituto meteorológico noruego), gratuita también para "
              u"uso comercial (CC BY 4.0). Se actualiza cada 30 min aproximadamente; el bloque "
              u"cita la fuente."_s);
    return f.tomar();
}

// ─── El vencimiento ────────────────────────────────────────────────────────────────────────────

QList<FilaPropiedades> filasVencimiento(const Controlador& c,
                                        const std::shared_ptr<const ElementoVencimiento>& v)
{
    using E = ElementoVencimiento;
    const QString id = v->id();
    ConstructorFilas f;
    f.titulo(u"QUÉ VENCE"_s);
    // The enum travels as an int through the segmented control and is cast back on writing. The
    // options are built from the same enumerators, so a click can only return one of the three.
    segmentado(f, u"venc_que"_s, u"Enseña"_s, static_cast<int>(v->que()),
               {{static_cast<int>(QueVence::garantia), u"Garantía"_s},
                {static_cast<int>(QueVence::mantenimiento), u"Manten."_s},
                {static_cast<int>(QueVence::ambos), u"Los dos"_s}},
               [c, id](int que) { cambiarCampos<E>(c, id, {.que = static_cast<QueVence>(que)}); });
    f.espacio(8);
    filaAyuda(f, u"venc_ayuda_fechas"_s,
              u"Las fechas salen de la ficha de la instalación (paso Planificación): la garantía "
              u"vence a los 2 años de la puesta en marcha y el mantenimiento al año de su "
              u"renovación. Si cambian allí, el bloque cambia solo."_s);
    f.espacio(16);
    f.titulo(u"ASPECTO"_s);
    f.anadir<SelectorAspecto>(
        u"venc_aspecto"_s, [] { return new SelectorAspecto(); },
        [c, id, v](SelectorAspecto& w) {
            fijarSelectorAspecto(w, v, std::function<void(AspectoVencimiento)>([c, id](AspectoVencimiento a) {
                                     cambiarCampos<E>(c, id, {.aspecto = a});
                                 }));
        });
    f.espacio(10);
    // The title row exists only when the block shows a single due date; with both there is no row,
    // and the stored title is not touched.
    if (v->que() != QueVence::ambos) {
        const QString etiqueta = u"Título (vacío = "_s + etiquetaQueVence(v->que()) + u")"_s;
        f.anadir<CampoTexto>(
            u"titulo_vencimiento_"_s + id,
            [etiqueta] { return new CampoTexto(etiqueta, QString(), {}, false, true); },
            [c, id, etiqueta, titulo = v->titulo()](CampoTexto& w) {
                // The label names the default title, which changes between warranty and
                // maintenance, while the key does not. The same field can therefore be refilled
                // after such a change and has to be relabelled here, not just in the factory.
                w.fijarEtiqueta(etiqueta);
                w.fijar(titulo, [c, id](const QString& nuevo) {
                    cambiarCampos<E>(c, id, {.titulo = nuevo}, u"titulo_"_s + id);
                });
            });
    }
    interruptor<E>(f, c, id, u"venc_fecha"_s, u"Fecha de vencimiento"_s, v->mostrarFecha(),
                   [](bool b) { return E::Cambios{.mostrarFecha = b}; });
    f.espacio(16);
    f.titulo(u"AVISO"_s);
    // The option values are the days themselves, not positions: pressing "30 d" writes 30.
    segmentado(f, u"venc_aviso"_s, u"En ámbar desde"_s, v->diasAviso(),
               {{15, u"15 d"_s}, {30, u"30 d"_s}, {60, u"60 d"_s}},
               [c, id](int dias) { cambiarCampos<E>(c, id, {.diasAviso = dias}); });
    f.espacio(8);
    filaAyuda(f, u"venc_ayuda_aviso"_s,
              u"Verde mientras queda tiempo, ámbar cuando faltan esos días o menos y rojo, "
              u"latiendo, cuando ya ha vencido."_s);
    return f.tomar();
}

// ─── La conexión ───────────────────────────────────────────────────────────────────────────────

QList<FilaPropiedades> filasConexion(const Controlador& c, const std::shared_ptr<const ElementoConexion>& k,
                                     const ElegirEquipo& elegirEquipo)
{
    using E = ElementoConexion;
    const QString id = k->id();
    ConstructorFilas f;
    f.titulo(u"QUÉ COMPRUEBA"_s);
    const bool todos = !k->controlUuid();
    filaEquiposCambiar(f, u"conexion_equipo"_s, todos, u"Toda la instalación"_s, k->equipo(),
                       static_cast<bool>(elegirEquipo),
                       [c, id, elegirEquipo] { elegirEquipoConexion(c, id, elegirEquipo); });
    f.espacio(16);
    f.titulo(u"ESTILO"_s);
    f.anadir<SelectorAspecto>(
        u"conexion_aspecto"_s, [] { return new SelectorAspecto(); },
        [c, id, k](SelectorAspecto& w) {
            fijarSelectorAspecto(w, k, std::function<void(AspectoConexion)>([c, id](AspectoConexion a) {
                                     cambiarCampos<E>(c, id, {.aspecto = a});
                                 }));
        });
    f.espacio(10);
    f.anadir<CampoTexto>(
        u"titulo_conexion_"_s + id, [] { return new CampoTexto(u"Título"_s, QString(), {}, false, true); },
        [c, id, titulo = k->titulo()](CampoTexto& w) {
            w.fijar(titulo, [c, id](const QString& nuevo) {
                cambiarCampos<E>(c, id, {.titulo = nuevo}, u"titulo_"_s + id);
            });
        });
    interruptor<E>(f, c, id, u"conexion_boton"_s, u"Botón «Comprobar» (prueba hasta el equipo)"_s,
                   k->botonComprobar(), [](bool b) { return E::Cambios{.botonComprobar = b}; });
    // The value written is a number of days, so "24 h" stores 1.
    segmentado(f, u"conexion_cortes"_s, u"Cortes de"_s, k->diasHistorial(),
               {{1, u"24 h"_s}, {7, u"7 días"_s}, {30, u"30 días"_s}},
               [c, id](int dias) { cambiarCampos<E>(c, id, {.diasHistorial = dias}); });
    f.espacio(8);
    filaAyuda(f, u"conexion_ayuda"_s,
              u"Valora si la conexión es buena y por qué: lo que tarda el cloud y lo que varía, las "
              u"peticiones "
              u"perdidas, lo que tarda el equipo en contestar (sin contar la red de quien mira) y los "
              u"cortes "
              u"del periodo elegido. Cada minuto se toma una medida; el botón hace varias seguidas y lee "
              u"hasta el PLC."_s);
    return f.tomar();
}

} // namespace FilasSeccionTiempo

// The controller and the callbacks are copied out of `contexto` because the handlers made from
// them stay in the rows after this call, when the reference may no longer be valid. The controller
// is held as a QPointer, so those handlers do not keep a dangling pointer if the editor closes.
QList<FilaPropiedades> seccionTiempo(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    const STI::Controlador c = contexto.controlador;
    const ElegirFuente elegir = contexto.acciones.elegirFuente;
    const PedirUbicacionInstalacion ubicacion = contexto.acciones.ubicacionInstalacion;
    return seccionDelTipo<ElementoTiempo>(
        u"tiempo"_s, elemento, [c, elegir, ubicacion](const std::shared_ptr<const ElementoTiempo>& t) {
            return FilasSeccionTiempo::filasTiempo(c, t, elegir, ubicacion);
        });
}

// Needs only the controller, since none of its rows asks for anything through a picker or a query.
QList<FilaPropiedades> seccionVencimiento(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    const STI::Controlador c = contexto.controlador;
    return seccionDelTipo<ElementoVencimiento>(u"vencimiento"_s, elemento,
                                               [c](const std::shared_ptr<const ElementoVencimiento>& v) {
                                                   return FilasSeccionTiempo::filasVencimiento(c, v);
                                               });
}

// Takes the equipment picker along as well; if the context brings none, `filasConexion` passes
// that on to its equipment row as a false flag.
QList<FilaPropiedades> seccionConexion(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    const STI::Controlador c = contexto.controlador;
    const ElegirEquipo elegir = contexto.acciones.elegirEquipo;
    return seccionDelTipo<ElementoConexion>(u"conexion"_s, elemento,
                                            [c, elegir](const std::shared_ptr<const ElementoConexion>& k) {
                                                return FilasSeccionTiempo::filasConexion(c, k, elegir);
                                            });
}

} // namespace Propiedades
