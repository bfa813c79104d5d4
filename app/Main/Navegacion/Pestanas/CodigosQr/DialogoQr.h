#pragma once

#include "app_export.h"

#include "CodigosQrRepositorio.h"
#include "EstiloQr.h"
#include "TarjetaQr.h"

#include "Kit/Dialogos/DialogoEditor.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class Animacion;
class QAbstractButton;
class QLabel;
class QLineEdit;
class VistaQr;
class OpcionesRegistroQr;
class BotonDialogoPrincipal;
class BotonDialogoSecundario;
class MarcoDialogoEditor;

Q_DECLARE_METATYPE(ArchivoParaQr)

// La dirección web de un código tal como se guarda: recortada, con "https://" delante si no empieza por
// "http://" ni "https://" (en mayúsculas o minúsculas; si ya lo lleva, tal cual). Nada si queda vacía, no se
// lee como dirección o su servidor no tiene un punto (una palabra suelta como "localhost" no vale).
APP_EXPORT std::optional<QString> urlNormalizadaQr(const QString& texto);

// Lo que se comprueba antes de guardar un código.
struct APP_EXPORT EntradaDialogoQr
{
    QString nombre;
    QString tipo = QStringLiteral("url");
    QString url;
    std::optional<qint64> archivoId;
    std::optional<QString> archivoNombre;
    std::optional<TarjetaQr> tarjeta;
};

// El primer fallo, en este orden: sin nombre, dirección no válida (tipo "url"), sin archivo (tipo
// "archivo"), tarjeta sin nombre (tipo "tarjeta"). Nada si se puede guardar.
APP_EXPORT std::optional<QString> validarDialogoQr(const EntradaDialogoQr& entrada);

// Un hueco que enseña un widget y anima su alto cuando cambia el widget o se muestra u oculta.
class APP_EXPORT HuecoQr final : public QWidget
{
    Q_OBJECT
public:
    HuecoQr(std::chrono::milliseconds duracion, QWidget* padre = nullptr);

    // Cambia el widget (el de antes se esconde; los dos han de ser suyos); `animar` falso lo pone de golpe.
    void poner(QWidget* hijo, bool animar = true);
    void mostrar(bool si, bool animar = true);
    QWidget* hijo() const { return _hijo; }
    bool mostrado() const { return _mostrado; }
    // Si el alto va aún de camino.
    bool animando() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void cambiado();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    int _objetivo(int ancho) const;

    QPointer<QWidget> _hijo;
    bool _mostrado = true;
    int _desde = 0;
    Animacion* _anim;
};

// Los controles del aspecto de un código: color, puntos, esquinas, logotipo y marco con su texto. Cada
// elección da un estilo nuevo a `alCambiar`; el texto del marco vive en su campo y solo avisa (el estilo va
// sin cambiar) para que la vista se pinte otra vez.
class APP_EXPORT EditorAspectoQr final : public QWidget
{
    Q_OBJECT
public:
    EditorAspectoQr(EstiloQr estilo, QLineEdit* textoMarco, std::function<void(EstiloQr)> alCambiar,
                    QWidget* padre = nullptr);

    const EstiloQr& estilo() const { return _estilo; }
    // Los botones por nombre de objeto: "colorQr_<argb>", "segmentoQr_<valor>", "logoQr", "marcoQr".
    QAbstractButton* boton(const QString& nombre) const;
    HuecoQr* huecoMarco() const { return _huecoMarco; }

private:
    void _aplicar(EstiloQr estilo);
    void _marcar();

    EstiloQr _estilo;
    QLineEdit* _textoMarco;
    std::function<void(EstiloQr)> _alCambiar;
    HuecoQr* _huecoMarco;
    QLabel* _contador;
    QList<QAbstractButton*> _muestras;
};

// El contenido del diálogo de crear o editar un código, con todo lo que el usuario escribe y elige.
class APP_EXPORT DialogoQr final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoDosColumnas = 600;
    static constexpr int anchoColumnaDerecha = 290;
    static constexpr int altoVistaPrevia = 230;
    static constexpr int separacion = 20;

    DialogoQr(ContextoDialogoEditor dialogo, CodigosQrRepositorio* repositorio, std::optional<CodigoQr> qr,
              std::optional<qint64> grupoId, QString rutaGrupo, QWidget* padre = nullptr);

    // El marco que lo lleva, con sus dos botones.
    void ponerMarco(MarcoDialogoEditor* marco, BotonDialogoSecundario* cancelar,
                    BotonDialogoPrincipal* principal);

    bool editando() const { return _qr.has_value(); }
    QLineEdit* nombre() const { return _nombre; }
    QLineEdit* url() const { return _url; }
    QLineEdit* textoMarco() const { return _textoMarco; }
    const QString& tipo() const { return _tipo; }
    void elegirTipo(const QString& tipo);
    const std::optional<qint64>& archivoId() const { return _archivoId; }
    const std::optional<QString>& archivoNombre() const { return _archivoNombre; }
    const std::optional<TarjetaQr>& tarjeta() const { return _tarjeta; }
    const std::optional<qint64>& grupoId() const { return _grupoId; }
    const QString& rutaGrupo() const { return _rutaGrupo; }
    const EstiloQr& estilo() const { return _estilo; }
    bool activo() const { return _activo; }
    bool registro() const { return _registro; }
    int retraso() const { return _retraso; }
    bool guardandoAhora() const { return _guardando; }
    const std::optional<QString>& error() const { return _error; }
    // El estilo con el texto del marco recortado, el que se pinta y se guarda.
    EstiloQr estiloFinal() const;
    // El texto que codifica la vista previa.
    QString textoVistaPrevia() const;
    bool dosColumnas() const;

    QWidget* columnaDatos() const { return _datos; }
    QWidget* panelVistaPrevia() const { return _panelPrevia; }
    VistaQr* vistaPrevia() const { return _vista; }
    EditorAspectoQr* editorAspecto() const { return _aspecto; }
    HuecoQr* huecoDestino() const { return _huecoDestino; }
    HuecoQr* huecoRegistro() const { return _huecoRegistro; }
    QWidget* filaArchivo() const;
    QWidget* filaTarjeta() const;
    QWidget* filaGrupo() const { return _filaGrupo; }
    QAbstractButton* interruptorActivo() const { return _interruptorActivo; }
    QLabel* etiquetaError() const { return _etiquetaError; }
    BotonDialogoPrincipal* botonPrincipal() const { return _principal; }
    BotonDialogoSecundario* botonCancelar() const { return _cancelar; }
    // El texto que enseña la fila del archivo bajo el nombre ("Elegir un archivo de Archivos", ...).
    QString avisoArchivo() const;
    bool avisoArchivoEnRojo() const;

    QCoro::Task<> guardar();
    QCoro::Task<> elegirArchivo();
    QCoro::Task<> editarTarjetaQr();
    QCoro::Task<> elegirGrupo();
    // Lo que hace `elegirArchivo` con el archivo que vuelve del selector.
    void ponerArchivo(const ArchivoParaQr& archivo);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    QWidget* _construirDatos();
    QWidget* _destino();
    void _pintarFilas();
    void _pintarVista();
    void _pintarBotones();
    void _ponerError(std::optional<QString> error);
    void _colocar();
    void _avisarTamano();
    QCoro::Task<> _cargarFoto(QString url);

    ContextoDialogoEditor _dialogo;
    QPointer<CodigosQrRepositorio> _repositorio;
    std::optional<CodigoQr> _qr;
    QLineEdit* _nombre;
    QLineEdit* _url;
    QLineEdit* _textoMarco;
    QString _tipo;
    std::optional<qint64> _archivoId;
    std::optional<QString> _archivoNombre;
    bool _activo;
    bool _registro;
    int _retraso;
    std::optional<TarjetaQr> _tarjeta;
    QString _fotoTarjeta;
    EstiloQr _estilo;
    std::optional<qint64> _grupoId;
    QString _rutaGrupo;
    bool _guardando = false;
    std::optional<QString> _error;

    QWidget* _datos = nullptr;
    QWidget* _panelPrevia = nullptr;
    VistaQr* _vista = nullptr;
    QString _claveVista;
    EditorAspectoQr* _aspecto = nullptr;
    QWidget* _segmentosTipo = nullptr;
    HuecoQr* _huecoDestino = nullptr;
    QWidget* _campoUrl = nullptr;
    QWidget* _filaArchivo = nullptr;
    QWidget* _filaTarjeta = nullptr;
    QWidget* _filaGrupo = nullptr;
    HuecoQr* _huecoRegistro = nullptr;
    QAbstractButton* _interruptorActivo = nullptr;
    QLabel* _subtituloActivo = nullptr;
    QLabel* _etiquetaError = nullptr;
    QPointer<MarcoDialogoEditor> _marco;
    QPointer<BotonDialogoSecundario> _cancelar;
    QPointer<BotonDialogoPrincipal> _principal;
};

// Abre el diálogo de crear (sin `qr`) o editar un código; verdadero si se guardó.
APP_EXPORT QCoro::Task<bool> editarCodigoQr(QWidget* contexto, CodigosQrRepositorio* repositorio,
                                            std::optional<CodigoQr> qr, std::optional<qint64> grupoId,
                                            QString rutaGrupo);

// El contenido del selector de archivos: la búsqueda y la lista de los archivos activos que el usuario ve.
class APP_EXPORT ListaArchivosQr final : public QWidget
{
    Q_OBJECT
public:
    ListaArchivosQr(ContextoDialogoEditor dialogo, CodigosQrRepositorio* repositorio,
                    QWidget* padre = nullptr);

    QLineEdit* busqueda() const { return _busqueda; }
    const std::optional<QList<ArchivoParaQr>>& archivos() const { return _archivos; }
    const std::optional<QString>& error() const { return _error; }
    // Los archivos que pasan el filtro de ahora, en el orden del repositorio.
    QList<ArchivoParaQr> filtrados() const;
    // Las filas que se ven ("filaArchivoQr_<id>").
    QList<QWidget*> filas() const;
    // El texto que ocupa el área sin filas ("Ningún archivo coincide", el error), o vacío.
    QString avisoArea() const;

    // Si el archivo pasa la consulta ya normalizada: su nombre, un blanco y su carpeta, sin tildes.
    static bool coincide(const ArchivoParaQr& archivo, const QString& consulta);

private:
    QCoro::Task<> _cargar();
    void _mostrar();

    ContextoDialogoEditor _dialogo;
    QPointer<CodigosQrRepositorio> _repositorio;
    std::optional<QList<ArchivoParaQr>> _archivos;
    std::optional<QString> _error;
    QLineEdit* _busqueda;
    QWidget* _area;
    QWidget* _cuerpo = nullptr;
};

// El selector "Elegir archivo"; nada si se cancela.
APP_EXPORT QCoro::Task<std::optional<ArchivoParaQr>> elegirArchivoQr(QWidget* contexto,
                                                                     CodigosQrRepositorio* repositorio);

// Lo que el diálogo de ver un código pide a la pestaña.
struct APP_EXPORT AccionesVerQr
{
    std::function<void(CodigoQr, bool svg)> descargar;
    std::function<void(CodigoQr)> copiar;
    std::function<void(CodigoQr)> registros;
};

// El diálogo de ver un código: su dibujo, el aviso si no funciona, el enlace que se copia, y "Registros (N)",
// "SVG" y "Descargar PNG". Los registros se abren después de cerrarlo.
APP_EXPORT QCoro::Task<> verCodigoQr(QWidget* contexto, CodigoQr qr, AccionesVerQr acciones);
// La nota roja bajo el dibujo de un código que no funciona (vacía si funciona).
APP_EXPORT QString notaVerQr(const CodigoQr& qr);
