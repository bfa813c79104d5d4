#pragma once

#include "app_export.h"

#include "Diagrama/Almacen/PlantillaDiagrama.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class PlantillasDiagramaRepositorio;

// Las plantillas de los diagramas de la sesión de edición: las últimas listas leídas de plantillas y de
// grupos, al día con el backend a través del repositorio, y qué grupos enseña abiertos el panel. Las listas
// se sustituyen siempre por otras nuevas (quien guardó una la sigue teniendo como estaba). El árbol de
// grupos se deduce de `grupos` en cada pregunta: un grupo cuyo padre ya no está sale arriba del todo.
// Avisa con `cambiado` tras cada cambio, hasta `dispose`.
class APP_EXPORT PlantillasDiagrama : public QObject
{
    Q_OBJECT
public:
    using IdGrupo = std::optional<qint64>;

    explicit PlantillasDiagrama(PlantillasDiagramaRepositorio* repositorio, QObject* padre = nullptr);

    // Nada mientras carga y tras una carga fallida.
    const std::optional<QList<PlantillaDiagrama>>& plantillas() const { return _plantillas; }
    const QList<GrupoPlantillas>& grupos() const { return _grupos; }
    bool error() const { return _error; }
    bool cargando() const { return !_error && !_plantillas; }
    // El repositorio dice que los grupos pueden tener padre.
    bool conSubgrupos() const;

    // Lee a la vez plantillas y grupos; nunca falla (el fallo queda en `error`).
    QCoro::Task<> cargar();
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>> guardar(QString nombre, PunteroElemento elemento,
                                                             IdGrupo grupo);
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>> guardarPantalla(QString nombre,
                                                                     PantallaDiagrama pantalla,
                                                                     std::optional<QString> cloudOrigen,
                                                                     IdGrupo grupo);
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
    guardarConjunto(QString nombre, PantallaDiagrama conjunto, QList<ParametroCalculado> calculados,
                    std::optional<QString> cloudOrigen, IdGrupo grupo);
    QCoro::Task<ResultadoBackend<GrupoPlantillas>> crearGrupo(QString nombre, IdGrupo padreId = std::nullopt);

    // ── El árbol ──
    // Los hijos de `padre`; de ninguno, los de arriba (también los que tienen un padre que no está).
    QList<GrupoPlantillas> hijos(IdGrupo padre) const;
    std::optional<GrupoPlantillas> grupo(IdGrupo id) const;
    // Las plantillas del grupo; de ninguno, las que no tienen grupo.
    QList<PlantillaDiagrama> de(IdGrupo grupo) const;
    // Las del grupo y las de todo lo que cuelga de él; de ninguno, solo las que no tienen grupo.
    int contar(IdGrupo grupo) const;
    QSet<qint64> descendientes(qint64 grupo) const;
    bool puedeMoverGrupo(const GrupoPlantillas& grupo, IdGrupo destino) const;

    // ── Cambios ──
    // Los movimientos se ven antes de que conteste el backend; si falla, vuelve atrás solo lo movido.
    QCoro::Task<ResultadoBackend<Nada>> moverGrupo(GrupoPlantillas grupo, IdGrupo destino);
    QCoro::Task<ResultadoBackend<Nada>> mover(PlantillaDiagrama plantilla, IdGrupo grupo);
    // Hijos directos y plantillas pasan al padre del borrado (o arriba); si falla, vuelve a cargar.
    QCoro::Task<ResultadoBackend<Nada>> borrarGrupo(GrupoPlantillas grupo);
    QCoro::Task<ResultadoBackend<Nada>> renombrarGrupo(GrupoPlantillas grupo, QString nombre);
    QCoro::Task<ResultadoBackend<Nada>> borrar(PlantillaDiagrama plantilla);
    QCoro::Task<ResultadoBackend<Nada>> renombrar(PlantillaDiagrama plantilla, QString nombre);

    // ── Lo que el panel tiene abierto (ninguno: "Sin grupo") ──
    bool abierto(IdGrupo id) const { return _abiertos.contains(id); }
    void abrir(IdGrupo id);
    void alternar(IdGrupo id);

    // Desde aquí no avisa a nadie; una carga que acabe después no toca nada.
    void dispose();
    bool cerrado() const { return _cerrado; }

    // Ordena por el nombre en minúsculas.
    static void ordenar(QList<PlantillaDiagrama>& lista);
    static void ordenar(QList<GrupoPlantillas>& lista);
    // Copias con otro grupo u otro nombre.
    static PlantillaDiagrama conGrupo(const PlantillaDiagrama& p, IdGrupo grupo);
    static PlantillaDiagrama conNombre(const PlantillaDiagrama& p, QString nombre);

signals:
    void cambiado();

private:
    void _avisar();
    QList<PlantillaDiagrama> _lista() const { return _plantillas.value_or(QList<PlantillaDiagrama>{}); }

    QPointer<PlantillasDiagramaRepositorio> _repositorio;
    std::optional<QList<PlantillaDiagrama>> _plantillas;
    QList<GrupoPlantillas> _grupos;
    bool _error = false;
    QList<IdGrupo> _abiertos{IdGrupo{}};
    bool _cerrado = false;
};
