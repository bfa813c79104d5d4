#pragma once

#include "app_export.h"

#include "Simulador.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class PaginaHtml;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class SimuladoresRepositorio;

// Pestaña de simuladores de equipos ("Simuladores"): el catálogo agrupado por tipo de equipo, con búsqueda
// sin tildes; un simulador se abre a pantalla completa (una página HTML viva) y se puede empezar de nuevo.
// El administrador además sube, edita, reemplaza el archivo (versión nueva), rehace la miniatura y retira.
// Atiende refrescar (la lista o el simulador abierto) y volver a la raíz (a la lista) del bus de atajos.
class APP_EXPORT SimuladoresScreen : public PantallaPestana
{
    Q_OBJECT
public:
    // El repositorio lo da quien abre la pestaña; uno sin padre pasa a ser hijo de la pantalla.
    SimuladoresScreen(bool esAdmin, SimuladoresRepositorio* repositorio, QWidget* padre = nullptr);
    ~SimuladoresScreen() override;

    bool esAdmin() const { return _esAdmin; }
    SimuladoresRepositorio* repositorio() const { return _repo; }
    const std::optional<QList<Simulador>>& lista() const { return _lista; }
    const std::optional<QString>& error() const { return _error; }
    const std::optional<Simulador>& abierto() const { return _abierto; }
    int reinicios() const { return _reinicios; }
    bool compacta() const;
    PaginaHtml* pagina() const;
    QLineEdit* buscador() const { return _buscar; }

    // Lo que hace el usuario (los botones y las tarjetas lo llaman).
    void cargar();
    void abrir(const Simulador& simulador);
    void cerrar();
    void empezarDeNuevo();
    QCoro::Task<> editar(std::optional<Simulador> simulador);
    QCoro::Task<> rehacerMiniatura(Simulador simulador);
    QCoro::Task<> retirar(Simulador simulador);

signals:
    // La lista o el estado de la vista cambió (se ha vuelto a construir).
    void vistaCambiada();

protected:
    void alRefrescar() override;
    void alVolverRaiz() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QCoro::Task<> _cargar();
    void _construirLista();
    void _construirVisor();
    void _mostrar(bool visor);
    void _colocarFlotante();
    void _mensajeError(const QString& texto);

    bool _esAdmin;
    SimuladoresRepositorio* _repo;
    std::optional<QList<Simulador>> _lista;
    std::optional<QString> _error;
    std::optional<Simulador> _abierto;
    int _reinicios = 0;
    int _cargas = 0;
    QWidget* _contenido = nullptr;
    QStackedLayout* _pila = nullptr;
    QWidget* _vistaLista = nullptr;
    QScrollArea* _area = nullptr;
    QWidget* _columna = nullptr;
    QVBoxLayout* _capaColumna = nullptr;
    QLineEdit* _buscar = nullptr;
    QWidget* _cuerpoLista = nullptr;
    QWidget* _vistaVisor = nullptr;
    QPointer<PaginaHtml> _pagina;
    QWidget* _subir = nullptr;
    bool _compactaConstruida = false;
};
