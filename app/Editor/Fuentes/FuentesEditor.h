#pragma once

// Los selectores de valores vivos y de equipos de la página del editor: cada pregunta del panel, de las
// inserciones y del editor de calculados ("¿qué parámetro?", "¿qué valores?", "¿qué equipo?"…) abre los
// selectores en su orden, convierte lo elegido en los tipos del documento y apunta en él los equipos que
// vienen de otra instalación. No guarda nada entre llamadas: el acceso al cloud lo guarda la sesión.

#include "app_export.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ParametroCalculado.h"
#include "Diagrama/Documento/VistaCamara.h"
#include "Editor/Pantallas/SelectorEquipo.h"
#include "Editor/Propiedades/ElegirFuente.h"
#include "Editor/Selectores/EstadoSelectorParametro.h"
#include "Kit/Dialogos/DialogoEditor.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class ClienteBackend;
class SesionEdicionDiagrama;
struct AccionesPanelPropiedades;

// "Nuevo cálculo" en el diálogo de los calculados.
struct NuevoCalculo
{
    bool operator==(const NuevoCalculo&) const = default;
};
using EleccionCalculado = std::variant<ParametroCalculado, NuevoCalculo>;

// "Valor calculado": los calculados del documento en su orden (nombre y fórmula) y "Nuevo cálculo". Un
// toque en uno cierra con él; "Nuevo cálculo", con `NuevoCalculo`; "Cancelar" o descartarlo, con nada.
class APP_EXPORT DialogoElegirCalculado : public QWidget
{
    Q_OBJECT
public:
    static constexpr double ancho = 400;

    DialogoElegirCalculado(ContextoDialogoEditor contexto, QList<ParametroCalculado> calculados,
                           std::shared_ptr<std::optional<EleccionCalculado>> resultado,
                           QWidget* padre = nullptr);
};

APP_EXPORT QCoro::Task<std::optional<EleccionCalculado>>
elegirCalculado(QWidget* contexto, QList<ParametroCalculado> calculados);

// La referencia del documento para un parámetro elegido: uuid y nombre del equipo, id y nombre del parámetro.
APP_EXPORT ReferenciaParametro referenciaDeEleccion(const SelectorParametros::EleccionParametro& eleccion);

class APP_EXPORT FuentesEditor : public QObject
{
    Q_OBJECT
public:
    static const QString tituloEquipo;

    // `pagina`: la página del editor, contexto de los diálogos; tras cada espera, si ya no se ve (o la
    // sesión terminó), lo que llegue se tira.
    FuentesEditor(SesionEdicionDiagrama* sesion, ClienteBackend* cliente, qint64 enlaceId, QWidget* pagina,
                  QObject* padre = nullptr);

    // Pone en `acciones` los selectores que tiene el panel.
    void completar(AccionesPanelPropiedades& acciones);

    // Un parámetro de un equipo (de esta instalación o de otra con cloud); nada si no hay acceso o se
    // cancela.
    QCoro::Task<std::optional<SelectorParametros::EleccionParametro>> _elegirParametro();
    // Varios parámetros, en el orden del selector; la lista vacía si se aceptó sin ninguno.
    QCoro::Task<std::optional<QList<ReferenciaParametro>>> _elegirFuentes();
    // Una fuente: con calculados en el documento, antes la pregunta del origen; sin ellos, el parámetro.
    QCoro::Task<std::optional<ReferenciaParametro>> _elegirFuente();
    // Varios parámetros con su equipo y su instalación de origen, en el orden del selector, sin apuntar aún
    // los orígenes; la lista vacía si se aceptó sin ninguno; nada si no hay acceso o se cierra.
    QCoro::Task<std::optional<QList<SelectorParametros::EleccionParametro>>> _elegirParametros();
    // Un equipo de la instalación (o "Todos los equipos"), bajo ese título.
    QCoro::Task<std::optional<EquipoElegido>> _elegirEquipo(QString titulo = tituloEquipo);
    // La URL del modelo elegido en la galería de modelos 3D; nada si se cierra sin elegir.
    QCoro::Task<std::optional<QString>> _elegirModelo3D();
    // La vista inicial de un modelo 3D elegida en su diálogo sobre la página; nada si se cierra sin elegir.
    QCoro::Task<std::optional<VistaCamara>> _elegirVistaInicial3D(Elemento3D modelo);
    // La página elegida en la galería de páginas HTML, con la de ahora (su id) marcada; nada si se cierra
    // sin elegir.
    QCoro::Task<std::optional<Propiedades::PaginaHtmlElegida>> _elegirHtml(std::optional<QString> actual);
    // La entrada y las paradas del recorrido de un modelo, en sus diálogos sobre la página.
    QCoro::Task<std::optional<EntradaRecorrido>> _elegirEntradaRecorrido(Elemento3D modelo);
    QCoro::Task<std::optional<QList<ParadaRecorrido>>> _editarParadasRecorrido(Elemento3D modelo);
    // Los puntos de información (con el selector de fuentes y el de iconos de la página), una pieza y las
    // vistas de cámara de un modelo, en sus diálogos.
    QCoro::Task<std::optional<QList<PuntoModelo3D>>>
    _editarPuntosModelo3D(Elemento3D modelo, Propiedades::TextoPrueba3D textoPrueba);
    QCoro::Task<std::optional<QString>> _elegirPieza3D(QString url);
    QCoro::Task<std::optional<VistasEditadas3D>> _editarVistas3D(Elemento3D modelo);
    // La ubicación de la instalación del enlace; el fallo de la consulta llega tal cual.
    QCoro::Task<ResultadoBackend<std::optional<UbicacionInstalacion>>> _ubicacionInstalacion();
    // La biblioteca de reglas de diagnóstico con el cloud de la instalación; acaba al cerrarla.
    QCoro::Task<> _abrirBibliotecaDiagnosticos();
    // Apunta en el documento los equipos de otra instalación de esas elecciones (sin paso de deshacer).
    void _apuntarOrigenes(const QList<SelectorParametros::EleccionParametro>& elecciones);

    // La página sigue abierta: lo que llega de una espera aún sirve.
    bool sigueAbierta() const;

private:
    SelectorParametros::CargadorInstalaciones _otrasInstalaciones() const;
    // Un diálogo sobre la página: lo que contesta el que abre `abrir` con ella; nada sin página o si al
    // contestar ya no sigue abierta.
    template <class T>
    QCoro::Task<std::optional<T>>
    _sobreLaPagina(std::function<QCoro::Task<std::optional<T>>(QWidget*)> abrir);

    QPointer<SesionEdicionDiagrama> _sesion;
    QPointer<ClienteBackend> _cliente;
    qint64 _enlaceId;
    QPointer<QWidget> _pagina;
};
