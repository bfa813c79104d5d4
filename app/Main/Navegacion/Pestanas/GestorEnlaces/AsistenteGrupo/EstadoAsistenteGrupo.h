#pragma once

#include "app_export.h"

#include "Dravium/SeveridadAlarma.h"
#include "ImagenesGrupo.h"
#include "Kit/Asistente/PasoAsistente.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// Pasos del asistente de grupos de enlaces, en su orden.
enum class PasoGrupo
{
    datos,
    enlaces,
    usuarios,
    resumen
};

inline size_t qHash(PasoGrupo p, size_t semilla = 0)
{
    return ::qHash(static_cast<int>(p), semilla);
}

namespace PasosGrupo {
inline constexpr int total = 4;
APP_EXPORT PasoAsistente asistente(PasoGrupo paso);
// Los cuatro pasos como `PasoAsistente`, construidos una vez.
APP_EXPORT const std::vector<PasoAsistente>& lista();
} // namespace PasosGrupo

// Los seis indicadores de una fila de `usuario_instalacion_permisos`, en su orden.
struct IndicadoresPermiso
{
    static constexpr std::array<const char*, 6> nombres = {"ver_alarmas",         "ver_controles",
                                                           "modificar_controles", "ver_actividad",
                                                           "ocultar_instalacion", "acceso_directo"};
    std::array<bool, 6> valores{};

    bool valor(const QString& nombre) const;
    void poner(const QString& nombre, bool valor);
    bool alguno() const;
};

// Estado del asistente de un grupo: lo que eligen los pasos, los pasos visitados, los permisos y
// límites cargados por usuario, y lo que se guarda. No habla con el backend ni dibuja nada.
class APP_EXPORT EstadoAsistenteGrupo
{
public:
    using Json = nlohmann::ordered_json;
    using PermisosUsuario = QHash<QString, IndicadoresPermiso>;

    // `editar`: la fila del grupo a editar; nada para uno nuevo.
    explicit EstadoAsistenteGrupo(std::optional<Json> editar = std::nullopt);

    // ── Entradas ──
    QString titulo;
    QString descripcion;
    QString filtroEnlaces;
    bool activo = true;
    bool cargando = true;
    bool guardando = false;
    // La carga de un grupo existente falló: el guardado no toca sus enlaces ni sus miembros.
    bool cargaFallida = false;
    std::optional<ImagenesGrupo::ImagenProcesada> imagenNueva;
    std::optional<QString> imagenUrl;
    bool imagenQuitada = false;

    QList<Json> enlacesDisponibles;
    QHash<qint64, QString> indiceEnlaces;
    QList<qint64> enlacesSeleccionados;
    QList<Json> usuariosDisponibles;
    QStringList usuariosSeleccionados;
    QSet<QString> usuariosOriginales;
    QSet<QString> usuariosExpandidos;
    QSet<QString> cargandoPermisos;
    // Por usuario, en el orden en que acabaron sus cargas.
    QStringList ordenPermisos;
    QHash<QString, PermisosUsuario> permisosPorUsuario;
    // Instalaciones que cubrió la carga de cada usuario.
    QHash<QString, QSet<QString>> instalacionesCargadas;
    QHash<QString, std::optional<QSet<SeveridadAlarma>>> severidadesPorUsuario;
    QHash<QString, std::optional<int>> diasAlarmasPorUsuario;
    QHash<QString, std::optional<int>> minutosGraficasPorUsuario;

    const std::optional<Json>& editar() const { return _editar; }
    bool editando() const { return _editar.has_value(); }
    std::optional<qint64> idGrupo() const;
    std::optional<QString> imagenUrlOriginal() const;
    bool tienePortada() const;

    // ── Pasos ──
    PasoGrupo pasoActual() const { return _pasoActual; }
    int direccion() const { return _direccion; }
    const QSet<PasoGrupo>& pasosVisitados() const { return _pasosVisitados; }
    // Falso si ya estaba en ese paso.
    bool irA(PasoGrupo paso);
    bool siguiente();
    bool anterior();

    QStringList erroresDe(PasoGrupo paso) const;
    std::vector<std::pair<PasoGrupo, QString>> todosLosErrores() const;
    bool pasoCompleto(PasoGrupo paso) const;
    int pasosCompletos() const;
    bool pasoConError(PasoGrupo paso) const;
    // El error del campo del nombre: solo tras visitar `enlaces` o `resumen`.
    std::optional<QString> errorNombre() const;

    // ── Enlaces y usuarios ──
    void aplicarCarga(QList<Json> enlaces, QList<Json> usuarios, QList<qint64> seleccionados,
                      QStringList miembros);
    // Índice de búsqueda de un enlace: título, instalación y cliente, normalizados.
    static QString textoBusquedaEnlace(const Json& enlace);
    std::optional<Json> enlace(qint64 id) const;
    QList<Json> enlacesFiltrados() const;
    void alternarEnlace(qint64 id);
    // Instalaciones de los enlaces elegidos que están cargados: id (texto) y nombre, sin repetir.
    std::vector<std::pair<QString, QString>> instalacionesDelGrupo() const;
    // Filas de usuarios elegidos, en el orden de los cargados.
    QList<Json> usuariosElegidos() const;
    QList<Json> candidatosPicker() const;
    void anadirUsuario(const QString& id);
    void quitarUsuario(const QString& id);

    // ── Permisos ──
    bool permisosCargados(const QString& usuario) const { return permisosPorUsuario.contains(usuario); }
    // Instalaciones del grupo que la carga del usuario aún no cubre.
    QList<qint64> instalacionesSinCargar(const QString& usuario) const;
    // Guarda una carga: filas de permisos y la fila del usuario con sus tres límites. Una carga que
    // completa otra anterior solo añade las instalaciones que no tenía.
    void aplicarPermisos(const QString& usuario, const QList<qint64>& cubiertas, const QList<Json>& filas,
                         const std::optional<Json>& limites);
    IndicadoresPermiso indicadores(const QString& usuario, const QString& instalacion) const;
    // Sin permisos cargados no cambia nada.
    bool alternarPermiso(const QString& usuario, const QString& instalacion, const QString& nombre,
                         bool valor);

    // ── Guardado ──
    // Parámetros de la función que guarda el grupo, con la portada `url` ya resuelta.
    Json parametrosGuardado(const QString& clave, const std::optional<QString>& url) const;
    // Portada que se guarda si no hay imagen nueva que subir.
    std::optional<QString> portadaSinSubir() const;

    static QString nombreUsuario(const Json& usuario);

private:
    std::optional<Json> _editar;
    PasoGrupo _pasoActual = PasoGrupo::datos;
    int _direccion = 1;
    QSet<PasoGrupo> _pasosVisitados{PasoGrupo::datos};
};
