#pragma once

#include "app_export.h"

#include "ImagenesEnlaces.h"
#include "Kit/Asistente/PasoAsistente.h"
#include "Main/Compartido/Tarjeta.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/Instalaciones.h"
#include "Main/Notificaciones/AlarmaVelmora.h"
#include "Plataforma/Mapa/Mercator.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

// Estado del asistente de una instalación: lo que tienen sus ocho pasos, los pasos visitados, lo que se
// cargó al abrir y lo que se guarda. No habla con el backend ni dibuja nada: sus reglas (errores de cada
// paso, pasos completos, cobertura que se anticipa, la tarjeta que se guarda) se prueban como tablas.
struct ResultadoEnlace;

class APP_EXPORT EstadoTarjetaForm
{
public:
    using Json = nlohmann::ordered_json;

    // Los pasos, en su orden.
    enum class Paso
    {
        datos,
        ubicacion,
        planificacion,
        enlaces,
        controles,
        accesos,
        avisos,
        resumen
    };
    static constexpr int totalPasos = 8;
    // Los que cuentan para la insignia y el riel: todos menos el resumen.
    static constexpr int pasosContables = 7;

    // Título, subtítulo e icono de un paso; la lista de los ocho, construida una vez.
    static PasoAsistente asistente(Paso paso);
    static const std::vector<PasoAsistente>& pasosAsistente();

    // La cobertura que tendría la instalación con lo que dice el formulario: clave de color y su texto.
    struct Preview
    {
        QString clave;
        QString texto;
        bool operator==(const Preview&) const = default;
    };

    // `editar`: la instalación que se edita o se enseña; nada para una nueva.
    explicit EstadoTarjetaForm(std::optional<Tarjeta> editar = std::nullopt, bool soloLectura = false);

    // ── Lo que editan los pasos ──
    QString nombre;
    QString cliente;
    QString cloud;
    std::optional<QDateTime> puestaEnMarcha;
    std::optional<QDateTime> renovacion;
    std::optional<QDateTime> activacionCloud;
    bool mantenimientoActivado = true;
    bool puestaEnMarchaPendiente = false;
    bool renovacionPendiente = false;
    std::optional<PosicionGeo> ubicacion;
    bool guardando = false;

    // Enlaces de la instalación en su orden (filas de `instalaciones_enlaces`). Sin cargar (una
    // instalación guardada cuya lectura falló), el guardado los deja como están.
    QList<Json> enlaces;
    bool cargandoEnlaces = false;
    bool enlacesCargados = false;
    // Un enlace que se está poniendo en la lista tras cerrar su editor.
    bool subiendoEnlace = false;
    // Las imágenes que los enlaces de la lista llevan aún sin subir (se suben al guardar), por su clave
    // local; y las URLs de las carpetas de los enlaces que usaban los enlaces guardados al cargarlos.
    QHash<QString, ImagenesEnlaces::SubidaPendiente> subidasPendientes;
    QSet<QString> urlsEnlacesCargados;

    // Accesos directos y carpetas: el guardado los escribe solo si se cargaron.
    QList<AccesoDirecto> accesos;
    QSet<QString> accesosIniciales;
    QList<CarpetaEnlaces> todasCarpetas;
    QSet<qint64> carpetasIniciales;
    QSet<qint64> carpetasElegidas;
    bool accesosCargados = false;
    bool cargandoAccesos = false;

    bool hayControlesVisibles = false;
    // Los avisos por correo, uno por clave en el orden en que entraron: los de una nueva cuentan como
    // cargados (no hay nada que leer). El guardado los escribe, todos, solo si se cargaron.
    QList<AvisoCorreo> avisosCorreo;
    bool avisosCargados = false;
    bool cargandoAvisos = false;
    // Las reglas de alarma del producto que vigilan la instalación, en el orden del backend.
    QList<AlarmaVelmora> alarmasVelmora;
    // La clave de la única fila de aviso abierta.
    std::optional<QString> avisoAbierto;
    bool enviandoPrueba = false;
    // Usuarios que pueden recibir correos (`id, nombre, email, imagen`, con correo): leídos una vez.
    std::optional<QList<Json>> usuariosAvisos;

    // Usuarios que pueden recibir un acceso directo (filas de `usuarios` sin los administradores): se
    // leen la primera vez que se piden y sirven mientras el asistente esté abierto.
    std::optional<QList<Json>> usuariosAcceso;

    const std::optional<Tarjeta>& editar() const { return _editar; }
    bool editando() const { return _editar.has_value(); }
    bool soloLectura() const { return _soloLectura; }

    // ── Pasos ──
    Paso paso() const { return _paso; }
    int direccion() const { return _direccion; }
    const QSet<Paso>& visitados() const { return _visitados; }
    // Falso si ya estaba en ese paso. Al resumen, todos quedan visitados.
    bool irA(Paso paso);
    // El paso siguiente o el anterior, si lo hay.
    std::optional<Paso> siguiente() const;
    std::optional<Paso> anterior() const;
    void visitarTodos();

    // ── Validación y avance ──
    static bool esUuidValido(const QString& texto);
    // El error de cada campo, lo enseñe el paso o no.
    std::optional<QString> errorNombre() const;
    std::optional<QString> errorCloud() const;
    QStringList erroresDe(Paso paso) const;
    std::vector<std::pair<Paso, QString>> todosLosErrores() const;
    // Un paso que no es el actual, visitado y con errores.
    bool pasoConError(Paso paso) const;
    bool pasoCompleto(Paso paso) const;
    int pasosCompletos() const;
    std::optional<Preview> estadoPreview() const;

    // ── Planificación ──
    // Una fecha se usa si está puesta y no está pendiente.
    std::optional<QDateTime> puestaUsable() const;
    std::optional<QDateTime> renovacionUsable() const;
    // Fin de la garantía (con la puesta usable) y del mantenimiento (contratado y con la renovación usable),
    // con las cuentas de la tarjeta.
    std::optional<QDateTime> finGarantia() const;
    std::optional<QDateTime> finMantenimiento() const;
    // El primer error del paso de planificación, solo cuando el paso lo enseña: al editar, o en una nueva
    // una vez visitado un paso posterior.
    std::optional<QString> faltaFechaVisible() const;
    // Las carpetas elegidas, en el orden de todas.
    QList<CarpetaEnlaces> carpetas() const;

    // Un vencimiento visto en un instante: días enteros que quedan (truncados y entre 0 y 99.999) o, ya
    // pasado, días enteros desde el fin.
    struct Plazo
    {
        QDateTime fin;
        bool vencido = false;
        qint64 dias = 0;
        // "729 días" (también "1 días"), o "hace 3 días" / "hace 1 día" si venció.
        QString textoDias() const;
    };
    static Plazo plazo(const QDateTime& fin, const QDateTime& ahora);
    // "dd/MM/yyyy" en es_ES; sin fecha, "Seleccionar fecha".
    static QString mostrarFecha(const std::optional<QDateTime>& fecha);

    // ── Enlaces ──
    // Pone los enlaces leídos de la instalación (los de las filas guardadas).
    void ponerEnlacesCargados(QList<Json> filas);
    // El enlace que devuelve su editor, en `indice` (editado) o al final (nuevo): conserva el id y el
    // `activo` del editado; lo que queda por subir se guarda aparte hasta el guardado.
    void ponerEnlace(std::optional<int> indice, const ResultadoEnlace& resultado);
    // Un `activo` que falta cuenta como verdadero.
    static bool enlaceActivo(const Json& enlace);
    void alternarEnlaceActivo(int indice);
    // Mueve el enlace de `de` a `a` (su orden al guardar). Falso si alguno está fuera de la lista.
    bool moverEnlace(int de, int a);
    void quitarEnlace(int indice);

    // ── Carga y guardado ──
    void aplicarAccesos(const AccesosGuardados& guardados);
    // Añade un acceso directo por fila de usuario (con los derechos de partida y su política) y deja la
    // lista por nombre.
    void anadirAccesos(const QList<Json>& filasUsuario);
    // ── Avisos por correo ──
    // Los cargados, cada uno bajo su clave (uno posterior con la misma clave reemplaza al anterior).
    void ponerAvisos(const QList<AvisoCorreo>& cargados);
    // El de esa clave; sin él, uno vacío que se añade al final.
    AvisoCorreo& avisoDe(const QString& tipo, std::optional<qint64> regla = std::nullopt);
    AvisoCorreo* avisoPorClave(const QString& clave);
    // Lo que se prueba: cada aviso con destinatarios y su título, los seis tipos y luego las reglas.
    struct AvisoPrueba
    {
        AvisoCorreo aviso;
        QString titulo;
    };
    QList<AvisoPrueba> avisosParaPrueba() const;
    // Los destinatarios distintos (ids de usuario y direcciones) de esa lista.
    static int destinatariosDistintos(const QList<AvisoPrueba>& lista);
    // El cuerpo de "probar-avisos-correo" para esa lista.
    Json cuerpoPrueba(const QList<AvisoPrueba>& lista) const;
    // Correos enviados y fallidos de su respuesta: 0 y 0 si no es un objeto.
    static std::pair<int, int> cuentasPrueba(const Json& respuesta);
    // El usuario de esa id entre los que pueden recibir correos.
    std::optional<Json> usuarioAviso(const QString& id) const;

    // La instalación tal como se guarda, con "ahora" del reloj del proyecto donde falta una fecha.
    Tarjeta tarjetaAGuardar() const;
    // El guardado entero: la fila, y los enlaces, las carpetas y los accesos que se cargaron.
    Instalaciones::Guardado guardado() const;

private:
    // La tarjeta con las fechas y los indicadores del formulario, para sus cuentas.
    Tarjeta _tarjetaFormulario() const;

    std::optional<Tarjeta> _editar;
    bool _soloLectura;
    Paso _paso = Paso::datos;
    int _direccion = 1;
    QSet<Paso> _visitados{Paso::datos};
};

inline size_t qHash(EstadoTarjetaForm::Paso p, size_t semilla = 0)
{
    return ::qHash(static_cast<int>(p), semilla);
}
