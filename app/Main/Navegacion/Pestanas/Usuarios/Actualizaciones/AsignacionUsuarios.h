#pragma once

#include "app_export.h"

#include "CanalesUsuarios.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// "Canal por usuario": cada usuario con su canal de actualizaciones, la búsqueda y el cambio de canal de
// uno en uno (mientras se cambia, la fila muestra el indicador en lugar de sus dos fichas).
class APP_EXPORT AsignacionUsuarios final : public QWidget
{
    Q_OBJECT
public:
    explicit AsignacionUsuarios(ClienteBackend* cliente, QWidget* padre = nullptr);

    bool cargando() const { return _cargando; }
    const std::vector<CanalUsuario>& usuarios() const { return _usuarios; }
    std::vector<CanalUsuario> filtrados() const { return CanalesUsuarios::filtrar(_usuarios, _busqueda); }
    int enBeta() const;
    QLineEdit* campoBusqueda() const { return _buscar; }
    QLabel* cabecera() const { return _resumen; }
    // La ficha de un canal ("estable" o "beta") en la fila de un usuario, si está a la vista.
    QPushButton* chip(const QString& usuarioId, const QString& canal) const;
    bool enCurso(const QString& usuarioId) const { return _enCurso.contains(usuarioId); }

    QCoro::Task<> cargar();
    QCoro::Task<> asignar(QString id, QString canal);

signals:
    void dibujado();

private:
    void _dibujar();

    CanalesUsuarios _canales;
    std::vector<CanalUsuario> _usuarios;
    bool _cargando = true;
    QString _busqueda;
    QSet<QString> _enCurso;

    QLabel* _resumen = nullptr;
    QLineEdit* _buscar = nullptr;
    QWidget* _lista = nullptr;
    QVBoxLayout* _capaLista = nullptr;
};
