#pragma once

#include "app_export.h"

#include "BorradoresFormulario.h"
#include "EnvioFormulario.h"
#include "FormulariosRepositorio.h"
#include "PiezasFormularioDinamico.h"

#include "Editor/FormularioPublicado.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QFileDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class CampoFirma;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Un archivo elegido en un campo de archivos. No se guarda su contenido: se vuelve a leer de `ruta` al
// subirlo, y entonces se comprueba que sigue siendo el mismo (tamaño) y que existe.
struct APP_EXPORT ArchivoSeleccionado
{
    // Como lo da el selector, con su extensión.
    QString nombre;
    QString ruta;
    qint64 tamano = 0;
    // Lo que va tras el último "." (todo el nombre si no tiene), sin cambiar mayúsculas.
    QString extension;
    QString tipoContenido;

    bool operator==(const ArchivoSeleccionado&) const = default;

    // El archivo de `ruta` tal como está ahora; nada si no es un archivo que se pueda leer.
    static std::optional<ArchivoSeleccionado> desdeRuta(const QString& ruta);
};

// El formulario publicado que se rellena: el aviso del borrador, una tarjeta por sección con una entrada por
// elemento, el selector del receptor en los de dos partes y el botón de enviar. Guarda lo escrito por id de
// elemento; los borradores (`cambiado` programa el guardado) y el envío (EnvioFormularioDinamico.cpp)
// trabajan sobre este mismo estado.
class APP_EXPORT FormularioDinamico : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 tamanoMaximoArchivo = 10'485'760;
    static constexpr int altoFirma = 180;
    static constexpr int altoBoton = 48;

    FormularioDinamico(const FormularioPublicado& formulario, FormulariosRepositorio* repositorio,
                       QWidget* padre = nullptr);
    ~FormularioDinamico() override;

    // Otro formulario: con otro id se vacía todo lo escrito y se crean sus entradas; con el mismo, nada.
    void setFormulario(const FormularioPublicado& formulario);
    const FormularioPublicado& formulario() const { return _formulario; }
    bool dosPartes() const { return _formulario.flujoColaborativo; }

    // Valores por id de elemento.
    QString texto(const QString& id) const { return _textos.value(id); }
    // Lo que hace el controlador de texto del elemento al cambiar: la entrada lo enseña y se pide guardar.
    void setTexto(const QString& id, const QString& texto);
    bool interruptor(const QString& id) const { return _interruptores.value(id, false); }
    std::optional<QString> opcion(const QString& id) const;
    QList<ArchivoSeleccionado> archivos(const QString& id) const { return _archivos.value(id); }
    QByteArray firma(const QString& id) const { return _firmas.value(id); }

    // El receptor.
    const std::optional<UsuarioSelector>& receptor() const { return _receptor; }
    const QList<UsuarioSelector>& candidatos() const { return _candidatos; }
    bool cargandoCandidatos() const { return _cargandoCandidatos; }
    const QString& busqueda() const { return _busqueda; }
    QList<UsuarioSelector> candidatosFiltrados() const;
    const QString& receptorPendiente() const { return _receptorPendiente; }
    // Un receptor guardado (del borrador) que se elige en cuanto su fila esté en la lista.
    void setReceptorPendiente(const QString& id);
    void elegirReceptor(const std::optional<UsuarioSelector>& usuario);
    void setBusqueda(const QString& texto);
    QCoro::Task<> cargarUsuarios();

    // El envío.
    bool enviando() const { return _enviando; }
    void setEnviando(bool enviando);
    const std::optional<QString>& respuestaFallida() const { return _respuestaFallida; }
    void setRespuestaFallida(const std::optional<QString>& id);
    void setProgresoAdjuntos(std::optional<int> subidos, std::optional<int> total);
    QString labelBoton() const;
    IconoMaterial iconoBoton() const;
    QPushButton* botonEnviar() const { return _botonEnviar; }

    // Los borradores: lo escrito se guarda 600 ms después del último cambio (reloj del proyecto) y se
    // recupera al abrir el formulario.
    static constexpr int esperaGuardadoMs = 600;
    BorradorLocal _borradorActual() const;
    void _guardarBorradorAhora(const QString& formularioId);
    void _restaurarBorrador();
    void _descartarBorrador();
    void _limpiarValores();
    bool guardadoPendiente() const { return _temporizadorBorrador != 0; }
    const std::optional<QDateTime>& horaBorrador() const { return _horaBorrador; }
    int contadorRestauracion() const { return _contadorRestauracion; }
    // El aviso de arriba (nombre de objeto "avisoBorrador"); sin borrador ni envío pendiente no ocupa nada.
    MarcoAviso* avisoBorrador() const { return _aviso; }

    // El envío: valida, crea o reutiliza la fila, sube adjuntos y firmas, guarda las respuestas y la pasa al
    // procesado (una parte) o al receptor (dos partes). Acaba cuando acaba el intento.
    QCoro::Task<> _enviarFormulario();
    // Quien sube los adjuntos; sin él, el cubo del cliente del repositorio. Compartido: las subidas en curso
    // lo siguen usando si el formulario se cierra.
    void setSubidor(std::shared_ptr<SubidorAdjuntos> subidor) { _subidor = std::move(subidor); }
    EnvioFormulario::Valores valores() const;

    // Id del usuario con sesión, o vacío.
    QString usuarioId() const;
    // Valida todas las entradas y enseña sus errores; verdadero si no hay ninguno.
    bool validar();

    // Lo que sigue a elegir archivos en el selector: cada uno de `rutas` que no pase de
    // `tamanoMaximoArchivo` se añade (el resto, con su aviso).
    void anadirArchivos(const QString& id, const QStringList& rutas);
    void _seleccionarArchivos(const QString& id);
    void _seleccionarFecha(const QString& id, QWidget* ancla);
    void _seleccionarHora(const QString& id, QWidget* ancla);

    // La entrada de un elemento (nombre de objeto "campo_<id>"), o nada.
    QWidget* campo(const QString& id) const;
    CampoFirma* padFirma(const QString& id) const;
    SelectorReceptor* selectorReceptor() const { return _selector; }
    // El selector de archivos abierto, si lo hay.
    QFileDialog* dialogoArchivos() const { return _dialogo; }

signals:
    // Cambió algo que va en el borrador (texto, interruptor, opción o receptor).
    void cambiado();
    // Se pulsó enviar y todo valida.
    void enviar();
    // El botón de enviar cambió de texto o de estado (p. ej. la cuenta de las subidas).
    void botonCambiado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void reconstruir();
    void actualizarAviso();
    void _programarGuardado();
    void _terminarEnvio();
    void _limpiarControllers();
    void _resolverReceptorPendiente();
    QWidget* _seccion(const SeccionPublicada& seccion);
    QWidget* _campoElemento(const ElementoPublicado& elemento);
    QWidget* _campoTexto(const ElementoPublicado& elemento);
    QWidget* _campoDescripcion(const ElementoPublicado& elemento);
    QWidget* _campoFechaHora(const ElementoPublicado& elemento, bool esFecha);
    QWidget* _campoSwitch(const ElementoPublicado& elemento);
    QWidget* _campoDesplegable(const ElementoPublicado& elemento);
    QWidget* _campoArchivo(const ElementoPublicado& elemento);
    QWidget* _bloqueInformativo(const ElementoPublicado& elemento);
    QWidget* _campoFirma(const ElementoPublicado& elemento);
    QWidget* _campoReceptor(const ElementoPublicado& elemento);
    void reemplazarCampo(const QString& id);
    void actualizarBoton();
    void actualizarDesplazamiento();
    void alEnviar();

    QPointer<FormulariosRepositorio> _repositorio;
    FormularioPublicado _formulario;
    QString _busqueda;
    QHash<QString, QString> _textos;
    QHash<QString, bool> _interruptores;
    QHash<QString, QString> _opciones;
    QHash<QString, QList<ArchivoSeleccionado>> _archivos;
    QHash<QString, QByteArray> _firmas;
    bool _enviando = false;
    std::optional<int> _adjuntosSubidos;
    std::optional<int> _adjuntosTotal;
    std::optional<QString> _respuestaFallida;
    QString _receptorPendiente;
    std::optional<UsuarioSelector> _receptor;
    QList<UsuarioSelector> _candidatos;
    bool _cargandoCandidatos = false;
    quint64 _temporizadorBorrador = 0;
    bool _restaurando = false;
    std::optional<QDateTime> _horaBorrador;
    int _contadorRestauracion = 0;
    std::shared_ptr<SubidorAdjuntos> _subidor;
    // Sube con cada cambio de formulario: un envío en curso toca la pantalla solo si sigue mostrando el
    // formulario con el que empezó.
    quint64 _vista = 0;
    // Vive entre reconstrucciones: un aviso que ya se ve no vuelve a entrar.
    QPointer<MarcoAviso> _aviso;

    QVBoxLayout* _raiz;
    QWidget* _columna = nullptr;
    QList<CampoValidado*> _campos;
    QHash<QString, QPointer<QWidget>> _entradas;
    QPointer<SelectorReceptor> _selector;
    QPushButton* _botonEnviar = nullptr;
    QPointer<QFileDialog> _dialogo;
    QList<QPointer<QWidget>> _desplazables;
    QHash<QObject*, int> _posiciones;
    QList<QMetaObject::Connection> _sujeciones;
};
