#pragma once

#include "app_export.h"

#include "PapeleraArchivosController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class QAbstractButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

// La papelera del almacén: al abrirse purga en el servidor lo que lleva más de 15 días y lista lo demás, de
// lo más reciente a lo más antiguo, con su edad, lo que le queda (rojo si es urgente) y sus dos acciones.
//
//   ┌───────────────────────────────────────────────────────┐
//   │ 🗑 Papelera de archivos                             ✕ │  cabecera roja
//   │    Se eliminan definitivamente a los 15 días          │
//   │ ┌────┐ Nombre…                          [Restaurar]   │
//   │ │tipo│ 📁 Ruta eliminada                [ Eliminar]   │
//   │ └────┘ Eliminado hace 2 días · por Ana  (Se elimina…) │
//   └───────────────────────────────────────────────────────┘
class APP_EXPORT PapeleraArchivosScreen final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMaximo = 640;

    explicit PapeleraArchivosScreen(AdminArchivosRepositorio* repositorio, QWidget* padre = nullptr);

    PapeleraArchivosController* controlador() const { return _controlador; }
    // La fila de ese id (su widget), si se ve.
    QWidget* filaDe(const QString& id) const;
    QAbstractButton* botonRestaurar(const QString& id) const;
    QAbstractButton* botonEliminar(const QString& id) const;
    static QSize tamanoDialogo(QSize ventana);

    QCoro::Task<> cargar();
    QCoro::Task<> restaurar(QString id);
    QCoro::Task<> eliminarDefinitivo(QString id);

signals:
    void vistaCambiada();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void _reconstruir();

    PapeleraArchivosController* _controlador;
    QStackedLayout* _pila = nullptr;
    QWidget* _cargando = nullptr;
    QWidget* _vacia = nullptr;
    QScrollArea* _area = nullptr;
    QWidget* _columna = nullptr;
    QVBoxLayout* _capaColumna = nullptr;
    QList<QPointer<QWidget>> _filas;
};

// Muestra la papelera en un diálogo con la barrera y los márgenes del buscador y espera a que se cierre.
APP_EXPORT QCoro::Task<> mostrarPapeleraArchivos(QWidget* contexto, AdminArchivosRepositorio* repositorio);
