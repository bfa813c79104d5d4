#pragma once

#include "app_export.h"

#include "Diagrama/Contenedores/ControladorHojas.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/HojaContenedor.h"
#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"
#include "Diagrama/Edicion/EstadoEdicion.h"
#include "Diagrama/Edicion/GestosArrastre.h"
#include "Diagrama/Edicion/GestosTuberias.h"
#include "Diagrama/Edicion/ImanLienzo.h"
#include "Diagrama/Edicion/PortapapelesEditor.h"
#include "Diagrama/Edicion/PruebasEditor.h"
#include "Diagrama/Edicion/RejillaEdicion.h"

#include "Plataforma/Toolkit/Notificador.h"

class ElementoContenedor;

namespace Edicion {
struct ResultadoHojas;
} // namespace Edicion

#include <QHash>
#include <QPointF>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Una sesión de edición de un diagrama. El documento es una cadena de instantáneas inmutables: cada
// edición construye un Diagrama nuevo que comparte con el anterior cada pantalla y cada elemento que no
// cambian (solo se copian la lista de la pantalla que cambia y los elementos que sustituye), y deshacer y
// rehacer intercambian instantáneas enteras. No guarda nada: la pantalla del editor guarda `diagrama()`.
// Las ediciones son comandos puros (los `Comandos*.h` de esta carpeta) sobre `estado()`; el controlador
// aplica su resultado, lo apunta en el historial y avisa. Lo que queda aquí es lo que vive entre dos
// ediciones: la selección, la pantalla actual y la hoja que se ve de cada contenedor; el portapapeles, los
// valores de prueba con el catálogo y los gestos de las tuberías y del arrastre son piezas suyas
// (`portapapeles()`, `pruebas()`, `tuberias()`, `arrastre()`), lo que se consulta de la selección y de
// las hojas está en ConsultasEdicion.h, y un cambio de elementos se aplica con
// `Edicion::actualizarElemento` y los suyos (ActualizarElementos.h). Un id que no nombra nada no hace nada.
class APP_EXPORT EditorDiagramaController : public Notificador
{
    Q_OBJECT
public:
    using Instantanea = ::Instantanea;
    using CambioElemento = ::CambioElemento;
    using CambioPantalla = ::CambioPantalla;

    static constexpr int limiteHistorial = 100;
    // Dos ediciones con la misma clave a menos de esto forman un solo paso.
    static constexpr std::chrono::milliseconds ventanaAgrupar{1200};

    // Sin `publicado`, el publicado es el mismo documento (sin cambios por publicar).
    explicit EditorDiagramaController(Instantanea diagrama, Instantanea publicado = nullptr,
                                      QObject* padre = nullptr);
    explicit EditorDiagramaController(const Diagrama& diagrama,
                                      std::optional<Diagrama> publicado = std::nullopt,
                                      QObject* padre = nullptr);

    // --- Estado -------------------------------------------------------------------------------------
    const Instantanea& diagrama() const { return _diagrama; }
    const Instantanea& publicado() const { return _publicado; }
    // Cambios sin publicar: la instantánea actual no es la publicada (por identidad).
    bool hayCambiosSinPublicar() const { return _diagrama != _publicado; }
    const QString& pantallaId() const { return _pantallaId; }
    // La pantalla actual, o la primera.
    const PantallaDiagrama& pantalla() const;
    // Lo que leen los comandos.
    EstadoEdicion estado() const;
    bool puedeDeshacer() const { return !_pilaDeshacer.isEmpty(); }
    bool puedeRehacer() const { return !_pilaRehacer.isEmpty(); }
    qsizetype pasosDeshacer() const { return _pilaDeshacer.size(); }
    qsizetype pasosRehacer() const { return _pilaRehacer.size(); }
    const QStringList& idsSeleccionados() const { return _idsSeleccionados; }
    ControladorHojas& hojas() { return _hojas; }
    const ControladorHojas& hojas() const { return _hojas; }
    const std::optional<RefHueco>& huecoParaInsertar() const { return _huecoParaInsertar; }
    void fijarHuecoParaInsertar(std::optional<RefHueco> hueco) { _huecoParaInsertar = std::move(hueco); }
    // El paso de la cuadrícula compartida (AjustesLienzo), limitado a 5..200; avisa.
    void fijarPasoCuadricula(double paso);

    // --- Comandos -----------------------------------------------------------------------------------
    // Un resultado vacío no hace nada. Con documento nuevo, un paso de deshacer (salvo `registrar` falso
    // aquí o en el resultado); `agrupar` (o, sin él, la clave del resultado) junta pasos seguidos.
    void aplicar(const ResultadoEdicion& resultado, const std::optional<QString>& agrupar = std::nullopt,
                 bool registrar = true);
    // Y la hoja que pasa a mostrarse.
    void aplicar(const Edicion::ResultadoHojas& resultado);
    std::optional<GrupoElementos> aplicar(const Edicion::ResultadoGrupo& resultado);

    // --- Historial ----------------------------------------------------------------------------------
    void deshacer();
    void rehacer();
    // Apunta una vez: los cambios del gesto se aplican después sin apuntar y se deshacen en un paso.
    void iniciarGesto();
    void marcarGuardado();
    void reemplazarDiagrama(const Diagrama& diagrama);
    void reemplazarPantalla(const PantallaDiagrama& pantalla);

    // --- Pantalla actual y hojas --------------------------------------------------------------------
    void irAPantalla(const QString& id);
    void irAElemento(const QString& pantallaId, const QString& elementoId);
    // La hoja de un contenedor que muestra el editor (0 si nunca se eligió).
    int hojaVisible(const QString& contenedor) const { return _hojas.activa(contenedor); }
    // Deja fuera de la selección lo que queda en otra hoja.
    void elegirHoja(const QString& id, int hoja);

    // --- Elementos ----------------------------------------------------------------------------------
    // En el hueco para insertar, si lo hay (se gasta), y si no sueltos; quedan seleccionados.
    void anadirElemento(const PunteroElemento& elemento);
    void anadirElementos(const QList<PunteroElemento>& elementos);

    // --- Selección ----------------------------------------------------------------------------------
    void seleccionar(const std::optional<QString>& id);
    void seleccionarVarios(const QStringList& ids);
    void seleccionarTodo();
    void seleccionarConGrupo(const QString& id);
    void alternarSeleccion(const QString& id);
    bool variosSeleccionados() const { return _idsSeleccionados.size() > 1; }
    bool estaSeleccionado(const QString& id) const { return _idsSeleccionados.contains(id); }

    // --- Piezas de la sesión -------------------------------------------------------------------------
    PortapapelesEditor& portapapeles() { return _portapapeles; }
    const PortapapelesEditor& portapapeles() const { return _portapapeles; }
    PruebasEditor& pruebas() { return _pruebas; }
    const PruebasEditor& pruebas() const { return _pruebas; }
    GestosTuberias& tuberias() { return _tuberias; }
    const GestosTuberias& tuberias() const { return _tuberias; }
    GestosArrastre& arrastre() { return _arrastre; }
    const GestosArrastre& arrastre() const { return _arrastre; }

private:
    // Las piezas aplican lo que cambian, avisan y consultan la rejilla de la pantalla actual.
    friend class GestosArrastre;
    friend class GestosTuberias;
    friend class PortapapelesEditor;
    friend class PruebasEditor;

    void _apuntarHistorial(const std::optional<QString>& agrupar);
    void _corregirReferencias();
    void _seleccionSinNotificar(QStringList ids) { _idsSeleccionados = std::move(ids); }
    // Avisa si quedó algo pendiente y el documento no cambió (su cambio ya avisó).
    void _avisarSiPendiente(const Instantanea& antes);
    // La rejilla de la instantánea actual de la pantalla actual: se hace (o se pone al día) en la
    // primera consulta tras cada cambio y la comparten todas las de esa instantánea.
    const RejillaEdicion& _rejillaActual() const;
    bool _enOtraHoja(const RejillaEdicion& rejilla, int indice) const;

    Instantanea _diagrama;
    Instantanea _publicado;
    QList<Instantanea> _pilaDeshacer;
    QList<Instantanea> _pilaRehacer;
    std::optional<QString> _ultimoAgrupar;
    std::chrono::milliseconds _ultimoApunte{0};
    QString _pantallaId;
    QStringList _idsSeleccionados;
    std::optional<RefHueco> _huecoParaInsertar;
    ControladorHojas _hojas;
    // Un gesto cambió algo que se ve (guías, objetivos, destinos) aunque quizá no el documento.
    bool _avisoPendiente = false;
    mutable std::optional<RejillaEdicion> _rejilla;
    // Después de lo que leen.
    PortapapelesEditor _portapapeles{*this};
    PruebasEditor _pruebas{*this};
    GestosTuberias _tuberias{*this};
    GestosArrastre _arrastre{*this};
};
