#pragma once

#include "app_export.h"

#include "ConexionDiagramaController.h"

#include "Diagrama/Conexion/VistasConexion.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/NodoDiagrama.h"

#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

// El elemento de conexión en la escena, sobre su estado (que comprueba, guarda y valora): la vista de su
// aspecto (píldora, tarjeta, cadena o radar), hecha de nuevo con cada aviso del estado (también el de cada
// 20 s). Lo quieto va en dos imágenes guardadas por escala (lo de debajo y, en la tarjeta y el radar, el
// disco de encima); en cada fotograma del pulso solo se pinta lo que se mueve con él, y con el pulso quieto
// nada. Mientras corre una transición (un fundido, un color que cambia, la entrada de una fila) se pinta
// entero en cada fotograma. En el visor lo construye el contexto vivo; sin él (editor, vistas previas,
// miniaturas), `deMuestra` con los datos de muestra. El camino vectorial pinta el fotograma quieto del
// instante, sin imágenes guardadas.
class APP_EXPORT ConexionDiagrama final : public NodoDiagrama
{
public:
    // `interactivo`: responde al puntero (el visor).
    ConexionDiagrama(ConexionDiagramaController::Entradas entradas, bool interactivo,
                     ConexionDiagramaController::Dependencias dependencias = {});
    ~ConexionDiagrama() override;

    // La de la fila del tipo en la escena: muestra, alarmas visibles, sin instalación ni token.
    static std::unique_ptr<NodoDiagrama> deMuestra(const PunteroElemento& elemento,
                                                   const ContextoDiagrama& contexto);

    ConexionDiagramaController* estado() const { return _estado.get(); }

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return true; }
    bool animado(qint64 ahoraMs) const override;
    QString claseVista() const override { return QStringLiteral("conexion"); }
    bool puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs) override;
    std::optional<Qt::CursorShape> cursor(QPointF local) const override;
    QString ayudaEn(QPointF local) const override;
    void olvidarCaches() override;

    // Lo que recibe la vista, rehecho con cada aviso del estado.
    const DatosVistaConexion& datosVista() const { return _datos; }
    // La vista para el tamaño de ahora.
    const VistaConexion& vista() const;
    // Se ofrece «Comprobar».
    bool conBoton() const { return _datos.boton.has_value(); }
    // Dónde está «Comprobar», en coordenadas propias; vacío sin botón.
    QRectF zonaBoton() const { return vista().zonaBoton(); }
    // Lo que pide del pulso al pintarse.
    bool quierePulso() const;
    // Las imágenes guardadas se rehicieron tantas veces (para las pruebas de lo que cuesta un fotograma).
    int cachesRehechas() const { return _cache.rehechas(); }

private:
    void rehacer();

    bool _interactivo;
    // Medios quietos (miniaturas, capturas): sin pulso ni transiciones.
    bool _quieto = false;
    bool _pulsandoBoton = false;
    DatosVistaConexion _datos;
    mutable std::optional<VistaConexion> _vista;
    TransicionesConexion _transiciones;
    // Sube con cada cambio de los datos.
    quint64 _generacion = 1;
    CacheVistaConexion _cache;
    std::function<void()> _repintar;
    // El último: se va antes que lo que tocan sus avisos.
    std::unique_ptr<ConexionDiagramaController> _estado;
};
