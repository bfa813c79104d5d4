#pragma once

#include "app_export.h"

#include "AdminArchivosRepositorio.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

// El estado de la papelera: sus filas, los nombres de carpetas y usuarios, las filas con una acción en curso
// y la carga (la purga en el servidor y después la lectura). Avisa con `cambiado`. Cada corrutina comprueba
// tras cada espera que sigue vivo.
class APP_EXPORT PapeleraArchivosController : public QObject
{
    Q_OBJECT
public:
    explicit PapeleraArchivosController(AdminArchivosRepositorio* repositorio, QObject* padre = nullptr);

    bool cargando() const { return _cargando; }
    const QList<nlohmann::ordered_json>& filas() const { return _filas; }
    bool ocupada(const QString& id) const { return _ocupadas.contains(id); }
    // Su carpeta sigue existiendo (se puede restaurar).
    bool carpetaExiste(const nlohmann::ordered_json& fila) const;
    QString nombreCarpeta(const nlohmann::ordered_json& fila) const;
    QString nombreUsuario(const nlohmann::ordered_json& fila) const;

    // Lo que la pantalla enseña al acabar: un fallo (con el prefijo de su mensaje) o cuántas se purgaron.
    struct Aviso
    {
        std::optional<QString> error;
        qint64 purgados = 0;
    };
    QCoro::Task<Aviso> cargar();
    // La descripción del fallo, o nada si salió.
    QCoro::Task<std::optional<QString>> restaurar(QString id);
    QCoro::Task<std::optional<QString>> eliminarDefinitivo(QString id);
    void marcarOcupada(const QString& id, bool si);
    const nlohmann::ordered_json* fila(const QString& id) const;

signals:
    void cambiado();

private:
    void quitar(const QString& id);

    QPointer<AdminArchivosRepositorio> _repo;
    bool _cargando = true;
    QList<nlohmann::ordered_json> _filas;
    QHash<QString, QString> _carpetas;
    QHash<QString, QString> _usuarios;
    QSet<QString> _ocupadas;
};
