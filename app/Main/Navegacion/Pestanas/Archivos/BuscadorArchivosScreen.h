#pragma once

#include "app_export.h"

#include "BuscadorArchivosController.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;

// Abre una carpeta en el navegador de carpetas: su id, su nombre y, si se da, el archivo que abrir en ella.
using AlAbrirCarpeta =
    std::function<void(QString carpetaId, QString nombre, std::optional<QString> archivoId)>;

// El buscador del administrador sobre todos los archivos vivos: filtros por nombre (plegado), carpeta y tipo,
// la lista de resultados (una vista con un pintor de filas: 100.000 filas cuestan lo que se ve), la barra del
// escaneo con su resumen y sus filtros, la papelera y las acciones de cada fila.
//
//   ┌──────────────────────────────────────────────────────┐
//   │ 🔍 Buscar en todos los archivos                    ✕ │  cabecera roja
//   │ [ Buscar por nombre…      ][ Carpeta ▾ ][ Tipo ▾ ]   │  filtros (compacta: campo y, debajo, los dos)
//   │ resumen · Solo problemas · Solo duplicados  🗑  🛡   │  barra del escaneo
//   │──────────────────────────────────────────────────────│
//   │ filas                                                │
//   └──────────────────────────────────────────────────────┘
class APP_EXPORT BuscadorArchivosScreen final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMaximo = 760;
    static constexpr int anchoCompacto = 700;

    BuscadorArchivosScreen(AlmacenArchivos* almacen, AlAbrirCarpeta alAbrirCarpeta, QWidget* padre = nullptr);
    ~BuscadorArchivosScreen() override;

    BuscadorArchivosController* controlador() const { return _controlador; }
    QLineEdit* campoBusqueda() const { return _campo; }
    QComboBox* desplegableCarpeta() const { return _carpeta; }
    QComboBox* desplegableTipo() const { return _tipo; }
    QListView* lista() const { return _lista; }
    QAbstractButton* botonEscanear() const { return _escanear; }
    QAbstractButton* botonPapelera() const { return _papelera; }
    QAbstractButton* pildoraProblemas() const { return _soloProblemas; }
    QAbstractButton* pildoraDuplicados() const { return _soloDuplicados; }
    QLabel* resumen() const { return _resumen; }
    bool compacta() const { return _compacta; }
    // El botón de acciones de una fila visible, en coordenadas de la lista.
    QRect rectAcciones(int fila) const;
    // El tamaño del diálogo en una ventana de ese tamaño.
    static QSize tamanoDialogo(QSize ventana);
    // Quien elige el archivo de "Reemplazar archivo" (las pruebas ponen el suyo): la ruta, o vacío.
    static std::function<QString(QWidget*)>& selectorReemplazo();

    // Lo que hace el usuario sobre la fila `fila` de los resultados.
    QCoro::Task<> abrir(int fila);
    void irACarpeta(int fila);
    QCoro::Task<> menuFila(int fila, QPoint global);
    QCoro::Task<> renombrar(QString id);
    QCoro::Task<> eliminar(QString id);
    QCoro::Task<> intentarRestaurar(QString id);
    QCoro::Task<> reemplazar(QString id);
    QCoro::Task<> abrirPapelera();
    QCoro::Task<> cargar();

signals:
    // La vista se ha vuelto a pintar con otro estado (para las pruebas).
    void vistaCambiada();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    // Guarda dónde se soltó el botón sobre la lista: el clic de una fila decide con ese punto si era su botón
    // de acciones.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _construir();
    void _colocarFiltros();
    void _actualizar();
    void _rellenarCarpetas();
    void _mensaje(const QString& texto, QRgb color, char16_t icono);

    AlmacenArchivos* _almacen;
    AdminArchivosRepositorio* _repo;
    BuscadorArchivosController* _controlador;
    AlAbrirCarpeta _alAbrirCarpeta;
    bool _compacta = false;
    int _opcionesPuestas = -1;
    int _versionVista = -1;
    QPoint _ultimaSuelta;

    QLineEdit* _campo = nullptr;
    QComboBox* _carpeta = nullptr;
    QComboBox* _tipo = nullptr;
    QWidget* _filtros = nullptr;
    QLabel* _iconoResumen = nullptr;
    QLabel* _resumen = nullptr;
    QAbstractButton* _soloProblemas = nullptr;
    QAbstractButton* _soloDuplicados = nullptr;
    QAbstractButton* _papelera = nullptr;
    QAbstractButton* _escanear = nullptr;
    QStackedLayout* _pila = nullptr;
    QListView* _lista = nullptr;
    QWidget* _cargando = nullptr;
    QWidget* _vacia = nullptr;
    QWidget* _velo = nullptr;
};

// Muestra el buscador en un diálogo (barrera negra al 54 %; márgenes de 10 × 16 por debajo de 700 px de
// ancho y de 24 si no) y espera a que se cierre. `alAbrirCarpeta` se llama con el diálogo ya cerrado.
APP_EXPORT QCoro::Task<> mostrarBuscadorArchivos(QWidget* contexto, AlmacenArchivos* almacen,
                                                 AlAbrirCarpeta alAbrirCarpeta);
