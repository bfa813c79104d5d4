#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/DesplegableOpciones.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Pestana/ControlesTabController.h"
#include "Vivo/Controles/ComponentesControles.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Controles/ValidacionControl.h"

#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"
#include "Dravium/PoliticaGraficas.h"
#include "Dravium/ResultadoDravium.h"
#include "Main/Compartido/ClaveParametro.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

class AlmacenCajas;
class Animacion;
class GiroFlecha;
class ChipsConfirmacion;
class ControlesController;
class FundidoFiltros;
class GraficaParametro;
class PanelEdicionControl;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// Pestaña "Control" de la tarjeta de un enlace: los equipos de la instalación como tarjetas
// desplegables con sus parámetros visibles en apartados (consignas, comandos y las categorías de solo
// lectura, con la configuración editable), las gráficas de las lecturas que se grafican, filtros por
// tipo y por equipo, la edición en línea de consignas con su confirmación y los comandos.
//
// No escucha al controlador: quien la aloja llama a `reconstruir` con cada aviso del controlador, y
// la vista entera se vuelve a leer de él y del estado de la pestaña (`ControlesTabController`: filtros,
// tarjetas desplegadas, edición y avisos). Compone sus secciones: los filtros (`FiltrosControles`), las
// tarjetas de equipo con sus apartados (`ApartadosControles`), el panel de edición en línea
// (`PanelEdicionControl`) y los chips de confirmación (`ChipsConfirmacion`); lo que se escribe se
// comprueba con `ValidacionControl`.
//
//   Control de equipos                           [Captura de la app]
//   TIPO [Todos|Consignas|Comandos|Lecturas]   EQUIPO [Todos|A|B]
//   ┌ Cámara A ──────────────────────────────────────────── ⌄ ┐
//   │ gráficas de las lecturas graficadas                      │
//   │ ┌ CONSIGNAS ─────────┐  ┌ COMANDOS ────────────────────┐ │
//   │ │ Consigna  20 °C [Cambiar]│ [Desescarche]             │ │
//   │ └────────────────────┘  └──────────────────────────────┘ │
//   └──────────────────────────────────────────────────────────┘
class APP_EXPORT ControlesTab : public QWidget
{
    Q_OBJECT
public:
    using FiltroTipo = ControlesTabController::FiltroTipo;
    static QString etiqueta(FiltroTipo filtro) { return ControlesTabController::etiqueta(filtro); }

    static constexpr int anchoCompacto = 700;
    static constexpr const char* nombreCaja = ControlesTabController::nombreCaja;

    // `almacen`: cajas locales (sin él, las de la aplicación).
    ControlesTab(ControlesController* controller, bool puedeModificar, PoliticaGraficas politicaGraficas,
                 QWidget* padre = nullptr, AlmacenCajas* almacen = nullptr);
    ~ControlesTab() override;

    ControlesController* controller() const { return _controller; }
    // Lo que la pestaña muestra y decide (filtros, tarjetas desplegadas, edición, avisos).
    ControlesTabController* estado() const { return _estado; }
    bool puedeModificar() const { return _estado->puedeModificar(); }
    const PoliticaGraficas& politicaGraficas() const { return _politica; }

    // Vuelve a construir la vista desde el controlador.
    void reconstruir();

    FiltroTipo filtroTipo() const { return _estado->filtroTipo(); }
    const std::optional<QString>& filtroEquipo() const { return _estado->filtroEquipo(); }
    void setFiltroTipo(FiltroTipo filtro);
    void setFiltroEquipo(std::optional<QString> controlUuid);
    // Parámetro del panel de edición abierto.
    const std::optional<ClaveParametro>& editando() const { return _estado->editando(); }
    const QSet<QString>& desplegados() const { return _estado->desplegados(); }
    // Énfasis (0..1) del segmento de filtro `segmento` (su nombre) del grupo "tipo" o "equipo": el activo
    // entra y el que lo era sale en 180 ms.
    double enfasisFiltro(const QString& grupo, const QString& segmento) const;
    const QSet<QString>& avisosSinConexion() const { return _estado->avisosSinConexion(); }
    int sacudidas(const QString& controlUuid) const { return _estado->sacudidas(controlUuid); }
    bool esMovil() const;
    QString claveDesplegado(const QString& controlUuid) const
    {
        return _estado->claveDesplegado(controlUuid);
    }

    // Abre el panel de edición de un parámetro (lo que hace "Cambiar").
    void editar(const ControlDravium& control, const ParametroControl& parametro);
    void cancelarEdicion();
    void alternarDesplegado(const QString& controlUuid);
    // Texto del campo numérico del panel abierto.
    const QString& campo() const { return _estado->campo(); }
    std::optional<double> opcionElegida() const { return _estado->opcionElegida(); }

    // Textos de un valor.
    static QString formatear(double valor) { return ValidacionControl::formatear(valor); }
    static QString textoDe(const ParametroControl& parametro, std::optional<double> valor)
    {
        return ValidacionControl::textoDe(parametro, valor);
    }
    static std::pair<QString, QString> tituloYSubtitulo(const ParametroControl& parametro,
                                                        const QString& extra);
    // El texto del campo como número ("21,5" es 21.5); nada si no lo es.
    static std::optional<double> valorEnCampo(const QString& texto)
    {
        return ValidacionControl::valorEnCampo(texto);
    }
    // Opciones de un parámetro con etiquetas de valores, sin repetidas ni fuera del rango.
    static QList<OpcionControl> opcionesDe(const ParametroControl& parametro)
    {
        return ValidacionControl::opcionesDe(parametro);
    }
    static bool usaDesplegable(const ParametroControl& parametro, const QList<OpcionControl>& opciones)
    {
        return ValidacionControl::usaDesplegable(parametro, opciones);
    }
    // Reparte apartados de estos pesos en dos columnas: el índice de columna (0 o 1) de cada uno.
    static QList<int> repartirColumnas(const QList<int>& pesos);

signals:
    // Tras cada reconstrucción (las pruebas esperan a ella).
    void reconstruida();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* construirContenido();
    QWidget* construirTarjetaEquipo(const ControlDravium& control, QWidget* padre);
    QWidget* construirFilaLectura(const ControlDravium& control, const ParametroControl& parametro,
                                  QWidget* padre);
    QWidget* construirFilaConsigna(const ControlDravium& control, const ParametroControl& parametro,
                                   QWidget* padre);
    QWidget* construirPanelEdicion(const ControlDravium& control, const ParametroControl& parametro);
    QWidget* construirComandos(const ControlDravium& control, const QList<ParametroControl>& comandos,
                               QWidget* padre);
    QWidget* construirConfirmacion(const ControlDravium& control, const ParametroControl& parametro,
                                   const QString& prefijo, QWidget* padre);
    QWidget* construirValorOCargando(const ControlDravium& control, const ParametroControl& parametro,
                                     QWidget* padre);
    // Relevo de `clave` con la vista de este estado; sigue al de la construcción anterior.
    Relevo* relevo(const QString& clave, const Relevo::Estilo& estilo, QWidget* vista, const QString& estado,
                   QWidget* padre);
    // El panel de edición abierto, si lo hay.
    PanelEdicionControl* panelAbierto() const;

    QCoro::Task<> confirmarConsigna(ControlDravium control, ParametroControl parametro);
    QCoro::Task<> confirmarComando(ControlDravium control, ParametroControl parametro);
    QCoro::Task<> capturarApp();
    void mostrarError(const QString& texto);
    void avisarSinConexion(const QString& controlUuid);
    void sumar(const ParametroControl& parametro, double paso);
    Animacion* animacionValor(const ClaveParametro& clave, const QString& texto);

    QPointer<ControlesController> _controller;
    ControlesTabController* _estado;
    PoliticaGraficas _politica;
    AlmacenCajas* _almacen;

    // Lo que dura más que una reconstrucción: animaciones, gráficas y el panel recién abierto.
    FundidoFiltros* _fundidoFiltros;
    ChipsConfirmacion* _chips;
    QHash<QString, Animacion*> _animSacudida;
    QHash<ClaveParametro, QString> _textosMostrados;
    QHash<ClaveParametro, QString> _textosAnteriores;
    QHash<QString, GiroFlecha*> _giroFlecha;
    // Cambios de alto de lo que aparece o desaparece al reconstruir (cuerpo, aviso y panel de una tarjeta).
    struct CambioAlto
    {
        Animacion* anim = nullptr;
        bool creciendo = false;
        bool presente = false;
        QPixmap imagen;
    };
    QHash<QString, CambioAlto> _cambiosAlto;
    struct TransicionAlto
    {
        std::chrono::milliseconds entrada;
        Curva curvaEntrada;
        std::chrono::milliseconds salida;
        Curva curvaSalida;
        double fundido = 0;
        bool fundidoLineal = false;
    };
    // Con la vista anterior aún viva: `viejo` es lo que había para `clave` (o nada), `habia` si su tarjeta
    // estaba. Hace crecer `nuevo` si acaba de aparecer; sin `nuevo`, devuelve la imagen menguante de lo
    // que se va (o nada).
    QWidget* transicionAlto(const QString& clave, QWidget* viejo, bool habia, QWidget* nuevo,
                            const TransicionAlto& t, QWidget* padre);
    QHash<ClaveParametro, Animacion*> _animValor;
    QHash<QString, Animacion*> _animRelevo;
    Animacion* _latido;
    QHash<QString, QPointer<GraficaParametro>> _graficas;
    bool _panelNuevo = false;
    std::optional<bool> _movilConstruido;
    // Lleva a la vista el panel de edición recién abierto, al paso de su apertura.
    void llevarPanelALaVista();
    Animacion* _desplazamientoPanel = nullptr;
    int _desplazamientoDesde = 0;
    int _desplazamientoHasta = 0;

    QScrollArea* _desplazable = nullptr;
    QVBoxLayout* _raiz = nullptr;
    QPointer<QWidget> _contenido;
    QPointer<QLineEdit> _campoEdicion;
};
