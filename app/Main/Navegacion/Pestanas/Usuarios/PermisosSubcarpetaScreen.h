#pragma once

#include "app_export.h"

#include "PermisosSubcarpetaController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class GruposRepositorio;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

// El árbol de las subcarpetas de una carpeta raíz con el derecho de ver de cada una: la cabecera de la
// marca (volver, el nombre de la raíz, expandir y colapsar todo, "Total" y "Con acceso", la búsqueda) y un
// nodo por carpeta con su interruptor. En el de un usuario, una carpeta que solo ve por un grupo lleva
// "Grupo" y no se cambia aquí; la que tiene acceso lleva "Acceso". La tecla Escape vuelve, como la flecha.
class APP_EXPORT PermisosSubcarpetaScreen : public QWidget
{
    Q_OBJECT
public:
    // El de un usuario (`usuarioId`), con el cliente de la sesión del administrador.
    PermisosSubcarpetaScreen(GruposRepositorio* repositorio, QString carpetaId, QString carpetaNombre,
                             QString usuarioId, std::function<void()> onVolver, QWidget* padre = nullptr);

    PermisosSubcarpetaController* controlador() const { return _controlador; }
    QLineEdit* campoBusqueda() const { return _busqueda; }
    // El nodo de una carpeta, si se ve.
    QWidget* nodo(const QString& carpetaId) const;
    // El texto del cuerpo cuando no hay nodos que mostrar (vacío si los hay).
    QString textoVacio() const;
    const QString& carpetaNombre() const { return _carpetaNombre; }

protected:
    PermisosSubcarpetaScreen(GruposRepositorio* repositorio, PermisosSubcarpetaController::Variante variante,
                             QString carpetaId, QString carpetaNombre, QString duenoId,
                             std::function<void()> onVolver, QWidget* padre);
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void _construir();
    void _programarReconstruccion();
    void _reconstruir();
    QWidget* _construirNodo(const QString& id, int profundidad);
    void _volver();

    PermisosSubcarpetaController* _controlador;
    QString _carpetaId;
    QString _carpetaNombre;
    std::function<void()> _onVolver;
    QLineEdit* _busqueda = nullptr;
    QWidget* _limpiar = nullptr;
    QLabel* _total = nullptr;
    QLabel* _conAcceso = nullptr;
    QStackedLayout* _pila = nullptr;
    QWidget* _carga = nullptr;
    QScrollArea* _area = nullptr;
    QWidget* _lista = nullptr;
    QVBoxLayout* _capaLista = nullptr;
    QWidget* _vacio = nullptr;
    QLabel* _vacioTitulo = nullptr;
    QLabel* _vacioTexto = nullptr;
    bool _reconstruccionPendiente = false;
};

// El mismo árbol para un grupo: sin insignias; cada escritura deja editar en falso en esa subcarpeta.
class APP_EXPORT PermisosSubcarpetaGrupoScreen final : public PermisosSubcarpetaScreen
{
    Q_OBJECT
public:
    PermisosSubcarpetaGrupoScreen(QString carpetaId, QString carpetaNombre, QString grupoId,
                                  GruposRepositorio* repositorio, std::function<void()> onVolver,
                                  QWidget* padre = nullptr);
};
