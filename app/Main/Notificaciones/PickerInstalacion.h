#pragma once

#include "app_export.h"

#include "PreferenciasAvisosRepositorio.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

// El selector de una instalación que silenciar: "Silenciar una instalación", la búsqueda "Buscar…" con el
// foco desde el principio y la lista de las que se ofrecen que coinciden; elegir una cierra el diálogo con
// ella. Lee lo que ofrece al abrirse; sin lectura, la lista queda vacía ("Sin resultados").
class APP_EXPORT PickerInstalacion : public QWidget
{
    Q_OBJECT
public:
    PickerInstalacion(PreferenciasAvisosRepositorio* repositorio, QString usuarioId,
                      QList<qint64> silenciadas, QWidget* padre = nullptr);

    // Lo abre como diálogo desde `contexto` y espera la elegida (ninguna si se cierra de otro modo).
    static QCoro::Task<std::optional<InstalacionSilenciable>>
    elegir(QWidget* contexto, PreferenciasAvisosRepositorio* repositorio, QString usuarioId,
           QList<qint64> silenciadas);

    bool cargando() const { return _cargando; }
    const QList<InstalacionSilenciable>& ofrecidas() const { return _ofrecidas; }
    // Las que se ven ahora, en orden.
    QList<InstalacionSilenciable> visibles() const;
    QLineEdit* busqueda() const { return _busqueda; }
    // La fila de esa instalación, si se ve.
    QWidget* fila(qint64 id) const;

    QSize sizeHint() const override { return {440, 560}; }

signals:
    void cargado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QCoro::Task<> cargar();
    void filtrar();

    QPointer<PreferenciasAvisosRepositorio> _repositorio;
    QString _usuarioId;
    QList<qint64> _silenciadas;
    QList<InstalacionSilenciable> _ofrecidas;
    bool _cargando = true;
    QLineEdit* _busqueda;
    QStackedLayout* _cuerpo;
    QWidget* _cargandoVista;
    QWidget* _sinResultados;
    QScrollArea* _area;
    QVBoxLayout* _lista;
    QList<QWidget*> _filas;
};
