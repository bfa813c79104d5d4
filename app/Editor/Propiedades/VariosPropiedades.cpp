/*
 * Builds the property panel rows for a selection of several elements and applies what the user
 * changes in them. propiedadesVarios takes a snapshot of the controller's selection, adds the
 * header, group, layer, alignment and animation rows, then appends propiedadesVariosEstilo, which
 * in turn appends tamanosVarios. Each builder returns descriptions of rows: a key, a function that
 * creates the widget and another that fills it. The shown values are captured while building, but
 * the callbacks reach the document through a guarded controller pointer and the Edicion functions,
 * so a change works on the state of that moment.
 */
#include "VariosPropiedades.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"

#include "AnimacionesPropiedades.h"
#include "ContextoSeccion.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "ValorParametro.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/TextoConValores.h"

#include <QHBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Propiedades {

namespace VariosPropiedadesInterno {

constexpr IconoMaterial agrupar{0xe886};            // group_work
constexpr IconoMaterial desagrupar{0xe53c};         // layers_clear
constexpr IconoMaterial alinearIzquierda{0xe00d};   // align_horizontal_left
constexpr IconoMaterial alinearCentro{0xe00f};      // align_horizontal_center
constexpr IconoMaterial alinearDerecha{0xe010};     // align_horizontal_right
constexpr IconoMaterial alinearArriba{0xe00c};      // align_vertical_top
constexpr IconoMaterial alinearMedio{0xe011};       // align_vertical_center
constexpr IconoMaterial alinearAbajo{0xe015};       // align_vertical_bottom
constexpr IconoMaterial repartirHorizontal{0xe014}; // horizontal_distribute
constexpr IconoMaterial repartirVertical{0xe076};   // vertical_distribute

const QString ayudaSeleccion =
    u"Mayús o Ctrl + clic añade o quita de la selección; arrastra sobre un hueco del lienzo para seleccionar "
    u"con un rectángulo; Ctrl+A selecciona todo. Arrastra cualquiera para mover el grupo."_s;

// Doubles as the type test of the whole file: the result is null when the element is not a
// parameter, so callers check it before reading parameter fields. The returned pointer shares
// ownership with the one passed in.
std::shared_ptr<const ElementoParametro> comoParametro(const PunteroElemento& e)
{
    return std::dynamic_pointer_cast<const ElementoParametro>(e);
}

// Callbacks target elements by these ids and not by the captured pointers. Elements are const and
// edits produce copies, so a pointer kept since the rows were built could hold old values.
// Repeated elements collapse into one id.
QSet<QString> idsDe(const QList<PunteroElemento>& elementos)
{
    QSet<QString> ids;
    for (const PunteroElemento& e : elementos)
        ids.insert(e->id());
    return ids;
}

// Decides who enters the icon size row of tamanosVarios. A parameter or button without an icon is
// left out, even if it has an icon size of its own.
bool llevaIcono(const ElementoDiagrama& e)
{
    if (const auto* p = dynamic_cast<const ElementoParametro*>(&e))
        return p->icono().has_value();
    if (const auto* b = dynamic_cast<const ElementoBoton*>(&e))
        return b->icono().has_value();
    return false;
}

// El elemento con otro tamaño de icono propio (ninguno: quitarlo); los que no lo tienen, igual.
PunteroElemento conTamanoIcono(const PunteroElemento& e, std::optional<int> tamano)
{
    // Removing the size needs its own flag, because a change that merely leaves tamanoIcono out
    // says nothing about that field.
    if (auto p = comoParametro(e))
        return tamano ? p->copyWith({.tamanoIcono = double(*tamano)})
                      : p->copyWith({.quitarTamanoIcono = true});
    if (auto b = std::dynamic_pointer_cast<const ElementoBoton>(e))
        return tamano ? b->copyWith({.tamanoIcono = double(*tamano)})
                      : b->copyWith({.quitarTamanoIcono = true});
    return e;
}

} // namespace VariosPropiedadesInterno

namespace VPI = VariosPropiedadesInterno;

// ─── Las reglas ──────────────────────────────────────────────────────────────────────────────────

namespace Varios {

// True only when the selection is exactly one complete group. With a group of 5 and 3 of them
// selected, all share the group but 3 is not 5, so the result is false and the panel offers
// grouping instead of ungrouping.
bool esGrupoEntero(const EditorDiagramaController& c, const QList<PunteroElemento>& sel)
{
    // Must come first: it covers the empty list and the element without a group, and both are
    // dereferenced just below.
    if (sel.isEmpty() || !sel.first()->grupo())
        return false;
    const QString grupo = *sel.first()->grupo();
    // An element with no group compares as different from any group name, so a single loose
    // element makes this false.
    const bool mismo =
        std::all_of(sel.begin(), sel.end(), [&](const PunteroElemento& e) { return e->grupo() == grupo; });
    // Comparing sizes is enough only because mismo already holds: every selected element belongs
    // to the group, so equal counts mean that none is left out.
    return mismo && Edicion::conSuGrupo(c.pantalla(), sel.first()->id()).size() == sel.size();
}

// For 3 elements gives "3 ELEMENTOS", or "GRUPO · 3 ELEMENTOS" for a whole group. There is no
// singular form; propiedadesVarios returns before calling it with fewer than two.
QString titulo(int cuantos, bool grupoEntero)
{
    const QString n = QString::number(cuantos) + u" ELEMENTOS"_s;
    return grupoEntero ? u"GRUPO · "_s + n : n;
}

// An empty result has two meanings: the element uses the default size, or its type has no icon
// size. Use llevaIcono to find out whether there is an icon.
std::optional<double> tamanoIconoPropio(const ElementoDiagrama& e)
{
    if (const auto* p = dynamic_cast<const ElementoParametro*>(&e))
        return p->tamanoIcono();
    if (const auto* b = dynamic_cast<const ElementoBoton*>(&e))
        return b->tamanoIcono();
    return std::nullopt;
}

// The size that applies while the element has none of its own, derived from its text size or
// frame. With text of 20, a stacked parameter gives 48, any other view 36, and a button with text
// 38.
double tamanoIconoPorDefecto(const ElementoDiagrama& e)
{
    if (const auto* p = dynamic_cast<const ElementoParametro*>(&e))
        return p->estiloTexto().tamano() * (p->vista() == VistaParametro::apilada ? 2.4 : 1.8);
    if (const auto* b = dynamic_cast<const ElementoBoton*>(&e)) {
        // A button that shows only its icon ignores the text size and uses the shorter side of the
        // frame: 60 by 40 gives 40. It has to be checked before the text rule.
        if (b->soloIcono())
            return std::min(b->marco().ancho(), b->marco().alto());
        return b->estiloTexto().tamano() * 1.9;
    }
    return 40;
}

// The comparison is exact, including upper case. It decides which parameters are counted and
// changed by the "Permitir escritura" switch.
bool categoriaEscribible(const QString& categoria)
{
    return categoria == u"SET_POINT" || categoria == u"CONFIG_PARAMETER" || categoria == u"COMMAND";
}

} // namespace Varios

// ─── Los widgets ─────────────────────────────────────────────────────────────────────────────────

FilaAlinear::FilaAlinear(QWidget* padre) : QWidget(padre)
{
    struct Modo
    {
        AlineacionGrupo modo;
        IconoMaterial icono;
        const char16_t* ayuda;
    };
    // This order is the order of the buttons from left to right. It can change freely, because
    // _acciones is indexed by the mode and not by the position here.
    const Modo modos[] = {
        {AlineacionGrupo::izquierda, VPI::alinearIzquierda, u"Izquierda"},
        {AlineacionGrupo::centroHorizontal, VPI::alinearCentro, u"Centro"},
        {AlineacionGrupo::derecha, VPI::alinearDerecha, u"Derecha"},
        {AlineacionGrupo::arriba, VPI::alinearArriba, u"Arriba"},
        {AlineacionGrupo::centroVertical, VPI::alinearMedio, u"Medio"},
        {AlineacionGrupo::abajo, VPI::alinearAbajo, u"Abajo"},
    };
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(2);
    for (const Modo& m : modos) {
        // The callback needs its own copy of the mode: m refers to the local array, which no
        // longer exists when the button is pressed.
        const AlineacionGrupo modo = m.modo;
        auto* a = new Accion(
            m.icono, QString::fromUtf16(m.ayuda),
            [this, modo] {
                if (_alAlinear) {
                    // Runs a copy, because the alignment may end in a call to fijar, which
                    // replaces _alAlinear; without the copy the function would be destroyed while
                    // it is still running.
                    const auto alinear = _alAlinear;
                    alinear(modo);
                }
            },
            false, false, this);
        // The index is the numeric value of the enum, so _acciones must have room for every mode
        // listed above.
        _acciones[static_cast<int>(modo)] = a;
        capa->addWidget(a);
    }
    capa->addStretch(1);
}

// Only replaces the stored callback; the buttons read it at each press, so they need no new
// connection. With an empty function, pressing them does nothing.
void FilaAlinear::fijar(std::function<void(AlineacionGrupo)> alAlinear)
{
    _alAlinear = std::move(alAlinear);
}

FilaDistribuir::FilaDistribuir(QWidget* padre) : QWidget(padre)
{
    // Makes the press handler for one direction. The inner function captures this and the
    // direction by value, since repartir itself is gone once the constructor ends.
    const auto repartir = [this](bool horizontal) {
        return [this, horizontal] {
            if (_alDistribuir) {
                // Copied before the call for the same reason as in FilaAlinear: fijar may replace
                // the member during it.
                const auto distribuir = _alDistribuir;
                distribuir(horizontal);
            }
        };
    };
    _horizontal = new Accion(VPI::repartirHorizontal, u"Mismo hueco en horizontal (3 o más)"_s,
                             repartir(true), false, false);
    _vertical = new Accion(VPI::repartirVertical, u"Mismo hueco en vertical (3 o más)"_s, repartir(false),
                           false, false);
    // The buttons were created without a parent; adding them to the layout of this widget makes it
    // their parent.
    auto* botones = new QWidget;
    auto* capaBotones = new QHBoxLayout(botones);
    capaBotones->setContentsMargins(0, 0, 0, 0);
    capaBotones->setSpacing(2);
    capaBotones->addWidget(_horizontal);
    capaBotones->addWidget(_vertical);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new Fila(u"Distribuir"_s, botones, this));
}

void FilaDistribuir::fijar(std::function<void(bool)> alDistribuir)
{
    _alDistribuir = std::move(alDistribuir);
}

} // namespace Propiedades

using namespace Propiedades;

// ─── El bloque de varios ─────────────────────────────────────────────────────────────────────────

QList<FilaPropiedades> Propiedades::propiedadesVarios(const ContextoSeccion& contexto)
{
    // The callbacks below may run after the controller has been destroyed. This pointer then
    // becomes null, which is why each of them checks it again before use.
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    if (!c)
        return {};
    const QList<PunteroElemento> sel = c->estado().seleccionados();
    if (sel.size() < 2)
        return {};
    ConstructorFilas f;
    const bool grupoEntero = Varios::esGrupoEntero(*c, sel);
    // A plain pointer into the current screen, used only while the rows are being built. It can be
    // null, so the name row is guarded, and its id and name are copied before any callback
    // captures them.
    const GrupoElementos* grupo = grupoEntero ? c->pantalla().grupo(*sel.first()->grupo()) : nullptr;

    // Cabecera.
    AccionesElemento::Datos d;
    // This block describes the header buttons. Its actions read the state when pressed, so they
    // act on the selection of that moment and not on sel.
    d.varios = true;
    d.grupoEntero = grupoEntero;
    // One unlocked element is enough to show the selection as not locked.
    d.bloqueado =
        std::all_of(sel.begin(), sel.end(), [](const PunteroElemento& e) { return e->bloqueado(); });
    d.pantallas = static_cast<int>(c->diagrama()->pantallas().size());
    d.guardarComoPlantilla = contexto.acciones.guardarSeleccionComoPlantilla;
    d.alternarBloqueo = [c] {
        if (c)
            c->aplicar(Edicion::alternarBloqueo(c->estado()));
    };
    d.duplicar = [c] {
        if (c)
            c->aplicar(Edicion::duplicarSeleccion(c->estado()));
    };
    d.ponerEnTodas = contexto.acciones.ponerEnTodas;
    d.ponerEnElegidas = contexto.acciones.ponerEnElegidas;
    d.eliminar = [c] {
        if (c)
            c->aplicar(Edicion::borrarSeleccion(c->estado()));
    };
    f.titulo<AccionesElemento>(
        Varios::titulo(static_cast<int>(sel.size()), grupoEntero), [] { return new AccionesElemento; },
        [d](AccionesElemento& w) { w.fijar(d); });

    // El nombre del grupo, en vivo.
    if (grupo) {
        // The id is part of the row key, so the name fields of two different groups never share a
        // key.
        const QString gid = grupo->id();
        f.anadir<CampoTexto>(
            u"nombre_grupo_"_s + gid,
            [] { return new CampoTexto(u"Nombre del grupo"_s, QString(), {}, false, true); },
            [c, gid, nombre = grupo->nombre()](CampoTexto& w) {
                w.fijar(nombre, [c, gid](const QString& texto) {
                    if (c)
                        c->aplicar(Edicion::renombrarGrupo(c->estado(), gid, texto));
                });
            });
        f.espacio(8);
    }

    // Agrupar o desagrupar.
    if (grupoEntero) {
        f.anadir<BotonContorno>(
            u"desagrupar"_s,
            [] { return new BotonContorno(VPI::desagrupar, u"Desagrupar (Ctrl+Mayús+G)"_s); },
            [c](BotonContorno& w) {
                w.fijar([c] {
                    if (c)
                        c->aplicar(Edicion::desagrupar(c->estado()));
                });
            });
    } else {
        // Also reached with part of a group or with elements of several groups, because
        // esGrupoEntero is false for them.
        f.anadir<BotonContorno>(
            u"agrupar"_s, [] { return new BotonContorno(VPI::agrupar, u"Agrupar (Ctrl+G)"_s); },
            [c](BotonContorno& w) {
                w.fijar([c] {
                    if (c)
                        c->aplicar(Edicion::agrupar(c->estado()));
                });
            });
    }

    // Orden de dibujo.
    f.espacio(4);
    // The two flags of moverCapa ask for the very back and the very front, with a step of 0. With
    // both false, the step moves the selection one place: -1 down, 1 up.
    FilaCapa::Datos capa;
    capa.alFondo = [c] {
        if (c)
            c->aplicar(Edicion::moverCapa(c->estado(), true, false, 0));
    };
    capa.bajar = [c] {
        if (c)
            c->aplicar(Edicion::moverCapa(c->estado(), false, false, -1));
    };
    capa.subir = [c] {
        if (c)
            c->aplicar(Edicion::moverCapa(c->estado(), false, false, 1));
    };
    capa.alFrente = [c] {
        if (c)
            c->aplicar(Edicion::moverCapa(c->estado(), false, true, 0));
    };
    f.anadir<FilaCapa>(
        u"capa"_s, [] { return new FilaCapa; }, [capa](FilaCapa& w) { w.fijar(capa); });

    // Alinear y distribuir.
    f.espacio(16);
    f.titulo(u"ALINEAR"_s);
    f.anadir<FilaAlinear>(
        u"alinear"_s, [] { return new FilaAlinear; },
        [c](FilaAlinear& w) {
            w.fijar([c](AlineacionGrupo modo) {
                if (c)
                    c->aplicar(Edicion::alinear(c->estado(), modo));
            });
        });
    f.espacio(4);
    f.anadir<FilaDistribuir>(
        u"distribuir"_s, [] { return new FilaDistribuir; },
        [c](FilaDistribuir& w) {
            w.fijar([c](bool horizontal) {
                if (c)
                    c->aplicar(Edicion::distribuir(c->estado(), horizontal));
            });
        });

    // Las animaciones de los que no están en un hueco.
    QStringList sueltos;
    // The first element outside a container. It is set together with the first id in sueltos, so
    // the check that sueltos is not empty also guarantees that it is not null.
    PunteroElemento muestra;
    for (const PunteroElemento& e : sel)
        if (!e->enContenedor()) {
            sueltos.append(e->id());
            if (!muestra)
                muestra = e;
        }
    if (!sueltos.isEmpty()) {
        f.espacio(20);
        // The section object dies at the end of this statement, so the rows it returns must hold
        // whatever they need by themselves.
        f.anadir(SeccionAnimaciones(sueltos, muestra, c).filas());
    }

    f.espacio(20);
    f.anadir(propiedadesVariosEstilo(contexto, sel));

    f.espacio(16);
    f.anadir<Ayuda>(
        u"varios_ayuda"_s, [] { return new Ayuda(VPI::ayudaSeleccion); }, [](Ayuda&) {});
    return f.tomar();
}

// Works from one element up, unlike propiedadesVarios, and takes the selection as an argument so
// that both describe the same snapshot. Fields that cannot show several values start with those of
// the first element, but a change goes to all of them.
QList<FilaPropiedades> Propiedades::propiedadesVariosEstilo(const ContextoSeccion& contexto,
                                                            const QList<PunteroElemento>& sel)
{
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    if (!c || sel.isEmpty())
        return {};
    ConstructorFilas f;
    // A reference into sel, valid only while building. The callbacks capture copies of its frame
    // or ids, never the reference.
    const PunteroElemento& primero = sel.first();

    // El tamaño de todos, también de los bloqueados: un paso cada cambio.
    f.titulo(u"TAMAÑO (TODOS)"_s);
    f.anadir<ParCamposNumero>(
        u"varios_tamano"_s, [] { return new ParCamposNumero(u"Ancho"_s, u"Alto"_s); },
        [c, m = primero->marco()](ParCamposNumero& w) {
            w.izquierdo()->fijar(
                m.ancho(),
                [c](double v) {
                    if (c)
                        Edicion::actualizarSeleccion(*c, [v](const PunteroElemento& e) {
                            // Only the width is replaced in each element's own frame. Setting 120
                            // on frames of 50 by 30 and 80 by 40 passes on 120 by 30 and 120 by
                            // 40.
                            return e->conMarco(e->marco().copyWith({.ancho = v}));
                        });
                },
                1.0);
            w.derecho()->fijar(
                m.alto(),
                [c](double v) {
                    if (c)
                        Edicion::actualizarSeleccion(*c, [v](const PunteroElemento& e) {
                            return e->conMarco(e->marco().copyWith({.alto = v}));
                        });
                },
                1.0);
        });

    // Los valores, cuando todos lo son.
    QList<std::shared_ptr<const ElementoParametro>> parametros;
    for (const PunteroElemento& e : sel)
        if (auto p = VPI::comoParametro(e))
            parametros.append(p);
    // Requires every element to be a parameter: three parameters and a button give 3 against 4,
    // and the whole block is left out. The size rows further down do accept such a mix.
    if (!parametros.isEmpty() && parametros.size() == sel.size()) {
        // Common path of the switches, the view and the decimals. Without solo the change reaches
        // all the ids; with it, only those given. Just the fields named in cambios are altered, so
        // each parameter keeps the rest of its own values.
        const auto cambiarParametros = [c, todos = VPI::idsDe(sel)](ElementoParametro::Cambios cambios,
                                                                    std::optional<QSet<QString>> solo) {
            if (!c)
                return;
            Edicion::actualizarVarios(*c, solo.value_or(todos),
                                      [cambios](const PunteroElemento& e) -> PunteroElemento {
                                          if (auto p = VPI::comoParametro(e))
                                              return p->copyWith(cambios);
                                          return e;
                                      });
        };
        const auto& p0 = parametros.first();
        const bool mismaVista = std::all_of(parametros.begin(), parametros.end(),
                                            [&](const auto& p) { return p->vista() == p0->vista(); });
        f.espacio(16);
        f.titulo(u"PARÁMETROS"_s);
        f.anadir<SelectorVistaParametro>(
            u"varios_vista"_s, [] { return new SelectorVistaParametro; },
            [cambiarParametros, vista = p0->vista(), mismaVista](SelectorVistaParametro& w) {
                const auto elegir = [cambiarParametros](VistaParametro v) {
                    cambiarParametros({.vista = v}, std::nullopt);
                };
                // This call has to come before the loop. With mixed views it would mark the view
                // of the first parameter, and the loop then clears both cards. The loop passes the
                // callback again, since a card receives its mark and its action together.
                w.fijar(vista, elegir);
                // Con vistas distintas no se marca ninguna.
                if (!mismaVista)
                    for (VistaParametro v : {VistaParametro::enLinea, VistaParametro::apilada})
                        w.tarjeta(v)->fijar(false, [elegir, v] { elegir(v); });
            });
        // The switch is on only if all show their label. In a mixed selection it appears off, and
        // turning it on writes true to every parameter. The unit switch follows the same rule.
        const bool etiquetas = std::all_of(parametros.begin(), parametros.end(),
                                           [](const auto& p) { return p->mostrarEtiqueta(); });
        const bool unidades = std::all_of(parametros.begin(), parametros.end(),
                                          [](const auto& p) { return p->mostrarUnidad(); });
        f.espacio(8);
        f.anadir<Interruptor>(
            u"varios_etiqueta"_s, [] { return new Interruptor(u"Mostrar etiqueta"_s, false, {}); },
            [cambiarParametros, etiquetas](Interruptor& w) {
                w.fijar(u"Mostrar etiqueta"_s, etiquetas, [cambiarParametros](bool v) {
                    cambiarParametros({.mostrarEtiqueta = v}, std::nullopt);
                });
            });
        f.anadir<Interruptor>(
            u"varios_unidad"_s, [] { return new Interruptor(u"Mostrar unidad"_s, false, {}); },
            [cambiarParametros, unidades](Interruptor& w) {
                w.fijar(u"Mostrar unidad"_s, unidades, [cambiarParametros](bool v) {
                    cambiarParametros({.mostrarUnidad = v}, std::nullopt);
                });
            });
        f.espacio(6);
        f.anadir<FilaDecimales>(
            u"varios_decimales"_s, [] { return new FilaDecimales; },
            [cambiarParametros, decimales = p0->decimales()](FilaDecimales& w) {
                // Shows the decimals of the first parameter even when the others differ. An empty
                // choice goes through quitarDecimales, which returns all of them to having no
                // value of their own.
                w.fijar(decimales, [cambiarParametros](std::optional<int> v) {
                    if (v)
                        cambiarParametros({.decimales = *v}, std::nullopt);
                    else
                        cambiarParametros({.quitarDecimales = true}, std::nullopt);
                });
            });
        // Only the writable categories count here. With 5 parameters, 3 of them writable and 2 of
        // those allowing it, the label reads "Permitir escritura (3)" and the switch is off.
        QSet<QString> escribibles;
        bool todosEscriben = true;
        for (const auto& p : parametros)
            if (Varios::categoriaEscribible(p->categoria())) {
                escribibles.insert(p->id());
                todosEscriben = todosEscriben && p->permitirEscritura();
            }
        if (!escribibles.isEmpty()) {
            const QString rotulo = u"Permitir escritura ("_s + QString::number(escribibles.size()) + u')';
            f.espacio(6);
            f.anadir<Interruptor>(
                u"varios_escritura"_s, [rotulo] { return new Interruptor(rotulo, false, {}); },
                [cambiarParametros, rotulo, todosEscriben, escribibles](Interruptor& w) {
                    // The label is set again here because the row key is fixed while the count
                    // inside the label depends on the selection.
                    w.fijar(rotulo, todosEscriben, [cambiarParametros, escribibles](bool v) {
                        // Passing escribibles keeps the permission of the remaining parameters as
                        // it was.
                        cambiarParametros({.permitirEscritura = v}, escribibles);
                    });
                });
        }
    }

    f.anadir(tamanosVarios(contexto, sel));

    // La tipografía de los que tienen estilo de texto: cada uno conserva lo suyo salvo lo cambiado.
    QList<PunteroElemento> conEstilo;
    for (const PunteroElemento& e : sel)
        if (estiloTextoDe(*e))
            conEstilo.append(e);
    if (!conEstilo.isEmpty()) {
        f.espacio(16);
        // The values shown come from the first element that has a text style, which need not be
        // the first one selected. The filter above guarantees that there is a style to
        // dereference.
        f.anadir(propiedadesTipografia(
            *estiloTextoDe(*conEstilo.first()),
            [c, ids = VPI::idsDe(conEstilo)](std::function<EstiloTexto(const EstiloTexto&)> cambio) {
                if (!c)
                    return;
                // The change arrives as a function and not as a finished style, so it is applied
                // to each element's current style. With texts of 12 and 20, changing another
                // property leaves both sizes alone.
                Edicion::actualizarVarios(*c, ids, [cambio](const PunteroElemento& e) -> PunteroElemento {
                    const std::optional<EstiloTexto> estilo = estiloTextoDe(*e);
                    return estilo ? conEstiloTexto(e, cambio(*estilo)) : e;
                });
            }));
    }

    // La caja de todos, con el gesto de los deslizadores como un paso.
    f.espacio(16);
    // The box rows decide the value of registrar, which is passed on untouched. The fourth
    // argument is empty here, whereas the size rows give a key in that position.
    f.anadir(propiedadesCaja(
        contexto, primero->caja(),
        [c, ids = VPI::idsDe(sel)](std::function<EstiloCaja(const EstiloCaja&)> cambio, bool registrar) {
            if (c)
                Edicion::actualizarVarios(
                    *c, ids, [cambio](const PunteroElemento& e) { return e->conCaja(cambio(e->caja())); },
                    std::nullopt, registrar);
        }));
    return f.tomar();
}

// Sorts the selection into up to four lists and makes one row for each that is not empty. The
// lists overlap: a parameter with label, unit, text style and icon is counted in all four, unless
// it is a command.
QList<FilaPropiedades> Propiedades::tamanosVarios(const ContextoSeccion& contexto,
                                                  const QList<PunteroElemento>& sel)
{
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    if (!c)
        return {};
    QList<PunteroElemento> nombres, textos, unidades, iconos;
    bool hayParametro = false;
    for (const PunteroElemento& e : sel) {
        const auto p = VPI::comoParametro(e);
        if (p) {
            hayParametro = true;
            // Commands stay out of the name and unit rows even if their flags are on, but can
            // still enter the text and icon rows.
            const bool comando = p->categoria() == u"COMMAND";
            if (p->mostrarEtiqueta() && !comando)
                nombres.append(e);
            if (p->mostrarUnidad() && !comando)
                unidades.append(e);
        }
        if (estiloTextoDe(*e))
            textos.append(e);
        if (VPI::llevaIcono(*e))
            iconos.append(e);
    }
    // Texts alone produce no rows: there must be at least one parameter or one icon.
    if (!hayParametro && iconos.isEmpty())
        return {};

    // Only the ids of the members are used when the change runs. The word gives each kind of size
    // its own key, such as "tam_varios_nombre".
    const auto aTodos = [c](const QList<PunteroElemento>& miembros, const QString& palabra,
                            EditorDiagramaController::CambioElemento cambio) {
        if (c)
            Edicion::actualizarVarios(*c, VPI::idsDe(miembros), cambio, u"tam_varios_"_s + palabra);
    };
    QList<FilaPropiedades> filas;
    // Captures filas by reference, so it can be called only inside this function. The key includes
    // the label with its count, as in "tam_varios_nombre_Nombre (3)": the label is given only on
    // creation, so another count needs another key.
    const auto fila = [&filas](const QString& palabra, const QString& rotulo, FilaTamano::Datos d) {
        filas.append(ConstructorFilas::fila<FilaTamano>(
            u"tam_varios_"_s + palabra + u'_' + rotulo, [rotulo] { return new FilaTamano(rotulo); },
            [d](FilaTamano& w) { w.fijar(d); }));
    };
    const auto rotulo = [](const QString& nombre, const QList<PunteroElemento>& miembros) -> QString {
        return nombre + u" ("_s + QString::number(miembros.size()) + u')';
    };
    // El primer tamaño propio que haya entre los miembros.
    const auto primeroPropio = [](const QList<PunteroElemento>& miembros,
                                  const std::function<std::optional<double>(const ElementoParametro&)>& de)
        -> std::optional<double> {
        // Follows the selection order and skips members without a size of their own: none, 14 and
        // 18 give 14. If nobody has one, the result is empty and the row relies on its default.
        for (const PunteroElemento& e : miembros)
            if (auto p = VPI::comoParametro(e))
                if (auto v = de(*p))
                    return v;
        return std::nullopt;
    };

    if (!nombres.isEmpty()) {
        // Cannot be null, because only parameters were added to nombres. The default comes from
        // this first member, even if the size of its own shown comes from another: with text of 20
        // it is 12 when stacked and 20 otherwise.
        const auto p = VPI::comoParametro(nombres.first());
        const double tamano = p->estiloTexto().tamano();
        fila(u"nombre"_s, rotulo(u"Nombre"_s, nombres),
             {primeroPropio(nombres, [](const ElementoParametro& e) { return e.tamanoEtiqueta(); }),
              p->vista() == VistaParametro::apilada ? tamano * 0.6 : tamano, 6, 200,
              [aTodos, nombres](std::optional<int> v) {
                  // An empty value removes each label's own size, so it depends on the text size
                  // again.
                  aTodos(nombres, u"nombre"_s, [v](const PunteroElemento& e) -> PunteroElemento {
                      if (auto p = VPI::comoParametro(e))
                          return v ? p->copyWith({.tamanoEtiqueta = double(*v)})
                                   : p->copyWith({.quitarTamanoEtiqueta = true});
                      return e;
                  });
              }});
    }
    if (!textos.isEmpty()) {
        // The row is called "Valor" when all the members are parameters, and "Texto" as soon as
        // one is not.
        const bool todosValores = std::all_of(textos.begin(), textos.end(),
                                              [](const PunteroElemento& e) { return VPI::comoParametro(e); });
        const double tamano = estiloTextoDe(*textos.first())->tamano();
        fila(u"texto"_s, rotulo(todosValores ? u"Valor"_s : u"Texto"_s, textos),
             {tamano, tamano, 8, 200, [aTodos, textos](std::optional<int> v) {
                  // The text size has no default to go back to, which is why the same number is
                  // passed twice above and an empty value changes nothing.
                  if (!v)
                      return;
                  aTodos(textos, u"texto"_s, [t = *v](const PunteroElemento& e) -> PunteroElemento {
                      const std::optional<EstiloTexto> estilo = estiloTextoDe(*e);
                      return estilo ? conEstiloTexto(e, estilo->copyWith({.tamano = double(t)})) : e;
                  });
              }});
    }
    if (!unidades.isEmpty()) {
        // A unit without its own size takes the full text size, also in the stacked view, where
        // the name is reduced.
        const double tamano = VPI::comoParametro(unidades.first())->estiloTexto().tamano();
        fila(u"unidad"_s, rotulo(u"Unidad"_s, unidades),
             {primeroPropio(unidades, [](const ElementoParametro& e) { return e.tamanoUnidad(); }), tamano, 6,
              200, [aTodos, unidades](std::optional<int> v) {
                  aTodos(unidades, u"unidad"_s, [v](const PunteroElemento& e) -> PunteroElemento {
                      if (auto p = VPI::comoParametro(e))
                          return v ? p->copyWith({.tamanoUnidad = double(*v)})
                                   : p->copyWith({.quitarTamanoUnidad = true});
                      return e;
                  });
              }});
    }
    if (!iconos.isEmpty()) {
        // primeroPropio reads only parameters, and buttons can carry icons too, so the search is
        // repeated here for both. The assignment inside the condition is intended: the loop stops
        // at the first size found, and propio ends up empty if there is none.
        std::optional<double> propio;
        for (const PunteroElemento& e : iconos)
            if ((propio = Varios::tamanoIconoPropio(*e)))
                break;
        fila(u"icono"_s, rotulo(u"Icono"_s, iconos),
             {propio, Varios::tamanoIconoPorDefecto(*iconos.first()), 8, 400,
              [aTodos, iconos](std::optional<int> v) {
                  aTodos(iconos, u"icono"_s,
                         [v](const PunteroElemento& e) { return VPI::conTamanoIcono(e, v); });
              }});
    }
    return seccionTamanos(filas);
}
