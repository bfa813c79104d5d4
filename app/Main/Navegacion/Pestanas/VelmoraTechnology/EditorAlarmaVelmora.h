#pragma once

#include "app_export.h"

#include "FormularioAlarmaVelmora.h"

#include "Editor/Selectores/SelectorParametro.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Main/Notificaciones/AlarmaVelmora.h"

#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class AlarmasVelmoraServicio;
class AvisoEditorAlarma;
class BotonDialogoPrincipal;
class BotonDialogoSecundario;
class CampoDecoradoEditor;
class EditorAlarmaRepositorio;
class FilaCasillaAlarma;
class FilaEleccionAlarma;
class FilaPastillasAlarma;
class FundidoAlarma;
class PastillaAlarma;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TamanoAnimadoDialogo;

// El modelo de equipo desde el que se crea una regla por modelo: la instalación (su id del cloud) que tiene
// un equipo de referencia, la biblioteca del modelo y el nombre con que se enseña.
struct ModeloAlarmaVelmora
{
    QString cloudUuid;
    QString library;
    QString nombre;
};

// Cómo se elige la lectura: el selector de parámetros del cloud (las pruebas dan otra respuesta).
using ElegirLecturaAlarma = std::function<QCoro::Task<std::optional<SelectorParametros::EleccionParametro>>(
    QWidget* contexto, QString cloud, QString token, SelectorParametros::OpcionesUno opciones)>;

// Con quién habla el editor; lo que falta, lo de la aplicación (su cliente, el servicio de reglas y el
// selector de parámetros).
struct DependenciasEditorAlarma
{
    EditorAlarmaRepositorio* repositorio = nullptr;
    AlarmasVelmoraServicio* servicio = nullptr;
    ElegirLecturaAlarma elegirLectura;
};

// Un campo de una línea del editor con un sufijo gris (la unidad) o un icono a la derecha.
class APP_EXPORT CampoAlarma final : public QLineEdit
{
    Q_OBJECT
public:
    explicit CampoAlarma(QWidget* padre = nullptr);
    void fijarSufijo(const QString& sufijo);
    QString sufijo() const { return _sufijo; }
    void fijarIcono(IconoMaterial icono);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void margenes();
    QString _sufijo;
    IconoMaterial _icono;
};

// El selector de la instalación de una regla: búsqueda con el foco y la lista de las que coinciden; pulsar
// una cierra el diálogo con su id.
class APP_EXPORT SelectorInstalacionAlarma final : public QWidget
{
    Q_OBJECT
public:
    SelectorInstalacionAlarma(ContextoDialogoEditor dialogo, QList<InstalacionAlarma> instalaciones,
                              std::optional<qint64> elegida);
    QLineEdit* busqueda() const { return _busqueda; }
    // Las filas a la vista, en orden (su texto es el nombre).
    QList<QAbstractButton*> filas() const { return _filas; }
    // Nula si hay alguna que coincide.
    QLabel* vacia() const { return _vacia; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void _filtrar();
    ContextoDialogoEditor _dialogo;
    QList<InstalacionAlarma> _instalaciones;
    std::optional<qint64> _elegida;
    QLineEdit* _busqueda;
    QVBoxLayout* _capaLista;
    QList<QAbstractButton*> _filas;
    QLabel* _vacia = nullptr;
};

// El editor de una regla de alarma del producto (nueva o propia): qué lectura se vigila y dónde (un equipo o
// todos los de su modelo, en todas o algunas instalaciones), cuándo avisa, durante cuánto, su nombre y a
// quién más avisa. Lee al abrirse la fila del usuario, las instalaciones y los compañeros; valida en orden,
// guarda por el servicio de reglas y cierra con verdadero.
class APP_EXPORT EditorAlarmaVelmora final : public QWidget, public MedidaDialogoEditor
{
    Q_OBJECT
public:
    EditorAlarmaVelmora(ContextoDialogoEditor dialogo, std::optional<AlarmaVelmora> alarma,
                        std::optional<ModeloAlarmaVelmora> modelo,
                        DependenciasEditorAlarma dependencias = {});
    ~EditorAlarmaVelmora() override;

    // El aviso del error aparece y se va en 200 ms; la caja de la regla por modelo aparece en 240 ms.
    static constexpr std::chrono::milliseconds duracionFundidoError{200};
    static constexpr std::chrono::milliseconds duracionFundidoModelo{240};

    QSize tamanoDialogo(QSize ventana) const override;

    const FormularioAlarmaVelmora& formulario() const { return _f; }
    bool cargando() const { return !_instalaciones && !_errorCarga; }
    std::optional<QString> errorCarga() const { return _errorCarga; }
    bool guardando() const { return _guardando; }
    // Guardada por el servicio (el diálogo se cierra con verdadero).
    bool guardada() const { return _guardada; }
    // El mensaje bajo los avisos (validación o fallo al guardar), si hay.
    std::optional<QString> error() const { return _error; }
    const QList<InstalacionAlarma>& instalaciones() const;
    const QList<UsuarioAlarma>& usuarios() const { return _usuarios; }

    FilaEleccionAlarma* filaInstalacion() const { return _filaInstalacion; }
    FilaEleccionAlarma* filaLectura() const { return _filaLectura; }
    AvisoEditorAlarma* avisoToken() const { return _avisoToken; }
    QWidget* ambito() const { return _ambito; }
    PastillaAlarma* pastillaSoloEquipo() const { return _soloEquipo; }
    PastillaAlarma* pastillaModelo() const { return _todosModelo; }
    QLabel* notaModelo() const { return _notaModelo; }
    QWidget* cajaModelo() const { return _cajaModelo; }
    QLabel* textoModelo() const { return _textoModelo; }
    PastillaAlarma* pastillaTodas() const { return _todas; }
    PastillaAlarma* pastillaAlgunas() const { return _algunas; }
    QLineEdit* busquedaInstalacion() const { return _buscaInstalacion; }
    // Las filas de instalaciones de la regla por modelo a la vista.
    QList<FilaCasillaAlarma*> filasInstalaciones() const { return _filasInstalaciones; }
    QList<PastillaAlarma*> pastillasCondicion() const { return _condiciones; }
    QList<PastillaAlarma*> pastillasDuracion() const { return _duraciones; }
    // Las de las etiquetas de valor de la lectura (solo con `igual` y etiquetas).
    QList<PastillaAlarma*> pastillasEtiqueta() const;
    QLabel* textoSinDatos() const { return _sinDatos; }
    CampoDecoradoEditor* decoracionValor() const { return _decoValor; }
    CampoDecoradoEditor* decoracionValor2() const { return _decoValor2; }
    CampoAlarma* campoValor() const { return _valor; }
    CampoAlarma* campoValor2() const { return _valor2; }
    QLineEdit* campoNombre() const { return _nombre; }
    CampoDecoradoEditor* decoracionNombre() const { return _decoNombre; }
    QLabel* cabeceraDestinatarios() const { return _cabeceraDestinatarios; }
    QLineEdit* busquedaUsuario() const { return _buscaUsuario; }
    QList<FilaCasillaAlarma*> filasUsuarios() const { return _filasUsuarios; }
    // "Nadie coincide", visible cuando ningún usuario coincide.
    QLabel* nadie() const { return _nadie; }
    AvisoEditorAlarma* avisoError() const { return _avisoError; }
    FundidoAlarma* fundidoError() const { return _fundidoError; }
    FundidoAlarma* fundidoModelo() const { return _fundidoModelo; }
    AvisoEditorAlarma* avisoCarga() const { return _avisoCarga; }
    BotonDialogoSecundario* botonCancelar() const { return _cancelar; }
    BotonDialogoPrincipal* botonPrincipal() const { return _principal; }

    QCoro::Task<> elegirInstalacion();
    QCoro::Task<> elegirLectura();
    QCoro::Task<> guardar();

signals:
    void cargado();

private:
    QCoro::Task<> _cargar();
    void _construirFormulario(QWidget* formulario);
    QWidget* _construirAmbito();
    QWidget* _construirDestinatarios();
    void _refrescar();
    void _refrescarAmbito();
    void _refrescarValores();
    void _refrescarInstalacionesModelo();
    void _refrescarUsuarios();
    void _fijarError(std::optional<QString> error);
    void _cambiar(const std::function<void()>& cambio);

    ContextoDialogoEditor _dialogo;
    std::optional<AlarmaVelmora> _alarma;
    std::optional<ModeloAlarmaVelmora> _modelo;
    QPointer<EditorAlarmaRepositorio> _repo;
    QPointer<AlarmasVelmoraServicio> _servicio;
    ElegirLecturaAlarma _elegirLectura;

    std::optional<QString> _token;
    std::optional<QList<InstalacionAlarma>> _instalaciones;
    QList<UsuarioAlarma> _usuarios;
    std::optional<QString> _errorCarga;
    FormularioAlarmaVelmora _f;
    bool _guardando = false;
    bool _guardada = false;
    std::optional<QString> _error;

    TamanoAnimadoDialogo* _tamano;
    MarcoDialogoEditor* _marco = nullptr;
    AvisoEditorAlarma* _avisoCarga = nullptr;
    QWidget* _cargandoZona = nullptr;
    QWidget* _formulario = nullptr;
    FilaEleccionAlarma* _filaInstalacion = nullptr;
    FilaEleccionAlarma* _filaLectura = nullptr;
    AvisoEditorAlarma* _avisoToken = nullptr;
    QWidget* _ambito = nullptr;
    PastillaAlarma* _soloEquipo = nullptr;
    PastillaAlarma* _todosModelo = nullptr;
    QLabel* _notaModelo = nullptr;
    QWidget* _cajaModelo = nullptr;
    FundidoAlarma* _fundidoModelo = nullptr;
    QLabel* _textoModelo = nullptr;
    PastillaAlarma* _todas = nullptr;
    PastillaAlarma* _algunas = nullptr;
    QWidget* _listaModelo = nullptr;
    QLineEdit* _buscaInstalacion = nullptr;
    QVBoxLayout* _capaInstalaciones = nullptr;
    QList<FilaCasillaAlarma*> _filasInstalaciones;
    QList<qint64> _idsInstalaciones;
    QList<PastillaAlarma*> _condiciones;
    QLabel* _sinDatos = nullptr;
    QWidget* _filaCampos = nullptr;
    CampoAlarma* _valor = nullptr;
    CampoAlarma* _valor2 = nullptr;
    CampoDecoradoEditor* _decoValor = nullptr;
    CampoDecoradoEditor* _decoValor2 = nullptr;
    FilaPastillasAlarma* _etiquetas = nullptr;
    QString _firmaEtiquetas;
    QList<PastillaAlarma*> _duraciones;
    QLineEdit* _nombre = nullptr;
    CampoDecoradoEditor* _decoNombre = nullptr;
    QLabel* _cabeceraDestinatarios = nullptr;
    QLineEdit* _buscaUsuario = nullptr;
    QVBoxLayout* _capaUsuarios = nullptr;
    QList<FilaCasillaAlarma*> _filasUsuarios;
    QStringList _idsUsuarios;
    QLabel* _nadie = nullptr;
    AvisoEditorAlarma* _avisoError = nullptr;
    FundidoAlarma* _fundidoError = nullptr;
    BotonDialogoSecundario* _cancelar = nullptr;
    BotonDialogoPrincipal* _principal = nullptr;
};

// Abre el editor de reglas de alarma (modal) para una regla nueva, para editar `alarma` o, con `modelo`, para
// una regla por el modelo de ese equipo; verdadero si se guardó, falso si se cerró de otro modo.
APP_EXPORT QCoro::Task<bool>
mostrarEditorAlarmaVelmora(QWidget* contexto, std::optional<AlarmaVelmora> alarma = std::nullopt,
                           std::optional<ModeloAlarmaVelmora> modelo = std::nullopt,
                           DependenciasEditorAlarma dependencias = {});
// Lo mismo desde un modelo (la pantalla de plantillas de controles).
APP_EXPORT QCoro::Task<bool> mostrarEditorAlarmaVelmora(QWidget* contexto,
                                                        std::optional<ModeloAlarmaVelmora> modelo);
