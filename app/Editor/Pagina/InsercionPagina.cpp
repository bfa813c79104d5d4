// Las operaciones de insertar de la página del editor y el relleno de un hueco de contenedor: cada una
// espera a su selector, comprueba que la página sigue a la vista y añade el elemento que da la tabla de los
// tipos que se insertan.
#include "DiagramaEditorScreen.h"

#include "Editor/Calculado/DialogoCalculado.h"
#include "Editor/Fuentes/FuentesEditor.h"
#include "Editor/Galeria/DialogoGaleria.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Insercion/ColocacionInsercion.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/ComandosValores.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <QDebug>
#include <QTimer>

using namespace Qt::StringLiterals;
using SelectorParametros::EleccionParametro;

namespace InsercionPaginaInterno {

// Accepts a null controller and gives the default size then, so an operation can build its element
// first and leave it to _anadir to reject it.
QSizeF tamanoPantalla(const EditorDiagramaController* c)
{
    return c ? c->pantalla().tamano() : pantallaPorDefecto;
}

// Deja el hueco de inserción vacío al salir, pase lo que pase (también si la acción lanza).
class LimpiarHueco
{
public:
    explicit LimpiarHueco(QPointer<EditorDiagramaController> ctl) : _ctl(std::move(ctl)) {}
    // A copy would clear the slot when it was destroyed, possibly while the action is still
    // waiting for its selector, so the guard cannot be copied.
    LimpiarHueco(const LimpiarHueco&) = delete;
    LimpiarHueco& operator=(const LimpiarHueco&) = delete;
    ~LimpiarHueco()
    {
        // The controller may have been destroyed during the action, and the pointer is null then.
        if (_ctl)
            _ctl->fijarHuecoParaInsertar(std::nullopt);
    }

private:
    QPointer<EditorDiagramaController> _ctl;
};

// La fuente de una variable del calculado nuevo; sin el editor de fuentes, ninguna.
QCoro::Task<std::optional<ReferenciaParametro>> fuenteDe(QPointer<FuentesEditor> fuentes)
{
    // The formula dialog can ask for a source long after it was opened, so the pointer is tested
    // at each request rather than once at the start.
    if (!fuentes)
        co_return std::nullopt;
    co_return co_await fuentes->_elegirFuente();
}

// Una operación de la página para la barra: nada si la página ya no está.
template <typename F> std::function<void()> operacion(QPointer<DiagramaEditorScreen> yo, F f)
{
    // The returned task is dropped: a QCoro task starts when it is called and runs on without its
    // handle. Each operation therefore has to guard itself after its waits, since nobody here
    // learns how it ended.
    return [yo, f] {
        if (yo)
            (yo.data()->*f)();
    };
}

} // namespace InsercionPaginaInterno

bool DiagramaEditorScreen::_sigue(const QPointer<EditorDiagramaController>& ctl) const
{
    // The null test comes first, so after a true result callers can dereference ctl without
    // testing it again. Comparing with the current controller keeps an element prepared for one
    // controller from being added once the page has moved on to another.
    return ctl && _enVista() && controlador() == ctl;
}

bool DiagramaEditorScreen::_anadir(const QPointer<EditorDiagramaController>& ctl,
                                   const QList<PunteroElemento>& elementos)
{
    // This is the last gate before the diagram changes. Operations that do not call _sigue after
    // their wait, such as those for the carousel, the alarms and the icon, depend on this test. It
    // looks only for an empty list, so null pointers must be filtered out before the call.
    if (!_sigue(ctl) || elementos.isEmpty())
        return false;
    // Several elements are handed over in one call, which keeps the insertion a single step.
    if (elementos.size() == 1)
        ctl->anadirElemento(elementos.first());
    else
        ctl->anadirElementos(elementos);
    return true;
}

void DiagramaEditorScreen::_focoTextoTrasFotograma(const QString& elementoId)
{
    QPointer<Propiedades::FocoTextoEditor> foco(_focoTexto);
    QPointer<DiagramaEditorScreen> yo(this);
    // The zero timer fires once control is back in the event loop, after the code that inserted
    // the element has returned. With the page as its context, the timer is dropped if the page is
    // destroyed first.
    QTimer::singleShot(0, this, [foco, yo, elementoId] {
        if (!foco || !yo || !yo->_enVista())
            return;
        // Con otra selección, el campo del panel ya es de otro elemento.
        const EditorDiagramaController* c = yo->controlador();
        // With several elements selected there is no single text field to focus, so this case ends
        // like an empty selection.
        const PunteroElemento sel =
            c && !c->variosSeleccionados() ? Edicion::elementoSeleccionado(c->estado()) : nullptr;
        if (!sel || sel->id() != elementoId)
            return;
        foco->pedir(elementoId);
        // De una vez: si su campo no está a la vista ahora, la petición no se guarda para después.
        if (foco->pendiente())
            foco->cancelar();
    });
}

// ─── Sin selector ──────────────────────────────────────────────────────────────────────────────────

QCoro::Task<> DiagramaEditorScreen::_anadirTexto()
{
    QPointer<EditorDiagramaController> ctl(controlador());
    const PunteroElemento texto = Insercion::texto(InsercionPaginaInterno::tamanoPantalla(ctl));
    // Focus is requested only if the element was really added. With a null controller the text is
    // still built, at the default size, and then discarded.
    if (_anadir(ctl, {texto}))
        _focoTextoTrasFotograma(texto->id());
    co_return;
}

QCoro::Task<> DiagramaEditorScreen::_anadirBoton()
{
    QPointer<EditorDiagramaController> ctl(controlador());
    // The arguments dereference ctl before _anadir can test it, so the check has to be made here.
    // The same holds for the card and the legend, which also read the diagram or the screen.
    if (ctl)
        _anadir(ctl, {Insercion::boton(*ctl->diagrama(), ctl->pantalla().id(),
                                       InsercionPaginaInterno::tamanoPantalla(ctl))});
    co_return;
}

QCoro::Task<> DiagramaEditorScreen::_anadirTarjeta()
{
    QPointer<EditorDiagramaController> ctl(controlador());
    if (!ctl)
        co_return;
    const PunteroElemento tarjeta = Insercion::tarjeta(*ctl->diagrama(), ctl->pantalla().id(),
                                                       InsercionPaginaInterno::tamanoPantalla(ctl));
    if (_anadir(ctl, {tarjeta}))
        _focoTextoTrasFotograma(tarjeta->id());
    co_return;
}

QCoro::Task<> DiagramaEditorScreen::_anadirVencimiento()
{
    QPointer<EditorDiagramaController> ctl(controlador());
    // No check is needed here, because the builder takes just a size and tamanoPantalla and
    // _anadir both cope with a null controller.
    _anadir(ctl, {Insercion::vencimiento(InsercionPaginaInterno::tamanoPantalla(ctl))});
    co_return;
}

QCoro::Task<> DiagramaEditorScreen::_anadirForma(FiguraForma figura)
{
    QPointer<EditorDiagramaController> ctl(controlador());
    _anadir(ctl, {Insercion::forma(figura, InsercionPaginaInterno::tamanoPantalla(ctl))});
    co_return;
}

QCoro::Task<> DiagramaEditorScreen::_anadirLeyenda()
{
    QPointer<EditorDiagramaController> ctl(controlador());
    if (ctl)
        _anadir(ctl, {Insercion::leyenda(ctl->pantalla(), InsercionPaginaInterno::tamanoPantalla(ctl))});
    co_return;
}

// Uno o varios modelos de la galería 3D, en fila y en el orden en que se eligieron: un solo paso.
QCoro::Task<> DiagramaEditorScreen::_anadirModelo3D()
{
    // Both pointers are taken before the wait, because the page or its controller can be destroyed
    // while the gallery is open, and they read as null then. After a co_await the code goes
    // through yo and not through this, which could be dangling. The other operations that wait
    // follow the same pattern.
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    if (!ctl || !_cliente)
        co_return;
    auto galeria = elegirModelos3DBiblioteca(this, true, _cliente.data());
    const std::optional<QList<Modelo3DBiblioteca>> modelos = co_await std::move(galeria);
    // The order matters: yo is tested before it is dereferenced, and the optional before its list
    // is read. Cancelling and accepting with nothing chosen both end here without adding anything.
    if (!yo || !modelos || modelos->isEmpty() || !yo->_sigue(ctl))
        co_return;
    QStringList urls;
    for (const Modelo3DBiblioteca& m : *modelos)
        urls << m.url();
    QList<PunteroElemento> elementos;
    for (const auto& e : Insercion::colocarModelos3D(urls, InsercionPaginaInterno::tamanoPantalla(ctl)))
        elementos.append(e);
    yo->_anadir(ctl, elementos);
}

// Una página de la galería de páginas HTML, en el centro de la pantalla.
QCoro::Task<> DiagramaEditorScreen::_anadirHtml()
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    QPointer<FuentesEditor> fuentes(_fuentes);
    if (!ctl || !fuentes)
        co_return;
    auto galeria = fuentes->_elegirHtml(std::nullopt);
    const std::optional<Propiedades::PaginaHtmlElegida> pagina = co_await std::move(galeria);
    // The sources editor is not tested again, since it is no longer used after the wait.
    if (!yo || !pagina || !yo->_sigue(ctl))
        co_return;
    yo->_anadir(ctl, {Insercion::html(pagina->id, pagina->ruta, pagina->nombre,
                                      InsercionPaginaInterno::tamanoPantalla(ctl))});
}

// ─── Subidas ───────────────────────────────────────────────────────────────────────────────────────

QCoro::Task<> DiagramaEditorScreen::_anadirCarrusel()
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    if (!ctl)
        co_return;
    auto pedida = _subirImagenes();
    const std::optional<QList<ImagenSubida>> subidas = co_await std::move(pedida);
    if (!yo || !subidas || subidas->isEmpty())
        co_return;
    // A controller lost during the upload does no harm here: the size falls back to the default
    // and _anadir then discards the carousel.
    yo->_anadir(ctl, {Insercion::carrusel(*subidas, InsercionPaginaInterno::tamanoPantalla(ctl))});
}

// ─── Selectores del cloud ──────────────────────────────────────────────────────────────────────────

QCoro::Task<> DiagramaEditorScreen::_anadirParametro()
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    QPointer<FuentesEditor> fuentes(_fuentes);
    if (!ctl || !fuentes)
        co_return;
    auto selector = fuentes->_elegirParametros();
    const std::optional<QList<EleccionParametro>> elecciones = co_await std::move(selector);
    // The sources editor is used again below, so it is tested a second time after the wait.
    if (!yo || !fuentes || !elecciones || elecciones->isEmpty() || !yo->_sigue(ctl))
        co_return;
    // Comes after the checks, so a cancelled selector or a change of controller leaves no origins
    // noted.
    fuentes->_apuntarOrigenes(*elecciones);
    QList<PunteroElemento> elementos;
    for (const auto& e :
         Insercion::colocarParametros(*elecciones, InsercionPaginaInterno::tamanoPantalla(ctl)))
        elementos.append(e);
    yo->_anadir(ctl, elementos);
}

QCoro::Task<> DiagramaEditorScreen::_anadirGrafica(FormaGrafica forma)
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    QPointer<FuentesEditor> fuentes(_fuentes);
    if (!ctl || !fuentes)
        co_return;
    auto selector = fuentes->_elegirParametros();
    const std::optional<QList<EleccionParametro>> elecciones = co_await std::move(selector);
    if (!yo || !fuentes || !elecciones || elecciones->isEmpty() || !yo->_sigue(ctl))
        co_return;
    fuentes->_apuntarOrigenes(*elecciones);
    // All the choices go into one chart, unlike _anadirParametro, which places a list of elements:
    // three choices still add a single element here.
    yo->_anadir(ctl, {Insercion::grafica(*elecciones, forma, InsercionPaginaInterno::tamanoPantalla(ctl))});
}

QCoro::Task<> DiagramaEditorScreen::_anadirGraficaCircular()
{
    // Waits for the chart instead of just launching it, so this task ends when the insertion does.
    // _rellenarHueco relies on that to know when it may clear the slot.
    co_await _anadirGrafica(FormaGrafica::circular);
}

QCoro::Task<> DiagramaEditorScreen::_anadirAlarmas()
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    QPointer<FuentesEditor> fuentes(_fuentes);
    if (!ctl || !fuentes)
        co_return;
    auto selector = fuentes->_elegirEquipo();
    const std::optional<EquipoElegido> equipo = co_await std::move(selector);
    if (!yo || !equipo)
        co_return;
    yo->_anadir(ctl, {Insercion::alarmas(*equipo, InsercionPaginaInterno::tamanoPantalla(ctl))});
}

// Both parameters are taken by value, so the coroutine frame owns them during the wait whatever
// happens to the caller's copies. The operations that share this path differ only in the title and
// in the builder.
QCoro::Task<>
DiagramaEditorScreen::_anadirDeEquipo(QString titulo,
                                      std::function<PunteroElemento(const EquipoElegido&, QSizeF)> construir)
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    QPointer<FuentesEditor> fuentes(_fuentes);
    if (!ctl || !fuentes)
        co_return;
    auto selector = fuentes->_elegirEquipo(titulo);
    const std::optional<EquipoElegido> equipo = co_await std::move(selector);
    if (!yo || !equipo)
        co_return;
    const PunteroElemento elemento = construir(*equipo, InsercionPaginaInterno::tamanoPantalla(ctl));
    // The builder may decline the choice with a null pointer. It has to be stopped here, because a
    // list holding one null is not empty and would get past _anadir.
    if (elemento)
        yo->_anadir(ctl, {elemento});
}

QCoro::Task<> DiagramaEditorScreen::_anadirDiagnostico()
{
    co_await _anadirDeEquipo(u"¿Qué equipos diagnostica?"_s, &Insercion::diagnostico);
}

QCoro::Task<> DiagramaEditorScreen::_anadirConexion()
{
    co_await _anadirDeEquipo(u"¿La conexión de qué equipo?"_s, &Insercion::conexion);
}

QCoro::Task<> DiagramaEditorScreen::_anadirAjustes()
{
    // "Todos los equipos" no da elemento: los ajustes son de un equipo.
    co_await _anadirDeEquipo(u"¿Los ajustes de qué equipo?"_s, &Insercion::ajustes);
}

// Unlike a cancelled selector, a failed query does not abandon the insertion: the element is built
// without a location. The builder must therefore accept an empty optional, and it must return an
// element, as no null test follows.
QCoro::Task<> DiagramaEditorScreen::_anadirDeUbicacion(
    std::function<PunteroElemento(const std::optional<UbicacionInstalacion>&, QSizeF)> construir)
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    QPointer<FuentesEditor> fuentes(_fuentes);
    if (!ctl || !fuentes)
        co_return;
    auto consulta = fuentes->_ubicacionInstalacion();
    const ResultadoBackend<std::optional<UbicacionInstalacion>> r = co_await std::move(consulta);
    if (!yo || !yo->_sigue(ctl))
        co_return;
    std::optional<UbicacionInstalacion> ubicacion;
    // An empty location can arise in two ways, from a query that succeeds without having one and
    // from a query that fails. Only the failure is logged.
    if (r.ok())
        ubicacion = r.valor();
    else
        qDebug().noquote() << u"[Diagrama] Sin ubicación de la instalación: "_s + r.error().texto();
    yo->_anadir(ctl, {construir(ubicacion, InsercionPaginaInterno::tamanoPantalla(ctl))});
}

QCoro::Task<> DiagramaEditorScreen::_anadirMapa()
{
    co_await _anadirDeUbicacion(&Insercion::mapa);
}

QCoro::Task<> DiagramaEditorScreen::_anadirTiempo()
{
    co_await _anadirDeUbicacion(&Insercion::tiempo);
}

// ─── Otros selectores del editor ───────────────────────────────────────────────────────────────────

QCoro::Task<> DiagramaEditorScreen::_anadirIcono()
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    if (!ctl)
        co_return;
    auto selector = elegirIcono(this);
    const std::optional<QString> icono = co_await std::move(selector);
    if (!yo || !icono)
        co_return;
    yo->_anadir(ctl, {Insercion::icono(*icono, InsercionPaginaInterno::tamanoPantalla(ctl))});
}

QCoro::Task<> DiagramaEditorScreen::_anadirCalculado()
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    QPointer<FuentesEditor> fuentes(_fuentes);
    // The sources editor is not required here: without it the formula can still be edited, but its
    // variables get no source from fuenteDe.
    if (!ctl)
        co_return;
    std::optional<ParametroCalculado> elegido;
    const QList<ParametroCalculado> calculados = ctl->diagrama()->calculados();
    // With no calculated values yet there is nothing to choose from, so the question is skipped
    // and the editor for a new one opens directly.
    if (!calculados.isEmpty()) {
        auto pregunta = elegirCalculado(this, calculados);
        const std::optional<EleccionCalculado> eleccion = co_await std::move(pregunta);
        if (!yo || !eleccion || !yo->_sigue(ctl))
            co_return;
        // Cancelling has already returned above. An existing value is taken as it is, while the
        // other answer leaves elegido empty and so leads to the editor below.
        if (const auto* c = std::get_if<ParametroCalculado>(&*eleccion))
            elegido = *c;
    }
    if (!elegido) {
        // The lambda holds its own guarded pointer, so the dialog can call it as often as it
        // needs, even after the sources editor is gone.
        ElegirFuenteCalculado fuente = [fuentes] { return InsercionPaginaInterno::fuenteDe(fuentes); };
        auto editor = editarParametroCalculado(this, std::move(fuente), pruebasDelEditor(ctl));
        const std::optional<ParametroCalculado> nuevo = co_await std::move(editor);
        if (!yo || !nuevo || !yo->_sigue(ctl))
            co_return;
        // Dos pasos: guardar el valor y después el elemento.
        ctl->aplicar(Edicion::guardarCalculado(ctl->estado(), *nuevo));
        elegido = *nuevo;
    }
    // Both routes meet here with elegido set, either to a value the diagram already had or to the
    // one just saved.
    yo->_anadir(ctl, {Insercion::calculado(*elegido, InsercionPaginaInterno::tamanoPantalla(ctl))});
}

QCoro::Task<> DiagramaEditorScreen::_anadirContenedor()
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    if (!ctl)
        co_return;
    // Frame, suggested number of slots and ids are all taken from the selection before the dialog
    // opens. The ids used afterwards are these, even if the selection changes meanwhile, whereas
    // the state passed to the command is read afresh.
    const Insercion::ContenedorPropuesto propuesto = Insercion::contenedorAlrededor(
        ctl->estado().seleccionados(), InsercionPaginaInterno::tamanoPantalla(ctl));
    auto dialogo = pedirHuecosContenedor(this, propuesto.huecos, propuesto.marco.rect().size());
    const std::optional<int> huecos = co_await std::move(dialogo);
    if (!yo || !huecos || !yo->_sigue(ctl))
        co_return;
    // Does not go through _anadir, which only adds elements: this command receives the new
    // container together with the ids of the selected ones. That is why _sigue has to be called
    // explicitly above.
    ctl->aplicar(Edicion::crearContenedor(ctl->estado(), Insercion::nuevoContenedor(propuesto.marco, *huecos),
                                          propuesto.ids));
}

// ─── La barra ──────────────────────────────────────────────────────────────────────────────────────

OperacionesInsertar DiagramaEditorScreen::_operacionesInsertar()
{
    // Every callback keeps a guarded pointer, so the bar may hold on to them after the page is
    // destroyed, and calling one then does nothing.
    QPointer<DiagramaEditorScreen> yo(this);
    using P = DiagramaEditorScreen;
    OperacionesInsertar o;
    o.anadirTexto = InsercionPaginaInterno::operacion(yo, &P::_anadirTexto);
    o.anadirImagen = InsercionPaginaInterno::operacion(yo, &P::_anadirImagen);
    o.anadirCarrusel = InsercionPaginaInterno::operacion(yo, &P::_anadirCarrusel);
    o.anadirModelo3D = InsercionPaginaInterno::operacion(yo, &P::_anadirModelo3D);
    o.anadirHtml = InsercionPaginaInterno::operacion(yo, &P::_anadirHtml);
    o.anadirBoton = InsercionPaginaInterno::operacion(yo, &P::_anadirBoton);
    o.anadirTarjeta = InsercionPaginaInterno::operacion(yo, &P::_anadirTarjeta);
    o.anadirParametro = InsercionPaginaInterno::operacion(yo, &P::_anadirParametro);
    // Written out because a pointer to member does not carry default arguments: operacion calls
    // its method with none, and this one would need its shape. Called directly, it uses the line
    // chart.
    o.anadirGrafica = [yo] {
        if (yo)
            yo->_anadirGrafica();
    };
    o.anadirGraficaCircular = InsercionPaginaInterno::operacion(yo, &P::_anadirGraficaCircular);
    o.anadirAlarmas = InsercionPaginaInterno::operacion(yo, &P::_anadirAlarmas);
    o.anadirMapa = InsercionPaginaInterno::operacion(yo, &P::_anadirMapa);
    o.anadirDiagnostico = InsercionPaginaInterno::operacion(yo, &P::_anadirDiagnostico);
    o.anadirConexion = InsercionPaginaInterno::operacion(yo, &P::_anadirConexion);
    o.anadirAjustes = InsercionPaginaInterno::operacion(yo, &P::_anadirAjustes);
    o.anadirTiempo = InsercionPaginaInterno::operacion(yo, &P::_anadirTiempo);
    o.anadirVencimiento = InsercionPaginaInterno::operacion(yo, &P::_anadirVencimiento);
    o.anadirIcono = InsercionPaginaInterno::operacion(yo, &P::_anadirIcono);
    o.anadirCalculado = InsercionPaginaInterno::operacion(yo, &P::_anadirCalculado);
    o.anadirContenedor = InsercionPaginaInterno::operacion(yo, &P::_anadirContenedor);
    o.anadirForma = [yo](FiguraForma figura) {
        if (yo)
            yo->_anadirForma(figura);
    };
    o.anadirLeyenda = InsercionPaginaInterno::operacion(yo, &P::_anadirLeyenda);
    return o;
}

// ─── Huecos ────────────────────────────────────────────────────────────────────────────────────────

QList<OpcionHueco> DiagramaEditorScreen::_opcionesHueco()
{
    QPointer<DiagramaEditorScreen> yo(this);
    using P = DiagramaEditorScreen;
    // Unlike operacion, this hands the task back, because _rellenarHueco has to wait until the
    // insertion has finished.
    const auto con = [yo](QCoro::Task<> (P::*op)()) {
        return [yo, op]() -> QCoro::Task<> {
            // Gives a task that is already complete, so the caller can await the result without a
            // special case. The inner lambda captures nothing, as its closure is a temporary and a
            // coroutine must not depend on its captures.
            if (!yo)
                return []() -> QCoro::Task<> { co_return; }();
            return (yo.data()->*op)();
        };
    };
    // The code is a char16_t, so an icon added here needs a code point that fits in 16 bits, as
    // 0xe9e4 does.
    const auto glifo = [](char16_t codigo, const char16_t* nombre, bool contorno) {
        return IconoElemento{IconoMaterial(codigo), nombre, contorno};
    };
    // The dialog receives the entries in this order. The bar's settings, expiry, shape, legend and
    // container operations have no entry here, so a slot is not offered them.
    return {
        {nombreVisible(TipoElemento::parametro), u"Uno o varios del cloud"_s, glifo(0xe9e4, u"speed", false),
         con(&P::_anadirParametro)},
        {u"Valor calculado"_s, u"Resultado de una fórmula"_s, glifo(0xe24a, u"functions", false),
         con(&P::_anadirCalculado)},
        {nombreVisible(TipoElemento::texto), u"Título o etiqueta"_s, glifo(0xe264, u"title", false),
         con(&P::_anadirTexto)},
        {nombreVisible(TipoElemento::boton), u"Lleva a otra pantalla"_s,
         glifo(0xf1c1, u"smart_button", false), con(&P::_anadirBoton)},
        {nombreVisible(TipoElemento::tarjeta), u"Opción con icono e imagen"_s,
         glifo(0xe595, u"web_stories", true), con(&P::_anadirTarjeta)},
        {nombreVisible(TipoElemento::imagen), u"Imagen, GIF, SVG o vídeo"_s, glifo(0xe3f4, u"image", true),
         con(&P::_anadirImagen)},
        {nombreVisible(TipoElemento::carrusel), u"Imágenes en bucle"_s, glifo(0xe8eb, u"view_carousel", true),
         con(&P::_anadirCarrusel)},
        {nombreVisible(TipoElemento::icono), u"Icono animado"_s, glifo(0xe71c, u"animation", false),
         con(&P::_anadirIcono)},
        {nombreVisible(TipoElemento::alarmas), u"Alarmas de un equipo"_s,
         glifo(0xe7f7, u"notifications_active", true), con(&P::_anadirAlarmas)},
        {nombreVisible(TipoElemento::mapa), u"Pines y ubicaciones"_s, glifo(0xe55b, u"map", true),
         con(&P::_anadirMapa)},
        {nombreVisible(TipoElemento::diagnostico), u"Qué pasa y cómo arreglarlo"_s,
         glifo(0xe1d5, u"health_and_safety", true), con(&P::_anadirDiagnostico)},
        {nombreVisible(TipoElemento::conexion), u"Si llegan los datos del equipo"_s,
         glifo(0xe640, u"network_check", false), con(&P::_anadirConexion)},
        {nombreVisible(TipoElemento::tiempo), u"El tiempo de fuera"_s, glifo(0xe430, u"wb_sunny", true),
         con(&P::_anadirTiempo)},
        {nombreVisible(TipoElemento::grafica), u"Histórico de parámetros"_s,
         glifo(0xe6e1, u"show_chart", false),
         [yo]() -> QCoro::Task<> {
             // Does the work of con by hand, since con takes only methods without parameters and
             // the chart has one with a default value.
             if (!yo)
                 return []() -> QCoro::Task<> { co_return; }();
             return yo->_anadirGrafica();
         }},
        {u"Gráfica circular"_s, u"Arranques u horas por equipo"_s, glifo(0xe917, u"donut_large", false),
         con(&P::_anadirGraficaCircular)},
        {nombreVisible(TipoElemento::modelo3d), u"De la galería de modelos 3D"_s,
         glifo(0xe9fe, u"view_in_ar", false), con(&P::_anadirModelo3D)},
        {nombreVisible(TipoElemento::html), u"De la biblioteca de HTML"_s, glifo(0xe051, u"web", false),
         con(&P::_anadirHtml)},
    };
}

// The container id is taken by value because it is used again after the dialog has closed, when
// the caller's string may be gone.
QCoro::Task<> DiagramaEditorScreen::_rellenarHueco(QString contenedor, int hueco)
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    if (!ctl)
        co_return;
    const QList<OpcionHueco> opciones = _opcionesHueco();
    // Los que se pueden mover: de arriba abajo en el dibujo, sin contenedores, sin desconocidos y sin los
    // que ya están en este contenedor.
    QList<PunteroElemento> movibles;
    // This reference into the controller's screen is used only before the wait. The dialog gets
    // movibles, which holds its own pointers.
    const QList<PunteroElemento>& elementos = ctl->pantalla().elementos();
    for (auto it = elementos.crbegin(); it != elementos.crend(); ++it) {
        const PunteroElemento& e = *it;
        // Un tipo que no se conoce no tiene fila; una tubería nunca ocupa un hueco.
        const FilaTipo* fila = e ? filaTipo(e->clase()) : nullptr;
        if (!fila || !fila->cabeEnHueco || e->clase() == TipoElemento::contenedor)
            continue;
        // Only elements of this same container are left out. One that sits in another container
        // stays in the list and can be moved from there.
        if (e->contenedor() && *e->contenedor() == contenedor)
            continue;
        movibles.append(e);
    }
    // Slots count from 0 inside the code and from 1 in the dialog: slot 4 is shown as 5, while the
    // commands below still receive 4.
    auto dialogo = elegirParaHueco(this, movibles, hueco + 1, opciones);
    const std::optional<EleccionHueco> eleccion = co_await std::move(dialogo);
    if (!yo || !eleccion || !yo->_sigue(ctl))
        co_return;
    if (const auto* elemento = std::get_if<PunteroElemento>(&*eleccion)) {
        // The state is read after the wait, so the move applies to the diagram as it is now. A
        // null element changes nothing, and the operation ends in either case.
        if (*elemento)
            ctl->aplicar(Edicion::ponerEnHueco(ctl->estado(), (*elemento)->id(), contenedor, hueco));
        co_return;
    }
    // With the element case handled above, the answer can only be an option. The reference points
    // into eleccion, which lives in the coroutine frame until the action has ended.
    const OpcionHueco& opcion = std::get<OpcionHueco>(*eleccion);
    if (!opcion.accion)
        co_return;
    // The insert operations take no slot argument, so the target is left in the controller before
    // the action starts, and whatever the action adds goes there.
    ctl->fijarHuecoParaInsertar(RefHueco{contenedor, hueco});
    // Clears the slot on leaving, also when the user cancels the selector. Otherwise a later
    // insertion from the bar would still find this slot set.
    const InsercionPaginaInterno::LimpiarHueco limpiar(ctl);
    auto accion = opcion.accion();
    // The wait keeps limpiar alive until the insertion has finished. Without it the slot would be
    // cleared while the selector was still open, and the element would be added outside the
    // container.
    co_await std::move(accion);
}
