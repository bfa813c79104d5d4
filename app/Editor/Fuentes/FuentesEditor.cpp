#include "FuentesEditor.h"
#include "Diagrama/Edicion/ComandosValores.h"

#include "Editor/Calculado/DialogoCalculado.h"
#include "Editor/Diagnostico/BibliotecaDiagnosticos.h"
#include "Editor/Galeria/DialogoGaleria.h"
#include "Editor/Galeria/FuenteHtml.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Modelo3D/DialogoPuntos3D.h"
#include "Editor/Modelo3D/DialogosModelo3D.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Vivo/Diagnostico/DiagnosticosRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"

#include <QVBoxLayout>

#include <type_traits>

using namespace Qt::StringLiterals;
using SelectorParametros::EleccionParametro;

namespace FuentesEditorIconos {
constexpr IconoMaterial funcion{0xe24a}; // functions
constexpr IconoMaterial anadir{0xe145};  // add
} // namespace FuentesEditorIconos

namespace FuentesEditorInterno {
// El acceso al cloud de la sesión (guardado en ella tras pedirlo una vez).
QCoro::Task<std::optional<AccesoCloud>> accesoDe(QPointer<SesionEdicionDiagrama> sesion)
{
    if (!sesion)
        co_return std::nullopt;
    auto tarea = sesion->acceso();
    std::optional<AccesoCloud> acceso = co_await std::move(tarea);
    co_return acceso;
}
} // namespace FuentesEditorInterno

using FuentesEditorInterno::accesoDe;

const QString FuentesEditor::tituloEquipo = u"¿Alarmas de qué equipo?"_s;

// ─── "Valor calculado" ───────────────────────────────────────────────────────────────────────────

DialogoElegirCalculado::DialogoElegirCalculado(ContextoDialogoEditor d, QList<ParametroCalculado> calculados,
                                               std::shared_ptr<std::optional<EleccionCalculado>> resultado,
                                               QWidget* padre)
    : QWidget(padre)
{
    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);
    for (const ParametroCalculado& c : calculados) {
        auto* entrada = new TarjetaOrigenValor(FuentesEditorIconos::funcion, c.nombre(), c.expresion(), true,
                                               [d, resultado, c] {
                                                   *resultado = EleccionCalculado{c};
                                                   d.cerrar(true);
                                               });
        entrada->setObjectName(u"calculado_"_s + c.id());
        columna->addWidget(entrada);
    }
    auto* nuevo = new Propiedades::BotonContorno(FuentesEditorIconos::anadir, u"Nuevo cálculo"_s);
    nuevo->setObjectName(u"nuevoCalculo"_s);
    nuevo->fijar([d, resultado] {
        *resultado = EleccionCalculado{NuevoCalculo{}};
        d.cerrar(true);
    });
    if (!calculados.isEmpty())
        columna->addSpacing(4);
    columna->addWidget(nuevo);
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
    cancelar->setObjectName(u"cancelarCalculado"_s);
    auto* marco = new MarcoDialogoEditor({.icono = FuentesEditorIconos::funcion,
                                          .titulo = u"Valor calculado"_s,
                                          .subtitulo = u"Elige uno o crea otro"_s,
                                          .contenido = cuerpo,
                                          .acciones = {cancelar},
                                          .anchoMaximo = ancho,
                                          .peligro = false});
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(marco);
}

QCoro::Task<std::optional<EleccionCalculado>> elegirCalculado(QWidget* contexto,
                                                              QList<ParametroCalculado> calculados)
{
    auto resultado = std::make_shared<std::optional<EleccionCalculado>>();
    auto dialogo = mostrarDialogoEditor<bool>(
        contexto, [resultado, calculados = std::move(calculados)](ContextoDialogoEditor d) -> QWidget* {
            return new DialogoElegirCalculado(d, calculados, resultado);
        });
    const std::optional<bool> aceptado = co_await std::move(dialogo);
    if (!aceptado.value_or(false))
        co_return std::nullopt;
    co_return *resultado;
}

ReferenciaParametro referenciaDeEleccion(const EleccionParametro& eleccion)
{
    return ReferenciaParametro::deParametro(eleccion.control.uuid, eleccion.parametro.id,
                                            eleccion.parametro.nombre, eleccion.control.nombre);
}

// ─── Los selectores de la página ─────────────────────────────────────────────────────────────────

FuentesEditor::FuentesEditor(SesionEdicionDiagrama* sesion, ClienteBackend* cliente, qint64 enlaceId,
                             QWidget* pagina, QObject* padre)
    : QObject(padre), _sesion(sesion), _cliente(cliente), _enlaceId(enlaceId), _pagina(pagina)
{}

bool FuentesEditor::sigueAbierta() const
{
    return _pagina && _pagina->isVisible() && _sesion && !_sesion->terminada();
}

namespace FuentesEditorInterno {
// Las preguntas que se dan al panel: sin el editor de fuentes (ya destruido), ninguna respuesta.
template <class T, class... Argumentos>
QCoro::Task<std::optional<T>>
preguntaA(QPointer<FuentesEditor> f, QCoro::Task<std::optional<T>> (FuentesEditor::*pregunta)(Argumentos...),
          std::type_identity_t<Argumentos>... argumentos)
{
    if (!f)
        co_return std::nullopt;
    // La tarea antes de esperarla (GCC 12).
    auto tarea = (f.data()->*pregunta)(std::move(argumentos)...);
    co_return co_await std::move(tarea);
}
QCoro::Task<ResultadoBackend<std::optional<UbicacionInstalacion>>> ubicacionDe(QPointer<FuentesEditor> f)
{
    if (!f)
        co_return std::optional<UbicacionInstalacion>();
    co_return co_await f->_ubicacionInstalacion();
}
// El selector de iconos sobre la página, para un punto de información.
QCoro::Task<std::optional<QString>> iconoSobre(QPointer<QWidget> pagina, std::optional<QString> actual)
{
    if (!pagina)
        co_return std::nullopt;
    auto selector = elegirIcono(pagina, std::move(actual));
    co_return co_await std::move(selector);
}
QCoro::Task<> bibliotecaDe(QPointer<FuentesEditor> f)
{
    if (f)
        co_await f->_abrirBibliotecaDiagnosticos();
}
} // namespace FuentesEditorInterno

void FuentesEditor::completar(AccionesPanelPropiedades& acciones)
{
    using namespace FuentesEditorInterno;
    QPointer<FuentesEditor> yo(this);
    acciones.elegirFuente = [yo] { return preguntaA(yo, &FuentesEditor::_elegirFuente); };
    acciones.elegirFuentes = [yo] { return preguntaA(yo, &FuentesEditor::_elegirFuentes); };
    acciones.elegirParametro = [yo] { return preguntaA(yo, &FuentesEditor::_elegirParametro); };
    acciones.elegirEquipo = [yo] { return preguntaA(yo, &FuentesEditor::_elegirEquipo, tituloEquipo); };
    acciones.ubicacionInstalacion = [yo] { return ubicacionDe(yo); };
    acciones.elegirModelo3D = [yo] { return preguntaA(yo, &FuentesEditor::_elegirModelo3D); };
    acciones.elegirVistaInicial3D = [yo](Elemento3D modelo) {
        return preguntaA(yo, &FuentesEditor::_elegirVistaInicial3D, std::move(modelo));
    };
    acciones.elegirHtml = [yo](std::optional<QString> actual) {
        return preguntaA(yo, &FuentesEditor::_elegirHtml, std::move(actual));
    };
    acciones.elegirEntradaRecorrido = [yo](Elemento3D modelo) {
        return preguntaA(yo, &FuentesEditor::_elegirEntradaRecorrido, std::move(modelo));
    };
    acciones.editarParadasRecorrido = [yo](Elemento3D modelo) {
        return preguntaA(yo, &FuentesEditor::_editarParadasRecorrido, std::move(modelo));
    };
    acciones.editarPuntosModelo3D = [yo](Elemento3D modelo, Propiedades::TextoPrueba3D textoPrueba) {
        return preguntaA(yo, &FuentesEditor::_editarPuntosModelo3D, std::move(modelo),
                         std::move(textoPrueba));
    };
    acciones.elegirPieza3D = [yo](QString url) {
        return preguntaA(yo, &FuentesEditor::_elegirPieza3D, std::move(url));
    };
    acciones.editarVistas3D = [yo](Elemento3D modelo) {
        return preguntaA(yo, &FuentesEditor::_editarVistas3D, std::move(modelo));
    };
    acciones.abrirBibliotecaDiagnosticos = [yo] { return bibliotecaDe(yo); };
}

namespace FuentesEditorInterno {
// Las instalaciones con cloud que dejan ver al usuario las reglas de sus filas: sin filtro propio.
QCoro::Task<ResultadoBackend<QList<InstalacionConCloud>>> instalacionesDe(QPointer<DiagramaRepositorio> repo)
{
    if (!repo)
        co_return ErrorBackend::deRed(u"El editor se cerró"_s);
    co_return co_await repo->instalacionesConCloud();
}
} // namespace FuentesEditorInterno

SelectorParametros::CargadorInstalaciones FuentesEditor::_otrasInstalaciones() const
{
    QPointer<DiagramaRepositorio> repo(_sesion ? _sesion->repo() : nullptr);
    return [repo] { return FuentesEditorInterno::instalacionesDe(repo); };
}

QCoro::Task<std::optional<EleccionParametro>> FuentesEditor::_elegirParametro()
{
    QPointer<FuentesEditor> yo(this);
    if (!_sesion)
        co_return std::nullopt;
    const std::optional<AccesoCloud> acceso = co_await accesoDe(_sesion);
    if (!yo || !acceso || !sigueAbierta())
        co_return std::nullopt;
    // La tarea antes de esperarla: los argumentos de una corrutina dentro de `co_await` no siempre llegan
    // enteros con GCC 12.
    auto selector = SelectorParametros::mostrarSelectorParametro(
        _pagina, acceso->cloudUuid, acceso->token, {.otrasInstalaciones = _otrasInstalaciones()});
    std::optional<EleccionParametro> eleccion = co_await std::move(selector);
    if (!yo || !eleccion || !sigueAbierta())
        co_return std::nullopt;
    _apuntarOrigenes({*eleccion});
    co_return eleccion;
}

QCoro::Task<std::optional<QList<ReferenciaParametro>>> FuentesEditor::_elegirFuentes()
{
    QPointer<FuentesEditor> yo(this);
    if (!_sesion)
        co_return std::nullopt;
    const std::optional<AccesoCloud> acceso = co_await accesoDe(_sesion);
    if (!yo || !acceso || !sigueAbierta())
        co_return std::nullopt;
    auto selector = SelectorParametros::mostrarSelectorParametros(_pagina, acceso->cloudUuid,
                                                                  _otrasInstalaciones(), acceso->token);
    const std::optional<QList<EleccionParametro>> elecciones = co_await std::move(selector);
    if (!yo || !elecciones || !sigueAbierta())
        co_return std::nullopt;
    _apuntarOrigenes(*elecciones);
    QList<ReferenciaParametro> referencias;
    referencias.reserve(elecciones->size());
    for (const EleccionParametro& e : *elecciones)
        referencias.append(referenciaDeEleccion(e));
    co_return referencias;
}

QCoro::Task<std::optional<ReferenciaParametro>> FuentesEditor::_elegirFuente()
{
    QPointer<FuentesEditor> yo(this);
    EditorDiagramaController* controlador = _sesion ? _sesion->controlador() : nullptr;
    if (!controlador || !sigueAbierta())
        co_return std::nullopt;
    const QList<ParametroCalculado> calculados = controlador->diagrama()->calculados();
    if (!calculados.isEmpty()) {
        auto pregunta = elegirOrigenValor(_pagina, calculados);
        const std::optional<OrigenValor> origen = co_await std::move(pregunta);
        if (!yo || !origen || !sigueAbierta())
            co_return std::nullopt;
        if (const auto* calculado = std::get_if<OrigenCalculado>(&*origen))
            co_return calculado->calculado.referencia();
    }
    const std::optional<EleccionParametro> eleccion = co_await _elegirParametro();
    if (!yo || !eleccion)
        co_return std::nullopt;
    co_return referenciaDeEleccion(*eleccion);
}

QCoro::Task<std::optional<QList<EleccionParametro>>> FuentesEditor::_elegirParametros()
{
    QPointer<FuentesEditor> yo(this);
    if (!_sesion)
        co_return std::nullopt;
    const std::optional<AccesoCloud> acceso = co_await accesoDe(_sesion);
    if (!yo || !acceso || !sigueAbierta())
        co_return std::nullopt;
    auto selector = SelectorParametros::mostrarSelectorParametros(_pagina, acceso->cloudUuid,
                                                                  _otrasInstalaciones(), acceso->token);
    std::optional<QList<EleccionParametro>> elecciones = co_await std::move(selector);
    if (!yo || !elecciones || !sigueAbierta())
        co_return std::nullopt;
    co_return elecciones;
}

QCoro::Task<std::optional<EquipoElegido>> FuentesEditor::_elegirEquipo(QString titulo)
{
    QPointer<FuentesEditor> yo(this);
    if (!_sesion)
        co_return std::nullopt;
    const std::optional<AccesoCloud> acceso = co_await accesoDe(_sesion);
    if (!yo || !acceso || !sigueAbierta())
        co_return std::nullopt;
    auto selector = elegirEquipo(_pagina, acceso->cloudUuid, titulo, acceso->token);
    std::optional<EquipoElegido> equipo = co_await std::move(selector);
    if (!yo || !sigueAbierta())
        co_return std::nullopt;
    co_return equipo;
}

QCoro::Task<std::optional<QString>> FuentesEditor::_elegirModelo3D()
{
    QPointer<FuentesEditor> yo(this);
    if (!_cliente || !_pagina)
        co_return std::nullopt;
    // La tarea antes de esperarla (GCC 12).
    auto galeria = elegirModelos3DBiblioteca(_pagina, false, _cliente);
    const std::optional<QList<Modelo3DBiblioteca>> modelos = co_await std::move(galeria);
    if (!yo || !modelos || modelos->isEmpty() || !sigueAbierta())
        co_return std::nullopt;
    co_return modelos->first().url();
}

QCoro::Task<std::optional<Propiedades::PaginaHtmlElegida>>
FuentesEditor::_elegirHtml(std::optional<QString> actual)
{
    QPointer<FuentesEditor> yo(this);
    if (!_cliente || !_pagina)
        co_return std::nullopt;
    // La tarea antes de esperarla (GCC 12).
    auto galeria = elegirDeGaleria(_pagina, FuenteHtml::crear(_cliente), std::move(actual));
    const std::optional<QList<ElementoGaleriaPtr>> elegidas = co_await std::move(galeria);
    if (!yo || !elegidas || elegidas->isEmpty() || !sigueAbierta())
        co_return std::nullopt;
    const auto* pagina = dynamic_cast<const HtmlBiblioteca*>(elegidas->first().get());
    if (!pagina)
        co_return std::nullopt;
    co_return Propiedades::PaginaHtmlElegida{pagina->id(), pagina->nombre(), pagina->ruta()};
}

template <class T>
QCoro::Task<std::optional<T>>
FuentesEditor::_sobreLaPagina(std::function<QCoro::Task<std::optional<T>>(QWidget*)> abrir)
{
    QPointer<FuentesEditor> yo(this);
    if (!_pagina)
        co_return std::nullopt;
    // La tarea antes de esperarla (GCC 12).
    auto dialogo = abrir(_pagina.data());
    const std::optional<T> respuesta = co_await std::move(dialogo);
    if (!yo || !sigueAbierta())
        co_return std::nullopt;
    co_return respuesta;
}

QCoro::Task<std::optional<VistaCamara>> FuentesEditor::_elegirVistaInicial3D(Elemento3D modelo)
{
    return _sobreLaPagina<VistaCamara>([modelo = std::move(modelo)](QWidget* pagina) mutable {
        return elegirVistaInicial3D(pagina, std::move(modelo));
    });
}

QCoro::Task<std::optional<EntradaRecorrido>> FuentesEditor::_elegirEntradaRecorrido(Elemento3D modelo)
{
    return _sobreLaPagina<EntradaRecorrido>([modelo = std::move(modelo)](QWidget* pagina) mutable {
        return elegirEntradaRecorrido(pagina, std::move(modelo));
    });
}

QCoro::Task<std::optional<QList<ParadaRecorrido>>> FuentesEditor::_editarParadasRecorrido(Elemento3D modelo)
{
    return _sobreLaPagina<QList<ParadaRecorrido>>([modelo = std::move(modelo)](QWidget* pagina) mutable {
        return editarParadasRecorrido(pagina, std::move(modelo));
    });
}

QCoro::Task<std::optional<QList<PuntoModelo3D>>>
FuentesEditor::_editarPuntosModelo3D(Elemento3D modelo, Propiedades::TextoPrueba3D textoPrueba)
{
    using namespace FuentesEditorInterno;
    QPointer<FuentesEditor> yo(this);
    return _sobreLaPagina<QList<PuntoModelo3D>>(
        [yo, modelo = std::move(modelo), textoPrueba = std::move(textoPrueba)](QWidget* pagina) mutable {
            QPointer<QWidget> sobre(pagina);
            return editarPuntosModelo3D(
                pagina, [yo] { return preguntaA(yo, &FuentesEditor::_elegirFuente); }, std::move(modelo),
                std::move(textoPrueba),
                [sobre](std::optional<QString> actual) { return iconoSobre(sobre, std::move(actual)); });
        });
}

QCoro::Task<std::optional<QString>> FuentesEditor::_elegirPieza3D(QString url)
{
    return _sobreLaPagina<QString>(
        [url = std::move(url)](QWidget* pagina) mutable { return elegirPieza3D(pagina, std::move(url)); });
}

QCoro::Task<std::optional<VistasEditadas3D>> FuentesEditor::_editarVistas3D(Elemento3D modelo)
{
    return _sobreLaPagina<VistasEditadas3D>([modelo = std::move(modelo)](QWidget* pagina) mutable {
        return editarVistas3D(pagina, std::move(modelo));
    });
}

QCoro::Task<ResultadoBackend<std::optional<UbicacionInstalacion>>> FuentesEditor::_ubicacionInstalacion()
{
    QPointer<FuentesEditor> yo(this);
    if (!_sesion)
        co_return std::optional<UbicacionInstalacion>();
    auto consulta = _sesion->repo()->ubicacionDeEnlace(_enlaceId);
    ResultadoBackend<std::optional<UbicacionInstalacion>> r = co_await std::move(consulta);
    if (!yo || !sigueAbierta())
        co_return std::optional<UbicacionInstalacion>();
    co_return r;
}

QCoro::Task<> FuentesEditor::_abrirBibliotecaDiagnosticos()
{
    QPointer<FuentesEditor> yo(this);
    if (!_sesion)
        co_return;
    const std::optional<AccesoCloud> acceso = co_await accesoDe(_sesion);
    if (!yo || !acceso || !sigueAbierta())
        co_return;
    auto* repositorio = new DiagnosticosRepositorio(_cliente, this);
    QPointer<DiagnosticosRepositorio> vivo(repositorio);
    auto biblioteca = abrirBibliotecaDiagnosticos(_pagina, acceso->cloudUuid, acceso->token, repositorio);
    co_await std::move(biblioteca);
    if (vivo)
        vivo->deleteLater();
}

void FuentesEditor::_apuntarOrigenes(const QList<EleccionParametro>& elecciones)
{
    EditorDiagramaController* controlador = _sesion ? _sesion->controlador() : nullptr;
    if (!controlador)
        return;
    for (const EleccionParametro& e : elecciones)
        if (e.origen)
            controlador->aplicar(
                Edicion::apuntarControlAjeno(controlador->estado(), e.control.uuid,
                                             ControlAjeno(e.origen->cloud, e.origen->id, e.origen->nombre)));
}
