#pragma once

#include "app_export.h"

#include "HistorialVersionesRepositorio.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <vector>

class ClienteBackend;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// La tarjeta del historial de versiones: cabecera con el número de versiones a la vista, el filtro por
// canal y la tabla (versión, canal, fecha, notas, manual y su menú). Se recarga con cada cambio del
// historial, venga de donde venga.
class APP_EXPORT HistorialVersiones final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMinimoTabla = 940;
    // Lo que tarda un chip del filtro en pasar de elegido a no elegido o al revés.
    static constexpr std::chrono::milliseconds duracionChips{180};

    explicit HistorialVersiones(ClienteBackend* cliente, QWidget* padre = nullptr);

    bool cargando() const { return _cargando; }
    const std::vector<VersionPublicada>& versiones() const { return _versiones; }
    // Las que pasan el filtro, en orden.
    std::vector<VersionPublicada> visibles() const;
    // Filtro: nada ("Todas"), "estable" o "beta".
    void filtrar(std::optional<QString> canal);
    QLabel* cuenta() const { return _cuenta; }
    QPushButton* chip(const QString& texto) const;
    QWidget* tabla() const { return _tabla; }
    // Las entradas del menú de una fila (el separador como texto vacío).
    static QStringList entradasMenu(const VersionPublicada& v);
    // Las filas dibujadas, por id.
    QWidget* fila(qint64 id) const;

    QCoro::Task<> recargar();
    QCoro::Task<> adjuntar(VersionPublicada v);
    QCoro::Task<> verManual(VersionPublicada v);
    QCoro::Task<> exportar(VersionPublicada v);
    QCoro::Task<> quitarManual(VersionPublicada v);
    QCoro::Task<> borrar(VersionPublicada v);
    void verNotas(const VersionPublicada& v);

signals:
    void dibujado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _dibujar();
    QWidget* _fila(const VersionPublicada& v, bool ultima);
    QCoro::Task<> _conManual(VersionPublicada v, bool exportar);
    void _menu(const VersionPublicada& v, QWidget* ancla);

    HistorialVersionesRepositorio _repo;
    std::vector<VersionPublicada> _versiones;
    bool _cargando = true;
    std::optional<QString> _error;
    std::optional<QString> _filtro;
    QSet<qint64> _ocupadas;

    QLabel* _cuenta = nullptr;
    QList<QPushButton*> _chips;
    QVBoxLayout* _cuerpo = nullptr;
    QWidget* _tabla = nullptr;
    QHash<qint64, QWidget*> _filas;
};
