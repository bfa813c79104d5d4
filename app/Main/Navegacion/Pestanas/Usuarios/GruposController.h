#pragma once

#include "app_export.h"

#include "GruposRepositorio.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

// Estado de la lista de grupos: los grupos con su número de miembros y si carga. Una lectura adelantada
// por otra más nueva no cambia nada; una que falla deja la lista de antes.
class APP_EXPORT GruposController : public QObject
{
    Q_OBJECT
public:
    using Fila = nlohmann::ordered_json;

    explicit GruposController(GruposRepositorio* repositorio, QObject* padre = nullptr);
    GruposRepositorio* repositorio() const { return _repositorio; }
    const QList<Fila>& grupos() const { return _grupos; }
    bool cargando() const { return _cargando; }
    // El texto del fallo de la última carga, si falló.
    const std::optional<QString>& errorCarga() const { return _errorCarga; }

    QCoro::Task<> cargar();
    QCoro::Task<ResultadoBackend<Nada>> eliminar(QString id);

signals:
    void cambiado();

private:
    QPointer<GruposRepositorio> _repositorio;
    QList<Fila> _grupos;
    bool _cargando = true;
    std::optional<QString> _errorCarga;
    int _generacion = 0;
};

// Estado del panel de un grupo: sus datos del backend, si carga o guarda, y las escrituras de los derechos
// sobre carpetas raíz y de los formularios. Las de una misma carpeta o formulario van de una en una con lo
// que se ve en ese momento, así que queda guardado el último cambio; si una falla, se vuelve a lo guardado.
class APP_EXPORT GrupoDetalleController : public QObject
{
    Q_OBJECT
public:
    using Fila = nlohmann::ordered_json;
    using Derecho = DatosPanelGrupo::Derecho;

    // `grupo`: la fila del grupo (sin id, uno por crear).
    GrupoDetalleController(GruposRepositorio* repositorio, Fila grupo, QObject* padre = nullptr);

    GruposRepositorio* repositorio() const { return _repositorio; }
    // El id en texto; vacío para un grupo por crear.
    const QString& grupoId() const { return _grupoId; }
    bool nuevo() const { return _grupoId.isEmpty(); }
    const Fila& grupo() const { return _grupo; }
    bool cargando() const { return _cargando; }
    bool guardando() const { return _guardando; }
    const QList<Fila>& miembros() const { return _datos.miembros; }
    const QList<Fila>& usuarios() const { return _datos.usuarios; }
    const QList<Fila>& carpetas() const { return _datos.carpetas; }
    Derecho permiso(const QString& carpetaId) const { return _datos.permisos.value(carpetaId); }
    const QList<Fila>& formularios() const { return _datos.formularios; }
    const QSet<QString>& restringidos() const { return _datos.restringidos; }
    // Los usuarios que aún no son miembros, en el orden de la lista de todos.
    QList<Fila> candidatos() const;
    bool escribiendo() const
    {
        return _trabajando || !_colaCarpetas.isEmpty() || !_colaFormularios.isEmpty();
    }

    QCoro::Task<> cargar();
    // Guarda nombre y descripción; true si se guardó (un grupo nuevo queda creado).
    QCoro::Task<bool> guardar(QString nombre, QString descripcion);
    void cambiarPermisoCarpeta(const QString& carpetaId, const QString& clave, bool valor);
    void togglePermisoFormulario(const QString& formularioId, bool valor);
    QCoro::Task<> agregarMiembro(Fila usuario);
    QCoro::Task<> quitarMiembro(Fila usuario);

signals:
    void cambiado();
    // tipo: 0 éxito, 1 error, 2 aviso.
    void mensaje(const QString& texto, int tipo);

private:
    QCoro::Task<> _escribirCola();

    QPointer<GruposRepositorio> _repositorio;
    Fila _grupo;
    QString _grupoId;
    DatosPanelGrupo _datos;
    QHash<QString, Derecho> _permisosGuardados;
    QSet<QString> _restringidosGuardados;
    QList<QString> _colaCarpetas;
    QList<QString> _colaFormularios;
    bool _trabajando = false;
    bool _cargando = true;
    bool _guardando = false;
};
