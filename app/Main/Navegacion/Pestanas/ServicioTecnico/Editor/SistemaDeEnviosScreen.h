#pragma once

#include "app_export.h"

#include "ConstructorFormulariosRepositorio.h"
#include "FormularioBuilderData.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include <QCoroTask>

class GridReordenable;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class TabCampos;
class TabFormulario;
class TabDestinatarios;

// La hoja de reordenar: una tarjeta por formulario (posición, nombre, asa) que se arrastra en su propia copia
// de la lista; "Guardar" la entrega al constructor, la espera y se cierra. Cerrarla de otro modo no cambia
// nada.
class APP_EXPORT ReordenarFormulariosSheet : public QWidget
{
    Q_OBJECT
public:
    ReordenarFormulariosSheet(QList<FormularioBuilderData> formularios,
                              std::function<QCoro::Task<>(QList<FormularioBuilderData>)> guardarOrden,
                              QWidget* padre = nullptr);

    const QList<FormularioBuilderData>& lista() const { return _lista; }
    bool guardando() const { return _guardando; }
    GridReordenable* rejilla() const { return _rejilla; }
    QPushButton* botonGuardar() const { return _guardar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> _alGuardar();
    void reconstruir();

    QList<FormularioBuilderData> _lista;
    std::function<QCoro::Task<>(QList<FormularioBuilderData>)> _guardarOrden;
    bool _guardando = false;
    GridReordenable* _rejilla;
    QHash<QString, QPointer<QWidget>> _tarjetas;
    QPushButton* _guardar;
    QWidget* _anillo;
};

// El constructor de formularios del administrador: todos los formularios activos en memoria, el actual con
// sus tres pestañas (formulario, campos y destinatarios) y todas las operaciones, que las pestañas llaman.
// Un formulario solo se escribe al guardarlo; los destinatarios, en cada operación; el orden, con la hoja de
// reordenar. Tras cada espera del backend, una operación sigue solo si la pantalla sigue viva.
class APP_EXPORT SistemaDeEnviosScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMaximo = 1180;
    static constexpr std::chrono::milliseconds esperaBorrado{220};

    // El marco de un campo de texto con su etiqueta y su icono, sobre su controlador (el de los formularios
    // de servicio técnico, que da quien abre el constructor).
    using MarcoCampo =
        std::function<QWidget*(QLineEdit* controlador, const QString& etiqueta, IconoMaterial icono)>;

    // Un repositorio sin dueño es de la pantalla; sin marco, el campo solo.
    explicit SistemaDeEnviosScreen(ConstructorFormulariosRepositorio* repositorio, MarcoCampo marco = {},
                                   QWidget* padre = nullptr);
    ~SistemaDeEnviosScreen() override;

    // Estado.
    const QList<FormularioBuilderData>& formularios() const { return _formularios; }
    const QString& seleccionadoId() const { return _seleccionadoId; }
    FormularioBuilderData& _actual();
    static QString _nombreVisible(const FormularioBuilderData& formulario);
    int _totalCampos() const;
    const QStringList& correos() const { return _correos; }
    const QSet<QString>& correosActivos() const { return _correosActivos; }
    const QSet<QString>& correosEliminando() const { return _correosEliminando; }
    const std::optional<QString>& correoEditando() const { return _correoEditando; }
    bool cargandoCorreos() const { return _cargandoCorreos; }
    bool cargandoFormularios() const { return _cargandoFormularios; }
    bool guardando() const { return _guardando; }
    QLineEdit* nombreCtrl() const { return _nombreCtrl; }
    QLineEdit* nuevoCorreoCtrl() const { return _nuevoCorreoCtrl; }
    QLineEdit* edicionCorreoCtrl() const { return _edicionCorreoCtrl; }
    QTabBar* barraPestanas() const { return _barra; }
    TabDestinatarios* tabDestinatarios() const { return _tabDestinatarios; }
    TabCampos* tabCampos() const { return _tabCampos; }
    TabFormulario* tabFormulario() const { return _tabFormulario; }
    // Los elementos del desplegable (id y nombre visible), en el orden de la lista, guardados por sus ids.
    const QList<std::pair<QString, QString>>& _ddItems();
    // Si algún formulario de la memoria difiere de lo que se cargó o se guardó (uno nuevo, de cómo se creó).
    bool hayCambiosSinGuardar() const;

    // Operaciones del formulario.
    QCoro::Task<> guardar();
    QCoro::Task<> crearFormulario();
    QCoro::Task<> eliminarFormulario();
    void cambiarFormulario(const std::optional<QString>& id);
    void cambiarNombre(const QString& texto);
    void refrescar();
    // Secciones y campos del formulario actual, solo en memoria.
    void agregarSeccion();
    void eliminarSeccion(const QString& idSeccion);
    void reordenarSecciones(int anterior, int nuevo);
    void agregarElemento(const QString& idSeccion, ElementoTipo tipo);
    void eliminarElemento(const QString& idSeccion, const QString& idElemento);
    void reordenarElementos(const QString& idSeccion, int anterior, int nuevo);
    QCoro::Task<> selectorIcono(std::optional<IconoMaterial> inicial,
                                std::function<void(IconoMaterial)> onSel);
    // Destinatarios del formulario actual, escritos en cada operación.
    QCoro::Task<> agregarCorreo();
    void empezarEdicionCorreo(const QString& email);
    void cancelarEdicionCorreo();
    QCoro::Task<> guardarEdicionCorreo(QString anterior);
    QCoro::Task<> cambiarActivo(QString email, bool activo);
    QCoro::Task<> eliminarCorreo(QString email);
    // El orden de los formularios.
    QCoro::Task<> mostrarReordenacion();
    QCoro::Task<> _guardarOrden(QList<FormularioBuilderData> lista);

    // Antes de salir: con cambios sin guardar, pregunta; verdadero si se puede salir.
    QCoro::Task<bool> confirmarSalida();

    // Para las pruebas: el mensaje de un conflicto de guardado.
    static QString mensajeConflicto(const ConflictoGuardado& conflicto);

signals:
    // Tras cada cambio del estado que se ve (la pantalla ya se reconstruyó).
    void cambiado();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> _cargarFormularios();
    QCoro::Task<> _cargarCorreos();
    QCoro::Task<> _borrarLogo(QString ruta);
    void _resetCorreos();
    void _snackOk(const QString& texto);
    void _snackError(const QString& texto);
    QCoro::Task<bool> _dialogo(const QString& mensaje);
    void _recordarGuardado(const FormularioBuilderData& formulario, const QString& actualizadoEn);
    void reconstruir();
    void construir(const MarcoCampo& marco);

    QLineEdit* _nombreCtrl;
    QLineEdit* _nuevoCorreoCtrl;
    QLineEdit* _edicionCorreoCtrl;
    QPointer<ConstructorFormulariosRepositorio> _repositorio;
    QList<FormularioBuilderData> _formularios;
    QStringList _correos;
    QSet<QString> _correosActivos;
    QSet<QString> _correosEliminando;
    QString _seleccionadoId = QStringLiteral("asistencia_tecnica");
    std::optional<QString> _correoEditando;
    bool _cargandoCorreos = true;
    bool _cargandoFormularios = true;
    bool _guardando = false;
    std::optional<QList<std::pair<QString, QString>>> _ddCache;
    std::optional<QString> _ddClave;
    // Lo que se cargó o guardó de cada formulario, con la hora de su último cambio en la tabla (vacía en los
    // formularios base que no vinieron de ella).
    QHash<QString, FormularioBuilderData> _guardados;
    QHash<QString, QString> _actualizadoEn;
    // Los ids que la tabla tenía en la última lectura (también los inactivos).
    QSet<QString> _idsTabla;
    // Cada carga de destinatarios lleva su número: la respuesta de una carga anterior se descarta.
    quint64 _cargaCorreos = 0;

    QWidget* _contenido;
    QTabBar* _barra;
    QLabel* _pildoraCampos;
    QLabel* _pildoraCorreos;
    QStackedWidget* _paginas;
    QComboBox* _desplegable;
    QPushButton* _botonNuevo;
    QPushButton* _botonGuardar;
    QPushButton* _botonEliminar;
    TabDestinatarios* _tabDestinatarios;
    TabCampos* _tabCampos;
    TabFormulario* _tabFormulario;
};
