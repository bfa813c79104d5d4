#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/ComponentesControles.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/DesplegableOpciones.h"

#include "Main/Compartido/ClaveParametro.h"
#include "Main/Dravium/ControlDravium.h"
#include "Main/Dravium/ParametroControl.h"
#include "Main/Dravium/PoliticaGraficas.h"
#include "Main/Dravium/ResultadoDravium.h"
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
class Caja;
class ControlesController;
class GraficaParametro;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class Temporizador;

// Pestaña "Control" de la tarjeta de un enlace: los equipos de la instalación como tarjetas
// desplegables con sus parámetros visibles en apartados (consignas, comandos y las categorías de solo
// lectura, con la configuración editable), las gráficas de las lecturas que se grafican, filtros por
// tipo y por equipo, la edición en línea de consignas con su confirmación y los comandos.
//
// No escucha al controlador: quien la aloja llama a `reconstruir` con cada aviso del controlador, y
// la vista entera se vuelve a leer de él y de los campos propios de la pestaña.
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
    enum class FiltroTipo
    {
        todos,
        consignas,
        comandos,
        lecturas,
    };
    static QString etiqueta(FiltroTipo filtro);

    static constexpr int anchoCompacto = 700;
    static constexpr const char* nombreCaja = "controles_equipos_desplegado";

    // `almacen`: cajas locales (sin él, las de la aplicación).
    ControlesTab(ControlesController* controller, bool puedeModificar, PoliticaGraficas politicaGraficas,
                 QWidget* padre = nullptr, AlmacenCajas* almacen = nullptr);
    ~ControlesTab() override;

    ControlesController* controller() const { return _controller; }
    bool puedeModificar() const { return _puedeModificar; }
    const PoliticaGraficas& politicaGraficas() const { return _politica; }

    // Vuelve a construir la vista desde el controlador.
    void reconstruir();

    FiltroTipo filtroTipo() const { return _filtroTipo; }
    const std::optional<QString>& filtroEquipo() const { return _filtroEquipo; }
    void setFiltroTipo(FiltroTipo filtro);
    void setFiltroEquipo(std::optional<QString> controlUuid);
    // Parámetro del panel de edición abierto.
    const std::optional<ClaveParametro>& editando() const { return _editando; }
    const QSet<QString>& desplegados() const { return _desplegados; }
    // Énfasis (0..1) del segmento de filtro `segmento` (su nombre) del grupo "tipo" o "equipo": el activo
    // entra y el que lo era sale en 180 ms.
    double enfasisFiltro(const QString& grupo, const QString& segmento) const;
    const QSet<QString>& avisosSinConexion() const { return _avisosSinConexion; }
    int sacudidas(const QString& controlUuid) const { return _sacudidas.value(controlUuid); }
    bool esMovil() const;
    QString claveDesplegado(const QString& controlUuid) const;

    // Abre el panel de edición de un parámetro (lo que hace "Cambiar").
    void editar(const ControlDravium& control, const ParametroControl& parametro);
    void cancelarEdicion();
    void alternarDesplegado(const QString& controlUuid);
    // Texto del campo numérico del panel abierto.
    const QString& campo() const { return _campo; }
    std::optional<double> opcionElegida() const { return _opcionElegida; }

    // Textos de un valor.
    static QString formatear(double valor);
    static QString textoDe(const ParametroControl& parametro, std::optional<double> valor);
    static std::pair<QString, QString> tituloYSubtitulo(const ParametroControl& parametro,
                                                        const QString& extra);
    // El texto del campo como número ("21,5" es 21.5); nada si no lo es.
    static std::optional<double> valorEnCampo(const QString& texto);
    // Opciones de un parámetro con etiquetas de valores, sin repetidas ni fuera del rango.
    static QList<OpcionControl> opcionesDe(const ParametroControl& parametro);
    static bool usaDesplegable(const ParametroControl& parametro, const QList<OpcionControl>& opciones);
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
    friend class PanelEdicionControl;

    struct Apartado
    {
        QString titulo;
        int peso = 0;
        QWidget* vista = nullptr;
    };

    void cargarDesplegado();
    QWidget* construirContenido();
    QWidget* construirFiltros(QWidget* padre);
    QWidget* construirTarjetaEquipo(const ControlDravium& control, QWidget* padre);
    QWidget* construirApartados(const QList<Apartado>& apartados, QWidget* padre);
    QWidget* construirApartado(const QString& titulo, const QList<QWidget*>& filas, QWidget* padre);
    QWidget* construirFilaControl(const ParametroControl& parametro, const QString& titulo,
                                  const QString& subtitulo, QWidget* derecha, QWidget* padre,
                                  QWidget* debajo = nullptr, QWidget* pie = nullptr);
    QWidget* construirFilaLectura(const ControlDravium& control, const ParametroControl& parametro,
                                  QWidget* padre);
    QWidget* construirFilaConsigna(const ControlDravium& control, const ParametroControl& parametro,
                                   QWidget* padre);
    QWidget* construirComandos(const ControlDravium& control, const QList<ParametroControl>& comandos,
                               QWidget* padre);
    QWidget* construirConfirmacion(const ControlDravium& control, const ParametroControl& parametro,
                                   const QString& prefijo, QWidget* padre);
    QWidget* construirValorOCargando(const ControlDravium& control, const ParametroControl& parametro,
                                     QWidget* padre);
    QWidget* construirAvisoSinConexion(QWidget* padre);
    // Relevo de `clave` con la vista de este estado; sigue al de la construcción anterior.
    Relevo* relevo(const QString& clave, const Relevo::Estilo& estilo, QWidget* vista, const QString& estado,
                   QWidget* padre);

    QList<ControlDravium> equipos() const;
    QList<ParametroControl> visiblesDe(const QString& controlUuid) const;
    QList<ParametroControl> lecturasDe(const QString& controlUuid) const;
    bool hayLecturas() const;
    bool tipoDisponible(FiltroTipo tipo) const;
    bool mostrarFiltroTipo() const;
    bool puedeAjustar(const ControlDravium& control, const ParametroControl& parametro) const;
    bool puedeEscribirComandos(const ControlDravium& control) const;

    QCoro::Task<> confirmarConsigna(ControlDravium control, ParametroControl parametro);
    QCoro::Task<> confirmarComando(ControlDravium control, ParametroControl parametro);
    QCoro::Task<> capturarApp();
    void informar(const ResultadoDravium<bool>& resultado, const QString& textoExito);
    void mostrarError(const QString& texto);
    void avisarSinConexion(const QString& controlUuid);
    void sumar(const ParametroControl& parametro, double paso);
    Animacion* animacionValor(const ClaveParametro& clave, const QString& texto);

    QPointer<ControlesController> _controller;
    bool _puedeModificar;
    PoliticaGraficas _politica;
    AlmacenCajas* _almacen;

    FiltroTipo _filtroTipo = FiltroTipo::todos;
    std::optional<QString> _filtroEquipo;
    std::optional<ClaveParametro> _editando;
    QString _campo;
    std::optional<double> _opcionElegida;
    int _pulso = 0;
    bool _campoEnfocado = false;
    QSet<QString> _avisosSinConexion;
    QHash<QString, Temporizador*> _temporizadoresAviso;
    QHash<QString, int> _sacudidas;
    QPointer<Caja> _caja;
    QSet<QString> _desplegados;
    bool _capturando = false;

    // Lo que dura más que una reconstrucción: animaciones, gráficas y el panel recién abierto.
    QHash<QString, Animacion*> _animSacudida;
    QHash<ClaveParametro, QString> _textosMostrados;
    QHash<ClaveParametro, QString> _textosAnteriores;
    QHash<QString, GiroFlecha*> _giroFlecha;
    // Cada chip de confirmación entra deslizándose cuando cambia de fase.
    QHash<ClaveParametro, std::pair<int, Animacion*>> _animChip;
    QSet<ClaveParametro> _chipsNacientes;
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
    struct FundidoFiltro
    {
        QString activo;
        QString anterior;
        Animacion* anim = nullptr;
    };
    QHash<QString, FundidoFiltro> _fundidoFiltro;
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
