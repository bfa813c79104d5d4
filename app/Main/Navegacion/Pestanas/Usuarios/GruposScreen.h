#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>

class Animacion;
class BrandAppBar;
class GrupoDetalleController;
class GruposController;
class GruposRepositorio;
class PermisosSubcarpetaGrupoScreen;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedLayout;
class QVBoxLayout;

// El panel de un grupo sobre la lista: la tarjeta de datos (nombre, descripción, "Crear grupo" o "Guardar
// cambios", "Eliminar grupo") y, para uno guardado, sus miembros con el selector, sus derechos sobre cada
// carpeta raíz con "Subcarpetas" y los formularios restringidos a él. "Subcarpetas" cambia el panel por el
// árbol del grupo de esa carpeta, que vuelve con su flecha.
class APP_EXPORT GrupoDetallePanel final : public QWidget
{
    Q_OBJECT
public:
    GrupoDetallePanel(GruposRepositorio* repositorio, nlohmann::ordered_json grupo,
                      std::function<void()> onEliminar, std::function<void()> onCerrar,
                      QWidget* padre = nullptr);

    GrupoDetalleController* controlador() const { return _controlador; }
    QLineEdit* campoNombre() const { return _nombre; }
    QPlainTextEdit* campoDescripcion() const { return _descripcion; }
    QAbstractButton* botonGuardar() const { return _guardar; }
    // El árbol de subcarpetas abierto, si lo hay.
    PermisosSubcarpetaGrupoScreen* subcarpetas() const;
    // Los títulos de las secciones que se ven ("Miembros", "Permisos por carpeta", "Formularios").
    QStringList secciones() const;

    QCoro::Task<> guardarGrupo();
    QCoro::Task<> mostrarPickerMiembro();
    void abrirSubcarpeta(const nlohmann::ordered_json& carpeta);

private:
    void _construir();
    void _programar();
    void _reconstruir();
    void _cerrarSubcarpetas();

    GrupoDetalleController* _controlador;
    std::function<void()> _onEliminar;
    std::function<void()> _onCerrar;
    QStackedLayout* _pila = nullptr;
    QWidget* _carga = nullptr;
    QWidget* _contenido = nullptr;
    QVBoxLayout* _capaSecciones = nullptr;
    QLineEdit* _nombre = nullptr;
    QPlainTextEdit* _descripcion = nullptr;
    QAbstractButton* _guardar = nullptr;
    QPointer<PermisosSubcarpetaGrupoScreen> _subcarpetas;
    bool _pendiente = false;
};

// Los grupos: la barra ("Grupos", "Nuevo grupo" o el nombre del abierto) con la flecha y "Crear grupo", la
// lista de tarjetas con su número de miembros (o su estado vacío) y, encima, el panel del grupo elegido que
// entra desde la derecha en 350 ms. Cerrar el panel vuelve a leer la lista.
class APP_EXPORT GruposScreen final : public QWidget
{
    Q_OBJECT
public:
    GruposScreen(GruposRepositorio* repositorio, std::function<void()> onVolver, QWidget* padre = nullptr);

    GruposController* controlador() const { return _controlador; }
    GrupoDetallePanel* panel() const { return _panel; }
    BrandAppBar* barra() const { return _barra; }
    // Lo que el panel tiene recorrido (0 fuera, 1 en su sitio).
    double deslizado() const;
    // Las tarjetas de la lista, en orden.
    QList<QWidget*> tarjetas() const;

    void abrirDetalle(std::optional<nlohmann::ordered_json> grupo);
    QCoro::Task<> cerrarDetalle();
    QCoro::Task<> eliminarGrupo(QString id);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _ponerBarra();
    void _reconstruirLista();
    void _colocarPanel();

    GruposController* _controlador;
    std::function<void()> _onVolver;
    QVBoxLayout* _capa = nullptr;
    BrandAppBar* _barra = nullptr;
    QWidget* _cuerpo = nullptr;
    QStackedLayout* _pila = nullptr;
    QWidget* _carga = nullptr;
    QWidget* _vacio = nullptr;
    QWidget* _lista = nullptr;
    QVBoxLayout* _capaLista = nullptr;
    QPointer<GrupoDetallePanel> _panel;
    std::optional<nlohmann::ordered_json> _seleccionado;
    Animacion* _animCtrl;
    QString _tituloPuesto;
    bool _compactaPuesta = false;
    bool _conPanelPuesto = false;
};
