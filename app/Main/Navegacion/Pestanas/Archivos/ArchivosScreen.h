#pragma once

#include "app_export.h"

#include "AlmacenArchivos.h"
#include "DestinoRuta.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class Animacion;
class BarraRuta;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace PiezasArchivos {
class BotonCuadrado;
class TarjetaCarpetaRaiz;
} // namespace PiezasArchivos

// Lo que se abre al pulsar una carpeta raíz: su id, su nombre y los derechos de su árbol.
struct APP_EXPORT AperturaCarpeta
{
    QString carpetaId;
    QString nombre;
    PermisosCarpeta permisos;
    std::optional<QString> archivoIdInicial;
};

// Pestaña del almacén de archivos ("Archivos"): las carpetas raíz que el usuario ve, cada una en su tarjeta
// con su portada; al pulsar una, su carpeta entra deslizándose en 500 ms y se vuelve con la flecha. El
// administrador crea carpetas raíz y quien puede editar una la edita o la borra (sus archivos van a la
// papelera) desde el menú de su tarjeta. Atiende buscar, refrescar y volver a la raíz del bus de atajos.
class APP_EXPORT ArchivosScreen : public PantallaPestana
{
    Q_OBJECT
public:
    // Construye la pantalla de una carpeta abierta (sin ella, una página vacía); la de la aplicación da el
    // navegador de carpetas (TablaPestanas).
    using FabricaCarpeta = std::function<QWidget*(const AperturaCarpeta&)>;
    static constexpr std::chrono::milliseconds duracionDeslizar{500};
    static constexpr int anchoCompacto = 700;

    // El almacén lo da quien crea la pestaña; si llega sin dueño, es de la pantalla.
    explicit ArchivosScreen(AlmacenArchivos* almacen, QWidget* padre = nullptr);
    ~ArchivosScreen() override;

    AlmacenArchivos* almacen() const { return _almacen; }
    const QString& rol() const { return _rol; }
    bool esAdmin() const { return _rol == QStringLiteral("admin"); }
    // Sin valor mientras carga.
    const std::optional<QList<nlohmann::ordered_json>>& carpetas() const { return _carpetas; }
    QList<PiezasArchivos::TarjetaCarpetaRaiz*> tarjetas() const;
    std::optional<int> tarjetaEncima() const { return _encima; }
    QWidget* carpetaAbierta() const { return _abierta.data(); }
    const std::optional<AperturaCarpeta>& apertura() const { return _apertura; }
    // 0: la lista; 1: la carpeta abierta del todo.
    double deslizado() const;
    QWidget* botonCrear() const;
    BarraRuta* barraRuta() const { return _barra; }
    QWidget* botonBuscar() const;
    bool eliminando() const { return _eliminando; }
    void setFabricaCarpeta(FabricaCarpeta fabrica) { _fabrica = std::move(fabrica); }

    // Lo que hace el usuario.
    void recargar();
    void abrirCarpeta(AperturaCarpeta apertura);
    void volverLista();
    // Abre el destino de una ruta escrita en su raíz (que la lista conoce), en lugar de la carpeta abierta.
    void abrirDestino(DestinoRuta destino);
    QCoro::Task<> crearCarpeta();
    QCoro::Task<> mostrarMenuCarpeta(nlohmann::ordered_json fila, QPoint global);
    QCoro::Task<> editarCarpeta(nlohmann::ordered_json fila);
    QCoro::Task<> eliminarCarpeta(nlohmann::ordered_json fila);
    // El buscador sobre todos los archivos (solo lo ofrece a un administrador; el backend decide qué ve).
    QCoro::Task<> abrirBuscador();

signals:
    // La lista se ha vuelto a construir (cargada, vacía o con tarjetas).
    void vistaCambiada();
    // Se abrió una carpeta (la pantalla del navegador de carpetas la mostrará).
    void carpetaAbiertaCambiada();
    // El administrador pidió buscar en todos los archivos.
    void busquedaPedida();

protected:
    void alBuscar() override;
    void alRefrescar() override;
    void alVolverRaiz() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QCoro::Task<> _cargar();
    QCoro::Task<> _obtenerRol();
    void _construirLista();
    void _ponerBarra();
    void _colocarDeslizado();
    void _mensaje(const QString& texto, bool error);
    QWidget* _vistaVacia();

    AlmacenArchivos* _almacen;
    QString _rol;
    std::optional<QList<nlohmann::ordered_json>> _carpetas;
    int _generacion = 0;
    std::optional<int> _encima;
    FabricaCarpeta _fabrica;
    std::optional<AperturaCarpeta> _apertura;
    QPointer<QWidget> _abierta;
    Animacion* _deslizar;
    bool _eliminando = false;
    bool _compactaPuesta = false;
    bool _barraConFlecha = false;

    QWidget* _marco = nullptr; // recorta la lista y la carpeta al deslizar
    QWidget* _vistaLista = nullptr;
    QWidget* _tira = nullptr;
    BarraRuta* _barra = nullptr;
    PiezasArchivos::BotonCuadrado* _crear = nullptr;
    PiezasArchivos::BotonCuadrado* _buscar = nullptr;
    QWidget* _zonaLista = nullptr;
    QStackedLayout* _pilaLista = nullptr;
    QWidget* _cargando = nullptr;
    QWidget* _vacia = nullptr;
    QScrollArea* _area = nullptr;
    QWidget* _columna = nullptr;
    QVBoxLayout* _capaColumna = nullptr;
};
