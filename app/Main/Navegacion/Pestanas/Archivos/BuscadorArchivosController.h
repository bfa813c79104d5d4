#pragma once

#include "app_export.h"

#include "AdminArchivosRepositorio.h"
#include "ReglasAdminArchivos.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>

#include <QCoroTask>

#include <optional>

// El estado del buscador sobre todos los archivos y de su escaneo de integridad: las filas cargadas (con su
// nombre plegado calculado una vez), las carpetas y sus opciones, los filtros, los resultados, los estados
// del escaneo y los duplicados. Avisa de cada cambio con `cambiado`; los resultados se calculan al cambiar
// un filtro o las filas, no al leerlos. Cada corrutina comprueba tras cada espera que sigue vivo y descarta
// una carga adelantada por otra.
class APP_EXPORT BuscadorArchivosController : public QObject
{
    Q_OBJECT
public:
    explicit BuscadorArchivosController(AdminArchivosRepositorio* repositorio, QObject* padre = nullptr);

    AdminArchivosRepositorio* repositorio() const { return _repo; }

    // --- Lo que se ve ---
    bool cargando() const { return _cargando; }
    bool ocupado() const { return _ocupado; }
    const QVector<ReglasAdminArchivos::FilaBuscador>& filas() const { return _filas; }
    // Posiciones en `filas()` de los resultados, en su orden.
    const QVector<int>& resultados() const { return _resultados; }
    // Crece cada vez que la lista de resultados se calcula de nuevo.
    int versionResultados() const { return _versionResultados; }
    const ReglasAdminArchivos::FilaBuscador& resultado(int i) const { return _filas[_resultados[i]]; }
    const QList<ReglasAdminArchivos::OpcionCarpeta>& opcionesCarpeta() const { return _opciones; }
    qint64 enPapelera() const { return _enPapelera; }
    const QString& texto() const { return _texto; }
    ReglasAdminArchivos::Categoria tipo() const { return _tipo; }
    const std::optional<QString>& carpetaFiltro() const { return _carpetaFiltro; }
    // La ruta de una carpeta ("" si no está cargada) y si está cargada.
    QString rutaDe(const QString& carpetaId) const;
    bool carpetaCargada(const QString& carpetaId) const { return _mapa.contains(carpetaId); }
    QString nombreCarpeta(const QString& carpetaId) const;
    QStringList idsCarpetas() const;

    // --- Escaneo ---
    bool escaneando() const { return _escaneando; }
    int revisados() const { return _revisados; }
    int total() const { return _total; }
    const QHash<QString, ReglasAdminArchivos::EstadoArchivo>& estados() const { return _estados; }
    std::optional<ReglasAdminArchivos::EstadoArchivo> estadoDe(const QString& id) const;
    const QHash<QString, QStringList>& duplicados() const { return _duplicados; }
    // "También en: …" de una fila con duplicados, o vacío.
    QString tambienEn(const QString& id) const;
    int problemas() const;
    bool soloProblemas() const { return _soloProblemas; }
    bool soloDuplicados() const { return _soloDuplicados; }
    bool reparando(const QString& id) const
    {
        return _restaurando.contains(id) || _reemplazando.contains(id);
    }
    bool puedeEscanear() const { return !_cargando && !_escaneando && !_resultados.isEmpty(); }
    // Las entradas del menú de una fila que dependen del escaneo.
    bool ofreceReemplazar(const ReglasAdminArchivos::FilaBuscador& f) const;
    bool ofreceRestaurar(const ReglasAdminArchivos::FilaBuscador& f) const;

    // --- Lo que hace el usuario ---
    void fijarTexto(const QString& texto);
    void fijarTipo(ReglasAdminArchivos::Categoria tipo);
    void fijarCarpeta(std::optional<QString> carpetaId);
    void fijarSoloProblemas(bool si);
    void fijarSoloDuplicados(bool si);
    void fijarOcupado(bool si);

    // Falla con la descripción del error; la pantalla enseña el mensaje.
    QCoro::Task<std::optional<QString>> cargar();
    // Reemplaza lo cargado (lo que hace una carga al llegar).
    void aplicarCarga(CargaAdminArchivos carga);
    QCoro::Task<> escanear();
    // Lo que queda en la fila tras cada operación de la pantalla (ya hecha en el backend).
    void renombrada(const QString& id, const QString& nombre, const QString& safeName);
    void enviadaAPapelera(const QString& id);
    void reparada(const QString& id, const QString& safeName, std::optional<QString> carpetaId);
    void marcarRestaurando(const QString& id, bool si);
    void marcarReemplazando(const QString& id, bool si);
    // Busca la fila por id (entre las cargadas).
    const ReglasAdminArchivos::FilaBuscador* fila(const QString& id) const;

signals:
    void cambiado();
    // Solo la lista (un estado, un duplicado, una marca de reparación): no hace falta recolocar filtros.
    void filasCambiadas();

private:
    void recalcular();
    void reconstruirFila(ReglasAdminArchivos::FilaBuscador& f);

    QPointer<AdminArchivosRepositorio> _repo;
    int _generacion = 0;
    bool _cargando = true;
    bool _ocupado = false;
    QVector<ReglasAdminArchivos::FilaBuscador> _filas;
    QList<ReglasAdminArchivos::CarpetaAdmin> _carpetas;
    QHash<QString, ReglasAdminArchivos::CarpetaAdmin> _mapa;
    QList<ReglasAdminArchivos::OpcionCarpeta> _opciones;
    qint64 _enPapelera = 0;
    QString _texto;
    ReglasAdminArchivos::Categoria _tipo = ReglasAdminArchivos::Categoria::Todos;
    std::optional<QString> _carpetaFiltro;
    QVector<int> _resultados;
    // El índice de la búsqueda por texto; se rehace en el siguiente cálculo cuando cambian las filas.
    ReglasAdminArchivos::IndiceBuscador _indice;
    bool _indiceVigente = false;
    int _versionResultados = 0;

    bool _escaneando = false;
    int _revisados = 0;
    int _total = 0;
    QHash<QString, ReglasAdminArchivos::EstadoArchivo> _estados;
    QHash<QString, QStringList> _duplicados;
    // La carpeta de cada fila con duplicados al escanear: una que después se renombra o va a la papelera
    // sigue saliendo en "También en" hasta el siguiente escaneo.
    QHash<QString, QString> _carpetaDeDuplicado;
    bool _soloProblemas = false;
    bool _soloDuplicados = false;
    QSet<QString> _restaurando;
    QSet<QString> _reemplazando;
};
