#pragma once

#include "app_export.h"

#include "ListaInstalacionesController.h"

#include "Main/Compartido/Tarjeta.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class QLabel;
class QAbstractButton;
class QLineEdit;
namespace ListaInstalacionesInterno {
class TarjetaResumen;
}
class QVBoxLayout;
class TironRefrescar;

// Lista de todas las instalaciones (también sin enlaces o de baja) con su número de enlaces, filtrada
// por estado y buscada por nombre o cliente; abre una en el asistente de instalaciones o crea un grupo.
// Las filas las lee y las tiene su controlador.
class APP_EXPORT ListaInstalacionesScreen : public QWidget
{
    Q_OBJECT
public:
    enum class Filtro
    {
        activas,
        sinEnlaces,
        baja
    };
    using Item = ListaInstalacionesController::Item;
    struct Opciones
    {
        // Abren los asistentes; sin ellas, las ventanas flotantes de siempre.
        std::function<QCoro::Task<bool>(QWidget*, std::optional<Tarjeta>)> abrirInstalacion;
        std::function<QCoro::Task<bool>(QWidget*)> nuevoGrupo;
    };

    // El controlador pasa a ser hijo de la pantalla.
    ListaInstalacionesScreen(ListaInstalacionesController* controlador, std::function<void(bool)> alCerrar,
                             QWidget* padre = nullptr);
    ListaInstalacionesScreen(ListaInstalacionesController* controlador, std::function<void(bool)> alCerrar,
                             Opciones opciones, QWidget* padre = nullptr);
    ~ListaInstalacionesScreen() override;

    static QString etiqueta(Filtro filtro);
    static bool conserva(Filtro filtro, const Item& item);

    QCoro::Task<> cargar();
    QCoro::Task<> abrir(std::optional<Tarjeta> editar = std::nullopt);
    QCoro::Task<> nuevoGrupo();
    void cerrar();

    ListaInstalacionesController* controlador() const { return _controlador; }
    const QList<Item>& instalaciones() const { return _controlador->instalaciones(); }
    bool cargando() const { return _controlador->cargando(); }
    bool error() const { return _controlador->error(); }
    bool cambios() const { return _cambios; }
    Filtro filtro() const { return _filtro; }
    void setFiltro(Filtro filtro);
    void setBusqueda(const QString& texto);
    QList<Item> filtradas() const;
    // Cuenta de cada tarjeta de resumen; nada mientras carga.
    std::optional<int> total(Filtro filtro) const;
    // Texto del cuerpo sin filas.
    QString textoVacio() const;
    // Ventana más estrecha de 700 px: botones flotantes en vez de los de la cabecera.
    bool compacto() const;
    // Lo tirado hacia abajo con la rueda para recargar (px).
    double tiron() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _construir();
    void _pintarCuerpo();

    ListaInstalacionesController* _controlador;
    std::function<void(bool)> _alCerrar;
    Opciones _opciones;
    bool _cambios = false;
    QString _busqueda;
    Filtro _filtro = Filtro::activas;
    std::shared_ptr<bool> _vivo = std::make_shared<bool>(true);
    QList<ListaInstalacionesInterno::TarjetaResumen*> _resumenes;
    QLineEdit* _buscador = nullptr;
    QVBoxLayout* _cuerpo = nullptr;
    QWidget* _botonesAnchos = nullptr;
    QAbstractButton* _flotanteGrupo = nullptr;
    QAbstractButton* _flotanteNueva = nullptr;
    TironRefrescar* _tiron = nullptr;
};
