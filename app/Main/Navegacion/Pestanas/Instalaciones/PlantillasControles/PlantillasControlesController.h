#pragma once

#include "app_export.h"

#include "SeccionesPlantillas.h"

#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillaControles.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillasControlesRepositorio.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

// El estado de la pantalla de las plantillas de controles: lo cargado, el grupo de cada plantilla (que
// cambian a mano los movimientos y el borrado de un grupo), las secciones plegadas, la búsqueda, la
// plantilla arrastrada y las destacadas un momento. Avisa con `cambiado` tras cada cambio.
//
// Cargas y movimientos pueden cruzarse. Cada carga y cada movimiento toman un número de orden: al acabar
// una carga, el grupo de una plantilla con un movimiento en curso, o acabado después de empezar la carga,
// se queda como lo dejó el movimiento; y un fallo solo deshace su movimiento si no vino otro de la misma
// plantilla detrás.
class APP_EXPORT PlantillasControlesController : public QObject
{
    Q_OBJECT
public:
    // `repositorio` no pasa a ser suyo y debe vivir más que el controlador.
    explicit PlantillasControlesController(PlantillasControlesRepositorio* repositorio,
                                           QObject* padre = nullptr);

    PlantillasControlesRepositorio* repositorio() const { return _repo; }

    // Nada hasta la primera carga buena.
    const std::optional<QList<PlantillaControles>>& plantillas() const { return _plantillas; }
    const QList<GrupoPlantillasControles>& grupos() const { return _grupos; }
    const std::optional<QString>& errorCarga() const { return _errorCarga; }
    void olvidarErrorCarga();
    const PlantillaControles* plantilla(qint64 id) const;

    // El grupo en que se enseña (ninguno: "Sin grupo").
    std::optional<qint64> grupoDe(qint64 plantilla) const;
    const QHash<qint64, std::optional<qint64>>& mapaGrupos() const { return _grupoDe; }
    QList<SeccionesPlantillas::Seccion> secciones() const;
    // Cuántas plantillas tiene el grupo, coincidan o no con la búsqueda.
    QList<qint64> plantillasDelGrupo(qint64 grupo) const;

    const QString& busqueda() const { return _busqueda; }
    void setBusqueda(const QString& texto);

    // Solo se pliega sin búsqueda; el conjunto se guarda igual para después.
    bool plegada(std::optional<qint64> grupo) const;
    void alternarPlegada(std::optional<qint64> grupo);

    std::optional<qint64> arrastrada() const { return _arrastrada; }
    void setArrastrada(std::optional<qint64> id);
    // Si la sección del grupo acepta la plantilla: solo si ahora está en otro.
    bool acepta(std::optional<qint64> grupo, qint64 plantilla) const;

    const QSet<qint64>& destacadas() const { return _destacadas; }
    // Destaca esas durante 1600 ms (en el reloj del proyecto).
    void destacar(const QSet<qint64>& ids);

    // Plantillas y grupos a la vez. Verdadero si cargó. Reanuda en el hilo de la interfaz; tras esperar
    // solo toca el estado si el controlador vive y no empezó otra carga después.
    QCoro::Task<bool> cargar();
    // A un grupo (ninguno: "Sin grupo"): en seguida en pantalla, abierta la sección de destino y la
    // plantilla destacada; si el backend falla, vuelve a su grupo de antes. Nada si ya estaba allí.
    // Verdadero si se guardó o no había nada que hacer.
    QCoro::Task<ResultadoBackend<Nada>> mover(qint64 plantilla, std::optional<qint64> grupo);

    // Lo que deja una carga buena: las plantillas y los grupos, y el grupo de cada plantilla desde su
    // `grupo_id` (salvo las que un movimiento tocó después de `desde`, el número de orden de la carga).
    void aplicarCarga(QList<PlantillaControles> plantillas, QList<GrupoPlantillasControles> grupos,
                      quint64 desde = 0);

    // Un grupo recién creado, entre los demás por nombre sin mirar mayúsculas.
    void anadirGrupo(const GrupoPlantillasControles& grupo);
    // El grupo ya borrado en el backend: sus plantillas pasan a "Sin grupo", que se abre. Da sus ids.
    QList<qint64> quitarGrupo(qint64 grupo);

signals:
    void cambiado();

private:
    QPointer<PlantillasControlesRepositorio> _repo;
    std::optional<QList<PlantillaControles>> _plantillas;
    QList<GrupoPlantillasControles> _grupos;
    std::optional<QString> _errorCarga;
    QHash<qint64, std::optional<qint64>> _grupoDe;
    QSet<qint64> _plegadas;
    QString _busqueda;
    std::optional<qint64> _arrastrada;
    QSet<qint64> _destacadas;

    quint64 _generacionCarga = 0;
    quint64 _orden = 0;
    // Por plantilla: el número de orden del último movimiento que empezó o acabó, y cuántos siguen en curso.
    QHash<qint64, quint64> _ordenMovimiento;
    QHash<qint64, int> _movimientosEnCurso;
};
