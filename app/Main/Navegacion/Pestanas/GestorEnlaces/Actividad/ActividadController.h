#pragma once

#include "app_export.h"

#include "Vivo/Actividad/EntradaActividad.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class ActividadRepositorio;
class ClienteBackend;

// Filtro de categoría de la actividad, con su etiqueta y los tipos de fila que elige.
class APP_EXPORT CategoriaActividad
{
public:
    enum Valor
    {
        todas,
        controles,
        vistaControl,
        instalacion,
        enlaces,
    };

    constexpr CategoriaActividad(Valor valor = todas) : _valor(valor) {}
    constexpr operator Valor() const { return _valor; }

    static const QList<CategoriaActividad>& valores();
    QString etiqueta() const;
    // Nada para `todas`: sin filtro de tipo.
    std::optional<QStringList> tipos() const;

private:
    Valor _valor;
};

// Un cambio de filtros: lo que no se da no cambia; un valor dado como nulo quita ese filtro.
struct APP_EXPORT FiltroActividad
{
    std::optional<CategoriaActividad> categoria = std::nullopt;
    std::optional<std::optional<QString>> usuario = std::nullopt;
    std::optional<std::optional<QDateTime>> desde = std::nullopt;
    std::optional<std::optional<QDateTime>> hasta = std::nullopt;
};

// Actividad de la instalación abierta: filtros, filas cargadas por páginas de 40 y estado de carga.
// Avisa con `cambiado()` en cada cambio. Una carga cuya generación ya no es la vigente se descarta.
class APP_EXPORT ActividadController : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el único de la aplicación (el almacén se crea al primer uso).
    explicit ActividadController(ClienteBackend* backend = nullptr, QObject* padre = nullptr);
    ~ActividadController() override;

    // Nueva generación, estado limpio y filtros de partida; con instalación, carga la primera página.
    QCoro::Task<> abrir(std::optional<qint64> instalacionId);
    void cerrar();
    // Primera página y nombres a la vez. Tras la espera, nada si el controlador murió o la generación
    // cambió.
    QCoro::Task<> refrescar();
    QCoro::Task<> filtrar(FiltroActividad filtro);
    // Página siguiente desde el número de filas cargadas; quita las filas ya cargadas (mismo id).
    QCoro::Task<> cargarMas();

    const std::optional<qint64>& instalacionId() const { return _instalacionId; }
    const QList<EntradaActividad>& entradas() const { return _entradas; }
    const QStringList& usuarios() const { return _usuarios; }
    bool cargado() const { return _cargado; }
    bool cargando() const { return _cargando; }
    bool cargandoMas() const { return _cargandoMas; }
    bool hayMas() const { return _hayMas; }
    const std::optional<ErrorBackend>& error() const { return _error; }
    CategoriaActividad categoria() const { return _categoria; }
    const std::optional<QString>& usuario() const { return _usuario; }
    const std::optional<QDateTime>& desde() const { return _desde; }
    const std::optional<QDateTime>& hasta() const { return _hasta; }
    bool hayFiltros() const;
    int cargas() const { return _cargas; }

signals:
    void cambiado();

private:
    ActividadRepositorio* _repo();
    QCoro::Task<ResultadoBackend<QList<EntradaActividad>>> _pedir(qint64 instalacionId,
                                                                  qint64 desplazamiento);

    QPointer<ClienteBackend> _backend;
    ActividadRepositorio* _repositorio = nullptr;
    std::optional<qint64> _instalacionId;
    QList<EntradaActividad> _entradas;
    QStringList _usuarios;
    bool _cargado = false;
    bool _cargando = false;
    bool _cargandoMas = false;
    bool _hayMas = false;
    std::optional<ErrorBackend> _error;
    CategoriaActividad _categoria;
    std::optional<QString> _usuario;
    std::optional<QDateTime> _desde;
    std::optional<QDateTime> _hasta;
    quint64 _generacion = 0;
    int _cargas = 0;
};
