#pragma once

#include "app_export.h"

#include "TarjetaEnlace.h"

#include "Kit/Rejilla/TironRefrescar.h"

#include <QHash>
#include <QMarginsF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class GestorEnlacesController;
class GridReordenable;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;
class TextoFundido;

// Medidas de la rejilla para una ventana: la altura base (H − 56 − margen superior del sistema) × 0,47,
// cada tarjeta h × escala de alto y como mucho 1,6 veces eso de ancho; márgenes 16 a los lados, arriba
// 84 con la barra de los administradores (16 sin ella) y abajo 16 (en la disposición estrecha, más el
// margen inferior del sistema y 60 de la barra).
struct APP_EXPORT GeometriaRejilla
{
    double altoBase = 0;
    double altoCelda = 0;
    double anchoMaximo = 0;
    QMarginsF margenes;

    static GeometriaRejilla calcular(QSizeF ventana, double escala, bool conBarra,
                                     double margenSuperiorSistema = 0, double margenInferiorSistema = 0);
};

// Cuerpo de la pestaña sin tarjeta abierta: la rejilla de la raíz (grupos y enlaces sueltos) o de un
// grupo abierto, filtrada por la búsqueda y la ubicación, en el orden guardado y con fijadas delante;
// encima, para los administradores, la barra con el campo de búsqueda, los botones de instalaciones y de
// ubicación y el contador. Sin tarjetas, "Sin resultados" o el grupo vacío. Las tarjetas se conservan
// por su clave entre reconstrucciones.
//
//   ┌ [🔍 Buscar por enlace, instalación o cliente…] [🏢] [🗺³] [📟 12] ┐
//   │ [tarjeta] [tarjeta] [tarjeta]                                       │
//   │ [tarjeta] …                                                         │
class APP_EXPORT RejillaTarjetas : public QWidget
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // Lo que la rejilla pide fuera de ella (nada si no se da).
    struct Acciones
    {
        std::function<void()> abrirInstalaciones;
        std::function<void(qint64 instalacion)> editarInstalacion;
        std::function<void(const Json& grupo)> editarGrupo;
    };

    RejillaTarjetas(GestorEnlacesController* estado, Acciones acciones, QWidget* padre = nullptr);

    void sincronizar();

    GridReordenable* grid() const { return _grid; }
    QWidget* barra() const { return _barra; }
    QLineEdit* campoBusqueda() const { return _campo; }
    QToolButton* botonUbicacion() const { return _ubicacion; }
    QLabel* insigniaUbicacion() const { return _insignia; }
    TextoFundido* contador() const { return _contador; }
    TarjetaEnlace* tarjeta(const QString& clave) const { return _tarjetas.value(clave); }
    // La vista vacía que se ve ("sinResultados", "grupoVacio") o nada.
    QString vacia() const;
    GeometriaRejilla geometria() const;
    // Grande en la disposición estrecha; si no, el tamaño elegido.
    TamanoTarjeta tamanoEfectivo() const;

    // Datos de la tarjeta de un enlace y de un grupo.
    TarjetaEnlace::Datos datosEnlace(const Json& enlace) const;
    TarjetaEnlace::Datos datosGrupo(const Json& grupo) const;
    EstadoConexion estadoConexion(const Json& enlace) const;
    int alarmasDeEnlace(const Json& enlace) const;
    QStringList desgloseDeEnlace(const Json& enlace) const;
    int alarmasDeGrupo(const Json& enlaces) const;
    QStringList desgloseDeGrupo(const Json& enlaces) const;

    // Abre el filtro de ubicación y aplica su respuesta (cargando las regiones).
    void abrirFiltroUbicacion();
    // Tirar hacia abajo con la rueda estando arriba del todo: cuánto se lleva tirado (px) y lo que hace
    // falta para recargar los enlaces.
    static constexpr double tironParaRefrescar = TironRefrescar::umbral;
    double tiron() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    struct Tarjeta
    {
        QString clave;
        TarjetaEnlace::Datos datos;
        std::function<void()> alPulsar;
        std::function<void()> alFijar;
        std::function<void()> alEditar;
    };
    void _construirBarra();
    QList<Tarjeta> _construirItemsRaiz() const;
    QList<Tarjeta> _construirItemsGrupo(const QList<Json>& enlaces) const;
    Tarjeta _tarjetaEnlace(const Json& enlace) const;
    QList<Tarjeta> _ordenar(QList<Tarjeta> tarjetas) const;
    const Json* _soloEnlaces() const;
    void _colocarBarra();
    void _actualizarBarra(int coincidentes, int enAlcance);

    GestorEnlacesController* _estado;
    Acciones _acciones;
    GridReordenable* _grid = nullptr;
    QWidget* _sinResultados = nullptr;
    QLabel* _textoSinResultados = nullptr;
    QWidget* _grupoVacio = nullptr;
    QWidget* _barra = nullptr;
    QLineEdit* _campo = nullptr;
    QToolButton* _limpiarCampo = nullptr;
    QToolButton* _ubicacion = nullptr;
    QLabel* _insignia = nullptr;
    TextoFundido* _contador = nullptr;
    QHash<QString, QPointer<TarjetaEnlace>> _tarjetas;
    bool _sincronizando = false;
    TironRefrescar* _tiron = nullptr;
};
