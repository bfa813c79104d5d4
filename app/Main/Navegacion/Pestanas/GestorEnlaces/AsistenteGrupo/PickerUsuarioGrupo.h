#pragma once

#include "app_export.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// Selector de un usuario para el grupo: cubre la ventana con un velo (un clic en él lo cierra) y muestra
// la lista de candidatos con su buscador por nombre o correo. Elegir una fila cierra y avisa.
class APP_EXPORT PickerUsuarioGrupo : public QWidget
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    PickerUsuarioGrupo(QList<Json> candidatos, std::function<void(const Json&)> alElegir, QWidget* ventana);

    static QString textoDisponibles(int candidatos);
    // Candidatos que contienen el filtro (recortado y normalizado) en "nombre email".
    QList<Json> filtrados() const;
    void setFiltro(const QString& filtro);
    void elegir(int posicion);
    void cerrar();
    QString textoSinResultados() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _colocar();
    void _rellenar();

    QList<Json> _candidatos;
    std::function<void(const Json&)> _alElegir;
    QString _filtro;
    mutable std::optional<QHash<QString, QString>> _indiceNormalizado;
    QWidget* _caja;
    QLineEdit* _buscador;
    QVBoxLayout* _lista;
};
