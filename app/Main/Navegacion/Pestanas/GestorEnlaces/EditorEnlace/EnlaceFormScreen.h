#pragma once

#include "app_export.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/CapaEnlace.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/ProcesadoImagen.h"
#include "ReglasEnlace.h"

#include <QByteArray>
#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

class ClienteBackend;
class EditorCapas;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RecortadorImagen;
class TarjetaEnlace;
class ValoresPortada;

// Lo que devuelve el editor de una tarjeta al guardar; quien lo abrió sube las imágenes y guarda la fila.
struct ResultadoEnlace
{
    QString titulo;
    QString url;
    QString modoDiagrama;
    QString descripcion;
    // La cabecera recortada a 2:1 y procesada; nada si no se tocó la imagen.
    std::optional<ProcessedImage> imagenProcesada;
    // La URL de la cabecera guardada; nada si se quitó.
    std::optional<QString> imagenUrl;
    // Las capas tal cual: las añadidas aquí llevan aún sus bytes y ninguna URL.
    QList<CapaEnlace> capas;
    // `ValorPortada::toJson` de cada valor, en su orden.
    nlohmann::ordered_json valoresPortada = nlohmann::ordered_json::array();
};
Q_DECLARE_METATYPE(ResultadoEnlace)

// El diálogo en que el paso de enlaces del asistente crea o edita una tarjeta: trabaja sobre una copia de
// la fila y, al guardar, se cierra con un `ResultadoEnlace`; no escribe nada en el backend. En el centro,
// la tarjeta misma tal como se verá (la tarjeta del gestor), con el recortador sobre su imagen; debajo los
// campos, los valores de la portada y la elección entre diagrama propio y página web.
class APP_EXPORT EnlaceFormScreen : public QWidget, public MedidaDialogoEditor
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using ElegirFichero = std::function<QCoro::Task<std::optional<QByteArray>>(QWidget*)>;
    using AbrirDiagrama = std::function<QCoro::Task<bool>(QWidget*, qint64, QString)>;
    using ElegirParametro =
        std::function<QCoro::Task<std::optional<ValorPortada>>(QWidget*, QString, std::optional<QString>)>;

    static constexpr double altoMinimoCabecera = 56;
    // La descarga de la imagen guardada para ajustarla de nuevo: plazo y tope.
    static constexpr int plazoDescargaMs = 20000;
    static constexpr qint64 limiteDescarga = 20LL * 1024 * 1024;

    struct Argumentos
    {
        // La fila del enlace (columna → valor), o nada para uno nuevo.
        std::optional<Json> enlace;
        QString cloudDraviumUuid;
        ClienteBackend* cliente = nullptr;
        // Sin el primero, el diálogo de archivos del sistema. El editor del diagrama del enlace lo abre quien
        // abre el diálogo, con sus dependencias: sin él, "Diseñar diagrama" no abre nada.
        ElegirFichero elegirFichero;
        AbrirDiagrama abrirDiagrama;
        // Las capas con que se abre en lugar de las de la fila (las nuevas aún sin subir, con sus bytes).
        std::optional<QList<CapaEnlace>> capas;
    };

    // Abre el diálogo en el navegador raíz de `contexto` y espera a que se cierre. Si `contexto` se destruye
    // con el diálogo abierto, este se cierra sin valor; la espera acaba igualmente después (en el bucle de
    // eventos), así que quien espera comprueba que sigue vivo antes de usar lo suyo.
    static QCoro::Task<std::optional<ResultadoEnlace>> abrir(QWidget* contexto, Argumentos argumentos);

    EnlaceFormScreen(ContextoDialogoEditor dialogo, Argumentos argumentos, QWidget* padre = nullptr);
    ~EnlaceFormScreen() override;

    QSize tamanoDialogo(QSize ventana) const override;
    // La vista previa en una ventana de ese tamaño: el diálogo mide su ancho más 48.
    static QSizeF tamanoTarjeta(QSize ventana);

    // Lo que ven las pruebas.
    QLineEdit* campoTitulo() const { return _titulo; }
    QLineEdit* campoDescripcion() const { return _descripcion; }
    QLineEdit* campoUrl() const { return _url; }
    TarjetaEnlace* tarjeta() const { return _tarjeta; }
    RecortadorImagen* recortador() const { return _recortador; }
    QPushButton* botonAnadirValor() const { return _anadirValor; }
    QPushButton* botonGuardar() const { return _guardar; }
    QAbstractButton* botonModo(const QString& modo) const;
    QAbstractButton* botonDisenar() const { return _disenar; }
    QAbstractButton* botonModoPro() const { return _modoPro; }
    QWidget* areaImagen() const { return _areaImagen; }
    const ListaValoresPortada& valores() const { return _valores; }
    const QString& modoDiagrama() const { return _modoDiagrama; }
    bool hayImagen() const;
    bool cargandoImagen() const { return _cargandoImagen; }
    const QList<CapaEnlace>& capas() const { return _capas; }
    QList<QWidget*> filasValores() const;
    // El editor de capas ("Modo pro"): las asas sobre la banda y el panel bajo la vista previa.
    EditorCapas* editorCapas() const { return _editorCapas; }
    QWidget* panelCapas() const { return _panelCapas; }
    std::optional<int> capaSeleccionada() const;
    QCoro::Task<> agregarCapa();
    void quitarCapa(int indice);
    void seleccionarCapa(std::optional<int> indice);
    void ponerHoverCapa(HoverCapa hover);

    QCoro::Task<> elegirImagenNueva();
    QCoro::Task<> activarAjusteImagenExistente();
    void quitarImagen();
    QCoro::Task<> anadirValor();
    // Añade un valor ya elegido (el paso final de `anadirValor`): falso si estaba o la lista está llena.
    bool anadirValorElegido(const ValorPortada& valor);
    QCoro::Task<> renombrarValor(int indice);
    QCoro::Task<> elegirIcono(int indice);
    void quitarValor(int indice);
    void ponerModo(const QString& modo);
    QCoro::Task<> guardar();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _construir();
    void _refrescar();
    void _rehacerValores();
    void _rehacerCapas();
    void _colocarImagen();
    void _mensaje(const QString& texto, const QString& icono, QRgb fondo);
    std::optional<qint64> _idEnlace() const;

    ContextoDialogoEditor _dialogo;
    Argumentos _args;
    std::shared_ptr<bool> _vivo = std::make_shared<bool>(true);

    QString _modoDiagrama;
    std::optional<QString> _imagenUrl;
    QByteArray _bytesImagen;
    int _versionRecorte = 0;
    bool _imagenQuitada = false;
    bool _cargandoImagen = false;
    bool _guardando = false;
    bool _pro = false;
    QList<CapaEnlace> _capas;
    ListaValoresPortada _valores;

    QScrollArea* _desplazable = nullptr;
    QLabel* _cabecera = nullptr;
    QAbstractButton* _modoPro = nullptr;
    TarjetaEnlace* _tarjeta = nullptr;
    QWidget* _areaImagen = nullptr;
    RecortadorImagen* _recortador = nullptr;
    QLabel* _pastilla = nullptr;
    QWidget* _botonesImagen = nullptr;
    QLineEdit* _titulo = nullptr;
    QLineEdit* _descripcion = nullptr;
    QLabel* _contador = nullptr;
    QVBoxLayout* _listaValores = nullptr;
    QPushButton* _anadirValor = nullptr;
    QAbstractButton* _interno = nullptr;
    QAbstractButton* _externo = nullptr;
    QWidget* _bloqueUrl = nullptr;
    QLineEdit* _url = nullptr;
    QWidget* _bloqueInterno = nullptr;
    QAbstractButton* _disenar = nullptr;
    QPushButton* _guardar = nullptr;
    EditorCapas* _editorCapas = nullptr;
    QWidget* _panelCapas = nullptr;
    QVBoxLayout* _contenidoCapas = nullptr;
};
